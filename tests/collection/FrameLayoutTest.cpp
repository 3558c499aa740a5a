// Sizing the views, items, arrows and labels.
#include "CollectionHost.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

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
        EXPECT_EQ(!item->getLabel()->isHidden(), c.LabelShown) << c.FrameHeight;
        // The item keeps the aspect ratio of the configured item size.
        const int f = 2 * host.Frame->CollectionItemSelectionBorderSpacing();
        const int labelRoom = c.LabelShown ? host.Frame->CollectionItemLabelSpacing() +
                                                 item->getLabel()->ObtainTextHeight()
                                           : 0;
        const int content = item->height() - f - labelRoom;
        EXPECT_EQ(item->width(), int(std::floor(150.0 / 26 * content)) + f) << c.FrameHeight;
    }
}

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
        ASSERT_EQ(arrows.size(), 2);
        EXPECT_EQ(!arrows[0]->isHidden(), c.Overflow) << c.Items;
        EXPECT_EQ(!arrows[1]->isHidden(), c.Overflow) << c.Items;
        EXPECT_EQ(!host.Frame->CollectionSplitterPanelList()[0][1]->isHidden(), c.Overflow);
        QWidget *restrictor = host.Frame->ScrollBoxRestrictorList()[0];
        const int available = host.Frame->width() - host.Frame->CollectionViewList()[0]->x() - restrictor->x();
        EXPECT_EQ(restrictor->width(), c.Overflow ? available - 50 : available) << c.Items;
    }
}

TEST(CollectionFrameLayout, MetricItemsTakeTheirCaptionWidthWithinLimits)
{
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
        QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        return QApplication::sendEvent(box->viewport(), &wheel);
    };
    EXPECT_TRUE(turn(-120));
    EXPECT_EQ(box->Position(true), host.Frame->ScrollBarIncrement());
    host.Frame->setEnabled(false);
    EXPECT_FALSE(turn(120));
    EXPECT_EQ(box->Position(true), host.Frame->ScrollBarIncrement()) << "a disabled frame does not scroll";
}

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
    host.Frame->ScrollTimer()->TimerExecute(host.Frame->ScrollTimer()); // a tick
    EXPECT_EQ(host.Box(0)->Position(true), 2 * step);
    EXPECT_EQ(host.Frame->ScrollTimer()->interval(), 50);
    QTest::mouseRelease(right, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_FALSE(host.Frame->ScrollTimer()->isActive());
}
