// The connection editor driven as a user drives it, over the real libkor:
// a new SQLite file made, tested and saved, then edited and duplicated;
// titles per mode; stored secrets masked and kept; a drop-down without its
// entry keeps the stored value. With ZELMORA_SCREENS_DIR set, the pages of
// three systems are also grabbed into that folder as conn-<system>.png.
#include "AskPasswordDialogForm.h"
#include "AskPasswordPanel.h"
#include "CCCallback.h"
#include "CCZelmora.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "CONotificationCenter.h"
#include "Connection.h"
#include "KorAbi.h"
#include "MessageDialog.h"
#include "NotificationBar.h"
#include "RuntimeLibrary.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "ConnectionWindowFixture.h"
#include "DialogServices.h"
#include "ZelmoraCipher.h"
#include "TdsStandIn.h"

#include <QTest>

#include <gtest/gtest.h>
#include <future>
#include <string>

namespace connections_ConnectionEditorWalkTest {

using namespace libkorInterface;

// The property number that Setting passes to objectReadObject to get from a server's handle to the
// settings object of its active profile.
constexpr qint32 ActiveSettings = 10;

// Open prepares and shows an editor, the Type helpers fill it, and Save presses OK and hands back
// the stored object's handle. Name and Setting then read that handle through the wrappers and not
// through the editor, so a test compares what was stored with what was typed.
class ConnectionEditorWalkTest : public ConnectionWindowTest {
protected:

    // The base fixture goes first, because the callback table is registered on top of what it sets
    // up.
    void SetUp() override
    {
        ConnectionWindowTest::SetUp();
        // A failed ASSERT in the base class returns only from the base's own function. Without
        // this check the set-up would carry on over a half-made fixture.
        if (HasFatalFailure())
            return;
        // Secrets are stored through the program's cipher.
        RegisterCCCallbackTable();
    }


    // A prepared editor, shown as a user sees it.
    std::unique_ptr<TConnectionForm> Open(TCCConnType type, void *object = nullptr, bool duplicate = false)
    {
        // Without an object the editor starts a new connection in the local project. With one, the
        // project argument is null and the object is edited, or serves as the source of a new
        // connection when duplicate is set.
        auto editor = std::make_unique<TConnectionForm>();
        bool prepared = false;
        // Set before the prepare call, so that a preparation ending inside that call is not
        // missed.
        editor->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
        editor->PrepareShowLibKor(type, 0, object, object ? nullptr : localProject(), duplicate);
        editor->show();
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        // After a timeout the test is marked failed, but the caller still gets the editor.
        EXPECT_TRUE(WaitFor([&] { return prepared; }));
        // The handler holds a reference to the local flag, which is gone once this function
        // returns. It has to be taken off while the flag still exists.
        editor->AfterPrepareEvent = nullptr;
        return editor;
    }
    // OK pressed; the handle of the saved connection, nil when it stayed open.
    void *Save(TConnectionForm &editor)
    {
        // The click only starts the save, and the outcome is read afterwards from result() and the
        // window title. For an existing connection the callers expect the same handle back that
        // they opened.
        editor.btOK->click();
        if (!WaitFor([&] { return editor.result() == 1 || editor.windowTitle() == editor.TitleCap(); }))
            return nullptr;
        // The first wait may end on the title alone, before result() has turned to 1. This shorter
        // wait gives it a last chance. Its own answer is ignored, because the next line reads
        // result() again.
        WaitFor([&] { return editor.result() == 1; }, 500);
        return editor.result() == 1 ? editor.GetContextObjectHandle() : nullptr;
    }
    // Keys go in at the cursor or replace the selection, and nothing is cleared here. A caller
    // that wants only its own text in an edit that may hold some calls clear() or selectAll()
    // first.
    void Type(QLineEdit *edit, const QString &text)
    {
        // Key by key, as typed: the editor's key handling sees every one.
        edit->setFocus();
        // The events carry the character as text and 0 as key code, so the edit inserts it from
        // the text. sendEvent delivers at once, so the whole text is in place when the loop ends.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
    }
    // The account's password, typed where it is kept: the edit takes it only
    // while "Save password" is ticked.
    void TypePassword(TConnectionForm &editor, const QString &text)
    {
        // QTest clicks the centre of a widget by default, which can miss the sensitive part of a
        // check box stretched wider than its label. Six pixels from the left, at half height,
        // lands on the box itself.
        if (!editor.ckSavePassword->isChecked())
            QTest::mouseClick(editor.ckSavePassword, Qt::LeftButton, {}, QPoint(6, editor.ckSavePassword->height() / 2));
        EXPECT_TRUE(editor.ckSavePassword->isChecked());
        Type(editor.edPassword, text);
    }
    QString Name(void *server)
    {
        // The name is copied into a local between the two access calls, so that the read access is
        // closed before the function returns.
        TCMBase *wrapper = ObtainCMBaseByHandle(server, true);
        wrapper->beginReadAccess();
        const QString name = wrapper->GetName();
        wrapper->endAccess();
        return name;
    }
    // The active profile's setting of a saved connection, read through the
    // program's wrapper.
    template <class Read> auto Setting(void *server, Read read)
    {
        // Two accesses follow one another. The first, on the server, only fetches the handle of
        // its settings and is closed again. The wrapper then opens its own access on the settings
        // object while the value is read.
        void *accessor = kor::beginReadAccess(facade.FCCHandle, server);
        void *settings = kor::objectReadObject(accessor, ActiveSettings, -1);
        kor::endAccess(facade.FCCHandle, accessor);
        std::unique_ptr<TCMServerSettings> wrapper(dynamic_cast<TCMServerSettings *>(CreateCMObjectForHandle(settings)));
        wrapper->beginReadAccess();
        // The wrapper is destroyed on return, so read has to give back a value of its own, such as
        // a QString or a number, and not a pointer into the wrapper.
        auto value = read(*wrapper);
        wrapper->endAccess();
        return value;
    }

