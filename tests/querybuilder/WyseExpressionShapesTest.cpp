// Multiplication, aliases of SELECT columns, derived tables with a column
// list and columns qualified when a source joins: each statement read,
// written again per dialect and run against itself on SQLite, PostgreSQL
// and MariaDB.
#include "DialectDatabase.h"

#include <QString>

using namespace wysetest;

namespace {

class WyseExpressionShapesTest : public DialectTest {
protected:
    void SetUp() override
    {
        DialectTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(EnsureLibwyse());
        ASSERT_TRUE(RegisterQueryBuilderCallbacks());
        engine = wyse::qb_createEngine(nullptr);
        wyse::qb_setDatabaseType(engine, GetParam(), 0);
        layout = wyse::qb_createComponentsListLayout(engine);
    }
    void TearDown() override
    {
        if (layout)
            wyse::qb_freeComponentsListLayout(layout);
        if (engine)
            wyse::qb_freeEngine(engine);
    }
    // Loads the statement into the engine; false when it does not take it.
    bool parseIntoEngine(const char *sql)
    {
        bool parsed = false;
        wyse::qb_parseQuery(engine, &parsed, sql, [](void *context, ZBool success, std::int32_t, std::int32_t) {
            *static_cast<bool *>(context) = success != 0;
        });
        wyse::qb_setLayoutSelectColumns(layout, wyse::qb_getSelectColumnExpression(engine));
        return parsed;
    }
    std::string built() { return wyse::qb_obtainQuery(engine); }
    void *selectColumn(int index)
    {
        TQBSQLSelectColumnExpressionInfo select{};
        wyse::qb_getSelectColumnExpressionInfo(wyse::qb_getSelectColumnExpression(engine), &select);
        return wyse::qb_getComponentVectorItem(select.columns, index);
    }
    void *orderByItem(int index) { return wyse::qb_getComponentVectorItem(wyse::qb_getOrderByItems(engine), index); }
    // The built query returns what the statement written by hand returns.
    void expectBuiltRuns(const std::string &equivalent)
    {
        const std::string sql = built();
        Rows actual, expected;
        std::string error;
        ASSERT_TRUE(db.run(sql, actual, error)) << error << "\n" << sql;
        ASSERT_TRUE(db.run(equivalent, expected, error)) << error;
        EXPECT_EQ(actual, expected) << sql;
    }

    // Adds the source u, which shares a and c with t, joined on a.
    void joinU()
    {
        void *from = wyse::qb_createComponentsListLayout(engine);
        wyse::qb_setLayoutSources(from, wyse::qb_getFromExpression(engine));
        void *u = wyse::qb_createObjectSource();
        void *qualifiers = wyse::qb_createStringVector();
        TQBSQLObjectSourceComponent object{"", qualifiers, "u"};
        wyse::qb_setObjectSourceInfo(u, &object);
        wyse::qb_freeStringVector(qualifiers);
        wyse::qb_freeComponentVector(wyse::qb_insertComponentAfter(from, engine, QBClauseFROM, nullptr, u, 0));
        TQBFromExpressionInfo fromInfo{};
        wyse::qb_getFromExpressionInfo(wyse::qb_getFromExpression(engine), &fromInfo);
        void *t = wyse::qb_getComponentVectorItem(fromInfo.root, 0);
        wyse::qb_makeJoinLinkIfNecessary(engine, nullptr, t, "a", u, "a");
        wyse::qb_freeComponentsListLayout(from);
    }

    void *engine = nullptr;
    void *layout = nullptr;

