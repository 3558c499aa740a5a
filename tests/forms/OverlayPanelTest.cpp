// The overlay panel: the tint over what lies beneath, the untinted
// spotlights, the opaque case, and mouse events passed to the controls
// beneath a mouse-transparent area.
#include "OverlayPanel.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A parent filled with one colour, a block of another colour on it, and
// the overlay over all of it.
struct OverlayFixture {
    // The parent is held by value and owns the block and the overlay as its children, so the two
    // raw pointers need no cleanup.
    QWidget parent;
    QWidget *block;
    TOverlayPanel *overlay;

    OverlayFixture()
    {
        parent.resize(200, 150);
        // A TColor keeps blue in its high byte and red in its low one, the reverse of qRgb, so
        // 0x204060 is compared below as qRgb(0x60, 0x40, 0x20).
        SetControlColor(&parent, 0x204060); // r 0x60, g 0x40, b 0x20
        block = new QWidget(&parent);
        block->setGeometry(50, 40, 30, 20);
        SetControlColor(block, 0xC08000); // r 0x00, g 0x80, b 0xC0
        // The overlay is created after the block and therefore stacks above it. It covers the
        // parent from 0,0, so a point has the same coordinates in the parent and in the overlay.
        overlay = new TOverlayPanel(&parent);
        overlay->setGeometry(parent.rect());
        overlay->SetColor(0x000000);
        parent.show();
    }
    // Composes the picture at once instead of waiting for a paint event, then reads it from the
    // cache. Invalidate has to come first, because a change to the panel's spotlights does not
    // reach the cache by itself.
    QRgb Pixel(int x, int y)
    {
        overlay->Invalidate();
        overlay->UpdatePicture();
        return overlay->PaintCache().pixel(x, y);
    }
};

// Computes the expected colour with the panel's own channel function. The tests that use it
// therefore check which two colours meet at a pixel and with what alpha; the arithmetic is checked
// separately with plain numbers.
QRgb blended(QRgb background, QRgb colour, quint8 alpha)
{
    return qRgb(TOverlayPanel::BlendChannel(qRed(background), qRed(colour), alpha),
                TOverlayPanel::BlendChannel(qGreen(background), qGreen(colour), alpha),
                TOverlayPanel::BlendChannel(qBlue(background), qBlue(colour), alpha));
}

