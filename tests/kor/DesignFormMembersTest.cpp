// Members of the facade over design forms, connection forms, identifier
// lists and data sources, each called through the facade on a real
// connection or document: the sample database, a charts workspace made from
// it, or a PostgreSQL or MariaDB test server. What one cannot do here it
// refuses with an error box that says why, never with a silent failure.
#include "ChartsWorkspaceTestSupport.h"
#include "MongoStandIn.h"
#include "SqlDialectTestSupport.h"

#include <unistd.h>

#include <functional>

namespace {

using namespace chartstest;
using sqldialect_test::ServerKind;

// Property indexes, as list() and designFormObtainQueryScript take them: the first belongs to a
// schema object, the second to a view.
constexpr qint32 SchemaViews = 16;
constexpr qint32 ViewDefinition = 4;
// A MongoDB connection's settings and a member of its list.
constexpr qint32 MongoReplicaSetName = 28;
// These index the settings object of a MongoDB connection. Other systems number theirs
// differently, so they must not be used on the settings of a PostgreSQL form.
constexpr qint32 MongoHostname = 29;
constexpr qint32 MongoPort = 31;
constexpr qint32 MongoConnMethod = 24;
constexpr qint32 MongoMemberList = 32;
// These index one entry of the member list, not the settings object that holds it. The PostgreSQL
// test uses them too, as its entries are of the same type.
constexpr qint32 MemberHostname = 0, MemberPort = 1, MemberStatus = 2, MemberState = 3;

// A handed-over text as a string, given back to the library; "<nil>" for none.
std::string taken(char *text)
{
    // Copied first, because the text may not be read once stringFree has released it.
    const std::string copy = text ? std::string(text) : std::string("<nil>");
    kor::stringFree(text);
    return copy;
}

// The checks in the member table are lambdas outside the class, so what they call has to be public
// here; the using lines open up the inherited names for them.
class DesignFormMembersTest : public ChartsWorkspaceTest {
public:
    // What the rows of the member table use.
    using ChartsWorkspaceTest::errors;
    using ChartsWorkspaceTest::errorsText;
    using ChartsWorkspaceTest::facade;
    using ChartsWorkspaceTest::forgetErrors;
    using ChartsWorkspaceTest::localProject;
    using ChartsWorkspaceTest::newService;
    using ChartsWorkspaceTest::queryDataSource;
    using ChartsWorkspaceTest::readString;
    using ChartsWorkspaceTest::sampleServer;
    using ChartsWorkspaceTest::services;

