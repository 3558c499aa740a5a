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
#include "DockableBaseForm.h"
#include "WorkspaceDesignerTabs.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class TNotificationBar;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;
class StringObjectList;

class TChartsDataSourceDesignForm : public TDockableBaseForm, public IWorkspaceDesigner {
    Q_OBJECT
public:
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

    void DisableDesignControls();
    void EnableDesignControls();
    void UpdateTitle();

    // ---- Error bar over the bottom of the general body. Each action is a
    // button caption with the core library's response action (null for one
    // that only hides the bar, such as "Dismiss").
    using TNotificationBarActionList = QList<QPair<QString, void *>>;
    void UpdateNotificationBarError(const QString &message, const QString &link, const QString &linkCaption,
                                    const TNotificationBarActionList *actionList);
    void NotificationBarErrorButtonClick(const QString &caption);
    void CloseNotificationBarError();
    TNotificationBar *NotificationBarError() const { return FNotificationBarError; }
    bool IsNotificationBarErrorShown() const;

    // ---- Source tree
    QTreeWidget *SourceTree() const { return vtSource; }
    void RefreshServerNodesInTree();
    void ExpandServerNodesInTree();
    TSourceTreeNode *ObtainServerNodeInTree(void *serverHandle) const;
    void OpenServerAsync(void *serverHandle);
    // The ends of opening a connection.
    void ServerBeginConnecting(void *serverHandle);
    void ServerEndConnecting(void *serverHandle, bool success);
    void ExpandTreeNode(TSourceTreeNode *node);
    void RefreshDatabaseItemsInTree();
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
    // Reveal of an object whose connection, holder and names are known: the
    // tree is walked down to it, opening and expanding levels on the way.
    void RevealInSourceTree(const TRevealJoinTreeNodeInfo &info);
    const TRevealJoinTreeNodeInfo &RevealNodeInfo() const { return FRevealNodeInfo; }

    TSourceTreeNode *ProjectSectionNode() const { return FProjectSectionNode; }
    TSourceTreeNode *CloudSectionNode() const { return FCloudSectionNode; }
    TSourceTreeNode *DanglingSectionNode() const { return FDanglingSectionNode; }
    TSourceTreeNode *WorkspaceSectionNode() const { return FWorkspaceSectionNode; }

protected:
    void ScaleForPPI(int ANewPPI) override;
    virtual void LoadControls();
    void SetupControls() override;
    void SetLocalization();

private:
    struct TSourceServers;
    struct TChildFetch;

    void BuildControls();
    void ApplyPaneSizes();
    void TakePaneSizesFromSplitters();
    void CompletePrepareShow();
    void ApplyServerSections(TSourceServers &servers);
    TSourceTreeNode *SyncSection(TSourceTreeNode *section, const QList<void *> &handles,
                                 TSourceTreeNode *&firstCreated);
    void FillServerNodeData(TSourceTreeNode *node, void *serverHandle);
    void DeleteNode(TSourceTreeNode *node);
    void ForgetSection(TSourceTreeNode *node);
    void SetOpenedImage(TSourceTreeNode *node);
    bool ObtainTreeItemForThread(const TVTItemNodeObjectEx &data, StringObjectList &list);
    void ContinueReveal(TSourceTreeNode *node, TSourceTreeNode *&selectNode);
    void WalkReveal(TSourceTreeNode *serverNode);
    void SelectNode(TSourceTreeNode *node);
    void LoadingAnimationTick();

    // Handles, null until PrepareShow.
    void *FDataSourceHandle = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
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
    QTreeWidget *vtSource = nullptr;
    QWidget *plClient = nullptr;
    QWidget *plGeneral = nullptr;
    QWidget *plQuery = nullptr;
    QWidget *plAggregationPipeline = nullptr;
    QSplitter *spGrid = nullptr;
    QWidget *plDiagramHolderPanel = nullptr;
    QWidget *plDiagram = nullptr;
    QWidget *plBottom = nullptr;
    QWidget *plNotificationBarError = nullptr;
    TNotificationBar *FNotificationBarError = nullptr;
    TNotificationBarActionList FNotificationBarErrorActionList;
    QWidget *plRight = nullptr;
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
};
