/*
 * Reads a cloud account's settings, sign-in state and synchronisation state into caches, and
 * answers marks, rows and sort order from those caches. Class-level property numbers go through
 * GetPropertyIndex to the core numbers that BindCloudPropertyIndexes stores, so a class has to
 * bind them before its first fetch. The fetch asks the account service whether the instance is
 * signed in; the answer decides whether the account opens and its state is read, or closes and its
 * state is reset. That service lives in one mutex-guarded slot, which a test can fill.
 */
#include "CMCloud.h"

#include "CCZelmora.h"
#include "CMListAccess.h"
#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"

#include <QMutex>

using namespace libkorInterface;

namespace {

// The replacement service with the mutex that guards it. Both the read and the write of service
// happen under lock.
struct CloudServiceSlot {
    QMutex lock;
    TCloudAccountService service;
};

CloudServiceSlot &serviceSlot()
{
    // A function-local static is built on first use, and C++ makes that first use thread-safe, so
    // the slot is ready however early it is asked for.
    static CloudServiceSlot slot;
    return slot;
}

// The service a test set, else the facade's cloud calls.
TCloudAccountService currentService()
{
    {
        // The return value is copied while the lock is held, but its functions run after the lock
        // is released. A service function may therefore call SetCloudAccountService without a
        // deadlock.
        CloudServiceSlot &slot = serviceSlot();
        QMutexLocker locker(&slot.lock);
        // isSignedIn alone decides: a service that sets only obtainUserData counts as empty and
        // the facade is used.
        if (slot.service.isSignedIn)
            return slot.service;
    }
    // CoreFacade is read when a function runs, not when the service is built. Without a facade
    // every account is signed out and has no user handle.
    return {[](const QString &uuid) { return CoreFacade && CoreFacade->zelmoraSyncIsSignedIn(uuid); },
            [](const QString &uuid) { return CoreFacade ? CoreFacade->zelmoraSyncObtainUserData(uuid) : nullptr; }};
}

} // namespace

void SetCloudAccountService(const TCloudAccountService &service)
{
    CloudServiceSlot &slot = serviceSlot();
    QMutexLocker locker(&slot.lock);
    // A fetch that already took its copy finishes with the former service; the next call sees this
    // one.
    slot.service = service;
}

bool CloudAccountIsSignedIn(const QString &cloudInstanceUUID)
{
    const TCloudAccountService service = currentService();
    return service.isSignedIn && service.isSignedIn(cloudInstanceUUID);
}

TCMCloud::TCMCloud() = default;

// Turns the class-level number used by the accessors into the bound core number. PendingCount asks
// for 9, which gives 16 after BindCloudPropertyIndexes and -1 before it. The case numbers have to
// stay in step with the accessors in the header.
qint32 TCMCloud::GetPropertyIndex(qint32 index) const
{
    switch (index) {
    case 0: return FCloudInstanceUUIDPropertyIndex;
    case 1: return FHostPropertyIndex;
    case 2: return FPortPropertyIndex;
    case 3: return FVerifyServerCertificatePropertyIndex;
    case 4: return FEnablePushSyncPropertyIndex;
    case 5: return FLastSuccessfulSyncUnixTimestampPropertyIndex;
    case 6: return FLastSyncUnixTimestampPropertyIndex;
    case 7: return FLastSyncStatusPropertyIndex;
    case 8: return FLastSyncHasErrorPropertyIndex;
    case 9: return FPendingCountPropertyIndex;
    case 10: return FConflictCountPropertyIndex;
    case 11: return FLastUploadResultPropertyIndex;
    case 12: return FLastUploadResultUnixTimestampPropertyIndex;
    case 13: return FUsageExceedHistoryStatusPropertyIndex;
    case 14: return FUsageExceedHistoryUnixTimestampPropertyIndex;
    case 15: return FUsageExceedHistoryReadPropertyIndex;
    case 16: return FConflictDetailsStrPropertyIndex;
    case 17: return FCloudPersonalProfileSettingsPropertyIndex;
    default: return TCMHolder::GetPropertyIndex(index);
    }
}

// The conflict list has no class-level number in GetPropertyIndex, so these two pass its bound
// core index directly.
quint32 TCMCloud::ConflictDetailsCount() { return CMListCount(*this, FConflictDetailsPropertyIndex); }
void *TCMCloud::GetConflictDetail(qint32 Index) { return CMListItem(*this, FConflictDetailsPropertyIndex, Index); }

