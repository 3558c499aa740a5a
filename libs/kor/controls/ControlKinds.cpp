/*
 * Lays out the numbered properties of each control kind by building on a few shared sets: a base
 * set, and a container, input or label set made from it. propertiesOfKind picks a set by kind and
 * appends what that kind has of its own, and the result becomes the property set of a new
 * description. Menu entries and advanced-combo-box items are described by type instead, through
 * defineItemKinds. The two predicates at the end must agree with the sets, because other code
 * relies on them before it uses numbers that mean something else in other kinds.
 */
#include "ControlKinds.h"

#include "KorInterface.h"
#include "store/ObjectKinds.h"

#include <mutex>

namespace korlib::controls {

namespace {

using namespace libkorInterface;
using K = PropertyKind;

using Defs = std::vector<PropertyDefinition>;

void append(Defs &defs, std::initializer_list<PropertyDefinition> more) { defs.insert(defs.end(), more); }

// Common to all kinds in the enumeration handled below. Number 4 is left out, and 8 is the first
// number free for a kind of its own.
Defs base()
{
    return {{prop::Kind, K::Int32},     {prop::Enabled, K::Bool},   {prop::Description, K::Text},
            {prop::IndentLevel, K::UInt32}, {prop::SizeType, K::Int32}, {6, K::Bool},
            {7, K::Text}};
}

// Takes up 8 to 11, so the container kinds go on from 12.
Defs container()
{
    Defs defs = base();
    append(defs, {{8, K::Int32}, {9, K::Int32}, {prop::Children, K::ObjectList},
                  {prop::ContainerMenuItems, K::ObjectList}});
    return defs;
}

// Takes up 9 to 13 and leaves 8 undefined, so the input kinds go on from 14. An edit, for example,
// has 7 base properties, 5 of these and 9 of its own, 21 in all.
Defs input()
{
    Defs defs = base();
    append(defs, {{9, K::Int32}, {10, K::UInt32}, {11, K::Bool}, {12, K::Bool}, {13, K::Bool}});
    return defs;
}

Defs label()
{
    Defs defs = base();
    append(defs, {{8, K::Int32}});
    return defs;
}

// Works on its own copy of defs. Numbers are not checked for duplicates, so more must not use one
// the given set already has.
Defs withMore(Defs defs, std::initializer_list<PropertyDefinition> more)
{
    append(defs, more);
    return defs;
}

} // namespace

// The type given for a number has to match the type it is read and written with. A color picker's
// 16 to 18 are read as 32-bit integers, for instance, and its 19 as a double.
std::vector<PropertyDefinition> propertiesOfKind(std::int32_t kind)
{
    switch (kind) {
    case ControlKindPanel:
        return withMore(container(), {{12, K::Bool}});
    case ControlKindSection:
        return withMore(container(), {{12, K::Bool}, {13, K::Bool}, {14, K::Int32}});
    case ControlKindScrollBox:
        return withMore(container(), {{12, K::TextList}, {13, K::Int32}});
    case ControlKindSpace:
        return withMore(base(), {{8, K::UInt32}, {9, K::Int32}});
    case ControlKindLabel:
        return label();
    case ControlKindComboBox:
    case ControlKindAdvancedComboBox:
        // 19 is the switch that setFetchItems turns on to ask for a fetch of the list. For a list
        // box the same switch is 15.
        return withMore(input(), {{14, K::Int32}, {15, K::Int32}, {16, K::Text}, {17, K::Int64}, {18, K::Int32},
                                  {19, K::Bool}});
    case ControlKindEdit:
        return withMore(input(), {{14, K::Bool}, {15, K::Text}, {16, K::Int32}, {17, K::Int32}, {18, K::Text},
                                  {19, K::Text}, {20, K::Text}, {21, K::Int32}, {22, K::Text}});
    case ControlKindPasswordEdit:
        return withMore(input(), {{14, K::Text}, {15, K::Text}, {16, K::Bool}});
    case ControlKindMemo:
        return withMore(input(), {{14, K::Text}, {15, K::Bool}, {16, K::Bool}, {17, K::Int32}, {18, K::Text},
                                  {19, K::Int32}, {20, K::Int32}, {21, K::Int32}, {22, K::Int32}, {23, K::Int32},
                                  {24, K::Text}});
    case ControlKindCheckBox:
    case ControlKindRadioButton:
        return withMore(input(), {{14, K::Bool}});
    case ControlKindColorPicker:
        return withMore(input(), {{14, K::Int32}, {15, K::Bool}, {16, K::Int32}, {17, K::Int32}, {18, K::Int32},
                                  {19, K::Double}, {20, K::Bool}});
    case ControlKindSpinEdit:
        return withMore(input(), {{14, K::Text}, {15, K::Int32}, {16, K::Int32}, {17, K::Int32}, {18, K::Int32},
                                  {19, K::Int32}});
    case ControlKindSlider:
        return withMore(input(), {{14, K::Int32}, {15, K::Int32}, {16, K::Int32}, {17, K::Int32}, {18, K::Int32}});
    case ControlKindListBox:
        return withMore(input(), {{14, K::TextList}, {15, K::Bool}});
    case ControlKindButton:
    case ControlKindTextLink:
        return base();
    case ControlKindItemPicker:
        return withMore(base(), {{8, K::Int32List}, {9, K::TextList}, {10, K::Int32}});
    case ControlKindSpeedButton:
        return withMore(base(), {{8, K::Int32}, {9, K::Bool}, {10, K::Bool}, {11, K::ObjectList}});
    case ControlKindPngSpeedButton:
        return withMore(base(), {{8, K::Int32}, {9, K::Bool}});
    case ControlKindImage:
        return withMore(base(), {{8, K::Text}, {9, K::Int32}});
    case ControlKindTabularViewColumnHeader:
        return withMore(label(), {{9, K::Handle}});
    case ControlKindGridViewColumnHeader:
        return withMore(label(), {{9, K::Handle}, {10, K::Int32}, {11, K::Handle}, {12, K::Handle}});
    case ControlKindTabularViewRow:
    case ControlKindGridViewRow:
        return withMore(base(), {{prop::RowCells, K::ObjectList}});
    case ControlKindTabularView:
        return withMore(base(), {{8, K::Int32}, {9, K::Int32}, {10, K::ObjectList}, {11, K::ObjectList},
                                 {12, K::Int32}, {13, K::ObjectList}});
    case ControlKindGridView:
        return withMore(base(), {{8, K::Int32}, {9, K::Int32}, {10, K::ObjectList}, {11, K::ObjectList},
                                 {12, K::Int32List}, {13, K::Bool}, {14, K::Text}, {15, K::Int32}});
    // The kind can still be stored and read back, while writes to other numbers find no property
    // to change.
    default:
        return {{prop::Kind, K::Int32}};
    }
}

// Here number 0 is not a kind: it is the caption of a menu entry and an unsigned number of a combo
// box item. Code that reads property 0 as a kind must check the object's type first.
void defineItemKinds()
{
    static std::once_flag once;
    // May be reached from several threads, as each tree and each menu entry calls it. The first
    // call defines both types, and others wait until it is done.
    std::call_once(once, [] {
        ObjectKind menuItem;
        menuItem.properties = {{menuprop::Description, K::Text},
                               {menuprop::Enabled, K::Bool},
                               {menuprop::Checked, K::Bool},
                               {menuprop::SubItems, K::ObjectList}};
        kinds::define(ControlMenuItem, std::move(menuItem));
        ObjectKind comboItem;
        comboItem.properties = {{0, K::UInt32}, {1, K::Bool}, {2, K::Bool}, {3, K::Int32}, {4, K::Text}, {5, K::Text}};
        kinds::define(ControlAdvancedComboBoxItem, std::move(comboItem));
    });
}

// Must name exactly the kinds that propertiesOfKind builds from container().
bool isContainerKind(std::int32_t kind)
{
    return kind == ControlKindPanel || kind == ControlKindSection || kind == ControlKindScrollBox;
}

// Must name exactly the kinds built from input(). A kind listed here without that set would have
// its numbers 10, 12 and 13 taken for the report interval and the modified switches.
bool isInputKind(std::int32_t kind)
{
    switch (kind) {
    case ControlKindComboBox:
    case ControlKindAdvancedComboBox:
    case ControlKindEdit:
    case ControlKindPasswordEdit:
    case ControlKindMemo:
    case ControlKindCheckBox:
    case ControlKindRadioButton:
    case ControlKindColorPicker:
    case ControlKindSpinEdit:
    case ControlKindSlider:
    case ControlKindListBox:
        return true;
    default:
        return false;
    }
}

} // namespace korlib::controls
