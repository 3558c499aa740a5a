// Cloud projects, synchronisation, members, conflicts and activities.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

void CCCloudProjectMemberCandidateInfoAddCallback(void *list, const char *userUUID, const char *userID,
                                                  const char *firstName, const char *lastName,
                                                  const char *avatarImagePath)
{
    if (!list)
        return;
    static_cast<QList<STCloudProjectMemberCandidateInfo> *>(list)->append(
        {fromUtf8(userUUID), fromUtf8(userID), fromUtf8(firstName), fromUtf8(lastName), fromUtf8(avatarImagePath)});
}

void CCCloudProjectMemberInfoAddCallback(void *list, const char *userUUID, std::int32_t rights, const char *userID,
                                         const char *firstName, const char *lastName, const char *avatarImagePath,
                                         unsigned char isRegistered, unsigned char isUserInfoFetched)
{
    if (!list)
        return;
    static_cast<QList<STCloudProjectMemberInfo> *>(list)->append(
        {fromUtf8(userUUID), TCMCloudProjectRights(rights), fromUtf8(userID), fromUtf8(firstName), fromUtf8(lastName),
         fromUtf8(avatarImagePath), isRegistered != 0, isUserInfoFetched != 0});
}

namespace {

// The activity text: emptied first, then the entry's text (none stays empty).
template <class Entry, class... A> bool activities(Entry entry, QString &outJsonString, A &&...args)
{
    outJsonString.clear();
    return callBool(entry, std::forward<A>(args)..., GuardedTextOut(outJsonString));
}

bool templates(bool ok, const OwnedVector<StringVectorKind> &ids, const OwnedVector<StringVectorKind> &contents,
               QList<STCloudActivityTemplate> &outTemplates)
{
    const std::int32_t count = ids.count();
    for (std::int32_t i = 0; i < count; ++i)
        outTemplates.append({fromUtf8(ids.item(i)), i < contents.count() ? fromUtf8(contents.item(i)) : QString()});
    return ok;
}

} // namespace

bool TCCZelmora::zelmoraSyncProjectAdd(void *hCloud, const QString &projectName, void *&hOutProject,
                                       void *clientContext)
{
    hOutProject = nullptr;
    return callBool(kor::zelmoraSyncProjectAdd, FCCHandle, hCloud, TextIn(projectName), &hOutProject, clientContext);
}

bool TCCZelmora::zelmoraSyncProjectQuit(void *hProject, void *clientContext)
{
    return callBool(kor::zelmoraSyncProjectQuit, FCCHandle, hProject, clientContext);
}

bool TCCZelmora::zelmoraSyncBigSync(void *hCloud, bool includeServers, bool includeModels,
                                    bool includeChartsWorkspaces, void *clientContext)
{
    return callBool(kor::zelmoraSyncBigSync, FCCHandle, hCloud, ZBool(includeServers ? 1 : 0),
                    ZBool(includeModels ? 1 : 0), ZBool(includeChartsWorkspaces ? 1 : 0), clientContext);
}

bool TCCZelmora::zelmoraSyncUploadPending(void *hCloud, bool &warningOccur, void *clientContext)
{
    return callBool(kor::zelmoraSyncUploadPending, FCCHandle, hCloud, BoolRef(warningOccur), clientContext);
}

bool TCCZelmora::zelmoraSyncFetchConflictDetails(void *hCloud, void *clientContext)
{
    return callBool(kor::zelmoraSyncFetchConflictDetails, FCCHandle, hCloud, clientContext);
}

bool TCCZelmora::zelmoraSyncProjectMemberFetchCandidatesCached(
    void *hProject, qint64 sizeToGet, QList<STCloudProjectMemberCandidateInfo> &outCandidateList)
{
    return callBool(kor::zelmoraSyncProjectMemberFetchCandidatesCached, FCCHandle, hProject, sizeToGet,
                    static_cast<void *>(&outCandidateList), &CCCloudProjectMemberCandidateInfoAddCallback);
}

