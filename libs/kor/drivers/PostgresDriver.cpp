#include "PostgresDriver.h"

#include "ConnectionParameters.h"
#include "PostgresTableText.h"
#include "PostgresTypes.h"

#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace korlib::drivers {

using resultset::CellKind;
using resultset::CellValue;
using resultset::CellView;
using resultset::EditTarget;
using resultset::PendingRow;
using resultset::PostOutcome;
using resultset::ResultColumn;
using resultset::ResultStore;
using namespace libkorInterface;
using namespace postgres;

namespace {

constexpr int PollSliceMs = 100; // how often a connection attempt looks at its stop flag

const char *const CancelledMessage = "The query was cancelled.";
const char *const ConnectCancelledMessage = "The connection attempt was cancelled.";
const char *const ClosedMessage = "The connection is closed.";
const std::string LostMessage = "The connection to the PostgreSQL server was lost: ";
const char *const ZeroInNameMessage = "Names cannot contain a zero character.";
const char *const TimeoutMessage = "The statement ran longer than the time allowed and was stopped by the server.";
const char *const QueryCanceledState = "57014";
const char *const SeveralStatementsMessage =
    "Values can only be bound to a text of one statement; this text holds several.";

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool isIdle(PGconn *connection) { return PQtransactionStatus(connection) == PQTRANS_IDLE; }

} // namespace

// --- Small helpers ------------------------------------------------------------

// Owns one PGresult.
class PostgresConnection::Result {
public:
    Result() = default;
    explicit Result(PGresult *result) : m_result(result) {}
    ~Result() { PQclear(m_result); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    void reset(PGresult *result = nullptr)
    {
        PQclear(m_result);
        m_result = result;
    }
    PGresult *get() const { return m_result; }
    int rows() const { return PQntuples(m_result); }
    bool isNull(int row, int column) const { return PQgetisnull(m_result, row, column) != 0; }
    std::string text(int row, int column) const
    {
        return std::string(PQgetvalue(m_result, row, column), std::size_t(PQgetlength(m_result, row, column)));
    }
    bool flag(int row, int column) const { return PQgetvalue(m_result, row, column)[0] == 't'; }
    long long integer(int row, int column) const { return std::atoll(PQgetvalue(m_result, row, column)); }

private:
    PGresult *m_result = nullptr;
};

// The text parameters of one statement; binary values go as bytes.
struct PostgresConnection::Params {
    std::vector<std::optional<std::string>> values;
    std::vector<int> formats;

    void add(std::string text)
    {
        values.emplace_back(std::move(text));
        formats.push_back(0);
    }
    void add(const CellView &cell)
    {
        switch (cell.kind) {
        case CellKind::Integer: add(std::to_string(cell.integer)); return;
        case CellKind::Float: {
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, cell.real).ptr;
            add(std::string(buffer, end));
            return;
        }
        case CellKind::Text: add(std::string(cell.bytes)); return;
        case CellKind::Blob:
            values.emplace_back(std::string(cell.bytes));
            formats.push_back(1);
            return;
        case CellKind::Null:
        case CellKind::Absent:
            values.emplace_back(std::nullopt);
            formats.push_back(0);
            return;
        }
    }
};

// --- Opening --------------------------------------------------------------------

std::unique_ptr<DriverConnection> PostgresDriver::open(const ConnectionSettings &settings, Status &status)
{
    return open(settings, status, nullptr);
}

std::unique_ptr<DriverConnection> PostgresDriver::open(const ConnectionSettings &settings, Status &status,
                                                       const std::atomic<bool> *stop)
{
    status = Status::success();
    std::vector<ExtraParameter> extra;
    if (Status parsed = parseConnectionParameters(settings.connectionParameters, ccPGSQL, extra); !parsed) {
        status = parsed;
        return nullptr;
    }
    auto parameters = connectionParameters(settings);
    // Later keywords win over earlier ones, so the user's own application
    // name replaces the program's.
    for (ExtraParameter &parameter : extra)
        parameters.emplace_back(std::move(parameter.key), std::move(parameter.value));
    std::vector<const char *> keys, values;
    for (const auto &[key, value] : parameters) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);

    const auto fail = [&](PGconn *connection, std::string message) -> std::unique_ptr<DriverConnection> {
        status = Status::failure(std::move(message));
        PQfinish(connection);
        return nullptr;
    };
    PGconn *connection = PQconnectStartParams(keys.data(), values.data(), 0);
    if (!connection)
        return fail(nullptr, "The PostgreSQL client could not start a connection.");
    const auto reason = [&] {
        return "Could not connect to the PostgreSQL server: " + trimmed(PQerrorMessage(connection));
    };
    if (PQstatus(connection) == CONNECTION_BAD)
        return fail(connection, reason());

    // The client library does not time out a connection made step by step;
    // the wait is measured here, in slices short enough to notice a stop.
    const int limit = connectTimeoutOf(settings);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED)
            return fail(connection, reason());
        if (stop && stop->load())
            return fail(connection, ConnectCancelledMessage);
        if (std::chrono::steady_clock::now() >= deadline)
            return fail(connection, "The PostgreSQL server did not answer within " + std::to_string(limit) +
                                        " seconds.");
        pollfd wait{PQsocket(connection), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = ::poll(&wait, 1, PollSliceMs);
        if (ready < 0 && errno != EINTR)
            return fail(connection, reason());
        if (ready > 0)
            state = PQconnectPoll(connection);
    }
    return std::unique_ptr<DriverConnection>(new PostgresConnection(connection));
}

PostgresConnection::PostgresConnection(pg_conn *connection) : m_connection(connection)
{
    m_cancel = PQgetCancel(m_connection);
    // Notices ("table does not exist, skipping") are not errors; they are
    // not printed either.
    PQsetNoticeProcessor(m_connection, [](void *, const char *) {}, nullptr);
}

PostgresConnection::~PostgresConnection() { close(); }

void PostgresConnection::cancel()
{
    m_cancelled = true;
    std::lock_guard locker(m_handleLock);
    if (m_cancel) {
        char error[256];
        PQcancel(m_cancel, error, sizeof error);
    }
}

void PostgresConnection::close()
{
    std::lock_guard locker(m_handleLock);
    if (m_cancel)
        PQfreeCancel(m_cancel);
    m_cancel = nullptr;
    if (m_connection)
        PQfinish(m_connection);
    m_connection = nullptr;
}

std::string PostgresConnection::serverVersion() const
{
    if (!m_connection)
        return {};
    const char *version = PQparameterStatus(m_connection, "server_version");
    return version ? version : "";
}

int PostgresConnection::serverVersionNumber() const
{
    if (!m_connection)
        return 0;
    const int number = PQserverVersion(m_connection); // major * 10000 + minor since version 10
    return number;
}

// --- Errors and plain statements ---------------------------------------------------

Status PostgresConnection::lostOrClosed() const
{
    if (!m_connection)
        return Status::failure(ClosedMessage);
    return Status::failure(LostMessage + trimmed(PQerrorMessage(m_connection)));
}

