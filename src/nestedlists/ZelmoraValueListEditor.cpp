/*
 * Keeps a two-column table in step with a list of "key=value" lines, which are the data behind it.
 * SetCell, InsertRow, DeleteRow and the key handlers change the lines; the OnChange of the strings
 * then refills the items through Refresh, and an edit made in an item comes back through
 * CellEdited, which also hands values to StoreAttributeValue. FFilling, FDeleting and
 * FLeavingEmptyRow mark changes the grid makes itself, so that the notifications they cause are
 * not taken for the user's. Row types decide between check boxes, pick lists and colour handling,
 * and the static functions at the end convert colours to and from hex text.
 */
#include "ZelmoraValueListEditor.h"

#include "Localization.h"
#include "ValueListCellDelegate.h"
#include "ZelmoraColorPicker.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaProperty>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

const QString BooleanTypeName = QStringLiteral("Boolean");
const QString ColorTypeName = QStringLiteral("TColor");
const QString AlphaColorTypeName = QStringLiteral("TColorAlpha");

} // namespace

TRowType RowTypeOf(const QMetaObject *meta, const QMetaProperty &property)
{
    TRowType type;
    // The class information replaces just the name, not the kind: an unsigned int property
    // declared as "TColor" gets Kind tkInteger and Name "TColor", and IsColorRow goes by that
    // name. Enumerations and bool return before the declared name is used.
    const int info = meta->indexOfClassInfo(QByteArray("PropertyType.").append(property.name()).constData());
    const QString declared = info >= 0 ? QString::fromLatin1(meta->classInfo(info).value()) : QString();
    if (property.isEnumType()) {
        type.Kind = tkEnumeration;
        type.Enum = property.enumerator();
        type.Name = QString::fromLatin1(type.Enum.name());
        return type;
    }
    switch (property.metaType().id()) {
    // A bool counts as an enumeration, but its Enum stays empty. Code that lists names must
    // therefore test for the Boolean type name first, as PickListValues does.
    case QMetaType::Bool:
        type.Kind = tkEnumeration;
        type.Name = BooleanTypeName;
        return type;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        type.Kind = tkInteger;
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        type.Kind = tkInt64;
        break;
    case QMetaType::QChar:
        type.Kind = tkWChar;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        type.Kind = tkFloat;
        break;
    case QMetaType::QByteArray:
        type.Kind = tkLString;
        break;
    case QMetaType::QString:
        type.Kind = tkUString;
        break;
    default:
        type.Kind = tkClass;
        break;
    }
    type.Name = declared.isEmpty() ? QString::fromLatin1(property.typeName()) : declared;
    return type;
}



TZelmoraValueListEditor::TZelmoraValueListEditor(QWidget *AParent) : QTableWidget(AParent), FStrings(this)
{
    setColumnCount(2);
    setHorizontalHeaderLabels({Localization::rsValueListKey, Localization::rsValueListValue});
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setDefaultSectionSize(150);
    // Scrolling goes by whole rows, as the wheel does.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    resize(306, 300);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // An open editor is put away before the lines change, since its row may afterwards show
    // another line or be gone. While Refresh is filling the cells this is skipped.
    FStrings.OnChanging = [this] {
        if (!FFilling)
            HideEditors();
    };
    FStrings.OnChange = [this] {
        FModified = true;
        Refresh();
    };
    // Text typed in a cell and a clicked check box both arrive as itemChanged, so CellEdited has
    // to tell them apart.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) { CellEdited(item); });
    FColorText = QColorToColor(palette().color(QPalette::Text));
    OnEditButtonClick = [this] { OpenColorStrip(currentRow()); };
    setItemDelegate(new TValueListCellDelegate(this));
    Refresh();
}

TZelmoraValueListEditor::~TZelmoraValueListEditor() = default;

void TZelmoraValueListEditor::SetDarkTheme(bool AValue)
{
    FDarkTheme = AValue;
    viewport()->update();
}

void TZelmoraValueListEditor::SetColorText(TColor AValue)
{
    FColorText = AValue;
    viewport()->update();
}

