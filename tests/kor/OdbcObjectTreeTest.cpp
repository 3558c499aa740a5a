// An ODBC connection lists what its data source's catalogue says as the
// system's own objects: schemas under the connection, each with tables and
// views, a table with its fields, primary key, foreign keys and comment; and
// the program's ODBC wrappers read them. SQLite's driver on a file made here,
// PostgreSQL's and MariaDB's on the test servers.
#include "ModelWrappersTest.h"
#include "SqlDialectTestSupport.h"
#include "../kordrivers/OdbcTestSupport.h"

#include "CMCatalog.h"
#include "CMServerSystems.h"
#include "CMTable_ODBC.h"
#include "CMTableField.h"
#include "../common/ModelInfoLines.h"

#include <algorithm>
#include <filesystem>

#include <dlfcn.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The ODBC installer library caches the profile entries drivers read, to the
// end of the process, and goes with the last driver unloaded: kept mapped,
// the leak check at exit can name it, and its entry in the leak list applies.
[[maybe_unused]] const void *const keptInstaller = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
#endif

using namespace chartstest;
using namespace odbctest;

// Where an ODBC connection and its objects keep what the tree fills in.
constexpr qint32 SettingsDataSourceName = 19;
// Property numbers count within one kind of object, so the same value may recur: 3 is the schemas
// of a catalog, the fields of a table and the fields of a key.
constexpr qint32 SettingsUser = 20;
constexpr qint32 SettingsPassword = 21;
constexpr qint32 ServerChildren = 40;
constexpr qint32 ServerDefaultCatalog = 41;
constexpr qint32 CatalogSchemas = 3;
constexpr qint32 OdbcSchemaTables = 14;
constexpr qint32 OdbcSchemaViews = 15;
constexpr qint32 TableFields = 3;
constexpr qint32 TablePrimaryKey = 4;
constexpr qint32 TableForeignKeys = 5;
constexpr qint32 TableComment = 6;
constexpr qint32 FieldTypeName = 4;
constexpr qint32 FieldComment = 9;
// Used for primary and foreign keys alike; both keep their column names as a list of texts.
constexpr qint32 KeyFields = 3;
constexpr qint32 ForeignKeyReferencedTable = 5;

// The data source "zelmora_maria": MariaDB's driver on the test server.
std::string mariaDbSource(const kordrivers_test::TestServer &server)
{
    // Builds one section of an ini file. The name in brackets is what the tests pass to
    // connection(), so the two must agree. User and password are not part of it; connection()
    // writes them into the settings of the object. DriverFolder is joined directly to the file
    // name and so has to end in a slash.
    return "[zelmora_maria]\nDriver=" + std::string(DriverFolder) + "libmaodbc.so\nServer=" + server.host +
           "\nPort=" + std::to_string(server.port) + "\nDatabase=" + server.database + "\n";
}

// Adds one step to the wrapper tests: making an ODBC connection whose schemas are already listed.
// The tests then fetch a schema's tables and compare what the store holds with what the wrappers
// read.
class OdbcObjectTreeTest : public ModelWrappersTest {
protected:
    // A connection to the data source, its schemas listed.
    void *connection(const std::string &dataSource, const std::string &user = {}, const std::string &password = {})
    {
        void *made = newConnection(ccODBC, "odbc " + dataSource);
        if (!made)
            return nullptr;
        // The settings are filled in before the fetch, which connects with them.
        void *settings = readObject(made, ServerSettings);
        writeString(settings, SettingsDataSourceName, dataSource);
        writeString(settings, SettingsUser, user);
        writeString(settings, SettingsPassword, password);
        // Earlier posts are dropped before the fetch starts, so the wait below cannot be satisfied
        // by an old one.
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(made));
        // The fetch call returns before the list is there; this post tells that it is. EXPECT is
        // used because ASSERT cannot return from a function with a result, so after a failed fetch
        // the caller still gets the connection.
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", made)) << errorsText();
        return made;
    }
};