void TCMCloud::fetchProperties()
{
    TCMHolder::fetchProperties();
    // Cached ahead of the service calls below, which identify the account by it.
    FCloudInstanceUUID_Cache = CloudInstanceUUID();
    FHost_Cache = Host();
    FPort_Cache = Port();
    FVerifyServerCertificate_Cache = VerifyServerCertificate();
    FEnablePushSync_Cache = EnablePushSync();

    // One copy serves the whole fetch, so the sign-in answer and the user data come from the same
    // service even if it is replaced meanwhile.
    const TCloudAccountService service = currentService();
    const bool signedIn = service.isSignedIn && service.isSignedIn(FCloudInstanceUUID_Cache);
    if (signedIn) {
        setStatus(ssOpened);
        TCMObject user;
        // A service may leave obtainUserData unset; the handle is then null.
        user.FCCHandle = service.obtainUserData ? service.obtainUserData(FCloudInstanceUUID_Cache) : nullptr;
        {
            // The user's data is a core object of its own and needs its own read bracket. The
            // block ends the bracket before the cloud's properties are read again.
            TCMAccessBracket bracket(user, TCMAccessBracket::Read);
            const QString first = user.readString(2, -1);
            const QString last = user.readString(3, -1);
            FUsername_Cache = user.readString(1, -1);
            FUserUUID_Cache = user.readString(0, -1);
            FUserAvatarPath_Cache = user.readString(5, -1);
            // First name "Ada" and last name "Lovelace" are cached as "Ada Lovelace".
            FUserFullName_Cache = first + QLatin1Char(' ') + last;
        }
        FLastSuccessfulSyncUnixTimestamp_Cache = LastSuccessfulSyncUnixTimestamp();
        FLastSyncUnixTimestamp_Cache = LastSyncUnixTimestamp();
        FLastSyncStatus_Cache = LastSyncStatus();
        FLastSyncHasError_Cache = LastSyncHasError();
        FPendingCount_Cache = PendingCount();
        FConflictCount_Cache = ConflictCount();
        FLastUploadResult_Cache = LastUploadResult();
        FLastUploadResultUnixTimestamp_Cache = LastUploadResultUnixTimestamp();
        // The status has no accessor of its own, so class-level number 13 is read here and
        // narrowed to the 32-bit cache.
        FUsageExceedHistoryStatus_Cache = qint32(GetMappedInt64Prop(13));
        FUsageExceedHistoryUnixTimestamp_Cache = UsageExceedHistoryUnixTimestamp();
        FUsageExceedHistoryRead_Cache = UsageExceedHistoryRead();
    } else {
        // The resets below return to the values of a new object, so a signed-out account shows no
        // old counts or conflict mark.
        setStatus(ssClosed);
        FUserFullName_Cache.clear();
        FUserAvatarPath_Cache.clear();
        FLastSuccessfulSyncUnixTimestamp_Cache = 0;
        FLastSyncUnixTimestamp_Cache = 0;
        FLastSyncStatus_Cache.clear();
        FLastUploadResult_Cache.clear();
        FLastUploadResultUnixTimestamp_Cache = 0;
        FLastSyncHasError_Cache = false;
        FPendingCount_Cache = 0;
        FConflictCount_Cache = 0;
        FUsageExceedHistoryStatus_Cache = -1;
        FUsageExceedHistoryUnixTimestamp_Cache = 0;
        // Marked read, or TCMContext would go on counting the signed-out account as needing
        // attention.
        FUsageExceedHistoryRead_Cache = true;
    }
    // Read in both states, unlike the synchronisation values above.
    FCloudPersonalProfileSettings_Cache = CloudPersonalProfileSettings();
}

void TCMCloud::BindCloudPropertyIndexes()
{
    // Name and display name share core property 0.
    FNamePropertyIndex = 0;
    FDisplayNamePropertyIndex = 0;
    FChildrenPropertyIndex = 8;
    FCloudInstanceUUIDPropertyIndex = 2;
    FHostPropertyIndex = 4;
    FPortPropertyIndex = 5;
    FVerifyServerCertificatePropertyIndex = 6;
    FEnablePushSyncPropertyIndex = 7;
    FLastSuccessfulSyncUnixTimestampPropertyIndex = 9;
    FLastSyncUnixTimestampPropertyIndex = 10;
    FLastSyncStatusPropertyIndex = 11;
    FLastSyncHasErrorPropertyIndex = 12;
    FUsageExceedHistoryStatusPropertyIndex = 13;
    FUsageExceedHistoryUnixTimestampPropertyIndex = 14;
    FUsageExceedHistoryReadPropertyIndex = 15;
    FPendingCountPropertyIndex = 16;
    FConflictCountPropertyIndex = 17;
    FLastUploadResultPropertyIndex = 18;
    FLastUploadResultUnixTimestampPropertyIndex = 19;
    FConflictDetailsPropertyIndex = 20;
    FConflictDetailsStrPropertyIndex = 21;
    FCloudPersonalProfileSettingsPropertyIndex = 22;
}

