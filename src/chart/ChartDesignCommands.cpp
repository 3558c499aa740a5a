// The chart designer's window-level commands: the main menu bar (shown only
// in focus mode) with its File, Edit, View, Window and Help menus, and the
// status bar with the present button and the three pane buttons.
//
// Save, Undo, Help, Next Window and the like run the workspace window's
// command of the same name; Hide closes the designer; the View menu's
// filter toggles and Refresh Data are the header strip's; the pane toggles
// show and hide the panes; Present shows the chart alone in the presentation
// window.
#include "ChartsChartDesign.h"

#include "CMChartsChart.h"
#include "Localization.h"
#include "CMChartsDashboard.h"
#include "ChartsDashboardPresent.h"
#include "ChartsInfoStatus.h"
#include "CollectionTypes.h"
#include "DarkTheme.h"
#include "FilterNestedListFrame.h"
#include "SortEditorFrame.h"
#include "DesignerWorkspaceCommands.h"
#include "ImageLoadFunctions.h"
#include "NotBuiltCommands.h"
#include "ResourcePictures.h"
#include "VFView.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caption is held by address, so its text is read when SetupCommands makes the actions, not
// when this table is set up. A null shortcut leaves the action without a key.
struct TCommandText {
    const char *name;
    const QString *caption;
    const char *shortcut;
};

// Every action with its caption and shortcut, in the order of the menus.
const TCommandText CommandTexts[] = {
    {"acSave", &Localization::rsSave, "Ctrl+S"},
    {"acSaveAs", &Localization::rsWASaveAs, "Ctrl+Shift+S"},
    {"acSaveToFile", &Localization::rsWASaveAsExternalFile, nullptr},
    {"acSaveToZelmora", &Localization::rsWASaveToZelmora, nullptr},
    {"acHide", &Localization::rsDSDHide, nullptr},
    {"acUndo", &Localization::rsDSDUndo, "Ctrl+Z"},
    {"acRedo", &Localization::rsDSDRedo, "Ctrl+Y"},
    {"acShowLeftPanel", &Localization::rsCDShowDataSource, nullptr},
    {"acShowTopPanel", &Localization::rsCDShowMetric, nullptr},
    {"acShowRightPanel", &Localization::rsDSDShowProperties, nullptr},
    {"acToggleDataFilter", &Localization::rsCDDataFilter, nullptr},
    {"acToggleDisplayFilter", &Localization::rsChartStripDisplayFilter, nullptr},
    {"acToggleSort", &Localization::rsChartStripSort, nullptr},
    {"acRefreshData", &Localization::rsCDRefreshData, "Ctrl+R"},
    {"acPresent", &Localization::rsCDPresent, "F5"},
    {"acFocusMode", &Localization::rsCDFocusMode, "F11"},
    {"acNextWindow", &Localization::rsDSDNextWindow, nullptr},
    {"acBringToFront", &Localization::rsBringToFront, nullptr},
    {"acHelp", &Localization::rsWAZelmoraBIHelp, nullptr},
};

// The workspace window's commands that this window's actions only run.
const char *const ForwardedCommands[] = {"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora",
                                         "acUndo", "acRedo",   "acNextWindow", "acHelp"};

// Gives no picture: LoadStatusBarGlyphs sets those of the three pane buttons, and repeats it on
// each call for a light or dark look.
QToolButton *statusButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFixedSize(21, 21);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(hint);
    return button;
}

} // namespace

// The name must be one of CommandTexts. Any other gives null, and the callers in these routines
// use the result without a test, so a renamed entry has to be renamed at each use.
QAction *TChartsChartDesignForm::CommandAction(const char *name) const
{
    return FCommandActions.value(QString::fromLatin1(name));
}

