#include "OdbcDriver.h"

#include "ResultBounds.h"
#include "resultset/FieldTypes.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

// The driver manager's or driver's messages about a handle, in order.
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::string text;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {0};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, record, state, &native, message, sizeof message, &length)))
            break;
        if (!text.empty())
            text += "\n";
        text += reinterpret_cast<const char *>(message);
    }
    return text.empty() ? std::string("The ODBC call failed.") : text;
}

struct Statement {
    SQLHSTMT handle = SQL_NULL_HSTMT;
    explicit Statement(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle); }
    ~Statement()
    {
        if (handle)
            SQLFreeHandle(SQL_HANDLE_STMT, handle);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

// The data of a column of the current row, fetched in chunks as the C type
// the driver is asked for, up to a little past cap; nullopt for NULL. A
// text chunk ends in the zero the driver adds, so it holds one byte less
// than the buffer. What a failed chunk left stays as it is.
std::optional<std::string> columnData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, std::size_t cap)
{
    std::string value;
    char buffer[4096];
    const std::size_t room = cType == SQL_C_CHAR ? sizeof buffer - 1 : sizeof buffer;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, column, cType, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc))
            break;
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        const std::size_t got =
            (indicator == SQL_NO_TOTAL || indicator > SQLLEN(room)) ? room : std::size_t(indicator);
        value.append(buffer, got);
        if (rc == SQL_SUCCESS || value.size() > cap)
            break;
    }
    return value;
}

// The text of a column of the current row, cut at MaxValueBytes; nullopt
// for NULL.
std::optional<std::string> columnText(SQLHSTMT stmt, SQLUSMALLINT column)
{
    std::optional<std::string> text = columnData(stmt, column, SQL_C_CHAR, MaxValueBytes);
    if (text)
        cutValue(*text);
    return text;
}

// The bytes of a binary column of the current row as "0x…" hex text, cut
// at MaxValueBytes; nullopt for NULL.
std::optional<std::string> binaryText(SQLHSTMT stmt, SQLUSMALLINT column)
{
    const std::optional<std::string> bytes = columnData(stmt, column, SQL_C_BINARY, MaxValueBytes / 2);
    if (!bytes)
        return std::nullopt;
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    text.reserve(2 + 2 * bytes->size());
    for (const unsigned char c : *bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    cutValue(text);
    return text;
}

} // namespace

std::string odbcBracedValue(std::string_view value)
{
    std::string braced = "{";
    for (const char c : value) {
        braced += c;
        if (c == '}')
            braced += '}';
    }
    return braced + "}";
}

std::string odbcValue(std::string_view value)
{
    return value.find_first_of("[]{}(),;?*=!@ ") == std::string_view::npos ? std::string(value)
                                                                          : odbcBracedValue(value);
}

bool validDataSourceName(std::string_view name)
{
    // The characters ODBC does not allow in a data source's name, which
    // would also end or extend its field.
    return !name.empty() && name.size() <= 32 && name.find_first_of("[]{}(),;?*=!@\\") == std::string_view::npos;
}

std::string odbcConnectionString(const ConnectionSettings &settings)
{
    const auto value = [](std::string_view text) { return odbcValue(text); };
    std::string text;
    if (!settings.dataSourceName.empty())
        text += "DSN=" + settings.dataSourceName + ";";
    if (!settings.user.empty())
        text += "UID=" + value(settings.user) + ";";
    if (!settings.password.empty())
        text += "PWD=" + value(settings.password) + ";";
    return text;
}

std::unique_ptr<DriverConnection> OdbcDriver::open(const ConnectionSettings &settings, Status &status)
{
    if (settings.dataSourceName.empty()) {
        status = Status::failure("Choose the ODBC data source to connect to.");
        return nullptr;
    }
    if (!validDataSourceName(settings.dataSourceName)) {
        status = Status::failure("\"" + settings.dataSourceName + "\" is not a valid ODBC data source name.");
        return nullptr;
    }
    return OdbcConnection::connect(odbcConnectionString(settings), settings.connectTimeout, status);
}

