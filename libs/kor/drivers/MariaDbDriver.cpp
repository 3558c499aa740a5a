#include "MariaDbDriver.h"

#include "MariaDbTypes.h"
#include "ResultBounds.h"

#include <mysql.h>
#include <mysqld_error.h>
#include <errmsg.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <utility>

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
using mariadb::quoteIdentifier;

namespace {

const char *const CancelledMessage = "The query was cancelled.";
const char *const ClosedMessage = "The connection is closed.";
const char *const ZeroInNameMessage = "Names cannot contain a zero character.";
const char *const SeveralStatementsMessage =
    "Values can only be bound to a text of one statement; this text holds several.";
const char *const LostMessage = "The connection to the server was lost. The next statement connects again.";
// How long connecting waits for the server unless the settings say, and
// how long cancelling does.
constexpr unsigned ConnectTimeoutSeconds = 30;
constexpr unsigned CancelConnectTimeoutSeconds = 5;

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Makes a handle and connects it with the settings, each value on its own.
MYSQL *connectHandle(const ConnectionSettings &settings, std::string &error, unsigned connectTimeout,
                     unsigned *errorCode = nullptr)
{
    initLibrary();
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql) {
        error = "Out of memory.";
        return nullptr;
    }
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    if (settings.readTimeout > 0) {
        const unsigned seconds = unsigned(settings.readTimeout);
        mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &seconds);
        mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &seconds);
    }
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const unsigned localFiles = 0;
    mysql_options(mysql, MYSQL_OPT_LOCAL_INFILE, &localFiles);
    if (settings.ssl) {
        const my_bool on = 1;
        const my_bool verify = settings.sslVerify ? 1 : 0;
        mysql_options(mysql, MYSQL_OPT_SSL_ENFORCE, &on);
        mysql_options(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
        if (!settings.sslRootCertificate.empty())
            mysql_options(mysql, MYSQL_OPT_SSL_CA, settings.sslRootCertificate.c_str());
        if (!settings.sslCertificate.empty())
            mysql_options(mysql, MYSQL_OPT_SSL_CERT, settings.sslCertificate.c_str());
        if (!settings.sslKey.empty())
            mysql_options(mysql, MYSQL_OPT_SSL_KEY, settings.sslKey.c_str());
        if (!settings.sslKeyPassword.empty())
            mysql_optionsv(mysql, MARIADB_OPT_TLS_PASSPHRASE, settings.sslKeyPassword.c_str());
        if (!settings.sslRevocationList.empty())
            mysql_options(mysql, MYSQL_OPT_SSL_CRL, settings.sslRevocationList.c_str());
    }
    const auto orNull = [](const std::string &text) { return text.empty() ? nullptr : text.c_str(); };
    const unsigned long flags = CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS;
    // The client library's timeouts bound each wait for the server, not
    // the sign-in: the watch ends one that goes on past it.
    LinkWatch signIn(settings.port > 0 ? settings.port : 3306);
    MYSQL *connected = nullptr;
    LinkWatch::Cut cut = LinkWatch::Cut::None;
    {
        std::lock_guard turn(LinkWatch::openLock());
        signIn.snapshot();
        signIn.begin(LinkWatch::Clock::now() + std::chrono::seconds(connectTimeout) + LinkWatch::Grace, MaxRowBytes);
        connected = mysql_real_connect(mysql, orNull(settings.host), settings.user.c_str(), settings.password.c_str(),
                                       orNull(settings.database), unsigned(std::max(0, settings.port)), nullptr, flags);
        cut = signIn.end();
    }
    if (!connected) {
        error = cut == LinkWatch::Cut::None ? std::string(mysql_error(mysql))
                                            : "the server did not complete the sign-in within " +
                                                  std::to_string(connectTimeout) + " seconds; the connection was closed";
        if (errorCode)
            *errorCode = mysql_errno(mysql);
        mysql_close(mysql);
        return nullptr;
    }
    // Without certificate checks the client library quietly goes on in the
    // clear when the server has no SSL; asked for SSL, we do not.
    if (settings.ssl && !mysql_get_ssl_cipher(mysql)) {
        error = "SSL is required, but the server does not support it";
        mysql_close(mysql);
        return nullptr;
    }
    return mysql;
}

bool lostLink(unsigned code)
{
    return code == CR_SERVER_LOST || code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST_EXTENDED ||
           code == ER_CONNECTION_KILLED || code == CR_CONNECTION_ERROR || code == CR_CONN_HOST_ERROR ||
           code == ER_SERVER_SHUTDOWN;
}

} // namespace

// The rows a run keeps, within MaxResultBytes: past it the rows kept are
// let go, the server is asked once to stop sending (stop), and the rest is
// read and dropped.
struct MariaDbResultCap {
    ValuesHeld held;
    std::function<void()> stop;
    // Counts a row to be kept; answers whether the result still fits.
    bool fits(const std::vector<CellView> &cells)
    {
        for (const CellView &cell : cells)
            held.add(cell.bytes.size());
        if (!held.tooLarge())
            return true;
        if (stop)
            std::exchange(stop, nullptr)();
        return false;
    }
};

