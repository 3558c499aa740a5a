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
    // Mode 1 logs in with the password. With mode 0 the password stays in the settings but is not
    // used, as the test without a password relies on.
    settings.authenticationMode = 1;
    return settings;
}

} // namespace

TEST(RedisDriver, RightPasswordConnectsAndReportsTheVersion)
{
    kordrivers_test::TestServer server;
    // Has to run before redisSettings(), which reads the host, port and password from server.
    ZELMORA_REQUIRE_SERVER("REDIS", server);
    Status status;
    auto connection = DriverRegistry::open(redisSettings(server), status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_FALSE(connection->serverVersion().empty());
    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(connection->listSchemas(schemas));
    ASSERT_FALSE(schemas.empty());
    EXPECT_EQ(schemas.front().name, "db0");

    // The key contains spaces, so it has to be quoted to stay one word. Double and single quotes
    // are mixed on purpose, and neither may end up in the stored value, which is read back below
    // as plain text.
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
    // WRONGPASS is the error code Redis itself puts at the start of its reply, so finding it shows
    // that the server's text is passed on.
    EXPECT_NE(status.message.find("WRONGPASS"), std::string::npos) << status.message;
    // The secret never shows in what the user reads.
    EXPECT_EQ(status.message.find(settings.password), std::string::npos);
}

TEST(RedisDriver, NoPasswordIsRefusedByAServerThatWantsOne)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("REDIS", server);
    ConnectionSettings settings = redisSettings(server);
    // The password is still set here; the mode alone keeps the driver from sending it.
    settings.authenticationMode = 0;
    Status status;
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    // NOAUTH is the code Redis answers with when a command arrives before the login, so open()
    // must already have sent one that needs it.
    EXPECT_NE(status.message.find("NOAUTH"), std::string::npos) << status.message;
}

TEST(RedisDriver, SSLIsRefusedWithAClearMessage)
{
    // Asks for no test server: the refusal must come from the ssl setting, whether or not
    // something listens on this host.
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
    // 0 stands for no port found, and the test could prove nothing with it.
    ASSERT_NE(port, 0);
    ConnectionSettings settings;
    settings.connType = ccREDIS;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.connectTimeout = 2000;
    Status status;
    // The steady clock does not jump when the system time is set, so the measured time can be
    // relied on.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    // Loopback refuses a closed port at once, so three seconds leave ample room for a slow machine
    // and still catch a driver that hangs or keeps retrying.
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
    // Runs of spaces, also at either end, make no empty words. Inside double quotes a backslash
    // keeps the quote after it as text. An unclosed quote is an error, while an empty text is
    // valid and has no words.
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
        // After a failure the contents of words are not specified here, so they are compared only
        // for texts that split.
        if (c.ok)
            EXPECT_EQ(words, c.words) << c.text;
    }
}

TEST(RedisDriver, ClusterNodesAreReadFromTheirReply)
{
    // Adjacent literals join, so a node ends at its newline and not at the end of a source line:
    // five nodes in all. The first carries a host name after its address, and the last ends in a
    // carriage return and newline.
    const std::string reply =
        "07c37dfeb235213a872192d90877d0cd55635b91 127.0.0.1:30004@31004,node-4 slave "
        "e7d1eecce10fd6bb5eb35b9f99a514335d9ba9ca 0 1426238317239 4 connected\n"
        "67ed2db8d677e59ec4a4cefb06858cf2a1a89fa1 127.0.0.1:30002@31002 master - 0 1426238316232 2 connected "
        "5461-10922\n"
        "292f8b365bb7edb5e285caf0b7e6ddc7265d2f4f 127.0.0.1:30003@31003 master,fail - 0 1426238318243 3 connected\n"
        "6ec23923021cf3ffec47632106199cb7f496ce01 :0@0 noaddr,slave - 0 0 0 disconnected\n"
        "e7d1eecce10fd6bb5eb35b9f99a514335d9ba9ca 127.0.0.1:30001@31001 myself,master - 0 0 1 connected 0-5460\r\n";
    std::vector<RedisClusterNode> nodes;
    ASSERT_TRUE(parseRedisClusterNodes(reply, nodes));
    // Five lines give four nodes, because the one flagged noaddr has no address to connect to and
    // is left out.
    ASSERT_EQ(nodes.size(), 4u);
    const struct {
        const char *address;
        bool replica, failing;
    } expected[] = {{"127.0.0.1:30004", true, false},
                    {"127.0.0.1:30002", false, false},
                    {"127.0.0.1:30003", false, true},
                    {"127.0.0.1:30001", false, false}};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].address, expected[i].address);
        EXPECT_EQ(nodes[i].replica, expected[i].replica) << expected[i].address;
        // The flags are a list separated by commas: "master,fail" is failing without being a
        // replica, and "myself,master" is neither.
        EXPECT_EQ(nodes[i].failing, expected[i].failing) << expected[i].address;
    }
    // A reply that is no node list is refused, not read as no nodes.
    EXPECT_FALSE(parseRedisClusterNodes("ERR unknown command\n", nodes));
    // nodes still held the four from above, so a refused reply must clear the list and not leave
    // old nodes to be taken for new ones.
    EXPECT_TRUE(nodes.empty());
    // An empty reply is accepted as a list without nodes, unlike text that cannot be read as one.
    EXPECT_TRUE(parseRedisClusterNodes("", nodes));
}


