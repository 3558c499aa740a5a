// The MongoDB driver against a loopback stand-in of the wire protocol, and
// the address it builds from the connection's settings.
#include "KerberosStandIn.h"
#include "MongoStandIn.h"
#include "ServerTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/MongoDriver.h"

#include <gtest/gtest.h>
#include <mongoc/mongoc.h>

#include <chrono>
#include <thread>

using namespace korlib::drivers;
using namespace libkorInterface;

namespace {

// Starting point for the tests here: loopback host, the given port and three seconds to find a
// server. Each caller gets its own copy and changes fields on it, so what a test does not set
// keeps the default of ConnectionSettings.
ConnectionSettings mongoSettings(int port)
{
    ConnectionSettings settings;
    settings.connType = ccMONGODB;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.serverSelectionTimeoutMs = 3000;
    return settings;
}

// Flattens the address the driver builds into one line, so that a single comparison covers host,
// account, source, set, mechanism and TLS together, including the parts that must be missing. A
// refusal comes back as "refused: " and its message, which callers recognise by the prefix. Just
// the first host is shown.
std::string uriText(const ConnectionSettings &settings)
{
    Status status;
    mongoc_uri_t *uri = mongoUriOf(settings, status);
    if (!uri)
        return "refused: " + status.message;
    // The mongoc getters return pointers into the URI, or null for a part it does not have. The
    // value is copied into a string while the URI still exists, and null becomes "-", so a missing
    // part differs from an empty one.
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
    // Text that does not parse must also come back as a failed status, not as an exception or a
    // dropped connection. No message is checked, because the wording is not part of what this test
    // fixes.
    QueryResult broken = connection->run("{not json");
    EXPECT_FALSE(broken.status);
    connection->close();
}

TEST(MongoDriver, AClosedPortFailsWithinTheTimeout)
{
    const int port = kordrivers_test::closedLoopbackPort();
    ASSERT_NE(port, 0);
    ConnectionSettings settings = mongoSettings(port);
    // One second against the five allowed below: the slack absorbs a slow machine, yet the check
    // still fails if the setting is ignored, since libmongoc's own server selection timeout is 30
    // seconds.
    settings.serverSelectionTimeoutMs = 1000;
    Status status;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_NE(status.message.find("MongoDB"), std::string::npos) << status.message;
}

// The client key's pass phrase goes with the key into the driver's TLS
// options, and nowhere without a key or without TLS.
TEST(MongoDriver, TheClientKeysPassPhraseGoesWithTheKey)
{
    // Each row after the first takes away one condition. An empty pass phrase leaves the option
    // unset instead of setting it to an empty text, and a pass phrase without a key, or without
    // TLS, is not passed on.
    struct Case {
        bool ssl;
        const char *key;
        const char *passphrase;
        const char *given; // what the options hold; nullptr: none
    } cases[] = {
        {true, "/keys/client.pem", "key pass 1", "key pass 1"},
        {true, "/keys/client.pem", "", nullptr},
        {true, "", "key pass 1", nullptr},
        {false, "/keys/client.pem", "key pass 1", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.passphrase + (c.ssl ? " tls" : ""));
        ConnectionSettings settings = mongoSettings(27017);
        settings.ssl = c.ssl;
        settings.sslKey = c.key;
        settings.sslKeyPassword = c.passphrase;
        Status status;
        mongoc_uri_t *uri = mongoUriOf(settings, status);
        ASSERT_NE(uri, nullptr) << status.message;
        // The null fallback tells an option that was not set from one set to an empty text. Both
        // sides then become strings, as a std::string must not be built from a null pointer.
        const char *given = mongoc_uri_get_option_as_utf8(uri, MONGOC_URI_TLSCERTIFICATEKEYFILEPASSWORD, nullptr);
        EXPECT_EQ(std::string(given ? given : "(none)"), std::string(c.given ? c.given : "(none)"));
        mongoc_uri_destroy(uri);
    }
}

// Builds addresses without connecting, so the made-up hosts do not matter. It walks one settings
// object through accepted and refused combinations; the order counts, because later steps rely on
// fields set before them.
TEST(MongoDriver, TheAddressCarriesTheSettingsAndNothingElse)
{
    ConnectionSettings settings = mongoSettings(27018);
    settings.host = "db.example";
    settings.authMechanism = 1;
    settings.user = "reader";
    // The "@" and "/" would end the account part of an address if they were put in unescaped. The
    // URI gives the password back decoded, so the expected text shows it as typed here.
    settings.password = "p@ss/word";
    settings.authSource = "admin";
    settings.replicaSet = "rs0";
    EXPECT_EQ(uriText(settings),
              "db.example:27018 user=reader password=p@ss/word source=admin set=rs0 mechanism=- tls=off");

    // A host that would add an account or options is refused.
    settings.host = "evil@db.example/?tls=false";
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with "refused:".
    EXPECT_EQ(uriText(settings).rfind("refused:", 0), 0u);
    // X.509 asks for SSL; Kerberos asks for a principal.
    settings = mongoSettings(27017);
    // Starting again from mongoSettings drops the user, password and replica set from above. With
    // SSL off, mechanism 4 is refused; turning on ssl alone is enough to get MONGODB-X509 with the
    // source $external.
    settings.authMechanism = 4;
    EXPECT_EQ(uriText(settings).rfind("refused:", 0), 0u);
    settings.ssl = true;
    EXPECT_EQ(uriText(settings), "127.0.0.1:27017 user=- password=- source=$external set=- mechanism=MONGODB-X509 tls=on");
    // SSL stays on from the step before, so the missing principal is what is left to refuse.
    settings.authMechanism = 2;
    EXPECT_EQ(uriText(settings).rfind("refused:", 0), 0u);
}

// Kerberos signs in with the ticket the user holds, through the SASL
// library's GSSAPI mechanism; a loopback realm and the stand-in's sign-in
// check it. Without the mechanism the refusal names what to install.
TEST(MongoDriver, KerberosSignsInWithTheUsersTicket)
{
    // This first address is never connected to. Building it already shows whether the GSSAPI
    // mechanism is installed, because the refusal then names the package, so the test can stop
    // before it starts a realm.
    ConnectionSettings settings = mongoSettings(27017);
    settings.authMechanism = 2;
    settings.kerberosPrincipal = "ana@ZELMORA.TEST";
    const std::string uri = uriText(settings);
    if (uri.find("libsasl2-modules-gssapi-mit") != std::string::npos) {
        // A missing prerequisite normally skips the test. Where test servers are required it fails
        // instead, so that such a run cannot pass without having tried Kerberos. The realm below
        // is handled the same way.
        if (kordrivers_test::testServersRequired())
            FAIL() << uri;
        GTEST_SKIP() << "skipped: no GSSAPI mechanism: " << uri;
    }
    EXPECT_EQ(uri, "127.0.0.1:27017 user=ana@ZELMORA.TEST password=- source=$external set=- mechanism=GSSAPI tls=off");

    std::string why;
    std::unique_ptr<zelmora_test::KerberosRealm> realm = zelmora_test::KerberosRealm::start(why);
    if (!realm) {
        if (kordrivers_test::testServersRequired())
            FAIL() << why;
        GTEST_SKIP() << "skipped: " << why;
    }
    zelmora_test::MongoStandIn server("6.0.99", {"admin", "shop"});
    server.requireSignIn(zelmora_test::gssapiSignIn("mongodb", "localhost"));
    settings = mongoSettings(server.port());
    settings.host = "localhost"; // the service principal is mongodb/localhost
    settings.authMechanism = 2;
    settings.kerberosPrincipal = realm->clientPrincipal();
    Status status;
    auto connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    std::vector<SchemaInfo> schemas;
    EXPECT_TRUE(connection->listSchemas(schemas));
    EXPECT_EQ(schemas.size(), 2u);
    // Compares just the beginning of the name, so the check holds whether or not the server
    // reports the realm after it.
    EXPECT_EQ(server.signedInUser().rfind("ana", 0), 0u) << server.signedInUser();
    connection->close();

    // Without a ticket the sign-in fails with the reason; nothing is read.
    realm->dropTicket();
    // A missing ticket may show when the connection opens or only at its first command. If open
    // returns a connection, the status of listSchemas replaces the one from open; either way
    // status ends up holding the failure checked below.
    auto refused = DriverRegistry::open(settings, status);
    if (refused) {
        std::vector<SchemaInfo> none;
        status = refused->listSchemas(none);
        refused->close();
    }
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.message.find("Kerberos sign-in failed"), std::string::npos) << status.message;
}

