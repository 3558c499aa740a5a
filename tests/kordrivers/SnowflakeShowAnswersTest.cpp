// What Snowflake's SHOW TABLES and SHOW VIEWS answers add to a schema's
// listed tables and views, read by column name: a full answer fills every
// fact, and an answer a server could send broken (columns missing, numbers
// that are none, rows of unlisted names, very many rows) leaves what it
// cannot tell unknown.
#include "drivers/SnowflakeCatalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace korlib::drivers;
using korlib::resultset::CellView;
using korlib::resultset::ResultColumn;
using korlib::resultset::ResultStore;

namespace {

using Row = std::vector<std::optional<std::string>>;

// An answer with the named columns and rows of texts (nullopt for NULL).
std::unique_ptr<ResultStore> answer(const std::vector<std::string> &names, const std::vector<Row> &rows)
{
    // Each requested name serves as both the column's name and its display name, so a test
    // controls exactly the spelling and order the reader has to look up.
    std::vector<ResultColumn> columns;
    for (const std::string &name : names)
        columns.push_back(ResultColumn{.name = name, .displayName = name});
    auto store = std::make_unique<ResultStore>(std::move(columns), libkorInterface::ccSNOWFLAKE);
    for (const Row &row : rows) {
        std::vector<CellView> cells;
        // Only nullopt becomes a default cell; an empty string stays a text cell, so "" and NULL
        // remain distinct inputs. The row is not padded to the column count either, which is how
        // the short-row case hands over one cell for three columns.
        for (const std::optional<std::string> &value : row)
            cells.push_back(value ? CellView::ofText(*value) : CellView{});
        store->appendRow(cells);
    }
    return store;
}

// Sets nothing but the name, so a fact that differs from its default after a read was put there by
// the reader.
std::vector<TableInfo> tablesNamed(std::initializer_list<const char *> names)
{
    std::vector<TableInfo> tables;
    for (const char *name : names)
        tables.push_back(TableInfo{.name = name});
    return tables;
}

// The cells of the full row in the first test are matched to these 19 names by position. Adding or
// moving a name here means changing that row at the same place.
const std::vector<std::string> ShowTablesColumns = {
    "created_on", "name", "database_name", "schema_name", "kind", "comment", "cluster_by", "rows", "bytes", "owner",
    "retention_time", "automatic_clustering", "change_tracking", "search_optimization",
    "search_optimization_progress", "search_optimization_bytes", "is_external", "enable_schema_evolution",
    "owner_role_type"};

} // namespace

TEST(SnowflakeShowAnswers, AFullShowTablesRowFillsEveryFactOfItsTable)
{
    std::vector<TableInfo> tables = tablesNamed({"ORDERS", "OTHER"});
    // The store is a temporary that is gone once this statement ends, while the expectations below
    // run later. The facts must therefore hold their own values and not refer back into the
    // answer.
    readSnowflakeTables(*answer(ShowTablesColumns,
                                {{"2024-05-01 09:30:00.000 -0700", "ORDERS", "SHOP", "PUBLIC", "TRANSIENT",
                                  "every order", "LINEAR(ID)", "1234567", "2097152", "SYSADMIN", "1", "ON", "OFF",
                                  "ON", "42", "8192", "N", "Y", "ROLE"}}),
                        tables);
    const SnowflakeTableFacts &f = tables[0].snowflake;
    // The duration comes from the kind column: TRANSIENT is expected as 2 here, "temporary" as 3
    // and EXTERNAL as -1 in the cases of the next test.
    EXPECT_EQ(f.duration, 2);
    EXPECT_EQ(f.createdOn, "2024-05-01 09:30:00.000 -0700");
    EXPECT_EQ(f.clusterBy, "LINEAR(ID)");
    EXPECT_EQ(f.rows, 1234567u);
    EXPECT_EQ(f.bytes, 2097152u);
    EXPECT_EQ(f.owner, "SYSADMIN");
    EXPECT_EQ(f.retentionTime, "1");
    EXPECT_TRUE(f.automaticClustering);
    // The one OFF between two ON cells: a reader that took a neighbouring column, or counted any
    // non-empty text as true, would fail here. Schema evolution below is spelled Y instead of ON.
    EXPECT_FALSE(f.changeTracking);
    EXPECT_TRUE(f.searchOptimization);
    EXPECT_EQ(f.searchOptimizationProgress, 42u);
    EXPECT_EQ(f.searchOptimizationBytes, 8192u);
    EXPECT_TRUE(f.schemaEvolution);
    EXPECT_EQ(f.ownerRoleType, "ROLE");
    EXPECT_EQ(tables[0].comment, "every order");
    // The table the answer does not name keeps nothing of it.
    EXPECT_EQ(tables[1].snowflake.rows, 0u);
    EXPECT_EQ(tables[1].snowflake.owner, "");
}

