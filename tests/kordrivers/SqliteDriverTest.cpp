// The SQLite driver against real database files: what it opens and what it
// refuses, the catalogue with attached databases, the object operations on
// a table whose name is built to break naive SQL, queries into result
// stores, and cancelling from another thread.
#include "DriverTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/SqliteDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace korlib::drivers;
using namespace korlib::resultset;
using namespace libkorInterface;
using namespace kordrivers_test;

namespace {

// Moves the ownership from the registry's general pointer to one of the SQLite type. The cast is
// unchecked, so the settings must ask for ccSQLITE. A refused open gives null, which passes
// through unchanged with the reason in status.
std::unique_ptr<SqliteConnection> openSqlite(const ConnectionSettings &settings, Status &status)
{
    auto connection = DriverRegistry::open(settings, status);
    return std::unique_ptr<SqliteConnection>(static_cast<SqliteConnection *>(connection.release()));
}

// Opens a file with no attachments. A failure is reported here but does not end the calling test,
// so callers check the pointer before they use it.
std::unique_ptr<SqliteConnection> openSqlite(const std::string &path, bool oneThread = false)
{
    ConnectionSettings settings;
    settings.connType = ccSQLITE;
    settings.database = path;
    settings.oneThread = oneThread;
    Status status;
    auto connection = openSqlite(settings, status);
    EXPECT_TRUE(status.ok) << status.message;
    return connection;
}

} // namespace

TEST(DriverRegistry, OtherSystemsAreNotSupportedYet)
{
    EXPECT_NE(DriverRegistry::driverFor(ccSQLITE), nullptr);
    // The messages are compared whole, so a change of wording in the registry has to be made here
    // too.
    const std::pair<TCCConnType, const char *> cases[] = {
        {ccORA, "Oracle connections need Oracle's Instant Client (its libclntsh.so), which Oracle offers at "
         "https://www.oracle.com/database/technologies/instant-client.html; this version does not load it yet, so "
         "Oracle connections are not supported yet."},
        {ccUnknown, "This connection type is not supported yet."},
    };
    for (const auto &[type, message] : cases) {
        ConnectionSettings settings;
        settings.connType = type;
        // No such database is needed: the refusal is about the type of connection, and the message
        // says nothing of the name.
        settings.database = "anything";
        Status status;
        EXPECT_EQ(DriverRegistry::open(settings, status), nullptr);
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.message, message);
    }
}

// GoogleTest builds a new fixture object for each test, so each one has a folder of its own and
// file names need to differ just within a test.
class SqliteFiles : public ::testing::Test {
protected:
    // Runs a query that would not end on connection and cancels it from
    // this thread.
    void cancelLongQuery(bool oneThread, const std::string &sql);

    TempFolder folder;
};

