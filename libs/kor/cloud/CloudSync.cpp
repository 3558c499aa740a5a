#include "CloudSync.h"
#include "files/AtomicFile.h"
#include "files/KeptFiles.h"
#include "CloudSyncShared.h"

#include "KorInterface.h"
#include "KorNotifications.h"
#include "notify/NotificationHub.h"
#include "operations/NamedOperation.h"
#include "recents/Recents.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "tree/ListNotifications.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"
#include "tree/VirtualGroups.h"
#include "workspace/WorkspaceFile.h"
#include "workspace/WorkspaceFileChecks.h"
#include "workspace/WorkspaceService.h"
#include "workers/SerialWorker.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <tuple>

namespace korlib::cloud {

using namespace libkorInterface;
namespace fs = std::filesystem;
using dbtree::ProjectProp::CloudProjectUUID;
namespace FileProp = recents::FileProp;
using namespace detail;

namespace detail {

std::mutex syncLock;
std::map<const void *, std::string> activityCache;
std::map<const void *, std::vector<ActivityTemplate>> templateCache;
std::map<std::string, std::map<std::string, Member>> memberCache;

} // namespace detail

namespace {

struct FileState {
    std::string fileUUID;
    std::int64_t revision = 0; // the revision last in step with; 0 never uploaded
    std::uint64_t digest = 0;  // of the content then
    std::int64_t serverRevision = 0;
    bool conflict = false;
};

std::map<const void *, FileState> fileStates;

} // namespace

namespace detail {

// Tells the activity logs that the cloud recorded a change of the project
// (subject: the project's handle).
void postActivityLogChanged(const void *context, void *project, const std::string &projectUUID,
                            const std::string &objectUUID, ActivityLogChange what)
{
    KorCloudActivityLogChange change{};
    change.objectUUID = objectUUID.c_str();
    change.projectUUID = projectUUID.c_str();
    change.affectedProject = what.project ? 1 : 0;
    change.affectedProjectMember = what.member ? 1 : 0;
    change.affectedChartsWorkspace = what.chartsWorkspace ? 1 : 0;
    NotificationHub::post(context, "ZelmoraCloudActivityLogChanged", project, &change);
}

void rememberMembers(const std::string &projectUUID, const std::vector<Member> &members, bool replace)
{
    std::lock_guard locker(syncLock);
    std::map<std::string, Member> &known = memberCache[projectUUID];
    if (replace)
        known.clear();
    for (const Member &member : members)
        known[member.userUUID] = member;
}

KorObject *liveObjectOfCloud(const void *handle)
{
    KorObject *object = ObjectStore::instance().find(handle);
    return object && kinds::isCloud(object->type()) ? object : nullptr;
}

} // namespace detail

void forgetCloudCaches(const void *cloud)
{
    std::lock_guard locker(syncLock);
    templateCache.erase(cloud);
}

namespace {

std::uint64_t digestOf(std::string_view bytes)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

} // namespace

namespace detail {

// Only letters, digits, '-' and '_' reach a path.
std::string safeName(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            out += c;
    return out.empty() ? std::string("_") : out;
}

std::filesystem::path cloudFolder(const std::string &instance)
{
    return fs::path(localfile::filePath()).parent_path() / "Cloud" / safeName(instance);
}

} // namespace detail

namespace {

// A workspace file of the cloud's (its copy here, or one to go up): only a
// regular file within the size a workspace may have is read.
bool readFile(const std::string &path, std::string &bytes)
{
    files::FileRead read = files::readRegularFile(path, workspace::checks::MaximumFileBytes);
    if (read.outcome != files::FileReadOutcome::Read)
        return false;
    bytes = std::move(read.bytes);
    return true;
}

} // namespace

namespace detail {

std::string textProp(const void *object, std::int32_t property)
{
    auto read = reading();
    KorObject *found = ObjectStore::instance().findLocked(object);
    return found ? workspace::textValue(*found, property) : std::string();
}

} // namespace detail

namespace {

// The lines of the last upload's result and of the conflict details, one
// per file, which the program shows as they stand.
enum class UploadOutcome { Uploaded, Conflict, Failed };

std::string uploadResultLine(const std::string &project, const std::string &file, UploadOutcome outcome)
{
    const char *said = outcome == UploadOutcome::Uploaded ? "Uploaded"
                       : outcome == UploadOutcome::Conflict ? "Conflict, changed in the cloud meanwhile"
                                                            : "Failed";
    return project + " / " + file + ": " + said + "\n";
}

std::string conflictDetailsLine(const std::string &project, const std::string &file, std::int64_t localRevision,
                                std::int64_t serverRevision)
{
    return project + " / " + file + ": changed here since revision " + std::to_string(localRevision) +
           ", the cloud holds revision " + std::to_string(serverRevision) + "\n";
}

// The project that holds object (the object itself when it is one).
KorObject *projectOf(const void *object)
{
    auto read = reading();
    for (KorObject *at = ObjectStore::instance().findLocked(object); at; at = at->parent())
        if (kinds::isProject(at->type()))
            return at;
    return nullptr;
}

// Saves pushed to their cloud go up one after the other, off the saving
// thread.
SerialWorker &pushWorker()
{
    static SerialWorker made(false);
    return made;
}

std::string projectFolder(const std::string &instance, const std::string &projectUUID)
{
    return (cloudFolder(instance) / safeName(projectUUID)).string();
}

} // namespace

namespace detail {

// A call that answers 401 ends the sign-in.
CloudReply call(const void *context, KorObject *cloud, const CloudEndpoint &endpoint, const char *method,
                const std::string &path, const json::Value *body)
{
    CloudReply reply = cloudCall(endpoint, method, path, body);
    if (reply.answered && reply.status == 401 && cloud)
        signInExpired(context, instanceOfCloud(cloud));
    return reply;
}

} // namespace detail


namespace detail {

ProjectCall projectCall(const void *context, const void *object)
{
    ProjectCall made;
    made.project = projectOf(object);
    if (!made.project)
        return made;
    made.endpoint = endpointOfObject(context, made.project, &made.cloud);
    made.projectUUID = textProp(made.project, CloudProjectUUID);
    if (made.projectUUID.empty())
        made.endpoint.reset();
    made.base = "/projects/" + safeName(made.projectUUID);
    return made;
}

} // namespace detail

namespace {

// The user's role in a project, named after the rights the service gives
// (0 none, 1 read, 2 write, 3 manage, 4 full); no rights name no role.
std::string projectRole(std::int64_t rights)
{
    switch (rights) {
    case 4: return "Owner";
    case 3: return "Admin";
    case 2: return "Member";
    case 1: return "Guest";
    default: return {};
    }
}

void setProjectFacts(KorObject &project, const json::Value &facts, const std::string &ownUserUUID)
{
    using namespace dbtree::ProjectProp;
    dbtree::setText(project, Name, textMember(facts, "name"));
    dbtree::setText(project, DisplayName, textMember(facts, "name"));
    dbtree::setInt(project, ProjectType, std::int32_t(ProjectTypeCloud));
    dbtree::setText(project, CloudProjectUUID, textMember(facts, "uuid"));
    dbtree::setText(project, CloudOwnerUUID, textMember(facts, "ownerUUID"));
    dbtree::setText(project, CloudOwnerUserID, textMember(facts, "ownerUserID"));
    dbtree::setText(project, CloudOwnerFullName, textMember(facts, "ownerFullName"));
    dbtree::setBool(project, CloudProjectIsSharedByOthers, textMember(facts, "ownerUUID") != ownUserUUID);
    dbtree::setText(project, CloudProjectRole, projectRole(numberMember(facts, "rights")));
    dbtree::setInt(project, CloudProjectMembersCount, std::int32_t(numberMember(facts, "members")));
    workspace::setIntValue(project, CloudCreatedTime, numberMember(facts, "created"));
    workspace::setIntValue(project, CloudModifiedTime, numberMember(facts, "modified"));
}

std::string ownUserUUID(const void *context, KorObject *cloud)
{
    void *user = userDataOf(context, instanceOfCloud(cloud));
    return user ? textProp(user, UserProp::UUID) : std::string();
}

// Writes the server's copy of a file (its answer with content) over the
// local one and records the revision.
bool storeDownloaded(const void *file, const json::Value &answer)
{
    const std::string path = textProp(file, FileProp::Path);
    const std::string content = fromBase64(textMember(answer, "content"));
    std::string error;
    if (path.empty() || !workspace::writeFileAtomically(path, content, error))
        return false;
    {
        auto write = writing();
        if (KorObject *found = ObjectStore::instance().findLocked(file)) {
            workspace::setTextValue(*found, FileProp::Name, textMember(answer, "name"));
            workspace::setTextValue(*found, FileProp::DisplayName, textMember(answer, "name"));
            workspace::setIntValue(*found, FileProp::FileSize, std::int64_t(content.size()));
        }
    }
    std::lock_guard locker(syncLock);
    FileState &state = fileStates[file];
    state.revision = numberMember(answer, "revision");
    state.serverRevision = state.revision;
    state.digest = digestOf(content);
    state.conflict = false;
    return true;
}

// The endpoint for an answer that carries a file's content.
CloudEndpoint fileEndpoint(CloudEndpoint endpoint)
{
    endpoint.maxAnswerBytes = MaxFileAnswerBytes;
    return endpoint;
}

// The full name of the project member with that UUID; the UUID itself when
// the member list cannot be read or names nobody with it.
std::string memberNameIn(const std::vector<Member> &members, const std::string &userUUID)
{
    for (const Member &member : members)
        if (member.userUUID == userUUID)
            return member.firstName + (member.lastName.empty() ? "" : " " + member.lastName);
    return userUUID;
}

std::string memberName(const void *context, KorObject *project, const std::string &userUUID)
{
    std::vector<Member> members;
    if (userUUID.empty() || !fetchMembers(context, project, members))
        return userUUID;
    return memberNameIn(members, userUUID);
}

// What the server said of its copy of a file (who changed it last, when, and
// its size) beside the facts of the local copy as it stands, so that lists
// show both.
// A list of files names no size: then the size known before stays.
void noteServerCopy(const void *context, const void *hFile, const json::Value &answer, const std::string &authorName,
                    std::optional<std::int64_t> serverSize)
{
    const std::string localPath = textProp(hFile, FileProp::Path);
    const std::string author = textMember(answer, "modifiedBy");
    dbtree::commit(context, [&](ObjectElements &) {
        if (KorObject *file = ObjectStore::instance().findLocked(hFile)) {
            recents::describeFileFacts(*file, localPath);
            workspace::setBoolValue(*file, FileProp::CloudExistInServer, true);
            workspace::setTextValue(*file, FileProp::CloudModifiedUserUUID, author);
            workspace::setTextValue(*file, FileProp::CloudModifiedUser, authorName);
            workspace::setIntValue(*file, FileProp::CloudModifiedTime, numberMember(answer, "modified"));
            if (serverSize)
                workspace::setIntValue(*file, FileProp::CloudFileSize, *serverSize);
        }
    });
}

void noteServerCopy(const void *context, const ProjectCall &at, const void *hFile, const json::Value &answer,
                    std::int64_t serverSize)
{
    noteServerCopy(context, hFile, answer, memberName(context, at.project, textMember(answer, "modifiedBy")),
                   serverSize);
}

bool download(const void *context, const ProjectCall &at, const void *file, const std::string &fileUUID)
{
    const CloudReply reply =
        call(context, at.cloud, fileEndpoint(*at.endpoint), "GET", at.base + "/files/" + safeName(fileUUID));
    if (!reply.ok() || !storeDownloaded(file, reply.body))
        return false;
    noteServerCopy(context, at, file, reply.body, std::int64_t(fromBase64(textMember(reply.body, "content")).size()));
    return true;
}

// Uploads the local copy on top of baseRevision; a newer revision at the
// server makes it a conflict.
bool upload(const void *context, const ProjectCall &at, const void *file, std::int64_t baseRevision)
{
    std::string fileUUID;
    {
        std::lock_guard locker(syncLock);
        fileUUID = fileStates[file].fileUUID;
    }
    std::string content;
    if (!readFile(textProp(file, FileProp::Path), content))
        return false;
    json::Value body = json::Value::object();
    body.add("name", json::Value::string(textProp(file, FileProp::Name)));
    body.add("baseRevision", numberValue(baseRevision));
    body.add("content", json::Value::string(toBase64(content)));
    const CloudReply reply =
        call(context, at.cloud, *at.endpoint, "POST", at.base + "/files/" + safeName(fileUUID), &body);
    if (reply.ok()) {
        {
            std::lock_guard locker(syncLock);
            FileState &state = fileStates[file];
            state.revision = numberMember(reply.body, "revision");
            state.serverRevision = state.revision;
            state.digest = digestOf(content);
            state.conflict = false;
        }
        // The server's copy is now this one, by this user.
        noteServerCopy(context, at, file, reply.body, std::int64_t(content.size()));
        return true;
    }
    std::lock_guard locker(syncLock);
    FileState &state = fileStates[file];
    if (reply.answered && reply.status == 409) {
        state.conflict = true;
        state.serverRevision = numberMember(reply.body, "revision");
    }
    return false;
}

// The file objects of a project.
std::vector<std::shared_ptr<KorObject>> filesOf(KorObject *project)
{
    auto read = reading();
    const ObjectElements *list = workspace::listValue(*project, dbtree::ProjectProp::ChartsWorkspaces);
    return list ? *list : ObjectElements{};
}

bool isPending(const void *file)
{
    std::string content;
    const bool readable = readFile(textProp(file, FileProp::Path), content);
    std::lock_guard locker(syncLock);
    const FileState &state = fileStates[file];
    return readable && !state.conflict && (state.revision == 0 || digestOf(content) != state.digest);
}

std::shared_ptr<KorObject> newFileObject(const void *context, KorObject *project, const std::string &fileUUID,
                                         const std::string &name, const std::string &path)
{
    std::shared_ptr<KorObject> file = ObjectStore::create(ChartsWorkspace, project);
    dbtree::commit(context, [&](ObjectElements &) {
        workspace::setTextValue(*file, FileProp::Name, name);
        workspace::setTextValue(*file, FileProp::DisplayName, name);
        workspace::setTextValue(*file, FileProp::Path, path);
        workspace::setBoolValue(*file, FileProp::IsCloudObject, true);
        workspace::setBoolValue(*file, FileProp::CloudExistInServer, true);
        // The server's id of the file, which activities name in their links.
        workspace::setTextValue(*file, FileProp::CloudObjectUUID, fileUUID);
        if (ObjectElements *files = workspace::listValue(*project, dbtree::ProjectProp::ChartsWorkspaces))
            files->push_back(file);
    });
    // A new object may take the address of one that is gone: nothing of
    // that one's state may stay.
    std::lock_guard locker(syncLock);
    fileStates[file.get()] = FileState{fileUUID};
    return file;
}

// What each file of a cloud was last in step with, kept beside its copies
// ("SyncStates.json"), so that the next run tells a change made while the
// program was closed from an old copy: it stays a pending upload, or becomes
// a conflict, and is never overwritten by the server's copy.
struct KeptState {
    std::int64_t revision = 0;
    std::uint64_t digest = 0;
    std::string project, name;
};

fs::path keptStatesPath(const std::string &instance) { return cloudFolder(instance) / "SyncStates.json"; }

// The kept entries; withNamesOnly adds those that only name a file, kept
// before the file was ever in step with the server.
std::map<std::string, KeptState> readKeptEntries(const std::string &instance, bool withNamesOnly)
{
    std::map<std::string, KeptState> kept;
    const std::optional<std::string> text =
        instance.empty() ? std::nullopt : files::readKeptFile(keptStatesPath(instance).string());
    if (!text)
        return kept;
    const std::optional<json::Value> document = json::parse(*text);
    if (!document || document->type != json::Value::Type::Object)
        return kept;
    for (std::size_t i = 0; i < document->keys.size(); ++i) {
        const json::Value &item = document->items[i];
        KeptState state;
        state.revision = numberMember(item, "revision");
        state.project = textMember(item, "project");
        state.name = textMember(item, "name");
        if (!item.member("digest")) {
            if (withNamesOnly)
                kept[document->keys[i]] = state;
            continue;
        }
        try {
            state.digest = std::stoull(textMember(item, "digest"));
        } catch (...) {
            continue; // a damaged entry: that file is downloaded again
        }
        kept[document->keys[i]] = state;
    }
    return kept;
}

// The files that were in step with the server.
std::map<std::string, KeptState> readKeptStates(const std::string &instance)
{
    return readKeptEntries(instance, false);
}

void keepStates(KorObject *cloud, const std::vector<std::shared_ptr<KorObject>> &projects)
{
    const std::string instance = instanceOfCloud(cloud);
    if (instance.empty())
        return;
    json::Value document = json::Value::object();
    for (const std::shared_ptr<KorObject> &project : projects) {
        const std::string projectUUID = textProp(project.get(), CloudProjectUUID);
        for (const std::shared_ptr<KorObject> &file : filesOf(project.get())) {
            const std::string name = textProp(file.get(), FileProp::Name);
            std::lock_guard locker(syncLock);
            const FileState &state = fileStates[file.get()];
            if (state.fileUUID.empty())
                continue;
            json::Value item = json::Value::object();
            // A file never in step yet keeps only its name, so that the
            // recents of the next run name it; the next run downloads or
            // uploads it as if nothing were kept.
            if (state.revision != 0) {
                item.add("revision", numberValue(state.revision));
                item.add("digest", json::Value::string(std::to_string(state.digest)));
            }
            item.add("project", json::Value::string(projectUUID));
            item.add("name", json::Value::string(name));
            document.add(state.fileUUID, std::move(item));
        }
    }
    std::string error;
    files::writeKeptFile(keptStatesPath(instance).string(), json::write(document), error);
}

std::vector<std::shared_ptr<KorObject>> projectsOf(KorObject *cloud)
{
    auto read = reading();
    const ObjectElements *list = workspace::listValue(*cloud, CloudProp::Children);
    return list ? *list : ObjectElements{};
}

// One file of the server's list: a new one is made (from the copy of an
// earlier run, else downloaded); a newer revision is downloaded, or is a
// conflict over a local change. False when a download failed.
bool syncListedFile(const void *context, const ProjectCall &at, KorObject *project, const std::string &instance,
                    const std::map<std::string, KeptState> &kept, const json::Value &facts,
                    const std::function<std::string(const std::string &)> &nameOf)
{
    const std::string fileUUID = textMember(facts, "uuid");
    const std::int64_t revision = numberMember(facts, "revision");
    std::shared_ptr<KorObject> file;
    for (const std::shared_ptr<KorObject> &known : filesOf(project)) {
        std::lock_guard locker(syncLock);
        if (fileStates[known.get()].fileUUID == fileUUID)
            file = known;
    }
    if (!file) {
        const std::string folder = projectFolder(instance, at.projectUUID);
        std::error_code ignored;
        korlib::files::makeFolders(folder, ignored);
        const std::string path = (fs::path(folder) / (safeName(fileUUID) + ".zbi")).string();
        file = newFileObject(context, project, fileUUID, textMember(facts, "name"), path);
        const auto last = kept.find(fileUUID);
        std::string content;
        if (last == kept.end() || !readFile(path, content))
            return download(context, at, file.get(), fileUUID);
        // A copy from an earlier run: compared below like a known one.
        std::lock_guard locker(syncLock);
        FileState &state = fileStates[file.get()];
        state.revision = last->second.revision;
        state.serverRevision = last->second.revision;
        state.digest = last->second.digest;
    }
    std::int64_t known = 0;
    {
        std::lock_guard locker(syncLock);
        known = fileStates[file.get()].revision;
    }
    // A copy kept from an earlier run, or one changed here: what the list
    // says of the server's copy.
    const auto noteListed = [&] {
        noteServerCopy(context, file.get(), facts, nameOf(textMember(facts, "modifiedBy")), std::nullopt);
    };
    if (revision <= known) {
        noteListed();
        return true;
    }
    if (isPending(file.get())) {
        {
            std::lock_guard locker(syncLock);
            FileState &state = fileStates[file.get()];
            state.conflict = true;
            state.serverRevision = revision;
        }
        noteListed();
        return true;
    }
    return download(context, at, file.get(), fileUUID);
}

// A file changed here that another member deleted from the cloud while the
// program was closed comes back from its copy, for the user to decide on.
void keepDeletedChanges(const void *context, const ProjectCall &at, KorObject *project, const std::string &instance,
                        const std::map<std::string, KeptState> &kept, const std::vector<std::string> &listed)
{
    for (const auto &[fileUUID, last] : kept) {
        if (last.project != at.projectUUID || std::find(listed.begin(), listed.end(), fileUUID) != listed.end())
            continue;
        bool known = false;
        for (const std::shared_ptr<KorObject> &file : filesOf(project)) {
            std::lock_guard locker(syncLock);
            known |= fileStates[file.get()].fileUUID == fileUUID;
        }
        const std::string path =
            (fs::path(projectFolder(instance, at.projectUUID)) / (safeName(fileUUID) + ".zbi")).string();
        std::string content;
        if (known || !readFile(path, content) || digestOf(content) == last.digest)
            continue;
        std::shared_ptr<KorObject> file = newFileObject(context, project, fileUUID, last.name, path);
        std::lock_guard locker(syncLock);
        FileState &state = fileStates[file.get()];
        state.revision = last.revision;
        state.serverRevision = last.revision;
        state.digest = last.digest;
    }
}

// A known file changed here that the server no longer lists is a conflict,
// and is marked as missing on the server.
void markDeletedOnServer(const void *context, KorObject *project, const std::vector<std::string> &listed)
{
    for (const std::shared_ptr<KorObject> &file : filesOf(project)) {
        std::string fileUUID;
        std::int64_t revision = 0;
        {
            std::lock_guard locker(syncLock);
            const FileState &state = fileStates[file.get()];
            fileUUID = state.fileUUID;
            revision = state.revision;
        }
        if (revision == 0 || std::find(listed.begin(), listed.end(), fileUUID) != listed.end() ||
            !isPending(file.get()))
            continue;
        {
            std::lock_guard locker(syncLock);
            fileStates[file.get()].conflict = true;
        }
        dbtree::commit(context, [&](ObjectElements &) {
            workspace::setBoolValue(*file, FileProp::CloudExistInServer, false);
        });
    }
}

// Brings a project's files in step with the server's list: new ones are
// downloaded, newer revisions replace unchanged local copies, and a newer
// revision over a local change is a conflict.
bool syncFiles(const void *context, KorObject *project)
{
    const ProjectCall at = projectCall(context, project);
    if (!at.endpoint)
        return false;
    const CloudReply reply = call(context, at.cloud, *at.endpoint, "GET", at.base + "/files");
    if (!reply.ok())
        return false;
    const std::string instance = instanceOfCloud(at.cloud);
    const std::map<std::string, KeptState> kept = readKeptStates(instance);
    bool complete = true;
    const std::vector<json::Value> &files = itemsOf(reply.body, "files");
    // The members are read once for the whole list, when a name is wanted.
    std::optional<std::vector<Member>> members;
    const auto nameOf = [&](const std::string &userUUID) {
        if (userUUID.empty())
            return userUUID;
        if (!members) {
            members.emplace();
            if (!fetchMembers(context, at.project, *members))
                members->clear();
        }
        return memberNameIn(*members, userUUID);
    };
    for (const json::Value &facts : files)
        complete &= syncListedFile(context, at, project, instance, kept, facts, nameOf);
    // A file changed here that another member deleted from the cloud: the
    // user decides whether to upload it again.
    std::vector<std::string> listed;
    for (const json::Value &facts : files)
        listed.push_back(textMember(facts, "uuid"));
    // ... also when the deletion happened while the program was closed.
    keepDeletedChanges(context, at, project, instance, kept, listed);
    markDeletedOnServer(context, project, listed);
    // The user's folders of the project, kept on this computer.
    vgroups::restoreCloudProject(context, project);
    dbtree::postListFetched(context, project, ChartsWorkspace);
    return complete;
}

// Reads the local copies' sizes and times of a project's files again; true
// when any of them changed.
bool refreshLocalFacts(const void *context, KorObject *project)
{
    const auto facts = [](const KorObject &file) {
        return std::make_tuple(workspace::intValue(file, FileProp::FileSize),
                               workspace::textValue(file, FileProp::CreateTime),
                               workspace::textValue(file, FileProp::ModifyTime));
    };
    const std::vector<std::shared_ptr<KorObject>> files = filesOf(project);
    bool changed = false;
    dbtree::commit(context, [&](ObjectElements &) {
        for (const std::shared_ptr<KorObject> &file : files) {
            const auto before = facts(*file);
            recents::describeFileFacts(*file, workspace::textValue(*file, FileProp::Path));
            changed |= facts(*file) != before;
        }
    });
    return changed;
}

// The pending and conflict counts of every file under a cloud, onto the
// cloud object, and each file's state onto the file.
void refreshFileStates(const void *context, KorObject *cloud)
{
    std::int64_t pending = 0, conflicts = 0;
    const std::vector<std::shared_ptr<KorObject>> projects = projectsOf(cloud);
    // Each file's state goes onto the file too, so that lists show it.
    std::vector<std::pair<std::shared_ptr<KorObject>, std::int32_t>> states;
    std::vector<KorObject *> changedProjects;
    for (const std::shared_ptr<KorObject> &project : projects) {
        bool changed = false;
        for (const std::shared_ptr<KorObject> &file : filesOf(project.get())) {
            std::int32_t state = CloudSyncStatusReady;
            if (isInConflict(file.get())) {
                ++conflicts;
                state = CloudSyncStatusConflict;
            } else if (isPending(file.get())) {
                ++pending;
                state = CloudSyncStatusPending;
            }
            {
                auto read = reading();
                changed |= workspace::intValue(*file, FileProp::CloudSyncStatus) != state;
            }
            states.emplace_back(file, state);
        }
        // A save changes the local copy's size and times, which a pending
        // file's list cells show; they are read again here, where a save
        // ends, as after every synchronisation.
        changed |= refreshLocalFacts(context, project.get());
        if (changed)
            changedProjects.push_back(project.get());
    }
    std::int64_t oldPending = 0, oldConflicts = 0;
    {
        auto read = reading();
        oldPending = workspace::intValue(*cloud, CloudProp::PendingCount);
        oldConflicts = workspace::intValue(*cloud, CloudProp::ConflictCount);
    }
    dbtree::commit(context, [&](ObjectElements &) {
        for (const auto &[file, state] : states)
            workspace::setIntValue(*file, FileProp::CloudSyncStatus, state);
        workspace::setIntValue(*cloud, CloudProp::PendingCount, pending);
        workspace::setIntValue(*cloud, CloudProp::ConflictCount, conflicts);
    });
    keepStates(cloud, projects);
    for (KorObject *project : changedProjects)
        dbtree::postListFetched(context, project, ChartsWorkspace);
    // The count travels as the notification's value itself.
    if (pending != oldPending)
        NotificationHub::post(context, "ZelmoraCloudNumberOfPendingChanged", cloud,
                              reinterpret_cast<void *>(std::uintptr_t(std::uint32_t(pending))));
    if (conflicts != oldConflicts)
        NotificationHub::post(context, "ZelmoraCloudNumberOfConflictChanged", cloud,
                              reinterpret_cast<void *>(std::uintptr_t(std::uint32_t(conflicts))));
}

// The counts and states after a synchronisation, with its time and outcome.
void updateCounts(const void *context, KorObject *cloud, const std::string &status, bool hasError)
{
    refreshFileStates(context, cloud);
    const std::int64_t now = workspace::nowSeconds();
    dbtree::commit(context, [&](ObjectElements &) {
        workspace::setIntValue(*cloud, CloudProp::LastSyncTime, now);
        if (!hasError)
            workspace::setIntValue(*cloud, CloudProp::LastSuccessfulSyncTime, now);
        workspace::setTextValue(*cloud, CloudProp::LastSyncStatus, status);
        workspace::setBoolValue(*cloud, CloudProp::LastSyncHasError, hasError);
    });
}

} // namespace

bool bigSync(const void *context, void *hCloud, bool includeServers, bool, bool includeWorkspaces)
{
    const std::optional<CloudEndpoint> endpoint = endpointOf(context, hCloud, true);
    KorObject *cloud = liveObjectOfCloud(hCloud);
    if (!endpoint || !cloud)
        return false;
    const CloudReply reply = call(context, cloud, *endpoint, "GET", "/projects");
    if (!reply.ok()) {
        updateCounts(context, cloud, reply.error, true);
        return false;
    }
    const std::string own = ownUserUUID(context, cloud);
    const json::Value *projects = reply.body.member("projects");
    const std::vector<json::Value> listed = projects ? projects->items : std::vector<json::Value>{};
    // Match by the project's identifier; new ones are made outside the lock.
    std::vector<std::shared_ptr<KorObject>> known = projectsOf(cloud);
    ObjectElements next;
    for (const json::Value &facts : listed) {
        const std::string uuid = textMember(facts, "uuid");
        std::shared_ptr<KorObject> match;
        for (const std::shared_ptr<KorObject> &project : known)
            if (textProp(project.get(), CloudProjectUUID) == uuid)
                match = project;
        next.push_back(match ? match : ObjectStore::create(Project, cloud));
    }
    dbtree::commit(context, [&](ObjectElements &garbage) {
        for (std::size_t i = 0; i < listed.size(); ++i)
            setProjectFacts(*next[i], listed[i], own);
        if (ObjectElements *children = workspace::listValue(*cloud, CloudProp::Children)) {
            for (std::shared_ptr<KorObject> &old : *children)
                if (std::find(next.begin(), next.end(), old) == next.end())
                    garbage.push_back(old);
            *children = next;
        }
    });
    dbtree::postListFetched(context, cloud, Project);
    bool complete = true;
    if (includeServers)
        for (const std::shared_ptr<KorObject> &project : next)
            complete &= syncConnections(context, project.get());
    if (includeWorkspaces)
        for (const std::shared_ptr<KorObject> &project : next)
            complete &= syncFiles(context, project.get());
    updateCounts(context, cloud, complete ? std::string() : std::string("Some files could not be synchronised."),
                 !complete);
    return complete;
}

bool uploadPending(const void *context, void *hCloud, bool &warningOccurred)
{
    warningOccurred = false;
    // The push worker may still run when the cloud has left the tree (a
    // sign-out, a closed context): the cloud stays alive until it ends.
    KorObject *found = liveObjectOfCloud(hCloud);
    const std::shared_ptr<KorObject> held = found ? found->weak_from_this().lock() : nullptr;
    KorObject *cloud = held.get();
    if (!cloud || !endpointOf(context, hCloud, true))
        return false;
    bool complete = true;
    std::string result;
    {
        // Begun before it is announced, so that observers find it running.
        NamedOperation running(context, "UploadPending", cloud);
        NotificationHub::post(context, "CSOperationBegin", cloud, nullptr);
        for (const std::shared_ptr<KorObject> &project : projectsOf(cloud)) {
            const ProjectCall at = projectCall(context, project.get());
            if (!at.endpoint)
                continue;
            const std::string projectName = textProp(project.get(), dbtree::ProjectProp::Name);
            for (const std::shared_ptr<KorObject> &file : filesOf(project.get())) {
                if (!isPending(file.get()))
                    continue;
                std::int64_t base = 0;
                {
                    std::lock_guard locker(syncLock);
                    base = fileStates[file.get()].revision;
                }
                const bool uploaded = upload(context, at, file.get(), base);
                const bool conflict = !uploaded && isInConflict(file.get());
                complete &= uploaded;
                warningOccurred |= conflict;
                result += uploadResultLine(projectName, textProp(file.get(), FileProp::Name),
                                           uploaded ? UploadOutcome::Uploaded
                                                    : conflict ? UploadOutcome::Conflict : UploadOutcome::Failed);
            }
        }
        if (result.empty())
            result = "No file was waiting for upload.\n";
        dbtree::commit(context, [&](ObjectElements &) {
            workspace::setTextValue(*cloud, CloudProp::LastUploadResult, result);
            workspace::setIntValue(*cloud, CloudProp::LastUploadResultTime, workspace::nowSeconds());
        });
        updateCounts(context, cloud, complete ? std::string() : std::string("Some files could not be uploaded."),
                     !complete);
    }
    NotificationHub::post(context, "CSOperationEnd", cloud, nullptr);
    return complete;
}

bool clearCloudCache(const void *context, void *hCloud)
{
    KorObject *cloud = liveObjectOfCloud(hCloud);
    const std::string instance = instanceOfCloud(hCloud);
    // Local copies of a signed-in cloud are what it works on: the user signs
    // out first.
    if (!cloud || instance.empty() || isSignedIn(context, instance))
        return false;
    std::vector<const void *> files;
    for (const std::shared_ptr<KorObject> &project : projectsOf(cloud))
        for (const std::shared_ptr<KorObject> &file : filesOf(project.get()))
            files.push_back(file.get());
    dbtree::commit(context, [&](ObjectElements &garbage) {
        if (ObjectElements *children = workspace::listValue(*cloud, CloudProp::Children))
            workspace::takeOut(*children, [](const std::shared_ptr<KorObject> &) { return true; }, garbage);
        workspace::setIntValue(*cloud, CloudProp::PendingCount, 0);
        workspace::setIntValue(*cloud, CloudProp::ConflictCount, 0);
        workspace::setTextValue(*cloud, CloudProp::ConflictDetailsStr, std::string());
    });
    {
        std::lock_guard locker(syncLock);
        for (const void *file : files)
            fileStates.erase(file);
        activityCache.clear();
    }
    std::error_code ignored;
    fs::remove_all(cloudFolder(instance), ignored);
    dbtree::postListFetched(context, cloud, Project);
    return true;
}

CloudFileOfPath cloudFileOfPath(const void *context, const std::string &path)
{
    CloudFileOfPath found;
    if (path.empty())
        return found;
    // Found before reading: it may take the store's lock to adopt the context.
    KorObject *product = dbtree::productContextOf(context);
    auto read = reading();
    ObjectElements *clouds = product ? dbtree::listOf(*product, dbtree::ContextProp::Clouds) : nullptr;
    for (const std::shared_ptr<KorObject> &cloud : clouds ? *clouds : ObjectElements())
        if (ObjectElements *projects = workspace::listValue(*cloud, CloudProp::Children))
            for (const std::shared_ptr<KorObject> &project : *projects)
                if (ObjectElements *list = workspace::listValue(*project, dbtree::ProjectProp::ChartsWorkspaces))
                    for (const std::shared_ptr<KorObject> &file : *list)
                        if (workspace::textValue(*file, FileProp::Path) == path)
                            return {file.get(), cloud.get(), workspace::textValue(*file, FileProp::Name)};
    return found;
}

CloudCopyPlace cloudCopyPlace(const std::string &path)
{
    if (path.empty())
        return {};
    const fs::path file = fs::path(path).lexically_normal();
    const fs::path project = file.parent_path();
    const fs::path instance = project.parent_path();
    const fs::path root = (fs::path(localfile::filePath()).parent_path() / "Cloud").lexically_normal();
    if (instance.parent_path() != root || file.extension() != ".zbi")
        return {};
    CloudCopyPlace place{instance.filename().string(), project.filename().string(), file.stem().string()};
    // Only the names this folder gives its copies.
    for (const std::string *part : {&place.instance, &place.project, &place.file})
        if (safeName(*part) != *part)
            return {};
    return place;
}

std::string cloudCopyPath(const CloudCopyPlace &place)
{
    if (!place.found())
        return {};
    return (fs::path(projectFolder(place.instance, place.project)) / (safeName(place.file) + ".zbi")).string();
}

std::string cloudWorkspaceName(const void *context, const std::string &path)
{
    const CloudCopyPlace place = cloudCopyPlace(path);
    if (!place.found())
        return {};
    if (const CloudFileOfPath live = cloudFileOfPath(context, path); live.file && !live.name.empty())
        return live.name;
    const std::map<std::string, KeptState> kept = readKeptEntries(place.instance, true);
    const auto found = kept.find(place.file);
    return found == kept.end() ? std::string() : found->second.name;
}

void pushSavedFile(const void *context, void *hCloud)
{
    if (!hCloud)
        return;
    // Without push the save only becomes a pending upload.
    const bool push = pushSyncEnabled(context, hCloud);
    pushWorker().post([context, hCloud, push] {
        bool warning = false;
        if (push)
            uploadPending(context, hCloud, warning);
        else if (KorObject *found = liveObjectOfCloud(hCloud))
            if (const std::shared_ptr<KorObject> held = found->weak_from_this().lock())
                refreshFileStates(context, held.get());
    });
}

bool fetchConflictDetails(const void *context, void *hCloud)
{
    KorObject *cloud = liveObjectOfCloud(hCloud);
    if (!cloud || !endpointOf(context, hCloud, true))
        return false;
    std::string details;
    for (const std::shared_ptr<KorObject> &project : projectsOf(cloud)) {
        const std::string projectName = textProp(project.get(), dbtree::ProjectProp::Name);
        for (const std::shared_ptr<KorObject> &file : filesOf(project.get())) {
            if (!isInConflict(file.get()))
                continue;
            std::int64_t local = 0, server = 0;
            {
                std::lock_guard locker(syncLock);
                const FileState &state = fileStates[file.get()];
                local = state.revision;
                server = state.serverRevision;
            }
            details += conflictDetailsLine(projectName, textProp(file.get(), FileProp::Name), local, server);
        }
    }
    dbtree::commit(context, [&](ObjectElements &) {
        workspace::setTextValue(*cloud, CloudProp::ConflictDetailsStr, details);
    });
    return true;
}

void *projectAdd(const void *context, void *hCloud, const std::string &name)
{
    const std::optional<CloudEndpoint> endpoint = endpointOf(context, hCloud, true);
    KorObject *cloud = liveObjectOfCloud(hCloud);
    if (!endpoint || !cloud || name.empty())
        return nullptr;
    json::Value body = json::Value::object();
    body.add("name", json::Value::string(name));
    const CloudReply reply = call(context, cloud, *endpoint, "POST", "/projects", &body);
    if (!reply.ok() || textMember(reply.body, "uuid").empty())
        return nullptr;
    std::shared_ptr<KorObject> project = ObjectStore::create(Project, cloud);
    const std::string own = ownUserUUID(context, cloud);
    dbtree::commit(context, [&](ObjectElements &) {
        setProjectFacts(*project, reply.body, own);
        if (ObjectElements *children = workspace::listValue(*cloud, CloudProp::Children))
            children->push_back(project);
    });
    dbtree::postListFetched(context, cloud, Project);
    postActivityLogChanged(context, project.get(), textMember(reply.body, "uuid"), {}, {.project = true});
    return project.get();
}

namespace {

// The project's call refused: the server's text, or a general one when the
// project is no signed-in cloud project.
bool refused(const CloudReply &reply, std::string &error)
{
    error = reply.error.empty() ? "The cloud service did not answer." : reply.error;
    return false;
}

bool notACloudProject(std::string &error)
{
    error = "The project is not a project of a signed-in cloud.";
    return false;
}

// Takes the project out of its cloud's list.
void dropProject(const void *context, const ProjectCall &at, void *hProject)
{
    dbtree::commit(context, [&](ObjectElements &garbage) {
        if (ObjectElements *children = workspace::listValue(*at.cloud, CloudProp::Children))
            workspace::takeOut(*children, [&](const std::shared_ptr<KorObject> &p) { return p.get() == hProject; },
                               garbage);
    });
    dbtree::postListFetched(context, at.cloud, Project);
}

} // namespace

namespace {

// A call that takes the project away from the user (quit or delete).
bool leaveProject(const void *context, void *hProject, const char *what, std::string &error)
{
    const ProjectCall at = projectCall(context, hProject);
    if (!at.endpoint || at.project != hProject)
        return notACloudProject(error);
    const CloudReply reply = call(context, at.cloud, *at.endpoint, "POST", at.base + what);
    if (!reply.ok())
        return refused(reply, error);
    dropProject(context, at, hProject);
    return true;
}

} // namespace

bool projectQuit(const void *context, void *hProject, std::string &error)
{
    return leaveProject(context, hProject, "/quit", error);
}

bool projectDelete(const void *context, void *hProject, std::string &error)
{
    return leaveProject(context, hProject, "/delete", error);
}

bool projectRename(const void *context, void *hProject, const std::string &name, std::string &error)
{
    const ProjectCall at = projectCall(context, hProject);
    if (!at.endpoint || at.project != hProject)
        return notACloudProject(error);
    json::Value body = json::Value::object();
    body.add("name", json::Value::string(name));
    const CloudReply reply = call(context, at.cloud, *at.endpoint, "POST", at.base + "/rename", &body);
    if (!reply.ok())
        return refused(reply, error);
    const std::string own = ownUserUUID(context, at.cloud);
    dbtree::commit(context, [&](ObjectElements &) {
        if (KorObject *project = ObjectStore::instance().findLocked(hProject))
            setProjectFacts(*project, reply.body, own);
    });
    dbtree::postListFetched(context, at.cloud, Project);
    return true;
}

bool isCloudProject(const void *hObject)
{
    const std::optional<std::uint32_t> type = tree::typeOf(hObject);
    return type && *type == Project && !textProp(hObject, CloudProjectUUID).empty();
}

std::string projectFolderPath(const void *context, void *hProject)
{
    const ProjectCall at = projectCall(context, hProject);
    if (at.project != hProject || !at.cloud || at.projectUUID.empty())
        return {};
    const std::string instance = instanceOfCloud(at.cloud);
    return instance.empty() ? std::string() : projectFolder(instance, at.projectUUID);
}

void *projectAddWorkspaceFile(const void *context, void *hProject, const std::string &path, const std::string &name)
{
    const ProjectCall at = projectCall(context, hProject);
    std::string content;
    if (!at.endpoint || at.project != hProject || !readFile(path, content))
        return nullptr;
    const std::string fileUUID = workspace::newIdentifier();
    const std::string folder = projectFolder(instanceOfCloud(at.cloud), at.projectUUID);
    std::error_code ignored;
    korlib::files::makeFolders(folder, ignored);
    const std::string local = (fs::path(folder) / (safeName(fileUUID) + ".zbi")).string();
    std::string error;
    if (!workspace::writeFileAtomically(local, content, error))
        return nullptr;
    std::shared_ptr<KorObject> file =
        newFileObject(context, at.project, fileUUID, name.empty() ? fs::path(path).stem().string() : name, local);
    dbtree::postListFetched(context, at.project, ChartsWorkspace);
    keepStates(at.cloud, projectsOf(at.cloud));
    return file.get();
}

std::string projectNewWorkspaceFilePath(const void *context, void *hProject)
{
    const ProjectCall at = projectCall(context, hProject);
    if (!at.endpoint || at.project != hProject)
        return {};
    const std::string folder = projectFolder(instanceOfCloud(at.cloud), at.projectUUID);
    std::error_code ignored;
    korlib::files::makeFolders(folder, ignored);
    return (fs::path(folder) / (safeName(workspace::newIdentifier()) + ".zbi")).string();
}

void *projectAdoptWorkspaceFile(const void *context, void *hProject, const std::string &localPath,
                                const std::string &name)
{
    const ProjectCall at = projectCall(context, hProject);
    if (!at.endpoint || at.project != hProject || name.empty())
        return nullptr;
    // Only a file of this project's own folder, named by an identifier as
    // the new place was, and not yet one of the project's files.
    const fs::path local(localPath);
    const std::string fileUUID = local.stem().string();
    if (local.parent_path() != fs::path(projectFolder(instanceOfCloud(at.cloud), at.projectUUID)) ||
        local.extension() != ".zbi" || fileUUID.empty() || safeName(fileUUID) != fileUUID ||
        !fs::is_regular_file(local) || cloudFileOfPath(context, localPath).file)
        return nullptr;
    std::shared_ptr<KorObject> file = newFileObject(context, at.project, fileUUID, name, localPath);
    dbtree::postListFetched(context, at.project, ChartsWorkspace);
    keepStates(at.cloud, projectsOf(at.cloud));
    return file.get();
}

// ---- Files and conflicts

bool isInConflict(const void *hFile)
{
    std::lock_guard locker(syncLock);
    auto found = fileStates.find(hFile);
    return found != fileStates.end() && found->second.conflict;
}

std::int64_t revisionOf(const void *hFile)
{
    std::lock_guard locker(syncLock);
    auto found = fileStates.find(hFile);
    return found == fileStates.end() ? 0 : found->second.revision;
}


namespace detail {

std::string fileUUIDOf(const void *file)
{
    std::lock_guard locker(syncLock);
    auto found = fileStates.find(file);
    return found == fileStates.end() ? std::string() : found->second.fileUUID;
}

} // namespace detail

namespace {

// The project call of a synchronised file; no endpoint for anything else.
ProjectCall fileCall(const void *context, const void *file)
{
    ProjectCall at = projectCall(context, file);
    if (fileUUIDOf(file).empty())
        at.endpoint.reset();
    return at;
}

} // namespace

bool isPendingFile(const void *hFile) { return !fileUUIDOf(hFile).empty() && isPending(hFile); }

namespace {

void afterResolve(const void *context, const ProjectCall &at)
{
    updateCounts(context, at.cloud, std::string(), false);
    dbtree::postListFetched(context, at.project, ChartsWorkspace);
}

} // namespace

bool fetchObjectInfo(const void *context, void *hObject)
{
    const ProjectCall at = fileCall(context, hObject);
    if (!at.endpoint)
        return false;
    const CloudReply reply =
        call(context, at.cloud, fileEndpoint(*at.endpoint), "GET", at.base + "/files/" + safeName(fileUUIDOf(hObject)));
    // A file another member deleted: the user may upload the local copy again.
    const std::string localPath = textProp(hObject, FileProp::Path);
    if (reply.answered && reply.status == 404) {
        dbtree::commit(context, [&](ObjectElements &) {
            if (KorObject *file = ObjectStore::instance().findLocked(hObject)) {
                recents::describeFileFacts(*file, localPath);
                workspace::setBoolValue(*file, FileProp::CloudExistInServer, false);
            }
        });
        return true;
    }
    if (!reply.ok())
        return false;
    noteServerCopy(context, at, hObject, reply.body,
                   std::int64_t(fromBase64(textMember(reply.body, "content")).size()));
    std::lock_guard locker(syncLock);
    fileStates[hObject].serverRevision = numberMember(reply.body, "revision");
    return true;
}

bool downloadFile(const void *context, void *hFile)
{
    const ProjectCall at = fileCall(context, hFile);
    return at.endpoint && download(context, at, hFile, fileUUIDOf(hFile));
}

bool keepServer(const void *context, void *hObject)
{
    const ProjectCall at = fileCall(context, hObject);
    if (!at.endpoint || !download(context, at, hObject, fileUUIDOf(hObject)))
        return false;
    afterResolve(context, at);
    return true;
}

bool keepLocal(const void *context, void *hObject)
{
    const ProjectCall at = fileCall(context, hObject);
    if (!at.endpoint)
        return false;
    std::int64_t base = 0;
    {
        std::lock_guard locker(syncLock);
        base = fileStates[hObject].serverRevision;
    }
    if (!upload(context, at, hObject, base))
        return false;
    afterResolve(context, at);
    return true;
}

bool keepBoth(const void *context, void *hObject, const std::string &newName, void **newObject)
{
    if (newObject)
        *newObject = nullptr;
    const ProjectCall at = fileCall(context, hObject);
    std::string content;
    if (!at.endpoint || newName.empty() || !readFile(textProp(hObject, FileProp::Path), content))
        return false;
    // The local copy becomes a new file of its own ...
    const std::string fileUUID = workspace::newIdentifier();
    const std::string local =
        (fs::path(projectFolder(instanceOfCloud(at.cloud), at.projectUUID)) / (safeName(fileUUID) + ".zbi")).string();
    std::string error;
    if (!workspace::writeFileAtomically(local, content, error))
        return false;
    std::shared_ptr<KorObject> copy = newFileObject(context, at.project, fileUUID, newName, local);
    if (!upload(context, at, copy.get(), 0))
        return false;
    // ... and the original takes the server's revision.
    if (!download(context, at, hObject, fileUUIDOf(hObject)))
        return false;
    if (newObject)
        *newObject = copy.get();
    afterResolve(context, at);
    return true;
}

bool reUpload(const void *context, void *hObject)
{
    const ProjectCall at = fileCall(context, hObject);
    if (!at.endpoint)
        return false;
    {
        std::lock_guard locker(syncLock);
        FileState &state = fileStates[hObject];
        state.fileUUID = workspace::newIdentifier();
        state.revision = 0;
        state.conflict = false;
    }
    if (!upload(context, at, hObject, 0))
        return false;
    const std::string fileUUID = fileUUIDOf(hObject);
    dbtree::commit(context, [&](ObjectElements &) {
        if (KorObject *file = ObjectStore::instance().findLocked(hObject)) {
            workspace::setBoolValue(*file, FileProp::CloudExistInServer, true);
            workspace::setTextValue(*file, FileProp::CloudObjectUUID, fileUUID);
        }
    });
    afterResolve(context, at);
    return true;
}

bool reload(const void *context, void *hObject) { return keepServer(context, hObject); }

bool jumpOpenWorkspace(const void *context, const std::string &instanceUUID, const std::string &projectUUID,
                       const std::string &workspaceUUID)
{
    if (instanceUUID.empty() || projectUUID.empty() || workspaceUUID.empty())
        return false;
    KorObject *cloud = cloudOfInstance(context, instanceUUID);
    if (!cloud)
        return false;
    for (const std::shared_ptr<KorObject> &project : projectsOf(cloud)) {
        if (textProp(project.get(), CloudProjectUUID) != projectUUID)
            continue;
        for (const std::shared_ptr<KorObject> &file : filesOf(project.get())) {
            if (fileUUIDOf(file.get()) != workspaceUUID)
                continue;
            const std::string path = textProp(file.get(), FileProp::Path);
            std::error_code missing;
            // A copy that went missing on this computer comes down again
            // before it is opened.
            if (path.empty() || (!fs::exists(path, missing) && !downloadFile(context, file.get())))
                return false;
            return recents::jumpToFile(context, path);
        }
        return false;
    }
    return false;
}

} // namespace korlib::cloud