std::unique_ptr<DriverConnection> openOdbcConnectionString(const std::string &connectionString, Status &status)
{
    if (connectionString.empty()) {
        status = Status::failure("Give the ODBC connection string of the source.");
        return nullptr;
    }
    // An import types its columns by what the source declares, so the
    // columns come with the field types of their SQL types.
    return OdbcConnection::connectSystem<OdbcConnection>(connectionString, 0, libkorInterface::ccODBC, status);
}

bool OdbcConnection::connectHandles(const std::string &text, int connectTimeout, int port, SQLHENV &env, SQLHDBC &dbc,
                                    std::unique_ptr<LinkWatch> &watch, Status &status)
{
    env = SQL_NULL_HENV;
    dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        status = Status::failure("The ODBC driver manager could not be started.");
        return false;
    }
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const int seconds = connectTimeout > 0 ? connectTimeout : DefaultOpenSeconds;
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLLEN(seconds)), 0);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // The driver's login timeout bounds each wait for the server, not the
    // sign-in: the watch ends one that goes on past it.
    auto linkWatch = std::make_unique<LinkWatch>(port);
    SQLRETURN rc = SQL_ERROR;
    LinkWatch::Cut cut = LinkWatch::Cut::None;
    {
        std::lock_guard turn(LinkWatch::openLock());
        linkWatch->snapshot();
        linkWatch->begin(LinkWatch::Clock::now() + std::chrono::seconds(seconds) + LinkWatch::Grace, MaxRowBytes);
        rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(const_cast<char *>(text.c_str())),
                              SQLSMALLINT(text.size()), out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
        cut = linkWatch->end();
        if (SQL_SUCCEEDED(rc))
            linkWatch->find();
    }
    if (!SQL_SUCCEEDED(rc)) {
        status = cut == LinkWatch::Cut::None
                     ? Status::failure(diagnostics(SQL_HANDLE_DBC, dbc))
                     : Status::failure("The server did not complete the sign-in within " + std::to_string(seconds) +
                                       " seconds; the connection was closed.");
        // The server turned the account or its password down: state 28000,
        // or SQL Server's own number for it (FreeTDS gives it as 42000).
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        for (SQLSMALLINT record = 1; record <= 8 && !status.refused &&
                                     SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_DBC, dbc, record, state, &native, nullptr,
                                                                 0, &length));
             ++record)
            status.refused = std::string_view(reinterpret_cast<const char *>(state)) == "28000" || native == 18456;
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        env = SQL_NULL_HENV;
        dbc = SQL_NULL_HDBC;
        return false;
    }
    watch = std::move(linkWatch);
    status = Status::success();
    return true;
}

void OdbcConnection::readDataSourceInfo()
{
    SQLCHAR info[256] = {0};
    SQLSMALLINT length = 0;
    std::string name, version;
    if (SQL_SUCCEEDED(SQLGetInfo(m_dbc, SQL_DBMS_NAME, info, sizeof info, &length)))
        name = reinterpret_cast<const char *>(info);
    if (SQL_SUCCEEDED(SQLGetInfo(m_dbc, SQL_DBMS_VER, info, sizeof info, &length)))
        version = reinterpret_cast<const char *>(info);
    m_version = name.empty() ? version : version.empty() ? name : name + " " + version;
    if (SQL_SUCCEEDED(SQLGetInfo(m_dbc, SQL_IDENTIFIER_QUOTE_CHAR, info, sizeof info, &length)))
        m_quote = reinterpret_cast<const char *>(info);
    if (m_quote == " ") // the data source quotes no names
        m_quote.clear();
    if (SQL_SUCCEEDED(SQLGetInfo(m_dbc, SQL_SEARCH_PATTERN_ESCAPE, info, sizeof info, &length)))
        m_escape = reinterpret_cast<const char *>(info);
}

