/*
 * Finds and replaces text in a document tree, while an optional memo repeats the search for its
 * own highlight. DoSearch is the common path: it brings up the bar if needed, reads the find text,
 * lets the tree search and then reports the result to the memo and the bar. The last text and case
 * setting are remembered to tell a new search from a repeated one. Replace also goes through the
 * tree, and a replace-all stays open until Apply or Cancel settles it.
 */
#include "SearchBar2HandlerForMemoAndTreeView.h"

#include "EEMemo.h"
#include "Localization.h"
#include "SearchBar2Frame.h"
#include "SearchComboBox.h"
#include "TreeViewVirtualNestedListFrame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

namespace {
// Shows the wait cursor for the lifetime of a local object, so every way out of the scope restores
// it. Qt stacks override cursors, so each push needs exactly one pop.
struct HourGlass {
    HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TSearchBar2HandlerForMemoAndTreeView::TSearchBar2HandlerForMemoAndTreeView(TSearchBar2Frame *frame)
    : TSearchBar2Handler(frame)
{
    // The frame may be null here, and the case setting then starts as false.
    FPreviousMatchCase = frame && frame->miMatchCase->isChecked();
    if (frame)
        frame->cbFind->SearchListBoxEnabled = false;
}

// Uses the frame without a null check, so callers must test it first, as InitControls and
// BecomeActiveSearchBarHandler do.
void TSearchBar2HandlerForMemoAndTreeView::setUpMenu()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    const bool tree = TreeViewFrame != nullptr;
    for (QAction *item : {frame->miFindData, frame->miFindColumn, frame->miBar1, frame->miHighlightAll,
                          frame->miIncrementalSearch, frame->miBar2, frame->miMatchCase})
        item->setVisible(tree);
    frame->miRegex->setVisible(false);
    frame->miWholeWord->setVisible(false);
    frame->miFindData->setText(Localization::rsTVFindValue);
    frame->miFindColumn->setText(Localization::rsSearchBarFindField);
}

void TSearchBar2HandlerForMemoAndTreeView::InitControls()
{
    TSearchBar2Handler::InitControls();
    if (!TreeViewFrame || !FSearchBar2Frame)
        return;
    setUpMenu();
    // Both targets start checked, in the menu and in the stored flags, so a first search covers
    // keys and values alike.
    FSearchBar2Frame->miFindData->setChecked(true);
    FSearchBar2Frame->miFindColumn->setChecked(true);
    FFindDataChecked = FFindColumnChecked = true;
    FSearchBar2Frame->UpdateLayout();
}

void TSearchBar2HandlerForMemoAndTreeView::BecomeActiveSearchBarHandler()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    if (frame && TreeViewFrame) {
        setUpMenu();
        // Puts back the check marks this handler last stored, unlike InitControls, which resets
        // them to checked.
        frame->miFindData->setChecked(FFindDataChecked);
        frame->miFindColumn->setChecked(FFindColumnChecked);
        frame->UpdateLayout();
        frame->cbFind->SearchListBoxEnabled = false;
        BindHooks(false);
    }
    // Replacing is offered only with a tree that can be edited; without a tree frame it is
    // switched off.
    SetAllowReplace(TreeViewFrame && !TreeViewFrame->ReadOnly());
    if (EEMemo)
        EEMemo->HandleNeeded();
}

void TSearchBar2HandlerForMemoAndTreeView::ApplyHighlightAll()
{
    if (!FindText().isEmpty() && TreeViewFrame)
        TreeViewFrame->RefreshFindHighlight(HighlightAllChecked());
}

// Searches forward at once through DoSearch, without passing through SearchNext.
void TSearchBar2HandlerForMemoAndTreeView::HandleCbFindSelect(QObject *) { DoSearch(true); }

void TSearchBar2HandlerForMemoAndTreeView::HandleFindDataClick(QObject *)
{
    QAction *item = FSearchBar2Frame->miFindData;
    item->setChecked(!item->isChecked());
    // The flag keeps the new state for the next BecomeActiveSearchBarHandler. It must be stored
    // before the search, which may already depend on the new choice.
    FFindDataChecked = item->isChecked();
    FSearchBar2Frame->UpdateLayout();
    SearchNext();
}

void TSearchBar2HandlerForMemoAndTreeView::HandleFindColumnClick(QObject *)
{
    QAction *item = FSearchBar2Frame->miFindColumn;
    item->setChecked(!item->isChecked());
    FFindColumnChecked = item->isChecked();
    FSearchBar2Frame->UpdateLayout();
    SearchNext();
}

void TSearchBar2HandlerForMemoAndTreeView::SearchNext()
{
    TSearchBar2Handler::SearchNext();
    // DoSearch moves the focus to the tree only while this flag is set. Setting it after the base
    // call means that a caller who cleared it keeps the focus for that one search only.
    SetFocusToMainControl = true;
}

void TSearchBar2HandlerForMemoAndTreeView::SearchPrevious()
{
    TSearchBar2Handler::SearchPrevious();
    SetFocusToMainControl = true;
}

// Overwrites both arguments, whatever the caller put in them. Unchecking the last mark does not
// disable the search: false and false become true and true.
void TSearchBar2HandlerForMemoAndTreeView::searchTargets(bool &keys, bool &values) const
{
    keys = FindColumnChecked();
    values = FindDataChecked();
    if (!keys && !values)
        keys = values = true;
}

