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

namespace korlib::cloud::detail {

// What a notification's pointer stands for: a sign-in waiting for the
// user's answer (a session) or a cloud's account as a whole.
struct Ref {
    const void *context = nullptr;
    std::string instance;
    bool isSession = false;
    std::string serverSession;
    std::string userID;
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

} // namespace korlib::cloud::detail
