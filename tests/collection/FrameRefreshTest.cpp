// Building views from the host and keeping their item lists current.
#include "CollectionHost.h"

#include <gtest/gtest.h>

// The height is reported through a callback during the refresh. A frame without views still
// reports 1 rather than 0, and creates no scroll boxes.
TEST(CollectionFrameRefresh, MetricFrameReportsTheHeightItsViewsNeed)
{
    struct Case {
        int Views;
        int Height;
    };
    for (const Case &c : {Case{3, 118}, Case{0, 1}}) {
        TCollectionHost host(cfMetric, QList<QStringList>(c.Views, QStringList{"A"}));
        host.Frame->SetCollectionItemPadding(QMargins(5, 5, 5, 5));
        // Neither case expects -1, so a handler that is not called at all fails the test.
        int reported = -1;
        host.Frame->OnCollectionFrameSizeChanged = [&](QObject *, int height) { reported = height; };
        host.Frame->RefreshCollectionFrame();
        EXPECT_EQ(reported, c.Height) << c.Views << " views";
        EXPECT_EQ(host.Frame->ScrollBoxList().size(), c.Views);
    }
}

// The list grows from three items to five and shrinks back. Existing objects must keep their
// places, so pointers held to the first three stay valid through both refreshes.
TEST(CollectionFrameRefresh, ItemObjectsAreReusedInOrderAndSurplusFreed)
{
    TCollectionHost host(cfDefault, {{"A", "B", "C"}});
    host.Frame->RefreshCollectionFrame();
    const QList<TZelmoraCollectionItem *> three = host.Frame->ObtainCollectionItems(0);

    host.Model[0] = {"A", "B", "C", "D", "E"};
    host.Frame->RefreshCollectionItemList(0, false);
    const QList<TZelmoraCollectionItem *> five = host.Frame->ObtainCollectionItems(0);
    ASSERT_EQ(five.size(), 5);
    // These are pointer comparisons: equal captions on newly made objects would not pass.
    EXPECT_EQ(five.mid(0, 3), three);
    EXPECT_FALSE(three.contains(five[3]) || three.contains(five[4]));
    EXPECT_EQ(five[4]->getLabel()->getText(), "E");

    // A QPointer becomes null when its object is destroyed, which tells a freed item from one that
    // is merely hidden or kept aside. The test runs no event loop before checking, so a deletion
    // left for later would show up as a pointer that is not null.
    const QPointer<TZelmoraCollectionItem> fourth(five[3]);
    const QPointer<TZelmoraCollectionItem> fifth(five[4]);
    host.Model[0] = {"A", "B", "C"};
    host.Frame->RefreshCollectionItemList(0, false);
    EXPECT_EQ(host.Frame->ObtainCollectionItems(0), three);
    EXPECT_TRUE(fourth.isNull());
    EXPECT_TRUE(fifth.isNull());
    EXPECT_EQ(host.Frame->ItemsForReuseCount(), 0);
}

TEST(CollectionFrameRefresh, RebuildCallsTheHostInOrder)
{
    TCollectionHost host(cfDefault, {{"A", "B"}});
    // The handlers set here write to the same list as the host's own, so a single comparison
    // covers the order of both.
    auto record = [&](const QString &call) { host.Calls << call; };
    host.Frame->OnFreeCollectionPlaceHolder = [&](TZelmoraCollectionPlaceholder *, int v) {
        record(QStringLiteral("FreePlaceholder %1").arg(v));
    };
    host.Frame->OnInitCollectionPlaceHolder = [&](TZelmoraCollectionPlaceholder *, int v) {
        record(QStringLiteral("InitPlaceholder %1").arg(v));
    };
    host.Frame->OnBeforeDestroyScrollBox = [&](TZelmoraCollectionScrollBox *) { record("DestroyBox"); };
    host.Frame->OnAfterCreateScrollBox = [&](TZelmoraCollectionScrollBox *) { record("CreateBox"); };
    host.Frame->OnSetupCollectionScrollButton = [&](TZelmoraCollectionScrollButton *) { record("SetupArrow"); };
    host.Frame->OnObtainCollectionItemSizeLimit = [&](int v) {
        record(QStringLiteral("Limit %1").arg(v));
        return -1;
    };
    host.Frame->OnShowCollectionPlaceholder = [&](int v, int, int) {
        record(QStringLiteral("ShowPlaceholder %1").arg(v));
        return true;
    };
    host.Frame->OnShowMsgIfNoItem = [&](int v) {
        record(QStringLiteral("ShowMsg %1").arg(v));
        return false;
    };
    host.Frame->RefreshCollectionFrame();
    // The first refresh has no old items to free. Clearing the log leaves only the calls of the
    // second one, which goes through teardown and building.
    host.Calls.clear();
    host.Frame->RefreshCollectionFrame();
    // The old items, placeholder and scroll box go before the size is asked for and a new box is
    // made. Each of the two arrows is set up once, the item size is known before the items are
    // initialised, and the placeholder and message questions come last. An additional or missing
    // call fails too.
    const QStringList expected{"Free 0 0",   "Free 0 1",   "FreePlaceholder 0", "DestroyBox",   "Size",
                               "CreateBox",  "SetupArrow", "SetupArrow",        "InitPlaceholder 0", "ItemSize 0",
                               "Init 0 0",   "Init 0 1",   "Limit 0",           "ShowPlaceholder 0", "ShowMsg 0"};
    EXPECT_EQ(host.Calls, expected);
}

