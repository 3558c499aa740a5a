// Copy, copy as and paste of the viewer. Copies read the grid's selection
// (selected rows, else selected columns, else the cell range, else the
// current cell) and put text on the clipboard: the grid's own copy adds
// its private block that keeps every value apart, with NULL marks and, from
// documents, each value's type; the value formats and statements are the
// core library's text. A paste reads that block, checked before use, or
// else the clipboard text, and writes it as cached changes of the
// displayed dataset (documents get each value's type back); rows past the
// end are appended. Main thread only; every bracket restores the cursor, the
// controls and the after-scroll handler also when a step fails.
#include "DataEditFrame.h"

#include "CCZelmora.h"
#include "CMForm.h"
#include "EEMemo.h"
#include "Localization.h"
#include "MessageDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QTreeWidget>

#include <cstring>

using namespace libkorInterface;

namespace {

// The focused editor of the record view, when it is one that holds text.
QWidget *focusedFormEditor(const std::vector<QWidget *> &editors)
{
    // An editor that has focus but is none of the three kinds is passed over, so Copy and Paste
    // then do nothing in the record view.
    for (QWidget *editor : editors)
        if (editor && editor->hasFocus() &&
            (qobject_cast<QLineEdit *>(editor) || qobject_cast<QPlainTextEdit *>(editor) ||
             qobject_cast<QComboBox *>(editor)))
            return editor;
    return nullptr;
}

// Breaks go between the parts and none after the last: "a" and "b" give "a\r\nb", and an empty
// list gives an empty string.
QString joinLines(const QStringList &parts)
{
    return parts.join(QStringLiteral("\r\n"));
}

} // namespace

// Gives row i cut to the given number of columns, from whichever store readPasteSource filled.
// Block cells may be empty optionals, meaning NULL; cells split from text hold a string, even an
// empty one. A row out of range gives an empty list and a short text line gives fewer cells than
// asked for, so callers must go by the size of the result.
QList<std::optional<QString>> TPasteSource::Row(int i, int columns) const
{
    QList<std::optional<QString>> cells;
    if (FromBlock) {
        if (i >= 0 && i < Cells.size())
            cells = Cells[i].mid(0, columns);
        return cells;
    }
    if (i < 0 || i >= Lines.size())
        return cells;
    const QStringList parts = Lines[i].split(QLatin1Char('\t'));
    for (int k = 0; k < parts.size() && k < columns; ++k)
        cells << parts[k];
    return cells;
}

// The type byte of one cell, or nothing when the source is text, the position lies outside the
// block or the byte is no known type. Callers then write the cell as plain text.
std::optional<quint8> TPasteSource::Kind(int i, int j) const
{
    // Kinds are stored row after row: with 3 columns, row 2 and column 1 give 2 * 3 + 1 = 7. The
    // product is taken in 64 bits so that a large block cannot overflow it before the size check.
    const qint64 at = qint64(i) * Columns + j;
    if (!FromBlock || i < 0 || j < 0 || j >= Columns || at >= Kinds.size())
        return std::nullopt;
    const auto kind = quint8(Kinds[at]);
    // The mark for an absent field is not a value type, yet it must get through: pasteRows and
    // pasteOneValue test for it to leave the target field alone.
    if (kind != TZelmoraGrid::GridCopyAbsentKind && kind >= TCMDatasetValueTypeCount)
        return std::nullopt;
    return kind;
}

// --- Copies ---------------------------------------------------------------------------

