// The private key a connection presents with its client certificate: whether
// its file is locked by a pass phrase, and whether a pass phrase opens it.
//
// The client libraries would ask for a missing pass phrase on the terminal
// (libpq) or fail with a bare "bad decrypt"; the key is looked at here first
// so that a locked key is asked for, and a missing or wrong pass phrase
// ends the attempt with a message that names the key, before any server is
// reached.
#pragma once

#include "Driver.h"

#include <string>

namespace korlib::drivers {

enum class ClientKeyLock {
    Unlocked,   // a private key that needs no pass phrase
    Locked,     // a private key behind a pass phrase
    Unreadable, // no key to be read here (missing, too large, not PEM): the client library says why
};

// Keys, and the certificates some systems keep in the same file, fit well
// within this; a larger file is not read.
constexpr std::size_t MaxClientKeyFileBytes = 1 << 20;

ClientKeyLock clientKeyLock(const std::string &path);

// True when passphrase opens the locked key at path.
bool clientKeyOpensWith(const std::string &path, const std::string &passphrase);

// The systems whose client key may be locked and whose client library takes
// its pass phrase.
bool takesClientKeyPassphrase(libkorInterface::TCCConnType connType);

// Success unless the settings present a locked client key and the pass
// phrase they carry is missing or does not open it.
Status checkClientKeyPassphrase(const ConnectionSettings &settings);

} // namespace korlib::drivers
