/*
 * Reads a table for a tree in growing stretches: each further fetch reads page one again with a
 * larger limit, so the dataset is replaced and not appended to. Nodes are resolved to row numbers
 * through the tree dataset, and the marks for new and read rows are kept by row number. The lock
 * here guards those marks and is not held while rows are read from the database.
 */
#include "TableTreeView.h"

#include "ServiceViews.h"
#include "resultset/Datasets.h"
#include "resultset/TreeDataset.h"

#include <algorithm>

namespace korlib::tableview {

namespace treeds = resultset::treeds;

bool TableTreeView::prepare(void *object)
{
    if (!m_view.prepare(object))
        return false;
    // The marks are reset only after the view has accepted the object, so a refused one leaves
    // them as they were.
    std::lock_guard lock(m_lock);
    m_firstNew = 0;
    m_read.clear();
    m_readAll = false;
    return true;
}

void TableTreeView::prepareWith(std::unique_ptr<drivers::DriverConnection> connection, drivers::ObjectRef table)
{
    m_view.prepareWith(std::move(connection), std::move(table));
    std::lock_guard lock(m_lock);
    m_firstNew = 0;
    m_read.clear();
    m_readAll = false;
}

namespace {

std::int32_t rowsIn(void *dataset)
{
    const std::shared_ptr<resultset::DatasetObject> found = resultset::findDataset(dataset);
    return found ? found->store().rowCount() : 0;
}

} // namespace

bool TableTreeView::readRows(bool all, std::int32_t rows)
{
    // Counted before the read replaces the dataset. Going from 1000 to 2000 rows makes row 1000
    // and those after it new; if the table has shrunk to 800 rows, the smaller number is taken and
    // no row is new.
    const std::int32_t before = rowsIn(m_view.dataset());
    // One page as large as the rows wanted, or every row.
    m_view.setUseLimit(!all, std::max(rows, 1));
    // The read returns nothing itself, so success shows in an empty last error, which a page that
    // was kept clears.
    const bool ok = m_view.lastError().empty() && m_view.dataset();
    std::lock_guard lock(m_lock);
    m_readAll = all;
    if (ok)
        m_firstNew = std::min(before, rowsIn(m_view.dataset()));
    return ok;
}

bool TableTreeView::fetch()
{
    {
        std::lock_guard lock(m_lock);
        m_read.clear();
    }
    const bool ok = readRows(false, BatchSize);
    // Every row of a first read is new.
    std::lock_guard lock(m_lock);
    m_firstNew = 0;
    return ok;
}

bool TableTreeView::fetchMore() { return readRows(false, rowsIn(m_view.dataset()) + BatchSize); }

bool TableTreeView::canFetchMore() const
{
    bool readAll;
    {
        std::lock_guard lock(m_lock);
        readAll = m_readAll;
    }
    // With 2500 rows in the table and 1000 in the dataset there is more to fetch; after a read of
    // all rows there is not, whatever the count says.
    return !readAll && m_view.dataset() && m_view.totalRows() > rowsIn(m_view.dataset());
}

bool TableTreeView::fetchAll() { return readRows(true, BatchSize); }

bool TableTreeView::refresh(bool all)
{
    // An empty or short tree is still read again with a full batch.
    const std::int32_t rows = std::max(rowsIn(m_view.dataset()), BatchSize);
    const bool ok = readRows(all, rows);
    std::lock_guard lock(m_lock);
    m_firstNew = 0;
    return ok;
}

void TableTreeView::stop() { m_view.stop(); }

void *TableTreeView::dataset() const { return m_view.dataset(); }

bool TableTreeView::knowsNode(const void *node) const { return treeds::rowsOf(m_view.dataset(), node).has_value(); }

bool TableTreeView::isNewlyFetched(const void *node) const
{
    const auto rows = treeds::rowsOf(m_view.dataset(), node);
    if (!rows)
        return false;
    std::lock_guard lock(m_lock);
    return std::any_of(rows->begin(), rows->end(), [&](std::int32_t row) { return row >= m_firstNew; });
}

bool TableTreeView::isUnread(const void *node) const
{
    const auto rows = treeds::rowsOf(m_view.dataset(), node);
    if (!rows)
        return false;
    std::lock_guard lock(m_lock);
    return std::any_of(rows->begin(), rows->end(), [&](std::int32_t row) { return !m_read.contains(row); });
}

void TableTreeView::setUnread(const void *node, bool unread)
{
    const auto rows = treeds::rowsOf(m_view.dataset(), node);
    if (!rows)
        return;
    std::lock_guard lock(m_lock);
    // The set holds the rows marked read, so a row never marked counts as unread.
    for (const std::int32_t row : *rows) {
        if (unread)
            m_read.erase(row);
        else
            m_read.insert(row);
    }
}

bool TableTreeView::postAll() { return m_view.postAll(); }

void TableTreeView::cancelAll() { m_view.cancelAll(); }

std::shared_ptr<TableTreeView> treeViewOf(const void *context, const void *formService, bool make)
{
    // Allocated once and never destroyed, so a caller still running at exit does not lose it.
    static auto *views = new ServiceViews<TableTreeView>(libkorInterface::FormTypeTableTreeView_REDIS);
    return views->of(context, formService, make);
}

} // namespace korlib::tableview
