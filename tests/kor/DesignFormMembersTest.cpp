// Members of the facade over design forms, connection forms, identifier
// lists and data sources, each called through the facade on a real
// connection or document: the sample database, a charts workspace made from
// it, or a PostgreSQL or MariaDB test server. What one cannot do here it
// refuses with an error box that says why, never with a silent failure.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <unistd.h>

#include <functional>

namespace {

using namespace chartstest;
using sqldialect_test::ServerKind;

constexpr qint32 SchemaViews = 16;
constexpr qint32 ViewDefinition = 4;

// A handed-over text as a string, given back to the library; "<nil>" for none.
std::string taken(char *text)
{
    const std::string copy = text ? std::string(text) : std::string("<nil>");
    kor::stringFree(text);
    return copy;
}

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
    using ChartsWorkspaceTest::sampleServer;
    using ChartsWorkspaceTest::services;

    void *sampleSchema()
    {
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(sampleServer()));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", sampleServer()));
        return named(list(sampleServer(), ServerSchemas), "main");
    }
    void *sampleView(const std::string &name)
    {
        void *schema = sampleSchema();
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchViews(schema, true));
        EXPECT_TRUE(waitForPost("SchemaObjectListFetched", schema));
        return named(list(schema, SchemaViews), name);
    }
    // One error box, whose text holds expected.
    void expectOneErrorSaying(const std::string &expected)
    {
        const std::vector<std::string> shown = errors();
        ASSERT_EQ(shown.size(), 1u) << errorsText();
        EXPECT_NE(shown.front().find(expected), std::string::npos) << shown.front();
    }
};

// ---- One row per member that answered its failure value before --------------------------------------------

struct MemberCase {
    const char *member;
    std::function<void(DesignFormMembersTest &)> check;
};

const MemberCase memberCases[] = {
    {"designFormGetControlService",
     [](DesignFormMembersTest &t) {
         void *service = t.newService();
         void *general = t.facade.designFormGetControlService(service, ObjectDesignControlServiceKeyCatalogDesignSnowflake_General);
         EXPECT_NE(general, nullptr);
         EXPECT_EQ(t.facade.designFormGetControlService(service, ObjectDesignControlServiceKeyCatalogDesignSnowflake_General), general);
         void *advanced = t.facade.designFormGetControlService(service, ObjectDesignControlServiceKeyCatalogDesignSnowflake_Advanced);
         EXPECT_NE(advanced, nullptr);
         EXPECT_NE(advanced, general);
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
         const std::size_t first = text.find("CREATE VIEW order_totals");
         const std::size_t second = text.find("CREATE VIEW monthly_sales");
         EXPECT_NE(first, std::string::npos) << text;
         EXPECT_NE(second, std::string::npos) << text;
         EXPECT_LT(first, second);
         EXPECT_NE(text.find("\n\nCREATE VIEW monthly_sales"), std::string::npos) << text;
         EXPECT_EQ(taken(t.facade.designFormObtainClipboardText(service, {})), "<nil>");
     }},
    {"connFormDiscoverMembers",
     [](DesignFormMembersTest &t) {
         void *form = t.facade.createFormService(FormTypeConnForm_MONGODB);
         t.services.push_back(form);
         t.facade.setFormServiceUsingHolder(form, t.localProject());
         t.facade.designFormPrepareNewObject(form, t.localProject(), Server_MONGODB);
         t.facade.openFormService(form);
         ASSERT_TRUE(t.facade.designFormFetch(form));
         t.forgetErrors();
         EXPECT_FALSE(t.facade.connFormDiscoverMembers(form));
         t.expectOneErrorSaying("Discovering members is not available for MongoDB connections.");
     }},
    {"freeObjectIdentifiers",
     [](DesignFormMembersTest &t) {
         void *identifiers = kor::stringVectorCreate();
         kor::stringVectorAdd(identifiers, "customers");
         t.facade.freeObjectIdentifiers(identifiers); // the sanitizer reports a list not released
         t.facade.freeObjectIdentifiers(nullptr);
     }},
    {"chartsWorkspaceFormChangeLinkedFilePath",
     [](DesignFormMembersTest &t) {
         void *service = t.newService();
         void *dataSource = t.queryDataSource(service, QStringLiteral("DS"), QStringLiteral("SELECT 1 AS one"));
         t.forgetErrors();
         EXPECT_FALSE(t.facade.chartsWorkspaceFormChangeLinkedFilePath(service, dataSource, nullptr,
                                                                       QStringLiteral("/tmp/other.csv")));
         t.expectOneErrorSaying("importing it again");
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
         EXPECT_EQ(t.errors().size(), 2u) << t.errorsText();
     }},
    {"chartsWorkspaceFormAddJoinTreeAggregationPipelineNode and UpdateJoinTreeAggregationPipelineNode",
     [](DesignFormMembersTest &t) {
         void *service = t.newService();
         void *dataSource = t.queryDataSource(service, QStringLiteral("DS"), QStringLiteral("SELECT 1 AS one"));
         t.forgetErrors();
         EXPECT_FALSE(t.facade.chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(service, dataSource, nullptr,
                                                                                      nullptr, QStringLiteral("P")));
         t.expectOneErrorSaying("Aggregation pipelines read MongoDB collections");
         t.forgetErrors();
         EXPECT_FALSE(t.facade.chartsWorkspaceFormUpdateJoinTreeAggregationPipelineNode(service, dataSource, nullptr,
                                                                                         nullptr, nullptr));
         t.expectOneErrorSaying("Aggregation pipelines read MongoDB collections");
         // The tree keeps its one query node.
         EXPECT_EQ(t.facade.chartsWorkspaceFormObtainJoinTreeNodeCount(service, dataSource), 1u);
     }},
};

