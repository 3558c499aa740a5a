// A data source that links connections of the user's own keeps, in the
// saved workspace, what those connections were: opened once the project no
// longer has one, the designer's not-found connection tells its settings as
// its hint - and never was a password written to the file.
#include "ChartsDataSourceDesignForm.h"

#include "DataSourceDesignerFixture.h"

#include "CCZelmora.h"
#include "DataSourcePreview.h"
#include "DataSourceDesignActions.h"
#include "DataSourceStatusBar.h"
#include "ChartsWorkspaceDesignForm.h"
#include "KorInterface.h"
#include "WorkspaceActions.h"
#include "ZelmoraThreadCenter.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "WDialogForm.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace libkorInterface;

namespace {
namespace losthint {

using designertest::waitUntil;

// The settings of one system the test gives a connection, by the system's
// own numbers; -1 where it has no such setting.
struct Numbers {
    qint32 host, user, password, savePassword, databaseFile, useHttp, httpTunnel, useSsh, sshTunnel;
};
constexpr Numbers PGSQL{18, 21, 22, 23, -1, 33, 34, 35, 36};
constexpr Numbers SQLITE{-1, 18, 19, 20, 22, 32, 33, -1, -1};
constexpr qint32 TunnelHost = 0, TunnelUrl = 0; // of the SSH and of the HTTP tunnel

struct LinkedCase {
    const char *dataSource;
    TCCConnType type;
    const Numbers *numbers;
    const char *host, *user, *databaseFile, *httpUrl, *sshHost;
    const char *hint; // lines joined by "\n"
};

const std::vector<LinkedCase> &cases()
{
    static const std::vector<LinkedCase> all = {
        {"Warehouse", ccPGSQL, &PGSQL, "db.example", "ann", nullptr, "https://tunnel.example/pg.php",
         "jump.example",
         "Host: db.example\nUser Name: ann\nHTTP Tunnel URL: https://tunnel.example/pg.php\nSSH Host: jump.example"},
        {"Reports", ccPGSQL, &PGSQL, "reports.example", nullptr, nullptr, nullptr, nullptr,
         "Host: reports.example\nUser Name: "},
        {"Shop File", ccSQLITE, &SQLITE, nullptr, nullptr, "/data/shop.db", nullptr, nullptr,
         "Database File: /data/shop.db"},
        {"Books File", ccSQLITE, &SQLITE, nullptr, "bob", "/data/books.db", "https://tunnel.example/lite.php", nullptr,
         "Database File: /data/books.db\nUser Name: bob\nHTTP Tunnel URL: https://tunnel.example/lite.php"},
    };
    return all;
}

const char *const Password = "N0t-In-The-File";

class LostConnectionHintTest : public datasourcetest::DataSourceDesignersTest {
protected:
    void SetUp() override
    {
        DataSourceDesignersTest::SetUp();
        if (HasFatalFailure())
            return;
        savedPath = documents.filePath(QStringLiteral("linked.zbi"));
        SetWorkspaceSaveFileChooser([this](QWidget *, const QString &, const QString &) { return savedPath; });
    }
    void TearDown() override
    {
        SetWorkspaceSaveFileChooser({});
        DataSourceDesignersTest::TearDown();
    }

    void writeBool(void *object, qint32 number)
    {
        void *accessor = facade.beginReadWriteAccess(object);
        kor::objectWriteBool(accessor, number, 1, -1);
        facade.endAccess(accessor);
    }

    // A connection of the project with the case's settings and a kept
    // password, and a new data source "dataSource" linking it.
    void *linkNewConnection(const LinkedCase &linked)
    {
        ztest::KorTreeAccess tree{facade};
        const Numbers &n = *linked.numbers;
        void *settings = nullptr;
        void *connection = datasourcetest::NewProjectConnection(
            facade, linked.type, std::string("conn of ") + linked.dataSource, settings);
        EXPECT_NE(connection, nullptr);
        EXPECT_NE(settings, nullptr);
        if (!connection || !settings)
            return nullptr;
        if (linked.host)
            tree.writeString(settings, n.host, linked.host);
        if (linked.user)
            tree.writeString(settings, n.user, linked.user);
        if (linked.databaseFile)
            tree.writeString(settings, n.databaseFile, linked.databaseFile);
        tree.writeString(settings, n.password, Password);
        writeBool(settings, n.savePassword);
        if (linked.httpUrl) {
            writeBool(settings, n.useHttp);
            tree.writeString(tree.readObject(settings, n.httpTunnel), TunnelUrl, linked.httpUrl);
        }
        if (linked.sshHost) {
            writeBool(settings, n.useSsh);
            tree.writeString(tree.readObject(settings, n.sshTunnel), TunnelHost, linked.sshHost);
        }
        void *dataSource = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(
            service, QString::fromLatin1(linked.dataSource), {connection}, dataSource, diagram));
        return connection;
    }

