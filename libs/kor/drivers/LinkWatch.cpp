/*
 * Finds the one socket a library's connection runs over and shuts it down from a second thread
 * when a call overruns its deadline, its stop grace or its row's byte count. An open goes
 * snapshot(), connect, find(), or adopt() where the descriptor is known; each call then goes
 * begin(), markRow() per row, end(). begin() starts the thread on first use, and it sleeps on
 * m_changed between calls. Both sides meet in the fields under m_lock: begin() and stopWithin()
 * set the limits, the thread writes m_cut, end() hands it back. WatchedCall wraps one such call
 * and turns the reason into a message.
 */
#include "LinkWatch.h"

#include "ResultBounds.h"

#include <dirent.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace korlib::drivers {

namespace {

// The process's sockets, each as its descriptor and inode: all of them, or
// only those of a stream kind connected to a peer (to port, unless it is 0).
std::vector<std::pair<int, unsigned long>> sockets(bool connectedOnly, int port)
{
    std::vector<std::pair<int, unsigned long>> found;
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return found;
    const int own = ::dirfd(folder);
    while (const dirent *entry = ::readdir(folder)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // The names "." and ".." fail the number parse here, and the folder's own descriptor is
        // passed over because it is closed before the list is used.
        if (end == entry->d_name || *end || fd == own)
            continue;
        struct stat facts{};
        if (::fstat(int(fd), &facts) != 0 || !S_ISSOCK(facts.st_mode))
            continue;
        if (!connectedOnly) {
            found.emplace_back(int(fd), static_cast<unsigned long>(facts.st_ino));
            continue;
        }
        int type = 0;
        socklen_t length = sizeof type;
        if (::getsockopt(int(fd), SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
            continue;
        sockaddr_storage peer{};
        length = sizeof peer;
        // Listening and unconnected sockets have no peer and drop out here.
        if (::getpeername(int(fd), reinterpret_cast<sockaddr *>(&peer), &length) != 0)
            continue;
        int peerPort = -1;
        if (peer.ss_family == AF_INET)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in &>(peer).sin_port);
        else if (peer.ss_family == AF_INET6)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in6 &>(peer).sin6_port);
        // A Unix socket leaves peerPort at -1, so it never counts as a connected link, even when
        // port is 0.
        if (peerPort < 0 || (port > 0 && peerPort != port))
            continue;
        found.emplace_back(int(fd), static_cast<unsigned long>(facts.st_ino));
    }
    ::closedir(folder);
    return found;
}

// A descriptor number is reused once closed, so the number alone proves nothing; the inode tells
// whether it is still the socket that was noted.
bool sameSocket(int fd, unsigned long inode)
{
    struct stat facts{};
    return fd >= 0 && ::fstat(fd, &facts) == 0 && S_ISSOCK(facts.st_mode) &&
           static_cast<unsigned long>(facts.st_ino) == inode;
}

} // namespace

LinkWatch::LinkWatch(int port) : m_port(port) {}

LinkWatch::~LinkWatch()
{
    {
        // The flag is set under the lock so that watch() cannot test it and then miss the wake-up;
        // the join comes after the lock is released, since the thread needs it to leave its wait.
        std::lock_guard lock(m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::mutex &LinkWatch::openLock()
{
    static std::mutex turns;
    return turns;
}

void LinkWatch::snapshot()
{
    std::lock_guard lock(m_lock);
    m_before.clear();
    // Every socket there is, connected or not: one that another part of the
    // program is still connecting is not the link either.
    for (const auto &[fd, inode] : sockets(false, 0))
        m_before.insert(inode);
    // Forgets an earlier socket, so that the next find() searches again.
    m_fd = -1;
}

bool LinkWatch::locate()
{
    // Runs with m_lock held. With no new socket, or with two, it answers false and leaves m_fd
    // alone rather than guess.
    std::vector<std::pair<int, unsigned long>> made;
    for (const auto &socket : sockets(true, m_port))
        if (!m_before.count(socket.second))
            made.push_back(socket);
    if (made.size() != 1)
        return false;
    m_fd = made.front().first;
    m_inode = made.front().second;
    return true;
}

bool LinkWatch::find()
{
    std::lock_guard lock(m_lock);
    return m_fd >= 0 || locate();
}

std::uint64_t LinkWatch::received() const
{
    tcp_info info{};
    socklen_t length = sizeof info;
    // The kernel sets length to what it filled in, so a kernel whose tcp_info ends before this
    // counter gives 0, as a vanished socket does.
    if (!sameSocket(m_fd, m_inode) || ::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return 0;
    return info.tcpi_bytes_received;
}

void LinkWatch::adopt(int fd)
{
    std::lock_guard lock(m_lock);
    struct stat facts{};
    if (fd >= 0 && ::fstat(fd, &facts) == 0 && S_ISSOCK(facts.st_mode)) {
        m_fd = fd;
        m_inode = static_cast<unsigned long>(facts.st_ino);
    } else {
        m_fd = -1;
        m_inode = 0;
    }
}

void LinkWatch::begin(Clock::time_point deadline, std::uint64_t rowBytes)
{
    {
        std::lock_guard lock(m_lock);
        m_running = true;
        m_deadline = deadline;
        m_stopAt = Clock::time_point::max();
        // With a gate the count stays 0 here, which also spares watch() its short polling.
        m_rowBytes = m_gate ? 0 : rowBytes;
        // The kernel's counter runs for the connection's whole life, so a row is measured from a
        // base: with 5000 bytes already in and a limit of 1000, the cut comes above 6000.
        m_rowStart = m_gate ? 0 : received();
        if (m_gate)
            m_gate->arm(rowBytes);
        m_cut = Cut::None;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { watch(); });
    }
    m_changed.notify_all();
}

void LinkWatch::markRow()
{
    if (m_gate) {
        m_gate->markRow();
        return;
    }
    std::lock_guard lock(m_lock);
    if (m_rowBytes && m_fd >= 0)
        m_rowStart = received();
}

void LinkWatch::stopWithin(std::chrono::milliseconds grace)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_running)
            return;
        // The earlier time wins, so asking again to stop does not lengthen the grace.
        m_stopAt = std::min(m_stopAt, Clock::now() + grace);
    }
    m_changed.notify_all();
}

