// Connections and object operations through the facade and the real core
// library: the embedded default connection to the sample database in a
// temporary documents folder, its catalogue as the core library lists it,
// and the operations that run on the database. The database file is read
// back with the system's SQLite, loaded at run time.
#include "../common/KorFacadeTest.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

// Property numbers of the core objects read here.
constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectConnections = 10;
// A single value read with objectReadUInt, unlike the lists around it.
constexpr qint32 ServerLabelColor = 35;
constexpr qint32 ServerSchemas = 42;
constexpr qint32 SchemaTables = 15;
constexpr qint32 SchemaViews = 16;
constexpr qint32 SchemaIndexes = 17;
constexpr qint32 TableFields = 5;
constexpr qint32 TableIndexes = 7;
constexpr qint32 TableForeignKeys = 8;
constexpr qint32 TableTriggers = 11;

// ---- What the core library shows and posts -------------------------------------

struct Posted {
    std::string name;
    void *subject;
    // Carries the kind of the listed objects as a number, for example Table_SQLITE, and is never
    // followed as a pointer.
    std::uintptr_t userInfo;
};

// The callbacks may run on the core library's worker while a test reads, so both vectors are
// touched only under lock, and changed wakes a test that waits for either of them.
struct Recorder {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> errors;
    std::vector<Posted> posts;
};

// The callbacks are plain functions that know no test, so they share this one recorder. It is
// built on first use and outlives each fixture, which is why SetUp clears it.
Recorder &recorder()
{
    static Recorder made;
    return made;
}

// A null text is kept as an empty entry, because a string cannot be built from null and the tests
// count errors as well as read them.
void captureError(void *, std::intptr_t, const char *text)
{
    std::lock_guard locker(recorder().lock);
    recorder().errors.emplace_back(text ? text : "");
    recorder().changed.notify_all();
}

void capturePost(void *, void *, const char *, const char *notificationName, void *subject, void *ccUserInfo, void *)
{
    std::lock_guard locker(recorder().lock);
    // The name is copied into a string here, so the record does not depend on the caller's buffer
    // after the callback returns.
    recorder().posts.push_back({notificationName, subject, reinterpret_cast<std::uintptr_t>(ccUserInfo)});
    recorder().changed.notify_all();
}

// ---- The database file, read with the system's SQLite ----------------------------------

