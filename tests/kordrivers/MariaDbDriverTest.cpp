// The MySQL/MariaDB driver: its rules for names and values on their own,
// and against a real server what it opens and refuses, the catalogue, the
// types of a result, which results can be edited, posting, names that need
// quoting, and the ways a query can end badly (cancelled, timed out, the
// link cut). What the driver did is checked through a connection of the
// client library's own.
#include "BoundValueTestSupport.h"
#include "DriverTestSupport.h"
#include "ServerTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/MariaDbDriver.h"
#include "drivers/MariaDbTypes.h"

#include <gtest/gtest.h>

#include <mysql.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

using namespace korlib::drivers;
using namespace korlib::resultset;
using namespace libkorInterface;
using namespace kordrivers_test;
namespace mariadb = korlib::drivers::mariadb;

namespace {

// A connection of the client library itself, to set up and to check.
class Direct {
public:
    // A connection that fails marks the test as failed but still leaves an object behind; exec and
    // value on it then report the client library's error instead of stopping the program.
    explicit Direct(const TestServer &server)
    {
        m_mysql = mysql_init(nullptr);
        // Options count only when set before connecting. With utf8mb4 the names and texts in the
        // tests go over this link as the UTF-8 bytes they are in the source.
        mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // CLIENT_MULTI_STATEMENTS is what lets exec send a whole script, with its semicolons, in
        // one call; without it the server would reject the second statement as a syntax error.
        if (!mysql_real_connect(m_mysql, server.host.c_str(), server.user.c_str(), server.password.c_str(),
                                server.database.c_str(), unsigned(server.port), nullptr, CLIENT_MULTI_STATEMENTS))
            ADD_FAILURE() << mysql_error(m_mysql);
    }
    ~Direct() { mysql_close(m_mysql); }

    // Runs every statement of sql and fails the test on an error.
    void exec(const std::string &sql)
    {
        // An error here is that of the first statement; the errors of later ones appear only while
        // the results are stepped through below.
        if (mysql_real_query(m_mysql, sql.data(), sql.size())) {
            ADD_FAILURE() << mysql_error(m_mysql) << "\n in: " << sql;
            return;
        }
        // Every result has to be taken off the link before the next query may be sent, or the
        // client library answers "commands out of sync". So the loop runs to the end even though
        // the rows are thrown away.
        do {
            // A statement without rows, such as CREATE or INSERT, gives a null result here, which
            // is no error.
            if (MYSQL_RES *result = mysql_store_result(m_mysql))
                mysql_free_result(result);
        } while (mysql_next_result(m_mysql) == 0);
        // mysql_next_result gives -1 when nothing is left and a positive number on an error, and
        // both end the loop. The error number tells them apart, so a script that broke off halfway
        // does not pass unnoticed.
        if (mysql_errno(m_mysql))
            ADD_FAILURE() << mysql_error(m_mysql) << "\n in: " << sql;
    }
    // The first column of the first row ("NULL", "<none>" without rows).
    std::string value(const std::string &sql)
    {
        // An error comes back as a text in angle brackets instead of a test failure, so the
        // comparison in the caller fails and shows the server's message. Unlike exec this takes
        // one statement: further results would be left waiting on the link.
        if (mysql_real_query(m_mysql, sql.data(), sql.size()))
            return std::string("<error: ") + mysql_error(m_mysql) + ">";
        MYSQL_RES *result = mysql_store_result(m_mysql);
        if (!result)
            return "<no result>";
        std::string out = "<none>";
        // The length comes from the library and not from a terminating zero, so a value with zero
        // bytes inside is kept whole. A NULL and the text 'NULL' look the same to the caller.
        if (MYSQL_ROW row = mysql_fetch_row(result))
            out = row[0] ? std::string(row[0], mysql_fetch_lengths(result)[0]) : "NULL";
        mysql_free_result(result);
        return out;
    }

private:
    // Owned by this object: made by mysql_init in the constructor and closed in the destructor,
    // which also frees it after a failed connect.
    MYSQL *m_mysql = nullptr;
};

// The settings each test starts from; those that need something else change their own copy. The
// connect time-out of 5 seconds is also the bound that the test of refused settings measures
// against.
ConnectionSettings settingsOf(const TestServer &server)
{
    ConnectionSettings settings;
    settings.connType = ccMARIADB;
    settings.host = server.host;
    settings.port = server.port;
    settings.user = server.user;
    settings.password = server.password;
    settings.database = server.database;
    settings.connectTimeout = 5;
    return settings;
}

// A loopback port nobody listens on.
int closedPort()
{
    return zelmora_test::refusingLoopbackPort();
}

// Each test starts and ends without the tables of this program ("a2_").
class MariaDbServer : public ::testing::Test {
protected:
    // The order matters: the server's settings are needed by both connections, and leftovers of a
    // run that broke off are dropped before the driver connects, so a test's CREATE TABLE does not
    // meet an old table of the same name.
    void SetUp() override
    {
        ZELMORA_REQUIRE_SERVER("MARIADB", server);
        direct = std::make_unique<Direct>(server);
        dropOwnObjects();
        Status status;
        connection = DriverRegistry::open(settingsOf(server), status);
        ASSERT_TRUE(connection) << status.message;
        // The cast is unchecked and relies on the registry answering ccMARIADB with a
        // MariaDbConnection. It gives the tests the calls that the general interface lacks, such
        // as sessionId.
        maria = static_cast<MariaDbConnection *>(connection.get());
    }
    // The driver's connection goes first, so that no transaction or lock it may still hold can
    // make the DROP statements wait. direct is null when SetUp ended before making it, and then
    // there is nothing to drop.
    void TearDown() override
    {
        connection.reset();
        if (direct)
            dropOwnObjects();
    }
    // Builds one comma-separated list of quoted names on the server and uses it in a single DROP
    // for views and another for tables. Triggers and indexes go with their tables, so they need no
    // step of their own.
    void dropOwnObjects()
    {
        // REPLACE doubles backticks inside a name, as one test makes tables that contain them. The
        // backslash makes the underscore literal; bare, it would match any character and catch
        // names such as "a2x".
        const std::string list = direct->value(
            "SELECT GROUP_CONCAT(CONCAT('`', REPLACE(TABLE_NAME, '`', '``'), '`')) FROM information_schema.TABLES "
            "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE 'a2\\_%'");
        // GROUP_CONCAT over no rows is NULL, which value gives as "NULL", and its own error texts
        // begin with "<". A real list begins with a backtick, so neither can be mistaken for one.
        if (list != "NULL" && list.rfind("<", 0) != 0) {
            // With the checks off, a parent table can go before the child that refers to it, so
            // the order of the list does not matter. The same list goes to both statements, and IF
            // EXISTS lets each pass over names of the other kind.
            direct->exec("SET FOREIGN_KEY_CHECKS = 0; DROP VIEW IF EXISTS " + list + "; DROP TABLE IF EXISTS " +
                         list + "; SET FOREIGN_KEY_CHECKS = 1");
        }
    }
    // Runs sql through the driver and hands over the store. The check is an EXPECT, as a function
    // with a return value cannot use ASSERT; after a failure the store can be null, so a caller
    // should test it before use.
    std::unique_ptr<ResultStore> run(const std::string &sql)
    {
        QueryResult result = connection->run(sql);
        EXPECT_TRUE(result.status.ok) << result.status.message << "\n in: " << sql;
        return std::move(result.store);
    }

    TestServer server;
    // A session separate from the driver's: it sees what the driver has committed, and settings
    // changed on one do not reach the other.
    std::unique_ptr<Direct> direct;
    std::unique_ptr<DriverConnection> connection;
    // The same object as connection, not owned; it is of no use once connection is reset.
    MariaDbConnection *maria = nullptr;
};

} // namespace

// --- Names and values -------------------------------------------------------------------

TEST(MariaDbNames, IdentifiersAreQuotedWithBackticks)
{
    // Only a backtick has a meaning inside a quoted name, so it alone is doubled; quotes,
    // semicolons and comment signs pass as they are. The name of two backticks becomes four, and
    // with the outer pair six.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "`plain`"},
        {"Mixed Case", "`Mixed Case`"},
        {"tick`in", "`tick``in`"},
        {"``", "``````"},
        {"select", "`select`"},
        {"Bücher \"Ölé\"; DROP TABLE x; --'", "`Bücher \"Ölé\"; DROP TABLE x; --'`"},
    };
    for (const auto &[name, quoted] : cases)
        EXPECT_EQ(mariadb::quoteIdentifier(name), quoted) << name;
    // A name with a zero byte gives no quoted form at all. The length 3 is passed because a plain
    // C string would end after the "a".
    EXPECT_FALSE(mariadb::quoteIdentifier(std::string("a\0b", 3)));
}

// Text is written as hexadecimal digits, so there is no quote or backslash in it that could end
// the literal, whatever the server's escape rules: a, ' and b are 61, 27 and 62.
TEST(MariaDbNames, LiteralsCannotBreakOutOfTheirStatement)
{
    EXPECT_EQ(mariadb::literal(CellView::ofInteger(-42)), "-42");
    EXPECT_EQ(mariadb::literal(CellView::ofFloat(0.5)), "0.5");
    EXPECT_EQ(mariadb::literal(CellView::null()), "NULL");
    // The _utf8mb4 in front makes the server read the bytes as characters; X'...' alone is a
    // binary string, the form expected for a blob below.
    EXPECT_EQ(mariadb::literal(CellView::ofText("a'b")), "_utf8mb4 X'612762'");
    // Empty text stays an empty string and must not turn into NULL.
    EXPECT_EQ(mariadb::literal(CellView::ofText("")), "''");
    EXPECT_EQ(mariadb::literal(CellView::ofBlob(std::string_view("\x00\xFF", 2))), "X'00FF'");
}

