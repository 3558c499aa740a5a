// A node added to a data source's join tree records the database system of
// the connection it comes from, so that its SQL is written in that system's
// dialect. The server systems need their test servers (skipped without).
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

using namespace chartstest;

namespace {

constexpr qint32 NodeServerConnType = 8;

struct System {
    const char *name;
    const char *kind; // of the ZELMORA_TEST_<kind>_* variables; nullptr for the sample file
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase; // settings; -1 for none
};

const System systems[] = {
    {"SQLite", nullptr, ccSQLITE, -1, -1, -1, -1, -1},
    {"PostgreSQL", "PG", ccPGSQL, 18, 19, 21, 22, 26},
    {"MariaDB", "MARIADB", ccMARIADB, 18, 19, 20, 21, -1},
};

class JoinTreeNodeConnTypeTest : public ChartsWorkspaceTest, public ::testing::WithParamInterface<System> {};

} // namespace

TEST_P(JoinTreeNodeConnTypeTest, QueryNodeRecordsTheSystemOfItsConnection)
{
    const System &system = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Systems, JoinTreeNodeConnTypeTest, ::testing::ValuesIn(systems),
                         [](const ::testing::TestParamInfo<System> &info) { return std::string(info.param.name); });
