#include "ChartPainting.h"

#include "ChartGeometry.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarn::painting {

namespace {

// A long polyline is stroked in pieces that share their end points: the
// rasteriser fills a stroke's outline scanline by scanline, and the outline
// of a thousand-point line spans the whole plot, so that every scanline
// crosses hundreds of its edges. The pieces meet under their round caps.
void strokeInPieces(QPainter &painter, const QPolygonF &points)
{
    constexpr qsizetype Piece = 32;
    // Pieces overlap at their shared points and each starts its own dash
    // pattern: only a solid, opaque line looks the same drawn that way.
    const QPen &pen = painter.pen();
    if (points.size() <= Piece || painter.opacity() < 1.0 || pen.style() != Qt::SolidLine || pen.color().alpha() != 255 ||
        pen.brush().style() != Qt::SolidPattern) {
        painter.drawPolyline(points);
        return;
    }
    for (qsizetype from = 0; from + 1 < points.size(); from += Piece - 1)
        painter.drawPolyline(points.constData() + from, int(std::min(Piece, points.size() - from)));
}

bool isStackedType(const ChartStyle &s)
{
    switch (s.type) {
    case ChartType::VerticalStackedBar:
    case ChartType::HorizontalStackedBar:
    case ChartType::StackedArea:
    case ChartType::StackedBarAndLine:
        return true;
    default:
        return s.stacked;
    }
}

struct ValueAxis {
    AxisScale scale;
    double from = 0; // pixel of scale.lower
    double to = 1;   // pixel of scale.upper
    double map(double v) const
    {
        const double span = scale.upper - scale.lower;
        return from + (v - scale.lower) / (span == 0 ? 1 : span) * (to - from);
    }
};

struct CategoryPlot {
    QRectF plot;
    bool horizontal = false;
    int count = 0;
    ValueAxis value;
    std::optional<ValueAxis> second;
    double slot() const { return (horizontal ? plot.height() : plot.width()) / std::max(1, count); }
    double centre(int i) const
    {
        return (horizontal ? plot.top() : plot.left()) + slot() * (i + 0.5);
    }
};

struct Range {
    double lo = 0;
    double hi = 0;
    void add(double v)
    {
        if (!std::isfinite(v))
            return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

double maxTickWidth(const QFontMetricsF &fm, const AxisScale &s, bool absolute)
{
    double w = 0;
    for (double t : s.ticks)
        w = std::max(w, fm.horizontalAdvance(formatTick(absolute ? std::abs(t) : t, s.step)));
    return w;
}

// The width of each category label. Measuring a text shapes it, and for
// the thousand dates along a long line's axis that costs a good part of the
// draw; a chart drawn again (a resize, a dashboard's refresh, the next
// frame of a presentation) measures the same texts in the same font, so the
// widths are kept for the thread's next chart, up to a bound.
QList<double> labelWidths(const QFont &font, const QFontMetricsF &fm, const QStringList &labels)
{
    struct KeptWidths {
        QString fontKey;
        QHash<QString, double> byText;
    };
    constexpr qsizetype MostKept = 20000;
    thread_local KeptWidths kept;
    const QString fontKey = font.key();
    if (kept.fontKey != fontKey || kept.byText.size() + labels.size() > MostKept) {
        kept.fontKey = fontKey;
        kept.byText.clear();
    }
    QList<double> widths;
    widths.reserve(labels.size());
    for (const QString &label : labels) {
        auto width = kept.byText.constFind(label);
        if (width == kept.byText.constEnd()) {
            const double measured = fm.horizontalAdvance(label);
            widths.append(measured);
            if (kept.byText.size() < MostKept)
                kept.byText.insert(label, measured);
            continue;
        }
        widths.append(*width);
    }
    return widths;
}

// A label of the given measured width cut to fit width. Eliding measures
// the text again, and a label that fits comes back whole, so a fitting one
// is not measured twice. A text with variants (U+009C) is measured by its
// first variant but elided by its longest, so it always takes the long way.
QString fitted(const QFontMetricsF &fm, const QString &text, double measured, double width)
{
    if (width >= 0 && measured <= width && !text.contains(QChar(0x9c)))
        return text;
    return fm.elidedText(text, Qt::ElideRight, width);
}

// How the category labels under an upright plot fit their slots: level when
// they fit their slot, else on two lines of it, else turned by 45 degrees;
// either way only every stride-th when they crowd.
struct CategoryLabelFit {
    bool rotate = false;
    bool twoLines = false;
    int stride = 1;
    double areaH = 0;     // the height the labels take under the plot
    double maxExtent = 0; // the longest a turned label may be
};

CategoryLabelFit fitCategoryLabels(const Ctx &c, const QStringList &categories, double maxLabel, double slot,
                                   double bodyHeight)
{
    const double textH = c.fmSmall.height();
    CategoryLabelFit fit;
    fit.maxExtent = std::min(maxLabel, std::max(40.0, bodyHeight * 0.3));
    fit.rotate = maxLabel + 6 > slot;
    // Before turning labels, try them on two lines of their slot.
    if (fit.rotate && slot >= 40) {
        fit.twoLines = true;
        for (const QString &cat : categories) {
            const QRectF need = c.fmSmall.boundingRect(QRectF(0, 0, slot - 6, 4 * textH),
                                                       Qt::TextWordWrap | Qt::AlignHCenter, cat);
            if (need.width() > slot - 6 || need.height() > 2 * c.fmSmall.lineSpacing() + 1) {
                fit.twoLines = false;
                break;
            }
        }
        fit.rotate = !fit.twoLines;
    }
    fit.areaH = (fit.twoLines ? textH + c.fmSmall.lineSpacing() : textH) + 6;
    if (fit.rotate) {
        fit.stride = labelStride(int(categories.size()), slot, textH * 1.414, textH * 0.6);
        fit.areaH = fit.maxExtent * 0.7071 + textH * 0.7071 + 8;
    }
    return fit;
}

// Grid lines and value ticks up the left (the second axis's ticks up the
// right), then the base line.
void drawUprightValueTicks(Ctx &c, const CategoryPlot &cp, const QRectF &body, double leftW, double rightW,
                           bool absoluteTicks)
{
    const double textH = c.fmSmall.height();
    for (double t : cp.value.scale.ticks) {
        const double y = cp.value.map(t);
        if (t == 0 || c.style.gridLines) {
            c.p.setPen(QPen(t == 0 ? c.tc.axis : c.tc.grid, 1));
            c.p.drawLine(QPointF(cp.plot.left(), y), QPointF(cp.plot.right(), y));
        }
        c.p.setPen(c.tc.mutedText);
        c.p.drawText(QRectF(body.left(), y - textH / 2, leftW - 6, textH), Qt::AlignRight | Qt::AlignVCenter,
                     formatTick(absoluteTicks ? std::abs(t) : t, cp.value.scale.step));
    }
    if (cp.second) {
        for (double t : cp.second->scale.ticks) {
            const double y = cp.second->map(t);
            c.p.setPen(c.tc.mutedText);
            c.p.drawText(QRectF(cp.plot.right() + 6, y - textH / 2, rightW - 6, textH),
                         Qt::AlignLeft | Qt::AlignVCenter, formatTick(t, cp.second->scale.step));
        }
    }
    c.p.setPen(QPen(c.tc.axis, 1));
    c.p.drawLine(cp.plot.bottomLeft(), cp.plot.bottomRight());
}

void drawCategoryLabelsBelow(Ctx &c, const CategoryPlot &cp, const QRectF &body, const QStringList &categories,
                             const QList<double> &widths, const CategoryLabelFit &fit, double slot)
{
    const double textH = c.fmSmall.height();
    c.p.setPen(c.tc.mutedText);
    // Only the transform changes for a turned label, so it alone is set and
    // put back instead of the painter's whole state for every label.
    const QTransform upright = c.p.transform();
    for (int i = 0; i < cp.count; i += fit.stride) {
        const double x = cp.centre(i);
        if (fit.twoLines) {
            c.p.drawText(QRectF(x - (slot - 6) / 2, cp.plot.bottom() + 4, slot - 6, fit.areaH - 4),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, categories[i]);
        } else if (!fit.rotate) {
            const double w = slot * fit.stride;
            c.p.drawText(QRectF(x - w / 2, cp.plot.bottom() + 4, w, textH), Qt::AlignHCenter | Qt::AlignTop,
                         fitted(c.fmSmall, categories[i], widths[i], w));
        } else {
            // Labels near the left edge are shortened to stay inside.
            const double extent = std::min(fit.maxExtent, (x - body.left()) / 0.7071 - textH);
            if (extent < textH)
                continue;
            c.p.setTransform(QTransform(upright).translate(x, cp.plot.bottom() + 4).rotate(-45));
            c.p.drawText(QRectF(-extent - 2, -textH, extent, textH), Qt::AlignRight | Qt::AlignVCenter,
                         fitted(c.fmSmall, categories[i], widths[i], extent));
        }
    }
    c.p.setTransform(upright);
}

// Categories along the bottom, values up the left (and the second axis's up
// the right).
void drawUprightCategoryAxes(Ctx &c, CategoryPlot &cp, const QRectF &body, const QStringList &categories,
                             const QList<double> &widths, double maxLabel, Range primary, const Range *secondary,
                             bool absoluteTicks)
{
    const double textH = c.fmSmall.height();
    const int maxTicks = std::clamp(int((body.height() - 2 * textH) / 48), 2, 8);
    cp.value.scale = niceScale(primary.lo, primary.hi, maxTicks, true);
    double leftW = maxTickWidth(c.fmSmall, cp.value.scale, absoluteTicks) + 8;
    double rightW = 10;
    if (secondary) {
        ValueAxis s2;
        s2.scale = niceScale(secondary->lo, secondary->hi, maxTicks, true);
        rightW = maxTickWidth(c.fmSmall, s2.scale, false) + 8;
        cp.second = s2;
    }
    double plotW = std::max(1.0, body.width() - leftW - rightW);
    double slot = plotW / std::max(1, cp.count);
    CategoryLabelFit fit = fitCategoryLabels(c, categories, maxLabel, slot, body.height());
    // Turned labels reach left of their category: the plot moves right so
    // that the first ones are written whole, within a third of the width.
    if (fit.rotate) {
        double reach = 0;
        for (int i = 0; i < cp.count && i < widths.size(); i += fit.stride)
            reach = std::max(reach, (std::min(fit.maxExtent, widths[i]) + textH) * 0.7071 + 2 - slot * (i + 0.5));
        if (reach > leftW) {
            leftW = std::min(reach, std::max(leftW, body.width() / 3));
            plotW = std::max(1.0, body.width() - leftW - rightW);
            slot = plotW / std::max(1, cp.count);
            fit = fitCategoryLabels(c, categories, maxLabel, slot, body.height());
        }
    }
    const double plotLeft = body.left() + leftW;
    cp.plot = QRectF(plotLeft, body.top() + textH / 2, plotW, std::max(1.0, body.height() - fit.areaH - textH / 2));
    cp.value.from = cp.plot.bottom();
    cp.value.to = cp.plot.top();
    if (cp.second) {
        cp.second->from = cp.plot.bottom();
        cp.second->to = cp.plot.top();
    }
    drawUprightValueTicks(c, cp, body, leftW, rightW, absoluteTicks);
    drawCategoryLabelsBelow(c, cp, body, categories, widths, fit, slot);
}

// Categories down the left, values along the bottom.
void drawHorizontalCategoryAxes(Ctx &c, CategoryPlot &cp, const QRectF &body, const QStringList &categories,
                                const QList<double> &widths, double maxLabel, Range primary, bool absoluteTicks)
{
    const double textH = c.fmSmall.height();
    const double labelW = std::min(maxLabel, body.width() * 0.3);
    const double plotLeft = body.left() + labelW + 8;
    const double areaH = textH + 6;
    const double plotW = std::max(1.0, body.right() - plotLeft - 12);
    const int maxTicks = std::clamp(int(plotW / 90), 2, 8);
    cp.value.scale = niceScale(primary.lo, primary.hi, maxTicks, true);
    cp.plot = QRectF(plotLeft, body.top(), plotW, std::max(1.0, body.height() - areaH));
    cp.value.from = cp.plot.left();
    cp.value.to = cp.plot.right();
    const int tickCount = int(cp.value.scale.ticks.size());
    const double tickSlot = tickCount > 1 ? plotW / (tickCount - 1) : plotW;
    const int tickStride = labelStride(tickCount, tickSlot, maxTickWidth(c.fmSmall, cp.value.scale, absoluteTicks), 8);
    for (int k = 0; k < tickCount; ++k) {
        const double t = cp.value.scale.ticks[k];
        const double x = cp.value.map(t);
        if (t == 0 || c.style.gridLines) {
            c.p.setPen(QPen(t == 0 ? c.tc.axis : c.tc.grid, 1));
            c.p.drawLine(QPointF(x, cp.plot.top()), QPointF(x, cp.plot.bottom()));
        }
        if (k % tickStride == 0) {
            c.p.setPen(c.tc.mutedText);
            c.p.drawText(QRectF(x - tickSlot * tickStride / 2, cp.plot.bottom() + 4, tickSlot * tickStride, textH),
                         Qt::AlignHCenter | Qt::AlignTop,
                         formatTick(absoluteTicks ? std::abs(t) : t, cp.value.scale.step));
        }
    }
    const double slot = cp.slot();
    const int stride = labelStride(cp.count, slot, textH, 1);
    c.p.setPen(c.tc.mutedText);
    for (int i = 0; i < cp.count; i += stride) {
        const double y = cp.centre(i);
        c.p.drawText(QRectF(body.left(), y - textH / 2, labelW, textH), Qt::AlignRight | Qt::AlignVCenter,
                     fitted(c.fmSmall, categories[i], widths[i], labelW));
    }
}

// Lays out and draws grid, value axis (or axes) and category labels; the
// marks go into the returned plot.
CategoryPlot drawCategoryAxes(Ctx &c, const QRectF &body, const QStringList &categories, Range primary,
                              const Range *secondary, bool horizontal, bool absoluteTicks = false)
{
    CategoryPlot cp;
    cp.horizontal = horizontal;
    cp.count = int(categories.size());
    c.p.setFont(c.small);

    const QList<double> widths = labelWidths(c.small, c.fmSmall, categories);
    const double maxLabel = widths.isEmpty() ? 0 : *std::max_element(widths.cbegin(), widths.cend());
    if (horizontal)
        drawHorizontalCategoryAxes(c, cp, body, categories, widths, maxLabel, primary, absoluteTicks);
    else
        drawUprightCategoryAxes(c, cp, body, categories, widths, maxLabel, primary, secondary, absoluteTicks);
    return cp;
}

// A bar of category cat, the sub-th of subCount side by side, from value a
// to value b on the given axis.
QRectF barRect(const CategoryPlot &cp, const ValueAxis &axis, int cat, int sub, int subCount, double a, double b)
{
    const double slot = cp.slot();
    const double group = slot * (subCount > 1 ? 0.8 : 0.7);
    const double width = group / std::max(1, subCount);
    const double start = (cp.horizontal ? cp.plot.top() : cp.plot.left()) + slot * cat + (slot - group) / 2 + width * sub;
    const double pa = axis.map(a), pb = axis.map(b);
    const double gap = width > 6 ? 1 : 0;
    if (cp.horizontal)
        return QRectF(std::min(pa, pb), start + gap / 2, std::abs(pb - pa), width - gap);
    return QRectF(start + gap / 2, std::min(pa, pb), width - gap, std::abs(pb - pa));
}

// A value's label for a room of the given width: the whole text where it
// fits (with its margin of 4), else the short form, else nothing.
QString fittingValueText(const Ctx &c, double value, double room)
{
    for (const QString &text : {formatValue(value), formatShortValue(value, 3), formatShortValue(value, 2)})
        if (c.fmSmall.horizontalAdvance(text) + 4 <= room)
            return text;
    return QString();
}

// A bar's value: inside a stacked segment; else just past the bar's end,
// or inside it when there is no room outside. Nowhere when it would
// collide with another label. The bar's end is the one its extent grows
// towards: right or up for a positive extent.
void drawBarLabel(Ctx &c, LabelSpace &space, const QRectF &bar, const QString &text, double extent, bool horizontal,
                  bool inside)
{
    const double w = c.fmSmall.horizontalAdvance(text) + 4;
    const double h = c.fmSmall.height();
    const QColor fill = c.p.brush().color();
    const QRectF centred(bar.center().x() - w / 2, bar.center().y() - h / 2, w, h);
    const bool fitsInside = bar.width() >= w && bar.height() >= h;
    bool placedInside = false;
    if (inside) {
        if (!fitsInside || !space.tryPlace(centred))
            return;
        placedInside = true;
    } else {
        QRectF outside;
        if (horizontal) {
            outside = extent >= 0 ? QRectF(bar.right() + 3, bar.center().y() - h / 2, w, h)
                                 : QRectF(bar.left() - 3 - w, bar.center().y() - h / 2, w, h);
        } else {
            outside = extent >= 0 ? QRectF(bar.center().x() - w / 2, bar.top() - h - 1, w, h)
                                 : QRectF(bar.center().x() - w / 2, bar.bottom() + 1, w, h);
        }
        if (space.tryPlace(outside)) {
            drawHalo(c, outside);
            c.p.setFont(c.small);
            c.p.setPen(c.tc.text);
            c.p.drawText(outside, Qt::AlignCenter, text);
            return;
        }
        if (!fitsInside || !space.tryPlace(centred))
            return;
        placedInside = true;
    }
    if (placedInside) {
        c.p.setFont(c.small);
        c.p.setPen(textOn(fill));
        c.p.drawText(centred, Qt::AlignCenter, text);
    }
}

void drawValueLabel(Ctx &c, LabelSpace &space, const QRectF &bar, double value, bool horizontal, bool inside,
                    bool outermost = false)
{
    // A stacked segment holds its value inside, shortened when the whole
    // text is wider than the segment. The outermost segment of a stack has
    // open room past its end, so a value too wide even when shortened is
    // written there, as on a plain bar, instead of not at all.
    QString text = inside ? fittingValueText(c, value, bar.width()) : formatValue(value);
    if (inside && text.isEmpty() && outermost) {
        text = formatValue(value);
        inside = false;
    }
    if (!text.isEmpty())
        drawBarLabel(c, space, bar, text, value, horizontal, inside);
}

QList<LegendEntry> seriesLegend(const Ctx &c, const PivotedData &data)
{
    QList<LegendEntry> entries;
    if (data.series.size() < 2)
        return entries;
    for (int i = 0; i < data.series.size(); ++i)
        entries.append({data.series[i].name, c.colour(i), data.series[i].secondary});
    return entries;
}

// What the steps of a category chart share: which series are bars or areas
// (primary, stacked or side by side) and which lines on the second axis, and
// the plot the axes left for the marks.
struct CategoryMarks {
    Ctx &c;
    const PivotedData &data;
    bool horizontal = false;
    bool stackPrimary = false;
    QList<int> primary;
    QList<int> lines;
    QList<QList<StackSegment>> stacks;
    CategoryPlot cp;
    int n = 0;

    CategoryMarks(Ctx &ctx, const PivotedData &pivoted) : c(ctx), data(pivoted) {}
    QPointF pointOf(const ValueAxis &axis, int cat, double v) const
    {
        return horizontal ? QPointF(axis.map(v), cp.centre(cat)) : QPointF(cp.centre(cat), axis.map(v));
    }
    // The bar of the k-th primary series in category cat, of sub side by side.
    QRectF bar(int k, int cat, int sub) const
    {
        return stackPrimary ? barRect(cp, cp.value, cat, 0, 1, stacks[k][cat].base, stacks[k][cat].top)
                            : barRect(cp, cp.value, cat, k, sub, 0, data.series[primary[k]].values[cat]);
    }
    // Whether the k-th stacked segment of category cat ends its stack on its
    // side of zero: no later segment grows past it.
    bool outermost(int k, int cat) const
    {
        const bool up = stacks[k][cat].top > stacks[k][cat].base;
        for (int j = k + 1; j < stacks.size(); ++j) {
            const StackSegment &s = stacks[j][cat];
            if (s.top != s.base && (s.top > s.base) == up)
                return false;
        }
        return true;
    }
};

// Which series are drawn as bars/areas (primary) and which as lines on
// the second axis.
void splitCategorySeries(CategoryMarks &m, bool barLine)
{
    for (int i = 0; i < m.data.series.size(); ++i)
        (m.data.series[i].secondary ? m.lines : m.primary).append(i);
    if (barLine && m.lines.isEmpty() && m.primary.size() >= 2)
        m.lines.append(m.primary.takeLast());
    if (!barLine) {
        m.primary.append(m.lines);
        m.lines.clear();
    }
}

// The extents of the primary series (of their stacks when stacked) and of
// the lines.
void categoryRanges(const CategoryMarks &m, Range &r1, Range &r2)
{
    for (int k = 0; k < m.primary.size(); ++k) {
        for (int cat = 0; cat < m.data.categories.size(); ++cat) {
            if (m.stackPrimary) {
                r1.add(m.stacks[k][cat].base);
                r1.add(m.stacks[k][cat].top);
            } else {
                r1.add(m.data.series[m.primary[k]].values[cat]);
            }
        }
    }
    for (int i : m.lines) {
        for (double v : m.data.series[i].values)
            r2.add(v);
    }
}

QList<LegendEntry> categoryLegend(const CategoryMarks &m, bool lineOnly)
{
    QList<LegendEntry> legend;
    if (m.c.style.legend) {
        legend = seriesLegend(m.c, m.data);
        for (LegendEntry &e : legend)
            e.line = e.line || lineOnly;
        for (int i : m.lines)
            if (i < legend.size())
                legend[i].line = true;
    }
    return legend;
}

void drawSeriesLine(const CategoryMarks &m, const QList<double> &values, const ValueAxis &axis,
                    const QColor &colour, bool markers)
{
    Ctx &c = m.c;
    const int n = m.n;
    // One polyline per run of present values; a missing value breaks
    // the line. Long lines take bevel joins, which stroke far faster
    // than round ones and look the same at that density.
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, n > 200 ? Qt::BevelJoin : Qt::RoundJoin));
    QPolygonF run;
    run.reserve(n);
    for (int cat = 0; cat <= n; ++cat) {
        if (cat < n && std::isfinite(values[cat])) {
            run.append(m.pointOf(axis, cat, values[cat]));
            continue;
        }
        if (run.size() > 1)
            strokeInPieces(c.p, run);
        else if (run.size() == 1)
            c.p.drawPoint(run.first());
        run.clear();
    }
    if (markers) {
        c.p.setBrush(c.tc.background);
        c.p.setPen(QPen(colour, 2));
        for (int cat = 0; cat < n; ++cat) {
            if (std::isfinite(values[cat]))
                c.p.drawEllipse(m.pointOf(axis, cat, values[cat]), 3, 3);
        }
    }
}

// Filled areas, back to front so the first series stays in front.
void drawCategoryAreas(const CategoryMarks &m)
{
    Ctx &c = m.c;
    const CategoryPlot &cp = m.cp;
    for (int k = int(m.primary.size()) - 1; k >= 0; --k) {
        const QList<double> &values = m.data.series[m.primary[k]].values;
        QPolygonF top, bottom;
        for (int cat = 0; cat < m.n; ++cat) {
            double base = 0, v = values[cat];
            if (m.stackPrimary) {
                base = m.stacks[k][cat].base;
                v = m.stacks[k][cat].top;
            } else if (!std::isfinite(v)) {
                v = 0;
            }
            top.append(m.pointOf(cp.value, cat, v));
            bottom.prepend(m.pointOf(cp.value, cat, std::clamp(base, cp.value.scale.lower, cp.value.scale.upper)));
        }
        QColor fill = c.colour(m.primary[k]);
        fill.setAlphaF(fill.alphaF() * (m.stackPrimary ? 0.85 : 0.3));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(fill);
        c.p.drawPolygon(top + bottom);
        c.p.setBrush(Qt::NoBrush);
        c.p.setPen(QPen(c.colour(m.primary[k]), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.p.drawPolyline(top);
    }
}

void drawCategoryBars(const CategoryMarks &m)
{
    Ctx &c = m.c;
    const int sub = m.stackPrimary ? 1 : int(m.primary.size());
    for (int k = 0; k < m.primary.size(); ++k) {
        const QList<double> &values = m.data.series[m.primary[k]].values;
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(c.colour(m.primary[k]));
        for (int cat = 0; cat < m.n; ++cat) {
            if (!std::isfinite(values[cat]))
                continue;
            c.p.drawRect(m.bar(k, cat, sub));
        }
    }
}

void drawCategoryBarLabels(const CategoryMarks &m, LabelSpace &labels)
{
    Ctx &c = m.c;
    const int sub = m.stackPrimary ? 1 : int(m.primary.size());
    for (int k = 0; k < m.primary.size(); ++k) {
        const QList<double> &values = m.data.series[m.primary[k]].values;
        c.p.setBrush(c.colour(m.primary[k]));
        for (int cat = 0; cat < m.n; ++cat) {
            if (!std::isfinite(values[cat]))
                continue;
            drawValueLabel(c, labels, m.bar(k, cat, sub), values[cat], m.horizontal, m.stackPrimary,
                           m.stackPrimary && m.outermost(k, cat));
        }
    }
}

// The values of the given series over their points.
void drawCategoryPointLabels(const CategoryMarks &m, LabelSpace &labels, const QList<int> &labelled)
{
    Ctx &c = m.c;
    for (int i : labelled) {
        const ValueAxis &axis = m.data.series[i].secondary || m.lines.contains(i) ? *m.cp.second : m.cp.value;
        for (int cat = 0; cat < m.n; ++cat) {
            const double v = m.data.series[i].values[cat];
            if (!std::isfinite(v))
                continue;
            const QPointF pt = m.pointOf(axis, cat, v);
            const QString text = formatValue(v);
            const double w = c.fmSmall.horizontalAdvance(text) + 4, h = c.fmSmall.height();
            const QRectF r(pt.x() - w / 2, pt.y() - h - 4, w, h);
            if (labels.tryPlace(r)) {
                drawHalo(c, r);
                c.p.setFont(c.small);
                c.p.setPen(c.tc.text);
                c.p.drawText(r, Qt::AlignCenter, text);
            }
        }
    }
}

} // namespace

// Bars, lines and areas over categories; bar-and-line charts put their
// secondary series on the second axis.
void drawCategoryChart(Ctx &c, const QRectF &rect, const PivotedData &data)
{
    const ChartType type = c.style.type;
    const bool stacked = isStackedType(c.style);
    const bool barLine = type == ChartType::BarAndLine || type == ChartType::StackedBarAndLine;
    const bool lineOnly = type == ChartType::Line;
    const bool area = type == ChartType::Area || type == ChartType::StackedArea;
    const bool horizontal = type == ChartType::HorizontalBar || type == ChartType::HorizontalStackedBar ||
                            ((type == ChartType::VerticalBar || type == ChartType::VerticalStackedBar) &&
                             c.style.horizontal);

    CategoryMarks m(c, data);
    m.horizontal = horizontal;
    splitCategorySeries(m, barLine);
    QList<QList<double>> primaryValues;
    for (int i : m.primary)
        primaryValues.append(data.series[i].values);
    m.stacks = stackSeries(primaryValues);
    m.stackPrimary = stacked && (area || !lineOnly);
    Range r1, r2;
    categoryRanges(m, r1, r2);

    const QList<LegendEntry> legend = categoryLegend(m, lineOnly);
    const Frame frame = layoutFrame(c, rect, legend);
    drawTitle(c, frame);
    drawLegend(c, frame, legend);

    m.cp = drawCategoryAxes(c, frame.body, data.categories, r1, m.lines.isEmpty() ? nullptr : &r2, horizontal);
    // Labels stay within the plot (and the strip above it), clear of the
    // axis labels.
    LabelSpace labels(m.cp.plot.adjusted(-2, -c.fmSmall.height() - 2, 2, 2));
    m.n = int(data.categories.size());

    const bool markers = m.cp.slot() >= 14;
    if (area) {
        drawCategoryAreas(m);
    } else if (lineOnly) {
        for (int k = 0; k < m.primary.size(); ++k)
            drawSeriesLine(m, data.series[m.primary[k]].values, m.cp.value, c.colour(m.primary[k]), markers);
    } else {
        drawCategoryBars(m);
    }
    for (int i : m.lines)
        drawSeriesLine(m, data.series[i].values, *m.cp.second, c.colour(i), markers);
    // Bar labels after the lines, so that no line runs over them.
    if (c.style.valueLabels && !lineOnly && !area)
        drawCategoryBarLabels(m, labels);
    if (c.style.valueLabels && (lineOnly || area || !m.lines.isEmpty()))
        drawCategoryPointLabels(m, labels, (lineOnly || area) ? m.primary : m.lines);
}

// ---------------------------------------------------------------- waterfall

void drawWaterfall(Ctx &c, const QRectF &rect, const PivotedData &data)
{
    const QList<double> &steps = data.series.first().values;
    QStringList categories = data.categories;
    categories.append(c.style.totalText);
    const int n = int(data.categories.size());
    QList<double> start(n + 1, 0), end(n + 1, 0);
    double running = 0;
    Range range;
    for (int i = 0; i < n; ++i) {
        const double v = std::isfinite(steps[i]) ? steps[i] : 0;
        start[i] = running;
        running += v;
        end[i] = running;
        range.add(start[i]);
        range.add(end[i]);
    }
    start[n] = 0;
    end[n] = running;
    range.add(running);

    const QColor rise = c.tc.positive, fall = c.tc.negative, total = c.colour(0);
    QList<LegendEntry> legend;
    const Frame frame = layoutFrame(c, rect, legend);
    drawTitle(c, frame);
    const CategoryPlot cp = drawCategoryAxes(c, frame.body, categories, range, nullptr, false);
    LabelSpace labels(cp.plot.adjusted(-2, -c.fmSmall.height() - 2, 2, 2));
    for (int i = 0; i <= n; ++i) {
        const QRectF bar = barRect(cp, cp.value, i, 0, 1, start[i], end[i]);
        const QColor colour = i == n ? total : (end[i] >= start[i] ? rise : fall);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(colour);
        c.p.drawRect(bar.height() < 1 ? bar.adjusted(0, -0.5, 0, 0.5) : bar);
        if (i < n) {
            // The step to the next bar's start.
            const QRectF next = barRect(cp, cp.value, i + 1, 0, 1, start[i + 1], end[i + 1]);
            const double y = cp.value.map(end[i]);
            QPen dash(c.tc.axis, 1, Qt::DashLine);
            c.p.setPen(dash);
            c.p.drawLine(QPointF(bar.right(), y), QPointF(next.left(), y));
        }
        if (c.style.valueLabels) {
            const double v = i == n ? running : end[i] - start[i];
            drawValueLabel(c, labels, bar, v, false, false);
        }
    }
}

// ---------------------------------------------------------------- tornado

void drawTornado(Ctx &c, const QRectF &rect, const PivotedData &data)
{
    const int sides = std::min(2, int(data.series.size()));
    Range range;
    for (int side = 0; side < sides; ++side)
        for (double v : data.series[side].values)
            range.add(tornadoExtent(v, side, sides));
    // Two sides share one scale, so that equal values reach equally far.
    if (sides == 2) {
        const double m = std::max(std::abs(range.lo), std::abs(range.hi));
        range = Range{-m, m};
    }
    QList<LegendEntry> legend;
    if (c.style.legend) {
        for (int side = 0; side < sides; ++side)
            legend.append({data.series[side].name, c.colour(side)});
    }
    const Frame frame = layoutFrame(c, rect, legend);
    drawTitle(c, frame);
    drawLegend(c, frame, legend);
    const CategoryPlot cp = drawCategoryAxes(c, frame.body, data.categories, range, nullptr, true, sides == 2);
    LabelSpace labels(cp.plot.adjusted(-2, -2, 2, 2));
    for (int side = 0; side < sides; ++side) {
        const ChartSeries &s = data.series[side];
        c.p.setPen(Qt::NoPen);
        for (int cat = 0; cat < data.categories.size(); ++cat) {
            const double v = s.values[cat];
            if (!std::isfinite(v))
                continue;
            const double extent = tornadoExtent(v, side, sides);
            const QRectF bar = barRect(cp, cp.value, cat, 0, 1, 0, extent);
            c.p.setBrush(c.colour(side));
            c.p.drawRect(bar);
            // The label tells the value itself, whichever way its bar grows.
            if (c.style.valueLabels)
                drawBarLabel(c, labels, bar, formatValue(v), extent, true, false);
        }
    }
}

// ---------------------------------------------------------------- scatter

namespace {

struct ScatterPoint {
    double x, y, size;
    int group;
};

// The points with both coordinates, their groups in the order they first
// show, and the extents of the coordinates and sizes.
struct ScatterPoints {
    QList<ScatterPoint> points;
    QStringList groups;
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY, smax = 0;
};

ScatterPoints collectScatterPoints(const ChartTable &table, int xc, int yc, int sc, const QList<int> &groupCols)
{
    ScatterPoints s;
    QHash<QString, int> groupIndex;
    for (const auto &row : table.rows) {
        const double x = cellNumber(row.value(xc)), y = cellNumber(row.value(yc));
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double size = sc >= 0 ? cellNumber(row.value(sc)) : kNaN;
        QString key;
        for (int g : groupCols)
            key += (key.isEmpty() ? QString() : QStringLiteral(" / ")) + cellText(row.value(g), table.columns[g].type);
        auto it = groupIndex.constFind(key);
        if (it == groupIndex.constEnd()) {
            it = groupIndex.insert(key, int(s.groups.size()));
            s.groups.append(key);
        }
        s.points.append({x, y, size, *it});
        s.xmin = std::min(s.xmin, x);
        s.xmax = std::max(s.xmax, x);
        s.ymin = std::min(s.ymin, y);
        s.ymax = std::max(s.ymax, y);
        if (std::isfinite(size))
            s.smax = std::max(s.smax, std::abs(size));
    }
    return s;
}

// Grid lines and ticks of both axes, then the axes themselves.
void drawScatterGrid(Ctx &c, const QRectF &body, const QRectF &plot, const ValueAxis &ax, const ValueAxis &ay,
                     double leftW)
{
    const double textH = c.fmSmall.height();
    for (double t : ay.scale.ticks) {
        const double y = ay.map(t);
        if (c.style.gridLines) {
            c.p.setPen(QPen(c.tc.grid, 1));
            c.p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        c.p.setPen(c.tc.mutedText);
        c.p.drawText(QRectF(body.left(), y - textH / 2, leftW - 6, textH), Qt::AlignRight | Qt::AlignVCenter,
                     formatTick(t, ay.scale.step));
    }
    const int tickCount = int(ax.scale.ticks.size());
    const double tickSlot = tickCount > 1 ? plot.width() / (tickCount - 1) : plot.width();
    const int stride = labelStride(tickCount, tickSlot, maxTickWidth(c.fmSmall, ax.scale, false), 8);
    for (int k = 0; k < tickCount; ++k) {
        const double t = ax.scale.ticks[k];
        const double x = ax.map(t);
        if (c.style.gridLines) {
            c.p.setPen(QPen(c.tc.grid, 1));
            c.p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        if (k % stride == 0) {
            c.p.setPen(c.tc.mutedText);
            c.p.drawText(QRectF(x - tickSlot * stride / 2, plot.bottom() + 4, tickSlot * stride, textH),
                         Qt::AlignHCenter | Qt::AlignTop, formatTick(t, ax.scale.step));
        }
    }
    c.p.setPen(QPen(c.tc.axis, 1));
    c.p.drawLine(plot.bottomLeft(), plot.bottomRight());
    c.p.drawLine(plot.bottomLeft(), plot.topLeft());
}

void drawScatterPoints(Ctx &c, const QRectF &plot, const ValueAxis &ax, const ValueAxis &ay, const ScatterPoints &s)
{
    c.p.save();
    c.p.setClipRect(plot.adjusted(-20, -20, 20, 20));
    for (const ScatterPoint &pt : s.points) {
        double r = 4;
        if (std::isfinite(pt.size) && s.smax > 0)
            r = 3 + std::sqrt(std::abs(pt.size) / s.smax) * 15;
        QColor fill = c.colour(pt.group);
        fill.setAlphaF(fill.alphaF() * 0.7);
        c.p.setBrush(fill);
        c.p.setPen(QPen(c.colour(pt.group), 1));
        c.p.drawEllipse(QPointF(ax.map(pt.x), ay.map(pt.y)), r, r);
    }
    c.p.restore();
}

} // namespace

void drawScatter(Ctx &c, const QRectF &rect, const ChartTable &table)
{
    const QList<int> measures = columnsWithRole(table, ColumnRole::Measure);
    QList<int> groupCols = columnsWithRole(table, ColumnRole::Series);
    if (groupCols.isEmpty()) {
        const QList<int> dims = columnsWithRole(table, ColumnRole::Dimension);
        if (!dims.isEmpty())
            groupCols.append(dims.first());
    }
    const int xc = measures[0], yc = measures[1], sc = measures.size() > 2 ? measures[2] : -1;
    const ScatterPoints s = collectScatterPoints(table, xc, yc, sc, groupCols);
    QList<LegendEntry> legend;
    if (c.style.legend && s.groups.size() > 1) {
        for (int i = 0; i < s.groups.size(); ++i)
            legend.append({s.groups[i], c.colour(i)});
    }
    const Frame frame = layoutFrame(c, rect, legend);
    drawTitle(c, frame);
    drawLegend(c, frame, legend);
    if (s.points.isEmpty()) {
        drawNoData(c, frame.body);
        return;
    }
    const double textH = c.fmSmall.height();
    c.p.setFont(c.small);
    const QRectF body = frame.body;
    ValueAxis ax, ay;
    ay.scale = niceScale(s.ymin, s.ymax, std::clamp(int(body.height() / 50), 2, 8));
    const double leftW = maxTickWidth(c.fmSmall, ay.scale, false) + 8;
    const QRectF plot(body.left() + leftW, body.top() + textH * 1.5, std::max(1.0, body.width() - leftW - 12),
                      std::max(1.0, body.height() - textH * 3.5 - 6));
    ax.scale = niceScale(s.xmin, s.xmax, std::clamp(int(plot.width() / 90), 2, 8));
    ax.from = plot.left();
    ax.to = plot.right();
    ay.from = plot.bottom();
    ay.to = plot.top();
    drawScatterGrid(c, body, plot, ax, ay, leftW);
    // Axis names: x under the axis at the right, y above the axis.
    c.p.setPen(c.tc.mutedText);
    c.p.drawText(QRectF(plot.left(), plot.bottom() + textH + 6, plot.width(), textH), Qt::AlignRight | Qt::AlignTop,
                 table.columns[xc].name);
    c.p.drawText(QRectF(body.left(), body.top(), plot.width(), textH), Qt::AlignLeft | Qt::AlignTop,
                 table.columns[yc].name);

    drawScatterPoints(c, plot, ax, ay, s);
}

// ---------------------------------------------------------------- heatmap

namespace {

// The cells of a heatmap, summed per column and row, with the texts of its
// columns and rows in the order they first show.
struct HeatmapGrid {
    QStringList xs, ys;
    QHash<qint64, double> cells;
    double lo = INFINITY, hi = -INFINITY;
};

HeatmapGrid collectHeatmapCells(const ChartTable &table, int across, const QList<int> &down, int measure)
{
    HeatmapGrid g;
    QHash<QString, int> xi, yi;
    for (const auto &row : table.rows) {
        const QString x = across >= 0 ? cellText(row.value(across), table.columns[across].type) : QString();
        QString y;
        for (int d : down)
            y += (y.isEmpty() ? QString() : QStringLiteral(" / ")) + cellText(row.value(d), table.columns[d].type);
        if (!xi.contains(x)) {
            xi.insert(x, int(g.xs.size()));
            g.xs.append(x);
        }
        if (!yi.contains(y)) {
            yi.insert(y, int(g.ys.size()));
            g.ys.append(y);
        }
        const double v = cellNumber(row.value(measure));
        if (!std::isfinite(v))
            continue;
        const qint64 key = (qint64(xi[x]) << 32) | yi[y];
        g.cells[key] += v;
    }
    for (double v : std::as_const(g.cells)) {
        g.lo = std::min(g.lo, v);
        g.hi = std::max(g.hi, v);
    }
    return g;
}

// Where a heatmap's parts go: the row labels on the left, the cells, the
// column labels under them (turned when they crowd) and the colour ramp on
// the right.
struct HeatmapLayout {
    double labelW = 0;
    double rampW = 0;
    double cellW = 0;
    double cellH = 0;
    bool rotate = false;
    double extent = 0;
    QRectF plot;
    QString hiText, loText;
    QColor low, high;
};

HeatmapLayout layOutHeatmap(const Ctx &c, const QRectF &body, const HeatmapGrid &g, bool rowLabels)
{
    HeatmapLayout l;
    const double textH = c.fmSmall.height();
    double maxY = 0, maxX = 0;
    for (const QString &y : g.ys)
        maxY = std::max(maxY, c.fmSmall.horizontalAdvance(y));
    for (const QString &x : g.xs)
        maxX = std::max(maxX, c.fmSmall.horizontalAdvance(x));
    l.labelW = std::min(maxY, body.width() * 0.25) + (rowLabels ? 8 : 0);
    // The colour ramp's column is as wide as its lowest and highest values,
    // so that they show whole (within reason: at most 40% of the body).
    l.hiText = formatValue(g.hi);
    l.loText = formatValue(g.lo);
    const double valueW = std::max(c.fmSmall.horizontalAdvance(l.hiText), c.fmSmall.horizontalAdvance(l.loText));
    l.rampW = std::max(56.0, std::min(valueW + 30, body.width() * 0.4));
    const double plotW = std::max(1.0, body.width() - l.labelW - l.rampW);
    l.cellW = plotW / g.xs.size();
    l.rotate = maxX + 6 > l.cellW;
    l.extent = std::min(maxX, body.height() * 0.25);
    const double areaH = l.rotate ? l.extent * 0.7071 + textH + 8 : textH + 6;
    l.plot = QRectF(body.left() + l.labelW, body.top(), plotW, std::max(1.0, body.height() - areaH));
    l.cellH = l.plot.height() / g.ys.size();
    l.low = blend(c.tc.surface, c.colour(0), 0.08);
    l.high = c.style.theme == ChartTheme::Dark ? c.colour(0).lighter(135) : c.colour(0);
    return l;
}

// Every cell, empty ones in the surface colour, with its value where it fits.
void drawHeatmapCells(Ctx &c, const HeatmapGrid &g, const HeatmapLayout &l)
{
    const double textH = c.fmSmall.height();
    LabelSpace labels(l.plot);
    for (int x = 0; x < g.xs.size(); ++x) {
        for (int y = 0; y < g.ys.size(); ++y) {
            const QRectF cell(l.plot.left() + x * l.cellW, l.plot.top() + y * l.cellH, l.cellW, l.cellH);
            const auto it = g.cells.constFind((qint64(x) << 32) | y);
            if (it == g.cells.constEnd()) {
                c.p.setPen(Qt::NoPen);
                c.p.setBrush(c.tc.surface);
                c.p.drawRect(cell.adjusted(1, 1, -1, -1));
                continue;
            }
            const double t = g.hi > g.lo ? (*it - g.lo) / (g.hi - g.lo) : 1;
            const QColor fill = blend(l.low, l.high, t);
            c.p.setPen(Qt::NoPen);
            c.p.setBrush(fill);
            c.p.drawRect(cell.adjusted(1, 1, -1, -1));
            if (c.style.valueLabels) {
                const QString text = fittingValueText(c, *it, l.cellW - 2);
                const double w = c.fmSmall.horizontalAdvance(text) + 4;
                const QRectF r(cell.center().x() - w / 2, cell.center().y() - textH / 2, w, textH);
                if (!text.isEmpty() && textH <= l.cellH - 2 && labels.tryPlace(r)) {
                    c.p.setPen(textOn(fill));
                    c.p.drawText(r, Qt::AlignCenter, text);
                }
            }
        }
    }
}

void drawHeatmapLabels(Ctx &c, const QRectF &body, const HeatmapGrid &g, const HeatmapLayout &l)
{
    const double textH = c.fmSmall.height();
    const QRectF &plot = l.plot;
    c.p.setPen(c.tc.mutedText);
    const int yStride = labelStride(int(g.ys.size()), l.cellH, textH, 1);
    for (int y = 0; y < g.ys.size(); y += yStride) {
        c.p.drawText(QRectF(body.left(), plot.top() + (y + 0.5) * l.cellH - textH / 2, l.labelW - 8, textH),
                     Qt::AlignRight | Qt::AlignVCenter, c.fmSmall.elidedText(g.ys[y], Qt::ElideRight, l.labelW - 8));
    }
    const int xStride = l.rotate ? labelStride(int(g.xs.size()), l.cellW, textH * 1.414, 2) : 1;
    for (int x = 0; x < g.xs.size(); x += xStride) {
        const double cx = plot.left() + (x + 0.5) * l.cellW;
        if (!l.rotate) {
            c.p.drawText(QRectF(cx - l.cellW / 2, plot.bottom() + 4, l.cellW, textH), Qt::AlignHCenter | Qt::AlignTop,
                         c.fmSmall.elidedText(g.xs[x], Qt::ElideRight, l.cellW));
        } else {
            c.p.save();
            c.p.translate(cx, plot.bottom() + 4);
            c.p.rotate(-45);
            c.p.drawText(QRectF(-l.extent - 2, -textH, l.extent, textH), Qt::AlignRight | Qt::AlignVCenter,
                         c.fmSmall.elidedText(g.xs[x], Qt::ElideRight, l.extent));
            c.p.restore();
        }
    }
}

// The colour ramp with its lowest and highest values.
void drawHeatmapRamp(Ctx &c, const HeatmapLayout &l)
{
    const double textH = c.fmSmall.height();
    const QRectF ramp(l.plot.right() + 14, l.plot.top(), 10, std::min(l.plot.height(), 160.0));
    QLinearGradient g(ramp.bottomLeft(), ramp.topLeft());
    g.setColorAt(0, l.low);
    g.setColorAt(1, l.high);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(g);
    c.p.drawRect(ramp);
    c.p.setPen(c.tc.mutedText);
    c.p.drawText(QRectF(ramp.right() + 3, ramp.top() - 2, l.rampW - 27, textH), Qt::AlignLeft | Qt::AlignTop,
                 c.fmSmall.elidedText(l.hiText, Qt::ElideRight, l.rampW - 27));
    c.p.drawText(QRectF(ramp.right() + 3, ramp.bottom() - textH + 2, l.rampW - 27, textH),
                 Qt::AlignLeft | Qt::AlignBottom, c.fmSmall.elidedText(l.loText, Qt::ElideRight, l.rampW - 27));
}

} // namespace

void drawHeatmap(Ctx &c, const QRectF &rect, const ChartTable &table)
{
    // Across: the first dimension; down: the series columns, or else the
    // dimensions after the first.
    const QList<int> dims = columnsWithRole(table, ColumnRole::Dimension);
    QList<int> down = columnsWithRole(table, ColumnRole::Series);
    if (down.isEmpty())
        down = dims.mid(1);
    const int across = dims.isEmpty() ? -1 : dims.first();
    const int measure = columnsWithRole(table, ColumnRole::Measure).first();
    const HeatmapGrid g = collectHeatmapCells(table, across, down, measure);
    const Frame frame = layoutFrame(c, rect, {});
    drawTitle(c, frame);
    if (g.cells.isEmpty()) {
        drawNoData(c, frame.body);
        return;
    }
    c.p.setFont(c.small);
    const HeatmapLayout l = layOutHeatmap(c, frame.body, g, !down.isEmpty());
    drawHeatmapCells(c, g, l);
    drawHeatmapLabels(c, frame.body, g, l);
    drawHeatmapRamp(c, l);
}

} // namespace tarn::painting
