// TCMChartsChart: a chart of an open charts workspace, with its dimension
// and measure field lists; TCMChartsDashboardChart: a chart placed on a
// dashboard. Also the display name and picture of each chart type.
#pragma once

#include "CMChartsObject.h"

#include <QStringList>

// The core type of a chart field, the element of the dimension and measure
// lists.
inline constexpr qint32 ChartsChartFieldObjectType = 81;

// The type code of the chart behind the handle, read under its own access.
qint32 ObtainChartType(void *chart);
// The display name of a chart type code 0 .. 22; empty for any other code.
QString ObtainChartTypeDisplayName(qint32 chartType);
// The resource name of the picture of a chart of the type that has no
// snapshot yet; empty for any other code.
QString ObtainEmptyChartTypeImageName(qint32 chartType);
// The icon of a chart of the type in the 16 x 16 image list for its display
// status (0 normal, 1 and 2 its marked states); -1 for any other code.
qint32 ObtainChartTypeImageIndex(qint32 chartType, qint32 displayStatus);
// The 64-pixel picture of a chart type; the vertical bar chart's for any
// other code.
QString ObtainChartTypeImage64Str(qint32 chartType);

class TCMChartsChart : public TCMChartsTrackedObject {
public:
    TCMChartsChart();

    // ---- Caches
    qint32 FChartType_Cache = 0;

    // ---- Properties (the caller holds a bracket)
    void *DataSource() { return GetObjectProp(3); }
    qint32 DimensionsCount() { return GetListCountProp(5); }
    void *Dimensions(qint32 index) { return readObject(5, index); }
    qint32 MeasuresCount() { return GetListCountProp(6); }
    void *Measures(qint32 index) { return readObject(6, index); }
    qint32 ChartType() { return GetEnumProp(7); }
    void *HavingFilters() { return GetObjectProp(10); }
    void *Filters() { return GetObjectProp(11); }
    void *Sorts() { return GetObjectProp(12); }
    QString FieldMinValue() { return GetStringProp(13); }
    QString FieldMaxValue() { return GetStringProp(14); }
    // The root of the chart's property panel (an interface pointer the core
    // library keeps, not a handle of the document).
    void *PropertiesScrollBox() { return readInterface(18, -1); }
    void *DashboardForPresent() { return GetObjectProp(19); }

    // ---- Field lists (inside a read-write bracket)
    // A new chart field at index; its handle.
    void *addDimension(qint32 index) { return insertNewObject(5, ChartsChartFieldObjectType, index); }
    void *addMeasure(qint32 index) { return insertNewObject(6, ChartsChartFieldObjectType, index); }
    // The core library disposes of the removed fields at once.
    void removeDimensionAtIndex(qint32 index) { removeObjectAtIndex(5, index, false); }
    void removeMeasureAtIndex(qint32 index) { removeObjectAtIndex(6, index, false); }
    void removeAllDimensions() { removeAllObjects(5, false); }
    void removeAllMeasures() { removeAllObjects(6, false); }
    void reorderDimension(qint32 itemIndex, qint32 newIndex) { reorderObject(5, itemIndex, newIndex); }
    void reorderMeasure(qint32 itemIndex, qint32 newIndex) { reorderObject(6, itemIndex, newIndex); }

    void fetchProperties() override;
    // The display name of the cached chart type.
    QString GetObjectTypeString() override;
};

class TCMChartsDashboardChart : public TCMChartsObject {
public:
    TCMChartsDashboardChart() = default;

    // The chart it shows.
    void *SourceChart() { return GetObjectProp(21); }
};
