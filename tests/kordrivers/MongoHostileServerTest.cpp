// A MongoDB server that sends replies the client library must not read (a
// document longer than its frame, a compressed frame of noise, a frame of
// the wrong kind, half a frame), or none: the call ends with a message
// within its time limit, the test's process lives on, and the next
// connection works. Also the time a call waits by default, a cancel that
// ends a wait, and the close of a connection whose server went away.
#include "MongoStandIn.h"
#include "PeakMemory.h"
#include "ServerTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/MongoDriver.h"
#include "drivers/MongoReplyCheck.h"
#include "drivers/ResultBounds.h"
#include "resultset/ResultStore.h"

#include <gtest/gtest.h>
#include <mongoc/mongoc.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

using namespace korlib::drivers;
using namespace libkorInterface;
using zelmora_test::MemoryAllowance;
using zelmora_test::MongoStandIn;
using zelmora_test::PeakMemory;
using zelmora_test::SpoiledReply;

namespace {

using Clock = std::chrono::steady_clock;

ConnectionSettings shortWaits(int port)
{
    ConnectionSettings settings;
    settings.connType = ccMONGODB;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.connectTimeout = 1000;
    settings.serverSelectionTimeoutMs = 1000;
    settings.socketTimeoutMs = 1000;
    return settings;
}

struct HostileCase {
    const char *name;
    SpoiledReply how;
};

const HostileCase hostileCases[] = {
    {"a document longer than its frame", SpoiledReply::DocumentPastFrame},
    {"a compressed frame of noise", SpoiledReply::GarbageCompressed},
    {"a frame of the wrong kind", SpoiledReply::WrongOpcode},
    {"half a frame", SpoiledReply::Truncated},
    {"no reply", SpoiledReply::Silent},
};

// Generous: the waits above are a second each, and a busy machine is slow.
constexpr auto CallLimit = std::chrono::seconds(15);

// The message a spoiled reply ends the call with; a silent server ends it
// with the client library's own words on the timeout.
void expectEndedBySpoiledReply(const Status &status, SpoiledReply how, const char *name)
{
    EXPECT_FALSE(status) << name;
    if (how == SpoiledReply::Silent)
        EXPECT_FALSE(status.message.empty()) << name;
    else
        EXPECT_EQ(status.message, MongoConnection::UnreadableReplyMessage) << name;
}

} // namespace

TEST(MongoHostileServer, ASpoiledHandshakeEndsTheOpenAndTheNextConnectionWorks)
{
    for (const HostileCase &hostile : hostileCases) {
        MongoStandIn server;
        ASSERT_NE(server.port(), 0);
        server.spoilReplies(hostile.how);
        Status status;
        const auto started = Clock::now();
        auto refused = DriverRegistry::open(shortWaits(server.port()), status);
        EXPECT_LT(Clock::now() - started, CallLimit) << hostile.name;
        EXPECT_FALSE(refused) << hostile.name;
        expectEndedBySpoiledReply(status, hostile.how, hostile.name);

        server.spoilReplies(SpoiledReply::None);
        auto connection = DriverRegistry::open(shortWaits(server.port()), status);
        ASSERT_TRUE(connection) << hostile.name << ": " << status.message;
        std::vector<SchemaInfo> schemas;
        EXPECT_TRUE(connection->listSchemas(schemas)) << hostile.name;
    }
}

TEST(MongoHostileServer, ASpoiledReplyEndsTheCallAndTheConnectionGoesOn)
{
    for (const HostileCase &hostile : hostileCases) {
        MongoStandIn server;
        ASSERT_NE(server.port(), 0);
        Status status;
        auto connection = DriverRegistry::open(shortWaits(server.port()), status);
        ASSERT_TRUE(connection) << hostile.name << ": " << status.message;
        server.spoilReplies(hostile.how, "listDatabases");
        std::vector<SchemaInfo> schemas;
        const auto started = Clock::now();
        const Status listed = connection->listSchemas(schemas);
        EXPECT_LT(Clock::now() - started, CallLimit) << hostile.name;
        expectEndedBySpoiledReply(listed, hostile.how, hostile.name);

        // The spoiled connection was closed; the next call makes a new one,
        // and so does the next open.
        server.spoilReplies(SpoiledReply::None);
        EXPECT_TRUE(connection->listSchemas(schemas)) << hostile.name;
        EXPECT_EQ(schemas.size(), 2u) << hostile.name;
        auto again = DriverRegistry::open(shortWaits(server.port()), status);
        ASSERT_TRUE(again) << hostile.name << ": " << status.message;
        EXPECT_TRUE(again->listSchemas(schemas)) << hostile.name;
    }
}

