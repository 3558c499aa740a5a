// A password typed at the program's prompt with "Save password" unticked,
// for the connection of a saved workspace, on each server system that can
// be reached here: SQL Server through the loopback TDS stand-in, and the
// PostgreSQL and MariaDB test servers. The user opens the connection in the
// data-source designer's source tree and types a wrong password first (the
// server's refusal comes back above the next prompt), then the right one;
// closes the workspace by File > Close Workspace and opens it again by
// File > Open; the connection then opens in the tree, and the chart on it
// refreshes its data, without asking again. And a pass phrase typed at
// Test Connection in the connection editor, for an SSH tunnel whose key has
// one, serves the connection's first open in the source tree.
#include "WorkspaceWindowDesignerFixture.h"
#include "../common/EditorTestConnection.h"
#include "../common/KorFacadeTest.h"
#include "../common/TreeClicks.h"
#include "../datasource/DataSourceDesignerFixture.h"

#include "AskPasswordPanel.h"
#include "ChartsChartDesign.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsDataSourceDesignTypes.h"
#include "Connection.h"
#include "NotificationBar.h"
#include "PasswordPrompt.h"
#include "CoreCallbacksRegistration.h"
#include "DialogServices.h"
#include "TdsStandIn.h"
#include "../kordrivers/ServerTestSupport.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectSource.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace program_TypedPasswordWorkspaceTest {

using designertest::waitUntil;

// Where a connection of each system keeps what the test fills in; -1 for
// none.
struct System {
    const char *name;
    TCCConnType connType;
    const char *kind; // of the ZELMORA_TEST_<kind>_* settings; nullptr for the TDS stand-in
    qint32 host, port, user, password, initialDatabase, savePassword;
    const char *refusal; // what the server says to a wrong password
};
const System Systems[] = {
    {"SQLServer", ccMSSQL, nullptr, 18, 19, 21, 22, 27, 23, "Login failed for user 'sa'"},
    {"PostgreSQL", ccPGSQL, "PG", 18, 19, 21, 22, 26, 23, "password authentication failed"},
    {"MariaDB", ccMARIADB, "MARIADB", 18, 19, 20, 21, -1, 22, "Access denied for user"},
};

void PrintTo(const System &system, std::ostream *out) { *out << system.name; }

// One prompt as the user saw it.
struct Prompt {
    QString description, saveBox;
    bool saveTicked = false;
    bool hostKey = false; // the question whether to trust an SSH server's key
};

const QString ConnectionName = QStringLiteral("typed");
const QString DataSourceName = QStringLiteral("Seven");
const QString ChartName = QStringLiteral("Seven chart");