TEST(SnowflakeShowAnswers, ValuesAnAnswerCannotTellStayUnknown)
{
    // The last four members are the expected facts. An unknown count or progress is 0 and an
    // unknown owner is empty, just as a real zero or empty cell would read; only duration has a
    // separate unknown value, -1.
    struct Case {
        const char *what;
        std::vector<std::string> columns;
        Row row;
        std::uint64_t rows;
        std::int32_t duration;
        std::uint64_t progress;
        std::string owner;
    };
    // A count must be a number over its whole cell: "12abc" does not give 12, "1.5e3" does not
    // give 1500, and a value above 18446744073709551615 gives 0 and is not wrapped. Progress is
    // capped instead, so 250 reads as 100. Column names match in either case ("ROWS" fills rows),
    // but table names match exactly, so a row for "t" leaves "T" untouched. Without a name column
    // no row can be assigned, and even a good count of 5 is dropped.
    const Case cases[] = {
        {"no name column", {"kind", "rows", "owner"}, {"TABLE", "5", "ME"}, 0, -1, 0, ""},
        {"negative count", {"name", "rows"}, {"T", "-5"}, 0, -1, 0, ""},
        {"count with letters", {"name", "rows"}, {"T", "12abc"}, 0, -1, 0, ""},
        {"count past 64 bits", {"name", "rows"}, {"T", "99999999999999999999999"}, 0, -1, 0, ""},
        {"count as a fraction", {"name", "rows"}, {"T", "1.5e3"}, 0, -1, 0, ""},
        {"NULL cells", {"name", "rows", "owner", "kind"}, {"T", std::nullopt, std::nullopt, std::nullopt}, 0, -1, 0, ""},
        {"kind of no duration", {"name", "kind"}, {"T", "EXTERNAL"}, 0, -1, 0, ""},
        {"progress past a whole", {"name", "search_optimization_progress"}, {"T", "250"}, 0, -1, 100, ""},
        {"a name of another table", {"name", "rows", "owner"}, {"t", "7", "ME"}, 0, -1, 0, ""},
        {"capitals and another order", {"OWNER", "ROWS", "KIND", "NAME"}, {"ME", "7", "temporary", "T"}, 7, 3, 0, "ME"},
        {"a row shorter than its columns", {"name", "rows", "owner"}, {"T"}, 0, -1, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TableInfo> tables = tablesNamed({"T"});
        readSnowflakeTables(*answer(c.columns, {c.row}), tables);
        // Guards the index below and also shows that a row naming an unlisted table adds no entry.
        // Being an ASSERT, it ends the whole test, so later cases do not run after it fails.
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0].snowflake.rows, c.rows);
        EXPECT_EQ(tables[0].snowflake.duration, c.duration);
        EXPECT_EQ(tables[0].snowflake.searchOptimizationProgress, c.progress);
        EXPECT_EQ(tables[0].snowflake.owner, c.owner);
    }
}

// A schema of many tables and an answer of as many rows are read in one
// pass, each row finding its table by name.
TEST(SnowflakeShowAnswers, ManyRowsFindTheirTablesByName)
{
    constexpr int Count = 50000;
    std::vector<TableInfo> tables;
    std::vector<Row> rows;
    for (int i = 0; i < Count; ++i) {
        tables.push_back(TableInfo{.name = "T" + std::to_string(i)});
        // Rows come in the reverse order of the tables: row 0 names T49999 and the last row names
        // T0. Pairing rows with tables by position would give T0 the count 49999 instead of 0.
        // Scanning the list for each row could take up to 2.5 billion name comparisons.
        rows.push_back({"T" + std::to_string(Count - 1 - i), std::to_string(Count - 1 - i)});
    }
    readSnowflakeTables(*answer({"name", "rows"}, rows), tables);
    // Checks a sample of 51 tables, from 0 to 49850 in steps of 997. Each table's count equals its
    // own index, so a mismatch shows which row was read in its place.
    for (int i = 0; i < Count; i += 997)
        EXPECT_EQ(tables[std::size_t(i)].snowflake.rows, std::uint64_t(i));
}

TEST(SnowflakeShowAnswers, AShowViewsRowFillsItsViewAndItsStatementTellsRecursion)
{
    struct Case {
        const char *text;
        bool recursive;
    };
    // Recursion has no column of its own in this answer and has to be found in the statement: in
    // upper or lower case, with or without other words before it, but not inside a quoted literal.
    // An empty statement counts as not recursive.
    const Case cases[] = {
        {"CREATE OR REPLACE SECURE RECURSIVE VIEW V (N) AS SELECT 1", true},
        {"create recursive view v as select 1", true},
        {"CREATE VIEW V AS SELECT 'RECURSIVE' AS WORD", false},
        {"", false},
    };
    const std::vector<std::string> columns = {"created_on", "name", "reserved", "database_name", "schema_name",
                                              "owner", "comment", "text", "is_secure", "is_materialized",
                                              "owner_role_type", "change_tracking"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ViewInfo> views(1);
        views[0].name = "V";
        readSnowflakeViews(*answer(columns, {{"2024-05-01 09:30:00.000 -0700", "V", "", "SHOP", "PUBLIC", "SYSADMIN",
                                              "a view", c.text, "true", "false", "ROLE", "ON"}}),
                           views);
        EXPECT_EQ(views[0].facts.snowflake.recursive, c.recursive);
        // Comes from the is_secure column, not from the statement: only the first case has SECURE
        // in its text, yet all four expect true. This flag is written "true", while
        // change_tracking in the same row is written "ON".
        EXPECT_TRUE(views[0].facts.snowflake.secure);
        EXPECT_TRUE(views[0].facts.snowflake.changeTracking);
        EXPECT_EQ(views[0].facts.snowflake.createdOn, "2024-05-01 09:30:00.000 -0700");
        EXPECT_EQ(views[0].facts.snowflake.ownerRoleType, "ROLE");
        // Owner and comment are expected in the view's general facts, whereas the owner's role
        // type above sits among the Snowflake ones.
        EXPECT_EQ(views[0].facts.owner, "SYSADMIN");
        EXPECT_EQ(views[0].facts.comment, "a view");
        // The statement is kept unchanged, with its original case, and stays empty when the cell
        // is empty.
        EXPECT_EQ(views[0].sql, c.text);
    }
}
