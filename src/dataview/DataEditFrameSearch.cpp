// The viewer's find and replace bar: one bar under the views, with the
// core-library handler for the grid and record views and a text handler
// for the JSON view; the shortcuts that open it and step through hits; and
// the frame's answers to the handlers' events (controls held while a
// search or a replace-all runs, the pending-changes bar after a
// replace-all, pending replacements posted before the bar closes).
#include "DataEditFrame.h"

#include "CCDataset.h"
#include "SearchBar2Frame.h"
#include "SearchBar2HandlerForDataEdit.h"
#include "SearchBar2HandlerForEEMemo.h"
#include "SearchBar2HandlerForMemoAndGrid.h"
#include "SearchBar2HandlerForMemoAndTreeView.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QShortcut>

void TDataEditFrame::buildSearchBar()
{
    PanelSearchBar = new QWidget(this);
    auto *layout = new QVBoxLayout(PanelSearchBar);
    layout->setContentsMargins(0, 0, 0, 0);
    FSearchBarFrame = new TSearchBar2Frame(PanelSearchBar);
    layout->addWidget(FSearchBarFrame);
    FSearchBarFrame->hide();
    PanelSearchBar->hide();
    FSearchBarFrame->OnVisibleChanged = [this](QObject *) {
        PanelSearchBar->setVisible(!FSearchBarFrame->isHidden());
        // The record view marks hits only while the bar is open: closing
        // it takes the marks away at once.
        if (PanelFormView && !PanelFormView->isHidden())
            ChangeFormColor();
    };

    // The JSON handler first: the last handler made keeps the bar's
    // clear-recent-searches hook, and that is the grid's.
    // The JSON view is a code editor: found through the editor's own find,
    // never replaced.
    FSearchBar2HandlerForJsonView = new TSearchBar2HandlerForEEMemo(FSearchBarFrame);
    FSearchBar2HandlerForJsonView->EEMemo = FJsonViewMemo;
    FSearchBar2HandlerForJsonView->SetAllowReplace(false);

    // The tree's hits are mirrored in the text pane.
    FSearchBar2HandlerForTreeView = new TSearchBar2HandlerForMemoAndTreeView(FSearchBarFrame);
    FSearchBar2HandlerForTreeView->TreeViewFrame = FTreeViewFrame;
    FSearchBar2HandlerForTreeView->EEMemo = FMeEditor;

    auto *grid = new TSearchBar2HandlerForDataEdit(FSearchBarFrame);
    FSearchBar2HandlerForGridViewAndFormView = grid;
    grid->SetZGrid(NGrid);
    grid->ProcedureAfterSearch = [this] { afterSearchHandler(); };
    grid->ProcedureAfterReplaceAll = [this] { ShowHidePostAllPanel(false); };
    grid->ProcedureAfterReplaceAllApply = [this] { ShowHidePostAllPanel(false); };
    grid->ProcedureAfterReplaceAllCancel = [this] { ShowHidePostAllPanel(false); };
    grid->OnSearchBarEvent = [this](TSearchBarEventType type) { SearchBarEventHandler(int(type)); };
    grid->OnCustomCloseFind = [this] { SearchBarOnCustomCloseFind(); };
    grid->OnSaveChanges = [this](bool close) { SaveDataset(close, false); };
    FSearchBarFrame->UpdateSearchBarHandler(grid);

    const auto shortcut = [this](const QKeySequence &keys, void (TDataEditFrame::*action)()) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &TDataEditFrame::ShowFind);
    shortcut(QKeySequence(Qt::Key_F3), &TDataEditFrame::FindNext);
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), &TDataEditFrame::FindPrevious);
}

TSearchBar2Handler *TDataEditFrame::SearchBar2Handler() const
{
    switch (ViewMode()) {
    case vmGrid:
    case vmForm: return FSearchBar2HandlerForGridViewAndFormView;
    case vmJson: return FSearchBar2HandlerForJsonView;
    case vmTree: return FSearchBar2HandlerForTreeView;
    }
    return nullptr;
}

void TDataEditFrame::searchBarFollowView()
{
    if (!FSearchBarFrame)
        return;
    TSearchBar2Handler *handler = SearchBar2Handler();
    if (!handler) {
        if (!FSearchBarFrame->isHidden())
            FSearchBarFrame->hide();
        return;
    }
    FSearchBarFrame->UpdateSearchBarHandler(handler);
    applyReplacePermission(handler);
}

