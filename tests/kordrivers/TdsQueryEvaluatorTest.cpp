// The TDS stand-in's worked-out answers: T-SQL queries run over its tables
// give the rows SQL Server would (sums of the column named, the WHERE, the
// groups, the order and the row caps of TOP and OFFSET … FETCH kept), and
// what SQL Server refuses or the stand-in cannot run is refused with an
// error instead of answered.
#include "TdsQueryEvaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zelmora_test::TdsAnswer;
using zelmora_test::TdsResult;
using zelmora_test::TdsTables;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Parameters = std::vector<std::pair<std::string, std::string>>;

// Builds the one table that the queries in this file run over. The expected results are worked out
// from these five rows, so a changed or added row alters sums, counts and orders in several tests
// at once.
TdsTables shop()
{
    TdsResult orders;
    // The last number of the decimal column is its scale, which the column type test expects back
    // as 2.
    orders.columns = {{"id", "int"}, {"region", "nvarchar", 40}, {"amount", "decimal", 0, 12, 2}, {"placed", "date"}};
    // Values are held as text, and a missing one is std::nullopt rather than an empty string.
    // North appears twice so that grouping has something to add up: 120.50 + 40.25 = 160.75. Order
    // 4 has no date, which gives the NULL case its row.
    orders.rows = {{"1", "North", "120.50", "2024-01-05"},
                   {"2", "South", "80.00", "2024-01-09"},
                   {"3", "North", "40.25", "2024-02-11"},
                   {"4", "East", "300.00", std::nullopt},
                   {"5", "West", "12.50", "2024-03-01"}};
    TdsTables tables;
    // Added under its bracketed, schema-qualified name, yet the queries also reach it as
    // dbo.orders and as plain orders.
    tables.add("[dbo].[orders]", orders);
    return tables;
}

// Flattens the first result set into plain strings so that a case can be compared with a braced
// list. A missing value becomes the text NULL, so it can't be told apart here from a column that
// really holds that word.
Rows rowsOf(const TdsAnswer &answer)
{
    Rows rows;
    if (answer.results.empty())
        return rows;
    for (const auto &row : answer.results[0].rows) {
        rows.emplace_back();
        for (const auto &value : row)
            rows.back().push_back(value.value_or("NULL"));
    }
    return rows;
}

