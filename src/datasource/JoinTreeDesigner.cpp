// The designer's side of the join tree: its diagram on plDiagram, the
// diagram menu's commands and the steps other panes take part in.
#include "ChartsDataSourceDesignForm.h"

#include "ChartsDataStructureSetting.h"
#include "ChartsJoinPopup.h"
#include "DataSourceDesignActions.h"
#include "DataSourcePreview.h"
#include "ChartsInfoStatus.h"
#include "JoinDiagram.h"
#include "JoinTree.h"
#include "NodeEditorHost.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the join tree and its diagram pane, then fills the tree's hooks. The hooks test
// FNodeEditorHost and FPreview when they are called, so those may be created later or be absent.
// FActions is different: it is tested once, here, so the shared commands are taken over only if it
// already exists.
void TChartsDataSourceDesignForm::CreateJoinTree()
{
    FJoinTree = new TDataSourceJoinTree(this);
    FJoinDiagram = new TJoinDiagramPane(plDiagram, FJoinTree);
    if (!plDiagram->layout()) {
        auto *layout = new QVBoxLayout(plDiagram);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    plDiagram->layout()->addWidget(FJoinDiagram);

    FJoinTree->IsEmbeddedEditorOpen = [this] { return FNodeEditorHost && FNodeEditorHost->isEmbeddedEditorOpen(); };
    // The pointer leads into the tree item itself, so it is good only while that item exists. No
    // current item, or one that is no longer live, gives nullptr.
    FJoinTree->SelectedSourceItem = [this]() -> const TVTItemNodeObjectEx * {
        auto *node = static_cast<TSourceTreeNode *>(vtSource->currentItem());
        return node && TSourceTreeNode::IsLive(node) ? &node->Data : nullptr;
    };
    FJoinTree->AddQueryInDiagram = [this](const TVTItemNodeObjectEx &item) {
        if (FNodeEditorHost)
            FNodeEditorHost->AddQueryInDiagram(&item);
    };
    FJoinTree->AddOrEditAggregationPipelineInDiagram = [this](const TVTItemNodeObjectEx *item, void *node) {
        if (FNodeEditorHost)
            FNodeEditorHost->AddOrEditAggregationPipelineInDiagram(item, node);
    };
    FJoinTree->EditQueryNode = [this](void *node) {
        if (FNodeEditorHost)
            FNodeEditorHost->EditQueryNode(node);
    };
    // The order matters: the header status is brought up to date and refresh is switched first,
    // because the last step reads both the Apply button and the refresh state.
    FJoinTree->OnJoinTreeChanged = [this](bool hasNodes) {
        if (!FPreview)
            return;
        FPreview->UpdateHeaderViewPendingApplyStatus();
        TChartsInfoStatusPanel *panel = FPreview->InfoStatusPanel();
        if (!panel)
            return;
        panel->EnableRefresh(hasNodes);
        // isHidden() tells whether the button itself was hidden; isVisible() would also be false
        // whenever a parent window is not showing.
        const bool applyShown = panel->ApplyButton() && !panel->ApplyButton()->isHidden();
        // Filter, sort and projection stay usable while Apply is offered, even if the tree has no
        // nodes and refresh is off.
        FPreview->SetFilterSortProjectionEnabled(applyShown || FPreview->IsRefreshEnabled());
    };
    FJoinTree->ShowJoinPopup = [this](void *join) { ShowJoinPopup(join); };
    FJoinTree->OnRevealInNavigationPane = [this](void *node) { RevealJoinTreeNode(node); };
    FJoinTree->ShowDataStructureEditor = [this](void *setting, libkorInterface::TCMChartsDataSourceDatasetType datasetType) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto *editor = TBaseForm::Create<TChartsDataStructureSettingForm>(this);
        editor->SetHintPopoverManager(&HintPopoverManager());
        editor->PrepareShowLibKor(FWorkspaceDesignFormHandle, FDataSourceHandle, setting, datasetType);
        // The wait cursor covers only the preparation. An override cursor left set would stay over
        // the editor for the whole modal loop.
        QApplication::restoreOverrideCursor();
        // The modal loop may outlive the designer (the workspace closing).
        const QPointer<TChartsDataStructureSettingForm> alive = editor;
        // The answer is kept in a local, so nothing of the editor or the designer is read after
        // the loop except through the guarded pointer. Any result other than mrOk counts as not
        // confirmed.
        const bool accepted = editor->ShowModal() == mrOk;
        if (alive)
            editor->Free();
        return accepted;
    };
    FJoinTree->OnLiveStatusDisplay = [this](bool isArchiveMode, bool needSetFocus) {
        ShowLiveStatus(isArchiveMode, needSetFocus);
    };
    // This hook runs the other way: the designer's other parts call it to have the tree read the
    // mode, and the answer comes back through OnLiveStatusDisplay to ShowLiveStatus.
    Hooks.UpdateLiveStatusDisplay = [this](bool takeFocus) { FJoinTree->UpdateLiveStatusDisplay(takeFocus); };

    // The designer's own commands stand in the diagram menu where it has them.
    if (FActions) {
        // Each entry holds a reference to the tree's own action pointer, so assigning entry.mine
        // below changes the tree's member and not a copy.
        const struct {
            QAction *&mine;
            const char *name;
        } shared[] = {{FJoinTree->acEditNode, "acEditNode"},
                      {FJoinTree->acRemoveNode, "acRemoveNode"},
                      {FJoinTree->acRemoveJoin, "acRemoveJoin"},
                      {FJoinTree->acRemoveAll, "acRemoveAll"},
                      {FJoinTree->acRename, "acRename"},
                      {FJoinTree->acRevealInNavigationPane, "acRevealInNavigationPane"}};
        QMenu *menu = FJoinTree->PopupMenuDiagram();
        for (const auto &entry : shared) {
            QAction *theirs = FActions->Action(entry.name);
            if (!theirs)
                continue;
            // Insert first, remove second: the tree's own action marks the place where the shared
            // one goes, which keeps the entries' order around the separators.
            menu->insertAction(entry.mine, theirs);
            menu->removeAction(entry.mine);
            // Gone at once: left for later, the join tree's own copy stays
            // among the window's commands, acting on nothing, until an event
            // loop comes round to it.
            delete entry.mine;
            entry.mine = theirs;
            // Each acts on what the menu was opened over, and the menu
            // shows its entries anew as it opens: until then none is offered.
            theirs->setVisible(false);
        }
        // The connections come after the loop so that they attach to whichever action now stands
        // in the member. FJoinTree is the context object, so Qt drops them when the tree is
        // destroyed, even if the shared actions live on.
        connect(FJoinTree->acEditNode, &QAction::triggered, FJoinTree, [this] { FJoinTree->EditNode(nullptr); });
        connect(FJoinTree->acRemoveNode, &QAction::triggered, FJoinTree, [this] { FJoinTree->RemoveNode(); });
        connect(FJoinTree->acRemoveJoin, &QAction::triggered, FJoinTree, [this] { FJoinTree->RemoveJoin(); });
        connect(FJoinTree->acRemoveAll, &QAction::triggered, FJoinTree, [this] { FJoinTree->RemoveAll(); });
        connect(FJoinTree->acRename, &QAction::triggered, FJoinTree, [this] { FJoinTree->RenameNode(); });
        connect(FJoinTree->acRevealInNavigationPane, &QAction::triggered, FJoinTree,
                [this] { FJoinTree->RevealNode(); });
        if (QAction *add = FActions->Action("acAddToDataSourceDiagram"))
            connect(add, &QAction::triggered, FJoinTree, [this] { AddTreeItemToDiagram(nullptr); });
    }
}

