// TCMFile: the model object of anything the core library keeps as a file in
// a folder or a cloud project (saved queries, snippets, profiles, charts
// workspaces, pipeline files, AI queries, folders, Redis keys): the file's
// path, size and times and, in a cloud project, who made and last changed
// it, when, its size on the server, whether the server still holds it and
// its UUID. Each is a bound core property with a cached copy for lists and
// sorting.
//
// Also the presentation rules every saved-file class shares: the effective
// times of a file that may live in a cloud project, the texts of the size,
// time and user columns, their order, the pane's size and time lines and
// the marks of a cloud file's synchronisation state.
#pragma once

#include "CMBase.h"

#include <QDateTime>
#include <QString>

// ---- Texts of sizes and times

// Seconds since 1970 in UTC as local time; the null time for 0.
QDateTime UnixTimeToLocalTime(qint64 seconds);
// "yyyy-mm-dd hh:nn:ss", or empty for the null time.
QString CMFileTimeText(const QDateTime &time);

// The columns of an object list that the saved-file rules fill; each
// saved-file class maps its own list columns to them.
enum class TSavedFileColumn { None, Group, ModifyTime, CreateTime, Size, ModifiedUser, CreatedUser };

// The list columns one saved-file class fills, by kind; loNone for a kind
// it does not show.
struct TSavedFileColumns {
    TLvMainColumn group, modifyTime, createTime, size, modifiedUser, createdUser;
    // The kind of a column; None for a column the class does not fill.
    TSavedFileColumn kindOf(TLvMainColumn column) const;
};

// The picture indexes of one saved-file class.
struct TSavedFileImages {
    qint32 local, synchronised, pending, conflict;
};

class TCMFile : public TCMBase {
public:
    // Present on the server until read otherwise; nothing bound.
    TCMFile();

    // ---- Caches, filled by the refresh
    QString FPath_Cache;
    qint64 FFileSize_Cache = 0;
    // The null time for an empty or unreadable time text.
    QDateTime FCreateTime_Cache;
    QDateTime FModifyTime_Cache;
    QDateTime FAccessTime_Cache;
    QString FCloudCreatedUser_Cache;
    QString FCloudModifiedUser_Cache;
    QString FCloudModifiedUserUUID_Cache;
    qint64 FCloudCreatedUnixTimestamp_Cache = 0;
    qint64 FCloudModifiedUnixTimestamp_Cache = 0;
    qint64 FCloudFileSizeInByte_Cache = 0;
    bool FCloudExistInServer_Cache = true;
    QString FCloudObjectUUID_Cache;

    // ---- Properties (the caller holds a bracket); unbound ones read empty
    // (CloudExistInServer true) and ignore writes. Times are the core
    // library's texts "yyyy-mm-dd hh:nn:ss".
    qint64 GetFileSize();
    void SetFileSize(qint64 value);
    QString GetCreateTime();
    void SetCreateTime(const QString &value);
    QString GetModifyTime();
    void SetModifyTime(const QString &value);
    QString GetAccessTime();
    void SetAccessTime(const QString &value);
    QString GetPath();
    void SetPath(const QString &value);
    QString GetCloudCreatedUser();
    QString GetCloudModifiedUser();
    QString GetCloudModifiedUserUUID();
    qint64 GetCloudCreatedUnixTimestamp();
    qint64 GetCloudModifiedUnixTimestamp();
    qint64 GetCloudFileSizeInByte();
    bool GetCloudExistInServer();
    QString GetCloudObjectUUID();

    // The full name of the signed-in user of the cloud that holds the file;
    // empty outside a cloud or while the cloud has no registered wrapper.
    // No bracket needed.
    QString GetCloudUserFullName() const;

    // ---- The shared saved-file rules, on the caches
    bool IsCloudFile() const { return FIsCloudObject_Cache; }
    bool IsPendingOrConflicting() const;
    // The server's time for a cloud file that has one, else the local time;
    // a pending or conflicting file keeps its local modify time.
    QDateTime EffectiveCreateTime() const;
    QDateTime EffectiveModifyTime() const;
    // Empty for a local file; the signed-in user for a pending or
    // conflicting cloud file (modified) or a cloud file without a creator
    // (created); else the server's user.
    QString ModifiedUserText() const;
    QString CreatedUserText() const;
    // The cell of a column.
    QString SavedFileColumnText(TSavedFileColumn column) const;
    // The order of this file and other in a column: each side by its own
    // values, so that swapping the sides flips the sign. Both must be of
    // one saved-file class; the group column and the others give 0.
    qint32 CompareSavedFiles(const TCMFile &other, TSavedFileColumn column) const;
    // The pane's size (key 4) and time (5, 6) lines; false for other keys.
    bool FormatSavedFileInfo(qint32 objectEnum, void *objectPointer, QString &HandledString) const;
    // The picture by the file's place and synchronisation state.
    qint32 SavedFileImageIndex(const TSavedFileImages &images) const;
    // The class's type text, with " (Conflict)" or " (Pending)" for such a
    // cloud file.
    QString SavedFileTypeText(const QString &typeText) const;
    // A class's cell and order by its own column map. compareWith gives 0
    // unless other is of the same class as this one.
    QString SavedFileCell(const TSavedFileColumns &columns, TLvMainColumn column) const;
    qint32 CompareSavedFileCells(const TSavedFileColumns &columns, const TCMBase *other, TLvMainColumn column) const;

    // The refresh of the saved-file classes: names and folder, size and
    // path, the times, the cloud facts and state, then the standard
    // information keys. The caller holds a bracket.
    void RefreshSavedFile();
    // Path, size, created, creator, modified, modifier and UUID lines.
    void RegisterSavedFileInfoKeys();

protected:
    // Every property number of the common file properties, or only the
    // local ones (names, folder, size, times, path).
    void BindFullFileSet();
    void BindLocalFileSet();
    void BindCloudFileSet();
    // Steps after the names of the refresh: size to sync status.
    void RefreshFileFacts();
    // The parts of that refresh: names and folder; size, path and times;
    // the cloud facts and the synchronisation state.
    void RefreshFileNames();
    void RefreshLocalFileFacts();
    void RefreshCloudFileFacts();

    qint32 FFileSizePropertyIndex = -1;
    qint32 FCreateTimePropertyIndex = -1;
    qint32 FModifyTimePropertyIndex = -1;
    qint32 FAccessTimePropertyIndex = -1;
    qint32 FPathPropertyIndex = -1;
    qint32 FCloudCreatedUserPropertyIndex = -1;
    qint32 FCloudModifiedUserPropertyIndex = -1;
    qint32 FCloudModifiedUserUUIDPropertyIndex = -1;
    qint32 FCloudCreatedUnixTimestampPropertyIndex = -1;
    qint32 FCloudModifiedUnixTimestampPropertyIndex = -1;
    qint32 FCloudFileSizeInBytePropertyIndex = -1;
    qint32 FCloudExistInServerPropertyIndex = -1;
    qint32 FCloudObjectUUIDPropertyIndex = -1;
};
