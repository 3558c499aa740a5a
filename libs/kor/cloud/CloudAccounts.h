// The cloud accounts of a context: the cloud objects in the product
// context's cloud list (the public cloud, at the address the settings give),
// the signed-in state of each, signing in with its continuations (agreement,
// second factor, verification mail), signing up and signing out, and the
// signed-in user's data and personal-profile settings.
//
// The state outlives the program in "CloudAccounts.json" in the user's
// settings folder (beside the local connections): the public cloud's
// address, the on-prem servers the user added (instance, name, host, port,
// certificate check), and per signed-in cloud its user and its token. The token is
// written only as the program cipher's text; without a cipher it is kept
// for this run alone. Passwords are never kept.
//
// Signing in and out runs on a worker thread of libkor; the outcome reaches
// the program as the "Zws…" notifications. A notification that needs the
// user's answer carries a sign-in session pointer, which stays valid (and
// names its cloud) as long as the context lives. A failure carries an error
// ticket for its text.
//
// Every function may be called on any thread.
#pragma once

#include "CloudHttp.h"
#include "store/ObjectStore.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace korlib::cloud {

inline constexpr char PublicCloudInstanceUUID[] = "5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10";
inline constexpr char DefaultPublicCloudURL[] = "https://cloud.zelmorabi.com";
inline constexpr char AccountsFileName[] = "CloudAccounts.json";

// The numbered properties of a cloud object.
namespace CloudProp {
enum : std::int32_t {
    Name = 0,
    InstanceUUID = 2,
    Host = 4, // the instance's base address
    Port = 5,
    VerifyServerCertificate = 6,
    EnablePushSync = 7,
    Children = 8, // projects
    LastSuccessfulSyncTime = 9,
    LastSyncTime = 10,
    LastSyncStatus = 11,
    LastSyncHasError = 12,
    UsageExceedHistoryStatus = 13,
    UsageExceedHistoryTime = 14,
    UsageExceedHistoryRead = 15,
    PendingCount = 16,
    ConflictCount = 17,
    LastUploadResult = 18,
    LastUploadResultTime = 19,
    ConflictDetails = 20,
    ConflictDetailsStr = 21,
    PersonalProfileSettings = 22,
};
}

// The personal-profile settings object's flags: what the account
// synchronises through the cloud.
namespace ProfileSettingsProp {
enum : std::int32_t {
    EnableSync = 0,
    SyncServerIsStarred = 1,
    SyncServerIsHidden = 2,
    SyncServerColor = 3,
    SyncTableProfile = 4,
    SyncServerProfile = 5,
};
}

// The user data object's texts.
namespace UserProp {
enum : std::int32_t {
    UUID = 0,
    UserID = 1,
    FirstName = 2,
    LastName = 3,
    AvatarPath = 5,
    // Units of the account's quota: used, total, and used by each kind.
    UnitsUsed = 11,
    UnitsTotal = 12,
    UnitsConnections = 13,
    UnitsQueries = 14,
    UnitsPipelines = 15,
    UnitsModels = 16,
    UnitsWorkspaces = 17,
    UnitsSnippets = 18,
    UnitsVirtualGroups = 19,
    UnitsConnectionProfiles = 20,
    UnitsTableProfiles = 21,
    // 1 storage almost full, 2 storage limit reached, 0 normal.
    UsageStatus = 24,
};
}

// Makes the cloud objects of context and reads the saved accounts, once.
void ensureClouds(const void *context);

// ---- On-prem servers (private clouds). The user makes and edits them in
// the on-prem server window (form type PrivateCloudDesign); each is a cloud
// object of the product context's cloud list after the public cloud, with
// an account like the public cloud's, kept in the accounts file by its
// host, port and certificate choice.

inline constexpr char UnsafeServerAddress[] =
    "The on-prem server's address must use https:// (plain http:// only on this computer).";

// The base address of an on-prem server: the host as typed, https:// when
// it names no scheme, and the port unless the host names one. Empty for an
// empty host.
std::string privateCloudBaseURL(const std::string &host, std::uint32_t port);
// The name a new server gets: its host without the scheme, with the port
// when one is set, unique among product's clouds (except itself). The
// caller holds the store's lock.
std::string privateCloudName(KorObject &product, const std::string &host, std::uint32_t port, const void *except);
// After the window saved the private cloud object hCloud: gives a new one
// its instance, name, user and settings objects and account, or brings an
// existing account's address in line; writes the accounts file. False with
// the reason in error.
bool keepPrivateCloud(const void *context, void *hCloud, std::string &error);
bool isPrivateCloudObject(const void *object);
// Takes a signed-out on-prem server out of the cloud list and the accounts
// file; renames one (names are unique among the clouds). False with the
// reason in error, also while it is signed in.
bool removePrivateCloud(const void *context, void *hCloud, std::string &error);
bool renamePrivateCloud(const void *context, void *hCloud, const std::string &newName, std::string &error);
// Whether hCloud is signed in at an address other than baseURL (its address
// may not change under a session).
bool signInHoldsAddress(const void *hCloud, const std::string &baseURL);
// Blocking: asks the server at host and port for its instance facts. False
// with a message fit to show when it does not answer as a cloud server.
bool testPrivateCloud(const void *context, const std::string &host, std::uint32_t port, bool verifyCertificate,
                      std::string &error);
