#include "ConnectionFormService.h"

#include "KorInterface.h"
#include "drivers/DriverRegistry.h"
#include "drivers/SshTunnel.h"
#include "drivers/MongoDriver.h"
#include "drivers/PostgresDriver.h"
#include "drivers/SqliteFiles.h"
#include "resultset/CellText.h"
#include "cloud/CloudSync.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "forms/FormTypes.h"
#include "forms/ObjectCopy.h"
#include "notify/NotificationHub.h"
#include "servers/ServerObjects.h"
#include "servers/SettingsMatrix.h"
#include "store/LocalProjectFile.h"
#include "tree/VirtualGroups.h"
#include "store/ObjectKinds.h"
#include "store/ObjectPath.h"
#include "store/ObjectTree.h"
#include "tree/ListNotifications.h"
#include "tree/PasswordRequests.h"
#include "tree/TreeKinds.h"
#include "tree/Sessions.h"
#include "tree/TreeObjects.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace korlib::connform {

using namespace libkorInterface;
namespace db = korlib::dbtree;

namespace {

// Completing a copy reads and rewrites whole trees; one at a time.
std::mutex completionLock;

struct CallbackEntry {
    const void *context = nullptr;
    DirtyObjectUpdatedFn callback = nullptr;
};
std::mutex callbacksLock;
std::map<const void *, CallbackEntry> callbacks;

// A running test that a cancel can wake.
struct TestRun {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    bool cancelled = false;
    drivers::Status status;
    std::string version;
};
std::mutex runsLock;
std::map<const void *, std::shared_ptr<TestRun>> runs;

// ---- Paths inside a connection (the caller holds the store's lock) ----------------

using Path = ObjectPath;

std::optional<std::pair<std::int32_t, std::size_t>> placeIn(KorObject &parent, const KorObject *child)
{
    std::optional<std::pair<std::int32_t, std::size_t>> found;
    parent.properties().forEach([&](std::int32_t number, const StoredValue &value) {
        if (found)
            return;
        if (auto *list = std::get_if<ObjectElements>(&value)) {
            for (std::size_t index = 0; index < list->size(); ++index)
                if ((*list)[index].get() == child)
                    found = std::make_pair(number, index);
        }
    });
    return found;
}

// The connection above object and the way down to it; nullptr when no
// connection holds it.
KorObject *connectionAbove(KorObject *object, Path &path)
{
    path.clear();
    while (object && !kinds::isServer(object->type())) {
        KorObject *parent = object->parent();
        if (!parent)
            return nullptr;
        const auto place = placeIn(*parent, object);
        if (!place)
            return nullptr;
        path.insert(path.begin(), *place);
        object = parent;
    }
    return object;
}

void collect(KorObject &object, std::unordered_set<const void *> &members)
{
    members.insert(&object);
    object.properties().forEach([&](std::int32_t, const StoredValue &value) {
        if (auto *list = std::get_if<ObjectElements>(&value))
            for (const std::shared_ptr<KorObject> &element : *list)
                collect(*element, members);
    });
}

void redirect(KorObject &object, KorObject &root, const std::unordered_set<const void *> &members)
{
    object.properties().forEachChanged([&](std::int32_t, StoredValue &value) {
        if (auto *handle = std::get_if<HandleRef>(&value)) {
            if (!handle->handle || members.count(handle->handle))
                return;
            KorObject *target = ObjectStore::instance().findLocked(handle->handle);
            Path path;
            KorObject *other = target ? connectionAbove(target, path) : nullptr;
            if (!other || other == &root || other->type() != root.type())
                return;
            if (KorObject *own = followPath(root, path))
                handle->handle = own;
        } else if (auto *list = std::get_if<ObjectElements>(&value)) {
            for (const std::shared_ptr<KorObject> &element : *list)
                redirect(*element, root, members);
        }
    });
}

// Points every handle of the connection behind handle that leads into
// another connection of its type at the object in the same place of its own.
void redirectIntoItself(const void *handle)
{
    std::unique_lock locker(ObjectStore::instance().lock());
    KorObject *root = ObjectStore::instance().findLocked(handle);
    if (!root || !kinds::isServer(root->type()))
        return;
    std::unordered_set<const void *> members;
    collect(*root, members);
    redirect(*root, *root, members);
}

// The SQLite editor's file choice lives on the form object.
void ensureFileChoiceProperty(KorObject *form)
{
    if (!form)
        return;
    std::unique_lock locker(ObjectStore::instance().lock());
    if (form->properties().find(FormProp::SQLiteFileChoice))
        return;
    std::vector<PropertyDefinition> definitions{{FormProp::SQLiteFileChoice, PropertyKind::Int32}};
    std::vector<std::pair<std::int32_t, StoredValue>> values;
    form->properties().forEach([&](std::int32_t number, const StoredValue &value) {
        definitions.push_back({number, PropertyKind(value.index())});
        values.emplace_back(number, value);
    });
    PropertySet rebuilt(definitions);
    for (auto &[number, value] : values)
        rebuilt.assign(number, std::move(value));
    form->properties() = std::move(rebuilt);
}

std::int32_t fileChoiceOf(forms::FormService &service)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *form = service.formObject();
    const StoredValue *value = form ? form->properties().find(FormProp::SQLiteFileChoice) : nullptr;
    const auto *choice = value ? std::get_if<std::int32_t>(value) : nullptr;
    return choice ? *choice : ExistingFile;
}

