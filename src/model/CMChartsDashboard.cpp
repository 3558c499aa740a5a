#include "CMChartsDashboard.h"

#include "Localization.h"

TCMChartsDashboard::TCMChartsDashboard()
    : TCMChartsTrackedObject({.createTime = 1, .modifyTime = 2, .remarks = 11, .usingObjects = 6, .usedByObjects = 7})
{
}

void TCMChartsDashboard::fetchProperties()
{
    FName_Cache = Name();
    FDisplayName_Cache = FName_Cache;
    FetchReferenceAndTimeCaches();
    FetchRemarksCache();
}

QString TCMChartsDashboard::GetObjectTypeString() { return Localization::rsChartsDashboard; }