// The program's link of an on-prem server object:
// zelmora://onpremserver?v=1&name=..[&host=..&port=..&verifyServerCertificate=0|1]
// (the address only when showHostInfo); empty for anything else.
inline constexpr char PrivateCloudLinkPrefix[] = "zelmora://onpremserver?";
std::string privateCloudLink(const void *object, bool showHostInfo);
// Adds the on-prem server a link describes to the cloud list (its name when
// that is free) and the accounts file. A link that cannot be read, a newer
// link, a missing or unsafe address and an address already in the list are
// refused with the reason in error.
bool addPrivateCloudFromLink(const void *context, const std::string &link, std::string &error);
// The on-prem server's kind defaults and design rules; once, from
// ensureClouds.
void registerPrivateCloudDesign();

// The cloud object of an instance, or nullptr.
KorObject *cloudOfInstance(const void *context, const std::string &instanceUUID);
// The instance of a live cloud object; empty for anything else.
std::string instanceOfCloud(const void *hCloud);

// Signed in also while the session is expired (the user is kept).
bool isSignedIn(const void *context, const std::string &instanceUUID);
bool isExpired(const void *context, const std::string &instanceUUID);
// The instance answered that it is under maintenance.
bool isUnderMaintenance(const void *context, const std::string &instanceUUID);
// The user data object of a signed-in cloud (owned by libkor); nil otherwise.
void *userDataOf(const void *context, const std::string &instanceUUID);

// The address and, when signed in, the token of the cloud behind hCloud.
// nullopt when hCloud is no cloud of context, or when signedIn is asked and
// the cloud is signed out.
std::optional<CloudEndpoint> endpointOf(const void *context, const void *hCloud, bool signedIn);
// The same for the cloud that holds object (a project or a file).
std::optional<CloudEndpoint> endpointOfObject(const void *context, const void *object, KorObject **cloudOut = nullptr);

// A signed-in request answered 401: the session is over. Forgets the token,
// keeps the user for signing in again, and posts "ZwsSignInExpired".
void signInExpired(const void *context, const std::string &instanceUUID);

// A Zelmora ID is a mail address: something, one '@', a dotted domain, no
// blanks. A password has at least eight characters with a letter and a
// digit.
bool isValidZelmoraID(const std::string &text);
bool isValidPassword(const std::string &text);

// What a sign-up sends. language is a TCMZwsEmailLanguage.
struct SignUp {
    std::string userID, firstName, lastName, password;
    std::uint32_t language = 0;
    bool acceptAgreement = false;
};
// Blocking: makes the account at the instance. The new account waits for
// its mail address to be verified, which is told as after a sign-in
// ("ZwsShowVerifyEmailRequired" with a sign-in session); true then. A
// refusal, here (an address that is no Zelmora ID, a weak password, the
// agreement declined) or at the instance, posts "ZwsSignInFailed" with an
// error ticket and gives false. The password is sent once and never kept.
bool createUser(const void *context, const std::string &instanceUUID, const SignUp &signUp);

// ---- Signing in and out: each returns at once; the outcome comes as
// notifications.
void signIn(const void *context, void *hCloud, const std::string &userID, const std::string &password);
void acceptAgreement(const void *context, void *hCloud, void *session, bool accept);
void signIn2FA(const void *context, void *hCloud, void *session, const std::string &code);
void resend2FACode(const void *context, void *hCloud, void *session);
bool resendVerifyEmail(const void *context, const std::string &instanceUUID, const std::string &userID);
void signOut(const void *context, void *hCloud);
void cancelSignIn(void *hCloud);
// Blocking (up to IdPWaitLimit): signs in through an identity provider the
// instance offers. Posts "ZwsSigningIn", then "ZwsShowBrowserWithURLRequired"
// with the provider page's address as text (valid during the delivery) for
// the program to open in the browser, and waits on a loopback listener for
// the provider's redirect; its code is then exchanged for a sign-in. A
// provider that is not offered, a refusal, a redirect of another sign-in
// (its state differs), an unreadable redirect and the end of the wait each
// post "ZwsSignInFailed" with the reason and leave the cloud signed out.
// cancelSignIn ends the wait quietly. True when signed in.
bool signInIdP(const void *context, void *hCloud, std::int32_t identityProvider);
// The provider of the current sign-in; -1 for identifier and password and
// while signed out.
std::int32_t signedInIdP(const void *context, const std::string &instanceUUID);
// How long a hand-off waits for the provider's redirect: five minutes, or
// the milliseconds of ZELMORA_CLOUD_IDP_WAIT_MS when that is set (tests).
std::chrono::milliseconds idpWaitLimit();

