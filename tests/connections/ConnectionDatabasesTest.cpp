// The connection editor's Databases page: the custom database list with its
// states, filled from the live test servers, kept through a save; the
// attached SQLite databases and their dialog.
#include "AskPasswordDialogForm.h"
#include "AttachDatabase.h"
#include "Connection.h"
#include "ConnectionSentinelMastersREDIS.h"
#include "CustomDatabaseList.h"
#include "DialogServices.h"
#include "FilePicker.h"
#include "NotificationBar.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QDialog>
#include <QTreeWidget>

#include "ConnectionWindowFixture.h"
#include "MongoStandIn.h"
#include "ZelmoraRoutines_Controls.h"

#include <gtest/gtest.h>

namespace connections_ConnectionDatabasesTest {

using namespace libkorInterface;

// Writes the list in its own order as name:state pairs, such as "A:1 B:0", so one comparison
// covers names, order and states. The states are 0 for listed, 1 for chosen and 2 for chosen with
// Auto Open. An empty list gives an empty string.
QString Listed(const TCustomDatabaseList &AList)
{
    QStringList items;
    for (int index = 0; index < AList.Count(); ++index)
        items << AList.Name(index) + QLatin1Char(':') + QString::number(AList.State(index));
    return items.join(QLatin1Char(' '));
}

TEST(CustomDatabaseListTest, StatesAndMergesKeepWhatTheUserChose)
{
    struct Case {
        const char *what;
        std::function<void(TCustomDatabaseList &)> steps;
        const char *expected;
    };
    using L = TCustomDatabaseList;
    // The two boxes are not symmetrical. Ticking Auto Open takes a listed name from 0 to 2, which
    // includes being chosen, and unticking it goes back to 1, not 0. Clearing the database box
    // goes from 2 straight to 0. Natural order compares digits as numbers: plain text order would
    // put db10 between db1 and db2.
    const std::vector<Case> cases = {
        {"a fetch adds what is new, not chosen",
         [](L &l) { l.Add("A", L::dsChosen); l.Merge({"A", "B"}); }, "A:1 B:0"},
        {"Auto Open chooses; a second click keeps the choice",
         [](L &l) { l.Add("A", L::dsListed); l.ToggleAutoOpen(0); }, "A:2"},
        {"0 -> 2 -> 1", [](L &l) { l.Add("A", L::dsListed); l.ToggleAutoOpen(0); l.ToggleAutoOpen(0); }, "A:1"},
        {"clearing the database box drops Auto Open too",
         [](L &l) { l.Add("A", L::dsAutoOpen); l.ToggleChosen(0); }, "A:0"},
        {"Select All keeps Auto Open",
         [](L &l) { l.Merge({"a", "b"}); l.Add("c", L::dsAutoOpen); l.SelectAll(); }, "a:1 b:1 c:2"},
        {"Unselect All", [](L &l) { l.Add("a", L::dsAutoOpen); l.Add("b", L::dsChosen); l.UnselectAll(); },
         "a:0 b:0"},
        {"names that differ in case only are kept apart; identical ones once",
         [](L &l) { l.Add("Shop", L::dsChosen); l.Merge({"shop", "Shop"}); }, "Shop:1 shop:0"},
        {"natural order", [](L &l) { l.Merge({"db10", "db2", "db1"}); }, "db1:0 db2:0 db10:0"},
        {"a position outside the list changes nothing",
         [](L &l) { l.Add("a", L::dsChosen); l.ToggleChosen(3); l.ToggleAutoOpen(-1); l.Remove(5); }, "a:1"},
    };
    // Every case starts from a fresh list, so its expected text depends on its own steps alone.
    for (const Case &c : cases) {
        TCustomDatabaseList list;
        c.steps(list);
        EXPECT_EQ(Listed(list), QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST(AttachDatabaseTest, TheNameFallsBackToTheFilesBaseNameThenToTheFileText)
{
    // A typed name wins. Without one the file name loses its last suffix only, so
    // sales.2024.sqlite gives "sales.2024". The path "/data/" has no file name, which leaves the
    // base name empty, and the whole file text is used. With both empty the result is empty as
    // well.
    const struct {
        const char *file, *typed, *expected;
    } cases[] = {
        {"/data/sales.db", "archive", "archive"},
        {"/data/sales.db", "", "sales"},
        {"/data/sales.2024.sqlite", "", "sales.2024"},
        {"/data/", "", "/data/"},
        {"", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TAttachDatabaseForm::EffectiveDatabaseName(c.file, c.typed), QString::fromLatin1(c.expected))
            << c.file << " / " << c.typed;
}

// An editor test over the fixture given.
template <class Base> class EditorTest : public Base {
protected:
    // The order matters: the editor goes first, while the fixture it was prepared with, including
    // its local project, still stands.
    void TearDown() override
    {
        // The QPointer is null when no editor was made or when it is already gone, and deleting
        // null does nothing.
        delete form.data();
        // A replacement may hold references to a test's local variables, which no longer exist
        // here, so it must not outlast the test.
        FilePickerReplacement() = nullptr;
        Base::TearDown();
    }

    // Returns a new editor prepared for the given system. The fixture owns it: the caller must not
    // delete it, and the pointer is good until the next call or TearDown.
    TConnectionForm *Prepared(TCCConnType type)
    {
        // One editor at a time: a second call, as in the tests that loop over cases, destroys the
        // previous editor, so pointers to it or its controls must not be kept.
        delete form.data();
        form = new TConnectionForm;
        bool prepared = false;
        // Set before the preparation starts, so the end is noticed whether it comes during the
        // call or later while WaitFor runs.
        form->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
        form->PrepareShowLibKor(type, 0, nullptr, this->localProject(), false);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a timeout the test therefore goes on with this editor.
        EXPECT_TRUE(WaitFor([&] { return prepared; }));
        // The callback refers to the local variable above and has to be taken off before this
        // function returns.
        form->AfterPrepareEvent = nullptr;
        return form;
    }

    // Ticks "Use custom database list" and waits for the fetch to end.
    static void FetchDatabases(TConnectionForm *AEditor)
    {
        // A click toggles the box and sends the same signals as a user's click; the box must be
        // unticked beforehand for this to tick it.
        AEditor->ckAdvDatabase->click();
        // The box becoming enabled again is taken as the end of the fetch. A fatal failure here
        // leaves just this helper, and the calling test continues.
        ASSERT_TRUE(WaitFor([&] { return AEditor->ckAdvDatabase->isEnabled(); }));
    }

    QPointer<TConnectionForm> form;
};

// The core library's errors are collected here.
using ConnectionDatabasesTest = EditorTest<ProjectWindowTest>;

// Reads the first column of the top-level rows in the order shown.
QStringList RowNames(const QTreeWidget *AList)
{
    QStringList names;
    for (int index = 0; index < AList->topLevelItemCount(); ++index)
        names << AList->topLevelItem(index)->text(0);
    return names;
}

TEST_F(ConnectionDatabasesTest, EachServerSystemListsItsLiveDatabases)
{
    zelmora_test::MongoStandIn mongo("6.0.99", {"admin", "shop"});
    ASSERT_NE(mongo.port(), 0);
    const auto env = [](const char *name) { return QString::fromLocal8Bit(qgetenv(name)); };
    struct Case {
        TCCConnType type;
        QString host, port, user, password, expected;
    };
    std::vector<Case> cases = {
        {ccMONGODB, "127.0.0.1", QString::number(mongo.port()), "", "", "shop"},
    };
    if (!env("ZELMORA_TEST_PG_PORT").isEmpty())
        cases.push_back({ccPGSQL, env("ZELMORA_TEST_PG_HOST"), env("ZELMORA_TEST_PG_PORT"), env("ZELMORA_TEST_PG_USER"),
                         env("ZELMORA_TEST_PG_PASSWORD"), env("ZELMORA_TEST_PG_DATABASE")});
    if (!env("ZELMORA_TEST_MARIADB_PORT").isEmpty())
        cases.push_back({ccMARIADB, env("ZELMORA_TEST_MARIADB_HOST"), env("ZELMORA_TEST_MARIADB_PORT"),
                         env("ZELMORA_TEST_MARIADB_USER"), env("ZELMORA_TEST_MARIADB_PASSWORD"),
                         env("ZELMORA_TEST_MARIADB_DATABASE")});
    // The user name stays empty since the Redis case logs in by password alone. The expected name
    // is fixed here, not taken from a variable: a Redis server with its default 16 databases
    // numbers them 0 to 15.
    if (!env("ZELMORA_TEST_REDIS_PORT").isEmpty())
        cases.push_back({ccREDIS, env("ZELMORA_TEST_REDIS_HOST"), env("ZELMORA_TEST_REDIS_PORT"), "",
                         env("ZELMORA_TEST_REDIS_PASSWORD"), "db15"});
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type));
        TConnectionForm *editor = Prepared(c.type);
        ASSERT_TRUE(editor->IsPageVisible(QStringLiteral("tsDatabases")));
        ASSERT_FALSE(editor->PanelCustomDatabase->isHidden());
        // Entries are chosen by their data and not by position, so a new or moved entry in the box
        // does not change what is tested.
        if (c.type == ccMONGODB)
            editor->cbAuthentication_MONGODB->setCurrentIndex(
                editor->cbAuthentication_MONGODB->findData(qint32(AuthMechanismNone_MONGODB)));
        if (c.type == ccREDIS)
            editor->cbAuthentication_REDIS->setCurrentIndex(
                editor->cbAuthentication_REDIS->findData(qint32(ServerAuthenticationModePassword_REDIS)));
        editor->edHost->setText(c.host);
        editor->edPort->setText(c.port);
        editor->edUserName->setText(c.user);
        editor->edPassword->setText(c.password);
        // QLineEdit clears the modified flag on setText. Setting it again makes the field look as
        // if the user had typed the password.
        editor->edPassword->setModified(true);
        editor->ckSavePassword->setChecked(true);
        // A PostgreSQL connection is made to one particular database, so the test names one that
        // is known to exist.
        if (c.type == ccPGSQL)
            editor->edInitialDatabase->setText(c.expected);
        // A name the user chose before stays chosen through the fetch.
        editor->FCustomDatabaseList.Add(QStringLiteral("kept"), TCustomDatabaseList::dsAutoOpen);
        FetchDatabases(editor);
        const QStringList names = RowNames(editor->lvCustomDatabase);
        // The list need only contain the expected name, because a live server may hold other
        // databases, and "kept" is in the list too.
        EXPECT_TRUE(names.contains(c.expected)) << names.join(QLatin1Char(',')).toStdString();
        // Looked up again by name, since the fetched names may have been sorted in before it.
        // "kept" need not exist on the server: a fetch adds names and leaves those already chosen.
        const int kept = editor->FCustomDatabaseList.IndexOf(QStringLiteral("kept"));
        ASSERT_GE(kept, 0);
        EXPECT_EQ(editor->FCustomDatabaseList.State(kept), TCustomDatabaseList::dsAutoOpen);
        EXPECT_TRUE(editor->lvCustomDatabase->isEnabled());
        EXPECT_TRUE(editor->btAddDB->isEnabled());
        EXPECT_TRUE(CoreErrors().isEmpty()) << CoreErrors().join(QLatin1Char('\n')).toStdString();
        // Emptied per case, so that an error of one system is not reported again for the next.
        CoreErrors().clear();
    }
}

TEST_F(ConnectionDatabasesTest, AFailingFetchListsNothingAndGivesTheControlsBack)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    editor->edHost->setText(QStringLiteral("127.0.0.1"));
    editor->edPort->setText(QStringLiteral("1")); // nothing listens there
    // The helper's wait is part of the test: the box must be enabled again after a failed
    // connection too.
    FetchDatabases(editor);
    EXPECT_EQ(editor->lvCustomDatabase->topLevelItemCount(), 0);
    EXPECT_TRUE(editor->btAddDB->isEnabled());
    // The tick survives the failure, so the user can still add names by hand with the button
    // checked above.
    EXPECT_TRUE(editor->ckAdvDatabase->isChecked());
}

TEST_F(ConnectionDatabasesTest, ChosenDatabasesAreSavedWithAutoOpenAndReadBack)
{
    TConnectionForm *editor = Prepared(ccMARIADB);
    // A reference to the editor's own list, so the states checked below are the ones the view's
    // boxes have changed.
    auto &list = editor->FCustomDatabaseList;
    list.Merge({"sales", "db10", "db2", "Sales", "logs"});
    editor->ckAdvDatabase->setChecked(true);
    // Merge changed the list alone; the view must be filled from it before there are rows to tick.
    editor->RefreshCustomDatabaseView();
    // The boxes of the view drive the states.
    QTreeWidget *view = editor->lvCustomDatabase;
    // Row n of the view stands for entry n of the list, so the list's index finds the row. The
    // lookup runs at each call, because loading the settings gives both new positions.
    const auto row = [&](const char *name) { return view->topLevelItem(list.IndexOf(QString::fromLatin1(name))); };
    // Column 1 is Auto Open. Ticking it on an unchosen name takes it from 0 to 2 in one step;
    // column 0 would give 1.
    row("sales")->setCheckState(1, Qt::Checked);
    row("db2")->setCheckState(0, Qt::Checked);
    row("Sales")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Listed(list), QStringLiteral("db2:1 db10:0 logs:0 Sales:1 sales:2"));
    editor->SaveControlsToSettings();
    editor->SaveControlsToSettings(); // a second save adds nothing twice

