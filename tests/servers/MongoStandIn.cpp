#include "MongoStandIn.h"

#include <bson/bson.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace zelmora_test {

namespace {

constexpr std::int32_t OpReply = 1;
constexpr std::int32_t OpQuery = 2004;
constexpr std::int32_t OpMsg = 2013;

bool readAll(int fd, void *buffer, std::size_t size)
{
    auto *at = static_cast<char *>(buffer);
    while (size > 0) {
        const ssize_t got = ::recv(fd, at, size, 0);
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

bool writeAll(int fd, const std::string &data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

void putInt32(std::string &out, std::int32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4); // the protocol is little-endian, as is this machine
    out.append(bytes, 4);
}

std::int32_t int32At(const std::string &data, std::size_t at)
{
    std::int32_t value = 0;
    std::memcpy(&value, data.data() + at, 4);
    return value;
}

} // namespace

MongoStandIn::MongoStandIn(std::string version, std::vector<std::string> databases)
    : m_version(std::move(version)), m_databases(std::move(databases))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0)
        return;
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

MongoStandIn::~MongoStandIn()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void MongoStandIn::serve()
{
    std::vector<std::thread> clients;
    std::vector<int> sockets;
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        sockets.push_back(client);
        clients.emplace_back([this, client] { answer(client); });
    }
    for (int client : sockets)
        ::shutdown(client, SHUT_RDWR);
    for (std::thread &thread : clients)
        thread.join();
    for (int client : sockets)
        ::close(client);
}

void MongoStandIn::answer(int client)
{
    while (!m_stop) {
        pollfd waiting{client, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, 50);
        if (ready == 0)
            continue;
        if (ready < 0)
            return;
        std::int32_t header[4];
        if (!readAll(client, header, sizeof header) || header[0] < 16 || header[0] > 48 * 1024 * 1024)
            return;
        std::string body(std::size_t(header[0] - 16), '\0');
        if (!readAll(client, body.data(), body.size()))
            return;
        const std::int32_t requestId = header[1];
        const std::int32_t opCode = header[3];
        // Where the command's document starts in the body.
        std::size_t at = 0;
        if (opCode == OpQuery) {
            at = 4;
            at = body.find('\0', at) + 1 + 8; // collection name, skip and return counts
        } else if (opCode == OpMsg) {
            at = 4;
            if (at >= body.size() || body[at] != 0)
                return;
            ++at;
        } else {
            return;
        }
        if (at + 4 > body.size())
            return;
        bson_t command;
        if (!bson_init_static(&command, reinterpret_cast<const uint8_t *>(body.data() + at),
                              std::size_t(int32At(body, at))))
            return;
        bson_iter_t iter;
        std::string name;
        if (bson_iter_init(&iter, &command) && bson_iter_next(&iter))
            name = bson_iter_key(&iter);

        bson_t reply = BSON_INITIALIZER;
        if (name == "hello" || name == "isMaster" || name == "ismaster") {
            BSON_APPEND_BOOL(&reply, "helloOk", true);
            BSON_APPEND_BOOL(&reply, "ismaster", true);
            BSON_APPEND_BOOL(&reply, "isWritablePrimary", true);
            BSON_APPEND_INT32(&reply, "maxBsonObjectSize", 16 * 1024 * 1024);
            BSON_APPEND_INT32(&reply, "maxMessageSizeBytes", 48000000);
            BSON_APPEND_INT32(&reply, "maxWriteBatchSize", 100000);
            BSON_APPEND_DATE_TIME(&reply, "localTime", std::int64_t(time(nullptr)) * 1000);
            BSON_APPEND_INT32(&reply, "logicalSessionTimeoutMinutes", 30);
            BSON_APPEND_INT32(&reply, "connectionId", 1);
            BSON_APPEND_INT32(&reply, "minWireVersion", 0);
            BSON_APPEND_INT32(&reply, "maxWireVersion", 17);
            BSON_APPEND_BOOL(&reply, "readOnly", false);
            BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
        } else if (name == "buildInfo" || name == "buildinfo") {
            BSON_APPEND_UTF8(&reply, "version", m_version.c_str());
            BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
        } else if (name == "listDatabases") {
            bson_t list;
            BSON_APPEND_ARRAY_BEGIN(&reply, "databases", &list);
            int index = 0;
            for (const std::string &database : m_databases) {
                bson_t entry;
                const std::string key = std::to_string(index++);
                bson_append_document_begin(&list, key.c_str(), -1, &entry);
                BSON_APPEND_UTF8(&entry, "name", database.c_str());
                BSON_APPEND_INT64(&entry, "sizeOnDisk", 0);
                BSON_APPEND_BOOL(&entry, "empty", false);
                bson_append_document_end(&list, &entry);
            }
            bson_append_array_end(&reply, &list);
            BSON_APPEND_INT64(&reply, "totalSize", 0);
            BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
        } else if (name == "endSessions") {
            BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
        } else {
            BSON_APPEND_DOUBLE(&reply, "ok", 0.0);
            BSON_APPEND_UTF8(&reply, "errmsg", ("no such command: '" + name + "'").c_str());
            BSON_APPEND_INT32(&reply, "code", 59);
            BSON_APPEND_UTF8(&reply, "codeName", "CommandNotFound");
        }
        const std::string document(reinterpret_cast<const char *>(bson_get_data(&reply)), reply.len);
        bson_destroy(&reply);

        std::string payload;
        if (opCode == OpQuery) {
            putInt32(payload, 0); // response flags
            payload.append(8, '\0'); // cursor id
            putInt32(payload, 0); // starting from
            putInt32(payload, 1); // documents returned
        } else {
            putInt32(payload, 0); // flag bits
            payload.push_back('\0'); // one body section
        }
        payload += document;
        std::string message;
        putInt32(message, std::int32_t(16 + payload.size()));
        putInt32(message, requestId + 1000000);
        putInt32(message, requestId);
        putInt32(message, opCode == OpQuery ? OpReply : OpMsg);
        message += payload;
        if (!writeAll(client, message))
            return;
    }
}

} // namespace zelmora_test
