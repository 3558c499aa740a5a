// The cell value commands of the viewer: set to an empty string, to NULL,
// to a new UUID, change a MongoDB value type, delete a value, and the two
// deletions (records and a cell range). They write the selected cells of
// the displayed dataset as cached changes, through the field or the core
// library's cell writes; cells a command cannot take are skipped quietly.
// Only DeleteRecords may post at once. Main thread only; the position,
// the dataset's controls and its posting switch are restored also when a
// write fails.
#include "DataEditFrame.h"

#include "CCZelmora.h"
#include "CMBase.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "TovelField.h"
#include "DataEditOptions.h"

#include <QApplication>

using namespace libkorInterface;

namespace {

// What counts as text is decided by the caller's list: SetEmptyString passes three types, while
// DeleteCells also accepts ftString and ftMemo.
bool isTextType(TField *field, std::initializer_list<TFieldType> types)
{
    for (TFieldType type : types)
        if (field->DataType() == type)
            return true;
    return false;
}


// A row being inserted stays in dsInsert; Edit is called only when the record is in neither
// writing state, so a command can run this before each cell it writes.
void editUnlessEditing(TDataSet *dataset)
{
    if (dataset->State() != dsEdit && dataset->State() != dsInsert)
        dataset->Edit();
}

} // namespace

// True only for a MongoDB time series on a server version below 70000, and false without a CMBase.
// confirmRecordDelete uses it to choose the wording of its question.
bool TDataEditFrame::deletesByMetaField() const
{
    return CMBase && CMBase->ObjectType() == TableTimeSeries_MONGODB && CMBase->ServerVersion() < 70000;
}

// Does nothing when no record is left, as after deleting the last one, because there is then no
// row to return to.
void TDataEditFrame::restoreVisualRow(const TBookmark &bookmark, int row, int rowCount)
{
    if (FCCDatasetForDisplay && FCCDatasetForDisplay->RecordCount() > 0)
        NGrid->RestoreRecordRow(bookmark, row, rowCount);
}

// Calls visit for each selected cell with the dataset standing on that cell's record. The first
// selection found wins: selected rows, then selected columns, then the cell range, then the
// focused cell. The dataset must be there and active, which cellCommand checks beforehand.
void TDataEditFrame::walkSelectedCells(const std::function<void(TField *field, int rowIndex)> &visit,
                                       bool keepFocusedCell)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dataset->DisableControls();
    const int savedRow = NGrid->Row();
    const int savedRowCount = NGrid->RowCount();
    const TBookmark bookmark = dataset->GetBookmark();
    dataset->SetDisablePostAll(true);
    const int offset = NGrid->IndicatorOffset();
    // Set only when no selection exists. The walk then never moves the dataset itself, so a caller
    // passing keepFocusedCell can skip the row restore.
    bool focusedOnly = false;
    // Runs once on either way out, after success or before the exception is passed on. The
    // position is put back while the controls are still disabled, so they come back on the user's
    // own row instead of the last one visited.
    auto cleanUp = [&] {
        if (!(focusedOnly && keepFocusedCell))
            restoreVisualRow(bookmark, savedRow, savedRowCount);
        dataset->EnableControls();
        dataset->SetDisablePostAll(false);
        // The core library's writes tell the grid nothing: it shows them now.
        NGrid->viewport()->update();
        QApplication::restoreOverrideCursor();
        ShowHidePostAllPanel(false);
        if (NGrid->isVisible() && NGrid->isEnabled())
            NGrid->setFocus();
    };
    try {
        // Hidden columns and columns without a field are passed over. The row index handed on
        // counts from 0, so record 1 is given as 0, and a row without a record number as -1.
        auto visitColumn = [&](TColumn *column) {
            if (column && column->Visible && column->Field)
                visit(column->Field, dataset->RecNo() - 1);
        };
        // A copy, so that moving the dataset cannot change the range under the loop. It holds left
        // column, first row, right column and last row; -1 in the first place means no cell range.
        const TSelectedCellsCoordinate c = NGrid->SelectedCellsCoordinate;
        if (NGrid->SelectedRows().Count() > 0) {
            for (int i = 0; i < NGrid->SelectedRows().Count(); ++i) {
                dataset->GotoBookmark(NGrid->SelectedRows().Item(i));
                for (int k = 0; k < NGrid->ColumnCount(); ++k)
                    visitColumn(NGrid->Column(k));
            }
        } else if (!NGrid->SelectedCols().isEmpty()) {
            // A selected column stands for its cell in every record, so this walk runs through the
            // whole dataset.
            for (dataset->First(); !dataset->Eof(); dataset->Next())
                for (TColumn *column : NGrid->SelectedCols())
                    visitColumn(column);
        } else if (c[0] != -1) {
            dataset->First();
            // Rows count from 1: a range starting at row 3 moves two records on from the first.
            dataset->MoveBy(c[1] - 1);
            for (int i = c[1]; i <= c[3]; ++i) {
                // Range columns include the indicator, Column() does not: with an offset of 1,
                // grid column 2 is Column(1).
                for (int g = c[0]; g <= c[2]; ++g)
                    visitColumn(NGrid->Column(g - offset));
                // No step after the last row, so the walk does not leave the range.
                if (i != c[3])
                    dataset->Next();
            }
        } else {
            focusedOnly = true;
            if (TField *field = gridSelectedField())
                visit(field, dataset->RecNo() - 1);
        }
    } catch (...) {
        // Without this a failed write would leave the controls disabled, posting held back and the
        // wait cursor showing.
        cleanUp();
        throw;
    }
    cleanUp();
}

