// The item controls: widths besides the caption, icon and caption places,
// the rounded outline.
#include "CollectionHost.h"

#include <QPainter>

#include <gtest/gtest.h>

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
    item.HideAllImages();
    EXPECT_EQ(item.AddLeftImage(), first);
    EXPECT_EQ(item.LeftImagePanels().size(), 1);
    EXPECT_EQ(first->size(), QSize(16, 16));
    first->UpdateSize(32, 32);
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
    item.DrawCollectionItem(TDrawItemStruct(), painter);
    EXPECT_EQ(item.LeftImagePanels()[0]->x(), 12);
    EXPECT_EQ(item.LeftImagePanels()[1]->x(), 30);
    EXPECT_EQ(item.getLabel()->x(), 50);
}

TEST(CollectionItem, RoundedOutlineSquares)
{
    struct Case {
        int LeftTop, RightBottom;
        QList<QPoint> Corners;
    };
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
