// The grid view's row protocol with the core library (edits, new, cancelled,
// deleted and moved rows, focus reports), refreshes of single cells, the
// clipboard and the date and time editor.
#include "PanelGridView.h"

#include "CCZelmora.h"
#include "ClientDataSetISO.h"
#include "ExEditor.h"
#include "StringListTarget.h"
#include "ZelmoraGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <cstring>

using namespace libkorInterface;

namespace {

// The clipboard carries the core library's id of copied rows under a MIME
// type named after its format.
QString MimeTypeOf(const QString &formatName)
{
    // Copying and pasting both build the type name here, so the reader looks for exactly the
    // format the writer has set.
    return QStringLiteral("application/x-zelmora-") + formatName;
}

} // namespace

// The status sits in the table's last field, which is why loops over the cell columns stop at
// FieldCount() - 1. A record whose status was never written counts as unchanged.
int TControlGridView::statusOf() const
{
    TField *status = FDataset->Fields(FDataset->FieldCount() - 1);
    return status->IsNull() ? int(drsUnchange) : status->AsInteger();
}

void TControlGridView::setStatus(int status)
{
    FDataset->Fields(FDataset->FieldCount() - 1)->SetAsInteger(status);
}

// ---- Edits -------------------------------------------------------------------------------

void TControlGridView::beforeEdit()
{
    // Zero-based index of the record about to be edited. pushFieldChange uses it to find the row
    // view that takes the new values.
    if (FControlChangeEnabled && FDataset->RecordCount() > 0)
        FIndexAtBeforeAction = FDataset->RecNo() - 1;
}

void TControlGridView::afterEdit()
{
    // Only an unchanged record becomes an updated one. A drsInsert mark has to survive, because
    // afterCancel recognises by it a record whose row must be taken back.
    if (FControlChangeEnabled && statusOf() == drsUnchange)
        setStatus(drsUpdate);
}

void TControlGridView::pushFieldChange(TField *field)
{
    if (!FControlChangeEnabled)
        return;
    int a = -1;
    // The column is found by comparing field pointers. The loop leaves out the status field, so a
    // change made by setStatus ends with a = -1 and reaches no cell.
    for (int i = 0; i < FDataset->FieldCount() - 1; ++i)
        if (FDataset->Fields(i) == field)
            a = i;
    if (a < 0 || FIndexAtBeforeAction < 0 || FIndexAtBeforeAction >= int(FCMRows.size()))
        return;
    TCMControlGridViewRow *row = FCMRows[std::size_t(FIndexAtBeforeAction)].get();
    if (a >= int(row->CellTexts_Cache().size()))
        return;
    TCMControlBase *cell = row->CellTexts_Cache()[std::size_t(a)].view;
    {
        // The inner scope closes the write access before controlChanged is called, so the core
        // library hears of the change only once the cell is released.
        TCMAccessBracket bracket(*cell, TCMAccessBracket::ReadWrite);
        writeFieldToCell(a, cell);
    }
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, cell->FCCHandle);
}

void TControlGridView::beforePost()
{
    if (!FControlChangeEnabled)
        return;
    // The edits have already reached their cells through pushFieldChange, so posting has nothing
    // to write back and just clears the mark. The old status is read first because the next line
    // overwrites it.
    FStatusBeforeAction = statusOf();
    setStatus(drsUnchange);
}

void TControlGridView::PostPendingEdit()
{
    const TDataSetState state = FDataset->State();
    // With nothing pending the function ends here, before it registers itself again. Only a call
    // that really posted hands a new callback to the change handler.
    if (state != dsEdit && state != dsInsert)
        return;
    FDataset->Post();
    FControlChangeHandler->ActivateControlChange(
        this, [this](QObject *) { PostPendingEdit(); }, ChangeWaitsForFlush);
}

// ---- New records -------------------------------------------------------------------------

void TControlGridView::beforeInsert()
{
    if (!FControlChangeEnabled)
        return;
    // An inserted record takes the place of the current one: on the third of five records the
    // index is 2, and the old third row moves to 3. An empty table has no current record, so its
    // first row gets 0.
    FIndexAtBeforeAction = FDataset->RecordCount() == 0 ? 0 : FDataset->RecNo() - 1;
}

