// The connection editor over the real libkor: pages per system, titles,
// checks before saving, the caller's veto, closing while preparing, and the
// test bar for SQLite files.
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "Connection.h"
#include "ConnectionPanels.h"
#include "KorAbi.h"
#include "MessageDialog.h"
#include "NotificationBar.h"
#include "PDFHelp.h"
#include "RuntimeLibrary.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QFormLayout>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "ConnectionWindowFixture.h"
#include "ManualReaderStandIn.h"
#include "MongoStandIn.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace connections_ConnectionFormTest {

using namespace libkorInterface;

// Drives the connection editor through its widgets and click handlers and checks what a user would
// see: pages and rows shown, fields enabled, titles, captions and messages. Most tests get their
// editor from Prepared, which builds it, starts the asynchronous preparation and waits for its end
// before a widget is touched. The editor sits in the guarded pointer `form`, so a test may delete
// it itself, as the loops over several systems do, and TearDown copes either way. Tests that
// connect start the connection test and then wait on the notification bar's style, because the
// result arrives later through the event loop.
class ConnectionFormTest : public ConnectionWindowTest {
protected:
    // The library encrypts the secrets the editor writes through the
    // program's callbacks; without them a typed password is dropped, so
    // these tests must not lean on another suite having registered them.
    void SetUp() override
    {
        // A fatal failure in the base fixture returns only from its own SetUp, so it has to be
        // asked for here before going on.
        ConnectionWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterCCCallbackTable();
    }

    void TearDown() override
    {
        // The pointer is null when the test has already deleted its editor, and deleting null does
        // nothing. The editor goes before the base fixture is torn down, the reverse of the order
        // they were set up in.
        delete form.data();
        ConnectionWindowTest::TearDown();
    }


    // Overwrites `form` without deleting the editor it held, so a test that calls this again
    // deletes the earlier one first. The wait is an EXPECT, since ASSERT cannot be used in a
    // function that returns a value; after a timeout the test fails but still gets its editor.
    TConnectionForm *Prepared(TCCConnType type, qint32 provider = 0)
    {
        form = new TConnectionForm;
        bool prepared = false;
        // Set before the preparation starts, so that its end cannot be missed.
        form->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
        form->PrepareShowLibKor(type, provider, nullptr, localProject(), false);
        EXPECT_TRUE(WaitFor([&] { return prepared; }));
        // The callback refers to the local `prepared`, which is gone once this returns; cleared so
        // that a later preparation cannot write through the dead reference.
        form->AfterPrepareEvent = nullptr;
        return form;
    }

    // Turns null by itself when the editor is deleted, by whichever pointer that happens.
    QPointer<TConnectionForm> form;
    // Removed with its contents when the fixture goes. Each test has a fixture of its own, so file
    // names cannot clash between tests.
    QTemporaryDir dir;
};

