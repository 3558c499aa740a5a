// One interface to every database system libkor talks to. A Driver knows
// one system and opens connections to it; a DriverConnection is one live
// session of that system: it lists the catalogue, runs SQL into result
// stores, posts a result store's cached updates, carries out the object
// operations the system has, and can be cancelled from another thread.
//
// Errors never leave as exceptions: every call answers with a Status whose
// message is fit to show to the user.
//
// Threads: a connection is used by one thread at a time; cancel() alone may
// be called from any thread, while another call runs.
#pragma once

#include "Catalogue.h"
#include "KorInterface.h"
#include "SshSettings.h"
#include "resultset/ResultStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korlib::drivers {

struct Status {
    bool ok = true;
    std::string message;
    int code = 0; // the system's own error code, when it gave one
    // The failure is the SSH tunnel's (the leg to the tunnel server), not
    // the database's.
    bool tunnel = false;
    // The server refused the credentials it was given (the tunnel's, when
    // tunnel is set): typing others may help, where nothing else would.
    bool refused = false;

    static Status success() { return {}; }
    static Status failure(std::string message, int code = 0) { return {false, std::move(message), code}; }
    static Status tunnelFailure(std::string message) { return {false, std::move(message), 0, true}; }
    static Status refusal(std::string message, int code = 0, bool tunnel = false)
    {
        return {false, std::move(message), code, tunnel, true};
    }
    explicit operator bool() const { return ok; }
};

struct Attachment {
    std::string alias;
    std::string path;
    bool encrypted = false;
    std::string key{}; // the encrypted file's password; never logged
};

struct ConnectionSettings {
    libkorInterface::TCCConnType connType = libkorInterface::ccUnknown;
    // File-based systems: the database file. Server systems: the database.
    std::string database;
    // SQLite: further database files, each under its schema name.
    std::vector<Attachment> attachments;
    bool readOnly = false;
    // Server systems.
    std::string host;
    // Where to reach host instead of looking its name up (the loopback end
    // of a tunnel), where the system can tell the two apart: the server's
    // certificate is still checked against host. Empty: host itself.
    std::string hostAddress;
    int port = 0;
    std::string user;
    std::string password; // never logged
    // Seconds to wait for the server to answer when connecting
    // (milliseconds for MongoDB and Redis, as their settings count it); 0
    // for the driver's own limit.
    int connectTimeout = 0;
    // Seconds to wait for any answer of the server once connected (the
    // link counts as lost after that); 0 waits as long as it takes.
    int readTimeout = 0;
    // Encryption. When ssl is asked for, the server's certificate is
    // checked unless sslVerify was turned off for the connection; sslMode
    // is the system's own name of the mode, when the user chose one.
    bool ssl = false;
    bool sslVerify = true;
    std::string sslMode;
    std::string sslRootCertificate; // the certificate authority's file
    std::string sslCertificate;     // the client's certificate file
    std::string sslKey;             // the client's key file
    std::string sslKeyPassword;     // the pass phrase of a locked key; never logged
    std::string sslRevocationList;
    // Redis: how the password is given (0 none, 1 password, 2 user name and
    // password), as the connection's settings store it; -1 when not set.
    int authenticationMode = -1;
    // ODBC: the data source name.
    std::string dataSourceName;
    // The user's extra parameters as typed ("key=value;..."); the drivers
    // that take them read them through parseConnectionParameters.
    std::string connectionParameters;
    // SQLite: the file is encrypted, with this password as its key (never
    // logged).
    bool encrypted = false;
    std::string encryptionKey;
    // SQLite: the cipher library's file format by name (cipherFormats),
    // empty for the library's own, and a legacy format's page size, 0 for
    // its usual one.
    std::string cipherName;
    int cipherLegacyPageSize = 0;
    // SQLite: the connection is one thread's alone (a run's own, say), so
    // that SQLite need not lock it around every call, of which an import
    // makes over a dozen a row. Another thread may still cancel it.
    bool oneThread = false;
    // MongoDB: the host is an SRV record's name; the replica set's name,
    // the database that holds the account, the mechanism
    // (TCMAuthMechanism_MONGODB) and the X.509 subject; milliseconds to
    // find a server and to wait on a socket for a reply (0 for the
    // driver's defaults, 10 s and 30 s).
    bool srv = false;
    // A replica set or sharded cluster reached through its list of members
    // (host and port each) instead of one host or an SRV name.
    // PostgreSQL takes the same list as the hosts it tries in turn.
    std::vector<std::pair<std::string, int>> members;
    // PostgreSQL: the kind of member to settle on (libpq's
    // target_session_attrs); empty for the client library's own choice.
    std::string targetSessionAttrs;
    std::string replicaSet;
    std::string authSource;
    int authMechanism = 0;
    std::string x509Subject;
    // Kerberos: the server's service name ("mongodb" when empty) and the
    // client's principal (the user name when empty).
    std::string kerberosServiceName;
    std::string kerberosPrincipal;
    int serverSelectionTimeoutMs = 0;
    int socketTimeoutMs = 0;
    // Redis through a Sentinel: the instance group whose master is reached,
    // and the Sentinel asked for the master's address; the host and port
    // above are then not used. Empty for a direct connection.
    std::string sentinelMaster;
    std::shared_ptr<const ConnectionSettings> sentinel;
    // Server systems: reach host and port through this SSH tunnel (host and
    // port as the tunnel server sees them).
    SshTunnelSettings ssh;
    // The connection asks for an HTTP tunnel, which this version cannot
    // make: it is refused rather than made directly.
    bool useHttp = false;
    // SQL Server: how the user signs in (TCMAuthType_MSSQL), the Windows
    // domain of the account, whether the server's certificate is taken
    // unchecked, seconds a statement may run (0: no limit).
    int sqlServerAuthentication = 0;
    std::string domain;
    bool trustServerCertificate = false;
    int executionTimeout = 0;
    // SQL Server, Snowflake and Dameng: the ODBC driver to reach the server
    // through, by its registered name; empty for the first one registered
    // for the system.
    std::string odbcDriver;
    // Statements run on every new session before anything else, in order.
    std::vector<std::string> initialQueries;
    // Snowflake and Dameng: how the connection is made
    // (TCMConfigMethod_ODBC); Snowflake's warehouse and role, the identity
    // provider's address for native single sign-on, and whether the
    // password is followed by an MFA pass code.
    int configMethod = 0;
    std::string warehouse;
    std::string role;
    std::string ssoUrl;
    bool mfaPasscode = false;
};