void TControlGridView::newRecord()
{
    if (!FControlChangeEnabled)
        return;
    // At the end of the table the index taken in beforeInsert would be one too low. With five
    // records a row to be appended gets 5, behind the last one, instead of 4.
    if (FDataset->Eof())
        FIndexAtBeforeAction = FDataset->RecordCount();
    // A record marked drsInsert already has its row, so a repeated call must not ask the core
    // library for a second one.
    if (statusOf() == drsInsert)
        return;
    void *rowHandle = CoreFacade ? CoreFacade->controlRowAdd(FControlService, handle(), FIndexAtBeforeAction) : nullptr;
    if (!rowHandle) {
        // The core library made no row: the record goes again, so that the
        // records and the row views stay in step.
        QTimer::singleShot(0, this, [this] {
            // Runs once the insertion has returned to the event loop. Add and Insert have
            // cancelled the record themselves by then; this serves insertions started in another
            // way. The two tests spare a later record that did get its row, and do nothing when
            // the refused one is already gone.
            if (FDataset->State() == dsInsert && statusOf() != drsInsert)
                FDataset->Cancel();
        });
        FNewRecordRefused = true;
        return;
    }
    // From here to the end of the function the record is filled from the new row. With the
    // handlers on, each value would be pushed straight back into the cell it came from.
    TFlagClearGuard guard(FControlChangeEnabled);
    auto row = std::make_unique<TCMControlGridViewRow>();
    row->FCCHandle = rowHandle;
    {
        TCMAccessBracket bracket(*row, TCMAccessBracket::Read);
        row->fetchProperties();
    }
    readRowToRecord(row.get());
    // The iterator must lie between begin() and end(), so the index is limited to 0 up to size();
    // size() itself puts the row last.
    const int at = std::clamp(FIndexAtBeforeAction, 0, int(FCMRows.size()));
    FCMRows.insert(FCMRows.begin() + at, std::move(row));
    // Set last, when the row view is in place. The mark says that a row exists for this record,
    // and both newRecord and afterCancel rely on that.
    setStatus(drsInsert);
}

void TControlGridView::Add()
{
    FGrid->setFocus();
    // newRecord runs inside Append and raises this flag on a refusal. It is cleared first so that
    // an earlier refusal cannot cancel the record added now.
    FNewRecordRefused = false;
    FDataset->Append();
    // The refused record is cancelled at once instead of waiting for newRecord's timer, so it is
    // gone when the caller continues.
    if (FNewRecordRefused && FDataset->State() == dsInsert)
        FDataset->Cancel();
}

// Works as Add does, but the row goes in at the current record, with the index that beforeInsert
// has noted.
void TControlGridView::Insert()
{
    FGrid->setFocus();
    FNewRecordRefused = false;
    FDataset->Insert();
    if (FNewRecordRefused && FDataset->State() == dsInsert)
        FDataset->Cancel();
}

// ---- Cancel, delete, focus ------------------------------------------------------------------

void TControlGridView::beforeCancelOrDelete()
{
    if (!FControlChangeEnabled)
        return;
    // Status and index are noted beforehand, because after the cancel or deletion the current
    // record is a different one or holds other values.
    FStatusBeforeAction = statusOf();
    FCancellingNewRecord = FDataset->State() == dsInsert;
    // A record being inserted keeps the index from newRecord, which is where its row view was
    // placed in FCMRows.
    if (!FCancellingNewRecord)
        FIndexAtBeforeAction = FDataset->RecNo() - 1;
}

void TControlGridView::afterCancel()
{
    if (!FControlChangeEnabled)
        return;
    // Three cases end here. A new record with a row loses it on both sides; a cancelled edit
    // writes the old values back; a new record that was refused has neither status nor row, so
    // nothing is done for it.
    if (FStatusBeforeAction == drsInsert) {
        if (CoreFacade) {
            CoreFacade->controlRowBeginRemove(FControlService, handle());
            CoreFacade->controlRowRemove(FControlService, handle(), FIndexAtBeforeAction);
            CoreFacade->controlRowEndRemove(FControlService, handle());
        }
        dropRowView(FIndexAtBeforeAction);
    } else if (!FCancellingNewRecord) {
        // The values that edits had already pushed are restored.
        pushRowValues(FIndexAtBeforeAction);
    }
}