bool TCCZelmora::zelmoraSyncProjectMemberFetchMembersWithInfo(void *hProject,
                                                              QList<STCloudProjectMemberInfo> &outMemberList)
{
    return callBool(kor::zelmoraSyncProjectMemberFetchMembersWithInfo, FCCHandle, hProject,
                    static_cast<void *>(&outMemberList), &CCCloudProjectMemberInfoAddCallback);
}

bool TCCZelmora::zelmoraSyncProjectMemberAdd(void *hProject, const QList<STCloudProjectMemberAddEntry> &entryList,
                                             QList<STCloudProjectMemberInfo> &outSuccessMemberList,
                                             void *clientContext)
{
    QStringList userIDs;
    QList<std::int32_t> rights;
    for (const STCloudProjectMemberAddEntry &entry : entryList) {
        userIDs << entry.userID;
        rights << std::int32_t(entry.rights);
    }
    return callBool(kor::zelmoraSyncProjectMemberAdd, FCCHandle, hProject, StringVectorIn(userIDs),
                    IntegerVectorIn(rights), static_cast<void *>(&outSuccessMemberList),
                    &CCCloudProjectMemberInfoAddCallback, clientContext);
}

bool TCCZelmora::zelmoraSyncProjectMemberUpdate(void *hProject, const QList<STCloudProjectMemberUpdateEntry> &entryList,
                                                QList<STCloudProjectMemberUpdateEntry> *outSuccessEntryList,
                                                void *clientContext)
{
    QStringList userUUIDs;
    QList<std::int32_t> rights;
    for (const STCloudProjectMemberUpdateEntry &entry : entryList) {
        userUUIDs << entry.userUUID;
        rights << std::int32_t(entry.rights);
    }
    OwnedVector<StringVectorKind> outUUIDs;
    OwnedVector<IntegerVectorKind> outRights;
    if (outSuccessEntryList) {
        outUUIDs = OwnedVector<StringVectorKind>::created();
        outRights = OwnedVector<IntegerVectorKind>::created();
    }
    const bool ok = callBool(kor::zelmoraSyncProjectMemberUpdate, FCCHandle, hProject, StringVectorIn(userUUIDs),
                             IntegerVectorIn(rights), outUUIDs.get(), outRights.get(), clientContext);
    if (outSuccessEntryList && outUUIDs && outRights) {
        const std::int32_t count = outUUIDs.count();
        for (std::int32_t i = 0; i < count; ++i)
            outSuccessEntryList->append({fromUtf8(outUUIDs.item(i)),
                                         TCMCloudProjectRights(i < outRights.count() ? outRights.item(i) : 0)});
    }
    return ok;
}

bool TCCZelmora::zelmoraSyncProjectMemberRemove(void *hProject, const QStringList &userUUIDList,
                                                QStringList *outSuccessUserUUIDList, void *clientContext)
{
    OwnedVector<StringVectorKind> out;
    if (outSuccessUserUUIDList)
        out = OwnedVector<StringVectorKind>::created();
    const bool ok = callBool(kor::zelmoraSyncProjectMemberRemove, FCCHandle, hProject, StringVectorIn(userUUIDList),
                             out.get(), clientContext);
    if (outSuccessUserUUIDList)
        for (std::int32_t i = 0; i < out.count(); ++i)
            if (const char *item = out.item(i))
                outSuccessUserUUIDList->append(fromUtf8(item));
    return ok;
}

bool TCCZelmora::zelmoraSyncProjectMemberCanModifyMember(TCMCloudProjectRights rights)
{
    return callBool(kor::zelmoraSyncProjectMemberCanModifyMember, FCCHandle, std::int32_t(rights));
}

bool TCCZelmora::zelmoraSyncFetchObjectInfo(void *hObject, void *clientContext)
{
    return callBool(kor::zelmoraSyncFetchObjectInfo, FCCHandle, hObject, clientContext);
}

bool TCCZelmora::zelmoraSyncFileDownload(void *hFile, void *clientContext)
{
    return callBool(kor::zelmoraSyncFileDownload, FCCHandle, hFile, clientContext);
}

