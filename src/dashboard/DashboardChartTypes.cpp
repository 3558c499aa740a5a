#include "DashboardChartTypes.h"

#include <iterator>

namespace {

struct ChartTypeEntry {
    const char *text;
    int icon;
};

const ChartTypeEntry ChartTypes[] = {
    {"Vertical Bar Chart", 55},
    {"Vertical Stacked Bar Chart", 58},
    {"Horizontal Bar Chart", 49},
    {"Horizontal Stacked Bar Chart", 52},
    {"Line Chart", 78},
    {"Area Chart", 43},
    {"Stacked Area Chart", 46},
    {"Bar and Line Chart", 79},
    {"Stacked Bar and Line Chart", 82},
    {"Waterfall Chart", 113},
    {"Tornado Chart", 101},
    {"Pie Chart", 88},
    {"Donut Chart", 65},
    {"Scatter Chart", 95},
    {"Heatmap", 72},
    {"Treemap", 104},
    {"Value", 110},
    {"Trend", 107},
    {"KPI", 75},
    {"Gauge", 69},
    {"Table", 98},
    {"Pivot Table", 91},
    {"Control", 62},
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
