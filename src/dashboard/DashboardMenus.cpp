// The dashboard designer's actions and menus: the main menu bar shown in
// focus mode, the view menu the workspace window borrows, the object-list
// sort and the arrange commands. Save, undo, redo, help and the window
// commands are the workspace window's: they run its action of the same name.
#include "ChartsDashboardDesignForm.h"
#include "Localization.h"
#include "ShortCutOverlay.h"

#include "CCZelmora.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DashboardDesignSupport.h"
#include "NotBuiltCommands.h"
#include "DesignerWorkspaceCommands.h"
#include "SettingsStore.h"
#include "ZDrawObjectListFrame.h"
#include "libtarn.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

using namespace dashboarddesign;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

// The window commands the main menu bar lists.
struct TChartsDashboardDesignForm::TMenuCommands {
    // The order of these members is part of the contract: CreateWindowCommands fills the struct by
    // position and CreateMainMenuBar unpacks it by position. All are QAction pointers, so a member
    // moved here but not there still compiles and puts the wrong command in a menu.
    QAction *acSave = nullptr;
    QAction *acSaveAs = nullptr;
    QAction *acSaveToFile = nullptr;
    QAction *acSaveToZelmora = nullptr;
    QAction *acUndo = nullptr;
    QAction *acRedo = nullptr;
    QAction *acWindowBringToFront = nullptr;
    QAction *acHelp = nullptr;
    QAction *acHide = nullptr;
    QAction *acNextWindow = nullptr;
    QAction *acRefreshData = nullptr;
    QAction *acPresent = nullptr;
    QAction *acFocusMode = nullptr;
};

// The order matters. The window commands fill the local struct that the menu bar reads, and the
// sort actions must exist before CreateMainMenuBar adds them to the view menu. The struct can die
// at the end because the actions themselves are children of the form.
void TChartsDashboardDesignForm::CreateMenus()
{
    TMenuCommands commands;
    CreateWindowCommands(commands);
    CreateObjectListSortActions();
    CreateArrangeActions();
    CreateMainMenuBar(commands);
    ConnectViewSwitches();
}

