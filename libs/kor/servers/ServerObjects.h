// Connections of every database system, their settings objects and the
// sub-objects of the settings (tunnels, SSL options, compatibility
// overrides, member, custom-database and attached-database entries), with
// the property numbers that the program's connection and settings classes
// read and write for each system.
//
// A new connection comes with one settings object, its default, which is
// also the active one; saved profiles are added to the connection's profile
// list as new settings objects of the system's settings type, which come
// with their own sub-objects. Certificate checks of new SSL options are on.
// Secrets are stored as the cipher text of the program's cipher (see
// store/PropertyAccess.h). The numbers of the settings are those of
// SettingsMatrix.h.
#pragma once

#include "KorInterface.h"
#include "SettingsMatrix.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korlib::servers {

// Property numbers of a connection that every system shares beyond the
// per-system numbers of the program's classes.
namespace ServerProp {
enum : std::int32_t {
    Name = 0,
    ActiveSettings = 10,  // handle of the active settings object
    DefaultSettings = 11, // handle of the default settings object, held in HeldSettings
    Profiles = 12,        // the saved settings profiles
    LabelColor = 35,      // packed RGBA, red in the top byte; 0 for none
    HeldSettings = 60,    // holds the default settings object
    HeldDefaultCatalog = 62, // ODBC: holds the default catalog object
};
}

// Property numbers of a settings object that every system shares.
namespace SettingsProp {
enum : std::int32_t {
    Name = 0,
    SessionLimit = 3,
    IsCloudObject = 5,
    CloudSyncStatus = 16,
    ServiceProvider = 17, // not for ODBC, Snowflake and Dameng
    HeldParts = 200,      // holds the sub-objects that the handle properties point to
};
}

// Property numbers of a member of a multi-host connection (MongoDB
// replica sets and clusters, PostgreSQL's compatible systems).
namespace MemberEntryProp {
enum : std::int32_t {
    Hostname = 0,
    Port = 1,
    Status = 2, // TCMServerSettingsMemberStatus
    State = 3,  // the member's state as discovery reported it
};
}

// Property numbers of a settings object's SSH tunnel.
namespace SshTunnelProp {
enum : std::int32_t {
    Host = 0,
    Port = 1,
    Username = 2,
    AuthenticationMethod = 3, // TCMSSHAuthMethod
    Password = 4,
    SavePassword = 5,
    Passphrase = 6, // of the private key
    SavePassphrase = 7,
    PkeyPath = 8, // the private key's file
};
}

// Property numbers of an entry of the attached databases (SQLite).
namespace AttachedDbEntryProp {
enum : std::int32_t {
    Name = 0, // the schema name the database is attached under
    Path = 1, // its file
    IsEncrypted = 2,
    EncryptPassword = 3,
};
}

// The system of a connection type, or of a connection's object type;
// nullopt for one without connections of its own.
std::optional<System> systemOfConnType(libkorInterface::TCCConnType connType);
std::optional<System> systemOfServerType(std::uint32_t serverType);
// The object type of system's settings objects.
std::uint32_t settingsTypeOf(System system);

// A sub-object of a settings object: the handle property that points at it
// and its object type.
struct SettingsPart {
    std::int32_t handle = -1;
    std::uint32_t type = 0;
};
// The sub-objects a new settings object of system holds, in the order of
// its SettingsProp::HeldParts list.
std::vector<SettingsPart> settingsParts(System system);

// The properties of a connection object of serverType: those every system
// shares, and those of its system (none for a type without a system).
std::vector<PropertyDefinition> serverProperties(std::uint32_t serverType);

// Describes the kinds of the settings objects of every system, their
// sub-objects and entries (again, when one has been described otherwise
// meanwhile). Any thread.
void ensureServerKinds();

// A new connection of connType with its default settings active, not yet in
// any list, whose parent is parent (the object it is meant for, or nil);
// nullptr for a type without connections of its own. objectType, when not
// 0, is the object's type in place of the system's connection type (a
// workspace's file server), with the extra properties that type has.
std::shared_ptr<KorObject> makeServer(libkorInterface::TCCConnType connType, KorObject *parent,
                                      std::uint32_t objectType = 0,
                                      const std::vector<PropertyDefinition> &extra = {});

// Makes settings the default and active settings of server, held by it. The
// caller holds the store's lock exclusively, and keeps its own pointer to
// settings until it has released the lock.
void holdDefaultSettingsLocked(KorObject &server, const std::shared_ptr<KorObject> &settings);
// A connection made from a copy or read from a file holds its default
// settings only: they become its default and its active settings (none
// without held settings). The caller holds the store's lock exclusively.
void activateHeldSettingsLocked(KorObject &server);
// Of a connection made from what a data source kept of one that ran on a
// named profile: empty default settings of its system, for it to run on the
// kept profile beside them (nothing when its held settings name no
// profile). Called without the store's lock.
std::shared_ptr<KorObject> defaultsBesideKeptProfile(KorObject &server);
// Holds defaults as the server's default settings; its active settings stay
// the kept profile's. The caller holds the store's lock exclusively.
void runOnKeptProfileLocked(KorObject &server, const std::shared_ptr<KorObject> &defaults);

} // namespace korlib::servers
