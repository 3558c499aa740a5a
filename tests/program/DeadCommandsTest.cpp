// No dead command in the program's windows (DeadCommandJudge.h says what
// counts as one); the commands not built yet are printed, window by window.
#include "WorkspaceWindowDesignerFixture.h"

#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineDesignMONGODB.h"
#include "ChartsChartDesign.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsDataSourceDesignForm.h"
#include "DataSourceColumnsPane.h"
#include "DataSourceDesignActions.h"
#include "DataSourcePreview.h"
#include "DataSourceProfiling.h"
#include "DataEditFrame.h"
#include "JoinDiagram.h"
#include "ZelmoraGrid.h"
#include "ChartsWorkspaceDesignForm.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CloudStandIn.h"
#include "../common/DeadCommandJudge.h"
#include "../common/EmbeddedMenus.h"
#include "DashboardWalkStage.h"
#include "../common/DesignerInput.h"
#include "../common/MakerAddressSetting.h"
#include "../common/TreeClicks.h"
#include "ManageConnections.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ImageCollections.h"
#include "SearchBoxImages.h"
#include "VTFilterFrame.h"
#include "NotBuiltCommands.h"
#include "PDFHelp.h"
#include "PasswordPrompt.h"
#include "PlotforgeMainForm.h"
#include "PipelineWindowShowing.h"
#include "StandInDatabase.h"
#include "TovelDBNavigator.h"
#include "DataSet.h"
#include "WindowList.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectOperations.h"
#include "ZelmoraRkSmartTabs.h"
#include "WorkspaceObjectSource.h"
#include "WorkspaceWindowCommands.h"
#include "libolm.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

