// The document tree: one row of a core-library dataset (above all a MongoDB
// document, or a JSON column) as an editable tree of keys, values and value
// types. Every data node mirrors one node of the core library's dataset tree
// and every edit is written into it at once; the list keeps no copy of the
// document. Saving the row is the owner's business, asked for through
// TreeViewOnSave: without a save handler nothing is saved and the changed
// state stays.
//
// The class is one unit over four files: this one's .cpp (structure,
// loading, saving, expansion, the row sequence, selection queries),
// ...Commands.cpp (the editing commands and both menus), ...Find.cpp (find
// and replace) and ...Editing.cpp (keys and the in-place editor).
// Main thread only; every core-library call here is synchronous.
#pragma once

#include "TreeViewVirtualNestedListNodes.h"
#include "VirtualNestedList.h"

#include <QHash>
#include <QStringList>

#include <functional>

class QMenu;
class TCCDataset;
class TTreeViewEditor;
class TTreeViewVirtualNestedListRow;

using TCCDatasetRowStatusFlag = libkorInterface::TCCDatasetRowStatusFlag;

struct STTreeViewReplaceResultInfo {
    int MatchedCount = 0;
    int ReplacedCount = 0;
};

// Answers whether the row was saved; on failure it may name the dataset node
// that could not be stored.
using TTreeViewOnSaveEvent = std::function<bool(QObject *sender, int rowIndex, void *&errorNodeHandle)>;
// The owner makes a document for a row that has none.
using TTreeViewOnEmptyDatasetEditEvent =
    std::function<void(QObject *sender, void *&datasetTree, int &rowIndex, TCCDatasetRowStatusFlag &rowStatus)>;
// Asks "Yes"/"No" before a container loses its children; the dialog layer
// by default, a script in tests.
using TTreeViewConfirmEvent = std::function<bool(const QString &caption, const QString &message)>;

class TTreeViewVirtualNestedList : public TVirtualNestedList {
    Q_OBJECT
public:
    explicit TTreeViewVirtualNestedList(QWidget *parent);
    ~TTreeViewVirtualNestedList() override;

    int MinRowTextHeight() const { return FMinRowTextHeight; }
    int MaxRowTextHeight() const { return FMaxRowTextHeight; }
    TColor EditColor() const { return FEditColor; }
    TColor FindHighlightColor() const { return FFindHighlightColor; }
    TColor BooleanValueColor() const { return FBooleanValueColor; }
    TColor StringValueColor() const { return FStringValueColor; }
    TColor NumberValueColor() const { return FNumberValueColor; }
    const QStringList &ExpandedNodePaths() const { return FExpandedNodePaths; }
    TTreeViewEditor *Editor() const { return FEditor; }
    TTreeViewVirtualNestedListDataNode *Root() const
    {
        return static_cast<TTreeViewVirtualNestedListDataNode *>(FRootNode);
    }
    TTreeViewVirtualNestedListRowInfo *RowAt(int index) const
    {
        return static_cast<TTreeViewVirtualNestedListRowInfo *>(FRowInfos.value(index));
    }
    TTreeViewVirtualNestedListRowInfo *DataRowOf(TVirtualNestedListDataNode *node) const;

    TCCDataset *CCDataset = nullptr;
    // The dataset's core handle where the owner has no TCCDataset to give.
    void *DatasetHandle = nullptr;
    void *DatasetTree = nullptr;
    int DatasetRowIndex = -1;
    TCCDatasetRowStatusFlag DatasetRowStatus = libkorInterface::drsUnchange;

    std::function<void(QObject *)> TreeViewOnChange;
    TTreeViewOnSaveEvent TreeViewOnSave;
    std::function<void(QObject *)> TreeViewOnValueEditing;
    TTreeViewOnEmptyDatasetEditEvent TreeViewOnEmptyDatasetEdit;
    std::function<void(QObject *)> TreeViewOnShowAssistantEditor;
    TTreeViewConfirmEvent OnConfirm;

    bool CanUpdateSelectedNodes() const;
    bool CanDeleteSelectedNodes() const;
    TCMDatasetValueType SelectedNodesValueType() const;
    QString HighlightedText() const;

    // ---- Structure, loading and saving
    void LoadListData();
    bool SaveListData();
    void ExpandDataNode(TVirtualNestedListDataNode *node, bool expandAll);
    void CollapseDataNode(TVirtualNestedListDataNode *node, bool collapseAll);
    void ToggleRowExpanded(TVirtualNestedListRowInfo *rowInfo);
    void ReloadRows() override;
    void UpdateAndCalDisplayRows();
    void ApplyTheme() override;
    void SelectDataRowByNodePath(const QString &nodePath);
    void SetBackTreeViewValueData(const char *data, qint64 size);
    bool IsEditorModified() const;
    void DoTreeViewChange();
    void DoTreeViewValueEditing();
    void SetCurrentRowInfo(TVirtualNestedListRowInfo *rowInfo);
    TTreeViewVirtualNestedListDataNode *FindDataNodeByHandle(void *nodeHandle) const;
    // The keys of a path written by NodePath, with escapes undone.
    static QStringList SplitNodePath(const QString &nodePath);

