/*
 * Draws simple outline figures, chosen by an object kind and sub-kind, into a rectangle.
 * paintShape first turns away kinds it does not know, then sets a thin pen and no brush and passes
 * the work to one helper per figure, or draws the polygon itself. Apart from the line and the
 * plain rectangle, figures are described in fractions of a slightly inset rectangle, which
 * ShapeFrame turns into painter coordinates, so one set of numbers fits any size.
 */
#include "ShapePainting.h"

#include "ZDrawingApi.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tarn {

namespace {

// Points given as fractions of the bounds, so that every outline scales
// with its object.
class ShapeFrame {
public:
    explicit ShapeFrame(const QRectF &bounds) : m_r(bounds) {}
    // The fractions run from 0 at the left and top to 1 at the right and bottom. With bounds at
    // (10, 20) sized 100 by 40, at(0.5, 1) is (60, 60).
    QPointF at(double fx, double fy) const { return {m_r.left() + fx * m_r.width(), m_r.top() + fy * m_r.height()}; }
    // Takes two opposite corners, not a corner and a size: box(0.25, 0, 0.75, 1) is the middle
    // half of the width.
    QRectF box(double fx1, double fy1, double fx2, double fy2) const { return QRectF(at(fx1, fy1), at(fx2, fy2)); }
    QPolygonF polygon(std::initializer_list<QPointF> fractions) const
    {
        QPolygonF p;
        for (const QPointF &f : fractions)
            p << at(f.x(), f.y());
        return p;
    }
    // The shorter side. Radii are taken from it so that lamps and buttons stay round and corners
    // even when the bounds are stretched.
    double side() const { return std::min(m_r.width(), m_r.height()); }

private:
    QRectF m_r;
};

// The shaft runs from the top left to the bottom right corner, and an arrow has its head at the
// bottom right.
void lineShape(QPainter &painter, const QRectF &outer, bool arrow)
{
    // Kept a pixel off the ends, where the smoothing would spill over; a
    // line with no height (or width) keeps it.
    const double dx = std::min(1.0, outer.width() / 2);
    // Taking at most half the size also keeps left from passing right and top from passing bottom,
    // which std::clamp below requires.
    const double dy = std::min(1.0, outer.height() / 2);
    const QRectF bounds = outer.adjusted(dx, dy, -dx, -dy);
    const QLineF shaft(bounds.topLeft(), bounds.bottomRight());
    painter.drawLine(shaft);
    // The length is a divisor further down, so a shaft of almost no length must stop here.
    if (!arrow || shaft.length() < 1)
        return;
    // The head lies along the shaft, so it stays inside the bounds however
    // thin they are.
    const double head = std::min(12.0, shaft.length() / 3);
    const QPointF tip = shaft.p2();
    const QPointF back = tip + (shaft.p1() - tip) * (head / shaft.length());
    const QPointF across = QPointF(-(tip - back).y(), (tip - back).x()) * 0.4;
    QPolygonF wing;
    wing << back + across << tip << back - across;
    const auto inside = [&](QPointF p) {
        return QPointF(std::clamp(p.x(), bounds.left(), bounds.right()), std::clamp(p.y(), bounds.top(), bounds.bottom()));
    };
    // On a slanted or thin line a wing end can fall outside the bounds; it is moved to the nearest
    // edge.
    for (QPointF &p : wing)
        p = inside(p);
    painter.drawPolyline(wing);
}

void databaseShape(QPainter &painter, const ShapeFrame &f)
{
    const QRectF top = f.box(0, 0, 1, 0.24);
    const QRectF bottom = f.box(0, 0.76, 1, 1);
    painter.drawEllipse(top);
    QPainterPath side;
    // The walls start and end at 0.12 and 0.88, the middle heights of the two ellipses, where
    // these are widest. Qt counts angles counter-clockwise, so 180 plus 180 runs from the left end
    // through the bottom to the right end and leaves out the hidden back rim.
    side.moveTo(f.at(0, 0.12));
    side.lineTo(f.at(0, 0.88));
    side.arcTo(bottom, 180, 180);
    side.lineTo(f.at(1, 0.12));
    painter.drawPath(side);
}

void cloudShape(QPainter &painter, const ShapeFrame &f)
{
    QPainterPath puffs;
    // With the winding rule overlapping puffs count as inside; the odd-even rule would make holes
    // of them. simplified() then merges the parts into one outline, without the arcs that lie
    // within the cloud. The rectangle closes the gaps between the puffs along the base.
    puffs.setFillRule(Qt::WindingFill);
    puffs.addEllipse(f.box(0, 0.4, 0.4, 1));
    puffs.addEllipse(f.box(0.2, 0.1, 0.62, 0.8));
    puffs.addEllipse(f.box(0.5, 0, 0.9, 0.65));
    puffs.addEllipse(f.box(0.62, 0.35, 1, 1));
    puffs.addRect(f.box(0.2, 0.6, 0.8, 1));
    painter.drawPath(puffs.simplified());
}

void serverShape(QPainter &painter, const ShapeFrame &f)
{
    const QRectF tower = f.box(0.25, 0, 0.75, 1);
    painter.drawRoundedRect(tower, f.side() * 0.05, f.side() * 0.05);
    for (double y : {0.15, 0.3, 0.45})
        painter.drawLine(f.at(0.35, y), f.at(0.65, y));
    const QPointF lamp = f.at(0.5, 0.82);
    const double r = f.side() * 0.05;
    painter.drawEllipse(lamp, r, r);
}

void desktopShape(QPainter &painter, const ShapeFrame &f)
{
    painter.drawRect(f.box(0, 0, 1, 0.72));
    painter.drawRect(f.box(0.06, 0.08, 0.94, 0.64));
    painter.drawLine(f.at(0.5, 0.72), f.at(0.5, 0.92));
    // These three lines form the foot, a flat triangle whose top meets the stand at 0.92.
    painter.drawLine(f.at(0.28, 1), f.at(0.72, 1));
    painter.drawLine(f.at(0.28, 1), f.at(0.5, 0.92));
    painter.drawLine(f.at(0.72, 1), f.at(0.5, 0.92));
}

void laptopShape(QPainter &painter, const ShapeFrame &f)
{
    painter.drawRect(f.box(0.12, 0, 0.88, 0.76));
    // The upper edge repeats the screen's lower edge at 0.76, so the keyboard joins it without a
    // gap and widens to the full width.
    painter.drawPolygon(f.polygon({{0.12, 0.76}, {0.88, 0.76}, {1, 1}, {0, 1}}));
}

void mobileShape(QPainter &painter, const ShapeFrame &f)
{
    painter.drawRoundedRect(f.box(0.3, 0, 0.7, 1), f.side() * 0.06, f.side() * 0.06);
    painter.drawRect(f.box(0.34, 0.1, 0.66, 0.82));
    const double r = f.side() * 0.04;
    // The button's centre, 0.91, is halfway between the screen's lower edge at 0.82 and the end of
    // the body at 1.
    painter.drawEllipse(f.at(0.5, 0.91), r, r);
}

void personShape(QPainter &painter, const ShapeFrame &f, std::int32_t style)
{
    switch (style) {
    case ZDrawUserShapeWoman: {
        painter.drawEllipse(f.box(0.38, 0, 0.62, 0.28));
        painter.drawPolygon(f.polygon({{0.42, 0.32}, {0.58, 0.32}, {0.86, 0.86}, {0.14, 0.86}}));
        painter.drawLine(f.at(0.42, 0.86), f.at(0.42, 1));
        painter.drawLine(f.at(0.58, 0.86), f.at(0.58, 1));
        break;
    }
    case ZDrawUserShapeUser: {
        painter.drawEllipse(f.box(0.3, 0, 0.7, 0.46));
        QPainterPath bust;
        bust.moveTo(f.at(0, 1));
        // The ellipse is centred on the lower edge, as 0.52 and 1.48 lie equally far from 1. The
        // negative sweep goes clockwise over its upper half, so the part below the bounds is never
        // drawn, and closing the path adds the base line.
        bust.arcTo(f.box(0, 0.52, 1, 1.48), 180, -180);
        bust.closeSubpath();
        painter.drawPath(bust);
        break;
    }
    // Any sub-kind without a case of its own is drawn as this figure too.
    default: { // the man
        painter.drawEllipse(f.box(0.38, 0, 0.62, 0.28));
        painter.drawPolygon(f.polygon({{0.26, 0.32}, {0.74, 0.32}, {0.74, 0.64}, {0.26, 0.64}}));
        painter.drawRect(f.box(0.33, 0.64, 0.67, 1));
        painter.drawLine(f.at(0.5, 0.7), f.at(0.5, 1));
        break;
    }
    }
}

} // namespace

