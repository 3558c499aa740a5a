// The designer's entry points for the workspace window and its window
// commands: overlay, connection closing, query node, the save family and the
// rest forwarded to the workspace window, the header strip's jobs, the menu
// state, the keys and focus mode.
#include "ChartsDataSourceDesignForm.h"
#include "ChartsDataSourcePreviewDataForm.h"

#include "CCZelmora.h"
#include "CMChartsFileServer.h"
#include "ChartsFieldSortType.h"
#include "ChartsInfoStatus.h"
#include "CMChartsDataSource.h"
#include "DataSourceColumnsPane.h"
#include "DataSourceCriteria.h"
#include "DataSourcePreview.h"
#include "DataSourceProfiling.h"
#include "DataSourceStatusBar.h"
#include "CMServer.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DataSourceDesignActions.h"
#include "DesignerWorkspaceCommands.h"
#include "NotBuiltCommands.h"
#include "Localization.h"
#include "NotificationBar.h"
#include "OverlayDialog.h"
#include "SettingsStore.h"
#include "SortEditorFrame.h"
#include "WorkspaceActions.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Localization;

// ---- Dashboard presentation -----------------------------------------------------------------------------

namespace {

// The query lives in a function-local static, so it is built on first use and does not depend on
// the order in which other statics are set up. It is returned by reference, so the setter and the
// reader share one object.
std::function<bool()> &presentationQuery()
{
    static std::function<bool()> query;
    return query;
}

} // namespace

// Replaces the query set before. Passing an empty function takes it away, after which
// IsDashboardPresentationOpen answers false.
void SetDashboardPresentationQuery(std::function<bool()> query) { presentationQuery() = std::move(query); }

// The query is tested before it is called because calling an empty std::function throws. With none
// set, no presentation counts as open and FormKeyDown handles keys as usual.
bool IsDashboardPresentationOpen() { return presentationQuery() && presentationQuery()(); }

// ---- Building -------------------------------------------------------------------------------------------

void TChartsDataSourceDesignForm::BuildCommandControls()
{
    // Has to come first: the Connect methods, the columns pane and the profiling below fetch their
    // actions by name from this object.
    FActions = new TDataSourceDesignActions(this);
    QMenuBar *menuBar = FActions->MainMenuBar();
    // Index 0 puts the menu bar above everything else in the form. With an outer layout of another
    // type the bar is not inserted anywhere.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, menuBar);
    SetMainMenuBar(menuBar);
    // The bar stays out of sight until FocusModeChanged shows it on entering focus mode.
    menuBar->hide();
    if (FStatusBarPanels)
        FStatusBarPanels->SetRightPanelAction(FActions->Action("acShowRightPanel"));

    ConnectWindowCommands();
    ConnectViewCommands();
    ConnectConnectionCommands();
    AttachPreviewPanes();
    ConnectCustomFieldCommands();
    for (QMenu *menu : {FActions->FileMenu(), FActions->EditMenu(), FActions->ViewMenu(), FActions->WindowMenu(),
                        FActions->HelpMenu()})
        connect(menu, &QMenu::aboutToShow, this, &TChartsDataSourceDesignForm::ActionMainMenuBarEnterMenuLoop);

    // The column order kept by the columns pane: 0 default, 1 ascending,
    // 2 descending.
    LoadColumnsSortTypeActions(FActions->Action("acColumnsSortByDefault2"), FActions->Action("acColumnsSortByAsc2"),
                               FActions->Action("acColumnsSortByDesc2"));

    BuildCompatibilityBar();

    // The form previews the keys of its controls.
    qApp->installEventFilter(this);
}

