#include "CMChartsDashboard.h"

#include "CMChartsDataSource.h"
#include "Localization.h"

TCMChartsDashboard::TCMChartsDashboard() { FNamePropertyIndex = 0; }

QString TCMChartsDashboard::GetCreateTime() { return ChartsTimeText(GetInt64Prop(1)); }
QString TCMChartsDashboard::GetModifyTime() { return ChartsTimeText(GetInt64Prop(2)); }
QString TCMChartsDashboard::GetRemarks() { return NormalizeLineBreaksToCrLf(GetStringProp(11)); }

void TCMChartsDashboard::fetchProperties()
{
    FName_Cache = Name();
    FDisplayName_Cache = FName_Cache;
    FUsingObjects_Cache.clear();
    JoinObjectNames(FUsingObjects_Cache, UsingObjects());
    FUsedByObjects_Cache.clear();
    JoinObjectNames(FUsedByObjects_Cache, UsedByObjects());
    FCreateTime_Cache = CreateTime();
    FModifyTime_Cache = ModifyTime();
    FRemarks_Cache = Remarks();
    addObjectInfoDict(1, &FCreateTime_Cache);
    addObjectInfoDict(2, &FModifyTime_Cache);
    addObjectInfoDict(11, &FRemarks_Cache);
}

bool TCMChartsDashboard::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if ((objectEnum != 1 && objectEnum != 2) || !objectPointer)
        return false;
    HandledString = *static_cast<const QString *>(objectPointer);
    return true;
}

QString TCMChartsDashboard::GetObjectTypeString() { return Localization::rsChartsDashboard; }

void TCMChartsDashboard::getObjectInfo(StringObjectList &AInfo) { AddStateAndGeneralInfo(AInfo); }
