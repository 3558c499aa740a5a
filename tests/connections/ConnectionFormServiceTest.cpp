// The connection editor's form services in the real libkor: whole working
// copies, SQLite tests, cancelling, and saving new SQLite 3 files.
#include "CCZelmora.h"
#include "AskPasswordHostKey.h"
#include "KorAbi.h"
#include "KorInterface.h"
#include "KorNotifications.h"
#include "LockedSshKey.h"
#include "LoopbackListener.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace connections_ConnectionFormServiceTest {

using namespace libkorInterface;

// Property numbers of connections shared with the program's classes.
constexpr qint32 ServerName = 0;
// Property numbers count within one class, so a value means nothing without the object it is used
// on: 10 is the active settings on a connection but the connections list on a project, and 0 is a
// name on a connection or a profile but the file choice on the SQLite form. Passing a number to an
// accessor of the wrong object reads or writes an unrelated property.
constexpr qint32 ServerVersionStr = 5;
constexpr qint32 FormServiceActiveSettings = 10;
// In the working copies made here the default settings and the active settings are one object;
// copying or adding a profile leaves that so, which the profile tests check by comparing the two
// handles.
constexpr qint32 DefaultSettings = 11;
constexpr qint32 Profiles = 12;
constexpr qint32 ProfileName = 0;
constexpr qint32 ProjectConnections = 10;
// This lives on the settings object, not on the connection, so it is written through the handle
// that FormServiceActiveSettings yields.
constexpr qint32 SQLiteDatabaseFile = 22;
constexpr qint32 PGSQLSSHTunnel = 36;
constexpr qint32 PGSQLSSL = 38;
// The copy-and-save test uses this plain string as a marker it can change and compare; the tests
// that really connect write PGSQLHost instead.
constexpr qint32 PGSQLHostname = 1;
// This one belongs to the form object from obtainFormServiceCMFormRef, not to the connection or
// its settings. newSQLiteService therefore needs two separate writes.
constexpr qint32 SQLiteFileChoice = 0;
// PostgreSQL settings reached by the driver.
constexpr qint32 PGSQLHost = 18;
constexpr qint32 PGSQLPort = 19;
constexpr qint32 PGSQLUser = 21;
constexpr qint32 PGSQLPassword = 22;
constexpr qint32 PGSQLInitialDatabase = 26;

// Both texts are copied into strings of its own, so a test can still read them after the
// notification that carried them has ended.
struct Posted {
    std::string name;
    std::string message;
};
// Held for each touch of posted, because CancellingReturnsAtOnce runs a connection test on a
// second thread while the test body goes on in the first.
std::mutex postedLock;
// Notifications in order of arrival, shared by the whole process. SetUp empties it, and a test
// that counts failures for one step empties it again just before that step.
std::vector<Posted> posted;

// The function behind the notification centre. It reads only the notification's name and its user
// info, and stores copies of both; failures() later picks from the result by name.
void dispatch(void *, void *, const char *, const char *notificationName, void *, void *ccUserInfo, void *)
{
    // A view of the user info as two leading string pointers. The cast below relies on this
    // layout, so the order and types of the fields must agree with what the library passes.
    struct Record {
        const char *message;
        const char *url;
    };
    const auto *record = static_cast<const Record *>(ccUserInfo);
    std::lock_guard locker(postedLock);
    // Missing user info or a missing message is stored as an empty text, so a notification without
    // a message still counts as one entry.
    posted.push_back({notificationName, record && record->message ? record->message : ""});
}

// Fixture for the tests below. A test usually gets a form service from newService, takes its
// working copy, reaches the settings in it through handleOf, fills them with write, runs a
// connection test or a save, and then looks at the returned status, at failures() and at what the
// objects now hold.
class ConnectionFormServiceTest : public ::testing::Test {
protected:
    // The library is loaded once for the suite and unloaded after its last test; the context, the
    // notification centre and the services are made anew for each test.
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so a library that did not
        // load is reported here and not as a crash in the first call into it.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        // The context comes first: the notification centre is created from it, and each accessor
        // opened by read and write is too.
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        center = kor::notificationCenterCreate(facade.FCCHandle, &dispatch);
        std::lock_guard locker(postedLock);
        // The list outlives the fixture, so without this the failures of the previous test would
        // be counted in this one.
        posted.clear();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of creation: first the services, which the centre's
        // observers name, then the centre, then the context that both were made with.
        for (void *service : services)
            facade.deleteFormService(service);
        kor::notificationCenterDestroy(center);
        kor::contextDestroy(facade.FCCHandle);
    }

    // Runs work with a read accessor for handle and passes its result on. Work has to return a
    // value, since the result is held in a variable until the access is closed; a caller with
    // nothing to return gives back a dummy 0, as text() does.
    template <class Work> auto read(Work work, void *handle)
    {
        void *accessor = kor::beginReadAccess(facade.FCCHandle, handle);
        // Work runs while the access is open. The accessor must not be kept beyond this, because
        // the next line ends it.
        auto value = work(accessor);
        kor::endAccess(facade.FCCHandle, accessor);
        return value;
    }
    // The writing counterpart of read: one call is one access, so a test that fills several
    // properties of one object does so in a single lambda. Another object, such as the tunnel
    // below the settings, needs a call of its own.
    template <class Work> void write(void *handle, Work work)
    {
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, handle);
        work(accessor);
        kor::endAccess(facade.FCCHandle, accessor);
    }
    // Looks the project up again at each call, starting from the context, so it follows the
    // current context and needs no field in the fixture.
    void *project()
    {
        void *product = kor::getZelmoraContext(facade.FCCHandle);
        return read([&](void *a) { return kor::objectReadObject(a, 3, -1); }, product);
    }
    // Reads a string property as a std::string. Null and empty both come back as "", so a test
    // cannot tell an unset property from an emptied one by this.
    std::string text(void *handle, qint32 property)
    {
        char *value = nullptr;
        // The string arrives through the pointer parameter; the 0 is there only because read needs
        // something to return.
        read([&](void *a) { kor::objectReadString(a, property, -1, &value); return 0; }, handle);
        // Copied before stringFree below releases the library's own string.
        std::string result = value ? value : "";
        kor::stringFree(value);
        return result;
    }
    // Follows a property that refers to another object. The handle is used after the access has
    // closed, and calls can be nested to go further down, as from a connection to its settings to
    // their SSH tunnel.
    void *handleOf(void *object, qint32 property)
    {
        return read([&](void *a) { return kor::objectReadObject(a, property, -1); }, object);
    }
    // Whether object lies below (or is) root.
    bool inside(void *object, void *root)
    {
        // Climbs from the object through its parents. The object itself is compared first, so
        // inside(x, x) is true; a null object skips the loop and gives false, so a missing
        // sub-object cannot pass for one that lies below root.
        for (void *at = object; at; at = kor::objectGetParent(at))
            if (at == root)
                return true;
        return false;
    }

    // Opens an editor on a new connection of one database system. The order matters: the holder is
    // set and the service opened before the new object is prepared, and the working copy is
    // completed only once that object exists.
    void *newService(TCMFormType formType, TCMObjectType serverType)
    {
        void *service = facade.createFormService(formType);
        // Registered for deletion at once, so the service is still released when an assertion ends
        // the test early.
        services.push_back(service);
        facade.setFormServiceUsingHolder(service, project());
        facade.openFormService(service);
        facade.designFormPrepareNewObject(service, project(), serverType);
        // After this the tests expect the working copy to have its settings, and those to have
        // their tunnel and SSL objects; the writes in the tests depend on it.
        facade.connFormCompleteWorkingCopy(service);
        // Both observers name this service as the sender and end in dispatch. Only the first name
        // is counted by failures(); the progress messages land in the same list and are left out
        // there.
        kor::notificationCenterAddObserver(center, this, this, "OnAny", "CCConnFormTestConnectionFailed", service,
                                           nullptr);
        kor::notificationCenterAddObserver(center, this, this, "OnAny",
                                           "CCConnFormTestConnectionMessageChanged", service, nullptr);
        return service;
    }
    // Opens an editor for a SQLite file with the path and the kind of file set. In the tests
    // below, choice 0 goes with a file that should exist, 1 with the SQLite 2 kind that is
    // refused, and 2 with a new SQLite 3 file made on saving.
    void *newSQLiteService(const QString &file, qint32 choice = 0)
    {
        void *service = newService(FormTypeConnForm_SQLITE, Server_SQLITE);
        void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
        // The UTF-8 bytes are a temporary that lives until the end of the full call, long enough
        // for the pointer taken from it.
        write(settings, [&](void *a) { kor::objectWriteString(a, SQLiteDatabaseFile, file.toUtf8().constData(), -1); });
        write(facade.obtainFormServiceCMFormRef(service),
              [&](void *a) { kor::objectWriteInt(a, SQLiteFileChoice, choice, -1); });
        return service;
    }
    // Returns a copy of the failure notifications taken under the lock. The order of arrival is
    // kept, so back() is the latest failure and [0] the first since the list was last emptied.
    std::vector<Posted> failures()
    {
        std::lock_guard locker(postedLock);
        std::vector<Posted> found;
        for (const Posted &p : posted)
            if (p.name == "CCConnFormTestConnectionFailed")
                found.push_back(p);
        return found;
    }
    // Makes a real SQLite 3 file. The table is needed: creating it makes SQLite write its header
    // and first page, which merely opening a new file does not.
    static void makeDatabase(const QString &path)
    {
        sqlite3 *db = nullptr;
        // An ASSERT returns from this helper only, not from the test that called it; that also is
        // why the helper returns void.
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE t(a)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // Carries the context handle in FCCHandle, which SetUp fills and the helpers pass to the
    // library.
    TCCZelmora facade;
    void *center = nullptr;
    // The services this test has to delete, filled by newService and by a test that creates a
    // service itself.
    std::vector<void *> services;
    // A directory for each test. Qt removes it with its contents when the fixture is destroyed,
    // which is after TearDown has deleted the services.
    QTemporaryDir dir;
};

// Checks ownership by climbing the parents: the settings, the SSH tunnel and the SSL object must
// all lead up to the working copy, so that none is shared with another connection.
TEST_F(ConnectionFormServiceTest, ANewConnectionHoldsItsOwnProfileAndTunnels)
{
    void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    void *working = facade.designFormGetDirtyObjectRef(service);
    ASSERT_NE(working, nullptr);
    void *settings = handleOf(working, FormServiceActiveSettings);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(inside(settings, working));
    for (qint32 part : {PGSQLSSHTunnel, PGSQLSSL}) {
        void *sub = handleOf(settings, part);
        ASSERT_NE(sub, nullptr) << part;
        EXPECT_TRUE(inside(sub, working)) << part;
    }
    // Server_PGSQL went in when the object was prepared; the library's own connection type has to
    // follow from it.
    EXPECT_EQ(kor::objectGetConnType(working), std::uint32_t(ccPGSQL));
}

