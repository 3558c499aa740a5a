// The ODBC driver through unixODBC, with data sources written to temporary
// ini files: SQLite's ODBC driver on a file made here, and PostgreSQL's on
// the test server (scripts/test-servers).
#include "OdbcTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/OdbcDriver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace korlib::drivers;
using namespace libkorInterface;

namespace {

using namespace odbctest;

// A connection to the data source "source" of the ini files, with the test
// server's account.
std::unique_ptr<DriverConnection> openSource(const std::string &source, const kordrivers_test::TestServer &server)
{
    // Only the name and the account are passed here. Server, port and database come from the ini
    // section called source, so an OdbcIniFiles holding that section must be alive when this is
    // called.
    ConnectionSettings settings;
    settings.connType = ccODBC;
    settings.dataSourceName = source;
    settings.user = server.user;
    settings.password = server.password;
    Status status;
    auto connection = DriverRegistry::open(settings, status);
    // An ASSERT cannot be used in a function that returns a value, so a failed open is recorded
    // and the empty pointer still goes back. Callers check it again before using it.
    EXPECT_TRUE(connection) << status.message;
    return connection;
}

} // namespace

// The table is written with SQLite's own library and read back through the driver, so expected
// values do not depend on the code under test.
TEST(OdbcDriver, SQLiteDataSourceListsATableAndRunsASelect)
{
    if (!driverInstalled("libsqlite3odbc.so"))
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zelmora-odbc-test.db";
    // A failed ASSERT leaves the test before the removal at its end, and CREATE TABLE would fail
    // on a file left from such a run.
    std::filesystem::remove(file);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE fruit(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO fruit VALUES(1,'apple'),(2,NULL);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Has to exist before the open below, as it sets the environment variables that lead unixODBC
    // to the temporary ini files. Its destructor unsets them and deletes the folder.
    OdbcIniFiles ini(sqliteSource(file.string()));

    ConnectionSettings settings;
    settings.connType = ccODBC;
    // Must equal the section header that sqliteSource writes.
    settings.dataSourceName = "zelmora_sqlite";
    Status status;
    auto connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_FALSE(connection->serverVersion().empty());
    SchemaContents contents;
    ASSERT_TRUE(connection->listSchema("default", contents));
    // The size checks are ASSERTs because the lines after them index into the vectors.
    ASSERT_EQ(contents.tables.size(), 1u);
    EXPECT_EQ(contents.tables[0].name, "fruit");
    ASSERT_EQ(contents.tables[0].fields.size(), 2u);
    EXPECT_EQ(contents.tables[0].fields[1].name, "name");

    QueryResult result = connection->run("SELECT id, name FROM fruit ORDER BY id");
    ASSERT_TRUE(result.status) << result.status.message;
    ASSERT_TRUE(result.store);
    ASSERT_EQ(result.store->rowCount(), 2);
    // Row and column count from 0, so (0, 1) is the name in the row with id 1. ORDER BY makes sure
    // that row comes first.
    EXPECT_EQ(result.store->text(0, 1, korlib::resultset::TextForm::Full), "apple");
    connection->close();
    std::filesystem::remove(file);
}

// Covers a key and a reference of two columns each, a key of one column, and a table with neither.
TEST(OdbcDriver, SQLiteTablesComeWithTheirFieldsPrimaryAndForeignKeys)
{
    if (!driverInstalled("libsqlite3odbc.so"))
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    // The process id keeps test processes running at the same time off each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zelmora-odbc-keys-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The key of shelf starts at its second column, so a field's place in the key differs from its
    // place in the table. A mix-up of the two would show in the checks below.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE shelf(label TEXT NOT NULL DEFAULT 'none', aisle INTEGER, slot INTEGER,"
                           " PRIMARY KEY (aisle, slot));"
                           "CREATE TABLE item(id INTEGER PRIMARY KEY, aisle INTEGER, slot INTEGER, note TEXT,"
                           " FOREIGN KEY (aisle, slot) REFERENCES shelf(aisle, slot) ON DELETE CASCADE);"
                           "CREATE TABLE loose(word TEXT);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // No data source: the driver and the file in the connection string.
    Status status;
    // The string names the driver by its path, so this test needs no OdbcIniFiles.
    auto connection = openOdbcConnectionString(
        "Driver=" + std::string(DriverFolder) + "libsqlite3odbc.so;Database=" + file.string() + ";", status);
    ASSERT_TRUE(connection) << status.message;
    SchemaContents contents;
    ASSERT_TRUE(connection->listSchema(OdbcConnection::DefaultSchema, contents));
    ASSERT_EQ(contents.tables.size(), 3u);
    // Finds a table by name, so the checks do not rely on the order of the listing. The name must
    // be one of the three created above, and the reference points into contents, which must stay
    // unchanged while it is used.
    const auto table = [&](const std::string &name) -> const TableInfo & {
        return *std::find_if(contents.tables.begin(), contents.tables.end(),
                             [&](const TableInfo &t) { return t.name == name; });
    };
    const TableInfo &shelf = table("shelf");
    ASSERT_EQ(shelf.fields.size(), 3u);
    // primaryKeyPosition counts from 1 in the order of the key, and 0 means the field is not part
    // of it: label gives 0, aisle 1 and slot 2.
    EXPECT_EQ(shelf.fields[0].primaryKeyPosition, 0);
    EXPECT_TRUE(shelf.fields[0].notNull);
    EXPECT_EQ(shelf.fields[1].primaryKeyPosition, 1);
    EXPECT_EQ(shelf.fields[2].primaryKeyPosition, 2);
    EXPECT_TRUE(shelf.foreignKeys.empty());

    const TableInfo &item = table("item");
    EXPECT_EQ(item.fields[0].primaryKeyPosition, 1);
    // A reference over two columns has to arrive as one key with two entries, not as two keys.
    // Entry i of columns pairs with entry i of referencedColumns.
    ASSERT_EQ(item.foreignKeys.size(), 1u);
    const ForeignKeyInfo &key = item.foreignKeys[0];
    EXPECT_EQ(key.referencedTable, "shelf");
    EXPECT_EQ(key.columns, (std::vector<std::string>{"aisle", "slot"}));
    EXPECT_EQ(key.referencedColumns, (std::vector<std::string>{"aisle", "slot"}));
    EXPECT_EQ(key.onDelete, "CASCADE");
    EXPECT_TRUE(key.referencedSchema.empty());

    const TableInfo &loose = table("loose");
    EXPECT_EQ(loose.fields.size(), 1u);
    EXPECT_EQ(loose.fields[0].primaryKeyPosition, 0);
    EXPECT_TRUE(loose.foreignKeys.empty());
    connection->close();
    std::filesystem::remove(file);
}

TEST(OdbcDriver, AWrongDataSourceGivesTheDriverManagersMessage)
{
    // With both ini files empty, the name cannot be found in the machine's own data sources
    // either.
    OdbcIniFiles ini("");
    ConnectionSettings settings;
    settings.connType = ccODBC;
    settings.dataSourceName = "no_such_source";
    Status status;
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    // This is unixODBC's own wording, so finding it shows that the driver manager's text reaches
    // the caller through status.
    EXPECT_NE(status.message.find("Data source name not found"), std::string::npos) << status.message;
}

TEST(OdbcDriver, PostgreSQLDriverReachesTheTestServer)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    if (!driverInstalled("psqlodbcw.so"))
        GTEST_SKIP() << "PostgreSQL's ODBC driver is not installed (scripts/bootstrap installs it)";
    // The section gives driver, host, port and database; the account travels in the settings
    // instead.
    OdbcIniFiles ini(postgresSource(server));
    ConnectionSettings settings;
    settings.connType = ccODBC;
    settings.dataSourceName = "zelmora_pg";
    settings.user = server.user;
    settings.password = server.password;
    Status status;
    auto connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    QueryResult result = connection->run("SELECT 40 + 2");
    ASSERT_TRUE(result.status) << result.status.message;
    ASSERT_TRUE(result.store);
    EXPECT_EQ(result.store->text(0, 0, korlib::resultset::TextForm::Full), "42");
    // A wrong password fails, and the secret is not in the message.
    settings.password = "wrong secret";
    // Only the password differs from the open that succeeded above, so a failure here comes from
    // it.
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    EXPECT_EQ(status.message.find("wrong secret"), std::string::npos);
}

