// The sample database: made once from the fixed seed, complete and
// plausible, the same rows every time, and left alone once it exists.
#include "DriverTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/SampleDatabase.h"

#include <gtest/gtest.h>

using namespace korlib::drivers;
using namespace libkorInterface;
using namespace kordrivers_test;

namespace {

// Everything the sample holds, as one text.
std::string contentOf(const std::string &path)
{
    // The column lists are written out by hand, so the text has a fixed column order and a schema
    // that lacks one of these columns makes the query fail.
    const char *const tables[][2] = {
        {"customers", "customer_id, company_name, contact_name, email, city, country, segment, created_on"},
        {"products", "product_id, product_name, category, unit_price, unit_cost, discontinued"},
        {"orders", "order_id, customer_id, order_date, ship_date, status, ship_city, ship_country"},
        {"order_lines", "order_id, line_no, product_id, quantity, unit_price, discount"},
    };
    std::string all;
    for (const auto &[table, columns] : tables) {
        // Builds one SQL expression that turns a row into text. SQLite's quote() writes a NULL as
        // the word NULL; without it, one NULL ship_date would make the whole || chain NULL and
        // group_concat would skip that row.
        std::string row = std::string(columns);
        // quote(a) || ',' || quote(b) ...
        std::string expression;
        std::size_t start = 0;
        while (start < row.size()) {
            // For "order_id, line_no" the first pass finds the separator at 8, takes "order_id"
            // and goes on at 10. The last name has no separator, so end becomes the size and start
            // then lies past it, which ends the loop.
            std::size_t end = row.find(", ", start);
            if (end == std::string::npos)
                end = row.size();
            expression += (expression.empty() ? "quote(" : " || ',' || quote(") + row.substr(start, end - start) + ")";
            start = end + 2;
        }
        all += queryText(path, "SELECT group_concat(" + expression + ", '|') FROM " + table) + "\n";
    }
    return all;
}

} // namespace

TEST(SampleDatabase, IsMadeOnceAndThenReused)
{
    TempFolder folder;
    const std::string path = folder.file(std::string("Documents/Zelmora Plotforge/") + SampleDatabase::FileName);
    bool created = false;
    const Status first = SampleDatabase::ensure(path, &created);
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_TRUE(created);

    // It opens as the embedded connection would open it.
    ConnectionSettings settings;
    settings.connType = ccSQLITE;
    settings.database = path;
    Status status;
    auto connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    SchemaContents contents;
    ASSERT_TRUE(connection->listSchema("main", contents).ok);
    std::vector<std::string> tables;
    for (const TableInfo &table : contents.tables)
        tables.push_back(table.name);
    // The names are expected in byte order: '_' sorts before 's', so order_lines comes ahead of
    // orders.
    EXPECT_EQ(tables, (std::vector<std::string>{"customers", "order_lines", "orders", "products"}));
    EXPECT_EQ(contents.views.size(), 2u);
    // The driver's connection is let go before the file is changed and its bytes are compared.
    connection.reset();

    // A few thousand rows of a plausible business.
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM customers"), "120");
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM products"), "48");
    const int orders = std::stoi(queryText(path, "SELECT count(*) FROM orders"));
    const int lines = std::stoi(queryText(path, "SELECT count(*) FROM order_lines"));
    EXPECT_GT(orders, 900);
    EXPECT_LT(orders, 1400);
    EXPECT_GT(lines, 2 * orders);
    EXPECT_EQ(queryText(path, "SELECT min(order_date) || ' ' || max(order_date) FROM orders"), "2023-01-01 2024-12-31");
    // An order without a ship date compares as NULL and is not counted, so this checks just the
    // orders that were shipped.
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM orders WHERE ship_date < order_date"), "0");
    // The view must give one row for each order: a join that lost or repeated orders would change
    // this count.
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM order_totals"), std::to_string(orders));
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM pragma_foreign_key_check"), "0");
    EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");

    // The user's changes stay: a second start finds the file and keeps it.
    execSql(path, "DELETE FROM order_lines WHERE order_id = 1; DELETE FROM orders WHERE order_id = 1;");
    // Taken after the deletion, so the comparison below covers the whole changed file and not just
    // its rows.
    const std::string changed = fileBytes(path);
    // created still holds true from the first call, so the check for false shows that ensure
    // writes the flag itself.
    const Status second = SampleDatabase::ensure(path, &created);
    EXPECT_TRUE(second.ok);
    EXPECT_FALSE(created);
    EXPECT_EQ(fileBytes(path), changed);
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM orders WHERE order_id = 1"), "0");

    // Nothing but the database is left in its folder.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(SampleDatabase, HoldsTheSameRowsEveryTime)
{
    TempFolder folder;
    const std::string one = folder.file("one.db");
    const std::string two = folder.file("two.db");
    ASSERT_TRUE(SampleDatabase::ensure(one).ok);
    ASSERT_TRUE(SampleDatabase::ensure(two).ok);
    const std::string content = contentOf(one);
    // Guards the comparison below: two empty texts would be equal too.
    EXPECT_GT(content.size(), 100000u);
    EXPECT_EQ(content, contentOf(two));
}

TEST(SampleDatabase, AFolderInItsPlaceIsAnError)
{
    TempFolder folder;
    const std::string path = folder.file("taken");
    std::filesystem::create_directory(path);
    // Starts as true so that the false expected below must come from ensure, on its failing path
    // as well.
    bool created = true;
    const Status status = SampleDatabase::ensure(path, &created);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "\"" + path + "\" is a folder, not a database file.");
    EXPECT_FALSE(created);
}