    // googletest makes a new fixture object for each test, so each test starts with an empty
    // folder, which is removed together with the fixture.
    QTemporaryDir dir;
};

// One connection goes through three editors in turn: made new, edited in place, then used as the
// source of a copy. The handle from the first step is what ties the steps together.
TEST_F(ConnectionEditorWalkTest, NewSQLiteFileTestedSavedEditedAndDuplicated)
{
    const QString file = dir.filePath(QStringLiteral("walk.db"));
    void *saved = nullptr;
    {
        auto editor = Open(ccSQLITE);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Connection (SQLite)"));
        Type(editor->edConnectionName, QStringLiteral("walk"));
        editor->rbSQLite3->click();
        // Looked at straight after the choice of a new SQLite 3 file, while no path has been typed
        // yet.
        EXPECT_FALSE(editor->btTestConnection->isEnabled());
        Type(editor->edDatabaseFile, file);
        saved = Save(*editor);
        ASSERT_NE(saved, nullptr) << messages.join('\n').toStdString();
    }
    // Nothing in the test creates this file itself, so its presence shows that saving the
    // connection did.
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // An SQLite 3 file begins with these 15 characters and a zero byte, 16 bytes in all. SQLite
    // writes this header only with the first real write, so a file that was merely opened would be
    // empty and fail here.
    EXPECT_TRUE(made.read(16).startsWith("SQLite format 3"));

    {
        auto editor = Open(ccSQLITE, saved);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("walk - Edit Connection (SQLite)"));
        EXPECT_EQ(editor->edDatabaseFile->text(), file);
        // The file was new in the first editor and exists by now, so the same connection comes
        // back with the other choice ticked.
        EXPECT_TRUE(editor->rbExisting->isChecked());
        editor->btTestConnection->click();
        // Only a successful test brings nbsReady. A refusal would leave this wait to run out and
        // fail.
        ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsReady; }));
        EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Connection Successful"));
        // With the old name selected the first key replaces it. Otherwise the new text would be
        // added to "walk".
        editor->edConnectionName->selectAll();
        Type(editor->edConnectionName, QStringLiteral("walked"));
        // The same handle shows that the edit went into the existing connection and did not make a
        // second one.
        ASSERT_EQ(Save(*editor), saved);
    }
    {
        // A duplicate is opened with the source's handle but behaves as a new connection: the
        // title is that of a new one, while the fields come from the source.
        auto editor = Open(ccSQLITE, saved, true);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Connection (SQLite)"));
        EXPECT_EQ(editor->edConnectionName->text(), QStringLiteral("walked"));
        editor->edConnectionName->selectAll();
        Type(editor->edConnectionName, QStringLiteral("copy"));
        void *copy = Save(*editor);
        ASSERT_NE(copy, nullptr);
        // A new handle, together with the two names read below, shows that saving the copy left
        // its source untouched.
        EXPECT_NE(copy, saved);
        EXPECT_EQ(Name(copy), QStringLiteral("copy"));
        EXPECT_EQ(Name(saved), QStringLiteral("walked"));
    }
}

// The password is read back from storage after each of three saves: typed in, left behind its
// mask, and replaced by a single key. The SSH password is followed only as far as its mask.
TEST_F(ConnectionEditorWalkTest, StoredSecretsAreMaskedKeptAndReplacedByAKey)
{
    void *saved = nullptr;
    {
        auto editor = Open(ccPGSQL);
        // A new connection has no stored secret, so the mask must not appear in it.
        EXPECT_NE(editor->edPassword->text(), QStringLiteral("********"));
        Type(editor->edConnectionName, QStringLiteral("pg"));
        Type(editor->edHost, QStringLiteral("db.example"));
        // The box is set off and then on, so both states of the edit are seen whatever the box
        // started with. It ends ticked, which the typing below needs.
        editor->ckSavePassword->setChecked(false);
        EXPECT_FALSE(editor->edPassword->isEnabled());
        editor->ckSavePassword->setChecked(true);
        EXPECT_TRUE(editor->edPassword->isEnabled());
        Type(editor->edPassword, QStringLiteral("s3cr3t"));
        editor->ckSSH->setChecked(true);
        Type(editor->edSshHost, QStringLiteral("gate"));
        Type(editor->edSshUsername, QStringLiteral("me"));
        editor->ckSshSavePassword->setChecked(true);
        Type(editor->edSshPassword, QStringLiteral("tunnel"));
        saved = Save(*editor);
        ASSERT_NE(saved, nullptr) << messages.join('\n').toStdString();
    }
    // The wrapper gives the password in clear, which makes it the reference for the two reads
    // after the later saves.
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return s.Password(); }), QStringLiteral("s3cr3t"));

    {
        auto editor = Open(ccPGSQL, saved);
        // Edit mode masks every kept secret and leaves the mask unsaved.
        EXPECT_EQ(editor->edPassword->text(), QStringLiteral("********"));
        EXPECT_EQ(editor->edSshPassword->text(), QStringLiteral("********"));
        // Saved without touching either password edit, so at this moment both still hold
        // asterisks.
        ASSERT_EQ(Save(*editor), saved);
    }
    // Had the save taken the edit's text as it stood, this would read eight asterisks.
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return s.Password(); }), QStringLiteral("s3cr3t"));

    {
        auto editor = Open(ccPGSQL, saved);
        // Any key empties the mask first.
        Type(editor->edPassword, QStringLiteral("n"));
        // The result is "n" alone and not "********n", although nothing was selected or cleared
        // before the key.
        EXPECT_EQ(editor->edPassword->text(), QStringLiteral("n"));
        ASSERT_EQ(Save(*editor), saved);
    }
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return s.Password(); }), QStringLiteral("n"));
}