TEST_F(SqliteFiles, OpensAnExistingDatabaseAndAnEmptyFile)
{
    const std::string path = folder.file("shop.db");
    // A fatal failure inside a helper returns from the helper alone. The macro carries it on to
    // the test, which would otherwise continue without its table.
    ASSERT_NO_FATAL_FAILURE(execSql(path, "CREATE TABLE t(x); INSERT INTO t VALUES (41);"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    QueryResult result = connection->run("SELECT x + 1 FROM t");
    ASSERT_TRUE(result.status.ok) << result.status.message;
    // The sum shows that the stored 41 was read from the file and that the expression was
    // evaluated.
    EXPECT_EQ(result.store->cell(0, 0).integer, 42);

    // An empty file is an empty database to SQLite.
    const std::string empty = folder.file("empty.db");
    writeFile(empty, "");
    EXPECT_TRUE(openSqlite(empty));
}

TEST_F(SqliteFiles, RefusesWhatIsNotAnSqliteDatabaseAndChangesNothing)
{
    // The literal has 15 characters; the length of 16 takes in its closing zero, which is part of
    // the header SQLite files begin with.
    std::string garbageAfterHeader("SQLite format 3", 16); // the right first 16 bytes ...
    // With the header this makes 4096 bytes, so the file is neither empty nor cut short, and
    // looking at the first 16 bytes is not enough to refuse it.
    garbageAfterHeader += std::string(4080, '\x5A');       // ... and nonsense after them
    struct Case {
        const char *name;
        std::optional<std::string> bytes; // none: no file at all
        const char *message;
    };
    // Each message is the end of a sentence that starts with the path, checked separately below.
    // "short.db" is a true beginning of the header but too short to be one. The picture's first 16
    // bytes hold zeros, so they need an explicit length.
    const Case cases[] = {
        {"missing.db", std::nullopt, "does not exist."},
        {"notes.txt", std::string("Shopping list; milk, bread\n"), "is not an SQLite database."},
        {"short.db", std::string("SQLite"), "is not an SQLite database."},
        {"binary.db", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(200, '\0'),
         "is not an SQLite database."},
        {"damaged.db", garbageAfterHeader, "is not an SQLite database."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        if (c.bytes)
            writeFile(path, *c.bytes);
        ConnectionSettings settings;
        settings.connType = ccSQLITE;
        settings.database = path;
        Status status;
        EXPECT_EQ(DriverRegistry::open(settings, status), nullptr);
        EXPECT_FALSE(status.ok);
        // The path has to stand in the message in quotes, so that a user with several files knows
        // which one was refused.
        EXPECT_NE(status.message.find("\"" + path + "\""), std::string::npos) << status.message;
        EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
        // A refused file keeps its bytes, and a missing one is not created, which SQLite's plain
        // open would do.
        if (c.bytes)
            EXPECT_EQ(fileBytes(path), *c.bytes);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
    }
    // No journal or other file was left beside them.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    // Five cases, one of which has no file: four files must be there, so a journal or a newly
    // created database would make the count wrong.
    EXPECT_EQ(files, std::size(cases) - 1);

    // A folder exists but cannot be read as a file, and it gets a message of its own instead of
    // the one for a missing file.
    ConnectionSettings settings;
    settings.connType = ccSQLITE;
    settings.database = folder.path().string();
    Status status;
    EXPECT_EQ(DriverRegistry::open(settings, status), nullptr);
    EXPECT_NE(status.message.find("is a folder, not a database file."), std::string::npos);
}

TEST_F(SqliteFiles, AnAttachmentThatIsNotADatabaseFailsTheOpen)
{
    const std::string main = folder.file("main.db");
    const std::string text = folder.file("other.txt");
    ASSERT_NO_FATAL_FAILURE(execSql(main, "CREATE TABLE t(x);"));
    writeFile(text, "plain words");
    ConnectionSettings settings;
    settings.connType = ccSQLITE;
    settings.database = main;
    // The name the database would have on the connection, then its file.
    settings.attachments = {{"other", text}};
    Status status;
    // The main database is sound, yet there is no connection: an attachment that cannot be used
    // fails the whole open instead of being left out.
    EXPECT_EQ(DriverRegistry::open(settings, status), nullptr);
    EXPECT_NE(status.message.find("is not an SQLite database."), std::string::npos) << status.message;
    EXPECT_EQ(fileBytes(text), "plain words");
}

// --- Catalogue ----------------------------------------------------------------------

TEST_F(SqliteFiles, ListsTheCatalogueOfMainAndAttachedDatabases)
{
    const std::string main = folder.file("main.db");
    const std::string archive = folder.file("archive.db");
    // Each object brings one thing the catalogue must tell apart: a UNIQUE column gets an index of
    // its own, AUTOINCREMENT brings a system table, WITHOUT ROWID and a key of two columns go
    // together in order_lines, and one index has a descending column.
    ASSERT_NO_FATAL_FAILURE(execSql(main, R"(
        CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL DEFAULT 'n/a',
                                email TEXT UNIQUE, upper_name TEXT GENERATED ALWAYS AS (upper(name)) VIRTUAL);
        CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT,
                             customer_id INTEGER REFERENCES customers (id) ON DELETE CASCADE,
                             placed DATE);
        CREATE TABLE order_lines (order_id INTEGER, line INTEGER, qty INTEGER,
                                  PRIMARY KEY (order_id, line),
                                  FOREIGN KEY (order_id) REFERENCES orders (id)) WITHOUT ROWID;
        CREATE INDEX orders_placed ON orders (placed DESC, customer_id);
        CREATE TRIGGER orders_stamp AFTER INSERT ON orders BEGIN SELECT 1; END;
        CREATE VIEW big_orders AS SELECT id, placed FROM orders WHERE id > 10;)"));
    ASSERT_NO_FATAL_FAILURE(execSql(archive, "CREATE TABLE old_orders (id INTEGER, total REAL);"));

    ConnectionSettings settings;
    settings.connType = ccSQLITE;
    settings.database = main;
    settings.attachments = {{"archive", archive}};
    Status status;
    auto connection = openSqlite(settings, status);
    ASSERT_TRUE(connection) << status.message;

    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(connection->listSchemas(schemas).ok);
    // The main database comes first and the attachment after it, under the name it was given in
    // the settings.
    ASSERT_EQ(schemas.size(), 2u);
    EXPECT_EQ(schemas[0].name, "main");
    // Compared as paths, not as texts, and in absolute form, because the catalogue reports the
    // full path of a file.
    EXPECT_EQ(std::filesystem::path(schemas[0].file), std::filesystem::absolute(main));
    EXPECT_EQ(schemas[1].name, "archive");
    EXPECT_EQ(std::filesystem::path(schemas[1].file), std::filesystem::absolute(archive));

    SchemaContents contents;
    ASSERT_TRUE(connection->listSchema("main", contents).ok);
    const TableInfo *customers = named(contents.tables, "customers");
    const TableInfo *orders = named(contents.tables, "orders");
    const TableInfo *lines = named(contents.tables, "order_lines");
    ASSERT_TRUE(customers && orders && lines);
    ASSERT_TRUE(named(contents.tables, "sqlite_sequence")); // AUTOINCREMENT's own table
    EXPECT_TRUE(named(contents.tables, "sqlite_sequence")->system);
    EXPECT_FALSE(customers->system);

    // Fields.
    ASSERT_EQ(customers->fields.size(), 4u);
    // Positions in the primary key count from 1, so a key column can be told from one outside the
    // key.
    EXPECT_EQ(customers->fields[0].primaryKeyPosition, 1);
    EXPECT_EQ(customers->fields[1].declaredType, "VARCHAR(40)");
    EXPECT_TRUE(customers->fields[1].notNull);
    // A default is kept as the SQL text of its expression, quotes included. That sets the text
    // 'n/a' apart from an expression n/a, and an empty optional from a default that is written
    // out.
    EXPECT_EQ(customers->fields[1].defaultValue, std::optional<std::string>("'n/a'"));
    EXPECT_FALSE(customers->fields[2].defaultValue);
    EXPECT_EQ(customers->fields[3].generated, GeneratedKind::Virtual);

    // Indexes: the unique constraint's own and the one created.
    ASSERT_EQ(customers->indexes.size(), 1u);
    // The one index is that of email UNIQUE. The primary key has none, since an INTEGER PRIMARY
    // KEY is the row id itself.
    EXPECT_EQ(customers->indexes[0].origin, IndexOrigin::UniqueConstraint);
    EXPECT_TRUE(customers->indexes[0].unique);
    const IndexInfo *placed = named(orders->indexes, "orders_placed");
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->origin, IndexOrigin::Created);
    ASSERT_EQ(placed->columns.size(), 2u);
    EXPECT_EQ(placed->columns[0].name, "placed");
    // The direction belongs to the column, not to the index: placed is descending while
    // customer_id follows in the usual order.
    EXPECT_TRUE(placed->columns[0].descending);
    EXPECT_EQ(placed->columns[1].name, "customer_id");
    EXPECT_NE(placed->sql.find("CREATE INDEX"), std::string::npos);

    // Foreign keys, the row-id kind and triggers.
    ASSERT_EQ(orders->foreignKeys.size(), 1u);
    EXPECT_EQ(orders->foreignKeys[0].referencedTable, "customers");
    // The two lists of columns run in parallel, so a key over several columns pairs them by
    // position.
    EXPECT_EQ(orders->foreignKeys[0].columns, std::vector<std::string>{"customer_id"});
    EXPECT_EQ(orders->foreignKeys[0].referencedColumns, std::vector<std::string>{"id"});
    EXPECT_EQ(orders->foreignKeys[0].onDelete, "CASCADE");
    EXPECT_TRUE(lines->withoutRowid);
    EXPECT_FALSE(orders->withoutRowid);
    // The order of the key as declared, PRIMARY KEY (order_id, line), gives the positions 1 and 2.
    EXPECT_EQ(lines->fields[0].primaryKeyPosition, 1);
    EXPECT_EQ(lines->fields[1].primaryKeyPosition, 2);
    ASSERT_EQ(orders->triggers.size(), 1u);
    EXPECT_EQ(orders->triggers[0].name, "orders_stamp");

    // Views with their fields.
    ASSERT_EQ(contents.views.size(), 1u);
    EXPECT_EQ(contents.views[0].name, "big_orders");
    // The fields of a view come from its SELECT, which names two of the three columns of orders.
    ASSERT_EQ(contents.views[0].fields.size(), 2u);
    EXPECT_EQ(contents.views[0].fields[1].name, "placed");

    // The attached database.
    SchemaContents attached;
    ASSERT_TRUE(connection->listSchema("archive", attached).ok);
    ASSERT_EQ(attached.tables.size(), 1u);
    EXPECT_EQ(attached.tables[0].name, "old_orders");
    EXPECT_EQ(attached.tables[0].fields[1].declaredType, "REAL");

    // An unknown schema is an error with its name, not an empty catalogue, which would look like a
    // database without tables.
    const Status unknown = connection->listSchema("nowhere", attached);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.message, "There is no schema named \"nowhere\".");
}