void TDataEditFrame::copyBracket(const std::function<void()> &copy)
{
    // Closing is blocked while the copy runs. The flag ends as true whatever it was before, so
    // brackets are not meant to be nested around code that still needs it false.
    FCanClose = false;
    DisableControlsForCopy();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = [this] {
        QApplication::restoreOverrideCursor();
        EnableControlsForCopy();
        // Focus is set after the controls are enabled again, and only on a grid that can take it.
        if (NGrid->isVisible() && NGrid->isEnabled())
            NGrid->setFocus();
        FCanClose = true;
    };
    // Restore runs exactly once on either path, and an exception still reaches the caller after
    // the cursor and controls are back.
    try {
        copy();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Dispatches on the current view: the record view copies the selected text of its focused editor,
// the tree and JSON views copy by themselves, and the grid view falls out of the switch to the
// code below.
void TDataEditFrame::Copy()
{
    switch (ViewMode()) {
    case vmForm: {
        QWidget *editor = focusedFormEditor(EditArray);
        if (!editor)
            return;
        QString text;
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            text = line->selectedText();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            text = memo->textCursor().selectedText();
        else if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->lineEdit())
            text = combo->lineEdit()->selectedText();
        // With nothing selected, or with a combo box that has no line edit, the clipboard keeps
        // what it held.
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    case vmTree:
        FTreeViewFrame->Copy();
        return;
    case vmJson:
        if (FJsonViewMemo)
            FJsonViewMemo->Copy();
        return;
    case vmGrid:
        break;
    }
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active())
        return;
    // The after-scroll handler is taken off so that record moves during the copy do not run it.
    // Restore puts it back and calls it once, which brings whatever follows the current record up
    // to date.
    dataset->SetDisablePostAll(true);
    auto afterScroll = dataset->AfterScroll;
    dataset->AfterScroll = nullptr;
    auto restore = [&] {
        dataset->SetDisablePostAll(false);
        dataset->AfterScroll = afterScroll;
        if (afterScroll)
            afterScroll(dataset);
    };
    try {
        // copyBracket undoes its own changes before it returns or throws, so the handler called by
        // restore runs with the controls enabled again.
        copyBracket([this] { NGrid->Copy(true, false, true); });
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TDataEditFrame::CopyAsTabSeparatedValuesWithFieldName()
{
    copyBracket([this] { NGrid->CopyAsTabSeparatedValuesWithFieldName(); });
}

void TDataEditFrame::CopyAsTabSeparatedValuesWithData()
{
    copyBracket([this] { NGrid->CopyAsTabSeparatedValuesWithData(); });
}

void TDataEditFrame::CopyAsTabSeparatedValuesWithFieldNameAndData()
{
    copyBracket([this] { NGrid->CopyAsTabSeparatedValuesWithFieldNameAndData(); });
}

// Both lists are zero-based and come out empty when no dataset is active. The selection kinds are
// tried in a fixed order and the first one present decides alone; they are not merged.
void TDataEditFrame::CopyTargets(QList<qint32> &columns, QList<qint32> &rows)
{
    columns.clear();
    rows.clear();
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active())
        return;
    const int offset = NGrid->IndicatorOffset();
    if (NGrid->SelectedRows().Count() > 0) {
        for (int i = 0; i < NGrid->ColumnCount(); ++i)
            if (TColumn *column = NGrid->Column(i); column->Visible && column->Field)
                columns << column->Field->FieldNo - 1;
        // The first four bytes of a bookmark hold the row number. They are copied rather than read
        // through a cast pointer, for alignment, and the length is capped at the bookmark's size;
        // bytes that a shorter bookmark lacks stay zero.
        for (int i = 0; i < NGrid->SelectedRows().Count(); ++i) {
            const TBookmark &bookmark = NGrid->SelectedRows().Item(i);
            qint32 row = 0;
            std::memcpy(&row, bookmark.constData(), std::min<std::size_t>(4, std::size_t(bookmark.size())));
            rows << row;
        }
    } else if (!NGrid->SelectedCols().isEmpty()) {
        for (TColumn *column : NGrid->SelectedCols())
            if (column->Visible && column->Field)
                columns << column->Field->FieldNo - 1;
        // Whole columns mean every record, so this list is as long as the dataset.
        for (int r = 0; r < dataset->RecordCount(); ++r)
            rows << r;
    } else if (NGrid->SelectedCellsCoordinate[0] != -1) {
        // The coordinates are left, top, right, bottom, with both ends included. Columns count
        // from the grid's left edge with the indicator, rows from 1. With offset 1, {2, 3, 4, 5}
        // gives columns 1, 2, 3 and rows 2, 3, 4.
        const TSelectedCellsCoordinate &c = NGrid->SelectedCellsCoordinate;
        for (int g = c[0]; g <= c[2]; ++g)
            columns << g - offset;
        // Each record of the block: a block ending at the dataset's end
        // names its own rows, never the current one again.
        for (int n = c[1]; n <= c[3]; ++n)
            rows << n - 1;
    } else {
        // RecNo counts from 1. Without a current record the row can come out negative;
        // copyTargetsText drops such rows.
        columns << NGrid->Col() - offset;
        rows << dataset->RecNo() - 1;
    }
}

// The lambda may capture by reference because copyTargetsText calls it before returning, and it
// reads the dataset's handle only after that method has checked that the dataset is active.
void TDataEditFrame::CopyAs(TCMDatasetCopyAsFormat format, bool includeFieldName, bool includeData)
{
    copyTargetsText([&](const QList<qint32> &columns, const QList<qint32> &rows) {
        return CoreFacade->obtainCopyAsData(FCCDatasetForDisplay->CCHandle(), format, columns, rows, includeFieldName,
                                            includeData);
    });
}

// Shared path of the copies whose text comes from a callback: it collects the targets, drops rows
// that do not exist, asks the callback for the text and puts that on the clipboard, all inside
// copyBracket.
void TDataEditFrame::copyTargetsText(
    const std::function<QString(const QList<qint32> &columns, const QList<qint32> &rows)> &text)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active())
        return;
    copyBracket([&] {
        QList<qint32> columns, rows;
        CopyTargets(columns, rows);
        // Keeps rows from 0 to RecordCount - 1: with 10 records, the rows 8, 9 and 10 become 8 and
        // 9.
        rows.removeIf([dataset](qint32 row) { return row < 0 || row >= dataset->RecordCount(); });
        const QString copied = text(columns, rows);
        // An empty result leaves the clipboard's former content in place.
        if (!copied.isEmpty())
            QApplication::clipboard()->setText(copied);
    });
}

