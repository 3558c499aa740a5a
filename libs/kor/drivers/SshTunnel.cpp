#include "SshTunnel.h"

#include "SshSession.h"

#include <libssh/callbacks.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace korlib::drivers {

const char *const HttpTunnelNotAvailableMessage =
    "Connecting through an HTTP tunnel is not available in this version; connect directly or through SSH.";

namespace {

constexpr int DefaultTimeoutSeconds = 15;
// Bytes read from the local side before the channel has taken the last ones,
// and bytes taken from the channel before the local side has taken the last
// ones: what the far side sends beyond that waits in the SSH window.
constexpr std::size_t LocalReadLimit = 256 * 1024;
constexpr std::size_t ChannelReadLimit = 256 * 1024;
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
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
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

#ifdef __linux__
// The socket at the far end of a loopback link, asked of the kernel by the
// link's two ends: one lookup, however many sockets the machine has. The
// netlink socket is kept for the next link.
class PeerSockets {
public:
    PeerSockets()
    {
        m_fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (m_fd >= 0) {
            const timeval wait{1, 0};
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        }
    }
    ~PeerSockets()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PeerSockets(const PeerSockets &) = delete;
    PeerSockets &operator=(const PeerSockets &) = delete;

    enum class Answer { Found, Missing, Unknown };

    // The owner and inode of the socket whose own end is local and whose
    // far end is remote. Unknown when the kernel cannot be asked this way.
    Answer find(const sockaddr_in &local, const sockaddr_in &remote, std::uint32_t &uid, std::uint64_t &inode)
    {
        if (m_fd < 0)
            return Answer::Unknown;
        struct {
            nlmsghdr header;
            inet_diag_req_v2 request;
        } message{};
        message.header.nlmsg_len = sizeof message;
        message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        message.header.nlmsg_flags = NLM_F_REQUEST;
        message.header.nlmsg_seq = ++m_sequence;
        message.request.sdiag_family = AF_INET;
        message.request.sdiag_protocol = IPPROTO_TCP;
        message.request.idiag_states = ~0u;
        message.request.id.idiag_sport = local.sin_port;
        message.request.id.idiag_dport = remote.sin_port;
        message.request.id.idiag_src[0] = local.sin_addr.s_addr;
        message.request.id.idiag_dst[0] = remote.sin_addr.s_addr;
        message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
        message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        if (::sendto(m_fd, &message, sizeof message, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel) !=
            ssize_t(sizeof message))
            return Answer::Unknown;
        // Answers to earlier questions that came too late are passed over.
        for (int answers = 0; answers < 8; ++answers) {
            alignas(nlmsghdr) char buffer[8192];
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return Answer::Unknown;
            int left = int(got);
            for (auto *header = reinterpret_cast<nlmsghdr *>(buffer); NLMSG_OK(header, left);
                 header = NLMSG_NEXT(header, left)) {
                if (header->nlmsg_seq != m_sequence)
                    continue;
                if (header->nlmsg_type == NLMSG_ERROR) {
                    const auto *error = static_cast<const nlmsgerr *>(NLMSG_DATA(header));
                    if (header->nlmsg_len >= NLMSG_LENGTH(sizeof *error) && error->error == -ENOENT)
                        return Answer::Missing;
                    return Answer::Unknown;
                }
                if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
                    header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                    return Answer::Unknown;
                const auto *found = static_cast<const inet_diag_msg *>(NLMSG_DATA(header));
                uid = found->idiag_uid;
                inode = found->idiag_inode;
                return Answer::Found;
            }
        }
        return Answer::Unknown;
    }

private:
    int m_fd = -1;
    std::uint32_t m_sequence = 0;
};
#else
class PeerSockets {};
#endif

// Whether the socket at the other end of an accepted loopback link is one
// of this process's own. The port is open to every user of the machine, and
// a database that trusts its server's loopback must not be reached by them
// through the connection's tunnel. The far end is looked up by the kernel
// (its owner first: another user's link is refused at once), and its inode
// then among this process's files; only where the kernel cannot be asked
// so is its table of TCP sockets read.
bool linkFromThisProcess(int fd, [[maybe_unused]] PeerSockets &peers)
{
#ifdef __linux__
    sockaddr_in peer{}, ours{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0 || peer.sin_family != AF_INET)
        return false;
    length = sizeof ours;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&ours), &length) != 0 || ours.sin_family != AF_INET)
        return false;
    std::string inode;
    std::uint32_t owner = 0;
    std::uint64_t number = 0;
    PeerSockets::Answer answer = peers.find(peer, ours, owner, number);
    if (answer == PeerSockets::Answer::Missing) {
        // A kernel that cannot find the link's own end either does not
        // answer such questions; it is not believed about the far end.
        std::uint32_t ownOwner = 0;
        std::uint64_t ownNumber = 0;
        if (peers.find(ours, peer, ownOwner, ownNumber) != PeerSockets::Answer::Found)
            answer = PeerSockets::Answer::Unknown;
    }
    switch (answer) {
    case PeerSockets::Answer::Found:
        if (owner != ::geteuid() || number == 0)
            return false;
        inode = std::to_string(number);
        break;
    case PeerSockets::Answer::Missing:
        return false;
    case PeerSockets::Answer::Unknown:
        // The peer's socket is the entry of the table whose local end is
        // the peer's address and whose remote end is ours. The table is read
        // in pieces, and sockets that other programs open and close
        // meanwhile can make a reading miss an entry: a miss is read again.
        for (int attempt = 0; attempt < 5 && inode.empty(); ++attempt)
            inode = socketInodeOf(peer, ours);
        if (inode.empty())
            return false;
        break;
    }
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

