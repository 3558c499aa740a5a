// TChartsDataSourceDesignForm: the designer of one data source of an open
// workspace, docked as a tab of the workspace window. It holds no data of its
// own: every read and change goes to the core library with two handles, the
// workspace window's form service and the data source.
//
// Three columns: the source tree (the data source's connections and, below
// each, its databases, schemas and objects, loaded as the user opens them),
// the centre with one of three bodies, and the right pane. The pane sizes
// are kept under the charts workspace's settings key, in pixels and in
// milli-points; the milli-points win, so that a size follows the scaling.
//
// The design is opened in the background: until the core library has opened
// it the caption reads "Preparing - " and the design controls are disabled;
// a window closed before then gets no call.
//
// Main thread only, except the jobs it starts, which come back through the
// thread centre and check that the window still lives first.
#pragma once

#include "ChartsDataSourceDesignTypes.h"
#include "DataSourceDesignEntry.h"
#include "DockableBaseForm.h"
#include "WorkspaceDesignerTabs.h"
#include "libkorInterface.h"

#include <functional>

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QMenu;
class QPoint;
class QLineEdit;
class TChartsHeaderInfoPanel;
class TControlFrame;
class TInfoPage;
class TInfoPageControlFrame;
class TNotificationBar;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;
class StringObjectList;
// --- DA: preview ---
class TDataSourceCriteria;
class TDataSourceStatusBar;
class TDataSourcePreview;
class TDataSourceProfiling;
class TDataSourceColumnsPane;
enum class TCustomFieldKind;
// --- end DA ---
// --- F: entry points, commands, notifications ---
class QAction;
class QKeyEvent;
class TCCZelmora;
class TChartsWorkspaceDesignForm;
class TDataSourceDesignActions;

// --- DB: node editors ---
class TNodeEditorHost;
class THintPopoverManager;
// --- end DB ---
class TChartsJoinPopupForm;
class TDataSourceJoinTree;
class TJoinDiagramPane;

class TChartsDataSourceDesignForm : public TDockableBaseForm, public IWorkspaceDesigner {
    Q_OBJECT
public:
    // The designers' one-time tour hints, for the program's run.
    static THintPopoverManager &HintPopoverManager();
    explicit TChartsDataSourceDesignForm(QWidget *AOwner = nullptr);
    ~TChartsDataSourceDesignForm() override;

    // Returns at once; the design is opened in the background. The diagram
    // context and diagram are kept for the join diagram.
    void PrepareShow(void *VFContext, void *VFDiagramHandle, void *DataSourceHandle, void *WorkspaceDesignFormHandle,
                     void *WorkspaceHandle);
    // True from PrepareShow until the core library has opened the design.
    bool IsPreparing() const { return FPreparing; }

