// The workspace window's commands: tool bar per tab and the menus rebuilt
// on entry.
#include "WorkspaceActions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Fills the same tool bar twice, so the second call has to take out what the first one put in, the
// separator included.
TEST(WorkspaceActionsTest, ToolBarTakesTheDesignerActionsAfterASeparator)
{
    QWidget window;
    TWorkspaceActions actions(&window);
    QToolBar toolBar;
    QAction designerAction(QStringLiteral("Zoom"));
    actions.UpdateActionToolBar(&toolBar, {&designerAction});
    // Ten entries are the eight at indexes 0 to 7, the separator at index 8 and the designer's
    // action at index 9.
    EXPECT_EQ(toolBar.actions().size(), 10);
    EXPECT_TRUE(toolBar.actions().at(8)->isSeparator());
    EXPECT_EQ(toolBar.actions().last(), &designerAction);

    // Back on a tab without actions: no trailing separator.
    actions.UpdateActionToolBar(&toolBar, {});
    EXPECT_EQ(toolBar.actions().size(), 8);
    EXPECT_EQ(toolBar.actions().last(), actions.Action(QStringLiteral("acSwitchTheme")));
}

// Takes one set of menus through an empty state, an open workspace, the empty state again and
// back, since rebuilding has to undo as well as apply each state.
TEST(WorkspaceActionsTest, MenusFollowTheWindowOnEntry)
{
    QWidget window;
    TWorkspaceActions actions(&window);
    QMenuBar menuBar;
    actions.BuildMenuBar(&menuBar);

    // A default state stands for a window with no workspace and no recent entries.
    actions.RebuildMenus({});
    QStringList entries;
    for (QAction *entry : actions.RecentMenu()->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    // With no recents a placeholder takes their place, while the separator and the clear entry
    // stay.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("No Recent Workspaces"), QStringLiteral("-"),
                                    QStringLiteral("Clear History")}));
    EXPECT_FALSE(actions.Action(QStringLiteral("acClearAllRecents"))->isEnabled());
    EXPECT_FALSE(actions.Action(QStringLiteral("acSave"))->isEnabled());
    EXPECT_FALSE(actions.Action(QStringLiteral("acPaste"))->isEnabled());
    EXPECT_FALSE(actions.Action(QStringLiteral("acSaveToZelmora"))->isVisible());

    TWorkspaceActions::TMenuState open;
    open.WorkspaceOpen = true;
    open.HasCopiedObjects = true;
    open.Recents = {QStringLiteral("Sales"), QStringLiteral("Stock")};
    int sales = 0, stock = 0;
    // Handles pair with the captions by index: "Sales" at 0 goes with &sales, "Stock" at 1 with
    // &stock. The two lists must keep the same order and length.
    open.RecentHandles = {&sales, &stock};
    actions.RebuildMenus(open);
    EXPECT_EQ(actions.RecentMenu()->actions().first()->text(), QStringLiteral("1. Sales"));
    // Two recents, the separator and the clear entry make four; the placeholder has gone.
    EXPECT_EQ(actions.RecentMenu()->actions().size(), 4);
    // An entry opens its own workspace.
    QList<void *> opened;
    // The callback is assigned after the menu was built, so an entry has to look it up when
    // triggered rather than keep the one present at build time.
    actions.OpenRecent = [&opened](void *handle) { opened << handle; };
    actions.RecentMenu()->actions().at(1)->trigger();
    EXPECT_EQ(opened, QList<void *>{&stock});
    EXPECT_TRUE(actions.Action(QStringLiteral("acClearAllRecents"))->isEnabled());
    EXPECT_TRUE(actions.Action(QStringLiteral("acSave"))->isEnabled());
    EXPECT_TRUE(actions.Action(QStringLiteral("acPaste"))->isEnabled());

    // Dialog commands read "..." in the File menu, follow their action and
    // run it; the tool bar keeps the plain caption.
    QAction *newChart = nullptr;
    // The File menu is the first in the bar. Its entry is a QAction of its own, found by object
    // name, which lets its text carry the dots while acNewChart keeps the plain caption.
    for (QAction *entry : menuBar.actions().first()->menu()->actions())
        if (entry->objectName() == QStringLiteral("acNewChartItem"))
            newChart = entry;
    ASSERT_NE(newChart, nullptr);
    EXPECT_EQ(newChart->text(), QStringLiteral("New Chart..."));
    EXPECT_EQ(actions.Action(QStringLiteral("acNewChart"))->text(), QStringLiteral("New Chart"));
    // The pointer found above is used again after this rebuild, so the entry has to survive it and
    // change its enabled state in place.
    actions.RebuildMenus({});
    EXPECT_FALSE(newChart->isEnabled());
    int ran = 0;
    // The counter hangs on the command, not on the menu entry, so it shows that triggering the
    // entry reaches the command exactly once.
    QObject::connect(actions.Action(QStringLiteral("acNewChart")), &QAction::triggered, [&ran] { ++ran; });
    // The commands must be on again first, because QAction::trigger does nothing on a disabled
    // action.
    actions.RebuildMenus(open);
    newChart->trigger();
    EXPECT_EQ(ran, 1);
}

} // namespace

