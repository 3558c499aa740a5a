// TChartsChartDesignForm: the window in which one chart of an open workspace
// is designed, a tab of the workspace window. It holds no chart data: the
// chart lives in the core library and is read and changed through the facade
// with two handles, the workspace's form service and the chart; the charts
// library draws the chart into a diagram view in the middle.
//
// Three columns: the data source and its fields on the left, the chart in
// the middle (header strip, filter pane, chart-type strip, field wells,
// diagram, notification bars), the information pane on the right.
//
// Opening: the workspace window creates the designer and calls PrepareShow
// before the first show. A prepare thread waits for that show, then on the
// main thread the chart-type strip is filled and the controls are switched
// off, a thread opens the chart design in the core library, and the last
// step switches the controls on again and shows the diagram when the design
// opened. Every queued step checks that the window is still alive.
#pragma once

#include "DockableBaseForm.h"
#include "WorkspaceDesignerTabs.h"
#include "libkorInterface.h"

#include <QColor>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCCZelmora;
class TCMChartsChart;
class TChartsInfoStatusPanel;
class TChartsHeaderInfoPanel;
class TControlFrame;
class TInfoPage;
class TInfoPageControlFrame;
class TCollectionStripPanel;
class TFilterNestedListFrame;
class TSortNestedListFrame;
class TNotificationBar;
class TVFContext;
class TVFView;
struct TVFDiagramRightClickParam;

// The settings key of the workspace windows' designers.
inline constexpr char ChartsWorkspaceRegistryKey[] = "Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace";

// A wrapper over the charts library's workspace context, which that library
// made and keeps: the wrapper never frees it.
std::unique_ptr<TVFContext> AdoptVFContext(void *contextHandle);

// A data source as the combo lists it.
struct TDataSourceItem {
    QString Text;
    void *Handle = nullptr;
};
// Natural order of the texts (a9 before a10), without regard to case; equal
// texts keep their order.
void SortDataSourceItems(QList<TDataSourceItem> &items);
// The text of a data source with changes to apply: the pending mark goes
// inside a closing bracket, else in brackets of its own.
QString PendingDataSourceText(const QString &name);

class TOverlayDialogPanel;

class TChartsChartDesignForm : public TDockableBaseForm, public IWorkspaceDesigner {
    Q_OBJECT
public:
    explicit TChartsChartDesignForm(QWidget *AOwner = nullptr);
    ~TChartsChartDesignForm() override;

    // VFContext is the charts library's workspace context (a diagram-library
    // context), VFDiagramHandle the chart's diagram; either may be nil, and
    // then the window shows no diagram.
    void PrepareShow(TVFContext *VFContext, void *VFDiagramHandle, void *ChartHandle, void *WorkspaceDesignFormHandle);