    // Saved with the Save command as savedPath.
    void save()
    {
        QFile::remove(savedPath);
        workspace->WorkspaceActions()->Action(QStringLiteral("acSave"))->trigger();
        ASSERT_TRUE(waitUntil([&] {
            return QFileInfo::exists(savedPath) && !workspace->windowTitle().startsWith(QStringLiteral("Saving"));
        }));
        threads->WaitThreadsTerminate();
    }
    void reopen()
    {
        for (QPointer<TChartsDataSourceDesignForm> &form : forms)
            delete form.data();
        forms.clear();
        closeWorkspace();
        workspace = OpenWorkspaceStartupScreen(nullptr);
        workspace->OpenWorkspaceFile(savedPath, nullptr, false);
        ASSERT_TRUE(waitUntil([&] { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }));
        service = workspace->FormServiceHandle();
    }

    // Saved while the project has the sample connection, opened again once
    // the project has lost it.
    void saveAndReopenWithoutTheSampleConnection()
    {
        constexpr qint32 ContextLocalProject = 3, ProjectConnections = 10, ServerName = 0;
        ASSERT_NO_FATAL_FAILURE(save());
        ztest::KorTreeAccess tree{facade};
        void *sample = nullptr;
        for (void *connection :
             tree.list(tree.readObject(facade.getZelmoraContext(), ContextLocalProject), ProjectConnections))
            if (tree.readString(connection, ServerName) == "Zelmora Sample")
                sample = connection;
        ASSERT_NE(sample, nullptr);
        ASSERT_TRUE(facade.deleteObject(sample, false, ForeignKeyChecksTypeDefault));
        ASSERT_NO_FATAL_FAILURE(reopen());
    }

    // The hint the user sees resting the mouse on the data source's one
    // not-found connection in its designer; why not, when there is none.
    QString lostConnectionHint(const char *name, std::string &why)
    {
        void *dataSource = dataSourceNamed(QString::fromLatin1(name));
        if (!dataSource) {
            why = "no data source";
            return {};
        }
        auto *form = new TChartsDataSourceDesignForm();
        forms.append(form);
        form->resize(1000, 700);
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        form->show();
        if (!waitUntil([&] { return !form->IsPreparing() && form->DanglingSectionNode(); })) {
            why = "no not-found section";
            return {};
        }
        TSourceTreeNode *section = form->DanglingSectionNode();
        if (section->childCount() != 1) {
            why = "not one not-found connection";
            return {};
        }
        QTreeWidget *tree = form->SourceTree();
        tree->scrollToItem(section->child(0));
        QToolTip::hideText();
        QApplication::processEvents();
        const QPoint at = tree->visualItemRect(section->child(0)).center();
        QHelpEvent rest(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree->viewport(), &rest);
        if (!QToolTip::isVisible()) {
            why = "no hint shown";
            return {};
        }
        return QToolTip::text();
    }

    void expectEveryHint(const char *when)
    {
        for (const LinkedCase &linked : cases()) {
            std::string why;
            EXPECT_EQ(lostConnectionHint(linked.dataSource, why).toStdString(), linked.hint)
                << when << ": " << linked.dataSource << " " << why;
        }
    }

    QString savedPath;
};

// Saved while the project had the connections, opened once it has none of
// them: each not-found connection's hint tells its system's settings; saved
// again and opened again, what was known of them is still there.
TEST_F(LostConnectionHintTest, ANotFoundConnectionsHintTellsTheSettingsItWasSavedWith)
{
    std::vector<void *> connections;
    for (const LinkedCase &linked : cases())
        connections.push_back(linkNewConnection(linked));
    ASSERT_NO_FATAL_FAILURE(save());
    for (void *connection : connections)
        ASSERT_TRUE(facade.deleteObject(connection, false, ForeignKeyChecksTypeDefault));

    ASSERT_NO_FATAL_FAILURE(reopen());
    expectEveryHint("opened");
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(reopen());
    expectEveryHint("saved again without the connections");
}

// A connection that ran on a profile of its own is kept as it ran: lost,
// its hint tells the profile's settings, and the node names the profile
// after the connection's name as it did while the project had it.
TEST_F(LostConnectionHintTest, ANotFoundConnectionTellsTheProfileItRanOn)
{
    const LinkedCase &linked = cases()[1]; // PostgreSQL on reports.example
    void *connection = linkNewConnection(linked);
    ASSERT_NE(connection, nullptr);
    auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(connection, true));
    ASSERT_NE(server, nullptr);
    {
        TCMAccessBracket bracket(*server, TCMAccessBracket::ReadWrite);
        void *profile = server->addServerSettingProfile();
        auto *staging = dynamic_cast<TCMServerSettings *>(profile ? ObtainCMBaseByHandle(profile, true) : nullptr);
        ASSERT_NE(staging, nullptr);
        {
            TCMAccessBracket settings(*staging, TCMAccessBracket::ReadWrite);
            staging->setName(QStringLiteral("Staging"));
            staging->setHostname(QStringLiteral("127.0.0.1"));
            staging->setUsername(QStringLiteral("stage"));
        }
        server->setActiveServerSettings(profile);
    }
    ASSERT_NO_FATAL_FAILURE(save());
    QFile file(savedPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(Password));
    file.close();
    ASSERT_TRUE(facade.deleteObject(connection, false, ForeignKeyChecksTypeDefault));

