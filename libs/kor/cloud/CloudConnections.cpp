// The connections of a cloud project live in the cloud: a save goes up
// before it takes effect here, and every synchronisation of the project's
// connections reads them back, so that they are there after a restart and
// on every computer signed in to the cloud.
#include "CloudSync.h"
#include "CloudSyncShared.h"

#include "KorInterface.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "tree/ListNotifications.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"
#include "workspace/WorkspaceService.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace korlib::cloud {

using namespace libkorInterface;
using namespace detail;
namespace ServerProp = dbtree::ServerProp;

namespace {

// The revision of each connection (by its cloud identifier) that this
// program last read or wrote; a save builds on it.
std::map<std::string, std::int64_t> connectionRevisions;

void rememberRevision(const std::string &uuid, std::int64_t revision)
{
    std::lock_guard locker(syncLock);
    connectionRevisions[uuid] = revision;
}

std::int64_t revisionOf(const std::string &uuid)
{
    std::lock_guard locker(syncLock);
    const auto found = connectionRevisions.find(uuid);
    return found == connectionRevisions.end() ? 0 : found->second;
}

// The marks of a connection that is the cloud's copy (caller commits).
void markAsCloudCopy(KorObject &server, const std::string &uuid)
{
    dbtree::setBool(server, ServerProp::IsCloudObject, true);
    dbtree::setBool(server, ServerProp::CloudExistInServer, true);
    dbtree::setText(server, ServerProp::CloudObjectUUID, uuid);
}

} // namespace

bool uploadConnection(const void *context, void *hProject, void *connection, std::string &uuid, std::string &error)
{
    const ProjectCall at = projectCall(context, hProject);
    if (!at.endpoint || at.project != hProject) {
        error = "The cloud project cannot be reached: sign in to its cloud first.";
        return false;
    }
    const std::optional<std::string> text = localfile::connectionText(connection);
    if (!text) {
        error = "The connection changed while it was being copied; save it again.";
        return false;
    }
    const std::string id = uuid.empty() ? workspace::newIdentifier() : uuid;
    json::Value body = json::Value::object();
    body.add("name", json::Value::string(textProp(connection, ServerProp::Name)));
    body.add("baseRevision", numberValue(uuid.empty() ? 0 : revisionOf(uuid)));
    body.add("content", json::Value::string(toBase64(*text)));
    const CloudReply reply = call(context, at.cloud, *at.endpoint, "POST", at.base + "/connections/" + safeName(id), &body);
    if (!reply.ok()) {
        error = reply.answered && reply.status == 409
                    ? std::string("The connection was changed in the cloud meanwhile. Refresh the project to read "
                                  "the cloud's copy, then make the change again.")
                    : reply.error.empty() ? std::string("The cloud did not answer.") : reply.error;
        return false;
    }
    uuid = id;
    rememberRevision(uuid, numberMember(reply.body, "revision"));
    return true;
}

void adoptUploadedConnection(const void *context, void *server, const std::string &uuid)
{
    KorObject *found = ObjectStore::instance().find(server);
    if (!found || uuid.empty())
        return;
    dbtree::commit(context, [&](ObjectElements &) { markAsCloudCopy(*found, uuid); });
}

namespace {

// The cloud's identifier of a connection of a cloud project; empty for any
// other connection, and for one the cloud never received.
std::string cloudIdentifierOf(void *server, void *&project)
{
    project = tree::parentOf(server);
    if (!project || !isCloudProject(project))
        return {};
    auto read = reading();
    KorObject *found = ObjectStore::instance().findLocked(server);
    return found && dbtree::boolOf(*found, ServerProp::IsCloudObject)
               ? dbtree::textOf(*found, ServerProp::CloudObjectUUID)
               : std::string();
}

} // namespace

bool keepConnectionInCloud(const void *context, void *server, std::string &error)
{
    void *project = nullptr;
    std::string uuid = cloudIdentifierOf(server, project);
    if (!project || !isCloudProject(project))
        return true;
    if (!uploadConnection(context, project, server, uuid, error))
        return false;
    adoptUploadedConnection(context, server, uuid);
    return true;
}