    // Fetches the children of the sample connection and returns its schema "main". The result is
    // read from the list after the post has arrived, since the fetch goes on after the call
    // returns.
    void *sampleSchema()
    {
        // Earlier posts are dropped first; otherwise the wait below could be met by a post from a
        // previous fetch.
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(sampleServer()));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", sampleServer()));
        return named(list(sampleServer(), ServerSchemas), "main");
    }
    // Goes one level deeper than sampleSchema: schema first, then its views. The failures in here
    // do not end the test, so a caller that needs the view checks the pointer before using it.
    void *sampleView(const std::string &name)
    {
        void *schema = sampleSchema();
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchViews(schema, true));
        EXPECT_TRUE(waitForPost("SchemaObjectListFetched", schema));
        return named(list(schema, SchemaViews), name);
    }
    // A connection editor of the system whose settings reach host:port as
    // a replica set with that one member listed.
    void *connectionForm(TCMFormType formType, TCMObjectType serverType, std::uint32_t port)
    {
        // The form is set up in a fixed order: created, given its holder, prepared with a new
        // object of the wanted type, opened, fetched and its working copy completed. The settings
        // are read and written after that.
        void *form = facade.createFormService(formType);
        services.push_back(form);
        facade.setFormServiceUsingHolder(form, localProject());
        facade.designFormPrepareNewObject(form, localProject(), serverType);
        facade.openFormService(form);
        EXPECT_TRUE(facade.designFormFetch(form));
        facade.connFormCompleteWorkingCopy(form);
        // For the other systems the form is returned with its defaults and port is not used, which
        // is why callers pass 0 for them.
        if (serverType != Server_MONGODB)
            return form;
        void *settings = connectionSettings(form);
        writeString(settings, MongoHostname, "127.0.0.1");
        writeInt(settings, MongoConnMethod, ConnMethodReplicaSet_MONGODB);
        // A write takes place between beginReadWriteAccess and endAccess. The new member is
        // inserted through the accessor of the settings, and that one is closed before the member
        // itself is opened for writing.
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, MongoPort, port, -1);
        void *member = kor::objectInsertNewObject(facade.FCCHandle, accessor, MongoMemberList,
                                                  ServerSettingsMemberEntry, -1);
        facade.endAccess(accessor);
        writeString(member, MemberHostname, "127.0.0.1");
        accessor = facade.beginReadWriteAccess(member);
        kor::objectWriteUInt(accessor, MemberPort, port, -1);
        facade.endAccess(accessor);
        return form;
    }
    // Reads the settings from the form's dirty object, so what a test writes and what discovery
    // changes are both seen here without saving.
    void *connectionSettings(void *form) { return readObject(facade.designFormGetDirtyObjectRef(form), ServerSettings); }
    // The member list: "host port status state" each.
    std::vector<std::string> members(void *form)
    {
        std::vector<std::string> rows;
        for (void *member : list(connectionSettings(form), MongoMemberList)) {
            void *accessor = facade.beginReadAccess(member);
            const std::uint32_t port = kor::objectReadUInt(accessor, MemberPort, -1);
            facade.endAccess(accessor);
            rows.push_back(readString(member, MemberHostname) + " " + std::to_string(port) + " " +
                           std::to_string(readInt(member, MemberStatus)) + " " + readString(member, MemberState));
        }
        return rows;
    }

    // One error box, whose text holds expected.
    void expectOneErrorSaying(const std::string &expected)
    {
        // Counts the boxes since the last forgetErrors, so that has to be called right before the
        // step under test. The ASSERT leaves just this helper; the test goes on after it.
        const std::vector<std::string> shown = errors();
        ASSERT_EQ(shown.size(), 1u) << errorsText();
        EXPECT_NE(shown.front().find(expected), std::string::npos) << shown.front();
    }
};

// ---- One row per member that answered its failure value before --------------------------------------------

struct MemberCase {
    // Names the row, and without its spaces becomes part of the test's name, so it has to stay
    // unique in the table.
    const char *member;
    // Receives the running fixture, through which it reaches the facade, the sample database and
    // the error boxes.
    std::function<void(DesignFormMembersTest &)> check;
};

