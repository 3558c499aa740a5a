/*
 * Shows one page of a table, view or collection as a registered dataset, and keeps its sorting,
 * filter, cursor and transaction in one State. Paging, sorting and applying a filter alter State
 * and run a fetch, which counts, clamps the page, reads it and hands it to keepPage, where the old
 * dataset is released. A read that fails goes through fail, which unlocks before telling the user,
 * so a caller that goes on must lock again. An object must be prepared first; the connection is
 * opened by the first call that needs it. Filter conditions live in the object store under that
 * store's own lock.
 */
#include "TableView.h"

#include "CollectionPages.h"
#include "ServiceViews.h"
#include "TableViewFormRecord.h"

#include "filters/FilterKinds.h"
#include "filters/FilterScript.h"
#include "filters/FilterSql.h"
#include "forms/FormMessages.h"
#include "forms/FormProfiles.h"
#include "forms/FormService.h"
#include "notify/NotificationHub.h"
#include "resultset/Datasets.h"
#include "sqldialect/SqlDialect.h"
#include "store/ObjectStore.h"
#include "text/Trimming.h"
#include "tree/ObjectOperations.h"
#include "tree/Sessions.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <variant>

namespace korlib::tableview {

using namespace libkorInterface;
using drivers::Status;
using resultset::CellView;
using resultset::ResultStore;

namespace {

constexpr const char *CollectionFilterMessage =
    "The documents of a collection cannot be filtered here: filter them in an aggregation pipeline.";

// The row id column that SQLite tables carry so that every row can be
// found again, the same name the driver gives it.

using SortTerm = filters::SortScriptTerm;

// Writes value into property number of object, in the type the property has.
template <class T> void assign(KorObject &object, std::int32_t number, const T &value)
{
    StoredValue *stored = object.properties().change(number);
    if (!stored)
        return;
    // A string goes only into a text slot. Any other value is converted to the arithmetic type the
    // slot holds, so a number put into a bool slot becomes true unless it is 0. A slot of another
    // kind is left unchanged, without an error.
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto *text = std::get_if<StoredText>(stored))
            text->bytes = value;
    } else {
        std::visit(
            [&](auto &held) {
                using H = std::decay_t<decltype(held)>;
                if constexpr (std::is_arithmetic_v<H>)
                    held = H(value);
            },
            *stored);
    }
}

} // namespace

// Everything tied to the object being viewed, kept together so that preparing another one starts
// from these defaults by assigning a fresh State.
struct TableView::State {
    void *object = nullptr;
    drivers::ObjectRef table;
    std::unique_ptr<drivers::DriverConnection> connection;
    const sql::SqlDialect *dialect = nullptr;
    bool prepared = false;
    bool documents = false; // a MongoDB collection: pages of documents, no SQL

    // Counts from 1, and is clamped to the pages there are by each fetch.
    std::int32_t page = 1;
    // Rows that pass the applied filter, as the last count found them.
    std::int64_t total = 0;
    bool useLimit = true;
    std::int32_t limit = DefaultLimit;
    // The current row within the page, from 0; -1 when the page has no rows.
    std::int32_t row = -1;

    std::vector<SortTerm> sorts;
    // The table's key as the first page read it: the order of the pages
    // while no sort is set, so that a row keeps its place on its page when
    // it is written (the server's own order moves written rows).
    std::vector<std::string> keyOrder;
    // The list of conditions being edited, made on first use by filters(). A change to it has no
    // effect on the page until applyFilter builds the clause below from it.
    void *filters = nullptr;
    filters::WhereClause where; // the applied filter
    // The fields the list named when it was applied, kept apart so that later edits of the list do
    // not change which columns count as filtered.
    std::vector<std::string> filteredFields;

    void *dataset = nullptr;
    std::vector<std::string> columns; // the table's, as the last fetch read them
    std::vector<TCMDatasetFieldType> columnTypes;
    // True when column 0 of the dataset is the row id. It is left out of columns, so a field at
    // position 2 there is column 3 of the dataset.
    bool rowidFirst = false;
    bool inTransaction = false;
    std::string lastError;
    std::string profile; // the filter profile in use
    std::string filterScript; // the filter's script form
    std::string sortScript;   // the sort order's script form

    std::string tableName() const
    {
        const std::string name = dialect->quoteIdentifier(table.name);
        return table.schema.empty() ? name : dialect->quoteIdentifier(table.schema) + "." + name;
    }
    std::string whereSql() const { return where.sql.empty() ? std::string() : " WHERE " + where.sql; }
    std::vector<drivers::BoundValue> whereValues() const
    {
        // The values follow the order of the placeholders in the clause. Whatever a statement
        // binds after the condition, such as its paging, must be appended behind them.
        std::vector<drivers::BoundValue> values;
        for (const filters::SqlParameter &p : where.parameters)
            std::visit([&](const auto &v) { values.emplace_back(v); }, p);
        return values;
    }
    std::int32_t pageCount() const
    {
        if (!useLimit || limit <= 0)
            return 1;
        // 250 rows at 100 a page give 349 / 100 = 3 pages. No rows still give one page, so that a
        // page can always be clamped between 1 and this count.
        return std::int32_t(std::max<std::int64_t>(1, (total + limit - 1) / limit));
    }
    ResultStore *store() const
    {
        const std::shared_ptr<resultset::DatasetObject> found = resultset::findDataset(dataset);
        return found ? &found->store() : nullptr;
    }
};

TableView::TableView() : m_state(std::make_unique<State>()) {}

TableView::~TableView()
{
    resultset::releaseDataset(m_state->dataset);
    filters::releaseInstance(m_state->filters);
    if (m_state->connection) {
        // A transaction still open is rolled back before the connection closes, so edits that were
        // not committed are dropped.
        if (m_state->inTransaction)
            m_state->connection->run("ROLLBACK");
        m_state->connection->close();
    }
}