namespace {

using designertest::waitUntil;

using namespace deadcommands;

// Whether each test named as covering a command is one of the program's
// tests ("Suite.Name", defined by TEST, TEST_F or TEST_P in a test source).
void expectCoveringTestsExist(const QMap<QString, QString> &covered)
{
    static const QString sources = [] {
        QString all;
        for (QDirIterator it(QStringLiteral(ZELMORA_TEST_SOURCES), {QStringLiteral("*.cpp")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }();
    for (auto it = covered.cbegin(); it != covered.cend(); ++it) {
        const QStringList parts = it.value().split(QLatin1Char('.'));
        ASSERT_EQ(parts.size(), 2) << it.key().toStdString() << ": " << it.value().toStdString();
        const QRegularExpression definition(QStringLiteral("TEST(_F|_P)?\\(\\s*%1\\s*,\\s*%2\\s*\\)")
                                                .arg(QRegularExpression::escape(parts.at(0)),
                                                     QRegularExpression::escape(parts.at(1))));
        EXPECT_TRUE(sources.contains(definition))
            << it.key().toStdString() << " is said to be covered by " << it.value().toStdString()
            << ", which is no test";
    }
}

// Each test a walk named for a command it did not run is one of the
// program's tests (those named for a whole menu come with the findings).
void expectCoveringTestsOfFindingsExist(const CommandFindings &findings)
{
    QMap<QString, QString> named;
    for (const QString &entry : findings.CoveredElsewhere) {
        const qsizetype at = entry.lastIndexOf(QStringLiteral(": "));
        if (at > 0)
            named.insert(entry.left(at), entry.mid(at + 2));
    }
    expectCoveringTestsExist(named);
}

class DeadCommandsTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    std::function<QAction *(const QString &)> hostOf(TChartsWorkspaceDesignForm *window)
    {
        QPointer<TChartsWorkspaceDesignForm> guarded = window;
        return [guarded](const QString &name) -> QAction * {
            return guarded && guarded->WorkspaceActions() ? guarded->WorkspaceActions()->Action(name) : nullptr;
        };
    }

    // Opens the first object of the kind (or the one at index) in the
    // window and waits until its designer has opened.
    IWorkspaceDesigner *openDesigner(TChartsObjectKind kind, int index = 0)
    {
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        const QList<void *> objects = kind == TChartsObjectKind::DataSource ? source.DataSources()
                                      : kind == TChartsObjectKind::Chart    ? source.Charts()
                                                                            : source.Dashboards();
        if (index >= objects.size())
            return nullptr;
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        workspace->ObjectOperations()->Design(kind, objects.at(index));
        IWorkspaceDesigner *designer = tabs->TabDesigner(tabs->ActiveTab());
        if (!designer)
            return nullptr;
        const bool ready = waitUntil([designer] {
            if (auto *dataSource = dynamic_cast<TChartsDataSourceDesignForm *>(designer))
                return !dataSource->IsPreparing();
            if (auto *chart = dynamic_cast<TChartsChartDesignForm *>(designer))
                return chart->IsReady();
            if (auto *dashboard = dynamic_cast<TChartsDashboardDesignForm *>(designer))
                return !dashboard->IsOpening();
            return true;
        });
        QApplication::processEvents();
        return ready ? designer : nullptr;
    }

    // An empty manual in a folder of its own, and a desktop whose PDF reader
    // takes a page argument and is started, in started, instead of run;
    // the manual's path, empty when it could not be written.
    QString installManualReader()
    {
        if (!manualFolder.isValid())
            return {};
        QFile manual(QDir(manualFolder.path()).filePath(QStringLiteral("bi.pdf")));
        if (!manual.open(QIODevice::WriteOnly))
            return {};
        manual.close();
        SetPDFHelpDesktop({[this] { return manualFolder.path(); }, [] { return QStringLiteral("okular.desktop"); },
                           [](const QString &program) { return QStringLiteral("/usr/bin/") + program; },
                           [this](const TPDFReaderCommand &command) {
                               started << command.Arguments.join(QLatin1Char(' '));
                               return true;
                           },
                           [](const QUrl &) { return false; }});
        return manual.fileName();
    }

    QTemporaryDir manualFolder;
    QStringList started;

    // Whether the workspace window is at work of its own: an undo or redo
    // holds its menus off until the document is read back, and the
    // workspace it opens is read in first.
    static bool workspaceAtWork(TChartsWorkspaceDesignForm *window)
    {
        return window && (window->PreparingWorkspace() || IsCriticalThreadOpen(window) ||
                          !window->menuBar()->isEnabled());
    }

    // What the workspace window holds beyond its picture: a command that
    // copies objects, sorts, or changes the tabs or the workspace shows it
    // here even where the picture stays the same.
    static std::function<QString()> windowState(TChartsWorkspaceDesignForm *window)
    {
        QPointer<TChartsWorkspaceDesignForm> guarded = window;
        return [guarded] {
            if (!guarded)
                return QStringLiteral("(gone)");
            TWorkspaceDesignerTabs *tabs = guarded->DesignerTabs();
            // Undo and Redo themselves: an undo or redo moves the history,
            // which shows in the two commands as they stand after it, even
            // where the list has not yet shown the object it took back.
            const TWorkspaceActions *actions = guarded->WorkspaceActions();
            const QString history = QStringLiteral("undo %1, redo %2")
                                        .arg(actions->Action(QStringLiteral("acUndo"))->isEnabled())
                                        .arg(actions->Action(QStringLiteral("acRedo"))->isEnabled());
            return QStringLiteral("start screen %1, tabs %2, active %3, copied %4, objects %5, sort %6 %7, caption %8, %9")
                .arg(guarded->IsStartScreenShown())
                .arg(tabs->TabCount())
                .arg(tabs->ActiveTab())
                .arg(guarded->ObjectOperations()->CopiedObjects().size())
                .arg(guarded->ObjectListFrame()->Objects().size())
                .arg(int(guarded->ObjectListFrame()->ColumnSort()))
                .arg(int(guarded->ObjectListFrame()->ColumnSortOrder()))
                .arg(guarded->windowTitle())
                .arg(history);
        };
    }

    // What the data-source designer holds beyond its picture: the results
    // its preview has shown (a refresh shows one more, even of the same
    // rows), the ticks of its columns pane (which a hidden pane does not
    // show) and the grid's current record.
    static std::function<QString()> dataSourceState(TChartsDataSourceDesignForm *form)
    {
        QPointer<TChartsDataSourceDesignForm> guarded = form;
        return [guarded] {
            if (!guarded || !guarded->Preview() || !guarded->ColumnsPane())
                return QStringLiteral("(no designer)");
            QString ticks;
            for (QTreeWidgetItemIterator it(guarded->ColumnsPane()->Tree()); *it; ++it)
                ticks += QString::number(int((*it)->checkState(0)));
            TDataSet *rows = guarded->Preview()->DataEditFrame()->NGrid->DataSet();
            return QStringLiteral("results shown %1, ticks %2, record %3")
                .arg(guarded->Preview()->ShownResultCount())
                .arg(ticks)
                .arg(rows && rows->Active() ? rows->RecNo() : -1);
        };
    }

    // Runs every enabled command of the window and expects each to act,
    // none left unjudged; each test that is named as covering a command
    // must be one of the program's tests.
    void expectEveryCommandActs(QWidget *window, const char *name, JudgeOptions options,
                                const std::function<QAction *(const QString &)> &host = {}, bool offersCommands = true)
    {
        expectCoveringTestsExist(options.CoveredElsewhere);
        options.RunCommands = true;
        // The window's own work after it was sized and shown (the placement
        // it saves a second later) is done before the first command.
        letEventsRun(1500);
        QElapsedTimer clock;
        clock.start();
        const CommandFindings findings = judgeCommands(window, host, options);
        expectCoveringTestsOfFindingsExist(findings);
        EXPECT_TRUE(findings.Dead.isEmpty()) << name << ":\n  " << findings.Dead.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_TRUE(findings.NotRun.isEmpty()) << name << ":\n  "
                                               << findings.NotRun.join(QStringLiteral("\n  ")).toStdString();
        if (options.RunUnnamedEntries)
            EXPECT_TRUE(findings.HandlerOnly.isEmpty())
                << name << ":\n  " << findings.HandlerOnly.join(QStringLiteral("\n  ")).toStdString();
        if (offersCommands)
            EXPECT_FALSE(findings.Acting.isEmpty()) << name;
        report(name, findings);
        std::cout << "[ time ] " << name << ": " << clock.elapsed() << " ms\n";
    }

    // The designer and the workspace window around it (whose View menu and
    // tool bar carry the designer's commands while its tab is active).
    void expectNoDeadCommandIn(TChartsObjectKind kind, const char *name, JudgeOptions options)
    {
        IWorkspaceDesigner *designer = openDesigner(kind);
        ASSERT_NE(designer, nullptr);
        const QPointer<QWidget> widget = designer->DesignerWidget();
        // The workspace window's own work counts too.
        options.Busy = [widget, window = QPointer<TChartsWorkspaceDesignForm>(workspace)] {
            if (workspaceAtWork(window))
                return true;
            if (auto *dataSource = dynamic_cast<TChartsDataSourceDesignForm *>(widget.data()))
                return dataSource->IsPreparing();
            if (auto *chart = dynamic_cast<TChartsChartDesignForm *>(widget.data()))
                return !chart->IsReady();
            if (auto *dashboard = dynamic_cast<TChartsDashboardDesignForm *>(widget.data()))
                return dashboard->IsOpening();
            return false;
        };
        if (!options.Seams) {
            options.Seams = windowState(workspace);
            if (auto *dataSource = dynamic_cast<TChartsDataSourceDesignForm *>(widget.data()))
                options.Seams = [window = options.Seams, designer = dataSourceState(dataSource)] {
                    return window() + QLatin1Char(' ') + designer();
                };
        }
        // A command that brings another tab or window to the front leaves
        // the designer behind it: it comes to the front again for the next.
        // The caller's own putting back (what the designer's commands act
        // on) follows.
        void *object = designer->ObjectHandle();
        QPointer<TChartsWorkspaceDesignForm> host = workspace;
        options.Restore = [host, object, own = options.Restore] {
            if (!host)
                return;
            TWorkspaceDesignerTabs *tabs = host->DesignerTabs();
            if (const int tab = tabs->IndexOfObjectTab(object); tab >= 0 && tab != tabs->ActiveTab())
                tabs->SetActiveTab(tab);
            if (QApplication::activeWindow() != host.data())
                QApplication::setActiveWindow(host);
            if (own)
                own();
        };
        expectEveryCommandActs(widget, name, options, hostOf(workspace));
    }
};

// The commands of the workspace window that the judge does not run there:
// they turn the window into another one (a workspace opens in it, or it
// closes), or act on a tab or window that the walk would take away from
// the commands after them; each with the test that shows what it does.
QMap<QString, QString> workspaceCommandsCoveredElsewhere()
{
    const QString tabCommands = QStringLiteral("DeadCommandsTest.TheTabPopupsCommandsActOnTheRightClickedTab");
    const QString newWorkspace =
        QStringLiteral("WorkspaceDesignersTest.NewWorkspaceOpensAnEmptyWorkspaceWithTheLightChartTheme");
    const QString sample =
        QStringLiteral("WorkspaceWindowTest.TheSampleWorkspaceCommandOpensTheSampleInTheStartScreensWindow");
    const QString drop =
        QStringLiteral("StartScreenDragDropTest.TheDropMenusEntriesCopyOrMoveTheDroppedObjectsAndCancelDropsNothing");
    return {
        {QStringLiteral("acClose"), QStringLiteral("Road.NewWorkspaceToTheReopenedFileAsAUserGoesIt")},
        {QStringLiteral("acNewWorkspace"), newWorkspace},
        {QStringLiteral("acNewWorkspaceItem"), newWorkspace},
        {QStringLiteral("acOpenSampleWorkspace"), sample},
        // The recent entry of the sample the fixture opened before.
        {QStringLiteral("1. Zelmora Sample"),
         QStringLiteral("DeadCommandsTest.TheRecentEntryOpensItsWorkspaceInTheStartScreensWindow")},
        // The start screen's drop menu: it shows, with its target, once
        // objects are dropped.
        {QStringLiteral("Copy Here"), drop},
        {QStringLiteral("Move Here"), drop},
        {QStringLiteral("Cancel"), drop},
        {QStringLiteral("acCloseWorkspace"),
         QStringLiteral("WorkspaceWindowTest.ClosingTheWorkspaceReturnsToTheStartScreenAndStopsListening")},
        // Each acts on the tab right-clicked last, or the active one; run
        // here, each would take away the tab the ones after it act on.
        {QStringLiteral("acCloseTab"), tabCommands},
        {QStringLiteral("acCloseOtherTabs"), tabCommands},
        {QStringLiteral("acCloseRightTabs"), tabCommands},
        {QStringLiteral("acCloseAllTabs"), tabCommands},
        {QStringLiteral("acCloseActiveTab"), tabCommands},
        {QStringLiteral("acDeleteTab"), tabCommands},
        {QStringLiteral("acDuplicateTab"), tabCommands},
        // Needs a chart selected, which the walk's other commands change.
        {QStringLiteral("acSetDataSource"),
         QStringLiteral("DeadCommandsTest.SetDataSourceAsksForTheDataSourceOfTheSelectedChart")},
        // Acts for the Window menu's entry that names a window only.
        {QStringLiteral("acBringToFront"),
         QStringLiteral("DeadCommandsTest.TheWorkspaceWindowsWindowMenuBringsAnotherWindowToTheFront")},
        // The AI assistant's chat zoom in force (at first the first of its
        // steps), which its menu marks only as it opens.
        {QStringLiteral("100%"), QStringLiteral("SessionPanelTest.NewChatForkAndZoomOfTheSidePanel")},
    };
}

// The Window menu's entries carry the window they bring to the front; their
// captions are its title, which changes as a walk runs (a change marked, a
// window preparing): an entry of a window is covered by the test of the
// Window menu, whatever its caption when the walk comes to it; the other
// entries by base.
std::function<QString(const QAction *)> windowEntriesCoveredBy(const QString &test,
                                                               std::function<QString(const QAction *)> base = {})
{
    return [test, base](const QAction *action) {
        if (base)
            if (QString covered = base(action); !covered.isEmpty())
                return covered;
        return action->objectName().isEmpty() && WindowOfMenuData(action->data()) ? test : QString();
    };
}

// The window on its start screen, alone: the commands of an open workspace
// and of its tabs have nothing to act on there.
TEST_F(DeadCommandsTest, TheWorkspaceWindowOnItsStartScreen)
{
    closeWorkspace();
    QPointer<TChartsWorkspaceDesignForm> start = OpenWorkspaceStartupScreen(nullptr);
    ASSERT_TRUE(start);
    start->resize(1200, 800);
    start->show();
    ASSERT_TRUE(waitUntil([&] { return !start->PreparingWorkspace(); }));
    ASSERT_TRUE(start->IsStartScreenShown());
    expectEveryCommandActs(start, "workspace window, start screen",
                           {.RunUnnamedEntries = true,
                            .CoveredElsewhere = workspaceCommandsCoveredElsewhere(),
                            .Seams = windowState(start),
                            .Busy = [start] { return start && start->PreparingWorkspace(); }},
                           hostOf(start));
    delete start.data();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
}

TEST_F(DeadCommandsTest, TheWorkspaceWindowWithAWorkspaceOpen)
{
    // The object list alone (the designers the sample opens with are
    // walked in tests of their own), its objects selected, so that Copy has
    // something to copy.
    workspace->DesignerTabs()->CloseAllDesignerTabs();
    QApplication::processEvents();
    ASSERT_EQ(workspace->DesignerTabs()->TabCount(), 1);
    workspace->ObjectListFrame()->SelectAll();
    ASSERT_FALSE(workspace->ObjectListFrame()->GetSelectedObjects().isEmpty());
    QPointer<TChartsWorkspaceDesignForm> window = workspace;
    expectEveryCommandActs(workspace, "workspace window, workspace open",
                           {.RunUnnamedEntries = true,
                            .CoveredElsewhere = workspaceCommandsCoveredElsewhere(),
                            .JudgedWithItsMenu = windowEntriesCoveredBy(QStringLiteral(
                                "DeadCommandsTest.TheWorkspaceWindowsWindowMenuBringsAnotherWindowToTheFront")),
                            .Seams = windowState(workspace),
                            // Redo is judged once the Undo before it has read
                            // the document back: until then the window holds
                            // its menus off and runs no further undo.
                            .Busy = [window] { return workspaceAtWork(window); },
                            // A command that changes the list (a sort, the other
                            // view) may leave nothing selected.
                            .Restore = [window] {
                                if (window && window->ObjectListFrame()->GetSelectedObjects().isEmpty())
                                    window->ObjectListFrame()->SelectAll();
                            }},
                           hostOf(workspace));
}

// The designers' commands that the judge does not run there, each with
// the test that shows what it does.
QMap<QString, QString> designerCommandsCoveredElsewhere()
{
    const QString windowMenu = QStringLiteral("DeadCommandsTest.TheDashboardsWindowMenuBringsAWindowToTheFront");
    return {
        // Takes the designer into a window of its own, away from the walk.
        {QStringLiteral("acFocusMode"), QStringLiteral("DeadCommandsTest.FocusModeTakesEachDesignerIntoAWindowOfItsOwn")},
        // The Window menu's entries of the sample's windows, each already in
        // front here.
        {QStringLiteral("Sales Overview"), windowMenu},
        {QStringLiteral("Revenue by Month"), windowMenu},
        {QStringLiteral("acWindowBringToFront"), windowMenu},
        {QStringLiteral("acBringToFront"), windowMenu},
        // The information pane's page in front at the start, chosen again
        // (the pane may be hidden by the time the walk comes to it).
        {QStringLiteral("Properties"), QStringLiteral("InfoPageControlTest.AClickOnATabActivatesItsPage")},
        // Closes the designer the walk is in.
        {QStringLiteral("acHide"), QStringLiteral("DeadCommandsTest.HideClosesEachDesignerAndItsTab")},
        {QStringLiteral("Hide"), QStringLiteral("DeadCommandsTest.HideClosesEachDesignerAndItsTab")},
    };
}

TEST_F(DeadCommandsTest, TheDataSourceDesigner)
{
    // One field of the columns pane unticked, so that ticking all and
    // unticking all each have something to change.
    auto *form = dynamic_cast<TChartsDataSourceDesignForm *>(openDesigner(TChartsObjectKind::DataSource));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->ShownResultCount() > 0; }));
    QTreeWidgetItem *field = nullptr;
    for (QTreeWidgetItemIterator it(form->ColumnsPane()->Tree()); *it && !field; ++it)
        if (!TDataSourceColumnsPane::FieldUUIDOf(*it).isEmpty())
            field = *it;
    ASSERT_NE(field, nullptr);
    field->setCheckState(0, Qt::Unchecked);
    QMap<QString, QString> covered = designerCommandsCoveredElsewhere();
    // The Window menu's entry of the workspace window, already in front,
    // and its cycle.
    covered.insert(QStringLiteral("Zelmora Sample - Zelmora BI"),
                   QStringLiteral("DeadCommandsTest.TheDashboardsWindowMenuBringsAWindowToTheFront"));
    covered.insert(QStringLiteral("Next Window"), QStringLiteral("WindowCycling.TabsStepWithinTheHostAndWrapAround"));
    expectNoDeadCommandIn(TChartsObjectKind::DataSource, "data-source designer",
                          {.RunUnnamedEntries = true,
                           .CoveredElsewhere = covered,
                           .JudgedWithItsMenu = embeddedmenus::testOfEntry});
}

