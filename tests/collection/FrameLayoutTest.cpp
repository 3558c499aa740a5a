// Sizing the views, items, arrows and labels.
#include "CollectionHost.h"

#include <QTest>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

// The two cases differ only in the frame's height: at 240 the caption stays, at 60 it is dropped
// and its room goes to the content. The size formula is checked either way, so a caption that is
// hidden but still takes up space fails as well.
TEST(CollectionFrameLayout, CaptionLabelIsDroppedWhenLessThanHalfTheHeightWouldRemain)
{
    struct Case {
        int FrameHeight;
        bool LabelShown;
    };
    for (const Case &c : {Case{240, true}, Case{60, false}}) {
        TCollectionHost host(cfDefault, {{"A", "B"}});
        host.Frame->SetUseScrollbar(true);
        host.Frame->SetShowCollectionItemLabel(true);
        host.Frame->resize(680, c.FrameHeight);
        host.Frame->RefreshCollectionFrame();
        TZelmoraCollectionItem *item = host.Item(0, 0);
        // isHidden() reads the label's own state, so a parent that is not on screen does not
        // change the answer.
        EXPECT_EQ(!item->getLabel()->isHidden(), c.LabelShown) << c.FrameHeight;
        // The item keeps the aspect ratio of the configured item size.
        const int f = 2 * host.Frame->CollectionItemSelectionBorderSpacing();
        const int labelRoom = c.LabelShown ? host.Frame->CollectionItemLabelSpacing() +
                                                 item->getLabel()->ObtainTextHeight()
                                           : 0;
        // The height is made up of the selection border above and below, the caption room and the
        // content, and the ratio holds for the content alone. At 150 by 26, a content 40 high is
        // floor(230.77) = 230 wide before the border is added back. The 150.0 matters, since the
        // integer division 150 / 26 gives 5.
        const int content = item->height() - f - labelRoom;
        EXPECT_EQ(item->width(), int(std::floor(150.0 / 26 * content)) + f) << c.FrameHeight;
    }
}

// Arrows, separator and restrictor width have to change together: with two items the arrows stay
// hidden and the restrictor keeps its full width, with nine the arrows appear and the restrictor
// gives up room for them.
TEST(CollectionFrameLayout, OverflowingListShowsItsArrows)
{
    struct Case {
        int Items;
        bool Overflow;
    };
    for (const Case &c : {Case{2, false}, Case{9, true}}) {
        TCollectionHost host(cfMetric, {QStringList(c.Items, QStringLiteral("Field"))});
        host.Frame->RefreshCollectionFrame();
        const auto &arrows = host.Frame->CollectionScrollButtons()[0];
        // Ends the test before the indexing below if the pair is incomplete. Index 0 is the back
        // arrow, index 1 the forward arrow.
        ASSERT_EQ(arrows.size(), 2);
        EXPECT_EQ(!arrows[0]->isHidden(), c.Overflow) << c.Items;
        EXPECT_EQ(!arrows[1]->isHidden(), c.Overflow) << c.Items;
        EXPECT_EQ(!host.Frame->CollectionSplitterPanelList()[0][1]->isHidden(), c.Overflow);
        QWidget *restrictor = host.Frame->ScrollBoxRestrictorList()[0];
        // The restrictor can reach from its own left edge to the right edge of the frame, and
        // overflow takes 50 pixels off that. With a frame 680 wide, a view at 0 and a restrictor
        // at 100, it would be 580 wide, or 530 beside the arrows.
        const int available = host.Frame->width() - host.Frame->CollectionViewList()[0]->x() - restrictor->x();
        EXPECT_EQ(restrictor->width(), c.Overflow ? available - 50 : available) << c.Items;
    }
}

TEST(CollectionFrameLayout, MetricItemsTakeTheirCaptionWidthWithinLimits)
{
    // A single letter falls back to the minimum width and 80 wide letters run into the maximum, so
    // the pair covers both ends of the range.
    TCollectionHost host(cfMetric, {{"A", QString(80, QChar('W'))}});
    host.Frame->RefreshCollectionFrame();
    EXPECT_EQ(host.Item(0, 0)->width(), host.Frame->CollectionItemWidth());
    EXPECT_EQ(host.Item(0, 1)->width(), host.Frame->CollectionItemMaxWidth());
    // Items follow each other at the spacing, the first after the padding.
    EXPECT_EQ(host.Item(0, 0)->x(), host.Frame->CollectionItemPadding().left());
    EXPECT_EQ(host.Item(0, 1)->x(),
              host.Item(0, 0)->x() + host.Item(0, 0)->width() + host.Frame->CollectionItemSpacing());
}

