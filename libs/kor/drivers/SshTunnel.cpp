#include "SshTunnel.h"

#include "SshSession.h"

#include <libssh/callbacks.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <list>
#include <thread>

namespace korlib::drivers {

const char *const HttpTunnelNotAvailableMessage =
    "Connecting through an HTTP tunnel is not available in this version; connect directly or through SSH.";

namespace {

constexpr int DefaultTimeoutSeconds = 15;
// Bytes read from the local side before the channel has taken the last ones.
constexpr std::size_t LocalReadLimit = 256 * 1024;
constexpr std::size_t Chunk = 32 * 1024;

ssh::Clock::time_point deadlineAfter(int timeoutSeconds)
{
    return ssh::Clock::now() + std::chrono::seconds(timeoutSeconds > 0 ? timeoutSeconds : DefaultTimeoutSeconds);
}

// A listening socket on a free loopback port; -1 when none could be made.
int listenOnLoopback(int &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// An "address:port" field of the kernel's table of TCP sockets.
bool endOf(const std::string &field, unsigned long &address, unsigned long &port)
{
    const std::size_t colon = field.find(':');
    if (colon == std::string::npos)
        return false;
    address = std::strtoul(field.substr(0, colon).c_str(), nullptr, 16);
    port = std::strtoul(field.substr(colon + 1).c_str(), nullptr, 16);
    return true;
}

// The inode of the live socket whose ends are local and remote, from the
// kernel's table of TCP sockets; empty when the table does not list it. A
// closed connection that left the same local port waiting (inode 0) is not
// it: ports are reused while those wait, towards other ports.
std::string socketInodeOf(const sockaddr_in &local, const sockaddr_in &remote)
{
    std::ifstream table("/proc/self/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    for (int lines = 0; lines < 1000000 && std::getline(table, line); ++lines) {
        std::istringstream fields(line);
        std::string slot, localEnd, remoteEnd, state, queues, timer, retransmits, uid, timeout, node;
        if (!(fields >> slot >> localEnd >> remoteEnd >> state >> queues >> timer >> retransmits >> uid >> timeout >>
              node))
            continue;
        unsigned long localAddress = 0, localPort = 0, remoteAddress = 0, remotePort = 0;
        if (!endOf(localEnd, localAddress, localPort) || !endOf(remoteEnd, remoteAddress, remotePort))
            continue;
        if (localAddress == local.sin_addr.s_addr && localPort == ntohs(local.sin_port) &&
            remoteAddress == remote.sin_addr.s_addr && remotePort == ntohs(remote.sin_port) && node != "0")
            return node;
    }
    return {};
}

// Whether the socket at the other end of an accepted loopback link is one
// of this process's own. The port is open to every user of the machine, and
// a database that trusts its server's loopback must not be reached by them
// through the connection's tunnel.
bool linkFromThisProcess(int fd)
{
#ifdef __linux__
    sockaddr_in peer{}, ours{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0 || peer.sin_family != AF_INET)
        return false;
    length = sizeof ours;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&ours), &length) != 0 || ours.sin_family != AF_INET)
        return false;
    // The peer's socket is the entry of the kernel's table whose local end
    // is the peer's address and whose remote end is ours; its inode names it
    // among this process's files.
    // The table is read in pieces, and sockets that other programs open and
    // close meanwhile can make a reading miss an entry: a miss is read again.
    std::string inode;
    for (int attempt = 0; attempt < 5 && inode.empty(); ++attempt)
        inode = socketInodeOf(peer, ours);
    if (inode.empty())
        return false;
    const std::string wanted = "socket:[" + inode + "]";
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        char target[64] = {};
        const ssize_t got = ::readlink(entry.path().c_str(), target, sizeof target - 1);
        if (got > 0 && std::string(target, std::size_t(got)) == wanted)
            return true;
    }
    return false;
#else
    return true;
#endif
}

} // namespace

