// The import's row writer on a real SQLite file: how many rows it inserts
// with one statement, and rows inserted together stored exactly as each
// would be alone, or none of them when the statement is refused.
#include "DriverTestSupport.h"

#include "KorImportProperties.h"
#include "drivers/DriverRegistry.h"
#include "importer/RowWriter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korlib;
using namespace korlib::drivers;
using namespace libkorInterface;

namespace {

// The tests share one SQLite connection that SetUp opens on a file in a temporary folder. They
// make their own tables, put rows in through importer::RowWriter and read back what the table
// really holds with stored(), so a conversion made on the way shows up as a difference.
class ImportRowWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ConnectionSettings settings;
        settings.connType = ccSQLITE;
        settings.database = folder.filePath(QStringLiteral("rows.db")).toStdString();
        // SQLite takes a file of no bytes as an empty database, so the connection opens on a file
        // that already exists.
        kordrivers_test::writeFile(settings.database, "");
        settings.oneThread = true;
        Status status;
        connection = DriverRegistry::open(settings, status);
        ASSERT_TRUE(connection) << status.message;
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The SQL is printed so
    // that the failure can be traced to its statement.
    void make(const std::string &sql) { ASSERT_TRUE(connection->run(sql).status) << sql; }
    // Each row of the table as typeof and quote show it, by rowid.
    std::vector<std::string> stored(const std::string &table)
    {
        // typeof tells how SQLite stored the value and quote how it reads, so the number 7 gives
        // "integer 7" and the text 7 gives "text '7'". A comparison of plain texts would take the
        // two for the same.
        const QueryResult result = connection->run("SELECT typeof(i) || ' ' || quote(i) || '|' || typeof(r) || ' ' || "
                                                   "quote(r) || '|' || typeof(s) || ' ' || quote(s) FROM " +
                                                   table + " ORDER BY rowid");
        std::vector<std::string> rows;
        EXPECT_TRUE(result.status) << result.status.message;
        // The check above does not stop the helper, so a missing store has to end the loop here.
        for (std::int32_t r = 0; result.store && r < result.store->rowCount(); ++r)
            rows.push_back(result.store->text(r, 0, resultset::TextForm::Display));
        return rows;
    }

    // Members are destroyed in reverse order: the connection goes before the folder that holds its
    // database file.
    QTemporaryDir folder;
    std::unique_ptr<DriverConnection> connection;
};

// Names c0, c1 and so on, as the tables of the test below name their columns. Only c0 carries the
// key flag.
std::vector<importer::KeyedField> keyedFields(std::size_t count)
{
    std::vector<importer::KeyedField> fields;
    for (std::size_t f = 0; f < count; ++f)
        fields.push_back({"c" + std::to_string(f), f == 0});
    return fields;
}

TEST_F(ImportRowWriterTest, RowsGoInTogetherByAWholeShareOfTheBatchOnlyWhereTheyAreOnlyInserted)
{
    struct Case {
        std::int32_t mode;
        std::size_t fields, batch, together;
    };
    // The expected counts divide the batch, stay at 100 rows or fewer and keep rows times fields
    // under 1000. With 10 fields and a batch of 1000, 100 rows would need 1000 values, so the next
    // divisor, 50, is expected. 997 is prime, which leaves 1.
    const Case cases[] = {
        {korimport::ModeAppend, 10, 1000, 50},  {korimport::ModeCopy, 10, 1000, 50},
        {korimport::ModeAppend, 5, 1000, 100},  {korimport::ModeAppend, 1, 1000, 100},
        {korimport::ModeAppend, 10, 997, 1},    {korimport::ModeAppend, 10, 1, 1},
        {korimport::ModeAppend, 10, 30, 30},    {korimport::ModeAppend, 400, 1000, 2},
        {korimport::ModeAppend, 999, 1000, 1},  {korimport::ModeAppend, 1200, 1000, 1},
        {korimport::ModeUpdate, 10, 1000, 1},   {korimport::ModeAppendUpdate, 10, 1000, 1},
        {korimport::ModeDelete, 10, 1000, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.fields) + " fields, batch " +
                     std::to_string(c.batch));
        std::string columns;
        for (std::size_t f = 0; f < c.fields; ++f)
            columns += (f ? ", c" : "c") + std::to_string(f);
        // Run without a check, unlike make: it only clears away the table of the case before,
        // whose columns differ in number.
        connection->run("DROP TABLE IF EXISTS t");
        make("CREATE TABLE t (" + columns + ")");
        const importer::RowWriter writer(*connection, c.mode, "t", keyedFields(c.fields));
        EXPECT_EQ(writer.rowsPerStatement(c.batch), c.together);
    }
}

TEST_F(ImportRowWriterTest, RowsInsertedTogetherAreStoredAsEachAloneAndARefusedStatementLeavesNone)
{
    make("CREATE TABLE alone (i INTEGER CHECK (i IS NULL OR i <> 13), r REAL, s TEXT)");
    make("CREATE TABLE together (i INTEGER CHECK (i IS NULL OR i <> 13), r REAL, s TEXT)");
    const std::vector<importer::KeyedField> fields = {{"i", false}, {"r", false}, {"s", false}};
    // Whole numbers, decimals and texts as a file writes them, NULLs and
    // texts that only look like numbers.
    const std::vector<std::vector<BoundValue>> rows = {
        {std::string("12"), std::string("1.50"), std::string("text")},
        {std::string("-7"), std::string("2e3"), std::string("007")},
        {std::string("007"), std::string("abc"), std::string("")},
        {BoundValue(), BoundValue(), BoundValue()},
        {std::string(" 5 "), std::string("-0.1"), std::string("9223372036854775807")},
        {std::string("99999999999999999999"), std::string("1e999"), std::string("Müller, Jürgen")},
    };
    importer::RowWriter alone(*connection, korimport::ModeAppend, "alone", fields);
    // The row is a copy, so the insert below starts from the same values whatever write does to
    // its argument.
    for (std::vector<BoundValue> row : rows)
        ASSERT_TRUE(alone.write(row).status);
    importer::RowWriter together(*connection, korimport::ModeAppend, "together", fields);
    // insertMany takes one flat list, row after row in the order of the fields: 6 rows of 3 fields
    // make 18 values.
    std::vector<BoundValue> values;
    for (const std::vector<BoundValue> &row : rows)
        values.insert(values.end(), row.begin(), row.end());
    ASSERT_TRUE(together.insertMany(values, rows.size()));
    EXPECT_EQ(stored("together"), stored("alone"));
    // Two failed reads would both come back empty and compare equal; the count of 6 rules that
    // out.
    EXPECT_EQ(stored("together").size(), rows.size());

    // A refused row among them: none of the statement's rows go in.
    std::vector<BoundValue> refused = {std::string("1"),  std::string("1.5"), std::string("a"),
                                       std::string("13"), std::string("2.5"), std::string("b")};
    // The 13 stands in the second row, so a first row that had gone in by itself would show as a
    // seventh row below.
    const Status status = together.insertMany(refused, 2);
    EXPECT_FALSE(status);
    EXPECT_NE(status.message.find("CHECK"), std::string::npos) << status.message;
    EXPECT_EQ(stored("together").size(), rows.size());
}

} // namespace
