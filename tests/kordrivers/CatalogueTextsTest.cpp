// The statement texts the drivers read what a catalogue does not report
// from: SQLite's check constraints and the columns of an update trigger,
// and the condition and command of a PostgreSQL rule.
#include "drivers/PostgresTableText.h"
#include "drivers/SqliteStatements.h"

#include <gtest/gtest.h>

#include <map>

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
