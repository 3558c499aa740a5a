// The data grid's own colours in the dark theme: the lines between data
// cells and between title cells follow from the grid's colour, as long as
// that colour counts as dark (below 0x404040).
#include "GridTestSupport.h"

#include "ThemeColors.h"
#include "ZelmoraGrid.h"

#include <QApplication>

using namespace libkorInterface;

namespace {

class GridDarkColoursTest : public GridFixture {
protected:
    QImage paint()
    {
        QApplication::processEvents();
        return grid->viewport()->grab().toImage();
    }
    TColor at(const QImage &image, QPoint point) { return QColorToColor(image.pixelColor(point)); }
};

TEST_F(GridDarkColoursTest, LinesBetweenCellsAndTitlesFollowOnlyADarkColour)
{
    link(table(2, 3));
    grid->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines);
    struct Case {
        const char *name;
        TColor color;
        bool dark;
    };
    const Case cases[] = {{"0x202020 is dark", 0x202020, true}, {"0x404040 is not", 0x404040, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The data cells take the first shading colour, the theme sets both.
        grid->SetColor(c.color);
        grid->Color1 = c.color;
        const QImage image = paint();
        // The second data column of the third record: never the current cell.
        const QRect cell = grid->CellRect(2, 3);
        const QRect title = grid->CellRect(2, 0);
        ASSERT_FALSE(cell.isEmpty());
        ASSERT_FALSE(title.isEmpty());
        const QPoint inside = cell.bottomRight() - QPoint(1, 1);
        const QPoint dataLine(cell.right() + 1, cell.center().y());
        const QPoint titleLine(title.right() + 1, title.center().y());
        const QPoint underTitle(title.center().x(), title.bottom() + 1);
        EXPECT_EQ(at(image, inside), c.color);
        if (c.dark) {
            EXPECT_EQ(at(image, dataLine), c.color + 0x181818);
            EXPECT_EQ(at(image, titleLine), c.color + 0x383838);
            EXPECT_EQ(at(image, underTitle), c.color + 0x383838);
        } else {
            EXPECT_NE(at(image, dataLine), c.color + 0x181818);
            EXPECT_NE(at(image, titleLine), c.color + 0x383838);
        }
    }
}

} // namespace
