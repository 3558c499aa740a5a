// The registered designers in a workspace window over the real core library
// and the sample workspace: each kind of object opens one tab holding its
// own designer, and opening it again only activates that tab.
#include "WorkspaceDesigners.h"

#include "WorkspaceWindowDesignerFixture.h"

#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "ChartsChartDesign.h"
#include "ChartsInfoStatus.h"
#include "SortEditorFrame.h"
#include "CollectionStripPanel.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DockTabHost.h"
#include "MessageDialog.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerFactory.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "WindowlessPictures.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <functional>
#include <memory>

using namespace zplatform;

namespace {

using designertest::waitUntil;

// Opens objects of the sample workspace through the window's own operations, menus and clicks,
// then checks what its tabs, menus and object list show. Every test but the one for new workspaces
// takes its object handles from a TCoreWorkspaceObjectSource over the window's service and charts
// handles, and passes them to Design. Tab 0 is the object list, so designer tabs start at 1.
// Designers go on opening after Design returns, so state is polled with waitUntil before it is
// read, and tests that need no finished designer for their checks still wait for one at the end.
class WorkspaceDesignersTest : public designertest::WorkspaceWindowDesignerTest {};

TEST_F(WorkspaceDesignersTest, EachObjectOpensOneTabOfItsOwnDesignerAndOpeningAgainOnlyActivatesIt)
{
    TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
    const QList<void *> dataSources = source.DataSources();
    const QList<void *> charts = source.Charts();
    const QList<void *> dashboards = source.Dashboards();
    // These are fatal because first() below must not be called on an empty QList.
    ASSERT_FALSE(dataSources.isEmpty());
    ASSERT_FALSE(charts.isEmpty());
    ASSERT_FALSE(dashboards.isEmpty());

    struct Case {
        TChartsObjectKind Kind;
        void *Handle;
        // dynamic_cast needs its type at compile time, so each case carries its own cast as a
        // function and the loop below stays the same for all kinds.
        std::function<bool(IWorkspaceDesigner *)> IsRightClass;
    };
    // The order counts: the case at index i opens tab i + 1. The reopening loop and the final
    // wait, which casts tabs 1, 2 and 3 to fixed classes, both rely on it.
    const Case cases[] = {
        {TChartsObjectKind::DataSource, dataSources.first(),
         [](IWorkspaceDesigner *d) { return dynamic_cast<TChartsDataSourceDesignForm *>(d) != nullptr; }},
        {TChartsObjectKind::Chart, charts.first(),
         [](IWorkspaceDesigner *d) { return dynamic_cast<TChartsChartDesignForm *>(d) != nullptr; }},
        {TChartsObjectKind::Dashboard, dashboards.first(),
         [](IWorkspaceDesigner *d) { return dynamic_cast<TChartsDashboardDesignForm *>(d) != nullptr; }},
    };
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    TWorkspaceObjectOperations *ops = workspace->ObjectOperations();
    // The sample opens on its first dashboard; the cases start from the
    // object list alone.
    ASSERT_EQ(tabs->TabCount(), 2);
    EXPECT_EQ(tabs->TabDesigner(1)->DesignerKind(), TChartsObjectKind::Dashboard);
    tabs->CloseAllDesignerTabs();
    // Closing the designer tabs leaves the object list's tab, so the first case must land on index
    // 1.
    ASSERT_EQ(tabs->TabCount(), 1);

    for (const Case &c : cases) {
        SCOPED_TRACE(DesignerKindName(c.Kind).toStdString());
        // Counted afresh for each case, so both a missing tab and a surplus one fail. For the data
        // source, before is 1, the count must become 2 and the new tab is index 1; the chart then
        // gets 2 and the dashboard 3.
        const int before = tabs->TabCount();
        ops->Design(c.Kind, c.Handle);
        // The text from boxes() goes into the failure message, so that a message shown instead of
        // a designer can be read in the test's output.
        ASSERT_EQ(tabs->TabCount(), before + 1) << boxes().join(QLatin1Char('\n')).toStdString();
        const int index = tabs->TabCount() - 1;
        EXPECT_EQ(tabs->ActiveTab(), index);
        IWorkspaceDesigner *designer = tabs->TabDesigner(index);
        ASSERT_NE(designer, nullptr);
        EXPECT_TRUE(c.IsRightClass(designer));
        EXPECT_EQ(designer->DesignerKind(), c.Kind);
        EXPECT_EQ(designer->ObjectHandle(), c.Handle);
        // The designer lives inside the window, not as a window of its own.
        EXPECT_TRUE(workspace->isAncestorOf(designer->DesignerWidget()));
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    // Again, from the object list's side: the first tab comes forward and
    // no designer is made.
    tabs->SetActiveTab(0);
    // The count is 4 here, the object list and three designers, and must stay so. Starting from
    // tab 0 makes even the first reopening a real change of tab: case 0 must bring tab 1 forward,
    // case 1 tab 2, case 2 tab 3.
    const int count = tabs->TabCount();
    for (int i = 0; i < 3; ++i) {
        ops->Design(cases[i].Kind, cases[i].Handle);
        EXPECT_EQ(tabs->TabCount(), count);
        EXPECT_EQ(tabs->ActiveTab(), i + 1);
    }

    // Let the designers finish opening before the window goes.
    EXPECT_TRUE(waitUntil([&] {
        // Each designer class reports the end of its opening in its own way, so the tabs are cast
        // one by one. A tab of the wrong class gives null and keeps the wait from succeeding.
        auto *dataSource = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(1));
        auto *chart = dynamic_cast<TChartsChartDesignForm *>(tabs->TabDesigner(2));
        auto *dashboard = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(3));
        return dataSource && !dataSource->IsPreparing() && chart && chart->IsReady() && dashboard &&
               !dashboard->IsOpening();
    }));
}