// The values come from the current record, so that record must belong to row view index. Every
// cell is written and reported, whether or not the cancelled edit had touched it.
void TControlGridView::pushRowValues(int index)
{
    if (index < 0 || index >= int(FCMRows.size()))
        return;
    TCMControlGridViewRow *row = FCMRows[std::size_t(index)].get();
    const std::vector<TCellText> &cells = row->CellTexts_Cache();
    for (int i = 0; i < int(cells.size()); ++i) {
        {
            TCMAccessBracket bracket(*cells[std::size_t(i)].view, TCMAccessBracket::ReadWrite);
            writeFieldToCell(i, cells[std::size_t(i)].view);
        }
        if (CoreFacade)
            CoreFacade->controlChanged(FControlService, cells[std::size_t(i)].view->FCCHandle);
    }
}

void TControlGridView::afterDelete()
{
    if (!FControlChangeEnabled)
        return;
    // The index was noted before the deletion, since RecNo() now tells of a neighbour. The begin
    // and end calls around this removal are made by deleteSelectedRows, which may delete many
    // records between them.
    if (CoreFacade)
        CoreFacade->controlRowRemove(FControlService, handle(), FIndexAtBeforeAction);
    dropRowView(FIndexAtBeforeAction);
}

void TControlGridView::afterScroll()
{
    if (!FControlChangeEnabled || !CoreFacade)
        return;
    // While a record is being inserted, its row is known by the index kept for the insertion;
    // otherwise the record number less one gives the row.
    const int index = FDataset->State() == dsInsert ? FIndexAtBeforeAction : FDataset->RecNo() - 1;
    CoreFacade->controlRowFocusChanged(FControlService, handle(), index);
}

void TControlGridView::Delete() { deleteSelectedRows(); }

void TControlGridView::deleteSelectedRows()
{
    if (FDataset->IsEmpty())
        return;
    if (CoreFacade)
        CoreFacade->controlRowBeginRemove(FControlService, handle());
    // The destructor sends the closing call on each way out: the early return for a single record,
    // the normal end and an exception from a deletion. The core library is so not left inside an
    // open removal.
    struct EndRemove {
        TControlGridView *view;
        ~EndRemove()
        {
            if (CoreFacade)
                CoreFacade->controlRowEndRemove(view->FControlService, view->handle());
        }
    } endRemove{this};
    TBookmarkList &selected = FGrid->SelectedRows();
    // With one bookmark or none the current record is deleted directly. Its AfterScroll handler
    // stays connected here, so the move to the next record is reported as usual.
    if (selected.Count() <= 1) {
        FDataset->Delete();
        return;
    }
    // From the highest record down, so that the indexes reported stay
    // those of the rows as the core library holds them.
    QList<int> numbers;
    // The scroll handler is taken off by itself. Clearing FControlChangeEnabled would also silence
    // beforeCancelOrDelete and afterDelete, which have to run for each record to keep the core
    // library and FCMRows in step.
    const TDataSetNotifyEvent afterScroll = FDataset->AfterScroll;
    FDataset->AfterScroll = nullptr;
    FDataset->DisableControls();
    try {
        // All bookmarks are turned into record numbers before the first deletion, and the
        // selection is then emptied so that it holds no bookmark of a deleted record.
        for (int i = selected.Count() - 1; i >= 0; --i) {
            FDataset->GotoBookmark(selected.Item(i));
            numbers.append(FDataset->RecNo());
        }
        selected.Clear();
        // With records 2, 4 and 5 selected, the deletions run 5, 4, 2 and report the indexes 4, 3
        // and 1. In rising order, record 4 would already have become 3 after the first deletion.
        std::sort(numbers.begin(), numbers.end(), std::greater<int>());
        for (int number : numbers) {
            FDataset->SetRecNo(number);
            FDataset->Delete();
        }
    } catch (...) {
        FDataset->EnableControls();
        FDataset->AfterScroll = afterScroll;
        throw;
    }
    FDataset->EnableControls();
    FDataset->AfterScroll = afterScroll;
    // Going to the first record reports the focus once.
    FDataset->First();
}

// ---- Moving ----------------------------------------------------------------------------------