    // The list and the tick are reset first, so what is checked after loading can have come from
    // the settings alone.
    list.Clear();
    editor->ckAdvDatabase->setChecked(false);
    editor->LoadControlsFromSettings();
    EXPECT_TRUE(editor->ckAdvDatabase->isChecked());
    // db10 and logs were in state 0 and are gone: the settings keep chosen names, not the whole
    // list that was fetched.
    EXPECT_EQ(Listed(list), QStringLiteral("db2:1 Sales:1 sales:2"));

    // Unchosen names go from the settings at the next save.
    row("Sales")->setCheckState(0, Qt::Unchecked);
    editor->SaveControlsToSettings();
    list.Clear();
    editor->LoadControlsFromSettings();
    EXPECT_EQ(Listed(list), QStringLiteral("db2:1 sales:2"));
}

// Runs the attach dialog that the next step opens, with the file and the
// name given, then OK.
void AnswerAttachDialog(const QString &AFile, const QString &AName, bool AEncrypted = false,
                        const QString &APassword = QString())
{
    // Must be called before the step that opens the dialog, because that step does not return
    // until the dialog is closed. The timer fires in the dialog's own event loop. The arguments
    // are captured by copy, as this function has returned by then.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<TAttachDatabaseForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->edFileName->setText(AFile);
        dialog->edDatabaseName->setText(AName);
        dialog->ckEncrypted->setChecked(AEncrypted);
        dialog->edPassword->setText(APassword);
        dialog->btOK->click();
    });
}

