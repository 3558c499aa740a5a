// The cursors composed from the picture of a dragged item.
#include "CollectionHost.h"

#include <gtest/gtest.h>

namespace {

// Gives a picture in one opaque colour with a single white pixel at the top left. Comparing the
// points (0, 0) and (99, 0) of a finished cursor then tells the transparent part from the
// translucent one.
QImage DragImage()
{
    QImage image(100, 30, QImage::Format_ARGB32);
    image.fill(QColor(56, 173, 237));
    image.setPixelColor(0, 0, Qt::white);
    return image;
}

} // namespace

TEST(CollectionDragCursor, CursorSizeAndHotSpot)
{
    struct Case {
        QPoint HotSpot;
        QSize Size;
    };
    TZelmoraCollectionFrame frame(nullptr, cfMetric);
    // A cursor covers both the drag picture and a pointer picture laid at the hot spot, and these
    // sizes fit one of 32 by 32. At (10, 10) the height grows to 10 + 32 = 42 while the width
    // stays 100; at (90, 5) the result is 90 + 32 = 122 by 5 + 32 = 37.
    for (const Case &c : {Case{{10, 10}, {100, 42}}, Case{{90, 5}, {122, 37}}}) {
        frame.BuildDragCursors(DragImage(), c.HotSpot);
        for (int id : {crCollectionDroppable, crCollectionNotDroppable}) {
            EXPECT_EQ(frame.DragCursorImage(id).size(), c.Size) << id;
            EXPECT_EQ(frame.DragCursorHotSpot(id), c.HotSpot) << id;
        }
        // With no host picture and no target added to the frame, neither of the two extra cursors
        // is made.
        EXPECT_FALSE(frame.CreatedDroppableCursor());
        EXPECT_FALSE(frame.CreatedRemovableCursor());
    }
}

TEST(CollectionDragCursor, WhiteIsTransparentAndTheRestTranslucent)
{
    TZelmoraCollectionFrame frame(nullptr, cfMetric);
    TCustomDropTarget removeTarget;
    // Registering this target before the cursors are built is what brings the removable cursor
    // into being.
    frame.AddDropTarget(&removeTarget, true, dtSet(dtMove));
    frame.BuildDragCursors(DragImage(), QPoint(10, 10));
    ASSERT_TRUE(frame.CreatedRemovableCursor());
    EXPECT_EQ(qAlpha(frame.DragCursorImage(crCollectionDroppable).pixel(0, 0)), 0);
    // The point (99, 0) lies above the hot spot at y 10, so the pointer picture does not cover it
    // and the alpha is that of the drag picture alone.
    EXPECT_EQ(qAlpha(frame.DragCursorImage(crCollectionDroppable).pixel(99, 0)), 150);
    EXPECT_EQ(qAlpha(frame.DragCursorImage(crCollectionRemovable).pixel(99, 0)), 30);
    // The pointer picture lies over the drag picture at the hot spot.
    EXPECT_EQ(qAlpha(frame.DragCursorImage(crCollectionNotDroppable).pixel(21, 21)), 255);
}

TEST(CollectionDragCursor, HostPictureIsPlacedBesideTheHotSpot)
{
    TZelmoraCollectionFrame frame(nullptr, cfMetric);
    int calls = 0;
    frame.ObtainDroppableCursorImage = [&](QPoint &offset, bool &showDefaultCursor, bool &, QPoint &) {
        ++calls;
        offset = QPoint(20, 0);
        showDefaultCursor = false;
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        return picture;
    };
    frame.BuildDragCursors(DragImage(), QPoint(90, 10));
    // One build asks the host for its picture twice, so the callback has to give the same answer
    // when it is repeated.
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(frame.CreatedDroppableCursor());
    const QImage cursor = frame.DragCursorImage(crCollectionCustomDroppable);
    // The host's picture starts 20 right of the hot spot: 90 + 20 + 16 = 126 wide. Its lower edge
    // is at 10 + 16 = 26, inside the drag picture, so the height stays 30.
    EXPECT_EQ(cursor.size(), QSize(126, 30));
    EXPECT_EQ(frame.DragCursorHotSpot(crCollectionCustomDroppable), QPoint(90, 10));
    // These are the first and last pixels of the host's picture, from (110, 10) to (125, 25). They
    // keep their full colour, unlike the translucent drag picture.
    EXPECT_EQ(cursor.pixelColor(110, 10), QColor(Qt::darkGreen));
    EXPECT_EQ(cursor.pixelColor(125, 25), QColor(Qt::darkGreen));
}