class SqliteProbe {
public:
    // Without the library the function pointers stay null and usable() answers false, so the test
    // program itself needs no link to SQLite. RTLD_LOCAL keeps these symbols from being picked up
    // by libraries loaded later.
    SqliteProbe() : m_library(dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_library)
            return;
        // Casting to decltype of the member ties each lookup to the signature declared below, the
        // only place where it is written out.
        m_open = reinterpret_cast<decltype(m_open)>(dlsym(m_library, "sqlite3_open_v2"));
        m_close = reinterpret_cast<decltype(m_close)>(dlsym(m_library, "sqlite3_close"));
        m_prepare = reinterpret_cast<decltype(m_prepare)>(dlsym(m_library, "sqlite3_prepare_v2"));
        m_bind = reinterpret_cast<decltype(m_bind)>(dlsym(m_library, "sqlite3_bind_text"));
        m_step = reinterpret_cast<decltype(m_step)>(dlsym(m_library, "sqlite3_step"));
        m_column = reinterpret_cast<decltype(m_column)>(dlsym(m_library, "sqlite3_column_int64"));
        m_finalize = reinterpret_cast<decltype(m_finalize)>(dlsym(m_library, "sqlite3_finalize"));
    }
    ~SqliteProbe()
    {
        if (m_library)
            dlclose(m_library);
    }

    // Must be true before number, hasTable or rows is called, since those call through the
    // pointers without checking them; tests that use the probe ask this first.
    bool usable() const { return m_open && m_close && m_prepare && m_bind && m_step && m_column && m_finalize; }

    // The first column of the first row of sql with the text bound to ?1;
    // -1 when there is none.
    std::int64_t number(const QString &path, const char *sql, const std::string &bound = {})
    {
        void *db = nullptr;
        // Opened read only, so the probe neither creates a missing file nor changes the one under
        // test; a file that cannot be opened gives -1.
        if (m_open(QFile::encodeName(path).constData(), &db, 1 /* read only */, nullptr) != 0)
            return -1;
        void *statement = nullptr;
        std::int64_t value = -1;
        if (m_prepare(db, sql, -1, &statement, nullptr) == 0) {
            // An empty text is not bound at all, which leaves a ?1 in the statement as NULL. The
            // -1 passed as destructor tells SQLite to make its own copy of the text.
            if (!bound.empty())
                m_bind(statement, 1, bound.c_str(), int(bound.size()), reinterpret_cast<void (*)(void *)>(-1));
            if (m_step(statement) == 100 /* a row */)
                value = m_column(statement, 0);
        }
        // Finalizing comes before closing because sqlite3_close refuses while a statement is open.
        // After a failed prepare the statement is null, which sqlite3_finalize accepts.
        m_finalize(statement);
        m_close(db);
        return value;
    }

    // The name is bound rather than written into the SQL, so quotes and semicolons in it are
    // compared as they are. The comparison with 1 also turns the -1 of a failed query into false.
    bool hasTable(const QString &path, const std::string &name)
    {
        return number(path, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1", name) == 1;
    }
    // A table name cannot be bound, so it is written as a quoted identifier with each inner quote
    // doubled: a"b becomes "a""b". A table that does not exist fails to prepare and gives -1,
    // which differs from the 0 of an empty one.
    std::int64_t rows(const QString &path, const std::string &table)
    {
        std::string quoted = "\"";
        for (char c : table)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return number(path, ("SELECT count(*) FROM " + quoted + "\"").c_str());
    }

private:
    void *m_library;
    int (*m_open)(const char *, void **, int, const char *) = nullptr;
    int (*m_close)(void *) = nullptr;
    int (*m_prepare)(void *, const char *, int, void **, const char **) = nullptr;
    int (*m_bind)(void *, int, const char *, int, void (*)(void *)) = nullptr;
    int (*m_step)(void *) = nullptr;
    std::int64_t (*m_column)(void *, int) = nullptr;
    int (*m_finalize)(void *) = nullptr;
};

// ---- The fixture ------------------------------------------------------------------------------

class ConnectionsTest : public ztest::KorFacadeTest {
protected:

