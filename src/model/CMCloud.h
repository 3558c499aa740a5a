// Cloud accounts: TCMCloud with the account's server, synchronisation
// state and signed-in user; TCMPublicCloud, the hosted service; and
// TCMCloudPersonalProfileSettings, the account's choices of what it
// synchronises. A cloud's children are its projects.
#pragma once

#include "CMHolder.h"

#include <functional>

class TCMCloud : public TCMHolder {
public:
    // No property bound; every cache empty, except the usage-exceed status
    // -1 (none) and the notice marked read.
    TCMCloud();

    QString FCloudInstanceUUID_Cache;
    QString FHost_Cache;
    quint32 FPort_Cache = 0;
    bool FVerifyServerCertificate_Cache = false;
    bool FEnablePushSync_Cache = false;
    QString FUserUUID_Cache;
    QString FUsername_Cache;
    QString FUserFullName_Cache;
    QString FUserAvatarPath_Cache;
    // The cloud service is under maintenance; set by the code that learns it.
    bool FUnderMaintenance_Cache = false;
    qint64 FLastSuccessfulSyncUnixTimestamp_Cache = 0;
    qint64 FLastSyncUnixTimestamp_Cache = 0;
    QString FLastSyncStatus_Cache;
    bool FLastSyncHasError_Cache = false;
    qint64 FPendingCount_Cache = 0;
    qint64 FConflictCount_Cache = 0;
    QString FLastUploadResult_Cache;
    qint64 FLastUploadResultUnixTimestamp_Cache = 0;
    qint64 FUsageExceedHistoryUnixTimestamp_Cache = 0;
    // An unread usage-exceeded notice makes this false.
    bool FUsageExceedHistoryRead_Cache = true;
    // The core handle of the account's synchronisation choices.
    void *FCloudPersonalProfileSettings_Cache = nullptr;

    // ---- Properties by class-level index (the caller holds a bracket)
    QString CloudInstanceUUID() { return GetMappedStringProp(0); }
    QString Host() { return GetMappedStringProp(1); }
    void setHost(const QString &value) { SetMappedStringProp(1, value); }
    quint32 Port() { return GetMappedUIntProp(2); }
    void setPort(quint32 value) { SetMappedUIntProp(2, value); }
    bool VerifyServerCertificate() { return GetMappedBoolProp(3); }
    void setVerifyServerCertificate(bool value) { SetMappedBoolProp(3, value); }
    bool EnablePushSync() { return GetMappedBoolProp(4); }
    void setEnablePushSync(bool value) { SetMappedBoolProp(4, value); }
    qint64 LastSuccessfulSyncUnixTimestamp() { return GetMappedInt64Prop(5); }
    qint64 LastSyncUnixTimestamp() { return GetMappedInt64Prop(6); }
    QString LastSyncStatus() { return GetMappedStringProp(7); }
    bool LastSyncHasError() { return GetMappedBoolProp(8); }
    qint64 PendingCount() { return GetMappedInt64Prop(9); }
    qint64 ConflictCount() { return GetMappedInt64Prop(10); }
    QString LastUploadResult() { return GetMappedStringProp(11); }
    qint64 LastUploadResultUnixTimestamp() { return GetMappedInt64Prop(12); }
    qint64 UsageExceedHistoryUnixTimestamp() { return GetMappedInt64Prop(14); }
    bool UsageExceedHistoryRead() { return GetMappedBoolProp(15); }
    void setUsageExceedHistoryRead(bool value) { SetMappedBoolProp(15, value); }
    QString ConflictDetailsStr() { return GetMappedStringProp(16); }
    void *CloudPersonalProfileSettings() { return GetMappedObjectProp(17); }
    // The status (1 almost full, 2 full) of the last usage-exceeded notice;
    // -1 for none.
    qint32 UsageExceedHistoryStatusCache() const { return FUsageExceedHistoryStatus_Cache; }
    quint32 ConflictDetailsCount();
    void *GetConflictDetail(qint32 Index);

    qint32 GetPropertyIndex(qint32 index) const override;
    // The holder's caches, the server settings, then the signed-in state:
    // signed in, the account opens and its user and synchronisation state
    // are read; signed out, it closes and its user's full name, avatar and
    // synchronisation state are cleared (the user's id and name stay).
    void fetchProperties() override;
    // Natural order of the display names among clouds; 0 otherwise.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;

protected:
    // The property numbers of a cloud of the core library (the hosted
    // service and an on-prem server have the same).
    void BindCloudPropertyIndexes();
    // The pending (16) and conflict (17) counts as n + " Unit(s)"; false
    // for any other row.
    static bool FormatCountInUnits(qint32 objectEnum, void *objectPointer, QString &HandledString);
    // The information rows of the pending (16) and conflict (17) counts and
    // the last synchronisation's status (11), in that order.
    void AddSyncInfoRows();
    // The warning mark when warning, else the conflict mark, else the
    // pending mark, else -1.
    qint32 SyncOverlayIndex(bool warning) const;

