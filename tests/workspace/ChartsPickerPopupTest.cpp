// The picker popup: the grid arithmetic for full, partial and empty grids and
// for pictures smaller or larger than their cells, the reported index of a
// click, and closing with or without a callback.
#include "ChartsPickerPopup.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The empty grid has no last cell, so its last field stays a placeholder that is not compared.
struct LayoutCase {
    const char *name;
    int count;
    int columns;
    QSize size;
    QPoint last;
};

TEST(PickerLayoutTest, PopupSizeAndLastCellFollowCountAndColumns)
{
    // Cells of 30 x 20 with a margin of 4.
    const LayoutCase cases[] = {
        {"seven in three columns: three rows, the last one at the left", 7, 3, QSize(4 + 3 * 34, 4 + 3 * 24),
         QPoint(4, 4 + 2 * 24)},
        {"fewer than a row: as wide as the pictures", 2, 3, QSize(4 + 2 * 34, 4 + 24), QPoint(4 + 34, 4)},
        {"a full row", 3, 3, QSize(4 + 3 * 34, 4 + 24), QPoint(4 + 2 * 34, 4)},
        {"nothing: the margin alone", 0, 3, QSize(4, 4), QPoint()},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each button is exactly as large as a cell, so centring adds no offset and the last
        // position is the corner of its cell. The seventh picture has index 6, which is row 2,
        // column 0: x is 4 and y is 4 + 2 * 24 = 52.
        const QList<QSize> buttons(c.count, QSize(30, 20));
        const TChartsPickerLayout layout = ChartsPickerLayout(buttons, QSize(30, 20), 4, c.columns);
        EXPECT_EQ(layout.Size, c.size);
        // A wrong count has to end the test here, because last() must not be called on an empty
        // list.
        ASSERT_EQ(layout.Positions.size(), c.count);
        if (c.count > 0)
            EXPECT_EQ(layout.Positions.last(), c.last);
    }
}

TEST(PickerLayoutTest, APictureIsCentredInItsCellRoundingHalfPixelsUp)
{
    const TChartsPickerLayout layout =
        ChartsPickerLayout({QSize(25, 15), QSize(35, 25)}, QSize(30, 20), 4, 2);
    // Smaller by 5: 2.5 rounds up to 3. Larger by 5: -2.5 rounds up to -2.
    EXPECT_EQ(layout.Positions[0], QPoint(4 + 3, 4 + 3));
    // The second cell starts at x 4 + 34 = 38. The oversized picture begins 2 pixels before it on
    // both axes, at (36, 2), and so reaches into the margin.
    EXPECT_EQ(layout.Positions[1], QPoint(4 + 34 - 2, 4 - 2));
}

TEST(PickerPopupTest, AClickReportsItsIndexAndClosesThePopup)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    for (const bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "with a callback" : "without a callback");
        // The popup may be deleted while events are processed after the click. The QPointer then
        // turns null, which the loop and the checks below rely on.
        QPointer<TChartsPickerPopup> popup = TBaseForm::Create<TChartsPickerPopup>(nullptr);
        popup->SetItemWidth(30);
        popup->SetItemHeight(20);
        popup->SetItemMargin(4);
        popup->SetNumOfColumn(3);
        // Four items in three columns need two rows, hence 4 + 3 * 34 = 106 by 4 + 2 * 24 = 52.
        for (int i = 0; i < 4; ++i)
            popup->AddItem(&picture, i == 3);
        popup->UpdateControlPosition();
        EXPECT_EQ(popup->size(), QSize(4 + 3 * 34, 4 + 2 * 24));
        EXPECT_EQ(popup->Items()[3]->size(), QSize(16, 16)) << "its own size";
        // No item has the index -1, so the value also proves that nothing was reported in the
        // round without a callback.
        int clicked = -1;
        if (withCallback)
            popup->SetOnItemClickCallback([&clicked](int index) { clicked = index; });
        popup->Popup(100, 100);
        popup->Items()[2]->click();
        EXPECT_EQ(clicked, withCallback ? 2 : -1);
        // Closing may need more than one turn of the event loop. Ten turns are the limit, and the
        // loop stops early once the popup is gone.
        for (int i = 0; i < 10 && popup; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(!popup || !popup->isVisible()) << "closed";
        // If the popup was only hidden it is deleted here; if it is gone already, this deletes
        // null, which does nothing.
        delete popup.data();
    }
}

TEST(PickerPopupTest, ScalingChangesCellsAndMarginButNotColumns)
{
    QPointer<TChartsPickerPopup> popup = TBaseForm::Create<TChartsPickerPopup>(nullptr);
    popup->SetNumOfColumn(3);
    // The factor is 3/2, so 450, 750 and 60 correspond to 300, 500 and 40 before scaling, values
    // that this test does not set itself.
    popup->ChangeScale(3, 2);
    EXPECT_EQ(popup->ItemWidth(), 450);
    EXPECT_EQ(popup->ItemHeight(), 750);
    EXPECT_EQ(popup->ItemMargin(), 60);
    EXPECT_EQ(popup->NumOfColumn(), 3);
    delete popup.data();
}

} // namespace