// The save, undo and redo, help and window commands.
void TChartsDataSourceDesignForm::ConnectWindowCommands()
{
    // Pairs an action name with the parameterless method that runs it, so the checked flag of
    // triggered is dropped. A name that FActions does not know gives a null sender, for which Qt
    // prints a warning and makes no connection.
    const struct {
        const char *action;
        void (TChartsDataSourceDesignForm::*handler)();
    } commands[] = {
        {"acSave", &TChartsDataSourceDesignForm::acSaveExecute},
        {"acSaveAs", &TChartsDataSourceDesignForm::acSaveAsExecute},
        {"acSaveToFile", &TChartsDataSourceDesignForm::acSaveToFileExecute},
        {"acSaveToZelmora", &TChartsDataSourceDesignForm::acSaveToZelmoraExecute},
        {"acUndo", &TChartsDataSourceDesignForm::acUndoExecute},
        {"acRedo", &TChartsDataSourceDesignForm::acRedoExecute},
        {"acHelp", &TChartsDataSourceDesignForm::acHelpExecute},
        {"acNextWindow", &TChartsDataSourceDesignForm::acNextWindowExecute},
        {"acFocusMode", &TChartsDataSourceDesignForm::acFocusModeExecute},
    };
    for (const auto &command : commands)
        connect(FActions->Action(command.action), &QAction::triggered, this, command.handler);
    // A Window-menu entry puts its window into the action's data.
    connect(FActions->Action("acBringToFront"), &QAction::triggered, this, [this] {
        // The owner is looked up when the command runs, not when it is connected, so a window set
        // later through SetOwnerWorkspaceWindow, or a new parent, is respected.
        TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow();
        QAction *target = owner && owner->WorkspaceActions()
                              ? owner->WorkspaceActions()->Action(QStringLiteral("acBringToFront"))
                              : nullptr;
        if (!target)
            return;
        // The data must be in place before trigger, because trigger emits the signal at once and
        // the workspace window's handlers run inside that call.
        target->setData(FActions->Action("acBringToFront")->data());
        target->trigger();
    });
    // These only run the workspace window's command of the same name.
    for (const char *name : {"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora", "acUndo", "acRedo", "acHelp",
                             "acNextWindow", "acBringToFront"})
        MarkForwardedCommand(FActions->Action(name), QString::fromLatin1(name));
}

// Wires the commands that act on the designer's own panes. Parts that may be absent, such as the
// criteria pane, are tested first, and their commands then stay unconnected.
void TChartsDataSourceDesignForm::ConnectViewCommands()
{
    // The menu's Refresh Data does what Ctrl+R does; Show Properties shows
    // or hides the right pane; Filter, Sort and Projection are the criteria
    // pane's own toggles.
    connect(FActions->Action("acRefreshData"), &QAction::triggered, this, [this] { RefreshData(); });
    // Hide closes the designer as its tab's close does: the core library
    // ends the design and the window holding the designer lets it go.
    connect(FActions->Action("acHide"), &QAction::triggered, this,
            [this] { EndObjectDesign(this, FWorkspaceDesignFormHandle, FDataSourceHandle); });
    // The flag is the action's check state after the click. triggered does not fire on setChecked,
    // so code that only sets the check mark does not move the pane.
    connect(FActions->Action("acShowRightPanel"), &QAction::triggered, this,
            [this](bool shown) { plRight->setVisible(shown); });
    if (FCriteria) {
        const std::pair<const char *, QAction *> toggles[] = {{"acToggleFilter", FCriteria->ToggleFilterAction()},
                                                              {"acToggleSort", FCriteria->ToggleSortAction()},
                                                              {"acToggleProjection", FCriteria->ToggleProjectionAction()}};
        // The criteria pane's action holds the true state and the menu's action mirrors it. A
        // click on the menu item triggers theirs, whose toggled signal sets the check mark of
        // mine. This cannot loop, since setChecked emits toggled and not triggered, and only
        // triggered leads back to theirs.
        for (const auto &[name, theirs] : toggles) {
            QAction *mine = FActions->Action(name);
            connect(mine, &QAction::triggered, theirs, &QAction::trigger);
            connect(theirs, &QAction::toggled, mine, &QAction::setChecked);
        }
    }
    // The source tree's preview of a table, view or materialized view.
    connect(FActions->Action("acPreviewData"), &QAction::triggered, this, [this] {
        // The cast is unchecked: the items of vtSource have to be TSourceTreeNode objects. With no
        // current item a null node is passed on.
        TChartsDataSourcePreviewDataForm::PreviewSourceNode(this, static_cast<TSourceTreeNode *>(vtSource->currentItem()));
    });
}

