// The item controls: widths besides the caption, icon and caption places,
// the rounded outline, painting that comes to rest.
#include "CollectionHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the paint events of the objects it watches.
class PaintCounter : public QObject {
public:
    // The count is held by reference: the caller reads and resets its own variable, which must
    // outlive the counter.
    explicit PaintCounter(int &count) : FCount(count) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++FCount;
        // Returning false passes the event on; true would swallow the paint and the widget would
        // not be drawn.
        return false;
    }

private:
    int &FCount;
};

} // namespace

// The paddings alone give 12 + 8 = 20. The arrow, one left icon, two right icons and their spacing
// add another 75, which makes 95.
TEST(CollectionItem, WidthBesidesTheCaptionCountsIconsArrowAndPaddings)
{
    TZelmoraCollectionItem item;
    item.resize(150, 26);
    item.FLeftPadding = 12;
    item.FRightPadding = 8;
    EXPECT_EQ(item.ObtainWidthWithoutLabel(), 20);
    item.FImageSpacing = 2;
    item.FShowArrow = true;
    item.AddLeftImage();
    item.AddRightImage();
    item.AddRightImage();
    EXPECT_EQ(item.ObtainWidthWithoutLabel(), 95);
}

TEST(CollectionItem, IconsAreReusedAfterHiding)
{
    TZelmoraCollectionItem item;
    item.resize(150, 26);
    TZelmoraCollectionItemImage *first = item.AddLeftImage();
    // Hiding keeps the icon objects, so the next add returns the same pointer and the list does
    // not grow.
    item.HideAllImages();
    EXPECT_EQ(item.AddLeftImage(), first);
    EXPECT_EQ(item.LeftImagePanels().size(), 1);
    EXPECT_EQ(first->size(), QSize(16, 16));
    first->UpdateSize(32, 32);
    // The panel is centred on the item's height and may stick out: (26 - 32) / 2 = -3, three
    // pixels beyond each edge. Its x stays as it was.
    EXPECT_EQ(first->FParentPanel->geometry(), QRect(first->FParentPanel->x(), (26 - 32) / 2, 32, 32));
}

TEST(CollectionItem, PaintingPlacesIconsAndCaption)
{
    TZelmoraCollectionItem item;
    item.resize(200, 26);
    item.FFrameStyle = cfMetric;
    item.FLeftPadding = 12;
    item.FImageSpacing = 2;
    item.AddLeftImage();
    item.AddLeftImage();
    QImage canvas(item.size(), QImage::Format_ARGB32);
    QPainter painter(&canvas);
    // Drawing also moves the icon panels and the caption, so their positions are read only after
    // this call. The pixels themselves are not checked.
    item.DrawCollectionItem(TDrawItemStruct(), painter);
    EXPECT_EQ(item.LeftImagePanels()[0]->x(), 12);
    // The first icon starts at the padding of 12, the second at 12 + 16 + 2 = 30. That one ends at
    // 46, and the caption begins 4 further on, at 50.
    EXPECT_EQ(item.LeftImagePanels()[1]->x(), 30);
    EXPECT_EQ(item.getLabel()->x(), 50);
}

TEST(CollectionItem, RoundedOutlineSquares)
{
    struct Case {
        int LeftTop, RightBottom;
        QList<QPoint> Corners;
    };
    // The corners run clockwise from the top left. The first inset moves the left and top sides,
    // the second the right and bottom ones: with 1 and 2, the right squares start at 100 - 10 - 2
    // = 88 and the lower ones at 24 - 10 - 2 = 12.
    const Case cases[] = {
        {0, 0, {{0, 0}, {90, 0}, {90, 14}, {0, 14}}},
        {1, 1, {{1, 1}, {89, 1}, {89, 13}, {1, 13}}},
        {1, 2, {{1, 1}, {88, 1}, {88, 12}, {1, 12}}},
    };
    for (const Case &c : cases) {
        const QList<QRect> squares = RoundedOutlineSquares(100, 24, 10, c.LeftTop, c.RightBottom);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(squares[i].topLeft(), c.Corners[i]) << c.LeftTop << c.RightBottom << i;
            EXPECT_EQ(squares[i].size(), QSize(10, 10));
        }
    }
}

// A shown item or placeholder paints for what changed and is then still,
// in every state it is drawn in: a paint that set its caption to one colour
// and then to another asked for the next paint, and never stopped.
TEST(CollectionItem, AShownItemStopsPaintingOnceItIsDrawn)
{
    struct Case {
        const char *name;
        bool placeholder;
        TZelmoraCollectionFrameStyle style;
        bool selected, entered;
    };
    const Case cases[] = {
        {"default", false, cfDefault, false, false},
        {"default, selected", false, cfDefault, true, false},
        {"default, hovered", false, cfDefault, false, true},
        {"metric, selected", false, cfMetric, true, false},
        {"sort, selected", false, cfSort, true, false},
        {"placeholder", true, cfDefault, false, false},
        {"placeholder, hovered", true, cfDefault, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> shown;
        TZelmoraCollectionItemLabel *caption = nullptr;
        if (c.placeholder) {
            auto *placeholder = new TZelmoraCollectionPlaceholder;
            placeholder->FFrameStyle = c.style;
            placeholder->FHoverColor = 0x33CC66;
            placeholder->FIsEntered = c.entered;
            caption = placeholder->getLabel();
            shown.reset(placeholder);
        } else {
            auto *item = new TZelmoraCollectionItem;
            item->FFrameStyle = c.style;
            item->FSelectedColor = 0x3366CC;
            item->FHoverColor = 0x33CC66;
            item->SetIsSelected(c.selected);
            item->FIsEntered = c.entered;
            caption = item->getLabel();
            shown.reset(item);
        }
        caption->setText(QStringLiteral("Caption"));
        shown->resize(200, 26);
        int paints = 0;
        // Declared after the widget and the count, the counter is destroyed before both.
        PaintCounter counter(paints);
        shown->installEventFilter(&counter);
        // A child receives its own paint events, so watching the item alone would miss a caption
        // that keeps repainting.
        caption->installEventFilter(&counter);
        shown->show();
        const auto turn = [](int milliseconds) {
            QElapsedTimer timer;
            // Runs events for the whole period instead of stopping at the first quiet moment,
            // since a repaint may be requested late.
            timer.start();
            while (timer.elapsed() < milliseconds)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
        };
        turn(200);
        // Proves that painting is being counted; otherwise a widget that was not drawn at all
        // would pass the check for zero.
        ASSERT_GT(paints, 0);
        paints = 0;
        turn(300);
        EXPECT_EQ(paints, 0);
    }
}