std::unique_ptr<DriverConnection> OdbcConnection::connect(const std::string &text, int connectTimeout, Status &status)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    std::unique_ptr<LinkWatch> watch;
    if (!connectHandles(text, connectTimeout, 0, env, dbc, watch, status))
        return nullptr;
    std::unique_ptr<OdbcConnection> connection(new OdbcConnection(env, dbc));
    connection->m_watch = std::move(watch);
    connection->readDataSourceInfo();
    return connection;
}

OdbcConnection::~OdbcConnection() { close(); }

// The text of a metadata argument that names exactly one object: the
// driver's search-pattern escape put before "_" and "%" (and itself).
std::string OdbcConnection::exactPattern(const std::string &name) const
{
    if (m_escape.empty())
        return name;
    std::string pattern;
    for (const char c : name) {
        if (c == '_' || c == '%' || c == m_escape.front())
            pattern += m_escape;
        pattern += c;
    }
    return pattern;
}

Status OdbcConnection::listCatalogs(std::vector<std::string> &catalogs)
{
    catalogs.clear();
    // The catalogue's rows are not marked one by one: the whole listing
    // may bring as much as one result.
    WatchedCall call(*this, timeoutMsOf({}), MaxResultBytes);
    Statement list(m_dbc);
    char all[] = SQL_ALL_CATALOGS;
    char none[] = "";
    if (!SQL_SUCCEEDED(SQLTables(list.handle, reinterpret_cast<SQLCHAR *>(all), SQL_NTS,
                                 reinterpret_cast<SQLCHAR *>(none), 0, reinterpret_cast<SQLCHAR *>(none), 0, nullptr,
                                 0)))
        return Status::failure(diagnostics(SQL_HANDLE_STMT, list.handle));
    while (SQL_SUCCEEDED(SQLFetch(list.handle)))
        if (const std::optional<std::string> name = columnText(list.handle, 1); name && !name->empty() &&
            std::find(catalogs.begin(), catalogs.end(), *name) == catalogs.end())
            catalogs.push_back(*name);
    if (std::optional<Status> cut = call.end())
        return *cut;
    std::sort(catalogs.begin(), catalogs.end());
    return Status::success();
}

std::string OdbcConnection::currentCatalog()
{
    SQLCHAR name[512] = {};
    SQLINTEGER length = 0;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(m_dbc, SQL_ATTR_CURRENT_CATALOG, name, SQLINTEGER(sizeof name - 1), &length)))
        return {};
    return std::string(reinterpret_cast<const char *>(name));
}

namespace {

// A metadata call's catalog argument: the catalog the connection works in,
// or none where the driver names none. A driver that has catalogs (MariaDB's:
// its databases) otherwise lists the objects of every one, each without a
// schema: they would all land in the default schema, and each be asked for
// its fields and keys in the current catalog, where it is not.
struct CatalogArgument {
    explicit CatalogArgument(std::string name) : text(std::move(name)) {}
    SQLCHAR *name() { return text.empty() ? nullptr : reinterpret_cast<SQLCHAR *>(text.data()); }
    SQLSMALLINT length() const { return text.empty() ? 0 : SQL_NTS; }
    std::string text;
};

} // namespace

Status OdbcConnection::listSchemas(std::vector<SchemaInfo> &schemas)
{
    schemas.clear();
    // The schemas of the tables and views there are; a data source without
    // schemas (a file database, say) has its objects under one.
    std::vector<std::string> names;
    CatalogArgument catalog(currentCatalog());
    WatchedCall call(*this, timeoutMsOf({}), MaxResultBytes);
    Statement list(m_dbc);
    if (!SQL_SUCCEEDED(SQLTables(list.handle, catalog.name(), catalog.length(), nullptr, 0, nullptr, 0, nullptr, 0)))
        return Status::failure(diagnostics(SQL_HANDLE_STMT, list.handle));
    bool unnamed = false;
    while (SQL_SUCCEEDED(SQLFetch(list.handle))) {
        const std::string type = columnText(list.handle, 4).value_or("");
        if (type != "TABLE" && type != "VIEW")
            continue;
        const std::optional<std::string> schema = columnText(list.handle, 2);
        if (!schema || schema->empty())
            unnamed = true;
        else if (std::find(names.begin(), names.end(), *schema) == names.end())
            names.push_back(*schema);
    }
    if (std::optional<Status> cut = call.end())
        return *cut;
    std::sort(names.begin(), names.end());
    if (names.empty() || unnamed)
        schemas.push_back({DefaultSchema, {}});
    for (const std::string &name : names)
        schemas.push_back({name, {}});
    return Status::success();
}