// A workspace window whose password prompts are the program's own, played
// by the test as the user: each password prompt gets the next answer typed
// with its save box unticked and OK; an unknown SSH host key is trusted with
// OK; any other window is noted and cancelled.
class PromptedWorkspaceTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    void SetUp() override
    {
        boxes().clear();
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true, .objectFetcher = true}));
        // The program's own prompt, error boxes and cipher.
        savedServices = DialogServices();
        RegisterCoreCallbacks();
        SetModalDialogHook([this](QDialog &dialog) { return answer(dialog); });
        workspace = OpenWorkspaceStartupScreen(nullptr);
        workspace->resize(1200, 800);
        workspace->show();
        servicesSaved = true;
    }
    void TearDown() override
    {
        WorkspaceWindowDesignerTest::TearDown();
        // A case skipped before its set-up saved nothing to give back.
        if (!servicesSaved)
            return;
        SetModalDialogHook({});
        SetDialogServices(savedServices);
    }

    int answer(QDialog &dialog)
    {
        TAskPasswordPanel *panel = dialog.findChild<TAskPasswordPanel *>();
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btOK"));
        if (panel && !panel->laKeyTitle->isHidden() && panel->laKeyTitle->text().startsWith(QStringLiteral("Host Key"))) {
            prompts.push_back({QStringLiteral("host key"), QString(), false, true});
            QTest::mouseClick(ok, Qt::LeftButton);
            return dialog.result();
        }
        QLineEdit *edit = !panel                                  ? nullptr
                          : !panel->edPasswordValue->isHidden()   ? static_cast<QLineEdit *>(panel->edPasswordValue)
                          : !panel->edPassphraseValue->isHidden() ? static_cast<QLineEdit *>(panel->edPassphraseValue)
                                                                  : nullptr;
        if (!edit) {
            others << dialog.windowTitle();
            return int(QDialog::Rejected);
        }
        Prompt seen;
        if (auto *label = dialog.findChild<QLabel *>(QStringLiteral("laDescription")))
            seen.description = label->text();
        auto *save = dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword"));
        if (save) {
            seen.saveBox = save->text();
            seen.saveTicked = save->isChecked();
        }
        prompts.push_back(seen);
        if (typed.empty())
            return int(QDialog::Rejected);
        QTest::keyClicks(edit, QString::fromStdString(typed.front()));
        typed.erase(typed.begin());
        if (save && save->isChecked())
            QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    }
    // What each prompt said above its box, a line each.
    QString promptsText() const
    {
        QStringList lines;
        for (const Prompt &prompt : prompts)
            lines << prompt.description;
        return lines.join(QLatin1Char('\n'));
    }
    // The prompts that asked for a secret.
    std::vector<Prompt> secretPrompts() const
    {
        std::vector<Prompt> asked;
        for (const Prompt &prompt : prompts)
            if (!prompt.hostKey)
                asked.push_back(prompt);
        return asked;
    }

    QAction *action(const char *name) { return workspace->WorkspaceActions()->Action(QString::fromLatin1(name)); }
    bool ready() { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }

    // The object of the workspace with that name opened from the object
    // list, and its designer once it is ready.
    // The object of the workspace with that name opened from the object
    // list, and its designer once it is ready.
    template <class Designer> Designer *openFromTheObjectList(bool dataSource, const QString &name)
    {
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        void *found = nullptr;
        for (void *object : dataSource ? source.DataSources() : source.Charts())
            if ((dataSource ? facade.chartsWorkspaceFormObtainDataSourceName(workspace->FormServiceHandle(), object)
                            : facade.chartsWorkspaceFormObtainChartName(workspace->FormServiceHandle(), object)) ==
                name)
                found = object;
        EXPECT_NE(found, nullptr) << name.toStdString();
        if (!found)
            return nullptr;
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        tabs->SetActiveTab(0);
        TWorkspaceObjectListFrame *list = workspace->ObjectListFrame();
        list->SelectObjectByHandle(found);
        emit list->OpenRequested();
        Designer *designer = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            IWorkspaceDesigner *active = tabs->TabDesigner(tabs->ActiveTab());
            designer = active ? dynamic_cast<Designer *>(active) : nullptr;
            return designer != nullptr;
        }));
        return designer;
    }

    // The connection of that name in the designer's source tree, once
    // listed.
    TSourceTreeNode *connectionNode(TChartsDataSourceDesignForm *designer, const QString &name)
    {
        TSourceTreeNode *node = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            node = datasourcetest::ConnectionNodeNamed(designer, name);
            return node != nullptr;
        })) << name.toStdString();
        return node;
    }

    // A double click on the connection; whether it opened.
    bool openConnection(TChartsDataSourceDesignForm *designer, TSourceTreeNode *node)
    {
        treeclicks::DoubleClickItem(node);
        waitUntil([&] { return node->Data.FetchedChild || (!designer->IsNodeAnimating(node) && !prompts.empty()); });
        waitUntil([&] { return !designer->IsNodeAnimating(node) && threads->RunningThreadCount() == 0; });
        return node->Data.FetchedChild;
    }

    TDialogServices savedServices;
    bool servicesSaved = false; // by SetUp, for TearDown to give back
    std::vector<std::string> typed; // the answers of the prompts to come
    std::vector<Prompt> prompts;
    QStringList others;
};

class TypedPasswordWorkspaceTest : public PromptedWorkspaceTest, public ::testing::WithParamInterface<System> {
protected:
    void SetUp() override
    {
        const System &system = GetParam();
        if (system.kind) {
            ZELMORA_REQUIRE_SERVER(system.kind, server);
        } else {
            if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
                GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
            standIn = std::make_unique<zelmora_test::TdsStandIn>();
            ASSERT_TRUE(standIn->loadFixtureFile(ZELMORA_TDS_FIXTURES "/tds-shop.json")); // its catalogue
            // The statements of a data source reading "SELECT 7 AS seven"
            // as its query node Q, and of a chart of that number.
            zelmora_test::TdsAnswer described, read;
            described.results = {zelmora_test::TdsResult{{{"seven", "int"}}, {}}};
            read.results = {zelmora_test::TdsResult{{{"Q.seven", "int"}}, {{std::string("7")}}}};
            standIn->setAnswer("~WHERE 1 = 0$", described);
            standIn->setAnswer("~seven", read);
            server = {"127.0.0.1", standIn->port(), "sa", "Str0ng-Pass", "shop"};
        }
        ASSERT_NO_FATAL_FAILURE(PromptedWorkspaceTest::SetUp());
        path = documents.filePath(QStringLiteral("typed-%1.zbi").arg(QLatin1String(system.name)));
    }