    // IWorkspaceDesigner
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return TChartsObjectKind::Chart; }
    void *ObjectHandle() const override { return FChartHandle; }
    QString Caption() const override;
    QWidget *DesignerStatusBar() override;
    // The workspace window's View menu shows the designer's own.
    QList<QAction *> ObtainViewActions() override { return ObtainViewActionClients(); }

    // The chart-type strip.
    TCollectionStripPanel *ChartTypePanel() const { return FChartTypePanel; }
    qint32 CurrentChartType() const { return FCurrentChartType; }
    void SetupChartTypePanel(qint32 chartType);
    void SelectChartTypeButton(qint32 chartType);
    void ChartTypeItemClick(int value);
    void UpdateChartType(qint32 chartType);

    // The data-source choice and the fields tree.
    void RefreshDataSourceList();
    // The same list, with the pending mark on data sources that have changes
    // to apply.
    void RefreshDataSourcePendingStatus();
    void UpdateDataSourceControls();
    void UpdateInvalidDataSourceIndicator(void *dataSource);
    void ShowFieldTreeLoading();
    // Fetches the selected data source's fields on a thread and shows them.
    void FetchAndRefreshFieldTreeInThread(bool EnableDisableControls, bool NotifyActionBeginEnd);
    // nil empties the tree.
    void RefreshFieldTree(const QList<void *> *fields);
    void cbDataSourceChange();
    // The selected data source; nil for none.
    void *ObtainDataSourceHandle() const;
    QComboBox *DataSourceCombo() const { return cbDataSource; }
    QTreeWidget *FieldsTree() const { return vtFields; }
    QToolButton *DesignDataSourceButton() const { return btDesignDataSource; }
    QLabel *InvalidDataSourceImage() const { return imInvalidDataSource; }
    // The saved order of the fields (0 default, 1 ascending, 2 descending).
    static quint32 LoadColumnsSortType();

    // The busy state around every background operation.
    void DisableControls();
    void EnableControls();
    // Whether the sort commands are on (off while the chart is a treemap).
    bool SortEnabled() const { return FSortEnabled; }

    // The pane widths, kept in the settings in pixels and in milli-points;
    // the milli-point value wins.
    void LoadPaneSizes();
    void SavePaneSizes();
    int LeftPaneWidth() const;
    int RightPaneWidth() const;
    void SetPaneWidths(int left, int right);

    QString StatusCap() const { return FStatusCap; }
    QString TitleCap() const { return FTitleCap; }
    void UpdateTitleCaption();
    void UpdateCaption();
    // The prepare chain has run to its end.
    bool IsReady() const { return FReady; }
    bool IsDiagramShown() const;
    TVFView *DiagramView() const { return FVFView; }
    QWidget *ChartTypeHost() const { return plChartType; }
    QWidget *LeftPane() const { return plLeft; }
    QWidget *RightPane() const { return plRight; }
    // The host of the field wells (plSetting).
    QWidget *SettingHost() const { return plSetting; }

    // --- GB: data filter, display filter and sort panes, pending changes ---
    void *FormServiceHandle() const { return FWorkspaceDesignFormHandle; }
    // Field lists of the editors (worker thread; nothing without a data
    // source selected).
    void RefreshDataFilterFieldList();
    void RefreshDisplayFilterFieldList();
    void RefreshSortFieldList();
    // The values a filter editor offers for a field: the field's sample
    // values in the chart's data source, then the sorted identifiers of the
    // workspace's parameters. Blocking (worker thread); the caller owns the
    // list.
    QStringList *ObtainFilterSampleValueList(const QString &FieldName) const;
    // Load an editor from the chart's list.
    void LoadDataFilterFrame();
    void LoadDisplayFilterFrame();
    void LoadSortFrame();
    void RefreshDataFilterFrame(bool Validate);
    void RefreshDisplayFilterFrame(bool Validate);
    void RefreshSortFrame(bool Validate);
    void RefreshAndValidateFilterSortFrame();
    // Validity and pending flags of the chosen lists, fetched on a worker
    // thread; DoneAction runs after them (never when no list is chosen).
    void UpdateSQLCriteriaValidStatusAndPendingStatus(bool UpdateDataFilter, bool UpdateDisplayFilter,
                                                      bool UpdateSort, std::function<void()> DoneAction);
    void UpdateDataFilterStatus(std::function<void()> DoneAction = {});
    void UpdateDisplayFilterStatus(std::function<void()> DoneAction = {});
    void UpdateSortStatus(std::function<void()> DoneAction = {});
    void UpdateHeaderViewPendingApplyStatus();
    void UpdatePendingStatus();
    void UpdateFilterSortToolBarStates();
    void DataFilterFrameChanged(QObject *Sender);
    void DisplayFilterFrameChanged(QObject *Sender);
    void SortFrameChanged(QObject *Sender);
    void ShowDataFilterPane(bool Show);
    void ShowDisplayFilterPane(bool Show);
    void ShowSortPane(bool Show);
    void ApplyChanges();
    void DiscardPendingChanges();
    void RefreshData();
    TFilterNestedListFrame *DataFilterFrame() const { return FDataFilterNestedListFrame; }
    TFilterNestedListFrame *DisplayFilterFrame() const { return FDisplayFilterNestedListFrame; }
    TSortNestedListFrame *SortFrame() const { return FSortNestedListFrame; }
    TChartsInfoStatusPanel *InfoStatusPanel() const { return FInfoStatusPanel; }
    QWidget *FilterPane() const { return plFilter; }
    bool DataFilterIsValid() const { return FDataFilterIsValid; }
    bool DisplayFilterIsValid() const { return FDisplayFilterIsValid; }
    bool SortIsValid() const { return FSortIsValid; }

    // The tool-bar state mask from the lists' states (invalid, else edited
    // while the chart has changes to apply, else applied when the list
    // holds conditions in use).
    struct TCriteriaPaneState {
        bool Valid = true;
        bool Pending = false;
        bool InUse = false;
    };
    static quint16 FilterSortToolBarMask(bool ChartPending, const TCriteriaPaneState &DataFilter,
                                         const TCriteriaPaneState &DisplayFilter, const TCriteriaPaneState &Sort);

    // The field range dialog for a field of a well, modal; its modal result.
    // The field actions "Add Range" and "Edit Range" call this.
    int ShowFieldRangeDialog(qint32 MetricIndex, qint32 FieldIndex, const QString &FieldName, bool IsAddRange);

    Q_INVOKABLE void OnChartsObjectDirtyStatusChanged(QObject *observer, const QString &notificationName,
                                                      void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsSQLCriteriaChanged(QObject *observer, const QString &notificationName, void *subject,
                                                void *ccUserInfo, void *uiUserInfo);
    // --- end GB ---

    // An undo or redo puts back a whole state of the workspace and tells
    // nothing more specific: the strip, the wells and the panes are read
    // from the chart as it now is.
    Q_INVOKABLE void OnChartsObjectUndoContentUpdated(QObject *observer, const QString &notificationName,
                                                      void *subject, void *ccUserInfo, void *uiUserInfo);

    // --- GA: field wells ---
    class TChartFieldWells *FieldWells() const { return FFieldWells; }
    void RefreshMetricFrameLayout();
    void RefreshMetricFrameItems();
    // --- end GA: field wells ---

    // The theme step: the panels, the strip and the wells take the dark
    // theme's colour, or the window colour in the light theme.
    void ApplyTheme() override;
    // The strip's focus-mode button follows the mode.
    void FocusModeChanged() override;

    // --- the information pane: the chart's property panel and what the
    // chart uses and what uses it ---
    // Open the designer of a data source or a dashboard (the workspace
    // window's handlers); the handle is the object's.
    std::function<void(void *DataSourceHandle)> FOnDesignDataSourceEvent;
    std::function<void(void *DashboardHandle)> FOnDesignDashboardEvent;
    // Sends an edit the property panel still holds to the core library.
    void PostPendingChanges() override;
    // The chart's name, type and icon in the header of the pane.
    void RefreshChartHeaderInfo();
    // Both relation trees from the relations last fetched.
    void RefreshObjectRelationTrees();
    // The designer of the object selected in the active relation tree.
    void OpenRelationObject();
    // Rebuilds the relation trees' context menu for the selected object.
    void DependencyTreeMenuPopup();
    // The design-data-source button: the selected data source's designer.
    void btDesignDataSourceClick();
    TControlFrame *ControlFrame() const { return FControlFrame; }
    TInfoPageControlFrame *InfoPageControl() const { return plInfoPageControl; }
    TChartsHeaderInfoPanel *ChartHeaderInfoPane() const { return FChartHeaderInfoPane; }
    TInfoPage *PropertiesPage() const { return FGeneralInfoPane; }
    TInfoPage *UsingPage() const { return FVTUsingInfoPane; }
    TInfoPage *UsedByPage() const { return FVTUsedByInfoPane; }
    QTreeWidget *UsingTree() const { return FVTUsing; }
    QTreeWidget *UsedByTree() const { return FVTUsedBy; }
    QMenu *DependencyTreeRightClickMenu() const { return FDependencyTreeRightClickMenu; }
    QLabel *PropertiesLoadingLabel() const { return laChartPropertiesLoading; }

    // Notification handlers (posting thread; the window is changed only in
    // what they queue).
    // The property panel asks for the palette picker or the text editor of
    // one of its controls; the workspace window holding the designer opens it.
    Q_INVOKABLE void OnChartsControlFrameShowColorPalette(QObject *observer, const QString &notificationName,
                                                          void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsControlFrameShowEditor(QObject *observer, const QString &notificationName, void *subject,
                                                    void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsChartDataSourceChanged(QObject *observer, const QString &notificationName, void *subject,
                                                    void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectRelationFetched(QObject *observer, const QString &notificationName, void *subject,
                                                   void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectNameChanged(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);
    // The header names the chart's new type (the wells follow the type on
    // their own).
    Q_INVOKABLE void OnChartsChartTypeChanged(QObject *observer, const QString &notificationName, void *subject,
                                              void *ccUserInfo, void *uiUserInfo);

    // Fields tree order and filter, notification bars, chart view
    // menu, the rest of the notifications ---
    // The saved order of the fields read again; the matching "Item Order"
    // entry is checked.
    quint32 LoadColumnsSortTypeActions();
    // An "Item Order" entry: saves the order and tells the core library,
    // which answers with "ChartsFieldSortTypeChanged".
    void ColumnsSortByExecute(quint32 order);
    QMenu *FieldsPopupMenu() const { return PopupMenuFields; }
    QAction *ColumnsSortByAction(quint32 order) const;
    QLineEdit *FieldsTextFilter() const { return beTextFilter; }
    void ShowFieldsTextFilter();
    void ApplyFieldsTextFilter();

    // The error bar: a message with an optional link and buttons, each
    // button running its core-library action; an empty message hides it.
    using TNotificationBarActionList = QList<QPair<QString, void *>>;
    void UpdateNotificationBarError(const QString &AMessage, const QString &AUrl, const QString &AUrlCaption,
                                    const TNotificationBarActionList *AActionList) override;
    void CloseNotificationBarError() override;
    // The overlay dialog over the designer: made on first use and kept; its
    // button runs AButtonOnClick and then closes it.
    void ShowOverlayDialog(const QString &title, const QString &msg, int iconID, const QString &AButtonCaption,
                           std::function<void()> AButtonOnClick = {}) override;
    // Hides the overlay when it exists and may close.
    void CloseOverlayDialog() override;
    bool IsShowingOverlayDialog() const override;
    TOverlayDialogPanel *OverlayDialog() const { return FOverlayDialog; }
    TNotificationBar *NotificationBarError() const { return FNotificationBarError; }
    TNotificationBar *NotificationBarCompatible() const { return FNotificationBarCompatible; }
    TNotificationBar *NotificationBarNoData() const { return FNotificationBarNoData; }
    QWidget *NotificationBarErrorPanel() const { return plNotificationBarError; }
    QWidget *NotificationBarCompatiblePanel() const { return plNotificationBarCompatible; }
    QWidget *NotificationBarNoDataPanel() const { return plNotificationBarNoData; }
    // How many of the chart's data fetches have reached the window.
    int ChartDataFetchedCount() const { return FChartDataFetchedCount; }
    // The bars in the order they stand, top first.
    QList<QWidget *> NotificationBarOrder() const;

    // The chart view's context menu, as the core library lists it.
    void DiagramRightClickMenu(const TVFDiagramRightClickParam &Param);
    void RightClickMenuItemClick(QAction *Item);
    // The colour picker of a colour entry; true when the colour was picked
    // and differs (colour as 0x00BBGGRR).
    bool PickRightClickMenuColor(quint32 &Color);
    // The picker the chart view's colour entries use; tests replace it.
    std::function<bool(quint32 &Color)> FPickColor;
    // The colours of one of the workspace's palettes.
    QList<QColor> ColorSeriesValues(quint32 index) const;
    QMenu *RightClickMenu() const { return FRightClickMenu; }

    Q_INVOKABLE void OnChartsDataSourceBeginOperation(QObject *observer, const QString &notificationName,
                                                      void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceEndOperation(QObject *observer, const QString &notificationName,
                                                    void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceModeChanged(QObject *observer, const QString &notificationName, void *subject,
                                                   void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectValidityChanged(QObject *observer, const QString &notificationName, void *subject,
                                                   void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectAdded(QObject *observer, const QString &notificationName, void *subject,
                                         void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectDeleted(QObject *observer, const QString &notificationName, void *subject,
                                           void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsChartDataFetched(QObject *observer, const QString &notificationName, void *subject,
                                              void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsChartCompatibleStateChanged(QObject *observer, const QString &notificationName,
                                                         void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsFieldSortTypeChanged(QObject *observer, const QString &notificationName, void *subject,
                                                  void *ccUserInfo, void *uiUserInfo);
    // The data source whose operations this window hears of (nil: none yet).
    void *ObservedDataSource() const { return FObservedDataSource; }
    // How many queued steps have freed what their handler packed for a
    // window already gone.
    static int DroppedPackedSteps();
    // How often a data-source notification reached this window.
    int DataSourceNotificationsHeard(const QString &notificationName) const;
    // The workspace window's store of dialog layouts, handed on to the field
    // range dialog; nil for none.
    class TChartsFormSessionInfoSaveLoadManager *FormSessionInfoSaveLoadManager = nullptr;
    // --- the window's commands, main menu bar and status bar ---
    // The command of that name ("acSave"); nil for an unknown name.
    QAction *CommandAction(const char *name) const;
    QMenuBar *MainMenuBar() const { return ActionMainMenuBar; }
    QMenu *ViewMenu() const { return FViewMenu; }
    // Refresh Data enabled as the header strip offers it, then the View
    // menu's entries.
    QList<QAction *> ObtainViewActionClients();
    // What opening a menu of the bar does: the workspace window's save and
    // undo states, the filter toggles' states, the Window menu.
    void ActionMainMenuBarEnterMenuLoop();
    // The View menu's checks, enabled states and the focus-mode entry as the
    // header strip and the window stand.
    void FollowViewMenu();
    // Sorting on or off (off for a treemap): the header strip's toggle and
    // the window's command; the sort pane closes when it goes off.
    void SetSortEnabled(bool enabled);
    QToolButton *StatusBarPresentButton() const { return btStatusBarPresent; }
    QToolButton *LeftPanelButton() const { return btLeftPanel; }
    QToolButton *TopPanelButton() const { return btTopPanel; }
    QToolButton *RightPanelButton() const { return btRightPanel; }
    // The pane toggles: the data source on the left, the chart types and
    // field wells at the top, the properties on the right. Hiding the top
    // closes an open sort pane; the filter panes stay.
    void acShowLeftPanelExecute();
    void acShowTopPanelExecute();
    void acShowRightPanelExecute();
    // Presents the chart alone, in its own one-page dashboard, in the
    // presentation window (or fronts the one that is open).
    void acPresentExecute();
    // The window's keys, seen before the focused control: true when taken.
    // Nothing is taken while a presentation is open. The criteria keys
    // (Space, End, Home, Up, Down, Delete; Ctrl+A, Ctrl+C, Ctrl+V) go to the
    // first open filter or sort pane whose list is active.
    bool FormKeyDown(QKeyEvent *event);

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void DoShow() override;
    void FormClose(TCloseAction &Action) override;
    void FormDestroy() override;

private:
    void BuildLeftPanel();
    void BuildClientPanel();
    void BuildChartTypeStrip();
    void AttachDiagramView(TVFContext *VFContext, void *VFDiagramHandle);
    void ObserveChart(TCCZelmora *core, void *ChartHandle, void *WorkspaceDesignFormHandle);
    void ObserveWorkspaceCharts(void *WorkspaceDesignFormHandle);
    void StartPrepareThread(qint32 chartType);
    struct TShowEvent;
    bool ForwardKeyToCriteria(QKeyEvent *event);
    void SetupControls();
    void PrepareChainShown(qint32 chartType);
    void PrepareChainOpened(bool opened);
    void fillDataSourceCombo(bool withPendingMarks);
    void SetupFieldsTreeExtras();
    void SetupNotificationBars();
    // Shows or hides a bar's panel; a shown one moves to the top of the bars.
    void ShowNotificationBar(QWidget *Panel, bool Show);
    void ObserveDataSource(void *DataSource);
    QMenu *PopupMenuFields = nullptr;
    QAction *acColumnsSortByDefault = nullptr;
    QAction *acColumnsSortByAsc = nullptr;
    QAction *acColumnsSortByDesc = nullptr;
    QLineEdit *beTextFilter = nullptr;
    QWidget *plNotificationBars = nullptr;
    QWidget *plNotificationBarsTop = nullptr;
    QWidget *plNotificationBarError = nullptr;
    QWidget *plNotificationBarCompatible = nullptr;
    QWidget *plNotificationBarNoData = nullptr;
    int FChartDataFetchedCount = 0;
    TNotificationBar *FNotificationBarError = nullptr;
    TOverlayDialogPanel *FOverlayDialog = nullptr;
    TNotificationBar *FNotificationBarCompatible = nullptr;
    TNotificationBar *FNotificationBarNoData = nullptr;
    QMenu *FRightClickMenu = nullptr;
    void *FObservedDataSource = nullptr;
    void DataSourceNotificationHeard(const char *notificationName);
    mutable std::mutex FHeardLock;
    QHash<QString, int> FHeard;
    void SetupCommands();
    void BindCriteriaCommands();
    void SetupStatusBarLayout();
    void LoadStatusBarGlyphs(bool dark);
    QHash<QString, QAction *> FCommandActions;
    QMenuBar *ActionMainMenuBar = nullptr;
    QMenu *FViewMenu = nullptr;
    QMenu *FWindowMenu = nullptr;
    QAction *FFocusModeSeparator = nullptr;
    QLabel *laStatusPanel0 = nullptr;
    QWidget *plLayout = nullptr;
    QToolButton *btStatusBarPresent = nullptr;
    QToolButton *btLeftPanel = nullptr;
    QToolButton *btTopPanel = nullptr;
    QToolButton *btRightPanel = nullptr;

    std::shared_ptr<TShowEvent> FPrepareShowEvent;
    void *FChartHandle = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
    TVFView *FVFView = nullptr;
    std::unique_ptr<TCMChartsChart> FChart;
    void *FDashboardHandleForPresent = nullptr;
    void *FDataSourceHandle = nullptr;
    qint32 FCurrentChartType = -1;
    QString FStatusCap;
    QString FTitleCap;
    bool FReady = false;
    bool FSortEnabled = true;

    QSplitter *FColumns = nullptr;
    QWidget *plLeft = nullptr;
    QWidget *plClient = nullptr;
    QWidget *plRight = nullptr;
    QWidget *plHeaderView = nullptr;
    QWidget *plFilter = nullptr;
    QSplitter *FFilterSplitter = nullptr;
    // The criteria pane's height when it was last hidden; 0 before.
    int FFilterHeight = 0;
    // Under the criteria pane: the chart types, the wells and the chart.
    QWidget *plClientBody = nullptr;
    QWidget *plChartType = nullptr;
    QWidget *plSetting = nullptr;
    // 1-pixel lines under the header strip, the chart types and the wells.
    QWidget *plHeaderViewBorder = nullptr;
    QWidget *plChartTypeBorder = nullptr;
    QWidget *plSettingBorder = nullptr;
    QWidget *plBottom = nullptr;
    QWidget *plDiagram = nullptr;
    QWidget *plDataSource = nullptr;
    QLabel *laDataSource = nullptr;
    QLabel *imInvalidDataSource = nullptr;
    QComboBox *cbDataSource = nullptr;
    QToolButton *btDesignDataSource = nullptr;
    QTreeWidget *vtFields = nullptr;
    QStatusBar *TntStatusBar1 = nullptr;
    TCollectionStripPanel *FChartTypePanel = nullptr;

    // --- GB: panes (private) ---
    void SetupCriteriaPanes();
    void ToggleCriteriaPane(QObject *Sender);
    void ShowCriteriaPane(QWidget *Editor, bool Show);
    TFilterNestedListFrame *FDataFilterNestedListFrame = nullptr;
    TFilterNestedListFrame *FDisplayFilterNestedListFrame = nullptr;
    TSortNestedListFrame *FSortNestedListFrame = nullptr;
    TChartsInfoStatusPanel *FInfoStatusPanel = nullptr;
    bool FDataFilterIsValid = true;
    bool FDisplayFilterIsValid = true;
    bool FSortIsValid = true;
    // --- end GB: panes (private) ---

    // --- the information pane (private) ---
    void SetupInfoPane();
    void CreatePropertyPanel(void *ControlDescription);
    // Asks the core library for the chart's relations; they come back as
    // "ChartsObjectRelationFetched".
    void FetchObjectRelations();
    void ReleaseObjectRelationTrees();
    void ChartDataSourceChanged(void *dataSourceRef);
    QTreeWidgetItem *SelectedRelationItem() const;
    TInfoPageControlFrame *plInfoPageControl = nullptr;
    QWidget *plChartProperties = nullptr;
    QLabel *laChartPropertiesLoading = nullptr;
    QWidget *plProperties = nullptr;
    TControlFrame *FControlFrame = nullptr;
    TChartsHeaderInfoPanel *FChartHeaderInfoPane = nullptr;
    TInfoPage *FGeneralInfoPane = nullptr;
    TInfoPage *FVTUsingInfoPane = nullptr;
    TInfoPage *FVTUsedByInfoPane = nullptr;
    QTreeWidget *FVTUsing = nullptr;
    QTreeWidget *FVTUsedBy = nullptr;
    QMenu *FDependencyTreeRightClickMenu = nullptr;
    libkorInterface::STChartsObjectRelationNode FObjectRelationUsingNode{};
    libkorInterface::STChartsObjectRelationNode FObjectRelationUsedByNode{};
    // --- end the information pane (private) ---

    // --- GA: field wells (private) ---
    void SetupFieldWells();
    class TChartFieldWells *FFieldWells = nullptr;
    // --- end GA: field wells (private) ---
};