// The columns pane beside the preview grid uses the designer's commands.
void TChartsDataSourceDesignForm::AttachPreviewPanes()
{
    // Without a preview neither the columns pane nor the profiling is made here, and the spotlight
    // actions get no handler.
    if (!FPreview)
        return;
    FColumnsPane = new TDataSourceColumnsPane(this, FPreview);
    // The preview hands over its field list through this callback, and the pane is read when the
    // callback runs. Both callbacks need FColumnsPane, so the pane is created before them.
    FPreview->OnRefreshColumnsTree = [this](const QList<void *> &fields) {
        FColumnsPane->RefreshColumnsTree(fields, true);
    };
    FPreview->OnHideColumn = [this] { FColumnsPane->acHideColumnExecute(); };
    // The designer's Hide Column is the header menu's: on only while the
    // grid has a field to hide.
    TDataSourceDesignActions::FollowState(FActions->Action("acHideColumn"), FPreview->HideColumnAction());
    FPreview->SetToggleColumnsAction(FActions->Action("acToggleColumns"));
    FProfiling = new TDataSourceProfiling(this);
    BuildMaximizeButton();
    // Gives FormKeyDown its way to the profiling: Alt+Up passes true for the previous row,
    // Alt+Down false for the next.
    Hooks.GoToSpotlightedRow = [this](bool previous) { FProfiling->GoToSpotlightedRow(previous); };
    const struct {
        const char *action;
        TDataSourceProfiling::TSpotlightCommand command;
    } spotlights[] = {
        {"acDataProfilingSpotlightThis", TDataSourceProfiling::TSpotlightCommand::This},
        {"acDataProfilingSpotlightAdd", TDataSourceProfiling::TSpotlightCommand::Add},
        {"acDataProfilingSpotlightRemove", TDataSourceProfiling::TSpotlightCommand::Remove},
        {"acDataProfilingSpotlightInvert", TDataSourceProfiling::TSpotlightCommand::Invert},
        {"acDataProfilingSpotlightRemoveAll", TDataSourceProfiling::TSpotlightCommand::RemoveAll},
    };
    // The command is copied into the lambda. Capturing the entry by reference would leave it
    // pointing into this local table, which is gone by the time the user clicks.
    for (const auto &entry : spotlights)
        connect(FActions->Action(entry.action), &QAction::triggered, this,
                [this, command = entry.command] { FProfiling->Spotlight(command); });
    // The list order is what AttachGridMenu receives and differs from the table above: Remove All
    // comes before Invert here.
    QList<QAction *> spotlightItems;
    for (const char *name : {"acDataProfilingSpotlightThis", "acDataProfilingSpotlightAdd",
                             "acDataProfilingSpotlightRemove", "acDataProfilingSpotlightRemoveAll",
                             "acDataProfilingSpotlightInvert"})
        spotlightItems.append(FActions->Action(name));
    FProfiling->AttachGridMenu(FPreview->GridMenu(), spotlightItems);
    // The flag means "previous", as in the hook above: Go Next passes false and Go Previous true.
    connect(FActions->Action("acDataProfilingSpotlightGoNext"), &QAction::triggered, this,
            [this] { FProfiling->GoToSpotlightedRow(false); });
    connect(FActions->Action("acDataProfilingSpotlightGoPrevious"), &QAction::triggered, this,
            [this] { FProfiling->GoToSpotlightedRow(true); });
    FProfiling->UpdateSpotlightStepCommands();
}

