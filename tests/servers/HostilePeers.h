// Loopback peers that misbehave on purpose, for the drivers' bounds: a
// PostgreSQL responder and a Redis responder that answer the sign-in a
// byte a second, or sign in at once and then answer a query (a command)
// badly; a MariaDB greeting a byte a second, or a MariaDB sign-in and
// then rows without end. Each serves until it goes.
#pragma once

#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace zelmora_test {

// How a peer answers the query or command it is sent.
enum class Misbehaviour {
    DripSignIn,   // the sign-in's answer a byte a second, without end
    Drip,         // a byte a second, without end
    EndlessValue, // one value that never ends, as fast as it goes
    EndlessRows,  // rows (array elements) that never end
    EndlessWideRows, // rows of 16 KB that never end (PostgreSQL): a result
                     // cap is reached within seconds on a slow machine too
    LongValue,    // one value 100 bytes past 16 MB, then the end
};

class HostilePeer {
public:
    enum class Kind { Postgres, Redis, MariaDb };
    HostilePeer(Kind kind, Misbehaviour how) : m_kind(kind), m_how(how)
    {
        m_listener = openLoopbackListener(m_port);
        m_thread = std::thread([this] { acceptClients(m_listener, m_stop, [this](int client) { serve(client); }); });
    }
    ~HostilePeer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    int port() const { return m_port; }

private:
    // Sends all of data unless the client went or the peer stops.
    bool send(int client, const std::string &data)
    {
        std::size_t at = 0;
        while (at < data.size() && !m_stop) {
            const ssize_t sent = ::send(client, data.data() + at, data.size() - at, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            at += std::size_t(sent);
        }
        return at == data.size();
    }
    // Reads what is there, waiting at most ms for it; false once the client went.
    bool readSome(int client, std::string &into, int ms)
    {
        pollfd wait{client, POLLIN, 0};
        if (::poll(&wait, 1, ms) <= 0)
            return !m_stop;
        char buffer[4096];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        into.append(buffer, std::size_t(got));
        return true;
    }
    // Sends start, then pattern over and over, a byte a second.
    bool drip(int client, const std::string &start, const std::string &pattern)
    {
        for (std::size_t i = 0; !m_stop; ++i) {
            const char next = i < start.size() ? start[i] : pattern[(i - start.size()) % pattern.size()];
            if (!send(client, std::string(1, next)))
                return false;
            for (int slice = 0; slice < 20 && !m_stop; ++slice)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool flood(int client, const std::string &chunk)
    {
        while (!m_stop)
            if (!send(client, chunk))
                return false;
        return false;
    }

    static std::string be32(std::uint32_t value)
    {
        const std::uint32_t net = htonl(value);
        return std::string(reinterpret_cast<const char *>(&net), 4);
    }
    static std::string pgMessage(char type, const std::string &body) { return type + be32(4 + body.size()) + body; }
    static std::string pgDataRow(const std::string &value)
    {
        return pgMessage('D', std::string("\0\1", 2) + be32(std::uint32_t(value.size())) + value);
    }

    void serve(int client)
    {
        if (m_kind == Kind::MariaDb && m_how == Misbehaviour::DripSignIn)
            drip(client, std::string("\xd0\x07\0\0\x0a", 5), "5"); // a greeting of 2000 bytes
        else if (m_kind == Kind::MariaDb)
            serveMariaDb(client);
        else if (m_kind == Kind::Postgres)
            servePostgres(client);
        else
            serveRedis(client);
    }

    void servePostgres(int client)
    {
        std::string in;
        // The start: requests for encryption are turned down, a cancel
        // request is taken and the link closed, the rest signed in.
        for (;;) {
            while (in.size() < 8 || in.size() < ntohl(*reinterpret_cast<const std::uint32_t *>(in.data())))
                if (!readSome(client, in, 100) || m_stop)
                    return;
            const std::uint32_t length = ntohl(*reinterpret_cast<const std::uint32_t *>(in.data()));
            const std::uint32_t code = ntohl(*reinterpret_cast<const std::uint32_t *>(in.data() + 4));
            in.erase(0, length);
            if (code == 80877102) {
                ::shutdown(client, SHUT_RDWR); // taken, and not acted on
                return;
            }
            if (code == 80877103 || code == 80877104) {
                if (m_how == Misbehaviour::DripSignIn) {
                    // No encryption, then a request for a password that
                    // would take half an hour to arrive.
                    drip(client, "NR" + be32(2000) + be32(10), "A");
                    return;
                }
                if (!send(client, "N"))
                    return;
                continue;
            }
            break;
        }
        if (m_how == Misbehaviour::DripSignIn) {
            drip(client, "R" + be32(2000) + be32(10), "A");
            return;
        }
        const std::string ready = pgMessage('Z', "I");
        if (!send(client, pgMessage('R', be32(0)) + pgMessage('K', be32(1) + be32(2)) + ready))
            return;
        const std::string columns = pgMessage('T', std::string("\0\1v\0", 4) + be32(0) + std::string("\0\0", 2) +
                                                       be32(25) + std::string("\xff\xff", 2) + be32(0xffffffff) +
                                                       std::string("\0\0", 2));
        for (;;) {
            // A simple query: 'Q', its length, its text.
            while (in.size() < 5 || in.size() < 1 + ntohl(*reinterpret_cast<const std::uint32_t *>(in.data() + 1)))
                if (!readSome(client, in, 100) || m_stop)
                    return;
            const std::uint32_t length = ntohl(*reinterpret_cast<const std::uint32_t *>(in.data() + 1));
            const std::string text = in.substr(5, length - 4);
            in.erase(0, 1 + length);
            if (in.empty() && text.rfind("SET", 0) == 0) {
                if (!send(client, pgMessage('C', std::string("SET\0", 4)) + ready))
                    return;
                continue;
            }
            switch (m_how) {
            case Misbehaviour::DripSignIn: return;
            case Misbehaviour::Drip: drip(client, columns, pgDataRow("1")); return;
            case Misbehaviour::EndlessValue:
                if (send(client, columns + std::string("D") + be32(4 + 2 + 4 + 1000000000) + std::string("\0\1", 2) +
                                     be32(1000000000)))
                    flood(client, std::string(65536, 'v'));
                return;
            case Misbehaviour::EndlessRows:
            case Misbehaviour::EndlessWideRows: {
                const std::string row =
                    pgDataRow(m_how == Misbehaviour::EndlessWideRows ? std::string(16 * 1024, 'r') : "row");
                std::string rows;
                for (int i = 0; i < (m_how == Misbehaviour::EndlessWideRows ? 16 : 1000); ++i)
                    rows += row;
                if (send(client, columns))
                    flood(client, rows);
                return;
            }
            case Misbehaviour::LongValue:
                if (!send(client, columns + pgDataRow(std::string((16 << 20) + 100, 'x')) + pgDataRow("short") +
                                      pgMessage('C', std::string("SELECT 2\0", 9)) + ready))
                    return;
                break;
            }
        }
    }

    static std::string le(std::uint32_t value, int bytes)
    {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xff);
        return out;
    }
    static std::string myPacket(std::uint8_t sequence, const std::string &body)
    {
        return le(std::uint32_t(body.size()), 3) + char(sequence) + body;
    }
    static std::string myText(const std::string &text) { return char(text.size()) + text; } // under 251 bytes

    // Signs in whatever it is sent, says OK to every command and refuses
    // to prepare a statement; a query that names a table is answered
    // with rows without end, as fast as they go. A second link (the
    // client's own, to stop a query) is served alike.
    void serveMariaDb(int client)
    {
        const std::string greeting = std::string("\x0a") + "10.11.0-hostile" + '\0' + le(7, 4) + "abcdefgh" + '\0' +
                                     le(0xa20d, 2) + '\x2d' + le(2, 2) + le(0x000b, 2) + '\x15' + std::string(10, '\0') +
                                     "ijklmnopqrst" + '\0' + "mysql_native_password" + '\0';
        const std::string ok = std::string("\0\0\0", 3) + le(2, 2) + le(0, 2);
        std::string in;
        // Each packet from the client: its length, its number, its body.
        const auto nextPacket = [&](std::string &body) {
            while (in.size() < 4 || in.size() < 4 + (std::uint32_t(std::uint8_t(in[0])) |
                                                     std::uint32_t(std::uint8_t(in[1])) << 8 |
                                                     std::uint32_t(std::uint8_t(in[2])) << 16))
                if (!readSome(client, in, 100) || m_stop)
                    return false;
            const std::size_t length = std::uint8_t(in[0]) | std::uint8_t(in[1]) << 8 | std::uint8_t(in[2]) << 16;
            body = in.substr(4, length);
            in.erase(0, 4 + length);
            return true;
        };
        std::string body;
        if (!send(client, myPacket(0, greeting)) || !nextPacket(body) || !send(client, myPacket(2, ok)))
            return;
        for (;;) {
            if (!nextPacket(body) || body.empty())
                return;
            if (body[0] == '\x01') // quits
                return;
            if (body[0] == '\x16') { // prepare
                if (!send(client, myPacket(1, std::string("\xff") + le(1295, 2) + "#HY000" + "not here")))
                    return;
                continue;
            }
            if (body[0] != '\x03' || body.find("hostile") == std::string::npos) {
                if (!send(client, myPacket(1, ok)))
                    return;
                continue;
            }
            const std::string column = myText("def") + myText("somewhere") + myText("hostile") + myText("hostile") +
                                       myText("v") + myText("v") + '\x0c' + le(45, 2) + le(1020, 4) + '\xfd' +
                                       le(0, 2) + '\0' + le(0, 2);
            const std::string eof = std::string("\xfe") + le(0, 2) + le(2, 2);
            // The packets are numbered on, modulo 256: 256 rows start again
            // at the number they started at. Each row is 16 KB, so that the
            // result cap is reached within seconds on a slow machine too.
            const std::string value(16 * 1024, 'r');
            const std::string cell = std::string("\xfc") + le(value.size(), 2) + value;
            std::string rows;
            for (int i = 0; i < 256; ++i)
                rows += myPacket(std::uint8_t(4 + i), cell);
            if (send(client, myPacket(1, "\x01") + myPacket(2, column) + myPacket(3, eof)))
                flood(client, rows);
            return;
        }
    }

    void serveRedis(int client)
    {
        std::string in;
        for (;;) {
            // A command as an array of bulk strings; its name is enough here.
            while (in.find("\r\n") == std::string::npos || in.find("\r\n", in.find("\r\n") + 2) == std::string::npos ||
                   in.find("\r\n", in.find("\r\n", in.find("\r\n") + 2) + 2) == std::string::npos)
                if (!readSome(client, in, 100) || m_stop)
                    return;
            // Waits for the whole command: few bytes, and a short pause is enough.
            readSome(client, in, 50);
            const bool ping = in.find("PING") != std::string::npos;
            const bool info = in.find("INFO") != std::string::npos || in.find("CONFIG") != std::string::npos;
            in.clear();
            if (ping && m_how == Misbehaviour::DripSignIn) {
                drip(client, "+", "O"); // a status line without end
                return;
            }
            if (ping) {
                if (!send(client, "+PONG\r\n"))
                    return;
                continue;
            }
            if (info) {
                if (!send(client, "-ERR not here\r\n"))
                    return;
                continue;
            }
            switch (m_how) {
            case Misbehaviour::DripSignIn: return;
            case Misbehaviour::Drip: drip(client, "*3\r\n", "$1\r\na\r\n"); return;
            case Misbehaviour::EndlessValue:
                if (send(client, "$500000000\r\n"))
                    flood(client, std::string(65536, 'v'));
                return;
            case Misbehaviour::EndlessRows:
            case Misbehaviour::EndlessWideRows: {
                std::string elements;
                for (int i = 0; i < 1000; ++i)
                    elements += "$1\r\nx\r\n";
                if (send(client, "*2000000000\r\n"))
                    flood(client, elements);
                return;
            }
            case Misbehaviour::LongValue:
                if (!send(client, "*2\r\n$" + std::to_string((16 << 20) + 100) + "\r\n" +
                                      std::string((16 << 20) + 100, 'x') + "\r\n$5\r\nshort\r\n"))
                    return;
                break;
            }
        }
    }

    const Kind m_kind;
    const Misbehaviour m_how;
    int m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace zelmora_test
