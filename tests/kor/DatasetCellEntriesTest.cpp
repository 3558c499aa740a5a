// The dataset-cell entries over a query run on a real SQLite database, and
// the cached updates they make.
#include "KorInterface.h"
#include "../common/LibkorTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

using namespace libkorInterface;

namespace {

// A test calls open() first, which leaves the result set in set; text() and name() then read it
// through the kor entries, column before row. Each test object has a folder of its own, so tests
// never share a database.
class DatasetCellEntriesTest : public ztest::LibkorTest {
protected:
    void TearDown() override
    {
        if (set)
            fixtures->freeResultSet(set);
    }

    // The statements go through the fixture itself: a query may change data.
    void open(const char *setupSql, const char *sql)
    {
        path = folder.filePath("cells.db").toStdString();
        std::ofstream(path).close(); // an empty file is a new database
        char *error = nullptr;
        // The trailing SELECT gives the set-up script a result, so a null return can be taken as a
        // failure. setupSql has to end with a semicolon, or the SELECT would run into its last
        // statement.
        void *setup = fixtures->openSqliteQuery(path.c_str(), (std::string(setupSql) + " SELECT 1;").c_str(), &error);
        ASSERT_NE(setup, nullptr) << (error ? error : "");
        fixtures->freeResultSet(setup);
        set = fixtures->openSqliteQuery(path.c_str(), sql, &error);
        // A fatal assertion leaves only this function, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE; without that they would go on with a null set.
        ASSERT_NE(set, nullptr) << (error ? error : "");
    }
    std::string text(decltype(kor::obtainDisplayData) entry, int column, int row)
    {
        // Two calls make one read: a null buffer asks for the length in bytes, and the second call
        // fills a string of exactly that size. A wrong length therefore shows up when the whole
        // string is compared.
        const std::int64_t length = entry(nullptr, set, column, row, nullptr);
        std::string out(std::size_t(length), '\0');
        entry(nullptr, set, column, row, out.data());
        return out;
    }
    std::string name(int column)
    {
        std::string out(std::size_t(kor::obtainFieldDisplayNameAtIndex(nullptr, set, column, nullptr)), '\0');
        kor::obtainFieldDisplayNameAtIndex(nullptr, set, column, out.data());
        return out;
    }

    // Removed with its contents when the test object is destroyed, which is after TearDown has
    // released the result set.
    QTemporaryDir folder;
    std::string path;
    void *set = nullptr;
};

} // namespace