TEST_F(ConnectionDatabasesTest, AttachedDatabasesAreKeptWithoutShowingTheirPassword)
{
    TConnectionForm *editor = Prepared(ccSQLITE);
    // For SQLite the page shows the attached databases in place of the custom list.
    ASSERT_FALSE(editor->PanelAttachDatabase->isHidden());
    ASSERT_TRUE(editor->PanelCustomDatabase->isHidden());
    // The name is left empty, so the row must take it from the file: /data/archive.db is listed as
    // "archive".
    AnswerAttachDialog(QStringLiteral("/data/archive.db"), QString());
    editor->btAttachDatabaseClick();
    AnswerAttachDialog(QStringLiteral("/data/secret.db"), QStringLiteral("vault"), true, QStringLiteral("pa55"));
    editor->btAttachDatabaseClick();
    ASSERT_EQ(RowNames(editor->lvAttachDatabase), QStringList({"archive", "vault"}));
    QTreeWidgetItem *vault = editor->lvAttachDatabase->topLevelItem(1);
    // All three columns are searched, so the password may not turn up in the name, the file or the
    // Encrypted column.
    for (int column = 0; column < 3; ++column)
        EXPECT_FALSE(vault->text(column).contains(QStringLiteral("pa55")));
    EXPECT_EQ(vault->text(2), QStringLiteral("Encrypted"));

    // Saved twice before loading: entries appended by the second save would show up as repeated
    // rows.
    editor->SaveControlsToSettings();
    editor->SaveControlsToSettings();
    editor->LoadControlsFromSettings();
    ASSERT_EQ(RowNames(editor->lvAttachDatabase), QStringList({"archive", "vault"}));
    EXPECT_EQ(editor->lvAttachDatabase->topLevelItem(0)->text(1), QStringLiteral("/data/archive.db"));

    // Detaching works on the current row, so the row is selected first.
    editor->lvAttachDatabase->setCurrentItem(editor->lvAttachDatabase->topLevelItem(0));
    editor->btDetachDatabaseClick();
    // The removal has to reach the settings as well; otherwise loading them would bring "archive"
    // back.
    editor->SaveControlsToSettings();
    editor->LoadControlsFromSettings();
    EXPECT_EQ(RowNames(editor->lvAttachDatabase), QStringList({"vault"}));
}