TEST_F(ConnectionFormTest, PagesPerSystem)
{
    // Page names are object names parted by spaces. A page in neither column is not checked: the
    // PostgreSQL row, for one, says nothing about tsGeneral.
    struct Case {
        TCCConnType type;
        const char *visible;
        const char *hidden;
    };
    const Case cases[] = {
        {ccSQLITE, "tsGeneral tsAdvanced tsDatabases tsHTTP tsRemarks", "tsSSL tsSSH"},
        {ccODBC, "tsGeneral tsRemarks", "tsAdvanced tsDatabases tsSSL tsSSH tsHTTP"},
        {ccORA, "tsGeneral tsAdvanced tsDatabases tsSSH", "tsSSL tsHTTP"},
        {ccPGSQL, "tsSSL tsSSH tsHTTP", ""},
        {ccSNOWFLAKE, "tsGeneral tsAdvanced tsRemarks", "tsDatabases tsSSL tsSSH tsHTTP tsSentinels"},
        {ccDAMENG, "tsGeneral tsAdvanced tsSSH tsRemarks", "tsDatabases tsSSL tsHTTP"},
    };
    for (const Case &c : cases) {
        TConnectionForm *editor = Prepared(c.type);
        for (const QString &page : QString::fromLatin1(c.visible).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(editor->IsPageVisible(page)) << c.type << " " << page.toStdString();
        // Empty parts are skipped, so the empty list of PostgreSQL gives no names at all; a plain
        // split would give one empty name and look for a page called that.
        for (const QString &page : QString::fromLatin1(c.hidden).split(' ', Qt::SkipEmptyParts))
            EXPECT_FALSE(editor->IsPageVisible(page)) << c.type << " " << page.toStdString();
        delete editor;
    }
}

// F1 in the editor opens the manual where it speaks of connections of the
// system, not the first chapter; a system without a page of its own keeps
// the first one.
TEST_F(ConnectionFormTest, F1OpensTheManualsPageOfTheSystemsConnections)
{
    TManualReaderStandIn reader;
    QStringList &started = reader.Started;
    // A null keyword marks a system without a page of its own, for which page 1 is expected.
    struct Case {
        TCCConnType type;
        const char *keyword;
    };
    const Case cases[] = {{ccMYSQL, "19"},  {ccMARIADB, "19"}, {ccPGSQL, "21"},     {ccSQLITE, "21"},
                          {ccMSSQL, "21"},  {ccORA, "20"},     {ccMONGODB, nullptr}, {ccREDIS, nullptr}};
    const int connectionsPage = TPDFHelp::PageOfKeyword(QStringLiteral("19"));
    // Without this the test could prove nothing: if the lookup gave 1 for every keyword, systems
    // with and without a page would look the same.
    EXPECT_GT(connectionsPage, 1) << "the manual has a chapter on connections";
    for (const Case &c : cases) {
        TConnectionForm *editor = Prepared(c.type);
        editor->show();
        QLineEdit *field = editor->edConnectionName;
        field->setFocus();
        // Leaves only the start caused by the coming key press, so that a single entry is expected
        // in each round.
        started.clear();
        QTest::keyClick(field, Qt::Key_F1);
        ASSERT_EQ(started.size(), 1) << c.type;
        const int page = c.keyword ? TPDFHelp::PageOfKeyword(QString::fromLatin1(c.keyword)) : 1;
        // The keywords differ but have to lead to one page: for Oracle the page of "20" must equal
        // the page of "19".
        EXPECT_EQ(page, c.keyword ? connectionsPage : 1) << c.type;
        // The closing bar is part of the comparison; without it page 1 would also match an
        // argument that begins "-p|12".
        EXPECT_TRUE(started[0].startsWith(QStringLiteral("-p|%1|").arg(page))) << c.type << " " << started[0].toStdString();
        delete editor;
    }
}

TEST_F(ConnectionFormTest, ANewConnectionShowsItsSystemsUsualPorts)
{
    struct Case {
        TCCConnType type;
        const char *port;
    };
    const Case cases[] = {
        {ccMYSQL, "3306"}, {ccMARIADB, "3306"}, {ccPGSQL, "5432"},  {ccORA, "1521"},
        {ccMSSQL, "1433"}, {ccMONGODB, "27017"}, {ccREDIS, "6379"}, {ccDAMENG, "5236"},
    };
    for (const Case &c : cases) {
        TConnectionForm *editor = Prepared(c.type);
        EXPECT_EQ(editor->edPort->text(), QString::fromLatin1(c.port)) << c.type;
        // SQL Server keeps its port in the host text, bare when it is the usual one.
        EXPECT_EQ(editor->edHost->text(), QString()) << c.type;
        // The tunnel's port is looked at only where the system shows the tunnel page at all.
        if (editor->IsPageVisible(QStringLiteral("tsSSH"))) {
            EXPECT_EQ(editor->edSshPort->text(), QStringLiteral("22")) << c.type;
        }
        delete editor;
    }
}

TEST_F(ConnectionFormTest, TunnelRowsFollowTheirBoxes)
{
    // PostgreSQL shows the SSL, SSH and HTTP pages together, so the way their boxes shut each
    // other out can be followed on one editor.
    TConnectionForm *editor = Prepared(ccPGSQL);
    // Nothing of a tunnel is typed while the tunnel is off.
    for (QWidget *field : std::initializer_list<QWidget *>{editor->edSshHost, editor->edSshPort, editor->edSshUsername,
                                                           editor->edSshPassword, editor->cbSshAuthenMethod,
                                                           editor->edHttpURL, editor->ckPasswordAuth,
                                                           editor->ckHTTPProxy, editor->edProxyHost})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();

    editor->ckSshSavePassword->setChecked(true);
    // The password field needs two boxes, the tunnel and its save box; the save box alone leaves
    // it disabled.
    EXPECT_FALSE(editor->edSshPassword->isEnabled());
    editor->ckSSH->setChecked(true);
    EXPECT_TRUE(editor->edSshHost->isEnabled());
    EXPECT_TRUE(editor->edSshPassword->isEnabled());
    EXPECT_FALSE(editor->edSshPassphrase->isEnabled()) << "its save box is off";
    // A ticked SSH tunnel takes the HTTP tunnel's box away.
    EXPECT_FALSE(editor->ckHTTP->isEnabled());

    // Off again: the HTTP tunnel comes back only while SSL is off.
    editor->ckSSL->setChecked(true);
    editor->ckSSH->setChecked(false);
    EXPECT_FALSE(editor->edSshHost->isEnabled());
    // The HTTP box waits for both others: SSH is off by now, but SSL still holds it back.
    EXPECT_FALSE(editor->ckHTTP->isEnabled());
    editor->ckSSL->setChecked(false);
    EXPECT_TRUE(editor->ckHTTP->isEnabled());

    editor->ckSSH->setChecked(true);
    editor->ckSSH->setChecked(false);
    editor->ckHTTP->setChecked(true);
    // The exclusion works the other way round too: while the HTTP tunnel is on, neither SSH nor
    // SSL can be ticked.
    EXPECT_FALSE(editor->ckSSH->isEnabled());
    EXPECT_FALSE(editor->ckSSL->isEnabled());
    EXPECT_TRUE(editor->edHttpURL->isEnabled());
    // The proxy fields are nested: the host needs the HTTP tunnel and the proxy box, the password
    // needs the save box on top of these.
    EXPECT_FALSE(editor->edProxyHost->isEnabled());
    editor->ckHTTPProxy->setChecked(true);
    EXPECT_TRUE(editor->edProxyHost->isEnabled());
    EXPECT_FALSE(editor->edProxyPassword->isEnabled());
    editor->ckSaveProxyPass->setChecked(true);
    EXPECT_TRUE(editor->edProxyPassword->isEnabled());
    editor->ckHTTP->setChecked(false);
    EXPECT_TRUE(editor->ckSSH->isEnabled());
    EXPECT_TRUE(editor->ckSSL->isEnabled());
    // The proxy box is still ticked here; turning off the tunnel around it is enough to disable
    // the host.
    EXPECT_FALSE(editor->edProxyHost->isEnabled());
}

// A tunnel secret's row turns grey and back as a whole: its caption follows
// its field whichever box the user ticks last.
TEST_F(ConnectionFormTest, ATunnelSecretsCaptionFollowsItsField)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    // Looks through every child widget that has a form layout, as the caller does not know which
    // page holds the field. labelForField gives null for a field the layout does not hold, so the
    // search moves on to the next page. The inner `form` is the layout and hides the fixture's
    // member of that name.
    const auto caption = [editor](QWidget *field) -> QWidget * {
        for (QWidget *page : editor->findChildren<QWidget *>())
            if (auto *form = qobject_cast<QFormLayout *>(page->layout()))
                if (QWidget *label = form->labelForField(field))
                    return label;
        return nullptr;
    };
    // Each secret is tried with its two boxes ticked in either order, because a caption updated by
    // only one of them would pass in one order and fail in the other.
    struct Case {
        const char *what;
        QCheckBox *first, *second;
        QLineEdit *field;
    };
    const Case cases[] = {
        {"password: tunnel, then save box", editor->ckSSH, editor->ckSshSavePassword, editor->edSshPassword},
        {"password: save box, then tunnel", editor->ckSshSavePassword, editor->ckSSH, editor->edSshPassword},
        {"pass phrase: tunnel, then save box", editor->ckSSH, editor->ckSshSavePassphrase, editor->edSshPassphrase},
        {"pass phrase: save box, then tunnel", editor->ckSshSavePassphrase, editor->ckSSH, editor->edSshPassphrase},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one editor, so each starts with all three boxes off. setChecked also
        // works on a disabled box.
        for (QCheckBox *box : {editor->ckSSH, editor->ckSshSavePassword, editor->ckSshSavePassphrase})
            box->setChecked(false);
        QWidget *label = caption(c.field);
        ASSERT_NE(label, nullptr);
        for (QCheckBox *box : {c.first, c.second}) {
            // A disabled widget drops key events, and then the space below would tick nothing.
            box->setEnabled(true);
            // The space key takes the user's way through the box and emits clicked as well as
            // toggled; setChecked would emit toggled alone.
            QTest::keyClick(box, Qt::Key_Space);
            // Compared after each of the two ticks: after the first the field still lacks its
            // other condition, and the caption has to agree with it then as well.
            EXPECT_EQ(label->isEnabled(), c.field->isEnabled()) << box->objectName().toStdString();
        }
        EXPECT_TRUE(c.field->isEnabled());
        EXPECT_TRUE(label->isEnabled());
        // Unticking the save box greys both again.
        QCheckBox *save = c.field == editor->edSshPassword ? editor->ckSshSavePassword : editor->ckSshSavePassphrase;
        QTest::keyClick(save, Qt::Key_Space);
        EXPECT_FALSE(c.field->isEnabled());
        EXPECT_FALSE(label->isEnabled());
    }
}