TEST(MongoHostileServer, ACancelEndsAWaitForASilentServer)
{
    MongoStandIn server;
    ASSERT_NE(server.port(), 0);
    ConnectionSettings settings = shortWaits(server.port());
    settings.socketTimeoutMs = 60000;
    Status status;
    auto connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    server.spoilReplies(SpoiledReply::Silent, "listDatabases");
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        connection->cancel();
    });
    std::vector<SchemaInfo> schemas;
    const auto started = Clock::now();
    const Status listed = connection->listSchemas(schemas);
    canceller.join();
    EXPECT_LT(Clock::now() - started, CallLimit);
    EXPECT_EQ(listed.message, MongoConnection::CancelledMessage);

    // The cancel is over once the next call begins.
    server.spoilReplies(SpoiledReply::None);
    EXPECT_TRUE(connection->listSchemas(schemas));
}

TEST(MongoHostileServer, ACallWaitsThirtySecondsUnlessTheConnectionSaysOtherwiseAndNeverAsksForCompression)
{
    struct Case {
        int socketTimeoutMs;
        int expectedMs;
    };
    const Case cases[] = {{0, 30000}, {1500, 1500}, {120000, 120000}};
    for (const Case &c : cases) {
        ConnectionSettings settings = shortWaits(27017);
        settings.socketTimeoutMs = c.socketTimeoutMs;
        Status status;
        mongoc_uri_t *uri = mongoUriOf(settings, status);
        ASSERT_TRUE(uri) << status.message;
        EXPECT_EQ(mongoc_uri_get_option_as_int32(uri, MONGOC_URI_SOCKETTIMEOUTMS, -1), c.expectedMs)
            << c.socketTimeoutMs;
        const bson_t *compressors = mongoc_uri_get_compressors(uri);
        EXPECT_TRUE(!compressors || bson_count_keys(compressors) == 0) << c.socketTimeoutMs;
        mongoc_uri_destroy(uri);
    }
}

namespace {

void putInt32(std::string &out, std::int32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    out.append(bytes, 4);
}

std::string documentOf(const std::string &elements)
{
    std::string document;
    putInt32(document, std::int32_t(4 + elements.size() + 1));
    return document + elements + '\0';
}

// {"ok": 1.0}
std::string okDocument()
{
    std::string elements("\x01ok\0", 4);
    const double one = 1.0;
    elements.append(reinterpret_cast<const char *>(&one), 8);
    return documentOf(elements);
}

std::string frame(std::int32_t opcode, const std::string &body)
{
    std::string out;
    putInt32(out, std::int32_t(16 + body.size()));
    putInt32(out, 7);
    putInt32(out, 3);
    putInt32(out, opcode);
    return out + body;
}

// An OpMsg of one body section; with flag 1, a checksum follows it.
std::string opMsg(const std::string &document, std::uint32_t flags = 0)
{
    std::string body;
    putInt32(body, std::int32_t(flags));
    return frame(mongoreply::OpMsg, body + '\0' + document + std::string((flags & 1) ? 4 : 0, '\0'));
}

std::string opReply(const std::string &documents, std::int32_t returned)
{
    std::string body;
    putInt32(body, 0);
    body.append(8, '\0');
    putInt32(body, 0);
    putInt32(body, returned);
    return frame(mongoreply::OpReply, body + documents);
}

// A body section, then a section of documents (kind 1) named "d".
std::string withDocumentSection(const std::string &document)
{
    std::string body;
    putInt32(body, 0);
    body += '\0' + document + '\x01';
    putInt32(body, std::int32_t(4 + 2 + document.size()));
    body += std::string("d\0", 2) + document;
    return frame(mongoreply::OpMsg, body);
}

bool sound(const std::string &bytes, std::int32_t expected)
{
    return mongoreply::soundReply(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), expected);
}

std::string nested(int depth)
{
    std::string document = documentOf("");
    for (int i = 0; i < depth; ++i)
        document = documentOf(std::string("\x03" "a\0", 3) + document);
    return document;
}

} // namespace

