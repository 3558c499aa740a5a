// The tree view of the data viewer: one row of a dataset as the core
// library's tree of it: the row, its columns, and the documents and arrays
// its cells hold as branches; every node names its key, value and value
// type. The view holds one row tree at a time: the tree shown before is
// freed before the next one is built, and the last one when the view is
// cleared or goes. A node path ("field.2.sub") selects a node. Main thread.
#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

class TDatasetTreeViewFrame : public QWidget {
public:
    explicit TDatasetTreeViewFrame(QWidget *parent);
    ~TDatasetTreeViewFrame() override;

    // Shows row rowIndex (0-based) of the dataset; a row the core library
    // makes no tree of leaves the view empty. readOnly only marks it.
    void PrepareShow(void *hDataset, int rowIndex, bool readOnly);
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
    // The core library's tree of the row shown; nil when none.
    void *RowTree() const { return FRowTree; }

private:
    void freeRowTree();
    void addNode(QTreeWidgetItem *item, void *node);
    QTreeWidget *FTree = nullptr;
    void *FRowTree = nullptr;
    int FRowIndex = -1;
    bool FReadOnly = true;
};
