// TDataEditFrame: the embeddable viewer and editor of one core-library
// result set. It shows the rows of a TCCDataset as a grid, as a form of one
// record beside a narrow navigation grid, as a tree of the current row or
// as the JSON text of every row; keeps edits cached in the dataset until
// they are saved; pages and moves between records for its host after
// saving pending changes; and mirrors the stack of datasets that opening
// MongoDB array cells builds above the root result.
//
// The frame runs no query: the host hands it dataset handles (SetCCDataset,
// Refresh) and learns through callbacks what the user asked for. Slow work
// runs on thread-centre threads; what comes back first checks that the
// host window (ParentFormID) still exists. Main thread only.
#pragma once

#include "ColProps.h"
#include "DataEditControls.h"
#include "DatasetTreeView.h"
#include "TovelDBNavigator.h"
#include "JsonViewText.h"
#include "ZelmoraGrid.h"

#include <QFrame>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QTimer;
class TCMBase;
class TCMForm;
class TEEMemo;

enum TViewMode { vmGrid, vmForm, vmTree, vmJson };
enum TFetchingOverlayType { otFetching, otAnalyzing, otStopping };
// The side pane: 0 column statistics, 2 text, 3 JSON, 4 hex, 5 image,
// 6 web, 8 history; 255 none.
using TAssistantEditorType = quint8;

class TDataEditFrame;
using TDataEditEvent = std::function<void()>;
// The host's write of every cached change, run on a worker thread; answers
// whether everything was written. A post without it fails.
using TDataEditPostAllEvent = std::function<bool()>;
using TOnGetInt64Value = std::function<qint64(TDataEditFrame *frame)>;
using TOnGetBooleanValue = std::function<bool(TDataEditFrame *frame)>;
using TDataEditUpdateCaptionEvent = std::function<void(TCCDataset *dataset, const QString &caption)>;
using TDataEditUpdateMsgEvent = std::function<void(TCCDataset *dataset, const QString &msg, bool isError)>;
using THasForeignKey = std::function<bool(int columnIndex)>;
// The JSON text of one row of a dataset handle (UTF-8).
using TObtainRowJson = std::function<QByteArray(void *hDataset, int rowIndex)>;