TEST_F(ConnectionFormTest, UncheckingASaveBoxEmptiesItsPassword)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    struct Case {
        QCheckBox *box;
        QLineEdit *edit;
    };
    const Case cases[] = {
        {editor->ckSshSavePassword, editor->edSshPassword},
        {editor->ckSshSavePassphrase, editor->edSshPassphrase}, {editor->ckSaveAuthenPass, editor->edAuthenPassword},
        {editor->ckSaveProxyPass, editor->edProxyPassword},
    };
    for (const Case &c : cases) {
        // Ticked first so that the unticking is a real change; setChecked(false) on a box already
        // off emits nothing and would not empty the field.
        c.box->setChecked(true);
        // setText reaches a disabled field too, so there is something to empty although no tunnel
        // is on.
        c.edit->setText(QStringLiteral("kept"));
        // Even while the feature that owns it is off.
        c.box->setChecked(false);
        EXPECT_EQ(c.edit->text(), QString()) << c.edit->objectName().toStdString();
        EXPECT_FALSE(c.edit->isEnabled()) << c.edit->objectName().toStdString();
    }
}

// A kept password is typed into the editor, key by key, and a test
// connects with it.
TEST_F(ConnectionFormTest, AKeptPasswordIsTypedAndConnects)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    editor->ckSavePassword->setChecked(true);
    // Checked before the skip below, so this much is covered on machines without a server too.
    ASSERT_TRUE(editor->edPassword->isEnabled());

    if (qEnvironmentVariableIsEmpty("ZELMORA_TEST_PG_HOST"))
        GTEST_SKIP() << "no PostgreSQL test server";
    editor->edHost->setText(qEnvironmentVariable("ZELMORA_TEST_PG_HOST"));
    editor->edPort->setText(qEnvironmentVariable("ZELMORA_TEST_PG_PORT"));
    editor->edInitialDatabase->setText(qEnvironmentVariable("ZELMORA_TEST_PG_DATABASE"));
    editor->edUserName->setText(qEnvironmentVariable("ZELMORA_TEST_PG_USER"));
    editor->edPassword->clear();
    // Typed key by key: a box that takes no input stays empty.
    for (const QChar character : qEnvironmentVariable("ZELMORA_TEST_PG_PASSWORD")) {
        // The line edit inserts the event's text, so the key code can stay 0. Unlike setText,
        // which would fill a disabled field as well, a key event gets in only if the field takes
        // input.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(editor->edPassword, &press);
    }
    editor->btTestConnection->click();
    ASSERT_TRUE(WaitFor([&] {
        const auto style = editor->NotificationBar()->GetStyle();
        // Either outcome ends the wait, so a failed connection is reported at once with the bar's
        // message and not as a timeout.
        return style == nbsReady || style == nbsError;
    }));
    EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Connection Successful"))
        << editor->NotificationBar()->Message().toStdString();
}

