#include "PostgresDriver.h"
#include "PostgresConnectionParts.h"

#include "ConnectionParameters.h"
#include "LinkRelay.h"
#include "MariaDbTypes.h"
#include "PostgresTableText.h"
#include "PostgresTypes.h"
#include "ResultBounds.h"

#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <thread>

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

std::string trimmedCopy(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool isIdle(PGconn *connection) { return PQtransactionStatus(connection) == PQTRANS_IDLE; }

using Parameters = std::vector<std::pair<std::string, std::string>>;

// The value libpq takes for key: the last one given.
std::string valueOf(const Parameters &parameters, std::string_view key)
{
    std::string value;
    for (const auto &[name, given] : parameters)
        if (name == key)
            value = given;
    return value;
}

std::vector<std::string> listOf(const std::string &text)
{
    std::vector<std::string> items(1);
    for (char c : text) {
        if (c == ',')
            items.emplace_back();
        else
            items.back() += c;
    }
    return items;
}

// A relay between libpq and each host the parameters name, and the
// parameters changed to send libpq to the relay's ports: libpq connects to
// hostaddr but still names the server by host, and checks its certificate
// against that name. nullptr, with the parameters as they were, where libpq
// finds the server by its environment's defaults, or would refuse the
// lists itself.
std::unique_ptr<LinkRelay> relayFor(Parameters &parameters, int connectSeconds, Status &status,
                                    std::vector<std::pair<std::string, std::string>> &relayedPorts)
{
    const std::string host = valueOf(parameters, "host");
    if (host.empty())
        return nullptr;
    const std::vector<std::string> hosts = listOf(host);
    std::vector<std::string> addresses = listOf(valueOf(parameters, "hostaddr"));
    if (addresses.size() == 1 && addresses[0].empty())
        addresses.resize(hosts.size());
    const std::string portText = valueOf(parameters, "port");
    const std::vector<std::string> ports = listOf(portText.empty() && std::getenv("PGPORT") ? std::getenv("PGPORT")
                                                                                              : portText);
    if (addresses.size() != hosts.size() || (ports.size() != 1 && ports.size() != hosts.size()))
        return nullptr;
    std::vector<LinkRelay::Target> targets;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const std::string &portOf = ports[ports.size() == 1 ? 0 : i];
        int port = 5432; // the default of an empty entry, as libpq's
        if (!portOf.empty()) {
            const auto [end, error] = std::from_chars(portOf.data(), portOf.data() + portOf.size(), port);
            if (error != std::errc() || end != portOf.data() + portOf.size() || port < 1 || port > 65535)
                return nullptr;
        }
        LinkRelay::Target target;
        target.port = port;
        if (!addresses[i].empty())
            target.host = addresses[i];
        else if (hosts[i].empty() || hosts[i][0] == '@' || (hosts[i][0] == '/' && hosts.size() > 1))
            return nullptr;
        else if (hosts[i][0] == '/')
            target.socketPath = hosts[i] + "/.s.PGSQL." + std::to_string(port);
        else
            target.host = hosts[i];
        targets.push_back(std::move(target));
    }
    std::string error;
    std::unique_ptr<LinkRelay> relay = LinkRelay::open(targets, connectSeconds, error);
    if (!relay) {
        status = Status::failure("Could not connect to the PostgreSQL server: " + error);
        return nullptr;
    }
    std::erase_if(parameters, [](const auto &parameter) {
        return parameter.first == "hostaddr" || parameter.first == "port";
    });
    std::string relayAddresses, relayPorts;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        relayAddresses += (i ? ",127.0.0.1" : "127.0.0.1");
        relayPorts += (i ? "," : "") + std::to_string(relay->port(i));
        relayedPorts.emplace_back(std::to_string(relay->port(i)), std::to_string(targets[i].port));
    }
    parameters.emplace_back("hostaddr", relayAddresses);
    parameters.emplace_back("port", relayPorts);
    // libpq never encrypts a link to a Unix socket; to the relay's port it
    // would try.
    if (!targets[0].socketPath.empty()) {
        parameters.emplace_back("sslmode", "disable");
        parameters.emplace_back("gssencmode", "disable");
    }
    return relay;
}

