// A join edited as the join editor does, on tables of a PostgreSQL server:
// each kind of join reads the rows of that join from the server, with the
// unmatched side of an outer join read as NULL, and a condition that
// compares with a value reads the rows of that comparison.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <unistd.h>

#include <array>

namespace {

using namespace chartstest;
using sqldialect_test::ServerKind;

// Where a PostgreSQL connection keeps its settings and its tree.
struct PgNumbers {
    TCCConnType connType;
    // The initializer of Pg fills these by position, and all are plain integers, so a changed
    // order would compile and write settings to the wrong fields.
    qint32 host, port, user, password, initialDatabase;
};
// By position: host 18, port 19, user 21, password 22, initial database 26.
const PgNumbers Pg{ccPGSQL, 18, 19, 21, 22, 26};
// The lists that publicTables goes down through: databases of the connection, schemas of a
// database, tables of a schema.
constexpr qint32 PgServerCatalogs = 45, PgCatalogSchemas = 3, PgSchemaTables = 17;
// The first is the list of conditions on a join; the other three are fields of one condition,
// written by edit().
constexpr qint32 KindsJoinConditions = 4, KindsConditionLeftField = 1, KindsConditionOperator = 3, ConditionRightField = 5;

// The process id keeps test processes that share a server apart, while each call within one
// process gives the same name.
std::string authors() { return "a7_authors_" + std::to_string(getpid()); }
std::string books() { return "a7_books_" + std::to_string(getpid()); }

// SetUp makes two tables on the server with a separate client and then a connection to them. A
// test gets a data source from libraryDataSource, replaces its join with edit() and compares the
// rows read after a refresh.
class ServerJoinKindsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base returns from the base method alone, so it has to be asked
        // for before going on.
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        ZELMORA_REQUIRE_SERVER("PG", server);
        // publicTables waits for this post when it opens a database in the tree.
        kor::notificationCenterAddObserver(center, this, this, "On", "CatalogObjectListFetched", nullptr, nullptr);
        // No key links the two tables, so that their join starts empty.
        const std::string script =
            "CREATE TABLE " + authors() + " (author_id INTEGER, region VARCHAR(20), name VARCHAR(20));"
            " CREATE TABLE " + books() + " (book_id INTEGER, author_ref INTEGER, region VARCHAR(20), title VARCHAR(20));"
            " INSERT INTO " + authors() + " VALUES (1, 'north', 'Ada'), (2, 'south', 'Bo'), (3, 'north', 'Cy');"
            " INSERT INTO " + books() + " VALUES (10, 1, 'north', 'A1'), (11, 1, 'south', 'A2'),"
            " (12, 2, 'south', 'B1'), (13, 9, 'east', 'Orphan')";
        const sqldialect_test::Answer made = sqldialect_test::runClient(ServerKind::Postgres, *server, script);
        // Set before the result is checked, so that TearDown also drops what a script that failed
        // halfway has made.
        tablesMade = true;
        ASSERT_TRUE(made.ok) << made.error;
        connection = serverConnection(Pg, *server, "a7 postgres", server->password);
        ASSERT_NE(connection, nullptr);
    }

    void TearDown() override
    {
        // Without tablesMade there may be no server to dereference. IF EXISTS copes with a script
        // that made one table or none.
        if (tablesMade)
            sqldialect_test::runClient(ServerKind::Postgres, *server,
                                       "DROP TABLE IF EXISTS " + books() + "; DROP TABLE IF EXISTS " + authors());
        ChartsWorkspaceTest::TearDown();
    }

    // The tables of the schema "public", reached as the tree is expanded.
    std::vector<void *> publicTables()
    {
        // Earlier posts are forgotten before each fetch, so that the wait below is met by this
        // fetch and not by an old one.
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(connection));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        void *catalog = named(list(connection, PgServerCatalogs), server->database);
        EXPECT_NE(catalog, nullptr);
        // GoogleTest's ASSERT macros need a function that returns void, so here a failed
        // expectation is followed by a plain return of no tables.
        if (!catalog)
            return {};
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchCatalogChildren(catalog));
        EXPECT_TRUE(waitForPost("CatalogObjectListFetched", catalog)) << errorsText();
        void *schema = named(list(catalog, PgCatalogSchemas), "public");
        EXPECT_NE(schema, nullptr);
        return schema ? fetchedTables(schema, PgSchemaTables) : std::vector<void *>{};
    }

    // The two tables in a data source, their join without a condition yet.
    void *libraryDataSource(void *service)
    {
        const std::vector<void *> tables = publicTables();
        void *left = named(tables, authors());
        void *right = named(tables, books());
        EXPECT_NE(left, nullptr);
        EXPECT_NE(right, nullptr);
        void *dataSource = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Library"),
                                                                          {connection}, dataSource, diagram));
        // The order matters: authors becomes node 0 and books node 1. edit() takes the join from
        // node 1, and the expected rows have authors as the left side; swapped, the left and right
        // joins would trade results.
        for (void *table : {left, right})
            EXPECT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, table, nullptr)) << errorsText();
        // The preview runs to its end before the data source is handed out, so a test does not
        // edit the join in the middle of it.
        forgetPosts();
        EXPECT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, dataSource, false, 1000));
        EXPECT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
        return dataSource;
    }
    // What the join editor's OK does: a new join of the kind with one
    // condition per row (left, operator, right as the grid holds them) in
    // the old one's place.
    bool edit(void *service, void *dataSource, TCMChartsDataSourceJoinType kind,
              const std::vector<std::array<std::string, 3>> &rows)
    {
        // The join belongs to the second node, books, which is joined to authors.
        void *joined = list(dataSource, DataSourceNodes).at(1);
        void *join = facade.chartsWorkspaceFormObtainNewJoin();
        EXPECT_NE(join, nullptr);
        writeInt(join, JoinType, std::int32_t(kind));
        // Conditions are added in the order of the rows, each filled from left field, operator and
        // right field. The right one may be a value such as "2" instead of a field.
        for (const auto &row : rows) {
            void *accessor = facade.beginReadWriteAccess(join);
            void *condition = kor::objectInsertNewObject(facade.FCCHandle, accessor, KindsJoinConditions,
                                                         ChartsDataSourceJoinCondition, -1);
            facade.endAccess(accessor);
            writeString(condition, KindsConditionLeftField, row[0]);
            writeString(condition, KindsConditionOperator, row[1]);
            writeString(condition, ConditionRightField, row[2]);
        }
        // The join to replace is read from the node at each call, since a test edits repeatedly
        // and the join of an earlier case has been replaced by then.
        return facade.chartsWorkspaceFormUpdateJoinTreeNodeJoin(service, dataSource, readObject(joined, NodeJoin),
                                                               join);
    }

    std::optional<kordrivers_test::TestServer> server;
    bool tablesMade = false;
    void *connection = nullptr;
};

} // namespace