// The grid and record views walk the grid's selection; the tree view hands
// the command to its selected nodes; the JSON view is shown read-only.
void TDataEditFrame::cellCommand(const std::function<void(TField *field, int rowIndex)> &grid,
                                 const std::function<void()> &tree, bool formToo, bool keepFocusedCell)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active())
        return;
    const TViewMode mode = ViewMode();
    // The tree never reaches walkSelectedCells; a command given no tree function does nothing
    // here.
    if (mode == vmTree) {
        if (tree)
            tree();
        return;
    }
    // ChangeCellType and DeleteData pass formToo as false, so the record view ignores them.
    if (mode == vmJson || (mode == vmForm && !formToo))
        return;
    walkSelectedCells(grid, keepFocusedCell);
}

// Takes only writable text cells; the others are skipped one by one, so a mixed selection is still
// emptied where possible.
void TDataEditFrame::SetEmptyString()
{
    cellCommand(
        [this](TField *field, int rowIndex) {
            TCCDataset *dataset = FCCDatasetForDisplay;
            // The viewer shows numbers and dates as text fields too: the
            // core library's category tells them apart.
            const TCMFieldTypeCategory category = dataset->GetFieldTypeCategory(field->FieldNo);
            if (field->ReadOnly || !dataset->CanModify() || !isTextType(field, {ftBlob, ftWideString, ftWideMemo}) ||
                category == FieldTypeCategoryNumber || category == FieldTypeCategoryDateTime)
                return;
            editUnlessEditing(dataset);
            // For MongoDB the core library writes the value with an explicit string type. It
            // counts columns from 0 while FieldNo counts from 1, hence the minus one, which recurs
            // in the other core writes here.
            if (dataset->ConnType() == ccMONGODB) {
                CoreFacade->updateCellInDatasetWithValueType(dataset->CCHandle(), dataset->CMHolder, field->FieldNo - 1,
                                                            rowIndex, "", 0, DatasetValueTypeString);
            } else {
                field->SetAsString(QString());
            }
            SetEditor(true);
        },
        [this] { FTreeViewFrame->SetEmptyString(); }, true, false);
}

// Works through the field on the current record, so it needs no row index. Required fields are
// skipped, as they may not be empty.
void TDataEditFrame::SetNull()
{
    cellCommand(
        [this](TField *field, int) {
            TCCDataset *dataset = FCCDatasetForDisplay;
            if (field->ReadOnly || !dataset->CanModify() || field->Required)
                return;
            editUnlessEditing(dataset);
            field->Clear();
            SetEditor(true);
        },
        [this] { FTreeViewFrame->SetNull(); }, true, false);
}

