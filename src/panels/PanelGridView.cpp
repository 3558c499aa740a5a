// The grid view's construction, its reading of the description (columns,
// rows, buttons, widths) and the values between cells and fields. The row
// protocol and the clipboard are in PanelGridViewRows.cpp.
#include "PanelGridView.h"
#include "PanelControlRefresh.h"

#include "CCZelmora.h"
#include "ControlImages.h"
#include "PanelFetchWorker.h"
#include "StringListTarget.h"
#include "ClientDataSetISO.h"
#include "Localization.h"
#include "ZelmoraGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>

#include <cstdint>

using namespace libkorInterface;

namespace {

// Name of the extra integer field that reconstructColumns appends after the column fields. It is
// also compared with the column title to recognise a grid that has no real columns.
const QString ChangeStatusName = QStringLiteral("ChangeStatus");

TFieldType FieldTypeOf(TCMControlGridDataType type)
{
    switch (type) {
    case ControlGridDataTypeDouble:
        return ftFloat;
    case ControlGridDataTypeInt:
        return ftInteger;
    case ControlGridDataTypeBoolean:
        return ftBoolean;
    case ControlGridDataTypeDateTime:
        return ftDateTime;
    case ControlGridDataTypeDate:
        return ftDate;
    case ControlGridDataTypeTime:
        return ftTime;
    default:
        // Text, and the fallback of a type this program does not know, so
        // that the columns after it stay bound to their own fields.
        return ftWideString;
    }
}

QToolButton *RowButton(QWidget *panel, const QString &face, const QString &hint)
{
    auto *button = new QToolButton(panel);
    button->setText(face);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Builds the grid, its dataset, the row buttons and the popup menu, but reads nothing from the
// description; objectToControl does that. The dataset's events are routed to this class's methods,
// so edits, inserts, cancels and deletes made through the grid all pass through them.
TControlGridView::TControlGridView(void *handle, void *controlService, QWidget *parent)
    : QFrame(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlGridView>()),
      FControlObjectID(RegisterControlObject())
{
    makeDescriptionLabel(parent);
    FControlChangeHandler = new TControlChangeHandler(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FGrid = new TZelmoraGrid(this);
    layout->addWidget(FGrid);
    FGrid->setFrameShape(QFrame::NoFrame);
    FGrid->ShowNull = false;
    FGrid->SetOptions(FGrid->Options() | dgMultiSelect);
    FGrid->installEventFilter(this);

    // Created without a parent, so the destructor has to delete it.
    FDataset = new TClientDataSet_ISO;
    FGrid->SetDataSet(FDataset);
    FDataset->BeforeEdit = [this](TDataSet *) { beforeEdit(); };
    FDataset->AfterEdit = [this](TDataSet *) { afterEdit(); };
    FDataset->BeforePost = [this](TDataSet *) { beforePost(); };
    FDataset->BeforeInsert = [this](TDataSet *) { beforeInsert(); };
    FDataset->OnNewRecord = [this](TDataSet *) { newRecord(); };
    FDataset->BeforeCancel = [this](TDataSet *) { beforeCancelOrDelete(); };
    FDataset->BeforeDelete = [this](TDataSet *) { beforeCancelOrDelete(); };
    FDataset->AfterCancel = [this](TDataSet *) { afterCancel(); };
    FDataset->AfterDelete = [this](TDataSet *) { afterDelete(); };
    FDataset->AfterScroll = [this](TDataSet *) { afterScroll(); };
    // The button this answers is the ellipsis that reconstructColumns gives to date, time and
    // date-time columns, hence the date-time editor.
    FGrid->OnEditButtonClick = [this](QObject *) { showDateTimeEditor(); };
    // A click on a combo-box cell gives its column the cell's list: the
    // column's default list, else the row's own, else one fetched for the
    // row (with the lists it depends on), which the row keeps.
    FGrid->DoActionOnClick = [this](int aCol, int aRow) {
        // Grid coordinates include the indicator column: with an IndicatorOffset of 1, aCol 3 is
        // data column 2. Clicks on the title row or in an empty dataset are ignored below.
        const int column = aCol - FGrid->IndicatorOffset();
        TColumn *gridColumn = FGrid->Column(column);
        if (!gridColumn || aRow < FGrid->TitleOffset() || FDataset->IsEmpty())
            return;
        if (FComboBoxItemListDict.contains(column)) {
            gridColumn->PickList = FComboBoxItemListDict.value(column);
            return;
        }
        // RecNo counts from 1 and FCMRows from 0, so record 1 uses FCMRows[0]. A record that has
        // no row view yet falls outside the range and is skipped.
        const int index = FDataset->RecNo() - 1;
        if (index < 0 || index >= int(FCMRows.size()))
            return;
        const std::vector<TCellText> &cells = FCMRows[std::size_t(index)]->CellTexts_Cache();
        // A row may have fewer cells than the grid has columns, and a cell may be of another kind;
        // both give null and no fetch.
        if (auto *cell = column < int(cells.size())
                             ? dynamic_cast<TCMControlComboBox *>(cells[std::size_t(column)].view)
                             : nullptr)
            fetchComboBoxList(index, cell, column, false, true);
    };

    // The buttons sit in a widget of the parent, not of this frame, so they can be placed apart
    // from the grid. The destructor therefore removes them itself.
    auto *buttons = new QWidget(parent);
    FButtonPanel = buttons;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    FAddButton = RowButton(buttons, QStringLiteral("+"), Localization::rsPanelAdd);
    FDeleteButton = RowButton(buttons, QStringLiteral("\u2212"), Localization::rsPanelRemove);
    FMoveUpButton = RowButton(buttons, QStringLiteral("\u25B2"), Localization::rsPanelMoveUp);
    FMoveDownButton = RowButton(buttons, QStringLiteral("\u25BC"), Localization::rsPanelMoveDown);
    for (QToolButton *button : {FAddButton, FDeleteButton, FMoveUpButton, FMoveDownButton}) {
        row->addWidget(button);
        // Buttons stay hidden until objectToControl finds them among the description's included
        // buttons.
        button->hide();
    }
    buttons->hide();
    connect(FAddButton, &QToolButton::clicked, this, [this] { Add(); });
    connect(FDeleteButton, &QToolButton::clicked, this, [this] { Delete(); });
    connect(FMoveUpButton, &QToolButton::clicked, this, [this] { MoveUpButtonClick(); });
    connect(FMoveDownButton, &QToolButton::clicked, this, [this] { MoveDownButtonClick(); });

    FPopupMenu = new QMenu(this);
    FCopyItem = FPopupMenu->addAction(Localization::rsPanelCopy, this, [this] { CopySelection(); });
    FPasteUpdateItem = FPopupMenu->addAction(Localization::rsPanelPaste, this, [this] { PasteSelection(true); });
    FPasteInsertItem = FPopupMenu->addAction(
        Localization::rsPanelPaste + QStringLiteral(" (") + Localization::rsPanelInsert + QLatin1Char(')'), this,
        [this] { PasteInsertSelection(); });
    FDuplicateItem = FPopupMenu->addAction(Localization::rsPanelDuplicate, this, [this] { DuplicateSelectedRows(); });
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (PreparePopup())
            FPopupMenu->popup(FGrid->mapToGlobal(at));
    });
}

// The identifier is forgotten first, so a list fetch that finishes later finds it dead and drops
// its result. Handles are reported as removed while the views holding them still exist, and the
// grid is unlinked before its dataset is deleted. The button panel may already have gone with the
// parent; its guarded pointer is then null and the delete does nothing.
TControlGridView::~TControlGridView()
{
    ForgetControlObject(FControlObjectID);
    if (OnCMObjectHandleRemoved)
        for (auto it = FCMColHandles.cbegin(); it != FCMColHandles.cend(); ++it)
            OnCMObjectHandleRemoved(it.key());
    releaseRowViews();
    FGrid->SetDataSet(nullptr);
    delete FDataset;
    delete FButtonPanel.data();
}

// Gives null for an index outside the rows, so -1 for "no row" may be passed.
void *TControlGridView::RowHandle(int index) const
{
    return index >= 0 && index < int(FCMRows.size()) ? FCMRows[std::size_t(index)]->FCCHandle : nullptr;
}

// True when the one column has an empty title or is the status field, which becomes visible when
// there are no column headers. Such a grid has no widths worth computing or remembering.
bool TControlGridView::isSingleColumnWithoutHeaders() const
{
    if (FGrid->ColumnCount() != 1)
        return false;
    const QString title = FGrid->Column(0)->Title.Caption;
    return title.isEmpty() || title == ChangeStatusName;
}

// Rebuilds the whole view from the description: common properties, buttons, columns, then rows.
// Changes are disabled while it fills the controls, and enabled again on the normal path and on
// the exception path alike, so a failed read does not leave the view deaf to edits.
void TControlGridView::objectToControl(bool layoutParent)
{
    TCMControlGridView *view = gridView();
    const quint32 oldIndent = FIndentLevel;
    const QSize oldSize = size();
    FControlChangeEnabled = false;
    bool enabled = true;
    {
        TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
        try {
            FUpdating = true;
            readCommon();
            FUpdating = false;
            enabled = isEnabled();
            FVerticalSizeType = view->VerticalSizeType();
            FSupportCopyAndPasteRow = view->SupportCopyAndPasteRow();
            FButtons.clear();
            QToolButton *const byKind[] = {FAddButton, FDeleteButton, FMoveUpButton, FMoveDownButton};
            for (qint32 i = 0; i < qint32(view->IncludeButtonsCount()); ++i) {
                // The kind is an index into byKind: 0 add, 1 delete, 2 up, 3 down. Unknown kinds
                // and repeats are dropped, so the kinds 1, 1, 7 give just the delete button.
                const quint32 kind = view->GetIncludeButton(i);
                if (kind < 4 && !FButtons.contains(byKind[kind]))
                    FButtons.append(byKind[kind]);
            }
            const char *const glyphs[] = {"BB2_ADD", "BB2_DELETE", "BB2_UP", "BB2_DOWN"};
            const float scale = float(PanelScaleFactor(this));
            for (int k = 0; k < 4; ++k) {
                byKind[k]->setEnabled(enabled);
                byKind[k]->setVisible(FButtons.contains(byKind[k]));
                ApplyButtonGlyph(byKind[k], QLatin1String(glyphs[k]), scale);
            }
            // The user's widths, kept while the number of columns stays.
            FLastColumnsWidth.clear();
            // Must be taken before reconstructColumns, which relinks the dataset and so replaces
            // the grid's columns.
            if (FGrid->ColumnCount() > 0 && !isSingleColumnWithoutHeaders())
                for (int i = 0; i < FGrid->ColumnCount(); ++i)
                    FLastColumnsWidth.append(FGrid->Column(i)->Width);
            reconstructColumns();
            // With default lists still coming, the last of them loads the rows.
            if (FComboBoxListFetchingCount == 0)
                reloadRows();
        } catch (...) {
            FUpdating = false;
            FControlChangeEnabled = true;
            FGrid->setEnabled(enabled);
            applyColumnWidths();
            throw;
        }
    }
    // While default lists are still being fetched the grid stays disabled, since it has no rows
    // yet; the callback of the last fetch enables it.
    FGrid->setEnabled(enabled && FComboBoxListFetchingCount == 0);
    FControlChangeEnabled = true;
    applyColumnWidths();
    // The remembered widths override the computed ones when the counts match: three columns before
    // and three after keep the user's widths, while three before and four after use those from
    // applyColumnWidths.
    if (FGrid->ColumnCount() == FLastColumnsWidth.size())
        for (int i = 0; i < FGrid->ColumnCount(); ++i)
            setColumnWidth(i, FLastColumnsWidth[i]);
    if (FButtonPanel)
        FButtonPanel->setVisible(!FButtons.isEmpty());
    const int padding = FDescriptionLabel && FDescriptionLabel->isVisibleTo(parentWidget()) ? 1 : 0;
    layout()->setContentsMargins(padding, padding, padding, padding);
    // The parent is asked to lay out again when the indent or the size differs from the values
    // saved at the start, which avoids a needless pass after a plain refresh.
    if (layoutParent && OnRequestParentLayout && (oldIndent != FIndentLevel || oldSize != size()))
        OnRequestParentLayout(this);
}

// Replaces the dataset's fields and the column views. Fields are added in header order with the
// status field last, so field j, column j and cell j of a row belong together; the reading and
// writing methods depend on this. The caller must hold read access to the view and load the rows
// afterwards.
void TControlGridView::reconstructColumns()
{
    FDataset->Close();
    FDataset->FieldDefs().Clear();
    // The handles are reported before FCMColumns is cleared, because they are read from its views.
    if (OnCMObjectHandleRemoved)
        for (const auto &column : FCMColumns)
            OnCMObjectHandleRemoved(column->FCCHandle);
    FCMColumns.clear();
    FCMColHandles.clear();
    FComboBoxItemListDict.clear();
    FComboBoxItemValueDict.clear();
    TCMControlGridView *view = gridView();
    const qint32 count = qint32(view->ColumnHeadersCount());
    for (qint32 i = 0; i < count; ++i) {
        auto header = std::make_unique<TCMControlGridViewColumnHeader>();
        header->FCCHandle = view->GetColumnHeader(i);
        void *cellInfo = nullptr;
        {
            // The bracket covers just the reading of the header; the default-list fetch starts
            // after it has closed.
            TCMAccessBracket bracket(*header, TCMAccessBracket::Read);
            const TFieldType type = FieldTypeOf(header->DataType());
            // Text fields need a size, here 255 characters; the other types take 0.
            FDataset->FieldDefs().Add(header->Description(), type, type == ftWideString ? 255 : 0);
            cellInfo = header->AdditionalCellInfoControl();
        }
        refreshDefaultComboBoxList(cellInfo, i);
        if (OnCMObjectHandleAdded)
            OnCMObjectHandleAdded(header->FCCHandle, this);
        FCMColHandles.insert(header->FCCHandle, i);
        FCMColumns.push_back(std::move(header));
    }
    FDataset->FieldDefs().Add(ChangeStatusName, ftInteger);
    FDataset->CreateDataSet();
    const int fields = FDataset->FieldCount();
    // "ChangeStatus" shows only when it is the table's only field.
    FDataset->Fields(fields - 1)->Visible = fields == 1;
    // The last field is left out, so a status change is not pushed as a cell value. With two
    // headers there are three fields: 0 and 1 get the handler, 2 is the status.
    for (int i = 0; i < fields - 1; ++i) {
        TField *field = FDataset->Fields(i);
        field->OnChange = [this](TField *sender) { pushFieldChange(sender); };
    }
    // The grid takes its columns from the visible fields when it is linked.
    FGrid->SetDataSet(nullptr);
    FGrid->SetDataSet(FDataset);
    for (int i = 0; i < FGrid->ColumnCount(); ++i) {
        TColumn *column = FGrid->Column(i);
        // A grid column may have no field; ftUnknown then leaves its button style alone.
        const TFieldType type = column->Field ? column->Field->DataType() : ftUnknown;
        if (type == ftDate || type == ftTime || type == ftDateTime)
            FGrid->SetColumnButtonStyle(column, cbsEllipsis);
    }
}

// Starts fetching a column's default list if its cell description is a combo box; otherwise does
// nothing. FComboBoxListFetchingCount counts the fetches under way, and is raised before the start
// so that objectToControl, which tests it after reconstructColumns, puts off loading the rows.
void TControlGridView::refreshDefaultComboBoxList(void *controlHandle, int column)
{
    if (!DescribesComboBox(controlHandle))
        return;
    ++FComboBoxListFetchingCount;
    QPointer<TControlGridView> self(this);
    StartPanelListFetch(controlHandle, FControlObjectID, [self, column](const StringObjectList &list) {
        if (!self)
            return;
        --self->FComboBoxListFetchingCount;
        if (column < self->FGrid->ColumnCount()) {
            QStringList texts;
            QList<qint64> values;
            for (qsizetype i = 0; i < list.Count(); ++i) {
                texts.append(list.Strings(i));
                // The object slots of the list carry integer values, not objects, so the pointer
                // is turned back into a number. Texts and values stay parallel: entry i of one
                // belongs to entry i of the other.
                values.append(qint64(reinterpret_cast<std::intptr_t>(list.Objects(i))));
            }
            self->FComboBoxItemListDict.insert(column, texts);
            self->FComboBoxItemValueDict.insert(column, values);
            self->FGrid->Column(column)->PickList = texts;
        }
        // With three fetches under way, the first two callbacks stop here and the third loads the
        // rows. Rows have to wait because readCellToField translates integer combo-box values
        // through these lists.
        if (self->FComboBoxListFetchingCount > 0)
            return;
        TFlagClearGuard guard(self->FControlChangeEnabled);
        // reloadRows reads the focused row and the row handles from the view, so it needs the
        // bracket here just as it has one in objectToControl.
        TCMAccessBracket bracket(*self->gridView(), TCMAccessBracket::Read);
        self->reloadRows();
        self->FGrid->setEnabled(self->isEnabled());
    });
}

// Sets widths from the size types in the description. The loop is bounded by both the grid's
// columns and the column views, as the two counts can differ.
void TControlGridView::applyColumnWidths()
{
    if (isSingleColumnWithoutHeaders())
        return;
    for (int i = 0; i < FGrid->ColumnCount() && i < int(FCMColumns.size()); ++i) {
        TColumn *column = FGrid->Column(i);
        TCMControlGridViewColumnHeader header;
        header.FCCHandle = FCMColumns[std::size_t(i)]->FCCHandle;
        TCMControlSizeType sizeType;
        {
            TCMAccessBracket bracket(header, TCMAccessBracket::Read);
            sizeType = header.SizeType();
        }
        // A size that keeps the width gives 20 here.
        int width = std::max(20, ViewColumnSizeWidth(this, sizeType));
        // An automatic column must also fit its title plus some room, more for the first column.
        // If PanelScaleValue returns 45 unchanged, an 80-pixel title there gives at least 125.
        if (sizeType == ControlSizeTypeAuto)
            width = std::max(width, QFontMetrics(FGrid->TitleFont()).horizontalAdvance(column->Title.Caption) +
                                        PanelScaleValue(this, i == 0 ? 45 : 30));
        setColumnWidth(i, width);
    }
}

// The width is kept in two places, the column object and the grid's own column widths; the second
// counts the indicator, hence the offset.
void TControlGridView::setColumnWidth(int column, int width)
{
    FGrid->Column(column)->Width = width;
    FGrid->SetColWidths(column + FGrid->IndicatorOffset(), width);
}

// Reports the cells and rows as removed, then destroys the row views. The order matters, since the
// handles are read from the views. The dataset's records are not touched.
void TControlGridView::releaseRowViews()
{
    for (const auto &row : FCMRows) {
        if (OnCMObjectHandleRemoved) {
            for (const TCellText &cell : row->CellTexts_Cache())
                OnCMObjectHandleRemoved(cell.view->FCCHandle);
            OnCMObjectHandleRemoved(row->FCCHandle);
        }
    }
    FCMRows.clear();
}

// Removes one row view and ignores an index out of range. Later rows move down by one, so the
// record at the same position must go as well, or RecNo - 1 would no longer find the right row.
void TControlGridView::dropRowView(int index)
{
    if (index < 0 || index >= int(FCMRows.size()))
        return;
    const auto &row = FCMRows[std::size_t(index)];
    if (OnCMObjectHandleRemoved) {
        for (const TCellText &cell : row->CellTexts_Cache())
            OnCMObjectHandleRemoved(cell.view->FCCHandle);
        OnCMObjectHandleRemoved(row->FCCHandle);
    }
    // Must come last: row is a reference to the element being erased.
    FCMRows.erase(FCMRows.begin() + index);
}

// Copies the cells into the current record and registers their handles and the row's. The dataset
// must already be in an insert or edit state, as the values are set straight on its fields.
void TControlGridView::readRowToRecord(TCMControlGridViewRow *row)
{
    const std::vector<TCellText> &cells = row->CellTexts_Cache();
    for (int j = 0; j < int(cells.size()); ++j) {
        if (OnCMObjectHandleAdded)
            OnCMObjectHandleAdded(cells[std::size_t(j)].view->FCCHandle, this);
        TCMAccessBracket bracket(*cells[std::size_t(j)].view, TCMAccessBracket::Read);
        readCellToField(j, cells[std::size_t(j)].view);
    }
    if (OnCMObjectHandleAdded)
        OnCMObjectHandleAdded(row->FCCHandle, this);
}

// Makes records and row views afresh, one record for each row in the same order, so that row i is
// record i + 1. The caller holds read access to the view.
void TControlGridView::reloadRows()
{
    FDataset->EmptyDataSet();
    releaseRowViews();
    TCMControlGridView *view = gridView();
    const qint32 focused = view->FocusedRowIndex();
    const qint32 count = qint32(view->RowsCount());
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TCMControlGridViewRow>();
        row->FCCHandle = view->GetRow(i);
        {
            TCMAccessBracket bracket(*row, TCMAccessBracket::Read);
            // Fetched first, because readRowToRecord walks the row's cell cache.
            row->fetchProperties();
        }
        FDataset->Append();
        readRowToRecord(row.get());
        FCMRows.push_back(std::move(row));
        // The record comes from the description and not from the user, so it is marked unchanged
        // before it is posted. Its row view is already stored by then, which keeps FCMRows and the
        // records in step when Post fires its events.
        setStatus(drsUnchange);
        FDataset->Post();
    }
    FDataset->First();
    // First stands on row 0, so the focused index is also the distance to move: 2 leads to the
    // third record. Zero or a negative index stays on the first.
    if (focused > 0)
        FDataset->MoveBy(focused);
}

