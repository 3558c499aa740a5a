/*
 * Runs the search bar over a memo, a grid, or both together. In data mode DoSearch asks the memo
 * first and then walks the grid's records; in column mode it only selects a grid column. The
 * stored mode flags decide what the find box lists and which search runs, and they let the handler
 * restore its menu when it becomes active again. PreviousSearchString separates a new text, which
 * may match at the current cell, from a repeated one, which moves on.
 */
#include "SearchBar2HandlerForMemoAndGrid.h"

#include "CCDataset.h"
#include "EEMemo.h"
#include "GridCellText.h"
#include "Localization.h"
#include "SearchBar2Frame.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraDataSetSearch.h"
#include "ZelmoraGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

// The hourglass for the length of a search.
struct WaitCursor {
    // Qt stacks override cursors, so each one set needs its own restore; the destructor gives it
    // on every way out of the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The dataset's after-scroll event is held back while a search walks the
// records and called once at the end; painting of the grid waits too.
struct ScrollHold {
    // A null grid, or a grid without a dataset, is allowed: the steps for the absent part are
    // skipped here and in the destructor.
    explicit ScrollHold(TZelmoraGrid *grid) : Grid(grid), Data(grid ? grid->DataSet() : nullptr)
    {
        if (Grid)
            Grid->BeginUpdate();
        if (Data) {
            Saved = Data->AfterScroll;
            Data->AfterScroll = nullptr;
        }
    }
    ~ScrollHold()
    {
        // The handler is put back and called before EndUpdate, so whatever it changes in the grid
        // is painted together with the search's own move.
        if (Data) {
            Data->AfterScroll = Saved;
            if (Saved)
                Saved(Data);
        }
        if (Grid) {
            Grid->EndUpdate();
            Grid->InvalidateGrid();
        }
    }
    TZelmoraGrid *Grid;
    TDataSet *Data;
    TDataSetNotifyEvent Saved;
};

} // namespace

TSearchBar2HandlerForMemoAndGrid::TSearchBar2HandlerForMemoAndGrid(TSearchBar2Frame *frame)
    : TSearchBar2Handler(frame)
{
    // The frame must not be null here, although InitControls itself tolerates that.
    frame->cbFind->SearchListBoxEnabled = false;
    TSearchBar2HandlerForMemoAndGrid::InitControls();
}

void TSearchBar2HandlerForMemoAndGrid::SetZGrid(TZelmoraGrid *value)
{
    // Setting the same grid again must do nothing, because InitControls returns the bar to data
    // mode and refills the find list. A different grid, or null, does reset them.
    if (value == FZGrid)
        return;
    FZGrid = value;
    InitControls();
}

void TSearchBar2HandlerForMemoAndGrid::SetIgnoreValueForGrid(const QString &value)
{
    FIgnoreValueForGrid = value;
    if (FZGrid)
        FZGrid->FindStringIgnoreValue = value;
}

TCCDataset *TSearchBar2HandlerForMemoAndGrid::GetCCDataset() const
{
    return FZGrid ? dynamic_cast<TCCDataset *>(FZGrid->DataSet()) : nullptr;
}

TField *TSearchBar2HandlerForMemoAndGrid::SelectedField() const
{
    if (!FZGrid)
        return nullptr;
    // Col counts the indicator column and Column does not: with an offset of 1, Col 3 is
    // Column(2). The other methods convert the same way, adding the offset when they set Col.
    TColumn *column = FZGrid->Column(FZGrid->Col() - FZGrid->IndicatorOffset());
    return column ? column->Field : nullptr;
}

// True means that a matching column exists, not that the cursor moved: with visibleOnly false a
// hidden column also gives true, but Col stays as it was. The first match from the left wins.
bool TSearchBar2HandlerForMemoAndGrid::SelectColumnOfField(const QString &fieldName, bool visibleOnly)
{
    if (!FZGrid)
        return false;
    for (int i = 0; i < FZGrid->ColumnCount(); ++i) {
        TColumn *column = FZGrid->Column(i);
        if (column->Field && column->Field->FieldName == fieldName && (column->Visible || !visibleOnly)) {
            if (column->Visible)
                FZGrid->SetCol(i + FZGrid->IndicatorOffset());
            return true;
        }
    }
    return false;
}

bool TSearchBar2HandlerForMemoAndGrid::MemoFocused() const
{
    if (!EEMemo)
        return false;
    QWidget *focus = QApplication::focusWidget();
    // The focus can sit on a child widget inside the memo, which counts as the memo too.
    return focus && (focus == EEMemo || EEMemo->isAncestorOf(focus));
}

