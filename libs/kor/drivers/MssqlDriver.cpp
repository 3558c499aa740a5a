/*
 * Picks an ODBC driver for SQL Server, writes the connection string that driver understands, opens
 * the connection and reads the server's catalogue through it. MssqlDriver::open chains the first
 * steps and runs the user's initial queries before it hands the connection out. listSchema runs
 * one catalogue statement after another and hangs their rows on the tables and views the first one
 * found, so that one has to stay first. The statements and the code that reads them are tied by
 * column number and by row order. A read-only run takes place in a transaction that is rolled back
 * afterwards.
 */
#include "MssqlDriver.h"

#include "ConnectionParameters.h"
#include "statementparser/StatementParser.h"
#include "text/Identifiers.h"

#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// the bytes of non-ASCII text are where char is signed.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The argument may be a registered name or a library's path, since sqlServerDriverFor returns
// either: "FreeTDS" matches by the first test, "/usr/lib/odbc/libtdsodbc.so" by the second. A
// driver that matches neither is treated as Microsoft's, with its keywords and its quoting.
bool isFreeTds(const std::string &driver)
{
    const std::string name = lower(driver);
    return name.find("freetds") != std::string::npos || name.find("libtdsodbc") != std::string::npos;
}

// Where Debian's tdsodbc puts FreeTDS's ODBC driver, by architecture.
std::string freeTdsLibrary()
{
    for (const char *folder : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/",
                               "/usr/lib/i386-linux-gnu/odbc/", "/usr/lib/odbc/"}) {
        const std::string path = std::string(folder) + "libtdsodbc.so";
        if (std::filesystem::exists(path))
            return path;
    }
    return {};
}

// FreeTDS checks a server's certificate only for a server named in a
// section of freetds.conf that gives its "ca file"; a connection made from
// the editor's settings is never checked, so it is not made encrypted
// unless the certificate is trusted as it is.
const char *const FreeTdsUncheckedMessage =
    "FreeTDS's ODBC driver cannot check the server's certificate on a connection made from these settings. Turn "
    "on Trust Server Certificate to encrypt without the check, or choose Microsoft's ODBC Driver 18 for SQL "
    "Server, which checks it.";

// Null means that the kind is not an Azure one; sqlServerConnectionString uses that as its test
// and the name in its message.
const char *azureKindName(int kind)
{
    switch (kind) {
    case AuthTypeActiveDirectoryPassword_MSSQL: return "Active Directory - Password";
    case AuthTypeActiveDirectoryIntegrated_MSSQL: return "Active Directory - Integrated";
    case AuthTypeActiveDirectoryInteractive_MSSQL: return "Active Directory - Interactive";
    case AuthTypeActiveDirectoryMsi_MSSQL: return "Active Directory - Managed Identity";
    case AuthTypeActiveDirectoryServicePrincipal_MSSQL: return "Active Directory - Service Principal";
    default: return nullptr;
    }
}

// SQL Server's own port, the default instance's; a named instance has a port
// of its own, which the host's Browser service tells.
constexpr int DefaultInstancePort = 1433;

// The instance a host names ("host\instance"); empty when it names none.
std::string instanceOf(const std::string &host)
{
    // "db1\SALES" gives "SALES". A host that ends in the backslash gives an empty name and so
    // counts as naming no instance.
    const std::size_t slash = host.find('\\');
    return slash == std::string::npos ? std::string() : host.substr(slash + 1);
}

// Whether the instance is looked up through the host's Browser: a named
// instance with no port of its own (the default port counts as none).
bool looksUpInstance(const ConnectionSettings &settings)
{
    // With the host "db1\SALES", port 0 or 1433 leads to a lookup, while 50123 is used as given. A
    // plain "db1" is not looked up, so its port 1433 is still written to the connection string.
    return !instanceOf(settings.host).empty() && (settings.port <= 0 || settings.port == DefaultInstancePort);
}

// FreeTDS's words when nothing answers at the address it was given, also
// when no SQL Server Browser on the host answers for the instance named.
constexpr const char *ServerUnavailableText = "Adaptive Server is unavailable or does not exist";

// The driver's refusal, said as what it means when the host names an
// instance ("host\instance") without a port: the instance was looked up
// through the host's Browser service and not found.
std::string instanceNotFound(const ConnectionSettings &settings, const std::string &message)
{
    // Other failures, such as a rejected password, pass through in the driver's own words.
    if (!looksUpInstance(settings) || message.find(ServerUnavailableText) == std::string::npos)
        return message;
    // looksUpInstance has already made sure that there is a backslash, so slash is a valid
    // position. One at the very start, as in "\SALES", means this machine.
    const std::size_t slash = settings.host.find('\\');
    const std::string host = slash == 0 ? std::string("127.0.0.1") : settings.host.substr(0, slash);
    return "The instance \"" + instanceOf(settings.host) + "\" was not found on the host \"" + host +
           "\": no SQL Server Browser service there answered for it. Check the instance's name and that the Browser "
           "service runs on the host (UDP port 1434), or give the instance's port instead. (" + message + ")";
}

