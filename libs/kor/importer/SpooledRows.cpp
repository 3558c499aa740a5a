/*
 * Runs SQL over rows that arrive one at a time: they are inserted into a scratch SQLite database,
 * a single prepared SELECT is run over it, and its result is handed out as another row source.
 * Both entry points follow the same order: open the scratch database, copy the rows in, then
 * prepare the statement, which needs the tables to exist. Filtering keeps two copies of the table,
 * one to test the condition on and one to return. The database and the statement then pass into
 * the returned object, so the source rows are no longer needed once the copy is made.
 */
#include "SpooledRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

namespace korlib::importer {

namespace {

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// A quote inside the name is doubled, so a"b becomes "a""b" and stays one identifier whatever
// characters it holds.
std::string quoted(const std::string &name)
{
    std::string text = "\"";
    for (const char c : name) {
        text += c;
        if (c == '"')
            text += '"';
    }
    return text + "\"";
}

// Returned as a string because SQLite may overwrite its own message on the next call on this
// connection.
std::string messageOf(sqlite3 *db) { return sqlite3_errmsg(db); }

// A private database on a temporary file of its own (SQLite deletes it when
// it is closed), so that a large table is not held in memory.
Database openScratch(std::string &error)
{
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2("", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the result is looked at: SQLite can hand back a handle even when opening fails,
    // and that handle must be closed too.
    Database db(raw, &sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        error = "The rows cannot be filtered: " + std::string(raw ? messageOf(raw) : sqlite3_errstr(opened));
        return Database(nullptr, &sqlite3_close_v2);
    }
    // The user's text reads rows; it is never given a way out of this file.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Without a journal nothing can be rolled back. That is acceptable here because a failed copy
    // makes the callers drop the whole database.
    sqlite3_exec(raw, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    return db;
}

bool exec(sqlite3 *db, const std::string &sql, std::string &error)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = "The rows cannot be filtered: " + messageOf(db);
    return false;
}

// One statement of the user's text; a second one is refused, so that the
// text can only read.
Statement prepareOne(sqlite3 *db, const std::string &sql, const char *what, std::string &error)
{
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &raw, &tail) != SQLITE_OK) {
        error = std::string(what) + " cannot be read: " + messageOf(db);
        return Statement(nullptr, &sqlite3_finalize);
    }
    Statement statement(raw, &sqlite3_finalize);
    // The tail is what follows the first statement. "SELECT 1; " leaves only a blank and passes,
    // while "SELECT 1; SELECT 2" leaves letters and is refused.
    const std::string rest = tail ? std::string(tail) : std::string();
    const bool trailing = std::any_of(rest.begin(), rest.end(),
                                      [](unsigned char c) { return !std::isspace(c) && c != ';'; });
    // Preparing succeeds with a null statement when the text holds only blanks or comments, so
    // that case is tested here as well.
    if (!raw || trailing || !sqlite3_stmt_readonly(raw)) {
        error = std::string(what) + " must be a single query that only reads.";
        return Statement(nullptr, &sqlite3_finalize);
    }
    return statement;
}

// Copies rows into a table named name; with raw, the texts as read go into
// a second table of the same row numbers.
bool copyRows(sqlite3 *db, RowSource &rows, const std::string &name, const std::string *raw, std::string &error)
{
    const std::vector<std::string> &columns = rows.columns();
    if (columns.empty()) {
        error = "The table \"" + name + "\" has no fields.";
        return false;
    }
    std::string create = "CREATE TABLE " + quoted(name) + "(";
    std::string rawCreate = raw ? "CREATE TABLE " + quoted(*raw) + "(" : std::string();
    std::string places;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // For the fields amount and day this builds "amount" NUMERIC, "day" NUMERIC, while the raw
        // table gets v0, v1 and the inserts get ?, ?. The raw columns have no type, so "007" stays
        // "007" there but is stored as 7 in the typed table.
        create += (c ? ", " : "") + quoted(columns[c]) + " NUMERIC";
        if (raw)
            rawCreate += (c ? ", " : "") + std::string("v") + std::to_string(c);
        places += c ? ", ?" : "?";
    }
    if (!exec(db, create + ")", error) || (raw && !exec(db, rawCreate + ")", error)))
        return false;
    // A failed prepare leaves the statement null, which is checked once for both tables below.
    const auto prepare = [&](const std::string &table) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, ("INSERT INTO " + quoted(table) + " VALUES(" + places + ")").c_str(), -1, &statement,
                           nullptr);
        return Statement(statement, &sqlite3_finalize);
    };
    Statement insert = prepare(name);
    Statement insertRaw = raw ? prepare(*raw) : Statement(nullptr, &sqlite3_finalize);
    if (!insert || (raw && !insertRaw)) {
        error = "The rows cannot be filtered: " + messageOf(db);
        return false;
    }
    // One transaction around all the inserts spares a commit for every row.
    if (!exec(db, "BEGIN", error))
        return false;
    Row row;
    while (rows.next(row)) {
        // Both tables start empty and take each row in turn, so row n has rowid n in both; the
        // filter relies on this to find the raw texts.
        for (sqlite3_stmt *statement : {insert.get(), insertRaw.get()}) {
            if (!statement)
                continue;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const int at = int(c) + 1;
                // A row shorter than the column list is filled up with NULL, and surplus values
                // are ignored. SQLite copies the text (SQLITE_TRANSIENT) because row is
                // overwritten by the next read.
                if (c < row.size() && row[c])
                    sqlite3_bind_text(statement, at, row[c]->data(), int(row[c]->size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(statement, at);
            }
            if (sqlite3_step(statement) != SQLITE_DONE) {
                error = "The rows cannot be filtered: " + messageOf(db);
                return false;
            }
            // A reset keeps the old bindings, but every parameter is bound again for the next row,
            // so no value carries over.
            sqlite3_reset(statement);
        }
    }
    // next() answers false for a failure as well as for the end; without this check a partly read
    // table would pass for a complete one.
    if (!rows.failure().empty()) {
        error = rows.failure();
        return false;
    }
    return exec(db, "COMMIT", error);
}