// Asks the core library for one statement per row, in the order of the list. The dataset is used
// unchecked, so the caller must have made sure that it exists, as copyTargetsText does. Without a
// main form the form handle is null.
QString TDataEditFrame::statementsPerRow(const QList<qint32> &rows, bool update)
{
    void *form = CMForm ? CMForm->FCCHandle : nullptr;
    void *handle = FCCDatasetForDisplay->CCHandle();
    QStringList out;
    for (qint32 row : rows)
        out << (update ? CoreFacade->obtainUpdateStatementAtIndex(handle, form, row)
                       : CoreFacade->obtainInsertStatementAtIndex(handle, form, row));
    return joinLines(out);
}

// The grid gathers the rows of its selection and asks the core library
// through its statement events for each row's text.
void TDataEditFrame::CopyAsInsertStatement()
{
    if (FCCDatasetForDisplay && FCCDatasetForDisplay->Active())
        copyBracket([this] { NGrid->CopyAsInsertStatement(CMForm ? CMForm->FCCHandle : nullptr); });
}

void TDataEditFrame::CopyAsInsertBatchStatement()
{
    if (FCCDatasetForDisplay && FCCDatasetForDisplay->Active())
        copyBracket([this] { NGrid->CopyAsInsertBatchStatement(CMForm ? CMForm->FCCHandle : nullptr); });
}

void TDataEditFrame::CopyAsUpdateStatement()
{
    if (FCCDatasetForDisplay && FCCDatasetForDisplay->Active())
        copyBracket([this] { NGrid->CopyAsUpdateStatement(CMForm ? CMForm->FCCHandle : nullptr); });
}