// The settings a test or save reads: the given profile when it belongs to
// the working copy, else the working copy's active settings.
KorObject *settingsOfLocked(forms::FormService &service, void *profile)
{
    KorObject *working = ObjectStore::instance().findLocked(service.workingCopy());
    if (!working)
        return nullptr;
    if (profile) {
        Path path;
        KorObject *candidate = ObjectStore::instance().findLocked(profile);
        if (candidate && connectionAbove(candidate, path) == working)
            return candidate;
    }
    return static_cast<KorObject *>(ObjectStore::instance().findLocked(db::handleOf(*working, db::ServerProp::Settings)));
}

std::string databaseFileOf(forms::FormService &service, void *profile)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *settings = settingsOfLocked(service, profile);
    return settings ? db::textOf(*settings, db::SettingsProp::DatabaseFile) : std::string();
}

void post(forms::FormService &service, const char *name, const std::string &message)
{
    TestMessage record{message.c_str(), nullptr};
    NotificationHub::post(service.context(), name, &service, &record);
}

std::int32_t fail(forms::FormService &service, const std::string &message)
{
    post(service, TestFailed, message);
    return DatabaseError;
}

// The same, saying which leg failed: the SSH tunnel's, the HTTP tunnel's
// (which this version refuses) or the database's.
std::int32_t fail(forms::FormService &service, const drivers::Status &status)
{
    post(service, TestFailed, status.message);
    return status.tunnel                                              ? SSHError
           : status.message == drivers::HttpTunnelNotAvailableMessage ? HTTPError
                                                                      : DatabaseError;
}

void dirtyObjectUpdated(void *formService, void *dirtyObject)
{
    CallbackEntry entry;
    {
        std::lock_guard locker(callbacksLock);
        const auto found = callbacks.find(formService);
        if (found == callbacks.end())
            return;
        entry = found->second;
    }
    if (std::shared_ptr<forms::FormService> service = forms::services::find(entry.context, formService))
        completeWorkingCopy(*service);
    if (entry.callback)
        entry.callback(formService, dirtyObject);
}

// What a driver needs to reach a server system, read from the profile to
// test (its secret in the clear, never logged) by the reader the object
// tree's sessions use; nullopt without settings.
std::optional<drivers::ConnectionSettings> serverSettingsOf(forms::FormService &service, void *profile,
                                                            TCCConnType connType)
{
    void *settingsHandle = nullptr;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        settingsHandle = settingsOfLocked(service, profile);
    }
    if (!settingsHandle)
        return std::nullopt;
    return db::serverSettingsOf(settingsHandle, connType);
}

// The version text a live connection reports, or empty.
std::string versionOf(drivers::DriverConnection &connection, TCCConnType connType)
{
    if (connType == ccSQLITE)
        return sqlite3_libversion();
    if (std::string reported = connection.serverVersion(); !reported.empty())
        return reported;
    drivers::QueryResult result = connection.run("SELECT version()");
    if (!result.status || !result.store || result.store->rowCount() < 1 || result.store->columnCount() < 1)
        return {};
    return result.store->text(0, 0, resultset::TextForm::Full);
}