// One local link and its channel. Bytes from the channel are taken by the
// data callback while the local socket keeps up, and written to it as it
// takes them; what the callback leaves stays in the channel (held) and is
// read from it once there is room. Bytes from the local socket are read
// while the channel keeps up.
struct Link {
    SshTunnel::Forwarder *owner = nullptr;
    int fd = -1;
    ssh_channel channel = nullptr;
    bool opening = false; // the channel's forward is not open yet
    ssh::Clock::time_point openDeadline;
    std::string toChannel, toLocal;
    bool localEof = false, channelEof = false, eofSent = false, shutDown = false, failed = false;
    bool held = false; // the channel holds bytes the callback left
    short interest = 0; // the events the link's socket is watched for
    ssh_channel_callbacks_struct callbacks{};
};

struct SshTunnel::Forwarder {
    ssh::SessionHandle session;
    ssh_event event = nullptr;
    int listenFd = -1; // the acceptor's alone once it runs
    int port = 0;
    int wake[2] = {-1, -1};
    // Links are accepted and checked on a thread of their own, so that a
    // flood of them never holds the bytes of the links there are.
    int acceptorWake[2] = {-1, -1};
    std::thread acceptor;
    std::mutex acceptedLock;
    std::vector<int> accepted; // checked links the forwarder has not taken yet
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
    void acceptLinks();
    void stopAccepting();
    void takeAccepted();
    void addLink(int fd);
    void service(Link &link);
    void readHeld(Link &link);
    void watch(Link &link);
    void drop(Link &link);
};

