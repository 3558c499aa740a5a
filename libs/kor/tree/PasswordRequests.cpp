#include "PasswordRequests.h"

#include "AskPasswordHostKey.h"
#include "KorEntryDecls.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "TunnelSettings.h"
#include "callbacks/Callbacks.h"
#include "Sessions.h"
#include "drivers/ClientKeys.h"
#include "drivers/ServerReach.h"
#include "drivers/SshTunnel.h"
#include "servers/ServerObjects.h"
#include "store/Context.h"
#include "store/ObjectKinds.h"
#include "text/StringEncryption.h"

#include <atomic>
#include <functional>
#include <set>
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

// A typed secret serves its account (the kind of secret, and the host or
// file, port and user name it was typed for) until the program ends,
// whichever connection object asks: a reopened workspace makes new ones.
// A changed account asks again.
struct TypedKey {
    SecretKind kind;
    std::string host;
    int port = 0;
    std::string user;
    auto operator<=>(const TypedKey &) const = default;
};

struct TypedPassword {
    std::string password;
    const void *typedVia = nullptr; // the settings object it was typed for
    // Typed in place of a kept one that the server refused: it is used
    // instead of that one.
    bool overKept = false;
};

// A secret typed in place of a refused kept one, to be kept in its place
// once the server took it.
struct PendingSave {
    std::weak_ptr<KorObject> settings;
    std::function<void()> save;
};

// The kept secrets a server refused, by settings object and kind, with the
// refusal's text: asked again, with that text, until an open succeeds.
struct Refusal {
    std::weak_ptr<KorObject> settings;
    std::string message;
};

struct TypedPasswords {
    std::mutex lock;
    std::map<TypedKey, TypedPassword> byAccount;
    std::map<std::pair<const void *, SecretKind>, Refusal> refused;
    std::map<std::pair<const void *, SecretKind>, PendingSave> pending;
};

std::atomic<SavedSecretsHook> savedSecretsHook{nullptr};

TypedPasswords &typedPasswords();

// What was typed serves until a context goes: the program has one, which
// lives until it ends.
void forgetAllTyped(const void *)
{
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    kept.byAccount.clear();
    kept.refused.clear();
    kept.pending.clear();
    // So are the SSH host keys accepted for this run only.
    drivers::forgetSshHostKeysOfThisRun();
}

TypedPasswords &typedPasswords()
{
    static TypedPasswords *const kept = [] {
        Context::addDestroyHook(&forgetAllTyped);
        return new TypedPasswords; // outlives objects going at unload
    }();
    return *kept;
}

// One secret a connection needs and keeps none of: the account it belongs
// to (what the typed value is kept for) and how the prompt shows it.
struct Need {
    SecretKind kind = SecretKind::Login;
    TCMAskPasswordLoginType loginType = AskPasswordLoginTypeDB;
    std::string host; // a server's host, or the SQLite file
    int port = 0;
    std::string user;
    Setting secret = Setting::Password;   // where "save" keeps it
    Setting saveFlag = Setting::SavePassword;
    // The SSH tunnel's secrets are kept by the tunnel object and the client
    // key's pass phrase by the SSL object, under these numbers of their own.
    bool onTunnel = false;
    bool onSsl = false;
    std::int32_t ownSecret = -1;
    std::int32_t ownSaveFlag = -1;
    std::string shownHost; // the prompt's host row, when not host:port
    std::string keyFile;   // the SSH or SSL client key whose pass phrase is asked
    bool refusedKept = false; // a kept one the server refused is asked again
};

// The kinds of the settings object's secrets that a server refused, with
// the last refusal's text.
struct Refusals {
    std::set<SecretKind> kinds;
    std::string message;
    bool has(SecretKind kind) const { return kinds.count(kind) > 0; }
};

// What the prompt needs of a connection's settings, read under the store's
// lock.
struct Account {
    void *settings = nullptr;
    std::weak_ptr<KorObject> weak;
    TCCConnType connType = ccUnknown;
    servers::System system = servers::System::MYSQL;
    std::string name;
    std::vector<Need> needs;
    Refusals refusals;
    drivers::SshTunnelSettings ssh; // the tunnel whose host key is checked before opening
    int connectTimeout = 0; // in seconds, as the tunnel counts it
    bool useHttp = false;   // an HTTP tunnel, which is refused before anything is asked
};

// True when the settings hold the secret: a text, or the cipher's text of
// an empty one saved on purpose. The save flag alone keeps nothing: settings
// read back with the flag but not the secret (a reopened workspace, a
// copied profile) would sign in with an empty secret and never ask.
bool keepsSecret(KorObject &held, std::int32_t secret, std::int32_t saveFlag)
{
    const StoredText *text = held.properties().findAs<StoredText>(secret);
    if (!text)
        return false;
    // A text longer than any cipher's keeps nothing; one the cipher cannot
    // read gives no password, which the server refuses and is asked then.
    if (text->encrypted && !text->bytes.empty() && !isCipherText(text->bytes))
        return false;
    return !text->bytes.empty() || (text->encrypted && boolOf(held, saveFlag));
}

std::int32_t int32Of(KorObject &held, std::int32_t property)
{
    if (const StoredValue *value = held.properties().find(property))
        if (const auto *number = std::get_if<std::int32_t>(value))
            return *number;
    return -1;
}

