// A relay in the data path of a client library that reads as much as the
// server sends before it hands a row over (libpq grows its buffer to a
// row's declared length and fills it as fast as the link brings it). The
// library connects to a loopback port of the relay, the relay to the
// server, and the bytes pass both ways untouched (TLS runs end to end).
// While a call is armed, no more than a row may hold comes from the server
// between two row marks: past that the relay reads no more (the server is
// held back, as by a slow reader), and once the library has taken all that
// came and still no row ends within a grace, the relay cuts the link. The
// bound on what enters the process so holds whatever the threads' turns.
//
// Every connection made to a listener is relayed (the library's cancel
// requests and its new sessions after a lost one too), once the kernel's
// table says the connecting socket is this user's; others are closed.
#pragma once

#include "LinkWatch.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

struct sockaddr_in;

namespace korlib::drivers {

class LinkRelay : public RowGate {
public:
    // Where the relay connects: a host (a name or a numeric address) and
    // its port, or a Unix socket.
    struct Target {
        std::string host;
        int port = 0;
        std::string socketPath; // in place of host and port when given
    };
    // A listener for each target, in the same order; nullptr with the
    // reason when one cannot be made or a name cannot be resolved.
    // connectSeconds bounds each connection to a target.
    static std::unique_ptr<LinkRelay> open(const std::vector<Target> &targets, int connectSeconds,
                                           std::string &error);
    ~LinkRelay() override;
    LinkRelay(const LinkRelay &) = delete;
    LinkRelay &operator=(const LinkRelay &) = delete;

    // The loopback port that stands for target i.
    int port(std::size_t i) const;
    // Why the connections to the targets failed since the last time this
    // was asked, a line each; empty when none did.
    std::string takeFailures();

    void arm(std::uint64_t rowBytes) override;
    void markRow() override;
    bool disarm() override;

    // How long the library may hold back a row past the count before the
    // link is cut.
    static constexpr std::chrono::milliseconds Grace{1000};

private:
    struct Resolved;
    struct Pair;
    LinkRelay() = default;
    void run();
    void accept(std::size_t target);
    void startConnect(Pair &pair);
    std::string attempt(const Pair &pair) const;
    void fail(const std::string &why);
    void wake();

    std::vector<Resolved> m_targets;
    std::vector<int> m_listeners;
    std::vector<int> m_ports;
    std::vector<std::unique_ptr<Pair>> m_pairs; // the relay thread's own
    int m_wake[2] = {-1, -1};
    int m_connectSeconds = 0;

    std::atomic<std::uint64_t> m_rowBytes{0}; // 0: not armed
    std::atomic<std::uint64_t> m_marks{0};    // counts marks and arms
    std::atomic<bool> m_held{false};          // some link is held back
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_quit{false};
    std::mutex m_failuresLock;
    std::string m_failures;
    std::thread m_thread;
};

// Whether the kernel's table of IPv4 TCP sockets (the text of
// /proc/net/tcp) holds the socket with address local connected to remote,
// owned by uid.
bool tcpSocketOwnedBy(std::string_view table, const sockaddr_in &local, const sockaddr_in &remote, uid_t uid);

} // namespace korlib::drivers
