#include "CloudAccounts.h"
#include "files/KeptFiles.h"
#include "files/AtomicFile.h"
#include "CloudAccountState.h"
#include "CloudSync.h"

#include "KorInterface.h"
#include "notify/NotificationHub.h"
#include "store/Context.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectKinds.h"
#include "text/StringEncryption.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"
#include "workers/SerialWorker.h"
#include "workspace/WorkspaceFile.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

namespace korlib::cloud {

using namespace libkorInterface;
using K = PropertyKind;
namespace fs = std::filesystem;

namespace detail {

std::mutex stateLock;
std::map<const void *, ContextClouds> states;
std::map<std::int32_t, std::string> tickets;
std::int32_t nextTicket = 1;

SerialWorker &worker()
{
    static SerialWorker made(false);
    return made;
}

void forgetContext(const void *context)
{
    std::vector<const void *> clouds;
    {
        std::lock_guard locker(stateLock);
        if (auto found = states.find(context); found != states.end()) {
            for (const auto &[instance, account] : found->second.accounts) {
                clouds.push_back(account.cloud.get());
                // A sign-in still waiting (for a browser, say) ends now.
                account.signInCancel->store(true);
            }
            states.erase(found);
        }
    }
    forgetAskedAvatars(context);
    // The clouds go with the context: what was cached under their addresses
    // must not pass to an object later made at the same address.
    for (const void *cloud : clouds)
        forgetCloudCaches(cloud);
}

Ref *newRef(ContextClouds &state, Ref ref)
{
    state.refs.push_back(std::make_unique<Ref>(std::move(ref)));
    return state.refs.back().get();
}

// The personal-profile flags and their names in the protocol.
constexpr std::pair<std::int32_t, const char *> ProfileFlags[] = {
    {ProfileSettingsProp::EnableSync, "enableSync"},
    {ProfileSettingsProp::SyncServerIsStarred, "syncServerIsStarred"},
    {ProfileSettingsProp::SyncServerIsHidden, "syncServerIsHidden"},
    {ProfileSettingsProp::SyncServerColor, "syncServerColor"},
    {ProfileSettingsProp::SyncTableProfile, "syncTableProfile"},
    {ProfileSettingsProp::SyncServerProfile, "syncServerProfile"},
};

std::string accountsPath() { return (fs::path(localfile::filePath()).parent_path() / AccountsFileName).string(); }

void defineKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace CloudProp;
        std::vector<PropertyDefinition> properties = {
            {Name, K::Text},           {InstanceUUID, K::Text},       {Host, K::Text},
            {Port, K::UInt32},         {VerifyServerCertificate, K::Bool}, {EnablePushSync, K::Bool},
            {Children, K::ObjectList}, {LastSuccessfulSyncTime, K::Int64}, {LastSyncTime, K::Int64},
            {LastSyncStatus, K::Text}, {LastSyncHasError, K::Bool},   {UsageExceedHistoryStatus, K::Int64},
            {UsageExceedHistoryTime, K::Int64}, {UsageExceedHistoryRead, K::Bool}, {PendingCount, K::Int64},
            {ConflictCount, K::Int64}, {LastUploadResult, K::Text},   {LastUploadResultTime, K::Int64},
            {ConflictDetails, K::ObjectList}, {ConflictDetailsStr, K::Text}, {PersonalProfileSettings, K::Handle}};
        // The information pane shows a cloud's upload state and last sync.
        const std::vector<InfoRow> infoRows = {{"Pending File Upload", PendingCount, -1, InfoInt64},
                                               {"Conflict Files", ConflictCount, -1, InfoInt64},
                                               {"Last Sync Status", LastSyncStatus, -1, InfoText}};
        kinds::define(PublicCloud, ObjectKind{properties, infoRows, nullptr});
        // A new on-prem server's window starts at the https port with the
        // certificate checked.
        kinds::define(PrivateCloud, ObjectKind{properties, infoRows, [](KorObject &object) {
                                                   std::unique_lock locker(ObjectStore::instance().lock());
                                                   dbtree::setUInt(object, Port, 443);
                                                   dbtree::setBool(object, VerifyServerCertificate, true);
                                               }});
        std::vector<PropertyDefinition> flags;
        for (const auto &[property, key] : ProfileFlags)
            flags.push_back({property, K::Bool});
        kinds::define(CloudPersonalProfileSettings, ObjectKind{flags, {}, nullptr});
        kinds::define(ZelmoraCloudAccountInfo, ObjectKind{{{UserProp::UUID, K::Text},
                                                           {UserProp::UserID, K::Text},
                                                           {UserProp::FirstName, K::Text},
                                                           {UserProp::LastName, K::Text},
                                                           {4, K::Text},
                                                           {UserProp::AvatarPath, K::Text},
                                                           {UserProp::UnitsUsed, K::Int64},
                                                           {UserProp::UnitsTotal, K::Int64},
                                                           {UserProp::UnitsConnections, K::Int64},
                                                           {UserProp::UnitsQueries, K::Int64},
                                                           {UserProp::UnitsPipelines, K::Int64},
                                                           {UserProp::UnitsModels, K::Int64},
                                                           {UserProp::UnitsWorkspaces, K::Int64},
                                                           {UserProp::UnitsSnippets, K::Int64},
                                                           {UserProp::UnitsVirtualGroups, K::Int64},
                                                           {UserProp::UnitsConnectionProfiles, K::Int64},
                                                           {UserProp::UnitsTableProfiles, K::Int64},
                                                           {UserProp::UsageStatus, K::Int32}},
                                                          {},
                                                          nullptr});
    });
}

