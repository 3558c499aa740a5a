// A join edited as the join editor does, on tables of a PostgreSQL server:
// each kind of join reads the rows of that join from the server, with the
// unmatched side of an outer join read as NULL.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <unistd.h>

namespace {

using namespace chartstest;
using sqldialect_test::ServerKind;

// Where a PostgreSQL connection keeps its settings and its tree.
struct PgNumbers {
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase;
};
const PgNumbers Pg{ccPGSQL, 18, 19, 21, 22, 26};
constexpr qint32 PgServerCatalogs = 45, PgCatalogSchemas = 3, PgSchemaTables = 17;
constexpr qint32 KindsJoinConditions = 4, KindsConditionLeftField = 1, KindsConditionOperator = 3, ConditionRightField = 5;

std::string authors() { return "a7_authors_" + std::to_string(getpid()); }
std::string books() { return "a7_books_" + std::to_string(getpid()); }

class ServerJoinKindsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        ZELMORA_REQUIRE_SERVER("PG", server);
        kor::notificationCenterAddObserver(center, this, this, "On", "CatalogObjectListFetched", nullptr, nullptr);
        // No key links the two tables, so that their join starts empty.
        const std::string script =
            "CREATE TABLE " + authors() + " (author_id INTEGER, region VARCHAR(20), name VARCHAR(20));"
            " CREATE TABLE " + books() + " (book_id INTEGER, author_ref INTEGER, region VARCHAR(20), title VARCHAR(20));"
            " INSERT INTO " + authors() + " VALUES (1, 'north', 'Ada'), (2, 'south', 'Bo'), (3, 'north', 'Cy');"
            " INSERT INTO " + books() + " VALUES (10, 1, 'north', 'A1'), (11, 1, 'south', 'A2'),"
            " (12, 2, 'south', 'B1'), (13, 9, 'east', 'Orphan')";
        const sqldialect_test::Answer made = sqldialect_test::runClient(ServerKind::Postgres, *server, script);
        tablesMade = true;
        ASSERT_TRUE(made.ok) << made.error;
        connection = serverConnection(Pg, *server, "a7 postgres", server->password);
        ASSERT_NE(connection, nullptr);
    }

    void TearDown() override
    {
        if (tablesMade)
            sqldialect_test::runClient(ServerKind::Postgres, *server,
                                       "DROP TABLE IF EXISTS " + books() + "; DROP TABLE IF EXISTS " + authors());
        ChartsWorkspaceTest::TearDown();
    }

    // The tables of the schema "public", reached as the tree is expanded.
    std::vector<void *> publicTables()
    {
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(connection));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        void *catalog = named(list(connection, PgServerCatalogs), server->database);
        EXPECT_NE(catalog, nullptr);
        if (!catalog)
            return {};
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchCatalogChildren(catalog));
        EXPECT_TRUE(waitForPost("CatalogObjectListFetched", catalog)) << errorsText();
        void *schema = named(list(catalog, PgCatalogSchemas), "public");
        EXPECT_NE(schema, nullptr);
        return schema ? fetchedTables(schema, PgSchemaTables) : std::vector<void *>{};
    }

    std::optional<kordrivers_test::TestServer> server;
    bool tablesMade = false;
    void *connection = nullptr;
};

} // namespace

TEST_F(ServerJoinKindsTest, EachKindOfJoinReadsItsRowsFromTheServer)
{
    void *service = newService();
    const std::vector<void *> tables = publicTables();
    void *left = named(tables, authors());
    void *right = named(tables, books());
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Library"),
                                                                      {connection}, dataSource, diagram));
    for (void *table : {left, right})
        ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, table, nullptr)) << errorsText();
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, dataSource, false, 1000));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    void *joined = list(dataSource, DataSourceNodes).at(1);
    ASSERT_TRUE(list(readObject(joined, NodeJoin), KindsJoinConditions).empty()) << "no key links the two tables";

    using Row = std::vector<std::string>;
    const Row ada1{"1", "north", "Ada", "10", "1", "north", "A1"};
    const Row ada2{"1", "north", "Ada", "11", "1", "south", "A2"};
    const Row bo{"2", "south", "Bo", "12", "2", "south", "B1"};
    const Row cyAlone{"3", "north", "Cy", "<null>", "<null>", "<null>", "<null>"};
    const Row orphanAlone{"<null>", "<null>", "<null>", "13", "9", "east", "Orphan"};
    const struct {
        const char *name;
        TCMChartsDataSourceJoinType kind;
        Rows rows;
    } cases[] = {
        {"inner", ChartsDataSourceJoinTypeInner, {ada1, ada2, bo}},
        {"left", ChartsDataSourceJoinTypeLeft, {ada1, ada2, bo, cyAlone}},
        {"right", ChartsDataSourceJoinTypeRight, {ada1, ada2, bo, orphanAlone}},
        {"full", ChartsDataSourceJoinTypeFull, {ada1, ada2, bo, cyAlone, orphanAlone}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        void *join = facade.chartsWorkspaceFormObtainNewJoin();
        ASSERT_NE(join, nullptr);
        writeInt(join, JoinType, std::int32_t(c.kind));
        void *accessor = facade.beginReadWriteAccess(join);
        void *condition =
            kor::objectInsertNewObject(facade.FCCHandle, accessor, KindsJoinConditions, ChartsDataSourceJoinCondition, -1);
        facade.endAccess(accessor);
        writeString(condition, KindsConditionLeftField, authors() + ".author_id");
        writeString(condition, KindsConditionOperator, "=");
        writeString(condition, ConditionRightField, books() + ".author_ref");
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateJoinTreeNodeJoin(service, dataSource,
                                                                     readObject(joined, NodeJoin), join))
            << errorsText();
        void *dataset = refreshed(service, dataSource);
        ASSERT_NE(dataset, nullptr) << errorsText();
        EXPECT_EQ(sorted(rows(dataset)), sorted(c.rows));
    }
}
