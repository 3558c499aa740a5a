// Search and replace over a dataset through the STSearchDatasetInfo record,
// and the INSERT and UPDATE statements of its rows, run back into SQLite.
#include "KorInterface.h"
#include "../common/LibkorTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace libkorInterface;

namespace {

// The info record is both the request and the place reached: each search starts from the column,
// row and byte offset the last one left in it, so the order of calls in a test matters.
class DatasetSearchTest : public ztest::LibkorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ztest::LibkorTest::SetUp());
        // The last value marks a and b as editable and c as not, which the replace test relies on.
        const KorFixtureColumn columns[] = {{"a", DatasetFieldTypeString, 40, 1},
                                            {"b", DatasetFieldTypeString, 40, 1},
                                            {"c", DatasetFieldTypeString, 40, 0}};
        // Row by row: "cat" stands in (0,b), (1,a) twice, (2,c); NULLs between.
        const char *cells[] = {"dog", "a cat", nullptr,       //
                               "Cat cat", nullptr, "cow",     //
                               "", "bird", "concatenated"};
        set = fixtures->createResultSet(ccSQLITE, 65001, columns, 3, cells, 3);
        ASSERT_NE(set, nullptr);
        info.Init();
        info.hiddenColumnNameList = nullptr;
    }
    void TearDown() override { fixtures->freeResultSet(set); }

    // Where the search ended: "column row start".
    std::string at() const
    {
        // A negative start is how the record says that nothing is selected.
        if (info.selectStartInByte < 0)
            return "none";
        return std::string(info.currentColumnName) + " " + std::to_string(info.currentRowIndex) + " " +
               std::to_string(info.selectStartInByte);
    }
    std::string cell(int column, int row)
    {
        std::string out(std::size_t(kor::obtainDisplayData(nullptr, set, column, row, nullptr)), '\0');
        kor::obtainDisplayData(nullptr, set, column, row, out.data());
        return out;
    }

    void *set = nullptr;
    STSearchDatasetInfo info{};
};

TEST_F(DatasetSearchTest, NextAndPreviousWalkTheCellsAndWrapOnce)
{
    info.searchStr = "cat";
    info.isCaseSensitive = 0;
    // Forward from nowhere: the first match, then each following one.
    const char *forward[] = {"b 0 2", "a 1 0", "a 1 4", "c 2 3", "b 0 2"};
    // Cells are taken along a row, then row by row, and a cell can match more than once: "Cat cat"
    // gives the starts 0 and 4. The fifth call runs past the last match and comes round to the
    // first.
    for (const char *expected : forward) {
        kor::searchDataset(nullptr, set, &info);
        EXPECT_EQ(at(), expected);
    }
    // Backward from (0,b): round to the last match, then back along the others.
    info.isSearchNext = 0;
    const char *backward[] = {"c 2 3", "a 1 4", "a 1 0", "b 0 2"};
    for (const char *expected : backward) {
        kor::searchDataset(nullptr, set, &info);
        EXPECT_EQ(at(), expected);
    }
}

TEST_F(DatasetSearchTest, CaseHiddenColumnsCountsAndNothingFound)
{
    info.searchStr = "cat";
    info.needMatchedCount = 1;
    kor::searchDataset(nullptr, set, &info);
    EXPECT_EQ(at(), "b 0 2");
    EXPECT_EQ(info.matchedCount, 3); // "Cat" does not count when case matters

    void *hidden = kor::stringVectorCreate();
    kor::stringVectorAdd(hidden, "a");
    info.hiddenColumnNameList = hidden;
    // The place is set by hand to the match in (0,b). With column a left out, the next match is
    // the one in c, and the count drops from 3 to the 2 in b and c.
    info.currentColumnName = "b";
    info.currentRowIndex = 0;
    kor::searchDataset(nullptr, set, &info);
    EXPECT_EQ(at(), "c 2 3");
    EXPECT_EQ(info.matchedCount, 2);
    kor::stringVectorFree(hidden);
    // The record holds a pointer to the vector just freed, so it is cleared before the next search
    // runs.
    info.hiddenColumnNameList = nullptr;

    info.searchStr = "zebra";
    kor::searchDataset(nullptr, set, &info);
    EXPECT_EQ(at(), "none");
    EXPECT_EQ(info.matchedCount, 0);

    // This option looks through column names instead of cells: starting from a, "B" finds column b
    // once case is ignored.
    info.searchOption = sdoColumn;
    info.searchStr = "B";
    info.isCaseSensitive = 0;
    info.currentColumnName = "a";
    kor::searchDataset(nullptr, set, &info);
    EXPECT_EQ(std::string(info.currentColumnName), "b");
}

