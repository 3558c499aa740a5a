#include "DatasetTreeView.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "MessageDialogs.h"

using namespace libkorInterface;

TDatasetTreeViewFrame::TDatasetTreeViewFrame(QWidget *parent) : TTreeViewVirtualNestedListFrame(parent)
{
    TreeViewOnSave = [this](QObject *, int, void *&errorNode) { return saveRow(errorNode); };
}

TDatasetTreeViewFrame::~TDatasetTreeViewFrame()
{
    // The owner may be half gone: no events, no saving into its dataset.
    TreeViewOnSelectionChange = TreeViewOnChange = TreeViewOnValueEditing = TreeViewOnShowAssistantEditor = nullptr;
    OnRowSaved = nullptr;
    FDataset = nullptr;
    Clear();
}

bool TDatasetTreeViewFrame::saveRow(void *&errorNode)
{
    if (!FDataset || !FRowTree || !CoreFacade)
        return false;
    const bool saved = CoreFacade->saveDatasetTreeToRow(FDataset, FRowIndex, FRowTree, errorNode);
    if (saved && OnRowSaved)
        OnRowSaved();
    return saved;
}

void TDatasetTreeViewFrame::savePending()
{
    // The tree goes after this (another row, another view): changes that
    // the row refused are told, not dropped in silence.
    if (FDataset && FRowTree && Modified() && !SaveTreeViewData())
        ShowErrorMessage(Localization::rsDETreeChangesNotKept.arg(FRowIndex + 1));
}

void TDatasetTreeViewFrame::hideEvent(QHideEvent *event)
{
    // Leaving the tree view hands its edits to the row, as cached edits.
    savePending();
    TTreeViewVirtualNestedListFrame::hideEvent(event);
}

void TDatasetTreeViewFrame::Clear()
{
    savePending();
    // The list lets go of the nodes before their tree dies.
    void *old = FRowTree;
    FRowTree = nullptr;
    TTreeViewVirtualNestedListFrame::PrepareShow(nullptr, nullptr, -1, drsUnchange, true);
    if (old && CoreFacade)
        CoreFacade->freeDatasetTree(old);
    FDataset = nullptr;
    FRowIndex = -1;
}

void TDatasetTreeViewFrame::PrepareShow(void *hDataset, int rowIndex, bool readOnly)
{
    savePending();
    // Nothing reads the old tree's nodes while the next one is loaded: it
    // goes first.
    if (FRowTree && CoreFacade)
        CoreFacade->freeDatasetTree(FRowTree);
    FDataset = hDataset;
    List()->DatasetHandle = hDataset;
    FRowIndex = rowIndex;
    FRowTree = hDataset && CoreFacade ? CoreFacade->constructDatasetTreeFromRow(hDataset, rowIndex) : nullptr;
    const auto status = hDataset && CoreFacade && rowIndex >= 0
                            ? TCCDatasetRowStatusFlag(CoreFacade->obtainRowStatus(hDataset, rowIndex))
                            : drsUnchange;
    TTreeViewVirtualNestedListFrame::PrepareShow(nullptr, FRowTree, rowIndex, status, readOnly || !FRowTree);
}

void TDatasetTreeViewFrame::PrepareShowEmpty(void *hDataset, bool readOnly)
{
    savePending();
    if (FRowTree && CoreFacade)
        CoreFacade->freeDatasetTree(FRowTree);
    FRowTree = nullptr;
    FDataset = hDataset;
    List()->DatasetHandle = hDataset;
    FRowIndex = -1;
    TTreeViewVirtualNestedListFrame::PrepareShow(nullptr, nullptr, -1, drsUnchange, readOnly || !hDataset);
}

void TDatasetTreeViewFrame::AdoptRowTree(void *tree, int rowIndex)
{
    if (FRowTree && FRowTree != tree && CoreFacade)
        CoreFacade->freeDatasetTree(FRowTree);
    FRowTree = tree;
    FRowIndex = rowIndex;
}

bool TDatasetTreeViewFrame::SelectDataRowByNodePath(const QString &path)
{
    List()->SelectDataRowByNodePath(path);
    return SelectedDataNode() && SelectedDataNode()->NodePath() == path;
}

QString TDatasetTreeViewFrame::SelectedNodePath() const
{
    return SelectedDataNode() ? SelectedDataNode()->NodePath() : QString();
}
