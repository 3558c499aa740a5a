// The dark page control, tab sheet, speed button, list view and splitter:
// the colours they paint where, and that the light theme leaves Qt's look.
#include "DarkTheme.h"
#include "DarkThemeContainerControls.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Colours whose three bytes differ, so that a swapped byte order shows.
constexpr TColor Border = 0x102030, Face = 0x405060, Active = 0x708090, Inactive = 0x0A0B0C, Text = 0xF0F0F0,
                 Hot = 0x3366CC, Click = 0x66CC33, Pressed = 0xCC3366, Disabled = 0x202122;

// The low byte is red and the third byte is blue, so Border, 0x102030, becomes red 0x30, green
// 0x20, blue 0x10. Expected colours have to pass through here before they are compared with a
// grabbed pixel.
QColor rgb(TColor color) { return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)); }

// grab() has the widget paint itself anew into an image, so this tells what the paint code does
// now and not whether the screen was updated. The point is in the widget's own coordinates.
QColor PixelAt(QWidget &widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }

// setProperty returns true only for a declared property that accepts the value. A misspelt name
// would just create a dynamic property and return false, which the assertion reports by name. A
// failure ends this helper, not the calling test.
void SetColor(QWidget &widget, const char *name, TColor value)
{
    ASSERT_TRUE(widget.setProperty(name, QVariant::fromValue<TColor>(value))) << name;
}

TEST(DarkTabSheet, ShowsABorderOnTheLeftRightAndBottomButNotOnTop)
{
    TTabSheet sheet;
    sheet.resize(60, 40);
    SetColor(sheet, "ColorBG", Face);
    SetColor(sheet, "ColorBorder", Border);
    sheet.setProperty("DarkTheme", true);
    // The sheet is 60 by 40, so x 0 and x 59 are its side edges and y 39 is its bottom row. The
    // top row, at (30, 0), must already show the face colour.
    const struct {
        QPoint at;
        TColor expected;
    } cases[] = {{{0, 20}, Border}, {{59, 20}, Border}, {{30, 39}, Border}, {{30, 0}, Face}, {{30, 20}, Face}};
    for (const auto &c : cases)
        EXPECT_EQ(PixelAt(sheet, c.at), rgb(c.expected)) << c.at.x() << "," << c.at.y();

    // The colours stay set, so the switch alone must decide whether the border is painted.
    sheet.setProperty("DarkTheme", false);
    EXPECT_NE(PixelAt(sheet, {0, 20}), rgb(Border));
}

// Three tabs with the middle one current, so that the active tab has an inactive neighbour on
// either side.
class DarkPageControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pages.resize(300, 120);
        // addTab hands the page over to the control, which deletes it later.
        pages.addTab(new TTabSheet, QStringLiteral("One"));
        pages.addTab(new TTabSheet, QStringLiteral("Two"));
        pages.addTab(new TTabSheet, QStringLiteral("Three"));
        pages.setCurrentIndex(1);
    }
    // Kept out of SetUp so that a test can also see the control in its light state or let it turn
    // dark by itself.
    void MakeDark()
    {
        SetColor(pages, "ColorActiveBG", Active);
        SetColor(pages, "ColorActiveText", Text);
        SetColor(pages, "ColorInactiveBG", Inactive);
        SetColor(pages, "ColorInactiveText", Text);
        SetColor(pages, "ColorBorder", Border);
        pages.SetDarkTheme(true);
    }
    // tabRect answers in the tab bar's coordinates, while the pixels are taken from the whole page
    // control, hence the shift by the bar's position. The tests call it once the control is shown
    // and laid out.
    QRect TabRect(int index) const { return pages.tabBar()->tabRect(index).translated(pages.tabBar()->pos()); }

    TPageControl pages;
};