// Returns false with the lock released, which each caller must reckon with before it touches the
// state again. The message is shown after unlocking, so that other calls to the view are not held
// up while the user reads it. The exchange uses up the stop flag: a read the user stopped keeps
// its error in lastError but shows no message, and the next failure is shown again.
bool TableView::fail(std::unique_lock<std::mutex> &lock, const std::string &message)
{
    m_state->lastError = message;
    lock.unlock();
    if (!m_stopped.exchange(false))
        forms::showError(message);
    return false;
}

bool TableView::prepare(void *object)
{
    std::unique_lock lock(m_lock);
    std::optional<drivers::ObjectRef> ref = dbtree::objectRefOf(object);
    if (!ref)
        ref = collectionRefOf(object);
    if (!ref || (ref->kind != drivers::ObjectKind::Table && ref->kind != drivers::ObjectKind::View))
        return fail(lock, "Only the rows of a table or a view, or the documents of a collection, can be viewed here.");
    *m_state = State{};
    m_state->object = object;
    m_state->table = *ref;
    m_state->prepared = true;
    // Paging found in the form object wins over the defaults. A page below 1 is raised to 1, and a
    // limit of 0 or less leaves DefaultLimit in place. The upper bound of the page is set by the
    // first fetch, once the rows are counted.
    if (const std::optional<record::Paging> paging = record::read(m_formObject)) {
        m_state->page = std::max(1, paging->page);
        if (paging->limit > 0)
            m_state->limit = paging->limit;
        m_state->useLimit = paging->useLimit;
    }
    return true;
}

void TableView::attachFormObject(void *formObject)
{
    std::lock_guard lock(m_lock);
    m_formObject = formObject;
}

// The caller must hold m_lock. Writes the paging, which prepare reads back, and the dataset to the
// form object. keepPage calls it after changing datasets, so that the form object does not go on
// naming the released one.
void TableView::publishLocked()
{
    const State &s = *m_state;
    record::write(m_formObject, {s.page, s.limit, s.useLimit}, s.dataset);
}

void TableView::prepareWith(std::unique_ptr<drivers::DriverConnection> connection, drivers::ObjectRef table)
{
    std::lock_guard lock(m_lock);
    // Both are plain pointers in State, so assigning a fresh State would not release them; that
    // has to happen first.
    resultset::releaseDataset(m_state->dataset);
    filters::releaseInstance(m_state->filters);
    *m_state = State{};
    m_state->connection = std::move(connection);
    m_state->table = std::move(table);
    m_state->prepared = true;
}

// Opens the connection on first need and settles how it is read. For MongoDB it returns before a
// dialect is looked up, so callers must test documents before they use dialect. When it returns
// false, fail has already released the lock.
bool TableView::ensureConnection(std::unique_lock<std::mutex> &lock)
{
    if (!m_state->prepared)
        return fail(lock, "Nothing has been chosen to view.");
    if (!m_state->connection) {
        Status status;
        m_state->connection = dbtree::openOwnConnection(m_state->object, status);
        if (!m_state->connection)
            return fail(lock, status.message);
    }
    m_state->documents = m_state->connection->connType() == ccMONGODB;
    if (m_state->documents)
        return true;
    if (!m_state->dialect)
        m_state->dialect = sql::dialectFor(m_state->connection->connType());
    if (!m_state->dialect)
        return fail(lock, drivers::systemName(m_state->connection->connType()) +
                              " tables cannot be viewed page by page yet.");
    return true;
}

bool TableView::fetch()
{
    std::unique_lock lock(m_lock);
    return fetchLocked(lock);
}

// Must be called with the lock held. After success the lock is still held; after a failure it has
// been released, so a caller that goes on asks owns_lock before it uses the state.
bool TableView::fetchLocked(std::unique_lock<std::mutex> &lock)
{
    // A stop given before this read began stopped nothing of it.
    m_stopped = false;
    if (!ensureConnection(lock))
        return false;
    if (m_state->documents)
        return fetchDocumentsLocked(lock);
    State &s = *m_state;
    const sql::SqlDialect &d = *s.dialect;
    drivers::DriverConnection &connection = *s.connection;

    // How many rows the filter lets through, for the pages.
    drivers::QueryOptions countOptions;
    countOptions.parameters = s.whereValues();
    // The count uses the same condition and values as the page read below, so the number of pages
    // is that of the filtered rows.
    drivers::QueryResult counted =
        connection.run(d.numberedPlaceholders("SELECT COUNT(*) FROM " + s.tableName() + s.whereSql()), countOptions);
    if (!counted.status)
        return fail(lock, counted.status.message);
    s.total = counted.store && counted.store->rowCount() > 0 ? counted.store->cell(0, 0).integer : 0;
    // Rows may have gone since the page was chosen: page 5 of a table that now fills only 3 pages
    // becomes page 3, where the old offset would lie past the last row.
    s.page = std::clamp(s.page, 1, s.pageCount());

    std::string order;
    // Terms are joined in list order, so the first decides and the later ones order the rows it
    // leaves equal. The key columns are used only when there is no term at all.
    for (const SortTerm &term : s.sorts)
        order += (order.empty() ? " ORDER BY " : ", ") + d.orderTerm(d.quoteIdentifier(term.field), term.ascending);
    if (s.sorts.empty())
        for (const std::string &key : s.keyOrder)
            order += (order.empty() ? " ORDER BY " : ", ") + d.orderTerm(d.quoteIdentifier(key), true);
    drivers::QueryOptions options;
    options.parameters = s.whereValues();
    std::string paging;
    if (s.useLimit && s.limit > 0) {
        // Dialects differ in which of the two numbers stands first in the text. As placeholders
        // are bound by position, the values are appended in the order offsetFirst tells, after
        // those of the filter.
        paging = d.limitOffset("?", "?", !order.empty());
        // Page 3 at 100 rows starts at offset 200. The page is widened to 64 bits before the
        // multiplication, so that a high page number with a large limit does not overflow.
        const std::int64_t limit = s.limit, offset = std::int64_t(s.page - 1) * s.limit;
        options.parameters.emplace_back(d.offsetFirst() ? offset : limit);
        options.parameters.emplace_back(d.offsetFirst() ? limit : offset);
        // A server that sends more than the page it was asked for keeps no more.
        options.maxRows = std::uint64_t(limit);
    }
    const std::string rest = " FROM " + s.tableName() + s.whereSql() + order + paging;
    drivers::QueryResult result;
    // SQLite tables are read with their row id, so that a table without a
    // key can be edited too; a table without row ids is read as it is.
    s.rowidFirst = connection.connType() == ccSQLITE && s.table.kind == drivers::ObjectKind::Table;
    // A failure of this first statement is not reported. It clears the flag, and the plain
    // statement below runs with the same options; only if that one fails as well does the user
    // hear of it.
    if (s.rowidFirst) {
        result = connection.run(d.numberedPlaceholders("SELECT rowid AS " + d.quoteIdentifier(RowidColumn) + ", *" +
                                                       rest),
                                options);
        if (!result.status)
            s.rowidFirst = false;
    }
    if (!s.rowidFirst)
        result = connection.run(d.numberedPlaceholders("SELECT *" + rest), options);
    if (!result.status)
        return fail(lock, result.status.message);
    if (!result.store)
        return fail(lock, "The table gave no rows.");

    // Filled from the first page that tells of a key, so that page itself was read without this
    // order and the later ones use it. A key that is only the row id is passed over. Without any
    // key the list stays empty and the next fetch looks again.
    if (s.keyOrder.empty())
        if (const std::optional<resultset::EditTarget> target = result.store->editTarget();
            target && !target->keyIsRowid)
            for (int key : target->keyColumns)
                s.keyOrder.push_back(result.store->column(key).originColumn);
    keepPage(std::move(result.store));
    return true;
}