// The file, edit and window commands, most of them forwarded to the
// workspace window, and the dashboard's own view commands.
void TChartsDashboardDesignForm::CreateWindowCommands(TMenuCommands &commands)
{
    // Makes a command that does nothing itself: a click runs the workspace window's action called
    // name. The lambda keeps the bare pointer, so name must be a string literal or otherwise
    // outlive the action.
    auto forwarded = [this](const char *name, const QString &caption) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        // The mark carries the name of the workspace window's action, which need not be the object
        // name of this one, as acWindowBringToFront below shows.
        MarkForwardedCommand(action, QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, name] { RunWorkspaceWindowCommand(this, QString::fromLatin1(name)); });
        return action;
    };
    const QString ellipsis = QStringLiteral("...");
    QAction *acSave = forwarded("acSave", Localization::rsSave);
    QAction *acSaveAs = forwarded("acSaveAs", Localization::rsDSDSaveAs + ellipsis);
    QAction *acSaveToFile = forwarded("acSaveToFile", Localization::rsDSDSaveToFile + ellipsis);
    QAction *acSaveToZelmora = forwarded("acSaveToZelmora", Localization::rsDSDSaveToZelmora + ellipsis);
    QAction *acUndo = forwarded("acUndo", Localization::rsFilterUndo);
    QAction *acRedo = forwarded("acRedo", Localization::rsFilterRedo);
    // Named apart from the arrange command "Bring to Front" of the canvas.
    auto *acWindowBringToFront = new QAction(Localization::rsBringToFront, this);
    acWindowBringToFront->setObjectName(QStringLiteral("acWindowBringToFront"));
    MarkForwardedCommand(acWindowBringToFront, QStringLiteral("acBringToFront"));
    // Written out instead of using forwarded because the two names differ and because the action's
    // data goes along. The data is read at the click, so a value set after this connection still
    // counts.
    connect(acWindowBringToFront, &QAction::triggered, this, [this, acWindowBringToFront] {
        RunWorkspaceWindowCommand(this, QStringLiteral("acBringToFront"), acWindowBringToFront->data());
    });
    QAction *acHelp = forwarded("acHelp", Localization::rsDSDProductName + QStringLiteral(" ") + Localization::rsDSDMenuHelp);
    auto *acHide = new QAction(Localization::rsDSDHide, this);
    // As the tab's own close: the tab goes with the designer.
    connect(acHide, &QAction::triggered, this,
            [this] { EndObjectDesign(this, FWorkspaceDesignFormHandle, FDashboardHandle); });
    QAction *acNextWindow = forwarded("acNextWindow", Localization::rsDSDNextWindow);

    auto *acRefreshData = new QAction(Localization::rsDSDRefreshData, this);
    acRefreshData->setObjectName(QStringLiteral("acRefreshData"));
    acRefreshData->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    auto *acPresent = new QAction(Localization::rsChartStripPresent, this);
    acPresent->setObjectName(QStringLiteral("acPresent"));
    acPresent->setShortcut(QKeySequence(Qt::Key_F5));
    // Kept in members as well as in the struct, since the struct is gone once CreateMenus returns.
    FacRefreshData = acRefreshData;
    FacPresent = acPresent;
    connect(acRefreshData, &QAction::triggered, this, [this] { RefreshData(); });
    connect(acPresent, &QAction::triggered, this, [this] { acPresentExecute(false); });
    auto *acFocusMode = new QAction(Localization::rsDSDFocusMode, this);
    acFocusMode->setObjectName(QStringLiteral("acFocusMode"));
    acFocusMode->setShortcut(QKeySequence(Qt::Key_F11));
    acFocusMode->setCheckable(true);
    // Qt flips a checkable action before it emits triggered. The check mark is therefore put back
    // to the mode still in force, and FocusModeExecute does the actual switch. With focus mode
    // off, a click checks the item, this line unchecks it, and then the mode changes. setChecked
    // does not emit triggered, so the handler does not call itself.
    connect(acFocusMode, &QAction::triggered, this, [this, acFocusMode] {
        acFocusMode->setChecked(IsFocusMode());
        FocusModeExecute(this);
    });
    // The menu items show the shortcuts; the window's own key handling acts.
    for (QAction *action : {acRefreshData, acPresent, acFocusMode})
        action->setShortcutContext(Qt::WidgetShortcut);
    // Filled by position, in the order the struct declares its members.
    commands = {acSave, acSaveAs, acSaveToFile, acSaveToZelmora, acUndo, acRedo, acWindowBringToFront, acHelp, acHide, acNextWindow, acRefreshData, acPresent, acFocusMode};
}

void TChartsDashboardDesignForm::CreateObjectListSortActions()
{
    // The object-list sort: one of three, z-order first.
    auto *sortGroup = new QActionGroup(this);
    // Builds one checkable sort command. The group is exclusive by default, so checking one action
    // unchecks the other two. sortBy is the code handed to the workspace: 0 for z-order, 1 for
    // name, 2 for type.
    auto sortAction = [this, sortGroup](const QString &caption, qint32 sortBy) {
        auto *action = new QAction(caption, this);
        action->setCheckable(true);
        sortGroup->addAction(action);
        // Connected to triggered and not to toggled: UpdateObjectListSortBy changes the check
        // marks with setChecked, which would otherwise start the command again.
        connect(action, &QAction::triggered, this, [this, sortBy] {
            // The order is the window's, for every dashboard designer; it
            // answers by applying it here too.
            if (TChartsWorkspaceDesignForm *owner = WorkspaceWindowOf(this)) {
                // Nothing more is done here on this path, because the owner passes the order back
                // to this designer too.
                owner->SetDashboardObjectListSortBy(sortBy);
                return;
            }
            // Without a workspace window the order goes straight to the library context. The
            // context stays null when the core facade or the workspace handle is missing, and then
            // the library step is skipped.
            void *context = CoreFacade && FWorkspaceDesignFormHandle
                                ? CoreFacade->chartsWorkspaceObtainDVContext(FWorkspaceDesignFormHandle)
                                : nullptr;
            if (context && tarn::dv_workspaceSetDashboardObjectListSortBy)
                tarn::dv_workspaceSetDashboardObjectListSortBy(context, sortBy);
            // On this path nobody answers back, so the designer applies the order to its own menu
            // and list, even when no context was found.
            ApplyObjectListSortBy(sortBy);
        });
        return action;
    };
    // The codes must match the comparisons in UpdateObjectListSortBy, which turns the same numbers
    // back into check marks.
    FacObjectListSortByName = sortAction(Localization::rsSortByName, 1);
    FacObjectListSortByType = sortAction(Localization::rsSortByType, 2);
    FacObjectListSortByZOrder = sortAction(Localization::rsSortByZOrder, 0);
    // Sets the starting check mark without running the command, since setChecked does not emit
    // triggered. Nothing is sent to the workspace here.
    FacObjectListSortByZOrder->setChecked(true);
}