TEST_F(ConnectionDatabasesTest, TheAttachDialogsCaptionNeverStartsWithAnEmptyName)
{
    TConnectionForm *editor = Prepared(ccSQLITE);
    QString caption;
    // The title is read while the dialog is open. Holding the local variable by reference is fine
    // because the click below returns after the dialog has closed.
    QTimer::singleShot(0, [&caption] {
        auto *dialog = qobject_cast<TAttachDatabaseForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        dialog->btCancel->click();
    });
    editor->btAttachDatabaseClick();
    EXPECT_TRUE(caption.endsWith(QStringLiteral("Attach Database"))) << caption.toStdString();
    // A title beginning with " - " would be a separator with an empty name in front of it. The
    // check above leaves open whether a name comes first.
    EXPECT_FALSE(caption.startsWith(QStringLiteral(" - "))) << caption.toStdString();
}

TEST_F(ConnectionDatabasesTest, TheAttachDialogsPickerFillsTheNameAndACancelledOneChangesNothing)
{
    auto *dialog = TBaseForm::Create<TAttachDatabaseForm>(nullptr);
    dialog->edFileName->setText(QStringLiteral("typed.db"));
    dialog->edDatabaseName->setText(QStringLiteral("typed"));
    // An empty answer is how the picker reports that the user cancelled.
    FilePickerReplacement() = [](TFilePickerMode, const QString &, const QString &) { return QString(); };
    dialog->btOpenFileClick();
    EXPECT_EQ(dialog->edFileName->text(), QStringLiteral("typed.db"));
    EXPECT_EQ(dialog->edDatabaseName->text(), QStringLiteral("typed"));
    FilePickerReplacement() = [](TFilePickerMode, const QString &, const QString &AFilter) {
        EXPECT_TRUE(AFilter.contains(QStringLiteral("*.sqlite")));
        return QStringLiteral("/srv/files/orders.sqlite");
    };
    dialog->btOpenFileClick();
    // Just the end of the path is compared, which leaves the editor free to show the directory
    // part in another form.
    EXPECT_TRUE(dialog->edFileName->text().endsWith(QStringLiteral("orders.sqlite")));
    // The picked file replaces a name that was already typed: "typed" becomes "orders", the file's
    // base name.
    EXPECT_EQ(dialog->edDatabaseName->text(), QStringLiteral("orders"));
    EXPECT_FALSE(dialog->edPassword->isEnabled());
    dialog->ckEncrypted->setChecked(true);
    EXPECT_TRUE(dialog->edPassword->isEnabled());
    // Frees the dialog made with Create above; it was given no parent that would do so.
    dialog->Free();
}