// Whether the connection's own sign-in takes a password, by its system and
// the way it signs in: SQL Server with its own accounts and with a Windows
// account, each named by its user (not with a Kerberos ticket, nor the
// Azure ways, which are refused), Snowflake unless the browser signs in, MongoDB by
// password or LDAP, Redis by password; ODBC data sources keep their own.
bool signsInWithPassword(KorObject &held, TCCConnType connType, servers::System system)
{
    const auto number = [&](Setting setting) { return servers::settingNumber(setting, system); };
    switch (connType) {
    case ccPGSQL:
    case ccMYSQL:
    case ccMARIADB:
    case ccDAMENG: return true;
    case ccMSSQL: {
        // Without a login name the open says that it wants one.
        const std::int32_t type = int32Of(held, number(Setting::AuthenticationType));
        return (type == -1 || type == std::int32_t(AuthTypeDefault_MSSQL) ||
                type == std::int32_t(AuthTypeWindows_MSSQL)) &&
               !textOf(held, number(Setting::Username)).empty();
    }
    case ccSNOWFLAKE:
        return int32Of(held, number(Setting::ConfigMethod)) != std::int32_t(ConfigMethodSSOUseBrowser_ODBC);
    case ccMONGODB: {
        const std::int32_t mechanism = int32Of(held, number(Setting::AuthMechanism));
        return mechanism == std::int32_t(AuthMechanismPassword_MONGODB) ||
               mechanism == std::int32_t(AuthMechanismLDAP_MONGODB);
    }
    case ccREDIS: {
        const std::int32_t mode = int32Of(held, number(Setting::AuthenticationMode));
        return mode == 1 || mode == 2;
    }
    default: return false;
    }
}

int portOf(KorObject &held, std::int32_t property)
{
    if (const StoredValue *value = held.properties().find(property))
        if (const auto *port = std::get_if<std::uint32_t>(value))
            return int(*port);
    return 0;
}

// The secrets the settings object of a connection of connType needs and
// keeps none of (the caller holds the store's lock).
std::vector<Need> needsOfLocked(KorObject &held, TCCConnType connType, servers::System system,
                                const Refusals &refusals)
{
    const auto number = [&](Setting setting) { return servers::settingNumber(setting, system); };
    std::vector<Need> needs;
    const bool keepsLogin = keepsSecret(held, number(Setting::Password), number(Setting::SavePassword));
    if (signsInWithPassword(held, connType, system) && (!keepsLogin || refusals.has(SecretKind::Login))) {
        Need login;
        login.refusedKept = keepsLogin;
        login.host = textOf(held, number(Setting::Hostname));
        login.port = portOf(held, number(Setting::Port));
        login.user = textOf(held, number(Setting::Username));
        needs.push_back(login);
    }
    const bool keepsKey = keepsSecret(held, number(Setting::EncryptPassword), number(Setting::SaveEncryptPassword));
    if (connType == ccSQLITE && boolOf(held, number(Setting::IsEncrypted)) &&
        (!keepsKey || refusals.has(SecretKind::SQLiteKey))) {
        Need key;
        key.refusedKept = keepsKey;
        key.kind = SecretKind::SQLiteKey;
        key.loginType = AskPasswordLoginTypeSQLiteEncryptPassword;
        key.host = textOf(held, number(Setting::DatabaseFile));
        key.secret = Setting::EncryptPassword;
        key.saveFlag = Setting::SaveEncryptPassword;
        needs.push_back(key);
    }
    // A Sentinel that wants a password (mode 1) or a user and a password
    // (mode 2) and keeps none.
    if (connType == ccREDIS &&
        int32Of(held, number(Setting::RedisConnectionType)) == std::int32_t(ConnectionTypeSentinel_REDIS)) {
        const std::int32_t mode = int32Of(held, number(Setting::SentinelAuthenticationMode));
        if ((mode == 1 || mode == 2) &&
            !keepsSecret(held, number(Setting::SentinelPassword), number(Setting::SentinelSavePassword))) {
            Need sentinel;
            sentinel.kind = SecretKind::SentinelPassword;
            sentinel.loginType = AskPasswordLoginTypeRedisSentinel;
            // The Sentinel's own defaults, as the session reaching it uses them.
            sentinel.host = textOf(held, number(Setting::SentinelHostnameMain));
            if (sentinel.host.empty())
                sentinel.host = "127.0.0.1";
            sentinel.port = portOf(held, number(Setting::SentinelPortMain));
            if (sentinel.port <= 0)
                sentinel.port = 26379;
            sentinel.user = textOf(held, number(Setting::SentinelUsername));
            sentinel.secret = Setting::SentinelPassword;
            sentinel.saveFlag = Setting::SentinelSavePassword;
            needs.push_back(sentinel);
        }
    }
    return needs;
}

