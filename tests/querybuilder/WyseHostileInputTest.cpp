// Statements built to hurt the parser and the formatter: nesting far past
// what anyone writes, and very long texts. Each ends quickly, with the
// statement taken over or with a message that names the limit.
#include "WyseTestSupport.h"

#include <chrono>

using namespace wysetest;

namespace {

// How long one hostile text may take: far more than reading it once takes on
// a loaded machine, far less than reading it again for each of its brackets.
constexpr long long QuickBoundMs = 15000;

std::string repeat(const std::string &part, int times)
{
    std::string text;
    text.reserve(part.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// A statement nested depth levels deep: open is written depth times before
// the core and close depth times after it.
std::string nested(const std::string &before, const std::string &open, const std::string &core,
                   const std::string &close, int depth)
{
    return before + repeat(open, depth) + core + repeat(close, depth);
}

TEST(WyseHostileInputTest, DeepOrLongStatementsEndQuicklyWithAMessageOrAResult)
{
    ASSERT_TRUE(EnsureLibwyse());
    struct Case {
        const char *what;
        std::string sql;
        bool parses;
    };
    const Case cases[] = {
        {"FROM subqueries 100,000 deep", nested("SELECT * FROM ", "(SELECT * FROM ", "t", ") AS s", 100000), false},
        {"FROM subqueries within the limit", nested("SELECT * FROM ", "(SELECT * FROM ", "t", ") AS s", 200), true},
        {"value subqueries 100,000 deep", nested("SELECT a FROM t WHERE a = ", "(SELECT a FROM t WHERE a = ", "1", ")", 100000),
         false},
        {"IN subqueries 100,000 deep", nested("SELECT a FROM t WHERE a IN ", "(SELECT a FROM t WHERE a IN ", "(1)", ")", 100000),
         false},
        {"condition brackets 100,000 deep", nested("SELECT a FROM t WHERE ", "(", "a = 1", ")", 100000), false},
        {"source brackets 100,000 deep", nested("SELECT a FROM ", "(", "t", ")", 100000), false},
        {"brackets in a SELECT value 100,000 deep", nested("SELECT ", "(", "1", ")", 100000) + " FROM t", true},
        {"function calls 100,000 deep", nested("SELECT ", "f(", "1", ")", 100000) + " FROM t", true},
        {"brackets in a compared value 100,000 deep", nested("SELECT a FROM t WHERE a = ", "(", "1", ")", 100000), true},
        {"20,000 columns", "SELECT a" + repeat(", a", 20000) + " FROM t", true},
        {"20,000 conditions", "SELECT a FROM t WHERE a = 1" + repeat(" AND a = 1", 20000), true},
        {"a 1 MB string", "SELECT '" + std::string(1 << 20, 'x') + "' FROM t", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        void *statement = parse(c.sql, QBDatabasePostgreSQL, &error);
        if (c.parses) {
            ASSERT_NE(statement, nullptr) << error;
            const std::string written = format(statement, QBDatabasePostgreSQL);
            // Writing stays in proportion to the text: no line is indented
            // without end.
            EXPECT_LT(written.size(), c.sql.size() * 20 + 1000);
            wyse::qb_freeStatement(statement);
        } else {
            EXPECT_EQ(statement, nullptr);
            EXPECT_NE(error.find("256"), std::string::npos) << error;
        }
        // Megabytes of text, read in a build without optimisation on a
        // shared machine: a bound that only a stack overflow, a hang or a
        // cost that grows faster than the text can break.
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), QuickBoundMs);
    }
}

// Brackets left open by the thousand wherever a bracket may stand, behind
// as many brackets of conditions left open as the nesting limit lets
// through. Each of those used to read the rest of the text again when it
// found no close, which a 2 KB text already made last seconds.
TEST(WyseHostileInputTest, UnclosedBracketsAreReadOnce)
{
    ASSERT_TRUE(EnsureLibwyse());
    const std::string conditions = repeat("( a = 1 OR ", 250);
    const std::string values = repeat("( c ", 20000);
    struct Case {
        const char *what;
        std::string sql;
    };
    const Case cases[] = {
        {"after BETWEEN", "SELECT id FROM orders WHERE amount NOT BETWEEN 6 AND ( x ) OR " + conditions + "b = " + values},
        {"conditions a few of which close",
         "SELECT id FROM orders WHERE " + repeat("( ( ( ( a = 1 ) OR ", 80) + "b = " + values},
        {"in a select list", "SELECT " + repeat("( a + ", 20000) + " FROM t"},
        {"in a function's arguments", "SELECT a FROM t WHERE " + conditions + "f(" + repeat("g( a , ", 20000)},
        {"in an IN list", "SELECT a FROM t WHERE " + conditions + "a IN (" + repeat("( 1 , ", 20000)},
        {"in a join condition", "SELECT a FROM t JOIN u ON " + conditions + "b = " + values},
        {"in a subquery", "SELECT a FROM t WHERE a = (SELECT b FROM u WHERE " + conditions + "b = " + values},
        // A NATURAL without its JOIN in each of many brackets of conditions.
        {"NATURAL without JOIN", "SELECT a FROM t WHERE " + repeat("(a IN (SELECT a FROM t NATURAL x y)) OR ", 4000) + "a = 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        void *statement = parse(c.sql, QBDatabasePostgreSQL, &error);
        if (statement)
            wyse::qb_freeStatement(statement);
        else
            EXPECT_FALSE(error.empty());
        // Some 100,000 tokens each: read once, a fraction of a second even
        // without optimisation; read again for each of the 20,000 brackets
        // around them, some 10^9 tokens, minutes. The bound lies between,
        // with room for a loaded machine.
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), QuickBoundMs);
    }
}

// Texts whose first statement is empty: a semicolon before anything else
// (behind blanks of any kind, a form feed among them) is no statement, and
// is refused as any text that is not a SELECT. (Before, the parser read the
// word before the first one to measure that statement; only a build with
// the address checks, as the fuzzing's, shows that read.)
TEST(WyseHostileInputTest, TextsOfSemicolonsAloneHoldNoStatement)
{
    ASSERT_TRUE(EnsureLibwyse());
    for (const char *sql : {";", " \f;", ";;", "\t;\r\n;", "  ;  "}) {
        SCOPED_TRACE(sql);
        std::string error;
        void *statement = parse(sql, QBDatabaseSQLite, &error);
        EXPECT_EQ(statement, nullptr);
        EXPECT_EQ(error, "Query Builder only supports select-statement");
        if (statement)
            wyse::qb_freeStatement(statement);
    }
}

TEST(WyseHostileInputTest, DeeplyNestedSubqueriesAreWrittenWithBoundedIndentation)
{
    ASSERT_TRUE(EnsureLibwyse());
    // 250 levels of subqueries, each with a few lines of its own.
    const std::string sql = nested("SELECT a FROM ", "(SELECT a, b, c FROM ", "t WHERE a = 1 AND b = 2", ") AS s", 250);
    void *statement = parse(sql, QBDatabaseSQLite);
    ASSERT_NE(statement, nullptr);
    const std::string written = format(statement, QBDatabaseSQLite);
    std::size_t longestIndent = 0;
    for (std::size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1))
        longestIndent = std::max(longestIndent, written.find_first_not_of('\t', at + 1) - at - 1);
    EXPECT_LE(longestIndent, 16u);
    EXPECT_LT(written.size(), sql.size() * 8);
    // What is written still reads back as the same statement.
    void *again = parse(written, QBDatabaseSQLite);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(format(again, QBDatabaseSQLite), written);
    wyse::qb_freeStatement(again);
    wyse::qb_freeStatement(statement);
}

} // namespace