TEST_F(ConnectionFormTest, CaptionsCarryOneColonWhereTheyHaveOne)
{
    // Built without a preparation, so these are the texts the editor has from its construction.
    // That is also why its title is plain "Connection", while prepared editors read "New
    // Connection (...)".
    TConnectionForm editor;
    // The caption of a field's row, wherever its page is.
    const auto label = [&editor](QWidget *field) {
        for (QWidget *page : editor.findChildren<QWidget *>())
            if (auto *form = qobject_cast<QFormLayout *>(page->layout()))
                if (auto *caption = qobject_cast<QLabel *>(form->labelForField(field)))
                    return caption->text();
        // Reached when no row holds the field or its caption is not a QLabel; the empty text then
        // fails the comparison and the field is named in the output.
        return QString();
    };
    struct Case {
        QWidget *field;
        const char *caption;
    };
    // Some captions have no colon, such as "Passphrase" for edHTTPPassphrase beside "Passphrase:"
    // for edSshPassphrase; the table pins both forms.
    const Case cases[] = {
        {editor.edPassword, "Password:"},         {editor.edEncryptedPassword, "Password:"},
        {editor.edConnectionName, "Connection Name:"}, {editor.edSshPassphrase, "Passphrase:"},
        {editor.edHTTPPassphrase, "Passphrase"},  {editor.edHTTPCACert, "CA Certificate"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(label(c.field), QString::fromLatin1(c.caption)) << c.field->objectName().toStdString();
    EXPECT_EQ(editor.ckSQLiteEncrypted->text(), QStringLiteral("Encrypted:"));
    EXPECT_EQ(editor.ckSSH->text(), QStringLiteral("Use SSH tunnel"));
    EXPECT_EQ(editor.btLoadSettings->text(), QStringLiteral("Import Settings"));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Connection"));
}

TEST_F(ConnectionFormTest, SQLiteGeneralPageAndFileModes)
{
    TConnectionForm *editor = Prepared(ccSQLITE);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Connection (SQLite)"));
    EXPECT_EQ(editor->Pages()->tabText(editor->Pages()->indexOf(editor->tsDatabases)),
              QStringLiteral("Attached Databases"));
    EXPECT_TRUE(editor->rbExisting->isChecked());
    EXPECT_TRUE(editor->btTestConnection->isEnabled());

    // Ticked beforehand, so that choosing rbSQLite2 has something to untick and the check below
    // cannot pass by default.
    editor->ckSQLiteEncrypted->setChecked(true);
    editor->rbSQLite2->setChecked(true);
    // setChecked emits no clicked signal, so the click handler is called directly; the same goes
    // for rbExisting further down.
    editor->rbSQLite2Click();
    EXPECT_FALSE(editor->ckSQLiteEncrypted->isChecked());
    EXPECT_FALSE(editor->ckSQLiteEncrypted->isEnabled());
    // Testing is off while rbSQLite2 is chosen and comes back with rbExisting.
    EXPECT_FALSE(editor->btTestConnection->isEnabled());
    editor->rbExisting->setChecked(true);
    editor->rbExistingClick();
    EXPECT_TRUE(editor->btTestConnection->isEnabled());
}

// The initial database is asked only of the systems that keep one: a row
// shown for another system would take a name and keep nothing of it.
TEST_F(ConnectionFormTest, OnlySystemsThatKeepAnInitialDatabaseAskForOne)
{
    // The flag tells whether the row is shown. MariaDB and Oracle stand among the systems that
    // must not ask.
    const std::pair<TCCConnType, bool> cases[] = {
        {ccPGSQL, true}, {ccMSSQL, true}, {ccMONGODB, false}, {ccMARIADB, false}, {ccORA, false}, {ccREDIS, false},
    };
    for (const auto &[type, asked] : cases) {
        TConnectionForm *editor = Prepared(type);
        EXPECT_EQ(editor->IsRowVisible(editor->edInitialDatabase), asked) << type;
        delete editor;
    }
}

TEST_F(ConnectionFormTest, EndpointCaptionAndProviderTitle)
{
    // Provider 1 of MySQL changes both texts: the host row is captioned as an endpoint, and the
    // title names the provider in place of the bare system.
    TConnectionForm *editor = Prepared(ccMYSQL, 1);
    EXPECT_EQ(editor->laHost->text(), QStringLiteral("Endpoint:"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Connection (Amazon RDS for MySQL)"));
}

// PostgreSQL's Huawei flavours list hosts; MongoDB lists the members of its
// replica set.
TEST_F(ConnectionFormTest, TheMemberListIsCaptionedForWhatItHolds)
{
    // Local names for the provider numbers handed to Prepared together with ccPGSQL.
    constexpr qint32 GaussDB = 9, GaussDBDistributed = 10, GaussDBDWS = 12, OpenGauss = 13;
    const std::pair<qint32, QString> cases[] = {
        {GaussDB, QStringLiteral("Hosts:")},    {GaussDBDistributed, QStringLiteral("Hosts:")},
        {GaussDBDWS, QStringLiteral("Hosts:")}, {OpenGauss, QStringLiteral("Hosts:")},
    };
    for (const auto &[provider, caption] : cases) {
        TConnectionForm *editor = Prepared(ccPGSQL, provider);
        auto *label = editor->findChild<QLabel *>(QStringLiteral("laMemberList"));
        // The label is looked up by its object name, which gives null if the name changes, so it
        // is checked before it is read.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), caption) << provider;
        // The same object as `editor`; deleting it empties `form` for the next round.
        delete form.data();
    }
    // Not deleted here; TearDown takes care of the last editor.
    TConnectionForm *mongo = Prepared(ccMONGODB);
    EXPECT_EQ(mongo->findChild<QLabel *>(QStringLiteral("laMemberList"))->text(), QStringLiteral("Member:"));
}

// Every password box has the button that shows what was typed while it is
// held down, and hides it again when let go.
TEST_F(ConnectionFormTest, EveryPasswordBoxShowsItsTextOnlyWhileItsRevealButtonIsHeld)
{
    // The editor holds all these fields whatever the system, even on pages it does not show, so
    // one editor is enough.
    TConnectionForm *editor = Prepared(ccREDIS);
    QLineEdit *const edits[] = {
        editor->edPassword,          editor->edSentinelPassword,  editor->edSentinelMasterPassword,
        editor->edEncryptedPassword, editor->edEncryptedPasswordConfirm, editor->edClientKeyPassword,
        editor->edSshPassword,       editor->edSshPassphrase,     editor->edAuthenPassword,
        editor->edHTTPPassphrase,    editor->edProxyPassword,
    };
    for (QLineEdit *edit : edits) {
        SCOPED_TRACE(edit->objectName().toStdString());
        // Found by the object name of its default action, because a line edit may hold other tool
        // buttons as well.
        QToolButton *reveal = nullptr;
        for (QToolButton *button : edit->findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->objectName() == QStringLiteral("acRevealPassword"))
                reveal = button;
        ASSERT_NE(reveal, nullptr);
        EXPECT_FALSE(reveal->icon().isNull());
        // Some of the fields start out disabled, such as the tunnel's password while the tunnel is
        // off, and would take no keys.
        edit->setEnabled(true);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("s3cret"));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // displayText is what is painted, the mask characters in password mode, while text keeps
        // the real input; comparing the two shows whether the secret can be seen.
        EXPECT_NE(edit->displayText(), QStringLiteral("s3cret"));
        // Press and release are sent apart, so that the state in between can be looked at.
        QTest::mousePress(reveal, Qt::LeftButton);
        EXPECT_EQ(edit->displayText(), QStringLiteral("s3cret"));
        QTest::mouseRelease(reveal, Qt::LeftButton);
        EXPECT_NE(edit->displayText(), QStringLiteral("s3cret"));
        EXPECT_EQ(edit->text(), QStringLiteral("s3cret"));
    }
}

// As a window of its own the editor keeps its size: its border does not
// resize it.
TEST_F(ConnectionFormTest, TheEditorWindowCannotBeResized)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    editor->show();
    // The size is taken only after the window is on screen, since showing a window can still
    // change it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    const QSize shown = editor->size();
    // Tried larger and then smaller, because a limit on one side only would stop just one of the
    // two. Events are processed before each check, so a resize that takes effect late would be
    // noticed.
    editor->resize(shown + QSize(200, 150));
    QApplication::processEvents();
    EXPECT_EQ(editor->size(), shown);
    editor->resize(shown - QSize(200, 150));
    QApplication::processEvents();
    EXPECT_EQ(editor->size(), shown);
}

// The pages come in one order whatever the system shows of them; Redis
// through a Sentinel shows the most.
TEST_F(ConnectionFormTest, ARedisSentinelConnectionsPagesKeepTheirOrder)
{
    TConnectionForm *editor = Prepared(ccREDIS);
    editor->show();
    QComboBox *kind = editor->cbConnType_REDIS;
    // The entry is found by its stored value, so its place in the list does not matter; findData
    // gives -1 if it is missing.
    const int sentinel = kind->findData(qint32(ConnectionTypeSentinel_REDIS));
    ASSERT_GE(sentinel, 0);
    kind->setFocus();
    // The selection is moved by keys, as a user does it. At most one of the two loops runs: from
    // index 0 to index 2, for example, it takes two presses of Down and none of Up.
    while (kind->currentIndex() < sentinel)
        QTest::keyClick(kind, Qt::Key_Down);
    while (kind->currentIndex() > sentinel)
        QTest::keyClick(kind, Qt::Key_Up);
    QStringList shown;
    // count includes hidden tabs, so these are filtered out; what remains is in the order of the
    // tab bar.
    for (int page = 0; page < editor->Pages()->count(); ++page)
        if (editor->Pages()->isTabVisible(page))
            shown << editor->Pages()->tabText(page);
    EXPECT_EQ(shown, QStringList({QStringLiteral("General"), QStringLiteral("Sentinels"), QStringLiteral("Advanced"),
                                  QStringLiteral("Databases"), QStringLiteral("Sentinel SSL"), QStringLiteral("SSL"),
                                  QStringLiteral("SSH"), QStringLiteral("Remarks")}));
}

// In the dark theme the profile list's header is darker than the panel, and
// a lighter strip parts the list from the pages.
TEST_F(ConnectionFormTest, TheDarkProfilePanelHasItsHeaderAndItsStrip)
{
    // The theme is taken when the window is first shown.
    struct ThemeKept {
        TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
        // The option is global. The destructor puts it back even when an ASSERT leaves the test
        // early, so later tests do not come up dark.
        ~ThemeKept() { ZelmoraOptions.ZelmoraTheme = saved; }
    } kept;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    // Built by hand and not through Prepared, because profile support is switched on between
    // construction and preparation.
    form = new TConnectionForm;
    form->SetSupportProfile(true);
    bool prepared = false;
    form->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
    form->PrepareShowLibKor(ccMYSQL, 0, nullptr, localProject(), false);
    ASSERT_TRUE(WaitFor([&] { return prepared; }));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ASSERT_FALSE(form->btLeftPanel->isHidden());
    QTest::mouseClick(form->btLeftPanel, Qt::LeftButton);
    // The panel is given time to appear after the click, and pending events are then processed so
    // that the picture is taken of the finished layout.
    ASSERT_TRUE(WaitFor([this] { return form->plLeft->isVisible(); }));
    QApplication::processEvents();
    const QImage shot = form->grab().toImage();
    // The panel's corner in the editor's coordinates, to which the sample points are added. With a
    // panel 200 wide the header is read at x = 200 / 2 - 30 = 70, y = 3, and the strip in the last
    // column, x = 199, at half height.
    const QPoint left = form->plLeft->mapTo(form.data(), QPoint(0, 0));
    const QRgb header = shot.pixel(left + QPoint(form->plLeft->width() / 2 - 30, 3));
    // qRgb sets the alpha to opaque, so only the colours are compared.
    EXPECT_EQ(qRgb(qRed(header), qGreen(header), qBlue(header)), qRgb(0x28, 0x28, 0x28));
    const QRgb strip = shot.pixel(left + QPoint(form->plLeft->width() - 1, form->plLeft->height() / 2));
    EXPECT_EQ(qRgb(qRed(strip), qGreen(strip), qBlue(strip)), qRgb(0x50, 0x50, 0x50));
}

TEST_F(ConnectionFormTest, AFailedCheckWarnsAndSavesNothing)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    editor->ckSSH->setChecked(true);
    editor->edSshHost->setText(QStringLiteral("gate"));
    editor->edSshUsername->setText(QStringLiteral("me"));
    // A new connection starts with port 22 here, so it has to be emptied. Host and user name are
    // filled in, which leaves the port as the one thing missing.
    editor->edSshPort->clear();
    editor->btOKClick();
    // Looked at right after the click without any waiting: the check runs inside btOKClick. The
    // count is asserted because the first entry is read next.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("SSH Host, Port and User name must be entered"));
    // A null reference shows that the refused save left no object behind in the library's form.
    EXPECT_EQ(facade.designFormGetContextObjectRef(editor->CSFormHandle()), nullptr);
    EXPECT_TRUE(editor->btOK->isEnabled());
}

TEST_F(ConnectionFormTest, AVetoLeavesTheEditorOpenAndEnabled)
{
    TConnectionForm *editor = Prepared(ccSQLITE);
    bool asked = false, saved = false;
    // Returning false is the veto; the flag shows that the editor really asked, as otherwise the
    // test could pass without any save attempt.
    editor->CanSaveEvent = [&asked](QObject *, TCMServer *) {
        asked = true;
        return false;
    };
    editor->AfterOKEvent = [&saved](QObject *) { saved = true; };
    editor->edConnectionName->setText(QStringLiteral("vetoed"));
    editor->btOKClick();
    // Both conditions are needed: the title alone already reads like this before the save begins,
    // and the flag alone may be set before the editor has returned to its normal state.
    ASSERT_TRUE(WaitFor([&] { return asked && editor->windowTitle() == QStringLiteral("New Connection (SQLite)"); }));
    // The unused AfterOKEvent and the result still at 0 show together that the editor did not end
    // as accepted.
    EXPECT_FALSE(saved);
    EXPECT_EQ(editor->result(), 0);
    EXPECT_TRUE(editor->btOK->isEnabled());
    EXPECT_TRUE(editor->edConnectionName->isEnabled());
    EXPECT_EQ(facade.designFormGetContextObjectRef(editor->CSFormHandle()), nullptr);
}

TEST_F(ConnectionFormTest, ClosingWhilePreparingDoesNothingLater)
{
    bool prepared = false;
    // Kept out of `form`, since the test deletes it itself while the preparation may still be
    // running.
    auto *editor = new TConnectionForm;
    editor->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
    editor->PrepareShowLibKor(ccSQLITE, 0, nullptr, localProject(), false);
    delete editor;
    // The order matters: first the threads end, then the events they posted are delivered. Only
    // after both does an unset flag prove that nothing reaches the deleted editor's callback;
    // checked earlier, it would just mean "not yet".
    ThreadCenter->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_FALSE(prepared);
}

TEST_F(ConnectionFormTest, TestBarForAnExistingAndAMissingFile)
{
    const QString existing = dir.filePath(QStringLiteral("a.db"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(existing.toUtf8().constData(), &db), SQLITE_OK);
    // The table makes SQLite write a real database; one that is opened but never written to has no
    // header on disk.
    sqlite3_exec(db, "CREATE TABLE t(a)", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    TConnectionForm *editor = Prepared(ccSQLITE);
    editor->edDatabaseFile->setText(existing);
    editor->btTestConnectionClick();
    // The handler returns while the test is still going on, so the interim title and bar can be
    // read before WaitFor lets the result in.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Testing - New Connection (SQLite)"));
    EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Testing connection..."));
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsReady; }));
    EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Connection Successful"));
    EXPECT_TRUE(editor->NotificationBar()->Message().startsWith(QStringLiteral("Server Version: 3.")));
    // The "Testing - " prefix goes again once the result is there.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Connection (SQLite)"));

    const QString missing = dir.filePath(QStringLiteral("none.db"));
    editor->edDatabaseFile->setText(missing);
    editor->btTestConnectionClick();
    // The bar still shows the first test's nbsReady or the new test's progress at this point, so
    // waiting for nbsError cannot be met by the old result.
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsError; }));
    EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Test Failed"));
    EXPECT_TRUE(editor->NotificationBar()->Message().contains(QStringLiteral("does not exist")));
    // By default SQLite creates a file it is asked to open, so a test of a mistyped name could
    // leave an empty one behind; this checks that none appears.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ConnectionFormTest, TheLinkPanelOffersTheDatabaseLinkForMongoDBOnly)
{
    for (TCCConnType type : {ccPGSQL, ccMONGODB}) {
        TConnectionForm *editor = Prepared(type);
        // isVisible is true only when all parents are shown too, so the editor has to be on screen
        // for the checks of the panel.
        editor->show();
        editor->btURIClick();
        TConnectionURIPanel *panel = editor->FURIPanel;
        ASSERT_TRUE(panel->isVisible()) << type;
        // The settings behind the panel are disabled while it is open.
        EXPECT_FALSE(editor->plConn->isEnabled()) << type;
        // Title and radio button replace each other: PostgreSQL gets the plain title, MongoDB the
        // choice between two links.
        EXPECT_EQ(panel->laURITitle->isVisible(), type != ccMONGODB) << type;
        EXPECT_EQ(panel->rbDatabaseURI->isVisible(), type == ccMONGODB) << type;
        EXPECT_TRUE(panel->meZelmoraURI->toPlainText().startsWith(QStringLiteral("zelmora://"))) << type;
        if (type == ccMONGODB) {
            panel->rbDatabaseURI->click();
            EXPECT_EQ(panel->btCopyToClipboard->text(), QStringLiteral("Copy URI"));
            EXPECT_TRUE(panel->meDatabaseURI->toPlainText().startsWith(QStringLiteral("mongodb://")));
        }
        panel->btCopyToClipboardClick();
        EXPECT_EQ(panel->btCopyToClipboard->text(), QStringLiteral("Copied"));
        // The timer's handler is called directly, which saves waiting for it. The caption returns
        // to the link that is chosen: "Copy URI" for MongoDB, whose database link was clicked
        // above, and "Copy Zelmora URI" otherwise.
        panel->tiCopyTimer();
        EXPECT_EQ(panel->btCopyToClipboard->text(),
                  type == ccMONGODB ? QStringLiteral("Copy URI") : QStringLiteral("Copy Zelmora URI"));
        delete editor;
    }
}