    for (const char *when : {"opened", "saved again without the connection"}) {
        ASSERT_NO_FATAL_FAILURE(reopen());
        std::string why;
        EXPECT_EQ(lostConnectionHint(linked.dataSource, why).toStdString(), "Host: 127.0.0.1\nUser Name: stage")
            << when << " " << why;
        TChartsDataSourceDesignForm *form = forms.last();
        ASSERT_NE(form->DanglingSectionNode(), nullptr);
        const auto *node = static_cast<TSourceTreeNode *>(form->DanglingSectionNode()->child(0));
        EXPECT_EQ(node->text(0).toStdString(), std::string("conn of ") + linked.dataSource) << when;
        EXPECT_EQ(node->Data.Description.toStdString(), "- Staging") << when;
        ASSERT_NO_FATAL_FAILURE(save());
    }
}

// What the file kept of a lost connection tells the user what it was, and
// reads nothing: Refresh Data on a data source whose tables were read
// through it shows no rows, though the database file it named is there.
TEST_F(LostConnectionHintTest, ANotFoundConnectionReadsNoRowsThroughWhatTheFileKeptOfIt)
{
    ASSERT_NO_FATAL_FAILURE(saveAndReopenWithoutTheSampleConnection());

    std::string why;
    const QString hint = lostConnectionHint("Sales Orders", why);
    const QString label = QStringLiteral("Database File: ");
    ASSERT_TRUE(hint.startsWith(label)) << hint.toStdString() << why;
    ASSERT_TRUE(QFile::exists(hint.mid(label.size()))) << hint.toStdString();
    TChartsDataSourceDesignForm *form = forms.last();
    form->Actions()->Action("acRefreshData")->trigger();
    waitUntil([&] { return form->Preview()->ShownResultCount() > 0 && form->Preview()->LoadingPanel()->isHidden(); });
    threads->WaitThreadsTerminate();
    QTest::qWait(500);
    EXPECT_EQ(form->Preview()->Dataset(), nullptr);
    EXPECT_EQ(form->StatusBarPanels()->Panel(2)->text().toStdString(), "Total Records: 0");
}

// Recreated in the workspace from what the file kept of it, the lost
// connection reads the rows at once, without a Retry or a Refresh.
TEST_F(LostConnectionHintTest, ALostConnectionRecreatedInTheWorkspaceReadsTheRowsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(saveAndReopenWithoutTheSampleConnection());

    std::string why;
    ASSERT_FALSE(lostConnectionHint("Sales Orders", why).isEmpty()) << why;
    TChartsDataSourceDesignForm *form = forms.last();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    ASSERT_EQ(form->Preview()->Dataset(), nullptr) << "rows read through a lost connection";
    QTreeWidget *sources = form->SourceTree();
    sources->setCurrentItem(form->DanglingSectionNode()->child(0));
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, &answer, [] {
        if (auto *question = qobject_cast<TWDialogForm *>(QApplication::activeModalWidget()))
            QTest::mouseClick(question->btOK, Qt::LeftButton);
    });
    answer.start();
    form->Actions()->Action("acRecreateConnectionInWorkspace")->trigger();
    EXPECT_TRUE(waitUntil([&] { return !form->IsShowingOverlayDialog() && form->Preview()->Dataset(); }))
        << "the rows were not read through the recreated connection";
    answer.stop();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_NE(form->StatusBarPanels()->Panel(2)->text().toStdString(), "Total Records: 0");
}

// The file keeps the settings of a linked connection without its password.
TEST_F(LostConnectionHintTest, TheSavedFileHoldsNoPasswordOfALinkedConnection)
{
    for (const LinkedCase &linked : cases())
        ASSERT_NE(linkNewConnection(linked), nullptr);
    ASSERT_NO_FATAL_FAILURE(save());
    QFile file(savedPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("db.example")) << "the settings are kept";
    EXPECT_FALSE(bytes.contains(Password));
}

// A workspace saved before linked connections' settings were kept names
// them alone: it still opens, and the hint of the not-found connection is
// the name it knows.
TEST_F(LostConnectionHintTest, AFileThatKeepsOnlyTheNameShowsTheNameAsHint)
{
    const LinkedCase &linked = cases().front();
    void *connection = linkNewConnection(linked);
    ASSERT_NE(connection, nullptr);
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_TRUE(facade.deleteObject(connection, false, ForeignKeyChecksTypeDefault));

    QFile file(savedPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonArray objects = document.value(QLatin1String("objects")).toArray();
    bool stripped = false;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        QJsonObject object = objects.at(i).toObject();
        if (!object.contains(QLatin1String("linkedConnectionSettings")))
            continue;
        object.remove(QLatin1String("linkedConnectionSettings"));
        objects.replace(i, object);
        stripped = true;
    }
    ASSERT_TRUE(stripped) << "the saved file keeps the linked connection's settings";
    document.insert(QLatin1String("objects"), objects);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(document).toJson());
    file.close();

    ASSERT_NO_FATAL_FAILURE(reopen());
    std::string why;
    EXPECT_EQ(lostConnectionHint(linked.dataSource, why).toStdString(), "conn of Warehouse") << why;
}

} // namespace losthint
} // namespace