// A row calls its member with input it can serve, or with input it must refuse, and checks the
// result or the text of the error box. To cover another member, add a row; the tests are made from
// the table.
const MemberCase memberCases[] = {
    {"designFormGetControlService",
     [](DesignFormMembersTest &t) {
         void *service = t.newService();
         void *general = t.facade.designFormGetControlService(service, ObjectDesignControlServiceKeyCatalogDesignSnowflake_General);
         EXPECT_NE(general, nullptr);
         // Asking twice with the same key has to give the same object, not a second one.
         EXPECT_EQ(t.facade.designFormGetControlService(service, ObjectDesignControlServiceKeyCatalogDesignSnowflake_General), general);
         void *advanced = t.facade.designFormGetControlService(service, ObjectDesignControlServiceKeyCatalogDesignSnowflake_Advanced);
         EXPECT_NE(advanced, nullptr);
         EXPECT_NE(advanced, general);
         // The count of keys is one past the last valid key, so nothing may be found for it.
         EXPECT_EQ(t.facade.designFormGetControlService(
                       service, TCMObjectDesignControlServiceKey(TCMObjectDesignControlServiceKeyCount)),
                   nullptr);
     }},
    {"designFormSchemaCreate",
     [](DesignFormMembersTest &t) {
         t.forgetErrors();
         EXPECT_FALSE(t.facade.designFormSchemaCreate(t.sampleServer(), QStringLiteral("extra")));
         t.expectOneErrorSaying("Creating schemas is not available");
     }},
    {"designFormObtainQueryScript",
     [](DesignFormMembersTest &t) {
         // The view's definition is a CREATE VIEW statement; the call gives the query inside it.
         // With true the same query comes back behind EXPLAIN QUERY PLAN, and a property index the
         // view does not have gives no text.
         void *view = t.sampleView("order_totals");
         ASSERT_NE(view, nullptr);
         const std::string query = taken(t.facade.designFormObtainQueryScript(view, ViewDefinition, false));
         EXPECT_EQ(query.rfind("SELECT", 0), 0u) << query;
         EXPECT_EQ(taken(t.facade.designFormObtainQueryScript(view, ViewDefinition, true)),
                   "EXPLAIN QUERY PLAN " + query);
         EXPECT_EQ(taken(t.facade.designFormObtainQueryScript(view, 9999, false)), "<nil>");
     }},
    {"designFormGuessStageExpression",
     [](DesignFormMembersTest &t) {
         EXPECT_EQ(taken(t.facade.designFormGuessStageExpression("$limit", ccMONGODB, 0)), "10");
         // Blanks around the stage name are ignored, and the quotes belong to the suggested
         // expression. An unknown stage or a connection that is not MongoDB gives nothing.
         EXPECT_EQ(taken(t.facade.designFormGuessStageExpression(" $unwind ", ccMONGODB, 0)), "\"$field\"");
         EXPECT_EQ(taken(t.facade.designFormGuessStageExpression("$nosuchstage", ccMONGODB, 0)), "<nil>");
         EXPECT_EQ(taken(t.facade.designFormGuessStageExpression("$limit", ccPGSQL, 0)), "<nil>");
     }},
    {"designFormObtainExecFunctionScript",
     [](DesignFormMembersTest &t) {
         // SQLite has no stored routines.
         EXPECT_EQ(taken(t.facade.designFormObtainExecFunctionScript(t.sampleSchema(), QStringLiteral("f(1)"))),
                   "<nil>");
     }},
    {"designFormObtainJSONSchemaPropertySupport",
     [](DesignFormMembersTest &t) {
         void *view = t.sampleView("order_totals");
         ASSERT_NE(view, nullptr);
         // The result is a set of bits indexed by property: bit 0 for the name, bit 4 for the
         // definition. A null object gives an empty set.
         const auto scalars = t.facade.designFormObtainJSONSchemaPropertySupport(view, 0);
         EXPECT_TRUE(scalars.test(0));              // its name
         EXPECT_TRUE(scalars.test(ViewDefinition)); // its definition
         EXPECT_FALSE(scalars.test(5));             // its fields: objects, not values
         EXPECT_TRUE(t.facade.designFormObtainJSONSchemaPropertySupport(nullptr, 0).none());
     }},
    {"designFormObtainClipboardText",
     [](DesignFormMembersTest &t) {
         void *service = t.newService();
         void *totals = t.sampleView("order_totals");
         void *sales = t.sampleView("monthly_sales");
         const std::string text = taken(t.facade.designFormObtainClipboardText(service, {totals, sales}));
         // The statements have to come in the order in which the objects were passed, totals
         // before sales, with one blank line between them.
         const std::size_t first = text.find("CREATE VIEW order_totals");
         const std::size_t second = text.find("CREATE VIEW monthly_sales");
         EXPECT_NE(first, std::string::npos) << text;
         EXPECT_NE(second, std::string::npos) << text;
         EXPECT_LT(first, second);
         EXPECT_NE(text.find("\n\nCREATE VIEW monthly_sales"), std::string::npos) << text;
         // Nothing to copy gives no text at all rather than an empty one.
         EXPECT_EQ(taken(t.facade.designFormObtainClipboardText(service, {})), "<nil>");
     }},
    {"connFormDiscoverMembers",
     [](DesignFormMembersTest &t) {
         zelmora_test::MongoStandIn mongo;
         const std::string self = "127.0.0.1:" + std::to_string(mongo.port());
         // Nothing listens on ports 1 and 2.
         mongo.setReplicaSet("rs0", {self, "127.0.0.1:1"}, {"127.0.0.1:2"});
         void *form = t.connectionForm(FormTypeConnForm_MONGODB, Server_MONGODB, std::uint32_t(mongo.port()));
         t.forgetErrors();
         ASSERT_TRUE(t.facade.connFormDiscoverMembers(form)) << t.errorsText();
         const std::string online = std::to_string(ServerSettingsMemberStatusOnline);
         const std::string offline = std::to_string(ServerSettingsMemberStatusOffline);
         // State and status have different sources: the state is what the replica set reports, the
         // status tells whether the member itself could be reached. So the members on ports 1 and
         // 2 are offline and still SECONDARY and ARBITER.
         EXPECT_EQ(t.members(form), (std::vector<std::string>{"127.0.0.1 " + std::to_string(mongo.port()) + " " +
                                                                  online + " PRIMARY",
                                                              "127.0.0.1 1 " + offline + " SECONDARY",
                                                              "127.0.0.1 2 " + offline + " ARBITER"}));
         // Discovery also fills in the name of the replica set, which connectionForm leaves unset.
         EXPECT_EQ(t.readString(t.connectionSettings(form), MongoReplicaSetName), "rs0");
     }},
    {"freeObjectIdentifiers",
     [](DesignFormMembersTest &t) {
         void *identifiers = kor::stringVectorCreate();
         kor::stringVectorAdd(identifiers, "customers");
         t.facade.freeObjectIdentifiers(identifiers); // the sanitizer reports a list not released
         // A null list has to be accepted as well; the row passes if the call simply returns.
         t.facade.freeObjectIdentifiers(nullptr);
     }},
    {"chartsWorkspaceFormChangeLinkedFilePath",
     [](DesignFormMembersTest &t) {
         void *service = t.newService();
         // This data source comes from a query and not from an imported file, so there is no
         // linked path to change.
         void *dataSource = t.queryDataSource(service, QStringLiteral("DS"), QStringLiteral("SELECT 1 AS one"));
         t.forgetErrors();
         EXPECT_FALSE(t.facade.chartsWorkspaceFormChangeLinkedFilePath(service, dataSource, nullptr,
                                                                       QStringLiteral("/tmp/other.csv")));
         t.expectOneErrorSaying("Only the connection of a file imported into the data source");
     }},
    {"chartsWorkspaceFormAddFieldToDataStructureSetting and RemoveFieldInDataStructureSetting",
     [](DesignFormMembersTest &t) {
         void *service = t.newService();
         void *dataSource = t.queryDataSource(service, QStringLiteral("DS"), QStringLiteral("SELECT 1 AS one"));
         t.forgetErrors();
         EXPECT_FALSE(t.facade.chartsWorkspaceFormAddFieldToDataStructureSetting(service, dataSource, nullptr,
                                                                                  QStringLiteral("one")));
         EXPECT_FALSE(t.facade.chartsWorkspaceFormRemoveFieldInDataStructureSetting(service, dataSource, nullptr,
                                                                                     QStringLiteral("one")));
         // Both calls are refused and the boxes are not cleared between them, so two are expected,
         // one for each call.
         EXPECT_EQ(t.errors().size(), 2u) << t.errorsText();
     }},
    {"chartsWorkspaceFormAddJoinTreeAggregationPipelineNode and UpdateJoinTreeAggregationPipelineNode",
     [](DesignFormMembersTest &t) {
         void *service = t.newService();
         void *dataSource = t.queryDataSource(service, QStringLiteral("DS"), QStringLiteral("SELECT 1 AS one"));
         t.forgetErrors();
         EXPECT_FALSE(t.facade.chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(service, dataSource, nullptr,
                                                                                      nullptr, QStringLiteral("P")));
         t.expectOneErrorSaying("not open in a pipeline designer");
         // Cleared between the two calls, so that the second check counts its own box and not the
         // one from the call before.
         t.forgetErrors();
         EXPECT_FALSE(t.facade.chartsWorkspaceFormUpdateJoinTreeAggregationPipelineNode(service, dataSource, nullptr,
                                                                                         nullptr, nullptr));
         t.expectOneErrorSaying("not open in a pipeline designer");
         // The tree keeps its one query node.
         EXPECT_EQ(t.facade.chartsWorkspaceFormObtainJoinTreeNodeCount(service, dataSource), 1u);
     }},
};

