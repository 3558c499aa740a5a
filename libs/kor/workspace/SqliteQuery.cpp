/*
 * Runs SQL text with bound values on one SQLite connection and turns the answer into column
 * descriptions, a typed result store or a single number. The connection is opened first, either
 * read-only on a file or writable in memory; until then statements are refused. Each statement
 * passes through prepare(), which compiles it, checks it and binds its values before the caller
 * steps it. Column types come from the declared type text, mapped to one numeric code and then to
 * a second one for the store. Failures come back as a message in error, with false, a null pointer
 * or an empty optional.
 */
#include "SqliteQuery.h"

#include "KorInterface.h"
#include "drivers/SqliteTypes.h"
#include "resultset/FieldTypes.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace korlib::workspace {

using namespace libkorInterface;

std::string quoteName(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        // An inner quote left single would end the identifier early: a"b has to become "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The tests are substring searches and the first match wins, so their order matters. POINT
// contains INT and must be caught by the geometry test before the integer ones; BIGINT must be
// seen before INT, and LONGTEXT before TEXT. VARCHAR(20) matches CHAR and gives 7.
std::int32_t chartsFieldTypeOf(std::string_view declaredType)
{
    const std::string type = drivers::upperTypeName(declaredType);
    const auto has = [&](std::string_view part) { return type.find(part) != std::string::npos; };
    if (type.empty())
        return 0; // ChartsFieldTypeDefault: an expression; the values decide
    // Names that say more than SQLite's affinity rules come first.
    if (has("DATETIME") || has("TIMESTAMP"))
        return has("ZONE") || has("TZ") ? 13 : 12;
    if (type == "DATE")
        return 9;
    // The trailing space lets TIME WITH TIME ZONE in, which gives 11, while a plain TIME gives 10.
    // Timestamps were already taken above.
    if (type == "TIME" || has("TIME "))
        return has("ZONE") ? 11 : 10;
    if (has("BOOL") || type == "BIT")
        return 17;
    if (has("UUID") || has("GUID"))
        return 20;
    if (has("JSON"))
        return 36;
    if (has("GEOMETRY") || has("POINT") || has("POLYGON"))
        return 21;
    if (has("UNSIGNED BIG INT"))
        return 4;
    if (has("BIGINT") || has("INT8"))
        return 3;
    // Only the exact word INTEGER gets the code BIGINT has; other names holding INT, such as
    // SMALLINT, give 1.
    if (has("INT"))
        return type == "INTEGER" ? 3 : 1;
    if (has(drivers::SqliteDecimalTextType))
        return 5; // the import's decimals wider than a double, kept as their texts
    if (has("CLOB") || has("LONGTEXT") || has("MEDIUMTEXT"))
        return 8;
    if (has("CHAR") || has("TEXT"))
        return 7;
    if (has("BLOB") || has("BINARY"))
        return 14;
    if (has("FLOAT"))
        return 6;
    if (has("REAL") || has("DOUB") || has("NUMERIC") || has("DECIMAL"))
        return 5;
    return 0;
}

std::uint32_t datasetFieldTypeOf(std::int32_t chartsFieldType)
{
    // Codes 1 to 20 shift up by one, so 3 becomes 4. Whatever lies outside, such as 21 for
    // geometry or 36 for JSON, falls to 0, the same as an undeclared type.
    return chartsFieldType >= 1 && chartsFieldType <= 20 ? std::uint32_t(chartsFieldType + 1) : 0u;
}

// Owns one compiled statement for the length of a call, so each early return finalizes it. A null
// statement is fine too, as sqlite3_finalize does nothing with it.
struct SqliteQuery::Prepared {
    sqlite3_stmt *statement = nullptr;
    ~Prepared() { sqlite3_finalize(statement); }
};

SqliteQuery::~SqliteQuery() { sqlite3_close_v2(m_db); }

bool SqliteQuery::open(const std::string &path, std::string &error)
{
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    std::error_code failed;
    if (path.empty() || !std::filesystem::is_regular_file(path, failed)) {
        error = "The database file \"" + path + "\" does not exist.";
        return false;
    }
    {
        // SQLite would take any file for an empty database; look first.
        std::ifstream in(path, std::ios::binary);
        char header[16] = {};
        in.read(header, sizeof header);
        const bool empty = in.gcount() == 0;
        // The length 16 is given explicitly so that the closing NUL is part of the comparison. A
        // file of 1 to 15 bytes is compared with its zero padding and refused. When no byte could
        // be read the check is passed over, since SQLite takes a zero-length file as an empty
        // database.
        if (!empty && std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) {
            error = "The file \"" + path + "\" is not an SQLite database.";
            return false;
        }
    }
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed. The text is copied into error before the close frees it.
        error = m_db ? sqlite3_errmsg(m_db) : "The database could not be opened.";
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    // Waits up to five seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(m_db, 5000);
    return true;
}

bool SqliteQuery::openInMemory(std::string &error)
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        error = m_db ? sqlite3_errmsg(m_db) : "The in-memory database could not be made.";
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    // Set only after a successful open; this flag is what lets load() write.
    m_inMemory = true;
    return true;
}

