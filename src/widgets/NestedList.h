// The nested list: a tree of data nodes shown as a vertical stack of row
// panels in a scroll box, with focus-aware single and multiple selection,
// keyboard moves and rebuilding from the changed top-level node on. A
// descendant decides which rows a node gets and what they show.
#pragma once

#include "DarkThemeControls.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class TNestedList;

// The keys and buttons of a mouse or key event.
enum TShiftStateFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using TShiftState = unsigned;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

class TNestedListDataNode
{
public:
    TNestedListDataNode();
    virtual ~TNestedListDataNode();
    TNestedListDataNode(const TNestedListDataNode &) = delete;
    TNestedListDataNode &operator=(const TNestedListDataNode &) = delete;

    TNestedListDataNode *ParentNode() const { return FParentNode; }
    void SetParentNode(TNestedListDataNode *ANode) { FParentNode = ANode; }
    int NodeIndex() const { return FNodeIndex; }
    void SetNodeIndex(int AIndex) { FNodeIndex = AIndex; }
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool AValue) { FExpanded = AValue; }
    TNestedListDataNode *RootNode() const;
    bool IsRootNode() const { return FParentNode == nullptr; }
    int CurrentLevel() const;
    int ChildNodesCount() const { return int(FChildNodes.size()); }

    virtual void AddChildNode(TNestedListDataNode *Child);
    virtual void InsertChildNodeAtIndex(TNestedListDataNode *Child, int Index);
    // Takes Child out; it keeps its parent and index and is not freed.
    virtual void RemoveChildNode(TNestedListDataNode *Child);
    virtual void RemoveAllChildNodes(bool DeleteNodes);
    // The descendants, depth first, each before its own children.
    virtual void ObtainAllChildNodes(QList<TNestedListDataNode *> &NodeList) const;
    // The children take this node's place in its parent, before it.
    virtual void ShiftChildNodesToParent();

    TNestedListDataNode *GetChildNodeAtIndex(int Index) const;
    // The top-level ancestor (the node whose parent is the root); nil for the
    // root.
    TNestedListDataNode *ObtainParentNodeUnderRoot();
    // Whether ANode is a proper ancestor.
    bool IsUnderNode(const TNestedListDataNode *ANode) const;

private:
    void Renumber(int From);

    TNestedListDataNode *FParentNode = nullptr;
    int FNodeIndex = 0;
    bool FExpanded = false;
    QList<TNestedListDataNode *> FChildNodes;
};

class TNestedListWarningStatusDataNode : public TNestedListDataNode
{
public:
    bool HasWarning() const { return FHasWarning; }
    void SetHasWarning(bool AValue) { FHasWarning = AValue; }
    QString WarningMessage() const { return FWarningMessage; }
    void SetWarningMessage(const QString &AValue) { FWarningMessage = AValue; }

private:
    bool FHasWarning = false;
    QString FWarningMessage;
};

// The warnings a designer reports for its fields, by field name: the first
// report of a field counts, and a message only where it warns. Lists whose
// lengths differ (or that are empty) carry nothing to apply.
class TFieldWarnings
{
public:
    TFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList, const QList<bool> &AWarningList);
    bool IsEmpty() const { return FFlags.isEmpty(); }
    // Gives the node the warning of its field; true when that changed it.
    bool ApplyTo(TNestedListWarningStatusDataNode *ANode, const QString &AFieldName) const;

private:
    QHash<QString, bool> FFlags;
    QHash<QString, QString> FMessages;
};

struct STNestedListUIRowInfo {
    TNestedListDataNode *DataNode = nullptr;
    int RowTypeValue = -1;
    bool operator==(const STNestedListUIRowInfo &) const = default;
};

// A saved selection: the selected rows as node and row-type pairs, and the
// anchor and mouse-down pairs (nil and -1 when unset).
struct STNestedListSelection {
    QList<STNestedListUIRowInfo> Rows;
    STNestedListUIRowInfo Anchor;
    STNestedListUIRowInfo MouseDown;

    void Create();
    void Add(const STNestedListUIRowInfo &Info);
    bool Contains(const STNestedListUIRowInfo &Info) const { return Rows.contains(Info); }
    void SetAnchor(const STNestedListUIRowInfo &Info) { Anchor = Info; }
    void SetMouseDown(const STNestedListUIRowInfo &Info) { MouseDown = Info; }
    void Free() { Rows.clear(); }
};

