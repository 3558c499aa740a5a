// The browser hand-off's loopback listener against peers that misbehave:
// each ends within its time with the outcome that says what came, and the
// listener never takes a second request.
#include "cloud/LoopbackRedirect.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// What a peer does once connected; nullptr: it never connects.
using Peer = std::function<void(int client)>;

struct HostileCase {
    const char *name;
    Peer peer;
    Outcome::Kind expected;
    std::chrono::milliseconds atMost;
};

class LoopbackRedirectHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(LoopbackRedirectHostileTest, EndsInTimeWithWhatCame)
{
    const HostileCase &hostile = GetParam();
    LoopbackRedirect listener;
    std::string error;
    ASSERT_TRUE(listener.listen(error)) << error;

    std::thread peer;
    if (hostile.peer)
        peer = std::thread([port = listener.port(), act = hostile.peer] {
            const int client = connectTo(port);
            if (client < 0)
                return;
            act(client);
            ::close(client);
        });
    const Clock::time_point start = Clock::now();
    const Outcome outcome = listener.waitForRedirect(std::chrono::milliseconds(1500), nullptr);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    if (peer.joinable())
        peer.join();

    EXPECT_EQ(outcome.kind, hostile.expected);
    EXPECT_LE(took, hostile.atMost);
    EXPECT_LT(connectTo(listener.port()), 0) << "the listener takes one request only";
}

const auto Quick = std::chrono::milliseconds(1000);
// How long the slow peers keep the connection: well past the request
// deadline, so that a listener without one would still be waiting.
const auto SlowPeerStays = LoopbackRedirect::RequestDeadline + std::chrono::seconds(4);
// The request deadline, with room for a loaded machine.
const auto AfterTheDeadline = std::chrono::duration_cast<std::chrono::milliseconds>(LoopbackRedirect::RequestDeadline) +
                              std::chrono::milliseconds(2000);

INSTANTIATE_TEST_SUITE_P(
    Peers, LoopbackRedirectHostileTest,
    ::testing::Values(
        HostileCase{"TheRedirect",
                    [](int client) { sendAll(client, "GET /callback?code=abc&state=s1 HTTP/1.1\r\nHost: x\r\n\r\n"); },
                    Outcome::Code, Quick},
        HostileCase{"NobodyComes", nullptr, Outcome::TimedOut, std::chrono::milliseconds(2500)},
        HostileCase{"AHeadPastTheCap",
                    [](int client) {
                        sendAll(client, "GET /callback?code=abc HTTP/1.1\r\nX-Fill: " +
                                            std::string(LoopbackRedirect::MaxRequestBytes, 'a') + "\r\n\r\n");
                    },
                    Outcome::Unreadable, Quick},
        HostileCase{"AnEndlessRequestLine",
                    [](int client) {
                        sendAll(client, "GET /callback?code=" + std::string(4 * LoopbackRedirect::MaxRequestBytes, 'c'));
                    },
                    Outcome::Unreadable, Quick},
        HostileCase{"ASilentPeer",
                    [](int) { std::this_thread::sleep_for(SlowPeerStays); },
                    Outcome::Unreadable, AfterTheDeadline},
        HostileCase{"ADripFeedingPeer",
                    [](int client) {
                        const std::string request = "GET /callback?code=abc HTTP/1.1\r\nHost: x\r\n\r\n";
                        const Clock::time_point until = Clock::now() + SlowPeerStays;
                        for (char c : request) {
                            if (Clock::now() >= until)
                                return;
                            sendAll(client, std::string(1, c));
                            std::this_thread::sleep_for(std::chrono::milliseconds(400));
                        }
                    },
                    Outcome::Unreadable, AfterTheDeadline},
        HostileCase{"ACutOffPeer", [](int client) { sendAll(client, "GET /callback?code=abc HTT"); },
                    Outcome::Unreadable, Quick},
        HostileCase{"NotAGet",
                    [](int client) { sendAll(client, "POST /callback?code=abc HTTP/1.1\r\nHost: x\r\n\r\n"); },
                    Outcome::Unreadable, Quick},
        HostileCase{"BinaryNoise", [](int client) { sendAll(client, std::string("\0\xff\r\n\r\n", 6)); },
                    Outcome::Unreadable, Quick}),
    [](const ::testing::TestParamInfo<HostileCase> &info) { return std::string(info.param.name); });

} // namespace loopbackredirecttest