// Joins the fixture with the table: gtest makes one test, with a fresh fixture, from each row of
// memberCases.
class MemberTable : public DesignFormMembersTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(MemberTable, DoesItsWorkOrSaysWhyNot) { GetParam().check(*this); }

INSTANTIATE_TEST_SUITE_P(Members, MemberTable, ::testing::ValuesIn(memberCases),
                         [](const ::testing::TestParamInfo<MemberCase> &info) {
                             // gtest allows just letters, digits and underscores in these names,
                             // while two rows join their members with " and ". Dropping the other
                             // characters turns "a and b" into "aandb".
                             std::string name;
                             for (const char c : std::string(info.param.member))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// Runs discovery against connections that cannot answer it. Each case expects one box with its own
// reason and, for MongoDB, the member list exactly as it was before the call.
TEST_F(DesignFormMembersTest, MemberDiscoverySaysWhyItFindsNoneAndKeepsTheListAsItWas)
{
    zelmora_test::MongoStandIn standalone;
    // Port 1 stands for an address where nothing listens, and 0 is passed where connectionForm
    // does not use the port. The tunnel case names the same reachable server as the first one, so
    // its refusal comes from the SSH setting and not from the address.
    const struct {
        const char *what;
        TCMFormType formType;
        TCMObjectType serverType;
        std::uint32_t port;
        const char *error;
        bool throughSshTunnel = false; // asking the members directly would go round it
    } cases[] = {
        {"a server of no replica set", FormTypeConnForm_MONGODB, Server_MONGODB, std::uint32_t(standalone.port()),
         "belongs to no replica set"},
        {"no server at the address", FormTypeConnForm_MONGODB, Server_MONGODB, 1, "MongoDB: "},
        {"a PostgreSQL connection of one host", FormTypeConnForm_PGSQL, Server_PGSQL, 0,
         "The connection lists no hosts"},
        {"a system without members", FormTypeConnForm_MYSQL, Server_MYSQL, 0,
         "Discovering members is not available for MySQL connections."},
        {"a connection through an SSH tunnel", FormTypeConnForm_MONGODB, Server_MONGODB,
         std::uint32_t(standalone.port()), "through a tunnel cannot be discovered", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        void *form = connectionForm(c.formType, c.serverType, c.port);
        // Switches the tunnel on in the finished settings. It has to happen before the list is
        // remembered and before the errors are cleared.
        if (c.throughSshTunnel) {
            constexpr qint32 MongoUseSSH = 47;
            void *accessor = facade.beginReadWriteAccess(connectionSettings(form));
            kor::objectWriteBool(accessor, MongoUseSSH, 1, -1);
            facade.endAccess(accessor);
        }
        // members() reads the list at the MongoDB index, which means something else in the
        // settings of the other systems, so for those the list is not compared.
        const std::vector<std::string> before = c.serverType == Server_MONGODB ? members(form) : std::vector<std::string>{};
        forgetErrors();
        EXPECT_FALSE(facade.connFormDiscoverMembers(form));
        expectOneErrorSaying(c.error);
        if (c.serverType == Server_MONGODB) {
            EXPECT_EQ(members(form), before);
        }
    }
}

// Each host of a PostgreSQL multi-host connection is asked on its own: the
// test server answers as the primary, a port where nothing listens stays
// listed but offline, and the typed ports are kept.
TEST_F(DesignFormMembersTest, PostgresMemberDiscoveryAsksEachHostForItsRole)
{
    const std::optional<kordrivers_test::TestServer> server = kordrivers_test::testServer("PG");
    if (!server)
        GTEST_SKIP() << "no PostgreSQL test server";
    // Indexes into the settings of a PostgreSQL connection; the entries of its list still use the
    // Member constants above.
    constexpr qint32 PgMemberList = 20, PgUsername = 21, PgPassword = 22, PgInitialDatabase = 26;
    // For PostgreSQL connectionForm writes no host and no member, so the account and both hosts
    // are filled in here.
    void *form = connectionForm(FormTypeConnForm_PGSQL, Server_PGSQL, 0);
    void *settings = connectionSettings(form);
    writeString(settings, PgUsername, server->user);
    writeString(settings, PgInitialDatabase, server->database);
    writeString(settings, PgPassword, server->password);
    void *accessor = nullptr;
    // Two entries with the same host: one with the server's own port, one with port 1, where no
    // server answers.
    for (const int port : {server->port, 1}) {
        accessor = facade.beginReadWriteAccess(settings);
        void *member = kor::objectInsertNewObject(facade.FCCHandle, accessor, PgMemberList, ServerSettingsMemberEntry, -1);
        facade.endAccess(accessor);
        writeString(member, MemberHostname, server->host);
        accessor = facade.beginReadWriteAccess(member);
        kor::objectWriteUInt(accessor, MemberPort, std::uint32_t(port), -1);
        facade.endAccess(accessor);
    }
    forgetErrors();
    // One host that does not answer must not make the whole discovery fail.
    ASSERT_TRUE(facade.connFormDiscoverMembers(form)) << errorsText();
    // Built here in the same form as by members(), which cannot be used because it reads the list
    // at the MongoDB index.
    std::vector<std::string> rows;
    for (void *member : list(settings, PgMemberList)) {
        accessor = facade.beginReadAccess(member);
        const std::uint32_t port = kor::objectReadUInt(accessor, MemberPort, -1);
        facade.endAccess(accessor);
        rows.push_back(readString(member, MemberHostname) + " " + std::to_string(port) + " " +
                       std::to_string(readInt(member, MemberStatus)) + " " + readString(member, MemberState));
    }
    // The second row ends in a blank because a host that was not reached has no state. The ports
    // are still those written above.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        server->host + " " + std::to_string(server->port) + " " +
                            std::to_string(ServerSettingsMemberStatusOnline) + " primary",
                        server->host + " 1 " + std::to_string(ServerSettingsMemberStatusOffline) + " "}));
    // The unreachable host shows in its status alone and not as an error box.
    EXPECT_TRUE(errors().empty()) << errorsText();
}