// Takes over a page that was read and makes it the current one. Names and types are copied out
// before the store is moved into the registry. Edits not yet posted are not carried over to the
// new dataset, and a dataset pointer fetched earlier no longer names the page shown.
void TableView::keepPage(std::unique_ptr<resultset::ResultStore> store)
{
    State &s = *m_state;
    s.columns.clear();
    s.columnTypes.clear();
    // The row id column is skipped, so that it cannot be sorted or filtered on: hasField looks
    // only at the names gathered here.
    for (int i = s.rowidFirst ? 1 : 0; i < store->columnCount(); ++i) {
        s.columns.push_back(store->column(i).name);
        s.columnTypes.push_back(store->column(i).fieldType);
    }
    // A stop that came too late to stop this read is spent.
    m_stopped = false;
    resultset::releaseDataset(s.dataset);
    s.dataset = resultset::registerDataset(std::move(store));
    s.row = resultset::findDataset(s.dataset)->store().rowCount() > 0 ? 0 : -1;
    s.lastError.clear();
    publishLocked();
}

bool TableView::fetchDocumentsLocked(std::unique_lock<std::mutex> &lock)
{
    State &s = *m_state;
    // The page and the total are passed by reference and come back clamped and counted. A limit
    // that is switched off goes in as 0, which reads every document.
    drivers::QueryResult result = readCollectionPage(*s.connection, s.table, s.sorts, s.page,
                                                     s.useLimit && s.limit > 0 ? s.limit : 0, s.total);
    if (!result.status)
        return fail(lock, result.status.message);
    if (!result.store)
        return fail(lock, "The collection gave no documents.");
    // Documents carry no added row id, so keepPage must take column 0 as a field too.
    s.rowidFirst = false;
    keepPage(std::move(result.store));
    return true;
}

void TableView::stop()
{
    // Only cancel() may be called while another thread works the
    // connection; the lock is not taken for it.
    if (m_state->connection) {
        // Set before the cancel, so that the read which fails because of it already finds the flag
        // when it reaches fail. The other way round, the user could be shown the cancellation as
        // an error.
        m_stopped = true;
        m_state->connection->cancel();
    }
}

bool TableView::allowPagination() const
{
    std::lock_guard lock(m_lock);
    return m_state->useLimit && m_state->limit > 0;
}

void TableView::firstPage() { setPage(1); }

// setPage clamps to the pages there are, so the largest number means the last page without asking
// for the count here.
void TableView::lastPage() { setPage(std::numeric_limits<std::int32_t>::max()); }

void TableView::nextPage()
{
    std::int32_t page;
    {
        // The lock is held only for the copy, because pageCount and setPage take it themselves and
        // a std::mutex cannot be locked twice by one thread.
        std::lock_guard lock(m_lock);
        page = m_state->page;
    }
    if (page < pageCount())
        setPage(page + 1);
}

void TableView::previousPage()
{
    std::int32_t page;
    {
        std::lock_guard lock(m_lock);
        page = m_state->page;
    }
    if (page > 1)
        setPage(page - 1);
}

void TableView::setPage(std::int32_t page)
{
    std::unique_lock lock(m_lock);
    // A page that cannot be read leaves the page on screen the current one,
    // so that the page number tells what is shown and the next move starts
    // from there.
    const std::int32_t shown = m_state->page;
    // Clamped by the last count here, and once more in fetchLocked by the fresh one.
    m_state->page = std::clamp(page, 1, m_state->pageCount());
    publishLocked();
    if (fetchLocked(lock))
        return;
    // The failed fetch has released the lock, so it is taken again before the old page number is
    // put back and published.
    if (!lock.owns_lock())
        lock.lock();
    m_state->page = shown;
    publishLocked();
}

void TableView::setUseLimit(bool useLimit, std::int32_t limit)
{
    std::unique_lock lock(m_lock);
    // The switch takes effect even when the limit given is 0 or less; the limit set before is then
    // kept.
    m_state->useLimit = useLimit;
    if (limit > 0)
        m_state->limit = limit;
    // A page number stands for other rows once the page size changes, so reading starts again from
    // the first page.
    m_state->page = 1;
    publishLocked();
    fetchLocked(lock);
}

