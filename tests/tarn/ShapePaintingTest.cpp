// The outlines of the drawing shapes: each kind a dashboard page can hold
// draws a picture of its own inside its bounds, and kinds that are no
// drawing shape draw nothing.
#include "render/ShapePainting.h"

#include "ZDrawingApi.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QSize ShapeCanvas(220, 160);
const QRectF ShapeBounds(30, 20, 160, 100);

struct ShapeCase {
    const char *name;
    std::int32_t kind;
    std::int32_t subKind;
};

const ShapeCase AllShapes[] = {
    {"line", ZDrawKindConnector, ZDrawConnectorLine},
    {"arrow", ZDrawKindConnector, ZDrawConnectorArrow},
    {"rectangle", ZDrawKindRectangle, 0},
    {"ellipse", ZDrawKindEllipse, 0},
    {"triangle", ZDrawKindTriangle, ZDrawTriangleIsosceles},
    {"right triangle", ZDrawKindTriangle, ZDrawTriangleRight},
    {"right arrow", ZDrawKindRightArrow, 0},
    {"database", ZDrawKindDatabase, 0},
    {"cloud", ZDrawKindCloud, 0},
    {"trigger", ZDrawKindTrigger, 0},
    {"server", ZDrawKindServer, 0},
    {"desktop", ZDrawKindDesktop, 0},
    {"laptop", ZDrawKindLaptop, 0},
    {"mobile", ZDrawKindMobile, 0},
    {"man", ZDrawKindUserShape, ZDrawUserShapeMan},
    {"woman", ZDrawKindUserShape, ZDrawUserShapeWoman},
    {"user", ZDrawKindUserShape, ZDrawUserShapeUser},
};

QImage paintedShape(std::int32_t kind, std::int32_t subKind, bool *drawn = nullptr)
{
    QImage image(ShapeCanvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool answer = tarn::paintShape(painter, ShapeBounds, kind, subKind, QColor(40, 40, 40));
    painter.end();
    if (drawn)
        *drawn = answer;
    return image;
}

int inkOfShape(const QImage &image, const QRect &area)
{
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    return inked;
}

} // namespace

TEST(ShapePaintingTest, EveryShapeDrawsAPictureOfItsOwnInsideItsBounds)
{
    const QImage rectangle = paintedShape(ZDrawKindRectangle, 0);
    std::vector<QImage> seen;
    for (const ShapeCase &shape : AllShapes) {
        SCOPED_TRACE(shape.name);
        bool drawn = false;
        const QImage image = paintedShape(shape.kind, shape.subKind, &drawn);
        EXPECT_TRUE(drawn);
        // Something is drawn, and nothing beyond the bounds (a pixel of
        // smoothing on the edge allowed).
        const QRect edge = ShapeBounds.toAlignedRect().adjusted(-1, -1, 1, 1);
        EXPECT_GT(inkOfShape(image, edge), 100);
        EXPECT_EQ(inkOfShape(image, image.rect()), inkOfShape(image, edge));
        if (shape.kind != ZDrawKindRectangle)
            EXPECT_NE(image, rectangle) << "drawn as the rectangle";
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NE(image, seen[i]) << "drawn as " << AllShapes[i].name;
        seen.push_back(image);
    }
}

TEST(ShapePaintingTest, TheOutlineFollowsTheShape)
{
    // Points of the bounds, as fractions, that one shape inks and another
    // leaves blank: a triangle leaves its top corners empty, a right
    // triangle only its top right one, the arrow its corners, the line the
    // corners it does not join.
    struct Case {
        const char *name;
        std::int32_t kind, subKind;
        QPointF blank, inked;
    };
    const Case cases[] = {
        {"triangle apex", ZDrawKindTriangle, ZDrawTriangleIsosceles, {0.04, 0.04}, {0.5, 0.99}},
        {"triangle right corner", ZDrawKindTriangle, ZDrawTriangleIsosceles, {0.96, 0.04}, {0.02, 0.99}},
        {"right triangle", ZDrawKindTriangle, ZDrawTriangleRight, {0.96, 0.04}, {0.005, 0.04}},
        {"right arrow", ZDrawKindRightArrow, 0, {0.96, 0.04}, {0.3, 0.3}},
        {"line", ZDrawKindConnector, ZDrawConnectorLine, {0.96, 0.04}, {0.5, 0.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = paintedShape(c.kind, c.subKind);
        const auto pixelAt = [&](QPointF f) {
            const QPoint at(int(ShapeBounds.left() + f.x() * ShapeBounds.width()), int(ShapeBounds.top() + f.y() * ShapeBounds.height()));
            return inkOfShape(image, QRect(at - QPoint(1, 1), QSize(3, 3)));
        };
        EXPECT_EQ(pixelAt(c.blank), 0);
        EXPECT_GT(pixelAt(c.inked), 0);
    }
}

TEST(ShapePaintingTest, KindsThatAreNoDrawingShapeDrawNothing)
{
    const std::int32_t kinds[] = {ZDrawKindNone,      ZDrawKindLabel, ZDrawKindImage, ZDrawKindContainer,
                                  ZDrawKindTileLayer, ZDrawKindGroup, ZDrawKindChart, 14, 99};
    for (const std::int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        bool drawn = true;
        const QImage image = paintedShape(kind, 0, &drawn);
        EXPECT_FALSE(drawn);
        EXPECT_EQ(inkOfShape(image, image.rect()), 0);
    }
}