struct SavedAccount {
    std::string instance, userUUID, userID, firstName, lastName, token;
    std::int32_t identityProvider = -1;
};

struct SavedPrivateCloud {
    std::string instance, name, host;
    std::uint32_t port = 0;
    bool verifyCertificate = true;
};

struct SavedState {
    std::string publicURL = DefaultPublicCloudURL;
    std::vector<SavedAccount> accounts;
    std::vector<SavedPrivateCloud> privateClouds;
    // The instances whose saves go up at once.
    std::set<std::string> pushSync;
};

SavedState readSaved()
{
    SavedState saved;
    const std::optional<std::string> text = files::readKeptFile(accountsPath());
    if (!text)
        return saved;
    const std::optional<json::Value> document = json::parse(*text);
    if (!document)
        return saved;
    if (const std::string url = textMember(*document, "publicCloudURL"); !url.empty())
        saved.publicURL = url;
    if (const json::Value *pushed = document->member("pushSync"))
        for (const json::Value &item : pushed->items)
            if (!item.text.empty())
                saved.pushSync.insert(item.text);
    if (const json::Value *accounts = document->member("accounts")) {
        for (const json::Value &item : accounts->items) {
            SavedAccount account{textMember(item, "instance"), textMember(item, "userUUID"),
                                 textMember(item, "userID"),   textMember(item, "firstName"),
                                 textMember(item, "lastName"), {}};
            account.token = textMember(item, "token"); // still the cipher's text
            if (item.member("identityProvider"))
                account.identityProvider = std::int32_t(numberMember(item, "identityProvider"));
            if (!account.instance.empty() && !account.token.empty())
                saved.accounts.push_back(std::move(account));
        }
    }
    if (const json::Value *servers = document->member("privateClouds")) {
        for (const json::Value &item : servers->items) {
            SavedPrivateCloud server{textMember(item, "instance"), textMember(item, "name"), textMember(item, "host"),
                                     std::uint32_t(numberMember(item, "port")), true};
            if (item.member("verifyServerCertificate"))
                server.verifyCertificate = boolMember(item, "verifyServerCertificate");
            if (!server.instance.empty() && server.instance != PublicCloudInstanceUUID && !server.host.empty())
                saved.privateClouds.push_back(std::move(server));
        }
    }
    return saved;
}

// Writes the accounts of context; the caller holds stateLock. Tokens go out
// only as cipher text.
void writeSavedLocked(const ContextClouds &state)
{
    SavedState current = readSaved(); // keeps the address the user set
    json::Value document = json::Value::object();
    document.add("publicCloudURL", json::Value::string(current.publicURL));
    json::Value accounts = json::Value::array();
    for (const auto &[instance, account] : state.accounts) {
        if (account.token.empty() && account.savedCipher.empty())
            continue;
        const std::optional<std::string> cipher =
            account.token.empty() ? std::optional(account.savedCipher) : encryptString(account.token);
        if (!cipher)
            continue; // no cipher: the sign-in lasts for this run only
        json::Value item = json::Value::object();
        item.add("instance", json::Value::string(instance));
        item.add("userUUID", json::Value::string(account.userUUID));
        item.add("userID", json::Value::string(account.userID));
        item.add("firstName", json::Value::string(account.firstName));
        item.add("lastName", json::Value::string(account.lastName));
        item.add("token", json::Value::string(*cipher));
        if (account.identityProvider >= 0)
            item.add("identityProvider", numberValue(account.identityProvider));
        accounts.push(std::move(item));
    }
    document.add("accounts", std::move(accounts));
    json::Value pushed = json::Value::array();
    for (const auto &[instance, account] : state.accounts)
        if (account.pushSync)
            pushed.push(json::Value::string(instance));
    document.add("pushSync", std::move(pushed));
    json::Value servers = json::Value::array();
    for (const auto &[instance, account] : state.accounts) {
        if (!account.isPrivate)
            continue;
        json::Value item = json::Value::object();
        item.add("instance", json::Value::string(instance));
        item.add("name", json::Value::string(account.name));
        item.add("host", json::Value::string(account.host));
        item.add("port", numberValue(account.port));
        item.add("verifyServerCertificate", json::Value::of(account.verifyCertificate));
        servers.push(std::move(item));
    }
    document.add("privateClouds", std::move(servers));
    const std::string path = accountsPath();
    std::string error;
    files::writeKeptFile(path, json::write(document), error);
}

void setUserDataLocked(Account &account)
{
    if (!account.userData)
        return;
    KorObject &user = *account.userData;
    dbtree::setText(user, UserProp::UUID, account.userUUID);
    dbtree::setText(user, UserProp::UserID, account.userID);
    dbtree::setText(user, UserProp::FirstName, account.firstName);
    dbtree::setText(user, UserProp::LastName, account.lastName);
}

