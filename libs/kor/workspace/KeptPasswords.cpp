#include "KeptPasswords.h"

#include "WorkspaceKinds.h"
#include "WorkspaceService.h"
#include "forms/FormProfiles.h"
#include "servers/ServerObjects.h"
#include "servers/SettingsMatrix.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectStore.h"
#include "text/StringEncryption.h"
#include "tree/TreeKinds.h"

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

// The file's object: three lists of one item per kept password.
namespace FileProp {
enum : std::int32_t {
    Keys = 1,      // workspace file, data source and connection, one a line
    Accounts = 2,  // system, host, port and user the password was kept for
    Passwords = 3, // the cipher's text
};
}

struct Kept {
    std::string account;
    StoredText password;
};

// One workspace connection that keeps its password, or asks to.
struct Connection {
    KorObject *settings = nullptr;
    servers::System system = servers::System::MYSQL;
    std::string key;
    std::string account;
    std::optional<StoredText> password; // as the settings hold it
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

// The account of a connection's settings; the caller holds the store's lock.
std::string accountOf(const KorObject &settings, servers::System system, TCCConnType connType)
{
    std::uint32_t port = 0;
    if (const auto *stored = settings.properties().findAs<std::uint32_t>(number(Setting::Port, system)))
        port = *stored;
    return std::to_string(std::uint32_t(connType)) + '\n' + textValue(settings, number(Setting::Hostname, system)) +
           '\n' + std::to_string(port) + '\n' + textValue(settings, number(Setting::Username, system));
}

// The workspace's own connections whose systems have a password and whose
// settings say to keep it (or, with everyOne, all of them), keyed by the
// file at path.
std::vector<Connection> keepingConnections(WorkspaceService &ws, const std::string &path, bool everyOne = false)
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
            if (!system || !settings || number(Setting::Password, *system) < 0 ||
                (!everyOne && !boolValue(*settings, number(Setting::SavePassword, *system))))
                continue;
            Connection connection;
            connection.settings = settings;
            connection.system = *system;
            connection.key = prefix + dataSourceName + '\n' + source.name;
            connection.account = accountOf(*settings, *system, dbtree::connTypeOfServerType(server->type()));
            if (const auto *text = settings->properties().findAs<StoredText>(number(Setting::Password, *system));
                text && !text->bytes.empty())
                connection.password = *text;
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
    fs::create_directories(fs::path(path).parent_path(), ignored);
    return forms::profiles::write(path, DocumentFormType, DocumentName, document, error, files::Privacy::Private);
}

// What the file keeps of a connection that holds its password: the
// cipher's text, whichever way the settings hold it.
std::optional<Kept> keptOf(const Connection &connection)
{
    if (!connection.password)
        return std::nullopt;
    StoredText password = *connection.password;
    if (!password.encrypted) {
        std::optional<std::string> cipher = encryptString(password.bytes);
        if (!cipher)
            return std::nullopt;
        password = StoredText{std::move(*cipher), true};
    }
    return Kept{connection.account, std::move(password)};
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

// Only the database password is kept here: a tunnel's password and its
// key's pass phrase come back with nothing. A tunnel that still said it
// keeps one would sign in without it instead of asking for it.
void forgetTunnelSecretsLocked(KorObject &settings, servers::System system)
{
    const std::int32_t handle = number(Setting::SSHTunnel, system);
    auto *tunnel = handle >= 0 ? static_cast<KorObject *>(handleValue(settings, handle)) : nullptr;
    if (!tunnel || !ObjectStore::instance().findLocked(tunnel))
        return;
    namespace SshTunnelProp = servers::SshTunnelProp;
    for (const auto [secret, saveFlag] : {std::pair{SshTunnelProp::Password, SshTunnelProp::SavePassword},
                                          std::pair{SshTunnelProp::Passphrase, SshTunnelProp::SavePassphrase}}) {
        const auto *text = tunnel->properties().findAs<StoredText>(secret);
        if (!text || text->bytes.empty())
            setBoolValue(*tunnel, saveFlag, false);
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
    for (Connection &connection : keepingConnections(ws, path))
        if (std::optional<Kept> kept = keptOf(connection))
            now[connection.key] = std::move(*kept);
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
    for (Connection &connection : keepingConnections(*ws, path))
        if (connection.settings == settingsObject)
            if (std::optional<Kept> kept = keptOf(connection))
                now[connection.key] = std::move(*kept);
    if (!now.empty())
        updateFile(now, std::string());
}

void restorePasswords(WorkspaceService &ws, const std::string &path)
{
    using namespace keptpasswords;
    // Every connection that has a password: one kept at the prompt after
    // the file was last saved is kept although the file does not say so.
    std::vector<Connection> connections = keepingConnections(ws, path, true);
    if (connections.empty())
        return;
    std::map<std::string, Kept> kept;
    {
        std::lock_guard serial(fileLock());
        kept = readFile();
    }
    std::unique_lock locker(ObjectStore::instance().lock());
    for (const Connection &connection : connections) {
        KorObject *settings = static_cast<KorObject *>(ObjectStore::instance().findLocked(connection.settings));
        if (!settings)
            continue;
        forgetTunnelSecretsLocked(*settings, connection.system);
        const auto found = kept.find(connection.key);
        if (found == kept.end() || found->second.account != connection.account) {
            // Nothing kept for it here: the password is asked for, and the
            // prompt offers to keep it.
            setBoolValue(*settings, number(Setting::SavePassword, connection.system), false);
            continue;
        }
        if (StoredValue *value = settings->properties().change(number(Setting::Password, connection.system)))
            if (auto *text = std::get_if<StoredText>(value))
                *text = found->second.password;
        setBoolValue(*settings, number(Setting::SavePassword, connection.system), true);
    }
}

} // namespace korlib::workspace