TEST(MongoDriver, AClusterIsReachedThroughEveryMemberOfItsList)
{
    ConnectionSettings settings = mongoSettings(27017);
    // The last member covers two rules at once: port 0 stands for no port and becomes 27017, and
    // an IPv6 address gets brackets so that its colons are not taken for the port separator.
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
        // The first member is valid, so the refusal must come from the second: one bad entry
        // rejects the whole list instead of being left out. As the result is null, there is no URI
        // to destroy.
        settings.members = {{"m1.example", 27017}, {wrong, 27017}};
        EXPECT_EQ(mongoUriOf(settings, status), nullptr) << wrong;
        EXPECT_NE(status.message.find("is not valid"), std::string::npos) << status.message;
    }
}

namespace {

// The stand-in with the shop fixture, and a connection to it.
struct ShopServer {
    // Members are destroyed in reverse order, so the connection goes before the server it talks
    // to. Swapping these two lines would leave the connection closing against a server that is
    // already gone.
    zelmora_test::MongoStandIn server;
    std::unique_ptr<DriverConnection> connection;

    // A constructor cannot use the ASSERT macros, which return from the function. The checks here
    // only record a failure, so each test must assert shop.connection before it uses mongo().
    ShopServer()
    {
        EXPECT_TRUE(server.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
        Status status;
        connection = DriverRegistry::open(mongoSettings(server.port()), status);
        EXPECT_TRUE(connection) << status.message;
    }
    // The downcast holds because mongoSettings asks for ccMONGODB. It gives access to calls such
    // as aggregate and collections that DriverConnection is not used for here.
    MongoConnection &mongo() { return static_cast<MongoConnection &>(*connection); }
};

// The rows of a result, "a,b;c,d", NULL as "-".
std::string rowsText(const QueryResult &result)
{
    // A failed query turns into text too, so a comparison of rows prints the server's message
    // instead of reading a store that may not be there.
    if (!result.status)
        return "error: " + result.status.message;
    std::string text;
    for (std::int32_t row = 0; row < result.store->rowCount(); ++row) {
        text += row ? ";" : "";
        for (int column = 0; column < result.store->columnCount(); ++column)
            text += (column ? "," : "") + (result.store->isNull(row, column)
                                               ? std::string("-")
                                               : result.store->text(row, column, korlib::resultset::TextForm::Full));
    }
    return text;
}

std::string columnsText(const QueryResult &result)
{
    std::string text;
    // The store is tested in the loop condition, so a result without one gives an empty text.
    for (int column = 0; result.store && column < result.store->columnCount(); ++column)
        text += (column ? "," : "") + result.store->column(column).name;
    return text;
}

} // namespace

TEST(MongoDriver, CollectionsAreTheTablesOfTheirDatabase)
{
    ShopServer shop;
    ASSERT_TRUE(shop.connection);
    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(shop.connection->listSchemas(schemas));
    ASSERT_EQ(schemas.size(), 2u); // the fixture's database is one of those named already
    SchemaContents contents;
    ASSERT_TRUE(shop.connection->listSchema("shop", contents));
    ASSERT_EQ(contents.tables.size(), 2u);
    EXPECT_EQ(contents.tables[0].name, "customers");
    EXPECT_EQ(contents.tables[1].name, "orders");
    // A view is listed as one, not as a collection.
    ASSERT_EQ(contents.views.size(), 1u);
    EXPECT_EQ(contents.views[0].name, "open_orders");
    // The same contents object is passed again while it still holds the two tables of shop, so
    // this also checks that listSchema replaces what was there instead of adding to it.
    ASSERT_TRUE(shop.connection->listSchema("admin", contents));
    EXPECT_TRUE(contents.tables.empty());
}

TEST(MongoDriver, CollectionsComeWithTheirKindOptionsAndStorageStatistics)
{
    ShopServer shop;
    ASSERT_TRUE(shop.connection);
    // Setting options for "readings" and "log" also makes them appear as collections: the list
    // below has five names, where the fixture alone gives customers, orders and the view.
    ASSERT_TRUE(shop.server.setCollectionOptions(
        "shop", "readings",
        R"({"timeseries": {"timeField": "at", "metaField": "sensor", "granularity": "minutes",
                           "bucketMaxSpanSeconds": 86400},
            "expireAfterSeconds": {"$numberLong": "3600"},
            "collation": {"locale": "nb", "strength": 2, "numericOrdering": true, "backwards": false}})"));
    ASSERT_TRUE(shop.server.setCollectionOptions(
        "shop", "log",
        R"({"capped": true, "size": 1048576, "max": 500, "validator": {"level": {"$in": ["info", "error"]}},
            "validationAction": "warn", "changeStreamPreAndPostImages": {"enabled": true}})"));
    std::vector<MongoCollectionInfo> collections;
    ASSERT_TRUE(shop.mongo().collections("shop", collections));
    std::vector<std::string> names;
    for (const MongoCollectionInfo &collection : collections)
        names.push_back(collection.name + ":" + collection.type);
    // The list comes sorted by name. The fixed positions used below depend on that order: 1 is
    // log, 2 open_orders, 3 orders and 4 readings, so a collection added to this test can shift
    // them.
    EXPECT_EQ(names, (std::vector<std::string>{"customers:collection", "log:collection", "open_orders:view",
                                               "orders:collection", "readings:timeseries"}));
    const MongoCollectionInfo &log = collections[1];
    const MongoCollectionInfo &openOrders = collections[2];
    EXPECT_EQ(openOrders.viewOn, "orders");
    ASSERT_EQ(openOrders.pipeline.size(), 2u);
    EXPECT_EQ(openOrders.pipeline[0].op, "$match");
    EXPECT_EQ(openOrders.pipeline[0].body, R"({ "status" : "open" })");
    EXPECT_EQ(openOrders.pipeline[1].op, "$project");
    EXPECT_EQ(openOrders.locale, "nb");
    EXPECT_TRUE(log.capped);
    EXPECT_EQ(log.cappedSize, "1048576");
    EXPECT_EQ(log.cappedMax, "500");
    EXPECT_TRUE(log.validatorIsQuery);
    EXPECT_NE(log.validator.find("\"$in\""), std::string::npos) << log.validator;
    EXPECT_EQ(log.validationAction, "warn");
    EXPECT_TRUE(log.preAndPostImages);
    const MongoCollectionInfo &readings = collections[4];
    EXPECT_EQ(readings.timeField, "at");
    EXPECT_EQ(readings.metaField, "sensor");
    EXPECT_EQ(readings.granularity, 2);
    EXPECT_EQ(readings.bucketMaxSpanSeconds, 86400);
    EXPECT_TRUE(readings.expires);
    EXPECT_EQ(readings.expireAfterSeconds, 3600);
    EXPECT_EQ(readings.locale, "nb");
    EXPECT_EQ(readings.strength, 2);
    // These options have three states, so that an option the server did not send differs from one
    // set to false: numericOrdering true reads as 2, backwards false as 1, and caseLevel, which
    // was not given, as 0.
    EXPECT_EQ(readings.numericOrdering, 2);
    EXPECT_EQ(readings.backwards, 1);
    EXPECT_EQ(readings.caseLevel, 0);
    EXPECT_FALSE(collections[3].capped);
    EXPECT_TRUE(collections[3].validator.empty());

