// The dark scroll bars: pixels of real scroll bars painted by the
// application style in a dark and a light window, the corner between two
// bars, the arrow glyphs and the picture of the grid's marks.
#include "BaseForm.h"
#include "DarkScrollingStyle.h"
#include "DarkTheme.h"
#include "ResourcePictures.h"
#include "../common/ScrollBarParts.h"
#include "ThemeColors.h"
#include "VirtualStringTree.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Converts to the form with red in the lowest byte, so the expected values can be written as
// TColor numbers.
TColor pixel(const QImage &image, int x, int y)
{
    return QColorToColor(image.pixelColor(x, y));
}

// Sets up a form with a scroll area whose content is too large in both directions. The tests
// change the window's flag or the style and compare pixels of the bars.
class DarkScrollBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The style is installed and switched to Dark before the form exists, so its controls are
        // created under it.
        TDarkScrollingStyle::Install();
        TStyleManager::TrySetStyle(QStringLiteral("Dark"), false);
        form = TBaseForm::Create<TBaseForm>();
        form->resize(300, 300);
        area = new QScrollArea(form);
        area->setGeometry(0, 0, 200, 200);
        auto *content = new QWidget;
        // 600 by 900 does not fit into 200 by 200, so both bars appear and meet in a corner.
        content->resize(600, 900);
        area->setWidget(content);
        form->show();
        // The bars get their final geometry and range during event processing. Without it the part
        // rectangles could be out of date.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The form goes before the style is switched back, and the scroll area goes with it as its
        // child. The reset keeps the Dark style from leaking into later tests.
        form->Free();
        TStyleManager::TrySetStyle(QString(), false);
    }
    QImage barPicture(QScrollBar *bar) { return bar->grab().toImage(); }
    QRect part(QScrollBar *bar, QStyle::SubControl control) { return ScrollBarPart(bar, control); }

    TBaseForm *form = nullptr;
    QScrollArea *area = nullptr;
};

TEST_F(DarkScrollBars, DarkWindowPaintsFlatTrackThumbGlyphsAndCorner)
{
    form->SetScrollBarDarkTheme(true);
    QScrollBar *bar = area->verticalScrollBar();
    const QImage image = barPicture(bar);
    const QRect thumb = part(bar, QStyle::SC_ScrollBarSlider);
    const QRect down = part(bar, QStyle::SC_ScrollBarAddLine);
    ASSERT_FALSE(thumb.isEmpty());
    // The bar is at its start, so there is free track below the thumb. The probe sits at the left
    // edge, clear of the glyphs.
    EXPECT_EQ(pixel(image, 1, thumb.bottom() + 4), 0x404040u) << "track";
    EXPECT_EQ(pixel(image, thumb.center().x(), thumb.center().y()), 0x606060u) << "thumb";
    // The down glyph's apex sits at 7/10 of the button's height.
    EXPECT_EQ(pixel(image, down.left() + down.width() / 2, down.top() + 7 * down.height() / 10), 0x808080u);

    // The square where the two bars meet.
    const QImage whole = area->grab().toImage();
    // The corner lies below the vertical bar and right of the horizontal one. Its x is therefore
    // taken from the centre of the first and its y from the centre of the second.
    const QPoint corner(bar->mapTo(area, bar->rect().center()).x(),
                        area->horizontalScrollBar()->mapTo(area, area->horizontalScrollBar()->rect().center()).y());
    EXPECT_EQ(pixel(whole, corner.x(), corner.y()), 0x404040u);
}

// The workspace window is a plain main window: it carries the flag as a
// property of its own, and what is docked in it follows.
TEST_F(DarkScrollBars, AWindowThatIsNotAFormFollowsItsOwnFlag)
{
    QWidget window;
    window.resize(300, 300);
    auto *docked = new QScrollArea(&window);
    docked->setGeometry(0, 0, 200, 200);
    auto *content = new QWidget;
    content->resize(600, 900);
    docked->setWidget(content);
    window.show();
    QApplication::processEvents();
    QScrollBar *bar = docked->verticalScrollBar();
    const QRect thumb = part(bar, QStyle::SC_ScrollBarSlider);
    // The point is worked out once and used before and after the flag is set, so the two pictures
    // differ by the flag alone.
    const QPoint track(1, thumb.bottom() + 4);

    EXPECT_NE(pixel(barPicture(bar), track.x(), track.y()), 0x404040u) << "no flag: the platform bar";
    // The flag is set on the window and not on the bar or the docked area, so the bar has to look
    // it up there.
    window.setProperty("ScrollBarDarkTheme", true);
    EXPECT_EQ(pixel(barPicture(bar), track.x(), track.y()), 0x404040u);
}

