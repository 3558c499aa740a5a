// The tree view of the data viewer: one row of a dataset as the core
// library's tree of it (the row's columns, and the documents and arrays its
// cells hold as branches), shown and edited in the document tree. The view
// owns one row tree at a time: the tree shown before is freed before the
// next one is built, and the last one when the view is cleared or goes.
// Edits are written into the row tree at once and into the dataset's row,
// as cached edits, when the tree is saved. A node path ("field.2.sub")
// selects a node. Main thread.
#pragma once

#include "TreeViewVirtualNestedListFrame.h"

#include <functional>

class TDatasetTreeViewFrame : public TTreeViewVirtualNestedListFrame {
public:
    explicit TDatasetTreeViewFrame(QWidget *parent);
    ~TDatasetTreeViewFrame() override;

    // Shows row rowIndex (0-based) of the dataset; a row the core library
    // makes no tree of leaves the view empty.
    void PrepareShow(void *hDataset, int rowIndex, bool readOnly);
    // A dataset without rows: an empty tree that, unless readOnly, takes a
    // first value; the owner then makes the row and its tree (AdoptRowTree).
    void PrepareShowEmpty(void *hDataset, bool readOnly);
    void AdoptRowTree(void *tree, int rowIndex);
    void Clear();
    // Selects the node at the dotted path of keys and array indexes; answers
    // whether such a node exists.
    bool SelectDataRowByNodePath(const QString &path);
    // The dotted path of the selected node; empty when none is selected.
    QString SelectedNodePath() const;
    int RowIndex() const { return FRowIndex; }
    // The core library's tree of the row shown; nil when none.
    void *RowTree() const { return FRowTree; }
    // Called after the row took the tree's edits; the row may now have
    // columns the other views have not read yet.
    std::function<void()> OnRowSaved;
    // Hands the tree's unsaved edits to the row; a refusal is told.
    void savePending();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    bool saveRow(void *&errorNode);
    void *FDataset = nullptr;
    void *FRowTree = nullptr;
    int FRowIndex = -1;
};