// The data-source designer's commands that act on what a menu was opened
// over or on what is selected, each state reached as a user reaches it: a
// right click on a connection or a table of the source tree, on a custom
// field of the grid or of the columns pane, on the grid's header, on a
// node, the join or the empty space of the diagram; a spotlight on a value
// of several rows. Each command a state names is offered there and acts;
// the states that take parts of the data source away come last, and the
// kinds the first data source lacks (a mapped field, a query's node) are
// found in the sample's other two. Before any menu has opened none of them
// is offered (the walk of the whole designer above finds them off).
TEST_F(DeadCommandsTest, TheDataSourceDesignersCommandsActOnWhatTheyWereChosenFor)
{
    auto *form = dynamic_cast<TChartsDataSourceDesignForm *>(openDesigner(TChartsObjectKind::DataSource));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->ShownResultCount() > 0 && !form->IsPreparing(); }));
    const auto closeMenus = [] {
        QApplication::processEvents();
        treeclicks::CloseMenus();
    };
    QTreeWidget *sources = form->SourceTree();
    const auto sourceNode = [&](TItemType type, const QString &name) -> TSourceTreeNode * {
        for (QTreeWidgetItemIterator it(sources); *it; ++it)
            if (auto *node = static_cast<TSourceTreeNode *>(*it); node->Data.ItemType == type && node->Data.Name == name)
                return node;
        return nullptr;
    };
    const auto opened = [&](TSourceTreeNode *node) {
        if (!node)
            return false;
        node->setExpanded(true);
        return waitUntil([&] { return node->Data.FetchedChild && !form->IsNodeAnimating(node); });
    };
    const auto onSource = [&](TItemType type, const char *name) {
        return [&, type, name] {
            TSourceTreeNode *node = sourceNode(type, QString::fromLatin1(name));
            if (!node)
                return false;
            treeclicks::RightClickItem(sources, node);
            return sources->currentItem() == node;
        };
    };
    TZelmoraGrid *grid = form->Preview()->DataEditFrame()->NGrid;
    // A right click on the first row's cell, or the header, of a field's column.
    // (The first ticked field when none is named.)
    const auto onGrid = [&](const char *field, bool header) {
        return [&, field, header] {
            QString uuid;
            for (QTreeWidgetItemIterator it(form->ColumnsPane()->Tree()); *it && uuid.isEmpty(); ++it)
                if (field ? (*it)->data(0, Qt::UserRole + 5).toString() == QLatin1String(field)
                          : (*it)->checkState(0) == Qt::Checked)
                    uuid = TDataSourceColumnsPane::FieldUUIDOf(*it);
            const int column = form->ColumnsPane()->FindGridColumnOfField(uuid);
            if (column < 0)
                return false;
            // The column brought into view first, as the user scrolls to it.
            const int col = column + grid->IndicatorOffset();
            grid->SetCol(col);
            QApplication::processEvents();
            const QPoint cell = grid->CellRect(col, grid->TitleOffset()).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            const QPoint at = header ? grid->CellRect(col, 0).center() : cell;
            QCursor::setPos(grid->viewport()->mapToGlobal(at));
            treeclicks::SendRightClick(grid->viewport(), at);
            treeclicks::CloseMenus();
            return form->Preview()->SelectedFieldUUID() == uuid;
        };
    };
    // A right click on a field of the columns pane, its tick taken off
    // first when asked.
    const auto onColumnsNode = [&](const char *field, bool untick) {
        return [&, field, untick] {
            QTreeWidget *tree = form->ColumnsPane()->Tree();
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->data(0, Qt::UserRole + 5).toString() == QLatin1String(field)) {
                    if (untick)
                        (*it)->setCheckState(0, Qt::Unchecked);
                    treeclicks::RightClickItem(tree, *it);
                    return (*it)->isSelected();
                }
            return false;
        };
    };
    // Profiling on, and a spotlight on a value that stands in several rows,
    // so that there is a next and a previous one.
    const auto spotlighted = [&] {
        TDataSourceProfiling *profiling = form->Profiling();
        TDataEditFrame *viewer = form->Preview()->DataEditFrame();
        const auto spotRows = [viewer] { return int(std::count(viewer->SpotlightOnRowList.cbegin(),
                                                               viewer->SpotlightOnRowList.cend(), true)); };
        if (viewer->SpotlightOn && spotRows() > 1)
            return true;
        if (!profiling->DataProfilingMode()) {
            profiling->ToggleButton()->click();
            profiling->StartButton()->click();
            if (!waitUntil([&] {
                    return profiling->DataProfilingMode() && viewer->DataProfiling() &&
                           !viewer->IsShowingFetchingOverlay();
                })) {
                ADD_FAILURE() << "profiling did not start";
                return false;
            }
        }
        // The first column whose first value stands in other rows too.
        TZelmoraGrid *cells = viewer->NGrid;
        for (int column = 0; column < cells->ColumnCount(); ++column) {
            if (!cells->Column(column)->Field || !cells->Column(column)->Visible)
                continue;
            cells->SetCol(column + cells->IndicatorOffset());
            viewer->GoToRecord(1);
            profiling->Spotlight(TDataSourceProfiling::TSpotlightCommand::This);
            const int field = cells->Column(column)->Field->FieldNo - 1;
            if (waitUntil([&] { return viewer->SpotlightOn && viewer->SpotlightColIndex == field; })) {
                letEventsRun(200);
                if (spotRows() > 1)
                    return true;
            }
        }
        ADD_FAILURE() << "no value stands in several rows; spotlight " << viewer->SpotlightOn << ", rows "
                      << spotRows();
        return false;
    };
    // The diagram lays the base node out at the left and its child one
    // column to the right, the join between them.
    const auto onDiagram = [&](QPoint at) {
        return [&, at] {
            designerinput::ClickDiagram(form->JoinDiagram()->View(), at, Qt::RightButton);
            closeMenus();
            return true;
        };
    };
    const QPoint child(30 + 270 + 90, 30 + 24), join(30 + 270 - 45, 30 + 24), space(30 + 90, 30 + 4 * 72 + 24);
    const QString refreshTest = QStringLiteral("SourceTreeTest.RefreshKeepsListedNodesAndMovesTheSelectionOffADroppedTable");

    struct TState {
        const char *What;
        std::function<bool()> Place;
        QStringList Commands;
        bool InSourceTree = false;
    };
    const auto judgeState = [&](const TState &state) {
        ASSERT_TRUE(state.Place()) << state.What;
        // The window switches a state's commands on, and shows them, once it
        // has taken the state in; on a busy machine that may come a while
        // after the click. A click that came before the window could take
        // it in (a connection still being opened) is made again.
        const auto offered = [&] {
            return waitUntil([&] {
                for (const QString &command : state.Commands) {
                    const QList<QAction *> named = form->findChildren<QAction *>(command);
                    if (std::none_of(named.begin(), named.end(),
                                     [](QAction *a) { return a->isEnabled() && a->isVisible(); }))
                        return false;
                }
                return true;
            }, 10000);
        };
        for (int click = 1; !offered() && click < 6; ++click)
            ASSERT_TRUE(state.Place()) << state.What;
        JudgeOptions options{.RunCommands = true,
                             .Seams = [window = windowState(workspace), designer = dataSourceState(form)] {
                                 return window() + QLatin1Char(' ') + designer();
                             },
                             .Busy = [designer = form] { return designer->IsPreparing(); },
                             .Restore = [&] { state.Place(); }};
        for (const QString &command : state.Commands)
            options.Only.insert(command);
        // Refresh, once the connection's levels are listed, fetches them
        // again: the same names, nothing the judge can see.
        if (state.InSourceTree) {
            options.Only.insert(QStringLiteral("acRefreshTree"));
            options.CoveredElsewhere.insert(QStringLiteral("acRefreshTree"), refreshTest);
        }
        const CommandFindings findings = judgeCommands(form, hostOf(workspace), options);
        EXPECT_TRUE(findings.Dead.isEmpty()) << state.What << ":\n  "
                                             << findings.Dead.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_TRUE(findings.NotRun.isEmpty()) << state.What << ":\n  "
                                               << findings.NotRun.join(QStringLiteral("\n  ")).toStdString();
        QStringList acted;
        for (const QString &entry : findings.Acting)
            acted << entry.section(QLatin1Char(' '), 0, 0);
        for (const QString &command : state.Commands)
            EXPECT_TRUE(acted.contains(command)) << state.What << ": " << command.toStdString() << " offered and acting";
        report(state.What, findings);
    };
    const TState states[] = {
        {"a connection of the source tree",
         onSource(itServer, "Zelmora Sample"), {"acEditConnection", "acRemoveConnection"}, true},
        {"a table of the source tree",
         [&] { return opened(sourceNode(itServer, QStringLiteral("Zelmora Sample"))) &&
                      opened(sourceNode(itSchema, QStringLiteral("main"))) && onSource(itTable, "products")(); },
         {"acAddToDataSourceDiagram", "acPreviewData"}, true},
        {"a concatenated field of the grid", onGrid("Ship To", false),
         {"acEditCustomConcatField", "acRemoveCustomConcatField"}},
        {"a calculated field of the grid", onGrid("Order Year", false),
         {"acEditCustomCalculatedField", "acRemoveCustomCalculatedField"}},
        {"a ticked concatenated field of the columns pane", onColumnsNode("Ship To", false),
         {"acEditCustomConcatField2", "acRemoveCustomConcatField2", "acUnselectItems"}},
        {"an unticked calculated field of the columns pane", onColumnsNode("Order Year", true),
         {"acEditCustomCalculatedField2", "acRemoveCustomCalculatedField2", "acSelectItems"}},
        {"the grid's header over a field", onGrid(nullptr, true), {"acHideColumn"}},
        {"a spotlight on a repeated value", spotlighted,
         {"acDataProfilingSpotlightGoNext", "acDataProfilingSpotlightGoPrevious"}},
        {"a node of the diagram", onDiagram(child), {"acRename", "acRevealInNavigationPane"}},
        {"the join of the diagram", onDiagram(join), {"acRemoveJoin"}},
        {"the node of the diagram, to remove", onDiagram(child), {"acRemoveNode"}},
        {"the diagram's empty space", onDiagram(space), {"acRemoveAll"}},
    };
    for (const TState &state : states)
        judgeState(state);

    // The mapped field of the sample's second data source, and Edit over a
    // node of a query, which its third holds.
    const struct {
        int DataSource;
        TState State;
    } others[] = {
        {1, {"a mapped field of the grid", onGrid("Order Size", false),
             {"acEditCustomMappedField", "acRemoveCustomMappedField"}}},
        {1, {"a mapped field of the columns pane", onColumnsNode("Order Size", false),
             {"acEditCustomMappedField2", "acRemoveCustomMappedField2"}}},
        {2, {"a query's node of the diagram", onDiagram(QPoint(30 + 90, 30 + 24)), {"acEditNode"}}},
    };
    for (const auto &other : others) {
        form = dynamic_cast<TChartsDataSourceDesignForm *>(openDesigner(TChartsObjectKind::DataSource, other.DataSource));
        ASSERT_NE(form, nullptr) << other.State.What;
        ASSERT_TRUE(waitUntil([&] { return form->Preview()->ShownResultCount() > 0 && !form->IsPreparing(); }));
        grid = form->Preview()->DataEditFrame()->NGrid;
        judgeState(other.State);
    }
}

