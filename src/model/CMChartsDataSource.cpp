#include "CMChartsDataSource.h"

#include "Localization.h"

QString ChartsArchiveModeText(bool isArchiveMode)
{
    return isArchiveMode ? Localization::rsChartsArchive : Localization::rsChartsLive;
}

QString NormalizeLineBreaksToCrLf(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            result += QStringLiteral("\r\n");
        } else if (c == QLatin1Char('\n')) {
            result += QStringLiteral("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

TCMChartsDataSource::TCMChartsDataSource() { FNamePropertyIndex = 0; }

QString TCMChartsDataSource::GetCreateTime() { return ChartsTimeText(GetInt64Prop(1)); }
QString TCMChartsDataSource::GetModifyTime() { return ChartsTimeText(GetInt64Prop(2)); }
QString TCMChartsDataSource::GetRemarks() { return NormalizeLineBreaksToCrLf(GetStringProp(16)); }

void TCMChartsDataSource::fetchProperties()
{
    FName_Cache = Name();
    FIsArchiveMode_Cache = IsArchiveMode();
    FDisplayName_Cache =
        FName_Cache + QStringLiteral(" (") + ChartsArchiveModeText(FIsArchiveMode_Cache) + QLatin1Char(')');
    FUsingObjects_Cache.clear();
    JoinObjectNames(FUsingObjects_Cache, UsingObjects());
    FUsedByObjects_Cache.clear();
    JoinObjectNames(FUsedByObjects_Cache, UsedByObjects());
    FCreateTime_Cache = CreateTime();
    FModifyTime_Cache = ModifyTime();
    FPreviewInfo_Cache = PreviewInfo();
    FRemarks_Cache = Remarks();
    addObjectInfoDict(1, &FCreateTime_Cache);
    addObjectInfoDict(2, &FModifyTime_Cache);
    addObjectInfoDict(24, &FDataRefreshTime_Cache);
    addObjectInfoDict(16, &FRemarks_Cache);
}

bool TCMChartsDataSource::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if ((objectEnum != 1 && objectEnum != 2) || !objectPointer)
        return false;
    HandledString = *static_cast<const QString *>(objectPointer);
    return true;
}

QString TCMChartsDataSource::GetObjectTypeString()
{
    return Localization::rsChartsDataSource + QStringLiteral(" (") + ChartsArchiveModeText(FIsArchiveMode_Cache) +
           QLatin1Char(')');
}

void TCMChartsDataSource::getObjectInfo(StringObjectList &AInfo) { AddStateAndGeneralInfo(AInfo); }
