// No dead command: every action the program's windows offer, in their menu
// bars, tool bars, context menus and own action lists, either runs a
// handler or is disabled. A command whose feature is not built yet is
// disabled and marked so; the test prints those, window by window. A
// designer's command that runs the workspace window's command of the same
// name is live only while that one is.
#include "WorkspaceWindowDesignerFixture.h"

#include "AggregationPipelineDesignMONGODB.h"
#include "ChartsChartDesign.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "NotBuiltCommands.h"
#include "PDFHelp.h"
#include "PlotforgeMainForm.h"
#include "TovelDBNavigator.h"
#include "DataSet.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "WorkspaceWindowCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUuid>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

using designertest::waitUntil;

// QObject::receivers is for an object's own class; a pointer to the member
// reaches it on any object.
struct SignalProbe : QObject {
    static int Receivers(const QObject *object, const char *signal)
    {
        return object ? (object->*(&SignalProbe::receivers))(signal) : 0;
    }
};

// The framework connects an action's triggered signal to each menu, menu
// bar and tool button that shows it, and to its group: those run nothing
// of the program's.
int frameworkReceivers(const QAction *action)
{
    int count = action->actionGroup() ? 1 : 0;
    for (const QObject *owner : action->associatedObjects())
        if (qobject_cast<const QMenu *>(owner) || qobject_cast<const QMenuBar *>(owner) ||
            qobject_cast<const QToolButton *>(owner))
            ++count;
    return count;
}

// Whether choosing the action runs something of the program's: a handler
// of its own triggered signal, or one of a menu or group that acts on
// whichever of its entries was chosen.
bool runsSomething(const QAction *action)
{
    if (SignalProbe::Receivers(action, SIGNAL(triggered(bool))) > frameworkReceivers(action))
        return true;
    if (SignalProbe::Receivers(action->actionGroup(), SIGNAL(triggered(QAction *))) > 0)
        return true;
    for (const QObject *owner : action->associatedObjects())
        if (auto *menu = qobject_cast<const QMenu *>(owner);
            menu && SignalProbe::Receivers(menu, SIGNAL(triggered(QAction *))) > 0)
            return true;
    return false;
}

QString describe(const QAction *action)
{
    QString caption = action->text();
    caption.remove(QLatin1Char('&'));
    return QStringLiteral("%1 \"%2\"").arg(action->objectName().isEmpty() ? QStringLiteral("(unnamed)")
                                                                          : action->objectName(),
                                          caption);
}

// Every action the window offers: its own, its children, and every entry of
// its menu bars, tool bars and menus, submenus included. The menu bars'
// menus are opened first (as a user opens them), since some are filled
// only then.
QList<QAction *> offeredActions(QWidget *window)
{
    QList<QAction *> found;
    QSet<QAction *> seen;
    QSet<QMenu *> walkedMenus;
    std::function<void(QAction *)> take;
    std::function<void(QMenu *)> walkMenu = [&](QMenu *menu) {
        if (!menu || walkedMenus.contains(menu))
            return;
        walkedMenus.insert(menu);
        for (QAction *action : menu->actions())
            take(action);
    };
    take = [&](QAction *action) {
        if (!action || seen.contains(action))
            return;
        seen.insert(action);
        found << action;
        walkMenu(action->menu<QMenu *>());
    };
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        if (!bar->actions().isEmpty())
            emit bar->hovered(bar->actions().first());
        std::function<void(QMenu *)> open = [&](QMenu *menu) {
            emit menu->aboutToShow();
            for (QAction *action : menu->actions())
                if (QMenu *sub = action->menu<QMenu *>())
                    open(sub);
        };
        for (QAction *action : bar->actions())
            if (QMenu *menu = action->menu<QMenu *>())
                open(menu);
    }
    for (QAction *action : window->actions())
        take(action);
    for (QAction *action : window->findChildren<QAction *>())
        take(action);
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *action : bar->actions())
            take(action);
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        for (QAction *action : bar->actions())
            take(action);
    for (QMenu *menu : window->findChildren<QMenu *>())
        walkMenu(menu);
    return found;
}