bool paintShape(QPainter &painter, const QRectF &bounds, std::int32_t kind, std::int32_t subKind, const QColor &ink)
{
    // Unknown kinds leave before the painter is touched. The list must match the drawing switch
    // below: a kind named only here would return true with nothing painted.
    switch (kind) {
    case ZDrawKindConnector:
    case ZDrawKindRectangle:
    case ZDrawKindEllipse:
    case ZDrawKindDatabase:
    case ZDrawKindCloud:
    case ZDrawKindTrigger:
    case ZDrawKindTriangle:
    case ZDrawKindServer:
    case ZDrawKindDesktop:
    case ZDrawKindLaptop:
    case ZDrawKindMobile:
    case ZDrawKindRightArrow:
    case ZDrawKindUserShape:
        break;
    default:
        return false;
    }
    painter.save();
    painter.setPen(QPen(ink, 1));
    painter.setBrush(Qt::NoBrush);
    // Outlines other than the plain rectangle and line keep half a pen and
    // the smoothing off the edge, so no ink falls outside the object.
    const ShapeFrame f(bounds.adjusted(1, 1, -1, -1));
    switch (kind) {
    case ZDrawKindConnector: lineShape(painter, bounds, subKind == ZDrawConnectorArrow); break;
    case ZDrawKindRectangle: painter.drawRect(bounds); break;
    case ZDrawKindEllipse: painter.drawEllipse(f.box(0, 0, 1, 1)); break;
    case ZDrawKindDatabase: databaseShape(painter, f); break;
    case ZDrawKindCloud: cloudShape(painter, f); break;
    case ZDrawKindTrigger:
        // A lightning bolt: the edges at 0.56 and 0.4 of the height make its two notches.
        painter.drawPolygon(
            f.polygon({{0.58, 0}, {0.18, 0.56}, {0.46, 0.56}, {0.32, 1}, {0.82, 0.4}, {0.54, 0.4}, {0.74, 0}}));
        break;
    case ZDrawKindTriangle:
        if (subKind == ZDrawTriangleRight)
            painter.drawPolygon(f.polygon({{0, 0}, {1, 1}, {0, 1}}));
        else
            painter.drawPolygon(f.polygon({{0.5, 0}, {1, 1}, {0, 1}}));
        break;
    case ZDrawKindServer: serverShape(painter, f); break;
    case ZDrawKindDesktop: desktopShape(painter, f); break;
    case ZDrawKindLaptop: laptopShape(painter, f); break;
    case ZDrawKindMobile: mobileShape(painter, f); break;
    case ZDrawKindRightArrow:
        // The shaft takes the height from 0.3 to 0.7, and the head starts at 0.6 of the width and
        // ends in a tip at mid-height.
        painter.drawPolygon(
            f.polygon({{0, 0.3}, {0.6, 0.3}, {0.6, 0}, {1, 0.5}, {0.6, 1}, {0.6, 0.7}, {0, 0.7}}));
        break;
    case ZDrawKindUserShape: personShape(painter, f, subKind); break;
    default: break;
    }
    painter.restore();
    return true;
}

} // namespace tarn
