// What the reading and the writing of workspace files share: the keys a
// file names a connection's settings by, and the small steps both take on
// an object's copy.
#pragma once

#include "forms/ObjectCopy.h"
#include "servers/ServerObjects.h"

#include <algorithm>
#include <span>
#include <cstdint>
#include <string>
#include <utility>

namespace korlib::workspace::filetext {

using forms::ObjectCopy;

inline constexpr const char *ConnectionsKey = "connections";
// What a data source keeps of its linked connections' settings, each as a
// connection of its own is kept, by the linked name.
inline constexpr const char *LinkedSettingsKey = "linkedConnectionSettings";
inline constexpr const char *SavePasswordKey = "savePassword";
// An SQLite connection whose file is encrypted; its key stays with the user.
inline constexpr const char *EncryptedKey = "encrypted";

// A connection reached through an SSH tunnel, and one that asked for an
// HTTP tunnel (refused rather than connected straight).
inline constexpr const char *SshTunnelKey = "sshTunnel";
inline constexpr const char *UseHttpKey = "useHTTP";
// The members of the SSH tunnel; never its password or pass phrase.
inline constexpr std::pair<std::int32_t, const char *> SshTunnelTextKeys[] = {
    {servers::SshTunnelProp::Host, "host"},
    {servers::SshTunnelProp::Username, "user"},
    {servers::SshTunnelProp::PkeyPath, "keyFile"},
};
inline constexpr std::pair<std::int32_t, const char *> SshTunnelFlagKeys[] = {
    {servers::SshTunnelProp::SavePassword, "savePassword"},
    {servers::SshTunnelProp::SavePassphrase, "savePassphrase"},
};
inline constexpr const char *SshTunnelPortKey = "port";
inline constexpr const char *SshTunnelMethodKey = "method";

// The object type of the SSH tunnel among the parts of system's settings.
inline std::uint32_t sshTunnelPartType(servers::System system)
{
    const std::int32_t handle = servers::settingNumber(servers::Setting::SSHTunnel, system);
    for (const servers::SettingsPart &part : servers::settingsParts(system))
        if (part.handle == handle)
            return part.type;
    return 0;
}

inline const ObjectCopy::Property *propertyOf(const ObjectCopy &copy, std::int32_t number)
{
    for (const ObjectCopy::Property &property : copy.properties) {
        if (property.number == number)
            return &property;
    }
    return nullptr;
}

inline void putText(ObjectCopy &copy, std::int32_t number, std::string value)
{
    ObjectCopy::Property property;
    property.number = number;
    property.value = StoredText{std::move(value), false};
    copy.properties.push_back(std::move(property));
}

// What a workspace file keeps of a server connection's settings, and under
// which keys.
inline constexpr std::pair<servers::Setting, const char *> ServerAddressKeys[] = {
    {servers::Setting::Hostname, "host"},
    {servers::Setting::Port, "port"},
    {servers::Setting::Username, "user"},
    {servers::Setting::InitialDatabase, "database"},
};

// Every other setting of a connection (timeouts, session limit, parameters,
// the custom database list, the parts such as SSL and the compatibility
// overrides): one object of the system's settings type, its properties by
// number, as the file keeps the objects it has no names for.
inline constexpr const char *SettingsKey = "settings";

// Of a connection that a data source links and that ran on a profile of its
// own: that profile's name (its settings are the ones kept).
inline constexpr const char *ProfileKey = "profile";

// Whether the property of an object of type is a secret: a file never
// holds one, whichever way it is kept. The passwords the user keeps for a
// workspace's connections are in the user's own settings (KeptPasswords.h).
inline bool isSecretSetting(std::uint32_t type, std::int32_t number)
{
    using namespace libkorInterface;
    switch (type) {
    case SSHTunnel: return number == servers::SshTunnelProp::Password || number == servers::SshTunnelProp::Passphrase;
    case HTTPTunnel: return number == 4 || number == 10 || number == 15; // password, pass phrase, proxy password
    case SSL: return number == 3;                                          // the client key's password
    case ServerSettingsAttachedDbEntry: return number == servers::AttachedDbEntryProp::EncryptPassword;
    default: break;
    }
    for (std::size_t index = 0; index < servers::SystemCount; ++index) {
        const auto system = servers::System(index);
        if (servers::settingsTypeOf(system) != type)
            continue;
        for (servers::Setting secret :
             {servers::Setting::Password, servers::Setting::EncryptPassword, servers::Setting::SentinelPassword})
            if (servers::settingNumber(secret, system) == number)
                return true;
    }
    return false;
}

// Whether the file keeps the setting under a name of its own (the address,
// the account, the tunnels' switches), or as the connection's name.
inline bool isNamedSetting(servers::System system, std::int32_t number)
{
    using servers::Setting;
    if (number == servers::SettingsProp::Name)
        return true;
    static constexpr Setting OfAFile[] = {Setting::DatabaseFile, Setting::Username, Setting::IsEncrypted};
    static constexpr Setting OfAServer[] = {Setting::Hostname,        Setting::Port,         Setting::Username,
                                            Setting::InitialDatabase, Setting::SavePassword, Setting::UseHTTP,
                                            Setting::UseSSH};
    const std::span<const Setting> named = system == servers::System::SQLITE ? std::span<const Setting>(OfAFile)
                                                                             : std::span<const Setting>(OfAServer);
    for (Setting setting : named)
        if (servers::settingNumber(setting, system) == number)
            return true;
    return false;
}

// Whether the member of the SSH tunnel is one that the "sshTunnel" member
// names.
inline bool isNamedTunnelMember(std::int32_t number)
{
    if (number == servers::SshTunnelProp::Port || number == servers::SshTunnelProp::AuthenticationMethod)
        return true;
    for (const auto &[named, key] : SshTunnelTextKeys)
        if (named == number)
            return true;
    for (const auto &[named, key] : SshTunnelFlagKeys)
        if (named == number)
            return true;
    return false;
}

inline void sortProperties(ObjectCopy &copy)
{
    const auto byNumber = [](const ObjectCopy::Property &a, const ObjectCopy::Property &b) {
        return a.number < b.number;
    };
    // Most objects of a file come in order already; a stable sort would
    // still take a buffer for each.
    if (std::is_sorted(copy.properties.begin(), copy.properties.end(), byNumber))
        return;
    std::stable_sort(copy.properties.begin(), copy.properties.end(), byNumber);
}

} // namespace korlib::workspace::filetext
