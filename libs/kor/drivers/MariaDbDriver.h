// The driver of MySQL and MariaDB servers, both spoken to through the
// MariaDB client library. A connection is made with the host, port, user,
// password and database handed over one by one, in UTF-8 (utf8mb4), and
// encrypted when the settings ask for it; a connection that cannot be
// encrypted then is refused rather than made in the clear.
//
// The databases of the server are the schemas; the catalogue is read from
// information_schema. Queries stream their rows into the result store. A
// result is editable when every column that comes from a table comes from
// the same base table and the result holds every column of its primary
// key; cached updates are posted with prepared statements, one savepoint
// per row inside one transaction.
//
// Cancelling, and stopping a query that runs past its time-out, ask the
// server over a second connection to kill the running statement. When the
// link to the server breaks, the call says so and the next call connects
// again.
#pragma once

#include "Driver.h"
#include "LinkWatch.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

struct st_mysql;

namespace korlib::drivers {

class MariaDbDriver : public Driver {
public:
    // ccMYSQL or ccMARIADB; the two differ only in the name users see.
    explicit MariaDbDriver(libkorInterface::TCCConnType connType) : m_connType(connType) {}
    libkorInterface::TCCConnType connType() const override { return m_connType; }
    std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status) override;

private:
    libkorInterface::TCCConnType m_connType;
};

// What the rows of a run's results hold, against the result cap.
struct MariaDbResultCap;

class MariaDbConnection : public DriverConnection {
public:
    ~MariaDbConnection() override;

    libkorInterface::TCCConnType connType() const override { return m_settings.connType; }

    Status listSchemas(std::vector<SchemaInfo> &schemas) override;
    Status listSchema(const std::string &schema, SchemaContents &contents) override;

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

    // The server's version text ("10.11.6-MariaDB") and number (major *
    // 10000 + minor * 100 + patch), and the id of this session on the server.
    std::string serverVersion() const;
    std::int32_t serverVersionNumber() const;
    unsigned long sessionId() const { return m_sessionId.load(); }

    // How long a view's rows may be counted while its schema is listed: a
    // view over a large join must not hold the listing up.
    static constexpr std::uint32_t ViewRowCountTimeLimitMs = 5000;

private:
    friend class MariaDbDriver;
    // Marks the start and end of each call from outside: a cancel applies
    // to the call that runs when it comes.
    class Call {
    public:
        explicit Call(MariaDbConnection &connection) : m_connection(connection)
        {
            connection.m_cancelled = false;
            connection.m_timedOut = false;
            connection.m_running = true;
        }
        ~Call() { m_connection.m_running = false; }
        Call(const Call &) = delete;
        Call &operator=(const Call &) = delete;

    private:
        MariaDbConnection &m_connection;
    };
    using Row = std::vector<std::optional<std::string>>;
    // The steps of listSchema and the state they share.
    struct SchemaListing;

    explicit MariaDbConnection(const ConnectionSettings &settings);

    Status connect();
    Status ready();
    // The last error of the handle; a broken link is dropped unless told.
    Status failure(bool dropLostLink = true);
    void dropLink();
    Status exec(const std::string &sql);
    Status select(const std::string &sql, std::vector<Row> &rows);
    Status runText(std::string_view sql, const QueryOptions &options, QueryResult &result);
    // The text as a prepared statement; nothing when a plain one cannot run
    // that way and goes as text instead.
    std::optional<Status> runBound(std::string_view sql, const QueryOptions &options, QueryResult &result,
                                   bool plain, MariaDbResultCap &cap);
    // The results of a text the server took, read in turn.
    Status readTextResults(const QueryOptions &options, QueryResult &result, MariaDbResultCap &cap);
    // The rows of a view (its quoted, qualified name), counted within
    // ViewRowCountTimeLimitMs; rows stays empty when the count did not
    // finish. Fails only when the call was cancelled, so that a listing
    // stops there.
    Status countViewRows(const std::string &quotedName, std::optional<std::uint64_t> &rows);
    // The connection's readiness, the options' init commands, then the text.
    QueryResult runWithInit(std::string_view sql, const QueryOptions &options);
    Status readFields(const std::string &schema, const std::string &table, std::vector<FieldInfo> &fields);
    void decideEditing(resultset::ResultStore &store);
    Status postRow(const resultset::ResultStore &store, const resultset::EditTarget &target,
                   const resultset::PendingRow &row, std::vector<std::optional<resultset::CellValue>> &refreshed);
    Status withForeignKeys(ForeignKeyChecks checks, const std::function<Status()> &work);
    Status killOnServer(unsigned long sessionId, bool wholeSession);

    ConnectionSettings m_settings; // kept to connect again; the password is never logged
    st_mysql *m_mysql = nullptr;
    bool m_closed = false;
    std::mutex m_handleLock; // cancel() against close()
    std::atomic<unsigned long> m_sessionId{0};
    // Over the session's socket: ends a call that runs past its limit, or
    // was stopped and did not end, or whose row does not end.
    std::unique_ptr<LinkWatch> m_watch = std::make_unique<LinkWatch>(0);
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_timedOut{false};
    std::uint32_t m_timeoutMs = 0; // of the query running
};

} // namespace korlib::drivers