    MongoCollectionStatistics orders;
    ASSERT_TRUE(shop.mongo().collectionStatistics("shop", "orders", orders));
    EXPECT_EQ(orders.count, 8);
    ASSERT_GT(orders.size, 0);
    EXPECT_EQ(orders.avgObjSize, orders.size / 8);
    EXPECT_EQ(orders.storageSize, 4096);
    EXPECT_EQ(orders.nIndexes, 1);
    EXPECT_EQ(orders.totalIndexSize, 4096);
    EXPECT_FALSE(orders.capped);
    MongoCollectionStatistics capped;
    ASSERT_TRUE(shop.mongo().collectionStatistics("shop", "log", capped));
    EXPECT_TRUE(capped.capped);
    // What the server leaves out stays unknown: an empty collection has no
    // average, a time series no document count.
    EXPECT_EQ(capped.count, 0);
    EXPECT_EQ(capped.avgObjSize, -1);
    MongoCollectionStatistics series;
    ASSERT_TRUE(shop.mongo().collectionStatistics("shop", "readings", series));
    EXPECT_EQ(series.count, -1);
    EXPECT_EQ(series.avgObjSize, -1);
    EXPECT_EQ(series.size, 0);
    EXPECT_EQ(series.nIndexes, 0);

    shop.connection->close();
    // After close the call must fail and also reset its output. The struct still holds the count
    // of 8 from the first call, so -1 shows that no old figures are left for a caller to display.
    EXPECT_FALSE(shop.mongo().collectionStatistics("shop", "orders", orders));
    EXPECT_EQ(orders.count, -1);
    EXPECT_FALSE(shop.mongo().collections("shop", collections));
}