Status OdbcConnection::listSchema(const std::string &schema, SchemaContents &contents)
{
    contents = SchemaContents{};
    // Tables and views of the schema; the default one stands for the
    // objects that have none.
    const bool unnamed = schema == DefaultSchema;
    const std::string pattern = exactPattern(schema);
    CatalogArgument catalog(currentCatalog());
    WatchedCall call(*this, timeoutMsOf({}), MaxResultBytes);
    Statement tables(m_dbc);
    if (!SQL_SUCCEEDED(SQLTables(tables.handle, catalog.name(), catalog.length(),
                                 unnamed ? nullptr : reinterpret_cast<SQLCHAR *>(const_cast<char *>(pattern.c_str())),
                                 unnamed ? 0 : SQL_NTS, nullptr, 0, nullptr, 0)))
        return Status::failure(diagnostics(SQL_HANDLE_STMT, tables.handle));
    while (SQL_SUCCEEDED(SQLFetch(tables.handle))) {
        const std::optional<std::string> owner = columnText(tables.handle, 2);
        if (unnamed && owner && !owner->empty())
            continue;
        const std::string name = columnText(tables.handle, 3).value_or("");
        const std::string type = columnText(tables.handle, 4).value_or("");
        const std::string remarks = columnText(tables.handle, 5).value_or("");
        if (type == "VIEW") {
            ViewInfo view;
            view.name = name;
            view.facts.comment = remarks;
            contents.views.push_back(std::move(view));
        } else if (type == "TABLE") {
            TableInfo table;
            table.name = name;
            table.comment = remarks;
            contents.tables.push_back(std::move(table));
        }
    }
    const auto fieldsOf = [&](const std::string &table, std::vector<FieldInfo> &fields) {
        Statement columns(m_dbc);
        const std::string tablePattern = exactPattern(table);
        if (!SQL_SUCCEEDED(SQLColumns(columns.handle, nullptr, 0,
                                      unnamed ? nullptr
                                              : reinterpret_cast<SQLCHAR *>(const_cast<char *>(pattern.c_str())),
                                      unnamed ? 0 : SQL_NTS,
                                      reinterpret_cast<SQLCHAR *>(const_cast<char *>(tablePattern.c_str())), SQL_NTS,
                                      nullptr, 0)))
            return;
        while (SQL_SUCCEEDED(SQLFetch(columns.handle))) {
            FieldInfo field;
            field.name = columnText(columns.handle, 4).value_or("");
            field.declaredType = columnText(columns.handle, 6).value_or("");
            field.notNull = columnText(columns.handle, 11).value_or("1") == "0";
            field.defaultValue = columnText(columns.handle, 13);
            field.comment = columnText(columns.handle, 12).value_or("");
            fields.push_back(std::move(field));
        }
    };
    for (TableInfo &table : contents.tables) {
        fieldsOf(table.name, table.fields);
        keysOf(unnamed ? std::string() : schema, table);
    }
    for (ViewInfo &view : contents.views)
        fieldsOf(view.name, view.fields);
    if (std::optional<Status> cut = call.end())
        return *cut;
    return Status::success();
}

