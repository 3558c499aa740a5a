// The designer's commands without the core library: the texts of its
// actions and menu items, its own main menu, the commands it hands to the
// workspace window, its keys, the overlay, focus mode and the data a drag
// out of the source tree carries.
#include "ChartsDataSourceDesignForm.h"

#include "ChartsWorkspaceDesignForm.h"
#include "DataSourceDesignActions.h"
#include "NotBuiltCommands.h"
#include "WorkspaceActions.h"
#include "ZelmoraColorButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Turns a menu into a flat list that can be compared in one step. A separator becomes "-", so the
// expected lists pin down the grouping as well as the order, and an item moved across a separator
// fails the comparison.
QStringList menuItemNames(QMenu *menu)
{
    QStringList names;
    for (QAction *action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

TEST(DataSourceDesignTexts, EveryCommandCarriesItsText)
{
    TChartsDataSourceDesignForm form;
    // The texts are compared exactly as text() returns them, mnemonic marks included, which is why
    // acHide is listed as "&Hide" and not "Hide".
    const struct {
        const char *name;
        const char *text;
    } cases[] = {
        {"acSave", "Save"},
        {"acSaveAs", "Save As..."},
        {"acSaveToFile", "Save As External File..."},
        {"acSaveToZelmora", "Save to Zelmora..."},
        {"acHide", "&Hide"},
        {"acShowRightPanel", "Show Properties"},
        {"acRefreshData", "Refresh Data"},
        {"acHelp", "Zelmora BI Help"},
        {"acEditNode", "Edit"},
        {"acRemoveNode", "Remove"},
        {"acRemoveJoin", "Remove"},
        {"acRevealInNavigationPane", "Reveal in Navigation Pane"},
        {"acAddCustomCalculatedField2", "New Calculated Field..."},
        {"acEditCustomChangeTypeField", "Edit Type-Changed Field..."},
        {"acRemoveCustomSortedField2", "Remove Custom-Sorted Field"},
        {"acRemoveCustomConcatField", "Remove Concatenated Field"},
        {"acAddCustomMappedField", "New Mapped Field..."},
        {"acUnselectItems", "Unselect Item"},
        {"miSort2", "Item Order"},
        {"acColumnsSortByDesc2", "Descending"},
        {"acAddConnection", "Add Connection..."},
        {"acRemoveConnection", "Remove Connection"},
        {"acSelectAnotherConnection", "Select Another Connection..."},
        {"acChangeLinkedFilePath", "Change File Path..."},
        {"acNewAggregationPipeline", "New Data Source Aggregation Pipeline..."},
        {"acAddToDataSourceDiagram", "Add to Data Source"},
        {"acOpenContainingFolder", "Open Containing Folder..."},
        {"acRefreshTree", "Refresh"},
        {"acToggleColumns", "Columns"},
        {"acDataProfilingSpotlightGoPrevious", "Previous Spotlighted Value"},
        // Menu items carry their own texts, not those of their actions.
        {"miDuplicateConnection", "Duplicate Connection to Project..."},
        {"miConvertToWorkspaceConnection", "Convert to Workspace Connection"},
        {"miRecreateConnectionInProject", "Recreate Connection in Project"},
        {"miRecreateConnectionInWorkspace", "Recreate Connection in Workspace"},
        {"miConcatField", "Concatenated Field..."},
        {"miSortedField", "Custom-Sorted Field..."},
    };
    for (const auto &c : cases) {
        // Actions and menu items are looked up by object name through the same call. The fatal
        // check on the next line ends the test on an unknown name, before the pointer is used.
        QAction *action = form.Actions()->Action(c.name);
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->text(), QString::fromLatin1(c.text)) << c.name;
    }
    // Every action of both sets exists and has a text, but those whose menu
    // item carries it, and the Window menu's bring-to-front.
    const QStringList textless = {"acBringToFront", "acDuplicateConnection", "acConvertToWorkspaceConnection",
                                  "acRecreateConnectionInProject", "acRecreateConnectionInWorkspace"};
    // The check works both ways: a name outside textless must have a text, and a name inside it
    // must have none. Giving acDuplicateConnection a text of its own therefore fails here until it
    // is taken off the list.
    for (const QString &name :
         TDataSourceDesignActions::DesignActionNames() + TDataSourceDesignActions::SourceTreeActionNames()) {
        QAction *action = form.Actions()->Action(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        EXPECT_EQ(action->text().isEmpty(), textless.contains(name)) << name.toStdString();
    }
}

TEST(DataSourceDesignTexts, AMenuItemRunsItsActionAndFollowsItsState)
{
    TChartsDataSourceDesignForm form;
    QAction *action = form.Actions()->Action("acAddCustomConcatField");
    // The item is a separate QAction from the command it stands for, with its own text, so its
    // enabled state has to follow the command's.
    QAction *item = form.Actions()->Action("miConcatField");
    int runs = 0;
    QObject::connect(action, &QAction::triggered, [&] { ++runs; });
    // A disabled command disables its item, which then runs nothing.
    action->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(runs, 0);
    action->setEnabled(true);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("Concatenated Field..."));
}

TEST(DataSourceDesignMenu, TheMainMenuListsItsCommandsWithTheirShortcuts)
{
    TChartsDataSourceDesignForm form;
    TDataSourceDesignActions *actions = form.Actions();
    QStringList titles;
    // The actions of a menu bar are its menus, so their texts are the titles. The comparison is
    // exact, so a mnemonic mark added to a title would fail it. The contents of the Window menu
    // are not compared in this test.
    for (QAction *menu : actions->MainMenuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Window", "Help"}));
    EXPECT_EQ(menuItemNames(actions->FileMenu()),
              (QStringList{"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora", "-", "acHide"}));
    EXPECT_EQ(menuItemNames(actions->EditMenu()), (QStringList{"acUndo", "acRedo"}));
    EXPECT_EQ(menuItemNames(actions->ViewMenu()),
              (QStringList{"acShowRightPanel", "-", "acToggleFilter", "acToggleSort", "acToggleProjection", "-",
                           "acRefreshData", "-", "acFocusMode"}));
    EXPECT_EQ(menuItemNames(actions->HelpMenu()), (QStringList{"acHelp"}));

    const struct {
        const char *action;
        const char *keys;
    } shortcuts[] = {{"acSave", "Ctrl+S"}, {"acSaveAs", "Ctrl+Shift+S"}, {"acUndo", "Ctrl+Z"},
                     {"acRedo", "Ctrl+Y"}, {"acRefreshData", "Ctrl+R"},  {"acFocusMode", "F11"}};
    // Both sides are compared as key sequences, not as strings, so the spelling in the table only
    // has to parse to the same keys.
    for (const auto &s : shortcuts)
        EXPECT_EQ(actions->Action(s.action)->shortcut(), QKeySequence(QString::fromLatin1(s.keys))) << s.action;
    // Shown only in focus mode.
    EXPECT_TRUE(actions->MainMenuBar()->isHidden());
}

// The status-bar button that hides and shows the information pages keeps
// its own hint, not the caption of the command it runs, through the theme
// giving the command its picture and the command's check changing with each
// click.
TEST(DataSourceDesignMenu, TheRightPanelButtonKeepsItsHintThroughItsClicks)
{
    TChartsDataSourceDesignForm form;
    form.resize(1000, 700);
    form.show();
    static_cast<TBaseForm &>(form).ApplyTheme();
    auto *button = form.findChild<QToolButton *>(QStringLiteral("btRightPanel"));
    ASSERT_NE(button, nullptr);
    QAction *command = form.Actions()->Action("acShowRightPanel");
    // The check is read before the click, so the first pass tests the starting state, shown, and
    // each later pass tests what the previous click left: true, click, false, click, true. A
    // QToolButton takes over the tool tip of its default action when that action changes, so the
    // hint is read again on each pass.
    for (bool shown : {true, false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        EXPECT_EQ(command->isChecked(), shown);
        EXPECT_EQ(button->toolTip(), QStringLiteral("Hide or show the Properties"));
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets work queued by the click finish before the next pass reads the command's check and
        // the button's hint.
        QApplication::processEvents();
    }
}

TEST(DataSourceDesignMenu, FocusModeShowsTheMenuBarAndChecksItsCommand)
{
    TChartsDataSourceDesignForm form;
    QAction *focusMode = form.Actions()->Action("acFocusMode");
    // The switch runs once the command's event has been handled.
    focusMode->trigger();
    // Without this the checks below would still see the old mode, since triggering the command
    // only queues the switch. The way back needs the same call after the second trigger.
    QApplication::processEvents();
    EXPECT_TRUE(form.IsFocusMode());
    EXPECT_TRUE(focusMode->isChecked());
    EXPECT_FALSE(form.Actions()->MainMenuBar()->isHidden());
    focusMode->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form.IsFocusMode());
    EXPECT_FALSE(focusMode->isChecked());
    EXPECT_TRUE(form.Actions()->MainMenuBar()->isHidden());
}

TEST(DataSourceDesignMenu, TheViewMenuItemsTakeThePanesState)
{
    TChartsDataSourceDesignForm form;
    // Answers yes for kind 4 alone. The sort toggle is the one expected to come out enabled, so 4
    // is the kind the designer asks about for sorting, and the filter and projection toggles ask
    // with other numbers.
    form.Hooks.CriteriaEditorEnabled = [](qint32 kind) { return kind == 4; };
    form.Hooks.CanRefreshData = [] { return true; };
    // The call does two things: it brings the enabled states up to date from the hooks, and it
    // returns the View menu's actions, separators included, in menu order.
    const QList<QAction *> items = form.ObtainViewActionClients();
    EXPECT_EQ(items, form.Actions()->ViewMenu()->actions());
    EXPECT_FALSE(form.Actions()->Action("acToggleFilter")->isEnabled());
    EXPECT_TRUE(form.Actions()->Action("acToggleSort")->isEnabled());
    EXPECT_FALSE(form.Actions()->Action("acToggleProjection")->isEnabled());
    EXPECT_TRUE(form.Actions()->Action("acRefreshData")->isEnabled());

    // Empties all the hooks. A missing CanRefreshData counts as a no, so the refresh command goes
    // from enabled to disabled, but the states have to be obtained again for the change to show.
    form.Hooks = TDataSourceDesignHooks();
    form.ObtainViewActionClients();
    EXPECT_FALSE(form.Actions()->Action("acRefreshData")->isEnabled());
}

// The designer docked in a workspace window: the window commands run the
// workspace window's, and the File and Edit commands copy its state when a
// menu opens.
class DataSourceDesignOwnerTest : public ::testing::Test {
protected:
    // The two windows start unconnected. A test joins them with SetOwnerWorkspaceWindow when it
    // needs to, which lets it check the behaviour without an owner first.
    void SetUp() override
    {
        window = new TChartsWorkspaceDesignForm(nullptr);
        form = new TChartsDataSourceDesignForm();
    }
    // The designer goes first, while the workspace window it may have as owner still exists. If
    // one of them is already gone, its QPointer gives null and the delete does nothing.
    void TearDown() override
    {
        delete form.data();
        delete window.data();
    }
    // Counts the runs of the workspace window's command, in place of its
    // own handling.
    int *countRuns(const char *name)
    {
        QAction *action = window->WorkspaceActions()->Action(QString::fromLatin1(name));
        // With a null receiver and a null method, disconnect drops all the connections of this
        // signal, so triggering the command no longer saves, undoes or switches anything and just
        // raises the counter.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        auto &count = counts.emplace_back(std::make_unique<int>(0));
        // The lambda takes a copy of this plain pointer, because the reference named count ends
        // with the function. The integer itself lives on in counts, which is destroyed after
        // TearDown has deleted the window and its actions.
        int *runs = count.get();
        QObject::connect(action, &QAction::triggered, [runs] { ++*runs; });
        return runs;
    }

    QPointer<TChartsWorkspaceDesignForm> window;
    QPointer<TChartsDataSourceDesignForm> form;
    // Owns the counters. Each integer is allocated on its own, so the pointers given out by
    // countRuns stay valid when the vector grows and moves its elements.
    std::vector<std::unique_ptr<int>> counts;
};

TEST_F(DataSourceDesignOwnerTest, WindowCommandsRunTheOwnersCommandsAndNothingWithoutOne)
{
    // Help runs the owner's Help, which has nothing to show in this test
    // program (the program's run of it is the dead-commands test's).
    EXPECT_EQ(ForwardedCommandTarget(form->Actions()->Action("acHelp")), QStringLiteral("acHelp"));
    EXPECT_FALSE(IsCommandNotBuilt(form->Actions()->Action("acHelp")));
    const char *const names[] = {"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora",
                                 "acUndo", "acRedo",   "acNextWindow"};
    // Runs parallel to names: runs[i] counts the owner's command called names[i].
    std::vector<int *> runs;
    for (const char *name : names)
        runs.push_back(countRuns(name));

    // First round, with no owner set: the designer's commands must leave the workspace window
    // alone. The counters stay at 0, so the second round can expect exactly 1 without resetting
    // them.
    for (const char *name : names)
        form->Actions()->Action(name)->trigger();
    for (int *count : runs)
        EXPECT_EQ(*count, 0);

    form->SetOwnerWorkspaceWindow(window);
    // The owner's commands as they stand with a workspace open: the window
    // here shows its start screen, where saving has nothing to act on.
    for (const char *name : names)
        window->WorkspaceActions()->Action(QString::fromLatin1(name))->setEnabled(true);
    // Expecting exactly 1 also catches a command that is forwarded twice, and checking the
    // matching counter after each trigger catches one that is forwarded to the wrong command.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        form->Actions()->Action(names[i])->trigger();
        EXPECT_EQ(*runs[i], 1) << names[i];
    }
}

// The designer's File > Save shows the picture of the workspace window's
// Save.
TEST_F(DataSourceDesignOwnerTest, TheFileMenusSaveShowsTheWorkspaceWindowsSavePicture)
{
    form->SetOwnerWorkspaceWindow(window);
    form->Actions()->Action("acFocusMode")->trigger();
    QApplication::processEvents();
    // value(0) gives null for an empty menu where an index would assert, so the next check can
    // report it. The name check then makes sure that the pictures compared really belong to Save.
    QAction *save = form->Actions()->FileMenu()->actions().value(0);
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(save->objectName(), QStringLiteral("acSave"));
    // Both icons are checked for null before the comparison, because two null icons would give
    // equal empty images and the test would pass with no picture at all.
    const QIcon theirs = window->WorkspaceActions()->Action(QStringLiteral("acSave"))->icon();
    ASSERT_FALSE(theirs.isNull());
    ASSERT_FALSE(save->icon().isNull());
    // QIcon has no equality operator, so both icons are drawn at 16 by 16 and the resulting pixels
    // are compared.
    EXPECT_EQ(save->icon().pixmap(16, 16).toImage(), theirs.pixmap(16, 16).toImage());
}

TEST_F(DataSourceDesignOwnerTest, OpeningAMenuCopiesTheOwnersFileAndEditState)
{
    TWorkspaceActions *theirs = window->WorkspaceActions();
    TDataSourceDesignActions *ours = form->Actions();

    // Without an owner the commands keep their state.
    theirs->Action(QStringLiteral("acUndo"))->setEnabled(false);
    // Called directly in place of opening a menu. The owner's Undo is disabled at this point, but
    // the two windows are not joined yet, so the designer's Undo must stay enabled.
    form->ActionMainMenuBarEnterMenuLoop();
    EXPECT_TRUE(ours->Action("acUndo")->isEnabled());

    form->SetOwnerWorkspaceWindow(window);
    theirs->Action(QStringLiteral("acSaveToZelmora"))->setVisible(false);
    theirs->Action(QStringLiteral("acRedo"))->setEnabled(true);
    // The state is copied at this moment, enabled and visible flags alike. Undo, disabled before
    // the windows were joined, arrives now, and acSave serves as the control: hiding
    // acSaveToZelmora must not hide it.
    form->ActionMainMenuBarEnterMenuLoop();
    EXPECT_FALSE(ours->Action("acUndo")->isEnabled());
    EXPECT_TRUE(ours->Action("acRedo")->isEnabled());
    EXPECT_FALSE(ours->Action("acSaveToZelmora")->isVisible());
    EXPECT_TRUE(ours->Action("acSave")->isVisible());
    // Focus mode's own entry shows only in focus mode.
    EXPECT_FALSE(ours->Action("acFocusMode")->isVisible());
    ours->Action("acFocusMode")->trigger();
    QApplication::processEvents();
    form->ActionMainMenuBarEnterMenuLoop();
    EXPECT_TRUE(ours->Action("acFocusMode")->isVisible());
}

// ---- Keys

struct KeyCase {
    const char *what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // This flag and the two after it are the answers the hooks give in the case: whether a refresh
    // is on offer, whether the data viewer is shown and whether its grid has the focus.
    bool refreshOffered;
    bool viewerVisible;
    bool gridFocused;
    // Kept apart from step, because a key can be taken without a recorded step: Ctrl+R with a
    // refresh on offer expects true here and "" there, as no hook in the test notes the refresh.
    bool consumed;
    const char *step; // the pane step that ran, "" for none
};

// Counts the presses of one key that reach a control, that is, that its
// window did not take first (the presses of Ctrl, Alt and Shift that come
// before it are not counted).
struct KeysSeen : QObject {
    explicit KeysSeen(Qt::Key key) : key(key) {}
    Qt::Key key;
    int seen = 0;
    // Returns false for all events, so the filter only watches and the control still gets its
    // keys.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is tested first, so the cast is reached only for key presses. The comparison
        // adds 0 or 1, and releases and shortcut overrides, being other event types, add nothing.
        seen += event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == key;
        return false;
    }
};

