// TManageConnectionsForm: the modal window "Manage Cloud Connections", a
// tree of the projects the user can reach, their connection groups and
// connections, with the details of the selected object beside it.
//
// Clouds are not offered by this version, so the tree holds the local
// project ("My Connections"). Its commands (new, edit, duplicate, delete
// connections; new, rename, delete groups; move into and out of groups)
// each make one core-library call, on a worker thread where the call
// changes data; the node concerned shows the loading animation meanwhile.
// Changes reach the tree through "ProjectObjectListFetched", which rebuilds
// the nodes of that project. Nodes are always found again by their
// object's handle, never kept across a worker or a dialog.
//
// A connection can be dragged inside the tree: onto a group of its own
// project it moves into the group, onto its own project it leaves its
// group, onto another project it is copied after a question. Drags carry
// the program's private format, which only this process reads.
#pragma once

#include "BaseForm.h"
#include "KorInterface.h"
#include "ZelmoraRoutines_ConnectionTree.h"

#include <QList>
#include <functional>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TCMBase;
class TCMCloud;
class TCMContext;
class TCMProject;
class TCMServer;
class TCustomDropSource;
class TCustomDropTarget;

// What a dropped connection does, decided from where it comes from and the
// nearest project or group above the node under the pointer.
enum class TConnectionDropAction { None, CopyToProject, MoveIntoGroup, LeaveGroup };
struct TConnectionDropPlace {
    void *sourceProject = nullptr; // the connection's project
    void *sourceGroup = nullptr;   // the group the connection is in, or nil
    void *targetProject = nullptr; // the project of the target
    void *targetGroup = nullptr;   // the target when it is a group, else nil
};
TConnectionDropAction DecideConnectionDrop(const TConnectionDropPlace &APlace);

// The question before a connection is deleted: a second line warns that a
// cloud connection takes its queries and groups with it.
QString DeleteConnectionMessage(const QString &AName, bool AIsCloudObject);

// The manager as a modal window over AOwner, the object ASelect chosen in it
// (nil for none); freed when it closes.
void ShowManageConnections(QWidget *AOwner, void *ASelect);

class TManageConnectionsForm : public TBaseForm
{
    Q_OBJECT

public:
    enum TNodeKind { nkCloud = 0, nkProject = 1, nkGroup = 2, nkServer = 3 };

    explicit TManageConnectionsForm(QWidget *AOwner = nullptr);
    ~TManageConnectionsForm() override;

    void PrepareShow(void *ACCHandleToSelect, bool ADblClickApply, bool editSelectedServerAfterShow);
    // The handle of the selected connection; nil for anything else.
    void *SelectedServerHandle() const { return ObtainSelectedHandle(true); }

