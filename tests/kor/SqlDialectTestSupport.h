// What the dialect tests share: libkor's dialect hooks, and the three
// systems to run SQL on - SQLite in process, PostgreSQL and MariaDB through
// their command-line clients (the password goes in the environment, the
// statement is prepared on the server and its values bound there).
#pragma once

#include "../../libs/kor/charts/ChartDataTestHook.h"
#include "../../libs/kor/sqldialect/SqlDialectTestHook.h"
#include "../kordrivers/ServerTestSupport.h"

#include "KorInterface.h"
#include "libkor.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sqldialect_test {

using korlib::charts::ChartValue;
using Cell = std::optional<std::string>;
using Rows = std::vector<std::vector<Cell>>;

// ok starts as false, so the early returns need to fill in error alone. Rows count only when ok is
// true: a statement that fails halfway can leave the rows read before the failure.
struct Answer {
    bool ok = false;
    std::string error;
    Rows rows;
};

// Needs LoadLibkor to have run. Returns null when the library does not export the symbol, which
// the fixtures check in SetUp.
inline const KorSqlDialectTestHooks *dialectHooks()
{
    auto function = reinterpret_cast<KorSqlDialectTestHooksFunction>(dlsym(LibkorHandle(), KOR_SQL_DIALECT_TEST_SYMBOL));
    return function ? function() : nullptr;
}

// The same lookup for the chart data hooks, again with null when the symbol is missing.
inline const KorChartDataTestHooks *chartHooks()
{
    auto function = reinterpret_cast<KorChartDataTestHooksFunction>(dlsym(LibkorHandle(), KOR_CHART_DATA_TEST_SYMBOL));
    return function ? function() : nullptr;
}

// The system's own SQLite: values read as text, or typed as SQLite gives
// them.
class SqliteFile {
public:
    // RTLD_LOCAL keeps this library's symbols from being used to resolve those of libraries loaded
    // later. When the library is missing, m_db stays null, and the methods test that before they
    // call any of the function pointers.
    explicit SqliteFile(const std::string &path) : m_library(dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_library)
            return;
        // Opening happens once, so this function stays a local while the others are kept as
        // members.
        auto open = reinterpret_cast<int (*)(const char *, void **, int, const char *)>(dlsym(m_library, "sqlite3_open_v2"));
        load(m_exec, "sqlite3_exec");
        load(m_close, "sqlite3_close");
        load(m_prepare, "sqlite3_prepare_v2");
        load(m_step, "sqlite3_step");
        load(m_finalize, "sqlite3_finalize");
        load(m_columnCount, "sqlite3_column_count");
        load(m_columnType, "sqlite3_column_type");
        load(m_int64, "sqlite3_column_int64");
        load(m_double, "sqlite3_column_double");
        load(m_text, "sqlite3_column_text");
        load(m_errmsg, "sqlite3_errmsg");
        // The flags are SQLite's read-write and create, so a missing file is made. A failed open
        // leaves m_db null, the one sign of an unusable object.
        if (open(path.c_str(), &m_db, 0x2 | 0x4, nullptr) != 0)
            m_db = nullptr;
    }
    ~SqliteFile()
    {
        // The database is closed before the library, because m_close points into the library's
        // code.
        if (m_db)
            m_close(m_db);
        if (m_library)
            dlclose(m_library);
    }
    // A copy would close the same database and library handle a second time.
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    // The rows of the one statement sql (a statement without rows gives none).
    Answer run(const std::string &sql)
    {
        Answer answer;
        // Covers a missing library as well as a failed open; in the first case m_prepare is null
        // too.
        if (!m_db) {
            answer.error = "SQLite is not open";
            return answer;
        }
        void *statement = nullptr;
        // The length -1 reads up to the terminator. No tail pointer is asked for, so text after
        // the first statement is ignored.
        if (m_prepare(m_db, sql.c_str(), -1, &statement, nullptr) != 0) {
            answer.error = m_errmsg(m_db);
            return answer;
        }
        int step = 0;
        // sqlite3_step gives 100 for each row and 101 when the statement is done; any other value
        // ends the loop as an error.
        while ((step = m_step(statement)) == 100) {
            std::vector<Cell> row;
            for (int c = 0; c < m_columnCount(statement); ++c) {
                // Type 5 is SQLite's NULL. It is tested first because the text of a NULL column is
                // a null pointer, from which no string can be made. The other texts are copied at
                // once, since the next step may overwrite them.
                if (m_columnType(statement, c) == 5)
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(reinterpret_cast<const char *>(m_text(statement, c)));
            }
            answer.rows.push_back(std::move(row));
        }
        // Done on success and on failure alike, because sqlite3_close refuses to close a database
        // that still has open statements.
        m_finalize(statement);
        answer.ok = step == 101;
        if (!answer.ok)
            answer.error = m_errmsg(m_db);
        return answer;
    }

    // Runs every statement of sql; false when one fails.
    bool exec(const std::string &sql) { return m_db && m_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == 0; }

    // The rows of sql, typed as SQLite gives them; a statement that does
    // not prepare fails the test.
    std::vector<std::vector<ChartValue>> typedRows(const std::string &sql)
    {
        std::vector<std::vector<ChartValue>> out;
        void *statement = nullptr;
        // Records a failure and returns no rows, so the calling test goes on and shows the broken
        // statement along with its own result.
        if (!m_db || m_prepare(m_db, sql.c_str(), -1, &statement, nullptr) != 0) {
            ADD_FAILURE() << "hand-written SQL: " << (m_db ? m_errmsg(m_db) : "SQLite is not open") << "\n" << sql;
            return out;
        }
        while (m_step(statement) == 100) {
            std::vector<ChartValue> row;
            for (int c = 0; c < m_columnCount(statement); ++c) {
                // The type belongs to the single value, not to the column's declaration: 3 comes
                // out as an integer and 3.0 as a double, and one column can hold both. What is
                // neither number nor NULL is read as text.
                switch (m_columnType(statement, c)) {
                case 1: row.emplace_back(std::int64_t(m_int64(statement, c))); break;
                case 2: row.emplace_back(m_double(statement, c)); break;
                case 5: row.emplace_back(std::monostate{}); break;
                default: row.emplace_back(std::string(reinterpret_cast<const char *>(m_text(statement, c)))); break;
                }
            }
            out.push_back(std::move(row));
        }
        m_finalize(statement);
        return out;
    }

