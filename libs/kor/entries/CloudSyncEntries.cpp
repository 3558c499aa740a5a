// The cloud synchronisation entries: projects, members, workspace files,
// conflicts, activities and their templates.
#include "KorEntryDecls.h"

#include "KorInterface.h"
#include "cloud/CloudSync.h"
#include "forms/FormMessages.h"
#include "store/KorText.h"

#include <string>
#include <vector>

namespace {

using namespace korlib;

std::string textOf(const char *text) { return text ? std::string(text) : std::string(); }

std::vector<std::string> stringsOf(void *vector)
{
    std::vector<std::string> out;
    const std::int32_t count = vector ? kor_stringVectorCount(vector) : 0;
    for (std::int32_t i = 0; i < count; ++i)
        out.push_back(textOf(kor_stringVectorItem(vector, i)));
    return out;
}

std::vector<cloud::RightsEntry> entriesOf(void *users, void *rights)
{
    std::vector<cloud::RightsEntry> entries;
    const std::vector<std::string> names = stringsOf(users);
    const std::int32_t rightsCount = rights ? kor_integerVectorCount(rights) : 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        entries.push_back({names[i], std::int32_t(i) < rightsCount ? kor_integerVectorItem(rights, std::int32_t(i)) : 0});
    return entries;
}

void handOutMember(void *list, KorCloudMemberInfoAddFn add, const cloud::Member &member)
{
    add(list, member.userUUID.c_str(), member.rights, member.userID.c_str(), member.firstName.c_str(),
        member.lastName.c_str(), member.avatarPath.c_str(), member.isRegistered ? 1 : 0,
        member.isUserInfoFetched ? 1 : 0);
}

template <class Each> ZBool forEachHandle(void *objects, Each each)
{
    bool all = true;
    const std::int32_t count = objects ? kor_handleVectorCount(objects) : 0;
    for (std::int32_t i = 0; i < count; ++i)
        all &= each(kor_handleVectorItem(objects, i));
    return all ? 1 : 0;
}

ZBool activities(void *context, void *object, int which, std::int64_t unixTime, std::int64_t limit, char **json,
                 ZBool *noMore)
{
    std::string text;
    bool none = false;
    const bool ok = cloud::fetchActivities(context, object, which, unixTime, limit, text, &none);
    handOutTo(json, text);
    if (noMore)
        *noMore = none ? 1 : 0;
    return ok ? 1 : 0;
}

ZBool templates(void *context, void *hCloud, std::int32_t language, bool cachedOnly, void *ids, void *contents)
{
    std::vector<cloud::ActivityTemplate> found;
    const bool ok = cloud::fetchTemplates(context, hCloud, language, cachedOnly, found);
    for (const cloud::ActivityTemplate &item : found) {
        if (ids)
            kor_stringVectorAdd(ids, item.id.c_str());
        if (contents)
            kor_stringVectorAdd(contents, item.content.c_str());
    }
    return ok ? 1 : 0;
}

} // namespace

