// TDataSourceJoinTree: what the data-source designer does with the data
// source's join tree. The tree belongs to the core library; the designer
// never builds, orders or validates it. It adds source objects to it,
// removes nodes, joins or the whole tree, opens the editor that fits a node,
// switches the data source between live and archive mode, and redraws the
// diagram when the core library reports that the tree changed.
//
// Every change runs on a thread-centre thread with the handles captured
// before it starts; every step that comes back to the main thread first
// checks that the designer still lives. The outcome of a change is learnt
// only from the core library's notifications.
//
// The editors this opens belong to other parts of the designer and are
// reached through the hooks below; a hook left empty does nothing.
//
// Main thread only, except the notification handlers, which run on the
// notifying thread and only queue.
#pragma once

#include "ChartsDataSourceDesignTypes.h"
#include "KorInterface.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class TBaseForm;

// The entries of the diagram menu shown for one right click.
struct TJoinTreeMenuState {
    bool Popup = false; // whether the menu shows at all
    bool EditNode = false;
    bool N1 = false;
    bool RemoveNode = false;
    bool RemoveJoin = false;
    bool RemoveAll = false;
    bool N2 = false;
    bool Rename = false;
    bool N3 = false;
    bool Reveal = false;

    bool operator==(const TJoinTreeMenuState &) const = default;
};

// The menu for a right click: on a join (objectType ChartsDataSourceJoin),
// on a node (ChartsDataSourceJoinTreeNode, with its kind and its
// connection's system), on another object (no menu) or on empty space
// (hasObject false: no menu for an empty tree, else only "Remove All").
TJoinTreeMenuState JoinTreeMenuFor(bool hasObject, libkorInterface::TCMObjectType objectType,
                                   libkorInterface::TCMChartsDataSourceJoinTreeNodeType nodeType,
                                   libkorInterface::TCCConnType connType, quint32 nodeCount);

// Whether "Edit" applies to a node: query and pipeline nodes, and tables
// and views of a MongoDB connection.
bool JoinTreeNodeIsEditable(libkorInterface::TCMChartsDataSourceJoinTreeNodeType nodeType,
                            libkorInterface::TCCConnType connType);

// The dataset type a source item adds as: Table, View or MView; None for
// any other item.
libkorInterface::TCMChartsDataSourceDatasetType DatasetTypeOfItem(TItemType itemType);

// Why a diagram node cannot take the name typed for it: an empty text when
// it can. A name of blanks counts as empty; a name another node of the data
// source has is refused; the node's own current name is accepted.
// isNameAvailable answers whether no node of the data source has a name.
QString JoinTreeNodeNameRefusal(const QString &name, const QString &currentName,
                                const std::function<bool(const QString &)> &isNameAvailable);

class TDataSourceJoinTree : public QObject {
    Q_OBJECT
public:
    // designer: the window whose life every queued step checks.
    explicit TDataSourceJoinTree(TBaseForm *designer);
    ~TDataSourceJoinTree() override;

    void SetHandles(void *workspaceDesignFormHandle, void *dataSourceHandle, void *diagramHandle);
    void *DiagramHandle() const { return FDiagramHandle; }
    // Subscribes the tree's notifications for the data source.
    void Subscribe();

    // ---- Hooks (set by the designer)
    // Whether the query or pipeline editor is open: nothing is added then.
    std::function<bool()> IsEmbeddedEditorOpen;
    // The data of the selected source-tree node, or nil.
    std::function<const TVTItemNodeObjectEx *()> SelectedSourceItem;
    // FOnControlChange: raised after a node was added or its data structure
    // changed.
    std::function<void()> OnControlChange;
    std::function<void(const TVTItemNodeObjectEx &item)> AddQueryInDiagram;
    std::function<void(const TVTItemNodeObjectEx *item, void *node)> AddOrEditAggregationPipelineInDiagram;
    std::function<void(void *node)> EditQueryNode;
    std::function<void(void *join)> ShowJoinPopup;
    // Shows the data-structure editor modally for a prepared setting; true
    // when the user confirmed it.
    std::function<bool(void *setting, libkorInterface::TCMChartsDataSourceDatasetType datasetType)>
        ShowDataStructureEditor;
    // Shows the right-clicked node's source object in the source tree.
    std::function<void(void *node)> OnRevealInNavigationPane;
    // The main-thread part of a tree change after the diagram was redrawn,
    // with whether the tree has nodes (the refresh button follows it).
    std::function<void(bool hasNodes)> OnJoinTreeChanged;
    // The live/archive display: the mode read from the data source, and
    // whether the new mode's radio button takes the focus.
    std::function<void(bool isArchiveMode, bool needSetFocus)> OnLiveStatusDisplay;
    // Repaints the diagram's views.
    std::function<void()> InvalidateDiagram;

