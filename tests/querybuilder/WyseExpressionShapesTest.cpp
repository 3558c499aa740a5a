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

    void *engine = nullptr;
    void *layout = nullptr;

    std::vector<std::string> Script() const override
    {
        return {"CREATE TABLE t (a INTEGER, b INTEGER, c INTEGER)",
                "INSERT INTO t VALUES (1, 2, 3), (2, 3, 1), (3, 1, 2), (2, 2, 2), (4, 1, 5)",
                "CREATE TABLE u (a INTEGER, d INTEGER)", "INSERT INTO u VALUES (1, 10), (2, 20), (4, 40)"};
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

// A join that brings a second source with a column of the same name: the
// columns of the first one are qualified, so nothing turns ambiguous, and
// each still marks its own source.
TEST_P(WyseExpressionShapesTest, ASourceThatJoinsQualifiesTheColumnsAlreadyThere)
{
    ASSERT_TRUE(parseIntoEngine("SELECT a, b, c, c * 2 AS twice FROM t WHERE c > 1 ORDER BY twice, a, b"));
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

    expectBuiltRuns("SELECT t.a, t.b, t.c, t.c * 2 FROM t JOIN u ON t.a = u.a WHERE t.c > 1 ORDER BY t.c * 2, t.a, t.b");
    void *select = wyse::qb_getSelectColumnExpression(engine);
    void *fromExpression = wyse::qb_getFromExpression(engine);
    EXPECT_EQ(wyse::qb_findSelectColumn(select, fromExpression, nullptr, "t", "", "a", nullptr, nullptr, 1),
              selectColumn(0));
    EXPECT_EQ(wyse::qb_findSelectColumn(select, fromExpression, nullptr, "u", "", "a", nullptr, nullptr, 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Dialects, WyseExpressionShapesTest,
                         ::testing::Values(QBDatabaseSQLite, QBDatabasePostgreSQL, QBDatabaseMariaDB), DialectName);

} // namespace