class TDataEditFrame : public QFrame {
    Q_OBJECT
public:
    // The two notifications of a running post, called by the notification
    // centre by name. ccUserInfo: executed {finished, total, query}, error
    // {-, row index, query}: 32-bit integers and a UTF-8 text pointer at
    // offset 8.
    Q_INVOKABLE void OnCSDatasetPosterExecuted(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCSDatasetPosterError(QObject *observer, const QString &notificationName, void *subject,
                                            void *ccUserInfo, void *uiUserInfo);

    TDataEditFrame(QWidget *owner, QWidget *parent);
    ~TDataEditFrame() override;

    // --- Creation flags and host link -------------------------------------------
    bool CreatePageControls = false;
    bool CreatePageUseLimitControls = false;
    bool CreateRecordControls = false;
    bool CreateViewControls = false;
    bool ShowZoomButton = false;
    quint32 ParentFormID = 0;
    TCMForm *CMForm = nullptr;
    TCMBase *CMBase = nullptr;
    bool QuickMode = false;
    bool ShowBlobAsString = false;
    bool PostAllNeedConfirm = true;
    int PostAllUnsavedRecords() const { return FPostAllUnsavedRecords; }
    bool ExecFailInQueryThreadForDataset = false;
    bool ShouldRestoreToRootDataset = false;

    // --- Paging state (mirrored from the host) -------------------------------------
    qint32 Page = -1;
    qint32 Limit = 0;
    bool UseLimit = false;
    qint32 CurrentGoToRecord() const { return FCurrentGoToRecord; }

    // --- Host callbacks -------------------------------------------------------------
    TOnGetInt64Value OnGetPagingPage, OnGetPagingLimit;
    TOnGetBooleanValue OnGetPagingUseLimit;
    TCUAfterDatasetDoneEvent OnNoOfRowsEnterDone, OnNoOfPagesEnterDone, OnNoOfRowsClickDone, OnFirstPageClickDone,
        OnPreviousPageClickDone, OnNextPageClickDone, OnLastPageClickDone, OnFirstRecordClickDone,
        OnPreviousRecordClickDone, OnNextRecordClickDone, OnLastRecordClickDone, OnGoToRecordEventDone;
    std::function<bool()> ObtainNeedCommitRollback;
    TDataEditEvent OnCommitAction, OnRollbackAction;
    TDataEditEvent OnEnableControls, OnDisableControls, OnNavigatorRefresh, OnNavigatorStop;
    TDataEditPostAllEvent OnActionPostAll;
    TDataEditUpdateCaptionEvent OnActionUpdateCaption;
    TDataEditUpdateMsgEvent OnActionUpdateStatusBar;
    std::function<void(int columnIndex, int rowIndex)> OnActionFetchBlob;
    THasForeignKey HasForeignKey;
    std::function<void()> UpdateStatusBar;
    TObtainRowJson ObtainRowJson;

    // --- Datasets and the stack ------------------------------------------------------
    TCCDataset *CCDatasetForDisplay() const { return FCCDatasetForDisplay; }
    const std::vector<TCCDataset *> &CCDatasets() const { return FCCDatasets; }
    libkorInterface::TCCConnType CCConnType() const;
    void SetCCDataset(void *hDataset);
    void Refresh(void *hDataset);
    TCCDataset *CreateCCDataset(void *hDataset);
    void PushStackedDataset(void *hDataset);
    void ShowStackedDataset(void *hDataset);
    void CloseStackedDatasetsAbove(void *hDataset);
    void ReopenDisplayedDataset();
    // Opens the current cell's array (or embedded document) as a stacked
    // dataset above the displayed one and displays it.
    void ExpandArrayCellAsArrayDataset();
    // Goes back to the stacked level with that handle and closes the levels
    // above it; nothing for a missing target or the displayed level itself.
    void CollapseArrayDatasetAt(void *targetDataset);
    void CollapseArrayDatasetAtRoot();
    QString ObtainStackedDatasetsKey();
    void UpdateDatasetBreadCrumbs();
    void UpdateGridNavigatorHints();
    // Marks the column properties of collapsed sub-fields as removed.
    void RemoveCollapsedColProps(TColPropList *colProps, const TFieldExpansionInfos *expansionInfos,
                                 const QString &fieldName, bool all);
    // Before a scroll in form view while the pending-changes bar waits: saves
    // first, and refuses the scroll (silent abort) when the user keeps the
    // changes or the save fails.
    void DatasetBeforeScroll(TDataSet *dataSet);
    // A delete, edit or post error of a dataset: one information box; the
    // record keeps its state.
    void DatasetErrorHandler(TDataSet *dataSet, const std::exception &error);
    void FocusGrid();
    TColPropList *ObtainCurrentColProps();
    void RestoreToRootDatasetIfNeeded();
    void SaveGridPosition();
    void RestoreGridPosition(bool restoreIndex);
    void PrepareShowForEditableView(TCMForm *cmForm, TCMBase *cmBase);

    // --- Views ------------------------------------------------------------------------
    TViewMode ViewMode() const;
    void SetViewMode(TViewMode value);
    bool IsFormView() const;
    void SetIsFormView(bool value);
    void SwitchToTreeView();
    void SwitchToJsonView();
    void RefreshTreeView();
    void RefreshJsonView(bool updateFirstVisibleLine);
    void JsonViewMemoSelectionChanged(qint64 position, qint64 length);
    const QList<qint64> &JsonViewDocumentPositionList() const { return FJsonViewDocumentPositionList; }
    void InitializePanelFormView(bool needToSetFocus);
    void DestroyPanelFormView();
    bool FormViewInitialized() const { return FFormViewInitialized; }

    // --- Column settings -----------------------------------------------------------------
    void SaveColProps(TZelmoraGrid *grid, TColPropList *colProps);
    void RestoreColProps(TZelmoraGrid *grid, TColPropList *colProps, bool restoreWidth, bool restoreIndex);
    void SaveCurrentColProps();
    void RestoreCurrentColProps();
    void SetDefaultColWidth();
    void SizeColumnToFit();
    void SizeAllColumnsToFit(bool shrinkColumnsWidth);
    // Asks for a width and gives it to the selected columns.
    void SetColumnWidth();
    // Width of the selected columns of the width commands, in grid column
    // indexes (without the indicator).
    QList<int> SelectedTargetColumns() const;
    void FreezeSelectedColumn();
    void UnFreezeColumns();
    int DefaultColumnWidth() const;
    TColPropList &ColProps() { return FColProps; }
    TColPropList &ColPropsFormView() { return FColPropsFormView; }

    // --- Paging and records -------------------------------------------------------------
    void DrawPageRecordViewControls();
    void UpdatePageRecordViewControls();
    void FirstPageClick();
    void PreviousPageClick();
    void NextPageClick();
    void LastPageClick();
    void FirstRecordClick();
    void PreviousRecordClick();
    void NextRecordClick();
    void LastRecordClick();
    void PageSettingClick();
    // Number edits: only digits, Backspace and Enter pass; answers whether
    // the key was taken.
    bool NumberEditKeyPress(QLineEdit *edit, QChar key);
    void edNoOfRowsEnter();
    void edNoOfPagesEnter();
    void cbNoOfRowsClick();
    void GoToRecord();
    void GoToRecord(int index);
    void TovelDBNavigator1BeforeAction(TNavigateBtn button);
    void TovelDBNavigator1AfterAction(TNavigateBtn button);

    // --- Saving and posting --------------------------------------------------------------
    void SaveDataset(bool closeAfterFinish, bool needAsk);
    void OnDatasetPostAll();
    void OnDatasetInsert();
    void OnCSDatasetPosterExecuted(qint32 finishedNumber, qint32 totalNumber, const QByteArray &query);
    void OnCSDatasetPosterError(qint32 rowNumber, const QByteArray &query);
    void ShowHidePostAllPanel(bool focus);
    bool IsWaitingForApplyCancel() const;
    bool PostRunning() const { return FPostRunning; }

    // --- Background work and enabling --------------------------------------------------
    void QueryThreadForDataset(const std::function<void()> &threadExec, const std::function<void(bool)> &beforeDone,
                               const std::function<void(bool)> &afterDone);
    void SetupControlsForQueryThreadDone(bool fetchedNewDataset);
    void EnableControls();
    void DisableControls();
    void EnableControlsForCopy();
    void DisableControlsForCopy();
    void GetBlobData();
    // Background fill of the pick lists of ENUM and SET columns.
    void SetEnumLists();
    void SetGridButton();
    void SetFormViewButton();
    // Multi-cell editing: a value typed into source waits 100 ms, then goes
    // into every selected cell at once; leaving the editor writes it at once.
    void ArmSelectedCellsUpdate(QObject *source);
    void UpdateSelectedCellsTimerTimer(QObject *sender);
    void FlushSelectedCellsUpdate(QObject *sender);
    QTimer *UpdateSelectedCellsTimer() const { return FUpdateSelectedCellsTimer; }
    void ApplyTheme();
    void SetLocalization();

    // --- Controls (created by the constructor or DrawPageRecordViewControls) ----------
    TZelmoraGrid *NGrid = nullptr;
    TZelmoraGrid *NavigationGrid = nullptr;
    QWidget *Panel1 = nullptr, *PanelMainClient = nullptr, *PanelGrid = nullptr, *PanelFormViewLeft = nullptr,
            *PanelJsonView = nullptr, *PanelTreeView = nullptr, *PanelBottom2 = nullptr,
            *PanelPageControls = nullptr, *PanelPage = nullptr, *PanelRecordControls = nullptr,
            *PanelNoOfRows = nullptr, *plViewer = nullptr, *PanelPostAll = nullptr;
    QScrollArea *PanelFormView = nullptr;
    QWidget *PanelFormViewContainer = nullptr;
    TDatasetTreeViewFrame *FTreeViewFrame = nullptr;
    TTovelDBNavigator *TovelDBNavigator1 = nullptr;
    QWidget *PanelBreadCrumbView = nullptr;
    QScrollArea *sbBreadCrumb = nullptr;
    QToolButton *btBreadCrumbLeft = nullptr, *btBreadCrumbRight = nullptr;
    std::vector<QToolButton *> FBreadCrumbButtonList;
    TEEMemo *JsonViewMemo() const { return FJsonViewMemo; }
    QLineEdit *edNoOfRows = nullptr, *edNoOfPages = nullptr;
    QCheckBox *cbNoOfRows = nullptr;
    QToolButton *btFirstPage = nullptr, *btPreviousPage = nullptr, *btNextPage = nullptr, *btLastPage = nullptr,
                *btPageSetting = nullptr, *btFirstRecord = nullptr, *btPreviousRecord = nullptr,
                *btNextRecord = nullptr, *btLastRecord = nullptr, *btGridView = nullptr, *btFormView = nullptr,
                *btTreeView = nullptr, *btJsonView = nullptr;
    QLabel *FPostAllMsgLabel = nullptr;
    // Form view: the editors, each followed by its "..." button when it has one.
    std::vector<QWidget *> EditArray;
    std::vector<TDBControlLink *> FFormEditors;
    std::vector<TAlignment> AligmentMem;
    QTimer *FetchProgressTimer = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindDisplay(TCCDataset *dataset);
    void bindingSteps(TCCDataset *dataset);
    void freeDataset(TCCDataset *dataset);
    void unbind();
    int stackIndexOf(TCCDataset *dataset) const;
    TCCDataset *rootDataset() const { return FCCDatasets.empty() ? nullptr : FCCDatasets.front(); }
    bool hostAlive() const;
    void runSaveThenAct(const TCUAfterDatasetDoneEvent &done, bool needAsk);
    void callDone(bool success, bool usedDataset);
    void postAllApply();
    void postAllCancel();
    void datasetPostAllDone(bool success);
    void afterPostRefresh();
    void showViewPanel(QWidget *panel);
    void showViewPictures();
    void formEditChanged(TDBControlLink *editor);
    QWidget *createFormEditor(TField *field, int fieldIndex, int editorHeight, TDBControlLink *&link);
    void writeSelectedCells(const QString &text);
    void subscribePoster();
    void unsubscribePoster();
    void reloadFormEdits();
    void pageEditEnter(QLineEdit *edit, qint32 &stored, const TCUAfterDatasetDoneEvent &done);
    bool displaysTable() const;
    void goBackToRootForWholeDocuments();
    QByteArray rowJson(int rowIndex);

    TCCDataset *FCCDatasetForDisplay = nullptr;
    std::vector<TCCDataset *> FCCDatasets;
    bool FFetchedNewDataset = false;
    bool FNeedToUpdateGridView = false;
    bool FNeedToUpdateTreeView = true;
    bool FNeedToUpdateJsonView = true;
    bool FFormViewInitialized = false;
    bool FCanPostAll = true;
    bool FPostHaveError = false;
    bool FNeedToAddRow = false;
    bool FPostRunning = false;
    bool FCloseAfterPost = false;
    int FPostAllUnsavedRecords = 0;
    qint32 FCurrentGoToRecord = -1;
    TColPropList FColProps;
    TColPropList FColPropsFormView;
    QHash<QString, std::shared_ptr<TColPropList>> FColPropsForArrayDatasets;
    QList<qint64> FJsonViewDocumentPositionList;
    TEEMemo *FJsonViewMemo = nullptr;
    bool FJsonSelectionAttached = true;
    QLabel *FEmptyFormLabel = nullptr;
    std::vector<QLabel *> LabelArray;
    // Saved grid position.
    qint32 LastBookmark = 0;
    int LastRow = 0, LastCol = 0, LastLeftCol = 0, LastFixedCols = 0;
    bool FDestroying = false;
    QTimer *FUpdateSelectedCellsTimer = nullptr;
    QPointer<QObject> FUpdateSelectedCellsSource;
    std::vector<TFieldExpansionInfos> FFieldExpansionInfosInLevel{1};
    void *FPosterSubject = nullptr;
    int FEnumCount = 0;
    std::shared_ptr<bool> FAliveToken;
};