// The tunnel's password and its key's pass phrase that the tunnel keeps
// none of; the pass phrase is added later, once the key file was read
// outside the store's lock (keyNeed then holds it).
void sshNeedsOfLocked(KorObject &held, servers::System system, const drivers::SshTunnelSettings &ssh,
                      const Refusals &refusals, std::vector<Need> &needs, std::optional<Need> &keyNeed)
{
    auto *tunnel = static_cast<KorObject *>(handleOf(held, servers::settingNumber(Setting::SSHTunnel, system)));
    if (!ssh.use || !tunnel)
        return;
    namespace SshTunnelProp = servers::SshTunnelProp;
    const TCMAskPasswordLoginType loginType = ssh.method == drivers::SshAuthMethod::Password ? AskPasswordLoginTypeSSHByPassword
                                              : ssh.method == drivers::SshAuthMethod::PublicKey
                                                  ? AskPasswordLoginTypeSSHByKey
                                                  : AskPasswordLoginTypeSSHByPasswordAndKey;
    Need need;
    need.loginType = loginType;
    need.onTunnel = true;
    need.shownHost = ssh.host + ":" + std::to_string(ssh.port);
    const bool keepsPassword = keepsSecret(*tunnel, SshTunnelProp::Password, SshTunnelProp::SavePassword);
    if (ssh.method != drivers::SshAuthMethod::PublicKey &&
        (!keepsPassword || refusals.has(SecretKind::SSHPassword))) {
        Need password = need;
        password.refusedKept = keepsPassword;
        password.kind = SecretKind::SSHPassword;
        password.host = ssh.host;
        password.port = ssh.port;
        password.user = ssh.user;
        password.ownSecret = SshTunnelProp::Password;
        password.ownSaveFlag = SshTunnelProp::SavePassword;
        needs.push_back(password);
    }
    const bool keepsPassphrase = keepsSecret(*tunnel, SshTunnelProp::Passphrase, SshTunnelProp::SavePassphrase);
    if (ssh.method != drivers::SshAuthMethod::Password && !ssh.keyFile.empty() &&
        (!keepsPassphrase || refusals.has(SecretKind::SSHPassphrase))) {
        Need passphrase = need;
        passphrase.refusedKept = keepsPassphrase;
        passphrase.kind = SecretKind::SSHPassphrase;
        passphrase.host = ssh.keyFile; // what a typed pass phrase is kept for
        passphrase.keyFile = ssh.keyFile;
        passphrase.ownSecret = SshTunnelProp::Passphrase;
        passphrase.ownSaveFlag = SshTunnelProp::SavePassphrase;
        keyNeed = passphrase;
    }
}

// Property numbers of the SSL object that keeps the client key's pass phrase.
namespace SslKeyProp {
enum : std::int32_t { ClientKeyFile = 1, ClientKeyPassword = 3, SaveClientKeyPassword = 4 };
}

// The client key's pass phrase when SSL is on, the key's system takes one and
// the SSL settings keep none; whether the key is locked is seen later,
// outside the store's lock.
std::optional<Need> sslKeyNeedOfLocked(KorObject &held, TCCConnType connType, servers::System system)
{
    const auto number = [&](Setting setting) { return servers::settingNumber(setting, system); };
    if (!drivers::takesClientKeyPassphrase(connType) || number(Setting::UseSSL) < 0 ||
        !boolOf(held, number(Setting::UseSSL)))
        return std::nullopt;
    auto *ssl = static_cast<KorObject *>(handleOf(held, number(Setting::SSL)));
    if (!ssl)
        return std::nullopt;
    Need need;
    need.keyFile = textOf(*ssl, SslKeyProp::ClientKeyFile);
    // A locked key opens with a pass phrase only, so a kept empty one
    // counts as none.
    const StoredText *kept = ssl->properties().findAs<StoredText>(SslKeyProp::ClientKeyPassword);
    if (need.keyFile.empty() ||
        (kept && !kept->bytes.empty() && (!kept->encrypted || isCipherText(kept->bytes))))
        return std::nullopt;
    need.kind = SecretKind::SSLKeyPassphrase;
    need.loginType = AskPasswordLoginTypeSSLClientKey;
    need.onSsl = true;
    need.host = need.keyFile; // what a typed pass phrase is kept for
    need.shownHost = textOf(held, number(Setting::Hostname));
    if (const int port = portOf(held, number(Setting::Port)); port > 0)
        need.shownHost += ":" + std::to_string(port);
    need.ownSecret = SslKeyProp::ClientKeyPassword;
    need.ownSaveFlag = SslKeyProp::SaveClientKeyPassword;
    return need;
}

Refusals refusalsOf(const void *settingsObject)
{
    Refusals found;
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    for (auto it = kept.refused.begin(); it != kept.refused.end();) {
        const std::shared_ptr<KorObject> live = it->second.settings.lock();
        if (!live) {
            it = kept.refused.erase(it);
            continue;
        }
        if (it->first.first == settingsObject) {
            found.kinds.insert(it->first.second);
            found.message = it->second.message;
        }
        ++it;
    }
    return found;
}