void TableView::setLimit(std::int32_t limit)
{
    std::unique_lock lock(m_lock);
    // Such a limit is ignored altogether: nothing is changed and nothing is read.
    if (limit <= 0)
        return;
    m_state->limit = limit;
    m_state->page = 1;
    publishLocked();
    fetchLocked(lock);
}

void TableView::firstRow() { setRow(0); }

void TableView::lastRow()
{
    const ResultStore *store = nullptr;
    {
        std::lock_guard lock(m_lock);
        store = m_state->store();
    }
    setRow(store ? store->rowCount() - 1 : -1);
}

void TableView::nextRow() { setRow(currentRow() + 1); }

void TableView::previousRow() { setRow(currentRow() - 1); }

void TableView::setRow(std::int32_t row)
{
    std::lock_guard lock(m_lock);
    const ResultStore *store = m_state->store();
    const std::int32_t rows = store ? store->rowCount() : 0;
    // Stepping past either end stays on the last or first row: with 10 rows, 10 becomes 9 and -1
    // becomes 0. Without rows there is no current row, and clamp would get bounds in the wrong
    // order.
    m_state->row = rows > 0 ? std::clamp(row, 0, rows - 1) : -1;
}

void *TableView::dataset() const
{
    std::lock_guard lock(m_lock);
    return m_state->dataset;
}

std::int32_t TableView::page() const
{
    std::lock_guard lock(m_lock);
    return m_state->page;
}

std::int32_t TableView::pageCount() const
{
    std::lock_guard lock(m_lock);
    return m_state->pageCount();
}

std::int64_t TableView::totalRows() const
{
    std::lock_guard lock(m_lock);
    return m_state->total;
}

std::int32_t TableView::limit() const
{
    std::lock_guard lock(m_lock);
    return m_state->limit;
}

bool TableView::useLimit() const
{
    std::lock_guard lock(m_lock);
    return m_state->useLimit;
}

std::int32_t TableView::currentRow() const
{
    std::lock_guard lock(m_lock);
    return m_state->row;
}

std::string TableView::lastError() const
{
    std::lock_guard lock(m_lock);
    return m_state->lastError;
}

bool TableView::inTransaction() const
{
    std::lock_guard lock(m_lock);
    return m_state->inTransaction;
}

// For callers that do not hold m_lock. It returns false, so a method can fail by returning its
// result.
bool TableView::failUnlocked(const std::string &message)
{
    std::unique_lock lock(m_lock);
    return fail(lock, message);
}

// --- Filter scripts ----------------------------------------------------------------

std::string TableView::filterScript(const void *filterOrList)
{
    std::string error;
    const std::optional<std::string> script = filters::filterScriptOfObject(filterOrList, error);
    if (!script) {
        failUnlocked(error);
        return {};
    }
    return *script;
}

// Makes a filter instance apart from the view's own list and keeps no pointer to it. Parsing needs
// the names and types of the columns, so a page must have been read before. Returns null after
// telling the user why.
void *TableView::filterFromScript(const std::string &script)
{
    const std::vector<filters::ScriptColumn> columns = scriptColumns();
    if (columns.empty()) {
        failUnlocked("The fields of the table are not read yet.");
        return nullptr;
    }
    const filters::ParsedScript parsed = filters::parseFilterScript(script, columns);
    if (!parsed.ok) {
        failUnlocked(parsed.error);
        return nullptr;
    }
    return filters::makeFilterInstance(parsed.conditions);
}

bool TableView::restructureFilterToScript()
{
    std::string error;
    // filters() takes m_lock itself, so the script is made before the lock is taken to store it.
    const std::optional<std::string> script = filters::filterScriptOfObject(filters(), error);
    if (!script)
        return failUnlocked(error);
    std::lock_guard lock(m_lock);
    m_state->filterScript = *script;
    return true;
}

bool TableView::restructureFilterFromScript()
{
    const std::string script = filterScriptText();
    const std::vector<filters::ScriptColumn> columns = scriptColumns();
    std::vector<filters::FilterCondition> conditions;
    // A blank script stands for no conditions and empties the list. One that does not parse
    // returns before the list is changed, so the filter and the page stay as they were.
    if (!korlib::trimmed(script).empty()) {
        filters::ParsedScript parsed = filters::parseFilterScript(script, columns);
        if (!parsed.ok)
            return failUnlocked(parsed.error);
        conditions = std::move(parsed.conditions);
    }
    if (!filters::replaceFilterList(filters(), conditions))
        return failUnlocked("The filter could not be changed.");
    return applyFilter();
}

std::vector<filters::ScriptColumn> TableView::scriptColumns() const
{
    std::lock_guard lock(m_lock);
    std::vector<filters::ScriptColumn> columns;
    // keepPage fills both lists together, so one index serves for the name and its type.
    for (std::size_t i = 0; i < m_state->columns.size(); ++i)
        columns.push_back({m_state->columns[i], std::int32_t(m_state->columnTypes[i])});
    return columns;
}

void TableView::restructureSortToScript()
{
    std::lock_guard lock(m_lock);
    m_state->sortScript = filters::sortScriptOf(m_state->sorts);
}

bool TableView::restructureSortFromScript()
{
    const std::string script = sortScriptText();
    const std::vector<filters::ScriptColumn> columns = scriptColumns();
    if (columns.empty())
        return failUnlocked("The fields of the table are not read yet.");
    filters::ParsedSortScript parsed = filters::parseSortScript(script, columns);
    if (!parsed.ok)
        return failUnlocked(parsed.error);
    // Locked only now, because sortScriptText, scriptColumns and failUnlocked each take the lock
    // themselves. The parsed terms replace the whole order, and paging starts again at the first
    // page.
    std::unique_lock lock(m_lock);
    m_state->sorts = std::move(parsed.terms);
    m_state->page = 1;
    return fetchLocked(lock);
}