// The preview's data is read-only: the navigator's buttons that would
// change rows are off, so a click on "+" asks nothing and shows no error.
TEST_F(DeadCommandsTest, TheDataSourcePreviewOffersNoRowChangesOnItsReadOnlyData)
{
    auto *form = dynamic_cast<TChartsDataSourceDesignForm *>(openDesigner(TChartsObjectKind::DataSource));
    ASSERT_NE(form, nullptr);
    TTovelDBNavigator *navigator = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The navigator has no meta-object of its own.
        for (QWidget *widget : form->findChildren<QWidget *>())
            if (auto *candidate = dynamic_cast<TTovelDBNavigator *>(widget);
                candidate && candidate->DataSet() && candidate->DataSet()->Active())
                navigator = candidate;
        return navigator != nullptr;
    }));
    ASSERT_FALSE(navigator->DataSet()->CanModify());
    for (TNavigateBtn button : {nbInsert, nbAppend, nbDelete, nbPost, nbCancel})
        EXPECT_FALSE(navigator->Button(button)->isEnabled()) << button;
    navigator->Button(nbInsert)->click();
    navigator->Button(nbAppend)->click();
    QApplication::processEvents();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(navigator->DataSet()->State(), dsInsert);
}

// File > Hide closes each designer and its tab.
TEST_F(DeadCommandsTest, HideClosesEachDesignerAndItsTab)
{
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    for (TChartsObjectKind kind : {TChartsObjectKind::DataSource, TChartsObjectKind::Chart, TChartsObjectKind::Dashboard}) {
        IWorkspaceDesigner *designer = openDesigner(kind);
        ASSERT_NE(designer, nullptr) << int(kind);
        QPointer<QWidget> alive = designer->DesignerWidget();
        const int before = tabs->TabCount();
        // File > Hide.
        QAction *hide = nullptr;
        for (QMenu *menu : alive->findChildren<QMenu *>())
            if (menu->title().remove(QLatin1Char('&')) == QStringLiteral("File"))
                for (QAction *action : menu->actions())
                    if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Hide"))
                        hide = action;
        ASSERT_NE(hide, nullptr) << int(kind);
        ASSERT_TRUE(hide->isEnabled()) << int(kind);
        hide->trigger();
        EXPECT_TRUE(waitUntil([&] { return tabs->TabCount() == before - 1; })) << int(kind);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!alive || !alive->isVisible()) << int(kind);
    }
}

