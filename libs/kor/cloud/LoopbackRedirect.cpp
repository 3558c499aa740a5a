/*
 * Receives the redirect that ends a browser sign-in, over a small HTTP listener bound to
 * 127.0.0.1. listen opens the socket and learns its port, redirectURI builds the address from that
 * port, and waitForRedirect serves connections from one poll loop until a request carries the
 * expected state, the time runs out or the cancel flag is set. A finished request head passes
 * through outcomeOfHead to readTarget, which turns its query into an Outcome. The calls share the
 * socket and port, so listen must succeed first, and a wait closes the listener when it ends, so
 * another sign-in needs a new listen.
 */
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

#include <vector>

namespace korlib::cloud {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at its cancel flag.
constexpr int CancelCheckMs = 50;
// The most peers read at once; more wait in the listener's queue.
constexpr std::size_t MaxPeers = 16;

const char PageSignedIn[] = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Zelmora BI</title></head>"
                            "<body><p>The sign-in is complete. You can close this page and return to Zelmora BI.</p>"
                            "</body></html>";
// Goes out when the redirect carried an error, and also when the cancel flag was set just as a
// good redirect arrived.
const char PageNotSignedIn[] = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Zelmora BI</title></head>"
                               "<body><p>The sign-in did not complete. Return to Zelmora BI to try again.</p>"
                               "</body></html>";
const char PageNotThisSignIn[] = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Zelmora BI</title></head>"
                                 "<body><p>This request does not belong to the sign-in that Zelmora BI is waiting "
                                 "for.</p></body></html>";

int remainingMs(Clock::time_point deadline)
{
    // The cast cuts fractions, so less than a millisecond left already counts as expired; the cap
    // keeps the value within an int for poll.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(std::min<long long>(left, 1LL << 30)) : 0;
}

void answer(int connection, const char *status, const std::string &page)
{
    const std::string response = std::string("HTTP/1.1 ") + status +
                                 "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                 std::to_string(page.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" +
                                 page;
    std::size_t sent = 0;
    while (sent < response.size()) {
        // MSG_NOSIGNAL turns a peer that has gone into a failed send; without it SIGPIPE could end
        // the whole program.
        const ssize_t wrote = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return; // a peer that does not take a short page goes without it
        sent += std::size_t(wrote);
    }
}

// The outcome of a complete request head: a GET of the callback address.
LoopbackRedirect::Outcome outcomeOfHead(const std::string &head)
{
    // "GET <target> HTTP/1.1"
    const std::size_t lineEnd = head.find("\r\n");
    // A head without a line end gives an empty line, which fails the GET test below.
    const std::string line = head.substr(0, lineEnd == std::string::npos ? 0 : lineEnd);
    const std::size_t firstBlank = line.find(' ');
    const std::size_t secondBlank = firstBlank == std::string::npos ? firstBlank : line.find(' ', firstBlank + 1);
    // For "GET /x?code=a HTTP/1.1" the blanks are at 3 and 13, so the target is the 9 characters
    // from 4, "/x?code=a".
    if (line.compare(0, 4, "GET ") == 0 && secondBlank != std::string::npos)
        return LoopbackRedirect::readTarget(line.substr(firstBlank + 1, secondBlank - firstBlank - 1));
    return {};
}

// One connection being read, with its own deadline: a peer that sends
// slowly or not at all holds up neither the others nor a cancel.
struct Peer {
    // A plain descriptor that nothing closes by itself: whoever removes a Peer from the list must
    // close it first.
    int socket = -1;
    Clock::time_point deadline;
    std::string head;
};

} // namespace

LoopbackRedirect::~LoopbackRedirect() { close(); }

