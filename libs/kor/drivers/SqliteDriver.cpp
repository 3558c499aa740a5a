/*
 * Runs a SQLite connection from opening to posting edits, with each call going through a table of
 * function pointers that belongs either to the system's SQLite or to the cipher library. Opening
 * picks that table, opens the file and attaches the others; a plain connection can later be
 * rebuilt over the cipher library and swapped in place. Query text is prepared statement by
 * statement, its rows are copied into a result store, and the store is then checked for a table
 * and key through which its cells can be edited. Posting uses that key to write pending rows
 * inside nested savepoints and reads them back. Calls from outside first clear the cancel flag,
 * which the progress and busy handlers and the loops between statements watch; the handle itself
 * changes only under its lock, so that a cancel from another thread meets a live one.
 */
#include "SqliteDriver.h"

#include "SqliteCipher.h"
#include "SqliteConnectionParts.h"
#include "SqliteFiles.h"
#include "SqliteStatements.h"
#include "SqliteTypes.h"
#include "resultset/FieldTypes.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace korlib::drivers {

using resultset::CellKind;
using resultset::CellValue;
using resultset::CellView;
using resultset::EditTarget;
using resultset::PendingRow;
using resultset::PostOutcome;
using resultset::ResultColumn;
using resultset::ResultStore;
namespace FieldType = resultset::FieldType;
using namespace libkorInterface;
using namespace sqliteparts;

namespace {

// The wait is counted in polls, not by a clock: with 10 ms a poll, 5000 ms is reached at attempt
// 500. Changing one of the two constants changes how many polls fit.
constexpr int BusyTimeoutMs = 5000;
constexpr int BusyPollMs = 10;
constexpr int ProgressInterval = 1000; // virtual-machine steps between cancel checks

// --- Small helpers ------------------------------------------------------------

// A text that must stay one query that only reads: every statement in it is
// prepared (which runs nothing) before any of it runs.
Status checkOneReadingStatement(const SqliteApi &api, sqlite3 *db, std::string_view sql)
{
    // Counts real statements only. Blanks and comments prepare to a null statement and are skipped
    // before the count, so a query followed by a comment still counts as one.
    int statements = 0;
    while (!sql.empty()) {
        Stmt stmt(api);
        const char *tail = nullptr;
        if (const int rc = stmt.prepare(db, sql, &tail); rc != SQLITE_OK)
            return Status::failure(api.errmsg(db), rc);
        // The tail points just past the statement that was prepared, so its distance from the
        // start is what to cut off. Where nothing was consumed the whole rest is dropped, as the
        // loop would otherwise prepare the same text forever.
        const std::size_t used = tail ? std::size_t(tail - sql.data()) : sql.size();
        sql.remove_prefix(used == 0 ? sql.size() : used);
        if (!stmt.get())
            continue; // blanks or a comment
        if (++statements > 1)
            return Status::failure(SeveralStatementsHereMessage);
        // Checked by SQLite's own verdict on the prepared statement rather than by its first word,
        // so a WITH that ends in a DELETE is refused as well.
        if (!api.stmt_readonly(stmt.get()))
            return Status::failure(WritingStatementMessage);
        // BEGIN, ATTACH and their kind write nothing themselves but change
        // the connection: only a query passes.
        if (api.column_count(stmt.get()) == 0)
            return Status::failure(NotAQueryMessage);
    }
    // Reached with one reading query, or with none at all: an empty text or one of comments alone
    // passes, and the caller's own loop then finds nothing to run.
    return Status::success();
}

// Wraps without doubling quotes inside the text, so it suits the fixed row-id column name it is
// used for here. Names that come from a database go through sqlite::quoteIdentifier instead.
std::string quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A field type with its length, the two halves of what a result column needs. It is filled from a
// declaration for table columns and from the first value for computed ones.
struct DeclaredType {
    TCMDatasetFieldType fieldType = FieldType::Default;
    std::int64_t length = 0;
};

// The field type by SQLite's rules of type affinity, with the date, time
// and Boolean names told apart inside the numeric affinity. unbounded is
// the length of texts and blobs without a declared size.
DeclaredType typeFromDeclaration(std::string_view declared, std::int64_t unbounded)
{
    // Upper case once, so that the searches below find a part of the name in whatever case the
    // table was declared.
    const std::string type = upper(declared);
    const auto has = [&type](const char *part) { return type.find(part) != std::string::npos; };
    DeclaredType out;
    const SqliteAffinity affinity = sqliteAffinity(declared);
    // The order of the tests decides. Affinity comes first, so the date and Boolean names are
    // looked for only in what it leaves over. DATETIME contains both DATE and TIME, and TIMESTAMP
    // contains TIME, so the longer names must be tried before the shorter ones or a timestamp
    // would become a plain time.
    if (affinity == SqliteAffinity::Integer)
        out = {FieldType::Int, 20};
    else if (keepsNumbersAsTexts(declared))
        // The import's decimals wider than a double: kept as their texts by
        // SQLite's affinity, numbers all the same.
        out = {FieldType::Double, 24};
    else if (affinity == SqliteAffinity::Text)
        out = {FieldType::String, unbounded};
    else if (affinity == SqliteAffinity::Blob)
        out = {FieldType::Blob, unbounded};
    else if (affinity == SqliteAffinity::Real)
        out = {FieldType::Float, 24};
    else if (has("DATETIME") || has("TIMESTAMP"))
        out = {FieldType::DateTime, 23};
    else if (has("DATE"))
        out = {FieldType::Date, 10};
    else if (has("TIME"))
        out = {FieldType::Time, 12};
    else if (has("BOOL"))
        out = {FieldType::Bool, 1};
    else if (has("JSON"))
        // Numeric by SQLite's affinity, yet its values are texts: as a number
        // column its commas would be taken for thousands separators.
        out = {FieldType::String, unbounded};
    else
        out = {FieldType::Double, 24};
    // A declared size, as in VARCHAR(40) or DECIMAL(10,2).
    if (const auto open = type.find('('); open != std::string::npos) {
        // Reads the digits right after the parenthesis and stops at the first other character:
        // DECIMAL(10,2) goes 1, then 10, and ends at the comma, so the scale is ignored. Each step
        // is capped at unbounded, which keeps a very long run of digits from overflowing.
        std::int64_t size = 0;
        bool digits = false;
        for (std::size_t i = open + 1; i < type.size() && std::isdigit(static_cast<unsigned char>(type[i])); ++i) {
            size = std::min<std::int64_t>(size * 10 + (type[i] - '0'), unbounded);
            digits = true;
        }
        // VARCHAR() and VARCHAR(0) give no usable size, so the length chosen with the type above
        // stays.
        if (digits && size > 0)
            out.length = size;
    }
    return out;
}

DeclaredType typeFromValue(CellKind kind, std::int64_t unbounded)
{
    // A column whose rows were all null arrives here with the kind Null and takes the default
    // branch, so it gets the unbounded length like texts and blobs.
    switch (kind) {
    case CellKind::Integer: return {resultset::fieldTypeOfValue(kind), 20};
    case CellKind::Float: return {resultset::fieldTypeOfValue(kind), 24};
    default: return {resultset::fieldTypeOfValue(kind), unbounded};
    }
}

// Read through the column's value: the statement's lock is taken once for
// the cell, not once for its type and again for its bytes and length. The
// value is the unprotected kind, whose reads take no lock: sound because a
// connection is used by one thread at a time (a cancel only interrupts).
inline CellView readColumn(const SqliteApi &api, sqlite3_stmt *stmt, int column)
{
    // The views built from this value point into SQLite's memory. They hold until the statement is
    // stepped, reset or finalized, so a caller has to use or copy them before that.
    SqliteValue *value = api.column_value(stmt, column);
    switch (api.value_type(value)) {
    case SQLITE_INTEGER: return CellView::ofInteger(api.value_int64(value));
    case SQLITE_FLOAT: return CellView::ofFloat(api.value_double(value));
    case SQLITE_TEXT: {
        // The text is asked for before its byte count: fetching it may convert the value to UTF-8,
        // and the count has to describe the converted bytes.
        const auto *text = reinterpret_cast<const char *>(api.value_text(value));
        return CellView::ofText(std::string_view(text, std::size_t(api.value_bytes(value))));
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(api.value_blob(value));
        // SQLite gives a null pointer for a blob of length zero. The size decides here, so an
        // empty blob stays a blob and is not mistaken for a null.
        const auto size = std::size_t(api.value_bytes(value));
        return CellView::ofBlob(size ? std::string_view(blob, size) : std::string_view());
    }
    default: return CellView::null();
    }
}

// The current row's cells, one per column, each written in place: one call
// for the row, the reads of its cells one after another in the loop.
void readRow(const SqliteApi &api, sqlite3_stmt *stmt, std::vector<CellView> &cells)
{
    // The caller sizes the vector to the statement's column count; that size is what bounds the
    // loop. Reusing the same vector for row after row saves an allocation per row.
    const int columns = int(cells.size());
    for (int i = 0; i < columns; ++i)
        cells[std::size_t(i)] = readColumn(api, stmt, i);
}

// The bytes stay with the store, which outlives the statement.
void bindCell(const SqliteApi &api, sqlite3_stmt *stmt, int index, const CellView &cell)
{
    // Texts and blobs are bound with SQLITE_STATIC, so SQLite keeps the pointer and makes no copy.
    // The bytes must stay unchanged until the statement has run and is finalized or bound anew.
    switch (cell.kind) {
    case CellKind::Integer: api.bind_int64(stmt, index, cell.integer); return;
    case CellKind::Float: api.bind_double(stmt, index, cell.real); return;
    case CellKind::Text:
        // SQLite binds a null pointer as NULL whatever length comes with it. An empty view may
        // carry such a pointer, so it is replaced by a literal to keep an empty text distinct from
        // a null.
        api.bind_text64(stmt, index, cell.bytes.empty() ? "" : cell.bytes.data(), cell.bytes.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
        return;
    case CellKind::Blob:
        // The same distinction for blobs: a zeroblob of length 0 is stored as an empty blob, where
        // a null data pointer would have been stored as NULL.
        if (cell.bytes.empty())
            api.bind_zeroblob(stmt, index, 0);
        else
            api.bind_blob64(stmt, index, cell.bytes.data(), cell.bytes.size(), SQLITE_STATIC);
        return;
    case CellKind::Null:
    case CellKind::Absent: api.bind_null(stmt, index); return;
    }
}

} // namespace

// --- Opening --------------------------------------------------------------------

std::unique_ptr<DriverConnection> SqliteDriver::open(const ConnectionSettings &settings, Status &status)
{
    // Set first, so that status holds a success from the start and the failing paths below
    // overwrite it before they return null.
    status = Status::success();
    // An encrypted file, or an encrypted one to attach, needs the cipher
    // library; a plain connection keeps the system's SQLite.
    const bool needsCipher =
        settings.encrypted || std::any_of(settings.attachments.begin(), settings.attachments.end(),
                                          [](const Attachment &attachment) { return attachment.encrypted; });
    // One table of calls is chosen for the whole connection, as a handle made by one SQLite
    // library must not be passed to the other. A single encrypted attachment is therefore enough
    // to open a plain main file over the cipher library too.
    const SqliteApi *api = &plainSqliteApi();
    if (needsCipher) {
        std::string error;
        api = cipherSqliteApi(error);
        if (!api) {
            status = Status::failure(error);
            return nullptr;
        }
    }
    // A copy that a killed encrypt or decrypt left beside the file (perhaps
    // the whole database in the clear) goes before the file is used.
    sqlite::removeLeftoverCopies(settings.database);
    // The key is passed as a pointer, so that null can say "plain file" while an empty string
    // remains a key that was given.
    sqlite3 *db = sqlite::openDatabaseFile(*api, settings.database, settings.readOnly,
                                           settings.encrypted ? &settings.encryptionKey : nullptr, status,
                                           settings.oneThread,
                                           cipherFileFormatOf(settings.cipherName, settings.cipherLegacyPageSize));
    if (!db)
        return nullptr;
    // From here the connection owns the handle. The early return in the loop below relies on that:
    // dropping the unique_ptr runs close(), which also lets go of the files attached so far.
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(*api, db, settings.readOnly));
    for (const Attachment &attachment : settings.attachments) {
        // The key goes along only for an attachment marked as encrypted; a key filled in for a
        // plain one is not used.
        status = connection->attach(attachment.path, attachment.alias, attachment.encrypted ? &attachment.key : nullptr);
        if (!status)
            return nullptr;
    }
    return connection;
}