// The compatibility bar, directly under the error bar.
void TChartsDataSourceDesignForm::BuildCompatibilityBar()
{
    plNotificationBarCompatible = new QWidget(plGeneral);
    plNotificationBarCompatible->setObjectName(QStringLiteral("plNotificationBarCompatible"));
    auto *compatibleLayout = new QVBoxLayout(plNotificationBarCompatible);
    compatibleLayout->setContentsMargins(0, 0, 0, 0);
    FNotificationBarCompatible = new TNotificationBar(plNotificationBarCompatible);
    FNotificationBarCompatible->SetStyle(nbsInfo);
    FNotificationBarCompatible->SetWordWrap(true);
    FNotificationBarCompatible->SetShowDismissButton(true);
    // Dismissing goes through the form so that the surrounding panel is hidden as well. That panel
    // is what IsNotificationBarCompatibleShown looks at.
    FNotificationBarCompatible->SetOnDismiss([this] { CloseNotificationBarCompatible(); });
    compatibleLayout->addWidget(FNotificationBarCompatible);
    plNotificationBarCompatible->hide();
    if (QLayout *general = plGeneral->layout())
        general->addWidget(plNotificationBarCompatible);
}

// ---- Owner ----------------------------------------------------------------------------------------------

TChartsWorkspaceDesignForm *TChartsDataSourceDesignForm::OwnerWorkspaceWindow() const
{
    // A window set explicitly wins over the parents. Otherwise the nearest workspace window up the
    // parent chain is taken, and null is returned when there is none, so callers test the result
    // before using it.
    if (FOwnerWorkspaceWindow)
        return FOwnerWorkspaceWindow;
    for (QWidget *parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *window = qobject_cast<TChartsWorkspaceDesignForm *>(parent))
            return window;
    }
    return nullptr;
}

// Setting null does not cut the designer off: OwnerWorkspaceWindow then searches the parents
// again.
void TChartsDataSourceDesignForm::SetOwnerWorkspaceWindow(TChartsWorkspaceDesignForm *window)
{
    FOwnerWorkspaceWindow = window;
}

// ---- Entry points ---------------------------------------------------------------------------------------

QList<QAction *> TChartsDataSourceDesignForm::ObtainViewActionClients()
{
    // A hook that is not set counts as "not enabled", so the command is greyed out until the
    // criteria side has supplied its answer.
    const auto enabled = [this](qint32 kind) {
        return Hooks.CriteriaEditorEnabled && Hooks.CriteriaEditorEnabled(kind);
    };
    FActions->Action("acToggleFilter")->setEnabled(enabled(3));
    FActions->Action("acToggleSort")->setEnabled(enabled(4));
    FActions->Action("acToggleProjection")->setEnabled(enabled(5));
    FActions->Action("acRefreshData")->setEnabled(Hooks.CanRefreshData && Hooks.CanRefreshData());
    // These are the View menu's own actions, not copies. Their states are brought up to date
    // above, before the caller gets them.
    return FActions->ViewMenu()->actions();
}

// Shows the overlay over plClient and switches off what lies beneath it. CloseOverlayDialog is the
// counterpart that switches it on again, so an overlay hidden by another route would leave the
// header strip and the criteria editors disabled.
void TChartsDataSourceDesignForm::ShowOverlayDialog(const QString &title, const QString &msg, int iconID,
                                                    const QString &AButtonCaption, std::function<void()> AButtonOnClick)
{
    // The overlay blocks the design, not the panes beside it: a source that
    // cannot be read is mended from the source tree (another connection, the
    // connection recreated in the workspace), and the properties stay
    // readable. Panes left uncovered also paint live, never as the picture
    // the overlay took of them before they were filled.
    ShowDesignerOverlay(plClient, FOverlayDialog, title, msg, iconID, AButtonCaption, std::move(AButtonOnClick),
                        [this] { CloseOverlayDialog(); });
    // The header strip and the criteria editors lie beneath the overlay with
    // the design: their commands (Ctrl+R and the View menu's Refresh Data,
    // Filter, Sort and Projection too) wait until the overlay is gone; its
    // own button is the way on meanwhile.
    EnableBeneathOverlay(false);
}