    // The workspace as the user made it earlier: a connection of its own
    // that keeps no password, a data source reading "SELECT 7 AS seven" on
    // it and a chart of that number, saved and closed. What was opened to
    // make it is closed again, so that no password of it serves the run.
    void makeWorkspace()
    {
        const System &system = GetParam();
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
        }
        workspace->OpenWorkspaceFile(path, nullptr, false);
        ASSERT_TRUE(waitUntil([&] { return ready(); }));
        void *formService = workspace->FormServiceHandle();
        ztest::KorTreeAccess tree{facade};
        void *own = nullptr;
        facade.chartsWorkspaceFormPrepareImportServer(formService, system.connType, 0, own);
        ASSERT_NE(own, nullptr);
        void *settings = tree.readObject(own, 10);
        ASSERT_NE(settings, nullptr);
        tree.writeString(settings, system.host, server.host);
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, system.port, std::uint32_t(server.port), -1);
        kor::objectWriteBool(accessor, system.savePassword, false, -1);
        facade.endAccess(accessor);
        tree.writeString(settings, system.user, server.user);
        tree.writeString(settings, system.password, server.password);
        if (system.initialDatabase >= 0)
            tree.writeString(settings, system.initialDatabase, server.database);
        tree.writeString(own, 0, ConnectionName.toStdString());
        ASSERT_TRUE(facade.chartsWorkspaceFormValidateAndAssignImportServerUUID(formService, nullptr, own));
        void *dataSource = nullptr, *chart = nullptr, *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(formService, DataSourceName, own,
                                                                           dataSource, diagram));
        ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(formService, dataSource, own, QStringLiteral("Q"),
                                                                   QStringLiteral("SELECT 7 AS seven")));
        ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(formService, ChartName, dataSource, chart, diagram));
        QList<void *> fields;
        ASSERT_TRUE(facade.chartsWorkspaceFormFetchDataSourceFields(formService, dataSource,
                                                                    ChartsFieldSortTypeDefault, fields));
        void *seven = nullptr;
        for (void *field : fields)
            if (facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(formService, dataSource, field) ==
                QStringLiteral("Q.seven"))
                seven = field;
        ASSERT_NE(seven, nullptr) << boxes().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(formService, chart, seven, 0, 0));
        // What the window reads of the new objects is read before the
        // connection closes.
        waitUntil([&] { return false; }, 1000);
        ASSERT_TRUE(waitUntil([&] { return threads->RunningThreadCount() == 0; }));
        ASSERT_TRUE(facade.chartsWorkspaceFormCloseServer(formService, own));
        tree.writeString(settings, system.password, "");
        workspace->DesignerTabs()->CloseAllDesignerTabs();
        action("acSave")->trigger();
        ASSERT_NO_FATAL_FAILURE(closeThroughTheFileMenu());
        ASSERT_TRUE(prompts.empty()) << "the making asked: " << prompts.front().description.toStdString();
        ASSERT_TRUE(others.isEmpty()) << others.join(QLatin1Char('\n')).toStdString();
        boxes().clear();
    }

    // File > Close Workspace, once the window's work in the background
    // (a save, a designer's open) has ended: until then the command waits
    // for it and does nothing.
    void closeThroughTheFileMenu()
    {
        ASSERT_TRUE(waitUntil([&] { return threads->RunningThreadCount() == 0 && !IsCriticalThreadOpen(workspace.data()); }));
        QApplication::processEvents();
        action("acCloseWorkspace")->trigger();
        ASSERT_TRUE(waitUntil([&] { return workspace->IsStartScreenShown(); }))
            << others.join(QLatin1Char('\n')).toStdString();
        threads->WaitThreadsTerminate();
    }

    // File > Open > Workspace, the file's path typed into the file dialog's
    // name box and Return pressed.
    void openThroughTheFileMenu()
    {
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            for (QWidget *shown : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(shown); dialog && dialog->isVisible())
                    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                        name->setText(path);
                        QTest::keyClick(name, Qt::Key_Return);
                    }
        });
        chooser.start(50);
        action("acOpenLocalWorkspace")->trigger();
        chooser.stop();
        ASSERT_TRUE(waitUntil([&] { return ready(); })) << boxes().join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<zelmora_test::TdsStandIn> standIn;
    kordrivers_test::TestServer server;
    QString path;
};