// Opens and closes one connection with the system's driver on a thread of
// its own, so that a cancel can let the caller go at once; the connection
// still running then ends on its own.
std::int32_t runTest(forms::FormService &service, const drivers::ConnectionSettings &settings)
{
    auto run = std::make_shared<TestRun>();
    {
        std::lock_guard locker(runsLock);
        runs[&service] = run;
    }
    std::thread([run, settings] {
        drivers::Status status;
        std::string version;
        std::unique_ptr<drivers::DriverConnection> connection = drivers::DriverRegistry::open(settings, status);
        if (connection) {
            version = versionOf(*connection, settings.connType);
            connection->close();
        } else if (status.ok) {
            status = drivers::Status::failure("The connection could not be opened.");
        }
        std::lock_guard locker(run->lock);
        run->status = status;
        run->version = version;
        run->done = true;
        run->changed.notify_all();
    }).detach();

    std::unique_lock waiting(run->lock);
    run->changed.wait(waiting, [&] { return run->done || run->cancelled; });
    const bool cancelled = run->cancelled && !run->done;
    const drivers::Status status = run->status;
    const std::string version = run->version;
    waiting.unlock();
    {
        std::lock_guard locker(runsLock);
        const auto found = runs.find(&service);
        if (found != runs.end() && found->second == run)
            runs.erase(found);
    }
    if (cancelled)
        return TestUnknown;
    if (!status)
        return fail(service, status);
    {
        std::unique_lock locker(ObjectStore::instance().lock());
        if (KorObject *working = ObjectStore::instance().findLocked(service.workingCopy()))
            db::setText(*working, db::ServerProp::ServerVersionStr, version);
    }
    return DatabaseSuccess;
}

// Makes an empty SQLite 3 database at path, which must not exist.
bool createSQLite3File(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        forms::showError("The database file \"%s\" cannot be created.", {path});
        return false;
    }
    ::close(fd);
    sqlite3 *db = nullptr;
    bool made = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // Writing once gives the file SQLite's header, so that it is recognised
    // as a database from now on.
    made = made && sqlite3_exec(db, "CREATE TABLE zelmora_new_file(a); DROP TABLE zelmora_new_file;", nullptr,
                                nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    if (!made) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        forms::showError("The database file \"%s\" could not be created.", {path});
    }
    return made;
}

// A connection is named by property 0 and saved into the connections of a
// project.
void defineConnectionDesignRules()
{
    static std::once_flag defined;
    std::call_once(defined, [] {
        for (std::uint32_t type = Server_CONCEPTUAL; type < Server_UNKNOWN; ++type) {
            if (!kinds::isServer(type))
                continue;
            forms::DesignRules rules;
            rules.nameProperty = db::ServerProp::Name;
            rules.listInParent = [](std::uint32_t parentType) -> std::int32_t {
                return parentType == Project ? std::int32_t(db::ProjectProp::Children) : -1;
            };
            forms::defineDesignRules(type, std::move(rules));
        }
    });
}

} // namespace

std::uint32_t connTypeOfFormType(std::uint32_t formType)
{
    switch (formType) {
    case FormTypeConnForm_MYSQL: return ccMYSQL;
    case FormTypeConnForm_MARIADB: return ccMARIADB;
    case FormTypeConnForm_MONGODB: return ccMONGODB;
    case FormTypeConnForm_REDIS: return ccREDIS;
    case FormTypeConnForm_PGSQL: return ccPGSQL;
    case FormTypeConnForm_MSSQL: return ccMSSQL;
    case FormTypeConnForm_ODBC: return ccODBC;
    case FormTypeConnForm_ORA: return ccORA;
    case FormTypeConnForm_SNOWFLAKE: return ccSNOWFLAKE;
    case FormTypeConnForm_SQLITE: return ccSQLITE;
    case FormTypeConnForm_DAMENG: return ccDAMENG;
    default: return ccUnknown;
    }
}