TEST(RedisDriver, KeyspaceLinesGiveEachDatabasesKeyStatistics)
{
    // Five lines, two databases: the heading and used_memory name no database, and db3 has no
    // usable count. The unknown field subexpiry in db0 must not disturb the fields before it.
    const auto databases = parseRedisKeyspace("# Keyspace\r\n"
                                              "db0:keys=3,expires=1,avg_ttl=9500,subexpiry=0\r\n"
                                              "db12:keys=7,expires=0,avg_ttl=0\r\n"
                                              "db3:keys=x,expires=2\r\n"
                                              "used_memory:100\r\n");
    ASSERT_EQ(databases.size(), 2u);
    EXPECT_EQ(databases.at("db0").keys, 3u);
    EXPECT_EQ(databases.at("db0").expires, 1u);
    EXPECT_EQ(databases.at("db0").avgTtl, 9500u);
    EXPECT_EQ(databases.at("db12").keys, 7u);
    // A database whose key count is no number is left out.
    EXPECT_EQ(databases.count("db3"), 0u);
    EXPECT_TRUE(parseRedisKeyspace("").empty());
}

TEST(RedisDriver, KeyspaceCountsTheKeysOfTheServer)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("REDIS", server);
    Status status;
    auto opened = DriverRegistry::open(redisSettings(server), status);
    ASSERT_TRUE(opened) << status.message;
    // keyspace() is called on the Redis class, not the common interface. The cast throws if open()
    // returned another type, and opened goes on owning the connection.
    auto &connection = dynamic_cast<RedisConnection &>(*opened);
    std::map<std::string, RedisKeyspace> before;
    ASSERT_TRUE(connection.keyspace(before));
    ASSERT_TRUE(connection.run("SET \"zelmora keyspace a\" 1").status);
    // EX gives this key a lifetime, so it counts in keys and in expires, while the other key
    // counts in keys alone.
    ASSERT_TRUE(connection.run("SET \"zelmora keyspace b\" 2 EX 1000").status);
    std::map<std::string, RedisKeyspace> after;
    ASSERT_TRUE(connection.keyspace(after));
    // Deletes the keys before the counts are checked, so a failed check does not leave them on the
    // server.
    connection.run("DEL \"zelmora keyspace a\" \"zelmora keyspace b\"");
    ASSERT_EQ(after.count("db0"), 1u);
    // Redis lists no line for a database without keys, so db0 may be missing beforehand, and its
    // counts then start from zero.
    const RedisKeyspace was = before.count("db0") ? before.at("db0") : RedisKeyspace{};
    // Compares with the earlier count, so keys already in db0 do no harm. The sum is exact only if
    // nothing else adds or removes keys there in the meantime.
    EXPECT_EQ(after.at("db0").keys, was.keys + 2);
    EXPECT_EQ(after.at("db0").expires, was.expires + 1);
}