TEST(CollectionFrameRefresh, SelectionIsRestoredAfterARefresh)
{
    struct Case {
        STCollectionItemIndex Entry;
        bool AlwaysHaveSelection;
        int Selected; // -1: nothing
    };
    // Entries are a view and an item index. With four items, -1 stands for the last one, index 3.
    // Index 7 is past the end and selects nothing, unless a selection is required, in which case
    // the first item is taken.
    const Case cases[] = {
        {{0, 1}, false, 1},
        {{0, -1}, false, 3},
        {{0, 7}, false, -1},
        {{0, 7}, true, 0},
    };
    for (const Case &c : cases) {
        TCollectionHost host(cfDefault, {{"A", "B", "C", "D"}});
        host.Frame->SetAlwaysHaveSelection(c.AlwaysHaveSelection);
        host.Frame->RefreshCollectionFrame();
        host.Frame->SetSelections({c.Entry});
        host.Frame->RefreshCollectionItemList(0, false);
        const TCollectionItemIndexList selected = host.Frame->ObtainSelectedCollectionItemIndexList();
        if (c.Selected < 0)
            EXPECT_TRUE(selected.isEmpty()) << c.Entry.ItemIndex;
        else
            EXPECT_EQ(selected, (TCollectionItemIndexList{{0, c.Selected}})) << c.Entry.ItemIndex;
    }
}

TEST(CollectionFrameRefresh, ARefreshForgetsThePressedItemItFrees)
{
    TCollectionHost host(cfSort, {{"A", "B", "C", "D", "E"}});
    host.Frame->SetDragDropOptions(cfOptions(cfSingleDragDrop, cfMultiDragDrop));
    host.Frame->SetAllowMultiSelect(true);
    host.Frame->RefreshCollectionFrame();
    // Item 4 has to be part of a multiple selection already, because pressing such an item puts
    // off the click until the release.
    host.Frame->SetSelections({{0, 3}, {0, 4}});
    TZelmoraCollectionItem *pressed = host.Item(0, 4);
    TCollectionHost::Send(pressed, QEvent::MouseButtonPress, pressed->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                          Qt::LeftButton);
    ASSERT_EQ(host.Frame->MouseDownObject(), pressed); // a deferred click waits for the release

    // This removes the last two items, the pressed one among them. A pointer still held to it
    // would then refer to a destroyed object.
    host.Model[0] = {"A", "B", "C"};
    host.Frame->RefreshCollectionItemList(0, false);
    EXPECT_EQ(host.Frame->MouseDownObject(), nullptr);

    // A release elsewhere finishes no click of the freed item.
    TZelmoraCollectionItem *other = host.Item(0, 0);
    TCollectionHost::Send(other, QEvent::MouseButtonRelease, other->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                          Qt::NoButton);
    // Both selected items are gone, and the release must not select the item it landed on either.
    EXPECT_TRUE(host.Frame->ObtainSelectedCollectionItemList().isEmpty());
}

TEST(CollectionFrameRefresh, NoItemsMessageShowsOnlyForAnEmptyView)
{
    TCollectionHost host(cfMetric, {{}, {"A"}});
    // The answer is true for both views, so only the item count can keep the message away from the
    // second one.
    host.Frame->OnShowMsgIfNoItem = [](int) { return true; };
    host.Frame->OnObtainNoItemMsg = [](int) { return QStringLiteral("No fields"); };
    host.Frame->RefreshCollectionFrame();
    EXPECT_FALSE(host.Frame->NoItemLabelList()[0]->isHidden());
    EXPECT_EQ(host.Frame->NoItemLabelList()[0]->text(), "No fields");
    // isVisibleTo() answers as if the frame were shown, so the result does not depend on the
    // window.
    EXPECT_FALSE(host.Box(0)->isVisibleTo(host.Frame));
    EXPECT_TRUE(host.Frame->NoItemLabelList()[1]->isHidden());
}

// Tile captions across are cut at their end, so that a long name keeps its
// beginning; a name that fits is shown whole.
TEST(CollectionFrameRefresh, TileCaptionsTooLongAreCutAtTheirEnd)
{
    const QString longName = QStringLiteral("Revenue by Month and by Customer Segment");
    TCollectionHost host(cfDefault, {{longName, QStringLiteral("Chart 3")}});
    host.Frame->SetShowCollectionItemLabel(true);
    host.Frame->SetCollectionItemWidth(150);
    host.Frame->SetCollectionItemHeight(150);
    host.Frame->resize(680, 160);
    host.Frame->RefreshCollectionFrame();
    const QString cut = host.Item(0, 0)->getLabel()->DisplayText();
    // Without a shortened text the checks below would have no cut to examine.
    ASSERT_LT(cut.size(), longName.size());
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    // The last character is the ellipsis. What is left without it must match the beginning of the
    // name, so a cut in the middle or at the front fails.
    EXPECT_TRUE(longName.startsWith(cut.chopped(1))) << cut.toStdString();
    EXPECT_EQ(host.Item(0, 1)->getLabel()->DisplayText(), QStringLiteral("Chart 3"));
}