// The account's token, read from the saved cipher text the first time it is
// needed. The caller holds stateLock.
const std::string &tokenLocked(Account &account)
{
    if (account.token.empty() && !account.savedCipher.empty()) {
        if (std::optional<std::string> plain = decryptString(account.savedCipher)) {
            account.token = *plain;
            account.savedCipher.clear();
        }
    }
    return account.token;
}

Account *accountOfCloudLocked(const void *context, const void *hCloud)
{
    auto found = states.find(context);
    if (found == states.end())
        return nullptr;
    for (auto &[instance, account] : found->second.accounts)
        if (account.cloud.get() == hCloud)
            return &account;
    return nullptr;
}

Account *accountLocked(const void *context, const std::string &instance)
{
    auto found = states.find(context);
    if (found == states.end())
        return nullptr;
    auto account = found->second.accounts.find(instance);
    return account == found->second.accounts.end() ? nullptr : &account->second;
}

std::int32_t newTicket(const std::string &text)
{
    std::lock_guard locker(stateLock);
    const std::int32_t ticket = nextTicket++;
    tickets[ticket] = text;
    return ticket;
}

void post(const void *context, const char *name, void *subject, void *userInfo)
{
    NotificationHub::post(context, name, subject, userInfo);
}

void *ticketPointer(std::int32_t ticket) { return reinterpret_cast<void *>(std::intptr_t(ticket)); }

bool settleSignIn(const void *context, const std::string &instance, std::uint64_t generation,
                  const CloudReply &reply, const std::string &userID, Ref *pendingSession,
                  std::int32_t identityProvider)
{
    if (pendingSession)
        identityProvider = pendingSession->identityProvider;
    void *cloud = nullptr;
    void *notifyWith = nullptr;
    const char *notification = nullptr;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountLocked(context, instance);
        if (!account || account->signInGeneration != generation)
            return false; // cancelled, or the context is gone
        cloud = account->cloud.get();
        if (reply.ok()) {
            const std::string token = textMember(reply.body, "token");
            const std::string next = textMember(reply.body, "next");
            if (!token.empty()) {
                const json::Value *user = reply.body.member("user");
                const json::Value none;
                const json::Value &facts = user ? *user : none;
                account->token = token;
                account->expired = false;
                account->userUUID = textMember(facts, "uuid");
                account->userID = textMember(facts, "userID");
                account->firstName = textMember(facts, "firstName");
                account->lastName = textMember(facts, "lastName");
                account->identityProvider = identityProvider;
                {
                    auto write = writing();
                    setUserDataLocked(*account);
                }
                writeSavedLocked(states[context]);
                notification = "ZwsSignedIn";
                notifyWith = account->ref;
            } else if (next == "agreement" || next == "2fa" || next == "verifyEmail") {
                Ref session;
                session.context = context;
                session.instance = instance;
                session.isSession = true;
                session.serverSession = textMember(reply.body, "session");
                session.userID = userID;
                session.identityProvider = identityProvider;
                Ref *made = pendingSession ? pendingSession : newRef(states[context], session);
                made->serverSession = session.serverSession;
                if (next == "2fa") {
                    made->twoFactor.session = made;
                    made->twoFactor.method = std::int32_t(numberMember(reply.body, "method"));
                    made->twoFactor.maskedInfo = textMember(reply.body, "maskedInfo");
                    made->twoFactor.resendIntervalSeconds = numberMember(reply.body, "resendInterval");
                }
                notification = next == "agreement" ? "ZwsShowAgreementAndSignInRequired"
                               : next == "2fa"     ? "ZwsShow2FAAndSignInRequired"
                                                   : "ZwsShowVerifyEmailRequired";
                notifyWith = made;
            }
        }
    }
    if (!notification) {
        const std::string text = reply.ok() ? std::string("The cloud gave an answer that cannot be read.") : reply.error;
        post(context, "ZwsSignInFailed", cloud, ticketPointer(newTicket(text)));
        return false;
    }
    post(context, notification, cloud, notifyWith);
    if (std::string(notification) == "ZwsSignedIn")
        post(context, "ZwsUserInfoChanged", cloud, notifyWith);
    return true;
}

std::uint64_t restartSignInLocked(Account &account)
{
    account.signInCancel->store(true);
    account.signInCancel = std::make_shared<std::atomic<bool>>(false);
    return ++account.signInGeneration;
}

std::optional<SignInTurn> signInTurn(const void *context, const void *hCloud, bool startsNew)
{
    std::lock_guard locker(stateLock);
    Account *account = accountOfCloudLocked(context, hCloud);
    if (!account)
        return std::nullopt;
    SignInTurn turn;
    turn.instance = account->instance;
    turn.generation = startsNew ? restartSignInLocked(*account) : account->signInGeneration;
    turn.cancel = account->signInCancel;
    return turn;
}

