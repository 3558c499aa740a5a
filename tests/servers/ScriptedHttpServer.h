// A loopback HTTP server whose answers are scripts: for each connection it
// reads one request, then the test's script writes what it likes on the raw
// connection, when it likes: headers and then nothing, a byte a second, an
// endless body. For the tests of how a client copes with a hostile server.
//
// Everything is bounded: a script's writes fail and its waits end once the
// client has gone or the server stops, the server takes a limited number of
// connections, and the destructor ends every script and joins its thread.
// Plain C++ on POSIX sockets, so that any test program can use it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class ScriptedHttpServer {
public:
    class Connection {
    public:
        Connection(int socket, const std::atomic<bool> &stopping) : m_socket(socket), m_stopping(stopping) {}
        // The request's head and body as they came.
        const std::string &request() const { return m_request; }
        // Writes all of bytes; false once the client has gone or the server stops.
        bool send(std::string_view bytes);
        // Waits ms milliseconds; false when the client went or the server stops before.
        bool wait(int ms);
        // Waits up to ms milliseconds for the client to close the connection;
        // true when it did.
        bool waitForClose(int ms) { return !wait(ms) && !m_stopping.load(); }

    private:
        friend class ScriptedHttpServer;
        bool readRequest();
        bool clientGone();

        int m_socket;
        const std::atomic<bool> &m_stopping;
        std::string m_request;
        bool m_gone = false;
    };
    using Script = std::function<void(Connection &)>;

    explicit ScriptedHttpServer(Script script);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer &) = delete;
    ScriptedHttpServer &operator=(const ScriptedHttpServer &) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::uint16_t port() const { return m_port; }
    // Requests read so far.
    int requestCount() const { return m_requests.load(); }

    // A status line and headers for an answer of the given type, with a
    // Content-Length when length is not negative (else the end of the
    // connection ends the body).
    static std::string head(int status, std::string_view contentType, long long length = -1);

private:
    void acceptLoop();
    void serve(int socket);

    Script m_script;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_requests{0};
    std::mutex m_lock;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};
