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
class QTreeWidget;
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
    QString ObtainStackedDatasetsKey();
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
    QTreeWidget *TreeView = nullptr;
    TEEMemo *JsonViewMemo() const { return FJsonViewMemo; }
    QLineEdit *edNoOfRows = nullptr, *edNoOfPages = nullptr;
    QCheckBox *cbNoOfRows = nullptr;
    QToolButton *btFirstPage = nullptr, *btPreviousPage = nullptr, *btNextPage = nullptr, *btLastPage = nullptr,
                *btPageSetting = nullptr, *btFirstRecord = nullptr, *btPreviousRecord = nullptr,
                *btNextRecord = nullptr, *btLastRecord = nullptr, *btGridView = nullptr, *btFormView = nullptr,
                *btTreeView = nullptr, *btJsonView = nullptr;
    QLabel *FPostAllMsgLabel = nullptr;
    std::vector<QLineEdit *> EditArray;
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
    void formEditChanged(int fieldIndex);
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
    std::shared_ptr<bool> FAliveToken;
};