// Marks the signed-in user's last storage notice as seen, at the instance
// and in the cloud's property; false when signed out or refused.
bool setUsageExceedHistoryAsRead(const void *context, void *hCloud);
// Push synchronisation: a saved workspace of the cloud's projects goes up at
// once instead of with the next synchronisation. Kept in the accounts file.
bool setEnablePushSync(const void *context, void *hCloud, bool enable);
bool pushSyncEnabled(const void *context, const void *hCloud);

// The instance a sign-in session (or an account reference of a
// notification) names; empty for anything else.
std::string instanceOfSession(const void *session);

struct TwoFactorInfo {
    void *session = nullptr;
    std::int32_t method = 0;
    std::string maskedInfo;
    std::int64_t resendIntervalSeconds = 0;
};
// The second-factor facts of a session waiting for its code; an empty
// record (nil session) for anything else.
TwoFactorInfo twoFactorInfoOf(void *session);

// The text behind an error ticket; take removes it. Empty for an unknown
// ticket.
std::string errorOfTicket(std::int32_t ticket, bool take);
void discardErrorTicket(std::int32_t ticket);

// Facts of an instance learnt from its "instance" answer.
struct InstanceInfo {
    std::string name;
    std::string companyName;
    std::string serverName;
    std::string webURL;
    std::vector<std::int32_t> identityProviders;
    // The program features (TCMAppFeature numbers) the instance supports.
    std::vector<std::int32_t> features;
};
InstanceInfo instanceInfoOf(const void *context, const std::string &instanceUUID);
// Whether the instance offers signing in through the identity provider, as
// far as its facts are known; the first question of a run has the facts
// fetched (fetchInstanceInfo).
bool identityProviderOffered(const void *context, const std::string &instanceUUID, std::int32_t identityProvider);
// Whether the instance supports the program feature, as far as its facts
// are known; asks for them as identityProviderOffered does.
bool featureSupported(const void *context, const std::string &instanceUUID, std::int32_t feature);
// The address of the instance's terms of service; empty for an unknown
// instance.
std::string termsURLOf(const void *context, const std::string &instanceUUID);
// Asks the instance for its facts on the worker; posts
// "ZwsCloudInstanceInfoChanged" with the instance's UUID as text.
void fetchInstanceInfo(const void *context, const std::string &instanceUUID);
// Asks the instance for the signed-in user and the quota on the worker;
// posts "ZwsUserInfoFetched" and "ZwsUserInfoChanged", or
// "ZwsUserInfoFetchFailed" (also when the session expired or the instance
// is under maintenance, which post their own notifications first).
void fetchUserInfoAndQuota(const void *context, const std::string &instanceUUID);
// The same fetch, blocking; it also brings the personal-profile settings
// the instance keeps into the cloud's settings object. True when it did.
bool fetchUserInfoNow(const void *context, const std::string &instanceUUID);
// Blocking: sends the cloud's personal-profile settings object (the cloud's
// property PersonalProfileSettings) as last written here; false when signed
// out or refused.
bool updatePersonalProfileSettings(const void *context, void *hCloud);

// ---- The signed-in user's avatar, kept as avatar.png in a cache folder of
// its own per instance and user under the settings folder (also the place
// of the program's temporary avatar file). Only PNG files of at most 4 MB
// travel.
// The avatar file's path (whether the file exists or not); empty while
// nobody is signed in.
std::string avatarPathOf(const void *context, const std::string &instanceUUID);
// The avatar file of a user of the instance by UUID, whether the file
// exists or not; empty while signed out and for a UUID that cannot name a
// user. Another user's picture is fetched into the cache on the worker the
// first time a run asks for it. Each stored or removed picture posts
// "ZwsUserAvatarsFetched" with {"user_uuids": [<uuid>]}.
std::string avatarPathOfUser(const void *context, const std::string &instanceUUID, const std::string &userUUID);
// Blocking: upload the PNG at path as the user's avatar, or delete it; true
// when the instance took it. Both post "ZwsUserInfoChanged".
// The instance's own picture, fetched with its facts; empty while there is
// none.
std::string instanceAvatarPathOf(const void *context, const std::string &instanceUUID);
bool updateUserAvatar(const void *context, const std::string &instanceUUID, const std::string &path);
bool deleteUserAvatar(const void *context, const std::string &instanceUUID);

} // namespace korlib::cloud
