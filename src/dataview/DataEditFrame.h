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
#include "FetchingOverlay.h"
#include "TovelDBNavigator.h"
#include "JsonViewText.h"
#include "ManipulateDocumentMONGODB.h"
#include "OlmAbi.h"
#include "ZelmoraGrid.h"

#include <QFrame>
#include <QHash>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QMenu;
class QMimeData;
class QSplitter;
class TUnderlineTabControl;
class TBreadCrumbScroller;
class TDataEditHistoryPane;
class TTreeViewVirtualNestedListDataNode;
class TDataEditImageView;
class TDataEditWebView;
class TColumnsPopupEditForm;
class TExEditorForm;
class TZDPContext;
class TZDPDiagramControl;
class TDataProfilingNotifications;
class TMPHexEditor;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QToolButton;
class QWheelEvent;
class QTimer;
class TCMBase;
class TCMForm;
class TEEMemo;
class TSearchBar2Frame;
class TSearchBar2Handler;
class TSearchBar2HandlerForDataEdit;
class TSearchBar2HandlerForMemoAndGrid;
class TSearchBar2HandlerForMemoAndTreeView;
class TSearchBar2HandlerForEEMemo;

enum TViewMode { vmGrid, vmForm, vmTree, vmJson };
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
// The value of the current cell as the editor panes show it: the text for
// the text and JSON panes, the bytes for the hex, image and web panes.
struct TDataEditCellValue {
    QByteArray Text;
    QByteArray Bytes;
    // What the web view shows when it is not Bytes (a UUID shows its text).
    std::optional<QByteArray> WebBytes;
    bool ReadOnly = true;
};
// The JSON text of one row of a dataset handle (UTF-8).
using TObtainRowJson = std::function<QByteArray(void *hDataset, int rowIndex)>;