void TZelmoraValueListEditor::SetKeyOptions(TKeyOptions AValue)
{
    // Both tests compare the old options with the new ones, so they must run before FKeyOptions is
    // assigned. Going from 0 to keyAdd (2) stores 3, with keyEdit added; going from 3 to keyAdd
    // alone stores 0, because keyEdit was taken away and takes keyAdd with it.
    const bool removingEdit = (FKeyOptions & keyEdit) && !(AValue & keyEdit);
    const bool addingAdd = !(FKeyOptions & keyAdd) && (AValue & keyAdd);
    if (removingEdit)
        AValue &= ~keyAdd;
    if (addingAdd)
        AValue |= keyEdit;
    FKeyOptions = AValue;
    Refresh();
}

void TZelmoraValueListEditor::SetDisplayOptions(TDisplayOptions AValue)
{
    FDisplayOptions = AValue;
    horizontalHeader()->setVisible(AValue & doColumnTitles);
    FitColumnWidths();
    Refresh();
}

void TZelmoraValueListEditor::SetGridOptions(TGridOptions AValue)
{
    // The check comes before the assignment, so a refused call leaves the previous options in
    // force.
    if (AValue & goColMoving)
        throw EValueListError(Localization::rsValueListColMoving);
    FGridOptions = AValue;
}

QString TZelmoraValueListEditor::GetCell(int ACol, int ARow) const
{
    // The table shows one blank row even when there are no lines. Reading that row gives empty
    // text here instead of reaching past the end of the strings.
    if (ARow < 0 || ARow >= FStrings.Count())
        return QString();
    return ACol == 0 ? FStrings.Name(ARow) : FStrings.ValueFromIndex(ARow);
}

void TZelmoraValueListEditor::SetCell(int ACol, int ARow, const QString &AValue)
{
    const QString key = ACol == 0 ? AValue : GetCell(0, ARow);
    const QString value = ACol == 0 ? GetCell(1, ARow) : AValue;
    // A row is stored as one line, so changing one half means rebuilding it with the other half.
    // On the blank row of an empty list, a typed key "A" is added as "A=". The bound objects are
    // not written from here; CellEdited and ToggleBooleanRow follow up with StoreAttributeValue.
    const QString line = key + QLatin1Char('=') + value;
    if (ARow >= 0 && ARow < FStrings.Count())
        FStrings.Put(ARow, line);
    else
        FStrings.Add(line);
}

QString TZelmoraValueListEditor::GetValue(const QString &AKey) const
{
    int row = -1;
    return FindRow(AKey, row) ? GetCell(1, row) : QString();
}

void TZelmoraValueListEditor::SetValue(const QString &AKey, const QString &AValue)
{
    int row = -1;
    if (FindRow(AKey, row))
        SetCell(1, row, AValue);
    else
        FStrings.Add(AKey + QLatin1Char('=') + AValue);
}

bool TZelmoraValueListEditor::FindRow(const QString &AKeyName, int &ARow) const
{
    ARow = FStrings.IndexOfName(AKeyName);
    return ARow >= 0;
}

int TZelmoraValueListEditor::InsertRow(const QString &AKeyName, const QString &AValue, bool AAppend)
{
    const int current = currentRow();
    // A current row with neither key nor value is filled instead of leaving a gap beside the new
    // one. Otherwise, with 5 lines and row 2 current, the new line goes in at 2 and pushes the old
    // one down to 3, or with AAppend it goes to the end and 5 is returned.
    if (current >= 0 && current < FStrings.Count() && GetCell(0, current).isEmpty() && GetCell(1, current).isEmpty()) {
        FStrings.Put(current, AKeyName + QLatin1Char('=') + AValue);
        return current;
    }
    const QString line = AKeyName + QLatin1Char('=') + AValue;
    if (AAppend || current < 0 || current >= FStrings.Count()) {
        FStrings.Add(line);
        return FStrings.Count() - 1;
    }
    FStrings.Insert(current, line);
    return current;
}

void TZelmoraValueListEditor::DeleteRow(int ARow)
{
    if (FDeleting)
        return;
    if (FStrings.Count() == 0 || ARow < 0 || ARow >= FStrings.Count())
        throw EValueListError(Localization::rsValueListIndexOutOfRange);
    // Removing a line shrinks the table, which can move the current cell. The flag makes
    // currentChanged ignore that move and turns away a nested DeleteRow.
    FDeleting = true;
    FStrings.Delete(ARow);
    FDeleting = false;
}

