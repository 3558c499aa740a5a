// Statements parsed into the engine's model and written again per dialect
// return the same rows as the statements as written: on SQLite always, on
// PostgreSQL and MariaDB when scripts/test-servers has started them.
#include "DriverTestSupport.h"
#include "ServerTestSupport.h"
#include "ServerRows.h"
#include "WyseTestSupport.h"

#include <algorithm>
#include <vector>

using namespace wysetest;

namespace {

// Runs a fixed set of SELECTs against small tables, once as written and once as the engine writes
// them again, and compares the rows. checkRoundTrips() holds the comparison and gets a function
// that runs SQL, so the three server tests differ just in how they connect, load these tables and
// clean up. Two further tests need no server: they check the written text of LIMIT and OFFSET and
// the limit record. The data has gaps on purpose of the joins: customer 4 has no order, order 5
// names a customer 9 that does not exist, and some cities and states are NULL.
const char *const Fixture[] = {
    "CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40), city VARCHAR(40))",
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER, amount INTEGER, status VARCHAR(10))",
    "CREATE TABLE items (order_id INTEGER, customer_id INTEGER, qty INTEGER)",
    "INSERT INTO customers VALUES (1, 'Ada', 'Oslo'), (2, 'Bo', 'Bergen'), (3, 'Cy', 'Oslo'), (4, 'Di', NULL)",
    "INSERT INTO orders VALUES (1, 1, 10, 'open'), (2, 1, 25, 'done'), (3, 2, 5, NULL), (4, 3, 30, 'done'), "
    "(5, 9, 20, 'open')",
    "INSERT INTO items VALUES (1, 1, 2), (2, 1, 1), (4, 3, 7), (7, 2, 1)",
};

// The same list runs on all three servers, so a new statement must be valid on each, return at
// least one row, and order its rows without ties if it orders them at all. In the LEFT JOIN, for
// example, Bo's order of 5 fails amount > 10 and Di has no order, yet both must appear with a NULL
// amount. Were the condition moved from ON to WHERE, those two rows would be lost.
const char *const Statements[] = {
    "SELECT c.name, o.amount FROM customers c INNER JOIN orders o ON o.customer_id = c.id ORDER BY o.id",
    "SELECT c.name, o.amount FROM customers AS c LEFT JOIN orders AS o ON o.customer_id = c.id AND o.amount > 10 "
    "ORDER BY c.id, o.id",
    "SELECT c.name, o.id FROM orders o RIGHT OUTER JOIN customers c ON c.id = o.customer_id ORDER BY c.id, o.id",
    "SELECT orders.id, items.qty FROM orders JOIN items USING (customer_id) ORDER BY orders.id, items.order_id",
    "SELECT c.name, x.amount FROM customers c CROSS JOIN orders x WHERE x.customer_id = c.id ORDER BY x.id",
    "SELECT c.city, COUNT(o.id) FROM customers c, orders o WHERE o.customer_id = c.id GROUP BY c.city "
    "ORDER BY c.city",
    "SELECT name FROM (SELECT name, city FROM customers WHERE city = 'Oslo') AS s ORDER BY name",
    "SELECT s.n FROM (SELECT customer_id, COUNT(*) AS n FROM orders GROUP BY customer_id) s WHERE s.n > 1",
    "SELECT name FROM customers WHERE id IN (SELECT customer_id FROM orders WHERE amount >= 20) ORDER BY name",
    "SELECT name FROM customers c WHERE EXISTS (SELECT 1 FROM orders o WHERE o.customer_id = c.id) ORDER BY name",
    "SELECT customer_id, SUM(amount) AS total, COUNT(*) AS n FROM orders GROUP BY customer_id "
    "HAVING SUM(amount) > 15 ORDER BY customer_id",
    "SELECT id, amount FROM orders ORDER BY amount DESC, id LIMIT 2 OFFSET 1",
    "SELECT id FROM orders ORDER BY id LIMIT 3",
    "SELECT DISTINCT city FROM customers ORDER BY city",
    "SELECT 1 + 2 AS three",
    "SELECT name FROM customers WHERE (city = 'Oslo' OR city LIKE 'B%') AND NOT id = 3 ORDER BY id",
    "SELECT id FROM orders WHERE amount BETWEEN 10 AND 25 AND status IS NOT NULL ORDER BY id",
    "SELECT id FROM orders WHERE status IS NULL OR amount NOT IN (10, 20) ORDER BY id",
    "SELECT id, amount * 2 AS twice FROM orders WHERE amount NOT BETWEEN 6 AND 24 ORDER BY 2 DESC",
    "SELECT UPPER(name) AS n, city FROM customers WHERE city <> 'Oslo' OR city IS NULL ORDER BY name",
};

