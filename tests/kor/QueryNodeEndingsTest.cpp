// A data source's query as a user may end it (a line comment, a block
// comment, a semicolon) stands inside the statements built around it: the
// node is added and its rows come out; likewise a custom join condition that
// ends in a line comment.
#include "ChartsWorkspaceTestSupport.h"

#include <dlfcn.h>

using namespace chartstest;

namespace {

constexpr qint32 JoinConditions = 4;
constexpr qint32 ConditionLeftTable = 0, ConditionLeftField = 1, ConditionOperator = 3,
                 ConditionRightCustom = 6;
constexpr qint32 DataSourcePreviewUseLimit = 9, DataSourceRefreshError = 12;

class QueryNodeEndingsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        service = newService();
    }
    // Every row of the data source, not the first page of them.
    Rows allRows(void *dataSource)
    {
        writeBool(dataSource, DataSourcePreviewUseLimit, false);
        void *dataset = refreshed(service, dataSource);
        EXPECT_NE(dataset, nullptr) << readString(dataSource, DataSourceRefreshError);
        return dataset ? rows(dataset) : Rows();
    }

    void *service = nullptr;
};

} // namespace

TEST_F(QueryNodeEndingsTest, QueriesEndingInCommentsOrSemicolonsGiveTheirRows)
{
    const std::string plain = "SELECT order_id FROM orders ORDER BY order_id";
    // Semicolons and comment marks inside literals and quoted names are
    // part of the query: the rows keep them.
    const std::string literal = "SELECT order_id, 'a; -- b' AS mark FROM orders ORDER BY order_id";
    const std::string quotedName = "SELECT order_id, 1 AS \"x; /* y */\" FROM orders ORDER BY order_id";
    const std::string literalLast = "SELECT order_id, 'z;' AS mark FROM orders ORDER BY order_id, 'z;'";
    const struct {
        const char *name;
        std::string sql;
        std::string same; // the query without its ending
    } cases[] = {
        {"line comment", plain + " -- the last line", plain},
        {"line comment on a line of its own", plain + "\n-- ordered )", plain},
        {"block comment", plain + " /* ordered */", plain},
        {"semicolon", plain + ";", plain},
        {"semicolon and blanks", plain + " ;\n\t", plain},
        {"semicolon and line comment", plain + "; -- all", plain},
        {"semicolon and line comments on lines of their own", plain + ";\n-- all\n-- rows\n", plain},
        {"semicolon and block comment", plain + "; /* all */", plain},
        {"semicolon and block comment over lines", plain + ";\n/* all\n rows; */\n", plain},
        {"semicolons between comments", plain + " ; /* a */ ; -- b\n;", plain},
        {"literal with semicolon and dashes", literal, literal},
        {"literal with semicolon and dashes, then semicolon and comment", literal + "; -- all", literal},
        {"quoted name with semicolon and block comment", quotedName + ";/* all */", quotedName},
        {"literal ending in a semicolon last", literalLast + " ; -- all", literalLast},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Rows expected = handRows(c.same);
        ASSERT_FALSE(expected.empty());
        forgetErrors();
        void *dataSource = nullptr;
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QString::fromUtf8(c.name),
                                                                          {sampleServer()}, dataSource, diagram));
        ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, sampleServer(),
                                                                   QStringLiteral("Q"), QString::fromStdString(c.sql)))
            << errorsText();
        EXPECT_NE(dataSourceField(service, dataSource, QStringLiteral("Q.order_id")), nullptr);
        EXPECT_EQ(allRows(dataSource), expected);
    }
}

// A statement followed by another is no single query: only closing
// semicolons go, so the node is refused and the second statement never runs.
TEST_F(QueryNodeEndingsTest, SecondStatementAfterASemicolonIsRefusedAndNeverRuns)
{
    const Rows before = handRows("SELECT order_id FROM orders ORDER BY order_id");
    ASSERT_FALSE(before.empty());
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Two"),
                                                                      {sampleServer()}, dataSource, diagram));
    EXPECT_FALSE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(
        service, dataSource, sampleServer(), QStringLiteral("Q"),
        QStringLiteral("SELECT order_id FROM orders; DELETE FROM orders; -- x")));
    EXPECT_EQ(handRows("SELECT order_id FROM orders ORDER BY order_id"), before);
}