namespace {

// A prepared statement with its parameters bound to cells of a store.
class Prepared {
public:
    ~Prepared()
    {
        if (m_stmt)
            mysql_stmt_close(m_stmt);
    }
    bool prepare(MYSQL *mysql, const std::string &sql)
    {
        m_stmt = mysql_stmt_init(mysql);
        return m_stmt && mysql_stmt_prepare(m_stmt, sql.data(), sql.size()) == 0;
    }
    // The cells' bytes stay with the store while the statement runs.
    bool execute(const std::vector<CellView> &values)
    {
        const std::size_t n = values.size();
        m_binds.assign(n, MYSQL_BIND{});
        m_integers.assign(n, 0);
        m_reals.assign(n, 0);
        m_lengths.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            MYSQL_BIND &bind = m_binds[i];
            const CellView &value = values[i];
            switch (value.kind) {
            case CellKind::Integer:
                m_integers[i] = value.integer;
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = &m_integers[i];
                break;
            case CellKind::Float:
                m_reals[i] = value.real;
                bind.buffer_type = MYSQL_TYPE_DOUBLE;
                bind.buffer = &m_reals[i];
                break;
            case CellKind::Text:
            case CellKind::Blob:
                m_lengths[i] = value.bytes.size();
                bind.buffer_type = value.kind == CellKind::Text ? MYSQL_TYPE_STRING : MYSQL_TYPE_BLOB;
                bind.buffer = const_cast<char *>(value.bytes.empty() ? "" : value.bytes.data());
                bind.buffer_length = value.bytes.size();
                bind.length = &m_lengths[i];
                break;
            case CellKind::Null:
            case CellKind::Absent: bind.buffer_type = MYSQL_TYPE_NULL; break;
            }
        }
        if (n && mysql_stmt_bind_param(m_stmt, m_binds.data()))
            return false;
        return mysql_stmt_execute(m_stmt) == 0;
    }
    std::uint64_t affectedRows() const { return mysql_stmt_affected_rows(m_stmt); }
    std::uint64_t insertId() const { return mysql_stmt_insert_id(m_stmt); }
    unsigned errorCode() const { return m_stmt ? mysql_stmt_errno(m_stmt) : 0; }
    std::string errorText() const { return m_stmt ? mysql_stmt_error(m_stmt) : std::string(); }

private:
    MYSQL_STMT *m_stmt = nullptr;
    std::vector<MYSQL_BIND> m_binds;
    std::vector<long long> m_integers;
    std::vector<double> m_reals;
    std::vector<unsigned long> m_lengths;
};

mariadb::ColumnFacts factsOf(const MYSQL_FIELD &field)
{
    mariadb::ColumnFacts facts;
    facts.type = field.type;
    facts.flags = field.flags;
    facts.charset = field.charsetnr;
    facts.bytes = field.length;
    if (const MARIADB_CHARSET_INFO *charset = mariadb_get_charset_by_nr(field.charsetnr))
        facts.maxCharBytes = std::max(1u, charset->char_maxlen);
    MARIADB_CONST_STRING attribute{};
    if (mariadb_field_attr(&attribute, &field, MARIADB_FIELD_ATTR_DATA_TYPE_NAME) == 0 && attribute.length)
        facts.typeName.assign(attribute.str, attribute.length);
    if (mariadb_field_attr(&attribute, &field, MARIADB_FIELD_ATTR_FORMAT_NAME) == 0 && attribute.length)
        facts.format.assign(attribute.str, attribute.length);
    return facts;
}

ResultColumn columnOf(const MYSQL_FIELD &field, mariadb::ValueForm &form)
{
    const mariadb::ColumnType type = mariadb::columnType(factsOf(field));
    form = type.form;
    ResultColumn column;
    column.displayName.assign(field.name, field.name_length);
    column.name = field.org_name_length ? std::string(field.org_name, field.org_name_length) : column.displayName;
    column.declaredType = type.declaredType;
    column.fieldType = type.fieldType;
    column.length = type.length;
    if (field.org_table_length && field.org_name_length) {
        column.originSchema.assign(field.db, field.db_length);
        column.originTable.assign(field.org_table, field.org_table_length);
        column.originColumn.assign(field.org_name, field.org_name_length);
    }
    return column;
}

// The columns of a result, with the form each column's values come in.
std::vector<ResultColumn> columnsOf(const MYSQL_FIELD *fields, unsigned columns,
                                    std::vector<mariadb::ValueForm> &forms)
{
    std::vector<ResultColumn> definitions;
    forms.assign(columns, mariadb::ValueForm::Text);
    for (unsigned i = 0; i < columns; ++i)
        definitions.push_back(columnOf(fields[i], forms[i]));
    return definitions;
}

// The text the plain run gets for a date (decimals -1) or a date and time
// with that many digits of its fraction of a second, written to out (at
// least 27 bytes); answers its length.
std::size_t dateText(const MYSQL_TIME &time, int decimals, char *out)
{
    const auto digits = [&out](unsigned value, int count) {
        for (int k = count - 1; k >= 0; --k) {
            out[k] = char('0' + value % 10);
            value /= 10;
        }
        out += count;
    };
    char *const start = out;
    digits(time.year, 4);
    *out++ = '-';
    digits(time.month, 2);
    *out++ = '-';
    digits(time.day, 2);
    if (decimals >= 0) {
        *out++ = ' ';
        digits(time.hour, 2);
        *out++ = ':';
        digits(time.minute, 2);
        *out++ = ':';
        digits(time.second, 2);
        if (decimals > 0 && decimals <= 6) {
            *out++ = '.';
            unsigned fraction = unsigned(time.second_part);
            for (int k = decimals; k < 6; ++k)
                fraction /= 10;
            digits(fraction, decimals);
        }
    }
    return std::size_t(out - start);
}

// A statement run with values bound to its marks. Its rows come in the
// binary form; each column is read back into the form the plain text run
// gives it, so both fill a store with the same cells.
class BoundRun {
public:
    explicit BoundRun(MYSQL *mysql) : m_stmt(mysql_stmt_init(mysql)) {}
    ~BoundRun()
    {
        if (m_meta)
            mysql_free_result(m_meta);
        if (m_stmt)
            mysql_stmt_close(m_stmt);
    }
    BoundRun(const BoundRun &) = delete;
    BoundRun &operator=(const BoundRun &) = delete;

