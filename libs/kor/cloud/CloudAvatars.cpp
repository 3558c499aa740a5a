// The pictures of a cloud instance: the signed-in user's avatar (fetched
#include "files/AtomicFile.h"
#include "files/KeptFiles.h"
// with the user's data, replaced or removed by the user), the avatars of the
// other users the windows show (fetched once a run per user, on the worker,
// when a window first asks), and the instance's own picture (fetched with
// the instance's facts).
//
// Every picture is kept in a cache folder of its instance under the settings
// folder, one folder per user. Only a PNG of at most MaxAvatarBytes is ever
// written; any other answer leaves no file, so the windows show their
// default picture.
#include "CloudAccountState.h"
#include "CloudSyncShared.h"

#include "store/LocalProjectFile.h"
#include "tree/TreeObjects.h"
#include "workers/SerialWorker.h"
#include "workspace/WorkspaceFile.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace korlib::cloud {

using namespace detail;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t MaxAvatarBytes = 4 * 1024 * 1024;
// An answer carries the picture as base64, with a little JSON around it.
constexpr std::size_t MaxAvatarAnswerBytes = MaxAvatarBytes / 3 * 4 + 64 * 1024;

// The other users whose pictures were asked for in this run, per context
// and instance: each is fetched once.
std::mutex askedLock;
std::map<std::pair<const void *, std::string>, std::set<std::string>> asked;

// A user UUID that may travel in a request path as it is.
bool isPlainUUID(const std::string &text)
{
    if (text.empty() || text.size() > 64)
        return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return false;
    return true;
}

std::string userAvatarFile(const std::string &instance, const std::string &userUUID)
{
    return (cloudFolder(instance) / "users" / safeName(userUUID) / "avatar.png").string();
}

std::string instanceAvatarFile(const std::string &instance)
{
    return (cloudFolder(instance) / "instance-avatar.png").string();
}

// The signed-in user's avatar file; empty when nobody is signed in.
std::string avatarFileLocked(Account &account)
{
    if (account.userUUID.empty() || (!account.expired && tokenLocked(account).empty()))
        return {};
    return userAvatarFile(account.instance, account.userUUID);
}

bool isPicture(const std::string &bytes)
{
    return !bytes.empty() && bytes.size() <= MaxAvatarBytes && bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

// Writes bytes to file, or removes file for empty bytes; whether a picture
// is there now.
bool keepPicture(const std::string &file, const std::string &bytes)
{
    std::error_code ignored;
    if (bytes.empty()) {
        fs::remove(file, ignored);
        return false;
    }
    korlib::files::makeFolders(fs::path(file).parent_path(), ignored);
    std::string error;
    return workspace::writeFileAtomically(file, bytes, error);
}

// Tells the windows that show these users' pictures to read them again.
void postAvatarsFetched(const void *context, const std::string &userUUID)
{
    json::Value uuids = json::Value::array();
    uuids.push(json::Value::string(userUUID));
    json::Value fetched = json::Value::object();
    fetched.add("user_uuids", std::move(uuids));
    const std::string text = json::write(fetched);
    post(context, "ZwsUserAvatarsFetched", nullptr, const_cast<char *>(text.c_str()));
}

// Keeps the signed-in user's avatar file (or its absence) and the user
// data's path in line; empty bytes remove the file.
void storeAvatar(const void *context, const std::string &instanceUUID, const std::string &bytes)
{
    std::string file, userUUID;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountLocked(context, instanceUUID);
        if (!account)
            return;
        file = avatarFileLocked(*account);
        userUUID = account->userUUID;
    }
    if (file.empty())
        return;
    const bool present = keepPicture(file, bytes);
    {
        std::lock_guard locker(stateLock);
        Account *account = accountLocked(context, instanceUUID);
        if (!account || !account->userData)
            return;
        auto write = writing();
        dbtree::setText(*account->userData, UserProp::AvatarPath, present ? file : std::string());
    }
    postAvatarsFetched(context, userUUID);
}

bool readSmallFile(const std::string &path, std::string &bytes)
{
    files::FileRead read = files::readRegularFile(path, MaxAvatarBytes);
    if (read.outcome != files::FileReadOutcome::Read)
        return false;
    bytes = std::move(read.bytes);
    return true;
}

// GET of a picture answer ({"content"}): the PNG bytes; empty bytes with
// found false for a 404 (no picture); nullopt for any other failure or a
// content that is no PNG within the cap.
std::optional<std::string> fetchPicture(CloudEndpoint endpoint, const std::string &path, bool &found)
{
    endpoint.maxAnswerBytes = MaxAvatarAnswerBytes;
    const CloudReply reply = cloudCall(endpoint, "GET", path);
    found = reply.ok();
    if (reply.answered && reply.status == 404)
        return std::string();
    if (!reply.ok())
        return std::nullopt;
    std::string bytes = fromBase64(textMember(reply.body, "content"));
    if (!isPicture(bytes))
        return std::nullopt;
    return bytes;
}