void TZelmoraValueListEditor::HideEditors()
{
    if (QWidget *editor = indexWidget(currentIndex()))
        editor->hide();
    if (state() == QAbstractItemView::EditingState)
        closePersistentEditor(currentItem());
}

void TZelmoraValueListEditor::RefreshEditor()
{
    // During a batch update of the strings the refill is skipped, so the table is not rebuilt for
    // each line in it.
    if (!FStrings.Updating())
        Refresh();
}

bool TZelmoraValueListEditor::IsCheckRow(int ARow) const { return GetRowType(ARow).Name == BooleanTypeName; }

bool TZelmoraValueListEditor::IsColorRow(int ARow) const
{
    const QString name = GetRowType(ARow).Name;
    return name == ColorTypeName || name == AlphaColorTypeName;
}

void TZelmoraValueListEditor::Refresh()
{
    // Filling the cells can lead back here, and a nested run would rewrite rows halfway through
    // the outer one.
    if (FFilling)
        return;
    FFilling = true;
    // Blocking the widget's signals keeps itemChanged from firing for the texts, flags and check
    // states set below. FFilling is still needed, because currentChanged and the strings'
    // OnChanging are not signals of this widget.
    const QSignalBlocker block(this);
    // An empty list keeps one blank row, which gives the user a place to type the first entry.
    const int rows = std::max(FStrings.Count(), 1);
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const TItemProp *prop = FStrings.FindItemProp(row);
        const QString key = row < FStrings.Count() ? FStrings.Name(row) : QString();
        // Items are updated in place: an edit may arrive from the item itself.
        QTableWidgetItem *keyItem = item(row, 0);
        if (!keyItem) {
            keyItem = new QTableWidgetItem;
            setItem(row, 0, keyItem);
        }
        // A description set for the row is shown in place of its key; the stored line keeps the
        // real key.
        keyItem->setText(prop && !prop->KeyDesc().isEmpty() ? prop->KeyDesc() : key);
        Qt::ItemFlags keyFlags = Qt::ItemIsEnabled;
        if (FKeyOptions & keyEdit)
            keyFlags |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
        keyItem->setFlags(keyFlags);
        QTableWidgetItem *valueItem = item(row, 1);
        if (!valueItem) {
            valueItem = new QTableWidgetItem;
            setItem(row, 1, valueItem);
        }
        valueItem->setText(GetCell(1, row));
        Qt::ItemFlags valueFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Boolean rows get no text editor: they change through the check box or the space bar.
        if ((FGridOptions & goEditing) && !(prop && prop->ReadOnly()) && !IsCheckRow(row))
            valueFlags |= Qt::ItemIsEditable;
        if (IsCheckRow(row)) {
            valueFlags |= Qt::ItemIsUserCheckable;
            valueItem->setCheckState(GetCell(1, row) == QLatin1String("True") ? Qt::Checked : Qt::Unchecked);
        } else {
            // Items are reused, so a row that was Boolean before would keep its box if the check
            // state were not removed.
            valueItem->setData(Qt::CheckStateRole, QVariant());
        }
        valueItem->setFlags(valueFlags);
    }
    FFilling = false;
    FitColumnWidths();
}

void TZelmoraValueListEditor::FitColumnWidths()
{
    if (!(FDisplayOptions & doAutoColResize))
        return;
    const int client = viewport()->width();
    if (FDisplayOptions & doKeyColFixed) {
        // The inner max keeps the upper bound from falling below 10, since std::clamp needs
        // ordered bounds. With 300 pixels a key column of 150 stays and the value gets 148; one
        // dragged to 400 is cut to 288, leaving 10.
        const int key = std::clamp(columnWidth(0), 10, std::max(10, client - 12));
        setColumnWidth(0, key);
        setColumnWidth(1, std::max(0, client - key - 2));
    } else {
        // The value column takes the odd pixel: 301 pixels give 149 and 150.
        setColumnWidth(0, (client - 2) / 2);
        setColumnWidth(1, (client - 2) / 2 + (client - 2) % 2);
    }
}