bool removeConnectionFromCloud(const void *context, void *server, std::string &error)
{
    void *project = nullptr;
    const std::string uuid = cloudIdentifierOf(server, project);
    if (uuid.empty())
        return true;
    const ProjectCall at = projectCall(context, project);
    if (!at.endpoint) {
        error = "The cloud project cannot be reached: sign in to its cloud first.";
        return false;
    }
    const CloudReply reply =
        call(context, at.cloud, *at.endpoint, "POST", at.base + "/connections/" + safeName(uuid) + "/delete");
    // One that another member removed already is gone as asked.
    if (!reply.ok() && !(reply.answered && reply.status == 404)) {
        error = reply.error.empty() ? std::string("The cloud did not answer.") : reply.error;
        return false;
    }
    std::lock_guard locker(syncLock);
    connectionRevisions.erase(uuid);
    return true;
}

namespace detail {

bool syncConnections(const void *context, KorObject *project)
{
    const ProjectCall at = projectCall(context, project);
    if (!at.endpoint)
        return false;
    const CloudReply reply = call(context, at.cloud, *at.endpoint, "GET", at.base + "/connections");
    if (!reply.ok())
        return false;
    // The connections this program holds of the project, by identifier.
    std::map<std::string, std::shared_ptr<KorObject>> held;
    {
        auto read = reading();
        if (ObjectElements *children = dbtree::listOf(*project, dbtree::ProjectProp::Children))
            for (const std::shared_ptr<KorObject> &child : *children)
                if (kinds::isServer(child->type()) && dbtree::boolOf(*child, ServerProp::IsCloudObject))
                    held[dbtree::textOf(*child, ServerProp::CloudObjectUUID)] = child;
    }
    bool complete = true;
    std::set<std::string> listed;
    // A new or newer copy replaces what is held; an unchanged one stays as
    // it is (with its sessions and fetched catalogue).
    std::vector<std::pair<std::shared_ptr<KorObject>, std::shared_ptr<KorObject>>> replaced; // old (or none), new
    for (const json::Value &facts : itemsOf(reply.body, "connections")) {
        const std::string uuid = textMember(facts, "uuid");
        // A connection the list names twice is taken once.
        if (uuid.empty() || !listed.insert(uuid).second)
            continue;
        const std::int64_t revision = numberMember(facts, "revision");
        const auto known = held.find(uuid);
        if (known != held.end() && revisionOf(uuid) == revision)
            continue;
        std::shared_ptr<KorObject> made =
            localfile::connectionFromText(context, fromBase64(textMember(facts, "content")), *project);
        if (!made) {
            complete = false;
            continue;
        }
        rememberRevision(uuid, revision);
        dbtree::commit(context, [&](ObjectElements &) { markAsCloudCopy(*made, uuid); });
        replaced.emplace_back(known != held.end() ? known->second : nullptr, made);
    }
    dbtree::commit(context, [&](ObjectElements &garbage) {
        ObjectElements *children = dbtree::listOf(*project, dbtree::ProjectProp::Children);
        if (!children)
            return;
        for (const auto &[old, made] : replaced) {
            const auto at = old ? std::find(children->begin(), children->end(), old) : children->end();
            if (at != children->end()) {
                garbage.push_back(*at);
                *at = made;
            } else {
                children->push_back(made);
            }
        }
        // What another member removed from the cloud goes here too.
        for (const auto &[uuid, server] : held)
            if (!listed.contains(uuid)) {
                const std::shared_ptr<KorObject> &gone = server;
                workspace::takeOut(
                    *children, [&gone](const std::shared_ptr<KorObject> &child) { return child == gone; }, garbage);
            }
    });
    dbtree::postListFetched(context, project, Server_UNKNOWN);
    return complete;
}

} // namespace detail

} // namespace korlib::cloud