TEST_P(TypedPasswordWorkspaceTest, APasswordTypedWithoutSaveServesTheWorkspaceClosedAndOpenedAgain)
{
    ASSERT_NO_FATAL_FAILURE(makeWorkspace());
    ASSERT_NO_FATAL_FAILURE(openThroughTheFileMenu());

    // The data source opened in its designer asks for the password; a wrong
    // one is typed, then the right one, both with "Save password" unticked.
    typed = {"not-" + server.password, server.password};
    auto *designer = openFromTheObjectList<TChartsDataSourceDesignForm>(true, DataSourceName);
    ASSERT_NE(designer, nullptr);
    TSourceTreeNode *connection = connectionNode(designer, ConnectionName);
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(openConnection(designer, connection)) << boxes().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(prompts.size(), 2u) << "asked once, and once again after the refusal; asked:\n"
                                  << promptsText().toStdString();
    EXPECT_FALSE(prompts[0].saveTicked);
    EXPECT_TRUE(prompts[1].description.contains(QLatin1String(GetParam().refusal)))
        << "the server's answer above the prompt: " << prompts[1].description.toStdString();
    EXPECT_FALSE(prompts[1].saveTicked);

    // File > Close Workspace, and the file opened again.
    ASSERT_NO_FATAL_FAILURE(closeThroughTheFileMenu());
    boxes().clear();
    ASSERT_NO_FATAL_FAILURE(openThroughTheFileMenu());

    designer = openFromTheObjectList<TChartsDataSourceDesignForm>(true, DataSourceName);
    ASSERT_NE(designer, nullptr);
    connection = connectionNode(designer, ConnectionName);
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(openConnection(designer, connection)) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompts.size(), 2u) << "asked again after the workspace was opened again: "
                                  << prompts.back().description.toStdString();

    // The chart on it: Refresh Data reads the number again, asking nothing.
    auto *chart = openFromTheObjectList<TChartsChartDesignForm>(false, ChartName);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(waitUntil([&] { return chart->IsReady() && threads->RunningThreadCount() == 0; }));
    const std::size_t sent = standIn ? standIn->received().size() : 0;
    const int fetched = chart->ChartDataFetchedCount();
    QAction *refresh = chart->CommandAction("acRefreshData");
    ASSERT_TRUE(waitUntil([&] { return refresh->isEnabled(); })) << "Refresh Data is not offered";
    refresh->trigger();
    EXPECT_TRUE(waitUntil([&] { return chart->ChartDataFetchedCount() > fetched; }))
        << "the chart's data was not read again";
    if (standIn) {
        const std::vector<zelmora_test::TdsReceived> received = standIn->received();
        EXPECT_TRUE(std::any_of(received.begin() + std::ptrdiff_t(sent), received.end(),
                                [](const zelmora_test::TdsReceived &r) { return r.text.find("seven") != std::string::npos; }))
            << "the chart's statement did not reach the server";
    }
    waitUntil([&] { return threads->RunningThreadCount() == 0; }, 3000);
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(prompts.size(), 2u) << "Refresh Data asked: " << prompts.back().description.toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Systems, TypedPasswordWorkspaceTest, ::testing::ValuesIn(Systems),
                         [](const ::testing::TestParamInfo<System> &info) { return std::string(info.param.name); });