namespace {

// A stand-in in a process of its own, which the test can freeze or end as a
// server machine that hangs or goes away, and whose memory is not counted
// as the test's; 0 as its port when it did not start. Its replies to
// command may be spoiled as how says.
struct StandInProcess {
    pid_t pid = -1;
    int port = 0;

    explicit StandInProcess(SpoiledReply how = SpoiledReply::None, const char *command = "")
    {
        int ports[2];
        if (::pipe(ports) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ports[0]);
            MongoStandIn server;
            server.loadFixture(R"({"shop": {"orders": [{"_id": 1}, {"_id": 2}]}})");
            server.spoilReplies(how, command);
            const int port = server.port();
            [[maybe_unused]] const ssize_t sent = ::write(ports[1], &port, sizeof port);
            for (;;)
                ::pause();
        }
        ::close(ports[1]);
        if (pid > 0 && ::read(ports[0], &port, sizeof port) != sizeof port)
            port = 0;
        ::close(ports[0]);
    }
    ~StandInProcess()
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        ::kill(pid, SIGCONT);
        ::waitpid(pid, nullptr, 0);
    }
};

// How many sockets of this process are connected to the loopback port.
std::size_t socketsTo(int port)
{
    std::size_t count = 0;
    for (const kordrivers_test::TcpSocket &socket : kordrivers_test::tcpSocketsOfThisProcess())
        count += socket.remotePort == port;
    return count;
}

// How the server of a connection goes away: a machine that hangs, one that
// is switched off.
struct GoneCase {
    const char *name;
    int signal;
};

const GoneCase goneCases[] = {
    {"a server that stopped answering", SIGSTOP},
    {"a server that ended", SIGKILL},
};

} // namespace

// The close of a connection whose server froze or went away: the library
// ends the server's sessions as it lets the client go, which picked a
// server first and waited for it, and for ever once the server was due
// for a new look. The closing thread (a window's, or the
// open of another connection that drops this one) is back within the
// connection's timeout, another connection opens meanwhile, and the closed
// one's sockets are let go soon after.
TEST(MongoHostileServer, ClosingAConnectionWhoseServerWentAwayReturnsWithinItsTimeout)
{
    MongoStandIn live;
    ASSERT_NE(live.port(), 0);
    for (const GoneCase &gone : goneCases) {
        SCOPED_TRACE(gone.name);
        StandInProcess server;
        ASSERT_NE(server.port, 0);
        // The connection's own timeouts as a user leaves them, but the
        // connect timeout, which is the limit here.
        ConnectionSettings settings;
        settings.connType = ccMONGODB;
        settings.host = "127.0.0.1";
        settings.port = server.port;
        settings.connectTimeout = 2000;
        // Soon due for a new look at the server, as a connection left idle
        // for a minute is: the close then met a scan of the server.
        settings.connectionParameters = "heartbeatFrequencyMS=500";
        const auto timeout = std::chrono::milliseconds(settings.connectTimeout);
        Status status;
        auto connection = DriverRegistry::open(settings, status);
        ASSERT_TRUE(connection) << status.message;
        auto &mongo = static_cast<MongoConnection &>(*connection);
        // A read leaves a session to end at the close.
        std::vector<DocumentValue> documents;
        ASSERT_TRUE(mongo.documents("shop", "orders", {}, 0, documents));
        ASSERT_EQ(documents.size(), 2u);

        ASSERT_EQ(::kill(server.pid, gone.signal), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        auto started = Clock::now();
        connection.reset();
        EXPECT_LT(Clock::now() - started, timeout) << "the closing thread was held";

        started = Clock::now();
        settings.port = live.port();
        auto other = DriverRegistry::open(settings, status);
        ASSERT_TRUE(other) << status.message;
        std::vector<SchemaInfo> schemas;
        EXPECT_TRUE(other->listSchemas(schemas));
        other.reset();
        EXPECT_LT(Clock::now() - started, timeout) << "another connection's open was held";

        // Generous: only that the close does end.
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (socketsTo(server.port) > 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(socketsTo(server.port), 0u) << "the closed connection's sockets stayed open";
    }
}

// A call on a connection whose server froze or went away while the
// connection was due for a new look at it: the library reconnects as it
// handles the lost connection, and a failed reconnect there waited for
// good. The call ends with a message in time, and so does the next.
TEST(MongoHostileServer, ACallAfterTheServerWentAwayEndsWithAMessage)
{
    for (const GoneCase &gone : goneCases) {
        SCOPED_TRACE(gone.name);
        StandInProcess server;
        ASSERT_NE(server.port, 0);
        ConnectionSettings settings = shortWaits(server.port);
        settings.connectionParameters = "heartbeatFrequencyMS=500";
        Status status;
        auto connection = DriverRegistry::open(settings, status);
        ASSERT_TRUE(connection) << status.message;
        auto &mongo = static_cast<MongoConnection &>(*connection);
        std::vector<DocumentValue> documents;
        ASSERT_TRUE(mongo.documents("shop", "orders", {}, 0, documents));
        ASSERT_EQ(::kill(server.pid, gone.signal), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));

        // On a thread of its own, so that a call that never ends fails the
        // test rather than hold it.
        auto calls = std::make_shared<std::promise<std::pair<Status, Status>>>();
        std::future<std::pair<Status, Status>> ended = calls->get_future();
        std::thread([calls, &mongo] {
            std::vector<DocumentValue> found;
            const Status first = mongo.documents("shop", "orders", {}, 0, found);
            calls->set_value({first, mongo.documents("shop", "orders", {}, 0, found)});
        }).detach();
        if (ended.wait_for(CallLimit) != std::future_status::ready) {
            ADD_FAILURE() << "the call did not end";
            connection.release(); // still in use by the call that waits
            continue;
        }
        const auto [first, second] = ended.get();
        EXPECT_FALSE(first);
        EXPECT_FALSE(first.message.empty());
        EXPECT_FALSE(second);
    }
}

namespace {

// 150 orders: more than a first batch, so that a find goes on with getMore.
std::string manyOrders()
{
    std::string orders;
    for (int i = 1; i <= 150; ++i)
        orders += (i > 1 ? ", " : "") + std::string("{\"_id\": ") + std::to_string(i) + "}";
    return R"({"shop": {"orders": [)" + orders + "]}}";
}

enum class Call { Open, Command, Find };

// The call, bounded: one held for ever cannot be waited for, so the
// program ends.
template <typename Work> auto boundedCall(const char *what, int seconds, Work work)
{
    auto call = std::async(std::launch::async, work);
    if (call.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "%s: the call did not end within %d s\n", what, seconds);
        std::abort();
    }
    return call.get();
}

} // namespace