    bool prepare(std::string_view sql) { return m_stmt && mysql_stmt_prepare(m_stmt, sql.data(), sql.size()) == 0; }
    unsigned long marks() const { return mysql_stmt_param_count(m_stmt); }
    // Columns the prepared statement gives (0 for one that gives no rows).
    unsigned columns() const { return mysql_stmt_field_count(m_stmt); }
    bool execute(const std::vector<BoundValue> &values)
    {
        const std::size_t n = values.size();
        std::vector<MYSQL_BIND> binds(n, MYSQL_BIND{});
        std::vector<long long> integers(n, 0);
        std::vector<double> reals(n, 0);
        std::vector<unsigned long> lengths(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            MYSQL_BIND &bind = binds[i];
            if (const auto *integer = std::get_if<std::int64_t>(&values[i])) {
                integers[i] = *integer;
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = &integers[i];
            } else if (const auto *real = std::get_if<double>(&values[i])) {
                reals[i] = *real;
                bind.buffer_type = MYSQL_TYPE_DOUBLE;
                bind.buffer = &reals[i];
            } else if (const auto *text = std::get_if<std::string>(&values[i])) {
                lengths[i] = text->size();
                bind.buffer_type = MYSQL_TYPE_STRING;
                bind.buffer = const_cast<char *>(text->c_str());
                bind.buffer_length = text->size();
                bind.length = &lengths[i];
            } else {
                bind.buffer_type = MYSQL_TYPE_NULL;
            }
        }
        if (n && mysql_stmt_bind_param(m_stmt, binds.data()))
            return false;
        return mysql_stmt_execute(m_stmt) == 0;
    }
    bool hasRows() const { return mysql_stmt_field_count(m_stmt) > 0; }
    std::uint64_t affectedRows() const { return mysql_stmt_affected_rows(m_stmt); }
    // 0: another result follows; -1: none; above 0: an error.
    int nextResult() { return mysql_stmt_next_result(m_stmt); }

    // Reads the rows of the current result: into a new store when store is
    // given (at most maxRows of them), else only to the end.
    bool readRows(std::unique_ptr<ResultStore> *store, TCCConnType connType, std::uint64_t maxRows, LinkWatch &watch,
                  MariaDbResultCap &cap)
    {
        if (m_meta)
            mysql_free_result(m_meta);
        m_meta = mysql_stmt_result_metadata(m_stmt);
        if (!m_meta)
            return false;
        const unsigned columns = mysql_num_fields(m_meta);
        const MYSQL_FIELD *fields = mysql_fetch_fields(m_meta);
        std::vector<mariadb::ValueForm> forms;
        std::vector<ResultColumn> definitions = columnsOf(fields, columns, forms);

        // How each column comes, chosen once for the result: integers,
        // reals and dates in their binary form (the server sends them
        // without printing them, and nothing is parsed here), every other
        // value as the text the plain run would have received. A real with
        // a fixed number of decimals comes as text: the plain run gets it
        // rounded to them.
        enum class Fetch { Integer, Double, Float, Date, DateTime, Text };
        // The decimals the server gives a real it prints with as many
        // digits as it needs.
        constexpr unsigned AnyDecimals = 31;
        constexpr unsigned long FirstBufferBytes = 64;
        std::vector<Fetch> fetches(columns, Fetch::Text);
        std::vector<MYSQL_BIND> binds(columns, MYSQL_BIND{});
        std::vector<std::string> buffers(columns);
        std::vector<long long> integers(columns, 0);
        std::vector<double> doubles(columns, 0);
        std::vector<float> floats(columns, 0);
        std::vector<MYSQL_TIME> times(columns, MYSQL_TIME{});
        std::vector<unsigned long> lengths(columns, 0);
        std::vector<my_bool> nulls(columns, 0);
        for (unsigned i = 0; i < columns; ++i) {
            const MYSQL_FIELD &field = fields[i];
            const bool numeric = forms[i] == mariadb::ValueForm::Integer || forms[i] == mariadb::ValueForm::Unsigned;
            const bool anyDecimals = field.decimals >= AnyDecimals;
            switch (field.type) {
            case MYSQL_TYPE_TINY:
            case MYSQL_TYPE_SHORT:
            case MYSQL_TYPE_INT24:
            case MYSQL_TYPE_LONG:
            case MYSQL_TYPE_LONGLONG:
            case MYSQL_TYPE_YEAR: fetches[i] = numeric ? Fetch::Integer : Fetch::Text; break;
            case MYSQL_TYPE_DOUBLE: fetches[i] = anyDecimals ? Fetch::Double : Fetch::Text; break;
            case MYSQL_TYPE_FLOAT: fetches[i] = anyDecimals ? Fetch::Float : Fetch::Text; break;
            case MYSQL_TYPE_DATE: fetches[i] = Fetch::Date; break;
            case MYSQL_TYPE_DATETIME:
            case MYSQL_TYPE_TIMESTAMP: fetches[i] = field.decimals <= 6 ? Fetch::DateTime : Fetch::Text; break;
            default: break;
            }
            MYSQL_BIND &bind = binds[i];
            bind.is_null = &nulls[i];
            bind.length = &lengths[i];
            switch (fetches[i]) {
            case Fetch::Integer:
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = &integers[i];
                bind.is_unsigned = (field.flags & UNSIGNED_FLAG) ? 1 : 0;
                break;
            case Fetch::Double:
                bind.buffer_type = MYSQL_TYPE_DOUBLE;
                bind.buffer = &doubles[i];
                break;
            case Fetch::Float:
                bind.buffer_type = MYSQL_TYPE_FLOAT;
                bind.buffer = &floats[i];
                break;
            case Fetch::Date:
            case Fetch::DateTime:
                bind.buffer_type = field.type;
                bind.buffer = &times[i];
                bind.buffer_length = sizeof(MYSQL_TIME);
                break;
            case Fetch::Text:
                buffers[i].resize(FirstBufferBytes);
                bind.buffer_type = MYSQL_TYPE_STRING;
                bind.buffer = buffers[i].data();
                bind.buffer_length = FirstBufferBytes;
                break;
            }
        }
        if (columns && mysql_stmt_bind_result(m_stmt, binds.data()))
            return false;

        if (store)
            *store = std::make_unique<ResultStore>(std::move(definitions), connType);
        std::vector<CellView> cells(columns);
        // Room for the text of each column's value made here (a date, say).
        constexpr std::size_t MadeTextBytes = 32;
        std::vector<char> made(columns * MadeTextBytes);
        std::vector<std::string> cutTexts(columns); // values past MaxValueBytes, cut
        std::uint64_t rows = 0;
        for (;;) {
            const int fetched = mysql_stmt_fetch(m_stmt);
            watch.markRow();
            if (fetched == MYSQL_NO_DATA)
                return true;
            if (fetched == 1)
                return false;
            if (!store || (maxRows && rows >= maxRows))
                continue; // the rest is read and dropped
            bool grown = false;
            for (unsigned i = 0; i < columns; ++i) {
                char *text = made.data() + i * MadeTextBytes;
                if (nulls[i]) {
                    cells[i] = CellView::null();
                    continue;
                }
                switch (fetches[i]) {
                case Fetch::Integer:
                    if (binds[i].is_unsigned && std::uint64_t(integers[i]) > std::uint64_t(INT64_MAX)) {
                        // Too large for a signed integer: it stays text.
                        const char *end = std::to_chars(text, text + MadeTextBytes, std::uint64_t(integers[i])).ptr;
                        cells[i] = CellView::ofText(std::string_view(text, std::size_t(end - text)));
                    } else {
                        cells[i] = CellView::ofInteger(integers[i]);
                    }
                    break;
                case Fetch::Double: cells[i] = CellView::ofFloat(doubles[i]); break;
                case Fetch::Float: {
                    // The shortest text of the float, read as a double: what
                    // the server's text of the value reads as.
                    const char *end = std::to_chars(text, text + MadeTextBytes, floats[i]).ptr;
                    cells[i] = mariadb::cellFromText(forms[i], text, std::size_t(end - text));
                    break;
                }
                case Fetch::Date:
                case Fetch::DateTime: {
                    const std::size_t length =
                        dateText(times[i], fetches[i] == Fetch::DateTime ? int(fields[i].decimals) : -1, text);
                    cells[i] = mariadb::cellFromText(forms[i], text, length);
                    break;
                }
                case Fetch::Text: {
                    MYSQL_BIND &bind = binds[i];
                    // A value past MaxValueBytes is fetched only a little
                    // past it, and kept cut.
                    const std::size_t wanted = std::min<std::size_t>(lengths[i], MaxValueBytes + 4);
                    if (wanted > bind.buffer_length) {
                        buffers[i].resize(wanted);
                        bind.buffer = buffers[i].data();
                        bind.buffer_length = wanted;
                        if (mysql_stmt_fetch_column(m_stmt, &bind, i, 0))
                            return false;
                        grown = true;
                    }
                    if (lengths[i] > MaxValueBytes) {
                        std::string cut(buffers[i].data(), wanted);
                        cutValue(cut);
                        cutTexts[i] = std::move(cut);
                        cells[i] = CellView::ofText(cutTexts[i]);
                    } else {
                        cells[i] = mariadb::cellFromText(forms[i], buffers[i].data(), lengths[i]);
                    }
                    break;
                }
                }
            }
            if (cap.fits(cells)) {
                (*store)->appendRow(cells);
                ++rows;
            } else {
                store->reset();
                store = nullptr;
            }
            if (grown && mysql_stmt_bind_result(m_stmt, binds.data()))
                return false;
        }
    }

