/*
 * Draws the figures that have no axes: pie and donut, treemap, single value, trend, KPI and gauge.
 * Each has layoutFrame divide the rectangle, draws the title and then fills the body, which by
 * then excludes padding, title and legend. Pie and treemap read pivoted data; the others read the
 * table's rows themselves and take the measure as a column index. They all share the painter in
 * the Ctx, whose pen, brush and font stay as last set, so each step sets what it needs before it
 * draws. Without a usable number, all but the pie show the no-data picture.
 */
#include "ChartPainting.h"

#include "ChartGeometry.h"

#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace tarn::painting {

namespace {

// Adds up the finite cells of a column; null and non-numeric cells arrive as NaN and are passed
// over. The flag tells a column without numbers from one that adds up to 0: cells 5, null and -5
// give 0 with any true, two nulls give 0 with any false.
double columnTotal(const ChartTable &table, int column, bool *any = nullptr)
{
    double total = 0;
    bool seen = false;
    for (const auto &row : table.rows) {
        const double v = cellNumber(row.value(column));
        if (std::isfinite(v)) {
            total += v;
            seen = true;
        }
    }
    if (any)
        *any = seen;
    return total;
}

} // namespace

// ---------------------------------------------------------------- pie, donut

void drawPie(Ctx &c, const QRectF &rect, const PivotedData &data, bool donut)
{
    // Only the first series is drawn, and there must be one: first() on an empty list is not
    // allowed.
    const QList<double> &values = data.series.first().values;
    const QList<double> sweeps = pieSweeps(values);
    QList<LegendEntry> legend;
    if (c.style.legend) {
        // The legend counts colours over the categories, as the slices do, so a category without a
        // slice still uses up its colour and the two stay in step.
        for (int i = 0; i < data.categories.size(); ++i)
            legend.append({data.categories[i], c.colour(i)});
    }
    const Frame frame = layoutFrame(c, rect, legend);
    drawTitle(c, frame);
    drawLegend(c, frame, legend);

    // The sum for the middle of a donut. Values that are zero, negative or not finite add nothing:
    // 30, -10 and NaN give 30.
    double total = 0;
    for (double v : values)
        if (v > 0 && std::isfinite(v))
            total += v;
    // Keeps a margin around the circle for percentages that do not fit inside. With a body of 300
    // by 200 and small text 14 high, labelRoom is 20 and the radius 100 - 20 = 80; the lower bound
    // of 4 keeps the radius positive in a tiny body.
    const double labelRoom = c.fmSmall.height() + 6;
    const double radius = std::max(4.0, std::min(frame.body.width(), frame.body.height()) / 2 - labelRoom);
    const QPointF centre = frame.body.center();
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const double inner = donut ? radius * 0.58 : 0;

    // Slices clockwise from twelve o'clock; Qt's angles run
    // counter-clockwise from three o'clock in sixteenths of a degree.
    double angle = 90;
    // The middle angle of each slice, kept for the labels. Those are drawn in a second pass, after
    // all slices and the hole, so that no later slice paints over them.
    QList<double> mids(sweeps.size(), 0);
    // Sweeps of 90 and 270 degrees give a first slice from 90 down to 0 with its middle at 45,
    // upper right, and a second from 0 down to -270 with its middle at -135, lower left.
    for (int i = 0; i < sweeps.size(); ++i) {
        mids[i] = angle - sweeps[i] / 2;
        if (sweeps[i] > 0) {
            QPainterPath slice;
            slice.moveTo(centre);
            // The negative sweep makes the arc run clockwise. arcTo adds the line from the centre
            // to the start of the arc itself, and closing the path adds the one back.
            slice.arcTo(circle, angle, -sweeps[i]);
            slice.closeSubpath();
            // The outline in the background colour looks like a gap between slices. A width of 0
            // is not the same as no pen: Qt draws it one pixel wide at any scale.
            c.p.setPen(QPen(c.tc.background, sweeps.size() > 1 ? 1.5 : 0));
            c.p.setBrush(c.colour(i));
            c.p.drawPath(slice);
        }
        angle -= sweeps[i];
    }
    // The hole is painted over whole slices, not cut out of them, so it has to come after the last
    // slice and before the labels.
    if (donut) {
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(c.tc.background);
        c.p.drawEllipse(centre, inner, inner);
        if (inner > 20) {
            QFont f = c.bold;
            // The size follows the hole: an inner radius of 46.4 gives 15 pixels.
            f.setPixelSize(int(std::clamp(inner / 3, 12.0, 28.0)));
            c.p.setFont(f);
            c.p.setPen(c.tc.text);
            const QString text = formatValue(total);
            const QRectF box(centre.x() - inner * 0.8, centre.y() - inner * 0.5, inner * 1.6, inner);
            c.p.drawText(box, Qt::AlignCenter, QFontMetricsF(f).elidedText(text, Qt::ElideRight, box.width()));
        }
    }

    // Percentages inside a slice where they fit, else just outside it
    // where they collide with nothing; else not at all.
    LabelSpace labels(rect);
    c.p.setFont(c.small);
    const double h = c.fmSmall.height();
    for (int i = 0; i < sweeps.size(); ++i) {
        if (sweeps[i] <= 0)
            continue;
        // 360 degrees are 100 percent, hence 3.6. A sweep of 27 reads 7.5%, with a decimal because
        // it is below 10, and one of 90 reads 25%.
        const double pct = sweeps[i] / 3.6;
        const QString text = QString::number(pct, 'f', pct < 10 ? 1 : 0) + QLatin1Char('%');
        const double w = c.fmSmall.horizontalAdvance(text) + 4;
        const double rad = qDegreesToRadians(mids[i]);
        // A donut's label sits midway across the ring; a pie's sits beyond half the radius, where
        // the slice is wider.
        const double labelR = donut ? (radius + inner) / 2 : radius * 0.66;
        // The sine is subtracted because y grows downwards on the page while the angles grow
        // counter-clockwise.
        const QPointF at(centre.x() + labelR * std::cos(rad), centre.y() - labelR * std::sin(rad));
        // The length of the arc at the label's distance stands for the room across the slice. In a
        // pie of radius 80, labelR is 52.8, so a slice of 36 degrees offers about 33 and takes a
        // label up to about 36 wide.
        const double arc = qDegreesToRadians(sweeps[i]) * labelR;
        const QRectF insideBox(at.x() - w / 2, at.y() - h / 2, w, h);
        // The space is asked for last, so a label that is too big for its slice never claims a
        // place inside it.
        if (arc >= w * 0.9 && (donut ? radius - inner >= h : true) && labels.tryPlace(insideBox)) {
            c.p.setPen(textOn(c.colour(i)));
            c.p.drawText(insideBox, Qt::AlignCenter, text);
            continue;
        }
        const double outR = radius + 4;
        const QPointF edge(centre.x() + outR * std::cos(rad), centre.y() - outR * std::sin(rad));
        const bool rightSide = std::cos(rad) >= 0;
        // The box extends away from the circle, to the right of the edge point on the right half
        // and to the left of it on the left half.
        const QRectF outside(rightSide ? edge.x() : edge.x() - w, edge.y() - h / 2, w, h);
        if (labels.tryPlace(outside)) {
            c.p.setPen(c.tc.text);
            c.p.drawText(outside, Qt::AlignCenter, text);
        }
    }
}

