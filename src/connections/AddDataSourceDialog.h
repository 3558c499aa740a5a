// TChartsAddDataSourceConnectionForm: the modal dialog through which a data
// source of an open workspace gets its connections.
//
// Three callers: the workspace window creates a new data source (no data
// source given); the data-source designer adds connections to its data
// source (the ones it has are passed as checked) or edits one of them. The
// type page offers the connection types (and vendors' services), the file
// formats and the connections that other data sources of the workspace
// already use; the servers page links existing connections of a project
// (one project only) or creates a connection inside the workspace in the
// embedded editor. Every change goes through the core library, whose
// notifications refresh the callers; nobody reads the dialog afterwards.
//
// Background steps run on thread-centre threads and come back through a
// queued step that does nothing once the dialog is gone.
#pragma once

#include "BaseForm.h"
#include "KorInterface.h"

#include <QList>
#include <QSet>
#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TCMBase;
class TCMServer;
class TConnectionForm;
class TImportWizardFrame;
class TNotificationBar;

// The level of a node in the full link-servers tree and what decides whether
// it is disabled: the one-project rule.
struct TLinkServersRuleNode {
    void *handle = nullptr;  // the node's object
    qint32 level = 0;        // 0 cloud, 1 project, 2 connection or group
    qint32 parent = -1;      // index of the parent node, -1 for a root
};
// For each node, in order, whether it is disabled: with a checked
// connection's cloud and project (both nil when nothing is checked), other
// clouds and projects and everything below them are, and connections already
// linked always are. Parents come before their children.
QList<bool> LinkServersDisabledStates(const QList<TLinkServersRuleNode> &nodes, void *cloudHandle,
                                      void *projectHandle, const QSet<void *> &linkedServers);

// The name an object is listed under: its display name, else its name.
QString ShownName(TCMBase *object);

class TChartsAddDataSourceConnectionForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TChartsAddDataSourceConnectionForm(QWidget *AOwner = nullptr);
    ~TChartsAddDataSourceConnectionForm() override;

    void PrepareShow(void *WorkspaceDesignFormHandle, void *WorkspaceHandle, void *DataSourceHandle,
                     void *ServerHandle, const QList<void *> *CheckedServersList);

    // Notification handlers (any thread).
    Q_INVOKABLE void OnCloudObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                              void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnProjectObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                                void *ccUserInfo, void *uiUserInfo);

    // Picks an existing connection of a type and provider to copy settings
    // from (the connection picker); without it the editor offers no Load
    // Settings.
    std::function<void *(libkorInterface::TCCConnType AConnType, qint32 AServiceProvider)> OnPickConnection;

    // ---- What callers and tests look at
    void *DataSourceHandle() const { return FDataSourceHandle; }
    TConnectionForm *ConnectionForm() const { return FConnectionForm; }
    TImportWizardFrame *ImportWizardFrame() const { return FImportWizardFrame; }
    void *ImportFileSessionHandle() const { return FImportFileSessionHandle; }
    bool IsLinkServerListEmpty() const { return FIsLinkServerListEmpty; }
    bool ShowFullCloudConnectionsTree() const { return FShowFullCloudConnectionsTree; }
    QTreeWidgetItem *MyConnectionsNode() const { return FMyConnectionsNode; }
    TNotificationBar *NotificationBar() const { return FNotificationBar; }
    // The handles of the checked connections of the shown list; only those
    // the data source does not use yet when AOnlyNew.
    void CollectCheckedServers(QList<void *> &ATarget, bool AOnlyNew) const;

    // ---- Controls
    QWidget *plMainContainer = nullptr, *plMain = nullptr, *plClient = nullptr, *plTop = nullptr,
            *plRight = nullptr, *plServerTypes = nullptr, *plImportFile = nullptr, *plUsedServers = nullptr,
            *plServers = nullptr, *plServersTop = nullptr, *plLinkServers = nullptr, *plImportServer = nullptr,
            *plNotificationBar = nullptr, *plImportFileEmbed = nullptr, *plBottom = nullptr,
            *plObjectInformation = nullptr, *plConnectionInformation = nullptr, *plProjectInformation = nullptr,
            *plCloudInformation = nullptr, *plSeparator = nullptr;
    QLabel *laDataSourceName = nullptr, *laSelectConnectionType = nullptr, *laSelectFileFormat = nullptr,
           *laSelectExistingConnections = nullptr;
    QLineEdit *edDataSourceName = nullptr;
    QTreeWidget *vtType = nullptr, *vtServerTypes = nullptr, *vtImportFile = nullptr, *vtUsedServers = nullptr,
                *vtLinkServers = nullptr;
    QLineEdit *edServerTypesFilter = nullptr, *edUsedServersFilter = nullptr, *edLinkServersFilter = nullptr;
    QRadioButton *rbLinkServer = nullptr, *rbNewServer = nullptr;
    QPushButton *btOK = nullptr, *btNext = nullptr, *btCancel = nullptr, *btBack = nullptr,
                *btManageCloudConnections = nullptr;
    QTimer *tiLinkServersLoadingAnimation = nullptr;
    QMenu *PopupLinkServers = nullptr;
    QAction *acLinkServersRefresh = nullptr;
    // The information panel: the caption and value label of each row.
    QLabel *laConnectionInfo = nullptr, *laConnectionType = nullptr, *laConnectionName = nullptr,
           *laServerVersion = nullptr, *laHostNameIpAddress = nullptr, *laPort = nullptr, *laUserName = nullptr,
           *laEncoding = nullptr, *laSSHHostNameIpAddress = nullptr, *laHTTPTunnelURL = nullptr,
           *laConnectionCloudObjectUUID = nullptr, *laProjectInfo = nullptr, *laProjectName = nullptr,
           *laProjectOwner = nullptr, *laProjectCloudObjectUUID = nullptr, *laCloudInfo = nullptr,
           *laCloudName = nullptr, *laCloudHost = nullptr, *laCloudPort = nullptr;
    QLabel *laConnectionTypeValue = nullptr, *laConnectionNameValue = nullptr, *laServerVersionValue = nullptr,
           *laHostNameIpAddressValue = nullptr, *laPortValue = nullptr, *laUserNameValue = nullptr,
           *laEncodingValue = nullptr, *laSSHHostNameIpAddressValue = nullptr, *laHTTPTunnelURLValue = nullptr,
           *laConnectionCloudObjectUUIDValue = nullptr, *laProjectNameValue = nullptr,
           *laProjectOwnerValue = nullptr, *laProjectCloudObjectUUIDValue = nullptr, *laCloudNameValue = nullptr,
           *laCloudHostValue = nullptr, *laCloudPortValue = nullptr;

    // ---- Handlers
    void btNextClick();
    void btOKClick();
    void btBackClick();
    void btManageCloudConnectionsClick();
    void rbLinkServerClick();
    void rbNewServerClick();
    void acLinkServersRefreshExecute();
    void tiLinkServersLoadingAnimationTimer();
    // The left list chose one of the three panels of the type page.
    void SelectTypePanel(QWidget *APanel);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormDestroy() override;
    void ApplyTheme() override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    // The button that steps back from the page shown (the dialog's Back,
    // the embedded editor's or the wizard's); nil on the first page.
    QPushButton *ShownBackButton() const;
    // The dialog's pages and bottom panel, one builder each.
    QWidget *CreateTypePage();
    QWidget *CreateServersPage();
    void CreateLinkServersPanel(QHBoxLayout *ALayout);
    void CreateObjectInformation(QWidget *AParent);
    QWidget *CreateImportPage();
    QWidget *CreateBottomPanel();
    void AddTypeRows();
    void ConnectControls();
    // The shell (this file's .cpp).
    void SetLocalization();
    void PrepareControls();
    void FillServerTypes();
    void FillImportFileTypes();
    void FillUsedServers();
    // The connections of the workspace's data sources, in their order (only
    // those they keep as their own with AOwnOnly).
    QList<void *> WorkspaceSourceServers(bool AOwnOnly) const;
    void UpdateButtons();
    void UpdateCaption();
    void ShowServersPage(bool AShow);
    void ShowImportFileEmbed(bool AShow);
    void DisableDialogInput();
    void EnableDialogInput();
    // While the embedded wizard's import runs: everything waits but the
    // run's own Pause, Resume and Stop.
    void LockForImportRun(bool locked);
    void FocusDataSourceName();
    void AddDataSourceWithLinkServer();
    void AddLinkServerToDataSource();
    // Runs AAdd on a worker thread with the checked servers (those not yet
    // linked to the data source, for AToDataSource), the dialog disabled under
    // a wait cursor. Back on the main thread a dialog still open takes the data
    // source AAdd made, when it made one, and finishes; a failed new data
    // source focuses its name.
    void StartAdd(bool AToDataSource, std::function<bool(const QList<void *> &, void *&)> AAdd);
    void AfterAddDone(bool ASuccess, bool AFocusNameOnFailure);
    bool IsTypePageShown() const;

    // The link-servers tree (LinkServersTree.cpp).
    void *ObtainLinkServersOwner();
    void FillLinkServersTree(libkorInterface::TCCConnType AConnType, qint32 AServiceProvider);
    // Brings the tree in step with the lists (no rebuild).
    void RefillLinkServersTree();
    void UpdateWorkspaceConnectionNodes();
    // The picture, check box and suffix of a node the tree routines made.
    void SetupLinkServerNode(QTreeWidgetItem *ANode, TCMBase *AObject);
    void UpdateLinkServersEnabledState(void *AProjectHandle);
    void UpdateObjectInformation();
    void ClearObjectInformation();
    void StartLinkServersLoadingAnimation(QTreeWidgetItem *ANode);
    void StopLinkServersLoadingAnimation(QTreeWidgetItem *ANode);
    void SyncCloudInLinkServersTree();
    void vtLinkServersChecked(QTreeWidgetItem *ANode);
    void vtLinkServersDblClick(QTreeWidgetItem *ANode);
    void ApplyLinkServersFilter();
    QList<QTreeWidgetItem *> CheckedLinkServerNodes() const;
    void RefreshProjectNode(void *AProjectHandle);

    // The connection made in the workspace (AddDataSourceConnectionEditor.cpp).
    void PrepareConnectionForm();
    void ConnectionFormAfterPrepare();
    bool ConnectionFormCanSave(TCMServer *AServer);
    void FinishImportServer();
    void CancelImportServer();
    void ConnectionFormBack();
    void ImportFromZelmora();

    // The import of a file or ODBC source (AddDataSourceImportFile.cpp).
    void ChooseImportFile(libkorInterface::TCMImportType AImportType);
    void PrepareForImportFile(libkorInterface::TCMImportType AImportType, const QString &AFilePath);
    void ImportWizardImportDone();
    void ImportWizardImportBack();
    // Hands the session's import to the data source on a worker; the
    // dialog closes when that succeeds.
    void FinishImportFile();

    QTreeWidgetItem *FMyConnectionsNode = nullptr;
    // The project whose connections the tree shows; nil for the full tree.
    void *FLinkServersOwner = nullptr;
    bool FIsLinkServerListEmpty = true;
    bool FShowFullCloudConnectionsTree = false;
    bool FShouldShowProjectBaseWarning = false;
    bool FShouldShowBackProjectBaseWarning = false;
    bool FProjectBaseWarningDismissed = false;
    QList<QTreeWidgetItem *> FLinkServersLoadingAnimationNodes;
    int FAnimationTag = 0;
    TNotificationBar *FNotificationBar = nullptr;
    TConnectionForm *FConnectionForm = nullptr;
    // The connection-type node the editor was prepared for.
    QTreeWidgetItem *FPreviousSelectedImportServerNode = nullptr;
    libkorInterface::TCCConnType FPreparedConnType = libkorInterface::ccUnknown;
    qint32 FPreparedServiceProvider = 0;
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FWorkspaceHandle = nullptr;
    void *FDataSourceHandle = nullptr;
    void *FServerHandle = nullptr;
    void *FImportFileSessionHandle = nullptr;
    TImportWizardFrame *FImportWizardFrame = nullptr;
    // The window's own help page, kept while the wizard's stands in for it.
    QString FOwnHelpKeyword;
    libkorInterface::TCMImportType FImportFileType = libkorInterface::ImportTypeText;
    bool FImportFileFinished = false;
    // One import run at a time: a second OK waits for the first run's end.
    bool FImportFileRunning = false;
    QList<QPair<QString, libkorInterface::TCMImportType>> FImportFileImportTypeList;
    QList<void *> FOldCheckedServersList;
};