TEST_F(ConnectionFormTest, AnEditedLinkIsAppliedWithEnterAndEscapeLeavesTheSettings)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    editor->show();
    editor->edHost->setText(QStringLiteral("first.example"));
    editor->btURIClick();
    TConnectionURIPanel *panel = editor->FURIPanel;
    EXPECT_FALSE(panel->btApply->isEnabled()) << "Apply waits for an edit";
    const QString link = panel->meZelmoraURI->toPlainText();
    // The link is made from what is typed in the editor, so the host set above must be in it; the
    // edit below relies on finding it.
    ASSERT_TRUE(link.contains(QStringLiteral("host=first.example")));

    panel->meZelmoraURI->clear();
    // An edit alone is not enough: with the text empty there is nothing to apply.
    EXPECT_FALSE(panel->btApply->isEnabled());
    // replace changes the string it is called on, so it works on a copy of the constant link.
    // "host=first.example" becomes "host=second.example".
    panel->meZelmoraURI->setPlainText(QString(link).replace(QStringLiteral("first"), QStringLiteral("second")));
    EXPECT_TRUE(panel->btApply->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the text box itself, where Return would normally start a new line; here it applies
    // the link and closes the panel.
    QApplication::sendEvent(panel->meZelmoraURI, &enter);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(editor->plConn->isEnabled());
    EXPECT_EQ(editor->edHost->text(), QStringLiteral("second.example"));

    // A refused link leaves the panel open as typed.
    editor->btURIClick();
    // The link names MySQL while the editor was prepared for PostgreSQL.
    panel->meZelmoraURI->setPlainText(QStringLiteral("zelmora://connection?type=mysql&host=third"));
    panel->btApply->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->meZelmoraURI->toPlainText().endsWith(QStringLiteral("host=third")));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(panel->meZelmoraURI, &escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(editor->plConn->isEnabled());
    // Still the host from the applied link: neither the refused "third" nor Escape has changed it.
    EXPECT_EQ(editor->edHost->text(), QStringLiteral("second.example"));
}