// File > Open Recent on the start screen lists the sample the fixture
// opened; its entry opens it in that window.
TEST_F(DeadCommandsTest, TheRecentEntryOpensItsWorkspaceInTheStartScreensWindow)
{
    closeWorkspace();
    QPointer<TChartsWorkspaceDesignForm> start = OpenWorkspaceStartupScreen(nullptr);
    ASSERT_TRUE(start);
    ASSERT_TRUE(waitUntil([&] { return !start->PreparingWorkspace(); }));
    // The menu bar entered, as a user opens the submenu.
    emit start->menuBar()->hovered(start->menuBar()->actions().first());
    QAction *recent = nullptr;
    for (QAction *entry : start->WorkspaceActions()->RecentMenu()->actions())
        if (entry->text() == QStringLiteral("1. Zelmora Sample"))
            recent = entry;
    ASSERT_NE(recent, nullptr);
    recent->trigger();
    EXPECT_TRUE(waitUntil([&] { return !start->PreparingWorkspace() && !start->IsStartScreenShown(); }));
    EXPECT_TRUE(start->IsSampleWorkspace());
    EXPECT_EQ(CurrentWorkspaceDesignForm(), start.data()) << "no further window";
    delete start.data();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
}

// Focus Mode takes each designer into a window of its own, and back again.
TEST_F(DeadCommandsTest, FocusModeTakesEachDesignerIntoAWindowOfItsOwn)
{
    for (TChartsObjectKind kind : {TChartsObjectKind::DataSource, TChartsObjectKind::Chart, TChartsObjectKind::Dashboard}) {
        IWorkspaceDesigner *designer = openDesigner(kind);
        ASSERT_NE(designer, nullptr) << int(kind);
        QPointer<QWidget> form = designer->DesignerWidget();
        auto *focus = form->findChild<QAction *>(QStringLiteral("acFocusMode"));
        ASSERT_NE(focus, nullptr) << int(kind);
        focus->trigger();
        EXPECT_TRUE(waitUntil([&] { return form && form->window() != workspace.data() && form->isVisible(); }))
            << int(kind);
        focus->trigger();
        EXPECT_TRUE(waitUntil([&] { return form && form->window() == workspace.data(); })) << int(kind);
    }
}

// In focus mode a designer is in a window of its own, and its Edit menu's
// Undo and Redo are still the workspace window's: they look like them as
// the menu opens, and Undo chosen there runs the workspace window's Undo.
TEST_F(DeadCommandsTest, InFocusModeEachDesignersUndoAndRedoAreTheWorkspaceWindows)
{
    TWorkspaceActions *theirs = workspace->WorkspaceActions();
    int undone = 0;
    QObject::connect(theirs->Action(QStringLiteral("acUndo")), &QAction::triggered, [&] { ++undone; });
    for (TChartsObjectKind kind : {TChartsObjectKind::DataSource, TChartsObjectKind::Chart, TChartsObjectKind::Dashboard}) {
        SCOPED_TRACE(int(kind));
        IWorkspaceDesigner *designer = openDesigner(kind);
        ASSERT_NE(designer, nullptr);
        QPointer<QWidget> form = designer->DesignerWidget();
        auto *focus = form->findChild<QAction *>(QStringLiteral("acFocusMode"));
        ASSERT_NE(focus, nullptr);
        focus->trigger();
        ASSERT_TRUE(waitUntil([&] { return form && form->window() != workspace.data() && form->isVisible(); }));
        // Undo on, Redo off in the workspace window, whatever it had to undo.
        theirs->Action(QStringLiteral("acUndo"))->setEnabled(true);
        theirs->Action(QStringLiteral("acRedo"))->setEnabled(false);
        QMenuBar *bar = nullptr;
        for (QMenuBar *candidate : form->findChildren<QMenuBar *>())
            if (candidate->isVisible())
                bar = candidate;
        ASSERT_NE(bar, nullptr) << "the designer shows its own menus in focus mode";
        QMenu *edit = nullptr;
        for (QAction *entry : bar->actions())
            if (QMenu *menu = entry->menu())
                for (QAction *action : menu->actions())
                    if (action->objectName() == QStringLiteral("acUndo"))
                        edit = menu;
        ASSERT_NE(edit, nullptr);
        emit edit->aboutToShow();
        QAction *undo = nullptr, *redo = nullptr;
        for (QAction *action : edit->actions()) {
            if (action->objectName() == QStringLiteral("acUndo"))
                undo = action;
            if (action->objectName() == QStringLiteral("acRedo"))
                redo = action;
        }
        ASSERT_TRUE(undo && redo);
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_FALSE(redo->isEnabled()) << "Redo follows the workspace window's";
        const int before = undone;
        undo->trigger();
        EXPECT_EQ(undone, before + 1) << "Undo runs the workspace window's";
        focus->trigger();
        ASSERT_TRUE(waitUntil([&] { return form && form->window() == workspace.data(); }));
    }
}

// Set Data Source, with a chart selected in the object list, asks for the
// data source to give it.
TEST_F(DeadCommandsTest, SetDataSourceAsksForTheDataSourceOfTheSelectedChart)
{
    workspace->DesignerTabs()->CloseAllDesignerTabs();
    TWorkspaceObjectListFrame *list = workspace->ObjectListFrame();
    TChartsListObject *chart = nullptr;
    for (const auto &object : list->Objects())
        if (object->Kind == TChartsObjectKind::Chart && !chart)
            chart = object.get();
    ASSERT_NE(chart, nullptr);
    list->SelectObjectByHandle(chart->Handle);
    // The menus' states as the user opens them.
    emit workspace->menuBar()->hovered(workspace->menuBar()->actions().first());
    QAction *command = workspace->WorkspaceActions()->Action(QStringLiteral("acSetDataSource"));
    ASSERT_TRUE(command->isEnabled());
    QString asked;
    QTimer::singleShot(0, workspace, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            asked = QLatin1String(dialog->metaObject()->className());
            dialog->close();
        }
    });
    command->trigger();
    EXPECT_EQ(asked, QStringLiteral("TChartsSetDataSourceForm"));
}

// The dashboard designer's Window menu lists the open windows (here a chart
// designer torn off); an entry brings its window to the front through the
// workspace window's command.
TEST_F(DeadCommandsTest, TheDashboardsWindowMenuBringsAWindowToTheFront)
{
    IWorkspaceDesigner *chart = openDesigner(TChartsObjectKind::Chart);
    ASSERT_NE(chart, nullptr);
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    ASSERT_TRUE(tabs->TearOffTab(tabs->ActiveTab(), QPoint(20000, 20000)));
    IWorkspaceDesigner *designer = openDesigner(TChartsObjectKind::Dashboard);
    ASSERT_NE(designer, nullptr);
    QMenu *windowMenu = nullptr;
    for (QMenu *menu : designer->DesignerWidget()->findChildren<QMenu *>())
        if (menu->title() == QStringLiteral("Window"))
            windowMenu = menu;
    ASSERT_NE(windowMenu, nullptr);
    emit windowMenu->aboutToShow();
    QAction *entry = nullptr;
    for (QAction *action : windowMenu->actions())
        if (action->data().value<quintptr>() != 0)
            entry = action;
    ASSERT_NE(entry, nullptr) << "the torn-off window is listed";
    QAction *theirs = workspace->WorkspaceActions()->Action(QStringLiteral("acBringToFront"));
    QVariant brought;
    QObject::connect(theirs, &QAction::triggered, theirs, [&] { brought = theirs->data(); });
    entry->trigger();
    EXPECT_EQ(brought.value<quintptr>(), entry->data().value<quintptr>());
    EXPECT_NE(WindowOfMenuData(brought), nullptr);
}

// The dashboard's File and Edit commands, as their menus open, look like
// the workspace window's commands they run, not like another designer's of
// the same name in the next tab: Save to Zelmora stays hidden, Redo is off
// while there is nothing to redo.
TEST_F(DeadCommandsTest, TheDashboardsSaveAndUndoCommandsFollowTheWorkspaceWindowBesideAChartsDesigner)
{
    ASSERT_NE(openDesigner(TChartsObjectKind::Chart), nullptr);
    auto *form = dynamic_cast<TChartsDashboardDesignForm *>(openDesigner(TChartsObjectKind::Dashboard));
    ASSERT_NE(form, nullptr);
    TWorkspaceActions *theirs = workspace->WorkspaceActions();
    ASSERT_FALSE(theirs->Action(QStringLiteral("acSaveToZelmora"))->isVisible());
    // Undo on, Redo off, whatever the walk's workspace had to undo.
    theirs->Action(QStringLiteral("acUndo"))->setEnabled(true);
    theirs->Action(QStringLiteral("acRedo"))->setEnabled(false);
    int undone = 0;
    QObject::connect(theirs->Action(QStringLiteral("acUndo")), &QAction::triggered, [&] { ++undone; });
    QMap<QString, QAction *> ours;
    for (QAction *menuEntry : form->ActionMainMenuBar()->actions())
        if (QMenu *menu = menuEntry->menu()) {
            emit menu->aboutToShow();
            for (QAction *action : menu->actions())
                ours.insert(action->objectName(), action);
        }
    for (const char *name : {"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora", "acUndo", "acRedo"}) {
        SCOPED_TRACE(name);
        const QString command = QString::fromLatin1(name);
        ASSERT_TRUE(ours.contains(command));
        EXPECT_EQ(ours.value(command)->isVisible(), theirs->Action(command)->isVisible());
        EXPECT_EQ(ours.value(command)->isEnabled(), theirs->Action(command)->isEnabled());
    }
    ours.value(QStringLiteral("acUndo"))->trigger();
    EXPECT_EQ(undone, 1) << "the dashboard's Undo runs the workspace window's";
}

