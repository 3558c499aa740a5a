#include "CMChartsDataSource.h"

#include "Localization.h"

QString ChartsArchiveModeText(bool isArchiveMode)
{
    return isArchiveMode ? Localization::rsChartsArchive : Localization::rsChartsLive;
}

TCMChartsDataSource::TCMChartsDataSource()
    : TCMChartsTrackedObject({.createTime = 1, .modifyTime = 2, .remarks = 16, .usingObjects = 14, .usedByObjects = 15})
{
}

void TCMChartsDataSource::fetchProperties()
{
    FName_Cache = Name();
    FIsArchiveMode_Cache = IsArchiveMode();
    FDisplayName_Cache =
        FName_Cache + QStringLiteral(" (") + ChartsArchiveModeText(FIsArchiveMode_Cache) + QLatin1Char(')');
    FetchReferenceAndTimeCaches();
    FPreviewInfo_Cache = PreviewInfo();
    addObjectInfoDict(24, &FDataRefreshTime_Cache);
    FetchRemarksCache();
}

QString TCMChartsDataSource::GetObjectTypeString()
{
    return Localization::rsChartsDataSource + QStringLiteral(" (") + ChartsArchiveModeText(FIsArchiveMode_Cache) +
           QLatin1Char(')');
}