// In a connection string a semicolon ends a value unless the value stands in braces, and within
// braces a closing brace is written twice.
TEST(OdbcDriver, ConnectionStringValuesCannotBreakOut)
{
    EXPECT_EQ(odbcBracedValue("plain"), "{plain}");
    // The brace after a is doubled, so the value runs on to the last brace and ";DRIVER=x" stays
    // part of it instead of becoming a keyword.
    EXPECT_EQ(odbcBracedValue("a}b;DRIVER=x"), "{a}}b;DRIVER=x}");
    ConnectionSettings settings;
    settings.dataSourceName = "src";
    settings.user = "me";
    settings.password = "p}w;x";
    // The source name goes in without braces, which is why validDataSourceName has to refuse the
    // characters that would end it. The password p}w;x becomes {p}}w;x}.
    EXPECT_EQ(odbcConnectionString(settings), "DSN=src;UID=me;PWD={p}}w;x};");
    EXPECT_TRUE(validDataSourceName("zelmora_pg"));
    for (const char *name : {"", "a;DRIVER=x", "a}b", "a=b"})
        EXPECT_FALSE(validDataSourceName(name)) << name;
    settings.connType = ccODBC;
    settings.dataSourceName = "x;DRIVER=/tmp/evil.so";
    Status status;
    // The message expected here differs from the driver manager's "Data source name not found", so
    // it shows that the name itself was refused.
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    EXPECT_NE(status.message.find("not a valid ODBC data source name"), std::string::npos) << status.message;
}

