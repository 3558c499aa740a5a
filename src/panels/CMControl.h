// Typed views over the core library's control descriptions.
//
// A property panel is described by the core library as a tree of objects of
// type Control; property 0 of each is its kind (TCMControlKind), which picks
// the view class below and the rendered control. Every view wraps one handle
// (FCCHandle, set by the creator right after construction) and reads and
// writes it only by property number, inside an access bracket that the
// caller holds. The number a class declares IS the core library's number:
// each kind numbers its own properties after those of its base, so the same
// number means different things in sibling classes. Enumerated properties
// cross as Int32 ordinals; Count properties are the element counts of the
// list with the same number.
//
// A view never owns its description. Apart from the caches that
// fetchProperties fills, it keeps no state.
#pragma once

#include "CMObject.h"
#include "KorInterface.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One accessor pair per property; R marks a read-only one.
#define CM_PROP(Type, Name, Number, Getter, Setter)                                                                   \
    Type Name() { return Getter(Number); }                                                                            \
    void set##Name(Type value) { Setter(Number, value); }
// CM_BOOL(Enabled, 1) gives Enabled(), which returns GetBoolProp(1), and setEnabled(value), which
// calls SetBoolProp(1, value). The other shorthands differ only in the value type and the accessor
// pair.
#define CM_BOOL(Name, Number) CM_PROP(bool, Name, Number, GetBoolProp, SetBoolProp)
#define CM_TEXT(Name, Number) CM_PROP(QString, Name, Number, GetStringProp, SetStringProp)
#define CM_INT(Name, Number) CM_PROP(qint32, Name, Number, GetIntProp, SetIntProp)
#define CM_UINT(Name, Number) CM_PROP(quint32, Name, Number, GetUIntProp, SetUIntProp)
#define CM_INT64(Name, Number) CM_PROP(qint64, Name, Number, GetInt64Prop, SetInt64Prop)
#define CM_DOUBLE(Name, Number) CM_PROP(double, Name, Number, GetDoubleProp, SetDoubleProp)
// The ordinal is cast without a range check, so a number that the enumeration does not name comes
// through as it is. A switch over such a value needs a default branch.
#define CM_ENUM(Enum, Name, Number)                                                                                   \
    libkorInterface::Enum Name() { return libkorInterface::Enum(GetIntProp(Number)); }                                \
    void set##Name(libkorInterface::Enum value) { SetIntProp(Number, qint32(value)); }
// The count comes back unsigned while the element getters take a signed index, so a loop casts its
// counter when it calls them.
#define CM_COUNT(Name, Number)                                                                                        \
    quint32 Name() { return quint32(GetListCountProp(Number)); }
// The _R forms declare no setter, so an attempt to write such a property does not compile.
#define CM_TEXT_R(Name, Number)                                                                                       \
    QString Name() { return GetStringProp(Number); }
#define CM_ENUM_R(Enum, Name, Number)                                                                                 \
    libkorInterface::Enum Name() { return libkorInterface::Enum(GetIntProp(Number)); }
// Gives a bare handle. To read its properties, put it in the FCCHandle of a view of the matching
// class and open a bracket on that view.
#define CM_OBJECT_R(Name, Number)                                                                                     \
    void *Name() { return GetObjectProp(Number); }

// Holds the numbers that all control kinds share, up to 7; the kinds derived from it declare
// theirs from 8 on. A plain instance also serves as a reader when only the kind of a handle is
// wanted.
class TCMControlBase : public TCMObject {
public:
    TCMControlBase() = default;
    // Keeps just the description and the enabled state. The other properties declared here are
    // read live, so each use of them needs an open bracket.
    void fetchProperties() override;

    CM_BOOL(Enabled, 1)
    CM_TEXT(Description, 2)
    CM_UINT(IndentLevel, 3)
    CM_ENUM(TCMControlSizeType, SizeType, 5)
    CM_BOOL(IsLastControlInRow, 6)
    CM_TEXT(TourHintID, 7)

    const QString &Description_Cache() const { return FDescription_Cache; }
    // False until the first fetchProperties, so a view that was never fetched reads as disabled.
    bool Enabled_Cache() const { return FEnabled_Cache; }

protected:
    QString FDescription_Cache;
    bool FEnabled_Cache = false;
};

