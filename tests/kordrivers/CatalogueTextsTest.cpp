// The statement texts the drivers read what a catalogue does not report
// from: SQLite's check constraints and the columns of an update trigger,
// and the condition and command of a PostgreSQL rule.
#include "drivers/PostgresTableText.h"
#include "drivers/SqliteStatements.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

namespace {

using namespace korlib::drivers;

struct CheckCase {
    const char *sql;
    std::vector<std::pair<std::string, std::string>> checks; // name, expression
};

TEST(SqliteCheckConstraints, TableAndColumnChecksComeInOrderWithTheirNames)
{
    const CheckCase cases[] = {
        {"CREATE TABLE t (a INT CHECK (a > 0), b INT, CHECK (b < (a + 1)))", {{"", "a > 0"}, {"", "b < (a + 1)"}}},
        {"CREATE TABLE t (a INT CONSTRAINT \"pos, itive\" CHECK(a>0) NOT NULL, CONSTRAINT k UNIQUE (a))",
         {{"pos, itive", "a>0"}}},
        // A name given to another constraint does not stick to a later check.
        {"CREATE TABLE t (a INT CONSTRAINT k PRIMARY KEY, b TEXT CHECK (b <> 'CHECK (x)'))", {{"", "b <> 'CHECK (x)'"}}},
        {"CREATE TABLE t AS SELECT 1 AS a", {}},
        {"CREATE TABLE t (a INT CHECK (a > 0", {}},
    };
    for (const CheckCase &c : cases) {
        std::vector<std::pair<std::string, std::string>> found;
        for (const sqlite::CheckConstraint &check : sqlite::checkConstraints(c.sql))
            found.emplace_back(check.name, check.expression);
        EXPECT_EQ(found, c.checks) << c.sql;
    }
}

// A statement cut short ends the walk where it breaks off: what came before
// is kept, nothing after the break is read.
TEST(SqliteGeneratedColumns, EachGeneratedColumnsExpressionByNameAndACutStatementStops)
{
    struct Case {
        const char *sql;
        std::map<std::string, std::string> expressions;
    };
    const Case cases[] = {
        {"CREATE TABLE t (a INT, b INT GENERATED ALWAYS AS (a * 2) STORED, \"c d\" AS (b + (a)))",
         {{"b", "a * 2"}, {"c d", "b + (a)"}}},
        {"CREATE TABLE t (a INT, b AS (a", {}},
        {"CREATE TABLE t (a INT, b AS (a + 1), CONSTRAINT", {{"b", "a + 1"}}},
        {"CREATE VIEW v AS SELECT 1 AS (x)", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sqlite::generatedColumnExpressions(c.sql), c.expressions) << c.sql;
    const auto named = sqlite::checkConstraints("CREATE TABLE t (a INT CHECK (a > 0), CONSTRAINT");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].expression, "a > 0");
}

// Schema texts come from the database file: nesting far past any real
// statement, a bracket never closed after it, a name of a megabyte and an
// unterminated quote or comment are read in one pass each and end.
TEST(SqliteStatementTexts, HostileTextsAreReadInOnePassAndEnd)
{
    const std::string deep(100000, '(');
    const std::string closing(100000, ')');
    const std::string longName(1 << 20, 'n');
    struct Case {
        std::string sql;
        std::size_t checks;
        std::size_t generated;
    };
    const Case cases[] = {
        {"CREATE TABLE t (a INT CHECK (" + deep + "1" + closing + "), b AS (" + deep + "2" + closing + "))", 1, 1},
        {"CREATE TABLE t (a INT CHECK (" + deep + "1", 0, 0},
        {"CREATE TABLE t (" + deep, 0, 0},
        {"CREATE TABLE t (" + longName + " INT CHECK (" + longName + " > 0), " + longName + "x AS (1))", 1, 1},
        {"CREATE TABLE t (a INT CHECK (a <> 'never closed", 0, 0},
        {"CREATE TABLE t (a INT /* never closed CHECK (a > 0)", 0, 0},
        {"CREATE TABLE t (a INT CONSTRAINT", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.substr(0, 60));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(sqlite::checkConstraints(c.sql).size(), c.checks);
        EXPECT_EQ(sqlite::generatedColumnExpressions(c.sql).size(), c.generated);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

TEST(SqliteTriggerColumns, OnlyAnUpdateOfTriggerNamesColumns)
{
    EXPECT_EQ(sqlite::triggerUpdateColumns("CREATE TRIGGER x AFTER UPDATE OF a, \"b,c\" ON t BEGIN SELECT 1; END"),
              (std::vector<std::string>{"a", "b,c"}));
    EXPECT_TRUE(sqlite::triggerUpdateColumns("CREATE TRIGGER x AFTER UPDATE ON t BEGIN SELECT 1; END").empty());
    EXPECT_TRUE(sqlite::triggerUpdateColumns("CREATE TRIGGER x AFTER INSERT ON t BEGIN UPDATE u SET a = 1; END")
                    .empty());
}

TEST(PostgresRuleParts, ConditionAndCommandComeApart)
{
    struct Case {
        const char *definition, *condition, *command;
    };
    const Case cases[] = {
        {"CREATE RULE r AS\n    ON DELETE TO t\n   WHERE old.qty > 100 DO INSTEAD NOTHING;", "old.qty > 100", "NOTHING"},
        {"CREATE RULE r AS ON INSERT TO t DO ALSO INSERT INTO log VALUES (new.id);", "",
         "INSERT INTO log VALUES (new.id)"},
        {"CREATE RULE r AS ON UPDATE TO t DO  NOTIFY t;", "", "NOTIFY t"},
        {"not a rule", "", ""},
    };
    for (const Case &c : cases) {
        const postgres::RuleParts parts = postgres::ruleParts(c.definition);
        EXPECT_EQ(parts.condition, c.condition) << c.definition;
        EXPECT_EQ(parts.command, c.command) << c.definition;
    }
}

} // namespace