    Q_INVOKABLE void OnProjectObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                                void *ccUserInfo, void *uiUserInfo);

    // ---- Read by the tests
    QTreeWidgetItem *FindNodeByHandle(void *AHandle) const;
    QTreeWidgetItem *FindChildNodeByName(const QString &AName, void *AParentHandle) const;
    void SelectNodeByHandle(void *AHandle);
    bool IsLoading(void *AHandle) const { return FLoadingAnimationHandles.contains(AHandle); }
    // The drop that a drag of AServer onto ANode would make.
    TConnectionDropAction DropActionFor(void *AServer, QTreeWidgetItem *ANode) const;
    // Runs the drop of AServer onto ANode as a mouse drop does.
    void DropServerOn(void *AServer, QTreeWidgetItem *ANode);
    // The context menu and the New menu as they would open now.
    void PopupRightClickPopup();
    void PopupNewPopup();

    // ---- Commands
    void NewConnection();
    void EditConnection();
    void DuplicateConnection();
    void DeleteConnection();
    void NewVirtualGroup();
    void DeleteVirtualGroup();
    void RenameVirtualGroup();
    void AddToVirtualGroup(void *AServerHandle, void *AGroupHandle);
    void ExcludeFromVirtualGroup(void *AServerHandle);
    void CopyServer(void *AServerHandle, void *ATargetHandle);
    void NewProject();
    void DeleteProject(bool AIsQuit);
    void RenameProject();
    void SyncCloudConnections();

    // ---- Controls
    QWidget *plMain = nullptr, *plConnectionLeft = nullptr, *plConnectionRight = nullptr, *plConnInfo = nullptr,
            *plProjectInfo = nullptr, *plVGroupInfo = nullptr, *plCloudInfo = nullptr, *plBottom = nullptr,
            *PanelSeparator = nullptr;
    QTreeWidget *vtConns = nullptr;
    QLineEdit *beTextFilter = nullptr;
    QToolButton *btNew = nullptr;
    QPushButton *btClose = nullptr;
    QLabel *laNewConnectionMessage = nullptr;
    QMenu *PopupRightClick = nullptr, *PopupNew = nullptr, *miManageGroup = nullptr, *miMoveTo = nullptr;
    QAction *miNewConnection = nullptr, *miEditConnection = nullptr, *miDelConnection = nullptr,
            *miDuplicateConnection = nullptr, *N1 = nullptr, *miNewVirtualGroup = nullptr,
            *miDeleteVirtualGroup = nullptr, *miRenameVirtualGroup = nullptr, *miManageGroupAction = nullptr,
            *miSubNewVirtualGroup = nullptr, *miMoveToAction = nullptr, *miExcludeFromVirtualGroup = nullptr,
            *N2 = nullptr, *miNewProject = nullptr, *miDeleteProject = nullptr, *miRenameProject = nullptr,
            *miQuitProject = nullptr, *N3 = nullptr, *miRefreshConnections = nullptr;
    QAction *miPopupNewNewConnection = nullptr, *miPopupNewNewVirtualGroup = nullptr,
            *miPopupNewNewProject = nullptr;
    QTimer *tiRefreshAnimate = nullptr;
    // The information pane's caption and value labels.
    QLabel *laHostNameIpAddress = nullptr, *laCloudName = nullptr;
    QLabel *laConnectionTypeValue = nullptr, *laConnectionNameValue = nullptr, *laServerVersionValue = nullptr,
           *laHostNameIpAddressValue = nullptr, *laPortValue = nullptr, *laUserNameValue = nullptr,
           *laEncodingValue = nullptr, *laSSHHostNameIpAddressValue = nullptr, *laHTTPTunnelURLValue = nullptr,
           *laConnectionCloudObjectUUIDValue = nullptr, *laProjectNameValue = nullptr,
           *laProjectOwnerValue = nullptr, *laProjectCloudObjectUUIDValue = nullptr, *laVGroupNameValue = nullptr,
           *laVGroupCloudObjectUUIDValue = nullptr, *laCloudNameValue = nullptr, *laCloudHostValue = nullptr,
           *laCloudPortValue = nullptr;
    // The caption labels of the rows that only some objects show.
    QLabel *rowConnectionCloudObjectUUID = nullptr, *rowProjectOwner = nullptr, *rowProjectCloudObjectUUID = nullptr,
           *rowVGroupCloudObjectUUID = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void FormDestroy() override;
    void ApplyTheme() override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // ---- Window (ManageConnections.cpp)
    void SetLocalization();
    void RefreshConnectionsTree();
    void FillConnectionsTree();
    TCMContext *ManagerContext() const;
    void BringListsUpToDate(TCMContext *AContext);
    // What a node shows (its text, size and picture) by the manager's rules.
    TConnectionTreeNodeSetup NodeSetup();
    void DecorateNode(QTreeWidgetItem *ANode);
    // ANode and everything below it.
    void DecorateNodes(QTreeWidgetItem *ANode);
    void RefreshProjectNode(void *AProjectHandle);
    void ResolvePendingSelection();
    void SelectAndFocusNode(QTreeWidgetItem *ANode);
    void ApplyTextFilter();
    void vtConnsVTreeChange();
    void UpdateObjectInformation();
    void ClearObjectInformation();
    void StartLoadingAnimation(void *AHandle);
    void StopLoadingAnimation(void *AHandle);
    void tiRefreshAnimateTimer();
    void UpdateNodeIcon(QTreeWidgetItem *ANode);
    TCMBase *ObtainSelectedObject() const;
    void *ObtainSelectedHandle(bool AOnlyServer) const;
    QTreeWidgetItem *SelectedNode() const;

    // ---- Commands (ManageConnectionsActions.cpp)
    // The window's parts, built in this order: the splitter with the
    // connection tree and the information panels, the bottom bar, and the
    // tree's and filter's handlers.
    void BuildPanes(QVBoxLayout *AOuter);
    void BuildTreePane(QSplitter *ASplitter);
    void BuildInformationPane(QSplitter *ASplitter);
    void BuildBottomBar(QVBoxLayout *AOuter);
    void WireControls();
    void CreateMenus();
    void RenameObject(void *AHandle, const QString &ANewName);
    // The project of a node when it is a cloud's project; nil otherwise.
    TCMProject *CloudProjectOf(QTreeWidgetItem *ANode) const;
    // The cloud of the selected node (itself, or the one it belongs to).
    void *SelectedCloudHandle() const;
    // Rebuilds the tree after the cloud's project list changed, selecting
    // AProjectHandle when given.
    void ShowCloudProjects(void *ACloudHandle, void *AProjectHandle);
    // Runs AMove (true when the connection moved) on a worker with the
    // connection's node animated, and selects the connection afterwards.
    void MoveServerInBackground(void *AServerHandle, std::function<bool()> AMove);
    void DeleteObjectInBackground(void *AHandle);
    void vtConnsVTreeEdited(QTreeWidgetItem *ANode);
    void vtConnsVTreeKeyDown(int AKey);

    // ---- Drag and drop (ManageConnectionsDragDrop.cpp)
    void CreateDragDrop();
    void StartDrag();
    void DropTargetDragOver(QPoint APoint, qint32 &AEffect);
    void DropTargetDrop(QPoint APoint, qint32 &AEffect);
    void ResetDropState();
    void *DraggedServer() const;
    void MarkDropTarget(QTreeWidgetItem *ANode);

    QList<void *> FLoadingAnimationHandles;
    int FAnimationTag = 0;
    void *FServerHandleToFocus = nullptr;
    // The cloud project whose node is being renamed in place: only its edit
    // renames it, not the other changes of its node (the loading picture).
    void *FProjectHandleInEdit = nullptr;
    void *FVGroupHandleToRename = nullptr;
    void *FCopiedServerTargetPlace = nullptr;
    QString FCopiedServerName;
    bool FEditSelectedServerAfterShow = false;
    bool FDblClickApply = false;
    bool FFilling = false;
    QPoint FDragStartPos;
    TCustomDropSource *FDropSource = nullptr;
    TCustomDropTarget *FDragDropTarget = nullptr;
    bool FWaitingScrollUp = false, FWaitingScrollDown = false;
    qint64 FWaitingScrollUpTime = 0, FWaitingScrollDownTime = 0;
    void *FNodeWaitingExpand = nullptr;
    qint64 FNodeWaitingExpandTime = 0;
    void *FDropMarkHandle = nullptr;
};