void TChartsDashboardDesignForm::CreateArrangeActions()
{
    // The arrange commands on the selection of the current page.
    auto arrange = [this](const char *name, const QString &caption, std::function<void()> run) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [run] { run(); });
        // Stored with its name, so a command can be found by name later; the entries stand in the
        // order of the calls below.
        FArrangeActions.append({QByteArray(name), action});
    };
    arrange("acDeleteObjects", Localization::rsListDeleteSelected, [this] { acDeleteObjectsExecute(); });
    arrange("acBringToFront", Localization::rsBringToFront, [this] { acBringToFrontExecute(); });
    arrange("acBringToBack", Localization::rsSendToBack, [this] { acBringToBackExecute(); });
    // The library function is named inside the lambda, so its pointer is read when the command
    // runs and not when the action is made. The other align and distribute commands work the same
    // way.
    arrange("acAlignLeft", Localization::rsAlignLeft, [this] { acAlignExecute(tarn::dv_alignSelectedDashboardObjectsToLeft); });
    // The names and captions cross over: acAlignVCenter aligns to the vertical centre line and
    // reads as Center, while acAlignHCenter aligns to the horizontal one and reads as Middle.
    arrange("acAlignVCenter", Localization::rsAlignCenter,
            [this] { acAlignExecute(tarn::dv_alignSelectedDashboardObjectsToVerticalCenter); });
    arrange("acAlignRight", Localization::rsAlignRight, [this] { acAlignExecute(tarn::dv_alignSelectedDashboardObjectsToRight); });
    arrange("acAlignTop", Localization::rsAlignTop, [this] { acAlignExecute(tarn::dv_alignSelectedDashboardObjectsToTop); });
    arrange("acAlignHCenter", Localization::rsAlignMiddle,
            [this] { acAlignExecute(tarn::dv_alignSelectedDashboardObjectsToHorizontalCenter); });
    arrange("acAlignBottom", Localization::rsAlignBottom,
            [this] { acAlignExecute(tarn::dv_alignSelectedDashboardObjectsToBottom); });
    arrange("acDistributeHorz", Localization::rsHorizontal, [this] { acAlignExecute(tarn::dv_distributeHorizontally); });
    arrange("acDistributeVert", Localization::rsVertical, [this] { acAlignExecute(tarn::dv_distributeVertically); });
}

