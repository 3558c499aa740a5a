// The PostgreSQL driver against a real server (see ServerTestSupport.h).
// Each run works in a schema of its own, "a1_<process id>", dropped at the
// end; what the driver did is checked through a separate client session.
#include "BoundValueTestSupport.h"
#include "ServerTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/PostgresDriver.h"
#include "drivers/PostgresTableText.h"
#include "drivers/PostgresTypes.h"

#include <libpq-fe.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

namespace {

using namespace korlib::drivers;
using korlib::resultset::CellKind;
using korlib::resultset::CellView;
using korlib::resultset::ResultStore;
namespace FieldType = korlib::resultset::FieldType;
using kordrivers_test::BoundCase;
using kordrivers_test::ExpectCellHoldsBoundValue;
using kordrivers_test::TestServer;

// The settings that sign in to the test server. Tests of other situations take this copy and
// change single fields; the SSL fields keep their defaults here.
ConnectionSettings settingsFor(const TestServer &server)
{
    ConnectionSettings settings;
    settings.connType = libkorInterface::ccPGSQL;
    settings.host = server.host;
    settings.port = server.port;
    settings.user = server.user;
    settings.password = server.password;
    settings.database = server.database;
    settings.connectTimeout = 10;
    return settings;
}

// A plain client session for setting up and checking, apart from the driver.
class Checker {
public:
    // The two arrays run in parallel and end at the null key. The last argument, 0, keeps libpq
    // from reading the database name as a connection string. The port's text is held in a local
    // because the array just points to it.
    explicit Checker(const TestServer &server)
    {
        const std::string port = std::to_string(server.port);
        const char *keys[] = {"host", "port", "user", "password", "dbname", nullptr};
        const char *values[] = {server.host.c_str(), port.c_str(), server.user.c_str(), server.password.c_str(),
                                server.database.c_str(), nullptr};
        m_connection = PQconnectdbParams(keys, values, 0);
        // libpq prints notices to stderr by default, and DROP ... IF EXISTS sends one when there
        // is nothing to drop. The empty handler keeps them out of the test output.
        PQsetNoticeProcessor(m_connection, [](void *, const char *) {}, nullptr);
    }
    // libpq wants PQfinish even after a failed connection attempt, so it does not depend on ok().
    ~Checker() { PQfinish(m_connection); }
    bool ok() const { return PQstatus(m_connection) == CONNECTION_OK; }

    // Runs setup SQL and reports a failure with its text. It uses EXPECT, since an ASSERT would
    // return at once and leave the result without its PQclear.
    void exec(const std::string &sql)
    {
        PGresult *result = PQexec(m_connection, sql.c_str());
        const ExecStatusType state = PQresultStatus(result);
        EXPECT_TRUE(state == PGRES_COMMAND_OK || state == PGRES_TUPLES_OK)
            << sql << "\n" << PQresultErrorMessage(result);
        PQclear(result);
    }
    // The first value of the first row ("NULL", or "<none>" without rows).
    std::string value(const std::string &sql)
    {
        // A failed query comes back as "<error: ...>" instead of stopping the test, so the
        // caller's comparison fails and shows the server's words. The value is copied into a
        // string before PQclear, because PQgetvalue points into the result.
        PGresult *result = PQexec(m_connection, sql.c_str());
        std::string out = "<none>";
        if (PQresultStatus(result) != PGRES_TUPLES_OK)
            out = std::string("<error: ") + PQresultErrorMessage(result) + ">";
        else if (PQntuples(result) > 0)
            out = PQgetisnull(result, 0, 0) ? "NULL" : PQgetvalue(result, 0, 0);
        PQclear(result);
        return out;
    }

private:
    PGconn *m_connection = nullptr;
};

// Gives a cell as text for comparison. A float goes through std::to_string, which writes six
// decimals (1.5 becomes "1.500000"), so expected values must be made the same way. A NULL and the
// text "NULL" look alike here; tests that care check the cell's kind too.
std::string cellText(const ResultStore &store, int row, int column)
{
    const CellView cell = store.cell(row, column);
    switch (cell.kind) {
    case CellKind::Null: return "NULL";
    case CellKind::Integer: return std::to_string(cell.integer);
    case CellKind::Float: return std::to_string(cell.real);
    default: return std::string(cell.bytes);
    }
}

// Gives the index of the first column with this name, or -1, which callers must rule out before
// they use it as an index.
int columnNamed(const ResultStore &store, const std::string &name)
{
    for (int i = 0; i < store.columnCount(); ++i)
        if (store.column(i).name == name)
            return i;
    return -1;
}

// Holds two sessions on the same server: the driver's connection under test and the checker. The
// checker sees just what the driver has committed, so a value read through it proves that the
// change really went in.
class PostgresServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZELMORA_REQUIRE_SERVER("PG", m_server);
        m_checker = std::make_unique<Checker>(m_server);
        ASSERT_TRUE(m_checker->ok());
        m_schema = "a1_" + std::to_string(::getpid());
        // Every test in this process uses the same schema name, and a process id can come round
        // again after a run that ended early. Dropping first makes each test start with an empty
        // schema.
        m_checker->exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
        m_checker->exec("CREATE SCHEMA " + m_schema);
        Status status;
        m_connection = PostgresDriver().open(settingsFor(m_server), status);
        ASSERT_TRUE(m_connection) << status.message;
    }
    // GoogleTest calls this even when SetUp stopped early, so either pointer may still be null.
    // The driver's session is closed first, so that no lock it holds can make the DROP SCHEMA
    // wait.
    void TearDown() override
    {
        if (m_connection)
            m_connection->close();
        if (m_checker && m_checker->ok())
            m_checker->exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
    }

    QueryResult run(const std::string &sql, QueryOptions options = {})
    {
        return m_connection->run(sql, options);
    }
    // Joins the names without quotes, so it suits plain lower-case names: PostgreSQL folds
    // unquoted names to lower case. Names with capitals, blanks or quotes go through
    // postgres::qualifiedName instead.
    std::string table(const std::string &name) const { return m_schema + "." + name; }

    TestServer m_server;
    std::unique_ptr<Checker> m_checker;
    std::string m_schema;
    std::unique_ptr<DriverConnection> m_connection;
};

// --- Field types ------------------------------------------------------------------

struct TypeCase {
    // Placed after SELECT as it stands; its cast decides which type the server reports for the
    // column.
    const char *expression;
    korlib::resultset::TCMDatasetFieldType fieldType;
    CellKind kind;
    std::string value; // as cellText shows it
};