    // ---- Adding
    // The dispatcher for a source item (nil: the selected one).
    void AddTreeItemToDiagram(const TVTItemNodeObjectEx *item);
    // Adds a table, view or materialized view (nil: the selected item).
    void AddObjectToDiagram(const TVTItemNodeObjectEx *item);
    // Adds dropped source objects in their order: each table, view or
    // materialized view among them; nothing while an editor is open.
    void AddObjectsToDiagram(const QList<void *> &objects);
    void AddJoinTreeNodeWithDataStructureSetting(void *objectHandle, void *setting,
                                                 libkorInterface::TCMChartsDataSourceDatasetType datasetType);

    // ---- The diagram menu
    void OnRightClickMenu(QWidget *diagramControl, void *clientContext, const QPoint &popupPoint);
    // What the last right click chose to show (for the menu's owner).
    const TJoinTreeMenuState &MenuState() const { return FMenuState; }
    QMenu *PopupMenuDiagram() const { return FPopupMenuDiagram; }
    // When false the menu is prepared but not popped up (tests).
    void SetPopupEnabled(bool enabled) { FPopupEnabled = enabled; }
    void *RightClickedDiagramObject() const { return FJoinTreeRightClickedDiagramObject; }
    QString CurrentNodeDisplayName() const { return FJoinTreeCurrentNodeDisplayName; }

    QAction *acEditNode = nullptr;
    QAction *acRemoveNode = nullptr;
    QAction *acRemoveJoin = nullptr;
    QAction *acRemoveAll = nullptr;
    QAction *acRename = nullptr;
    QAction *acRevealInNavigationPane = nullptr;
    QAction *DiagramN1 = nullptr;
    QAction *DiagramN2 = nullptr;
    QAction *DiagramN3 = nullptr;

    void RemoveNode();
    void RemoveJoin();
    void RemoveAll();
    void EditNode(void *node);
    // Asks a new name for the right-clicked node ("Rename", with its name);
    // a refused name is said and asked again, Cancel keeps the old name. The
    // core library renames the node in the background, as one undoable
    // change.
    void RenameNode();
    void RevealNode();

    // ---- Live and archive
    void SetLive();
    void SetArchive();
    void UpdateLiveStatusDisplay(bool NeedSetFocus);
    static QString ApplyButtonCaption(bool isArchiveMode);
    static QString RefreshCaption(bool isArchiveMode);

    // ---- Notification handlers (any thread)
    Q_INVOKABLE void OnChartsDataSourceJoinTreeChanged(QObject *observer, const QString &notificationName,
                                                       void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceEditRelationPopWindow(QObject *observer, const QString &notificationName,
                                                             void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceEditPopWindow(QObject *observer, const QString &notificationName,
                                                     void *subject, void *ccUserInfo, void *uiUserInfo);

    // The main-thread part of a tree change: redraws the diagram and tells
    // OnJoinTreeChanged.
    void JoinTreeChanged(void *diagramHandle);

private:
    void BuildActions();
    bool Alive(quint32 formID) const;
    // Live (false) or archive (true), set in the background.
    void SetDataSourceMode(bool archive);

    TBaseForm *FDesigner = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FDataSourceHandle = nullptr;
    void *FDiagramHandle = nullptr;
    void *FJoinTreeRightClickedDiagramObject = nullptr;
    QString FJoinTreeCurrentNodeDisplayName;
    TJoinTreeMenuState FMenuState;
    QMenu *FPopupMenuDiagram = nullptr;
    bool FPopupEnabled = true;
    bool FSubscribed = false;
};