// Saving copies the connection with its settings and their sub-objects; an
// edit saved back into it leaves every settings object below the connection.
TEST_F(ConnectionFormServiceTest, EditingACopyLeavesTheConnectionUntilSaved)
{
    void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    void *working = facade.designFormGetDirtyObjectRef(service);
    // The name belongs to the connection and the host to its settings, so the two writes go to two
    // objects. The save below has to take both along.
    write(working, [](void *a) { kor::objectWriteString(a, ServerName, "pg1", -1); });
    write(handleOf(working, FormServiceActiveSettings), [](void *a) { kor::objectWriteString(a, PGSQLHostname, "h1", -1); });
    // The tests pass true when saving a new connection and false when saving the edit of an
    // existing one; 0 means that it was saved.
    ASSERT_EQ(facade.connFormSave(service, true), 0);
    // Asked for after the save, when it is the stored connection under the project and no longer
    // the working copy.
    void *saved = facade.designFormGetContextObjectRef(service);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(kor::objectGetParent(saved), project());
    EXPECT_TRUE(inside(handleOf(saved, FormServiceActiveSettings), saved));
    // Two steps down, from the saved connection to its settings to their tunnel: the copy has to
    // be deep, or the tunnel would still hang below the working copy.
    EXPECT_TRUE(inside(handleOf(handleOf(saved, FormServiceActiveSettings), PGSQLSSHTunnel), saved));

    // Edit it in a second editor: the copy's profile is its own.
    void *editor = facade.createFormService(FormTypeConnForm_PGSQL);
    // This service is set up by hand because newService prepares a new object, while this editor
    // has to start from the saved one.
    services.push_back(editor);
    facade.openFormService(editor);
    facade.designFormPrepareExistingObject(editor, saved);
    // An existing object is fetched after it is prepared and before the working copy is completed.
    // Without the fetch there would be no stored content to edit, hence the ASSERT.
    ASSERT_TRUE(facade.designFormFetch(editor));
    facade.connFormCompleteWorkingCopy(editor);
    void *copy = facade.designFormGetDirtyObjectRef(editor);
    void *copySettings = handleOf(copy, FormServiceActiveSettings);
    ASSERT_TRUE(inside(copySettings, copy));
    EXPECT_EQ(text(copySettings, PGSQLHostname), "h1");
    write(copySettings, [](void *a) { kor::objectWriteString(a, PGSQLHostname, "h2", -1); });
    // The handle is looked up again from the saved connection. It must still say "h1" although the
    // copy already says "h2"; a shared settings object would show "h2" here.
    EXPECT_EQ(text(handleOf(saved, FormServiceActiveSettings), PGSQLHostname), "h1");
    ASSERT_EQ(facade.connFormSave(editor, false), 0);
    // Only the save carries "h2" over. The settings are looked up afresh, since saving may have
    // put another object in their place.
    EXPECT_EQ(text(handleOf(saved, FormServiceActiveSettings), PGSQLHostname), "h2");
    EXPECT_TRUE(inside(handleOf(saved, FormServiceActiveSettings), saved));
}

TEST_F(ConnectionFormServiceTest, TestingAnExistingSQLiteFile)
{
    const QString path = dir.filePath(QStringLiteral("existing.db"));
    makeDatabase(path);
    void *service = newSQLiteService(path);
    // The results of a connection test as the tests of this fixture expect them: 1 for success, 0
    // for one cancelled from outside, 2 for a failure or a cancelled prompt, 3 for a failure on
    // the way to or at the SSH server, and 4 for an HTTP tunnel. The two null arguments mean no
    // password prompt and no particular profile.
    EXPECT_EQ(facade.connFormTestConnnection(service, nullptr, nullptr), 1);
    // A successful test also writes the server's version into the working copy, which is empty
    // before it.
    EXPECT_FALSE(text(facade.designFormGetDirtyObjectRef(service), ServerVersionStr).empty());
    EXPECT_TRUE(failures().empty());
}

TEST_F(ConnectionFormServiceTest, TestingAMissingFileFailsWithoutMakingIt)
{
    const QString path = dir.filePath(QStringLiteral("missing.db"));
    void *service = newSQLiteService(path);
    EXPECT_EQ(facade.connFormTestConnnection(service, nullptr, nullptr), 2);
    // SQLite creates a missing file by default when it opens one for writing. A test that did so
    // would leave a stray database behind and report success.
    EXPECT_FALSE(QFile::exists(path));
    // An ASSERT, because the next line takes the first element; exactly one failure also rules out
    // a message posted twice.
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_NE(failures()[0].message.find("does not exist"), std::string::npos);
}

// Settings that cannot lead to a connection must each give one failure whose text tells the user
// what is missing or unsupported.
TEST_F(ConnectionFormServiceTest, ClearFailures)
{
    const struct {
        TCMFormType formType;
        TCMObjectType serverType;
        // Used by the SQLite row only; the other rows go through newService, which has no file
        // choice.
        qint32 choice;
        const char *says;
    } cases[] = {
        {FormTypeConnForm_SQLITE, Server_SQLITE, 1, "SQLite 2"},
        {FormTypeConnForm_ORA, Server_ORA, 0, "Oracle's Instant Client (its libclntsh.so)"},
        {FormTypeConnForm_MSSQL, Server_MSSQL, 0, "Give the login name"},
    };
    for (const auto &c : cases) {
        {
            // Emptied for each row, so that the count of exactly one below belongs to this row
            // alone.
            std::lock_guard locker(postedLock);
            posted.clear();
        }
        // The file x.db is not created for the SQLite row. The expected text names SQLite 2 all
        // the same, so the kind of file has to be judged before the missing file is.
        void *service = c.formType == FormTypeConnForm_SQLITE
                            ? newSQLiteService(dir.filePath(QStringLiteral("x.db")), c.choice)
                            : newService(c.formType, c.serverType);
        EXPECT_EQ(facade.connFormTestConnnection(service, nullptr, nullptr), 2) << c.says;
        ASSERT_EQ(failures().size(), 1u) << c.says;
        EXPECT_NE(failures()[0].message.find(c.says), std::string::npos) << failures()[0].message;
    }
}

TEST_F(ConnectionFormServiceTest, CancellingReturnsAtOnce)
{
    // Opening a pipe blocks until someone writes to it: a test that hangs.
    const QString path = dir.filePath(QStringLiteral("pipe.db"));
    // The pipe has no writer, so a reader's ordinary open of it waits without end. This gives a
    // hang that needs no server and no timing.
    ASSERT_EQ(mkfifo(path.toUtf8().constData(), 0600), 0);
    void *service = newSQLiteService(path);
    // The launch policy has to be async: a deferred call would not start until get(), and wait_for
    // would then report deferred and not timeout. The future also waits for its thread when
    // destroyed, so the call has to return for the test to end.
    auto result = std::async(std::launch::async, [&] { return facade.connFormTestConnnection(service, nullptr, nullptr); });
    // Still running after 200 milliseconds shows that the test really is blocked in the open, so
    // the cancel below has something to interrupt.
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    facade.connFormCancelTestConnection(service);
    // The call must come back while the pipe is still without a writer; five seconds are only a
    // generous upper limit for a slow machine.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // A cancelled test gives 0, which sets it apart from a failed one with 2.
    EXPECT_EQ(result.get(), 0);
    // Let the abandoned open finish.
    const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_NONBLOCK);
    // A non-blocking open for writing fails with a negative result when nobody is reading the pipe
    // any more. Then nothing is left waiting and there is nothing to close.
    if (fd >= 0)
        ::close(fd);
}

TEST_F(ConnectionFormServiceTest, ANewSQLite3FileIsMadeButNeverOverAnExistingFile)
{
    const QString fresh = dir.filePath(QStringLiteral("fresh.db"));
    // Choice 2 asks for a new SQLite 3 file; it is the save that makes it, not the preparation
    // here.
    void *service = newSQLiteService(fresh, 2);
    write(facade.designFormGetDirtyObjectRef(service), [](void *a) { kor::objectWriteString(a, ServerName, "s3", -1); });
    ASSERT_EQ(facade.connFormSave(service, true), 0);
    QFile made(fresh);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // A SQLite 3 database begins with a 16-byte header that holds this text and a closing zero
    // byte, so a file that is merely created empty fails here.
    EXPECT_TRUE(made.read(16).startsWith("SQLite format 3"));

    const QString taken = dir.filePath(QStringLiteral("taken.db"));
    {
        // The inner scope closes the file, so its bytes are on disk before the save looks at the
        // path.
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    void *second = newSQLiteService(taken, 2);
    // The save is refused with 2 because the path is taken. What counts is checked after it: the
    // seven bytes are still there, neither cut off nor overwritten.
    EXPECT_EQ(facade.connFormSave(second, true), 2);
    QFile kept(taken);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));

    // The SQLite 2 kind cannot be made, so saving is refused and leaves no file at the path.
    void *sqlite2 = newSQLiteService(dir.filePath(QStringLiteral("two.db")), 1);
    EXPECT_EQ(facade.connFormSave(sqlite2, true), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("two.db"))));
}

