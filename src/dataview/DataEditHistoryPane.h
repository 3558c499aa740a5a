// The history pane of the data viewer's side panel: the statements a
// table viewer ran, as the core library keeps them, with the server's
// message and the time. Items of the same kind that follow each other
// within five seconds, none of them an error, form one group (collapsed,
// its query cell reads "(n) " and the latest query); an error always
// stands alone. A strip counts the statements per kind, the total and the
// errors; a filter shows one kind or the errors; a menu copies the query
// or the message and offers the host's "Copy Query to New Query" and
// "Clear All". Main thread only.
#pragma once

#include "KorInterface.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class THistoryTree;

// One history item as read from the core library.
struct THistoryEntry {
    void *Handle = nullptr; // names the item across reloads
    QString Query;
    libkorInterface::TCMTableViewHistoryQueryType QueryType = libkorInterface::hqtUnknown;
    QString Message;
    bool IsError = false;
    QString Timestamp; // yyyy-mm-dd hh:nn:ss
};

// A top-level node: the index of its item and of the items grouped under it.
struct THistoryGroup {
    int Item = 0;
    QList<int> Children;
};

// Groups entries in order; a time that cannot be read leaves its item
// ungrouped (it starts a node of its own and nothing joins it).
QList<THistoryGroup> GroupHistoryEntries(const QList<THistoryEntry> &entries);

class TDataEditHistoryPane : public QWidget {
    Q_OBJECT
public:
    explicit TDataEditHistoryPane(QWidget *parent);

    // Reads the core library's history list (a TCMTableViewHistoryItems);
    // nil leaves the pane as it is.
    void SetHistory(void *historyItems);
    void SetHistoryEntries(const QList<THistoryEntry> &entries);

    // The texts of a node's cells: a collapsed group shows its last item,
    // its query prefixed with "(n) ".
    QString CellText(QTreeWidgetItem *node, int column) const;
    // The filter: 0 all, 1-4 SELECT, INSERT, UPDATE, DELETE, 5 errors.
    void SetFilter(int index);
    // The context menu of the selected node.
    QMenu *BuildPopupMenu(QWidget *owner);
    void CopyQuery();
    // The query of a node (the last child's for a collapsed group) in a
    // read-only popup at the cell; nothing for an empty text.
    void ShowFullText(QTreeWidgetItem *node, int column);

    std::function<void(const QString &query)> OnHistoryOpenQuery;
    std::function<void(QObject *sender)> OnHistoryClearAll;

    THistoryTree *Tree = nullptr;
    QComboBox *FHistoryFilterComboBox = nullptr;
    QLabel *FHistoryLeftValue = nullptr, *FHistoryCountValue = nullptr, *FHistoryErrorValue = nullptr;
    QSize FHistoryMemoSize{320, 240};

    // Timestamp 160 wide; of the rest, 7/10 for the query, 3/10 for the message.
    void LayoutColumns();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const THistoryEntry *entryOf(QTreeWidgetItem *node) const;
    void applyFilter();
    void selectLastVisible();
    QList<THistoryEntry> FEntries;
};
