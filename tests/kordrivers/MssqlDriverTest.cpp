// The SQL Server driver through FreeTDS's ODBC driver against the loopback
// TDS stand-in: sign-in (SQL Server and NTLM accounts, refusals), encryption
// as asked, the common types of a result, bound values as an RPC call,
// errors and messages, cancel and the execution timeout, the initial
// queries, the catalogue from the sys views, and the connection string the
// settings make.
#include "ConnectionStringChecks.h"
#include "OdbcTestSupport.h"
#include "PeakMemory.h"
#include "TdsStandIn.h"

#include "drivers/DriverRegistry.h"
#include "drivers/MssqlDriver.h"
#include "drivers/ResultBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

using namespace korlib::drivers;
using namespace libkorInterface;
using zelmora_test::MemoryAllowance;
using zelmora_test::PeakMemory;
using zelmora_test::TdsAnswer;
using zelmora_test::TdsColumn;
using zelmora_test::TdsResult;
using zelmora_test::TdsStandIn;

namespace {

// Asks for the driver by the file name of its library. The tests that open a connection check this
// first through NEED_FREETDS; those that only build a connection string run without it.
bool freeTdsInstalled() { return odbctest::driverInstalled("libtdsodbc.so"); }

// Where the test servers are required (CI), a missing FreeTDS fails.
#define NEED_FREETDS()                                                                                                 \
    do {                                                                                                               \
        if (!freeTdsInstalled()) {                                                                                     \
            if (::kordrivers_test::testServersRequired())                                                              \
                FAIL() << "FreeTDS's ODBC driver (tdsodbc) is not installed: run scripts/bootstrap";                   \
            GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";                                        \
        }                                                                                                              \
    } while (false)

// The settings the tests start from and then change. The password holds a semicolon and a closing
// brace, both of which mean something in an ODBC connection string, so a plain sign-in with these
// settings also tests the quoting.
ConnectionSettings sqlServerSettings(int port)
{
    ConnectionSettings settings;
    settings.connType = ccMSSQL;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.user = "sa";
    settings.password = "Str0ng;Pass}";
    settings.database = "shop";
    settings.connectTimeout = 10;
    return settings;
}

struct TdsServer {
    TdsStandIn server;
    TdsServer()
    {
        server.addLogin("sa", "Str0ng;Pass}");
        // A Windows account is known to the server as domain, backslash and user in one name,
        // while the settings carry domain and user apart.
        server.addLogin("CORP\\ann", "winter-2024");
        server.setDatabases({"master", "shop"});
    }
};

// Goes through the registry as the program would, so the connType in the settings picks the
// driver. A refusal gives a null pointer and leaves the reason in status.
std::unique_ptr<DriverConnection> openSqlServer(const ConnectionSettings &settings, Status &status)
{
    return DriverRegistry::open(settings, status);
}

// A result of one column with one row per value; a nullopt in the list becomes a NULL. An nvarchar
// column needs a length, here 128, while the other types used with this helper pass 0.
TdsResult tdsColumnOf(const std::string &name, const std::string &type, std::vector<std::optional<std::string>> values)
{
    TdsResult result;
    result.columns.push_back({name, type, type == "nvarchar" ? 128 : 0});
    for (auto &value : values)
        result.rows.push_back({value});
    return result;
}

// Wraps results in an answer whose other fields keep their defaults. Tests that want a message, a
// spoiled reply or a hostile server set that field on the returned answer afterwards.
TdsAnswer tdsAnswerOf(std::vector<TdsResult> results)
{
    TdsAnswer answer;
    answer.results = std::move(results);
    return answer;
}

} // namespace

TEST(MssqlDriver, SignsInAndReportsTheServersVersion)
{
    NEED_FREETDS();
    TdsServer standIn;
    Status status;
    auto connection = openSqlServer(sqlServerSettings(standIn.server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_EQ(connection->connType(), ccMSSQL);
    // The version is searched, not compared whole, so the build numbers after 16.00 do not matter
    // here.
    EXPECT_NE(connection->serverVersion().find("16.00"), std::string::npos) << connection->serverVersion();
    EXPECT_EQ(standIn.server.signedInUser(), "sa");
    // The database has to be named during the sign-in itself; no statement has been run by the
    // test at this point.
    EXPECT_EQ(standIn.server.signedInDatabase(), "shop");
}

TEST(MssqlDriver, RefusedSignInsGiveTheServersMessage)
{
    NEED_FREETDS();
    struct SqlServerCase {
        const char *what;
        std::string user, password, database;
        const char *message;
    };
    // Each row spoils one part of settings that would otherwise sign in, so the message can come
    // from that part alone.
    const SqlServerCase cases[] = {
        {"wrong password", "sa", "wrong", "shop", "Login failed for user 'sa'."},
        {"unknown login", "nobody", "Str0ng;Pass}", "shop", "Login failed for user 'nobody'."},
        {"unknown database", "sa", "Str0ng;Pass}", "attic", "Cannot open database \"attic\""},
    };
    TdsServer standIn;
    for (const SqlServerCase &c : cases) {
        ConnectionSettings settings = sqlServerSettings(standIn.server.port());
        settings.user = c.user;
        settings.password = c.password;
        settings.database = c.database;
        Status status;
        // The returned pointer is a temporary: a connection opened by mistake would be closed at
        // once and would not disturb the next case.
        EXPECT_FALSE(openSqlServer(settings, status)) << c.what;
        // Looks for the server's sentence inside the message, since the ODBC layers may put their
        // own prefixes around it.
        EXPECT_NE(status.message.find(c.message), std::string::npos) << c.what << ": " << status.message;
    }
}

TEST(MssqlDriver, WindowsAccountsSignInThroughNtlm)
{
    NEED_FREETDS();
    TdsServer standIn;
    ConnectionSettings settings = sqlServerSettings(standIn.server.port());
    settings.sqlServerAuthentication = AuthTypeWindows_MSSQL;
    settings.user = "ann";
    settings.domain = "CORP";
    settings.password = "winter-2024";
    Status status;
    auto connection = openSqlServer(settings, status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_EQ(standIn.server.signedInUser(), "CORP\\ann");

    // The same account with another password must fail, which shows that the NTLM answer is
    // checked against the password and that the first sign-in did not pass on the name alone.
    settings.password = "summer-2024";
    EXPECT_FALSE(openSqlServer(settings, status));
    EXPECT_NE(status.message.find("Login failed"), std::string::npos) << status.message;
}

TEST(MssqlDriver, AzureActiveDirectorySignInsAreRefusedByName)
{
    const std::pair<int, const char *> kinds[] = {
        {AuthTypeActiveDirectoryPassword_MSSQL, "Active Directory - Password"},
        {AuthTypeActiveDirectoryIntegrated_MSSQL, "Active Directory - Integrated"},
        {AuthTypeActiveDirectoryInteractive_MSSQL, "Active Directory - Interactive"},
        {AuthTypeActiveDirectoryMsi_MSSQL, "Active Directory - Managed Identity"},
        {AuthTypeActiveDirectoryServicePrincipal_MSSQL, "Active Directory - Service Principal"},
    };
    for (const auto &[kind, name] : kinds) {
        // No connection is opened: the refusal comes from building the connection string, so the
        // test needs neither FreeTDS nor a server on this port.
        ConnectionSettings settings = sqlServerSettings(1433);
        settings.sqlServerAuthentication = kind;
        std::string text;
        const Status status = sqlServerConnectionString(settings, "FreeTDS", text);
        EXPECT_FALSE(status.ok) << name;
        // The message must name the kind that was chosen, so a user can tell which setting to
        // change; the wider term Azure Active Directory is checked next to it.
        EXPECT_NE(status.message.find(name), std::string::npos) << status.message;
        EXPECT_NE(status.message.find("Azure Active Directory"), std::string::npos) << status.message;
    }
}

TEST(MssqlDriver, EncryptionIsAsAskedAndTheCertificateIsCheckedUnlessTrusted)
{
    NEED_FREETDS();
    struct SqlServerCase {
        const char *what;
        bool serverEncrypts, ssl, trust, connects;
        const char *refusal;
    };
    // The columns are what the server does, what the client asks for, whether the certificate is
    // trusted and whether the sign-in succeeds. In the second row the client does not ask for
    // encryption, yet it must still connect because the server insists. In the last row the client
    // insists and the server cannot, so falling back to plain text would be a failure.
    const SqlServerCase cases[] = {
        {"plain both ways", false, false, false, true, ""},
        {"server requires it, client takes it", true, false, true, true, ""},
        {"asked for and trusted", true, true, true, true, ""},
        {"asked for, the certificate to be checked", true, true, false, false, "Trust Server Certificate"},
        {"asked for, server cannot", false, true, true, false, ""},
    };
    for (const SqlServerCase &c : cases) {
        TdsServer standIn;
        if (c.serverEncrypts)
            standIn.server.setEncryption(zelmora_test::TdsEncryption::Required);
        standIn.server.setAnswer("SELECT 1", tdsAnswerOf({tdsColumnOf("one", "int", {"1"})}));
        ConnectionSettings settings = sqlServerSettings(standIn.server.port());
        settings.ssl = c.ssl;
        settings.trustServerCertificate = c.trust;
        Status status;
        auto connection = openSqlServer(settings, status);
        // ASSERT and not EXPECT: after a mismatch the rest of the loop would use a connection that
        // is not there.
        ASSERT_EQ(bool(connection), c.connects) << c.what << ": " << status.message;
        // An empty refusal is found in any message, at position 0, so the rows without one pass
        // this line whatever the status holds.
        EXPECT_NE(status.message.find(c.refusal), std::string::npos) << c.what << ": " << status.message;
        if (!connection)
            continue;
        // Signing in is not enough: a statement has to make the round trip, which shows that both
        // ends agree on whether the packets after the sign-in are encrypted.
        QueryResult result = connection->run("SELECT 1");
        ASSERT_TRUE(result.status) << c.what << ": " << result.status.message;
        EXPECT_EQ(result.store->cell(0, 0).integer, 1) << c.what;
    }
}

TEST(MssqlDriver, ResultsKeepTheirTypesAndNulls)
{
    NEED_FREETDS();
    TdsServer standIn;
    TdsResult result;
    // After the name and type come length, precision and scale. So decimal has 12 digits with 2
    // after the point, time keeps 3 digits of a second and datetime2 keeps 7. A length of -1
    // stands for the (max) form.
    result.columns = {
        {"b", "bit"},       {"t", "tinyint"},   {"s", "smallint"},         {"i", "int"},
        {"g", "bigint"},    {"d", "decimal", 0, 12, 2}, {"f", "float"},   {"r", "real"},
        {"m", "money"},     {"day", "date"},    {"at", "time", 0, 0, 3},   {"ts", "datetime2", 0, 0, 7},
        {"tz", "datetimeoffset", 0, 0, 0},       {"c", "char", 4},         {"vc", "varchar", 20},
        {"nv", "nvarchar", 20},                  {"big", "nvarchar", -1},  {"bin", "varbinary", 8},
        {"id", "uniqueidentifier"},
    };
    // 6000 characters are more than the 4000 a plain nvarchar can declare, so the value has to
    // travel in the form used for nvarchar(max), which the driver reads without knowing a fixed
    // length beforehand.
    const std::string longText(6000, 'x');
    result.rows.push_back({"1", "200", "-3000", "-2000000000", "9000000000000", "-12345.67", "0.5", "2.25",
                           "12.3456", "2024-02-29", "13:45:30.125", "2023-12-31 23:59:59.1234567",
                           "2024-06-01 10:00:00 +02:00", "ab", "plain", "Zoë ✓", longText, "0x00FF10",
                           "6F9619FF-8B86-D011-B42D-00C04FC964FF"});
    // A default std::optional is empty, so this makes a row of NULLs as wide as the result,
    // whatever columns are added above.
    std::vector<std::optional<std::string>> nulls(result.columns.size());
    // Index 3 is the int column. A value between NULLs shows that a NULL indicator is not carried
    // over from one column to the next.
    nulls[3] = "7"; // one value among the NULLs
    result.rows.push_back(nulls);
    standIn.server.setAnswer("SELECT * FROM types", tdsAnswerOf({result}));
    Status status;
    auto connection = openSqlServer(sqlServerSettings(standIn.server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    QueryResult got = connection->run("SELECT * FROM types");
    ASSERT_TRUE(got.status) << got.status.message;
    ASSERT_TRUE(got.store);
    const auto &store = *got.store;
    ASSERT_EQ(store.rowCount(), 2);
    // Reads the whole text of a cell. The types without a plain number form here, such as decimal,
    // money and dates, are compared through it.
    const auto text = [&](int row, int column) { return store.text(row, column, korlib::resultset::TextForm::Full); };
    EXPECT_EQ(store.cell(0, 0).integer, 1);
    // SQL Server's tinyint is unsigned. Read as a signed byte, 200 would come out as -56.
    EXPECT_EQ(store.cell(0, 1).integer, 200);
    EXPECT_EQ(store.cell(0, 2).integer, -3000);
    EXPECT_EQ(store.cell(0, 3).integer, -2000000000);
    // Larger than 32 bits can hold, so a bigint read into an int would show here.
    EXPECT_EQ(store.cell(0, 4).integer, 9000000000000);
    // Compared as text: a decimal that had passed through a double could gain or lose digits at
    // the end.
    EXPECT_EQ(text(0, 5), "-12345.67");
    EXPECT_DOUBLE_EQ(store.cell(0, 6).real, 0.5);
    EXPECT_DOUBLE_EQ(store.cell(0, 7).real, 2.25);
    EXPECT_EQ(text(0, 8), "12.3456");
    EXPECT_EQ(text(0, 9), "2024-02-29");
    // Only the first 12 characters count, hours to milliseconds, because the driver may write
    // further digits of the fraction.
    EXPECT_EQ(text(0, 10).substr(0, 12), "13:45:30.125");
    EXPECT_EQ(text(0, 11), "2023-12-31 23:59:59.1234567");
    // The first 19 characters are the date and time to the second. The offset is looked for
    // separately below, so that a fraction between the two does not fail the test.
    EXPECT_EQ(text(0, 12).substr(0, 19), "2024-06-01 10:00:00");
    EXPECT_NE(text(0, 12).find("+02:00"), std::string::npos) << text(0, 12);
    // char(4) has a fixed width: "ab" arrives padded with two spaces, and the driver must not trim
    // them.
    EXPECT_EQ(text(0, 13), "ab  ");
    EXPECT_EQ(text(0, 14), "plain");
    // Holds a letter outside ASCII and a sign outside Latin-1, so a conversion through a narrow
    // code page would lose at least one of them.
    EXPECT_EQ(text(0, 15), "Zoë ✓");
    EXPECT_EQ(text(0, 16), longText);
    EXPECT_EQ(text(0, 17), "0x00FF10");
    EXPECT_EQ(text(0, 18), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // In the second row column 3 must hold a value and the others must be NULL. The column's name
    // is printed, since an index says little in a list of this length.
    for (int column = 0; column < int(result.columns.size()); ++column)
        EXPECT_EQ(store.isNull(1, column), column != 3) << result.columns[std::size_t(column)].name;
    EXPECT_EQ(store.cell(1, 3).integer, 7);
    using namespace korlib::resultset;
    // The int and bigint columns must stay apart as field types although both cells are read
    // through the same integer member.
    EXPECT_EQ(store.column(3).fieldType, FieldType::Int);
    EXPECT_EQ(store.column(4).fieldType, FieldType::Int64);
    EXPECT_EQ(store.column(6).fieldType, FieldType::Double);
    EXPECT_EQ(store.column(9).fieldType, FieldType::Date);
    EXPECT_EQ(store.column(15).fieldType, FieldType::String);
}

TEST(MssqlDriver, BoundValuesTravelAsAnRpcCall)
{
    NEED_FREETDS();
    TdsServer standIn;
    // The statement the server sees has @P1 and @P2 where run() below is given question marks: the
    // markers are renamed on the way. If the values were pasted into the text, this key would not
    // match and no name would come back.
    standIn.server.setAnswer("~^SELECT name FROM customers WHERE id = @P1 AND city = @P2",
                             tdsAnswerOf({tdsColumnOf("name", "nvarchar", {"Ann"})}));
    Status status;
    auto connection = openSqlServer(sqlServerSettings(standIn.server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    QueryOptions options;
    // The quote would end a string literal and the semicolon would start a second statement if the
    // value were put into the SQL text. As a bound value it is plain data.
    options.parameters = {BoundValue(std::int64_t(7)), BoundValue(std::string("O'Brien; DROP TABLE x"))};
    QueryResult got = connection->run("SELECT name FROM customers WHERE id = ? AND city = ?", options);
    ASSERT_TRUE(got.status) << got.status.message;
    EXPECT_EQ(got.store->text(0, 0, korlib::resultset::TextForm::Full), "Ann");
    const auto received = standIn.server.received();
    ASSERT_FALSE(received.empty());
    // The newest request is the call itself, as nothing is run after it. The reference points into
    // the copy held by received, which lives to the end of the test.
    const auto &call = received.back();
    EXPECT_TRUE(call.rpc);
    // Stops here on a wrong count, because the next lines index the list.
    ASSERT_EQ(call.parameters.size(), 2u);
    EXPECT_EQ(call.parameters[0].second, "7");
    EXPECT_EQ(call.parameters[1].second, "O'Brien; DROP TABLE x");
}

// The shop fixture's table answers what no key does: the driver gets the
// rows the statement asks for (its bound value in the WHERE, its groups and
// order), with the types of the worked-out columns, and a statement SQL
// Server would refuse gets the server's kind of error.
TEST(MssqlDriver, QueriesOverTheFixturesTableGetTheRowsItHolds)
{
    NEED_FREETDS();
    TdsStandIn server;
    ASSERT_TRUE(server.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/tds-shop.json"));
    ConnectionSettings settings = sqlServerSettings(server.port());
    settings.password = "Str0ng-Pass";
    Status status;
    auto connection = openSqlServer(settings, status);
    ASSERT_TRUE(connection) << status.message;
    QueryOptions options;
    // The limit for the WHERE. A North row of 40.25 let through would raise that sum from 120.5 to
    // 160.75 and its count from 1 to 2.
    options.parameters = {BoundValue(std::int64_t(45))};
    QueryResult got = connection->run("SELECT [region], SUM([amount]) AS [total], COUNT(*) AS [n] FROM [dbo].[orders] "
                                      "WHERE [amount] > ? GROUP BY [region] ORDER BY [total] DESC",
                                      options);
    ASSERT_TRUE(got.status) << got.status.message;
    const auto &store = *got.store;
    ASSERT_EQ(store.rowCount(), 3);
    const auto text = [&](int row, int column) { return store.text(row, column, korlib::resultset::TextForm::Full); };
    // The rows come by falling total, 300, 120.5 and 80. The ORDER BY names an alias, so the order
    // has to be worked out after the grouping.
    EXPECT_EQ(text(0, 0), "East");
    EXPECT_EQ(text(1, 0), "North");
    EXPECT_EQ(text(2, 0), "South");
    EXPECT_DOUBLE_EQ(store.cell(0, 1).real, 300.0);
    EXPECT_DOUBLE_EQ(store.cell(1, 1).real, 120.5); // 40.25 is not over 45
    EXPECT_DOUBLE_EQ(store.cell(2, 1).real, 80.0);
    EXPECT_EQ(store.cell(1, 2).integer, 1);
    // The worked-out columns have no declared type in the table, so the result itself must say
    // that the sum is a fraction and the count an int.
    EXPECT_EQ(store.column(1).fieldType, korlib::resultset::FieldType::Double);
    EXPECT_EQ(store.column(2).fieldType, korlib::resultset::FieldType::Int);

    QueryResult refused = connection->run("SELECT [id] FROM [dbo].[orders] LIMIT 2");
    EXPECT_FALSE(refused.status);
    EXPECT_NE(refused.status.message.find("Incorrect syntax near 'LIMIT'"), std::string::npos)
        << refused.status.message;
}

TEST(MssqlDriver, ErrorsAndMessagesOfTheServer)
{
    NEED_FREETDS();
    TdsServer standIn;
    // An answer with an error number in place of rows. 208 is SQL Server's number for an object
    // that does not exist.
    TdsAnswer failing;
    failing.errorNumber = 208;
    failing.errorMessage = "Invalid object name 'nowhere'.";
    standIn.server.setAnswer("SELECT * FROM nowhere", failing);
    TdsAnswer chatty = tdsAnswerOf({tdsColumnOf("n", "int", {"3"})});
    // An informational message sent along with a good result. ODBC reports it as success with
    // information, and the driver must not take that for a failure or lose the row.
    chatty.info = "Warning: Null value is eliminated by an aggregate.";
    standIn.server.setAnswer("SELECT COUNT(x) AS n FROM t", chatty);
    Status status;
    auto connection = openSqlServer(sqlServerSettings(standIn.server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    QueryResult failed = connection->run("SELECT * FROM nowhere");
    EXPECT_FALSE(failed.status);
    // The user needs the server's own sentence, so it has to survive inside whatever the ODBC
    // layers add.
    EXPECT_NE(failed.status.message.find("Invalid object name 'nowhere'."), std::string::npos)
        << failed.status.message;
    QueryResult counted = connection->run("SELECT COUNT(x) AS n FROM t");
    ASSERT_TRUE(counted.status) << counted.status.message;
    EXPECT_EQ(counted.store->cell(0, 0).integer, 3);
    // The session still works after both.
    QueryResult again = connection->run("SELECT COUNT(x) AS n FROM t");
    EXPECT_TRUE(again.status) << again.status.message;
}

TEST(MssqlDriver, CancelSendsAnAttentionAndTheRunFails)
{
    NEED_FREETDS();
    TdsServer standIn;
    TdsAnswer slow;
    // The server sends nothing until it is told to stop, so the run cannot end by itself before
    // cancel() is called.
    slow.runsUntilCancelled = true;
    standIn.server.setAnswer("WAITFOR DELAY '01:00:00'", slow);
    Status status;
    auto connection = openSqlServer(sqlServerSettings(standIn.server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    // run() blocks, so it needs a thread of its own while this one cancels. The lambda holds the
    // connection by reference; the future is declared after the connection and is thus destroyed
    // first, and a future from std::async waits for its thread then.
    auto running = std::async(std::launch::async, [&] { return connection->run("WAITFOR DELAY '01:00:00'"); });
    // Waits until the statement has arrived. A cancel sent earlier would find nothing running and
    // the statement would then wait on.
    while (!standIn.server.receivedContaining("WAITFOR"))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The server having the request does not mean that the client is already waiting for the
    // reply; this short pause gives it time to get there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    connection->cancel();
    // A bound far below the hour in the statement, so that a cancel without effect is reported as
    // a failure here.
    ASSERT_EQ(running.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(running.get().status);
    // Exactly one attention: the cancel went to the server as a TDS signal, not just as a local
    // give-up, and it was not repeated.
    EXPECT_EQ(standIn.server.attentions(), 1);
}

TEST(MssqlDriver, TheExecutionTimeoutStopsAStatement)
{
    NEED_FREETDS();
    TdsServer standIn;
    TdsAnswer slow;
    slow.runsUntilCancelled = true;
    standIn.server.setAnswer("WAITFOR DELAY '01:00:00'", slow);
    ConnectionSettings settings = sqlServerSettings(standIn.server.port());
    // One second, against an answer that does not come until a cancel. Nothing in the test calls
    // cancel(), so the timeout alone has to end the run.
    settings.executionTimeout = 1;
    Status status;
    auto connection = openSqlServer(settings, status);
    ASSERT_TRUE(connection) << status.message;
    QueryResult result = connection->run("WAITFOR DELAY '01:00:00'");
    EXPECT_FALSE(result.status);
    // Without its first letter the word matches "Timeout" as well as "timeout".
    EXPECT_NE(result.status.message.find("imeout"), std::string::npos) << result.status.message;
}

TEST(MssqlDriver, InitialQueriesRunOnEverySessionAndAFailingOneSaysWhich)
{
    NEED_FREETDS();
    TdsServer standIn;
    standIn.server.setAnswer("SET LANGUAGE us_english", TdsAnswer{});
    ConnectionSettings settings = sqlServerSettings(standIn.server.port());
    // The second entry is blank and must be passed over. Sent as a statement, it could make the
    // sign-in fail for a stray empty line in the settings.
    settings.initialQueries = {"SET LANGUAGE us_english", "  "};
    Status status;
    ASSERT_TRUE(openSqlServer(settings, status)) << status.message;
    EXPECT_TRUE(standIn.server.receivedContaining("SET LANGUAGE us_english"));

    // No answer is set for this statement, so it fails and the whole open must fail with it: a
    // session whose preparation went wrong is not handed out. The message quotes the query, since
    // a list can hold several.
    settings.initialQueries = {"EXEC nothing_here"};
    EXPECT_FALSE(openSqlServer(settings, status));
    EXPECT_NE(status.message.find("The initial query \"EXEC nothing_here\" failed"), std::string::npos)
        << status.message;
}

TEST(MssqlDriver, TheCatalogueComesFromTheSysViews)
{
    NEED_FREETDS();
    TdsServer standIn;
    auto &s = standIn.server;
    // The answers of this test are chosen by a piece of the driver's query, such as the view in
    // its FROM. The column order of each result below therefore has to follow the order in which
    // the driver reads it.
    s.setAnswer("~FROM sys.databases", tdsAnswerOf({tdsColumnOf("name", "nvarchar", {"master", "shop"})}));
    s.setAnswer("~FROM sys.schemas", tdsAnswerOf({tdsColumnOf("name", "nvarchar", {"dbo", "sales"})}));
    TdsResult objects;
    objects.columns = {{"name", "nvarchar", 128}, {"type", "char", 2}, {"definition", "nvarchar", -1},
                       {"comment", "nvarchar", 4000}};
    // One list holds all kinds of objects, told apart by type: U for a table, V for a view and P
    // for a procedure. The driver has to sort them into tables, views and routines. Tables carry
    // no definition, and a missing comment is a NULL.
    objects.rows = {{"orders", "U", std::nullopt, "Every order"},
                    {"big_orders", "V", "CREATE VIEW big_orders AS SELECT * FROM orders WHERE amount > 100",
                     std::nullopt},
                    {"place_order", "P", "CREATE PROCEDURE place_order AS SELECT 1", std::nullopt},
                    {"customers", "U", std::nullopt, std::nullopt}};
    s.setAnswer("~FROM sys.objects o", tdsAnswerOf({objects}));
    TdsResult columns;
    columns.columns = {{"t", "nvarchar", 128},   {"c", "nvarchar", 128}, {"type", "nvarchar", 128},
                       {"len", "smallint"},      {"p", "tinyint"},       {"s", "tinyint"},
                       {"nullable", "bit"},      {"def", "nvarchar", -1}, {"computed", "bit"}};
    // The rows name their table in the first column, and the view's are among them. The driver has
    // to hand each row to the right object by that name.
    columns.rows = {{"big_orders", "id", "int", "4", "10", "0", "0", std::nullopt, "0"},
                    {"customers", "id", "int", "4", "10", "0", "0", std::nullopt, "0"},
                    {"orders", "id", "int", "4", "10", "0", "0", std::nullopt, "0"},
                    {"orders", "customer", "int", "4", "10", "0", "1", std::nullopt, "0"},
                    {"orders", "note", "nvarchar", "100", "0", "0", "1", "(N'none')", "0"},
                    {"orders", "amount", "decimal", "9", "12", "2", "0", std::nullopt, "0"},
                    {"orders", "at", "datetime2", "8", "27", "7", "1", std::nullopt, "0"}};
    s.setAnswer("~FROM sys.columns c", tdsAnswerOf({columns}));
    TdsResult indexes;
    indexes.columns = {{"t", "nvarchar", 128}, {"i", "nvarchar", 128}, {"u", "bit"}, {"pk", "bit"},
                       {"uc", "bit"},          {"f", "bit"},           {"c", "nvarchar", 128}, {"d", "bit"}};
    // The flags after the two names separate a plain index from the one behind the primary key.
    // The last column marks a descending key: 1 for ix_orders_at, 0 for pk_orders.
    indexes.rows = {{"orders", "ix_orders_at", "0", "0", "0", "0", "at", "1"},
                    {"orders", "pk_orders", "1", "1", "0", "0", "id", "0"}};
    s.setAnswer("~FROM sys.indexes i", tdsAnswerOf({indexes}));
    TdsResult keys;
    keys.columns = {{"t", "nvarchar", 128}, {"k", "nvarchar", 128}, {"c", "nvarchar", 128}, {"rs", "nvarchar", 128},
                    {"rt", "nvarchar", 128}, {"rc", "nvarchar", 128}, {"del", "nvarchar", 60},
                    {"upd", "nvarchar", 60}};
    // The referenced side comes as schema, table and column. The two rules at the end use the
    // underscore spelling of the sys views.
    keys.rows = {{"orders", "fk_orders_customer", "customer", "dbo", "customers", "id", "CASCADE", "NO_ACTION"}};
    s.setAnswer("~FROM sys.foreign_keys fk", tdsAnswerOf({keys}));
    TdsResult triggers;
    triggers.columns = {{"t", "nvarchar", 128}, {"n", "nvarchar", 128}, {"d", "nvarchar", -1}, {"off", "bit"},
                        {"o", "int"}};
    // One trigger is switched on and one is switched off, so that the flag is seen to be read with
    // its sense turned round: off in the view, enabled in TableInfo.
    triggers.rows = {{"orders", "trg_first", "CREATE TRIGGER trg_first ON orders AFTER INSERT AS SELECT 1", "0", "0"},
                     {"orders", "trg_last", "CREATE TRIGGER trg_last ON orders AFTER UPDATE AS SELECT 1", "1", "2"}};
    s.setAnswer("~FROM sys.triggers tr", tdsAnswerOf({triggers}));

    Status status;
    auto opened = openSqlServer(sqlServerSettings(s.port()), status);
    ASSERT_TRUE(opened) << status.message;
    // The registry returns the common base type. The cast reaches the SQL Server class and also
    // shows that the registry chose it; opened still owns the object.
    auto *connection = dynamic_cast<MssqlConnection *>(opened.get());
    ASSERT_TRUE(connection);
    std::vector<std::string> databases;
    ASSERT_TRUE(connection->listDatabases(databases));
    EXPECT_EQ(databases, (std::vector<std::string>{"master", "shop"}));
    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(connection->listSchemas(schemas));
    ASSERT_EQ(schemas.size(), 2u);
    EXPECT_EQ(schemas[1].name, "sales");

    SchemaContents contents;
    ASSERT_TRUE(connection->listSchema("dbo", contents));
    // The schema's name went as a bound value, never inside the text.
    for (const auto &received : s.received())
        if (received.text.find("sys.objects o") != std::string::npos) {
            // Bound values travel as an RPC call, so this flag together with the single parameter
            // shows that the schema was not written into the statement.
            EXPECT_TRUE(received.rpc);
            ASSERT_EQ(received.parameters.size(), 1u);
            EXPECT_EQ(received.parameters[0].second, "dbo");
        }
    // Two of the four objects are tables. The first is orders, as in the list the server sent, and
    // the checks below rely on that order.
    ASSERT_EQ(contents.tables.size(), 2u);
    const TableInfo &orders = contents.tables[0];
    EXPECT_EQ(orders.name, "orders");
    EXPECT_EQ(orders.comment, "Every order");
    ASSERT_EQ(orders.fields.size(), 5u);
    // The position counts from 1. No column row says anything about a key, so it has to come from
    // the pk_orders row of the index result.
    EXPECT_EQ(orders.fields[0].primaryKeyPosition, 1);
    // The view reports whether a column may be NULL, the field whether it may not, so the flag is
    // reversed: 0 for id becomes true.
    EXPECT_TRUE(orders.fields[0].notNull);
    EXPECT_FALSE(orders.fields[1].notNull);
    // The view gives the length in bytes and nvarchar takes two for each character, so 100 becomes
    // 50.
    EXPECT_EQ(orders.fields[2].declaredType, "nvarchar(50)");
    EXPECT_EQ(orders.fields[2].defaultValue.value_or(""), "(N'none')");
    // Built from precision and scale, 12 and 2. The length of 9 is the storage size and must not
    // appear.
    EXPECT_EQ(orders.fields[3].declaredType, "decimal(12,2)");
    // This type is written with its scale alone: 7 is shown, while the length of 8 and the
    // precision of 27 are not.
    EXPECT_EQ(orders.fields[4].declaredType, "datetime2(7)");
    ASSERT_EQ(orders.indexes.size(), 2u);
    // The index flagged as primary key keeps its place in the list and is marked by its origin, so
    // it can be told from an index made on its own.
    EXPECT_EQ(orders.indexes[1].origin, IndexOrigin::PrimaryKey);
    EXPECT_TRUE(orders.indexes[0].columns[0].descending);
    ASSERT_EQ(orders.foreignKeys.size(), 1u);
    EXPECT_EQ(orders.foreignKeys[0].referencedTable, "customers");
    EXPECT_EQ(orders.foreignKeys[0].onDelete, "CASCADE");
    // The underscore of NO_ACTION is replaced by a space, giving the spelling that SQL uses in a
    // foreign key clause.
    EXPECT_EQ(orders.foreignKeys[0].onUpdate, "NO ACTION");
    ASSERT_EQ(orders.triggers.size(), 2u);
    EXPECT_EQ(orders.triggers[0].name, "trg_first");
    EXPECT_FALSE(orders.triggers[1].enabled);
    ASSERT_EQ(contents.views.size(), 1u);
    // The view has one row in the column result, so it must end up with one field and none of
    // those of orders.
    EXPECT_EQ(contents.views[0].fields.size(), 1u);
    EXPECT_NE(contents.views[0].sql.find("CREATE VIEW big_orders"), std::string::npos);
    ASSERT_EQ(contents.routines.size(), 1u);
    EXPECT_TRUE(contents.routines[0].procedure);
}

TEST(MssqlDriver, PreviewReadsTheTableByItsBracketedName)
{
    NEED_FREETDS();
    TdsServer standIn;
    TdsResult rows;
    rows.columns = {{"id", "int"}, {"amount", "decimal", 0, 12, 2}};
    rows.rows = {{"1", "10.50"}, {"2", "99.00"}};
    // A closing bracket inside a bracketed name is doubled: order]s becomes [order]]s]. Undoubled,
    // the name would end after "order" and the rest would be a syntax error.
    standIn.server.setAnswer("SELECT * FROM [dbo].[order]]s]", tdsAnswerOf({rows}));
    Status status;
    auto connection = openSqlServer(sqlServerSettings(standIn.server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    // The name is passed as it is in the catalogue; quoting it is the driver's work.
    QueryResult result = connection->openTable({ObjectKind::Table, "dbo", "order]s", ""});
    ASSERT_TRUE(result.status) << result.status.message;
    EXPECT_EQ(result.store->rowCount(), 2);
}

TEST(MssqlDriver, TheConnectionStringOfTheSettings)
{
    // One case changes the base settings, names the ODBC driver and lists the pieces the string
    // must and must not hold. A refusal, where given, is the text expected in the error; nullptr
    // means that a string has to come out.
    struct SqlServerCase {
        const char *what;
        std::function<void(ConnectionSettings &)> change;
        std::string driver;
        std::vector<std::string> holds, lacks;
        const char *refusal = nullptr;
    };
    // The password cases follow how each driver reads a braced value. The FreeTDS string keeps a
    // closing brace as it is, which works at the end of the base password, but a brace followed by
    // a semicolon would end the value early, so that password is refused. Microsoft's driver
    // expects the brace doubled: a};b becomes {a}};b}.
    const SqlServerCase cases[] = {
        {"FreeTDS, host and port", [](ConnectionSettings &) {}, "FreeTDS",
         {"DRIVER={FreeTDS};", "Server=127.0.0.1;", "Port=1433;", "TDS_Version=7.4;", "Database=shop;", "UID=sa;",
          "PWD={Str0ng;Pass}};", "Encryption=request;"},
         {"ca file"}},
        {"an instance name goes to the driver as written",
         [](ConnectionSettings &s) {
             // The C++ literal holds one backslash. Host and instance go out as one Server value
             // and are not split.
             s.host = "db1\\SQLEXPRESS";
             // With no port set the string must have no Port entry, because the port of a named
             // instance is looked up from its name.
             s.port = 0;
         },
         "FreeTDS", {"Server=db1\\SQLEXPRESS;"}, {"Port="}},
        {"FreeTDS cannot check the certificate", [](ConnectionSettings &s) { s.ssl = true; }, "FreeTDS", {}, {},
         "Trust Server Certificate"},
        {"a trusted certificate is not checked",
         [](ConnectionSettings &s) {
             // The same ssl setting is refused in the case before this one; trusting the
             // certificate is what makes it acceptable with FreeTDS.
             s.ssl = true;
             s.trustServerCertificate = true;
         },
         "FreeTDS", {"Encryption=require;"}, {"ca file"}},
        {"Microsoft's driver", [](ConnectionSettings &s) { s.ssl = true; }, "ODBC Driver 18 for SQL Server",
         {"Server={tcp:127.0.0.1,1433};", "Encrypt=yes;", "TrustServerCertificate=no;"}, {"TDS_Version"}},
        {"Windows account with its domain",
         [](ConnectionSettings &s) {
             // The account goes into UID with its domain. Trusted_Connection must be absent, since
             // it would ask for the Kerberos ticket of the next case in place of this name and
             // password.
             s.sqlServerAuthentication = AuthTypeWindows_MSSQL;
             s.user = "ann";
             s.domain = "CORP";
         },
         "FreeTDS", {"UID=CORP\\ann;"}, {"Trusted_Connection"}},
        {"Kerberos uses the ticket",
         [](ConnectionSettings &s) { s.sqlServerAuthentication = AuthTypeWindowsKerberos_MSSQL; }, "FreeTDS",
         {"Trusted_Connection=Yes;"}, {"UID=", "PWD="}},
        {"allowed parameters",
         [](ConnectionSettings &s) { s.connectionParameters = "ApplicationIntent=ReadOnly;APP=Zelmora"; }, "FreeTDS",
         {"ApplicationIntent=ReadOnly;", "APP=Zelmora;"}, {}},
        {"a parameter that moves the connection is refused",
         [](ConnectionSettings &s) { s.connectionParameters = "Server=evil.example"; }, "FreeTDS", {}, {}, "Server"},
        {"a parameter that changes who signs in is refused",
         [](ConnectionSettings &s) { s.connectionParameters = "UID=admin"; }, "FreeTDS", {}, {}, "UID"},
        {"no login name", [](ConnectionSettings &s) { s.user.clear(); }, "FreeTDS", {}, {}, "login name"},
        {"a password FreeTDS cannot be given", [](ConnectionSettings &s) { s.password = "a};b"; }, "FreeTDS", {}, {},
         "\"};\""},
        {"Microsoft's driver doubles the brace", [](ConnectionSettings &s) { s.password = "a};b"; },
         "ODBC Driver 18 for SQL Server", {"PWD={a}};b};"}, {}},
    };
    for (const SqlServerCase &c : cases) {
        // Fresh settings for each case, so a change made by one lambda does not reach the next.
        // The port is just text in the string; nothing connects to it.
        ConnectionSettings settings = sqlServerSettings(1433);
        c.change(settings);
        std::string text;
        const Status status = sqlServerConnectionString(settings, c.driver, text);
        odbctest::expectConnectionString(c.what, status, text, c.holds, c.lacks, c.refusal);
    }
}

TEST(MssqlDriver, AUsersQueryRunsAloneAndEveryChangeIsRolledBack)
{
    NEED_FREETDS();
    TdsServer standIn;
    standIn.server.setAnswer("SELECT region FROM orders", tdsAnswerOf({tdsColumnOf("region", "nvarchar", {"North"})}));
    TdsAnswer deleted;
    // The DELETE answers with a row count and no columns, which is how a change differs from a
    // query in its result.
    deleted.rowsChanged = 3;
    standIn.server.setAnswer("DELETE FROM orders", deleted);
    Status status;
    auto connection = openSqlServer(sqlServerSettings(standIn.server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    QueryOptions readOnly;
    // Asks for the run that is undone afterwards. The options are passed only where a user's query
    // is meant; the last run of the test goes without them.
    readOnly.readOnly = true;
    // Finds the first request with exactly this text and looks for a ROLLBACK from there on. A
    // rollback sent earlier does not count, so the one that follows the SELECT cannot stand in for
    // the one the DELETE needs.
    const auto rolledBackAfter = [&](const std::string &statement) {
        const auto received = standIn.server.received();
        const auto ran = std::find_if(received.begin(), received.end(),
                                      [&](const auto &r) { return r.text == statement; });
        return ran != received.end() && std::any_of(ran, received.end(), [](const auto &r) {
                   return r.text.find("ROLLBACK") != std::string::npos;
               });
    };

    QueryResult query = connection->run("SELECT region FROM orders", readOnly);
    ASSERT_TRUE(query.status) << query.status.message;
    EXPECT_EQ(query.store->rowCount(), 1);
    EXPECT_TRUE(rolledBackAfter("SELECT region FROM orders"));

    QueryResult change = connection->run("DELETE FROM orders", readOnly);
    // The statement did reach the server, as the next check needs it among the requests. The run
    // still ends as an error, and the rollback undoes the three rows.
    EXPECT_EQ(change.status.message, NotAQueryMessage);
    EXPECT_TRUE(rolledBackAfter("DELETE FROM orders"));

    // A second statement is refused before anything is sent: it could end
    // the transaction that undoes the first.
    const std::size_t before = standIn.server.received().size();
    QueryResult several = connection->run("SELECT region FROM orders; COMMIT; DELETE FROM orders", readOnly);
    EXPECT_EQ(several.status.message, SeveralStatementsHereMessage);
    // An unchanged count shows that not even the beginning of a transaction was sent.
    EXPECT_EQ(standIn.server.received().size(), before);

    // The session is back to committing what the program itself runs.
    QueryResult again = connection->run("DELETE FROM orders");
    EXPECT_TRUE(again.status) << again.status.message;
    // The count of 3 comes through because this run is a normal one, without the read-only
    // options, on the same connection that refused the DELETE before.
    EXPECT_EQ(again.changedRows, 3);
}

TEST(MssqlDriver, ABrokenOrHostileReplyEndsTheRunWithAMessage)
{
    NEED_FREETDS();
    using Spoil = TdsAnswer::Spoil;
    // Four ways to break the reply to a statement. The sign-in is left intact, so a failure
    // belongs to reading the result.
    const std::pair<Spoil, const char *> cases[] = {
        {Spoil::Truncated, "reply cut off halfway"},
        {Spoil::Garbage, "tokens of no kind"},
        {Spoil::HugeColumnCount, "a column count past what follows"},
        {Spoil::ValuePastItsEnd, "a value longer than its packet"},
    };
    for (const auto &[spoil, what] : cases) {
        TdsServer standIn;
        TdsAnswer spoiled = tdsAnswerOf({tdsColumnOf("n", "int", {"1", "2", "3"})});
        spoiled.spoil = spoil;
        standIn.server.setAnswer("SELECT n FROM spoiled", spoiled);
        ConnectionSettings settings = sqlServerSettings(standIn.server.port());
        // A truncated reply leaves the client waiting for bytes that do not come; the timeout
        // bounds that wait.
        settings.executionTimeout = 5;
        Status status;
        auto connection = openSqlServer(settings, status);
        ASSERT_TRUE(connection) << what << ": " << status.message;
        QueryResult result = connection->run("SELECT n FROM spoiled");
        EXPECT_FALSE(result.status) << what;
        // A message is required but its wording is not checked, since it depends on where in the
        // reply the reading stops.
        EXPECT_FALSE(result.status.message.empty()) << what;
        // No store may be handed out, even if some rows were read before the damage: a partial
        // result could be taken for a whole one.
        EXPECT_FALSE(result.store) << what;
    }
}


// A hostile server holds neither an open nor a statement past the
// connection's timeouts, whatever it sends, nor more memory than one
// result may hold: its answer sent one byte a second, a varbinary(max)
// value that never ends, rows that never end.
TEST(MssqlDriver, AHostileServerHoldsNoCallPastItsTimeoutsNorMemoryPastTheCaps)
{
    NEED_FREETDS();
    using Hostile = TdsAnswer::Hostile;
    struct Case {
        const char *what;
        bool dripLogin;
        Hostile hostile;
        int connectTimeout, executionTimeout;
        std::uint64_t maxRows;
        int waitSeconds; // the timeout the call must end within, give or take 2 s
        bool succeeds;
        const char *message;
    };
    // The first three cases must fail and the last two must succeed. With a row limit of 1000 and
    // no execution timeout, reaching the limit is what ends the run, so its expected wait is 0.
    // The last case has a timeout too, yet must still deliver its full 100000 rows.
    const Case cases[] = {
        {"the sign-in one byte a second", true, Hostile::None, 3, 0, 0, 3, false, "did not complete the sign-in"},
        {"the answer one byte a second", false, Hostile::Drip, 5, 3, 0, 3, false, "imeout"},
        {"a value without end", false, Hostile::EndlessValue, 5, 5, 0, 5, false, "larger than 32 MB"},
        {"rows without end, a limit kept", false, Hostile::EndlessRows, 5, 0, 1000, 0, true, ""},
        {"rows without end, a timeout", false, Hostile::EndlessRows, 5, 2, 100000, 2, true, ""},
    };
    for (const Case &c : cases) {
        TdsServer standIn;
        standIn.server.setDripLogin(c.dripLogin);
        TdsAnswer hostile = tdsAnswerOf({tdsColumnOf("n", "int", {"1", "2", "3"})});
        hostile.hostile = c.hostile;
        standIn.server.setAnswer("SELECT * FROM hostile", hostile);
        ConnectionSettings settings = sqlServerSettings(standIn.server.port());
        settings.connectTimeout = c.connectTimeout;
        settings.executionTimeout = c.executionTimeout;
        // Started before the call, so that the peak covers the sign-in as well as the statement.
        PeakMemory memory;
        const auto started = std::chrono::steady_clock::now();
        // Declared outside the lambda, so the connection outlives the call and closing it is not
        // counted in the time measured below.
        std::unique_ptr<DriverConnection> connection;
        // Sign-in and statement run together on another thread, which lets this one stop waiting
        // after a fixed time.
        auto call = std::async(std::launch::async, [&] {
            Status status;
            connection = openSqlServer(settings, status);
            QueryResult result;
            if (connection) {
                QueryOptions options;
                options.maxRows = c.maxRows;
                result = connection->run("SELECT * FROM hostile", options);
            } else {
                // A failed sign-in is reported through the same result as a failed statement, so
                // the checks below serve both kinds of case.
                result.status = status;
            }
            return result;
        });
        // A call held for ever cannot be waited for: the program ends.
        if (call.wait_for(std::chrono::seconds(c.waitSeconds + 20)) != std::future_status::ready) {
            std::fprintf(stderr, "%s: the call did not end within %d s\n", c.what, c.waitSeconds + 20);
            // Returning from the test would not help: the future's destructor waits for the
            // thread, so the program would hang there.
            std::abort();
        }
        const QueryResult result = call.get();
        const Status &status = result.status;
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LE(memory.stop(), MemoryAllowance) << c.what;
        // The two seconds of grace in numbers: a case with a timeout of 3 has to be over in less
        // than 5 seconds.
        EXPECT_LT(took, std::chrono::seconds(c.waitSeconds + 2)) << c.what;
        EXPECT_EQ(bool(status), c.succeeds) << c.what << ": " << status.message;
        EXPECT_NE(status.message.find(c.message), std::string::npos) << c.what << ": " << status.message;
        // A result cut at the limit holds exactly that many rows, neither one more nor fewer
        // because a batch was dropped.
        if (c.succeeds && c.maxRows) {
            ASSERT_TRUE(result.store) << c.what;
            EXPECT_EQ(std::uint64_t(result.store->rowCount()), c.maxRows) << c.what;
        }
    }
}

// Stop ends a statement whose server drips its answer and takes no notice
// of the cancel, with no execution timeout to end it otherwise.
TEST(MssqlDriver, CancelEndsAStatementWhoseServerDripsAndIgnoresIt)
{
    NEED_FREETDS();
    TdsServer standIn;
    TdsAnswer dripping = tdsAnswerOf({tdsColumnOf("n", "int", {"1", "2", "3"})});
    // The answer keeps arriving byte by byte, so the client is never simply idle and cannot count
    // on the server to finish after a cancel.
    dripping.hostile = TdsAnswer::Hostile::Drip;
    standIn.server.setAnswer("SELECT * FROM dripping", dripping);
    Status status;
    auto connection = openSqlServer(sqlServerSettings(standIn.server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    auto running = std::async(std::launch::async, [&] { return connection->run("SELECT * FROM dripping"); });
    // Still running after two seconds: the statement is under way, and the end seen below can be
    // put down to the cancel.
    ASSERT_EQ(running.wait_for(std::chrono::seconds(2)), std::future_status::timeout);
    const auto stopped = std::chrono::steady_clock::now();
    connection->cancel();
    // Three seconds are allowed from the cancel. The driver has to give up on the reply by itself
    // within that time.
    ASSERT_EQ(running.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(3));
    const QueryResult result = running.get();
    EXPECT_FALSE(result.status);
    // The reason must be the cancel, not a lost connection or a timeout, since that is what the
    // user did.
    EXPECT_NE(result.status.message.find("cancelled"), std::string::npos) << result.status.message;
}

// A value past the cap is kept cut, with the mark, and the rest of the row
// and the result are read.
TEST(MssqlDriver, AValuePastTheCapIsCutWithAMark)
{
    NEED_FREETDS();
    TdsServer standIn;
    TdsResult result;
    result.columns = {{"text", "varchar", -1}, {"bytes", "varbinary", -1}, {"n", "int"}};
    // 100 bytes over the cap, enough to need the cut while the start that is kept stays easy to
    // check.
    const std::string longText(MaxValueBytes + 100, 'x');
    // Two hex digits make one byte, so the value itself is only about half the cap. It is its
    // text, with the 0x in front, that is too long and has to be cut.
    const std::string longBytes = "0x" + std::string(MaxValueBytes + 100, 'C'); // past the cap as hex text
    // The int after the two long values and the short second row show whether reading goes on at
    // the right place.
    result.rows = {{longText, longBytes, std::string("7")}, {std::string("short"), std::string("0x01"), std::string("8")}};
    standIn.server.setAnswer("SELECT * FROM big", tdsAnswerOf({result}));
    ConnectionSettings settings = sqlServerSettings(standIn.server.port());
    settings.executionTimeout = 30;
    Status status;
    auto connection = openSqlServer(settings, status);
    ASSERT_TRUE(connection) << status.message;
    QueryResult read = connection->run("SELECT * FROM big");
    ASSERT_TRUE(read.status) << read.status.message;
    ASSERT_EQ(read.store->rowCount(), 2);
    const std::string mark = CutValueMark;
    // Compared by size and ends: a failure would print 16 MB.
    for (int column : {0, 1}) {
        const std::string value = read.store->text(0, column, resultset::TextForm::Full);
        // The mark is added after the kept bytes and does not take their place, so the text is
        // longer than the cap by the size of the mark.
        EXPECT_EQ(value.size(), MaxValueBytes + mark.size()) << column;
        // The min keeps the start of the substr from going below zero when a value is shorter than
        // the mark; the check then fails normally and does not throw.
        EXPECT_EQ(value.substr(value.size() - std::min(value.size(), mark.size())), mark) << column;
        EXPECT_EQ(value.substr(0, 4), column == 0 ? "xxxx" : "0xCC") << column;
    }
    // The column behind both cut values in the same row: the bytes left out have to be skipped, or
    // this would read part of them.
    EXPECT_EQ(read.store->cell(0, 2).integer, 7);
    EXPECT_EQ(read.store->text(1, 0, resultset::TextForm::Full), "short");
    EXPECT_EQ(read.store->cell(1, 2).integer, 8);
}