// A member of a multi-host connection as discovery found it: where it is,
// whether it answered when asked on its own, and its role as the system
// names it (empty when it did not answer).
struct DiscoveredMember {
    std::string host;
    int port = 0;
    std::string state;
    bool reachable = false;
};

enum class ObjectKind { Schema, Table, View, Field, Index, ForeignKey, Trigger };

// An object of the catalogue, by name. owner is the table (or view) a
// field, index, foreign key or trigger belongs to.
struct ObjectRef {
    ObjectKind kind = ObjectKind::Table;
    std::string schema;
    std::string name;
    std::string owner;
};

// Whether foreign keys are checked during an operation: as the connection
// has it, or switched off or on for it.
enum class ForeignKeyChecks { Default, Disable, Enable };

enum class KeptResult { First, Last };

// A value bound to a statement: NULL, a whole number, a real or a text.
using BoundValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct QueryOptions {
    // Run in order before the text.
    std::vector<std::string> initCommands;
    // The text may hold several statements; this says whose rows are kept.
    KeptResult kept = KeptResult::Last;
    // Rows kept at most; 0 keeps all.
    std::uint64_t maxRows = 0;
    // Milliseconds a statement may run before the server stops it; 0 for
    // no limit.
    std::uint32_t timeoutMs = 0;
    // Values bound to the marks of a single-statement text, in order (the
    // system's own marks: "?" or "$1", "$2" ...). A driver that cannot bind
    // them fails the call rather than run the text without them.
    std::vector<BoundValue> parameters;
    // The text did not come from us (a user's query checked or read for a
    // data source): it must be exactly one statement, and it must not change
    // anything. A text of several statements fails before it runs; the
    // statement runs read-only (a read-only connection or a read-only
    // transaction that is rolled back afterwards).
    bool readOnly = false;
};

inline constexpr const char *SeveralStatementsHereMessage =
    "The text holds several statements; only one statement can be used here.";
inline constexpr const char *NotAQueryMessage = "The statement gives no rows; only a query can be used here.";
inline constexpr const char *WritingStatementMessage =
    "The statement would change the database; only a statement that reads can be used here.";

struct QueryResult {
    Status status;
    // The kept result; none when no statement returned rows.
    std::unique_ptr<resultset::ResultStore> store;
    // Rows changed by the statements that change rows.
    std::int64_t changedRows = 0;
};

struct RowFailure {
    std::int32_t row = 0; // index in the store when the post began
    std::string message;
};

struct PostReport {
    std::size_t applied = 0;
    std::vector<RowFailure> failures;
    bool ok() const { return failures.empty(); }
};

class SshTunnel;

class DriverConnection {
public:
    DriverConnection();
    virtual ~DriverConnection();

    virtual libkorInterface::TCCConnType connType() const = 0;

    // --- Catalogue ---------------------------------------------------------
    virtual Status listSchemas(std::vector<SchemaInfo> &schemas) = 0;
    virtual Status listSchema(const std::string &schema, SchemaContents &contents) = 0;

    // --- SQL -------------------------------------------------------------------
    virtual QueryResult run(std::string_view sql, const QueryOptions &options = {}) = 0;
    // The rows of a table or view, made editable where the system can find
    // each row again.
    virtual QueryResult openTable(const ObjectRef &table, const QueryOptions &options = {}) = 0;
    // Writes the store's cached updates row by row; a row that fails stays
    // pending with its error, the others are applied.
    virtual PostReport postChanges(resultset::ResultStore &store) = 0;
    // Writes the store's cached updates as one unit inside the caller's
    // open transaction: no savepoint per row, so every row carries that
    // transaction's id, and the first row that fails ends the post with
    // only that row named. The caller then rolls its transaction back.
    PostReport postChangesTogether(resultset::ResultStore &store);
    // Stops the call running on another thread as soon as possible; that
    // call then fails with a "cancelled" message.
    virtual void cancel() = 0;
    virtual void close() = 0;
    // The server's version as it reports it; empty where the system tells
    // it through SQL ("SELECT version()") instead.
    virtual std::string serverVersion() { return {}; }