// Works in a fixed order: the actions first, since menus and connections look them up by name,
// then the menu bar, then the handlers. The handlers of the filter, sort, refresh and focus-mode
// commands are not connected here but in BindCriteriaCommands.
void TChartsChartDesignForm::SetupCommands()
{
    for (const TCommandText &text : CommandTexts) {
        auto *action = new QAction(*text.caption, this);
        action->setObjectName(QString::fromLatin1(text.name));
        if (text.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(text.shortcut)));
        FCommandActions.insert(action->objectName(), action);
    }
    for (const char *name : {"acShowLeftPanel", "acShowTopPanel", "acShowRightPanel", "acToggleDataFilter",
                             "acToggleDisplayFilter", "acToggleSort", "acFocusMode"})
        CommandAction(name)->setCheckable(true);
    // The panes start open, and SetupStatusBarLayout checks their buttons to match. setChecked
    // emits toggled but not triggered, so no pane routine runs from here.
    for (const char *name : {"acShowLeftPanel", "acShowTopPanel", "acShowRightPanel"})
        CommandAction(name)->setChecked(true);

    ActionMainMenuBar = new QMenuBar(this);
    ActionMainMenuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    // The bar has to be an ordinary widget of this window: it is placed in the window's layout and
    // shown or hidden with focus mode, which a platform's global menu bar would not follow.
    ActionMainMenuBar->setNativeMenuBar(false);
    QMenu *file = ActionMainMenuBar->addMenu(Localization::rsCDFile);
    for (const char *name : {"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora"})
        file->addAction(CommandAction(name));
    file->addSeparator();
    file->addAction(CommandAction("acHide"));
    QMenu *edit = ActionMainMenuBar->addMenu(Localization::rsDSDMenuEdit);
    edit->addAction(CommandAction("acUndo"));
    edit->addAction(CommandAction("acRedo"));
    FViewMenu = ActionMainMenuBar->addMenu(Localization::rsView);
    for (const char *name : {"acShowLeftPanel", "acShowTopPanel", "acShowRightPanel"})
        FViewMenu->addAction(CommandAction(name));
    FViewMenu->addSeparator();
    for (const char *name : {"acToggleDataFilter", "acToggleDisplayFilter", "acToggleSort"})
        FViewMenu->addAction(CommandAction(name));
    FViewMenu->addSeparator();
    FViewMenu->addAction(CommandAction("acRefreshData"));
    FViewMenu->addAction(CommandAction("acPresent"));
    // Kept in a field so that FollowViewMenu can hide it along with the focus-mode entry;
    // otherwise the menu would end in a bare line.
    FFocusModeSeparator = FViewMenu->addSeparator();
    FViewMenu->addAction(CommandAction("acFocusMode"));
    FWindowMenu = ActionMainMenuBar->addMenu(Localization::rsDSDMenuWindow);
    QMenu *help = ActionMainMenuBar->addMenu(Localization::rsDSDMenuHelp);
    help->addAction(CommandAction("acHelp"));
    // States are fetched when a menu is about to open, so whichever menu is opened first finds its
    // entries up to date.
    for (QMenu *menu : {file, edit, FViewMenu, FWindowMenu, help})
        connect(menu, &QMenu::aboutToShow, this, [this] { ActionMainMenuBarEnterMenuLoop(); });
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, ActionMainMenuBar);
    SetMainMenuBar(ActionMainMenuBar);
    // Stays hidden until FocusModeChanged shows it.
    ActionMainMenuBar->hide();

    // Each handler captures its own copy of the command name, because it runs long after this loop
    // has ended.
    for (const char *name : ForwardedCommands) {
        const QString command = QString::fromLatin1(name);
        connect(CommandAction(name), &QAction::triggered, this,
                [this, command] { RunWorkspaceWindowCommand(this, command); });
        MarkForwardedCommand(CommandAction(name), command);
    }
    // A Window-menu entry puts its window into the action's data.
    connect(CommandAction("acBringToFront"), &QAction::triggered, this, [this] {
        // The data is read when the action is triggered, not when it is connected, so the target
        // window must be in the action before the trigger.
        RunWorkspaceWindowCommand(this, QStringLiteral("acBringToFront"), CommandAction("acBringToFront")->data());
    });
    MarkForwardedCommand(CommandAction("acBringToFront"), QStringLiteral("acBringToFront"));
    // As the tab's own close: the tab goes with the designer.
    connect(CommandAction("acHide"), &QAction::triggered, this,
            [this] { EndObjectDesign(this, FWorkspaceDesignFormHandle, FChartHandle); });
    connect(CommandAction("acPresent"), &QAction::triggered, this, &TChartsChartDesignForm::acPresentExecute);
    // Must come before the pane connections below, which use the btLeftPanel, btTopPanel and
    // btRightPanel it creates.
    SetupStatusBarLayout();

    // The pane toggles and their status-bar buttons.
    const std::pair<const char *, void (TChartsChartDesignForm::*)()> panes[] = {
        {"acShowLeftPanel", &TChartsChartDesignForm::acShowLeftPanelExecute},
        {"acShowTopPanel", &TChartsChartDesignForm::acShowTopPanelExecute},
        {"acShowRightPanel", &TChartsChartDesignForm::acShowRightPanelExecute}};
    for (const auto &[name, execute] : panes)
        connect(CommandAction(name), &QAction::triggered, this, execute);
    const std::pair<QToolButton *, const char *> buttons[] = {
        {btLeftPanel, "acShowLeftPanel"}, {btTopPanel, "acShowTopPanel"}, {btRightPanel, "acShowRightPanel"}};
    // A click goes through the action instead of moving the pane itself, so menu and button share
    // one path. With a pane open, the click unchecks the button, the trigger unchecks the action,
    // and the routine then finds both at false. Coming from the menu, the routine's setChecked on
    // the button emits no clicked, so nothing runs in a circle.
    for (const auto &[button, name] : buttons)
        connect(button, &QToolButton::clicked, CommandAction(name), &QAction::trigger);
}