// A chart opened from the object list shows its data source's fields once
// it has opened: nothing else reads them while the design opens.
TEST_F(WorkspaceDesignersTest, AnOpenedChartListsItsDataSourceFields)
{
    void *formService = workspace->FormServiceHandle();
    TCoreWorkspaceObjectSource source(formService, workspace->ChartsHandle());
    const QList<void *> charts = source.Charts();
    ASSERT_FALSE(charts.isEmpty());
    void *chart = charts.first();
    void *dataSource = facade.chartsWorkspaceFormObtainChartDataSource(formService, chart);
    ASSERT_NE(dataSource, nullptr);
    QList<void *> fields;
    // The expected fields are read straight from the core, not from the designer, so the tree is
    // measured against a source of its own.
    ASSERT_TRUE(facade.chartsWorkspaceFormFetchDataSourceFields(formService, dataSource,
                                                                libkorInterface::ChartsFieldSortTypeDefault, fields));
    // With no fields expected, a tree that was never filled would match at once with its 0 leaves.
    ASSERT_FALSE(fields.isEmpty());

    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    workspace->ObjectOperations()->Design(TChartsObjectKind::Chart, chart);
    // The sample's dashboard tab is not closed in this test, so the chart is found as the last tab
    // rather than at a fixed index.
    auto *designer = dynamic_cast<TChartsChartDesignForm *>(tabs->TabDesigner(tabs->TabCount() - 1));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return designer->IsReady(); }));

    // The tree's one root is the data source's table, its leaves the fields.
    QTreeWidget *tree = designer->FieldsTree();
    // Being ready does not promise a filled tree, so the leaves are counted anew on each poll. A
    // root without children, such as a loading placeholder, adds 0 and the wait goes on until the
    // sum equals the number of fields.
    ASSERT_TRUE(waitUntil([&] {
        int leaves = 0;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            leaves += tree->topLevelItem(i)->childCount();
        return leaves == fields.size();
    })) << tree->topLevelItem(0)->text(0).toStdString();
    EXPECT_NE(tree->topLevelItem(0)->text(0), QStringLiteral("Loading..."));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// File > New Workspace: a window showing a workspace opens a new window for
