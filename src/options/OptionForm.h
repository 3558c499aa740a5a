// TOptionForm: the modal options dialog. A category tree on the left, one
// page per category on the right; every page is filled from the options
// record (and, for the theme and the language, from the settings store) when
// the window is made. Nothing changes until OK: btOKClick checks every page
// first, then takes the pages into the options record, writes the settings
// store and hands the options to the core library. Cancel discards.
//
// The callers make the window, optionally pick a page with SetNode, show it
// modally and free it. Main thread only; the connectivity test, the AI
// connection test and the model list run on thread-centre threads and come
// back through the thread centre, checked against the window's FormID.
#pragma once

#include "VirtualStringTree.h"
#include "BaseForm.h"
#include "KorInterface.h"
#include "ZelmoraOptions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;

class QTreeWidgetItem;
class QVBoxLayout;
class TCMAIAssistantConfig;
class TColorPanel;
class TNotificationBar;

class TOptionForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TOptionForm(QWidget *AOwner = nullptr);
    ~TOptionForm() override;

    // Selects the page panel's node; a page the tree does not list changes
    // nothing.
    void SetNode(QWidget *APage);
    QTreeWidgetItem *FindNode(QWidget *APage) const;
    // The page shown now.
    QWidget *CurrentPage() const;

    // The page's code for RestorePageDefaults; -1 for a page without one.
    static int PageCode(const QString &APageName);
    void RestorePageDefaults(int APageCode);
    // The pages with the most defaults, one restorer a page.
    void RestoreCodeInsightDefaults();
    void RestoreEditorDefaults();
    void RestoreRecordsDefaults();
    void RestoreLoggingDefaults();

    void btOKClick();
    void btDefaultClick();

    // The AI page.
    bool ValidateAIAssistantConfigs();
    void AddAIAssistantConfig(libkorInterface::TCMAIAssistantProvider AProvider);
    void DuplicateAIAssistantConfig();
    void DeleteAIAssistantConfig();
    void SetAIAssistantConfigHidden(bool AHidden);
    // The configuration of a list node (nil for none).
    TCMAIAssistantConfig *ConfigOf(QTreeWidgetItem *ANode) const;
    QList<TCMAIAssistantConfig *> PageConfigs() const;
    void btAIAssistantTestConnectionClick();
    void btAIAssistantModelClick();

    // Buttons that act at once.
    void btClearCodeCompletionInfoClick();
    void btRegisterOnOpenWithListClick();
    void btRegisterZelmoraURLProtocolClick();
    void btUsageDataClick();
    void laShareUsageDataLearnMoreClick();

    // The connectivity test and the log export.
    void TestConnectivity();
    // Writes the proxy and certificate settings the page shows into the
    // core library's connectivity settings object behind AHandle.
    void FillConnectivitySettings(void *AHandle);
    void miExportLogsClick();
    bool TestingConnectivity() const { return FTestingConnectivity; }

    // ---- Window.
    QTreeWidget *vtCategory = nullptr;
    QStackedWidget *PanelRight = nullptr;
    QLabel *laChangesAfterRestart = nullptr;
    QPushButton *btDefault = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QTimer *tmDiagnose = nullptr;
    TNotificationBar *FNotificationBar = nullptr;

    // ---- Pages.
    QWidget *plGeneral = nullptr, *plGeneralAppearance = nullptr, *plTabs = nullptr, *plCodeCompletion = nullptr,
            *plEditor = nullptr, *plRecords = nullptr, *plRecordsDisplayFormat = nullptr, *plAIAssistant = nullptr,
            *plAutoRecovery = nullptr, *plFileLocations = nullptr, *plConnectivity = nullptr,
            *plEnvironment = nullptr, *plLogging = nullptr, *plAdvanced = nullptr, *plModel = nullptr;

    // General.
    QLabel *imgWindowsTheme = nullptr, *imgDarkTheme = nullptr;
    QRadioButton *rbWindowsTheme = nullptr, *rbDarkTheme = nullptr;
    QComboBox *cbLanguage = nullptr;
    QCheckBox *ckUseMultipleFormInstances = nullptr, *ckShowTableTree = nullptr, *ckShowFieldTree = nullptr,
              *ckShowStoredProcWizard = nullptr, *ckAskSaveNewQuery = nullptr, *ckAskSaveNewTableProfile = nullptr,
              *ckShowSQLPreviewOnSave = nullptr, *ckUseSafeConfirmDialogInMainWindow = nullptr,
              *ckAutoCheckUpdate = nullptr, *ckShareUsageData = nullptr;
    QPushButton *btUsageData = nullptr;
    QLabel *laShareUsageDataLearnMore = nullptr;
    // Appearance.
    QCheckBox *ckShowToolbarCaption = nullptr;
    TColorPanel *plPendingColor = nullptr, *plPendingColorDark = nullptr;
    // Tabs.
    QRadioButton *rbDockingStyleMain = nullptr, *rbDockingStyleNew = nullptr, *rbDockingStyleTab = nullptr,
                 *rbDockingStyleTabIncludeMain = nullptr, *rbOnStartupMainWindowOnly = nullptr,
                 *rbOnStartupContinueWhereYouLeftOff = nullptr, *rbOnStartupOpenSpecificTabs = nullptr;
    // Code Insight.
    QPushButton *btClearCodeCompletionInfo = nullptr;
    QCheckBox *ckUseCodeCompletion = nullptr, *ckAutoUpdateCodeCompletionInfo = nullptr,
              *ckIdCacheFetchSystemObjects = nullptr, *ckAutoSelectFirstSuggestion = nullptr,
              *ckShowHoverInfo = nullptr, *ckCodeInsightResolveLocally = nullptr;
    QLabel *laHoverInfoDelay = nullptr;
    QLineEdit *edHoverInfoDelay = nullptr;
    QComboBox *cbCodeInsightDASchema = nullptr, *cbCodeInsightDATable = nullptr, *cbCodeInsightDAField = nullptr;
    // Editor.
    QCheckBox *ckEditorShowLineNumber = nullptr, *ckEditorUseCodeFolding = nullptr,
              *ckEditorUseBraceHighlighting = nullptr, *ckUseSyntaxHighlighting = nullptr, *ckUseWordWrap = nullptr,
              *ckEditorInsertSpaces = nullptr;
    QLabel *laSyntaxHighlightingSize = nullptr;
    QLineEdit *edSyntaxHighlightingSize = nullptr, *edEditorTabStops = nullptr;
    QComboBox *cbCodeFontName = nullptr, *cbCodeFontSize = nullptr;
    TColorPanel *plCommonColor = nullptr, *plKeywordColor = nullptr, *plStringColor = nullptr,
                *plNumberColor = nullptr, *plCommentColor = nullptr, *plBackgroundColor = nullptr;
    TColorPanel *plCommonColorDark = nullptr, *plKeywordColorDark = nullptr, *plStringColorDark = nullptr,
                *plNumberColorDark = nullptr, *plCommentColorDark = nullptr, *plBackgroundColorDark = nullptr;
    // Records.
    QCheckBox *ckLimitRecord = nullptr, *ckAutoBeginTransaction = nullptr, *ckAutoApplyChanges = nullptr;
    QLineEdit *edNoOfRows = nullptr;
    QComboBox *cbDataFontName = nullptr, *cbDataFontSize = nullptr, *cbRowShading = nullptr, *cbGridZoom = nullptr;
    TColorPanel *plBarColor = nullptr, *plSpotlightColor = nullptr, *plDataQualityBarColor = nullptr;
    // Format.
    QLineEdit *edDateFormat = nullptr, *edTimeFormat = nullptr, *edDateTimeFormat = nullptr,
              *edDateTimeTimeZoneOffset = nullptr;
    QLabel *laExample = nullptr, *laOutput = nullptr;
    QCheckBox *ckShowThousandsSeparator = nullptr, *ckUseLocaleNumberFormat = nullptr;
    // AI.
    QCheckBox *ckAIAssistantShow = nullptr, *ckAIAssistantEnable = nullptr, *ckAIAssistantEnableCompareAI = nullptr;
    QLabel *laAIAssistant = nullptr, *laAIAssistantUI = nullptr, *laAIAssistantEnterKeyAction = nullptr;
    QComboBox *cbAIAssistantEnterKeyAction = nullptr, *cbAIAssistantAskAILanguage = nullptr;
    TVirtualStringTree *vtAIAssistantConfig = nullptr;
    QToolButton *btAIAssistantConfigAdd = nullptr, *btAIAssistantConfigDelete = nullptr;
    QWidget *plAIAssistantConfigClient = nullptr;
    QLabel *plAIAssistantConfigClientEmpty = nullptr;
    QLineEdit *edAIAssistantName = nullptr, *edAIAssistantAPIHost = nullptr, *edAIAssistantAPIEndpoint = nullptr,
              *edAIAssistantAPIKey = nullptr, *edAIAssistantModel = nullptr, *edAIAssistantMaxTokens = nullptr;
    QLabel *laAIAssistantProviderValue = nullptr, *laAIAssistantModel = nullptr, *laAIAssistantTemperatureDesc = nullptr;
    QPushButton *btAIAssistantModel = nullptr, *btAIAssistantTestConnection = nullptr;
    QCheckBox *ckAIAssistantTemperature = nullptr;
    QSlider *tbAIAssistantTemperature = nullptr;
    QPlainTextEdit *meAIAssistantInstructions = nullptr;
    QMenu *PopupAIAssistantConfig = nullptr, *PopupAIAssistantConfigAdd = nullptr, *miAIAssistantConfigAdd = nullptr;
    // Auto Recovery.
    QCheckBox *ckUseAutoSaveQuery = nullptr, *ckUseAutoSaveModel = nullptr, *ckUseAutoSaveCharts = nullptr;
    QLineEdit *edAutoSaveQueryInterval = nullptr, *edAutoSaveModelInterval = nullptr,
              *edAutoSaveChartsInterval = nullptr;
    // File Locations.
    QLineEdit *edRootSavePath = nullptr, *edExportWizardPath = nullptr, *edLogSavePath = nullptr,
              *edProfileSavePath = nullptr;
    QCheckBox *ckManualPaths = nullptr;
    QList<QLineEdit *> edSystemProfilePaths; // MySQL ... Snowflake
    // Connectivity.
    QCheckBox *ckVerifyCA = nullptr, *ckZelmoraProxy = nullptr;
    QComboBox *cbProxyType = nullptr;
    QLineEdit *edProxyHost = nullptr, *edProxyPort = nullptr, *edProxyUsername = nullptr, *edProxyPassword = nullptr;
    QPushButton *btTestConnectivity = nullptr;
    QLabel *laPublicWebsite = nullptr, *laZelmoraWebsite = nullptr, *laZelmoraWebService = nullptr,
           *imgPublicWebsiteStatus = nullptr, *imgZelmoraWebsiteStatus = nullptr,
           *imgZelmoraWebServiceStatus = nullptr, *laTesting = nullptr;
    QPlainTextEdit *meDiagnosedIssues = nullptr;
    // Environment.
    QComboBox *cbOCIDLL = nullptr;
    QLineEdit *edSQLPlus = nullptr, *edMongoShellPath = nullptr, *edMongoDumpPath = nullptr,
              *edMongoRestorePath = nullptr, *edMongoImportPath = nullptr, *edMongoExportPath = nullptr,
              *edSnowSQL = nullptr, *edDISQL = nullptr, *edExternalEditor = nullptr;
    bool FCBOCIDLLModified = false;
    // Logging.
    QCheckBox *ckEnableHistoryLogging = nullptr, *ckEnableHistoryLogMaxBatchCount = nullptr,
              *ckEnableHistoryLogMaxSizeForEachBatch = nullptr, *ckEnableDiagnosticLogging = nullptr,
              *ckEnableDiagnosticLogMaxBatchCount = nullptr, *ckEnableDiagnosticLogMaxSizeForEachBatch = nullptr;
    QLineEdit *edHistoryLogMaxBatchCount = nullptr, *edHistoryLogMaxSizeForEachBatch = nullptr,
              *edDiagnosticLogMaxBatchCount = nullptr, *edDiagnosticLogMaxSizeForEachBatch = nullptr;
    QToolButton *btOpenLogFolder = nullptr;
    // Advanced.
    QCheckBox *ckUseMultipleZelmoraInstances = nullptr;
    QPushButton *btRegisterOnOpenWithList = nullptr, *btRegisterZelmoraURLProtocol = nullptr;

    // Seams for tests: what the agreement asks (true: agreed) and where the
    // log export and the model chooser go.
    std::function<bool()> AskAIAgreement;
    std::function<QString()> AskLogExportPath;