// The text of column of row, empty for NULL.
std::string textAt(const resultset::ResultStore &store, std::int32_t row, int column)
{
    // Where NULL and an empty text must be told apart, the caller asks isNull itself, as
    // listSchema does for a column's default.
    return store.isNull(row, column) ? std::string() : store.text(row, column, resultset::TextForm::Full);
}

// Takes a flag in either form, a number or a word. NULL becomes an empty text and so reads as
// false, which is what a view without a visible module row gets for its module's flags.
bool truthAt(const resultset::ResultStore &store, std::int32_t row, int column)
{
    const std::string text = textAt(store, row, column);
    return text == "1" || lower(text) == "true";
}

// The declared type of a column as T-SQL writes it: length for the
// character and binary types (max for the unbounded ones; sys.columns
// counts bytes, two per national character), precision and scale for the
// exact numbers, the fraction's digits for the time types.
std::string declaredType(const std::string &type, int maxLength, int precision, int scale)
{
    const std::string t = lower(type);
    if (t == "varchar" || t == "char" || t == "varbinary" || t == "binary")
        return t + "(" + (maxLength < 0 ? std::string("max") : std::to_string(maxLength)) + ")";
    // An nvarchar(50) column has a max_length of 100 and comes out as nvarchar(50) again; -1 marks
    // the unbounded form and has to be tested before the halving.
    if (t == "nvarchar" || t == "nchar")
        return t + "(" + (maxLength < 0 ? std::string("max") : std::to_string(maxLength / 2)) + ")";
    if (t == "decimal" || t == "numeric")
        return t + "(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
    if (t == "time" || t == "datetime2" || t == "datetimeoffset")
        return t + "(" + std::to_string(scale) + ")";
    return t;
}

} // namespace

// ---- Catalogue statements: each takes the schema's name as its one value.

