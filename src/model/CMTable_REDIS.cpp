/*
 * Fills the caches of a Redis entry from the core library and presents them as icon, information
 * lines and list columns. fetchProperties reads the values by property number, turns the two
 * stored time strings into QDateTime and registers path and times as information lines. Whether a
 * profile is attached decides the picture and the right to rename.
 */
#include "CMTable_REDIS.h"

#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"

namespace {

enum : qint32 { CreateTime = 5, ModifyTime = 6, Path = 8, Profile = 9, Keys = 10, Expires = 11, AvgTTL = 12 };

} // namespace

TCMTable_REDIS::TCMTable_REDIS()
{
    // The name is at 1 and the old name at 0, the reverse of the PostgreSQL and Snowflake tables.
    FNamePropertyIndex = 1;
    FOldNamePropertyIndex = 0;
    FDisplayNamePropertyIndex = 2;
    FVirtualGroupPropertyIndex = 3;
    FPathPropertyIndex = Path;
    FCreateTimePropertyIndex = CreateTime;
    FModifyTimePropertyIndex = ModifyTime;
}

// Tests the cached handle, so the answer is no until fetchProperties has found a profile.
bool TCMTable_REDIS::GetCanRename() { return FProfile_Cache != nullptr; }
qint32 TCMTable_REDIS::GetImageIndex() { return FProfile_Cache ? 160 : 455; }

QString TCMTable_REDIS::GetImage64Str()
{
    return FProfile_Cache ? QStringLiteral("DATA_PROFILE_64") : QStringLiteral("TABLE_64");
}

QString TCMTable_REDIS::GetImagePaneStr() { return QStringLiteral("INFO_PANE_TABLE"); }
QString TCMTable_REDIS::GetObjectTypeString() { return Localization::rsDataViewProfile; }

void TCMTable_REDIS::fetchProperties()
{
    TCMBase::fetchProperties();
    FPath_Cache = GetPath();
    FProfile_Cache = Profile();
    FKeys_Cache = readUInt64(Keys, -1);
    FExpires_Cache = readUInt64(Expires, -1);
    FAvgTTL_Cache = readUInt64(AvgTTL, -1);
    // Parsed once here, so that sorting compares times and not their text.
    FCreateTime_Cache = StringToDateTime(GetCreateTime());
    FModifyTime_Cache = StringToDateTime(GetModifyTime());
    addObjectInfoDict(Path, &FPath_Cache);
    addObjectInfoDict(CreateTime, &FCreateTime_Cache);
    addObjectInfoDict(ModifyTime, &FModifyTime_Cache);
}

// The cast relies on both time numbers being registered with the address of a QDateTime, as
// fetchProperties does. A null pointer or another number returns false.
bool TCMTable_REDIS::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if ((objectEnum != CreateTime && objectEnum != ModifyTime) || !objectPointer)
        return false;
    HandledString = CMFileTimeText(*static_cast<const QDateTime *>(objectPointer));
    return true;
}

void TCMTable_REDIS::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

QString TCMTable_REDIS::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    switch (ALvMainColumn) {
    // Looks up the folder's name from its cached handle; this column has no case in compareWith
    // and so compares as equal.
    case loTableGroupREDIS: return GetCMBaseNameByHandle(FVirtualGroupHandle_Cache);
    case loTableUpdateTimeREDIS: return CMFileTimeText(FModifyTime_Cache);
    case loTableCreateTimeREDIS: return CMFileTimeText(FCreateTime_Cache);
    default: return {};
    }
}

qint32 TCMTable_REDIS::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    auto *other = dynamic_cast<TCMTable_REDIS *>(AObject);
    if (!other)
        return 0;
    switch (ASortColumn) {
    case loTableUpdateTimeREDIS: return CompareVariantValues(FModifyTime_Cache, other->FModifyTime_Cache);
    case loTableCreateTimeREDIS: return CompareVariantValues(FCreateTime_Cache, other->FCreateTime_Cache);
    default: return 0;
    }
}
