// The connection editor over the real libkor: pages per system, titles,
// checks before saving, the caller's veto, closing while preparing, and the
// test bar for SQLite files.
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "Connection.h"
#include "KorAbi.h"
#include "MessageDialog.h"
#include "NotificationBar.h"
#include "RuntimeLibrary.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace libkorInterface;

template <class Condition> bool WaitFor(Condition condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ConnectionFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        CoreFacade = &facade;
        ThreadCenter = new TZelmoraThreadCenter;
        NotificationCenter = new TCONotificationCenter(facade.FCCHandle);
        zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            messages.append(text);
            return 1;
        });
    }
    void TearDown() override
    {
        delete form.data();
        QApplication::processEvents();
        zplatform::SetMessageDialogHook({});
        ThreadCenter->WaitThreadsTerminate();
        delete NotificationCenter;
        NotificationCenter = nullptr;
        delete ThreadCenter;
        ThreadCenter = nullptr;
        CoreFacade = nullptr;
        kor::contextDestroy(facade.FCCHandle);
    }

    void *project()
    {
        void *product = kor::getZelmoraContext(facade.FCCHandle);
        void *accessor = kor::beginReadAccess(facade.FCCHandle, product);
        void *local = kor::objectReadObject(accessor, 3, -1);
        kor::endAccess(facade.FCCHandle, accessor);
        return local;
    }

    TConnectionForm *Prepared(TCCConnType type, qint32 provider = 0)
    {
        form = new TConnectionForm;
        bool prepared = false;
        form->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
        form->PrepareShowLibKor(type, provider, nullptr, project(), false);
        EXPECT_TRUE(WaitFor([&] { return prepared; }));
        form->AfterPrepareEvent = nullptr;
        return form;
    }

    TCCZelmora facade;
    QPointer<TConnectionForm> form;
    QStringList messages;
    QTemporaryDir dir;
};

TEST_F(ConnectionFormTest, PagesPerSystem)
{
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
    };
    for (const Case &c : cases) {
        TConnectionForm *editor = Prepared(c.type);
        for (const QString &page : QString::fromLatin1(c.visible).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(editor->IsPageVisible(page)) << c.type << " " << page.toStdString();
        for (const QString &page : QString::fromLatin1(c.hidden).split(' ', Qt::SkipEmptyParts))
            EXPECT_FALSE(editor->IsPageVisible(page)) << c.type << " " << page.toStdString();
        delete editor;
    }
}

TEST_F(ConnectionFormTest, SQLiteGeneralPageAndFileModes)
{
    TConnectionForm *editor = Prepared(ccSQLITE);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Connection (SQLite)"));
    EXPECT_EQ(editor->Pages()->tabText(editor->Pages()->indexOf(editor->tsDatabases)),
              QStringLiteral("Attached Databases"));
    EXPECT_TRUE(editor->rbExisting->isChecked());
    EXPECT_TRUE(editor->btTestConnection->isEnabled());

    editor->ckSQLiteEncrypted->setChecked(true);
    editor->rbSQLite2->setChecked(true);
    editor->rbSQLite2Click();
    EXPECT_FALSE(editor->ckSQLiteEncrypted->isChecked());
    EXPECT_FALSE(editor->ckSQLiteEncrypted->isEnabled());
    EXPECT_FALSE(editor->btTestConnection->isEnabled());
    editor->rbExisting->setChecked(true);
    editor->rbExistingClick();
    EXPECT_TRUE(editor->btTestConnection->isEnabled());
}

TEST_F(ConnectionFormTest, EndpointCaptionAndProviderTitle)
{
    TConnectionForm *editor = Prepared(ccMYSQL, 1);
    EXPECT_EQ(editor->laHost->text(), QStringLiteral("Endpoint:"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Connection (Amazon RDS for MySQL)"));
}

TEST_F(ConnectionFormTest, AFailedCheckWarnsAndSavesNothing)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    editor->ckSSH->setChecked(true);
    editor->edSshHost->setText(QStringLiteral("gate"));
    editor->edSshUserName->setText(QStringLiteral("me"));
    editor->edSshPort->clear();
    editor->btOKClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("SSH Host, Port and User name must be entered"));
    EXPECT_EQ(facade.designFormGetContextObjectRef(editor->CSFormHandle()), nullptr);
    EXPECT_TRUE(editor->btOK->isEnabled());
}

TEST_F(ConnectionFormTest, AVetoLeavesTheEditorOpenAndEnabled)
{
    TConnectionForm *editor = Prepared(ccSQLITE);
    bool asked = false, saved = false;
    editor->CanSaveEvent = [&asked](QObject *, TCMServer *) {
        asked = true;
        return false;
    };
    editor->AfterOKEvent = [&saved](QObject *) { saved = true; };
    editor->edConnectionName->setText(QStringLiteral("vetoed"));
    editor->btOKClick();
    ASSERT_TRUE(WaitFor([&] { return asked && editor->windowTitle() == QStringLiteral("New Connection (SQLite)"); }));
    EXPECT_FALSE(saved);
    EXPECT_EQ(editor->result(), 0);
    EXPECT_TRUE(editor->btOK->isEnabled());
    EXPECT_TRUE(editor->edConnectionName->isEnabled());
    EXPECT_EQ(facade.designFormGetContextObjectRef(editor->CSFormHandle()), nullptr);
}

TEST_F(ConnectionFormTest, ClosingWhilePreparingDoesNothingLater)
{
    bool prepared = false;
    auto *editor = new TConnectionForm;
    editor->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
    editor->PrepareShowLibKor(ccSQLITE, 0, nullptr, project(), false);
    delete editor;
    ThreadCenter->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_FALSE(prepared);
}

TEST_F(ConnectionFormTest, TestBarForAnExistingAndAMissingFile)
{
    const QString existing = dir.filePath(QStringLiteral("a.db"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(existing.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(a)", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    TConnectionForm *editor = Prepared(ccSQLITE);
    editor->edDatabaseFile->setText(existing);
    editor->btTestConnectionClick();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Testing - New Connection (SQLite)"));
    EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Testing connection..."));
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsReady; }));
    EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Connection Successful"));
    EXPECT_TRUE(editor->NotificationBar()->Message().startsWith(QStringLiteral("Server Version: 3.")));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Connection (SQLite)"));

    const QString missing = dir.filePath(QStringLiteral("none.db"));
    editor->edDatabaseFile->setText(missing);
    editor->btTestConnectionClick();
    ASSERT_TRUE(WaitFor([&] { return editor->NotificationBar()->GetStyle() == nbsError; }));
    EXPECT_EQ(editor->NotificationBar()->Title(), QStringLiteral("Test Failed"));
    EXPECT_TRUE(editor->NotificationBar()->Message().contains(QStringLiteral("does not exist")));
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
