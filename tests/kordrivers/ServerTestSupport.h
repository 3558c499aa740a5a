// The database servers the server tests run against. scripts/test-servers
// starts them and says where they are in ZELMORA_TEST_<KIND>_HOST, _PORT,
// _USER, _PASSWORD and _DATABASE (KIND is PG or MARIADB). Without them a
// server test is skipped, unless ZELMORA_REQUIRE_TEST_SERVERS=1 makes the
// missing server a failure.
#pragma once

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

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

// A loopback port nobody listens on: one the system handed out and that
// was closed again at once.
inline int closedLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (probe < 0 || ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        address.sin_port = 0;
    if (probe >= 0)
        ::close(probe);
    return ntohs(address.sin_port);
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