// libpq's message as if it had connected to the server itself: the
// relay's address and port it names are the server's port.
std::string withoutRelay(std::string message, const std::vector<std::pair<std::string, std::string>> &relayedPorts)
{
    for (const auto &[relayPort, port] : relayedPorts)
        for (const std::string &said : {"\" (127.0.0.1), port " + relayPort, "\", port " + relayPort}) {
            for (std::size_t at = message.find(said); at != std::string::npos; at = message.find(said, at))
                message.replace(at, said.size(), "\", port " + port);
        }
    return message;
}

// The relay's lines each once, in order.
std::string distinctLines(const std::string &text)
{
    std::string out;
    std::set<std::string_view> seen;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!line.empty() && seen.insert(line).second)
            out += (out.empty() ? "" : "\n") + std::string(line);
    }
    return out;
}

} // namespace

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
    // What the server sends passes a relay that bounds how much of a row
    // libpq may buffer before it hands the row over.
    std::vector<std::pair<std::string, std::string>> relayedPorts; // the relay's port for each server port
    std::unique_ptr<LinkRelay> relay = relayFor(parameters, connectTimeoutOf(settings), status, relayedPorts);
    if (!status)
        return nullptr;
    const KeywordArrays arrays = keywordArrays(parameters);

    const auto fail = [&](PGconn *connection, std::string message) -> std::unique_ptr<DriverConnection> {
        status = Status::failure(std::move(message));
        PQfinish(connection);
        return nullptr;
    };
    PGconn *connection = PQconnectStartParams(arrays.keys.data(), arrays.values.data(), 0);
    if (!connection)
        return fail(nullptr, "The PostgreSQL client could not start a connection.");
    // Where the relay could not reach the server, libpq saw only the link
    // to the relay close: the relay says why.
    const auto reason = [&] {
        std::string said = withoutRelay(trimmedCopy(PQerrorMessage(connection)), relayedPorts);
        if (const std::string failures = relay ? distinctLines(relay->takeFailures()) : ""; !failures.empty())
            said = settings.members.empty() ? failures : said + "\n" + failures;
        return "Could not connect to the PostgreSQL server: " + said;
    };
    if (PQstatus(connection) == CONNECTION_BAD)
        return fail(connection, reason());

    // The client library does not time out a connection made step by step;
    // the wait is measured here, in slices short enough to notice a stop.
    const int limit = connectTimeoutOf(settings);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED) {
            // The server asked for a password and turned the one given
            // down (or none was given): another one may be typed.
            const bool refused = PQconnectionNeedsPassword(connection) ||
                                 (PQconnectionUsedPassword(connection) &&
                                  std::string_view(PQerrorMessage(connection)).find("authentication") !=
                                      std::string_view::npos);
            if (!refused)
                return fail(connection, reason());
            status = Status::refusal(reason());
            PQfinish(connection);
            return nullptr;
        }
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
    if (relay)
        relay->takeFailures();
    return std::unique_ptr<DriverConnection>(new PostgresConnection(connection, std::move(relay)));
}

PostgresConnection::PostgresConnection(pg_conn *connection, std::unique_ptr<LinkRelay> relay)
    : m_connection(connection), m_relay(std::move(relay))
{
    m_watch->adopt(PQsocket(m_connection));
    m_watch->countAt(m_relay.get());
    // Notices ("table does not exist, skipping") are not errors; they are
    // not printed either.
    PQsetNoticeProcessor(m_connection, [](void *, const char *) {}, nullptr);
}

PostgresConnection::~PostgresConnection() { close(); }