// the new one; a window on its start screen makes it itself. A new
// workspace is read from no file and starts with the light chart theme.
TEST_F(WorkspaceDesignersTest, NewWorkspaceOpensAnEmptyWorkspaceWithTheLightChartTheme)
{
    // Checked up front because isNewAndEmpty calls through it for both windows.
    ASSERT_NE(tarn::dv_workspaceObtainChartTheme, nullptr);
    const auto newWorkspace = [](TChartsWorkspaceDesignForm *window) {
        window->WorkspaceActions()->Action(QStringLiteral("acNewWorkspace"))->trigger();
    };
    // The lambda returns nothing, as ASSERT_NE inside it requires. A failed assertion there leaves
    // only the lambda, so the test itself runs on to the deletes at its end.
    const auto isNewAndEmpty = [](TChartsWorkspaceDesignForm *window) {
        EXPECT_TRUE(window->ExternalFilePath().isEmpty());
        EXPECT_FALSE(window->IsSampleWorkspace());
        EXPECT_TRUE(window->TitleCap().startsWith(QStringLiteral("Untitled"))) << window->TitleCap().toStdString();
        ASSERT_NE(window->DVContextHandle(), nullptr);
        EXPECT_EQ(tarn::dv_workspaceObtainChartTheme(window->DVContextHandle()), DVChartThemeStyleLight);
        EXPECT_EQ(window->ObjectListFrame()->Objects().size(), 0u);
        // Nothing was done in it yet, so nothing needs saving.
        EXPECT_TRUE(window->CanClose());
    };

    newWorkspace(workspace);
    // A QPointer turns null when its window is destroyed, so neither the polling nor the delete at
    // the end can touch a window that has already gone.
    QPointer<TChartsWorkspaceDesignForm> fresh;
    // The current form may still be the old window, or a new one that is not ready, while the
    // command is at work. It is therefore fetched again on each poll and accepted only when it
    // differs from the sample's window, has finished preparing and has left the start screen.
    ASSERT_TRUE(waitUntil([&] {
        fresh = CurrentWorkspaceDesignForm();
        return fresh && fresh != workspace && !fresh->PreparingWorkspace() && !fresh->IsStartScreenShown();
    }));
    EXPECT_TRUE(workspace->IsSampleWorkspace()) << "the sample stays in its window";
    isNewAndEmpty(fresh);

    // The second case starts from a window on its start screen. The same command must now fill
    // that very window, so the wait watches start itself and not the current form.
    QPointer<TChartsWorkspaceDesignForm> start = OpenWorkspaceStartupScreen(nullptr);
    newWorkspace(start);
    ASSERT_TRUE(waitUntil([&] { return !start->PreparingWorkspace() && !start->IsStartScreenShown(); }));
    EXPECT_EQ(CurrentWorkspaceDesignForm(), start.data()) << "no further window";
    isNewAndEmpty(start);

    // Both extra windows were made by this test and are deleted here, while the fixture's own
    // window stays. The thread wait comes after the deletes, and the event run last, so that
    // events still queued by then are delivered before the test ends.
    delete fresh.data();
    delete start.data();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
}

} // namespace

// The window's View menu, opened while a designer's tab is active, carries
// that designer's own view commands.
TEST_F(WorkspaceDesignersTest, TheViewMenuCarriesTheActiveDesignersViewCommands)
{
    TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    tabs->CloseAllDesignerTabs();
    ASSERT_FALSE(source.DataSources().isEmpty());
    ASSERT_FALSE(source.Dashboards().isEmpty());
    const std::pair<TChartsObjectKind, void *> cases[] = {
        {TChartsObjectKind::DataSource, source.DataSources().first()},
        {TChartsObjectKind::Dashboard, source.Dashboards().first()},
    };
    // One menu object serves all tabs, so its actions have to be read again after each change of
    // tab.
    QMenu *view = workspace->WorkspaceActions()->ViewMenu();
    for (const auto &[kind, handle] : cases) {
        SCOPED_TRACE(DesignerKindName(kind).toStdString());
        workspace->ObjectOperations()->Design(kind, handle);
        IWorkspaceDesigner *designer = tabs->TabDesigner(tabs->ActiveTab());
        ASSERT_NE(designer, nullptr);
        const QList<QAction *> own = designer->ObtainViewActions();
        // An empty list would let the comparison below pass without having compared anything.
        ASSERT_FALSE(own.isEmpty());
        // Emitting the signal runs what is connected to it without putting the menu on the screen,
        // so there is no popup to close afterwards.
        emit view->aboutToShow();
        QStringList shown;
        for (QAction *action : view->actions())
            shown << action->text();
        // Entries are compared by their text, not by pointer, so the menu may hold actions of its
        // own for the designer's commands. Separators, hidden actions and those without text are
        // left out, since they give nothing to look for.
        for (QAction *action : own) {
            if (!action->isSeparator() && action->isVisible() && !action->text().isEmpty())
                EXPECT_TRUE(shown.contains(action->text())) << action->text().toStdString();
        }
    }
    // The dashboard's tab is still active after the loop. The signal has to be emitted again once
    // tab 0 is in front, or the actions read would be those gathered for the dashboard.
    tabs->SetActiveTab(0);
    emit view->aboutToShow();
    for (QAction *action : view->actions())
        EXPECT_NE(action->text(), QStringLiteral("Show Grid")) << "the object list's menu has no designer commands";
    // Let the designers finish opening before the window goes.
    EXPECT_TRUE(waitUntil([&] {
        // Tab 0 holds no designer, so the loop starts at 1. Each tab is tried as both classes, and
        // the cast that does not fit gives null and is passed over.
        for (int i = 1; i < tabs->TabCount(); ++i) {
            auto *dataSource = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(i));
            auto *dashboard = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(i));
            if ((dataSource && dataSource->IsPreparing()) || (dashboard && dashboard->IsOpening()))
                return false;
        }
        return true;
    }));
}