// Puts a cell's value into field j of the current record. The last field is refused, so with three
// fields j may be 0 or 1 and a surplus cell cannot overwrite the status. A cell whose kind does
// not suit the field leaves it unchanged.
void TControlGridView::readCellToField(int j, TCMControlBase *cell)
{
    if (j >= FDataset->FieldCount() - 1)
        return;
    TField *field = FDataset->Fields(j);
    const TFieldType type = field->DataType();
    auto setText = [field](const QString &text) {
        try {
            field->SetAsString(text);
        } catch (const std::exception &) {
            // A text the field cannot take leaves it as it was.
        }
    };
    if (type == ftBoolean) {
        if (auto *check = dynamic_cast<TCMControlCheckBox *>(cell))
            field->SetAsBoolean(check->Checked());
        return;
    }
    if (auto *edit = dynamic_cast<TCMControlEdit *>(cell)) {
        setText(edit->Text());
    } else if (auto *combo = dynamic_cast<TCMControlComboBox *>(cell)) {
        if (combo->ValueType() == ControlComboBoxValueTypeString)
            setText(combo->StringValue());
        else {
            // An integer value shows as the text of the column's entry with
            // that value; a value not listed leaves the field.
            const int at = int(FComboBoxItemValueDict.value(j).indexOf(combo->IntValue()));
            // With values 10, 20 and texts A, B, the value 20 is found at 1 and shows B. If a
            // value occurs twice, its first entry wins. The size check guards against a text list
            // shorter than the value list.
            if (at >= 0 && at < FComboBoxItemListDict.value(j).size())
                setText(FComboBoxItemListDict.value(j).at(at));
        }
    } else if (dynamic_cast<TCMControlLabel *>(cell) && type == ftWideString) {
        setText(cell->Description());
    }
}