TEST_F(DarkPageControlTest, TheActiveTabStandsOutAndTheLineUnderTheTabsIsOpenBelowIt)
{
    MakeDark();
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    const QRect first = TabRect(0), active = TabRect(1);
    // Inside the tabs, clear of their captions.
    EXPECT_EQ(PixelAt(pages, {active.left() + 3, active.top() + 3}), rgb(Active));
    EXPECT_EQ(PixelAt(pages, {first.left() + 3, first.top() + 3}), rgb(Inactive));
    EXPECT_EQ(PixelAt(pages, {active.left(), active.center().y()}), rgb(Border));
    // The line under the row, open below the active tab.
    const int line = pages.currentWidget()->mapTo(&pages, QPoint(0, 0)).y() - 1;
    EXPECT_EQ(PixelAt(pages, {pages.width() - 2, line}), rgb(Border));
    // The same row as the check above, now under the middle of the active tab, where the line must
    // be missing.
    EXPECT_NE(PixelAt(pages, {active.center().x(), line}), rgb(Border));
}

TEST_F(DarkPageControlTest, TheLineUnderTheTabsRunsOnBelowEveryInactiveTab)
{
    MakeDark();
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    // The page's top left corner, mapped into the control, less one: the last row above the page,
    // where the line runs.
    const int line = pages.currentWidget()->mapTo(&pages, QPoint(0, 0)).y() - 1;
    for (const int inactive : {0, 2}) {
        const QRect tab = TabRect(inactive);
        // Two pixels inside each edge and the centre, so that a gap at either end of a tab is
        // noticed as well as one in the middle.
        for (const int x : {tab.left() + 2, tab.center().x(), tab.right() - 2})
            EXPECT_EQ(PixelAt(pages, {x, line}), rgb(Border)) << "tab " << inactive << " x " << x;
    }
}

// A hidden tab has no place in the row and leaves no trace of its caption
// where the row begins.
TEST_F(DarkPageControlTest, AHiddenTabPaintsNothing)
{
    pages.insertTab(1, new TTabSheet, QStringLiteral("Hidden"));
    pages.setTabVisible(1, false);
    // After the insertion "Two" has index 2 and "Three" index 3. With "Three" current, the first
    // visible tab is the inactive "One", whose corner may show only the inactive colour or the
    // border.
    pages.setCurrentIndex(3);
    MakeDark();
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    // One grab serves all sixteen pixels, so they come from the same paint.
    const QImage shot = pages.grab().toImage();
    const QPoint row = pages.tabBar()->pos();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const QColor pixel = shot.pixelColor(row + QPoint(x, y));
            // Any remnant of a caption, even a blended edge of a letter, gives a third colour and
            // fails here.
            EXPECT_TRUE(pixel == rgb(Inactive) || pixel == rgb(Border)) << x << "," << y;
        }
}

TEST_F(DarkPageControlTest, InsideADarkGreyWindowItTurnsDarkByItself)
{
    QWidget window;
    SetControlColor(&window, 0x404040);
    pages.setParent(&window);
    // Being placed in the dark grey window is not enough: the control is still light here and is
    // found dark only after the window has been shown.
    ASSERT_FALSE(pages.DarkTheme());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(pages.DarkTheme());
    EXPECT_EQ(pages.ColorActiveBG(), TColor(0x303030));
    EXPECT_EQ(pages.ColorActiveText(), TColor(0xF0F0F0));
    EXPECT_EQ(pages.ColorInactiveBG(), TColor(0x404040));
    EXPECT_EQ(pages.ColorInactiveText(), TColor(0xB0B0B0));
    EXPECT_EQ(pages.ColorBorder(), TColor(0x505050));
    // The fixture owns pages as a plain member. Left as a child, it would be deleted by the local
    // window's destructor, although it was never allocated with new.
    pages.setParent(nullptr);
}

TEST_F(DarkPageControlTest, AnyOtherWindowKeepsTheLightLook)
{
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    EXPECT_FALSE(pages.DarkTheme());
    const QRect first = TabRect(0);
    EXPECT_NE(PixelAt(pages, {first.left() + 3, first.top() + 3}), rgb(Inactive));
}

