// TImportWizardFrame: the import wizard. It shows the settings of one import
// form service of libkor page by page and keeps none of its own: a page is
// filled from the service when it is shown (ImportWizardFrameLoad.cpp) and
// written back when it is left (ImportWizardFrameSave.cpp). The pages sit in
// a page control whose tabs are hidden; the step machine
// (ImportWizardFrameSteps.cpp) switches them.
//
// Moving forward validates the page being left and prepares the next one in
// libkor on a thread-centre worker; meanwhile the wizard is busy (every
// control disabled, closing refused, the host's caption prefixed with
// "Preparing"). Busy actions are counted, so closing stays blocked until
// the last one has ended. A failed validation or preparation leaves the old
// page; libkor's message arrives through "CSImportFormErrorMessagePopup"
// and is shown in an error box when the move ends.
//
// Main thread, except the worker parts of the moves, which touch no widget.
#pragma once

#include "ImportModel.h"
#include "ImportTreeNodes.h"
#include "ImportSettingDragRules.h"
#include "ImportWizardBusyState.h"

#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// The item-data role under which the frame's lists and trees keep the handle
// of the object an item shows.
inline constexpr int ImportWizardHandleRole = Qt::UserRole;

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QAction;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class TBaseForm;
class QTreeWidget;
class QTreeWidgetItem;
class TControlFrame;
class TDataEditFrame;
class TVTEditTree;
class TSourceTreeCountLink;
class TComboBoxEditLink;
class TFixedWidthBreakEditor;
class TImportModeAdvOptionForm;
class TImportCustomField;

class TImportWizardFrame : public QWidget {
    Q_OBJECT

public:
    explicit TImportWizardFrame(QWidget *AOwner);
    ~TImportWizardFrame() override;

    // ---- Set by the host
    quint32 FParentFormID = 0;
    std::function<void(TImportWizardFrame *)> FOnImportDone;
    std::function<void(TImportWizardFrame *)> FOnImportBack;
    QStringList FSuggestedTableList;
    bool FIsNewFormInEmbbedMode = false;
    // Set by OK in embedded mode: the host takes the import over.
    bool FImportDone = false;

    // Binds the wizard to an import form service that is open already and
    // shows its first step: the wrappers of the form record and the import
    // settings, the target (holder and connection type), the stored
    // preferences, the option lists, the controls and the step list.
    // embedded: the host owns the service and the wizard has no progress page.
    void AttachFormService(void *hCSForm, void *hUsingHolder, libkorInterface::TCCConnType connType, bool embedded);

    // ---- Host operations (ImportWizardFrameHost.cpp)
    // Asks for the first source of a new import: a file chosen in the open
    // dialog, filtered by libkor's list with the type's own line first, or
    // for ODBC a connection; empty when the user cancelled. The dialog opens
    // at InitialPath when one is given.
    QString AskForFilePath(libkorInterface::TCMImportType ImportType, const QString &InitialPath = QString());
    // Prepares the wizard over the host's import form service, for the type
    // and first source given, and adds that source.
    void PrepareShow_EmbbedMode(void *AFormService, libkorInterface::TCMImportType EmbbedModeImportType,
                                const QString &FilePath, bool IsNewForm);
    // The host chose a type and source again: back to the first step, and
    // in a new import the source is added or replaces the selected one.
    void UpdateImportType(libkorInterface::TCMImportType ImportType, const QString &FilePath);
    // The filters of the open dialog in Qt's notation: the line tagged with
    // the wanted type, then the first line; without one, every line in order.
    // A negative tag marks a line that serves no one type.
    static QStringList OpenDialogFilters(const QList<QPair<QString, qint32>> &lines, qint32 wanted);
    // The filters of an import description's Filter text, pairs of
    // description and patterns all joined by "|", in Qt's notation.
    static QStringList OpenDialogFilters(const QString &pairs);
    // The field-type list that the type column offers.
    static libkorInterface::TCMMiscInfo FieldTypeListFor(bool embedded, libkorInterface::TCCConnType connType);
    // The choice lists of the import, from libkor.
    void ObtainMiscLists();