SqliteConnection::SqliteConnection(const SqliteApi &api, sqlite3 *db, bool readOnly)
    : m_api(&api), m_db(db), m_readOnly(readOnly)
{
    // With extended codes on, the low byte still holds the basic code and the higher bits the
    // detail. This is why the comparisons with SQLITE_INTERRUPT and SQLITE_NOTADB in this class
    // mask with 0xFF first.
    m_api->extended_result_codes(m_db, 1);
    // Both handlers keep the address of this object as their context. If the handle passes to
    // another object, they have to be registered again, as moveToCipher() does.
    m_api->progress_handler(m_db, ProgressInterval, &SqliteConnection::progress, this);
    m_api->busy_handler(m_db, &SqliteConnection::busy, this);
}

SqliteConnection::~SqliteConnection() { close(); }

int SqliteConnection::progress(void *connection)
{
    auto *self = static_cast<SqliteConnection *>(connection);
    // SQLite calls this during long statements, and a nonzero answer ends the statement with
    // SQLITE_INTERRUPT. A shielded statement answers 0 even while a cancel is pending, so
    // savepoints can still be released or rolled back.
    return self->m_cancelled.load() && !self->m_shielded.load();
}

int SqliteConnection::busy(void *connection, int attempts)
{
    auto *self = static_cast<SqliteConnection *>(connection);
    // SQLite passes how often it has asked before for the same lock, starting at 0. At attempt 499
    // the product is 4990 and it sleeps once more; at 500 it is 5000 and the answer 0 lets the
    // statement fail as busy.
    if (self->m_cancelled.load() || attempts * BusyPollMs >= BusyTimeoutMs)
        return 0;
    // The sleep is kept short because a cancel is noticed only between two sleeps, so this bounds
    // how late the wait reacts to it.
    std::this_thread::sleep_for(std::chrono::milliseconds(BusyPollMs));
    return 1;
}

void SqliteConnection::cancel()
{
    // The flag is set before the interrupt, since the two cover different moments: the interrupt
    // stops a statement that is running, while the flag stops the loops that would start the next
    // one. It stays set until the next call from outside clears it.
    m_cancelled = true;
    // Held while the handle is used, so that close() or moveToCipher() on another thread cannot
    // free or replace it between the test and the interrupt.
    std::lock_guard locker(m_handleLock);
    if (m_db)
        m_api->interrupt(m_db);
}

void SqliteConnection::close()
{
    std::lock_guard locker(m_handleLock);
    // The kept statement belongs to this handle and goes first. An unfinalized statement would
    // leave the handle open behind close_v2, which waits for its last statement.
    forgetKept();
    if (m_db)
        m_api->close_v2(m_db);
    // Null marks the connection as closed. The public calls test for it and report ClosedMessage,
    // and a second close(), such as the destructor's, finds nothing to do.
    m_db = nullptr;
}

void SqliteConnection::forgetKept()
{
    // Must run while m_api and m_db are still the pair that prepared the statement, so it comes
    // before a close and before a swap of handles.
    if (m_kept)
        m_api->finalize(m_kept);
    m_kept = nullptr;
    // Cleared along with the statement, so that the text and the statement are forgotten together.
    m_keptSql.clear();
}

