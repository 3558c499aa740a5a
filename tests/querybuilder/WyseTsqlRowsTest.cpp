// Statements in T-SQL parsed into the engine's model and written again for
// SQL Server return the same rows as the statements as written, run by the
// TDS stand-in's evaluator over the same tables: a WHERE, a GROUP BY, an
// ORDER BY, a TOP or an OFFSET … FETCH that the writer loses or changes
// gives other rows, where comparing texts would only see other words.
#include "WyseTestSupport.h"

#include "TdsQueryEvaluator.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tsqlrows {

using namespace wysetest;
using zelmora_test::TdsAnswer;
using zelmora_test::TdsResult;
using zelmora_test::TdsTables;

using Rows = std::vector<std::vector<std::string>>;

// The rows hold the cases the statements tell apart: Di has no city and no order, order 3 has no
// status, and order 5 names a customer 9 who does not exist. An inner join on the customer gives
// four rows, orders 1 to 4, while a left join also keeps Di, with a NULL amount.
TdsTables shopTables()
{
    TdsResult customers, orders, items;
    customers.columns = {{"id", "int"}, {"name", "nvarchar", 40}, {"city", "nvarchar", 40}};
    customers.rows = {{"1", "Ada", "Oslo"}, {"2", "Bo", "Bergen"}, {"3", "Cy", "Oslo"}, {"4", "Di", std::nullopt}};
    orders.columns = {{"id", "int"}, {"customer_id", "int"}, {"amount", "int"}, {"status", "nvarchar", 10}};
    orders.rows = {{"1", "1", "10", "open"}, {"2", "1", "25", "done"}, {"3", "2", "5", std::nullopt},
                   {"4", "3", "30", "done"}, {"5", "9", "20", "open"}};
    items.columns = {{"order_id", "int"}, {"customer_id", "int"}, {"qty", "int"}};
    items.rows = {{"1", "1", "2"}, {"2", "1", "1"}, {"4", "3", "7"}, {"7", "2", "1"}};
    TdsTables tables;
    tables.add("dbo.customers", customers);
    tables.add("dbo.orders", orders);
    tables.add("dbo.items", items);
    return tables;
}

// SQL Server 2008 R2 caps rows with TOP only; 2012 and later have OFFSET.
constexpr std::int32_t SqlServer2008R2 = 10500000;
constexpr std::int32_t SqlServer2012 = 11000000;
constexpr std::int32_t SqlServer2022 = 16000000;

// A statement runs for each tested version from since upward: one marked SqlServer2012 is written
// twice, one marked SqlServer2008R2 three times.
struct Statement {
    const char *sql;
    std::int32_t since; // the oldest version the statement is written for
};