void TControlGridView::readRowCells(int index)
{
    // Fills the current record, which must already be in edit state. The index is not checked
    // here; MoveRow tests both of its indexes before calling.
    TCMAccessBracket bracket(*gridView(), TCMAccessBracket::Read);
    const std::vector<TCellText> &cells = FCMRows[std::size_t(index)]->CellTexts_Cache();
    for (int j = 0; j < int(cells.size()); ++j) {
        TCMAccessBracket inner(*cells[std::size_t(j)].view, TCMAccessBracket::Read);
        readCellToField(j, cells[std::size_t(j)].view);
    }
}

void TControlGridView::MoveUpButtonClick() { postAndMove(-1); }

void TControlGridView::MoveDownButtonClick() { postAndMove(1); }

void TControlGridView::postAndMove(int direction)
{
    // The pending edit is posted while the handlers still react, so beforePost clears its mark
    // before MoveRow switches them off.
    if (FDataset->State() == dsEdit || FDataset->State() == dsInsert)
        FDataset->Post();
    MoveRow(direction);
}

void TControlGridView::MoveRow(int direction)
{
    if (FDataset->IsEmpty())
        return;
    const int index = FDataset->RecNo() - 1;
    const int other = index + direction;
    // At the first row going up, or the last going down, there is no neighbour to change places
    // with, so nothing is reported either.
    if (other < 0 || other >= int(FCMRows.size()) || other >= FDataset->RecordCount())
        return;
    {
        // Both records are rewritten from the cells, so the handlers must be off: otherwise the
        // values would be pushed into the row views of the wrong rows, and every step would report
        // a focus change.
        TFlagClearGuard guard(FControlChangeEnabled);
        const int status = statusOf();
        // The records stay where they are and exchange their cell values. Moving index 1 down
        // fills record 3 from row view 1, then record 2 from row view 2, and ends on record 3, the
        // row's new place. FCMRows must keep its old order until both reads are done.
        FDataset->MoveBy(direction);
        const int otherStatus = statusOf();
        FDataset->Edit();
        readRowCells(index);
        setStatus(otherStatus);
        FDataset->Post();
        FDataset->MoveBy(-direction);
        FDataset->Edit();
        readRowCells(other);
        setStatus(status);
        FDataset->Post();
        FDataset->MoveBy(direction);
    }
    if (CoreFacade) {
        if (direction < 0)
            CoreFacade->controlRowMoveUp(FControlService, handle(), index);
        else
            CoreFacade->controlRowMoveDown(FControlService, handle(), index);
    }
    // Brings the row views back into record order, so that an index again means the same row in
    // the table and in FCMRows.
    std::swap(FCMRows[std::size_t(index)], FCMRows[std::size_t(other)]);
    // The moves above were silent, so the focus is reported here, after both sides have taken the
    // new order.
    if (CoreFacade)
        CoreFacade->controlRowFocusChanged(FControlService, handle(), FDataset->RecNo() - 1);
}

// ---- Refresh of one cell ---------------------------------------------------------------------

void TControlGridView::RefreshControl(void *cmControlHandle)
{
    int i = -1, j = -1;
    TCMControlBase *cell = cellOfHandle(cmControlHandle, i, j);
    if (!cell)
        return;
    {
        // The value comes from the cell itself; with the handlers on it would be sent back to the
        // core library as an edit.
        TFlagClearGuard guard(FControlChangeEnabled);
        readCellIntoRow(i, j, cell);
    }
    // A column with a default list shares it among its rows, so only cells of other combo-box
    // columns ask for their list again.
    if (auto *combo = dynamic_cast<TCMControlComboBox *>(cell); combo && !FComboBoxItemListDict.contains(j))
        fetchComboBoxList(i, combo, j, true, false);
}

void TControlGridView::FetchControl(void *cmControlHandle)
{
    int i = -1, j = -1;
    // An unknown handle gives null, and dynamic_cast passes null on, so the one test below covers
    // both a foreign handle and a cell of another kind.
    auto *combo = dynamic_cast<TCMControlComboBox *>(cellOfHandle(cmControlHandle, i, j));
    if (combo && !FComboBoxItemListDict.contains(j))
        fetchComboBoxList(i, combo, j, true, false);
}

