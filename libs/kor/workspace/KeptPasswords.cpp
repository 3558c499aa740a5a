#include "KeptPasswords.h"
#include "files/AtomicFile.h"

#include "WorkspaceKinds.h"
#include "WorkspaceService.h"
#include "forms/FormProfiles.h"
#include "servers/ServerObjects.h"
#include "servers/SettingsMatrix.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectStore.h"
#include "text/StringEncryption.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace korlib::workspace {

namespace fs = std::filesystem;
using namespace libkorInterface;
using servers::Setting;

// Named within, so that a batch of files compiled as one meets no clash.
namespace {
namespace keptpasswords {

constexpr const char *FileName = "WorkspacePasswords.json";
constexpr std::uint32_t DocumentFormType = FormTypeUnknown;
constexpr const char *DocumentName = "WorkspacePasswords";

// The file's object: three lists of one item per kept secret.
namespace FileProp {
enum : std::int32_t {
    Keys = 1,      // workspace file, data source and connection, one a line; then the kind of secret
    Accounts = 2,  // what the secret was kept for
    Passwords = 3, // the cipher's text
};
}

struct Kept {
    std::string account;
    StoredText password;
};

// One secret of a workspace connection that the store may keep: where the
// settings hold it and the flag that says to keep it, and what the file
// files it under. The database password is filed under the connection's
// key alone, as files written before the other secrets were kept have it.
struct Secret {
    KorObject *holder = nullptr; // the settings, or their SSH tunnel
    std::int32_t value = -1;
    std::int32_t saveFlag = -1;
    std::string key;
    std::string account;
    std::optional<StoredText> text; // as the holder has it, when not empty
    bool save = false;
};

// One workspace connection that keeps a secret, or asks to.
struct Connection {
    KorObject *settings = nullptr;
    std::vector<Secret> secrets;
};

std::mutex &fileLock()
{
    static std::mutex *const lock = new std::mutex; // outlives objects going at unload
    return *lock;
}

std::string fileKeyPrefix(const std::string &path)
{
    std::error_code ignored;
    fs::path absolute = fs::absolute(fs::path(path), ignored);
    return absolute.lexically_normal().string() + '\n';
}

std::int32_t number(Setting setting, servers::System system) { return servers::settingNumber(setting, system); }

std::string portText(const KorObject &holder, std::int32_t property)
{
    const auto *stored = property >= 0 ? holder.properties().findAs<std::uint32_t>(property) : nullptr;
    return std::to_string(stored ? *stored : 0);
}

// The secret held under value, with saveFlag saying to keep it; the caller
// holds the store's lock.
Secret secretOf(KorObject &holder, std::int32_t value, std::int32_t saveFlag, std::string key, std::string account)
{
    Secret secret;
    secret.holder = &holder;
    secret.value = value;
    secret.saveFlag = saveFlag;
    secret.key = std::move(key);
    secret.account = std::move(account);
    if (const auto *text = holder.properties().findAs<StoredText>(value); text && !text->bytes.empty())
        secret.text = *text;
    secret.save = boolValue(holder, saveFlag);
    return secret;
}

// The secrets a connection's settings may keep here, each for the account
// it was typed for: the database's (system, host, port, user), the
// encrypted file's, the SSH server's (host, port, user) and the SSH key's
// file. A secret whose account changed since is asked for again. The
// caller holds the store's lock.
std::vector<Secret> secretsOfLocked(KorObject &settings, servers::System system, TCCConnType connType,
                                    const std::string &key)
{
    std::vector<Secret> secrets;
    const std::string type = std::to_string(std::uint32_t(connType)) + '\n';
    if (number(Setting::Password, system) >= 0 && number(Setting::SavePassword, system) >= 0)
        secrets.push_back(secretOf(settings, number(Setting::Password, system), number(Setting::SavePassword, system),
                                   key,
                                   type + textValue(settings, number(Setting::Hostname, system)) + '\n' +
                                       portText(settings, number(Setting::Port, system)) + '\n' +
                                       textValue(settings, number(Setting::Username, system))));
    if (number(Setting::EncryptPassword, system) >= 0)
        secrets.push_back(secretOf(settings, number(Setting::EncryptPassword, system),
                                   number(Setting::SaveEncryptPassword, system), key + "\n#file key",
                                   type + textValue(settings, number(Setting::DatabaseFile, system))));
    const std::int32_t handle = number(Setting::SSHTunnel, system);
    auto *tunnel = handle >= 0 ? static_cast<KorObject *>(handleValue(settings, handle)) : nullptr;
    if (tunnel && ObjectStore::instance().findLocked(tunnel)) {
        namespace SshTunnelProp = servers::SshTunnelProp;
        secrets.push_back(secretOf(*tunnel, SshTunnelProp::Password, SshTunnelProp::SavePassword,
                                   key + "\n#ssh password",
                                   textValue(*tunnel, SshTunnelProp::Host) + '\n' +
                                       portText(*tunnel, SshTunnelProp::Port) + '\n' +
                                       textValue(*tunnel, SshTunnelProp::Username)));
        secrets.push_back(secretOf(*tunnel, SshTunnelProp::Passphrase, SshTunnelProp::SavePassphrase,
                                   key + "\n#ssh key pass phrase", textValue(*tunnel, SshTunnelProp::PkeyPath)));
    }
    return secrets;
}

// The workspace's own connections with the secrets they may keep, keyed
// by the file at path.
std::vector<Connection> workspaceConnections(WorkspaceService &ws, const std::string &path)
{
    const std::string prefix = fileKeyPrefix(path);
    std::vector<Connection> found;
    for (KorObject *dataSource : ws.dataSources(true)) {
        const std::vector<SourceServer> sources = ws.sourceServers(dataSource);
        auto locker = reading();
        const std::string dataSourceName = textValue(*dataSource, DataSourceProp::Name);
        for (const SourceServer &source : sources) {
            auto *server = static_cast<KorObject *>(source.handle);
            if (source.ownership != ChartsDataSourceServerOwnershipWorkspace || !server ||
                !ObjectStore::instance().findLocked(server))
                continue;
            const std::optional<servers::System> system = servers::systemOfServerType(server->type());
            auto *settings = static_cast<KorObject *>(handleValue(*server, dbtree::ServerProp::Settings));
            if (!system || !settings)
                continue;
            Connection connection;
            connection.settings = settings;
            connection.secrets = secretsOfLocked(*settings, *system, dbtree::connTypeOfServerType(server->type()),
                                                 prefix + dataSourceName + '\n' + source.name);
            if (!connection.secrets.empty())
                found.push_back(std::move(connection));
        }
    }
    return found;
}

std::map<std::string, Kept> readFile()
{
    std::map<std::string, Kept> kept;
    const std::optional<forms::ObjectCopy> read =
        forms::profiles::readKept(keptPasswordsFilePath(), DocumentFormType);
    if (!read)
        return kept;
    const auto *keys = read->valueOf<std::vector<StoredText>>(FileProp::Keys);
    const auto *accounts = read->valueOf<std::vector<StoredText>>(FileProp::Accounts);
    const auto *passwords = read->valueOf<std::vector<StoredText>>(FileProp::Passwords);
    if (!keys || !accounts || !passwords || keys->size() != accounts->size() || keys->size() != passwords->size())
        return kept;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        // Only a cipher's text is taken for a password.
        if ((*passwords)[i].encrypted)
            kept[(*keys)[i].bytes] = Kept{(*accounts)[i].bytes, (*passwords)[i]};
    }
    return kept;
}

bool writeFile(const std::map<std::string, Kept> &kept, std::string &error)
{
    std::vector<StoredText> keys;
    std::vector<StoredText> accounts;
    std::vector<StoredText> passwords;
    for (const auto &[key, entry] : kept) {
        keys.push_back({key, false});
        accounts.push_back({entry.account, false});
        passwords.push_back(entry.password);
    }
    forms::ObjectCopy document;
    document.type = Project;
    document.properties.push_back({FileProp::Keys, std::move(keys), {}, {}});
    document.properties.push_back({FileProp::Accounts, std::move(accounts), {}, {}});
    document.properties.push_back({FileProp::Passwords, std::move(passwords), {}, {}});
    const std::string path = keptPasswordsFilePath();
    std::error_code ignored;
    korlib::files::makeFolders(fs::path(path).parent_path(), ignored);
    return forms::profiles::write(path, DocumentFormType, DocumentName, document, error, files::Privacy::Private);
}

// What the file keeps of a secret that the user keeps: the cipher's text,
// whichever way the settings hold it.
std::optional<Kept> keptOf(const Secret &secret)
{
    if (!secret.save || !secret.text)
        return std::nullopt;
    StoredText password = *secret.text;
    if (!password.encrypted) {
        std::optional<std::string> cipher = encryptString(password.bytes);
        if (!cipher)
            return std::nullopt;
        password = StoredText{std::move(*cipher), true};
    }
    return Kept{secret.account, std::move(password)};
}

// Writes the entries of now into the file. With a prefix, the file's
// entries under it become those of now: the others under it go.
void updateFile(std::map<std::string, Kept> &now, const std::string &prefix)
{
    std::lock_guard serial(fileLock());
    std::map<std::string, Kept> kept = readFile();
    bool changed = false;
    for (auto entry = kept.begin(); entry != kept.end();) {
        const auto same = now.find(entry->first);
        const bool replaced = same != now.end() && (same->second.account != entry->second.account ||
                                                    same->second.password.bytes != entry->second.password.bytes);
        const bool gone = !prefix.empty() && same == now.end() && entry->first.compare(0, prefix.size(), prefix) == 0;
        if (replaced || gone) {
            entry = kept.erase(entry);
            changed = true;
        } else {
            ++entry;
        }
    }
    for (auto &[key, entry] : now)
        changed = kept.emplace(key, std::move(entry)).second || changed;
    if (!changed)
        return;
    std::string error;
    if (!writeFile(kept, error))
        std::fprintf(stderr, "The kept passwords of workspace connections were not written: %s\n", error.c_str());
}

// The entries of now that the connections' secrets make.
void addKept(const std::vector<Connection> &connections, std::map<std::string, Kept> &now,
             const void *onlySettings = nullptr)
{
    for (const Connection &connection : connections) {
        if (onlySettings && connection.settings != onlySettings)
            continue;
        for (const Secret &secret : connection.secrets)
            if (std::optional<Kept> kept = keptOf(secret))
                now[secret.key] = std::move(*kept);
    }
}

} // namespace keptpasswords
} // namespace

