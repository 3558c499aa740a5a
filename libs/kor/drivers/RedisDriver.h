// Redis through hiredis: a password or user and password (AUTH), the
// server's version (INFO), its numbered databases (CONFIG GET databases) as
// the catalogue's schemas with their key statistics (INFO keyspace), and
// commands run as texts, each reply a result.
// This hiredis has no TLS: a connection that asks for SSL is refused.
#pragma once

#include "Driver.h"
#include "LinkWatch.h"

#include <atomic>
#include <cstdint>
#include <map>

struct redisContext;

namespace korlib::drivers {

// The key statistics of one database as INFO keyspace reports them: its
// keys, those with an expiry, and their average time to live in
// milliseconds.
struct RedisKeyspace {
    std::uint64_t keys = 0;
    std::uint64_t expires = 0;
    std::uint64_t avgTtl = 0;
};

class RedisDriver : public Driver {
public:
    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccREDIS; }
    std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status) override;
};

// Asks the Sentinel that sentinel settings reach for the address of the
// master of group, as the Sentinel sees it (an address valid on the
// Sentinel's side); the Sentinel's link is closed before it answers.
Status askSentinelForMaster(const ConnectionSettings &sentinel, const std::string &group, std::string &host,
                            int &port);

class RedisConnection : public DriverConnection {
public:
    ~RedisConnection() override;

    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccREDIS; }
    Status listSchemas(std::vector<SchemaInfo> &schemas) override;
    Status listSchema(const std::string &schema, SchemaContents &contents) override;
    QueryResult run(std::string_view sql, const QueryOptions &options = {}) override;
    QueryResult openTable(const ObjectRef &table, const QueryOptions &options = {}) override;
    PostReport postChanges(resultset::ResultStore &store) override;
    void cancel() override;
    void close() override;
    std::string serverVersion() override { return m_version; }

    int databaseCount() const { return m_databases; }

    // What INFO keyspace says of each database that holds keys, by its name
    // ("db0"); a database without keys is not listed.
    Status keyspace(std::map<std::string, RedisKeyspace> &databases);

    // On a Sentinel: the masters it watches, in its order, and the other
    // Sentinels that watch master, each as the Sentinel describes it
    // ("name", "ip", "port" and the rest).
    Status sentinelMasters(std::vector<std::map<std::string, std::string>> &masters);
    Status sentinelsOf(const std::string &master, std::vector<std::map<std::string, std::string>> &sentinels);

private:
    friend class RedisDriver;
    friend Status askSentinelForMaster(const ConnectionSettings &, const std::string &, std::string &, int &);
    explicit RedisConnection(redisContext *context) : m_context(context) {}
    // Runs one command given as its words, within timeoutMs (0: the
    // connection's limit), keeping at most maxLines lines of its reply (0:
    // all); the reply's error or the link's failure become the status. A
    // reply that cannot be read whole loses the connection.
    Status command(const std::vector<std::string> &words, std::vector<std::string> &reply,
                   std::uint32_t timeoutMs = 0, std::uint64_t maxLines = 0);

    redisContext *m_context = nullptr;
    // Over the link: ends a command that runs past its limit, was stopped
    // and did not end, or whose reply does not end.
    std::unique_ptr<LinkWatch> m_watch = std::make_unique<LinkWatch>(0);
    std::uint32_t m_timeoutMs = 0; // the connection's limit for a command; 0 for none
    bool m_signingIn = false;      // the sign-in is watched as a whole
    // What came after the last reply, for the next.
    std::string m_pending;
    std::string m_version;
    int m_databases = 16;
    std::atomic<bool> m_cancelled{false};
};

// The databases of an INFO keyspace reply ("db0:keys=3,expires=1,avg_ttl=9"
// lines); lines of any other form, and fields that are no number, are left
// out.
std::map<std::string, RedisKeyspace> parseRedisKeyspace(std::string_view info);

// The words of a command line: blanks separate them, quotes (single or
// double) keep blanks inside one, a backslash in double quotes escapes the
// next character. Answers false for an unclosed quote.
bool splitRedisCommand(std::string_view text, std::vector<std::string> &words);

// The records of a Sentinel's reply flattened into key and value lines (as
// SENTINEL MASTERS and SENTINEL SENTINELS give them): a record starts at
// each key "name".
std::vector<std::map<std::string, std::string>> sentinelRecords(const std::vector<std::string> &lines);

// One node of a cluster as CLUSTER NODES describes it.
struct RedisClusterNode {
    std::string address; // host:port, without the cluster bus port
    bool replica = false;
    bool failing = false;
};

// The nodes of a CLUSTER NODES reply, in its order; a node the cluster
// knows no address of yet is left out. False for a reply that is not one.
bool parseRedisClusterNodes(std::string_view reply, std::vector<RedisClusterNode> &nodes);

} // namespace korlib::drivers