// What a paste reads: the cells of the grid's private block, or else the
// lines of the clipboard text, split at tabs.
struct TPasteSource {
    bool FromBlock = false;
    qint32 Rows = 0;
    qint32 Columns = 0;
    QList<QList<std::optional<QString>>> Cells;
    QStringList Lines;
    // From a copy of documents: one value type per cell of the block, row
    // after row (TZelmoraGrid::GridClipboardKindsFormat); else empty.
    QByteArray Kinds;
    // The first Columns cells of row i (fewer when the line is shorter).
    QList<std::optional<QString>> Row(int i, int columns) const;
    // The value type the cell at row i, column j was copied with; nullopt
    // when the copy does not tell. TZelmoraGrid::GridCopyAbsentKind is a
    // field the copied document does not have.
    std::optional<quint8> Kind(int i, int j) const;
};
// Where a paste writes: first record (1-based), first column (without the
// indicator) and the size of the target.
struct TPasteTarget {
    int StartRow = 1;
    int StartColumn = 0;
    int Rows = 0;
    int Columns = 0;
};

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
    // Whether a change to one record is applied as the record is left, when
    // the option to do so is on; a host whose changes must wait for Apply
    // clears it.
    bool AutoApplySingleChanges = true;
    int PostAllUnsavedRecords() const { return FPostAllUnsavedRecords; }
    bool ExecFailInQueryThreadForDataset = false;
    bool ShouldRestoreToRootDataset = false;
    // The rows are a table's although CMBase is no table object (a host
    // that shows a table without its model): its ROWID stays hidden.
    bool HideRowIdColumn = false;
    // A column named ROWID in any letter case, by its field name or by the
    // name the result gave it (a table's own column of that name is renamed
    // beside the row identifier the program reads along).
    static bool IsRowIdColumn(const TColumn *column);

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
    // Opens a document column (the grid's selected one when nil) into one
    // column per member, placed right behind it; the frozen columns stay.
    void ExpandDocumentField(TField *documentField = nullptr);
    // Closes it again, with the member columns of documents expanded in it.
    void CollapseDocumentField(TField *documentField = nullptr);
    void CollapseAllDocumentFields();
    // MongoDB: columns that hold an embedded document or array show the
    // cell button that expands the document or opens the array.
    void MarkDocumentColumns();
    // What each document column of the displayed level added; nil without
    // a displayed level.
    const TFieldExpansionInfos *DisplayedLevelExpansions() { return displayedLevelExpansions(); }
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
    // The first value typed into the tree of a dataset without rows: a new
    // row, in insert state, and its tree.
    void TreeViewFrameEmptyDatasetEdit(void *&tree, int &rowIndex, libkorInterface::TCCDatasetRowStatusFlag &rowStatus);
    void RefreshJsonView(bool updateFirstVisibleLine);
    // After the cached changes were dropped or posted: the tree and JSON
    // views are stale, and the one showing is rebuilt from the dataset now.
    void RefreshDocumentViewsAfterChanges();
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
    // Every shown column of the navigation grid gets its fitted width and
    // an equal part of the room left over.
    void NavigationColumnsSizeToFill();
    // The dataset's fields in the order of the main grid's columns (fields
    // without a column after them), as indexes into the field list.
    QList<int> FieldIndexesInColumnOrder() const;
    int DefaultColumnWidth() const;
    TColPropList &ColProps() { return FColProps; }
    // The user's column settings of the shown object (DataEditFrameColumnSettings.cpp):
    // written when columns are shown or hidden, read once when the
    // object's rows are first shown. The name is empty without an object.
    QString ColumnsSettingsName() const;
    void SaveColumnsSettings();
    bool LoadColumnsSettings();
    TColPropList &ColPropsFormView() { return FColPropsFormView; }

    // --- MongoDB document editor (DataEditFrameDocumentEditor.cpp) ------------------------
    // Open the modal editor for a new document or the current one of an
    // editable MongoDB dataset; nothing while a post runs.
    void InsertDocument();
    void EditDocument();
    bool CanManipulateDocument() const;
    TManipulateDocumentMONGODBForm *ManipulateDocumentForm() const { return FManipulateDocumentForm; }

    // --- History pane (DataEditHistoryPane.cpp) ------------------------------------------
    // A table viewer's statements for the side panel's history tab, made
    // when first asked for; no window of the program hands it history yet.
    TDataEditHistoryPane *HistoryPane();
    void SetHistory(void *historyItems);

    // --- Grid zoom (DataEditFrameZoom.cpp) -----------------------------------------------
    // The zoom of the grid in view: the record view's navigation grid in
    // form view, the main grid otherwise. Setting it does nothing in the
    // tree and JSON views and for a ratio of 0 or less.
    double GetGridZoomRatio() const;
    void SetGridZoomRatio(double ratio);
    // One step up or down the zoom table.
    void SetGridZoomRatio(bool nextZoomStep);
    void btGridZoomInClick();
    void btGridZoomOutClick();
    void btGridZoomResetClick();
    void btGridZoomIconClick();
    void ShowGridZoomPanel();
    void HideGridZoomPanel();
    void PositionGridZoomPanel();
    void GridZoomRatioChange(QObject *sender);
    // The status area's zoom toggle shows in the grid and form views of a
    // host that asked for it (ShowZoomButton).
    void UpdateZoomIconVisibility();
    QFrame *PanelGridZoom = nullptr;
    QLabel *laGridZoom = nullptr;
    QToolButton *btGridZoomOut = nullptr, *btGridZoomIn = nullptr, *btGridZoomReset = nullptr,
                *btGridZoomIcon = nullptr;
    QTimer *tiGridZoomPanel = nullptr;
    QWidget *PanelZoomIcon = nullptr;
    QFrame *PanelZoomSeparator = nullptr;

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
    // A change of the cell being edited: typed text waits for every selected
    // cell on the update timer, and the pane on show follows the cell.
    void NGridChange(QObject *sender);
    bool IsWaitingForApplyCancel() const;
    // Whether the displayed dataset holds changes not yet written: cached
    // ones, a cell or a new record being typed, or changes waiting on the
    // apply bar.
    bool HasPendingChanges() const;
    bool PostRunning() const { return FPostRunning; }
    // False while a copy or paste, the document editor or a post runs.
    bool CanClose() const { return FCanClose && !FManipulateDocumentForm && !FPostRunning; }

    // --- Background work and enabling --------------------------------------------------
    void QueryThreadForDataset(const std::function<void()> &threadExec, const std::function<void(bool)> &beforeDone,
                               const std::function<void(bool)> &afterDone);
    void SetupControlsForQueryThreadDone(bool fetchedNewDataset);
    // True while a background job may be replacing the rows the grids show.
    bool DatasetViewsFrozen() const { return FFrozenFetches > 0; }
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

    // --- Find and replace (DataEditFrameSearch.cpp) -------------------------------------
    // The bar under the views: the grid and record views search the dataset
    // in the core library, the JSON view its text; the tree view has none.
    TSearchBar2Frame *SearchBarFrame() const { return FSearchBarFrame; }
    QWidget *PanelSearchBar = nullptr;
    TSearchBar2HandlerForDataEdit *GridSearchHandler() const { return FSearchBar2HandlerForGridViewAndFormView; }
    // The handler of the view that shows; nil in the tree view.
    TSearchBar2Handler *SearchBar2Handler() const;
    // Ctrl+F, F3, Shift+F3 and the replace command of the active view.
    void ShowFind();
    void FindNext();
    void FindPrevious();
    void ShowReplace();
    void EnableControlsForSearchBar();
    void DisableControlsForSearchBar();
    void SearchBarEventHandler(int eventType);
    void SearchBarOnCustomCloseFind();

    // --- Fetching overlay (DataEditFrameSearch.cpp) --------------------------------------
    // Shown over parent (the frame when nil) while data is fetched,
    // analysed or a stop is pending; a query thread that runs longer than
    // a moment shows the fetching card by itself, and its Stop button calls
    // OnNavigatorStop.
    void ShowFetchingOverlay(TFetchingOverlayType type, QWidget *parent);
    void HideFetchingOverlay();
    bool IsShowingFetchingOverlay() const;
    void UpdateFetchingOverlayFetchedValue(const QString &value);
    TFetchingOverlay *FetchingOverlay() const { return FFetchingOverlay.get(); }
    // How long a query thread runs before the card shows.
    int FetchingOverlayDelay = 500;

    // --- Cell colours (DataEditFrameColors.cpp) ------------------------------------------
    // Lists of unequal length only clear the map; refreshUI repaints.
    void UpdateColorValueType(libkorInterface::TCMDatasetValueType oldType,
                              libkorInterface::TCMDatasetValueType newType, TColor color, bool refreshUI);
    void SetValueTypeColors(const QList<libkorInterface::TCMDatasetValueType> &typeList,
                            const QList<TColor> &colorList, bool refreshUI);
    void ResetAllValueTypeColors(bool refreshUI);
    // Columns are the root dataset's 1-based numbers.
    void SetColumnColors(const QList<int> &columnList, const QList<TColor> &colorList, bool refreshUI);
    void ResetAllColumnColors(bool refreshUI);

    // --- Spotlighted rows (DataEditFrameSpotlight.cpp) -----------------------------------
    // The host's spotlight: record numbers (1-based, ascending) of column
    // colIndex. Records the grid does not have are left out.
    void SetupSpotlightOn(const QList<int> &rowList, int colIndex);
    // Steps to the next (or previous) spotlighted cell, wrapping around;
    // without startFromCurrentRow the search starts at the first record.
    void GoToNextSpotlightedRow(bool goToPrevious, bool startFromCurrentRow);
    bool SpotlightOn = false;
    QList<bool> SpotlightOnRowList;
    int SpotlightColIndex = -1;

    // --- Data profiling (DataEditFrameProfiling.cpp) ------------------------------------
    // A host's profiling job on the displayed dataset: a quality diagram in
    // each column title (the top profiler) and the statistics of the current
    // column in the "Column Statistics" pane (the bottom profiler).
    void SetupDataProfilingControls(void *dataProfiling);
    void UpdateDataProfilingDiagrams();
    void UpdateGridHeaderDiagramsHeight();
    void ShowDataStatForCurrentColumn();
    void FinalizeDataProfilingControls();
    void ShowDataProfilerTop(bool show);
    void ShowDataProfilerBottom(bool show);
    bool IsShowingDataProfilerTop() const;
    bool IsShowingDataProfilerBottom() const;
    void *DataProfiling() const { return FCSDataProfiling; }
    // The title diagram of a field; nil when there is none.
    TZDPDiagramControl *HeaderDiagramControl(const QString &fieldName) const { return FHeaderControls.value(fieldName); }
    // The title control showing a diagram; nil when none does.
    TZDPDiagramControl *HeaderDiagramControlOf(void *diagram) const;
    // The handling of the profiling library's hint, clipboard and layout
    // notifications; nil until profiling is first set up.
    TDataProfilingNotifications *ProfilingNotifications() const { return FProfilingNotifications; }
    TZDPDiagramControl *DataStatControl() const { return FDataStatControl; }
    QWidget *PanelColumnStat = nullptr;
    // A dataset bound while a job is attached need not be the one the job
    // profiled: the title diagrams of fields it lacks go, and the statistics
    // show only for a column the job profiled under the same name.
    void FollowDisplayedDatasetWithProfiling();

    // --- Right-click menus (DataEditFramePopupActions.cpp) -------------------------------
    // A host empties its menu when it opens and asks for the commands it
    // offers; the fillers add to the menu's top level and never clear it.
    // With hideIfDisabled, disabled items and separators left without a
    // neighbour are hidden.
    void ObtainCellActions(QMenu *menu, bool hideIfDisabled);
    void ObtainColumnActions(QMenu *menu, bool hideIfDisabled);
    void ObtainColumnWidthActions(QMenu *menu, bool hideIfDisabled);
    void ObtainIndicatorActions(QMenu *menu, bool hideIfDisabled);
    // insertIndex below 0 appends.
    void ObtainCopyActions(QMenu *menu, int insertIndex, bool hideIfDisabled);
    void ObtainGridZoomActions(QMenu *menu, int insertIndex);
    // "Copy", "Copy Field Name", "Copy As" with its statement and value
    // formats, and "Paste".
    void AddCopyPasteActions(QMenu *menu);
    // "Copy", "Copy Field Name" and the value formats of "Copy As".
    void InsertCopyActions(QMenu *menu, int index);
    using TPopupMenuAction = std::function<void(QObject *sender)>;
    // A caption-only item (separators are "-"), owned by parent.
    QAction *CreateMenuItem(QObject *parent, const QString &caption);
    // An item whose click runs action; the action is kept until the next
    // cell or indicator menu is built.
    QAction *CreateActionMenuItem(QObject *parent, const QString &caption, TPopupMenuAction action);
    void PopupMenuActionClick(QObject *sender);
    // The commands' gates, as the cell and indicator menus compute them.
    bool CanEditDisplayedDataset() const;
    bool CanPaste() const;

    // --- Column list beside the grid (DataEditFrameColumnList.cpp) ----------------------
    // A check list of the main grid's columns with a filter box: unticking
    // a name hides its column, keeping its width for the next showing.
    bool ShowColumnsChecklist() const;
    void SetShowColumnsChecklist(bool value);
    // Fills the list from the grid's columns, whatever the filter box holds.
    void SetClColumns();
    // Shows or hides the main grid's column of exactly that name; the list
    // is left to the caller.
    void ShowHideColumn(const QString &columnName, bool show);
    // By grid column index, ticking or unticking the list's entry as well.
    void ShowField(int columnIndex);
    void HideField(int columnIndex);
    // The columns of the listed entries (only the selected ones with
    // highlightedOnly) shown or hidden at once.
    void SelectAllColumnList(bool highlightedOnly);
    void UnselectAllColumnList(bool highlightedOnly);
    // Every remembered root column is visible (a table's ROWID aside).
    bool IsColumnsAllChecked() const;
    void NotifyColumnsCheckedChange();
    void GoToColumn(int columnIndex);
    void GoToColumn(const QString &columnName);
    void GoToColumn(TZelmoraGrid *grid, int columnIndex);
    void GoToColumn(TZelmoraGrid *grid, const QString &columnName);
    void beFilterChange();
    void PopupColumnsPopup();
    std::function<void(bool allChecked)> OnColumnsCheckedChange;
    QWidget *PanelColumns = nullptr;
    QSplitter *spColumns = nullptr;
    QLabel *laShowHideColumns = nullptr;
    QListWidget *clColumns = nullptr;
    QLineEdit *beFilter = nullptr;
    QMenu *PopupColumns = nullptr;
    QAction *acSelectItems = nullptr, *acUnselectItems = nullptr, *acSelectAllItems = nullptr,
            *acUnselectAllItems = nullptr, *N5 = nullptr;

    // --- Column chooser of the record view (DataEditFrameColumnChooser.cpp) -------------
    // "Choose Columns": a new chooser over the navigation grid's columns,
    // or, while one shows, closes it.
    void NavigationColumnsClick();
    // Shows or hides the navigation grid's column of exactly that name,
    // keeping its width for the next showing.
    void ShowHideFormViewGridColumn(const QString &columnName, bool show);
    void ShowHideAllFormViewGridColumn(bool show);
    TColumnsPopupEditForm *NavigationColumnsPopup() const;
    QToolButton *btNavigationColumns = nullptr;

    // --- Clipboard (DataEditFrameClipboard.cpp) -----------------------------------------
    void Copy();
    void CopyAsTabSeparatedValuesWithFieldName();
    void CopyAsTabSeparatedValuesWithData();
    void CopyAsTabSeparatedValuesWithFieldNameAndData();
    void CopyAsInsertStatement();
    void CopyAsInsertBatchStatement();
    void CopyAsUpdateStatement();
    // The core library's text of the selected cells in a value format.
    void CopyAs(libkorInterface::TCMDatasetCopyAsFormat format, bool includeFieldName, bool includeData);
    void CopyEditorSelection();
    void Paste();
    // The clipboard's private block, else its text, into the displayed
    // dataset from the selection on; rows past the end are appended.
    void PasteIntoDataset();
    // The column and 0-based row indexes that the copies read.
    void CopyTargets(QList<qint32> &columns, QList<qint32> &rows);

    // --- Cell commands (DataEditFrameCellCommands.cpp) ----------------------------------
    // Each writes the selected cells as cached changes and refreshes the
    // pending-changes bar; cells a command cannot take are skipped.
    void SetEmptyString();
    void SetNull();
    void SetGUID();
    void SetGUID(bool withHyphen, bool isUpperCase);
    void ChangeCellType(libkorInterface::TCMDatasetValueType valueType);
    void DeleteData();
    // Deletes the selected records (or the current one, after asking when
    // the deletion would be posted at once).
    void DeleteRecords();
    // Deletes the values of the cell range.
    void DeleteCells();
    // The grid keys: Insert, Delete, Ctrl+A, Ctrl+C, Ctrl+G, Ctrl+V, F2.
    // Answers whether the key was consumed.
    bool NGridKeyDown(QKeyEvent *event);

    // --- Editor panel (DataEditFrameEditors.cpp) ------------------------------------------
    // Pane types: 0 column statistics, 2 text, 3 JSON, 4 hex, 5 image, 6 web,
    // 8 history; 255 (-1) none. Nothing changes in the JSON view.
    void SetShowActiveEditor(TAssistantEditorType editorType);
    TAssistantEditorType ActiveEditorType() const { return FActiveEditorType; }
    void UpdateEditorTabs();
    void ClampEditorPanelHeight();
    void SetShowEditorMemo(bool value) { offerEditorTab(2, value); }
    void SetShowEditorJson(bool value) { offerEditorTab(3, value); }
    void SetShowEditorHex(bool value) { offerEditorTab(4, value); }
    void SetShowEditorImage(bool value) { offerEditorTab(5, value); }
    void SetShowEditorWeb(bool value) { offerEditorTab(6, value); }
    // The history tab; the pane is made when first offered.
    void SetShowHistory(bool value);
    bool IsShowingHistory() const { return isShowingPane(8); }
    // The tab strip's hide button: every pane hidden, the history and
    // column-statistics tabs withdrawn, the host told.
    void EditorPaneHideButtonClick();
    bool IsShowingEditorMemo() const { return isShowingPane(2); }
    bool IsShowingEditorJson() const { return isShowingPane(3); }
    bool IsShowingEditorHex() const { return isShowingPane(4); }
    bool IsShowingEditorImage() const { return isShowingPane(5); }
    bool IsShowingEditorWeb() const { return isShowingPane(6); }
    // Fills the showing pane with the current cell unless it shows it already.
    void SetEditor(bool compulsory);
    void FocusActiveEditor();
    // F2 of the grid and the record view: the text pane, focused, caret at the end.
    void ShowTextEditorFromView();
    void HideEditorPanel();
    // Opens the value pane on the editor last shown there, the text editor
    // at first.
    void ShowEditorPanel();
    TEECodeLanguage Lexer() const { return FLexer; }
    void SetLexer(TEECodeLanguage value);
    void SetEditorLexer();
    bool AutoLexer = true;
    double EditorRatio() const { return FEditorRatio; }
    // A collapse takes the next lower pixel, an expansion the next higher.
    void SetEditorRatio(double value, bool roundUp = false);
    void ToggleEditorPanelExpanded();
    // --- Show options (DataEditFrameShowOptions.cpp) ------------------------------------
    // The record view's navigation grid; a change outside the record view is
    // ignored, one inside it is remembered for the user (shown when unset).
    bool ShowNavigationGrid() const;
    void SetShowNavigationGrid(bool value);
    static bool StoredShowNavigationGrid();
    // Long text and pictures drawn in the grid's cells.
    bool ShowMemoInGrid() const;
    void SetShowMemoInGrid(bool value);
    bool ShowImageInGrid() const;
    void SetShowImageInGrid(bool value);
    // BFILE cells show their contents in the panes (with a host that fetches them).
    bool PreviewBFile() const { return FPreviewBFile; }
    void SetPreviewBFile(bool value);
    // The last read of the current cell failed: the panes are empty and read-only.
    bool EditorReadFailed() const { return FEditorReadFailed; }
    // Text and JSON pane menu.
    void acUndoMClick();
    void acCutMClick();
    void acCopyMClick();
    void acPasteMClick();
    void acSelectAllMClick();
    void acBeautifyMClick();
    void btImageLoadClick();
    void btImageSaveClick();
    void btImageClearClick();
    // The "..." button of the current cell (grid) or of a record-view field.
    void NGridEditButtonClick();
    // A MongoDB document cell expands or collapses, an array cell opens as
    // a stacked level; other cells are left alone.
    void ExpandCollapseCell();
    void FormViewEditButtonClick(int fieldIndex, QWidget *anchor);
    // The host's foreign-key lookup, opened at a height of the record view
    // (the bottom of the row, in the coordinates of PanelFormViewContainer).
    std::function<void(int y)> PopForeignKeyForm;
    // The "..." button or a double-click of a field with a foreign key:
    // the lookup opens below the row when both host callbacks say so.
    void FormViewForeignClick(int fieldIndex, QWidget *anchor);
    // Record view (DataEditFrameRecordView.cpp).
    bool IsFormEditModified(TDBControlLink *editor) const;
    void ChangeFormColor();
    // The background an editor of the record view shows now; invalid without one.
    QColor FormEditorColor(int fieldIndex) const;
    void FormViewEditFocus();
    void TryFocusOnMain();
    // The popup value editor opened by the last "..." click, while it is open.
    TExEditorForm *ExEditor() const;
    std::function<void(TAssistantEditorType)> OnAssistantEditorChanged;
    std::function<void(bool show, TAssistantEditorType)> OnAssistantEditorShow;
    // The host's cell menu, which it fills from the viewer on every popup:
    // the tree and JSON views show it on a right-click as the grid does.
    void SetCellPopupMenu(QMenu *menu) { FCellPopupMenu = menu; }

    QSplitter *spEditor = nullptr, *spNavigation = nullptr;
    QWidget *PanelEditor = nullptr, *PanelEditorTab = nullptr, *PanelEditorMemo = nullptr,
            *PanelEditorJson = nullptr, *PanelEditorHex = nullptr, *PanelEditorWeb = nullptr;
    TDataEditImageView *PanelEditorImage = nullptr;
    TUnderlineTabControl *FTabControl = nullptr;
    QToolButton *FEditorPaneExpandCollapseButton = nullptr, *FEditorPaneHideButton = nullptr,
                *btShowEditorPanel = nullptr;
    QLabel *laEditorError = nullptr;
    TEEMemo *FMeEditor = nullptr, *FJsonEditor = nullptr;
    TMPHexEditor *hexEditor = nullptr;
    TDataEditWebView *WebBrowser1 = nullptr;
    QMenu *PopupRightClick = nullptr;
    QAction *acUndoM = nullptr, *acCutM = nullptr, *acCopyM = nullptr, *acPasteM = nullptr, *acSelectAllM = nullptr,
            *acLanguageM = nullptr, *acBeautifyM = nullptr, *acLexerAuto = nullptr, *acLexerJSON = nullptr,
            *acLexerHTML = nullptr, *acLexerXML = nullptr, *acLexerCSS = nullptr, *acLexerText = nullptr;
    // The line between Select All and the pane's own entries (Language, Beautify).
    QAction *N3 = nullptr;

    // --- Controls (created by the constructor or DrawPageRecordViewControls) ----------
    TZelmoraGrid *NGrid = nullptr;
    TZelmoraGrid *NavigationGrid = nullptr;
    QWidget *Panel1 = nullptr, *PanelMainClient = nullptr, *PanelGrid = nullptr, *PanelFormViewLeft = nullptr,
            *PanelFormViewGridTop = nullptr,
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
    // Hold-to-scroll of the two arrows.
    TBreadCrumbScroller *FBreadCrumbLeftScroller = nullptr, *FBreadCrumbRightScroller = nullptr;
    TEEMemo *JsonViewMemo() const { return FJsonViewMemo; }
    TDatasetTreeViewFrame *TreeViewFrame() const { return FTreeViewFrame; }
    QLineEdit *edNoOfRows = nullptr, *edNoOfPages = nullptr;
    QCheckBox *cbNoOfRows = nullptr;
    QToolButton *btFirstPage = nullptr, *btPreviousPage = nullptr, *btNextPage = nullptr, *btLastPage = nullptr,
                *btPageSetting = nullptr, *btFirstRecord = nullptr, *btPreviousRecord = nullptr,
                *btNextRecord = nullptr, *btLastRecord = nullptr, *btGridView = nullptr, *btFormView = nullptr,
                *btTreeView = nullptr, *btJsonView = nullptr;
    QLabel *FPostAllMsgLabel = nullptr;
    QPushButton *FPostAllApplyButton = nullptr, *FPostAllCancelButton = nullptr;
    // The bar's text for the pending counts: "3 pending records (Update: 1,
    // Insert: 2)"; empty for none.
    static QString PostAllMessage(int updated, int inserted, int deleted);
    // Form view: the editors, each followed by its "..." button when it has one.
    std::vector<QWidget *> EditArray;
    std::vector<TDBControlLink *> FFormEditors;
    std::vector<TAlignment> AligmentMem;
    QTimer *FetchProgressTimer = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Reads the current cell for the panes; false with a message when the
    // value cannot be read.
    virtual bool ReadEditorValue(TDataEditCellValue &value, QString &error);
    // Whether the editor panel, height pixels of its parent's parentHeight,
    // counts as expanded for the expand/collapse button.
    void showEditorPanelExpanded(bool expanded);
    // The document tree's selected node in the panes, and the panes' text
    // or bytes back into it.
    static bool treeNodeIsBinary(TTreeViewVirtualNestedListDataNode *node);
    void readTreeNodeValue(TDataEditCellValue &value);
    void writeTreeNodeValue(const QByteArray &bytes);
    bool FWritingTreeValue = false;

