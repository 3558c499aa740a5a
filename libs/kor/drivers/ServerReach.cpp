/*
 * Makes a bare TCP connection to the first machine on a connection's way and closes it at once,
 * sending nothing. reachFirstLeg picks the target, the SSH server before the database server, and
 * answers success untried when the settings give no plain host and port. connectOnce does the
 * connecting and returns its reason as text, which reachFirstLeg wraps in a message naming the
 * target.
 */
#include "ServerReach.h"

#include "SshTunnel.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

constexpr int DefaultTimeoutSeconds = 15;

// Connects to host:port, trying each address the name gives until one
// takes the connection or the deadline passes; empty on success, else why
// it failed.
std::string connectOnce(const std::string &host, int port, int timeoutSeconds)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        return ::gai_strerror(rc);
    // Owns the list from here, so every return below frees it; a failed lookup has left before
    // this.
    const std::unique_ptr<addrinfo, void (*)(addrinfo *)> addresses(found, &::freeaddrinfo);
    // One deadline serves all addresses: of 15 seconds, a first address that uses 10 leaves 5 for
    // the next.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    std::string reason = "no address";
    for (const addrinfo *at = found; at; at = at->ai_next) {
        // Non-blocking, so that connect returns at once with EINPROGRESS and the wait is bounded
        // by poll instead of the system's own connect timeout.
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (fd < 0) {
            reason = std::strerror(errno);
            continue;
        }
        int error = ::connect(fd, at->ai_addr, at->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd wait{fd, POLLOUT, 0};
            // A negative timeout would make poll wait without end, so a deadline already passed
            // skips the call and counts as timed out.
            const int ready = left.count() > 0 ? ::poll(&wait, 1, int(left.count())) : 0;
            socklen_t length = sizeof error;
            // A ready socket only means that the attempt has ended; SO_ERROR tells how, putting 0
            // or the failure's code into error.
            if (ready <= 0)
                error = ETIMEDOUT;
            else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
        ::close(fd);
        if (error == 0)
            return {};
        // Only the last address's failure is kept for the caller.
        reason = std::strerror(error);
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return reason;
}

} // namespace

int defaultPort(TCCConnType connType)
{
    // The 0 of the default case makes reachFirstLeg skip the trial, unless the settings name a
    // port themselves.
    switch (connType) {
    case ccPGSQL: return 5432;
    case ccMYSQL:
    case ccMARIADB: return 3306;
    case ccMONGODB: return 27017;
    case ccREDIS: return 6379;
    case ccMSSQL: return 1433;
    case ccDAMENG: return 5236;
    case ccSNOWFLAKE: return 443;
    default: return 0;
    }
}

Status reachFirstLeg(const ConnectionSettings &settings)
{
    if (settings.useHttp)
        return Status::failure(HttpTunnelNotAvailableMessage);
    const int seconds = settings.connectTimeout > 0 ? tunnelTimeoutSeconds(settings.connType, settings.connectTimeout)
                                                    : DefaultTimeoutSeconds;
    if (settings.ssh.use) {
        const int port = settings.ssh.port > 0 ? settings.ssh.port : 22;
        // Without a host there is nothing to try, and no failure is reported here.
        if (settings.ssh.host.empty())
            return Status::success();
        const std::string reason = connectOnce(settings.ssh.host, port, seconds);
        return reason.empty() ? Status::success()
                              : Status::tunnelFailure("Could not connect to the SSH server " + settings.ssh.host + ":" +
                                                      std::to_string(port) + ": " + reason + ".");
    }
    // What the client library looks up itself is left to it: MySQL's and
    // MariaDB's "localhost" is their socket file.
    const bool mysql = settings.connType == ccMYSQL || settings.connType == ccMARIADB;
    const bool plain = settings.connType != ccSQLITE && settings.connType != ccODBC &&
                       settings.connType != ccSNOWFLAKE && settings.dataSourceName.empty() &&
                       settings.members.empty() && !settings.srv && !settings.sentinel && !settings.host.empty() &&
                       settings.host.front() != '/' && settings.host.find('\\') == std::string::npos &&
                       !(mysql && settings.host == "localhost");
    const int port = settings.port > 0 ? settings.port : defaultPort(settings.connType);
    if (!plain || port <= 0)
        return Status::success();
    const std::string reason = connectOnce(settings.host, port, seconds);
    if (reason.empty())
        return Status::success();
    // As the drivers say it; "SQL Server" names its server already.
    const std::string system = systemName(settings.connType);
    // Gives "the SQL Server at db:1433" but "the X server at db:5432"; the size test keeps the
    // subtraction from wrapping on names under six letters.
    const bool named = system.size() >= 6 && system.compare(system.size() - 6, 6, "Server") == 0;
    return Status::failure("Could not connect to the " + system + (named ? "" : " server") + " at " + settings.host +
                           ":" + std::to_string(port) + ": " + reason + ".");
}

} // namespace korlib::drivers