// Runs one step of a sign-in on the worker.
void runSignInStep(const void *context, void *hCloud, const std::string &path, json::Value body,
                   const std::string &userID, Ref *session, bool startsNew)
{
    const std::optional<SignInTurn> turn = signInTurn(context, hCloud, startsNew);
    if (!turn)
        return;
    if (startsNew)
        post(context, "ZwsSigningIn", hCloud, nullptr);
    worker().post([context, hCloud, turn = *turn, path, body = std::move(body), userID, session] {
        const std::optional<CloudEndpoint> endpoint = endpointOf(context, hCloud, false);
        if (!endpoint)
            return;
        const CloudReply reply = cloudCall(*endpoint, "POST", path, &body, turn.cancel.get());
        settleSignIn(context, turn.instance, turn.generation, reply, userID, session);
    });
}

Ref *liveSession(const void *session)
{
    for (auto &[context, state] : states)
        for (const std::unique_ptr<Ref> &ref : state.refs)
            if (ref.get() == session)
                return ref.get();
    return nullptr;
}

} // namespace detail

using namespace detail;

void ensureClouds(const void *context)
{
    KorObject *product = dbtree::productContextOf(context);
    if (!product)
        return;
    defineKinds();
    registerPrivateCloudDesign();
    {
        static std::once_flag hook;
        std::call_once(hook, [] { Context::addDestroyHook(forgetContext); });
        std::lock_guard locker(stateLock);
        ContextClouds &state = states[context];
        if (state.made)
            return;
        state.made = true;
    }
    const SavedState saved = readSaved();
    std::vector<Account> made;
    Account publicAccount;
    publicAccount.instance = PublicCloudInstanceUUID;
    publicAccount.name = "Zelmora Cloud";
    publicAccount.baseURL = saved.publicURL;
    while (!publicAccount.baseURL.empty() && publicAccount.baseURL.back() == '/')
        publicAccount.baseURL.pop_back();
    publicAccount.host = publicAccount.baseURL;
    made.push_back(std::move(publicAccount));
    for (const SavedPrivateCloud &server : saved.privateClouds) {
        Account account;
        account.instance = server.instance;
        account.isPrivate = true;
        account.name = server.name;
        account.host = server.host;
        account.port = server.port;
        account.verifyCertificate = server.verifyCertificate;
        account.baseURL = privateCloudBaseURL(server.host, server.port);
        made.push_back(std::move(account));
    }
    std::map<std::string, std::string> keptAvatars;
    for (Account &account : made) {
        account.cloud = ObjectStore::create(account.isPrivate ? PrivateCloud : PublicCloud, product);
        account.userData = ObjectStore::create(ZelmoraCloudAccountInfo, account.cloud.get());
        account.profileSettings = ObjectStore::create(CloudPersonalProfileSettings, account.cloud.get());
        account.pushSync = saved.pushSync.count(account.instance) > 0;
        for (const SavedAccount &known : saved.accounts) {
            if (known.instance == account.instance) {
                account.savedCipher = known.token;
                account.userUUID = known.userUUID;
                account.userID = known.userID;
                account.firstName = known.firstName;
                account.lastName = known.lastName;
                account.identityProvider = known.identityProvider;
            }
        }
        // A kept sign-in shows the user's picture of the last run until the
        // user's facts are fetched again.
        if (!account.savedCipher.empty())
            keptAvatars[account.instance] = keptUserAvatar(account.instance, account.userUUID);
    }
    dbtree::commit(context, [&](ObjectElements &) {
        for (Account &account : made) {
            KorObject &cloud = *account.cloud;
            dbtree::setText(cloud, CloudProp::Name, account.name);
            dbtree::setText(cloud, CloudProp::InstanceUUID, account.instance);
            dbtree::setText(cloud, CloudProp::Host, account.host);
            dbtree::setUInt(cloud, CloudProp::Port, account.port);
            dbtree::setBool(cloud, CloudProp::VerifyServerCertificate, account.verifyCertificate);
            dbtree::setBool(cloud, CloudProp::EnablePushSync, account.pushSync);
            dbtree::setBool(cloud, CloudProp::UsageExceedHistoryRead, true);
            dbtree::setHandle(cloud, CloudProp::PersonalProfileSettings, account.profileSettings.get());
            setUserDataLocked(account);
            if (const auto kept = keptAvatars.find(account.instance); kept != keptAvatars.end())
                dbtree::setText(*account.userData, UserProp::AvatarPath, kept->second);
            if (ObjectElements *clouds = dbtree::listOf(*product, dbtree::ContextProp::Clouds))
                clouds->push_back(account.cloud);
        }
    });
    std::lock_guard locker(stateLock);
    ContextClouds &state = states[context];
    for (Account &account : made) {
        Ref ref;
        ref.context = context;
        ref.instance = account.instance;
        account.ref = newRef(state, ref);
        const std::string instance = account.instance;
        state.accounts[instance] = std::move(account);
    }
}

KorObject *cloudOfInstance(const void *context, const std::string &instanceUUID)
{
    std::lock_guard locker(stateLock);
    Account *account = accountLocked(context, instanceUUID);
    return account ? account->cloud.get() : nullptr;
}

