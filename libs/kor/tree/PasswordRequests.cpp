#include "PasswordRequests.h"

#include "KorEntryDecls.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "TunnelSettings.h"
#include "callbacks/Callbacks.h"
#include "drivers/ClientKeys.h"
#include "drivers/SshTunnel.h"
#include "servers/ServerObjects.h"
#include "store/ObjectKinds.h"
#include "text/StringEncryption.h"

#include <atomic>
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

// What a typed secret was typed for: the connection's settings object, the
// kind of secret and the account it named then. A changed account asks
// again.
struct TypedPassword {
    std::weak_ptr<KorObject> settings; // an object at the same address later is another one
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
};

struct TypedPasswords {
    std::mutex lock;
    std::map<std::pair<const void *, SecretKind>, TypedPassword> bySettings;
};

std::atomic<SavedSecretsHook> savedSecretsHook{nullptr};

TypedPasswords &typedPasswords()
{
    static TypedPasswords *const kept = new TypedPasswords; // outlives objects going at unload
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
};

// What the prompt needs of a connection's settings, read under the store's
// lock.
struct Account {
    void *settings = nullptr;
    std::weak_ptr<KorObject> weak;
    servers::System system = servers::System::MYSQL;
    std::string name;
    std::vector<Need> needs;
    drivers::SshTunnelSettings ssh; // the tunnel whose host key is checked before opening
    int connectTimeout = 0; // in seconds, as the tunnel counts it
};

bool asksForPassword(TCCConnType connType)
{
    return connType == ccMYSQL || connType == ccMARIADB || connType == ccPGSQL;
}

// True when the settings hold the secret: a text, or the cipher's text of
// an empty one saved on purpose. The save flag alone keeps nothing: settings
// read back with the flag but not the secret (a reopened workspace, a
// copied profile) would sign in with an empty secret and never ask.
bool keepsSecret(KorObject &held, std::int32_t secret, std::int32_t saveFlag)
{
    const StoredText *text = held.properties().findAs<StoredText>(secret);
    return text && (!text->bytes.empty() || (text->encrypted && boolOf(held, saveFlag)));
}