TEST(TdsQueryEvaluator, QueriesAreAnsweredFromTheTablesRows)
{
    struct Case {
        const char *sql;
        // Pairs of name and value, both text. An empty name binds by position: the first such
        // value is @P1, the second @P2.
        Parameters parameters;
        Rows rows;
    };
    // Numbers are compared as text, so their form counts: a sum of 300.00 is expected as 300,
    // while the bare column keeps 300.00. For the averages, ids 1 and 2 give 1.5, cut to 1, and
    // the amounts give (120.50 + 80.00) / 2 = 100.25. With the unnamed values, orders 1 and 4
    // exceed 100.25 and East drops out, leaving one. Skipping three of the ids 5 to 1 leaves 2 and
    // 1, though five were asked for.
    const Case cases[] = {
        {"SELECT [region], SUM([amount]) AS [total] FROM [dbo].[orders] GROUP BY [region] ORDER BY [region]",
         {},
         {{"East", "300"}, {"North", "160.75"}, {"South", "80"}, {"West", "12.5"}}},
        {"SELECT [region], COUNT(*) FROM dbo.orders WHERE [amount] > 50 GROUP BY [region] ORDER BY 2 DESC, 1",
         {},
         {{"East", "1"}, {"North", "1"}, {"South", "1"}}},
        {"SELECT TOP 2 [id] FROM [dbo].[orders] ORDER BY [amount] DESC", {}, {{"4"}, {"1"}}},
        {"SELECT TOP (@P1) [id] FROM [dbo].[orders] ORDER BY [amount]", {{"@P1", "2"}}, {{"5"}, {"3"}}},
        {"SELECT DISTINCT TOP 2 [region] FROM orders ORDER BY [region] DESC", {}, {{"West"}, {"South"}}},
        {"SELECT [id] FROM dbo.orders ORDER BY [id] OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY", {}, {{"2"}, {"3"}}},
        {"SELECT [id] FROM dbo.orders ORDER BY [id] DESC OFFSET @P1 ROWS FETCH NEXT @P2 ROWS ONLY",
         {{"@P1", "3"}, {"@P2", "5"}},
         {{"2"}, {"1"}}},
        {"SELECT [id] FROM dbo.orders ORDER BY [id] OFFSET 3 ROWS", {}, {{"4"}, {"5"}}},
        {"SELECT [id] FROM dbo.orders ORDER BY (SELECT NULL) OFFSET 0 ROWS FETCH FIRST 1 ROW ONLY", {}, {{"1"}}},
        // SQL Server's default collation: case and trailing spaces ignored.
        {"SELECT COUNT(*) FROM orders WHERE [region] = N'north  '", {}, {{"2"}}},
        // AVG over whole numbers stays whole; over decimals it does not.
        {"SELECT AVG([id]), AVG([amount]) FROM orders WHERE [id] <= 2", {}, {{"1", "100.25"}}},
        {"SELECT [n] FROM (SELECT TOP 1 [region] AS [n] FROM orders ORDER BY [amount]) AS [s]", {}, {{"West"}}},
        {"SELECT [placed], [amount] FROM orders WHERE [id] = @P1", {{"@P1", "4"}}, {{"NULL", "300.00"}}},
        // Values bound without their names, in the order of their numbers.
        {"SELECT COUNT(*) FROM orders WHERE [amount] > @P2 AND [region] <> @P1", {{"", "East"}, {"", "100.25"}},
         {{"1"}}},
        {"SELECT N'it''s' AS [t] -- a comment\n", {}, {{"it's"}}},
        {"SELECT [id] FROM orders WHERE 1 = 0", {}, {}},
        // Without an ORDER BY no order is promised: not SQLite's sorted groups.
        {"SELECT [region] FROM orders GROUP BY [region]", {}, {{"West"}, {"South"}, {"North"}, {"East"}}},
    };
    const TdsTables tables = shop();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const std::optional<TdsAnswer> answer = tables.evaluate(c.sql, c.parameters);
        // An empty optional means the text was not taken as a query at all, so this must hold
        // before the answer is dereferenced.
        ASSERT_TRUE(answer);
        // Checked ahead of the rows because an error comes without results, which rowsOf turns
        // into no rows; the case that expects none would then pass on a failed query.
        ASSERT_EQ(answer->errorNumber, 0) << answer->errorMessage;
        EXPECT_EQ(rowsOf(*answer), c.rows);
    }
}

TEST(TdsQueryEvaluator, ATablesColumnKeepsItsTypeAndAWorkedOutOneGetsTheTypeOfItsValues)
{
    // The filter matches no order, so the types of the plain columns can't be inferred from values
    // and have to come from the table's own description.
    const std::optional<TdsAnswer> answer =
        shop().evaluate("SELECT [o].[amount], [o].[region], [o].[placed], [o].[id], SUM([o].[amount]) AS [s], "
                        "COUNT(*) AS [n], MAX([o].[region]) AS [m] FROM [dbo].[orders] AS [o] WHERE 1 = 0");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->errorNumber, 0) << answer->errorMessage;
    const auto &columns = answer->results.at(0).columns;
    // An assertion, not an expectation, since the indexing below would run out of bounds on a
    // shorter list.
    ASSERT_EQ(columns.size(), 7u);
    EXPECT_EQ(columns[0].type, "decimal");
    EXPECT_EQ(columns[0].scale, 2);
    EXPECT_EQ(columns[1].type, "nvarchar");
    EXPECT_EQ(columns[2].type, "date");
    EXPECT_EQ(columns[3].type, "int");
    EXPECT_EQ(columns[4].name, "s");
    EXPECT_EQ(columns[5].type, "int");
}