// A hostile server holds neither an open nor a command, a find or a
// getMore past the connection's timeouts (three seconds each here),
// whatever it sends, nor more memory than the caps allow; a find of a
// cursor without end keeps the window's limit.
TEST(MongoHostileServer, NoCallIsHeldPastItsTimeoutsNorMemoryPastTheCaps)
{
    struct Case {
        const char *what;
        SpoiledReply how;
        const char *command; // whose reply is spoiled; empty for the handshake's
        Call call;
        std::uint64_t maxRows;
        const char *message; // a part of the failure's; empty for a success
    };
    const Case cases[] = {
        {"the handshake a byte a second", SpoiledReply::Drip, "", Call::Open, 0, "did not answer within 3 seconds"},
        {"the handshake never answered", SpoiledReply::Silent, "", Call::Open, 0, "MongoDB: "},
        {"the handshake said to be 2 GB", SpoiledReply::Huge, "", Call::Open, 0, "more than 16 MB"},
        {"the open's command a byte a second", SpoiledReply::Drip, "buildInfo", Call::Open, 0,
         "did not answer within 3 seconds"},
        {"a command's reply a byte a second", SpoiledReply::Drip, "listDatabases", Call::Command, 0,
         "did not answer within 3 seconds"},
        {"a command's reply never sent", SpoiledReply::Silent, "listDatabases", Call::Command, 0,
         "did not answer within 3 seconds"},
        {"a command's reply said to be 2 GB", SpoiledReply::Huge, "listDatabases", Call::Command, 0,
         "more than 16 MB"},
        {"a find's reply a byte a second", SpoiledReply::Drip, "find", Call::Find, 0,
         "did not answer within 3 seconds"},
        {"a find's reply said to be 2 GB", SpoiledReply::Huge, "find", Call::Find, 0, "more than 16 MB"},
        {"a getMore's reply a byte a second", SpoiledReply::Drip, "getMore", Call::Find, 0,
         "did not answer within 3 seconds"},
        {"batches without end, the window's limit kept", SpoiledReply::EndlessBatches, "find", Call::Find, 5000, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MongoStandIn server;
        ASSERT_NE(server.port(), 0);
        server.loadFixture(manyOrders());
        ConnectionSettings settings = shortWaits(server.port());
        settings.connectTimeout = settings.serverSelectionTimeoutMs = settings.socketTimeoutMs = 3000;
        std::unique_ptr<DriverConnection> connection;
        Status status;
        if (c.call != Call::Open) {
            connection = DriverRegistry::open(settings, status);
            ASSERT_TRUE(connection) << status.message;
        }
        server.spoilReplies(c.how, c.command);
        PeakMemory memory;
        const auto started = Clock::now();
        QueryResult result = boundedCall(c.what, 30, [&] {
            QueryResult ended;
            if (c.call == Call::Open) {
                connection = DriverRegistry::open(settings, ended.status);
            } else if (c.call == Call::Command) {
                std::vector<SchemaInfo> schemas;
                ended.status = connection->listSchemas(schemas);
            } else {
                ended = static_cast<MongoConnection &>(*connection).find("shop", "orders", {}, c.maxRows);
            }
            return ended;
        });
        const auto took = Clock::now() - started;
        EXPECT_LE(memory.stop(), MemoryAllowance);
        EXPECT_LT(took, std::chrono::seconds(3 + 2));
        if (*c.message) {
            EXPECT_FALSE(result.status);
            EXPECT_NE(result.status.message.find(c.message), std::string::npos) << result.status.message;
        } else {
            ASSERT_TRUE(result.status) << result.status.message;
            ASSERT_TRUE(result.store);
            EXPECT_EQ(std::uint64_t(result.store->rowCount()), c.maxRows);
        }
        connection.reset();
    }
}

// Stop ends a find whose reply drips, or whose cursor never ends, with no
// timeout near to end it otherwise.
TEST(MongoHostileServer, StopEndsAFindWhoseReplyDripsOrNeverEnds)
{
    for (const SpoiledReply how : {SpoiledReply::Drip, SpoiledReply::EndlessBatches}) {
        SCOPED_TRACE(int(how));
        MongoStandIn server;
        ASSERT_NE(server.port(), 0);
        ConnectionSettings settings = shortWaits(server.port());
        settings.socketTimeoutMs = 120000;
        Status status;
        auto connection = DriverRegistry::open(settings, status);
        ASSERT_TRUE(connection) << status.message;
        auto &mongo = static_cast<MongoConnection &>(*connection);
        server.spoilReplies(how, "find");
        auto running = std::async(std::launch::async, [&] { return mongo.find("shop", "orders", {}); });
        ASSERT_EQ(running.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
        const auto stopped = Clock::now();
        connection->cancel();
        if (running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            std::fprintf(stderr, "the stopped find did not end within 20 s\n");
            std::abort();
        }
        EXPECT_LT(Clock::now() - stopped, std::chrono::seconds(2));
        EXPECT_EQ(running.get().status.message, MongoConnection::CancelledMessage);
    }
}

// A value past the cap is kept cut, with the mark, both in a find's
// documents and in a command's reply; the rest is read.
TEST(MongoHostileServer, AValuePastTheCapIsCutWithAMark)
{
    StandInProcess server(SpoiledReply::LongValue, "find");
    ASSERT_NE(server.port, 0);
    Status status;
    auto connection = DriverRegistry::open(shortWaits(server.port), status);
    ASSERT_TRUE(connection) << status.message;
    const std::string mark = CutValueMark;
    const auto cut = [&](const std::string &value) {
        // Compared by size and ends: a failure would print 16 MB.
        EXPECT_EQ(value.size(), MaxValueBytes + mark.size());
        EXPECT_EQ(value.substr(value.size() - std::min(value.size(), mark.size())), mark);
    };
    PeakMemory memory;
    const QueryResult found = static_cast<MongoConnection &>(*connection).find("shop", "orders", {});
    const std::int64_t held = memory.stop();
    ASSERT_TRUE(found.status) << found.status.message;
    ASSERT_EQ(found.store->rowCount(), 2);
    const int v = found.store->column(1).name == "v" ? 1 : 0;
    cut(found.store->text(0, v, resultset::TextForm::Full));
    EXPECT_EQ(found.store->text(1, v, resultset::TextForm::Full), "short");
    EXPECT_LE(held, MemoryAllowance);

    const QueryResult ran = connection->run(R"({"find": "orders"})");
    ASSERT_TRUE(ran.status) << ran.status.message;
    ASSERT_EQ(ran.store->rowCount(), 1);
    cut(ran.store->text(0, 0, resultset::TextForm::Full));
}

// A document of a hundred thousand fields at the top is read in time: its
// fields are listed, and a find of it is refused with a message rather
// than made a result of as many columns; one of 4096 fields is a result.
TEST(MongoHostileServer, ADocumentOfManyFieldsIsReadInTimeAndAResultOfTooManyColumnsRefused)
{
    const auto documentOf = [](int fields) {
        std::string json = "{\"_id\": 1";
        for (int i = 0; i < fields; ++i)
            json += ", \"f" + std::to_string(i) + "\": " + std::to_string(i);
        return json + "}";
    };
    MongoStandIn server;
    ASSERT_NE(server.port(), 0);
    ASSERT_TRUE(server.loadFixture(R"({"shop": {"wide": [)" + documentOf(100000) + R"(], "fit": [)" +
                                   documentOf(4095) + "]}}"));
    Status status;
    auto connection = DriverRegistry::open(shortWaits(server.port()), status);
    ASSERT_TRUE(connection) << status.message;
    auto &mongo = static_cast<MongoConnection &>(*connection);

    const auto started = Clock::now();
    std::vector<std::string> paths;
    ASSERT_TRUE(mongo.fieldPaths("shop", "wide", 1, paths));
    EXPECT_EQ(paths.size(), 100001u);
    const QueryResult wide = mongo.find("shop", "wide", {});
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(wide.status);
    EXPECT_NE(wide.status.message.find("more than 4096 fields"), std::string::npos) << wide.status.message;

    const QueryResult fit = mongo.find("shop", "fit", {});
    ASSERT_TRUE(fit.status) << fit.status.message;
    EXPECT_EQ(fit.store->columnCount(), 4096);
}

TEST(MongoReplyCheck, OnlyWholeSoundRepliesOfTheExpectedKindPass)
{
    const std::string ok = okDocument();
    std::string longDocument = ok;
    longDocument[0] = char(ok.size() + 1);
    std::string shortString = documentOf(std::string("\x02s\0", 3) + std::string("\x10\0\0\0" "abc\0", 8));
    std::string unknownType = documentOf(std::string("\x42x\0", 3));
    std::string badBool = documentOf(std::string("\x08" "b\0\x02", 4));
    struct Case {
        const char *name;
        std::string bytes;
        std::int32_t expected;
        bool passes;
    };
    const Case cases[] = {
        {"a message with one body", opMsg(ok), mongoreply::OpMsg, true},
        {"a first answer with its one document", opReply(ok, 1), mongoreply::OpReply, true},
        {"a message with a checksum", opMsg(ok, 1), mongoreply::OpMsg, true},
        {"a message that more will follow", opMsg(ok, 2), mongoreply::OpMsg, true},
        {"documents nested 200 deep", opMsg(nested(199)), mongoreply::OpMsg, true},
        {"a document longer than its frame", opMsg(longDocument), mongoreply::OpMsg, false},
        {"a document shorter than its section", opMsg(ok + "x"), mongoreply::OpMsg, false},
        {"a string longer than its document", opMsg(shortString), mongoreply::OpMsg, false},
        {"an element of no known type", opMsg(unknownType), mongoreply::OpMsg, false},
        {"a Boolean that is neither", opMsg(badBool), mongoreply::OpMsg, false},
        {"documents nested 201 deep", opMsg(nested(201)), mongoreply::OpMsg, false},
        {"a compressed frame", frame(mongoreply::OpCompressed, std::string(20, 'z')), mongoreply::OpMsg, false},
        {"a message where an answer to the first request is due", opMsg(ok), mongoreply::OpReply, false},
        {"more documents said than sent", opReply(ok, 2), mongoreply::OpReply, false},
        {"a section of documents after the body", withDocumentSection(ok), mongoreply::OpMsg, false},
        {"an unknown required flag", opMsg(ok, 4), mongoreply::OpMsg, false},
        {"a frame that says it is longer", opMsg(ok).substr(0, 30), mongoreply::OpMsg, false},
        {"only a header", frame(mongoreply::OpMsg, ""), mongoreply::OpMsg, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sound(c.bytes, c.expected), c.passes) << c.name;
}
