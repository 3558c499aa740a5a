// ODBC through the unixODBC driver manager: a data source name (or a
// DSN-less connection string of driver and host) with the user's account,
// the catalogue by SQLTables, SQLColumns, SQLPrimaryKeys and SQLForeignKeys
// (catalogs, the schemas of the tables and views, each schema's tables,
// views and fields, and each table's primary and foreign keys), and queries
// whose rows go into a result store as text.
#pragma once

#include "Driver.h"
#include "LinkWatch.h"

#include <sql.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace korlib::drivers {

// The data sources the driver manager knows (user and system, by
// SQLDataSources), or its installed drivers (by SQLDrivers): each name with
// its description; nullopt, with the reason, when it cannot be asked.
struct OdbcListEntry {
    std::string name;
    std::string description;
};
std::optional<std::vector<OdbcListEntry>> odbcDataSourcesOrDrivers(bool drivers, std::string &error);

class OdbcDriver : public Driver {
public:
    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccODBC; }
    std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status) override;
};

class OdbcConnection : public DriverConnection {
public:
    ~OdbcConnection() override;

    libkorInterface::TCCConnType connType() const override { return m_connType; }
    // The schema of the objects of a data source that has no schemas.
    static constexpr const char *DefaultSchema = "default";

    // The data source's catalogs (databases); none where it has no catalogs.
    Status listCatalogs(std::vector<std::string> &catalogs);
    // The catalog the connection works in; empty where the driver names none.
    std::string currentCatalog();
    Status listSchemas(std::vector<SchemaInfo> &schemas) override;
    Status listSchema(const std::string &schema, SchemaContents &contents) override;
    QueryResult run(std::string_view sql, const QueryOptions &options = {}) override;
    QueryResult openTable(const ObjectRef &table, const QueryOptions &options = {}) override;
    // A name quoted by the data source's own rule, its quote doubled.
    std::string quotedName(const std::string &name) const;
    PostReport postChanges(resultset::ResultStore &store) override;
    void cancel() override;
    void close() override;
    std::string serverVersion() override { return m_version; }

    // Connects with a whole connection string (a data source name, or a
    // driver with its host and database); nullptr and why in status.
    static std::unique_ptr<DriverConnection> connect(const std::string &connectionString, int connectTimeout,
                                                     Status &status);

protected:
    friend class OdbcDriver;
    friend std::unique_ptr<DriverConnection> openOdbcConnectionString(const std::string &connectionString,
                                                                      Status &status);
    friend class OdbcVendorDriver;
    OdbcConnection(SQLHENV env, SQLHDBC dbc) : m_env(env), m_dbc(dbc) {}
    // Connects the handles with the connection string, within the connect
    // timeout (DefaultOpenSeconds when it is 0) whatever the server sends,
    // and gives the watch over the link made (port: the server's, 0 where
    // not known); on failure frees them and says why in status.
    static bool connectHandles(const std::string &connectionString, int connectTimeout, int port, SQLHENV &env,
                               SQLHDBC &dbc, std::unique_ptr<LinkWatch> &watch, Status &status);
    static constexpr int DefaultOpenSeconds = 30;
    // Reads what the driver tells of the data source: its name and
    // version, how it quotes names and escapes patterns.
    void readDataSourceInfo();
    // A connection of class Connection (this one or one made from it) for a
    // system reached through its own ODBC driver: its columns typed, the
    // data source's facts read; nullptr and why in status.
    template <class Connection>
    static std::unique_ptr<Connection> connectSystem(const std::string &connectionString, int connectTimeout,
                                                     libkorInterface::TCCConnType connType, Status &status,
                                                     int port = 0)
    {
        SQLHENV env = SQL_NULL_HENV;
        SQLHDBC dbc = SQL_NULL_HDBC;
        std::unique_ptr<LinkWatch> watch;
        if (!connectHandles(connectionString, connectTimeout, port, env, dbc, watch, status))
            return nullptr;
        std::unique_ptr<Connection> connection(new Connection(env, dbc));
        connection->m_watch = std::move(watch);
        connection->m_connType = connType;
        connection->m_typedColumns = true;
        connection->readDataSourceInfo();
        return connection;
    }
    Status runText(std::string_view sql, const QueryOptions &options, QueryResult &result);
    // Brackets a call that talks to the server: the watch cuts the link
    // when it runs past the statement timeout (none: none), was stopped and
    // did not end, or one row (between marks) brings more than rowBytes.
    // end() answers the failure to give in place of the driver's, when the
    // link was cut.
    class WatchedCall {
    public:
        WatchedCall(OdbcConnection &connection, std::uint32_t timeoutMs, std::uint64_t rowBytes)
            : m_call(connection.m_watch.get(), timeoutMs, rowBytes)
        {
        }
        void markRow() { m_call.markRow(); }
        std::optional<Status> end()
        {
            if (std::optional<std::string> cut = m_call.end())
                return Status::failure(*cut);
            return std::nullopt;
        }

    private:
        korlib::drivers::WatchedCall m_call;
    };
    // Milliseconds a statement may run: the call's limit, else the
    // connection's; 0 for none.
    std::uint32_t timeoutMsOf(const QueryOptions &options) const;
    std::string exactPattern(const std::string &name) const;
    // The table's primary key (into its fields) and foreign keys, by
    // SQLPrimaryKeys and SQLForeignKeys; schema empty for a data source
    // without schemas. A driver that cannot list keys leaves the table keyless.
    void keysOf(const std::string &schema, TableInfo &table);

    libkorInterface::TCCConnType m_connType = libkorInterface::ccODBC;
    // The columns of a result get the field types of their SQL types, and
    // numbers come as numbers; else every column is text.
    bool m_typedColumns = false;
    // Seconds a statement may run when the call gives no limit; 0 for none.
    int m_statementTimeout = 0;
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    std::atomic<SQLHSTMT> m_running{SQL_NULL_HSTMT};
    // Over the link's socket; none for a driver that made none it can tell.
    std::unique_ptr<LinkWatch> m_watch;
    std::string m_version;
    std::string m_quote = "\"";
    std::string m_escape; // of search patterns; empty when the driver has none
};

// A connection through a connection string the user gave whole (an import
// source); nullptr and why in status.
std::unique_ptr<DriverConnection> openOdbcConnectionString(const std::string &connectionString, Status &status);

// One value of a connection string: braced, with "}" doubled, so that no
// value can end its field or add another.
std::string odbcBracedValue(std::string_view value);

// A value of a connection string as drivers read it most reliably: bare,
// unless it could end its field, then braced.
std::string odbcValue(std::string_view value);

// Whether a name can be a data source's: none of the characters that ODBC
// keeps for connection strings.
bool validDataSourceName(std::string_view name);

// The connection string of the settings: the data source (a valid name),
// the user and the password, each braced where it could end its field.
std::string odbcConnectionString(const ConnectionSettings &settings);

} // namespace korlib::drivers