    // The recorder is emptied and the error callback registered before the context is made, so an
    // error during its creation is caught and nothing from an earlier test is left.
    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_TRUE(documents.isValid());
        {
            std::lock_guard locker(recorder().lock);
            recorder().errors.clear();
            recorder().posts.clear();
        }
        // Only the second callback, the one for errors, is set.
        kor::registerCallbacks(nullptr, captureError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        // The fetcher works in the facade's context, so handles from one are valid in the other.
        fetcher.FCCHandle = facade.FCCHandle;
        center = kor::notificationCenterCreate(facade.FCCHandle, capturePost);
        // These are the posts the tests can wait for; a test that waits for a further notification
        // has to add its name here.
        for (const char *name : {"ProjectObjectListFetched", "ServerObjectListFetched", "SchemaObjectListFetched",
                                 "TableObjectListFetched"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
    }

    // The notification center is destroyed before the context it was made from, and the callbacks
    // are cleared last, so an error reported during the teardown still lands in the static
    // recorder.
    void TearDown() override
    {
        kor::notificationCenterDestroy(center);
        kor::contextDestroy(facade.FCCHandle);
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
    }

    // Folder and file name must be the ones the core library uses, because one test puts its own
    // file there before the library looks.
    QString sampleFolder() const { return documents.filePath(QStringLiteral("Zelmora Plotforge")); }
    QString samplePath() const { return sampleFolder() + QStringLiteral("/Zelmora Sample.db"); }

    // ---- Reading core objects
    std::string name(void *object) { return readString(object, 0); }
    // Keeps the order of the core library's list, so the comparisons below check the order as well
    // as the content.
    std::vector<std::string> names(void *object, qint32 property)
    {
        std::vector<std::string> result;
        for (void *item : list(object, property))
            result.push_back(name(item));
        return result;
    }
    // Gives the first item whose name matches exactly, or null. Tests use the null to show that an
    // item is missing.
    void *named(void *object, qint32 property, const std::string &wanted)
    {
        for (void *item : list(object, property)) {
            if (name(item) == wanted)
                return item;
        }
        return nullptr;
    }

    // ---- Waiting for what the core library does on its worker
    bool waitForPost(const std::string &notification, void *subject, std::uintptr_t userInfo)
    {
        // The predicate goes through everything recorded so far before it waits, so a post that
        // came before this call counts too. After ten seconds without a match the answer is false.
        std::unique_lock locker(recorder().lock);
        return recorder().changed.wait_for(locker, std::chrono::seconds(10), [&] {
            for (const Posted &post : recorder().posts) {
                if (post.name == notification && post.subject == subject && post.userInfo == userInfo)
                    return true;
            }
            return false;
        });
    }
    // Needed before a fetch is repeated: an old post with the same name, subject and kind would
    // end the next wait at once.
    void forgetPosts()
    {
        std::lock_guard locker(recorder().lock);
        recorder().posts.clear();
    }
    // Returns a copy made under the lock, since the worker may add an error while the test looks
    // at the result.
    std::vector<std::string> errors()
    {
        std::lock_guard locker(recorder().lock);
        return recorder().errors;
    }
    // An empty text means that no error was recorded. Only the newest error shows, so an operation
    // must have finished before its message is read here.
    std::string lastError()
    {
        std::lock_guard locker(recorder().lock);
        return recorder().errors.empty() ? std::string() : recorder().errors.back();
    }

    void *localProject() { return readObject(facade.getZelmoraContext(), ContextLocalProject); }

    // The sample connection with its main schema and tables listed.
    void openSample()
    {
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        // Setting the documents folder is what brings the sample connection into the local
        // project, and it must be the only one there.
        const std::vector<void *> servers = list(localProject(), ProjectConnections);
        ASSERT_EQ(servers.size(), 1u);
        server = servers[0];
        // True only says that the fetch was started. The schemas may be read once the post has
        // arrived, which is why the wait comes before the lookup of "main", SQLite's name for the
        // opened database.
        ASSERT_TRUE(fetcher.fetchServerChildren(server));
        ASSERT_TRUE(waitForPost("ServerObjectListFetched", server, Schema_SQLITE));
        schema = named(server, ServerSchemas, "main");
        ASSERT_NE(schema, nullptr);
        // A failed assertion inside only leaves that function, which is enough here as nothing
        // follows. Tests wrap the whole call in ASSERT_NO_FATAL_FAILURE so that they stop as well.
        relistTables();
    }
    // The old posts go first, so the wait is met by this fetch and not by an earlier listing of
    // the same schema.
    void relistTables()
    {
        forgetPosts();
        ASSERT_TRUE(fetcher.fetchTables(schema, true));
        ASSERT_TRUE(waitForPost("SchemaObjectListFetched", schema, Table_SQLITE));
    }

    // Each test gets an empty folder and so a fresh sample database. The folder is removed with
    // the fixture object, after TearDown has destroyed the context.
    QTemporaryDir documents;
    void *center = nullptr;
    void *server = nullptr;
    void *schema = nullptr;
    SqliteProbe probe;
};

// ---- The embedded default connection and its catalogue -----------------------------------

TEST_F(ConnectionsTest, SampleDatabaseIsMadeInTheDocumentsFolderAndListedFromItsCatalogue)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    EXPECT_TRUE(QFile::exists(samplePath()));
    EXPECT_EQ(kor::objectGetType(server), std::uint32_t(Server_SQLITE));
    EXPECT_EQ(name(server), "Zelmora Sample");
    EXPECT_EQ(kor::objectGetConnType(schema), std::uint32_t(ccSQLITE));
    // The SQLite number of the library, major * 10000 + minor * 100 + patch.
    EXPECT_GE(kor::objectGetServerVersion(schema), 30000);

    EXPECT_EQ(names(schema, SchemaTables),
              (std::vector<std::string>{"customers", "order_lines", "orders", "products"}));
    forgetPosts();
    ASSERT_TRUE(fetcher.fetchViews(schema, false));
    ASSERT_TRUE(waitForPost("SchemaObjectListFetched", schema, View_SQLITE));
    EXPECT_EQ(names(schema, SchemaViews), (std::vector<std::string>{"monthly_sales", "order_totals"}));
    // The indexes had no fetch of their own; they are there once tables and views have been
    // listed.
    EXPECT_EQ(names(schema, SchemaIndexes),
              (std::vector<std::string>{"order_lines_product", "orders_customer", "orders_date"}));

    // Fields, indexes, foreign keys and triggers of orders are read before any fetch of its
    // fields, so listing the tables must have filled them.
    void *orders = named(schema, SchemaTables, "orders");
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(names(orders, TableFields), (std::vector<std::string>{"order_id", "customer_id", "order_date",
                                                                   "ship_date", "status", "ship_city",
                                                                   "ship_country"}));
    EXPECT_EQ(names(orders, TableIndexes), (std::vector<std::string>{"orders_customer", "orders_date"}));
    // The name of this foreign key is made of its column, an arrow and the table it refers to.
    EXPECT_EQ(names(orders, TableForeignKeys), (std::vector<std::string>{"customer_id -> customers"}));
    EXPECT_EQ(names(orders, TableTriggers), (std::vector<std::string>{"orders_ship_date_check"}));
    for (void *field : list(orders, TableFields))
        EXPECT_EQ(kor::objectGetType(field), std::uint32_t(TableField_SQLITE));

    // A fetch of the fields of a table announces them for that table.
    forgetPosts();
    ASSERT_TRUE(fetcher.fetchFields(orders, true));
    EXPECT_TRUE(waitForPost("TableObjectListFetched", orders, TableField_SQLITE));
    EXPECT_TRUE(errors().empty());
}

// Each call passes an object of the wrong kind, or asks for something the connection has no list
// of, such as users of an SQLite server. The refusal is the return value itself, so there is no
// post to wait for.
TEST_F(ConnectionsTest, FetchesOfListsTheContainerDoesNotHaveAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    EXPECT_FALSE(fetcher.fetchTables(server, false));
    EXPECT_FALSE(fetcher.fetchServerChildren(schema));
    EXPECT_FALSE(fetcher.fetchFunctions(schema));
    EXPECT_FALSE(fetcher.fetchCloudChildren(localProject()));
    EXPECT_FALSE(fetcher.fetchUsersComplete(server, FetchScopeUnderContainer));
    // The Complete fetches run to their end within the call.
    EXPECT_TRUE(fetcher.fetchTableForeignKeysComplete(schema, FetchScopeAtContainer, false));
}

// ---- Brackets and failures ---------------------------------------------------------------------

TEST_F(ConnectionsTest, BracketWhoseBeginFailedIsStillClosed)
{
    ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
    // at() throws on an empty list, so a missing sample connection fails the test rather than
    // reading past the end.
    void *sample = list(localProject(), ProjectConnections).at(0);
    // A connection is inserted under write access to its project. The access is ended before the
    // new connection is used.
    void *accessor = facade.beginReadWriteAccess(localProject());
    void *other = kor::objectInsertNewObject(facade.FCCHandle, accessor, ProjectConnections, Server_ORA, -1);
    facade.endAccess(accessor);
    ASSERT_NE(other, nullptr);

    EXPECT_FALSE(facade.beginUseConnection(other, true, nullptr));
    EXPECT_EQ(lastError(), "Oracle connections need Oracle's Instant Client (its libclntsh.so), which Oracle offers at "
         "https://www.oracle.com/database/technologies/instant-client.html; this version does not load it yet, so "
         "Oracle connections are not supported yet.");
    // The end answers true although the begin failed, so a caller can pair the two calls without
    // remembering how the begin went.
    EXPECT_TRUE(facade.endUseConnection(other));

    EXPECT_TRUE(facade.beginUseConnectionSilent(sample, false, nullptr));
    EXPECT_TRUE(facade.endUseConnection(sample));
    // The failed begin accounts for the one error; closing its bracket and the silent bracket on
    // the sample must add none.
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ConnectionsTest, OtherDatabaseSystemsAreNotSupportedYet)
{
    const struct {
        TCMObjectType type;
        const char *message;
    } cases[] = {
        // Without the vendor's ODBC driver, and without the settings to sign
        // in with, the message says what is missing.
        {Server_SNOWFLAKE, "No Snowflake ODBC driver is registered with unixODBC. Install Snowflake's ODBC driver for "
                           "Linux, which registers itself as \"SnowflakeDSIIDriver\", or choose a data source (DSN) "
                           "that names an installed one."},
        {Server_MSSQL, "Give the login name to sign in with SQL Server Authentication."},
        {Server_ORA, "Oracle connections need Oracle's Instant Client (its libclntsh.so), which Oracle offers at "
         "https://www.oracle.com/database/technologies/instant-client.html; this version does not load it yet, so "
         "Oracle connections are not supported yet."},
    };
    // Returns the count actually reached, even after the ten seconds are over, so a failed
    // comparison shows how many errors came. The count is read while the lock is still held.
    const auto waitForErrors = [](std::size_t expected) {
        std::unique_lock locker(recorder().lock);
        recorder().changed.wait_for(locker, std::chrono::seconds(10),
                                    [expected] { return recorder().errors.size() >= expected; });
        return recorder().errors.size();
    };
    // A running total over all the systems. Each adds two errors, one from opening and one from
    // the fetch, so the loop waits for 2, then 4, then 6.
    std::size_t expected = 0;
    for (const auto &c : cases) {
        void *accessor = facade.beginReadWriteAccess(localProject());
        void *other = kor::objectInsertNewObject(facade.FCCHandle, accessor, ProjectConnections, c.type, -1);
        facade.endAccess(accessor);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(facade.openConnection(other, nullptr));
        EXPECT_EQ(lastError(), c.message);
        // A fetch starts, fails with the same message and announces nothing;
        // it ends before the next system is tried, whose message it would
        // otherwise overwrite.
        EXPECT_TRUE(fetcher.fetchServerChildren(other));
        expected += 2;
        EXPECT_EQ(waitForErrors(expected), expected);
    }
    // Held to the end of the test because posts is read directly here, without a helper that would
    // take the lock.
    std::unique_lock locker(recorder().lock);
    EXPECT_TRUE(recorder().posts.empty());
}

TEST_F(ConnectionsTest, FileThatIsNotSqliteGivesClearErrorAndIsLeftAsItWas)
{
    // The false database has to be in place before the documents folder is set, so that the core
    // library finds a file there and does not make the sample.
    ASSERT_TRUE(QDir().mkpath(sampleFolder()));
    const QByteArray content("This is a letter, not a database.\n");
    {
        // The inner block closes the file, which writes it out before the library reads it.
        QFile file(samplePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
    void *sample = list(localProject(), ProjectConnections).at(0);

    EXPECT_FALSE(facade.openConnection(sample, nullptr));
    const std::string expected = "The file \"" + samplePath().toStdString() + "\" is not an SQLite database.";
    EXPECT_EQ(lastError(), expected);
    // Opening through a bracket must fail just as the direct opening did, and the end still
    // answers true.
    EXPECT_FALSE(facade.beginUseConnection(sample, true, nullptr));
    EXPECT_TRUE(facade.endUseConnection(sample));
    EXPECT_TRUE(list(sample, ServerSchemas).empty());

    QFile file(samplePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares every byte, so neither the failed opening nor the failed bracket may have written
    // to the file.
    EXPECT_EQ(file.readAll(), content);
}

// ---- Operations on the database ----------------------------------------------------------------

TEST_F(ConnectionsTest, TableWithQuotesSemicolonAndNonAsciiNameIsListedRenamedAndDropped)
{
    ASSERT_TRUE(probe.usable());
    ASSERT_NO_FATAL_FAILURE(openSample());
    void *products = named(schema, SchemaTables, "products");
    ASSERT_NE(products, nullptr);

    // The name would end a quoted identifier, a quoted text and a statement if it were put into
    // SQL as it is, and it also holds a comment start and letters outside ASCII. That customers
    // still exists afterwards shows that the DROP TABLE inside it was treated as text.
    const std::string odd = "pro\"ducts'; DROP TABLE customers; -- Ärger 名前";
    ASSERT_TRUE(facade.renameObject(products, QString::fromStdString(odd)));
    EXPECT_TRUE(probe.hasTable(samplePath(), odd));
    EXPECT_TRUE(probe.hasTable(samplePath(), "customers"));
    EXPECT_FALSE(probe.hasTable(samplePath(), "products"));
    // Listed again, the table keeps its handle under its new name.
    ASSERT_NO_FATAL_FAILURE(relistTables());
    EXPECT_EQ(named(schema, SchemaTables, odd), products);
    EXPECT_EQ(name(products), odd);

    // This name begins and ends with a quote and has two in a row, which tests the doubling at the
    // edges. The new name is looked up without listing the tables again, so the rename itself must
    // update the list.
    const std::string odder = "\"\";\"ü\"";
    ASSERT_TRUE(facade.renameObject(products, QString::fromStdString(odder)));
    EXPECT_EQ(named(schema, SchemaTables, odder), products);
    EXPECT_TRUE(probe.hasTable(samplePath(), odder));

    ASSERT_TRUE(facade.deleteObject(products, false, ForeignKeyChecksTypeDisable));
    EXPECT_FALSE(probe.hasTable(samplePath(), odder));
    // No fetch comes between the drop and this check: deleteObject takes the table out of the list
    // itself.
    EXPECT_EQ(names(schema, SchemaTables), (std::vector<std::string>{"customers", "order_lines", "orders"}));
    // The dropped table's handle still answers: windows that show it keep it.
    EXPECT_EQ(kor::objectGetType(products), std::uint32_t(Table_SQLITE));
    EXPECT_TRUE(errors().empty());
}

TEST_F(ConnectionsTest, EmptyTruncateAndCopyRunOnTheDatabase)
{
    ASSERT_TRUE(probe.usable());
    ASSERT_NO_FATAL_FAILURE(openSample());
    // Counted before anything changes, as the measure for both copies below. It must be above
    // zero, or an empty copy would pass too.
    const std::int64_t products = probe.rows(samplePath(), "products");
    ASSERT_GT(products, 0);
    // There must be rows beforehand, otherwise a count of 0 after emptying would prove nothing.
    ASSERT_GT(probe.rows(samplePath(), "order_lines"), 0);

    EXPECT_TRUE(facade.emptyObject(named(schema, SchemaTables, "order_lines"), ForeignKeyChecksTypeDefault));
    EXPECT_EQ(probe.rows(samplePath(), "order_lines"), 0);
    const QList<void *> orders{named(schema, SchemaTables, "orders")};
    EXPECT_TRUE(facade.truncateMultipleObjects(&orders, ForeignKeyChecksTypeDisable));
    EXPECT_EQ(probe.rows(samplePath(), "orders"), 0);

    const QList<void *> copied{named(schema, SchemaTables, "products")};
    // The same table is copied twice into its own schema. The first copy takes the name
    // products_copy, so the second has to get the next one, products_copy2.
    for (const char *copyName : {"products_copy", "products_copy2"}) {
        // Without this the second round would be satisfied by the post of the first and might look
        // for the copy before the list was renewed.
        forgetPosts();
        // Objects go in the first argument and file paths in the second, with null for the one not
        // used; the call on paths below does the reverse.
        EXPECT_TRUE(facade.copyFiles(&copied, nullptr, schema, false));
        EXPECT_EQ(probe.rows(samplePath(), copyName), products);
        EXPECT_TRUE(waitForPost("SchemaObjectListFetched", schema, Table_SQLITE));
        EXPECT_NE(named(schema, SchemaTables, copyName), nullptr);
    }
    // Files cannot be copied into a schema.
    const QStringList paths{QStringLiteral("/tmp/a.sql")};
    EXPECT_FALSE(facade.copyFiles(nullptr, &paths, schema, false));
    EXPECT_EQ(lastError(), "Files can only be copied into a project or one of its groups.");
}

TEST_F(ConnectionsTest, OperationsSqliteDoesNotHaveAnswerWithClearError)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    void *customers = named(schema, SchemaTables, "customers");
    const QList<void *> tables{customers};
    // The operations are kept as functions and run one by one in the loop, so each message is read
    // straight after its own call. They capture by reference and must not outlive the test.
    const struct {
        const char *what;
        std::function<bool()> run;
        const char *message;
    } cases[] = {
        {"undrop", [&] { return facade.undropObject(customers); },
         "Restoring dropped objects is not available for SQLite connections."},
        {"flashback", [&] { return facade.flashbackMultipleRecycleBinObjects(&tables); },
         "The recycle bin is not available for SQLite connections."},
        {"purge", [&] { return facade.purgeAllRecycleBinObjectsInSchema(schema, false); },
         "The recycle bin is not available for SQLite connections."},
        {"flush", [&] { return facade.flushServer(server, FlushOptionTABLES); },
         "Flushing is not available for SQLite connections."},
        {"profile", [&] { return facade.switchConnectionProfile(server, nullptr); },
         "Switching connection profiles is not available for SQLite connections."},
        // Nothing to finish, so nothing to answer but the error; the row
        // before leaves another message behind.
        {"finish a scheduled task",
         [&] {
             facade.scheduleActionFinalizeTask(nullptr);
             return false;
         },
         "Scheduled tasks are not available on this computer."},
        {"schedule", [&] { return facade.scheduleActionSetTaskSchedule(customers); },
         "Scheduled tasks are not available on this computer."},
        {"delete schema", [&] { return facade.deleteObject(schema, false, ForeignKeyChecksTypeDefault); },
         "Deleting schemas is not available for SQLite connections."},
    };
    for (const auto &c : cases) {
        // Adds the operation's label to a failure, since the checks in the loop are the same for
        // every row.
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.run());
        EXPECT_EQ(lastError(), c.message);
    }
    // Confirms on the file itself that the refused operations, deleting the schema among them,
    // left the table in place.
    EXPECT_TRUE(probe.usable() && probe.hasTable(samplePath(), "customers"));
}

TEST_F(ConnectionsTest, MarksAndFilterTextsOfConnections)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    // Starts with a text in it to show that a successful call empties the message.
    QString message = QStringLiteral("stale");
    // The color has its top bit set and does not fit a signed 32-bit number, so it also checks
    // that the value is stored and read back unsigned.
    EXPECT_TRUE(facade.markServerColor(server, 0xFF000080u, message));
    EXPECT_TRUE(message.isEmpty());
    void *accessor = facade.beginReadAccess(server);
    EXPECT_EQ(kor::objectReadUInt(accessor, ServerLabelColor, -1), 0xFF000080u);
    facade.endAccess(accessor);

    // One object that is not a connection is enough to have the whole list refused with a message.
    const QList<void *> mixed{server, schema};
    EXPECT_FALSE(facade.markServerAsStarred(&mixed, true, message));
    EXPECT_EQ(message, QStringLiteral("Only connections can be marked."));

    const auto properties = facade.obtainServerTextFilterPropertiesForDisplay(server);
    // The size is asserted before the entries are read: first the connection's name, then the path
    // of its database file.
    ASSERT_EQ(properties.size(), 2);
    EXPECT_EQ(properties[0].second, QStringLiteral("Zelmora Sample"));
    EXPECT_EQ(properties[1].second, samplePath());
    EXPECT_TRUE(facade.obtainServerTextFilterPropertiesForDisplay(schema).isEmpty());

    // An empty list of objects to delete goes as an empty vector.
    const QList<void *> none;
    EXPECT_TRUE(facade.deleteMultipleObjects(&none, false, ForeignKeyChecksTypeDefault, false));
    // A null list counts as an empty one: there is nothing to delete, and that is a success.
    EXPECT_TRUE(facade.deleteMultipleObjects(nullptr, false, ForeignKeyChecksTypeDefault, false));
}

TEST_F(ConnectionsTest, DeletedConnectionLeavesItsProjectAndItsHandleStaysLive)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    void *project = localProject();
    // The copy lands in the same project and gets " copy" after its name, which keeps the two
    // apart in the list.
    EXPECT_TRUE(facade.copyServer(server, project, false, false));
    EXPECT_EQ(names(project, ProjectConnections),
              (std::vector<std::string>{"Zelmora Sample", "Zelmora Sample copy"}));
    void *copy = list(project, ProjectConnections).at(1);
    // The copy is opened first, so what follows deletes a connection that has been in use and not
    // one that was merely listed.
    EXPECT_TRUE(facade.openConnection(copy, nullptr));

    EXPECT_TRUE(facade.deleteObject(copy, false, ForeignKeyChecksTypeDefault));
    EXPECT_EQ(names(project, ProjectConnections), (std::vector<std::string>{"Zelmora Sample"}));
    // The handle must still answer with its type after the connection has left the project, as
    // callers may go on holding it.
    EXPECT_EQ(kor::objectGetType(copy), std::uint32_t(Server_SQLITE));
    // Deleting a connection removes only its entry in the project; the database file stays on
    // disk.
    EXPECT_TRUE(QFile::exists(samplePath()));
}

} // namespace