// Sends the press and release straight to the target, without the window system choosing a widget
// under the pointer. The release names the left button as the one that changed but reports no
// button as still held, as Qt does for a real click.
void click(QWidget *target, QPoint pos)
{
    const QPointF global = target->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace

TEST(OverlayPanel, BlendsEachPixelOfWhatLiesBeneathWithItsColour)
{
    const QRgb parentColour = qRgb(0x60, 0x40, 0x20);
    const QRgb blockColour = qRgb(0x00, 0x80, 0xC0);
    const struct {
        quint8 alpha;
        TColor colour;
    } cases[] = {{0, 0x000000}, {127, 0xFFFFFF}, {204, 0x151515}, {51, 0x202020}, {254, 0x3040FF}};
    for (const auto &c : cases) {
        OverlayFixture f;
        f.overlay->SetColor(c.colour);
        f.overlay->SetAlpha(c.alpha);
        // The tint goes through ColorToQColor because its bytes are in TColor order: 0x3040FF is
        // red 0xFF, green 0x40, blue 0x30.
        const QRgb tint = ColorToQColor(c.colour).rgb();
        // The point 5,5 lies on the bare parent and 60,50 inside the block, which spans 50 to 79
        // across and 40 to 59 down. Two backgrounds show that the tint is blended with what is
        // really there.
        EXPECT_EQ(f.Pixel(5, 5), blended(parentColour, tint, c.alpha)) << int(c.alpha);
        EXPECT_EQ(f.Pixel(60, 50), blended(blockColour, tint, c.alpha)) << int(c.alpha);
    }
    // Alpha 0 shows the picture untinted; 255 half way is exact arithmetic.
    EXPECT_EQ(blended(parentColour, qRgb(0, 0, 0), 0), parentColour);
    // The sum is 25600 + 12700 + 127 = 38427, and divided by 255 this gives 150. The added 127
    // turns the integer division into rounding to the nearest value.
    EXPECT_EQ(TOverlayPanel::BlendChannel(200, 100, 127), (200 * 128 + 100 * 127 + 127) / 255);
}

TEST(OverlayPanel, TheCaptureHoldsNeitherThePanelNorWhatLiesAboveIt)
{
    OverlayFixture f;
    // Created after the overlay, this green square lies above it and covers the point 5,5. If the
    // capture took it in, the pixel read there would be green.
    auto *above = new QWidget(&f.parent);
    above->setGeometry(0, 0, 20, 20);
    SetControlColor(above, 0x00FF00);
    above->show();
    f.overlay->SetAlpha(0);
    EXPECT_EQ(f.Pixel(5, 5), qRgb(0x60, 0x40, 0x20));
    f.overlay->SetAlpha(100);
    // Called for its effect, not its result: it composes again at alpha 100, so the background
    // read next comes from a capture made while the panel has a visible tint.
    f.Pixel(5, 5);
    EXPECT_EQ(f.overlay->Background().pixel(60, 50), qRgb(0x00, 0x80, 0xC0));
}

TEST(OverlayPanel, SpotlightGrowsByEightPixelsWhileItsMouseAreaDoesNot)
{
    OverlayFixture f;
    f.overlay->SetColor(0xFFFFFF);
    f.overlay->SetAlpha(200);
    f.overlay->SetMouseMode(omPlainControl);
    const QRgb tinted = blended(qRgb(0x60, 0x40, 0x20), qRgb(255, 255, 255), 200);
    const QRgb plain = qRgb(0x60, 0x40, 0x20);
    // Nothing shows before the panel is invalidated.
    f.Pixel(0, 0);
    // Adding a control marks the picture as out of date but does not compose it. The cache is read
    // directly below, since Pixel would bring it up to date and show 45,50 untinted.
    f.overlay->AddPlainControl(f.block);
    EXPECT_TRUE(f.overlay->IsUpdateNeeded());
    EXPECT_EQ(f.overlay->PaintCache().pixel(45, 50), tinted);

    // The block covers 50 to 79 by 40 to 59. Grown by 8 on each side, its spotlight covers 42 to
    // 87 by 32 to 67, while the mouse area keeps the block's own size. The rows sit on both sides
    // of these borders.
    const struct {
        QPoint point;
        bool untinted;
        bool mouseThrough;
    } cases[] = {
        {{42, 50}, true, false},  // 8 left of the block: lit, not clickable
        {{41, 50}, false, false}, // 9 left: tinted
        {{87, 67}, true, false},  // 8 right of and below the last pixel
        {{88, 50}, false, false},
        {{50, 40}, false, true}, // the block itself (its colour differs)
        {{79, 59}, false, true},
    };
    for (const auto &c : cases) {
        const QRgb pixel = f.Pixel(c.point.x(), c.point.y());
        if (c.untinted)
            EXPECT_EQ(pixel, plain) << c.point.x() << "," << c.point.y();
        else if (!c.mouseThrough)
            EXPECT_EQ(pixel, tinted) << c.point.x() << "," << c.point.y();
        else
            EXPECT_EQ(pixel, qRgb(0x00, 0x80, 0xC0)) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(f.overlay->IsMouseTransparentAt(c.point), c.mouseThrough) << c.point.x() << "," << c.point.y();
    }

    // A hidden plain control is tinted but still lets the mouse through.
    f.block->hide();
    // The point 45,50 was within the spotlight while the block was visible, so its tint shows that
    // hiding removes the light. The mouse area does not depend on visibility.
    EXPECT_EQ(f.Pixel(45, 50), tinted);
    EXPECT_TRUE(f.overlay->IsMouseTransparentAt({60, 50}));
}

TEST(OverlayPanel, PlainRectanglesAndTheMouseModes)
{
    OverlayFixture f;
    f.overlay->SetAlpha(100);
    f.overlay->AddPlainControl(f.block);
    // The rectangle covers 150 to 159 across. With the growth a control gets it would reach 167,
    // so a tinted pixel at 161 tells the two kinds of spotlight apart.
    f.overlay->AddPlainRect(QRect(150, 100, 10, 10));
    EXPECT_EQ(f.Pixel(155, 105), qRgb(0x60, 0x40, 0x20));
    EXPECT_NE(f.Pixel(161, 105), qRgb(0x60, 0x40, 0x20)); // not grown

    const QPoint onBlock(60, 50), onRect(155, 105), elsewhere(10, 130);
    const struct {
        TOverlayMouseMode mode;
        bool block, rect, other;
    } cases[] = {
        {omNone, false, false, false},       {omPlainControl, true, false, false}, {omPlainRect, false, true, false},
        {omPlainAll, true, true, false},     {omFull, true, true, true},
    };
    // Only the mouse mode changes between rows. The same two spotlights stay in place, so the
    // answers come from the mode alone.
    for (const auto &c : cases) {
        f.overlay->SetMouseMode(c.mode);
        EXPECT_EQ(f.overlay->IsMouseTransparentAt(onBlock), c.block) << c.mode;
        EXPECT_EQ(f.overlay->IsMouseTransparentAt(onRect), c.rect) << c.mode;
        EXPECT_EQ(f.overlay->IsMouseTransparentAt(elsewhere), c.other) << c.mode;
    }
    // A rectangle is taken out by giving one with the same bounds. Its mouse area goes with it,
    // which the mode that looks at rectangles shows.
    f.overlay->RemovePlainRect(QRect(150, 100, 10, 10));
    f.overlay->SetMouseMode(omPlainRect);
    EXPECT_FALSE(f.overlay->IsMouseTransparentAt(onRect));
}

TEST(OverlayPanel, AtAlpha255ItIsAPlainPanel)
{
    OverlayFixture f;
    f.overlay->SetColor(0x3366CC);
    // Alpha 255 hides everything beneath, so the panel fills its own background and captures
    // nothing. The mouse mode and the spotlight set below have no effect in this state, not even
    // omFull.
    f.overlay->SetAlpha(255);
    f.overlay->SetMouseMode(omFull);
    f.overlay->AddPlainControl(f.block);
    EXPECT_TRUE(f.overlay->autoFillBackground());
    f.overlay->Invalidate();
    f.overlay->UpdatePicture();
    EXPECT_TRUE(f.overlay->PaintCache().isNull()); // nothing composed
    EXPECT_FALSE(f.overlay->IsMouseTransparentAt({60, 50}));
    const QImage shot = f.overlay->grab().toImage();
    // The grab paints the real widget, as the cache is empty. The colour 0x3366CC reads as red
    // 0xCC, green 0x66, blue 0x33, even over the block that was added as a spotlight.
    EXPECT_EQ(shot.pixel(60, 50), qRgb(0xCC, 0x66, 0x33));
}

TEST(OverlayPanel, ClicksOnAMouseTransparentAreaReachTheControlBeneath)
{
    QWidget parent;
    parent.resize(200, 150);
    auto *button = new QPushButton(QStringLiteral("Beneath"), &parent);
    button->setGeometry(20, 20, 80, 30);
    auto *overlay = new TOverlayPanel(&parent);
    overlay->setGeometry(parent.rect());
    overlay->SetAlpha(120);
    overlay->AddPlainControl(button);
    parent.show();
    int clicks = 0;
    // A push button reports a click after a press and a release inside it, so a count of 1 means
    // that the panel passed on both events.
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

    const struct {
        TOverlayMouseMode mode;
        QPoint at;
        int clicks;
    } cases[] = {
        {omNone, {40, 30}, 0},         // the panel takes it
        {omPlainControl, {40, 30}, 1}, // through to the button
        {omPlainControl, {150, 120}, 0},
        {omFull, {40, 30}, 1},
    };
    for (const auto &c : cases) {
        // The counter is shared by all rows and has to start at zero for each of them.
        clicks = 0;
        overlay->SetMouseMode(c.mode);
        // The events go to the overlay and never directly to the button, so the panel itself must
        // find the control beneath and hand them over.
        click(overlay, c.at);
        EXPECT_EQ(clicks, c.clicks) << c.mode;
    }
    // Where no child lies under the point, the answer is the parent itself and not null.
    EXPECT_EQ(overlay->WidgetBeneath({150, 120}), &parent);
}
