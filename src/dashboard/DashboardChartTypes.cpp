/*
 * Answers three questions about a chart type code, its caption, its icon index and its empty-chart
 * picture name, from one constant table. The three public functions pass the code through the same
 * range check, so they agree on which codes are known and differ only in what they return for an
 * unknown one.
 */
#include "DashboardChartTypes.h"

#include "Localization.h"

#include <iterator>

namespace {

struct ChartTypeEntry {
    // Holds the address of the caption, not its text, so each lookup reads what the localization
    // string contains at that moment.
    const QString *text;
    int icon;
    const char *emptyPicture;
};

// The position in the table is the chart type code: 0 is the vertical bar, 11 the pie and 22 the
// control. Inserting or reordering rows therefore changes the meaning of every code behind them.
const ChartTypeEntry ChartTypes[] = {
    {&Localization::rsChartTypeVerticalBar, 55, "CHARTTYPE_BAR_VERTICAL"},
    {&Localization::rsChartTypeVerticalStackedBar, 58, "CHARTTYPE_BAR_VERTICAL_STACKED"},
    {&Localization::rsChartTypeHorizontalBar, 49, "CHARTTYPE_BAR_HORIZONTAL"},
    {&Localization::rsChartTypeHorizontalStackedBar, 52, "CHARTTYPE_BAR_HORIZONTAL_STACKED"},
    {&Localization::rsChartTypeLine, 78, "CHARTTYPE_LINE"},
    {&Localization::rsChartTypeArea, 43, "CHARTTYPE_AREA"},
    {&Localization::rsChartTypeStackedArea, 46, "CHARTTYPE_AREA_STACKED"},
    {&Localization::rsChartTypeBarAndLine, 79, "CHARTTYPE_LINEBAR"},
    {&Localization::rsChartTypeStackedBarAndLine, 82, "CHARTTYPE_LINEBAR_STACKED"},
    {&Localization::rsChartTypeWaterfall, 113, "CHARTTYPE_WATERFALL"},
    {&Localization::rsChartTypeTornado, 101, "CHARTTYPE_TORNADO"},
    {&Localization::rsChartTypePie, 88, "CHARTTYPE_PIE"},
    {&Localization::rsChartTypeDonut, 65, "CHARTTYPE_DONUT"},
    {&Localization::rsChartTypeScatter, 95, "CHARTTYPE_SCATTER"},
    {&Localization::rsChartTypeHeatmap, 72, "CHARTTYPE_HEATMAP"},
    {&Localization::rsChartTypeTreemap, 104, "CHARTTYPE_TREEMAP"},
    {&Localization::rsChartTypeValue, 110, "CHARTTYPE_VALUE"},
    {&Localization::rsChartTypeTrend, 107, "CHARTTYPE_TREND"},
    {&Localization::rsChartTypeKPI, 75, "CHARTTYPE_KPI"},
    {&Localization::rsChartTypeGauge, 69, "CHARTTYPE_GAUGE"},
    {&Localization::rsTable, 98, "CHARTTYPE_TABLE"},
    {&Localization::rsChartTypePivotTable, 91, "CHARTTYPE_PIVOTTABLE"},
    {&Localization::rsChartTypeControl, 62, "CHARTTYPE_CONTROL"},
};

const ChartTypeEntry *entry(int ChartType)
{
    // The size is cast to int so that the comparison stays signed. With 23 rows, 22 is the last
    // code accepted, while 23 and -1 give null.
    if (ChartType < 0 || ChartType >= int(std::size(ChartTypes)))
        return nullptr;
    return &ChartTypes[ChartType];
}

} // namespace

QString ObtainChartTypeName(int ChartType)
{
    const ChartTypeEntry *e = entry(ChartType);
    return e ? *e->text : QString();
}

int ObtainChartTypeImageIndex(int ChartType)
{
    const ChartTypeEntry *e = entry(ChartType);
    return e ? e->icon : -1;
}

QString ObtainEmptyChartImageName(int ChartType)
{
    const ChartTypeEntry *e = entry(ChartType);
    return e ? QString::fromLatin1(e->emptyPicture) : QString();
}