// Both UUID commands: the field is emptied, then the core library writes
// the new value. A row being inserted has no record number yet: the new
// row is the last one, never row 0 of someone else's data.
void TDataEditFrame::setGuidCells(bool formatted, bool withHyphen, bool isUpperCase)
{
    cellCommand(
        [=, this](TField *field, int rowIndex) {
            TCCDataset *dataset = FCCDatasetForDisplay;
            // The formatted command judges by data type and so takes memos too; the plain one asks
            // for a particular field class.
            const bool kind = formatted ? isTextType(field, {ftWideString, ftWideMemo})
                                        : dynamic_cast<TTovelWideStringField *>(field) != nullptr;
            if (field->ReadOnly || !dataset->CanModify() || field->Required || !kind)
                return;
            int row = rowIndex;
            // While inserting, a RecordCount of 5 gives row 4. In any other state the index stays
            // -1 and the cell is skipped below.
            if (row < 0)
                row = dataset->State() == dsInsert ? dataset->RecordCount() - 1 : -1;
            if (row < 0)
                return;
            editUnlessEditing(dataset);
            field->SetAsString(QString());
            if (formatted)
                CoreFacade->setCellGUIDInDataset(dataset->CCHandle(), dataset->CMHolder, field->FieldNo - 1, row,
                                                 withHyphen, isUpperCase);
            else
                CoreFacade->setCellGUIDInDataset(dataset->CCHandle(), dataset->CMHolder, field->FieldNo - 1, row);
            SetEditor(true);
        },
        [=, this] {
            if (formatted)
                FTreeViewFrame->SetGUID(withHyphen, isUpperCase);
            else
                FTreeViewFrame->SetGUID();
        },
        true, false);
}

// The two last arguments have no effect here: with formatted false, the core library is called
// without them.
void TDataEditFrame::SetGUID() { setGuidCells(false, false, false); }

void TDataEditFrame::SetGUID(bool withHyphen, bool isUpperCase) { setGuidCells(true, withHyphen, isUpperCase); }

// Asks the core library for the connection type and skips the cell unless it is MongoDB. The write
// goes straight to the core library, without putting the record into edit state first.
void TDataEditFrame::ChangeCellType(TCMDatasetValueType valueType)
{
    cellCommand(
        [this, valueType](TField *field, int rowIndex) {
            TCCDataset *dataset = FCCDatasetForDisplay;
            if (field->ReadOnly || !dataset->CanModify() ||
                CoreFacade->obtainDatasetConnType(dataset->CCHandle()) != ccMONGODB)
                return;
            CoreFacade->setCellTypeInDataset(dataset->CCHandle(), dataset->CMHolder, field->FieldNo - 1, rowIndex,
                                             valueType);
            SetEditor(true);
        },
        [this, valueType] { FTreeViewFrame->ChangeType(valueType); }, false, true);
}

// With only a focused cell the grid's row is left as it is, since keepFocusedCell is passed as
// true.
void TDataEditFrame::DeleteData()
{
    cellCommand(
        [this](TField *field, int rowIndex) {
            TCCDataset *dataset = FCCDatasetForDisplay;
            if (field->ReadOnly || !dataset->CanModify())
                return;
            CoreFacade->deleteCellInDataset(dataset->CCHandle(), dataset->CMHolder, field->FieldNo - 1, rowIndex);
        },
        [this] { FTreeViewFrame->DeleteValue(); }, false, true);
}