TEST(OdbcDriver, PostgreSQLDataSourceListsCatalogsSchemasAndEachSchemasTables)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    if (!driverInstalled("psqlodbcw.so"))
        GTEST_SKIP() << "PostgreSQL's ODBC driver is not installed (scripts/bootstrap installs it)";
    OdbcIniFiles ini(postgresSource(server));
    auto connection = openSource("zelmora_pg", server);
    ASSERT_TRUE(connection);
    // Two schemas, each with a table of the same name; a name with the
    // pattern characters "_" and "%" matches only itself.
    const std::string schema = "odbc_s_" + std::to_string(::getpid());
    // With process id 123 the names are odbc_s_123 and odbc_sx123. Read as a pattern, the second
    // "_" of the first name also matches the "x", so an unescaped name would bring in this
    // schema's tables too.
    const std::string other = "odbc_s" + std::string("x") + std::to_string(::getpid());
    // Clears what an earlier run with the same process id may have left behind.
    for (const std::string &name : {schema, other}) {
        ASSERT_TRUE(connection->run("DROP SCHEMA IF EXISTS " + name + " CASCADE").status);
        ASSERT_TRUE(connection->run("CREATE SCHEMA " + name).status);
    }
    ASSERT_TRUE(connection->run("CREATE TABLE " + schema + ".items (id INTEGER NOT NULL PRIMARY KEY, label TEXT)").status);
    ASSERT_TRUE(connection->run("CREATE VIEW " + schema + ".labels AS SELECT label FROM " + schema + ".items").status);
    ASSERT_TRUE(connection->run("INSERT INTO " + schema + ".items VALUES (1, 'one')").status);
    ASSERT_TRUE(connection->run("CREATE TABLE " + other + ".items (other INTEGER PRIMARY KEY)").status);
    // Keys across schemas, and a primary key in an order of its own.
    ASSERT_TRUE(connection->run("CREATE TABLE " + schema + ".links (a INTEGER, b INTEGER, PRIMARY KEY (b, a),"
                                " CONSTRAINT to_items FOREIGN KEY (a) REFERENCES " + schema + ".items (id),"
                                " CONSTRAINT to_other FOREIGN KEY (b) REFERENCES " + other +
                                ".items (other) ON UPDATE SET NULL)")
                    .status);
    ASSERT_TRUE(connection->run("CREATE TABLE " + other + ".stray (other INTEGER)").status);

    // The cast holds because openSource asks for ccODBC; listCatalogs is called on the ODBC class
    // itself.
    auto &odbc = static_cast<OdbcConnection &>(*connection);
    std::vector<std::string> catalogs;
    ASSERT_TRUE(odbc.listCatalogs(catalogs));
    EXPECT_NE(std::find(catalogs.begin(), catalogs.end(), server.database), catalogs.end());
    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(connection->listSchemas(schemas));
    const auto has = [&](const std::string &name) {
        return std::any_of(schemas.begin(), schemas.end(), [&](const SchemaInfo &s) { return s.name == name; });
    };
    EXPECT_TRUE(has(schema));
    EXPECT_TRUE(has(other));
    EXPECT_FALSE(has("pg_catalog")); // no tables or views of the user's there

    SchemaContents contents;
    ASSERT_TRUE(connection->listSchema(schema, contents));
    // These are items and links. The view is counted under views, and the two tables of the other
    // schema must not appear.
    ASSERT_EQ(contents.tables.size(), 2u);
    EXPECT_EQ(contents.tables[0].name, "items");
    ASSERT_EQ(contents.tables[0].fields.size(), 2u); // not the other schema's "other"
    EXPECT_TRUE(contents.tables[0].fields[0].notNull);
    EXPECT_EQ(contents.tables[0].fields[0].primaryKeyPosition, 1);
    EXPECT_TRUE(contents.tables[0].foreignKeys.empty());
    const TableInfo &links = contents.tables[1];
    ASSERT_EQ(links.fields.size(), 2u);
    // The key is declared as (b, a), so a, the first field, has position 2 and b has position 1.
    EXPECT_EQ(links.fields[0].primaryKeyPosition, 2);
    EXPECT_EQ(links.fields[1].primaryKeyPosition, 1);
    ASSERT_EQ(links.foreignKeys.size(), 2u);
    std::vector<std::string> keys;
    // Each key becomes one line of text, and sorting the lines makes the comparison independent of
    // the order in which the driver reports them.
    for (const ForeignKeyInfo &key : links.foreignKeys)
        keys.push_back(key.name + " " + key.columns.at(0) + "->" + key.referencedSchema + "." + key.referencedTable +
                       "." + key.referencedColumns.at(0) + " " + key.onUpdate + "/" + key.onDelete);
    std::sort(keys.begin(), keys.end());
    // to_items stays within its schema, so referencedSchema is empty and nothing stands between
    // "->" and ".items". to_other crosses over and names the schema. NO ACTION is what PostgreSQL
    // uses where the constraint gives no rule.
    EXPECT_EQ(keys, (std::vector<std::string>{"to_items a->.items.id NO ACTION/NO ACTION",
                                              "to_other b->" + other + ".items.other SET NULL/NO ACTION"}));
    ASSERT_EQ(contents.views.size(), 1u);
    EXPECT_EQ(contents.views[0].name, "labels");

    QueryResult rows = connection->openTable({ObjectKind::Table, schema, "items", {}});
    ASSERT_TRUE(rows.status) << rows.status.message;
    EXPECT_EQ(rows.store->text(0, 1, korlib::resultset::TextForm::Full), "one");
    // CASCADE is needed because the schemas still hold tables, and PostgreSQL refuses to drop a
    // schema that is not empty without it.
    for (const std::string &name : {schema, other})
        connection->run("DROP SCHEMA " + name + " CASCADE");
}

