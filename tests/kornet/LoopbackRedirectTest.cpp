// The browser hand-off's loopback listener against peers that misbehave:
// none of them ends or holds up the wait for the redirect of this sign-in,
// a cancel ends it at once whatever a peer does, and the listener closes
// once the wait is over.
#include "cloud/LoopbackRedirect.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace loopbackredirecttest {

using korlib::cloud::LoopbackRedirect;
using Outcome = LoopbackRedirect::Outcome;
using Clock = std::chrono::steady_clock;

// A connected client socket to the listener's port; -1 when none.
int connectTo(std::uint16_t port)
{
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (client >= 0 && ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return client;
    if (client >= 0)
        ::close(client);
    return -1;
}

void sendAll(int client, const std::string &bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return;
        sent += std::size_t(wrote);
    }
}

// What a peer does once connected.
using Peer = std::function<void(int client)>;

// Connects and acts on a thread of its own.
std::thread peerThread(std::uint16_t port, Peer act)
{
    return std::thread([port, act = std::move(act)] {
        const int client = connectTo(port);
        if (client < 0)
            return;
        act(client);
        ::close(client);
    });
}

const std::string TheRedirect = "GET /callback?code=abc&state=s1 HTTP/1.1\r\nHost: x\r\n\r\n";

struct HostileCase {
    const char *name;
    Peer peer;
};

class LoopbackRedirectHostileTest : public ::testing::TestWithParam<HostileCase> {};

// How long the slow peers keep their connection: past the time the real
// redirect is waited for, so that a listener held up by them fails.
const auto SlowPeerStays = std::chrono::milliseconds(2500);

// Another peer comes first; the real redirect a moment later ends the wait
// with its code, and nothing else does.
TEST_P(LoopbackRedirectHostileTest, OnlyTheRedirectOfThisSignInEndsTheWait)
{
    const HostileCase &hostile = GetParam();
    LoopbackRedirect listener;
    std::string error;
    ASSERT_TRUE(listener.listen(error)) << error;

    std::thread first = peerThread(listener.port(), hostile.peer);
    std::thread real = std::thread([port = listener.port()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int client = connectTo(port);
        sendAll(client, TheRedirect);
        char page[512];
        while (::recv(client, page, sizeof page, 0) > 0) {
        }
        ::close(client);
    });
    const Clock::time_point start = Clock::now();
    const Outcome outcome = listener.waitForRedirect(std::chrono::seconds(5), nullptr, "s1");
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    real.join();
    first.join();

    EXPECT_EQ(outcome.kind, Outcome::Code);
    EXPECT_EQ(outcome.code, "abc");
    EXPECT_EQ(outcome.state, "s1");
    EXPECT_LT(took, SlowPeerStays) << "a slow peer held the redirect up";
    EXPECT_LT(connectTo(listener.port()), 0) << "the listener is closed once the redirect came";
}