// A PostgreSQL connection of the local project through the test SSH server,
// its key locked by a pass phrase, made in the connection editor as a user
// makes it: the pass phrase typed at Test Connection with "Save passphrase"
// unticked, the connection saved with OK. The first open of the connection
// in a data source's source tree then asks for nothing.
class TunnelPassPhraseTest : public PromptedWorkspaceTest {
protected:
    void SetUp() override
    {
        ZELMORA_REQUIRE_SERVER("PG", pg);
        if (qgetenv("ZELMORA_TEST_SSH_HOST").isEmpty()) {
            if (kordrivers_test::testServersRequired())
                FAIL() << "ZELMORA_TEST_SSH_* not set";
            GTEST_SKIP() << "ZELMORA_TEST_SSH_* not set (sshd starts where the servers run as root)";
        }
        ASSERT_NO_FATAL_FAILURE(PromptedWorkspaceTest::SetUp());
        workspace->OpenWorkspaceFile(QString(), nullptr, false);
        ASSERT_TRUE(waitUntil([&] { return ready(); }));
    }
    void *localProject()
    {
        void *accessor = facade.beginReadAccess(facade.getZelmoraContext());
        void *local = kor::objectReadObject(accessor, 3, -1);
        facade.endAccess(accessor);
        return local;
    }

    kordrivers_test::TestServer pg;
};

TEST_F(TunnelPassPhraseTest, APassPhraseTypedAtTestConnectionServesTheFirstOpenInTheSourceTree)
{
    const auto env = [](const char *name) { return qEnvironmentVariable(name); };
    // A key of its own, so that no pass phrase typed for it earlier in the
    // run serves it.
    const QString key = settings.filePath(QStringLiteral("tunnel-key"));
    ASSERT_TRUE(QFile::copy(env("ZELMORA_TEST_SSH_PASSPHRASE_KEY"), key));
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    auto *editor = new TConnectionForm;
    bool prepared = false;
    editor->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
    editor->PrepareShowLibKor(ccPGSQL, 0, nullptr, localProject(), false);
    ASSERT_TRUE(waitUntil([&] { return prepared; }));
    editor->AfterPrepareEvent = nullptr;
    editor->show();
    editor->edConnectionName->setText(QStringLiteral("tunnelled"));
    editor->edHost->setText(QStringLiteral("127.0.0.1"));
    editor->edPort->setText(QString::number(pg.port));
    editor->edUserName->setText(QString::fromStdString(pg.user));
    if (!editor->ckSavePassword->isChecked())
        QTest::mouseClick(editor->ckSavePassword, Qt::LeftButton);
    editor->edPassword->setText(QString::fromStdString(pg.password));
    editor->edInitialDatabase->setText(QString::fromStdString(pg.database));
    QTest::mouseClick(editor->ckSSH, Qt::LeftButton);
    ASSERT_TRUE(editor->ckSSH->isChecked());
    editor->edSshHost->setText(env("ZELMORA_TEST_SSH_HOST"));
    editor->edSshPort->setText(env("ZELMORA_TEST_SSH_PORT"));
    editor->edSshUsername->setText(env("ZELMORA_TEST_SSH_USER"));
    editor->cbSshAuthenMethod->setCurrentIndex(1); // public key
    editor->edSshPrivateKey->setText(key);

    typed = {env("ZELMORA_TEST_SSH_PASSPHRASE").toStdString()};
    ASSERT_TRUE(ClickTestConnection(*editor));
    EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Connection Successful"))
        << editor->NotificationBar()->Message().toStdString();
    // The host key is asked about before the pass phrase, by a prompt whose
    // box keeps the pass phrase and says so.
    ASSERT_EQ(secretPrompts().size(), 1u);
    EXPECT_FALSE(prompts.back().hostKey) << "the pass phrase is asked last";
    EXPECT_EQ(prompts.back().saveBox.toStdString(), "Save passphrase");
    EXPECT_FALSE(prompts.back().saveTicked);
    QTest::mouseClick(editor->btOK, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return editor->result() == 1; })) << editor->NotificationBar()->Message().toStdString();
    void *connection = editor->GetContextObjectHandle();
    ASSERT_NE(connection, nullptr);
    delete editor;

    void *dataSource = nullptr, *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(
        workspace->FormServiceHandle(), QStringLiteral("Tunnelled"), {connection}, dataSource, diagram));
    auto *designer = openFromTheObjectList<TChartsDataSourceDesignForm>(true, QStringLiteral("Tunnelled"));
    ASSERT_NE(designer, nullptr);
    TSourceTreeNode *node = connectionNode(designer, QStringLiteral("tunnelled"));
    ASSERT_NE(node, nullptr);
    const std::size_t asked = prompts.size();
    EXPECT_TRUE(openConnection(designer, node)) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompts.size(), asked) << "asked again at the first open: " << prompts.back().description.toStdString();
    EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char('\n')).toStdString();
}

} // namespace program_TypedPasswordWorkspaceTest