// Called with false when the overlay appears and with true when it goes. A header strip or
// criteria pane that does not exist is skipped.
void TChartsDataSourceDesignForm::EnableBeneathOverlay(bool enable)
{
    if (TChartsInfoStatusPanel *header = FPreview ? FPreview->InfoStatusPanel() : nullptr)
        header->setEnabled(enable);
    // The editors' panel, not the editors: each keeps its own state (off
    // while its list is checked) for when the overlay goes.
    if (QWidget *editors = FCriteria ? FCriteria->FilterPanel() : nullptr)
        editors->setEnabled(enable);
}

void TChartsDataSourceDesignForm::CloseOverlayDialog()
{
    // False means there was nothing to hide. The method then leaves the enabled states and the
    // focus alone, so calling it without an overlay does not pull the focus away from where the
    // user is working.
    if (!HideDesignerOverlay(FOverlayDialog))
        return;
    // Enabling comes before the focus is given back, because a disabled widget cannot take the
    // focus and the last active control may lie in one of these panels.
    EnableBeneathOverlay(true);
    if (QWidget *last = LastActiveControl())
        SetActiveControl(last);
}

bool TChartsDataSourceDesignForm::IsShowingOverlayDialog() const
{
    // isHidden asks only about the overlay's own state. isVisible would also be false while the
    // designer itself is out of sight, for example behind another tab.
    return FOverlayDialog && !FOverlayDialog->isHidden();
}

// Marks the connection as closed and returns its node in the source tree to the unloaded state.
// The status is set even when no node is found. A null handle is ignored.
void TChartsDataSourceDesignForm::CloseConnection(void *serverHandle)
{
    if (!serverHandle)
        return;
    if (auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(serverHandle, true)))
        server->setStatus(libkorInterface::ssClosed);
    TSourceTreeNode *node = nullptr;
    // Looks through the direct children of the three sections and stops at the first match. A
    // section that does not exist is skipped. Only a node whose children were loaded matches, as
    // the others have nothing to drop.
    for (TSourceTreeNode *section : {FProjectSectionNode, FDanglingSectionNode, FWorkspaceSectionNode}) {
        for (int i = 0; section && !node && i < section->childCount(); ++i) {
            auto *child = static_cast<TSourceTreeNode *>(section->child(i));
            if (child->Data.ItemType == itServer && child->Data.CCObject == serverHandle && child->Data.FetchedChild)
                node = child;
        }
    }
    if (!node)
        return;
    // Keeps the tree from repainting for each deleted child. Updates are switched on again at the
    // end, so an early return put in between would leave the tree frozen.
    vtSource->setUpdatesEnabled(false);
    // Removes from the end until nothing is left, so no index shifts. The loop relies on
    // DeleteNode really taking the child out of its parent.
    while (node->childCount() > 0)
        DeleteNode(static_cast<TSourceTreeNode *>(node->child(node->childCount() - 1)));
    // The server is fetched again by its handle and read under a read bracket. A file server gets
    // the image of its file type, any other server its closed image. If the handle no longer
    // yields a server, the image stays as it was.
    if (auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(serverHandle, true))) {
        TCMAccessBracket bracket(*server, TCMAccessBracket::Read);
        if (auto *fileServer = dynamic_cast<TCMChartsFileServer *>(server))
            node->Data.ImageIndex = ObtainImportTypeImageIndex(fileServer->FileType_Cache);
        else
            node->Data.ImageIndex = server->ImageIndexClosed();
    }
    // With the flag cleared, a second close of the same connection finds no matching node and
    // leaves the tree untouched until the children have been loaded again.
    node->Data.FetchedChild = false;
    node->ShowData();
    // Folded, so that opening its mark loads it again.
    node->setExpanded(false);
    vtSource->setUpdatesEnabled(true);
}

// Passes the request to whoever set the hook. Without one nothing happens, and the same holds for
// DiscardQuery.
void TChartsDataSourceDesignForm::ApplyQuery()
{
    if (Hooks.ApplyQuery)
        Hooks.ApplyQuery();
}

void TChartsDataSourceDesignForm::DiscardQuery()
{
    if (Hooks.DiscardQuery)
        Hooks.DiscardQuery();
}