void TSearchBar2HandlerForMemoAndGrid::SetMenuForTarget()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    const bool grid = FZGrid != nullptr;
    frame->miFindData->setVisible(grid);
    frame->miFindColumn->setVisible(grid);
    frame->miBar1->setVisible(grid);
    frame->miBar2->setVisible(!grid);
    frame->miMatchCase->setVisible(true);
    // Regex and whole word are offered only without a grid, since the grid search is passed the
    // match-case choice but neither of these.
    frame->miRegex->setVisible(!grid);
    frame->miWholeWord->setVisible(!grid);
}

void TSearchBar2HandlerForMemoAndGrid::InitControls()
{
    TSearchBar2Handler::InitControls();
    if (!FSearchBar2Frame)
        return;
    SetMenuForTarget();
    // The check marks and the stored flags must agree before RefreshFindList runs, because it
    // fills the box according to the mode.
    FSearchBar2Frame->miFindData->setChecked(true);
    FSearchBar2Frame->miFindColumn->setChecked(false);
    FFindDataChecked = true;
    FFindColumnChecked = false;
    RefreshFindList();
    FSearchBar2Frame->UpdateLayout();
}

void TSearchBar2HandlerForMemoAndGrid::UpdateFindControls(bool found)
{
    TSearchBar2Handler::UpdateFindControls(found);
    // Every reported search result hides the message while the frame is enabled, so a message
    // meant to stay must be set after this call, as Replace does.
    if (FSearchBar2Frame->isEnabled())
        FSearchBar2Frame->laMessage->setVisible(false);
}

bool TSearchBar2HandlerForMemoAndGrid::SupportsSearchHistory() const { return FindDataChecked(); }

// Refills the find box for the current mode: recent searches in data mode, the grid's fields in
// column mode. It ends by moving the focus to the box, so each mode switch does that too.
void TSearchBar2HandlerForMemoAndGrid::RefreshFindList()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    frame->cbFind->clear();
    frame->SetSupportFindWithRecents(FindDataChecked());
    TZelmoraComboBox *box = frame->cbFind;
    if (box->lineEdit())
        box->lineEdit()->setPlaceholderText(FindDataChecked()     ? Localization::rsSearchBarFindData
                                            : FindColumnChecked() ? Localization::rsSearchBarFindField
                                                                  : Localization::rsSearchBarFind);
    const QString text = box->currentText();
    if (FZGrid) {
        box->SearchListBoxEnabled = FindColumnChecked();
        if (FindDataChecked()) {
            for (const QString &search : FSearchHistoryList)
                box->addItem(search);
        } else {
            // Hidden columns are listed as well, but picking one in HandleCbFindSelect finds
            // nothing, because that method wants a visible column. The field pointer travels as
            // item data and is only compared there, so two fields with the same label stay
            // distinct.
            for (int i = 0; i < FZGrid->ColumnCount(); ++i)
                if (TField *field = FZGrid->Column(i)->Field)
                    box->addItem(field->DisplayLabel(), QVariant::fromValue(static_cast<void *>(field)));
        }
    } else {
        box->SearchListBoxEnabled = false;
        if (FindDataChecked())
            for (const QString &search : FSearchHistoryList)
                box->addItem(search);
    }
    // Adding to an empty combo box can select the first item and overwrite the edit text. Index -1
    // with the text written back leaves no item picked, which HandleCbFindSelect checks for.
    box->setCurrentIndex(-1);
    box->setEditText(text);
    FocusFindBox();
}

// The two modes exclude each other, so both check marks and both flags change together. The list
// is rebuilt before SearchNext repeats the search in the new mode.
void TSearchBar2HandlerForMemoAndGrid::setFindMode(bool findData)
{
    FSearchBar2Frame->miFindData->setChecked(findData);
    FSearchBar2Frame->miFindColumn->setChecked(!findData);
    FFindDataChecked = findData;
    FFindColumnChecked = !findData;
    RefreshFindList();
    FSearchBar2Frame->UpdateLayout();
    SearchNext();
}

void TSearchBar2HandlerForMemoAndGrid::HandleFindDataClick(QObject *) { setFindMode(true); }

void TSearchBar2HandlerForMemoAndGrid::HandleFindColumnClick(QObject *) { setFindMode(false); }