std::optional<Account> accountOfSettings(void *settingsObject, TCCConnType connType, std::string name)
{
    const std::optional<servers::System> system = servers::systemOfConnType(connType);
    if (!system)
        return std::nullopt;
    Account account;
    account.refusals = refusalsOf(settingsObject);
    std::optional<Need> keyNeed, sslKeyNeed;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        auto *held = static_cast<KorObject *>(ObjectStore::instance().findLocked(settingsObject));
        if (!held)
            return std::nullopt;
        account.settings = held;
        account.weak = held->weak_from_this();
        account.connType = connType;
        account.system = *system;
        account.useHttp = usesHttpTunnelLocked(*held, *system);
        account.name = std::move(name);
        account.needs = needsOfLocked(*held, connType, *system, account.refusals);
        TunnelSecrets ignored;
        readSshTunnelLocked(*held, *system, account.ssh, ignored);
        sshNeedsOfLocked(*held, *system, account.ssh, account.refusals, account.needs, keyNeed);
        sslKeyNeed = sslKeyNeedOfLocked(*held, connType, *system);
        const auto number = [&](Setting setting) { return servers::settingNumber(setting, *system); };
        if (number(Setting::UseConnectionTimeout) >= 0 && boolOf(*held, number(Setting::UseConnectionTimeout)))
            account.connectTimeout =
                drivers::tunnelTimeoutSeconds(connType, portOf(*held, number(Setting::ConnectionTimeout)));
    }
    // A key without a pass phrase needs none asked.
    if (keyNeed && (keyNeed->refusedKept || drivers::sshKeyNeedsPassphrase(keyNeed->keyFile)))
        account.needs.push_back(*keyNeed);
    if (sslKeyNeed && drivers::clientKeyLock(sslKeyNeed->keyFile) == drivers::ClientKeyLock::Locked)
        account.needs.push_back(*sslKeyNeed);
    return account;
}

// What a connection object says of itself, read under the store's lock;
// nothing for a handle that is no connection.
struct ServerFacts {
    void *settings = nullptr;
    TCCConnType connType = ccUnknown;
    std::string name;
};

std::optional<ServerFacts> serverFactsOf(void *server)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *object = ObjectStore::instance().findLocked(server);
    if (!object || !kinds::isServer(object->type()))
        return std::nullopt;
    return ServerFacts{handleOf(*object, ServerProp::Settings), connTypeOfServerType(object->type()),
                       textOf(*object, ServerProp::Name)};
}

std::optional<Account> accountOf(void *server)
{
    std::optional<ServerFacts> facts = serverFactsOf(server);
    if (!facts || !facts->settings)
        return std::nullopt;
    return accountOfSettings(facts->settings, facts->connType, std::move(facts->name));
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
    void wipe() { std::fill(bytes.begin(), bytes.end(), '\0'); }
};

// Keeps a typed secret in the settings, encrypted by the program's cipher;
// without a cipher nothing is saved. Not kept (keep false), the settings
// hold none and their save flag is off.
void saveSecret(const Account &account, const Need &need, const std::string &secret, bool keep)
{
    std::optional<std::string> cipher = keep ? encryptString(secret) : std::optional<std::string>(std::string());
    if (!cipher)
        return;
    std::unique_lock locker(ObjectStore::instance().lock());
    auto *held = static_cast<KorObject *>(ObjectStore::instance().findLocked(account.settings));
    if (!held)
        return;
    const auto number = [&](Setting setting) { return servers::settingNumber(setting, account.system); };
    KorObject *keeper = held;
    std::int32_t secretNumber = number(need.secret), saveFlag = number(need.saveFlag);
    if (need.onTunnel || need.onSsl) {
        keeper = static_cast<KorObject *>(handleOf(*held, number(need.onTunnel ? Setting::SSHTunnel : Setting::SSL)));
        secretNumber = need.ownSecret;
        saveFlag = need.ownSaveFlag;
    }
    if (!keeper)
        return;
    if (StoredValue *value = keeper->properties().change(secretNumber))
        if (auto *text = std::get_if<StoredText>(value))
            *text = StoredText{*cipher, keep};
    setBool(*keeper, saveFlag, keep);
}

// The rows one secret shows in the prompt; the texts live as long as the
// request.
struct Row {
    std::string host;
    ValueBuffer user;
    ValueBuffer key;
    ValueBuffer secret;
    STAskPasswordDialogPasswordInfo info{};
};

void fill(Row &row, const Need &need)
{
    row.host = !need.shownHost.empty() ? need.shownHost
               : need.port > 0         ? need.host + ":" + std::to_string(need.port)
                                       : need.host;
    row.user = ValueBuffer(need.user);
    STAskPasswordDialogPasswordInfo &info = row.info;
    info.loginType = need.loginType;
    info.hostTitle = need.kind == SecretKind::SQLiteKey ? "Database File" : need.onTunnel ? "SSH Host" : "Host";
    info.hostValue = row.host.c_str();
    if (need.kind != SecretKind::SQLiteKey && !need.user.empty()) {
        info.usernameTitle = need.onTunnel ? "SSH User Name" : "User Name";
        info.usernameValue = row.user.bytes.data();
    }
    if (need.kind == SecretKind::SSHPassphrase || need.kind == SecretKind::SSLKeyPassphrase) {
        row.key = ValueBuffer(need.keyFile);
        info.keyTitle = need.onSsl ? "Client Key" : "Private Key";
        info.keyValue = row.key.bytes.data();
        info.passphraseTitle = "Passphrase";
        info.passphraseValue = row.secret.bytes.data();
        return;
    }
    info.passwordTitle = need.kind == SecretKind::SQLiteKey          ? "Encryption Password"
                         : need.kind == SecretKind::SentinelPassword ? "Sentinel Password"
                         : need.kind == SecretKind::SSHPassword      ? "SSH Password"
                                                                     : "Password";
    info.passwordValue = row.secret.bytes.data();
}