// First the rows are checked for each of the seven sign-ins. Then one sign-in without user or
// password is saved, and the same connection is saved again from an editor whose list has been
// emptied.
TEST_F(ConnectionEditorWalkTest, SqlServerAuthenticationRowsAndAMissingEntry)
{
    auto editor = Open(ccMSSQL);
    // The list comes from libkor in the order of the stored values.
    ASSERT_EQ(editor->cbAuthentication->count(), 7);
    // Position and stored value being equal is what lets the rest of this test pass positions to
    // setCurrentIndex as if they were the stored values.
    for (int position = 0; position < 7; ++position)
        EXPECT_EQ(editor->cbAuthentication->itemData(position).toInt(), position);
    struct Case {
        int position;
        bool user, password;
    };
    // The numbers are positions in the list. Position 1 needs neither user nor password, position
    // 4 a user only, and position 0 both. The tick for saving the password is expected to follow
    // the password edit.
    const Case cases[] = {{0, true, true},  {1, false, false}, {2, true, true}, {3, false, false},
                          {4, true, false}, {5, true, false},  {6, true, true}};
    for (const Case c : cases) {
        editor->cbAuthentication->setCurrentIndex(c.position);
        // Qt emits activated only for a user's choice, not for setCurrentIndex. Calling the
        // handler directly updates the rows whichever signal it is connected to.
        editor->cbAuthenticationChange();
        // isVisible is true only when the whole chain of parents is shown as well, so this works
        // because Open has shown the editor and the page of these rows is the current one.
        EXPECT_EQ(editor->edUserName->isVisible(), c.user) << c.position;
        EXPECT_EQ(editor->edPassword->isVisible(), c.password) << c.position;
        EXPECT_EQ(editor->ckSavePassword->isVisible(), c.password) << c.position;
    }
    editor->cbAuthentication->setCurrentIndex(1);
    Type(editor->edConnectionName, QStringLiteral("ms"));
    editor->edHost->clear();
    // Server and port are typed in SQL Server's own notation, with a comma. The save stores 1444
    // as the port, and the editor opened again joins both parts to "h,1444".
    Type(editor->edHost, QStringLiteral("h,1444"));
    void *saved = Save(*editor);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return qint32(s.AuthenticationType()); }),
              qint32(AuthTypeWindows_MSSQL));
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return s.Port(); }), 1444u);

    // An editor whose list lacks the stored entry selects nothing and
    // writes nothing over it.
    auto again = Open(ccMSSQL, saved);
    EXPECT_EQ(again->edHost->text(), QStringLiteral("h,1444"));
    // An empty box has the index -1 and no data, and an invalid QVariant converts to 0. Writing
    // that would turn the stored value 1 into 0, another sign-in from the list, so the save has to
    // leave the setting alone.
    again->cbAuthentication->clear();
    ASSERT_EQ(Save(*again), saved);
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return qint32(s.AuthenticationType()); }),
              qint32(AuthTypeWindows_MSSQL));
}

// Test Connection against the loopback TDS stand-in, as a user fills the
// editor: the server's refusal of a wrong password, then its version.
TEST_F(ConnectionEditorWalkTest, SqlServerTestConnectionGivesTheServersRefusalThenItsVersion)
{
    if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
        GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
    // Declared before the editor, so it is destroyed after it and keeps answering for as long as
    // the editor may still be talking to it.
    zelmora_test::TdsStandIn server("15.0.2000");
    server.addLogin("sa", "right-one");
    server.setDatabases({"master", "shop"});
    auto editor = Open(ccMSSQL);
    Type(editor->edConnectionName, QStringLiteral("shop"));
    // Type adds to what an edit already holds, so a default host would otherwise end up in front
    // of the address.
    editor->edHost->clear();
    Type(editor->edHost, QStringLiteral("127.0.0.1,%1").arg(server.port()));
    editor->cbAuthentication->setCurrentIndex(0);
    editor->edUserName->clear();
    Type(editor->edUserName, QStringLiteral("sa"));
    TypePassword(*editor, QStringLiteral("wrong-one"));
    editor->edInitialDatabase->clear();
    Type(editor->edInitialDatabase, QStringLiteral("shop"));
    QTest::mouseClick(editor->btTestConnection, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsError; }, 20000))
        << editor->NotificationBar()->Message().toStdString();
    // The text has to be the server's own refusal. A failure to reach the server would also bring
    // nbsError, but not this sentence.
    EXPECT_TRUE(editor->NotificationBar()->Message().contains(QStringLiteral("Login failed for user 'sa'.")))
        << editor->NotificationBar()->Message().toStdString();

    editor->edPassword->selectAll();
    Type(editor->edPassword, QStringLiteral("right-one"));
    // The button takes a click again once the first test has ended, which
    // a busy machine tells a moment after its answer.
    ASSERT_TRUE(WaitFor([&] { return editor->btTestConnection->isEnabled(); }, 20000));
    QTest::mouseClick(editor->btTestConnection, Qt::LeftButton);
    // The expected styles alternate from error to ready, then error and ready again. A wait can
    // therefore not be satisfied by the answer of the test before it.
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsReady; }, 20000))
        << editor->NotificationBar()->Message().toStdString();
    EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Connection Successful"));
    EXPECT_TRUE(editor->NotificationBar()->Message().contains(QStringLiteral("Microsoft SQL Server 15.00")))
        << editor->NotificationBar()->Message().toStdString();
    EXPECT_EQ(server.signedInDatabase(), "shop");

    // The native client driver list offers FreeTDS's driver where it is
    // registered, and the driver typed there is the one used.
    if (editor->cbNativeClientDriver->findText(QStringLiteral("FreeTDS")) < 0)
        return; // installed, but not registered with unixODBC here
    // Index -1 also empties the text of an editable box. The typed name would otherwise be mixed
    // with the entry shown before.
    editor->cbNativeClientDriver->setCurrentIndex(-1);
    Type(editor->cbNativeClientDriver->lineEdit(), QStringLiteral("ODBC Driver 11 for SQL Server"));
    QTest::mouseClick(editor->btTestConnection, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsError; }, 20000));
    EXPECT_TRUE(editor->NotificationBar()->Message().contains(QStringLiteral("is not registered with unixODBC")))
        << editor->NotificationBar()->Message().toStdString();
    // Back to the registered driver, with everything else left as it was. That the test succeeds
    // again shows the refusal came from the driver name alone.
    editor->cbNativeClientDriver->setCurrentIndex(editor->cbNativeClientDriver->findText(QStringLiteral("FreeTDS")));
    QTest::mouseClick(editor->btTestConnection, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsReady; }, 20000))
        << editor->NotificationBar()->Message().toStdString();
}

// Test Connection against a server that answers the sign-in one byte a
// second ends within the connection timeout typed, plus a little, with a
// message that says so.
TEST_F(ConnectionEditorWalkTest, SqlServerTestConnectionEndsWithinItsTimeoutWhenTheServerDrips)
{
    if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
        GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
    zelmora_test::TdsStandIn server;
    server.addLogin("sa", "right-one");
    server.setDripLogin(true);
    auto editor = Open(ccMSSQL);
    Type(editor->edConnectionName, QStringLiteral("dripping"));
    editor->edHost->clear();
    Type(editor->edHost, QStringLiteral("127.0.0.1,%1").arg(server.port()));
    editor->cbAuthentication->setCurrentIndex(0);
    editor->edUserName->clear();
    Type(editor->edUserName, QStringLiteral("sa"));
    TypePassword(*editor, QStringLiteral("right-one"));
    // The timeout applies only while its box is ticked, so ticking comes before the number.
    editor->ckUseConnectionTimeout->setChecked(true);
    editor->edConnectionTimeout->clear();
    Type(editor->edConnectionTimeout, QStringLiteral("3"));
    QElapsedTimer waited;
    // Started before the click, so the measured time covers everything the user waits for.
    waited.start();
    QTest::mouseClick(editor->btTestConnection, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsError; }, 30000))
        << editor->NotificationBar()->Message().toStdString();
    // 3000 ms are the typed 3 seconds and 2000 ms the leeway, so the answer has to come in under 5
    // seconds. The wait above allows 30 seconds, so an answer that is merely late is reported here
    // as late.
    EXPECT_LT(waited.elapsed(), 3000 + 2000);
    EXPECT_TRUE(editor->NotificationBar()->Message().contains(QStringLiteral("did not complete the sign-in within 3 "
                                                                             "seconds")))
        << editor->NotificationBar()->Message().toStdString();
}