namespace {

// State 0 is a database that is online; HAS_DBACCESS drops those the login could not enter anyway.
const char *const DatabasesSql =
    "SELECT name FROM sys.databases WHERE state = 0 AND HAS_DBACCESS(name) = 1 ORDER BY name";

// The schemas of the fixed database roles (db_owner, db_datareader and the like) are owned by
// principals numbered from 16384 up, so the limit keeps them out of the list.
const char *const SchemasSql =
    "SELECT s.name FROM sys.schemas s WHERE s.name NOT IN ('sys', 'INFORMATION_SCHEMA', 'guest') "
    "AND s.principal_id < 16384 ORDER BY s.name";

// listSchema reads these columns by number, so a change in their order must be made there too. The
// outer joins keep tables, which have no module, and objects without a description. minor_id = 0
// picks the description of the object itself; other values belong to its columns.
const char *const ObjectsSql =
    "SELECT o.name, o.type, m.definition, CAST(ep.value AS nvarchar(4000)) FROM sys.objects o "
    "JOIN sys.schemas s ON s.schema_id = o.schema_id "
    "LEFT JOIN sys.sql_modules m ON m.object_id = o.object_id "
    "LEFT JOIN sys.extended_properties ep ON ep.major_id = o.object_id AND ep.minor_id = 0 "
    "AND ep.class = 1 AND ep.name = 'MS_Description' "
    "WHERE s.name = ? AND o.type IN ('U', 'V', 'P', 'FN', 'IF', 'TF') AND o.is_ms_shipped = 0 ORDER BY o.name";

// Types are joined on user_type_id, which is unique; system_type_id is shared between a base type
// and its aliases and would repeat columns. The order by column_id matters because the fields are
// appended as the rows come.
const char *const ColumnsSql =
    "SELECT o.name, c.name, t.name, c.max_length, c.precision, c.scale, c.is_nullable, dc.definition, "
    "c.is_computed FROM sys.columns c JOIN sys.objects o ON o.object_id = c.object_id "
    "JOIN sys.schemas s ON s.schema_id = o.schema_id JOIN sys.types t ON t.user_type_id = c.user_type_id "
    "LEFT JOIN sys.default_constraints dc ON dc.object_id = c.default_object_id "
    "WHERE s.name = ? AND o.type IN ('U', 'V') ORDER BY o.name, c.column_id";

// One row per key column. listSchema starts a new index when the name changes, so the rows of one
// index must stay together, and key_ordinal gives the columns their place in the key. Type 0 is a
// heap, which is no index, and included columns are not part of the key.
const char *const IndexesSql =
    "SELECT o.name, i.name, i.is_unique, i.is_primary_key, i.is_unique_constraint, i.has_filter, c.name, "
    "ic.is_descending_key FROM sys.indexes i JOIN sys.objects o ON o.object_id = i.object_id "
    "JOIN sys.schemas s ON s.schema_id = o.schema_id "
    "JOIN sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id "
    "JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
    "WHERE s.name = ? AND o.type = 'U' AND i.type > 0 AND ic.is_included_column = 0 "
    "ORDER BY o.name, i.name, ic.key_ordinal";

// One row per pair of columns, grouped by name in the same way as the indexes;
// constraint_column_id keeps the pairs of a composite key in their declared order.
const char *const ForeignKeysSql =
    "SELECT o.name, fk.name, pc.name, rs.name, ro.name, rc.name, fk.delete_referential_action_desc, "
    "fk.update_referential_action_desc FROM sys.foreign_keys fk "
    "JOIN sys.objects o ON o.object_id = fk.parent_object_id JOIN sys.schemas s ON s.schema_id = o.schema_id "
    "JOIN sys.foreign_key_columns fkc ON fkc.constraint_object_id = fk.object_id "
    "JOIN sys.columns pc ON pc.object_id = fkc.parent_object_id AND pc.column_id = fkc.parent_column_id "
    "JOIN sys.objects ro ON ro.object_id = fk.referenced_object_id "
    "JOIN sys.schemas rs ON rs.schema_id = ro.schema_id "
    "JOIN sys.columns rc ON rc.object_id = fkc.referenced_object_id AND rc.column_id = fkc.referenced_column_id "
    "WHERE s.name = ? ORDER BY o.name, fk.name, fkc.constraint_column_id";

// Each table's identity, times and sizes. A partition's pages are 8 KB;
// the heap or clustered index (index_id 0 or 1) holds the data, the other
// indexes what is used beyond it.
const char *const TableStatisticsSql =
    "SELECT o.name, o.object_id, CONVERT(varchar(19), o.create_date, 120), "
    "CONVERT(varchar(19), o.modify_date, 120), "
    "SUM(CASE WHEN ps.index_id < 2 THEN ps.row_count ELSE 0 END), "
    "SUM(ps.reserved_page_count) * 8192, "
    "SUM(CASE WHEN ps.index_id < 2 THEN ps.in_row_data_page_count + ps.lob_used_page_count + "
    "ps.row_overflow_used_page_count ELSE 0 END) * 8192, "
    "SUM(ps.used_page_count) * 8192 FROM sys.objects o JOIN sys.schemas s ON s.schema_id = o.schema_id "
    "LEFT JOIN sys.dm_db_partition_stats ps ON ps.object_id = o.object_id "
    "WHERE s.name = ? AND o.type = 'U' AND o.is_ms_shipped = 0 "
    "GROUP BY o.name, o.object_id, o.create_date, o.modify_date ORDER BY o.name";

// Each view's identity, times and flags: those of its module (NULL for
// an encrypted one), whether an index is on it or could be, and its
// replication.
const char *const ViewStatisticsSql =
    "SELECT v.name, v.object_id, CONVERT(varchar(19), v.create_date, 120), "
    "CONVERT(varchar(19), v.modify_date, 120), v.is_ms_shipped, OBJECTPROPERTY(v.object_id, 'IsEncrypted'), "
    "m.is_schema_bound, m.uses_quoted_identifier, m.uses_ansi_nulls, OBJECTPROPERTY(v.object_id, 'IsIndexed'), "
    "OBJECTPROPERTY(v.object_id, 'IsIndexable'), v.is_replicated, v.has_replication_filter, "
    "v.has_opaque_metadata, v.with_check_option FROM sys.views v JOIN sys.schemas s ON s.schema_id = v.schema_id "
    "LEFT JOIN sys.sql_modules m ON m.object_id = v.object_id WHERE s.name = ? ORDER BY v.name";

// A trigger fires first, last or in between for each of its events
// (sp_settriggerorder); its order is the least of them.
const char *const TriggersSql =
    "SELECT o.name, tr.name, m.definition, tr.is_disabled, "
    "MIN(CASE WHEN te.is_first = 1 THEN 0 WHEN te.is_last = 1 THEN 2 ELSE 1 END) FROM sys.triggers tr "
    "JOIN sys.objects o ON o.object_id = tr.parent_id JOIN sys.schemas s ON s.schema_id = o.schema_id "
    "JOIN sys.sql_modules m ON m.object_id = tr.object_id "
    "LEFT JOIN sys.trigger_events te ON te.object_id = tr.object_id "
    "WHERE s.name = ? GROUP BY o.name, tr.name, m.definition, tr.is_disabled ORDER BY o.name, 5, tr.name";

} // namespace