    // ---- Editing commands
    void SetEmptyString();
    void SetNull();
    void SetGUID();
    void SetGUID(bool withHyphen, bool isUpperCase);
    void ChangeType(TCMDatasetValueType valueType);
    void DeleteValue();
    void Copy();
    void Paste();
    void InsertChildDataNode(TVirtualNestedListDataNode *parentNode, int index, bool tabCreated);
    void AddValueToRow(TVirtualNestedListRowInfo *rowInfo);
    void ShowTypeMenu(TVirtualNestedListRowInfo *rowInfo);
    // Builds the right-click menu for the row under point (list coordinates;
    // nil row when none) and answers it; the caller shows it.
    QMenu *BuildRightClickMenu(const QPoint &point);
    // The Applications key: the right-click menu of the current row.
    void PopupMenuOfCurrentRow();
    // A host that offers its own menu for the list shows it at the global
    // point and answers true; the list's own menu shows otherwise.
    std::function<bool(const QPoint &globalPos)> OnContextPopup;
    QMenu *TypeMenu() const { return FTypeMenu; }
    void TypeMenuItemClick(int tag);

    // ---- Find and replace
    bool FindText(const QString &searchText, bool isSearchNext, bool includeCurrentFindPos, bool findKey,
                  bool findValue, bool matchCase, bool highlightAll);
    void ReplaceText(const QString &searchText, const QString &replaceText, bool replaceKey, bool replaceValue,
                     bool matchCase, bool replaceAll, STTreeViewReplaceResultInfo &result);
    void ReplaceDone(bool cancelReplace);
    void RefreshFindHighlight(bool highlightAll);
    void EndFind();
    void ClearReplacedPosition(TVirtualNestedListDataNode *node, TTreeViewRowPosition position);
    const QString &TextToFind() const { return FTextToFind; }
    bool FindInCaseSensitive() const { return FFindInCaseSensitive; }
    bool HighlightFindText() const { return FHighlightFindText; }
    bool FindWithKey() const { return FFindWithKey; }
    bool FindWithValue() const { return FFindWithValue; }
    TVirtualNestedListRowInfo *CurrentFoundRowInfo() const { return FCurrentFoundRowInfo; }
    TTreeViewRowPosition CurrentFoundRowPosition() const { return FCurrentFoundRowPosition; }
    int PendingReplaceCount() const { return FReplacedDataInfoDict.size(); }

    // ---- Keyboard and in-place editing
    void HandleKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    void EndEdit();
    void BeginEdit(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition);
    void CommitEdit(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition);
    void EditPreviousRow(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition);
    void EditNextRow(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition);
    void TabForward();
    void TabBackward();
    void ShowAssistantEditor(TVirtualNestedListRowInfo *rowInfo);
    TVirtualNestedListRowInfo *EditingRowInfo() const { return FEditingRowInfo; }
    TTreeViewRowPosition EditingRowPosition() const { return FEditingRowPosition; }
    TVirtualNestedListDataNode *TabCreatedDataNode() const { return FTabCreatedDataNode; }

