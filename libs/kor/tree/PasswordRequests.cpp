#include "PasswordRequests.h"

#include "KorEntryDecls.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "callbacks/Callbacks.h"
#include "servers/ServerObjects.h"
#include "store/ObjectKinds.h"
#include "text/StringEncryption.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::Status;
using servers::Setting;

const char *const PasswordNotGivenMessage = "No password was given for the connection.";

namespace {

// What a typed password was typed for: the connection's settings object and
// the account it named then. A changed account asks again.
struct TypedPassword {
    std::weak_ptr<KorObject> settings; // an object at the same address later is another one
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
};

struct TypedPasswords {
    std::mutex lock;
    std::map<const void *, TypedPassword> bySettings;
};

TypedPasswords &typedPasswords()
{
    static TypedPasswords *const kept = new TypedPasswords; // outlives objects going at unload
    return *kept;
}

// What the prompt needs of a connection, read under the store's lock.
struct Account {
    void *settings = nullptr;
    std::weak_ptr<KorObject> weak;
    servers::System system = servers::System::MYSQL;
    std::string name;
    std::string host;
    int port = 0;
    std::string user;
    bool needsPassword = false;
};

bool asksForPassword(TCCConnType connType)
{
    return connType == ccMYSQL || connType == ccMARIADB || connType == ccPGSQL;
}

std::optional<Account> accountOf(void *server)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *object = ObjectStore::instance().findLocked(server);
    if (!object || !kinds::isServer(object->type()))
        return std::nullopt;
    const TCCConnType connType = connTypeOfServerType(object->type());
    const std::optional<servers::System> system = servers::systemOfConnType(connType);
    auto *held = static_cast<KorObject *>(handleOf(*object, ServerProp::Settings));
    if (!system || !held || !ObjectStore::instance().findLocked(held))
        return std::nullopt;
    const auto number = [&](Setting setting) { return servers::settingNumber(setting, *system); };
    Account account;
    account.settings = held;
    account.weak = held->weak_from_this();
    account.system = *system;
    account.name = textOf(*object, ServerProp::Name);
    account.host = textOf(*held, number(Setting::Hostname));
    if (const StoredValue *value = held->properties().find(number(Setting::Port)))
        if (const auto *port = std::get_if<std::uint32_t>(value))
            account.port = int(*port);
    account.user = textOf(*held, number(Setting::Username));
    bool stored = false;
    if (const StoredValue *value = held->properties().find(number(Setting::Password)))
        if (const auto *text = std::get_if<StoredText>(value))
            stored = !text->bytes.empty();
    account.needsPassword = asksForPassword(connType) && !stored && !boolOf(*held, number(Setting::SavePassword));
    return account;
}

// One writable value buffer of the request, filled with value (cut to fit).
struct ValueBuffer {
    std::vector<char> bytes = std::vector<char>(AskPasswordValueCapacity, '\0');
    explicit ValueBuffer(const std::string &value = {})
    {
        std::memcpy(bytes.data(), value.data(), std::min(value.size(), bytes.size() - 1));
    }
    // The text up to the first zero byte, never past the buffer.
    std::string text() const { return std::string(bytes.data(), strnlen(bytes.data(), bytes.size())); }
};

// Keeps the saved password in the settings, encrypted by the program's
// cipher; without a cipher nothing is saved.
void savePassword(const Account &account, const std::string &password)
{
    const std::optional<std::string> cipher = encryptString(password);
    if (!cipher)
        return;
    std::unique_lock locker(ObjectStore::instance().lock());
    auto *held = static_cast<KorObject *>(ObjectStore::instance().findLocked(account.settings));
    if (!held)
        return;
    const auto number = [&](Setting setting) { return servers::settingNumber(setting, account.system); };
    if (StoredValue *value = held->properties().change(number(Setting::Password)))
        if (auto *text = std::get_if<StoredText>(value))
            *text = StoredText{*cipher, true};
    setBool(*held, number(Setting::SavePassword), true);
}

} // namespace

std::optional<std::string> typedPasswordOf(const void *settingsObject, const std::string &host, int port,
                                           const std::string &user)
{
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    const auto found = kept.bySettings.find(settingsObject);
    if (found == kept.bySettings.end())
        return std::nullopt;
    const std::shared_ptr<KorObject> live = found->second.settings.lock();
    if (!live || live.get() != settingsObject || found->second.host != host || found->second.port != port ||
        found->second.user != user) {
        kept.bySettings.erase(found);
        return std::nullopt;
    }
    return found->second.password;
}

void forgetTypedPasswordOf(const void *settingsObject)
{
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    kept.bySettings.erase(settingsObject);
}

void forgetTypedPassword(void *server)
{
    const std::optional<Account> account = accountOf(server);
    if (!account)
        return;
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    kept.bySettings.erase(account->settings);
}

bool isPasswordNotGiven(const Status &status) { return !status.ok && status.message == PasswordNotGivenMessage; }

Status askPasswordIfNeeded(void *server, KorPopAskConnPasswordDialogFn ask)
{
    const std::optional<Account> account = accountOf(server);
    if (!account || !account->needsPassword ||
        typedPasswordOf(account->settings, account->host, account->port, account->user))
        return Status::success();
    if (!ask)
        ask = registeredCallbacks().popAskConnPasswordDialog;
    if (!ask)
        return Status::failure("The connection \"" + account->name +
                               "\" keeps no password, and the program offers no prompt to ask for one.");

    const std::string title = "Connect to \"" + account->name + "\"";
    const std::string message = "Enter the password of the connection.";
    ValueBuffer user(account->user);
    ValueBuffer password;
    bool save = false;
    STAskPasswordDialogGeneralInfo general{};
    general.dialogType = AskPasswordDialogTypeLogin;
    general.dialogTitle = title.c_str();
    general.dialogTopMessage = message.c_str();
    general.dialogBottomMessage = "";
    general.savePasswords = reinterpret_cast<std::uintptr_t>(&save);
    general.allowUsernameInput = 0;
    const std::string host = account->port > 0 ? account->host + ":" + std::to_string(account->port) : account->host;
    STAskPasswordDialogPasswordInfo request{};
    request.loginType = AskPasswordLoginTypeDB;
    request.hostTitle = "Host";
    request.hostValue = host.c_str();
    request.usernameTitle = "User Name";
    request.usernameValue = user.bytes.data();
    request.passwordTitle = "Password";
    request.passwordValue = password.bytes.data();

    std::unique_ptr<void, void (*)(void *)> requests(kor_handleVectorCreate(), &kor_handleVectorFree);
    kor_handleVectorAdd(requests.get(), &request);
    if (!ask(&general, requests.get()))
        return Status::failure(PasswordNotGivenMessage);

    const std::string typed = password.text();
    std::fill(password.bytes.begin(), password.bytes.end(), '\0');
    {
        TypedPasswords &kept = typedPasswords();
        std::lock_guard locker(kept.lock);
        kept.bySettings[account->settings] =
            TypedPassword{account->weak, account->host, account->port, account->user, typed};
    }
    if (save)
        savePassword(*account, typed);
    return Status::success();
}

} // namespace korlib::dbtree
