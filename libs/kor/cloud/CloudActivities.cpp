#include "CloudSync.h"
#include "CloudSyncShared.h"

#include "KorInterface.h"
#include "KorNotifications.h"
#include "notify/NotificationHub.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>

namespace korlib::cloud {

using namespace libkorInterface;
using dbtree::ProjectProp::CloudProjectUUID;
using namespace detail;

// ---- Activities and templates

bool fetchTemplates(const void *context, void *hCloud, std::int32_t language, bool cachedOnly,
                    std::vector<ActivityTemplate> &out)
{
    if (cachedOnly) {
        std::lock_guard locker(syncLock);
        auto found = templateCache.find(hCloud);
        if (found == templateCache.end())
            return false;
        out.insert(out.end(), found->second.begin(), found->second.end());
        return true;
    }
    const std::optional<CloudEndpoint> endpoint = endpointOf(context, hCloud, true);
    KorObject *cloud = liveObjectOfCloud(hCloud);
    if (!endpoint || !cloud)
        return false;
    const CloudReply reply = call(context, cloud, *endpoint, "GET", "/templates?language=" + std::to_string(language));
    if (!reply.ok())
        return false;
    std::vector<ActivityTemplate> templates;
    for (const json::Value &item : itemsOf(reply.body, "templates"))
        templates.push_back({textMember(item, "id"), textMember(item, "content")});
    out.insert(out.end(), templates.begin(), templates.end());
    std::lock_guard locker(syncLock);
    templateCache[hCloud] = std::move(templates);
    return true;
}

namespace {

// A moment in the service's seconds as milliseconds; a moment too far off to
// count in milliseconds stays at the farthest one that can.
long long millisecondsOf(long long seconds)
{
    constexpr long long Farthest = std::numeric_limits<long long>::max() / 1000;
    return std::clamp(seconds, -Farthest, Farthest) * 1000;
}

} // namespace

// The activities as the log reads them: beside the service's own members,
// the template id "ti", the moment "ts" in milliseconds, the page's paging
// cursor "oldest_timestamp" (in the service's seconds, as it is passed back)
// and the tags "tg" that fill the template: the user "u" and the object "o",
// a link to its workspace when the object is known.
json::Value detail::activityItems(const json::Value &activities, const std::map<std::string, Member> &people)
{
    long long oldest = -1;
    for (const json::Value &activity : activities.items) {
        const long long time = json::numberMember(activity, "time", -1);
        if (time >= 0 && (oldest < 0 || time < oldest))
            oldest = time;
    }
    json::Value items = json::Value::array();
    for (const json::Value &activity : activities.items) {
        json::Value item = activity;
        if (item.type == json::Value::Type::Object) {
            item.add("ti", json::Value::string(json::textMember(activity, "templateID")));
            item.add("ts", json::Value::number(std::to_string(millisecondsOf(json::numberMember(activity, "time")))));
            item.add("oldest_timestamp", json::Value::number(std::to_string(oldest)));
            item.add("conn_type", json::Value::number("0"));
            json::Value tags = json::Value::array();
            const std::string userUUID = json::textMember(activity, "userUUID");
            if (!userUUID.empty()) {
                json::Value user = json::Value::object();
                user.add("t", json::Value::string("ui"));
                user.add("tn", json::Value::string("u"));
                user.add("v", json::Value::string(userUUID));
                if (auto person = people.find(userUUID); person != people.end()) {
                    user.add("user_id", json::Value::string(person->second.userID));
                    user.add("first_name", json::Value::string(person->second.firstName));
                    user.add("last_name", json::Value::string(person->second.lastName));
                }
                tags.push(std::move(user));
            }
            json::Value object = json::Value::object();
            object.add("t", json::Value::string("o"));
            object.add("tn", json::Value::string("o"));
            object.add("v", json::Value::string(json::textMember(activity, "objectName")));
            const std::string objectUUID = json::textMember(activity, "objectUUID");
            if (!objectUUID.empty()) {
                json::Value action = json::Value::object();
                action.add("action_type", json::Value::number("1"));
                action.add("wi", json::Value::string(objectUUID));
                object.add("ap", std::move(action));
            }
            tags.push(std::move(object));
            item.add("tg", std::move(tags));
        }
        items.push(std::move(item));
    }
    return items;
}

// The people who made the activities of a page; the project's members are
// fetched again when someone on the page is not known yet (a new member).
std::map<std::string, Member> peopleOf(const void *context, const ProjectCall &at, const json::Value &activities)
{
    bool unknown = false;
    {
        std::lock_guard locker(syncLock);
        const std::map<std::string, Member> &known = memberCache[at.projectUUID];
        for (const json::Value &activity : activities.items) {
            const std::string userUUID = json::textMember(activity, "userUUID");
            unknown = unknown || (!userUUID.empty() && !known.count(userUUID));
        }
    }
    if (unknown) {
        std::vector<Member> members;
        fetchMembers(context, at.project, members);
    }
    std::lock_guard locker(syncLock);
    return memberCache[at.projectUUID];
}

bool fetchActivities(const void *context, void *hObject, int which, std::int64_t unixTime, std::int64_t limit,
                     std::string &jsonText, bool *noMore)
{
    jsonText.clear();
    if (which == 0) {
        std::lock_guard locker(syncLock);
        auto found = activityCache.find(hObject);
        if (found == activityCache.end())
            return false;
        jsonText = found->second;
        return true;
    }
    const ProjectCall at = projectCall(context, hObject);
    if (!at.endpoint)
        return false;
    std::string query = at.base + "/activities?";
    if (at.project != hObject) {
        const std::string fileUUID = fileUUIDOf(hObject);
        if (fileUUID.empty())
            return false;
        query += "object=" + safeName(fileUUID) + "&";
    }
    query += which == 2 ? "after=" + std::to_string(unixTime) : "before=" + std::to_string(which == 3 ? -1 : unixTime);
    query += "&limit=" + std::to_string(limit);
    const CloudReply reply = call(context, at.cloud, *at.endpoint, "GET", query);
    if (!reply.ok())
        return false;
    if (noMore)
        *noMore = boolMember(reply.body, "noMore");
    if (const json::Value *activities = reply.body.member("activities"))
        jsonText = json::write(activityItems(*activities, peopleOf(context, at, *activities)));
    // The first page and the newest are what the log shows on opening.
    if (which == 3 || (which == 1 && unixTime < 0)) {
        std::lock_guard locker(syncLock);
        activityCache[hObject] = jsonText;
    }
    return true;
}

} // namespace korlib::cloud