// One local link and its channel. Bytes from the channel are taken whole by
// the data callback and written to the local socket as it takes them; bytes
// from the local socket are read while the channel keeps up.
struct Link {
    SshTunnel::Forwarder *owner = nullptr;
    int fd = -1;
    ssh_channel channel = nullptr;
    bool opening = false; // the channel's forward is not open yet
    ssh::Clock::time_point openDeadline;
    std::string toChannel, toLocal;
    bool localEof = false, channelEof = false, eofSent = false, shutDown = false, failed = false;
    short interest = 0; // the events the link's socket is watched for
    ssh_channel_callbacks_struct callbacks{};
};

struct SshTunnel::Forwarder {
    ssh::SessionHandle session;
    ssh_event event = nullptr;
    int listenFd = -1;
    int port = 0;
    int wake[2] = {-1, -1};
    std::string targetHost;
    int targetPort = 0;
    int timeoutSeconds = 0;
    ssh_channel ready = nullptr; // the forward opened to check it, for the first link
    std::list<std::unique_ptr<Link>> links;
    bool sessionWatched = false;
    std::atomic<bool> stopping{false};
    std::thread thread;

    ~Forwarder();
    void run();
    void accept();
    void service(Link &link);
    void watch(Link &link);
    void drop(Link &link);
};

namespace {

int onChannelData(ssh_session, ssh_channel, void *data, uint32_t length, int, void *userdata)
{
    auto *link = static_cast<Link *>(userdata);
    link->toLocal.append(static_cast<const char *>(data), length);
    return int(length);
}

void onChannelEof(ssh_session, ssh_channel, void *userdata) { static_cast<Link *>(userdata)->channelEof = true; }

void onChannelClose(ssh_session, ssh_channel, void *userdata) { static_cast<Link *>(userdata)->channelEof = true; }

int onLocalSocket(socket_t, int revents, void *userdata)
{
    auto *link = static_cast<Link *>(userdata);
    if ((revents & (POLLIN | POLLHUP | POLLERR)) && !link->localEof && link->toChannel.size() < LocalReadLimit) {
        char buffer[Chunk];
        const ssize_t got = ::read(link->fd, buffer, sizeof buffer);
        if (got > 0)
            link->toChannel.append(buffer, std::size_t(got));
        else if (got == 0)
            link->localEof = true;
        else if (errno != EAGAIN && errno != EINTR)
            link->failed = true;
    }
    return 0;
}

int onWake(socket_t fd, int, void *)
{
    char drained[64];
    while (::read(fd, drained, sizeof drained) > 0) {
    }
    return 0;
}

int onListening(socket_t, int, void *userdata)
{
    static_cast<SshTunnel::Forwarder *>(userdata)->accept();
    return 0;
}

} // namespace

SshTunnel::Forwarder::~Forwarder()
{
    if (thread.joinable()) {
        stopping = true;
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wake[1], &byte, 1);
        thread.join();
    }
    while (!links.empty()) {
        drop(*links.front());
        links.pop_front();
    }
    if (ready)
        ssh_channel_free(ready);
    if (event) {
        if (listenFd >= 0)
            ssh_event_remove_fd(event, listenFd);
        if (wake[0] >= 0)
            ssh_event_remove_fd(event, wake[0]);
        if (session && sessionWatched)
            ssh_event_remove_session(event, session.get());
        ssh_event_free(event);
    }
    for (const int fd : {listenFd, wake[0], wake[1]})
        if (fd >= 0)
            ::close(fd);
    session.reset();
}