private:
    // The pointer type comes from the member passed in, so each member's declaration has to match
    // the C signature of the function named.
    template <class F> void load(F &target, const char *name) { target = reinterpret_cast<F>(dlsym(m_library, name)); }

    void *m_library;
    void *m_db = nullptr;
    // The database and statement handles are plain void pointers here, so the tests need no SQLite
    // header.
    int (*m_exec)(void *, const char *, void *, void *, char **) = nullptr;
    int (*m_close)(void *) = nullptr;
    int (*m_prepare)(void *, const char *, int, void **, const char **) = nullptr;
    int (*m_step)(void *) = nullptr;
    int (*m_finalize)(void *) = nullptr;
    int (*m_columnCount)(void *) = nullptr;
    int (*m_columnType)(void *, int) = nullptr;
    long long (*m_int64)(void *, int) = nullptr;
    double (*m_double)(void *, int) = nullptr;
    const unsigned char *(*m_text)(void *, int) = nullptr;
    const char *(*m_errmsg)(void *) = nullptr;
};

// A chart value and rows of them as a failing test shows them.
inline std::string show(const ChartValue &v)
{
    if (std::holds_alternative<std::monostate>(v))
        return "NULL";
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return std::to_string(*i);
    // Six decimals are shown, so two values that differ further down look alike in the message.
    if (const auto *d = std::get_if<double>(&v))
        return std::to_string(*d);
    return "'" + std::get<std::string>(v) + "'";
}

inline std::string show(const std::vector<std::vector<ChartValue>> &rows)
{
    std::string out;
    for (const auto &row : rows) {
        for (const ChartValue &v : row)
            out += show(v) + " ";
        out += "\n";
    }
    return out;
}

enum class ServerKind { Postgres, MariaDb };