namespace {

// The text of an ODBC referential rule (SQL_CASCADE ...); empty for none.
std::string ruleText(const std::optional<std::string> &rule)
{
    if (!rule || rule->empty())
        return {};
    switch (std::atoi(rule->c_str())) {
    case SQL_CASCADE: return "CASCADE";
    case SQL_RESTRICT: return "RESTRICT";
    case SQL_SET_NULL: return "SET NULL";
    case SQL_NO_ACTION: return "NO ACTION";
    case SQL_SET_DEFAULT: return "SET DEFAULT";
    default: return {};
    }
}

} // namespace

void OdbcConnection::keysOf(const std::string &schema, TableInfo &table)
{
    // The metadata calls take names as they are, not as patterns.
    std::string owner = schema;
    std::string name = table.name;
    SQLCHAR *ownerArgument = owner.empty() ? nullptr : reinterpret_cast<SQLCHAR *>(owner.data());
    const SQLSMALLINT ownerLength = owner.empty() ? 0 : SQL_NTS;
    {
        Statement keys(m_dbc);
        if (SQL_SUCCEEDED(SQLPrimaryKeys(keys.handle, nullptr, 0, ownerArgument, ownerLength,
                                         reinterpret_cast<SQLCHAR *>(name.data()), SQL_NTS)))
            while (SQL_SUCCEEDED(SQLFetch(keys.handle))) {
                const std::string column = columnText(keys.handle, 4).value_or("");
                const int position = std::atoi(columnText(keys.handle, 5).value_or("0").c_str());
                for (FieldInfo &field : table.fields)
                    if (field.name == column)
                        field.primaryKeyPosition = position;
            }
    }
    // Each foreign key comes as one row per column, its key sequence
    // starting again at 1.
    Statement keys(m_dbc);
    if (!SQL_SUCCEEDED(SQLForeignKeys(keys.handle, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, ownerArgument,
                                      ownerLength, reinterpret_cast<SQLCHAR *>(name.data()), SQL_NTS)))
        return;
    while (SQL_SUCCEEDED(SQLFetch(keys.handle))) {
        const std::optional<std::string> referencedSchema = columnText(keys.handle, 2);
        const std::string referencedTable = columnText(keys.handle, 3).value_or("");
        const std::string referencedColumn = columnText(keys.handle, 4).value_or("");
        const std::string column = columnText(keys.handle, 8).value_or("");
        const int sequence = std::atoi(columnText(keys.handle, 9).value_or("1").c_str());
        const std::optional<std::string> onUpdate = columnText(keys.handle, 10);
        const std::optional<std::string> onDelete = columnText(keys.handle, 11);
        const std::string keyName = columnText(keys.handle, 12).value_or("");
        if (table.foreignKeys.empty() || sequence <= 1 || table.foreignKeys.back().name != keyName ||
            table.foreignKeys.back().referencedTable != referencedTable) {
            ForeignKeyInfo key;
            key.id = int(table.foreignKeys.size());
            key.name = keyName;
            key.referencedTable = referencedTable;
            if (referencedSchema && *referencedSchema != schema)
                key.referencedSchema = *referencedSchema;
            key.onUpdate = ruleText(onUpdate);
            key.onDelete = ruleText(onDelete);
            table.foreignKeys.push_back(std::move(key));
        }
        table.foreignKeys.back().columns.push_back(column);
        table.foreignKeys.back().referencedColumns.push_back(referencedColumn);
    }
}