std::string instanceOfCloud(const void *hCloud)
{
    std::lock_guard locker(stateLock);
    for (auto &[context, state] : states)
        for (auto &[instance, account] : state.accounts)
            if (account.cloud.get() == hCloud)
                return instance;
    return {};
}

bool isSignedIn(const void *context, const std::string &instanceUUID)
{
    std::lock_guard locker(stateLock);
    Account *account = accountLocked(context, instanceUUID);
    return account && (account->expired || !tokenLocked(*account).empty());
}

bool isUnderMaintenance(const void *context, const std::string &instanceUUID)
{
    std::lock_guard locker(stateLock);
    Account *account = accountLocked(context, instanceUUID);
    // Maintenance is learnt from signed-in calls and concerns the session.
    return account && account->maintenance && (account->expired || !tokenLocked(*account).empty());
}

bool isExpired(const void *context, const std::string &instanceUUID)
{
    std::lock_guard locker(stateLock);
    Account *account = accountLocked(context, instanceUUID);
    return account && account->expired;
}

void *userDataOf(const void *context, const std::string &instanceUUID)
{
    std::lock_guard locker(stateLock);
    Account *account = accountLocked(context, instanceUUID);
    return account && (account->expired || !tokenLocked(*account).empty()) ? account->userData.get() : nullptr;
}

std::optional<CloudEndpoint> endpointOf(const void *context, const void *hCloud, bool signedIn)
{
    CloudEndpoint endpoint;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountOfCloudLocked(context, hCloud);
        if (!account || (signedIn && tokenLocked(*account).empty()))
            return std::nullopt;
        endpoint.baseURL = account->baseURL;
        endpoint.token = account->token;
        endpoint.verifyCertificate = account->verifyCertificate;
    }
    endpoint.network = aicenter::networkSettingsOf(context);
    return endpoint;
}

std::optional<CloudEndpoint> endpointOfObject(const void *context, const void *object, KorObject **cloudOut)
{
    KorObject *cloud = nullptr;
    {
        auto read = reading();
        for (KorObject *at = ObjectStore::instance().findLocked(object); at; at = at->parent()) {
            if (kinds::isCloud(at->type())) {
                cloud = at;
                break;
            }
        }
    }
    if (cloudOut)
        *cloudOut = cloud;
    return cloud ? endpointOf(context, cloud, true) : std::nullopt;
}

void signInExpired(const void *context, const std::string &instanceUUID)
{
    void *cloud = nullptr;
    void *ref = nullptr;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountLocked(context, instanceUUID);
        if (!account || account->token.empty())
            return;
        account->token.clear();
        account->savedCipher.clear();
        account->expired = true;
        cloud = account->cloud.get();
        ref = account->ref;
        writeSavedLocked(states[context]);
    }
    post(context, "ZwsSignInExpired", cloud, ref);
}

void signIn(const void *context, void *hCloud, const std::string &userID, const std::string &password)
{
    json::Value body = json::Value::object();
    body.add("userID", json::Value::string(userID));
    body.add("password", json::Value::string(password));
    runSignInStep(context, hCloud, "/signin", std::move(body), userID, nullptr, true);
}

namespace {

// The server's session text of a live session of hCloud's instance.
Ref *sessionFor(const void *context, void *hCloud, void *session)
{
    std::lock_guard locker(stateLock);
    Ref *ref = liveSession(session);
    Account *account = accountOfCloudLocked(context, hCloud);
    if (!ref || !ref->isSession || !account || ref->instance != account->instance)
        return nullptr;
    return ref;
}

} // namespace

void acceptAgreement(const void *context, void *hCloud, void *session, bool accept)
{
    Ref *ref = sessionFor(context, hCloud, session);
    if (!ref)
        return;
    json::Value body = json::Value::object();
    body.add("session", json::Value::string(ref->serverSession));
    body.add("accept", json::Value::of(accept));
    runSignInStep(context, hCloud, "/signin/agreement", std::move(body), ref->userID, ref, false);
}

void signIn2FA(const void *context, void *hCloud, void *session, const std::string &code)
{
    Ref *ref = sessionFor(context, hCloud, session);
    if (!ref)
        return;
    json::Value body = json::Value::object();
    body.add("session", json::Value::string(ref->serverSession));
    body.add("code", json::Value::string(code));
    runSignInStep(context, hCloud, "/signin/2fa", std::move(body), ref->userID, ref, false);
}

void resend2FACode(const void *context, void *hCloud, void *session)
{
    Ref *ref = sessionFor(context, hCloud, session);
    if (!ref)
        return;
    json::Value body = json::Value::object();
    body.add("session", json::Value::string(ref->serverSession));
    worker().post([context, hCloud, body = std::move(body)] {
        if (const std::optional<CloudEndpoint> endpoint = endpointOf(context, hCloud, false))
            cloudCall(*endpoint, "POST", "/signin/2fa/resend", &body);
    });
}

bool resendVerifyEmail(const void *context, const std::string &instanceUUID, const std::string &userID)
{
    KorObject *cloud = cloudOfInstance(context, instanceUUID);
    const std::optional<CloudEndpoint> endpoint = cloud ? endpointOf(context, cloud, false) : std::nullopt;
    if (!endpoint)
        return false;
    json::Value body = json::Value::object();
    body.add("userID", json::Value::string(userID));
    return cloudCall(*endpoint, "POST", "/signin/verifyEmail/resend", &body).ok();
}