TEST(CollectionFrameLayout, WheelScrollsAListByTheIncrement)
{
    TCollectionHost host(cfMetric, {QStringList(12, QStringLiteral("Field"))});
    host.Frame->RefreshCollectionFrame();
    TZelmoraCollectionScrollBox *box = host.Box(0);
    // A turn of the wheel over the list, one notch at a time.
    const auto turn = [box](int delta) {
        const QPointF at(5, 5);
        // The pixel delta is left null, so the angle delta is the only distance given. One notch
        // is 120, and a negative value scrolls towards the end of the list.
        QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The result tells whether the wheel was handled, which is what separates the enabled from
        // the disabled frame below.
        return QApplication::sendEvent(box->viewport(), &wheel);
    };
    EXPECT_TRUE(turn(-120));
    // Position(true) is the horizontal offset; the vertical lists further down use
    // Position(false).
    EXPECT_EQ(box->Position(true), host.Frame->ScrollBarIncrement());
    // Disabling the frame also disables the list inside it. The next turn goes backwards, so if it
    // were handled the position would return to 0 and the last check would notice.
    host.Frame->setEnabled(false);
    EXPECT_FALSE(turn(120));
    EXPECT_EQ(box->Position(true), host.Frame->ScrollBarIncrement()) << "a disabled frame does not scroll";
}

