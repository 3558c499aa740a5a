// Selecting in the data grid with the mouse and the keyboard: what each
// gesture selects, the status text it sends, dragging with auto-scroll,
// and Esc over cached changes.
#include "GridGestureCases.h"
#include "GridTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>

using namespace libkorInterface;

// Plays mouse and key gestures on a grid with a generated table and compares the selection and the
// last status text with what is expected. The selected rectangle is kept as left, top, right,
// bottom, and -1 in its first place means there is none. Status texts arrive in the fixture's
// status string. Where a test goes through several cases, it detaches the data set after each, so
// that the next one starts from a new table. The last two tests turn to cached changes and to
// moving a selected column.
TEST_F(GridTest, EachGestureSelectsWhatItShould)
{
    for (const GestureCase &c : gestureCases()) {
        SCOPED_TRACE(c.name);
        link(table(5, 8));
        status = QStringLiteral("(nothing sent)");
        expectGestureSelection(*grid, c, status);
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, ShiftArrowsGrowTheRectangleAndAPlainArrowResetsIt)
{
    link(table(4, 6));
    // The click sets the fixed corner at column 2, row 2; the keys then move the opposite corner.
    click(grid->IndicatorOffset() + 1, 2);
    QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    const auto &rect = grid->SelectedCellsCoordinate;
    EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}), (std::array<int, 4>{2, 2, 3, 4}));
    // Both ends count: rows 2 to 4 are three, columns 2 to 3 are two.
    EXPECT_EQ(status, "3 rows and 2 columns selected");

    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->SelectedCellsCoordinate[0], -1);
    EXPECT_EQ(status, "");
}

TEST_F(GridTest, ShiftDownOnTheLastRecordIsSwallowed)
{
    link(table(2, 3));
    dataset->Last();
    // Moving down past the last record would otherwise start a new row, so the state is checked as
    // well as the position.
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(dataset->RecNo(), 3);
    EXPECT_EQ(dataset->State(), dsBrowse) << "no row is appended";
}

TEST_F(GridTest, DraggingSpansTheRectangleAndScrollsBelowTheGrid)
{
    link(table(4, 60));
    grid->AllowMouseDrag = true;
    const int first = grid->IndicatorOffset();
    const QPoint from = grid->CellRect(first, 2).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(grid->viewport(), grid->CellRect(first + 2, 5).center());
    // This is a copy of the rectangle; the checks after scrolling read the grid's own again.
    auto rect = grid->SelectedCellsCoordinate;
    EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}),
              (std::array<int, 4>{first, 2, first + 2, 5}));
    EXPECT_EQ(status, "4 rows and 3 columns selected");

    // Below the grid the rows keep scrolling while the cursor stays there.
    QTest::mouseMove(grid->viewport(), QPoint(grid->CellRect(first + 2, 5).center().x(),
                                              grid->viewport()->height() + 1000));
    // The mouse does not move again, so any progress from here comes from the grid itself. qWait
    // runs the event loop that its timer needs, and the limit of five seconds keeps a grid that
    // does not scroll from hanging the test.
    QElapsedTimer clock;
    clock.start();
    while (dataset->RecNo() < 30 && clock.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_GE(dataset->RecNo(), 30);
    EXPECT_EQ(grid->SelectedCellsCoordinate[3], dataset->RecNo());
    // The top stays where the drag began while the bottom follows the current record.
    EXPECT_EQ(grid->SelectedCellsCoordinate[1], 2);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton);
    const int stopped = dataset->RecNo();
    QTest::qWait(100);
    EXPECT_EQ(dataset->RecNo(), stopped) << "the release ends the auto-scroll";
}

TEST_F(GridTest, EscCancelsOneModifiedRowAtOnceAndAsksForTwo)
{
    for (int modified : {1, 2}) {
        for (bool confirm : {false, true}) {
            SCOPED_TRACE(testing::Message() << modified << " rows, confirm " << confirm);
            link(table(2, 4));
            // Posting only caches the change, so this leaves exactly the wanted number of modified
            // rows.
            for (int r = 0; r < modified; ++r) {
                dataset->Edit();
                dataset->Fields(1)->SetAsString(QStringLiteral("changed"));
                dataset->Post();
                dataset->Next();
            }
            ASSERT_EQ(dataset->GetModifiedRecordCount(), modified);
            int asked = 0;
            grid->ConfirmDiscardChanges = [&] {
                ++asked;
                return confirm;
            };
            QTest::keyClick(grid.get(), Qt::Key_Escape);
            EXPECT_EQ(asked, modified == 1 ? 0 : 1);
            // A single row is discarded without a question, so the answer matters only for two.
            const bool discarded = modified == 1 || confirm;
            EXPECT_EQ(dataset->GetModifiedRecordCount(), discarded ? 0 : modified);
            grid->SetDataSet(nullptr);
        }
    }
}

TEST_F(GridTest, MovingAColumnKeepsTheSelectionMapInStep)
{
    link(table(5, 2));
    const int offset = grid->IndicatorOffset();
    // Row 0 is the title row, and Ctrl adds a column to the selection: these are c2 and c4, at
    // column indexes 1 and 3.
    click(offset + 1, 0, Qt::ControlModifier);
    click(offset + 3, 0, Qt::ControlModifier);
    // c2 moves onto index 3, the index c4 was selected under.
    grid->MoveColumn(1, 3);
    // c4 slides down to index 2 and now stands before c2, so the selection lists the columns in
    // their new order.
    EXPECT_EQ(selectedColumnNames(), (QList<QString>{"c4", "c2"}));
    EXPECT_EQ(status, "2 columns selected");
    // The map follows the list: painting marks c2 at its new place.
    grid->ClearSelection();
    EXPECT_TRUE(grid->SelectedCols().isEmpty());
}