// With a folder where the user's cipher key belongs, a password typed at the
// prompt with Save password ticked cannot be saved for good; it serves the
// rest of the run (the connection opened again does not ask), and the path
// that cannot be used is told once, whatever the number of secrets.
TEST_F(ConnectionEditorWalkTest, WithTheCipherKeyAFolderTypedPasswordsServeTheRunAndThePathIsToldOnce)
{
    const QString port = QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_PORT"));
    if (port.isEmpty())
        GTEST_SKIP() << "no test PostgreSQL server (scripts/test-servers)";
    const QString host = QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_HOST"));
    const QString user = QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_USER"));
    const QString password = QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_PASSWORD"));
    const QString database = QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_DATABASE"));
    const QByteArray oldSettings = qgetenv("ZELMORA_SETTINGS_DIR");
    QTemporaryDir settings;
    const QString keyFolder = settings.filePath(QLatin1String(UserKeyFileName));
    // The folder gets a folder of its own inside, so it is not empty and a plain directory removal
    // or a rename over it would fail. The last line of the test checks that the inner one is still
    // there.
    ASSERT_TRUE(QDir().mkpath(keyFolder + QStringLiteral("/inside")));
    // Has to be set before LoadOptions runs, so that the options are loaded with the temporary
    // folder in place.
    qputenv("ZELMORA_SETTINGS_DIR", QFile::encodeName(settings.path()));
    LoadOptions(); // the user's key file, and the program's word on it

    // Being static, the list can be used by the lambda below without a capture, and such a lambda
    // also converts to a plain function pointer. It outlives one run of the test, so it is emptied
    // first.
    static QStringList boxes;
    boxes.clear();
    // Kept whole, to be put back at the end. Only a copy gets the two replacements.
    const TDialogServices saved = DialogServices();
    TDialogServices services = saved;
    services.ShowErrorMessage = [](const QString &text) { boxes.append(text); };
    services.RunAskPasswordDialog = &RunAskPasswordDialog;
    SetDialogServices(services);
    int asked = 0;
    // Stands in for the user at modal dialogs. It answers only a prompt with exactly one password
    // panel and a save box. Anything else is rejected at once, so an unexpected dialog neither
    // blocks the run nor counts as a prompt.
    SetModalDialogHook([&](QDialog &dialog) {
        const QList<TAskPasswordPanel *> panels = dialog.findChildren<TAskPasswordPanel *>();
        auto *save = dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword"));
        if (panels.size() != 1 || !save)
            return int(QDialog::Rejected);
        ++asked;
        panels[0]->edPasswordValue->setText(password);
        // The box has to be ticked for this test: a password the user wants kept is what runs into
        // the unusable key path.
        if (!save->isChecked())
            save->click();
        // The dialog's own OK handling runs, and the result it sets is what the hook returns.
        dialog.findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        return dialog.result();
    });

    // Two connections that keep no password: two secrets to type.
    std::vector<void *> servers;
    for (const char *name : {"pg one", "pg two"}) {
        auto editor = Open(ccPGSQL);
        Type(editor->edConnectionName, QLatin1String(name));
        editor->edHost->clear();
        Type(editor->edHost, host);
        editor->edPort->clear();
        Type(editor->edPort, port);
        editor->edUserName->clear();
        Type(editor->edUserName, user);
        // Neither a typed nor a saved password remains in the connection, so the first opening has
        // to ask for one.
        editor->edPassword->clear();
        if (editor->ckSavePassword->isChecked())
            editor->ckSavePassword->click();
        editor->edInitialDatabase->clear();
        Type(editor->edInitialDatabase, database);
        servers.push_back(Save(*editor));
        ASSERT_NE(servers.back(), nullptr);
    }
    const auto open = [&](void *connection) {
        // Opening runs on a second thread, so that this one stays free for the prompt.
        // launch::async is needed, because a deferred call would not start by itself and would
        // never report ready.
        auto opening = std::async(std::launch::async, [&] { return facade.beginUseConnection(connection, true, nullptr); });
        WaitFor([&] { return opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000);
        // get() blocks until the opening has ended, even when the wait above has run out, so the
        // connection is never released while it is still being opened.
        const bool opened = opening.get();
        // Ends the use begun on the other thread, before the caller closes the connection.
        facade.endUseConnection(connection);
        return opened;
    };
    // Each opened, closed and opened again.
    for (int round = 0; round < 2; ++round)
        for (void *connection : servers) {
            EXPECT_TRUE(open(connection)) << "round " << round;
            EXPECT_TRUE(facade.closeConnection(connection));
        }
    WaitFor([] { return !boxes.isEmpty(); }, 2000);
    // The condition is never true, so this simply lets some time pass. A second error box would
    // arrive in it and be counted.
    WaitFor([] { return false; }, 300);
    // The hook refers to locals of this test and has to be gone before they are.
    SetModalDialogHook({});
    SetDialogServices(saved);
    // The key path is shared by the whole program and points into the temporary folder, so it is
    // cleared before the folder disappears.
    SetUserCipherKeyFile({});
    qputenv("ZELMORA_SETTINGS_DIR", oldSettings);

    EXPECT_EQ(asked, 2) << "typed once, each password serves the run";
    // ASSERT, because the next line reads boxes[0], which an empty list does not have.
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes[0].contains(QDir::toNativeSeparators(keyFolder))) << boxes[0].toStdString();
    EXPECT_TRUE(QFileInfo(keyFolder + QStringLiteral("/inside")).isDir()) << "the folder is left alone";
}