// Feeds made-up column descriptions to columnType, so the mapping is tested without a server. The
// type code alone is not enough: TEXT and BLOB share one code, and ENUM and SET come as strings
// told apart by their flags.
TEST(MariaDbTypes, EveryColumnKindGetsItsFieldTypeAndValueForm)
{
    using mariadb::ValueForm;
    // The first four fields are what the server says about a column, the last three what the
    // driver should make of it. bytes is a length in bytes and not in characters.
    struct Case {
        int type;
        unsigned flags;
        unsigned charset;
        std::uint64_t bytes;
        TCMDatasetFieldType fieldType;
        ValueForm form;
        const char *declared;
    };
    const unsigned utf8mb4 = 45, binary = 63;
    // Pairs worth noting: a TINYINT of length 1 is a Bool while one of length 4 is an Int. DECIMAL
    // counts as a Double for its field type but its value is carried as text, so that 12.50 keeps
    // its digits.
    const Case cases[] = {
        {MYSQL_TYPE_TINY, 0, binary, 4, FieldType::Int, ValueForm::Integer, "TINYINT"},
        {MYSQL_TYPE_TINY, 0, binary, 1, FieldType::Bool, ValueForm::Integer, "TINYINT(1)"},
        {MYSQL_TYPE_LONG, UNSIGNED_FLAG, binary, 10, FieldType::UInt, ValueForm::Unsigned, "INT UNSIGNED"},
        {MYSQL_TYPE_LONGLONG, 0, binary, 20, FieldType::Int64, ValueForm::Integer, "BIGINT"},
        {MYSQL_TYPE_LONGLONG, UNSIGNED_FLAG, binary, 20, FieldType::UInt64, ValueForm::Unsigned, "BIGINT UNSIGNED"},
        {MYSQL_TYPE_NEWDECIMAL, 0, binary, 12, FieldType::Double, ValueForm::Text, "DECIMAL"},
        {MYSQL_TYPE_DOUBLE, 0, binary, 22, FieldType::Double, ValueForm::Float, "DOUBLE"},
        {MYSQL_TYPE_BIT, UNSIGNED_FLAG, binary, 5, FieldType::Bit, ValueForm::Bits, "BIT"},
        {MYSQL_TYPE_YEAR, 0, binary, 4, FieldType::Int, ValueForm::Integer, "YEAR"},
        {MYSQL_TYPE_TIMESTAMP, 0, binary, 19, FieldType::DateTime, ValueForm::Text, "TIMESTAMP"},
        {MYSQL_TYPE_TIME, 0, binary, 10, FieldType::Time, ValueForm::Text, "TIME"},
        {MYSQL_TYPE_VAR_STRING, 0, utf8mb4, 160, FieldType::String, ValueForm::Text, "VARCHAR"},
        {MYSQL_TYPE_VAR_STRING, BINARY_FLAG, binary, 16, FieldType::Binary, ValueForm::Blob, "VARBINARY"},
        {MYSQL_TYPE_STRING, ENUM_FLAG, utf8mb4, 20, FieldType::Enum, ValueForm::Text, "ENUM"},
        {MYSQL_TYPE_STRING, SET_FLAG, utf8mb4, 20, FieldType::Set, ValueForm::Text, "SET"},
        {MYSQL_TYPE_BLOB, 0, utf8mb4, 262140, FieldType::String, ValueForm::Text, "TEXT"},
        {MYSQL_TYPE_BLOB, BINARY_FLAG, binary, 65535, FieldType::Blob, ValueForm::Blob, "BLOB"},
        {MYSQL_TYPE_JSON, 0, utf8mb4, 400, FieldType::String, ValueForm::Text, "JSON"},
        // A type code the program has never heard of: shown as text.
        {230, 0, binary, 8, FieldType::String, ValueForm::Text, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        mariadb::ColumnFacts facts;
        facts.type = c.type;
        facts.flags = c.flags;
        facts.charset = c.charset;
        facts.bytes = c.bytes;
        // Follows from the character set: up to 4 bytes for a utf8mb4 character, 1 for the binary
        // set that numbers and raw bytes come with.
        facts.maxCharBytes = c.charset == utf8mb4 ? 4 : 1;
        const mariadb::ColumnType type = mariadb::columnType(facts);
        EXPECT_EQ(type.fieldType, c.fieldType);
        EXPECT_EQ(type.form, c.form);
        EXPECT_EQ(type.declaredType, c.declared);
    }
    // Lengths of character columns count characters, not bytes.
    mariadb::ColumnFacts text;
    text.type = MYSQL_TYPE_VAR_STRING;
    text.charset = utf8mb4;
    text.bytes = 160;
    text.maxCharBytes = 4;
    // 160 bytes at up to 4 bytes a character are the 40 of a VARCHAR(40).
    EXPECT_EQ(mariadb::columnType(text).length, 40);
}

TEST(MariaDbTypes, TextValuesBecomeCells)
{
    using mariadb::ValueForm;
    // Passes a pointer and a length, as a row of the client library does; the function has to go
    // by the length and not look for a terminating zero.
    const auto cell = [](ValueForm form, std::string_view text) {
        return mariadb::cellFromText(form, text.data(), text.size());
    };
    // The lowest value is an edge case: its digits without the sign, 9223372036854775808, do not
    // fit a signed 64-bit integer.
    EXPECT_EQ(cell(ValueForm::Integer, "-9223372036854775808").integer, INT64_MIN);
    // The largest unsigned value that still fits a signed integer stays an integer; the next case
    // shows what happens above that limit.
    EXPECT_EQ(cell(ValueForm::Unsigned, "9223372036854775807").kind, CellKind::Integer);
    // Too large for a signed integer: kept exactly, as text.
    const CellView huge = cell(ValueForm::Unsigned, "18446744073709551615");
    EXPECT_EQ(huge.kind, CellKind::Text);
    EXPECT_EQ(huge.bytes, "18446744073709551615");
    EXPECT_DOUBLE_EQ(cell(ValueForm::Float, "-2.5e-3").real, -0.0025);
    // BIT values arrive as raw bytes, highest first: 1 * 256 + 2 = 258.
    EXPECT_EQ(cell(ValueForm::Bits, std::string_view("\x01\x02", 2)).integer, 258);
    EXPECT_EQ(cell(ValueForm::Blob, "ab").kind, CellKind::Blob);
    EXPECT_EQ(cell(ValueForm::Text, "12.50").bytes, "12.50");
    // A null pointer means NULL whatever the form, which keeps it apart from an empty text, whose
    // length is 0 as well.
    EXPECT_EQ(mariadb::cellFromText(ValueForm::Integer, nullptr, 0).kind, CellKind::Null);
}

// The values come out as they stand between their quotes, escapes kept; a
// type text cut short or of another type gives none.
TEST(MariaDbTypes, EnumAndSetTypesNameTheirValues)
{
    struct Case {
        const char *type;
        bool ok;
        std::vector<std::string> values;
    };
    // Commas and closing brackets inside quotes belong to the value, and neither a doubled quote
    // nor one behind a backslash ends it. The word before the bracket is matched without regard to
    // case. Anything after the closing bracket, or a list without values, makes the whole text
    // invalid.
    const Case cases[] = {
        {"enum('small','large')", true, {"small", "large"}},
        {"SET('r','w','x')", true, {"r", "w", "x"}},
        {"enum('it''s','a,b','c)d','e\\'f','g\\\\h','')", true, {"it''s", "a,b", "c)d", "e\\'f", "g\\\\h", ""}},
        {"enum('Grüße')", true, {"Grüße"}},
        {"varchar(20)", false, {}},
        {"enum('open", false, {}},
        {"enum('a','b'", false, {}},
        {"enum('a') extra", false, {}},
        {"enum()", false, {}},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        // Starts with an entry so that both outcomes are checked against stale contents: a success
        // replaces the list and a failure leaves it empty, not as it was or half filled.
        std::vector<std::string> values{"left over"};
        EXPECT_EQ(mariadb::enumTypeValues(c.type, values), c.ok) << c.type;
        EXPECT_EQ(values, c.values) << c.type;
    }
}

// --- Connecting ---------------------------------------------------------------------------

TEST(MariaDbConnect, BadSettingsAreRefusedWithAClearMessage)
{
    TestServer server;
    ZELMORA_REQUIRE_SERVER("MARIADB", server);
    struct Case {
        const char *name;
        // Spoils one setting of an otherwise working set, so the refusal can have no other cause.
        std::function<void(ConnectionSettings &)> change;
        const char *message;
    };
    const Case cases[] = {
        {"wrong password", [](ConnectionSettings &s) { s.password = "not-the-Password-7"; }, "Access denied"},
        {"server down", [](ConnectionSettings &s) { s.port = closedPort(); }, "Can't connect"},
        {"unknown database", [](ConnectionSettings &s) { s.database = "a2_no_such_database"; }, "Unknown database"},
        // The test server has no SSL: asked for, the link is refused, never
        // made in the clear.
        {"ssl asked for", [](ConnectionSettings &s) { s.ssl = true; }, "SSL is required"},
        {"ssl without checks",
         [](ConnectionSettings &s) {
             // Giving up the check of the certificate is not giving up encryption, so the refusal
             // is the same as with the check on.
             s.ssl = true;
             s.sslVerify = false;
         },
         "SSL is required"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionSettings settings = settingsOf(server);
        c.change(settings);
        Status status;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(DriverRegistry::open(settings, status), nullptr);
        // Below the connect time-out of settingsOf, so each case must end by a refusal and not by
        // waiting the time out.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_FALSE(status.ok);
        // The message names the host and port that were tried, followed by the client library's
        // own reason, which the next check looks for.
        EXPECT_NE(status.message.find("Could not connect to the MariaDB server at " + settings.host + ":" +
                                      std::to_string(settings.port) + ": "),
                  std::string::npos)
            << status.message;
        EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
        // The check needs a password that is not empty: an empty text is found at position 0 of
        // every message, and the case would fail.
        EXPECT_EQ(status.message.find(settings.password), std::string::npos) << "the password is shown";
    }
}

TEST(MariaDbConnect, BothConnectionTypesAreServedAndSayTheirName)
{
    TestServer server;
    ZELMORA_REQUIRE_SERVER("MARIADB", server);
    // One server answers both types; what differs is the type that the connection and its results
    // report back.
    for (const TCCConnType type : {ccMYSQL, ccMARIADB}) {
        ConnectionSettings settings = settingsOf(server);
        settings.connType = type;
        Status status;
        auto connection = DriverRegistry::open(settings, status);
        ASSERT_TRUE(connection) << status.message;
        EXPECT_EQ(connection->connType(), type);
        QueryResult result = connection->run("SELECT 'ä✓'");
        ASSERT_TRUE(result.status.ok) << result.status.message;
        EXPECT_EQ(result.store->connType(), std::uint32_t(type));
        EXPECT_EQ(result.store->text(0, 0, TextForm::Display), "ä✓"); // the link speaks UTF-8
        const auto *maria = static_cast<MariaDbConnection *>(connection.get());
        const std::string version = maria->serverVersion();
        const std::int32_t number = maria->serverVersionNumber();
        // The number is major * 10000 + minor * 100 + patch. 101106, for example, gives 10 and 11,
        // so the version text has to begin with "10.11.". rfind with position 0 finds a match at
        // the start and nowhere else.
        EXPECT_EQ(version.rfind(std::to_string(number / 10000) + "." + std::to_string(number / 100 % 100) + ".", 0),
                  0u)
            << version << " / " << number;
    }
}

// --- Catalogue --------------------------------------------------------------------------------

TEST_F(MariaDbServer, ListsTheCatalogueFromTheServer)
{
    // One schema with a specimen of each thing the listing reads: a default, a comment, a
    // generated column, a named check, a two-column key, a foreign key with an action, an index
    // over two columns, a trigger and a view.
    direct->exec(R"(
        CREATE TABLE a2_customers (id INT PRIMARY KEY AUTO_INCREMENT,
                                   name VARCHAR(40) NOT NULL DEFAULT 'n/a' COMMENT 'as printed',
                                   email VARCHAR(80) UNIQUE, upper_name VARCHAR(40) AS (UPPER(name)) VIRTUAL,
                                   CONSTRAINT a2_name_check CHECK (name <> ''));
        CREATE TABLE a2_orders (id INT PRIMARY KEY, customer_id INT, placed DATE,
                                CONSTRAINT a2_orders_customer FOREIGN KEY (customer_id)
                                  REFERENCES a2_customers (id) ON DELETE CASCADE);
        CREATE TABLE a2_order_lines (order_id INT, line INT, qty INT, PRIMARY KEY (order_id, line));
        CREATE INDEX a2_orders_placed ON a2_orders (placed DESC, customer_id);
        CREATE TRIGGER a2_orders_stamp BEFORE INSERT ON a2_orders FOR EACH ROW SET NEW.placed = CURRENT_DATE;
        CREATE VIEW a2_big_orders AS SELECT id, placed FROM a2_orders WHERE id > 10;)");

    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(connection->listSchemas(schemas).ok);
    // named gives a pointer to the entry with that name, or null, so it serves as a test here and
    // as a lookup below.
    EXPECT_TRUE(named(schemas, server.database));
    EXPECT_TRUE(named(schemas, "information_schema"));

    SchemaContents contents;
    const Status listed = connection->listSchema(server.database, contents);
    ASSERT_TRUE(listed.ok) << listed.message;
    const TableInfo *customers = named(contents.tables, "a2_customers");
    const TableInfo *orders = named(contents.tables, "a2_orders");
    const TableInfo *lines = named(contents.tables, "a2_order_lines");
    // Stops the test before the pointers are used; they point into contents and hold only as long
    // as its lists are not changed.
    ASSERT_TRUE(customers && orders && lines);
    EXPECT_FALSE(customers->system);
    EXPECT_NE(customers->sql.find("CREATE TABLE `a2_customers`"), std::string::npos) << customers->sql;

    // Fields.
    ASSERT_EQ(customers->fields.size(), 4u);
    // Positions in the primary key count from 1. For a key over several columns they give the
    // order within the key, as a2_order_lines shows with 1 and 2.
    EXPECT_EQ(customers->fields[0].primaryKeyPosition, 1);
    EXPECT_EQ(customers->fields[1].declaredType, "varchar(40)");
    EXPECT_TRUE(customers->fields[1].notNull);
    // The default is kept as SQL text with its quotes, which tells the text 'n/a' from an
    // expression.
    EXPECT_EQ(customers->fields[1].defaultValue, std::optional<std::string>("'n/a'"));
    EXPECT_EQ(customers->fields[1].comment, "as printed");
    // A column that may be NULL and names no default has no default value at all, not the text
    // "NULL".
    EXPECT_FALSE(customers->fields[2].defaultValue);
    EXPECT_EQ(customers->fields[2].comment, "");
    EXPECT_EQ(customers->fields[3].generated, GeneratedKind::Virtual);
    EXPECT_EQ(lines->fields[0].primaryKeyPosition, 1);
    EXPECT_EQ(lines->fields[1].primaryKeyPosition, 2);

    // Indexes, checks, foreign keys and triggers.
    const IndexInfo *primary = named(customers->indexes, "PRIMARY");
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->origin, IndexOrigin::PrimaryKey);
    // A UNIQUE written with the column gets an index that the server names after the column.
    ASSERT_TRUE(named(customers->indexes, "email"));
    EXPECT_TRUE(named(customers->indexes, "email")->unique);
    const IndexInfo *placed = named(orders->indexes, "a2_orders_placed");
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed->unique);
    ASSERT_EQ(placed->columns.size(), 2u);
    // The order of the columns is that of the index, not of the table, where customer_id comes
    // before placed.
    EXPECT_EQ(placed->columns[0].name, "placed");
    EXPECT_EQ(placed->columns[1].name, "customer_id");
    ASSERT_TRUE(named(customers->checks, "a2_name_check"));
    EXPECT_NE(named(customers->checks, "a2_name_check")->expression.find("name"), std::string::npos);
    ASSERT_EQ(orders->foreignKeys.size(), 1u);
    EXPECT_EQ(orders->foreignKeys[0].name, "a2_orders_customer");
    EXPECT_EQ(orders->foreignKeys[0].referencedTable, "a2_customers");
    // Empty when the foreign key points into its own schema, though the server's catalogue names a
    // schema there as well.
    EXPECT_EQ(orders->foreignKeys[0].referencedSchema, "");
    EXPECT_EQ(orders->foreignKeys[0].columns, std::vector<std::string>{"customer_id"});
    EXPECT_EQ(orders->foreignKeys[0].referencedColumns, std::vector<std::string>{"id"});
    EXPECT_EQ(orders->foreignKeys[0].onDelete, "CASCADE");
    ASSERT_EQ(orders->triggers.size(), 1u);
    EXPECT_EQ(orders->triggers[0].name, "a2_orders_stamp");
    EXPECT_NE(orders->triggers[0].sql.find("BEFORE INSERT ON `a2_orders` FOR EACH ROW"), std::string::npos)
        << orders->triggers[0].sql;

    // Views with their fields.
    const ViewInfo *view = named(contents.views, "a2_big_orders");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->fields.size(), 2u);
    EXPECT_EQ(view->fields[1].name, "placed");
    // The server's own text has further clauses, such as ALGORITHM and DEFINER, between CREATE and
    // VIEW. The expected text is the short form without them and without the schema's name.
    EXPECT_NE(view->sql.find("CREATE VIEW `a2_big_orders` AS select"), std::string::npos) << view->sql;
    // The server's catalogue lists views among its tables, so the driver has to sort them out or
    // they would appear twice.
    EXPECT_FALSE(named(contents.tables, "a2_big_orders"));

    // The server's own tables are marked.
    SchemaContents system;
    ASSERT_TRUE(connection->listSchema("mysql", system).ok);
    // Depending on the server, user is a table or a view, so either is accepted.
    ASSERT_TRUE(named(system.tables, "user") || named(system.views, "user"));

    // A wrong name is an error with a message; an empty listing would look like a schema without
    // tables.
    const Status unknown = connection->listSchema("a2_nowhere", contents);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.message, "There is no schema named \"a2_nowhere\".");
}