namespace {

// Lists a menu's entries in order, with "-" for a separator, so one comparison checks content,
// order and grouping. Hidden entries are listed too, since visibility is not looked at.
QStringList captions(const QMenu *menu)
{
    QStringList list;
    for (const QAction *entry : menu->actions())
        list << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return list;
}

// Returns the first submenu with exactly this caption, or null when there is none, so callers
// assert the result before using it.
QMenu *subMenu(const QMenu *menu, const QString &caption)
{
    for (QAction *entry : menu->actions())
        if (entry->menu() && entry->text() == caption)
            return entry->menu();
    return nullptr;
}

// Builds the menus before each test, because the rebuild calls work on menus that must already
// exist. Google Test makes a new fixture object per test, so changes to a column's Show flag do
// not carry over. The window is declared before the actions that are given its address, and so
// outlives them.
class WorkspaceMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        actions.BuildMenuBar(&menuBar);
        AddWorkspaceColumnCatalogue(columns);
    }
    // The hint entry has no command name to ask for, so it is looked up by object name under the
    // File menu; null means that it was not built.
    QAction *printWhere() { return actions.FileMenu()->findChild<QAction *>(QStringLiteral("miPrintWhere")); }
    QWidget window;
    QMenuBar menuBar;
    TWorkspaceActions actions{&window};
    TChartsLvMainColumnItems columns;
};

TEST_F(WorkspaceMenusTest, SortMenuOffersTheFilteredColumnsAndRunsTheSortCommand)
{
    // The sorted column has to be shown for the order entries to be enabled; the end of this test
    // clears the flag and expects them off.
    columns.Find(lcChartType)->Show = true;
    TWorkspaceActions::TViewMenuState state;
    state.Columns = &columns;
    state.ListViewShown = true;
    state.FilterTypes = ColumnTypeBit(lctChart);
    state.SortColumn = lcChartType;
    state.SortOrder = sortOrderDescending;
    actions.RebuildViewMenu(state);

    EXPECT_EQ(captions(actions.ViewMenu()),
              (QStringList{"Show Properties", "AI Assistant", "-", "Detail", "Icon", "-", "Sort"}));
    EXPECT_TRUE(actions.Action(QStringLiteral("acListView"))->isChecked());
    EXPECT_FALSE(actions.Action(QStringLiteral("acGridView"))->isChecked());
    QMenu *sort = subMenu(actions.ViewMenu(), QStringLiteral("Sort"));
    ASSERT_TRUE(sort);
    // The indexes used below follow from this list: seven columns at 0 to 6, the separator at 7,
    // Ascending at 8 and Descending at 9.
    EXPECT_EQ(captions(sort), (QStringList{"Name", "Chart Type", "Using", "Used By", "Created Date", "Modified Date",
                                           "Remarks", "-", "Ascending", "Descending"}));
    const QList<QAction *> entries = sort->actions();
    // Column and order are marked separately: Chart Type at 1 for the column and Descending at 9
    // for the order.
    EXPECT_TRUE(entries.at(1)->isChecked());
    EXPECT_FALSE(entries.at(0)->isChecked());
    EXPECT_FALSE(entries.at(8)->isChecked());
    EXPECT_TRUE(entries.at(9)->isChecked());
    EXPECT_TRUE(entries.at(8)->isEnabled());

    int sortedBy = -1;
    // All column entries share one command, and the chosen column travels in its data. The entry
    // must therefore set the data before the command fires, or the handler reads the previous
    // column.
    QObject::connect(actions.Action(QStringLiteral("acViewSort")), &QAction::triggered, [&] {
        sortedBy = actions.Action(QStringLiteral("acViewSort"))->data().toInt();
    });
    // Index 3 is "Used By", so the command has to report lcUsedBy although the list is sorted by
    // the chart type.
    entries.at(3)->trigger();
    EXPECT_EQ(sortedBy, int(lcUsedBy));

    // Sorted by a column the list does not show: the orders have no command.
    columns.Find(lcChartType)->Show = false;
    // The state holds a pointer to the columns, so the changed flag is seen without filling the
    // state again.
    actions.RebuildViewMenu(state);
    // The submenu is looked up again, since a rebuild may replace it and leave the earlier
    // pointers stale.
    sort = subMenu(actions.ViewMenu(), QStringLiteral("Sort"));
    ASSERT_TRUE(sort);
    // The orders are the last two entries, counted from the end so that the number of columns
    // before them does not matter.
    for (int i : {sort->actions().size() - 2, sort->actions().size() - 1}) {
        EXPECT_FALSE(sort->actions().at(i)->isEnabled());
        EXPECT_FALSE(sort->actions().at(i)->isChecked());
    }
}

