// One value written into many selected cells: the checks against every
// target field, the cached write and its save into a real SQLite file.
#include "GridTestSupport.h"

using namespace libkorInterface;

namespace {

// Each test calls openTable first, since selecting by column name needs the linked set. path names
// the file that is queried after a save, and set is the handle that is posted.
class GridMultiEditTest : public GridTest {
public:
    // A table n (INTEGER), b, c, d (TEXT) of ten rows, opened as the table viewer opens it.
    void openTable()
    {
        std::string sql = "CREATE TABLE t (n INTEGER, b TEXT, c TEXT, d TEXT);";
        // n equals the record number, so the queries below can name rows by it.
        for (int r = 1; r <= 10; ++r)
            sql += "INSERT INTO t VALUES (" + std::to_string(r) + ", 'b', 'c', 'd');";
        path = database(sql);
        set = sqliteTable(path, "t");
        link(set);
    }
    // The rectangle of the named columns over records top..bottom.
    void selectRectangle(const char *left, const char *right, int top, int bottom)
    {
        // The order is left, top, right, bottom. The current column moves to the left edge of the
        // rectangle, while the current record stays where it was.
        grid->SelectedCellsCoordinate = {gridCol(left), top, gridCol(right), bottom};
        grid->SetCol(gridCol(left));
    }
    std::string path;
    void *set = nullptr;
};

} // namespace

TEST_F(GridMultiEditTest, AThreeByTenWriteIsSavedIntoTheFile)
{
    openTable();
    selectRectangle("b", "d", 1, 10);
    ASSERT_TRUE(grid->ValidCharsAndAllowSetValueForCUMultiEditFields(QStringLiteral("zz"), true));
    // The order is edit, write, post: the write needs the current record in edit state, and Post
    // moves the change into the cache, not yet into the file.
    dataset->Edit();
    grid->UpdateSelectedCellsForCUMultiEdit(QStringLiteral("zz"), false, false);
    dataset->Post();
    EXPECT_TRUE(grid->IsSelectedCellsChanged());
    // Records are counted, not cells: thirty cells in ten rows make 10.
    EXPECT_EQ(dataset->GetModifiedRecordCount(), 10);

    // Starts at -1 so that a handler that never runs can't pass for a save without failures.
    int failed = -1;
    // Plays the host's part in a save, all within the call. The active flag covers just the
    // posting and is cleared before the dataset and then the grid are told the outcome.
    dataset->OnPostAll = [&] {
        dataset->PostAllThreadActive = true;
        char *report = nullptr;
        failed = fixtures->postResultSet(set, &report);
        EXPECT_EQ(report ? std::string(report) : std::string(), "");
        kor::stringFree(report);
        dataset->PostAllThreadActive = false;
        dataset->AfterPostAll(failed == 0);
        grid->DatasetPostAllDoneHandler(failed == 0);
    };
    // Collects every call, so the comparison below also proves that the event came exactly once.
    std::vector<std::pair<bool, bool>> done;
    grid->CUAfterDatasetDoneEvent = [&](bool success, bool used) { done.emplace_back(success, used); };
    EXPECT_TRUE(grid->CUSaveDataset(false));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(done, (std::vector<std::pair<bool, bool>>{{true, true}}));
    // Builds "1,zz,zz,zz|2,zz,zz,zz" and so on; n lies outside the rectangle and keeps its
    // numbers.
    std::string expected;
    for (int r = 1; r <= 10; ++r)
        expected += (r > 1 ? "|" : "") + std::to_string(r) + ",zz,zz,zz";
    EXPECT_EQ(query(path, "SELECT n, b, c, d FROM t ORDER BY n"), expected);
}

TEST_F(GridMultiEditTest, OnlyCellsRightOfTheFrozenColumnsAreWritten)
{
    openTable();
    // b is data column 1, so adding 1 turns its index into a count of two frozen columns.
    grid->SetFixedCols(gridCol("b") - grid->IndicatorOffset() + 1); // n and b frozen
    grid->SelectedCellsCoordinate = {gridCol("n"), 2, gridCol("c"), 3};
    grid->SetCol(gridCol("c"));
    // Moves to record 2, the top of the selection, before editing starts.
    dataset->Next();
    dataset->Edit();
    grid->UpdateSelectedCellsForCUMultiEdit(QStringLiteral("q"), false, false);
    dataset->Post();
    char *report = nullptr;
    EXPECT_EQ(fixtures->postResultSet(set, &report), 0);
    kor::stringFree(report);
    // Rows 1 and 4 are read too, to show that the neighbours of the selection are untouched; in
    // rows 2 and 3 only c changes, though the rectangle also covers n and b.
    EXPECT_EQ(query(path, "SELECT n, b, c FROM t WHERE n <= 4 ORDER BY n"), "1,b,c|2,b,q|3,b,q|4,b,c");
}

TEST_F(GridMultiEditTest, ValuesAnIntegerColumnRefusesAndOnesItTakes)
{
    openTable();
    selectRectangle("n", "c", 1, 3);
    struct Case {
        const char *value;
        // The expected answers of the character check and of the value check. They differ for
        // "(NULL)", whose letters an integer column refuses although the value as a whole may be
        // set.
        bool chars, value_;
    } const cases[] = {
        {"a", false, false}, {"12a", false, false}, {"1.5", false, false}, {"42", true, true},
        {"-", true, true},   {"(NULL)", false, true}, {"", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const QString value = QString::fromLatin1(c.value);
        EXPECT_EQ(grid->ValidCharsForCUMultiEditFields(value, false), c.chars);
        EXPECT_EQ(grid->AllowSetValueForCUMultiEditFields(value, false), c.value_);
    }
    // The same letter into text columns only is taken.
    selectRectangle("b", "d", 1, 3);
    EXPECT_TRUE(grid->ValidCharsForCUMultiEditFields(QChar('a'), false));
    // The checks leave no pending row behind.
    EXPECT_EQ(dataset->RecordCount(), 10);
    EXPECT_EQ(dataset->GetModifiedRecordCount(), 0);
    EXPECT_FALSE(facade.obtainDatasetIsChanged(set));
}

TEST_F(GridMultiEditTest, RestoringTheSelectionDropsItsChanges)
{
    openTable();
    selectRectangle("b", "c", 4, 6);
    // Goes from record 1 to record 4, the first row of the selection.
    dataset->MoveBy(3);
    dataset->Edit();
    grid->UpdateSelectedCellsForCUMultiEdit(QStringLiteral("x"), false, false);
    dataset->Post();
    // Makes sure there is a change to drop, so that the false after restoring means something.
    ASSERT_TRUE(grid->IsSelectedCellsChanged());
    grid->RestoreSelectedCellsForCUMultiEdit();
    EXPECT_FALSE(grid->IsSelectedCellsChanged());
}