// The press scrolls one step and starts the timer at 200 ms. The first tick scrolls another step
// and shortens the interval to 50 ms, so a short click moves one step while a held button speeds
// up. The release has to stop the timer, or the list would run on.
TEST(CollectionFrameLayout, HeldArrowScrollsAtOnceThenRepeats)
{
    TCollectionHost host(cfMetric, {QStringList(12, QStringLiteral("Field"))});
    host.Frame->RefreshCollectionFrame();
    TZelmoraCollectionScrollButton *right = host.Frame->CollectionScrollButtons()[0][1];
    QTest::mousePress(right, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    const int step = host.Box(0)->Increment(true);
    EXPECT_EQ(host.Box(0)->Position(true), step);
    EXPECT_TRUE(host.Frame->ScrollTimer()->isActive());
    EXPECT_EQ(host.Frame->ScrollTimer()->interval(), 200);
    // The tick is run by hand, so the test does not wait for the real timer or depend on its
    // accuracy.
    host.Frame->ScrollTimer()->TimerExecute(host.Frame->ScrollTimer()); // a tick
    EXPECT_EQ(host.Box(0)->Position(true), 2 * step);
    EXPECT_EQ(host.Frame->ScrollTimer()->interval(), 50);
    QTest::mouseRelease(right, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_FALSE(host.Frame->ScrollTimer()->isActive());
}

// A frame on a page that is not shown (another tab in front) is resized
// with its page; when the page shows again the frame is laid out for the
// size it has then: arrows and separator beside the right edge when the
// items no longer fit, a vertical bar that reaches the last item.
TEST(CollectionFrameLayout, FrameResizedWhileHiddenIsLaidOutForItsNewSize)
{
    struct Case {
        const char *Name;
        TZelmoraCollectionFrameStyle Style;
        TZelmoraCollectionFrameOrientation Orientation;
        int Items;
        bool BuiltHidden; // the list is first built while its page is hidden
        QSize Before, After;
        bool Overflow;
    };
    // The two metric cases cross the limit in both directions: two items fit in 680 but not in
    // 420. The tiles case makes its first layout off screen, at a width far from the final one.
    const Case cases[] = {
        {"wells shrunk", cfMetric, cfHorizontal, 2, false, QSize(680, 118), QSize(420, 118), true},
        {"wells widened", cfMetric, cfHorizontal, 2, false, QSize(420, 118), QSize(680, 118), false},
        {"tiles built small", cfDefault, cfHorizontal, 9, true, QSize(200, 120), QSize(680, 120), true},
        {"pages shortened", cfDefault, cfVertical, 5, false, QSize(160, 600), QSize(160, 250), true},
    };
    for (const Case &c : cases) {
        TCollectionHost host(c.Style, {QStringList(c.Items, QStringLiteral("Field"))}, false);
        auto *page = new QWidget(host.Window.get());
        page->setGeometry(0, 0, 700, 700);
        host.Frame->setParent(page);
        host.Frame->SetOrientation(c.Orientation);
        if (c.Style == cfDefault) {
            host.Frame->SetShowCollectionItemLabel(true);
            host.Frame->SetCollectionItemWidth(c.Orientation == cfVertical ? 1920 : 150);
            host.Frame->SetCollectionItemHeight(c.Orientation == cfVertical ? 1080 : 150);
            // With no handler set, a reported height has no receiver in the host, so the geometry
            // given below is the one under test.
            host.Frame->OnCollectionFrameSizeChanged = nullptr;
        }
        host.Frame->setGeometry(QRect(QPoint(10, 10), c.Before));
        // For a child, show() takes effect only once its page and window are visible too.
        host.Frame->show();
        // With the page hidden here, the refresh below builds the list off screen and the later
        // hide() changes nothing.
        if (c.BuiltHidden)
            page->hide();
        host.Window->show();
        host.Frame->RefreshCollectionFrame();
        page->hide();
        // Qt holds back the resize event of a hidden widget until it is shown. No refresh is
        // requested after this point, so the new layout has to come from showing the page.
        host.Frame->resize(c.After);
        page->show();

        TZelmoraCollectionView *view = host.Frame->CollectionViewList()[0];
        TZelmoraCollectionScrollBox *box = host.Box(0);
        if (c.Orientation == cfHorizontal) {
            const auto &arrows = host.Frame->CollectionScrollButtons()[0];
            ASSERT_EQ(arrows.size(), 2) << c.Name;
        // Unlike isHidden(), isVisible() also needs all ancestors to be visible, which they are
        // now that window and page are shown.
        EXPECT_EQ(arrows[0]->isVisible(), c.Overflow) << c.Name;
            EXPECT_EQ(arrows[1]->isVisible(), c.Overflow) << c.Name;
            EXPECT_EQ(host.Frame->CollectionSplitterPanelList()[0][1]->isVisible(), c.Overflow) << c.Name;
            QWidget *restrictor = host.Frame->ScrollBoxRestrictorList()[0];
            const int available = host.Frame->width() - view->x() - restrictor->x();
            EXPECT_EQ(restrictor->width(), c.Overflow ? available - 50 : available) << c.Name;
            // The arrows sit in the room the restrictor leaves at the right end.
            if (c.Overflow) {
                EXPECT_GE(arrows[0]->x(), restrictor->x() + restrictor->width()) << c.Name;
                EXPECT_LE(arrows[1]->geometry().right(), view->width()) << c.Name;
            }
        } else {
            EXPECT_EQ(box->verticalScrollBar()->isVisible(), c.Overflow) << c.Name;
            const TZelmoraCollectionItem *last = host.Item(0, c.Items - 1);
            // The item's y is relative to the scrolled viewport, so the position is added back to
            // get its place in the whole list. If the last item ends at 490 and the viewport is
            // 250 high, the bar's maximum must be at least 240.
            EXPECT_GE(box->verticalScrollBar()->maximum() + box->viewport()->height(),
                      last->y() + last->height() + box->Position(false))
                << c.Name << ": the wheel reaches the last item";
            EXPECT_LE(last->x() + last->width(), box->viewport()->width()) << c.Name;
        }
    }
}

// A list scrolled with its forward arrow, then resized while its page is
// hidden: when the page shows again the scroll and the items agree. A list
// that now fits is back at its start with every item in sight and no
// arrows; one that still overflows shows its arrows, and the back arrow
// brings its first item back to the start.
TEST(CollectionFrameLayout, ScrolledListResizedWhileHiddenCanReachItsFirstItem)
{
    struct Case {
        const char *Name;
        TZelmoraCollectionFrameStyle Style;
        int Items;
        int Before, After; // frame widths
        bool Overflow;
    };
    const Case cases[] = {
        {"wells widened", cfMetric, 2, 420, 680, false},
        {"wells narrowed", cfMetric, 4, 520, 420, true},
        {"tiles widened", cfDefault, 5, 560, 690, false},
        {"tiles narrowed", cfDefault, 8, 560, 420, true},
    };
    for (const Case &c : cases) {
        TCollectionHost host(c.Style, {QStringList(c.Items, QStringLiteral("Field"))}, false);
        auto *page = new QWidget(host.Window.get());
        page->setGeometry(0, 0, 700, 320);
        host.Frame->setParent(page);
        if (c.Style == cfDefault) {
            host.Frame->SetShowCollectionItemLabel(true);
            host.Frame->SetCollectionItemWidth(150);
            host.Frame->SetCollectionItemHeight(150);
            host.Frame->OnCollectionFrameSizeChanged = nullptr;
        }
        host.Frame->setGeometry(10, 10, c.Before, 118);
        host.Window->show();
        host.Frame->RefreshCollectionFrame();
        const auto &arrows = host.Frame->CollectionScrollButtons()[0];
        ASSERT_EQ(arrows.size(), 2) << c.Name;
        ASSERT_TRUE(arrows[1]->isVisible()) << c.Name << ": the list overflows before the resize";
        TZelmoraCollectionScrollBox *box = host.Box(0);
        // Taken before any scrolling, this is the reference for the item positions checked later.
        const int start = host.Item(0, 0)->x();
        for (int click = 0; click < 3; ++click)
            QTest::mouseClick(arrows[1], Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        ASSERT_GT(box->Position(true), 0) << c.Name;
        // Scrolling moves the items inside the viewport: with a start of 5 and a position of 60,
        // the first item is at -55. The same relation is checked after the resize, where resetting
        // the position without moving the items, or the reverse, would break it.
        ASSERT_EQ(host.Item(0, 0)->x(), start - box->Position(true)) << c.Name;

        page->hide();
        host.Frame->resize(c.After, host.Frame->height());
        page->show();

        EXPECT_EQ(arrows[0]->isVisible(), c.Overflow) << c.Name;
        EXPECT_EQ(arrows[1]->isVisible(), c.Overflow) << c.Name;
        // The items sit where the scroll position says.
        EXPECT_EQ(host.Item(0, 0)->x(), start - box->Position(true)) << c.Name;
        if (c.Overflow) {
            // Twelve clicks are more than the three that went forward. The surplus ones arrive at
            // the start of the list and must not push the position below 0.
            for (int click = 0; click < 12; ++click)
                QTest::mouseClick(arrows[0], Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        }
        EXPECT_EQ(box->Position(true), 0) << c.Name;
        EXPECT_EQ(host.Item(0, 0)->x(), start) << c.Name;
        const TZelmoraCollectionItem *last = host.Item(0, c.Items - 1);
        if (!c.Overflow)
            EXPECT_LE(last->x() + last->width(), box->viewport()->width()) << c.Name << ": every item in sight";
    }
}

// The same for a page list scrolled down with the wheel and made tall
// enough for all its pages while hidden: it is back at its first page.
TEST(CollectionFrameLayout, ScrolledPageListGrownWhileHiddenShowsItsFirstPage)
{
    TCollectionHost host(cfDefault, {QStringList(6, QStringLiteral("Page"))}, false);
    auto *page = new QWidget(host.Window.get());
    page->setGeometry(0, 0, 700, 700);
    host.Window->resize(700, 700);
    host.Frame->setParent(page);
    host.Frame->SetOrientation(cfVertical);
    host.Frame->SetShowCollectionItemLabel(true);
    host.Frame->SetCollectionItemWidth(1920);
    host.Frame->SetCollectionItemHeight(1080);
    host.Frame->OnCollectionFrameSizeChanged = nullptr;
    host.Frame->setGeometry(10, 10, 160, 250);
    host.Window->show();
    host.Frame->RefreshCollectionFrame();
    TZelmoraCollectionScrollBox *box = host.Box(0);
    const int start = host.Item(0, 0)->y();
    // The exact distance does not matter here, only that the list has left its start.
    for (int notch = 0; notch < 10; ++notch) {
        const QPointF at(5, 5);
        QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &wheel);
    }
    ASSERT_GT(box->Position(false), 0);

    page->hide();
    // A page 160 wide at 1920 by 1080 is 90 high, so six need about 540, and 690 leaves the rest
    // for captions and spacing.
    host.Frame->resize(160, 690);
    page->show();

    // With nothing left to scroll, the old offset is out of range. It has to drop to 0 and the
    // pages have to move with it.
    EXPECT_EQ(box->Position(false), 0);
    EXPECT_EQ(host.Item(0, 0)->y(), start);
    const TZelmoraCollectionItem *last = host.Item(0, 5);
    EXPECT_LE(last->y() + last->height(), box->viewport()->height());
}
