#include "LoopbackRedirect.h"

#include "connform/ConnectionLinks.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korlib::cloud {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at its cancel flag.
constexpr int CancelCheckMs = 200;

const char PageSignedIn[] = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Zelmora BI</title></head>"
                            "<body><p>The sign-in is complete. You can close this page and return to Zelmora BI.</p>"
                            "</body></html>";
const char PageNotSignedIn[] = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Zelmora BI</title></head>"
                               "<body><p>The sign-in did not complete. Return to Zelmora BI to try again.</p>"
                               "</body></html>";

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// The request head (up to the blank line) of the connection, or empty when
// it was too large, too slow or broken off.
std::string readHead(int connection)
{
    const Clock::time_point deadline = Clock::now() + LoopbackRedirect::RequestDeadline;
    std::string head;
    char buffer[2048];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd waiting{connection, POLLIN, 0};
        const int left = remainingMs(deadline);
        if (left == 0 || ::poll(&waiting, 1, left) <= 0)
            return {};
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return {};
        head.append(buffer, std::size_t(got));
        if (head.size() > LoopbackRedirect::MaxRequestBytes)
            return {};
    }
    return head;
}

void answer(int connection, bool signedIn)
{
    const std::string page = signedIn ? PageSignedIn : PageNotSignedIn;
    const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                 std::to_string(page.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" +
                                 page;
    std::size_t sent = 0;
    while (sent < response.size()) {
        const ssize_t wrote = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return;
        sent += std::size_t(wrote);
    }
}

} // namespace

LoopbackRedirect::~LoopbackRedirect() { close(); }

void LoopbackRedirect::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

bool LoopbackRedirect::listen(std::string &error)
{
    close();
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        error = std::strerror(errno);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_socket, 4) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        error = std::strerror(errno);
        close();
        return false;
    }
    m_port = ntohs(address.sin_port);
    return true;
}

std::string LoopbackRedirect::redirectURI() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + CallbackPath;
}

LoopbackRedirect::Outcome LoopbackRedirect::waitForRedirect(std::chrono::milliseconds timeout,
                                                            const std::atomic<bool> *cancel)
{
    Outcome outcome;
    if (m_socket < 0)
        return outcome;
    const Clock::time_point deadline = Clock::now() + timeout;
    int connection = -1;
    while (connection < 0) {
        if (cancel && cancel->load()) {
            close();
            outcome.kind = Outcome::Cancelled;
            return outcome;
        }
        const int left = remainingMs(deadline);
        if (left == 0) {
            close();
            outcome.kind = Outcome::TimedOut;
            return outcome;
        }
        pollfd waiting{m_socket, POLLIN, 0};
        if (::poll(&waiting, 1, std::min(left, CancelCheckMs)) > 0)
            connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
    }
    close(); // one request only
    const std::string head = readHead(connection);
    // "GET <target> HTTP/1.1"
    const std::size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd == std::string::npos ? 0 : lineEnd);
    const std::size_t firstBlank = line.find(' ');
    const std::size_t secondBlank = firstBlank == std::string::npos ? firstBlank : line.find(' ', firstBlank + 1);
    if (line.compare(0, 4, "GET ") == 0 && secondBlank != std::string::npos)
        outcome = readTarget(line.substr(firstBlank + 1, secondBlank - firstBlank - 1));
    if (cancel && cancel->load())
        outcome = Outcome{Outcome::Cancelled, {}, {}, {}};
    answer(connection, outcome.kind == Outcome::Code);
    ::close(connection);
    return outcome;
}

LoopbackRedirect::Outcome LoopbackRedirect::readTarget(const std::string &target)
{
    Outcome outcome;
    const std::size_t question = target.find('?');
    if (target.substr(0, question) != CallbackPath || question == std::string::npos)
        return outcome;
    bool ok = true;
    const auto items = connform::queryItems(std::string_view(target).substr(question + 1), ok);
    if (!ok)
        return outcome;
    bool haveCode = false, haveState = false, haveError = false;
    for (const auto &[name, value] : items) {
        if (name == "code" && !haveCode) {
            outcome.code = value;
            haveCode = true;
        } else if (name == "state" && !haveState) {
            outcome.state = value;
            haveState = true;
        } else if (name == "error" && !haveError) {
            outcome.error = value;
            haveError = true;
        }
    }
    if (haveError)
        outcome.kind = Outcome::Refused;
    else if (haveCode && !outcome.code.empty())
        outcome.kind = Outcome::Code;
    return outcome;
}

} // namespace korlib::cloud
