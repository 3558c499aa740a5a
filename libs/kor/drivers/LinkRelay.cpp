/*
 * Relays byte streams between loopback ports and servers, so that a limit can be set on how many
 * bytes arrive between two row marks. LinkRelay::open resolves the targets, opens one listener for
 * each and starts a thread. That thread's loop, run, accepts links, connects them to their server
 * and passes the bytes both ways. Other threads reach it through the counters set by arm, markRow
 * and disarm, with a byte in the m_wake pipe to end its poll. A link that reaches the limit is no
 * longer read from the server, and is cut if no mark comes within Grace. Failures gather as text
 * under a lock until takeFailures collects them.
 */
#include "LinkRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace korlib::drivers {

namespace {

using RelayClock = std::chrono::steady_clock;

// Each way of each link holds this much in passing: large enough that the
// relay costs a long result little, small beside the row cap.
constexpr std::size_t RelayBufferBytes = 256 * 1024;
// The kernel's table is read no further than this (a few hundred thousand
// sockets).
constexpr std::size_t MaxSocketTableBytes = 64u << 20;

// Takes the descriptor by reference to leave -1 behind, so a second call does nothing and cannot
// close a number the system has since given to another file.
void closeRelayFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// TCP_NODELAY keeps small messages from waiting in the kernel for more data, a delay the relay
// would otherwise add. The results are ignored because a link works without either option.
void tuneRelaySocket(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
}

// Sends what buffer holds from at to end, as much as fd takes now; false
// once the link failed.
bool passOn(int fd, const std::vector<char> &buffer, std::size_t &at, std::size_t &end)
{
    if (at == end)
        return true;
    // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error; without it the SIGPIPE
    // signal would by default end the whole process.
    const ssize_t sent = ::send(fd, buffer.data() + at, end - at, MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EINTR)
        return false;
    if (sent > 0)
        at += std::size_t(sent);
    // The offsets go back to the start only when all is sent. With 100 bytes held and 60 taken, at
    // is 60 and end stays 100, so the space in front is not reused until the last 40 have gone.
    if (at == end)
        at = end = 0;
    return true;
}

std::string relayErrorText(int error) { return std::strerror(error); }

// One field of a line of the socket table, and the rest after it.
std::string_view nextTableField(std::string_view &line)
{
    // The table pads its columns with runs of spaces, so all leading ones are skipped. The last
    // field has no space after it, and the min below then takes the line's whole length.
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

// "0100007F:1F90" as the table prints an address: the 32-bit value as it
// lies in memory, then the port in host order, both in hex.
bool sameTableAddress(std::string_view field, const sockaddr_in &address)
{
    const std::size_t colon = field.find(':');
    // Eight hex digits, the colon and four more make 13 characters, so only an IPv4 entry passes;
    // the table's heading line fails here too.
    if (colon != 8 || field.size() != 13)
        return false;
    char text[14] = {};
    std::memcpy(text, field.data(), field.size());
    text[8] = '\0';
    char *end = nullptr;
    const unsigned long raw = std::strtoul(text, &end, 16);
    // strtoul stops at the first character that is not hex, so a stop anywhere but at the end of
    // the digits means the field is malformed.
    if (end != text + 8)
        return false;
    const unsigned long port = std::strtoul(text + 9, &end, 16);
    if (end != text + 13)
        return false;
    return std::uint32_t(raw) == address.sin_addr.s_addr && port == ntohs(address.sin_port);
}

// Reads in blocks until the end, since files under /proc do not tell their size beforehand. A file
// that cannot be opened gives an empty string, which accept reports as a failure.
std::string tcpSocketTable()
{
    std::ifstream file("/proc/net/tcp", std::ios::binary);
    std::string text;
    char block[65536];
    while (file && text.size() < MaxSocketTableBytes) {
        file.read(block, sizeof block);
        text.append(block, std::size_t(file.gcount()));
    }
    return text;
}

} // namespace

// Looks for the line whose own and peer addresses are local and remote, in that order, and lets
// the first such line decide. No matching line, or an owner that is not a plain number, counts as
// not owned.
bool tcpSocketOwnedBy(std::string_view table, const sockaddr_in &local, const sockaddr_in &remote, uid_t uid)
{
    while (!table.empty()) {
        const std::size_t end = std::min(table.find('\n'), table.size());
        std::string_view line = table.substr(0, end);
        // Drops the line and its newline; the min covers a last line without one. The table
        // shrinks on each turn, so the loop ends.
        table.remove_prefix(std::min(end + 1, table.size()));
        nextTableField(line); // the slot number
        const std::string_view own = nextTableField(line), peer = nextTableField(line);
        if (!sameTableAddress(own, local) || !sameTableAddress(peer, remote))
            continue;
        for (int skipped = 0; skipped < 4; ++skipped) // state, queues, timer, retransmits
            nextTableField(line);
        const std::string_view owner = nextTableField(line);
        // Ten digits are enough for a 32-bit user id and cannot overflow the 64-bit value parsed
        // below.
        if (owner.empty() || owner.size() > 10 || owner.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        return std::strtoull(std::string(owner).c_str(), nullptr, 10) == uid;
    }
    return false;
}

// What open learned about one target. It is filled before the thread starts and only read
// afterwards, so it needs no lock. An address and its length share an index in the two vectors.
struct LinkRelay::Resolved {
    std::string shown; // the host, as the messages name it
    int port = 0;
    // When set, the server is reached over this Unix socket, and no host is looked up.
    std::string socketPath;
    std::vector<sockaddr_storage> addresses;
    std::vector<socklen_t> lengths;
    std::string failure; // why the host has no address
};

// One accepted client and its connection to the server. The relay thread alone works on it until
// the destructor has joined that thread.
struct LinkRelay::Pair {
    std::size_t target = 0;
    int client = -1, server = -1;
    bool connecting = true;
    // Already one past the address being tried, so attempt looks at nextAddress - 1 and a retry
    // goes on with the following one.
    std::size_t nextAddress = 0;
    RelayClock::time_point connectBy{};
    // What passes from the server to the client, and back.
    std::vector<char> down = std::vector<char>(RelayBufferBytes), up = std::vector<char>(RelayBufferBytes);
    // The bytes from At up to End are still to be sent; new ones are received at End.
    std::size_t downAt = 0, downEnd = 0, upAt = 0, upEnd = 0;
    bool serverEnded = false, clientEnded = false, dead = false;
    // count is the number of bytes received from the server since the mark in seenMarks; run sets
    // it to zero when m_marks has moved on.
    std::uint64_t count = 0, seenMarks = 0;
    bool held = false;
    RelayClock::time_point heldSince{};
};

// The thread starts last, once the vectors it reads are complete. On an early return the
// unique_ptr destroys the unfinished relay, and the destructor closes the pipe and the listeners
// made so far.
std::unique_ptr<LinkRelay> LinkRelay::open(const std::vector<Target> &targets, int connectSeconds,
                                           std::string &error)
{
    std::unique_ptr<LinkRelay> relay(new LinkRelay);
    relay->m_connectSeconds = std::max(1, connectSeconds);
    // Both ends are non-blocking: a full pipe must not stall a caller of wake, and the drain in
    // run ends when the pipe is empty.
    if (::pipe2(relay->m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = "The relay to the server could not be made: " + relayErrorText(errno);
        return nullptr;
    }
    for (const Target &target : targets) {
        Resolved resolved;
        resolved.port = target.port;
        resolved.socketPath = target.socketPath;
        resolved.shown = target.host;
        if (target.socketPath.empty()) {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo *found = nullptr;
            const std::string port = std::to_string(target.port);
            if (const int failed = ::getaddrinfo(target.host.c_str(), port.c_str(), &hints, &found); failed != 0) {
                // An unknown host does not make open fail. The text is kept, and startConnect
                // reports it when a client first connects to this target's port.
                resolved.failure = "could not translate host name \"" + target.host +
                                   "\" to address: " + ::gai_strerror(failed);
            } else {
                for (const addrinfo *at = found; at; at = at->ai_next) {
                    if (at->ai_addrlen > sizeof(sockaddr_storage))
                        continue;
                    sockaddr_storage address{};
                    std::memcpy(&address, at->ai_addr, at->ai_addrlen);
                    resolved.addresses.push_back(address);
                    resolved.lengths.push_back(at->ai_addrlen);
                }
                ::freeaddrinfo(found);
            }
        }
        relay->m_targets.push_back(std::move(resolved));

        // The address is bound with port 0, so the system picks a free port, and getsockname then
        // tells which one it was.
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(listener, 16) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            // The text is made before close, which may change errno.
            error = "The relay to the server could not be made: " + relayErrorText(errno);
            if (listener >= 0)
                ::close(listener);
            return nullptr;
        }
        // Targets, listeners and ports are added in step, so one index stands for the same target
        // in all three.
        relay->m_listeners.push_back(listener);
        relay->m_ports.push_back(ntohs(address.sin_port));
    }
    relay->m_thread = std::thread([raw = relay.get()] { raw->run(); });
    return relay;
}

LinkRelay::~LinkRelay()
{
    // The flag is set before the wake, so the thread finds it when its poll returns. Descriptors
    // are closed only after the join, since the thread may still be using them until then.
    m_quit = true;
    wake();
    if (m_thread.joinable())
        m_thread.join();
    for (const auto &pair : m_pairs) {
        ::close(pair->client);
        if (pair->server >= 0)
            ::close(pair->server);
    }
    for (int &listener : m_listeners)
        closeRelayFd(listener);
    closeRelayFd(m_wake[0]);
    closeRelayFd(m_wake[1]);
}

int LinkRelay::port(std::size_t i) const { return i < m_ports.size() ? m_ports[i] : 0; }

// Swapping with an empty string hands over each failure once and leaves the list clear for the
// next attempt.
std::string LinkRelay::takeFailures()
{
    std::lock_guard lock(m_failuresLock);
    std::string failures;
    failures.swap(m_failures);
    return failures;
}

void LinkRelay::wake()
{
    const char byte = 0;
    // A failed write to a full pipe loses nothing: the bytes already there end the poll just the
    // same.
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
}

// Sets the limit of bytes from the server between two marks. The extra mark makes run start each
// link's count again at zero, so bytes received before this call do not use up the new limit.
void LinkRelay::arm(std::uint64_t rowBytes)
{
    m_cut = false;
    m_rowBytes = rowBytes;
    ++m_marks;
    wake();
}

void LinkRelay::markRow()
{
    // Cheap for the reader of a long result: the relay thread is woken only
    // when it holds a link back.
    ++m_marks;
    // The mark is counted before the flag is read, while run raises the flag before it reads the
    // marks again. Whichever comes first, one side notices the other; the reverse order here could
    // leave a link held despite its mark.
    if (m_held)
        wake();
}

// A limit of 0 means none, so the woken thread lets go of held links. Answers whether a link was
// cut since arm, and clears that answer so it is told once.
bool LinkRelay::disarm()
{
    m_rowBytes = 0;
    wake();
    return m_cut.exchange(false);
}

void LinkRelay::accept(std::size_t target)
{
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int client = ::accept4(m_listeners[target], reinterpret_cast<sockaddr *>(&peer), &length,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
        // The listener is non-blocking, so this is the usual way out once no client is waiting;
        // after other errors the next poll brings the thread back here.
        if (client < 0)
            return;
        sockaddr_in own{};
        length = sizeof own;
        // Anyone on the machine may connect to a loopback port: only a
        // socket of this user's is relayed.
        const std::string table = tcpSocketTable();
        if (table.empty())
            fail("the owner of the connection to the relay could not be told: /proc/net/tcp cannot be read");
        // The addresses go in as the client sees them, its own first. The connection has a second
        // line in the table for the relay's end, which this process owns, so looking that one up
        // would tell nothing about the client.
        if (peer.sin_family != AF_INET || ::getsockname(client, reinterpret_cast<sockaddr *>(&own), &length) != 0 ||
            !tcpSocketOwnedBy(table, peer, own, ::getuid())) {
            ::close(client);
            continue;
        }
        tuneRelaySocket(client);
        auto pair = std::make_unique<Pair>();
        pair->target = target;
        pair->client = client;
        pair->seenMarks = m_marks;
        // The link is added even if this leaves it dead; the sweep in run then closes its client
        // socket.
        startConnect(*pair);
        m_pairs.push_back(std::move(pair));
    }
}

// "connection to server at "host" (address), port N", as the client
// library names the attempt it makes now.
std::string LinkRelay::attempt(const Pair &pair) const
{
    const Resolved &target = m_targets[pair.target];
    if (!target.socketPath.empty())
        return "connection to server on socket \"" + target.socketPath + "\"";
    std::string shown = "?";
    if (pair.nextAddress > 0 && pair.nextAddress <= target.addresses.size()) {
        const sockaddr_storage &address = target.addresses[pair.nextAddress - 1];
        char text[INET6_ADDRSTRLEN] = "?";
        const void *raw = address.ss_family == AF_INET6
                              ? static_cast<const void *>(&reinterpret_cast<const sockaddr_in6 &>(address).sin6_addr)
                              : static_cast<const void *>(&reinterpret_cast<const sockaddr_in &>(address).sin_addr);
        ::inet_ntop(address.ss_family, raw, text, sizeof text);
        shown = text;
    }
    return "connection to server at \"" + target.shown + "\" (" + shown + "), port " + std::to_string(target.port);
}

void LinkRelay::fail(const std::string &why)
{
    // The relay thread adds failures while another thread may be taking them.
    std::lock_guard lock(m_failuresLock);
    m_failures += (m_failures.empty() ? "" : "\n") + why;
}

// Connects to the target's next address that takes the connection at once
// or may take it; the link dies once none is left.
void LinkRelay::startConnect(Pair &pair)
{
    // Called for a new link and again after a failed or expired attempt. As nextAddress is kept in
    // the pair, a host with two addresses has its second tried after the first is refused.
    const Resolved &target = m_targets[pair.target];
    closeRelayFd(pair.server);
    if (!target.failure.empty()) {
        fail(target.failure);
        pair.dead = true;
        return;
    }
    const std::size_t attempts = target.socketPath.empty() ? target.addresses.size() : 1;
    while (pair.nextAddress < attempts) {
        const std::size_t i = pair.nextAddress++;
        sockaddr_storage address{};
        socklen_t length = 0;
        // This error stands only when the socket path is too long: length then stays 0 and no
        // socket is made. In the other cases errno replaces it below.
        int error = ENAMETOOLONG;
        if (target.socketPath.empty()) {
            address = target.addresses[i];
            length = target.lengths[i];
        } else if (target.socketPath.size() < sizeof sockaddr_un::sun_path) {
            auto &local = reinterpret_cast<sockaddr_un &>(address);
            local.sun_family = AF_UNIX;
            // The size test above leaves room for the terminating zero, which the + 1 copies
            // along.
            std::memcpy(local.sun_path, target.socketPath.c_str(), target.socketPath.size() + 1);
            length = sizeof local;
        }
        const int fd = length ? ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0) : -1;
        if (fd >= 0 && (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0 ||
                        errno == EINPROGRESS)) {
            if (target.socketPath.empty())
                tuneRelaySocket(fd);
            pair.server = fd;
            // Set even when connect succeeded at once, so both outcomes take the same path through
            // the SO_ERROR check in run.
            pair.connecting = true;
            // The time runs anew for each address, so a host with three silent ones can take three
            // times m_connectSeconds.
            pair.connectBy = RelayClock::now() + std::chrono::seconds(m_connectSeconds);
            return;
        }
        // Saved before close can overwrite it.
        if (length)
            error = errno;
        if (fd >= 0)
            ::close(fd);
        fail(attempt(pair) + " failed: " + relayErrorText(error));
    }
    pair.dead = true;
}

// Each turn judges the limits and deadlines, removes dead links, polls, accepts, then moves bytes.
// The links need no lock, as this thread alone handles them while it runs.
void LinkRelay::run()
{
    std::vector<pollfd> waits;
    char drained[256];
    while (!m_quit) {
        const RelayClock::time_point now = RelayClock::now();
        // One reading serves the whole turn, so the limit judged here is also the one that bounds
        // the receive further down.
        const std::uint64_t rowBytes = m_rowBytes, marks = m_marks;
        bool anyHeld = false;
        RelayClock::time_point wakeAt = RelayClock::time_point::max();

        // Each link's count, and whether it holds the server back.
        for (const auto &pairOwned : m_pairs) {
            Pair &pair = *pairOwned;
            if (pair.seenMarks != marks) {
                pair.seenMarks = marks;
                pair.count = 0;
                pair.held = false;
            }
            if (!rowBytes)
                pair.held = false;
            else if (!pair.held && pair.count >= rowBytes) {
                // Reaching the limit only pauses reading from the server. The client may not have
                // read its last bytes yet, and the end of a row among them would bring a mark that
                // frees the link.
                pair.held = true;
                pair.heldSince = now;
            }
            if (pair.held) {
                anyHeld = true;
                // The client has had all that came and still ends no row:
                // it never will within the count.
                if (pair.downAt == pair.downEnd && now >= pair.heldSince + Grace) {
                    // Said before the client can see the end.
                    m_cut = true;
                    ::shutdown(pair.client, SHUT_RDWR);
                    pair.dead = true;
                } else if (now < pair.heldSince + Grace) {
                    wakeAt = std::min(wakeAt, pair.heldSince + Grace);
                } // else the client's taking the rest wakes the relay
            }
            if (pair.connecting && !pair.dead) {
                if (now >= pair.connectBy) {
                    fail(attempt(pair) + " failed: timeout expired");
                    startConnect(pair);
                }
                if (!pair.dead)
                    wakeAt = std::min(wakeAt, pair.connectBy);
            }
        }
        m_held = anyHeld;
        // A mark made while the flag was down is seen here, not missed.
        if (anyHeld && m_marks != marks)
            continue;
        // Links leave the list only here, before the poll entries are built, so positions in
        // m_pairs and in waits agree for the rest of the turn.
        m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(),
                                     [](const std::unique_ptr<Pair> &pair) {
                                         if (!pair->dead)
                                             return false;
                                         ::close(pair->client);
                                         if (pair->server >= 0)
                                             ::close(pair->server);
                                         return true;
                                     }),
                      m_pairs.end());