// Three of them worked out over shopTables: ORDER BY amount DESC, id with OFFSET 1 and FETCH NEXT
// 2 sorts the amounts to 30, 25, 20, 10, 5 and returns orders 2 and 5. The condition on city and
// id gives Ada and Bo; without its parentheses AND would bind first and let Cy in too. The derived
// TOP 2 by id DESC gives Cy and Di, which the outer ORDER BY then sorts by name.
const Statement Statements[] = {
    {"SELECT c.name, o.amount FROM customers c INNER JOIN orders o ON o.customer_id = c.id ORDER BY o.id",
     SqlServer2008R2},
    {"SELECT c.name, o.amount FROM customers AS c LEFT JOIN orders AS o ON o.customer_id = c.id AND o.amount > 10 "
     "ORDER BY c.id, o.id",
     SqlServer2008R2},
    {"SELECT c.name, x.amount FROM customers c CROSS JOIN orders x WHERE x.customer_id = c.id ORDER BY x.id",
     SqlServer2008R2},
    {"SELECT [c].[city], COUNT([o].[id]) AS [n] FROM [dbo].[customers] [c], [dbo].[orders] [o] "
     "WHERE [o].[customer_id] = [c].[id] GROUP BY [c].[city] ORDER BY [c].[city]",
     SqlServer2008R2},
    {"SELECT customer_id, SUM(amount) AS total, COUNT(*) AS n FROM orders WHERE status IS NOT NULL "
     "GROUP BY customer_id HAVING SUM(amount) > 15 ORDER BY total DESC",
     SqlServer2008R2},
    {"SELECT s.n FROM (SELECT customer_id, COUNT(*) AS n FROM orders GROUP BY customer_id) s WHERE s.n > 1",
     SqlServer2008R2},
    {"SELECT name FROM customers WHERE id IN (SELECT customer_id FROM orders WHERE amount >= 20) ORDER BY name",
     SqlServer2008R2},
    {"SELECT name FROM customers c WHERE EXISTS (SELECT 1 FROM orders o WHERE o.customer_id = c.id) ORDER BY name",
     SqlServer2008R2},
    {"SELECT name FROM customers WHERE (city = N'Oslo' OR city LIKE 'B%') AND NOT id = 3 ORDER BY id",
     SqlServer2008R2},
    {"SELECT id FROM orders WHERE amount BETWEEN 10 AND 25 AND status IS NOT NULL ORDER BY id", SqlServer2008R2},
    {"SELECT id, amount * 2 AS twice FROM orders WHERE amount NOT BETWEEN 6 AND 24 ORDER BY 2 DESC",
     SqlServer2008R2},
    {"SELECT DISTINCT city FROM customers ORDER BY city", SqlServer2008R2},
    {"SELECT TOP 3 id, amount FROM orders ORDER BY amount DESC", SqlServer2008R2},
    {"SELECT TOP 3 id FROM orders", SqlServer2008R2},
    {"SELECT TOP 2 name FROM customers WHERE city = 'Oslo' ORDER BY name DESC", SqlServer2008R2},
    {"SELECT name FROM (SELECT TOP 2 name, id FROM customers ORDER BY id DESC) AS s ORDER BY name",
     SqlServer2008R2},
    {"SELECT id, amount FROM orders ORDER BY amount DESC, id OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY", SqlServer2012},
    {"SELECT id FROM orders WHERE status = 'open' OR status IS NULL ORDER BY id OFFSET 1 ROWS", SqlServer2012},
    {"SELECT customer_id, SUM(amount) AS total FROM orders GROUP BY customer_id ORDER BY customer_id "
     "OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY",
     SqlServer2012},
};

// Takes the first result set only, and no rows when there is none. NULL becomes the text "NULL",
// so a table value spelled that way could not be told from it; shopTables has none.
Rows rowsOf(const TdsAnswer &answer)
{
    Rows rows;
    for (const auto &row : answer.results.empty() ? std::vector<std::vector<std::optional<std::string>>>{}
                                                  : answer.results[0].rows) {
        rows.emplace_back();
        for (const auto &value : row)
            rows.back().push_back(value.value_or("NULL"));
    }
    return rows;
}

TEST(WyseTsqlRows, TheStatementWrittenAgainReturnsTheRowsOfTheStatementAsWritten)
{
    ASSERT_TRUE(EnsureLibwyse());
    const TdsTables tables = shopTables();
    for (const std::int32_t version : {SqlServer2008R2, SqlServer2012, SqlServer2022}) {
        for (const Statement &s : Statements) {
            if (version < s.since)
                continue;
            SCOPED_TRACE(std::string(s.sql) + " for version " + std::to_string(version));
            const std::string written = rewrite(s.sql, QBDatabaseSQLServer, version);
            if (written.find("<parse error") != std::string::npos) {
                ADD_FAILURE() << written;
                continue;
            }
            // The first writing may differ from the statement, but reading that text and writing
            // it once more must change nothing. A mismatch is reported and the rows are still
            // compared.
            EXPECT_EQ(rewrite(written, QBDatabaseSQLServer, version), written);
            const std::optional<TdsAnswer> expected = tables.evaluate(s.sql);
            const std::optional<TdsAnswer> actual = tables.evaluate(written);
            // An error in the statement as written fails too, or two statements that both went
            // wrong would pass as equal with no rows. The continue also keeps the empty optionals
            // from being dereferenced below.
            if (!expected || !actual || expected->errorNumber || actual->errorNumber) {
                ADD_FAILURE() << (expected ? expected->errorMessage : "not run") << "\n"
                              << (actual ? actual->errorMessage : "not run") << "\n" << written;
                continue;
            }
            Rows want = rowsOf(*expected), got = rowsOf(*actual);
            // Without ORDER BY the order of rows means nothing, so both sides are sorted first.
            // The search finds the words anywhere in the text, a subquery included, and only in
            // capitals.
            if (std::string(s.sql).find("ORDER BY") == std::string::npos) {
                std::sort(want.begin(), want.end());
                std::sort(got.begin(), got.end());
            }
            // Two empty results are equal whatever the writer lost, so a new statement must select
            // at least one row.
            EXPECT_FALSE(want.empty());
            EXPECT_EQ(got, want) << written;
        }
    }
}

} // namespace tsqlrows