void completeWorkingCopy(forms::FormService &service)
{
    const auto connType = TCCConnType(connTypeOfFormType(service.formType()));
    if (connType == ccUnknown)
        return;
    defineConnectionDesignRules();
    std::lock_guard serial(completionLock);
    if (connType == ccSQLITE)
        ensureFileChoiceProperty(service.formObject());
    void *working = service.workingCopy();
    if (!working)
        return;
    bool hasSettings = false;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *object = ObjectStore::instance().findLocked(working);
        if (!object || !kinds::isServer(object->type()))
            return;
        hasSettings = db::handleOf(*object, db::ServerProp::Settings) != nullptr;
    }
    // Kept until the copy's handles point at its own objects.
    std::shared_ptr<KorObject> defaults;
    if (!hasSettings) {
        // A new connection: the default settings of its system, made under
        // the copy itself.
        defaults = servers::makeServer(connType, nullptr);
        void *defaultSettings = nullptr;
        if (defaults) {
            std::shared_lock locker(ObjectStore::instance().lock());
            defaultSettings = db::handleOf(*defaults, db::ServerProp::Settings);
        }
        std::shared_ptr<KorObject> own;
        if (const std::optional<forms::ObjectCopy> copy =
                defaultSettings ? forms::copyOf(defaultSettings) : std::nullopt) {
            std::shared_ptr<KorObject> parent;
            {
                std::shared_lock locker(ObjectStore::instance().lock());
                parent = db::sharedOf(ObjectStore::instance().findLocked(working));
            }
            if (parent)
                own = forms::make(*copy, parent.get());
        }
        if (own) {
            std::unique_lock locker(ObjectStore::instance().lock());
            if (KorObject *object = ObjectStore::instance().findLocked(working)) {
                if (ObjectElements *held = db::listOf(*object, db::ServerProp::HeldSettings))
                    held->push_back(own);
                db::setHandle(*object, db::ServerProp::Settings, own.get());
                db::setHandle(*object, db::ServerProp::DefaultSettings, own.get());
                if (!object->connectionFacts())
                    object->setConnectionFacts(*defaults->connectionFacts());
            }
        }
    }
    redirectIntoItself(working);
    if (void *saved = service.contextObject())
        redirectIntoItself(saved);
}

void *settingsHandleOf(forms::FormService &service, void *profile)
{
    completeWorkingCopy(service);
    std::shared_lock locker(ObjectStore::instance().lock());
    return settingsOfLocked(service, profile);
}

void setDirtyObjectUpdatedCallback(forms::FormService &service, DirtyObjectUpdatedFn callback)
{
    {
        std::lock_guard locker(callbacksLock);
        if (callback)
            callbacks[&service] = {service.context(), callback};
        else
            callbacks.erase(&service);
    }
    service.setDirtyObjectUpdatedCallback(callback ? &dirtyObjectUpdated : nullptr);
}

// The discovered members in place of the settings' member list, each with
// whether it answered and its role; the set's name is kept where the
// settings have none.
bool storeMembers(forms::FormService &service, const std::vector<drivers::DiscoveredMember> &found,
                  const std::string &setName, servers::System system)
{
    using servers::Setting;
    const auto number = [system](Setting setting) { return servers::settingNumber(setting, system); };
    std::shared_ptr<KorObject> held;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        held = db::sharedOf(settingsOfLocked(service, nullptr));
    }
    if (!held)
        return false;
    // Objects enter the live set on their own, so they are made before the lock.
    std::vector<std::shared_ptr<KorObject>> entries;
    for (const drivers::DiscoveredMember &member : found) {
        std::shared_ptr<KorObject> entry = ObjectStore::create(ServerSettingsMemberEntry, held.get());
        db::setText(*entry, servers::MemberEntryProp::Hostname, member.host);
        db::setUInt(*entry, servers::MemberEntryProp::Port, std::uint32_t(member.port));
        db::setInt(*entry, servers::MemberEntryProp::Status,
                   member.reachable ? ServerSettingsMemberStatusOnline : ServerSettingsMemberStatusOffline);
        db::setText(*entry, servers::MemberEntryProp::State, member.state);
        entries.push_back(std::move(entry));
    }
    std::unique_lock locker(ObjectStore::instance().lock());
    ObjectElements *members = db::listOf(*held, number(Setting::MemberList));
    if (!members)
        return false;
    // The editor may still hold the handles of the entries replaced here.
    ObjectStore::instance().keepAsGarbageLocked(service.context(), std::move(*members));
    members->assign(entries.begin(), entries.end());
    if (number(Setting::ReplicaSetName) >= 0 && db::textOf(*held, number(Setting::ReplicaSetName)).empty())
        db::setText(*held, number(Setting::ReplicaSetName), setName);
    return true;
}