// The secrets of the account still to be asked: none kept, and none typed
// for its account earlier in the run (or a kept one the server refused).
std::vector<const Need *> secretsToAsk(const Account &account)
{
    std::vector<const Need *> open;
    for (const Need &need : account.needs)
        if (need.refusedKept || !typedSecretOf(account.settings, need.kind, need.host, need.port, need.user))
            open.push_back(&need);
    return open;
}

Status askSecrets(const Account &account, const std::vector<const Need *> &open, KorPopAskConnPasswordDialogFn ask,
                  TCMAskPasswordDialogType dialogType)
{
    if (!ask)
        ask = registeredCallbacks().popAskConnPasswordDialog;
    if (!ask)
        return Status::failure("The connection \"" + account.name +
                               "\" keeps no password, and the program offers no prompt to ask for one.");

    const std::string title = "Connect to \"" + account.name + "\"";
    // After a refusal the prompt says what the server answered.
    // A prompt for a key's pass phrase alone asks for that, not a password.
    const bool passphraseOnly = open.size() == 1 && (open.front()->kind == SecretKind::SSHPassphrase ||
                                                     open.front()->kind == SecretKind::SSLKeyPassphrase);
    const std::string message = !account.refusals.message.empty() ? account.refusals.message
                                : passphraseOnly                   ? "Enter the pass phrase of the key."
                                : open.size() == 1                 ? "Enter the password of the connection."
                                                                   : "Enter the passwords of the connection.";
    // A kept secret asked again stays kept unless the user unticks the box.
    bool save = std::any_of(open.begin(), open.end(), [](const Need *need) { return need->refusedKept; });
    STAskPasswordDialogGeneralInfo general{};
    general.dialogType = dialogType;
    general.dialogTitle = title.c_str();
    general.dialogTopMessage = message.c_str();
    general.dialogBottomMessage = "";
    general.savePasswords = reinterpret_cast<std::uintptr_t>(&save);
    general.allowUsernameInput = 0;
    std::vector<std::unique_ptr<Row>> rows;
    std::unique_ptr<void, void (*)(void *)> requests(kor_handleVectorCreate(), &kor_handleVectorFree);
    for (const Need *need : open) {
        rows.push_back(std::make_unique<Row>());
        fill(*rows.back(), *need);
        kor_handleVectorAdd(requests.get(), &rows.back()->info);
    }
    const bool confirmed = ask(&general, requests.get());
    bool savedNow = false;
    for (std::size_t i = 0; confirmed && i < open.size(); ++i) {
        const Need &need = *open[i];
        const std::string typed = rows[i]->secret.text();
        TypedPasswords &kept = typedPasswords();
        std::lock_guard locker(kept.lock);
        kept.byAccount[TypedKey{need.kind, need.host, need.port, need.user}] =
            TypedPassword{typed, account.settings, need.refusedKept};
        const std::pair<const void *, SecretKind> slot{account.settings, need.kind};
        if (need.refusedKept) {
            // The kept one is replaced only once the server takes the new
            // one; unticked, the kept one goes then.
            Account keeper = account;
            keeper.needs.clear();
            kept.pending[slot] = PendingSave{account.weak, [keeper, need, typed, save] {
                                                 saveSecret(keeper, need, save ? typed : std::string(), save);
                                             }};
        } else if (save) {
            kept.pending.erase(slot);
            savedNow = true;
        }
    }
    for (std::size_t i = 0; confirmed && save && i < open.size(); ++i)
        if (!open[i]->refusedKept)
            saveSecret(account, *open[i], rows[i]->secret.text(), true);
    for (const std::unique_ptr<Row> &row : rows)
        row->secret.wipe();
    if (savedNow)
        if (const SavedSecretsHook hook = savedSecretsHook)
            hook(account.settings);
    return confirmed ? Status::success() : Status::failure(PasswordNotGivenMessage);
}

// The tunnel server's host key unless it was trusted earlier in the run,
// then the secrets: asked now, before the caller takes the locks that the
// prompt's window could wait for, so that the opening itself never asks.
// What decides whether a secret can serve at all comes before it is asked:
// an HTTP tunnel is refused, an unknown host key that the user refuses ends
// the open, and a server that takes no connection says so, so that nobody
// types a password for nothing.
Status askFor(const Account &account, KorPopAskConnPasswordDialogFn ask, TCMAskPasswordDialogType dialogType)
{
    if (account.useHttp)
        return Status::failure(drivers::HttpTunnelNotAvailableMessage);
    if (account.ssh.use && !drivers::sshHostKeyConfirmedThisRun(account.ssh.host, account.ssh.port)) {
        drivers::SshTunnelSettings checked = account.ssh;
        checked.askHostKey = hostKeyQuestion(ask);
        if (Status trusted = drivers::confirmSshHostKey(checked, account.connectTimeout); !trusted)
            return trusted;
    }
    const std::vector<const Need *> open = secretsToAsk(account);
    if (open.empty())
        return Status::success();
    if (account.connType != ccSQLITE)
        if (Status reached = drivers::reachFirstLeg(serverSettingsOf(account.settings, account.connType)); !reached)
            return reached;
    return askSecrets(account, open, ask, dialogType);
}

} // namespace