TEST_F(DatasetCellEntriesTest, ColumnsAndCellsOfAQuery)
{
    // The note of row 0 holds a real line break, because a raw string keeps the one typed here.
    // The minified read below must turn it into a space, and the plain string read must keep it.
    ASSERT_NO_FATAL_FAILURE(open(R"(
        CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(40), price REAL, pic BLOB, note TEXT);
        INSERT INTO t VALUES (1, 'apple', 2.5, x'00FF10', 'a
b'), (2, NULL, 3, NULL, 'x');)",
                                 "SELECT id, name, price, pic, note, name AS name, 1 + 1 AS two FROM t ORDER BY id"));
    EXPECT_EQ(kor::obtainDatasetConnType(nullptr, set), ccSQLITE);
    ASSERT_EQ(kor::obtainNumberOfColumns(nullptr, set), 7);
    EXPECT_EQ(kor::obtainNumberOfRows(nullptr, set), 2);
    EXPECT_EQ(kor::obtainDisplayDataEncoding(nullptr, set), 65001u);

    // What the entries must report for one column. A length of -1 leaves the exact figure open and
    // asks only for more than 65536, while VARCHAR(40) must give 40.
    struct Column {
        const char *name;
        TCMDatasetFieldType type;
        std::int32_t length;
        bool editable;
        TCMFieldTypeCategory category;
    } const columns[] = {
        {"id", DatasetFieldTypeInt, 20, true, FieldTypeCategoryNumber},
        {"name", DatasetFieldTypeString, 40, true, FieldTypeCategoryString},
        {"price", DatasetFieldTypeFloat, 24, true, FieldTypeCategoryNumber},
        {"pic", DatasetFieldTypeBlob, -1, true, FieldTypeCategoryOthers},
        {"note", DatasetFieldTypeString, -1, true, FieldTypeCategoryString},
        {"name", DatasetFieldTypeString, 40, false, FieldTypeCategoryString}, // a second appearance
        {"two", DatasetFieldTypeInt, 20, false, FieldTypeCategoryNumber},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Column &c = columns[i];
        EXPECT_EQ(name(i), c.name);
        const auto type = kor::obtainFieldTypeAtIndex(nullptr, set, i);
        EXPECT_EQ(type, c.type);
        if (c.length >= 0)
            EXPECT_EQ(kor::obtainFieldLength(nullptr, set, i), c.length);
        else
            EXPECT_GT(kor::obtainFieldLength(nullptr, set, i), 65536);
        EXPECT_EQ(kor::obtainFieldIsEditable(nullptr, set, i) != 0, c.editable);
        EXPECT_EQ(kor::obtainFieldTypeCategory(type), c.category);
    }

    EXPECT_EQ(text(kor::obtainDisplayData, 2, 0), "2.5");
    EXPECT_EQ(text(kor::obtainDisplayData, 3, 0), "00FF10");
    EXPECT_EQ(text(kor::obtainMinifiedStringData, 4, 0), "a b");
    EXPECT_EQ(text(kor::obtainStringData, 4, 0), "a\nb");
    EXPECT_EQ(kor::obtainValueTypeAtIndex(nullptr, set, 2, 1), DatasetValueTypeDouble); // REAL makes 3 a float
    EXPECT_EQ(kor::obtainValueTypeAtIndex(nullptr, set, 0, 1), DatasetValueTypeInt64);
    EXPECT_EQ(kor::obtainValueTypeAtIndex(nullptr, set, 3, 0), DatasetValueTypeBinary);
    EXPECT_EQ(kor::obtainValueTypeAtIndex(nullptr, set, 1, 1), DatasetValueTypeNull);

    const char *data = nullptr;
    std::int64_t size = 0;
    // The entry hands back a pointer and a size instead of filling a buffer. The blob starts with
    // a zero byte, so read as a C string it would be empty; the expected value is built with an
    // explicit 3 for the same reason.
    kor::obtainRawData(nullptr, set, 3, 0, &data, &size);
    ASSERT_EQ(size, 3);
    EXPECT_EQ(std::string(data, 3), std::string("\x00\xFF\x10", 3));

    // NULL and absent are two different answers: the name in row 1 is NULL but exists, while
    // column 9 lies outside the seven columns and does not.
    EXPECT_TRUE(kor::obtainDataIsNull(nullptr, set, 1, 1));
    EXPECT_TRUE(kor::obtainDataIsExist(nullptr, set, 1, 1));
    EXPECT_FALSE(kor::obtainDataIsExist(nullptr, set, 9, 0));
    EXPECT_TRUE(kor::obtainDataIsValid(nullptr, set, 4, 0));
    EXPECT_EQ(text(kor::obtainDisplayData, 1, 1), "");
    EXPECT_TRUE(kor::obtainStackedDatasetIsRoot(nullptr, set));
    EXPECT_FALSE(kor::obtainStackedDatasetIsRoot(nullptr, &path)); // not a dataset
    EXPECT_EQ(kor::obtainNumberOfRows(nullptr, &path), 0);
}

TEST_F(DatasetCellEntriesTest, CachedUpdatesAndTheirPost)
{
    ASSERT_NO_FATAL_FAILURE(open(R"(
        CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
        INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c');)",
                                 "SELECT id, name FROM t ORDER BY id"));
    ASSERT_TRUE(kor::obtainDatasetIsEditable(nullptr, set));
    int holder = 0;
    // The edit marks the cell, its column and its row as changed. Cancelling the row's one changed
    // cell takes the whole row back to unchanged.
    kor::updateCellInDataset(nullptr, set, &holder, 1, 0, "A", 1);
    EXPECT_TRUE(kor::obtainCellIsChanged(nullptr, set, 1, 0));
    EXPECT_TRUE(kor::obtainColumnIsChanged(nullptr, set, 1));
    EXPECT_EQ(kor::obtainRowStatus(nullptr, set, 0), drsUpdate);
    kor::cancelCellInDataset(nullptr, set, &holder, 1, 0);
    EXPECT_EQ(text(kor::obtainDisplayData, 1, 0), "a"); // the posted value again
    EXPECT_EQ(kor::obtainRowStatus(nullptr, set, 0), drsUnchange);

    // From here four changes pile up for one post: a good update in row 0, a failing one in row 1,
    // an insert in row 3 and a delete of row 2.
    kor::updateCellInDataset(nullptr, set, &holder, 1, 0, "A", 1);
    kor::updateCellInDataset(nullptr, set, &holder, 1, 1, nullptr, 0); // NULL breaks NOT NULL
    kor::addRowToDataset(nullptr, set, &holder);
    EXPECT_EQ(kor::obtainNumberOfRows(nullptr, set), 4);
    EXPECT_EQ(kor::obtainRowStatus(nullptr, set, 3), drsInsert);
    kor::updateCellInDataset(nullptr, set, &holder, 1, 3, "d", 1);
    kor::addRowToDataset(nullptr, set, &holder);
    // Adding took the count from 4 to 5, and dropping the new row brings it back to 4. The marked
    // row 2 still counts until the post.
    kor::deleteRowInDataset(nullptr, set, &holder, 4); // inserted: gone at once
    EXPECT_EQ(kor::obtainNumberOfRows(nullptr, set), 4);
    kor::deleteRowInDataset(nullptr, set, &holder, 2); // older: marked
    EXPECT_EQ(kor::obtainRowStatus(nullptr, set, 2), drsDelete);
    EXPECT_EQ(kor::obtainNumberOfRowsWithStatus(nullptr, set, drsDelete), 1);

    char *report = nullptr;
    // One change fails and three go through, so the result is 1 and the report has a single line,
    // which starts with the index of the failing row.
    EXPECT_EQ(fixtures->postResultSet(set, &report), 1);
    EXPECT_STREQ(report, "1: NOT NULL constraint failed: t.name\n");
    kor::stringFree(report);
    // Four rows less the deleted one. The new row moves from index 3 to 2, and it gets id 3 only
    // if the delete reaches SQLite before the insert: with the old id 3 still there, the next id
    // would be 4.
    EXPECT_EQ(kor::obtainNumberOfRows(nullptr, set), 3);
    EXPECT_EQ(kor::obtainRowStatus(nullptr, set, 1), drsUpdate); // still pending, nothing lost
    EXPECT_TRUE(kor::obtainDataIsNull(nullptr, set, 1, 1));
    // The new row read back with the id the deleted row left free.
    EXPECT_EQ(text(kor::obtainDisplayData, 0, 2), "3");
    EXPECT_EQ(text(kor::obtainDisplayData, 1, 2), "d");
    EXPECT_EQ(kor::obtainRowStatus(nullptr, set, 2), drsUnchange);
}