TEST_F(DarkScrollBars, BarWithoutThumbShowsDimmedGlyphsOnly)
{
    form->SetScrollBarDarkTheme(true);
    area->widget()->resize(100, 100); // fits: no thumb
    // Content that fits would make the bar disappear. This policy keeps it visible with nothing to
    // scroll.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QApplication::processEvents();
    QScrollBar *bar = area->verticalScrollBar();
    const QImage image = barPicture(bar);
    const QRect up = part(bar, QStyle::SC_ScrollBarSubLine);
    // The up glyph's apex is at 3/10 of the button's height, mirroring 7/10 for the down glyph.
    // Its colour is 0x505050 here instead of 0x808080.
    EXPECT_EQ(pixel(image, up.left() + up.width() / 2, up.top() + 3 * up.height() / 10), 0x505050u);
    const QRect groove = part(bar, QStyle::SC_ScrollBarGroove);
    // Samples run down the middle of the groove, where a thumb would show. Steps of 5 are fine
    // enough for that.
    for (int y = groove.top(); y <= groove.bottom(); y += 5)
        ASSERT_EQ(pixel(image, groove.center().x(), y), 0x404040u) << y;
}

TEST_F(DarkScrollBars, LightWindowOrStyleOffKeepsThePlatformBar)
{
    QScrollBar *bar = area->verticalScrollBar();
    const QRect thumb = part(bar, QStyle::SC_ScrollBarSlider);
    form->SetScrollBarDarkTheme(false);
    // This picture is the reference for the second half of the test.
    const QImage light = barPicture(bar);
    EXPECT_NE(pixel(light, 1, thumb.bottom() + 4), 0x404040u);

    form->SetScrollBarDarkTheme(true);
    // The window still asks for dark bars, but with the style off the result must match the light
    // picture in every pixel.
    TStyleManager::TrySetStyle(QString(), false);
    const QImage off = barPicture(bar);
    EXPECT_EQ(off, light);
}

TEST(ScrollBarHighlightCache, PairsPositionsAndFirstColourWins)
{
    const QSize size(15, 140);
    const int top = 20;
    const int length = 100;
    // The marks take the right part of the bar: 15 / 2.5 = 6 pixels, so they begin at column 9 and
    // column 8 stays clear.
    const int left = 15 - 6; // W - ceil(W / 2.5)
    struct Case {
        const char *list;
        QList<QPair<int, TColor>> rows; // expected coloured rows
    };
    // A list alternates position and colour, with 10000 as the full length: 5000 gives 20 + 5000 *
    // 100 / 10000 = 70. 5001 comes to 70.01 and is expected on row 71. When two marks share a row
    // the first colour stays. A position without a colour is ignored, and a pair with an
    // unreadable position is skipped as a pair, so the next one is still read correctly.
    const Case cases[] = {
        {"0,255,10000,65280", {{20, 0x0000FF}, {120, 0x00FF00}}},
        {"5000,255,5000,65280", {{70, 0x0000FF}}},
        {"5000,255,5001,65280", {{70, 0x0000FF}, {71, 0x00FF00}}},
        {"2500,255,7500", {{45, 0x0000FF}}},
        {"x,255,7500,$FF0000", {{95, 0xFF0000}}},
    };
    for (const Case &c : cases) {
        const QImage cache = BuildScrollBarHighlightCache(QString::fromLatin1(c.list), size, top, length);
        ASSERT_FALSE(cache.isNull()) << c.list;
        int coloured = 0;
        for (int y = 0; y < size.height(); ++y) {
            // Rows without a mark are transparent, so counting the others finds extra marks that
            // the list of expected rows would not show.
            if (qAlpha(cache.pixel(size.width() - 1, y)) != 0)
                ++coloured;
            EXPECT_EQ(qAlpha(cache.pixel(left - 1, y)), 0) << c.list << " row " << y;
        }
        EXPECT_EQ(coloured, c.rows.size()) << c.list;
        for (const auto &[row, colour] : c.rows) {
            // The first and the last column of the strip are checked, which shows that the mark
            // spans its width.
            EXPECT_EQ(pixel(cache, left, row), colour) << c.list;
            EXPECT_EQ(pixel(cache, size.width() - 1, row), colour) << c.list;
        }
    }
    // These lists contain no complete, readable pair. Either a null image or a fully transparent
    // one is accepted as the result.
    for (const char *nothing : {"", "5000", "a,b"}) {
        const QImage cache = BuildScrollBarHighlightCache(QString::fromLatin1(nothing), size, top, length);
        bool any = false;
        for (int y = 0; !cache.isNull() && y < size.height(); ++y)
            any = any || qAlpha(cache.pixel(size.width() - 1, y)) != 0;
        EXPECT_FALSE(any) << nothing;
    }
}

