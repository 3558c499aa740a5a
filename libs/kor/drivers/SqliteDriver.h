// The SQLite driver. A connection opens an existing database file (a file
// that is missing or is not an SQLite database is refused before SQLite
// touches it) with its attached databases, lists SQLite's own catalogue,
// runs SQL into result stores, posts cached updates row by row with bound
// parameters, keyed by the row id or the primary key, and carries out the
// object operations SQLite has.
//
// Results are editable when every column that comes from a table comes
// from the same table and the result holds that table's row id or every
// column of its primary key; the table viewer's query adds the row id as
// the column "ZELMORA_ROWID" so that a plain table is always editable.
#pragma once

#include "Driver.h"
#include "SqliteApi.h"

#include <atomic>
#include <functional>
#include <mutex>

struct sqlite3;

namespace korlib::drivers {

// The name of the row-id column that openTable() adds.
inline constexpr const char *RowidColumnName = "ZELMORA_ROWID";

class SqliteDriver : public Driver {
public:
    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccSQLITE; }
    std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status) override;
};

class SqliteConnection : public DriverConnection {
public:
    ~SqliteConnection() override;

    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccSQLITE; }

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

    // Attaches an existing database file under alias (refused like open()
    // refuses a file), and takes it away again. An encrypted file is
    // attached with its own key, which only a connection over the cipher
    // library can do.
    Status attachDatabase(const std::string &path, const std::string &alias);
    Status attachEncryptedDatabase(const std::string &path, const std::string &alias, const std::string &key);
    Status detachDatabase(const std::string &alias);

private:
    friend class SqliteDriver;
    struct TableFacts;
    class Call;

    SqliteConnection(const SqliteApi &api, sqlite3 *db, bool readOnly);
    Status moveToCipher();
    Status attach(const std::string &path, const std::string &alias, const std::string *key);

    Status error(int rc) const;
    Status exec(const char *sql);
    Status execShielded(const char *sql);
    Status legacyTableKind(const std::string &schema, const std::string &table, std::string &type,
                           bool &withoutRowid);
    Status readTableFacts(const std::string &schema, const std::string &table, TableFacts &facts);
    Status schemaSql(const std::string &schema, const char *type, const std::string &name, std::string &sql);
    Status runText(std::string_view sql, const QueryOptions &options, QueryResult &result);
    Status runKept(std::string_view sql, const QueryOptions &options, QueryResult &result, bool &ran);
    void forgetKept();
    void decideEditing(resultset::ResultStore &store);
    Status postRow(const resultset::ResultStore &store, const resultset::EditTarget &target, const TableFacts &facts,
                   const resultset::PendingRow &row, std::vector<std::optional<resultset::CellValue>> &refreshed);
    Status withForeignKeys(ForeignKeyChecks checks, const std::function<Status()> &work);
    Status inSavepoint(const std::function<Status()> &work);
    Status recreateUnderName(const ObjectRef &object, const char *type, const std::string &newName);

    static int progress(void *connection);
    static int busy(void *connection, int attempts);

    const SqliteApi *m_api; // the library that opened m_db: the system's SQLite or the cipher library
    sqlite3 *m_db;
    // The last statement that was run with values and gives no rows, kept
    // prepared for the next values: an import runs one for every row.
    sqlite3_stmt *m_kept = nullptr;
    std::string m_keptSql;
    bool m_readOnly = false;
    std::mutex m_handleLock; // cancel() against close()
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_shielded{false}; // savepoint control statements are not cancelled
};

} // namespace korlib::drivers