// ---- Window commands ------------------------------------------------------------------------------------

void TChartsDataSourceDesignForm::ForwardToWorkspaceWindow(const char *actionName)
{
    // Does nothing when there is no owner, when the owner has no actions yet, or when it does not
    // know the name. The command then simply has no effect.
    TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow();
    if (!owner || !owner->WorkspaceActions())
        return;
    if (QAction *action = owner->WorkspaceActions()->Action(QString::fromLatin1(actionName)))
        action->trigger();
}

// The names passed here belong to the workspace window's action set. They match the designer's own
// names, which is also how ActionMainMenuBarEnterMenuLoop pairs the two.
void TChartsDataSourceDesignForm::acSaveExecute() { ForwardToWorkspaceWindow("acSave"); }
void TChartsDataSourceDesignForm::acSaveAsExecute() { ForwardToWorkspaceWindow("acSaveAs"); }
void TChartsDataSourceDesignForm::acSaveToFileExecute() { ForwardToWorkspaceWindow("acSaveToFile"); }
void TChartsDataSourceDesignForm::acSaveToZelmoraExecute() { ForwardToWorkspaceWindow("acSaveToZelmora"); }
void TChartsDataSourceDesignForm::acUndoExecute() { ForwardToWorkspaceWindow("acUndo"); }
void TChartsDataSourceDesignForm::acRedoExecute() { ForwardToWorkspaceWindow("acRedo"); }
void TChartsDataSourceDesignForm::acHelpExecute() { ForwardToWorkspaceWindow("acHelp"); }
void TChartsDataSourceDesignForm::acNextWindowExecute() { ForwardToWorkspaceWindow("acNextWindow"); }

void TChartsDataSourceDesignForm::acFocusModeExecute()
{
    FocusModeExecute(this);
}

// Brings the check mark, the menu bar and the header strip's button in line with the mode after it
// has changed. The base class goes first, and the mode is read after it.
void TChartsDataSourceDesignForm::FocusModeChanged()
{
    TDockableBaseForm::FocusModeChanged();
    const bool entered = IsFocusMode();
    // setChecked does not emit triggered, so this does not run acFocusModeExecute again and switch
    // the mode back.
    FActions->Action("acFocusMode")->setChecked(entered);
    FActions->MainMenuBar()->setVisible(entered);
    if (TDataSourcePreview *preview = Preview(); preview && preview->InfoStatusPanel())
        preview->InfoStatusPanel()->UpdateFocusModeButtonState(entered);
    SetStatusBar(TntStatusBar1);
}

// Runs just before any of the five main menus opens and copies the states at that moment, so
// changes in the workspace window need not be tracked while the menus are closed.
void TChartsDataSourceDesignForm::ActionMainMenuBarEnterMenuLoop()
{
    if (TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow(); owner && owner->WorkspaceActions()) {
        for (const char *name : {"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora", "acUndo", "acRedo"}) {
            QAction *theirs = owner->WorkspaceActions()->Action(QString::fromLatin1(name));
            // If the workspace window lacks an action of this name, the designer's own keeps the
            // state it last had.
            if (!theirs)
                continue;
            QAction *ours = FActions->Action(name);
            ours->setVisible(theirs->isVisible());
            ours->setEnabled(theirs->isEnabled());
        }
    }
    // The focus mode entry and its separator appear only while focus mode is on, where the menu
    // serves as a way out of it.
    const bool entered = IsFocusMode();
    FActions->FocusModeSeparator()->setVisible(entered);
    FActions->Action("acFocusMode")->setVisible(entered);
    DrawWindowMenu(FActions->WindowMenu(), FActions->Action("acBringToFront"), FActions->Action("acNextWindow"));
}