bool discoverMembers(forms::FormService &service)
{
    completeWorkingCopy(service);
    const auto connType = TCCConnType(connTypeOfFormType(service.formType()));
    if (connType == ccUnknown || !service.workingCopy()) {
        forms::showError("There is no connection whose members could be discovered.");
        return false;
    }
    // A MongoDB replica set names its members to whoever asks; each host
    // of a PostgreSQL multi-host connection is asked for its own role.
    if (connType != ccMONGODB && connType != ccPGSQL) {
        forms::showError("Discovering members is not available for %s connections.",
                         {drivers::systemName(connType)});
        return false;
    }
    const std::optional<drivers::ConnectionSettings> settings = serverSettingsOf(service, nullptr, connType);
    if (!settings) {
        forms::showError("There is no connection whose members could be discovered.");
        return false;
    }
    // Each member would need a tunnel of its own; asking them directly would
    // go round the tunnel the connection asks for.
    if (settings->ssh.use || settings->useHttp) {
        forms::showError("The members of a connection through a tunnel cannot be discovered; enter them by hand.");
        return false;
    }
    if (connType == ccPGSQL) {
        std::vector<drivers::DiscoveredMember> found;
        if (const drivers::Status status = drivers::postgres::discoverMembers(*settings, found); !status) {
            forms::showError(status.message);
            return false;
        }
        return storeMembers(service, found, {}, servers::System::PGSQL);
    }
    if (settings->srv) {
        forms::showError("The members of a connection through an SRV record come from its DNS record; there are "
                         "none to discover.");
        return false;
    }
    drivers::MongoReplicaSet set;
    if (const drivers::Status status = drivers::discoverReplicaSet(*settings, set); !status) {
        forms::showError(status.message);
        return false;
    }
    if (set.name.empty()) {
        forms::showError("The server belongs to no replica set: there are no members to discover.");
        return false;
    }
    return storeMembers(service, set.members, set.name, servers::System::MONGODB);
}

namespace {

std::int32_t testWithSecrets(forms::FormService &service, void *profile, TCCConnType connType)
{
    if (connType != ccSQLITE) {
        // A system is tested by its driver once libkor has one; until then
        // its settings can still be saved.
        if (!drivers::DriverRegistry::driverFor(connType))
            return fail(service, (connType == ccORA ? drivers::DriverRegistry::unsupportedMessage(connType) + " "
                                                    : drivers::systemName(connType) +
                                                          " client library not available on this computer. ") +
                                     "The connection settings can still be saved.");
        const std::optional<drivers::ConnectionSettings> settings = serverSettingsOf(service, profile, connType);
        if (!settings)
            return fail(service, "There is no connection to test.");
        const std::string &target = connType == ccODBC ? settings->dataSourceName : settings->host;
        post(service, TestMessageChanged, "Connecting to \"" + target + "\"...");
        return runTest(service, *settings);
    }

    switch (fileChoiceOf(service)) {
    case NewSQLite2File:
        return fail(service, "SQLite 2 database files are not supported. Choose an existing file or a new "
                             "SQLite 3 file.");
    case NewSQLite3File:
        return fail(service, "The new SQLite 3 database file is created when the connection is saved.");
    default: break;
    }

    void *held = nullptr;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        held = settingsOfLocked(service, profile);
    }
    drivers::ConnectionSettings settings = db::sqliteSettingsOf(held);
    // Testing never changes the file; a missing file is refused, never made.
    settings.readOnly = true;
    post(service, TestMessageChanged, "Connecting to \"" + settings.database + "\"...");

    return runTest(service, settings);
}

// Asks for the secrets the tested profile keeps none of; "save" puts what
// is typed into the working copy.
drivers::Status askTestSecrets(forms::FormService &service, void *profile, TCCConnType connType,
                               KorPopAskConnPasswordDialogFn ask, void *&held)
{
    std::string name;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        held = settingsOfLocked(service, profile);
        if (KorObject *working = ObjectStore::instance().findLocked(service.workingCopy()))
            name = db::textOf(*working, db::ServerProp::Name);
    }
    if (!held)
        return drivers::Status::success();
    return db::askSecretsIfNeeded(held, connType, name, ask, AskPasswordDialogTypeTestConnection);
}

} // namespace

