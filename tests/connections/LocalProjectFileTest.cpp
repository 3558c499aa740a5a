// The local project on disk: a connection saved by the editor's form
// service is there again, whole and usable, in the next context.
#include "CCZelmora.h"
#include "KorAbi.h"
#include "KorInterface.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

namespace connections_LocalProjectFileTest {

using namespace libkorInterface;

// Property numbers count per kind of object, so the same number can mean different things: 10 is
// the active settings on a connection but the connection list on a project, and 22 is the database
// file in SQLite settings but the password in PostgreSQL ones.
constexpr qint32 LocalFileServerName = 0;
constexpr qint32 LocalFileServerDisplayName = 2;
constexpr qint32 LocalFileActiveSettings = 10;
constexpr qint32 LocalFileProjectConnections = 10;
constexpr qint32 SQLiteDatabaseFile = 22;
constexpr qint32 PGSQLHostname = 1;

// Every test of this program saves into a settings folder of its own, so no
// run sees connections that an earlier run saved.
class FreshSettingsFolder : public ::testing::Environment {
public:
    void SetUp() override { qputenv("ZELMORA_SETTINGS_DIR", m_folder.path().toLocal8Bit()); }

private:
    // Belongs to the environment object, so the folder exists as long as GoogleTest keeps that
    // object and is removed with it.
    QTemporaryDir m_folder;
};
// Registration has to happen before the tests start, which initialising a namespace-level variable
// ensures. GoogleTest takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment *const freshSettings =
    ::testing::AddGlobalTestEnvironment(new FreshSettingsFolder);

// Runs a test against a context whose settings folder is its own, and can close that context and
// open another over the same folder. What a test finds after restart() must therefore have come
// from disk. GoogleTest builds a new fixture for each test, so the two temporary folders start
// empty every time.
class LocalProjectFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        // Keeps the folder set for the whole program, which TearDown puts back.
        previous = qgetenv("ZELMORA_SETTINGS_DIR");
        // Must come before start(), since the settings folder is read when the context is made.
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toLocal8Bit());
        start();
    }
    void TearDown() override
    {
        // The context is closed while the variable still names this test's folder.
        stop();
        qputenv("ZELMORA_SETTINGS_DIR", previous);
    }

    void start() { facade.FCCHandle = kor::contextCreate(KorInterfaceVersion); }
    // Form services go before the context they were made in. Clearing the list keeps a later
    // stop(), such as the one in TearDown, from deleting them a second time.
    void stop()
    {
        for (void *service : services)
            facade.deleteFormService(service);
        services.clear();
        kor::contextDestroy(facade.FCCHandle);
        facade.FCCHandle = nullptr;
    }
    // Object handles taken before this call belong to the destroyed context, so tests look their
    // connections up again afterwards.
    void restart()
    {
        stop();
        start();
    }

    // Opens a read access on the object, hands the accessor to work and closes the access before
    // returning. The result is held in a variable, so work has to return something; text() returns
    // a dummy 0 for that reason. An accessor must not be kept beyond the call.
    template <class Work> auto read(void *handle, Work work)
    {
        void *accessor = kor::beginReadAccess(facade.FCCHandle, handle);
        auto value = work(accessor);
        kor::endAccess(facade.FCCHandle, accessor);
        return value;
    }
    // The counterpart of read() for changes; whatever work returns is dropped.
    template <class Work> void write(void *handle, Work work)
    {
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, handle);
        work(accessor);
        kor::endAccess(facade.FCCHandle, accessor);
    }
    // Reads the project from property 3 of the context's root object. The index -1 is passed for
    // properties that aren't lists, whereas connectionNamed() passes a real position.
    void *project()
    {
        return read(kor::getZelmoraContext(facade.FCCHandle), [](void *a) { return kor::objectReadObject(a, 3, -1); });
    }
    std::string text(void *handle, qint32 property)
    {
        char *value = nullptr;
        read(handle, [&](void *a) {
            kor::objectReadString(a, property, -1, &value);
            return 0;
        });
        // The text is copied before the library's string is freed. A null string becomes "", so
        // callers can't tell an unset property from an empty one.
        std::string result = value ? value : "";
        kor::stringFree(value);
        return result;
    }
    // The handle outlives the access it was read through, and callers open a new access on it.
    void *handleOf(void *object, qint32 property)
    {
        return read(object, [&](void *a) { return kor::objectReadObject(a, property, -1); });
    }
    // The local project's connection of that name, or nil.
    void *connectionNamed(const std::string &name)
    {
        // Compares names exactly and returns the first match, so a test that saved two connections
        // of one name would see just the earlier in the list.
        void *local = project();
        const int count = read(local, [](void *a) { return kor::objectReadListCount(a, LocalFileProjectConnections); });
        for (int index = 0; index < count; ++index) {
            void *server = read(local, [&](void *a) { return kor::objectReadObject(a, LocalFileProjectConnections, index); });
            if (text(server, LocalFileServerName) == name)
                return server;
        }
        return nullptr;
    }
    void *service(TCMFormType formType)
    {
        void *made = facade.createFormService(formType);
        // Recorded at once so that stop() deletes it; callers don't own the service they get.
        services.push_back(made);
        facade.setFormServiceUsingHolder(made, project());
        facade.openFormService(made);
        return made;
    }
    // Goes through the editor's steps: prepare a new object, complete its working copy, change
    // that copy, save. Form type, server type and property number must fit together, as with
    // FormTypeConnForm_SQLITE, Server_SQLITE and SQLiteDatabaseFile. The result is the save's own,
    // where the tests expect 0 for success.
    qint32 saveNew(TCMFormType formType, TCMObjectType serverType, const std::string &name, qint32 fileProperty,
                   const std::string &value)
    {
        void *editor = service(formType);
        facade.designFormPrepareNewObject(editor, project(), serverType);
        facade.connFormCompleteWorkingCopy(editor);
        // Edits go to this working object, and the connection appears in the project through the
        // save below.
        void *working = facade.designFormGetDirtyObjectRef(editor);
        write(working, [&](void *a) { kor::objectWriteString(a, LocalFileServerName, name.c_str(), -1); });
        write(handleOf(working, LocalFileActiveSettings),
              [&](void *a) { kor::objectWriteString(a, fileProperty, value.c_str(), -1); });
        // True goes with a new object; the test that edits an existing connection passes false.
        return facade.connFormSave(editor, true);
    }

    TCCZelmora facade;
    std::vector<void *> services;
    QTemporaryDir settings;
    // Holds databases the tests create, apart from the settings folder.
    QTemporaryDir files;
    QByteArray previous;
};

