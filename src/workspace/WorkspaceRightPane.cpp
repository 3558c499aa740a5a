// The workspace window's information pane beside the object list, the
// list's context menu, the view commands that act on the pane or on the
// start screen, and the view settings and first placement the windows keep
// between runs.
#include "ChartsWorkspaceDesignForm.h"
#include "WorkspaceDesignerTabs.h"

#include "CCZelmora.h"
#include "SettingsStore.h"
#include "URIShareDialog.h"
#include "WindowPlacement.h"
#include "WorkspaceActions.h"
#include "WorkspaceInfoPane.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectPopup.h"
#include "WorkspaceViewSettings.h"
#include "ZelmoraOptions.h"
#include "CMChartsWorkspace.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// The information pane's width before the user gave it one.
constexpr int FirstRightPaneWidth = 320;
// Set on the pane once its width is a real choice: by a drag of the splitter or by
// LoadRightPaneSize, which also reads it.
constexpr const char *PaneSizedProperty = "widthGiven";

// Has the shape WorkspaceRightPaneWidth takes for its conversion, with the scale as a double.
int milliPtToPixel(int milliPoints, double scale) { return MilliPtToPixelForScale(milliPoints, float(scale)); }

} // namespace

// Creates the pane and wires the object list, the toolbar buttons and the View menu to it. It uses
// FObjectListFrame and FWorkspaceActions without a check, so both must exist before it is called.
void TChartsWorkspaceDesignForm::setupInfoPane()
{
    // The pane reaches the window through these functions only. They read the members at each
    // call, so the pane sees a later form handle or workspace without being told.
    TWorkspaceInfoPaneHost host;
    host.FormService = [this] { return FCSFormHandle; };
    // While the start screen shows, the pane is given no workspace, even if the window still holds
    // one.
    host.Workspace = [this]() -> TCMChartsWorkspace * { return IsStartScreenShown() ? nullptr : FDirtyObject; };
    host.TitleCap = [this] { return FTitleCap; };
    host.IsNewDesign = [this] {
        TCCZelmora *core = CoreFacade;
        return FCSFormHandle && core && core->designFormIsNew(FCSFormHandle);
    };
    host.ShareWorkspace = [this] { ShareWorkspace(); };
    host.Design = [this](TChartsObjectKind kind, void *handle) {
        FObjectOperations->Design(kind, handle);
        // The designer now shown has an information pane of its own.
        if (FDesignerTabs && FDesignerTabs->ActiveTab() > 0)
            ShowRightPanel(false);
    };
    FInfoPane = new TWorkspaceInfoPane(FObjectListFrame, host);
    FObjectListFrame->SetRightPane(FInfoPane);
    // The pane's first width; the views take the rest.
    FObjectListFrame->BodySplitter()->setSizes({1000, FirstRightPaneWidth});
    // The signal comes from moving the handle, not from setSizes, so the first width set above
    // does not count as given.
    connect(FObjectListFrame->BodySplitter(), &QSplitter::splitterMoved, FInfoPane,
            [this] { FInfoPane->setProperty(PaneSizedProperty, true); });
    FInfoPane->ApplyTheme();
    connect(FObjectListFrame, &TWorkspaceObjectListFrame::SelectionChanged, FInfoPane,
            &TWorkspaceInfoPane::ViewSelectItem);
    connect(FObjectListFrame, &TWorkspaceObjectListFrame::SortChanged, this,
            &TChartsWorkspaceDesignForm::SaveSortSettings);

    FPopupMain = new QMenu(this);
    FPopupMain->setObjectName(QStringLiteral("PopupMain"));
    connect(FObjectListFrame, &TWorkspaceObjectListFrame::ContextMenuRequested, this,
            &TChartsWorkspaceDesignForm::ShowObjectPopup);

    auto action = [this](const char *name) { return FWorkspaceActions->Action(QString::fromLatin1(name)); };
    QAction *rightPanel = action("acShowRightPanel");
    rightPanel->setCheckable(true);
    rightPanel->setChecked(true);
    // Uses triggered and not toggled: ShowRightPanel calls setChecked on this same action, which
    // emits toggled but not triggered, so the handler does not run itself again.
    connect(rightPanel, &QAction::triggered, this, [this](bool checked) { ShowRightPanel(checked); });
    // The button only triggers the action. The action flips its check mark, and ShowRightPanel
    // then gives the button the same state.
    connect(FObjectListFrame->RightPanelButton(), &QToolButton::clicked, rightPanel, [rightPanel] {
        rightPanel->trigger();
    });
    connect(FObjectListFrame->ListViewButton(), &QToolButton::clicked, action("acListView"), &QAction::trigger);
    connect(FObjectListFrame->GridViewButton(), &QToolButton::clicked, action("acGridView"), &QAction::trigger);

    // The start screen's two panes, from the View menu while it shows.
    const std::pair<const char *, const char *> startScreenPanes[] = {{"acShowViewTarget", "ShowViewTarget"},
                                                                     {"acShowInfoPane", "ShowInfoPane"}};
    for (const auto &[name, property] : startScreenPanes) {
        QAction *command = action(name);
        command->setCheckable(true);
        // A structured binding cannot be captured by a lambda in C++17, so the pointer is copied
        // first. It points to a string literal and stays valid after the array is gone.
        const char *switchName = property;
        connect(command, &QAction::triggered, this, [this, switchName] {
            // Turns the pane's switch over from its present value, not from the action's check
            // mark; off the start screen the command changes nothing there.
            if (FStartScreen && IsStartScreenShown())
                FStartScreen->setProperty(switchName, !FStartScreen->property(switchName).toBool());
        });
    }
    // The start screen's properties hold the truth, so the check marks are read from them each
    // time the menu opens. List and grid are set as opposites from the one ShowGridView value.
    connect(FWorkspaceActions->ViewMenu(), &QMenu::aboutToShow, this, [this, action] {
        if (!FStartScreen || !IsStartScreenShown())
            return;
        action("acShowViewTarget")->setChecked(FStartScreen->property("ShowViewTarget").toBool());
        action("acShowInfoPane")->setChecked(FStartScreen->property("ShowInfoPane").toBool());
        const bool grid = FStartScreen->property("ShowGridView").toBool();
        action("acGridView")->setChecked(grid);
        action("acListView")->setChecked(!grid);
    });
}