TEST_F(OdbcObjectTreeTest, ASQLiteSourcesTablesComeWithTheirFieldsAndKeys)
{
    if (!driverInstalled("libsqlite3odbc.so"))
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const std::string file = documents.filePath(QStringLiteral("odbc-tree.db")).toStdString();
    {
        sqldialect_test::SqliteFile sqlite(file);
        // The order matters: item refers to shelf, and the view reads item. The key of shelf
        // covers its second and third column, so a key with several fields is tested, while label
        // comes first and is NOT NULL for the nullability check below.
        for (const char *statement :
             {"CREATE TABLE shelf(label TEXT NOT NULL, aisle INTEGER, slot INTEGER, PRIMARY KEY (aisle, slot))",
              "CREATE TABLE item(id INTEGER PRIMARY KEY, aisle INTEGER, slot INTEGER, note TEXT,"
              " FOREIGN KEY (aisle, slot) REFERENCES shelf(aisle, slot))",
              "CREATE VIEW notes AS SELECT note FROM item"})
            ASSERT_TRUE(sqlite.run(statement).ok) << statement;
    }
    // Stays in scope to the end of the test, as the second fetch below needs the data source as
    // well.
    OdbcIniFiles ini(sqliteSource(file));
    void *server = connection("zelmora_sqlite");
    ASSERT_NE(server, nullptr);
    const std::vector<void *> schemas = list(server, ServerChildren);
    // SQLite has no schemas of its own, so its tables stand under a single one named "default".
    ASSERT_EQ(objectNames(schemas), std::vector<std::string>{"default"});
    EXPECT_EQ(kor::objectGetType(schemas[0]), std::uint32_t(Schema_ODBC));
    // SQLite's driver works in no named catalog.
    EXPECT_EQ(readObject(server, ServerDefaultCatalog), nullptr);

    // This one fetch fills the tables and the views, which is why the views below are read without
    // another fetch.
    const std::vector<void *> tables = fetchedTables(schemas[0], OdbcSchemaTables);
    // Looked up by name, so the test does not depend on the order in which the driver lists the
    // tables.
    void *item = named(tables, "item");
    void *shelf = named(tables, "shelf");
    ASSERT_TRUE(item && shelf) << ::testing::PrintToString(objectNames(tables));
    EXPECT_EQ(kor::objectGetType(item), std::uint32_t(Table_ODBC));
    const std::vector<void *> views = list(schemas[0], OdbcSchemaViews);
    ASSERT_EQ(objectNames(views), std::vector<std::string>{"notes"});
    EXPECT_EQ(kor::objectGetType(views[0]), std::uint32_t(View_ODBC));

    const std::vector<void *> fields = list(item, TableFields);
    // The fields follow the order of the CREATE TABLE statement.
    ASSERT_EQ(objectNames(fields), (std::vector<std::string>{"id", "aisle", "slot", "note"}));
    EXPECT_EQ(kor::objectGetType(fields[0]), std::uint32_t(TableField_ODBC));
    void *primaryKey = readObject(shelf, TablePrimaryKey);
    ASSERT_NE(primaryKey, nullptr);
    EXPECT_EQ(kor::objectGetType(primaryKey), std::uint32_t(PrimaryKey_ODBC));
    EXPECT_EQ(readTexts(primaryKey, KeyFields), (std::vector<std::string>{"aisle", "slot"}));
    const std::vector<void *> keys = list(item, TableForeignKeys);
    // Fatal when it fails, because keys[0] is read next. The two referencing columns make one
    // foreign key with two fields, not two keys.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(kor::objectGetType(keys[0]), std::uint32_t(ForeignKey_ODBC));
    EXPECT_EQ(readTexts(keys[0], KeyFields), (std::vector<std::string>{"aisle", "slot"}));
    EXPECT_EQ(readString(keys[0], ForeignKeyReferencedTable), "shelf");

    // The program's wrappers: a table reads its lists and has no indexes,
    // no lines and no renaming; a field reads its type and nullability.
    auto table = wrapped<TCMTable_ODBC>(item);
    EXPECT_EQ(table->FName_Cache, QStringLiteral("item"));
    {
        // The wrapper's list getters are called inside a read bracket, while the cached name above
        // is read without one.
        TCMAccessBracket bracket(*table, TCMAccessBracket::Read);
        EXPECT_EQ(table->getFieldsCount(), 4u);
        EXPECT_EQ(table->getForeignKeysCount(), 1u);
        EXPECT_EQ(table->getForeignKeyAtIndex(0), keys[0]);
        EXPECT_EQ(table->getIndexesCount(), 0u);
    }
    EXPECT_TRUE(InfoLines(*table).isEmpty());
    EXPECT_FALSE(table->GetCanRename());
    // The first field of shelf is label, the column declared TEXT NOT NULL.
    auto label = wrapped<TCMTableField_ODBC>(list(shelf, TableFields)[0]);
    EXPECT_EQ(label->FName_Cache, QStringLiteral("label"));
    EXPECT_FALSE(label->FIsNullable_Cache);
    {
        TCMAccessBracket bracket(*label, TCMAccessBracket::Read);
        EXPECT_EQ(label->FieldTypeName(), QStringLiteral("TEXT"));
    }

    // Listing again keeps every object's handle.
    EXPECT_EQ(named(fetchedTables(schemas[0], OdbcSchemaTables), "item"), item);
    // The second fetch must update the objects in place. Pointers to them are compared here, so
    // objects made anew under the same names would fail.
    EXPECT_EQ(list(item, TableFields), fields);
}