    // Runs ActionProc on a worker while the wizard is busy, then
    // UIFinalizeProc on the main thread while the host still lives.
    void PerformActionAsync(std::function<void()> ActionProc, std::function<void()> UIFinalizeProc);

    // ---- Sources (ImportWizardFrameSources.cpp)
    // The source a new one is inserted after: that of the selected row (a
    // child row gives its container's); nil without a selection.
    void *AdditionAnchor() const;
    void AddImportSourceWithTableMapping(const QString &sourcePath, std::function<void(bool)> AfterThreadDone);
    void AddImportSourceWithTableMappings(const QStringList &sourceList);
    void UpdateImportSourceWithTableMapping(const QString &newPath, void *replaceSourceHandle);
    void ChooseInsertedSheets();
    void ChangeSourceTables(void *SourceHandle, void *TableMappingHandle);
    void RemoveSelectedSources();
    void RefreshSourceTree();
    // Replaces the selected top-level row's file, address or ODBC source by
    // one the user chooses.
    void ChangeSourceFile();
    // The single-source line of the embedded wizard's file page: the path of
    // the import's source, chosen again with its button (an address in a
    // prompt, a file in the open dialog of the extension's type) or typed
    // and confirmed with Enter; either way the source is replaced.
    void EditSourcePath();
    void ApplySingleSourcePath(const QString &path);
    void ShowSingleSourcePath();
    // The path or address chosen in place of old; empty when cancelled.
    QString ChooseSourcePathAgain(const QString &old, libkorInterface::TCMImportType type);
    // Edit on the selected row: a file, address or ODBC source is changed,
    // a sheet or table opens the table chooser at it.
    void EditSelectedSource();
    // Offers the source tree's menu for the row at a point of its viewport.
    void SourceTreeContextMenu(const QPoint &at);
    // Saves the import settings as a profile; without a profile, or for
    // SaveAs, the user names it first (and again after a failed save).
    void SaveProfile(bool SaveAs, const QString &suggestedName);
    // Loads a profile into the import and shows the first step again.
    void LoadProfile(void *hProfile);

    libkorInterface::TCMImportType FBrowseSourceFileType = libkorInterface::ImportTypeText;
    QList<void *> FInsertedExcelSourceList;
    QList<QPair<QString, qint32>> FTypeFilterList;
    QStringList FFieldTypeNames;
    void *FCMProfileHandle = nullptr;
    // Seams that tests replace: the open dialog (filters, several files) and
    // the sheet and table chooser (sources, focused mapping; true for OK).
    std::function<QStringList(const QStringList &filters, bool multiple)> FBrowseFiles;
    std::function<bool(const QList<void *> &sources, void *selectMapping)> FChooseTables;
    std::function<int(const QString &title, const QString &prompt, QString &value)> FInputName;

    // ---- Steps
    void PrepareImportSteps();
    void ShowStep(TImportStep Step);
    // ShowStep, then the page's load, information line and buttons.
    void ShowStepAndLoad(TImportStep Step);
    void NextStep();
    void LastStep();
    void FirstStep();
    void PrevStep();
    bool ValidateStep(TImportStep Step);
    void UpdateStepInfo(TImportStep Step);
    void UpdateStepButtons(TImportStep Step);
    TImportStep CurrentStep() const { return FCurrentStep; }
    const QList<TImportStep> &ImportSteps() const { return FImportSteps; }

    // ---- Pages and the import settings
    void LoadControlDataFromLibKor(TImportStep Step);
    void SaveControlDataToLibKor(TImportStep Step);
    void LoadSourceFileTree();
    void LoadTableCheckList();
    void LoadControlDataFromLibKor_FieldMappings(bool SetWidths);
    void LoadControlDataFromLibKor_SettingFieldMappings();
    void LoadTableMappingComboBox(QComboBox *ComboBox);
    void LoadPreviewData();
    void LoadSettingPreviewData();
    void SaveDataMappingSetting();
    void SaveTableSelection();
    void SaveSourceFiles();
    void SaveFieldMappings();
    void SaveSettingFieldMappings();
    void SaveRecordDelimiter();

