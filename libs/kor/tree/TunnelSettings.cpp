/*
 * Reads the tunnel choices of a connection's settings object into plain values the drivers can
 * use. Both functions first ask settingNumber for the property a setting has in the given system,
 * and a negative number means that system has no such setting. The SSH details sit in a separate
 * object reached through a handle. Nothing here locks, so the caller's lock must cover the whole
 * call.
 */
#include "TunnelSettings.h"

#include "TreeObjects.h"
#include "servers/ServerObjects.h"
#include "store/LocalProjectFile.h"

#include <cstdlib>
#include <filesystem>

namespace korlib::dbtree {

using servers::Setting;
namespace SshTunnelProp = servers::SshTunnelProp;

void readSshTunnelLocked(KorObject &held, servers::System system, drivers::SshTunnelSettings &tunnel,
                         TunnelSecrets &secrets)
{
    // The same setting can have a different property number in each system, so every lookup goes
    // through this.
    const auto number = [system](Setting setting) { return servers::settingNumber(setting, system); };
    if (number(Setting::UseSSH) < 0 || !boolOf(held, number(Setting::UseSSH)))
        return;
    auto *object = static_cast<KorObject *>(handleOf(held, number(Setting::SSHTunnel)));
    if (!object)
        return;
    tunnel.use = true;
    tunnel.host = textOf(*object, SshTunnelProp::Host);
    // Only 1 to 65535 is taken: 2222 replaces the port, while 0, 65536 or a value of another type
    // leaves what the caller's tunnel held.
    if (const StoredValue *value = object->properties().find(SshTunnelProp::Port))
        if (const auto *port = std::get_if<std::uint32_t>(value); port && *port > 0 && *port < 65536)
            tunnel.port = int(*port);
    tunnel.user = textOf(*object, SshTunnelProp::Username);
    // A stored number that is neither public-key choice counts as Password; a missing value leaves
    // the method as it was.
    if (const StoredValue *value = object->properties().find(SshTunnelProp::AuthenticationMethod))
        if (const auto *method = std::get_if<std::int32_t>(value))
            tunnel.method = *method == std::int32_t(libkorInterface::SSHAuthMethodPublicKey)
                                ? drivers::SshAuthMethod::PublicKey
                            : *method == std::int32_t(libkorInterface::SSHAuthMethodPasswordAndPublicKey)
                                ? drivers::SshAuthMethod::PasswordAndPublicKey
                                : drivers::SshAuthMethod::Password;
    tunnel.keyFile = textOf(*object, SshTunnelProp::PkeyPath);
    const auto storedText = [object](std::int32_t property) {
        const StoredValue *value = object->properties().find(property);
        const auto *text = value ? std::get_if<StoredText>(value) : nullptr;
        return text ? *text : StoredText();
    };
    secrets.password = storedText(SshTunnelProp::Password);
    secrets.passphrase = storedText(SshTunnelProp::Passphrase);
    tunnel.ownKnownHosts = (std::filesystem::path(localfile::settingsFolder()) / "known_hosts").string();
    // Without HOME the user's file stays unset, as there is no folder to build its path from.
    if (const char *home = std::getenv("HOME"); home && *home)
        tunnel.userKnownHosts = (std::filesystem::path(home) / ".ssh" / "known_hosts").string();
}

bool usesHttpTunnelLocked(KorObject &held, servers::System system)
{
    const std::int32_t useHttp = servers::settingNumber(Setting::UseHTTP, system);
    return useHttp >= 0 && boolOf(held, useHttp);
}

} // namespace korlib::dbtree
