// PostgreSQL, Redis and MariaDB against peers that misbehave on purpose: no open and
// no call is held past the connection's timeouts, Stop ends a call whose
// answer drips, and the reader holds no more than the caps allow.
#include "HostilePeers.h"
#include "PeakMemory.h"

#include "drivers/MariaDbDriver.h"
#include "drivers/PostgresDriver.h"
#include "drivers/RedisDriver.h"
#include "drivers/ResultBounds.h"
#include "resultset/ResultStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

using namespace korlib::drivers;
using zelmora_test::HostilePeer;
using zelmora_test::MemoryAllowance;
using zelmora_test::Misbehaviour;
using zelmora_test::PeakMemory;

namespace {

struct Case {
    const char *what;
    HostilePeer::Kind kind;
    Misbehaviour how;
    int connectTimeout;     // seconds
    std::uint32_t timeoutMs; // the call's
    std::uint64_t maxRows;
    int waitSeconds; // the timeout the call must end within, give or take 2 s
    bool succeeds;
    const char *message;
};

ConnectionSettings settingsFor(const Case &c, int port)
{
    ConnectionSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.user = "someone";
    settings.database = "somewhere";
    settings.connectTimeout = c.connectTimeout;
    return settings;
}

std::unique_ptr<DriverConnection> openFor(HostilePeer::Kind kind, const ConnectionSettings &settings,
                                          Status &status)
{
    if (kind == HostilePeer::Kind::MariaDb)
        return MariaDbDriver(libkorInterface::ccMYSQL).open(settings, status);
    if (kind == HostilePeer::Kind::Redis) {
        ConnectionSettings own = settings;
        own.connectTimeout *= 1000; // Redis counts it in milliseconds
        own.database.clear();
        return RedisDriver().open(own, status);
    }
    return PostgresDriver().open(settings, status);
}

// The call, bounded: one held for ever cannot be waited for, so the
// program ends.
QueryResult openAndRun(const Case &c, int port, std::unique_ptr<DriverConnection> &connection)
{
    const bool redis = c.kind == HostilePeer::Kind::Redis;
    auto call = std::async(std::launch::async, [&] {
        Status status;
        connection = openFor(c.kind, settingsFor(c, port), status);
        QueryResult result;
        if (!connection) {
            result.status = status;
            return result;
        }
        QueryOptions options;
        options.maxRows = c.maxRows;
        options.timeoutMs = c.timeoutMs;
        return connection->run(redis ? "LRANGE hostile 0 -1" : "SELECT * FROM hostile", options);
    });
    if (call.wait_for(std::chrono::seconds(c.waitSeconds + 20)) != std::future_status::ready) {
        std::fprintf(stderr, "%s: the call did not end within %d s\n", c.what, c.waitSeconds + 20);
        std::abort();
    }
    return call.get();
}

} // namespace

TEST(HostilePeers, NoCallIsHeldPastItsTimeoutsNorMemoryPastTheCaps)
{
    using Kind = HostilePeer::Kind;
    const Case cases[] = {
        {"PostgreSQL: the sign-in a byte a second", Kind::Postgres, Misbehaviour::DripSignIn, 3, 0, 0, 3, false, "3 seconds"},
        {"PostgreSQL: the answer a byte a second", Kind::Postgres, Misbehaviour::Drip, 5, 3000, 0, 3, false,
         "timeout of 3 seconds"},
        {"PostgreSQL: a value without end", Kind::Postgres, Misbehaviour::EndlessValue, 5, 0, 0, 5, false,
         "larger than 32 MB"},
        {"PostgreSQL: rows without end, a limit kept", Kind::Postgres, Misbehaviour::EndlessRows, 5, 0, 1000, 0, true,
         ""},
        // Short enough that the result's cap cannot come first: on an idle
        // machine the rows come fast enough to fill it within two seconds.
        {"PostgreSQL: rows without end, a timeout", Kind::Postgres, Misbehaviour::EndlessRows, 5, 500, 0, 1, false,
         "timeout of 1 seconds"},
        {"PostgreSQL: rows without end, no limit", Kind::Postgres, Misbehaviour::EndlessWideRows, 5, 0, 0, 20, false,
         "more than 512 MB"},
        {"MariaDB: the greeting a byte a second", Kind::MariaDb, Misbehaviour::DripSignIn, 3, 0, 0, 3, false,
         "sign-in within 3 seconds"},
        {"MariaDB: rows without end, no limit", Kind::MariaDb, Misbehaviour::EndlessRows, 5, 0, 0, 30, false,
         "more than 512 MB"},
        {"Redis: the sign-in a byte a second", Kind::Redis, Misbehaviour::DripSignIn, 3, 0, 0, 3, false,
         "sign-in within 3 seconds"},
        {"Redis: the reply a byte a second", Kind::Redis, Misbehaviour::Drip, 5, 3000, 0, 3, false,
         "timeout of 3 seconds"},
        {"Redis: a value without end", Kind::Redis, Misbehaviour::EndlessValue, 5, 0, 0, 5, false,
         "larger than 32 MB"},
        {"Redis: an array without end", Kind::Redis, Misbehaviour::EndlessRows, 5, 0, 0, 0, false,
         "larger than 32 MB"},
    };
    for (const Case &c : cases) {
        HostilePeer peer(c.kind, c.how);
        PeakMemory memory;
        const auto started = std::chrono::steady_clock::now();
        std::unique_ptr<DriverConnection> connection;
        const QueryResult result = openAndRun(c, peer.port(), connection);
        const auto took = std::chrono::steady_clock::now() - started;
        const std::uint64_t peak = memory.stop();
        // Rows without end that are all kept take what the reader stores
        // until the call's timeout (some two million short rows a second,
        // 100 MB and more in the three seconds) or until the result's own
        // cap stops it, and the allowance above that. The cap counts a
        // cell's cost besides its value: without it, 512 MB of three-byte
        // values would take minutes to come (MariaDB's rows come at some
        // 700 000 a second, and take near 20 s to reach the cap).
        const bool keptToTheCap = (c.how == Misbehaviour::EndlessRows || c.how == Misbehaviour::EndlessWideRows) && !c.maxRows && c.kind != HostilePeer::Kind::Redis;
        const std::uint64_t bound = !keptToTheCap ? std::uint64_t(MemoryAllowance)
                                    : c.timeoutMs ? std::uint64_t(MaxResultBytes)
                                                  : std::uint64_t(MaxResultBytes) + std::uint64_t(MemoryAllowance);
        EXPECT_LE(peak, bound) << c.what;
        EXPECT_LT(took, std::chrono::seconds(c.waitSeconds + 2)) << c.what;
        EXPECT_EQ(bool(result.status), c.succeeds) << c.what << ": " << result.status.message;
        EXPECT_NE(result.status.message.find(c.message), std::string::npos) << c.what << ": " << result.status.message;
        if (c.succeeds && c.maxRows) {
            ASSERT_TRUE(result.store) << c.what;
            EXPECT_EQ(std::uint64_t(result.store->rowCount()), c.maxRows) << c.what;
        }
    }
}