// Needs CreateJoinTree to have run, as both objects are used unchecked. The pane gets its handles
// before the tree subscribes, so a notification finds a diagram that is already prepared.
void TChartsDataSourceDesignForm::PrepareJoinTree()
{
    FJoinDiagram->Prepare(FVFContext, FVFDiagramHandle, FWorkspaceDesignFormHandle, FDataSourceHandle);
    FJoinTree->Subscribe();
}

void TChartsDataSourceDesignForm::AddTreeItemToDiagram(const TVTItemNodeObjectEx *item)
{
    if (FJoinTree)
        FJoinTree->AddTreeItemToDiagram(item);
}

TChartsJoinPopupForm *TChartsDataSourceDesignForm::JoinPopup() const { return FJoinPopup.data(); }

// Opens the join editor modally, one at a time. FJoinPopup is both the handle to the open editor
// and the mark that one is open.
void TChartsDataSourceDesignForm::ShowJoinPopup(void *join)
{
    // A second request while the editor is open (a click that was queued
    // behind the first) would open a second editor inside the first.
    if (!join || FJoinPopup)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FJoinPopup = TBaseForm::Create<TChartsJoinPopupForm>(this);
    FJoinPopup->PrepareShow(join, FWorkspaceDesignFormHandle, FDataSourceHandle);
    QApplication::restoreOverrideCursor();
    // The modal loop may outlive the designer (the workspace closing).
    const QPointer<TChartsDataSourceDesignForm> self = this;
    FJoinPopup->ShowModal();
    // self is tested first because FJoinPopup is a member of the designer and cannot be read once
    // the designer is gone.
    if (self && FJoinPopup)
        FJoinPopup->Free();
}

// Brings the mode strip, the Apply and Refresh captions and, on request, the focus into line with
// the mode. Preview and actions may be missing; the strip is required.
void TChartsDataSourceDesignForm::ShowLiveStatus(bool isArchiveMode, bool needSetFocus)
{
    TDataSourceModeStrip *strip = FJoinDiagram->ModeStrip();
    // The strip takes "is live", the opposite of the flag passed in.
    strip->UpdateLiveArchiveStatus(!isArchiveMode);
    const QString refresh = TDataSourceJoinTree::RefreshCaption(isArchiveMode);
    if (FPreview && FPreview->InfoStatusPanel()) {
        TChartsInfoStatusPanel *panel = FPreview->InfoStatusPanel();
        panel->SetApplyCaption(TDataSourceJoinTree::ApplyButtonCaption(isArchiveMode));
        panel->SetRefreshCaption(refresh);
    }
    if (FActions && FActions->Action("acRefreshData"))
        FActions->Action("acRefreshData")->setText(refresh);
    if (!needSetFocus)
        return;
    QRadioButton *now = isArchiveMode ? strip->ArchiveButton() : strip->LiveButton();
    QRadioButton *other = isArchiveMode ? strip->LiveButton() : strip->ArchiveButton();
    // The remembered control moves along with the mode; otherwise a later return of focus could
    // land on the button of the mode just left.
    if (LastActiveControl() == other)
        SetLastActiveControl(now);
    if (now->isVisible() && now->isEnabled() && now->focusPolicy() != Qt::NoFocus)
        now->setFocus();
}