// A new database made with Encrypted ticked is encrypted from its first
// page with the password typed: its header is not SQLite's, plain SQLite
// cannot read it, and it opens with that password only.
TEST_F(ConnectionFormServiceTest, ANewEncryptedSQLite3FileOpensWithItsPasswordOnly)
{
    constexpr qint32 SQLiteIsEncrypted = 26, SQLiteEncryptPassword = 28;
    // Ticks encryption and sets the password on the active settings. It serves both the service
    // that makes the file and the services that open it later.
    const auto encrypt = [&](void *service, const char *password) {
        write(handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings), [&](void *a) {
            kor::objectWriteBool(a, SQLiteIsEncrypted, 1, -1);
            kor::objectWriteString(a, SQLiteEncryptPassword, password, -1);
        });
    };
    const QString fresh = dir.filePath(QStringLiteral("secret.db"));
    void *service = newSQLiteService(fresh, 2);
    write(facade.designFormGetDirtyObjectRef(service), [](void *a) { kor::objectWriteString(a, ServerName, "enc", -1); });
    // Has to come before the save, since the file is written with the password the settings hold
    // at that moment.
    encrypt(service, "open sesame");
    ASSERT_EQ(facade.connFormSave(service, true), 0);

    QFile made(fresh);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray head = made.read(16);
    // Checked on its own because an empty or short file would also pass the next check, which only
    // says what the first bytes are not.
    EXPECT_EQ(head.size(), 16);
    EXPECT_FALSE(head.startsWith("SQLite format 3")) << "the file is written in the clear";
    sqlite3 *plain = nullptr;
    // Opening succeeds even on an encrypted file, because SQLite reads the header only when it
    // first needs the database. Read-only also keeps this probe from changing the file.
    ASSERT_EQ(sqlite3_open_v2(fresh.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The first query makes SQLite read the header, and it reports that the file is no database.
    EXPECT_EQ(sqlite3_exec(plain, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    sqlite3_close(plain);

    // The second password differs from the right one by a single added character, so a comparison
    // of the beginning alone would let it through.
    const struct {
        const char *password;
        qint32 result;
    } opens[] = {{"open sesame", 1}, {"open sesame!", 2}};
    for (const auto &open : opens) {
        SCOPED_TRACE(open.password);
        {
            std::lock_guard locker(postedLock);
            posted.clear();
        }
        // A new service with the default choice 0 opens the finished file as an existing one, so
        // nothing is left over from the editor that made it.
        void *existing = newSQLiteService(fresh);
        encrypt(existing, open.password);
        EXPECT_EQ(facade.connFormTestConnnection(existing, nullptr, nullptr), open.result);
        // Ties the two ways of reporting together: a result of 1 comes with no failure
        // notification, a result of 2 with at least one.
        EXPECT_EQ(failures().empty(), open.result == 1);
        if (!failures().empty())
            EXPECT_NE(failures().back().message.find("password is wrong"), std::string::npos)
                << failures().back().message;
    }
}

// A new encrypted file is written in the cipher format its connection
// names, and a test reads it in the format named then.
TEST_F(ConnectionFormServiceTest, ANewEncryptedFileKeepsTheCipherFormatItsConnectionNames)
{
    constexpr qint32 SQLiteIsEncrypted = 26, SQLiteEncryptPassword = 28, SQLiteCipherName = 29;
    // The password is the same in each call, so the cipher name is the only thing that can decide
    // whether the file opens.
    const auto encrypt = [&](void *service, const char *cipherName) {
        write(handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings), [&](void *a) {
            kor::objectWriteBool(a, SQLiteIsEncrypted, 1, -1);
            kor::objectWriteString(a, SQLiteEncryptPassword, "old format", -1);
            kor::objectWriteString(a, SQLiteCipherName, cipherName, -1);
        });
    };
    const QString fresh = dir.filePath(QStringLiteral("legacy.db"));
    void *service = newSQLiteService(fresh, 2);
    write(facade.designFormGetDirtyObjectRef(service), [](void *a) { kor::objectWriteString(a, ServerName, "old", -1); });
    encrypt(service, "SQLCipher 2 (legacy)");
    ASSERT_EQ(facade.connFormSave(service, true), 0);
    ASSERT_TRUE(QFile::exists(fresh));

    // The file is written in the format of the first row. Another named format fails, and so does
    // an empty name: a file in an older format is not recognised by itself, the connection has to
    // name it.
    const std::pair<const char *, qint32> opens[] = {{"SQLCipher 2 (legacy)", 1}, {"SQLCipher 3", 2}, {"", 2}};
    for (const auto &[cipherName, result] : opens) {
        SCOPED_TRACE(cipherName);
        void *existing = newSQLiteService(fresh);
        encrypt(existing, cipherName);
        EXPECT_EQ(facade.connFormTestConnnection(existing, nullptr, nullptr), result);
    }
}

// A copied profile is the working copy's own, with parts of its own, and a
// test of it reads it rather than the active settings.
TEST_F(ConnectionFormServiceTest, ACopiedProfileIsTestedByItself)
{
    // The active settings point at a missing file and the copied profile will point at a real one,
    // so the result of a test tells which of the two was read.
    void *service = newSQLiteService(dir.filePath(QStringLiteral("missing.db")));
    void *working = facade.designFormGetDirtyObjectRef(service);
    void *main = handleOf(working, DefaultSettings);
    void *profile = facade.connFormDuplicateProfile(service, main);
    ASSERT_NE(profile, nullptr);
    EXPECT_NE(profile, main);
    // The copy hangs directly below the working connection, beside the settings it was copied from
    // and not under them.
    EXPECT_EQ(kor::objectGetParent(profile), working);
    // The default settings are not in this list: one copy makes the count 1, not 2.
    EXPECT_EQ(read([](void *a) { return kor::objectReadListCount(a, Profiles); }, working), 1);
    EXPECT_EQ(text(profile, ProfileName), "Profile 1");
    EXPECT_EQ(handleOf(working, FormServiceActiveSettings), main) << "a copy is not made active";

    const QString existing = dir.filePath(QStringLiteral("existing.db"));
    makeDatabase(existing);
    write(profile, [&](void *a) { kor::objectWriteString(a, SQLiteDatabaseFile, existing.toUtf8().constData(), -1); });
    // The new path was written to the copy only. If the two still shared their values, the main
    // settings would now name the existing file as well.
    EXPECT_EQ(text(main, SQLiteDatabaseFile), dir.filePath(QStringLiteral("missing.db")).toStdString());
    // The last argument picks the profile to test. With the copy the existing file is opened and
    // gives 1; with null the active settings are used and their missing file gives 2.
    EXPECT_EQ(facade.connFormTestConnnection(service, nullptr, profile), 1);
    EXPECT_EQ(facade.connFormTestConnnection(service, nullptr, nullptr), 2);

    // Something that is not one of the working copy's settings is refused.
    EXPECT_EQ(facade.connFormDuplicateProfile(service, working), nullptr);
    // Without settings to copy the answer is null and not a blank profile; connFormAddProfile
    // below is the call that starts from the default settings by itself.
    EXPECT_EQ(facade.connFormDuplicateProfile(service, nullptr), nullptr);
}

TEST_F(ConnectionFormServiceTest, ANewProfileCopiesTheDefaultSettingsUnderAFreshName)
{
    void *service = newSQLiteService(dir.filePath(QStringLiteral("orders.db")));
    void *working = facade.designFormGetDirtyObjectRef(service);
    void *main = handleOf(working, DefaultSettings);
    // This copy takes the name "Profile 1", so the profile added next has to move on to "Profile
    // 2". The test thereby covers the choice of a free name as well as the copying.
    void *copied = facade.connFormDuplicateProfile(service, main);
    void *added = facade.connFormAddProfile(service);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, copied);
    EXPECT_EQ(kor::objectGetParent(added), working);
    EXPECT_EQ(read([](void *a) { return kor::objectReadListCount(a, Profiles); }, working), 2);
    EXPECT_EQ(text(added, ProfileName), "Profile 2");
    // The file path shows that the added profile starts with the values of the default settings
    // and not empty.
    EXPECT_EQ(text(added, SQLiteDatabaseFile), dir.filePath(QStringLiteral("orders.db")).toStdString());
    EXPECT_EQ(handleOf(working, FormServiceActiveSettings), main) << "a new profile is not made active";
    // Without a form service there is no working copy to add to, and the call gives null.
    EXPECT_EQ(facade.connFormAddProfile(nullptr), nullptr);
}

// Filled by the callback below. It is global because the callback is a plain function that cannot
// capture anything.
std::vector<std::string> routineErrors;
// Keeps only the text of an error, a null one as "", and ignores the other two arguments.
void recordRoutineError(void *, std::intptr_t, const char *text) { routineErrors.push_back(text ? text : ""); }

// No connection here lists stored functions or packages: asking to run or
// debug one answers nothing and says why, unless told to keep quiet.
TEST_F(ConnectionFormServiceTest, StoredRoutinesCannotBeRunOrDebuggedHere)
{
    routineErrors.clear();
    // The error callback is the second parameter; the other slots stay null for this test.
    // Registering acts on the whole library and not on this context, so it is undone below.
    kor::registerCallbacks(nullptr, &recordRoutineError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
    void *connection = facade.designFormGetDirtyObjectRef(newSQLiteService(dir.filePath(QStringLiteral("a.db"))));
    // The five calls should give four errors: one for each run request, one for the function check
    // with true, none for the same check with false, and one for the package check, which has no
    // such flag.
    EXPECT_EQ(facade.obtainFunctionRunSQL(connection), QString());
    EXPECT_EQ(facade.obtainPackageRunSQL(connection), QString());
    EXPECT_FALSE(facade.checkFunctionIsDebuggable(connection, true));
    EXPECT_FALSE(facade.checkFunctionIsDebuggable(connection, false));
    EXPECT_FALSE(facade.checkPackageIsDebuggable(connection));
    // Cleared before the recorded texts are compared. The checks above are EXPECTs, which do not
    // leave the test, so this line is reached even when one of them fails.
    kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
    const std::string run = "Stored functions and packages cannot be run here.";
    const std::string debug = "Stored functions and packages cannot be debugged here.";
    // Compares order and number at once: a text from the quiet check would show as a third "debug"
    // entry.
    EXPECT_EQ(routineErrors, (std::vector<std::string>{run, run, debug, debug}));
}

TEST_F(ConnectionFormServiceTest, ACopiedProfileHasTunnelsOfItsOwn)
{
    void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    void *main = handleOf(facade.designFormGetDirtyObjectRef(service), DefaultSettings);
    void *profile = facade.connFormDuplicateProfile(service, main);
    ASSERT_NE(profile, nullptr);
    // For each part the copy must have one, it must lie below the copy, and it must not be the
    // object of the original. Otherwise, editing the tunnel of one profile would change the other.
    for (qint32 part : {PGSQLSSHTunnel, PGSQLSSL}) {
        void *own = handleOf(profile, part);
        ASSERT_NE(own, nullptr) << part;
        EXPECT_TRUE(inside(own, profile)) << part;
        EXPECT_NE(own, handleOf(main, part)) << part;
    }
}

TEST_F(ConnectionFormServiceTest, RenamingProfiles)
{
    void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    void *main = handleOf(facade.designFormGetDirtyObjectRef(service), DefaultSettings);
    // The two copies are named "Profile 1" and "Profile 2"; the first is then renamed to "Office",
    // which the cases below try to collide with.
    void *office = facade.connFormDuplicateProfile(service, main);
    void *other = facade.connFormDuplicateProfile(service, main);
    ASSERT_TRUE(facade.connFormRenameProfile(service, office, QStringLiteral("Office")));
    // The rows run in order on the same objects. The main settings take no name; a name of blanks
    // is refused; "OFFICE" clashes with "Office" because case does not count; "  Home " is stored
    // as "Home"; and a profile may be given the name it already has, which is no clash with
    // itself. A refused rename keeps the old name.
    const struct {
        void *profile;
        const char *name;
        bool accepted;
        const char *kept;
    } cases[] = {
        {main, "Anything", false, ""},
        {other, "   ", false, "Profile 2"},
        {other, "OFFICE", false, "Profile 2"},
        {other, "  Home ", true, "Home"},
        {office, "Office", true, "Office"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(facade.connFormRenameProfile(service, c.profile, QString::fromLatin1(c.name)), c.accepted) << c.name;
        // Checked for refused and accepted names alike, so a rename that reports false but still
        // changes the name is caught.
        EXPECT_EQ(text(c.profile, ProfileName), c.kept) << c.name;
    }
}

// Runs against the PostgreSQL test server when its address is given; the
// editor's test reaches it through the system's driver.
TEST_F(ConnectionFormServiceTest, APostgreSQLServerIsTestedThroughItsDriver)
{
    const QByteArray host = qgetenv("ZELMORA_TEST_PG_HOST");
    if (host.isEmpty())
        GTEST_SKIP() << "ZELMORA_TEST_PG_* not set";
    void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
    // Writes the same server, account and database each time with the password given, so the
    // second run differs from the first in the password alone.
    const auto fill = [&](const QByteArray &password) {
        write(settings, [&](void *a) {
            kor::objectWriteString(a, PGSQLHost, host.constData(), -1);
            // Port properties are written as unsigned integers, while the environment holds text;
            // a text that is no number becomes 0.
            kor::objectWriteUInt(a, PGSQLPort, qgetenv("ZELMORA_TEST_PG_PORT").toUInt(), -1);
            kor::objectWriteString(a, PGSQLUser, qgetenv("ZELMORA_TEST_PG_USER").constData(), -1);
            kor::objectWriteString(a, PGSQLPassword, password.constData(), -1);
            kor::objectWriteString(a, PGSQLInitialDatabase, qgetenv("ZELMORA_TEST_PG_DATABASE").constData(), -1);
        });
    };
    fill(qgetenv("ZELMORA_TEST_PG_PASSWORD"));
    const qint32 status = facade.connFormTestConnnection(service, nullptr, nullptr);
    // Only a failure that names the missing client library skips the test. Any other failure goes
    // on to the ASSERT below and is reported with its message.
    if (status == 2 && !failures().empty() &&
        failures()[0].message.find("client library not available") != std::string::npos)
        GTEST_SKIP() << "libkor has no PostgreSQL driver yet";
    ASSERT_EQ(status, 1) << (failures().empty() ? std::string() : failures()[0].message);
    // The version text comes from the server itself, so it shows that the driver got through and
    // did not merely open the port.
    EXPECT_NE(text(facade.designFormGetDirtyObjectRef(service), ServerVersionStr).find("PostgreSQL"), std::string::npos);

    fill("not-the-password");
    EXPECT_EQ(facade.connFormTestConnnection(service, nullptr, nullptr), 2);
    ASSERT_FALSE(failures().empty());
    // The message about a refused login is shown to the user, so it must not repeat the password
    // that was tried.
    EXPECT_EQ(failures().back().message.find("not-the-password"), std::string::npos) << "no secret in a message";
}

// A link carries the connection's settings but never a secret; taking it
// into another editor of the same system gives the same settings.
TEST_F(ConnectionFormServiceTest, AConnectionLinkCarriesTheSettingsButNoSecret)
{
    void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    void *working = facade.designFormGetDirtyObjectRef(service);
    // The name holds an ampersand and blanks, and the user name below an equals sign and a
    // question mark. These characters separate the parts of a link, so they come back whole only
    // if the export escapes them and the import undoes it.
    write(working, [](void *a) { kor::objectWriteString(a, ServerName, "db & co", -1); });
    void *settings = handleOf(working, FormServiceActiveSettings);
    write(settings, [](void *a) {
        kor::objectWriteString(a, PGSQLHost, "db.example.org", -1);
        kor::objectWriteUInt(a, PGSQLPort, 6543, -1);
        kor::objectWriteString(a, PGSQLUser, "ana=b?", -1);
        kor::objectWriteString(a, PGSQLPassword, "s3cr3t", -1);
        kor::objectWriteString(a, PGSQLInitialDatabase, "sales", -1);
    });
    // A null profile exports the active settings, as it tests them in connFormTestConnnection.
    const QString link = facade.connFormExportToZelmoraURI(service, nullptr);
    EXPECT_TRUE(link.startsWith(QStringLiteral("zelmora://connection?type=postgresql&"))) << link.toStdString();
    // The password was set above, so its absence shows that the export leaves it out and not that
    // there was none.
    EXPECT_FALSE(link.contains(QStringLiteral("s3cr3t")));
    EXPECT_EQ(facade.connFormExportToURI(service, nullptr), QString()) << "only MongoDB has a database link";

    // A second editor starts with empty settings, so what is found there afterwards can only have
    // come from the link.
    void *other = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    ASSERT_TRUE(facade.connFormImportFromZelmoraURI(other, nullptr, link));
    void *copy = facade.designFormGetDirtyObjectRef(other);
    void *copySettings = handleOf(copy, FormServiceActiveSettings);
    EXPECT_EQ(text(copy, ServerName), "db & co");
    EXPECT_EQ(text(copySettings, PGSQLHost), "db.example.org");
    EXPECT_EQ(read([](void *a) { return kor::objectReadUInt(a, PGSQLPort, -1); }, copySettings), 6543u);
    EXPECT_EQ(text(copySettings, PGSQLUser), "ana=b?");
    EXPECT_EQ(text(copySettings, PGSQLInitialDatabase), "sales");
    // The import leaves the password empty; whoever takes the link has to supply it.
    EXPECT_EQ(text(copySettings, PGSQLPassword), "");
}

TEST_F(ConnectionFormServiceTest, ALinkForAnotherSystemOrDamagedIsRefused)
{
    void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
    // A value to lose: a link that is taken only in part would overwrite it with "x" or with a
    // broken host.
    write(settings, [](void *a) { kor::objectWriteString(a, PGSQLHost, "kept", -1); });
    // The four links are wrong in different ways: another database system, another scheme, a
    // percent sign not followed by hex digits, and a port that is no number. The last two name the
    // right system, so the values have to be checked too, before any is written.
    for (const char *link : {"zelmora://connection?type=mysql&host=x", "https://example.org/?type=postgresql",
                             "zelmora://connection?type=postgresql&host=%zz", "zelmora://connection?type=postgresql&port=abc"}) {
        EXPECT_FALSE(facade.connFormImportFromZelmoraURI(service, nullptr, QString::fromLatin1(link))) << link;
        EXPECT_EQ(text(settings, PGSQLHost), "kept") << link;
    }
}

TEST_F(ConnectionFormServiceTest, MongoDBConnectionStrings)
{
    // These numbers hold for MongoDB settings only. 19, for one, is the authentication source here
    // and the port in PostgreSQL settings.
    constexpr qint32 MongoHost = 29, MongoPort = 31, MongoUser = 33, MongoSRV = 30, MongoReplicaSet = 28,
                     MongoAuthSource = 19;
    void *service = newService(FormTypeConnForm_MONGODB, Server_MONGODB);
    void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
    // The string has blanks around it, which are dropped, and names two hosts. The first becomes
    // the host with its port 27018; the second is not taken into the fields read below.
    ASSERT_TRUE(facade.connFormImportFromURI(
        service, nullptr, QStringLiteral(" mongodb://reader@m1.example:27018,m2.example/?replicaSet=rs0&authSource=admin ")));
    EXPECT_EQ(text(settings, MongoHost), "m1.example");
    EXPECT_EQ(read([](void *a) { return kor::objectReadUInt(a, MongoPort, -1); }, settings), 27018u);
    EXPECT_EQ(text(settings, MongoUser), "reader");
    EXPECT_EQ(text(settings, MongoReplicaSet), "rs0");
    EXPECT_EQ(text(settings, MongoAuthSource), "admin");
    // The export is built from the fields and is not the imported text: the second host is gone,
    // and authSource now stands before replicaSet although it came after it.
    EXPECT_EQ(facade.connFormExportToURI(service, nullptr),
              QStringLiteral("mongodb://reader@m1.example:27018/?authSource=admin&replicaSet=rs0"));

    // Imported into the same settings, so the values of the first string are still there to be
    // replaced. The SRV form names a host without a port, and the export must give none either.
    ASSERT_TRUE(facade.connFormImportFromURI(service, nullptr, QStringLiteral("mongodb+srv://cluster0.example")));
    EXPECT_TRUE(read([](void *a) { return kor::objectReadBool(a, MongoSRV, -1); }, settings));
    EXPECT_TRUE(facade.connFormExportToURI(service, nullptr).startsWith(QStringLiteral("mongodb+srv://cluster0.example/")));

    // Another scheme, no host at all, and a port that is no number; each is refused as a whole.
    for (const char *refused : {"postgres://h", "mongodb://", "mongodb://h:port"})
        EXPECT_FALSE(facade.connFormImportFromURI(service, nullptr, QString::fromLatin1(refused))) << refused;
    void *pg = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    // The string itself is fine here. It is refused because the editor is one for PostgreSQL.
    EXPECT_FALSE(facade.connFormImportFromURI(pg, nullptr, QStringLiteral("mongodb://h")));
}


// What the password prompt, played by the tests below, was asked.
struct AskedRow {
    // One row as the prompt received it, copied into strings because the row objects belong to the
    // library. A row without a user name field has an empty user.
    std::uint32_t loginType = 0;
    std::string hostTitle, host, user, passwordTitle;
};
// One prompt as seen from a test: the test sets answer beforehand and reads dialogType and rows
// afterwards. Rows pile up over several prompts until the test clears them.
struct TestPrompt {
    std::uint32_t dialogType = 99;
    std::vector<AskedRow> rows;
    std::string answer; // typed into every password buffer; empty: Cancel
};
// The callback has no parameter for the test's own data, so the test points this at a local
// TestPrompt before the connection test and sets it back to null after it. The object has to live
// until the connection test has returned.
TestPrompt *testPrompt = nullptr;

// Stands in for the user at the password dialog. It records each row, types the answer if there is
// one, and returns true for OK or false for Cancel.
bool answerTestPrompt(void *generalInfo, void *passwordInfos)
{
    const auto *general = static_cast<const STAskPasswordDialogGeneralInfo *>(generalInfo);
    // An SSH server's unknown host key is no secret: taken for this run.
    if (general->dialogType == AskPasswordDialogTypeHostKey)
        return true;
    // Reached only for dialogs that are not about a host key, so that question adds no row. A test
    // can then expect exactly one row even for a secret behind an SSH server.
    testPrompt->dialogType = general->dialogType;
    for (std::int32_t i = 0; i < kor::handleVectorCount(passwordInfos); ++i) {
        auto *info = static_cast<STAskPasswordDialogPasswordInfo *>(kor::handleVectorItem(passwordInfos, i));
        const auto textOf = [](const char *text) { return std::string(text ? text : ""); };
        // The user name counts only when the row has a title for it. A row that does not show the
        // field is recorded with an empty name even if a value was passed.
        testPrompt->rows.push_back({std::uint32_t(info->loginType), textOf(info->hostTitle), textOf(info->hostValue),
                                    info->usernameTitle ? textOf(info->usernameValue) : std::string(),
                                    textOf(info->passwordTitle)});
        // The row's password field is the buffer the library reads back, hence the const_cast. At
        // most one byte less than the capacity is copied, which leaves the last byte for the
        // closing zero.
        if (!testPrompt->answer.empty())
            std::strncpy(const_cast<char *>(info->passwordValue), testPrompt->answer.c_str(),
                         AskPasswordValueCapacity - 1);
    }
    return !testPrompt->answer.empty();
}

// A loopback port that takes connections (and answers nothing) while it
// lives.
struct Listening {
    // Has to stay above fd: members are initialised in order of declaration, and the call that
    // opens the listener stores its port here. Declared after fd, the port would be set back to 0.
    int port = 0;
    int fd = zelmora_test::openLoopbackListener(port);
    ~Listening()
    {
        // A negative descriptor is not closed.
        if (fd >= 0)
            ::close(fd);
    }
};

// Test Connection asks for each secret the tested profile keeps none of,
// through the prompt the editor hands in, also when its "save" flag is
// ticked without the secret; Cancel ends the test and keeps nothing. The
// SSH tunnel's secrets are asked of the test SSH server, once its host key
// was answered.
TEST_F(ConnectionFormServiceTest, TestConnectionAsksForEachSecretTheProfileKeepsNone)
{
    // Has to outlive the cases, since the first one writes this port into its settings: a password
    // is asked for only when something listens at the server's port.
    const Listening database;
    const QByteArray sshHost = qgetenv("ZELMORA_TEST_SSH_HOST");
    const quint32 sshPort = qgetenv("ZELMORA_TEST_SSH_PORT").toUInt();
    // The prompt names a server as host and port joined by a colon, so the expected text is put
    // together in the same form.
    const std::string sshServer = sshHost.toStdString() + ":" + std::to_string(sshPort);
    constexpr qint32 PGSQLSavePassword = 23, PGSQLUseSSH = 35;
    constexpr qint32 SQLiteIsEncrypted = 26, SQLiteSaveEncryptPassword = 27, SQLiteEncryptPassword = 28;
    constexpr qint32 RedisConnectionType = 18, SentinelAuthenticationMode = 37, SentinelPassword = 39,
                     SentinelSavePassword = 40, SentinelHostnameMain = 41, SentinelPortMain = 42;
    constexpr qint32 SshHost = 0, SshPort = 1, SshUser = 2, SshMethod = 3, SshPassword = 4, SshSavePassword = 5,
                     SshPassphrase = 6, SshSavePassphrase = 7, SshKeyPath = 8;
    const QString file = dir.filePath("locked.db");
    makeDatabase(file);
    const QString keyFile = dir.filePath("locked_key");
    {
        // The inner scope closes the key file, so the whole key is on disk before a test reads it.
        QFile key(keyFile);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(LockedSshKey);
    }
    // A PostgreSQL profile that keeps its own password and goes through an
    // SSH tunnel signing in by method.
    const auto tunnelled = [&](qint32 method) {
        void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
        void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
        // The database password is kept here, so the tunnel's secret is the only one missing and
        // the prompt has exactly one row.
        write(settings, [](void *a) {
            kor::objectWriteString(a, PGSQLHost, "127.0.0.1", -1);
            kor::objectWriteString(a, PGSQLUser, "ana", -1);
            kor::objectWriteString(a, PGSQLPassword, "kept", -1);
            kor::objectWriteBool(a, PGSQLUseSSH, 1, -1);
        });
        // The tunnel is an object of its own below the settings and needs its own access. The key
        // path is set for both ways to sign in; the method decides whether the password or the
        // pass phrase is asked for.
        write(handleOf(settings, PGSQLSSHTunnel), [&](void *a) {
            kor::objectWriteString(a, SshHost, sshHost.constData(), -1);
            kor::objectWriteUInt(a, SshPort, sshPort, -1);
            kor::objectWriteString(a, SshUser, "tunneller", -1);
            kor::objectWriteInt(a, SshMethod, method, -1);
            kor::objectWriteString(a, SshKeyPath, keyFile.toUtf8().constData(), -1);
        });
        return service;
    };
    // One kind of secret: how to build a profile that lacks it, where it and its "save" flag would
    // be stored, and the row the prompt should get for it.
    struct Case {
        const char *name;
        // A function and not a finished service, because each case is run twice and needs a fresh
        // working copy each time.
        std::function<void *()> prepare; // returns the form service
        bool onTunnel;                   // the secret is the SSH tunnel's
        qint32 secret, saveFlag;         // where the secret would be kept
        AskedRow expected;
    } cases[] = {
        {"database login",
         [&] {
             // Host, port and user are set but no password, so the login's secret is the only
             // thing left to ask for.
             void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
             write(handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings), [&](void *a) {
                 kor::objectWriteString(a, PGSQLHost, "127.0.0.1", -1);
                 kor::objectWriteUInt(a, PGSQLPort, quint32(database.port), -1);
                 kor::objectWriteString(a, PGSQLUser, "ana", -1);
             });
             return service;
         },
         false,
         PGSQLPassword,
         PGSQLSavePassword,
         {AskPasswordLoginTypeDB, "Host", "127.0.0.1:" + std::to_string(database.port), "ana", "Password"}},
        {"encrypted SQLite key",
         [&] {
             void *service = newSQLiteService(file);
             // Encrypted is ticked but no password is stored. The database file itself was made
             // above, so the missing file is not what ends the test.
             write(handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings),
                   [](void *a) { kor::objectWriteBool(a, SQLiteIsEncrypted, 1, -1); });
             return service;
         },
         false,
         SQLiteEncryptPassword,
         SQLiteSaveEncryptPassword,
         {AskPasswordLoginTypeSQLiteEncryptPassword, "Database File", file.toStdString(), "", "Encryption Password"}},
        {"Sentinel password",
         [&] {
             void *service = newService(FormTypeConnForm_REDIS, Server_REDIS);
             // Names ending in ".invalid" are reserved and do not resolve. The password prompt is
             // expected all the same, so for Sentinel it has to come before the host is reached.
             write(handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings), [](void *a) {
                 kor::objectWriteInt(a, RedisConnectionType, ConnectionTypeSentinel_REDIS, -1);
                 kor::objectWriteInt(a, SentinelAuthenticationMode, 1, -1);
                 kor::objectWriteString(a, SentinelHostnameMain, "sentinel.invalid", -1);
                 kor::objectWriteUInt(a, SentinelPortMain, 26400, -1);
             });
             return service;
         },
         false,
         SentinelPassword,
         SentinelSavePassword,
         {AskPasswordLoginTypeRedisSentinel, "Host", "sentinel.invalid:26400", "", "Sentinel Password"}},
        {"SSH password",
         [&] { return tunnelled(SSHAuthMethodPassword); },
         true,
         SshPassword,
         SshSavePassword,
         {AskPasswordLoginTypeSSHByPassword, "SSH Host", sshServer, "tunneller", "SSH Password"}},
        {"SSH key pass phrase",
         [&] { return tunnelled(SSHAuthMethodPublicKey); },
         true,
         SshPassphrase,
         SshSavePassphrase,
         {AskPasswordLoginTypeSSHByKey, "SSH Host", sshServer, "", ""}},
    };
    for (const Case &c : cases) {
        // Without an SSH server the two tunnel cases are left out and the others still run. Only a
        // run that demands the servers counts the gap as a failure.
        if (c.onTunnel && sshHost.isEmpty()) {
            if (qgetenv("ZELMORA_REQUIRE_TEST_SERVERS") == "1")
                ADD_FAILURE() << "ZELMORA_TEST_SSH_* not set";
            continue; // no SSH server to ask about its tunnel's secrets
        }
        // The second round ticks the "save" flag with no secret stored. The flag alone must not be
        // taken as proof that there is one to use.
        for (const bool flagged : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (flagged ? ", save flag ticked without the secret" : ""));
            // The answer stays empty, which makes the prompt callback return false: the user
            // pressed Cancel.
            TestPrompt seen;
            testPrompt = &seen;
            void *service = c.prepare();
            void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
            // The flag and the secret belong to the tunnel object for the SSH cases and to the
            // settings for the others.
            void *holder = c.onTunnel ? handleOf(settings, PGSQLSSHTunnel) : settings;
            write(holder, [&](void *a) { kor::objectWriteBool(a, c.saveFlag, flagged, -1); });
            {
                std::lock_guard locker(postedLock);
                posted.clear();
            }
            // Cancelling the prompt gives 2 with a message, unlike connFormCancelTestConnection,
            // which gives 0.
            EXPECT_EQ(facade.connFormTestConnnection(service, &answerTestPrompt, nullptr), 2);
            testPrompt = nullptr;
            EXPECT_EQ(seen.dialogType, AskPasswordDialogTypeTestConnection);
            // An ASSERT, because the lines below read the first row; more than one row would mean
            // that a secret was asked for which is kept or not needed.
            ASSERT_EQ(seen.rows.size(), 1u);
            EXPECT_EQ(seen.rows[0].loginType, c.expected.loginType);
            EXPECT_EQ(seen.rows[0].hostTitle, c.expected.hostTitle);
            EXPECT_EQ(seen.rows[0].host, c.expected.host);
            EXPECT_EQ(seen.rows[0].user, c.expected.user);
            EXPECT_EQ(seen.rows[0].passwordTitle, c.expected.passwordTitle);
            // Makes sure there is a message before back() is called, which must not be done on an
            // empty vector.
            ASSERT_FALSE(failures().empty());
            EXPECT_NE(failures().back().message.find("cancelled"), std::string::npos) << failures().back().message;
            // Read from the place where the secret would have been stored, in the round with the
            // "save" flag ticked as well.
            EXPECT_TRUE(text(holder, c.secret).empty()) << "a cancel keeps nothing";
        }
    }
}