void TSearchBar2HandlerForMemoAndGrid::BecomeActiveSearchBarHandler()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    if (!frame)
        return;
    SetMenuForTarget();
    frame->miHighlightAll->setVisible(true);
    frame->miIncrementalSearch->setVisible(true);
    frame->miFindData->setText(Localization::rsSearchBarFindData);
    frame->miFindColumn->setText(Localization::rsSearchBarFindField);
    // The marks come from this handler's own flags, so the mode it had before is back before the
    // list is refilled.
    frame->miFindData->setChecked(FFindDataChecked);
    frame->miFindColumn->setChecked(FFindColumnChecked);
    RefreshFindList();
    frame->UpdateLayout();
    frame->cbFind->SearchListBoxEnabled = FZGrid && FindColumnChecked();
    // Clearing the recent searches clears those of the handler in use.
    BindHooks(true);
    if (EEMemo)
        EEMemo->HandleNeeded();
}

void TSearchBar2HandlerForMemoAndGrid::HandleCbFindSelectItem(QObject *)
{
    if (FindText().isEmpty() || !(EEMemo || (FZGrid && FZGrid->DataSet())) || !FindDataChecked())
        return;
    // The flag holds for this one search only and has to be cleared right after it.
    FAlwaysSearchSelectedField = true;
    DoSearch(true);
    FAlwaysSearchSelectedField = false;
}

void TSearchBar2HandlerForMemoAndGrid::HandleCbFindSelect(QObject *)
{
    if (FindText().isEmpty() || !(EEMemo || (FZGrid && FZGrid->DataSet())) || !FindColumnChecked() || !FZGrid)
        return;
    WaitCursor wait;
    bool found = false;
    {
        // The inner block ends the hold before ProcedureAfterSearch runs, so that callback finds
        // the after-scroll event restored and the grid painting again.
        ScrollHold hold(FZGrid);
        // Recording the text makes the next search for it a repeated one, which goes on with the
        // columns after the picked one.
        PreviousSearchString = FindText();
        FZGrid->SetOptions(FZGrid->Options() | dgAlwaysShowSelection);
        FZGrid->HighlightFind = HighlightAllChecked();
        FZGrid->FindString = FindText();
        FZGrid->HighlightFindMode = hlColumnWithCaseInSensitive;
        TZelmoraComboBox *box = FSearchBar2Frame->cbFind;
        const int index = box->currentIndex();
        if (index >= 0) {
            auto *field = static_cast<TField *>(box->itemData(index).value<void *>());
            if (field) {
                for (int i = 0; i < FZGrid->ColumnCount(); ++i) {
                    TColumn *column = FZGrid->Column(i);
                    if (column->Field == field && column->Visible) {
                        FZGrid->SetCol(i + FZGrid->IndicatorOffset());
                        found = true;
                        break;
                    }
                }
            }
            UpdateFindControls(found);
        }
    }
    if (ProcedureAfterSearch)
        ProcedureAfterSearch();
}

void TSearchBar2HandlerForMemoAndGrid::SearchNext()
{
    TSearchBar2Handler::SearchNext();
    // A background search has no result yet when the base call returns, so the focus request is
    // left out for it.
    if (!SearchesInBackground())
        SetFocusToMainControl = true;
}

void TSearchBar2HandlerForMemoAndGrid::SearchPrevious()
{
    TSearchBar2Handler::SearchPrevious();
    if (!SearchesInBackground())
        SetFocusToMainControl = true;
}