std::string TableView::sortScriptText() const
{
    std::lock_guard lock(m_lock);
    return m_state->sortScript;
}

void TableView::setSortScriptText(const std::string &script)
{
    std::lock_guard lock(m_lock);
    m_state->sortScript = script;
}

bool TableView::clearAllHistory()
{
    // Done before m_lock is taken, since filters() locks it. The key order is left alone below, so
    // the pages fall back to the order of the table's key once the sorts are gone.
    filters::replaceFilterList(filters(), {});
    std::unique_lock lock(m_lock);
    m_state->sorts.clear();
    m_state->where = {};
    m_state->filteredFields.clear();
    m_state->filterScript.clear();
    m_state->sortScript.clear();
    m_state->profile.clear();
    m_state->page = 1;
    if (!m_state->dataset)
        return true; // nothing read yet: the next fetch reads without them
    return fetchLocked(lock);
}

std::string TableView::filterScriptText() const
{
    std::lock_guard lock(m_lock);
    return m_state->filterScript;
}

void TableView::setFilterScriptText(const std::string &script)
{
    std::lock_guard lock(m_lock);
    m_state->filterScript = script;
}

// The caller must hold m_lock, as this does not take it. Until a page has been read there are no
// columns, and no field is known.
bool TableView::hasField(const std::string &field) const
{
    const auto &columns = m_state->columns;
    return std::find(columns.begin(), columns.end(), field) != columns.end();
}

// --- Sorting ---------------------------------------------------------------------

bool TableView::sortField(const std::string &field, TCMTableColumnSortType sortType)
{
    std::unique_lock lock(m_lock);
    if (!hasField(field) || sortType >= TCMTableColumnSortTypeCount)
        return false;
    auto &sorts = m_state->sorts;
    // A field sorts at most once. Its old term is taken out and the new one goes to the end, so
    // the field chosen last ranks last: with a and b sorted, choosing a descending leaves b, then
    // a descending. cstDefault only takes the field out.
    sorts.erase(std::remove_if(sorts.begin(), sorts.end(), [&](const SortTerm &t) { return t.field == field; }),
                sorts.end());
    if (sortType != cstDefault)
        sorts.push_back({field, sortType == cstAscending});
    m_state->page = 1;
    return fetchLocked(lock);
}

bool TableView::isSortApplied() const
{
    std::lock_guard lock(m_lock);
    return !m_state->sorts.empty();
}

bool TableView::isFieldSortApplied(const std::string &field) const { return fieldSortType(field) != cstDefault; }

TCMTableColumnSortType TableView::fieldSortType(const std::string &field) const
{
    std::lock_guard lock(m_lock);
    for (const SortTerm &term : m_state->sorts)
        if (term.field == field)
            return term.ascending ? cstAscending : cstDescending;
    return cstDefault;
}

// --- Filtering --------------------------------------------------------------------

void *TableView::filters() const
{
    // Makes the list on first use. Because the lock is taken here, the other methods call this
    // before they lock, never while they hold m_lock.
    std::lock_guard lock(m_lock);
    if (!m_state->filters)
        m_state->filters = filters::createInstance(Filters);
    return m_state->filters;
}

// Adds an enabled condition to the list and reads nothing; applyFilter has to be called for it to
// count. The field must be one of the columns last read, since its type is stored with the
// condition.
bool TableView::appendFilter(const std::string &field, std::int32_t criteria, std::int32_t valueType,
                             const std::string &value, std::int32_t filterOperator, bool negate)
{
    void *list = filters();
    std::lock_guard lock(m_lock);
    const auto at = std::find(m_state->columns.begin(), m_state->columns.end(), field);
    if (at == m_state->columns.end())
        return false;
    const TCMDatasetFieldType fieldType = m_state->columnTypes[std::size_t(at - m_state->columns.begin())];
    ObjectStore &store = ObjectStore::instance();
    KorObject *owner = store.find(list);
    if (!owner)
        return false;
    std::shared_ptr<KorObject> condition = ObjectStore::create(Filter, owner);
    // Held for the filling in as well as the append, because applyFilter reads these conditions
    // under the shared lock. The store's lock is taken inside m_lock, here and in applyFilter; a
    // path that took them the other way round could deadlock with these.
    std::unique_lock locker(store.lock());
    assign(*condition, FilterPropertyFieldName, field);
    assign(*condition, FilterPropertyFieldType, std::int32_t(fieldType));
    assign(*condition, FilterPropertyCriteria, criteria);
    assign(*condition, FilterPropertyValueType, valueType);
    assign(*condition, FilterPropertyValue1, value);
    assign(*condition, FilterPropertyOperator, filterOperator);
    assign(*condition, FilterPropertyEnable, true);
    assign(*condition, FilterPropertyNegate, negate);
    StoredValue *items = owner->properties().change(FiltersPropertyFilters);
    auto *elements = items ? std::get_if<ObjectElements>(items) : nullptr;
    if (!elements)
        return false;
    elements->push_back(std::move(condition));
    return true;
}

// Takes out each condition at the top level of the list that names the field, and returns whether
// there was one. The clause already applied stays in force until applyFilter is called.
bool TableView::removeFilter(const std::string &field)
{
    void *list = filters();
    std::vector<std::shared_ptr<KorObject>> removed; // released after the lock
    {
        ObjectStore &store = ObjectStore::instance();
        std::unique_lock locker(store.lock());
        KorObject *owner = store.findLocked(list);
        StoredValue *items = owner ? owner->properties().change(FiltersPropertyFilters) : nullptr;
        auto *elements = items ? std::get_if<ObjectElements>(items) : nullptr;
        if (!elements)
            return false;
        for (auto it = elements->begin(); it != elements->end();) {
            const StoredValue *name = (*it)->properties().find(FilterPropertyFieldName);
            const auto *text = name ? std::get_if<StoredText>(name) : nullptr;
            if (text && text->bytes == field) {
                removed.push_back(*it);
                it = elements->erase(it);
            } else {
                ++it;
            }
        }
    }
    return !removed.empty();
}