// The password typed for a test reaches the server and, once it took it,
// serves its account for the rest of the run without being written into
// the settings; one the server refused is asked for again.
TEST_F(ConnectionFormServiceTest, APasswordTypedForATestServesItsAccountAndIsNotWritten)
{
    const QByteArray host = qgetenv("ZELMORA_TEST_PG_HOST");
    if (host.isEmpty())
        GTEST_SKIP() << "ZELMORA_TEST_PG_* not set";
    void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
    // No password is written, so the only way to sign in is through the prompt.
    write(settings, [&](void *a) {
        kor::objectWriteString(a, PGSQLHost, host.constData(), -1);
        kor::objectWriteUInt(a, PGSQLPort, qgetenv("ZELMORA_TEST_PG_PORT").toUInt(), -1);
        kor::objectWriteString(a, PGSQLUser, qgetenv("ZELMORA_TEST_PG_USER").constData(), -1);
        kor::objectWriteString(a, PGSQLInitialDatabase, qgetenv("ZELMORA_TEST_PG_DATABASE").constData(), -1);
    });
    TestPrompt seen;
    seen.answer = qgetenv("ZELMORA_TEST_PG_PASSWORD").toStdString();
    testPrompt = &seen;
    const qint32 status = facade.connFormTestConnnection(service, &answerTestPrompt, nullptr);
    EXPECT_EQ(status, 1) << (failures().empty() ? std::string() : failures().back().message);
    // One row in one prompt: the right password is taken at the first try and not asked for twice.
    EXPECT_EQ(seen.rows.size(), 1u);
    EXPECT_TRUE(text(settings, PGSQLPassword).empty()) << "not kept in the settings";

    // Another test (as the open and expand of the saved connection) of the
    // same account signs in with it, unasked.
    seen.rows.clear();
    // If the prompt did appear now, this wrong password would be typed and the sign-in would fail.
    // The expected 1 therefore shows, along with the empty rows, that the remembered password was
    // used.
    seen.answer = "not-the-password";
    // A new working copy with the same host, port, user and database. It shares no settings with
    // the first, so the password can only come from what the library remembers for the account.
    void *again = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    write(handleOf(facade.designFormGetDirtyObjectRef(again), FormServiceActiveSettings), [&](void *a) {
        kor::objectWriteString(a, PGSQLHost, host.constData(), -1);
        kor::objectWriteUInt(a, PGSQLPort, qgetenv("ZELMORA_TEST_PG_PORT").toUInt(), -1);
        kor::objectWriteString(a, PGSQLUser, qgetenv("ZELMORA_TEST_PG_USER").constData(), -1);
        kor::objectWriteString(a, PGSQLInitialDatabase, qgetenv("ZELMORA_TEST_PG_DATABASE").constData(), -1);
    });
    EXPECT_EQ(facade.connFormTestConnnection(again, &answerTestPrompt, nullptr), 1)
        << (failures().empty() ? std::string() : failures().back().message);
    EXPECT_TRUE(seen.rows.empty()) << "asked again for a password the server took";

    // A refused one is not kept: the next test asks again.
    void *other = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    // The same server but another user name, so the password remembered for the first account does
    // not apply and the prompt has to appear.
    write(handleOf(facade.designFormGetDirtyObjectRef(other), FormServiceActiveSettings), [&](void *a) {
        kor::objectWriteString(a, PGSQLHost, host.constData(), -1);
        kor::objectWriteUInt(a, PGSQLPort, qgetenv("ZELMORA_TEST_PG_PORT").toUInt(), -1);
        kor::objectWriteString(a, PGSQLUser, "nobody_of_this_test", -1);
        kor::objectWriteString(a, PGSQLInitialDatabase, qgetenv("ZELMORA_TEST_PG_DATABASE").constData(), -1);
    });
    // The rows are not cleared between the two attempts, so their number grows with them: 1 after
    // the first, 2 after the second. Had the refused password been remembered, the second attempt
    // would leave it at 1.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(facade.connFormTestConnnection(other, &answerTestPrompt, nullptr), 2);
        EXPECT_EQ(seen.rows.size(), std::size_t(attempt)) << "a refused password is asked for again";
        ASSERT_FALSE(failures().empty());
        EXPECT_EQ(failures().back().message.find("not-the-password"), std::string::npos) << "no secret in a message";
    }
    // seen is a local of this test, so the pointer must not outlast it.
    testPrompt = nullptr;
}

