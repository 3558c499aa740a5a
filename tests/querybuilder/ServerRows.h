// Statements run straight on SQLite, PostgreSQL and MariaDB through their
// client libraries, with the rows they return as texts ("NULL" for null).
#pragma once

#include "ServerTestSupport.h"

#include <libpq-fe.h>
#include <mysql.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace wysetest {

using Rows = std::vector<std::vector<std::string>>;

// ---- SQLite

inline bool sqliteRows(sqlite3 *db, const std::string &sql, Rows &rows, std::string &error)
{
    // Only the first statement of the text is compiled, since no tail pointer is asked for. When
    // preparing fails SQLite leaves stmt null, so the early return has nothing to finalize.
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // SQLite gives a null pointer for a null value. The text belongs to the statement and
            // lasts only until the next step or finalize, so it is copied into the row at once. A
            // null and the text 'NULL' look alike in the result.
            const auto *text = sqlite3_column_text(stmt, i);
            row.push_back(text ? reinterpret_cast<const char *>(text) : "NULL");
        }
        // Rows are added to what the caller's list holds already; it is not cleared first, so a
        // caller that compares results starts with an empty one.
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return true;
}

// ---- PostgreSQL

inline bool pgRows(PGconn *connection, const std::string &sql, Rows &rows, std::string &error)
{
    PGresult *result = PQexec(connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    // A query answers with PGRES_TUPLES_OK, even for no rows, and a statement such as CREATE TABLE
    // with PGRES_COMMAND_OK. The second has no tuples, so the loops below add nothing and the call
    // still succeeds.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // The message is owned by the result, so it has to be copied before PQclear.
        error = PQresultErrorMessage(result);
        PQclear(result);
        return false;
    }
    for (int r = 0; r < PQntuples(result); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < PQnfields(result); ++c)
            row.push_back(PQgetisnull(result, r, c) ? "NULL" : PQgetvalue(result, r, c));
        rows.push_back(row);
    }
    PQclear(result);
    return true;
}

// A connection to the test server; its status tells whether it is open.
template <class Server> PGconn *pgConnect(const Server &server)
{
    const std::string info = "host=" + server.host + " port=" + std::to_string(server.port) + " user=" + server.user +
                             " password=" + server.password + " dbname=" + server.database;
    // libpq hands back a connection object for a failed attempt too, so the caller ends it with
    // PQfinish whatever its status.
    return PQconnectdb(info.c_str());
}

// ---- MariaDB

// A connection to the test server; mysql_errno is not 0 when it failed.
template <class Server> MYSQL *mariaConnect(const Server &server)
{
    MYSQL *connection = mysql_init(nullptr);
    // The return value is not looked at here: the handle keeps the error for the caller to read,
    // and has to be closed with mysql_close in both cases.
    mysql_real_connect(connection, server.host.c_str(), server.user.c_str(), server.password.c_str(),
                       server.database.c_str(), static_cast<unsigned>(server.port), nullptr, 0);
    return connection;
}

inline bool mariaRows(MYSQL *connection, const std::string &sql, Rows &rows, std::string &error)
{
    if (mysql_query(connection, sql.c_str()) != 0) {
        error = mysql_error(connection);
        return false;
    }
    MYSQL_RES *result = mysql_store_result(connection);
    // No result set is normal for a statement that returns no columns, such as an INSERT. A field
    // count above 0 means that rows were due but could not be fetched, and that counts as failure.
    if (!result)
        return mysql_field_count(connection) == 0;
    const unsigned columns = mysql_num_fields(result);
    while (MYSQL_ROW values = mysql_fetch_row(result)) {
        std::vector<std::string> row;
        for (unsigned c = 0; c < columns; ++c)
            row.push_back(values[c] ? values[c] : "NULL");
        rows.push_back(row);
    }
    mysql_free_result(result);
    return true;
}

// ---- A script on a test server

// Runs the statements in order on the PostgreSQL (APostgres) or MariaDB test
// server through its own client; false with the message in error.
inline bool runOnServer(bool APostgres, const kordrivers_test::TestServer &server,
                        const std::vector<std::string> &script, std::string &error)
{
    Rows ignored;
    if (APostgres) {
        const std::string info = "host=" + server.host + " port=" + std::to_string(server.port) +
                                 " user=" + server.user + " password=" + server.password +
                                 " dbname=" + server.database;
        PGconn *connection = PQconnectdb(info.c_str());
        // From here on done guards every step: after a failed connection or statement the && skips
        // the remaining ones, so error keeps the message of the first failure.
        bool done = PQstatus(connection) == CONNECTION_OK;
        if (!done)
            error = PQerrorMessage(connection);
        for (const std::string &sql : script)
            done = done && pgRows(connection, sql, ignored, error);
        // Needed after a failed connection as well, because the object exists either way; the
        // error text was copied before.
        PQfinish(connection);
        return done;
    }
    MYSQL *connection = mysql_init(nullptr);
    bool done = mysql_real_connect(connection, server.host.c_str(), server.user.c_str(), server.password.c_str(),
                                   server.database.c_str(), unsigned(server.port), nullptr, 0) != nullptr;
    if (!done)
        error = mysql_error(connection);
    // The same short circuit as for PostgreSQL: nothing runs after the first failure, and its
    // message stays in error.
    for (const std::string &sql : script)
        done = done && mariaRows(connection, sql, ignored, error);
    mysql_close(connection);
    return done;
}

} // namespace wysetest