bool TableView::applyFilter()
{
    void *list = filters();
    std::unique_lock lock(m_lock);
    if (!ensureConnection(lock))
        return false;
    if (m_state->documents)
        return fail(lock, CollectionFilterMessage);
    // Built into a local first, so that conditions which cannot be turned into SQL leave the
    // applied filter and its page unchanged.
    filters::WhereClause where = filters::buildWhereClause(list, *m_state->dialect, filters::localNow());
    if (!where.ok)
        return fail(lock, where.error);
    m_state->where = std::move(where);
    // Which fields the applied filter names.
    m_state->filteredFields.clear();
    {
        ObjectStore &store = ObjectStore::instance();
        std::shared_lock locker(store.lock());
        KorObject *owner = store.findLocked(list);
        const StoredValue *items = owner ? owner->properties().find(FiltersPropertyFilters) : nullptr;
        if (auto *elements = items ? std::get_if<ObjectElements>(items) : nullptr)
            for (const auto &item : *elements)
                if (const StoredValue *name = item->properties().find(FilterPropertyFieldName))
                    if (const auto *text = std::get_if<StoredText>(name))
                        m_state->filteredFields.push_back(text->bytes);
    }
    // The old page number counted rows under another filter, so paging starts over.
    m_state->page = 1;
    return fetchLocked(lock);
}

void TableView::clearFilter()
{
    void *list = filters();
    {
        ObjectStore &store = ObjectStore::instance();
        // Declared outside the block that holds the store's lock: the conditions are swapped into
        // it and released only after that lock is gone.
        ObjectElements removed;
        {
            std::unique_lock locker(store.lock());
            KorObject *owner = store.findLocked(list);
            StoredValue *items = owner ? owner->properties().change(FiltersPropertyFilters) : nullptr;
            if (auto *elements = items ? std::get_if<ObjectElements>(items) : nullptr)
                removed.swap(*elements);
        }
    }
    std::unique_lock lock(m_lock);
    m_state->where = {};
    m_state->filteredFields.clear();
    m_state->page = 1;
    fetchLocked(lock);
}

bool TableView::isFilterApplied() const
{
    std::lock_guard lock(m_lock);
    return !m_state->where.sql.empty();
}

bool TableView::isFieldFilterApplied(const std::string &field) const
{
    std::lock_guard lock(m_lock);
    const auto &fields = m_state->filteredFields;
    // filteredFields names what the list held, even if no SQL came of it, so the clause must not
    // be empty either.
    return !m_state->where.sql.empty() && std::find(fields.begin(), fields.end(), field) != fields.end();
}

// --- Filter profiles -----------------------------------------------------------------

bool TableView::saveFilterProfile(const void *context, bool saveAs, const std::string &name)
{
    std::string target = name;
    {
        std::lock_guard lock(m_lock);
        // A plain save goes to the profile in use and ignores the name given; the name counts for
        // a save under a new name, or when no profile is in use.
        if (!saveAs && !m_state->profile.empty())
            target = m_state->profile;
    }
    if (target.empty()) {
        forms::showError("A filter profile needs a name.");
        return false;
    }
    const std::string folder = forms::profiles::folderOf(context, FormTypeTableView);
    if (folder.empty()) {
        forms::showError("No folder for profiles is set in the options.");
        return false;
    }
    const std::optional<forms::ObjectCopy> copy = forms::copyOf(filters());
    std::string error;
    if (!copy || !forms::profiles::write(forms::profiles::pathFor(folder, FormTypeTableView, target),
                                         FormTypeTableView, target, *copy, error)) {
        forms::showError(error.empty() ? std::string("The filter could not be copied into a profile.") : error);
        return false;
    }
    std::lock_guard lock(m_lock);
    // Becomes the profile in use only after its file was written, so a failed save leaves the
    // former one current.
    m_state->profile = target;
    return true;
}

namespace {

// The file of the saved filter profile called name; empty, after telling
// the user, when there is none.
std::string profilePath(const void *context, const std::string &name)
{
    const std::string folder = forms::profiles::folderOf(context, FormTypeTableView);
    for (const forms::profiles::ProfileFile &listed : forms::profiles::list(folder, FormTypeTableView))
        if (listed.name == name)
            return listed.path;
    forms::showError("There is no filter profile named \"%s\".", {name});
    return {};
}

// The field names of the conditions of a filter list copy, groups included.
void fieldsOf(const forms::ObjectCopy &copy, std::vector<std::string> &fields)
{
    for (const forms::ObjectCopy::Property &property : copy.properties) {
        if (property.number == FilterPropertyFieldName && copy.type == Filter)
            if (const auto *text = std::get_if<StoredText>(&property.value))
                if (!text->bytes.empty())
                    fields.push_back(text->bytes);
        for (const forms::ObjectCopy &inner : property.objects)
            fieldsOf(inner, fields);
    }
}

} // namespace

bool TableView::loadFilterProfile(const void *context, const std::string &name)
{
    const std::string path = profilePath(context, name);
    if (path.empty())
        return false;
    std::string error;
    const std::optional<forms::profiles::Profile> profile = forms::profiles::read(path, FormTypeTableView, error);
    if (!profile || profile->object.type != Filters) {
        forms::showError(error.empty() ? "The filter profile \"" + name + "\" holds no filter." : error);
        return false;
    }
    std::vector<std::string> fields;
    fieldsOf(profile->object, fields);
    // Each field is checked before the list is touched, so a profile that does not fit this table
    // leaves the present filter alone. The check needs the columns of a page: before the first
    // read, a profile that names a field is refused.
    for (const std::string &field : fields) {
        bool known = false;
        {
            // The lock covers the look-up only, so that the message below is shown without holding
            // it.
            std::lock_guard lock(m_lock);
            known = hasField(field);
        }
        if (!known) {
            forms::showError("The filter profile \"%s\" filters on the field \"%s\", which this table does not have.",
                             {name, field});
            return false;
        }
    }
    if (!forms::writeInto(filters(), profile->object)) {
        forms::showError("The filter profile \"%s\" could not be loaded.", {name});
        return false;
    }
    {
        std::lock_guard lock(m_lock);
        m_state->profile = profile->name;
    }
    return applyFilter();
}