// Stop ends a call whose answer drips and whose server takes no notice of
// the cancel, with no timeout to end it otherwise.
TEST(HostilePeers, StopEndsACallWhoseAnswerDrips)
{
    for (const bool redis : {false, true}) {
        HostilePeer peer(redis ? HostilePeer::Kind::Redis : HostilePeer::Kind::Postgres, Misbehaviour::Drip);
        Case c{"", HostilePeer::Kind::Postgres, Misbehaviour::Drip, 5, 0, 0, 0, false, ""};
        Status status;
        auto connection = openFor(redis ? HostilePeer::Kind::Redis : HostilePeer::Kind::Postgres,
                                  settingsFor(c, peer.port()), status);
        ASSERT_TRUE(connection) << status.message;
        auto running = std::async(std::launch::async, [&] { return connection->run(redis ? "GET k" : "SELECT 1"); });
        ASSERT_EQ(running.wait_for(std::chrono::seconds(2)), std::future_status::timeout) << redis;
        const auto stopped = std::chrono::steady_clock::now();
        auto stopping = std::async(std::launch::async, [&] { connection->cancel(); });
        if (stopping.wait_for(std::chrono::seconds(20)) != std::future_status::ready ||
            running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            std::fprintf(stderr, "the stopped call did not end within 20 s\n");
            std::abort();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(3)) << redis;
        const QueryResult result = running.get();
        EXPECT_FALSE(result.status) << redis;
        EXPECT_NE(result.status.message.find("cancelled"), std::string::npos) << redis << ": " << result.status.message;
    }
}

// A value past the cap is kept cut, with the mark, and the rest is read.
TEST(HostilePeers, AValuePastTheCapIsCutWithAMark)
{
    for (const bool redis : {false, true}) {
        HostilePeer peer(redis ? HostilePeer::Kind::Redis : HostilePeer::Kind::Postgres, Misbehaviour::LongValue);
        Case c{"", HostilePeer::Kind::Postgres, Misbehaviour::Drip, 5, 0, 0, 0, false, ""};
        Status status;
        auto connection = openFor(redis ? HostilePeer::Kind::Redis : HostilePeer::Kind::Postgres,
                                  settingsFor(c, peer.port()), status);
        ASSERT_TRUE(connection) << status.message;
        const QueryResult read = connection->run(redis ? "LRANGE big 0 -1" : "SELECT * FROM big");
        ASSERT_TRUE(read.status) << redis << ": " << read.status.message;
        ASSERT_EQ(read.store->rowCount(), 2) << redis;
        const std::string mark = CutValueMark;
        const std::string value = read.store->text(0, 0, resultset::TextForm::Full);
        // Compared by size and ends: a failure would print 16 MB.
        EXPECT_EQ(value.size(), MaxValueBytes + mark.size()) << redis;
        EXPECT_EQ(value.substr(value.size() - std::min(value.size(), mark.size())), mark) << redis;
        EXPECT_EQ(read.store->text(1, 0, resultset::TextForm::Full), "short") << redis;
    }
}