std::int32_t testConnection(forms::FormService &service, void *profile, KorPopAskConnPasswordDialogFn ask)
{
    completeWorkingCopy(service);
    const auto connType = TCCConnType(connTypeOfFormType(service.formType()));
    if (connType == ccUnknown || !service.workingCopy())
        return fail(service, "There is no connection to test.");
    // Only a test that opens something asks; the others fail below with
    // their reason.
    const std::int32_t choice = connType == ccSQLITE ? fileChoiceOf(service) : -1;
    const bool opens = connType == ccSQLITE ? choice != NewSQLite2File && choice != NewSQLite3File
                                            : drivers::DriverRegistry::driverFor(connType) != nullptr;
    void *asked = nullptr;
    if (opens) {
        if (const drivers::Status status = askTestSecrets(service, profile, connType, ask, asked); !status)
            return db::isPasswordNotGiven(status) ? fail(service, "Test cancelled: no password was given.")
                                                  : fail(service, status);
    }
    const std::int32_t result = testWithSecrets(service, profile, connType);
    // The secrets a server took serve its account from now on, as those
    // typed at any other prompt do: the saved connection opens and expands
    // without asking again. Ones it did not take are asked again.
    if (asked && result != DatabaseSuccess)
        db::forgetTypedPasswordOf(asked);
    return result;
}

void cancelTestConnection(forms::FormService &service)
{
    std::shared_ptr<TestRun> run;
    {
        std::lock_guard locker(runsLock);
        const auto found = runs.find(&service);
        if (found != runs.end())
            run = found->second;
    }
    if (!run)
        return;
    std::lock_guard locker(run->lock);
    run->cancelled = true;
    run->changed.notify_all();
}

void updateParent(forms::FormService &service, void *parent)
{
    service.changeWorkingCopyParent(parent);
    completeWorkingCopy(service);
}

namespace {

// Uploads the working copy when it is saved into a cloud project; the
// answer to give instead of saving when the cloud refused it, nothing
// otherwise. uuid names the cloud's connection after an upload.
std::optional<std::int32_t> uploadIntoCloudProject(forms::FormService &service, bool saveAs, std::string &uuid)
{
    void *working = service.workingCopy();
    void *project = working ? korlib::tree::parentOf(working) : nullptr;
    if (!project || !cloud::isCloudProject(project))
        return std::nullopt;
    const bool inPlace = !saveAs && service.mode() == forms::DesignMode::ExistingObject;
    std::string name, projectName;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *copy = ObjectStore::instance().findLocked(working);
        name = copy ? db::textOf(*copy, db::ServerProp::Name) : std::string();
        if (KorObject *holder = ObjectStore::instance().findLocked(project))
            projectName = db::textOf(*holder, db::ProjectProp::Name);
        KorObject *designed = inPlace ? ObjectStore::instance().findLocked(service.contextObject()) : nullptr;
        if (designed && db::boolOf(*designed, db::ServerProp::IsCloudObject))
            uuid = db::textOf(*designed, db::ServerProp::CloudObjectUUID);
    }
    // A name the project has already: the save says so, and nothing goes up.
    if (!inPlace) {
        const std::vector<std::string> taken =
            forms::textsInList(project, db::ProjectProp::Children, db::ServerProp::Name, nullptr);
        if (std::find(taken.begin(), taken.end(), name) != taken.end())
            return std::nullopt;
    }
    std::string error;
    if (!cloud::uploadConnection(service.context(), project, working, uuid, error)) {
        uuid.clear();
        forms::showError("The connection \"%s\" could not be saved into the cloud project \"%s\": %s",
                         {name, projectName, error});
        return forms::SaveFail;
    }
    return std::nullopt;
}

} // namespace

