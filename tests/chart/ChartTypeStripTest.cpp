// The chart-type table and the strip of toggle buttons that shows it:
// filling, the one down button, overflow arrows, centring of the selection
// and the wheel.
#include "ChartTypeTable.h"
#include "CollectionStripPanel.h"

#include "ResourcePictures.h"
#include "ZelmoraCollectionControls.h"

#include <QScrollBar>
#include <QToolButton>
#include <QApplication>
#include <QImage>
#include <QSet>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Checks a lookup from chart-type code to picture name and caption, then the scrolling strip of
// checkable buttons filled from it. The table tests need no widget. The strip tests share a
// fixture whose fill() sets the measures, adds one button per code from 0 upwards and processes
// events, so it must run before a position is read. After that a test drives the strip by SetDown,
// clicks, arrows, wheel or resizing and reads back the scroll position or the checked buttons.
// Buttons are 42 wide and 2 apart, so one step is 44 pixels and button i starts at 8 + 44 * i.
TEST(ChartTypeTable, EveryCodeHasItsPictureAndCaptionAndNothingOutsideTheRange)
{
    struct Case {
        qint32 code;
        const char *picture;
        const char *caption;
    };
    const Case cases[] = {
        {0, "CHARTTYPE_BAR_VERTICAL", "Vertical Bar Chart"},
        {3, "CHARTTYPE_BAR_HORIZONTAL_STACKED", "Horizontal Stacked Bar Chart"},
        {6, "CHARTTYPE_AREA_STACKED", "Stacked Area Chart"},
        {7, "CHARTTYPE_LINEBAR", "Bar and Line Chart"},
        {8, "CHARTTYPE_LINEBAR_STACKED", "Stacked Bar and Line Chart"},
        {14, "CHARTTYPE_HEATMAP", "Heatmap"},
        {15, "CHARTTYPE_TREEMAP", "Treemap"},
        {18, "CHARTTYPE_KPI", "KPI"},
        {21, "CHARTTYPE_PIVOTTABLE", "Pivot Table"},
        {22, "CHARTTYPE_CONTROL", "Control"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const TChartTypeEntry *entry = FindChartTypeEntry(c.code);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Code, c.code);
        EXPECT_STREQ(entry->Picture, c.picture);
        EXPECT_EQ(entry->Caption(), QString::fromLatin1(c.caption));
    }
    // A set drops duplicates, so 23 pictures and 23 captions show that no two codes share either.
    // The loop dereferences each lookup unchecked and so relies on the table having no gap below
    // ChartTypeCount.
    QSet<QString> pictures, captions;
    for (qint32 code = 0; code < ChartTypeCount; ++code) {
        pictures << QString::fromLatin1(FindChartTypeEntry(code)->Picture);
        captions << FindChartTypeEntry(code)->Caption();
    }
    EXPECT_EQ(pictures.size(), 23);
    EXPECT_EQ(captions.size(), 23);
    // -1 and 23 are the nearest codes on either side of the range 0 to 22; the lookup must answer
    // null for them.
    for (const qint32 outside : {-1, 23, 100})
        EXPECT_EQ(FindChartTypeEntry(outside), nullptr) << outside;
}

TEST(ChartTypeTable, EveryPictureIsAResourceAtEachScale)
{
    for (qint32 code = 0; code < ChartTypeCount; ++code) {
        const QString name = QString::fromLatin1(FindChartTypeEntry(code)->Picture);
        for (const double scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE((name + QLatin1Char(' ') + QString::number(scale)).toStdString());
            const auto found = FindResourceInModules(name, scale);
            // An empty optional must end the test here, because the next line dereferences it.
            ASSERT_TRUE(found.has_value());
            const QImage picture = LoadResourcePicture(*found);
            ASSERT_FALSE(picture.isNull());
            // The widths are 32, 48 and 64 pixels, so a scale that fell back to the picture of
            // another scale would fail.
            EXPECT_EQ(picture.width(), qRound(32 * scale));
        }
    }
}

// A strip laid out as the chart designer lays it out: 42-pixel buttons two
// apart, the first 8 from the left.
class StripTest : public ::testing::Test {
protected:
    void fill(int width, int count)
    {
        // The measures are in place before SetupControls, the buttons are added after it, and
        // UpdatePosition runs once the row is complete. Processing events at the end delivers the
        // pending resize and layout work before a test measures anything.
        strip.SetItemLength(42);
        strip.SetItemMargin(2);
        strip.SetFirstItemMargin(8);
        strip.resize(width, 50);
        strip.SetupControls();
        // A button's value is its chart code, and as the codes start at 0 it also equals the
        // button's index. The tests rely on this when they mix SetDown(3) with Item(4). count must
        // not exceed ChartTypeCount.
        for (int code = 0; code < count; ++code)
            strip.AddItem(code, QString::fromLatin1(FindChartTypeEntry(code)->Picture), false,
                          FindChartTypeEntry(code)->Caption());
        strip.UpdatePosition();
        strip.show();
        QApplication::processEvents();
    }
    QList<int> downValues() const
    {
        // All checked buttons are collected, not just the first, so comparing with a one-element
        // list also fails when two are down or none is.
        QList<int> down;
        for (int i = 0; i < strip.ItemCount(); ++i)
            if (strip.Item(i)->isChecked())
                down << strip.ItemValue(i);
        return down;
    }
    int position() const { return strip.ScrollBox()->Position(true); }

