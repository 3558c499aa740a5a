#include "DashboardChartTypes.h"

#include <iterator>

namespace {

struct ChartTypeEntry {
    const char *text;
    int icon;
    const char *emptyPicture;
};

const ChartTypeEntry ChartTypes[] = {
    {"Vertical Bar Chart", 55, "CHARTTYPE_BAR_VERTICAL"},
    {"Vertical Stacked Bar Chart", 58, "CHARTTYPE_BAR_VERTICAL_STACKED"},
    {"Horizontal Bar Chart", 49, "CHARTTYPE_BAR_HORIZONTAL"},
    {"Horizontal Stacked Bar Chart", 52, "CHARTTYPE_BAR_HORIZONTAL_STACKED"},
    {"Line Chart", 78, "CHARTTYPE_LINE"},
    {"Area Chart", 43, "CHARTTYPE_AREA"},
    {"Stacked Area Chart", 46, "CHARTTYPE_AREA_STACKED"},
    {"Bar and Line Chart", 79, "CHARTTYPE_LINEBAR"},
    {"Stacked Bar and Line Chart", 82, "CHARTTYPE_LINEBAR_STACKED"},
    {"Waterfall Chart", 113, "CHARTTYPE_WATERFALL"},
    {"Tornado Chart", 101, "CHARTTYPE_TORNADO"},
    {"Pie Chart", 88, "CHARTTYPE_PIE"},
    {"Donut Chart", 65, "CHARTTYPE_DONUT"},
    {"Scatter Chart", 95, "CHARTTYPE_SCATTER"},
    {"Heatmap", 72, "CHARTTYPE_HEATMAP"},
    {"Treemap", 104, "CHARTTYPE_TREEMAP"},
    {"Value", 110, "CHARTTYPE_VALUE"},
    {"Trend", 107, "CHARTTYPE_TREND"},
    {"KPI", 75, "CHARTTYPE_KPI"},
    {"Gauge", 69, "CHARTTYPE_GAUGE"},
    {"Table", 98, "CHARTTYPE_TABLE"},
    {"Pivot Table", 91, "CHARTTYPE_PIVOTTABLE"},
    {"Control", 62, "CHARTTYPE_CONTROL"},
};

const ChartTypeEntry *entry(int ChartType)
{
    if (ChartType < 0 || ChartType >= int(std::size(ChartTypes)))
        return nullptr;
    return &ChartTypes[ChartType];
}

} // namespace

QString ObtainChartTypeName(int ChartType)
{
    const ChartTypeEntry *e = entry(ChartType);
    return e ? QString::fromLatin1(e->text) : QString();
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