protected:
    void FormCreate() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormDestroy() override;
    void ApplyTheme() override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    struct Row;
    // Building.
    QWidget *NewPage(const char *AName, const QString &ACaption);
    QWidget *AddRow(QWidget *APage, const QList<QWidget *> &AControls, bool AVisible = true);
    QLabel *AddHeading(QWidget *APage, const QString &AText);
    QCheckBox *AddCheckRow(QWidget *APage, QCheckBox *&ABox, const QString &AText, bool AVisible = true);
    QLineEdit *AddEditRow(QWidget *APage, const QString &ALabel, QLineEdit *&AEdit, bool AVisible = true,
                          QLabel **ALabelOut = nullptr);
    QLineEdit *AddPathRow(QWidget *APage, const QString &ALabel, QLineEdit *&AEdit, bool AFolder, bool AVisible);
    static void OpenPickerOnDoubleClick(QWidget *AEdit, QAbstractButton *AButton);
    TColorPanel *NewColorPanel();
    void SetRowVisible(QWidget *AControl, bool AVisible);
    void BuildCategoryTree();
    void BuildGeneralPages();
    // The pages BuildGeneralPages builds, one builder a page, and the
    // General page's theme and usage-data rows.
    void BuildGeneralPage();
    void BuildThemeRows();
    void BuildUsageDataRows();
    void BuildAppearancePage();
    void BuildTabsPage();
    void BuildEditorPages();
    // The pages BuildEditorPages builds, one builder a page.
    void BuildCodeInsightPage();
    void BuildEditorPage();
    void BuildRecordsPage();
    void BuildFormatPage();
    void BuildAIPage();
    // The parts of the AI page.
    QWidget *BuildAIAssistantList(QWidget *config);
    void BuildAIAssistantEditor(QWidget *config, QHBoxLayout *configLayout);
    void BuildAIChatOptions();
    void BuildAIAssistantMenus();
    void ConnectAIAssistantEditor();
    void BuildOtherPages();
    // The pages BuildOtherPages builds, one builder a page.
    void BuildAutoRecoveryPage();
    void BuildFileLocationsPage();
    void BuildConnectivityPage();
    void BuildEnvironmentPage();
    void BuildLoggingPage();
    void BuildAdvancedPage();

    // Loading.
    void LoadAllPages();
    void LoadGeneralPage();
    void LoadAppearancePage();
    void LoadTabsPage();
    void LoadCodeInsightPage();
    void LoadEditorPage();
    void LoadRecordsPage();
    void LoadFormatPage();
    void LoadAIPage();
    void LoadAutoRecoveryPage();
    void LoadFileLocationsPage();
    void LoadConnectivityPage();
    void LoadEnvironmentPage();
    void LoadLoggingPage();
    void LoadAdvancedPage();

    // Saving, the steps of btOKClick: the checks, then each page taken into
    // the options record.
    bool CheckOptionPages(int &hoverDelay);
    void TakeGeneralPages(TZelmoraOptions &o);
    void TakePathsPage(TZelmoraOptions &o);
    void TakeRecordsPages(TZelmoraOptions &o);
    void TakeEditorPages(TZelmoraOptions &o, int hoverDelay);
    QStringList TakeAIPage(TZelmoraOptions &o, const QString &formerDefault);
    void TakeOtherPages(TZelmoraOptions &o);

    // Page events.
    void vtCategoryChange();
    void rbThemeClicked();
    void ckUseCodeCompletionClick();
    void ckShowHoverInfoClick();
    void ckUseSyntaxHighlightingClick();
    void ckLimitRecordClick();
    void ckAutoSaveClick();
    void ckManualPathsClick();
    void ckZelmoraProxyClick();
    void LoggingLimitsClick();
    void FormatPreview(QLineEdit *AEdit);
    void ckAIAssistantShowClick();
    // The AI assistant's terms dialog; true only when the user chose OK.
    bool ShowAIAgreement();
    void ckAIAssistantEnableClick(bool AByUser);
    void tmDiagnoseTimer();
    void OpenLogFolder();

    // The AI configuration editor.
    void vtAIAssistantConfigChange();
    void ShowHiddenState(QTreeWidgetItem *ANode);
    void WriteBackAIAssistantConfig(QTreeWidgetItem *ANode);
    void LayoutAIAssistantEditor(libkorInterface::TCMAIAssistantProvider AProvider);
    void SortAIAssistantConfigs();
    void ShowAIAssistantEditorOrEmpty();
    void UpdateAIAssistantEndpoint();
    void UpdateTemperatureControls();
    bool ValidateAIAssistantConfig(QTreeWidgetItem *ANode);
    void ShowTestingNotification(const QString &ATitle);
    void ShowTestConnectionResult(int AResult, const QString &AMessage);
    void ShowErrorNotification(const QString &ATitle, const QString &AMessage);
    void PlaceNotificationBar();
    void SetConnectivityControlsEnabled(bool AEnabled);
    void LoadTestingGroupLabels();
    void PlaceTestingLabel(QLabel *AGroupLabel);
    void BuildDiagnosisRow();

    bool FTestingConnectivity = false;
    int FTestingCount = 0;
    bool FTestingAIConnection = false;
    bool FDestroying = false;
    // The node whose configuration the editor shows.
    QTreeWidgetItem *FEditedNode = nullptr;
    libkorInterface::TCMAIAssistantProvider FEditorProvider = libkorInterface::AIAssistantProviderOpenAI;
    QHash<QWidget *, QWidget *> FRowOf;
    QHash<QTreeWidgetItem *, TCMAIAssistantConfig *> FConfigs;
};

// The ways in: makes the window with AOwner as owner, opens it on the page
// panel named APage (General when empty or not listed), shows it modally
// under the hourglass-free cursor and frees it. Answers the modal result.
int ShowOptionForm(QWidget *AOwner, const QString &APage = QString());

// A copy of the eleven fields of a configuration, bound to no core-library
// object.
TCMAIAssistantConfig *CopyAIAssistantConfig(const TCMAIAssistantConfig &source);

// The label of a connectivity test group: its name and its addresses, two
// on each line.
QString FormatTestingURLGroup(const QString &AName, const QStringList &AURLs);
