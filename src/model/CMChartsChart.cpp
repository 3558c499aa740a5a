/*
 * Maps a chart's type number to its display name, icons and pictures, and keeps a chart object's
 * cached facts up to date. The lookups share one table in which the row position is the type
 * number, and each checks the range before indexing. Results for an unknown type differ by
 * function, so callers should not expect one common failure value. A chart caches its type during
 * a fetch and later names itself from that cache through the same table.
 */
#include "CMChartsChart.h"

#include "Localization.h"

#include <array>

namespace {

struct TChartTypeRow {
    // A pointer and not a copy, so each lookup reads the current text even if the localized string
    // changes after the table is built.
    const QString *displayName;
    const char *image;
    // The picture of a chart of the type that has no snapshot yet.
    const char *emptyPicture;
    // The icons in the 16 x 16 image list by display status (0, 1, 2).
    std::array<qint32, 3> icons;
};

// The order of rows is the mapping: 0 is the vertical bar, 4 the line and 22 the control.
// Inserting a row in the middle renumbers every later type.
const std::array<TChartTypeRow, 23> &ChartTypeRows()
{
    using namespace Localization;
    // The size must match the rows. With fewer rows than 23, the rest would hold null pointers and
    // still pass IsChartType().
    static const std::array<TChartTypeRow, 23> rows{{
        {&rsChartTypeVerticalBar, "CHARTS_BAR_VERTICAL_64", "CHARTS_CHART_BAR_VERTICAL_NOITEM", {55, 56, 57}},
        {&rsChartTypeVerticalStackedBar, "CHARTS_BAR_VERTICAL_STACKED_64", "CHARTS_CHART_BAR_VERTICAL_STACKED_NOITEM", {58, 59, 60}},
        {&rsChartTypeHorizontalBar, "CHARTS_BAR_HORIZONTAL_64", "CHARTS_CHART_BAR_HORIZONTAL_NOITEM", {49, 50, 51}},
        {&rsChartTypeHorizontalStackedBar, "CHARTS_BAR_HORIZONTAL_STACKED_64", "CHARTS_CHART_BAR_HORIZONTAL_STACKED_NOITEM", {52, 53, 54}},
        {&rsChartTypeLine, "CHARTS_LINE_64", "CHARTS_CHART_LINE_NOITEM", {78, 85, 86}},
        {&rsChartTypeArea, "CHARTS_AREA_64", "CHARTS_CHART_AREA_NOITEM", {43, 44, 45}},
        {&rsChartTypeStackedArea, "CHARTS_AREA_STACKED_64", "CHARTS_CHART_AREA_STACKED_NOITEM", {46, 47, 48}},
        {&rsChartTypeBarAndLine, "CHARTS_LINEBAR_64", "CHARTS_CHART_LINEBAR_NOITEM", {79, 80, 81}},
        {&rsChartTypeStackedBarAndLine, "CHARTS_LINEBAR_STACKED_64", "CHARTS_CHART_LINEBAR_STACKED_NOITEM", {82, 83, 84}},
        {&rsChartTypeWaterfall, "CHARTS_WATERFALL_64", "CHARTS_CHART_WATERFALL_NOITEM", {113, 114, 115}},
        {&rsChartTypeTornado, "CHARTS_TORNADO_64", "CHARTS_CHART_TORNADO_NOITEM", {101, 102, 103}},
        {&rsChartTypePie, "CHARTS_PIE_64", "CHARTS_CHART_PIE_NOITEM", {88, 89, 90}},
        {&rsChartTypeDonut, "CHARTS_DONUT_64", "CHARTS_CHART_DONUT_NOITEM", {65, 66, 67}},
        {&rsChartTypeScatter, "CHARTS_SCATTER_64", "CHARTS_CHART_SCATTER_NOITEM", {95, 96, 97}},
        {&rsChartTypeHeatmap, "CHARTS_HEATMAP_64", "CHARTS_CHART_HEATMAP_NOITEM", {72, 73, 74}},
        {&rsChartTypeTreemap, "CHARTS_TREEMAP_64", "CHARTS_CHART_TREEMAP_NOITEM", {104, 105, 106}},
        {&rsChartTypeValue, "CHARTS_VALUE_64", "CHARTS_CHART_VALUE_NOITEM", {110, 111, 112}},
        {&rsChartTypeTrend, "CHARTS_TREND_64", "CHARTS_CHART_TREND_NOITEM", {107, 108, 109}},
        {&rsChartTypeKPI, "CHARTS_KPI_64", "CHARTS_CHART_KPI_NOITEM", {75, 76, 77}},
        {&rsChartTypeGauge, "CHARTS_GAUGE_64", "CHARTS_CHART_GAUGE_NOITEM", {69, 70, 71}},
        {&rsChartTypeTable, "CHARTS_TABLE_64", "CHARTS_CHART_TABLE_NOITEM", {98, 99, 100}},
        {&rsChartTypePivotTable, "CHARTS_PIVOTTABLE_64", "CHARTS_CHART_PIVOTTABLE_NOITEM", {91, 92, 93}},
        {&rsChartTypeControl, "CHARTS_CONTROL_64", "CHARTS_CONTROL_CHART_NOITEM", {62, 63, 64}},
    }};
    return rows;
}

bool IsChartType(qint32 chartType) { return chartType >= 0 && chartType < qint32(ChartTypeRows().size()); }

} // namespace

qint32 ObtainChartType(void *chart)
{
    TCMChartsChart wrapper;
    wrapper.FCCHandle = chart;
    // Declared after the wrapper, so it is released first, once the return value has been read.
    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
    return wrapper.ChartType();
}

QString ObtainChartTypeDisplayName(qint32 chartType)
{
    return IsChartType(chartType) ? *ChartTypeRows()[chartType].displayName : QString();
}

QString ObtainEmptyChartTypeImageName(qint32 chartType)
{
    return IsChartType(chartType) ? QString::fromLatin1(ChartTypeRows()[chartType].emptyPicture) : QString();
}

qint32 ObtainChartTypeImageIndex(qint32 chartType, qint32 displayStatus)
{
    // An unknown type gives -1, but an unknown status falls back to icon 0. For type 4, status 1
    // gives 85 and status 7 gives 78.
    if (!IsChartType(chartType))
        return -1;
    const auto &icons = ChartTypeRows()[chartType].icons;
    return icons[displayStatus >= 0 && displayStatus < 3 ? displayStatus : 0];
}

QString ObtainChartTypeImage64Str(qint32 chartType)
{
    // Unlike the name lookups, an unknown type gets the vertical bar's picture and not an empty
    // string.
    return QString::fromLatin1(IsChartType(chartType) ? ChartTypeRows()[chartType].image : ChartTypeRows()[0].image);
}

TCMChartsChart::TCMChartsChart()
    : TCMChartsTrackedObject({.createTime = 8, .modifyTime = 9, .remarks = 15, .usingObjects = 16, .usedByObjects = 17})
{
}

void TCMChartsChart::fetchProperties()
{
    // Reads properties without opening a bracket, so the caller must hold one. The name comes
    // first because the display name is copied from its cache.
    FName_Cache = Name();
    FDisplayName_Cache = FName_Cache;
    FChartType_Cache = ChartType();
    FetchReferenceAndTimeCaches();
    FetchRemarksCache();
}

// Uses the cached type, so it needs no bracket but reflects the last fetch.
QString TCMChartsChart::GetObjectTypeString() { return ObtainChartTypeDisplayName(FChartType_Cache); }