TEST_F(LocalProjectFileTest, ASavedConnectionSurvivesARestart)
{
    const std::string database = files.filePath(QStringLiteral("kept.db")).toStdString();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    // SQLite creates the file on disk when something is first written, so opening alone would
    // leave nothing to connect to later.
    sqlite3_exec(db, "CREATE TABLE t(a)", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    ASSERT_EQ(saveNew(FormTypeConnForm_SQLITE, Server_SQLITE, "kept", SQLiteDatabaseFile, database), 0);
    // A system without a client here still saves its settings.
    ASSERT_EQ(saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "pg", PGSQLHostname, "db.example"), 0);
    // Looked for before the restart, which shows that saving writes the file without waiting for
    // the context to close.
    EXPECT_TRUE(QFile::exists(settings.filePath(QStringLiteral("LocalConnections.json"))));

    restart();
    void *kept = connectionNamed("kept");
    ASSERT_NE(kept, nullptr);
    void *active = handleOf(kept, LocalFileActiveSettings);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(text(active, SQLiteDatabaseFile), database);
    void *pg = connectionNamed("pg");
    ASSERT_NE(pg, nullptr);
    EXPECT_EQ(text(handleOf(pg, LocalFileActiveSettings), PGSQLHostname), "db.example");

    // Usable as any connection: edited, tested and saved again.
    void *editor = service(FormTypeConnForm_SQLITE);
    // An existing connection is prepared and fetched before its working copy is completed, the
    // step that saveNew() doesn't have.
    facade.designFormPrepareExistingObject(editor, kept);
    facade.designFormFetch(editor);
    facade.connFormCompleteWorkingCopy(editor);
    // Here 1 is the expected answer, unlike the save, where it is 0.
    EXPECT_EQ(facade.connFormTestConnnection(editor, nullptr, nullptr), 1);
    write(facade.designFormGetDirtyObjectRef(editor),
          [](void *a) { kor::objectWriteString(a, LocalFileServerName, "renamed", -1); });
    ASSERT_EQ(facade.connFormSave(editor, false), 0);

    restart();
    // The old name must be gone: finding both would mean the save had added a connection instead
    // of changing the one it was opened on. The untouched "pg" shows that rewriting the file keeps
    // the others.
    EXPECT_EQ(connectionNamed("kept"), nullptr);
    ASSERT_NE(connectionNamed("renamed"), nullptr);
    EXPECT_NE(connectionNamed("pg"), nullptr);
}

TEST_F(LocalProjectFileTest, RenamesAndDeletesOfConnectionsSurviveARestart)
{
    ASSERT_EQ(saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "first", PGSQLHostname, "one.example"), 0);
    ASSERT_EQ(saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "second", PGSQLHostname, "two.example"), 0);
    // Renaming and deleting go straight through the facade with no form service and no save call,
    // so these calls must themselves bring the change to disk.
    ASSERT_TRUE(facade.renameObject(connectionNamed("first"), QStringLiteral("primary")));
    ASSERT_TRUE(facade.deleteObject(connectionNamed("second"), false, libkorInterface::TCMForeignKeyChecksType(0)));

    restart();
    EXPECT_EQ(connectionNamed("first"), nullptr);
    EXPECT_EQ(connectionNamed("second"), nullptr);
    void *primary = connectionNamed("primary");
    ASSERT_NE(primary, nullptr);
    // The host proves that this is the first connection under a new name, with its settings
    // intact.
    EXPECT_EQ(text(handleOf(primary, LocalFileActiveSettings), PGSQLHostname), "one.example");
}