// Compares the handle with each cell, row by row. rowIndex and column are written only on a match,
// so callers must test the result before using them.
TCMControlBase *TControlGridView::cellOfHandle(void *cmControlHandle, int &rowIndex, int &column) const
{
    for (int i = 0; i < int(FCMRows.size()); ++i) {
        const std::vector<TCellText> &cells = FCMRows[std::size_t(i)]->CellTexts_Cache();
        for (int j = 0; j < int(cells.size()); ++j) {
            if (cells[std::size_t(j)].view->FCCHandle != cmControlHandle)
                continue;
            rowIndex = i;
            column = j;
            return cells[std::size_t(j)].view;
        }
    }
    return nullptr;
}

// Callers clear FControlChangeEnabled first, because the moves, Edit and Post below would
// otherwise run the table's handlers.
void TControlGridView::readCellIntoRow(int i, int j, TCMControlBase *cell)
{
    const TDataSetState state = FDataset->State();
    const bool onRow = FDataset->RecNo() - 1 == i;
    // The value goes into the record of the cell's own row.
    if (state == dsEdit || state == dsInsert) {
        if (!onRow)
            return;
        TCMAccessBracket bracket(*cell, TCMAccessBracket::Read);
        readCellToField(j, cell);
        return;
    }
    const int current = FDataset->RecNo();
    // The grid is kept from drawing the short visit to the other record; controls are enabled
    // again on the exception path too, because the calls must balance.
    FDataset->DisableControls();
    try {
        FDataset->SetRecNo(i + 1);
        FDataset->Edit();
        {
            TCMAccessBracket bracket(*cell, TCMAccessBracket::Read);
            readCellToField(j, cell);
        }
        FDataset->Post();
        FDataset->SetRecNo(current);
    } catch (...) {
        FDataset->EnableControls();
        throw;
    }
    FDataset->EnableControls();
}

// ---- Item lists of combo-box cells -----------------------------------------------------------

QList<int> TControlGridView::priorFetchColumns(TCMControlGridViewRow *row, int column)
{
    QList<int> prior;
    // The starting column counts as walked, so a chain leading back to it also stops.
    QSet<int> visited{column};
    const std::vector<TCellText> &cells = row->CellTexts_Cache();
    for (int c = column; c >= 0 && c < int(FCMColumns.size());) {
        void *link = nullptr;
        {
            TCMAccessBracket bracket(*FCMColumns[std::size_t(c)], TCMAccessBracket::Read);
            link = FCMColumns[std::size_t(c)]->PriorFetchColumnHeader();
        }
        // A chain that comes back to a column already walked ends there.
        if (!link || !FCMColHandles.contains(link) || visited.contains(FCMColHandles.value(link)))
            break;
        c = FCMColHandles.value(link);
        visited.insert(c);
        const bool isCombo =
            c < int(cells.size()) && dynamic_cast<TCMControlComboBox *>(cells[std::size_t(c)].view) != nullptr;
        // A column that is no combo box, or whose list the row already has, is passed over but the
        // walk goes on behind it. If column 3 depends on 2 and 2 on 1, and both lack lists, the
        // result is 1, 2.
        if (isCombo && !row->ComboBoxItemListDict().contains(c))
            prior.prepend(c);
    }
    return prior;
}

void TControlGridView::fetchComboBoxList(int rowIndex, TCMControlComboBox *cell, int column, bool refresh,
                                         bool includePrior)
{
    if (rowIndex < 0 || rowIndex >= int(FCMRows.size()))
        return;
    TCMControlGridViewRow *row = FCMRows[std::size_t(rowIndex)].get();
    // The dictionary holds plain pointers that are deleted by hand. take() gives null for a
    // missing entry, which delete accepts.
    if (refresh)
        delete row->ComboBoxItemListDict().take(column);
    TColumn *gridColumn = FGrid->Column(column);
    // The pick list belongs to the column, not to the row. It is emptied first so that another
    // row's items are not offered while the fetch is running.
    if (gridColumn)
        gridColumn->PickList.clear();
    if (const QStringList *own = row->ComboBoxItemListDict().value(column)) {
        if (gridColumn)
            gridColumn->PickList = *own;
        return;
    }
    {
        TCMAccessBracket bracket(*cell, TCMAccessBracket::Read);
        if (!cell->NeedFetch())
            return;
    }
    // The lists this one depends on come first, the farthest first.
    QList<int> indexes = includePrior ? priorFetchColumns(row, column) : QList<int>();
    indexes.append(column);
    QList<void *> handles;
    // The handles follow the order of indexes, which is how applyFetchedLists later matches each
    // list to its column. The requested cell comes last.
    for (const int c : std::as_const(indexes))
        handles.append(row->CellTexts_Cache()[std::size_t(c)].view->FCCHandle);
    // The callback keeps handles and a QPointer instead of row pointers or an index, since rows
    // may be rebuilt, moved or deleted, and the view destroyed, before the lists arrive.
    void *rowHandle = row->FCCHandle;
    void *cellHandle = cell->FCCHandle;
    QPointer<TControlGridView> self(this);
    StartPanelChainFetch(handles, FControlObjectID,
                         [self, rowHandle, cellHandle, column, indexes, refresh](const TPanelFetchedLists &lists) {
                             if (self && column < self->FGrid->ColumnCount())
                                 self->applyFetchedLists(rowHandle, cellHandle, column, indexes, lists, refresh);
                         });
}

