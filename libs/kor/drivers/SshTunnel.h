// A connection's SSH tunnel: an SSH session to the tunnel server that
// forwards a port on this machine's loopback to the database's host and port
// as the SSH server sees them. The driver then connects to the loopback port
// as to the database itself; every link made to that port (the connection's
// own and the client library's cancel requests) gets a channel of its own.
// Links from other processes are closed at once: the port is the
// connection's alone. Each direction of a link holds at most a fixed amount
// in memory: a far side that sends more than the program reads waits, as
// the SSH window closes, and a local side that writes more than the channel
// takes waits in its socket.
//
// Opening the tunnel checks the server's host key before anything is sent:
// against the program's own known-hosts file and the user's
// ~/.ssh/known_hosts (only read). A changed key is refused, naming both
// fingerprints; an unknown key is put to the question routine of the
// settings, if any, which may accept it once (for the rest of the run) or
// accept and remember it in the program's file, or refuse it. Without a
// routine an unknown key is refused.
//
// Every step of the opening (reaching the server, the key exchange, the
// sign-in, the first forward) shares one deadline, the connect timeout, so a
// server that never answers or drips bytes ends with a message in time.
//
// Threads: open() runs on the caller's thread; afterwards one thread of the
// tunnel's own alone uses the SSH session and moves the bytes, and another
// accepts the links and checks where each comes from, so that a flood of
// links never holds up the bytes. Destroying the tunnel stops both threads,
// closes the loopback port and ends the session.
// Failures come back as a Status marked as the tunnel's.
#pragma once

#include "Driver.h"

#include <memory>
#include <string>

namespace korlib::drivers {

class SshTunnel {
public:
    // Opens the tunnel to targetHost:targetPort; nullptr and the reason in
    // status (with status.tunnel set) on failure. timeoutSeconds bounds the
    // whole opening; 0 takes 15 seconds.
    static std::unique_ptr<SshTunnel> open(const SshTunnelSettings &settings, const std::string &targetHost,
                                           int targetPort, int timeoutSeconds, Status &status);
    ~SshTunnel();
    SshTunnel(const SshTunnel &) = delete;
    SshTunnel &operator=(const SshTunnel &) = delete;

    // The loopback port that leads to the target.
    int localPort() const;

    struct Forwarder;

private:
    explicit SshTunnel(std::unique_ptr<Forwarder> forwarder);
    std::unique_ptr<Forwarder> m_forwarder;
};

// A connection's connect timeout in the seconds the tunnel counts: MongoDB
// and Redis settings give theirs in milliseconds.
int tunnelTimeoutSeconds(libkorInterface::TCCConnType connType, int connectTimeout);

// Whether the private key in path cannot be read without a pass phrase
// (false also when the file cannot be read at all: opening says why).
bool sshKeyNeedsPassphrase(const std::string &path);

// Connects to the SSH server of settings only far enough to check its host
// key, asking settings.askHostKey about an unknown one; success when the key
// is trusted (remembered, known or accepted now). Lets a caller put the
// question before it takes locks that the question's window would wait for.
Status confirmSshHostKey(const SshTunnelSettings &settings, int timeoutSeconds);

// Whether a host key for host:port was accepted for this run or confirmed
// earlier in it (no question will be needed).
bool sshHostKeyConfirmedThisRun(const std::string &host, int port);

// Forgets the keys accepted once and the servers confirmed, as a new run
// of the program starts without them.
void forgetSshHostKeysOfThisRun();

// The message of a connection through an HTTP tunnel, which this version
// cannot make.
extern const char *const HttpTunnelNotAvailableMessage;

} // namespace korlib::drivers
