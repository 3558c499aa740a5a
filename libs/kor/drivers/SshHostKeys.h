// The SSH server's host key against the known hosts: the program's own file
// (read, and written when the user asks to remember a key) and the user's
// ~/.ssh/known_hosts (only read), in OpenSSH's format, hashed names too.
// A key that a file holds for the host is trusted; any other key for a host
// that a file names is a changed key, refused with both fingerprints; a host
// no file names asks the settings' question routine, and without one it is
// refused. Keys accepted once stay trusted for the rest of the run.
//
// A file is read up to a bounded size and number of lines, and a line that is
// not an entry is passed over. Any thread.
#pragma once

#include "Driver.h"
#include "SshSettings.h"

#include <libssh/libssh.h>

#include <string>

namespace korlib::drivers::ssh {

// Checks the key of the connected session (see above).
Status checkHostKey(ssh_session session, const SshTunnelSettings &settings);

// The name known-hosts files give host:port ("host", or "[host]:port" off
// port 22).
std::string knownHostsName(const std::string &host, int port);

} // namespace korlib::drivers::ssh