TEST_F(DatasetSearchTest, ReplaceTheSelectionThenEverything)
{
    info.searchStr = "cat";
    info.replaceStr = "lion";
    info.isCaseSensitive = 0;
    // A replace acts on the current selection, so a search has to make one first.
    kor::searchDataset(nullptr, set, &info);
    ASSERT_EQ(at(), "b 0 2");
    // Replaces the selected match and moves on to the next one.
    kor::searchAndReplaceDataset(nullptr, set, &info, 0);
    EXPECT_EQ(info.replacedCount, 1);
    EXPECT_EQ(cell(1, 0), "a lion");
    EXPECT_EQ(at(), "a 1 0");
    EXPECT_TRUE(kor::obtainCellIsChanged(nullptr, set, 1, 0));

    // Column c cannot be edited: its match stays, but it is counted.
    info.needMatchedCount = 1;
    // A last argument of 1 replaces everything, where 0 above did one. Three matches are left, two
    // in (1,a) and one in c. Two are replaced, and replacedCount is 2, not 3, as it covers this
    // call alone.
    kor::searchAndReplaceDataset(nullptr, set, &info, 1);
    EXPECT_EQ(info.replacedCount, 2);
    EXPECT_EQ(info.matchedCount, 3);
    EXPECT_EQ(cell(0, 1), "lion lion");
    EXPECT_EQ(cell(2, 2), "concatenated");
}

// ---- Statements of rows -------------------------------------------------------------

class CopyAsStatementTest : public ztest::LibkorTest {
protected:
    void TearDown() override
    {
        for (void *set : sets)
            fixtures->freeResultSet(set);
    }
    // With table set, sql is a bare table name rather than a statement. Each result set opened
    // here stays in sets until TearDown, so callers never free it.
    void *open(const std::string &sql, bool table = false)
    {
        char *error = nullptr;
        void *set = table ? fixtures->openSqliteTable(path.c_str(), sql.c_str(), &error)
                          : fixtures->openSqliteQuery(path.c_str(), sql.c_str(), &error);
        // ASSERT_NE needs a function returning void, so a failure is only recorded here and null
        // goes back for the caller to check.
        EXPECT_NE(set, nullptr) << (error ? error : "");
        kor::stringFree(error);
        if (set)
            sets.push_back(set);
        return set;
    }
    std::string statement(decltype(kor::obtainInsertStatementAtIndex) entry, void *set, int row)
    {
        char *text = nullptr;
        entry(nullptr, set, nullptr, row, &text);
        // text stays null when the row has no statement to give, as with a computed result.
        const std::string out = text ? text : "<none>";
        kor::stringFree(text);
        return out;
    }
    std::string rowText(void *set, int row)
    {
        std::string out;
        for (int c = 0; c < kor::obtainNumberOfColumns(nullptr, set); ++c) {
            const char *data = nullptr;
            std::int64_t size = 0;
            kor::obtainRawData(nullptr, set, c, row, &data, &size);
            // Marks NULL so that it differs from an empty text, and builds the string by size, as
            // a blob may hold zero bytes.
            out += kor::obtainDataIsNull(nullptr, set, c, row) ? "<null>" : std::string(data ? data : "", std::size_t(size));
            out += "|";
        }
        return out;
    }