    qint32 FCloudInstanceUUIDPropertyIndex = -1;
    qint32 FHostPropertyIndex = -1;
    qint32 FPortPropertyIndex = -1;
    qint32 FVerifyServerCertificatePropertyIndex = -1;
    qint32 FEnablePushSyncPropertyIndex = -1;
    qint32 FLastSuccessfulSyncUnixTimestampPropertyIndex = -1;
    qint32 FLastSyncUnixTimestampPropertyIndex = -1;
    qint32 FLastSyncStatusPropertyIndex = -1;
    qint32 FLastSyncHasErrorPropertyIndex = -1;
    qint32 FPendingCountPropertyIndex = -1;
    qint32 FConflictCountPropertyIndex = -1;
    qint32 FLastUploadResultPropertyIndex = -1;
    qint32 FLastUploadResultUnixTimestampPropertyIndex = -1;
    qint32 FUsageExceedHistoryStatusPropertyIndex = -1;
    qint32 FUsageExceedHistoryUnixTimestampPropertyIndex = -1;
    qint32 FUsageExceedHistoryReadPropertyIndex = -1;
    qint32 FConflictDetailsStrPropertyIndex = -1;
    qint32 FCloudPersonalProfileSettingsPropertyIndex = -1;
    qint32 FConflictDetailsPropertyIndex = -1;

    // -1 for none.
    qint32 FUsageExceedHistoryStatus_Cache = -1;
};

// The hosted cloud service. It sorts before every other account.
class TCMPublicCloud : public TCMCloud {
public:
    TCMPublicCloud();

    // The cloud's fetch, the name, the display name "Zelmora Cloud", and the
    // pending, conflict and last-status information keys.
    void fetchProperties() override;
    QString GetDisplayName() override;
    qint32 GetImageIndex() override;
    // A warning while under maintenance or after a failed synchronisation,
    // else the conflict mark, else the pending mark, else none.
    qint32 GetImageOverlayIndex() override;
    QString GetImage64Str() override;
    QString GetImage64OverlayStr() override;
    QString GetImagePaneStr() override;
    QString GetObjectTypeString() override;
    // Before any other cloud; among hosted services by display name; 0 for
    // anything that is not a cloud.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // The pending and conflict counts in units.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};

// The account's choices of what it synchronises; a short-lived view made by
// its user over FCloudPersonalProfileSettings_Cache. The caller holds a
// bracket.
class TCMCloudPersonalProfileSettings : public TCMObject {
public:
    bool EnableSyncSetting() { return GetBoolProp(0); }
    void setEnableSyncSetting(bool value) { SetBoolProp(0, value); }
    bool SyncServerIsStarred() { return GetBoolProp(1); }
    void setSyncServerIsStarred(bool value) { SetBoolProp(1, value); }
    bool SyncServerIsHidden() { return GetBoolProp(2); }
    void setSyncServerIsHidden(bool value) { SetBoolProp(2, value); }
    bool SyncServerColor() { return GetBoolProp(3); }
    void setSyncServerColor(bool value) { SetBoolProp(3, value); }
    bool SyncTableProfile() { return GetBoolProp(4); }
    void setSyncTableProfile(bool value) { SetBoolProp(4, value); }
    bool SyncServerProfile() { return GetBoolProp(5); }
    void setSyncServerProfile(bool value) { SetBoolProp(5, value); }
};

// What a cloud's fetch asks the cloud service: whether the account of an
// instance is signed in, and the core handle of its signed-in user's data
// (nil for none). The facade's cloud calls (zelmoraSyncIsSignedIn,
// zelmoraSyncObtainUserData) answer them; a test may put a service of its
// own in their place, and an empty service gives the facade back.
struct TCloudAccountService {
    std::function<bool(const QString &cloudInstanceUUID)> isSignedIn;
    std::function<void *(const QString &cloudInstanceUUID)> obtainUserData;
};
void SetCloudAccountService(const TCloudAccountService &service);
// Whether the account of the instance is signed in.
bool CloudAccountIsSignedIn(const QString &cloudInstanceUUID);
