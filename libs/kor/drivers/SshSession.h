// The steps of opening an SSH session for a tunnel, each bounded by one
// shared deadline: reaching the server and the key exchange, the host key's
// check against the known hosts, the sign-in, and the opening of a forward.
// The session runs in libssh's non-blocking mode throughout, so that no step
// can wait past the deadline however slowly the server answers.
//
// Used by one thread at a time. Failures are Status values marked as the
// tunnel's, with libssh's reason where it gave one.
#pragma once

#include "Driver.h"
#include "SshSettings.h"

#include <libssh/libssh.h>

#include <chrono>
#include <memory>
#include <string>

namespace korlib::drivers::ssh {

using Clock = std::chrono::steady_clock;

struct SessionFree {
    void operator()(ssh_session session) const;
};
using SessionHandle = std::unique_ptr<ssh_session_struct, SessionFree>;

// Reaches the server and checks its host key (asking settings.askHostKey
// about an unknown one); nothing of the account is sent yet.
SessionHandle connectChecked(const SshTunnelSettings &settings, Clock::time_point deadline, Status &status);

// Signs in as settings give it.
Status signIn(ssh_session session, const SshTunnelSettings &settings, Clock::time_point deadline);

// Opens a channel that the server connects to host:port; nullptr and the
// reason in status when it refuses or the deadline passes.
ssh_channel openForward(ssh_session session, const std::string &host, int port, Clock::time_point deadline,
                        Status &status);

// "host:port" as messages name the tunnel server.
std::string serverName(const SshTunnelSettings &settings);

} // namespace korlib::drivers::ssh