TEST_F(PostgresServerTest, ColumnTypesAndValuesFollowTheServersTypes)
{
    // The smallest int4 is quoted because -2147483648::int4 would cast the positive number first,
    // which is out of range, and negate it afterwards. The char(4) value comes back padded with
    // two blanks. In the bytea row the literal is split before "A", since A would otherwise be
    // read as another hex digit of \xff. The last row shows that a NULL still has a typed column.
    const TypeCase cases[] = {
        {"7::int2", FieldType::Int, CellKind::Integer, "7"},
        {"'-2147483648'::int4", FieldType::Int, CellKind::Integer, "-2147483648"},
        {"9000000000::int8", FieldType::Int64, CellKind::Integer, "9000000000"},
        {"1.5::float4", FieldType::Float, CellKind::Float, std::to_string(1.5)},
        {"'-Infinity'::float8", FieldType::Double, CellKind::Float, std::to_string(-HUGE_VAL)},
        // numeric keeps every digit: no double holds it.
        {"12345678901234567890.125::numeric(30,3)", FieldType::Double, CellKind::Text, "12345678901234567890.125"},
        {"true", FieldType::Bool, CellKind::Integer, "1"},
        {"false", FieldType::Bool, CellKind::Integer, "0"},
        {"'héllo'::text", FieldType::String, CellKind::Text, "héllo"},
        {"'ab'::varchar(10)", FieldType::String, CellKind::Text, "ab"},
        {"'ab'::char(4)", FieldType::String, CellKind::Text, "ab  "},
        {"'\\x00ff41'::bytea", FieldType::Blob, CellKind::Blob, std::string("\0\xff" "A", 3)},
        {"'2024-02-29'::date", FieldType::Date, CellKind::Text, "2024-02-29"},
        {"'13:45:01.5'::time", FieldType::Time, CellKind::Text, "13:45:01.5"},
        {"'2024-02-29 13:45'::timestamp", FieldType::DateTime, CellKind::Text, "2024-02-29 13:45:00"},
        {"'2024-02-29 13:45+02'::timestamptz", FieldType::DateTimeWithTimeZone, CellKind::Text,
         "2024-02-29 11:45:00+00"},
        {"'{\"a\": [1, 2]}'::jsonb", FieldType::String, CellKind::Text, "{\"a\": [1, 2]}"},
        {"'{\"a\":1}'::json", FieldType::String, CellKind::Text, "{\"a\":1}"},
        {"'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'::uuid", FieldType::GUID, CellKind::Text,
         "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"},
        // Types the program does not know arrive as their text.
        {"'1 day 02:00'::interval", FieldType::String, CellKind::Text, "1 day 02:00:00"},
        {"'(1,2)'::point", FieldType::String, CellKind::Text, "(1,2)"},
        {"NULL::int4", FieldType::Int, CellKind::Null, "NULL"},
    };
    QueryOptions options;
    // The server prints a timestamptz in the session's time zone. With UTC fixed, 13:45+02 must
    // arrive as 11:45:00+00 wherever the server runs.
    options.initCommands = {"SET TimeZone = 'UTC'"};
    for (const TypeCase &c : cases) {
        SCOPED_TRACE(c.expression);
        const QueryResult result = run(std::string("SELECT ") + c.expression + " AS v", options);
        ASSERT_TRUE(result.status) << result.status.message;
        ASSERT_TRUE(result.store);
        ASSERT_EQ(result.store->rowCount(), 1);
        EXPECT_EQ(result.store->column(0).name, "v");
        EXPECT_EQ(result.store->column(0).fieldType, c.fieldType);
        // The kind is checked apart from the text, because cellText gives the same string for the
        // integer 7 and the text "7".
        EXPECT_EQ(result.store->cell(0, 0).kind, c.kind);
        EXPECT_EQ(cellText(*result.store, 0, 0), c.value);
    }
}

// Each row's bytes are decoded on their own, whatever the row before held.
TEST_F(PostgresServerTest, ByteaValuesOfSeveralRowsKeepTheirOwnBytes)
{
    // The rows go from three bytes to one, to NULL and to an empty value, so bytes left over from
    // a longer row would show in the shorter one after it.
    const QueryResult result = run("SELECT b FROM (VALUES (1, '\\x0102ff'::bytea), (2, '\\x41'::bytea), "
                                   "(3, NULL), (4, ''::bytea)) AS v(n, b) ORDER BY n");
    ASSERT_TRUE(result.status) << result.status.message;
    ASSERT_EQ(result.store->rowCount(), 4);
    EXPECT_EQ(cellText(*result.store, 0, 0), std::string("\x01\x02\xff", 3));
    EXPECT_EQ(cellText(*result.store, 1, 0), "A");
    EXPECT_EQ(result.store->cell(2, 0).kind, CellKind::Null);
    // An empty bytea is a value: it must arrive as a blob of no bytes and not be taken for the
    // NULL of the row before.
    EXPECT_EQ(result.store->cell(3, 0).kind, CellKind::Blob);
    EXPECT_EQ(cellText(*result.store, 3, 0), "");
}

// The server's bytea text is decoded only when it is whole hexadecimal
// pairs after "\\x"; anything else is refused (the cell then shows the text
// as it came). A decoded value fills the reused buffer exactly, whatever
// longer value it held before.
TEST(PostgresByteaTextTest, OnlyWholeHexPairsDecodeAndTheBufferHoldsJustTheValue)
{
    struct Case {
        const char *what;
        std::string text;
        bool decodes;
        std::string bytes;
    };
    // Two mebi of digits give one mebi of bytes, as each pair makes one byte.
    const std::string large = "\\x" + std::string(2 * 1024 * 1024, 'f');
    // In the NUL case the explicit length 4 keeps the zero byte in the text. It leaves two
    // characters after the prefix, an even count, so the refusal has to come from the character
    // itself and not from the length.
    const Case cases[] = {
        {"empty text", "", false, ""},
        {"a lone backslash", "\\", false, ""},
        {"the prefix alone is the empty value", "\\x", true, ""},
        {"an odd digit count", "\\x012", false, ""},
        {"a digit short of a pair", "\\x0", false, ""},
        {"a letter past f", "\\x0g", false, ""},
        {"a NUL among the digits", std::string("\\x0\0", 4), false, ""},
        {"no backslash", "x0102", false, ""},
        {"the escape form, not hex", "\\001\\002", false, ""},
        {"an upper-case prefix", "\\X01", false, ""},
        {"upper- and lower-case digits", "\\x0aFf", true, std::string("\x0a\xff", 2)},
        {"two megabytes of digits", large, true, std::string(1024 * 1024, '\xff')},
    };
    std::string out;
    for (const Case &c : cases) {
        // The buffer starts with 3 MiB of 'z', longer than any expected value. A decoder that
        // wrote its bytes but did not shorten the buffer would leave a tail that the comparison
        // finds.
        out.assign(3 * 1024 * 1024, 'z');
        const bool decoded = postgres::decodeBytea(c.text, out);
        EXPECT_EQ(decoded, c.decodes) << c.what;
        // After a refusal the content of the buffer is left open, so it is compared just for texts
        // that decode.
        if (decoded)
            EXPECT_EQ(out, c.bytes) << c.what;
    }
}

// An error the server meets after it sent part of the rows fails the whole
// result; the connection is ready for the next call.
TEST_F(PostgresServerTest, AnErrorPartWayThroughTheRowsFailsTheResult)
{
    // The divisor is zero at g = 50000, half way through the 100000 rows. The rows worked out
    // before that must not come back as a shorter result that looks complete.
    const QueryResult result = run("SELECT g, 1 / (g - 50000) AS q FROM generate_series(1, 100000) AS g");
    EXPECT_FALSE(result.status);
    EXPECT_FALSE(result.store);
    EXPECT_NE(result.status.message.find("division by zero"), std::string::npos) << result.status.message;
    const QueryResult next = run("SELECT 2 AS v");
    ASSERT_TRUE(next.status) << next.status.message;
    EXPECT_EQ(cellText(*next.store, 0, 0), "2");
}

// --- Statements ---------------------------------------------------------------------