std::int32_t save(forms::FormService &service, bool saveAs)
{
    completeWorkingCopy(service);
    // The new SQLite 3 file to make, once everything else is in order.
    std::optional<std::string> newFile;
    bool encrypted = false;
    std::string encryptionKey;
    drivers::CipherFileFormat cipherFormat;
    if (connTypeOfFormType(service.formType()) == ccSQLITE) {
        const std::int32_t choice = fileChoiceOf(service);
        const std::string file = databaseFileOf(service, nullptr);
        if (choice == NewSQLite2File) {
            forms::showError("A new SQLite 2 database file cannot be created: SQLite 2 is not supported. Choose "
                             "an existing file or a new SQLite 3 file.");
            return forms::SaveFail;
        }
        if (choice == NewSQLite3File) {
            std::error_code error;
            if (file.empty()) {
                forms::showError("No database file is given.");
                return forms::SaveFail;
            }
            if (std::filesystem::exists(file, error)) {
                forms::showError("The file \"%s\" exists already. A new SQLite 3 database is never written over an "
                                 "existing file.",
                                 {file});
                return forms::SaveFail;
            }
            void *held = nullptr;
            {
                std::shared_lock locker(ObjectStore::instance().lock());
                held = settingsOfLocked(service, nullptr);
            }
            const drivers::ConnectionSettings settings = db::sqliteSettingsOf(held);
            // An encrypted database is encrypted from its first page on.
            if (settings.encrypted && settings.encryptionKey.empty()) {
                forms::showError("A new encrypted database needs a password.");
                return forms::SaveFail;
            }
            newFile = file;
            encrypted = settings.encrypted;
            encryptionKey = settings.encryptionKey;
            cipherFormat = drivers::cipherFileFormatOf(settings.cipherName, settings.cipherLegacyPageSize);
        }
    }
    // Every list shows and orders a connection by its display name, which
    // is its name.
    db::commit(service.context(), [&](ObjectElements &) {
        if (KorObject *copy = ObjectStore::instance().findLocked(service.workingCopy()))
            db::setText(*copy, db::ServerProp::DisplayName, db::textOf(*copy, db::ServerProp::Name));
    });
    // Into a cloud project the connection goes up first: a save the cloud
    // refuses changes nothing (no file is made either), and the editor keeps
    // what was entered.
    std::string cloudUUID;
    if (const std::optional<std::int32_t> refused = uploadIntoCloudProject(service, saveAs, cloudUUID))
        return *refused;
    if (newFile && encrypted) {
        const drivers::Status made = drivers::sqlite::createEncryptedDatabaseFile(*newFile, encryptionKey, cipherFormat);
        if (!made) {
            forms::showError("The encrypted database file \"%s\" could not be created: %s", {*newFile, made.message});
            return forms::SaveFail;
        }
    } else if (newFile && !createSQLite3File(*newFile)) {
        return forms::SaveFail;
    }
    const std::int32_t result = service.save(saveAs);
    if (result == forms::SaveSuccess && !cloudUUID.empty())
        cloud::adoptUploadedConnection(service.context(), service.contextObject(), cloudUUID);
    if (result == forms::SaveSuccess) {
        completeWorkingCopy(service);
        // The saved connection is on disk before the editor hears of it.
        // The folders name their connections: a renamed one stays in its folder.
        std::string error;
        if (!localfile::save(service.context(), error) || !vgroups::save(service.context(), error))
            forms::showError(error);
        // Lists of the project (the connection manager's) follow the save.
        if (void *saved = service.contextObject())
            db::postListFetched(service.context(), korlib::tree::parentOf(saved),
                                korlib::tree::typeOf(saved).value_or(Server_UNKNOWN));
    }
    return result;
}