TEST(MongoDriver, ACollectionOpensAsDocumentsWithAColumnPerField)
{
    ShopServer shop;
    ASSERT_TRUE(shop.connection);
    QueryResult orders = shop.connection->openTable({ObjectKind::Table, "shop", "orders", {}});
    ASSERT_TRUE(orders.status) << orders.status.message;
    // A field only some documents have is a column, absent in the others.
    EXPECT_EQ(columnsText(orders), "_id,customer,city,qty,price,status,note");
    ASSERT_EQ(orders.store->rowCount(), 8);
    // Column positions follow the list above: 2 is city, 3 qty, 4 price and 6 note. Rows count
    // from 0, so row 6 is the seventh order, the one whose note is an embedded document.
    EXPECT_EQ(orders.store->column(3).fieldType, korlib::resultset::FieldType::Int64);
    EXPECT_EQ(orders.store->column(4).fieldType, korlib::resultset::FieldType::Double);
    EXPECT_FALSE(orders.store->exists(0, 6));
    EXPECT_EQ(orders.store->text(6, 6, korlib::resultset::TextForm::Full), "{ \"gift\" : true }");
    EXPECT_TRUE(orders.store->exists(7, 2) && orders.store->isNull(7, 2)); // a stored null

    // Object ids, dates and arrays read as text.
    QueryResult customers = shop.connection->openTable({ObjectKind::Table, "shop", "customers", {}});
    EXPECT_EQ(rowsText(customers), "650000000000000000000001,Ann,2021-03-04 05:06:07,[ \"a\", \"b\" ]");
    // Embedded documents and arrays say what they hold; texts stay texts.
    EXPECT_EQ(orders.store->valueType(6, 6), korlib::resultset::ValueType::Document);
    EXPECT_EQ(orders.store->valueType(6, 1), korlib::resultset::ValueType::String);
    EXPECT_EQ(customers.store->valueType(0, 3), korlib::resultset::ValueType::Array);
    // At most the rows asked for.
    QueryOptions three;
    // The limit is below the eight documents of the collection, so exactly three rows show that it
    // was applied.
    three.maxRows = 3;
    EXPECT_EQ(shop.connection->openTable({ObjectKind::Table, "shop", "orders", {}}, three).store->rowCount(), 3);
}