drivers::HostKeyQuestionRoutine hostKeyQuestion(KorPopAskConnPasswordDialogFn ask)
{
    if (!ask)
        ask = registeredCallbacks().popAskConnPasswordDialog;
    if (!ask)
        return {};
    return [ask](const drivers::HostKeyQuestion &question) {
        const std::string host = question.host + ":" + std::to_string(question.port);
        // The fingerprint goes whole into the message: the prompt may cut a
        // long value row short, and a fingerprint is compared in full.
        const std::string message = "The host key of the SSH server " + host +
                                    " is not known yet. Its fingerprint is " + question.fingerprint +
                                    ". Accept it only when this is the fingerprint the server's administrator gives.";
        const std::string remark =
            "OK accepts the key for this session; tick the box to remember it for later connections.";
        const std::string keyTitle = "Host Key (" + question.keyType + ")";
        bool remember = false;
        STAskPasswordDialogGeneralInfo general{};
        general.dialogType = AskPasswordDialogTypeHostKey;
        general.dialogTitle = "Unknown SSH Host Key";
        general.dialogTopMessage = message.c_str();
        general.dialogBottomMessage = remark.c_str();
        general.savePasswords = reinterpret_cast<std::uintptr_t>(&remember);
        general.allowUsernameInput = 0;
        ValueBuffer fingerprint(question.fingerprint);
        STAskPasswordDialogPasswordInfo info{};
        info.loginType = AskPasswordLoginTypeUnknown;
        info.hostTitle = "SSH Host";
        info.hostValue = host.c_str();
        info.keyTitle = keyTitle.c_str();
        info.keyValue = fingerprint.bytes.data();
        std::unique_ptr<void, void (*)(void *)> requests(kor_handleVectorCreate(), &kor_handleVectorFree);
        kor_handleVectorAdd(requests.get(), &info);
        if (!ask(&general, requests.get()))
            return drivers::HostKeyAnswer::Refuse;
        return remember ? drivers::HostKeyAnswer::AcceptAndRemember : drivers::HostKeyAnswer::AcceptOnce;
    };
}

std::optional<std::string> typedSecretOf(const void *, SecretKind kind, const std::string &host, int port,
                                         const std::string &user)
{
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    const auto found = kept.byAccount.find(TypedKey{kind, host, port, user});
    if (found == kept.byAccount.end())
        return std::nullopt;
    return found->second.password;
}

std::optional<std::string> typedPasswordOf(const void *settingsObject, const std::string &host, int port,
                                           const std::string &user)
{
    return typedSecretOf(settingsObject, SecretKind::Login, host, port, user);
}

std::string secretToUse(const void *settingsObject, SecretKind kind, const std::string &host, int port,
                        const std::string &user, std::string kept)
{
    {
        TypedPasswords &typed = typedPasswords();
        std::lock_guard locker(typed.lock);
        const auto found = typed.byAccount.find(TypedKey{kind, host, port, user});
        if (found != typed.byAccount.end() && (kept.empty() || found->second.overKept)) {
            std::fill(kept.begin(), kept.end(), '\0');
            return found->second.password;
        }
    }
    (void)settingsObject;
    return kept;
}

void forgetTypedPasswordOf(const void *settingsObject)
{
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    std::erase_if(kept.byAccount, [&](const auto &entry) { return entry.second.typedVia == settingsObject; });
    std::erase_if(kept.pending, [&](const auto &entry) { return entry.first.first == settingsObject; });
    std::erase_if(kept.refused, [&](const auto &entry) { return entry.first.first == settingsObject; });
}

void forgetTypedPassword(void *server)
{
    void *settings = nullptr;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (KorObject *object = ObjectStore::instance().findLocked(server); object && kinds::isServer(object->type()))
            settings = handleOf(*object, ServerProp::Settings);
    }
    if (settings)
        forgetTypedPasswordOf(settings);
}