void TZelmoraValueListEditor::wheelEvent(QWheelEvent *AEvent)
{
    // One notch moves the top row by one, keeping the last page full.
    FWheelRest += AEvent->angleDelta().y();
    QScrollBar *bar = verticalScrollBar();
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    const int visibleRows = viewport()->height() / rowHeight;
    // A notch is 120 units and the remainder waits for the next event: three turns of -50 make
    // -150, which moves one row and leaves -30. With 20 rows and 10 visible the top row stops at
    // 10. Notches turned at either end are still used up, so turning back responds at once.
    for (; FWheelRest <= -120; FWheelRest += 120)
        if (bar->value() + 1 <= rowCount() - visibleRows)
            bar->setValue(bar->value() + 1);
    for (; FWheelRest >= 120; FWheelRest -= 120)
        if (bar->value() > 0)
            bar->setValue(bar->value() - 1);
    AEvent->accept();
}

void TZelmoraValueListEditor::resizeEvent(QResizeEvent *AEvent)
{
    QTableWidget::resizeEvent(AEvent);
    FitColumnWidths();
}

void TZelmoraValueListEditor::CellEdited(QTableWidgetItem *AItem)
{
    if (FFilling)
        return;
    const int row = AItem->row();
    const int col = AItem->column();
    // The check box changes the item's state and not its text, so the new value has to be derived
    // from the state.
    if (col == 1 && IsCheckRow(row)) {
        const bool ticked = AItem->checkState() == Qt::Checked;
        const QString text = ticked ? QStringLiteral("True") : QStringLiteral("False");
        if (text != GetCell(1, row)) {
            SetCell(1, row, text);
            StoreAttributeValue(row, text);
        }
        return;
    }
    const QString text = AItem->text();
    if (text == GetCell(col, row))
        return;
    try {
        // Values are not checked as keys are. A key passes if it is valid or if it repeats the one
        // refused just before, so entering the same text a second time confirms it. An accepted
        // edit forgets the remembered key.
        if (col == 1 || text == FDupKeySave || FStrings.KeyIsValid(text, false)) {
            FDupKeySave.clear();
            SetCell(col, row, text);
            if (col == 1)
                StoreAttributeValue(row, text);
        } else {
            // The refused key is remembered for that second attempt, and Refresh puts the stored
            // key back in the cell.
            FDupKeySave = text;
            Refresh();
        }
    } catch (const EValueListError &) {
        Refresh();
        if (OnSetAttributeError)
            OnSetAttributeError(GetCell(0, row), text);
    }
}

void TZelmoraValueListEditor::keyPressEvent(QKeyEvent *AEvent)
{
    const int row = currentRow();
    // Arrow keys on the numeric pad carry the keypad modifier; without removing it they would fail
    // the comparisons with NoModifier and ControlModifier.
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    // New rows need a current row that has a key, so pressing Down or Insert repeatedly cannot
    // pile up blank rows. It also means that moving to the added row does not make currentChanged
    // delete the one being left.
    const bool canAdd = (FKeyOptions & keyAdd) && row >= 0 && row < FStrings.Count() && !GetCell(0, row).isEmpty();
    if (AEvent->key() == Qt::Key_Down && mods == Qt::NoModifier && row == rowCount() - 1 && canAdd) {
        FStrings.Add(QStringLiteral("="));
        setCurrentCell(FStrings.Count() - 1, currentColumn());
        return;
    }
    // Escape takes back a row just added with Down or Insert as long as nothing was typed in it,
    // and does so without needing keyDelete.
    if (AEvent->key() == Qt::Key_Escape && IsEmptyRow(row)) {
        DeleteRow(row);
        return;
    }
    if ((AEvent->key() == Qt::Key_Up || AEvent->key() == Qt::Key_Down) && mods == Qt::ControlModifier) {
        if (rowCount() > 0)
            setCurrentCell(AEvent->key() == Qt::Key_Up ? 0 : rowCount() - 1, std::max(currentColumn(), 0));
        return;
    }
    // The blank line goes in at the current index, so it appears above the row the user was on and
    // becomes current.
    if (AEvent->key() == Qt::Key_Insert && canAdd) {
        FStrings.Insert(row, QStringLiteral("="));
        setCurrentCell(row, currentColumn());
        return;
    }
    if (AEvent->key() == Qt::Key_Delete && mods == Qt::ControlModifier && (FKeyOptions & keyDelete) &&
        FStrings.Count() > 0 && row >= 0) {
        DeleteRow(row);
        return;
    }
    if (AEvent->key() == Qt::Key_Space && row >= 0 && IsCheckRow(row)) {
        ToggleBooleanRow(row);
        return;
    }
    QTableWidget::keyPressEvent(AEvent);
}