// Deletes two or more selected rows, else the records spanned by a cell range, else a single
// record. Posting is held back during the deletions; only afterwards is it decided whether they
// are applied at once or stay pending.
void TDataEditFrame::DeleteRecords()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || dataset->ReadOnly() || dataset->RecordCount() == 0)
        return;
    // After the deletion's post the selection goes and the old handler comes back.
    auto savedDone = NGrid->CUAfterDatasetDoneEvent;
    NGrid->CUAfterDatasetDoneEvent = [this, savedDone](bool success, bool usedDataset) {
        NGrid->ClearSelection();
        NGrid->CUAfterDatasetDoneEvent = savedDone;
        NGrid->viewport()->update();
        ShowHidePostAllPanel(false);
        if (savedDone)
            savedDone(success, usedDataset);
    };
    // Needed on every path that starts no post. Otherwise the temporary handler would stay
    // installed, and the next DeleteRecords would save it as the old one.
    auto putBackDone = [this, savedDone] { NGrid->CUAfterDatasetDoneEvent = savedDone; };

    dataset->DisableControls();
    const int savedRow = NGrid->Row();
    const int savedRowCount = NGrid->RowCount();
    const TBookmark bookmark = dataset->GetBookmark();
    dataset->SetDisablePostAll(true);
    const int savedRecNo = dataset->RecNo();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Leaves the position alone, unlike the clean-up in walkSelectedCells; the row is restored
    // separately after a successful deletion.
    auto cleanUp = [&] {
        dataset->EnableControls();
        dataset->SetDisablePostAll(false);
        QApplication::restoreOverrideCursor();
    };

    const TSelectedCellsCoordinate c = NGrid->SelectedCellsCoordinate;
    // A range counts only if it spans several rows: rows 2 to 4 mean three records, while a range
    // within one row falls through to the single deletion.
    const bool rangeOfRecords = NGrid->SelectedRows().Count() <= 1 && c[0] != -1 && c[1] < c[3];
    int selectedAbove = 0;
    try {
        if (NGrid->SelectedRows().Count() >= 2) {
            int index = -1;
            if (NGrid->SelectedRows().Find(bookmark, index) && index > 0)
                selectedAbove = NGrid->SelectedRows().Count();
            deleteSelectedRecords(dataset);
        } else if (rangeOfRecords) {
            // The range is turned into a row selection, so both multi-record cases share
            // deleteSelectedRecords.
            NGrid->SelectedRows().Clear();
            dataset->GotoMyBookmark(c[1]);
            for (int r = c[1]; r <= c[3]; ++r) {
                NGrid->SelectedRows().SetCurrentRowSelected(true);
                if (r != c[3])
                    dataset->Next();
            }
            deleteSelectedRecords(dataset);
        } else {
            if (!confirmRecordDelete(dataset)) {
                // Declining must undo the whole preparation: controls, posting, cursor and
                // handler.
                cleanUp();
                putBackDone();
                return;
            }
            if (NGrid->SelectedRows().Count() == 1)
                dataset->GotoBookmark(NGrid->SelectedRows().Item(0));
            dataset->Delete();
        }
        restoreVisualRow(bookmark, savedRow, savedRowCount);
        // Moves by the distance from the old record to the start of the range: for rows 3 to 6
        // with the cursor on 6, that is three records back.
        if (rangeOfRecords)
            dataset->MoveBy(c[1] - savedRecNo);
        else if (selectedAbove > 1)
            dataset->MoveBy(1 - selectedAbove);
    } catch (...) {
        cleanUp();
        putBackDone();
        throw;
    }
    cleanUp();
    ShowHidePostAllPanel(false);
    // Must follow cleanUp, which lets posting through again. When the deletions stay pending, no
    // done event is awaited and the old handler returns now.
    if (!PostAllNeedConfirm || FCanPostAll)
        NGrid->CUDeleteRecordsInDataset(false);
    else
        putBackDone();
}

// Deletes record by record and does not clear the row selection itself; after a post, the handler
// set by DeleteRecords does that.
void TDataEditFrame::deleteSelectedRecords(TCCDataset *dataset)
{
    // Copied first: deleting moves the dataset, which may touch the list.
    std::vector<TBookmark> marks;
    for (int i = 0; i < NGrid->SelectedRows().Count(); ++i)
        marks.push_back(NGrid->SelectedRows().Item(i));
    for (const TBookmark &mark : marks) {
        // A mark whose record no longer exists is skipped, so the remaining ones are still
        // deleted.
        if (!dataset->BookmarkValid(mark))
            continue;
        dataset->GotoBookmark(mark);
        dataset->Delete();
    }
}