    unsigned errorCode() const { return m_stmt ? mysql_stmt_errno(m_stmt) : CR_OUT_OF_MEMORY; }
    std::string errorText() const { return m_stmt ? mysql_stmt_error(m_stmt) : "Out of memory."; }

private:
    MYSQL_STMT *m_stmt;
    MYSQL_RES *m_meta = nullptr;
};

std::string qualified(const std::string &schema, const std::string &name)
{
    const auto n = quoteIdentifier(name);
    if (schema.empty())
        return *n;
    return *quoteIdentifier(schema) + "." + *n;
}

bool hasZero(std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(),
                       [](std::string_view name) { return name.find('\0') != std::string_view::npos; });
}

// The rows of a text run's result, each cell read from the text the server
// printed; beyond maxRows (when not 0) rows are read and dropped, and all
// of them past the cap (nothing is kept).
std::unique_ptr<ResultStore> textRowsOf(MYSQL_RES *res, libkorInterface::TCCConnType connType,
                                        std::uint64_t maxRows, LinkWatch &watch, MariaDbResultCap &cap)
{
    const unsigned columns = mysql_num_fields(res);
    const MYSQL_FIELD *fields = mysql_fetch_fields(res);
    std::vector<mariadb::ValueForm> forms;
    std::vector<ResultColumn> definitions = columnsOf(fields, columns, forms);
    auto store = std::make_unique<ResultStore>(std::move(definitions), connType);
    std::vector<CellView> cells(columns);
    std::uint64_t rows = 0;
    std::vector<std::string> cuts(columns); // values past MaxValueBytes, cut
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        watch.markRow();
        if (!store || (maxRows && rows >= maxRows))
            continue; // the rest is read and dropped
        const unsigned long *lengths = mysql_fetch_lengths(res);
        for (unsigned i = 0; i < columns; ++i) {
            if (row[i] && lengths[i] > MaxValueBytes) {
                cuts[i].assign(row[i], lengths[i]);
                cutValue(cuts[i]);
                cells[i] = CellView::ofText(cuts[i]);
                continue;
            }
            cells[i] = mariadb::cellFromText(forms[i], row[i], row[i] ? lengths[i] : 0);
        }
        if (!cap.fits(cells)) {
            store.reset();
            continue;
        }
        store->appendRow(cells);
        ++rows;
    }
    return store;
}

} // namespace

// --- Opening ---------------------------------------------------------------------

std::unique_ptr<DriverConnection> MariaDbDriver::open(const ConnectionSettings &settings, Status &status)
{
    ConnectionSettings own = settings;
    own.connType = m_connType;
    std::unique_ptr<MariaDbConnection> connection(new MariaDbConnection(own));
    status = connection->connect();
    if (!status)
        return nullptr;
    return connection;
}