    // IWorkspaceDesigner
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return TChartsObjectKind::DataSource; }
    void *ObjectHandle() const override { return FDataSourceHandle; }
    QString Caption() const override { return windowTitle(); }
    QList<QAction *> ObtainViewActions() override { return ObtainViewActionClients(); }
    // The holder of the source tree's current node: the node itself for a
    // connection, database or schema, else the nearest one above it.
    TCMHolder *WorkingHolder() const override;
    // A query or pipeline edit not yet saved is never dropped with the tab.
    bool MayCloseTab(const std::function<void()> &closeLater) override;

    void *DataSourceHandle() const { return FDataSourceHandle; }
    void *WorkspaceDesignFormHandle() const { return FWorkspaceDesignFormHandle; }

    // ---- Pane sizes
    static QString ObtainPaneSizeRegistryKey();
    void SavePaneSizes();
    void LoadPaneSizes();
    int LeftPaneSize() const { return FLeftPaneSize; }
    int RightPaneSize() const { return FRightPaneSize; }
    int BottomPaneSize() const { return FBottomPaneSize; }
    // What a splitter move does: take the sizes from the splitters, save.
    void spLeftMoved();
    void spRightMoved();
    void spGridMoved();
    // Hides the diagram so that the grid takes its height, or shows it again.
    void btMaximizeClick();

    void DisableDesignControls();
    void EnableDesignControls();
    void UpdateTitle();
    // The header line of the right panel: name, kind and icon.
    void UpdateDataSourceHeaderInfo();

    // ---- Error bar over the bottom of the general body. Each action is a
    // button caption with the core library's response action (null for one
    // that only hides the bar, such as "Dismiss").
    using TNotificationBarActionList = QList<QPair<QString, void *>>;
    void UpdateNotificationBarError(const QString &message, const QString &link, const QString &linkCaption,
                                    const TNotificationBarActionList *actionList) override;
    void NotificationBarErrorButtonClick(const QString &caption);
    void CloseNotificationBarError() override;
    TNotificationBar *NotificationBarError() const { return FNotificationBarError; }
    bool IsNotificationBarErrorShown() const;

    // ---- Source tree
    QTreeWidget *SourceTree() const { return vtSource; }
    void RefreshServerNodesInTree();
    void ExpandServerNodesInTree();
    TSourceTreeNode *ObtainServerNodeInTree(void *serverHandle) const;
    // Every connection that feeds the data source is a document store: its
    // rows are documents, whatever engine the preview ran on.
    bool FedByDocumentsOnly() const;
    void OpenServerAsync(void *serverHandle);
    // The ends of opening a connection.
    void ServerBeginConnecting(void *serverHandle);
    void ServerEndConnecting(void *serverHandle, bool success);
    void ExpandTreeNode(TSourceTreeNode *node);
    void FetchNodeChildren(TSourceTreeNode *node, std::function<void(bool ok, StringObjectList &list)> done);
    void RefreshDatabaseItemsInTree();
    // The node Refresh fetches again for selected: null when it has
    // nothing to refresh.
    static TSourceTreeNode *NodeToRefresh(TSourceTreeNode *selected);
    static TSourceTreeNode *FindChildNodeByNameAndType(TSourceTreeNode *parent, const QString &name,
                                                      TItemType itemType);
    // Merges a fetched child list (names with handles) into parent's
    // children: kept nodes are renamed, new ones added, stale ones deleted.
    void SyncTreeItemChildNodes(TSourceTreeNode *parent, StringObjectList &list);
    void StartNodeLoadingAnimation(TSourceTreeNode *node);
    void StopNodeLoadingAnimation(TSourceTreeNode *node);
    bool IsNodeAnimating(TSourceTreeNode *node) const { return FLoadingAnimationNodes.contains(node); }
    // The frame shown for animating nodes, 241 + (tick mod 20).
    qint32 LoadingAnimationImageIndex() const;
    // A double click on the selected node.
    void SourceTreeDoubleClicked(TSourceTreeNode *node);
    // The user opened a node's expand mark: a level not loaded yet loads
    // (a connection opens first), unless it is loading already.
    void SourceTreeNodeExpanded(TSourceTreeNode *node);
    // The tree's open levels, which later designers of the workspace open too.
    void SourceTreeNodeOpenedOrClosed(TSourceTreeNode *node, bool opened);
    // Reveal of an object whose connection, holder and names are known: the
    // tree is walked down to it, opening and expanding levels on the way.
    void RevealInSourceTree(const TRevealJoinTreeNodeInfo &info);
    // Reveal of a diagram node's source object: its names are read from the
    // node, its connection asked of the core library in the background.
    void RevealJoinTreeNode(void *node);
    void ApplySourceTreeFilter(const QString &text);
    bool SourceTreeKeyDown(QKeyEvent *event);
    const TRevealJoinTreeNodeInfo &RevealNodeInfo() const { return FRevealNodeInfo; }

    TSourceTreeNode *ProjectSectionNode() const { return FProjectSectionNode; }
    TSourceTreeNode *CloudSectionNode() const { return FCloudSectionNode; }
    TSourceTreeNode *DanglingSectionNode() const { return FDanglingSectionNode; }
    TSourceTreeNode *WorkspaceSectionNode() const { return FWorkspaceSectionNode; }

    // --- F: entry points, commands, notifications ---------------------------------------------------
    // The workspace window that owns the designer: the one set here, else
    // the one the designer is docked in; nil for none. The save family,
    // undo, redo, help and next window run that window's commands and do
    // nothing without one.
    TChartsWorkspaceDesignForm *OwnerWorkspaceWindow() const;
    void SetOwnerWorkspaceWindow(TChartsWorkspaceDesignForm *window);

    // The designer's commands and main menu bar (shown in focus mode only).
    TDataSourceDesignActions *Actions() const { return FActions; }
    // The pane steps the commands and notifications call; see
    // DataSourceDesignEntry.h.
    TDataSourceDesignHooks Hooks;

    // The items of the designer's "View" menu, their enabled state brought
    // up to date, for the workspace window's View menu.
    QList<QAction *> ObtainViewActionClients();
    void ShowOverlayDialog(const QString &title, const QString &msg, int iconID, const QString &AButtonCaption,
                           std::function<void()> AButtonOnClick = {}) override;
    // Hides the overlay when it exists and may close.
    void CloseOverlayDialog() override;
    bool IsShowingOverlayDialog() const override;
    TOverlayDialogPanel *OverlayDialog() const { return FOverlayDialog; }
    // The connection's node, when its children were fetched, loses them
    // and shows its closed icon.
    void CloseConnection(void *serverHandle);
    // The open query node, applied or discarded; nothing when none is open.
    void ApplyQuery();
    void DiscardQuery();

    // Window commands.
    void acSaveExecute();
    void acSaveAsExecute();
    void acSaveToFileExecute();
    void acSaveToZelmoraExecute();
    void acUndoExecute();
    void acRedoExecute();
    void acHelpExecute();
    void acNextWindowExecute();
    void acFocusModeExecute();
    // A menu of the designer's own menu bar opens.
    void ActionMainMenuBarEnterMenuLoop();
    // The header strip's commands: each starts one job; the outcome comes
    // back as notifications.
    void ApplyChanges();
    void DiscardPendingChanges();
    void RefreshData();
    // The designer's keys, seen before the focused control sees them; true
    // when the key was consumed.
    bool FormKeyDown(QKeyEvent *event);
    // After focus mode was entered or left.
    void FocusModeChanged() override;

    // The error bar with the data source's refresh error, its link and
    // "Dismiss".
    void ShowDataSourceErrorBar();
    // The data source's last refresh error (empty when its last run gave
    // rows), and its help link in url when asked for.
    QString DataSourceRefreshError(QString *url = nullptr) const;
    // After a run: one that gave no rows says why in a bar in the place of
    // the preview, where the user looks when the grid goes (the warning
    // icon of the status bar keeps the same text); rows take it away.
    void FollowRefreshResult(bool AHasResult);
    TNotificationBar *PreviewMessageBar() const { return FPreviewMessageBar; }
    bool IsPreviewMessageShown() const { return !plPreviewMessage->isHidden(); }
    // The compatibility bar under the error bar.
    bool IsNotificationBarCompatibleShown() const;
    void CloseNotificationBarCompatible();
    TNotificationBar *NotificationBarCompatible() const { return FNotificationBarCompatible; }

    // The notifications PrepareShow subscribes, in order, with the subject
    // each names: the data source, none, or the workspace's charts object.
    enum class TNotificationSubject { DataSource, Any, Charts };
    static QList<QPair<QString, TNotificationSubject>> PrepareShowNotifications();
    // Every observation of the window goes; none of its handlers runs
    // again.
    void RemoveNotificationObservers();

    // Notification handlers: they run on the notifying thread, copy what
    // they need and queue the rest, which does nothing once the window is
    // gone. Handlers of the other panes live with those panes.
    Q_INVOKABLE void OnChartsObjectNameChanged(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectUndoContentUpdated(QObject *observer, const QString &notificationName,
                                                      void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectValidityChanged(QObject *observer, const QString &notificationName,
                                                   void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectDirtyStatusChanged(QObject *observer, const QString &notificationName,
                                                      void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceModeChanged(QObject *observer, const QString &notificationName,
                                                   void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceCompatibleStateChanged(QObject *observer, const QString &notificationName,
                                                              void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceObjectDeleted(QObject *observer, const QString &notificationName,
                                                     void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceSourceServerListChanged(QObject *observer, const QString &notificationName,
                                                               void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnProjectObjectListCached(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);

    // --- CC: connection commands of the source tree ---
    // The tree's context menu: its items set for the node under pos (view
    // coordinates; none on empty space), then shown there.
    void ShowSourceTreeMenu(const QPoint &pos);
    // Sets the menu's items for node (nil: empty space).
    void PopupMenuVTreePopup(TSourceTreeNode *node);
    QMenu *PopupMenuVTree() const { return FPopupMenuVTree; }
    // The commands; each acts on the tree's selected node and does nothing
    // without the node it needs.
    void AddConnection();
    void EditConnection();
    void RemoveConnection();
    void CreateConnection(bool duplicate);
    void ConvertToWorkspaceConnection();
    void SelectAnotherConnection();
    void ChangeConnectionPassword();
    void ChangeLinkedFilePath();
    void OpenContainingFolder();
    // Closes the connection here and in every designer of the workspace.
    void CloseServer(void *serverHandle);
    // Opens a connection closed for a change again, its node loading.
    void ReopenServer(void *serverHandle);
    // The folder to show for a file connection's source file: empty unless
    // the path names an existing regular file.
    static QString ContainingFolderOfSourceFile(const QString &path);
    // --- end CC ---

    // --- DB: node editors ---
    // The query and pipeline node editors shown in the centre in place of
    // the general body (NodeEditorHost.h).
    TNodeEditorHost *NodeEditorHost() const { return FNodeEditorHost; }
    // Whether the query editor is open: tables are not added meanwhile.
    bool isQueryEditorOpen() const;
    // --- end DB ---

    // --- DA: preview ---
    // The preview under the join diagram with its header strip, and the
    // filter, sort and projection editors above it.
    TDataSourcePreview *Preview() const { return FPreview; }
    TDataSourceProfiling *Profiling() const { return FProfiling; }
    TDataSourceCriteria *Criteria() const { return FCriteria; }
    // The status bar's panels and the record-count progress timer.
    TDataSourceStatusBar *StatusBarPanels() const { return FStatusBarPanels; }
    // The columns pane beside the preview grid.
    TDataSourceColumnsPane *ColumnsPane() const { return FColumnsPane; }
    // The custom-field commands, each kind's dialog shown modally. Adding
    // starts from the grid's selected field (fromColumns: the columns
    // pane's first selected field) and places the new field after it; edit
    // and remove act on the custom field the last popup menu targeted, and
    // remove asks first.
    void AddCustomField(TCustomFieldKind kind, bool fromColumns);
    void EditCustomField(TCustomFieldKind kind);
    void RemoveCustomField();
    // Binds the commands above to the designer's and the preview grid's actions.
    void ConnectCustomFieldCommands();
    Q_INVOKABLE void OnChartsFieldSortTypeChanged(QObject *observer, const QString &notificationName, void *subject,
                                                  void *ccUserInfo, void *uiUserInfo);
    friend class TDataSourcePreview;
    friend class TDataSourceColumnsPane;
    friend class TDataSourceCriteria;
    friend class TDataSourceStatusBar;
    friend class TDataSourceProfiling;
    // --- end DA ---

    // --- RP: right panel ---
    // The information pages of the right pane: Properties (the data
    // source's property panel), Used By (the charts and dashboards that use
    // it), and Snippet and Parameter while an open query editor lends them.
    TInfoPageControlFrame *InfoPageControl() const { return plInfoPageControl; }
    TInfoPage *GeneralInfoPane() const { return FGeneralInfoPane; }
    TInfoPage *UsedByInfoPane() const { return FVTUsedByInfoPane; }
    TInfoPage *SnippetPane() const { return FSnippetPane; }
    TInfoPage *ParameterPane() const { return FParameterPane; }
    QTreeWidget *UsedByTree() const { return FVTUsedBy; }
    QMenu *UsedByMenu() const { return FDependencyTreeRightClickMenu; }
    TControlFrame *ControlFrame() const { return FControlFrame; }
    // Rebuilds the Used By tree from the last relations fetched, flattened
    // or nested as the workspace window's trees are.
    void RefreshUsedByTree();
    // Sets the popup's items for the selected node of the Used By tree.
    void DependencyTreeMenuPopup();
    // Flattens or nests the relation trees of the workspace window and of
    // this designer.
    void ToggleFlattenUsedBy();
    // Opens the designer of the selected Used By object (charts and
    // dashboards; nothing for other kinds or without a design event).
    void DesignSelectedUsedByObject();
    // Open the designers of a chart or a dashboard of the workspace.
    std::function<void(void *ChartHandle)> FOnDesignChartEvent;
    std::function<void(void *DashboardHandle)> FOnDesignDashboardEvent;
    Q_INVOKABLE void OnChartsObjectRelationFetched(QObject *observer, const QString &notificationName, void *subject,
                                                   void *ccUserInfo, void *uiUserInfo);
    // --- end RP ---

    // The join tree's commands and notifications (JoinTree.h) and its
    // diagram on plDiagram (JoinDiagram.h).
    TDataSourceJoinTree *JoinTree() const { return FJoinTree; }
    TJoinDiagramPane *JoinDiagram() const { return FJoinDiagram; }
    // Adds a source item (nil: the selected one) by its kind.
    void AddTreeItemToDiagram(const TVTItemNodeObjectEx *item);
    // Shows the join editor for a join modally; nothing while one is open.
    void ShowJoinPopup(void *join);
    // The join editor while it is shown.
    TChartsJoinPopupForm *JoinPopup() const;

protected:
    // --- F: closing and key preview ---
    void FormClose(TCloseAction &Action) override;
    void FormDestroy() override;
    // The Used By tree follows the flatten flag the workspace window may
    // have changed meanwhile.
    void FormShow() override { RefreshUsedByTree(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void ScaleForPPI(int ANewPPI) override;
    // The right pane and the profiling strip in the theme's colours.
    void ApplyTheme() override;
    virtual void LoadControls();
    void SetupControls() override;
    void SetLocalization();

private:
    struct TSourceServers;
    struct TChildFetch;

    void BuildControls();
    void BuildLeftPanel();
    void BuildCentrePanel();
    void ArrangeColumns();
    void ApplyPaneSizes();
    void TakePaneSizesFromSplitters();
    void CompletePrepareShow();
    // What lies beneath the overlay and takes commands: the header strip and
    // the criteria editors.
    void EnableBeneathOverlay(bool enable);
    void ApplyServerSections(TSourceServers &servers);
    TSourceTreeNode *SyncSection(TSourceTreeNode *section, const QList<void *> &handles,
                                 TSourceTreeNode *&firstCreated);
    void FillServerNodeData(TSourceTreeNode *node, void *serverHandle);
    void DeleteNode(TSourceTreeNode *node);
    void ForgetSection(TSourceTreeNode *node);
    void SetupSourcePreviewButton();
    void BuildMaximizeButton();
    void SetOpenedImage(TSourceTreeNode *node);
    bool ObtainTreeItemForThread(const TVTItemNodeObjectEx &data, StringObjectList &list);
    void ContinueReveal(TSourceTreeNode *node, TSourceTreeNode *&selectNode);
    void WalkReveal(TSourceTreeNode *serverNode);
    static bool IsRevealedSchema(const TVTItemNodeObjectEx &data, const TRevealJoinTreeNodeInfo &info);
    void SelectNode(TSourceTreeNode *node);
    void LoadingAnimationTick();

    // Handles, null until PrepareShow.
    void *FDataSourceHandle = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FOpenedLevelsWorkspace = nullptr; // joined to its open levels
    void *FWorkspaceHandle = nullptr;
    void *FVFContext = nullptr;
    void *FVFDiagramHandle = nullptr;
    bool FPreparing = false;

    int FLeftPaneSize = 240;
    int FRightPaneSize = 240;
    int FBottomPaneSize = 200;

    QSplitter *FColumns = nullptr;
    QWidget *plLeft = nullptr;
    QWidget *plAddConnection = nullptr;
    QLabel *laConnection = nullptr;
    QToolButton *btAddConnection = nullptr;
    TSourceTreeWidget *vtSource = nullptr;
    QToolButton *btMaximize = nullptr;
    // Typing here highlights the matches in the loaded nodes and hides the
    // nodes that neither match nor lead to a match.
    QLineEdit *edSourceFilter = nullptr;
    QWidget *plClient = nullptr;
    QWidget *plGeneral = nullptr;
    QWidget *plQuery = nullptr;
    QWidget *plAggregationPipeline = nullptr;
    QSplitter *spGrid = nullptr;
    QWidget *plDiagramHolderPanel = nullptr;
    QWidget *plDiagram = nullptr;
    QWidget *plBottom = nullptr;
    QWidget *plNotificationBarError = nullptr;
    // Why the last run gave no rows, under the diagram.
    QWidget *plPreviewMessage = nullptr;
    TNotificationBar *FPreviewMessageBar = nullptr;
    TNotificationBar *FNotificationBarError = nullptr;
    TNotificationBarActionList FNotificationBarErrorActionList;
    // The error bar shows the data source's refresh error (not a message of
    // the core library's): it follows each later run.
    bool FErrorBarShowsRefreshError = false;
    QWidget *plRight = nullptr;
    TChartsHeaderInfoPanel *FDataSourceHeaderInfoPane = nullptr;
    QStatusBar *TntStatusBar1 = nullptr;

    TSourceTreeNode *FCloudSectionNode = nullptr;
    TSourceTreeNode *FProjectSectionNode = nullptr;
    TSourceTreeNode *FDanglingSectionNode = nullptr;
    TSourceTreeNode *FWorkspaceSectionNode = nullptr;
    QList<TSourceTreeNode *> FLoadingAnimationNodes;
    QList<void *> FLoadingAnimationObjectListMissingInConnTree;
    QList<void *> FNeedExpandServerList;
    TRevealJoinTreeNodeInfo FRevealNodeInfo;
    QTimer *tiLoadingAnimation = nullptr;
    int FLoadingAnimationTick = 0;
    // --- DA: preview ---
    TDataSourcePreview *FPreview = nullptr;
    TDataSourceCriteria *FCriteria = nullptr;
    TDataSourceStatusBar *FStatusBarPanels = nullptr;
    TDataSourceColumnsPane *FColumnsPane = nullptr;
    TDataSourceProfiling *FProfiling = nullptr;
    // --- end DA ---
    void CreateJoinTree();
    void PrepareJoinTree();
    void ShowLiveStatus(bool isArchiveMode, bool needSetFocus);
    TDataSourceJoinTree *FJoinTree = nullptr;
    TJoinDiagramPane *FJoinDiagram = nullptr;
    QPointer<TChartsJoinPopupForm> FJoinPopup;

    // --- F: entry points, commands, notifications ---
    void BuildCommandControls();
    void ConnectWindowCommands();
    void ConnectViewCommands();
    void AttachPreviewPanes();
    void BuildCompatibilityBar();
    void SubscribeNotifications();
    void ForwardToWorkspaceWindow(const char *actionName);
    void StartDataSourceJob(bool (TCCZelmora::*call)(void *, void *));
    void LayoutNotificationBars();
    // Queues step to the main thread; it runs only while the window lives.
    void QueueToForm(std::function<void(TChartsDataSourceDesignForm *)> step);
    TDataSourceDesignActions *FActions = nullptr;
    QPointer<TChartsWorkspaceDesignForm> FOwnerWorkspaceWindow;
    TOverlayDialogPanel *FOverlayDialog = nullptr;
    QWidget *plNotificationBarCompatible = nullptr;
    TNotificationBar *FNotificationBarCompatible = nullptr;
    void *FChartsHandle = nullptr;
    // --- CC: connection commands of the source tree ---
    void ConnectConnectionCommands();
    // The selected connection node and its handle; nil when the selected
    // node is no connection with a handle.
    TSourceTreeNode *SelectedServerNode() const;
    // When the connection is in use: asks question, and on OK closes it.
    // False when the user cancelled.
    bool CloseServerInUse(void *serverHandle, const QString &question, const QString &okCaption);
    // The selected connection (only a file connection when fileOnly) after
    // that step; nil when there is none or the user cancelled.
    void *SelectedServerClosedForChange(const QString &question, const QString &okCaption, bool fileOnly);
    QMenu *FPopupMenuVTree = nullptr;
    // --- end CC ---
    // --- DB: node editors ---
    void CreateNodeEditorHost();
    TNodeEditorHost *FNodeEditorHost = nullptr;
    // The right pane's snippet and parameter pages of an open editor.
    QWidget *plSnippet = nullptr;
    QWidget *plParameter = nullptr;
    // --- end DB ---
    // --- RP: right panel ---
    void BuildRightPanel();
    void CreatePropertyPanel();
    void FetchUsedByRelations();
    void InfoPageChanged(TInfoPage *page);
    bool IsFlattenTree() const;
    TInfoPageControlFrame *plInfoPageControl = nullptr;
    QWidget *plChartProperties = nullptr;
    TInfoPage *FGeneralInfoPane = nullptr;
    TInfoPage *FVTUsedByInfoPane = nullptr;
    TInfoPage *FSnippetPane = nullptr;
    TInfoPage *FParameterPane = nullptr;
    QTreeWidget *FVTUsedBy = nullptr;
    QMenu *FDependencyTreeRightClickMenu = nullptr;
    TControlFrame *FControlFrame = nullptr;
    libkorInterface::STChartsObjectRelationNode FObjectRelationUsedByNode{};
    // --- end RP ---
};
