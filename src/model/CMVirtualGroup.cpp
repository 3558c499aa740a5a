/*
 * Loads a folder's properties from the core library into cache fields, then answers the icon, the
 * type text and the time rows of the information pane from those fields. fetchProperties has to
 * run first, because the icon and text methods use what it stored and do not fetch for themselves.
 * It also registers the addresses of some cache fields under numeric keys, and
 * formatToStringHandle turns the value behind such an address into text, preferring the server's
 * time for a cloud folder where its rules allow.
 */
#include "CMVirtualGroup.h"

#include "Localization.h"

using namespace libkorInterface;

namespace {

// The local time registered for an information key; the null time for none.
QDateTime registeredTime(void *field) { return field ? *static_cast<const QDateTime *>(field) : QDateTime(); }

} // namespace

TCMVirtualGroup::TCMVirtualGroup()
{
    FOldNamePropertyIndex = 0;
    FNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FPathPropertyIndex = 8;
    BindCloudFileSet();
}

TCMVirtualGroupType TCMVirtualGroup::VirtualGroupType()
{
    return static_cast<TCMVirtualGroupType>(GetIntProp(VirtualGroupTypeProperty));
}

void TCMVirtualGroup::setVirtualGroupType(TCMVirtualGroupType value)
{
    SetIntProp(VirtualGroupTypeProperty, qint32(value));
}

// A negative count is raised to 0 before the cast; without that, -1 would turn into 4294967295
// members.
quint32 TCMVirtualGroup::ObjectsCount() { return quint32(qMax(0, GetListCountProp(ObjectsProperty))); }

bool TCMVirtualGroup::SupportsCloudSync() const
{
    // Goes by the cached kind, so a folder not yet fetched, still VirtualGroupUnknown, answers
    // true.
    switch (FVirtualGroupType_Cache) {
    case VirtualGroupSQLServerBackup:
    case VirtualGroupReport:
    case VirtualGroupBackup:
    case VirtualGroupSchedule:
    case VirtualGroupMapReduce:
    case VirtualGroupRedisPubSub: return false;
    default: return true;
    }
}

void TCMVirtualGroup::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FPath_Cache = GetPath();
    FCreateTime_Cache = StringToDateTime(GetCreateTime());
    FModifyTime_Cache = StringToDateTime(GetModifyTime());
    FVirtualGroupType_Cache = VirtualGroupType();
    FObjectsCount_Cache = ObjectsCount();
    RefreshCloudFileFacts();
    // What is registered is the address of a field in this object, not a copy of its value, so the
    // entries are usable only while this object lives.
    addObjectInfoDict(5, &FCreateTime_Cache);
    addObjectInfoDict(10, &FCloudCreatedUser_Cache);
    addObjectInfoDict(6, &FModifyTime_Cache);
    addObjectInfoDict(11, &FCloudModifiedUser_Cache);
    addObjectInfoDict(16, &FCloudObjectUUID_Cache);
}

qint32 TCMVirtualGroup::GetImageIndex()
{
    // Tested before the synchronisation status, so a status held by a local folder has no effect
    // on its icon.
    if (!SupportsCloudSync() || !IsCloudFile())
        return 313;
    switch (FCloudSyncStatus_Cache) {
    case CloudSyncStatusConflict: return 314;
    case CloudSyncStatusPending: return 315;
    default: return 316;
    }
}

QString TCMVirtualGroup::GetImage64Str() { return QStringLiteral("MODEL_VIRTUAL_GROUP_64"); }

QString TCMVirtualGroup::GetImage64OverlayStr() { return SupportsCloudSync() ? TCMBase::GetImage64OverlayStr() : QString(); }

QString TCMVirtualGroup::GetObjectTypeString()
{
    // The count is the cached one; members added or removed later show only after the next
    // fetchProperties.
    return Localization::rsVirtualGroup + QStringLiteral(" (") + QString::number(FObjectsCount_Cache) + QLatin1Char(' ') +
           Localization::rsObjects + QLatin1Char(')');
}

void TCMVirtualGroup::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMVirtualGroup::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    switch (objectEnum) {
    case 4: return FormatSavedFileInfo(objectEnum, objectPointer, HandledString);
    // Here a stamp of 0 means that the server gave no time, and the registered local time is used
    // instead; key 6 treats 0 differently.
    case 5: {
        // A cloud folder's server time when the server has one.
        const QDateTime time = IsCloudFile() && FCloudCreatedUnixTimestamp_Cache != 0
                                   ? UnixTimeToLocalTime(FCloudCreatedUnixTimestamp_Cache)
                                   : registeredTime(objectPointer);
        HandledString = CMFileTimeText(time);
        return true;
    }
    case 6: {
        // A pending or conflicting cloud folder keeps its local time; any
        // other cloud folder shows the server's, a stamp of 0 included: that
        // is the first second of 1970, not a missing time.
        const QDateTime time =
            IsCloudFile() && !IsPendingOrConflicting()
                ? QDateTime::fromSecsSinceEpoch(FCloudModifiedUnixTimestamp_Cache, Qt::UTC).toLocalTime()
                : registeredTime(objectPointer);
        HandledString = CMFileTimeText(time);
        return true;
    }
    default: return false;
    }
}