TEST_F(DatasetCellEntriesTest, OneCallReadsGiveEveryCellInAnyOrder)
{
    ASSERT_NO_FATAL_FAILURE(open(R"(
        CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, price REAL, note TEXT);
        INSERT INTO t VALUES (1, 'apple', 2.5, 'first'), (2, NULL, 3, 'second'), (3, 'cherry', -0.25, '');)",
                                 "SELECT id, name, price, note FROM t ORDER BY id"));
    // Returns the reported length with the text cut to it. The clamp keeps substr in bounds for a
    // length below 0 or above 64; capacity must not exceed the 64 bytes of out.
    const auto read = [&](int column, int row, std::int64_t capacity = 64) {
        std::string out(64, '#');
        const std::int64_t length = kor::obtainDisplayDataInto(nullptr, set, column, row, out.data(), capacity);
        return std::make_pair(length, out.substr(0, std::size_t(std::clamp<std::int64_t>(length, 0, 64))));
    };
    // A grid reads left to right, but a search, a copy or a second view
    // jumps about: every order must give the cell asked for.
    struct Cell {
        int column, row;
        const char *text;
    } const cells[] = {
        {0, 0, "1"}, {1, 0, "apple"}, {2, 0, "2.5"}, {3, 0, "first"}, // left to right
        {3, 1, "second"}, {1, 1, ""}, {0, 1, "2"}, {2, 1, "3.0"},   // right to left
        {2, 2, "-0.25"}, {0, 2, "3"}, {3, 2, ""}, {1, 2, "cherry"},  // skipping about
        {1, 0, "apple"}, {1, 2, "cherry"}, {3, 0, "first"},         // down a column
        {4, 0, ""}, {0, 3, ""},                                     // outside: absent
    };
    for (const Cell &cell : cells) {
        SCOPED_TRACE(std::to_string(cell.column) + "," + std::to_string(cell.row));
        const auto [length, text] = read(cell.column, cell.row);
        EXPECT_EQ(text, cell.text);
        EXPECT_EQ(length, std::int64_t(std::strlen(cell.text)));
        // The binding above hides the fixture's text(), hence this->. The one-call read has to
        // agree with the two-call one for the same cell, absent cells included.
        EXPECT_EQ(text, this->text(kor::obtainDisplayData, cell.column, cell.row));
    }

    // A short buffer gets what fits and the whole length, and nothing past it.
    std::string shortBuffer(8, '#');
    // The text is 6 bytes long but only three are written. The fourth byte is still a mark, so no
    // terminating zero is added either.
    EXPECT_EQ(kor::obtainDisplayDataInto(nullptr, set, 1, 2, shortBuffer.data(), 3), 6);
    EXPECT_EQ(shortBuffer, "che#####");
    EXPECT_EQ(kor::obtainDisplayDataInto(nullptr, set, 1, 2, nullptr, 0), 6); // the length alone

    // An edit is read back at once, between reads of the row's other cells.
    int holder = 0;
    // Reads the row before the edit, so that anything kept from that read would show up as a stale
    // "apple" afterwards.
    EXPECT_EQ(read(0, 0).second, "1");
    kor::updateCellInDataset(nullptr, set, &holder, 1, 0, "pear", 4);
    EXPECT_EQ(read(1, 0).second, "pear");
    EXPECT_EQ(read(2, 0).second, "2.5");

    EXPECT_EQ(kor::obtainDisplayDataInto(nullptr, &holder, 0, 0, shortBuffer.data(), 8), 0); // not a dataset
}
