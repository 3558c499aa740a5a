/*
 * Puts one document tree list into a widget, fills the whole area with it and connects its events
 * to the handlers of the frame. The constructor does this wiring once. PrepareShow then hands over
 * a dataset row and loads it, and can be called again for another row. Wheel turns and screen
 * changes that arrive at the frame are passed down to the list.
 */
#include "TreeViewVirtualNestedListFrame.h"

#include <QVBoxLayout>
#include <QWheelEvent>

TTreeViewVirtualNestedListFrame::TTreeViewVirtualNestedListFrame(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTreeViewList = new TTreeViewVirtualNestedList(this);
    FTreeViewList->ParentFrame = this;
    layout->addWidget(FTreeViewList);
    setFocusProxy(FTreeViewList);
    // Each lambda looks at the frame's handler when the event fires, so a host can set or replace
    // handlers later, and an empty one is skipped.
    FTreeViewList->OnSelectionChange = [this](QObject *sender) {
        if (TreeViewOnSelectionChange)
            TreeViewOnSelectionChange(sender);
    };
    FTreeViewList->TreeViewOnChange = [this](QObject *sender) {
        if (TreeViewOnChange)
            TreeViewOnChange(sender);
    };
    FTreeViewList->TreeViewOnSave = [this](QObject *sender, int rowIndex, void *&errorNode) {
        // Without a save handler the answer is false.
        return TreeViewOnSave ? TreeViewOnSave(sender, rowIndex, errorNode) : false;
    };
    FTreeViewList->TreeViewOnValueEditing = [this](QObject *sender) {
        if (TreeViewOnValueEditing)
            TreeViewOnValueEditing(sender);
    };
    FTreeViewList->TreeViewOnEmptyDatasetEdit = [this](QObject *sender, void *&tree, int &row,
                                                       TCCDatasetRowStatusFlag &status) {
        if (TreeViewOnEmptyDatasetEdit)
            TreeViewOnEmptyDatasetEdit(sender, tree, row, status);
    };
    FTreeViewList->TreeViewOnShowAssistantEditor = [this](QObject *sender) {
        if (TreeViewOnShowAssistantEditor)
            TreeViewOnShowAssistantEditor(sender);
    };
}

void TTreeViewVirtualNestedListFrame::PrepareShow(TCCDataset *dataset, void *datasetTree, int datasetRowIndex,
                                                  TCCDatasetRowStatusFlag rowStatus, bool readOnly)
{
    // The source fields and the read-only state are set before LoadListData, which comes last.
    FTreeViewList->CCDataset = dataset;
    FTreeViewList->DatasetTree = datasetTree;
    FTreeViewList->DatasetRowIndex = datasetRowIndex;
    FTreeViewList->DatasetRowStatus = rowStatus;
    FTreeViewList->SetReadOnly(readOnly);
    FTreeViewList->LoadListData();
}

void TTreeViewVirtualNestedListFrame::wheelEvent(QWheelEvent *event)
{
    bool handled = false;
    FTreeViewList->NestedListMouseWheel(event->angleDelta().y(), handled);
    // An event the list did not handle is ignored here, so Qt offers it to the parent widget.
    event->setAccepted(handled);
}

bool TTreeViewVirtualNestedListFrame::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    // A new screen resolution: measure the text heights and every row again.
    if (event->type() == QEvent::ScreenChangeInternal)
        FTreeViewList->UpdateAndCalDisplayRows();
    return result;
}
