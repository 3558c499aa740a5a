#include "CMChartsObject.h"

#include "CMFile.h"
#include "StringListTarget.h"

QString ChartsTimeText(qint64 seconds) { return CMFileTimeText(UnixTimeToLocalTime(seconds)); }

TCMChartsObject::TCMChartsObject() = default;

QString TCMChartsObject::GetCreateTime() { return {}; }
QString TCMChartsObject::GetModifyTime() { return {}; }
QString TCMChartsObject::GetRemarks() { return {}; }

void TCMChartsObject::JoinObjectNames(QString &text, const QStringList &items)
{
    for (const QString &item : items) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += item;
    }
}

QStringList TCMChartsObject::ReadStringList(qint32 propertyEnum)
{
    QStringList list;
    const qint32 count = readListCount(propertyEnum);
    for (qint32 i = 0; i < count; ++i)
        list.append(readString(propertyEnum, i));
    return list;
}

void TCMChartsObject::AddStateAndGeneralInfo(StringObjectList &AInfo)
{
    using namespace libkorInterface;
    if (!FPending_Cache.isEmpty())
        AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::Pending), FPending_Cache, nullptr);
    if (!FError_Cache.isEmpty())
        AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::Error), FError_Cache, nullptr);
    if (FCompatibleState_Cache == JsonForwardCompatibleStatePartiallyIncompatible)
        AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::PartiallyIncompatible), FIncompatibleError_Cache,
                          nullptr);
    else if (FCompatibleState_Cache == JsonForwardCompatibleStateFullyIncompatible)
        AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::FullyIncompatible), FIncompatibleError_Cache,
                          nullptr);
    getObjectInfoGeneral(AInfo);
}

void TCMChartsUnknownObject::fetchProperties()
{
    FName_Cache = ObjectName();
    FDisplayName_Cache = FName_Cache;
    FObjectTypeDisplayName_Cache = ObjectTypeDisplayName();
}

QString TCMChartsUnknownObject::GetObjectTypeString() { return FObjectTypeDisplayName_Cache; }

void TCMChartsUnknownObject::getObjectInfo(StringObjectList &AInfo)
{
    AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::FullyIncompatible), FIncompatibleError_Cache, nullptr);
}