namespace {

// Takes no more than the local side has room for: the rest stays in the
// channel, and libssh opens the window again only as it is read.
int onChannelData(ssh_session, ssh_channel, void *data, uint32_t length, int, void *userdata)
{
    auto *link = static_cast<Link *>(userdata);
    const std::size_t room = ChannelReadLimit - std::min(ChannelReadLimit, link->toLocal.size());
    const std::size_t taken = std::min<std::size_t>(room, length);
    link->toLocal.append(static_cast<const char *>(data), taken);
    link->held = taken < length;
    return int(taken);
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

} // namespace

SshTunnel::Forwarder::~Forwarder()
{
    stopAccepting();
    if (acceptor.joinable())
        acceptor.join();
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
    for (const int fd : accepted)
        ::close(fd);
    if (ready)
        ssh_channel_free(ready);
    if (event) {
        if (wake[0] >= 0)
            ssh_event_remove_fd(event, wake[0]);
        if (session && sessionWatched)
            ssh_event_remove_session(event, session.get());
        ssh_event_free(event);
    }
    for (const int fd : {listenFd, wake[0], wake[1], acceptorWake[0], acceptorWake[1]})
        if (fd >= 0)
            ::close(fd);
    session.reset();
}

// The acceptor's loop: each link that comes from this process is handed to
// the forwarder, any other is closed at once. The listening socket closes
// with the loop's end, so that later links are refused.
void SshTunnel::Forwarder::acceptLinks()
{
    PeerSockets peers;
    for (;;) {
        pollfd waiting[2] = {{listenFd, POLLIN, 0}, {acceptorWake[0], POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (waiting[1].revents)
            break;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of files: the waiting link stays queued; the loop waits a
            // little rather than spin on it.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                ::poll(nullptr, 0, 50);
            continue;
        }
        if (!linkFromThisProcess(fd, peers)) {
            ::close(fd);
            continue;
        }
        {
            std::lock_guard locker(acceptedLock);
            accepted.push_back(fd);
        }
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wake[1], &byte, 1);
    }
    ::close(listenFd);
    listenFd = -1;
}

void SshTunnel::Forwarder::stopAccepting()
{
    if (acceptorWake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(acceptorWake[1], &byte, 1);
    }
}

void SshTunnel::Forwarder::takeAccepted()
{
    std::vector<int> taken;
    {
        std::lock_guard locker(acceptedLock);
        taken.swap(accepted);
    }
    for (const int fd : taken)
        addLink(fd);
}

void SshTunnel::Forwarder::addLink(int fd)
{
    auto link = std::make_unique<Link>();
    link->owner = this;
    link->fd = fd;
    if (ready) {
        link->channel = ready;
        ready = nullptr;
        // What the target said before the link came (a greeting) waits in
        // the channel; it goes first.
        link->held = true;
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

// Reads what the channel holds while the local side has room; reading
// opens the SSH window again.
void SshTunnel::Forwarder::readHeld(Link &link)
{
    char buffer[Chunk];
    while (link.held && link.toLocal.size() < ChannelReadLimit) {
        const std::size_t room = std::min(Chunk, ChannelReadLimit - link.toLocal.size());
        const int got = ssh_channel_read_nonblocking(link.channel, buffer, uint32_t(room), 0);
        if (got > 0) {
            link.toLocal.append(buffer, std::size_t(got));
            continue;
        }
        link.held = false;
        if (got == SSH_EOF)
            link.channelEof = true;
        else if (got == SSH_ERROR)
            link.failed = true;
    }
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
    readHeld(link);
    while (!link.toLocal.empty()) {
        const ssize_t written = ::send(link.fd, link.toLocal.data(), link.toLocal.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno != EAGAIN && errno != EINTR)
                link.failed = true;
            break;
        }
        link.toLocal.erase(0, std::size_t(written));
        readHeld(link);
    }
    if (link.failed)
        return;
    if (link.channelEof && link.toLocal.empty() && !link.held && !link.shutDown) {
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
        takeAccepted();
        const bool connected = ssh_is_connected(session.get()) != 0;
        for (auto it = links.begin(); it != links.end();) {
            Link &link = **it;
            if (!connected)
                link.failed = true;
            service(link);
            const bool done = link.failed || (link.localEof && link.eofSent && link.channelEof && link.toLocal.empty() &&
                                               !link.held);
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
            stopAccepting();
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
    if (forwarder->listenFd < 0 || !forwarder->event || ::pipe2(forwarder->wake, O_CLOEXEC | O_NONBLOCK) != 0 ||
        ::pipe2(forwarder->acceptorWake, O_CLOEXEC | O_NONBLOCK) != 0) {
        status = Status::tunnelFailure("The SSH tunnel could not open a port on this machine's loopback.");
        return nullptr;
    }
    ssh_event_add_session(forwarder->event, forwarder->session.get());
    forwarder->sessionWatched = true;
    ssh_event_add_fd(forwarder->event, forwarder->wake[0], POLLIN, onWake, nullptr);
    Forwarder *running = forwarder.get();
    forwarder->thread = std::thread([running] { running->run(); });
    forwarder->acceptor = std::thread([running] { running->acceptLinks(); });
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
