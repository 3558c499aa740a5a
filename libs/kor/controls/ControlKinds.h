// What a control description holds: the numbered, typed properties of each
// TCMControlKind, and those of the two item types (menu entries and
// advanced-combo-box items).
//
// Every description is an object of type Control whatever its kind, so the
// properties come from the kind (property 0), not from the type: the same
// number means different things in different kinds (12 is a panel's border
// switch, a section's expandable switch and a scroll box's page titles).
#pragma once

#include "store/Properties.h"

#include <cstdint>
#include <vector>

namespace korlib::controls {

// The numbers libkor itself reads or writes.
namespace prop {
enum : std::int32_t {
    Kind = 0,
    Enabled = 1,
    Description = 2,
    IndentLevel = 3,
    SizeType = 5,
    TourHintID = 7,       // the one-time hint the panel shows at the control
    Children = 10,        // containers
    ContainerMenuItems = 11,
    Pages = 12,           // scroll box: page titles
    ActivePageIndex = 13, // scroll box
    MarkModifiedOnChange = 12, // inputs
    IsModified = 13,
    ComboStringValue = 16,
    ComboIntValue = 17,
    EditText = 15,
    PasswordText = 14,
    TextIsSavedPassword = 16,
    MemoText = 14,
    Checked = 14, // check box, radio button
    ColorR = 16,
    ColorG = 17,
    ColorB = 18,
    ColorA = 19,
    ListItems = 14, // list box
    ViewColumnHeaders = 10,
    ViewRows = 11,
    TabularMenuItems = 13,
    GridIncludeButtons = 12,
    GridSupportCopyAndPasteRow = 13,
    GridClipboardHandleName = 14,
    GridFocusedRowIndex = 15,
    HeaderDataType = 10, // grid-view column header
    RowCells = 8,
    SpeedButtonMenuItems = 11,
};
} // namespace prop

// Menu entries (type ControlMenuItem).
namespace menuprop {
enum : std::int32_t { Description = 0, Enabled = 1, Checked = 2, SubItems = 3 };
}

// The properties of a description of kind; only property 0 for a kind
// outside the enumeration.
std::vector<PropertyDefinition> propertiesOfKind(std::int32_t kind);

// Describes the kinds of the types ControlAdvancedComboBoxItem and
// ControlMenuItem, once.
void defineItemKinds();

bool isContainerKind(std::int32_t kind);
bool isInputKind(std::int32_t kind);

} // namespace korlib::controls