// The figures come from the server's table status. Three tables cover the differences: one with a
// counter and a comment, one with partitions, and one of another engine with a fixed row format.
TEST_F(MariaDbServer, TablesCarryTheirStatusAndPartitions)
{
    direct->exec(R"(
        CREATE TABLE a2_status (id INT PRIMARY KEY AUTO_INCREMENT, note TEXT) ENGINE=InnoDB
          COLLATE utf8mb4_bin COMMENT 'kept' AUTO_INCREMENT=40;
        INSERT INTO a2_status (note) VALUES ('a'), ('b');
        CREATE TABLE a2_parted (id INT, at DATE) ENGINE=InnoDB
          PARTITION BY RANGE (YEAR(at)) (PARTITION p2024 VALUES LESS THAN (2025),
                                         PARTITION pmax VALUES LESS THAN MAXVALUE);
        CREATE TABLE a2_plain (id INT) ENGINE=MyISAM ROW_FORMAT=FIXED;)");

    SchemaContents contents;
    ASSERT_TRUE(connection->listSchema(server.database, contents).ok);
    const TableInfo *status = named(contents.tables, "a2_status");
    const TableInfo *parted = named(contents.tables, "a2_parted");
    const TableInfo *plain = named(contents.tables, "a2_plain");
    ASSERT_TRUE(status && parted && plain);

    EXPECT_EQ(status->mysql.engine, "InnoDB");
    EXPECT_EQ(status->mysql.collation, "utf8mb4_bin");
    EXPECT_EQ(status->mysql.comment, "kept");
    // The counter starts at 40, the two rows take 40 and 41, and the status shows the next free
    // value, 42.
    EXPECT_EQ(status->mysql.autoIncrement, 42u);
    EXPECT_GT(status->mysql.dataLength, 0u);
    EXPECT_EQ(status->mysql.createTime.size(), 19u) << status->mysql.createTime; // yyyy-mm-dd hh:nn:ss
    EXPECT_FALSE(status->mysql.rowFormat.empty());
    EXPECT_TRUE(status->mysql.partitions.empty());

    // Listed in the order of their ranges; the table without partitions above has an empty list.
    EXPECT_EQ(parted->mysql.partitions, (std::vector<std::string>{"p2024", "pmax"}));
    EXPECT_EQ(parted->mysql.partitionBy, "RANGE");
    // Looks for the column's name only, as the server writes the expression in its own way and may
    // add quotes.
    EXPECT_NE(parted->mysql.partitionByExpr.find("at"), std::string::npos) << parted->mysql.partitionByExpr;
    EXPECT_EQ(parted->mysql.subPartitions, 0u);

    EXPECT_EQ(plain->mysql.engine, "MyISAM");
    // The server's spelling from the status, not the FIXED of the CREATE statement.
    EXPECT_EQ(plain->mysql.rowFormat, "Fixed");
    EXPECT_EQ(plain->mysql.rows, 0u); // MyISAM counts exactly
}