    // ---- Field-mapping grid edits
    // The result preview of the chosen target is made again in the
    // background; the grid is reloaded when it arrives.
    void UpdateResultPreview();
    // A cell of a field grid was edited: a new type brings the target's
    // default length and scale unless the user set them by hand; an edit
    // on the data-mapping page is stored and previewed once per burst.
    void FieldGridItemChanged(QTableWidget *grid, QTableWidgetItem *item);
    // Source fields whose length or scale the user set by hand, by table
    // mapping; a type change keeps them.
    QHash<void *, QSet<QString>> FMannualChangedFieldsDict;
    // An edit of the data-mapping grid waits to be stored; the reload that
    // follows the store clears it.
    bool FFieldMappingEditPending = false;
    // Rows were edited after the last store; the reload stores them again
    // so that nothing typed meanwhile is lost.
    bool FFieldMappingChangedSinceStore = false;

    // ---- Fixed-width breaks
    void UpdateFormatSettingLayout();
    // A source item shows its file as it is below its settings.
    void UpdateSettingFilePreview(void *sourceHandle, void *tableMapping);
    void LoadFormatBreakLines(void *formatting);
    // Stores the breaks of one editor into the import (and, for the format
    // panel, into the source's format settings) and tells libkor.
    void StoreBreakLines(TFixedWidthBreakEditor *editor);
    // Delimited or fixed width was chosen, on the delimiter page (no node)
    // or for a source of the data-mapping page.
    void ChangeSeparation(bool fixed, const TVTDataMappingItemNodeObject *sourceNode);
    TFixedWidthBreakEditor *pbBreaks = nullptr;
    TFixedWidthBreakEditor *pbFormatBreaks = nullptr;
    QWidget *plFormatBreaks = nullptr;
    QLabel *laFormatBreaks = nullptr;
    // A source's settings are being shown, not changed by the user.
    bool FLoadingFormatSetting = false;
    // What the format panel offers for the loaded source, as libkor answers
    // for the source's type: a typed file or a database has no line ends,
    // delimiters or encoding to choose.
    struct FormatPanelOffer {
        bool encoding = true, recordDelimiter = true, delimited = true, fixedWidth = true, fieldDelimiter = true,
             textQualifier = true;
    } FFormatPanelOffer;

    // ---- Busy state and caption
    // A background action begins or ends; the first locks the wizard and
    // prefixes the caption, the last unlocks it.
    void BeginBusyAction(bool preparing, bool saving);
    void EndBusyAction();
    bool CheckCanClose() const { return FCanClose; }
    bool IsBusy() const { return FBusyState.IsBusy(); }
    void UpdateParentFormCaption(bool preparing, bool saving);
    QString FTitleCaption;
    QString FProfileName;
    QString FProgressCaption;

    // ---- Layout
    void SetupControls();
    void UpdateLayout();
    void SetupSourceFileTreeColumns();
    void SetLocalization();
    // The pixels per inch the wizard lays itself out for (96 = 100 %).
    void SetCurrentPPI(int ppi);
    int ScaleValue(int value) const;

    // The libkor error that a move reported; shown and cleared when it ends.
    QString TakeErrorMessage();