// The name holds the word "as" twice and double quotes, so a search for the first "as" in the
// definition would stop inside the name and return a piece of it instead of the query.
TEST_F(DesignFormMembersTest, AViewDefinitionWithQuotedNamesGivesTheQueryAfterItsAs)
{
    void *schema = sampleSchema();
    ASSERT_TRUE(kor::objectRename(facade.FCCHandle, sampleView("order_totals"), "as \"view\" as")) << errorsText();
    // The view is looked up again under its new name, which also shows that the rename has reached
    // the schema's list.
    void *view = named(list(schema, SchemaViews), "as \"view\" as");
    ASSERT_NE(view, nullptr);
    const std::string query = taken(facade.designFormObtainQueryScript(view, ViewDefinition, false));
    EXPECT_EQ(query.rfind("SELECT", 0), 0u) << query;
}

// ---- Schemas and routine statements on the server systems ------------------------------------------------

struct ServerSystem {
    // Used three ways: to find the test server, to name the connection and as the suffix of the
    // test's name.
    const char *kind;
    ServerKind client;
    TCCConnType connType;
    // Property indexes in the settings of this system's connections. They differ between the two:
    // the user is at 21 for Postgres and at 20 for MariaDb, whose initialDatabase is -1.
    qint32 host, port, user, password, initialDatabase;
    qint32 serverChildren;
    const char *schemaQuery; // lists the schemas (databases) named like the test's
    const char *routineStatement; // what designFormObtainExecFunctionScript gives for f(1, 'a') in the holder
};