namespace {

// The accounts of settings whose typed secrets serve them.
std::vector<TypedKey> accountsOf(const drivers::ConnectionSettings &settings, bool tunnel, bool database)
{
    std::vector<TypedKey> keys;
    if (tunnel && settings.ssh.use) {
        keys.push_back({SecretKind::SSHPassword, settings.ssh.host, settings.ssh.port, settings.ssh.user});
        keys.push_back({SecretKind::SSHPassphrase, settings.ssh.keyFile, 0, std::string()});
    }
    if (database) {
        keys.push_back({SecretKind::Login, settings.host, settings.port, settings.user});
        if (settings.connType == ccSQLITE)
            keys.push_back({SecretKind::SQLiteKey, settings.database, 0, std::string()});
        if (!settings.sslKey.empty())
            keys.push_back({SecretKind::SSLKeyPassphrase, settings.sslKey, 0, std::string()});
        if (settings.sentinel)
            keys.push_back({SecretKind::SentinelPassword, settings.sentinel->host, settings.sentinel->port,
                            settings.sentinel->user});
    }
    return keys;
}

// The secrets that settings were opened with and that the settings object
// holds without "save" (typed into the connection's editor), by the account
// each serves.
std::vector<std::pair<TypedKey, std::string>> unsavedSecretsOf(const void *settingsObject,
                                                               const drivers::ConnectionSettings &settings)
{
    std::vector<std::pair<TypedKey, std::string>> found;
    const std::optional<servers::System> system = servers::systemOfConnType(settings.connType);
    if (!system || settings.connType == ccSQLITE)
        return found;
    const auto number = [&](Setting setting) { return servers::settingNumber(setting, *system); };
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *held = ObjectStore::instance().findLocked(settingsObject);
    if (!held)
        return found;
    if (!settings.password.empty() && number(Setting::SavePassword) >= 0 &&
        !boolOf(*held, number(Setting::SavePassword)))
        found.push_back({{SecretKind::Login, settings.host, settings.port, settings.user}, settings.password});
    auto *tunnel = static_cast<KorObject *>(handleOf(*held, number(Setting::SSHTunnel)));
    if (settings.ssh.use && tunnel) {
        const drivers::SshTunnelSettings &ssh = settings.ssh;
        if (!ssh.password.empty() && !boolOf(*tunnel, servers::SshTunnelProp::SavePassword))
            found.push_back({{SecretKind::SSHPassword, ssh.host, ssh.port, ssh.user}, ssh.password});
        if (!ssh.passphrase.empty() && !boolOf(*tunnel, servers::SshTunnelProp::SavePassphrase))
            found.push_back({{SecretKind::SSHPassphrase, ssh.keyFile, 0, std::string()}, ssh.passphrase});
    }
    return found;
}

// The secret of this kind that settings were opened with.
const std::string &secretOpenedWith(const drivers::ConnectionSettings &settings, SecretKind kind)
{
    switch (kind) {
    case SecretKind::SSHPassword:
        return settings.ssh.password;
    case SecretKind::SSHPassphrase:
        return settings.ssh.passphrase;
    case SecretKind::SQLiteKey:
        return settings.encryptionKey;
    default:
        return settings.password;
    }
}

} // namespace

void forgetTypedSecretsOf(void *server, const drivers::ConnectionSettings &settings)
{
    forgetTypedPassword(server);
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    for (const TypedKey &key : accountsOf(settings, true, true))
        kept.byAccount.erase(key);
}

void noteOpenOutcome(const void *settingsObject, const drivers::ConnectionSettings &settings, const Status &status)
{
    if (!settingsObject)
        return;
    std::weak_ptr<KorObject> live;
    {
        std::shared_lock store(ObjectStore::instance().lock());
        if (KorObject *held = ObjectStore::instance().findLocked(settingsObject))
            live = held->weak_from_this();
    }
    std::vector<std::function<void()>> saves;
    // Taken by the server, a secret typed into the connection without
    // "save" serves its account until the program ends, as one typed at the
    // prompt does: a workspace opened again holds none.
    std::vector<std::pair<TypedKey, std::string>> unsaved;
    if (status)
        unsaved = unsavedSecretsOf(settingsObject, settings);
    {
        TypedPasswords &kept = typedPasswords();
        std::lock_guard locker(kept.lock);
        for (auto &[key, secret] : unsaved)
            kept.byAccount.try_emplace(key, TypedPassword{std::move(secret), settingsObject, false});
        if (status) {
            // Taken: what was typed in place of a refused kept secret is
            // kept now, and nothing stays refused.
            for (auto it = kept.pending.begin(); it != kept.pending.end();) {
                if (it->first.first == settingsObject) {
                    if (!it->second.settings.expired())
                        saves.push_back(std::move(it->second.save));
                    it = kept.pending.erase(it);
                } else {
                    ++it;
                }
            }
            std::erase_if(kept.refused, [&](const auto &entry) { return entry.first.first == settingsObject; });
            for (auto &[key, typed] : kept.byAccount)
                if (typed.typedVia == settingsObject)
                    typed.overKept = false;
        } else if (status.refused) {
            // The secrets of the leg that refused are asked again, with
            // the refusal's text; a typed one is typed again.
            std::vector<TypedKey> refusedKeys = accountsOf(settings, status.tunnel, false);
            // Only the database's own login (or file key) is re-asked on its
            // refusal.
            if (!status.tunnel)
                refusedKeys.push_back(settings.connType == ccSQLITE
                                          ? TypedKey{SecretKind::SQLiteKey, settings.database, 0, std::string()}
                                          : TypedKey{SecretKind::Login, settings.host, settings.port, settings.user});
            for (const TypedKey &key : refusedKeys) {
                // Another open of the account (a preview read beside the
                // tree's open, say) may have had the refused secret typed
                // again while this one was still waiting for its answer:
                // the refusal was of the secret it replaced, and the new one
                // serves; dropping it would ask the user once more.
                if (const auto typed = kept.byAccount.find(key);
                    typed != kept.byAccount.end() && typed->second.password != secretOpenedWith(settings, key.kind))
                    continue;
                kept.byAccount.erase(key);
                kept.pending.erase({settingsObject, key.kind});
                if (!live.expired())
                    kept.refused[{settingsObject, key.kind}] = Refusal{live, status.message};
            }
        }
    }
    for (const std::function<void()> &save : saves)
        save();
    if (!saves.empty())
        if (const SavedSecretsHook hook = savedSecretsHook)
            hook(const_cast<void *>(settingsObject));
}

std::string connectionNameOfSettings(const void *settingsObject)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *held = ObjectStore::instance().findLocked(settingsObject);
    for (KorObject *owner = held ? held->parent() : nullptr; owner; owner = owner->parent())
        if (kinds::isServer(owner->type()))
            return textOf(*owner, ServerProp::Name);
    return {};
}

