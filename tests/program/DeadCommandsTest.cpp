// No dead command in the program's windows (DeadCommandJudge.h says what
// counts as one); the commands not built yet are printed, window by window.
#include "WorkspaceWindowDesignerFixture.h"

#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineDesignMONGODB.h"
#include "ChartsChartDesign.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsDataSourceDesignForm.h"
#include "DataSourceDesignActions.h"
#include "ChartsWorkspaceDesignForm.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CloudStandIn.h"
#include "../common/DeadCommandJudge.h"
#include "../common/MakerAddressSetting.h"
#include "ManageConnections.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "NotBuiltCommands.h"
#include "PDFHelp.h"
#include "PlotforgeMainForm.h"
#include "PipelineWindowShowing.h"
#include "StandInDatabase.h"
#include "TovelDBNavigator.h"
#include "DataSet.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "WorkspaceWindowCommands.h"
#include "libolm.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace {

using designertest::waitUntil;

using namespace deadcommands;

class DeadCommandsTest : public designertest::WorkspaceWindowDesignerTest {
protected:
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

// File > Hide closes the data-source designer and its tab.
TEST_F(DeadCommandsTest, HideClosesTheDataSourceDesigner)
{
    auto *form = dynamic_cast<TChartsDataSourceDesignForm *>(openDesigner(TChartsObjectKind::DataSource));
    ASSERT_NE(form, nullptr);
    QPointer<TChartsDataSourceDesignForm> alive = form;
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    const int before = tabs->TabCount();
    QAction *hide = form->Actions()->Action("acHide");
    ASSERT_TRUE(hide->isEnabled());
    hide->trigger();
    EXPECT_TRUE(waitUntil([&] { return tabs->TabCount() == before - 1; }));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!alive || !alive->isVisible());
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

TEST_F(DeadCommandsTest, TheChartDesigner) { expectNoDeadCommandIn(TChartsObjectKind::Chart, "chart designer"); }

TEST_F(DeadCommandsTest, TheDashboardDesigner)
{
    expectNoDeadCommandIn(TChartsObjectKind::Dashboard, "dashboard designer");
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
    QList<QTreeWidgetItem *> nodes{cloudNode, manager->FindNodeByHandle(localProject)};
    for (int i = 0; i < cloudNode->childCount(); ++i)
        nodes << cloudNode->child(i);
    ASSERT_EQ(nodes.size(), 4) << "the cloud, the local project and the two cloud projects";
    for (QTreeWidgetItem *node : nodes) {
        ASSERT_NE(node, nullptr);
        manager->vtConns->setCurrentItem(node);
        manager->PopupRightClickPopup();
        manager->PopupNewPopup();
        int enabled = 0;
        for (const QAction *action : offeredActions(manager))
            enabled += action->isEnabled() && !action->isSeparator() && !action->menu();
        EXPECT_GT(enabled, 0) << node->text(0).toStdString() << ": the manager offers commands for it";
        const CommandFindings findings = judgeCommands(manager, {});
        EXPECT_TRUE(findings.Dead.isEmpty()) << node->text(0).toStdString() << ":\n  "
                                             << findings.Dead.join(QStringLiteral("\n  ")).toStdString();
        report("connection manager, signed in to a cloud", findings);
    }
    manager->Free();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
}

TEST_F(DeadCommandsTest, TheHubWindow)
{
    auto *hub = TBaseForm::Create<TPlotforgeMainForm>(QStringLiteral("zelmora-test-hub-") +
                                                      QUuid::createUuid().toString(QUuid::WithoutBraces));
    const CommandFindings findings = judgeCommands(hub, {}, {.RunCommands = true});
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(findings.NotRun.isEmpty()) << findings.NotRun.join(QStringLiteral("\n")).toStdString();
    report("hub window", findings);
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
    // Running the commands changes the window, so its state is read first.
    const CommandFindings findings =
        judgeCommands(window, {},
                      {.RunCommands = true,
                       .CoveredElsewhere = standin::pipelineCommandsCoveredElsewhere(),
                       .Seams = standin::serverAsked(mongo)});
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(findings.NotBuilt.isEmpty()) << findings.NotBuilt.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(findings.NotRun.isEmpty()) << findings.NotRun.join(QStringLiteral("\n")).toStdString();
    report("pipeline window", findings);
    // New opened a window of its own; it goes before the core library does.
    delete window->LastNewWindow();
    delete window.data();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
}

} // namespace

#include "DeadCommandsTest.moc"
