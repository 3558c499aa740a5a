/*
 * Turns a result table and a style into a drawn chart on a painter, a device, an image, a PDF or
 * an SVG. The image, PDF and SVG functions set up their target and end in one of the two
 * renderChart overloads; the device overload scales its painter and calls the painter overload,
 * which wraps painter and style in a Ctx for drawChart. There the chart type picks the drawing
 * function, once the table is known to hold what that type reads. The measuring functions and
 * hitTest open a painter on a one-pixel image, so that layout works with the fonts of drawing.
 */
#include "ChartRenderer.h"

#include "ChartPainting.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace tarn {

namespace {

using namespace painting;

bool hasRole(const ChartTable &t, ColumnRole role)
{
    return !columnsWithRole(t, role).isEmpty();
}

// Fills the background before any check, so that the no-data text stands on the theme's colour
// too. The checks go from general to particular: an empty table, the columns a type needs, and
// last the pivoted data.
void drawChart(Ctx &c, const QRectF &rect, const ChartTable &table)
{
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.tc.background);
    c.p.drawRect(rect);

    auto noData = [&] {
        const Frame frame = layoutFrame(c, rect, {});
        drawTitle(c, frame);
        drawNoData(c, frame.body);
    };
    if (table.rows.isEmpty() || table.columns.isEmpty())
        return noData();
    const QList<int> measures = columnsWithRole(table, ColumnRole::Measure);
    const ChartType type = c.style.type;
    // The types named here return from this switch and read the table itself; those that reach
    // default are drawn from pivoted data below. A new type that needs the raw table must get its
    // case here, or it ends as a category chart.
    switch (type) {
    case ChartType::Table:
        return drawTable(c, rect, table);
    case ChartType::Control:
        if (!hasRole(table, ColumnRole::Dimension))
            return noData();
        return drawControl(c, rect, table);
    case ChartType::Scatter:
        // A point needs both an x and a y, so a single measure is not enough.
        if (measures.size() < 2)
            return noData();
        return drawScatter(c, rect, table);
    case ChartType::Heatmap:
        if (measures.isEmpty() || !hasRole(table, ColumnRole::Dimension))
            return noData();
        return drawHeatmap(c, rect, table);
    case ChartType::Value:
    case ChartType::Trend:
    case ChartType::Kpi:
    case ChartType::Gauge:
        // One guard serves all four types, since each is handed measures.first(), which must not
        // be called on an empty list.
        if (measures.isEmpty())
            return noData();
        if (type == ChartType::Value)
            return drawValueChart(c, rect, table, measures.first());
        if (type == ChartType::Trend)
            return drawTrend(c, rect, table, measures.first());
        if (type == ChartType::Kpi)
            return drawKpi(c, rect, table, measures.first());
        return drawGauge(c, rect, table, measures.first());
    default:
        break;
    }

    const bool firstOnly = type == ChartType::Pie || type == ChartType::Donut || type == ChartType::Waterfall ||
                           type == ChartType::PivotTable;
    // Secondary measures belong to the second axis, which only the
    // bar-and-line charts have.
    const bool barLine = type == ChartType::BarAndLine || type == ChartType::StackedBarAndLine;
    const PivotedData data = firstOnly ? pivotFirstMeasure(table) : pivotTable(table, barLine);
    if (data.isEmpty())
        return noData();
    switch (type) {
    case ChartType::Waterfall:
        return drawWaterfall(c, rect, data);
    case ChartType::Tornado:
        return drawTornado(c, rect, data);
    case ChartType::Pie:
    case ChartType::Donut: {
        // Slices are shares of a positive total, so one finite value above zero must be there. The
        // values 0, -3 and NaN give the no-data text; 0, -3 and 5 go on to drawPie.
        bool positive = false;
        for (double v : data.series.first().values)
            positive = positive || (std::isfinite(v) && v > 0);
        if (!positive)
            return noData();
        return drawPie(c, rect, data, type == ChartType::Donut);
    }
    case ChartType::Treemap:
        return drawTreemap(c, rect, data);
    case ChartType::PivotTable:
        return drawPivot(c, rect, table, data);
    default:
        return drawCategoryChart(c, rect, data);
    }
}

} // namespace

void renderChart(QPainter &painter, const QRectF &rect, const ChartTable &table, const ChartStyle &style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Intersecting respects a clip the caller has already set: the chart shows only where that
    // clip and rect overlap.
    painter.setClipRect(rect, Qt::IntersectClip);
    painting::Ctx c(painter, style);
    drawChart(c, rect, table);
    painter.restore();
}

