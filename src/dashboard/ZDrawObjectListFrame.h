// TZDrawObjectListFrame: the "objects" pane of the dashboard designer, the
// objects of one dashboard page as a filterable tree read from libzdrawing.
//
// The frame keeps nothing of the objects but their handles, names and icons:
// every change (selection, name, lock, focus, deletion, restacking) is one
// call into the drawing library, and the designer's notifications bring the
// effect back by refreshing the list. While the frame itself sets selections
// its selection events are unhooked, so a state the library chose is never
// sent back to it.
#pragma once

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QTimer;
class TCustomDropSource;
class TCustomDropTarget;
class TVirtualImageList;
class TZDrawObjectListFrame;

// The data of one tree node; a node without it is the placeholder of an
// empty container. (Named apart from the popup lists' item class: two
// classes of one name in one program would share one destructor.)
class TZDrawItemNodeObject
{
public:
    void Init()
    {
        displayName.clear();
        objectHandle = nullptr;
        objectType = 0;
        ImageIndex = -1;
    }

    QString displayName;
    void *objectHandle = nullptr;
    int objectType = 0; // the library's kind of the object
    int ImageIndex = -1;
};

// The tree of the frame: it hands its input events to the frame.
class TZDrawObjectListTree : public QTreeWidget
{
public:
    explicit TZDrawObjectListTree(TZDrawObjectListFrame *AFrame);

    bool IsEditing() const { return state() == EditingState; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The frame's drop source runs the drag; the rows stay where they are
    // and the library's restacking brings the new order back.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    TZDrawObjectListFrame *FFrame;
};

class TZDrawObjectListFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TZDrawObjectListFrame(QWidget *AOwner);
    ~TZDrawObjectListFrame() override;

    // ---- callbacks (an unset one is skipped)
    std::function<void(QMenu *Menu, void *ObjectHandle)> RightClickMenuCallback;
    std::function<void(QMenu *Menu)> ReorderMenuCallback;
    std::function<int(void *ObjectHandle, qint8 ObjectType)> NodeObjectImageIndexCallback;
    // False stops the frame's own handling of the key.
    std::function<bool(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)> ObjectListTreeKeydownCallback;
    std::function<bool(const QString &FileName)> DragDropTargetAllowDropFileCallback;
    std::function<void(const QStringList &Files, void *ParentObject, int Index)> DragDropTargetDropFilesCallback;
    std::function<void(const QString &Text, void *ParentObject, int Index)> DragDropTargetDropTextCallback;
    std::function<bool(QObject *DropTarget)> DragDropTargetDragOverCallback;
    std::function<bool(QObject *DropTarget)> DragDropTargetDropCallback;
    std::function<void(int SelectedCount)> RefreshSelectedCallback;
    std::function<void(bool Shown)> ShowVerticalScrollbarCallback;

    // Binds a page: the expand state of the page shown before is kept.
    void PrepareShow(void *ADiagram, TVirtualImageList *AImageList, TVirtualImageList *APopupImageList);
    // Rebuilds the tree; with Keep the scroll position and the expanded
    // groups stay.
    void RefreshObjectList(bool Keep);
    // The order of the rows: as the objects are stacked (the library's
    // order), by name, or by type; it takes effect with the next refresh.
    static constexpr qint32 SortByZOrder = 0;
    static constexpr qint32 SortByName = 1;
    static constexpr qint32 SortByType = 2;
    void SetSortBy(qint32 SortBy) { FSortBy = SortBy; }
    qint32 SortBy() const { return FSortBy; }
    void RefreshObjectListNodeSelected();
    void ObjectListFullExpand();
    void ObjectListFullCollapse();
    void ObjectListInvalidate();
    void ObjectListInvalidateWithUpdateCache();
    void ObjectListShowFilter();
    void RenameItemClick();
    static bool isValidImageFile(const QString &Path);

    void *FActiveDiagram = nullptr;
    TVirtualImageList *FImageList = nullptr;

    // ---- read by the designer and tests
    TZDrawObjectListTree *VTree() const { return FTree; }
    QLineEdit *TextFilter() const { return beTextFilter; }
    QMenu *PopupMenu() const { return FPopupMenu; }
    // The node data of a row, nil for a placeholder.
    static TZDrawItemNodeObject *NodeObject(const QTreeWidgetItem *Item);
    // The row of an object handle, nil when not listed.
    QTreeWidgetItem *ItemOfObject(void *ObjectHandle) const;
    // The lock button of a row: whether it shows and its hint.
    bool LockButtonShown(const QTreeWidgetItem *Item) const;
    QString LockButtonHint(const QTreeWidgetItem *Item) const;
    void LockButtonClick(QTreeWidgetItem *Item);
    QTreeWidgetItem *HotItem() const { return FHotItem; }
    TCustomDropTarget *ObjectListTreeDragDropTarget() const { return FObjectListTreeDragDropTarget; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TZDrawObjectListTree;

    qint32 FSortBy = SortByZOrder;

    void AddObjectNodes(QTreeWidgetItem *Node);
    void UpdateNodeObject(TZDrawItemNodeObject *Data);
    void ShowNode(QTreeWidgetItem *Item);
    void ApplyTextFilter();
    void SaveObjectsExpandState();
    void RestoreObjectsExpandState();
    void UnhookSelectionEvents() { ++FSelectionUnhooked; }
    void HookSelectionEvents() { --FSelectionUnhooked; }
    void SelectionChanged(const QItemSelection &Selected, const QItemSelection &Deselected);
    void SyncSelection(QTreeWidgetItem *Item);
    void ItemEdited(QTreeWidgetItem *Item, int Column);
    void FocusOn(QTreeWidgetItem *Item);
    void ReadSelection(QTreeWidgetItem *Item);
    void UpdateVerticalScrollbar();

    // Tree events, called by the tree.
    bool TreeKeyDown(QKeyEvent *Event);
    bool TreeKeyUp(QKeyEvent *Event);
    void TreeDoubleClick(QTreeWidgetItem *Item);
    void TreePopup(const QPoint &GlobalPos);
    void TreeStartDrag();
    // The effect a drop at a point of the tree's client area would have.
    qint32 TreeDragOver(const QPoint &Point);
    void TreeDragLeave();
    void TreeDrop(const QPoint &Point, qint32 &Effect);
    void DropPlace(QTreeWidgetItem *Hit, void *&Parent, int &Index) const;
    void RestoreHoveringNodesExpandState();
    void HoverTimerFired();

    TZDrawObjectListTree *FTree = nullptr;
    QLineEdit *beTextFilter = nullptr;
    QAction *FSearchAction = nullptr;
    QMenu *FPopupMenu = nullptr;
    TCustomDropSource *FObjectListTreeDropSource = nullptr;
    TCustomDropTarget *FObjectListTreeDragDropTarget = nullptr;
    QTimer *FObjectListTreeHoveringTimer = nullptr;
    QHash<QTreeWidgetItem *, bool> FObjectListTreeHoveringNodeWithInitialExpanded;
    QHash<void *, QHash<void *, bool>> FDiagramObjectsExpandStates;
    QTreeWidgetItem *FDropTargetItem = nullptr;
    QTreeWidgetItem *FHotItem = nullptr;
    bool FEnterKeyDowned = false;
    bool FInDoubleClick = false;
    bool FBuilding = false;
    bool FScrollBarShown = false;
    int FSelectionUnhooked = 0;
};