bool TCMCloud::FormatCountInUnits(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // The key is checked before the cast: only 16 and 17 point to a qint64, while row 11 points to
    // a QString.
    if ((objectEnum != 16 && objectEnum != 17) || !objectPointer)
        return false;
    const qint64 count = *static_cast<qint64 *>(objectPointer);
    // 1 takes the singular word; 0 and 5 take the plural.
    HandledString = QString::number(count) + QLatin1Char(' ') + (count == 1 ? Localization::rsUnit : Localization::rsUnits);
    return true;
}

void TCMCloud::AddSyncInfoRows()
{
    // The keys equal the core numbers bound for these properties, and FormatCountInUnits
    // recognises the counts by them.
    addObjectInfoDict(16, &FPendingCount_Cache);
    addObjectInfoDict(17, &FConflictCount_Cache);
    addObjectInfoDict(11, &FLastSyncStatus_Cache);
}

qint32 TCMCloud::SyncOverlayIndex(bool warning) const
{
    if (warning)
        return 508;
    // Conflicts outrank pending changes: 2 conflicts with 5 pending give 127, not 372.
    if (FConflictCount_Cache > 0)
        return 127;
    if (FPendingCount_Cache > 0)
        return 372;
    return -1;
}

qint32 TCMCloud::compareWith(TCMBase *AObject, TLvMainColumn)
{
    auto *other = dynamic_cast<TCMCloud *>(AObject);
    if (!other)
        return 0;
    // A hosted service sorts before every account, whichever side asks.
    const bool selfHosted = dynamic_cast<TCMPublicCloud *>(this) != nullptr;
    const bool otherHosted = dynamic_cast<TCMPublicCloud *>(other) != nullptr;
    // The two sides get opposite answers, -1 and 1, which a sort needs for a consistent order.
    if (selfHosted != otherHosted)
        return selfHosted ? -1 : 1;
    return NaturalCompareStr(FDisplayName_Cache, other->FDisplayName_Cache);
}

// Until this runs the cloud's own property numbers are all -1.
TCMPublicCloud::TCMPublicCloud() { BindCloudPropertyIndexes(); }

void TCMPublicCloud::fetchProperties()
{
    TCMCloud::fetchProperties();
    FName_Cache = GetName();
    // GetDisplayName is overridden with a fixed text, so the core's display name is not used here.
    FDisplayName_Cache = GetDisplayName();
    AddSyncInfoRows();
}

QString TCMPublicCloud::GetDisplayName() { return QStringLiteral("Zelmora Cloud"); }
qint32 TCMPublicCloud::GetImageIndex() { return 336; }

qint32 TCMPublicCloud::GetImageOverlayIndex()
{
    return SyncOverlayIndex(FUnderMaintenance_Cache || FLastSyncHasError_Cache);
}

QString TCMPublicCloud::GetImage64Str() { return QStringLiteral("ZELMORA_CLOUD_64"); }

QString TCMPublicCloud::GetImage64OverlayStr()
{
    // The same condition as in GetImageOverlayIndex, so the small and large pictures warn
    // together. Conflict and pending marks have no large counterpart here.
    return FUnderMaintenance_Cache || FLastSyncHasError_Cache ? QStringLiteral("WARNING_OVERLAY_64") : QString();
}

QString TCMPublicCloud::GetImagePaneStr() { return QStringLiteral("INFO_PANE_PUBLIC_CLOUD"); }

QString TCMPublicCloud::GetObjectTypeString()
{
    const QString type = QStringLiteral("Zelmora Cloud");
    return FUnderMaintenance_Cache ? type + QStringLiteral(" (") + Localization::rsUnderMaintenance + QLatin1Char(')')
                                   : type;
}

qint32 TCMPublicCloud::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    return TCMCloud::compareWith(AObject, ASortColumn);
}

void TCMPublicCloud::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMPublicCloud::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return FormatCountInUnits(objectEnum, objectPointer, HandledString);
}
