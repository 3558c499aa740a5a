// The dialects of SQL Server, Snowflake and Dameng as text: no server of
// theirs runs here, so each rule the charts, filters and table view rely on
// is checked as the statement piece it writes; SQL Server's paging and
// ordering pieces are run, too, by the TDS stand-in's evaluator.
#include "sqldialect/SqlDialect.h"

#include "KorInterface.h"
#include "TdsQueryEvaluator.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korlib::sql;
using namespace libkorInterface;

namespace {

// One row of the table below: piece calls a single method on dialect, and the text it returns must
// equal expected to the last space. The dialect is only pointed to, not owned.
struct DialectCase {
    const char *what;
    const SqlDialect *dialect;
    std::function<std::string(const SqlDialect &)> piece;
    std::string expected;
};

// Follows the pointer without a check, so the tests that call it rely on ccMSSQL having a dialect.
const SqlDialect &tsql() { return *dialectFor(ccMSSQL); }

} // namespace

TEST(VendorDialect, EachSystemWritesItsOwnPieces)
{
    // This one writes the forms from before 2022. The month bucket counts months from January 1900
    // and adds them back: 7 May 2024 is 124 * 12 + 4 = 1492 months on, which gives 1 May 2024.
    // Smaller periods count from the day's own midnight, which keeps the number small; DATEDIFF
    // returns an int.
    const SqlDialect *sqlServer = &tsql();
    // 16 is the major version of SQL Server 2022, the first with DATETRUNC. Its iso_week starts on
    // Monday whatever DATEFIRST says. Style 23 writes a date of 10 characters and style 120 a date
    // with time of 19, hence the two char lengths.
    const SqlDialect *sqlServer2022 = &sqlServerDialect(16);
    // In a Snowflake literal a backslash starts an escape, so it is doubled just like the quote.
    // TRY_CAST takes only text there, hence the inner cast to VARCHAR.
    const SqlDialect *snowflake = dialectFor(ccSNOWFLAKE);
    // The CASE makes a concatenation NULL as soon as one part is, as + does in SQL Server by
    // default.
    const SqlDialect *dameng = dialectFor(ccDAMENG);
    // The loop follows each dialect pointer, so a missing one has to end the test here.
    ASSERT_TRUE(snowflake && dameng);
    // The weekday sum gives 0 for Sunday under each setting: with DATEFIRST 7 Sunday is day 1, (1
    // + 7 - 1) % 7 = 0; with DATEFIRST 1 it is day 7, (7 + 1 - 1) % 7 = 0. ROUND with a third
    // argument of 1 cuts, so -2.7 becomes -2. An opening bracket begins a character set in a LIKE
    // pattern, so it is escaped to match itself.
    const DialectCase cases[] = {
        {"bracketed names", sqlServer, [](auto &d) { return d.quoteIdentifier("a]b"); }, "[a]]b]"},
        {"national literals", sqlServer, [](auto &d) { return d.stringLiteral("it's Zoë"); }, "N'it''s Zoë'"},
        {"+ between texts", sqlServer, [](auto &d) { return d.concat({"a", "b"}); }, "(a + b)"},
        {"paging after an order", sqlServer, [](auto &d) { return d.limitOffset("?", "?"); },
         " OFFSET ? ROWS FETCH NEXT ? ROWS ONLY"},
        {"paging without an order orders nothing", sqlServer, [](auto &d) { return d.limitOffset("10", "0", false); },
         " ORDER BY (SELECT NULL) OFFSET 0 ROWS FETCH NEXT 10 ROWS ONLY"},
        {"no rows without FETCH 0", sqlServer, [](auto &d) { return d.noRows(); }, " WHERE 1 = 0"},
        {"booleans as bits", sqlServer, [](auto &d) { return d.booleanLiteral(true); }, "1"},
        {"month bucket by DATEADD before 2022", sqlServer,
         [](auto &d) { return d.dateBucket(DatePeriod::Month, "x"); },
         "CONVERT(char(10), DATEADD(month, DATEDIFF(month, CAST('19000101' AS datetime2(0)), CAST(x AS "
         "datetime2)), CAST('19000101' AS datetime2(0))), 23)"},
        {"hour bucket counts from the day's midnight", sqlServer,
         [](auto &d) { return d.dateBucketGroup(DatePeriod::Hour, "x"); },
         "DATEADD(hour, DATEDIFF(hour, CAST(CAST(CAST(x AS datetime2) AS date) AS datetime2(0)), CAST(x AS "
         "datetime2)), CAST(CAST(CAST(x AS datetime2) AS date) AS datetime2(0)))"},
        {"DATETRUNC from 2022", sqlServer2022, [](auto &d) { return d.dateBucket(DatePeriod::Week, "x"); },
         "CONVERT(char(10), DATETRUNC(iso_week, CAST(x AS datetime2)), 23)"},
        {"seconds bucket as text with time", sqlServer2022,
         [](auto &d) { return d.dateBucket(DatePeriod::Second, "x"); },
         "CONVERT(char(19), DATETRUNC(second, CAST(x AS datetime2)), 120)"},
        {"day of week from Sunday whatever DATEFIRST", sqlServer,
         [](auto &d) { return d.datePart(DatePart::DayOfWeek, "x"); },
         "((DATEPART(weekday, CAST(x AS datetime2)) + @@DATEFIRST - 1) % 7)"},
        {"whole numbers cut towards zero", sqlServer, [](auto &d) { return d.cast("x", SqlType::Integer); },
         "CAST(ROUND(CAST(x AS decimal(38, 10)), 0, 1) AS bigint)"},
        {"TRY_CAST for values that may not convert", sqlServer,
         [](auto &d) { return d.castOrNull("x", SqlType::Date); }, "TRY_CAST(x AS date)"},
        {"no NULLS LAST", sqlServer, [](auto &d) { return d.orderNullsLast("x"); },
         "CASE WHEN x IS NULL THEN 1 ELSE 0 END, x"},
        {"brackets in a LIKE pattern are literal", sqlServer, [](auto &d) { return d.likeCondition("x", "?", false); },
         "LOWER(CAST(x AS nvarchar(max))) LIKE LOWER(REPLACE(?, N'[', N'\\[')) ESCAPE N'\\'"},
        {"Snowflake truncates with DATE_TRUNC", snowflake,
         [](auto &d) { return d.dateBucket(DatePeriod::Quarter, "x"); },
         "TO_CHAR(DATE_TRUNC('quarter', CAST(x AS TIMESTAMP_NTZ)), 'YYYY-MM-DD')"},
        {"Snowflake doubles a backslash in a literal", snowflake, [](auto &d) { return d.stringLiteral("a\\b'c"); },
         "'a\\\\b''c'"},
        {"Snowflake's median", snowflake, [](auto &d) { return d.medianAggregate("x"); }, "MEDIAN(x)"},
        {"Snowflake's TRY_CAST reads text", snowflake, [](auto &d) { return d.castOrNull("x", SqlType::Real); },
         "TRY_CAST(CAST(x AS VARCHAR) AS DOUBLE)"},
        {"Dameng truncates with a format", dameng, [](auto &d) { return d.dateBucket(DatePeriod::Month, "x"); },
         "TO_CHAR(TRUNC(CAST(x AS TIMESTAMP), 'MM'), 'YYYY-MM-DD')"},
        {"Dameng's || would skip a NULL", dameng, [](auto &d) { return d.concat({"a", "b"}); },
         "(CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE a || b END)"},
        {"Dameng pages with LIMIT", dameng, [](auto &d) { return d.limitOffset("?", "?"); }, " LIMIT ? OFFSET ?"},
        {"Dameng quotes with double quotes", dameng, [](auto &d) { return d.quoteIdentifier("a\"b"); },
         "\"a\"\"b\""},
    };
    for (const DialectCase &c : cases)
        EXPECT_EQ(c.piece(*c.dialect), c.expected) << c.what;
}

