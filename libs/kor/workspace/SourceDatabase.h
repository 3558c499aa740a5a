// Where the rows of a data source come from: the database file of an SQLite
// connection, or the server of a PostgreSQL or MySQL/MariaDB connection,
// reached through its driver with a connection of its own, and the SQL
// dialect its statements are built in.
#pragma once

#include "KorCallbacks.h"
#include "DataSourceSql.h"
#include "SqliteQuery.h"
#include "drivers/Driver.h"
#include "sqldialect/SqlDialect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korlib::workspace {

struct SourceLocation {
    // The database file; empty on a server.
    std::string path;
    // The server's settings (password in the clear: never to be logged);
    // connType is ccSQLITE for a file.
    drivers::ConnectionSettings server;
    // The connection's settings object, told how each open went; nil for a
    // file.
    const void *settingsObject = nullptr;
    // The connection object and the routine that asked for its secrets:
    // a server that refuses them has them asked again.
    void *serverObject = nullptr;
    KorPopAskConnPasswordDialogFn ask = nullptr;
    const sql::SqlDialect *dialect = nullptr;

    bool onServer() const;
};

// Where the connection object server keeps its data; false with a message
// fit to show when it is gone, names no file, or is of a system whose data
// sources cannot run as SQL. A connection that keeps no password asks for
// it first, through ask (a workspace's routine) or else the registered
// callback table; a cancelled prompt is a failure too.
bool sourceLocationOf(void *server, SourceLocation &location, std::string &error,
                      KorPopAskConnPasswordDialogFn ask = nullptr);

// A query made under a database node of a MySQL or MariaDB connection runs
// in that database, as its editor's header says, also when the connection
// names no database of its own: the connection opens on it. Other systems,
// and a query without a database, leave the location as it is.
void useQueryDatabase(SourceLocation &location, const NodeModel &node);
// The same for the first query of model that names a database.
void useQueryDatabase(SourceLocation &location, const DataSourceModel &model);

// The name of the connection the data source's first table is read from
// (every table of one data source is on the same connection); empty when
// it has none.
std::string sourceServerOf(const DataSourceModel &model);

// Reads at most maxDocuments (0 for all) documents of collection in
// database of a MongoDB connection object; false with a message fit to show.
bool fetchDocuments(void *server, const std::string &database, const std::string &collection,
                    std::uint64_t maxDocuments, std::vector<drivers::DocumentValue> &documents, std::string &error,
                    KorPopAskConnPasswordDialogFn ask = nullptr);

// The documents pipeline (a JSON array of stage documents) gives over
// collection, at most maxDocuments (0 for all); as above.
bool fetchPipelineDocuments(void *server, const std::string &database, const std::string &collection,
                            const std::string &pipeline, std::uint64_t maxDocuments,
                            std::vector<drivers::DocumentValue> &documents, std::string &error,
                            KorPopAskConnPasswordDialogFn ask = nullptr);

// The documents the find statement of a query node (read as data, never
// run as code) gives in database of a MongoDB connection object, or in the
// connection's own database when database is empty; at most maxDocuments
// (0 for all, else the smaller of it and the statement's limit); false with
// a message fit to show.
bool fetchFindDocuments(void *server, const std::string &database, const std::string &statement,
                        std::uint64_t maxDocuments, std::vector<drivers::DocumentValue> &documents,
                        std::string &error, KorPopAskConnPasswordDialogFn ask = nullptr);

// One open database of a data source, used by one thread: the statements
// are built with "?" for every value, and run in the location's dialect
// with the values bound.
class SourceDatabase {
public:
    SourceDatabase();
    ~SourceDatabase();
    SourceDatabase(const SourceDatabase &) = delete;
    SourceDatabase &operator=(const SourceDatabase &) = delete;

    // A MongoDB location reads the documents of model's collections into an
    // in-memory SQLite database (one table per node, named by its id, with
    // the node's structure), where the data source's statements then run.
    bool open(const SourceLocation &location, std::string &error, const DataSourceModel *model = nullptr);
    const sql::SqlDialect &dialect() const;

    // The columns statement would give, without reading its rows.
    bool describe(const SqlFragment &statement, std::vector<ColumnInfo> &columns, std::string &error);
    // At most maxRows rows of a server's answer are kept; 0 keeps all.
    std::unique_ptr<resultset::ResultStore> run(const SqlFragment &statement, std::string &error,
                                                std::uint64_t maxRows = 0);
    // The first column of the first row as a number.
    std::optional<std::int64_t> number(const SqlFragment &statement, std::string &error);

private:
    bool documents() const;
    bool loadDocuments(const DataSourceModel &model, std::string &error);
    // The secrets of the connection's settings as they stand now (typed
    // again after a refusal).
    void refreshSecrets();

    SourceLocation m_location;
    SqliteQuery m_file;
    std::unique_ptr<drivers::DriverConnection> m_server;
};

} // namespace korlib::workspace