// --- Queries -------------------------------------------------------------------------------------

TEST_F(MariaDbServer, AQueryFillsTheResultStoreWithTypedColumnsAndCells)
{
    // Row 1 has a value in every column and row 2 only its id, so each type is seen with a value
    // and with NULL. The big value is the largest 64-bit unsigned number, which has no place in a
    // signed integer.
    direct->exec(R"(
        CREATE TABLE a2_items (id INT PRIMARY KEY, tiny TINYINT, flag BOOLEAN, big BIGINT UNSIGNED,
            amount DECIMAL(10,2), ratio DOUBLE, mask BIT(10), added DATE, stamp DATETIME, moment TIMESTAMP NULL,
            span TIME, yr YEAR, name VARCHAR(40), code CHAR(3), note TEXT, picture BLOB, raw VARBINARY(8),
            doc JSON, color ENUM('red','green'), tags SET('a','b'), address INET6);
        INSERT INTO a2_items VALUES (1, -5, TRUE, 18446744073709551615, 12.50, 0.25, b'1000000001',
            '2024-02-29', '2024-02-29 10:11:12', '2024-03-01 00:00:01', '-01:02:03', 2024, 'Kaffee ☕', 'abc',
            'line one\nline two', x'00FF10', x'0102', '{"a": 1}', 'green', 'a,b', '::1');
        INSERT INTO a2_items (id) VALUES (2);)");
    // moment is written by one session and read by another. A TIMESTAMP is converted with the
    // session's time zone, so the text matches only because both sessions have the same one.
    auto store = run("SELECT id, tiny, flag, big, amount, ratio, mask, added, stamp, moment, span, yr, name AS title, "
                     "code, note, picture, raw, doc, color, tags, address, ratio * 2 AS doubled "
                     "FROM a2_items ORDER BY id");
    ASSERT_TRUE(store);
    // The table of expectations below is read with the store's column number, so this count has to
    // be checked before the loop.
    ASSERT_EQ(store->columnCount(), 22);
    ASSERT_EQ(store->rowCount(), 2);
    EXPECT_EQ(store->connType(), std::uint32_t(ccMARIADB));

    // name is the column's name in its table, which an alias does not change: column 12 is still
    // "name" and shows "title" as its display name. A computed column has nothing but its alias.
    struct Expected {
        const char *name;
        TCMDatasetFieldType type;
        const char *declared;
        const char *text; // of row 0
    };
    // The mask b'1000000001' is shown as a number, 512 + 1 = 513. The binary columns are shown as
    // hexadecimal digits, while rawData below gives their bytes.
    const Expected expected[] = {
        {"id", FieldType::Int, "INT", "1"},
        {"tiny", FieldType::Int, "TINYINT", "-5"},
        {"flag", FieldType::Bool, "TINYINT(1)", "1"},
        {"big", FieldType::UInt64, "BIGINT UNSIGNED", "18446744073709551615"},
        {"amount", FieldType::Double, "DECIMAL", "12.50"},
        {"ratio", FieldType::Double, "DOUBLE", "0.25"},
        {"mask", FieldType::Bit, "BIT", "513"},
        {"added", FieldType::Date, "DATE", "2024-02-29"},
        {"stamp", FieldType::DateTime, "DATETIME", "2024-02-29 10:11:12"},
        {"moment", FieldType::DateTime, "TIMESTAMP", "2024-03-01 00:00:01"},
        {"span", FieldType::Time, "TIME", "-01:02:03"},
        {"yr", FieldType::Int, "YEAR", "2024"},
        {"name", FieldType::String, "VARCHAR", "Kaffee ☕"},
        {"code", FieldType::String, "CHAR", "abc"},
        {"note", FieldType::String, "TEXT", "line one\nline two"},
        {"picture", FieldType::Blob, "BLOB", "00FF10"},
        {"raw", FieldType::Binary, "VARBINARY", "0102"},
        {"doc", FieldType::String, "JSON", "{\"a\": 1}"},
        {"color", FieldType::Enum, "ENUM", "green"},
        {"tags", FieldType::Set, "SET", "a,b"},
        {"address", FieldType::String, "INET6", "::1"}, // a type the program does not know: text
        {"doubled", FieldType::Double, "DOUBLE", "0.5"},
    };
    for (int i = 0; i < store->columnCount(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const ResultColumn &column = store->column(i);
        EXPECT_EQ(column.name, expected[i].name);
        EXPECT_EQ(column.fieldType, expected[i].type);
        EXPECT_EQ(column.declaredType, expected[i].declared);
        EXPECT_EQ(store->text(0, i, TextForm::Display), expected[i].text);
        // In the second row id is the one column that was given a value. The computed column 21 is
        // not part of this check.
        if (i > 0 && i < 21) {
            EXPECT_TRUE(store->isNull(1, i));
        }
    }
    EXPECT_EQ(store->column(12).displayName, "title");
    // Characters, not bytes: in utf8mb4 this column can take up to 160 bytes.
    EXPECT_EQ(store->column(12).length, 40);
    EXPECT_EQ(store->column(12).originTable, "a2_items");
    EXPECT_EQ(store->column(12).originSchema, server.database);
    // An expression belongs to no table, so there is nothing to write a change back to; the last
    // check finds the column locked although the result as a whole can be edited.
    EXPECT_EQ(store->column(21).originTable, "");
    EXPECT_EQ(store->cell(0, 0).kind, CellKind::Integer);
    EXPECT_EQ(store->cell(0, 5).kind, CellKind::Float);
    EXPECT_EQ(store->rawData(0, 15), std::string("\x00\xFF\x10", 3));
    EXPECT_TRUE(store->editable());
    // The key is given by column numbers of the result: id is column 0.
    EXPECT_EQ(store->editTarget()->keyColumns, std::vector<int>{0});
    EXPECT_FALSE(store->column(21).editable);
}

// A row can be written back only if the result holds enough to find it again. That rules out
// joins, totals, tables without a primary key and results that leave out part of the key; a view
// is refused too, even when it shows its table's key.
TEST_F(MariaDbServer, EditingNeedsOneBaseTableAndItsWholePrimaryKey)
{
    direct->exec(R"(
        CREATE TABLE a2_a (id INT PRIMARY KEY, x TEXT);
        CREATE TABLE a2_b (code VARCHAR(5) PRIMARY KEY, y TEXT, twice INT AS (LENGTH(y) * 2));
        CREATE TABLE a2_pair (k1 INT, k2 VARCHAR(5), v TEXT, PRIMARY KEY (k1, k2));
        CREATE TABLE a2_plain (v TEXT);
        CREATE VIEW a2_v AS SELECT id, x FROM a2_a;
        INSERT INTO a2_a VALUES (1, 'one'); INSERT INTO a2_b (code, y) VALUES ('c', 'why');
        INSERT INTO a2_pair VALUES (1, 'k', 'v'); INSERT INTO a2_plain VALUES ('p');)");
    const struct {
        const char *sql;
        bool editable;
        // Column numbers of the result in the order of the key. "SELECT v, k2, k1" gives {2, 1}:
        // k1, the first part of the key, is column 2, and k2 is column 1.
        std::vector<int> key;
    } cases[] = {
        {"SELECT x, id FROM a2_a", true, {1}},
        {"SELECT x FROM a2_a", false, {}},
        {"SELECT t.x, t.ID FROM a2_a AS t", true, {1}},
        {"SELECT y, code, twice FROM a2_b", true, {1}},
        {"SELECT v, k2, k1 FROM a2_pair", true, {2, 1}},
        {"SELECT v, k1 FROM a2_pair", false, {}},
        {"SELECT a2_a.id, a2_a.x, a2_b.y FROM a2_a, a2_b", false, {}},
        {"SELECT count(*) FROM a2_a", false, {}},
        {"SELECT v FROM a2_plain", false, {}},
        {"SELECT id, x FROM a2_v", false, {}},
    };
    // One of the cases writes the key column as t.ID with an alias for the table, so the match
    // must go by the real table and must not depend on upper or lower case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        auto store = run(c.sql);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->editable(), c.editable);
        const auto target = store->editTarget();
        // A result that cannot be edited has no target, which counts as an empty key here.
        EXPECT_EQ(target ? target->keyColumns : std::vector<int>{}, c.key);
    }
    // A generated column is never edited.
    auto generated = run("SELECT y, code, twice FROM a2_b");
    EXPECT_TRUE(generated->column(0).editable);
    EXPECT_FALSE(generated->column(2).editable);

    // A table is opened with its columns in their own order, so the two parts of the key are
    // columns 0 and 1. The four parts of the reference are the kind, the schema, the name and, for
    // things inside a table, that table.
    QueryResult table = connection->openTable({ObjectKind::Table, server.database, "a2_pair", {}});
    ASSERT_TRUE(table.status.ok) << table.status.message;
    EXPECT_EQ(table.store->columnCount(), 3);
    EXPECT_EQ(table.store->editTarget()->keyColumns, (std::vector<int>{0, 1}));
}

