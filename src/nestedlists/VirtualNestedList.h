// A list that shows a tree of data nodes as a vertical stack of rows while
// keeping only a small pool of row panels alive. Every displayed line is a
// plain row info with a rectangle in content coordinates; panels exist only
// for the row infos inside the visible band (plus a margin) and are rebound
// to other row infos whenever the view scrolls or the rows change, so a tree
// of any size costs panels only for what the user sees.
//
// The base never decides which lines exist or how tall they are: its
// descendant rebuilds the row infos (RebuildRowInfos), makes panels
// (CreateRow) and, through each row info, measures lines
// (CalculateDisplayRect). The owner hands key presses to HandleKeyDown; the
// list hooks no key events of its own. Main thread only; nothing here
// reports failures: bad indexes answer nil.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRect>
#include <QWidget>

#include "ColorTypes.h"

#include <functional>

class TVirtualNestedList;

class TVirtualNestedListDataNode {
public:
    TVirtualNestedListDataNode() = default;
    virtual ~TVirtualNestedListDataNode();
    TVirtualNestedListDataNode(const TVirtualNestedListDataNode &) = delete;
    TVirtualNestedListDataNode &operator=(const TVirtualNestedListDataNode &) = delete;

    TVirtualNestedListDataNode *ParentNode() const { return FParentNode; }
    void SetParentNode(TVirtualNestedListDataNode *value) { FParentNode = value; }
    int NodeIndex() const { return FNodeIndex; }
    void SetNodeIndex(int value) { FNodeIndex = value; }
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool value) { FExpanded = value; }
    int ChildNodesCount() const { return FChildNodes.size(); }
    int CurrentLevel() const { return FParentNode ? FParentNode->CurrentLevel() + 1 : 0; }
    TVirtualNestedListDataNode *GetChildNodeAtIndex(int index) const;
    TVirtualNestedListDataNode *PreviousSiblingNode() const;
    TVirtualNestedListDataNode *NextSiblingNode() const;

    virtual void AddChildNode(TVirtualNestedListDataNode *child);
    virtual void InsertChildNodeAtIndex(TVirtualNestedListDataNode *child, int index);
    // Frees the child and its subtree.
    virtual void RemoveChildNode(TVirtualNestedListDataNode *child);
    // Every descendant, depth-first in pre-order.
    virtual void ObtainAllChildNodes(QList<TVirtualNestedListDataNode *> &nodes) const;
    // Frees every child without asking anyone.
    void ClearChildNodes();
    TVirtualNestedListDataNode *ObtainParentNodeUnderRoot();
    bool IsUnderNode(const TVirtualNestedListDataNode *node) const;

private:
    TVirtualNestedListDataNode *FParentNode = nullptr;
    int FNodeIndex = 0;
    bool FExpanded = false;
    QList<TVirtualNestedListDataNode *> FChildNodes;
};

class TVirtualNestedListRowInfo {
public:
    TVirtualNestedListRowInfo() = default;
    virtual ~TVirtualNestedListRowInfo() = default;

    TVirtualNestedList *NestedList = nullptr;
    TVirtualNestedListDataNode *DataNode = nullptr;
    // Content coordinates: the list sets top and bottom, the row info the
    // height (and, where it wants, left and right).
    QRect DisplayRect{0, 0, 0, 0};
    bool Selected = false;
    int RowType = -1;
    int RowIndex = -1;
    bool Displaying = false;
    bool MarkDeleted = false;

    int Top() const { return DisplayRect.top(); }
    int Height() const { return DisplayRect.height(); }
    int Bottom() const { return DisplayRect.top() + DisplayRect.height(); }
    void SetTopAndHeight(int top, int height) { DisplayRect = QRect(DisplayRect.left(), top, DisplayRect.width(), height); }

    virtual bool IsDataRow() const { return true; }
    virtual bool CanDeleteRow() const { return true; }
    virtual void CalculateDisplayRect() {}
};

class TVirtualNestedListRow : public QWidget {
    Q_OBJECT
public:
    explicit TVirtualNestedListRow(QWidget *parent);

    TVirtualNestedList *NestedList = nullptr;
    TVirtualNestedListRowInfo *RowInfo = nullptr;
    int DisplayRowIndex = -1;

    virtual void SetUpFont() {}
    virtual void UpdateRowUI() {}
    virtual void UpdateRowBackground() {}
    virtual void Reset() {}