TEST_F(ConnectionFormTest, TextPanelsCopyBackOnOKOnly)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    editor->show();
    // The member function pointer lets both panels go through the same steps, each opened by its
    // own button's handler.
    struct Case {
        QLineEdit *edit;
        TConnectionMemoPanel *panel;
        void (TConnectionForm::*open)();
    };
    const Case cases[] = {
        {editor->edConnectionParameters, editor->FConnectionParametersMemoPanel,
         &TConnectionForm::btConnectionParametersClick},
        {editor->edInitialQueries, editor->FInitialQueriesMemoPanel, &TConnectionForm::btInitialQueriesClick},
    };
    for (const Case &c : cases) {
        c.edit->setText(QStringLiteral("a=1;"));
        (editor->*c.open)();
        ASSERT_TRUE(c.panel->isVisible());
        EXPECT_FALSE(editor->plConn->isEnabled());
        EXPECT_EQ(c.panel->meMemo->toPlainText(), QStringLiteral("a=1;"));
        // Enter makes a new line in the memo; Escape cancels.
        c.panel->meMemo->setPlainText(QStringLiteral("a=2;\nb=3;"));
        // The memo has been changed by now, so the unchanged field below shows that cancelling
        // drops the edit.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(c.panel->meMemo, &escape);
        EXPECT_FALSE(c.panel->isVisible());
        EXPECT_EQ(c.edit->text(), QStringLiteral("a=1;"));
        (editor->*c.open)();
        // Typed again, as the cancelled text was not kept and reopening starts from the field.
        c.panel->meMemo->setPlainText(QStringLiteral("a=2;\nb=3;"));
        c.panel->btOK->click();
        EXPECT_FALSE(c.panel->isVisible());
        EXPECT_TRUE(editor->plConn->isEnabled());
        // Line ends become CR LF on the way back: the 9 characters typed into the memo come back
        // as 10.
        EXPECT_EQ(c.edit->text(), QStringLiteral("a=2;\r\nb=3;"));
    }
    EXPECT_TRUE(editor->FInitialQueriesMemoPanel->meMemo->placeholderText().startsWith(QStringLiteral("e.g.")));
}