TEST_F(PostgresServerTest, SeveralStatementsKeepTheAskedResultAndCountChanges)
{
    // The five statements go to the driver as one text: two that change rows and two that return
    // them, after a CREATE TABLE.
    const std::string t = table("a1_numbers");
    const std::string text = "CREATE TABLE " + t + " (n int); INSERT INTO " + t +
                             " SELECT generate_series(1, 5); UPDATE " + t + " SET n = n + 10 WHERE n > 3; "
                             "SELECT n FROM " + t + " ORDER BY n; SELECT count(*) AS c FROM " + t;
    QueryOptions last;
    QueryResult result = run(text, last);
    ASSERT_TRUE(result.status) << result.status.message;
    // INSERT adds five rows and UPDATE touches the two above 3, namely 4 and 5. The rows that the
    // SELECTs return are not counted.
    EXPECT_EQ(result.changedRows, 5 + 2);
    ASSERT_TRUE(result.store);
    // Without a choice in the options the last result is kept: the count in column c, not the list
    // of n.
    EXPECT_EQ(result.store->column(0).name, "c");
    EXPECT_EQ(cellText(*result.store, 0, 0), "5");

    QueryOptions first;
    // After the update the table holds 1, 2, 3, 14 and 15. The first result is kept and cut at
    // three rows, so its last row is 3.
    first.kept = KeptResult::First;
    first.maxRows = 3;
    result = run("SELECT n FROM " + t + " ORDER BY n; SELECT 1", first);
    ASSERT_TRUE(result.status) << result.status.message;
    ASSERT_TRUE(result.store);
    ASSERT_EQ(result.store->rowCount(), 3);
    EXPECT_EQ(cellText(*result.store, 2, 0), "3");

    // The first statement succeeds before the second fails, yet the call as a whole fails and
    // hands out no store, not even the result of SELECT 1.
    result = run("SELECT 1; SELECT * FROM a1_no_such_table; SELECT 2");
    EXPECT_FALSE(result.status);
    EXPECT_NE(result.status.message.find("a1_no_such_table"), std::string::npos) << result.status.message;
    EXPECT_FALSE(result.store);
    // The connection is ready for the next call.
    EXPECT_TRUE(run("SELECT 1").status);
}

// --- Bound values ----------------------------------------------------------------------

TEST_F(PostgresServerTest, BoundValuesAreReadBackExactly)
{
    // The tiny double is the smallest one that is not zero, so lost digits or a flush to zero
    // would show. The text carries quotes, a backslash, a semicolon and "$1", which must all pass
    // as plain characters. The empty text must stay apart from NULL.
    const BoundCase cases[] = {
        {"NULL", BoundValue(), CellKind::Null},
        {"integer", BoundValue(std::int64_t(-9000000000123)), CellKind::Integer},
        {"double", BoundValue(0.1), CellKind::Float},
        {"tiny double", BoundValue(-4.9406564584124654e-324), CellKind::Float},
        {"text", BoundValue(std::string("it's \\ a \"test\" $1; héllo")), CellKind::Text},
        {"empty text", BoundValue(std::string()), CellKind::Text},
    };
    for (const BoundCase &c : cases) {
        SCOPED_TRACE(c.name);
        QueryOptions options;
        // The second value is the same in each case. $2 + 1 giving 3 shows that the values keep
        // their order and that an integer can be used in arithmetic.
        options.parameters = {c.value, std::int64_t(2)};
        const QueryResult result = run("SELECT $1 AS v, $2 + 1 AS w", options);
        ASSERT_TRUE(result.status) << result.status.message;
        ASSERT_TRUE(result.store);
        ASSERT_EQ(result.store->rowCount(), 1);
        const CellView cell = result.store->cell(0, 0);
        // Nothing in the SQL gives $1 a type, so the kind that comes back depends on how the
        // driver bound the value. ASSERT stops here, before the helper reads a cell of another
        // kind.
        ASSERT_EQ(cell.kind, c.kind);
        ExpectCellHoldsBoundValue(cell, c.value);
        EXPECT_EQ(cellText(*result.store, 0, 1), "3");
    }
}

TEST_F(PostgresServerTest, BoundValuesMeetTheColumnsTheyAreComparedWith)
{
    const std::string t = table("a1_bound");
    ASSERT_TRUE(run("CREATE TABLE " + t + " (d date, n numeric, s text); INSERT INTO " + t +
                    " VALUES ('2024-01-31', 1.5, 'a'), ('2024-02-29', 2.5, 'b'), ('2024-03-01', 3.5, NULL)")
                    .status);
    // A text meets a date as a quoted literal would; numbers meet numeric.
    QueryOptions options;
    // The date rules out January, and both other rows lie between 1.0 and 10. $4 is NULL, so its
    // whole bracket is true and s is not compared. That leaves 'b' and the row with a NULL text;
    // the order by date and the limit of one row pick 'b'.
    options.parameters = {std::string("2024-02-01"), 1.0, std::int64_t(10), BoundValue()};
    options.maxRows = 1;
    const QueryResult result =
        run("SELECT s FROM " + t + " WHERE d > $1 AND n > $2 AND n < $3 AND ($4::text IS NULL OR s = $4) ORDER BY d",
            options);
    ASSERT_TRUE(result.status) << result.status.message;
    ASSERT_TRUE(result.store);
    ASSERT_EQ(result.store->rowCount(), 1);
    EXPECT_EQ(cellText(*result.store, 0, 0), "b");
}

TEST_F(PostgresServerTest, BoundValuesNeedOneStatementWithAsManyMarks)
{
    QueryOptions one;
    one.parameters = {std::int64_t(1)};
    // One value cannot be shared out over two statements, so the text is refused, though its first
    // statement alone would fit.
    QueryResult result = run("SELECT $1; SELECT 2", one);
    EXPECT_FALSE(result.status);
    EXPECT_NE(result.status.message.find("one statement"), std::string::npos) << result.status.message;

    // A semicolon inside quotes, a dollar quote or a comment, or at the end,
    // leaves one statement.
    result = run("SELECT $1 AS v, ';' AS a, $q$;$q$ AS b /* ; */ -- ;\n;", one);
    ASSERT_TRUE(result.status) << result.status.message;
    ASSERT_TRUE(result.store);
    EXPECT_EQ(cellText(*result.store, 0, 0), "1");

    // The server says what is wrong with the count.
    result = run("SELECT $1, $2", one);
    EXPECT_FALSE(result.status);
    EXPECT_NE(result.status.message.find("parameter"), std::string::npos) << result.status.message;
    QueryOptions two;
    // The "$2" in the column name, the string and the comment are not places for values. The
    // statement therefore has one place, and the two values given do not match it.
    two.parameters = {std::int64_t(1), std::int64_t(2)};
    result = run("SELECT $1 AS \"$2\", '$2' /* $2 */", two);
    EXPECT_FALSE(result.status);
    EXPECT_NE(result.status.message.find("1 places for values, but 2"), std::string::npos) << result.status.message;
    // The refusals above leave the session usable.
    EXPECT_TRUE(run("SELECT 1").status);
}

// --- Catalogue -------------------------------------------------------------------------