    // Children forward their presses here.
    void RowMousePress(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

struct STVirtualNestedListSelection {
    QList<TVirtualNestedListRowInfo *> SelectedRowInfos;
    TVirtualNestedListRowInfo *MouseDownRowInfo = nullptr;
    int MouseDownRowIndex = -1;
    TVirtualNestedListRowInfo *AnchorRowInfo = nullptr;
};

class TVirtualNestedList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int ContentMargin = 10;

    explicit TVirtualNestedList(QWidget *parent);
    ~TVirtualNestedList() override;

    QWidget *ParentFrame = nullptr;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    std::function<void(QObject *)> OnSelectionChange;

    TVirtualNestedListDataNode *RootNode() const { return FRootNode; }
    TColor BackgroundColor() const { return FBackgroundColor; }
    TColor FontColor() const { return FFontColor; }
    bool Active() const { return FActive; }
    bool NestedListChanged() const { return FNestedListChanged; }
    void SetNestedListChanged(bool value) { FNestedListChanged = value; }
    TVirtualNestedListDataNode *SelectedDataNode() const { return FSelectedDataNode; }
    bool DarkTheme() const { return FDarkTheme; }
    const QList<TVirtualNestedListRowInfo *> &RowInfos() const { return FRowInfos; }
    const QList<TVirtualNestedListRow *> &DisplayRows() const { return FDisplayRows; }
    int CachedRowCount() const { return FCachedRows.size(); }
    const QList<int> &SelectedRowIndexes() const { return FSelectedRowIndexes; }
    int MouseDownRowIndex() const { return FMouseDownRowIndex; }
    int AnchorRowIndex() const { return FAnchorRowIndex; }
    int ContentHeight() const { return FContentHeight; }
    int ContentWidth() const { return FContentWidth; }
    int ScrollPosition() const;
    int Scale(int value) const;

    virtual void ReloadRows();
    virtual void HandleKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    virtual void ApplyTheme();
    void FocusNestedList();

    void UpdateDisplayRows(bool scrollToPosition, int position);
    void UpdateDisplayRows() { UpdateDisplayRows(false, 0); }
    void CalculateAllRowInfos();
    void UpdateRowInfoPositions(TVirtualNestedListRowInfo *rowInfo);
    void UpdateContentSize();
    void UpdateDisplayRowPositions(TVirtualNestedListRowInfo *rowInfo);
    void UpdateRowsBackground();
    bool ScrollToRowInfo(TVirtualNestedListRowInfo *rowInfo);
    void SelectRowInfo(TVirtualNestedListRowInfo *rowInfo);
    void SelectRowInfos(const QList<TVirtualNestedListRowInfo *> &list);
    TVirtualNestedListRowInfo *ObtainRowInfo(TVirtualNestedListDataNode *node, int rowType) const;
    TVirtualNestedListRow *ObtainDisplayRow(TVirtualNestedListRowInfo *rowInfo) const;
    TVirtualNestedListRow *ObtainDisplayRowAtPoint(const QPoint &point) const;
    void FreeDataNodeRowInfos(TVirtualNestedListDataNode *node, bool freeAll);
    virtual void RemoveDataNodeRowInfos(TVirtualNestedListDataNode *node);
    virtual void RemoveChildDataNodesRowInfos(TVirtualNestedListDataNode *node);
    virtual void ClearRowInfos();
    virtual bool DeleteRowInfoDataNode(TVirtualNestedListRowInfo *rowInfo);
    virtual bool DeleteSelectedDataNodes();
    virtual STVirtualNestedListSelection SaveSelection();
    virtual void RestoreSelection(const STVirtualNestedListSelection &selection);
    // A press on a row (panels call it with their row info).
    virtual void RowMouseDown(TVirtualNestedListRowInfo *rowInfo, Qt::MouseButton button,
                              Qt::KeyboardModifiers shift, bool isDouble = false);
    // One wheel step; handled says whether it was taken.
    void NestedListMouseWheel(int wheelDelta, bool &handled);

protected:
    virtual TVirtualNestedListRow *CreateRow() = 0;
    virtual void RebuildRowInfos() = 0;
    virtual void DisplayRowsUpdated() {}
    virtual void ChildDataNodeRemoved(TVirtualNestedListDataNode *) {}
    virtual void NestedListEnter();
    virtual void NestedListExit();

    // The row info of node and row type from the map, made (by make) and
    // registered when missing; the rebuild helper of descendants.
    TVirtualNestedListRowInfo *TakeRowInfo(TVirtualNestedListDataNode *node, int rowType,
                                           const std::function<TVirtualNestedListRowInfo *()> &make);
    // The first half of a rebuild: frees the mark-deleted infos, resets the
    // others and empties the lists. Returns the saved selection.
    STVirtualNestedListSelection BeginRebuild();
    // The second half: stacks the lines, sizes the content, restores the
    // selection.
    void EndRebuild(const STVirtualNestedListSelection &selection);

    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

    TVirtualNestedListDataNode *FRootNode = nullptr;
    QHash<TVirtualNestedListDataNode *, QMap<int, TVirtualNestedListRowInfo *>> FDataNodeToRowInfosMap;
    QList<TVirtualNestedListRowInfo *> FRowInfos;
    QList<TVirtualNestedListRowInfo *> FMarkDeletedRowInfos;
    QHash<TVirtualNestedListRowInfo *, TVirtualNestedListRow *> FRowInfoToDisplayRowsMap;
    QList<TVirtualNestedListRow *> FDisplayRows;
    QList<TVirtualNestedListRow *> FCachedRows;
    int FContentHeight = 0;
    int FContentWidth = 0;
    TColor FBackgroundColor;
    TColor FFontColor;
    bool FActive = false;
    bool FNestedListChanged = false;
    bool FAllowMultiSelect = true;
    QList<int> FSelectedRowIndexes;
    int FAnchorRowIndex = -1;
    int FMouseDownRowIndex = -1;
    TVirtualNestedListDataNode *FSelectedDataNode = nullptr;
    bool FReadOnly = false;
    bool FDarkTheme = false;
    bool FInUpdate = false;

private:
    void unbindAllRows();
    // Removes one node (rows, dataset node through the override, subtree).
    void removeDataNode(TVirtualNestedListDataNode *node);
    void finishDeletion();
};