// What the prompt was asked through an SSH tunnel's test: the rows of each
// request, with the secrets typed and the host-key question answered as
// the test sets.
struct SshPromptRow {
    // A row with the titles and values of a key as well, which the simpler AskedRow does not have.
    // The client key tests further down use it too.
    std::uint32_t loginType = 0;
    std::string hostTitle, host, passwordTitle, keyTitle, key, passphraseTitle;
};
// One test's answers and what it was asked. The typed secrets and the answer about the host key
// are set apart, so a test can type the right password and still refuse the server.
struct SshPrompt {
    std::vector<SshPromptRow> rows;
    std::vector<std::string> messages; // the text above the rows, per request
    int hostKeyQuestions = 0;
    std::string password, passphrase; // typed; both empty: Cancel
    int hostKeyAnswer = 0;            // 0 Cancel, 1 OK, 2 OK with "save" ticked
};
// Set only while a connection test runs, for the same reason as testPrompt.
SshPrompt *sshPrompt = nullptr;

// A loopback port nobody listens on.
int closedPort()
{
    return zelmora_test::refusingLoopbackPort();
}

// Plays the user for a tunnel's prompts. It records the rows and the message, fills whichever
// buffers a row has, and then answers either as for a host key or as for a secret.
bool answerSshPrompt(void *generalInfo, void *passwordInfos)
{
    const auto *general = static_cast<const STAskPasswordDialogGeneralInfo *>(generalInfo);
    const auto textOf = [](const char *text) { return std::string(text ? text : ""); };
    // One entry for each call, where rows has one for each row, so the number of messages is the
    // number of prompts.
    sshPrompt->messages.push_back(textOf(general->dialogTopMessage));
    bool hostKey = false;
    for (std::int32_t i = 0; i < kor::handleVectorCount(passwordInfos); ++i) {
        auto *info = static_cast<STAskPasswordDialogPasswordInfo *>(kor::handleVectorItem(passwordInfos, i));
        sshPrompt->rows.push_back({std::uint32_t(info->loginType), textOf(info->hostTitle), textOf(info->hostValue),
                                   textOf(info->passwordTitle), textOf(info->keyTitle), textOf(info->keyValue),
                                   textOf(info->passphraseTitle)});
        // A host key question is known by the beginning of its key title: rfind from position 0
        // matches "Host Key (ssh-ed25519)" but not "Private Key". One such row makes the whole
        // prompt a host key question.
        hostKey = hostKey || textOf(info->keyTitle).rfind("Host Key", 0) == 0;
        // A row has only the buffers it needs: one without a password field has none to fill, and
        // the same goes for the pass phrase below.
        if (info->passwordValue)
            std::strncpy(const_cast<char *>(info->passwordValue), sshPrompt->password.c_str(),
                         AskPasswordValueCapacity - 1);
        if (info->passphraseValue)
            std::strncpy(const_cast<char *>(info->passphraseValue), sshPrompt->passphrase.c_str(),
                         AskPasswordValueCapacity - 1);
    }
    if (hostKey) {
        ++sshPrompt->hostKeyQuestions;
        // The "save" box is handed over as a pointer to the dialog's flag. It is set on this path
        // only, where answer 2 ticks it and 0 and 1 clear it.
        if (general->savePasswords)
            *reinterpret_cast<bool *>(general->savePasswords) = sshPrompt->hostKeyAnswer == 2;
        return sshPrompt->hostKeyAnswer != 0;
    }
    // For a secret, anything typed means OK. Both left empty means Cancel.
    return !sshPrompt->password.empty() || !sshPrompt->passphrase.empty();
}