// Starts a client process, waits for it and splits its output into rows and cells. Every call is a
// new session, so whatever must share a session, such as PREPARE and EXECUTE, has to stand in one
// script.
inline Answer runClient(ServerKind kind, const kordrivers_test::TestServer &server, const std::string &script)
{
    Answer answer;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList arguments;
    // A control character marks NULL in psql's output, so NULL can be told from an empty text.
    const char *null = "\x1e";
    QString program;
    if (kind == ServerKind::Postgres) {
        program = "psql";
        environment.insert("PGPASSWORD", QString::fromStdString(server.password));
        // -X ignores the user's own psql settings, -q and -t leave out command tags, headers and
        // row counts, which would otherwise be read as rows, and -F sets the separator that the
        // parser below splits at.
        arguments << "-X" << "-q" << "-A" << "-t" << "-v" << "ON_ERROR_STOP=1" << "-F" << "\x1f" << "-P"
                  << QString("null=") + null << "-h" << QString::fromStdString(server.host) << "-p"
                  << QString::number(server.port) << "-U" << QString::fromStdString(server.user) << "-d"
                  << QString::fromStdString(server.database) << "-c" << QString::fromStdString(script);
    } else {
        program = "mariadb";
        environment.insert("MYSQL_PWD", QString::fromStdString(server.password));
        // --no-defaults has to come first for the client to accept it. Batch output puts tabs
        // between cells, and --raw leaves the characters of the values unescaped.
        arguments << "--no-defaults" << "--batch" << "--raw" << "--skip-column-names" << "-h"
                  << QString::fromStdString(server.host) << "-P" << QString::number(server.port) << "-u"
                  << QString::fromStdString(server.user) << "-D" << QString::fromStdString(server.database) << "-e"
                  << QString::fromStdString(script);
    }
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The exit status is checked before the code, because the code means nothing after a crash.
    // Waiting ends after 60 seconds, and a process still running then is killed when the QProcess
    // object goes out of scope.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        answer.error = process.readAllStandardError().toStdString();
        // A client that could not be started or ran out of time may have written nothing, so the
        // message names the program.
        if (answer.error.empty())
            answer.error = program.toStdString() + " did not finish";
        return answer;
    }
    const std::string out = process.readAllStandardOutput().toStdString();
    const char separator = kind == ServerKind::Postgres ? '\x1f' : '\t';
    std::size_t begin = 0;
    // One line is one row. A last line without a newline is taken up to the end of the output.
    while (begin < out.size()) {
        std::size_t end = out.find('\n', begin);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(begin, end - begin);
        std::vector<Cell> row;
        std::size_t from = 0;
        // Pushes a cell before it looks for the end, so an empty line still gives a row of one
        // empty text. For "a", tab, "b" it makes two cells and stops where no separator is left.
        for (;;) {
            const std::size_t at = line.find(separator, from);
            const std::string cell = line.substr(from, at == std::string::npos ? std::string::npos : at - from);
            // The mariadb client writes the word NULL for a null, so from that server a text of
            // just this word reads as NULL too.
            const bool isNull = kind == ServerKind::Postgres ? cell == null : cell == "NULL";
            row.push_back(isNull ? Cell() : Cell(cell));
            if (at == std::string::npos)
                break;
            from = at + 1;
        }
        answer.rows.push_back(std::move(row));
        begin = end + 1;
    }
    answer.ok = true;
    return answer;
}

// A bound value as a literal of the client's EXECUTE; a backslash is
// doubled for MariaDB, where it escapes inside literals.
inline std::string literalOf(const ChartValue &value, ServerKind kind)
{
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return std::to_string(*i);
    if (const auto *d = std::get_if<double>(&value)) {
        char buffer[64];
        // 17 significant digits are enough for a double to be read back as exactly the same value.
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        return buffer;
    }
    if (const auto *s = std::get_if<std::string>(&value)) {
        std::string out = "'";
        for (char c : *s) {
            // The text it's becomes 'it''s' for both servers. PostgreSQL takes a backslash in a
            // plain literal as it is by default, so doubling it there would change the value.
            if (c == '\'' || (c == '\\' && kind == ServerKind::MariaDb))
                out += c;
            out += c;
        }
        return out + "'";
    }
    return "NULL";
}

// statement (in the server's dialect, its marks numbered) prepared on the
// server and run with parameters bound to it.
inline Answer runPrepared(ServerKind kind, const kordrivers_test::TestServer &server, const std::string &statement,
                          const std::vector<ChartValue> &parameters)
{
    std::string values;
    for (const ChartValue &value : parameters)
        values += (values.empty() ? "" : ", ") + literalOf(value, kind);
    if (kind == ServerKind::Postgres) {
        // For a statement with one value 7 the script ends in "EXECUTE a3_statement(7);". The
        // fixed name cannot clash between calls, as a prepared statement ends with its session.
        std::string script = "PREPARE a3_statement AS " + statement + "; EXECUTE a3_statement";
        // PostgreSQL does not accept empty parentheses here, so they are left out when there is
        // nothing to bind.
        if (!parameters.empty())
            script += "(" + values + ")";
        return runClient(kind, server, script + ";");
    }
    // The statement itself is passed as a literal, so its quotes and backslashes are doubled once
    // more: SELECT 'a' is sent as 'SELECT ''a'''. The values are separate literals after USING.
    std::string script = "EXECUTE IMMEDIATE " + literalOf(statement, kind);
    if (!parameters.empty())
        script += " USING " + values;
    return runClient(kind, server, script);
}

} // namespace sqldialect_test