MariaDbConnection::MariaDbConnection(const ConnectionSettings &settings) : m_settings(settings) {}

MariaDbConnection::~MariaDbConnection() { close(); }

Status MariaDbConnection::connect()
{
    std::string error;
    const unsigned timeout = m_settings.connectTimeout > 0 ? unsigned(m_settings.connectTimeout) : ConnectTimeoutSeconds;
    unsigned code = 0;
    MYSQL *mysql = connectHandle(m_settings, error, timeout, &code);
    if (!mysql) {
        const std::string where =
            (m_settings.host.empty() ? std::string("localhost") : m_settings.host) +
            (m_settings.port > 0 ? ":" + std::to_string(m_settings.port) : std::string());
        std::string message =
            "Could not connect to the " + systemName(m_settings.connType) + " server at " + where + ": " + error;
        // Access denied, with a password or for want of one.
        if (code == ER_ACCESS_DENIED_ERROR || code == 1698)
            return Status::refusal(std::move(message), int(code));
        return Status::failure(std::move(message));
    }
    std::lock_guard locker(m_handleLock);
    m_mysql = mysql;
    m_sessionId = mysql_thread_id(mysql);
    m_watch->adopt(int(mysql_get_socket(mysql)));
    return Status::success();
}

// Connects again after the link broke.
Status MariaDbConnection::ready()
{
    if (m_closed)
        return Status::failure(ClosedMessage);
    if (m_mysql)
        return Status::success();
    return connect();
}

void MariaDbConnection::close()
{
    std::lock_guard locker(m_handleLock);
    if (m_mysql)
        mysql_close(m_mysql);
    m_mysql = nullptr;
    m_closed = true;
    m_sessionId = 0;
}

std::string MariaDbConnection::serverVersion() const
{
    return m_mysql ? mysql_get_server_info(m_mysql) : std::string();
}

std::int32_t MariaDbConnection::serverVersionNumber() const
{
    return m_mysql ? std::int32_t(mysql_get_server_version(m_mysql)) : 0;
}

// The error of the last call on the handle, said the way the user needs to
// hear it. A broken link drops the handle; the next call connects again.
Status MariaDbConnection::failure(bool dropLostLink)
{
    const unsigned code = m_mysql ? mysql_errno(m_mysql) : CR_SERVER_LOST;
    const std::string text = m_mysql ? mysql_error(m_mysql) : std::string();
    if (m_timedOut && (code == ER_QUERY_INTERRUPTED || code == ER_STATEMENT_TIMEOUT || lostLink(code))) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", m_timeoutMs / 1000.0);
        return Status::failure(std::string("The query did not finish within its time limit of ") + seconds +
                                   " seconds and was stopped.",
                               int(code));
    }
    if (m_cancelled && (code == ER_QUERY_INTERRUPTED || code == ER_STATEMENT_TIMEOUT))
        return Status::failure(CancelledMessage, int(code));
    if (lostLink(code)) {
        if (dropLostLink)
            dropLink();
        return Status::failure("The connection to the server was lost: " + text +
                                   ". The next statement connects again.",
                               int(code));
    }
    return Status::failure(text, int(code));
}

void MariaDbConnection::dropLink()
{
    std::lock_guard locker(m_handleLock);
    if (m_mysql)
        mysql_close(m_mysql);
    m_mysql = nullptr;
    m_sessionId = 0;
}

Status MariaDbConnection::killOnServer(unsigned long sessionId, bool wholeSession)
{
    if (!sessionId)
        return Status::success();
    std::string error;
    ConnectionSettings settings;
    {
        std::lock_guard locker(m_handleLock);
        settings = m_settings;
    }
    const unsigned timeout = settings.connectTimeout > 0 ? unsigned(settings.connectTimeout) : CancelConnectTimeoutSeconds;
    MYSQL *side = connectHandle(settings, error, timeout);
    if (!side)
        return Status::failure(error);
    const std::string sql = (wholeSession ? "KILL CONNECTION " : "KILL QUERY ") + std::to_string(sessionId);
    const bool ok = mysql_real_query(side, sql.data(), sql.size()) == 0;
    const Status status = ok ? Status::success() : Status::failure(mysql_error(side));
    mysql_close(side);
    return status;
}

void MariaDbConnection::cancel()
{
    m_cancelled = true;
    // A server that goes on sending after the kill is cut off shortly.
    m_watch->stopWithin(LinkWatch::Grace);
    if (m_running)
        killOnServer(m_sessionId.load(), false);
}

Status MariaDbConnection::exec(const std::string &sql)
{
    if (!m_mysql)
        return Status::failure(LostMessage);
    if (mysql_real_query(m_mysql, sql.data(), sql.size()))
        return failure();
    // Consume whatever the statement answered.
    for (;;) {
        if (MYSQL_RES *result = mysql_store_result(m_mysql))
            mysql_free_result(result);
        else if (mysql_field_count(m_mysql))
            return failure();
        const int next = mysql_next_result(m_mysql);
        if (next > 0)
            return failure();
        if (next < 0)
            break;
    }
    return Status::success();
}

Status MariaDbConnection::select(const std::string &sql, std::vector<Row> &rows)
{
    rows.clear();
    if (!m_mysql)
        return Status::failure(LostMessage);
    if (mysql_real_query(m_mysql, sql.data(), sql.size()))
        return failure();
    MYSQL_RES *result = mysql_store_result(m_mysql);
    if (!result)
        return mysql_field_count(m_mysql) ? failure() : Status::success();
    const unsigned columns = mysql_num_fields(result);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long *lengths = mysql_fetch_lengths(result);
        Row out(columns);
        for (unsigned i = 0; i < columns; ++i) {
            if (row[i])
                out[i] = std::string(row[i], lengths[i]);
        }
        rows.push_back(std::move(out));
    }
    mysql_free_result(result);
    return Status::success();
}