    // ---- The run (standalone: Start on the progress page)
    void ImportStart();
    void ImportPause();
    void ImportResume();
    // Asks first; a declined stop lets the run go on, or stay paused when
    // the user had paused it.
    void ImportStop();
    // Copies the progress counters and the waiting messages to the page.
    void RefreshProgress();
    // While a background action of the pages reads a source's rows (for
    // its field types), its reach shows in the caption and Stop stands in
    // for Cancel; the counters as they were when the action began tell
    // that nothing is being read.
    void RefreshPreparationProgress();
    void ShowPreparationStop(bool shown);
    // The progress counters' work done and total work.
    std::pair<quint64, quint64> WorkReach() const;
    quint64 FPreparationDoneBefore = 0;
    quint64 FPreparationTotalBefore = 0;
    bool FPreparationStopShown = false;
    bool FCancelShownBeforeStop = false;
    void RunStarted();
    // The pages and the steps' buttons locked (or unlocked) for a run that
    // the hosting window starts; the run's own buttons stay usable.
    void LockPagesForRun(bool locked);
    void RunCompleted(bool succeeded);
    // The bar's position out of 1000 and the caption's percentage; none
    // when nothing is to be done or everything is.
    static int ProgressBarPosition(quint64 done, quint64 total);
    static QString ProgressCaptionOf(quint64 done, quint64 total);
    Q_INVOKABLE void OnImportFormStarted(QObject *observer, const QString &notificationName, void *subject,
                                         void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnImportFormCompleted(QObject *observer, const QString &notificationName, void *subject,
                                           void *ccUserInfo, void *uiUserInfo);
    // ---- Dragging on the data-mapping tree
    TSettingTreeShape SettingTreeShape() const;
    TSettingTreePlace SettingTreePlaceOf(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *SettingTreeItemAt(const TSettingTreePlace &place) const;
    void SelectDataMappingNodeByHandle(void *handle);
    // Builds the tree again from libkor and selects the item of handle.
    void RefreshDataMappingTree(void *selectHandle);
    // A drag event on the tree's viewport; true when it was handled.
    bool SettingTreeDragEvent(QEvent *event);
    void ApplySettingDrop(const TSettingDrop &drop, const TSettingTreePlace &dragged);
    TSettingDrop FSettingDrop;

    // ---- Handlers of the delimiter and format pages
    void NotifyPropertyChanged(qint32 property);
    void UpdateDateTimeExample();
    // The field-name row box was clicked, or the row typed: the first data
    // row follows until the user typed one of his own.
    void FieldNameRowBoxClicked(bool checked);
    void FieldNameRowEdited();
    // The format panel: the delimiter box of the user's own shows while the
    // list's last item is chosen; a new encoding reads the source again.
    bool FormatSymbolDelimiterChosen() const;
    void ShowFormatFieldDelimiterSymbol();
    void FormatEncodingChosen();

    // ---- Record tag of a JSON or XML source (data-mapping page)
    void LoadFormatTagIdentifier(libkorInterface::TCMImportType type);
    void cbFormatTagIdentifierChange();
    QLabel *laFormatTagIdentifier = nullptr;
    QComboBox *cbFormatTagIdentifier = nullptr;

    // ---- Table list and condition buttons
    void TablesListClicked();
    // Adds a query table, or changes the chosen one's name or query.
    void AddOrModifyQuery(bool modify);
    void DeleteQuery();
    void EditAccessSecurity();
    // The WHERE condition of a table mapping, from the field page or for
    // the target chosen on the data-mapping page.
    void EditCondition(void *mapping, bool dataMappingPage);

    // ---- Context menus of the data-mapping page
    void *SelectedTargetMapping() const;
    // Runs a field-mapping command of libkor on the chosen target in the
    // background, then shows the field mappings and preview again; a
    // command that makes a field mapping answers it, and its row is chosen.
    void RunFieldMappingCommand(std::function<void *(void *service, void *mapping)> action);
    void RunFieldMappingCommandOn(void *mapping, QTableWidget *grid,
                                  std::function<void *(void *service, void *mapping)> action);
    // The field page's grid: match commands for an existing table, select
    // and type detection for a new one.
    void ShowFieldPageMenu(const QPoint &at);
    void SetAllFieldsSelected(bool selected);
    void ShowFieldGridMenu(const QPoint &at);
    void ShowSettingTreeMenu(const QPoint &at);
    // The date and number format of the chosen field alone.
    void OpenCustomFieldFormat();
    void RemoveCustomFieldFormat();
    // The table mapping whose format settings were copied.
    void *FCMCopiedFormat = nullptr;

    // ---- Advanced options of the run (mode page)
    bool AnyAdvancedOptionSupported();
    void btAdvancedClick();
    // Shows one of the wizard's filled dialogs and answers its modal
    // result: modally, or through FShowDialog when that is set (tests
    // answer the dialogs there).
    int ShowWizardDialog(TBaseForm *dialog);
    std::function<int(TBaseForm *)> FShowDialog;
    void *FCSFlowController = nullptr;
    std::unique_ptr<TCMImportProgressInfo> FCMProgressInfo;
    bool FPaused = false;
    QElapsedTimer FProgressStartTime;
    QTimer *ttProgress = nullptr;

    Q_INVOKABLE void OnImportFormErrorMessagePopup(QObject *observer, const QString &notificationName, void *subject,
                                                   void *ccUserInfo, void *uiUserInfo);
    // A setting of the format panel changed how the source of subject (a
    // source formatting) reads: its file preview is shown again.
    Q_INVOKABLE void OnImportFormSourceFormattingPropertyUpdated(QObject *observer, const QString &notificationName,
                                                                 void *subject, void *ccUserInfo, void *uiUserInfo);

    // ---- Controls (named as the wizard's parts; public for the host and tests)
    QWidget *plInfo = nullptr, *plSteps = nullptr, *plButton = nullptr, *PanelSeparator = nullptr;
    QLabel *laInfo = nullptr;
    QPushButton *btFirst = nullptr, *btPrev = nullptr, *btNext = nullptr, *btLast = nullptr, *btStart = nullptr,
                *btCancelClose = nullptr, *btOK = nullptr, *btSave = nullptr, *btLog = nullptr, *btPause = nullptr,
                *btResume = nullptr, *btStop = nullptr, *btRestart = nullptr;
    QMenu *PopupSave = nullptr;
    // The source tree's right-click menu and its Edit entry.
    QMenu *PopupImportFromMultiple = nullptr;
    QAction *miChangeFile = nullptr;
    QStackedWidget *ImportPageControl = nullptr;
    QWidget *tsPages[ImportStepCount] = {};
    QWidget *plStepPanels[ImportStepCount] = {};

    // File page
    QLabel *laImportType = nullptr, *laImportFrom = nullptr, *laImportFromMultipleEmpty = nullptr,
           *laEncoding = nullptr, *laTables = nullptr, *laFilePreview = nullptr, *laFilePreviewEmpty = nullptr;
    QWidget *plFileSelection = nullptr, *plFileSelectionSingle = nullptr, *plFileSelectionMultiple = nullptr,
            *plImportFromHintsContainerMultiple = nullptr, *plSourceTreePanel = nullptr,
            *plTableSelection = nullptr, *plFilePreview = nullptr, *plFilePreviewEmpty = nullptr;
    QLineEdit *edImportFromSingle = nullptr;
    QPushButton *btImportFromBrowseSingle = nullptr, *btOrderMoveUp = nullptr, *btOrderMoveDown = nullptr,
                *btAddFilesMultiple = nullptr, *btSelectAll = nullptr, *btUnselectAll = nullptr, *btAddQry = nullptr,
                *btDelQry = nullptr, *btModQry = nullptr, *btSecurity = nullptr;
    TVTEditTree *vtSourceFile = nullptr;
    TSourceTreeCountLink *FSourceCountLink = nullptr;
    QComboBox *cbEncoding = nullptr;
    QListWidget *clTables = nullptr;
    QPlainTextEdit *FFilePreviewMemo = nullptr;

    // Data-mapping page
    QTreeWidget *vtObjects = nullptr;
    QLabel *laImportFileTreeTitle = nullptr, *laSettingPathTitle = nullptr, *laSettingPathTitleValue = nullptr,
           *laFormatEncoding = nullptr, *laFormatRecordDelimiter = nullptr, *laFormatFieldDelimiter = nullptr,
           *laFormatTextQualifier = nullptr, *laFieldSourceTable = nullptr, *laFieldSourceTableValue = nullptr,
           *laFieldTargetTable = nullptr, *laFieldTargetTableValue = nullptr, *laFieldConditionQuery = nullptr,
           *laFieldConditionQueryValue = nullptr, *laFieldMappings = nullptr, *laResultPreview = nullptr;
    QWidget *plImportFilesTree = nullptr, *plFormat = nullptr, *plFormatControlFrame = nullptr, *plField = nullptr,
            *plResultPreview = nullptr, *plResultPreviewContent = nullptr;
    QScrollArea *sbObjectBatch = nullptr;
    QComboBox *cbFormatEncoding = nullptr, *cbFormatRecordDelimiter = nullptr, *cbFormatFieldDelimiter = nullptr;
    QRadioButton *rbFormatDelimited = nullptr, *rbFormatFixedWidth = nullptr;
    QLineEdit *edFormatFieldDelimiter = nullptr, *edFormatTextQualifier = nullptr;
    QPushButton *btFieldConditionQuery = nullptr;
    QTableWidget *ngFieldMapping2 = nullptr;

    // Delimiter page
    QLabel *laRecordDelimiter = nullptr, *laFieldDelimiter = nullptr, *laTextQualifier = nullptr, *laBreaks = nullptr;
    QRadioButton *rbDelimited = nullptr, *rbFixedWidth = nullptr;
    QComboBox *cbRecordDelimiter = nullptr, *cbFieldDelimiter = nullptr;
    QLineEdit *edFieldDelimiter = nullptr, *edTextQualifier = nullptr;
    QWidget *plStepDelimiter_d = nullptr, *plStepDelimiter_f = nullptr;

    // Tag page
    QLabel *laTagIdentifier = nullptr;
    QComboBox *cbTagIdentifier = nullptr;
    QCheckBox *ckIncludeTagAttributesAsTableField = nullptr;

    // Format page
    QCheckBox *ckFieldNameRow = nullptr, *ckYearDelimiter = nullptr;
    QLineEdit *edFieldNameRow = nullptr, *edFirstDataRow = nullptr, *edLastDataRow = nullptr,
              *edDateDelimiter = nullptr, *edYearDelimiter = nullptr, *edTimeDelimiter = nullptr,
              *edDecimalSymbol = nullptr;
    QComboBox *cbDateOrder = nullptr, *cbDateTimeOrder = nullptr, *cbBinaryDataEncoding = nullptr;
    QLabel *laFirstDataRow = nullptr, *laLastDataRow = nullptr, *laDateTimeFormats = nullptr, *laDateOrder = nullptr,
           *laDateTimeOrder = nullptr, *laDateDelimiter = nullptr, *laTimeDelimiter = nullptr,
           *laDateTimeExample = nullptr, *laDateTimeExampleResult = nullptr, *laOtherFormats = nullptr,
           *laDecimalSymbol = nullptr, *laBinaryDataEncoding = nullptr;

    // Table, field, mode, preview and progress pages
    QTableWidget *ngTableMapping = nullptr, *ngFieldMapping = nullptr;
    QLabel *laSourceTable = nullptr, *laTargetTable = nullptr, *laTargetTableValue = nullptr, *laImportMode = nullptr,
           *laPreviewTable = nullptr, *laMsgPreviewError = nullptr, *laProgressResult = nullptr;
    QComboBox *cbSourceTable = nullptr, *cbPreviewTable = nullptr;
    QPushButton *btCondition = nullptr, *btAdvanced = nullptr, *btMessageLog = nullptr;
    QWidget *plPreviewGrid = nullptr, *plProgressMsg = nullptr;
    QCheckBox *ckContinueOnError = nullptr;
    QList<QRadioButton *> FImportModeRadioButtonList;
    QButtonGroup *FImportModeGroup = nullptr;
    QLabel *laProgress[8] = {};
    QLineEdit *edProgress[8] = {};
    QProgressBar *ProgressBarImport = nullptr;
    QPlainTextEdit *meProgressMsg = nullptr;

    TDataEditFrame *FPreviewDataFrame = nullptr;
    TDataEditFrame *FSettingPreviewDataFrame = nullptr;
    QPlainTextEdit *FSettingFilePreviewMemo = nullptr;
    TControlFrame *FFormatControlFrame = nullptr;
    // The observation of the loaded source formatting's changes; 0 for none.
    qint32 FFormattingObserverID = 0;

    // ---- State
    void *FCSFormHandle = nullptr;
    void *FUsingHolderHandle = nullptr;
    std::unique_ptr<TCMImportWizardForm> FCMForm;
    std::unique_ptr<TCMImport> FCMImport;
    bool FIsEmbbedMode = false;
    // The wizard made its form service and closes it when it goes.
    bool FOwnsFormService = false;
    libkorInterface::TCCConnType FCCConnType = libkorInterface::ccUnknown;
    QList<TImportStep> FImportSteps;
    TImportStep FCurrentStep = isType;
    TImportStep FOldCurrentStep = isType;
    // The page an embedded run was started from, shown again when it fails.
    TImportStep FStepBeforeRun = isType;
    bool FCanClose = true;
    bool FThreadActive = false;
    // Held from the hosting window's start of a run until its end, which may
    // come well after the run's own completion (a stopped run still tidies
    // up): the steps' buttons stay off all that time.
    bool FPagesLockedForRun = false;
    bool FShouldApplySuggestedTable = true;
    bool FLoadTableMappingFullTree = true;
    bool firstSetupFormat = true;
    bool firstFormatSetupFormat = true;
    bool firstDataRowModified = false;
    QString beforeChangeFirstDataRowValue;
    QStringList vtSourceFileTargetTableNames;
    QList<void *> vtSourceFileTargetTableHandles;
    QList<qint32> FFixedWidthBreakLines;
    QStringList FFixedWidthSampleTextData;
    QTreeWidgetItem *FSettingTreeCurrentNode = nullptr;
    // Sources whose file preview was asked of libkor once.
    QSet<void *> FPreviewRequested;

    // Node data kept by the trees' items.
    std::vector<std::unique_ptr<TVTSourceTreeSourceObject>> FSourceNodes;
    std::vector<std::unique_ptr<TVTSourceTreeTableMappingObject>> FTableMappingNodes;
    std::vector<std::unique_ptr<TVTDataMappingItemNodeObject>> FDataMappingNodes;

    // Worker steps run this way; tests replace it to run a worker part in
    // place. By default the thread centre.
    std::function<void(std::function<void()>)> FStartWorker;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildButtonBar();
    QWidget *BuildFilePage();
    QWidget *BuildDataMappingPage();
    QWidget *BuildDelimiterPage();
    QWidget *BuildTagPage();
    QWidget *BuildFormatPage();
    QWidget *BuildTablePage();
    QWidget *BuildFieldPage();
    QWidget *BuildModePage();
    QWidget *BuildPreviewPage();
    QWidget *BuildProgressPage();
    void LayoutButtonBar();
    void LayoutFilePage();
    void LayoutDataMappingPage();
    void LayoutFormatRows(QWidget *panel, int fieldNameEditOffset, int firstRowOffset, int yearCheckOffset);
    void LayoutOtherPages();
    void FillOptionLists();
    void SetupStepPage(TImportStep Step);
    // The pages whose controls SetupStepPage shows with the most rules.
    void SetupFileStep();
    void SetupDataMappingStep();
    void SetupDelimiterStep();
    void SetupFormatStep();
    static bool PrepareStepInLibKor(void *service, TImportStep Step, bool lastStep);
    static void ApplySuggestedNamesInLibKor(void *importHandle, const QStringList &suggestions,
                                     const QStringList &targetNames, const QList<void *> &targetHandles);
    TImportStep NeighbourStep(TImportStep Step, int direction) const;
    bool IsSupport(qint32 formProperty);
    void LoadDelimiterPage();
    void LoadFormatPage();
    void LoadTableMappingGrid();
    void LoadFieldPage();
    void LoadModePage();
    void LoadPreviewPage();
    void LoadDataMappingTree();
    // The steps of loading the data-mapping tree: the selected mappings as
    // the service holds them, then their nodes; true when a workbook or
    // database is among the sources.
    struct TDataMappingRow;
    QList<TDataMappingRow> ReadDataMappingRows() const;
    bool FillDataMappingTree(const QList<TDataMappingRow> &rows, void *remembered, QTreeWidgetItem *&select,
                             QTreeWidgetItem *&firstTarget);
    void RefreshMissingFilePreviews(qsizetype mappingCount);
    // The File page's preview of the selected node, its caption and the
    // hint shown in its place for a container.
    void UpdateFilePreview();
    // The source tree's container or table mapping shown by a node; nullptr
    // when the node shows none (or is nullptr).
    TVTSourceTreeSourceObject *SourceObjectOf(const QTreeWidgetItem *node) const;
    TVTSourceTreeTableMappingObject *TableMappingObjectOf(const QTreeWidgetItem *node) const;
    // The import source shown on the single-source line (the list's first) and its path.
    void *SingleSource(QString &path) const;
    // A click on a container's selection-count link opens its chooser.
    // The source tree under the mouse: the row's "..." button and count
    // link, their clicks and the cursor; true when the event is used up.
    bool SourceTreeMouseEvent(QEvent *event);
    // The link (button false) or the "..." button of a cell of the source
    // tree, where the tree shows them now.
    QRect SourceTreeCellPart(const QModelIndex &index, bool button) const;
    // Marks mappings read twice into one table, and their containers.
    void MarkDuplicateSources();
    // The warning column's pictures and hints and the rows' type pictures.
    void ShowSourceTreeMarks();
    // The steps of loading the File page's tree: the mapping to select
    // again, the tree built afresh or its nodes refilled in place, and the
    // selection, buttons and preview that follow.
    struct TSourceFileRow;
    static QList<TSourceFileRow> ReadSourceFileRows(const QList<void *> &mappings);
    static void FillSourceFileNode(TVTSourceTreeTableMappingObject *object, const TSourceFileRow &row);
    void *RememberedSourceMapping() const;
    void RebuildSourceFileTree(const QList<TSourceFileRow> &rows);
    void RefillSourceFileTree(const QList<TSourceFileRow> &rows);
    void FinishSourceFileTree(const QList<TSourceFileRow> &rows, void *remembered);
    QList<void *> TableMappingHandles();
    static void *PreviewDatasetOf(void *tableMapping);
    void ShowPreviewDataset(TDataEditFrame *frame, void *dataset, bool remade = false);
    void FillFieldMappingGrid(QTableWidget *grid, void *tableMapping, bool dataMappingGrid);
    void WriteFieldMappingRows(QTableWidget *grid);
    void SaveFilePage();
    void SaveDelimiterPage();
    void SaveFormatPage();
    void SaveTableMappingGrid();
    void DataMappingNodeChanged(QTreeWidgetItem *node);
    void SetupFieldGridEdits(QTableWidget *grid);
    void SetupBreakEditors();
    void SetupRunControls();
    void SetupOptionHandlers();
    void SetupTableButtons();
    void SetupFormatTagIdentifier();
    void SelectQueryItem(const QString &name);
    void SubscribeRunNotifications();
    void *FieldGridTableMapping(QTableWidget *grid) const;

    TImportWizardBusyState FBusyState;
    // The in-place editor of the target name being edited.
    std::unique_ptr<TComboBoxEditLink> FEditLink;
    int FCurrentPPI = 96;
    QFont FBaseFont;
    mutable QMutex FErrorLock;
    QString FErrorMessage;
};