// Puts the selection on the clipboard as a grid block of one cell beside the plain text. When that
// block is read back in the grid it counts as a single value, so tabs and line breaks in the text
// stay inside one cell instead of being split into columns and rows.
void TDataEditFrame::CopyEditorSelection()
{
    TEEMemo *editor = IsShowingEditorJson() ? FJsonEditor : FMeEditor;
    if (!editor || editor->TextLength() == 0)
        return;
    const QString text = QString::fromUtf8(editor->GetSelectedText(0));
    if (text.isEmpty())
        return;
    auto *mime = new QMimeData;
    TZelmoraGrid::SetGridCopyMimeData(*mime, {{text}}, {}, text);
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

// --- Paste ----------------------------------------------------------------------------------

void TDataEditFrame::Paste()
{
    // These conditions hold for all views: without clipboard text or with a dataset that cannot be
    // modified, not even a focused record view editor gets the paste.
    TCCDataset *dataset = FCCDatasetForDisplay;
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!dataset || !dataset->Active() || !mime || !mime->hasText() || !dataset->CanModify())
        return;
    switch (ViewMode()) {
    case vmForm:
        if (QWidget *editor = focusedFormEditor(EditArray)) {
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                line->paste();
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
                memo->paste();
            else if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->lineEdit())
                combo->lineEdit()->paste();
        }
        return;
    case vmTree:
        FTreeViewFrame->Paste();
        SetEditor(true);
        return;
    case vmJson:
        // The JSON view shows its documents read-only.
        return;
    case vmGrid:
        break;
    }
    // An open cell editor takes the text at its caret; the code below, which writes whole cells,
    // is then skipped.
    if (NGrid->EditorMode() && NGrid->InplaceEditor()) {
        NGrid->InplaceEditor()->paste();
        return;
    }
    FCanClose = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Pasting several rows moves the cursor from record to record. The handler stays off meanwhile
    // and is called once by restore.
    auto afterScroll = dataset->AfterScroll;
    dataset->AfterScroll = nullptr;
    auto restore = [&] {
        dataset->AfterScroll = afterScroll;
        if (afterScroll)
            afterScroll(dataset);
        ShowHidePostAllPanel(false);
        QApplication::restoreOverrideCursor();
        FCanClose = true;
    };
    // PasteIntoDataset enables the controls again before it returns or throws, so the handler and
    // the panel update in restore work with live controls.
    try {
        PasteIntoDataset();
        SetEditor(true);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Runs twice for one paste. The checking pass writes nothing and returns false at the first value
// the grid refuses; the writing pass moves to each row, sets its fields and posts it, and returns
// false only when the user chooses to stop after an error. Both passes pair cells with columns
// through the same loop, so what was checked is what gets written; change that pairing for both at
// once.
bool TDataEditFrame::pasteRows(bool checking, const TPasteSource &source, const TPasteTarget &target)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    // Documents take each value with the type it was copied with.
    const bool documents = dataset->ConnType() == ccMONGODB;
    const bool rowsSelected = NGrid->SelectedRows().Count() > 0;
    const QList<TColumn *> selectedCols = NGrid->SelectedCols();
    // The smaller side limits the paste: five copied rows onto three selected ones write three.
    const int rowCount = std::min(source.Rows, qint32(target.Rows));
    for (int i = 0; i < rowCount; ++i) {
        const QList<std::optional<QString>> cells = source.Row(i, std::min(source.Columns, qint32(target.Columns)));
        // A text line may have fewer cells than the first one, so the width is taken again for
        // each row; fields beyond it are not touched.
        const int width = std::min(int(cells.size()), target.Columns);
        try {
            if (!checking) {
                // Selected rows are reached by bookmark, since they need not be adjacent.
                // Otherwise the row number is StartRow + i, counted from 1: with 10 records and
                // StartRow 9, three rows edit records 9 and 10 and append the third.
                if (rowsSelected) {
                    dataset->GotoBookmark(NGrid->SelectedRows().Item(i));
                    dataset->Edit();
                } else if (dataset->RecordCount() < target.StartRow + i) {
                    // A row already being inserted is filled first, rather than a second one added
                    // before it.
                    if (dataset->State() != dsInsert)
                        dataset->Append();
                } else {
                    dataset->GotoMyBookmark(target.StartRow + i);
                    dataset->Edit();
                }
            }
            // The columns: from the start column on, or the selected ones.
            QList<TColumn *> walk;
            if (!selectedCols.isEmpty())
                walk = selectedCols;
            else
                for (int k = target.StartColumn; k < NGrid->ColumnCount(); ++k)
                    walk << NGrid->Column(k);
            // Counts the source cells used up. Hidden columns and columns without a field take
            // none: for columns A, hidden B and C, the cells x and y go to A and C.
            int used = 0;
            for (TColumn *column : walk) {
                if (used >= width)
                    break;
                if (!column->Visible || !column->Field)
                    continue;
                TField *field = column->Field;
                // The type is read before the counter moves on in the next statement, so type and
                // text belong to the same source cell. Reversing the two would pair each value
                // with its neighbour's type.
                const std::optional<quint8> kind = documents ? source.Kind(i, used) : std::nullopt;
                // The cell is used up before the read-only test below, so a read-only column
                // swallows its value and the later values stay under their own columns.
                const std::optional<QString> &cell = cells[used++];
                // A field the copied document does not have leaves the
                // target's field as it is.
                if (field->ReadOnly || kind == TZelmoraGrid::GridCopyAbsentKind)
                    continue;
                // NULL cells pass unchecked; a value must be accepted by the grid for its field.
                if (checking) {
                    if (cell && !NGrid->AllowSetValueForCUMultiEditField(field, *cell))
                        return false;
                    continue;
                }
                // Only documents pasted from a block get here with a type. A typed NULL has no
                // text and goes on to the branch that clears the field.
                if (cell && kind) {
                    dataset->SetFieldTextWithValueType(field, *cell, TCMDatasetValueType(*kind));
                    continue;
                }
                // NULL travels in the private block; in text the word (NULL) means NULL.
                if (!cell || (!source.FromBlock && *cell == QLatin1String("(NULL)")))
                    field->Clear();
                else
                    field->SetAsString(*cell);
            }
            if (!checking) {
                // Each row is posted by itself, so a later failure does not undo the rows before
                // it.
                dataset->Post();
                NGrid->UpdateSelectedCellsCoordinate();
            }
        } catch (const std::exception &error) {
            // An exception in the checking pass does not refuse the paste: the row is passed over,
            // and if the error returns while writing, the user is asked.
            if (checking)
                continue;
            // The half-filled row is dropped before the question is shown. The answer 1 goes on
            // with the next source row; other answers end the paste and leave the posted rows as
            // they are.
            dataset->Cancel();
            const QString message = Localization::rsDEFollowingErrorOccurred + QStringLiteral("\n\r") +
                                    QString::fromUtf8(error.what()) + QStringLiteral("\n\r") +
                                    Localization::rsDEDoYouWantToContinue;
            if (ConfirmQuestion(message) != 1)
                return false;
        }
    }
    return true;
}