void TChartsWorkspaceDesignForm::ShareWorkspace()
{
    if (FDirtyObject)
        ShowURIShareDialog(this, FDirtyObject);
}

// Action, button and pane show one state in three places. Showing or hiding the pane should go
// through here, or they fall out of step.
void TChartsWorkspaceDesignForm::ShowRightPanel(bool show)
{
    QAction *rightPanel = FWorkspaceActions->Action(QStringLiteral("acShowRightPanel"));
    rightPanel->setChecked(show);
    FObjectListFrame->RightPanelButton()->setChecked(show);
    FInfoPane->setVisible(show);
}

// isHidden tells the pane's own state; isVisible would also be false while the window or a parent
// of the pane is not shown.
bool TChartsWorkspaceDesignForm::RightPanelShown() const { return !FInfoPane->isHidden(); }

// Fills the one popup menu anew for the current selection and opens it at the given screen
// position.
void TChartsWorkspaceDesignForm::ShowObjectPopup(const QPoint &globalPos)
{
    if (IsStartScreenShown() || !FCSFormHandle)
        return;
    // The commands' states by the selection the right click made.
    RebuildMenuState();
    // One entry for each selected object, with repeated kinds kept: two charts give Chart twice,
    // and no selection gives an empty list.
    QList<TChartsObjectKind> kinds;
    for (const TChartsListObject *object : FObjectListFrame->GetSelectedObjects())
        kinds << object->Kind;
    QAction *setDataSource = FWorkspaceActions->Action(QStringLiteral("acSetDataSource"));
    // Setting a data source needs at least one in the workspace and a selection for which the
    // command is enabled.
    const bool canSetDataSource = !FObjectListFrame->DataSourceList().isEmpty() && setDataSource->isEnabled();
    TWorkspaceObjectOperations *ops = FObjectOperations;
    auto trigger = [this](const char *name) { FWorkspaceActions->Action(QString::fromLatin1(name))->trigger(); };
    // The handler runs after this method has returned, as popup() does not wait for a choice. It
    // therefore holds copies of ops and trigger and no reference to a local.
    FillObjectPopupMenu(FPopupMain, ObjectPopupItems(kinds, !ops->CopiedObjects().isEmpty(), canSetDataSource),
                        [ops, trigger](TObjectPopupCommand command) {
                            switch (command) {
                            case TObjectPopupCommand::NewDataSource:
                                return trigger("acNewDataSource");
                            case TObjectPopupCommand::NewChart:
                                return trigger("acNewChart");
                            case TObjectPopupCommand::NewDashboard:
                                return trigger("acNewDashboard");
                            case TObjectPopupCommand::NewParameter:
                                return trigger("acNewParameter");
                            case TObjectPopupCommand::SetDataSource:
                                return trigger("acSetDataSource");
                            case TObjectPopupCommand::Paste:
                                return ops->PasteObjects();
                            case TObjectPopupCommand::Open:
                                return ops->OpenSelectedObject();
                            case TObjectPopupCommand::Delete:
                                return ops->DeleteObjects();
                            case TObjectPopupCommand::Duplicate:
                                return ops->DuplicateSelectedObject();
                            case TObjectPopupCommand::Copy:
                                return ops->CopyObjects();
                            case TObjectPopupCommand::Rename:
                                return ops->RenameSelectedObject();
                            case TObjectPopupCommand::None:
                                return;
                            }
                        });
    FPopupMain->popup(globalPos);
}