TEST_F(OdbcObjectTreeTest, APostgreSQLSourcesSchemasHoldTheirOwnTablesAndKeys)
{
    std::optional<kordrivers_test::TestServer> server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    if (!driverInstalled("psqlodbcw.so"))
        GTEST_SKIP() << "PostgreSQL's ODBC driver is not installed (scripts/bootstrap installs it)";
    // The process id keeps test runs that share the server from using each other's schemas.
    const std::string schema = "odbc_tree_" + std::to_string(::getpid());
    const std::string other = schema + "_other";
    const auto run = [&](const std::string &script) {
        return sqldialect_test::runClient(sqldialect_test::ServerKind::Postgres, *server, script);
    };
    // Starts by dropping what an earlier run with the same process id may have left. Both schemas
    // get a table named pet with different columns, so a mix-up between them would show in the
    // fields.
    const sqldialect_test::Answer made =
        run("DROP SCHEMA IF EXISTS " + schema + " CASCADE; DROP SCHEMA IF EXISTS " + other + " CASCADE;"
            " CREATE SCHEMA " + schema + "; CREATE SCHEMA " + other + ";"
            " CREATE TABLE " + schema + ".owner (id INTEGER PRIMARY KEY);"
            " CREATE TABLE " + schema + ".pet (id INTEGER PRIMARY KEY, owner_id INTEGER"
            " CONSTRAINT pet_owner REFERENCES " + schema + ".owner (id), name VARCHAR(20));"
            " CREATE TABLE " + other + ".pet (tag INTEGER)");
    // Drops the schemas however the test ends, also after a failed ASSERT. It is set up before the
    // result of the script is checked, so a script that stopped halfway is cleaned up too. The
    // names it refers to are declared earlier and so outlive it.
    struct Cleanup {
        std::function<void()> drop;
        ~Cleanup() { drop(); }
    } cleanup{[&] { run("DROP SCHEMA IF EXISTS " + schema + " CASCADE; DROP SCHEMA IF EXISTS " + other + " CASCADE"); }};
    ASSERT_TRUE(made.ok) << made.error;
    OdbcIniFiles ini(postgresSource(*server));
    void *connected = connection("zelmora_pg", server->user, server->password);
    ASSERT_NE(connected, nullptr);
    // Picked by name, because the server may have other schemas.
    void *listed = named(list(connected, ServerChildren), schema);
    ASSERT_NE(listed, nullptr) << ::testing::PrintToString(objectNames(list(connected, ServerChildren)));
    EXPECT_EQ(kor::objectGetType(listed), std::uint32_t(Schema_ODBC));
    // The database the data source works in is the connection's default
    // catalog, which holds the same schemas.
    void *catalog = readObject(connected, ServerDefaultCatalog);
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(kor::objectGetType(catalog), std::uint32_t(Catalog_ODBC));
    EXPECT_EQ(objectName(catalog), server->database);
    // Compares handles, so the catalog must list the very same schema objects in the same order,
    // not copies of them.
    EXPECT_EQ(list(catalog, CatalogSchemas), list(connected, ServerChildren));
    {
        // The block ends both brackets before the tables are fetched below.
        auto shownServer = wrapped<TCMServer_ODBC>(connected);
        auto shownCatalog = wrapped<TCMCatalog_ODBC>(catalog);
        TCMAccessBracket serverBracket(*shownServer, TCMAccessBracket::Read);
        EXPECT_EQ(shownServer->getDefaultCatalog(), catalog);
        TCMAccessBracket catalogBracket(*shownCatalog, TCMAccessBracket::Read);
        EXPECT_EQ(shownCatalog->FName_Cache, QString::fromStdString(server->database));
        EXPECT_EQ(shownCatalog->getChildrenCount(), quint32(list(connected, ServerChildren).size()));
    }

    // Only this schema's tables, with their own fields.
    const std::vector<void *> tables = fetchedTables(listed, OdbcSchemaTables);
    // One pet and not two: the table of the other schema must not appear. The check is fatal
    // because tables[1] is taken next.
    ASSERT_EQ(objectNames(tables), (std::vector<std::string>{"owner", "pet"}));
    void *pet = tables[1];
    const std::vector<void *> fields = list(pet, TableFields);
    ASSERT_EQ(objectNames(fields), (std::vector<std::string>{"id", "owner_id", "name"}));
    // The type name comes without the length: VARCHAR(20) reads as "varchar".
    EXPECT_EQ(readString(fields[2], FieldTypeName), "varchar");
    void *primaryKey = readObject(pet, TablePrimaryKey);
    EXPECT_EQ(readTexts(primaryKey, KeyFields), std::vector<std::string>{"id"});
    const std::vector<void *> keys = list(pet, TableForeignKeys);
    // The script names the constraint, so the expected name does not depend on the one the server
    // would choose.
    ASSERT_EQ(objectNames(keys), std::vector<std::string>{"pet_owner"});
    EXPECT_EQ(readString(keys[0], ForeignKeyReferencedTable), "owner");
    auto table = wrapped<TCMTable_ODBC>(pet);
    TCMAccessBracket bracket(*table, TCMAccessBracket::Read);
    EXPECT_EQ(table->getFieldsCount(), 3u);
    // The wrapper returns the same handle that the direct read of the property gave.
    EXPECT_EQ(table->getPrimaryKey(), primaryKey);
}

