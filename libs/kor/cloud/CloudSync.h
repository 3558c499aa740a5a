// What a signed-in user keeps at a cloud: the projects under each cloud
// object, their members and rights, the workspace files of each project
// with their revisions, the conflicts between a local and a cloud copy, and
// the activity pages.
//
// A project's workspace files live on this computer in the cloud folder
// beside the settings ("Cloud/<instance>/<project>/<file>.zbi", named by
// identifiers only, never by a name the server sends). Each file object
// remembers the revision it was last in step with and its content's digest
// then: a changed digest is a pending upload, a newer revision at the server
// over a pending change is a conflict.
//
// Every call blocks on the network and runs on the caller's thread (the
// program calls them from its worker threads); failures come back as false.
#pragma once

#include "CloudAccounts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::cloud {

bool bigSync(const void *context, void *hCloud, bool includeServers, bool includeModels, bool includeWorkspaces);
bool uploadPending(const void *context, void *hCloud, bool &warningOccurred);
bool fetchConflictDetails(const void *context, void *hCloud);

// Drops the local copies of a signed-out cloud: its projects, their files
// on this computer, pending and conflicting changes. False while signed in.
bool clearCloudCache(const void *context, void *hCloud);
// Drops what is cached for a cloud object that is being freed.
void forgetCloudCaches(const void *cloud);
// The cloud project's workspace file kept at path on this computer (its
// copies are named by identifiers only), with its cloud and its name; all
// empty when path is no cloud file.
struct CloudFileOfPath {
    void *file = nullptr;
    void *cloud = nullptr;
    std::string name;
};
CloudFileOfPath cloudFileOfPath(const void *context, const std::string &path);
// Where a path lies in the cloud folder: the identifiers its copy is named
// by; all empty for any other path.
struct CloudCopyPlace {
    std::string instance, project, file;
    bool found() const { return !file.empty(); }
};
CloudCopyPlace cloudCopyPlace(const std::string &path);
// The local copy of a cloud project's file, by its identifiers (the same on
// every computer signed in to that cloud).
std::string cloudCopyPath(const CloudCopyPlace &place);
// The name the user gave the cloud workspace kept at path: from the signed-in
// cloud's list, or, before that list is back after a restart, from what the
// last synchronisation kept beside the copies. Empty for no cloud copy.
std::string cloudWorkspaceName(const void *context, const std::string &path);
// A workspace file of a project of hCloud was saved: when that cloud pushes
// saves, the pending changes go up at once, on a worker.
void pushSavedFile(const void *context, void *hCloud);

// A connection saved into a cloud project goes up first: the connection
// (the editor's working copy) as a new revision of the cloud's connection
// uuid, or as a new one when uuid is empty (uuid then names it). False with
// the reason in error; the cloud then keeps what it had.
bool uploadConnection(const void *context, void *hProject, void *connection, std::string &uuid, std::string &error);
// The saved connection is the cloud's connection uuid.
void adoptUploadedConnection(const void *context, void *server, const std::string &uuid);
// A connection of a cloud project that changed here (renamed, copied or
// moved in) goes up as it now is; true at once for any other connection.
bool keepConnectionInCloud(const void *context, void *server, std::string &error);
// A connection of a cloud project is removed from the cloud before it goes
// here; true at once for any other connection.
bool removeConnectionFromCloud(const void *context, void *server, std::string &error);

void *projectAdd(const void *context, void *hCloud, const std::string &name);
// What the server refuses comes back in error (its own text), and nothing
// changes here.
bool projectQuit(const void *context, void *hProject, std::string &error);
bool projectRename(const void *context, void *hProject, const std::string &name, std::string &error);
bool projectDelete(const void *context, void *hProject, std::string &error);
// Whether the object is a project of a cloud (not the local project).
bool isCloudProject(const void *hObject);
// Where a cloud project's workspace files are kept on this computer (the
// folder need not exist yet); empty for any other object, or while the
// project's cloud has no account here.
std::string projectFolderPath(const void *context, void *hProject);

// Adds a copy of the workspace file at path to a project as a new file,
// pending upload, named name (the file's own name when empty); nil when the
// project is no signed-in cloud project or the file cannot be read.
void *projectAddWorkspaceFile(const void *context, void *hProject, const std::string &path,
                              const std::string &name = {});
// A new workspace saved into a project is written first and adopted after:
// the place on this computer for a new file of the project (empty when the
// project is no signed-in cloud project), then the file written there
// becomes the project's new file named name, pending upload (nil when the
// path is no new file of that project's folder).
std::string projectNewWorkspaceFilePath(const void *context, void *hProject);
void *projectAdoptWorkspaceFile(const void *context, void *hProject, const std::string &localPath,
                                const std::string &name);

struct MemberCandidate {
    std::string userUUID, userID, firstName, lastName, avatarPath;
};
struct Member {
    std::string userUUID;
    std::int32_t rights = 0;
    std::string userID, firstName, lastName, avatarPath;
    bool isRegistered = false;
    bool isUserInfoFetched = false;
};
struct RightsEntry {
    std::string user; // user id to add, user UUID to update
    std::int32_t rights = 0;
};

bool fetchCandidates(const void *context, void *hProject, std::int64_t size, std::vector<MemberCandidate> &out);
bool fetchMembers(const void *context, void *hProject, std::vector<Member> &out);
bool addMembers(const void *context, void *hProject, const std::vector<RightsEntry> &entries,
                std::vector<Member> &added);
bool updateMembers(const void *context, void *hProject, const std::vector<RightsEntry> &entries,
                   std::vector<RightsEntry> &updated);
bool removeMembers(const void *context, void *hProject, const std::vector<std::string> &userUUIDs,
                   std::vector<std::string> &removed);
// Manage and Full rights may change the members.
bool canModifyMembers(std::int32_t rights);

bool fetchObjectInfo(const void *context, void *hObject);
bool downloadFile(const void *context, void *hFile);
bool keepServer(const void *context, void *hObject);
bool keepLocal(const void *context, void *hObject);
bool keepBoth(const void *context, void *hObject, const std::string &newName, void **newObject);
bool reUpload(const void *context, void *hObject);
bool reload(const void *context, void *hObject);
// Opens a workspace of a signed-in cloud's project named by the cloud
// instance's, the project's and the workspace's UUIDs ("JumpOpenFormForObject"
// with its local copy, downloaded first when the copy is missing); false when
// no such workspace is known here or its copy cannot be had.
bool jumpOpenWorkspace(const void *context, const std::string &instanceUUID, const std::string &projectUUID,
                       const std::string &workspaceUUID);
// Whether the file is in conflict with the cloud's copy; its revision.
bool isInConflict(const void *hFile);
std::int64_t revisionOf(const void *hFile);
// Whether the local copy changed since it was last in step (or was never
// uploaded), and is not in conflict.
bool isPendingFile(const void *hFile);

struct ActivityTemplate {
    std::string id, content;
};
bool fetchTemplates(const void *context, void *hCloud, std::int32_t language, bool cachedOnly,
                    std::vector<ActivityTemplate> &out);
// The activities of a project (or of one file, when hObject is a file) as
// the server's JSON array. which: 0 cached, 1 older than unixTime, 2 newer
// than unixTime, 3 newest.
bool fetchActivities(const void *context, void *hObject, int which, std::int64_t unixTime, std::int64_t limit,
                     std::string &json, bool *noMore);

} // namespace korlib::cloud
