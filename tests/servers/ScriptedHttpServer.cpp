/*
 * Listens on a loopback port and gives each accepted connection a thread of its own, which reads
 * one request, hands the connection to the script and closes the socket. Blocking steps are cut
 * into short polls, so that the acceptor, the request reader and the script's sends and waits all
 * see the shared stop flag soon after the destructor sets it. A script has to return once send or
 * wait reports false, because the destructor joins its thread.
 */
#include "ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int MaxConnections = 64;
constexpr std::size_t MaxRequestBytes = 4 * 1024 * 1024;
constexpr int RequestTimeoutMs = 5000;
constexpr int PollSliceMs = 20;

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time neither shortens nor stretches a wait.
int elapsedMs(Clock::time_point since)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

} // namespace

// Does not block: the poll has no timeout and the read is non-blocking. Once the client is found
// gone the answer stays true, without touching the socket again.
bool ScriptedHttpServer::Connection::clientGone()
{
    if (m_gone)
        return true;
    pollfd fd{m_socket, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0)
        return false;
    if (fd.revents & (POLLHUP | POLLERR)) {
        m_gone = true;
        return true;
    }
    // Whatever the client sends after its request is read and dropped; an
    // end of stream means it has gone.
    char scrap[4096];
    const ssize_t got = ::recv(m_socket, scrap, sizeof scrap, MSG_DONTWAIT);
    // EAGAIN only means there is nothing to read at the moment; other errors, such as a reset,
    // count as gone.
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
        m_gone = true;
    return m_gone;
}

bool ScriptedHttpServer::Connection::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (m_stopping.load() || m_gone)
            return false;
        pollfd fd{m_socket, POLLOUT, 0};
        const int ready = ::poll(&fd, 1, PollSliceMs);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        if (fd.revents & (POLLHUP | POLLERR)) {
            m_gone = true;
            return false;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program. The call may take only part of bytes; the rest goes
        // round the loop again.
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            m_gone = true;
            return false;
        }
        bytes.remove_prefix(std::size_t(sent));
    }
    return !clientGone();
}

bool ScriptedHttpServer::Connection::wait(int ms)
{
    const Clock::time_point start = Clock::now();
    while (!m_stopping.load() && !clientGone()) {
        const int left = ms - elapsedMs(start);
        if (left <= 0)
            return true;
        // Sleeps in slices, so wait(50) on a quiet connection polls for about 20, 20 and 10 ms.
        // Input or a close wakes it early, and clientGone then drains or notes it.
        pollfd fd{m_socket, POLLIN, 0};
        ::poll(&fd, 1, left < PollSliceMs ? left : PollSliceMs);
    }
    return false;
}

bool ScriptedHttpServer::Connection::readRequest()
{
    const Clock::time_point start = Clock::now();
    // npos until the blank line that ends the head has arrived, then the size of the whole
    // request.
    std::size_t wanted = std::string::npos;
    while (m_request.size() < MaxRequestBytes && elapsedMs(start) < RequestTimeoutMs && !m_stopping.load()) {
        if (wanted == std::string::npos) {
            const std::size_t end = m_request.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t length = 0;
                const std::size_t field = m_request.find("Content-Length:");
                if (field != std::string::npos && field < end)
                    length = std::strtoul(m_request.c_str() + field + 15, nullptr, 10);
                // With the blank line at offset 80 and a Content-Length of 5, the request is
                // complete at 80 + 4 + 5 = 89 bytes. Without the field the length is 0 and the
                // head alone completes it.
                wanted = end + 4 + length;
            }
        }
        if (wanted != std::string::npos && m_request.size() >= wanted)
            return true;
        pollfd fd{m_socket, POLLIN, 0};
        if (::poll(&fd, 1, PollSliceMs) <= 0)
            continue;
        char buffer[16384];
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        m_request.append(buffer, std::size_t(got));
    }
    return false;
}

ScriptedHttpServer::ScriptedHttpServer(Script script) : m_script(std::move(script))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one, which getsockname reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        throw std::runtime_error("the loopback server cannot listen");
    m_port = ntohs(address.sin_port);
    // Started last, as the thread uses the listener at once.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    m_stopping.store(true);
    // The acceptor ends first; after that no thread can be added to the list being joined.
    m_acceptor.join();
    std::lock_guard locker(m_lock);
    for (std::thread &connection : m_connections)
        connection.join();
    ::close(m_listener);
}

void ScriptedHttpServer::acceptLoop()
{
    int accepted = 0;
    while (!m_stopping.load()) {
        pollfd fd{m_listener, POLLIN, 0};
        if (::poll(&fd, 1, PollSliceMs) <= 0)
            continue;
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        // Counts connections over the server's whole life, not open ones: the 65th is closed
        // unanswered even if the earlier ones have ended.
        if (++accepted > MaxConnections) {
            ::close(socket);
            continue;
        }
        // Sends small writes at once, so a script's single bytes are not held back to be merged.
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard locker(m_lock);
        m_connections.emplace_back([this, socket] { serve(socket); });
    }
}

void ScriptedHttpServer::serve(int socket)
{
    Connection connection(socket, m_stopping);
    // A request that is cut short, too large or too slow is neither counted nor given to the
    // script.
    if (connection.readRequest()) {
        ++m_requests;
        m_script(connection);
    }
    ::close(socket);
}

std::string ScriptedHttpServer::head(int status, std::string_view contentType, long long length)
{
    // The reason phrase is only a filler: 404 gives "HTTP/1.1 404 Failed".
    std::string text = "HTTP/1.1 " + std::to_string(status) + (status < 300 ? " OK" : " Failed") +
                       "\r\nContent-Type: " + std::string(contentType) + "\r\nConnection: close\r\n";
    if (length >= 0)
        text += "Content-Length: " + std::to_string(length) + "\r\n";
    return text + "\r\n";
}