// The tab popup's commands, chosen from the menu a right click on a
// designer's tab opens, act on that tab; Ctrl+W hides the active tab.
TEST_F(DeadCommandsTest, TheTabPopupsCommandsActOnTheRightClickedTab)
{
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    TWorkspaceObjectListFrame *list = workspace->ObjectListFrame();
    // The object list, the chart's tab (1) and the dashboard's (2).
    const auto openTwo = [&] {
        tabs->CloseAllDesignerTabs();
        QApplication::processEvents();
        return openDesigner(TChartsObjectKind::Chart) && openDesigner(TChartsObjectKind::Dashboard) &&
               tabs->TabCount() == 3;
    };
    const auto choose = [&](int tab, const char *command) { return chooseFromTabMenu(tab, command); };
    // The tabs' objects after the command, by the tab they had before.
    const auto tabObjects = [&] {
        QList<void *> handles;
        for (int tab = 1; tab < tabs->TabCount(); ++tab)
            handles << tabs->TabObjectHandle(tab);
        return handles;
    };

    const struct {
        const char *Command;
        int Tab;
        QList<int> Left; // the designer tabs left, by their place before
    } hiding[] = {
        {"acCloseTab", 1, {2}},
        {"acCloseOtherTabs", 1, {1}},
        {"acCloseRightTabs", 1, {1}},
        {"acCloseAllTabs", 1, {}},
    };
    for (const auto &c : hiding) {
        ASSERT_TRUE(openTwo()) << c.Command;
        const QList<void *> before = tabObjects();
        ASSERT_TRUE(choose(c.Tab, c.Command)) << c.Command;
        QList<void *> expected;
        for (int place : c.Left)
            expected << before.at(place - 1);
        EXPECT_TRUE(waitUntil([&] { return tabObjects() == expected; })) << c.Command;
    }

    // Ctrl+W hides the active tab, the dashboard's.
    ASSERT_TRUE(openTwo());
    void *chart = tabs->TabObjectHandle(1);
    QTest::keyClick(workspace, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return tabObjects() == QList<void *>{chart}; }));

    // Duplicate makes a second chart.
    ASSERT_TRUE(openTwo());
    chart = tabs->TabObjectHandle(1);
    const std::size_t objects = list->Objects().size();
    ASSERT_TRUE(choose(1, "acDuplicateTab"));
    // The duplicate opens in a tab of its own, once the core has made it.
    EXPECT_TRUE(waitUntil([&] { return list->Objects().size() == objects + 1 && tabs->TabCount() == 4; }));
    // Delete, confirmed, takes the chart and its tab away.
    ASSERT_TRUE(openTwo());
    chart = tabs->TabObjectHandle(1);
    const std::size_t count = list->Objects().size();
    ASSERT_TRUE(choose(1, "acDeleteTab"));
    EXPECT_TRUE(waitUntil([&] { return list->Objects().size() == count - 1 && !list->FindObject(chart); }));
    EXPECT_EQ(tabs->IndexOfObjectTab(chart), -1);
}

// The workspace window's Window menu lists the other workspace windows; an
// entry brings its window to the front.
TEST_F(DeadCommandsTest, TheWorkspaceWindowsWindowMenuBringsAnotherWindowToTheFront)
{
    QPointer<TChartsWorkspaceDesignForm> other = OpenWorkspaceStartupScreen(nullptr);
    ASSERT_TRUE(other);
    other->show();
    other->OpenWorkspaceFile(QString(), nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return !other->PreparingWorkspace() && !other->IsStartScreenShown(); }));
    QApplication::setActiveWindow(workspace);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == workspace.data(); }));
    QMenu *windowMenu = workspace->WorkspaceActions()->WindowMenu();
    emit windowMenu->aboutToShow();
    QAction *entry = nullptr;
    for (QAction *action : windowMenu->actions())
        if (action->data().value<quintptr>() == quintptr(static_cast<QWidget *>(other.data())))
            entry = action;
    ASSERT_NE(entry, nullptr) << "the other window is listed";
    entry->trigger();
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == other.data(); }));
    delete other.data();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
}

TEST_F(DeadCommandsTest, TheChartDesigner)
{
    QMap<QString, QString> covered = designerCommandsCoveredElsewhere();
    // The Window menu's entry of the workspace window, already in front.
    covered.insert(QStringLiteral("Zelmora Sample - Zelmora BI"),
                   QStringLiteral("DeadCommandsTest.TheDashboardsWindowMenuBringsAWindowToTheFront"));
    covered.insert(QStringLiteral("Next Window"), QStringLiteral("WindowCycling.TabsStepWithinTheHostAndWrapAround"));
    // A colour swatch's paste of the colour text on the clipboard, which
    // here is a colour the swatches already show.
    covered.insert(QStringLiteral("Paste"), QStringLiteral("PanelPickersTest.APastedColourTextIsReadInEveryNotationAndReported"));
    expectNoDeadCommandIn(TChartsObjectKind::Chart, "chart designer",
                          {.RunUnnamedEntries = true,
                           .CoveredElsewhere = covered,
                           .JudgedWithItsMenu = embeddedmenus::testOfEntry});
}

// Each command of the dashboard designer finds what it acts on: objects
// selected on the page shown, a chart chosen in the chart list, a page
// chosen in the page list; all of it is put back before the next command.
TEST_F(DeadCommandsTest, TheDashboardDesigner)
{
    auto *form = dynamic_cast<TChartsDashboardDesignForm *>(openDesigner(TChartsObjectKind::Dashboard));
    ASSERT_NE(form, nullptr);
    auto stage = std::make_shared<dashboardwalk::DashboardWalkStage>(form);
    stage->put();
    ASSERT_GE(stage->objects().size(), dashboardwalk::Places.size());
    // A fixed zoom, away from fitting the page: each zoom command then
    // changes it, the first one too.
    QAction *zoom = form->PopupZoom()->findChild<QAction *>(QStringLiteral("acZoom400"));
    if (!zoom)
        for (QAction *step : form->PopupZoom()->actions())
            if (step->objectName() == QStringLiteral("acZoom400"))
                zoom = step;
    ASSERT_NE(zoom, nullptr);
    zoom->trigger();
    ASSERT_FALSE(form->acZoomFit()->isChecked());
    // Likewise an interval of its own for the automatic refresh (the last
    // before Custom): choosing the interval in force changes nothing.
    QAction *interval = nullptr;
    for (QAction *entry : form->PopupMenuAutoRefresh()->actions())
        if (entry->data().toInt() != int(libkorInterface::ChartsIntervalRefreshTypeCustom))
            interval = entry;
    ASSERT_NE(interval, nullptr);
    interval->trigger();
    ASSERT_EQ(int(form->IntervalType()), interval->data().toInt());
    const std::function<QString()> window = windowState(workspace);
    QMap<QString, QString> covered = designerCommandsCoveredElsewhere();
    // Here the name is the canvas's restacking, which the walk runs; the
    // window command is acWindowBringToFront.
    covered.remove(QStringLiteral("acBringToFront"));
    // The Window menu's entry of the workspace window, already in front
    // (its caption marks the changes the walk made).
    covered.insert(QStringLiteral("* Zelmora Sample - Zelmora BI"),
                   QStringLiteral("DeadCommandsTest.TheDashboardsWindowMenuBringsAWindowToTheFront"));
    expectNoDeadCommandIn(TChartsObjectKind::Dashboard, "dashboard designer",
                          {.RunUnnamedEntries = true,
                           .CoveredElsewhere = covered,
                           .JudgedWithItsMenu = windowEntriesCoveredBy(
                               QStringLiteral("DeadCommandsTest.TheDashboardsWindowMenuBringsAWindowToTheFront")),
                           .Seams = [window, stage] { return window() + QStringLiteral(", ") + stage->state(); },
                           // Not after Undo: objects put back would be a
                           // change of their own, which leaves Redo nothing
                           // to redo at its turn.
                           .Restore =
                               [stage, redo = QPointer<QAction>(workspace->WorkspaceActions()->Action(
                                           QStringLiteral("acRedo")))] {
                                   if (!redo || !redo->isEnabled())
                                       stage->putToStay();
                               },
                           .MustRun = {QStringLiteral("acUndo"), QStringLiteral("acRedo")}});
}