// A real inside an embedded document reads as the shortest text that gives
// the same double back: never more digits than the value holds, a whole
// real still with its point, integers and texts as they are.
TEST(MongoDriver, RealsInsideDocumentsReadInTheirShortestForm)
{
    zelmora_test::MongoStandIn server;
    // The member "text" holds the long digits a naive output of 59.9 could give. It must come
    // through untouched, which shows that reals are shortened by their type and not by rewriting
    // digits in the finished text.
    ASSERT_TRUE(server.loadFixture(R"({"lab": {"m": [{"_id": 1, "geo": {
        "lat": 59.9, "lon": 10.7, "neg": -0.1, "whole": 3.0, "count": 3, "big": 1e300, "tiny": 1.5e-7,
        "text": "59.899999999999998579", "list": [0.3, {"x": 2.675}]}}]}})"));
    Status status;
    const auto connection = DriverRegistry::open(mongoSettings(server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    const QueryResult lab = connection->openTable({ObjectKind::Table, "lab", "m", {}});
    ASSERT_TRUE(lab.status) << lab.status.message;
    ASSERT_EQ(columnsText(lab), "_id,geo");
    EXPECT_EQ(lab.store->text(0, 1, korlib::resultset::TextForm::Full),
              "{ \"lat\" : 59.9, \"lon\" : 10.7, \"neg\" : -0.1, \"whole\" : 3.0, \"count\" : 3, \"big\" : 1e+300, "
              "\"tiny\" : 1.5e-07, \"text\" : \"59.899999999999998579\", \"list\" : [ 0.3, { \"x\" : 2.675 } ] }");
}

TEST(MongoDriver, PipelinesGiveTheDocumentsOfTheirLastStage)
{
    ShopServer shop;
    ASSERT_TRUE(shop.connection);
    struct Case {
        const char *pipeline;
        const char *rows;
    };
    // Rows are compared in the form rowsText gives. In the group case the stored null city forms a
    // group of its own, "-", and sorts before the texts. In the last case customer, city and price
    // are excluded, leaving _id, qty and status, so order 2 reads "2,1,closed"; note is no column
    // because neither document has it.
    const Case cases[] = {
        {R"([{"$match": {"city": "Bergen"}}, {"$project": {"customer": 1, "_id": 0}}])", "Bob;Eva;Gro"},
        {R"([{"$match": {"qty": {"$gte": 4}, "status": "open"}}, {"$sort": {"qty": -1}},
             {"$project": {"who": "$customer", "qty": 1, "_id": 0}}])",
         "Cleo,7;Gro,6;Eva,5"},
        {R"([{"$group": {"_id": "$city", "total": {"$sum": "$qty"}, "n": {"$sum": 1}}}, {"$sort": {"_id": 1}}])",
         "-,1,1;Bergen,12,3;Oslo,14,3;Tromsø,2,1"},
        {R"([{"$match": {"status": {"$ne": "open"}}}, {"$count": "closed"}])", "2"},
        {R"([{"$sort": {"price": -1}}, {"$skip": 1}, {"$limit": 2}, {"$project": {"_id": 1}}])", "8;4"},
        {R"([{"$match": {"_id": {"$in": [2, 4]}}}, {"$project": {"customer": 0, "city": 0, "price": 0}}])",
         "2,1,closed;4,2,open"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rowsText(shop.mongo().aggregate("shop", "orders", c.pipeline)), c.rows) << c.pipeline;
    // No stages: every document.
    EXPECT_EQ(shop.mongo().aggregate("shop", "orders", "[]").store->rowCount(), 8);
    // find takes a filter document.
    EXPECT_EQ(shop.mongo().find("shop", "orders", R"({"customer": "Dag"})").store->rowCount(), 1);
}