namespace {

// The field type of a result column of this SQL type, and whether its
// values are read as whole numbers or as reals.
struct ColumnKind {
    resultset::TCMDatasetFieldType fieldType = resultset::FieldType::String;
    bool integer = false, real = false, binary = false;
};

ColumnKind columnKindOf(SQLSMALLINT dataType)
{
    using namespace resultset;
    switch (dataType) {
    case SQL_BIT: return {FieldType::Bool, true, false};
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER: return {FieldType::Int, true, false};
    case SQL_BIGINT: return {FieldType::Int64, true, false};
    case SQL_REAL: return {FieldType::Float, false, true};
    case SQL_FLOAT:
    case SQL_DOUBLE: return {FieldType::Double, false, true};
    // Exact numbers keep every digit as text; their type still says number.
    case SQL_DECIMAL:
    case SQL_NUMERIC: return {FieldType::Double, false, false};
    case SQL_TYPE_DATE: return {FieldType::Date};
    case SQL_TYPE_TIME:
    case -154: return {FieldType::Time}; // SQL_SS_TIME2
    case -155: return {FieldType::DateTimeWithTimeZone}; // SQL_SS_TIMESTAMPOFFSET
    case SQL_TYPE_TIMESTAMP: return {FieldType::DateTime};
    case SQL_GUID: return {FieldType::GUID};
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return {FieldType::Binary, false, false, true};
    default: return {};
    }
}

} // namespace

std::uint32_t OdbcConnection::timeoutMsOf(const QueryOptions &options) const
{
    return options.timeoutMs > 0 ? options.timeoutMs : std::uint32_t(m_statementTimeout) * 1000;
}