Status PostgresConnection::failure(const pg_result *result) const
{
    if (!m_connection)
        return Status::failure(ClosedMessage);
    if (PQstatus(m_connection) == CONNECTION_BAD)
        return lostOrClosed();
    if (!result)
        return Status::failure(trimmed(PQerrorMessage(m_connection)));
    const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state && std::strcmp(state, QueryCanceledState) == 0)
        return Status::failure(m_cancelled ? CancelledMessage : TimeoutMessage);
    const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (!primary)
        return Status::failure(trimmed(PQresultErrorMessage(result)));
    std::string message = primary;
    if (const char *detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
        message += "\n" + std::string(detail);
    if (const char *hint = PQresultErrorField(result, PG_DIAG_MESSAGE_HINT))
        message += "\n" + std::string(hint);
    return Status::failure(message);
}

Status PostgresConnection::exec(const std::string &sql)
{
    if (!m_connection)
        return Status::failure(ClosedMessage);
    Result result(PQexec(m_connection, sql.c_str()));
    const ExecStatusType state = PQresultStatus(result.get());
    if (state == PGRES_COMMAND_OK || state == PGRES_TUPLES_OK)
        return Status::success();
    return failure(result.get());
}

Status PostgresConnection::execParams(const std::string &sql, const Params &params, Result &result)
{
    if (!m_connection)
        return Status::failure(ClosedMessage);
    std::vector<const char *> values;
    std::vector<int> lengths;
    for (const auto &value : params.values) {
        values.push_back(value ? value->c_str() : nullptr);
        lengths.push_back(value ? int(value->size()) : 0);
    }
    result.reset(PQexecParams(m_connection, sql.c_str(), int(values.size()), nullptr, values.data(), lengths.data(),
                              params.formats.data(), 0));
    const ExecStatusType state = PQresultStatus(result.get());
    if (state == PGRES_COMMAND_OK || state == PGRES_TUPLES_OK)
        return Status::success();
    return failure(result.get());
}

// Runs work in a transaction of its own, or in a savepoint inside the
// user's open transaction; a failure undoes all of it.
Status PostgresConnection::inTransaction(const std::function<Status()> &work)
{
    const bool own = isIdle(m_connection);
    if (Status status = exec(own ? "BEGIN" : "SAVEPOINT zelmora_operation"); !status)
        return status;
    Status status = work();
    if (status)
        status = exec(own ? "COMMIT" : "RELEASE zelmora_operation");
    if (!status) {
        if (own) {
            exec("ROLLBACK");
        } else {
            exec("ROLLBACK TO zelmora_operation");
            exec("RELEASE zelmora_operation");
        }
    }
    return status;
}

// Resets the cancel request at the start of each call from outside; opens
// the session again when the server went away (the call that saw it go
// said so); and sets the statement time limit the call runs under: a
// query's own limit while it runs, none for everything else. The setting
// is changed only when it differs from the session's.
void PostgresConnection::beginCall(std::uint32_t timeoutMs)
{
    m_cancelled = false;
    if (!m_connection)
        return;
    if (PQstatus(m_connection) == CONNECTION_BAD) {
        PQreset(m_connection);
        if (PQstatus(m_connection) != CONNECTION_OK)
            return;
        std::lock_guard locker(m_handleLock);
        if (m_cancel)
            PQfreeCancel(m_cancel);
        m_cancel = PQgetCancel(m_connection);
        m_timeoutMs = 0;
    }
    if (m_timeoutMs == timeoutMs)
        return;
    // Inside a failed transaction the setting cannot change; the next call
    // tries again.
    const std::string sql = "SET statement_timeout = " + std::to_string(timeoutMs);
    Result result(PQexec(m_connection, sql.c_str()));
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        m_timeoutMs = timeoutMs;
}

// --- Catalogue --------------------------------------------------------------------