    TCollectionStripPanel strip;
};

TEST_F(StripTest, ButtonsAreLaidOutInARowWithTheirHints)
{
    fill(1200, 3);
    ASSERT_EQ(strip.ItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // For i = 2 the button starts at 8 + 88 = 96; in a strip 50 high, a 42-pixel button is
        // centred at y = 4.
        EXPECT_EQ(strip.Item(i)->x(), 8 + i * 44) << i;
        EXPECT_EQ(strip.Item(i)->width(), 42);
        EXPECT_EQ(strip.Item(i)->y(), (50 - 42) / 2);
        EXPECT_EQ(strip.Item(i)->toolTip(), FindChartTypeEntry(i)->Caption());
    }
    // The third button ends at 8 + 88 + 42 = 138, well inside 1200 pixels.
    EXPECT_FALSE(strip.ArrowsShown());
    strip.RemoveAllItems();
    EXPECT_EQ(strip.ItemCount(), 0);
}

TEST_F(StripTest, SetDownLeavesExactlyOneButtonDownAndAClickReportsItsValue)
{
    fill(1200, 5);
    QList<int> clicked;
    strip.SetItemClickCallback([&](int value) { clicked << value; });
    strip.SetDown(3);
    EXPECT_EQ(downValues(), QList<int>{3});
    strip.SetDown(1);
    EXPECT_EQ(downValues(), QList<int>{1});

    strip.Item(4)->click();
    // The list holds the click alone: the two SetDown calls before it moved the down button
    // without running the callback.
    EXPECT_EQ(clicked, QList<int>{4});
    EXPECT_EQ(downValues(), QList<int>{4});
    strip.Item(1)->click();
    EXPECT_EQ(downValues(), QList<int>{1});
    // Clicking the down button puts it up: the owner decides what follows.
    strip.Item(1)->click();
    // The callback also runs for the click that puts the button up, hence the second 1.
    EXPECT_EQ(clicked, (QList<int>{4, 1, 1}));
    EXPECT_FALSE(strip.Item(1)->isChecked());
}

TEST_F(StripTest, ArrowsAppearOnlyWhileTheRowOverflowsAndStepByOneButton)
{
    // The row needs 8 + 23 * 44 = 1020 pixels, so 300 overflows.
    fill(300, 23);
    EXPECT_TRUE(strip.ArrowsShown());
    EXPECT_EQ(position(), 0);
    // Pressing an arrow moves one step at once and starts the repeat timer; releasing it stops the
    // timer. No events are processed in between, so the timer cannot add steps and the position is
    // exactly 44.
    strip.ArrowDown(strip.RightArrowButton());
    EXPECT_EQ(position(), 44);
    EXPECT_TRUE(strip.ScrollTimer()->isActive());
    strip.ArrowUp(strip.RightArrowButton());
    EXPECT_FALSE(strip.ScrollTimer()->isActive());
    strip.ArrowDown(strip.LeftArrowButton());
    strip.ArrowUp(strip.LeftArrowButton());
    EXPECT_EQ(position(), 0);

    // Widened after it was set up, the strip keeps the arrows at its right
    // edge, clear of the buttons' row.
    strip.resize(500, 50);
    QApplication::processEvents();
    ASSERT_TRUE(strip.ArrowsShown());
    EXPECT_GE(strip.LeftArrowButton()->x(), strip.ScrollBoxRestrictor()->width());
    EXPECT_LT(strip.LeftArrowButton()->geometry().right(), strip.RightArrowButton()->x());
    // QRect::right() is x + width - 1, so the last pixel inside the strip is width() - 1.
    EXPECT_LE(strip.RightArrowButton()->geometry().right(), strip.width() - 1);
    EXPECT_GE(strip.RightArrowButton()->x(), strip.width() - 40);

    // 1220 pixels hold the whole row of 1020 with room to spare.
    strip.resize(8 + 23 * 44 + 200, 50);
    QApplication::processEvents();
    EXPECT_FALSE(strip.ArrowsShown());
}