// Runs each statement as written and as the engine writes it again in the
// dialect; the rows must match (in order where the statement orders them),
// and writing the written statement once more must give the same text.
void checkRoundTrips(std::int32_t databaseType,
                     const std::function<bool(const std::string &, Rows &, std::string &)> &run)
{
    for (const char *statement : Statements) {
        SCOPED_TRACE(statement);
        const std::string written = rewrite(statement, databaseType);
        // A text that cannot be read comes back as a message with this mark instead of SQL. The
        // assertion leaves this function alone, skipping the remaining statements, and the calling
        // test still goes on to its clean-up.
        ASSERT_EQ(written.find("<parse error"), std::string::npos) << written;
        // The written text must be a fixed point: reading and writing it again changes nothing,
        // not even the layout of its lines.
        EXPECT_EQ(rewrite(written, databaseType), written);
        Rows expected, actual;
        std::string error;
        ASSERT_TRUE(run(statement, expected, error)) << error;
        ASSERT_TRUE(run(written, actual, error)) << error << "\n" << written;
        // Without ORDER BY a server may return rows in any order, so both sides are sorted before
        // they are compared. The search is for these capitals anywhere in the text, so a
        // lower-case order by, or one inside a subquery alone, would pick the wrong comparison.
        if (std::string(statement).find("ORDER BY") == std::string::npos) {
            std::sort(expected.begin(), expected.end());
            std::sort(actual.begin(), actual.end());
        }
        // Two empty results would be equal whatever the engine wrote, so each statement has to
        // find something.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(actual, expected) << written;
    }
}

class WyseRoundTripTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test calls into a library
    // that did not load.
    void SetUp() override { ASSERT_TRUE(EnsureLibwyse()); }
};

TEST_F(WyseRoundTripTest, SQLiteReturnsTheSameRows)
{
    // An in-memory database starts empty and vanishes on close, so nothing has to be dropped
    // before or after.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (const char *sql : Fixture)
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    checkRoundTrips(QBDatabaseSQLite, [db](const std::string &sql, Rows &rows, std::string &error) {
        return sqliteRows(db, sql, rows, error);
    });
    sqlite3_close(db);
}

TEST_F(WyseRoundTripTest, PostgreSQLReturnsTheSameRows)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    PGconn *connection = pgConnect(server);
    ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
    Rows ignored;
    std::string error;
    // Clears what a run that stopped early left behind; without it the CREATE SCHEMA below would
    // fail.
    ASSERT_TRUE(pgRows(connection, "DROP SCHEMA IF EXISTS wyse_roundtrip CASCADE", ignored, error)) << error;
    ASSERT_TRUE(pgRows(connection, "CREATE SCHEMA wyse_roundtrip", ignored, error)) << error;
    // The statements name their tables without a schema, and this setting makes them resolve to
    // the test's own. It lasts for the session, so everything has to go through this one
    // connection.
    ASSERT_TRUE(pgRows(connection, "SET search_path TO wyse_roundtrip", ignored, error)) << error;
    for (const char *sql : Fixture)
        ASSERT_TRUE(pgRows(connection, sql, ignored, error)) << error;
    checkRoundTrips(QBDatabasePostgreSQL, [connection](const std::string &sql, Rows &rows, std::string &error) {
        return pgRows(connection, sql, rows, error);
    });
    pgRows(connection, "DROP SCHEMA wyse_roundtrip CASCADE", ignored, error);
    PQfinish(connection);
}

TEST_F(WyseRoundTripTest, MariaDBReturnsTheSameRows)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("MARIADB", server);
    MYSQL *connection = mariaConnect(server);
    ASSERT_EQ(mysql_errno(connection), 0u) << mysql_error(connection);
    Rows ignored;
    std::string error;
    // There is no separate schema here: the tables are made in the connection's current database,
    // and any there with these three names are dropped.
    for (const char *sql : {"DROP TABLE IF EXISTS customers, orders, items"})
        ASSERT_TRUE(mariaRows(connection, sql, ignored, error)) << error;
    for (const char *sql : Fixture)
        ASSERT_TRUE(mariaRows(connection, sql, ignored, error)) << error;
    checkRoundTrips(QBDatabaseMariaDB, [connection](const std::string &sql, Rows &rows, std::string &error) {
        return mariaRows(connection, sql, rows, error);
    });
    mariaRows(connection, "DROP TABLE customers, orders, items", ignored, error);
    mysql_close(connection);
}