extern "C" ZBool kor_zelmoraSyncProjectAdd(void *context, void *hCloud, const char *projectName, void **hOutProject,
                                           void *)
{
    void *project = cloud::projectAdd(context, hCloud, textOf(projectName));
    if (hOutProject)
        *hOutProject = project;
    return project ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncProjectQuit(void *context, void *hProject, void *)
{
    std::string error;
    if (cloud::projectQuit(context, hProject, error))
        return 1;
    korlib::forms::showError(error);
    return 0;
}

extern "C" ZBool kor_zelmoraSyncBigSync(void *context, void *hCloud, ZBool includeServers, ZBool includeModels,
                                        ZBool includeChartsWorkspaces, void *)
{
    return cloud::bigSync(context, hCloud, includeServers != 0, includeModels != 0, includeChartsWorkspaces != 0) ? 1
                                                                                                                  : 0;
}

extern "C" ZBool kor_zelmoraSyncUploadPending(void *context, void *hCloud, ZBool *warningOccur, void *)
{
    bool warning = false;
    const bool ok = cloud::uploadPending(context, hCloud, warning);
    if (warningOccur)
        *warningOccur = warning ? 1 : 0;
    return ok ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncFetchConflictDetails(void *context, void *hCloud, void *)
{
    return cloud::fetchConflictDetails(context, hCloud) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncProjectMemberFetchCandidatesCached(void *context, void *hProject,
                                                                   std::int64_t sizeToGet, void *list,
                                                                   KorCloudMemberCandidateAddFn add)
{
    std::vector<cloud::MemberCandidate> found;
    if (!cloud::fetchCandidates(context, hProject, sizeToGet, found))
        return 0;
    if (add)
        for (const cloud::MemberCandidate &c : found)
            add(list, c.userUUID.c_str(), c.userID.c_str(), c.firstName.c_str(), c.lastName.c_str(),
                c.avatarPath.c_str());
    return 1;
}

extern "C" ZBool kor_zelmoraSyncProjectMemberFetchMembersWithInfo(void *context, void *hProject, void *list,
                                                                  KorCloudMemberInfoAddFn add)
{
    std::vector<cloud::Member> found;
    if (!cloud::fetchMembers(context, hProject, found))
        return 0;
    if (add)
        for (const cloud::Member &member : found)
            handOutMember(list, add, member);
    return 1;
}

extern "C" ZBool kor_zelmoraSyncProjectMemberAdd(void *context, void *hProject, void *userIDs, void *rights,
                                                 void *list, KorCloudMemberInfoAddFn add, void *)
{
    std::vector<cloud::Member> added;
    const bool ok = cloud::addMembers(context, hProject, entriesOf(userIDs, rights), added);
    if (add)
        for (const cloud::Member &member : added)
            handOutMember(list, add, member);
    return ok ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncProjectMemberUpdate(void *context, void *hProject, void *userUUIDs, void *rights,
                                                    void *outUserUUIDs, void *outRights, void *)
{
    std::vector<cloud::RightsEntry> updated;
    const bool ok = cloud::updateMembers(context, hProject, entriesOf(userUUIDs, rights), updated);
    for (const cloud::RightsEntry &entry : updated) {
        if (outUserUUIDs)
            kor_stringVectorAdd(outUserUUIDs, entry.user.c_str());
        if (outRights)
            kor_integerVectorAdd(outRights, entry.rights);
    }
    return ok ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncProjectMemberRemove(void *context, void *hProject, void *userUUIDs,
                                                    void *outUserUUIDs, void *)
{
    std::vector<std::string> removed;
    const bool ok = cloud::removeMembers(context, hProject, stringsOf(userUUIDs), removed);
    if (outUserUUIDs)
        for (const std::string &uuid : removed)
            kor_stringVectorAdd(outUserUUIDs, uuid.c_str());
    return ok ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncProjectMemberCanModifyMember(void *, std::int32_t rights)
{
    return cloud::canModifyMembers(rights) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncFetchObjectInfo(void *context, void *hObject, void *)
{
    return cloud::fetchObjectInfo(context, hObject) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncFileDownload(void *context, void *hFile, void *)
{
    return cloud::downloadFile(context, hFile) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncConflictKeepServer(void *context, void *hObject, void *)
{
    return cloud::keepServer(context, hObject) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncConflictKeepServerMultiple(void *context, void *objects, void *)
{
    return forEachHandle(objects, [context](void *object) { return cloud::keepServer(context, object); });
}

extern "C" ZBool kor_zelmoraSyncConflictKeepLocal(void *context, void *hObject, void *)
{
    return cloud::keepLocal(context, hObject) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncConflictKeepLocalMultiple(void *context, void *objects, void *)
{
    return forEachHandle(objects, [context](void *object) { return cloud::keepLocal(context, object); });
}

extern "C" ZBool kor_zelmoraSyncConflictKeepBoth(void *context, void *hObject, const char *newName,
                                                 void **hNewObject, void *)
{
    return cloud::keepBoth(context, hObject, textOf(newName), hNewObject) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncConflictReUpload(void *context, void *hObject, void *)
{
    return cloud::reUpload(context, hObject) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncConflictUploadMultiple(void *context, void *objects, void *)
{
    return forEachHandle(objects, [context](void *object) { return cloud::keepLocal(context, object); });
}

extern "C" ZBool kor_zelmoraSyncConflictReload(void *context, void *hObject, void *)
{
    return cloud::reload(context, hObject) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncActivityFetchActivityTemplatesCached(void *context, void *hCloud, void *ids,
                                                                     void *contents)
{
    return templates(context, hCloud, 0, true, ids, contents);
}

extern "C" ZBool kor_zelmoraSyncActivityFetchActivityTemplates(void *context, void *hCloud, std::int32_t language,
                                                               void *ids, void *contents)
{
    return templates(context, hCloud, language, false, ids, contents);
}

extern "C" ZBool kor_zelmoraSyncActivityFetchProjectActivitiesCached(void *context, void *hProject, char **json)
{
    return activities(context, hProject, 0, 0, 0, json, nullptr);
}

extern "C" ZBool kor_zelmoraSyncActivityFetchProjectActivitiesOlder(void *context, void *hProject,
                                                                    std::int64_t unixTime, std::int64_t limit,
                                                                    char **json, ZBool *noMoreActivity)
{
    return activities(context, hProject, 1, unixTime, limit, json, noMoreActivity);
}

extern "C" ZBool kor_zelmoraSyncActivityFetchProjectActivitiesNewer(void *context, void *hProject,
                                                                    std::int64_t unixTime, std::int64_t limit,
                                                                    char **json)
{
    return activities(context, hProject, 2, unixTime, limit, json, nullptr);
}

extern "C" ZBool kor_zelmoraSyncActivityFetchProjectActivitiesNewest(void *context, void *hProject,
                                                                     std::int64_t limit, char **json)
{
    return activities(context, hProject, 3, -1, limit, json, nullptr);
}

extern "C" ZBool kor_zelmoraSyncActivityFetchObjectActivitiesCached(void *context, void *hObject, char **json)
{
    return activities(context, hObject, 0, 0, 0, json, nullptr);
}

extern "C" ZBool kor_zelmoraSyncActivityFetchObjectActivitiesOlder(void *context, void *hObject,
                                                                   std::int64_t unixTime, std::int64_t limit,
                                                                   char **json, ZBool *noMoreActivity)
{
    return activities(context, hObject, 1, unixTime, limit, json, noMoreActivity);
}

extern "C" ZBool kor_zelmoraSyncActivityFetchObjectActivitiesNewer(void *context, void *hObject,
                                                                   std::int64_t unixTime, std::int64_t limit,
                                                                   char **json)
{
    return activities(context, hObject, 2, unixTime, limit, json, nullptr);
}

extern "C" ZBool kor_zelmoraSyncActivityFetchObjectActivitiesNewest(void *context, void *hObject,
                                                                    std::int64_t limit, char **json)
{
    return activities(context, hObject, 3, -1, limit, json, nullptr);
}

extern "C" ZBool kor_zelmoraSyncProjectAddWorkspaceFile(void *context, void *hProject, const char *path,
                                                        void **hOutFile)
{
    void *file = cloud::projectAddWorkspaceFile(context, hProject, textOf(path));
    if (hOutFile)
        *hOutFile = file;
    return file ? 1 : 0;
}

extern "C" std::uint32_t kor_zelmoraSyncObtainObjectSyncStatus(void *context, void *hObject, std::int64_t *revision)
{
    if (revision)
        *revision = cloud::revisionOf(hObject);
    if (cloud::isInConflict(hObject))
        return libkorInterface::CloudSyncStatusConflict;
    return cloud::isPendingFile(hObject) ? libkorInterface::CloudSyncStatusPending
                                         : libkorInterface::CloudSyncStatusReady;
}

extern "C" ZBool kor_zelmoraSyncJumpOpenChartsWorkspace(void *context, const char *cloudInstanceUUID,
                                                        const char *projectUUID, const char *chartsWorkspaceUUID)
{
    return cloud::jumpOpenWorkspace(context, textOf(cloudInstanceUUID), textOf(projectUUID),
                                    textOf(chartsWorkspaceUUID))
               ? 1
               : 0;
}

// Only workspaces are kept at a cloud here: a link to anything else says so.
extern "C" ZBool kor_zelmoraSyncJumpOpenModel(void *, const char *, const char *, const char *)
{
    korlib::forms::showError("Data models of a cloud project cannot be opened here.");
    return 0;
}

extern "C" ZBool kor_zelmoraSyncJumpOpenQuery(void *, const char *, const char *, const char *, const char *,
                                              const char *, const char *)
{
    korlib::forms::showError("Queries of a cloud project cannot be opened here.");
    return 0;
}

extern "C" ZBool kor_zelmoraSyncJumpOpenPipeline(void *, const char *, const char *, const char *, const char *,
                                                 const char *)
{
    korlib::forms::showError("Aggregation pipelines of a cloud project cannot be opened here.");
    return 0;
}