// PostgreSQL's driver gives no remarks; MariaDB's gives the comments.
TEST_F(OdbcObjectTreeTest, AMariaDBSourcesTablesAndFieldsCarryTheirComments)
{
    std::optional<kordrivers_test::TestServer> server;
    ZELMORA_REQUIRE_SERVER("MARIADB", server);
    if (!driverInstalled("libmaodbc.so"))
        GTEST_SKIP() << "MariaDB's ODBC driver is not installed (scripts/bootstrap installs it)";
    // Tables go straight into the server's test database here, so the process id in the name keeps
    // parallel runs apart.
    const std::string name = "odbc_note_" + std::to_string(::getpid());
    const auto run = [&](const std::string &script) {
        return sqldialect_test::runClient(sqldialect_test::ServerKind::MariaDb, *server, script);
    };
    // The table and its second column have comments and the first column has none, so both
    // outcomes can be checked.
    const sqldialect_test::Answer made =
        run("CREATE TABLE " + name + " (id INTEGER, said TEXT COMMENT 'what was said') COMMENT='notes kept'");
    // Removes the table even when a later ASSERT ends the test.
    struct Cleanup {
        std::function<void()> drop;
        ~Cleanup() { drop(); }
    } cleanup{[&] { run("DROP TABLE IF EXISTS " + name); }};
    ASSERT_TRUE(made.ok) << made.error;
    OdbcIniFiles ini(mariaDbSource(*server));
    void *connected = connection("zelmora_maria", server->user, server->password);
    ASSERT_NE(connected, nullptr);
    void *schema = named(list(connected, ServerChildren), "default");
    ASSERT_NE(schema, nullptr);
    void *notes = named(fetchedTables(schema, OdbcSchemaTables), name);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(readString(notes, TableComment), "notes kept");
    const std::vector<void *> fields = list(notes, TableFields);
    // Fatal when it fails, because both fields are read by index below.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(readString(fields[1], FieldComment), "what was said");
    // A column without a comment reads as an empty text and does not take over the comment of the
    // table or of its neighbour.
    EXPECT_EQ(readString(fields[0], FieldComment), "");

    // The wrappers have to show the same comments as the properties read above.
    EXPECT_EQ(wrapped<TCMTable_ODBC>(notes)->Comment_Cache(), QStringLiteral("notes kept"));
    EXPECT_EQ(wrapped<TCMTableField_ODBC>(fields[1])->FComment_Cache, QStringLiteral("what was said"));
}

