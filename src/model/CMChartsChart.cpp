#include "CMChartsChart.h"

#include "Localization.h"

#include <array>

namespace {

struct TChartTypeRow {
    const QString *displayName;
    const char *image;
};

const std::array<TChartTypeRow, 23> &ChartTypeRows()
{
    using namespace Localization;
    static const std::array<TChartTypeRow, 23> rows{{
        {&rsChartTypeVerticalBar, "CHARTS_BAR_VERTICAL_64"},
        {&rsChartTypeVerticalStackedBar, "CHARTS_BAR_VERTICAL_STACKED_64"},
        {&rsChartTypeHorizontalBar, "CHARTS_BAR_HORIZONTAL_64"},
        {&rsChartTypeHorizontalStackedBar, "CHARTS_BAR_HORIZONTAL_STACKED_64"},
        {&rsChartTypeLine, "CHARTS_LINE_64"},
        {&rsChartTypeArea, "CHARTS_AREA_64"},
        {&rsChartTypeStackedArea, "CHARTS_AREA_STACKED_64"},
        {&rsChartTypeBarAndLine, "CHARTS_LINEBAR_64"},
        {&rsChartTypeStackedBarAndLine, "CHARTS_LINEBAR_STACKED_64"},
        {&rsChartTypeWaterfall, "CHARTS_WATERFALL_64"},
        {&rsChartTypeTornado, "CHARTS_TORNADO_64"},
        {&rsChartTypePie, "CHARTS_PIE_64"},
        {&rsChartTypeDonut, "CHARTS_DONUT_64"},
        {&rsChartTypeScatter, "CHARTS_SCATTER_64"},
        {&rsChartTypeHeatmap, "CHARTS_HEATMAP_64"},
        {&rsChartTypeTreemap, "CHARTS_TREEMAP_64"},
        {&rsChartTypeValue, "CHARTS_VALUE_64"},
        {&rsChartTypeTrend, "CHARTS_TREND_64"},
        {&rsChartTypeKPI, "CHARTS_KPI_64"},
        {&rsChartTypeGauge, "CHARTS_GAUGE_64"},
        {&rsChartTypeTable, "CHARTS_TABLE_64"},
        {&rsChartTypePivotTable, "CHARTS_PIVOTTABLE_64"},
        {&rsChartTypeControl, "CHARTS_CONTROL_64"},
    }};
    return rows;
}

bool IsChartType(qint32 chartType) { return chartType >= 0 && chartType < qint32(ChartTypeRows().size()); }

} // namespace

QString ObtainChartTypeDisplayName(qint32 chartType)
{
    return IsChartType(chartType) ? *ChartTypeRows()[chartType].displayName : QString();
}

QString ObtainChartTypeImage64Str(qint32 chartType)
{
    return QString::fromLatin1(IsChartType(chartType) ? ChartTypeRows()[chartType].image : ChartTypeRows()[0].image);
}

TCMChartsChart::TCMChartsChart()
    : TCMChartsTrackedObject({.createTime = 8, .modifyTime = 9, .remarks = 15, .usingObjects = 16, .usedByObjects = 17})
{
}

void TCMChartsChart::fetchProperties()
{
    FName_Cache = Name();
    FDisplayName_Cache = FName_Cache;
    FChartType_Cache = ChartType();
    FetchReferenceAndTimeCaches();
    FetchRemarksCache();
}

QString TCMChartsChart::GetObjectTypeString() { return ObtainChartTypeDisplayName(FChartType_Cache); }
