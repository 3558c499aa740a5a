// The relay between a client library and its server: it passes the bytes
// both ways, holds the server back once a row's count is reached, cuts a
// row that the client cannot end within it, and relays only this user's
// sockets.
#include "drivers/LinkRelay.h"

#include "LoopbackListener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

using korlib::drivers::LinkRelay;
using korlib::drivers::tcpSocketOwnedBy;

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    return address;
}

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The next connection the listener takes within ms; -1 when none came.
int acceptWithin(int listener, int ms)
{
    pollfd wait{listener, POLLIN, 0};
    if (::poll(&wait, 1, ms) <= 0)
        return -1;
    return ::accept(listener, nullptr, nullptr);
}

// Bytes read within ms, or -1 when the link ended (closed or cut) first.
long readFor(int fd, int ms, std::size_t most = SIZE_MAX)
{
    long total = 0;
    char buffer[65536];
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::size_t(total) < most) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, int(left.count())) <= 0)
            break;
        const ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, most - std::size_t(total)), 0);
        if (got <= 0)
            return -1;
        total += got;
    }
    return total;
}

// A server end that sends without end until it goes.
class Flood {
public:
    explicit Flood(int fd) : m_fd(fd)
    {
        m_thread = std::thread([this] {
            const std::string chunk(65536, 'v');
            while (!m_stop && ::send(m_fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
            }
        });
    }
    ~Flood()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }

private:
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Relayed {
    int serverListener = -1, serverPort = 0;
    std::unique_ptr<LinkRelay> relay;
    Relayed()
    {
        serverListener = zelmora_test::openLoopbackListener(serverPort);
        std::string error;
        relay = LinkRelay::open({{"127.0.0.1", serverPort, ""}}, 5, error);
        EXPECT_TRUE(relay) << error;
    }
    ~Relayed()
    {
        relay.reset();
        ::close(serverListener);
    }
};

} // namespace

// Both ways, and for every connection made to the port, one after another
// or side by side: a client library's cancel request comes on a second
// connection while the first is open.
TEST(LinkRelay, PassesBytesBothWaysForEachConnection)
{
    Relayed relayed;
    ASSERT_TRUE(relayed.relay);
    const int first = connectTo(relayed.relay->port(0));
    const int firstServer = acceptWithin(relayed.serverListener, 2000);
    ASSERT_GE(firstServer, 0);
    const int second = connectTo(relayed.relay->port(0));
    const int secondServer = acceptWithin(relayed.serverListener, 2000);
    ASSERT_GE(secondServer, 0);
    for (const auto &[client, server] : {std::pair{first, firstServer}, std::pair{second, secondServer}}) {
        ASSERT_EQ(::send(client, "ask", 3, 0), 3);
        char got[8] = {};
        ASSERT_EQ(readFor(server, 2000, 3), 3);
        ASSERT_EQ(::send(server, "answer", 6, 0), 6);
        ASSERT_EQ(::recv(client, got, sizeof got, 0), 6);
        EXPECT_EQ(std::string(got, 6), "answer");
    }
    // The server's end reaches the client.
    ::close(secondServer);
    EXPECT_EQ(readFor(second, 2000), -1);
    for (int fd : {first, firstServer, second})
        ::close(fd);
}

// A reader that marks its rows is held back, never cut, however far the
// server is ahead; one that takes all the count allows and ends no row
// gets nothing more, and the link is cut a grace later.
TEST(LinkRelay, HoldsTheServerBackAtTheCountAndCutsARowWithoutEnd)
{
    constexpr std::uint64_t Count = 1 << 20;
    for (const bool marking : {true, false}) {
        SCOPED_TRACE(marking ? "rows marked" : "no row ends");
        Relayed relayed;
        ASSERT_TRUE(relayed.relay);
        relayed.relay->arm(Count);
        const int client = connectTo(relayed.relay->port(0));
        const int server = acceptWithin(relayed.serverListener, 2000);
        ASSERT_GE(server, 0);
        Flood flood(server);
        if (marking) {
            // Eight counts' worth, in rows of half a count, taken slowly.
            for (int row = 0; row < 16; ++row) {
                ASSERT_EQ(readFor(client, 5000, Count / 2), long(Count / 2)) << row;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                relayed.relay->markRow();
            }
            EXPECT_FALSE(relayed.relay->disarm());
        } else {
            EXPECT_EQ(readFor(client, 5000, Count), long(Count));
            // Nothing past the count, then the end once the grace is over.
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(readFor(client, 5000), -1);
            EXPECT_GE(std::chrono::steady_clock::now() - start, LinkRelay::Grace - std::chrono::milliseconds(100));
            EXPECT_TRUE(relayed.relay->disarm());
        }
        ::close(client);
    }
}