std::string keptPasswordsFilePath()
{
    return (fs::path(localfile::filePath()).parent_path() / keptpasswords::FileName).string();
}

void keepPasswords(WorkspaceService &ws, const std::string &path)
{
    using namespace keptpasswords;
    std::map<std::string, Kept> now;
    addKept(workspaceConnections(ws, path), now);
    updateFile(now, fileKeyPrefix(path));
}

void keepPromptedPasswords(void *settingsObject)
{
    using namespace keptpasswords;
    std::vector<const KorObject *> owners;
    {
        auto locker = reading();
        const KorObject *settings = ObjectStore::instance().findLocked(settingsObject);
        for (const KorObject *owner = settings ? settings->parent() : nullptr; owner; owner = owner->parent())
            owners.push_back(owner);
    }
    const std::shared_ptr<WorkspaceService> ws = owners.empty() ? nullptr : WorkspaceService::holding(owners);
    // A workspace never saved has no file to key them by yet: its first
    // save keeps them.
    const std::string path = ws ? ws->filePath() : std::string();
    if (path.empty())
        return;
    std::map<std::string, Kept> now;
    addKept(workspaceConnections(*ws, path), now, settingsObject);
    if (!now.empty())
        updateFile(now, std::string());
}

void restorePasswords(WorkspaceService &ws, const std::string &path)
{
    using namespace keptpasswords;
    // Every secret of every connection: one kept at the prompt after the
    // file was last saved is kept although the file does not say so.
    const std::vector<Connection> connections = workspaceConnections(ws, path);
    if (connections.empty())
        return;
    std::map<std::string, Kept> kept;
    {
        std::lock_guard serial(fileLock());
        kept = readFile();
    }
    // A kept text that gives no secret (damaged, cut, huge, written under
    // a key that is gone) is as good as none: the secret is asked for.
    // The cipher is the program's, so this is read before the store's lock.
    std::erase_if(kept, [](auto &entry) {
        std::optional<std::string> plain = decryptString(entry.second.password.bytes);
        if (!plain)
            return true;
        std::fill(plain->begin(), plain->end(), '\0');
        return false;
    });
    std::unique_lock locker(ObjectStore::instance().lock());
    for (const Connection &connection : connections) {
        if (!ObjectStore::instance().findLocked(connection.settings))
            continue;
        for (const Secret &secret : connection.secrets) {
            if (!ObjectStore::instance().findLocked(secret.holder))
                continue;
            const auto found = kept.find(secret.key);
            if (found == kept.end() || found->second.account != secret.account) {
                // Nothing kept for it here: it is asked for, and the prompt
                // offers to keep it. A flag that still said it is kept would
                // sign in without it instead.
                setBoolValue(*secret.holder, secret.saveFlag, false);
                continue;
            }
            if (StoredValue *value = secret.holder->properties().change(secret.value))
                if (auto *text = std::get_if<StoredText>(value))
                    *text = found->second.password;
            setBoolValue(*secret.holder, secret.saveFlag, true);
        }
    }
}

} // namespace korlib::workspace