void TControlGridView::applyFetchedLists(void *rowHandle, void *cellHandle, int column, const QList<int> &indexes,
                                         const TPanelFetchedLists &lists, bool refresh)
{
    int i = -1;
    for (int k = 0; k < int(FCMRows.size()) && i < 0; ++k)
        if (FCMRows[std::size_t(k)]->FCCHandle == rowHandle)
            i = k;
    // A row rebuilt or removed meanwhile takes nothing.
    if (i < 0)
        return;
    TCMControlGridViewRow *row = FCMRows[std::size_t(i)].get();
    delete row->ComboBoxItemListDict().take(column);
    // The lists of the columns it depends on are stored as well, so priorFetchColumns leaves them
    // out next time. The double limit keeps a shorter result from being read past its end.
    for (int k = 0; k < int(indexes.size()) && k < int(lists.size()); ++k) {
        delete row->ComboBoxItemListDict().take(indexes[k]);
        row->ComboBoxItemListDict().insert(indexes[k], new QStringList(TextsOf(*lists[std::size_t(k)])));
    }
    // A row no longer current keeps the list for its next click.
    if (FDataset->IsEmpty() || FDataset->RecNo() - 1 != i)
        return;
    // fetchComboBoxList appended the requested column last, so its list is the last one.
    if (TColumn *gridColumn = FGrid->Column(column))
        gridColumn->PickList = TextsOf(*lists.back());
    if (!refresh)
        return;
    int at = -1, j = -1;
    // The cell is looked up afresh by its handle, and must still lie in the row that the lists
    // were fetched for.
    if (TCMControlBase *cell = cellOfHandle(cellHandle, at, j); cell && at == i) {
        TFlagClearGuard guard(FControlChangeEnabled);
        readCellIntoRow(i, j, cell);
    }
}

// ---- Clipboard -------------------------------------------------------------------------------

qint32 TControlGridView::ClipboardIdOf(const QByteArray &block)
{
    if (block.size() < 4)
        return -1;
    qint32 id = -1;
    // Copied with memcpy because the block need not be aligned for a qint32. Any bytes after the
    // fourth are ignored.
    std::memcpy(&id, block.constData(), 4);
    return id;
}

QList<qint32> TControlGridView::selectedRowIndexes()
{
    QList<qint32> indexes;
    TBookmarkList &selected = FGrid->SelectedRows();
    if (selected.Count() == 0)
        return indexes;
    const TBookmark current = FDataset->GetBookmark();
    {
        // Record numbers can be read only by visiting each bookmark. The handlers are off so that
        // these visits report no focus, and the former record is made current again afterwards.
        TFlagClearGuard guard(FControlChangeEnabled);
        FDataset->DisableControls();
        for (int i = 0; i < selected.Count(); ++i) {
            FDataset->GotoBookmark(selected.Item(i));
            indexes.append(FDataset->RecNo() - 1);
        }
        if (!current.isEmpty())
            FDataset->GotoBookmark(current);
        FDataset->EnableControls();
    }
    return indexes;
}

TField *TControlGridView::selectedField() const
{
    // Col() also counts the indicator column: with an offset of 1, grid column 3 is table column
    // 2.
    const TColumn *column = FGrid->Column(FGrid->Col() - FGrid->IndicatorOffset());
    return column ? column->Field : nullptr;
}