void TSearchBar2HandlerForMemoAndGrid::DoSearch(bool isSearchNext)
{
    if (!Showing())
        ShowFind();
    const QString text = FindText();
    // Forgetting the previous text makes the next one count as new, so it may match in the current
    // cell again. The grid is repainted only when there was a previous text.
    if (text.isEmpty()) {
        if (FZGrid) {
            FZGrid->HighlightFindMode = hlNone;
            if (!PreviousSearchString.isEmpty()) {
                PreviousSearchString.clear();
                FZGrid->InvalidateGrid();
            }
        }
        return;
    }
    WaitCursor wait;
    bool found = false;
    bool wasEditing = false;
    // The cell editor is closed before the search can move the cursor. wasEditing lets a data
    // search that finds nothing open it again; column mode leaves it closed.
    if (FZGrid && FZGrid->EditorMode() && FZGrid->InplaceEditorW()) {
        wasEditing = true;
        FZGrid->SetEditorMode(false);
        FZGrid->HideEditor();
    }
    if (FZGrid && FindColumnChecked()) {
        FZGrid->SetOptions(FZGrid->Options() | dgAlwaysShowSelection);
        FZGrid->HighlightFind = HighlightAllChecked();
        FZGrid->FindString = text;
        FZGrid->HighlightFindMode = hlColumnWithCaseInSensitive;
        found = SearchGridColumn();
        FZGrid->InvalidateGrid();
    } else {
        // The memo goes first, and the grid moves on only when the memo has no hit. After a grid
        // hit the memo is searched again for the same text, but that result does not change found.
        if (EEMemo)
            found = EEMemo->FindText(text, MatchCaseChecked(), WholeWordChecked(), RegexChecked(),
                                     HighlightAllChecked(), !isSearchNext, false, FZGrid == nullptr);
        if (FZGrid) {
            FZGrid->SetOptions(FZGrid->Options() | dgAlwaysShowSelection);
            FZGrid->HighlightFind = HighlightAllChecked();
            FZGrid->FindString = text;
            FZGrid->HighlightFindMode = hlDataWithCaseInSensitive;
            if (!found) {
                found = SearchGridData(isSearchNext, FIgnoreValueForGrid);
                if (found && EEMemo)
                    EEMemo->FindText(text, MatchCaseChecked(), WholeWordChecked(), RegexChecked(),
                                     HighlightAllChecked(), !isSearchNext, false, true);
            }
            FZGrid->InvalidateGrid();
        }
        if (EEMemo) {
            // During incremental search the focus stays where it is, since moving it to the memo
            // would interrupt typing in the find box.
            if (!IncrementalSearchChecked() && EEMemo->isEnabled() && found)
                EEMemo->setFocus();
        } else if (FZGrid && wasEditing && !found && FZGrid->InplaceEditorW()) {
            // Nothing was found and there is no memo, so the user gets the cell editor back, after
            // any row or cell selection is cleared.
            FZGrid->SelectedRows().Clear();
            FZGrid->ClearSelection();
            FZGrid->SetEditorMode(true);
            FZGrid->ShowEditor();
        }
    }
    UpdateFindControls(found);
}

bool TSearchBar2HandlerForMemoAndGrid::SearchGridData(bool isSearchNext, const QString &ignoreValue)
{
    const QString text = FindText();
    TDataSet *data = FZGrid ? FZGrid->DataSet() : nullptr;
    if (text.isEmpty() || !data || !data->Active() || data->IsEmpty())
        return false;
    // A new text looks at the current cell itself first; a repeated one
    // starts after it. The rest of the row comes next, then the other
    // records, each over every visible column.
    const bool newText = text != PreviousSearchString;
    if (newText)
        PreviousSearchString = text;
    const int current = FZGrid->Col() - FZGrid->IndicatorOffset();
    QList<TField *> first, all;
    for (int i = 0; i < FZGrid->ColumnCount(); ++i) {
        TColumn *column = FZGrid->Column(i);
        if (!column->Visible || !column->Field)
            continue;
        all.append(column->Field);
        // With visible columns 0 to 4 and the cursor on 2, a new text gives first = 2, 3, 4 and a
        // repeated one 3, 4; all holds 0 to 4 both times.
        if (i > current || (i == current && newText))
            first.append(column->Field);
    }
    if (all.isEmpty())
        return false;
    const TBookmark bookmark = data->GetBookmark();
    const int savedRow = FZGrid->Row();
    TField *found = nullptr;
    {
        // The failed search returns to the bookmark inside the hold, so the after-scroll handler
        // sees the original record and none of those passed on the way.
        ScrollHold hold(FZGrid);
        found = FindInDataSet(data, first, all, text, isSearchNext, false, MatchCaseChecked(), ignoreValue);
        if (!found)
            data->GotoBookmark(bookmark);
    }
    if (found) {
        SelectColumnOfField(found->FieldName, true);
        return true;
    }
    // Put the record back in the grid row it had.
    const int row = FZGrid->Row();
    if (row != savedRow) {
        // The bookmark restores the record but not its place on screen. With savedRow 3 and row 8,
        // MoveBy(-5) steps back five records so that the grid can scroll, and the bookmark then
        // selects the record again.
        data->MoveBy(savedRow - row);
        data->GotoBookmark(bookmark);
    }
    return false;
}

bool TSearchBar2HandlerForMemoAndGrid::SearchGridColumn()
{
    const QString text = FindText();
    if (text.isEmpty() || !FZGrid || !FZGrid->DataSet())
        return false;
    // The columns after the current one come first, then the others from
    // the left; a new text looks at the current column itself first.
    const int current = FZGrid->Col() - FZGrid->IndicatorOffset();
    QList<TField *> first, second;
    if (text != PreviousSearchString) {
        PreviousSearchString = text;
        if (TField *field = SelectedField())
            first.append(field);
    }
    for (int i = 0; i < FZGrid->ColumnCount(); ++i) {
        TColumn *column = FZGrid->Column(i);
        // With visible columns 0 to 4 and the cursor on 2, first gets 3 and 4, and second gets 0,
        // 1 and 2. The current column is in second, so a repeated search can come round to it when
        // no other column matches.
        if (column->Visible && column->Field)
            (i > current ? first : second).append(column->Field);
    }
    TField *found = FindInCurrentRecord(FZGrid->DataSet(), first, second, text);
    if (!found)
        return false;
    SelectColumnOfField(found->FieldName, true);
    return true;
}