// A MariaDB source works in one database: its default schema holds that
// database's tables and views, not those of the server's other databases
// (the server's own among them), which the source does not work in.
TEST_F(OdbcObjectTreeTest, AMariaDBSourceListsTheObjectsOfItsOwnDatabaseOnly)
{
    std::optional<kordrivers_test::TestServer> server;
    ZELMORA_REQUIRE_SERVER("MARIADB", server);
    if (!driverInstalled("libmaodbc.so"))
        GTEST_SKIP() << "MariaDB's ODBC driver is not installed (scripts/bootstrap installs it)";
    const std::string name = "odbc_own_" + std::to_string(::getpid());
    const auto run = [&](const std::string &script) {
        return sqldialect_test::runClient(sqldialect_test::ServerKind::MariaDb, *server, script);
    };
    const sqldialect_test::Answer made =
        run("CREATE TABLE " + name + " (id INTEGER); CREATE VIEW " + name + "_v AS SELECT id FROM " + name);
    // The view goes first, as it selects from the table.
    struct Cleanup {
        std::function<void()> drop;
        ~Cleanup() { drop(); }
    } cleanup{[&] { run("DROP VIEW IF EXISTS " + name + "_v; DROP TABLE IF EXISTS " + name); }};
    ASSERT_TRUE(made.ok) << made.error;
    // What the database holds, as the server tells it.
    const auto own = [&](const std::string &type) {
        // DATABASE() is the database the client works in, so the expected names come from the
        // server itself and other tables in that database do no harm.
        const sqldialect_test::Answer answer = run("SELECT table_name FROM information_schema.tables WHERE"
                                                   " table_schema = DATABASE() AND table_type = '" + type + "'");
        EXPECT_TRUE(answer.ok) << answer.error;
        std::vector<std::string> names;
        // A null name becomes an empty text, which would then fail the comparison.
        for (const auto &row : answer.rows)
            names.push_back(row.at(0).value_or(""));
        // The server and the driver may list names in different orders, so both sides are sorted
        // before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto sorted = [this](const std::vector<void *> &objects) {
        std::vector<std::string> names = objectNames(objects);
        std::sort(names.begin(), names.end());
        return names;
    };
    OdbcIniFiles ini(mariaDbSource(*server));
    void *connected = connection("zelmora_maria", server->user, server->password);
    ASSERT_NE(connected, nullptr);
    // Exactly one schema: the server's other databases must not show up beside it.
    ASSERT_EQ(objectNames(list(connected, ServerChildren)), std::vector<std::string>{"default"});
    void *schema = list(connected, ServerChildren)[0];
    // The fetch has to come before the views are read below, as it fills both lists.
    const std::vector<std::string> tables = sorted(fetchedTables(schema, OdbcSchemaTables));
    EXPECT_EQ(tables, own("BASE TABLE"));
    // Makes sure that the comparison above did not succeed merely because both lists were empty.
    EXPECT_NE(std::find(tables.begin(), tables.end(), name), tables.end());
    // The server's own: mysql.user, sys.version.
    EXPECT_EQ(std::find(tables.begin(), tables.end(), "user"), tables.end());
    // Read without a new fetch. The name made by this test ends in _v and is among those that
    // own("VIEW") returns.
    const std::vector<std::string> views = sorted(list(schema, OdbcSchemaViews));
    EXPECT_EQ(views, own("VIEW"));
    EXPECT_EQ(std::find(views.begin(), views.end(), "version"), views.end());
}

} // namespace