// Against a server without encryption, "Use SSL" connects exactly in the
// modes that may fall back to a plain link.
TEST_F(ConnectionEditorWalkTest, PostgreSqlSslModesThatMayFallBackConnectToAPlainServer)
{
    const QString port = QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_PORT"));
    if (port.isEmpty())
        GTEST_SKIP() << "no test PostgreSQL server (scripts/test-servers)";
    auto editor = Open(ccPGSQL);
    editor->edHost->clear();
    Type(editor->edHost, QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_HOST")));
    editor->edPort->clear();
    Type(editor->edPort, port);
    editor->edUserName->clear();
    Type(editor->edUserName, QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_USER")));
    TypePassword(*editor, QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_PASSWORD")));
    editor->edInitialDatabase->clear();
    Type(editor->edInitialDatabase, QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_PG_DATABASE")));
    // A click reaches the box only while its page is the current one.
    editor->PageControl1->setCurrentWidget(editor->tsSSL);
    QTest::mouseClick(editor->ckSSL, Qt::LeftButton, {}, QPoint(6, editor->ckSSL->height() / 2));
    ASSERT_TRUE(editor->ckSSL->isChecked());
    struct Case {
        const char *mode;
        bool connects;
    };
    // In PostgreSQL's terms, "allow" tries a plain link first and "prefer" tries SSL first and
    // then a plain one. From "require" on, a link without SSL is a failure.
    const Case cases[] = {{"disable", true},  {"allow", true},      {"prefer", true},
                          {"require", false}, {"verify-ca", false}, {"verify-full", false}};
    for (const Case &c : cases) {
        const int index = editor->cbPGSSLMode->findText(QLatin1String(c.mode));
        ASSERT_GE(index, 0) << c.mode;
        ASSERT_TRUE(WaitFor([&] { return editor->btTestConnection->isEnabled(); }, 20000));
        editor->cbPGSSLMode->setFocus();
        // The list is walked with the arrow keys, so the box reports a user's choice. A press that
        // does not move the selection fails the test at once and cannot leave the loop running
        // forever.
        while (editor->cbPGSSLMode->currentIndex() != index) {
            const int before = editor->cbPGSSLMode->currentIndex();
            QTest::keyClick(editor->cbPGSSLMode, before < index ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(editor->cbPGSSLMode->currentIndex(), before) << c.mode;
        }
        // The choice hid the last answer; the next one is the new test's.
        ASSERT_FALSE(editor->NotificationBar()->isVisible()) << c.mode;
        QTest::mouseClick(editor->btTestConnection, Qt::LeftButton);
        // The style alone could not tell a new answer from an old one, since "disable", "allow"
        // and "prefer" all end in nbsReady. As the bar was hidden just before, its being visible
        // again marks the new answer.
        ASSERT_TRUE(WaitFor([&] {
            const auto style = editor->NotificationBar()->GetStyle();
            return editor->NotificationBar()->isVisible() && (style == nbsReady || style == nbsError);
        }, 20000)) << c.mode;
        const QString said = editor->NotificationBar()->Message();
        EXPECT_EQ(editor->NotificationBar()->GetStyle() == nbsReady, c.connects) << c.mode << ": " << said.toStdString();
        // The failure also has to be about SSL. A wrong password or port would fail too, and prove
        // nothing about the mode.
        if (!c.connects)
            EXPECT_TRUE(said.contains(QStringLiteral("does not support SSL"))) << c.mode << ": " << said.toStdString();
    }
}

// Test Connection with an Azure Active Directory sign-in chosen: the refusal
// names the entry as the list shows it, and the sign-ins it suggests instead
// are all entries of that list, not Azure ones.
TEST_F(ConnectionEditorWalkTest, SqlServerAzureSignInRefusalSuggestsOnlyWhatTheListOffers)
{
    if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
        GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
    auto editor = Open(ccMSSQL);
    Type(editor->edConnectionName, QStringLiteral("azure"));
    editor->edHost->clear();
    Type(editor->edHost, QStringLiteral("127.0.0.1,1"));
    QStringList offered, azure;
    // The condition picks one of the two lists and the entry is appended to it. Names that start
    // with "Active Directory" go to azure and the others to offered, so both follow the editor's
    // own list.
    for (int i = 0; i < editor->cbAuthentication->count(); ++i)
        (editor->cbAuthentication->itemText(i).startsWith(QStringLiteral("Active Directory")) ? azure : offered)
            << editor->cbAuthentication->itemText(i);
    ASSERT_FALSE(azure.isEmpty());
    for (const QString &entry : azure) {
        editor->cbAuthentication->setCurrentIndex(editor->cbAuthentication->findText(entry));
        editor->cbAuthenticationChange();
        // The user name stays in the edit from one entry to the next. Without the check for empty
        // text the second entry would get "annann".
        if (editor->edUserName->isVisible() && editor->edUserName->text().isEmpty())
            Type(editor->edUserName, QStringLiteral("ann"));
        // The last test's work may still be ending on a busy machine: the
        // button takes the click once it is enabled again.
        ASSERT_TRUE(WaitFor([&] { return editor->btTestConnection->isEnabled(); }, 20000)) << entry.toStdString();
        QTest::mouseClick(editor->btTestConnection, Qt::LeftButton);
        // From the second entry on the bar may still show the last error, so the wait also looks
        // for this entry's name. The quotes keep a name from matching as part of a longer one.
        const QString named = QLatin1Char('"') + entry + QLatin1Char('"');
        ASSERT_TRUE(WaitFor(
            [&] {
                return editor->NotificationBar()->GetStyle() == nbsError &&
                       editor->NotificationBar()->Message().contains(named);
            },
            60000))
            << entry.toStdString() << ": " << editor->NotificationBar()->Message().toStdString();
        const QString message = editor->NotificationBar()->Message();
        const qsizetype choose = message.indexOf(QStringLiteral("Choose "));
        ASSERT_GE(choose, 0) << message.toStdString();
        // "Choose " has 7 characters. From "Choose A, B or C." this leaves "A, B or C.", then
        // loses the full stop, and with " or " turned into ", " it splits into A, B and C.
        QString suggested = message.mid(choose + 7);
        suggested.chop(suggested.endsWith(QLatin1Char('.')) ? 1 : 0);
        for (QString name : suggested.replace(QStringLiteral(" or "), QStringLiteral(", ")).split(QStringLiteral(", ")))
            EXPECT_TRUE(offered.contains(name.trimmed())) << "suggested \"" << name.toStdString() << "\" in "
                                                          << message.toStdString();
    }
}

// Test Connection to an instance name that no Browser service on the host
// answers for says that the instance was not found there.
TEST_F(ConnectionEditorWalkTest, SqlServerInstanceThatNoBrowserAnswersIsSaidNotFoundOnTheHost)
{
    if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
        GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
    auto editor = Open(ccMSSQL);
    Type(editor->edConnectionName, QStringLiteral("named instance"));
    editor->edHost->clear();
    // The doubled backslash is one in the text, which gives the usual host\instance form. The
    // message below quotes the two parts separately, so the split is checked as well.
    Type(editor->edHost, QStringLiteral("127.0.0.1\\NOSUCH"));
    editor->cbAuthentication->setCurrentIndex(0);
    editor->edUserName->clear();
    Type(editor->edUserName, QStringLiteral("sa"));
    TypePassword(*editor, QStringLiteral("x"));
    QTest::mouseClick(editor->btTestConnection, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsError; }, 60000))
        << editor->NotificationBar()->Message().toStdString();
    const QString message = editor->NotificationBar()->Message();
    EXPECT_TRUE(message.contains(QStringLiteral("The instance \"NOSUCH\" was not found on the host \"127.0.0.1\"")))
        << message.toStdString();
}

// Test Connection of an Oracle connection says what it needs and where a
// user gets it.
TEST_F(ConnectionEditorWalkTest, OracleTestConnectionNamesTheClientAndWhereToGetIt)
{
    // Only the name is typed. What is missing on the machine should be told without the connection
    // being filled in.
    auto editor = Open(ccORA);
    Type(editor->edConnectionName, QStringLiteral("ora"));
    QTest::mouseClick(editor->btTestConnection, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsError; }, 20000));
    const QString message = editor->NotificationBar()->Message();
    for (const char *needed : {"Instant Client", "libclntsh.so", "https://www.oracle.com/"})
        EXPECT_TRUE(message.contains(QLatin1String(needed))) << needed << " in " << message.toStdString();
}

// The rows of the General page that the names stand for.
QList<QWidget *> RowsNamed(TConnectionForm &editor, const char *names)
{
    // A name that no widget has fails the test and is left out of the list, so callers need no
    // null check. A misspelt name among the hidden rows therefore cannot pass unnoticed.
    QList<QWidget *> rows;
    for (const QString &name : QString::fromLatin1(names).split(' ', Qt::SkipEmptyParts)) {
        QWidget *row = editor.findChild<QWidget *>(name);
        EXPECT_NE(row, nullptr) << name.toStdString();
        if (row)
            rows.append(row);
    }
    return rows;
}

// Asks the editor for the state of each row and names the case in the failure text, since callers
// run it in a loop over many cases.
void ExpectRows(TConnectionForm &editor, const char *shown, const char *hidden, const std::string &where)
{
    for (QWidget *row : RowsNamed(editor, shown))
        EXPECT_TRUE(editor.IsRowVisible(row)) << where << " shows " << row->objectName().toStdString();
    for (QWidget *row : RowsNamed(editor, hidden))
        EXPECT_FALSE(editor.IsRowVisible(row)) << where << " hides " << row->objectName().toStdString();
}

TEST_F(ConnectionEditorWalkTest, MongoDBRowsFollowTheConnectionMethod)
{
    auto editor = Open(ccMONGODB);
    ASSERT_EQ(editor->cbConnMethod_MONGODB->count(), 3);
    struct Case {
        TCMConnMethod_MONGODB method;
        bool srv;
        const char *shown, *hidden;
    };
    // Three methods, each with and without SRV. Each case names the same six rows, split between
    // shown and hidden, so none goes unchecked. With SRV the hosts and ports come from a DNS
    // record, so one host is enough and the port and member list go.
    const Case cases[] = {
        {ConnMethodStandalone_MONGODB, false, "edHost edPort",
         "lvMemberList btDiscoverServer_MONGODB cbReadPreference_MONGODB edReplicaSetName_MONGODB"},
        {ConnMethodStandalone_MONGODB, true, "edHost",
         "edPort lvMemberList btDiscoverServer_MONGODB cbReadPreference_MONGODB edReplicaSetName_MONGODB"},
        {ConnMethodShardCluster_MONGODB, false, "lvMemberList",
         "edHost edPort btDiscoverServer_MONGODB cbReadPreference_MONGODB edReplicaSetName_MONGODB"},
        {ConnMethodShardCluster_MONGODB, true, "edHost",
         "edPort lvMemberList btDiscoverServer_MONGODB cbReadPreference_MONGODB edReplicaSetName_MONGODB"},
        {ConnMethodReplicaSet_MONGODB, false,
         "lvMemberList btDiscoverServer_MONGODB cbReadPreference_MONGODB edReplicaSetName_MONGODB", "edHost edPort"},
        {ConnMethodReplicaSet_MONGODB, true, "edHost cbReadPreference_MONGODB edReplicaSetName_MONGODB",
         "edPort lvMemberList btDiscoverServer_MONGODB"},
    };
    for (const Case &c : cases) {
        // Found by stored value and not by position, so the order of the list does not matter
        // here.
        editor->cbConnMethod_MONGODB->setCurrentIndex(editor->cbConnMethod_MONGODB->findData(qint32(c.method)));
        editor->ckSRV_MONGODB->setChecked(c.srv);
        // Called once after both the method and the tick are set, so the rows are judged for the
        // pair and not for a state in between.
        editor->cbConnMethodChange_MONGODB();
        ExpectRows(*editor, c.shown, c.hidden,
                   "method " + std::to_string(c.method) + (c.srv ? " with SRV" : " without SRV"));
    }
    // No Redis row shows for MongoDB.
    ExpectRows(*editor, "cbConnMethod_MONGODB ckSRV_MONGODB", "cbConnType_REDIS cbAuthentication_REDIS edSentinelHost",
               "MongoDB");
}

TEST_F(ConnectionEditorWalkTest, RedisRowsAndPagesFollowTheConnectionType)
{
    auto editor = Open(ccREDIS);
    ASSERT_EQ(editor->cbConnType_REDIS->count(), 3);
    ASSERT_EQ(editor->cbConnRole_REDIS->count(), 2);
    // One list of authentication modes fills all three boxes.
    for (QComboBox *box : {editor->cbSentinelAuthentication, editor->cbSentinelMasterAuthentication}) {
        // ASSERT, since the loop below uses one box's count to index the other.
        ASSERT_EQ(box->count(), editor->cbAuthentication_REDIS->count());
        for (int index = 0; index < box->count(); ++index) {
            EXPECT_EQ(box->itemText(index), editor->cbAuthentication_REDIS->itemText(index));
            EXPECT_EQ(box->itemData(index), editor->cbAuthentication_REDIS->itemData(index));
        }
    }
    // Used as the shown rows in Sentinel mode and as the hidden ones in the other types.
    const char *sentinelRows = "edSentinelHost edSentinelPort cbSentinelAuthentication edSentinelMasterName "
                               "btSentinelMasterName cbSentinelMasterAuthentication";
    struct Case {
        TCMConnectionType_REDIS type;
        TCMServerAuthenticationMode_REDIS authentication;
        // Strings and not character pointers, because one list is joined at run time. The space at
        // the end of its first part keeps the last name apart from the first Sentinel one.
        std::string shown, hidden;
        bool sentinelPages, databasesPage;
    };
    const Case cases[] = {
        {ConnectionTypeStandalone_REDIS, ServerAuthenticationModeNone_REDIS, "edHost edPort cbAuthentication_REDIS",
         std::string("cbConnRole_REDIS edUserName edPassword ckSavePassword ") + sentinelRows, false, true},
        {ConnectionTypeStandalone_REDIS, ServerAuthenticationModePassword_REDIS,
         "edHost edPort cbAuthentication_REDIS edPassword ckSavePassword", "cbConnRole_REDIS edUserName", false, true},
        {ConnectionTypeCluster_REDIS, ServerAuthenticationModeUsernamePassword_REDIS,
         "cbConnRole_REDIS edHost edPort cbAuthentication_REDIS edUserName edPassword ckSavePassword", sentinelRows,
         false, false},
        // Sentinel mode ignores the standalone authentication.
        {ConnectionTypeSentinel_REDIS, ServerAuthenticationModeUsernamePassword_REDIS, sentinelRows,
         "cbConnRole_REDIS edHost edPort cbAuthentication_REDIS edUserName edPassword ckSavePassword", true, true},
    };
    for (const Case &c : cases) {
        // The authentication is chosen before the type, and the one handler called after both
        // works out the rows for the pair.
        editor->cbAuthentication_REDIS->setCurrentIndex(
            editor->cbAuthentication_REDIS->findData(qint32(c.authentication)));
        editor->cbConnType_REDIS->setCurrentIndex(editor->cbConnType_REDIS->findData(qint32(c.type)));
        editor->cbConnType_REDISChange();
        const std::string where = "type " + std::to_string(c.type) + " authentication " +
                                  std::to_string(c.authentication);
        // Rows inside a row (the master name's button) count as their row.
        for (QWidget *row : RowsNamed(*editor, c.shown.c_str()))
            EXPECT_TRUE(editor->IsRowVisible(row) || editor->IsRowVisible(row->parentWidget()))
                << where << " shows " << row->objectName().toStdString();
        // The reverse of the check above: neither the widget's own row nor the one around it may
        // be visible.
        for (QWidget *row : RowsNamed(*editor, c.hidden.c_str()))
            EXPECT_FALSE(editor->IsRowVisible(row) || editor->IsRowVisible(row->parentWidget()))
                << where << " hides " << row->objectName().toStdString();
        EXPECT_EQ(editor->IsPageVisible(QStringLiteral("tsSentinels")), c.sentinelPages) << where;
        EXPECT_EQ(editor->IsPageVisible(QStringLiteral("tsSentinelSSL")), c.sentinelPages) << where;
        // Hidden only for a cluster, since Redis Cluster has just database 0.
        EXPECT_EQ(editor->IsPageVisible(QStringLiteral("tsDatabases")), c.databasesPage) << where;
    }
}

TEST_F(ConnectionEditorWalkTest, RedisSentinelSettingsAreSavedAndLoaded)
{
    auto editor = Open(ccREDIS);
    Type(editor->edConnectionName, QStringLiteral("sentinel"));
    // Has to come before the texts are set, so that the Sentinel rows are the ones in use.
    editor->cbConnType_REDIS->setCurrentIndex(editor->cbConnType_REDIS->findData(qint32(ConnectionTypeSentinel_REDIS)));
    editor->cbConnType_REDISChange();
    editor->edSentinelHost->setText(QStringLiteral("watch"));
    editor->edSentinelPort->setText(QStringLiteral("26380"));
    editor->edSentinelMasterName->setText(QStringLiteral("main"));
    void *saved = Save(*editor);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return qint32(s.RedisConnectionType()); }),
              qint32(ConnectionTypeSentinel_REDIS));

    auto again = Open(ccREDIS, saved);
    EXPECT_EQ(again->cbConnType_REDIS->currentData().toInt(), qint32(ConnectionTypeSentinel_REDIS));
    EXPECT_EQ(again->edSentinelHost->text(), QStringLiteral("watch"));
    EXPECT_EQ(again->edSentinelPort->text(), QStringLiteral("26380"));
    EXPECT_EQ(again->edSentinelMasterName->text(), QStringLiteral("main"));
    // The test calls no change handler on this second editor. Loading alone has to bring up the
    // rows and pages of the stored type.
    EXPECT_TRUE(again->IsRowVisible(again->edSentinelHost));
    EXPECT_FALSE(again->IsRowVisible(again->edHost));
    EXPECT_TRUE(again->IsPageVisible(QStringLiteral("tsSentinels")));
}