bool TControlGridView::singleCellSelected() const
{
    return FGrid->SelectedRows().Count() == 0 && FGrid->SelectedCols().isEmpty() &&
           FGrid->SelectedCellsCoordinate[0] == -1 && selectedField();
}

void TControlGridView::CopySelection()
{
    if (FDataset->State() == dsEdit || FDataset->State() == dsInsert)
        FDataset->Post();
    // An open cell editor comes first: its own selected text is copied, whatever is selected in
    // the grid.
    if (FGrid->InplaceEditor() && FGrid->EditorMode()) {
        FGrid->InplaceEditor()->copy();
        return;
    }
    if (singleCellSelected()) {
        QApplication::clipboard()->setText(selectedField()->AsString());
        return;
    }
    const bool rows = FGrid->SelectedRows().Count() > 0;
    if (!rows && (!FGrid->SelectedCols().isEmpty() || FGrid->SelectedCellsCoordinate[0] > -1)) {
        FGrid->Copy(true, false, false);
        return;
    }
    // Whole rows are copied only through the core library; without its support for copying rows
    // the clipboard stays as it is.
    if (rows && FSupportCopyAndPasteRow)
        copyRowsToClipboard();
}

void TControlGridView::copyRowsToClipboard()
{
    if (!CoreFacade)
        return;
    const QList<qint32> indexes = selectedRowIndexes();
    QString text;
    const bool haveText = CoreFacade->controlObtainGridViewClipboardText(FControlService, handle(), indexes, text);
    const QString name = CoreFacade->controlObtainGridViewClipboardHandleName(FControlService, handle());
    qint32 id = -1;
    const bool haveId = !name.isEmpty() &&
                        CoreFacade->controlObtainGridViewClipboardInternalData(FControlService, handle(), indexes, id);
    // Text and id are each optional. When the core library gives neither, the present clipboard
    // content is kept.
    if (!haveText && !haveId)
        return;
    auto *data = new QMimeData;
    if (haveId)
        data->setData(MimeTypeOf(name), QByteArray(reinterpret_cast<const char *>(&id), 4));
    if (haveText)
        data->setText(text);
    // The clipboard takes over the QMimeData object, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

bool TControlGridView::readClipboard(QString &text, qint32 &id)
{
    text = QApplication::clipboard()->text();
    const QString name = CoreFacade ? CoreFacade->controlObtainGridViewClipboardHandleName(FControlService, handle())
                                    : QString();
    // Fails only when there is no text and no private format to look for. A true result can still
    // mean an empty text or an id of -1, and the core library decides what to make of them.
    if (text.isEmpty() && name.isEmpty())
        return false;
    id = -1;
    if (!name.isEmpty()) {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        if (data && data->hasFormat(MimeTypeOf(name)))
            id = ClipboardIdOf(data->data(MimeTypeOf(name)));
    }
    return true;
}

bool TControlGridView::pasteUpdateRows(bool fromSelection, int rowIndex)
{
    QString text;
    qint32 id = -1;
    if (!readClipboard(text, id))
        return false;
    const QList<qint32> indexes = fromSelection ? selectedRowIndexes() : QList<qint32>{rowIndex};
    return CoreFacade->controlUpdateGridViewFromClipboard(FControlService, handle(), indexes, text, id);
}

bool TControlGridView::pasteInsertRows(int rowIndex)
{
    QString text;
    qint32 id = -1;
    if (!readClipboard(text, id))
        return false;
    return CoreFacade->controlInsertIntoGridViewFromClipboard(FControlService, handle(), rowIndex, text, id);
}

void TControlGridView::PasteSelection(bool fromMenu)
{
    bool handled = false;
    if (FGrid->SelectedRows().Count() > 0 && FSupportCopyAndPasteRow) {
        handled = pasteUpdateRows(true, -1);
    } else {
        const bool noSelection = FGrid->SelectedRows().Count() == 0 && FGrid->SelectedCols().isEmpty();
        const TSelectedCellsCoordinate &cells = FGrid->SelectedCellsCoordinate;
        // True for a block over the full width with no row limits: in a grid of four columns the
        // coordinates must be 1, -1, 4, -1.
        const bool wholeWidth = noSelection && cells[0] == 1 && cells[1] == -1 && cells[3] == -1 &&
                                cells[2] == FGrid->ColumnCount();
        // The menu pastes rows unless a single cell is selected, while Ctrl+V does so only for the
        // full-width block. Otherwise, or when the core library declines, the text goes into the
        // current cell.
        const bool asRows = fromMenu ? !singleCellSelected() : wholeWidth;
        if (asRows && FSupportCopyAndPasteRow)
            handled = FCMRows.empty() ? pasteInsertRows(-1) : pasteUpdateRows(false, int(FCMRows.size()) - 1);
    }
    if (!handled)
        pasteIntoCurrentCell();
}

void TControlGridView::pasteIntoCurrentCell()
{
    const QString text = QApplication::clipboard()->text();
    if (FGrid->EditorMode() && FGrid->InplaceEditor()) {
        FGrid->InplaceEditor()->insert(text);
        return;
    }
    TField *field = selectedField();
    // The status field is refused, since its values steer the row handling and are not the user's
    // to change.
    if (!field || FDataset->FieldCount() == 0 || field == FDataset->Fields(FDataset->FieldCount() - 1))
        return;
    // Edit runs beforeEdit, which notes the row, so the new text reaches its cell through
    // pushFieldChange. The record is left in edit state for a later post or cancel.
    FDataset->Edit();
    try {
        field->SetAsString(text);
    } catch (const std::exception &) {
        // A text the field cannot take leaves it as it was.
    }
}

void TControlGridView::PasteInsertSelection()
{
    // Selected rows are only the condition; the place of insertion is the current record's index.
    if (FGrid->SelectedRows().Count() > 0)
        pasteInsertRows(FDataset->RecNo() - 1);
}

void TControlGridView::DuplicateSelectedRows()
{
    if (!FSupportCopyAndPasteRow || FGrid->SelectedRows().Count() == 0 || !CoreFacade)
        return;
    // The selection is read first; it returns to the record that was current, so the RecNo() used
    // below is still the user's.
    const QList<qint32> indexes = selectedRowIndexes();
    // The current record's own index, whatever row of the grid shows it.
    CoreFacade->controlDuplicateGridViewRows(FControlService, handle(), indexes, FDataset->RecNo() - 1);
}

bool TControlGridView::PreparePopup()
{
    const bool rows = FGrid->SelectedRows().Count() > 0;
    FPasteInsertItem->setVisible(rows);
    FDuplicateItem->setVisible(rows);
    FCopyItem->setVisible(true);
    FPasteUpdateItem->setVisible(true);
    // Without row support the menu still serves a single cell, whose text can be copied and pasted
    // without the core library's row functions.
    return FSupportCopyAndPasteRow || singleCellSelected();
}

// ---- Date and time editor -------------------------------------------------------------------

void TControlGridView::showDateTimeEditor()
{
    TField *field = selectedField();
    if (!field)
        return;
    const TFieldType type = field->DataType();
    if (type != ftDate && type != ftTime && type != ftDateTime)
        return;
    // The form deletes itself when closed, so no pointer to it is kept.
    auto *editor = TBaseForm::Create<TExEditorForm>(this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->EditField = field;
    editor->SetExEditorType(type == ftDate ? eeDate : type == ftTime ? eeTime : eeDateTime);
    QDateTime value;
    if (!field->IsNull()) {
        const QString text = field->AsString();
        // The editor wants a full date and time, so the missing half is filled in: a time of
        // 08:30:00 becomes today at 08:30, and a date gets the present time. An empty field passes
        // an invalid value.
        if (type == ftTime)
            value = QDateTime(QDate::currentDate(), QTime::fromString(text, QStringLiteral("HH:mm:ss")));
        else if (type == ftDate)
            value = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime::currentTime());
        else
            value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    editor->SetDateTimeValue(value);
    // The editor opens just below the cell. It also gets the cell's rectangle in screen
    // coordinates, as the viewport's own would not fit a separate window.
    const QRect cell = FGrid->CurrentRect();
    const QPoint at = FGrid->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + PanelScaleValue(this, 1)));
    editor->Popup(at.x(), at.y(), QRect(FGrid->viewport()->mapToGlobal(cell.topLeft()), cell.size()));
}