// Does the grid paste inside the bracket set up by Paste: it reads the source, picks the target
// and then writes either one value or a block of rows.
void TDataEditFrame::PasteIntoDataset()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active())
        return;
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    dataset->DisableControls();
    // Taken before anything is written, because appended rows change the row count;
    // restoreVisualRow needs both old numbers.
    const int savedRow = NGrid->Row();
    const int savedRowCount = NGrid->RowCount();
    TBookmark bookmark = dataset->GetBookmark();
    dataset->SetDisablePostAll(true);
    // Must run on each way out, the two early returns included, or the controls would stay
    // disabled.
    auto cleanUp = [&] {
        dataset->EnableControls();
        dataset->SetDisablePostAll(false);
    };
    try {
        // Source: the private block when it reads cleanly, else the text.
        TPasteSource source;
        if (!readPasteSource(mime, source)) {
            cleanUp();
            return;
        }

        // Target.
        const int offset = NGrid->IndicatorOffset();
        const TPasteTarget target = pasteTargetFor(dataset, source, offset);

        // A single copied value fills the whole selection. Plain text of several lines aimed at
        // exactly one cell goes into it undivided, because pasteOneValue takes the unsplit
        // clipboard text. A larger block aimed at one selected cell goes through pasteRows
        // instead, which cuts it to its first cell.
        const bool singleSource = source.Rows == 1 && source.Columns == 1;
        const bool singleTarget = target.Rows == 1 && target.Columns == 1;
        if (singleSource || (singleTarget && !source.FromBlock)) {
            // One value into every selected cell.
            pasteOneValue(dataset, mime, source);
        } else {
            // All rows are checked before the first is written, so a refused value leaves the
            // dataset unchanged.
            if (!pasteRows(true, source, target)) {
                QApplication::beep();
                cleanUp();
                return;
            }
            // The result is not needed: when the user stops halfway, the rows already written
            // stay, and selection and cursor are still set below.
            pasteRows(false, source, target);
            if (NGrid->SelectedRows().Count() == 0 && NGrid->SelectedCols().isEmpty()) {
                // Selects the area of the paste, adding the indicator offset that pasteTargetFor
                // took off. With offset 1, StartColumn 2, StartRow 5 and a source of 2 rows by 3
                // columns, the result is {3, 5, 5, 6}.
                const int left = target.StartColumn + offset;
                NGrid->SelectedCellsCoordinate = {left, target.StartRow,
                                                  left + std::min(int(source.Columns), target.Columns) - 1,
                                                  target.StartRow + std::min(int(source.Rows), target.Rows) - 1};
                // Replaces the starting bookmark, so after such a paste restoreVisualRow is given
                // the record that is current once the rows are written.
                bookmark = dataset->GetBookmark();
            }
        }
        // Back to the record the paste started from, in the same visible row.
        restoreVisualRow(bookmark, savedRow, savedRowCount);
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    NGrid->viewport()->update();
}

