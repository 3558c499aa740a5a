// The dark spin edit and track bar: what the theme engine sets on them, the
// border colours of the spin edit and the thumb of the track bar.
#include "DarkTheme.h"
#include "DarkThemeControls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QColor RangePixelAt(QWidget &widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }

// The three border colours are pure red, green and blue in TColor's byte order, so each state is
// told apart by a single pixel at the left edge: 0x0000FF normal, 0x00FF00 focused, 0xFF0000
// disabled.
TEST(DarkSpinEdit, TheBorderShowsDisabledBeforeFocusedBeforeNormal)
{
    QWidget window;
    TSpinEdit spin(&window);
    // Takes the focus away from the spin edit, so that its normal border can be seen in an active
    // window.
    QSpinBox other(&window);
    spin.setGeometry(10, 10, 120, 24);
    other.setGeometry(10, 50, 120, 24);
    ApplyDarkThemeToControl(&spin);
    ASSERT_TRUE(spin.DarkTheme());
    spin.setProperty("ColorBorder", QVariant::fromValue<TColor>(0x0000FF));
    spin.setProperty("ColorBorderFocused", QVariant::fromValue<TColor>(0x00FF00));
    spin.setProperty("ColorBorderDisabled", QVariant::fromValue<TColor>(0xFF0000));
    window.show();
    QApplication::setActiveWindow(&window);
    other.setFocus();
    // The window system activates a window in its own time, so the focus is waited for, up to 20
    // seconds, before any pixel is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.hasFocus(); }, 20000));

    EXPECT_EQ(RangePixelAt(spin, QPoint(0, 12)), QColor(255, 0, 0)); // 0x0000FF is red
    spin.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spin.hasFocus(); }, 20000));
    EXPECT_EQ(RangePixelAt(spin, QPoint(0, 12)), QColor(0, 255, 0));
    spin.setEnabled(false);
    EXPECT_EQ(spin.BorderColor(), TColor(0xFF0000));
    EXPECT_EQ(RangePixelAt(spin, QPoint(0, 12)), QColor(0, 0, 255));

    // In the light theme it paints as a plain spin box.
    spin.SetDarkTheme(false);
    // Enabled again, so that the light look is not confused with the disabled one.
    spin.setEnabled(true);
    EXPECT_NE(RangePixelAt(spin, QPoint(0, 12)), QColor(255, 0, 0));
}

TEST(DarkTrackBar, ABandColourSetBeforeStaysAndNoneGivesDarkGrey)
{
    TTrackBar plain(Qt::Horizontal);
    plain.SetDarkTheme(true);
    EXPECT_EQ(plain.ColorBG(), TColor(0x404040));

    TTrackBar coloured(Qt::Horizontal);
    // Given before the switch to dark, the band colour must survive it; the plain bar above shows
    // the grey that is filled in otherwise.
    coloured.setProperty("ColorBG", QVariant::fromValue<TColor>(0x202020));
    coloured.SetDarkTheme(true);
    EXPECT_EQ(coloured.ColorBG(), TColor(0x202020));
}

TEST(DarkTrackBar, TheThumbLightensWhileTheMouseIsOnIt)
{
    TTrackBar bar(Qt::Horizontal);
    bar.resize(200, 24);
    bar.setRange(0, 100);
    // Half of the range puts the thumb near the middle of the 200 pixels, far from x 5, where the
    // first move lands.
    bar.setValue(50);
    bar.SetDarkTheme(true);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    const QPoint centre(100, 12);
    EXPECT_EQ(RangePixelAt(bar, QPoint(2, 2)), QColor(64, 64, 64));
    QMouseEvent off(QEvent::MouseMove, QPointF(5, 12), bar.mapToGlobal(QPointF(5, 12)), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&bar, &off);
    EXPECT_FALSE(bar.MouseOnThumb());

    QRect thumb;
    // Finds the thumb by its idle colour, from the left along the middle row, and stops at the
    // first match. The test thus needs no knowledge of the thumb's width or exact place.
    for (int x = 0; x < bar.width() && thumb.isNull(); ++x)
        if (RangePixelAt(bar, QPoint(x, centre.y())) == QColor(0, 122, 217))
            thumb = QRect(x, 0, 1, 1);
    ASSERT_FALSE(thumb.isNull());
    // One pixel further in than the first match, so the point is within the thumb and not on its
    // edge.
    const QPointF onThumb(thumb.x() + 1, centre.y());
    QMouseEvent on(QEvent::MouseMove, onThumb, bar.mapToGlobal(onThumb), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &on);
    EXPECT_TRUE(bar.MouseOnThumb());
    EXPECT_EQ(RangePixelAt(bar, onThumb.toPoint()), QColor(32, 144, 232));

    // No further move is sent, so leaving the widget must by itself clear the hover state and
    // repaint the thumb.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_FALSE(bar.MouseOnThumb());
    EXPECT_EQ(RangePixelAt(bar, onThumb.toPoint()), QColor(0, 122, 217));
}

} // namespace