// Runs one core call for this data source through the thread center. The call is a member function
// pointer taking the workspace handle and the data source handle. If either handle or the thread
// center is missing, nothing is started.
void TChartsDataSourceDesignForm::StartDataSourceJob(bool (TCCZelmora::*call)(void *, void *))
{
    if (!ThreadCenter || !FWorkspaceDesignFormHandle || !FDataSourceHandle)
        return;
    // The handles are copied into locals because the job must not touch the form: a lambda
    // capturing this would read the members at a time when they may have changed or the designer
    // may be gone.
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    ThreadCenter->StartThread([call, service, dataSource] {
        // The core is tested when the job runs, not when it is queued, since it may have gone away
        // in between.
        if (TCCZelmora *core = CoreFacade)
            (core->*call)(service, dataSource);
    });
}

void TChartsDataSourceDesignForm::ApplyChanges() { StartDataSourceJob(&TCCZelmora::chartsWorkspaceFormApplyChanges); }

void TChartsDataSourceDesignForm::DiscardPendingChanges()
{
    StartDataSourceJob(&TCCZelmora::chartsWorkspaceFormDiscardPendingChanges);
}

void TChartsDataSourceDesignForm::RefreshData() { StartDataSourceJob(&TCCZelmora::chartsWorkspaceFormRefreshData); }

// ---- Keys -----------------------------------------------------------------------------------------------