// A view opens as the documents its pipeline makes of what it reads; a
// find or pipeline on it runs after the view's own stages.
TEST(MongoDriver, AViewReadsAsItsPipelineOverWhatItReads)
{
    ShopServer shop;
    ASSERT_TRUE(shop.connection);
    QueryResult open = shop.connection->openTable({ObjectKind::Table, "shop", "open_orders", {}});
    ASSERT_TRUE(open.status) << open.status.message;
    EXPECT_EQ(columnsText(open), "_id,customer,city,qty");
    EXPECT_EQ(open.store->rowCount(), 6);
    // Three orders are from Oslo, as the group case above counts them, but one is not open. The
    // two rows left, without a status column, show that the filter ran on the view's output and
    // not on the orders themselves.
    EXPECT_EQ(rowsText(shop.mongo().find("shop", "open_orders", R"({"city": "Oslo"})")), "1,Ann,Oslo,3;3,Cleo,Oslo,7");
    EXPECT_EQ(rowsText(shop.mongo().aggregate("shop", "open_orders", R"([{"$count": "n"}])")), "6");
    // A view that reads a view it names itself cannot be read.
    ASSERT_TRUE(shop.server.setView("shop", "loop", R"({"viewOn": "loop", "pipeline": []})"));
    QueryResult loop = shop.mongo().find("shop", "loop", "{}");
    EXPECT_FALSE(loop.status);
    EXPECT_NE(loop.status.message.find("view cycle"), std::string::npos) << loop.status.message;
}

TEST(MongoDriver, APipelineThatIsNotAnArrayOrThatTheServerRefusesFails)
{
    ShopServer shop;
    ASSERT_TRUE(shop.connection);
    struct Case {
        const char *pipeline;
        const char *message;
    };
    // The first three texts are not one JSON array and fail with the same message about their
    // form. The last two are well-formed arrays that fail on what they contain, an unknown stage
    // and an unknown operator.
    const Case cases[] = {
        {R"({"$match": {}})", "is not a valid JSON array"},
        {"[{\"$match\": ", "is not a valid JSON array"},
        // Text after the array cannot smuggle in another field.
        {R"([], "other": 1)", "is not a valid JSON array"},
        {R"([{"$lookup": {"from": "customers"}}])", "Unrecognized pipeline stage name"},
        {R"([{"$match": {"qty": {"$where": "1"}}}])", "unknown operator"},
    };
    for (const Case &c : cases) {
        QueryResult result = shop.mongo().aggregate("shop", "orders", c.pipeline);
        EXPECT_FALSE(result.status) << c.pipeline;
        EXPECT_NE(result.status.message.find(c.message), std::string::npos) << result.status.message;
    }
    // For find the rule is the other way round: a filter has to be a document, so an array is
    // refused.
    EXPECT_FALSE(shop.mongo().find("shop", "orders", "[1]").status);
}