// The action's check is the one that counts; button and pane are set from it. A checkable action
// flips before it emits triggered, so isChecked already gives the wanted state. The other two pane
// routines rest on the same order.
void TChartsChartDesignForm::acShowLeftPanelExecute()
{
    const bool shown = CommandAction("acShowLeftPanel")->isChecked();
    btLeftPanel->setChecked(shown);
    plLeft->setVisible(shown);
}

void TChartsChartDesignForm::acShowRightPanelExecute()
{
    const bool shown = CommandAction("acShowRightPanel")->isChecked();
    btRightPanel->setChecked(shown);
    plRight->setVisible(shown);
}

void TChartsChartDesignForm::acShowTopPanelExecute()
{
    const bool shown = CommandAction("acShowTopPanel")->isChecked();
    btTopPanel->setChecked(shown);
    // This pane is made of four widgets, two of them borders, and all four have to take the same
    // visibility.
    plChartType->setVisible(shown);
    plChartTypeBorder->setVisible(shown);
    plSetting->setVisible(shown);
    plSettingBorder->setVisible(shown);
    // The sort pane belongs with the wells; the filter panes stay open.
    if (!shown && FInfoStatusPanel && FInfoStatusPanel->ToggleSortButton()->isChecked())
        FInfoStatusPanel->ShowSort(false);
}

// Reached from the menu action, the status-bar button and F5 in FormKeyDown. Without a chart or a
// dashboard it still calls Present, with a null DashboardHandle.
void TChartsChartDesignForm::acPresentExecute()
{
    // The chart's own dashboard, its page and its library dashboard, read
    // now: libkor makes them with the chart's diagram.
    void *dashboard = nullptr;
    TChartsDashboardPresentForm::TPresentArgs args;
    // The block limits the chart's read bracket: it ends here, before the one on the dashboard is
    // made. Only the plain handle is carried out of it.
    if (FChartHandle) {
        TCMChartsChart chart;
        chart.FCCHandle = FChartHandle;
        TCMAccessBracket bracket(chart, TCMAccessBracket::Read);
        dashboard = chart.DashboardForPresent();
    }
    if (dashboard) {
        TCMChartsDashboard board;
        board.FCCHandle = dashboard;
        TCMAccessBracket bracket(board, TCMAccessBracket::Read);
        args.DVDiagramHandle = board.GetCurrentDiagram();
        args.DVDashboardHandle = board.GetDVDashboard();
    }
    // Stored even when null, so that the dashboard of an earlier presentation does not stay in the
    // field.
    FDashboardHandleForPresent = dashboard;
    args.VFContext = FVFView ? FVFView->VFContext() : nullptr;
    args.WorkspaceDesignFormHandle = FWorkspaceDesignFormHandle;
    args.ChartHandle = FChartHandle;
    args.DashboardHandle = dashboard;
    // The callback moves the keyboard focus to the chart view, and leaves a view alone that is
    // hidden, disabled or already focused.
    TChartsDashboardPresentForm::Present(this, args, [this] {
        if (FVFView && !FVFView->hasFocus() && FVFView->isVisible() && FVFView->isEnabled())
            FVFView->setFocus();
    });
}