// The way back from readCellToField, with the same limit on j. A null boolean is written as
// unchecked and a null number as empty text. Labels are not written, since they only show their
// description.
void TControlGridView::writeFieldToCell(int j, TCMControlBase *cell)
{
    if (j >= FDataset->FieldCount() - 1)
        return;
    TField *field = FDataset->Fields(j);
    const TFieldType type = field->DataType();
    if (type == ftBoolean) {
        if (auto *check = dynamic_cast<TCMControlCheckBox *>(cell))
            check->setChecked(!field->IsNull() && field->AsBoolean());
        return;
    }
    QString text;
    if (type == ftInteger)
        text = field->IsNull() ? QString() : QString::number(field->AsInteger());
    else if (type == ftFloat)
        text = field->IsNull() ? QString() : QLocale().toString(field->AsFloat(), 'g', QLocale::FloatingPointShortest);
    else
        text = field->AsString();
    if (auto *edit = dynamic_cast<TCMControlEdit *>(cell)) {
        edit->setText(text);
    } else if (auto *combo = dynamic_cast<TCMControlComboBox *>(cell)) {
        // The text is stored whatever the value type. The integer value follows when the text is
        // in the column's default list; a text not listed leaves the old integer in place.
        combo->setStringValue(text);
        const int at = int(FComboBoxItemListDict.value(j).indexOf(text));
        if (at >= 0 && at < FComboBoxItemValueDict.value(j).size())
            combo->setIntValue(FComboBoxItemValueDict.value(j).at(at));
    }
}