TEST_F(PostgresServerTest, ListsTheSchemaFromTheServersCatalogue)
{
    const std::string s = m_schema;
    // The primary key and the UNIQUE column each bring an index of their own, which the index
    // counts further down rely on.
    m_checker->exec("CREATE TABLE " + s + ".a1_makers (id int PRIMARY KEY, code text UNIQUE)");
    // Each column stands for one thing the catalogue must report: a serial default, a length with
    // NOT NULL, a named check, a foreign key and a generated value.
    m_checker->exec("CREATE TABLE " + s + ".a1_items ("
                    " id serial PRIMARY KEY,"
                    " name varchar(20) NOT NULL DEFAULT 'x',"
                    " price numeric(8,2) CONSTRAINT a1_price_positive CHECK (price >= 0),"
                    " maker int CONSTRAINT a1_items_maker REFERENCES " + s + ".a1_makers (id) ON DELETE CASCADE,"
                    " twice int GENERATED ALWAYS AS (id * 2) STORED)");
    // Covers three index features at once: a descending column, an expression in place of a
    // column, and a WHERE clause that makes the index partial.
    m_checker->exec("CREATE INDEX a1_items_name ON " + s + ".a1_items (name DESC, lower(name)) WHERE price > 0");
    // The trigger function must exist before the trigger that names it.
    m_checker->exec("CREATE FUNCTION " + s + ".a1_touch() RETURNS trigger LANGUAGE plpgsql AS "
                    "'BEGIN RETURN NEW; END'");
    m_checker->exec("CREATE TRIGGER a1_items_touch BEFORE UPDATE ON " + s + ".a1_items FOR EACH ROW EXECUTE "
                    "FUNCTION " + s + ".a1_touch()");
    m_checker->exec("CREATE VIEW " + s + ".a1_cheap AS SELECT id, name FROM " + s + ".a1_items WHERE price < 10");
    m_checker->exec("CREATE MATERIALIZED VIEW " + s + ".a1_counts AS SELECT count(*) AS n FROM " + s + ".a1_items");

    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(m_connection->listSchemas(schemas));
    // Looks a schema up by name, since the database may hold schemas besides the one made here.
    const auto named = [&](const std::string &name) {
        return std::any_of(schemas.begin(), schemas.end(), [&](const SchemaInfo &i) { return i.name == name; });
    };
    EXPECT_TRUE(named(s));
    EXPECT_TRUE(named("public"));
    EXPECT_FALSE(named("pg_catalog"));
    EXPECT_FALSE(named("information_schema"));

    SchemaContents contents;
    const Status status = m_connection->listSchema(s, contents);
    ASSERT_TRUE(status) << status.message;
    // Just the two real tables: the view and the materialized view must not be counted among them.
    ASSERT_EQ(contents.tables.size(), 2u);
    EXPECT_EQ(contents.tables[0].name, "a1_items"); // name order
    const TableInfo &items = contents.tables[0];

    ASSERT_EQ(items.fields.size(), 5u);
    EXPECT_EQ(items.fields[0].name, "id");
    EXPECT_EQ(items.fields[0].primaryKeyPosition, 1);
    // value_or turns a missing default into an empty text, so the check fails in the ordinary way
    // instead of reading an empty optional.
    EXPECT_NE(items.fields[0].defaultValue.value_or("").find("nextval"), std::string::npos);
    EXPECT_EQ(items.fields[1].declaredType, "character varying(20)");
    EXPECT_TRUE(items.fields[1].notNull);
    // The server gives the default back with the cast it added, not as it was typed in CREATE
    // TABLE.
    EXPECT_EQ(items.fields[1].defaultValue.value_or(""), "'x'::character varying");
    EXPECT_EQ(items.fields[2].declaredType, "numeric(8,2)");
    EXPECT_EQ(items.fields[2].primaryKeyPosition, 0);
    EXPECT_EQ(items.fields[4].generated, GeneratedKind::Stored);

    // In name order these are a1_items_name and the primary key's index. The foreign key adds
    // none, as PostgreSQL does not index the referring column by itself.
    ASSERT_EQ(items.indexes.size(), 2u);
    const IndexInfo &byName = items.indexes[0];
    EXPECT_EQ(byName.name, "a1_items_name");
    EXPECT_TRUE(byName.partial);
    EXPECT_FALSE(byName.unique);
    EXPECT_EQ(byName.origin, IndexOrigin::Created);
    ASSERT_EQ(byName.columns.size(), 2u);
    EXPECT_EQ(byName.columns[0].name, "name");
    EXPECT_TRUE(byName.columns[0].descending);
    EXPECT_EQ(byName.columns[1].name, ""); // an expression
    EXPECT_NE(byName.sql.find("CREATE INDEX"), std::string::npos);
    EXPECT_EQ(items.indexes[1].origin, IndexOrigin::PrimaryKey);
    // The index belongs to the primary key constraint, so no CREATE INDEX text is given for it,
    // unlike the index made by hand above.
    EXPECT_TRUE(items.indexes[1].sql.empty());
    EXPECT_EQ(contents.tables[1].indexes.size(), 2u);
    EXPECT_TRUE(std::any_of(contents.tables[1].indexes.begin(), contents.tables[1].indexes.end(),
                            [](const IndexInfo &i) { return i.origin == IndexOrigin::UniqueConstraint && i.unique; }));

    ASSERT_EQ(items.foreignKeys.size(), 1u);
    const ForeignKeyInfo &key = items.foreignKeys[0];
    EXPECT_EQ(key.name, "a1_items_maker");
    EXPECT_EQ(key.referencedTable, "a1_makers");
    EXPECT_EQ(key.columns, std::vector<std::string>{"maker"});
    EXPECT_EQ(key.referencedColumns, std::vector<std::string>{"id"});
    EXPECT_EQ(key.onDelete, "CASCADE");
    // The table was made without an ON UPDATE clause, and NO ACTION is what SQL takes in that
    // case.
    EXPECT_EQ(key.onUpdate, "NO ACTION");

    ASSERT_EQ(items.checks.size(), 1u);
    EXPECT_EQ(items.checks[0].name, "a1_price_positive");
    // Just the start of the condition is compared, because the server writes the expression back
    // in its own form.
    EXPECT_NE(items.checks[0].expression.find("price >= "), std::string::npos);

    ASSERT_EQ(items.triggers.size(), 1u);
    EXPECT_EQ(items.triggers[0].name, "a1_items_touch");
    EXPECT_EQ(items.triggers[0].table, "a1_items");
    EXPECT_NE(items.triggers[0].sql.find("BEFORE UPDATE"), std::string::npos);

    // Materialized views are listed together with plain ones and told apart by the flag.
    ASSERT_EQ(contents.views.size(), 2u);
    EXPECT_EQ(contents.views[0].name, "a1_cheap");
    EXPECT_FALSE(contents.views[0].materialized);
    ASSERT_EQ(contents.views[0].fields.size(), 2u);
    EXPECT_EQ(contents.views[0].fields[1].name, "name");
    EXPECT_NE(contents.views[0].sql.find("WHERE"), std::string::npos);
    EXPECT_EQ(contents.views[1].name, "a1_counts");
    EXPECT_TRUE(contents.views[1].materialized);

    // An unknown schema is an error with a message of its own, so it cannot be mistaken for an
    // empty schema.
    const Status missing = m_connection->listSchema("a1_no_such_schema", contents);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.message, "There is no schema named \"a1_no_such_schema\".");
}