namespace {

// The way from root down to target, when root holds target; the caller
// holds the store's lock.
bool pathBelow(KorObject &root, KorObject *target, Path &path)
{
    path.clear();
    while (target && target != &root) {
        KorObject *parent = target->parent();
        const auto place = parent ? placeIn(*parent, target) : std::nullopt;
        if (!place)
            return false;
        path.insert(path.begin(), *place);
        target = parent;
    }
    return target == &root;
}

// Points every handle below copy that leads into source at the object in
// the same place below copy, so that a copied profile owns its SSL and
// tunnel objects instead of sharing the original's.
void redirectCopy(KorObject &object, KorObject &copy, KorObject &source)
{
    object.properties().forEachChanged([&](std::int32_t, StoredValue &value) {
        if (auto *handle = std::get_if<HandleRef>(&value)) {
            KorObject *target = handle->handle ? ObjectStore::instance().findLocked(handle->handle) : nullptr;
            Path path;
            if (target && pathBelow(source, target, path))
                if (KorObject *own = followPath(copy, path))
                    handle->handle = own;
        } else if (auto *list = std::get_if<ObjectElements>(&value)) {
            for (const std::shared_ptr<KorObject> &element : *list)
                redirectCopy(*element, copy, source);
        }
    });
}

// The working copy's settings object behind profile: its default settings
// or one of its saved profiles; nullptr for anything else. The caller holds
// the store's lock.
KorObject *ownProfileLocked(forms::FormService &service, void *profile, KorObject *&working)
{
    working = ObjectStore::instance().findLocked(service.workingCopy());
    if (!working || !profile)
        return nullptr;
    if (db::handleOf(*working, db::ServerProp::DefaultSettings) == profile)
        return ObjectStore::instance().findLocked(profile);
    if (ObjectElements *profiles = db::listOf(*working, db::ServerProp::Profiles))
        for (const std::shared_ptr<KorObject> &element : *profiles)
            if (element.get() == profile)
                return element.get();
    return nullptr;
}

std::vector<std::string> profileNamesLocked(KorObject &working, const void *except)
{
    std::vector<std::string> names;
    if (ObjectElements *profiles = db::listOf(working, db::ServerProp::Profiles))
        for (const std::shared_ptr<KorObject> &element : *profiles)
            if (element.get() != except)
                names.push_back(db::textOf(*element, servers::SettingsProp::Name));
    return names;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trimmedCopy(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

void *duplicateProfile(forms::FormService &service, void *profile)
{
    completeWorkingCopy(service);
    std::shared_ptr<KorObject> owner;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *working = nullptr;
        if (!ownProfileLocked(service, profile, working))
            return nullptr;
        owner = db::sharedOf(working);
        if (!owner)
            return nullptr;
    }
    const std::optional<forms::ObjectCopy> copy = forms::copyOf(profile);
    std::shared_ptr<KorObject> made = copy ? forms::make(*copy, owner.get()) : nullptr;
    if (!made)
        return nullptr;
    std::unique_lock locker(ObjectStore::instance().lock());
    KorObject *working = nullptr;
    KorObject *source = ownProfileLocked(service, profile, working);
    ObjectElements *profiles = working == owner.get() ? db::listOf(*working, db::ServerProp::Profiles) : nullptr;
    if (!source || !profiles)
        return nullptr;
    redirectCopy(*made, *made, *source);
    // A fresh name that no other profile has: "Profile 1", "Profile 2" ...
    const std::vector<std::string> names = profileNamesLocked(*working, nullptr);
    std::string name;
    for (int number = 1;; ++number) {
        name = "Profile " + std::to_string(number);
        if (std::none_of(names.begin(), names.end(), [&](const std::string &other) { return sameName(other, name); }))
            break;
    }
    db::setText(*made, servers::SettingsProp::Name, name);
    profiles->push_back(made);
    return made.get();
}

void *addProfile(forms::FormService &service)
{
    completeWorkingCopy(service);
    void *defaults = nullptr;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (KorObject *working = ObjectStore::instance().findLocked(service.workingCopy()))
            defaults = db::handleOf(*working, db::ServerProp::DefaultSettings);
    }
    return defaults ? duplicateProfile(service, defaults) : nullptr;
}

bool renameProfile(forms::FormService &service, void *profile, const std::string &newName)
{
    const std::string name = trimmedCopy(newName);
    std::unique_lock locker(ObjectStore::instance().lock());
    KorObject *working = nullptr;
    KorObject *target = ownProfileLocked(service, profile, working);
    // The default settings keep their fixed name.
    if (!target || name.empty() || db::handleOf(*working, db::ServerProp::DefaultSettings) == profile)
        return false;
    const std::vector<std::string> names = profileNamesLocked(*working, profile);
    if (std::any_of(names.begin(), names.end(), [&](const std::string &other) { return sameName(other, name); }))
        return false;
    db::setText(*target, servers::SettingsProp::Name, name);
    return true;
}

void forget(const void *formService)
{
    std::lock_guard locker(callbacksLock);
    callbacks.erase(formService);
}

} // namespace korlib::connform