TEST_F(ServerJoinKindsTest, EachKindOfJoinReadsItsRowsFromTheServer)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service);
    ASSERT_NE(dataSource, nullptr);
    void *joined = list(dataSource, DataSourceNodes).at(1);
    // Makes sure that the rows below come from the condition edit() adds and not from one made
    // with the data source.
    ASSERT_TRUE(list(readObject(joined, NodeJoin), KindsJoinConditions).empty()) << "no key links the two tables";

    using Row = std::vector<std::string>;
    // Columns in the order of the tables: author_id, region and name, then book_id, author_ref,
    // region and title. Numbers are compared as text too.
    const Row ada1{"1", "north", "Ada", "10", "1", "north", "A1"};
    const Row ada2{"1", "north", "Ada", "11", "1", "south", "A2"};
    const Row bo{"2", "south", "Bo", "12", "2", "south", "B1"};
    // Author 3 has no book, so this row occurs in left and full joins, its four book columns NULL.
    const Row cyAlone{"3", "north", "Cy", "<null>", "<null>", "<null>", "<null>"};
    // Book 13 refers to author 9, who does not exist, so it occurs in right and full joins with
    // the author columns NULL.
    const Row orphanAlone{"<null>", "<null>", "<null>", "13", "9", "east", "Orphan"};
    // Three pairs match in every kind. Left adds Cy, right adds the orphan, and full adds both,
    // which makes five rows.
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
    // The cases share one data source, so each also checks that an existing join can be changed to
    // another kind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(edit(service, dataSource, c.kind, {{authors() + ".author_id", "=", books() + ".author_ref"}}))
            << errorsText();
        void *dataset = refreshed(service, dataSource);
        ASSERT_NE(dataset, nullptr) << errorsText();
        // Both sides are sorted because the server promises no order of rows without ORDER BY.
        EXPECT_EQ(sorted(rows(dataset)), sorted(c.rows));
    }
}

