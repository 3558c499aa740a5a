// SQL Server through an ODBC driver registered with unixODBC: FreeTDS's
// (Debian's tdsodbc), or Microsoft's ODBC Driver 17 or 18 where a user has
// installed one. The ODBC road was taken over FreeTDS's DB-Library because
// every SQL Server client on Linux is an ODBC driver: one connection class
// then serves FreeTDS and Microsoft's drivers alike, the connection's
// parameters are ODBC keywords already, and the statements, bound values,
// cancel (the protocol's attention) and timeouts are the ODBC driver's.
//
// The catalogue comes from the sys catalogue views of the database the
// session is in: schemas, tables and views with their columns and types,
// keys, indexes, triggers in their firing order, and procedures and
// functions. Other databases of the server get sessions of their own.
//
// Errors never leave as exceptions; every call answers with a Status whose
// message is fit to show (the server's own text where it gave one).
#pragma once

#include "OdbcDriver.h"

#include <string>
#include <vector>

namespace korlib::drivers {

// The ODBC drivers registered with unixODBC that reach SQL Server, in the
// order they are offered: FreeTDS's first, then Microsoft's; empty when the
// driver manager cannot be asked.
std::vector<std::string> sqlServerOdbcDrivers();

// The ODBC driver a connection uses: the one chosen when it is registered,
// else the first registered SQL Server driver, else FreeTDS's library by
// its file when Debian's package is installed but not registered. Empty,
// with the reason, when there is none.
std::string sqlServerDriverFor(const std::string &chosen, std::string &error);

// The connection string of the settings for the driver (a registered name
// or a library's path): the server (host, an instance name or host and
// port), the database, the sign-in, encryption and the user's allowed
// extra keywords. Fails for a sign-in kind that no driver here can do, or
// extra keywords that would change where the connection goes or who signs
// in.
Status sqlServerConnectionString(const ConnectionSettings &settings, const std::string &driver, std::string &text);

class MssqlDriver : public Driver {
public:
    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccMSSQL; }
    std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status) override;
};

class MssqlConnection : public OdbcConnection {
public:
    // The databases of the server the user may open, by name.
    Status listDatabases(std::vector<std::string> &databases);
    Status listSchemas(std::vector<SchemaInfo> &schemas) override;
    Status listSchema(const std::string &schema, SchemaContents &contents) override;
    // A text that did not come from the program (QueryOptions::readOnly)
    // must be one query; it runs inside a transaction that is always
    // rolled back, as SQL Server has no read-only transaction.
    QueryResult run(std::string_view sql, const QueryOptions &options = {}) override;
    QueryResult openTable(const ObjectRef &table, const QueryOptions &options = {}) override;
    // "Microsoft SQL Server <version>", as the server reports it at sign-in.
    std::string serverVersion() override { return m_version; }
    // The server's major version (16 for SQL Server 2022); 0 when unknown.
    int majorVersion() const;
    // The program's number of the version, major * 10000 + minor * 100
    // (105000 for 10.50); 0 when unknown. The build number has no place in
    // it.
    std::int32_t serverVersionNumber() const;

private:
    friend class MssqlDriver;
    friend class OdbcConnection;
    using OdbcConnection::OdbcConnection;
};

} // namespace korlib::drivers