// How each dialect writes LIMIT and OFFSET, by type and server version.
TEST_F(WyseRoundTripTest, LimitIsWrittenPerDialect)
{
    struct Case {
        std::int32_t type;
        std::int32_t version;
        const char *sql;
        const char *expectedEnd; // the text after the last column
    };
    // LIMIT 10, 5 means skip 10 and take 5, hence LIMIT 5 OFFSET 10. SQLite and MySQL have no
    // OFFSET without LIMIT, so "all rows" is written as -1 in the one and as 2^64 - 1 in the
    // other. SQL Server takes OFFSET only after an ORDER BY, and ORDER BY (SELECT NULL) fills that
    // place without asking for an order. The count 18446744073 does not fit in 32 bits and is
    // refused. Where the lower versions are given, the text ends with the table name.
    const Case cases[] = {
        {QBDatabaseSQLite, 0, "SELECT a FROM t LIMIT 5 OFFSET 10", "\nLIMIT 5 OFFSET 10"},
        {QBDatabaseSQLite, 0, "SELECT a FROM t LIMIT 10, 5", "\nLIMIT 5 OFFSET 10"},
        {QBDatabaseSQLite, 0, "SELECT a FROM t OFFSET 10", "\nLIMIT -1 OFFSET 10"},
        {QBDatabasePostgreSQL, 0, "SELECT a FROM t LIMIT 5", "\nLIMIT 5"},
        {QBDatabasePostgreSQL, 0, "SELECT a FROM t OFFSET 10", "\nOFFSET 10"},
        {QBDatabaseMySQL, 0, "SELECT a FROM t LIMIT 10, 5", "\nLIMIT 5 OFFSET 10"},
        {QBDatabaseMariaDB, 0, "SELECT a FROM t LIMIT 18446744073 OFFSET 10", "<parse error"},
        {QBDatabaseMySQL, 0, "SELECT a FROM t OFFSET 10", "\nLIMIT 18446744073709551615 OFFSET 10"},
        {QBDatabaseSQLServer, 11000000, "SELECT a FROM t ORDER BY a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY",
         "\nORDER BY\n\t[a]\nOFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY"},
        {QBDatabaseSQLServer, 11000000, "SELECT TOP 5 a FROM t", "\nORDER BY (SELECT NULL)\nOFFSET 0 ROWS FETCH NEXT 5 ROWS ONLY"},
        {QBDatabaseSQLServer, 11000000, "SELECT a FROM t ORDER BY (SELECT NULL) OFFSET 10 ROWS",
         "\nORDER BY (SELECT NULL)\nOFFSET 10 ROWS"},
        {QBDatabaseSQLServer, 10500000, "SELECT TOP 5 a FROM t", "\n\t[t]"},
        {QBDatabaseOracle, 120100, "SELECT a FROM t FETCH FIRST 5 ROWS ONLY", "\nFETCH FIRST 5 ROWS ONLY"},
        {QBDatabaseOracle, 120100, "SELECT a FROM t OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY",
         "\nOFFSET 10 ROWS FETCH FIRST 5 ROWS ONLY"},
        {QBDatabaseOracle, 110200, "SELECT a FROM t FETCH FIRST 5 ROWS ONLY", "\n\t\"T\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " as " + std::to_string(c.type) + "/" + std::to_string(c.version));
        const std::string written = rewrite(c.sql, c.type, c.version);
        const std::string end = c.expectedEnd;
        // rfind with position 0 matches at the very start only, so this asks whether the case
        // expects a refusal. Such a text has no ending to compare and cannot be written again.
        if (end.rfind("<parse error", 0) == 0) {
            EXPECT_EQ(written.rfind("<parse error", 0), 0u) << written;
            continue;
        }
        // The sizes are unsigned: with a shorter text the subtraction below would wrap round and
        // substr would throw.
        ASSERT_GE(written.size(), end.size()) << written;
        EXPECT_EQ(written.substr(written.size() - end.size()), end) << written;
        // What stands in for "all rows" or for an order reads back as itself.
        EXPECT_EQ(rewrite(written, c.type, c.version), written);
    }
    // An older SQL Server caps the count right after SELECT.
    EXPECT_EQ(rewrite("SELECT TOP 5 a FROM t", QBDatabaseSQLServer, 10500000).rfind("SELECT TOP 5", 0), 0u);
}

// The statement's limit record: -1 where a part is not set.
TEST_F(WyseRoundTripTest, LimitRecordMarksUnsetPartsWithMinusOne)
{
    // An offset of 0 is a value a statement can write, so 0 could not stand for a part that is
    // missing.
    for (const auto &[sql, offset, count] :
         {std::tuple{"SELECT a FROM t", -1, -1}, std::tuple{"SELECT a FROM t LIMIT 7", -1, 7},
          std::tuple{"SELECT a FROM t LIMIT 7 OFFSET 3", 3, 7}, std::tuple{"SELECT a FROM t OFFSET 3", 3, -1}}) {
        SCOPED_TRACE(sql);
        void *statement = parse(sql, QBDatabasePostgreSQL);
        ASSERT_NE(statement, nullptr);
        TQBStatementInfo info{};
        wyse::qb_getStatementInfo(statement, &info);
        TQBSQLLimitInfo limit{};
        // The limit is reached through the statement's info, so it is read while the statement is
        // still alive. The checks after it do not end the test, and the statement is freed even
        // when one fails.
        wyse::qb_getLimitInfo(info.limit, &limit);
        EXPECT_EQ(limit.offset, offset);
        EXPECT_EQ(limit.limit, count);
        wyse::qb_freeStatement(statement);
    }
}

} // namespace