void SshTunnel::Forwarder::accept()
{
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    if (!linkFromThisProcess(fd)) {
        ::close(fd);
        return;
    }
    auto link = std::make_unique<Link>();
    link->owner = this;
    link->fd = fd;
    if (ready) {
        link->channel = ready;
        ready = nullptr;
        // What the target said before the link came (a greeting) waits in
        // the channel; it goes first.
        char buffer[Chunk];
        int got;
        while ((got = ssh_channel_read_nonblocking(link->channel, buffer, sizeof buffer, 0)) > 0)
            link->toLocal.append(buffer, std::size_t(got));
        if (got == SSH_ERROR)
            link->failed = true;
        if (ssh_channel_is_eof(link->channel))
            link->channelEof = true;
    } else {
        link->channel = ssh_channel_new(session.get());
        link->opening = true;
        link->openDeadline = deadlineAfter(timeoutSeconds);
        if (!link->channel)
            link->failed = true;
    }
    if (link->channel) {
        ssh_callbacks_init(&link->callbacks);
        link->callbacks.userdata = link.get();
        link->callbacks.channel_data_function = onChannelData;
        link->callbacks.channel_eof_function = onChannelEof;
        link->callbacks.channel_close_function = onChannelClose;
        ssh_set_channel_callbacks(link->channel, &link->callbacks);
    }
    links.push_back(std::move(link));
}

// Moves what can be moved without waiting, and notes when the link is done.
void SshTunnel::Forwarder::service(Link &link)
{
    if (link.failed)
        return;
    if (link.opening) {
        const int rc = ssh_channel_open_forward(link.channel, targetHost.c_str(), targetPort, "127.0.0.1", 0);
        if (rc == SSH_OK)
            link.opening = false;
        else if (rc != SSH_AGAIN || ssh::Clock::now() >= link.openDeadline)
            link.failed = true;
        if (link.opening || link.failed)
            return;
    }
    while (!link.toChannel.empty()) {
        const int written = ssh_channel_write(link.channel, link.toChannel.data(),
                                              uint32_t(std::min(link.toChannel.size(), Chunk)));
        if (written < 0) {
            link.failed = true;
            return;
        }
        if (written == 0)
            break;
        link.toChannel.erase(0, std::size_t(written));
    }
    if (link.localEof && link.toChannel.empty() && !link.eofSent) {
        ssh_channel_send_eof(link.channel);
        link.eofSent = true;
    }
    while (!link.toLocal.empty()) {
        const ssize_t written = ::send(link.fd, link.toLocal.data(), link.toLocal.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno != EAGAIN && errno != EINTR)
                link.failed = true;
            break;
        }
        link.toLocal.erase(0, std::size_t(written));
    }
    if (link.channelEof && link.toLocal.empty() && !link.shutDown) {
        ::shutdown(link.fd, SHUT_WR);
        link.shutDown = true;
    }
}

void SshTunnel::Forwarder::watch(Link &link)
{
    short wanted = 0;
    if (!link.opening && !link.failed) {
        if (!link.localEof && link.toChannel.size() < LocalReadLimit)
            wanted |= POLLIN;
        if (!link.toLocal.empty())
            wanted |= POLLOUT;
    }
    if (wanted == link.interest)
        return;
    if (link.interest)
        ssh_event_remove_fd(event, link.fd);
    if (wanted)
        ssh_event_add_fd(event, link.fd, wanted, onLocalSocket, &link);
    link.interest = wanted;
}

void SshTunnel::Forwarder::drop(Link &link)
{
    if (link.interest)
        ssh_event_remove_fd(event, link.fd);
    link.interest = 0;
    if (link.channel) {
        ssh_remove_channel_callbacks(link.channel, &link.callbacks);
        if (!link.opening && ssh_channel_is_open(link.channel))
            ssh_channel_close(link.channel);
        ssh_channel_free(link.channel);
        link.channel = nullptr;
    }
    if (link.fd >= 0)
        ::close(link.fd);
    link.fd = -1;
}