// Children and menu items are two separate lists, 10 and 11, each with a count of its own. Both
// getters return handles, not views, and the caller makes the view or the widget for them.
class TCMControlContainer : public TCMControlBase {
public:
    CM_ENUM(TCMControlContainerDirection, Direction, 8)
    CM_ENUM(TCMControlContainerVerticalAlignment, VerticalAlignment, 9)
    CM_COUNT(ChildrenCount, 10)
    CM_COUNT(MenuItemsCount, 11)
    void *GetChild(qint32 index) { return readObject(10, index); }
    void *GetMenuItem(qint32 index) { return readObject(11, index); }
};

class TCMControlPanel : public TCMControlContainer {
public:
    CM_BOOL(ShowBorder, 12)
};

class TCMControlSection : public TCMControlPanel {
public:
    CM_BOOL(Expandable, 12)
    CM_BOOL(Expanded, 13)
    CM_ENUM(TCMControlImageType, ImageType, 14)
};

// The pages are a list of strings under number 12, so PagesCount and GetPage go together, while
// ActivePageIndex is a property of its own and is signed.
class TCMControlScrollBox : public TCMControlContainer {
public:
    CM_COUNT(PagesCount, 12)
    CM_INT(ActivePageIndex, 13)
    QString GetPage(qint32 index) { return readString(12, index); }
};

class TCMControlSpace : public TCMControlBase {
public:
    void fetchProperties() override;
    CM_UINT(SpaceLevel, 8)
    CM_ENUM(TCMControlSpaceStyle, Style, 9)
};

class TCMControlLabel : public TCMControlBase {
public:
    void fetchProperties() override;
    CM_ENUM(TCMControlColorStyle, ColorStyle, 8)
    libkorInterface::TCMControlColorStyle ColorStyle_Cache() const { return FColorStyle_Cache; }

protected:
    // Holds the default style until the first fetch, so a renderer that asks early gets a valid
    // enumerator.
    libkorInterface::TCMControlColorStyle FColorStyle_Cache = libkorInterface::ControlColorStyleDefault;
};

// Takes numbers 9 to 13 for all inputs, which is why the input kinds below begin at 14. The
// numbers belong to the core library, so a property added here must not shift them.
class TCMControlInput : public TCMControlBase {
public:
    CM_ENUM(TCMControlInputDescriptionPosition, DescriptionPosition, 9)
    CM_UINT(ChangeInterval, 10)
    CM_BOOL(IsMultiple, 11)
    CM_BOOL(MarkModifiedOnChange, 12)
    CM_BOOL(IsModified, 13)
};

// The value exists as text and as a 64-bit integer, with ValueType beside them to tell the two
// apart. fetchProperties caches all three without choosing, so the reader of the caches has to
// look at the type first.
class TCMControlComboBox : public TCMControlInput {
public:
    void fetchProperties() override;
    CM_ENUM(TCMControlComboBoxSelectionsType, SelectionsType, 14)
    CM_ENUM(TCMControlComboBoxValueType, ValueType, 15)
    CM_TEXT(StringValue, 16)
    CM_INT64(IntValue, 17)
    CM_ENUM(TCMControlComboBoxFetchType, FetchType, 18)
    CM_BOOL(NeedFetch, 19)
    qint64 IntValue_Cache() const { return FIntValue_Cache; }
    const QString &StringValue_Cache() const { return FStringValue_Cache; }
    libkorInterface::TCMControlComboBoxValueType ValueType_Cache() const { return FValueType_Cache; }

protected:
    qint64 FIntValue_Cache = 0;
    QString FStringValue_Cache;
    // Agrees with FIntValue_Cache being 0: before a fetch the cached value is the integer 0.
    libkorInterface::TCMControlComboBoxValueType FValueType_Cache = libkorInterface::ControlComboBoxValueTypeInt;
};

// Its renderer reads the live properties, so nothing is cached.
class TCMControlAdvancedComboBox : public TCMControlComboBox {
public:
    void fetchProperties() override;
};