        // The order is the pipe, the listeners, then client and server of each link. With two
        // listeners, the second link's client is entry 5 and its server entry 6.
        waits.clear();
        waits.push_back({m_wake[0], POLLIN, 0});
        for (int listener : m_listeners)
            waits.push_back({listener, POLLIN, 0});
        for (const auto &pairOwned : m_pairs) {
            const Pair &pair = *pairOwned;
            short toClient = 0, toServer = 0;
            // A full buffer stops the reading, so a slow server in time slows the client's sending
            // rather than making the relay store more.
            if (!pair.clientEnded && pair.upEnd < pair.up.size())
                toClient |= POLLIN;
            if (pair.downAt < pair.downEnd)
                toClient |= POLLOUT;
            if (pair.connecting) {
                toServer = POLLOUT;
            } else {
                if (!pair.serverEnded && !pair.held && pair.downEnd < pair.down.size())
                    toServer |= POLLIN;
                if (pair.upAt < pair.upEnd)
                    toServer |= POLLOUT;
            }
            // One with nothing to wait for is left out, so that a hang-up
            // the relay cannot act on yet does not wake it over and over.
            waits.push_back({toClient ? pair.client : -1, toClient, 0});
            // poll ignores a negative descriptor and reports no events for it, which keeps two
            // entries for each link.
            waits.push_back({toServer ? pair.server : -1, toServer, 0});
        }
        int timeout = -1;
        // The cast drops fractions, so 1 is added to avoid waking just before the deadline: 4.6 ms
        // becomes 5. A deadline already past gives 0 or 1, and one over a minute away just takes
        // several turns. With no deadline, -1 waits for an event.
        if (wakeAt != RelayClock::time_point::max())
            timeout = int(std::clamp<std::int64_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - now).count() + 1, 0, 60000));
        if (::poll(waits.data(), waits.size(), timeout) < 0 && errno != EINTR)
            break;
        // Emptying the pipe lets many wakes cost one turn; bytes left behind would end the next
        // poll at once.
        if (waits[0].revents)
            while (::read(m_wake[0], drained, sizeof drained) > 0) {
            }
        const std::size_t pairCount = m_pairs.size(); // those accepted now wait for the next turn
        for (std::size_t i = 0; i < m_listeners.size(); ++i)
            if (waits[1 + i].revents)
                accept(i);

        for (std::size_t i = 0; i < pairCount; ++i) {
            Pair &pair = *m_pairs[i];
            const short clientReady = waits[1 + m_listeners.size() + 2 * i].revents;
            const short serverReady = waits[2 + m_listeners.size() + 2 * i].revents;
            if (pair.connecting && serverReady) {
                // A non-blocking connect reports its outcome here: a writable socket may have
                // connected or failed, and SO_ERROR tells which.
                int error = 0;
                socklen_t length = sizeof error;
                if (::getsockopt(pair.server, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                    error = errno;
                if (error == 0) {
                    pair.connecting = false;
                } else {
                    fail(attempt(pair) + " failed: " + relayErrorText(error));
                    startConnect(pair);
                }
                // The events read above belong to the connection attempt, and startConnect may
                // have replaced the socket, so bytes wait for the next poll.
                continue;
            }
            if (pair.dead)
                continue;
            // From the client (the library) to the server.
            if ((clientReady & (POLLIN | POLLHUP | POLLERR)) && pair.upEnd < pair.up.size()) {
                // This also runs while the server is still being connected; what the client sends
                // early waits in up.
                const ssize_t got = ::recv(pair.client, pair.up.data() + pair.upEnd, pair.up.size() - pair.upEnd, 0);
                if (got > 0)
                    pair.upEnd += std::size_t(got);
                else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                    pair.clientEnded = true;
            }
            if (!pair.connecting && !passOn(pair.server, pair.up, pair.upAt, pair.upEnd))
                pair.dead = true;
            // The library closes its socket once it is done with the link;
            // what it sent last has gone on, or cannot.
            if (pair.clientEnded && (pair.upAt == pair.upEnd || pair.connecting))
                pair.dead = true;
            // From the server to the client, no more than the count leaves.
            if (!pair.dead && !pair.connecting && (serverReady & (POLLIN | POLLHUP | POLLERR)) && !pair.held) {
                std::size_t room = pair.down.size() - pair.downEnd;
                // With a limit of 1000 and 900 counted, at most 100 more are taken, and the next
                // turn holds the link. The inner min keeps the unsigned subtraction from wrapping
                // should the count exceed the limit.
                if (rowBytes)
                    room = std::size_t(std::min<std::uint64_t>(room, rowBytes - std::min(rowBytes, pair.count)));
                // A recv of zero bytes returns 0, which would be mistaken for the server's end.
                if (room > 0) {
                    const ssize_t got = ::recv(pair.server, pair.down.data() + pair.downEnd, room, 0);
                    if (got > 0) {
                        pair.downEnd += std::size_t(got);
                        pair.count += std::uint64_t(got);
                    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                        // Only noted here, so that bytes still in down reach the client before the
                        // link is closed.
                        pair.serverEnded = true;
                    }
                }
            }
            if (!pair.dead && !passOn(pair.client, pair.down, pair.downAt, pair.downEnd))
                pair.dead = true;
            // The server went: the client has what it sent, then the end.
            if (pair.serverEnded && pair.downAt == pair.downEnd)
                pair.dead = true;
            if (serverReady & POLLNVAL || clientReady & POLLNVAL)
                pair.dead = true;
        }
    }
}

} // namespace korlib::drivers