// Every order entry the View menu has ever offered either runs its command
// or is disabled: a designer tab coming to the front turns the order
// commands off, and the entries built for the list go with them.
TEST_F(WorkspaceMenusTest, TheSortOrderEntriesNeverStayOnWhileTheirCommandIsOff)
{
    columns.Find(lcChartType)->Show = true;
    TWorkspaceActions::TViewMenuState sorted;
    sorted.Columns = &columns;
    sorted.FilterTypes = ColumnTypeBit(lctChart);
    sorted.SortColumn = lcChartType;
    sorted.SortOrder = sortOrderAscending;
    TWorkspaceActions::TViewMenuState designer;
    designer.DesignerTab = true;
    designer.DesignerKind = TChartsObjectKind::Chart;
    // One counter serves both order commands, so each entry triggered below has to raise it by
    // exactly one whichever order it stands for.
    int ordered = 0;
    for (const char *name : {"acSortAscending", "acSortDescending"})
        QObject::connect(actions.Action(QString::fromLatin1(name)), &QAction::triggered, [&] { ++ordered; });
    // The sequence matters: the list state first creates enabled order entries, and the designer
    // state then turns their commands off.
    actions.RebuildViewMenu(sorted);
    actions.RebuildViewMenu(designer);
    ASSERT_FALSE(actions.Action(QStringLiteral("acSortAscending"))->isEnabled());
    // Searches the child menus rather than the entries now on display, which also reaches a
    // submenu that is still owned by the View menu but no longer listed in it.
    for (QMenu *menu : actions.ViewMenu()->findChildren<QMenu *>())
        for (QAction *entry : menu->actions()) {
            // Disabled entries already satisfy the rule, and other captions are outside it. What
            // is left must run its command when triggered.
            if (!entry->isEnabled() || (entry->text() != QLatin1String("Ascending") &&
                                        entry->text() != QLatin1String("Descending")))
                continue;
            const int before = ordered;
            entry->trigger();
            EXPECT_EQ(ordered, before + 1) << entry->text().toStdString() << " is on and does nothing";
        }
}