// Help in each designer's menu, and F1 inside it, open the manual at that
// designer's page.
TEST_F(DeadCommandsTest, HelpAndF1InEachDesignerOpenTheManualAtItsPage)
{
    const QString manual = installManualReader();
    ASSERT_FALSE(manual.isEmpty());
    InstallPDFHelp();
    const struct {
        TChartsObjectKind Kind;
        const char *Page;
    } cases[] = {{TChartsObjectKind::DataSource, "230"}, {TChartsObjectKind::Chart, "229"},
                 {TChartsObjectKind::Dashboard, "232"}};
    for (const auto &c : cases) {
        IWorkspaceDesigner *designer = openDesigner(c.Kind);
        ASSERT_NE(designer, nullptr) << c.Page;
        const int page = TPDFHelp::PageOfKeyword(QString::fromLatin1(c.Page));
        ASSERT_GT(page, 1) << c.Page;
        const QString expected = QStringLiteral("-p %1 -- ").arg(page) + manual;
        QAction *help = designer->DesignerWidget()->findChild<QAction *>(QStringLiteral("acHelp"));
        ASSERT_NE(help, nullptr) << c.Page;
        EXPECT_FALSE(IsCommandNotBuilt(help)) << c.Page;
        EXPECT_TRUE(help->isEnabled()) << c.Page;
        started.clear();
        help->trigger();
        EXPECT_EQ(started, QStringList{expected}) << "Help in the designer of page " << c.Page;
        started.clear();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(designer->DesignerWidget(), &f1);
        EXPECT_EQ(started, QStringList{expected}) << "F1 in the designer of page " << c.Page;
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    SetPDFHelpDesktop({});
}

// Records the addresses the desktop would have opened.
class MakerPageCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

// The workspace window's Help menu: the manual, the customer center and the
// feedback survey. Whatever the maker's address setting says, none of the
// three is dead or left as not built: each does its work, or is disabled
// with a hint that says why.
TEST_F(DeadCommandsTest, TheHelpMenusThreeCommandsWorkOrSayWhyNot)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QByteArray savedSettings = qgetenv("ZELMORA_SETTINGS_DIR");
    qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
    const QString manual = installManualReader();
    ASSERT_FALSE(manual.isEmpty());
    // As the program registers the window's Help.
    SetWorkspaceHelpCommand("acHelp", ShowWorkspaceWindowHelp);
    MakerPageCatcher catcher;
    for (const char *scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    QPointer<TChartsWorkspaceDesignForm> window = OpenWorkspaceStartupScreen(nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return !window->PreparingWorkspace(); }));

    const struct {
        const char *Address; // nil: unset
        QStringList Opened;  // the customer center, then the feedback survey
    } cases[] = {
        {nullptr, {}},
        {"http://127.0.0.1:8765/", {"http://127.0.0.1:8765/customer-center", "http://127.0.0.1:8765/feedback-survey"}},
        {"127.0.0.1:8765", {}},
    };
    for (const auto &c : cases) {
        const char *shown = c.Address ? c.Address : "(unset)";
        ASSERT_TRUE(SetMakerWebAddressSetting(c.Address));
        // The judge opens the menus, as a user does, so the setting is read.
        const CommandFindings findings = judgeCommands(window, hostOf(window));
        EXPECT_TRUE(findings.Dead.isEmpty()) << shown << ": " << findings.Dead.join(QLatin1Char(' ')).toStdString();
        QAction *help = window->WorkspaceActions()->Action(QStringLiteral("acHelp"));
        QAction *center = window->WorkspaceActions()->Action(QStringLiteral("acCustomerCenter"));
        QAction *feedback = window->WorkspaceActions()->Action(QStringLiteral("acFeedback"));
        for (QAction *command : {help, center, feedback}) {
            EXPECT_FALSE(findings.NotBuilt.contains(describe(command))) << shown << ' ' << describe(command).toStdString();
            if (!command->isEnabled())
                EXPECT_FALSE(command->toolTip().isEmpty()) << shown << ": " << describe(command).toStdString()
                                                           << " is off without saying why";
        }
        EXPECT_TRUE(help->isEnabled()) << shown;
        EXPECT_EQ(center->isEnabled(), !c.Opened.isEmpty()) << shown;
        EXPECT_EQ(feedback->isEnabled(), !c.Opened.isEmpty()) << shown;

        started.clear();
        help->trigger();
        EXPECT_EQ(started, QStringList{QStringLiteral("-p %1 -- ").arg(TPDFHelp::PageOfKeyword(QStringLiteral("228"))) +
                                       manual})
            << shown;
        catcher.opened.clear();
        center->trigger();
        feedback->trigger();
        EXPECT_EQ(catcher.opened, c.Opened) << shown;
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    delete window.data();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    for (const char *scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    SetWorkspaceHelpCommand("acHelp", {});
    SetPDFHelpDesktop({});
    if (savedSettings.isNull())
        qunsetenv("ZELMORA_SETTINGS_DIR");
    else
        qputenv("ZELMORA_SETTINGS_DIR", savedSettings);
}

// The connection manager with the public cloud signed in, at the loopback
// cloud stand-in, holding a project of the user's own and one shared with
// the user.
class DeadCommandsCloudTest : public DeadCommandsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cloudSettings.isValid());
        QFile accounts(cloudSettings.filePath(QStringLiteral("CloudAccounts.json")));
        ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
        accounts.write("{\"publicCloudURL\": \"" + cloudServer.base().toUtf8() + "\"}");
        accounts.close();
        qputenv("ZELMORA_SETTINGS_DIR", cloudSettings.path().toUtf8());
        cloudServer.addUser({"u1", "ann@example.com", "secret-pass-1", "Ann", "Lee", false, QString()});
        cloudServer.addUser({"u2", "bob@example.com", "secret-pass-2", "Bob", "Ray", false, QString()});
        DeadCommandsTest::SetUp();
    }
    void TearDown() override
    {
        DeadCommandsTest::TearDown();
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }

    CloudStandIn cloudServer;
    QTemporaryDir cloudSettings;
};

TEST_F(DeadCommandsCloudTest, TheConnectionManagerWithACloudSignedIn)
{
    constexpr qint32 ContextClouds = 2;
    constexpr qint32 LocalProjectOfContext = 3;
    void *product = facade.getZelmoraContext();
    void *reader = facade.beginReadAccess(product);
    void *cloudHandle = kor::objectReadObject(reader, ContextClouds, 0);
    void *localProject = kor::objectReadObject(reader, LocalProjectOfContext, -1);
    facade.endAccess(reader);
    ASSERT_NE(cloudHandle, nullptr);
    const QString publicCloud = QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10");
    facade.zelmoraSyncSignIn(cloudHandle, QStringLiteral("ann@example.com"), QStringLiteral("secret-pass-1"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return facade.zelmoraSyncIsSignedIn(publicCloud); }));
    void *finance = nullptr;
    ASSERT_TRUE(facade.zelmoraSyncProjectAdd(cloudHandle, QStringLiteral("Finance"), finance, nullptr));
    cloudServer.addMember(cloudServer.addProject(QStringLiteral("Audit"), QStringLiteral("u2")), QStringLiteral("u1"), 2);
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloudHandle, true, false, false, nullptr));
    auto *context = dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(product, true));
    ASSERT_NE(context, nullptr);
    SyncObjectChildList(context, gnCloud);
    auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(cloudHandle, true));
    ASSERT_NE(cloud, nullptr);
    SyncObjectChildList(cloud, gnProject);

    auto *manager = TBaseForm::Create<TManageConnectionsForm>();
    manager->PrepareShow(nullptr, false, false);
    QTreeWidgetItem *cloudNode = manager->FindNodeByHandle(cloudHandle);
    ASSERT_NE(cloudNode, nullptr);
    // Each node by its place: a command (Refresh) builds the tree anew.
    ASSERT_EQ(cloudNode->childCount(), 2) << "the two cloud projects";
    const struct {
        void *Handle;
        int Child; // -1: the node itself
    } places[] = {{cloudHandle, -1}, {localProject, -1}, {cloudHandle, 0}, {cloudHandle, 1}};
    for (const auto &place : places) {
        QTreeWidgetItem *node = manager->FindNodeByHandle(place.Handle);
        if (node && place.Child >= 0)
            node = place.Child < node->childCount() ? node->child(place.Child) : nullptr;
        ASSERT_NE(node, nullptr);
        manager->vtConns->setCurrentItem(node);
        manager->PopupRightClickPopup();
        manager->PopupNewPopup();
        int enabled = 0;
        for (const QAction *action : offeredActions(manager))
            enabled += action->isEnabled() && !action->isSeparator() && !action->menu();
        EXPECT_GT(enabled, 0) << node->text(0).toStdString() << ": the manager offers commands for it";
        const std::string name = "connection manager, signed in to a cloud, at " + node->text(0).toStdString();
        // The tree's nodes, beyond its picture: a command that adds, moves or
        // removes one shows it here.
        const auto tree = [manager] {
            QStringList nodes;
            for (QTreeWidgetItemIterator it(manager->vtConns); *it; ++it)
                nodes << (*it)->text(0) + ((*it)->isExpanded() ? QStringLiteral("+") : QString()) +
                             ((*it) == manager->vtConns->currentItem() ? QStringLiteral("*") : QString());
            return nodes.join(QLatin1Char('|'));
        };
        // What the manager asked the cloud: a refresh that finds the same
        // projects shows here.
        const auto asked = [this, tree] {
            return tree() + QStringLiteral(" asked ") + QString::number(cloudServer.requests().size());
        };
        // A command that adds a node (a group) makes it the current one; the
        // next command is chosen on this node again, from its menu.
        const auto back = [manager, place] {
            // A command's work off the main thread (a new group made in the
            // cloud) ends by choosing its node: it is done before the node is
            // chosen again, as the user waits for it.
            waitUntil([] { return ThreadCenter->RunningThreadCount() == 0; });
            QApplication::processEvents();
            QTreeWidgetItem *again = manager->FindNodeByHandle(place.Handle);
            if (again && place.Child >= 0)
                again = place.Child < again->childCount() ? again->child(place.Child) : nullptr;
            // As the user's right click on it: current and selected.
            if (again) {
                if (manager->vtConns->currentItem() != again)
                    manager->vtConns->setCurrentItem(again);
                again->setSelected(true);
            }
            manager->PopupRightClickPopup();
            manager->PopupNewPopup();
        };
        expectEveryCommandActs(manager, name.c_str(), {.RunUnnamedEntries = true, .Seams = asked, .Restore = back});
    }
    manager->Free();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
}