// Asks before one record goes when the deletion applies at once (outside a
// transaction); true to go on.
bool TDataEditFrame::confirmRecordDelete(TCCDataset *dataset)
{
    // The callback is optional; when unset, the deletion is treated as outside a transaction.
    const bool commitMode = ObtainNeedCommitRollback && ObtainNeedCommitRollback();
    // Unless all three conditions hold, the method returns true without asking.
    if (!commitMode && autoAppliesSingleChanges() && FCanPostAll) {
        QString okCaption = Localization::rsDEDeleteARecord;
        QString message = Localization::rsDEConfirmDeleteRecord;
        if (dataset->ConnType() == ccMONGODB) {
            // With more than one dataset open, the question speaks of an element instead of a
            // document.
            if (FCCDatasets.size() > 1) {
                okCaption = Localization::rsDEDeleteAnElement;
                message = Localization::rsDEConfirmDeleteElement;
            } else if (deletesByMetaField()) {
                okCaption = Localization::rsDelete;
                message = Localization::rsDEConfirmDeleteMetaField;
            } else {
                // A result without an _id column still gets its question, with nothing in place of
                // the value.
                TField *id = dataset->FindField(QStringLiteral("_id"));
                okCaption = Localization::rsDEDeleteADocument;
                message = QString(Localization::rsDEConfirmDeleteDocument)
                              .replace(QStringLiteral("%s"), id ? id->AsString() : QString());
            }
        }
        if (ConfirmWarning(Localization::rsConfirmDelete, okCaption, message, false) != 1)
            return false;
    }
    return true;
}

// Works on a cell range only; without one it does nothing, not even for the focused cell. It walks
// by record number and does not use walkSelectedCells.
void TDataEditFrame::DeleteCells()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || dataset->ReadOnly())
        return;
    const TSelectedCellsCoordinate c = NGrid->SelectedCellsCoordinate;
    if (c[0] == -1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    NGrid->setUpdatesEnabled(false);
    dataset->SetDisablePostAll(true);
    dataset->DisableControls();
    const int savedRow = NGrid->Row();
    const int savedRecNo = dataset->RecNo();
    const int offset = NGrid->IndicatorOffset();
    // The visible row is set first as a fallback; a positive record number then overrides it. A
    // number of 0 leaves the dataset at the row position.
    auto cleanUp = [&] {
        dataset->First();
        dataset->MoveBy(savedRow - 1);
        if (savedRecNo > 0)
            dataset->GotoMyBookmark(savedRecNo);
        dataset->EnableControls();
        dataset->SetDisablePostAll(false);
        NGrid->setUpdatesEnabled(true);
        NGrid->viewport()->update();
        QApplication::restoreOverrideCursor();
        // The cells' deletions are pending changes: the bar shows them.
        ShowHidePostAllPanel(false);
    };
    try {
        dataset->GotoMyBookmark(c[1]);
        bool stop = false;
        while (!stop && dataset->RecNo() <= c[3] && !dataset->Eof()) {
            for (int g = c[0]; g <= c[2]; ++g) {
                const int index = g - offset;
                // A column outside the dataset's fields ends the whole walk, not just this row.
                if (index < 0 || index >= dataset->FieldCount()) {
                    stop = true;
                    break;
                }
                TField *field = dataset->Fields(index);
                if (field->ReadOnly || !dataset->CanModify())
                    continue;
                const bool text = isTextType(field, {ftString, ftBlob, ftMemo, ftWideString, ftWideMemo});
                // Required text cells are still processed; a required field of another type is
                // skipped.
                if (!text && field->Required)
                    continue;
                editUnlessEditing(dataset);
                CoreFacade->deleteCellInDataset(dataset->CCHandle(), dataset->CMHolder, field->FieldNo - 1,
                                                dataset->RecNo() - 1);
                SetEditor(true);
            }
            if (!stop) {
                // Next may stay on the last record. With a range ending at row 5 and the dataset
                // stuck on 5, the loop condition could hold forever, so an unchanged record number
                // ends it.
                const int before = dataset->RecNo();
                dataset->Next();
                if (dataset->RecNo() == before)
                    break;
            }
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}