Status SqliteConnection::error(int rc) const
{
    // An interrupted statement gets the connection's own wording instead of SQLite's. For other
    // codes the message is the handle's latest, so this has to be called before another SQLite
    // call on the handle replaces it.
    if ((rc & 0xFF) == SQLITE_INTERRUPT)
        return Status::failure(CancelledMessage, rc);
    return Status::failure(m_api->errmsg(m_db), rc);
}

Status SqliteConnection::exec(const char *sql)
{
    const int rc = m_api->exec(m_db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Status::success() : error(rc);
}

Status SqliteConnection::execShielded(const char *sql)
{
    // The flag is raised for this one statement. A pending cancel is not lost: m_cancelled stays
    // set and takes effect again as soon as the shield is lowered.
    m_shielded = true;
    const Status status = exec(sql);
    m_shielded = false;
    return status;
}

Status SqliteConnection::attachDatabase(const std::string &path, const std::string &alias)
{
    // Clears an earlier cancel here and not in attach(), which also serves open() and
    // moveToCipher() as an inner step.
    Call call(*this);
    return attach(path, alias, nullptr);
}

Status SqliteConnection::attachEncryptedDatabase(const std::string &path, const std::string &alias,
                                                 const std::string &key)
{
    Call call(*this);
    if (!m_db)
        return Status::failure(ClosedMessage);
    // An empty key is refused up front because attach() hands the cipher library an empty key to
    // mean a plain file.
    if (key.empty())
        return Status::failure("The encrypted database \"" + path + "\" needs its password.");
    // A table of calls without a key function is the system's SQLite. The move happens once; later
    // encrypted files find the cipher library already in place.
    if (!m_api->key) {
        if (Status moved = moveToCipher(); !moved)
            return moved;
    }
    return attach(path, alias, &key);
}

// key null: a plain file. The cipher library would otherwise take the
// main database's key for it, so a plain file is attached with an empty
// key there.
Status SqliteConnection::attach(const std::string &path, const std::string &alias, const std::string *key)
{
    if (!m_db)
        return Status::failure(ClosedMessage);
    // Guards the inner callers: with the system's SQLite there is no KEY clause to pass the key
    // through, and it would otherwise be dropped in silence.
    if (key && !m_api->key)
        return Status::failure("An encrypted database cannot be attached to this connection.");
    Status status;
    // Looks at the file before ATTACH does and gives the reason in status, so the failure is
    // reported before a statement is prepared.
    if (!sqlite::checkDatabaseFile(path, key != nullptr, status))
        return status;
    Stmt stmt(*m_api);
    // The file, the schema name and the key of ATTACH are expressions:
    // bound, so the key never becomes SQL text.
    const char *sql = m_api->key ? "ATTACH DATABASE ?1 AS ?2 KEY ?3" : "ATTACH DATABASE ?1 AS ?2";
    if (const int rc = stmt.prepare(m_db, sql); rc != SQLITE_OK)
        return error(rc);
    stmt.bindText(1, sqlite::absolutePath(path));
    stmt.bindText(2, alias);
    if (m_api->key)
        stmt.bindText(3, key ? *key : std::string());
    // SQLite learns what the file is when it reads its schema: the cipher
    // library while attaching, the system's SQLite on the first query.
    const auto failure = [&](int rc) {
        // SQLITE_NOTADB means the content could not be read as a database. With a key that is put
        // down to the key, without one to the file; other codes keep SQLite's own message. The
        // mask drops the extended bits before the comparison.
        return (rc & 0xFF) != SQLITE_NOTADB ? error(rc)
               : key ? Status::failure("The encrypted database \"" + path + "\" cannot be attached: " +
                                           sqlite::WrongKeyMessage + ".",
                                       rc)
                     : Status::failure("The file \"" + path + "\" is not an SQLite database.", rc);
    };
    if (const int rc = stmt.step(); rc != SQLITE_DONE)
        return failure(rc);
    const auto schema = qualified(alias, "sqlite_master");
    if (!schema)
        return Status::failure(ZeroInNameMessage);
    // Counting the catalogue's rows makes SQLite read the file's schema now. Without this, a file
    // that is no database would attach over the system's SQLite and fail later, in a query that
    // has nothing to do with it.
    const std::string probe = "SELECT count(*) FROM " + *schema;
    if (const int rc = m_api->exec(m_db, probe.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        // The message is taken before detaching, because DETACH is another call on the same handle
        // and would replace the error text. The detach then keeps a failed attach from leaving its
        // alias behind.
        const Status failed = failure(rc);
        detachDatabase(alias);
        return failed;
    }
    return Status::success();
}

// A connection over the system's SQLite cannot read an encrypted file: it
// is opened again over the cipher library, with the files it has attached,
// and takes the place of the old handle. Only between transactions, as an
// open transaction would be lost.
Status SqliteConnection::moveToCipher()
{
    // The new connection is built completely before the old one is touched. A failure on the way
    // returns with the old handle, its attachments and its kept statement as they were.
    std::string why;
    const SqliteApi *cipher = cipherSqliteApi(why);
    if (!cipher)
        return Status::failure(why);
    // Autocommit is off exactly while a transaction is open, so this one test also covers a
    // transaction started by a SAVEPOINT.
    if (!m_api->get_autocommit(m_db))
        return Status::failure("Finish the open transaction before attaching an encrypted database.");
    std::string mainFile;
    std::vector<std::pair<std::string, std::string>> attached; // alias, file
    {
        // The inner scope ends the statement on the old handle before that handle is given up.
        Stmt list(*m_api);
        if (const int rc = list.prepare(m_db, "PRAGMA database_list"); rc != SQLITE_OK)
            return error(rc);
        while (list.step() == SQLITE_ROW) {
            // The rows hold the sequence number, the schema name and the file. main and temp exist
            // on a new handle by themselves, so only the other names are collected for attaching
            // again.
            const std::string name = list.text(1);
            if (name == "main")
                mainFile = list.text(2);
            else if (name != "temp")
                attached.emplace_back(name, list.text(2));
        }
    }
    Status status;
    // The null key says that the main file is plain, which it must be, since the system's SQLite
    // has had it open.
    sqlite3 *db = sqlite::openDatabaseFile(*cipher, mainFile, m_readOnly, nullptr, status);
    if (!db)
        return status;
    // Owns the new handle from here, so the early return in the loop closes it through the
    // destructor.
    SqliteConnection moved(*cipher, db, m_readOnly);
    for (const auto &[alias, file] : attached) {
        if (status = moved.attach(file, alias, nullptr); !status)
            return status;
    }
    // Taken only for the exchange, so that a cancel from another thread sees either the old pair
    // of calls and handle or the new one, not a mixture.
    std::lock_guard locker(m_handleLock);
    forgetKept();
    // Handle and call table change sides together. When this function returns, moved goes out of
    // scope and closes the old handle with the library that opened it.
    std::swap(m_db, moved.m_db);
    std::swap(m_api, moved.m_api);
    // The constructor of moved registered that object's address, which dies with this function.
    // Both handlers are pointed at this object instead.
    m_api->progress_handler(m_db, ProgressInterval, &SqliteConnection::progress, this);
    m_api->busy_handler(m_db, &SqliteConnection::busy, this);
    return Status::success();
}

Status SqliteConnection::detachDatabase(const std::string &alias)
{
    if (!m_db)
        return Status::failure(ClosedMessage);
    Stmt stmt(*m_api);
    if (const int rc = stmt.prepare(m_db, "DETACH DATABASE ?1"); rc != SQLITE_OK)
        return error(rc);
    // The schema name in DETACH is an expression like the one in ATTACH, so it can be bound and
    // needs no quoting.
    stmt.bindText(1, alias);
    const int rc = stmt.step();
    return rc == SQLITE_DONE ? Status::success() : error(rc);
}

// --- Catalogue --------------------------------------------------------------------

Status SqliteConnection::listSchemas(std::vector<SchemaInfo> &schemas)
{
    Call call(*this);
    schemas.clear();
    if (!m_db)
        return Status::failure(ClosedMessage);
    Stmt stmt(*m_api);
    // The pragma's own form: the cipher library's SQLite has no table-valued
    // pragmas. Its rows come in the order of seq.
    if (const int rc = stmt.prepare(m_db, "PRAGMA database_list"); rc != SQLITE_OK)
        return error(rc);
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        SchemaInfo schema{stmt.text(1), stmt.text(2)};
        if (schema.name == "temp") {
            // Listed only while it holds something.
            Stmt count(*m_api);
            // A temp schema that cannot be counted is left out just like an empty one; it does not
            // make the whole listing fail.
            if (count.prepare(m_db, "SELECT count(*) FROM temp.sqlite_master") != SQLITE_OK ||
                count.step() != SQLITE_ROW || count.integer(0) == 0)
                continue;
        }
        schemas.push_back(std::move(schema));
    }
    return rc == SQLITE_DONE ? Status::success() : error(rc);
}

Status SqliteConnection::readTableFacts(const std::string &schema, const std::string &table, TableFacts &facts)
{
    // Starts from empty facts. A table that does not exist is reported as success with found still
    // false, so callers have to look at found as well as at the status.
    facts = TableFacts();
    const std::string schemaName = schema.empty() ? std::string("main") : schema;
    std::string type;
    if (Stmt list(*m_api);
        list.prepare(m_db, "SELECT type, wr FROM pragma_table_list WHERE schema = ?1 AND name = ?2") == SQLITE_OK) {
        list.bindText(1, schemaName);
        list.bindText(2, table);
        if (list.step() != SQLITE_ROW)
            return Status::success(); // not found
        type = list.text(0);
        facts.withoutRowid = list.integer(1) != 0;
    } else if (Status read = legacyTableKind(schemaName, table, type, facts.withoutRowid); !read || type.empty()) {
        return read; // not found, or why not
    }
    facts.found = true;
    facts.isView = type == "view";
    facts.virtualTable = type == "virtual";
    // A view has no row id of its own, so it is treated like a table without one and the search
    // for a row-id name below is skipped.
    facts.withoutRowid = facts.withoutRowid || facts.isView;

    // Without table-valued pragmas (the cipher library's SQLite) the
    // pragma's own form lists the columns, hidden ones not among them.
    Stmt fields(*m_api);
    const bool extended = fields.prepare(m_db, "SELECT name, type, \"notnull\", dflt_value, pk, hidden "
                                               "FROM pragma_table_xinfo(?1, ?2) ORDER BY cid") == SQLITE_OK;
    if (extended) {
        fields.bindText(1, table);
        fields.bindText(2, schemaName);
    } else {
        const auto quotedSchema = sqlite::quoteIdentifier(schemaName);
        const auto quotedTable = sqlite::quoteIdentifier(table);
        if (!quotedSchema || !quotedTable)
            return Status::failure(ZeroInNameMessage);
        const std::string sql = "PRAGMA " + *quotedSchema + ".table_info(" + *quotedTable + ")";
        if (const int rc = fields.prepare(m_db, sql); rc != SQLITE_OK)
            return error(rc);
    }
    // Shifts the reads so that one loop serves both forms. The name is column 0 in the extended
    // query and 1 in table_info, and the key position is 4 or 5, each time first + 4.
    const int first = extended ? 0 : 1; // table_info starts with cid
    int rc;
    int keyParts = 0;
    while ((rc = fields.step()) == SQLITE_ROW) {
        FieldInfo field;
        field.name = fields.text(first);
        field.declaredType = fields.text(first + 1);
        field.notNull = fields.integer(first + 2) != 0;
        if (!fields.isNull(first + 3))
            field.defaultValue = fields.text(first + 3);
        field.primaryKeyPosition = int(fields.integer(first + 4));
        const auto hidden = extended ? fields.integer(5) : 0;
        field.hidden = hidden == 1;
        field.generated = hidden == 2   ? GeneratedKind::Virtual
                          : hidden == 3 ? GeneratedKind::Stored
                                        : GeneratedKind::None;
        keyParts += field.primaryKeyPosition > 0;
        facts.fields.push_back(std::move(field));
    }
    if (rc != SQLITE_DONE)
        return error(rc);
    if (!facts.withoutRowid) {
        // A column stands for the row id only when it is the whole primary key and declared
        // exactly INTEGER, in whatever case. INT PRIMARY KEY does not qualify, and neither does
        // INTEGER as one part of a longer key.
        if (keyParts == 1) {
            for (const FieldInfo &field : facts.fields) {
                if (field.primaryKeyPosition == 1 && equalsIgnoreCase(field.declaredType, "INTEGER"))
                    facts.aliasField = field.name;
            }
        }
        // A column with one of these names hides the built-in meaning of the word. In a table with
        // a column named rowid the search moves on to _rowid_, which still reaches the row id.
        for (const char *word : {"rowid", "_rowid_", "oid"}) {
            if (!facts.hasField(word)) {
                facts.rowidWord = word;
                break;
            }
        }
        // With an alias column the row id can still be reached under that column's name, so the
        // table counts as having none only when the alias is missing too.
        if (facts.rowidWord.empty() && facts.aliasField.empty())
            facts.withoutRowid = true; // every name of the row id is taken by a column
    }
    return Status::success();
}

// A table's kind from its statement in the catalogue, for an SQLite
// without the table list pragma: type stays empty when there is no such
// table or view.
Status SqliteConnection::legacyTableKind(const std::string &schema, const std::string &table, std::string &type,
                                         bool &withoutRowid)
{
    type.clear();
    withoutRowid = false;
    const auto master = qualified(schema, "sqlite_master");
    if (!master)
        return Status::failure(ZeroInNameMessage);
    Stmt stmt(*m_api);
    const std::string sql = "SELECT type, sql FROM " + *master + " WHERE name = ?1 AND type IN ('table', 'view')";
    if (const int rc = stmt.prepare(m_db, sql); rc != SQLITE_OK)
        return error(rc);
    stmt.bindText(1, table);
    if (stmt.step() != SQLITE_ROW)
        return Status::success();
    type = stmt.text(0);
    // Upper case makes the searches below independent of how the statement was typed. The text is
    // used only for them and is not handed on.
    const std::string statement = upper(stmt.text(1));
    if (type == "table" && statement.rfind("CREATE VIRTUAL TABLE", 0) == 0)
        type = "virtual";
    // The words close the statement, after the last parenthesis.
    const auto close = statement.rfind(')');
    // The search starts at the last closing parenthesis. In CREATE TABLE t(a PRIMARY KEY) WITHOUT
    // ROWID it finds the words after the column list, while the same words inside the list, in a
    // default text for instance, lie before that point.
    withoutRowid = close != std::string::npos && statement.find("WITHOUT ROWID", close) != std::string::npos;
    return Status::success();
}

Status SqliteConnection::listSchema(const std::string &schema, SchemaContents &contents)
{
    Call call(*this);
    contents = SchemaContents();
    if (!m_db)
        return Status::failure(ClosedMessage);
    const auto master = qualified(schema, "sqlite_master");
    if (!master)
        return Status::failure(ZeroInNameMessage);
    {
        // Asking for the list first turns an unknown schema into a clear message. temp is exempt
        // because listSchemas() leaves it out while it is empty, although it exists.
        std::vector<SchemaInfo> schemas;
        if (Status listed = listSchemas(schemas); !listed)
            return listed;
        if (schema != "temp" && std::none_of(schemas.begin(), schemas.end(),
                                             [&schema](const SchemaInfo &known) { return known.name == schema; }))
            return Status::failure("There is no schema named \"" + schema + "\".");
    }

    // One row of the catalogue. The whole catalogue is read once into such entries, so triggers
    // and index statements are later matched in memory instead of by a query per table.
    struct Entry {
        std::string type, name, table, sql;
        std::int32_t rootPage = 0;
    };
    std::vector<Entry> entries;
    {
        Stmt stmt(*m_api);
        const std::string sql = "SELECT type, name, tbl_name, sql, rootpage FROM " + *master + " ORDER BY name";
        if (const int rc = stmt.prepare(m_db, sql); rc != SQLITE_OK)
            return error(rc);
        int rc;
        while ((rc = stmt.step()) == SQLITE_ROW)
            entries.push_back({stmt.text(0), stmt.text(1), stmt.text(2), stmt.text(3), std::int32_t(stmt.integer(4))});
        if (rc != SQLITE_DONE)
            return error(rc);
    }
    // Holds what the catalogue's own type column does not tell, as it says "table" for virtual and
    // shadow tables too.
    std::map<std::string, std::pair<std::string, bool>> kinds; // name -> (type, strict)
    {
        Stmt stmt(*m_api);
        if (stmt.prepare(m_db, "SELECT name, type, strict FROM pragma_table_list WHERE schema = ?1") == SQLITE_OK) {
            stmt.bindText(1, schema);
            while (stmt.step() == SQLITE_ROW)
                kinds[stmt.text(0)] = {stmt.text(1), stmt.integer(2) != 0};
        } else {
            // The cipher library's SQLite knows neither strict nor shadow
            // tables: only the virtual ones stand apart.
            for (const Entry &entry : entries) {
                std::string kind;
                bool withoutRowid = false;
                // A name whose kind cannot be read is left out of the map and is treated below as
                // an ordinary table.
                if (entry.type == "table" && legacyTableKind(schema, entry.name, kind, withoutRowid))
                    kinds[entry.name] = {kind, false};
            }
        }
    }
    const auto triggersOf = [&entries](const std::string &table) {
        std::vector<TriggerInfo> triggers;
        for (const Entry &entry : entries) {
            // Triggers are entries of their own whose tbl_name is the table or view they belong
            // to. The entries are sorted by name, so the triggers come out in that order.
            if (entry.type == "trigger" && entry.table == table) {
                TriggerInfo trigger = triggerInfo(entry.name, entry.table, entry.sql);
                trigger.updateColumns = sqlite::triggerUpdateColumns(entry.sql);
                triggers.push_back(std::move(trigger));
            }
        }
        return triggers;
    };

    for (const Entry &entry : entries) {
        if (entry.type != "table" && entry.type != "view")
            continue;
        // A view over a table that is gone, or a virtual table whose module
        // is not loaded, cannot describe its fields; it is listed without.
        TableFacts facts;
        // The status is left aside on purpose: one object that cannot be described should not hide
        // the rest of the schema. The fields read up to the failure, perhaps none, are used.
        readTableFacts(schema, entry.name, facts);
        if (entry.type == "view") {
            ViewInfo view;
            view.name = entry.name;
            view.sql = entry.sql;
            view.fields = facts.fields;
            view.triggers = triggersOf(entry.name);
            contents.views.push_back(std::move(view));
            continue;
        }
        TableInfo table;
        table.name = entry.name;
        table.sql = entry.sql;
        table.rootPage = entry.rootPage;
        const auto kind = kinds.find(entry.name);
        // Names that are not in the map fall back to an ordinary table that is not strict.
        const std::string type = kind != kinds.end() ? kind->second.first : "table";
        table.strict = kind != kinds.end() && kind->second.second;
        table.virtualTable = type == "virtual";
        // Asks for found first, so a table whose facts could not be read is not reported as
        // lacking a row id.
        table.withoutRowid = facts.found && facts.withoutRowid && !table.virtualTable;
        // SQLite reserves the prefix sqlite_ for its own tables, and shadow tables hold the data
        // of a virtual table, so both are marked as system tables.
        table.system = entry.name.rfind("sqlite_", 0) == 0 || type == "shadow";
        table.fields = facts.fields;
        table.triggers = triggersOf(entry.name);
        // Unnamed checks are numbered in the order the statement gives them.
        for (const sqlite::CheckConstraint &check : sqlite::checkConstraints(entry.sql)) {
            // The number is the check's place among all checks of the table, named ones included:
            // an unnamed check, one named positive and another unnamed one become CHECK1, positive
            // and CHECK3.
            const std::string name =
                check.name.empty() ? "CHECK" + std::to_string(table.checks.size() + 1) : check.name;
            table.checks.push_back(checkInfo(name, check.expression));
        }

        Stmt indexes(*m_api);
        // Where this prepare fails, the table is still listed, with its index list empty. The same
        // holds for the foreign keys further down.
        if (indexes.prepare(m_db,
                            "SELECT name, \"unique\", origin, partial FROM pragma_index_list(?1, ?2) ORDER BY name") ==
            SQLITE_OK) {
            indexes.bindText(1, entry.name);
            indexes.bindText(2, schema);
            while (indexes.step() == SQLITE_ROW) {
                IndexInfo index;
                index.name = indexes.text(0);
                index.unique = indexes.integer(1) != 0;
                const std::string origin = indexes.text(2);
                index.origin = origin == "pk"  ? IndexOrigin::PrimaryKey
                               : origin == "u" ? IndexOrigin::UniqueConstraint
                                               : IndexOrigin::Created;
                index.partial = indexes.integer(3) != 0;
                // The statement comes from the catalogue entry of the same name. For an index that
                // serves a constraint the catalogue holds a null there, which text() turns into an
                // empty string.
                for (const Entry &other : entries) {
                    if (other.type == "index" && other.name == index.name)
                        index.sql = other.sql;
                }
                Stmt columns(*m_api);
                // The extended form also lists the columns SQLite adds to find the row. key = 1
                // keeps those the index was declared on, and seqno gives their order within it.
                if (columns.prepare(m_db, "SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1, ?2) "
                                          "WHERE key = 1 ORDER BY seqno") == SQLITE_OK) {
                    columns.bindText(1, index.name);
                    columns.bindText(2, schema);
                    while (columns.step() == SQLITE_ROW)
                        index.columns.push_back({columns.text(0), columns.integer(1) != 0, columns.text(2)});
                }
                table.indexes.push_back(std::move(index));
            }
        }

        Stmt keys(*m_api);
        if (keys.prepare(m_db, "SELECT id, \"table\", \"from\", \"to\", on_update, on_delete, match "
                               "FROM pragma_foreign_key_list(?1, ?2) ORDER BY id, seq") == SQLITE_OK) {
            keys.bindText(1, entry.name);
            keys.bindText(2, schema);
            while (keys.step() == SQLITE_ROW) {
                const int id = int(keys.integer(0));
                // A foreign key over several columns comes as several rows with the same id. The
                // order by id, then seq keeps them together: rows 0, 0, 1 open one key, add a
                // second column to it and then open the next.
                if (table.foreignKeys.empty() || table.foreignKeys.back().id != id) {
                    ForeignKeyInfo key;
                    key.id = id;
                    key.referencedTable = keys.text(1);
                    key.onUpdate = keys.text(4);
                    key.onDelete = keys.text(5);
                    key.match = keys.text(6);
                    table.foreignKeys.push_back(std::move(key));
                }
                table.foreignKeys.back().columns.push_back(keys.text(2));
                table.foreignKeys.back().referencedColumns.push_back(keys.text(3));
            }
        }
        contents.tables.push_back(std::move(table));
    }
    return Status::success();
}

// --- Running SQL ----------------------------------------------------------------

QueryResult SqliteConnection::run(std::string_view sql, const QueryOptions &options)
{
    // Cleared once here, before the init commands and the text, so a cancel during the one is not
    // forgotten before the other.
    Call call(*this);
    if (!m_db) {
        QueryResult result;
        result.status = Status::failure(ClosedMessage);
        return result;
    }
    // runText() is handed over as a callback that adds to one shared result.
    return runAfterInitCommands(sql, options, [this](std::string_view text, const QueryOptions &textOptions,
                                                     QueryResult &result) {
        return runText(text, textOptions, result);
    });
}

// One statement with values and no rows runs through the statement kept
// prepared from the run before when its text is the same; ran says whether
// it was such a statement.
Status SqliteConnection::runKept(std::string_view sql, const QueryOptions &options, QueryResult &result, bool &ran)
{
    ran = false;
    // ran stays false here, so a success means "not handled" and the caller goes on with the
    // ordinary way. Reading runs are left to it because their text has to pass a check first.
    if (options.parameters.empty() || options.readOnly)
        return Status::success();
    // The comparison is by exact text, so a difference in blanks alone prepares anew. One
    // statement is kept at a time, which suits the same INSERT run again and again with other
    // values.
    if (!m_kept || sql != m_keptSql) {
        forgetKept();
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        if (m_api->prepare_v2(m_db, sql.data(), int(sql.size()), &stmt, &tail) != SQLITE_OK || !stmt) {
            m_api->finalize(stmt);
            return Status::success(); // the ordinary way tells what is wrong
        }
        const std::string_view rest = tail ? sql.substr(std::size_t(tail - sql.data())) : std::string_view();
        // Only blanks and semicolons may follow. "INSERT INTO t VALUES (?1);" qualifies, while a
        // second statement or a closing comment sends the text the ordinary way.
        const bool alone = rest.find_first_not_of(" \t\r\n;") == std::string_view::npos;
        // A column count above zero means the statement gives rows, as a SELECT or an INSERT with
        // RETURNING does, and those need a result store.
        if (!alone || m_api->column_count(stmt) > 0) {
            m_api->finalize(stmt);
            return Status::success();
        }
        m_kept = stmt;
        m_keptSql = std::string(sql);
    }
    // From here the outcome is final, failures included. Had ran stayed false, the caller would
    // run the same statement a second time.
    ran = true;
    if (m_cancelled)
        return Status::failure(CancelledMessage, SQLITE_INTERRUPT);
    bool boundYet = false;
    Status status = sqlite::bindValues(*m_api, m_kept, options.parameters, boundYet);
    if (status) {
        // The last change count outlives its statement: after an UPDATE of 3 rows a BEGIN still
        // reports 3. The running total tells whether this statement changed something itself.
        const sqlite3_int64 before = m_api->total_changes64(m_db);
        int rc;
        while ((rc = m_api->step(m_kept)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            status = error(rc);
        else if (m_api->total_changes64(m_db) != before)
            result.changedRows += m_api->changes64(m_db);
    }
    // Done on success and failure alike, after error() has taken the message. Without the reset
    // the statement could stay active and hold its locks, and clearing the bindings releases the
    // values until the next run.
    m_api->reset(m_kept);
    m_api->clear_bindings(m_kept);
    return status;
}

Status SqliteConnection::runText(std::string_view sql, const QueryOptions &options, QueryResult &result)
{
    bool ran = false;
    Status kept = runKept(sql, options, result, ran);
    if (ran)
        return kept;
    // A limit of -1 asks for the current value without changing it. It is the longest text or blob
    // this connection accepts and serves as the length of columns without a declared size.
    const std::int64_t unbounded = m_api->limit(m_db, SQLITE_LIMIT_LENGTH, -1);
    if (options.readOnly) {
        // The whole text is checked before its first statement runs, so a refused text has had no
        // effect.
        if (Status checked = checkOneReadingStatement(*m_api, m_db, sql); !checked)
            return checked;
    }
    // Declared outside the loop, so that one flag follows the parameters through the statements of
    // the text.
    bool boundYet = false;
    while (!sql.empty()) {
        // Between two statements there is nothing running to interrupt, so a cancel that arrives
        // then is caught by this test.
        if (m_cancelled)
            return Status::failure(CancelledMessage, SQLITE_INTERRUPT);
        Stmt stmt(*m_api);
        const char *tail = nullptr;
        if (const int rc = stmt.prepare(m_db, sql, &tail); rc != SQLITE_OK)
            return error(rc);
        const std::size_t used = tail ? std::size_t(tail - sql.data()) : sql.size();
        sql.remove_prefix(used == 0 ? sql.size() : used);
        if (!stmt.get())
            continue; // blanks or a comment
        if (const Status bound = sqlite::bindValues(*m_api, stmt.get(), options.parameters, boundYet); !bound)
            return bound;

        const int columns = m_api->column_count(stmt.get());
        // With KeptResult::Last each later result replaces the one before; otherwise the first
        // stays. For "SELECT 1; SELECT 2" that is the second result in the one case and the first
        // in the other.
        const bool keep = columns > 0 && (options.kept == KeptResult::Last || !result.store);
        if (!keep) {
            const sqlite3_int64 before = m_api->total_changes64(m_db);
            int rc;
            // A result that is not kept is still stepped to its end, because a statement with
            // RETURNING, for example, has to complete and the changes are counted afterwards.
            while ((rc = stmt.step()) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE)
                return error(rc);
            if (m_api->total_changes64(m_db) != before)
                result.changedRows += m_api->changes64(m_db);
            continue;
        }

        std::vector<ResultColumn> definitions(std::size_t(columns), ResultColumn{});
        std::vector<bool> declared(std::size_t(columns), false);
        for (int i = 0; i < columns; ++i) {
            ResultColumn &column = definitions[std::size_t(i)];
            const char *label = m_api->column_name(stmt.get(), i);
            const char *declType = m_api->column_decltype(stmt.get(), i);
            const char *origin = m_api->column_origin_name(stmt.get(), i);
            column.displayName = label ? label : "";
            // For SELECT a AS b the display name is b and the name is a. A computed column has no
            // origin and uses its label for both.
            column.name = origin ? origin : column.displayName;
            column.declaredType = declType ? declType : "";
            if (origin) {
                column.originColumn = origin;
                // Table and schema are read only when there is an origin, as SQLite gives null for
                // the three of them on a computed column.
                column.originTable = m_api->column_table_name(stmt.get(), i);
                column.originSchema = m_api->column_database_name(stmt.get(), i);
            }
            // A table column without a declared type takes anything, like a
            // blob; only a computed column is typed by its values.
            if (declType || origin) {
                const DeclaredType type = typeFromDeclaration(declType ? declType : "", unbounded);
                column.fieldType = type.fieldType;
                column.length = type.length;
                declared[std::size_t(i)] = true;
            }
        }
        auto store = std::make_unique<ResultStore>(std::move(definitions), ccSQLITE);

        // A computed column has no declared type; its first value decides.
        std::vector<CellKind> firstKind(std::size_t(columns), CellKind::Null);
        // Counts the columns without a declared type. When it reaches zero, the loop that looks
        // for first values no longer runs, so a result of table columns alone pays nothing for it.
        auto undecided = std::count(declared.begin(), declared.end(), false);
        std::vector<CellView> cells(static_cast<std::size_t>(columns));
        std::uint64_t rows = 0;
        int rc;
        // Declared after the statement, so it is released before the statement is finalized.
        // decideEditing() below still runs under it, which works because the lock can be taken
        // again by the same thread.
        const ConnectionHold hold(*m_api, m_db);
        while ((rc = stmt.step()) == SQLITE_ROW) {
            // A limit of 0 means no limit. The test comes after the step: with a limit of 2 the
            // third row is fetched but not stored, and the loop leaves with rc still SQLITE_ROW.
            if (options.maxRows && rows >= options.maxRows)
                break;
            readRow(*m_api, stmt.get(), cells);
            // Once every such column has shown a value, the rows need no look.
            for (int i = 0; undecided > 0 && i < columns; ++i) {
                // A null says nothing about the type, so the column waits for its first other
                // value. Later values of another kind do not change the choice.
                if (!declared[std::size_t(i)] && firstKind[std::size_t(i)] == CellKind::Null &&
                    cells[std::size_t(i)].kind != CellKind::Null) {
                    firstKind[std::size_t(i)] = cells[std::size_t(i)].kind;
                    --undecided;
                }
            }
            // Must come before the next step, which invalidates the bytes the views point to.
            store->appendRow(cells);
            ++rows;
        }
        // SQLITE_ROW is the normal end of a read cut short by the row limit, not an error.
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            return error(rc);
        for (int i = 0; i < columns; ++i) {
            if (declared[std::size_t(i)])
                continue;
            // Types of computed columns are known only after the rows were read, so the definition
            // is copied out, completed and put back.
            ResultColumn column = store->column(i);
            const DeclaredType type = typeFromValue(firstKind[std::size_t(i)], unbounded);
            column.fieldType = type.fieldType;
            column.length = type.length;
            store->setColumn(i, std::move(column));
        }
        decideEditing(*store);
        // Handed over only when the rows are in and the columns are final. If this statement fails
        // earlier, the result keeps the store it had.
        result.store = std::move(store);
    }
    return Status::success();
}

void SqliteConnection::decideEditing(ResultStore &store)
{
    // One table behind every column that comes from a table.
    std::string schema;
    // Takes the first table found as the one to edit and gives up on a column from another, so a
    // join of two tables stays read-only. Computed columns are passed over and do not spoil an
    // editable result. Leaving early sets no edit target, and postChanges() then refuses with
    // NotEditableMessage.
    std::string table;
    for (int i = 0; i < store.columnCount(); ++i) {
        const ResultColumn &column = store.column(i);
        if (column.originTable.empty())
            continue;
        if (table.empty()) {
            schema = column.originSchema;
            table = column.originTable;
        } else if (column.originTable != table || column.originSchema != schema) {
            return;
        }
    }
    if (table.empty())
        return;
    TableFacts facts;
    // A failure here only leaves the result read-only; the rows already read are still good, so no
    // error is passed on.
    if (!readTableFacts(schema, table, facts) || !facts.found || facts.isView || facts.virtualTable)
        return;
    const auto fromTable = [&](const ResultColumn &column) {
        return column.originTable == table && column.originSchema == schema;
    };

    EditTarget target{schema, table, {}, false};
    int rowidColumn = -1;
    for (int i = 0; i < store.columnCount(); ++i) {
        const ResultColumn &column = store.column(i);
        if (!fromTable(column) || !facts.isRowidOrigin(column.originColumn))
            continue;
        // Takes the first column that holds the row id, but one carrying the name openTable()
        // gives its added column wins over it.
        if (rowidColumn < 0 || column.displayName == RowidColumnName)
            rowidColumn = i;
    }
    if (rowidColumn >= 0) {
        target.keyColumns = {rowidColumn};
        target.keyIsRowid = true;
    } else {
        // Without a row id in the result the declared primary key has to identify the row. This
        // also serves ordinary tables, such as one with a text key queried without its row id.
        std::vector<const FieldInfo *> key;
        for (const FieldInfo &field : facts.fields) {
            if (field.primaryKeyPosition > 0)
                key.push_back(&field);
        }
        if (key.empty())
            return;
        // Key order can differ from column order: PRIMARY KEY (b, a) gives b position 1. The key
        // columns of the target follow the key's order.
        std::sort(key.begin(), key.end(), [](auto a, auto b) { return a->primaryKeyPosition < b->primaryKeyPosition; });
        for (const FieldInfo *field : key) {
            int found = -1;
            for (int i = 0; i < store.columnCount() && found < 0; ++i) {
                if (fromTable(store.column(i)) && store.column(i).originColumn == field->name)
                    found = i;
            }
            // A key known in part could match several rows, so one missing column makes the whole
            // result read-only.
            if (found < 0)
                return;
            target.keyColumns.push_back(found);
        }
    }

    // A column is edited through its first appearance; the added row-id
    // column and the row id itself are never edited.
    std::set<std::string> seen;
    for (int i = 0; i < store.columnCount(); ++i) {
        ResultColumn column = store.column(i);
        if (!fromTable(column))
            continue;
        // With id INTEGER PRIMARY KEY, openTable() shows the row id twice, both with the origin
        // id. The added column is excluded by its display name, while id itself stays editable
        // because it is a real column.
        const bool rowidItself = facts.isRowidOrigin(column.originColumn) &&
                                 (column.displayName == RowidColumnName || facts.aliasField.empty());
        const auto field = std::find_if(facts.fields.begin(), facts.fields.end(),
                                        [&](const FieldInfo &f) { return f.name == column.originColumn; });
        const bool generated = field != facts.fields.end() && field->generated != GeneratedKind::None;
        // The insert into seen comes last, so an excluded column does not use up its origin. In
        // the example of id, the added row-id column is skipped first and id can still be marked.
        if (rowidItself || generated || !seen.insert(column.originColumn).second)
            continue;
        column.editable = true;
        store.setColumn(i, std::move(column));
    }
    // Set last, once the key is certain; its presence is what postChanges() takes as leave to
    // write.
    store.setEditTarget(std::move(target));
}

QueryResult SqliteConnection::openTable(const ObjectRef &table, const QueryOptions &options)
{
    Call call(*this);
    QueryResult result;
    if (!m_db) {
        result.status = Status::failure(ClosedMessage);
        return result;
    }
    const auto name = qualified(table.schema, table.name);
    if (!name) {
        result.status = Status::failure(ZeroInNameMessage);
        return result;
    }
    TableFacts facts;
    // A table that is not there passes this test with found false. The plain SELECT below then
    // fails, and SQLite's own message reaches the caller.
    if (result.status = readTableFacts(table.schema, table.name, facts); !result.status)
        return result;
    std::string sql = "SELECT * FROM " + *name;
    // Views, virtual tables and tables without a row id are read as they are. For the others the
    // row id is put in front, so that rows can be edited even when the table has no primary key.
    if (facts.found && !facts.withoutRowid && !facts.virtualTable) {
        // The alias column steps in when the three built-in words are hidden by columns. One of
        // the two is set here, since readTableFacts() marks a table with neither as having no row
        // id.
        const std::string rowid =
            facts.rowidWord.empty() ? *sqlite::quoteIdentifier(facts.aliasField) : facts.rowidWord;
        sql = "SELECT " + rowid + " AS " + quote(RowidColumnName) + ", * FROM " + *name;
    }
    result.status = runText(sql, options, result);
    if (!result.status)
        result.store.reset();
    return result;
}

// --- Posting cached updates -----------------------------------------------------------

PostReport SqliteConnection::postChanges(ResultStore &store)
{
    Call call(*this);
    CachedPost post(store, postsTogether());
    if (post.nothingPending())
        return {};
    if (!m_db)
        return post.failAll(ClosedMessage);
    const std::optional<EditTarget> target = store.editTarget();
    if (!target)
        return post.failAll(NotEditableMessage);
    // Read again rather than kept from the query, as the table may have been changed or dropped in
    // the meantime.
    TableFacts facts;
    if (const Status status = readTableFacts(target->schema, target->table, facts); !status)
        return post.failAll(status.message);
    if (!facts.found)
        return post.failAll("The table \"" + target->table + "\" no longer exists.");

    // One savepoint around the post and one around each row.
    PostSteps steps;
    // A savepoint works inside a transaction the user has open, and outside one it starts a
    // transaction itself. A BEGIN would fail in the first case.
    steps.begin = [&] { return execShielded("SAVEPOINT zelmora_post"); };
    steps.beginRow = [&] {
        // The shield hides a cancel from the savepoint statement, so the flag is tested by hand
        // here. This is where a cancelled post stops between two rows.
        return m_cancelled ? Status::failure(CancelledMessage) : execShielded("SAVEPOINT zelmora_row");
    };
    // Not shielded: a cancel may interrupt the row's own statements, and undoRow then takes back
    // what the row had written.
    steps.writeRow = [&](const PendingRow &row, std::vector<std::optional<CellValue>> &refreshed) {
        return postRow(store, *target, facts, row, refreshed);
    };
    // Releasing the inner savepoint folds the row into the outer one; nothing is final until that
    // one is released.
    steps.keepRow = [&] { execShielded("RELEASE zelmora_row"); };
    steps.undoRow = [&] {
        // ROLLBACK TO undoes the row but leaves its savepoint open, so the RELEASE has to follow.
        // Without it the savepoints would pile up and the next row would nest inside this one.
        execShielded("ROLLBACK TO zelmora_row");
        execShielded("RELEASE zelmora_row");
        return true;
    };
    steps.commit = [&] {
        // Outside a user's transaction this release is the commit, and it can fail, for instance
        // on a deferred foreign key. The savepoint then stays open, so it is rolled back and
        // released to leave no transaction behind. The first failure is the one reported.
        const Status commit = execShielded("RELEASE zelmora_post");
        if (!commit) {
            execShielded("ROLLBACK TO zelmora_post");
            execShielded("RELEASE zelmora_post");
        }
        return commit;
    };
    return post.run(steps);
}

Status SqliteConnection::postRow(const ResultStore &store, const EditTarget &target, const TableFacts &facts,
                                 const PendingRow &row, std::vector<std::optional<CellValue>> &refreshed)
{
    // Writes one pending row, then reads it back by its key as it stands after the write. Deletes
    // and empty updates return before that second part and leave refreshed untouched.
    const std::string table = *qualified(target.schema, target.table);
    const auto originOf = [&](int column) -> const std::string & { return store.column(column).originColumn; };

    // The condition that finds a row by the values of its key columns.
    const auto keyCondition = [&] {
        // Yields for example "a" IS ? AND "b" IS ?, in the order of target.keyColumns. The values
        // must be bound in that same order, after the parameters that come earlier in the
        // statement.
        std::string condition;
        for (std::size_t i = 0; i < target.keyColumns.size(); ++i) {
            if (i)
                condition += " AND ";
            condition += facts.expressionFor(originOf(target.keyColumns[i]));
            // A row id cannot be null, so = is enough. Columns of a declared key can hold nulls in
            // SQLite, and IS finds those where = would match nothing.
            condition += target.keyIsRowid ? " = ?" : " IS ?";
        }
        return condition;
    };
    const auto step = [this](Stmt &stmt) {
        // Both codes count as success, since a write normally ends with SQLITE_DONE but may also
        // offer a row. The error text is read at once, before the statement is finalized.
        const int rc = stmt.step();
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? Status::success() : error(rc);
    };

    std::vector<CellView> newKey; // how the row is found after the post
    std::optional<std::int64_t> newRowid;

    if (row.status == drsDelete) {
        Stmt stmt(*m_api);
        const std::string sql = "DELETE FROM " + table + " WHERE " + keyCondition();
        if (const int rc = stmt.prepare(m_db, sql); rc != SQLITE_OK)
            return error(rc);
        for (std::size_t i = 0; i < row.keyValues.size(); ++i)
            bindCell(*m_api, stmt.get(), int(i + 1), row.keyValues[i]);
        return step(stmt); // a row that is gone already is as good as deleted
    }

    if (row.status == drsUpdate) {
        // Without changed columns there would be nothing between SET and WHERE, so no statement is
        // built.
        if (row.changes.empty())
            return Status::success();
        std::string sql = "UPDATE " + table + " SET ";
        // Two changes on a table found by row id give SET "a" = ?, "b" = ? WHERE rowid = ?. The
        // marks are numbered from the left, so the changes take 1 and 2 and the key takes 3.
        for (std::size_t i = 0; i < row.changes.size(); ++i)
            sql += (i ? ", " : "") + facts.expressionFor(originOf(row.changes[i].first)) + " = ?";
        sql += " WHERE " + keyCondition();
        Stmt stmt(*m_api);
        if (const int rc = stmt.prepare(m_db, sql); rc != SQLITE_OK)
            return error(rc);
        int index = 1;
        for (const auto &change : row.changes)
            bindCell(*m_api, stmt.get(), index++, change.second);
        // Goes on with the same index, as the marks of the condition follow those of SET. These
        // are the key values the row was found under, not changed ones.
        for (const CellView &key : row.keyValues)
            bindCell(*m_api, stmt.get(), index++, key);
        if (Status status = step(stmt); !status)
            return status;
        // An UPDATE that matches no row ends without an error in SQLite. The count is what shows
        // that the row was removed or its key changed by someone else.
        if (m_api->changes64(m_db) == 0)
            return Status::failure(RowNotFoundMessage);
        // The update may have changed a key column itself, so reading back with the old key could
        // miss the row.
        newKey = keyAfterUpdate(target, row);
    } else { // inserted
        std::string sql = "INSERT INTO " + table;
        if (row.changes.empty()) {
            // SQL has no form with empty lists of names and values; this clause creates a row from
            // defaults alone.
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (std::size_t i = 0; i < row.changes.size(); ++i) {
                // Names and marks grow in one loop, so that the value of change i meets column i
                // when the changes are bound below.
                names += (i ? ", " : "") + facts.expressionFor(originOf(row.changes[i].first));
                marks += i ? ", ?" : "?";
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        Stmt stmt(*m_api);
        if (const int rc = stmt.prepare(m_db, sql); rc != SQLITE_OK)
            return error(rc);
        int index = 1;
        for (const auto &change : row.changes)
            bindCell(*m_api, stmt.get(), index++, change.second);
        if (Status status = step(stmt); !status)
            return status;
        if (!facts.withoutRowid) {
            // Read right after the insert, before another statement can move it. It also covers a
            // row id that SQLite chose itself, which the pending row does not contain.
            newRowid = m_api->last_insert_rowid(m_db);
        } else {
            for (int key : target.keyColumns) {
                // Without a row id the new row can be found only by the key values that were
                // written. If one was left to a default, its value is unknown here and the
                // read-back is skipped.
                const CellView *written = writtenValue(row, key);
                if (!written)
                    return Status::success(); // nothing to find it by; the values stay as written
                newKey.push_back(*written);
            }
        }
    }

    // Read the row back, so that the store shows what the database made of
    // the values (defaults, type affinity, triggers, the new row id).
    const std::vector<int> selected = editedTableColumns(store, target);
    std::string select;
    for (std::size_t i = 0; i < selected.size(); ++i)
        select += (i ? ", " : "") + facts.expressionFor(originOf(selected[i]));
    if (selected.empty())
        return Status::success();
    std::string sql = "SELECT " + select + " FROM " + table + " WHERE ";
    // The new row id takes precedence even when the target's key is a declared primary key,
    // because key columns filled by defaults or triggers are not known yet.
    if (newRowid)
        sql += (facts.aliasField.empty() ? facts.rowidWord : *sqlite::quoteIdentifier(facts.aliasField)) + " = ?";
    else
        sql += keyCondition();
    Stmt stmt(*m_api);
    if (const int rc = stmt.prepare(m_db, sql); rc != SQLITE_OK)
        return error(rc);
    // Follows the choice of condition above: one parameter for the row id, otherwise one for each
    // key column in the order keyCondition() wrote them.
    if (newRowid)
        m_api->bind_int64(stmt.get(), 1, *newRowid);
    else
        for (std::size_t i = 0; i < newKey.size(); ++i)
            bindCell(*m_api, stmt.get(), int(i + 1), newKey[i]);
    const int rc = stmt.step();
    if (rc == SQLITE_ROW) {
        // Has a slot for every column of the store; a slot left at nullopt marks a column that was
        // not read back. Only the selected ones receive a value.
        refreshed.assign(std::size_t(store.columnCount()), std::nullopt);
        for (std::size_t i = 0; i < selected.size(); ++i)
            refreshed[std::size_t(selected[i])] = CellValue(readColumn(*m_api, stmt.get(), int(i)));
    } else if (rc != SQLITE_DONE) {
        // SQLITE_DONE without a row is no failure: the write went through, but the row is no
        // longer under that key, for instance because a trigger moved or removed it. refreshed
        // then stays as it came.
        return error(rc);
    }
    return Status::success();
}

} // namespace korlib::drivers
