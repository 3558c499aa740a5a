// A source that runs no SQL of its own (an Access database) is filtered by
// the user's condition, or read by the user's query, over a private copy of
// its rows.
#include "importer/SpooledRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korlib::importer::Row;
using korlib::importer::RowSource;

// Rows as a reader hands them over, texts as written.
class ListedRows : public RowSource {
public:
    // The columns belong to the base class, so they are assigned in the body; an initialiser list
    // can set just the members of its own class.
    ListedRows(std::vector<std::string> columns, std::vector<Row> rows) : m_rows(std::move(rows))
    {
        m_columns = std::move(columns);
    }
    // Copies the row out and moves on. At the end the caller's row is left as it was and no
    // failure is set, which is how a reader tells the end from an error.
    bool next(Row &row) override
    {
        if (m_at >= m_rows.size())
            return false;
        row = m_rows[m_at++];
        return true;
    }

private:
    std::vector<Row> m_rows;
    // Index of the row the next call hands out.
    std::size_t m_at = 0;
};

// A new source for each call, since reading uses one up and the functions under test take
// ownership. The values are picked to show conversions: "5.50" and "007" would lose their zeros if
// they came back as numbers, one name holds quotes, and two cells are NULL.
std::unique_ptr<RowSource> orders()
{
    return std::make_unique<ListedRows>(
        std::vector<std::string>{"id", "customer", "amount", "placed"},
        std::vector<Row>{{"1", "Ana", "5.50", "2024-01-03"},
                         {"2", "Bo \"the\" Builder", "12", "2024-02-10"},
                         {"3", "Cy", std::nullopt, "2024-02-11"},
                         {"4", "Dee", "100.25", std::nullopt},
                         {"007", "Ed", "9", "2024-03-01"}});
}

// Reads to the end and spells a missing value as NULL. The failure is checked after the loop
// because next() also returns false when reading breaks off.
std::vector<std::string> firstColumn(RowSource &rows)
{
    std::vector<std::string> found;
    Row row;
    while (rows.next(row))
        found.push_back(row.at(0).value_or("NULL"));
    EXPECT_TRUE(rows.failure().empty()) << rows.failure();
    return found;
}

TEST(SpooledRows, AConditionKeepsTheRowsItMatchesAsTheSourceWroteThem)
{
    // The word WHERE may be there or not, in either case and with blanks around it. As texts, "9"
    // and "5.50" would sort after "10" and be kept by the second condition. LIKE ignores the case
    // of ASCII letters in SQLite, so builder finds Builder. The date range leaves out row 4, whose
    // NULL compares as neither true nor false, and row 007, which lies on the open upper end.
    const struct {
        const char *condition;
        std::vector<std::string> ids;
    } cases[] = {
        {"", {"1", "2", "3", "4", "007"}},
        {"WHERE amount > 10", {"2", "4"}}, // numbers compare as numbers, "5.50" and "9" too
        {"where amount = 5.5", {"1"}},
        {"customer LIKE '%builder%'", {"2"}},
        {"WHERE amount IS NULL", {"3"}},
        {"placed >= '2024-02-01' AND placed < '2024-03-01'", {"2", "3"}},
        {"WHERE (id = 7)", {"007"}},
        {"   WHERE   customer = 'Nobody'  ", {}},
    };
    for (const auto &c : cases) {
        std::string error;
        std::unique_ptr<RowSource> rows = korlib::importer::filterRows(orders(), "Orders", c.condition, error);
        ASSERT_NE(rows, nullptr) << c.condition << ": " << error;
        EXPECT_EQ(rows->columns(), (std::vector<std::string>{"id", "customer", "amount", "placed"}));
        EXPECT_EQ(firstColumn(*rows), c.ids) << c.condition;
    }

    std::string error;
    // The loop above looks at the first column alone; here whole rows are compared, so a number or
    // NULL changed on its way through the copy would show.
    std::unique_ptr<RowSource> rows = korlib::importer::filterRows(orders(), "Orders", "amount > 10", error);
    Row row;
    ASSERT_TRUE(rows->next(row));
    EXPECT_EQ(row, (Row{"2", "Bo \"the\" Builder", "12", "2024-02-10"}));
    ASSERT_TRUE(rows->next(row));
    EXPECT_EQ(row, (Row{"4", "Dee", "100.25", std::nullopt})) << "texts and NULL as read";
}

TEST(SpooledRows, AConditionThatDoesNotReadOrDoesMoreThanReadIsRefused)
{
    // The last two texts close a parenthesis early and go on with SQL of their own. They must be
    // refused as a whole, with no part of them run as a condition.
    const struct {
        const char *condition;
        const char *says;
    } cases[] = {
        {"WHERE nosuchfield = 1", "no such column: nosuchfield"},
        {"amount >", "The condition cannot be read"},
        {"1); DELETE FROM \"Orders\"; SELECT (1", "The condition"},
        {"1) UNION SELECT 1; ATTACH 'x' AS y; --", "The condition"},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_EQ(korlib::importer::filterRows(orders(), "Orders", c.condition, error), nullptr) << c.condition;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.condition << " said: " << error;
    }
}

TEST(SpooledRows, AQueryReadsTheTablesItNames)
{
    // Counts the tables opened, to show that reading happens on demand.
    int opened = 0;
    // The branches return std::unique_ptr<RowSource> explicitly because a lambda with a deduced
    // return type needs the same type in each return. An unknown table gives a null pointer and
    // sets the error.
    const korlib::importer::OpenTable open = [&](const std::string &table, std::string &error) {
        ++opened;
        if (table == "Orders")
            return orders();
        if (table == "Customers")
            return std::unique_ptr<RowSource>(std::make_unique<ListedRows>(
                std::vector<std::string>{"name", "city"},
                std::vector<Row>{{"Ana", "Oslo"}, {"Dee", "Rome"}}));
        error = "no such table";
        return std::unique_ptr<RowSource>();
    };
    std::string error;
    std::unique_ptr<RowSource> rows = korlib::importer::queryTables(
        {"Customers", "Orders", "Unused"}, open,
        "SELECT o.id, c.city, o.amount * 2 AS twice FROM Orders o JOIN Customers c ON c.name = o.customer ORDER BY o.id",
        error);
    ASSERT_NE(rows, nullptr) << error;
    EXPECT_EQ(rows->columns(), (std::vector<std::string>{"id", "city", "twice"}));
    Row row;
    ASSERT_TRUE(rows->next(row));
    // Ana is joined to Oslo, and 5.50 * 2 comes as a floating-point text, 11.0. Bo, Cy and Ed have
    // no customer row and drop out of the join, which leaves Dee's 200.5 as the last row.
    EXPECT_EQ(row, (Row{"1", "Oslo", "11.0"}));
    ASSERT_TRUE(rows->next(row));
    EXPECT_EQ(row, (Row{"4", "Rome", "200.5"}));
    EXPECT_FALSE(rows->next(row));
    EXPECT_EQ(opened, 2) << "a table the query does not name is not read";

    // Both texts name a table that exists or none at all, so the refusal comes from the kind and
    // number of statements, not from opening a table.
    EXPECT_EQ(korlib::importer::queryTables({"Orders"}, open, "DELETE FROM Orders", error), nullptr);
    EXPECT_NE(error.find("only reads"), std::string::npos) << error;
    EXPECT_EQ(korlib::importer::queryTables({"Orders"}, open, "SELECT 1; SELECT 2", error), nullptr);
    EXPECT_NE(error.find("single query"), std::string::npos) << error;
}

} // namespace