TEST(ScrollArrowGlyph, LegsAndStrokesFollowTheScale)
{
    // At 144 pixels per inch: legs of 6 pixels, 5 strokes.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    // The black ground reads as 0, so pixels beside the glyph can be checked as untouched.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        DrawScrollArrowGlyph(&painter, QRect(0, 0, 40, 40), TScrollArrow::Up, false, 6, 5);
    }
    // Apex (20, 12); the strokes move it down to (20, 16).
    for (int y = 12; y <= 16; ++y)
        EXPECT_EQ(pixel(image, 20, y), 0x808080u) << y;
    // Five strokes, one below the other, cover rows 12 to 16 at the apex; row 17 would belong to a
    // sixth.
    EXPECT_EQ(pixel(image, 20, 17), 0u);
    // A leg of 6 pixels goes as far down as sideways, so from the apex (20, 12) it ends at (26,
    // 18) on the right and (14, 18) on the left.
    EXPECT_EQ(pixel(image, 26, 18), 0x808080u); // right leg end of the first stroke
    EXPECT_EQ(pixel(image, 14, 18), 0x808080u);
    // One step further along the same diagonal, which shows that the leg is not a pixel too long.
    EXPECT_EQ(pixel(image, 27, 19), 0u);
}

// A dark tree's check boxes are the program's check-box pictures, drawn
// S(16) square two pixels left of the check position, the state choosing
// the picture; a light tree keeps the platform's box.
TEST(DarkTreeCheckBoxes, DrawTheProgramsPicturesOnlyInADarkTree)
{
    TDarkScrollingStyle::Install();
    TVirtualStringTree tree;
    // Draws one check mark through the tree's own style. The tree is passed along as the widget,
    // so its dark setting can decide what is painted.
    const auto paint = [&](QStyle::State state) {
        QImage image(48, 24, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        // Must come first: initFrom fills in the rectangle and state of the tree itself, which the
        // next two lines replace.
        option.initFrom(&tree);
        option.rect = QRect(20, 4, 16, 16);
        option.state = state;
        tree.style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &painter, &tree);
        painter.end();
        return image;
    };
    const auto picture = [](const char *name) {
        QImage image;
        image.loadFromData(ModuleResource(TResourceModule::Program, QString::fromLatin1(name)), "PNG");
        // Brought to the same format as the canvas, so pixels of both can be compared directly.
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const QPoint inside(5, 8); // in the box of every picture
    // The check position starts at (20, 4) and the picture two pixels left of it at (18, 4). Its
    // pixel (5, 8) therefore shows up at (23, 12).
    const QPoint seen = inside + QPoint(18, 4);
    const QStyle::State enabled = QStyle::State_Enabled;
    // The light tree is checked first with the same probe, to show that it does not use the
    // program's picture.
    tree.SetDarkTheme(false);
    EXPECT_NE(pixel(paint(enabled | QStyle::State_Off), seen.x(), seen.y()),
              pixel(picture("CHECKBOX_OFF"), inside.x(), inside.y()));

    tree.SetDarkTheme(true);
    // The mouse over the box does not select another picture. Leaving out State_Enabled is what
    // selects the disabled ones.
    const struct {
        QStyle::State state;
        const char *picture;
    } cases[] = {{enabled | QStyle::State_Off, "CHECKBOX_OFF"},
                 {enabled | QStyle::State_On, "CHECKBOX_ON"},
                 {enabled | QStyle::State_NoChange, "CHECKBOX_SEMI"},
                 {enabled | QStyle::State_On | QStyle::State_MouseOver, "CHECKBOX_ON"},
                 {QStyle::State_On, "CHECKBOX_DISABLED_ON"},
                 {QStyle::State_Off, "CHECKBOX_DISABLED_OFF"}};
    for (const auto &c : cases) {
        const QImage drawn = paint(c.state);
        EXPECT_EQ(pixel(drawn, seen.x(), seen.y()), pixel(picture(c.picture), inside.x(), inside.y())) << c.picture;
        // Column 17 is directly left of the picture and must keep the magenta ground, so a drawing
        // shifted left or too wide is noticed.
        EXPECT_EQ(pixel(drawn, 17, 12), TColor(0xFF00FF)) << "nothing left of the picture";
    }
}

} // namespace