// The tests take these objects by pointer, so they have to live as long as the test program; at
// namespace scope they do.
const ServerSystem Postgres{"PG", ServerKind::Postgres, ccPGSQL, 18, 19, 21, 22, 26, 45,
                            "SELECT nspname FROM pg_namespace WHERE nspname LIKE 's35%'",
                            "SELECT * FROM \"f\"(1, 'a');"};
const ServerSystem MariaDb{"MARIADB", ServerKind::MariaDb, ccMARIADB, 18, 19, 20, 21, -1, 43,
                           "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE 's35%'",
                           "CALL `f`(1, 'a');"};

// Runs a test once per server system and keeps the server free of the test's schema, before it as
// well as after it.
class ServerDesignMembersTest : public DesignFormMembersTest, public ::testing::WithParamInterface<const ServerSystem *> {
protected:
    void SetUp() override
    {
        DesignFormMembersTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before the server is touched.
        if (HasFatalFailure())
            return;
        ZELMORA_REQUIRE_SERVER(system().kind, server);
        // Clears what an interrupted run with the same process id may have left; otherwise the
        // first create would be refused as a duplicate.
        dropSchema();
    }
    void TearDown() override
    {
        // Without a server there is nothing to clean up, and *server must not be read. The schema
        // is dropped before the base class takes its own parts down.
        if (server)
            dropSchema();
        DesignFormMembersTest::TearDown();
    }
    const ServerSystem &system() const { return *GetParam(); }
    // The blank and the double quote force correct quoting, and the process id keeps test runs on
    // the same machine apart. For process 42 the name is s35 x"y_42.
    std::string schemaName() const { return "s35 x\"y_" + std::to_string(getpid()); }
    void dropSchema()
    {
        // Quotes the name by hand, independently of the library under test. PostgreSQL encloses
        // names in double quotes and doubles one inside, "s35 x""y_42"; MariaDB uses backticks,
        // where a double quote needs no care.
        const std::string quoted = system().connType == ccPGSQL ? "\"s35 x\"\"y_" + std::to_string(getpid()) + "\""
                                                                 : "`s35 x\"y_" + std::to_string(getpid()) + "`";
        sqldialect_test::runClient(system().client, *server,
                                   (system().connType == ccPGSQL ? "DROP SCHEMA IF EXISTS " : "DROP DATABASE IF EXISTS ") +
                                       quoted);
    }
    std::vector<std::string> schemasOnServer()
    {
        const sqldialect_test::Answer answer = sqldialect_test::runClient(system().client, *server, system().schemaQuery);
        EXPECT_TRUE(answer.ok) << answer.error;
        std::vector<std::string> names;
        // The query lists everything that starts with s35, which may include schemas of other
        // runs. Just the exact name counts; empty rows and null cells are passed over before they
        // are read.
        for (const auto &row : answer.rows)
            if (!row.empty() && row[0] && *row[0] == schemaName())
                names.push_back(*row[0]);
        return names;
    }
    void *connection()
    {
        // The connection is named after the system, such as "s35 PG", and uses the indexes from
        // system() to write the server's address and account.
        return serverConnection(system(), *server, "s35 " + std::string(system().kind), server->password);
    }