// A chart switched to another type in its designer, with a click on the
// type strip, shows that type in the workspace's object list at once.
TEST_F(WorkspaceDesignersTest, TheObjectListShowsAChartsNewTypeAtOnce)
{
    // The object list's ChartType and the type strip's ItemValue are both compared with this
    // number.
    constexpr int TableType = 20;
    TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
    TWorkspaceObjectListFrame *list = workspace->ObjectListFrame();
    void *chart = nullptr;
    // Takes the first chart that the list knows and that is not yet a table. Starting from a
    // table, the click would change nothing and the checks at the end would hold without it.
    for (void *candidate : source.Charts())
        if (TChartsListObject *object = list->FindObject(candidate); object && object->ChartType != TableType) {
            chart = candidate;
            break;
        }
    ASSERT_NE(chart, nullptr) << "the sample has a chart that is no table";
    const QString before = list->FindObject(chart)->ChartTypeDisplayName;
    // The wait after the click looks for this very name, so it must not be there beforehand.
    ASSERT_NE(before, QStringLiteral("Table"));

    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    workspace->ObjectOperations()->Design(TChartsObjectKind::Chart, chart);
    auto *designer = dynamic_cast<TChartsChartDesignForm *>(tabs->TabDesigner(tabs->ActiveTab()));
    ASSERT_NE(designer, nullptr);
    // The strip must have its items as well, or the search below could run over an empty strip and
    // find no button.
    ASSERT_TRUE(waitUntil([&] { return designer->IsReady() && designer->ChartTypePanel()->ItemCount() > 0; }));
    QToolButton *table = nullptr;
    for (int i = 0; i < designer->ChartTypePanel()->ItemCount(); ++i)
        if (designer->ChartTypePanel()->ItemValue(i) == TableType)
            table = designer->ChartTypePanel()->Item(i);
    ASSERT_NE(table, nullptr);
    table->click();

    // The list object is looked up on each poll instead of being kept from before the click, so
    // the test does not depend on the list keeping the same object when it updates.
    EXPECT_TRUE(waitUntil([&] {
        TChartsListObject *object = list->FindObject(chart);
        return object && object->ChartTypeDisplayName == QStringLiteral("Table");
    })) << "the list still says " << list->FindObject(chart)->ChartTypeDisplayName.toStdString();
    EXPECT_EQ(list->FindObject(chart)->ChartType, TableType);
    // The switch of type may set the designer working again, so it is given time to finish before
    // the window goes.
    EXPECT_TRUE(waitUntil([&] { return designer->IsReady(); }));
}

// Every menu of the workspace window's menu bar drops down when its title
// is clicked, over the object list and over each kind of designer tab.
TEST_F(WorkspaceDesignersTest, EveryMenuOfTheMenuBarDropsDownWhenClicked)
{
    TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    tabs->CloseAllDesignerTabs();
    ASSERT_FALSE(source.DataSources().isEmpty());
    ASSERT_FALSE(source.Charts().isEmpty());
    ASSERT_FALSE(source.Dashboards().isEmpty());
    // A null handle stands for the object list and makes the loop activate tab 0 instead of
    // opening a designer.
    const std::pair<TChartsObjectKind, void *> designers[] = {
        {TChartsObjectKind::Unknown, nullptr}, // the object list
        {TChartsObjectKind::DataSource, source.DataSources().first()},
        {TChartsObjectKind::Chart, source.Charts().first()},
        {TChartsObjectKind::Dashboard, source.Dashboards().first()},
    };
    QMenuBar *bar = workspace->menuBar();
    ASSERT_NE(bar, nullptr);
    workspace->activateWindow();
    for (const auto &[kind, handle] : designers) {
        SCOPED_TRACE(handle ? DesignerKindName(kind).toStdString() : std::string("object list"));
        if (handle) {
            workspace->ObjectOperations()->Design(kind, handle);
            // Only a chart is waited for until it is ready. The other designers may still be
            // opening while their menus are clicked, which is why the test ends with a wait for
            // them.
            ASSERT_TRUE(waitUntil([&] {
                IWorkspaceDesigner *designer = tabs->TabDesigner(tabs->ActiveTab());
                auto *chart = dynamic_cast<TChartsChartDesignForm *>(designer);
                return designer && (!chart || chart->IsReady());
            }));
        } else {
            tabs->SetActiveTab(0);
        }
        for (QAction *title : bar->actions()) {
            QMenu *menu = title->menu();
            // A title without a menu has nothing to drop down, and a hidden one has no place on
            // the bar to click.
            if (!menu || !title->isVisible())
                continue;
            SCOPED_TRACE(title->text().toStdString());
            // actionGeometry gives the title's rectangle in the bar's own coordinates, which are
            // also those mouseClick expects for the bar.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            EXPECT_TRUE(waitUntil([&] { return menu->isVisible(); })) << "nothing dropped down";
            // Counted while the menu is open, so entries set up on opening are included. Each
            // visible entry that is no separator adds 1; a menu of separators alone would give 0
            // and fail.
            int shown = 0;
            for (QAction *entry : menu->actions())
                shown += entry->isVisible() && !entry->isSeparator();
            EXPECT_GT(shown, 0);
            // An open popup takes the mouse, so it is closed and the events are run before the
            // next title is clicked.
            menu->close();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(waitUntil([&] {
        for (int i = 1; i < tabs->TabCount(); ++i) {
            auto *dataSource = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(i));
            auto *dashboard = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(i));
            if ((dataSource && dataSource->IsPreparing()) || (dashboard && dashboard->IsOpening()))
                return false;
        }
        return true;
    }));
}