class MemberTable : public DesignFormMembersTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(MemberTable, DoesItsWorkOrSaysWhyNot) { GetParam().check(*this); }

INSTANTIATE_TEST_SUITE_P(Members, MemberTable, ::testing::ValuesIn(memberCases),
                         [](const ::testing::TestParamInfo<MemberCase> &info) {
                             std::string name;
                             for (const char c : std::string(info.param.member))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

TEST_F(DesignFormMembersTest, AViewDefinitionWithQuotedNamesGivesTheQueryAfterItsAs)
{
    void *schema = sampleSchema();
    ASSERT_TRUE(kor::objectRename(facade.FCCHandle, sampleView("order_totals"), "as \"view\" as")) << errorsText();
    void *view = named(list(schema, SchemaViews), "as \"view\" as");
    ASSERT_NE(view, nullptr);
    const std::string query = taken(facade.designFormObtainQueryScript(view, ViewDefinition, false));
    EXPECT_EQ(query.rfind("SELECT", 0), 0u) << query;
}

// ---- Schemas and routine statements on the server systems ------------------------------------------------

struct ServerSystem {
    const char *kind;
    ServerKind client;
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase;
    qint32 serverChildren;
    const char *schemaQuery; // lists the schemas (databases) named like the test's
    const char *routineStatement; // what designFormObtainExecFunctionScript gives for f(1, 'a') in the holder
};

const ServerSystem Postgres{"PG", ServerKind::Postgres, ccPGSQL, 18, 19, 21, 22, 26, 45,
                            "SELECT nspname FROM pg_namespace WHERE nspname LIKE 's35%'",
                            "SELECT * FROM \"f\"(1, 'a');"};
const ServerSystem MariaDb{"MARIADB", ServerKind::MariaDb, ccMARIADB, 18, 19, 20, 21, -1, 43,
                           "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE 's35%'",
                           "CALL `f`(1, 'a');"};

class ServerDesignMembersTest : public DesignFormMembersTest, public ::testing::WithParamInterface<const ServerSystem *> {
protected:
    void SetUp() override
    {
        DesignFormMembersTest::SetUp();
        if (HasFatalFailure())
            return;
        ZELMORA_REQUIRE_SERVER(system().kind, server);
        dropSchema();
    }
    void TearDown() override
    {
        if (server)
            dropSchema();
        DesignFormMembersTest::TearDown();
    }
    const ServerSystem &system() const { return *GetParam(); }
    std::string schemaName() const { return "s35 x\"y_" + std::to_string(getpid()); }
    void dropSchema()
    {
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
        for (const auto &row : answer.rows)
            if (!row.empty() && row[0] && *row[0] == schemaName())
                names.push_back(*row[0]);
        return names;
    }
    void *connection()
    {
        return serverConnection(system(), *server, "s35 " + std::string(system().kind), server->password);
    }

    std::optional<kordrivers_test::TestServer> server;
};

TEST_P(ServerDesignMembersTest, ASchemaWithAQuoteInItsNameIsCreatedOnTheServer)
{
    void *made = connection();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(facade.designFormSchemaCreate(made, QString::fromStdString(schemaName()))) << errorsText();
    EXPECT_EQ(schemasOnServer(), std::vector<std::string>{schemaName()});
    // A second time the server refuses, and its reason is shown.
    forgetErrors();
    EXPECT_FALSE(facade.designFormSchemaCreate(made, QString::fromStdString(schemaName())));
    EXPECT_EQ(errors().size(), 1u);
}

TEST_P(ServerDesignMembersTest, ARoutineCallBecomesTheSystemsRunStatement)
{
    void *made = connection();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(taken(facade.designFormObtainExecFunctionScript(made, QStringLiteral("f(1, 'a')"))),
              system().routineStatement);
    EXPECT_EQ(taken(facade.designFormObtainExecFunctionScript(made, QStringLiteral("  "))), "<nil>");
}

INSTANTIATE_TEST_SUITE_P(Systems, ServerDesignMembersTest, ::testing::Values(&Postgres, &MariaDb),
                         [](const ::testing::TestParamInfo<const ServerSystem *> &info) {
                             return std::string(info.param->kind);
                         });

} // namespace