    std::optional<kordrivers_test::TestServer> server;
};

TEST_P(ServerDesignMembersTest, ASchemaWithAQuoteInItsNameIsCreatedOnTheServer)
{
    void *made = connection();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(facade.designFormSchemaCreate(made, QString::fromStdString(schemaName()))) << errorsText();
    // Asks the server through its own client and not through the library, so the name is compared
    // as the server really stored it.
    EXPECT_EQ(schemasOnServer(), std::vector<std::string>{schemaName()});
    // A second time the server refuses, and its reason is shown.
    forgetErrors();
    EXPECT_FALSE(facade.designFormSchemaCreate(made, QString::fromStdString(schemaName())));
    // The text is the server's own and differs between systems, so just the number of boxes is
    // checked.
    EXPECT_EQ(errors().size(), 1u);
}

TEST_P(ServerDesignMembersTest, ARoutineCallBecomesTheSystemsRunStatement)
{
    void *made = connection();
    ASSERT_NE(made, nullptr);
    // The same call text gives a SELECT from the function on PostgreSQL and a CALL on MariaDB. The
    // name is quoted in the system's way, while the arguments stay as typed.
    EXPECT_EQ(taken(facade.designFormObtainExecFunctionScript(made, QStringLiteral("f(1, 'a')"))),
              system().routineStatement);
    // Nothing but blanks names no routine, so there is no statement to give.
    EXPECT_EQ(taken(facade.designFormObtainExecFunctionScript(made, QStringLiteral("  "))), "<nil>");
}

// The suffix is the system's kind, so the tests end in /PG and /MARIADB rather than in a bare
// number.
INSTANTIATE_TEST_SUITE_P(Systems, ServerDesignMembersTest, ::testing::Values(&Postgres, &MariaDb),
                         [](const ::testing::TestParamInfo<const ServerSystem *> &info) {
                             return std::string(info.param->kind);
                         });

} // namespace