bool isValidZelmoraID(const std::string &text)
{
    const std::size_t at = text.find('@');
    if (at == 0 || at == std::string::npos || text.find('@', at + 1) != std::string::npos)
        return false;
    const std::size_t dot = text.find('.', at);
    if (dot == std::string::npos || dot == at + 1 || dot + 1 >= text.size())
        return false;
    for (char c : text)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return false;
    return text.size() <= 254;
}

bool isValidPassword(const std::string &text)
{
    bool letter = false, digit = false;
    for (char c : text) {
        letter |= std::isalpha(static_cast<unsigned char>(c)) != 0 || (static_cast<unsigned char>(c) & 0x80) != 0;
        digit |= std::isdigit(static_cast<unsigned char>(c)) != 0;
    }
    return text.size() >= 8 && letter && digit;
}

bool createUser(const void *context, const std::string &instanceUUID, const SignUp &signUp)
{
    KorObject *cloud = cloudOfInstance(context, instanceUUID);
    const std::optional<CloudEndpoint> endpoint = cloud ? endpointOf(context, cloud, false) : std::nullopt;
    if (!endpoint)
        return false;
    // What the instance would refuse anyway is refused before the password
    // travels.
    const char *refusal = nullptr;
    if (!isValidZelmoraID(signUp.userID))
        refusal = "Enter your mail address as your Zelmora ID.";
    else if (!isValidPassword(signUp.password))
        refusal = "The password needs at least eight characters with a letter and a digit.";
    else if (signUp.language >= TCMZwsEmailLanguageCount)
        refusal = "The language of the account's mails is unknown.";
    else if (!signUp.acceptAgreement)
        refusal = "The agreement must be accepted to sign up.";
    if (refusal) {
        post(context, "ZwsSignInFailed", cloud, ticketPointer(newTicket(refusal)));
        return false;
    }
    std::uint64_t generation = 0;
    std::shared_ptr<std::atomic<bool>> cancel;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountLocked(context, instanceUUID);
        if (!account)
            return false;
        generation = restartSignInLocked(*account);
        cancel = account->signInCancel;
    }
    json::Value body = json::Value::object();
    body.add("userID", json::Value::string(signUp.userID));
    body.add("firstName", json::Value::string(signUp.firstName));
    body.add("lastName", json::Value::string(signUp.lastName));
    body.add("password", json::Value::string(signUp.password));
    body.add("language", numberValue(signUp.language));
    body.add("acceptAgreement", json::Value::of(true));
    const CloudReply reply = cloudCall(*endpoint, "POST", "/users", &body, cancel.get());
    return settleSignIn(context, instanceUUID, generation, reply, signUp.userID, nullptr);
}

void signOut(const void *context, void *hCloud)
{
    bool expired = false;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountOfCloudLocked(context, hCloud);
        expired = account && account->expired;
    }
    if (!expired && !endpointOf(context, hCloud, true))
        return;
    post(context, "ZwsSigningOut", hCloud, nullptr);
    worker().post([context, hCloud] {
        // The server is told, but the sign-out on this computer never waits
        // for its consent: a user who signs out is signed out.
        if (const std::optional<CloudEndpoint> endpoint = endpointOf(context, hCloud, true))
            cloudCall(*endpoint, "POST", "/signout");
        void *ref = nullptr;
        {
            std::lock_guard locker(stateLock);
            Account *account = accountOfCloudLocked(context, hCloud);
            if (!account)
                return;
            account->token.clear();
            account->savedCipher.clear();
            account->expired = false;
            account->maintenance = false;
            account->identityProvider = -1;
            ref = account->ref;
            writeSavedLocked(states[context]);
        }
        post(context, "ZwsSignedOut", hCloud, ref);
    });
}

void cancelSignIn(void *hCloud)
{
    std::lock_guard locker(stateLock);
    for (auto &[context, state] : states)
        for (auto &[instance, account] : state.accounts)
            if (account.cloud.get() == hCloud)
                restartSignInLocked(account);
}

std::string instanceOfSession(const void *session)
{
    std::lock_guard locker(stateLock);
    Ref *ref = liveSession(session);
    return ref ? ref->instance : std::string();
}

TwoFactorInfo twoFactorInfoOf(void *session)
{
    std::lock_guard locker(stateLock);
    Ref *ref = liveSession(session);
    return ref && ref->twoFactor.session ? ref->twoFactor : TwoFactorInfo{};
}

std::string errorOfTicket(std::int32_t ticket, bool take)
{
    std::lock_guard locker(stateLock);
    auto found = tickets.find(ticket);
    if (found == tickets.end())
        return {};
    std::string text = found->second;
    if (take)
        tickets.erase(found);
    return text;
}

void discardErrorTicket(std::int32_t ticket)
{
    std::lock_guard locker(stateLock);
    tickets.erase(ticket);
}

