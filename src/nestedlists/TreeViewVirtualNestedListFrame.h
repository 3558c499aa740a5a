// The frame other windows place on a panel to show one dataset row as an
// editable document tree. It owns one document tree list, fills itself with
// it and passes the list's operations, properties and events through; the
// Sender its events carry is the list. Main thread only.
#pragma once

#include "TreeViewVirtualNestedList.h"

#include <QWidget>

// The list is created in the constructor and stays for the life of the frame, so the forwarding
// methods use the pointer without a test. Most of them add no logic; rules about order and state
// are those of the list.
class TTreeViewVirtualNestedListFrame : public QWidget {
    Q_OBJECT
public:
    explicit TTreeViewVirtualNestedListFrame(QWidget *parent);

    TTreeViewVirtualNestedList *List() const { return FTreeViewList; }
    bool TreeViewActive() const { return FTreeViewList->Active(); }
    bool ReadOnly() const { return FTreeViewList->ReadOnly(); }
    TTreeViewVirtualNestedListDataNode *SelectedDataNode() const
    {
        return static_cast<TTreeViewVirtualNestedListDataNode *>(FTreeViewList->SelectedDataNode());
    }
    QString HighlightedText() const { return FTreeViewList->HighlightedText(); }
    bool CanUpdateSelectedNodes() const { return FTreeViewList->CanUpdateSelectedNodes(); }
    bool CanDeleteSelectedNodes() const { return FTreeViewList->CanDeleteSelectedNodes(); }
    TCMDatasetValueType SelectedNodesValueType() const { return FTreeViewList->SelectedNodesValueType(); }
    // Changes reach the changed flag when an edit is committed, so a cell that is still being
    // typed in is asked for separately. Without the second test a host could miss the newest
    // input.
    bool Modified() const { return FTreeViewList->NestedListChanged() || FTreeViewList->IsEditorModified(); }

    // Hosts may leave any of these handlers empty, and may assign them after construction, because
    // the constructor's lambdas test them at each event.
    std::function<void(QObject *)> TreeViewOnSelectionChange;
    std::function<void(QObject *)> TreeViewOnChange;
    // Its result is handed back to the list as the outcome of the save; an empty handler gives
    // false.
    TTreeViewOnSaveEvent TreeViewOnSave;
    std::function<void(QObject *)> TreeViewOnValueEditing;
    TTreeViewOnEmptyDatasetEditEvent TreeViewOnEmptyDatasetEdit;
    std::function<void(QObject *)> TreeViewOnShowAssistantEditor;

    // Call this before working with the content: it tells the list which dataset row to show and
    // loads it.
    void PrepareShow(TCCDataset *dataset, void *datasetTree, int datasetRowIndex, TCCDatasetRowStatusFlag rowStatus,
                     bool readOnly);
    bool SaveTreeViewData() { return FTreeViewList->SaveListData(); }
    // For hosts that route keys themselves. Such a host can also send Key_Menu, which the list's
    // own key handler leaves out.
    void HandleKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
    {
        FTreeViewList->HandleKeyDown(sender, key, shift);
    }
    void ApplyTheme() { FTreeViewList->ApplyTheme(); }
    void FocusTreeView() { FTreeViewList->FocusNestedList(); }
    // A null node together with true stands for the whole tree, here and in the collapse below.
    void ExpandWholeTreeView() { FTreeViewList->ExpandDataNode(nullptr, true); }
    void CollapseWholeTreeView() { FTreeViewList->CollapseDataNode(nullptr, true); }
    void SetBackTreeViewValueData(const char *data, qint64 size) { FTreeViewList->SetBackTreeViewValueData(data, size); }
    void SelectDataRowByNodePath(const QString &nodePath) { FTreeViewList->SelectDataRowByNodePath(nodePath); }
    void SetEmptyString() { FTreeViewList->SetEmptyString(); }
    void SetNull() { FTreeViewList->SetNull(); }
    void SetGUID() { FTreeViewList->SetGUID(); }
    void SetGUID(bool withHyphen, bool isUpperCase) { FTreeViewList->SetGUID(withHyphen, isUpperCase); }
    void ChangeType(TCMDatasetValueType valueType) { FTreeViewList->ChangeType(valueType); }
    void DeleteValue() { FTreeViewList->DeleteValue(); }
    void Copy() { FTreeViewList->Copy(); }
    void Paste() { FTreeViewList->Paste(); }
    bool FindText(const QString &searchText, bool isSearchNext, bool includeCurrentFindPos, bool findKey,
                  bool findValue, bool matchCase, bool highlightAll)
    {
        return FTreeViewList->FindText(searchText, isSearchNext, includeCurrentFindPos, findKey, findValue, matchCase,
                                       highlightAll);
    }
    // With replaceAll the changes remain pending, and the host finishes them with ReplaceDone.
    // Without it the match last found by FindText is replaced for good.
    void ReplaceText(const QString &searchText, const QString &replaceText, bool replaceKey, bool replaceValue,
                     bool matchCase, bool replaceAll, STTreeViewReplaceResultInfo &result)
    {
        FTreeViewList->ReplaceText(searchText, replaceText, replaceKey, replaceValue, matchCase, replaceAll, result);
    }
    // True undoes the pending replace-all, false accepts it. With nothing pending the call has no
    // effect.
    void ReplaceDone(bool cancelReplace) { FTreeViewList->ReplaceDone(cancelReplace); }
    void RefreshFindHighlight(bool highlightAll) { FTreeViewList->RefreshFindHighlight(highlightAll); }
    void EndFind() { FTreeViewList->EndFind(); }

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    // A child widget of the frame, so Qt deletes it together with the frame.
    TTreeViewVirtualNestedList *FTreeViewList = nullptr;
};