// ---------------------------------------------------------------- treemap

void drawTreemap(Ctx &c, const QRectF &rect, const PivotedData &data)
{
    // One value per category, over all series.
    QList<double> totals(data.categories.size(), 0.0);
    // Each series must hold a value for each category, because both are read with the same index.
    // NaN marks a missing group and is left out: 3, NaN and 4 total 7.
    for (const ChartSeries &s : data.series) {
        for (int i = 0; i < totals.size(); ++i)
            if (std::isfinite(s.values[i]))
                totals[i] += s.values[i];
    }
    // Holds category indexes, largest total first. A total of zero or less has no area to show and
    // is dropped, and the stable sort keeps ties in category order: totals 5, 0, 9, 5 give 2, 0,
    // 3.
    QList<int> order;
    for (int i = 0; i < totals.size(); ++i)
        if (totals[i] > 0)
            order.append(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return totals[a] > totals[b]; });
    // Runs parallel to order and not to the categories, so box k belongs to category order[k].
    // Name, colour and value below must all be looked up through order.
    QList<double> weights;
    for (int i : order)
        weights.append(totals[i]);
    const Frame frame = layoutFrame(c, rect, {});
    drawTitle(c, frame);
    if (order.isEmpty()) {
        drawNoData(c, frame.body);
        return;
    }
    const QList<QRectF> boxes = squarify(weights, frame.body);
    const double textH = c.fmSmall.height();
    for (int k = 0; k < order.size(); ++k) {
        // One pixel off each side leaves a gap of two between neighbours. A box no more than 2
        // wide or high has nothing left after that and is skipped.
        const QRectF box = boxes[k].adjusted(1, 1, -1, -1);
        if (box.width() <= 0 || box.height() <= 0)
            continue;
        const QColor fill = c.colour(order[k]);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(fill);
        c.p.drawRoundedRect(box, 2, 2);
        const QRectF textBox = box.adjusted(6, 4, -6, -4);
        // A box too small for text keeps its colour but shows no name or value.
        if (textBox.width() < 24 || textBox.height() < textH)
            continue;
        c.p.setPen(textOn(fill));
        c.p.setFont(c.bold);
        c.p.drawText(QRectF(textBox.left(), textBox.top(), textBox.width(), textH + 2), Qt::AlignLeft | Qt::AlignTop,
                     c.fmBold.elidedText(data.categories[order[k]], Qt::ElideRight, textBox.width()));
        // The value goes on a second line only if both lines fit: with text 14 high, textBox must
        // be at least 32 high.
        if (c.style.valueLabels && textBox.height() >= 2 * textH + 4) {
            c.p.setFont(c.small);
            c.p.drawText(QRectF(textBox.left(), textBox.top() + textH + 4, textBox.width(), textH),
                         Qt::AlignLeft | Qt::AlignTop,
                         c.fmSmall.elidedText(formatValue(totals[order[k]]), Qt::ElideRight, textBox.width()));
        }
    }
}