std::int32_t int32Of(KorObject &held, std::int32_t property)
{
    if (const StoredValue *value = held.properties().find(property))
        if (const auto *number = std::get_if<std::int32_t>(value))
            return *number;
    return -1;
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
std::vector<Need> needsOfLocked(KorObject &held, TCCConnType connType, servers::System system)
{
    const auto number = [&](Setting setting) { return servers::settingNumber(setting, system); };
    std::vector<Need> needs;
    if (asksForPassword(connType) && !keepsSecret(held, number(Setting::Password), number(Setting::SavePassword))) {
        Need login;
        login.host = textOf(held, number(Setting::Hostname));
        login.port = portOf(held, number(Setting::Port));
        login.user = textOf(held, number(Setting::Username));
        needs.push_back(login);
    }
    if (connType == ccSQLITE && boolOf(held, number(Setting::IsEncrypted)) &&
        !keepsSecret(held, number(Setting::EncryptPassword), number(Setting::SaveEncryptPassword))) {
        Need key;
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
                      std::vector<Need> &needs, std::optional<Need> &keyNeed)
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
    if (ssh.method != drivers::SshAuthMethod::PublicKey &&
        !keepsSecret(*tunnel, SshTunnelProp::Password, SshTunnelProp::SavePassword)) {
        Need password = need;
        password.kind = SecretKind::SSHPassword;
        password.host = ssh.host;
        password.port = ssh.port;
        password.user = ssh.user;
        password.ownSecret = SshTunnelProp::Password;
        password.ownSaveFlag = SshTunnelProp::SavePassword;
        needs.push_back(password);
    }
    if (ssh.method != drivers::SshAuthMethod::Password && !ssh.keyFile.empty() &&
        !keepsSecret(*tunnel, SshTunnelProp::Passphrase, SshTunnelProp::SavePassphrase)) {
        Need passphrase = need;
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
    if (need.keyFile.empty() || (kept && !kept->bytes.empty()))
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

std::optional<Account> accountOfSettings(void *settingsObject, TCCConnType connType, std::string name)
{
    const std::optional<servers::System> system = servers::systemOfConnType(connType);
    if (!system)
        return std::nullopt;
    Account account;
    std::optional<Need> keyNeed, sslKeyNeed;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        auto *held = static_cast<KorObject *>(ObjectStore::instance().findLocked(settingsObject));
        if (!held)
            return std::nullopt;
        account.settings = held;
        account.weak = held->weak_from_this();
        account.system = *system;
        account.name = std::move(name);
        account.needs = needsOfLocked(*held, connType, *system);
        TunnelSecrets ignored;
        readSshTunnelLocked(*held, *system, account.ssh, ignored);
        sshNeedsOfLocked(*held, *system, account.ssh, account.needs, keyNeed);
        sslKeyNeed = sslKeyNeedOfLocked(*held, connType, *system);
        const auto number = [&](Setting setting) { return servers::settingNumber(setting, *system); };
        if (number(Setting::UseConnectionTimeout) >= 0 && boolOf(*held, number(Setting::UseConnectionTimeout)))
            account.connectTimeout =
                drivers::tunnelTimeoutSeconds(connType, portOf(*held, number(Setting::ConnectionTimeout)));
    }
    // A key without a pass phrase needs none asked.
    if (keyNeed && drivers::sshKeyNeedsPassphrase(keyNeed->keyFile))
        account.needs.push_back(*keyNeed);
    if (sslKeyNeed && drivers::clientKeyLock(sslKeyNeed->keyFile) == drivers::ClientKeyLock::Locked)
        account.needs.push_back(*sslKeyNeed);
    return account;
}

std::optional<Account> accountOf(void *server)
{
    void *settings = nullptr;
    TCCConnType connType = ccUnknown;
    std::string name;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *object = ObjectStore::instance().findLocked(server);
        if (!object || !kinds::isServer(object->type()))
            return std::nullopt;
        connType = connTypeOfServerType(object->type());
        settings = handleOf(*object, ServerProp::Settings);
        name = textOf(*object, ServerProp::Name);
    }
    return settings ? accountOfSettings(settings, connType, std::move(name)) : std::nullopt;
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
// without a cipher nothing is saved.
void saveSecret(const Account &account, const Need &need, const std::string &secret)
{
    const std::optional<std::string> cipher = encryptString(secret);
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
            *text = StoredText{*cipher, true};
    setBool(*keeper, saveFlag, true);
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

Status askSecrets(const Account &account, KorPopAskConnPasswordDialogFn ask, TCMAskPasswordDialogType dialogType)
{
    std::vector<const Need *> open;
    for (const Need &need : account.needs)
        if (!typedSecretOf(account.settings, need.kind, need.host, need.port, need.user))
            open.push_back(&need);
    if (open.empty())
        return Status::success();
    if (!ask)
        ask = registeredCallbacks().popAskConnPasswordDialog;
    if (!ask)
        return Status::failure("The connection \"" + account.name +
                               "\" keeps no password, and the program offers no prompt to ask for one.");

    const std::string title = "Connect to \"" + account.name + "\"";
    const std::string message = open.size() == 1 ? "Enter the password of the connection."
                                                 : "Enter the passwords of the connection.";
    bool save = false;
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
    for (std::size_t i = 0; confirmed && i < open.size(); ++i) {
        const Need &need = *open[i];
        const std::string typed = rows[i]->secret.text();
        {
            TypedPasswords &kept = typedPasswords();
            std::lock_guard locker(kept.lock);
            kept.bySettings[{account.settings, need.kind}] =
                TypedPassword{account.weak, need.host, need.port, need.user, typed};
        }
        if (save)
            saveSecret(account, need, typed);
    }
    for (const std::unique_ptr<Row> &row : rows)
        row->secret.wipe();
    if (confirmed && save)
        if (const SavedSecretsHook hook = savedSecretsHook)
            hook(account.settings);
    return confirmed ? Status::success() : Status::failure(PasswordNotGivenMessage);
}

// The secrets, then the tunnel server's host key unless it was trusted
// earlier in the run: asked now, before the caller takes the locks that the
// prompt's window could wait for, so that the opening itself never asks.
Status askFor(const Account &account, KorPopAskConnPasswordDialogFn ask, TCMAskPasswordDialogType dialogType)
{
    if (Status secrets = askSecrets(account, ask, dialogType); !secrets)
        return secrets;
    if (!account.ssh.use || drivers::sshHostKeyConfirmedThisRun(account.ssh.host, account.ssh.port))
        return Status::success();
    drivers::SshTunnelSettings checked = account.ssh;
    checked.askHostKey = hostKeyQuestion(ask);
    return drivers::confirmSshHostKey(checked, account.connectTimeout);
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
        general.dialogType = AskPasswordDialogTypeLogin;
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

std::optional<std::string> typedSecretOf(const void *settingsObject, SecretKind kind, const std::string &host,
                                         int port, const std::string &user)
{
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    const auto found = kept.bySettings.find({settingsObject, kind});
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

std::optional<std::string> typedPasswordOf(const void *settingsObject, const std::string &host, int port,
                                           const std::string &user)
{
    return typedSecretOf(settingsObject, SecretKind::Login, host, port, user);
}

void forgetTypedPasswordOf(const void *settingsObject)
{
    TypedPasswords &kept = typedPasswords();
    std::lock_guard locker(kept.lock);
    std::erase_if(kept.bySettings, [&](const auto &entry) { return entry.first.first == settingsObject; });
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

void setSavedSecretsHook(SavedSecretsHook hook) { savedSecretsHook = hook; }

bool isPasswordNotGiven(const Status &status) { return !status.ok && status.message == PasswordNotGivenMessage; }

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
