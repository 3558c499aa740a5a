// The listening side the loopback stand-ins share: a socket on a free port
// of 127.0.0.1, and the loop that hands each accepted client to a thread of
// its own until asked to stop, then ends the clients and waits for them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace zelmora_test {

// A loopback port that refuses every connection until the test program
// ends: its socket stays bound and never listens, so the port cannot be
// taken by a listener of another test running beside this one, as a port
// that was merely free a moment ago can (that listener would then take the
// connection meant to be refused and hold it). 0 when none could be had.
inline int refusingLoopbackPort()
{
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (holder < 0 || ::bind(holder, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(holder, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (holder >= 0)
            ::close(holder);
        return 0;
    }
    return ntohs(address.sin_port); // the socket is left open on purpose
}

// A listening socket on port, or on one the system chooses when port is 0;
// -1 (port 0) when none could be opened.
inline int openLoopbackListener(int &port)
{
    const int wanted = port;
    port = 0;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(wanted));
    if (listener >= 0 && wanted) {
        const int reuse = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    }
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

// Accepts clients until stop, each served by serveClient on its own thread.
inline void acceptClients(int listener, const std::atomic<bool> &stop, const std::function<void(int)> &serveClient)
{
    std::vector<std::thread> clients;
    std::vector<int> sockets;
    while (!stop) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            continue;
        sockets.push_back(client);
        clients.emplace_back([&serveClient, client] { serveClient(client); });
    }
    for (int client : sockets)
        ::shutdown(client, SHUT_RDWR);
    for (std::thread &thread : clients)
        thread.join();
    for (int client : sockets)
        ::close(client);
}

} // namespace zelmora_test