// The designer shown and active with the focus on one of its controls (not
// a button, which a typed Space would press, nor the source tree, which has
// a Ctrl+F of its own), as a user has it before typing; the control, nil
// when none took the focus.
QWidget *FocusInside(TChartsDataSourceDesignForm &form)
{
    form.resize(900, 600);
    form.show();
    form.activateWindow();
    // focusWidget() gives the widget with the focus in the active window, so the form has to be
    // active, and its pending events handled, before the focus is looked at or moved.
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    // Accepts null and answers no, so the result of focusWidget() can be passed in directly.
    const auto inside = [&form](QWidget *widget) {
        return widget && form.isAncestorOf(widget) && !qobject_cast<QAbstractButton *>(widget) &&
               widget != form.SourceTree();
    };
    if (!inside(QApplication::focusWidget()))
        for (QWidget *child : form.findChildren<QWidget *>())
            if (child->isVisible() && child->isEnabled() && child->focusPolicy() != Qt::NoFocus &&
                !qobject_cast<QAbstractButton *>(child) && child != form.SourceTree()) {
                // Asking for the focus does not guarantee it, and a focus proxy may pass it
                // elsewhere. The result is therefore tested again, and the search goes on to the
                // next child if the focus did not land on a suitable control.
                child->setFocus(Qt::OtherFocusReason);
                if (inside(QApplication::focusWidget()))
                    break;
            }
    return inside(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
}

TEST(DataSourceDesignKeys, KeysGoToTheirPaneStepsOnlyWhenItCanTakeThem)
{
    const KeyCase cases[] = {
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier, false, false, false, true, "previous"},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, false, false, false, true, "next"},
        {"Ctrl+Alt+Up is a criteria key", Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, false, false, false,
         true, "criteria"},
        {"Space", Qt::Key_Space, Qt::NoModifier, false, false, false, true, "criteria"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, false, false, false, true, "criteria"},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, false, false, false, true, "criteria"},
        {"Ctrl+Alt+C", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, false, false, false, false, ""},
        {"C", Qt::Key_C, Qt::NoModifier, false, false, false, false, ""},
        {"Ctrl+F, grid focused", Qt::Key_F, Qt::ControlModifier, false, true, true, true, "find"},
        {"Ctrl+F, grid not focused", Qt::Key_F, Qt::ControlModifier, false, true, false, false, ""},
        {"F3, viewer shown", Qt::Key_F3, Qt::NoModifier, false, true, false, true, "findNext"},
        {"F3, viewer hidden", Qt::Key_F3, Qt::NoModifier, false, false, false, false, ""},
        {"Ctrl+R offered", Qt::Key_R, Qt::ControlModifier, true, false, false, true, ""},
        {"Ctrl+R not offered", Qt::Key_R, Qt::ControlModifier, false, false, false, false, ""},
        {"Ctrl+Shift+R", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, true, false, false, false, ""},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case, so that no focus, hook or pane state carries over from the key
        // before.
        TChartsDataSourceDesignForm form;
        QString step;
        // Claims whatever it is handed. The cases "C" and "Ctrl+Alt+C", which expect no step,
        // therefore prove that the designer sorts out the criteria keys itself before it calls the
        // hook.
        form.Hooks.RouteCriteriaKey = [&](QKeyEvent *) {
            step = QStringLiteral("criteria");
            return true;
        };
        form.Hooks.GoToSpotlightedRow = [&](bool previous) { step = previous ? "previous" : "next"; };
        form.Hooks.CanRefreshData = [&] { return c.refreshOffered; };
        form.Hooks.DataViewerVisible = [&] { return c.viewerVisible; };
        // Focus in the grid matters to Ctrl+F but not to F3: with the viewer shown and the grid
        // unfocused, Ctrl+F passes through to the control while F3 still finds the next match.
        form.Hooks.DataViewerGridFocused = [&] { return c.gridFocused; };
        form.Hooks.ShowGridFindBar = [&] { step = QStringLiteral("find"); };
        form.Hooks.GridFindNext = [&] { step = QStringLiteral("findNext"); };
        QWidget *focused = FocusInside(form);
        ASSERT_NE(focused, nullptr) << "no control of the designer takes the focus";
        KeysSeen probe(c.key);
        focused->installEventFilter(&probe);
        QTest::keyClick(focused, c.key, c.modifiers);
        focused->removeEventFilter(&probe);
        // The probe sits on the focused control, so a key the window took leaves it at 0, and a
        // key that was let through is counted once.
        EXPECT_EQ(probe.seen, c.consumed ? 0 : 1) << "the key " << (c.consumed ? "is not taken" : "is taken");
        EXPECT_EQ(step, QString::fromLatin1(c.step));
    }
}

