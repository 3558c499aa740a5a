// TChartsDashboardDesignForm: the window in which one dashboard of an open
// workspace is laid out, hosted in a tab of the workspace window.
//
// The window keeps no dashboard data: the dashboard lives in the core
// library, its pages in the charts library. It shows the current page on a
// canvas (a diagram view on the workspace's charts-library context), the
// pages as a vertical list on the left and, above the canvas, the strip of
// the workspace's charts that can be placed on the page.
//
// Every page command is one call into the charts library; the outcome comes
// back as "ChartsDashboardPageDiagramListChanged", whose handler rebuilds
// the page list and shows the page the library names. The chart list is
// fetched from the core library with the current filter and sort.
//
// Opening: PrepareShow builds the canvas and starts the slow part on a
// thread-centre thread; the completion step runs on the main thread only
// while the window still exists.
#pragma once

#include "DockableBaseForm.h"
#include "KorInterface.h"
#include "MeruAbi.h"
#include "RightClickMenuBuilder.h"
#include "TarnAbi.h"
#include "WorkspaceDesignerTabs.h"
#include "libkorInterface.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QSplitter;
class QComboBox;
class QLabel;
class QMenuBar;
struct TShortCutSheet;
class QPlainTextEdit;
class TChartContainer;
class TChartsHeaderInfoPanel;
class TChartsInfoStatusPanel;
class TControlFrame;
class TCustomDropTarget;
class TNotificationBar;
class TZDrawObjectListFrame;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;
class TVFContext;
class TVFView;
class TZelmoraCollectionFrame;
class TZelmoraCollectionItem;


class TChartsDashboardDesignForm : public TDockableBaseForm, public IWorkspaceDesigner
{
    Q_OBJECT

public:
    // The tool and status strip above the canvas.
    TChartsInfoStatusPanel *InfoStatusPanel() const { return FInfoStatusPanel; }
    explicit TChartsDashboardDesignForm(QWidget *AOwner = nullptr);
    ~TChartsDashboardDesignForm() override;