// A custom side of a join condition is a value, bound: "2" joins the rows
// where a is 2, and text that carries SQL, a line comment for instance, is
// refused with a message instead of becoming part of the statement.
TEST_F(QueryNodeEndingsTest, ACustomJoinConditionIsAValueAndSqlInItIsRefused)
{
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Joined"),
                                                                      {sampleServer()}, dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, sampleServer(),
                                                               QStringLiteral("L"),
                                                               QStringLiteral("SELECT 1 AS a UNION ALL SELECT 2")));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, sampleServer(),
                                                               QStringLiteral("R"),
                                                               QStringLiteral("SELECT 2 AS b UNION ALL SELECT 3")));
    void *node = list(dataSource, DataSourceNodes).at(1);
    const auto joinOn = [&](const std::string &custom) {
        void *join = facade.chartsWorkspaceFormObtainNewJoin();
        EXPECT_NE(join, nullptr);
        writeInt(join, JoinType, std::int32_t(ChartsDataSourceJoinTypeInner));
        void *accessor = facade.beginReadWriteAccess(join);
        void *condition =
            kor::objectInsertNewObject(facade.FCCHandle, accessor, JoinConditions, ChartsDataSourceJoinCondition, 0);
        facade.endAccess(accessor);
        EXPECT_NE(condition, nullptr);
        writeString(condition, ConditionLeftTable, "L");
        writeString(condition, ConditionLeftField, "a");
        writeString(condition, ConditionOperator, "=");
        writeString(condition, ConditionRightCustom, custom);
        return facade.chartsWorkspaceFormUpdateJoinTreeNodeJoin(service, dataSource, readObject(node, NodeJoin), join);
    };
    // L.a = 2: the rows of L where a is 2, each with every row of R.
    ASSERT_TRUE(joinOn("2")) << errorsText();
    EXPECT_EQ(sorted(allRows(dataSource)), (Rows{{"2", "2"}, {"2", "3"}}));

    forgetErrors();
    EXPECT_FALSE(joinOn("2 -- only two"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("no value a join can compare with"), std::string::npos) << errors()[0];
    EXPECT_EQ(sorted(allRows(dataSource)), (Rows{{"2", "2"}, {"2", "3"}}));
}

// Which semicolons close the query, by each system's own rules for
// literals, quoted names and comments: a ";" inside any of them stays.
TEST_F(QueryNodeEndingsTest, ClosingSemicolonsGoByEachSystemsRules)
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    ASSERT_NE(get, nullptr);
    const struct {
        const char *name;
        TCCConnType conn;
        const char *sql;
        const char *expected;
    } cases[] = {
        {"plain", ccSQLITE, "  SELECT 1 ;  ", "SELECT 1"},
        {"semicolon kept before another statement", ccSQLITE, "SELECT 1; SELECT 2;", "SELECT 1; SELECT 2"},
        {"line comment after", ccPGSQL, "SELECT 1; -- all", "SELECT 1 -- all"},
        {"block comment after", ccMARIADB, "SELECT 1;/* ; */;", "SELECT 1/* ; */"},
        {"literal with a closing look", ccSQLITE, "SELECT 'a; -- b'", "SELECT 'a; -- b'"},
        {"doubled quote in a literal", ccPGSQL, "SELECT 'it''s;' ;", "SELECT 'it''s;'"},
        {"quoted name", ccPGSQL, "SELECT 1 AS \"x;\";", "SELECT 1 AS \"x;\""},
        {"unclosed literal keeps all", ccSQLITE, "SELECT 'a; -- b", "SELECT 'a; -- b"},
        {"PostgreSQL dollar quotes", ccPGSQL, "SELECT $$ ; -- $$;", "SELECT $$ ; -- $$"},
        {"PostgreSQL tagged dollar quotes", ccPGSQL, "SELECT $q$ $$; $q$ ; /* x */", "SELECT $q$ $$; $q$  /* x */"},
        {"PostgreSQL positional mark is no quote", ccPGSQL, "SELECT $1; -- p", "SELECT $1 -- p"},
        {"PostgreSQL escape string", ccPGSQL, "SELECT E'a\\'; --' ;", "SELECT E'a\\'; --'"},
        {"PostgreSQL nested block comments", ccPGSQL, "SELECT 1; /* a /* b */ ; */", "SELECT 1 /* a /* b */ ; */"},
        {"MySQL backslash escape", ccMYSQL, "SELECT 'a\\'; -- b' ;", "SELECT 'a\\'; -- b'"},
        {"MySQL hash comment", ccMARIADB, "SELECT 1; # all", "SELECT 1 # all"},
        {"MySQL dashes need a blank", ccMYSQL, "SELECT 1--1;", "SELECT 1--1"},
        {"MySQL back-quoted name", ccMYSQL, "SELECT 1 AS `a;#`;", "SELECT 1 AS `a;#`"},
        {"SQLite bracketed name", ccSQLITE, "SELECT 1 AS [a;--];", "SELECT 1 AS [a;--]"},
        {"SQLite hash is no comment", ccSQLITE, "SELECT 1; # x", "SELECT 1; # x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        char *out = nullptr;
        get()->queryNodeText(c.sql, c.conn, &out);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(out), std::string(c.expected));
        kor::stringFree(out);
    }
}
