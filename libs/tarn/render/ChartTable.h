// The plain values a chart is drawn from: the result table of a chart's
// query and the chart's look. Nothing here refers to the core library; the
// charts library receives the table as plain values and hands it to the
// renderer as they are.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace tarn {

// What a column means to the chart.
//  Dimension          groups the rows: the category axis, the slices of a
//                     pie, the rows of a pivot, the items of a control.
//  Series             splits every category into series (one per distinct
//                     value); a pivot's columns.
//  Measure            a value drawn against the categories. Scatter takes
//                     the first measure as x, the second as y and a third,
//                     when present, as the point's size.
//  SecondaryMeasure   a value drawn as a line on the second axis of the
//                     bar-and-line charts.
//  Target             what a KPI or a gauge is measured against.
enum class ColumnRole : std::uint8_t { Dimension, Series, Measure, SecondaryMeasure, Target };

// How a column's values are read and shown.
enum class ColumnType : std::uint8_t { Number, Text, DateTime };

struct ChartColumn {
    QString name;
    ColumnRole role = ColumnRole::Dimension;
    ColumnType type = ColumnType::Text;
};

// One row per group, each row holding one value per column in column order.
// A missing value is a null QVariant. Numbers may be any numeric QVariant
// or a text that reads as a number; date-times are QDateTime or QDate.
struct ChartTable {
    QList<ChartColumn> columns;
    QList<QList<QVariant>> rows;
};

// The chart-type codes, 0 to 22, as the interface numbers them.
enum class ChartType : std::int32_t {
    VerticalBar = 0,
    VerticalStackedBar = 1,
    HorizontalBar = 2,
    HorizontalStackedBar = 3,
    Line = 4,
    Area = 5,
    StackedArea = 6,
    BarAndLine = 7,
    StackedBarAndLine = 8,
    Waterfall = 9,
    Tornado = 10,
    Pie = 11,
    Donut = 12,
    Scatter = 13,
    Heatmap = 14,
    Treemap = 15,
    Value = 16,
    Trend = 17,
    Kpi = 18,
    Gauge = 19,
    Table = 20,
    PivotTable = 21,
    Control = 22,
};
inline constexpr int ChartTypeCount = 23;

enum class ChartTheme : std::uint8_t { Light, Dark };

// How a chart looks. colorTemplate is a TCMChartsColorSeriesTemplate
// ordinal: 1 to 8 are the eight palettes, 0 (unknown) and anything else
// draws with the first one.
struct ChartStyle {
    ChartType type = ChartType::VerticalBar;
    std::uint32_t colorTemplate = 1;
    // The chart's own colours of its first series, before the palette's.
    QList<QColor> seriesColors;
    ChartTheme theme = ChartTheme::Light;
    QString title;

    // Stacks the bars of the vertical and horizontal bar charts (0, 2),
    // the bars of the bar-and-line chart (7) and the area chart (5); the
    // stacked chart types stack whatever this says.
    bool stacked = false;
    // Lays the vertical bar charts (0, 1) on their side; the horizontal
    // chart types are horizontal whatever this says.
    bool horizontal = false;
    // Values written on bars, points, slices and cells where they fit.
    bool valueLabels = false;
    bool legend = true;
    // The value axis's grid lines (the zero line and the axes themselves
    // are drawn either way).
    bool gridLines = true;
    // Titles written below the horizontal axis and along the vertical one
    // of the charts that have axes; empty for none.
    QString xAxisTitle;
    QString yAxisTitle;

    // The first row a table shows, for a table scrolled in a place too
    // small for all its rows; 0 shows them from the top.
    int firstRow = 0;

    // The items of a control chart drawn as chosen (compared as texts).
    QList<QVariant> selectedValues;

    // Texts the chart writes itself; the caller hands translated ones.
    QString noDataText = QStringLiteral("No data");
    QString totalText = QStringLiteral("Total");
    QString grandTotalText = QStringLiteral("Grand Total");
    QString targetText = QStringLiteral("Target");
};

} // namespace tarn
