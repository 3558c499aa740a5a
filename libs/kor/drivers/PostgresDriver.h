// The PostgreSQL driver. A connection is one libpq session to one database
// of a server: its settings go to the client library as separate keyword
// values, never pasted into a connection string. It lists the schemas of
// that database from the server's own catalogue, runs SQL row by row into
// result stores, posts cached updates by primary key with bound parameters
// inside one transaction, and carries out the object operations PostgreSQL
// has. cancel() asks the server to stop the running statement.
//
// A result is editable when every column that comes from a table comes
// from the same ordinary table and the result holds every column of that
// table's primary key.
#pragma once

#include "Driver.h"
#include "LinkWatch.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

struct pg_conn;
struct pg_result;

namespace korlib::drivers {

namespace postgres {

// "name" with embedded double quotes doubled; nullopt for a name holding a
// zero character, which PostgreSQL cannot store.
std::optional<std::string> quoteIdentifier(std::string_view name);

// The libpq sslmode for the settings: without ssl, the client library's
// own choice ("prefer"); with it, the mode chosen for the connection, or,
// when none was, one that checks the server's certificate unless the check
// was turned off.
std::string sslModeFor(const ConnectionSettings &settings);

// The keyword-value pairs handed to the client library.
std::vector<std::pair<std::string, std::string>> connectionParameters(const ConnectionSettings &settings);

// Reaches each member the settings list on its own and asks for its role;
// fails only when the settings list no member.
Status discoverMembers(const ConnectionSettings &settings, std::vector<DiscoveredMember> &members);

// The field type and length of a result column of the given type OID and
// type modifier; a type the program does not know is text.
std::pair<resultset::TCMDatasetFieldType, std::int64_t> fieldTypeOf(unsigned oid, int typeModifier);

} // namespace postgres

class PostgresDriver : public Driver {
public:
    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccPGSQL; }
    std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status) override;
    // As open(); gives up soon after *stop turns true ("The connection
    // attempt was cancelled.").
    std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status,
                                           const std::atomic<bool> *stop);
};

class LinkRelay;

class PostgresConnection : public DriverConnection {
public:
    ~PostgresConnection() override;

    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccPGSQL; }

    Status listSchemas(std::vector<SchemaInfo> &schemas) override;
    Status listSchema(const std::string &schema, SchemaContents &contents) override;
    // The databases of the server that can be connected to, in name order.
    Status listDatabases(std::vector<std::string> &databases);

    QueryResult run(std::string_view sql, const QueryOptions &options = {}) override;
    QueryResult openTable(const ObjectRef &table, const QueryOptions &options = {}) override;
    PostReport postChanges(resultset::ResultStore &store) override;
    void cancel() override;
    void close() override;

    Status dropObject(const ObjectRef &object, ForeignKeyChecks checks) override;
    Status renameObject(const ObjectRef &object, const std::string &newName) override;
    Status emptyTable(const ObjectRef &table, ForeignKeyChecks checks) override;
    Status truncateTable(const ObjectRef &table, ForeignKeyChecks checks) override;
    Status copyObject(const ObjectRef &object, const std::string &targetSchema, const std::string &newName) override;

    // The server's version text, as it reports it ("15.4 (Debian ...)").
    std::string serverVersion() const;
    // The server's version number, major * 10000 + minor.
    int serverVersionNumber() const;

private:
    friend class PostgresDriver;
    struct Params;
    class Result;
    // The steps of listSchema and the state they share.
    struct SchemaListing;

    PostgresConnection(pg_conn *connection, std::unique_ptr<LinkRelay> relay);

    void beginCall(std::uint32_t timeoutMs);
    void askToCancel();
    Status failure(const pg_result *result) const;
    Status lostOrClosed() const;
    Status exec(const std::string &sql);
    Status execParams(const std::string &sql, const Params &params, Result &result);
    Status runText(std::string_view sql, const QueryOptions &options, QueryResult &result);
    // Sends a text with its values (or checked for reading) by the
    // extended protocol.
    Status sendBound(std::string_view sql, const std::string &text, const QueryOptions &options);
    // The steps of reading a text's results and the state they share.
    struct ResultReading;
    void askToStop(ResultReading &reading);
    Status readResults(const QueryOptions &options, QueryResult &result, ResultReading &reading, WatchedCall &call);
    void decideEditing(resultset::ResultStore &store, const std::vector<unsigned> &tables,
                       const std::vector<int> &tableColumns);
    Status postRow(const resultset::ResultStore &store, const resultset::EditTarget &target,
                   const resultset::PendingRow &row, std::vector<std::optional<resultset::CellValue>> &refreshed);
    Status relationKind(const ObjectRef &object, char &kind);
    Status inTransaction(const std::function<Status()> &work);

    pg_conn *m_connection;
    mutable std::mutex m_handleLock; // cancel() against close()
    std::atomic<bool> m_cancelled{false};
    std::uint32_t m_timeoutMs = 0; // the limit of the statement now running
    // Between libpq and the server (none where libpq finds the server by
    // its environment): counts each row's bytes in place of the watch.
    std::unique_ptr<LinkRelay> m_relay;
    // Over the session's socket: ends a call that runs past its limit, or
    // was stopped and did not end, or whose row does not end.
    std::unique_ptr<LinkWatch> m_watch = std::make_unique<LinkWatch>(0);
};

} // namespace korlib::drivers