TEST(TdsQueryEvaluator, WhatSqlServerRefusesOrTheStandInCannotRunIsRefused)
{
    struct Case {
        const char *sql;
        // A fragment to be found anywhere in the message, not the whole text.
        const char *error;
    };
    // The two recursive queries hit different limits. The first would end by itself at 200000
    // rows, past the cap of 100000. The second never ends, and its COUNT would return a single
    // row, so only an interruption can stop it.
    const Case cases[] = {
        {"SELECT id FROM orders LIMIT 2", "near 'LIMIT'"},
        {"SELECT region, COUNT(*) FROM orders GROUP BY 1", "Each GROUP BY expression"},
        {"SELECT region, COUNT(*) FROM orders GROUP BY region, 2", "Each GROUP BY expression"},
        {"SELECT id FROM orders OFFSET 1 ROWS", "needs an ORDER BY"},
        {"SELECT TOP 1 id FROM orders ORDER BY id OFFSET 1 ROWS", "A TOP can not be used"},
        {"SELECT n FROM (SELECT id AS n FROM orders ORDER BY id) AS s", "The ORDER BY clause is invalid"},
        {"SELECT id FROM orders WHERE id IN (SELECT id FROM orders ORDER BY id)", "The ORDER BY clause is invalid"},
        {"SELECT TOP 10 PERCENT id FROM orders", "PERCENT"},
        {"SELECT TOP 1 WITH TIES id FROM orders ORDER BY region", "WITH TIES"},
        {"SELECT TOP x id FROM orders", "near 'TOP'"},
        {"SELECT id FROM orders ORDER BY id OFFSET 1 ROWS FETCH NEXT 2", "near 'FETCH'"},
        {"SELECT id FROM orders UNION SELECT TOP 1 id FROM orders", "TOP within a UNION"},
        {"SELECT LEN(region) FROM orders", "no such function"},
        {"SELECT missing FROM orders", "no such column"},
        {"SELECT id FROM orders WHERE id = @P9", "Must declare the scalar variable \"@P9\""},
        {"SELECT `id` FROM orders", "near '`'"},
        {"SELECT id FROM orders; SELECT 1", "one statement at a time"},
        // Hostile texts: unclosed pieces, nesting past the cap, runaway work.
        {"SELECT 'abc FROM orders", "Unclosed quotation mark"},
        {"SELECT [id FROM orders", "Unclosed quotation mark"},
        {"SELECT id /* FROM orders", "Missing end comment mark"},
        {"SELECT (1", "parenthesis is not closed"},
        {"SELECT 1)", "near ')'"},
        {"WITH r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 200000) SELECT n FROM r",
         "100000 rows at the most"},
        {"WITH r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT COUNT(*) FROM r", "interrupted"},
    };
    const TdsTables tables = shop();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // No parameters are passed, which is what leaves @P9 undeclared.
        const std::optional<TdsAnswer> answer = tables.evaluate(c.sql);
        ASSERT_TRUE(answer);
        // A refusal is still an answer: the optional is filled, the error number is not zero and
        // no result set comes with it.
        EXPECT_NE(answer->errorNumber, 0);
        EXPECT_NE(answer->errorMessage.find(c.error), std::string::npos) << answer->errorMessage;
        EXPECT_TRUE(answer->results.empty());
    }
    // The parentheses balance, so the refusal comes from the depth of 5000 and not from an
    // unclosed one.
    const std::string deep = "SELECT " + std::string(5000, '(') + "1" + std::string(5000, ')');
    const std::optional<TdsAnswer> answer = tables.evaluate(deep);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->errorMessage.find("nests too deep"), std::string::npos) << answer->errorMessage;
}

// Here the optional stays empty, unlike a refusal, which carries an error. A statement that is no
// query, an empty text and a query put to an evaluator without tables all end this way.
TEST(TdsQueryEvaluator, OnlyQueriesOverTablesAreItsToAnswer)
{
    EXPECT_FALSE(shop().evaluate("SET NOCOUNT ON"));
    EXPECT_FALSE(shop().evaluate("USE [shop]"));
    EXPECT_FALSE(shop().evaluate(""));
    // The query itself is fine, as a SELECT without FROM is answered above once a table has been
    // added; the empty set of tables makes the difference.
    EXPECT_FALSE(TdsTables().evaluate("SELECT 1"));
}

} // namespace