// On the start screen the Sort submenu lists the columns of its current
// list; an entry sorts by its column's tag, and the orders act only while a
// column is sorted. A list that cannot sort offers its columns disabled.
TEST_F(WorkspaceMenusTest, TheStartScreensSortMenuListsItsColumnsAndRunsTheSortCommand)
{
    // Starts at -1, which is no column's tag here, so a command that did not run can be told from
    // one that did.
    int sortedBy = -1;
    QObject::connect(actions.Action(QStringLiteral("acViewSort")), &QAction::triggered, [&] {
        sortedBy = actions.Action(QStringLiteral("acViewSort"))->data().toInt();
    });
    int ordered = 0;
    QObject::connect(actions.Action(QStringLiteral("acSortDescending")), &QAction::triggered, [&] { ++ordered; });
    struct Case {
        const char *what;
        bool sorts;
        int sortTag;
        TSortOrder order;
    };
    // The three cases separate being sorted from being sortable: the second can sort but has no
    // sorted column, so its columns are enabled and its orders are not.
    for (const Case c : {Case{"sorted descending by Modified", true, 7, sortOrderDescending},
                         Case{"not sorted", true, -1, sortOrderNone},
                         Case{"a list that cannot sort", false, -1, sortOrderNone}}) {
        SCOPED_TRACE(c.what);
        TWorkspaceActions::TViewMenuState state;
        state.StartScreenShown = true;
        // Each column is a caption with its tag. The tags 3 and 7 differ from the positions 0 and
        // 1, so a menu that passed on the index instead of the tag would fail.
        state.StartScreenColumns = {{QStringLiteral("Name"), 3}, {QStringLiteral("Modified"), 7}};
        state.StartScreenSorts = c.sorts;
        state.StartScreenSortTag = c.sortTag;
        state.StartScreenSortOrder = c.order;
        actions.RebuildViewMenu(state);
        QMenu *sort = subMenu(actions.ViewMenu(), QStringLiteral("Sort"));
        ASSERT_TRUE(sort);
        // The submenu itself stays enabled even where the list cannot sort; just its entries are
        // turned off.
        EXPECT_TRUE(sort->isEnabled());
        EXPECT_EQ(captions(sort), (QStringList{"Name", "Modified", "-", "Ascending", "Descending"}));
        const QList<QAction *> entries = sort->actions();
        EXPECT_EQ(entries.at(0)->isEnabled(), c.sorts);
        EXPECT_EQ(entries.at(1)->isChecked(), c.sortTag == 7);
        // A tag of 0 or more means that a column is sorted, and -1 means none.
        const bool sorting = c.sortTag >= 0;
        EXPECT_EQ(entries.at(4)->isEnabled(), sorting);
        EXPECT_EQ(entries.at(4)->isChecked(), sorting);
        EXPECT_FALSE(entries.at(3)->isChecked());

        // Reset because the handler leaves the value alone when the command does not run.
        // Triggering "Name" then gives its tag 3, or -1 where the entry is disabled.
        sortedBy = -1;
        entries.at(0)->trigger();
        EXPECT_EQ(sortedBy, c.sorts ? 3 : -1);
        const int before = ordered;
        // Index 4 is Descending. Its command may run only in the first case, so the count rises by
        // one there and by none in the other two.
        entries.at(4)->trigger();
        EXPECT_EQ(ordered, before + (sorting ? 1 : 0));
    }
}

TEST_F(WorkspaceMenusTest, TheObjectListSaysWherePrintIsAndTheStartScreenSaysNothing)
{
    for (const bool startScreen : {false, true}) {
        // Neither state is a designer tab, so Print is hidden in both; what differs is whether the
        // hint entry takes its place.
        TWorkspaceActions::TViewMenuState state;
        state.StartScreenShown = startScreen;
        actions.RebuildViewMenu(state);
        EXPECT_FALSE(actions.Action(QStringLiteral("acPrint"))->isVisible());
        ASSERT_NE(printWhere(), nullptr);
        EXPECT_EQ(printWhere()->isVisible(), !startScreen) << startScreen;
    }
}

TEST_F(WorkspaceMenusTest, DesignerTabBringsItsVisibleViewItemsAndPrintByKind)
{
    QAction zoom(QStringLiteral("Zoom")), hidden(QStringLiteral("Hidden")), grid(QStringLiteral("Grid"));
    // The hidden action is offered twice, directly and inside the Layout menu, to show that it is
    // left out at both levels.
    hidden.setVisible(false);
    QMenu layout(QStringLiteral("Layout"));
    layout.addAction(&grid);
    layout.addAction(&hidden);

    struct Case {
        TChartsObjectKind kind;
        bool print;
        // Null means that the kind has no JPG export, and the caption check is skipped.
        const char *jpg;
    };
    const Case cases[] = {
        {TChartsObjectKind::Chart, true, "JPG..."},
        {TChartsObjectKind::Dashboard, true, "JPG (Curr&ent Page)..."},
        {TChartsObjectKind::DataSource, false, nullptr},
    };
    for (const Case &c : cases) {
        TWorkspaceActions::TViewMenuState state;
        state.DesignerTab = true;
        state.DesignerKind = c.kind;
        // A submenu is handed over through its menuAction, so one list carries both plain actions
        // and whole menus.
        state.DesignerViewActions = {&zoom, &hidden, layout.menuAction()};
        actions.RebuildViewMenu(state);
        EXPECT_EQ(captions(actions.ViewMenu()), (QStringList{"Zoom", "Layout"}));
        QMenu *copied = subMenu(actions.ViewMenu(), QStringLiteral("Layout"));
        ASSERT_TRUE(copied);
        // The source menu holds Grid and the hidden action; the submenu shown in the View menu has
        // Grid alone.
        EXPECT_EQ(captions(copied), QStringList{"Grid"});
        EXPECT_EQ(actions.Action(QStringLiteral("acPrint"))->isVisible(), c.print);
        EXPECT_EQ(actions.Action(QStringLiteral("acPrintAs"))->isVisible(), c.print);
        // Where they are hidden, a disabled entry says where they are.
        const QAction *where = printWhere();
        ASSERT_NE(where, nullptr);
        // The hint and the print commands exclude each other: a data source shows the hint, a
        // chart or a dashboard the commands.
        EXPECT_EQ(where->isVisible(), !c.print);
        EXPECT_FALSE(where->isEnabled());
        if (c.jpg) {
            EXPECT_EQ(actions.Action(QStringLiteral("acPrintJPG"))->text(), QString::fromLatin1(c.jpg));
        }
    }
}