struct CommandFindings {
    QStringList Dead;
    QStringList NotBuilt;
};

// The window's offered commands judged: dead ones (enabled, running
// nothing, or running a workspace command that is not live) and those
// disabled as not built yet. host answers the workspace window's command of
// a name.
CommandFindings judgeCommands(QWidget *window, const std::function<QAction *(const QString &)> &host)
{
    CommandFindings findings;
    const std::function<bool(const QAction *)> live = [&](const QAction *action) {
        if (IsCommandNotBuilt(action) || !runsSomething(action))
            return false;
        const QString target = ForwardedCommandTarget(action);
        if (target.isEmpty())
            return true;
        const QAction *theirs = host ? host(target) : nullptr;
        return theirs && theirs != action && live(theirs);
    };
    for (QAction *action : offeredActions(window)) {
        // The framework's own actions (a line edit's clear button) are not
        // the program's commands.
        // nor is the holder of a widget placed on a tool bar, whose own
        // actions are judged.
        if (action->isSeparator() || action->menu() || action->objectName().startsWith(QLatin1String("_q_")) ||
            qobject_cast<QWidgetAction *>(action))
            continue;
        if (IsCommandNotBuilt(action)) {
            findings.NotBuilt << describe(action);
            if (action->isEnabled())
                findings.Dead << describe(action) + QStringLiteral(" (marked not built but enabled)");
            continue;
        }
        if (action->isEnabled() && !live(action))
            findings.Dead << describe(action);
    }
    findings.NotBuilt.removeDuplicates();
    findings.Dead.removeDuplicates();
    return findings;
}

void report(const char *window, const CommandFindings &findings)
{
    std::cout << "[ not built ] " << window << ": " << findings.NotBuilt.size() << " command(s)\n";
    for (const QString &entry : findings.NotBuilt)
        std::cout << "    " << entry.toStdString() << '\n';
}

class DeadCommandsTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    // The workspace window's Help as the program gives it.
    static void SetUpTestSuite()
    {
        WorkspaceWindowDesignerTest::SetUpTestSuite();
        SetWorkspaceHelpCommand("acHelp", ShowWorkspaceWindowHelp);
    }
    static void TearDownTestSuite()
    {
        SetWorkspaceHelpCommand("acHelp", {});
        WorkspaceWindowDesignerTest::TearDownTestSuite();
    }

    std::function<QAction *(const QString &)> hostOf(TChartsWorkspaceDesignForm *window)
    {
        QPointer<TChartsWorkspaceDesignForm> guarded = window;
        return [guarded](const QString &name) -> QAction * {
            return guarded && guarded->WorkspaceActions() ? guarded->WorkspaceActions()->Action(name) : nullptr;
        };
    }

    // Opens the first object of the kind in the window and waits until its
    // designer has opened.
    IWorkspaceDesigner *openDesigner(TChartsObjectKind kind)
    {
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        const QList<void *> objects = kind == TChartsObjectKind::DataSource ? source.DataSources()
                                      : kind == TChartsObjectKind::Chart    ? source.Charts()
                                                                            : source.Dashboards();
        if (objects.isEmpty())
            return nullptr;
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        workspace->ObjectOperations()->Design(kind, objects.first());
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

    // The designer and the workspace window around it (whose View menu and
    // tool bar carry the designer's commands while its tab is active).
    void expectNoDeadCommandIn(TChartsObjectKind kind, const char *name)
    {
        IWorkspaceDesigner *designer = openDesigner(kind);
        ASSERT_NE(designer, nullptr);
        const CommandFindings own = judgeCommands(designer->DesignerWidget(), hostOf(workspace));
        EXPECT_TRUE(own.Dead.isEmpty()) << name << ":\n  " << own.Dead.join(QStringLiteral("\n  ")).toStdString();
        report(name, own);
        const CommandFindings around = judgeCommands(workspace, hostOf(workspace));
        EXPECT_TRUE(around.Dead.isEmpty()) << "workspace window with " << name << ":\n  "
                                           << around.Dead.join(QStringLiteral("\n  ")).toStdString();
    }
};