// The order of the result is a choice in itself: its first entry is the driver sqlServerDriverFor
// takes when the settings name none, so FreeTDS goes before Microsoft's drivers.
std::vector<std::string> sqlServerOdbcDrivers()
{
    std::string error;
    // A listing that fails counts as an empty one, so that sqlServerDriverFor can still fall back
    // to a FreeTDS library found on disk.
    const std::optional<std::vector<OdbcListEntry>> registered = odbcDataSourcesOrDrivers(true, error);
    std::vector<std::string> freeTds, microsoft;
    for (const OdbcListEntry &entry : registered.value_or(std::vector<OdbcListEntry>{})) {
        // The names the program's own driver list offers: FreeTDS's, and
        // Microsoft's ODBC drivers and Native Client.
        const std::string name = lower(entry.name);
        // rfind with position 0 tests for a prefix. "ODBC Driver 18 for SQL Server" passes by its
        // prefix and the "sql server" after it; the second test keeps out drivers for other
        // databases that are named alike.
        if (name.find("freetds") != std::string::npos)
            freeTds.push_back(entry.name);
        else if ((name.rfind("odbc driver ", 0) == 0 && name.find("sql server") != std::string::npos) ||
                 name.rfind("sql server native client ", 0) == 0)
            microsoft.push_back(entry.name);
    }
    // The newest of Microsoft's first.
    std::sort(microsoft.rbegin(), microsoft.rend());
    freeTds.insert(freeTds.end(), microsoft.begin(), microsoft.end());
    return freeTds;
}

// A driver chosen by name is matched exactly and not replaced by another when it is missing, since
// the two kinds differ in what they can do about sign-in and certificates. An empty result means
// that error holds the reason.
std::string sqlServerDriverFor(const std::string &chosen, std::string &error)
{
    const std::vector<std::string> registered = sqlServerOdbcDrivers();
    if (!chosen.empty()) {
        if (std::find(registered.begin(), registered.end(), chosen) != registered.end())
            return chosen;
        error = "The ODBC driver \"" + chosen + "\" is not registered with unixODBC; choose another native client "
                "driver, or register it in odbcinst.ini.";
        return {};
    }
    if (!registered.empty())
        return registered.front();
    // unixODBC accepts a library's path in place of a registered name, so an installed FreeTDS
    // works even without an entry in odbcinst.ini.
    if (std::string library = freeTdsLibrary(); !library.empty())
        return library;
    error = "No ODBC driver for SQL Server is installed. Install FreeTDS's driver (the Debian package tdsodbc) or "
            "Microsoft's ODBC Driver 18 for SQL Server.";
    return {};
}

