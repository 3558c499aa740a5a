// The tree viewer's model behind a form service of FormTypeTableTreeView_REDIS:
// the rows of a table read in batches into one dataset, which the tree
// dataset calls (resultset/TreeDataset.h) show as a tree of key folders and
// rows. It marks the rows of the last batch as newly fetched and every row
// as unread until it is marked read, and posts or cancels the edits made
// through the tree.
//
// Rows are read whole with their batch, so a node never waits for data of
// its own. The statements and failures are the table viewer's
// (tableview/TableView.h): names quoted, the batch size bound, each failure
// told to the user with the database's message.
//
// Any thread; calls are serialised.
#pragma once

#include "TableView.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

namespace korlib::tableview {

class TableTreeView {
public:
    // Rows read by one fetch, and added by each fetch of more.
    static constexpr std::int32_t BatchSize = 1000;

    // The table or view object of the tree; false (after telling the user)
    // for any other object.
    bool prepare(void *object);
    // The same over a connection the caller opened (the tests', say).
    void prepareWith(std::unique_ptr<drivers::DriverConnection> connection, drivers::ObjectRef table);

    // Reads the first batch again; false after telling the user why.
    bool fetch();
    // Reads one batch more than the rows there are now.
    bool fetchMore();
    bool canFetchMore() const;
    bool fetchAll();
    // Reads the rows there are again, or all of them.
    bool refresh(bool all);
    void stop();

    // The dataset the tree stands over; replaced by each fetch, nil before
    // the first.
    void *dataset() const;

    // Whether node is a node of the tree now (its data is complete then).
    bool knowsNode(const void *node) const;
    // A folder counts as newly fetched or unread when a row under it does.
    bool isNewlyFetched(const void *node) const;
    bool isUnread(const void *node) const;
    // Marks the node's row, or every row under a folder.
    void setUnread(const void *node, bool unread);

    bool postAll();
    void cancelAll();

private:
    bool readRows(bool all, std::int32_t rows);

    TableView m_view;
    mutable std::mutex m_lock;
    std::int32_t m_firstNew = 0; // rows before it were read by an earlier fetch
    std::set<std::int32_t> m_read; // rows marked read
    bool m_readAll = false;
};

std::shared_ptr<TableTreeView> treeViewOf(const void *context, const void *formService, bool make = false);

} // namespace korlib::tableview