TEST_F(WorkspaceMenusTest, WindowMenuListsWindowsByCaptionAndTheStartScreenEntry)
{
    QWidget other;
    // The windows are given out of caption order, so the expected "Budget", "sales" shows that the
    // menu sorts them itself. The first entry is the window the actions belong to, which is the
    // one to be checked.
    const QList<TWorkspaceActions::TWindowMenuEntry> windows = {{QStringLiteral("sales"), &window},
                                                                {QStringLiteral("Budget"), &other}};
    // False adds the start screen's entry and its separator; with true both are left out, as the
    // last check of this test shows.
    actions.RebuildWindowMenu(windows, false);
    EXPECT_EQ(captions(actions.WindowMenu()), (QStringList{"Zelmora BI", "-", "Budget", "sales", "-", "Next Window"}));
    const QList<QAction *> entries = actions.WindowMenu()->actions();
    EXPECT_FALSE(entries.at(2)->isChecked());
    EXPECT_TRUE(entries.at(3)->isChecked());

    QWidget *broughtToFront = nullptr;
    QObject::connect(actions.Action(QStringLiteral("acBringToFront")), &QAction::triggered, [&] {
        // The window's address travels as an integer in the command's data and is cast back to the
        // pointer it came from.
        broughtToFront = reinterpret_cast<QWidget *>(
            actions.Action(QStringLiteral("acBringToFront"))->data().value<quintptr>());
    });
    // Index 2 is "Budget", after the start screen's entry and a separator, and has to bring up the
    // second window rather than its own.
    entries.at(2)->trigger();
    EXPECT_EQ(broughtToFront, &other);

    actions.RebuildWindowMenu({}, true);
    EXPECT_EQ(captions(actions.WindowMenu()), QStringList{"Next Window"});
}