Status MariaDbConnection::countViewRows(const std::string &quotedName, std::optional<std::uint64_t> &rows)
{
    rows.reset();
    QueryOptions options;
    options.timeoutMs = ViewRowCountTimeLimitMs;
    QueryResult result;
    const Status status = runText("SELECT COUNT(*) FROM " + quotedName, options, result);
    // A time-out leaves the count unknown and the next statement unaffected.
    m_timedOut = false;
    if (m_cancelled)
        return Status::failure(CancelledMessage);
    if (!status || !result.store || result.store->rowCount() == 0)
        return Status::success();
    const resultset::CellView cell = result.store->cell(0, 0);
    if (cell.integer >= 0)
        rows = std::uint64_t(cell.integer);
    return Status::success();
}

// --- Running SQL ---------------------------------------------------------------------

QueryResult MariaDbConnection::run(std::string_view sql, const QueryOptions &options)
{
    Call call(*this);
    if (!options.readOnly)
        return runWithInit(sql, options);
    // One prepared statement (the server takes no more) in a read-only
    // transaction of its own, always rolled back. A statement that commits
    // by itself (DDL) cannot be prepared as the one statement of a query
    // wrapped by the caller, and a second statement never reaches the server.
    QueryResult result;
    if (result.status = ready(); !result.status)
        return result;
    unsigned serverStatus = 0;
    if (mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &serverStatus) != 0 ||
        (serverStatus & SERVER_STATUS_IN_TRANS)) {
        result.status = Status::failure("The statement cannot be checked while a transaction is open on the "
                                        "connection.");
        return result;
    }
    if (result.status = exec("START TRANSACTION READ ONLY"); !result.status)
        return result;
    result = runWithInit(sql, options);
    if (m_mysql)
        exec("ROLLBACK");
    return result;
}

QueryResult MariaDbConnection::runWithInit(std::string_view sql, const QueryOptions &options)
{
    QueryResult result;
    if (result.status = ready(); !result.status)
        return result;
    for (const std::string &command : options.initCommands) {
        if (result.status = exec(command); !result.status)
            return result;
    }
    result.status = runText(sql, options, result);
    if (!result.status)
        result.store.reset();
    return result;
}

// Values go with a prepared statement; the server keeps them apart from
// the text. A plain query goes that way too, for its rows come faster
// in the binary form: nothing answers (and the text run follows) when
// it cannot be prepared, has places for values or gives no rows.
std::optional<Status> MariaDbConnection::runBound(std::string_view sql, const QueryOptions &options,
                                                 QueryResult &result, bool plain, MariaDbResultCap &cap)
{
    if (mariadb::holdsSeveralStatements(sql)) {
        if (plain)
            return std::nullopt;
        return Status::failure(options.parameters.empty() ? SeveralStatementsHereMessage
                                                          : SeveralStatementsMessage);
    }
    BoundRun run(m_mysql);
    if (plain && (!run.prepare(sql) || run.marks() != 0 || run.columns() == 0))
        return std::nullopt;
    // The server's errors reach the connection's handle as well, and
    // are said the way failure() says them; the rest are the client's.
    const auto failed = [&] {
        if (m_mysql && mysql_errno(m_mysql))
            return failure();
        return Status::failure(run.errorText(), int(run.errorCode()));
    };
    if (!plain && !run.prepare(sql))
        return failed();
    // A text checked for reading must be a query: a statement without
    // rows (SET, LOCK, a transaction's own) could change the session.
    if (options.readOnly && run.columns() == 0)
        return Status::failure(NotAQueryMessage);
    if (run.marks() != options.parameters.size())
        return Status::failure("The statement has " + std::to_string(run.marks()) + " places for values, but " +
                               std::to_string(options.parameters.size()) + " values were given.");
    if (!run.execute(options.parameters))
        return failed();
    for (;;) {
        if (run.hasRows()) {
            const bool keep = !m_cancelled && (options.kept == KeptResult::Last || !result.store);
            std::unique_ptr<ResultStore> store;
            const bool read = run.readRows(keep ? &store : nullptr, m_settings.connType, options.maxRows, *m_watch, cap);
            // A query stopped for its size ends as the stop makes it end.
            if (cap.held.tooLarge())
                return Status::failure(ResultTooLargeMessage);
            if (!read)
                return failed();
            if (keep)
                result.store = std::move(store);
        } else if (const std::uint64_t changed = run.affectedRows(); changed != std::uint64_t(-1)) {
            result.changedRows += std::int64_t(changed);
        }
        const int next = run.nextResult();
        if (next > 0)
            return failed();
        if (next < 0)
            return Status::success();
    }
}

// The results of a text the server took, in turn: the rows of the first or
// last one kept as the options say, the changed rows of the others counted.
Status MariaDbConnection::readTextResults(const QueryOptions &options, QueryResult &result, MariaDbResultCap &cap)
{
    Status status = Status::success();
    for (;;) {
        if (mysql_field_count(m_mysql) > 0) {
            MYSQL_RES *res = mysql_use_result(m_mysql);
            if (!res) {
                status = failure();
                break;
            }
            const bool keep = status && !m_cancelled && (options.kept == KeptResult::Last || !result.store);
            if (!keep) {
                while (mysql_fetch_row(res))
                    m_watch->markRow();
            } else {
                result.store = textRowsOf(res, m_settings.connType, options.maxRows, *m_watch, cap);
                if (cap.held.tooLarge())
                    status = Status::failure(ResultTooLargeMessage);
            }
            // The end of the rows and a failure in the middle of them look
            // alike; the error code tells them apart.
            const unsigned code = mysql_errno(m_mysql);
            if (code && status)
                status = failure(false);
            mysql_free_result(res);
            if (code) {
                if (lostLink(code))
                    dropLink();
                break;
            }
        } else {
            const my_ulonglong changed = mysql_affected_rows(m_mysql);
            if (changed != my_ulonglong(-1))
                result.changedRows += std::int64_t(changed);
        }
        if (!m_mysql)
            break;
        const int next = mysql_next_result(m_mysql);
        if (next > 0) {
            if (status)
                status = failure();
            break;
        }
        if (next < 0)
            break;
    }
    return status;
}