    // ---- IWorkspaceDesigner
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return TChartsObjectKind::Dashboard; }
    void *ObjectHandle() const override { return FDashboardHandle; }
    QString Caption() const override { return FTitleCap; }
    QList<QAction *> ObtainViewActions() override { return ObtainViewActionClients(); }
    QWidget *DesignerStatusBar() override;

    // Opens the dashboard: VFContext is the workspace's charts-library
    // context, VFDiagramHandle the dashboard's diagram.
    void PrepareShow(TVFContext *VFContext, void *VFDiagramHandle, void *DashboardHandle,
                     void *WorkspaceDesignFormHandle);

    // Makes a page the shown one and selects it in the page list.
    void SetActivePage(void *ADiagram) override;

    // Raised after page edits and charts placed.
    std::function<void(QObject *Sender)> FOnControlChange;
    // Open the designer of a chart or a data source (the workspace window's
    // handlers).
    std::function<void(void *ChartHandle)> FOnDesignChartEvent;
    std::function<void(void *DataSourceHandle)> FOnDesignDataSourceEvent;

    // ---- page commands
    void acNewPageExecute();
    void acDuplicatePageExecute();
    void acDeletePageExecute();
    // Adapts the page list popup to where it opened: on a tile or on the
    // list's blank area.
    void PopupMenuPageListPopup(bool OnTile);

    // ---- chart list
    void ShowChartList(bool Visible);
    void RefreshChartList(bool RebuildFrame);
    void UpdateChartListFilterBar();
    // The four filter and sort menus, filled as they are when opened.
    void FillChartKindMenu();
    void FillDataSourceMenu();
    void FillChartTypeMenu();
    void FillSortTypeMenu();
    // Applying a menu choice; items from elsewhere and the value already
    // chosen are ignored.
    void ChartKindMenuItemClick(QAction *Item);
    void DataSourceMenuItemClick(QAction *Item);
    void ChartTypeMenuItemClick(QAction *Item);
    void SortTypeMenuItemClick(QAction *Item);
    void acAddChartToDashboardExecute();
    void acEditChartExecute();
    QString ChartListObtainNoItemMsg() const;
    // The search at the right end of the filter bar: the button opens the
    // box; typing narrows the tiles to the charts whose name holds the text
    // (300 ms after the last key); the box's button or Esc clears the text,
    // and on an empty box closes the search.
    void btSearchClick();
    void beSearchRightButtonClick();
    void tiSearchTimer();
    bool ChartListSearchMatches(const QString &ChartName) const;
    QLineEdit *SearchBox() const { return beSearch; }
    QToolButton *SearchButton() const { return btSearch; }

    // ---- state read by the workspace window and tests
    void *DVDashboardHandle() const { return FDVDashboardHandle; }
    void *WorkspaceDesignFormHandle() const { return FWorkspaceDesignFormHandle; }
    int CurrentPageIndex() const { return FCurrentPageIndex; }
    bool IsOpening() const { return FOpening; }
    QString StatusCaption() const { return FStatusCaption; }
    QString PageStatusText() const;
    QString ObjectListTitle() const;
    TVFView *CanvasView() const { return FVFView; }
    TZelmoraCollectionFrame *PageListFrame() const { return FPageListFrame; }
    TZelmoraCollectionFrame *ChartListFrame() const { return FChartListFrame; }
    QWidget *ChartListPanel() const { return plChartList; }
    QWidget *ChartListFilterPanel() const { return plChartListFilter; }
    QWidget *LeftPanel() const { return plLeft; }
    QWidget *RightPanel() const { return plRight; }
    const QList<libkorInterface::STChartListResult> &DashboardChartList() const { return FDashboardChartList; }
    libkorInterface::TCMChartsDashboardChartKind ChartListFilterChartKind() const { return FChartListFilterChartKind; }
    void *ChartListFilterDataSourceHandle() const { return FChartListFilterDataSourceHandle; }
    QString ChartListFilterDataSourceName() const { return FChartListFilterDataSourceName; }
    qint32 ChartListFilterChartType() const { return FChartListFilterChartType; }
    libkorInterface::TCMChartsDashboardSortType ChartListSortType() const { return FChartListSortType; }
    QString ChartKindCaption() const;
    QString DataSourceCaption() const;
    QString ChartTypeCaption() const;
    QString SortTypeCaption() const;
    QMenu *PopupMenuPageList() const { return FPopupMenuPageList; }
    QMenu *PopupMenuChartKind() const { return FPopupMenuChartKind; }
    QMenu *PopupMenuDataSource() const { return FPopupMenuDataSource; }
    QMenu *PopupMenuChartType() const { return FPopupMenuChartType; }
    QMenu *PopupMenuSortType() const { return FPopupMenuSortType; }
    QAction *acNewPage() const { return FacNewPage; }
    QAction *acDuplicatePage() const { return FacDuplicatePage; }
    QAction *acDeletePage() const { return FacDeletePage; }
    // The view-setting actions, in the order of the settings store.
    QAction *acShowLeftPanel() const { return FacShowLeftPanel; }
    QAction *acShowRightPanel() const { return FacShowRightPanel; }
    QAction *acShowGrid() const { return FacShowGrid; }
    QAction *acSnapToGrid() const { return FacSnapToGrid; }
    QAction *acShowAlignmentGuide() const { return FacShowAlignmentGuide; }
    QAction *acShowAlignmentGuideAtObjectCenter() const { return FacShowAlignmentCenter; }
    QAction *acShowAlignmentGuideAtObjectEdges() const { return FacShowAlignmentEdges; }
    QAction *acShowAlignmentGuideForRelativeSizing() const { return FacShowAlignmentSize; }
    QAction *acShowAlignmentGuideForRelativeSpacing() const { return FacShowAlignmentDistribute; }
    QAction *acZoomFit() const { return FacZoomFit; }

    // ---- canvas editing
    // Starts a tool mode on the current page (0 selection, 32 label, 33
    // image, 34 to 50 shapes, 52 tile layer).
    void SetDiagramMode(qint32 mode);
    void DiagramModeStart(qint32 mode);
    // The end of a mode, also when the charts library reports it.
    void DiagramModeEnd(qint32 mode, void *info);
    void SelectItemCallback(qint32 tag);
    qint32 LastMode() const { return FLastMode; }
    // The in-place text editor the charts library asks for.
    void ShowEditorCallback(const TDVEditObjectPropertyInfo &info);
    void EndShowEditor();
    void FinishEdit(bool keep);
    QPlainTextEdit *InPlaceEditor() const { return FMemo; }
    // The tool-strip toggles.
    void ToggleAddLabel(bool down);
    void ToggleAddTileLayer(bool down);
    // The file prompt of the add-image tool: the chosen files, or nothing
    // when cancelled. Replaceable for tests.
    static std::function<QStringList(QWidget *Parent, const QString &Filter)> PictureFilePrompt;
    // Right-click menus from the charts library.
    void CanvasRightClick(const TVFDiagramRightClickParam &Param);
    void ObjectListRightClick(QMenu *Menu, void *ObjectHandle);
    static void BuildRightClickMenu(QMenu *Menu, void *Context, const std::function<void(QAction *)> &Handler);
    void RightClickMenuItemClick(QAction *Item);
    QMenu *PopupMenuObject() const { return FPopupMenuObject; }
    // Charts dragged from the chart list onto the canvas (view client
    // coordinates).
    void CanvasDragEnter(const QList<void *> &Charts);
    void CanvasDragOver(QPoint Point);
    void CanvasDragLeave();
    void CanvasDrop(const QList<void *> &Charts, QPoint Point);
    // Arrange commands on the selection of the current page.
    void acDeleteObjectsExecute();
    void acBringToFrontExecute();
    void acBringToBackExecute();
    void acAlignExecute(void (*align)(void *, void *));
    // Copy and paste. The object list's keys: Ctrl+C copies the selected
    // objects of the page shown, Ctrl+V pastes; false when the key was taken
    // (it is then cleared), true to leave it to the list.
    bool ObjectListKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    // Pastes the clipboard into the page shown: dashboard objects, else the
    // picture files of a file list, else a picture, else text. Flag: at the
    // pointer (a paste asked for from the canvas's right-click menu).
    void PasteFromClipboard(bool Flag);
    static bool IsPastableImageFile(const QString &Path);
    // The icon of an object in the object list by its drawing type.
    int NodeObjectImageIndex(void *ObjectHandle, qint8 ObjectType) const;
    static int ChartTypeImageIndex(qint32 ChartType);
    TZDrawObjectListFrame *ObjectListFrame() const { return FZDrawObjectListFrame; }
    TControlFrame *ControlFrame() const { return FControlFrame; }

    // ---- menus
    QMenuBar *ActionMainMenuBar() const { return FActionMainMenuBar; }
    // Ctrl+Shift+/ and Help > "Keyboard Shortcuts": the keyboard-shortcut
    // sheet over the window that holds the designer. The sheet is the core
    // library's sheet followed by the designer's menu commands that have a
    // shortcut, one section per menu.
    Q_INVOKABLE void ShowShortCutOverlay();
    TShortCutSheet ShortCutSheet();
    QList<QAction *> ObtainViewActionClients() const;
    void UpdateObjectListSortBy(qint32 sortBy);
    // Checks the order's menu item and lists the page's objects in it.
    void ApplyObjectListSortBy(qint32 sortBy);
    QAction *acObjectListSortByName() const { return FacObjectListSortByName; }
    QAction *acObjectListSortByType() const { return FacObjectListSortByType; }
    QAction *acObjectListSortByZOrder() const { return FacObjectListSortByZOrder; }
    QAction *ArrangeAction(const char *name) const;

    // ---- dashboard switcher (kept hidden): the workspace window's dashboards,
    // sorted as the window sorts them; choosing one brings its designer
    // forward and the switcher returns to this designer's own dashboard.
    void FillSwitchDashboardList();
    void cbSwitchDashboardChange();
    QComboBox *SwitchDashboardBox() const { return cbSwitchDashboard; }

    // ---- zoom
    void acZoomFitExecute();
    void acZoomResetExecute();
    void ZoomTo(int ZoomPercent);
    // Checks the entry of the zoom shown and pops the zoom menu up above the
    // zoom button.
    void ShowZoomMenu();
    // After every change of the canvas's zoom: a change by hand ends fit
    // mode, and the zoom button shows the percentage.
    void ViewZoomRatioChanged();
    void RefitPageToCanvas();
    double ObtainZoomPercent() const;
    // "74%" for a ratio of 0.749: the percentage rounded down.
    static QString ZoomCaption(double Ratio);
    QToolButton *ZoomButton() const { return btZoom; }
    QToolButton *LeftPanelButton() const { return btLeftPanel; }
    QToolButton *RightPanelButton() const { return btRightPanel; }
    QMenu *PopupZoom() const { return FPopupZoom; }

    // ---- presenting and refreshing
    // Presents the dashboard from its first page or from the current one;
    // an open presentation is brought to the front instead.
    void acPresentExecute(bool FromFirstPage);
    // Runs every chart's query again; nothing while Refresh Data is hidden.
    void RefreshData();
    // The dashboard's automatic refresh setting, copied from the core
    // library.
    void LoadIntervalRefreshConfig();
    // The interval menu of the refresh button from the core library's
    // choices (caption, interval type).
    void FillAutoRefreshMenu(const QList<QPair<QString, qint32>> &List);
    void AutoRefreshMenuItemClick(QAction *Item);
    // The custom interval's popup under the refresh button; the interval
    // reaches the core library's timer when the user confirms it.
    void ShowCustomIntervalPopup();
    void UpdateRefreshButtonCaption();
    QMenu *PopupMenuAutoRefresh() const { return FPopupMenuAutoRefresh; }
    libkorInterface::TCMChartsIntervalRefreshType IntervalType() const { return FIntervalType; }
    // The refresh button's hint for a refresh at LastRefresh (Unix seconds,
    // below 1 for never) seen at Now.
    static QString RefreshHintText(qint64 LastRefresh, const QDateTime &Now);
    // "Every 5 Minutes" and the like; empty for no interval.
    static QString IntervalText(libkorInterface::TCMChartsIntervalRefreshType Type, qint64 CustomValue,
                                libkorInterface::TCMChartsIntervalRefreshTimeUnit CustomUnit);
    QString RefreshButtonHint() const;
    bool IsRefreshBusy() const { return FRefreshBusyCount > 0; }

    // ---- notification bars
    using TNotificationBarActionList = QList<QPair<QString, void *>>;
    void UpdateNotificationBarError(const QString &AMessage, const QString &AUrl, const QString &AUrlCaption,
                                    const TNotificationBarActionList *AActionList) override;
    void CloseNotificationBarError() override;
    QWidget *NotificationBarErrorPanel() const { return plNotificationBarError; }
    QWidget *NotificationBarCompatiblePanel() const { return plNotificationBarCompatible; }
    TNotificationBar *NotificationBarError() const { return FNotificationBarError; }

    // Writes edits the property panel still holds.
    void PostPendingChanges() override;
    // ---- information pane
    // Rows 1 and 2 of the header: the chart selected on the canvas and its
    // data source, hidden unless exactly one chart is selected.
    void UpdateChartInfoPaneHeader();
    // The Using tree from the relations the core library last reported,
    // flat or grouped as the workspace window shows its own trees.
    void UpdateUsingTree();
    void UsingTreePopup();
    void OpenUsingTreeObject();
    TChartsHeaderInfoPanel *HeaderInfoPane() const { return FHeaderInfoPane; }
    class QTreeWidget *UsingTree() const { return FVTUsing; }
    class TInfoPageControlFrame *InfoPageControl() const { return plInfoPageControl; }
    class TInfoPage *UsingInfoPage() const { return FVTUsingInfoPane; }
    class TInfoPage *GeneralInfoPage() const { return FGeneralInfoPane; }
    QMenu *DependencyTreeRightClickMenu() const { return FDependencyTreeRightClickMenu; }

    // ---- notification handlers (posting thread)
    Q_INVOKABLE void OnChartsObjectValidityChanged(QObject *observer, QString notificationName, void *subject,
                                                   void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectPropertyChanged(QObject *observer, QString notificationName, void *subject,
                                                   void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDashboardCompatibleStateChanged(QObject *observer, QString notificationName,
                                                             void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDashboardEditSourceChart(QObject *observer, QString notificationName, void *subject,
                                                      void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDashboardSwitchPageRequired(QObject *observer, QString notificationName, void *subject,
                                                         void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectRelationFetched(QObject *observer, QString notificationName, void *subject,
                                                   void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectListFetched(QObject *observer, QString notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsControlFrameShowEditor(QObject *observer, QString notificationName, void *subject,
                                                    void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectCopied(QObject *observer, QString notificationName, void *subject,
                                          void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectPasted(QObject *observer, QString notificationName, void *subject,
                                          void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectSnapshotted(QObject *observer, QString notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDashboardPaperSizeChanged(QObject *observer, QString notificationName, void *subject,
                                                       void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDashboardObjectListChanged(QObject *observer, QString notificationName, void *subject,
                                                        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDashboardObjectListPropertyChanged(QObject *observer, QString notificationName,
                                                                void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDashboardObjectListSpotlightChanged(QObject *observer, QString notificationName,
                                                                 void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDashboardPageDiagramListChanged(QObject *observer, QString notificationName,
                                                             void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDashboardRefreshChartListRequired(QObject *observer, QString notificationName,
                                                               void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectAdded(QObject *observer, QString notificationName, void *subject,
                                         void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectDeleted(QObject *observer, QString notificationName, void *subject,
                                           void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectNameChanged(QObject *observer, QString notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);

    // The dashboard tour: its first cards point at the status panel's
    // add-tile-layer and refresh buttons, the others at the canvas.
    TFeatureTourType GetFeatureTourType() const override { return FeatureTourTypeBIDashboard; }
    void ShowFeatureTourIfNeeded(bool ASkipRegistryCheck, bool ARestart) override;

protected:
    void FormCreate() override;
    void ApplyTheme() override;
    void FocusModeChanged() override;

private:
    // The chart list and the page's object list after a chart came or went.
    void ChartSetChanged();
    // Gives the charts placed on the dashboard their diagrams and data, so
    // that the pages draw them; each chart once per window.
    void FetchPlacedChartsData();
    // ---- window
    void SetLocalization();
    void SetupControls();
    void UpdateTitle();
    void PrepareDesignerView();
    void ApplyViewSettings();
    void CreateZoomControls();
    // The two pane buttons at the right end of the status bar, pressed while
    // their pane shows.
    void CreateLayoutButtons();
    void LoadLayoutGlyphs(bool Dark);
    void StoreZoomFit(bool Fit);
    // The grid and guide switches of the View menu: the stored setting's
    // name, the action, the charts library's setter (its entry variable) and
    // what is sent when nothing is stored (nothing for none).
    struct TViewSwitch {
        const char *Name;
        QAction *Action;
        void (**Setter)(void *, ZBool);
        std::optional<bool> Fallback;
    };
    QList<TViewSwitch> ViewSwitches() const;
    void LoadPaneSizes();
    // Keeps the widths of the page list and the properties, in pixels and
    // in milli-points, when a splitter moves.
    void SavePaneSizes();
    // The busy state of an open or a refresh: the chart list, the tool
    // strip, the pane toggles and the property pane off, and the focus back
    // where it was afterwards.
    void BeginRefreshBusy();
    void EndRefreshBusy();
    // From a thread of the open: the interval choices and time units.
    static void ObtainIntervalRefreshLists(TChartsDashboardDesignForm *Window, quint32 FormID);
    void OpenCompleted();
    void CreateDiagramView(TVFContext *VFContext, void *VFDiagramHandle);
    void SubscribeNotifications(void *DashboardHandle, void *WorkspaceDesignFormHandle);
    void StartOpeningDesign(void *WorkspaceDesignFormHandle, void *DashboardHandle);
    void FocusCanvasView();

    // ---- pages
    void SwitchToPage(void *VFDiagramHandle, bool Refresh);
    void UpdatePageListItemSize(bool Refresh);
    void UpdatePageStatus();
    void UpdatePageStatusAndProperties();
    void UpdateObjectListTitle();
    void PageListChanged(void *Page);
    void PageListInitCollectionItem(TZelmoraCollectionItem *item, int view, int index);
    bool PageListActivateCollectionItem(TZelmoraCollectionItem *item, int view, int index);
    void PageListFreeCollectionItem(TZelmoraCollectionItem *item, int view, int index);
    void PageListSelectCollectionItem(int view, int index, bool IsSelected);
    bool PageListSelectCollectionItemByKeyAction(int view, int index, quint16 key, unsigned shift);
    void PageListMoveCollectionItem(int sourceList, int sourceIndex, int targetList, int targetIndex);
    QList<void *> SelectedPageDiagrams() const;
    void *ViewControlHandle() const;

    // ---- chart list
    QList<libkorInterface::STChartListResult> ObtainDashboardChartList();
    void ChartListInitCollectionItem(TZelmoraCollectionItem *item, int view, int index);
    bool ChartListUpdateCollectionItem(TZelmoraCollectionItem *item, int view, int index);
    void LoadChartListImage(TChartContainer *Chart, bool IsError, bool UseSnapshot, qint64 Age, const QString &Path);
    QList<void *> SelectedCharts() const;
    void PopupFilterMenu(QMenu *Menu, QWidget *Anchor);

    // Queues work to the main thread that runs only while the window lives.
    void QueueWhileAlive(std::function<void(TChartsDashboardDesignForm *)> Step);

    // The theme of the controls made after the window: the canvas view, the
    // property panel and the object list.
    void ApplyThemeToLateControls();

    // ---- the window's panes, one builder each
    void CreatePagesPane(QSplitter *Body);
    void CreateCentrePane(QSplitter *Body);
    QWidget *CreateChartStrip(QWidget *Parent);
    void CreatePropertiesPane(QSplitter *Body);
    void CreateDesignActions();
    void CreateListMenus();
    void WirePageListFrame();
    void WireChartListFrame();

    // ---- canvas and object list
    void CreateCanvasEditing();
    void CreateCanvasToolStrip();
    void PickShapeToAdd();
    void CreateTextEditor();
    void CreateCanvasDropTarget();
    void CreateMenus();
    // The steps of CreateMenus.
    struct TMenuCommands;
    void CreateWindowCommands(TMenuCommands &commands);
    void CreateObjectListSortActions();
    void CreateArrangeActions();
    void CreateMainMenuBar(const TMenuCommands &commands);
    void ConnectViewSwitches();
    void CreateObjectList();
    void CreatePropertyPanel(void *ControlDescription);
    void *CurrentPageDiagram() const;
    void MemoTextChanged();
    void PictureFilePromptRun();
    void UpdateObjectListPage();
    void ObjectListShowVerticalScrollbar(bool Shown);
    void UpdateInfoPages(bool DashboardSelected);
    void SwitchPageRequired(qint32 Action, qint32 UseCase, qint32 GoToPageIndex);
    void ReleaseObjectRelationUsingNode();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window's own keys, seen before the focused control; true when
    // the key ends here.
    bool PreviewKey(QKeyEvent *event);
    void keyPressEvent(QKeyEvent *event) override;

    // Handles.
    void *FDashboardHandle = nullptr;
    void *FDVDashboardHandle = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FDashboardDiagramHandle = nullptr;
    TVFView *FVFView = nullptr;
    TVFContext *FVFContext = nullptr;
    QSet<void *> FPlacedChartsFetched;

    int FCurrentPageIndex = -1;
    bool FIsSettingCurrentPage = false;
    bool FOpening = false;
    QString FTitleCap;
    QString FStatusCaption;

    // Chart list state.
    QList<libkorInterface::STChartListResult> FDashboardChartList;
    // The empty-chart pictures by resource name, and the picture of an
    // invalid chart, each loaded once.
    QHash<QString, QImage> FChartDefaultImageDict;
    QImage FChartErrorImage;
    libkorInterface::TCMChartsDashboardChartKind FChartListFilterChartKind =
        libkorInterface::ChartsDashboardChartKindAll;
    void *FChartListFilterDataSourceHandle = nullptr;
    QString FChartListFilterDataSourceName;
    qint32 FChartListFilterChartType = -2;
    libkorInterface::TCMChartsDashboardSortType FChartListSortType = libkorInterface::ChartsDashboardSortTypeByName;

    // Controls.
    QWidget *plLeft = nullptr;
    QWidget *plPagesTitle = nullptr;
    QLabel *laPages = nullptr;
    QToolButton *btAddPage = nullptr;
    QWidget *plClient = nullptr;
    QWidget *plObjectList = nullptr;
    QSplitter *FObjectListSplitter = nullptr;
    QLabel *laObjectListTitle = nullptr;
    QWidget *plClientRight = nullptr;
    QWidget *plChartList = nullptr;
    QWidget *plChartListFilter = nullptr;
    QLabel *laChartKind = nullptr;
    QLabel *laDataSource = nullptr;
    QLabel *laChartType = nullptr;
    QLabel *laSortType = nullptr;
    // The filter bar's items, each its label with a down arrow after it;
    // the chart type's item shows the type's picture before its label.
    QWidget *plFilterChartKind = nullptr;
    QWidget *plFilterDataSource = nullptr;
    QWidget *plFilterChartType = nullptr;
    QWidget *plSortType = nullptr;
    QLabel *imgChartKindArrow = nullptr;
    QLabel *imgDataSourceArrow = nullptr;
    QLabel *imgChartTypeArrow = nullptr;
    QLabel *imgSortTypeArrow = nullptr;
    QWidget *plChartTypeImage = nullptr;
    QLabel *imgChartType = nullptr;
    QLineEdit *beSearch = nullptr;
    QTimer *tiSearch = nullptr;
    QToolButton *btSearch = nullptr;
    QAction *FSearchRightButton = nullptr;
    void CreateChartListSearch(class QHBoxLayout *Filter);
    QWidget *plDiagram = nullptr;
    QWidget *plRight = nullptr;
    TChartsHeaderInfoPanel *FHeaderInfoPane = nullptr;
    QWidget *plChartProperties = nullptr;
    QStatusBar *TntStatusBar1 = nullptr;
    QLabel *FPageStatusLabel = nullptr;
    QWidget *plSwitchDashboard = nullptr;
    QLabel *laSwitchDashboard = nullptr;
    QComboBox *cbSwitchDashboard = nullptr;
    TZelmoraCollectionFrame *FPageListFrame = nullptr;
    TZelmoraCollectionFrame *FChartListFrame = nullptr;
    std::unique_ptr<class TChartsZelmoraCollectionFrameSmoothScroll> FPageListScroll;
    std::unique_ptr<class TChartsZelmoraCollectionFrameSmoothScroll> FChartListScroll;

    QMenu *FPopupMenuPageList = nullptr;
    QMenu *FPopupMenuChartList = nullptr;
    QMenu *FPopupMenuChartKind = nullptr;
    QMenu *FPopupMenuDataSource = nullptr;
    QMenu *FPopupMenuChartType = nullptr;
    QMenu *FPopupMenuSortType = nullptr;

    QAction *FacNewPage = nullptr;
    QAction *FacDuplicatePage = nullptr;
    QAction *FacDeletePage = nullptr;
    QAction *FacAddChartToDashboard = nullptr;
    QAction *FacEditChart = nullptr;
    QAction *FacShowLeftPanel = nullptr;
    QAction *FacShowRightPanel = nullptr;
    QAction *FacShowGrid = nullptr;
    QAction *FacSnapToGrid = nullptr;
    QAction *FacShowAlignmentGuide = nullptr;
    QAction *FacShowAlignmentCenter = nullptr;
    QAction *FacShowAlignmentEdges = nullptr;
    QAction *FacShowAlignmentSize = nullptr;
    QAction *FacShowAlignmentDistribute = nullptr;
    QAction *FacZoomFit = nullptr;

    // Canvas editing.
    qint32 FLastMode = 0;
    QPlainTextEdit *FMemo = nullptr;
    void *FMemoDiagram = nullptr; // the page being edited while the editor shows
    int FMemoLineHeight = 0;
    bool FMemoChanging = false;
    QToolButton *FToggleAddChartButton = nullptr;
    QToolButton *FToggleAddLabelButton = nullptr;
    QToolButton *FToggleAddImageButton = nullptr;
    QToolButton *FToggleAddShapeButton = nullptr;
    QToolButton *FToggleAddTileLayerButton = nullptr;
    QWidget *plHeaderView = nullptr;
    TChartsInfoStatusPanel *FInfoStatusPanel = nullptr;
    QMenu *FPopupMenuObject = nullptr;
    TCustomDropTarget *FDragDropTargetDiagram = nullptr;
    TZDrawObjectListFrame *FZDrawObjectListFrame = nullptr;
    TControlFrame *FControlFrame = nullptr;
    void *FControlDescription = nullptr;
    libkorInterface::STChartsObjectRelationNode *FObjectRelationUsingNode = nullptr;

    // Menus.
    QMenuBar *FActionMainMenuBar = nullptr;
    QMenu *FViewMenu = nullptr;
    QAction *FacObjectListSortByName = nullptr;
    QAction *FacObjectListSortByType = nullptr;
    QAction *FacObjectListSortByZOrder = nullptr;
    QMetaObject::Connection FSortByConnection;
    QList<QPair<QByteArray, QAction *>> FArrangeActions;

    // Information pane.
    void CreateInfoPane(QWidget *Host);
    void CreateSwitchDashboard(class QVBoxLayout *Host);
    bool IsFlattenTree() const;
    class TInfoPageControlFrame *plInfoPageControl = nullptr;
    class TInfoPage *FGeneralInfoPane = nullptr;
    class TInfoPage *FVTUsingInfoPane = nullptr;
    class QTreeWidget *FVTUsing = nullptr;
    QMenu *FDependencyTreeRightClickMenu = nullptr;

    // Zoom.
    QToolButton *btZoom = nullptr;
    QMenu *FPopupZoom = nullptr;

    // Pane buttons of the status bar.
    QWidget *plLayout = nullptr;
    QToolButton *btLeftPanel = nullptr;
    QToolButton *btRightPanel = nullptr;

    // Refreshing.
    libkorInterface::TCMChartsIntervalRefreshType FIntervalType = libkorInterface::ChartsIntervalRefreshTypeNone;
    qint64 FCustomIntervalValue = 0;
    libkorInterface::TCMChartsIntervalRefreshTimeUnit FCustomIntervalUnitType =
        libkorInterface::ChartsIntervalRefreshTimeUnitHour;
    QList<QPair<QString, qint32>> FCustomIntervalTimeUnitList;
    QMenu *FPopupMenuAutoRefresh = nullptr;
    QPointer<QWidget> FLastActiveControl;
    int FRefreshBusyCount = 0;
    QAction *FacRefreshData = nullptr;
    QAction *FacPresent = nullptr;

    // Notification bars.
    QWidget *plNotificationBarError = nullptr;
    QWidget *plNotificationBarCompatible = nullptr;
    TNotificationBar *FNotificationBarError = nullptr;
    TNotificationBar *FNotificationBarCompatible = nullptr;
    TNotificationBarActionList FNotificationBarErrorActionList;

    // The line across the canvas, a quarter of the way down, that the
    // canvas cards of the tour point at.
    QWidget *FTourCanvasAnchor = nullptr;
};
