/*
 * Drives the colour strip with real mouse and hover events and checks what comes out of its two
 * callbacks. The fixture shows a fresh strip for each test and collects the reported colours and
 * the reset requests. Because the strip can close and free itself on a click, a guarded pointer
 * beside the plain one tells whether it still exists. The colour dialog is swapped for a lambda,
 * so no test waits for a user.
 */
#include "ZelmoraColorPicker.h"

#include "ZelmoraRoutines_Colors.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ZelmoraColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strip = TBaseForm::Create<TZelmoraColorPicker>(nullptr);
        strip->SetColorPickerCallback([this](TColor c) { picked << c; });
        strip->SetColorPickerResetColor([this] { ++resets; });
        strip->SetDefaultColor(0x00123456);
        strip->PrepareShow();
        strip->Popup(100, 100);
        // The QPointer turns null when the strip is deleted; the plain pointer would dangle, so
        // closing is checked through the guard.
        guard = strip;
    }
    void TearDown() override
    {
        // The replacement is shared state that outlives the test, and one lambda holds a reference
        // to a local variable.
        ColorDialogReplacement() = {};
        // Pending deletions run first, so that the guard is up to date and Free() is not called on
        // a strip already on its way out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (guard)
            guard->Free();
    }
    void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        // deleteLater() waits for an event loop, which these tests do not run, so the deletion is
        // delivered by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TZelmoraColorPicker *strip = nullptr;
    QPointer<TZelmoraColorPicker> guard;
    QList<TColor> picked;
    int resets = 0;
};

TEST_F(ZelmoraColorPickerTest, EverySwatchReportsAnOpaqueColourAndClosesTheStrip)
{
    const QList<TColorButton *> swatches = strip->Swatches();
    ASSERT_EQ(swatches.size(), 8);
    EXPECT_EQ(swatches[0]->geometry(), QRect(6, 7, 12, 12));
    // Swatches are 16 apart: 6 + 7 * 16 = 118, and 118 + 12 = 130.
    EXPECT_EQ(swatches[7]->geometry(), QRect(118, 7, 12, 12)) << "ends before Default at 134";
    click(swatches[7]);
    ASSERT_EQ(picked, QList<TColor>({0xFF000000})) << "black too";
    EXPECT_TRUE(guard.isNull()) << "closed and freed";
}

TEST_F(ZelmoraColorPickerTest, SwatchesReportTheirColoursWithTheTopByteSet)
{
    const TColor expected[] = {0xFF9D9DFF, 0xFF93D6FF, 0xFF84FFFF, 0xFFA0FFC8, 0xFFFFDCBE, 0xFFFFC8FF, 0xFFFFFFFF};
    // Calling the handler directly skips the flush in click(), so the strip outlasts the seven
    // calls.
    for (int i = 0; i < 7; ++i)
        strip->ColorButtonClick(strip->Swatches()[i]);
    EXPECT_EQ(picked, QList<TColor>(std::begin(expected), std::end(expected)));
}

TEST_F(ZelmoraColorPickerTest, HoverEnlargesASwatchAboveItsNeighboursAndLeavingRestoresIt)
{
    TColorButton *third = strip->Swatches()[2];
    // The mouse comes onto the swatch and goes off it again.
    QEnterEvent enter(QPointF(2, 2), third->mapTo(third->window(), QPointF(2, 2)), third->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(third, &enter);
    // Two pixels are added on each side: 38 - 2 = 36, 7 - 2 = 5 and 12 + 4 = 16.
    EXPECT_EQ(third->geometry(), QRect(36, 5, 16, 16));
    EXPECT_TRUE(third->Highlight());
    EXPECT_EQ(strip->Panel1->children().last(), third) << "drawn above its neighbours";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(third, &leave);
    EXPECT_EQ(third->geometry(), QRect(38, 7, 12, 12));
    EXPECT_FALSE(third->Highlight());
    // 22 is 0x16: 0x9D becomes 0x87 and 0xFF becomes 0xE9. A channel already at 0 stays there.
    EXPECT_EQ(TColorButton::FrameColor(0x009D9DFF), TColor(0x008787E9)) << "22 darker per channel";
    EXPECT_EQ(TColorButton::FrameColor(0), TColor(0));
}

TEST_F(ZelmoraColorPickerTest, MoreCancelledKeepsTheStripOpenAndConfirmedReportsOpaque)
{
    TColor offered = 0;
    ColorDialogReplacement() = [&offered](TColor &c, QList<TColor> &) {
        offered = c;
        return false;
    };
    click(strip->sbMore);
    EXPECT_EQ(offered, TColor(0x00123456)) << "the dialog starts from the default colour";
    EXPECT_FALSE(guard.isNull());
    EXPECT_TRUE(picked.isEmpty());

    ColorDialogReplacement() = [](TColor &c, QList<TColor> &) {
        c = 0x00000000;
        return true;
    };
    click(strip->sbMore);
    EXPECT_EQ(picked, QList<TColor>({0xFF000000}));
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ZelmoraColorPickerTest, DefaultAsksForTheResetAndCloses)
{
    click(strip->sbDefault);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_TRUE(guard.isNull());
}

} // namespace
