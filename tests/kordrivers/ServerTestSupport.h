// The database servers the server tests run against. scripts/test-servers
// starts them and says where they are in ZELMORA_TEST_<KIND>_HOST, _PORT,
// _USER, _PASSWORD and _DATABASE (KIND is PG or MARIADB). Without them a
// server test is skipped, unless ZELMORA_REQUIRE_TEST_SERVERS=1 makes the
// missing server a failure.
#pragma once

#include <gtest/gtest.h>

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

inline bool testServersRequired()
{
    const char *value = std::getenv("ZELMORA_REQUIRE_TEST_SERVERS");
    return value && std::string(value) == "1";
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