TEST_F(MariaDbServer, RunsEveryStatementAndKeepsTheFirstOrLastResult)
{
    direct->exec("CREATE TABLE a2_t (x INT)");
    // Goes to the driver as one text: four statements, two of which give rows, with a comment in
    // between.
    const char *const text = "INSERT INTO a2_t VALUES (1), (2), (3); -- three rows\n"
                             "SELECT 'first' AS which; UPDATE a2_t SET x = x * 10 WHERE x > 1; "
                             "SELECT x FROM a2_t ORDER BY x;";
    QueryResult result = connection->run(text);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    // The sum over all statements: 3 rows inserted and 2 updated (2 and 3 become 20 and 30).
    EXPECT_EQ(result.changedRows, 5);
    ASSERT_EQ(result.store->rowCount(), 3);
    // Without a choice the last result is kept; its third row is 3 * 10.
    EXPECT_EQ(result.store->cell(2, 0).integer, 30);

    QueryOptions first;
    first.kept = KeptResult::First;
    // Runs before the text and empties the table, so the rows of the first run do not add to the
    // sum checked below.
    first.initCommands = {"DELETE FROM a2_t"};
    result = connection->run(text, first);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    EXPECT_EQ(result.store->text(0, 0, TextForm::Display), "first");
    // 1 + 20 + 30 = 51: the INSERT and the UPDATE ran once each on an empty table, although only
    // the result between them was kept.
    EXPECT_EQ(direct->value("SELECT SUM(x) FROM a2_t"), "51"); // every statement ran

    QueryOptions limited;
    // The limit cuts the first result at 2 of its 3 rows. The rest must still be cleared from the
    // link, or the second statement's result could not be reached.
    limited.maxRows = 2;
    result = connection->run("SELECT x FROM a2_t; SELECT 'after'", limited);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    EXPECT_EQ(result.store->text(0, 0, TextForm::Display), "after");
    limited.kept = KeptResult::First;
    EXPECT_EQ(connection->run("SELECT x FROM a2_t; SELECT 'after'", limited).store->rowCount(), 2);

    // A failing statement stops the text there with the server's message.
    result = connection->run("DELETE FROM a2_t WHERE x = 1; SELEC 1; DELETE FROM a2_t");
    EXPECT_FALSE(result.status.ok);
    EXPECT_NE(result.status.message.find("You have an error in your SQL syntax"), std::string::npos)
        << result.status.message;
    EXPECT_FALSE(result.store);
    EXPECT_EQ(direct->value("SELECT COUNT(*) FROM a2_t"), "2");

    // Only blanks and comments: nothing to keep, no error; the connection
    // goes on.
    result = connection->run("  -- nothing\n ");
    EXPECT_TRUE(result.status.ok) << result.status.message;
    EXPECT_FALSE(result.store);
    // Shows that the earlier error and the empty text left nothing behind on the link.
    EXPECT_EQ(run("SELECT 7")->cell(0, 0).integer, 7);
}

TEST_F(MariaDbServer, ALargeResultIsStreamedIntoTheStore)
{
    // seq_1_to_200000 is a table of the server's sequence engine, which makes its rows up as they
    // are read, so a large result needs no data set up first.
    auto store = run("SELECT seq, CONCAT('row ', seq), seq * 0.5 FROM seq_1_to_200000");
    ASSERT_TRUE(store);
    ASSERT_EQ(store->rowCount(), 200000);
    EXPECT_EQ(store->text(199999, 1, TextForm::Display), "row 200000");
    // Rows count from 0 and seq from 1, so row 123455 holds 123456. A row lost or doubled on the
    // way would shift it.
    EXPECT_EQ(store->cell(123455, 0).integer, 123456);
}

// --- Bound values --------------------------------------------------------------------------------

TEST_F(MariaDbServer, BoundValuesAreReadBackExactly)
{
    // Values that suffer easily on the way: a number beyond 32 bits, a fraction with no exact
    // binary form, the smallest double above zero (negative here), and a text with quotes, a
    // backslash and a question mark that must not count as a place for a value.
    const BoundCase cases[] = {
        {"NULL", BoundValue(), CellKind::Null},
        {"integer", BoundValue(std::int64_t(-9000000000123)), CellKind::Integer},
        {"double", BoundValue(0.1), CellKind::Float},
        {"tiny double", BoundValue(-4.9406564584124654e-324), CellKind::Float},
        {"text", BoundValue(std::string("it's \\ a \"test\" `?`; héllo")), CellKind::Text},
        {"empty text", BoundValue(std::string()), CellKind::Text},
        // Longer than the first buffer a column is read into.
        {"long text", BoundValue(std::string(5000, 'x') + "end"), CellKind::Text},
    };
    for (const BoundCase &c : cases) {
        SCOPED_TRACE(c.name);
        QueryOptions options;
        // The second value shows that the first one did not disturb its neighbour: 2 + 1 has to
        // come out as 3 in every case.
        options.parameters = {c.value, std::int64_t(2)};
        const QueryResult result = connection->run("SELECT ? AS v, ? + 1 AS w", options);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        ASSERT_TRUE(result.store);
        ASSERT_EQ(result.store->rowCount(), 1);
        const CellView cell = result.store->cell(0, 0);
        // The kind is checked apart from the value, so that an empty text does not pass for NULL
        // or a number for its text.
        ASSERT_EQ(cell.kind, c.kind);
        ExpectCellHoldsBoundValue(cell, c.value);
        EXPECT_EQ(result.store->cell(0, 1).integer, 3);
    }
}

TEST_F(MariaDbServer, ABoundRunFillsTheStoreAsThePlainRunDoes)
{
    // The note of 500 characters and the row of NULLs test how columns of changing length are
    // read; the third row lies outside id < 3 and is there for the UPDATE at the end.
    direct->exec(R"(
        CREATE TABLE a2_bound (id INT PRIMARY KEY, tiny TINYINT, big BIGINT UNSIGNED, amount DECIMAL(10,2),
            ratio DOUBLE, single FLOAT, mask BIT(10), added DATE, stamp DATETIME(3), span TIME, yr YEAR,
            name VARCHAR(40), note TEXT, picture BLOB, doc JSON, color ENUM('red','green'), address INET6);
        INSERT INTO a2_bound VALUES (1, -5, 18446744073709551615, 12.50, 0.1, 1.1, b'1000000001',
            '2024-02-29', '2024-02-29 10:11:12.345', '-01:02:03', 2024, 'Kaffee ☕', REPEAT('long ', 100),
            x'00FF10', '{"a": 1}', 'green', '::1');
        INSERT INTO a2_bound (id) VALUES (2);
        INSERT INTO a2_bound (id, name) VALUES (3, 'last');)");
    // Both runs use the same columns and condition and differ just in whether the 3 stands in the
    // text or is bound, so a difference in the stores comes from the binding.
    const std::string select = "SELECT *, ratio * 2 AS doubled FROM a2_bound WHERE ";
    const QueryResult plain = connection->run(select + "id < 3 ORDER BY id");
    QueryOptions options;
    options.parameters = {std::int64_t(3)};
    const QueryResult bound = connection->run(select + "id < ? ORDER BY id", options);
    ASSERT_TRUE(plain.status.ok) << plain.status.message;
    ASSERT_TRUE(bound.status.ok) << bound.status.message;
    ASSERT_TRUE(plain.store && bound.store);
    ASSERT_EQ(bound.store->columnCount(), plain.store->columnCount());
    ASSERT_EQ(bound.store->rowCount(), 2);
    for (int column = 0; column < plain.store->columnCount(); ++column) {
        SCOPED_TRACE(plain.store->column(column).name);
        EXPECT_EQ(bound.store->column(column).name, plain.store->column(column).name);
        EXPECT_EQ(bound.store->column(column).fieldType, plain.store->column(column).fieldType);
        EXPECT_EQ(bound.store->column(column).declaredType, plain.store->column(column).declaredType);
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(bound.store->cell(row, column).kind, plain.store->cell(row, column).kind);
            EXPECT_EQ(bound.store->text(row, column, TextForm::Display), plain.store->text(row, column, TextForm::Display));
        }
    }
    // Binding values must not cost the result its link to the table.
    EXPECT_EQ(bound.store->editable(), plain.store->editable());

    // The bound value is still in options, so two rows match and the limit alone cuts them to one.
    options.maxRows = 1;
    const QueryResult limited = connection->run(select + "id < ? ORDER BY id", options);
    ASSERT_TRUE(limited.status.ok) << limited.status.message;
    ASSERT_TRUE(limited.store);
    EXPECT_EQ(limited.store->rowCount(), 1);

    // Starts afresh: neither the row limit nor the old value may carry over to the UPDATE. The new
    // values go to the marks from left to right.
    options = {};
    options.parameters = {std::string("renamed"), std::int64_t(3)};
    const QueryResult changed = connection->run("UPDATE a2_bound SET name = ? WHERE id = ?", options);
    ASSERT_TRUE(changed.status.ok) << changed.status.message;
    EXPECT_EQ(changed.changedRows, 1);
    EXPECT_EQ(direct->value("SELECT name FROM a2_bound WHERE id = 3"), "renamed");
}