bool TableView::deleteFilterProfile(const void *context, const std::string &name)
{
    const std::string path = profilePath(context, name);
    if (path.empty())
        return false;
    std::string error;
    if (!forms::profiles::remove(path, error)) {
        forms::showError(error);
        return false;
    }
    std::lock_guard lock(m_lock);
    // Deleting some other profile leaves the one in use as it is.
    if (m_state->profile == name)
        m_state->profile.clear();
    return true;
}

void TableView::closeProfile()
{
    std::lock_guard lock(m_lock);
    m_state->profile.clear();
}

std::string TableView::currentProfile() const
{
    std::lock_guard lock(m_lock);
    return m_state->profile;
}

// Returns distinct values of the field other than NULL, in their order and within the applied
// filter. A limit below 1 counts as 1. The result is empty for an unknown field, for a collection,
// and after a failure.
std::vector<std::string> TableView::sampleValues(const std::string &field, std::int32_t limit)
{
    std::vector<std::string> values;
    std::unique_lock lock(m_lock);
    if (!hasField(field) || !ensureConnection(lock) || m_state->documents)
        return values;
    State &s = *m_state;
    const sql::SqlDialect &d = *s.dialect;
    const std::string column = d.quoteIdentifier(field);
    // The applied condition is put in parentheses because AND binds tighter than OR: without them,
    // a OR b AND c would be read as a OR (b AND c), and rows passing a would escape the NULL test.
    const std::string condition =
        s.where.sql.empty() ? " WHERE " + column + " IS NOT NULL" : " WHERE (" + s.where.sql + ") AND " + column + " IS NOT NULL";
    drivers::QueryOptions options;
    options.parameters = s.whereValues();
    // The first page of values, so the offset is 0. As in a fetch, the two numbers follow the
    // filter's values in the order the dialect writes them.
    options.parameters.emplace_back(std::int64_t(d.offsetFirst() ? 0 : std::max(limit, 1)));
    options.parameters.emplace_back(std::int64_t(d.offsetFirst() ? std::max(limit, 1) : 0));
    const std::string sql = "SELECT DISTINCT " + column + " FROM " + s.tableName() + condition + " ORDER BY " +
                            column + d.limitOffset("?", "?");
    drivers::QueryResult result = s.connection->run(d.numberedPlaceholders(sql), options);
    if (!result.status) {
        fail(lock, result.status.message);
        return values;
    }
    for (std::int32_t r = 0; result.store && r < result.store->rowCount(); ++r)
        values.push_back(result.store->text(r, 0, resultset::TextForm::Full));
    return values;
}

// --- Editing ----------------------------------------------------------------------

bool TableView::beginTransaction()
{
    std::unique_lock lock(m_lock);
    // Beginning twice opens nothing new, so a single commit or rollback ends the transaction.
    if (m_state->inTransaction)
        return true;
    if (!ensureConnection(lock))
        return false;
    if (m_state->documents)
        return fail(lock, "MongoDB documents are written one by one; a collection has no transaction to begin here.");
    // SQLite has no START TRANSACTION statement, while BEGIN is understood by both systems named
    // here.
    const char *begin = m_state->connection->connType() == ccPGSQL || m_state->connection->connType() == ccSQLITE
                            ? "BEGIN"
                            : "START TRANSACTION";
    const drivers::QueryResult result = m_state->connection->run(begin);
    if (!result.status)
        return fail(lock, result.status.message);
    m_state->inTransaction = true;
    return true;
}

bool TableView::commit()
{
    std::unique_lock lock(m_lock);
    if (!m_state->inTransaction || !m_state->connection)
        return true;
    const drivers::QueryResult result = m_state->connection->run("COMMIT");
    if (!result.status) {
        // After a refused commit the transaction is ended for good, so that the connection and the
        // flag agree that none is open. fail gives up the lock, so it is taken again for the fetch
        // that shows what the database holds.
        m_state->connection->run("ROLLBACK");
        m_state->inTransaction = false;
        fail(lock, result.status.message);
        lock.lock();
        fetchLocked(lock);
        return false;
    }
    m_state->inTransaction = false;
    return true;
}

bool TableView::rollback()
{
    std::unique_lock lock(m_lock);
    if (!m_state->inTransaction || !m_state->connection)
        return true;
    const drivers::QueryResult result = m_state->connection->run("ROLLBACK");
    // Cleared whatever the server answered, so that the next edit session begins a transaction of
    // its own.
    m_state->inTransaction = false;
    if (!result.status)
        return fail(lock, result.status.message);
    // The page shows what the database holds again.
    return fetchLocked(lock);
}

// This and the other row and cell calls change only the store of the current page; the database is
// written by postAll or postAllOrNone. When the store gives no new row, its answer is negative and
// the current row stays.
void TableView::addRow()
{
    std::lock_guard lock(m_lock);
    if (ResultStore *store = m_state->store()) {
        const std::int32_t row = store->appendEmptyRow();
        if (row >= 0)
            m_state->row = row;
    }
}

void TableView::deleteRow(std::int32_t row)
{
    std::lock_guard lock(m_lock);
    if (ResultStore *store = m_state->store())
        store->deleteRow(row);
}

void TableView::updateCell(std::int32_t column, std::int32_t row, const char *data, std::int64_t length)
{
    std::lock_guard lock(m_lock);
    ResultStore *store = m_state->store();
    if (!store)
        return;
    // Null data means NULL, while data with length 0 means an empty value. A negative length
    // counts as 0.
    if (!data) {
        store->updateCell(row, column, CellView::null());
        return;
    }
    const std::string_view bytes(data, std::size_t(std::max<std::int64_t>(length, 0)));
    const bool binary = column >= 0 && column < store->columnCount() &&
                        (store->column(column).fieldType == resultset::FieldType::Blob ||
                         store->column(column).fieldType == resultset::FieldType::Binary);
    // Blob and binary columns get the bytes as a blob, any other column as text. The store takes
    // the row before the column, the other way round from this method.
    store->updateCell(row, column, binary ? CellView::ofBlob(bytes) : CellView::ofText(bytes));
}