// Explain sends the pipeline as data inside the explain command and hands
// back the server's reply; what the server refuses is a failure with its
// message.
TEST(MongoDriver, ExplainGivesTheServersPlanOfAPipeline)
{
    ShopServer shop;
    ASSERT_TRUE(shop.connection);
    std::string explained;
    ASSERT_TRUE(shop.mongo().explainAggregate("shop", "orders", R"([{"$match": {"status": "open"}}])", explained));
    EXPECT_NE(explained.find("COLLSCAN"), std::string::npos) << explained;
    EXPECT_NE(explained.find(R"("aggregate" : "orders")"), std::string::npos) << explained;
    EXPECT_NE(explained.find(R"("$match" : { "status" : "open" })"), std::string::npos) << explained;
    for (const char *refused : {R"({"$match": {}})", R"([{"$nowhere": {}}])"}) {
        // The string still holds the plan from the successful call when the first refusal comes,
        // so the check for empty shows that a failure clears it and an old plan cannot pass for
        // the new answer.
        const Status status = shop.mongo().explainAggregate("shop", "orders", refused, explained);
        EXPECT_FALSE(status) << refused;
        EXPECT_TRUE(explained.empty()) << refused;
    }
}

// Uses 250 documents, more than the server sends at once, so that reading on, stopping early and
// cancelling each meet a cursor that is still open.
TEST(MongoDriver, LongResultsComeInBatchesAndAnUnfinishedCursorIsClosed)
{
    zelmora_test::MongoStandIn server;
    std::string documents;
    for (int i = 0; i < 250; ++i)
        documents += (i ? "," : "") + std::string("{\"_id\": ") + std::to_string(i) + "}";
    ASSERT_TRUE(server.loadFixture("{\"big\": {\"rows\": [" + documents + "]}}"));
    Status status;
    auto connection = DriverRegistry::open(mongoSettings(server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    auto &mongo = static_cast<MongoConnection &>(*connection);

    QueryResult all = mongo.aggregate("big", "rows", "[]");
    ASSERT_TRUE(all.status) << all.status.message;
    EXPECT_EQ(all.store->rowCount(), 250);
    // At least one further batch is asked for; the exact number is left open, so the test does not
    // depend on the batch size. A cursor read to its end is closed by the server, hence no kill.
    EXPECT_GE(server.commandCount("getMore"), 1);
    EXPECT_EQ(server.killedCursors(), 0);

    QueryResult some = mongo.aggregate("big", "rows", "[]", 120);
    ASSERT_TRUE(some.status) << some.status.message;
    EXPECT_EQ(some.store->rowCount(), 120);
    // The cursor left open on the server is killed, not left behind.
    EXPECT_EQ(server.killedCursors(), 1);

    // A cancel from another thread ends a slow read between two batches.
    // The cancel comes while the server holds back its first batch, and
    // is judged by the batches asked for after it, not by the clock: the
    // whole read needs more of them.
    server.setReplyDelay(std::chrono::milliseconds(2000));
    // The counters run on from the two reads above, so the cancelled read is judged by the
    // difference from these values. They must be taken before the canceller starts, or it could
    // miss the new aggregate.
    const int batchesBefore = server.commandCount("getMore");
    const int readsBefore = server.commandCount("aggregate");
    // The thread waits until the server has counted the new aggregate and then cancels, while the
    // reply is held back for two seconds. The ten-second limit lets the loop end even if the
    // command never arrives, so join cannot wait forever.
    std::thread canceller([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.commandCount("aggregate") == readsBefore && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        connection->cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    QueryResult cancelled = mongo.aggregate("big", "rows", "[]");
    // The join comes before the checks, since destroying a std::thread that is still joinable ends
    // the program. For the same reason no ASSERT, which would return early, may stand between the
    // start of the thread and this line.
    canceller.join();
    EXPECT_FALSE(cancelled.status);
    EXPECT_EQ(cancelled.status.message, MongoConnection::CancelledMessage);
    // No getMore after the cancel means the read stopped after the delayed first batch. The time
    // limit below only guards against a hang.
    EXPECT_EQ(server.commandCount("getMore"), batchesBefore);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(15000));
}