// text is built up along the way and some refusals come late, so it may be half written after a
// failure and counts only when the status is a success.
Status sqlServerConnectionString(const ConnectionSettings &settings, const std::string &driver, std::string &text)
{
    const bool freeTds = isFreeTds(driver);
    if (const char *azure = azureKindName(settings.sqlServerAuthentication))
        return Status::failure(std::string("\"") + azure +
                               "\" sign-in is not available here: no ODBC driver on this system can obtain an "
                               "Azure Active Directory token. Choose SQL Server Authentication or Windows "
                               "Authentication.");
    std::vector<ExtraParameter> extras;
    if (Status parsed = parseConnectionParameters(settings.connectionParameters, ccMSSQL, extras); !parsed)
        return parsed;
    // FreeTDS ends a braced value at the first "};" and takes "}}" as it
    // is: a value is braced without doubling, and one that holds "};"
    // cannot be given to it at all.
    bool unsayable = false;
    // For FreeTDS "my db" becomes "{my db}" and "sales" stays bare. A value with "};" only raises
    // the flag, because the lambda is called in the middle of building text and cannot leave the
    // function itself; the flag is tested once, at the end.
    const auto value = [&](const std::string &raw) {
        if (!freeTds)
            return odbcValue(raw);
        if (raw.find("};") != std::string::npos)
            unsayable = true;
        return raw.find_first_of("[]{}(),;?*=!@ ") == std::string::npos ? raw : "{" + raw + "}";
    };
    // The driver manager reads this key to find the driver, so FreeTDS's own rules for values do
    // not apply here.
    text = "DRIVER=" + odbcBracedValue(driver) + ";";
    const std::string host = settings.host.empty() ? std::string("127.0.0.1") : settings.host;
    if (freeTds) {
        // An instance name ("host\instance") is looked up through the
        // server's Browser by FreeTDS itself, unless a port of its own is
        // given: a port would take the place of the lookup.
        text += "Server=" + value(host) + ";";
        // "db1" with port 1433 gives "Server=db1;Port=1433;", "db1\SALES" with 1433 gives no Port,
        // and "db1\SALES" with 50123 gives "Port=50123;".
        if (settings.port > 0 && !looksUpInstance(settings))
            text += "Port=" + std::to_string(settings.port) + ";";
        text += "TDS_Version=7.4;ClientCharset=UTF-8;";
    } else {
        // Here the port is part of the Server value, after a comma: "db1" with port 1433 is
        // "tcp:db1,1433". The whole is put together before value sees it, so that any quoting
        // encloses the port as well.
        text += "Server=" +
                value(settings.port > 0 && !looksUpInstance(settings) ? "tcp:" + host + "," + std::to_string(settings.port)
                                                                      : host) +
                ";";
    }
    if (!settings.database.empty())
        text += "Database=" + value(settings.database) + ";";
    // Both parts go through value, since passwords often hold characters with a meaning in the
    // string: "p@ss" is sent to FreeTDS as "PWD={p@ss};".
    const auto account = [&](const std::string &user) {
        text += "UID=" + value(user) + ";";
        if (!settings.password.empty())
            text += "PWD=" + value(settings.password) + ";";
    };
    switch (settings.sqlServerAuthentication) {
    case AuthTypeWindows_MSSQL: {
        // NTLM with DOMAIN\user and the password; without a user, the
        // Kerberos ticket of the session.
        std::string user = settings.user;
        // The domain CORP and the user ann give "CORP\ann". A user that already names a domain
        // keeps it, and an empty user stays empty, so that a domain alone still leads to the
        // ticket.
        if (!user.empty() && user.find('\\') == std::string::npos && !settings.domain.empty())
            user = settings.domain + "\\" + user;
        // The empty user is tested before the driver because signing in with a ticket is open to
        // both. The last branch is then reached only with FreeTDS and an account that holds a
        // backslash.
        if (user.empty()) {
            text += "Trusted_Connection=Yes;";
        } else if (!freeTds) {
            return Status::failure("Microsoft's ODBC driver signs in to Windows accounts on Linux through Kerberos "
                                   "only; leave the user name empty to use your ticket, or choose FreeTDS's driver "
                                   "for NTLM.");
        } else if (user.find('\\') == std::string::npos) {
            return Status::failure("Windows Authentication through NTLM needs the account as DOMAIN\\user, or the "
                                   "domain in its own setting.");
        } else {
            account(user);
        }
        break;
    }
    // A user name or password in the settings is not sent for this kind; the ticket alone decides
    // who signs in.
    case AuthTypeWindowsKerberos_MSSQL: text += "Trusted_Connection=Yes;"; break;
    // Any kind not handled above, SQL Server's own sign-in among them, needs a login name; an
    // empty password is allowed and simply leaves PWD out.
    default:
        if (settings.user.empty())
            return Status::failure("Give the login name to sign in with SQL Server Authentication.");
        account(settings.user);
        break;
    }
    if (freeTds) {
        // Encryption the user asks for is required, else taken when the
        // server offers it. A certificate is checked against the system's
        // authorities and the host's name unless it is trusted as it is.
        text += settings.ssl ? "Encryption=require;" : "Encryption=request;";
        if (settings.ssl && !settings.trustServerCertificate)
            return Status::failure(FreeTdsUncheckedMessage);
    } else {
        // Both keys are written whichever way they are set, because the drivers' defaults differ:
        // Microsoft's version 18 encrypts unless told not to, the ones before it do not.
        text += std::string("Encrypt=") + (settings.ssl ? "yes" : "no") + ";";
        text += std::string("TrustServerCertificate=") + (settings.trustServerCertificate ? "yes" : "no") + ";";
    }
    // The extra values go through value as well and may raise unsayable, so the flag can be tested
    // only after this loop.
    for (const ExtraParameter &extra : extras)
        text += extra.key + "=" + value(extra.value) + ";";
    if (unsayable)
        return Status::failure("A value of the connection holds \"};\", which FreeTDS's ODBC driver cannot be "
                               "given; change it, or choose another SQL Server driver.");
    return Status::success();
}

// Returns a connection exactly when status is a success. The connection is owned here until the
// end, so a failing initial query destroys it on the way out and the caller sees no half-prepared
// one.
std::unique_ptr<DriverConnection> MssqlDriver::open(const ConnectionSettings &settings, Status &status)
{
    std::string error;
    const std::string driver = sqlServerDriverFor(settings.odbcDriver, error);
    if (driver.empty()) {
        status = Status::failure(error);
        return nullptr;
    }
    std::string text;
    if (status = sqlServerConnectionString(settings, driver, text); !status)
        return nullptr;
    std::unique_ptr<MssqlConnection> connection =
        MssqlConnection::connectSystem<MssqlConnection>(text, settings.connectTimeout, ccMSSQL, status, settings.port);
    if (!connection) {
        // The text is reworded only for a failed instance lookup; otherwise the message comes back
        // as it was.
        status.message = instanceNotFound(settings, status.message);
        return nullptr;
    }
    // Set ahead of the loop, so that the limit is already in place when the initial queries run.
    connection->m_statementTimeout = settings.executionTimeout;
    // The queries run in the order given, on the connection the caller will get, so a later one
    // can build on what an earlier one set. Blank entries are passed over, and the first failure
    // ends the opening.
    for (const std::string &query : settings.initialQueries) {
        if (query.find_first_not_of(" \t\r\n") == std::string::npos)
            continue;
        QueryResult ran = connection->run(query);
        if (!ran.status) {
            status = Status::failure("The initial query \"" + query + "\" failed: " + ran.status.message);
            return nullptr;
        }
    }
    status = Status::success();
    return connection;
}

int MssqlConnection::majorVersion() const
{
    // "Microsoft SQL Server 16.00.4135": the first number.
    const std::size_t digit = m_version.find_first_of("0123456789");
    // atoi stops at the dot, so "16.00.4135" gives 16; a version text without any digit gives 0.
    return digit == std::string::npos ? 0 : std::atoi(m_version.c_str() + digit);
}