// ---------------------------------------------------------------- single values

void drawValueChart(Ctx &c, const QRectF &rect, const ChartTable &table, int measure)
{
    const Frame frame = layoutFrame(c, rect, {});
    drawTitle(c, frame);
    // Only the first row is shown, and the table must have one, since first() is not allowed on an
    // empty list.
    const double v = cellNumber(table.rows.first().value(measure));
    if (!std::isfinite(v)) {
        drawNoData(c, frame.body);
        return;
    }
    const QRectF b = frame.body;
    const double nameH = c.fm.height() + 4;
    const QRectF valueBox(b.left(), b.top(), b.width(), std::max(1.0, b.height() - nameH));
    drawFittedText(c, valueBox, formatValue(v), std::min(96.0, b.height() * 0.45), c.colour(0), true);
    c.p.setFont(c.font);
    c.p.setPen(c.tc.mutedText);
    // The name is placed by the largest size the number may have, not by the end of valueBox. In a
    // body 200 high that size is 90, so the name starts 45 + 4 = 49 below the middle of the
    // number.
    const QRectF nameBox(b.left(), valueBox.center().y() + std::min(96.0, b.height() * 0.45) / 2 + 4, b.width(), nameH);
    c.p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop,
                 c.fm.elidedText(table.columns[measure].name, Qt::ElideRight, b.width()));
}

