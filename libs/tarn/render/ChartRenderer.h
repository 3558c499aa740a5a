// Draws a chart from its result table with QPainter, onto anything a
// QPainter paints: a view, an image, a PDF, an SVG or a printer.
//
// Which columns each chart type reads (roles of ChartTable.h):
//   0-3 bars, 4 line, 5 area, 6 stacked area: the dimensions make the
//       categories (joined with " / " when there are several); each
//       distinct series value, times each measure, makes one series.
//   7-8 bar and line: as the bars; the secondary measures are lines on a
//       second axis at the right (without one, the last of two or more
//       measures is the line).
//   9 waterfall: each category's first measure is a step; a total ends it.
//   10 tornado: the first two series (or measures) to the left and right.
//   11 pie, 12 donut: one slice per category, sized by the first measure,
//       with its percentage.
//   13 scatter: measures x, y and optionally size; series or the first
//       dimension colour the points.
//   14 heatmap: first dimension across, series (or the second dimension)
//       down, the first measure as the cell's colour.
//   15 treemap: one rectangle per category, sized by the first measure.
//   16 value: the first measure of the first row.
//   17 trend: the last row's first measure, its change against the row
//       before and a sparkline of all rows.
//   18 KPI: the first measure's total against the target's total.
//   19 gauge: the first measure's total on a dial up to the target (or a
//       round number above the value).
//   20 table: every column as it comes.
//   21 pivot: dimensions down, series across, the first measure in the
//       cells, with grand totals of rows and columns.
//   22 control: the distinct values of the first dimension as choosable
//       items; hitTest tells which one lies under a point.
// Any chart whose table has no rows or lacks the columns it needs shows
// the style's no-data text.
#pragma once

#include "ChartTable.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QVariant>

class QIODevice;
class QPainter;
class QPaintDevice;

namespace tarn {

// Draws the chart into rect, in the painter's logical coordinates, taken
// as pixels at 96 dots per inch (fonts and pens are sized in them). The
// painter's state is restored afterwards.
void renderChart(QPainter &painter, const QRectF &rect, const ChartTable &table, const ChartStyle &style);

// The height the chart needs at page's width to show all it holds: a table
// runs on for as many rows as it has; every other chart, and a table whose
// rows fit, takes the page's own height.
double chartRunningHeight(const ChartTable &table, const ChartStyle &style, const QSizeF &page);

// How many rows of a table chart of that size shows at once; every row
// for the other charts.
int chartRowsShown(const ChartTable &table, const ChartStyle &style, const QSizeF &size);

// Draws the chart over the whole device (a widget, image, PDF writer,
// SVG generator or printer), scaled from 96 dots per inch to the device's
// resolution so that it looks the same on each. False when no painter can
// be opened on the device.
bool renderChart(QPaintDevice &device, const ChartTable &table, const ChartStyle &style);

// A snapshot of size logical pixels at the given device pixel ratio.
QImage renderChartImage(const ChartTable &table, const ChartStyle &style, const QSize &size,
                        qreal devicePixelRatio = 1.0);

// One PDF page holding the chart, sizeInPixels at 96 dots per inch.
bool writeChartPdf(QIODevice &output, const ChartTable &table, const ChartStyle &style,
                   const QSize &sizeInPixels);

// An SVG document of the chart.
bool writeChartSvg(QIODevice &output, const ChartTable &table, const ChartStyle &style,
                   const QSize &sizeInPixels);

// What lies under a point of a chart drawn into rect with the same table
// and style. Only a control chart's items answer: index is the item's
// place among the distinct values, value the value itself.
struct ChartHit {
    bool hit = false;
    int index = -1;
    QVariant value;
    QString text;
};
ChartHit hitTest(const ChartTable &table, const ChartStyle &style, const QRectF &rect, const QPointF &point);

} // namespace tarn