// A PostgreSQL profile tested through the test sshd: the host key asked
// about once with its fingerprint and remembered in the settings folder;
// the tunnel's secrets asked when the tunnel keeps none and kept by none;
// each failure of the SSH leg reported as the SSH error, the HTTP tunnel
// refused as the HTTP one.
TEST_F(ConnectionFormServiceTest, AProfileThroughAnSshTunnelIsTestedThroughTheSshServer)
{
    constexpr qint32 PGSQLUseHTTP = 33, PGSQLUseSSH = 35;
    constexpr qint32 SshHost = 0, SshPort = 1, SshUser = 2, SshMethod = 3, SshPassword = 4, SshSavePassword = 5,
                     SshPassphrase = 6, SshKeyPath = 8;
    const QByteArray pgHost = qgetenv("ZELMORA_TEST_PG_HOST"), sshHost = qgetenv("ZELMORA_TEST_SSH_HOST");
    if (pgHost.isEmpty() || sshHost.isEmpty()) {
        // A run that requires the servers fails here, root or not.
        if (qgetenv("ZELMORA_REQUIRE_TEST_SERVERS") == "1")
            FAIL() << "ZELMORA_TEST_PG_* or ZELMORA_TEST_SSH_* not set";
        GTEST_SKIP() << "ZELMORA_TEST_PG_* or ZELMORA_TEST_SSH_* not set (sshd starts where the servers run as root)";
    }
    // One service and one set of settings serve the whole test; between the steps only the tunnel
    // and a few flags are changed.
    void *service = newService(FormTypeConnForm_PGSQL, Server_PGSQL);
    void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
    void *tunnel = handleOf(settings, PGSQLSSHTunnel);
    ASSERT_NE(tunnel, nullptr);
    const quint32 sshPort = qgetenv("ZELMORA_TEST_SSH_PORT").toUInt();
    write(settings, [&](void *a) {
        kor::objectWriteString(a, PGSQLHost, "127.0.0.1", -1); // as the SSH server sees it
        kor::objectWriteUInt(a, PGSQLPort, qgetenv("ZELMORA_TEST_PG_PORT").toUInt(), -1);
        kor::objectWriteString(a, PGSQLUser, qgetenv("ZELMORA_TEST_PG_USER").constData(), -1);
        kor::objectWriteString(a, PGSQLPassword, qgetenv("ZELMORA_TEST_PG_PASSWORD").constData(), -1);
        kor::objectWriteString(a, PGSQLInitialDatabase, qgetenv("ZELMORA_TEST_PG_DATABASE").constData(), -1);
        kor::objectWriteBool(a, PGSQLUseSSH, 1, -1);
    });
    // Writes each tunnel property the cases vary, empty ones included, so that nothing is left
    // from the case before. The "save" flag is ticked only when there is a password to keep, and
    // the pass phrase is emptied each time.
    const auto setTunnel = [&](quint32 port, qint32 method, const QByteArray &keyPath, const QByteArray &kept) {
        write(tunnel, [&](void *a) {
            kor::objectWriteString(a, SshHost, sshHost.constData(), -1);
            kor::objectWriteUInt(a, SshPort, port, -1);
            kor::objectWriteString(a, SshUser, qgetenv("ZELMORA_TEST_SSH_USER").constData(), -1);
            kor::objectWriteInt(a, SshMethod, method, -1);
            kor::objectWriteString(a, SshKeyPath, keyPath.constData(), -1);
            kor::objectWriteString(a, SshPassword, kept.constData(), -1);
            kor::objectWriteBool(a, SshSavePassword, kept.isEmpty() ? 0 : 1, -1);
            kor::objectWriteString(a, SshPassphrase, "", -1);
        });
    };
    // Runs one connection test with the given prompt. The notifications are emptied first, so
    // lastFailure() speaks about this run only and is "" after a success.
    const auto test = [&](SshPrompt &prompt) {
        sshPrompt = &prompt;
        {
            std::lock_guard locker(postedLock);
            posted.clear();
        }
        const qint32 status = facade.connFormTestConnnection(service, &answerSshPrompt, nullptr);
        sshPrompt = nullptr;
        return status;
    };
    const auto lastFailure = [&] { return failures().empty() ? std::string() : failures().back().message; };
    const QByteArray password = qgetenv("ZELMORA_TEST_SSH_PASSWORD");
    // The program's own file, in its settings folder.
    const std::string knownHosts =
        (qEnvironmentVariableIsEmpty("ZELMORA_SETTINGS_DIR")
             ? qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/Zelmora Plotforge/registry"
             : qEnvironmentVariable("ZELMORA_SETTINGS_DIR").toStdString()) +
        "/known_hosts";
    // A known_hosts entry writes a host with a port as the host in square brackets, then a colon
    // and the port, followed by the key type. This text is looked for in the file once the key is
    // accepted.
    const std::string serverName = "[" + sshHost.toStdString() + "]:" + std::to_string(sshPort) + " ssh-ed25519 ";

    // The unknown host key: asked once with its fingerprint before the
    // password, which a refused key leaves unasked; refused, then accepted
    // and remembered.
    setTunnel(sshPort, SSHAuthMethodPassword, "", "");
    // hostKeyAnswer is left at 0, so the key is refused. The password is set although it should
    // not be needed: a request for it would then show as a second row and not as a Cancel.
    SshPrompt refused;
    refused.password = password.toStdString();
    EXPECT_EQ(test(refused), 3);
    EXPECT_NE(lastFailure().find("is not known, and it was not accepted"), std::string::npos) << lastFailure();
    ASSERT_EQ(refused.rows.size(), 1u) << "no password asked for a server whose key is refused";
    EXPECT_EQ(refused.rows[0].host, sshHost.toStdString() + ":" + std::to_string(sshPort));
    EXPECT_EQ(refused.rows[0].keyTitle, "Host Key (ssh-ed25519)");
    // The prompt shows a fingerprint and not the key itself; the result of rfind is 0 only when
    // the text begins with this prefix.
    EXPECT_EQ(refused.rows[0].key.rfind("SHA256:", 0), 0u);
    // The whole fingerprint is in the text too, which the prompt never cuts.
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_NE(refused.messages[0].find(refused.rows[0].key), std::string::npos) << refused.messages[0];
    EXPECT_EQ(refused.hostKeyQuestions, 1);
    // Starts from the first prompt to keep the same password. What was recorded has to be cleared,
    // or the rows of both runs would be counted together.
    SshPrompt remembered = refused;
    remembered.rows.clear();
    remembered.messages.clear();
    remembered.hostKeyQuestions = 0;
    // Accepts the key and ticks "save", which is what puts it into the file read below. A plain OK
    // would be 1.
    remembered.hostKeyAnswer = 2;
    EXPECT_EQ(test(remembered), 1) << lastFailure();
    EXPECT_EQ(remembered.hostKeyQuestions, 1);
    // Two rows from one test: the key first and then the password, which is asked for only once
    // the server's key is accepted.
    ASSERT_EQ(remembered.rows.size(), 2u);
    EXPECT_EQ(remembered.rows[0].keyTitle, "Host Key (ssh-ed25519)") << "the host key first";
    EXPECT_EQ(remembered.rows[1].loginType, AskPasswordLoginTypeSSHByPassword);
    EXPECT_EQ(remembered.rows[1].passwordTitle, "SSH Password");
    // Read after the test has returned, when the accepted key has to be in the file already. A
    // file that cannot be opened gives an empty text and fails the next check.
    std::ifstream file(knownHosts);
    const std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find(serverName), std::string::npos) << kept;
    EXPECT_TRUE(text(tunnel, SshPassword).empty()) << "the typed password is not kept";
    // The locked key under another name: an account of its own.
    const QByteArray copiedKey = dir.filePath(QStringLiteral("copied_key")).toUtf8();
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("ZELMORA_TEST_SSH_PASSPHRASE_KEY")),
                            QString::fromUtf8(copiedKey)));
    // A private key readable by its owner only, as SSH programs require of their key files.
    QFile::setPermissions(QString::fromUtf8(copiedKey), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The cases build on one another and on the run above, so their order matters: the first is
    // served by the password accepted there, and the third by the pass phrase typed in the second.
    // The copied key holds the same key under another path and is asked for again, so a pass
    // phrase is remembered by file and not by content.
    struct Case {
        const char *name;
        quint32 port;
        qint32 method;
        QByteArray keyPath, keptPassword;
        std::string typedPassword, typedPassphrase;
        qint32 status;
        // For a success this is empty. Searching for an empty text finds it at position 0, so the
        // same check passes for those rows without a special case.
        std::string failure; // a part of the message
        std::uint32_t askedLoginType; // 0: nothing asked
    } cases[] = {
        {"the password the server took at the last test", sshPort, SSHAuthMethodPassword, "", "", "", "", 1, "", 0},
        {"key and its pass phrase typed", sshPort, SSHAuthMethodPublicKey, qgetenv("ZELMORA_TEST_SSH_PASSPHRASE_KEY"),
         "", "", qgetenv("ZELMORA_TEST_SSH_PASSPHRASE").toStdString(), 1, "", AskPasswordLoginTypeSSHByKey},
        {"the pass phrase the server took at the last test", sshPort, SSHAuthMethodPublicKey,
         qgetenv("ZELMORA_TEST_SSH_PASSPHRASE_KEY"), "", "", "", 1, "", 0},
        {"key without a pass phrase", sshPort, SSHAuthMethodPublicKey, qgetenv("ZELMORA_TEST_SSH_KEY"), "", "", "", 1,
         "", 0},
        {"pass phrase of another key cancelled", sshPort, SSHAuthMethodPublicKey, copiedKey, "", "", "", 2,
         "cancelled", AskPasswordLoginTypeSSHByKey},
        {"wrong password kept", sshPort, SSHAuthMethodPassword, "", "not-the-password", "", "", 3,
         "by password was refused", 0},
        {"nothing listens at the SSH port", quint32(closedPort()), SSHAuthMethodPassword, "", password, "", "", 3,
         "Could not connect to the SSH server", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stores the case's own password in the tunnel, if it has one; the prompt below holds only
        // what is typed.
        setTunnel(c.port, c.method, c.keyPath, c.keptPassword);
        SshPrompt prompt;
        prompt.password = c.typedPassword;
        prompt.passphrase = c.typedPassphrase;
        EXPECT_EQ(test(prompt), c.status) << lastFailure();
        EXPECT_NE(lastFailure().find(c.failure), std::string::npos) << lastFailure();
        // The key was saved in the run above, so the question must not come up again in any of
        // these cases.
        EXPECT_EQ(prompt.hostKeyQuestions, 0) << "asked once only";
        // An ASSERT, so that the first row is read only when it is there. Where nothing should be
        // asked, even one row is a failure.
        ASSERT_EQ(prompt.rows.size(), c.askedLoginType ? 1u : 0u);
        if (c.askedLoginType) {
            EXPECT_EQ(prompt.rows[0].loginType, c.askedLoginType);
            // A key has no password field to look at, so here the title, the path and the name of
            // the pass phrase field are compared.
            if (c.method == SSHAuthMethodPublicKey) {
                EXPECT_EQ(prompt.rows[0].keyTitle, "Private Key");
                EXPECT_EQ(prompt.rows[0].key, c.keyPath.toStdString());
                EXPECT_EQ(prompt.rows[0].passphraseTitle, "Passphrase");
            }
        }
        EXPECT_TRUE(text(tunnel, SshPassphrase).empty()) << "a typed pass phrase is not kept";
        // What is stored must be just what the case put there: the kept password where there is
        // one, otherwise nothing, even after a secret was typed.
        EXPECT_EQ(text(tunnel, SshPassword), c.keptPassword.toStdString()) << "a typed password is not kept";
    }

    // The tunnel is in the path: off, the same profile connects directly; an
    // HTTP tunnel is refused.
    setTunnel(quint32(closedPort()), SSHAuthMethodPassword, "", password);
    // The tunnel now points at a port where nobody listens. With the flag off the test must
    // succeed anyway; a tunnel that was still used would give 3, as in the last case above.
    write(settings, [](void *a) { kor::objectWriteBool(a, PGSQLUseSSH, 0, -1); });
    SshPrompt none;
    EXPECT_EQ(test(none), 1) << lastFailure();
    write(settings, [](void *a) { kor::objectWriteBool(a, PGSQLUseHTTP, 1, -1); });
    // The same settings succeeded a moment ago, so the 4 comes from the HTTP flag alone.
    EXPECT_EQ(test(none), 4);
    EXPECT_EQ(lastFailure(), "Connecting through an HTTP tunnel is not available in this version; connect directly "
                             "or through SSH.");
}

// What decides whether a secret can serve at all comes before the prompt:
// an HTTP tunnel, which this version refuses, a server nothing listens for,
// an SSH server nothing listens for. Each fails its test without asking.
TEST_F(ConnectionFormServiceTest, NoSecretIsAskedForAConnectionThatCannotBeMade)
{
    // The property numbers of one system, because each settings class numbers its own. A useHttp
    // of -1 marks a system for which this test has no HTTP tunnel property.
    struct System {
        const char *name;
        TCMFormType formType;
        TCMObjectType serverType;
        qint32 host, port, user, useHttp, useSsh, sshTunnel;
    } const systems[] = {
        {"PostgreSQL", FormTypeConnForm_PGSQL, Server_PGSQL, 18, 19, 21, 33, 35, 36},
        {"MariaDB", FormTypeConnForm_MARIADB, Server_MARIADB, 18, 19, 20, 40, 42, 43},
        {"SQL Server", FormTypeConnForm_MSSQL, Server_MSSQL, 18, 19, 21, -1, 38, 39},
    };
    constexpr qint32 SshHost = 0, SshPort = 1, SshUser = 2, SshMethod = 3;
    // The part of the way that cannot work in a case. It decides which flag is set below.
    enum class Leg { Http, Database, Ssh };
    struct Case {
        const char *name;
        Leg leg;
        qint32 status;
        const char *says;
    } const cases[] = {
        {"an HTTP tunnel", Leg::Http, 4, "HTTP tunnel is not available"},
        {"nothing listens at the server's port", Leg::Database, 2, "Could not connect to the"},
        {"nothing listens at the SSH server's port", Leg::Ssh, 3, "Could not connect to the SSH server"},
    };
    for (const System &system : systems) {
        for (const Case &c : cases) {
            // SQL Server has -1 here, so its HTTP case is left out; the table gives eight runs in
            // all, three for each of the other two systems and two for this one.
            if (c.leg == Leg::Http && system.useHttp < 0)
                continue;
            SCOPED_TRACE(std::string(system.name) + ", " + c.name);
            void *service = newService(system.formType, system.serverType);
            void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
            write(settings, [&](void *a) {
                kor::objectWriteString(a, system.host, "127.0.0.1", -1);
                // The database port is closed in each case, not only in the one named for it. The
                // HTTP and SSH cases must still report their own status, 4 and 3, which shows that
                // those parts are judged before the database is tried.
                kor::objectWriteUInt(a, system.port, quint32(closedPort()), -1);
                kor::objectWriteString(a, system.user, "ana", -1);
                if (c.leg == Leg::Http)
                    kor::objectWriteBool(a, system.useHttp, 1, -1);
                if (c.leg == Leg::Ssh)
                    kor::objectWriteBool(a, system.useSsh, 1, -1);
            });
            // The tunnel has a host, a user and a method but no password. The missing secret would
            // be asked for, were the closed port not found first.
            if (c.leg == Leg::Ssh)
                write(handleOf(settings, system.sshTunnel), [&](void *a) {
                    kor::objectWriteString(a, SshHost, "127.0.0.1", -1);
                    kor::objectWriteUInt(a, SshPort, quint32(closedPort()), -1);
                    kor::objectWriteString(a, SshUser, "tunneller", -1);
                    kor::objectWriteInt(a, SshMethod, SSHAuthMethodPassword, -1);
                });
            TestPrompt seen;
            // Not empty, so a prompt that appeared would be answered with OK and the test would
            // run on; the recorded rows then give it away.
            seen.answer = "typed for nothing";
            testPrompt = &seen;
            EXPECT_EQ(facade.connFormTestConnnection(service, &answerTestPrompt, nullptr), c.status);
            testPrompt = nullptr;
            EXPECT_TRUE(seen.rows.empty()) << "a secret was asked first";
            ASSERT_FALSE(failures().empty());
            // The text tells which part failed, so the right status with the message of another
            // part is caught too.
            EXPECT_NE(failures().back().message.find(c.says), std::string::npos) << failures().back().message;
        }
    }
}

// What the prompt was asked for a client key, and what the test's "user"
// answers: the pass phrase typed (empty: Cancel) and the "save" box.
struct KeyPrompt {
    // The three fields play the same roles as in SshPrompt: what was asked, what is typed, and
    // whether the box is ticked.
    std::vector<SshPromptRow> rows;
    std::string passphrase;
    bool save = false;
};
// Points at the prompt of the running connection test and is null between tests.
KeyPrompt *keyPrompt = nullptr;

// Plays the user for a client key. It types the pass phrase into each row that has a buffer for
// it, sets the "save" box as the test wants, and returns OK only if something was typed.
bool answerKeyPrompt(void *generalInfo, void *passwordInfos)
{
    const auto *general = static_cast<const STAskPasswordDialogGeneralInfo *>(generalInfo);
    const auto textOf = [](const char *text) { return std::string(text ? text : ""); };
    for (std::int32_t i = 0; i < kor::handleVectorCount(passwordInfos); ++i) {
        auto *info = static_cast<STAskPasswordDialogPasswordInfo *>(kor::handleVectorItem(passwordInfos, i));
        keyPrompt->rows.push_back({std::uint32_t(info->loginType), textOf(info->hostTitle), textOf(info->hostValue),
                                   textOf(info->passwordTitle), textOf(info->keyTitle), textOf(info->keyValue),
                                   textOf(info->passphraseTitle)});
        if (info->passphraseValue)
            std::strncpy(const_cast<char *>(info->passphraseValue), keyPrompt->passphrase.c_str(),
                         AskPasswordValueCapacity - 1);
    }
    // Written before the answer is returned, and on Cancel as well, so the library gets a definite
    // state of the box in both cases.
    if (general->savePasswords)
        *reinterpret_cast<bool *>(general->savePasswords) = keyPrompt->save;
    return !keyPrompt->passphrase.empty();
}

// A stand-in for the program's cipher: what it was given to encrypt, and a
// reversible scrambling.
std::vector<std::string> encryptedTexts;
// Turns a text into "x:" followed by its characters with the lowest bit flipped, so "ab" becomes
// "x:`c". The clear text is noted first, which lets a test see what was to be stored and that
// nothing else was.
void testEncrypt(const char *text, char *buffer, std::int32_t capacity)
{
    encryptedTexts.emplace_back(text);
    std::string cipher = "x:";
    for (const char *at = text; *at; ++at)
        cipher += char(*at ^ 1);
    // Copies at most one byte less than the buffer holds; strncpy fills the rest of that range
    // with zeros, so a shorter text is closed properly.
    std::strncpy(buffer, cipher.c_str(), std::size_t(capacity - 1));
}
// Undoes testEncrypt: flipping the same bit again turns "x:`c" back into "ab". A text without the
// prefix gives an empty result, so a value stored in the clear would not pass for one that had
// been encrypted.
void testDecrypt(const char *text, char *buffer, std::int32_t capacity)
{
    std::string plain;
    if (std::strncmp(text, "x:", 2) == 0)
        for (const char *at = text + 2; *at; ++at)
            plain += char(*at ^ 1);
    std::strncpy(buffer, plain.c_str(), std::size_t(capacity - 1));
}

// The pass phrase of a locked SSL client key (ZELMORA_TEST_TLS_*: a test
// authority's client certificate, its key in the clear and locked, and
// PostgreSQL and MariaDB servers that want that certificate from the
// account it names) is asked when the profile keeps none; the typed one is
// not written unless "save" is ticked, and once the server took it, it
// serves the next test of the same key; a wrong one and a Cancel end the
// test with a message; a key in the clear is never asked for.
TEST_F(ConnectionFormServiceTest, ALockedClientKeysPassPhraseIsAskedWhenNotKept)
{
    constexpr qint32 SslClientKeyFile = 1, SslClientCertFile = 2, SslClientKeyPassword = 3,
                     SslSaveClientKeyPassword = 4, SslCA = 5, SslVerifyCAName = 7, SslRootCert = 10;
    const QByteArray lockedKey = qgetenv("ZELMORA_TEST_TLS_LOCKED_KEY");
    if (lockedKey.isEmpty()) {
        if (qgetenv("ZELMORA_REQUIRE_TEST_SERVERS") == "1")
            FAIL() << "ZELMORA_TEST_TLS_* not set";
        GTEST_SKIP() << "ZELMORA_TEST_TLS_* not set";
    }
    const std::string passphrase = qgetenv("ZELMORA_TEST_TLS_PASSPHRASE").toStdString();
    // The two cipher functions are the ninth and tenth parameters; the rest stay null.
    kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, testEncrypt,
                           testDecrypt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
    // Clears the callbacks when the test ends in whatever way. An ASSERT leaves the function at
    // once, so a plain call at the end would be skipped and the next test would run with these
    // functions.
    struct Unregister {
        ~Unregister()
        {
            kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
        }
    } unregister;

    // What differs between the two systems: the property numbers and the port of the TLS server.
    // The cases below are the same for both.
    struct System {
        const char *name;
        TCMFormType formType;
        TCMObjectType serverType;
        qint32 host, port, user, password, useSsl, ssl;
        QByteArray serverPort;
    };
    const System systems[] = {
        {"PostgreSQL", FormTypeConnForm_PGSQL, Server_PGSQL, PGSQLHost, PGSQLPort, PGSQLUser, PGSQLPassword, 37,
         PGSQLSSL, qgetenv("ZELMORA_TEST_TLS_PG_PORT")},
        {"MariaDB", FormTypeConnForm_MARIADB, Server_MARIADB, 18, 19, 20, 21, 44, 45,
         qgetenv("ZELMORA_TEST_TLS_MARIADB_PORT")},
    };
    // One test with one key file. The asked field is needed beside status, because a success may
    // come with a prompt or without one.
    struct Case {
        const char *name;
        QByteArray key;
        std::string typed; // empty: Cancel
        bool save;
        qint32 status;
        std::string failure; // a part of the message
        bool asked;
    };
    // The locked key under a name of its own: a pass phrase typed for one
    // key file serves that file alone.
    const auto lockedCopy = [&](const System &system, const char *label) {
        // The name is made of the system and the label, such as "PostgreSQL-typed.key". The
        // systems thereby get files of their own, and a pass phrase remembered for one does not
        // serve the other.
        const QString path = dir.filePath(QStringLiteral("%1-%2.key").arg(QLatin1String(system.name), QLatin1String(label)));
        // An existing copy is used as it is, since QFile::copy does not overwrite and would report
        // a failure.
        if (!QFile::exists(path)) {
            EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(lockedKey), path));
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        return path.toUtf8();
    };
    const auto lastFailure = [&] { return failures().empty() ? std::string() : failures().back().message; };
    for (const System &system : systems) {
        const QByteArray typedKey = lockedCopy(system, "typed"), wrongKey = lockedCopy(system, "wrong"),
                         cancelledKey = lockedCopy(system, "cancelled"), savedKey = lockedCopy(system, "saved");
        // The order matters. The second row uses the file of the first and must not be asked,
        // because the server took that pass phrase. The fourth uses the file of the third and must
        // be asked again, because that one was wrong.
        const Case cases[] = {
            {"locked key, pass phrase typed", typedKey, passphrase, false, 1, "", true},
            {"the same key again, served by the pass phrase the server took", typedKey, "", false, 1, "", false},
            {"locked key, wrong pass phrase typed", wrongKey, "not-the-pass-phrase", false, 2,
             "The pass phrase of the client key \"" + wrongKey.toStdString() + "\" is wrong.", true},
            {"the same key again: a wrong pass phrase is asked again", wrongKey, "", false, 2, "cancelled", true},
            {"locked key, prompt cancelled", cancelledKey, "", false, 2, "cancelled", true},
            {"key in the clear", qgetenv("ZELMORA_TEST_TLS_KEY"), "", false, 1, "", false},
            {"locked key, pass phrase typed and saved", savedKey, passphrase, true, 1, "", true},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(system.name) + ": " + c.name);
            // A new working copy for each row, so a pass phrase that is found without asking
            // cannot come from the settings of the row before.
            void *service = newService(system.formType, system.serverType);
            void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
            void *ssl = handleOf(settings, system.ssl);
            ASSERT_NE(ssl, nullptr);
            // The account's password is stored, so the only secret missing is the pass phrase of
            // the key and one row is all the prompt should have.
            write(settings, [&](void *a) {
                kor::objectWriteString(a, system.host, "127.0.0.1", -1);
                kor::objectWriteUInt(a, system.port, system.serverPort.toUInt(), -1);
                kor::objectWriteString(a, system.user, qgetenv("ZELMORA_TEST_TLS_USER").constData(), -1);
                kor::objectWriteString(a, system.password, qgetenv("ZELMORA_TEST_PG_PASSWORD").constData(), -1);
                if (system.serverType == Server_PGSQL)
                    kor::objectWriteString(a, PGSQLInitialDatabase, qgetenv("ZELMORA_TEST_PG_DATABASE").constData(),
                                           -1);
                kor::objectWriteBool(a, system.useSsl, 1, -1);
            });
            write(ssl, [&](void *a) {
                kor::objectWriteBool(a, 0, 1, -1);
                kor::objectWriteString(a, SslClientKeyFile, c.key.constData(), -1);
                kor::objectWriteString(a, SslClientCertFile, qgetenv("ZELMORA_TEST_TLS_CERT").constData(), -1);
                kor::objectWriteString(a, SslCA, qgetenv("ZELMORA_TEST_TLS_CA").constData(), -1);
                kor::objectWriteString(a, SslRootCert, qgetenv("ZELMORA_TEST_TLS_CA").constData(), -1);
                kor::objectWriteBool(a, SslVerifyCAName, 1, -1);
            });
            KeyPrompt prompt;
            prompt.passphrase = c.typed;
            prompt.save = c.save;
            keyPrompt = &prompt;
            // Emptied for each row, so the later checks see only what this row had encrypted.
            encryptedTexts.clear();
            {
                std::lock_guard locker(postedLock);
                posted.clear();
            }
            EXPECT_EQ(facade.connFormTestConnnection(service, &answerKeyPrompt, nullptr), c.status) << lastFailure();
            keyPrompt = nullptr;
            // An empty expected text is found at position 0, so the rows that succeed pass here
            // even though lastFailure() is empty too.
            EXPECT_NE(lastFailure().find(c.failure), std::string::npos) << lastFailure();
            // The guard is needed because an empty text is found in any message, which would fail
            // the rows that type nothing.
            if (!c.typed.empty())
                EXPECT_EQ(lastFailure().find(c.typed), std::string::npos) << "no secret in a message";
            // An ASSERT before the first row is read; it also catches a prompt for the key in the
            // clear or for one already served.
            ASSERT_EQ(prompt.rows.size(), c.asked ? 1u : 0u);
            if (c.asked) {
                EXPECT_EQ(prompt.rows[0].loginType, AskPasswordLoginTypeSSLClientKey);
                EXPECT_EQ(prompt.rows[0].host, "127.0.0.1:" + system.serverPort.toStdString());
                EXPECT_EQ(prompt.rows[0].keyTitle, "Client Key");
                EXPECT_EQ(prompt.rows[0].key, c.key.toStdString());
                EXPECT_EQ(prompt.rows[0].passphraseTitle, "Passphrase");
                // A client key row has a pass phrase field and no password field, so the dialog
                // must not show a second box.
                EXPECT_TRUE(prompt.rows[0].passwordTitle.empty());
            }
            // All rows but the last end here. Nothing may have reached the settings or the cipher,
            // even where the typed pass phrase was right.
            if (!c.save) {
                EXPECT_TRUE(text(ssl, SslClientKeyPassword).empty()) << "a typed pass phrase is not kept";
                EXPECT_TRUE(encryptedTexts.empty());
                continue;
            }
            // Saved through the program's cipher, the next test asks nothing.
            EXPECT_EQ(encryptedTexts, std::vector<std::string>{c.typed});
            // Reads back as it was typed and not as the scrambled text beginning with "x:".
            EXPECT_EQ(text(ssl, SslClientKeyPassword), c.typed);
            EXPECT_TRUE(read([&](void *a) { return kor::objectReadBool(a, SslSaveClientKeyPassword, -1); }, ssl));
            // Its pass phrase is empty, so a prompt would be cancelled and the test would give 2.
            // The expected 1 and the empty rows both say that none appeared.
            KeyPrompt none;
            keyPrompt = &none;
            EXPECT_EQ(facade.connFormTestConnnection(service, &answerKeyPrompt, nullptr), 1) << lastFailure();
            keyPrompt = nullptr;
            EXPECT_TRUE(none.rows.empty());
        }
    }
}