TEST_F(DeadCommandsTest, TheWorkspaceWindowOnItsStartScreen)
{
    QPointer<TChartsWorkspaceDesignForm> start = OpenWorkspaceStartupScreen(nullptr);
    ASSERT_TRUE(start);
    ASSERT_TRUE(waitUntil([&] { return !start->PreparingWorkspace(); }));
    ASSERT_TRUE(start->IsStartScreenShown());
    const CommandFindings findings = judgeCommands(start, hostOf(start));
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    report("workspace window, start screen", findings);
    delete start.data();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
}

TEST_F(DeadCommandsTest, TheWorkspaceWindowWithAWorkspaceOpen)
{
    // The tab popup as a right click on a designer's tab fills it.
    workspace->DesignerTabs()->SetActiveTab(workspace->DesignerTabs()->TabCount() - 1);
    QMenu popup;
    workspace->WorkspaceActions()->FillTabPopupMenu(&popup, workspace->DesignerTabs()->TabCount() - 1,
                                                    workspace->DesignerTabs()->TabCount());
    const CommandFindings findings = judgeCommands(workspace, hostOf(workspace));
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    report("workspace window, workspace open", findings);
}

TEST_F(DeadCommandsTest, TheDataSourceDesigner)
{
    expectNoDeadCommandIn(TChartsObjectKind::DataSource, "data-source designer");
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

TEST_F(DeadCommandsTest, TheChartDesigner) { expectNoDeadCommandIn(TChartsObjectKind::Chart, "chart designer"); }

TEST_F(DeadCommandsTest, TheDashboardDesigner)
{
    expectNoDeadCommandIn(TChartsObjectKind::Dashboard, "dashboard designer");
}

// Help in each designer's menu, and F1 inside it, open the manual at that
// designer's page.
TEST_F(DeadCommandsTest, HelpAndF1InEachDesignerOpenTheManualAtItsPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile manual(QDir(folder.path()).filePath(QStringLiteral("bi.pdf")));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    QStringList started;
    SetPDFHelpDesktop({[&] { return folder.path(); }, [] { return QStringLiteral("okular.desktop"); },
                       [](const QString &program) { return QStringLiteral("/usr/bin/") + program; },
                       [&](const TPDFReaderCommand &command) {
                           started << command.Arguments.join(QLatin1Char(' '));
                           return true;
                       },
                       [](const QUrl &) { return false; }});
    InstallPDFHelp();
    const struct {
        TChartsObjectKind Kind;
        const char *Page;
    } cases[] = {{TChartsObjectKind::DataSource, "230"}, {TChartsObjectKind::Chart, "228"},
                 {TChartsObjectKind::Dashboard, "232"}};
    for (const auto &c : cases) {
        IWorkspaceDesigner *designer = openDesigner(c.Kind);
        ASSERT_NE(designer, nullptr) << c.Page;
        const QString expected = QStringLiteral("-p %1 -- ").arg(QLatin1String(c.Page)) + manual.fileName();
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

// The aggregation pipeline window, with its main menu, tool bar and window
// list as a user opens them.
TEST_F(DeadCommandsTest, TheAggregationPipelineWindow)
{
    QPointer<TAggregationPipelineMONGODBForm> window = TBaseForm::Create<TAggregationPipelineMONGODBForm>(nullptr);
    ASSERT_TRUE(window);
    window->show();
    const CommandFindings findings = judgeCommands(window, {});
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    report("aggregation pipeline window", findings);
    delete window.data();
    QApplication::processEvents();
}

TEST_F(DeadCommandsTest, TheHubWindow)
{
    auto *hub = TBaseForm::Create<TPlotforgeMainForm>(QStringLiteral("zelmora-test-hub-") +
                                                      QUuid::createUuid().toString(QUuid::WithoutBraces));
    const CommandFindings findings = judgeCommands(hub, {});
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    report("hub window", findings);
    hub->Free();
    QApplication::processEvents();
}

} // namespace