INSTANTIATE_TEST_SUITE_P(
    Peers, LoopbackRedirectHostileTest,
    ::testing::Values(
        HostileCase{"ConnectsAndCloses", [](int) {}},
        HostileCase{"AnotherState",
                    [](int client) { sendAll(client, "GET /callback?code=evil&state=s2 HTTP/1.1\r\nHost: x\r\n\r\n"); }},
        HostileCase{"NoState", [](int client) { sendAll(client, "GET /callback?code=evil HTTP/1.1\r\n\r\n"); }},
        HostileCase{"ARefusalWithAnotherState",
                    [](int client) { sendAll(client, "GET /callback?error=access_denied&state=s2 HTTP/1.1\r\n\r\n"); }},
        HostileCase{"AStrayRequest", [](int client) { sendAll(client, "GET /favicon.ico HTTP/1.1\r\n\r\n"); }},
        HostileCase{"AHeadPastTheCap",
                    [](int client) {
                        sendAll(client, "GET /callback?code=abc&state=s1 HTTP/1.1\r\nX-Fill: " +
                                            std::string(LoopbackRedirect::MaxRequestBytes, 'a') + "\r\n\r\n");
                    }},
        HostileCase{"AnEndlessRequestLine",
                    [](int client) {
                        sendAll(client, "GET /callback?code=" + std::string(4 * LoopbackRedirect::MaxRequestBytes, 'c'));
                    }},
        HostileCase{"ASilentPeer", [](int) { std::this_thread::sleep_for(SlowPeerStays); }},
        HostileCase{"ADripFeedingPeer",
                    [](int client) {
                        const Clock::time_point until = Clock::now() + SlowPeerStays;
                        for (char c : std::string("GET /callback?code=drip&state=s1 HTTP/1.1\r\n\r\n")) {
                            if (Clock::now() >= until)
                                return;
                            sendAll(client, std::string(1, c));
                            std::this_thread::sleep_for(std::chrono::milliseconds(300));
                        }
                    }},
        HostileCase{"ACutOffPeer", [](int client) { sendAll(client, "GET /callback?code=abc&state=s1 HTT"); }},
        HostileCase{"NotAGet",
                    [](int client) { sendAll(client, "POST /callback?code=abc&state=s1 HTTP/1.1\r\n\r\n"); }},
        HostileCase{"BinaryNoise", [](int client) { sendAll(client, std::string("\0\xff\r\n\r\n", 6)); }}),
    [](const ::testing::TestParamInfo<HostileCase> &info) { return std::string(info.param.name); });

TEST(LoopbackRedirectTest, EndsWithTheRefusalOfThisSignInOrWhenNothingCameInTime)
{
    struct Case {
        const char *name;
        const char *request; // nullptr: nobody comes
        Outcome::Kind expected;
    };
    const Case cases[] = {
        {"refused", "GET /callback?error=access_denied&state=s1 HTTP/1.1\r\n\r\n", Outcome::Refused},
        {"nobody", nullptr, Outcome::TimedOut},
        {"only strangers", "GET /callback?code=abc&state=s2 HTTP/1.1\r\n\r\n", Outcome::TimedOut},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackRedirect listener;
        std::string error;
        ASSERT_TRUE(listener.listen(error)) << error;
        std::thread peer;
        if (c.request)
            peer = peerThread(listener.port(), [request = std::string(c.request)](int client) { sendAll(client, request); });
        const Clock::time_point start = Clock::now();
        const Outcome outcome = listener.waitForRedirect(std::chrono::milliseconds(1000), nullptr, "s1");
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        if (peer.joinable())
            peer.join();
        EXPECT_EQ(outcome.kind, c.expected);
        // The wait of one second ends it; a wait that ignored its limit
        // would not end at all, so the bound leaves a busy machine room.
        EXPECT_LT(took, std::chrono::milliseconds(1000 + 8000));
    }
}

TEST(LoopbackRedirectTest, ACancelWhileAPeerSendsSlowlyEndsTheWaitAtOnce)
{
    LoopbackRedirect listener;
    std::string error;
    ASSERT_TRUE(listener.listen(error)) << error;
    std::atomic<bool> cancel{false};
    // The peer stays, its request unfinished, until the wait has ended.
    std::atomic<bool> waitEnded{false};
    std::thread slow = peerThread(listener.port(), [&waitEnded](int client) {
        sendAll(client, "GET /callback?code=");
        for (int i = 0; i < 3000 && !waitEnded; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    Clock::time_point cancelledAt;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        cancelledAt = Clock::now();
        cancel = true;
    });
    const Outcome outcome = listener.waitForRedirect(std::chrono::seconds(10), &cancel, "s1");
    const Clock::time_point ended = Clock::now();
    waitEnded = true;
    user.join();
    slow.join();
    EXPECT_EQ(outcome.kind, Outcome::Cancelled);
    // Meant to be within 200 ms. Unheeded, the cancel would leave the wait
    // to its own end ten seconds on: half of that is room for a loaded
    // machine and still tells the two apart.
    EXPECT_LT(ended - cancelledAt, std::chrono::seconds(5));
}

} // namespace loopbackredirecttest
