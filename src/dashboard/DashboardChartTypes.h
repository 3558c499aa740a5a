// The chart types as the dashboard designer's chart list shows them: the
// caption, the index of the icon in the 16-pixel image list, and the picture
// of a chart of the type that has not drawn yet.
#pragma once

#include <QString>

// Empty for a code outside 0 to 22.
QString ObtainChartTypeName(int ChartType);
// -1 for a code outside 0 to 22.
int ObtainChartTypeImageIndex(int ChartType);
// The resource name of the picture of a chart without a picture of its own;
// empty for a code outside 0 to 22.
QString ObtainEmptyChartImageName(int ChartType);