    QTemporaryDir folder;
    // Built from folder, so it has to be declared after it.
    std::string path = folder.filePath("copy.db").toStdString();
    std::vector<void *> sets;
};

TEST_F(CopyAsStatementTest, InsertOfQuoteNullAndBlobRunsBackIntoAnEmptyCopy)
{
    std::ofstream(path).close();
    // The row puts the quoting to the test: a quote in the table name, a quote and a semicolon
    // inside a value, a NULL, and a blob with a zero byte.
    ASSERT_NE(open(R"(CREATE TABLE "it's" (id INTEGER PRIMARY KEY, name TEXT, note TEXT, pic BLOB, price REAL);
        CREATE TABLE copy (id INTEGER PRIMARY KEY, name TEXT, note TEXT, pic BLOB, price REAL);
        INSERT INTO "it's" VALUES (7, 'O''Brien; DROP TABLE x', NULL, x'00FF27', 2.5); SELECT 1)"),
              nullptr);
    void *source = open("it's", true);
    ASSERT_NE(source, nullptr);
    const std::string insert = statement(kor::obtainInsertStatementAtIndex, source, 0);
    EXPECT_EQ(insert, "INSERT INTO \"main\".\"it's\" (\"id\", \"name\", \"note\", \"pic\", \"price\") VALUES "
                      "(7, 'O''Brien; DROP TABLE x', NULL, X'00ff27', 2.5);");

    // Into the copy: the same row comes out.
    std::string intoCopy = insert;
    // Only the table name is swapped; the values run as generated. If the name were not found,
    // replace would throw on the npos position.
    intoCopy.replace(intoCopy.find("\"main\".\"it's\""), std::strlen("\"main\".\"it's\""), "copy");
    ASSERT_NE(open(intoCopy + " SELECT 1"), nullptr);
    void *copy = open("SELECT * FROM copy");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(kor::obtainNumberOfRows(nullptr, copy), 1);
    void *original = open("SELECT * FROM \"it's\"");
    EXPECT_EQ(rowText(copy, 0), rowText(original, 0));

    // The update sets each column, the key included, and finds its row by rowid, which in SQLite
    // is the same value as an INTEGER PRIMARY KEY, here 7.
    EXPECT_EQ(statement(kor::obtainUpdateStatementAtIndex, source, 0),
              "UPDATE \"main\".\"it's\" SET \"id\" = 7, \"name\" = 'O''Brien; DROP TABLE x', \"note\" = NULL, "
              "\"pic\" = X'00ff27', \"price\" = 2.5 WHERE rowid = 7;");
    // A computed result belongs to no table.
    EXPECT_EQ(statement(kor::obtainInsertStatementAtIndex, open("SELECT 1 + 1"), 0), "<none>");
}

TEST_F(CopyAsStatementTest, RowsInBatches)
{
    std::ofstream(path).close();
    ASSERT_NE(open("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t VALUES (1,'a'),(2,'b'),(3,'c'); "
                   "SELECT 1"),
              nullptr);
    void *set = open("SELECT id, v FROM t ORDER BY id");
    void *rows = kor::integerVectorCreate();
    // The rows come out in the order of this list, not sorted, and 9 is skipped because the set
    // has three rows.
    for (int row : {2, 0, 1, 9})
        kor::integerVectorAdd(rows, row);
    char *text = nullptr;
    // At most 2 rows go into one statement, so the three good ones make 2 + 1, joined by a line
    // break with none at the end.
    kor::obtainInsertStatementInBatch(nullptr, set, nullptr, rows, 2, &text);
    kor::integerVectorFree(rows);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), "INSERT INTO \"main\".\"t\" (\"id\", \"v\") VALUES (3, 'c'), (1, 'a');\n"
                                 "INSERT INTO \"main\".\"t\" (\"id\", \"v\") VALUES (2, 'b');");
    kor::stringFree(text);
}

} // namespace
