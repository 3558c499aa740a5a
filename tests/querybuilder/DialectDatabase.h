// One database per dialect with a script loaded, for tests that run a
// statement as written and as the engine writes it again: SQLite in memory
// always; PostgreSQL and MariaDB when scripts/test-servers has started them,
// each in a schema or database of the test's own that goes again at the end.
#pragma once

#include "ServerRows.h"
#include "WyseAbi.h"
#include "WyseTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wysetest {

class DialectDatabase {
public:
    DialectDatabase() = default;
    DialectDatabase(const DialectDatabase &) = delete;
    DialectDatabase &operator=(const DialectDatabase &) = delete;
    ~DialectDatabase() { close(); }

    // Opens the dialect's database in a place named space and loads the
    // script; false with the message in error.
    bool open(std::int32_t type, const kordrivers_test::TestServer &server, const std::string &space,
              const std::vector<std::string> &script, std::string &error)
    {
        m_type = type;
        m_space = space;
        Rows ignored;
        switch (type) {
        case QBDatabaseSQLite:
            if (sqlite3_open(":memory:", &m_sqlite) != SQLITE_OK) {
                error = "SQLite does not open";
                return false;
            }
            break;
        case QBDatabasePostgreSQL:
            m_pg = pgConnect(server);
            if (PQstatus(m_pg) != CONNECTION_OK) {
                error = PQerrorMessage(m_pg);
                return false;
            }
            for (const std::string &sql : {std::string("SET client_min_messages TO WARNING"),
                                           "DROP SCHEMA IF EXISTS " + space + " CASCADE", "CREATE SCHEMA " + space,
                                           "SET search_path TO " + space})
                if (!run(sql, ignored, error))
                    return false;
            break;
        case QBDatabaseMariaDB:
            m_maria = mariaConnect(server);
            if (mysql_errno(m_maria) != 0) {
                error = mysql_error(m_maria);
                return false;
            }
            for (const std::string &sql :
                 {"DROP DATABASE IF EXISTS " + space, "CREATE DATABASE " + space, "USE " + space})
                if (!run(sql, ignored, error))
                    return false;
            break;
        default:
            error = "no database for this dialect";
            return false;
        }
        for (const std::string &sql : script)
            if (!run(sql, ignored, error))
                return false;
        return true;
    }

    bool run(const std::string &sql, Rows &rows, std::string &error)
    {
        if (m_sqlite)
            return sqliteRows(m_sqlite, sql, rows, error);
        if (m_pg)
            return pgRows(m_pg, sql, rows, error);
        if (m_maria)
            return mariaRows(m_maria, sql, rows, error);
        error = "not open";
        return false;
    }

    std::int32_t type() const { return m_type; }

private:
    void close()
    {
        Rows ignored;
        std::string error;
        if (m_sqlite)
            sqlite3_close(m_sqlite);
        if (m_pg) {
            pgRows(m_pg, "DROP SCHEMA " + m_space + " CASCADE", ignored, error);
            PQfinish(m_pg);
        }
        if (m_maria) {
            mariaRows(m_maria, "DROP DATABASE " + m_space, ignored, error);
            mysql_close(m_maria);
        }
        m_sqlite = nullptr;
        m_pg = nullptr;
        m_maria = nullptr;
    }

    std::int32_t m_type = 0;
    std::string m_space;
    sqlite3 *m_sqlite = nullptr;
    PGconn *m_pg = nullptr;
    MYSQL *m_maria = nullptr;
};

// A test run once per dialect (the parameter, a database type), with the
// dialect's database open and the script of Script() loaded; the servers'
// runs skip without their settings.
class DialectTest : public ::testing::TestWithParam<std::int32_t> {
protected:
    virtual std::vector<std::string> Script() const = 0;
    virtual std::string Space() const = 0;

    void SetUp() override
    {
        kordrivers_test::TestServer server;
        if (GetParam() == QBDatabasePostgreSQL)
            ZELMORA_REQUIRE_SERVER("PG", server);
        else if (GetParam() == QBDatabaseMariaDB)
            ZELMORA_REQUIRE_SERVER("MARIADB", server);
        std::string error;
        ASSERT_TRUE(db.open(GetParam(), server, Space(), Script(), error)) << error;
    }

    DialectDatabase db;
};

// The statement as the engine writes it again in the database's dialect
// reads back to the same text and returns the same rows as the statement as
// written, in the same order where it orders them. Answers the text written.
inline std::string ExpectSameRowsWritten(DialectDatabase &db, const std::string &statement)
{
    SCOPED_TRACE(statement);
    const std::string written = rewrite(statement, db.type());
    EXPECT_EQ(written.find("<parse error"), std::string::npos) << written;
    if (written.find("<parse error") != std::string::npos)
        return written;
    EXPECT_EQ(rewrite(written, db.type()), written);
    Rows expected, actual;
    std::string error;
    EXPECT_TRUE(db.run(statement, expected, error)) << error;
    EXPECT_TRUE(db.run(written, actual, error)) << error << "\n" << written;
    std::string upper = statement;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper.find("ORDER BY") == std::string::npos) {
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
    }
    EXPECT_EQ(actual, expected) << written;
    return written;
}

inline std::string DialectName(const ::testing::TestParamInfo<std::int32_t> &info)
{
    switch (info.param) {
    case QBDatabaseSQLite:
        return "SQLite";
    case QBDatabasePostgreSQL:
        return "PostgreSQL";
    case QBDatabaseMariaDB:
        return "MariaDB";
    default:
        return "Other";
    }
}

} // namespace wysetest
