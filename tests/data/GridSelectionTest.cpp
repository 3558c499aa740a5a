// Selecting in the data grid with the mouse and the keyboard: what each
// gesture selects, the status text it sends, dragging with auto-scroll,
// and Esc over cached changes.
#include "GridTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>

using namespace libkorInterface;

namespace {

struct Click {
    int col; // data column (0-based), -1 for the indicator
    int row; // record number, 0 for the title
    Qt::KeyboardModifiers modifiers;
};

struct GestureCase {
    const char *name;
    std::vector<Click> clicks;
    std::array<int, 4> rectangle; // grid columns and record numbers
    QList<QString> columns;
    int rows;
    const char *status;
};

} // namespace

TEST_F(GridTest, EachGestureSelectsWhatItShould)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const std::vector<GestureCase> cases = {
        {"Shift+click spans a rectangle from the last click",
         {{1, 2, none}, {3, 5, shift}}, {2, 2, 4, 5}, {}, 0, "4 rows and 3 columns selected"},
        {"Shift+click towards the top left", {{3, 5, none}, {1, 4, shift}}, {2, 4, 4, 5}, {}, 0,
         "2 rows and 3 columns selected"},
        {"a plain click after a rectangle clears it", {{1, 2, none}, {3, 5, shift}, {2, 3, none}},
         {-1, -1, -1, -1}, {}, 0, ""},
        {"a title click selects its column", {{1, 0, none}}, {-1, -1, -1, -1}, {"c2"}, 0, "1 column selected"},
        {"Ctrl+click on titles toggles single columns", {{0, 0, ctrl}, {2, 0, ctrl}, {4, 0, ctrl}, {2, 0, ctrl}},
         {-1, -1, -1, -1}, {"c1", "c5"}, 0, "2 columns selected"},
        {"Shift+click on a title extends from the anchor column", {{1, 0, none}, {3, 0, shift}},
         {-1, -1, -1, -1}, {"c2", "c3", "c4"}, 0, "3 columns selected"},
        {"Shift in the indicator marks the rows between", {{-1, 2, none}, {-1, 5, shift}}, {-1, -1, -1, -1}, {},
         4, "4 rows selected"},
        {"Ctrl in the indicator marks single rows", {{-1, 1, none}, {-1, 3, ctrl}, {-1, 6, ctrl}},
         {-1, -1, -1, -1}, {}, 3, "3 rows selected"},
        {"Ctrl in the indicator unmarks a marked row", {{-1, 1, none}, {-1, 3, ctrl}, {-1, 3, ctrl}},
         {-1, -1, -1, -1}, {}, 1, "1 row selected"},
        {"a cell click clears selected columns and rows", {{1, 0, none}, {-1, 2, ctrl}, {2, 4, none}},
         {-1, -1, -1, -1}, {}, 0, ""},
    };
    for (const GestureCase &c : cases) {
        SCOPED_TRACE(c.name);
        link(table(5, 8));
        status = QStringLiteral("(nothing sent)");
        for (const Click &k : c.clicks)
            click(k.col + grid->IndicatorOffset(), k.row, k.modifiers);
        const auto &rect = grid->SelectedCellsCoordinate;
        EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}), c.rectangle);
        EXPECT_EQ(selectedColumnNames(), c.columns);
        EXPECT_EQ(grid->SelectedRows().Count(), c.rows);
        EXPECT_EQ(status, QString::fromLatin1(c.status));
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, ShiftArrowsGrowTheRectangleAndAPlainArrowResetsIt)
{
    link(table(4, 6));
    click(grid->IndicatorOffset() + 1, 2);
    QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    const auto &rect = grid->SelectedCellsCoordinate;
    EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}), (std::array<int, 4>{2, 2, 3, 4}));
    EXPECT_EQ(status, "3 rows and 2 columns selected");

    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->SelectedCellsCoordinate[0], -1);
    EXPECT_EQ(status, "");
}

TEST_F(GridTest, ShiftDownOnTheLastRecordIsSwallowed)
{
    link(table(2, 3));
    dataset->Last();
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
    auto rect = grid->SelectedCellsCoordinate;
    EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}),
              (std::array<int, 4>{first, 2, first + 2, 5}));
    EXPECT_EQ(status, "4 rows and 3 columns selected");

    // Below the grid the rows keep scrolling while the cursor stays there.
    QTest::mouseMove(grid->viewport(), QPoint(grid->CellRect(first + 2, 5).center().x(),
                                              grid->viewport()->height() + 1000));
    QElapsedTimer clock;
    clock.start();
    while (dataset->RecNo() < 30 && clock.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_GE(dataset->RecNo(), 30);
    EXPECT_EQ(grid->SelectedCellsCoordinate[3], dataset->RecNo());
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
    click(offset + 1, 0, Qt::ControlModifier);
    click(offset + 3, 0, Qt::ControlModifier);
    // c2 moves onto index 3, the index c4 was selected under.
    grid->MoveColumn(1, 3);
    EXPECT_EQ(selectedColumnNames(), (QList<QString>{"c4", "c2"}));
    EXPECT_EQ(status, "2 columns selected");
    // The map follows the list: painting marks c2 at its new place.
    grid->ClearSelection();
    EXPECT_TRUE(grid->SelectedCols().isEmpty());
}