void SshTunnel::Forwarder::run()
{
    bool listening = true;
    while (!stopping) {
        ssh_event_dopoll(event, 200);
        const bool connected = ssh_is_connected(session.get()) != 0;
        for (auto it = links.begin(); it != links.end();) {
            Link &link = **it;
            if (!connected)
                link.failed = true;
            service(link);
            const bool done = link.failed || (link.localEof && link.eofSent && link.channelEof && link.toLocal.empty());
            if (done) {
                drop(link);
                it = links.erase(it);
                continue;
            }
            watch(link);
            ++it;
        }
        // A session that ended takes no new links: they are refused at once
        // rather than left waiting. Its socket is no longer watched either,
        // so that the loop waits for the tunnel's end without spinning.
        if (!connected && listening) {
            ssh_event_remove_fd(event, listenFd);
            ::close(listenFd);
            listenFd = -1;
            listening = false;
            ssh_event_remove_session(event, session.get());
            sessionWatched = false;
        }
    }
}

SshTunnel::SshTunnel(std::unique_ptr<Forwarder> forwarder) : m_forwarder(std::move(forwarder)) {}

SshTunnel::~SshTunnel() = default;

int SshTunnel::localPort() const { return m_forwarder->port; }

std::unique_ptr<SshTunnel> SshTunnel::open(const SshTunnelSettings &settings, const std::string &targetHost,
                                           int targetPort, int timeoutSeconds, Status &status)
{
    const ssh::Clock::time_point deadline = deadlineAfter(timeoutSeconds);
    auto forwarder = std::make_unique<Forwarder>();
    forwarder->targetHost = targetHost;
    forwarder->targetPort = targetPort;
    forwarder->timeoutSeconds = timeoutSeconds;
    forwarder->session = ssh::connectChecked(settings, deadline, status);
    if (!forwarder->session)
        return nullptr;
    if (status = ssh::signIn(forwarder->session.get(), settings, deadline); !status)
        return nullptr;
    // The first forward is opened now, so that a refused one is the tunnel's
    // failure and not a database link that closes unexplained.
    forwarder->ready = ssh::openForward(forwarder->session.get(), targetHost, targetPort, deadline, status);
    if (!forwarder->ready)
        return nullptr;
    forwarder->listenFd = listenOnLoopback(forwarder->port);
    forwarder->event = ssh_event_new();
    if (forwarder->listenFd < 0 || !forwarder->event || ::pipe2(forwarder->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        status = Status::tunnelFailure("The SSH tunnel could not open a port on this machine's loopback.");
        return nullptr;
    }
    ssh_event_add_session(forwarder->event, forwarder->session.get());
    forwarder->sessionWatched = true;
    ssh_event_add_fd(forwarder->event, forwarder->listenFd, POLLIN, onListening, forwarder.get());
    ssh_event_add_fd(forwarder->event, forwarder->wake[0], POLLIN, onWake, nullptr);
    Forwarder *running = forwarder.get();
    forwarder->thread = std::thread([running] { running->run(); });
    status = Status::success();
    return std::unique_ptr<SshTunnel>(new SshTunnel(std::move(forwarder)));
}

int tunnelTimeoutSeconds(libkorInterface::TCCConnType connType, int connectTimeout)
{
    if (connectTimeout <= 0)
        return 0;
    if (connType == libkorInterface::ccMONGODB || connType == libkorInterface::ccREDIS)
        return (connectTimeout + 999) / 1000;
    return connectTimeout;
}

bool sshKeyNeedsPassphrase(const std::string &path)
{
    if (path.empty())
        return false;
    bool asked = false;
    const auto prompt = [](const char *, char *, size_t, int, int, void *userdata) {
        *static_cast<bool *>(userdata) = true;
        return -1;
    };
    ssh_key key = nullptr;
    if (ssh_pki_import_privkey_file(path.c_str(), nullptr, prompt, &asked, &key) == SSH_OK) {
        ssh_key_free(key);
        return false;
    }
    return asked;
}

Status confirmSshHostKey(const SshTunnelSettings &settings, int timeoutSeconds)
{
    Status status;
    const ssh::SessionHandle session = ssh::connectChecked(settings, deadlineAfter(timeoutSeconds), status);
    return status;
}

} // namespace korlib::drivers