TEST(DataSourceDesignKeys, NoKeyIsTakenWhileADashboardIsPresented)
{
    TChartsDataSourceDesignForm form;
    bool routed = false;
    // The assignment is also the return value, so the hook notes the call and reports the key as
    // taken.
    form.Hooks.RouteCriteriaKey = [&](QKeyEvent *) { return routed = true; };
    QWidget *focused = FocusInside(form);
    ASSERT_NE(focused, nullptr) << "no control of the designer takes the focus";
    KeysSeen spaces(Qt::Key_Space);
    KeysSeen ups(Qt::Key_Up);
    focused->installEventFilter(&spaces);
    focused->installEventFilter(&ups);
    // The query is set through a free function and not on the form, so it has to be cleared again
    // in this test or it would stay in force for the tests that follow. The checks up to that
    // point are non-fatal, which means the reset is reached even when one fails.
    SetDashboardPresentationQuery([] { return true; });
    QTest::keyClick(focused, Qt::Key_Space);
    QTest::keyClick(focused, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(spaces.seen + ups.seen, 2) << "both keys reach the control";
    EXPECT_FALSE(routed);
    SetDashboardPresentationQuery({});
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_TRUE(routed);
    // Still 1 from the press made during the presentation: the second Space was taken by the
    // window and never reached the control.
    EXPECT_EQ(spaces.seen, 1) << "with no presentation the window takes Space";
    focused->removeEventFilter(&ups);
    focused->removeEventFilter(&spaces);
}

// ---- Overlay

TEST(DataSourceDesignOverlay, TheButtonRunsItsProcedureAndThenClosesTheOverlay)
{
    TChartsDataSourceDesignForm form;
    EXPECT_FALSE(form.IsShowingOverlayDialog());
    form.CloseOverlayDialog(); // nothing to close

    int clicks = 0;
    form.ShowOverlayDialog(QStringLiteral("Cannot open"), QStringLiteral("The connection failed."),
                           OverlayErrorIconID, QStringLiteral("Retry"), [&] {
                               // Still shown while the procedure runs.
                               EXPECT_TRUE(form.IsShowingOverlayDialog());
                               ++clicks;
                           });
    ASSERT_TRUE(form.IsShowingOverlayDialog());
    EXPECT_TRUE(form.OverlayDialog()->IsError());
    EXPECT_EQ(form.OverlayDialog()->Title(), QStringLiteral("Cannot open"));
    // The form is not shown in this test, so isVisible() would be false whatever the look.
    // isVisibleTo() asks whether the image would appear if the dialog did.
    EXPECT_TRUE(form.OverlayDialog()->ErrorImage()->isVisibleTo(form.OverlayDialog()));
    EXPECT_EQ(form.OverlayDialog()->Button()->BackgroundColor(), TOverlayDialogPanel::ErrorButtonColor);
    // The lambda checks that the overlay is still up, and the lines below check that it is gone
    // afterwards, which together fix the order: procedure first, then closing.
    form.OverlayDialog()->ButtonClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(form.IsShowingOverlayDialog());

    // Another icon gives the plain look, on the same dialog.
    TOverlayDialogPanel *first = form.OverlayDialog();
    // The dialog object outlives its closing and is used again, so what the error look set, namely
    // the flag, the picture and the button colour, has to be undone here. No procedure is passed
    // this time.
    form.ShowOverlayDialog(QStringLiteral("Busy"), QString(), 32516, QStringLiteral("OK"));
    EXPECT_EQ(form.OverlayDialog(), first);
    EXPECT_FALSE(form.OverlayDialog()->IsError());
    EXPECT_FALSE(form.OverlayDialog()->ErrorImage()->isVisibleTo(form.OverlayDialog()));
    EXPECT_EQ(form.OverlayDialog()->Button()->BackgroundColor(), TOverlayDialogPanel::ButtonColor);
    EXPECT_TRUE(form.OverlayDialog()->CanClose());
}

// ---- Dragging

TEST(DataSourceDesignDrag, TablesAndViewsCarryTheirHandlesOtherItemsNothing)
{
    TSourceTreeWidget tree;
    // Only the addresses matter, as four distinct handles. The integers are never read or written.
    int objects[4];
    const struct {
        TItemType type;
        void *object;
    } items[] = {{itTable, &objects[0]}, {itView, &objects[1]}, {itMView, &objects[2]}, {itSchema, &objects[3]},
                 {itQuery, nullptr},     {itAggregationPipeline, nullptr}};
    QList<QTreeWidgetItem *> all;
    for (const auto &item : items) {
        auto *node = new TSourceTreeNode();
        node->Data.ItemType = item.type;
        node->Data.CCObject = item.object;
        node->ShowData();
        // The tree takes ownership of the node, so nothing here deletes it. The type and handle
        // are filled in before ShowData, and the drag flag is read after it.
        tree.addTopLevelItem(node);
        all << node;
        EXPECT_EQ(node->flags().testFlag(Qt::ItemIsDragEnabled), IsDraggableSourceItem(item.type));
    }

    // mimeData creates a new object that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(tree.mimeData(all));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(tree.mimeTypes(), QStringList{QString::fromLatin1(SourceObjectsMimeType)});
    const QStringList lines = QString::fromLatin1(data->data(QString::fromLatin1(SourceObjectsMimeType))).split('\n');
    // One decimal address to a line, in the order of the items. Of the six items passed, the
    // schema, the query and the pipeline are left out without an empty line, so three lines
    // remain, and reading them back gives the same three pointers.
    EXPECT_EQ(lines, (QStringList{QString::number(quintptr(&objects[0])), QString::number(quintptr(&objects[1])),
                                  QString::number(quintptr(&objects[2]))}));
    EXPECT_EQ(SourceObjectsFromMimeData(data.get()), (QList<void *>{&objects[0], &objects[1], &objects[2]}));

    // A drag of nothing draggable does not start.
    EXPECT_EQ(tree.mimeData({all[3], all[4], all[5]}), nullptr);
}

TEST(DataSourceDesignDrag, ReadingPassesOverLinesThatAreNoHandle)
{
    QMimeData data;
    // Five lines, two handles: "12" is read, "abc" is no number, the empty line has none, "0"
    // would be a null handle, and " 34 " is read as 34 despite its blanks. The resulting pointers
    // are compared but never followed.
    data.setData(QString::fromLatin1(SourceObjectsMimeType), "12\nabc\n\n0\n 34 ");
    EXPECT_EQ(SourceObjectsFromMimeData(&data),
              (QList<void *>{reinterpret_cast<void *>(quintptr(12)), reinterpret_cast<void *>(quintptr(34))}));
    // A valid number stored as plain text is ignored, because the reader looks for its own format.
    QMimeData other;
    other.setText(QStringLiteral("12"));
    EXPECT_TRUE(SourceObjectsFromMimeData(&other).isEmpty());
    EXPECT_TRUE(SourceObjectsFromMimeData(nullptr).isEmpty());
}

} // namespace