bool SqliteQuery::load(const SqlFragment &statement, std::string &error)
{
    if (!m_inMemory) {
        error = "Only the in-memory database takes rows.";
        return false;
    }
    Prepared prepared;
    if (!prepare(statement, prepared, error))
        return false;
    // One step carries out a statement that writes. A statement that answers with a row counts as
    // done as well, and the row is dropped.
    const int step = sqlite3_step(prepared.statement);
    if (step != SQLITE_DONE && step != SQLITE_ROW) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

// On success the statement is bound and ready for its first step. The caller owns prepared, so a
// statement compiled here and then refused is finalized when the caller returns.
bool SqliteQuery::prepare(const SqlFragment &statement, Prepared &prepared, std::string &error)
{
    if (!m_db) {
        error = "The database is not open.";
        return false;
    }
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_db, statement.sql.c_str(), int(statement.sql.size()), &prepared.statement, &tail) !=
            SQLITE_OK ||
        !prepared.statement) {
        // SQLite reports success but gives no statement for text that is blank or only a comment;
        // the error code tells that case from a real syntax error.
        error = prepared.statement ? sqlite3_errmsg(m_db) : (sqlite3_errcode(m_db) == SQLITE_OK
                                                                   ? std::string("The statement is empty.")
                                                                   : std::string(sqlite3_errmsg(m_db)));
        return false;
    }
    // SQLite compiles only the first statement and points tail at the rest. Blanks and semicolons
    // may follow, so "SELECT 1; " passes, while "SELECT 1; SELECT 2" is refused instead of having
    // its second half silently ignored.
    if (tail && std::any_of(tail, statement.sql.c_str() + statement.sql.size(),
                            [](char c) { return !std::isspace(static_cast<unsigned char>(c)) && c != ';'; })) {
        error = "A query of a data source must be one statement.";
        return false;
    }
    // A mark typed into a query's own text would shift the values after it or stay NULL. With two
    // values and three marks the counts differ and the statement is refused.
    if (int(statement.parameters.size()) != sqlite3_bind_parameter_count(prepared.statement)) {
        error = "The query holds parameter marks of its own; write the values into it.";
        return false;
    }
    for (std::size_t i = 0; i < statement.parameters.size(); ++i) {
        // SQLite numbers its parameters from 1, the vector from 0.
        const int index = int(i) + 1;
        std::visit(
            [&](const auto &value) {
                using T = std::decay_t<decltype(value)>;
                // Text is bound by length, and SQLITE_TRANSIENT has SQLite copy it, so the
                // statement does not depend on the fragment's memory. The remaining alternative of
                // the variant is bound as NULL.
                if constexpr (std::is_same_v<T, std::int64_t>)
                    sqlite3_bind_int64(prepared.statement, index, value);
                else if constexpr (std::is_same_v<T, double>)
                    sqlite3_bind_double(prepared.statement, index, value);
                else if constexpr (std::is_same_v<T, std::string>)
                    sqlite3_bind_text(prepared.statement, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(prepared.statement, index);
            },
            statement.parameters[i]);
    }
    return true;
}

bool SqliteQuery::describe(const SqlFragment &statement, std::vector<ColumnInfo> &columns, std::string &error)
{
    Prepared prepared;
    if (!prepare(statement, prepared, error))
        return false;
    // Compiling is enough to know the columns, so no step is taken. On a refusal columns keeps
    // what it held.
    if (!sqlite3_stmt_readonly(prepared.statement)) {
        error = "A query of a data source may only read.";
        return false;
    }
    columns.clear();
    const int count = sqlite3_column_count(prepared.statement);
    for (int i = 0; i < count; ++i) {
        const char *name = sqlite3_column_name(prepared.statement, i);
        const char *type = sqlite3_column_decltype(prepared.statement, i);
        columns.push_back({name ? name : "", type ? type : ""});
    }
    return true;
}