// The clipboard's private block when it reads cleanly, else its text split in
// lines; false when the text holds no line.
bool TDataEditFrame::readPasteSource(const QMimeData *mime, TPasteSource &source)
{
    // The NULL marks and the types travel in formats of their own; one that is missing arrives as
    // an empty array. A block that ReadGridCopyBlock rejects is not used in part: the text takes
    // its place.
    const QString format = TZelmoraGrid::GridClipboardFormat();
    TZelmoraGrid::TGridCopyBlockCells block;
    if (mime->hasFormat(format) &&
        TZelmoraGrid::ReadGridCopyBlock(mime->data(format), block,
                                        mime->data(TZelmoraGrid::GridClipboardNullsFormat()),
                                        mime->data(TZelmoraGrid::GridClipboardKindsFormat()))) {
        source.FromBlock = true;
        source.Rows = block.Rows;
        source.Columns = block.Columns;
        source.Cells = std::move(block.Cells);
        source.Kinds = std::move(block.Kinds);
    } else {
        QString text = mime->text();
        // The pair must be replaced before the single return; the other way round, "a\r\nb" would
        // become three lines with an empty row in the middle.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList lines = text.split(QLatin1Char('\n'));
        // A copy ends its last line with a break; that makes no row.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        // An empty text splits into one empty line, which was just removed, so it ends here. Only
        // one final break is dropped: "a\n\n" still gives two rows, the second one empty.
        if (lines.isEmpty())
            return false;
        source.Lines = lines;
        source.Rows = qint32(lines.size());
        // The first line sets the width for the whole source. With "a\tb" followed by "c\td\te" it
        // is 2, and the e is not pasted.
        source.Columns = qint32(lines.first().split(QLatin1Char('\t')).size());
    }
    return true;
}