// Serves the keys that eventFilter leaves out, those pressed while the form itself has the focus.
// It also gets keys that a child control has declined; for these FormKeyDown is asked a second
// time.
void TChartsChartDesignForm::keyPressEvent(QKeyEvent *event)
{
    if (FormKeyDown(event)) {
        event->accept();
        return;
    }
    TDockableBaseForm::keyPressEvent(event);
}

bool TChartsChartDesignForm::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the focused control first and then, while it is not
    // taken, each parent: only the first delivery inside this window is
    // previewed.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // The cast is sound because isWidgetType was tested just above. Returning true below ends
        // the delivery, so a key the form takes never reaches the focused control, for example as
        // typed text in an edit box. The form itself is left to keyPressEvent, or it would see its
        // own keys twice.
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == QApplication::focusWidget() && widget != this && isAncestorOf(widget) &&
            FormKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return TDockableBaseForm::eventFilter(watched, event);
}

// Returns true only when the key has been used up; both callers then stop passing it on. Criteria
// keys are tried before the window's own Ctrl+R and F5.
bool TChartsChartDesignForm::FormKeyDown(QKeyEvent *event)
{
    // The presentation has the keys while it is open.
    if (!event || TChartsDashboardPresentForm::PresentationWindow())
        return false;
    // The modifiers are compared as a whole below: Ctrl+R refreshes, Ctrl+Shift+R does not. The
    // keypad flag is taken out first, as it would spoil an exact match.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // A criteria key is settled here. If no pane takes it the answer is false, and the keys below
    // are not tried.
    if (editorframes::IsCriteriaListKey(event, true))
        return ForwardKeyToCriteria(event);
    switch (event->key()) {
    case Qt::Key_R:
        // A hidden refresh button means no refresh, by key as well as by menu;
        // BindCriteriaCommands makes the same test. When it fails the key goes on to the focused
        // control.
        if (modifiers == Qt::ControlModifier && FInfoStatusPanel && FInfoStatusPanel->RefreshButton()->isVisible()) {
            RefreshData();
            return true;
        }
        return false;
    case Qt::Key_F5:
        // The modifiers are not looked at here, so Shift+F5 or Ctrl+F5 presents too.
        acPresentExecute();
        return true;
    default:
        return false;
    }
}

// Hands the key to one pane at most: the first, in the order data filter, display filter, sort,
// that is both open and has its view active. With several panes open it is therefore the active
// view that decides, and the order matters only if more than one reports itself active.
bool TChartsChartDesignForm::ForwardKeyToCriteria(QKeyEvent *event)
{
    // The panes take a virtual-key number and a shift state instead of Qt's event, so both are
    // translated before a pane is chosen.
    quint16 key = VirtualKeyOfQtKey(event->key());
    const TShiftState shift = ShiftStateOf(event);
    // isVisible is false for a null-parented or nested frame that is not on screen too, so a frame
    // inside a hidden pane counts as closed.
    const auto open = [](QWidget *frame) { return frame && frame->isVisible(); };
    if (open(FDataFilterNestedListFrame) && FDataFilterNestedListFrame->FilterViewActive())
        FDataFilterNestedListFrame->HandleKeyDown(this, key, shift);
    else if (open(FDisplayFilterNestedListFrame) && FDisplayFilterNestedListFrame->FilterViewActive())
        FDisplayFilterNestedListFrame->HandleKeyDown(this, key, shift);
    else if (open(FSortNestedListFrame) && FSortNestedListFrame->SortViewActive())
        FSortNestedListFrame->HandleKeyDown(this, key, shift);
    else
        return false;
    // Taken once handed over, whatever the pane made of it.
    return true;
}