void TZelmoraValueListEditor::mousePressEvent(QMouseEvent *AEvent)
{
    // The real position is saved before the press may be moved below. A moved press lands 4 pixels
    // into the value cell, where the colour square begins, so testing the moved point on release
    // would mistake a click on the key for one on the square.
    FMouseDownRow = rowAt(AEvent->position().toPoint().y());
    FMouseDownPos = AEvent->position().toPoint();
    // A press on a key goes to the value beside it; the last pixels before
    // the column border stay with the border, which remains draggable.
    const int keyRight = columnViewportPosition(0) + columnWidth(0);
    if (columnCount() > 1 && AEvent->position().x() < keyRight - 3) {
        // With an unscrolled key column 150 wide, presses at x below 147 are passed on as presses
        // at x = 154 in the same row.
        const QPointF moved(columnViewportPosition(1) + 4, AEvent->position().y());
        QMouseEvent press(AEvent->type(), moved, viewport()->mapToGlobal(moved), AEvent->button(), AEvent->buttons(),
                          AEvent->modifiers());
        QTableWidget::mousePressEvent(&press);
        return;
    }
    QTableWidget::mousePressEvent(AEvent);
}

bool TZelmoraValueListEditor::IsEmptyRow(int ARow) const
{
    // The blank row of an empty list is not counted, as it has no line behind it and DeleteRow
    // would throw for its index.
    return ARow >= 0 && ARow < FStrings.Count() && GetCell(0, ARow).isEmpty() && GetCell(1, ARow).isEmpty();
}

// A row the user leaves empty goes; moving down, the user lands on the row
// that was below it, which has moved up into its place.
void TZelmoraValueListEditor::currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious)
{
    QTableWidget::currentChanged(ACurrent, APrevious);
    // Moves within one row are ignored, so going from key to value does not remove a row still
    // being filled in. The flags shut out moves caused by refilling, by a deletion, or by the
    // setCurrentCell call below.
    if (FDeleting || FFilling || FLeavingEmptyRow || !ACurrent.isValid() || !APrevious.isValid() ||
        ACurrent.row() == APrevious.row() || !IsEmptyRow(APrevious.row()))
        return;
    // The target is worked out before the deletion, while the indexes still fit the rows. Leaving
    // empty row 2 for row 5 gives 4, because the rows below move up; leaving it for row 1 gives 1.
    const int target = ACurrent.row() > APrevious.row() ? ACurrent.row() - 1 : ACurrent.row();
    const int column = ACurrent.column();
    FLeavingEmptyRow = true;
    DeleteRow(APrevious.row());
    setCurrentCell(std::clamp(target, 0, std::max(rowCount() - 1, 0)), column);
    FLeavingEmptyRow = false;
}

void TZelmoraValueListEditor::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QTableWidget::mouseReleaseEvent(AEvent);
    const QPoint at = AEvent->position().toPoint();
    const int row = rowAt(at.y());
    if (row >= 0 && row == FMouseDownRow && columnAt(at.x()) == 1 && IsColorRow(row)) {
        const QRect cell = visualRect(model()->index(row, 1));
        // The square is as wide as the row is high and starts 4 pixels into the cell. The press
        // and the release must both fall inside it, so dragging onto or off the square does not
        // open the strip.
        const QRect square(cell.left() + 4, cell.top(), rowHeight(row), cell.height());
        if (square.contains(at) && square.contains(FMouseDownPos))
            OpenColorStrip(row);
    }
    FMouseDownRow = -1;
}

void TZelmoraValueListEditor::ToggleBooleanRow(int ARow)
{
    // Text other than "True" counts as unticked, so an empty value becomes "True" on the first
    // toggle.
    const QString text = GetCell(1, ARow) == QLatin1String("True") ? QStringLiteral("False") : QStringLiteral("True");
    SetCell(1, ARow, text);
    StoreAttributeValue(ARow, text);
}