// A connection copied into the local project is written like a saved one.
TEST_F(LocalProjectFileTest, ACopiedConnectionSurvivesARestart)
{
    ASSERT_EQ(saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "first", PGSQLHostname, "one.example"), 0);
    // The target is the project that already holds "first", so the copy gets the name "first
    // copy".
    ASSERT_TRUE(facade.copyServer(connectionNamed("first"), project(), false, true));
    ASSERT_NE(connectionNamed("first copy"), nullptr);

    restart();
    void *copy = connectionNamed("first copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(text(handleOf(copy, LocalFileActiveSettings), PGSQLHostname), "one.example");
    EXPECT_NE(connectionNamed("first"), nullptr);
}

// Every list orders connections by their display names: a saved one has
// its name as display name, and so has one of a file an older run wrote
// with the display name left empty.
TEST_F(LocalProjectFileTest, AConnectionIsShownUnderItsNameAlsoFromAnOlderFile)
{
    ASSERT_EQ(saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales 10", PGSQLHostname, "one.example"), 0);
    // saveNew() writes property 0 alone, so the display name in property 2 was filled in by the
    // library.
    EXPECT_EQ(text(connectionNamed("sales 10"), LocalFileServerDisplayName), "sales 10");
    // The context is closed before the file is edited, so that start() below has to read the
    // edited version.
    stop();
    QFile file(settings.filePath(QStringLiteral("LocalConnections.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString content = QString::fromUtf8(file.readAll());
    file.close();
    // Its display name (property 2) written empty, as older runs did.
    const QRegularExpression displayName(QStringLiteral("(\"number\"\\s*:\\s*2\\s*,\\s*\"kind\"\\s*:\\s*\"[^\"]*\"\\s*,"
                                                        "\\s*\"value\"\\s*:\\s*)\"sales 10\""));
    // Guards the edit: if the file's layout no longer fitted the pattern, the replacement would
    // change nothing and the test would pass without trying an empty display name.
    ASSERT_TRUE(content.contains(displayName));
    // Group 1 holds everything up to the value and is put back, so "value": "sales 10" becomes
    // "value": "". The name has the same text but stands under number 0, which the pattern doesn't
    // match.
    content.replace(displayName, QStringLiteral("\\1\"\""));
    // The new content is eight characters shorter, so leftovers of the old file would spoil its
    // end.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content.toUtf8());
    file.close();

    start();
    void *sales = connectionNamed("sales 10");
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(text(sales, LocalFileServerDisplayName), "sales 10");
}

// A password that the user did not ask to keep serves the session only: the
// connection is written without it, while a kept one outlives a restart.
TEST_F(LocalProjectFileTest, OnlyAKeptPasswordIsWritten)
{
    constexpr qint32 PGSQLPassword = 22;
    constexpr qint32 PGSQLSavePassword = 23;
    // The two passwords share no text that would make the search of the file below ambiguous.
    const struct {
        const char *name;
        const char *password;
        bool keep;
    } cases[] = {{"kept", "kept-password-1", true}, {"session", "session-password-2", false}};
    for (const auto &c : cases) {
        // Follows the steps of saveNew(), written out because password and keep flag are both set
        // on the settings object.
        void *editor = service(FormTypeConnForm_PGSQL);
        facade.designFormPrepareNewObject(editor, project(), Server_PGSQL);
        facade.connFormCompleteWorkingCopy(editor);
        void *working = facade.designFormGetDirtyObjectRef(editor);
        write(working, [&](void *a) { kor::objectWriteString(a, LocalFileServerName, c.name, -1); });
        write(handleOf(working, LocalFileActiveSettings), [&](void *a) {
            kor::objectWriteString(a, PGSQLPassword, c.password, -1);
            kor::objectWriteBool(a, PGSQLSavePassword, c.keep, -1);
        });
        ASSERT_EQ(facade.connFormSave(editor, true), 0) << c.name;
        // Still there for the rest of the session.
        EXPECT_EQ(text(handleOf(connectionNamed(c.name), LocalFileActiveSettings), PGSQLPassword), c.password);
    }
    QFile file(settings.filePath(QStringLiteral("LocalConnections.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes, so the text would be found under whichever property it had been
    // written.
    EXPECT_FALSE(file.readAll().contains("session-password-2"));

    restart();
    for (const auto &c : cases) {
        void *connection = connectionNamed(c.name);
        ASSERT_NE(connection, nullptr) << c.name;
        // For "session" the expected value is "", which text() returns for a null string as well
        // as an empty one.
        EXPECT_EQ(text(handleOf(connection, LocalFileActiveSettings), PGSQLPassword), c.keep ? c.password : "")
            << c.name;
    }
}

TEST_F(LocalProjectFileTest, AnUnreadableFileIsLeftAsItIs)
{
    const QString path = settings.filePath(QStringLiteral("LocalConnections.json"));
    {
        // The inner block closes the file, and so flushes it, before the restart reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a project");
    }
    restart();
    // Unreadable content must still leave a context with a local project.
    EXPECT_NE(project(), nullptr);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared after both closing the old context and opening the new one, so neither may have
    // written over the file.
    EXPECT_EQ(file.readAll(), QByteArray("not a project"));
}

} // namespace connections_LocalProjectFileTest
