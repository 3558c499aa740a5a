// A tiny HTTP/1.1 server on 127.0.0.1 for tests of code that fetches over
// the network: each path answers a fixed status and body; a body can be
// sent in slices with a pause between them, so that a download's progress
// can be watched. Runs on a thread of its own; one request per connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// Answers HTTP requests from a table of paths that the test fills while the server runs. The
// constructor binds and listens before it starts the thread, so a client can connect as soon as
// the object exists. That thread takes one connection at a time: it reads the request head, copies
// the matching answer out of the table and sends it whole or in slices. The table is shared under
// m_lock, while the stop flag and the request count are atomics.
class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        std::size_t sliceSize = 0; // 0: all at once
        int slicePauseMs = 0;
    };

    LoopbackHttpServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname reads the choice back for url().
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, 8);
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer()
    {
        // The flag is set first so that a sliced answer stops at its next slice; the shutdown then
        // wakes a blocked accept, and the join waits until the thread has finished using the
        // members.
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }

    void answer(const std::string &path, Answer answer)
    {
        // A second answer for the same path replaces the first, and requests already being
        // answered keep their own copy.
        std::lock_guard locker(m_lock);
        m_answers[path] = std::move(answer);
    }
    std::string url(const std::string &path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int requests() const { return m_requests; }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            handle(client);
            ::close(client);
        }
    }

    void handle(int client)
    {
        std::string request;
        char buffer[4096];
        // The head may arrive in several pieces, so reading goes on until its closing blank line;
        // a connection that ends earlier is not counted.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            request.append(buffer, std::size_t(got));
        }
        ++m_requests;
        // For "GET /a HTTP/1.1" the first space is at 3, so start is 4 and the next space at 6
        // leaves "/a". A query string stays part of the path looked up.
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Answer answer;
        {
            std::lock_guard locker(m_lock);
            const auto found = m_answers.find(path);
            if (found == m_answers.end())
                answer = {404, "not here", "text/plain"};
            else
                answer = found->second;
        }
        const std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nContent-Type: " +
                                 answer.contentType + "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        sendAll(client, head);
        const std::size_t slice = answer.sliceSize ? answer.sliceSize : answer.body.size();
        // A body of 10 bytes with sliceSize 4 goes out as 4, 4 and 2 bytes, with a pause after the
        // first two only. An empty body makes slice 0 but skips the loop.
        for (std::size_t at = 0; at < answer.body.size() && !m_stop; at += slice) {
            if (!sendAll(client, answer.body.substr(at, slice)))
                return;
            if (answer.slicePauseMs && at + slice < answer.body.size())
                std::this_thread::sleep_for(std::chrono::milliseconds(answer.slicePauseMs));
        }
    }

    static bool sendAll(int client, const std::string &data)
    {
        std::size_t sent = 0;
        while (sent < data.size()) {
            // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE,
            // and send may take only part of the data, hence the loop.
            const ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += std::size_t(n);
        }
        return true;
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::mutex m_lock;
    std::map<std::string, Answer> m_answers;
    std::thread m_thread;
};