Status PostgresConnection::listDatabases(std::vector<std::string> &databases)
{
    beginCall(0);
    databases.clear();
    Result result;
    if (Status status = execParams("SELECT datname FROM pg_database WHERE datallowconn AND NOT datistemplate "
                                   "ORDER BY datname",
                                   Params(), result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row)
        databases.push_back(result.text(row, 0));
    return Status::success();
}

Status PostgresConnection::listSchemas(std::vector<SchemaInfo> &schemas)
{
    beginCall(0);
    schemas.clear();
    Result result;
    // The system's own schemas and the temporary ones of other sessions
    // are not listed.
    if (Status status = execParams("SELECT nspname FROM pg_namespace WHERE nspname !~ '^pg_' "
                                   "AND nspname <> 'information_schema' ORDER BY nspname",
                                   Params(), result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row)
        schemas.push_back({result.text(row, 0), {}});
    return Status::success();
}

Status PostgresConnection::listSchema(const std::string &schema, SchemaContents &contents)
{
    beginCall(0);
    contents = SchemaContents();
    Params params;
    params.add(schema);
    Result result;
    if (Status status = execParams("SELECT oid FROM pg_namespace WHERE nspname = $1", params, result); !status)
        return status;
    if (result.rows() == 0)
        return Status::failure("There is no schema named \"" + schema + "\".");
    Params byOid;
    byOid.add(result.text(0, 0));
    const auto quotedSchema = *quoteIdentifier(schema);

    // Relations: where each goes by its object id.
    std::map<std::string, TableInfo *> tables;
    std::map<std::string, ViewInfo *> views;
    if (Status status = execParams("SELECT c.oid, c.relname, c.relkind, "
                                   "CASE WHEN c.relkind IN ('v', 'm') THEN pg_get_viewdef(c.oid) END, "
                                   "pg_get_userbyid(c.relowner), obj_description(c.oid, 'pg_class'), c.relacl::text, "
                                   "ts.spcname, (SELECT o.option_value FROM pg_options_to_table(c.reloptions) o "
                                   "WHERE o.option_name = 'fillfactor'), c.relispopulated, "
                                   "c.relnamespace = 'pg_catalog'::regnamespace "
                                   "FROM pg_class c LEFT JOIN pg_tablespace ts ON ts.oid = c.reltablespace "
                                   "WHERE c.relnamespace = $1::oid "
                                   "AND c.relkind IN ('r', 'p', 'f', 'v', 'm') ORDER BY c.relname",
                                   byOid, result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        const char kind = result.text(row, 2)[0];
        const std::string name = result.text(row, 1);
        if (kind == 'v' || kind == 'm') {
            ViewInfo view;
            view.name = name;
            view.materialized = kind == 'm';
            view.sql = std::string(kind == 'm' ? "CREATE MATERIALIZED VIEW " : "CREATE VIEW ") + quotedSchema + "." +
                       *quoteIdentifier(name) + " AS\n" + result.text(row, 3);
            ViewFacts &facts = view.facts;
            facts.oid = std::uint32_t(std::strtoul(result.text(row, 0).c_str(), nullptr, 10));
            facts.owner = result.text(row, 4);
            facts.comment = result.text(row, 5);
            facts.acl = result.text(row, 6);
            facts.tablespace = result.text(row, 7);
            facts.fillFactor = result.text(row, 8);
            facts.populated = result.flag(row, 9);
            facts.system = result.flag(row, 10);
            contents.views.push_back(std::move(view));
        } else {
            TableInfo table;
            table.name = name;
            contents.tables.push_back(std::move(table));
        }
    }
    // Pointers after the vectors stop growing.
    {
        std::size_t t = 0, v = 0;
        for (int row = 0; row < result.rows(); ++row) {
            const char kind = result.text(row, 2)[0];
            if (kind == 'v' || kind == 'm')
                views[result.text(row, 0)] = &contents.views[v++];
            else
                tables[result.text(row, 0)] = &contents.tables[t++];
        }
    }

    // Fields.
    if (Status status =
            execParams("SELECT a.attrelid, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                       "pg_get_expr(d.adbin, d.adrelid), a.attgenerated, "
                       "COALESCE(array_position(pk.conkey, a.attnum), 0) "
                       "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                       "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                       "LEFT JOIN pg_constraint pk ON pk.conrelid = a.attrelid AND pk.contype = 'p' "
                       "WHERE c.relnamespace = $1::oid AND c.relkind IN ('r', 'p', 'f', 'v', 'm') "
                       "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attrelid, a.attnum",
                       byOid, result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        FieldInfo field;
        field.name = result.text(row, 1);
        field.declaredType = result.text(row, 2);
        field.notNull = result.flag(row, 3);
        if (!result.isNull(row, 4))
            field.defaultValue = result.text(row, 4);
        field.generated = result.text(row, 5) == "s" ? GeneratedKind::Stored : GeneratedKind::None;
        field.primaryKeyPosition = int(result.integer(row, 6));
        const std::string owner = result.text(row, 0);
        if (const auto table = tables.find(owner); table != tables.end())
            table->second->fields.push_back(std::move(field));
        else if (const auto view = views.find(owner); view != views.end())
            view->second->fields.push_back(std::move(field));
    }

    // Runs a query of the schema whose rows each name a table's object id
    // first, and hands each row to each with that table; rows of other
    // relations are passed over.
    const auto forEachTableRow = [&](const char *sql, const auto &each) {
        if (Status status = execParams(sql, byOid, result); !status)
            return status;
        for (int row = 0; row < result.rows(); ++row) {
            if (const auto table = tables.find(result.text(row, 0)); table != tables.end())
                each(*table->second, row);
        }
        return Status::success();
    };

    // What the catalogue says of each table itself: kind, owner, storage,
    // the planner's row count, and where it stands in a partitioning.
    if (Status status = forEachTableRow(
            "SELECT c.oid, c.relkind, pg_get_userbyid(c.relowner), COALESCE(t.spcname, ''), "
            "COALESCE(c.relacl::text, ''), COALESCE(obj_description(c.oid, 'pg_class'), ''), "
            "GREATEST(c.reltuples, 0)::bigint, "
            "COALESCE((SELECT option_value FROM pg_options_to_table(c.reloptions) "
            "WHERE option_name = 'fillfactor'), '0'), c.relpersistence = 'u', c.oid < 16384, c.relispartition, "
            "COALESCE(pn.nspname, ''), COALESCE(pc.relname, ''), COALESCE(pg_get_expr(c.relpartbound, c.oid), ''), "
            "CASE WHEN c.relkind = 'p' THEN pg_get_partkeydef(c.oid) ELSE '' END, COALESCE(fs.srvname, ''), "
            "COALESCE(array_to_string(ft.ftoptions, E'\\n'), '') "
            "FROM pg_class c LEFT JOIN pg_tablespace t ON t.oid = c.reltablespace "
            "LEFT JOIN pg_inherits pi ON c.relispartition AND pi.inhrelid = c.oid "
            "LEFT JOIN pg_class pc ON pc.oid = pi.inhparent LEFT JOIN pg_namespace pn ON pn.oid = pc.relnamespace "
            "LEFT JOIN pg_foreign_table ft ON ft.ftrelid = c.oid "
            "LEFT JOIN pg_foreign_server fs ON fs.oid = ft.ftserver "
            "WHERE c.relnamespace = $1::oid AND c.relkind IN ('r', 'p', 'f')",
            [&](TableInfo &table, int row) {
                PostgresTableFacts &facts = table.postgres;
                const char kind = result.text(row, 1)[0];
                facts.kind = kind == 'p'   ? PostgresTableFacts::Partitioned
                             : kind == 'f' ? PostgresTableFacts::Foreign
                                           : PostgresTableFacts::Normal;
                facts.oid = std::uint32_t(std::strtoul(result.text(row, 0).c_str(), nullptr, 10));
                facts.owner = result.text(row, 2);
                facts.tablespace = result.text(row, 3);
                facts.acl = result.text(row, 4);
                facts.comment = result.text(row, 5);
                facts.rows = result.integer(row, 6);
                facts.fillFactor = std::int32_t(result.integer(row, 7));
                facts.unlogged = result.flag(row, 8);
                facts.system = result.flag(row, 9);
                facts.isPartition = result.flag(row, 10);
                facts.partitionOfSchema = result.text(row, 11);
                facts.partitionOfTable = result.text(row, 12);
                const postgres::PartitionBound bound = postgres::partitionBound(result.text(row, 13));
                facts.listValues = bound.listValues;
                facts.rangeFrom = bound.rangeFrom;
                facts.rangeTo = bound.rangeTo;
                facts.strategy = postgres::partitionStrategy(result.text(row, 14));
                facts.partitionKeys = postgres::partitionKeys(result.text(row, 14));
                facts.foreignServer = result.text(row, 15);
                std::string options = result.text(row, 16);
                for (std::size_t from = 0; !options.empty() && from <= options.size();) {
                    const std::size_t end = std::min(options.find('\n', from), options.size());
                    facts.foreignOptions.push_back(options.substr(from, end - from));
                    from = end + 1;
                }
            });
        !status)
        return status;
    // Parents by inheritance, and the partitions of each partitioned table;
    // a relation of another schema is named with its schema.
    if (Status status = forEachTableRow(
            "SELECT i.inhrelid, CASE WHEN p.relnamespace = $1::oid THEN p.relname "
            "ELSE n.nspname || '.' || p.relname END FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid "
            "JOIN pg_class p ON p.oid = i.inhparent JOIN pg_namespace n ON n.oid = p.relnamespace "
            "WHERE c.relnamespace = $1::oid AND NOT c.relispartition ORDER BY i.inhrelid, i.inhseqno",
            [&](TableInfo &table, int row) { table.postgres.inherits.push_back(result.text(row, 1)); });
        !status)
        return status;
    if (Status status = forEachTableRow(
            "SELECT i.inhparent, CASE WHEN c.relnamespace = $1::oid THEN c.relname "
            "ELSE n.nspname || '.' || c.relname END FROM pg_inherits i JOIN pg_class p ON p.oid = i.inhparent "
            "JOIN pg_class c ON c.oid = i.inhrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE p.relnamespace = $1::oid AND c.relispartition ORDER BY i.inhparent, c.relname",
            [&](TableInfo &table, int row) { table.postgres.partitions.push_back(result.text(row, 1)); });
        !status)
        return status;

    // Indexes, with their key columns.
    std::map<std::string, IndexInfo *> indexes;
    const auto addIndex = [&](TableInfo &table, int row) {
        IndexInfo index;
        index.name = result.text(row, 2);
        index.unique = result.flag(row, 3);
        index.partial = result.flag(row, 4);
        const std::string constraint = result.text(row, 5);
        index.origin = constraint == "p"   ? IndexOrigin::PrimaryKey
                       : constraint == "u" ? IndexOrigin::UniqueConstraint
                                           : IndexOrigin::Created;
        if (constraint.empty())
            index.sql = result.text(row, 6);
        table.indexes.push_back(std::move(index));
    };
    if (Status status = forEachTableRow(
            "SELECT i.indrelid, i.indexrelid, ic.relname, i.indisunique, i.indpred IS NOT NULL, "
            "COALESCE(con.contype, ''), pg_get_indexdef(i.indexrelid) "
            "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid "
            "JOIN pg_class t ON t.oid = i.indrelid "
            "LEFT JOIN pg_constraint con ON con.conindid = i.indexrelid AND con.conrelid = i.indrelid "
            "AND con.contype IN ('p', 'u', 'x') "
            "WHERE t.relnamespace = $1::oid ORDER BY ic.relname",
            addIndex);
        !status)
        return status;
    for (auto &[oid, table] : tables)
        for (IndexInfo &index : table->indexes)
            indexes[index.name] = &index;
    if (Status status =
            execParams("SELECT ic.relname, COALESCE(a.attname, ''), COALESCE(k.opt & 1 = 1, false), "
                       "COALESCE(NULLIF(co.collname, 'default'), '') "
                       "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid "
                       "JOIN pg_class t ON t.oid = i.indrelid "
                       "CROSS JOIN LATERAL unnest(i.indkey::int2[], i.indoption::int2[], i.indcollation::oid[]) "
                       "WITH ORDINALITY AS k(attnum, opt, coll, ord) "
                       "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                       "AND k.attnum > 0 "
                       "LEFT JOIN pg_collation co ON co.oid = k.coll "
                       "WHERE t.relnamespace = $1::oid AND k.ord <= i.indnkeyatts ORDER BY ic.relname, k.ord",
                       byOid, result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        if (const auto index = indexes.find(result.text(row, 0)); index != indexes.end())
            index->second->columns.push_back({result.text(row, 1), result.flag(row, 2), result.text(row, 3)});
    }

    // Foreign keys and checks.
    const auto action = [](const std::string &code) -> std::string {
        switch (code.empty() ? 'a' : code[0]) {
        case 'r': return "RESTRICT";
        case 'c': return "CASCADE";
        case 'n': return "SET NULL";
        case 'd': return "SET DEFAULT";
        default: return "NO ACTION";
        }
    };
    std::map<std::string, ForeignKeyInfo *> keys;
    const auto addConstraint = [&](TableInfo &table, int row) {
        if (result.text(row, 3) == "c") {
            CheckInfo check = checkInfo(result.text(row, 2), result.text(row, 9));
            check.comment = result.text(row, 10);
            check.noInherit = result.flag(row, 11);
            table.checks.push_back(std::move(check));
            return;
        }
        ForeignKeyInfo key;
        key.id = int(table.foreignKeys.size());
        key.name = result.text(row, 2);
        const std::string referencedSchema = result.text(row, 4);
        key.referencedSchema = referencedSchema == schema ? std::string() : referencedSchema;
        key.referencedTable = result.text(row, 5);
        key.onUpdate = action(result.text(row, 6));
        key.onDelete = action(result.text(row, 7));
        const std::string match = result.text(row, 8);
        key.match = match == "f" ? "FULL" : match == "p" ? "PARTIAL" : "SIMPLE";
        table.foreignKeys.push_back(std::move(key));
    };
    if (Status status = forEachTableRow("SELECT c.conrelid, c.oid, c.conname, c.contype, rn.nspname, rt.relname, "
                                        "c.confupdtype, c.confdeltype, c.confmatchtype, "
                                        "CASE WHEN c.contype = 'c' THEN pg_get_expr(c.conbin, c.conrelid) END, "
                                        "obj_description(c.oid, 'pg_constraint'), c.connoinherit "
                                        "FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                                        "LEFT JOIN pg_class rt ON rt.oid = c.confrelid "
                                        "LEFT JOIN pg_namespace rn ON rn.oid = rt.relnamespace "
                                        "WHERE t.relnamespace = $1::oid AND c.contype IN ('f', 'c') "
                                        "ORDER BY c.conname",
                                        addConstraint);
        !status)
        return status;
    for (auto &[oid, table] : tables)
        for (ForeignKeyInfo &key : table->foreignKeys)
            keys[key.name + '\0' + table->name] = &key;
    if (Status status = execParams("SELECT t.relname, c.conname, a.attname, fa.attname "
                                   "FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                                   "CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(n, f, o) "
                                   "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.n "
                                   "JOIN pg_attribute fa ON fa.attrelid = c.confrelid AND fa.attnum = k.f "
                                   "WHERE t.relnamespace = $1::oid AND c.contype = 'f' ORDER BY c.oid, k.o",
                                   byOid, result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        if (const auto key = keys.find(result.text(row, 1) + '\0' + result.text(row, 0)); key != keys.end()) {
            key->second->columns.push_back(result.text(row, 2));
            key->second->referencedColumns.push_back(result.text(row, 3));
        }
    }

    // Exclusion constraints, one row per element.
    if (Status status = forEachTableRow(
            "SELECT c.conrelid, c.conname, obj_description(c.oid, 'pg_constraint'), am.amname, "
            "pg_get_expr(i.indpred, i.indrelid), c.condeferrable, c.condeferred, "
            "pg_get_indexdef(c.conindid, s.k, true), op.oprname "
            "FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
            "JOIN pg_index i ON i.indexrelid = c.conindid JOIN pg_class ic ON ic.oid = c.conindid "
            "JOIN pg_am am ON am.oid = ic.relam "
            "CROSS JOIN LATERAL generate_subscripts(c.conexclop, 1) AS s(k) "
            "JOIN pg_operator op ON op.oid = c.conexclop[s.k] "
            "WHERE t.relnamespace = $1::oid AND c.contype = 'x' ORDER BY c.conname, s.k",
            [&](TableInfo &table, int row) {
                const std::string name = result.text(row, 1);
                if (table.excludes.empty() || table.excludes.back().name != name) {
                    ExcludeInfo exclude;
                    exclude.name = name;
                    exclude.comment = result.text(row, 2);
                    exclude.method = result.text(row, 3);
                    exclude.predicate = result.text(row, 4);
                    exclude.deferrable = result.flag(row, 5);
                    exclude.deferred = result.flag(row, 6);
                    table.excludes.push_back(std::move(exclude));
                }
                table.excludes.back().elements.push_back({result.text(row, 7), result.text(row, 8)});
            });
        !status)
        return status;

    // Rewrite rules of tables and views; a view's own select rule is the
    // view itself.
    if (Status status = execParams("SELECT r.ev_class, r.rulename, r.oid, r.ev_type, r.is_instead, "
                                   "r.ev_enabled <> 'D', pg_get_ruledef(r.oid, true), "
                                   "obj_description(r.oid, 'pg_rewrite') "
                                   "FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class "
                                   "WHERE c.relnamespace = $1::oid AND r.rulename <> '_RETURN' ORDER BY r.rulename",
                                   byOid, result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        RuleInfo rule;
        const RuleParts parts = ruleParts(result.text(row, 6));
        rule.condition = parts.condition;
        rule.command = parts.command;
        rule.name = result.text(row, 1);
        rule.oid = std::uint32_t(std::strtoul(result.text(row, 2).c_str(), nullptr, 10));
        static const char *const events[] = {"SELECT", "UPDATE", "INSERT", "DELETE"};
        const std::string type = result.text(row, 3);
        rule.event = type.size() == 1 && type[0] >= '1' && type[0] <= '4' ? events[type[0] - '1'] : type;
        rule.doInstead = result.flag(row, 4);
        rule.enabled = result.flag(row, 5);
        rule.comment = result.text(row, 7);
        if (const auto table = tables.find(result.text(row, 0)); table != tables.end())
            table->second->rules.push_back(std::move(rule));
        else if (const auto view = views.find(result.text(row, 0)); view != views.end())
            view->second->rules.push_back(std::move(rule));
    }

    // Triggers, of tables and views alike.
    if (Status status = execParams("SELECT t.tgrelid, t.tgname, c.relname, pg_get_triggerdef(t.oid), t.oid, "
                                   "obj_description(t.oid, 'pg_trigger'), t.tgconstraint <> 0, t.tgdeferrable, "
                                   "t.tgenabled <> 'D', array_to_string(ARRAY(SELECT a.attname "
                                   "FROM unnest(t.tgattr) WITH ORDINALITY AS k(n, o) JOIN pg_attribute a "
                                   "ON a.attrelid = t.tgrelid AND a.attnum = k.n ORDER BY k.o), E'\\x1f') "
                                   "FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                   "WHERE c.relnamespace = $1::oid AND NOT t.tgisinternal ORDER BY t.tgname",
                                   byOid, result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        TriggerInfo trigger = triggerInfo(result.text(row, 1), result.text(row, 2), result.text(row, 3));
        trigger.oid = std::uint32_t(std::strtoul(result.text(row, 4).c_str(), nullptr, 10));
        trigger.comment = result.text(row, 5);
        trigger.constraint = result.flag(row, 6);
        trigger.deferrable = result.flag(row, 7);
        trigger.enabled = result.flag(row, 8);
        for (std::string rest = result.text(row, 9); !rest.empty();) {
            const std::size_t cut = rest.find('\x1f');
            trigger.updateColumns.push_back(rest.substr(0, cut));
            rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
        }
        if (const auto table = tables.find(result.text(row, 0)); table != tables.end())
            table->second->triggers.push_back(std::move(trigger));
        else if (const auto view = views.find(result.text(row, 0)); view != views.end())
            view->second->triggers.push_back(std::move(trigger));
    }
    return Status::success();
}

// --- Running SQL ----------------------------------------------------------------

QueryResult PostgresConnection::run(std::string_view sql, const QueryOptions &options)
{
    beginCall(options.timeoutMs);
    if (!m_connection) {
        QueryResult result;
        result.status = Status::failure(ClosedMessage);
        return result;
    }
    const auto runAll = [&] {
        return runAfterInitCommands(sql, options, [this](std::string_view text, const QueryOptions &textOptions,
                                                         QueryResult &result) {
            return runText(text, textOptions, result);
        });
    };
    if (!options.readOnly)
        return runAll();
    // A read-only transaction of its own, always rolled back: whatever the
    // statement would write, the server refuses, and nothing stays.
    QueryResult result;
    if (!isIdle(m_connection)) {
        result.status = Status::failure("The statement cannot be checked while a transaction is open on the "
                                        "connection.");
        return result;
    }
    if (result.status = exec("BEGIN TRANSACTION READ ONLY"); !result.status)
        return result;
    result = runAll();
    exec("ROLLBACK");
    // Only a query passes: a statement without rows (a transaction's own,
    // SET ...) did nothing that stays, but it is no query either.
    if (result.status && !result.store)
        result.status = Status::failure(NotAQueryMessage);
    return result;
}

Status PostgresConnection::runText(std::string_view sql, const QueryOptions &options, QueryResult &result)
{
    if (PQstatus(m_connection) != CONNECTION_OK)
        return lostOrClosed();
    if (sql.find('\0') != std::string_view::npos)
        return Status::failure("The statement contains a zero character.");
    if (m_cancelled)
        return Status::failure(CancelledMessage);
    const std::string text(sql);
    if (options.parameters.empty() && !options.readOnly) {
        if (!PQsendQuery(m_connection, text.c_str()))
            return lostOrClosed();
    } else {
        // Too few values the server finds itself; too many it would take,
        // since each value comes with its type.
        const TextShape shape = shapeOf(sql);
        // The extended protocol used here takes one statement only; the
        // server would refuse more, but the message is ours.
        if (shape.severalStatements)
            return Status::failure(options.parameters.empty() ? SeveralStatementsHereMessage
                                                              : SeveralStatementsMessage);
        if (std::size_t(shape.highestMark) < options.parameters.size())
            return Status::failure("The statement has " + std::to_string(shape.highestMark) +
                                   " places for values, but " + std::to_string(options.parameters.size()) +
                                   " values were given.");
        // Numbers go with their own types; a text goes untyped, as a quoted
        // literal would, so that the server reads it as whatever the
        // statement compares it with (a date, a numeric ...).
        constexpr Oid Int8Oid = 20, Float8Oid = 701, UntypedOid = 0;
        std::vector<std::string> texts(options.parameters.size());
        std::vector<const char *> values(options.parameters.size(), nullptr);
        std::vector<Oid> types(options.parameters.size(), UntypedOid);
        for (std::size_t i = 0; i < options.parameters.size(); ++i) {
            const BoundValue &value = options.parameters[i];
            if (const auto *integer = std::get_if<std::int64_t>(&value)) {
                texts[i] = std::to_string(*integer);
                types[i] = Int8Oid;
            } else if (const auto *real = std::get_if<double>(&value)) {
                char buffer[32];
                texts[i].assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, *real).ptr);
                types[i] = Float8Oid;
            } else if (const auto *string = std::get_if<std::string>(&value)) {
                if (string->find('\0') != std::string::npos)
                    return Status::failure("A bound text contains a zero character.");
                texts[i] = *string;
            } else {
                continue; // NULL
            }
            values[i] = texts[i].c_str();
        }
        if (!PQsendQueryParams(m_connection, text.c_str(), int(values.size()), types.data(), values.data(), nullptr,
                               nullptr, 0))
            return lostOrClosed();
    }
    // Rows arrive one by one, so that a large result never sits twice in
    // memory (once in the client library, once in the store).
    PQsetSingleRowMode(m_connection);

    Status status;
    std::unique_ptr<ResultStore> store; // the result set being read
    std::vector<RowReader> readers;
    std::vector<unsigned> tables;
    std::vector<int> tableColumns;
    std::vector<unsigned> keptTables; // those of the kept result
    std::vector<int> keptTableColumns;
    std::vector<CellView> cells;
    std::uint64_t rows = 0;

    const auto begin = [&](PGresult *res) {
        const int columns = PQnfields(res);
        std::vector<ResultColumn> definitions(std::size_t(columns), ResultColumn{});
        readers.assign(std::size_t(columns), RowReader{});
        tables.assign(std::size_t(columns), 0);
        tableColumns.assign(std::size_t(columns), 0);
        for (int i = 0; i < columns; ++i) {
            ResultColumn &column = definitions[std::size_t(i)];
            column.name = column.displayName = PQfname(res, i);
            const auto [fieldType, length] = fieldTypeOf(PQftype(res, i), PQfmod(res, i));
            column.fieldType = fieldType;
            column.length = length;
            column.declaredType = typeName(PQftype(res, i));
            readers[std::size_t(i)] = readerFor(PQftype(res, i));
            tables[std::size_t(i)] = PQftable(res, i);
            tableColumns[std::size_t(i)] = PQftablecol(res, i);
        }
        store = std::make_unique<ResultStore>(std::move(definitions), ccPGSQL);
        cells.assign(std::size_t(columns), CellView{});
        rows = 0;
    };
    const bool wantFirst = options.kept == KeptResult::First;

    while (PGresult *res = PQgetResult(m_connection)) {
        Result owned(res);
        switch (PQresultStatus(res)) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK:
            if (!store)
                begin(res);
            // One row at a time, or (for a result the client library did
            // not split) all at once; past maxRows read to the end, kept no
            // more.
            for (int row = 0; row < PQntuples(res) && !(options.maxRows && rows >= options.maxRows); ++row) {
                for (int i = 0; i < int(cells.size()); ++i)
                    cells[std::size_t(i)] = readers[std::size_t(i)].read(res, row, i);
                store->appendRow(cells);
                ++rows;
            }
            if (PQresultStatus(res) == PGRES_SINGLE_TUPLE)
                break;
            if (status && (!wantFirst || !result.store)) {
                result.store = std::move(store);
                keptTables = tables;
                keptTableColumns = tableColumns;
            }
            store.reset();
            break;
        case PGRES_COMMAND_OK:
            if (const char *changed = PQcmdTuples(res); changed && *changed)
                result.changedRows += std::atoll(changed);
            break;
        case PGRES_EMPTY_QUERY: break;
        case PGRES_COPY_OUT:
        case PGRES_COPY_IN:
        case PGRES_COPY_BOTH:
            if (status)
                status = Status::failure("COPY to or from the client is not available here.");
            if (PQresultStatus(res) == PGRES_COPY_OUT) {
                char *buffer = nullptr;
                while (PQgetCopyData(m_connection, &buffer, 0) > 0)
                    PQfreemem(buffer);
            } else {
                PQputCopyEnd(m_connection, "not available");
            }
            break;
        default:
            // Later results of the same text are read to the end, so that
            // the connection is ready for the next call.
            if (status)
                status = failure(res);
            store.reset();
            break;
        }
        if (PQstatus(m_connection) == CONNECTION_BAD)
            break;
    }
    // Asking the catalogue waits until every result of the text is read.
    if (status && result.store && PQstatus(m_connection) == CONNECTION_OK)
        decideEditing(*result.store, keptTables, keptTableColumns);
    // The server may say why it ends the session before it goes.
    if (PQstatus(m_connection) == CONNECTION_BAD) {
        const Status lost = lostOrClosed();
        if (status)
            status = lost;
        else if (status.message.rfind(LostMessage, 0) != 0)
            status = Status::failure(LostMessage + status.message);
    }
    return status;
}

void PostgresConnection::decideEditing(ResultStore &store, const std::vector<unsigned> &tables,
                                       const std::vector<int> &tableColumns)
{
    // The declared types the server gives, and where each column comes from.
    std::set<unsigned> oids(tables.begin(), tables.end());
    oids.erase(0);
    if (oids.empty())
        return;
    std::string list = "{";
    for (unsigned oid : oids)
        list += (list.size() > 1 ? "," : "") + std::to_string(oid);
    list += "}";
    Params params;
    params.add(list);
    Result relations;
    if (!execParams("SELECT c.oid, n.nspname, c.relname, c.relkind FROM pg_class c "
                    "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = ANY($1::oid[])",
                    params, relations))
        return;
    struct Relation {
        std::string schema, name;
        char kind = 0;
    };
    std::map<unsigned, Relation> known;
    for (int row = 0; row < relations.rows(); ++row)
        known[unsigned(relations.integer(row, 0))] = {relations.text(row, 1), relations.text(row, 2),
                                                      relations.text(row, 3)[0]};
    Result attributes;
    if (!execParams("SELECT attrelid, attnum, attname, attgenerated, format_type(atttypid, atttypmod) "
                    "FROM pg_attribute WHERE attrelid = ANY($1::oid[]) AND attnum > 0 AND NOT attisdropped",
                    params, attributes))
        return;
    struct Attribute {
        std::string name;
        bool generated = false;
        std::string type;
    };
    std::map<std::pair<unsigned, int>, Attribute> columns;
    for (int row = 0; row < attributes.rows(); ++row)
        columns[{unsigned(attributes.integer(row, 0)), int(attributes.integer(row, 1))}] = {
            attributes.text(row, 2), attributes.text(row, 3) == "s", attributes.text(row, 4)};

    // One table behind every column that comes from a table, each of its
    // columns shown once: a column seen twice may be a join of the table
    // with itself, whose rows are not rows of the table.
    unsigned table = 0;
    bool oneTable = true;
    std::set<std::pair<unsigned, int>> seen;
    for (int i = 0; i < store.columnCount(); ++i) {
        const unsigned oid = tables[std::size_t(i)];
        const auto relation = known.find(oid);
        const auto attribute = columns.find({oid, tableColumns[std::size_t(i)]});
        if (relation == known.end() || attribute == columns.end())
            continue;
        ResultColumn column = store.column(i);
        column.originSchema = relation->second.schema;
        column.originTable = relation->second.name;
        column.originColumn = attribute->second.name;
        column.name = attribute->second.name;
        column.declaredType = attribute->second.type;
        store.setColumn(i, std::move(column));
        if ((table && table != oid) || !seen.insert({oid, tableColumns[std::size_t(i)]}).second)
            oneTable = false;
        table = oid;
    }
    if (!oneTable || !known.count(table) || (known[table].kind != 'r' && known[table].kind != 'p'))
        return;

    Params byTable;
    byTable.add(std::to_string(table));
    Result key;
    if (!execParams("SELECT k.attnum FROM pg_index i, unnest(i.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
                    "WHERE i.indrelid = $1::oid AND i.indisprimary ORDER BY k.ord",
                    byTable, key) ||
        key.rows() == 0)
        return;
    EditTarget target{known[table].schema, known[table].name, {}, false};
    for (int row = 0; row < key.rows(); ++row) {
        const int attnum = int(key.integer(row, 0));
        int found = -1;
        for (int i = 0; i < store.columnCount() && found < 0; ++i) {
            if (tables[std::size_t(i)] == table && tableColumns[std::size_t(i)] == attnum)
                found = i;
        }
        if (found < 0)
            return;
        target.keyColumns.push_back(found);
    }
    // Generated columns are the server's to fill.
    for (int i = 0; i < store.columnCount(); ++i) {
        if (tables[std::size_t(i)] != table)
            continue;
        if (columns[{table, tableColumns[std::size_t(i)]}].generated)
            continue;
        ResultColumn column = store.column(i);
        column.editable = true;
        store.setColumn(i, std::move(column));
    }
    store.setEditTarget(std::move(target));
}

QueryResult PostgresConnection::openTable(const ObjectRef &table, const QueryOptions &options)
{
    beginCall(options.timeoutMs);
    QueryResult result;
    if (!m_connection) {
        result.status = Status::failure(ClosedMessage);
        return result;
    }
    const auto name = qualifiedName(table.schema, table.name);
    if (!name) {
        result.status = Status::failure(ZeroInNameMessage);
        return result;
    }
    result.status = runText("SELECT * FROM " + *name, options, result);
    if (!result.status)
        result.store.reset();
    return result;
}

// --- Posting cached updates -----------------------------------------------------------

PostReport PostgresConnection::postChanges(ResultStore &store)
{
    beginCall(0);
    CachedPost post(store);
    if (post.nothingPending())
        return {};
    if (!m_connection)
        return post.failAll(ClosedMessage);
    if (PQstatus(m_connection) != CONNECTION_OK)
        return post.failAll(lostOrClosed().message);
    const std::optional<EditTarget> target = store.editTarget();
    if (!target)
        return post.failAll(NotEditableMessage);

    // One transaction (or savepoint, inside the user's own transaction)
    // around the post and one savepoint around each row.
    const bool own = isIdle(m_connection);
    PostSteps steps;
    steps.begin = [&] { return exec(own ? "BEGIN" : "SAVEPOINT zelmora_post"); };
    steps.beginRow = [&] { return m_cancelled ? Status::failure(CancelledMessage) : exec("SAVEPOINT zelmora_row"); };
    steps.writeRow = [&](const PendingRow &row, std::vector<std::optional<CellValue>> &refreshed) {
        return postRow(store, *target, row, refreshed);
    };
    steps.keepRow = [&] { exec("RELEASE zelmora_row"); };
    steps.undoRow = [&] {
        exec("ROLLBACK TO zelmora_row");
        exec("RELEASE zelmora_row");
        return true;
    };
    steps.commit = [&] {
        const Status commit = exec(own ? "COMMIT" : "RELEASE zelmora_post");
        if (!commit) {
            if (own) {
                exec("ROLLBACK");
            } else {
                exec("ROLLBACK TO zelmora_post");
                exec("RELEASE zelmora_post");
            }
        }
        return commit;
    };
    return post.run(steps);
}

Status PostgresConnection::postRow(const ResultStore &store, const EditTarget &target, const PendingRow &row,
                                   std::vector<std::optional<CellValue>> &refreshed)
{
    const auto table = qualifiedName(target.schema, target.table);
    if (!table)
        return Status::failure(ZeroInNameMessage);
    const auto nameOf = [&](int column) { return *quoteIdentifier(store.column(column).originColumn); };

    // The row comes back as the server holds it now (defaults, triggers,
    // the values of serial columns).
    const std::vector<int> selected = editedTableColumns(store, target);
    std::string returning;
    for (std::size_t i = 0; i < selected.size(); ++i)
        returning += (i ? ", " : " RETURNING ") + nameOf(selected[i]);

    Params params;
    std::string sql;
    const auto keyCondition = [&] {
        std::string condition;
        for (std::size_t i = 0; i < target.keyColumns.size(); ++i) {
            params.add(row.keyValues[i]);
            condition += (i ? " AND " : "") + nameOf(target.keyColumns[i]) + " = $" +
                         std::to_string(params.values.size());
        }
        return condition;
    };

    if (row.status == drsDelete) {
        sql = "DELETE FROM " + *table + " WHERE " + keyCondition();
        Result result;
        return execParams(sql, params, result); // a row that is gone already is as good as deleted
    }
    if (row.status == drsUpdate) {
        if (row.changes.empty())
            return Status::success();
        sql = "UPDATE " + *table + " SET ";
        for (std::size_t i = 0; i < row.changes.size(); ++i) {
            params.add(row.changes[i].second);
            sql += (i ? ", " : "") + nameOf(row.changes[i].first) + " = $" + std::to_string(params.values.size());
        }
        sql += " WHERE " + keyCondition();
    } else if (row.changes.empty()) {
        sql = "INSERT INTO " + *table + " DEFAULT VALUES";
    } else {
        std::string names, marks;
        for (std::size_t i = 0; i < row.changes.size(); ++i) {
            params.add(row.changes[i].second);
            names += (i ? ", " : "") + nameOf(row.changes[i].first);
            marks += (i ? ", $" : "$") + std::to_string(params.values.size());
        }
        sql = "INSERT INTO " + *table + " (" + names + ") VALUES (" + marks + ")";
    }
    sql += returning;
    Result result;
    if (Status status = execParams(sql, params, result); !status)
        return status;
    if (row.status == drsUpdate && std::strcmp(PQcmdTuples(result.get()), "0") == 0)
        return Status::failure(RowNotFoundMessage);
    if (!selected.empty() && result.rows() > 0) {
        refreshed.assign(std::size_t(store.columnCount()), std::nullopt);
        for (std::size_t i = 0; i < selected.size(); ++i) {
            RowReader reader = readerFor(PQftype(result.get(), int(i)));
            refreshed[std::size_t(selected[i])] = CellValue(reader.read(result.get(), 0, int(i)));
        }
    }
    return Status::success();
}

// --- Object operations -----------------------------------------------------------------

Status PostgresConnection::relationKind(const ObjectRef &object, char &kind)
{
    Params params;
    params.add(object.schema);
    params.add(object.name);
    Result result;
    if (Status status = execParams("SELECT c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE n.nspname = COALESCE(NULLIF($1, ''), current_schema()) AND c.relname = $2",
                                   params, result);
        !status)
        return status;
    if (result.rows() == 0)
        return Status::failure("There is no table or view named \"" + object.name + "\".");
    kind = result.text(0, 0)[0];
    return Status::success();
}

Status PostgresConnection::dropObject(const ObjectRef &object, ForeignKeyChecks checks)
{
    beginCall(0);
    if (!m_connection)
        return Status::failure(ClosedMessage);
    const auto name = qualifiedName(object.schema, object.name);
    const auto owner = qualifiedName(object.schema, object.owner);
    const auto bare = quoteIdentifier(object.name);
    if (!name || !owner || !bare)
        return Status::failure(ZeroInNameMessage);
    // Without foreign-key checks, the keys of other tables that point at a
    // dropped table go with it; their rows stay.
    const std::string cascade = checks == ForeignKeyChecks::Disable ? " CASCADE" : "";
    switch (object.kind) {
    case ObjectKind::Table: return exec("DROP TABLE " + *name + cascade);
    case ObjectKind::View: {
        char kind = 0;
        if (Status status = relationKind(object, kind); !status)
            return status;
        return exec(std::string(kind == 'm' ? "DROP MATERIALIZED VIEW " : "DROP VIEW ") + *name);
    }
    case ObjectKind::Index: return exec("DROP INDEX " + *name);
    case ObjectKind::Trigger: return exec("DROP TRIGGER " + *bare + " ON " + *owner);
    case ObjectKind::Field: return exec("ALTER TABLE " + *owner + " DROP COLUMN " + *bare + cascade);
    case ObjectKind::ForeignKey: return exec("ALTER TABLE " + *owner + " DROP CONSTRAINT " + *bare);
    case ObjectKind::Schema: return exec("DROP SCHEMA " + *bare);
    }
    return notAvailable("Deleting objects");
}

Status PostgresConnection::renameObject(const ObjectRef &object, const std::string &newName)
{
    beginCall(0);
    if (!m_connection)
        return Status::failure(ClosedMessage);
    if (newName.empty())
        return Status::failure("The new name is empty.");
    const auto name = qualifiedName(object.schema, object.name);
    const auto owner = qualifiedName(object.schema, object.owner);
    const auto bare = quoteIdentifier(object.name);
    const auto quotedNew = quoteIdentifier(newName);
    if (!name || !owner || !bare || !quotedNew)
        return Status::failure(ZeroInNameMessage);
    switch (object.kind) {
    case ObjectKind::Table: return exec("ALTER TABLE " + *name + " RENAME TO " + *quotedNew);
    case ObjectKind::View: {
        char kind = 0;
        if (Status status = relationKind(object, kind); !status)
            return status;
        return exec(std::string(kind == 'm' ? "ALTER MATERIALIZED VIEW " : "ALTER VIEW ") + *name + " RENAME TO " +
                    *quotedNew);
    }
    case ObjectKind::Index: return exec("ALTER INDEX " + *name + " RENAME TO " + *quotedNew);
    case ObjectKind::Trigger: return exec("ALTER TRIGGER " + *bare + " ON " + *owner + " RENAME TO " + *quotedNew);
    case ObjectKind::Field:
        return exec("ALTER TABLE " + *owner + " RENAME COLUMN " + *bare + " TO " + *quotedNew);
    case ObjectKind::ForeignKey:
        return exec("ALTER TABLE " + *owner + " RENAME CONSTRAINT " + *bare + " TO " + *quotedNew);
    case ObjectKind::Schema: return exec("ALTER SCHEMA " + *bare + " RENAME TO " + *quotedNew);
    }
    return notAvailable("Renaming objects");
}

Status PostgresConnection::emptyTable(const ObjectRef &table, ForeignKeyChecks checks)
{
    beginCall(0);
    if (!m_connection)
        return Status::failure(ClosedMessage);
    if (table.kind != ObjectKind::Table)
        return Status::failure("Only tables can be emptied.");
    const auto name = qualifiedName(table.schema, table.name);
    if (!name)
        return Status::failure(ZeroInNameMessage);
    if (checks != ForeignKeyChecks::Disable)
        return exec("DELETE FROM " + *name);
    // The server skips foreign-key triggers for a replica session; only a
    // superuser may say it is one, and the server says so to anyone else.
    return inTransaction([&]() -> Status {
        if (Status status = exec("SET LOCAL session_replication_role = replica"); !status)
            return status;
        return exec("DELETE FROM " + *name);
    });
}

Status PostgresConnection::truncateTable(const ObjectRef &table, ForeignKeyChecks)
{
    beginCall(0);
    if (!m_connection)
        return Status::failure(ClosedMessage);
    if (table.kind != ObjectKind::Table)
        return Status::failure("Only tables can be truncated.");
    const auto name = qualifiedName(table.schema, table.name);
    if (!name)
        return Status::failure(ZeroInNameMessage);
    // Truncating also starts the table's identity and serial counters again.
    // A table that other tables' keys point at is refused by the server
    // whatever the checks say: truncating those too would lose their rows.
    return exec("TRUNCATE TABLE " + *name + " RESTART IDENTITY");
}

Status PostgresConnection::copyObject(const ObjectRef &object, const std::string &targetSchema,
                                      const std::string &newName)
{
    beginCall(0);
    if (!m_connection)
        return Status::failure(ClosedMessage);
    if (object.kind != ObjectKind::Table && object.kind != ObjectKind::View)
        return Status::failure("Only tables and views can be copied.");
    if (newName.empty())
        return Status::failure("The new name is empty.");
    const auto source = qualifiedName(object.schema, object.name);
    const auto target = qualifiedName(targetSchema.empty() ? object.schema : targetSchema, newName);
    if (!source || !target)
        return Status::failure(ZeroInNameMessage);
    char kind = 0;
    if (Status status = relationKind(object, kind); !status)
        return status;

    if (kind == 'v' || kind == 'm') {
        Params params;
        params.add(*source);
        Result definition;
        if (Status status = execParams("SELECT pg_get_viewdef($1::regclass)", params, definition); !status)
            return status;
        return exec(std::string(kind == 'm' ? "CREATE MATERIALIZED VIEW " : "CREATE VIEW ") + *target + " AS " +
                    definition.text(0, 0));
    }
    // The columns the server does not compute itself.
    Params params;
    params.add(*source);
    Result fields;
    if (Status status = execParams("SELECT attname FROM pg_attribute WHERE attrelid = $1::regclass AND attnum > 0 "
                                   "AND NOT attisdropped AND attgenerated = '' ORDER BY attnum",
                                   params, fields);
        !status)
        return status;
    std::string columns;
    for (int row = 0; row < fields.rows(); ++row)
        columns += (columns.empty() ? "" : ", ") + *quoteIdentifier(fields.text(row, 0));
    return inTransaction([&]() -> Status {
        if (Status status = exec("CREATE TABLE " + *target + " (LIKE " + *source + " INCLUDING ALL)"); !status)
            return status;
        if (columns.empty())
            return Status::success();
        return exec("INSERT INTO " + *target + " (" + columns + ") OVERRIDING SYSTEM VALUE SELECT " + columns +
                    " FROM " + *source);
    });
}

} // namespace korlib::drivers