void TDataEditFrame::applyReplacePermission(TSearchBar2Handler *handler)
{
    // The JSON view's text is searched only; the grid's rows are replaced
    // where they may change.
    if (handler == FSearchBar2HandlerForGridViewAndFormView)
        FSearchBar2HandlerForGridViewAndFormView->RefreshReplacePermission();
    else if (handler == FSearchBar2HandlerForTreeView)
        handler->SetAllowReplace(!FTreeViewFrame->ReadOnly());
    else
        handler->SetAllowReplace(false);
}

void TDataEditFrame::searchBarAfterBinding()
{
    if (!FSearchBar2HandlerForGridViewAndFormView)
        return;
    FSearchBar2HandlerForGridViewAndFormView->FormID = ParentFormID;
    FSearchBar2HandlerForGridViewAndFormView->OnAfterSetDataset();
}

void TDataEditFrame::ShowFind()
{
    if (TSearchBar2Handler *handler = activateSearchHandler())
        handler->ShowFind();
}

TSearchBar2Handler *TDataEditFrame::activateSearchHandler()
{
    TSearchBar2Handler *handler = SearchBar2Handler();
    if (!handler)
        return nullptr;
    FSearchBar2HandlerForGridViewAndFormView->FormID = ParentFormID;
    FSearchBarFrame->UpdateSearchBarHandler(handler);
    applyReplacePermission(handler);
    return handler;
}

void TDataEditFrame::FindNext()
{
    if (TSearchBar2Handler *handler = activateSearchHandler())
        handler->SearchNext();
}

void TDataEditFrame::FindPrevious()
{
    if (TSearchBar2Handler *handler = activateSearchHandler())
        handler->SearchPrevious();
}

void TDataEditFrame::ShowReplace()
{
    if (TSearchBar2Handler *handler = activateSearchHandler())
        handler->ShowReplace();
}

void TDataEditFrame::afterSearchHandler()
{
    if (!PanelFormView->isHidden()) {
        PanelGrid->hide();
        // The hit's record is reached without the scroll events that refill
        // the editors: they take its values before they are coloured, or
        // the old record's values would stand there and count as changes.
        reloadFormEdits();
        TovelDBNavigator1->UpdateButtons();
        ChangeFormColor();
    }
}

void TDataEditFrame::DisableControlsForSearchBar()
{
    TovelDBNavigator1->setEnabled(false);
    PanelPageControls->setEnabled(false);
    PanelRecordControls->setEnabled(false);
    PanelPostAll->setEnabled(false);
    if (OnDisableControls)
        OnDisableControls();
}

void TDataEditFrame::EnableControlsForSearchBar()
{
    TovelDBNavigator1->setEnabled(true);
    PanelPageControls->setEnabled(true);
    PanelRecordControls->setEnabled(true);
    PanelPostAll->setEnabled(true);
    if (OnEnableControls)
        OnEnableControls();
}

void TDataEditFrame::SearchBarEventHandler(int eventType)
{
    switch (eventType) {
    case stSearchStart:
    case stReplaceStart:
        FCanClose = false;
        DisableControlsForSearchBar();
        break;
    case stSearchEnd:
    case stReplaceEnd:
        EnableControlsForSearchBar();
        FCanClose = true;
        break;
    default: break;
    }
}

void TDataEditFrame::SearchBarOnCustomCloseFind()
{
    TSearchBar2Handler *handler = SearchBar2Handler();
    if (!handler)
        return;
    if (!handler->ReplaceAllMode()) {
        handler->CloseFind(false);
        return;
    }
    // Pending replacements are posted first (after asking); the bar closes
    // only when that save succeeds.
    TCUAfterDatasetDoneEvent previous = NGrid->CUAfterDatasetDoneEvent;
    const QPointer<TDataEditFrame> self(this);
    NGrid->CUAfterDatasetDoneEvent = [self, previous](bool success, bool usedDataset) {
        if (!self)
            return;
        if (previous)
            previous(success, usedDataset);
        self->NGrid->CUAfterDatasetDoneEvent = previous;
        if (success)
            if (TSearchBar2Handler *active = self->SearchBar2Handler())
                active->CloseFind(false);
    };
    if (FCCDatasetForDisplay)
        FCCDatasetForDisplay->SetDisablePostAll(false);
    SaveDataset(false, true);
}