void PostgresConnection::cancel()
{
    m_cancelled = true;
    // A server that goes on sending after the cancel is cut off shortly.
    m_watch->stopWithin(LinkWatch::Grace);
    askToCancel();
}

// The cancel request goes on a link of its own and waits for the server to
// close it; a server that does not holds that wait, never the caller.
void PostgresConnection::askToCancel()
{
    std::lock_guard locker(m_handleLock);
    if (!m_connection)
        return;
    if (PGcancel *request = PQgetCancel(m_connection))
        std::thread([request] {
            char error[256];
            PQcancel(request, error, sizeof error);
            PQfreeCancel(request);
        }).detach();
}

void PostgresConnection::close()
{
    std::lock_guard locker(m_handleLock);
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
    return Status::failure(LostMessage + trimmedCopy(PQerrorMessage(m_connection)));
}

Status PostgresConnection::failure(const pg_result *result) const
{
    if (!m_connection)
        return Status::failure(ClosedMessage);
    if (PQstatus(m_connection) == CONNECTION_BAD)
        return lostOrClosed();
    if (!result)
        return Status::failure(trimmedCopy(PQerrorMessage(m_connection)));
    const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state && std::strcmp(state, QueryCanceledState) == 0)
        return Status::failure(m_cancelled ? CancelledMessage : TimeoutMessage);
    const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (!primary)
        return Status::failure(trimmedCopy(PQresultErrorMessage(result)));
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
        m_watch->adopt(PQsocket(m_connection));
        m_timeoutMs = 0;
    }
    if (m_timeoutMs == timeoutMs)
        return;
    // Inside a failed transaction the setting cannot change; the next call
    // tries again.
    const std::string sql = "SET statement_timeout = " + std::to_string(timeoutMs);
    WatchedCall call(m_watch.get(), timeoutMs, MaxRowBytes);
    Result result(PQexec(m_connection, sql.c_str()));
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        m_timeoutMs = timeoutMs;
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

// The state of reading a sent text's results: the result set being read
// and the tables its columns come from.
struct PostgresConnection::ResultReading {
    std::unique_ptr<ResultStore> store; // the result set being read
    std::vector<RowReader> readers;
    std::vector<unsigned> tables;
    std::vector<int> tableColumns;
    std::vector<unsigned> keptTables; // those of the kept result
    std::vector<int> keptTableColumns;
    std::vector<CellView> cells;
    std::uint64_t rows = 0;
    // Past maxRows, or once the result holds too much, the server may be
    // asked to stop sending rows (a query alone in its text, outside a
    // transaction, so that the cancel undoes nothing); it was.
    bool mayStop = false, askedToStop = false;
    ValuesHeld held;

    void begin(PGresult *res)
    {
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
    }

    // One row at a time, or (for a result the client library did
    // not split) all at once; past maxRows kept no more. A value longer
    // than MaxValueBytes is kept cut, with the mark.
    void appendRows(PGresult *res, std::uint64_t maxRows)
    {
        for (int row = 0; row < PQntuples(res) && !(maxRows && rows >= maxRows) && !held.tooLarge(); ++row) {
            for (int i = 0; i < int(cells.size()); ++i) {
                const auto length = std::size_t(PQgetlength(res, row, i));
                if (length > MaxValueBytes) {
                    cuts.resize(cells.size());
                    std::string &cut = cuts[std::size_t(i)];
                    cut.assign(PQgetvalue(res, row, i), length);
                    cutValue(cut);
                    cells[std::size_t(i)] = CellView::ofText(cut);
                    held.add(cut.size());
                } else {
                    cells[std::size_t(i)] = readers[std::size_t(i)].read(res, row, i);
                    held.add(length);
                }
            }
            store->appendRow(cells);
            ++rows;
        }
    }
    std::vector<std::string> cuts; // the long values of the row being kept, cut
};