void TableView::cancelCell(std::int32_t column, std::int32_t row)
{
    std::lock_guard lock(m_lock);
    if (ResultStore *store = m_state->store())
        store->cancelCell(row, column);
}

void TableView::cancelAll()
{
    std::lock_guard lock(m_lock);
    if (ResultStore *store = m_state->store())
        store->cancelAll();
}

// Posts the edits of the current page, and returns true when there is no page or connection to
// post with. Without a context a failure is shown as one message; with a context the outcome goes
// out as notifications and only lastError keeps the text.
bool TableView::postAll(const void *context)
{
    std::unique_lock lock(m_lock);
    ResultStore *store = m_state->store();
    m_state->lastError.clear();
    if (!store || !m_state->connection)
        return true;
    const drivers::PostReport report = m_state->connection->postChanges(*store);
    // Copied while the lock is held, because a fetch on another thread may replace the dataset
    // once it is released.
    void *dataset = m_state->dataset;
    std::string message;
    if (!report.ok()) {
        message = report.failures.front().message;
        if (report.failures.size() > 1)
            message += " (" + std::to_string(report.failures.size()) + " rows were not saved.)";
    }
    if (!context)
        return report.ok() || fail(lock, message);
    m_state->lastError = message;
    // Released before the notifications go out, so that an observer which calls the view does not
    // wait for a lock held by this thread.
    lock.unlock();
    // Two 32-bit numbers and the text, as the viewer reads them: the rows
    // done and all of them, or the refused row and why.
    struct PosterInfo {
        std::int32_t first;
        std::int32_t second;
        const char *text;
    };
    // Three rows written and one refused make a total of 4, and the viewer is told 3 of 4 are
    // done.
    const auto total = std::int32_t(report.applied + report.failures.size());
    if (report.applied > 0) {
        PosterInfo done{std::int32_t(report.applied), total, ""};
        NotificationHub::post(context, "CSDatasetPosterExecuted", dataset, &done);
    }
    for (const drivers::RowFailure &failure : report.failures) {
        PosterInfo refused{total, failure.row, failure.message.c_str()};
        NotificationHub::post(context, "CSDatasetPosterError", dataset, &refused);
    }
    return report.ok();
}

// Writes the edits of the page all together or not at all. A refusal is kept in lastError for the
// caller to tell; written stays 0 unless everything went in.
bool TableView::postAllOrNone(std::size_t &written)
{
    written = 0;
    std::unique_lock lock(m_lock);
    ResultStore *store = m_state->store();
    m_state->lastError.clear();
    if (!store || !m_state->connection)
        return true;
    // Unlike fail, this keeps the lock and shows nothing.
    const auto refuse = [this](const std::string &message) {
        m_state->lastError = message;
        return false;
    };
    if (m_state->documents)
        return refuse("MongoDB documents are written one by one; they cannot be written together.");
    drivers::DriverConnection &connection = *m_state->connection;
    const bool nested = m_state->inTransaction;
    // Inside an open transaction a savepoint is used, so that a refused row undoes only this post
    // and not what the user did earlier in the same transaction.
    const char *begin = nested                                                              ? "SAVEPOINT zelmora_together"
                        : connection.connType() == ccPGSQL || connection.connType() == ccSQLITE ? "BEGIN"
                                                                                                : "START TRANSACTION";
    if (const drivers::QueryResult begun = connection.run(begin); !begun.status)
        return refuse(begun.status.message);
    const drivers::PostReport report = connection.postChangesTogether(*store);
    std::string message;
    if (report.ok()) {
        // Releasing the savepoint only merges the rows into the open transaction; they last once
        // that is committed. A COMMIT that fails falls through to the rollback below, just as a
        // refused row does.
        const drivers::QueryResult done = connection.run(nested ? "RELEASE SAVEPOINT zelmora_together" : "COMMIT");
        if (done.status) {
            written = report.applied;
            return true;
        }
        message = done.status.message;
    } else {
        const drivers::RowFailure &first = report.failures.front();
        // Rows count from 0 in the report and from 1 in the message, so row 0 is told as Row 1.
        message = "Row " + std::to_string(first.row + 1) + " could not be written: " + first.message +
                  " No row was written.";
    }
    connection.run(nested ? "ROLLBACK TO SAVEPOINT zelmora_together" : "ROLLBACK");
    // Rolling back to a savepoint undoes the work but leaves the savepoint standing, so it is
    // released as well.
    if (nested)
        connection.run("RELEASE SAVEPOINT zelmora_together");
    // The rows the post counted as written are not: the page shows what
    // the database holds again.
    fetchLocked(lock);
    // A failed fetch has released the lock, and a successful one has cleared lastError. So the
    // lock is taken again, and the reason is stored last.
    if (!lock.owns_lock())
        lock.lock();
    return refuse(message);
}

// --- Services ---------------------------------------------------------------------

std::shared_ptr<TableView> of(const void *context, const void *formService, bool make)
{
    // One registry serves all contexts. It is allocated once and never destroyed, so calls made
    // during exit still find it.
    static auto *views = new ServiceViews<TableView>(FormTypeTableView);
    std::shared_ptr<TableView> view = views->of(context, formService, make);
    // Done at each such call and not only for a new view, so that a view which already exists
    // writes to the form object its service has now. It must come before prepare, which reads the
    // paging from that object.
    if (view && make)
        if (const std::shared_ptr<forms::FormService> service = forms::services::find(context, formService))
            view->attachFormObject(service->formObject());
    return view;
}

} // namespace korlib::tableview