// Needs the actions of SetupCommands, and the header strip must exist before any of these commands
// can be triggered: the handlers use FInfoStatusPanel without a null test.
void TChartsChartDesignForm::BindCriteriaCommands()
{
    // The filter toggles are the header strip's, and follow it.
    const std::pair<const char *, void (TChartsInfoStatusPanel::*)()> toggles[] = {
        {"acToggleDataFilter", &TChartsInfoStatusPanel::ToggleDataFilter},
        {"acToggleDisplayFilter", &TChartsInfoStatusPanel::ToggleDisplayFilter},
        {"acToggleSort", &TChartsInfoStatusPanel::ToggleSort}};
    // The init-capture copies the method pointer; a structured binding cannot be captured by name
    // before C++20.
    for (const auto &[name, toggle] : toggles)
        connect(CommandAction(name), &QAction::triggered, this, [this, toggle = toggle] {
            (FInfoStatusPanel->*toggle)();
            // The trigger has already flipped the action's own check. Reading the strip again sets
            // it to the button's real state, so the two agree even if the strip did not switch.
            ActionMainMenuBarEnterMenuLoop();
        });
    connect(CommandAction("acRefreshData"), &QAction::triggered, this, [this] {
        if (FInfoStatusPanel->RefreshButton()->isVisible())
            RefreshData();
    });
    connect(CommandAction("acFocusMode"), &QAction::triggered, this, [this] { FocusModeExecute(this); });
}

// Expects TntStatusBar1 to exist and creates the buttons that the pane routines and
// LoadStatusBarGlyphs use without a test.
void TChartsChartDesignForm::SetupStatusBarLayout()
{
    auto *strip = new QWidget(TntStatusBar1);
    strip->setObjectName(QStringLiteral("plStatusPanels"));
    auto *panels = new QHBoxLayout(strip);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    laStatusPanel0 = new QLabel(strip);
    laStatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    // Only the label has a stretch factor, so it takes all spare width and the buttons stay
    // together at the far end.
    panels->addWidget(laStatusPanel0, 1);
    // Panel 1 holds the present button, panel 2 the pane buttons.
    btStatusBarPresent = statusButton(strip, "btStatusBarPresent", Localization::rsCDPresent);
    connect(btStatusBarPresent, &QToolButton::clicked, this, &TChartsChartDesignForm::acPresentExecute);
    btStatusBarPresent->hide();
    panels->addWidget(btStatusBarPresent);
    plLayout = new QWidget(strip);
    plLayout->setObjectName(QStringLiteral("plLayout"));
    auto *buttons = new QHBoxLayout(plLayout);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    btLeftPanel = statusButton(plLayout, "btLeftPanel", Localization::rsCDHideOrShowTheDataSource);
    btTopPanel = statusButton(plLayout, "btTopPanel", Localization::rsCDHideOrShowTheMetric);
    btRightPanel = statusButton(plLayout, "btRightPanel", Localization::rsCDHideOrShowTheProperties);
    for (QToolButton *button : {btLeftPanel, btTopPanel, btRightPanel}) {
        button->setCheckable(true);
        // Matches the initial check that SetupCommands gives the pane actions. A different start
        // would make the first click leave button and action apart until the routine sets the
        // button again.
        button->setChecked(true);
        buttons->addWidget(button);
    }
    panels->addWidget(plLayout);
    TntStatusBar1->addWidget(strip, 1);
    LoadStatusBarGlyphs(false);
}

// The dark pictures have the light ones' names plus a suffix: GLYPH_LEFTPANEL becomes
// GLYPH_LEFTPANEL_DARK. It can be called again at any change of theme, since it sets every
// property anew for either value.
void TChartsChartDesignForm::LoadStatusBarGlyphs(bool dark)
{
    const QString suffix = dark ? QStringLiteral("_DARK") : QString();
    const std::pair<QToolButton *, const char *> glyphs[] = {
        {btLeftPanel, "GLYPH_LEFTPANEL"}, {btTopPanel, "GLYPH_TOPPANEL"}, {btRightPanel, "GLYPH_RIGHTPANEL"}};
    for (const auto &[button, name] : glyphs) {
        const QPixmap pixmap = LoadScaledResourcePixmap(QString::fromLatin1(name) + suffix, ControlScaleFactor(button));
        // A picture that cannot be loaded clears the icon, so that the one of the previous theme
        // does not remain.
        button->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
    }
    QPalette palette = plLayout->palette();
    palette.setColor(QPalette::Window, dark ? QColor(0x40, 0x40, 0x40) : TntStatusBar1->palette().color(QPalette::Button));
    // The panel paints its own background only in the dark look, where it is the grey 64, 64, 64.
    // In the light look the fill is off and the status bar shows through.
    plLayout->setAutoFillBackground(dark);
    plLayout->setPalette(palette);
    for (QToolButton *button : {btLeftPanel, btTopPanel, btRightPanel})
        ApplyThemeToPaneToggle(button, dark);
}