// The group's credentials are the connection's own; the extra Sentinels
// are kept after the main one and come back as rows.
TEST_F(ConnectionEditorWalkTest, ANewConnectionTurnedSentinelReachesItsGroupWithItsOwnAuthentication)
{
    auto editor = Open(ccREDIS);
    ASSERT_EQ(editor->cbAuthentication_REDIS->currentData().toInt(), qint32(ServerAuthenticationModeNone_REDIS));
    editor->cbConnType_REDIS->setCurrentIndex(editor->cbConnType_REDIS->findData(qint32(ConnectionTypeSentinel_REDIS)));
    editor->cbConnType_REDISChange();
    // Checked first, because a box with nothing selected gives data that converts to 0, and that
    // could pass for a real mode in the next line.
    ASSERT_GE(editor->cbSentinelMasterAuthentication->currentIndex(), 0);
    EXPECT_EQ(editor->cbSentinelMasterAuthentication->currentData().toInt(), qint32(ServerAuthenticationModeNone_REDIS));
    EXPECT_FALSE(editor->IsRowVisible(editor->edSentinelMasterPassword));
    // The tick is expected even though the password row is hidden, so a password typed after a
    // later change of mode is kept.
    EXPECT_TRUE(editor->ckSentinelMasterSavePassword->isChecked());
}