TEST_F(PostgresServerTest, TablesCarryTheirKindStorageInheritanceAndPartitions)
{
    const std::string s = m_schema;
    // The partitioned parent comes first, as its partitions refer to it. The second one starts on
    // the day the first ends: the FROM bound belongs to a range and the TO bound does not.
    m_checker->exec("CREATE TABLE " + s + ".a1_log (at date NOT NULL, what text) PARTITION BY RANGE (at)");
    m_checker->exec("CREATE TABLE " + s + ".a1_log_2024 PARTITION OF " + s +
                    ".a1_log FOR VALUES FROM ('2024-01-01') TO ('2025-01-01')");
    m_checker->exec("CREATE TABLE " + s + ".a1_log_2025 PARTITION OF " + s +
                    ".a1_log FOR VALUES FROM ('2025-01-01') TO ('2026-01-01')");
    m_checker->exec("CREATE TABLE " + s + ".a1_base (id int)");
    // One table carries four facts at once: unlogged storage, a parent by inheritance, a fill
    // factor and, from the next statement, a comment.
    m_checker->exec("CREATE UNLOGGED TABLE " + s + ".a1_child (extra text) INHERITS (" + s +
                    ".a1_base) WITH (fillfactor = 70)");
    m_checker->exec("COMMENT ON TABLE " + s + ".a1_child IS 'grows'");

    SchemaContents contents;
    ASSERT_TRUE(m_connection->listSchema(s, contents));
    // The map points into contents.tables, so contents must stay as it is while the map is in use.
    // The size check comes before the lookups because operator[] would add a null pointer for a
    // missing name.
    std::map<std::string, const TableInfo *> tables;
    for (const TableInfo &table : contents.tables)
        tables[table.name] = &table;
    ASSERT_EQ(tables.size(), 5u);

    const PostgresTableFacts &log = tables["a1_log"]->postgres;
    EXPECT_EQ(log.kind, PostgresTableFacts::Partitioned);
    // The strategy is a number: 2 for RANGE here, and 1 for LIST, 3 for HASH and 0 for none in the
    // parsing test below.
    EXPECT_EQ(log.strategy, 2);
    EXPECT_EQ(log.partitionKeys, std::vector<std::string>{"at"});
    EXPECT_EQ(log.partitions, (std::vector<std::string>{"a1_log_2024", "a1_log_2025"}));
    EXPECT_FALSE(log.isPartition);

    const PostgresTableFacts &part = tables["a1_log_2024"]->postgres;
    EXPECT_EQ(part.kind, PostgresTableFacts::Normal);
    EXPECT_TRUE(part.isPartition);
    EXPECT_EQ(part.partitionOfSchema, s);
    EXPECT_EQ(part.partitionOfTable, "a1_log");
    // Bounds stay SQL literals, quotes included, so a text bound remains distinct from a keyword
    // such as MINVALUE.
    EXPECT_EQ(part.rangeFrom, std::vector<std::string>{"'2024-01-01'"});
    EXPECT_EQ(part.rangeTo, std::vector<std::string>{"'2025-01-01'"});
    EXPECT_TRUE(part.inherits.empty()); // the partitioned table is not a parent by inheritance

    const PostgresTableFacts &child = tables["a1_child"]->postgres;
    EXPECT_EQ(child.inherits, std::vector<std::string>{"a1_base"});
    EXPECT_EQ(child.fillFactor, 70);
    EXPECT_TRUE(child.unlogged);
    EXPECT_EQ(child.comment, "grows");
    // The checker signs in with the same user as the driver and created the table, so its
    // current_user is the owner.
    EXPECT_EQ(child.owner, m_checker->value("SELECT current_user"));
    EXPECT_EQ(std::to_string(child.oid), m_checker->value("SELECT '" + s + ".a1_child'::regclass::oid"));
    EXPECT_FALSE(child.system);
    // The table was made without a fill factor, and 0 stands for that.
    EXPECT_EQ(tables["a1_base"]->postgres.fillFactor, 0);
}

TEST(PostgresTableText, PartitionKeysAndBoundsAreSplitAtTheirOwnCommas)
{
    EXPECT_EQ(postgres::partitionStrategy("LIST (region)"), 1);
    EXPECT_EQ(postgres::partitionStrategy("HASH (id)"), 3);
    EXPECT_EQ(postgres::partitionStrategy(""), 0);
    // The commas between keys split the list, while the brackets around lower((b)::text) keep that
    // expression in one piece.
    EXPECT_EQ(postgres::partitionKeys("RANGE (a, lower((b)::text), c)"),
              (std::vector<std::string>{"a", "lower((b)::text)", "c"}));
    // A comma or a closing bracket inside quotes belongs to the value: 'a,b' stays whole and 'c)'
    // does not end the list. NULL comes back without quotes, apart from a text of that spelling.
    const postgres::PartitionBound list = postgres::partitionBound("FOR VALUES IN ('a,b', 'c)', NULL)");
    EXPECT_EQ(list.listValues, (std::vector<std::string>{"'a,b'", "'c)'", "NULL"}));
    const postgres::PartitionBound range = postgres::partitionBound("FOR VALUES FROM (1, MINVALUE) TO (10, 5)");
    EXPECT_EQ(range.rangeFrom, (std::vector<std::string>{"1", "MINVALUE"}));
    EXPECT_EQ(range.rangeTo, (std::vector<std::string>{"10", "5"}));
    // The default partition and hash partitions have neither a list nor a range, so all three
    // lists stay empty.
    for (const char *none : {"DEFAULT", "FOR VALUES WITH (modulus 4, remainder 0)", ""}) {
        const postgres::PartitionBound bound = postgres::partitionBound(none);
        EXPECT_TRUE(bound.listValues.empty() && bound.rangeFrom.empty() && bound.rangeTo.empty()) << none;
    }
}

// --- Names that need quoting --------------------------------------------------------------

TEST(PostgresQuoting, DoublesEmbeddedQuotesAndRefusesZero)
{
    // The result is optional: a name with a zero byte gives none, as PostgreSQL names cannot hold
    // one. An inner double quote is written twice, and an empty schema leaves the bare table name
    // without a dot.
    EXPECT_EQ(postgres::quoteIdentifier("Mixed Case"), "\"Mixed Case\"");
    EXPECT_EQ(postgres::quoteIdentifier("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(postgres::qualifiedName("s\"x", "t"), "\"s\"\"x\".\"t\"");
    EXPECT_EQ(postgres::qualifiedName("", "t"), "\"t\"");
    EXPECT_FALSE(postgres::quoteIdentifier(std::string("a\0b", 3)));
}

TEST_F(PostgresServerTest, TablesAndColumnsWithAwkwardNamesAreListedReadAndEdited)
{
    const std::vector<std::pair<std::string, std::string>> names = {
        {"a1_Mixed Case", "Value Column"},
        {"a1_say \"hi\"", "it's \"quoted\""},
        {"select", "from"}, // reserved words
    };
    for (const auto &[tableName, columnName] : names) {
        SCOPED_TRACE(tableName);
        // The names in the list hold no zero byte, so both optionals have a value and may be
        // dereferenced.
        const std::string t = *postgres::qualifiedName(m_schema, tableName);
        const std::string c = *postgres::quoteIdentifier(columnName);
        // The key column has a capital too. Left unquoted, Key would be folded to key and the
        // statement that writes the change back would not find it.
        m_checker->exec("CREATE TABLE " + t + " (\"Key\" int PRIMARY KEY, " + c + " text)");
        m_checker->exec("INSERT INTO " + t + " VALUES (1, 'one')");

        SchemaContents contents;
        ASSERT_TRUE(m_connection->listSchema(m_schema, contents));
        // Searched by name, because the tables from earlier passes of the loop are still in the
        // schema.
        const auto listed = std::find_if(contents.tables.begin(), contents.tables.end(),
                                         [&](const TableInfo &i) { return i.name == tableName; });
        ASSERT_NE(listed, contents.tables.end());
        EXPECT_EQ(listed->fields[1].name, columnName);

        QueryResult result = m_connection->openTable({ObjectKind::Table, m_schema, tableName, {}});
        ASSERT_TRUE(result.status) << result.status.message;
        // A reference into result, which therefore has to stay alive until the changes are posted.
        ResultStore &store = *result.store;
        const int column = columnNamed(store, columnName);
        ASSERT_GE(column, 0);
        // The edit changes just the store; postChanges below is what sends it to the server.
        ASSERT_TRUE(store.updateCell(0, column, CellView::ofText("uno")));
        const PostReport report = m_connection->postChanges(store);
        ASSERT_TRUE(report.ok()) << report.failures[0].message;
        EXPECT_EQ(m_checker->value("SELECT " + c + " FROM " + t + " WHERE \"Key\" = 1"), "uno");
    }
}