// A lone query comes in the binary form; behind another statement it comes
// as text. Both must give the same cells, down to the rounding of a real
// with fixed decimals and the fraction digits of a time.
TEST_F(MariaDbServer, ALoneQueryGivesTheCellsTheTextRunGives)
{
    // The empty sql_mode is for this session only and lets the zero dates be stored; the driver
    // merely reads them. The column big holds one value too large for a signed integer and one
    // that just fits, so the kind of its cells changes from row to row.
    direct->exec(R"(
        SET SESSION sql_mode = '';
        CREATE TABLE a2_forms (id INT PRIMARY KEY, zeros INT(5) ZEROFILL, big BIGINT UNSIGNED, small SMALLINT UNSIGNED,
            fixed DOUBLE(10,2), single FLOAT(5,1), added DATE, stamp DATETIME(3), exact TIMESTAMP(6) NULL,
            whole DATETIME, yr YEAR, flag TINYINT(1));
        INSERT INTO a2_forms VALUES (1, 42, 18446744073709551615, 65535, 1.005, 2.25, '0000-00-00',
            '2024-02-29 10:11:12.345', '2024-02-29 23:59:59.000001', '1999-12-31 23:59:59', 2024, 1);
        INSERT INTO a2_forms VALUES (2, 0, 9223372036854775807, 0, 0.1, -0.05, '9999-12-31',
            '0000-00-00 00:00:00', NULL, '2024-01-01 00:00:00', 1901, 0);
        INSERT INTO a2_forms (id) VALUES (3);)");
    // The sum keeps the two decimals of its terms, and the server rounds it
    // to them: the cell is 0.3, not the sum of the two reals.
    const std::string select = "SELECT *, stamp + INTERVAL 1 DAY AS later, CAST(id AS DOUBLE) / 3 AS third, "
                               "fixed + CAST(0.2 AS DOUBLE(10,2)) AS summed FROM a2_forms ORDER BY id";
    const QueryResult lone = connection->run(select);
    // DO 0 gives no rows; it is there to make the text hold two statements, so that the same query
    // comes back in the text form.
    const QueryResult text = connection->run("DO 0; " + select);
    ASSERT_TRUE(lone.status.ok) << lone.status.message;
    ASSERT_TRUE(text.status.ok) << text.status.message;
    ASSERT_TRUE(lone.store && text.store);
    ASSERT_EQ(lone.store->columnCount(), text.store->columnCount());
    ASSERT_EQ(lone.store->rowCount(), 3);
    ASSERT_EQ(text.store->rowCount(), 3);
    for (int column = 0; column < text.store->columnCount(); ++column) {
        SCOPED_TRACE(text.store->column(column).name);
        EXPECT_EQ(lone.store->column(column).fieldType, text.store->column(column).fieldType);
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const CellView a = lone.store->cell(row, column);
            const CellView b = text.store->cell(row, column);
            // Kind, integer and real are compared whatever the kind is, so the fields a cell does
            // not use have to agree as well.
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.integer, b.integer);
            // Compares the bits, which is stricter than ==: 0.0 and -0.0 differ. A real that was
            // rounded differently in one of the forms is caught even if both print alike.
            EXPECT_EQ(std::memcmp(&a.real, &b.real, sizeof a.real), 0);
            EXPECT_EQ(lone.store->text(row, column, TextForm::Display), text.store->text(row, column, TextForm::Display));
        }
    }
    // Column 8 is the TIMESTAMP(6); all six digits must be there, leading zeros included.
    EXPECT_EQ(lone.store->text(0, 8, TextForm::Display), "2024-02-29 23:59:59.000001");
}

TEST_F(MariaDbServer, BoundValuesNeedOneStatementWithAsManyMarks)
{
    QueryOptions one;
    one.parameters = {std::int64_t(1)};
    // With two statements it would be unclear which one the value belongs to, so the text is
    // refused.
    QueryResult result = connection->run("SELECT ?; SELECT 2", one);
    EXPECT_FALSE(result.status.ok);
    EXPECT_NE(result.status.message.find("one statement"), std::string::npos) << result.status.message;

    // A semicolon inside quotes or a comment, or at the end, leaves one
    // statement.
    result = connection->run("SELECT ? AS v, ';' AS a, `;` /* ; */ FROM (SELECT 1 AS `;`) t # ;\n;", one);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    ASSERT_TRUE(result.store);
    EXPECT_EQ(result.store->cell(0, 0).integer, 1);

    // Both directions of a mismatch: two marks for one value, and a value without a mark.
    for (const char *sql : {"SELECT ?, ?", "SELECT 1"}) {
        SCOPED_TRACE(sql);
        result = connection->run(sql, one);
        EXPECT_FALSE(result.status.ok);
        EXPECT_NE(result.status.message.find("places for values"), std::string::npos) << result.status.message;
    }
    // The server's own complaint about the text.
    result = connection->run("SELEC ?", one);
    EXPECT_FALSE(result.status.ok);
    EXPECT_NE(result.status.message.find("SQL syntax"), std::string::npos) << result.status.message;
    // None of the refusals above may leave the connection unusable.
    EXPECT_EQ(run("SELECT 7")->cell(0, 0).integer, 7);
}

// --- Posting -------------------------------------------------------------------------------------

TEST_F(MariaDbServer, ARefusedRowStaysPendingAndTheOthersAreApplied)
{
    direct->exec(R"(
        CREATE TABLE a2_items (id INT PRIMARY KEY AUTO_INCREMENT, name VARCHAR(20) NOT NULL UNIQUE,
                               qty INT CHECK (qty >= 0), note VARCHAR(20) DEFAULT 'fresh', picture BLOB);
        INSERT INTO a2_items (id, name, qty, note) VALUES (1, 'apple', 3, 'a'), (2, 'pear', 4, 'b'),
                                                          (3, 'plum', 5, 'c'), (4, 'fig', 6, 'd'),
                                                          (5, 'lime', 7, 'e');)");
    // Opened through the driver, so the store knows its table and key and can be posted. The row
    // numbers below count from 0, so row 0 is the apple with id 1.
    QueryResult opened = connection->openTable({ObjectKind::Table, server.database, "a2_items", {}});
    ASSERT_TRUE(opened.status.ok) << opened.status.message;
    ResultStore &store = *opened.store;
    // Columns: id, name, qty, note, picture.
    ASSERT_TRUE(store.updateCell(0, 1, CellView::ofText("green 'apple'; --")));
    ASSERT_TRUE(store.updateCell(0, 4, CellView::ofBlob(std::string_view("\x00\x01\xFF", 3))));
    ASSERT_TRUE(store.updateCell(1, 2, CellView::ofInteger(-1))); // breaks the CHECK
    ASSERT_TRUE(store.updateCell(2, 2, CellView::ofText("50")));  // text, made a number by the column
    ASSERT_TRUE(store.deleteRow(3));
    // Written with the value it has: found, though the server changes nothing.
    ASSERT_TRUE(store.updateCell(4, 3, CellView::ofText("e")));
    // Only the name is filled in. The id, the quantity and the note are left to the table, which
    // shows in the values read back later.
    const std::int32_t added = store.appendEmptyRow();
    ASSERT_TRUE(store.updateCell(added, 1, CellView::ofText("kiwi ✓")));

    const PostReport report = connection->postChanges(store);
    // Six rows were pending: four updates, one deletion and one insertion. The update that breaks
    // the CHECK fails, and the other five go through although it comes second.
    EXPECT_EQ(report.applied, 5u);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].row, 1);
    EXPECT_NE(report.failures[0].message.find("CONSTRAINT"), std::string::npos) << report.failures[0].message;

    // Read past the driver: pear keeps its old 4, the fig with id 4 is gone, and kiwi has the next
    // id 6, no quantity (shown as "-") and the default note.
    EXPECT_EQ(direct->value("SELECT GROUP_CONCAT(CONCAT_WS(',', id, name, IFNULL(qty, '-'), note) "
                            "ORDER BY id SEPARATOR '|') FROM a2_items"),
              "1,green 'apple'; --,3,a|2,pear,4,b|3,plum,50,c|5,lime,7,e|6,kiwi ✓,-,fresh");
    EXPECT_EQ(direct->value("SELECT HEX(picture) FROM a2_items WHERE id = 1"), "0001FF");

    // In the store: the deleted row left, the refused one still pending
    // with its error, the inserted one read back with its new id and default.
    ASSERT_EQ(store.rowCount(), 5);
    EXPECT_EQ(store.rowStatus(0), drsUnchange);
    EXPECT_EQ(store.rowStatus(1), drsUpdate);
    EXPECT_FALSE(store.rowError(1).empty());
    // The text "50" was sent, but the cell now holds what the column made of it, an integer.
    EXPECT_EQ(store.cell(2, 2).integer, 50);
    EXPECT_EQ(store.rowStatus(3), drsUnchange);
    EXPECT_EQ(store.rowStatus(4), drsUnchange);
    EXPECT_EQ(store.cell(4, 0).integer, 6);
    EXPECT_EQ(store.text(4, 3, TextForm::Display), "fresh");

    // A row changed by someone else meanwhile is not overwritten blindly.
    direct->exec("DELETE FROM a2_items WHERE id = 2");
    // Row 1 is still pending from before. The 9 replaces the -1 that broke the CHECK, so the
    // missing row is the one reason left for this post to fail.
    ASSERT_TRUE(store.updateCell(1, 2, CellView::ofInteger(9)));
    const PostReport gone = connection->postChanges(store);
    ASSERT_EQ(gone.failures.size(), 1u);
    EXPECT_EQ(gone.failures[0].message,
              "The row was not found in the table; it may have been changed or deleted meanwhile.");
}