TEST(DarkSpeedButton, TheRingsShowTheBorderAndTheStateColour)
{
    TSpeedButton button;
    button.resize(40, 30);
    SetColor(button, "ColorBG", Face);
    SetColor(button, "ColorButtonPressed", Pressed);
    SetColor(button, "ColorButtonHot", Hot);
    SetColor(button, "ColorButtonClick", Click);
    SetColor(button, "ColorBorder", Border);
    SetColor(button, "ColorDisabledBorder", Disabled);
    button.SetDarkTheme(true);
    // The outer ring is row 0 or column 0, the inner ring row 1. Being disabled wins over being
    // latched: the last case is checked, yet expects the disabled border and the plain face
    // instead of the pressed colour.
    const struct {
        const char *state;
        bool enabled, checked;
        TColor outer, inner;
    } cases[] = {
        {"idle", true, false, Border, Face},
        {"latched in its group", true, true, Border, Pressed},
        {"disabled", false, false, Disabled, Face},
        {"disabled though latched", false, true, Disabled, Face},
    };
    // setChecked does nothing on a button that is not checkable, so this must come before the
    // loop.
    button.setCheckable(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        button.setEnabled(c.enabled);
        button.setChecked(c.checked);
        EXPECT_EQ(button.StateColor(), c.inner);
        EXPECT_EQ(PixelAt(button, {20, 0}), rgb(c.outer));
        EXPECT_EQ(PixelAt(button, {20, 1}), rgb(c.inner));
        EXPECT_EQ(PixelAt(button, {0, 15}), rgb(c.outer));
    }
    // A flat button has no rings.
    button.setEnabled(true);
    // The last case left the button disabled and latched, with the disabled border. Without going
    // back to idle, the check below would hold whether or not the flat look drops the rings.
    button.setChecked(false);
    button.setAutoRaise(true);
    EXPECT_NE(PixelAt(button, {20, 0}), rgb(Border));
}

class DarkListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.resize(300, 120);
        list.setHeaderLabels({QStringLiteral("Host"), QStringLiteral("Port")});
        // Column 0 covers x 0 to 149 and column 1 starts at 150, so the tests use x 100 for the
        // first column, 149 for its right edge and 200 for the second.
        list.setColumnWidth(0, 150);
        new QTreeWidgetItem(&list, {QStringLiteral("localhost"), QStringLiteral("5432")});
        // The theme comes first and the test's colours after it, so that whatever the theme sets
        // cannot replace them.
        ApplyDarkThemeToControl(&list);
        SetColor(list, "ColorBG", Face);
        SetColor(list, "ColorBGHover", Hot);
        SetColor(list, "ColorBGClick", Click);
        SetColor(list, "ColorBorder", Border);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    QHeaderView &header() { return *list.header(); }
    // A header view paints its cells on its viewport, which is why both the grabs and the mouse
    // events go there and not to the header itself.
    QColor HeaderPixel(QPoint at) { return header().viewport()->grab().toImage().pixelColor(at); }
    // Delivers the event before returning, without moving the real pointer. button is the one that
    // changed and buttons are those held afterwards, so a release passes the left button and then
    // none.
    void SendToHeader(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), header().viewport()->mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(header().viewport(), &event);
    }

    TListView list;
};

TEST_F(DarkListViewTest, TheThemeMakesItDarkAndTheHeaderPaintsItsCellsAndSeparators)
{
    ASSERT_TRUE(list.DarkTheme());
    EXPECT_EQ(HeaderPixel({100, 2}), rgb(Face));
    EXPECT_EQ(HeaderPixel({149, 5}), rgb(Border)); // the first column's right edge
    EXPECT_EQ(HeaderPixel({200, 2}), rgb(Face));
}