// --- Cached updates ---------------------------------------------------------------------

class PostgresCachedUpdatesTest : public PostgresServerTest {
protected:
    void SetUp() override
    {
        PostgresServerTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone. Without
        // this check the lines below would use a checker that may be null.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_table = table("a1_people");
        // Each column has its use: a key from a sequence, a NOT NULL to be broken, a default to be
        // filled in, bytes, and a value the server computes and nobody may write.
        m_checker->exec("CREATE TABLE " + m_table + " (id serial PRIMARY KEY, name text NOT NULL, "
                        "age int DEFAULT 30, photo bytea, twice int GENERATED ALWAYS AS (id * 2) STORED)");
        m_checker->exec("INSERT INTO " + m_table + " (name, age) VALUES ('ann', 41), ('bob', 52), ('cy', 23)");
    }
    // The order by id ties rows to people: row 0 is ann with id 1, row 1 is bob and row 2 is cy.
    QueryResult open()
    {
        return m_connection->run("SELECT id, name, age, photo, twice FROM " + m_table + " ORDER BY id");
    }
    std::string m_table;
};

TEST_F(PostgresCachedUpdatesTest, AResultOfOneTableWithItsKeyIsEditableByThatKey)
{
    QueryResult result = open();
    ASSERT_TRUE(result.status) << result.status.message;
    const ResultStore &store = *result.store;
    ASSERT_TRUE(store.editTarget());
    EXPECT_EQ(store.editTarget()->table, "a1_people");
    EXPECT_EQ(store.editTarget()->schema, m_schema);
    // Key columns are given as positions in the result, and id is the first one selected.
    EXPECT_EQ(store.editTarget()->keyColumns, std::vector<int>{0});
    EXPECT_TRUE(store.column(1).editable);
    EXPECT_FALSE(store.column(4).editable); // generated by the server
    EXPECT_EQ(store.column(1).originColumn, "name");
    EXPECT_EQ(store.column(1).declaredType, "text");

    // Without the key, or over two tables, or computed: not editable.
    for (const std::string &sql : {"SELECT name FROM " + m_table,
                                  "SELECT a.id, b.id FROM " + m_table + " a, " + m_table + " b",
                                  std::string("SELECT 1 AS id")}) {
        SCOPED_TRACE(sql);
        const QueryResult other = run(sql);
        ASSERT_TRUE(other.status) << other.status.message;
        EXPECT_FALSE(other.store->editTarget());
        EXPECT_FALSE(other.store->editable());
    }
}

TEST_F(PostgresCachedUpdatesTest, UpdatesInsertsAndDeletesGoBackWithTheServersValues)
{
    QueryResult result = open();
    ASSERT_TRUE(result.status) << result.status.message;
    ResultStore &store = *result.store;
    ASSERT_TRUE(store.updateCell(0, 1, CellView::ofText("anna")));
    // The explicit length 2 keeps the leading zero byte, which would otherwise end the text at
    // once.
    ASSERT_TRUE(store.updateCell(0, 3, CellView::ofBlob(std::string_view("\0\x01", 2))));
    ASSERT_TRUE(store.deleteRow(1));
    const std::int32_t added = store.appendEmptyRow();
    // The quote and the semicolon must reach the table as plain characters of the name; pasted
    // into a statement they would break it.
    ASSERT_TRUE(store.updateCell(added, 1, CellView::ofText("dee; DROP TABLE x --'")));

    const PostReport report = m_connection->postChanges(store);
    ASSERT_TRUE(report.ok()) << report.failures[0].message;
    // Counted by row, not by cell: the two edits of row 0 are one update, and the deletion and the
    // new row make three.
    EXPECT_EQ(report.applied, 3u);
    EXPECT_EQ(m_checker->value("SELECT name FROM " + m_table + " WHERE id = 1"), "anna");
    EXPECT_EQ(m_checker->value("SELECT encode(photo, 'hex') FROM " + m_table + " WHERE id = 1"), "0001");
    EXPECT_EQ(m_checker->value("SELECT count(*) FROM " + m_table + " WHERE id = 2"), "0");
    // The sequence has given out 1 to 3, so the new row gets id 4.
    EXPECT_EQ(m_checker->value("SELECT name FROM " + m_table + " WHERE id = 4"), "dee; DROP TABLE x --'");

    // The store holds what the server made of the new row.
    EXPECT_EQ(store.rowCount(), 3);
    // Three rows less one deleted plus one added leaves the new row at index 2. The test set just
    // its name; the id 4, the default age 30 and the computed 2 * 4 = 8 have been read back from
    // the server.
    EXPECT_EQ(cellText(store, 2, 0), "4");
    EXPECT_EQ(cellText(store, 2, 2), "30");
    EXPECT_EQ(cellText(store, 2, 4), "8");
    EXPECT_FALSE(store.changed());
}

TEST_F(PostgresCachedUpdatesTest, ARowTheServerRefusesStaysPendingAndTheOthersGoIn)
{
    QueryResult result = open();
    ASSERT_TRUE(result.status) << result.status.message;
    ResultStore &store = *result.store;
    ASSERT_TRUE(store.updateCell(0, 1, CellView::null())); // NOT NULL
    ASSERT_TRUE(store.updateCell(1, 2, CellView::ofInteger(53)));
    // Removes cy through the other session after the result was read, so the store still shows a
    // row that the server no longer has.
    m_checker->exec("DELETE FROM " + m_table + " WHERE id = 3");
    ASSERT_TRUE(store.updateCell(2, 2, CellView::ofInteger(24))); // gone meanwhile

    const PostReport report = m_connection->postChanges(store);
    // Just bob's update goes in. The update of cy matches no row, which the server itself does not
    // treat as an error, so the driver has to notice it and report it.
    EXPECT_EQ(report.applied, 1u);
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].row, 0);
    EXPECT_NE(report.failures[0].message.find("null value"), std::string::npos) << report.failures[0].message;
    EXPECT_EQ(report.failures[1].row, 2);
    EXPECT_NE(report.failures[1].message.find("not found"), std::string::npos);
    EXPECT_EQ(m_checker->value("SELECT age FROM " + m_table + " WHERE id = 2"), "53");
    EXPECT_EQ(m_checker->value("SELECT name FROM " + m_table + " WHERE id = 1"), "ann");
    // The refused edit is kept in the store together with its error, while the server still holds
    // the old name.
    EXPECT_TRUE(store.cellChanged(0, 1));
    EXPECT_FALSE(store.rowError(0).empty());
}

// --- Object operations -------------------------------------------------------------------