void TSearchBar2HandlerForMemoAndTreeView::DoSearch(bool isSearchNext)
{
    if (!TreeViewFrame)
        return;
    // The bar must be shown before the text is read, because ShowFind may put the tree's
    // highlighted text or the memo's selection into the find box.
    if (!Showing())
        ShowFind();
    const QString text = FindText();
    if (text.isEmpty()) {
        TreeViewFrame->EndFind();
        if (EEMemo)
            EEMemo->ClearFindResultHighlight();
        // Forgetting the last text makes the next search count as changed, even if the same word
        // is typed again.
        FPreviousSearchString.clear();
        return;
    }
    HourGlass hourGlass;
    bool keys = true, values = true;
    searchTargets(keys, values);
    // A changed search may match at the current position itself.
    const bool includeCurrent = text != FPreviousSearchString || MatchCaseChecked() != FPreviousMatchCase;
    // After a search for "ab", typing "abc" passes includeCurrent as true, so the match under the
    // cursor can grow in place. Searching "abc" again passes false and moves on to another match.
    const bool found = TreeViewFrame->FindText(text, isSearchNext, includeCurrent, keys, values, MatchCaseChecked(),
                                               HighlightAllChecked());
    ReflectFindResult();
    if (found && SetFocusToMainControl)
        TreeViewFrame->FocusTreeView();
    UpdateFindControls(found);
    // Stored after a failed search too, so repeating it counts as a repeat and not as a new
    // search.
    FPreviousSearchString = text;
    FPreviousMatchCase = MatchCaseChecked();
}

void TSearchBar2HandlerForMemoAndTreeView::ReflectFindResult()
{
    if (EEMemo)
        EEMemo->FindText(FindText(), MatchCaseChecked(), false, false, HighlightAllChecked(), false, false, true);
}

void TSearchBar2HandlerForMemoAndTreeView::ShowFind()
{
    if (EEMemo)
        EEMemo->HandleNeeded();
    // The find box is filled only while the bar is hidden, so calling this on a visible bar keeps
    // what the user typed.
    if (!Showing()) {
        QWidget *focus = QApplication::focusWidget();
        // The focus may sit on a child widget of the memo, so descendants count as well as the
        // memo itself.
        const bool memoFocused = EEMemo && focus && (focus == EEMemo || EEMemo->isAncestorOf(focus));
        if (!memoFocused) {
            const QString highlighted = TreeViewFrame ? TreeViewFrame->HighlightedText() : QString();
            if (!highlighted.isEmpty())
                FSearchBar2Frame->cbFind->setEditText(highlighted);
        } else if (EEMemo->GetSelectionLength(0) > 0) {
            // The selected text arrives as UTF-8 and has to be decoded. With the memo focused but
            // nothing selected, the find box keeps its old text.
            FSearchBar2Frame->cbFind->setEditText(QString::fromUtf8(EEMemo->GetSelectedText(0)));
        }
    }
    TSearchBar2Handler::ShowFind();
}

void TSearchBar2HandlerForMemoAndTreeView::CloseFind(bool closeForm)
{
    TSearchBar2Handler::CloseFind(closeForm);
    if (EEMemo)
        EEMemo->ClearFindResultHighlight();
    if (TreeViewFrame) {
        // Ends the search in the tree before giving it the focus, so the user lands in the tree
        // with the find state gone.
        TreeViewFrame->EndFind();
        TreeViewFrame->FocusTreeView();
    }
}

void TSearchBar2HandlerForMemoAndTreeView::Replace(bool replaceAll)
{
    if (!ReplaceRowReady() || !TreeViewFrame || FindText().isEmpty())
        return;
    STTreeViewReplaceResultInfo result;
    {
        // The inner scope restores the cursor before DoSearch, which sets its own, or before the
        // result message appears.
        HourGlass hourGlass;
        bool keys = true, values = true;
        searchTargets(keys, values);
        TreeViewFrame->ReplaceText(FindText(), ReplaceText(), keys, values, MatchCaseChecked(), replaceAll, result);
    }
    if (!replaceAll) {
        // A single replacement goes straight on to the next match, so repeated calls step through
        // the document.
        DoSearch(true);
        return;
    }
    // Without a match there is nothing to accept or undo, so the pending mode is not entered.
    if (result.MatchedCount <= 0) {
        UpdateFindControls(false);
        return;
    }
    FSearchBar2Frame->ShowWarningOrMessage(false, QString::asprintf(Localization::rsSearchBarMatchedReplaced.toUtf8().constData(),
                                                                    int(result.MatchedCount), int(result.ReplacedCount)));
    // Marks the replacements as pending; both Apply and Cancel reset it.
    FReplaceAllMode = true;
}

void TSearchBar2HandlerForMemoAndTreeView::Apply(bool close)
{
    TSearchBar2Handler::Apply(close);
    FReplaceAllMode = false;
    if (TreeViewFrame) {
        // False keeps the replaced text; Cancel passes true to have it undone.
        TreeViewFrame->ReplaceDone(false);
        TreeViewFrame->FocusTreeView();
    }
}

void TSearchBar2HandlerForMemoAndTreeView::Cancel(bool resetData)
{
    TSearchBar2Handler::Cancel(resetData);
    FReplaceAllMode = false;
    if (TreeViewFrame) {
        TreeViewFrame->ReplaceDone(true);
        TreeViewFrame->FocusTreeView();
    }
}
