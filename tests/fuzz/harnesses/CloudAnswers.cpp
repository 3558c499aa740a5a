// The cloud service's JSON answers. The first byte picks the status (its low
// bit: success or a refusal) and the answer reader that gets the rest: the
// members of a project, the activity templates, or a page of activities as
// the activity log reads it.
#include "FuzzTarget.h"

#include "cloud/CloudHttp.h"
#include "cloud/CloudSyncShared.h"

#include <map>
#include <string>

namespace {

namespace cloud = korlib::cloud;
namespace json = korlib::forms::json;

void readMembers(const json::Value &body)
{
    for (const json::Value &facts : cloud::detail::itemsOf(body, "members"))
        (void)cloud::detail::memberOf(facts);
}

void readTemplates(const json::Value &body)
{
    for (const json::Value &item : cloud::detail::itemsOf(body, "templates"))
        (void)(cloud::textMember(item, "id") + cloud::textMember(item, "content"));
}

// Whether the page written for the log reads back.
bool readActivities(const json::Value &body)
{
    const json::Value *activities = body.member("activities");
    if (!activities)
        return true;
    // One person the page may name, as the project's members would.
    std::map<std::string, cloud::Member> people;
    cloud::Member someone;
    someone.userUUID = "u1";
    someone.userID = "someone@example.com";
    people.emplace(someone.userUUID, someone);
    const std::string page = json::write(cloud::detail::activityItems(*activities, people));
    return json::parse(page).has_value();
}

} // namespace

ZELMORA_FUZZ_TARGET(cloud_answers, 262144)
{
    if (size == 0)
        return 0;
    const long status = (data[0] & 1) ? 403 : 200;
    const std::string body(reinterpret_cast<const char *>(data + 1), size - 1);
    const cloud::CloudReply reply = cloud::readCloudReply(status, body);
    ZELMORA_FUZZ_CHECK(reply.ok() == reply.error.empty(), "a refusal came without a message, or a success with one");
    if (!reply.ok())
        return 0;
    switch ((data[0] >> 1) % 3) {
    case 0:
        readMembers(reply.body);
        break;
    case 1:
        readTemplates(reply.body);
        break;
    default:
        ZELMORA_FUZZ_CHECK(readActivities(reply.body), "the activity page written for the log does not read back");
        break;
    }
    return 0;
}
