// TCMChartsDashboard: a dashboard of an open charts workspace.
#pragma once

#include "CMChartsObject.h"

#include <QStringList>

class TCMChartsDashboard : public TCMChartsTrackedObject {
public:
    TCMChartsDashboard();

    // ---- Properties (the caller holds a bracket)
    // The charts library's page diagram shown, and its dashboard.
    qint64 CurrentDiagram() { return GetInt64Prop(4); }
    void setCurrentDiagram(qint64 value) { SetInt64Prop(4, value); }
    qint64 DVDashboard() { return GetInt64Prop(5); }
    // The same two as the pointers they are.
    void *GetCurrentDiagram() { return readInterface(4, -1); }
    void *GetDVDashboard() { return readInterface(5, -1); }
    bool HasLiveDataSources() { return GetBoolProp(8); }
    // Unix seconds, UTC.
    qint64 DataSourcesEarliestUpdateTime() { return GetInt64Prop(9); }
    // Like CreateTime; empty for 0.
    QString DataSourcesEarliestUpdateTimeStr() { return ChartsTimeText(DataSourcesEarliestUpdateTime()); }
    QString PaperSize() { return GetStringProp(10); }
    QStringList DiagramNotes() { return ReadStringList(12); }
    void *PropertiesScrollBox() { return GetObjectProp(13); }
    void *IntervalRefreshConfig() { return GetObjectProp(14); }
    void *ShortCutVariant() { return readVariantRef(15); }

    void fetchProperties() override;
    QString GetObjectTypeString() override;
};