void drawTrend(Ctx &c, const QRectF &rect, const ChartTable &table, int measure)
{
    const Frame frame = layoutFrame(c, rect, {});
    drawTitle(c, frame);
    // Rows without a finite number are dropped here, before anything is compared or drawn: 4,
    // null, 6 becomes a line of two points with a change of 2. The order stays that of the table.
    QList<double> values;
    for (const auto &row : table.rows) {
        const double v = cellNumber(row.value(measure));
        if (std::isfinite(v))
            values.append(v);
    }
    if (values.isEmpty()) {
        drawNoData(c, frame.body);
        return;
    }
    const QRectF b = frame.body;
    const double last = values.last();
    const double headH = std::min(72.0, b.height() * 0.3);
    drawFittedText(c, QRectF(b.left(), b.top(), b.width() * 0.6, headH), formatValue(last), headH, c.tc.text, true,
                   Qt::AlignLeft | Qt::AlignVCenter);
    if (values.size() >= 2) {
        const double prev = values[values.size() - 2];
        const double delta = last - prev;
        // No change at all counts as a rise, in both colour and arrow.
        const QColor colour = delta >= 0 ? c.tc.positive : c.tc.negative;
        QString text = (delta >= 0 ? QStringLiteral("\u25B2 ") : QStringLiteral("\u25BC ")) + formatValue(std::abs(delta));
        // Dividing by the absolute value keeps the sign that of the change: from -50 to -40 is 10
        // / 50, or 20.0%. After a previous value of 0 there is no percentage, only the difference.
        if (prev != 0)
            text += QStringLiteral(" (%1%)").arg(QString::number(delta / std::abs(prev) * 100, 'f', 1));
        drawFittedText(c, QRectF(b.left() + b.width() * 0.6, b.top(), b.width() * 0.4, headH), text,
                       std::min(20.0, headH * 0.5), colour, true, Qt::AlignRight | Qt::AlignVCenter);
    }
    // What the number is: the measure and the last row's category.
    const QList<int> dims = columnsWithRole(table, ColumnRole::Dimension);
    QString caption = table.columns[measure].name;
    if (!dims.isEmpty()) {
        const int d = dims.first();
        caption += QStringLiteral(" \u00b7 ") + cellText(table.rows.last().value(d), table.columns[d].type);
    }
    c.p.setFont(c.small);
    c.p.setPen(c.tc.mutedText);
    c.p.drawText(QRectF(b.left(), b.top() + headH, b.width(), c.fmSmall.height()), Qt::AlignLeft | Qt::AlignTop,
                 c.fmSmall.elidedText(caption, Qt::ElideRight, b.width()));
    // Sparkline of every row.
    const double sparkTop = b.top() + headH + c.fmSmall.height() + 10;
    const QRectF spark(b.left() + 4, sparkTop, b.width() - 8, std::max(1.0, b.bottom() - sparkTop - 4));
    double lo = *std::min_element(values.begin(), values.end());
    double hi = *std::max_element(values.begin(), values.end());
    // Equal values would make the range zero and the division below fail. Widening it both ways
    // puts the line at half height: 5 and 5 are drawn on a range of 4 to 6.
    if (hi == lo) {
        hi += 1;
        lo -= 1;
    }
    QPolygonF line;
    for (int i = 0; i < values.size(); ++i) {
        // Points are spaced evenly by index; a lone value goes in the middle, as its divisor would
        // be 0. The lowest value lies on the bottom edge and the highest on the top one: 10, 20
        // and 40 in a height of 60 stand 0, 20 and 60 above the bottom.
        const double x = values.size() > 1 ? spark.left() + spark.width() * i / (values.size() - 1) : spark.center().x();
        const double y = spark.bottom() - (values[i] - lo) / (hi - lo) * spark.height();
        line.append(QPointF(x, y));
    }
    // The area under the line is closed by way of the bottom right corner and then the bottom
    // left; the other order would make the outline cross itself.
    QPolygonF fillPoly = line;
    fillPoly.append(QPointF(line.last().x(), spark.bottom()));
    fillPoly.append(QPointF(line.first().x(), spark.bottom()));
    QColor fill = c.colour(0);
    fill.setAlphaF(fill.alphaF() * 0.18);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(fill);
    c.p.drawPolygon(fillPoly);
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(c.colour(0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.drawPolyline(line);
    c.p.setBrush(c.colour(0));
    c.p.drawEllipse(line.last(), 3.5, 3.5);
}

void drawKpi(Ctx &c, const QRectF &rect, const ChartTable &table, int measure)
{
    const Frame frame = layoutFrame(c, rect, {});
    drawTitle(c, frame);
    bool anyValue = false, anyTarget = false;
    const double value = columnTotal(table, measure, &anyValue);
    const QList<int> targets = columnsWithRole(table, ColumnRole::Target);
    // Only the first target column counts. anyTarget stays false both without such a column and
    // when it holds no numbers, and the rest treats the two alike.
    const double target = targets.isEmpty() ? 0 : columnTotal(table, targets.first(), &anyTarget);
    if (!anyValue) {
        drawNoData(c, frame.body);
        return;
    }
    const QRectF b = frame.body;
    const bool reached = !anyTarget || value >= target;
    const QColor colour = anyTarget ? (reached ? c.tc.positive : c.tc.negative) : c.colour(0);
    const double headH = std::min(80.0, b.height() * 0.4);
    // Centres the number together with 70 pixels for what stands below it. In a body 300 high,
    // headH is 80 and the number starts 75 below the top; in a low body it starts right at the
    // top.
    const QRectF head(b.left(), b.top() + std::max(0.0, (b.height() - headH - 70) / 2), b.width(), headH);
    drawFittedText(c, head, formatValue(value), headH, colour, true);
    if (!anyTarget)
        return;
    double y = head.bottom() + 6;
    c.p.setFont(c.font);
    c.p.setPen(c.tc.mutedText);
    QString line = c.style.targetText + QStringLiteral(": ") + formatValue(target);
    // 90 against a target of 120 reads -25.0%, 150 reads +25.0%; the minus comes with the number,
    // the plus has to be added. A target of 0 allows no percentage.
    if (target != 0) {
        const double pct = (value - target) / std::abs(target) * 100;
        line += QStringLiteral("   ") + (pct >= 0 ? QStringLiteral("+") : QString()) + QString::number(pct, 'f', 1) +
                QLatin1Char('%');
    }
    c.p.drawText(QRectF(b.left(), y, b.width(), c.fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                 c.fm.elidedText(line, Qt::ElideRight, b.width()));
    y += c.fm.height() + 10;
    // Progress towards the target.
    const double barW = std::min(b.width() * 0.8, 420.0);
    const QRectF track(b.center().x() - barW / 2, y, barW, 8);
    // In a low body the bar is left out rather than drawn past the bottom edge.
    if (track.bottom() > b.bottom())
        return;
    c.p.setPen(Qt::NoPen);
    // A factor below 100 makes darker() lighten, so the track stands out from the surface in the
    // dark theme too.
    c.p.setBrush(c.tc.surface.darker(c.style.theme == ChartTheme::Dark ? 70 : 105));
    c.p.drawRoundedRect(track, 4, 4);
    // A ratio works only for a target above 0: 90 of 120 fills 0.75 of the track, and 150 of 120
    // is held at 1. For other targets the bar is either full or empty.
    const double share = target > 0 ? std::clamp(value / target, 0.0, 1.0) : (reached ? 1.0 : 0.0);
    if (share > 0) {
        c.p.setBrush(colour);
        // At least 8 wide, because the two rounded ends of radius 4 need that much.
        c.p.drawRoundedRect(QRectF(track.left(), track.top(), std::max(8.0, track.width() * share), track.height()), 4, 4);
    }
}

void drawGauge(Ctx &c, const QRectF &rect, const ChartTable &table, int measure)
{
    const Frame frame = layoutFrame(c, rect, {});
    drawTitle(c, frame);
    bool anyValue = false, anyTarget = false;
    const double value = columnTotal(table, measure, &anyValue);
    const QList<int> targets = columnsWithRole(table, ColumnRole::Target);
    const double target = targets.isEmpty() ? 0 : columnTotal(table, targets.first(), &anyTarget);
    if (!anyValue) {
        drawNoData(c, frame.body);
        return;
    }
    const double top = std::max({value, anyTarget ? target : 0.0, 0.0});
    const double lower = std::min(0.0, value);
    // When the value is 0 and no target lies above it, both ends would be 0; lower + 1 gives the
    // scale a range, which angleOf needs for its division.
    const AxisScale scale = niceScale(lower, top > lower ? top : lower + 1, 5, true);
    const QRectF b = frame.body;
    // A 240-degree dial, open at the bottom.
    const double textH = c.fmSmall.height();
    // Height used: the radius above the centre, half of it below, a
    // quarter of the dial's thickness and the end labels.
    const double radius = std::max(8.0, std::min(b.width() / 2 - 8, (b.height() - textH - 6) / 1.55));
    // Height that the dial does not use is split evenly above and below. In a body 200 wide and
    // 300 high, with text 14 high, the width limits the radius to 92 and the dial starts 68.7
    // below the top.
    const QPointF centre(b.center().x(), b.top() + radius + std::max(0.0, (b.height() - radius * 1.55 - textH - 6) / 2));
    const double thick = std::max(6.0, radius * 0.18);
    // A pen paints half its width to either side of the arc, so the rectangle is drawn in by half
    // the thickness to put the ring's outer edge exactly at radius.
    const QRectF arcRect(centre.x() - radius + thick / 2, centre.y() - radius + thick / 2, 2 * radius - thick,
                         2 * radius - thick);
    // The lower end lies at 210 degrees, lower left, and the upper end at -30, lower right. On a
    // scale of 0 to 100, 50 points straight up at 90 and 25 lies at 150; values beyond the scale
    // stop at its ends.
    auto angleOf = [&](double v) {
        const double t = std::clamp((v - scale.lower) / (scale.upper - scale.lower), 0.0, 1.0);
        return 210.0 - 240.0 * t;
    };
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(c.style.theme == ChartTheme::Dark ? c.tc.grid : c.tc.surface.darker(108), thick, Qt::SolidLine,
                    Qt::FlatCap));
    // drawArc takes sixteenths of a degree, and a negative span runs clockwise.
    c.p.drawArc(arcRect, int(210 * 16), int(-240 * 16));
    const QColor colour = anyTarget ? (value >= target ? c.tc.positive : c.colour(0)) : c.colour(0);
    c.p.setPen(QPen(colour, thick, Qt::SolidLine, Qt::FlatCap));
    const double a0 = angleOf(std::max(scale.lower, 0.0) > value ? value : std::max(scale.lower, 0.0));
    const double a1 = angleOf(value);
    c.p.drawArc(arcRect, int(a0 * 16), int((a1 - a0) * 16));
    if (anyTarget) {
        // The target is a short line across the ring, reaching 3 pixels past it on both sides. The
        // sine is negated as y grows downwards.
        const double rad = qDegreesToRadians(angleOf(target));
        const QPointF dir(std::cos(rad), -std::sin(rad));
        c.p.setPen(QPen(c.tc.text, 2.5, Qt::SolidLine, Qt::RoundCap));
        c.p.drawLine(centre + dir * (radius - thick - 3), centre + dir * (radius + 3));
    }
    // Ends of the scale under the dial.
    c.p.setFont(c.small);
    c.p.setPen(c.tc.mutedText);
    for (double v : {scale.lower, scale.upper}) {
        const double rad = qDegreesToRadians(angleOf(v));
        const QPointF at = centre + QPointF(std::cos(rad), -std::sin(rad)) * (radius - thick / 2);
        const QString text = formatValue(v);
        const double w = c.fmSmall.horizontalAdvance(text) + 4;
        c.p.drawText(QRectF(at.x() - w / 2, at.y() + thick / 2 + 2, w, textH), Qt::AlignCenter, text);
    }
    const double inner = radius - thick;
    // Sizes follow the hole. With inner at 80 the box is 120 by 44, the font at most 36, and the
    // box ends 16 below the centre, just above the target line, which starts at 17.6.
    drawFittedText(c, QRectF(centre.x() - inner * 0.75, centre.y() - inner * 0.35, inner * 1.5, inner * 0.55),
                   formatValue(value), inner * 0.45, c.tc.text, true);
    if (anyTarget && inner > 30) {
        c.p.setFont(c.small);
        c.p.setPen(c.tc.mutedText);
        c.p.drawText(QRectF(centre.x() - inner, centre.y() + inner * 0.22, inner * 2, textH), Qt::AlignCenter,
                     c.fmSmall.elidedText(c.style.targetText + QStringLiteral(": ") + formatValue(target),
                                          Qt::ElideRight, inner * 2));
    }
}

} // namespace tarn::painting