TEST_F(DarkListViewTest, TheColumnUnderTheMouseLightensAndDarkensWhileHeld)
{
    SendToHeader(QEvent::MouseMove, {200, 5}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(HeaderPixel({200, 2}), rgb(Hot));
    // Only the column under the mouse changes; the first keeps its face.
    EXPECT_EQ(HeaderPixel({100, 2}), rgb(Face));
    SendToHeader(QEvent::MouseButtonPress, {200, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(static_cast<TListViewHeader &>(header()).ClickedColumn(), 1);
    EXPECT_EQ(HeaderPixel({200, 2}), rgb(Click));
    SendToHeader(QEvent::MouseButtonRelease, {200, 5}, Qt::LeftButton, Qt::NoButton);
    // -1 stands for no column held.
    EXPECT_EQ(static_cast<TListViewHeader &>(header()).ClickedColumn(), -1);
    // The mouse has not left the column, so the release goes back to the hover colour and not to
    // the face.
    EXPECT_EQ(HeaderPixel({200, 2}), rgb(Hot));
}

// What the screen shows, not a fresh paint: a held column must be drawn in
// its pressed colour without waiting for the next move of the mouse.
TEST_F(DarkListViewTest, AHeldColumnIsShownInThePressedColourAtOnce)
{
    QWidget *cells = header().viewport();
    QTest::mouseMove(cells, {200, 5});
    QApplication::processEvents();
    // Reads the pixel from the screen after letting pending paint events run. A widget grab would
    // repaint the header by itself and so pass even if the press had never asked for an update.
    const auto shown = [&] {
        QApplication::processEvents();
        const QPoint at = cells->mapTo(&list, QPoint(200, 2));
        return list.screen()->grabWindow(list.winId()).toImage().pixelColor(at);
    };
    ASSERT_EQ(shown(), rgb(Hot));
    QTest::mousePress(cells, Qt::LeftButton, Qt::NoModifier, {200, 5});
    EXPECT_EQ(shown(), rgb(Click));
    QTest::mouseRelease(cells, Qt::LeftButton, Qt::NoModifier, {200, 5});
    EXPECT_EQ(shown(), rgb(Hot));
}

TEST_F(DarkListViewTest, ADisabledDarkListShowsItsTextInTheDisabledColour)
{
    // 0x0000FF is pure red, which none of the colours set in SetUp is.
    SetColor(list, "ColorTextDisabled", 0x0000FF);
    const QRect cell = list.visualItemRect(list.topLevelItem(0));
    // Searches the first column of the item's row for one pixel of exactly that red, since blended
    // letter edges do not match and the place of a solid stroke depends on the font.
    const auto hasRed = [&] {
        const QImage image = list.viewport()->grab().toImage();
        for (int x = cell.left(); x < 150; ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (image.pixelColor(x, y) == QColor(255, 0, 0))
                    return true;
        return false;
    };
    // Without this check, red that was there all along would pass for the disabled text.
    EXPECT_FALSE(hasRed());
    list.setEnabled(false);
    EXPECT_TRUE(hasRed());
}

TEST(DarkSplitter, OnlyTag101PaintsAOnePixelLineOverTheThemeFace)
{
    // The options are global to the process, so the theme is put back at the end for the tests
    // that follow.
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    // With tag 101 the face follows the theme, 0x303030 when dark and 0xFFFFFF otherwise. The face
    // of the tag 0 case is not used.
    const struct {
        int tag;
        TZelmoraTheme theme;
        bool special;
        TColor face;
    } cases[] = {{101, themeDark, true, 0x303030}, {101, themeWindows, true, 0xFFFFFF}, {0, themeDark, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        ZelmoraOptions.ZelmoraTheme = c.theme;
        TSplitter splitter(Qt::Horizontal);
        splitter.setProperty("Tag", c.tag);
        splitter.setHandleWidth(6);
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        splitter.resize(200, 50);
        splitter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
        // Handle 1 lies between the two widgets, which is why both are needed; handle 0 is always
        // hidden.
        QSplitterHandle *handle = splitter.handle(1);
        // The handle's own colour, red, is the colour expected of the line at x 0. At x 3 of the 6
        // pixels the theme's face must show instead.
        SetControlColor(handle, 0x0000FF);
        if (c.special) {
            EXPECT_EQ(PixelAt(*handle, {0, 25}), QColor(255, 0, 0));
            EXPECT_EQ(PixelAt(*handle, {3, 25}), rgb(c.face));
        } else {
            EXPECT_NE(PixelAt(*handle, {3, 25}), rgb(0x303030));
        }
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

} // namespace