InstanceInfo instanceInfoOf(const void *context, const std::string &instanceUUID)
{
    std::lock_guard locker(stateLock);
    Account *account = accountLocked(context, instanceUUID);
    return account ? account->info : InstanceInfo{};
}

namespace {

// Whether the instance's facts (as far as they are known) list value among
// those of the member; the first question of a run has the facts fetched,
// whose arrival the program hears as "ZwsCloudInstanceInfoChanged".
bool instanceFactLists(const void *context, const std::string &instanceUUID,
                       std::vector<std::int32_t> InstanceInfo::*member, std::int32_t value)
{
    bool ask = false;
    bool listed = false;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountLocked(context, instanceUUID);
        if (!account)
            return false;
        ask = !account->infoAsked;
        for (std::int32_t known : account->info.*member)
            listed |= known == value;
    }
    if (ask)
        fetchInstanceInfo(context, instanceUUID);
    return listed;
}

std::vector<std::int32_t> numbersOf(const json::Value *list)
{
    std::vector<std::int32_t> numbers;
    if (list)
        for (const json::Value &item : list->items)
            numbers.push_back(std::int32_t(std::strtol(item.text.c_str(), nullptr, 10)));
    return numbers;
}

} // namespace

bool identityProviderOffered(const void *context, const std::string &instanceUUID, std::int32_t identityProvider)
{
    // The sign-in page asks before it is shown.
    return instanceFactLists(context, instanceUUID, &InstanceInfo::identityProviders, identityProvider);
}

bool featureSupported(const void *context, const std::string &instanceUUID, std::int32_t feature)
{
    return instanceFactLists(context, instanceUUID, &InstanceInfo::features, feature);
}

void fetchInstanceInfo(const void *context, const std::string &instanceUUID)
{
    {
        std::lock_guard locker(stateLock);
        if (Account *account = accountLocked(context, instanceUUID))
            account->infoAsked = true;
    }
    worker().post([context, instanceUUID] {
        KorObject *cloud = cloudOfInstance(context, instanceUUID);
        const std::optional<CloudEndpoint> endpoint = cloud ? endpointOf(context, cloud, false) : std::nullopt;
        if (!endpoint)
            return;
        const CloudReply reply = cloudCall(*endpoint, "GET", "/instance");
        if (!reply.ok())
            return;
        {
            std::lock_guard locker(stateLock);
            Account *account = accountLocked(context, instanceUUID);
            if (!account)
                return;
            account->info.name = textMember(reply.body, "name");
            account->info.companyName = textMember(reply.body, "companyName");
            account->info.serverName = textMember(reply.body, "serverName");
            account->info.webURL = textMember(reply.body, "webURL");
            account->info.identityProviders = numbersOf(reply.body.member("idps"));
            account->info.features = numbersOf(reply.body.member("features"));
        }
        fetchInstanceAvatar(instanceUUID, *endpoint);
        // The instance's UUID as text, as the notification promises.
        post(context, "ZwsCloudInstanceInfoChanged", cloud, const_cast<char *>(instanceUUID.c_str()));
    });
}

namespace {

// Keeps the maintenance state of an account in line with an answer and
// tells the program when it changed.
void settleMaintenance(const void *context, const std::string &instanceUUID, bool underMaintenance)
{
    void *ref = nullptr;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountLocked(context, instanceUUID);
        if (!account || account->maintenance == underMaintenance)
            return;
        account->maintenance = underMaintenance;
        ref = account->ref;
    }
    post(context, underMaintenance ? "ZwsMaintenance" : "ZwsMaintenanceEnded", nullptr, ref);
}

} // namespace