std::int32_t MssqlConnection::serverVersionNumber() const
{
    // "Microsoft SQL Server 10.50.1600": the first two numbers.
    const std::size_t digit = m_version.find_first_of("0123456789");
    if (digit == std::string::npos)
        return 0;
    int major = 0, minor = 0;
    // "10.50.1600" is read as 10 and 50 and gives 100000 + 5000 = 105000; "16.00.4135" gives
    // 160000. One number is enough, minor then staying 0. The widths of three and two digits keep
    // the result at 9999900 or less, well within 32 bits.
    if (std::sscanf(m_version.c_str() + digit, "%3d.%2d", &major, &minor) < 1 || major <= 0)
        return 0;
    return std::int32_t(major) * 10000 + std::int32_t(minor) * 100;
}

Status MssqlConnection::listDatabases(std::vector<std::string> &databases)
{
    databases.clear();
    QueryResult result = run(DatabasesSql);
    if (!result.status)
        return result.status;
    // A success without a store is taken as no rows, so the list is then empty and the status
    // still a success. The same holds in listSchemas.
    for (std::int32_t row = 0; result.store && row < result.store->rowCount(); ++row)
        databases.push_back(textAt(*result.store, row, 0));
    return Status::success();
}

Status MssqlConnection::listSchemas(std::vector<SchemaInfo> &schemas)
{
    schemas.clear();
    QueryResult result = run(SchemasSql);
    if (!result.status)
        return result.status;
    for (std::int32_t row = 0; result.store && row < result.store->rowCount(); ++row)
        schemas.push_back({textAt(*result.store, row, 0), {}});
    return Status::success();
}

