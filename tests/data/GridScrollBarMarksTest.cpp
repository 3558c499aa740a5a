// The data grid's marks on its vertical scroll bar, as the dark scroll bar
// paints them: positions along the track, colours, and the grid's request
// to rebuild them.
#include "BaseForm.h"
#include "DarkScrollingStyle.h"
#include "DarkTheme.h"
#include "ThemeColors.h"
#include "ZelmoraGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace {

// Puts coloured marks on the scroll bar of an empty grid and reads them back as pixels from a
// grabbed image. The dark style and theme come first, then the form and the grid, and the track is
// measured once they are laid out. Changing the list is followed by a call to
// SetScrollBarHighlightOn, which makes the bar draw the new marks. The theme applies to the whole
// application, so the test resets it at the end.
TEST(GridScrollBarMarks, RedAtTheTrackTopGreenAtItsEndAndRebuiltOnRequest)
{
    TDarkScrollingStyle::Install();
    TStyleManager::TrySetStyle(QStringLiteral("Dark"), false);
    auto *form = TBaseForm::Create<TBaseForm>();
    form->SetScrollBarDarkTheme(true);
    form->resize(400, 300);
    auto *grid = new TZelmoraGrid(form);
    grid->setGeometry(0, 0, 300, 250);
    // The grid has no data to scroll, so the bar has to be forced to appear.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->show();
    QApplication::processEvents();
    QScrollBar *bar = grid->verticalScrollBar();

    // The option is filled by hand because QScrollBar's own initStyleOption is protected.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.subControls = QStyle::SC_All;
    const QRect up = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar);
    const QRect down = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
    // The track starts right below the upper button, and its length runs up to the lower one.
    const int u = up.bottom() + 1;
    const int l = down.top() - u;
    const int x = bar->width() - 1;

    // Positions run from 0 to 10000 along the track. A TColor keeps red in its lowest byte, so
    // 0x0000FF is red and appears as 255 in the list text.
    grid->ScrollBarHighlightColorsList = {{0, 0x0000FF}, {10000, 0x00FF00}};
    grid->SetScrollBarHighlightOn(true);
    EXPECT_EQ(grid->ScrollBarHighlightColorsListStr(), QStringLiteral("0,255,10000,65280"));
    QImage image = bar->grab().toImage();
    EXPECT_EQ(QColorToColor(image.pixelColor(x, u)), TColor(0x0000FF));
    EXPECT_EQ(QColorToColor(image.pixelColor(x, u + l)), TColor(0x00FF00));
    EXPECT_EQ(QColorToColor(image.pixelColor(0, u)), TColor(0x404040)) << "the marks keep to the right side";
    EXPECT_FALSE(grid->ScrollBarHighlightNeedRepaint) << "reset after the rebuild";

    // A new list is drawn only after the grid asks for it.
    grid->ScrollBarHighlightColorsList = {{5000, 0xFF0000}};
    grid->SetScrollBarHighlightOn(true);
    image = bar->grab().toImage();
    // Half the track, rounded up in whole numbers: a length of 201 gives (1005000 + 9999) / 10000
    // = 101.
    EXPECT_EQ(QColorToColor(image.pixelColor(x, u + (5000 * l + 9999) / 10000)), TColor(0xFF0000));
    // The earlier red mark has gone, so a rebuild replaces the marks instead of adding to them.
    EXPECT_EQ(QColorToColor(image.pixelColor(x, u)), TColor(0x404040));

    grid->SetScrollBarHighlightOn(false);
    image = bar->grab().toImage();
    EXPECT_EQ(QColorToColor(image.pixelColor(x, u + (5000 * l + 9999) / 10000)), TColor(0x404040));

    // The grid is a child of the form and is destroyed with it.
    form->Free();
    TStyleManager::TrySetStyle(QString(), false);
}

} // namespace