namespace {

// The shown entry of the workspace window's View menu, opened by a click on
// the menu bar, that runs the designer's command of that name; nil when the
// menu shows none.
QAction *viewEntryWhenShown(TChartsWorkspaceDesignForm *workspace, const char *command)
{
    QMenuBar *bar = workspace->menuBar();
    QMenu *view = workspace->WorkspaceActions()->ViewMenu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view->menuAction()).center());
    // A menu that did not open gives nil just as a missing entry does. A caller that expects nil
    // must therefore show by another entry that the menu opens at all.
    if (!waitUntil([&] { return view->isVisible(); }))
        return nullptr;
    QAction *found = nullptr;
    // Entries are matched by object name, not by their text, and visibility is judged while the
    // menu is still open. The action returned is used after the menu has closed.
    for (QAction *entry : view->actions())
        if (entry->objectName() == QLatin1String(command) && entry->isVisible())
            found = entry;
    view->close();
    QApplication::processEvents();
    return found;
}

} // namespace

// The chart designer's entries in the workspace window's View menu stand as
// its header strip does: the pane toggles checked as their panes show,
// Sort off for a treemap, and Focus Mode only in focus mode.
TEST_F(WorkspaceDesignersTest, TheViewMenuShowsTheChartDesignersPaneStatesAndFocusModeOnlyInIt)
{
    TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    tabs->CloseAllDesignerTabs();
    ASSERT_FALSE(source.Charts().isEmpty());
    void *chart = source.Charts().first();
    workspace->ObjectOperations()->Design(TChartsObjectKind::Chart, chart);
    auto *designer = dynamic_cast<TChartsChartDesignForm *>(tabs->TabDesigner(tabs->ActiveTab()));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return designer->IsReady() && designer->ChartTypePanel()->ItemCount() > 0; }));
    workspace->activateWindow();

    EXPECT_EQ(viewEntryWhenShown(workspace, "acFocusMode"), nullptr) << "Focus Mode is offered only in focus mode";
    // Proves that the nil for Focus Mode just above came from a missing entry and not from a menu
    // that failed to open.
    ASSERT_NE(viewEntryWhenShown(workspace, "acPresent"), nullptr) << "the View menu did not open";

    QToolButton *dataFilter = designer->InfoStatusPanel()->ToggleDataFilterButton();
    QTest::mouseClick(dataFilter, Qt::LeftButton);
    // isHidden tells whether the pane itself was hidden, whatever its parents do, so the result
    // does not hang on the window being on the screen.
    ASSERT_TRUE(waitUntil([&] { return !designer->FilterPane()->isHidden(); }));
    QAction *dataFilterEntry = viewEntryWhenShown(workspace, "acToggleDataFilter");
    ASSERT_NE(dataFilterEntry, nullptr);
    EXPECT_TRUE(dataFilterEntry->isChecked());
    QTest::mouseClick(dataFilter, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return designer->FilterPane()->isHidden(); }));
    // The entry is fetched through a newly opened menu after each toggle, so its check mark is the
    // one a user would see at that moment.
    EXPECT_FALSE(viewEntryWhenShown(workspace, "acToggleDataFilter")->isChecked());

    // The strip has no lookup by type, so the button is searched by its value; 15 is the value
    // used here for the treemap, in the strip as in CurrentChartType.
    QToolButton *treemap = nullptr;
    for (int i = 0; i < designer->ChartTypePanel()->ItemCount(); ++i)
        if (designer->ChartTypePanel()->ItemValue(i) == 15)
            treemap = designer->ChartTypePanel()->Item(i);
    ASSERT_NE(treemap, nullptr);
    QTest::mouseClick(treemap, Qt::LeftButton);
    // Both conditions are needed: the type may already read 15 while the strip's host is still
    // disabled.
    ASSERT_TRUE(waitUntil([&] { return designer->ChartTypeHost()->isEnabled() && designer->CurrentChartType() == 15; }));
    QAction *sort = viewEntryWhenShown(workspace, "acToggleSort");
    // The entry has to remain in the menu for a treemap, only disabled; a missing one would end
    // the test here.
    ASSERT_NE(sort, nullptr);
    EXPECT_FALSE(sort->isEnabled());
    EXPECT_FALSE(designer->CommandAction("acToggleSort")->isEnabled());
    // Triggering the disabled entry must have no effect. The events are run before the pane is
    // checked, so that an opening queued by the trigger would show.
    sort->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(designer->SortFrame()->isHidden()) << "a treemap's sort pane cannot be opened";
}