void TChartsDashboardDesignForm::CreateMainMenuBar(const TMenuCommands &commands)
{
    // Unpacked by position, so this list must name the commands in the order of the struct's
    // members.
    const auto &[acSave, acSaveAs, acSaveToFile, acSaveToZelmora, acUndo, acRedo, acWindowBringToFront, acHelp, acHide,
                 acNextWindow, acRefreshData, acPresent, acFocusMode] = commands;

    // The main menu bar, shown in focus mode only.
    FActionMainMenuBar = new QMenuBar(this);
    FActionMainMenuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    FActionMainMenuBar->hide();
    QMenu *file = FActionMainMenuBar->addMenu(Localization::rsDSDMenuFile);
    file->addActions({acSave, acSaveAs, acSaveToFile, acSaveToZelmora});
    file->addSeparator();
    file->addAction(acHide);
    QMenu *edit = FActionMainMenuBar->addMenu(Localization::rsDSDMenuEdit);
    edit->addActions({acUndo, acRedo});
    // Kept in a member because ObtainViewActionClients hands out this menu's actions. What is
    // added here therefore also reaches the workspace window's view menu.
    FViewMenu = FActionMainMenuBar->addMenu(Localization::rsView);
    // The panel, grid and guide switches are not created in this file's menu code; they must exist
    // before CreateMenus runs, or null pointers would go into the menu.
    FViewMenu->addActions({FacShowLeftPanel, FacShowRightPanel});
    FViewMenu->addSeparator();
    FViewMenu->addActions({FacShowGrid, FacSnapToGrid});
    QMenu *guides = FViewMenu->addMenu(Localization::rsAlignmentGuide);
    guides->addAction(FacShowAlignmentGuide);
    guides->addSeparator();
    guides->addActions({FacShowAlignmentCenter, FacShowAlignmentEdges, FacShowAlignmentSize,
                        FacShowAlignmentDistribute});
    FViewMenu->addSeparator();
    FViewMenu->addActions({acRefreshData, acPresent});
    FViewMenu->addSeparator();
    FViewMenu->addAction(acFocusMode);
    FViewMenu->addSeparator();
    FViewMenu->addActions({FacObjectListSortByName, FacObjectListSortByType, FacObjectListSortByZOrder});
    QMenu *windowMenu = FActionMainMenuBar->addMenu(Localization::rsDSDMenuWindow);
    windowMenu->addActions({acNextWindow, acWindowBringToFront});
    // The menu lists the open windows each time it opens; an entry brings
    // its window to the front through the workspace window's command.
    // The commands are captured by name: a lambda cannot capture a structured
    // binding everywhere this builds.
    connect(windowMenu, &QMenu::aboutToShow, this,
            [this, windowMenu, acWindowBringToFront = acWindowBringToFront, acNextWindow = acNextWindow] {
                // The two fixed commands go along with the menu, so that DrawWindowMenu can tell
                // them from the window entries it lists.
                DrawWindowMenu(windowMenu, acWindowBringToFront, acNextWindow);
            });
    QMenu *help = FActionMainMenuBar->addMenu(Localization::rsDSDMenuHelp);
    help->addAction(acHelp);
    auto *acShowShortcutsSheet = new QAction(Localization::rsKeyboardShortcuts, this);
    acShowShortcutsSheet->setObjectName(QStringLiteral("acShowShortcutsSheet"));
    acShowShortcutsSheet->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+/")));
    // The menu shows the key; the window's own key handling acts on it.
    acShowShortcutsSheet->setShortcutContext(Qt::WidgetShortcut);
    connect(acShowShortcutsSheet, &QAction::triggered, this, [this] { ShowShortCutOverlay(); });
    help->addAction(acShowShortcutsSheet);

    // Entering the menus: the forwarded commands look like the workspace
    // window's.
    auto mirror = [this](QMenu *menu, std::initializer_list<QAction *> actions) {
        // The braces at the call make a temporary array that is gone when the call returns. The
        // list copies the pointers first, so the lambda has its own to use each time the menu
        // opens.
        const QList<QAction *> mirrored(actions);
        connect(menu, &QMenu::aboutToShow, this, [this, mirrored] { FollowWorkspaceWindowCommands(this, mirrored); });
    };
    mirror(file, {acSave, acSaveAs, acSaveToFile, acSaveToZelmora});
    mirror(edit, {acUndo, acRedo});
}