TEST_F(PostgresServerTest, ObjectOperationsAreThePostgresStatements)
{
    const std::string s = m_schema;
    // The source has an identity key and a generated column, the parts a plain copy of the rows
    // would lose or be refused for.
    m_checker->exec("CREATE TABLE " + s + ".a1_src (id int GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, v text, "
                    "w int GENERATED ALWAYS AS (id + 1) STORED)");
    m_checker->exec("INSERT INTO " + s + ".a1_src (v) VALUES ('a'), ('b')");
    m_checker->exec("CREATE MATERIALIZED VIEW " + s + ".a1_mat AS SELECT v FROM " + s + ".a1_src");
    m_checker->exec("CREATE TABLE " + s + ".a1_child (src int CONSTRAINT a1_child_src REFERENCES " + s +
                    ".a1_src (id))");
    // to_regclass gives NULL for an unknown name instead of an error, so this answers "t" or "f".
    // The name is not quoted here and must be a plain lower-case one.
    const auto exists = [&](const std::string &name) {
        return m_checker->value("SELECT to_regclass('" + s + "." + name + "') IS NOT NULL");
    };

    ASSERT_TRUE(m_connection->copyObject({ObjectKind::Table, s, "a1_src", {}}, "", "a1 copy"));
    // The copy holds v followed by w, where w is id + 1: row 1 gives a2 and row 2 gives b3.
    EXPECT_EQ(m_checker->value("SELECT string_agg(v || w, ',' ORDER BY id) FROM " + s + ".\"a1 copy\""), "a2,b3");

    // For a field, the reference carries the column as its name and the table as the last member.
    // The new name has a capital and must be quoted from then on.
    ASSERT_TRUE(m_connection->renameObject({ObjectKind::Field, s, "v", "a1 copy"}, "Value"));
    ASSERT_TRUE(m_connection->renameObject({ObjectKind::Table, s, "a1 copy", {}}, "a1_Copy"));
    EXPECT_EQ(m_checker->value("SELECT count(\"Value\") FROM " + s + ".\"a1_Copy\""), "2");

    ASSERT_TRUE(m_connection->truncateTable({ObjectKind::Table, s, "a1_Copy", {}}, ForeignKeyChecks::Default));
    // The insert leaves out the id, so it takes the next identity value. After two copied rows, a
    // 1 can come just from a restarted count.
    m_checker->exec("INSERT INTO " + s + ".\"a1_Copy\" (\"Value\") VALUES ('c')");
    EXPECT_EQ(m_checker->value("SELECT id FROM " + s + ".\"a1_Copy\""), "1"); // identity started again

    ASSERT_TRUE(m_connection->emptyTable({ObjectKind::Table, s, "a1_Copy", {}}, ForeignKeyChecks::Default));
    EXPECT_EQ(m_checker->value("SELECT count(*) FROM " + s + ".\"a1_Copy\""), "0");

    // A materialized view is addressed as a plain View, though PostgreSQL has separate ALTER and
    // DROP statements for it. It must go before a1_src is dropped, so that the child's foreign key
    // is the one thing left that depends on that table.
    ASSERT_TRUE(m_connection->renameObject({ObjectKind::View, s, "a1_mat", {}}, "a1_mat2"));
    ASSERT_TRUE(m_connection->dropObject({ObjectKind::View, s, "a1_mat2", {}}, ForeignKeyChecks::Default));
    EXPECT_EQ(exists("a1_mat2"), "f");

    // A table other tables point at goes only without foreign-key checks,
    // and takes just their keys with it.
    const Status refused = m_connection->dropObject({ObjectKind::Table, s, "a1_src", {}}, ForeignKeyChecks::Default);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message.find("depend"), std::string::npos) << refused.message;
    ASSERT_TRUE(m_connection->dropObject({ObjectKind::Table, s, "a1_src", {}}, ForeignKeyChecks::Disable));
    // With the checks disabled the table goes, the child table stays, and just the constraint
    // between them is gone.
    EXPECT_EQ(exists("a1_src"), "f");
    EXPECT_EQ(exists("a1_child"), "t");
    EXPECT_EQ(m_checker->value("SELECT count(*) FROM pg_constraint WHERE conname = 'a1_child_src'"), "0");
}

// --- Connecting and failing ------------------------------------------------------------------

int unusedPort()
{
    // The address is zeroed, so it asks for port 0 and the system picks a free port. getsockname
    // then reads which one it was, in network byte order, hence ntohs.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd); // nothing listens there now
    return ntohs(address.sin_port);
}