// Fetches another user's picture into the cache, on the worker.
void fetchOtherAvatar(const void *context, const std::string &instanceUUID, const std::string &userUUID)
{
    worker().post([context, instanceUUID, userUUID] {
        KorObject *cloud = cloudOfInstance(context, instanceUUID);
        const std::optional<CloudEndpoint> endpoint = cloud ? endpointOf(context, cloud, true) : std::nullopt;
        if (!endpoint)
            return;
        bool found = false;
        const std::optional<std::string> bytes = fetchPicture(*endpoint, "/users/" + userUUID + "/avatar", found);
        if (!bytes)
            return; // the cached picture, if any, stays
        keepPicture(userAvatarFile(instanceUUID, userUUID), *bytes);
        postAvatarsFetched(context, userUUID);
    });
}

} // namespace

std::string avatarPathOfUser(const void *context, const std::string &instanceUUID, const std::string &userUUID)
{
    {
        std::lock_guard locker(stateLock);
        Account *account = accountLocked(context, instanceUUID);
        if (!account || userUUID.empty())
            return {};
        if (account->userUUID == userUUID)
            return avatarFileLocked(*account);
        if (!isPlainUUID(userUUID) || (!account->expired && tokenLocked(*account).empty()))
            return {};
    }
    bool first = false;
    {
        std::lock_guard locker(askedLock);
        first = asked[{context, instanceUUID}].insert(userUUID).second;
    }
    if (first)
        fetchOtherAvatar(context, instanceUUID, userUUID);
    return userAvatarFile(instanceUUID, userUUID);
}

std::string avatarPathOf(const void *context, const std::string &instanceUUID)
{
    std::lock_guard locker(stateLock);
    Account *account = accountLocked(context, instanceUUID);
    return account ? avatarFileLocked(*account) : std::string();
}

std::string instanceAvatarPathOf(const void *context, const std::string &instanceUUID)
{
    {
        std::lock_guard locker(stateLock);
        if (!accountLocked(context, instanceUUID))
            return {};
    }
    const std::string file = instanceAvatarFile(instanceUUID);
    std::error_code ignored;
    return fs::exists(file, ignored) ? file : std::string();
}

void detail::fetchInstanceAvatar(const std::string &instanceUUID, const CloudEndpoint &endpoint)
{
    bool found = false;
    if (const std::optional<std::string> bytes = fetchPicture(endpoint, "/instance/avatar", found))
        keepPicture(instanceAvatarFile(instanceUUID), *bytes);
}

void detail::forgetAskedAvatars(const void *context)
{
    std::lock_guard locker(askedLock);
    for (auto at = asked.begin(); at != asked.end();)
        at = at->first.first == context ? asked.erase(at) : std::next(at);
}

void detail::fetchUserAvatar(const void *context, const std::string &instanceUUID, const CloudEndpoint &endpoint)
{
    bool found = false;
    if (const std::optional<std::string> bytes = fetchPicture(endpoint, "/user/avatar", found))
        storeAvatar(context, instanceUUID, *bytes);
}

namespace {

// The end of an avatar upload or removal: an expired session is noted; on
// success the avatar kept for the user becomes bytes (none when empty) and
// the user's data is reported changed.
bool avatarChanged(const void *context, const std::string &instanceUUID, KorObject *cloud, const CloudReply &reply,
                   const std::string &bytes)
{
    if (reply.answered && reply.status == 401)
        signInExpired(context, instanceUUID);
    if (!reply.ok())
        return false;
    storeAvatar(context, instanceUUID, bytes);
    void *ref = nullptr;
    {
        std::lock_guard locker(stateLock);
        if (Account *account = accountLocked(context, instanceUUID))
            ref = account->ref;
    }
    post(context, "ZwsUserInfoChanged", cloud, ref);
    return true;
}

} // namespace

bool updateUserAvatar(const void *context, const std::string &instanceUUID, const std::string &path)
{
    KorObject *cloud = cloudOfInstance(context, instanceUUID);
    const std::optional<CloudEndpoint> endpoint = cloud ? endpointOf(context, cloud, true) : std::nullopt;
    std::string bytes;
    if (!endpoint || !readSmallFile(path, bytes) || bytes.rfind("\x89PNG", 0) != 0)
        return false;
    json::Value body = json::Value::object();
    body.add("content", json::Value::string(toBase64(bytes)));
    const CloudReply reply = cloudCall(*endpoint, "POST", "/user/avatar", &body);
    return avatarChanged(context, instanceUUID, cloud, reply, bytes);
}

bool deleteUserAvatar(const void *context, const std::string &instanceUUID)
{
    KorObject *cloud = cloudOfInstance(context, instanceUUID);
    const std::optional<CloudEndpoint> endpoint = cloud ? endpointOf(context, cloud, true) : std::nullopt;
    if (!endpoint)
        return false;
    const CloudReply reply = cloudCall(*endpoint, "POST", "/user/avatar/delete");
    return avatarChanged(context, instanceUUID, cloud, reply, {});
}

namespace detail {

std::string keptUserAvatar(const std::string &instanceUUID, const std::string &userUUID)
{
    if (userUUID.empty())
        return {};
    const std::string file = userAvatarFile(instanceUUID, userUUID);
    std::error_code ignored;
    return fs::is_regular_file(file, ignored) ? file : std::string();
}

} // namespace detail

} // namespace korlib::cloud
