/*
 * Holds the parts that drivers share: default refusals for object operations, the loop that posts
 * cached updates, and helpers for reading posted rows back and running init commands. A driver
 * hands its transaction steps to CachedPost, which takes the pending rows once at construction,
 * writes them in order, and gives the store its outcomes through finishPost on each way out.
 * postChangesTogether reaches the same driver code through postChanges, with a flag that the
 * driver reads and passes on.
 */
#include "Driver.h"

#include "SshTunnel.h"

#include <algorithm>

namespace korlib::drivers {

using namespace libkorInterface;

// Constructor and destructor are defined here because the header only forward-declares SshTunnel,
// and the unique_ptr member needs the complete type to delete it.
DriverConnection::DriverConnection() = default;
DriverConnection::~DriverConnection() = default;

void DriverConnection::keepTunnel(std::unique_ptr<SshTunnel> tunnel) { m_tunnel = std::move(tunnel); }

PostReport DriverConnection::postChangesTogether(resultset::ResultStore &store)
{
    m_postTogether = true;
    // The destructor clears the flag however postChanges ends, even by an exception, so a later
    // plain post does not run in together mode.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_postTogether};
    return postChanges(store);
}
Driver::~Driver() = default;

Status DriverConnection::notAvailable(std::string_view operation) const
{
    return Status::failure(std::string(operation) + " is not available for " + systemName(connType()) +
                           " connections.");
}

Status DriverConnection::dropObject(const ObjectRef &, ForeignKeyChecks) { return notAvailable("Deleting objects"); }

Status DriverConnection::renameObject(const ObjectRef &, const std::string &)
{
    return notAvailable("Renaming objects");
}

Status DriverConnection::emptyTable(const ObjectRef &, ForeignKeyChecks) { return notAvailable("Emptying tables"); }

Status DriverConnection::truncateTable(const ObjectRef &, ForeignKeyChecks)
{
    return notAvailable("Truncating tables");
}

Status DriverConnection::copyObject(const ObjectRef &, const std::string &, const std::string &)
{
    return notAvailable("Copying objects");
}

std::unique_ptr<resultset::ResultStore> textLinesStore(const std::string &columnName,
                                                       const std::vector<std::string> &lines, TCCConnType connType)
{
    resultset::ResultColumn column;
    column.name = column.displayName = columnName;
    column.fieldType = resultset::FieldType::String;
    auto store = std::make_unique<resultset::ResultStore>(std::vector<resultset::ResultColumn>{column}, connType);
    for (const std::string &line : lines) {
        const resultset::CellView cell = resultset::CellView::ofText(line);
        store->appendRow(std::span<const resultset::CellView>(&cell, 1));
    }
    return store;
}

std::string systemName(TCCConnType connType)
{
    switch (connType) {
    case ccMYSQL: return "MySQL";
    case ccPGSQL: return "PostgreSQL";
    case ccORA: return "Oracle";
    case ccSQLITE: return "SQLite";
    case ccMSSQL: return "SQL Server";
    case ccMARIADB: return "MariaDB";
    case ccODBC: return "ODBC";
    case ccMONGODB: return "MongoDB";
    case ccConceptual: return "Conceptual model";
    case ccLogical: return "Logical model";
    case ccREDIS: return "Redis";
    case ccSNOWFLAKE: return "Snowflake";
    case ccDAMENG: return "Dameng";
    // With no default label, a value outside the enumeration also falls through to "unknown".
    case ccUnknown: break;
    }
    return "unknown";
}

// --- Posting cached updates ----------------------------------------------------

CachedPost::CachedPost(resultset::ResultStore &store, bool together)
    : m_store(store), m_rows(store.pendingRows()), m_together(together)
{
}

// Outcomes gathered so far are thrown away first: rows already marked applied are lost with the
// transaction, so they too must be reported as failed and stay pending.
PostReport CachedPost::failAll(const std::string &message)
{
    m_outcomes.clear();
    m_report.failures.clear();
    for (const resultset::PendingRow &row : m_rows) {
        m_outcomes.push_back({row.id, false, message, {}});
        m_report.failures.push_back({row.row, message});
    }
    m_report.applied = 0;
    m_store.finishPost(m_outcomes);
    return m_report;
}

// With three rows of which the second fails, the row-by-row mode still writes the third and
// reports two applied and one failure; together mode stops at the second and reports none applied
// and one failure.
PostReport CachedPost::run(const PostSteps &steps)
{
    if (const Status status = steps.begin(); !status)
        return failAll(status.message);
    for (const resultset::PendingRow &row : m_rows) {
        resultset::PostOutcome outcome{row.id, false, {}, {}};
        // This mode never calls beginRow, keepRow or undoRow, but begin and commit still run
        // around the rows.
        if (m_together) {
            if (const Status status = steps.writeRow(row, outcome.refreshed); !status) {
                // Nothing of this post counts: the caller's rollback undoes
                // the rows before this one, and the store keeps them pending.
                m_outcomes.clear();
                // Every pending row gets an outcome, including those not yet tried, but only the
                // failing one carries the message.
                for (const resultset::PendingRow &kept : m_rows)
                    m_outcomes.push_back({kept.id, false, kept.id == row.id ? status.message : std::string(), {}});
                m_report.applied = 0;
                m_report.failures.assign(1, {row.row, status.message});
                m_store.finishPost(m_outcomes);
                return m_report;
            }
            outcome.applied = true;
            m_outcomes.push_back(std::move(outcome));
            continue;
        }
        // A failed beginRow skips the write yet still reaches undoRow, which must therefore cope
        // with a savepoint that was not opened.
        Status status = steps.beginRow();
        if (status)
            status = steps.writeRow(row, outcome.refreshed);
        if (status) {
            if (steps.keepRow)
                steps.keepRow();
            outcome.applied = true;
        } else {
            // False means the earlier rows are gone as well, so this row's message becomes the
            // error of them all.
            if (!steps.undoRow())
                return failAll(status.message);
            outcome.error = status.message;
            // writeRow may have filled some of this before failing, and those values must not
            // reach the store.
            outcome.refreshed.clear();
            m_report.failures.push_back({row.row, status.message});
        }
        m_outcomes.push_back(std::move(outcome));
    }
    // The commit comes before finishPost, so no row is reported as applied while the transaction
    // can still fail.
    if (const Status commit = steps.commit(); !commit)
        return failAll(commit.message);
    m_report.applied =
        std::size_t(std::count_if(m_outcomes.begin(), m_outcomes.end(), [](auto &o) { return o.applied; }));
    m_store.finishPost(m_outcomes);
    return m_report;
}

std::vector<int> editedTableColumns(const resultset::ResultStore &store, const resultset::EditTarget &target)
{
    std::vector<int> columns;
    for (int i = 0; i < store.columnCount(); ++i) {
        const resultset::ResultColumn &column = store.column(i);
        if (column.originTable == target.table && column.originSchema == target.schema)
            columns.push_back(i);
    }
    return columns;
}

// Needs at least as many keyValues as keyColumns, in the same order. If a row with key (5, 2) has
// its first key column changed to 7, the result is (7, 2); searching for (5, 2) would miss the
// updated row.
std::vector<resultset::CellView> keyAfterUpdate(const resultset::EditTarget &target, const resultset::PendingRow &row)
{
    std::vector<resultset::CellView> key = row.keyValues;
    for (std::size_t k = 0; k < target.keyColumns.size(); ++k) {
        if (const resultset::CellView *written = writtenValue(row, target.keyColumns[k]))
            key[k] = *written;
    }
    return key;
}

// The pointer refers into row.changes and is valid only while that stays unchanged. A null pointer
// means the column was not written, which differs from writing a database NULL.
const resultset::CellView *writtenValue(const resultset::PendingRow &row, int column)
{
    const auto change =
        std::find_if(row.changes.begin(), row.changes.end(), [column](const auto &c) { return c.first == column; });
    return change == row.changes.end() ? nullptr : &change->second;
}

QueryResult runAfterInitCommands(std::string_view sql, const QueryOptions &options, const TextRunner &runText)
{
    QueryResult result;
    for (const std::string &command : options.initCommands) {
        QueryResult ignored;
        // Init commands get default options, so the caller's row limit, timeout, bound values and
        // read-only demand apply to the main text alone. The first failing command returns its
        // status and the main text is not run.
        result.status = runText(command, QueryOptions(), ignored);
        if (!result.status)
            return result;
    }
    result.status = runText(sql, options, result);
    if (!result.status)
        result.store.reset();
    return result;
}

} // namespace korlib::drivers