// A command is on only where it has something to act on: the start screen
// has nothing to undo, copy, cycle, print or hide; an open workspace has,
// by its selection and its tabs.
TEST_F(WorkspaceMenusTest, CommandsAreOnOnlyWhereTheyHaveSomethingToActOn)
{
    // The expected lists below depend on this order, since the helper collects the enabled names
    // in the order given here.
    const QStringList byState = {"acCopy",         "acSetDataSource", "acShowRightPanel", "acStartupScreen", "acNextWindow",
                                 "acCloseTab",     "acCloseOtherTabs", "acCloseRightTabs", "acCloseAllTabs",
                                 "acCloseActiveTab", "acDeleteTab",    "acDuplicateTab",  "acRenameTab"};
    const auto on = [&] {
        QStringList enabled;
        for (const QString &name : byState)
            if (actions.Action(name)->isEnabled())
                enabled << name;
        return enabled;
    };
    // Turned on by hand first, so that the rebuild has to switch it off and the check cannot pass
    // on an initial state.
    actions.Action(QStringLiteral("acUndo"))->setEnabled(true);
    actions.RebuildMenus({});
    EXPECT_EQ(on(), QStringList());
    EXPECT_FALSE(actions.Action(QStringLiteral("acUndo"))->isEnabled()) << "nothing to undo on the start screen";

    TWorkspaceActions::TMenuState open;
    open.WorkspaceOpen = true;
    actions.RebuildMenus(open);
    EXPECT_EQ(on(), (QStringList{"acShowRightPanel", "acStartupScreen"})) << "the object list alone, nothing selected";

    // Three tabs, the dashboard's active, the chart's right-clicked last.
    open.HasSelectedObjects = true;
    open.CanSetDataSource = true;
    open.TabCount = 3;
    // Tab 2 is the last of three and tab 1 was right-clicked. Tab 1 has a neighbour on each side,
    // so hiding the others, hiding those to the right, deleting, duplicating and renaming all have
    // a target.
    open.ActiveTab = 2;
    open.PopUpTab = 1;
    actions.RebuildMenus(open);
    EXPECT_EQ(on(), byState);
    // A right-clicked tab that has gone since leaves its commands off.
    open.TabCount = 1;
    // PopUpTab still says 1 while the only valid index is now 0, so the tab commands go off. Copy
    // and set data source depend on the selection and stay on.
    open.ActiveTab = 0;
    actions.RebuildMenus(open);
    EXPECT_EQ(on(), (QStringList{"acCopy", "acSetDataSource", "acShowRightPanel", "acStartupScreen"}));

    // Print and export need a chart or a dashboard in front; the sort
    // commands a list that sorts, the order commands a sorted column.
    const QStringList printing = {"acPrint", "acPrintPDF", "acPrintJPG", "acPrintPNG", "acPrintSVG"};
    const QStringList sorting = {"acViewSort", "acSortAscending", "acSortDescending"};
    const auto enabled = [&](const QStringList &names) {
        QStringList result;
        for (const QString &name : names)
            if (actions.Action(name)->isEnabled())
                result << name;
        return result;
    };
    TWorkspaceActions::TViewMenuState view;
    // StartScreenSorts is still unset here, so not even the sort command is on.
    view.StartScreenShown = true;
    actions.RebuildViewMenu(view);
    EXPECT_EQ(enabled(printing + sorting), QStringList());
    view.StartScreenSorts = true;
    view.StartScreenColumns = {{QStringLiteral("Name"), 0}};
    // Tag 0 is a valid sorted column, so the order commands have to come on; a test for a non-zero
    // tag would leave them off.
    view.StartScreenSortTag = 0;
    view.StartScreenSortOrder = sortOrderAscending;
    actions.RebuildViewMenu(view);
    EXPECT_EQ(enabled(printing + sorting), sorting);
    TWorkspaceActions::TViewMenuState chart;
    chart.DesignerTab = true;
    chart.DesignerKind = TChartsObjectKind::Chart;
    actions.RebuildViewMenu(chart);
    EXPECT_EQ(enabled(printing + sorting), printing);
    // The columns are there but no sorted column is given, so the list can be sorted while the
    // order commands have nothing to act on.
    TWorkspaceActions::TViewMenuState list;
    list.Columns = &columns;
    list.FilterTypes = ColumnTypeBit(lctChart);
    actions.RebuildViewMenu(list);
    EXPECT_EQ(enabled(printing + sorting), QStringList{"acViewSort"});
}

TEST_F(WorkspaceMenusTest, TabPopupMenuOffersTheTabCommandsByTheRightClickedTab)
{
    struct Case {
        // The first number is the index of the right-clicked tab, with -1 for none, and the second
        // is the number of tabs.
        int t, count;
        QStringList items; // the shown entries, "!" marking a disabled one
    };
    // The four hiding entries, all enabled, as a tab in the middle has them. Tab 1 of 3 takes this
    // list with the separator and the three editing entries added.
    const QStringList hides = {"&Hide", "Hide Other Tabs", "Hide Tabs to the Right", "Hide All"};
    const Case cases[] = {
        // The object list: only its neighbours can be hidden.
        {0, 3, {"!&Hide", "Hide Other Tabs", "Hide Tabs to the Right", "!Hide All"}},
        {0, 1, {"!&Hide", "Hide Other Tabs", "!Hide Tabs to the Right", "!Hide All"}},
        {1, 3, hides + QStringList{"-", "Delete", "Duplicate", "Rename"}},
        {2, 3, {"&Hide", "Hide Other Tabs", "!Hide Tabs to the Right", "Hide All", "-", "Delete", "Duplicate", "Rename"}},
        {-1, 3, {"!&Hide", "!Hide Other Tabs", "!Hide Tabs to the Right", "!Hide All"}},
    };
    for (const Case &c : cases) {
        QMenu menu;
        // Left over from an earlier opening, this entry must not show up again, so the fill has to
        // replace the menu's content rather than add to it.
        menu.addAction(QStringLiteral("stale"));
        actions.FillTabPopupMenu(&menu, c.t, c.count);
        QStringList shown;
        // Hidden entries are skipped, so for tab 0 or -1 the test asks that the editing entries do
        // not show, not that they are absent from the menu.
        for (const QAction *entry : menu.actions())
            if (entry->isVisible())
                shown << (entry->isSeparator() ? QStringLiteral("-")
                                               : (entry->isEnabled() ? QString() : QStringLiteral("!")) + entry->text());
        EXPECT_EQ(shown, c.items) << c.t << " of " << c.count;
    }
}

} // namespace