void TChartsChartDesignForm::FocusModeChanged()
{
    TDockableBaseForm::FocusModeChanged();
    const bool focused = IsFocusMode();
    // Sets the check only; no triggered is emitted, so FocusModeExecute is not run again by the
    // change it has just made.
    CommandAction("acFocusMode")->setChecked(focused);
    if (FInfoStatusPanel)
        FInfoStatusPanel->UpdateFocusModeButtonState(focused);
    // In focus mode the window stands alone, without the workspace window's
    // menus: its own menu bar takes their place at its top.
    if (auto *outer = qobject_cast<QBoxLayout *>(layout()); outer && outer->indexOf(ActionMainMenuBar) != 0) {
        // indexOf gives -1 for a widget the layout does not hold, so this also places a bar that
        // SetupCommands could not insert.
        outer->removeWidget(ActionMainMenuBar);
        outer->insertWidget(0, ActionMainMenuBar);
    }
    ActionMainMenuBar->setVisible(focused);
    if (TntStatusBar1)
        SetStatusBar(TntStatusBar1);
}

// Hands out the menu's own actions, not copies: a trigger in the other menu runs this window's
// handlers, and a later state change shows in both. They still belong to this form and its menu,
// so the receiver must not delete them.
QList<QAction *> TChartsChartDesignForm::ObtainViewActionClients()
{
    // The workspace window shows these entries in its own View menu, whose
    // opening is no menu loop of this window's: they are brought up to date
    // here as the loop would.
    FollowViewMenu();
    return FViewMenu->actions();
}

// Runs before any menu of the bar opens and after each filter or sort toggle. It only reads states
// from elsewhere into the actions, so an extra call does no harm.
void TChartsChartDesignForm::ActionMainMenuBarEnterMenuLoop()
{
    QList<QAction *> followed;
    // acNextWindow and acHelp are forwarded as well but are not followed here; acNextWindow is
    // handed to DrawWindowMenu instead.
    for (const char *name : {"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora", "acUndo", "acRedo"})
        followed << CommandAction(name);
    FollowWorkspaceWindowCommands(this, followed);
    FollowViewMenu();
    DrawWindowMenu(FWindowMenu, CommandAction("acBringToFront"), CommandAction("acNextWindow"));
}

// Copies the header strip's button states into the View entries. setChecked emits no triggered, so
// the strip is not toggled back by being followed.
void TChartsChartDesignForm::FollowViewMenu()
{
    if (FInfoStatusPanel) {
        const std::pair<const char *, QToolButton *> toggles[] = {
            {"acToggleDataFilter", FInfoStatusPanel->ToggleDataFilterButton()},
            {"acToggleDisplayFilter", FInfoStatusPanel->ToggleDisplayFilterButton()},
            {"acToggleSort", FInfoStatusPanel->ToggleSortButton()}};
        for (const auto &[name, button] : toggles) {
            CommandAction(name)->setChecked(button->isChecked());
            CommandAction(name)->setEnabled(button->isEnabled());
        }
        // isHidden tells whether the button itself was hidden, whereas isVisible would also be
        // false while the window is off screen. The entry is thus not disabled just because a
        // parent is not shown at the moment.
        CommandAction("acRefreshData")->setEnabled(!FInfoStatusPanel->RefreshButton()->isHidden());
    }
    const bool entered = IsFocusMode();
    // Outside focus mode the entry and its separator disappear together, also from the list that
    // ObtainViewActionClients returns, as these are the same actions.
    FFocusModeSeparator->setVisible(entered);
    CommandAction("acFocusMode")->setVisible(entered);
}