std::unique_ptr<resultset::ResultStore> SqliteQuery::run(const SqlFragment &statement, std::string &error)
{
    Prepared prepared;
    if (!prepare(statement, prepared, error))
        return nullptr;
    // The in-memory database is open for writing, so this check is what keeps a query from
    // changing the loaded rows.
    if (!sqlite3_stmt_readonly(prepared.statement)) {
        error = "A query of a data source may only read.";
        return nullptr;
    }
    const int count = sqlite3_column_count(prepared.statement);
    std::vector<resultset::ResultColumn> columns;
    for (int i = 0; i < count; ++i) {
        resultset::ResultColumn column;
        const char *name = sqlite3_column_name(prepared.statement, i);
        const char *type = sqlite3_column_decltype(prepared.statement, i);
        column.name = name ? name : "";
        column.displayName = column.name;
        column.declaredType = type ? type : "";
        column.fieldType = TCMDatasetFieldType(datasetFieldTypeOf(chartsFieldTypeOf(column.declaredType)));
        columns.push_back(std::move(column));
    }
    auto store = std::make_unique<resultset::ResultStore>(std::move(columns), std::uint32_t(ccSQLITE));
    // One buffer serves all rows. Its text and blob views point into SQLite's memory, which the
    // next step may invalidate, so each row is handed to the store before stepping on.
    std::vector<resultset::CellView> cells(static_cast<std::size_t>(count));
    // A column without a declared type (an expression, a calculated field)
    // is typed by its first value that is not NULL, so that its numbers are
    // numbers to whoever shows them.
    std::vector<resultset::CellKind> firstKind(static_cast<std::size_t>(count), resultset::CellKind::Null);
    for (;;) {
        const int step = sqlite3_step(prepared.statement);
        if (step == SQLITE_DONE) {
            // Done after the last row, when the first kinds are known. For values NULL, 2, 'a' the
            // 2 decides; a column with no value but NULL keeps type 0.
            for (int i = 0; i < count; ++i) {
                resultset::ResultColumn column = store->column(i);
                if (!column.declaredType.empty() || firstKind[std::size_t(i)] == resultset::CellKind::Null)
                    continue;
                column.fieldType = resultset::fieldTypeOfValue(firstKind[std::size_t(i)]);
                store->setColumn(i, std::move(column));
            }
            break;
        }
        // An error partway, such as a lock or a damaged page, discards the rows read so far, so a
        // caller cannot take a partial answer for a whole one.
        if (step != SQLITE_ROW) {
            error = sqlite3_errmsg(m_db);
            return nullptr;
        }
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(prepared.statement, i)) {
            case SQLITE_INTEGER:
                cells[std::size_t(i)] = resultset::CellView::ofInteger(sqlite3_column_int64(prepared.statement, i));
                break;
            case SQLITE_FLOAT:
                cells[std::size_t(i)] = resultset::CellView::ofFloat(sqlite3_column_double(prepared.statement, i));
                break;
            case SQLITE_TEXT: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(prepared.statement, i));
                cells[std::size_t(i)] = resultset::CellView::ofText(
                    std::string_view(text ? text : "", std::size_t(sqlite3_column_bytes(prepared.statement, i))));
                break;
            }
            case SQLITE_BLOB: {
                // SQLite gives a null pointer for a zero-length blob; the empty literal keeps the
                // view's pointer valid.
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(prepared.statement, i));
                cells[std::size_t(i)] = resultset::CellView::ofBlob(
                    std::string_view(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(prepared.statement, i))));
                break;
            }
            default:
                cells[std::size_t(i)] = resultset::CellView::null();
            }
            if (firstKind[std::size_t(i)] == resultset::CellKind::Null)
                firstKind[std::size_t(i)] = cells[std::size_t(i)].kind;
        }
        store->appendRow(cells);
    }
    return store;
}

std::optional<std::int64_t> SqliteQuery::number(const SqlFragment &statement, std::string &error)
{
    Prepared prepared;
    if (!prepare(statement, prepared, error))
        return std::nullopt;
    const int step = sqlite3_step(prepared.statement);
    if (step != SQLITE_ROW) {
        error = step == SQLITE_DONE ? "The statement gave no rows." : sqlite3_errmsg(m_db);
        return std::nullopt;
    }
    // SQLite converts whatever the column holds: the text '12' gives 12, 3.7 gives 3 and NULL
    // gives 0. Only a statement without rows, or a failed step, yields no number.
    return sqlite3_column_int64(prepared.statement, 0);
}

} // namespace korlib::workspace