class TNestedListRow : public QWidget
{
public:
    explicit TNestedListRow(QWidget *AOwner);

    TNestedList *NestedList() const { return FNestedList; }
    void SetNestedList(TNestedList *AList) { FNestedList = AList; }
    TNestedListDataNode *DataNode() const { return FDataNode; }
    void SetDataNode(TNestedListDataNode *ANode) { FDataNode = ANode; }
    int RowIndex() const { return FRowIndex; }
    void SetRowIndex(int AIndex) { FRowIndex = AIndex; }
    int RowTypeValue() const { return FRowTypeValue; }
    void SetRowTypeValue(int AValue) { FRowTypeValue = AValue; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool AValue) { FSelected = AValue; }
    bool CanDeleteRow() const { return GetCanDeleteRow(); }
    // The panel's colour.
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor AColor);

    virtual bool GetCanDeleteRow() const { return true; }
    // Fills the row's controls from its node.
    virtual void UpdateUIControls() = 0;
    // Sets the row's colours for its state; nothing here.
    virtual void UpdateUIBackground() {}

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Hands a press on the row, or on a child that forwards it, to the list.
    void NotifyNestedListRowMouseDown(QMouseEvent *event, bool isDouble);

private:
    TNestedList *FNestedList = nullptr;
    TNestedListDataNode *FDataNode = nullptr;
    int FRowIndex = -1;
    int FRowTypeValue = 0;
    bool FSelected = false;
    TColor FBackgroundColor = clWindow;
};

class TNestedListWarningStatusRow : public TNestedListRow
{
public:
    explicit TNestedListWarningStatusRow(QWidget *AOwner);
    ~TNestedListWarningStatusRow() override;

    QLabel *WarningImage() const { return FWarningImage; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *FWarningImage = nullptr;
};

// The content panel; only its painting is open to descendants.
class TNestedListPanel : public QWidget
{
public:
    explicit TNestedListPanel(QWidget *AOwner);
};

class TNestedListHighDPILabel : public TLabel
{
public:
    explicit TNestedListHighDPILabel(QWidget *AOwner = nullptr);
};

// A check box whose next toggle can be swallowed once.
class TNestedListCheckBox : public TCheckBox
{
public:
    explicit TNestedListCheckBox(QWidget *AOwner = nullptr);
    bool StopToggleOnce() const { return FStopToggleOnce; }
    void SetStopToggleOnce(bool AValue) { FStopToggleOnce = AValue; }

protected:
    void nextCheckState() override;

private:
    bool FStopToggleOnce = false;
};

class TNestedList : public TScrollBox
{
public:
    // The virtual-key codes that HandleKeyDown here and in the lists built on
    // this one answer.
    static constexpr quint16 VK_SPACE = 0x20;
    static constexpr quint16 VK_END = 0x23;
    static constexpr quint16 VK_HOME = 0x24;
    static constexpr quint16 VK_UP = 0x26;
    static constexpr quint16 VK_DOWN = 0x28;
    static constexpr quint16 VK_DELETE = 0x2E;
    static constexpr quint16 VK_A = 0x41;
    static constexpr quint16 VK_C = 0x43;
    static constexpr quint16 VK_V = 0x56;

    explicit TNestedList(QWidget *AOwner = nullptr);
    ~TNestedList() override;

    QWidget *ParentFrame() const { return FParentFrame; }
    void SetParentFrame(QWidget *AFrame) { FParentFrame = AFrame; }
    TNestedListPanel *ContentPanel() const { return FContentPanel; }
    const QList<TNestedListRow *> &DisplayRows() const { return FDisplayRows; }
    TColor BackgroundColor() const { return FBackgroundColor; }
    TColor FontColor() const { return FFontColor; }
    TColor DisableColor() const { return FDisableColor; }
    // Made by CreateRootNode on first use.
    TNestedListDataNode *RootNode();
    bool Active() const { return FActive; }
    int ContentHeight() const { return FContentHeight; }
    bool NestedListChanged() const { return FNestedListChanged; }
    TNotifyEvent OnNestedListChanged;
    bool AllowMultiSelect() const { return FAllowMultiSelect; }
    void SetAllowMultiSelect(bool AValue) { FAllowMultiSelect = AValue; }
    const QList<int> &SelectedRowIndexes() const { return FSelectedRowIndexes; }
    TNotifyEvent OnSelectionChange;
    int AnchorRowIndex() const { return FAnchorRowIndex; }
    int MouseDownRowIndex() const { return FMouseDownRowIndex; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue) { FReadOnly = AValue; }
    bool DarkTheme() const { return FDarkTheme; }
    bool IsEmpty() { return GetIsEmpty(); }