bool canAskForSecrets(KorPopAskConnPasswordDialogFn ask)
{
    return ask || registeredCallbacks().popAskConnPasswordDialog;
}

void setSavedSecretsHook(SavedSecretsHook hook) { savedSecretsHook = hook; }

bool isPasswordNotGiven(const Status &status) { return !status.ok && status.message == PasswordNotGivenMessage; }

namespace {

// What a change of a connection's own password works on, read under the
// store's lock: its login as a need, and whether its settings keep it.
struct LoginChange {
    Account account;
    Need login;
    bool keeps = false;
};

std::optional<LoginChange> loginChangeOf(void *server)
{
    std::optional<ServerFacts> facts = serverFactsOf(server);
    if (!facts)
        return std::nullopt;
    void *const settings = facts->settings;
    const TCCConnType connType = facts->connType;
    LoginChange change;
    change.account.name = std::move(facts->name);
    const std::optional<servers::System> system = servers::systemOfConnType(connType);
    if (!settings || !system)
        return std::nullopt;
    const auto number = [&](Setting setting) { return servers::settingNumber(setting, *system); };
    std::shared_lock locker(ObjectStore::instance().lock());
    auto *held = static_cast<KorObject *>(ObjectStore::instance().findLocked(settings));
    if (!held || !signsInWithPassword(*held, connType, *system))
        return std::nullopt;
    change.account.settings = held;
    change.account.weak = held->weak_from_this();
    change.account.connType = connType;
    change.account.system = *system;
    change.login.host = textOf(*held, number(Setting::Hostname));
    change.login.port = portOf(*held, number(Setting::Port));
    change.login.user = textOf(*held, number(Setting::Username));
    change.keeps = keepsSecret(*held, number(Setting::Password), number(Setting::SavePassword));
    return change;
}

} // namespace

bool signsInWithPassword(void *server) { return loginChangeOf(server).has_value(); }

Status changeLoginPassword(void *server, KorPopAskConnPasswordDialogFn ask)
{
    const std::optional<LoginChange> change = loginChangeOf(server);
    if (!change)
        return Status::failure("it signs in with no password of its own.");
    if (!ask)
        ask = registeredCallbacks().popAskConnPasswordDialog;
    if (!ask)
        return Status::failure("the program offers no prompt to ask for the new one.");
    const std::string title = "Change Password of \"" + change->account.name + "\"";
    bool save = change->keeps;
    STAskPasswordDialogGeneralInfo general{};
    general.dialogType = AskPasswordDialogTypeChangeServerPassword;
    general.dialogTitle = title.c_str();
    general.dialogTopMessage = "Enter the new password that the connection signs in with.";
    general.dialogBottomMessage = "";
    general.savePasswords = reinterpret_cast<std::uintptr_t>(&save);
    general.allowUsernameInput = 0;
    Row row;
    fill(row, change->login);
    // The row asks for the new password (twice, to be sure of it), not for
    // the one the connection has now.
    row.info.passwordTitle = nullptr;
    row.info.passwordValue = nullptr;
    row.info.newPasswordTitle = "New Password";
    row.info.newPasswordValue = row.secret.bytes.data();
    std::unique_ptr<void, void (*)(void *)> requests(kor_handleVectorCreate(), &kor_handleVectorFree);
    kor_handleVectorAdd(requests.get(), &row.info);
    if (!ask(&general, requests.get())) {
        row.secret.wipe();
        return Status::failure(PasswordNotGivenMessage);
    }
    std::string typed = row.secret.text();
    row.secret.wipe();
    // Nothing typed or refused for the connection before counts any more.
    forgetTypedPasswordOf(change->account.settings);
    const TypedKey key{SecretKind::Login, change->login.host, change->login.port, change->login.user};
    // Kept, it goes into the settings as the cipher's text; without a cipher,
    // or not kept, the settings hold none and it serves for this session.
    const bool kept = save && encryptString(typed).has_value();
    saveSecret(change->account, change->login, kept ? typed : std::string(), kept);
    {
        TypedPasswords &typedOnes = typedPasswords();
        std::lock_guard locker(typedOnes.lock);
        typedOnes.byAccount.erase(key);
        if (!kept)
            typedOnes.byAccount[key] = TypedPassword{typed, change->account.settings, false};
    }
    std::fill(typed.begin(), typed.end(), '\0');
    if (kept)
        if (const SavedSecretsHook hook = savedSecretsHook)
            hook(change->account.settings);
    return Status::success();
}

Status askPasswordIfNeeded(void *server, KorPopAskConnPasswordDialogFn ask)
{
    const std::optional<Account> account = accountOf(server);
    return account ? askFor(*account, ask, AskPasswordDialogTypeLogin) : Status::success();
}

Status askSecretsIfNeeded(void *settingsObject, TCCConnType connType, const std::string &name,
                          KorPopAskConnPasswordDialogFn ask, TCMAskPasswordDialogType dialogType)
{
    const std::optional<Account> account = accountOfSettings(settingsObject, connType, name);
    return account ? askFor(*account, ask, dialogType) : Status::success();
}

} // namespace korlib::dbtree
