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
#include "WorkspaceDesignerTabs.h"
#include "libkorInterface.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QLabel;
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
    explicit TChartsDashboardDesignForm(QWidget *AOwner = nullptr);
    ~TChartsDashboardDesignForm() override;

    // ---- IWorkspaceDesigner
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return TChartsObjectKind::Dashboard; }
    void *ObjectHandle() const override { return FDashboardHandle; }
    QString Caption() const override { return FTitleCap; }
    QWidget *DesignerStatusBar() override;

    // Opens the dashboard: VFContext is the workspace's charts-library
    // context, VFDiagramHandle the dashboard's diagram.
    void PrepareShow(TVFContext *VFContext, void *VFDiagramHandle, void *DashboardHandle,
                     void *WorkspaceDesignFormHandle);

    // Makes a page the shown one and selects it in the page list.
    void SetActivePage(void *ADiagram);

    // Raised after page edits and charts placed.
    std::function<void(QObject *Sender)> FOnControlChange;
    // Opens the designer of a chart (the workspace window's handler).
    std::function<void(void *ChartHandle)> FOnDesignChartEvent;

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
    QAction *acShowGrid() const { return FacShowGrid; }
    QAction *acSnapToGrid() const { return FacSnapToGrid; }
    QAction *acShowAlignmentGuide() const { return FacShowAlignmentGuide; }
    QAction *acShowAlignmentGuideAtObjectCenter() const { return FacShowAlignmentCenter; }
    QAction *acShowAlignmentGuideAtObjectEdges() const { return FacShowAlignmentEdges; }
    QAction *acShowAlignmentGuideForRelativeSizing() const { return FacShowAlignmentSize; }
    QAction *acShowAlignmentGuideForRelativeSpacing() const { return FacShowAlignmentDistribute; }
    QAction *acZoomFit() const { return FacZoomFit; }

    // ---- notification handlers (posting thread)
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

protected:
    void FormCreate() override;

private:
    // ---- window
    void SetLocalization();
    void SetupControls();
    void UpdateTitle();
    void PrepareDesignerView();
    void ApplyViewSettings();
    void LoadPaneSizes();
    void EnterBusyState();
    void LeaveBusyState();
    void OpenCompleted();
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
    QList<void *> SelectedCharts() const;
    void PopupFilterMenu(QMenu *Menu, QWidget *Anchor);

    // Queues work to the main thread that runs only while the window lives.
    void QueueWhileAlive(std::function<void(TChartsDashboardDesignForm *)> Step);

    // Handles.
    void *FDashboardHandle = nullptr;
    void *FDVDashboardHandle = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FDashboardDiagramHandle = nullptr;
    TVFView *FVFView = nullptr;
    TVFContext *FVFContext = nullptr;

    int FCurrentPageIndex = -1;
    bool FIsSettingCurrentPage = false;
    bool FOpening = false;
    QString FTitleCap;
    QString FStatusCaption;

    // Chart list state.
    QList<libkorInterface::STChartListResult> FDashboardChartList;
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
    QLabel *laObjectListTitle = nullptr;
    QWidget *plClientRight = nullptr;
    QWidget *plChartList = nullptr;
    QWidget *plChartListFilter = nullptr;
    QLabel *laChartKind = nullptr;
    QLabel *laDataSource = nullptr;
    QLabel *laChartType = nullptr;
    QLabel *laSortType = nullptr;
    QLineEdit *beSearch = nullptr;
    QTimer *tiSearch = nullptr;
    QWidget *plDiagram = nullptr;
    QWidget *plRight = nullptr;
    QWidget *plChartProperties = nullptr;
    QStatusBar *TntStatusBar1 = nullptr;
    QLabel *FPageStatusLabel = nullptr;
    TZelmoraCollectionFrame *FPageListFrame = nullptr;
    TZelmoraCollectionFrame *FChartListFrame = nullptr;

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
};
