// The Redis driver against the test Redis server (scripts/test-servers).
#include "ServerTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/RedisDriver.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace korlib::drivers;
using namespace libkorInterface;

namespace {

ConnectionSettings redisSettings(const kordrivers_test::TestServer &server)
{
    ConnectionSettings settings;
    settings.connType = ccREDIS;
    settings.host = server.host;
    settings.port = server.port;
    settings.password = server.password;
    settings.authenticationMode = 1;
    return settings;
}

} // namespace

TEST(RedisDriver, RightPasswordConnectsAndReportsTheVersion)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("REDIS", server);
    Status status;
    auto connection = DriverRegistry::open(redisSettings(server), status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_FALSE(connection->serverVersion().empty());
    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(connection->listSchemas(schemas));
    ASSERT_FALSE(schemas.empty());
    EXPECT_EQ(schemas.front().name, "db0");

    QueryResult set = connection->run("SET \"zelmora test key\" 'a value'");
    ASSERT_TRUE(set.status) << set.status.message;
    QueryResult get = connection->run("GET \"zelmora test key\"");
    ASSERT_TRUE(get.status) << get.status.message;
    ASSERT_TRUE(get.store);
    ASSERT_EQ(get.store->rowCount(), 1);
    EXPECT_EQ(get.store->text(0, 0, korlib::resultset::TextForm::Full), "a value");
    connection->run("DEL \"zelmora test key\"");
}

TEST(RedisDriver, WrongPasswordFailsWithTheServersText)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("REDIS", server);
    ConnectionSettings settings = redisSettings(server);
    settings.password = "not the password";
    Status status;
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.message.find("WRONGPASS"), std::string::npos) << status.message;
    // The secret never shows in what the user reads.
    EXPECT_EQ(status.message.find(settings.password), std::string::npos);
}

TEST(RedisDriver, NoPasswordIsRefusedByAServerThatWantsOne)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("REDIS", server);
    ConnectionSettings settings = redisSettings(server);
    settings.authenticationMode = 0;
    Status status;
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    EXPECT_NE(status.message.find("NOAUTH"), std::string::npos) << status.message;
}

TEST(RedisDriver, SSLIsRefusedWithAClearMessage)
{
    ConnectionSettings settings;
    settings.connType = ccREDIS;
    settings.host = "127.0.0.1";
    settings.ssl = true;
    Status status;
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    EXPECT_NE(status.message.find("not available"), std::string::npos) << status.message;
}

TEST(RedisDriver, AClosedPortFailsQuickly)
{
    const int port = kordrivers_test::closedLoopbackPort();
    ASSERT_NE(port, 0);
    ConnectionSettings settings;
    settings.connType = ccREDIS;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.connectTimeout = 2000;
    Status status;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_NE(status.message.find("Redis"), std::string::npos) << status.message;
}

TEST(RedisDriver, CommandWordsFollowQuotes)
{
    struct Case {
        const char *text;
        std::vector<std::string> words;
        bool ok;
    };
    const Case cases[] = {
        {"GET key", {"GET", "key"}, true},
        {"  SET  \"a b\"  'c d' ", {"SET", "a b", "c d"}, true},
        {"SET k \"quote \\\" inside\"", {"SET", "k", "quote \" inside"}, true},
        {"SET k \"open", {}, false},
        {"", {}, true},
    };
    for (const Case &c : cases) {
        std::vector<std::string> words;
        EXPECT_EQ(splitRedisCommand(c.text, words), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(words, c.words) << c.text;
    }
}