LinkWatch::Cut LinkWatch::end()
{
    std::lock_guard lock(m_lock);
    m_running = false;
    m_deadline = m_stopAt = Clock::time_point::max();
    m_changed.notify_all();
    // disarm() stands before the test of m_cut so that the gate is released even when the watch
    // itself cut; the watch's own reason then keeps precedence.
    if (m_gate && m_gate->disarm() && m_cut == Cut::None)
        m_cut = Cut::RowTooLong;
    return m_cut;
}

void LinkWatch::cut(Cut why)
{
    // The descriptor may have been closed by the library and taken by
    // another socket since: only the link's own is shut.
    if ((m_fd >= 0 && sameSocket(m_fd, m_inode)) || (m_fd < 0 && locate())) {
        ::shutdown(m_fd, SHUT_RDWR);
        m_cut = why;
    }
}

void LinkWatch::watch()
{
    std::unique_lock lock(m_lock);
    while (!m_quit) {
        // After a cut the thread rests until begin() clears m_cut.
        if (!m_running || m_cut != Cut::None) {
            m_changed.wait(lock);
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (now >= m_deadline)
            cut(Cut::Deadline);
        else if (now >= m_stopAt)
            cut(Cut::Stopped);
        else if (m_rowBytes && m_fd >= 0) {
            const std::uint64_t bytes = received();
            // The first test guards the unsigned subtraction: if received() gives 0 against a base
            // of 500, the difference would wrap to a huge number.
            if (bytes > m_rowStart && bytes - m_rowStart > m_rowBytes)
                cut(Cut::RowTooLong);
        }
        if (m_cut != Cut::None)
            continue;
        Clock::time_point wake = std::min(m_deadline, m_stopAt);
        // Often enough that a fast server brings little more than the
        // count allows before the cut.
        if (m_rowBytes && m_fd >= 0)
            wake = std::min(wake, now + std::chrono::milliseconds(2));
        // A deadline passed that found no socket to cut is not tried again
        // at once; the library's own limit may still end the call.
        if (wake <= now)
            wake = now + std::chrono::milliseconds(100);
        if (wake == Clock::time_point::max())
            m_changed.wait(lock);
        else
            m_changed.wait_until(lock, wake);
    }
}

WatchedCall::WatchedCall(LinkWatch *watch, std::uint32_t timeoutMs, std::uint64_t rowBytes, const char *tooLong)
    : m_watch(watch), m_timeoutMs(timeoutMs), m_tooLong(tooLong ? tooLong : RowTooLargeMessage)
{
    if (!m_watch)
        return;
    const LinkWatch::Clock::time_point deadline =
        timeoutMs > 0 ? LinkWatch::Clock::now() + std::chrono::milliseconds(timeoutMs) + LinkWatch::Grace
                      : LinkWatch::Clock::time_point::max();
    m_watch->begin(deadline, rowBytes);
}

void WatchedCall::markRow()
{
    if (m_watch)
        m_watch->markRow();
}

std::optional<std::string> WatchedCall::end()
{
    // A second call, such as the destructor's, repeats the first answer and does not end a later
    // call on the same watch.
    if (m_ended || !m_watch)
        return m_cut;
    m_ended = true;
    switch (m_watch->end()) {
    case LinkWatch::Cut::None: break;
    case LinkWatch::Cut::Deadline:
        // Rounds up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2.
        m_cut = "The statement did not finish within its timeout of " + std::to_string((m_timeoutMs + 999) / 1000) +
                " seconds; the connection to the server was closed.";
        break;
    case LinkWatch::Cut::Stopped:
        m_cut = "The statement was cancelled; the server did not stop it, so the connection to it was closed.";
        break;
    case LinkWatch::Cut::RowTooLong: m_cut = m_tooLong; break;
    }
    return m_cut;
}

} // namespace korlib::drivers