    // --- Object operations ---------------------------------------------------
    // Each answers with a clear error when the system cannot do it.
    virtual Status dropObject(const ObjectRef &object, ForeignKeyChecks checks);
    virtual Status renameObject(const ObjectRef &object, const std::string &newName);
    virtual Status emptyTable(const ObjectRef &table, ForeignKeyChecks checks);
    virtual Status truncateTable(const ObjectRef &table, ForeignKeyChecks checks);
    // A copy of the object under newName in targetSchema (the object's own
    // schema when empty), with its rows for a table.
    virtual Status copyObject(const ObjectRef &object, const std::string &targetSchema, const std::string &newName);

    // The tunnel the connection goes through; it lives as long as the
    // connection and closes after the connection's own link.
    void keepTunnel(std::unique_ptr<SshTunnel> tunnel);

protected:
    // "<operation> is not available for <system> connections."
    Status notAvailable(std::string_view operation) const;

    // True while postChangesTogether runs: the drivers hand it to CachedPost.
    bool postsTogether() const { return m_postTogether; }

private:
    std::unique_ptr<SshTunnel> m_tunnel;
    bool m_postTogether = false;
};

class Driver {
public:
    virtual ~Driver();
    virtual libkorInterface::TCCConnType connType() const = 0;
    // Opens a connection; on failure answers nullptr and says why in status.
    virtual std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status) = 0;
};

// --- Posting cached updates ----------------------------------------------------
//
// Posting a result store's cached updates is the same loop for every
// system: the pending rows go in one by one, each inside its own savepoint
// so that a row that fails is undone alone and keeps its error, and the
// whole post counts only once it is committed. A driver supplies the
// statements around the rows (PostSteps) and how one row is written;
// CachedPost runs the loop and keeps the outcomes. The functions after it
// are the pieces the drivers share when they read a posted row back.

inline constexpr const char *NotEditableMessage =
    "The result cannot be edited: its rows cannot be found again in one table.";
inline constexpr const char *RowNotFoundMessage =
    "The row was not found in the table; it may have been changed or deleted meanwhile.";

struct PostSteps {
    // Opens the transaction (or savepoint) around the whole post.
    std::function<Status()> begin;
    // Opens the savepoint around one row; fails when the call was cancelled.
    std::function<Status()> beginRow;
    // Writes one row; refreshed receives the row as the database holds it now.
    std::function<Status(const resultset::PendingRow &, std::vector<std::optional<resultset::CellValue>> &)> writeRow;
    // The row went in (may be empty: nothing to release).
    std::function<void()> keepRow;
    // The row failed: undoes it. Answers false when the whole post is lost
    // with it (the link to the server broke).
    std::function<bool()> undoRow;
    // Makes the post count; when that fails, undoes all of it.
    std::function<Status()> commit;
};

class CachedPost {
public:
    // together: the rows go in without a savepoint each and the first that
    // fails stops the post uncommitted (see postChangesTogether).
    explicit CachedPost(resultset::ResultStore &store, bool together = false);

    bool nothingPending() const { return m_rows.empty(); }
    // Ends the post with every pending row failing with message; none is applied.
    PostReport failAll(const std::string &message);
    // Posts every pending row and hands the outcomes to the store.
    PostReport run(const PostSteps &steps);

private:
    resultset::ResultStore &m_store;
    std::vector<resultset::PendingRow> m_rows;
    std::vector<resultset::PostOutcome> m_outcomes;
    PostReport m_report;
    bool m_together = false;
};

// The columns of the store that come from the edited table, in store order:
// the ones read back after a row is posted.
std::vector<int> editedTableColumns(const resultset::ResultStore &store, const resultset::EditTarget &target);

// The key values that find an updated row again: the posted key, with the
// key columns the update wrote taking their new values.
std::vector<resultset::CellView> keyAfterUpdate(const resultset::EditTarget &target, const resultset::PendingRow &row);

// The value the row writes into the column, or null when it leaves it out.
const resultset::CellView *writtenValue(const resultset::PendingRow &row, int column);

// The flow of DriverConnection::run() for a system that runs its init
// commands as texts like any other: each init command, then the text; a
// text that fails keeps no result.
using TextRunner = std::function<Status(std::string_view sql, const QueryOptions &options, QueryResult &result)>;
QueryResult runAfterInitCommands(std::string_view sql, const QueryOptions &options, const TextRunner &runText);

// A result of one text column with a row per line: the replies of systems
// that answer commands with texts.
std::unique_ptr<resultset::ResultStore> textLinesStore(const std::string &columnName,
                                                       const std::vector<std::string> &lines,
                                                       libkorInterface::TCCConnType connType);

// The name users know a system by ("SQLite", "PostgreSQL" ...).
std::string systemName(libkorInterface::TCCConnType connType);

} // namespace korlib::drivers