// The rows a statement over the scratch database gives, one at a time.
class ScratchRows : public RowSource {
public:
    // The column names come from the statement itself, which is what a query's result keeps.
    ScratchRows(Database db, Statement statement) : m_db(std::move(db)), m_statement(std::move(statement))
    {
        for (int c = 0, count = sqlite3_column_count(m_statement.get()); c < count; ++c) {
            const char *name = sqlite3_column_name(m_statement.get(), c);
            m_columns.push_back(name ? name : std::string());
        }
    }
    // The columns (and the kinds they declare) of the rows copied in.
    void setColumns(std::vector<std::string> columns, std::vector<korimport::ImportValueKind> kinds)
    {
        // Must hold as many names as the statement has columns, since next() reads by the size of
        // m_columns.
        m_columns = std::move(columns);
        m_declaredKinds = std::move(kinds);
    }

    bool next(Row &row) override
    {
        // Stepping a finished statement again would start it over from the first row, so the end
        // is remembered.
        if (m_done)
            return false;
        const int stepped = sqlite3_step(m_statement.get());
        if (stepped != SQLITE_ROW) {
            m_done = true;
            if (stepped != SQLITE_DONE)
                m_failure = "The rows cannot be filtered: " + messageOf(m_db.get());
            return false;
        }
        row.assign(m_columns.size(), std::nullopt);
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            sqlite3_stmt *statement = m_statement.get();
            if (sqlite3_column_type(statement, int(c)) == SQLITE_NULL)
                continue;
            // The text is fetched before its length, because fetching it may convert a number and
            // the byte count is that of the converted text.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, int(c)));
            row[c] = std::string(text ? text : "", std::size_t(sqlite3_column_bytes(statement, int(c))));
        }
        return true;
    }

private:
    Database m_db; // closed after the statement
    Statement m_statement;
    bool m_done = false;
};

} // namespace

std::unique_ptr<RowSource> filterRows(std::unique_ptr<RowSource> rows, const std::string &table,
                                      const std::string &condition, std::string &error)
{
    const std::string body = conditionBody(condition);
    // Without a condition the source itself is handed back and nothing is copied.
    if (!rows || body.empty())
        return rows;
    Database db = openScratch(error);
    if (!db)
        return nullptr;
    const std::vector<std::string> columns = rows->columns();
    const std::vector<korimport::ImportValueKind> kinds = rows->declaredKinds();
    // Must differ from the table's name, as both lie in one database; on a clash the second CREATE
    // TABLE fails and its error is returned.
    const std::string raw = "zelmora read rows";
    if (!copyRows(db.get(), *rows, table, &raw, error))
        return nullptr;
    // The condition sees the table with its own field names only; the rows
    // that pass come from the copy of the texts as read.
    const std::string check = "SELECT rowid FROM " + quoted(table) + " WHERE (" + body + ")";
    // Prepared alone first, so that the condition must be complete by itself. The text 1)) OR ((1
    // fails here, though its parentheses would balance inside the longer statement below.
    if (!prepareOne(db.get(), check, "The condition", error))
        return nullptr;
    // With the amounts "007", "5" and "12" and the condition amount > 6, the inner SELECT gives
    // rowids 1 and 3, and the raw table returns "007" and "12". Ordering by rowid keeps the
    // source's order.
    Statement statement = prepareOne(
        db.get(), "SELECT * FROM " + quoted(raw) + " WHERE rowid IN (" + check + ") ORDER BY rowid", "The condition",
        error);
    if (!statement)
        return nullptr;
    auto filtered = std::make_unique<ScratchRows>(std::move(db), std::move(statement));
    filtered->setColumns(columns, kinds);
    return filtered;
}

std::unique_ptr<RowSource> queryTables(const std::vector<std::string> &tables, const OpenTable &open,
                                       const std::string &query, std::string &error)
{
    Database db = openScratch(error);
    if (!db)
        return nullptr;
    std::string folded = query;
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const std::string &table : tables) {
        // Only the tables the query may name are copied.
        std::string name = table;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // A plain substring search that ignores ASCII case: a query on Orders also copies a table
        // named Order, which costs time but does not change the result.
        if (folded.find(name) == std::string::npos)
            continue;
        std::unique_ptr<RowSource> rows = open(table, error);
        // No raw copy is made, so the query sees and returns the numeric form, 7 for "007".
        if (!rows || !copyRows(db.get(), *rows, table, nullptr, error))
            return nullptr;
    }
    // Prepared only after the copying, since SQLite resolves table and field names at this point.
    Statement statement = prepareOne(db.get(), query, "The query", error);
    if (!statement)
        return nullptr;
    return std::make_unique<ScratchRows>(std::move(db), std::move(statement));
}

} // namespace korlib::importer
