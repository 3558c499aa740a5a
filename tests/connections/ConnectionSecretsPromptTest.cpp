// Test Connection through an SSH tunnel whose key has a pass phrase, as a
// user meets it in the connection editor: the program's own password prompt
// is shown, the SSH server's unknown host key is asked about first, and the
// pass phrase is typed into the prompt and confirmed with its OK button;
// the next test asks nothing.
#include "AskPasswordDialogForm.h"
#include "AskPasswordPanel.h"
#include "Connection.h"
#include "DialogServices.h"
#include "NotificationBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ConnectionWindowFixture.h"
#include "../common/EditorTestConnection.h"
#include "../kordrivers/ServerTestSupport.h"
#include "TdsStandIn.h"

#include <gtest/gtest.h>

#include <memory>

namespace connections_ConnectionSecretsPromptTest {

using namespace libkorInterface;

// One prompt as the user saw it.
struct Shown {
    QString title, description, saveBox;
    bool hostKey = false;
};

class ConnectionSecretsPromptTest : public ProjectWindowTest {
protected:
    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        TDialogServices dialogs = DialogServices();
        dialogs.RunAskPasswordDialog = &RunAskPasswordDialog; // the program's prompt
        SetDialogServices(dialogs);
    }
    void TearDown() override
    {
        SetModalDialogHook({});
        ProjectWindowTest::TearDown();
    }
};

struct SystemCase {
    const char *what;
    TCCConnType type;
    QString host, port, user, password, database;
};