// The statements for objects, columns, indexes, foreign keys and triggers are required: the first
// to fail ends the call and leaves contents partly filled, so it counts only with a success. The
// two for statistics may fail without changing the result's status.
Status MssqlConnection::listSchema(const std::string &schema, SchemaContents &contents)
{
    contents = SchemaContents{};
    QueryOptions options;
    options.parameters = {BoundValue(schema)};
    // Success here promises that store is not null, which is why the loops below use rows without
    // a test. Each call replaces the rows of the statement before, so whatever is kept from them
    // has to be copied out first, as textAt does.
    const auto rowsOf = [&](const char *sql, std::unique_ptr<resultset::ResultStore> &store) {
        QueryResult result = run(sql, options);
        store = std::move(result.store);
        if (result.status && !store)
            return Status::failure("The server's catalogue gave no rows.");
        return result.status;
    };
    std::unique_ptr<resultset::ResultStore> rows;
    if (Status status = rowsOf(ObjectsSql, rows); !status)
        return status;
    for (std::int32_t r = 0; r < rows->rowCount(); ++r) {
        const std::string name = textAt(*rows, r, 0);
        std::string type = textAt(*rows, r, 1);
        // "U " is cut to "U", without which the comparisons below would fail for the one-letter
        // types. For a text of blanks alone, npos + 1 wraps to 0 and the whole text is erased.
        type.erase(type.find_last_not_of(' ') + 1); // char(2)
        const std::string definition = textAt(*rows, r, 2);
        if (type == "U") {
            TableInfo table;
            table.name = name;
            table.comment = textAt(*rows, r, 3);
            contents.tables.push_back(std::move(table));
        } else if (type == "V") {
            ViewInfo view;
            view.name = name;
            view.sql = definition;
            view.facts.comment = textAt(*rows, r, 3);
            contents.views.push_back(std::move(view));
        } else {
            // What is left of the types the statement asks for is P and the three kinds of
            // function, so anything but P is a function.
            RoutineInfo routine;
            routine.name = name;
            routine.procedure = type == "P";
            routine.sql = definition;
            contents.routines.push_back(std::move(routine));
        }
    }
    // The pointer leads into contents.tables and stays valid because no table is added after the
    // loop above. Null also means that the name may be a view's, which the column and trigger
    // loops try next.
    const auto tableNamed = [&](const std::string &name) -> TableInfo * {
        for (TableInfo &table : contents.tables)
            if (table.name == name)
                return &table;
        return nullptr;
    };
    if (Status status = rowsOf(ColumnsSql, rows); !status)
        return status;
    for (std::int32_t r = 0; r < rows->rowCount(); ++r) {
        FieldInfo field;
        field.name = textAt(*rows, r, 1);
        field.declaredType = declaredType(textAt(*rows, r, 2), std::atoi(textAt(*rows, r, 3).c_str()),
                                          std::atoi(textAt(*rows, r, 4).c_str()), std::atoi(textAt(*rows, r, 5).c_str()));
        field.notNull = !truthAt(*rows, r, 6);
        // A column without a default is left as FieldInfo starts out, rather than given an empty
        // text as its default.
        if (!rows->isNull(r, 7))
            field.defaultValue = textAt(*rows, r, 7);
        if (truthAt(*rows, r, 8))
            field.generated = GeneratedKind::Virtual;
        const std::string owner = textAt(*rows, r, 0);
        // Tables and views share one set of names within a schema, so an owner found among the
        // tables cannot be a view too. The continue also keeps field from being used after it was
        // moved.
        if (TableInfo *table = tableNamed(owner)) {
            table->fields.push_back(std::move(field));
            continue;
        }
        for (ViewInfo &view : contents.views)
            if (view.name == owner)
                view.fields.push_back(field);
    }
    if (Status status = rowsOf(IndexesSql, rows); !status)
        return status;
    for (std::int32_t r = 0; r < rows->rowCount(); ++r) {
        TableInfo *table = tableNamed(textAt(*rows, r, 0));
        // A row may name a table that is not in the list: ObjectsSql leaves out the tables shipped
        // with the server, which this statement does not, and a table may have been created
        // between the two.
        if (!table)
            continue;
        const std::string name = textAt(*rows, r, 1);
        // For a key PK_orders over id and line, the first row starts the index and the second only
        // adds its column. Comparing with the last index alone is enough because the statement
        // sorts by table and index name.
        if (table->indexes.empty() || table->indexes.back().name != name) {
            IndexInfo index;
            index.name = name;
            index.unique = truthAt(*rows, r, 2);
            index.origin = truthAt(*rows, r, 3)   ? IndexOrigin::PrimaryKey
                           : truthAt(*rows, r, 4) ? IndexOrigin::UniqueConstraint
                                                  : IndexOrigin::Created;
            index.partial = truthAt(*rows, r, 5);
            table->indexes.push_back(std::move(index));
        }
        IndexColumn column;
        column.name = textAt(*rows, r, 6);
        column.descending = truthAt(*rows, r, 7);
        table->indexes.back().columns.push_back(column);
        // The size is taken after the column was added, so positions count from 1: id gets 1 and
        // line gets 2. The fields must already be there, which is why the columns are read before
        // the indexes.
        if (table->indexes.back().origin == IndexOrigin::PrimaryKey)
            for (FieldInfo &field : table->fields)
                if (field.name == column.name)
                    field.primaryKeyPosition = int(table->indexes.back().columns.size());
    }
    if (Status status = rowsOf(ForeignKeysSql, rows); !status)
        return status;
    for (std::int32_t r = 0; r < rows->rowCount(); ++r) {
        TableInfo *table = tableNamed(textAt(*rows, r, 0));
        if (!table)
            continue;
        const std::string name = textAt(*rows, r, 1);
        if (table->foreignKeys.empty() || table->foreignKeys.back().name != name) {
            ForeignKeyInfo key;
            // Keys are numbered from 0 within their table, in the order of their names.
            key.id = int(table->foreignKeys.size());
            key.name = name;
            // The schema is recorded only when the key leads out of the one being listed;
            // otherwise it stays empty.
            if (std::string referenced = textAt(*rows, r, 3); referenced != schema)
                key.referencedSchema = referenced;
            key.referencedTable = textAt(*rows, r, 4);
            // sys.foreign_keys names the rules with underscores.
            const auto rule = [](std::string text) {
                // "NO_ACTION" becomes "NO ACTION" and "SET_NULL" becomes "SET NULL", as the rules
                // are written in SQL.
                std::replace(text.begin(), text.end(), '_', ' ');
                return text;
            };
            key.onDelete = rule(textAt(*rows, r, 6));
            key.onUpdate = rule(textAt(*rows, r, 7));
            table->foreignKeys.push_back(std::move(key));
        }
        // The two lists run in parallel: the column at one position refers to the referenced
        // column at the same position, so both must grow on each row.
        table->foreignKeys.back().columns.push_back(textAt(*rows, r, 2));
        table->foreignKeys.back().referencedColumns.push_back(textAt(*rows, r, 5));
    }
    if (Status status = rowsOf(TriggersSql, rows); !status)
        return status;
    for (std::int32_t r = 0; r < rows->rowCount(); ++r) {
        TriggerInfo trigger = triggerInfo(textAt(*rows, r, 1), textAt(*rows, r, 0), textAt(*rows, r, 2));
        trigger.enabled = !truthAt(*rows, r, 3);
        // A trigger can sit on a view as well as on a table, so a name not found among the tables
        // is looked for among the views.
        if (TableInfo *table = tableNamed(trigger.table)) {
            table->triggers.push_back(std::move(trigger));
            continue;
        }
        for (ViewInfo &view : contents.views)
            if (view.name == trigger.table)
                view.triggers.push_back(trigger);
    }
    // The figures are extras: a login that may not see the database's
    // state still gets its tables, without them.
    if (rowsOf(TableStatisticsSql, rows)) {
        // The sizes are in bytes and can pass 32 bits, hence strtoll. NULL reads as an empty text
        // and gives 0, as for the sums of a table without any partition row.
        const auto number = [&](std::int32_t r, int column) {
            return std::int64_t(std::strtoll(textAt(*rows, r, column).c_str(), nullptr, 10));
        };
        for (std::int32_t r = 0; r < rows->rowCount(); ++r) {
            TableInfo *table = tableNamed(textAt(*rows, r, 0));
            if (!table)
                continue;
            SqlServerTableFacts &facts = table->sqlServer;
            facts.objectId = number(r, 1);
            facts.createTime = textAt(*rows, r, 2);
            facts.modifyTime = textAt(*rows, r, 3);
            facts.rows = number(r, 4);
            facts.totalSpace = number(r, 5);
            facts.dataSpace = number(r, 6);
            const std::int64_t used = number(r, 7);
            // With 10 pages reserved, 8 used and 5 of them data, the sizes are 81920, 65536 and
            // 40960 bytes, which leaves 24576 for the indexes and 16384 unused. The floor of 0
            // keeps counts that do not quite agree from showing a negative size.
            facts.indexSpace = std::max<std::int64_t>(used - facts.dataSpace, 0);
            facts.unusedSpace = std::max<std::int64_t>(facts.totalSpace - used, 0);
        }
    }
    // Likewise a view's figures and flags.
    if (rowsOf(ViewStatisticsSql, rows)) {
        // The map points into contents.views, to which nothing is added while it is in use.
        std::map<std::string, ViewInfo *> views;
        for (ViewInfo &view : contents.views)
            views.emplace(view.name, &view);
        for (std::int32_t r = 0; r < rows->rowCount(); ++r) {
            const auto found = views.find(textAt(*rows, r, 0));
            if (found == views.end())
                continue;
            SqlServerViewFacts &facts = found->second->facts.sqlServer;
            facts.objectId = std::int64_t(std::strtoll(textAt(*rows, r, 1).c_str(), nullptr, 10));
            facts.createTime = textAt(*rows, r, 2);
            facts.modifyTime = textAt(*rows, r, 3);
            // The pointers stand in the order of the statement's columns 4 to 14, and the loop
            // pairs them by position alone. A flag added or moved here needs the same change in
            // ViewStatisticsSql.
            bool *const flags[] = {&facts.system,     &facts.encrypted,         &facts.schemaBound,
                                   &facts.quotedIdentifier, &facts.ansiNulls, &facts.hasIndex,
                                   &facts.indexable,  &facts.replicated,        &facts.replicationFilter,
                                   &facts.viewMetadata, &facts.withCheckOption};
            for (int f = 0; f < int(std::size(flags)); ++f)
                *flags[f] = truthAt(*rows, r, 4 + f);
        }
    }
    return Status::success();
}

