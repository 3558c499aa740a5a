// What a connection's SSH tunnel is made of: the tunnel server, the account
// and how it signs in, where known host keys are kept, and who is asked
// about a host key seen for the first time. SshTunnel.h opens the tunnel.
#pragma once

#include <functional>
#include <string>

namespace korlib::drivers {

enum class SshAuthMethod { Password = 0, PublicKey = 1, PasswordAndPublicKey = 2 };

enum class HostKeyAnswer { Refuse, AcceptOnce, AcceptAndRemember };

struct HostKeyQuestion {
    std::string host;
    int port = 0;
    std::string keyType;     // "ssh-ed25519" ...
    std::string fingerprint; // "SHA256:" and the key's hash in Base64
};

using HostKeyQuestionRoutine = std::function<HostKeyAnswer(const HostKeyQuestion &)>;

struct SshTunnelSettings {
    bool use = false;
    std::string host;
    int port = 22;
    std::string user;
    SshAuthMethod method = SshAuthMethod::Password;
    std::string password;   // never logged
    std::string keyFile;    // the private key's file
    std::string passphrase; // the key's pass phrase; never logged
    // The known-hosts files: the program's own (read and written) and the
    // user's (only read). Empty: the program's file in its settings folder
    // and ~/.ssh/known_hosts.
    std::string ownKnownHosts;
    std::string userKnownHosts;
    HostKeyQuestionRoutine askHostKey; // unknown keys; empty refuses them
};

} // namespace korlib::drivers