bool TControlGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FGrid) {
        if (event->type() == QEvent::FocusIn) {
            // While the grid has the focus, the change handler holds PostPendingEdit as the action
            // that posts an unfinished edit.
            FControlChangeHandler->ActivateControlChange(
                this, [this](QObject *) { PostPendingEdit(); }, ChangeWaitsForFlush);
        } else if (event->type() == QEvent::FocusOut) {
            // Focus moving to a child of the grid, such as a cell editor, does not count as
            // leaving it, so the pending change stays active.
            if (!FGrid->isAncestorOf(QApplication::focusWidget()))
                FControlChangeHandler->DeactivateControlChange(this);
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers mods = key->modifiers();
            // With a cell editor open the keys are left to it, so Ctrl+C copies text there and not
            // rows. Alt is excluded because AltGr can arrive as Ctrl+Alt and types characters on
            // some keyboards.
            if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && !FGrid->EditorMode()) {
                if (key->key() == Qt::Key_A)
                    FGrid->SelectAll();
                else if (key->key() == Qt::Key_C)
                    CopySelection();
                else if (key->key() == Qt::Key_V)
                    PasteSelection(false);
            }
        }
    }
    // The event is passed on even after a shortcut was handled, so the grid may still see the key.
    return QFrame::eventFilter(watched, event);
}