Status MariaDbConnection::runText(std::string_view sql, const QueryOptions &options, QueryResult &result)
{
    if (m_cancelled)
        return Status::failure(CancelledMessage);

    // A time-out is kept by a watch that asks the server to stop the
    // statement when the time is up.
    m_timeoutMs = options.timeoutMs;
    std::mutex watchLock;
    std::condition_variable watchWake;
    bool finished = false;
    std::thread watch;
    if (options.timeoutMs) {
        watch = std::thread([&, session = m_sessionId.load()] {
            std::unique_lock locker(watchLock);
            if (!watchWake.wait_for(locker, std::chrono::milliseconds(options.timeoutMs), [&] { return finished; })) {
                m_timedOut = true;
                locker.unlock();
                killOnServer(session, false);
            }
        });
    }
    const auto stopWatch = [&] {
        if (!watch.joinable())
            return;
        {
            std::lock_guard locker(watchLock);
            finished = true;
        }
        watchWake.notify_all();
        watch.join();
    };
    // The client library waits its time afresh for each read, and reads a
    // row whole before it hands it over: the link watch bounds both.
    WatchedCall call(m_watch.get(), options.timeoutMs, MaxRowBytes);
    // A result too large to keep: the server is asked to stop the query,
    // as at a time-out, and one that goes on sending is cut off shortly.
    MariaDbResultCap cap;
    std::thread stopper;
    cap.stop = [&] {
        m_watch->stopWithin(LinkWatch::Grace);
        stopper = std::thread([this, session = m_sessionId.load()] { killOnServer(session, false); });
    };
    // Every run that got as far as the server ends here: a link cut by the
    // watch says why (unless it was cut for the result's size), a cancel
    // that came meanwhile wins, and a kept result learns what can be edited.
    const auto finish = [&](Status status) {
        stopWatch();
        if (stopper.joinable())
            stopper.join();
        if (const std::optional<std::string> cut = call.end()) {
            dropLink();
            return Status::failure(cap.held.tooLarge() ? std::string(ResultTooLargeMessage) : *cut);
        }
        if (status && m_cancelled)
            status = Status::failure(CancelledMessage);
        if (status && result.store)
            decideEditing(*result.store);
        return status;
    };

    Status status = Status::success();
    if (!options.parameters.empty() || options.readOnly)
        return finish(*runBound(sql, options, result, false, cap));
    if (mariadb::isSelect(sql))
        if (std::optional<Status> bound = runBound(sql, options, result, true, cap))
            return finish(*bound);
    if (mysql_real_query(m_mysql, sql.data(), sql.size())) {
        // A text of blanks and comments runs nothing and keeps nothing.
        status = mysql_errno(m_mysql) == ER_EMPTY_QUERY ? Status::success() : failure();
        stopWatch();
        if (const std::optional<std::string> cut = call.end()) {
            dropLink();
            return Status::failure(*cut);
        }
        return status;
    }
    return finish(readTextResults(options, result, cap));
}

QueryResult MariaDbConnection::openTable(const ObjectRef &table, const QueryOptions &options)
{
    Call call(*this);
    QueryResult result;
    if (hasZero({table.schema, table.name})) {
        result.status = Status::failure(ZeroInNameMessage);
        return result;
    }
    return runWithInit("SELECT * FROM " + qualified(table.schema, table.name), options);
}

void MariaDbConnection::decideEditing(ResultStore &store)
{
    // One base table behind every column that comes from a table.
    std::string schema;
    std::string table;
    for (int i = 0; i < store.columnCount(); ++i) {
        const ResultColumn &column = store.column(i);
        if (column.originTable.empty())
            continue;
        if (table.empty()) {
            schema = column.originSchema;
            table = column.originTable;
        } else if (column.originTable != table || column.originSchema != schema) {
            return;
        }
    }
    if (table.empty() || schema.empty())
        return;
    std::vector<Row> kind;
    if (!select("SELECT TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
                    mariadb::literal(CellView::ofText(schema)) +
                    " AND TABLE_NAME = " + mariadb::literal(CellView::ofText(table)),
                kind) ||
        kind.empty() || kind[0][0] != "BASE TABLE")
        return;
    std::vector<FieldInfo> fields;
    if (!readFields(schema, table, fields))
        return;
    const auto fromTable = [&](const ResultColumn &column) {
        return column.originTable == table && column.originSchema == schema;
    };

    std::vector<const FieldInfo *> key;
    for (const FieldInfo &field : fields) {
        if (field.primaryKeyPosition > 0)
            key.push_back(&field);
    }
    if (key.empty())
        return;
    std::sort(key.begin(), key.end(), [](auto a, auto b) { return a->primaryKeyPosition < b->primaryKeyPosition; });
    EditTarget target{schema, table, {}, false};
    for (const FieldInfo *field : key) {
        int found = -1;
        for (int i = 0; i < store.columnCount() && found < 0; ++i) {
            if (fromTable(store.column(i)) && equalsIgnoreCase(store.column(i).originColumn, field->name))
                found = i;
        }
        if (found < 0)
            return;
        target.keyColumns.push_back(found);
    }

    // A column is edited through its first appearance; generated columns
    // are never edited.
    std::set<std::string> seen;
    for (int i = 0; i < store.columnCount(); ++i) {
        ResultColumn column = store.column(i);
        if (!fromTable(column))
            continue;
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo &f) {
            return equalsIgnoreCase(f.name, column.originColumn);
        });
        if (field == fields.end() || field->generated != GeneratedKind::None)
            continue;
        std::string folded = field->name;
        for (char &c : folded)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (!seen.insert(folded).second)
            continue;
        column.editable = true;
        store.setColumn(i, std::move(column));
    }
    store.setEditTarget(std::move(target));
}

// --- Posting cached updates -------------------------------------------------------------

