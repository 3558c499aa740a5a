// Change Connection Password of the data-source designer's source tree, as a
// user reaches it, against the loopback TDS stand-in: a SQL Server
// connection of the user's own whose kept password the server no longer
// takes is offered the command; the prompt asks for the new password twice,
// and afterwards the connection opens with it, asking nothing.
#include "DataSourceDesignerFixture.h"
#include "../common/TreeClicks.h"

#include "AskPasswordDialogForm.h"
#include "AskPasswordPanel.h"
#include "DataSourceDesignActions.h"
#include "DialogServices.h"
#include "TdsStandIn.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace libkorInterface;

namespace datasource_ChangeConnectionPasswordTest {

using designertest::waitUntil;

// Reads the texts that the Capture callback given to startCore has gathered. An empty string is
// how the test knows no error was shown, and the same text is streamed into failed waits to show
// the cause.
std::string errorsText() { return datasourcetest::ShownCoreErrors::Text(); }

// Names the connection in SetUp, finds its tree node, and is quoted in the expected prompt title,
// so all three stay in step.
const QString ConnectionName = QStringLiteral("shop on SQL Server");

// SetUp builds the workspace, a connection with an outdated password and a data source on it. The
// test body then opens the designer itself, and TearDown takes everything down in dependency
// order.
class ChangeConnectionPasswordTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // Checked before anything is started. TearDown still runs after a skip, which is why it
        // tests threads and FCCHandle before using them.
        if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
            GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
        standIn = std::make_unique<zelmora_test::TdsStandIn>();
        ASSERT_TRUE(standIn->loadFixtureFile(ZELMORA_TDS_FIXTURES "/tds-shop.json"));
        // The captured texts are reached through static calls and outlive a single test, so
        // earlier ones must go before errorsText() is compared with "".
        datasourcetest::ShownCoreErrors::Clear();
        // An ASSERT inside a helper returns only from that helper; this wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true,
                                           .objectFetcher = true,
                                           .popError = &datasourcetest::ShownCoreErrors::Capture}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        // A connection of the user's own that keeps a password the server
        // no longer takes, and a data source on it.
        constexpr qint32 Host = 18, Port = 19, User = 21, Password = 22, SavePassword = 23, InitialDatabase = 27;
        ztest::KorTreeAccess tree{facade};
        void *settings = nullptr;
        void *connection = datasourcetest::NewProjectConnection(facade, ccMSSQL, ConnectionName.toStdString(), settings);
        ASSERT_NE(connection, nullptr);
        ASSERT_NE(settings, nullptr);
        tree.writeString(settings, Host, "127.0.0.1");
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, Port, std::uint32_t(standIn->port()), -1);
        // This flag is what the test later expects to see as the ticked save box in the prompt.
        kor::objectWriteBool(accessor, SavePassword, 1, -1);
        facade.endAccess(accessor);
        tree.writeString(settings, User, "sa");
        tree.writeString(settings, Password, "an-old-one");
        tree.writeString(settings, InitialDatabase, "shop");
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Shop"),
                                                                           {connection}, dataSource, diagram));
        ASSERT_NE(dataSource, nullptr);
        // Taken before the replacement, so TearDown can put it back. The copy changes only the
        // password prompt and leaves the other services as they were.
        saved = DialogServices();
        TDialogServices dialogs = saved;
        dialogs.RunAskPasswordDialog = &RunAskPasswordDialog; // the program's prompt
        SetDialogServices(dialogs);
    }
    void TearDown() override
    {
        // The hook captures locals of the test body, which are gone by now, so it is removed
        // before the designer is destroyed.
        SetModalDialogHook({});
        SetDialogServices(saved);
        delete designer.data();
        // Background work has to finish before the core it uses is stopped.
        if (threads)
            threads->WaitThreadsTerminate();
        if (facade.FCCHandle)
            stopCore();
    }

    TDialogServices saved;
    std::unique_ptr<zelmora_test::TdsStandIn> standIn;
    void *dataSource = nullptr;
    // A QPointer turns null if the form is destroyed earlier, and deleting null does nothing.
    QPointer<TChartsDataSourceDesignForm> designer;
};

TEST_F(ChangeConnectionPasswordTest, TheNewPasswordTypedAtThePromptIsTheOneTheConnectionOpensWith)
{
    // The prompt, answered as a user answers it: the new password in both
    // rows, OK.
    struct Seen {
        int prompts = 0;
        QString title;
        bool asksTwice = false;
        bool saveTicked = false;
    } seen;
    // The lookups tolerate a missing panel or button: the flags in seen then stay false and the
    // expectations below report it, with no null pointer used.
    SetModalDialogHook([&](QDialog &dialog) {
        ++seen.prompts;
        seen.title = dialog.windowTitle();
        TAskPasswordPanel *panel = dialog.findChild<TAskPasswordPanel *>();
        if (auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword")))
            seen.saveTicked = box->isChecked();
        // isHidden() reflects the row's own state, whereas isVisible() would also depend on the
        // dialog being on screen.
        seen.asksTwice = panel && !panel->edNewPasswordValue->isHidden() && !panel->edConfirmPasswordValue->isHidden();
        if (seen.asksTwice) {
            QTest::keyClicks(panel->edNewPasswordValue, QStringLiteral("Str0ng-Pass"));
            QTest::keyClicks(panel->edConfirmPasswordValue, QStringLiteral("Str0ng-Pass"));
        }
        if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btOK")))
            QTest::mouseClick(ok, Qt::LeftButton);
        // The click on OK has already set the result, which is handed back as the dialog's answer.
        return dialog.result();
    });

    designer = new TChartsDataSourceDesignForm();
    designer->resize(1000, 700);
    designer->show();
    designer->SetOwnerWorkspaceWindow(workspace);
    designer->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
    TSourceTreeNode *connection = nullptr;
    // The tree may fill after PrepareShow returns, so the node is looked up repeatedly until it
    // appears.
    ASSERT_TRUE(waitUntil([&] {
        connection = datasourcetest::ConnectionNodeNamed(designer, ConnectionName);
        return connection != nullptr;
    }));

    treeclicks::RightClickItem(designer->SourceTree(), connection);
    QAction *change = designer->Actions()->Action("acChangeConnectionPassword");
    ASSERT_TRUE(change->isVisible()) << "the connection signs in with a password";
    change->trigger();
    // Waits for both the prompt and the end of background threads, so the checks below see the
    // finished change.
    ASSERT_TRUE(waitUntil([&] { return seen.prompts == 1 && threads->RunningThreadCount() == 0; }))
        << errorsText();
    EXPECT_EQ(seen.title, QStringLiteral("Change Password of \"%1\"").arg(ConnectionName));
    EXPECT_TRUE(seen.asksTwice) << "the new password, and again to confirm it";
    EXPECT_TRUE(seen.saveTicked) << "the connection keeps its password";
    EXPECT_EQ(errorsText(), "");

    // Opened now, it signs in with the new password and asks nothing.
    treeclicks::DoubleClickItem(connection);
    EXPECT_TRUE(waitUntil([&] { return connection->Data.FetchedChild && !designer->IsNodeAnimating(connection); }))
        << errorsText();
    // Still the one prompt from the command: opening the connection raised no second one.
    EXPECT_EQ(seen.prompts, 1);
    EXPECT_EQ(errorsText(), "");
}

} // namespace datasource_ChangeConnectionPasswordTest