TEditStyle TZelmoraValueListEditor::EditStyleOf(int ACol, int ARow) const
{
    if (ACol == 0)
        return esSimple;
    // A style set on the row wins over its entries; esSimple there means no choice was made, so
    // the pick list is still considered. Asking for the style runs the pick list handlers as well.
    if (const TItemProp *prop = FStrings.FindItemProp(ARow); prop && prop->EditStyle() != esSimple)
        return prop->EditStyle();
    return PickListValues(ARow).isEmpty() ? esSimple : esPickList;
}

QStringList TZelmoraValueListEditor::PickListValues(int ARow) const
{
    QStringList values;
    if (const TItemProp *prop = FStrings.FindItemProp(ARow))
        values = prop->PickList();
    const QString key = GetCell(0, ARow);
    if (key.isEmpty())
        return values;
    const TRowType type = GetRowType(ARow);
    // The host receives the row's own entries and can add to or replace them. The enumeration's
    // names are a fallback, used when the list is still empty afterwards.
    if (OnGetPickList)
        OnGetPickList(key, type.Name, values);
    if (!values.isEmpty() || type.Kind != tkEnumeration)
        return values;
    QStringList names;
    if (type.Name == BooleanTypeName)
        names = {QStringLiteral("False"), QStringLiteral("True")};
    else
        for (int i = 0; i < type.Enum.keyCount(); ++i)
            names << QString::fromLatin1(type.Enum.key(i));
    // The loop works on a copy because the display handler may rewrite the name. The filter that
    // follows sees the rewritten text, not the name in the enumeration.
    for (QString name : names) {
        if (OnEnumToDisplayEvent)
            OnEnumToDisplayEvent(type.Name, name);
        bool allow = true;
        if (OnAllowShowPickListEvent)
            OnAllowShowPickListEvent(name, allow);
        if (allow)
            values << name;
    }
    return values;
}

// Red sits in the lowest byte of a TColor and blue in the third, the reverse of the text's order:
// 0x0080FF becomes "#FF8000".
QString TZelmoraValueListEditor::ColorToHexText(TColor AColor)
{
    return QStringLiteral("#%1%2%3")
        .arg(AColor & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((AColor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((AColor >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Alpha is the top byte of the number but comes last in the text: 0x800000FF becomes "#FF000080".
QString TZelmoraValueListEditor::AlphaColorToHexText(quint32 AValue)
{
    return ColorToHexText(AValue & 0x00FFFFFF) +
           QStringLiteral("%1").arg((AValue >> 24) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

TColor TZelmoraValueListEditor::HexTextToColor(const QString &AText)
{
    if (AText.isEmpty())
        return 0;
    // Digits after the sixth are dropped, so a text with alpha can be read here too. Empty or
    // unreadable text gives 0, the same result as black.
    const QString digits = (AText.startsWith(QLatin1Char('#')) ? AText.mid(1) : AText).left(6);
    bool ok = false;
    const quint32 rgb = digits.toUInt(&ok, 16);
    if (!ok)
        return 0;
    // Swaps red and blue while green stays in place: "#FF8000" is read as 0xFF8000 and returned as
    // 0x0080FF.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

quint32 TZelmoraValueListEditor::HexTextToAlphaColor(const QString &AText, bool AWithoutAlpha)
{
    if (AText.isEmpty())
        return 0;
    QString digits = (AText.startsWith(QLatin1Char('#')) ? AText.mid(1) : AText).left(8);
    // Padding with F makes a text without alpha opaque: "#FF8000" is read as FF8000FF and gives
    // 0xFF0080FF, or 0x0080FF when AWithoutAlpha is set. Empty or unreadable text gives 0, where
    // the alpha is 0 as well.
    digits = digits.leftJustified(8, QLatin1Char('F'));
    bool ok = false;
    const quint32 rgba = digits.toUInt(&ok, 16);
    if (!ok)
        return 0;
    const quint32 r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF, a = rgba & 0xFF;
    const quint32 color = r | (g << 8) | (b << 16);
    return AWithoutAlpha ? color : color | (a << 24);
}