Status OdbcConnection::runText(std::string_view sql, const QueryOptions &options, QueryResult &result)
{
    Statement stmt(m_dbc);

    const std::uint32_t timeoutMs = timeoutMsOf(options);
    if (timeoutMs > 0)
        SQLSetStmtAttr(stmt.handle, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN((timeoutMs + 999) / 1000)),
                       0);
    // The bound values stay where they are until the statement has run.
    const std::vector<BoundValue> &values = options.parameters;
    std::vector<SQLLEN> lengths(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const BoundValue &value = values[i];
        const auto number = SQLUSMALLINT(i + 1);
        SQLRETURN bound = SQL_SUCCESS;
        if (const auto *whole = std::get_if<std::int64_t>(&value)) {
            bound = SQLBindParameter(stmt.handle, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                     const_cast<std::int64_t *>(whole), 0, nullptr);
        } else if (const auto *real = std::get_if<double>(&value)) {
            bound = SQLBindParameter(stmt.handle, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                     const_cast<double *>(real), 0, nullptr);
        } else if (const auto *text = std::get_if<std::string>(&value)) {
            lengths[i] = SQLLEN(text->size());
            // SQL Server keeps text the user types as national characters.
            const SQLSMALLINT sqlType = m_connType == ccMSSQL ? SQL_WVARCHAR : SQL_VARCHAR;
            bound = SQLBindParameter(stmt.handle, number, SQL_PARAM_INPUT, SQL_C_CHAR, sqlType,
                                     std::max<SQLULEN>(text->size(), 1), 0, const_cast<char *>(text->data()),
                                     lengths[i], &lengths[i]);
        } else {
            lengths[i] = SQL_NULL_DATA;
            bound = SQLBindParameter(stmt.handle, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                     &lengths[i]);
        }
        if (!SQL_SUCCEEDED(bound))
            return Status::failure(diagnostics(SQL_HANDLE_STMT, stmt.handle));
    }
    // Stop (cancel()) reaches the statement until its rows are read.
    // FreeTDS reads a row whole, one row at a time; other drivers may read
    // a whole result before the first row is fetched.
    WatchedCall call(*this, timeoutMs, m_connType == ccMSSQL ? MaxRowBytes : MaxResultBytes);
    struct Running {
        std::atomic<SQLHSTMT> &running;
        Running(std::atomic<SQLHSTMT> &at, SQLHSTMT stmt) : running(at) { running = stmt; }
        ~Running() { running = SQL_NULL_HSTMT; }
    } running(m_running, stmt.handle);
    const std::string text(sql);
    const SQLRETURN rc = SQLExecDirect(stmt.handle, reinterpret_cast<SQLCHAR *>(const_cast<char *>(text.c_str())),
                                       SQLINTEGER(text.size()));
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        return call.end().value_or(Status::failure(diagnostics(SQL_HANDLE_STMT, stmt.handle)));
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt.handle, &columns);
    if (columns <= 0) {
        if (std::optional<Status> cut = call.end())
            return *cut;
        SQLLEN changed = 0;
        SQLRowCount(stmt.handle, &changed);
        result.changedRows += changed > 0 ? changed : 0;
        return Status::success();
    }
    std::vector<resultset::ResultColumn> definitions(static_cast<std::size_t>(columns));
    std::vector<ColumnKind> kinds(static_cast<std::size_t>(columns));
    for (SQLSMALLINT i = 0; i < columns; ++i) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(stmt.handle, SQLUSMALLINT(i + 1), name, sizeof name, &nameLength, &dataType, &size, &digits,
                       &nullable);
        resultset::ResultColumn &column = definitions[std::size_t(i)];
        column.name = column.displayName = reinterpret_cast<const char *>(name);
        column.fieldType = resultset::FieldType::String;
        column.length = std::int64_t(size);
        if (m_typedColumns) {
            kinds[std::size_t(i)] = columnKindOf(dataType);
            column.fieldType = kinds[std::size_t(i)].fieldType;
            if (dataType == SQL_DECIMAL || dataType == SQL_NUMERIC) {
                column.precision = int(std::min<SQLULEN>(size, 1000));
                column.scale = std::clamp(int(digits), 0, column.precision);
            }
            SQLCHAR typeName[128] = {0};
            SQLSMALLINT typeLength = 0;
            if (SQL_SUCCEEDED(SQLColAttribute(stmt.handle, SQLUSMALLINT(i + 1), SQL_DESC_TYPE_NAME, typeName,
                                              sizeof typeName, &typeLength, nullptr)))
                column.declaredType = reinterpret_cast<const char *>(typeName);
        }
    }
    auto store = std::make_unique<resultset::ResultStore>(std::move(definitions), m_connType);
    std::vector<std::optional<std::string>> texts(static_cast<std::size_t>(columns));
    std::vector<resultset::CellView> cells(static_cast<std::size_t>(columns));
    std::uint64_t rows = 0;
    std::size_t held = 0; // bytes the store holds, near enough
    bool tooLarge = false, rowsLeft = false;
    SQLRETURN fetched = SQL_SUCCESS;
    for (;;) {
        if ((options.maxRows && rows >= options.maxRows) || (tooLarge = held > MaxResultBytes)) {
            rowsLeft = true;
            break;
        }
        if (!SQL_SUCCEEDED(fetched = SQLFetch(stmt.handle)))
            break;
        for (SQLSMALLINT i = 0; i < columns; ++i) {
            const ColumnKind &kind = kinds[std::size_t(i)];
            const auto at = SQLUSMALLINT(i + 1);
            resultset::CellView &cell = cells[std::size_t(i)];
            held += sizeof cell;
            if (kind.integer || kind.real) {
                SQLLEN indicator = 0;
                std::int64_t whole = 0;
                double real = 0;
                const SQLRETURN got = kind.integer
                                          ? SQLGetData(stmt.handle, at, SQL_C_SBIGINT, &whole, 0, &indicator)
                                          : SQLGetData(stmt.handle, at, SQL_C_DOUBLE, &real, 0, &indicator);
                if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA) {
                    cell = kind.integer ? resultset::CellView::ofInteger(whole) : resultset::CellView::ofFloat(real);
                    continue;
                }
                // A value its column's declared type does not hold (SQLite
                // keeps any value in any column, and its driver gives such a
                // one as a null number) is kept as its text, not lost; a
                // null reads as a null text.
            }
            texts[std::size_t(i)] = kind.binary ? binaryText(stmt.handle, at) : columnText(stmt.handle, at);
            cell = texts[std::size_t(i)] ? resultset::CellView::ofText(*texts[std::size_t(i)])
                                         : resultset::CellView::null();
            if (texts[std::size_t(i)])
                held += texts[std::size_t(i)]->size();
        }
        store->appendRow(cells);
        ++rows;
        call.markRow();
    }
    if (rowsLeft) {
        // The rest is not read: the server is told to stop sending it, and
        // one that goes on is cut off. The rows kept are whole.
        // The grace is set first: the cancel waits here for the server.
        if (m_watch)
            m_watch->stopWithin(LinkWatch::Grace);
        SQLCancel(stmt.handle);
        SQLFreeStmt(stmt.handle, SQL_CLOSE);
        call.end();
        if (tooLarge)
            return Status::failure(ResultTooLargeMessage);
        result.store = std::move(store);
        return Status::success();
    }
    // A fetch that fails (the link cut mid-result, a reply the driver cannot
    // read) fails the run: the rows read so far are not all there are.
    if (!SQL_SUCCEEDED(fetched) && fetched != SQL_NO_DATA)
        return call.end().value_or(Status::failure(diagnostics(SQL_HANDLE_STMT, stmt.handle)));
    // A driver that takes a link lost mid-result for the result's end says
    // so when asked for what follows it.
    if (SQLMoreResults(stmt.handle) == SQL_ERROR)
        return call.end().value_or(Status::failure(diagnostics(SQL_HANDLE_STMT, stmt.handle)));
    if (std::optional<Status> cut = call.end())
        return *cut;
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (SQL_SUCCEEDED(SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE)
        return Status::failure("The connection to the server was lost while the result was read.");
    result.store = std::move(store);
    return Status::success();
}

