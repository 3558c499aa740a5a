/*
 * Fills the property caches of the control views and builds the cell views of table rows. The
 * overrides for labels, combo boxes, edits, check boxes and images take the common values from the
 * base class first and then add their own. A row instead walks its cells: it reads each handle's
 * kind through a short-lived reader, makes a view of that kind and lets it fetch inside a bracket
 * of its own. The caller holds the bracket on the view it asks to fetch.
 */
#include "CMControl.h"

using namespace libkorInterface;

void TCMControlBase::fetchProperties()
{
    FDescription_Cache = Description();
    FEnabled_Cache = Enabled();
}

// A space caches nothing: its renderer reads what it needs itself.
void TCMControlSpace::fetchProperties() {}

void TCMControlLabel::fetchProperties()
{
    TCMControlBase::fetchProperties();
    FColorStyle_Cache = ColorStyle();
}

void TCMControlComboBox::fetchProperties()
{
    TCMControlBase::fetchProperties();
    FIntValue_Cache = IntValue();
    FStringValue_Cache = StringValue();
    FValueType_Cache = ValueType();
}

void TCMControlAdvancedComboBox::fetchProperties() {}

void TCMControlEdit::fetchProperties()
{
    TCMControlBase::fetchProperties();
    FText_Cache = Text();
}

void TCMControlCheckBox::fetchProperties()
{
    TCMControlBase::fetchProperties();
    FChecked_Cache = Checked();
}

void TCMControlImage::fetchProperties()
{
    TCMControlBase::fetchProperties();
    FImagePath_Cache = ImagePath();
    FImageType_Cache = ImageType();
}

// ---- Rows --------------------------------------------------------------------

TCMControlTabularViewRow::~TCMControlTabularViewRow() { clearCells(); }

// TCellText holds a plain pointer, so the views are deleted before the entries go; clearing the
// vector alone would leak them.
void TCMControlTabularViewRow::clearCells()
{
    for (TCellText &cell : FCellTexts_Cache)
        delete cell.view;
    FCellTexts_Cache.clear();
}

// Must accept only kinds that NewCellView can make, because fetchProperties uses the new view
// without a null check.
bool TCMControlTabularViewRow::acceptsCellKind(qint32 kind) const
{
    return kind == ControlKindLabel || kind == ControlKindComboBox || kind == ControlKindEdit ||
           kind == ControlKindCheckBox || kind == ControlKindImage;
}

bool TCMControlGridViewRow::acceptsCellKind(qint32 kind) const
{
    return kind == ControlKindLabel || kind == ControlKindCheckBox || kind == ControlKindEdit ||
           kind == ControlKindComboBox;
}

namespace {

TCMControlBase *NewCellView(qint32 kind)
{
    switch (kind) {
    case ControlKindLabel:
        return new TCMControlLabel;
    case ControlKindComboBox:
        return new TCMControlComboBox;
    case ControlKindEdit:
        return new TCMControlEdit;
    case ControlKindCheckBox:
        return new TCMControlCheckBox;
    case ControlKindImage:
        return new TCMControlImage;
    default:
        return nullptr;
    }
}

// The view class depends on the kind, so a bare base view reads property 0 first. The -1 stands
// where list properties take an element index.
qint32 KindOf(void *handle)
{
    TCMControlBase reader;
    reader.FCCHandle = handle;
    TCMAccessBracket bracket(reader, TCMAccessBracket::Unsafe);
    return reader.readInt(0, -1);
}

} // namespace

void TCMControlTabularViewRow::fetchProperties()
{
    clearCells();
    const quint32 count = CellCount();
    for (quint32 i = 0; i < count; ++i) {
        void *cell = GetCell(qint32(i));
        const qint32 kind = KindOf(cell);
        // A cell of a kind the row does not show gets no entry.
        if (!acceptsCellKind(kind))
            continue;
        TCMControlBase *view = NewCellView(kind);
        view->FCCHandle = cell;
        {
            TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
            view->fetchProperties();
        }
        // Entries are numbered by accepted cells: a grid row with a label, an image and an edit
        // gets entries 0 and 1, for cells 0 and 2.
        FCellTexts_Cache.push_back({view->Description_Cache(), view});
    }
}

TCMControlGridViewRow::~TCMControlGridViewRow()
{
    clearCells();
    // The hash holds plain pointers and would not delete the lists itself.
    qDeleteAll(FComboBoxItemListDict);
    FComboBoxItemListDict.clear();
}

void TCMControlAdvancedComboBoxItem::fetchProperties()
{
    IndentLevel_Cache = IndentLevel();
    Selectable_Cache = Selectable();
    IsSeparator_Cache = IsSeparator();
    if (Image() == ControlAdvancedComboBoxItemImageNone)
        ImageIndex_Cache = -1;
    EditHint_Cache = EditHint();
    ItemHint_Cache = ItemHint();
}