TEST_F(DeadCommandsTest, TheHubWindow)
{
    auto *hub = TBaseForm::Create<TPlotforgeMainForm>(QStringLiteral("zelmora-test-hub-") +
                                                      QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The hub offers no command of its own today; any it comes to offer is
    // judged.
    expectEveryCommandActs(hub, "hub window", {.RunUnnamedEntries = true}, {}, false);
    hub->Free();
    QApplication::processEvents();
}

// The pipeline window over a database of the MongoDB stand-in, with stages
// imported and previewed: each of its commands runs its work or is off.
TEST_F(DeadCommandsTest, ThePipelineWindow)
{
    LoadLibolm();
    zelmora_test::MongoStandIn mongo;
    ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
    void *database = standin::addShopDatabase(facade, fetcher, mongo.port());
    ASSERT_NE(database, nullptr);
    QPointer<TAggregationPipelineMONGODBForm> window = TBaseForm::Create<TAggregationPipelineMONGODBForm>(nullptr);
    ASSERT_TRUE(standin::showPipelineWindow(window, database));
    const QString script = QDir(documents.path()).filePath(QStringLiteral("pipeline.js"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("db.orders.aggregate([{$match: {status: 'open'}}, {$project: {customer: 1}}])");
    file.close();
    TAggregationPipelineMONGODBForm::AskImportStages() = [](int) { return 0; };
    window->ImportScriptFile(script);
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    window->acPreviewAll->trigger();
    ASSERT_TRUE(waitUntil([&] { return !frame->IsProcessing() && window->acRun->isEnabled(); }));

    for (QAction *action : {window->acSave, window->acRun, window->acExplain, window->acPreviewAll})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString() << " while no preview runs";
    EXPECT_FALSE(window->acStop->isEnabled()) << "Stop while nothing runs";
    QMap<QString, QString> covered = standin::pipelineCommandsCoveredElsewhere();
    // The Window menu's cycle, with no other window here, and its entries
    // of the open windows: the one in front changes nothing when chosen,
    // and which one that is depends on the order the walk runs them in.
    covered.insert(QStringLiteral("Next Window"), QStringLiteral("WindowCycling.TabsStepWithinTheHostAndWrapAround"));
    for (const QString &caption : {window->windowTitle(), workspace->windowTitle()})
        covered.insert(caption, QStringLiteral("AggregationPipelineWindowCommandsTest.TheWindowMenusEntryBringsAnotherWindowToTheFront"));
    expectCoveringTestsExist(covered);
    // Running the commands changes the window, so its state is read first.
    const CommandFindings findings =
        judgeCommands(window, {},
                      {.RunCommands = true,
                       .RunUnnamedEntries = true,
                       .CoveredElsewhere = covered,
                       .JudgedWithItsMenu = windowEntriesCoveredBy(
                           QStringLiteral("AggregationPipelineWindowCommandsTest.TheWindowMenusEntryBringsAnotherWindowToTheFront"),
                           embeddedmenus::testOfEntry),
                       .Seams = standin::serverAsked(mongo),
                       .Busy = [frame] { return frame->IsProcessing(); }});
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(findings.NotBuilt.isEmpty()) << findings.NotBuilt.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(findings.NotRun.isEmpty()) << findings.NotRun.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(findings.HandlerOnly.isEmpty()) << findings.HandlerOnly.join(QStringLiteral("\n")).toStdString();
    expectCoveringTestsOfFindingsExist(findings);
    report("pipeline window", findings);
    // New opened a window of its own; it goes before the core library does.
    delete window->LastNewWindow();
    delete window.data();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
}

// The search picture at the left of a search box is no command: the judge
// passes over it, and still finds a dead command put beside it. The picture
// is drawn as it is while the box takes input, and greys with the box.
TEST(SearchBoxPictureTest, ThePictureIsNoCommandAndADeadCommandBesideItIsStillFound)
{
    // Where in the box's picture the search picture is drawn unchanged:
    // every opaque pixel of it in place somewhere inside its button.
    const auto drawnAsIs = [](QLineEdit *box, QToolButton *button) {
        const QImage picture = CollectionIcon(ImageCollection16x16(), SearchBoxImage(!box->text().isEmpty(), false))
                                   .pixmap(16)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect area = button->geometry();
        int opaque = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                opaque += qAlpha(picture.pixel(x, y)) == 255;
        EXPECT_GE(opaque, 16);
        for (int top = area.top(); top + picture.height() <= area.bottom() + 1; ++top)
            for (int left = area.left(); left + picture.width() <= area.right() + 1; ++left) {
                bool same = true;
                for (int y = 0; y < picture.height() && same; ++y)
                    for (int x = 0; x < picture.width() && same; ++x)
                        if (qAlpha(picture.pixel(x, y)) == 255)
                            same = shot.pixel(left + x, top + y) == picture.pixel(x, y);
                if (same)
                    return true;
            }
        return false;
    };
    struct Case {
        const char *name;
        // The window and its search box, shown.
        std::function<std::pair<QWidget *, QLineEdit *>()> make;
    };
    const Case cases[] = {
        {"tree filter bar",
         [] {
             auto *frame = new TVTFilterFrame;
             frame->resize(300, 300);
             frame->SetAlwaysShowTextFilter(true);
             frame->show();
             return std::pair<QWidget *, QLineEdit *>(frame, frame->beTextFilter);
         }},
        {"search box with a clear button",
         [] {
             auto *window = new QWidget;
             auto *box = new QLineEdit(window);
             box->setClearButtonEnabled(true);
             AddSearchBoxImage(box);
             SearchBoxClearButton(box);
             box->setGeometry(10, 10, 240, 24);
             window->resize(260, 44);
             window->show();
             return std::pair<QWidget *, QLineEdit *>(window, box);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [window, box] = c.make();
        std::unique_ptr<QWidget> owner(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QAction *image = box->findChild<QAction *>(QStringLiteral("SearchBoxImage"));
        ASSERT_NE(image, nullptr);
        QToolButton *button = nullptr;
        for (QObject *object : image->associatedObjects())
            if (auto *shown = qobject_cast<QToolButton *>(object))
                button = shown;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        EXPECT_TRUE(drawnAsIs(box, button));
        QTest::keyClicks(box, QStringLiteral("a"));
        EXPECT_TRUE(drawnAsIs(box, button));

        const CommandFindings clean = judgeCommands(window, {}, {.RunCommands = true, .RunUnnamedEntries = true});
        EXPECT_TRUE(clean.Dead.isEmpty()) << clean.Dead.join(QStringLiteral("\n")).toStdString();

        QAction *dead = box->addAction(QIcon(), QLineEdit::TrailingPosition);
        dead->setObjectName(QStringLiteral("DeadBesideThePicture"));
        QObject::connect(dead, &QAction::triggered, box, [] {});
        const CommandFindings found = judgeCommands(window, {}, {.RunCommands = true, .RunUnnamedEntries = true});
        EXPECT_EQ(found.Dead.size(), 1) << found.Dead.join(QStringLiteral("\n")).toStdString() << "\nacting: "
                                        << found.Acting.join(QStringLiteral("\n")).toStdString() << "\nnot run: "
                                        << found.NotRun.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(!found.Dead.isEmpty() && found.Dead.first().startsWith(QStringLiteral("DeadBesideThePicture")))
            << found.Dead.join(QStringLiteral("\n")).toStdString();

        box->setEnabled(false);
        EXPECT_FALSE(drawnAsIs(box, button));
        box->setEnabled(true);
        EXPECT_TRUE(drawnAsIs(box, button));
    }
}

} // namespace

#include "DeadCommandsTest.moc"