void TChartsDashboardDesignForm::ConnectViewSwitches()
{
    // A click on a grid or guide switch goes to the workspace context and is
    // kept for the designers opened later; the guide kinds follow the guide.
    for (const TViewSwitch &view : ViewSwitches())
        connect(view.Action, &QAction::triggered, this, [this, view](bool on) {
            void *context = CoreFacade && FWorkspaceDesignFormHandle
                                ? CoreFacade->chartsWorkspaceObtainDVContext(FWorkspaceDesignFormHandle)
                                : nullptr;
            // Setter points to the library's function pointer, so the second dereference tests at
            // click time whether the function is there. If it is not, the setting is still written
            // below.
            if (context && *view.Setter)
                (*view.Setter)(context, ZBool(on ? 1 : 0));
            SettingsKey key;
            // Written even when there is no workspace context, as 1 or 0 under the switch's own
            // name. If the key does not open, the click still has its effect in this session.
            if (key.open(SettingsRoot::CurrentUser, QString::fromLatin1(ChartsWorkspaceKey), true))
                key.writeDWord(QString::fromLatin1(view.Name), on ? 1 : 0);
            // The guide kinds are only greyed out when the guide goes off. Their check marks stay,
            // so turning the guide on again brings back the earlier choice.
            if (view.Action == FacShowAlignmentGuide)
                for (QAction *kind :
                     {FacShowAlignmentCenter, FacShowAlignmentEdges, FacShowAlignmentSize, FacShowAlignmentDistribute})
                    kind->setEnabled(on);
        });
}

QList<QAction *> TChartsDashboardDesignForm::ObtainViewActionClients() const
{
    // Separators and the entry of the guide submenu are in the list too. The actions still belong
    // to this form, so the borrower must not delete them. Before the menus are built the list is
    // empty.
    return FViewMenu ? FViewMenu->actions() : QList<QAction *>();
}

// Brings the check marks and the list's sort code into line with sortBy, without sending anything
// to the workspace. With 2, only the type action ends up checked; a code outside 0 to 2 leaves
// none checked.
void TChartsDashboardDesignForm::UpdateObjectListSortBy(qint32 sortBy)
{
    FacObjectListSortByName->setChecked(sortBy == 1);
    FacObjectListSortByType->setChecked(sortBy == 2);
    FacObjectListSortByZOrder->setChecked(sortBy == 0);
    // The list follows the order from its next refresh on.
    if (FZDrawObjectListFrame)
        FZDrawObjectListFrame->SetSortBy(sortBy);
}

// Does what UpdateObjectListSortBy does and then refreshes the list at once, so the new order
// shows without waiting for another change.
void TChartsDashboardDesignForm::ApplyObjectListSortBy(qint32 sortBy)
{
    UpdateObjectListSortBy(sortBy);
    if (FZDrawObjectListFrame)
        FZDrawObjectListFrame->RefreshObjectList(true);
}

void TChartsDashboardDesignForm::ShowShortCutOverlay()
{
    // The sheet is passed as a function, so the overlay can ask for its content when it needs it
    // and sees the menus as they are then.
    ShowFormShortCutOverlay(
        this, [this] { return ShortCutSheet(); }, IsDarkThemeActive(), [this](int value) { return ScaleValue(value); });
}

// Starts with the sections of ObtainedShortCutSheet and adds one for each top-level entry of the
// menu bar that has a menu. The menu bar must exist, so CreateMenus has to come first.
TShortCutSheet TChartsDashboardDesignForm::ShortCutSheet()
{
    TShortCutSheet sheet = ObtainedShortCutSheet();
    if (sheet.Title.isEmpty())
        sheet.Title = Localization::rsKeyboardShortcuts;
    for (QAction *menuAction : FActionMainMenuBar->actions()) {
        QMenu *menu = menuAction->menu();
        if (!menu)
            continue;
        QList<QAction *> commands;
        // A std::function and not a plain lambda, because it calls itself for submenus. It walks
        // depth first, so the alignment guide entries land in the View section, at the place where
        // their submenu stands. The captures by reference are fine because it runs only inside
        // this loop pass.
        const std::function<void(QMenu *)> collect = [&commands, &collect](QMenu *m) {
            for (QAction *action : m->actions()) {
                // The submenu's own entry is left out and replaced by its content. isVisible is
                // the action's own flag, so the commands count even while the menu bar is hidden.
                if (action->menu())
                    collect(action->menu());
                else if (!action->isSeparator() && action->isVisible())
                    commands.append(action);
            }
        };
        collect(menu);
        QString title = menuAction->text();
        // Takes out the mark for the access key, so a menu text "&File" would head its section as
        // "File".
        title.remove(QLatin1Char('&'));
        sheet.Sections.append(ShortCutSheetOfActions(commands, nullptr, title).Sections);
    }
    return sheet;
}
