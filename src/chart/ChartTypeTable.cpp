/*
 * Maps a chart type code to its fixed entry of code, picture name and caption. The lookup is a
 * range check followed by direct indexing into one static table, and entries are handed out as
 * pointers into it, which callers must not delete.
 */
#include "ChartTypeTable.h"

#include "Localization.h"

#include <array>

// The entry stores a pointer to the localized text, so the caption is read at the time of the
// call.
QString TChartTypeEntry::Caption() const { return *CaptionText; }

using namespace Localization;

namespace {

const std::array<TChartTypeEntry, ChartTypeCount> &entries()
{
    // Each row must stand at the index equal to its code, because the lookup goes by position and
    // never compares the code.
    static const std::array<TChartTypeEntry, ChartTypeCount> table{{
        {0, "CHARTTYPE_BAR_VERTICAL", &rsChartTypeVerticalBar},
        {1, "CHARTTYPE_BAR_VERTICAL_STACKED", &rsChartTypeVerticalStackedBar},
        {2, "CHARTTYPE_BAR_HORIZONTAL", &rsChartTypeHorizontalBar},
        {3, "CHARTTYPE_BAR_HORIZONTAL_STACKED", &rsChartTypeHorizontalStackedBar},
        {4, "CHARTTYPE_LINE", &rsChartTypeLine},
        {5, "CHARTTYPE_AREA", &rsChartTypeArea},
        {6, "CHARTTYPE_AREA_STACKED", &rsChartTypeStackedArea},
        {7, "CHARTTYPE_LINEBAR", &rsChartTypeBarAndLine},
        {8, "CHARTTYPE_LINEBAR_STACKED", &rsChartTypeStackedBarAndLine},
        {9, "CHARTTYPE_WATERFALL", &rsChartTypeWaterfall},
        {10, "CHARTTYPE_TORNADO", &rsChartTypeTornado},
        {11, "CHARTTYPE_PIE", &rsChartTypePie},
        {12, "CHARTTYPE_DONUT", &rsChartTypeDonut},
        {13, "CHARTTYPE_SCATTER", &rsChartTypeScatter},
        {14, "CHARTTYPE_HEATMAP", &rsChartTypeHeatmap},
        {15, "CHARTTYPE_TREEMAP", &rsChartTypeTreemap},
        {16, "CHARTTYPE_VALUE", &rsChartTypeValue},
        {17, "CHARTTYPE_TREND", &rsChartTypeTrend},
        {18, "CHARTTYPE_KPI", &rsChartTypeKPI},
        {19, "CHARTTYPE_GAUGE", &rsChartTypeGauge},
        {20, "CHARTTYPE_TABLE", &rsChartTypeTable},
        {21, "CHARTTYPE_PIVOTTABLE", &rsChartTypePivotTable},
        {22, "CHARTTYPE_CONTROL", &rsChartTypeControl},
    }};
    return table;
}

} // namespace

const TChartTypeEntry *FindChartTypeEntry(qint32 code)
{
    // Negative codes are refused before the cast to an unsigned index, where -1 would become a
    // huge number. Callers must expect null for an unknown code.
    if (code < 0 || code >= ChartTypeCount)
        return nullptr;
    return &entries()[std::size_t(code)];
}