private:
    // A post starts: the poster's notifications are watched, the grid
    // waits and the dataset is marked busy.
    void beginPost(TCCDataset *dataset);
    void ManipulateDocument(TManipulateDocumentMode mode);
    void ManipulateDocumentSave(TManipulateDocumentMode mode);
    void documentPostDone(quint32 formID, TManipulateDocumentMode mode, int insertedRow);
    void rebuildDisplayAfterDocumentSave(bool moveToLast, bool restoreOrder);
    void updateJsonViewDocument(TManipulateDocumentMode mode);
    QPointer<TManipulateDocumentMONGODBForm> FManipulateDocumentForm;
    TDataEditHistoryPane *FHistoryPane = nullptr;
    bool FJsonViewCurrentBeforeSave = false;
    void buildGridZoom();
    // The grid that zooms in the current view; nil in the tree and JSON views.
    TZelmoraGrid *zoomGrid() const;
    TFieldExpansionInfos *displayedLevelExpansions();
    void recordExpansion(const QString &fieldName, const QStringList &added);
    // Collapses the document name (every one with all) through collapse,
    // keeping the grid and the level's records in step.
    void collapseDocuments(const QString &name, bool all, const std::function<void(TCCDataset *)> &collapse);
    // The field a document command works on (the selected one for nil);
    // false without a displayed dataset.
    bool canRestructure(TField *&field) const;
    void bindDisplay(TCCDataset *dataset);
    void bindingSteps(TCCDataset *dataset);
    void freeDataset(TCCDataset *dataset);
    void unbind();
    int stackIndexOf(TCCDataset *dataset) const;
    QString treeNodePathOfCurrentCell();
    TCCDataset *rootDataset() const { return FCCDatasets.empty() ? nullptr : FCCDatasets.front(); }
    bool hostAlive() const;
    bool autoAppliesSingleChanges() const;
    void runSaveThenAct(const TCUAfterDatasetDoneEvent &done, bool needAsk);
    void setPostAllPanelVisible(bool visible);
    void callDone(bool success, bool usedDataset);
    void postAllApply();
    // The tree view's edits, a replace-all waiting there with them, reach the row.
    void commitTreeEdits();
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
    int FFrozenFetches = 0;
    void FreezeDatasetViews();
    void ThawDatasetViews();
    bool FNeedToUpdateGridView = false;
    bool FNeedToUpdateTreeView = true;
    bool FNeedToUpdateJsonView = true;
    bool FFormViewInitialized = false;
    bool FCanPostAll = true;
    bool FPostHaveError = false;
    bool FNeedToAddRow = false;
    bool FPostRunning = false;
    // The bar's Apply started the running post: the view takes the focus at its end.
    bool FFocusViewAfterPost = false;
    bool FCloseAfterPost = false;
    int FPostAllUnsavedRecords = 0;
    qint32 FCurrentGoToRecord = -1;
    TColPropList FColProps;
    bool FColumnsSettingsLoaded = false;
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

    // Menus, clipboard and cell commands.
    std::vector<TPopupMenuAction> FPopupMenuActionList;
    QPointer<QMenu> FCellPopupMenu;
    bool FCanClose = true;
    void hideDisabledItems(QMenu *menu);
    TField *gridSelectedField() const;
    // Whether the tree view of a MongoDB dataset is shown and its selected
    // nodes allow what can asks.
    bool treeNodesCan(bool mongo, bool (TDatasetTreeViewFrame::*can)() const) const;
    // "Delete Value": a writable grid cell, or tree nodes that can go.
    bool deleteValueRule(bool mongo) const;
    // The page-setting button's hint: documents for MongoDB, records otherwise.
    QString pageSettingHint() const;
    void copyBracket(const std::function<void()> &copy);
    // Puts the text made from the copies' columns and rows on the clipboard.
    void copyTargetsText(const std::function<QString(const QList<qint32> &columns, const QList<qint32> &rows)> &text);
    // Walks the selected cells; visit gets the field and its 0-based row.
    void walkSelectedCells(const std::function<void(TField *field, int rowIndex)> &visit, bool keepFocusedCell);
    void cellCommand(const std::function<void(TField *field, int rowIndex)> &grid,
                     const std::function<void()> &tree, bool formToo, bool keepFocusedCell);
    void restoreVisualRow(const TBookmark &bookmark, int row, int rowCount);
    void setGuidCells(bool formatted, bool withHyphen, bool isUpperCase);
    QString statementsPerRow(const QList<qint32> &rows, bool update);
    // A time-series collection on a server before version 7 deletes by
    // meta field, not one document at a time.
    bool deletesByMetaField() const;
    QPointer<QWidget> FNavigationColumnsPopup;
    // The visibility rule of both grids: the column's remembered entry
    // follows it (created when missing), its width is kept while hidden and
    // frozen columns stay frozen.
    void showHideGridColumn(TZelmoraGrid *grid, TColPropList *colProps, TColumn *column, bool show);
    // The main grid's column of exactly that name; nil when none.
    TColumn *gridColumnNamed(TZelmoraGrid *grid, const QString &name) const;
    // Shows or hides a column at a width (its own for a width below 0): a
    // hidden column takes no room and keeps its width for the next showing.
    static void placeColumn(TZelmoraGrid *grid, TColumn *column, bool visible, int width);
    // The parts the constructor builds, in its order.
    void buildRecordNavigation();
    QWidget *buildMainSplitters();
    void buildPostAllPanel(QWidget *panelMain);
    void buildBreadCrumbView();
    void buildMainGrid();
    void applyGridOptions();
    void buildOtherViews();
    void buildBottomBar();
    void buildTimers();
    void buildColumnList();
    void showBreadCrumbArrows();
    void fillColumnList(const QString &filter);
    void columnListItemChanged(QListWidgetItem *item);
    // The columns of the listed (or the selected) entries shown or hidden.
    void showListedColumns(bool show, bool highlightedOnly);
    void showFieldAt(int columnIndex, bool show);
    void setColumnListItemChecked(const QString &name, bool checked);
    // Rebuilds the record view over the new columns and repaints the grid.
    void afterColumnVisibilityChange();
    // The same after a change of the navigation grid's columns, whose shown
    // columns then share its width.
    void afterNavigationColumnsChange();
    // Both grids and the record view show the fields in one order: a column
    // moved in one grid moves in the other, and the record view follows.
    void followColumnMoves();
    // The statistics diagram's menu: "Go to Column" (action type 2) shows
    // the column its item names and goes to it; any other action is the
    // profiling library's own.
    bool DataStatControlCustomRightClickMenu(qint32 actionType, void *actionPtr);
    void followColumnOrder(TZelmoraGrid *leader, TZelmoraGrid *follower);
    void gridColumnMoved(TZelmoraGrid *grid);
    int FColumnOrderLock = 0;
    bool columnListKeyPress(QKeyEvent *key);
    bool columnFilterKeyPress(QKeyEvent *key);
    bool rowIdHiddenForConnection() const;
    QString FOldFilterText;
    QAction *FFilterClearAction = nullptr;
    bool FFillingColumnList = false;
    void addCellValueActions(QMenu *menu, libkorInterface::TCMDatasetValueType valueType);
    QAction *addMenuAction(QMenu *menu, const QString &caption, bool enabled, TPopupMenuAction action);
    void addUuidActions(QMenu *menu, TCCDataset *dataset, TViewMode mode, bool mongo, TField *field, bool setRule);
    void addValueTypeMenu(QMenu *menu, libkorInterface::TCMDatasetValueType valueType, bool typeRule);
    void addDocumentActions(QMenu *menu, bool cellMenu);
    // The value type the selected grid cells share; none when they differ.
    std::optional<libkorInterface::TCMDatasetValueType> selectionValueType();
    bool pasteRows(bool checking, const TPasteSource &source, const TPasteTarget &target);
    void deleteSelectedRecords(TCCDataset *dataset);
    bool confirmRecordDelete(TCCDataset *dataset);
    bool readPasteSource(const QMimeData *mime, TPasteSource &source);
    TPasteTarget pasteTargetFor(TCCDataset *dataset, const TPasteSource &source, int offset);
    void pasteOneValue(TCCDataset *dataset, const QMimeData *mime, const TPasteSource &source);
    // Find and replace.
    void buildSearchBar();
    // The handler of the showing view, attached and set up; nil in the tree view.
    TSearchBar2Handler *activateSearchHandler();
    void applyReplacePermission(TSearchBar2Handler *handler);
    void searchBarFollowView();
    void searchBarAfterBinding();
    void afterSearchHandler();
    TSearchBar2Frame *FSearchBarFrame = nullptr;
    TSearchBar2HandlerForDataEdit *FSearchBar2HandlerForGridViewAndFormView = nullptr;
    TSearchBar2HandlerForEEMemo *FSearchBar2HandlerForJsonView = nullptr;
    TSearchBar2HandlerForMemoAndTreeView *FSearchBar2HandlerForTreeView = nullptr;
    std::unique_ptr<TFetchingOverlay> FFetchingOverlay;
    // Tells the host's status bar of every data and state change of the
    // shown dataset (a record reached by the wheel, the navigator or code).
    class TStatusDataLink;
    std::unique_ptr<TStatusDataLink> FStatusDataLink;
    QElapsedTimer FFetchProgressStart;
    void fetchProgressTick();
    void fetchProgressEnded();
    bool FOverlayShownByFetch = false;
    // Editor panel.
    void buildEditorPanel(QWidget *parent);
    void buildEditorMenu();
    void offerEditorTab(int index, bool value);
    bool isShowingPane(int type) const;
    QWidget *paneOf(int type) const;
    void fillTextEditor(TEEMemo *editor, const QByteArray &text, bool readOnly);
    void meEditorChange(TEEMemo *editor);
    void hexEditorChange();
    bool meEditorKeyDown(QKeyEvent *event);
    void editorReadFailed(const QString &error);
    bool currentCellPosition(int &recNo, int &column) const;
    void formEditorEvent(TDBControlLink *editor, QEvent *event);
    bool formEditorKeyDown(TDBControlLink *editor, QKeyEvent *key);
    bool formViewWheel(QWheelEvent *event);
    void mirrorFormEditIntoPanes(TDBControlLink *editor);
    // The field of the current cell when an edit may go into it; nil otherwise.
    TField *editableCurrentField() const;
    void writeEditorText(const QString &text);
    void writeEditorBytes(const QByteArray &bytes);
    void openExEditor(TField *field, int fieldIndex, const QRect &cellRect, const QPoint &bottomLeft);
    // Whether the popup value editor takes the field (column index fieldIndex).
    bool hasExEditor(TField *field, int fieldIndex) const;
    TAssistantEditorType FActiveEditorType = 2;
    double FEditorRatio = 0.4;
    double FEditorLastExpandedRatio = 0.8;
    double FEditorLastCollapsedRatio = 0.4;
    // What the button or a drag of the splitter last made of the panel; the
    // height alone cannot tell where the panel's content keeps it high.
    bool FEditorExpanded = false;
    bool FTreeEmptyDatasetEditing = false;
    int FOldRow = -1, FOldCol = -1;
    bool FEditorMemoSeted = false, FEditorHexSeted = false, FEditorImageSeted = false, FEditorWebSeted = false,
         FEditorJsonSeted = false;
    bool FEditorReadFailed = false;
    bool FFillingEditor = false;
    QByteArray FMS;
    TEECodeLanguage FLexer = CodeNone;
    bool FPreviewBFile = false;
    // The cell the text and hex panes were filled from: an edit there is
    // written to that cell, even when the selection moved before the write.
    int FEditorTargetRecNo = -1, FEditorTargetCol = -1;
    QPointer<QWidget> FExEditor;
    // The size the user last gave the set editor; -1 until one closes.
    int FExEditorWidth = -1, FExEditorHeight = -1;
    // Data profiling.
    void *FCSDataProfiling = nullptr;
    TZDPContext *FZDPContext = nullptr;
    QHash<QString, TZDPDiagramControl *> FHeaderControls;
    // The displayed fields' names when the diagrams were last made, in
    // field order: the columns the job's figures speak of.
    QStringList FProfiledFieldNames;
    // The job's column whose statistics belong to the current field; -1
    // when the job has none under that field's name.
    int profiledStatisticsColumn() const;
    TZDPDiagramControl *FDataStatControl = nullptr;
    TDataProfilingNotifications *FProfilingNotifications = nullptr;
};