// --- Names that need quoting ------------------------------------------------------------------------

TEST_F(MariaDbServer, TablesAndColumnsWithNamesThatNeedQuotingSurviveEveryOperation)
{
    struct Case {
        const char *what;
        std::string table;
        std::string column;
    };
    // Each name begins with "a2_", so the clean-up of the fixture finds it even if the test stops
    // halfway. The second one carries a DROP TABLE: if it were pasted in without proper quoting,
    // a2_victim would be gone at the end.
    const Case cases[] = {
        {"mixed case", "a2_Mixed Case", "Some Column"},
        {"backticks", "a2_tick`s`; DROP TABLE a2_victim; --", "col`umn"},
        {"reserved words", "a2_select", "from"},
        {"quotes and letters", "a2_Bücher \"Ölé\" 'x'", "Spalte \"1\""},
    };
    direct->exec("CREATE TABLE a2_victim (x INT); INSERT INTO a2_victim VALUES (1)");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // quoteIdentifier gives an optional, empty only for names the driver refuses; none of
        // these has a zero byte, so the value is there.
        const std::string table = *mariadb::quoteIdentifier(c.table);
        const std::string column = *mariadb::quoteIdentifier(c.column);
        const std::string copy = c.table + " copy";
        const std::string renamed = c.table + " renamed";
        direct->exec("CREATE TABLE " + table + " (id INT PRIMARY KEY AUTO_INCREMENT, " + column +
                     " VARCHAR(20)); INSERT INTO " + table + " (" + column + ") VALUES ('a'), ('b')");
        const std::string &db = server.database;
        const auto count = [&](const std::string &name) {
            return direct->value("SELECT COUNT(*) FROM " + *mariadb::quoteIdentifier(name));
        };

        SchemaContents contents;
        ASSERT_TRUE(connection->listSchema(db, contents).ok);
        const TableInfo *listed = named(contents.tables, c.table);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->fields[1].name, c.column);

        // Opened, edited and posted under its name.
        QueryResult opened = connection->openTable({ObjectKind::Table, db, c.table, {}});
        ASSERT_TRUE(opened.status.ok) << opened.status.message;
        ASSERT_TRUE(opened.store->editable());
        // Row 0 is the row with id 1, as the check through the other connection assumes.
        ASSERT_TRUE(opened.store->updateCell(0, 1, CellView::ofText("changed")));
        EXPECT_TRUE(connection->postChanges(*opened.store).ok());
        EXPECT_EQ(direct->value("SELECT " + column + " FROM " + table + " WHERE id = 1"), "changed");

        ASSERT_TRUE(connection->copyObject({ObjectKind::Table, db, c.table, {}}, {}, copy).ok);
        // The copy holds the rows too, not only the structure.
        EXPECT_EQ(count(copy), "2");
        // The field has to be renamed while its table still bears the old name, since the
        // reference names the table it belongs to.
        ASSERT_TRUE(connection->renameObject({ObjectKind::Field, db, c.column, c.table}, c.column + "2").ok);
        ASSERT_TRUE(connection->renameObject({ObjectKind::Table, db, c.table, {}}, renamed).ok);
        EXPECT_EQ(count(renamed), "2");
        // The renamed table is emptied and the copy is truncated, so both ways of clearing a table
        // meet the difficult name.
        ASSERT_TRUE(connection->emptyTable({ObjectKind::Table, db, renamed, {}}, ForeignKeyChecks::Default).ok);
        EXPECT_EQ(count(renamed), "0");
        ASSERT_TRUE(connection->truncateTable({ObjectKind::Table, db, copy, {}}, ForeignKeyChecks::Default).ok);
        EXPECT_EQ(count(copy), "0");
        ASSERT_TRUE(connection->dropObject({ObjectKind::Table, db, renamed, {}}, ForeignKeyChecks::Default).ok);
        ASSERT_TRUE(connection->dropObject({ObjectKind::Table, db, copy, {}}, ForeignKeyChecks::Default).ok);
        // After the two drops only a2_victim may be left, so nothing was created under a
        // half-quoted name. This also gives the next case a clean start.
        EXPECT_EQ(direct->value("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                "AND TABLE_NAME LIKE 'a2\\_%' AND TABLE_NAME <> 'a2_victim'"),
                  "0");
    }
    EXPECT_EQ(direct->value("SELECT COUNT(*) FROM a2_victim"), "1");
}

TEST_F(MariaDbServer, ViewsIndexesTriggersAndForeignKeysAreRenamedCopiedAndDropped)
{
    direct->exec(R"(
        CREATE TABLE a2_p (id INT PRIMARY KEY);
        CREATE TABLE a2_c (id INT PRIMARY KEY, p_id INT, b VARCHAR(5),
                           CONSTRAINT a2_c_p FOREIGN KEY (p_id) REFERENCES a2_p (id));
        CREATE INDEX `a2_i``x` ON a2_c (b);
        CREATE TRIGGER `a2_tr'g` BEFORE INSERT ON a2_c FOR EACH ROW SET NEW.b = UPPER(NEW.b);
        CREATE VIEW `a2_v;1` AS SELECT id FROM a2_p;)");
    const std::string &db = server.database;
    // The name is pasted between quotes as it is, so the caller has to double a quote in it, as
    // "a2_tr''g" does. The count covers every schema of the server, so the names must not occur
    // elsewhere.
    const auto countIn = [&](const char *table, const char *column, const std::string &name) {
        return direct->value(std::string("SELECT COUNT(*) FROM information_schema.") + table + " WHERE " + column +
                             " = '" + name + "'");
    };
    ASSERT_TRUE(connection->renameObject({ObjectKind::View, db, "a2_v;1", {}}, "a2_Sicht ä").ok);
    EXPECT_EQ(countIn("VIEWS", "TABLE_NAME", "a2_Sicht ä"), "1");
    ASSERT_TRUE(connection->copyObject({ObjectKind::View, db, "a2_Sicht ä", {}}, {}, "a2_view copy").ok);
    EXPECT_EQ(countIn("VIEWS", "TABLE_NAME", "a2_view copy"), "1");
    // An index, like a trigger or a field, is found through its table, so the reference carries
    // that name as its fourth part.
    ASSERT_TRUE(connection->renameObject({ObjectKind::Index, db, "a2_i`x", "a2_c"}, "a2_Index ö").ok);
    EXPECT_EQ(countIn("STATISTICS", "INDEX_NAME", "a2_Index ö"), "1");
    // The server has no statement that renames a trigger, so it can only be made anew under the
    // new name. That is why the old name must be gone, and why the trigger is tried out below.
    const Status trigger = connection->renameObject({ObjectKind::Trigger, db, "a2_tr'g", "a2_c"}, "a2_Auslöser");
    ASSERT_TRUE(trigger.ok) << trigger.message;
    EXPECT_EQ(countIn("TRIGGERS", "TRIGGER_NAME", "a2_Auslöser"), "1");
    EXPECT_EQ(countIn("TRIGGERS", "TRIGGER_NAME", "a2_tr''g"), "0");
    direct->exec("INSERT INTO a2_p VALUES (1); INSERT INTO a2_c VALUES (1, 1, 'low')");
    EXPECT_EQ(direct->value("SELECT b FROM a2_c"), "LOW"); // the renamed trigger still fires

    ASSERT_TRUE(connection->dropObject({ObjectKind::ForeignKey, db, "a2_c_p", "a2_c"}, ForeignKeyChecks::Default).ok);
    EXPECT_EQ(countIn("REFERENTIAL_CONSTRAINTS", "CONSTRAINT_NAME", "a2_c_p"), "0");
    ASSERT_TRUE(connection->dropObject({ObjectKind::Index, db, "a2_Index ö", "a2_c"}, ForeignKeyChecks::Default).ok);
    // The trigger sets NEW.b, so it is dropped before the column b; left in place, it would refer
    // to a column that no longer exists.
    ASSERT_TRUE(connection->dropObject({ObjectKind::Trigger, db, "a2_Auslöser", "a2_c"}, ForeignKeyChecks::Default).ok);
    ASSERT_TRUE(connection->dropObject({ObjectKind::Field, db, "b", "a2_c"}, ForeignKeyChecks::Default).ok);
    // id and p_id are left.
    EXPECT_EQ(countIn("COLUMNS", "TABLE_NAME", "a2_c"), "2");
    ASSERT_TRUE(connection->dropObject({ObjectKind::View, db, "a2_view copy", {}}, ForeignKeyChecks::Default).ok);

    // Most of these texts are the driver's own. The last is the server's, passed on unchanged; it
    // names the schema, so the test expects the database of the test server to be called
    // zelmora_test.
    const std::pair<Status, const char *> refused[] = {
        {connection->emptyTable({ObjectKind::View, db, "a2_Sicht ä", {}}, ForeignKeyChecks::Default),
         "Only tables can be emptied."},
        {connection->copyObject({ObjectKind::Index, db, "PRIMARY", "a2_c"}, {}, "x"),
         "Only tables and views can be copied."},
        {connection->renameObject({ObjectKind::Schema, db, db, {}}, "other"),
         "Renaming schemas is not available for MariaDB connections."},
        {connection->renameObject({ObjectKind::Table, db, "a2_p", {}}, ""), "The new name is empty."},
        {connection->renameObject({ObjectKind::Table, db, "a2_p", {}}, std::string("a\0b", 3)),
         "Names cannot contain a zero character."},
        {connection->dropObject({ObjectKind::Table, db, "a2_absent", {}}, ForeignKeyChecks::Default),
         "Unknown table 'zelmora_test.a2_absent'"},
    };
    for (const auto &[status, message] : refused) {
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.message, message);
    }
}

