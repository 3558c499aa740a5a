/*
 * Searches one code-editor memo for the search bar and leaves the matching to the editor library.
 * DoSearch opens the bar when needed, reads the text and the check marks, runs the find and hands
 * the outcome to UpdateFindControls. EEMemo may be null, so the methods test it before use, and
 * the menu is set up again whenever the handler becomes active.
 */
#include "SearchBar2HandlerForEEMemo.h"

#include "EEMemo.h"
#include "SearchBar2Frame.h"
#include "SearchComboBox.h"

#include <QAction>
#include <QApplication>

TSearchBar2HandlerForEEMemo::TSearchBar2HandlerForEEMemo(TSearchBar2Frame *frame) : TSearchBar2Handler(frame)
{
    if (frame)
        frame->cbFind->SearchListBoxEnabled = false;
}

void TSearchBar2HandlerForEEMemo::setUpMenu()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    frame->miFindData->setVisible(false);
    frame->miFindColumn->setVisible(false);
    frame->miBar1->setVisible(false);
    // Without a memo the match options are hidden as well, so this has to run again once EEMemo is
    // set.
    const bool memo = EEMemo != nullptr;
    for (QAction *item : {frame->miBar2, frame->miMatchCase, frame->miRegex, frame->miWholeWord})
        item->setVisible(memo);
    frame->UpdateLayout();
}

void TSearchBar2HandlerForEEMemo::InitControls()
{
    TSearchBar2Handler::InitControls();
    if (FSearchBar2Frame)
        setUpMenu();
}

void TSearchBar2HandlerForEEMemo::BecomeActiveSearchBarHandler()
{
    if (FSearchBar2Frame) {
        setUpMenu();
        FSearchBar2Frame->cbFind->SearchListBoxEnabled = false;
        BindHooks(false);
    }
    SetAllowReplace(false);
}

void TSearchBar2HandlerForEEMemo::HandleCbFindSelect(QObject *) { DoSearch(true); }

void TSearchBar2HandlerForEEMemo::DoSearch(bool isSearchNext)
{
    if (!EEMemo)
        return;
    if (!Showing())
        ShowFind();
    // An empty text removes the old highlights and returns before UpdateFindControls, so no "not
    // found" state is reported for it.
    if (FindText().isEmpty()) {
        EEMemo->ClearFindResultHighlight();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool found = EEMemo->FindText(FindText(), MatchCaseChecked(), WholeWordChecked(), RegexChecked(),
                                        HighlightAllChecked(), !isSearchNext, false, true);
    QApplication::restoreOverrideCursor();
    UpdateFindControls(found);
}

void TSearchBar2HandlerForEEMemo::ShowFind()
{
    // The selection becomes the search text only while the bar is closed; otherwise it would
    // overwrite what the user typed.
    if (!Showing() && EEMemo && EEMemo->GetSelectionLength(0) > 0)
        FSearchBar2Frame->cbFind->setEditText(QString::fromUtf8(EEMemo->GetSelectedText(0)));
    TSearchBar2Handler::ShowFind();
}

void TSearchBar2HandlerForEEMemo::CloseFind(bool closeForm)
{
    TSearchBar2Handler::CloseFind(closeForm);
    if (EEMemo)
        EEMemo->ClearFindResultHighlight();
}