// The instance-group picker and the Sentinel list, against the test
// servers' Sentinel.
class ConnectionSentinelTest : public EditorTest<ConnectionWindowTest> {
protected:
    // Prepares a Redis editor in Sentinel mode, pointed at the test Sentinel without a login. The
    // group name is left to the tests, and like Prepared it replaces the editor of an earlier
    // call.
    TConnectionForm *SentinelEditor()
    {
        TConnectionForm *editor = Prepared(ccREDIS);
        editor->cbConnType_REDIS->setCurrentIndex(
            editor->cbConnType_REDIS->findData(qint32(ConnectionTypeSentinel_REDIS)));
        // Called by hand so that the page takes on the Sentinel mode whichever of the box's
        // signals the editor listens to.
        editor->cbConnType_REDISChange();
        editor->cbSentinelAuthentication->setCurrentIndex(
            editor->cbSentinelAuthentication->findData(qint32(ServerAuthenticationModeNone_REDIS)));
        editor->edSentinelHost->setText(QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SENTINEL_HOST")));
        editor->edSentinelPort->setText(QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SENTINEL_PORT")));
        return editor;
    }
    // Empty when no test Sentinel is set up; the tests of this class look at it first and skip
    // themselves.
    const QString master = QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SENTINEL_MASTER"));
};

TEST_F(ConnectionSentinelTest, ThePickerListsTheSentinelsGroupsAndPreselectsTheNamedOne)
{
    if (master.isEmpty())
        GTEST_SKIP() << "no test Sentinel";
    TConnectionForm *editor = SentinelEditor();
    // The picker receives the profile's settings and not the editor's fields, so the Sentinel's
    // address has to be saved before it can ask there.
    editor->SaveControlsToSettings();
    // A name the Sentinel does not know preselects the first group.
    for (const QString &typed : {master, QStringLiteral("elsewhere"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        auto *picker = TBaseForm::Create<TConnectionSentinelMastersREDISForm>(editor);
        // The handles and the name must be in place before PrepareShow, which starts asking the
        // Sentinel.
        picker->SetCSFormHandle(editor->CSFormHandle());
        picker->SetCMServerSettingsHandle(editor->ShownProfile());
        picker->SetMasterName(typed);
        picker->PrepareShow();
        // Checked straight after PrepareShow, before any waiting, so the answer cannot have been
        // handled yet.
        EXPECT_FALSE(picker->btOK->isEnabled()) << "nothing to choose while the Sentinel is asked";
        ASSERT_TRUE(WaitFor([&] { return !picker->IsDiscovering(); }));
        ASSERT_NE(picker->lvMasters->currentItem(), nullptr);
        // The same row is expected for all three names: the test group is the first one, which is
        // also what an unknown or an empty name falls back to.
        EXPECT_EQ(picker->lvMasters->currentItem()->text(0), master);
        EXPECT_EQ(picker->lvMasters->currentItem()->text(2), QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_REDIS_PORT")));
        EXPECT_TRUE(picker->btOK->isEnabled());
        picker->Free();
    }
}

TEST_F(ConnectionSentinelTest, RefreshListsTheSentinelsOfTheGroupAndTheyAreSaved)
{
    if (master.isEmpty())
        GTEST_SKIP() << "no test Sentinel";
    TConnectionForm *editor = SentinelEditor();
    editor->edSentinelMasterName->setText(master);
    // Ticking "use extra Sentinels" asks the Sentinel at once.
    editor->ckUseExtraSentinels->click();
    // The click returns while the Sentinel is still being asked, and the title shows it; the wait
    // below takes the loss of that prefix as the end.
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Refreshing - ")));
    ASSERT_TRUE(WaitFor([&] { return !editor->windowTitle().startsWith(QStringLiteral("Refreshing")); }));
    ASSERT_GE(editor->lvSentinels->topLevelItemCount(), 1);
    EXPECT_EQ(editor->lvSentinels->topLevelItem(0)->text(1),
              QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SENTINEL_PORT")));
    EXPECT_TRUE(editor->ckUseExtraSentinels->isChecked());
    EXPECT_TRUE(editor->btRefreshSentinels->isEnabled());
    // The number is remembered and not fixed, because the group may be watched by more Sentinels
    // than one.
    const int rows = editor->lvSentinels->topLevelItemCount();
    editor->SaveControlsToSettings();
    // The rows are removed from the view, so the ones counted next must have been read from the
    // settings.
    editor->lvSentinels->clear();
    editor->LoadControlsFromSettings();
    EXPECT_EQ(editor->lvSentinels->topLevelItemCount(), rows);
    EXPECT_EQ(editor->edSentinelHost->text(), QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SENTINEL_HOST")));
}

// The Sentinel is asked the way the connection will be opened: through the
// SSH tunnel when one is ticked, never past it to the address as this
// machine sees it.
TEST_F(ConnectionSentinelTest, RefreshAsksTheSentinelThroughTheTunnelItIsGiven)
{
    if (master.isEmpty())
        GTEST_SKIP() << "no test Sentinel";
    RegisterCCCallbackTable();
    // The core library's error boxes.
    static QStringList shown;
    // The list is static because the lambda that fills it captures nothing; being static it also
    // keeps its contents between runs and must be emptied.
    shown.clear();
    // The services are shared by the whole program, so the current set is kept and put back at the
    // end of the test.
    const TDialogServices saved = DialogServices();
    TDialogServices dialogs = saved;
    dialogs.ShowErrorMessage = [](const QString &text) { shown.append(text); };
    dialogs.RunAskPasswordDialog = &RunAskPasswordDialog; // the program's prompt
    SetDialogServices(dialogs);
    const QByteArray sshHost = qgetenv("ZELMORA_TEST_SSH_HOST");
    struct Case {
        const char *what;
        QString host, port, user, password;
        const char *message; // nullptr: the Sentinels are listed
    };
    std::vector<Case> cases = {
        // Nothing listens there: a discovery that went past the tunnel
        // would list the Sentinels.
        {"a tunnel server that cannot be reached", QStringLiteral("127.0.0.1"), QStringLiteral("1"),
         QStringLiteral("nobody"), QStringLiteral("x"), "SSH"},
    };
    if (!sshHost.isEmpty())
        cases.push_back({"the test SSH server", QString::fromLocal8Bit(sshHost),
                         QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SSH_PORT")),
                         QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SSH_USER")),
                         QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SSH_PASSWORD")), nullptr});
    // The SSH server's key is new to the program: the question comes
    // first, and the user accepts the key for this run.
    QStringList questions;
    // Answers each modal dialog in place of a user: it notes the title and the check box's text
    // first, then presses OK and hands back the dialog's result. It refers to local variables and
    // is therefore removed before the test ends.
    SetModalDialogHook([&](QDialog &dialog) {
        if (auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword")))
            questions << dialog.windowTitle() + QStringLiteral(": ") + box->text();
        if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btOK")))
            ok->click();
        return dialog.result();
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        TConnectionForm *editor = SentinelEditor();
        editor->edSentinelMasterName->setText(master);
        editor->ckSSH->click();
        // Without the tick the Sentinel would be asked directly, and the case with the real SSH
        // server would pass without any tunnel.
        ASSERT_TRUE(editor->ckSSH->isChecked());
        editor->edSshHost->setText(c.host);
        editor->edSshPort->setText(c.port);
        editor->edSshUsername->setText(c.user);
        // Entry 0 is "Password", which goes with the password filled in below.
        editor->cbSshAuthenMethod->setCurrentIndex(0);
        editor->ckSshSavePassword->setChecked(true);
        editor->edSshPassword->setText(c.password);
        editor->ckUseExtraSentinels->click();
        // This wait has its own limit, as the tunnel must first be opened, or fail, before the
        // Sentinel can answer.
        ASSERT_TRUE(WaitFor([&] { return !editor->windowTitle().startsWith(QStringLiteral("Refreshing")); }, 20000));
        if (!c.message) {
            ASSERT_GE(editor->lvSentinels->topLevelItemCount(), 1) << shown.join(QLatin1Char(10)).toStdString();
            EXPECT_EQ(editor->lvSentinels->topLevelItem(0)->text(1),
                      QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SENTINEL_PORT")));
            // Asked unless an earlier test of this run accepted the key.
            for (const QString &question : std::as_const(questions))
                EXPECT_EQ(question, QStringLiteral("Unknown SSH Host Key: Remember this host key"));
            continue;
        }
        // The Sentinel itself can be reached from here, so an empty list shows that the failed
        // tunnel was not bypassed.
        EXPECT_EQ(editor->lvSentinels->topLevelItemCount(), 0);
        // The error box may come after the title has changed back, so it is waited for separately.
        ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
        EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(QLatin1String(c.message)))
            << shown.join(QLatin1Char('\n')).toStdString();
    }
    SetModalDialogHook({});
    SetDialogServices(saved);
}

TEST_F(ConnectionSentinelTest, TestConnectionGoesToTheMasterTheSentinelNamesForTheGroup)
{
    if (master.isEmpty())
        GTEST_SKIP() << "no test Sentinel";
    TConnectionForm *editor = SentinelEditor();
    editor->cbSentinelMasterAuthentication->setCurrentIndex(
        editor->cbSentinelMasterAuthentication->findData(qint32(ServerAuthenticationModeNone_REDIS)));
    // Called by hand, as for the connection type, so the editor follows the choice of no login for
    // the group's servers.
    editor->cbSentinelMasterAuthenticationChange();
    // The test master asks for a password and the Sentinel does not: only a
    // test that went on to the master is refused for want of one.
    const struct {
        QString group;
        const char *message;
    } cases[] = {
        {master, "NOAUTH"},
        {QStringLiteral("elsewhere"), "knows no group named \"elsewhere\""},
    };
    // The two messages tell how far the test got. With the real group the Sentinel names the
    // master, which answers NOAUTH. With "elsewhere" the Sentinel's answer already ends it, and no
    // master is contacted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        editor->edSentinelMasterName->setText(c.group);
        editor->btTestConnectionClick();
        // Relies on the click setting the bar to its loading style before it returns. In the
        // second round the bar still holds the first error, which would otherwise end this wait at
        // once.
        ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() != nbsLoading; }, 15000));
        EXPECT_EQ(editor->NotificationBar()->GetStyle(), nbsError);
        EXPECT_TRUE(editor->NotificationBar()->Message().contains(QString::fromLatin1(c.message)))
            << editor->NotificationBar()->Message().toStdString();
    }
}

TEST_F(ConnectionDatabasesTest, EveryFileEditHasAPickerAndACancelledOneChangesNothing)
{
    TConnectionForm *editor = Prepared(ccSQLITE);
    QList<TFilePickerMode> modes;
    QString answer;
    // The replacement reads the answer at the moment of each call, so the loop can switch between
    // cancelling and picking without installing another one.
    FilePickerReplacement() = [&](TFilePickerMode AMode, const QString &, const QString &) {
        modes.append(AMode);
        return answer;
    };
    for (QLineEdit *edit : {editor->edClientKey, editor->edClientCert, editor->edCACert, editor->edSshPrivateKey,
                            editor->edHTTPClientKey, editor->edHTTPClientCert, editor->edHTTPCACert,
                            editor->edSentinelClientKey, editor->edSentinelClientCert, editor->edSentinelCACert,
                            editor->edDatabaseFile}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        QAction *button = editor->FilePickerButton(edit);
        ASSERT_NE(button, nullptr);
        // Enabled by hand, so the result does not depend on which options of the editor are
        // ticked.
        edit->setEnabled(true);
        edit->setText(QStringLiteral("before"));
        // The first press cancels, with an empty answer; the second one picks a file.
        answer.clear();
        button->trigger();
        EXPECT_EQ(edit->text(), QStringLiteral("before"));
        // Each edit gets a path of its own, such as /keys/edClientKey, so a button that wrote into
        // another edit would be noticed.
        answer = QStringLiteral("/keys/") + edit->objectName();
        button->trigger();
        EXPECT_EQ(edit->text(), answer);
    }
    // The SQLite file is opened when it exists, named when it is new.
    modes.clear();
    editor->rbExisting->setChecked(true);
    editor->RunFilePicker(editor->edDatabaseFile);
    editor->rbSQLite3->setChecked(true);
    editor->RunFilePicker(editor->edDatabaseFile);
    // Exactly two calls are expected, in this order; the modes gathered by the loop were cleared
    // for that reason.
    EXPECT_EQ(modes, QList<TFilePickerMode>({fpOpenFile, fpSaveFile}));

    FolderPickerReplacement() = [](const QString &, const QString &) { return QStringLiteral("/settings"); };
    editor->edSettingSavePath->setEnabled(true);
    editor->FilePickerButton(editor->edSettingSavePath)->trigger();
    // Reset here because TearDown clears the file picker's replacement but not the folder
    // picker's.
    FolderPickerReplacement() = nullptr;
    EXPECT_EQ(editor->edSettingSavePath->text(), QStringLiteral("/settings"));
}

} // namespace connections_ConnectionDatabasesTest