TEST_F(StripTest, ASelectionIsScrolledTowardsTheCentreOnceOnAButtonBoundary)
{
    fill(300, 23);
    // The visible width is measured instead of taken as 300, because the arrow buttons take their
    // share of the strip.
    const int W = strip.ScrollBox()->ClientWidth();
    const int R = strip.ScrollBox()->Range(true);
    ASSERT_LT(W, R);
    struct Case {
        int value;
        int expected;
    };
    // Button 11 spans 492 to 534. Dividing by 44 as integers rounds down to a button boundary:
    // with W = 240, (534 - 120) / 44 is 9 and the position 396. Values 1 and 22 lie too near the
    // ends to be centred, so they stop at 0 and R - W.
    const int middleLeft = 8 + 11 * 44;
    const Case cases[] = {
        {1, 0},
        {22, R - W},
        {11, 44 * ((middleLeft + 42 - W / 2) / 44)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // 100 is no multiple of 44, so a selection that failed to scroll would not pass by chance.
        strip.ScrollBox()->SetPosition(true, 100);
        strip.SetAutoScrollSelectionAtCenter(true);
        strip.SetDown(c.value);
        EXPECT_EQ(position(), c.expected);
        EXPECT_FALSE(strip.AutoScrollSelectionAtCenter());
        // The request served one selection only.
        strip.ScrollBox()->SetPosition(true, 100);
        strip.SetDown(c.value);
        EXPECT_EQ(position(), 100);
    }
}

TEST_F(StripTest, TheWheelScrollsByOneButtonOnlyWhileTheStripIsEnabled)
{
    fill(300, 23);
    auto turn = [&](int delta) {
        QWidget *target = strip.ScrollBox()->viewport();
        const QPointF at(10, 10);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    turn(-120);
    EXPECT_EQ(position(), 44);
    turn(120);
    EXPECT_EQ(position(), 0);
    // The position is 0 here, so the turn to try is the one that would move the row; the opposite
    // one would prove nothing.
    strip.setEnabled(false);
    turn(-120);
    EXPECT_EQ(position(), 0);
}

} // namespace

// Scrolled to its end, the row shows its last button whole inside the
// visible part of the strip, whatever width the strip had when it was filled.
TEST_F(StripTest, TheLastButtonCanBeScrolledIntoView)
{
    // 0 leaves the strip as filled, 700 widens it and 300 narrows it; at each width the row of
    // 1020 pixels still overflows.
    for (const int laterWidth : {0, 700, 300}) {
        SCOPED_TRACE(laterWidth);
        // The strip is reused between rounds, and fill() only appends, so the old buttons must go
        // first.
        strip.RemoveAllItems();
        strip.ScrollBox()->SetPosition(true, 0);
        fill(500, 23);
        if (laterWidth) {
            strip.resize(laterWidth, 50);
            QApplication::processEvents();
        }
        QScrollBar *bar = strip.ScrollBox()->horizontalScrollBar();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        QToolButton *last = strip.Item(strip.ItemCount() - 1);
        // mapTo includes the scroll offset, so the rectangle can be compared with the visible part
        // of the strip.
        const QRect shown = QRect(last->mapTo(&strip, QPoint(0, 0)), last->size());
        EXPECT_LE(shown.right(), strip.ScrollBoxRestrictor()->width() - 1);
        EXPECT_GE(shown.left(), 0);
    }
}

// A strip scrolled to its end, then widened and narrowed again while it is
// hidden (its designer's tab in the background): its range still covers
// every button, and at its end the last one shows whole.
TEST_F(StripTest, TheRangeFollowsResizesMadeWhileTheStripIsHidden)
{
    fill(300, 23);
    QScrollBar *bar = strip.ScrollBox()->horizontalScrollBar();
    const int extent = 8 + 23 * 44;
    // At 700 the row still overflows; at 1200 it fits entirely, so the scroll range shrinks to
    // nothing before it is needed again.
    for (const int hiddenWidth : {700, 1200}) {
        SCOPED_TRACE(hiddenWidth);
        strip.resize(300, 50);
        strip.show();
        QApplication::processEvents();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        strip.hide();
        strip.resize(hiddenWidth, 50);
        QApplication::processEvents();
        strip.resize(350, 50);
        strip.show();
        QApplication::processEvents();

        EXPECT_EQ(strip.ScrollBox()->Range(true), extent);
        EXPECT_EQ(bar->maximum(), extent - strip.ScrollBox()->ClientWidth());
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        QToolButton *last = strip.Item(strip.ItemCount() - 1);
        const QRect shown = QRect(last->mapTo(&strip, QPoint(0, 0)), last->size());
        EXPECT_LE(shown.right(), strip.ScrollBoxRestrictor()->width() - 1);
        // The last button must also end close to the visible edge; a range that was too long would
        // leave a blank gap there.
        EXPECT_GE(shown.left(), strip.ScrollBoxRestrictor()->width() - 44 - 2);
        QToolButton *first = strip.Item(0);
        EXPECT_EQ(first->x(), 8 - bar->value());
    }
}