PostReport MariaDbConnection::postChanges(ResultStore &store)
{
    Call call(*this);
    CachedPost post(store, postsTogether());
    if (post.nothingPending())
        return {};
    if (const Status status = ready(); !status)
        return post.failAll(status.message);
    const std::optional<EditTarget> target = store.editTarget();
    if (!target)
        return post.failAll(NotEditableMessage);

    // One transaction around the post and a savepoint around each row.
    // Inside the user's own transaction the post is a savepoint of it:
    // START TRANSACTION there would commit the user's work unasked.
    const bool own = !(m_mysql->server_status & SERVER_STATUS_IN_TRANS);
    PostSteps steps;
    steps.begin = [&] { return exec(own ? "START TRANSACTION" : "SAVEPOINT zelmora_post"); };
    steps.beginRow = [&] { return m_cancelled ? Status::failure(CancelledMessage) : exec("SAVEPOINT zelmora_row"); };
    steps.writeRow = [&](const PendingRow &row, std::vector<std::optional<CellValue>> &refreshed) {
        return postRow(store, *target, row, refreshed);
    };
    steps.undoRow = [&] {
        if (!m_mysql) // the link broke: nothing of this post went in
            return false;
        exec("ROLLBACK TO SAVEPOINT zelmora_row");
        return true;
    };
    steps.commit = [&] {
        const Status commit = exec(own ? "COMMIT" : "RELEASE SAVEPOINT zelmora_post");
        if (!commit && m_mysql)
            exec(own ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT zelmora_post");
        return commit;
    };
    return post.run(steps);
}

Status MariaDbConnection::postRow(const ResultStore &store, const EditTarget &target, const PendingRow &row,
                                  std::vector<std::optional<CellValue>> &refreshed)
{
    const std::string table = qualified(target.schema, target.table);
    const auto columnName = [&](int column) { return *quoteIdentifier(store.column(column).originColumn); };
    const auto keyCondition = [&] {
        std::string condition;
        for (std::size_t i = 0; i < target.keyColumns.size(); ++i)
            condition += (i ? " AND " : "") + columnName(target.keyColumns[i]) + " <=> ?";
        return condition;
    };
    const auto statementFailure = [this](const Prepared &stmt) {
        if (lostLink(stmt.errorCode()))
            return failure();
        return Status::failure(stmt.errorText(), int(stmt.errorCode()));
    };

    std::vector<CellView> newKey; // how the row is found after the post
    if (row.status == drsDelete) {
        Prepared stmt;
        if (!stmt.prepare(m_mysql, "DELETE FROM " + table + " WHERE " + keyCondition()) ||
            !stmt.execute(row.keyValues))
            return statementFailure(stmt);
        return Status::success(); // a row that is gone already is as good as deleted
    }
    if (row.status == drsUpdate) {
        if (row.changes.empty())
            return Status::success();
        std::string sql = "UPDATE " + table + " SET ";
        std::vector<CellView> values;
        for (std::size_t i = 0; i < row.changes.size(); ++i) {
            sql += (i ? ", " : "") + columnName(row.changes[i].first) + " = ?";
            values.push_back(row.changes[i].second);
        }
        sql += " WHERE " + keyCondition();
        values.insert(values.end(), row.keyValues.begin(), row.keyValues.end());
        Prepared stmt;
        if (!stmt.prepare(m_mysql, sql) || !stmt.execute(values))
            return statementFailure(stmt);
        if (stmt.affectedRows() == 0)
            return Status::failure(RowNotFoundMessage);
        newKey = keyAfterUpdate(target, row);
    } else { // inserted
        std::string names, marks;
        std::vector<CellView> values;
        for (std::size_t i = 0; i < row.changes.size(); ++i) {
            names += (i ? ", " : "") + columnName(row.changes[i].first);
            marks += i ? ", ?" : "?";
            values.push_back(row.changes[i].second);
        }
        Prepared stmt;
        if (!stmt.prepare(m_mysql, "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")") ||
            !stmt.execute(values))
            return statementFailure(stmt);
        // The key as written, or the number the server gave an
        // AUTO_INCREMENT key that was left out.
        for (int key : target.keyColumns) {
            if (const CellView *written = writtenValue(row, key))
                newKey.push_back(*written);
            else if (target.keyColumns.size() == 1 && stmt.insertId() != 0)
                newKey.push_back(CellView::ofInteger(std::int64_t(stmt.insertId())));
            else
                return Status::success(); // nothing to find it by; the values stay as written
        }
    }

    // Read the row back, so that the store shows what the server made of
    // the values (defaults, conversions, triggers, the new key).
    const std::vector<int> selected = editedTableColumns(store, target);
    std::string columns;
    for (std::size_t i = 0; i < selected.size(); ++i)
        columns += (i ? ", " : "") + columnName(selected[i]);
    if (selected.empty())
        return Status::success();
    std::string sql = "SELECT " + columns + " FROM " + table + " WHERE ";
    for (std::size_t i = 0; i < target.keyColumns.size(); ++i)
        sql += (i ? " AND " : "") + columnName(target.keyColumns[i]) + " <=> " + mariadb::literal(newKey[i]);
    if (mysql_real_query(m_mysql, sql.data(), sql.size()))
        return failure();
    MYSQL_RES *res = mysql_store_result(m_mysql);
    if (!res)
        return failure();
    if (MYSQL_ROW values = mysql_fetch_row(res)) {
        const unsigned long *lengths = mysql_fetch_lengths(res);
        const MYSQL_FIELD *fields = mysql_fetch_fields(res);
        refreshed.assign(std::size_t(store.columnCount()), std::nullopt);
        for (std::size_t i = 0; i < selected.size(); ++i) {
            mariadb::ValueForm form;
            columnOf(fields[i], form);
            refreshed[std::size_t(selected[i])] =
                CellValue(mariadb::cellFromText(form, values[i], values[i] ? lengths[i] : 0));
        }
    }
    mysql_free_result(res);
    return Status::success();
}

} // namespace korlib::drivers
