/*
 * Builds connection objects together with their default settings, and describes the numbered
 * properties that both carry on each database system. makeServer finds the system for a connection
 * type, makes sure the kinds are defined, then creates the connection, its settings and the
 * settings' sub-objects, and ties them together. Functions whose names end in Locked expect the
 * caller to hold the store's lock; makeServer, makeSettings, completeSettings and
 * defaultsBesideKeptProfile take it themselves and must be called without it. Objects are owned
 * through lists of shared pointers, while the handle properties beside those lists only point at
 * them.
 */
#include "ServerObjects.h"

#include "store/ObjectKinds.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <optional>
#include <utility>
#include <vector>

namespace korlib::servers {

using namespace libkorInterface;
using K = PropertyKind;

namespace {

using enum System;

struct SystemTypes {
    TCCConnType connType;
    std::uint32_t serverType;
    std::uint32_t settingsType;
};

// The rows stand in the order of System: systemTypes indexes them by system, and the lookups
// further down turn a row's position back into a System. A row out of place would give a system
// the types of another.
const SystemTypes systemTypeRows[SystemCount] = {
    {ccMYSQL, Server_MYSQL, ServerSettings_MYSQL},       {ccMARIADB, Server_MARIADB, ServerSettings_MARIADB},
    {ccPGSQL, Server_PGSQL, ServerSettings_PGSQL},       {ccORA, Server_ORA, ServerSettings_ORA},
    {ccMSSQL, Server_MSSQL, ServerSettings_MSSQL},       {ccSQLITE, Server_SQLITE, ServerSettings_SQLITE},
    {ccMONGODB, Server_MONGODB, ServerSettings_MONGODB}, {ccREDIS, Server_REDIS, ServerSettings_REDIS},
    {ccODBC, Server_ODBC, ServerSettings_ODBC},          {ccSNOWFLAKE, Server_SNOWFLAKE, ServerSettings_SNOWFLAKE},
    {ccDAMENG, Server_DAMENG, ServerSettings_DAMENG},
};

const SystemTypes &systemTypes(System system) { return systemTypeRows[std::size_t(system)]; }

// ---- Settings objects

std::vector<PropertyDefinition> settingsProperties(System system)
{
    // The head that every system's settings share.
    std::vector<PropertyDefinition> properties = {
        {0, K::Text},   {1, K::Text},  {2, K::Text},   {3, K::UInt32}, {4, K::Text},   {5, K::Bool},
        {6, K::Text},   {7, K::Text},  {8, K::Text},   {9, K::Int64},  {10, K::Int64}, {11, K::Int64},
        {12, K::Text},  {13, K::Text}, {14, K::Text},  {15, K::Bool},  {16, K::Int32},
        {SettingsProp::HeldParts, K::ObjectList},
    };
    // A negative number marks a setting that the system lacks, so the property is left out.
    // Numbers differ by system, which is why code elsewhere asks settingNumber and does not assume
    // one.
    for (const SettingRow &row : settingRows) {
        if (row.numbers[std::size_t(system)] >= 0)
            properties.push_back({row.numbers[std::size_t(system)], row.kind});
    }
    return properties;
}

// The type of the sub-object of a settings row on a system.
std::uint32_t subObjectType(Setting row, System system)
{
    // Needs a case for each row that settingsParts lists, or that part would be created with the
    // type Unknown. Any system but REDIS that has a compatibility row gets the MySQL type.
    switch (row) {
    case Setting::HTTPTunnel: return HTTPTunnel;
    case Setting::SSHTunnel: return SSHTunnel;
    case Setting::SSL:
    case Setting::SentinelSSL: return SSL;
    case Setting::Compatibility: return system == REDIS ? ServerCompatibility_REDIS : ServerCompatibility_MYSQL;
    default: return Unknown;
    }
}

// The port that a server of each system listens on out of the box, in the
// column order of System; 0 for a system reached without one.
constexpr std::uint32_t defaultPorts[SystemCount] = {3306, 3306, 5432, 1521, 1433, 0, 27017, 6379, 0, 0, 5236};
constexpr std::uint32_t DefaultSentinelPort = 26379;
constexpr std::uint32_t DefaultSSHPort = 22;

// A new settings object starts at its system's usual ports, so that a new
// connection needs only its host. The caller holds the store's lock.
void applyDefaultPortsLocked(PropertySet &properties, System system)
{
    // Writes nothing when the system lacks the setting or has no usual port. On PGSQL the port
    // becomes 5432; on SQLITE the table gives 0, so the value stays as it was.
    const auto set = [&](Setting row, std::uint32_t port) {
        const std::int32_t number = settingNumber(row, system);
        if (number < 0 || port == 0)
            return;
        if (StoredValue *value = properties.change(number))
            *value = port;
    };
    set(Setting::Port, defaultPorts[std::size_t(system)]);
    set(Setting::SentinelPortMain, DefaultSentinelPort);
}

// Makes the sub-objects of a new settings object of system and points its
// handle properties at them; the object holds them in HeldParts.
void completeSettings(KorObject &settings, System system)
{
    // The parts are created before the lock is taken and attached under it. Each has the settings
    // object as its parent.
    std::vector<std::pair<std::int32_t, std::shared_ptr<KorObject>>> parts;
    for (const SettingsPart &part : settingsParts(system))
        parts.emplace_back(part.handle, ObjectStore::create(part.type, &settings));
    ObjectStore &store = ObjectStore::instance();
    std::unique_lock locker(store.lock());
    PropertySet &properties = settings.properties();
    applyDefaultPortsLocked(properties, system);
    auto *held = properties.change(SettingsProp::HeldParts);
    auto *list = held ? std::get_if<ObjectElements>(held) : nullptr;
    if (!list)
        return; // the parts go after the lock with parts
    for (auto &[number, part] : parts) {
        if (StoredValue *value = properties.change(number)) {
            if (auto *handle = std::get_if<HandleRef>(value))
                handle->handle = part.get();
        }
        // The move empties part, so the handle above has to be set first. From here on the list
        // keeps the part alive for that handle.
        list->push_back(std::move(part));
    }
}

std::shared_ptr<KorObject> makeSettings(System system, KorObject *server)
{
    // Made past the kinds, so that the numbers are those of the system even
    // when a test described the settings type otherwise meanwhile.
    auto settings = std::make_shared<KorObject>(systemTypes(system).settingsType, server);
    {
        // This scope ends before completeSettings, which locks the store again. The properties
        // must be in place by then, because it looks up the ports, the handles and HeldParts among
        // them.
        std::unique_lock locker(ObjectStore::instance().lock());
        settings->properties() = PropertySet(settingsProperties(system));
    }
    completeSettings(*settings, system);
    return settings;
}

// ---- Sub-objects and entries

// The number of the SSH tunnel's port.
constexpr std::int32_t SSHTunnelPort = SshTunnelProp::Port;

ObjectKind sshTunnelKind()
{
    ObjectKind kind{{{0, K::Text}, {SSHTunnelPort, K::UInt32}, {2, K::Text}, {3, K::Int32}, {4, K::Text}, {5, K::Bool},
                     {6, K::Text}, {7, K::Bool}, {8, K::Text}},
                    {}};
    // The number has to be one the kind lists above, which is why the port goes by a shared name
    // in both places.
    kind.newValues = {{SSHTunnelPort, DefaultSSHPort}};
    return kind;
}

ObjectKind httpTunnelKind()
{
    return {{{0, K::Text}, {1, K::Bool}, {2, K::Bool}, {3, K::Text}, {4, K::Text}, {5, K::Bool}, {6, K::Bool},
             {7, K::Text}, {8, K::Text}, {9, K::Text}, {10, K::Text}, {11, K::Bool}, {12, K::Text}, {13, K::UInt32},
             {14, K::Text}, {15, K::Text}, {16, K::Bool}},
            {}};
}

// The number of the SSL options' "verify the server certificate" switch.
constexpr std::int32_t SSLVerifyCAName = 7;

ObjectKind sslKind()
{
    ObjectKind kind{{{0, K::Bool}, {1, K::Text}, {2, K::Text}, {3, K::Text}, {4, K::Bool}, {5, K::Text}, {6, K::Text},
                     {SSLVerifyCAName, K::Bool}, {8, K::Bool}, {9, K::Bool}, {10, K::Text}, {11, K::Text},
                     {12, K::Text}, {13, K::Text}},
                    {}};
    // Certificates are checked unless the user turns it off; accepting any
    // certificate or a wrong host name (8, 9) starts off.
    kind.newValues = {{SSLVerifyCAName, true}};
    return kind;
}

ObjectKind compatibilityMySQLKind()
{
    return {{{0, K::Bool}, {1, K::Int32}, {2, K::Bool}, {3, K::Text}, {4, K::Bool}, {5, K::Bool}, {6, K::Bool},
             {7, K::Int32}, {8, K::Bool}, {9, K::Int32}},
            {}};
}

ObjectKind compatibilityRedisKind() { return {{{0, K::Bool}, {1, K::Int32}}, {}}; }

ObjectKind memberEntryKind()
{
    using namespace MemberEntryProp;
    return {{{Hostname, K::Text}, {Port, K::UInt32}, {Status, K::Int32}, {State, K::Text}}, {}};
}

ObjectKind customDbEntryKind() { return {{{0, K::Text}, {1, K::Bool}}, {}}; }

ObjectKind attachedDbEntryKind()
{
    using namespace AttachedDbEntryProp;
    return {{{Name, K::Text}, {Path, K::Text}, {IsEncrypted, K::Bool}, {EncryptPassword, K::Text}}, {}};
}

// ---- Connections

std::vector<PropertyDefinition> systemServerProperties(std::optional<System> system)
{
    // These are the numbers that every connection has, and the whole answer when no system is
    // given.
    std::vector<PropertyDefinition> properties = {
        {0, K::Text},
        {1, K::Text},
        {2, K::Text},
        {5, K::Text}, // server version
        {7, K::Text}, // HTTP tunnel version
        {8, K::Handle}, // folder
        {ServerProp::ActiveSettings, K::Handle},
        {ServerProp::DefaultSettings, K::Handle},
        {ServerProp::Profiles, K::ObjectList},
        {13, K::ObjectList}, // queries
        {14, K::ObjectList}, // query folders
        {15, K::ObjectList}, // query export profiles
        {16, K::Bool},   // cloud object
        {17, K::Text},   {18, K::Text}, {19, K::Text}, // cloud users
        {20, K::Int64},  {21, K::Int64}, {22, K::Int64},
        {24, K::Text},   // cloud object UUID
        {26, K::Bool},   // present on the cloud server
        {27, K::Int32},  // cloud sync status
        {29, K::Text},   {30, K::Text}, {31, K::Text}, // times
        {32, K::Text},   // settings location
        {33, K::Bool},   {34, K::Bool}, // starred, hidden
        {ServerProp::LabelColor, K::UInt32},
        {36, K::Text},   // remarks
        {37, K::Handle}, // data model
        {ServerProp::HeldSettings, K::ObjectList},
    };
    const auto add = [&](std::initializer_list<PropertyDefinition> more) {
        properties.insert(properties.end(), more.begin(), more.end());
    };
    if (!system)
        return properties;
    // Children, privileges, server-wide lists, editions and system facts.
    switch (*system) {
    // The numbers added here mean different things from system to system: 40 is a handle on MYSQL,
    // an Int32 on PGSQL and an object list on MONGODB. Read one only when the connection's system
    // is known.
    case MYSQL:
        add({{40, K::Handle}, {41, K::ObjectList}, {42, K::ObjectList}, {43, K::ObjectList}, {44, K::Int32},
             {45, K::Int32}, {47, K::Bool}});
        break;
    case MARIADB:
        // The numbers of MYSQL without 47.
        add({{40, K::Handle}, {41, K::ObjectList}, {42, K::ObjectList}, {43, K::ObjectList}, {44, K::Int32},
             {45, K::Int32}});
        break;
    case PGSQL:
        add({{40, K::Int32}, {41, K::ObjectList}, {42, K::ObjectList}, {43, K::ObjectList}, {44, K::ObjectList},
             {45, K::ObjectList}, {46, K::Handle}, {47, K::UInt32}, {49, K::Int32}});
        break;
    case ORA:
        add({{40, K::Int32}, {42, K::Handle}, {43, K::ObjectList}, {44, K::ObjectList}, {45, K::ObjectList},
             {46, K::Handle}, {47, K::ObjectList}, {48, K::ObjectList}, {49, K::ObjectList}, {50, K::ObjectList},
             {51, K::ObjectList}});
        break;
    case MSSQL:
        add({{40, K::Int32}, {41, K::Int32}, {45, K::ObjectList}, {46, K::ObjectList}, {47, K::ObjectList},
             {48, K::ObjectList}, {49, K::ObjectList}, {50, K::ObjectList}, {51, K::ObjectList}, {52, K::Handle}});
        break;
    case SQLITE:
        add({{40, K::Int32}, {41, K::ObjectList}, {42, K::ObjectList}});
        break;
    case MONGODB:
        add({{40, K::ObjectList}, {41, K::Handle}, {42, K::ObjectList}});
        break;
    case REDIS:
        add({{40, K::ObjectList}, {42, K::ObjectList}, {43, K::ObjectList}, {44, K::ObjectList},
             {45, K::ObjectList}});
        break;
    case ODBC:
        add({{40, K::ObjectList}, {41, K::Handle}, {ServerProp::HeldDefaultCatalog, K::ObjectList}});
        break;
    case SNOWFLAKE:
        add({{40, K::ObjectList}, {41, K::Handle}, {43, K::Text}, {44, K::Text}, {45, K::Text}, {46, K::Text},
             {47, K::Text}, {48, K::Handle}, {50, K::ObjectList}, {51, K::ObjectList}});
        break;
    case DAMENG:
        add({{40, K::ObjectList}, {41, K::Handle}, {43, K::Int32}, {44, K::Int32}, {45, K::Bool}, {48, K::Handle},
             {49, K::ObjectList}, {51, K::ObjectList}, {52, K::ObjectList}});
        break;
    }
    return properties;
}

// ---- The kinds

struct Described {
    // Guards kinds, and is held for the whole of ensureServerKinds so that two threads can't both
    // do the first definition.
    std::mutex lock;
    // The kinds as they were last defined here, by object type. The pointers are the ones
    // kinds::of gave back, so comparing them shows whether a type has been defined anew since.
    std::map<std::uint32_t, std::shared_ptr<const ObjectKind>> kinds;
};

Described &described()
{
    static Described made;
    return made;
}

// Makes a fresh description of each settings type, one per system, and of the sub-object and entry
// types that they share. Nothing is registered here; ensureServerKinds does that.
std::map<std::uint32_t, ObjectKind> wantedKinds()
{
    std::map<std::uint32_t, ObjectKind> kinds;
    for (std::size_t index = 0; index < SystemCount; ++index) {
        const System system = System(index);
        // The same property list that makeSettings uses, so settings made through the kinds and
        // past them carry the same numbers.
        ObjectKind kind{settingsProperties(system), {}};
        // Listed as first values too, so that what writes settings down
        // knows a port set to nothing from one left at its default.
        for (const auto &[row, port] : {std::pair{Setting::Port, defaultPorts[index]},
                                        std::pair{Setting::SentinelPortMain, DefaultSentinelPort}})
            if (const std::int32_t number = settingNumber(row, system); number >= 0 && port != 0)
                kind.newValues.emplace_back(number, port);
        // The system is captured by value, since the function is kept with the kind and runs long
        // after this loop has ended. It does for settings made through the kinds what makeSettings
        // does by calling completeSettings directly.
        kind.completeNew = [system](KorObject &settings) { completeSettings(settings, system); };
        kinds.emplace(systemTypes(system).settingsType, std::move(kind));
    }
    kinds.emplace(SSHTunnel, sshTunnelKind());
    kinds.emplace(HTTPTunnel, httpTunnelKind());
    kinds.emplace(SSL, sslKind());
    kinds.emplace(ServerCompatibility_MYSQL, compatibilityMySQLKind());
    kinds.emplace(ServerCompatibility_REDIS, compatibilityRedisKind());
    kinds.emplace(ServerSettingsMemberEntry, memberEntryKind());
    kinds.emplace(ServerSettingsCustomDbEntry, customDbEntryKind());
    kinds.emplace(ServerSettingsAttachedDbEntry, attachedDbEntryKind());
    return kinds;
}

} // namespace

// Gives the handle number and the object type of each sub-object that the system's settings have.
// The order of the rows here is also the order in which completeSettings puts the parts in
// HeldParts.
std::vector<SettingsPart> settingsParts(System system)
{
    std::vector<SettingsPart> parts;
    for (Setting row :
         {Setting::HTTPTunnel, Setting::SSHTunnel, Setting::SSL, Setting::Compatibility, Setting::SentinelSSL}) {
        if (const std::int32_t number = settingNumber(row, system); number >= 0)
            parts.push_back({number, subObjectType(row, system)});
    }
    return parts;
}

std::optional<System> systemOfConnType(TCCConnType connType)
{
    for (const SystemTypes &row : systemTypeRows) {
        // The row's distance from the start of the table is the system: ccPGSQL matches the third
        // row, at position 2, which is PGSQL.
        if (row.connType == connType)
            return System(&row - systemTypeRows);
    }
    return std::nullopt;
}

std::uint32_t settingsTypeOf(System system) { return systemTypes(system).settingsType; }

std::optional<System> systemOfServerType(std::uint32_t serverType)
{
    // This type has no row in the table; its connections count as SQLITE ones.
    if (serverType == ChartsFileServer)
        return systemOfConnType(ccSQLITE);
    for (const SystemTypes &row : systemTypeRows) {
        if (row.serverType == serverType)
            return System(&row - systemTypeRows);
    }
    return std::nullopt;
}

// A type that belongs to no system still gets the properties common to all connections, not an
// empty list.
std::vector<PropertyDefinition> serverProperties(std::uint32_t serverType)
{
    return systemServerProperties(systemOfServerType(serverType));
}

// Defines the kinds on the first call and, on later ones, puts back those that were defined
// otherwise meanwhile. It can be called any number of times; when nothing has changed, a call only
// compares pointers.
void ensureServerKinds()
{
    Described &made = described();
    std::lock_guard locker(made.lock);
    if (made.kinds.empty()) {
        for (auto &[type, kind] : wantedKinds()) {
            kinds::define(type, std::move(kind));
            // Asked for again after the definition, because kind has been moved from and the later
            // comparison needs the registered pointer.
            made.kinds[type] = kinds::of(type);
        }
        return;
    }
    for (auto &[type, kind] : made.kinds) {
        if (kinds::of(type) != kind) {
            // A copy is defined, so that the description kept here stays whole for the next time.
            kinds::define(type, ObjectKind(*kind));
            // Without taking the new pointer, the next call would see a difference again and
            // define the kind once more.
            kind = kinds::of(type);
        }
    }
}

// Returns null for a connection type without a row in the table. An objectType of 0 means the
// system's own server type, and extra adds properties after the system's. The caller has to keep
// the returned pointer, as kor_newServer does by handing it to the store.
std::shared_ptr<KorObject> makeServer(TCCConnType connType, KorObject *parent, std::uint32_t objectType,
                                      const std::vector<PropertyDefinition> &extra)
{
    const std::optional<System> system = systemOfConnType(connType);
    if (!system)
        return nullptr;
    // Comes before makeSettings, whose sub-objects are created by type and so need their kinds
    // defined.
    ensureServerKinds();
    // Made past the kinds: the connection's numbers are those of its system.
    auto server = std::make_shared<KorObject>(objectType ? objectType : systemTypes(*system).serverType, parent);
    {
        // The lock is let go at the end of this scope because makeSettings takes it again, then
        // taken once more to attach the settings.
        std::unique_lock locker(ObjectStore::instance().lock());
        std::vector<PropertyDefinition> properties = systemServerProperties(*system);
        properties.insert(properties.end(), extra.begin(), extra.end());
        server->properties() = PropertySet(properties);
        server->setConnectionFacts({std::uint32_t(connType), 0, 0});
    }
    std::shared_ptr<KorObject> settings = makeSettings(*system, server.get());
    std::unique_lock locker(ObjectStore::instance().lock());
    holdDefaultSettingsLocked(*server, settings);
    return server;
}

// Makes the settings both the active and the default ones of the connection. The handles alone
// would not keep the object alive; the entry in HeldSettings does.
void holdDefaultSettingsLocked(KorObject &server, const std::shared_ptr<KorObject> &settings)
{
    PropertySet &properties = server.properties();
    for (std::int32_t number : {ServerProp::ActiveSettings, ServerProp::DefaultSettings}) {
        // get_if gives null for a null pointer as well as for a value of another type, so a
        // connection without the property is passed over.
        if (auto *handle = std::get_if<HandleRef>(properties.change(number)))
            handle->handle = settings.get();
    }
    if (auto *held = std::get_if<ObjectElements>(properties.change(ServerProp::HeldSettings)))
        held->push_back(settings);
}

// Points both handles at the first settings object in HeldSettings. With an empty list, or none,
// both become null, so no old pointer is left in them.
void activateHeldSettingsLocked(KorObject &server)
{
    PropertySet &properties = server.properties();
    const auto *held = std::get_if<ObjectElements>(properties.find(ServerProp::HeldSettings));
    KorObject *settings = held && !held->empty() ? held->front().get() : nullptr;
    for (std::int32_t number : {ServerProp::ActiveSettings, ServerProp::DefaultSettings}) {
        if (auto *handle = std::get_if<HandleRef>(properties.change(number)))
            handle->handle = settings;
    }
}

// Makes fresh default settings for a connection whose first held settings are a profile's, and
// returns null when none are needed. For a connection named "shop", settings named "shop" or
// without a name are its own and give null, while settings named "night" count as a profile. The
// result is not attached yet; that is left to runOnKeptProfileLocked.
std::shared_ptr<KorObject> defaultsBesideKeptProfile(KorObject &server)
{
    std::optional<System> system;
    {
        // Reading needs only the shared lock. It must be released before makeSettings, which takes
        // the lock exclusively, so the system is carried out of the scope.
        std::shared_lock locker(ObjectStore::instance().lock());
        const auto *held = server.properties().findAs<ObjectElements>(ServerProp::HeldSettings);
        const auto *name = held && !held->empty() && held->front()
                               ? held->front()->properties().findAs<StoredText>(SettingsProp::Name)
                               : nullptr;
        // Read back, settings are named after their connection unless they
        // were a profile's.
        const auto *own = server.properties().findAs<StoredText>(ServerProp::Name);
        if (!name || name->bytes.empty() || (own && own->bytes == name->bytes))
            return nullptr;
        system = systemOfServerType(server.type());
    }
    return system ? makeSettings(*system, &server) : nullptr;
}

// Leaves the active handle on the profile and moves only the default one to the new settings. Null
// defaults change nothing, so the result of defaultsBesideKeptProfile can be passed on unchecked.
void runOnKeptProfileLocked(KorObject &server, const std::shared_ptr<KorObject> &defaults)
{
    PropertySet &properties = server.properties();
    auto *held = std::get_if<ObjectElements>(properties.change(ServerProp::HeldSettings));
    auto *handle = std::get_if<HandleRef>(properties.change(ServerProp::DefaultSettings));
    // All three are checked before anything is written, so the list and the handle change together
    // or not at all.
    if (!defaults || !held || !handle)
        return;
    // Added at the end, so the profile stays first, where activateHeldSettingsLocked and
    // defaultsBesideKeptProfile look for it.
    held->push_back(defaults);
    handle->handle = defaults.get();
}

} // namespace korlib::servers
