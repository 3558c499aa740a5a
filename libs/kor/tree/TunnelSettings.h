// The SSH tunnel a connection's settings object asks for, read from its
// tunnel sub-object: the tunnel server, the account and how it signs in,
// and the known-hosts files (the program's own in the settings folder, the
// user's ~/.ssh/known_hosts). The tunnel's secrets are handed back as the
// store holds them, to be decrypted after the store's lock is released.
#pragma once

#include "drivers/SshSettings.h"
#include "servers/SettingsMatrix.h"
#include "store/ObjectStore.h"

namespace korlib::dbtree {

struct TunnelSecrets {
    StoredText password;
    StoredText passphrase;
};

// Fills tunnel (use stays false when the settings do not use an SSH tunnel
// or have none) and secrets from held, a settings object of system; the
// caller holds the store's lock.
void readSshTunnelLocked(KorObject &held, servers::System system, drivers::SshTunnelSettings &tunnel,
                         TunnelSecrets &secrets);

// Whether held (a settings object of system) asks for an HTTP tunnel; the
// caller holds the store's lock.
bool usesHttpTunnelLocked(KorObject &held, servers::System system);

} // namespace korlib::dbtree