// Only the text is cached on top of the base values. The tool, path and hint properties are read
// live and need a bracket.
class TCMControlEdit : public TCMControlInput {
public:
    void fetchProperties() override;
    CM_BOOL(ReadOnly, 14)
    CM_TEXT(Text, 15)
    CM_ENUM(TCMControlEditToolPosition, ToolPosition, 16)
    CM_ENUM(TCMControlEditTool, Tool, 17)
    CM_TEXT(Path, 18)
    CM_TEXT(PlaceHolder, 19)
    CM_TEXT(ToolCaption, 20)
    CM_ENUM(TCMControlImageType, ToolImageType, 21)
    CM_TEXT(ToolHint, 22)
    const QString &Text_Cache() const { return FText_Cache; }

protected:
    QString FText_Cache;
};

// Text is number 14 here but 15 in TCMControlEdit, where 14 is ReadOnly, so a handle wrapped in
// the wrong class reads another property without any error. The text is not cached either:
// fetchProperties brings the base values alone.
class TCMControlPasswordEdit : public TCMControlInput {
public:
    CM_TEXT(Text, 14)
    CM_TEXT(PlaceHolder, 15)
    CM_BOOL(TextIsSavedPassword, 16)
};

// Shares many names with TCMControlEdit under other numbers; ToolPosition, for example, is 21 here
// and 16 there. The placeholder can be read but not set through this view.
class TCMControlMemo : public TCMControlInput {
public:
    CM_TEXT(Text, 14)
    CM_BOOL(ReadOnly, 15)
    CM_BOOL(ShowVerticalScrollBar, 16)
    CM_INT(AutoSizeMaxNumOfLines, 17)
    CM_TEXT_R(PlaceHolder, 18)
    CM_ENUM(TCMControlSizeType, VerticalSizeType, 19)
    CM_ENUM(TCMControlColorStyle, ColorStyle, 20)
    CM_ENUM(TCMControlMemoToolPosition, ToolPosition, 21)
    CM_ENUM(TCMControlMemoTool, Tool, 22)
    CM_ENUM(TCMControlImageType, ToolImageType, 23)
    CM_TEXT(ToolHint, 24)
};

class TCMControlCheckBox : public TCMControlInput {
public:
    void fetchProperties() override;
    CM_BOOL(Checked, 14)
    bool Checked_Cache() const { return FChecked_Cache; }

protected:
    bool FChecked_Cache = false;
};

// Uses the same number for Checked as the check box but has no cache for it, so the state is read
// inside a bracket.
class TCMControlRadioButton : public TCMControlInput {
public:
    CM_BOOL(Checked, 14)
};

// The colour crosses as four separate properties, three integers and a double for A, so changing a
// colour takes several writes.
class TCMControlColorPicker : public TCMControlInput {
public:
    CM_ENUM(TCMControlColorPickerShapeType, ShapeType, 14)
    CM_BOOL(WithOpacity, 15)
    CM_INT(R, 16)
    CM_INT(G, 17)
    CM_INT(B, 18)
    CM_DOUBLE(A, 19)
    CM_BOOL(UseCustomizedColorSeriesTemplate, 20)
};

// Placeholder takes number 14, which puts Val and the numbers after it one higher than in
// TCMControlSlider: Val is 15 here and 14 there.
class TCMControlSpinEdit : public TCMControlInput {
public:
    CM_TEXT(Placeholder, 14)
    CM_INT(Val, 15)
    CM_INT(Increment, 16)
    CM_INT(MinVal, 17)
    CM_INT(MaxVal, 18)
    CM_INT(NumOfDecimal, 19)
};

class TCMControlSlider : public TCMControlInput {
public:
    CM_INT(Val, 14)
    CM_INT(Increment, 15)
    CM_INT(MinVal, 16)
    CM_INT(MaxVal, 17)
    CM_INT(NumOfDecimal, 18)
};