bool TChartsDataSourceDesignForm::FormKeyDown(QKeyEvent *event)
{
    // Returning true means the key is taken, and eventFilter then keeps it from the focused
    // control. While a dashboard presentation is open no key is taken here.
    if (!event || IsDashboardPresentationOpen())
        return false;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const auto routeToCriteria = [&] { return Hooks.RouteCriteriaKey && Hooks.RouteCriteriaKey(event); };
    const auto dataViewerVisible = [&] { return Hooks.DataViewerVisible && Hooks.DataViewerVisible(); };

    // Alt+Up and Alt+Down are taken even when no hook is set, so the focused control never sees
    // them. With Ctrl held as well, the key goes on to the checks below.
    if (alt && !ctrl && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (Hooks.GoToSpotlightedRow)
            Hooks.GoToSpotlightedRow(key == Qt::Key_Up);
        return true;
    }
    // Has to precede the switch: a key belonging to the criteria lists is decided by the hook
    // alone. If the hook is missing or declines, the key goes on to the focused control and not to
    // the cases below.
    if (editorframes::IsCriteriaListKey(event, true))
        return routeToCriteria();
    switch (key) {
    case Qt::Key_F:
        // Ctrl+F opens the grid's find bar only while the grid has the focus. Elsewhere, such as
        // in an editor, it is left to the focused control.
        if (ctrl && !alt && dataViewerVisible() && Hooks.DataViewerGridFocused && Hooks.DataViewerGridFocused()) {
            if (Hooks.ShowGridFindBar)
                Hooks.ShowGridFindBar();
            return true;
        }
        return false;
    case Qt::Key_R:
        // Only plain Ctrl+R counts, and only while a refresh is possible. Otherwise the key is
        // passed on rather than swallowed.
        if (ctrl && !shift && !alt && Hooks.CanRefreshData && Hooks.CanRefreshData()) {
            RefreshData();
            return true;
        }
        return false;
    case Qt::Key_F3:
        // While the data viewer is visible, F3 is taken wherever the focus is within the designer,
        // even if no find hook is set.
        if (dataViewerVisible()) {
            if (Hooks.GridFindNext)
                Hooks.GridFindNext();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The filter sits on the application, so events of other windows come through here too. Whatever
// is not a key press on a widget goes straight to the base class.
bool TChartsDataSourceDesignForm::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the focused control first and then, while it is not
    // taken, each parent: only the first delivery inside this window is
    // previewed.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // On the first delivery the receiver is the focus widget, so FormKeyDown runs. When the
        // key is passed up, the receiver is a parent, the comparison fails and the key is not
        // previewed twice. The form is compared separately because isAncestorOf is false for the
        // widget itself.
        if (widget == QApplication::focusWidget() && (widget == this || isAncestorOf(widget)) &&
            FormKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
        // The tree's own keys come after the form's. There is no focus test, so a key passed up to
        // the tree from a child widget is offered too.
        if (widget == vtSource && SourceTreeKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return TDockableBaseForm::eventFilter(watched, event);
}

// ---- Bars -----------------------------------------------------------------------------------------------

QString TChartsDataSourceDesignForm::DataSourceRefreshError(QString *url) const
{
    // Stays empty when there is no data source, when the handle is of another kind, or when the
    // last refresh left no error. Callers take empty to mean "nothing to show".
    QString message;
    if (FDataSourceHandle) {
        // The wrapper is made for this call alone and freed on return. The bracket is declared in
        // the inner block, so it is released before the object it refers to is destroyed.
        std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(FDataSourceHandle));
        if (auto *dataSource = dynamic_cast<TCMChartsDataSource *>(wrapper.get())) {
            TCMAccessBracket bracket(*dataSource, TCMAccessBracket::Read);
            message = dataSource->RefreshErrorMsg();
            // Written only when a data source was found. Otherwise the caller's string keeps its
            // value, so callers should pass an empty one.
            if (url)
                *url = dataSource->RefreshErrorURL();
        }
    }
    return message;
}

void TChartsDataSourceDesignForm::ShowDataSourceErrorBar()
{
    QString url;
    const QString message = DataSourceRefreshError(&url);
    const TNotificationBarActionList actions = {{rsDSDDismiss, nullptr}};
    UpdateNotificationBarError(message, url, rsDSDLearnMore, &actions);
    // Records that the bar now tells the refresh error. FollowRefreshResult closes or rewrites the
    // bar only when this is set and leaves bars with other errors alone.
    FErrorBarShowsRefreshError = true;
}

// Brings the message above the preview and the error bar in line with the latest run. A result
// clears both; a failure shows the data source's current error text.
void TChartsDataSourceDesignForm::FollowRefreshResult(bool AHasResult)
{
    const QString message = AHasResult ? QString() : DataSourceRefreshError();
    FPreviewMessageBar->SetMessage(message);
    plPreviewMessage->setVisible(!message.isEmpty());
    // An error bar that tells the data source's refresh error tells the one
    // of the last run: gone once a run succeeds, the new text after another
    // failure.
    if (!FErrorBarShowsRefreshError || !IsNotificationBarErrorShown())
        return;
    // If the bar shows "A" and the next run fails with "B", the bar is filled again. If it fails
    // with "A" once more, the bar is left as it is. An empty text closes it.
    const QString current = AHasResult ? QString() : DataSourceRefreshError();
    if (current.isEmpty())
        CloseNotificationBarError();
    else if (!FNotificationBarError || FNotificationBarError->Message() != current)
        ShowDataSourceErrorBar();
}

bool TChartsDataSourceDesignForm::IsNotificationBarCompatibleShown() const
{
    // Asks about the panel's own hidden flag, so the answer is still true while the designer is
    // out of sight behind another tab.
    return !plNotificationBarCompatible->isHidden();
}

void TChartsDataSourceDesignForm::CloseNotificationBarCompatible()
{
    plNotificationBarCompatible->hide();
    LayoutNotificationBars();
}

void TChartsDataSourceDesignForm::LayoutNotificationBars()
{
    // Both bars sit in the general body's layout, the error bar directly
    // above the compatibility bar; the layout places them.
    if (QLayout *general = plGeneral->layout())
        general->invalidate();
}

// ---- Closing --------------------------------------------------------------------------------------------

void TChartsDataSourceDesignForm::FormClose(TCloseAction &Action)
{
    // FormDestroy does this again, because a form can be destroyed without having been closed.
    // RemoveNotificationObservers therefore has to bear a second call.
    RemoveNotificationObservers();
    Action = caFree;
}

void TChartsDataSourceDesignForm::FormDestroy()
{
    RemoveNotificationObservers();
    // Undoes the installEventFilter of BuildCommandControls, so that key events arriving during
    // the teardown no longer reach eventFilter and the controls it uses.
    qApp->removeEventFilter(this);
}