double chartRunningHeight(const ChartTable &table, const ChartStyle &style, const QSizeF &page)
{
    if (style.type != ChartType::Table || table.rows.isEmpty() || table.columns.isEmpty() || page.isEmpty())
        return page.height();
    // Measured as drawn: the fonts of a painter on a small image at the
    // same 96 dots per inch.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&probe);
    const painting::Ctx c(painter, style);
    return painting::tableHeight(c, QRectF(QPointF(0, 0), page), table);
}

int chartRowsShown(const ChartTable &table, const ChartStyle &style, const QSizeF &size)
{
    // Without a table to lay out, or a size to lay it out in, the answer is the plain row count,
    // which is 0 for a table with no rows.
    if (style.type != ChartType::Table || table.rows.isEmpty() || table.columns.isEmpty() || size.isEmpty())
        return int(table.rows.size());
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&probe);
    const painting::Ctx c(painter, style);
    return painting::tableRowsShown(c, QRectF(QPointF(0, 0), size), table);
}

bool renderChart(QPaintDevice &device, const ChartTable &table, const ChartStyle &style)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A device of 192 dots per inch and 1600 dots width gives a scale of 2 and a chart 800 units
    // wide. A device that reports no resolution is drawn unscaled.
    const double scale = device.logicalDpiX() > 0 ? device.logicalDpiX() / 96.0 : 1.0;
    painter.scale(scale, scale);
    renderChart(painter, QRectF(0, 0, device.width() / scale, device.height() / scale), table, style);
    // The PDF and SVG engines complete their document when the painter ends, so this result
    // belongs to the success of the whole drawing.
    return painter.end();
}

QImage renderChartImage(const ChartTable &table, const ChartStyle &style, const QSize &size, qreal devicePixelRatio)
{
    if (size.isEmpty())
        return QImage();
    // A ratio of zero or less counts as 1. A size of 400 by 300 at ratio 2 makes 800 by 600
    // pixels, while the painter still works in 400 by 300.
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage image(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised pixels, so it is filled before anything is blended onto it.
    image.fill(themeColors(style.theme).background);
    QPainter painter(&image);
    // The painter overload is called directly because QImage::width() counts device pixels, and
    // the device overload would take the chart's size from those.
    renderChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), table, style);
    painter.end();
    return image;
}

bool writeChartPdf(QIODevice &output, const ChartTable &table, const ChartStyle &style, const QSize &sizeInPixels)
{
    if (sizeInPixels.isEmpty())
        return false;
    QPdfWriter writer(&output);
    // At 96 dots per inch the device overload's scale is 1. The page size below is in points, 72
    // to the inch, so 960 pixels become 720 points, and with zero margins the writer is 960 dots
    // wide again.
    writer.setResolution(96);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(
        QPageSize(QSizeF(sizeInPixels.width() * 72.0 / 96.0, sizeInPixels.height() * 72.0 / 96.0), QPageSize::Point));
    writer.setTitle(style.title);
    return renderChart(writer, table, style);
}

bool writeChartSvg(QIODevice &output, const ChartTable &table, const ChartStyle &style, const QSize &sizeInPixels)
{
    if (sizeInPixels.isEmpty())
        return false;
    QSvgGenerator generator;
    generator.setOutputDevice(&output);
    // The resolution gives a scale of 1, and the view box equals the size, so one SVG unit is one
    // chart pixel.
    generator.setResolution(96);
    generator.setSize(sizeInPixels);
    generator.setViewBox(QRect(QPoint(0, 0), sizeInPixels));
    generator.setTitle(style.title);
    return renderChart(generator, table, style);
}

ChartHit hitTest(const ChartTable &table, const ChartStyle &style, const QRectF &rect, const QPointF &point)
{
    ChartHit hit;
    if (style.type != ChartType::Control || table.rows.isEmpty())
        return hit;
    // Layout needs the same fonts as drawing; no painter is needed for it.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painting::Ctx c(painter, style);
    const painting::ControlLayout layout = painting::layoutControl(c, rect, table);
    // The first box that contains the point wins and ends the search. With no match, hit stays
    // false and index stays -1.
    for (int i = 0; i < layout.items.size(); ++i) {
        if (layout.items[i].box.contains(point)) {
            hit.hit = true;
            hit.index = i;
            hit.value = layout.items[i].value;
            hit.text = layout.items[i].text;
            break;
        }
    }
    return hit;
}

} // namespace tarn