bool TCCZelmora::zelmoraSyncConflictKeepServer(void *hObject, void *clientContext)
{
    return callBool(kor::zelmoraSyncConflictKeepServer, FCCHandle, hObject, clientContext);
}

bool TCCZelmora::zelmoraSyncConflictKeepServerMultiple(const QList<void *> &objectList, void *clientContext)
{
    return callBool(kor::zelmoraSyncConflictKeepServerMultiple, FCCHandle, HandleVectorIn(objectList), clientContext);
}

bool TCCZelmora::zelmoraSyncConflictKeepLocal(void *hObject, void *clientContext)
{
    return callBool(kor::zelmoraSyncConflictKeepLocal, FCCHandle, hObject, clientContext);
}

bool TCCZelmora::zelmoraSyncConflictKeepLocalMultiple(const QList<void *> &objectList, void *clientContext)
{
    return callBool(kor::zelmoraSyncConflictKeepLocalMultiple, FCCHandle, HandleVectorIn(objectList), clientContext);
}

bool TCCZelmora::zelmoraSyncConflictKeepBoth(void *hObject, const QString &newName, void *&hNewObject,
                                             void *clientContext)
{
    hNewObject = nullptr;
    return callBool(kor::zelmoraSyncConflictKeepBoth, FCCHandle, hObject, TextIn(newName), &hNewObject,
                    clientContext);
}

bool TCCZelmora::zelmoraSyncConflictReUpload(void *hObject, void *clientContext)
{
    return callBool(kor::zelmoraSyncConflictReUpload, FCCHandle, hObject, clientContext);
}

bool TCCZelmora::zelmoraSyncConflictUploadMultiple(const QList<void *> &objectList, void *clientContext)
{
    return callBool(kor::zelmoraSyncConflictUploadMultiple, FCCHandle, HandleVectorIn(objectList), clientContext);
}

bool TCCZelmora::zelmoraSyncActivityFetchActivityTemplatesCached(void *hCloud,
                                                                 QList<STCloudActivityTemplate> &outTemplates)
{
    auto ids = OwnedVector<StringVectorKind>::created();
    auto contents = OwnedVector<StringVectorKind>::created();
    const bool ok =
        callBool(kor::zelmoraSyncActivityFetchActivityTemplatesCached, FCCHandle, hCloud, ids.get(), contents.get());
    return templates(ok, ids, contents, outTemplates);
}

bool TCCZelmora::zelmoraSyncActivityFetchActivityTemplates(void *hCloud, TCMCloudLanguage language,
                                                           QList<STCloudActivityTemplate> &outTemplates)
{
    auto ids = OwnedVector<StringVectorKind>::created();
    auto contents = OwnedVector<StringVectorKind>::created();
    const bool ok = callBool(kor::zelmoraSyncActivityFetchActivityTemplates, FCCHandle, hCloud,
                             std::int32_t(language), ids.get(), contents.get());
    return templates(ok, ids, contents, outTemplates);
}

bool TCCZelmora::zelmoraSyncActivityFetchProjectActivitiesCached(void *hProject, QString &outJsonString)
{
    return activities(kor::zelmoraSyncActivityFetchProjectActivitiesCached, outJsonString, FCCHandle, hProject);
}

bool TCCZelmora::zelmoraSyncActivityFetchProjectActivitiesOlder(void *hProject, qint64 unixTime, qint64 limit,
                                                                QString &outJsonString, bool &noMoreActivity)
{
    outJsonString.clear();
    return callBool(kor::zelmoraSyncActivityFetchProjectActivitiesOlder, FCCHandle, hProject, unixTime, limit,
                    GuardedTextOut(outJsonString), BoolRef(noMoreActivity));
}

bool TCCZelmora::zelmoraSyncActivityFetchProjectActivitiesNewer(void *hProject, qint64 unixTime, qint64 limit,
                                                                QString &outJsonString)
{
    return activities(kor::zelmoraSyncActivityFetchProjectActivitiesNewer, outJsonString, FCCHandle, hProject,
                      unixTime, limit);
}

