// The user's extra connection parameters: split into items, each checked
// against the keys its system allows, and handed to the client library
// item by item, never pasted into a connection string.
#include "ServerTestSupport.h"

#include "drivers/ConnectionParameters.h"
#include "drivers/MongoDriver.h"
#include "drivers/PostgresDriver.h"

#include <mongoc/mongoc.h>

#include <gtest/gtest.h>

using namespace korlib::drivers;
using namespace libkorInterface;

namespace {

// "key=value|key=value" for the items found, or "error: <message>".
std::string parsed(const std::string &text, TCCConnType connType)
{
    std::vector<ExtraParameter> items;
    const Status status = parseConnectionParameters(text, connType, items);
    // On failure only the message counts, and items read before the bad one are not shown:
    // "sslsni=0;PASSWORD=x" yields just the error.
    if (!status)
        return "error: " + status.message;
    std::string out;
    // The bar goes in only once something has been written, so two items give "a=1|b=2" and none
    // give an empty string.
    for (const ExtraParameter &item : items)
        out += (out.empty() ? "" : "|") + item.key + "=" + item.value;
    return out;
}

} // namespace

TEST(ConnectionParameters, ItemsAreSplitAndCheckedAgainstTheSystemsKeys)
{
    struct Case {
        TCCConnType connType;
        std::string text;
        std::string expected;
    };
    // Items end at a semicolon or a line break, and a carriage return before the break does not
    // stay in the value. A refused key is reported as the user typed it ("PASSWORD"), but a
    // repeated one in the library's spelling, so "SSLSNI" after "sslsni" counts as the same key.
    const Case cases[] = {
        {ccPGSQL, "", ""},
        {ccPGSQL, "sslsni=0\r\nload_balance_hosts=random", "sslsni=0|load_balance_hosts=random"},
        // Keys in any case come back as the client library spells them;
        // blanks around items and blank items are dropped.
        {ccPGSQL, " Application_Name = my app ;; \n", "application_name=my app"},
        // Only MongoDB splits at "&": elsewhere it belongs to the value.
        {ccPGSQL, "application_name=a&b", "application_name=a&b"},
        {ccMONGODB, "maxIdleTimeMS=300&loadBalanced=true", "maxIdleTimeMS=300|loadBalanced=true"},
        {ccPGSQL, "host=elsewhere.example",
         "error: The connection parameter \"host\" cannot be used for PostgreSQL connections."},
        {ccPGSQL, "sslsni=0;PASSWORD=x",
         "error: The connection parameter \"PASSWORD\" cannot be used for PostgreSQL connections."},
        {ccPGSQL, "service=other", "error: The connection parameter \"service\" cannot be used for PostgreSQL connections."},
        {ccMONGODB, "authMechanism=PLAIN",
         "error: The connection parameter \"authMechanism\" cannot be used for MongoDB connections."},
        {ccMONGODB, "tlsInsecure=true",
         "error: The connection parameter \"tlsInsecure\" cannot be used for MongoDB connections."},
        {ccPGSQL, "sslsni", "error: The connection parameter \"sslsni\" has no \"=\" and value."},
        {ccPGSQL, "sslsni=0;SSLSNI=1", "error: The connection parameter \"sslsni\" is given twice."},
        {ccPGSQL, "options=-c\x1bx", "error: The value of the connection parameter \"options\" holds a control character."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.text, c.connType), c.expected) << c.text;
}

TEST(ConnectionParameters, MongoDBTakesThemIntoItsAddressWithTheirTypes)
{
    ConnectionSettings settings;
    settings.connType = ccMONGODB;
    settings.host = "127.0.0.1";
    settings.connectionParameters = "maxIdleTimeMS=300&loadBalanced=true&appName=reports";
    Status status;
    // The caller owns the returned address and has to destroy it, as happens after the checks.
    mongoc_uri_t *uri = mongoUriOf(settings, status);
    ASSERT_TRUE(uri) << status.message;
    // The last argument is what mongoc returns when the option is absent or has another type. With
    // 0 and false as fallbacks, 300 and true can only come from options stored as a number and a
    // boolean.
    EXPECT_EQ(mongoc_uri_get_option_as_int32(uri, MONGOC_URI_MAXIDLETIMEMS, 0), 300);
    EXPECT_TRUE(mongoc_uri_get_option_as_bool(uri, MONGOC_URI_LOADBALANCED, false));
    EXPECT_STREQ(mongoc_uri_get_appname(uri), "reports");
    mongoc_uri_destroy(uri);

    // Each text replaces the previous one, so each is judged alone. The first two give a word
    // where mongoc's option is a number, and "yes" where it is a boolean.
    for (const char *wrong : {"maxPoolSize=lots", "loadBalanced=yes", "replicaSet=other"}) {
        settings.connectionParameters = wrong;
        EXPECT_EQ(mongoUriOf(settings, status), nullptr) << wrong;
        EXPECT_FALSE(status.ok) << wrong;
        EXPECT_NE(status.message.find("connection parameter"), std::string::npos) << status.message;
    }
}

TEST(ConnectionParameters, PostgreSQLSessionCarriesThemAndRefusesAForeignKey)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    ConnectionSettings settings;
    settings.connType = ccPGSQL;
    settings.host = server.host;
    settings.port = server.port;
    settings.user = server.user;
    settings.password = server.password;
    settings.database = server.database;
    // The semicolon parts the two items. The second value holds an "=" of its own, so the key has
    // to end at the first one: key "options", value "-c statement_timeout=4321".
    settings.connectionParameters = "application_name=zelmora_params_check;options=-c statement_timeout=4321";
    Status status;
    std::unique_ptr<DriverConnection> connection = PostgresDriver().open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    // Both settings are read back from the running session, which shows that they reached the
    // server. PostgreSQL counts the timeout in milliseconds and prints 4321 as "4321ms", since it
    // is no whole number of seconds.
    QueryResult result =
        connection->run("SELECT current_setting('application_name') || '/' || current_setting('statement_timeout')");
    ASSERT_TRUE(result.status) << result.status.message;
    EXPECT_EQ(result.store->text(0, 0, korlib::resultset::TextForm::Full), "zelmora_params_check/4321ms");
    connection->close();

    // A key that would send the session elsewhere stops the connection
    // before the client library sees anything.
    settings.connectionParameters = "dbname=postgres";
    // All other settings are those that have just connected, so the refusal can only come from the
    // new parameter.
    EXPECT_EQ(PostgresDriver().open(settings, status), nullptr);
    EXPECT_EQ(status.message, "The connection parameter \"dbname\" cannot be used for PostgreSQL connections.");
}