bool fetchUserInfoNow(const void *context, const std::string &instanceUUID)
{
    KorObject *cloud = cloudOfInstance(context, instanceUUID);
    const std::optional<CloudEndpoint> endpoint = cloud ? endpointOf(context, cloud, true) : std::nullopt;
    void *ref = nullptr;
    {
        std::lock_guard locker(stateLock);
        if (Account *account = accountLocked(context, instanceUUID))
            ref = account->ref;
    }
    if (!endpoint) {
        post(context, "ZwsUserInfoFetchFailed", cloud, ref);
        return false;
    }
    const CloudReply reply = cloudCall(*endpoint, "GET", "/user");
    if (reply.answered && reply.status == 503 && boolMember(reply.body, "maintenance")) {
        settleMaintenance(context, instanceUUID, true);
        post(context, "ZwsUserInfoFetchFailed", cloud, ref);
        return false;
    }
    if (reply.answered && reply.status == 401) {
        signInExpired(context, instanceUUID);
        post(context, "ZwsUserInfoFetchFailed", cloud, ref);
        return false;
    }
    if (reply.answered)
        settleMaintenance(context, instanceUUID, false);
    if (!reply.ok()) {
        post(context, "ZwsUserInfoFetchFailed", cloud, ref);
        return false;
    }
    {
        std::lock_guard locker(stateLock);
        Account *account = accountLocked(context, instanceUUID);
        if (!account || !account->userData)
            return false;
        account->firstName = textMember(reply.body, "firstName");
        account->lastName = textMember(reply.body, "lastName");
        const json::Value *quota = reply.body.member("quota");
        const json::Value none;
        const json::Value &units = quota ? *quota : none;
        auto write = writing();
        setUserDataLocked(*account);
        KorObject &user = *account->userData;
        const std::pair<std::int32_t, const char *> figures[] = {
            {UserProp::UnitsUsed, "used"},
            {UserProp::UnitsTotal, "total"},
            {UserProp::UnitsConnections, "connections"},
            {UserProp::UnitsQueries, "queries"},
            {UserProp::UnitsPipelines, "pipelines"},
            {UserProp::UnitsModels, "models"},
            {UserProp::UnitsWorkspaces, "workspaces"},
            {UserProp::UnitsSnippets, "snippets"},
            {UserProp::UnitsVirtualGroups, "virtualGroups"},
            {UserProp::UnitsConnectionProfiles, "connectionProfiles"},
            {UserProp::UnitsTableProfiles, "tableProfiles"},
        };
        for (const auto &[property, key] : figures)
            dbtree::setInt64(user, property, numberMember(units, key));
        dbtree::setInt(user, UserProp::UsageStatus, std::int32_t(numberMember(units, "status")));
        // The instance's copy of the settings wins over this computer's
        // only when it sent one.
        if (const json::Value *profile = reply.body.member("personalProfileSettings");
            profile && account->profileSettings)
            for (const auto &[property, key] : ProfileFlags)
                dbtree::setBool(*account->profileSettings, property, boolMember(*profile, key));
        // The last time the storage ran full, shown until the user saw it.
        if (const json::Value *exceed = reply.body.member("usageExceed"); exceed && account->cloud) {
            dbtree::setInt64(*account->cloud, CloudProp::UsageExceedHistoryStatus, numberMember(*exceed, "status"));
            dbtree::setInt64(*account->cloud, CloudProp::UsageExceedHistoryTime, numberMember(*exceed, "time"));
            dbtree::setBool(*account->cloud, CloudProp::UsageExceedHistoryRead,
                            numberMember(*exceed, "status") == 0 || boolMember(*exceed, "read"));
        }
    }
    fetchUserAvatar(context, instanceUUID, *endpoint);
    post(context, "ZwsUserInfoFetched", cloud, ref);
    post(context, "ZwsUserInfoChanged", cloud, ref);
    return true;
}

void fetchUserInfoAndQuota(const void *context, const std::string &instanceUUID)
{
    worker().post([context, instanceUUID] { fetchUserInfoNow(context, instanceUUID); });
}

bool updatePersonalProfileSettings(const void *context, void *hCloud)
{
    std::string instance;
    std::shared_ptr<KorObject> profile;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountOfCloudLocked(context, hCloud);
        if (!account)
            return false;
        instance = account->instance;
        profile = account->profileSettings;
    }
    const std::optional<CloudEndpoint> endpoint = endpointOf(context, hCloud, true);
    if (!endpoint || !profile)
        return false;
    json::Value body = json::Value::object();
    {
        auto read = reading();
        for (const auto &[property, key] : ProfileFlags)
            body.add(key, json::Value::of(dbtree::boolOf(*profile, property)));
    }
    const CloudReply reply = cloudCall(*endpoint, "POST", "/user/personalProfileSettings", &body);
    if (reply.answered && reply.status == 401)
        signInExpired(context, instance);
    return reply.ok();
}


std::string termsURLOf(const void *context, const std::string &instanceUUID)
{
    std::lock_guard locker(stateLock);
    Account *account = accountLocked(context, instanceUUID);
    if (!account || account->baseURL.empty())
        return {};
    return account->baseURL + "/zelmoracloud/ZelmoraCloudLicenseAgreement.rtf";
}

bool setUsageExceedHistoryAsRead(const void *context, void *hCloud)
{
    const std::optional<CloudEndpoint> endpoint = endpointOf(context, hCloud, true);
    if (!endpoint)
        return false;
    if (!cloudCall(*endpoint, "POST", "/user/usageExceed/read").ok())
        return false;
    void *ref = nullptr;
    {
        std::lock_guard locker(stateLock);
        Account *account = accountOfCloudLocked(context, hCloud);
        if (!account)
            return false;
        ref = account->ref;
        auto write = writing();
        dbtree::setBool(*account->cloud, CloudProp::UsageExceedHistoryRead, true);
    }
    // The windows showing the notice take it away.
    post(context, "ZwsUserInfoChanged", hCloud, ref);
    return true;
}

bool setEnablePushSync(const void *context, void *hCloud, bool enable)
{
    std::lock_guard locker(stateLock);
    Account *account = accountOfCloudLocked(context, hCloud);
    if (!account)
        return false;
    account->pushSync = enable;
    {
        auto write = writing();
        dbtree::setBool(*account->cloud, CloudProp::EnablePushSync, enable);
    }
    writeSavedLocked(states[context]);
    return true;
}

bool pushSyncEnabled(const void *context, const void *hCloud)
{
    std::lock_guard locker(stateLock);
    Account *account = accountOfCloudLocked(context, hCloud);
    return account && account->pushSync;
}

} // namespace korlib::cloud
