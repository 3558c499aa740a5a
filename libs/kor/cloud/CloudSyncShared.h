#pragma once

// What the cloud synchronisation's files share: the caches they keep under
// one lock, the call that ends an expired sign-in, and a project's address.

#include "CloudHttp.h"
#include "CloudSync.h"
#include "store/ObjectStore.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::cloud::detail {

extern std::mutex syncLock;
extern std::map<const void *, std::string> activityCache;
extern std::map<const void *, std::vector<ActivityTemplate>> templateCache;
// The people of each project (by project UUID, then user UUID) as last
// fetched, so that an activity names its user rather than an identifier.
extern std::map<std::string, std::map<std::string, Member>> memberCache;

struct ActivityLogChange {
    bool project = false, member = false, chartsWorkspace = false;
};

void postActivityLogChanged(const void *context, void *project, const std::string &projectUUID,
                            const std::string &objectUUID, ActivityLogChange what);
void rememberMembers(const std::string &projectUUID, const std::vector<Member> &members, bool replace);
KorObject *liveObjectOfCloud(const void *handle);
std::string safeName(std::string_view text);
// Where a cloud instance's copies and pictures live on this computer, beside
// the settings.
std::filesystem::path cloudFolder(const std::string &instance);
std::string textProp(const void *object, std::int32_t property);
CloudReply call(const void *context, KorObject *cloud, const CloudEndpoint &endpoint, const char *method,
                const std::string &path, const json::Value *body = nullptr);

struct ProjectCall {
    std::optional<CloudEndpoint> endpoint;
    KorObject *cloud = nullptr;
    KorObject *project = nullptr;
    std::string projectUUID;
    std::string base; // "/projects/<uuid>"
};

ProjectCall projectCall(const void *context, const void *object);
// Brings a project's connections in step with the cloud's list; false when
// the list or one of its connections could not be read.
bool syncConnections(const void *context, KorObject *project);
std::string fileUUIDOf(const void *file);
const std::vector<json::Value> &itemsOf(const json::Value &body, std::string_view key);
// A member of a project from the facts the service gives of it.
Member memberOf(const json::Value &facts);
// A page of the service's activities as the activity log reads them, each
// naming its user from people where it is known.
json::Value activityItems(const json::Value &activities, const std::map<std::string, Member> &people);

} // namespace korlib::cloud::detail