TEST_F(PostgresServerTest, BadConnectionSettingsSayWhatWentWrong)
{
    struct Case {
        const char *what;
        std::function<void(ConnectionSettings &)> change;
        const char *expected;
    };
    // Each case changes one thing in settings that otherwise work, so the expected words can be
    // traced to that change. The last case leaves sslVerify at its default.
    const Case cases[] = {
        {"wrong password", [](ConnectionSettings &s) { s.password = "a1-wrong-secret"; },
         "password authentication failed"},
        {"server down", [](ConnectionSettings &s) { s.port = unusedPort(); }, "Could not connect"},
        {"no such database", [](ConnectionSettings &s) { s.database = "a1_no_such_database"; },
         "a1_no_such_database"},
        // SSL asked for is never dropped quietly: this server has none.
        {"SSL without verification", [](ConnectionSettings &s) { s.ssl = true; s.sslVerify = false; }, "SSL"},
        {"SSL with verification", [](ConnectionSettings &s) { s.ssl = true; }, "Could not connect"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ConnectionSettings settings = settingsFor(m_server);
        c.change(settings);
        Status status;
        // Goes through the registry, which picks the driver by connType, as the program's own
        // connections do.
        const auto connection = DriverRegistry::open(settings, status);
        EXPECT_FALSE(connection);
        EXPECT_FALSE(status);
        EXPECT_NE(status.message.find(c.expected), std::string::npos) << status.message;
        // An error text may be shown or logged, so the password, right or wrong, must not appear
        // in it.
        EXPECT_EQ(status.message.find(settings.password), std::string::npos) << "the password shows";
    }
}

// The client library's own words name the server's port, though it
// reaches the server by way of a loopback relay.
TEST_F(PostgresServerTest, ASignInRefusedNamesTheServersPort)
{
    ConnectionSettings settings = settingsFor(m_server);
    settings.password = "a1-wrong-secret";
    Status status;
    const auto connection = PostgresDriver().open(settings, status);
    ASSERT_FALSE(connection);
    EXPECT_NE(status.message.find("\"" + settings.host + "\", port " + std::to_string(settings.port) + " failed: "),
              std::string::npos)
        << status.message;
}

// A host that is a folder names the server's Unix socket, which is where
// the link goes, not to the server's TCP port.
TEST_F(PostgresServerTest, AFolderForAHostReachesTheServersUnixSocket)
{
    const char *folder = std::getenv("ZELMORA_TEST_SERVERS_DIR");
    // getenv gives null when the variable is not set, and a std::string must not be built from
    // null.
    if (!folder)
        GTEST_SKIP() << "the test servers' folder is not known";
    ConnectionSettings settings = settingsFor(m_server);
    settings.host = std::string(folder) + "/pg";
    Status status;
    const auto connection = PostgresDriver().open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    // inet_client_addr() is NULL for a session over a Unix socket, so coalesce answers 'socket';
    // over TCP it would be the client's address.
    const QueryResult result = connection->run("SELECT coalesce(inet_client_addr()::text, 'socket')");
    ASSERT_TRUE(result.status) << result.status.message;
    EXPECT_EQ(cellText(*result.store, 0, 0), "socket");
}

TEST_F(PostgresServerTest, PasswordsAndNamesGoAsSeparateValues)
{
    // A password that would break a pasted connection string.
    const std::string role = "a1 user " + std::to_string(::getpid());
    // Pasted into a "key=value" string, the blanks would end the password early and host=nowhere
    // would count as a setting of its own. In the SQL below, each single quote is doubled.
    const std::string password = "it's a 'pass' word=1 host=nowhere";
    m_checker->exec("DROP ROLE IF EXISTS \"" + role + "\"");
    m_checker->exec("CREATE ROLE \"" + role + "\" LOGIN PASSWORD 'it''s a ''pass'' word=1 host=nowhere'");
    ConnectionSettings settings = settingsFor(m_server);
    settings.user = role;
    settings.password = password;
    Status status;
    auto connection = PostgresDriver().open(settings, status);
    // EXPECT lets a failed sign-in go on to the end, where the role is dropped.
    EXPECT_TRUE(connection) << status.message;
    if (connection) {
        const QueryResult result = connection->run("SELECT current_user");
        ASSERT_TRUE(result.status);
        EXPECT_EQ(cellText(*result.store, 0, 0), role);
        connection->close();
    }
    // A role belongs to the whole server and not to the schema, so the DROP SCHEMA in TearDown
    // would not remove it.
    m_checker->exec("DROP ROLE \"" + role + "\"");
}

TEST(PostgresSettings, SslModeIsTheChosenOneAndChecksTheServerWhenNoneWasChosen)
{
    struct Case {
        bool ssl;
        bool verify;
        const char *chosen;
        const char *mode;
    };
    // The columns are ssl, verify, the chosen mode and the expected one. With ssl off the choice
    // is ignored and the mode is prefer. With ssl on, a known mode is used in lower case whatever
    // verify says. With no choice, verify decides between verify-full and require; the unknown
    // "bogus", tried with verify on, gives verify-full.
    const Case cases[] = {
        {false, true, "", "prefer"},           {false, true, "verify-full", "prefer"},
        {true, true, "", "verify-full"},       {true, true, "require", "require"},
        {true, true, "prefer", "prefer"},      {true, true, "Verify-CA", "verify-ca"},
        {true, true, "disable", "disable"},    {true, true, "bogus", "verify-full"},
        {true, false, "", "require"},          {true, false, "verify-full", "verify-full"},
        {true, false, "allow", "allow"},
    };
    for (const Case &c : cases) {
        ConnectionSettings settings;
        settings.ssl = c.ssl;
        settings.sslVerify = c.verify;
        settings.sslMode = c.chosen;
        EXPECT_EQ(postgres::sslModeFor(settings), c.mode) << c.ssl << c.verify << c.chosen;
    }
    ConnectionSettings settings;
    settings.host = "h";
    settings.password = "p w";
    settings.sslRootCertificate = "/ca.pem";
    settings.ssl = true;
    const auto parameters = postgres::connectionParameters(settings);
    // Looks for the key together with its value, so a right key with a wrong value does not pass.
    const auto has = [&](const std::string &key, const std::string &value) {
        return std::find(parameters.begin(), parameters.end(), std::pair(key, value)) != parameters.end();
    };
    EXPECT_TRUE(has("password", "p w"));
    EXPECT_TRUE(has("sslmode", "verify-full"));
    EXPECT_TRUE(has("sslrootcert", "/ca.pem"));
    // The settings name no port, so the key is left out altogether and libpq falls back on its own
    // default.
    EXPECT_TRUE(std::none_of(parameters.begin(), parameters.end(), [](auto &p) { return p.first == "port"; }));
}

TEST_F(PostgresServerTest, CancelStopsARunningQueryAndTheConnectionGoesOn)
{
    // run blocks until the query ends, so it has a thread of its own and cancel is called from
    // this one.
    auto running = std::async(std::launch::async, [&] { return run("SELECT pg_sleep(30)"); });
    // Gives the query time to reach the server; a cancel sent before that would find nothing to
    // stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    m_connection->cancel();
    // The limit is far below the 30 seconds of the sleep, so a query that ended by itself cannot
    // pass as a cancelled one.
    ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    const QueryResult result = running.get();
    EXPECT_FALSE(result.status);
    EXPECT_EQ(result.status.message, "The query was cancelled.");
    // The cancel must not hit a later statement: the same connection runs the next one normally.
    EXPECT_TRUE(run("SELECT 1").status);
}

TEST_F(PostgresServerTest, ATimeoutStopsTheStatementAndAppliesToThatQueryOnly)
{
    QueryOptions limited;
    limited.timeoutMs = 200;
    const QueryResult stopped = run("SELECT pg_sleep(5)", limited);
    EXPECT_FALSE(stopped.status);
    EXPECT_EQ(stopped.status.message,
              "The statement ran longer than the time allowed and was stopped by the server.");
    // A sleep of 400 ms is longer than the earlier limit of 200 ms, so this query would be stopped
    // if the limit had stayed on the session.
    const QueryResult next = run("SELECT pg_sleep(0.4)");
    EXPECT_TRUE(next.status) << next.status.message;
}

TEST_F(PostgresServerTest, AConnectionDroppedDuringAQuerySaysSo)
{
    // The process id names the driver's own server session, so that the checker can end exactly
    // that one.
    const QueryResult before = run("SELECT pg_backend_pid()");
    ASSERT_TRUE(before.status);
    const std::string pid = cellText(*before.store, 0, 0);
    auto running = std::async(std::launch::async, [&] { return run("SELECT pg_sleep(30)"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The checker ends the session from outside while the driver waits for its answer, as a server
    // restart or an administrator might.
    m_checker->value("SELECT pg_terminate_backend(" + pid + ")");
    ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const QueryResult result = running.get();
    EXPECT_FALSE(result.status);
    EXPECT_FALSE(result.store);
    EXPECT_NE(result.status.message.find("connection to the PostgreSQL server was lost"), std::string::npos)
        << result.status.message;
    // What was read before is untouched, and the next call works on a new
    // session.
    EXPECT_EQ(cellText(*before.store, 0, 0), pid);
    const QueryResult after = run("SELECT pg_backend_pid()");
    ASSERT_TRUE(after.status) << after.status.message;
    // Another process id proves that the driver opened a new session and did not revive the old
    // one.
    EXPECT_NE(cellText(*after.store, 0, 0), pid);
}

TEST_F(PostgresServerTest, AConnectionAttemptStopsWhenAsked)
{
    // A listening socket that never answers keeps the client waiting.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // The system completes the TCP connection for a listening socket even if accept is not called.
    // The client therefore gets through and then waits for a reply to its first message.
    ASSERT_EQ(::listen(fd, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ConnectionSettings settings = settingsFor(m_server);
    settings.port = ntohs(address.sin_port);
    // Much longer than the two seconds allowed below, so the attempt can end in time just by the
    // stop flag and not by its own timeout.
    settings.connectTimeout = 30;

    // Shared with the other thread, hence atomic. It is declared before the future, whose
    // destructor waits for that thread, so the flag outlives its last reader.
    std::atomic<bool> stop{false};
    auto attempt = std::async(std::launch::async, [&] {
        Status status;
        auto connection = PostgresDriver().open(settings, status, &stop);
        // The status is local to the thread's function, so its message is handed back together
        // with whether a connection was made.
        return std::make_pair(connection != nullptr, status.message);
    });
    // Lets the attempt reach the waiting stage before the flag is set, so that the test covers
    // stopping it half way and not refusing it at the start.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
    ASSERT_EQ(attempt.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    const auto [connected, message] = attempt.get();
    EXPECT_FALSE(connected);
    EXPECT_EQ(message, "The connection attempt was cancelled.");
    ::close(fd);
}

} // namespace
