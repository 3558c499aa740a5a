// A loopback stand-in for a MongoDB server: it speaks the wire protocol
// (OP_QUERY for the first handshake, OP_MSG after it) and answers hello,
// buildInfo, listDatabases and endSessions; any other command fails as an
// unknown one. Runs on its own thread from construction to destruction.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace zelmora_test {

class MongoStandIn
{
public:
    // The version buildInfo reports and the databases listDatabases names.
    explicit MongoStandIn(std::string version = "6.0.99",
                          std::vector<std::string> databases = {"admin", "shop"});
    ~MongoStandIn();
    MongoStandIn(const MongoStandIn &) = delete;
    MongoStandIn &operator=(const MongoStandIn &) = delete;

    // 0 when the socket could not be opened.
    int port() const { return m_port; }

private:
    void serve();
    void answer(int client);

    std::string m_version;
    std::vector<std::string> m_databases;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace zelmora_test