void TChartsWorkspaceDesignForm::SaveViewSettings()
{
    WriteWorkspaceViewSettings(FObjectListFrame->IsGridViewShown(), FInfoPane->IsFlattenTree(),
                               FDashboardObjectListSortBy);
}

void TChartsWorkspaceDesignForm::SaveSortSettings()
{
    WriteWorkspaceSortSettings(FObjectListFrame->ColumnSort(), FObjectListFrame->ColumnSortOrder());
}

// Stores the width twice, in device pixels and in millipoints at the present scale. At a scale of
// 1.5 a pane 320 wide is stored as 480 pixels.
void TChartsWorkspaceDesignForm::SaveRightPaneSize()
{
    const double scale = devicePixelRatioF();
    const int pixels = int(std::lround(FInfoPane->width() * scale));
    WriteWorkspaceRightPaneSize(pixels, PixelToMilliPtForScale(pixels, float(scale)));
}

void TChartsWorkspaceDesignForm::LoadViewSettings()
{
    const TWorkspaceViewSettings settings = ReadWorkspaceViewSettings();
    // Without a stored key the window keeps the view, the tree mode and the sorting it has.
    if (!settings.KeyExists)
        return;
    // A missing view flag means the list view, whereas the two values below are left alone when
    // they are missing.
    FObjectListFrame->SetShownView(settings.IsGridView.value_or(false));
    if (settings.IsFlattenTree)
        FInfoPane->SetIsFlattenTree(*settings.IsFlattenTree);
    if (settings.DashboardObjectListSortBy)
        SetDashboardObjectListSortBy(*settings.DashboardObjectListSortBy);
}

// A missing column or order is filled in from the list's present one, so a half-stored setting
// still gives a pair.
void TChartsWorkspaceDesignForm::LoadSortSettings()
{
    const TWorkspaceViewSettings settings = ReadWorkspaceViewSettings();
    TChartsListViewColumn column = settings.SortColumn.value_or(FObjectListFrame->ColumnSort());
    TSortOrder order = settings.SortOrder.value_or(FObjectListFrame->ColumnSortOrder());
    // Column and order are valid only together: if either is "none", both become "none", so the
    // list never gets a column without an order or the reverse.
    if (column == lcNone || order == sortOrderNone) {
        column = lcNone;
        order = sortOrderNone;
    }
    FObjectListFrame->SetColumnSort(column, order);
    FObjectListFrame->UpdateListViewColumns();
}