QueryResult OdbcConnection::run(std::string_view sql, const QueryOptions &options)
{
    return runAfterInitCommands(sql, options, [this](std::string_view text, const QueryOptions &o, QueryResult &r) {
        return runText(text, o, r);
    });
}

std::string OdbcConnection::quotedName(const std::string &name) const
{
    std::string text = m_quote;
    for (const char c : name) {
        text += c;
        if (!m_quote.empty() && c == m_quote.front())
            text += c;
    }
    return text + m_quote;
}

QueryResult OdbcConnection::openTable(const ObjectRef &table, const QueryOptions &options)
{
    const auto quoted = [this](const std::string &name) { return quotedName(name); };
    const bool schema = !table.schema.empty() && table.schema != DefaultSchema;
    return run("SELECT * FROM " + (schema ? quoted(table.schema) + "." : std::string()) + quoted(table.name),
               options);
}

PostReport OdbcConnection::postChanges(resultset::ResultStore &store)
{
    CachedPost post(store);
    return post.failAll(NotEditableMessage);
}

void OdbcConnection::cancel()
{
    // A server that goes on sending after the cancel is cut off shortly.
    if (SQLHSTMT running = m_running) {
        if (m_watch)
            m_watch->stopWithin(LinkWatch::Grace);
        SQLCancel(running);
    }
}

void OdbcConnection::close()
{
    if (m_dbc) {
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = SQL_NULL_HDBC;
    }
    if (m_env) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = SQL_NULL_HENV;
    }
}

std::optional<std::vector<OdbcListEntry>> odbcDataSourcesOrDrivers(bool drivers, std::string &error)
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        error = "The ODBC driver manager could not be started.";
        return std::nullopt;
    }
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    std::vector<OdbcListEntry> entries;
    SQLCHAR name[512];
    SQLCHAR description[1024];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        const SQLRETURN result =
            drivers ? SQLDrivers(env, direction, name, SQLSMALLINT(sizeof name), &nameLength, description,
                                 SQLSMALLINT(sizeof description), &descriptionLength)
                    : SQLDataSources(env, direction, name, SQLSMALLINT(sizeof name), &nameLength, description,
                                     SQLSMALLINT(sizeof description), &descriptionLength);
        if (!SQL_SUCCEEDED(result))
            break;
        entries.push_back({reinterpret_cast<const char *>(name), reinterpret_cast<const char *>(description)});
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return entries;
}

} // namespace korlib::drivers
