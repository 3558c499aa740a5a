/*
 * Reads and changes the members of a cloud project. Each request resolves the project through
 * projectCall, sends through call, which ends the sign-in on a 401, and appends what the cloud
 * confirmed to the caller's list. Fetched and added members also go into the shared member cache.
 * Successful changes are announced to the activity logs through membersChanged. On failure the
 * functions return false and leave the caller's list untouched.
 */
#include "CloudSync.h"
#include "CloudSyncShared.h"

#include "KorInterface.h"
#include "KorNotifications.h"
#include "notify/NotificationHub.h"
#include "tree/TreeKinds.h"

#include <algorithm>

namespace korlib::cloud {

using namespace libkorInterface;
using dbtree::ProjectProp::CloudProjectUUID;
using namespace detail;

// ---- Members

Member detail::memberOf(const json::Value &facts)
{
    // Used for member lists and for the answer to an addition alike. Both carry the names with
    // them, so the user's info counts as fetched.
    Member member;
    member.userUUID = textMember(facts, "userUUID");
    member.rights = std::int32_t(numberMember(facts, "rights"));
    member.userID = textMember(facts, "userID");
    member.firstName = textMember(facts, "firstName");
    member.lastName = textMember(facts, "lastName");
    member.isRegistered = boolMember(facts, "registered");
    member.isUserInfoFetched = true;
    return member;
}

// Returns a reference into body, or to a shared empty list when the key is absent. The body must
// therefore outlive the loop over it, which is why callers keep the reply in a local variable.
const std::vector<json::Value> &detail::itemsOf(const json::Value &body, std::string_view key)
{
    static const std::vector<json::Value> none;
    const json::Value *member = body.member(key);
    return member ? member->items : none;
}

bool fetchCandidates(const void *context, void *hProject, std::int64_t size, std::vector<MemberCandidate> &out)
{
    // hProject may also be an object inside the project, since projectCall climbs to the project.
    // The endpoint is missing when there is no cloud project to call, so it must be checked before
    // it is dereferenced.
    const ProjectCall at = projectCall(context, hProject);
    if (!at.endpoint)
        return false;
    const CloudReply reply =
        call(context, at.cloud, *at.endpoint, "GET", at.base + "/candidates?size=" + std::to_string(size));
    if (!reply.ok())
        return false;
    // Candidates are not members yet, so they are not put into the member cache.
    for (const json::Value &facts : itemsOf(reply.body, "candidates"))
        out.push_back({textMember(facts, "userUUID"), textMember(facts, "userID"), textMember(facts, "firstName"),
                       textMember(facts, "lastName"), {}});
    return true;
}

bool fetchMembers(const void *context, void *hProject, std::vector<Member> &out)
{
    const ProjectCall at = projectCall(context, hProject);
    if (!at.endpoint)
        return false;
    const CloudReply reply = call(context, at.cloud, *at.endpoint, "GET", at.base + "/members");
    if (!reply.ok())
        return false;
    for (const json::Value &facts : itemsOf(reply.body, "members"))
        out.push_back(memberOf(facts));
    // Replaces all that was cached for the project with the whole of out, including anything it
    // held before the call, so callers should pass an empty list.
    rememberMembers(at.projectUUID, out, true);
    return true;
}

namespace {

// Posts the rights entries (each user under userKey) to a member call of
// the project; the answer when the cloud took the request.
std::optional<CloudReply> postRights(const void *context, void *hProject, const char *call_, const char *userKey,
                                     const std::vector<RightsEntry> &entries)
{
    // The parameter call_ has its underscore because a parameter named call would hide the
    // function used below.
    const ProjectCall at = projectCall(context, hProject);
    if (!at.endpoint)
        return std::nullopt;
    json::Value list = json::Value::array();
    for (const RightsEntry &entry : entries) {
        json::Value item = json::Value::object();
        item.add(userKey, json::Value::string(entry.user));
        item.add("rights", numberValue(entry.rights));
        list.push(std::move(item));
    }
    json::Value body = json::Value::object();
    body.add("entries", std::move(list));
    CloudReply reply = call(context, at.cloud, *at.endpoint, "POST", at.base + "/members/" + call_, &body);
    return reply.ok() ? std::optional(std::move(reply)) : std::nullopt;
}

} // namespace

namespace {

// The members of the project changed at the cloud: its activity logs
// refresh their activities and members.
void membersChanged(const void *context, void *hProject)
{
    // The object UUID stays empty, as the change concerns the project's members and no single
    // file.
    postActivityLogChanged(context, hProject, textProp(hProject, CloudProjectUUID), {}, {.member = true});
}

} // namespace

bool addMembers(const void *context, void *hProject, const std::vector<RightsEntry> &entries, std::vector<Member> &added)
{
    // A new member is named by userID here, whereas updateMembers names an existing one by
    // userUUID; the user field of each entry must hold the matching kind.
    const std::optional<CloudReply> reply = postRights(context, hProject, "add", "userID", entries);
    if (!reply)
        return false;
    for (const json::Value &facts : itemsOf(reply->body, "added"))
        added.push_back(memberOf(facts));
    // Merges into the cache instead of replacing it, since added is not the full member list. This
    // comes before the announcement, so that whoever reacts to it can find the new members there.
    rememberMembers(textProp(hProject, CloudProjectUUID), added, false);
    membersChanged(context, hProject);
    return true;
}

bool updateMembers(const void *context, void *hProject, const std::vector<RightsEntry> &entries,
                   std::vector<RightsEntry> &updated)
{
    const std::optional<CloudReply> reply = postRights(context, hProject, "update", "userUUID", entries);
    if (!reply)
        return false;
    // The answer's rights are handed back, not the requested ones, so callers should show updated
    // and not entries.
    for (const json::Value &facts : itemsOf(reply->body, "updated"))
        updated.push_back({textMember(facts, "userUUID"), std::int32_t(numberMember(facts, "rights"))});
    membersChanged(context, hProject);
    return true;
}

bool removeMembers(const void *context, void *hProject, const std::vector<std::string> &userUUIDs,
                   std::vector<std::string> &removed)
{
    const ProjectCall at = projectCall(context, hProject);
    if (!at.endpoint)
        return false;
    json::Value list = json::Value::array();
    for (const std::string &uuid : userUUIDs)
        list.push(json::Value::string(uuid));
    json::Value body = json::Value::object();
    body.add("userUUIDs", std::move(list));
    const CloudReply reply = call(context, at.cloud, *at.endpoint, "POST", at.base + "/members/remove", &body);
    if (!reply.ok())
        return false;
    // The items of this list are bare strings, not objects as in the other answers, so their text
    // is read directly.
    for (const json::Value &uuid : itemsOf(reply.body, "removed"))
        removed.push_back(uuid.text);
    membersChanged(context, hProject);
    return true;
}

// Rights to read or write the project's files are not enough.
bool canModifyMembers(std::int32_t rights) { return rights == CloudProjectRightsManage || rights == CloudProjectRightsFull; }

} // namespace korlib::cloud
