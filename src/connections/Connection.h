// TConnectionForm: the one window in which a connection of any database
// system is created, edited or duplicated, tested and saved, shown modally
// or embedded without a border in another window.
//
// The window owns no connection logic. It drives the core library's
// connection form service: the service keeps a working copy of the
// connection, the window binds model wrappers to that copy (and binds them
// again whenever the core library replaces it), moves values between its
// controls and the edited settings profile, and asks the service to test
// and to save. Preparing, saving, testing and cancelling a test run on
// thread-centre threads; what comes back to the window runs on the main
// thread and does nothing once the window has gone.
#pragma once

#include "ConnectionRules.h"
#include "CustomDatabaseList.h"
#include "GroupNames.h"
#include "KorInterface.h"
#include "WindowList.h"

#include <QList>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TCMBase;
class TCMCloud;
class TCMHTTPTunnel;
class TCMSSHTunnel;
class TCMSSL;
class TCMServer;
class TCMServerSettings;
class TConnStatusDiagram;
class TConnectionMemoPanel;
class TConnectionURIPanel;
class TNotificationBar;
class TZelmoraComboBox;

class TConnectionForm : public TWindowBaseForm
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *ASender)>;
    // The caller's veto on saving; runs on the saving thread and must not
    // touch controls.
    using TCanSaveEvent = std::function<bool(QObject *ASender, TCMServer *AServer)>;

    explicit TConnectionForm(QWidget *AOwner = nullptr);
    ~TConnectionForm() override;

    void PrepareShowLibKor(libkorInterface::TCCConnType connType, qint32 serviceProvider, void *objectHandle,
                           void *parentHandle, bool isDuplicate, bool isReprepare = false);
    // Prepares the editor again after its working copy was refilled (settings
    // imported into it): the wrappers end their brackets and read the working
    // copy's connection, settings, SSL and tunnel objects afresh.
    void ReprepareShowLibKor(libkorInterface::TCCConnType connType, qint32 serviceProvider, void *objectHandle);
    void UpdateServiceProvider(qint32 serviceProvider);
    void *GetContextObjectHandle() override;
    // The handle of the working copy, or nil before preparation.
    void *getDirtyServerHandle() const;

    TConnectionFormMode Mode() const { return FMode; }
    libkorInterface::TCCConnType ConnType() const { return FConnType; }
    qint32 ServiceProvider() const { return FServiceProvider; }
    QString ServerName() const { return FServerName; }
    void *ServerHandle() const { return FServerHandle; }
    void *VirtualGroup() const { return FVirtualGroup; }
    void SetVirtualGroup(void *AGroupHandle) { FVirtualGroup = AGroupHandle; }
    bool SupportProfile() const { return FSupportProfile; }
    void SetSupportProfile(bool AValue) { FSupportProfile = AValue; }
    // A link to take into the edited profile once the editor is prepared:
    // the program's own link, or (URIIsZelmora false) the database's.
    QString URI() const { return FURI; }
    void SetURI(const QString &AValue) { FURI = AValue; }
    bool URIIsZelmora() const { return FURIIsZelmora; }
    void SetURIIsZelmora(bool AValue) { FURIIsZelmora = AValue; }

    TNotifyEvent AfterOKEvent, AfterCancelEvent, AfterPrepareEvent;
    TCanSaveEvent CanSaveEvent;
    void SetBackEvent(TNotifyEvent AEvent);
    void SetLoadSettingsEvent(TNotifyEvent AEvent);

    // Called by the core library, maybe on one of its threads, whenever a
    // form service replaces its working copy.
    static void DirtyObjectChange(void *hFormService, void *hNewDirtyObject);

    // The visible texts and parts that the window's callers and tests read.
    QTabWidget *Pages() const { return PageControl1; }
    TNotificationBar *NotificationBar() const { return FNotificationBar; }
    QString TitleCap() const { return FTitleCap; }
    bool IsPageVisible(const QString &AName) const;
    // Whether the row that holds the field is shown on its page.
    bool IsRowVisible(QWidget *AField) const;

    // Notification handlers (called by name by the notification centre).
    // A new list of clouds or projects refills Add To.
    Q_INVOKABLE void OnContextObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                                void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCloudObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                              void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCCConnFormTestConnectionMessageChanged(QObject *observer, const QString &notificationName,
                                                             void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCCConnFormTestConnectionFailed(QObject *observer, const QString &notificationName,
                                                     void *subject, void *ccUserInfo, void *uiUserInfo);

    // Controls (public, as the window's callers and handlers use them).
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsGeneral = nullptr, *tsAdvanced = nullptr, *tsDatabases = nullptr, *tsSSL = nullptr,
            *tsSSH = nullptr, *tsHTTP = nullptr, *tsRemarks = nullptr, *tsSentinels = nullptr,
            *tsSentinelSSL = nullptr;
    QLineEdit *edConnectionName = nullptr, *edHost = nullptr, *edPort = nullptr, *edUserName = nullptr,
              *edPassword = nullptr, *edDatabaseFile = nullptr, *edInitialDatabase = nullptr,
              *edServiceName = nullptr, *edDataSourceName = nullptr;
    QLabel *laHost = nullptr;
    QCheckBox *ckSavePassword = nullptr;
    QRadioButton *rbExisting = nullptr, *rbSQLite3 = nullptr, *rbSQLite2 = nullptr;
    QComboBox *cbConnTypeOra = nullptr, *cbClientDriverVersion = nullptr, *cbTNS = nullptr,
              *cbAuthentication = nullptr, *cbSshAuthenMethod = nullptr;
    QLineEdit *edSettingSavePath = nullptr, *edInitialQueries = nullptr, *edSessionLimit = nullptr,
              *edEncryptedPassword = nullptr, *edEncryptedPasswordConfirm = nullptr;
    // MongoDB: how the connection reaches the servers.
    QComboBox *cbConnMethod_MONGODB = nullptr, *cbReadPreference_MONGODB = nullptr;
    QCheckBox *ckSRV_MONGODB = nullptr;
    QTreeWidget *lvMemberList = nullptr;
    QWidget *plMemberButtons = nullptr; // the Add and Remove buttons under the member list
    QPushButton *btInsertServer = nullptr, *btRemoveServer = nullptr;
    QPushButton *btDiscoverServer_MONGODB = nullptr;
    QLineEdit *edReplicaSetName_MONGODB = nullptr;
    QComboBox *cbAuthentication_MONGODB = nullptr;
    QLineEdit *edAuthSource_MONGODB = nullptr, *edKerberosServiceName = nullptr, *edKerberosPrincipal = nullptr,
              *edX509SubjectName = nullptr;
    // Redis: standalone, cluster or through a Sentinel.
    QComboBox *cbConnType_REDIS = nullptr, *cbConnRole_REDIS = nullptr, *cbAuthentication_REDIS = nullptr,
              *cbSentinelAuthentication = nullptr, *cbSentinelMasterAuthentication = nullptr;
    QLineEdit *edSentinelHost = nullptr, *edSentinelPort = nullptr, *edSentinelMasterName = nullptr;
    QPushButton *btSentinelMasterName = nullptr;
    QLineEdit *edSentinelUserName = nullptr, *edSentinelPassword = nullptr, *edSentinelMasterUserName = nullptr,
              *edSentinelMasterPassword = nullptr;
    QCheckBox *ckSentinelSavePassword = nullptr, *ckSentinelMasterSavePassword = nullptr;
    QCheckBox *ckUseExtraSentinels = nullptr;
    QTreeWidget *lvSentinels = nullptr;
    QPushButton *btRefreshSentinels = nullptr;
    QCheckBox *ckSentinelSSL = nullptr, *ckSentinelVerifyCACert = nullptr;
    QLineEdit *edSentinelClientKey = nullptr, *edSentinelClientCert = nullptr, *edSentinelCACert = nullptr,
              *edSentinelServerNameIndication = nullptr;
    QCheckBox *ckAutoConnect = nullptr, *ckSQLiteEncrypted = nullptr, *ckEncryptedSavePassword = nullptr;
    QCheckBox *ckSSL = nullptr, *ckSSLAuthen = nullptr, *ckSaveClientKeyPassword = nullptr;
    QLineEdit *edClientKey = nullptr, *edClientCert = nullptr, *edCACert = nullptr, *edClientKeyPassword = nullptr;
    QComboBox *cbPGSSLMode = nullptr;
    QCheckBox *ckVerifyCACert = nullptr, *ckWeakCertValidation = nullptr, *ckAllowInvalidHostNames = nullptr;
    QLineEdit *edCipher = nullptr, *edRootCertificate = nullptr, *edPGSSLCRL = nullptr,
              *edServerNameIndication = nullptr;
    QCheckBox *ckSSH = nullptr, *ckSshSavePassword = nullptr;
    QLineEdit *edSshHost = nullptr, *edSshPort = nullptr, *edSshUsername = nullptr, *edSshPassword = nullptr,
              *edSshPrivateKey = nullptr, *edSshPassphrase = nullptr;
    QCheckBox *ckSshSavePassphrase = nullptr;
    QCheckBox *ckHTTP = nullptr, *ckHTTPProxy = nullptr, *ckCertAuth = nullptr, *ckEncodeBase64 = nullptr,
              *ckPasswordAuth = nullptr, *ckSaveAuthenPass = nullptr, *ckSaveProxyPass = nullptr;
    QLineEdit *edHttpURL = nullptr, *edHTTPClientKey = nullptr, *edHTTPClientCert = nullptr,
              *edHTTPCACert = nullptr, *edHTTPPassphrase = nullptr, *edAuthenUsername = nullptr,
              *edAuthenPassword = nullptr, *edProxyHost = nullptr, *edProxyPort = nullptr,
              *edProxyUsername = nullptr, *edProxyPassword = nullptr;
    QPlainTextEdit *FRemarksMemo = nullptr;
    // Grouped rows: the SSL files, the HTTP tunnel's inner tabs, Oracle's
    // service name or SID, the remark under the remarks memo.
    QGroupBox *gbSSLAuthen = nullptr, *gbSentinelSSLAuthen = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QWidget *tsAuthentication = nullptr, *tsProxy = nullptr;
    QRadioButton *rbServiceName = nullptr, *rbSID = nullptr;
    QLabel *laRemarksRemark = nullptr;
    QWidget *plRemarksBody = nullptr; // the remarks memo and the remark under it
    // The project a new or duplicated connection goes into, offered while a
    // cloud is signed in, with an entry per cloud that creates a project;
    // the remark that a cloud keeps no passwords.
    TZelmoraComboBox *cbAddTo = nullptr;
    QLabel *laAddTo = nullptr, *laSavePasswordRemark = nullptr;
    QWidget *plAddToGap = nullptr; // the empty row kept where Add To is not offered
    void RefillAddTo();
    void cbAddToChange();
    void cbAddToChangeImmediate();
    // Creates a project in the cloud and chooses it; False when there is no
    // cloud or the dialog is cancelled (then the first entry is chosen).
    bool NewProjectForAddTo(TCMCloud *ACloud);
    void UpdateSavePasswordRemark();
    // The parent the new connection is saved under; nil when none is
    // offered or chosen, or the new-project entry is chosen.
    void *AddToParent() const;
    void *NewProjectHandle() const { return FNewProjectHandle; }
    QPushButton *btTestConnection = nullptr, *btOK = nullptr, *btCancel = nullptr, *btBack = nullptr,
                *btLoadSettings = nullptr;

    // ---- Settings profiles: the left panel lists the connection's Main
    // Profile and its saved profiles; the pages show the selected one.
    QWidget *plLeft = nullptr;
    QLabel *laProfileHeader = nullptr, *laProfileName = nullptr;
    QToolButton *btNewProfile = nullptr;
    QLineEdit *edProfileFilter = nullptr;
    QTreeWidget *vtProfile = nullptr;
    QPushButton *btLeftPanel = nullptr;
    QMenu *PopupProfile = nullptr;
    QAction *acSetActiveProfile = nullptr, *acNewProfile = nullptr, *acDuplicateProfile = nullptr,
            *acDeleteProfile = nullptr, *acRenameProfile = nullptr;

    void FillProfileTree();
    void SetActiveProfile(void *hSettings);
    void acNewProfileExecute();
    void acDuplicateProfileExecute();
    // Saves the pages, copies the source profile into a new one and starts
    // renaming its node; nothing when the copy fails.
    void DuplicateProfileAndRename(void *source);
    void acDeleteProfileExecute();
    void acRenameProfileExecute();
    void acSetActiveProfileExecute();
    void UpdateProfileNameLabel();
    // The settings handle a node holds (nil for none) and the text it shows.
    static void *ProfileOfNode(const QTreeWidgetItem *ANode);
    QString ProfileNodeText(const QTreeWidgetItem *ANode) const;
    // "Main Profile" for the connection's default settings, else the name.
    QString ProfileName(void *hSettings) const;
    // The handle shown in the pages and the connection's active profile.
    void *ShownProfile() const;
    bool IsActiveProfile(void *hSettings) const;
    bool IsMainProfile(void *hSettings) const;
    // The connection is, or will be, stored in the cloud: its Main Profile
    // carries the cloud marker.
    bool ProfileStoredInCloud() const;
    // Sets the popup menu's items up for ANode; false when no menu is given.
    bool PrepareProfileMenu(QTreeWidgetItem *ANode);

    // ---- The link panel and the two text panels.
    QWidget *plConn = nullptr;
    QPushButton *btURI = nullptr;
    QLineEdit *edConnectionParameters = nullptr;
    QPushButton *btConnectionParameters = nullptr, *btInitialQueries = nullptr;
    QAction *acLoadSettings = nullptr, *acLoadURI = nullptr;
    TConnectionURIPanel *FURIPanel = nullptr;
    TConnectionMemoPanel *FConnectionParametersMemoPanel = nullptr, *FInitialQueriesMemoPanel = nullptr;
    void btURIClick();
    void URIApplyClick();
    void URICancelClick();
    void btConnectionParametersClick();
    void btConnectionParametersMemoPanelOKClick();
    void btConnectionParametersMemoPanelCancelClick();
    void btInitialQueriesClick();
    void btInitialQueriesMemoPanelOKClick();
    void btInitialQueriesMemoPanelCancelClick();

    // ---- Advanced page: character sets, timeouts, socket, session limit,
    // the SQLite cipher; the PostgreSQL host mode; the compatibility page.
    QComboBox *cbClientCharacterSet = nullptr, *cbClientDriverEncoding = nullptr, *cbOracleCharsetID = nullptr,
              *cbEncoding = nullptr, *cbRole = nullptr, *cbNativeClientDriver = nullptr,
              *cbSQLiteCipherName = nullptr;
    QCheckBox *ckUsePingInterval = nullptr, *ckUseConnectionTimeout = nullptr, *ckUseReadTimeout = nullptr,
              *ckUseWriteTimeout = nullptr, *ckUseExecutionTimeout = nullptr,
              *ckUseServerSelectionTimeout = nullptr, *ckUseSocketTimeout = nullptr;
    QLineEdit *edPingInterval = nullptr, *edConnectionTimeout = nullptr, *edReadTimeout = nullptr,
              *edWriteTimeout = nullptr, *edExecutionTimeout = nullptr, *edServerSelectionTimeout = nullptr,
              *edSocketTimeout = nullptr;
    QCheckBox *ckTrustServerCertificate = nullptr, *ckUseEncryption = nullptr, *ckCompression = nullptr,
              *ckOSAuthentication = nullptr, *ckSocket = nullptr, *ckSessionLimit = nullptr,
              *ckRetryReads = nullptr, *ckRetryWrites = nullptr;
    QLineEdit *edSocket = nullptr, *edSQLiteCipherLegacyPageSize = nullptr;
    QPushButton *btCompatibility = nullptr;
    QComboBox *cbConnType_PGSQL = nullptr, *cbHostTypePreference_PGSQL = nullptr;
    QWidget *tsCompatibility = nullptr;
    QCheckBox *ckCompatibilityMode = nullptr, *ckOverrideLowerCaseTableNames = nullptr,
              *ckOverrideSQLMode = nullptr, *ckOverrideIsSupportNDB = nullptr,
              *ckOverrideDatabaseListingMethod = nullptr, *ckOverrideViewListingMethod = nullptr,
              *ckOverrideServerVersion = nullptr;
    QComboBox *cbLowerCaseTableNames = nullptr, *cbIsSupportNDB = nullptr, *cbDatabaseListingMethod = nullptr,
              *cbViewListingMethod = nullptr;
    QLineEdit *edSQLMode = nullptr, *edServerVersion = nullptr;
    QLabel *laOverrideLowerCaseTableNamesDesc = nullptr;
    QComboBox *cbODBCDataSources = nullptr;
    // Snowflake and Dameng: reached through a data source name or their
    // own address rows, as the configuration method says.
    QComboBox *cbConfigMethod = nullptr, *cbRole_SNOWFLAKE = nullptr;
    QLineEdit *edWarehouse_SNOWFLAKE = nullptr, *edNativeSSOUrl_SNOWFLAKE = nullptr;
    QCheckBox *ckUseMFAPasscode = nullptr;
    void cbConfigMethodChange();
    // Refills the data source box with the machine's ODBC data sources,
    // sorted; a typed name stays.
    void RefillODBCDataSources();
    void cbClientCharacterSetChange();
    void cbClientDriverEncodingChange();
    void cbOracleCharsetIDChange();
    void cbSQLiteCipherNameChange();
    void cbConnType_PGSQLChange();
    // The member list's Add and Remove buttons.
    void btInsertClick();
    void btRemoveClick();
    // Opens the member cell that AKey leads to from the cell being typed,
    // after ACommit has put that cell's text into the list; Tab in the last
    // port adds a row. False when the key leads nowhere.
    bool NavigateMemberEdit(int AKey, const std::function<void()> &ACommit);
    // Asks the core library for the members of the replica set on a worker
    // thread and shows them with their states.
    void btDiscoverClick();
    // Discover is offered exactly while the list names a member.
    void UpdateDiscoverButton();
    // Takes the state texts and pictures out of the member rows.
    void ClearMemberStates();
    void ckSocketClick();
    void ckSessionLimitClick();
    void ckCompatibilityModeClick();
    void btCompatibilityClick();
    // Each timeout box enables its number exactly while it is ticked.
    void TimeoutClick(QCheckBox *ABox);

    // ---- Databases page: the custom database list (server systems) or the
    // attached databases (SQLite).
    QWidget *PanelCustomDatabase = nullptr, *PanelAttachDatabase = nullptr;
    QCheckBox *ckAdvDatabase = nullptr;
    QTreeWidget *lvCustomDatabase = nullptr, *lvAttachDatabase = nullptr;
    QPushButton *btAddDB = nullptr, *btRemoveDB = nullptr, *btAttachDatabase = nullptr,
                *btDetachDatabase = nullptr;
    QMenu *PopupMenuCustomDatabase = nullptr;
    QAction *miSelectAll = nullptr, *miUnselectAll = nullptr;
    TCustomDatabaseList FCustomDatabaseList;
    void ckAdvDatabaseClick();
    // Fetches the server's database names on a worker and lists the new
    // ones, not chosen.
    void UpdateCustomDatabase();
    // Shows FCustomDatabaseList in lvCustomDatabase again.
    void RefreshCustomDatabaseView();
    void btAddDBClick();
    void btRemoveDBClick();
    void miSelectAllClick();
    void miUnselectAllClick();
    void btAttachDatabaseClick();
    // The button inside the host edit of a SQL Server connection: picks an
    // instance found on the network as the host.
    QAction *btListMSSQLServer = nullptr;
    void btListMSSQLServerClick();
    // Runs the picker of the edit; false when the edit has none.
    bool RunFilePicker(QLineEdit *AEdit);
    // The "..." button of a file or folder edit (nil for an edit without).
    QAction *FilePickerButton(QLineEdit *AEdit) const;
    void btDetachDatabaseClick();
    // A row of lvAttachDatabase; the password stays in the row's data, never
    // in its texts.
    void AddAttachedDatabaseRow(const QString &AName, const QString &AFile, bool AEncrypted,
                                const QString &APassword, void *AEntry = nullptr);

    void btOKClick();
    void btTestConnectionClick();
    void NotificationBarCancelTestConnection();
    void NotificationBarDismiss();
    bool ValidateSettings();
    void SetupControls() override;
    void LoadControlsFromSettings();
    void SaveControlsToSettings();
    void rbExistingClick();
    void rbSQLite3Click();
    void rbSQLite2Click();
    void cbConnTypeOraChange();
    void cbAuthenticationChange();
    void cbConnMethodChange_MONGODB();
    void cbAuthenticationChange_MONGODB();
    void cbConnType_REDISChange();
    void cbAuthentication_REDISChange();
    void cbSentinelAuthenticationChange();
    void cbSentinelMasterAuthenticationChange();
    void ckSentinelSavePasswordClick();
    void ckSentinelMasterSavePasswordClick();
    void ckUseExtraSentinelsClick();
    void btRefreshSentinelsClick();
    // Opens the picker of the Sentinel's instance groups; the chosen group
    // goes into edSentinelMasterName.
    void btSentinelMasterNameClick();
    void ckSentinelSSLClick();
    void cbSshAuthenMethodChange();
    // The tunnel, SSL and kept-password handlers: each derives the enabled
    // states of its dependent controls from the current control values.
    void resetConnStatus();
    // The status diagram: the legs for a test status (0 resets it and sets
    // the latch that ignores further updates until a caller clears it).
    TConnStatusDiagram *PanelConnStatus = nullptr;
    bool FIsReseted = false;
    // The member list shows the states a discovery found, until the next
    // status reset; one TCMServerSettingsMemberStatus per row.
    bool FIsDiscover = false;
    QList<qint32> FStatusList;
    void UpdateConnStatus(qint32 AStatus);
    void LayoutConnStatus();
    void ErrorStatusImageClick();
    void ckSavePasswordClick();
    void ckEncryptedSavePasswordClick();
    void ckSQLiteEncryptedClick();
    void ckSaveClientKeyPasswordClick();
    void ckSshSavePasswordClick();
    void ckSshSavePassphraseClick();
    void ckSaveAuthenPassClick();
    void ckSaveProxyPassClick();
    void ckSSLClick();
    void ckSSLAuthenClick();
    void ckWeakCertValidationClick();
    void ckOSAuthenticationClick();
    void ckSSHClick();
    void ckHTTPClick();
    void ckPasswordAuthClick();
    void ckHTTPProxyClick();
    void ckCertAuthClick();

protected:
    void ApplyTheme() override;
    void showEvent(QShowEvent *AEvent) override;
    void UpdateCaption() override;
    void FormCloseQuery(bool &CanClose) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // The steps of preparing for a connection: its form service, then,
    // once the option lists are in, the binding and the loaded values.
    void CreateFormService(libkorInterface::TCCConnType connType, qint32 serviceProvider, void *objectHandle,
                           void *parentHandle, bool isDuplicate);
    void FinishPrepare();
    // The editor's frame and pages, one step per page or row group.
    void BuildControls();
    QWidget *AddPage(const QString &AName, const QString &ACaption);
    static QFormLayout *PageForm(QWidget *APage);
    // Controls named for the rules and the tests that find them.
    QLineEdit *MakeEdit(const QString &AName);
    QLineEdit *MakePasswordEdit(const QString &AName);
    QCheckBox *MakeCheck(const QString &AName, const QString &ACaption);
    QComboBox *MakeCombo(const QString &AName);
    void BuildGeneralPage();
    void BuildGeneralSourceRows();
    void BuildGeneralServerRows();
    void BuildGeneralSentinelRows();
    void BuildGeneralCredentialRows();
    void BuildSSLPage();
    void BuildSSHPage();
    void BuildHTTPPage();
    void BuildRemarksPage();
    void ApplyPageGrid();
    QHBoxLayout *BuildBottomPanel();
    void WireOptionControls();
    void BuildAdvancedPage(QWidget *APage);
    void BuildAdvancedDriverRows(QFormLayout *AForm);
    void BuildAdvancedTimeoutRows(QFormLayout *AForm);
    void BuildAdvancedSecurityRows(QFormLayout *AForm);
    void BuildAdvancedSessionRows(QFormLayout *AForm);
    void WireAdvancedPage();
    void BuildCompatibilityPage();
    void BuildHostModeRows();
    void BuildConfigMethodRows();
    void SetupConfigMethodRows(libkorInterface::TCCConnType AType);
    void LoadConfigMethodControls(TCMServerSettings &ASettings);
    void SaveConfigMethodControls(TCMServerSettings &ASettings);
    void SetupAdvancedPage(libkorInterface::TCCConnType AType, qint32 AProvider);
    // The steps of laying the pages out for a connection type.
    void SetupHelpKeyword(libkorInterface::TCCConnType AType);
    void SetupPageTabs(libkorInterface::TCCConnType AType);
    void SetupGeneralRows(libkorInterface::TCCConnType AType, qint32 AProvider);
    void SetupOverlayPanels(libkorInterface::TCCConnType AType);
    void SetupMemberRows(libkorInterface::TCCConnType AType);
    // The choice handlers that show what the loaded choices need.
    void FollowSetupChoices(libkorInterface::TCCConnType AType, qint32 AProvider);
    // Runs after the other General-page rules, which hide the member rows.
    void SetupHostMode(libkorInterface::TCCConnType AType, qint32 AProvider);
    void LoadAdvancedControls(TCMServerSettings &ASettings);
    void SaveAdvancedControls(TCMServerSettings &ASettings);
    // The values of the General page, the MongoDB and Redis rows and the
    // tunnel pages, to and from the edited settings.
    void LoadGeneralControls(TCMServerSettings &ASettings);
    void LoadMongoDBAndRedisControls(TCMServerSettings &ASettings);
    void LoadSSLControls(TCMServerSettings &ASettings);
    void LoadSSHControls(TCMServerSettings &ASettings);
    void LoadHTTPControls(TCMServerSettings &ASettings);
    void SaveGeneralControls(TCMServerSettings &ASettings);
    void SaveMongoDBAndRedisControls(TCMServerSettings &ASettings);
    void SaveSSLControls(TCMServerSettings &ASettings);
    void SaveSSHControls(TCMServerSettings &ASettings);
    void SaveHTTPControls(TCMServerSettings &ASettings);
    // The character-set box of the connection's own type, or nil.
    QComboBox *CharacterSetBox() const;
    QWidget *BuildProfilePanel();
    void vtProfileVTreeChange(QTreeWidgetItem *ANode);
    void vtProfileVTreeEdited(QTreeWidgetItem *ANode);
    // Re-reads every node's text from the core library and puts the Main
    // Profile first, the others in natural order; the selection stays.
    void SortProfileTree();
    void SelectProfileNode(QTreeWidgetItem *ANode);
    void BuildOverlayPanels();
    void BuildSentinelControls();
    QList<QWidget *> SentinelCredentialRows() const;
    QList<QWidget *> SentinelMasterCredentialRows() const;
    bool IsSentinelConnection() const;
    void BuildMemberButtons();
    void WireTestResetOnEdits();
    // Every caption of the window, once its controls are built.
    void SetLocalization();
    // The SSL page's mode, checks, cipher and further files.
    void BuildSSLPageRows();
    void SetupSSLPageRows(libkorInterface::TCCConnType AType);
    void LoadSSLPageRows(TCMSSL &ASSL);
    void SaveSSLPageRows(TCMSSL &ASSL);
    void FollowSSLCertificateRows(bool AChecked);
    void LoadMemberList(TCMServerSettings &ASettings);
    void SaveMemberList(TCMServerSettings &ASettings);
    void BuildDatabasePanels();
    // Puts a "..." button into each file and folder edit; it and a double
    // click on the edit open the picker that fills the edit.
    void BuildFilePickers();
    // Moves finished rows into their group boxes and inner tabs.
    void BuildPageGroups();
    void BuildAddToRows();
    void SetupAddTo(libkorInterface::TCCConnType AType);
    // With nothing chosen, the project the form service works under.
    void SelectAddToOfFormService();
    void SyncAndRefillAddTo(TCMBase *AHolder, TGroupName AKind);
    void *FNewProjectHandle = nullptr;
    bool FRefillingAddTo = false;

    void SetupDatabasePanels(libkorInterface::TCCConnType AType);
    void SizeDatabaseColumns();
    void LoadDatabaseLists(TCMServerSettings &ASettings);
    void SaveDatabaseLists(TCMServerSettings &ASettings);
    void LoadSentinelControls(TCMServerSettings &ASettings);
    void SaveSentinelControls(TCMServerSettings &ASettings);
    // The profile a link is made from or taken into: the selected node's,
    // else the one shown.
    void *LinkProfile() const;
    void OpenMemoPanel(TConnectionMemoPanel *APanel, QLineEdit *AEdit);
    void CloseMemoPanel(TConnectionMemoPanel *APanel, QLineEdit *AEdit, bool AAccept);
    QTreeWidgetItem *AddProfileNode(void *hSettings);
    void FilterProfileTree();
    void LockCommitControls();
    void UnlockCommitControls();
    void CreateWrappers();
    void FreeWrappers();
    void BindToDirtyObject(void *hDirtyObject);
    void BindToSettings(void *hSettings);
    void ShowTestingBar();
    void ShowTestMessage(const QString &AMessage, const QString &AURL, bool AFailed);
    // Shows a test message or failure that libkor posted, on the main thread.
    void QueueTestMessage(const void *ccUserInfo, bool failed);
    void ShowTestSuccess();
    void SetRowVisible(QWidget *AField, bool AVisible);
    bool FindRow(QWidget *AField, QFormLayout *&AForm, int &ARow) const;
    // The rows that only MongoDB, or only Redis, shows.
    QList<QWidget *> MongoDBRows() const;
    QList<QWidget *> RedisRows() const;
    // Enables a field together with its row's label.
    void SetFieldEnabled(QWidget *AField, bool AEnabled);
    void GuardPasswordEdit(QCheckBox *ASaveBox, QLineEdit *AEdit, bool AFeatureOn);
    // The general password edit takes typing while its box is ticked and
    // enabled.
    void FollowSavePassword();
    void SetPageVisible(QWidget *APage, bool AVisible, const QString &ACaption = QString());
    void MaskPasswordEdit(QLineEdit *AEdit);
    void WireSecretEdit(QLineEdit *AEdit);
    void SetSQLiteFileChoice(qint32 AChoice);
    qint32 SQLiteFileChoice() const;

    TCMServer *FCMServer = nullptr;
    TCMServerSettings *FCMServerSettings = nullptr;
    TCMSSL *FCMSSL = nullptr;
    TCMSSHTunnel *FCMSSHTunnel = nullptr;
    TCMHTTPTunnel *FCMHTTPTunnel = nullptr;
    void *FVirtualGroup = nullptr;
    TConnectionFormMode FMode = cfNewConnection;
    bool FSupportProfile = false;
    libkorInterface::TCCConnType FConnType = libkorInterface::ccUnknown;
    qint32 FServiceProvider = 0;
    QString FServerName;
    void *FServerHandle = nullptr;
    TNotifyEvent FBackEvent, FLoadSettingsEvent;
    TNotificationBar *FNotificationBar = nullptr;
    QList<QWidget *> FPageOrder;
    QList<QString> FPageCaptions;
    QList<QLineEdit *> FSecretEdits;
    QList<QPair<QLineEdit *, std::function<void()>>> FFilePickers;
    // Set while the profile tree is changed by code, so that its change and
    // rename signals are not taken as the user's.
    bool FUpdatingProfiles = false;
    bool FLoadingSentinels = false;
    QString FURI;
    bool FURIIsZelmora = true;
};
