// The tile grid: the self-placed grid of tiles and the set-up for lists of
// objects.
#include "CustomDrawGridViewFrame.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// Wide enough for 5 columns and high enough for 5 rows of the default tiles.
TTileGridInput fiveByFive(int itemCount)
{
    TTileGridInput input;
    // Five tiles of 150, four gaps of 10 and a margin of 15 on each side make 820; the height is
    // 950 with a top margin of 10 and none below. Neighbouring tiles thus start 160 apart across
    // and 190 down.
    input.Width = 5 * 150 + 4 * 10 + 15 + 15;
    input.Height = 5 * 180 + 4 * 10 + 10;
    input.ItemCount = itemCount;
    input.LimitedItemsShown = true;
    return input;
}

} // namespace

TEST(TileGrid, LimitedGridFillsWithPlaceholdersOrShowsOnlyItsItems)
{
    TTileGridLayout all = TileGridLayout(fiveByFive(7));
    // Seven items still give 25 tiles: the other 18 are placeholders that fill the grid.
    EXPECT_EQ(all.Tiles.size(), 25);
    EXPECT_EQ(all.Columns, 5);
    EXPECT_EQ(all.Rows, 5);

    TTileGridInput noExtras = fiveByFive(7);
    noExtras.ShowExtraItems = false;
    const TTileGridLayout seven = TileGridLayout(noExtras);
    ASSERT_EQ(seven.Tiles.size(), 7);
    EXPECT_EQ(seven.Columns, 5);
    EXPECT_EQ(seven.Rows, 2);
    EXPECT_EQ(seven.Tiles[0].topLeft(), QPoint(15, 10)); // top margin; columns centred (exact fit)
    EXPECT_EQ(seven.Tiles[4].topLeft(), QPoint(15 + 4 * 160, 10));
    EXPECT_EQ(seven.Tiles[5].topLeft(), QPoint(15, 10 + 190));

    // Wider than needed: the columns are centred.
    noExtras.Width += 100;
    // The 100 extra pixels are too few for a sixth column and are split evenly, 50 on each side,
    // so the first tile moves from 15 to 65.
    EXPECT_EQ(TileGridLayout(noExtras).Tiles[0].left(), 15 + 50);
}

TEST(TileGrid, NarrowViews)
{
    TTileGridInput narrow = fiveByFive(3);
    narrow.Width = 100; // narrower than one tile
    EXPECT_TRUE(TileGridLayout(narrow).Tiles.isEmpty());
    narrow.LimitedItemsShown = false; // only centred: one column
    const TTileGridLayout column = TileGridLayout(narrow);
    ASSERT_EQ(column.Tiles.size(), 3);
    EXPECT_EQ(column.Columns, 1);
    EXPECT_EQ(column.Tiles[2].left(), column.Tiles[0].left());
}

TEST(TileGrid, ChartsSetupSteppedPictureSizes)
{
    const struct {
        int ppi;
        // The size moves in steps and not in proportion: 200 below 144 ppi, 300 from there up to
        // 191, and 400 from 192 on, where even 288 gets no more.
        int size;
    } cases[] = {{96, 200}, {120, 200}, {144, 300}, {191, 300}, {192, 400}, {288, 400}};
    for (const auto &c : cases) {
        TCustomDrawGridViewFrame frame;
        frame.SetupForChartsWorkspace(c.ppi);
        EXPECT_EQ(frame.GridView()->DefaultImageWidth(), c.size) << c.ppi;
        EXPECT_EQ(frame.GridView()->DefaultImageHeight(), c.size) << c.ppi;
        EXPECT_FALSE(frame.GridView()->UseDefaultDraw);
        EXPECT_EQ(frame.GridView()->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
}

TEST(TileGrid, SelfPlacedViewHitsOnlyItsRealTiles)
{
    QStandardItemModel model;
    for (int i = 0; i < 7; ++i)
        model.appendRow(new QStandardItem(QStringLiteral("Item %1").arg(i)));
    TCustomDrawGridView view;
    view.setModel(&model);
    view.setViewMode(QListView::IconMode);
    view.UseDefaultDraw = false;
    view.LimitedItemsShown = true;
    // The frame is added on both sides so that the area inside it is exactly the 820 by 950 that
    // five by five tiles need.
    view.resize(5 * 150 + 4 * 10 + 30 + 2 * view.frameWidth(), 5 * 180 + 4 * 10 + 10 + 2 * view.frameWidth());
    view.show();
    view.SetItemCount(7);
    ASSERT_EQ(view.Layout().Tiles.size(), 25);
    // Index 6 is the seventh tile, the second one in the second row, and belongs to model row 6.
    const QRect sixth = view.Layout().Tiles[6];
    EXPECT_EQ(view.indexAt(sixth.center()).row(), 6);
    EXPECT_EQ(view.visualRect(model.index(6, 0)), sixth);
    // Tile 20 lies beyond the seven items, so a hit on it must not produce an index for a row the
    // model lacks.
    EXPECT_FALSE(view.indexAt(view.Layout().Tiles[20].center()).isValid()); // a placeholder
}