// The rest of the rows being read is not wanted: the server is asked to
// stop sending it, and one that goes on is cut off shortly.
void PostgresConnection::askToStop(ResultReading &reading)
{
    reading.askedToStop = true;
    m_watch->stopWithin(LinkWatch::Grace);
    askToCancel();
}

// Sends a text with its values by the extended protocol, each value apart
// from the text.
Status PostgresConnection::sendBound(std::string_view sql, const std::string &text, const QueryOptions &options)
{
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
    return Status::success();
}

// Reads every result of the sent text, so that the connection is ready for
// the next call, and keeps the first or last set of rows.
Status PostgresConnection::readResults(const QueryOptions &options, QueryResult &result, ResultReading &reading,
                                       WatchedCall &call)
{
    Status status;
    const bool wantFirst = options.kept == KeptResult::First;
    // A set of rows ends: it is kept, or not.
    const auto endRows = [&] {
        if (status && (!wantFirst || !result.store)) {
            result.store = std::move(reading.store);
            reading.keptTables = reading.tables;
            reading.keptTableColumns = reading.tableColumns;
        }
        reading.store.reset();
    };

    while (PGresult *res = PQgetResult(m_connection)) {
        Result owned(res);
        switch (PQresultStatus(res)) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK:
            call.markRow();
            // Rows after a failure are not kept: after a result too large
            // for memory, the rest of it is read and dropped.
            if (!status)
                break;
            if (!reading.store)
                reading.begin(res);
            if (reading.mayStop && !reading.askedToStop && options.maxRows && reading.rows >= options.maxRows &&
                PQresultStatus(res) == PGRES_SINGLE_TUPLE)
                askToStop(reading);
            reading.appendRows(res, options.maxRows);
            if (reading.held.tooLarge()) {
                status = Status::failure(ResultTooLargeMessage);
                reading.store.reset();
                if (reading.mayStop && !reading.askedToStop && PQresultStatus(res) == PGRES_SINGLE_TUPLE)
                    askToStop(reading);
                break;
            }
            if (PQresultStatus(res) == PGRES_SINGLE_TUPLE)
                break;
            endRows();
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
            // The rows up to the limit are whole, however the rest ended.
            if (reading.askedToStop && reading.store) {
                endRows();
                break;
            }
            // Later results of the same text are read to the end, so that
            // the connection is ready for the next call.
            if (status)
                status = failure(res);
            reading.store.reset();
            break;
        }
        if (PQstatus(m_connection) == CONNECTION_BAD)
            break;
    }
    return status;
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
    ResultReading reading;
    reading.mayStop = isIdle(m_connection) && !shapeOf(sql).severalStatements && mariadb::isSelect(sql);
    // libpq waits its time afresh for each read, and reads a row whole
    // before it hands it over: the watch bounds both.
    WatchedCall call(m_watch.get(), options.timeoutMs, MaxRowBytes);
    if (options.parameters.empty() && !options.readOnly) {
        if (!PQsendQuery(m_connection, text.c_str()))
            return lostOrClosed();
    } else if (Status sent = sendBound(sql, text, options); !sent) {
        return sent;
    }
    // Rows arrive one by one, so that a large result never sits twice in
    // memory (once in the client library, once in the store).
    PQsetSingleRowMode(m_connection);

    Status status = readResults(options, result, reading, call);
    if (const std::optional<std::string> cut = call.end(); cut && !reading.askedToStop)
        return Status::failure(*cut);
    // Asking the catalogue waits until every result of the text is read.
    if (status && result.store && PQstatus(m_connection) == CONNECTION_OK)
        decideEditing(*result.store, reading.keptTables, reading.keptTableColumns);
    // The server may say why it ends the session before it goes; one
    // asked to stop a result too large for memory may take no notice and
    // be cut off, and the result's size is what failed the call.
    if (PQstatus(m_connection) == CONNECTION_BAD && !(reading.askedToStop && (status || reading.held.tooLarge()))) {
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
    CachedPost post(store, postsTogether());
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