// MongoDB: no server here speaks TLS, but the pass phrase of a locked key
// is asked all the same, and the typed one opens the key (the test then
// fails at the unreachable server, not at the key).
TEST_F(ConnectionFormServiceTest, AMongoDBClientKeysPassPhraseIsAskedToo)
{
    const QByteArray lockedKey = qgetenv("ZELMORA_TEST_TLS_LOCKED_KEY");
    if (lockedKey.isEmpty())
        GTEST_SKIP() << "ZELMORA_TEST_TLS_* not set";
    // The numbers are those of MongoDB settings; the timeouts each have a flag that has to be set
    // for the value beside it to count.
    constexpr qint32 MongoHost = 29, MongoPort = 31, MongoUseSSL = 49, MongoSSL = 50;
    constexpr qint32 MongoUseServerSelectionTimeout = 39, MongoServerSelectionTimeout = 40,
                     MongoUseConnectionTimeout = 41, MongoConnectionTimeout = 42;
    // Gives the test something that listens, without which the key would not be asked for. As it
    // never answers, even the right pass phrase ends in a failure.
    const Listening silent;
    // All three cases give the status 2, so only the message tells where the test stopped: at the
    // Cancel, at the key, or at the server after the key was opened.
    struct Case {
        std::string typed;
        std::string failure;
    } cases[] = {
        {"", "cancelled"},
        {"not-the-pass-phrase", "is wrong"},
        {qgetenv("ZELMORA_TEST_TLS_PASSPHRASE").toStdString(), "MongoDB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        void *service = newService(FormTypeConnForm_MONGODB, Server_MONGODB);
        void *settings = handleOf(facade.designFormGetDirtyObjectRef(service), FormServiceActiveSettings);
        // A server that takes the connection and never answers: the key is
        // asked for only where a server is there.
        write(settings, [&](void *a) {
            // Both timeouts are limited so that the last case, which waits for an answer that does
            // not come, ends by itself.
            kor::objectWriteString(a, MongoHost, "127.0.0.1", -1);
            kor::objectWriteUInt(a, MongoPort, quint32(silent.port), -1);
            kor::objectWriteBool(a, MongoUseSSL, 1, -1);
            kor::objectWriteBool(a, MongoUseServerSelectionTimeout, 1, -1);
            kor::objectWriteUInt(a, MongoServerSelectionTimeout, 1000, -1);
            kor::objectWriteBool(a, MongoUseConnectionTimeout, 1, -1);
            kor::objectWriteUInt(a, MongoConnectionTimeout, 1000, -1);
        });
        write(handleOf(settings, MongoSSL), [&](void *a) { kor::objectWriteString(a, 1, lockedKey.constData(), -1); });
        KeyPrompt prompt;
        prompt.passphrase = c.typed;
        keyPrompt = &prompt;
        EXPECT_EQ(facade.connFormTestConnnection(service, &answerKeyPrompt, nullptr), 2);
        keyPrompt = nullptr;
        // Asked once in each case although the key file is the same: neither a Cancel nor a wrong
        // pass phrase leaves anything that would serve the next one.
        ASSERT_EQ(prompt.rows.size(), 1u);
        EXPECT_EQ(prompt.rows[0].loginType, AskPasswordLoginTypeSSLClientKey);
        ASSERT_FALSE(failures().empty());
        // The notifications are not cleared between the cases, so the latest one is the one to
        // look at.
        EXPECT_NE(failures().back().message.find(c.failure), std::string::npos) << failures().back().message;
        // The wrong pass phrase is the one case that may blame the key. For the right one, a
        // message without "client key" shows that the key was opened and the failure came later.
        if (c.failure != "is wrong")
            EXPECT_EQ(failures().back().message.find("client key"), std::string::npos) << failures().back().message;
    }
}

} // namespace connections_ConnectionFormServiceTest