TEST_F(MariaDbServer, ForeignKeyChecksCanBeSwitchedForAnOperation)
{
    // The one row of a2_c refers to the one row of a2_p, so the parent cannot be emptied while the
    // checks are on.
    direct->exec("CREATE TABLE a2_p (id INT PRIMARY KEY); INSERT INTO a2_p VALUES (1);"
                 "CREATE TABLE a2_c (p_id INT, FOREIGN KEY (p_id) REFERENCES a2_p (id)); INSERT INTO a2_c VALUES (1);");
    const ObjectRef parent{ObjectKind::Table, server.database, "a2_p", {}};
    const Status enforced = connection->emptyTable(parent, ForeignKeyChecks::Default);
    EXPECT_FALSE(enforced.ok);
    EXPECT_NE(enforced.message.find("foreign key constraint fails"), std::string::npos) << enforced.message;
    // The refused call has removed nothing.
    EXPECT_EQ(direct->value("SELECT COUNT(*) FROM a2_p"), "1");

    // The server refuses to truncate a table that a foreign key refers to, even one without
    // matching rows, unless the checks are off.
    EXPECT_TRUE(connection->truncateTable(parent, ForeignKeyChecks::Disable).ok);
    EXPECT_EQ(direct->value("SELECT COUNT(*) FROM a2_p"), "0");
    // The connection's own setting is back.
    EXPECT_EQ(run("SELECT @@FOREIGN_KEY_CHECKS")->cell(0, 0).integer, 1);
}

// --- Queries that end badly ------------------------------------------------------------------------

namespace {

// Pairs 100000 rows with 100000, which makes 10000000000 products to add up. The sum is a single
// row at the very end, so the server sends no rows while it works and the client sits waiting for
// the whole time.
const char *const LongQuery = "SELECT SUM(a.seq * b.seq) FROM seq_1_to_100000 a, seq_1_to_100000 b";

} // namespace

TEST_F(MariaDbServer, ALongQueryIsCancelledFromAnotherThread)
{
    // run blocks its thread until the query ends, so it goes to a second thread and the test's own
    // thread is free to cancel.
    auto running = std::async(std::launch::async, [&] { return connection->run(LongQuery); });
    // Still running after 300 ms, so the cancel that follows meets a query at work and not one
    // that has not begun or is already over.
    ASSERT_EQ(running.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    const auto cancelled = std::chrono::steady_clock::now();
    connection->cancel();
    // The generous wait is there to get a clear failure. The future of std::async waits for its
    // thread when destroyed, so the test cannot leave this scope while run is still using the
    // connection.
    ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(2));
    const QueryResult result = running.get();
    EXPECT_FALSE(result.status.ok);
    EXPECT_EQ(result.status.message, "The query was cancelled.");
    EXPECT_FALSE(result.store);

    // The same session goes on working, and the cancel no longer applies.
    const unsigned long session = maria->sessionId();
    const QueryResult next = connection->run("SELECT 7");
    ASSERT_TRUE(next.status.ok) << next.status.message;
    EXPECT_EQ(next.store->cell(0, 0).integer, 7);
    EXPECT_EQ(maria->sessionId(), session);
    // A cancel that finds nothing to stop must not be remembered and hit the next query.
    connection->cancel(); // with nothing running
    EXPECT_TRUE(connection->run("SELECT 8").status.ok);
}

TEST_F(MariaDbServer, AQueryPastItsTimeLimitIsStopped)
{
    QueryOptions options;
    // The message below gives these 500 ms as 0.5 seconds.
    options.timeoutMs = 500;
    const auto started = std::chrono::steady_clock::now();
    const QueryResult result = connection->run(LongQuery, options);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(result.status.ok);
    EXPECT_EQ(result.status.message, "The query did not finish within its time limit of 0.5 seconds and was stopped.");
    // Not before the limit, and not long after it; the 3 seconds leave room for a slow machine.
    EXPECT_GE(took, std::chrono::milliseconds(500));
    EXPECT_LT(took, std::chrono::seconds(3));
    // A quick query under the same limit is not touched.
    const QueryResult quick = connection->run("SELECT 1", options);
    EXPECT_TRUE(quick.status.ok) << quick.status.message;
}

// A listed view carries its rows, counted under a time limit: a count that
// does not finish in time leaves the rows unknown, not 0, and a cancel ends
// the listing at once. A name that needs quoting is counted too.
TEST_F(MariaDbServer, AViewsRowsAreCountedWithinATimeLimitAndACancelEndsTheListing)
{
    // The slow view costs nothing to create; its query runs only when the rows are counted. The
    // empty view is there to tell a counted 0 from a count that never finished.
    direct->exec("CREATE TABLE a2_counted (id INT); INSERT INTO a2_counted VALUES (1), (2), (3);"
                 "CREATE VIEW `a2_counted``view` AS SELECT id FROM a2_counted;"
                 "CREATE VIEW a2_empty_view AS SELECT id FROM a2_counted WHERE id > 9;"
                 "CREATE VIEW a2_slow_view AS " + std::string(LongQuery));
    SchemaContents contents;
    auto started = std::chrono::steady_clock::now();
    const Status listed = connection->listSchema(server.database, contents);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(listed.ok) << listed.message;
    const ViewInfo *counted = named(contents.views, "a2_counted`view");
    const ViewInfo *empty = named(contents.views, "a2_empty_view");
    const ViewInfo *slow = named(contents.views, "a2_slow_view");
    ASSERT_TRUE(counted && empty && slow);
    EXPECT_EQ(counted->facts.rows, std::optional<std::uint64_t>(3));
    // The time of the count, 19 characters as in "2024-02-29 10:11:12". It stays empty for the
    // slow view, whose rows were not counted.
    EXPECT_EQ(counted->facts.rowsCounted.size(), 19u) << counted->facts.rowsCounted;
    EXPECT_EQ(empty->facts.rows, std::optional<std::uint64_t>(0));
    EXPECT_FALSE(empty->facts.rowsCounted.empty());
    // A view that cannot be counted in time is still listed, and the listing as a whole succeeds.
    EXPECT_EQ(slow->facts.rows, std::nullopt);
    EXPECT_EQ(slow->facts.rowsCounted, "");
    // The slow view uses up its whole limit, so the listing takes at least that long. The 5
    // seconds on top are for the rest of the schema.
    EXPECT_GE(took, std::chrono::milliseconds(MariaDbConnection::ViewRowCountTimeLimitMs));
    EXPECT_LT(took, std::chrono::milliseconds(MariaDbConnection::ViewRowCountTimeLimitMs + 5000));
    // The session goes on as before.
    const QueryResult next = connection->run("SELECT 7");
    ASSERT_TRUE(next.status.ok) << next.status.message;

    // The other thread writes into contents, so it must not be read here before the listing has
    // ended.
    auto listing = std::async(std::launch::async, [&] { return connection->listSchema(server.database, contents); });
    // Long enough for the listing to reach the slow view. The cancel has to come before that
    // view's time limit runs out, or the listing would end well by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    started = std::chrono::steady_clock::now();
    connection->cancel();
    ASSERT_EQ(listing.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    const Status stopped = listing.get();
    // Running out of time skips one view's count, but a cancel ends the whole listing with an
    // error.
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.message, "The query was cancelled.");
}

TEST_F(MariaDbServer, ALinkCutInTheMiddleOfAQuerySaysSoAndTheNextCallConnectsAgain)
{
    auto previous = run("SELECT 'kept'");
    // Read before the query starts: it is the number the server needs for KILL, and it is compared
    // later to recognise a new session.
    const unsigned long session = maria->sessionId();
    ASSERT_NE(session, 0u);
    auto running = std::async(std::launch::async, [&] { return connection->run(LongQuery); });
    ASSERT_EQ(running.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Sent over the other connection. KILL CONNECTION ends the session itself, where a cancel
    // stops the query and leaves the session alive.
    direct->exec("KILL CONNECTION " + std::to_string(session));
    ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const QueryResult result = running.get();
    EXPECT_FALSE(result.status.ok);
    EXPECT_NE(result.status.message.find("The connection to the server was lost"), std::string::npos)
        << result.status.message;
    EXPECT_FALSE(result.store);
    // The earlier store holds its rows itself and does not need the connection they came from.
    EXPECT_EQ(previous->text(0, 0, TextForm::Display), "kept"); // what the grid had stays

    // No call to reconnect is needed: the run finds the link gone and opens a new one, which the
    // changed session number proves.
    const QueryResult again = connection->run("SELECT 9");
    ASSERT_TRUE(again.status.ok) << again.status.message;
    EXPECT_EQ(again.store->cell(0, 0).integer, 9);
    EXPECT_NE(maria->sessionId(), session);
}

TEST_F(MariaDbServer, AServerSilentPastTheReadTimeOutCountsAsALostLink)
{
    ConnectionSettings settings = settingsOf(server);
    // In seconds. The time-out belongs to the settings, so the test opens a connection of its own
    // and leaves that of the fixture as it is.
    settings.readTimeout = 1;
    Status status;
    auto impatient = DriverRegistry::open(settings, status);
    ASSERT_TRUE(impatient) << status.message;
    const auto started = std::chrono::steady_clock::now();
    const QueryResult result = impatient->run("SELECT SLEEP(5)");
    // Below the 5 seconds of the SLEEP, so the run must have given up and not waited for the
    // answer. The bound is well above 1 second, as giving up may take longer than a single
    // time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4500));
    EXPECT_FALSE(result.status.ok);
    EXPECT_NE(result.status.message.find("The connection to the server was lost"), std::string::npos)
        << result.status.message;
    // The late answer to the SLEEP must not be taken for the result of this query; 10 has to come
    // back.
    const QueryResult again = impatient->run("SELECT 10");
    ASSERT_TRUE(again.status.ok) << again.status.message;
    EXPECT_EQ(again.store->cell(0, 0).integer, 10);
}