TEST_F(ConnectionEditorWalkTest, SentinelCredentialsAndExtraSentinelsRoundTrip)
{
    auto editor = Open(ccREDIS);
    Type(editor->edConnectionName, QStringLiteral("watched"));
    editor->cbConnType_REDIS->setCurrentIndex(editor->cbConnType_REDIS->findData(qint32(ConnectionTypeSentinel_REDIS)));
    editor->cbConnType_REDISChange();
    // Only selects the entry. The change handler of the box has to be called after it for the rows
    // to follow.
    const auto choose = [](QComboBox *box, TCMServerAuthenticationMode_REDIS mode) {
        box->setCurrentIndex(box->findData(qint32(mode)));
    };
    struct Rows {
        TCMServerAuthenticationMode_REDIS mode;
        bool user, password;
    };
    // Both boxes get the same mode, but each has its own handler and its own rows. The last mode,
    // with user name and password, stays chosen, and the typing below needs its rows.
    for (const Rows r : {Rows{ServerAuthenticationModeNone_REDIS, false, false},
                         Rows{ServerAuthenticationModePassword_REDIS, false, true},
                         Rows{ServerAuthenticationModeUsernamePassword_REDIS, true, true}}) {
        choose(editor->cbSentinelAuthentication, r.mode);
        editor->cbSentinelAuthenticationChange();
        choose(editor->cbSentinelMasterAuthentication, r.mode);
        editor->cbSentinelMasterAuthenticationChange();
        EXPECT_EQ(editor->IsRowVisible(editor->edSentinelUserName), r.user) << r.mode;
        EXPECT_EQ(editor->IsRowVisible(editor->edSentinelPassword), r.password) << r.mode;
        EXPECT_EQ(editor->IsRowVisible(editor->edSentinelMasterUserName), r.user) << r.mode;
        EXPECT_EQ(editor->IsRowVisible(editor->ckSentinelMasterSavePassword), r.password) << r.mode;
    }
    editor->edSentinelHost->setText(QStringLiteral("watch"));
    editor->edSentinelPort->setText(QStringLiteral("26379"));
    editor->edSentinelMasterName->setText(QStringLiteral("main"));
    Type(editor->edSentinelMasterUserName, QStringLiteral("app"));
    Type(editor->edSentinelMasterPassword, QStringLiteral("group-secret"));
    {
        // Ticking the box asks the Sentinel for the others; there is none
        // at "watch", so the rows are typed in as a user's earlier list.
        const QSignalBlocker quiet(editor->ckUseExtraSentinels);
        // The signals are blocked only to the end of this block, so the editor hears of later
        // changes again.
        editor->ckUseExtraSentinels->setChecked(true);
    }
    // The tree given as parent takes ownership and appends the item at the end, so nothing is
    // deleted here and the order of the rows is the order of creation.
    new QTreeWidgetItem(editor->lvSentinels, {QStringLiteral("watch2"), QStringLiteral("26380")});
    new QTreeWidgetItem(editor->lvSentinels, {QStringLiteral("watch3"), QStringLiteral("26381")});
    void *saved = Save(*editor);
    ASSERT_NE(saved, nullptr) << messages.join('\n').toStdString();
    // Typed into the edits of the master group, but read here as the connection's ordinary user
    // name and password.
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return s.Username(); }), QStringLiteral("app"));
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return s.Password(); }), QStringLiteral("group-secret"));
    // The main Sentinel "watch" and the two rows added above.
    EXPECT_EQ(Setting(saved, [](TCMServerSettings &s) { return s.SentinelAddressCount(); }), 3u);

    auto again = Open(ccREDIS, saved);
    EXPECT_EQ(again->edSentinelMasterUserName->text(), QStringLiteral("app"));
    EXPECT_EQ(again->edSentinelMasterPassword->text(), QStringLiteral("********"));
    EXPECT_TRUE(again->ckUseExtraSentinels->isChecked());
    // Of the three stored addresses only two come back as rows, since the main one belongs to its
    // own edits. Row 1 is then "watch3", as the order is kept.
    ASSERT_EQ(again->lvSentinels->topLevelItemCount(), 2);
    EXPECT_EQ(again->lvSentinels->topLevelItem(1)->text(0), QStringLiteral("watch3"));
    EXPECT_EQ(again->lvSentinels->topLevelItem(1)->text(1), QStringLiteral("26381"));
    // Another Sentinel makes the extra ones stale.
    Type(again->edSentinelHost, QStringLiteral("x"));
    // A single key in the host edit is enough: the tick goes and the rows with it.
    EXPECT_FALSE(again->ckUseExtraSentinels->isChecked());
    EXPECT_EQ(again->lvSentinels->topLevelItemCount(), 0);
}

