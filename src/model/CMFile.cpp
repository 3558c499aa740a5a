/*
 * Copies a saved file's properties out of the core library into caches, then turns those caches
 * into list cells, sort order, pane lines and pictures. Property numbers have to be bound first;
 * RefreshSavedFile then fills the caches, and the const presentation methods work without further
 * property reads. Those methods share one decision: whether the file is a cloud object and, if so,
 * whether it is pending or conflicting, which chooses between server facts and local ones. Time,
 * size and user columns are compared by the same values their cells are made from, so the order
 * agrees with what is shown.
 */
#include "CMFile.h"

#include "CMCloud.h"
#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraRoutines_Texts.h"

#include <QTimeZone>
#include <typeinfo>
#include <QVariant>

using namespace libkorInterface;

// Zero stands for "no time", so the first second of 1970 itself cannot be represented. For
// example, 86400 is midnight UTC on 2 January 1970 and reads 02:00:00 in a zone two hours ahead.
QDateTime UnixTimeToLocalTime(qint64 seconds)
{
    if (seconds == 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toLocalTime();
}

QString CMFileTimeText(const QDateTime &time)
{
    // Case matters in Qt's format: MM is the month and mm the minutes, while hh counts 24 hours
    // because no AM/PM marker is present.
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

TCMFile::TCMFile() = default;

// An unbound size answers 0 before any core call is made. The -1 passed last in these accessors
// stands where a list property would take an element index.
qint64 TCMFile::GetFileSize() { return FFileSizePropertyIndex < 0 ? 0 : readInt64(FFileSizePropertyIndex, -1); }
void TCMFile::SetFileSize(qint64 value) { writeInt64(FFileSizePropertyIndex, value, -1); }
QString TCMFile::GetCreateTime() { return readString(FCreateTimePropertyIndex, -1); }
void TCMFile::SetCreateTime(const QString &value) { writeString(FCreateTimePropertyIndex, value, -1); }
QString TCMFile::GetModifyTime() { return readString(FModifyTimePropertyIndex, -1); }
void TCMFile::SetModifyTime(const QString &value) { writeString(FModifyTimePropertyIndex, value, -1); }
QString TCMFile::GetAccessTime() { return readString(FAccessTimePropertyIndex, -1); }
void TCMFile::SetAccessTime(const QString &value) { writeString(FAccessTimePropertyIndex, value, -1); }
QString TCMFile::GetPath() { return readString(FPathPropertyIndex, -1); }
void TCMFile::SetPath(const QString &value) { writeString(FPathPropertyIndex, value, -1); }
QString TCMFile::GetCloudCreatedUser() { return readString(FCloudCreatedUserPropertyIndex, -1); }
QString TCMFile::GetCloudModifiedUser() { return readString(FCloudModifiedUserPropertyIndex, -1); }
QString TCMFile::GetCloudModifiedUserUUID() { return readString(FCloudModifiedUserUUIDPropertyIndex, -1); }
qint64 TCMFile::GetCloudCreatedUnixTimestamp() { return readInt64(FCloudCreatedUnixTimestampPropertyIndex, -1); }
qint64 TCMFile::GetCloudModifiedUnixTimestamp() { return readInt64(FCloudModifiedUnixTimestampPropertyIndex, -1); }
qint64 TCMFile::GetCloudFileSizeInByte() { return readInt64(FCloudFileSizeInBytePropertyIndex, -1); }
bool TCMFile::GetCloudExistInServer()
{
    // Unbound means true, matching the cache's initial value, so a file without cloud properties
    // is not reported as gone from the server.
    return FCloudExistInServerPropertyIndex < 0 ? true : readBool(FCloudExistInServerPropertyIndex, -1);
}
QString TCMFile::GetCloudObjectUUID() { return readString(FCloudObjectUUIDPropertyIndex, -1); }

QString TCMFile::GetCloudUserFullName() const
{
    if (!FCCHandle)
        return {};
    // The cast gives null both when no wrapper is found and when the wrapper is of another class,
    // so either case ends in an empty name. The name itself is the cloud wrapper's cached one and
    // is only as fresh as that cache.
    auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(CCCloud(), false));
    return cloud ? cloud->FUserFullName_Cache : QString();
}

// The numbers are the core library's property numbers, so they must follow its numbering and not
// the order of the members here. With this set alone, the cloud indexes declared in TCMFile stay
// at -1.
void TCMFile::BindLocalFileSet()
{
    FOldNamePropertyIndex = 0;
    FNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FVirtualGroupPropertyIndex = 3;
    FFileSizePropertyIndex = 4;
    FCreateTimePropertyIndex = 5;
    FModifyTimePropertyIndex = 6;
    FAccessTimePropertyIndex = 7;
    FPathPropertyIndex = 8;
}

void TCMFile::BindFullFileSet()
{
    BindLocalFileSet();
    BindCloudFileSet();
}

// The numbering has gaps: 15 and 18 are not bound, so the values must not be closed up into a run.
void TCMFile::BindCloudFileSet()
{
    FIsCloudObjectPropertyIndex = 9;
    FCloudCreatedUserPropertyIndex = 10;
    FCloudModifiedUserPropertyIndex = 11;
    FCloudCreatedUnixTimestampPropertyIndex = 12;
    FCloudModifiedUnixTimestampPropertyIndex = 13;
    FCloudFileSizeInBytePropertyIndex = 14;
    FCloudObjectUUIDPropertyIndex = 16;
    FCloudModifiedUserUUIDPropertyIndex = 17;
    FCloudExistInServerPropertyIndex = 19;
    FCloudSyncStatusPropertyIndex = 20;
}

void TCMFile::RefreshFileFacts()
{
    RefreshLocalFileFacts();
    RefreshCloudFileFacts();
}

void TCMFile::RefreshFileNames()
{
    FName_Cache = Name();
    FDisplayName_Cache = DisplayName();
    // Only the folder's handle is cached; its name is looked up when the Group cell is drawn.
    FVirtualGroupHandle_Cache = VirtualGroupHandle();
}

void TCMFile::RefreshLocalFileFacts()
{
    FFileSize_Cache = GetFileSize();
    FPath_Cache = GetPath();
    // The core hands times over as text. Parsing them once here lets cells and sorting work on
    // QDateTime values instead of parsing again for each comparison.
    FCreateTime_Cache = StringToDateTime(GetCreateTime());
    FModifyTime_Cache = StringToDateTime(GetModifyTime());
    FAccessTime_Cache = StringToDateTime(GetAccessTime());
}

void TCMFile::RefreshCloudFileFacts()
{
    // This flag and the synchronisation status below steer the choice between server and local
    // values, so they are refreshed together with the facts they select.
    FIsCloudObject_Cache = IsCloudObject();
    FCloudCreatedUser_Cache = GetCloudCreatedUser();
    FCloudModifiedUser_Cache = GetCloudModifiedUser();
    FCloudModifiedUserUUID_Cache = GetCloudModifiedUserUUID();
    FCloudCreatedUnixTimestamp_Cache = GetCloudCreatedUnixTimestamp();
    FCloudModifiedUnixTimestamp_Cache = GetCloudModifiedUnixTimestamp();
    FCloudFileSizeInByte_Cache = GetCloudFileSizeInByte();
    FCloudExistInServer_Cache = GetCloudExistInServer();
    FCloudObjectUUID_Cache = GetCloudObjectUUID();
    FCloudSyncStatus_Cache = CloudSyncStatus();
}

void TCMFile::RefreshSavedFile()
{
    RefreshFileNames();
    RefreshFileFacts();
    RegisterSavedFileInfoKeys();
}

// Passes the addresses of the caches, so the type behind a key must match the cast in
// FormatSavedFileInfo: qint64 for 4, QDateTime for 5 and 6. Changing a cache's type means changing
// that cast too.
void TCMFile::RegisterSavedFileInfoKeys()
{
    addObjectInfoDict(8, &FPath_Cache);
    addObjectInfoDict(4, &FFileSize_Cache);
    addObjectInfoDict(5, &FCreateTime_Cache);
    addObjectInfoDict(10, &FCloudCreatedUser_Cache);
    addObjectInfoDict(6, &FModifyTime_Cache);
    addObjectInfoDict(11, &FCloudModifiedUser_Cache);
    addObjectInfoDict(16, &FCloudObjectUUID_Cache);
}

bool TCMFile::IsPendingOrConflicting() const
{
    return FCloudSyncStatus_Cache == CloudSyncStatusPending || FCloudSyncStatus_Cache == CloudSyncStatusConflict;
}

QDateTime TCMFile::EffectiveCreateTime() const
{
    // The synchronisation state plays no part here, unlike in the modify time: a local edit does
    // not alter when the file was created.
    if (IsCloudFile() && FCloudCreatedUnixTimestamp_Cache != 0)
        return UnixTimeToLocalTime(FCloudCreatedUnixTimestamp_Cache);
    return FCreateTime_Cache;
}

QDateTime TCMFile::EffectiveModifyTime() const
{
    // With a server stamp of 86400, a synchronised file shows that moment, while a pending one
    // shows FModifyTime_Cache. A stamp of 0 falls back to the local time in either state.
    if (IsCloudFile() && !IsPendingOrConflicting() && FCloudModifiedUnixTimestamp_Cache != 0)
        return UnixTimeToLocalTime(FCloudModifiedUnixTimestamp_Cache);
    return FModifyTime_Cache;
}

QString TCMFile::ModifiedUserText() const
{
    if (!IsCloudFile())
        return {};
    // A synchronised file whose server modifier is empty stays empty; there is no fallback to the
    // signed-in user as in CreatedUserText.
    return IsPendingOrConflicting() ? GetCloudUserFullName() : FCloudModifiedUser_Cache;
}

QString TCMFile::CreatedUserText() const
{
    if (!IsCloudFile())
        return {};
    return FCloudCreatedUser_Cache.isEmpty() ? GetCloudUserFullName() : FCloudCreatedUser_Cache;
}

QString TCMFile::SavedFileColumnText(TSavedFileColumn column) const
{
    switch (column) {
    case TSavedFileColumn::Group: return GetCMBaseNameByHandle(FVirtualGroupHandle_Cache);
    case TSavedFileColumn::ModifyTime: return CMFileTimeText(EffectiveModifyTime());
    case TSavedFileColumn::CreateTime: return CMFileTimeText(EffectiveCreateTime());
    // Cloud files use the same size cache as local ones; the server's byte count is not consulted,
    // here or in the comparison.
    case TSavedFileColumn::Size: return FormatSizeInKB(FFileSize_Cache);
    case TSavedFileColumn::ModifiedUser: return ModifiedUserText();
    case TSavedFileColumn::CreatedUser: return CreatedUserText();
    case TSavedFileColumn::None: break;
    }
    return {};
}

qint32 TCMFile::CompareSavedFiles(const TCMFile &other, TSavedFileColumn column) const
{
    // A time compares as its moment; the null time (none) before every
    // real one.
    const auto byTime = [](const QDateTime &a, const QDateTime &b) {
        const bool hasA = a.isValid();
        const bool hasB = b.isValid();
        // Validity is settled first because an invalid QDateTime has no meaningful millisecond
        // value. A missing time against a real one gives -1, the swapped call gives 1, and two
        // missing times give 0.
        if (hasA != hasB)
            return hasA ? 1 : -1;
        return hasA ? CompareVariantValues(QVariant(a.toMSecsSinceEpoch()), QVariant(b.toMSecsSinceEpoch())) : 0;
    };
    switch (column) {
    case TSavedFileColumn::ModifyTime: return byTime(EffectiveModifyTime(), other.EffectiveModifyTime());
    case TSavedFileColumn::CreateTime: return byTime(EffectiveCreateTime(), other.EffectiveCreateTime());
    case TSavedFileColumn::Size:
        return CompareVariantValues(QVariant(FFileSize_Cache), QVariant(other.FFileSize_Cache));
    case TSavedFileColumn::ModifiedUser:
        return CompareVariantValues(QVariant(ModifiedUserText()), QVariant(other.ModifiedUserText()));
    case TSavedFileColumn::CreatedUser:
        return CompareVariantValues(QVariant(CreatedUserText()), QVariant(other.CreatedUserText()));
    case TSavedFileColumn::Group:
    case TSavedFileColumn::None: break;
    }
    return 0;
}

bool TCMFile::FormatSavedFileInfo(qint32 objectEnum, void *objectPointer, QString &HandledString) const
{
    switch (objectEnum) {
    case 4:
        // A null pointer is formatted as size 0, and in the time cases below it gives an empty
        // text; the key still counts as handled.
        HandledString = FormatByteSizeWithBytes(objectPointer ? *static_cast<qint64 *>(objectPointer) : 0);
        return true;
    case 5:
        // Repeats the rule of EffectiveCreateTime with the local time taken through the pointer;
        // key 6 does the same for EffectiveModifyTime. A change to either rule has to be made in
        // both places or the pane and the list will disagree.
        HandledString = CMFileTimeText(IsCloudFile() && FCloudCreatedUnixTimestamp_Cache != 0
                                           ? UnixTimeToLocalTime(FCloudCreatedUnixTimestamp_Cache)
                                           : (objectPointer ? *static_cast<QDateTime *>(objectPointer) : QDateTime()));
        return true;
    case 6:
        HandledString =
            CMFileTimeText(IsCloudFile() && !IsPendingOrConflicting() && FCloudModifiedUnixTimestamp_Cache != 0
                               ? UnixTimeToLocalTime(FCloudModifiedUnixTimestamp_Cache)
                               : (objectPointer ? *static_cast<QDateTime *>(objectPointer) : QDateTime()));
        return true;
    default: return false;
    }
}

qint32 TCMFile::SavedFileImageIndex(const TSavedFileImages &images) const
{
    if (!IsCloudFile())
        return images.local;
    switch (FCloudSyncStatus_Cache) {
    case CloudSyncStatusConflict: return images.conflict;
    case CloudSyncStatusPending: return images.pending;
    // Any state other than conflict or pending gets the synchronised picture.
    default: return images.synchronised;
    }
}

QString TCMFile::SavedFileTypeText(const QString &typeText) const
{
    // The status counts only together with the cloud flag, so a local file keeps its plain type
    // text whatever status is cached.
    if (IsCloudFile() && FCloudSyncStatus_Cache == CloudSyncStatusConflict)
        return typeText + QStringLiteral(" (") + Localization::rsConflict + QLatin1Char(')');
    if (IsCloudFile() && FCloudSyncStatus_Cache == CloudSyncStatusPending)
        return typeText + QStringLiteral(" (") + Localization::rsPending + QLatin1Char(')');
    return typeText;
}

TSavedFileColumn TSavedFileColumns::kindOf(TLvMainColumn column) const
{
    // Kinds a class does not show hold loNone, so this test must come first. Without it, asking
    // for loNone with an unfilled group would match the next test and return Group.
    if (column == loNone)
        return TSavedFileColumn::None;
    if (column == group)
        return TSavedFileColumn::Group;
    if (column == modifyTime)
        return TSavedFileColumn::ModifyTime;
    if (column == createTime)
        return TSavedFileColumn::CreateTime;
    if (column == size)
        return TSavedFileColumn::Size;
    if (column == modifiedUser)
        return TSavedFileColumn::ModifiedUser;
    if (column == createdUser)
        return TSavedFileColumn::CreatedUser;
    return TSavedFileColumn::None;
}

QString TCMFile::SavedFileCell(const TSavedFileColumns &columns, TLvMainColumn column) const
{
    return SavedFileColumnText(columns.kindOf(column));
}

qint32 TCMFile::CompareSavedFileCells(const TSavedFileColumns &columns, const TCMBase *other, TLvMainColumn column) const
{
    // The null test must precede typeid, which throws on a dereferenced null pointer. Requiring
    // the exact same dynamic class makes the static_cast below valid, and it means both sides
    // share one column map.
    if (!other || typeid(*other) != typeid(*this))
        return 0;
    return CompareSavedFiles(*static_cast<const TCMFile *>(other), columns.kindOf(column));
}