// Without readOnly the statement goes straight to the base class. With it, one statement runs with
// autocommit off and its effects are rolled back, so that only the rows it returned remain.
QueryResult MssqlConnection::run(std::string_view sql, const QueryOptions &options)
{
    if (!options.readOnly)
        return OdbcConnection::run(sql, options);
    QueryResult result;
    // Counted before anything runs: a second statement could end the
    // transaction that undoes the first.
    const ParseResult parsed = StatementParser(ccMSSQL).parse(sql);
    // Pieces of nothing but white space and semicolons do not count as statements, so a stray
    // semicolon at the end does not get a single query refused.
    const auto blank = [&](const ParsedStatement &statement) {
        const std::string_view text = sql.substr(statement.start, statement.end - statement.start);
        return text.find_first_not_of(" \t\r\n;") == std::string_view::npos;
    };
    if (std::count_if(parsed.statements.begin(), parsed.statements.end(),
                      [&](const ParsedStatement &statement) { return !blank(statement); }) > 1) {
        result.status = Status::failure(SeveralStatementsHereMessage);
        return result;
    }
    // With autocommit off the next statement opens a transaction. If the switch fails nothing is
    // run, since there would be no way to undo it.
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                         SQL_IS_UINTEGER))) {
        result.status = Status::failure("The statement cannot be run inside a transaction here.");
        return result;
    }
    result = OdbcConnection::run(sql, options);
    // The rollback must come before autocommit is turned back on, because in ODBC that switch
    // commits a transaction still open. Both steps follow whether or not the statement succeeded,
    // so the connection is back in its usual mode for the next call.
    SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    // A statement that succeeded without giving rows, such as an UPDATE, is reported as a failure;
    // its changes have been rolled back by now.
    if (result.status && !result.store)
        result.status = Status::failure(NotAQueryMessage);
    return result;
}

// The schema and the name are formatted one at a time, since the dot between them must stay
// outside any quoting. Without a schema the server resolves the name by its own rules. Going
// through run keeps the handling of readOnly in one place.
QueryResult MssqlConnection::openTable(const ObjectRef &table, const QueryOptions &options)
{
    const auto quoted = [](const std::string &name) { return formatIdentifier(name, ccMSSQL, 0); };
    return run("SELECT * FROM " + (table.schema.empty() ? std::string() : quoted(table.schema) + ".") +
                   quoted(table.name),
               options);
}

} // namespace korlib::drivers