// A value beside the fields: a number or quoted text, bound, compared as the
// server compares it with the column.
TEST_F(ServerJoinKindsTest, AConditionWithAValueReadsTheRowsOfThatComparison)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service);
    ASSERT_NE(dataSource, nullptr);
    using Row = std::vector<std::string>;
    const Row ada1{"1", "north", "Ada", "10", "1", "north", "A1"};
    const Row ada2{"1", "north", "Ada", "11", "1", "south", "A2"};
    const Row bo{"2", "south", "Bo", "12", "2", "south", "B1"};
    const Row cyAlone{"3", "north", "Cy", "<null>", "<null>", "<null>", "<null>"};
    // Bo does have a book; this row arises when the value condition rejects that book in a left
    // join.
    const Row boAlone{"2", "south", "Bo", "<null>", "<null>", "<null>", "<null>"};
    // The first condition of every case; the value condition comes second and both must hold for a
    // pair to match.
    const std::array<std::string, 3> matched{authors() + ".author_id", "=", books() + ".author_ref"};
    // "author_id < 2" leaves Ada's two books; "author_ref >= 1.5" leaves Bo's, as the orphan has
    // no author to join. In the left join "book_id <= 10" accepts A1 alone, yet Bo and Cy stay
    // with NULLs, because the value is part of the join condition and not a filter on its result.
    // In the last case the doubled quotes stand for single ones, so the whole is one text that
    // equals no region; read as SQL it would have matched rows.
    const struct {
        const char *what;
        TCMChartsDataSourceJoinType kind;
        std::array<std::string, 3> value;
        Rows rows;
    } cases[] = {
        {"quoted text", ChartsDataSourceJoinTypeInner, {books() + ".region", "=", "'south'"}, {ada2, bo}},
        {"a whole number", ChartsDataSourceJoinTypeInner, {authors() + ".author_id", "<", "2"}, {ada1, ada2}},
        {"a decimal", ChartsDataSourceJoinTypeInner, {books() + ".author_ref", ">=", "1.5"}, {bo}},
        {"the value on the left", ChartsDataSourceJoinTypeInner, {"'north'", "<>", books() + ".region"}, {ada2, bo}},
        {"a left join keeps the rows the value leaves alone", ChartsDataSourceJoinTypeLeft,
         {books() + ".book_id", "<=", "10"}, {ada1, boAlone, cyAlone}},
        {"quoted text made to look like SQL", ChartsDataSourceJoinTypeInner,
         {books() + ".region", "=", "'x'' OR ''1''=''1'"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(edit(service, dataSource, c.kind, {matched, c.value})) << errorsText();
        void *dataset = refreshed(service, dataSource);
        // A case without rows still needs a dataset; an empty result is not the same as a failed
        // refresh.
        ASSERT_NE(dataset, nullptr) << errorsText();
        EXPECT_EQ(sorted(rows(dataset)), sorted(c.rows));
    }
}