// A data source's designer carries the data source's picture wherever it
// is shown: on its tab in the workspace window, and on the window of its own
// and that window's tab once F11 puts it in focus mode.
TEST_F(WorkspaceDesignersTest, ADataSourcesDesignerShowsItsPictureOnItsTabAndInFocusModesWindow)
{
    TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    tabs->CloseAllDesignerTabs();
    ASSERT_FALSE(source.DataSources().isEmpty());
    void *dataSource = source.DataSources().first();
    workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, dataSource);
    auto *designer = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(tabs->ActiveTab()));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !designer->IsPreparing(); }));
    // Icons cannot be compared directly, so each is drawn at 16 by 16 and compared as an image,
    // pixel by pixel. The expected picture is looked up from the data source's handle, apart from
    // any tab or window.
    const QImage expected =
        ImageListIcon16(designer, ObtainChartsObjectImageIndex(dataSource, workspace->FormServiceHandle()))
            .pixmap(16, 16)
            .toImage();
    // Two null images are equal, so without this a missing picture would match a tab that has
    // none.
    ASSERT_FALSE(expected.isNull());
    const auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    const int tab = tabs->TabBar()->IndexOfObject(designer);
    // The index must be above 0, because tab 0 belongs to the object list.
    ASSERT_GT(tab, 0);
    EXPECT_EQ(picture(tabs->TabBar()->tabIcon(tab)), expected) << "the workspace window's tab";

    workspace->activateWindow();
    QTest::keyClick(designer, Qt::Key_F11);
    // The designer widget stays the same throughout; entering focus mode shows in window()
    // returning another top-level window.
    ASSERT_TRUE(waitUntil([&] { return designer->window() != workspace.data(); }));
    auto *focusWindow = qobject_cast<TDockTabHostForm *>(designer->window());
    ASSERT_NE(focusWindow, nullptr);
    EXPECT_EQ(picture(focusWindow->windowIcon()), expected) << "the focus-mode window";
    const int own = focusWindow->DockTabStrip()->IndexOfObject(designer);
    // Here 0 is a valid index, as this strip belongs to the focus-mode window and has no object
    // list in front.
    ASSERT_GE(own, 0);
    EXPECT_EQ(picture(focusWindow->DockTabStrip()->tabIcon(own)), expected) << "the focus-mode window's tab";
    // If the workspace window had the same icon, the checks above could pass on a shared default
    // picture.
    EXPECT_NE(picture(focusWindow->windowIcon()), picture(workspace->windowIcon()));

    QTest::keyClick(designer, Qt::Key_F11);
    ASSERT_TRUE(waitUntil([&] { return designer->window() == workspace.data(); }));
    // The index is looked up again, since the designer left the strip and need not come back to
    // its former place.
    const int back = tabs->TabBar()->IndexOfObject(designer);
    ASSERT_GE(back, 0);
    EXPECT_EQ(picture(tabs->TabBar()->tabIcon(back)), expected) << "the workspace window's tab, docked back";
}