TEST_F(ConnectionFormTest, MongoDBCredentialRowsFollowTheMechanism)
{
    TConnectionForm *editor = Prepared(ccMONGODB);
    ASSERT_EQ(editor->cbAuthentication_MONGODB->count(), 5);
    ASSERT_EQ(editor->cbReadPreference_MONGODB->count(), 5);
    struct Case {
        // Names are the object names of the widgets in the rows. As with the pages, rows in
        // neither column are not checked.
        TCMAuthMechanism_MONGODB mechanism;
        const char *shown;
        const char *hidden;
    };
    const Case cases[] = {
        {AuthMechanismNone_MONGODB, "",
         "edAuthSource_MONGODB edUserName edPassword ckSavePassword edKerberosServiceName edX509SubjectName"},
        {AuthMechanismPassword_MONGODB, "edAuthSource_MONGODB edUserName edPassword ckSavePassword",
         "edKerberosServiceName edKerberosPrincipal edX509SubjectName"},
        {AuthMechanismKerberos_MONGODB, "edKerberosServiceName edKerberosPrincipal",
         "edAuthSource_MONGODB edUserName edPassword edX509SubjectName"},
        {AuthMechanismLDAP_MONGODB, "edUserName edPassword ckSavePassword",
         "edAuthSource_MONGODB edKerberosPrincipal edX509SubjectName"},
        {AuthMechanismX509_MONGODB, "edX509SubjectName", "edAuthSource_MONGODB edUserName edPassword"},
    };
    for (const Case &c : cases) {
        // Found by the stored value, so the order of the entries does not matter.
        editor->cbAuthentication_MONGODB->setCurrentIndex(editor->cbAuthentication_MONGODB->findData(qint32(c.mechanism)));
        // Called directly because setCurrentIndex emits nothing when the entry is already the
        // current one, which may be so for the first case.
        editor->cbAuthenticationChange_MONGODB();
        for (const QString &name : QString::fromLatin1(c.shown).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(editor->IsRowVisible(editor->findChild<QWidget *>(name))) << c.mechanism << " " << name.toStdString();
        for (const QString &name : QString::fromLatin1(c.hidden).split(' ', Qt::SkipEmptyParts))
            EXPECT_FALSE(editor->IsRowVisible(editor->findChild<QWidget *>(name))) << c.mechanism << " " << name.toStdString();
    }
    // Relies on X.509 being the last case, since the box is read after the loop. Nothing in the
    // test ticks it, so choosing the mechanism must have done so.
    EXPECT_TRUE(editor->ckSSL->isChecked()) << "X.509 needs SSL";
}

// The success bar names the server behind every kind of connection that
// reports one, not only those that answer "SELECT version()".
TEST_F(ConnectionFormTest, TheSuccessBarShowsTheVersionOfODBCAndMongoDBServers)
{
    const QString odbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    if (!QFile::exists(odbcDriver))
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const QString database = dir.filePath(QStringLiteral("odbc.db"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(a)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // A data source named shop_dsn that joins the driver to the database file made above.
    ini.write(QStringLiteral("[shop_dsn]\nDriver=%1\nDatabase=%2\n").arg(odbcDriver, database).toUtf8());
    ini.close();
    // Points unixODBC at the temporary directory, so that the machine's own data sources play no
    // part. Set before the editor is prepared, because the case below picks shop_dsn from the list
    // the editor offers.
    qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());
    // Reports version 6.0.99, which the MongoDB case expects to find in the bar. Declared before
    // the cases, since one of them keeps a reference to it.
    zelmora_test::MongoStandIn mongo("6.0.99", {"admin"});
    ASSERT_NE(mongo.port(), 0);

    // `fill` enters what the system needs to connect, and `version` is only the beginning of the
    // expected message, so the driver's exact SQLite version need not be known.
    struct Case {
        TCCConnType type;
        std::function<void(TConnectionForm *)> fill;
        QString version;
    };
    const Case cases[] = {
        {ccODBC,
         [](TConnectionForm *editor) {
             editor->cbODBCDataSources->setCurrentIndex(editor->cbODBCDataSources->findText(QStringLiteral("shop_dsn")));
         },
         QStringLiteral("Server Version: SQLite 3.")},
        {ccMONGODB,
         [&mongo](TConnectionForm *editor) {
             editor->cbAuthentication_MONGODB->setCurrentIndex(
                 editor->cbAuthentication_MONGODB->findData(qint32(AuthMechanismNone_MONGODB)));
             editor->edHost->setText(QStringLiteral("127.0.0.1"));
             editor->edPort->setText(QString::number(mongo.port()));
         },
         QStringLiteral("Server Version: 6.0.99")},
        // The Redis test server, when scripts/test-servers started one.
        {ccREDIS,
         [](TConnectionForm *editor) {
             editor->cbAuthentication_REDIS->setCurrentIndex(
                 editor->cbAuthentication_REDIS->findData(qint32(ServerAuthenticationModePassword_REDIS)));
             editor->edHost->setText(qEnvironmentVariable("ZELMORA_TEST_REDIS_HOST"));
             editor->edPort->setText(qEnvironmentVariable("ZELMORA_TEST_REDIS_PORT"));
             editor->edPassword->setText(qEnvironmentVariable("ZELMORA_TEST_REDIS_PASSWORD"));
         },
         QStringLiteral("Server Version: ")},
    };
    for (const Case &c : cases) {
        if (c.type == ccREDIS && qEnvironmentVariableIsEmpty("ZELMORA_TEST_REDIS_HOST"))
            continue;
        // Deleted before each round and not after it: in the first there is nothing to delete yet,
        // and the last editor is left to TearDown.
        delete form.data();
        TConnectionForm *editor = Prepared(c.type);
        c.fill(editor);
        editor->btTestConnectionClick();
        ASSERT_TRUE(WaitFor([&] { const auto style = editor->NotificationBar()->GetStyle();
            return style == nbsReady || style == nbsError;
        })) << c.type;
        EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Connection Successful"))
            << c.type << " " << editor->NotificationBar()->Message().toStdString();
        EXPECT_TRUE(editor->NotificationBar()->Message().startsWith(c.version))
            << editor->NotificationBar()->Message().toStdString();
        // The version of the Redis server is not known here, so its case expects just the fixed
        // words; the length shows that something follows them.
        EXPECT_GT(editor->NotificationBar()->Message().size(), QStringLiteral("Server Version: ").size());
    }
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");
}

} // namespace connections_ConnectionFormTest