// The items are the string list under number 14. They can be added and removed one at a time, and
// NeedFetch comes after them as 15.
class TCMControlListBox : public TCMControlInput {
public:
    CM_BOOL(NeedFetch, 15)
    QString GetItem(qint32 index) { return readString(14, index); }
    qint32 GetItemCount() { return readListCount(14); }
    void AddItem(const QString &text) { insertString(14, text, -1); }
    // Removal goes by text and not by index, so a caller needs no position that an earlier removal
    // could have shifted.
    void RemoveItem(const QString &text) { removeString(14, text); }
};

// Adds no property, so the button kinds derived from it go on at 8, right after the base.
class TCMControlButton : public TCMControlBase {};

class TCMControlTextLink : public TCMControlButton {};

// Image types and descriptions are two lists with separate counts, so an index has to be checked
// against the count of the list it is used on.
class TCMControlItemPicker : public TCMControlButton {
public:
    CM_COUNT(ImageTypesCount, 8)
    CM_COUNT(DescriptionsCount, 9)
    CM_INT(CheckedIndex, 10)
    libkorInterface::TCMControlImageType GetImageType(qint32 index)
    {
        return libkorInterface::TCMControlImageType(readInt(8, index));
    }
    QString GetDescription(qint32 index) { return readString(9, index); }
};

// The menu items are list 11, as in a container, although the two classes are not related.
class TCMControlSpeedButton : public TCMControlButton {
public:
    CM_ENUM(TCMControlImageType, ImageType, 8)
    CM_BOOL(Checked, 9)
    CM_BOOL(UseDropDownMenu, 10)
    CM_COUNT(MenuItemsCount, 11)
    void *GetMenuItem(qint32 index) { return readObject(11, index); }
};

// Has the first two numbers of TCMControlSpeedButton, but no drop-down menu.
class TCMControlPngSpeedButton : public TCMControlButton {
public:
    CM_ENUM(TCMControlImageType, ImageType, 8)
    CM_BOOL(Checked, 9)
};

class TCMControlImage : public TCMControlBase {
public:
    void fetchProperties() override;
    CM_TEXT(ImagePath, 8)
    CM_ENUM(TCMControlImageType, ImageType, 9)
    const QString &ImagePath_Cache() const { return FImagePath_Cache; }
    libkorInterface::TCMControlImageType ImageType_Cache() const { return FImageType_Cache; }

protected:
    QString FImagePath_Cache;
    libkorInterface::TCMControlImageType FImageType_Cache = libkorInterface::ControlImageTypeNone;
};

// Being a label, a header gets its description and colour style from the label's fetch; its own
// numbers therefore start at 9.
class TCMControlTabularViewColumnHeader : public TCMControlLabel {
public:
    CM_OBJECT_R(AdditionalCellInfoControl, 9)
};

class TCMControlGridViewColumnHeader : public TCMControlLabel {
public:
    CM_OBJECT_R(AdditionalCellInfoControl, 9)
    CM_ENUM_R(TCMControlGridDataType, DataType, 10)
    CM_OBJECT_R(PriorFetchColumnHeader, 11)
    CM_OBJECT_R(SubsequentFetchColumnHeader, 12)
};

// One entry per cell: the cell's description text, and the cell's own view,
// which the row owns.
struct TCellText {
    // A copy taken when the row was fetched; later changes to the cell do not reach it until the
    // next fetch.
    QString text;
    // Copying an entry copies this pointer and not the view. The row deletes the view, so a copy
    // must not.
    TCMControlBase *view = nullptr;
};

// Owns one view for each accepted cell. Derived rows choose their cells by overriding
// acceptsCellKind, while the fetch itself stays here.
class TCMControlTabularViewRow : public TCMControlBase {
public:
    TCMControlTabularViewRow() = default;
    ~TCMControlTabularViewRow() override;
    // Rebuilds the cell list; the caller holds a read bracket on the row.
    void fetchProperties() override;
    CM_COUNT(CellCount, 8)
    void *GetCell(qint32 index) { return readObject(8, index); }
    // The views in the list last until the row is fetched again or destroyed, since both delete
    // them. Do not keep a view pointer across a fetch.
    const std::vector<TCellText> &CellTexts_Cache() const { return FCellTexts_Cache; }

protected:
    // The cell kinds the row makes views for.
    virtual bool acceptsCellKind(qint32 kind) const;
    void clearCells();