    virtual TNestedListDataNode *CreateRootNode() = 0;
    // Appends the rows of a top-level node and everything under it.
    virtual void DrawDataNode(TNestedListDataNode *DataNode) = 0;
    // Appends rows that belong to no top-level node.
    virtual void DrawExtraRows() = 0;
    virtual void RowMouseDown(TNestedListRow *Row, TMouseButton Button, TShiftState Shift);
    virtual void NestedListResize(QObject *Sender);
    virtual void NestedListEnter(QObject *Sender);
    virtual void NestedListExit(QObject *Sender);
    virtual void NestedListMouseDown(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual int GetTopPadding() const;
    virtual int GetBottomPadding() const;
    // Called after every change of the selected indexes, before repainting.
    virtual void SelectionChanged() {}
    virtual bool GetIsEmpty();
    // Rebuilds from the first row of DataNode's top-level ancestor; nil
    // rebuilds everything.
    virtual void DrawFromDataNode(TNestedListDataNode *DataNode);
    // Home, End, Up, Down and Ctrl+A (virtual-key codes); Key is left as it is.
    virtual void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);
    virtual void ApplyTheme();

    void SelectRow(TNestedListRow *Row);
    void SelectRows(const QList<TNestedListRow *> &Rows);
    void SelectAllRows();
    void UpdateRowSelection();
    STNestedListSelection ObtainSelection() const;
    void RestoreSelection(STNestedListSelection &Saved);
    static void RemovePairsWithKey(QList<STNestedListUIRowInfo> &Rows, const TNestedListDataNode *Node);
    // The row under a point of the content panel, or nil.
    TNestedListRow *FindRowAtPoint(const QPoint &Point) const;
    virtual void NotifyNestedListChanged();
    void UpdateRowWidths();
    void UpdateContentHeight();
    void FocusNestedList();
    // Takes every node out of the list and frees it, redraws, selects the row
    // that is left (an empty list's own row) and reports the change; does
    // nothing while the list has no node.
    void RemoveAllNodes();

    // ---- Moving and deleting the selected nodes (NestedListMoving.cpp)
    // Whether a node may move; one refusal refuses the whole move. True here.
    virtual bool CanMoveNode(TNestedListDataNode *DataNode) const;
    // Moves the selected nodes one place up or down among their siblings; a
    // group's first (last) child leaves the group before (after) it. A node
    // moves with a selected ancestor. The selection stays on the same nodes
    // and the change is reported, also when nothing could change place.
    virtual void MoveSelectedNodes(bool Up);
    // Puts Node, already taken out of its old parent, before or after
    // Target: here into Target's parent at Target's index (or the next).
    virtual void MoveNodeBefore(TNestedListDataNode *Node, TNestedListDataNode *Target);
    virtual void MoveNodeAfter(TNestedListDataNode *Node, TNestedListDataNode *Target);
    // Called just before Node is taken out of ParentNode and freed; nothing
    // here.
    virtual void NodeDeleting(TNestedListDataNode *ParentNode, TNestedListDataNode *Node, bool WithChildren);
    // Deletes the nodes of the selected rows that may be deleted, with their
    // children or leaving the children in their place; rebuilds from the
    // first affected top-level node and selects the row at the old
    // mouse-down index (else the last row).
    virtual void DeleteSelectedNodes(bool WithChildren);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Rows are appended here by DrawDataNode and DrawExtraRows.
    QList<TNestedListRow *> FDisplayRows;

private:
    void Layout();
    void ScrollRowIntoView(TNestedListRow *Row);

    QWidget *FParentFrame = nullptr;
    TNestedListPanel *FContentPanel = nullptr;
    QList<TNestedListRow *> FAutoFreeRows;
    TColor FBackgroundColor = clWindow;
    TColor FFontColor = clWindowText;
    TColor FDisableColor = 0xC0C0C0;
    TNestedListDataNode *FRootNode = nullptr;
    bool FActive = false;
    int FContentHeight = 0;
    bool FNestedListChanged = false;
    bool FAllowMultiSelect = true;
    QList<int> FSelectedRowIndexes;
    int FAnchorRowIndex = -1;
    int FMouseDownRowIndex = -1;
    bool FReadOnly = false;
    bool FDarkTheme = false;
};