// Unarmed, the relay counts nothing: a result longer than any count passes.
TEST(LinkRelay, PassesAnyLengthWhenNotArmed)
{
    Relayed relayed;
    ASSERT_TRUE(relayed.relay);
    relayed.relay->arm(1 << 20);
    EXPECT_FALSE(relayed.relay->disarm());
    const int client = connectTo(relayed.relay->port(0));
    const int server = acceptWithin(relayed.serverListener, 2000);
    ASSERT_GE(server, 0);
    Flood flood(server);
    EXPECT_EQ(readFor(client, 10000, 8 << 20), long(8 << 20));
    ::close(client);
}

// A target that cannot be reached is said as the client library says it,
// and the client's link to the relay ends.
TEST(LinkRelay, SaysWhyATargetCannotBeReached)
{
    const int port = zelmora_test::refusingLoopbackPort();
    ASSERT_NE(port, 0);
    std::string error;
    const auto relay = LinkRelay::open({{"127.0.0.1", port, ""}, {"", 5432, "/nonexistent/.s.PGSQL.5432"}}, 5, error);
    ASSERT_TRUE(relay) << error;
    for (std::size_t i = 0; i < 2; ++i) {
        const int client = connectTo(relay->port(i));
        EXPECT_EQ(readFor(client, 3000), -1);
        ::close(client);
    }
    EXPECT_EQ(relay->takeFailures(), "connection to server at \"127.0.0.1\" (127.0.0.1), port " + std::to_string(port) +
                                         " failed: Connection refused\n"
                                         "connection to server on socket \"/nonexistent/.s.PGSQL.5432\" failed: No "
                                         "such file or directory");
    EXPECT_EQ(relay->takeFailures(), "");
}

// The relay's port is open to every user of the machine: a socket of
// another user's is closed unrelayed, the server never sees it.
TEST(LinkRelay, RelaysOnlyThisUsersSockets)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "another user's socket needs root to be made";
    Relayed relayed;
    ASSERT_TRUE(relayed.relay);
    const int port = relayed.relay->port(0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Another user, who connects and waits for the answer.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(port);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            ::_exit(2);
        [[maybe_unused]] const ssize_t sent = ::send(fd, "ask", 3, MSG_NOSIGNAL);
        pollfd wait{fd, POLLIN, 0};
        char byte = 0;
        const bool closed = ::poll(&wait, 1, 3000) == 1 && ::recv(fd, &byte, 1, 0) <= 0;
        ::_exit(closed ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's link was not closed";
    EXPECT_EQ(acceptWithin(relayed.serverListener, 300), -1) << "the other user's link reached the server";
    // This user's is relayed.
    const int own = connectTo(port);
    const int server = acceptWithin(relayed.serverListener, 2000);
    EXPECT_GE(server, 0);
    ::close(own);
    ::close(server);
}

// The kernel's socket table, as /proc/net/tcp prints it: the socket is
// found by both its addresses, and its owner is the uid column.
TEST(LinkRelay, TellsASocketsOwnerFromTheKernelsTable)
{
    const std::string table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1001 1 0 100 0\n"
        "   1: 0100007F:D2C4 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1000        0 1002 1 0 20 4\n"
        "   2: 0100007F:D2C6 0100007F:1F90 01 00000000:00000000 00:00000000 00000000     0        0 1003 1 0 20 4\n"
        "   3: 0100007F:D2C8 0200007F:1F90 01 00000000:00000000 00:00000000 00000000  1000        0 1004 1 0 20 4\n"
        "   4: 0100007F:D2CA 0100007F:1F90 01 00000000:00000000 00:00000000 00000000 12x4        0 1005 1 0 20 4\n"
        "   5: 0100007F:D2CC 0100007F:1F90\n";
    const sockaddr_in server = loopback(0x1F90);
    struct Case {
        const char *what;
        int clientPort;
        uid_t uid;
        bool owned;
    } cases[] = {
        {"this user's", 0xD2C4, 1000, true},
        {"another user's", 0xD2C4, 0, false},
        {"root's, asked for by root", 0xD2C6, 0, true},
        {"the same port to another address is not it", 0xD2C8, 1000, false},
        {"an owner that is no number", 0xD2CA, 1000, false},
        {"a line cut short", 0xD2CC, 0, false},
        {"not in the table", 0xD2CE, 1000, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tcpSocketOwnedBy(table, loopback(c.clientPort), server, c.uid), c.owned) << c.what;
    // Hostile text finds nothing and ends.
    for (const std::string &hostile : {std::string(), std::string("\n\n\n"), std::string(100000, ' '),
                                      std::string("0: 0100007F:D2C4 0100007F:1F90"), std::string(5000, ':')})
        EXPECT_FALSE(tcpSocketOwnedBy(hostile, loopback(0xD2C4), server, 1000));
}
