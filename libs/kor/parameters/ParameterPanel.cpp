/*
 * Builds the control tree of the parameter dialog over one working copy and writes the user's
 * changes back into that copy. The constructor reads the copy's values into new controls and notes
 * in m_bindings which field each control edits; changed looks the control up there and stores its
 * new value. Reads of the copy take the object store's lock shared, writes take it exclusively.
 * Texts go into the copy as typed, so a name is not checked at this point.
 */
#include "ParameterPanel.h"

#include "ParameterOperations.h"
#include "callbacks/Callbacks.h"
#include "controls/ControlKinds.h"
#include "workspace/WorkspaceKinds.h"

#include <shared_mutex>

namespace korlib::workspace::parameters {

using namespace libkorInterface;
namespace c = controls;

namespace {

// The lock is held for this one read alone, so the constructor can make controls between two reads
// without holding it.
std::string textOf(const KorObject &object, std::int32_t property)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    return textValue(object, property);
}

std::int64_t intOf(const KorObject &object, std::int32_t property)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    return intValue(object, property);
}

} // namespace

ParameterPanel::ParameterPanel(const void *context, std::shared_ptr<KorObject> copy, bool forPresentation)
    : ControlTree(context, ControlKindScrollBox), m_copy(std::move(copy))
{
    KorObject *rootBox = root();
    KorObject *value = nullptr;
    // The presentation panel ends after this one edit: no other control exists, so changed can
    // touch nothing but the current value.
    if (forPresentation) {
        value = addEdit(rootBox, uiText("Current Value"), textOf(*m_copy, ParameterProp::CurrentValue),
                        Field::CurrentValue);
        setDefaultFocus(value);
        return;
    }
    KorObject *name = addEdit(rootBox, uiText("Name"), textOf(*m_copy, ParameterProp::Name), Field::Name);

    KorObject *type = add(rootBox, c::prop::Children, ControlKindComboBox);
    c::setText(type, c::prop::Description, uiText("Data Type"));
    c::set<std::int32_t>(type, 15, ControlComboBoxValueTypeString);
    c::set<std::int32_t>(type, c::prop::SizeType, ControlSizeTypeMax);
    std::vector<c::FetchItem> items;
    const std::int64_t current = intOf(*m_copy, ParameterProp::DataType);
    for (const ParameterDataType &dataType : parameterDataTypes()) {
        // The choice comes back as the text shown, so it is matched in
        // the program's language too (changed).
        const std::string shown = uiText(dataType.text);
        items.push_back({shown, reinterpret_cast<void *>(std::intptr_t(dataType.code))});
        // A copy whose code is not in the list matches no item, and the combo box then gets no
        // text.
        if (dataType.code == current)
            c::setText(type, c::prop::ComboStringValue, shown);
    }
    setFetchItems(type, std::move(items));
    m_bindings[type] = {Field::DataType};

    addEdit(rootBox, uiText("Current Value"), textOf(*m_copy, ParameterProp::CurrentValue), Field::CurrentValue);

    KorObject *levels = add(rootBox, c::prop::Children, ControlKindSection);
    c::setText(levels, c::prop::Description, uiText("Supported On"));
    // The user may fold the levels away; the panel opens with them shown.
    c::set<bool>(levels, 12, true); // expandable
    c::set<bool>(levels, 13, true); // expanded
    const std::int64_t supported = intOf(*m_copy, ParameterProp::SupportLevels);
    // One check box for each bit: levels of 5 give 5 & 1 = 1, 5 & 2 = 0 and 5 & 4 = 4, so the data
    // source and the dashboard are checked and the chart is not.
    for (std::int32_t bit : {SupportLevelDataSource, SupportLevelChart, SupportLevelDashboard}) {
        KorObject *check = add(levels, c::prop::Children, ControlKindCheckBox);
        c::setText(check, c::prop::Description, supportLevelsText(bit));
        c::set<bool>(check, c::prop::Checked, (supported & bit) != 0);
        m_bindings[check] = {Field::SupportLevel, bit};
    }

    KorObject *remarks = add(rootBox, c::prop::Children, ControlKindMemo);
    c::setText(remarks, c::prop::Description, uiText("Remarks"));
    c::setText(remarks, c::prop::MemoText, textOf(*m_copy, ParameterProp::Remarks));
    m_bindings[remarks] = {Field::Remarks};
    setDefaultFocus(name);
}

KorObject *ParameterPanel::addEdit(KorObject *parent, const std::string &caption, const std::string &text, Field field)
{
    KorObject *edit = add(parent, c::prop::Children, ControlKindEdit);
    c::setText(edit, c::prop::Description, caption);
    c::setText(edit, c::prop::EditText, text);
    // A name or value as long as the dialog is wide stays readable whole.
    c::set<std::int32_t>(edit, c::prop::SizeType, ControlSizeTypeMax);
    m_bindings[edit] = {field};
    return edit;
}

// Reads the new value from the control first, then takes the store's lock exclusively and writes
// it into the copy. A control without a binding, such as the section around the levels, ends after
// the base class has seen the change.
void ParameterPanel::changed(KorObject *description)
{
    ControlTree::changed(description);
    const auto found = m_bindings.find(description);
    if (found == m_bindings.end())
        return;
    const Binding binding = found->second;
    std::string text;
    bool checked = false;
    switch (binding.field) {
    case Field::DataType: text = c::getText(description, c::prop::ComboStringValue); break;
    case Field::Remarks: text = c::getText(description, c::prop::MemoText); break;
    case Field::SupportLevel: checked = c::get<bool>(description, c::prop::Checked); break;
    default: text = c::getText(description, c::prop::EditText); break;
    }
    std::unique_lock locker(ObjectStore::instance().lock());
    KorObject &copy = *m_copy;
    switch (binding.field) {
    case Field::Name: setTextValue(copy, ParameterProp::Name, text); break;
    case Field::CurrentValue:
        setTextValue(copy, ParameterProp::CurrentValue, text);
        // The display text is set along with the value; without this line it would keep showing
        // the value from before the edit.
        setTextValue(copy, ParameterProp::DisplayCurrentValue, text);
        break;
    case Field::Remarks: setTextValue(copy, ParameterProp::Remarks, text); break;
    case Field::DataType:
        // A text that equals none of the shown types leaves the data type as it was.
        for (const ParameterDataType &dataType : parameterDataTypes()) {
            if (text == uiText(dataType.text))
                setIntValue(copy, ParameterProp::DataType, dataType.code);
        }
        break;
    case Field::SupportLevel: {
        const std::int64_t levels = intValue(copy, ParameterProp::SupportLevels);
        // Changes the one bit and keeps the others: with levels 7, unchecking the chart gives 7 &
        // ~2 = 5, and checking it again gives 5 | 2 = 7. Bits without a check box survive too.
        setIntValue(copy, ParameterProp::SupportLevels, checked ? (levels | binding.level) : (levels & ~binding.level));
        break;
    }
    }
}

} // namespace korlib::workspace::parameters
