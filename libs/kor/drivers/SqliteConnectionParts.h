// The pieces of a SQLite connection that its source files share: the owner
// of one prepared statement, naming helpers, the facts of one table and the
// start of each call. Internal to the driver.
#pragma once

#include "SqliteDriver.h"
#include "SqliteStatements.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::drivers {

namespace sqliteparts {

inline constexpr const char *CancelledMessage = "The query was cancelled.";
inline constexpr const char *ClosedMessage = "The connection is closed.";
inline constexpr const char *ZeroInNameMessage = "Names cannot contain a zero character.";

// --- Small helpers ------------------------------------------------------------

class Stmt {
public:
    explicit Stmt(const SqliteApi &api) : m_api(api) {}
    ~Stmt() { m_api.finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    int prepare(sqlite3 *db, std::string_view sql, const char **tail = nullptr)
    {
        m_api.finalize(m_stmt);
        m_stmt = nullptr;
        return m_api.prepare_v2(db, sql.data(), int(sql.size()), &m_stmt, tail);
    }
    sqlite3_stmt *get() const { return m_stmt; }
    void bindText(int index, std::string_view text)
    {
        m_api.bind_text64(m_stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    int step() { return m_api.step(m_stmt); }
    std::string text(int column) const
    {
        const auto *text = reinterpret_cast<const char *>(m_api.column_text(m_stmt, column));
        return text ? std::string(text, std::size_t(m_api.column_bytes(m_stmt, column))) : std::string();
    }
    bool isNull(int column) const { return m_api.column_type(m_stmt, column) == SQLITE_NULL; }
    std::int64_t integer(int column) const { return m_api.column_int64(m_stmt, column); }

private:
    const SqliteApi &m_api;
    sqlite3_stmt *m_stmt = nullptr;
};

// Holds the connection's lock from here to the end of the scope. Every
// SQLite call on the connection takes that lock; taken again by the thread
// that holds it, it is a count that goes up and down instead of an atomic
// operation, which reading a row's cells one call each would otherwise pay
// for every cell. Another thread's call on the connection waits until the
// scope ends; a cancel does not, as interrupting takes no lock.
class ConnectionHold {
public:
    ConnectionHold(const SqliteApi &api, sqlite3 *db) : m_api(api), m_mutex(api.db_mutex(db))
    {
        m_api.mutex_enter(m_mutex);
    }
    ~ConnectionHold() { m_api.mutex_leave(m_mutex); }
    ConnectionHold(const ConnectionHold &) = delete;
    ConnectionHold &operator=(const ConnectionHold &) = delete;

private:
    const SqliteApi &m_api;
    sqlite3_mutex *const m_mutex;
};

inline bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

inline std::string upper(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "schema"."name", or nullopt for a name SQLite cannot hold.
inline std::optional<std::string> qualified(const std::string &schema, const std::string &name)
{
    const auto s = sqlite::quoteIdentifier(schema.empty() ? std::string("main") : schema);
    const auto n = sqlite::quoteIdentifier(name);
    if (!s || !n)
        return std::nullopt;
    return *s + "." + *n;
}

inline const char *typeWord(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Table: return "table";
    case ObjectKind::View: return "view";
    case ObjectKind::Index: return "index";
    case ObjectKind::Trigger: return "trigger";
    default: return "";
    }
}

} // namespace sqliteparts

// --- Facts of one table ---------------------------------------------------------

struct SqliteConnection::TableFacts {
    bool found = false;
    bool isView = false;
    bool withoutRowid = false;
    bool virtualTable = false;
    std::vector<FieldInfo> fields;
    std::string aliasField; // the INTEGER PRIMARY KEY column, which is the row id
    std::string rowidWord;  // rowid, _rowid_ or oid, whichever no column hides; empty without row id

    bool hasField(std::string_view name) const
    {
        return std::any_of(fields.begin(), fields.end(),
                           [name](const FieldInfo &f) { return sqliteparts::equalsIgnoreCase(f.name, name); });
    }
    // Whether a result column with this origin holds the row id.
    bool isRowidOrigin(const std::string &origin) const
    {
        if (withoutRowid || origin.empty())
            return false;
        return (!aliasField.empty() && origin == aliasField) || (origin == "rowid" && !hasField("rowid"));
    }
    // How a statement names the column of that origin.
    std::string expressionFor(const std::string &origin) const
    {
        if (isRowidOrigin(origin) && aliasField.empty())
            return rowidWord;
        return *sqlite::quoteIdentifier(origin);
    }
};

// Resets the cancel request at the start of each call from outside.
class SqliteConnection::Call {
public:
    explicit Call(SqliteConnection &connection) { connection.m_cancelled = false; }
};

} // namespace korlib::drivers