    std::vector<std::string> Script() const override
    {
        return {"CREATE TABLE t (a INTEGER, b INTEGER, c INTEGER)",
                "INSERT INTO t VALUES (1, 2, 3), (2, 3, 1), (3, 1, 2), (2, 2, 2), (4, 1, 5)",
                "CREATE TABLE u (a INTEGER, c INTEGER, d INTEGER)",
                "INSERT INTO u VALUES (1, 7, 10), (2, 8, 20), (4, 9, 40)"};
    }
    std::string Space() const override { return "wyse_shapes"; }
};

// "*" multiplies wherever an operand can follow; only a name after a whole
// expression is an alias.
TEST_P(WyseExpressionShapesTest, MultiplicationInEveryClauseRunsAsWritten)
{
    const char *const statements[] = {
        // SELECT
        "SELECT a * b FROM t", "SELECT a*b FROM t", "SELECT 2 * a FROM t", "SELECT t.a * t.b FROM t",
        "SELECT a * b AS x FROM t", "SELECT a * b x FROM t", "SELECT count(*) * 2 FROM t", "SELECT (a * b) - c FROM t",
        "SELECT * FROM t", "SELECT t.* FROM t", "SELECT count(*) FROM t",
        // WHERE
        "SELECT a FROM t WHERE a * b > 3", "SELECT a FROM t WHERE a*b > 3", "SELECT a FROM t WHERE 2 * a > 3",
        "SELECT a FROM t WHERE t.a * t.b > 3", "SELECT a FROM t WHERE (a * b) - c > 0",
        // GROUP BY
        "SELECT a * b, count(*) FROM t GROUP BY a * b", "SELECT a*b, count(*) FROM t GROUP BY a*b",
        "SELECT 2 * a, count(*) FROM t GROUP BY 2 * a", "SELECT t.a * t.b, count(*) FROM t GROUP BY t.a * t.b",
        "SELECT a * b AS x, count(*) FROM t GROUP BY a * b",
        "SELECT (a * b) - c, count(*) FROM t GROUP BY (a * b) - c",
        // ORDER BY
        "SELECT a, b FROM t ORDER BY a * b, a", "SELECT a, b FROM t ORDER BY a*b DESC, a",
        "SELECT a, b FROM t ORDER BY 2 * a, b", "SELECT a, b FROM t ORDER BY t.a * t.b, a",
        "SELECT a * b AS x FROM t ORDER BY x", "SELECT a, count(*) FROM t GROUP BY a ORDER BY count(*) * 2, a",
        "SELECT a, b FROM t ORDER BY (a * b) - c, a",
        // HAVING
        "SELECT a, count(*) FROM t GROUP BY a HAVING count(*) * 2 > 2",
        "SELECT a FROM t GROUP BY a HAVING sum(a * b) > 3", "SELECT a FROM t GROUP BY a HAVING sum(t.a * t.b) > 3",
        "SELECT a FROM t GROUP BY a HAVING sum(a*b) - sum(c) > 0",
    };
    for (const char *statement : statements)
        ExpectSameRowsWritten(db, statement);
}

// A derived table's column list, written after the alias where the dialect
// has one and as aliases inside the subquery where it has none.
TEST_P(WyseExpressionShapesTest, DerivedColumnListsRunInEveryDialect)
{
    const bool listDialect = GetParam() == QBDatabasePostgreSQL;
    for (const char *statement :
         {"SELECT x.p, x.q FROM (SELECT a, b * 2 AS twice FROM t) AS x (p, q) WHERE x.q > 2 ORDER BY x.p, x.q",
          "SELECT s.n, u.d FROM (SELECT a, count(*) FROM t GROUP BY a) s (k, n) JOIN u ON u.a = s.k ORDER BY s.k"}) {
        if (listDialect) {
            ExpectSameRowsWritten(db, statement);
            continue;
        }
        // The dialects without the list cannot run the text as written:
        // what they get is compared with what PostgreSQL's form means.
        const std::string written = rewrite(statement, GetParam());
        ASSERT_EQ(written.find("<parse error"), std::string::npos) << written;
        EXPECT_EQ(written.find(") AS \"x\" (\""), std::string::npos) << written;
        Rows actual;
        std::string error;
        ASSERT_TRUE(db.run(written, actual, error)) << error << "\n" << written;
        Rows expected;
        const std::string inner = std::string(statement).find("twice") != std::string::npos
                                      ? "SELECT a, b * 2 FROM t WHERE b * 2 > 2 ORDER BY a, b * 2"
                                      : "SELECT count(*), u.d FROM t JOIN u ON u.a = t.a GROUP BY t.a, u.d ORDER BY t.a";
        ASSERT_TRUE(db.run(inner, expected, error)) << error;
        EXPECT_EQ(actual, expected) << written;
    }
    // Where the names go inside, each needs a named column to go on.
    std::string error;
    void *statement = parse("SELECT * FROM (SELECT * FROM t) AS x (p, q)", GetParam(), &error);
    EXPECT_EQ(statement != nullptr, listDialect) << error;
    if (statement)
        wyse::qb_freeStatement(statement);
}

// An ORDER BY name that is a SELECT alias stands for that column: it follows
// a replacement that keeps the alias, and when the column goes it is marked
// invalid and left out of the SQL, which still runs.
TEST_P(WyseExpressionShapesTest, DroppingAnAliasedSelectColumnMarksTheOrderByItemThatNamedIt)
{
    ASSERT_TRUE(parseIntoEngine("SELECT a + b AS x, c FROM t ORDER BY x DESC, c"));
    TQBSQLFieldColumnComponent item{};
    wyse::qb_getFieldColumnInfo(orderByItem(0), &item);
    EXPECT_EQ(item.referencedColumn, selectColumn(0));

    // Replaced by another column under the same alias: still its column.
    void *replacement = wyse::qb_createAnyExpressionColumn();
    TQBSQLAnyExpressionColumnComponent record{};
    wyse::qb_getAnyExpressionColumnInfo(replacement, &record);
    record.definedAlias = "x";
    record.expression = "a * b";
    wyse::qb_setAnyExpressionColumnInfo(replacement, &record);
    wyse::qb_modifyLayoutItem(layout, engine, QBClauseSELECT, nullptr, wyse::qb_getLayoutItem(layout, 0), replacement,
                              1);
    wyse::qb_getFieldColumnInfo(orderByItem(0), &item);
    EXPECT_EQ(item.referencedColumn, selectColumn(0));
    expectBuiltRuns("SELECT a * b, c FROM t ORDER BY a * b DESC, c");

    wyse::qb_removeLayoutItem(layout, engine, QBClauseSELECT, nullptr, wyse::qb_getLayoutItem(layout, 0));
    void *map = wyse::qb_createColumnInvalidReasonMap(QBClauseORDERBY, engine, nullptr);
    std::int32_t reason = -2;
    EXPECT_TRUE(wyse::qb_lookupInvalidReason(map, orderByItem(0), &reason));
    EXPECT_EQ(reason, InvalidReasonColumnAliasMissing);
    EXPECT_EQ(wyse::qb_getInvalidReasonMapCount(map), 1);
    wyse::qb_freeInvalidReasonMap(map);
    EXPECT_EQ(QString::fromStdString(built()).simplified().remove('"').remove('`').toStdString(),
              "SELECT c FROM t ORDER BY c");
    expectBuiltRuns("SELECT c FROM t ORDER BY c");

    // A GROUP BY name of an alias likewise.
    ASSERT_TRUE(parseIntoEngine("SELECT a + b AS x, count(*) AS n FROM t GROUP BY x ORDER BY n"));
    void *groupItem = wyse::qb_getComponentVectorItem(wyse::qb_getGroupByItems(engine), 0);
    wyse::qb_removeLayoutItem(layout, engine, QBClauseSELECT, nullptr, wyse::qb_getLayoutItem(layout, 0));
    map = wyse::qb_createColumnInvalidReasonMap(QBClauseGROUPBY, engine, nullptr);
    EXPECT_TRUE(wyse::qb_lookupInvalidReason(map, groupItem, &reason));
    EXPECT_EQ(reason, InvalidReasonColumnAliasMissing);
    wyse::qb_freeInvalidReasonMap(map);
    expectBuiltRuns("SELECT count(*) FROM t");
}

// A join that brings a second source with columns of the same names: the
// columns of the first one are qualified, so nothing turns ambiguous, and
// each still marks its own source.
TEST_P(WyseExpressionShapesTest, ASourceThatJoinsQualifiesTheColumnsAlreadyThere)
{
    ASSERT_TRUE(parseIntoEngine("SELECT a, b, c, c * 2 AS twice FROM t WHERE c > 1 ORDER BY twice, a, b"));
    joinU();
    expectBuiltRuns("SELECT t.a, t.b, t.c, t.c * 2 FROM t JOIN u ON t.a = u.a WHERE t.c > 1 ORDER BY t.c * 2, t.a, t.b");
    void *select = wyse::qb_getSelectColumnExpression(engine);
    void *fromExpression = wyse::qb_getFromExpression(engine);
    EXPECT_EQ(wyse::qb_findSelectColumn(select, fromExpression, nullptr, "t", "", "a", nullptr, nullptr, 1),
              selectColumn(0));
    EXPECT_EQ(wyse::qb_findSelectColumn(select, fromExpression, nullptr, "u", "", "a", nullptr, nullptr, 1), nullptr);
}

// The names inside expressions are qualified as plain columns are, in every
// clause, while names that are not t's columns (functions, keywords, type
// names, SELECT aliases, a subquery's own columns) stay as written.
TEST_P(WyseExpressionShapesTest, ASourceThatJoinsQualifiesTheNamesInsideExpressions)
{
    const bool mariaDb = GetParam() == QBDatabaseMariaDB;
    struct Shape {
        std::string statement;
        std::string equivalent; // over t JOIN u ON t.a = u.a
    };
    const std::string from = " FROM t JOIN u ON t.a = u.a";
    const Shape shapes[] = {
        {"SELECT a, c * 2 AS twice FROM t ORDER BY a, twice", "SELECT t.a, t.c * 2" + from + " ORDER BY t.a, 2"},
        {"SELECT a, CASE WHEN c > 2 THEN c ELSE 0 END AS k FROM t ORDER BY a, k",
         "SELECT t.a, CASE WHEN t.c > 2 THEN t.c ELSE 0 END" + from + " ORDER BY 1, 2"},
        {"SELECT a, COALESCE(c, b) AS k FROM t ORDER BY a, k", "SELECT t.a, COALESCE(t.c, t.b)" + from + " ORDER BY 1, 2"},
        {"SELECT a, CAST(c AS DECIMAL(10, 2)) AS k FROM t ORDER BY a, k",
         "SELECT t.a, CAST(t.c AS DECIMAL(10, 2))" + from + " ORDER BY 1, 2"},
        {"SELECT a, b FROM t WHERE c * 2 > 3 ORDER BY a, b",
         "SELECT t.a, t.b" + from + " WHERE t.c * 2 > 3 ORDER BY 1, 2"},
        {"SELECT a, sum(c) * 2 AS s FROM t GROUP BY a ORDER BY a",
         "SELECT t.a, sum(t.c) * 2" + from + " GROUP BY t.a ORDER BY 1"},
        {"SELECT a, b, sum(c) OVER (PARTITION BY a ORDER BY b) AS running FROM t ORDER BY a, b, running",
         "SELECT t.a, t.b, sum(t.c) OVER (PARTITION BY t.a ORDER BY t.b)" + from + " ORDER BY 1, 2, 3"},
        {"SELECT a, b FROM t ORDER BY c * 2 DESC, a, b", "SELECT t.a, t.b" + from + " ORDER BY t.c * 2 DESC, 1, 2"},
        {"SELECT c % 2 AS odd, count(*) AS n FROM t GROUP BY c % 2 ORDER BY odd",
         "SELECT t.c % 2, count(*)" + from + " GROUP BY t.c % 2 ORDER BY 1"},
        {"SELECT a FROM t GROUP BY a HAVING sum(c) * 2 > 4 ORDER BY a",
         "SELECT t.a" + from + " GROUP BY t.a HAVING sum(t.c) * 2 > 4 ORDER BY 1"},
        {"SELECT a, b FROM t WHERE abs(c - b) > 0 AND c + 0 IN (1, 2, 5) ORDER BY a, b",
         "SELECT t.a, t.b" + from + " WHERE abs(t.c - t.b) > 0 AND t.c + 0 IN (1, 2, 5) ORDER BY 1, 2"},
        {"SELECT a, (SELECT max(d) FROM u WHERE u.a < 3) - c AS k FROM t ORDER BY a, k",
         "SELECT t.a, (SELECT max(d) FROM u WHERE u.a < 3) - t.c" + from + " ORDER BY 1, 2"},
        {mariaDb ? "SELECT a, b FROM t WHERE c BETWEEN b - 1 AND b + 1 AND DATE_ADD('2024-01-01', INTERVAL c DAY) > "
                   "'2024-01-02' ORDER BY a, b"
                 : "SELECT a, b FROM t WHERE c BETWEEN b - 1 AND b + 1 AND c * 1.5 > 2 ORDER BY a, b",
         mariaDb ? "SELECT t.a, t.b" + from +
                       " WHERE t.c BETWEEN t.b - 1 AND t.b + 1 AND DATE_ADD('2024-01-01', INTERVAL t.c DAY) > "
                       "'2024-01-02' ORDER BY 1, 2"
                 : "SELECT t.a, t.b" + from + " WHERE t.c BETWEEN t.b - 1 AND t.b + 1 AND t.c * 1.5 > 2 ORDER BY 1, 2"},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.statement);
        ASSERT_TRUE(parseIntoEngine(shape.statement.c_str()));
        joinU();
        expectBuiltRuns(shape.equivalent);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, WyseExpressionShapesTest,
                         ::testing::Values(QBDatabaseSQLite, QBDatabasePostgreSQL, QBDatabaseMariaDB), DialectName);

} // namespace
