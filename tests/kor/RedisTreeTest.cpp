// A Redis connection lists its databases with the key statistics the
// server reports, and each database its one table entry carrying the same
// figures, read as the program reads them.
#include "ChartsWorkspaceTestSupport.h"
#include "../kordrivers/ServerTestSupport.h"

#include <QProcess>

#include <array>
#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

using namespace chartstest;

// Compares the key statistics shown in the object tree with those redis-cli reads from the same
// server. The test writes one lasting and one expiring key, fetches the connection's databases and
// then db0's tables, asks the server for its own figures, and deletes the keys before comparing.
// Key and expiry counts must match exactly, while the average time to live is only held to a
// range, since it changes between two readings.
struct RedisNumbers {
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase;
};
constexpr RedisNumbers Redis{ccREDIS, 20, 21, 23, 24, -1};
constexpr qint32 RedisAuthenticationMode = 22;
constexpr qint32 ServerDatabases = 40;
// The same three figures sit at 12 to 14 on the database but at 10 to 12 on its table, so the two
// sets of indices can't be exchanged.
constexpr qint32 SchemaKeys = 12, SchemaExpires = 13, SchemaAvgTTL = 14, RedisSchemaTables = 16;
constexpr qint32 TableName = 1, TableKeys = 10, TableExpires = 11, TableAvgTTL = 12;

// The db0 line of INFO keyspace as redis-cli reads it: keys, expires and
// average TTL; all 0 when db0 holds no key.
std::array<quint64, 3> reportedByServer(const kordrivers_test::TestServer &server)
{
    // Asks through a separate program, so the expected figures don't depend on the code under
    // test.
    QProcess cli;
    cli.start(QStringLiteral("redis-cli"),
              {QStringLiteral("-h"), QString::fromStdString(server.host), QStringLiteral("-p"),
               QString::number(server.port), QStringLiteral("--no-auth-warning"), QStringLiteral("-a"),
               QString::fromStdString(server.password), QStringLiteral("INFO"), QStringLiteral("keyspace")});
    // The outcome isn't looked at here: if the program can't run or takes over ten seconds, no db0
    // line is found, the figures stay 0 and the test's lower bounds fail.
    cli.waitForFinished(10000);
    std::array<quint64, 3> figures{0, 0, 0};
    for (const QString &line : QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("db0:")))
            continue;
        // Trimming drops the carriage return and mid(4) the "db0:" prefix. For example
        // "db0:keys=2,expires=1,avg_ttl=4999700" becomes {2, 1, 4999700}.
        for (const QString &field : line.trimmed().mid(4).split(QLatin1Char(','))) {
            const QStringList pair = field.split(QLatin1Char('='));
            // The position in this list is also the index in the result; a field with another name
            // gives -1 and is passed over.
            const int at = QStringList{"keys", "expires", "avg_ttl"}.indexOf(pair.value(0));
            if (at >= 0)
                figures[at] = pair.value(1).toULongLong();
        }
    }
    return figures;
}

// Waits for the command to finish, up to ten seconds, so that a key is written or deleted before
// the caller's next step. The words follow the connection arguments, each as one argument, so key
// names may contain spaces.
void cliCommand(const kordrivers_test::TestServer &server, const QStringList &words)
{
    QProcess cli;
    cli.start(QStringLiteral("redis-cli"), QStringList{QStringLiteral("-h"), QString::fromStdString(server.host),
                                                       QStringLiteral("-p"), QString::number(server.port),
                                                       QStringLiteral("--no-auth-warning"), QStringLiteral("-a"),
                                                       QString::fromStdString(server.password)} +
                                               words);
    cli.waitForFinished(10000);
}

TEST_F(ChartsWorkspaceTest, ARedisDatabaseAndItsTableCarryTheKeyStatisticsOfTheServer)
{
    std::optional<kordrivers_test::TestServer> server;
    ZELMORA_REQUIRE_SERVER("REDIS", server);
    // The process id keeps the keys of test programs running side by side on one machine apart.
    const QString prefix = QStringLiteral("zelmora tree %1 ").arg(getpid());
    cliCommand(*server, {QStringLiteral("SET"), prefix + "plain", QStringLiteral("1")});
    cliCommand(*server, {QStringLiteral("SET"), prefix + "expiring", QStringLiteral("2"), QStringLiteral("EX"),
                         QStringLiteral("5000")});
    // The server works out the average time to live on its own clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    void *connection = serverConnection(Redis, *server, "keys", server->password);
    ASSERT_NE(connection, nullptr);
    // The authentication mode belongs to the connection's settings object and is written before
    // the first fetch, which is what needs it.
    void *accessor = facade.beginReadWriteAccess(readObject(connection, ServerSettings));
    kor::objectWriteInt(accessor, RedisAuthenticationMode, 1, -1);
    facade.endAccess(accessor);
    // Earlier notifications are dropped so that the wait below can only be met by this fetch.
    forgetPosts();
    ASSERT_TRUE(fetcher.fetchServerChildren(connection));
    ASSERT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
    void *db0 = named(list(connection, ServerDatabases), "db0");
    ASSERT_NE(db0, nullptr);
    EXPECT_EQ(kor::objectGetType(db0), quint32(Schema_REDIS));
    const std::vector<void *> tables = fetchedTables(db0, RedisSchemaTables);
    // Read directly after the tree and before the keys are deleted, so both sides count the same
    // two keys.
    const auto reported = reportedByServer(*server);
    // Deleted ahead of the comparisons, so a failing one doesn't leave the keys on the server.
    cliCommand(*server, {QStringLiteral("DEL"), prefix + "plain", prefix + "expiring"});

    ASSERT_EQ(tables.size(), 1u);
    void *table = tables.front();
    EXPECT_EQ(kor::objectGetType(table), quint32(Table_REDIS));
    EXPECT_EQ(readString(table, TableName), "db0");
    // Lower bounds only, because db0 may hold keys of others; the two written above guarantee two
    // keys, one of them expiring.
    ASSERT_GE(reported[0], 2u);
    ASSERT_GE(reported[1], 1u);
    // Reads one unsigned figure and ends the access before returning the plain number.
    const auto figure = [&](void *object, qint32 property) {
        void *reader = facade.beginReadAccess(object);
        const quint64 value = kor::objectReadUInt64(reader, property, -1);
        facade.endAccess(reader);
        return value;
    };
    EXPECT_EQ(figure(table, TableKeys), reported[0]);
    EXPECT_EQ(figure(table, TableExpires), reported[1]);
    EXPECT_EQ(figure(db0, SchemaKeys), reported[0]);
    EXPECT_EQ(figure(db0, SchemaExpires), reported[1]);
    // The average moves with the clock; both readings lie within the one
    // expiring key's life.
    EXPECT_GT(figure(table, TableAvgTTL), 0u);
    // The key was given 5000 seconds and the average is in milliseconds, hence 5000 * 1000 =
    // 5000000 at most.
    EXPECT_LE(figure(table, TableAvgTTL), 5000000u);
    // Both objects must show the same reading, so these two are compared exactly, unlike the
    // server's later one.
    EXPECT_EQ(figure(db0, SchemaAvgTTL), figure(table, TableAvgTTL));
}

} // namespace