// Where the paste goes: the selected rows or columns, the selected cells, the
// row being inserted, or from the current cell on.
TPasteTarget TDataEditFrame::pasteTargetFor(TCCDataset *dataset, const TPasteSource &source, int offset)
{
    // The result holds the start row counted from 1, the start column counted from 0 without the
    // indicator, and the numbers of rows and columns. A start row of records + 1 makes pasteRows
    // append.
    const int records = dataset->RecordCount();
    const TSelectedCellsCoordinate c = NGrid->SelectedCellsCoordinate;
    TPasteTarget target;
    if (NGrid->SelectedRows().Count() > 0) {
        target = {1, 0, NGrid->SelectedRows().Count(), NGrid->ColumnCount()};
    } else if (!NGrid->SelectedCols().isEmpty()) {
        const int cols = int(NGrid->SelectedCols().size());
        // Selected columns cover all records. In an empty dataset one selected column takes as
        // many rows as the source has, and pasteRows appends them.
        target = {1, 0, records == 0 && cols == 1 ? source.Rows : records, cols};
    } else if (c[0] != -1 && c[1] == -1) {
        // Here the selection has columns but no row, so the paste starts past the last record. A
        // single cell takes all rows of the source, though just one column.
        const bool single = c[0] == c[2] && c[1] == c[3];
        target = {records + 1, c[0] - offset, single ? source.Rows : c[3] - c[1] + 1, c[2] - c[0] + 1};
    } else if (c[0] != -1) {
        // Both corners belong to the selection, hence the + 1: {2, 3, 4, 5} with offset 1 starts
        // at row 3, column 1 and spans 3 rows and 3 columns.
        target = {c[1], c[0] - offset, c[3] - c[1] + 1, c[2] - c[0] + 1};
    } else if (dataset->State() == dsInsert) {
        // The new row being added: the paste fills it and appends after it.
        target = {records + 1, NGrid->Col() - offset, source.Rows, NGrid->ColumnCount()};
    } else {
        const int current = dataset->RecNo();
        // Without a current record the paste starts past the end and appends.
        target = {current <= 0 ? records + 1 : current, NGrid->Col() - offset, source.Rows, source.Columns};
    }
    return target;
}

// Writes one value to the selected cells through the grid's multi-cell edit; it does nothing when
// the grid has no selected field.
void TDataEditFrame::pasteOneValue(TCCDataset *dataset, const QMimeData *mime, const TPasteSource &source)
{
    if (gridSelectedField()) {
        // A record already being edited or inserted is carried on with; otherwise it must be put
        // into edit state before its fields can change.
        if (dataset->State() != dsEdit && dataset->State() != dsInsert)
            dataset->Edit();
        std::optional<QString> value;
        // From a block the value may be NULL. Text is taken whole, with its line breaks, which is
        // how several lines end up in one cell.
        if (source.FromBlock)
            value = source.Cells.value(0).value(0);
        else
            value = mime->text();
        const std::optional<quint8> kind =
            dataset->ConnType() == ccMONGODB ? source.Kind(0, 0) : std::nullopt;
        // The multi-cell edit reads the word (NULL) as NULL.
        const QString text = value.value_or(QStringLiteral("(NULL)"));
        // A field the copied document lacks writes nothing.
        if (kind != TZelmoraGrid::GridCopyAbsentKind) {
            // The value is validated before the write, and a refused one only beeps. A typed value
            // keeps its type; a NULL goes the untyped way as the word, even when it came with a
            // type.
            if (!NGrid->ValidCharsAndAllowSetValueForCUMultiEditFields(text, false))
                QApplication::beep();
            else if (kind && value)
                NGrid->UpdateSelectedCellsWithValueType(*value, TCMDatasetValueType(*kind));
            else
                NGrid->UpdateSelectedCellsForCUMultiEdit(text, false, false);
        }
    }
}