bool TCCZelmora::zelmoraSyncActivityFetchProjectActivitiesNewest(void *hProject, qint64 limit,
                                                                 QString &outJsonString)
{
    return activities(kor::zelmoraSyncActivityFetchProjectActivitiesNewest, outJsonString, FCCHandle, hProject,
                      limit);
}

bool TCCZelmora::zelmoraSyncActivityFetchObjectActivitiesCached(void *hObject, QString &outJsonString)
{
    return activities(kor::zelmoraSyncActivityFetchObjectActivitiesCached, outJsonString, FCCHandle, hObject);
}

bool TCCZelmora::zelmoraSyncActivityFetchObjectActivitiesOlder(void *hObject, qint64 unixTime, qint64 limit,
                                                               QString &outJsonString, bool &noMoreActivity)
{
    outJsonString.clear();
    return callBool(kor::zelmoraSyncActivityFetchObjectActivitiesOlder, FCCHandle, hObject, unixTime, limit,
                    GuardedTextOut(outJsonString), BoolRef(noMoreActivity));
}

bool TCCZelmora::zelmoraSyncActivityFetchObjectActivitiesNewer(void *hObject, qint64 unixTime, qint64 limit,
                                                               QString &outJsonString)
{
    return activities(kor::zelmoraSyncActivityFetchObjectActivitiesNewer, outJsonString, FCCHandle, hObject,
                      unixTime, limit);
}

bool TCCZelmora::zelmoraSyncActivityFetchObjectActivitiesNewest(void *hObject, qint64 limit, QString &outJsonString)
{
    return activities(kor::zelmoraSyncActivityFetchObjectActivitiesNewest, outJsonString, FCCHandle, hObject, limit);
}

bool TCCZelmora::zelmoraSyncProjectAddWorkspaceFile(void *hProject, const QString &path, void *&hOutFile)
{
    hOutFile = nullptr;
    return callBool(kor::zelmoraSyncProjectAddWorkspaceFile, FCCHandle, hProject, TextIn(path), &hOutFile);
}

TCMCloudSyncStatus TCCZelmora::zelmoraSyncObtainObjectSyncStatus(void *hObject, qint64 &revision)
{
    std::int64_t value = 0;
    const std::uint32_t status = call(kor::zelmoraSyncObtainObjectSyncStatus, FCCHandle, hObject, &value);
    revision = value;
    return TCMCloudSyncStatus(status);
}

bool TCCZelmora::zelmoraSyncJumpOpenChartsWorkspace(const QString &cloudInstanceUUID, const QString &projectUUID,
                                                    const QString &chartsWorkspaceUUID)
{
    return callBool(kor::zelmoraSyncJumpOpenChartsWorkspace, FCCHandle, TextIn(cloudInstanceUUID),
                    TextIn(projectUUID), TextIn(chartsWorkspaceUUID));
}

bool TCCZelmora::zelmoraSyncJumpOpenModel(const QString &cloudInstanceUUID, const QString &projectUUID,
                                          const QString &modelUUID)
{
    return callBool(kor::zelmoraSyncJumpOpenModel, FCCHandle, TextIn(cloudInstanceUUID), TextIn(projectUUID),
                    TextIn(modelUUID));
}

bool TCCZelmora::zelmoraSyncJumpOpenQuery(const QString &cloudInstanceUUID, const QString &projectUUID,
                                          const QString &serverUUID, const QString &catalogName,
                                          const QString &schemaName, const QString &queryUUID)
{
    return callBool(kor::zelmoraSyncJumpOpenQuery, FCCHandle, TextIn(cloudInstanceUUID), TextIn(projectUUID),
                    TextIn(serverUUID), TextIn(catalogName), TextIn(schemaName), TextIn(queryUUID));
}

bool TCCZelmora::zelmoraSyncJumpOpenPipeline(const QString &cloudInstanceUUID, const QString &projectUUID,
                                             const QString &serverUUID, const QString &schemaName,
                                             const QString &pipelineUUID)
{
    return callBool(kor::zelmoraSyncJumpOpenPipeline, FCCHandle, TextIn(cloudInstanceUUID), TextIn(projectUUID),
                    TextIn(serverUUID), TextIn(schemaName), TextIn(pipelineUUID));
}