void TSearchBar2HandlerForMemoAndGrid::ApplyHighlightAll()
{
    if (FindText().isEmpty())
        return;
    if (FZGrid) {
        FZGrid->HighlightFind = HighlightAllChecked();
        FZGrid->InvalidateGrid();
    }
    if (EEMemo) {
        if (HighlightAllChecked()) {
            // The caret goes to the start of the selection before ShowFind, which does the actual
            // highlighting by running the memo's find again with highlighting on.
            if (EEMemo->GetSelectionLength(0) > 0)
                EEMemo->SetCurrentPosition(EEMemo->GetSelectionStart(0));
            ShowFind();
        } else {
            EEMemo->ClearFindResultHighlight();
        }
    }
}

void TSearchBar2HandlerForMemoAndGrid::ShowFind()
{
    if (EEMemo) {
        // The selected text must reach the find box before the highlighting below reads FindText.
        // Unlike the plain memo handler, this also happens while the bar is already open, as when
        // ApplyHighlightAll calls it.
        if (EEMemo->GetSelectionLength(0) > 0)
            FSearchBar2Frame->cbFind->setEditText(QString::fromUtf8(EEMemo->GetSelectedText(0)));
        if (HighlightAllChecked() && !FindText().isEmpty())
            EEMemo->FindText(FindText(), MatchCaseChecked(), WholeWordChecked(), RegexChecked(), true, false, false,
                             FZGrid == nullptr);
    }
    if (FZGrid && HighlightAllChecked()) {
        FZGrid->HighlightFind = true;
        FZGrid->FindString = FindText();
        FZGrid->HighlightFindMode = MatchCaseChecked() ? hlDataWithCaseSensitive : hlDataWithCaseInSensitive;
        FZGrid->InvalidateGrid();
    }
    TSearchBar2Handler::ShowFind();
}

// Closes the bar and removes the highlights in memo and grid without moving the focus; CloseFind
// adds that step.
void TSearchBar2HandlerForMemoAndGrid::CloseAndClearHighlights(bool closeForm)
{
    TSearchBar2Handler::CloseFind(closeForm);
    RecordSearchHistory();
    if (EEMemo)
        EEMemo->ClearFindResultHighlight();
    if (FZGrid) {
        FZGrid->FindString.clear();
        FZGrid->HighlightFind = false;
        FZGrid->HighlightFindMode = hlNone;
        FZGrid->InvalidateGrid();
    }
}

void TSearchBar2HandlerForMemoAndGrid::CloseFind(bool closeForm)
{
    CloseAndClearHighlights(closeForm);
    // The memo has priority for the focus; the grid gets it only when the memo is absent, hidden
    // or disabled.
    if (EEMemo && EEMemo->isVisible() && EEMemo->isEnabled())
        EEMemo->setFocus();
    else if (FZGrid && FZGrid->isVisible() && FZGrid->isEnabled())
        FZGrid->setFocus();
}

void TSearchBar2HandlerForMemoAndGrid::Replace(bool replaceAll)
{
    // Only the memo's text is replaced here, so without a memo nothing happens even if a grid is
    // set. The replacement may be empty, which removes the matches.
    if (!ReplaceRowReady() || FindText().isEmpty() || !EEMemo)
        return;
    WaitCursor wait;
    const int count = EEMemo->FindAndReplaceText(FindText(), ReplaceText(), MatchCaseChecked(), WholeWordChecked(),
                                                 RegexChecked(), replaceAll, false, true);
    // This must come before the message is set, because it hides laMessage. With three
    // replacements, "%d" in the message becomes 3; a single replace shows no count.
    UpdateFindControls(count > 0);
    if (replaceAll && count > 0) {
        FSearchBar2Frame->laMessage->setText(QString(Localization::rsSearchBarReplaced).replace("%d", QString::number(count)));
        FSearchBar2Frame->laMessage->show();
    }
    if (FSearchBar2Frame->edReplace->isEnabled())
        FSearchBar2Frame->edReplace->setFocus();
    // The cursor goes to the end with nothing selected, so further typing adds to the replacement
    // text instead of overwriting it.
    FSearchBar2Frame->edReplace->end(false);
}