// The pass phrase is asked only once the host key is trusted, by a prompt
// that names the pass phrase in its text and in its save box; typed there
// with OK, it opens the tunnel and the test succeeds.
TEST_F(ConnectionSecretsPromptTest, APassPhraseIsAskedAfterTheHostKeyByAPromptThatNamesIt)
{
    const QByteArray sshHost = qgetenv("ZELMORA_TEST_SSH_HOST");
    if (sshHost.isEmpty()) {
        if (qgetenv("ZELMORA_REQUIRE_TEST_SERVERS") == "1")
            FAIL() << "ZELMORA_TEST_SSH_* not set";
        GTEST_SKIP() << "ZELMORA_TEST_SSH_* not set (sshd starts where the servers run as root)";
    }
    const auto env = [](const char *name) { return QString::fromLocal8Bit(qgetenv(name)); };
    std::vector<SystemCase> cases;
    std::unique_ptr<zelmora_test::TdsStandIn> tds;
    if (QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"))) {
        tds = std::make_unique<zelmora_test::TdsStandIn>("15.0.2000");
        tds->addLogin("sa", "right-one");
        tds->setDatabases({"master"});
        // The host as the SSH server sees it; SQL Server takes its port after a comma.
        cases.push_back({"SQL Server", ccMSSQL, QStringLiteral("127.0.0.1,%1").arg(tds->port()), QString(),
                         QStringLiteral("sa"), QStringLiteral("right-one")});
    }
    if (!env("ZELMORA_TEST_PG_PORT").isEmpty())
        cases.push_back({"PostgreSQL", ccPGSQL, QStringLiteral("127.0.0.1"), env("ZELMORA_TEST_PG_PORT"),
                         env("ZELMORA_TEST_PG_USER"), env("ZELMORA_TEST_PG_PASSWORD"), env("ZELMORA_TEST_PG_DATABASE")});
    if (!env("ZELMORA_TEST_MARIADB_PORT").isEmpty())
        cases.push_back({"MariaDB", ccMARIADB, QStringLiteral("127.0.0.1"), env("ZELMORA_TEST_MARIADB_PORT"),
                         env("ZELMORA_TEST_MARIADB_USER"), env("ZELMORA_TEST_MARIADB_PASSWORD")});
    ASSERT_FALSE(cases.empty());

    const QString passphrase = env("ZELMORA_TEST_SSH_PASSPHRASE");
    std::vector<Shown> shown;
    SetModalDialogHook([&](QDialog &dialog) {
        Shown seen;
        seen.title = dialog.windowTitle();
        if (auto *label = dialog.findChild<QLabel *>(QStringLiteral("laDescription")))
            seen.description = label->text();
        if (auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword")))
            seen.saveBox = box->text();
        TAskPasswordPanel *panel = dialog.findChild<TAskPasswordPanel *>();
        seen.hostKey = panel && !panel->laKeyTitle->isHidden() && panel->laKeyTitle->text().startsWith(QStringLiteral("Host Key"));
        if (panel && !seen.hostKey && !panel->edPassphraseValue->isHidden())
            QTest::keyClicks(panel->edPassphraseValue, passphrase);
        shown.push_back(seen);
        if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btOK")))
            QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    });

    for (const SystemCase &c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        // A key of its own per system, so that no pass phrase typed for an
        // earlier case serves this one.
        const QString key = QStringLiteral("%1/key-%2").arg(registry.path()).arg(int(c.type));
        QFile::remove(key);
        ASSERT_TRUE(QFile::copy(env("ZELMORA_TEST_SSH_PASSPHRASE_KEY"), key));
        QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        std::unique_ptr<TConnectionForm> editor(NewPreparedEditor(c.type, nullptr, localProject()));
        editor->show();
        editor->edConnectionName->setText(QStringLiteral("tunnelled"));
        editor->edHost->setText(c.host);
        if (!c.port.isEmpty())
            editor->edPort->setText(c.port);
        editor->edUserName->setText(c.user);
        if (!editor->ckSavePassword->isChecked())
            editor->ckSavePassword->click();
        editor->edPassword->setText(c.password);
        if (!c.database.isEmpty())
            editor->edInitialDatabase->setText(c.database);
        editor->ckSSH->click();
        ASSERT_TRUE(editor->ckSSH->isChecked());
        editor->edSshHost->setText(QString::fromLocal8Bit(sshHost));
        editor->edSshPort->setText(env("ZELMORA_TEST_SSH_PORT"));
        editor->edSshUsername->setText(env("ZELMORA_TEST_SSH_USER"));
        editor->cbSshAuthenMethod->setCurrentIndex(1); // public key
        editor->edSshPrivateKey->setText(key);

        ASSERT_TRUE(ClickTestConnection(*editor));
        EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Connection Successful"))
            << editor->NotificationBar()->Message().toStdString();

        // The host key is asked about once in the run, always before the
        // pass phrase; the pass phrase is asked once.
        ASSERT_FALSE(shown.empty());
        EXPECT_LE(shown.size(), 2u);
        const Shown &prompt = shown.back();
        EXPECT_FALSE(prompt.hostKey) << "the pass phrase comes last";
        for (std::size_t i = 0; i + 1 < shown.size(); ++i)
            EXPECT_TRUE(shown[i].hostKey) << prompt.description.toStdString();
        EXPECT_EQ(prompt.description, QStringLiteral("Enter the pass phrase of the key."));
        EXPECT_EQ(prompt.saveBox, QStringLiteral("Save passphrase"));
        EXPECT_TRUE(editor->edSshPassphrase->text().isEmpty()) << "a typed pass phrase is not written into the editor";

        // The pass phrase the SSH server took serves its key for the run:
        // the next test asks nothing.
        shown.clear();
        editor->NotificationBar()->SetStyle(nbsUnknown); // the first test's outcome is not the second's
        ASSERT_TRUE(ClickTestConnection(*editor));
        EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Connection Successful"))
            << editor->NotificationBar()->Message().toStdString();
        EXPECT_TRUE(shown.empty()) << "asked again: " << shown.front().description.toStdString();
    }
}

// A connection that keeps no password, tested in the editor where it cannot
// be made at all: nothing listens at the server's port, or it goes through
// an HTTP tunnel, which this version refuses. Test Connection names why,
// and no prompt comes up first to ask for a password typed for nothing.
TEST_F(ConnectionSecretsPromptTest, ARoadThatCannotBeTakenIsNamedBeforeAnyPasswordIsAsked)
{
    enum class Road { ClosedPort, HttpTunnel };
    struct Case {
        const char *what;
        TCCConnType type;
        Road road;
        const char *says;
    } const cases[] = {
        {"SQL Server, nothing listening", ccMSSQL, Road::ClosedPort, "Could not connect to the SQL Server at 127.0.0.1:"},
        {"PostgreSQL, nothing listening", ccPGSQL, Road::ClosedPort,
         "Could not connect to the PostgreSQL server at 127.0.0.1:"},
        {"MariaDB, nothing listening", ccMARIADB, Road::ClosedPort, "Could not connect to the MariaDB server at 127.0.0.1:"},
        {"PostgreSQL, HTTP tunnel", ccPGSQL, Road::HttpTunnel, "HTTP tunnel is not available"},
        {"MariaDB, HTTP tunnel", ccMARIADB, Road::HttpTunnel, "HTTP tunnel is not available"},
    };
    QStringList shown;
    SetModalDialogHook([&](QDialog &dialog) {
        QString what = dialog.windowTitle();
        if (auto *label = dialog.findChild<QLabel *>(QStringLiteral("laDescription")))
            what += QStringLiteral(": ") + label->text();
        shown << what;
        return int(QDialog::Rejected);
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        const int port = kordrivers_test::closedLoopbackPort();
        std::unique_ptr<TConnectionForm> editor(NewPreparedEditor(c.type, nullptr, localProject()));
        editor->show();
        editor->edConnectionName->setText(QStringLiteral("unreachable"));
        // SQL Server takes its port after a comma.
        editor->edHost->setText(c.type == ccMSSQL ? QStringLiteral("127.0.0.1,%1").arg(port)
                                                  : QStringLiteral("127.0.0.1"));
        if (c.type != ccMSSQL)
            editor->edPort->setText(QString::number(port));
        editor->edUserName->setText(QStringLiteral("ann"));
        if (editor->ckSavePassword->isChecked())
            editor->ckSavePassword->click();
        editor->edPassword->clear();
        if (c.road == Road::HttpTunnel) {
            QTest::mouseClick(editor->ckHTTP, Qt::LeftButton);
            ASSERT_TRUE(editor->ckHTTP->isChecked());
            editor->edHttpURL->setText(QStringLiteral("http://127.0.0.1:%1/tunnel.php").arg(port));
        }

        ASSERT_TRUE(ClickTestConnection(*editor));
        EXPECT_EQ(editor->NotificationBar()->GetStyle(), nbsError);
        EXPECT_TRUE(editor->NotificationBar()->Message().contains(QLatin1String(c.says)))
            << editor->NotificationBar()->Message().toStdString();
        EXPECT_TRUE(shown.isEmpty()) << "asked first: " << shown.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace connections_ConnectionSecretsPromptTest
