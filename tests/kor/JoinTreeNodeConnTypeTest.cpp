// A node added to a data source's join tree records the database system of
// the connection it comes from, so that its SQL is written in that system's
// dialect. The server systems need their test servers (skipped without).
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

using namespace chartstest;

namespace {

constexpr qint32 NodeServerConnType = 8;

class JoinTreeNodeConnTypeTest : public ChartsWorkspaceSystemTest {};

} // namespace

TEST_P(JoinTreeNodeConnTypeTest, QueryNodeRecordsTheSystemOfItsConnection)
{
    const TestSystem &system = GetParam();
    void *connection = sampleServer();
    if (system.kind) {
        kordrivers_test::TestServer server;
        ZELMORA_REQUIRE_SERVER(system.kind, server);
        connection = serverConnection(system, server, std::string("conn type ") + system.name, server.password);
    }
    ASSERT_NE(connection, nullptr);
    void *service = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Typed"), {connection},
                                                                      dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, connection, QStringLiteral("Q"),
                                                               QStringLiteral("SELECT 1 AS one")))
        << errorsText();
    const std::vector<void *> nodes = list(dataSource, DataSourceNodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(readInt(nodes.front(), NodeServerConnType), std::int32_t(system.connType));
}

INSTANTIATE_TEST_SUITE_P(Systems, JoinTreeNodeConnTypeTest,
                         ::testing::Values(SqliteSystem, PostgreSqlSystem, MariaDbSystem),
                         JoinTreeNodeConnTypeTest::RunName);

namespace {

// A MariaDB connection that names no database of its own: a query made
// under one of its database nodes reads that database's unqualified names,
// as the query editor's header, which names the database, promises.
TEST_F(ChartsWorkspaceTest, AQueryUnderAMariaDbDatabaseNodeRunsInThatDatabase)
{
    constexpr qint32 MariaDbServerSchemas = 43;
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("MARIADB", server);
    void *connection = serverConnection(MariaDbSystem, server, "no default database", server.password);
    ASSERT_NE(connection, nullptr);
    forgetPosts();
    ASSERT_TRUE(fetcher.fetchServerChildren(connection));
    ASSERT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
    void *database = named(list(connection, MariaDbServerSchemas), server.database);
    ASSERT_NE(database, nullptr) << "no database " << server.database;

    void *service = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Here"), {connection},
                                                                      dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(
        service, dataSource, database, QStringLiteral("Q"),
        QStringLiteral("SELECT DATABASE() AS db, COUNT(*) AS n FROM information_schema.tables "
                       "WHERE table_schema = DATABASE()")))
        << errorsText();
    void *rows = refreshed(service, dataSource);
    ASSERT_NE(rows, nullptr) << errorsText();
    EXPECT_EQ(column(rows, "Q.db"), std::vector<std::string>{server.database}) << errorsText();
}

} // namespace
