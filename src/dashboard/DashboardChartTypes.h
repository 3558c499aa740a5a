// The chart types as the dashboard designer's chart list shows them: the
// caption and the index of the icon in the 16-pixel image list.
#pragma once

#include <QString>

// Empty for a code outside 0 to 22.
QString ObtainChartTypeName(int ChartType);
// -1 for a code outside 0 to 22.
int ObtainChartTypeImageIndex(int ChartType);