TEST(OdbcDriver, MariaDBDataSourceListsItsDatabasesTablesUnderOneSchema)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("MARIADB", server);
    if (!driverInstalled("libmaodbc.so"))
        GTEST_SKIP() << "MariaDB's ODBC driver is not installed (scripts/bootstrap installs it)";
    // The header must match the name given to openSource below.
    OdbcIniFiles ini("[zelmora_maria]\nDriver=" + std::string(DriverFolder) + "libmaodbc.so\nServer=" + server.host +
                     "\nPort=" + std::to_string(server.port) + "\nDatabase=" + server.database + "\n");
    auto connection = openSource("zelmora_maria", server);
    ASSERT_TRUE(connection);
    const std::string table = "odbc_t_" + std::to_string(::getpid());
    ASSERT_TRUE(connection->run("CREATE TABLE " + table + " (id INTEGER, label TEXT)").status);
    std::vector<std::string> catalogs;
    ASSERT_TRUE(static_cast<OdbcConnection &>(*connection).listCatalogs(catalogs));
    // MariaDB's databases appear as ODBC catalogs, so the test database is looked for here and not
    // among the schemas.
    EXPECT_NE(std::find(catalogs.begin(), catalogs.end(), server.database), catalogs.end());
    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(connection->listSchemas(schemas));
    ASSERT_FALSE(schemas.empty());
    EXPECT_EQ(schemas[0].name, OdbcConnection::DefaultSchema);
    SchemaContents contents;
    ASSERT_TRUE(connection->listSchema(OdbcConnection::DefaultSchema, contents));
    // The database may hold other tables, so the test looks for its own by name instead of
    // counting.
    EXPECT_TRUE(std::any_of(contents.tables.begin(), contents.tables.end(),
                            [&](const TableInfo &t) { return t.name == table; }));
    // Opening goes through the same DefaultSchema name the listing used, so a listed table can be
    // opened as it was listed. The table has no rows, so only the status is checked.
    QueryResult rows = connection->openTable({ObjectKind::Table, OdbcConnection::DefaultSchema, table, {}});
    EXPECT_TRUE(rows.status) << rows.status.message;
    connection->run("DROP TABLE " + table);
}