    void RowMouseDown(TVirtualNestedListRowInfo *rowInfo, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                      bool isDouble = false) override;
    void RemoveDataNodeRowInfos(TVirtualNestedListDataNode *node) override;
    void RemoveChildDataNodesRowInfos(TVirtualNestedListDataNode *node) override;
    bool DeleteRowInfoDataNode(TVirtualNestedListRowInfo *rowInfo) override;
    bool DeleteSelectedDataNodes() override;
    STVirtualNestedListSelection SaveSelection() override;
    void RestoreSelection(const STVirtualNestedListSelection &selection) override;

protected:
    TVirtualNestedListRow *CreateRow() override;
    void RebuildRowInfos() override;
    void DisplayRowsUpdated() override;
    void ChildDataNodeRemoved(TVirtualNestedListDataNode *parentNode) override;
    void NestedListExit() override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Loading and structure
    void loadChildDataNodes(TTreeViewVirtualNestedListDataNode *node, void *parentHandle);
    void copyDocumentTemplate(TTreeViewVirtualNestedListDataNode *source, TTreeViewVirtualNestedListDataNode *target);
    void appendRows(TTreeViewVirtualNestedListDataNode *node);
    void resetTreeState();
    void rememberExpanded(TVirtualNestedListDataNode *node);
    void forgetExpanded(TVirtualNestedListDataNode *node);
    void revealErrorNode(void *errorNodeHandle);
    void expandAncestors(TVirtualNestedListDataNode *node);
    void scrollIntoViewAndSelect(TVirtualNestedListRowInfo *row);
    void removeReplacedEntries(TVirtualNestedListDataNode *node, bool withNode);
    // Commands
    bool confirmContainerChange(TTreeViewVirtualNestedListDataNode *node);
    void changeSingleNode(TTreeViewVirtualNestedListDataNode *node, int command, TCMDatasetValueType type,
                          bool withHyphen, bool upperCase);
    void changeSelectedNodes(int command, TCMDatasetValueType type, bool withHyphen, bool upperCase);
    void applyNodeChange(TTreeViewVirtualNestedListDataNode *node, int command, TCMDatasetValueType type,
                         bool withHyphen, bool upperCase, bool &fullRebuild);
    QString copyText(TTreeViewVirtualNestedListDataNode *node) const;
    TTreeViewVirtualNestedListDataNode *createChildDataNode(TTreeViewVirtualNestedListDataNode *parentNode, int index);
    void reloadNodeAndChildren(TTreeViewVirtualNestedListDataNode *node);
    void fillTypeMenu(QMenu *menu, bool flat, bool enabled, TCMDatasetValueType checked,
                      const std::function<void(int)> &handler);
    void addUuidItem(QMenu *menu, bool enabled, const std::function<void(int)> &handler);
    void runGuidTag(int tag, bool single, TTreeViewVirtualNestedListDataNode *node);
    // Find
    TTreeViewVirtualNestedListDataNode *searchDataNode(TVirtualNestedListDataNode *startNode,
                                                       TTreeViewRowPosition startPosition, const QString &text,
                                                       bool forward, bool includeStart, bool findKey, bool findValue,
                                                       bool matchCase, TTreeViewRowPosition &foundPosition) const;
    TVirtualNestedListRowInfo *obtainNearestDataRow(TVirtualNestedListRowInfo *rowInfo, bool forward) const;
    bool replaceInDataNode(TTreeViewVirtualNestedListDataNode *node, TTreeViewRowPosition position,
                           const QString &searchText, const QString &replaceText, bool matchCase);
    void clearCurrentMatchIfGone(TTreeViewVirtualNestedListDataNode *node, TTreeViewRowPosition position,
                                 bool always);
    // Editing
    void showEditor();
    void hideEditor();
    void placeEditor();
    void editorChange();
    void editorKeyDown(int &key, Qt::KeyboardModifiers shift);
    void goToRow(TVirtualNestedListRowInfo *rowInfo);
    // The same cell of the nearest row above (-1) or below (1) that can
    // edit it.
    void editNearestRow(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition, int direction);
    // Every container below node expanded or collapsed, its path kept or
    // forgotten.
    void setContainersExpanded(TVirtualNestedListDataNode *node, bool expanded);

    bool FNeedCalcTextLimitation = true;
    int FMinRowTextHeight = 0;
    int FMaxRowTextHeight = 0;
    QStringList FExpandedNodePaths;
    TColor FEditColor;
    TColor FFindHighlightColor = 0xC8FFFF;
    TColor FBooleanValueColor = 0xFF0000;
    TColor FStringValueColor = 0x0000FF;
    TColor FNumberValueColor = 0x008000;
    TTreeViewEditor *FEditor = nullptr;
    TVirtualNestedListRowInfo *FPopupRowInfo = nullptr;
    TVirtualNestedListRowInfo *FTriggerTypeMenuRowInfo = nullptr;
    QMenu *FTypeMenu = nullptr;
    TVirtualNestedListRowInfo *FEditingRowInfo = nullptr;
    TTreeViewRowPosition FEditingRowPosition = tpNone;
    TVirtualNestedListRowInfo *FLastEditRowInfo = nullptr;
    TTreeViewRowPosition FLastEditRowPosition = tpStart;
    TVirtualNestedListDataNode *FTabCreatedDataNode = nullptr;
    QString FTextToFind;
    bool FFindInCaseSensitive = false;
    bool FHighlightFindText = false;
    bool FFindWithKey = true;
    bool FFindWithValue = true;
    TVirtualNestedListRowInfo *FFindStartRowInfo = nullptr;
    TTreeViewRowPosition FFindStartRowPosition = tpStart;
    TVirtualNestedListRowInfo *FCurrentFoundRowInfo = nullptr;
    TTreeViewRowPosition FCurrentFoundRowPosition = tpNone;
    QHash<TVirtualNestedListDataNode *, STTreeViewReplaceDataInfo> FReplacedDataInfoDict;
    // The value as stored when its edit began: Escape puts these back, not
    // the display text, which may not read back as the same value.
    QByteArray FEditRawSnapshot;
    TCMDatasetValueType FEditTypeSnapshot = libkorInterface::DatasetValueTypeDefault;
};
