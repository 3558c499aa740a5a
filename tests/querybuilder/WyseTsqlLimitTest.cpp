// T-SQL's row limits taken over and written again: TOP with PERCENT, WITH
// TIES and an expression in brackets, and OFFSET on servers before and after
// 2012, whose version the builder is given in either of its numberings.
#include "WyseTestSupport.h"

using namespace wysetest;

namespace {

// The written text on one line, runs of blanks as one space.
std::string oneLine(const std::string &text)
{
    return QString::fromStdString(text).simplified().toStdString();
}

class WyseTsqlLimitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(EnsureLibwyse()); }
};

TEST_F(WyseTsqlLimitTest, RowLimitsAreWrittenInAFormTheServerRuns)
{
    struct Case {
        std::int32_t version;
        const char *sql;
        std::string written;
    };
    const std::string paged = "[zelmora_paged_rows]";
    const Case cases[] = {
        // TOP's own words, whatever the version.
        {110000, "SELECT TOP 5 PERCENT a FROM t ORDER BY a", "SELECT TOP 5 PERCENT [a] FROM [t] ORDER BY [a]"},
        {0, "SELECT TOP 10 PERCENT WITH TIES a, b FROM t ORDER BY b DESC",
         "SELECT TOP 10 PERCENT WITH TIES [a], [b] FROM [t] ORDER BY [b] DESC"},
        {160000, "SELECT TOP 3 WITH TIES a FROM t ORDER BY a", "SELECT TOP 3 WITH TIES [a] FROM [t] ORDER BY [a]"},
        {105000, "SELECT TOP 12.5 PERCENT a FROM t", "SELECT TOP (12.5) PERCENT [a] FROM [t]"},
        {105000, "SELECT TOP (@n) a FROM t", "SELECT TOP (@n) [a] FROM [t]"},
        {110000, "SELECT DISTINCT TOP (SELECT COUNT(*) FROM u) a FROM t",
         "SELECT DISTINCT TOP (SELECT COUNT(*) FROM u) [a] FROM [t]"},
        // A bracketed whole number is a plain row count.
        {105000, "SELECT TOP (5) a FROM t", "SELECT TOP 5 [a] FROM [t]"},
        // OFFSET from 2012 on, in the program's numbering and in the other.
        {110000, "SELECT a FROM t ORDER BY a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY",
         "SELECT [a] FROM [t] ORDER BY [a] OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY"},
        {160000, "SELECT a FROM t OFFSET 2 ROWS", "SELECT [a] FROM [t] ORDER BY (SELECT NULL) OFFSET 2 ROWS"},
        // With the version unknown the OFFSET stays as written.
        {0, "SELECT a FROM t ORDER BY a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY",
         "SELECT [a] FROM [t] ORDER BY [a] OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY"},
        // An older server numbers the rows by the statement's order.
        {105000, "SELECT a, b AS c FROM t WHERE a > 1 ORDER BY b DESC OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY",
         "SELECT [a], [c] FROM ( SELECT [a], [b] AS [c], ROW_NUMBER() OVER (ORDER BY [b] DESC) AS "
         "[zelmora_row_number] FROM [t] WHERE [a] > 1 ) AS " + paged +
             " WHERE [zelmora_row_number] > 10 AND [zelmora_row_number] <= 15 ORDER BY [zelmora_row_number]"},
        {10500000, "SELECT t.a FROM t OFFSET 3 ROWS",
         "SELECT [a] FROM ( SELECT [t].[a], ROW_NUMBER() OVER (ORDER BY (SELECT NULL)) AS [zelmora_row_number] "
         "FROM [t] ) AS " + paged + " WHERE [zelmora_row_number] > 3 ORDER BY [zelmora_row_number]"},
        // An order by a SELECT column's alias orders by its expression.
        {90000, "SELECT k, SUM(v) AS total FROM t GROUP BY k ORDER BY total DESC, k OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY",
         "SELECT [k], [total] FROM ( SELECT [k], SUM([v]) AS [total], ROW_NUMBER() OVER (ORDER BY SUM([v]) DESC, "
         "[k]) AS [zelmora_row_number] FROM [t] GROUP BY [k] ) AS " + paged +
             " WHERE [zelmora_row_number] > 1 AND [zelmora_row_number] <= 3 ORDER BY [zelmora_row_number]"},
        // A derived table of SQL Server may not be ordered.
        {105000, "SELECT x.a FROM (SELECT a FROM t ORDER BY a OFFSET 2 ROWS) AS x",
         "SELECT [x].[a] FROM ( SELECT [a] FROM ( SELECT [a], ROW_NUMBER() OVER (ORDER BY [a]) AS "
         "[zelmora_row_number] FROM [t] ) AS " + paged + " WHERE [zelmora_row_number] > 2 ) AS [x]"},
        // What no older server can run keeps its OFFSET for the server to
        // refuse (the builder refuses it first: see the window's test).
        {105000, "SELECT * FROM t ORDER BY a OFFSET 2 ROWS", "SELECT * FROM [t] ORDER BY [a] OFFSET 2 ROWS"},
        {105000, "SELECT DISTINCT a FROM t ORDER BY a OFFSET 2 ROWS",
         "SELECT DISTINCT [a] FROM [t] ORDER BY [a] OFFSET 2 ROWS"},
        {80000, "SELECT a FROM t ORDER BY a OFFSET 2 ROWS", "SELECT [a] FROM [t] ORDER BY [a] OFFSET 2 ROWS"},
        {105000, "SELECT a FROM t ORDER BY a OFFSET 0 ROWS FETCH NEXT 5 ROWS ONLY",
         "SELECT [a] FROM ( SELECT [a], ROW_NUMBER() OVER (ORDER BY [a]) AS [zelmora_row_number] FROM [t] ) AS " +
             paged + " WHERE [zelmora_row_number] > 0 AND [zelmora_row_number] <= 5 ORDER BY [zelmora_row_number]"},
        // Without an offset an older server caps the rows with TOP.
        {105000, "SELECT TOP 5 a FROM t ORDER BY a", "SELECT TOP 5 [a] FROM [t] ORDER BY [a]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " for " + std::to_string(c.version));
        const std::string written = rewrite(c.sql, QBDatabaseSQLServer, c.version);
        EXPECT_EQ(oneLine(written), c.written) << written;
        // The written text reads back as a statement that is written the same.
        EXPECT_EQ(rewrite(written, QBDatabaseSQLServer, c.version), written);
    }
}

TEST_F(WyseTsqlLimitTest, TopReadsOnlyWhatItCanWriteBack)
{
    // Each is refused, at once, however long or deep.
    const std::string deep = "SELECT TOP " + std::string(100000, '(') + "1" + std::string(100000, ')') + " a FROM t";
    const std::string unclosed = "SELECT TOP " + std::string(100000, '(') + "1 a FROM t";
    const std::string refused[] = {
        "SELECT TOP",
        "SELECT TOP a FROM t",
        "SELECT TOP () a FROM t",
        "SELECT TOP (5 a FROM t",
        "SELECT TOP 1.5 a FROM t",
        "SELECT TOP -1 a FROM t",
        "SELECT TOP 99999999999 a FROM t",
        "SELECT TOP 5 PERCENT",
        "SELECT TOP 5 a FROM t ORDER BY a OFFSET 1 ROWS",
        "SELECT TOP 5 PERCENT a FROM t ORDER BY a OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY",
        unclosed,
    };
    for (const std::string &sql : refused) {
        SCOPED_TRACE(sql.substr(0, 80));
        void *statement = parse(sql, QBDatabaseSQLServer);
        EXPECT_EQ(statement, nullptr) << format(statement, QBDatabaseSQLServer);
        if (statement)
            wyse::qb_freeStatement(statement);
    }
    // A deep bracket is one expression, kept as it is written.
    const std::string written = rewrite(deep, QBDatabaseSQLServer, 110000);
    EXPECT_EQ(written.rfind("SELECT TOP ((", 0), 0u) << written.substr(0, 80);
}

// The limit record holds a row count alone: what TOP says beyond it goes
// with the count it belonged to.
TEST_F(WyseTsqlLimitTest, ARowCountSetInTheRecordKeepsTopsWordsUntilAnOffsetComes)
{
    void *statement = parse("SELECT TOP 5 PERCENT WITH TIES a FROM t ORDER BY a", QBDatabaseSQLServer);
    ASSERT_NE(statement, nullptr);
    TQBStatementInfo info{};
    wyse::qb_getStatementInfo(statement, &info);
    TQBSQLLimitInfo limit{};
    wyse::qb_getLimitInfo(info.limit, &limit);
    EXPECT_EQ(limit.limit, 5);
    limit.limit = 7;
    wyse::qb_setLimitInfo(info.limit, &limit);
    EXPECT_EQ(oneLine(format(statement, QBDatabaseSQLServer, 110000)),
              "SELECT TOP 7 PERCENT WITH TIES [a] FROM [t] ORDER BY [a]");
    limit.offset = 2;
    wyse::qb_setLimitInfo(info.limit, &limit);
    EXPECT_EQ(oneLine(format(statement, QBDatabaseSQLServer, 110000)),
              "SELECT [a] FROM [t] ORDER BY [a] OFFSET 2 ROWS FETCH NEXT 7 ROWS ONLY");
    wyse::qb_freeStatement(statement);
}

} // namespace
