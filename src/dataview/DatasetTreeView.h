// The tree view of the data viewer: the document of one row, with its
// nested documents and arrays as branches. The row arrives as its JSON
// text (the same text the JSON view shows); every node names its key,
// value and value type. A node path ("field.2.sub") selects a node.
#pragma once

#include "OrderedJson.h"

#include <QByteArray>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

class TDatasetTreeViewFrame : public QWidget {
public:
    explicit TDatasetTreeViewFrame(QWidget *parent);

    // Shows the row's document; an empty text or one that is no JSON object
    // leaves the tree empty. rowIndex is 0-based; readOnly only marks it.
    void PrepareShow(const QByteArray &rowJson, int rowIndex, bool readOnly);
    void Clear();
    // Selects the node at the dotted path of keys and array indexes; answers
    // whether such a node exists.
    bool SelectDataRowByNodePath(const QString &path);
    // The dotted path of the selected node; empty when none is selected.
    QString SelectedNodePath() const;
    QTreeWidget *Tree() const { return FTree; }
    bool TreeViewActive() const;
    int RowIndex() const { return FRowIndex; }
    bool ReadOnly() const { return FReadOnly; }

private:
    void addValue(QTreeWidgetItem *parent, const QString &key, const TOrderedJsonValue &value);
    void addChildren(QTreeWidgetItem *item, const TOrderedJsonValue &value);
    QTreeWidget *FTree = nullptr;
    int FRowIndex = -1;
    bool FReadOnly = true;
};
