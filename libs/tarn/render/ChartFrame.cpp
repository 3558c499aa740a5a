/*
 * Divides a chart's rectangle into title, legend, axis titles and body, paints these surroundings
 * and supplies small drawing helpers for the charts. layoutFrame has to run first, as drawTitle
 * and drawLegend paint into the rectangles it returns, and the body is what remains for the chart.
 * An empty rectangle in the Frame means that its part is not drawn. The legend is laid out twice,
 * once for its height and once for painting, so both calls need the same entries and fonts.
 */
#include "ChartPainting.h"

#include <algorithm>

namespace tarn::painting {

namespace {

constexpr double kSwatch = 10;
constexpr double kLegendGap = 16;

// Legend entries flow in rows; at most two rows, the rest is cut with an
// ellipsis entry.
struct LegendLayout {
    QList<QRectF> boxes; // one per entry shown
    bool cut = false;
    double height = 0;
};

// Box i belongs to entry i, because the loop stops at the first entry that finds no room and never
// skips one. In a width of 200, entries 90 wide start at 0 and 106; the third would start at 212
// and opens the second row, and the fifth sets cut.
LegendLayout layoutLegend(const Ctx &c, const QList<LegendEntry> &entries, double left, double top, double width)
{
    LegendLayout layout;
    const double rowH = std::max(c.fmSmall.height(), kSwatch) + 4;
    // Keeps one long name from taking the whole row; drawLegend shortens the text to its box.
    const double maxText = std::max(40.0, width * 0.4);
    double x = left, y = top;
    int rows = 1;
    for (const LegendEntry &e : entries) {
        const double w = kSwatch + 6 + std::min(maxText, c.fmSmall.horizontalAdvance(e.text));
        // The first entry of a row is accepted however wide it is, since a new row would give it
        // no more room; its box is then limited to the width.
        if (x > left && x + w > left + width) {
            if (rows == 2) {
                layout.cut = true;
                break;
            }
            ++rows;
            x = left;
            y += rowH;
        }
        layout.boxes.append(QRectF(x, y, std::min(w, width), rowH));
        x += w + kLegendGap;
    }
    layout.height = entries.isEmpty() ? 0 : rows * rowH;
    return layout;
}

} // namespace

// Picks dark text for light fills and white for the rest. The weights reflect that green looks
// brightest and blue darkest: pure yellow comes to 0.93 and gets dark text, pure red to 0.21 and
// gets white. Alpha is not considered.
QColor textOn(const QColor &fill)
{
    const double luminance = 0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF();
    return luminance > 0.6 ? QColor(0x1F, 0x23, 0x29) : QColor(Qt::white);
}

Frame layoutFrame(const Ctx &c, const QRectF &rect, const QList<LegendEntry> &legend)
{
    Frame f;
    QRectF inner = rect.adjusted(kPad, kPad, -kPad, -kPad);
    double top = inner.top();
    if (!c.style.title.isEmpty()) {
        const double h = QFontMetricsF(c.title).height();
        f.title = QRectF(inner.left(), top, inner.width(), h);
        top += h + 8;
    }
    if (!legend.isEmpty()) {
        const LegendLayout l = layoutLegend(c, legend, inner.left(), top, inner.width());
        f.legend = QRectF(inner.left(), top, inner.width(), l.height);
        top += l.height + 8;
    }
    // With little height, title and legend can use up everything; the body then has height 0, not
    // a negative one.
    f.body = QRectF(inner.left(), top, inner.width(), std::max(0.0, inner.bottom() - top));
    if (hasAxes(c.style.type)) {
        const double h = c.fm.height() + 4;
        // An axis title is dropped where it would take too much of the body: with a font 16 high,
        // h is 20 and the body must be more than 40 high.
        if (!c.style.xAxisTitle.isEmpty() && f.body.height() > 2 * h) {
            f.xAxisTitle = QRectF(f.body.left(), f.body.bottom() - h, f.body.width(), h);
            f.body.setBottom(f.body.bottom() - h - 4);
        }
        // Comes after the horizontal title has shortened the body, so that the vertical one spans
        // only the height that is left.
        if (!c.style.yAxisTitle.isEmpty() && f.body.width() > 2 * h) {
            f.yAxisTitle = QRectF(f.body.left(), f.body.top(), h, f.body.height());
            f.body.setLeft(f.body.left() + h + 4);
        }
        // The horizontal title stands under the body, beside the vertical one.
        if (!f.xAxisTitle.isEmpty())
            f.xAxisTitle.setLeft(f.body.left());
    }
    return f;
}

// Decides whether layoutFrame reserves room for axis titles. A new chart type with axes must be
// listed here, or its axis titles are silently left out.
bool hasAxes(ChartType type)
{
    switch (type) {
    case ChartType::VerticalBar:
    case ChartType::VerticalStackedBar:
    case ChartType::HorizontalBar:
    case ChartType::HorizontalStackedBar:
    case ChartType::Line:
    case ChartType::Area:
    case ChartType::StackedArea:
    case ChartType::BarAndLine:
    case ChartType::StackedBarAndLine:
    case ChartType::Waterfall:
    case ChartType::Tornado:
    case ChartType::Scatter:
    case ChartType::Heatmap:
    case ChartType::Control:
        return true;
    default:
        return false;
    }
}

void drawTitle(Ctx &c, const Frame &f)
{
    if (!f.xAxisTitle.isEmpty() || !f.yAxisTitle.isEmpty()) {
        // The move and the rotation below must not carry over to the title and the chart, hence
        // save and restore.
        c.p.save();
        c.p.setFont(c.font);
        c.p.setPen(c.tc.mutedText);
        if (!f.xAxisTitle.isEmpty())
            c.p.drawText(f.xAxisTitle, Qt::AlignHCenter | Qt::AlignVCenter,
                         c.fm.elidedText(c.style.xAxisTitle, Qt::ElideRight, f.xAxisTitle.width()));
        if (!f.yAxisTitle.isEmpty()) {
            // Read from the bottom up, as a vertical axis's title is.
            const QRectF box = f.yAxisTitle;
            // With the origin in the bottom left corner and a quarter turn counter-clockwise, x
            // runs up the page and y to the right. That is why the box's height serves as the
            // text's width.
            c.p.translate(box.left(), box.bottom());
            c.p.rotate(-90);
            c.p.drawText(QRectF(0, 0, box.height(), box.width()), Qt::AlignHCenter | Qt::AlignVCenter,
                         c.fm.elidedText(c.style.yAxisTitle, Qt::ElideRight, box.height()));
        }
        c.p.restore();
    }
    if (f.title.isEmpty())
        return;
    c.p.setFont(c.title);
    c.p.setPen(c.tc.text);
    const QString text = QFontMetricsF(c.title).elidedText(c.style.title, Qt::ElideRight, f.title.width());
    c.p.drawText(f.title, Qt::AlignLeft | Qt::AlignVCenter, text);
}

void drawLegend(Ctx &c, const Frame &f, const QList<LegendEntry> &entries)
{
    if (entries.isEmpty() || f.legend.isEmpty())
        return;
    // Uses the rectangle stored by layoutFrame, so that rows break where they did when the height
    // was measured.
    const LegendLayout l = layoutLegend(c, entries, f.legend.left(), f.legend.top(), f.legend.width());
    c.p.setFont(c.small);
    for (int i = 0; i < l.boxes.size(); ++i) {
        const QRectF box = l.boxes[i];
        const LegendEntry &e = entries[i];
        const QRectF swatch(box.left(), box.center().y() - kSwatch / 2, kSwatch, kSwatch);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(e.colour);
        if (e.line) {
            c.p.drawRect(QRectF(swatch.left(), swatch.center().y() - 1.5, kSwatch, 3));
            c.p.drawEllipse(swatch.center(), 3, 3);
        } else {
            c.p.drawRoundedRect(swatch, 2, 2);
        }
        c.p.setPen(c.tc.text);
        const QRectF textRect(swatch.right() + 6, box.top(), box.right() - swatch.right() - 6, box.height());
        c.p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     c.fmSmall.elidedText(e.text, Qt::ElideRight, textRect.width()));
    }
    if (l.cut && !l.boxes.isEmpty()) {
        c.p.setPen(c.tc.mutedText);
        const QRectF last = l.boxes.last();
        c.p.drawText(QRectF(last.right() + 4, last.top(), 24, last.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("\u2026"));
    }
}

void drawNoData(Ctx &c, const QRectF &body)
{
    const QPointF centre = body.center();
    // A faint empty chart above the text.
    QColor faint = c.tc.mutedText;
    faint.setAlphaF(0.35);
    c.p.setPen(QPen(faint, 2));
    c.p.setBrush(Qt::NoBrush);
    // Half the width of the small picture: 25 in a body whose shorter side is 100, never over 36.
    // Below 8 only the text is drawn.
    const double s = std::min(36.0, std::min(body.width(), body.height()) / 4);
    if (s >= 8) {
        const QPointF base(centre.x() - s, centre.y() - 6);
        c.p.drawLine(base, base + QPointF(2 * s, 0));
        // The bars rise from 0.5 through 0.85 to 1.2 times s, and leave 0.2 times s free at both
        // ends of the base line.
        for (int i = 0; i < 3; ++i) {
            const double h = s * (0.5 + 0.35 * i);
            c.p.drawRect(QRectF(base.x() + s * 0.2 + i * s * 0.6, base.y() - h, s * 0.4, h));
        }
    }
    c.p.setFont(c.font);
    c.p.setPen(c.tc.mutedText);
    c.p.drawText(QRectF(body.left(), centre.y(), body.width(), c.fm.height() + 8), Qt::AlignCenter,
                 c.fm.elidedText(c.style.noDataText, Qt::ElideRight, body.width()));
}

// Puts the painter back as it was, so a caller can set pen and font for its text before calling
// this.
void drawHalo(Ctx &c, const QRectF &r)
{
    QColor halo = c.tc.background;
    halo.setAlphaF(0.75);
    c.p.save();
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(halo);
    c.p.drawRoundedRect(r, 3, 3);
    c.p.restore();
}

// Gives a at t = 0 and b at t = 1, and holds t between them. The alpha of both colours is dropped;
// the result is opaque.
QColor blend(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Shrinks the font by a tenth at a time until the text fits the width, and shortens the text only
// when 8 pixels are still too wide. From 20 it tries 18, 16 and 14, the fraction being cut off.
// The painter keeps this font and pen afterwards, so callers must set their own before drawing
// more text.
void drawFittedText(Ctx &c, const QRectF &box, const QString &text, double maxPixels, const QColor &colour, bool bold,
                    Qt::Alignment align)
{
    QFont f = bold ? c.bold : c.font;
    double px = std::max(8.0, std::min(maxPixels, box.height()));
    f.setPixelSize(int(px));
    while (px > 8 && QFontMetricsF(f).horizontalAdvance(text) > box.width()) {
        px = std::max(8.0, px * 0.9);
        f.setPixelSize(int(px));
    }
    c.p.setFont(f);
    c.p.setPen(colour);
    c.p.drawText(box, align, QFontMetricsF(f).elidedText(text, Qt::ElideRight, box.width()));
}

} // namespace tarn::painting