TEST(VendorDialect, NamesAndSystems)
{
    EXPECT_EQ(tsql().systemName(), "SQL Server");
    EXPECT_EQ(tsql().connType(), std::uint32_t(ccMSSQL));
    EXPECT_EQ(dialectFor(ccSNOWFLAKE)->systemName(), "Snowflake");
    EXPECT_EQ(dialectFor(ccDAMENG)->systemName(), "Dameng");
    // The other systems' paging is untouched by the order flag.
    EXPECT_EQ(dialectFor(ccPGSQL)->limitOffset("?", "?", false), " LIMIT ? OFFSET ?");
    // PostgreSQL accepts a limit of 0. SQL Server wants at least 1 row in FETCH, so its piece is a
    // WHERE clause, which fits only after a statement that has none yet.
    EXPECT_EQ(dialectFor(ccPGSQL)->noRows(), " LIMIT 0 OFFSET 0");
}

// SQL Server's paging, no-rows and ordering pieces in whole statements, run
// by the TDS stand-in's evaluator over a table: the rows they keep, not only
// the words they write.
TEST(VendorDialect, SqlServersPiecesKeepTheRowsTheyMean)
{
    zelmora_test::TdsResult table;
    table.columns = {{"x", "int"}, {"a]b", "nvarchar", 10}};
    // Out of order and with a NULL in second place, so that sorted, unsorted and nulls-last
    // results all differ.
    table.rows = {{"3", "c"}, {std::nullopt, "n"}, {"1", "a"}, {"2", "b"}};
    zelmora_test::TdsTables tables;
    tables.add("dbo.t", table);
    const SqlDialect &d = tsql();
    struct Case {
        const char *what;
        std::string sql;
        std::vector<std::string> rows; // the first column's values
    };
    // SQL Server sorts NULL first: NULL, 1, 2, 3, so skipping 1 and taking 2 gives 1 and 2.
    // Without an order the same page comes from the rows as stored, 3, NULL, 1, 2, and gives NULL
    // and 1. That relies on the evaluator keeping the stored order, which a real server does not
    // promise.
    const Case cases[] = {
        {"a page after an order", "SELECT x FROM dbo.t ORDER BY x" + d.limitOffset("2", "1"), {"1", "2"}},
        {"a page without an order", "SELECT x FROM dbo.t" + d.limitOffset("2", "1", false), {"NULL", "1"}},
        {"no rows", "SELECT x FROM dbo.t" + d.noRows(), {}},
        {"nulls last", "SELECT x FROM dbo.t ORDER BY " + d.orderNullsLast("x"), {"1", "2", "3", "NULL"}},
        {"a bracketed name", "SELECT " + d.quoteIdentifier("a]b") + " FROM dbo.t WHERE x = 3", {"c"}},
        {"a national literal", "SELECT " + d.stringLiteral("it's Zoë"), {"it's Zoë"}},
        {"a boolean", "SELECT x FROM dbo.t WHERE " + d.booleanLiteral(true) + " = 1 AND x = 2", {"2"}},
    };
    for (const Case &c : cases) {
        // No answer at all and an answer with an error number are separate failures. Both end the
        // test before the results are opened.
        const std::optional<zelmora_test::TdsAnswer> answer = tables.evaluate(c.sql);
        ASSERT_TRUE(answer) << c.what;
        ASSERT_EQ(answer->errorNumber, 0) << c.what << ": " << answer->errorMessage << "\n" << c.sql;
        std::vector<std::string> rows;
        // Even the case without rows needs a result set, as at(0) throws when there is none. A
        // null becomes the word NULL, which no cell of the table contains, so the two cannot be
        // confused.
        for (const auto &row : answer->results.at(0).rows)
            rows.push_back(row.at(0).value_or("NULL"));
        EXPECT_EQ(rows, c.rows) << c.what << ": " << c.sql;
    }
}