    std::vector<TCellText> FCellTexts_Cache;
};

class TCMControlGridViewRow : public TCMControlTabularViewRow {
public:
    TCMControlGridViewRow() = default;
    ~TCMControlGridViewRow() override;
    // Column index -> the combo-box items of that column's cell; owned.
    QHash<qint32, QStringList *> &ComboBoxItemListDict() { return FComboBoxItemListDict; }

protected:
    bool acceptsCellKind(qint32 kind) const override;
    // Putting a new list under a column that already has one replaces just the pointer, so the old
    // list has to be deleted first.
    QHash<qint32, QStringList *> FComboBoxItemListDict;
};

class TCMControlTabularView : public TCMControlBase {
public:
    CM_ENUM(TCMControlInputDescriptionPosition, DescriptionPosition, 8)
    CM_ENUM(TCMControlSizeType, VerticalSizeType, 9)
    CM_COUNT(ColumnHeadersCount, 10)
    CM_COUNT(RowsCount, 11)
    CM_ENUM_R(TCMControlGridSelectionType, SelectionType, 12)
    CM_COUNT(MenuItemsCount, 13)
    void *GetColumnHeader(qint32 index) { return readObject(10, index); }
    void *GetRow(qint32 index) { return readObject(11, index); }
    void *GetMenuItem(qint32 index) { return readObject(13, index); }
};

// Agrees with TCMControlTabularView on numbers 8 to 11 and parts from it at 12, which is the
// selection type there and the count of include buttons here.
class TCMControlGridView : public TCMControlBase {
public:
    CM_ENUM(TCMControlInputDescriptionPosition, DescriptionPosition, 8)
    CM_ENUM(TCMControlSizeType, VerticalSizeType, 9)
    CM_COUNT(ColumnHeadersCount, 10)
    CM_COUNT(RowsCount, 11)
    CM_COUNT(IncludeButtonsCount, 12)
    CM_BOOL(SupportCopyAndPasteRow, 13)
    CM_TEXT(ClipboardHandleName, 14)
    CM_INT(FocusedRowIndex, 15)
    void *GetColumnHeader(qint32 index) { return readObject(10, index); }
    void *GetRow(qint32 index) { return readObject(11, index); }
    libkorInterface::TCMControlGridIncludeButton GetIncludeButton(qint32 index)
    {
        return libkorInterface::TCMControlGridIncludeButton(readInt(12, index));
    }
};

// Not a control: its numbers begin at 0 with the description, so property 0 is no kind here. Check
// the object type of a handle before asking for its kind.
class TCMControlMenuItem : public TCMObject {
public:
    CM_TEXT(Description, 0)
    CM_BOOL(Enabled, 1)
    CM_BOOL(Checked, 2)
    CM_COUNT(SubItemsCount, 3)
    void *GetSubItem(qint32 index) { return readObject(3, index); }
};

// Numbered from 0 like a menu item, so it has no kind to read. fetchProperties copies the values
// out so that they can be used after the bracket closes.
class TCMControlAdvancedComboBoxItem : public TCMObject {
public:
    void fetchProperties() override;
    CM_UINT(IndentLevel, 0)
    CM_BOOL(Selectable, 1)
    CM_BOOL(IsSeparator, 2)
    CM_ENUM(TCMControlAdvancedComboBoxItemImage, Image, 3)
    CM_TEXT(EditHint, 4)
    CM_TEXT(ItemHint, 5)

    // Writable caches.
    quint32 IndentLevel_Cache = 0;
    bool Selectable_Cache = false;
    bool IsSeparator_Cache = false;
    // Becomes -1 when a fetch finds an item without an image.
    qint32 ImageIndex_Cache = 0;
    QString EditHint_Cache;
    QString ItemHint_Cache;
};

#undef CM_PROP
#undef CM_BOOL
#undef CM_TEXT
#undef CM_INT
#undef CM_UINT
#undef CM_INT64
#undef CM_DOUBLE
#undef CM_ENUM
#undef CM_COUNT
#undef CM_TEXT_R
#undef CM_ENUM_R
#undef CM_OBJECT_R