// --- Object operations on a hostile name ----------------------------------------------------

TEST_F(SqliteFiles, ATableWithQuotesASemicolonAndNonAsciiLettersSurvivesEveryOperation)
{
    const std::string path = folder.file("names.db");
    // Each name would end a naive statement early; "victim" must survive.
    const std::string name = "Bücher \"Ölé\"; DROP TABLE victim; --'";
    // The later names are as awkward as the first: single and double quotes, a semicolon and
    // letters beyond ASCII, so that each operation has to quote both the old name and the new one.
    const std::string renamed = "Überschrift's; \"zwei\" ✓";
    const std::string copy = "Kopie \"von\"; Bücher";
    // Inside a quoted SQL name a double quote is written twice, which is why this text looks
    // different from the C++ strings it matches. The two rows bring the AUTOINCREMENT counter to
    // 2, a value checked further down.
    ASSERT_NO_FATAL_FAILURE(execSql(path,
                                    "CREATE TABLE victim (x); INSERT INTO victim VALUES (1);"
                                    "CREATE TABLE \"Bücher \"\"Ölé\"\"; DROP TABLE victim; --'\" "
                                    "(id INTEGER PRIMARY KEY AUTOINCREMENT, \"Spalte \"\"1\"\"\" TEXT);"
                                    "INSERT INTO \"Bücher \"\"Ölé\"\"; DROP TABLE victim; --'\" (\"Spalte \"\"1\"\"\") "
                                    "VALUES ('a'), ('b');"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    // Binds the name as a parameter, so the check does not depend on quoting of its own. It reads
    // by the file's path instead of through the connection, and so sees what has really been
    // written to the database.
    const auto tableCount = [&](const std::string &table) {
        return queryText(path, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1", table.c_str());
    };

    // Listed under its exact name, with its odd column.
    SchemaContents contents;
    ASSERT_TRUE(connection->listSchema("main", contents).ok);
    const TableInfo *table = named(contents.tables, name);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->fields[1].name, "Spalte \"1\"");

    // Copy: structure and rows, under another hostile name.
    ASSERT_TRUE(connection->copyObject({ObjectKind::Table, "main", name, {}}, {}, copy).ok);
    // Both rows are in the copy, under the column's odd name, so structure and data have come
    // across.
    EXPECT_EQ(queryText(path, "SELECT group_concat(\"Spalte \"\"1\"\"\") FROM \"Kopie \"\"von\"\"; Bücher\""), "a,b");

    // Rename.
    ASSERT_TRUE(connection->renameObject({ObjectKind::Table, "main", name, {}}, renamed).ok);
    EXPECT_EQ(tableCount(name), "0");
    EXPECT_EQ(tableCount(renamed), "1");

    // Empty keeps the AUTOINCREMENT counter; truncate starts it again.
    const std::string quotedRenamed = "\"Überschrift's; \"\"zwei\"\" ✓\"";
    ASSERT_TRUE(connection->emptyTable({ObjectKind::Table, "main", renamed, {}}, ForeignKeyChecks::Default).ok);
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM " + quotedRenamed), "0");
    // The rows are gone but the counter still says 2, so the next row would get the id 3.
    EXPECT_EQ(queryText(path, "SELECT seq FROM sqlite_sequence WHERE name = ?1", renamed.c_str()), "2");
    // The table is already empty here, so the counter is what tells truncating from emptying: its
    // row in sqlite_sequence goes away, and ids start at 1 again.
    ASSERT_TRUE(connection->truncateTable({ObjectKind::Table, "main", renamed, {}}, ForeignKeyChecks::Default).ok);
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM sqlite_sequence WHERE name = ?1", renamed.c_str()), "0");

    // Drop.
    ASSERT_TRUE(connection->dropObject({ObjectKind::Table, "main", renamed, {}}, ForeignKeyChecks::Default).ok);
    EXPECT_EQ(tableCount(renamed), "0");
    // Dropping the original leaves its copy alone, and victim still has its row after the whole
    // series, so no part of a name was run as a statement.
    EXPECT_EQ(tableCount(copy), "1");
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM victim"), "1");
}

TEST_F(SqliteFiles, RenamesViewsIndexesTriggersAndFieldsUnderHostileNames)
{
    const std::string path = folder.file("objects.db");
    ASSERT_NO_FATAL_FAILURE(execSql(path, R"(
        CREATE TABLE t (a INTEGER, b TEXT);
        CREATE VIEW "v;1" AS SELECT a FROM t;
        CREATE INDEX "i""x" ON t (b);
        CREATE TRIGGER "tr'g" AFTER INSERT ON t BEGIN SELECT 1; END;)"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    // The type is the word SQLite's schema table uses for the kind, needed for the counts below.
    const struct {
        ObjectKind kind;
        const char *type;
        std::string from;
        std::string to;
    } cases[] = {
        {ObjectKind::View, "view", "v;1", "Sicht \"ä\"; x"},
        {ObjectKind::Index, "index", "i\"x", "Index 'ö'; y"},
        {ObjectKind::Trigger, "trigger", "tr'g", "Auslöser \"z\";"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // SQLite has no ALTER statement to rename these three kinds. That makes both counts below
        // matter: the old name must be gone, not left beside a newly made object.
        const Status status = connection->renameObject({c.kind, "main", c.from, "t"}, c.to);
        ASSERT_TRUE(status.ok) << status.message;
        // The type is joined into the text, as it comes from the fixed list above; the names are
        // bound, as they hold quotes.
        const std::string sql =
            "SELECT count(*) FROM sqlite_schema WHERE type = '" + std::string(c.type) + "' AND name = ?1";
        EXPECT_EQ(queryText(path, sql, c.from.c_str()), "0");
        EXPECT_EQ(queryText(path, sql, c.to.c_str()), "1");
    }
    ASSERT_TRUE(connection->renameObject({ObjectKind::Field, "main", "b", "t"}, "Feld \"b\"").ok);
    EXPECT_EQ(queryText(path, "SELECT name FROM pragma_table_info('t') WHERE cid = 1"), "Feld \"b\"");
    // The index goes first: SQLite refuses to drop a column that an index still uses. The index
    // was made on b and followed its renaming.
    ASSERT_TRUE(connection->dropObject({ObjectKind::Index, "main", "Index 'ö'; y", "t"}, ForeignKeyChecks::Default).ok);
    ASSERT_TRUE(connection->dropObject({ObjectKind::Field, "main", "Feld \"b\"", "t"}, ForeignKeyChecks::Default).ok);
    // Column a is left, which the renamed view selects.
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM pragma_table_info('t')"), "1");
}

TEST_F(SqliteFiles, OperationsSqliteLacksAnswerWithAClearError)
{
    const std::string path = folder.file("limits.db");
    ASSERT_NO_FATAL_FAILURE(execSql(path, "CREATE TABLE p (id INTEGER PRIMARY KEY);"
                                          "CREATE TABLE c (p_id INTEGER REFERENCES p (id));"
                                          "CREATE VIEW v AS SELECT * FROM p; CREATE INDEX ci ON c (p_id);"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    // The operations run while this array is built, one after another, so the database has been
    // through all of them before the first message is compared. Most answers are the driver's own
    // words; the last is SQLite's, passed on as it is. The name with a zero character needs an
    // explicit length, or it would be just "a".
    const std::pair<Status, const char *> cases[] = {
        {connection->dropObject({ObjectKind::ForeignKey, "main", "0", "c"}, ForeignKeyChecks::Default),
         "A foreign key of SQLite is part of its table's definition and cannot be deleted on its own."},
        {connection->emptyTable({ObjectKind::View, "main", "v", {}}, ForeignKeyChecks::Default),
         "Only tables can be emptied."},
        {connection->truncateTable({ObjectKind::View, "main", "v", {}}, ForeignKeyChecks::Default),
         "Only tables can be truncated."},
        {connection->copyObject({ObjectKind::Index, "main", "ci", "c"}, {}, "ci2"),
         "Only tables and views can be copied."},
        {connection->renameObject({ObjectKind::Schema, "main", "main", {}}, "other"),
         "Renaming schemas is not available for SQLite connections."},
        {connection->renameObject({ObjectKind::Table, "main", "p", {}}, ""), "The new name is empty."},
        {connection->renameObject({ObjectKind::Table, "main", "p", {}}, std::string("a\0b", 3)),
         "Names cannot contain a zero character."},
        {connection->dropObject({ObjectKind::Table, "main", "absent", {}}, ForeignKeyChecks::Default),
         "no such table: main.absent"},
    };
    for (const auto &[status, message] : cases) {
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.message, message);
    }
    // The two tables, the view and the index are still there, under a count that a half-finished
    // copy or rename would change.
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM sqlite_schema"), "4");
}

TEST_F(SqliteFiles, ForeignKeyChecksCanBeSwitchedForAnOperation)
{
    const std::string path = folder.file("fk.db");
    ASSERT_NO_FATAL_FAILURE(execSql(path,
                                    "CREATE TABLE p (id INTEGER PRIMARY KEY); INSERT INTO p VALUES (1);"
                                    "CREATE TABLE c (p_id INTEGER REFERENCES p (id)); INSERT INTO c VALUES (1);"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    // SQLite keeps this setting for each connection, so it has to be made on the one under test;
    // setting it on another connection to the file would have no effect here.
    ASSERT_TRUE(connection->run("PRAGMA foreign_keys = ON").status.ok);
    const ObjectRef parent{ObjectKind::Table, "main", "p", {}};

    // Default leaves the connection's setting in force. The row in c still points to the row in p,
    // so emptying p fails and p keeps its row.
    const Status enforced = connection->emptyTable(parent, ForeignKeyChecks::Default);
    EXPECT_FALSE(enforced.ok);
    EXPECT_EQ(enforced.message, "FOREIGN KEY constraint failed");
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM p"), "1");

    EXPECT_TRUE(connection->emptyTable(parent, ForeignKeyChecks::Disable).ok);
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM p"), "0");
    // The connection's own setting is back.
    EXPECT_EQ(connection->run("PRAGMA foreign_keys").store->cell(0, 0).integer, 1);
}

// --- Queries --------------------------------------------------------------------------

TEST_F(SqliteFiles, AQueryFillsTheResultStoreWithColumnsAndCells)
{
    const std::string path = folder.file("types.db");
    // The column called anything has no declared type and holds a number in one row and a text in
    // the other. Most of the second row is NULL, and its note has a real line break.
    ASSERT_NO_FATAL_FAILURE(execSql(path, R"(
        CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(40), price REAL, picture BLOB, note TEXT,
                            added DATE, stamp DATETIME, active BOOLEAN, amount DECIMAL(10,2), anything);
        INSERT INTO items VALUES (1, 'Kaffee ☕', 3.5, x'00FF10', NULL, '2024-02-29', '2024-02-29 10:11:12', 1, 12.5, 7);
        INSERT INTO items VALUES (2, NULL, 2, NULL, 'line one
line two', NULL, NULL, 0, NULL, 'text');)"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    QueryResult result =
        connection->run("SELECT id, name AS title, price, picture, note, added, stamp, active, "
                        "amount, anything, price * 2 AS doubled, 'x' || id AS label FROM items ORDER BY id");
    ASSERT_TRUE(result.status.ok) << result.status.message;
    // A reference into result, which must therefore live as long as the store is read.
    ResultStore &store = *result.store;
    ASSERT_EQ(store.columnCount(), 12);
    ASSERT_EQ(store.rowCount(), 2);
    EXPECT_EQ(store.connType(), ccSQLITE);
    EXPECT_EQ(store.codePage(), 65001u);

    struct Expected {
        const char *name;
        const char *displayName;
        TCMDatasetFieldType type;
        std::int64_t length;
        TCMFieldTypeCategory category;
        bool editable;
    };
    const std::int64_t unbounded = 1000000000; // SQLite's length limit here
    // A column of a table goes by its declared type, with the length from the brackets:
    // VARCHAR(40) gives 40 and DECIMAL(10,2) gives 10. Without a declared type it counts as
    // binary, whatever its cells hold. An alias changes the display name but not the name. The two
    // computed columns have no place to write a value back to and are not editable.
    const Expected expected[] = {
        {"id", "id", FieldType::Int, 20, FieldTypeCategoryNumber, true},
        {"name", "title", FieldType::String, 40, FieldTypeCategoryString, true},
        {"price", "price", FieldType::Float, 24, FieldTypeCategoryNumber, true},
        {"picture", "picture", FieldType::Blob, unbounded, FieldTypeCategoryOthers, true},
        {"note", "note", FieldType::String, unbounded, FieldTypeCategoryString, true},
        {"added", "added", FieldType::Date, 10, FieldTypeCategoryDateTime, true},
        {"stamp", "stamp", FieldType::DateTime, 23, FieldTypeCategoryDateTime, true},
        {"active", "active", FieldType::Bool, 1, FieldTypeCategoryOthers, true},
        {"amount", "amount", FieldType::Double, 10, FieldTypeCategoryNumber, true},
        {"anything", "anything", FieldType::Blob, unbounded, FieldTypeCategoryOthers, true},
        {"doubled", "doubled", FieldType::Float, 24, FieldTypeCategoryNumber, false}, // from its first value
        {"label", "label", FieldType::String, unbounded, FieldTypeCategoryString, false},
    };
    for (int i = 0; i < store.columnCount(); ++i) {
        SCOPED_TRACE(i);
        const ResultColumn &column = store.column(i);
        EXPECT_EQ(column.name, expected[i].name);
        EXPECT_EQ(column.displayName, expected[i].displayName);
        EXPECT_EQ(column.fieldType, expected[i].type);
        EXPECT_EQ(column.length, expected[i].length);
        EXPECT_EQ(column.category(), expected[i].category);
        EXPECT_EQ(column.editable, expected[i].editable);
    }
    // Asked of the column shown as title: the alias does not hide the declared type or the table
    // it comes from.
    EXPECT_EQ(store.column(1).declaredType, "VARCHAR(40)");
    EXPECT_EQ(store.column(1).originTable, "items");

    // Cells: texts, NULLs, binary bytes and the value type of each cell,
    // which in SQLite may differ from row to row.
    EXPECT_EQ(store.text(0, 1, TextForm::Display), "Kaffee ☕");
    EXPECT_EQ(store.text(0, 2, TextForm::Display), "3.5");
    // The first byte is zero, so the expected text needs its length. The raw data keeps the bytes,
    // while the display form spells them in hexadecimal.
    EXPECT_EQ(store.rawData(0, 3), std::string("\x00\xFF\x10", 3));
    EXPECT_EQ(store.text(0, 3, TextForm::Display), "00FF10");
    EXPECT_TRUE(store.isNull(0, 4));
    // NULL displays as an empty text, the same as an empty string would, so isNull is what tells
    // the two apart.
    EXPECT_EQ(store.text(0, 4, TextForm::Display), "");
    EXPECT_EQ(store.text(0, 6, TextForm::Display), "2024-02-29 10:11:12");
    EXPECT_EQ(store.valueType(0, 9), ValueType::Int64);
    EXPECT_EQ(store.valueType(1, 9), ValueType::String);
    EXPECT_EQ(store.text(1, 2, TextForm::Display), "2.0"); // REAL affinity made the 2 a float
    EXPECT_EQ(store.valueType(1, 3), ValueType::Null);
    // The minified form puts the note on one line by making its line break a blank; the stored
    // text still has it.
    EXPECT_EQ(store.text(1, 4, TextForm::Minified), "line one line two");
    EXPECT_EQ(store.text(0, 11, TextForm::Display), "x1");
    EXPECT_TRUE(store.editable());
    // The key is given as positions in the result, and id is column 0.
    EXPECT_EQ(store.editTarget()->keyColumns, std::vector<int>{0});
}

// A computed column takes the type of the first value that is not NULL, in
// whichever row it comes; a column without any keeps no type.
TEST_F(SqliteFiles, AComputedColumnIsTypedByItsFirstValueThatIsNotNull)
{
    const std::string path = folder.file("computed.db");
    ASSERT_NO_FATAL_FAILURE(execSql(path, R"(
        CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);
        INSERT INTO t VALUES (1, NULL), (2, 'b'), (3, 'c');)"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    // Over the three rows the columns read NULL, 3.0, 4.5, then NULL, NULL, a blob, then 'one', 2,
    // 3, then NULL throughout.
    QueryResult result = connection->run(
        "SELECT CASE WHEN id = 1 THEN NULL ELSE id * 1.5 END AS second, "
        "CASE WHEN id < 3 THEN NULL ELSE x'01' END AS third, "
        "CASE WHEN id = 1 THEN 'one' ELSE id END AS first, "
        "NULL AS none, name FROM t ORDER BY id");
    ASSERT_TRUE(result.status.ok) << result.status.message;
    const ResultStore &store = *result.store;
    // The third is a text because 'one' comes first, and the numbers after it do not change that.
    // The last is a column of the table, so its declared TEXT counts although its first value is
    // NULL.
    const TCMDatasetFieldType expected[] = {FieldType::Float, FieldType::Blob, FieldType::String,
                                            FieldType::Default, FieldType::String};
    ASSERT_EQ(store.columnCount(), 5);
    for (int i = 0; i < store.columnCount(); ++i)
        EXPECT_EQ(store.column(i).fieldType, expected[i]) << store.column(i).name;
    EXPECT_EQ(store.text(1, 0, TextForm::Display), "3.0");
    EXPECT_TRUE(store.isNull(0, 4));
}

TEST_F(SqliteFiles, EditingNeedsOneTableAndAWayToFindEachRow)
{
    const std::string path = folder.file("edit.db");
    // Four ways to identify a row: by an INTEGER PRIMARY KEY, by a key beside the row id, by a key
    // of two columns without a row id, and by the row id alone.
    ASSERT_NO_FATAL_FAILURE(execSql(path, R"(
        CREATE TABLE a (id INTEGER PRIMARY KEY, x TEXT);
        CREATE TABLE b (code TEXT PRIMARY KEY, y TEXT);
        CREATE TABLE pair (k1 INTEGER, k2 TEXT, v TEXT, PRIMARY KEY (k1, k2)) WITHOUT ROWID;
        CREATE TABLE plain (v TEXT);
        INSERT INTO a VALUES (1, 'one'); INSERT INTO b VALUES ('c', 'why');
        INSERT INTO pair VALUES (1, 'k', 'v'); INSERT INTO plain VALUES ('p');)"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    // The key lists positions in the result, in the order of the primary key and not of the
    // SELECT. For "SELECT v, k2, k1 FROM pair" k1 is at 2 and k2 at 1, giving {2, 1}. Part of a
    // key is not enough, since v and k1 alone could match several rows, and a join or a count has
    // no single table to write to.
    const struct {
        const char *sql;
        bool editable;
        std::vector<int> key;
    } cases[] = {
        {"SELECT x, id FROM a", true, {1}},
        {"SELECT x FROM a", false, {}},
        {"SELECT rowid, x FROM a", true, {0}},
        {"SELECT y, code FROM b", true, {1}},
        {"SELECT y FROM b", false, {}}, // rowid table, but neither row id nor key selected
        {"SELECT rowid, y FROM b", true, {0}},
        {"SELECT v, k2, k1 FROM pair", true, {2, 1}},
        {"SELECT v, k1 FROM pair", false, {}},
        {"SELECT a.id, a.x, b.y FROM a, b", false, {}},
        {"SELECT count(*) FROM a", false, {}},
        {"SELECT rowid, v FROM plain", true, {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        QueryResult result = connection->run(c.sql);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        EXPECT_EQ(result.store->editable(), c.editable);
        const auto target = result.store->editTarget();
        // A result that cannot be edited has no target, which compares as an empty key.
        EXPECT_EQ(target ? target->keyColumns : std::vector<int>{}, c.key);
    }

    // The table viewer adds the row id, which is the key and is not edited.
    QueryResult table = connection->openTable({ObjectKind::Table, "main", "plain", {}});
    ASSERT_TRUE(table.status.ok) << table.status.message;
    EXPECT_EQ(table.store->column(0).displayName, RowidColumnName);
    // The row id finds the row when a change is written back, so letting the user edit it would
    // lose the row.
    EXPECT_FALSE(table.store->column(0).editable);
    EXPECT_TRUE(table.store->column(1).editable);
    EXPECT_EQ(table.store->editTarget()->keyColumns, std::vector<int>{0});
    // With an INTEGER PRIMARY KEY the row id is that column, which stays editable.
    QueryResult keyed = connection->openTable({ObjectKind::Table, "main", "a", {}});
    ASSERT_TRUE(keyed.status.ok);
    // The added row id, then id and x. The first two hold the same value, but just the added one
    // is locked.
    EXPECT_EQ(keyed.store->columnCount(), 3);
    EXPECT_FALSE(keyed.store->column(0).editable);
    EXPECT_TRUE(keyed.store->column(1).editable);
    QueryResult noRowid = connection->openTable({ObjectKind::Table, "main", "pair", {}});
    ASSERT_TRUE(noRowid.status.ok);
    // The table's own three columns: one made WITHOUT ROWID has no row id to add, and its primary
    // key serves to find the rows.
    EXPECT_EQ(noRowid.store->columnCount(), 3);
    EXPECT_TRUE(noRowid.store->editable());
}

TEST_F(SqliteFiles, RunsEveryStatementAndKeepsTheFirstOrLastResult)
{
    const std::string path = folder.file("multi.db");
    ASSERT_NO_FATAL_FAILURE(execSql(path, "CREATE TABLE t (x INTEGER);"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    // The insert changes 3 rows and the update 2, the rows with 2 and 3, which makes 5 changed
    // rows. The last query reads 1, 20 and 30.
    const char *const text =
        "INSERT INTO t VALUES (1), (2), (3); -- three rows\n"
        "SELECT 'first' AS which; UPDATE t SET x = x * 10 WHERE x > 1; SELECT x FROM t ORDER BY x;";

    // The default options keep the last result, here the three numbers and not the text 'first'.
    QueryOptions last;
    QueryResult result = connection->run(text, last);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    EXPECT_EQ(result.changedRows, 5);
    ASSERT_EQ(result.store->rowCount(), 3);
    EXPECT_EQ(result.store->cell(2, 0).integer, 30);

    QueryOptions first;
    first.kept = KeptResult::First;
    // Runs before the text and empties the table. The text then inserts and updates as before, and
    // the sum is 1 + 20 + 30 = 51; rows left from the first run would make it larger.
    first.initCommands = {"DELETE FROM t"};
    result = connection->run(text, first);
    ASSERT_TRUE(result.status.ok);
    EXPECT_EQ(result.store->text(0, 0, TextForm::Display), "first");
    EXPECT_EQ(queryText(path, "SELECT sum(x) FROM t"), "51"); // every statement ran

    QueryOptions limited;
    // The table holds three rows, so the limit really cuts one off.
    limited.maxRows = 2;
    EXPECT_EQ(connection->run("SELECT x FROM t", limited).store->rowCount(), 2);

    // A failing statement stops the text there with SQLite's message.
    result = connection->run("DELETE FROM t; SELEC 1; DELETE FROM t");
    EXPECT_FALSE(result.status.ok);
    EXPECT_EQ(result.status.message, "near \"SELEC\": syntax error");
    // No store is left on a failure, so the status has to be checked before the store is used.
    EXPECT_FALSE(result.store);

    // Only blanks and comments: nothing to keep, no error.
    result = connection->run("  -- nothing\n ; ");
    // A caller must be ready for success without a store; a text without a query has no rows to
    // show.
    EXPECT_TRUE(result.status.ok);
    EXPECT_FALSE(result.store);
}

// A statement run again and again with new values (an import's insert)
// stays prepared between the runs; each run still binds its own values,
// fails on its own, and sees the table as it is now.
TEST_F(SqliteFiles, AStatementRunAgainWithNewValuesTakesEachRunsValues)
{
    const std::string path = folder.file("kept.db");
    ASSERT_NO_FATAL_FAILURE(execSql(path, "CREATE TABLE t (x INTEGER NOT NULL, y TEXT);"));
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    // The same text goes in for each run, since that is what lets a prepared statement be found
    // again.
    const std::string insert = "INSERT INTO t (x, y) VALUES (?, ?)";
    // A default-made BoundValue stands for NULL, as the refused row below shows. The options are
    // new for each run, so nothing is carried over on this side.
    const auto run = [&](BoundValue x, BoundValue y) {
        QueryOptions options;
        options.parameters = {std::move(x), std::move(y)};
        return connection->run(insert, options);
    };
    EXPECT_TRUE(run(std::int64_t(1), std::string("one")).status.ok);
    // A refused row leaves the next one free to go in, with nothing of its own.
    const QueryResult refused = run(BoundValue(), std::string("none"));
    // The NULL for x breaks the NOT NULL rule of the table. If the statement were not reset after
    // this, the next run could not bind its values.
    EXPECT_FALSE(refused.status.ok);
    EXPECT_NE(refused.status.message.find("NOT NULL"), std::string::npos) << refused.status.message;
    // One changed row, and its y is NULL: "none" from the refused run must not show up in it.
    EXPECT_EQ(run(std::int64_t(2), BoundValue()).changedRows, 1);
    // Another statement between the runs, and a table changed under them.
    ASSERT_TRUE(connection->run("ALTER TABLE t ADD COLUMN z TEXT DEFAULT 'z'").status.ok);
    // The table has gained a column since the statement was prepared. The insert names x and y, so
    // it still fits, and z takes its default.
    EXPECT_TRUE(run(std::int64_t(3), std::string("three")).status.ok);
    QueryOptions wrong;
    // One value for two places. SQLite would take the place left unbound as NULL and insert the
    // row, so the count has to be checked before the run.
    wrong.parameters = {std::int64_t(4)};
    EXPECT_EQ(connection->run(insert, wrong).status.message,
              "The statement has 2 places for values, but 1 values were given.");
    // Rows 1, 2 and 3 are there with their own values. The dash in "2=-z" marks the NULL, and
    // neither the refused row nor the one with 4 has gone in.
    EXPECT_EQ(queryText(path, "SELECT group_concat(x || '=' || coalesce(y, '-') || z, ',') FROM t"),
              "1=onez,2=-z,3=threez");
    connection->close();
    // A kept statement must not outlive its connection: the run after closing answers with a
    // failed status.
    EXPECT_FALSE(run(std::int64_t(5), std::string("closed")).status.ok);
}

// So is one of a connection that one thread alone runs statements on (an
// import's own), which SQLite does not lock around its calls. The query is
// stopped inside one step (a sum over endless rows), or between the steps
// that read its endless rows, while their reading holds the connection.
TEST_F(SqliteFiles, ALongQueryIsCancelledFromAnotherThread)
{
    // The recursion has no end condition, so neither query finishes by itself.
    const char *const endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";
    for (const bool oneThread : {false, true}) {
        // The sum has to see all rows before it gives its first, so it stays inside one step. The
        // other select gives row after row, and the reading loop has to notice the cancel.
        for (const char *select : {"SELECT sum(i) FROM n", "SELECT i, 'row ' || i FROM n"}) {
            SCOPED_TRACE(std::string(oneThread ? "one thread's connection: " : "shared connection: ") + select);
            cancelLongQuery(oneThread, std::string(endless) + select);
        }
    }
}

void SqliteFiles::cancelLongQuery(bool oneThread, const std::string &sql)
{
    // Two names, so the two kinds of connection do not share a file. The queries need no tables,
    // and an empty file will do.
    const std::string path = folder.file(oneThread ? "slow-own.db" : "slow.db");
    writeFile(path, "");
    auto connection = openSqlite(path, oneThread);
    ASSERT_TRUE(connection);

    // Runs for a very long time unless stopped.
    auto running = std::async(std::launch::async, [&] { return connection->run(sql); });
    // After 200 milliseconds the query must still be running, or the cancel would have nothing to
    // stop. Should a check end the function early, running is destroyed before connection, being
    // declared after it, and its destructor waits for the thread. So the lambda's references stay
    // valid while the query uses them.
    ASSERT_EQ(running.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    const auto cancelled = std::chrono::steady_clock::now();
    // Called on this thread while the other is inside run(), so it must not wait for whatever
    // run() holds.
    connection->cancel();
    // The wait is longer than the two seconds allowed below, so a slow cancel is reported as slow
    // and not as a query that never ended.
    ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(2));
    const QueryResult result = running.get();
    EXPECT_FALSE(result.status.ok);
    EXPECT_EQ(result.status.message, "The query was cancelled.");
    // Rows read before the cancel are not handed out as if they were the whole result.
    EXPECT_FALSE(result.store);

    // The connection goes on working, and a cancel no longer applies.
    const QueryResult next = connection->run("SELECT 7");
    // A cancel that stayed pending would stop this query as well, so success here shows it was
    // used up or cleared.
    ASSERT_TRUE(next.status.ok) << next.status.message;
    EXPECT_EQ(next.store->cell(0, 0).integer, 7);
}

TEST_F(SqliteFiles, AMillionRowResultStaysCompact)
{
    const std::string path = folder.file("million.db");
    writeFile(path, "");
    auto connection = openSqlite(path);
    ASSERT_TRUE(connection);
    // Ten columns of different kinds: integers small and large, floating-point numbers, texts that
    // differ in each row, and a column of NULLs, so the limit on memory covers more than one way
    // of storing a value.
    QueryResult result = connection->run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
        "SELECT i, i * 3, i % 97, i * 0.25, 'row ' || i, i % 2 = 0, NULL, -i, i / 7, printf('%08d', i) FROM n");
    ASSERT_TRUE(result.status.ok) << result.status.message;
    const ResultStore &store = *result.store;
    ASSERT_EQ(store.rowCount(), 1000000);
    ASSERT_EQ(store.columnCount(), 10);
    // About 55 bytes of values per row here; the store adds little to that.
    EXPECT_LT(store.memoryUsage() / 1000000, 80u);
    // Rows count from 0, so 999999 is the row where i is 1000000. Its quarter is 250000.0, with
    // the decimal place a floating-point value keeps.
    EXPECT_EQ(store.text(999999, 4, TextForm::Display), "row 1000000");
    EXPECT_EQ(store.text(999999, 3, TextForm::Display), "250000.0");
    // A row from the middle: at index 123456 i is 123457, and column 7 holds its negative.
    EXPECT_EQ(store.cell(123456, 7).integer, -123457);
    EXPECT_EQ(store.text(0, 9, TextForm::Display), "00000001");
}
