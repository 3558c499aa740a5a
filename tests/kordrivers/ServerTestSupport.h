// The database servers the server tests run against. scripts/test-servers
// starts them and says where they are in ZELMORA_TEST_<KIND>_HOST, _PORT,
// _USER, _PASSWORD and _DATABASE (KIND is PG or MARIADB). Without them a
// server test is skipped, unless ZELMORA_REQUIRE_TEST_SERVERS=1 makes the
// missing server a failure.
#pragma once

#include "../servers/LoopbackListener.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kordrivers_test {

struct TestServer {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    std::string database;
};

// The server of kind ("PG", "MARIADB") as the environment gives it;
// nullopt when it gives no host.
inline std::optional<TestServer> testServer(const std::string &kind)
{
    const auto variable = [&kind](const char *part) {
        const char *value = std::getenv(("ZELMORA_TEST_" + kind + "_" + part).c_str());
        return std::string(value ? value : "");
    };
    TestServer server{variable("HOST"), std::atoi(variable("PORT").c_str()), variable("USER"), variable("PASSWORD"),
                      variable("DATABASE")};
    if (server.host.empty())
        return std::nullopt;
    return server;
}

// A loopback port nobody listens on.
inline int closedLoopbackPort()
{
    return zelmora_test::refusingLoopbackPort();
}

// A TCP socket (IPv4) of this process: its two ports and its state as the
// kernel's table writes it ("0A" listening, "01" connected).
struct TcpSocket {
    int localPort = 0;
    int remotePort = 0;
    std::string state;
};

inline std::vector<TcpSocket> tcpSocketsOfThisProcess()
{
    std::set<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        char target[64] = {};
        const ssize_t got = ::readlink(entry.path().c_str(), target, sizeof target - 1);
        if (got > 0)
            files.insert(std::string(target, std::size_t(got)));
    }
    const auto portOf = [](const std::string &end) { return int(std::stoul(end.substr(end.find(':') + 1), nullptr, 16)); };
    std::vector<TcpSocket> sockets;
    std::ifstream table("/proc/self/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        if (fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode &&
            files.count("socket:[" + inode + "]"))
            sockets.push_back({portOf(local), portOf(remote), state});
    }
    return sockets;
}

inline bool testServersRequired()
{
    const char *value = std::getenv("ZELMORA_REQUIRE_TEST_SERVERS");
    return value && std::string(value) == "1";
}

// Whether a missing SQLite cipher library fails a test instead of skipping
// it: where the servers are required, except in a build with the sanitizers,
// whose runtime refuses the library's load into a symbol scope of its own.
inline bool cipherLibraryRequired()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#else
    return testServersRequired();
#endif
}

} // namespace kordrivers_test

// Skips the test (or fails it, when the servers are required) unless the
// server of kind is there; fills the TestServer named by out.
#define ZELMORA_REQUIRE_SERVER(kind, out)                                                                          \
    do {                                                                                                           \
        const auto found_ = ::kordrivers_test::testServer(kind);                                                   \
        if (!found_) {                                                                                             \
            if (::kordrivers_test::testServersRequired())                                                         \
                FAIL() << "no " << (kind) << " test server: ZELMORA_TEST_" << (kind) << "_HOST is not set";        \
            GTEST_SKIP() << "no " << (kind) << " test server (run scripts/test-servers start)";                   \
        }                                                                                                          \
        (out) = *found_;                                                                                           \
    } while (false)
