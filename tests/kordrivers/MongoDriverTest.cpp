// The MongoDB driver against a loopback stand-in of the wire protocol, and
// the address it builds from the connection's settings.
#include "MongoStandIn.h"
#include "ServerTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/MongoDriver.h"

#include <gtest/gtest.h>
#include <mongoc/mongoc.h>

#include <chrono>

using namespace korlib::drivers;
using namespace libkorInterface;

namespace {

ConnectionSettings mongoSettings(int port)
{
    ConnectionSettings settings;
    settings.connType = ccMONGODB;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.serverSelectionTimeoutMs = 3000;
    return settings;
}

std::string uriText(const ConnectionSettings &settings)
{
    Status status;
    mongoc_uri_t *uri = mongoUriOf(settings, status);
    if (!uri)
        return "refused: " + status.message;
    const auto text = [](const char *value) { return std::string(value ? value : "-"); };
    const mongoc_host_list_t *hosts = mongoc_uri_get_hosts(uri);
    std::string described = (hosts ? std::string(hosts->host_and_port) : std::string("-")) +
                            " user=" + text(mongoc_uri_get_username(uri)) +
                            " password=" + text(mongoc_uri_get_password(uri)) +
                            " source=" + text(mongoc_uri_get_auth_source(uri)) +
                            " set=" + text(mongoc_uri_get_replica_set(uri)) +
                            " mechanism=" + text(mongoc_uri_get_auth_mechanism(uri)) +
                            " tls=" + (mongoc_uri_get_tls(uri) ? "on" : "off");
    mongoc_uri_destroy(uri);
    return described;
}

} // namespace

TEST(MongoDriver, TheStandInGivesItsVersionAndDatabases)
{
    zelmora_test::MongoStandIn server("6.0.99", {"admin", "shop"});
    ASSERT_NE(server.port(), 0);
    Status status;
    auto connection = DriverRegistry::open(mongoSettings(server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_EQ(connection->serverVersion(), "6.0.99");
    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(connection->listSchemas(schemas));
    ASSERT_EQ(schemas.size(), 2u);
    EXPECT_EQ(schemas[1].name, "shop");
    // A command the server does not know fails with its message.
    QueryResult unknown = connection->run("{\"frobnicate\": 1}");
    EXPECT_FALSE(unknown.status);
    EXPECT_NE(unknown.status.message.find("no such command"), std::string::npos) << unknown.status.message;
    QueryResult broken = connection->run("{not json");
    EXPECT_FALSE(broken.status);
    connection->close();
}

TEST(MongoDriver, AClosedPortFailsWithinTheTimeout)
{
    const int port = kordrivers_test::closedLoopbackPort();
    ASSERT_NE(port, 0);
    ConnectionSettings settings = mongoSettings(port);
    settings.serverSelectionTimeoutMs = 1000;
    Status status;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_NE(status.message.find("MongoDB"), std::string::npos) << status.message;
}

TEST(MongoDriver, TheAddressCarriesTheSettingsAndNothingElse)
{
    ConnectionSettings settings = mongoSettings(27018);
    settings.host = "db.example";
    settings.authMechanism = 1;
    settings.user = "reader";
    settings.password = "p@ss/word";
    settings.authSource = "admin";
    settings.replicaSet = "rs0";
    EXPECT_EQ(uriText(settings),
              "db.example:27018 user=reader password=p@ss/word source=admin set=rs0 mechanism=- tls=off");

    // A host that would add an account or options is refused.
    settings.host = "evil@db.example/?tls=false";
    EXPECT_EQ(uriText(settings).rfind("refused:", 0), 0u);
    // X.509 asks for SSL; Kerberos is not available.
    settings = mongoSettings(27017);
    settings.authMechanism = 4;
    EXPECT_EQ(uriText(settings).rfind("refused:", 0), 0u);
    settings.ssl = true;
    EXPECT_EQ(uriText(settings), "127.0.0.1:27017 user=- password=- source=$external set=- mechanism=MONGODB-X509 tls=on");
    settings.authMechanism = 2;
    EXPECT_EQ(uriText(settings).rfind("refused:", 0), 0u);
}

TEST(MongoDriver, AClusterIsReachedThroughEveryMemberOfItsList)
{
    ConnectionSettings settings = mongoSettings(27017);
    settings.members = {{"m1.example", 27017}, {"m2.example", 27018}, {"::1", 0}};
    Status status;
    mongoc_uri_t *uri = mongoUriOf(settings, status);
    ASSERT_TRUE(uri) << status.message;
    std::string hosts;
    for (const mongoc_host_list_t *host = mongoc_uri_get_hosts(uri); host; host = host->next)
        hosts += std::string(hosts.empty() ? "" : " ") + host->host_and_port;
    mongoc_uri_destroy(uri);
    // A member without a port takes MongoDB's own.
    EXPECT_EQ(hosts, "m1.example:27017 m2.example:27018 [::1]:27017");

    // A member that would add an account, a host or options is refused.
    for (const char *wrong : {"evil@m1.example", "m1.example,m3.example", "m1.example/?tls=false", ""}) {
        settings.members = {{"m1.example", 27017}, {wrong, 27017}};
        EXPECT_EQ(mongoUriOf(settings, status), nullptr) << wrong;
        EXPECT_NE(status.message.find("is not valid"), std::string::npos) << status.message;
    }
}