TEST_F(ConnectionEditorWalkTest, PagesGrabbedWhenAskedFor)
{
    const QString folder = qEnvironmentVariable("ZELMORA_SCREENS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENS_DIR not set";
    QDir().mkpath(folder);
    // Grabbed in the dark theme, where unreadable colours show first.
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    // Set before the editors are made, so they are built in this theme. The options are shared by
    // the whole program, and the checks below are EXPECTs, which do not return early, so the last
    // line puts the old theme back even after a failure.
    ZelmoraOptions.ZelmoraTheme = themeDark;
    const std::pair<TCCConnType, const char *> systems[] = {
        {ccSQLITE, "sqlite"}, {ccPGSQL, "postgresql"}, {ccMSSQL, "sqlserver"}};
    for (const auto &[type, name] : systems) {
        auto editor = Open(type);
        editor->resize(900, 700);
        for (int page = 0; page < editor->Pages()->count(); ++page) {
            if (!editor->Pages()->isTabVisible(page))
                continue;
            editor->Pages()->setCurrentIndex(page);
            // Lets the page that has just become current be laid out and painted before it is
            // grabbed.
            QApplication::processEvents();
            // The first page gets no suffix, giving conn-sqlite.png. The others add their object
            // name after a dash, so the pages of one system do not overwrite each other.
            const QString suffix = page == 0 ? QString() : QLatin1Char('-') + editor->Pages()->widget(page)->objectName();
            // One arg call with three values replaces all the places in a single pass, so a
            // percent sign in the folder's path is not taken for a place to fill.
            EXPECT_TRUE(editor->grab().save(QStringLiteral("%1/conn-%2%3.png").arg(folder, QLatin1String(name), suffix)));
        }
    }
    ZelmoraOptions.ZelmoraTheme = savedTheme;
}

} // namespace connections_ConnectionEditorWalkTest