void LoopbackRedirect::close()
{
    // Resetting to -1 makes a second close harmless, so the destructor may follow a wait that has
    // already closed the listener.
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

bool LoopbackRedirect::listen(std::string &error)
{
    // Listening again replaces the former socket instead of leaking it.
    close();
    // Non-blocking, because a connection may vanish between poll and accept, and a blocking accept
    // would then hold up the cancel check.
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0) {
        error = std::strerror(errno);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname below writes the choice back into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_socket, 16) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        // errno is read before close, which may overwrite it.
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
                                                            const std::atomic<bool> *cancel,
                                                            const std::string &state)
{
    Outcome outcome;
    if (m_socket < 0)
        return outcome;
    const Clock::time_point deadline = Clock::now() + timeout;
    std::vector<Peer> peers;
    // Closes and removes a peer; those after it move down one place, so loops that drop run from
    // the end.
    const auto drop = [&peers](std::size_t index) {
        ::close(peers[index].socket);
        peers.erase(peers.begin() + std::ptrdiff_t(index));
    };
    bool done = false;
    while (!done) {
        if (cancel && cancel->load()) {
            outcome = Outcome{Outcome::Cancelled, {}, {}, {}};
            break;
        }
        // With 30 s left the wait is 50 ms; a peer with 20 ms left shortens it to 20 below.
        int wait = std::min(remainingMs(deadline), CancelCheckMs);
        if (wait == 0) {
            outcome = Outcome{Outcome::TimedOut, {}, {}, {}};
            break;
        }
        // Peers past their own deadline are let go.
        for (std::size_t i = peers.size(); i-- > 0;) {
            const int left = remainingMs(peers[i].deadline);
            if (left == 0)
                drop(i);
            else
                wait = std::min(wait, left);
        }
        // Rebuilt each round so that waiting[i] belongs to peers[i], with the listener last when
        // it is polled.
        std::vector<pollfd> waiting;
        for (const Peer &peer : peers)
            waiting.push_back({peer.socket, POLLIN, 0});
        // A full house leaves the listener out of the poll; otherwise a queued connection would
        // wake it at once, round after round.
        const bool accepting = peers.size() < MaxPeers;
        if (accepting)
            waiting.push_back({m_socket, POLLIN, 0});
        if (::poll(waiting.data(), nfds_t(waiting.size()), wait) <= 0)
            continue;
        if (accepting && (waiting.back().revents & POLLIN)) {
            const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            // The new peer has no entry in waiting yet. With 3 peers polled, both lists now hold
            // 4, and the loop below takes only places 0 to 2; the new one is read next round.
            if (connection >= 0)
                peers.push_back({connection, Clock::now() + RequestDeadline, {}});
        }
        // Backwards, so that dropping a peer leaves the others' places.
        for (std::size_t i = std::min(peers.size(), waiting.size() - (accepting ? 1 : 0)); i-- > 0 && !done;) {
            // Any event counts, not just POLLIN, so that a hang-up or error reaches recv and the
            // peer is dropped.
            if (!waiting[i].revents)
                continue;
            // The reference dies with drop(i), so each answer goes out before the drop.
            Peer &peer = peers[i];
            char buffer[2048];
            const ssize_t got = ::recv(peer.socket, buffer, sizeof buffer, 0);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (got <= 0) {
                drop(i);
                continue;
            }
            peer.head.append(buffer, std::size_t(got));
            // Tested before looking for the end of the head, so an oversized request is refused
            // even when complete.
            if (peer.head.size() > MaxRequestBytes) {
                answer(peer.socket, "400 Bad Request", PageNotThisSignIn);
                drop(i);
                continue;
            }
            if (peer.head.find("\r\n\r\n") == std::string::npos)
                continue;
            Outcome answered = outcomeOfHead(peer.head);
            // Only the redirect of this sign-in, tied to it by its state,
            // ends the wait: a stray request, a browser's early connection
            // or a redirect with another state gets an error page.
            const bool ours = (answered.kind == Outcome::Code || answered.kind == Outcome::Refused) &&
                              !state.empty() && answered.state == state;
            if (!ours) {
                answer(peer.socket, "400 Bad Request", PageNotThisSignIn);
                drop(i);
                continue;
            }
            // A cancel that came while the request was being read wins over its result, and the
            // browser's page then agrees with what the caller gets.
            if (cancel && cancel->load())
                answered = Outcome{Outcome::Cancelled, {}, {}, {}};
            answer(peer.socket, "200 OK", answered.kind == Outcome::Code ? PageSignedIn : PageNotSignedIn);
            drop(i);
            outcome = answered;
            done = true;
        }
    }
    // Reached however the loop ended; peers still halfway through a request are closed unanswered.
    for (std::size_t i = peers.size(); i-- > 0;)
        drop(i);
    close(); // one sign-in only
    return outcome;
}

LoopbackRedirect::Outcome LoopbackRedirect::readTarget(const std::string &target)
{
    Outcome outcome;
    const std::size_t question = target.find('?');
    // Without a question mark, substr takes the whole target; the path must match exactly and a
    // query must follow.
    if (target.substr(0, question) != CallbackPath || question == std::string::npos)
        return outcome;
    bool ok = true;
    const auto items = connform::queryItems(std::string_view(target).substr(question + 1), ok);
    if (!ok)
        return outcome;
    // The first of a repeated name counts: "code=a&code=b" yields a.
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
    // An error outweighs a code in the same query, and an empty code does not count as one. The
    // state is only recorded here; waitForRedirect compares it.
    if (haveError)
        outcome.kind = Outcome::Refused;
    else if (haveCode && !outcome.code.empty())
        outcome.kind = Outcome::Code;
    return outcome;
}

} // namespace korlib::cloud