// Works out the width in device pixels, turns it back into the widget's own units and gives the
// rest of the splitter to the views.
void TChartsWorkspaceDesignForm::LoadRightPaneSize()
{
    const double scale = devicePixelRatioF();
    // Until the pane has been given a width (by the user or a stored one) its
    // width is only the splitter's first share out: it starts from its first width.
    const bool sized = FInfoPane->property(PaneSizedProperty).toBool();
    // At a scale of 1.5 a pane not sized yet counts as 320 * 1.5 = 480 pixels, whatever the
    // splitter has given it so far.
    const int current = int(std::lround((sized ? FInfoPane->width() : FirstRightPaneWidth) * scale));
    // The 120 is a floor in the widget's units, 180 pixels at a scale of 1.5; it also covers a
    // size hint that is invalid and so negative.
    const int minimum = int(std::lround(qMax(FInfoPane->minimumSizeHint().width(), 120) * scale));
    const int pixels =
        WorkspaceRightPaneWidth(current, ReadWorkspaceViewSettings(), milliPtToPixel, scale, minimum);
    QSplitter *splitter = FObjectListFrame->BodySplitter();
    // Splitter sizes are in the widget's units, so 480 pixels at 1.5 become 320 again.
    const int width = int(std::lround(pixels / scale));
    QList<int> sizes = splitter->sizes();
    int total = 0;
    for (int size : std::as_const(sizes))
        total += size;
    // Before the first layout the sizes can add up to 0. At least three times the pane's width is
    // then assumed: for 320 that is 960, shared out as 640 and 320.
    if (total <= 0)
        total = qMax(splitter->width(), width * 3);
    splitter->setSizes({qMax(0, total - width), width});
    // From now on the pane's real width is the starting point for another call.
    FInfoPane->setProperty(PaneSizedProperty, true);
    // A splitter not laid out yet shares its first size out in proportion;
    // once laid out the pane takes its width and the views the rest.
    QPointer<QSplitter> guard(splitter);
    // Runs when control is back in the event loop. The splitter is the timer's context, so the
    // call is dropped if it is deleted first, and the width is held by value.
    QTimer::singleShot(0, splitter, [guard, width] {
        if (!guard)
            return;
        int all = 0;
        for (int size : guard->sizes())
            all += size;
        // A splitter no wider than the pane is left alone, since the views would get nothing; with
        // 1200 in all the sizes become 880 and 320.
        if (all > width)
            guard->setSizes({all - width, width});
    });
}

// Places the window from the stored position or, without one, centred on the screen with a size
// that suits it. A reference window overrides the position but not the size.
void TChartsWorkspaceDesignForm::SetInitialPlacement(QWidget *reference)
{
    const QString path = QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\Pos");
    // The screen is the reference's own, or else the primary one; if there is none at all, a fixed
    // area stands in for it below.
    QScreen *screen = reference && reference->screen() ? reference->screen() : QGuiApplication::primaryScreen();
    // A stored place is fitted into the work area of its monitor.
    FMaximizeNeeded = false;
    const bool placed = ReadFormPlacement(path, this, true, FMaximizeNeeded);
    if (!placed) {
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
        const TInitialPlacement placement = InitialPlacementForMonitor(area.size(), 1.0);
        resize(placement.Size.boundedTo(area.size()));
        // Comes after resize because rect() must have the new size. In an area of 1920 by 1040 a
        // window of 1200 by 800 goes to (959, 519) - (599, 399) = (360, 120).
        move(area.center() - rect().center());
        FMaximizeNeeded = placement.Maximized;
    }
    // Set off by 20 to the right and down, so the reference window stays visible behind; this
    // replaces a stored or centred position.
    if (reference)
        move(reference->pos() + QPoint(20, 20));
    // Maximizing comes last, so the size and position above are set while the window is not yet
    // maximized by this method; the other state flags are kept.
    if (FMaximizeNeeded)
        setWindowState(windowState() | Qt::WindowMaximized);
}
