// The state that the cloud accounts keep per context, shared by the units
// of the cloud client that change it (CloudAccounts, PrivateClouds). Not for
// use outside libs/kor/cloud.
//
// Every member is read and changed only while stateLock is held.
#pragma once

#include "CloudAccounts.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korlib {
class SerialWorker;
}

namespace korlib::cloud::detail {

// The thread the accounts' network work runs on, one item after the other.
SerialWorker &worker();

// What a notification's pointer stands for: a sign-in waiting for the
// user's answer (a session) or a cloud's account as a whole.
struct Ref {
    const void *context = nullptr;
    std::string instance;
    bool isSession = false;
    std::string serverSession;
    std::string userID;
    // The identity provider a sign-in went through; -1 for identifier and
    // password.
    std::int32_t identityProvider = -1;
    TwoFactorInfo twoFactor;
};

struct Account {
    std::string instance;
    std::string baseURL;
    std::shared_ptr<KorObject> cloud;
    std::string token;
    // The service ended the session (a signed-in request answered 401): the
    // account stays signed in with its user, without a token, until the
    // user signs in again or out.
    bool expired = false;
    // The instance answered that it is under maintenance; the next answer
    // that is not a maintenance answer ends it.
    bool maintenance = false;
    // The saved token as the cipher wrote it, until it is first needed: the
    // program may register its cipher only after the clouds are made.
    std::string savedCipher;
    std::string userUUID, userID, firstName, lastName;
    // The identity provider of the sign-in; -1 for identifier and password.
    std::int32_t identityProvider = -1;
    std::shared_ptr<KorObject> userData;
    // What the account synchronises through the cloud, as the program last
    // wrote it or the instance last told.
    std::shared_ptr<KorObject> profileSettings;
    Ref *ref = nullptr;
    // A cancelled sign-in drops the answer it is waiting for, and its flag
    // ends the transfer that waits for it; each new sign-in gets a new flag.
    std::uint64_t signInGeneration = 0;
    std::shared_ptr<std::atomic<bool>> signInCancel = std::make_shared<std::atomic<bool>>(false);
    InstanceInfo info;
    // The instance's facts were asked for in this run.
    bool infoAsked = false;
    // Saves of the cloud's workspaces go up at once (kept in the accounts
    // file, signed in or not).
    bool pushSync = false;
    // An on-prem server the user added: kept in the accounts file with the
    // address as typed and its own certificate choice.
    bool isPrivate = false;
    std::string name, host;
    std::uint32_t port = 0;
    bool verifyCertificate = true;
};

struct ContextClouds {
    bool made = false;
    std::map<std::string, Account> accounts;
    std::vector<std::unique_ptr<Ref>> refs;
};

extern std::mutex stateLock;
extern std::map<const void *, ContextClouds> states;

Ref *newRef(ContextClouds &state, Ref ref);
// Writes the accounts file from the accounts of state.
void writeSavedLocked(const ContextClouds &state);
// The account's token, read from its saved cipher text the first time.
const std::string &tokenLocked(Account &account);
Account *accountOfCloudLocked(const void *context, const void *hCloud);
Account *accountLocked(const void *context, const std::string &instance);
// Ends the account's sign-in in progress, if any, and starts a new one;
// its generation.
std::uint64_t restartSignInLocked(Account &account);

// The sign-in of hCloud's account that a step belongs to: a new one
// (startsNew, which ends the one in progress) or the current one; nullopt
// for a cloud without an account.
struct SignInTurn {
    std::string instance;
    std::uint64_t generation = 0;
    std::shared_ptr<std::atomic<bool>> cancel;
};
std::optional<SignInTurn> signInTurn(const void *context, const void *hCloud, bool startsNew);

// A failure's text kept under a new ticket, and the ticket as the pointer a
// notification carries.
std::int32_t newTicket(const std::string &text);
void *ticketPointer(std::int32_t ticket);
void post(const void *context, const char *name, void *subject, void *userInfo);
// Turns one answer of a sign-in step into the account's new state and the
// matching notification. False when the step failed or was cancelled.
// identityProvider is what a new sign-in went through (-1: identifier and
// password); a continuation keeps its session's.
bool settleSignIn(const void *context, const std::string &instance, std::uint64_t generation,
                  const CloudReply &reply, const std::string &userID, Ref *pendingSession,
                  std::int32_t identityProvider = -1);

// The pictures (CloudAvatars.cpp): the signed-in user's avatar and the
// instance's picture, fetched with the user's data and the instance's facts
// (blocking); the other users asked for in a context's run are forgotten
// with it.
void fetchUserAvatar(const void *context, const std::string &instanceUUID, const CloudEndpoint &endpoint);
void fetchInstanceAvatar(const std::string &instanceUUID, const CloudEndpoint &endpoint);
void forgetAskedAvatars(const void *context);
// The user's picture as the cache kept it from an earlier run; empty when
// there is none.
std::string keptUserAvatar(const std::string &instanceUUID, const std::string &userUUID);

} // namespace korlib::cloud::detail
