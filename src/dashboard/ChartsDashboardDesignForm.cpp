// The dashboard designer: the window frame, its opening and the view
// settings. The page list and the chart list live beside it
// (DashboardPageList.cpp, DashboardChartList.cpp).
#include "ChartsDashboardDesignForm.h"

#include "CCZelmora.h"
#include "ChartsDesignerServices.h"
#include "ChartsNarrowSplitter.h"
#include "ChartsSmoothScroll.h"
#include "ChartsWorkspaceDesignForm.h"
#include "InfoPageControlFrame.h"
#include "NotificationBar.h"
#include "ZDrawObjectListFrame.h"
#include "CONotificationCenter.h"
#include "DashboardDesignSupport.h"
#include "DesignerWorkspaceCommands.h"
#include "Localization.h"
#include "SettingsStore.h"
#include "VFView.h"
#include "ImageLoadFunctions.h"
#include "ZelmoraOptions.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"
#include "ZelmoraRoutines_Charts.h"
#include "ChartsHeaderInfoPanel.h"

#include <QAction>
#include <QApplication>
#include <cstring>
#include <optional>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

using namespace libkorInterface;
using namespace dashboarddesign;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {


// The action belongs to owner and is deleted with it. setChecked emits toggled but not triggered,
// so code that sets the state, here or later, does not run handlers connected to triggered; the
// pane handlers in CreateDesignActions rely on a real user trigger, which also passes them the new
// checked state.
QAction *checkedAction(QObject *owner, const QString &caption, bool checked)
{
    auto *action = new QAction(caption, owner);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// A plain widget owned by parent. Its name becomes the Qt object name, so it can be found with
// findChild or addressed by a style sheet; renaming one changes what such lookups match.
QWidget *panel(QWidget *parent, const char *name)
{
    auto *made = new QWidget(parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

} // namespace

namespace dashboarddesign {

// Reads one interface property of a core object between beginReadAccess and endAccess. The answer
// is null when the core, the object or the library entry is not there, or when access is refused,
// so callers test the result instead of checking these first. Once an accessor was given,
// endAccess is reached on the one path left, whether the value is null or not.
void *ReadDashboardInterface(void *Dashboard, qint32 Property)
{
    if (!CoreFacade || !Dashboard || !kor::objectReadInterface)
        return nullptr;
    void *accessor = CoreFacade->beginReadAccess(Dashboard);
    if (!accessor)
        return nullptr;
    void *value = kor::objectReadInterface(accessor, Property, -1);
    CoreFacade->endAccess(accessor);
    return value;
}

// Owns a handle vector made by the core library. When that library entry is not bound FList stays
// null, and the destructor and Append both test for this before they call into the library.
TCorePointerList::TCorePointerList() : FList(kor::handleVectorCreate ? kor::handleVectorCreate() : nullptr) {}

// Frees the vector itself; nothing is done here to the handles that were appended, so their owners
// stay responsible for them.
TCorePointerList::~TCorePointerList()
{
    if (FList && kor::handleVectorFree)
        kor::handleVectorFree(FList);
}

void TCorePointerList::Append(void *AHandle)
{
    if (FList && kor::handleVectorAdd)
        kor::handleVectorAdd(FList, AHandle);
    ++FCount;
}

} // namespace dashboarddesign

// Sets the state that must hold before FormCreate builds the controls. The page index is -1 until
// FormCreate makes it 0. The chart list filter starts with every chart kind and with type -2, the
// same type value FetchPlacedChartsData passes when it asks for the used charts of all data
// sources. The sort order is the one kept in the program's options.
TChartsDashboardDesignForm::TChartsDashboardDesignForm(QWidget *AOwner) : TDockableBaseForm(AOwner)
{
    FCurrentPageIndex = -1;
    FChartListFilterChartKind = ChartsDashboardChartKindAll;
    FChartListFilterChartType = -2;
    FChartListSortType = TCMChartsDashboardSortType(int(ZelmoraOptions.DashboardChartListSortType));
}

TChartsDashboardDesignForm::~TChartsDashboardDesignForm()
{
    // Observers go first, so that no notification reaches the window while the steps below take it
    // apart. The child widgets still exist throughout this body, because the QWidget base
    // destructor deletes them afterwards; that is why the two frames can still be cleaned up here.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // An edit still open is dropped with the window.
    FinishEdit(false);
    ReleaseObjectRelationUsingNode();
    // The tiles end their previews before the view and the frames go.
    if (FPageListFrame)
        FPageListFrame->CleanUp();
    if (FChartListFrame)
        FChartListFrame->CleanUp();
}

QWidget *TChartsDashboardDesignForm::DesignerStatusBar() { return TntStatusBar1; }

// Builds the whole window in an order the steps depend on: the panes come first because the
// actions, menus and callbacks connect to their buttons, labels and frames, and SetLocalization
// comes last because it writes to labels, buttons and actions made by the steps before it. No
// dashboard is known yet; PrepareShow brings it.
void TChartsDashboardDesignForm::FormCreate()
{
    resize(width(), ScaleValue(640));
    SetHelpKeyword(QStringLiteral("232"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *body = new QSplitter(Qt::Horizontal, this);
    // splitterMoved comes from moving a handle and not from setSizes, so the starting sizes below
    // and those restored by LoadPaneSizes are not written back to the settings.
    connect(body, &QSplitter::splitterMoved, this, [this] { SavePaneSizes(); });
    body->setChildrenCollapsible(false);
    outer->addWidget(body, 1);
    TntStatusBar1 = new QStatusBar(this);
    FPageStatusLabel = new QLabel(TntStatusBar1);
    FPageStatusLabel->setMinimumWidth(ScaleValue(200));
    TntStatusBar1->addWidget(FPageStatusLabel);
    outer->addWidget(TntStatusBar1);
    SetStatusBar(TntStatusBar1);

    CreatePagesPane(body);
    CreateCentrePane(body);
    CreatePropertiesPane(body);

    // This order gives the panes the splitter indexes 0, 1 and 2. The stretch factor and handles
    // below use them, and LoadPaneSizes addresses the left pane as 0 and the right one as 2, so
    // another order would restore widths to the wrong panes.
    body->addWidget(plLeft);
    body->addWidget(plClient);
    body->addWidget(plRight);
    // Only the centre pane has a stretch factor, so a wider window gives its extra width to the
    // canvas and leaves the side panes as they are.
    body->setStretchFactor(1, 1);
    body->setSizes({ScaleValue(160), ScaleValue(600), ScaleValue(240)});
    // Handle n of a QSplitter lies before widget n, and handle 0 is not shown. Handle 1 therefore
    // separates the pages from the centre, and handle 2 the centre from the properties.
    TChartsNarrowSplitter::ReplaceSplitter(body->handle(1), plLeft);
    TChartsNarrowSplitter::ReplaceSplitter(body->handle(2), plRight);

    CreateDesignActions();
    CreateListMenus();
    WirePageListFrame();
    WireChartListFrame();

    CreateCanvasEditing();
    CreateObjectList();
    CreateMenus();

    FCurrentPageIndex = 0;
    SetLocalization();
}

// Left pane: the pages.
void TChartsDashboardDesignForm::CreatePagesPane(QSplitter *Body)
{
    plLeft = panel(Body, "plLeft");
    plLeft->setMinimumWidth(ScaleValue(160));
    plLeft->setMaximumWidth(ScaleValue(500));
    auto *left = new QVBoxLayout(plLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    plPagesTitle = panel(plLeft, "plPagesTitle");
    plPagesTitle->setFixedHeight(ScaleValue(30));
    auto *title = new QHBoxLayout(plPagesTitle);
    title->setContentsMargins(ScaleValue(8), 0, ScaleValue(5), 0);
    laPages = new QLabel(plPagesTitle);
    btAddPage = new QToolButton(plPagesTitle);
    btAddPage->setFixedSize(ScaleValue(20), ScaleValue(20));
    btAddPage->setAutoRaise(true);
    LoadImageFromImageList(il16x16, this, btAddPage, 650, true);
    title->addWidget(laPages, 1);
    title->addWidget(btAddPage);
    left->addWidget(plPagesTitle);
    // Called between adding the title and adding the page list, so whatever it appends to this
    // layout stands between the two.
    CreateSwitchDashboard(left);

    FPageListFrame = new TZelmoraCollectionFrame(plLeft, cfDefault);
    FPageListScroll = std::make_unique<TChartsZelmoraCollectionFrameSmoothScroll>(FPageListFrame);
    FPageListFrame->SetOrientation(cfVertical);
    FPageListFrame->SetUsePlaceholder(false);
    FPageListFrame->SetShowCollectionViewTitle(false);
    // A nominal 16:9 page size. PrepareDesignerView calls UpdatePageListItemSize once the design
    // is open, before it refreshes the frame.
    FPageListFrame->SetCollectionItemWidth(ScaleValue(1920));
    FPageListFrame->SetCollectionItemHeight(ScaleValue(1080));
    FPageListFrame->SetCollectionInvisiblePadding(ScaleValue(30));
    FPageListFrame->SetCollectionItemSpacing(ScaleValue(16));
    FPageListFrame->SetCollectionItemPadding(QMargins(ScaleValue(8), ScaleValue(2), ScaleValue(8), ScaleValue(8)));
    FPageListFrame->SetCollectionItemCustomControlBorderEdge(1);
    // The page list keeps its selection when the focus goes elsewhere and is told to have one at
    // all times, since a page stays the current one while the user works on the canvas. The chart
    // list is set up the opposite way.
    FPageListFrame->SetResetSelectionAfterLostFocus(false);
    FPageListFrame->SetAlwaysHaveSelection(true);
    FPageListFrame->SetAllowMultiSelect(true);
    FPageListFrame->SetDragDropOptions(
        cfOptions(cfSingleDragDrop, cfInternalCrossDragDrop, cfAlwaysShowDraggableCursor));
    FPageListFrame->SetAutoSizeCollectionFrame(true);
    FPageListFrame->SetAutoSizeCollectionItem(true);
    FPageListFrame->SetShowCollectionItemLabel(true);
    FPageListFrame->SetDragScrollingTarget(plPagesTitle);
    left->addWidget(FPageListFrame, 1);
}

// Centre: object list, chart strip and canvas.
void TChartsDashboardDesignForm::CreateCentrePane(QSplitter *Body)
{
    plClient = panel(Body, "plClient");
    auto *client = new QHBoxLayout(plClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    // The object list beside the canvas, 185 wide at first and never below
    // 160; its handle continues the list's tree.
    FObjectListSplitter = new QSplitter(Qt::Horizontal, plClient);
    FObjectListSplitter->setObjectName(QStringLiteral("FObjectListSplitter"));
    FObjectListSplitter->setChildrenCollapsible(false);
    FObjectListSplitter->setHandleWidth(3);
    client->addWidget(FObjectListSplitter, 1);
    plObjectList = panel(FObjectListSplitter, "plObjectList");
    plObjectList->setMinimumWidth(ScaleValue(160));
    auto *objects = new QVBoxLayout(plObjectList);
    objects->setContentsMargins(ScaleValue(8), 0, 0, 0);
    laObjectListTitle = new QLabel(plObjectList);
    laObjectListTitle->setFixedHeight(ScaleValue(30));
    objects->addWidget(laObjectListTitle);
    objects->addStretch(1);
    FObjectListSplitter->addWidget(plObjectList);
    plClientRight = panel(FObjectListSplitter, "plClientRight");
    auto *right = new QVBoxLayout(plClientRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(CreateChartStrip(plClientRight));
    plDiagram = panel(plClientRight, "plDiagram");
    right->addWidget(plDiagram, 1);
    plNotificationBarError = panel(plClientRight, "plNotificationBarError");
    plNotificationBarCompatible = panel(plClientRight, "plNotificationBarCompatible");
    // Each bar's panel gets its layout here, before the code below reaches it through layout() to
    // insert the bar. The panels start hidden and so take no height under the canvas.
    for (QWidget *bar : {plNotificationBarError, plNotificationBarCompatible}) {
        auto *barLayout = new QVBoxLayout(bar);
        barLayout->setContentsMargins(0, 0, 0, 0);
        bar->hide();
        right->addWidget(bar);
    }
    FNotificationBarError = new TNotificationBar(plNotificationBarError);
    FNotificationBarError->SetStyle(nbsError);
    plNotificationBarError->layout()->addWidget(FNotificationBarError);
    FNotificationBarCompatible = new TNotificationBar(plNotificationBarCompatible);
    FNotificationBarCompatible->SetStyle(nbsInfo);
    FNotificationBarCompatible->SetShowDismissButton(true);
    // Dismissing hides the surrounding panel and not just the bar inside it, so its row in the
    // layout closes up and the canvas gets the height back.
    FNotificationBarCompatible->SetOnDismiss([this] { plNotificationBarCompatible->hide(); });
    plNotificationBarCompatible->layout()->addWidget(FNotificationBarCompatible);
    FObjectListSplitter->addWidget(plClientRight);
    FObjectListSplitter->setStretchFactor(0, 0);
    FObjectListSplitter->setStretchFactor(1, 1);
    // 185 and 415 add up to 600, the width FormCreate first gives the centre pane. With stretch
    // factors 0 and 1, later changes of width go to the canvas side while the object list keeps
    // its own.
    FObjectListSplitter->setSizes({ScaleValue(185), ScaleValue(415)});
    FObjectListSplitter->handle(1)->setObjectName(QStringLiteral("spObjectList"));
}

// The charts to add, below their filter bar; shown while a page is empty or
// on Add Chart.
QWidget *TChartsDashboardDesignForm::CreateChartStrip(QWidget *Parent)
{
    plChartList = panel(Parent, "plChartList");
    plChartList->setFixedHeight(ScaleValue(160));
    // The strip starts hidden. PrepareDesignerView shows it for a dashboard whose single page is
    // empty.
    plChartList->setVisible(false);
    auto *strip = new QVBoxLayout(plChartList);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    plChartListFilter = panel(plChartList, "plChartListFilter");
    plChartListFilter->setFixedHeight(ScaleValue(30));
    auto *filter = new QHBoxLayout(plChartListFilter);
    filter->setContentsMargins(ScaleValue(16), 0, ScaleValue(8), 0);
    // An item: its label, then its down arrow; its width, set with its
    // caption, leaves the room after the arrow.
    const auto filterItem = [&](const char *name, const char *labelName, const char *arrowName, QLabel *&label,
                                QLabel *&arrow) {
        // The label and arrow go out through the reference parameters, so the members passed in
        // are set when the call returns. Each item is appended to the filter layout in call order,
        // which makes the order of the calls below the order on screen.
        QWidget *item = panel(plChartListFilter, name);
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        label = new QLabel(item);
        label->setObjectName(QString::fromLatin1(labelName));
        arrow = new QLabel(item);
        arrow->setObjectName(QString::fromLatin1(arrowName));
        row->addWidget(label);
        row->addWidget(arrow);
        row->addStretch(1);
        filter->addWidget(item);
        return item;
    };
    plFilterChartKind = filterItem("plFilterChartKind", "laChartKind", "imgChartKindArrow", laChartKind, imgChartKindArrow);
    plFilterDataSource =
        filterItem("plFilterDataSource", "laDataSource", "imgDataSourceArrow", laDataSource, imgDataSourceArrow);
    plFilterChartType =
        filterItem("plFilterChartType", "laChartType", "imgChartTypeArrow", laChartType, imgChartTypeArrow);
    // The chart type's picture, shown before its label for a real type.
    plChartTypeImage = panel(plFilterChartType, "plChartTypeImage");
    plChartTypeImage->setFixedWidth(ScaleValue(22));
    auto *typeImage = new QHBoxLayout(plChartTypeImage);
    typeImage->setContentsMargins(0, 0, 0, 0);
    imgChartType = new QLabel(plChartTypeImage);
    imgChartType->setObjectName(QStringLiteral("imgChartType"));
    typeImage->addWidget(imgChartType);
    typeImage->addStretch(1);
    // The cast holds because filterItem gives each item a QHBoxLayout. Index 0 puts the picture
    // before the label, and hiding it afterwards lets the label move to the left edge.
    static_cast<QHBoxLayout *>(plFilterChartType->layout())->insertWidget(0, plChartTypeImage);
    plChartTypeImage->hide();
    auto *separator = new QLabel(QStringLiteral("|"), plChartListFilter);
    filter->addWidget(separator);
    filter->addSpacing(ScaleValue(16));
    plSortType = filterItem("plSortType", "laSortType", "imgSortTypeArrow", laSortType, imgSortTypeArrow);
    filter->addStretch(1);
    strip->addWidget(plChartListFilter);
    FChartListFrame = new TZelmoraCollectionFrame(plChartList, cfDefault);
    FChartListScroll = std::make_unique<TChartsZelmoraCollectionFrameSmoothScroll>(FChartListFrame);
    // The filter layout already ends in a stretch here, so anything this call appends to it lands
    // at the right end of the bar. The chart list frame is created before the call as well.
    CreateChartListSearch(filter);
    FChartListFrame->SetOrientation(cfHorizontal);
    FChartListFrame->SetUsePlaceholder(false);
    FChartListFrame->SetCollectionItemWidth(ScaleValue(150));
    FChartListFrame->SetCollectionItemHeight(ScaleValue(150));
    FChartListFrame->SetCollectionInvisiblePadding(0);
    FChartListFrame->SetCollectionItemSpacing(ScaleValue(16));
    FChartListFrame->SetCollectionItemPadding(QMargins(ScaleValue(16), ScaleValue(5), ScaleValue(16), ScaleValue(5)));
    FChartListFrame->SetCollectionItemCustomControlBorderEdge(1);
    // The selection is dropped when the list loses the focus, and having none is allowed: a chart
    // selected here is a candidate for adding, not the current object of the designer.
    FChartListFrame->SetResetSelectionAfterLostFocus(true);
    FChartListFrame->SetAlwaysHaveSelection(false);
    FChartListFrame->SetAllowMultiSelect(true);
    // These options differ from those of the page list in letting several charts be dragged at
    // once and in letting them leave the frame. The canvas is registered as a drop target when
    // CreateDiagramView makes it.
    FChartListFrame->SetDragDropOptions(
        cfOptions(cfSingleDragDrop, cfMultiDragDrop, cfDragDropOutwards, cfAlwaysShowDraggableCursor));
    FChartListFrame->SetAutoSizeCollectionFrame(true);
    FChartListFrame->SetAutoSizeCollectionItem(true);
    FChartListFrame->SetShowCollectionItemLabel(true);
    strip->addWidget(FChartListFrame, 1);
    return plChartList;
}

// Right pane: the dashboard's properties.
void TChartsDashboardDesignForm::CreatePropertiesPane(QSplitter *Body)
{
    plRight = panel(Body, "plRight");
    plRight->setMinimumWidth(ScaleValue(240));
    auto *properties = new QVBoxLayout(plRight);
    properties->setContentsMargins(0, 0, 0, 0);
    // The header: the dashboard, then the chart selected on the canvas and
    // its data source (those two stay hidden until a chart is selected).
    FHeaderInfoPane = new TChartsHeaderInfoPanel(plRight);
    FHeaderInfoPane->setObjectName(QStringLiteral("FHeaderInfoPane"));
    // The order of these calls sets the row numbers: row 0 is the dashboard, the row UpdateTitle
    // fills with the name, and the only one shown at the start.
    for (const bool shown : {true, false, false})
        FHeaderInfoPane->addInfo(shown);
    plChartProperties = panel(plRight, "plChartProperties");
    // Has to come before the next line, which places plInfoPageControl in the pane's layout.
    CreateInfoPane(plRight);
    properties->addWidget(plInfoPageControl, 1);
}

// The page and chart commands, the pane switches and the design values.
void TChartsDashboardDesignForm::CreateDesignActions()
{
    FacNewPage = new QAction(this);
    FacDuplicatePage = new QAction(this);
    FacDeletePage = new QAction(this);
    FacAddChartToDashboard = new QAction(this);
    FacEditChart = new QAction(this);
    // The checked states given here are the values in force until settings are read. For the five
    // guide switches they equal the fallbacks in ViewSwitches, so a change of a default has to be
    // made in both places.
    FacShowLeftPanel = checkedAction(this, Localization::rsShowPages, true);
    FacShowRightPanel = checkedAction(this, Localization::rsDSDShowProperties, true);
    // The design values: grid and snapping on, every guide but the edges on.
    FacShowGrid = checkedAction(this, Localization::rsShowGrid, true);
    FacSnapToGrid = checkedAction(this, Localization::rsSnapToGrid, true);
    FacShowAlignmentGuide = checkedAction(this, Localization::rsShowAlignmentGuide, true);
    FacShowAlignmentCenter = checkedAction(this, Localization::rsShowGuidesAtObjectCenter, true);
    FacShowAlignmentEdges = checkedAction(this, Localization::rsShowGuidesAtObjectEdges, false);
    FacShowAlignmentSize = checkedAction(this, Localization::rsShowGuidesForRelativeSizing, true);
    FacShowAlignmentDistribute = checkedAction(this, Localization::rsShowGuidesForRelativeSpacing, true);
    FacZoomFit = checkedAction(this, Localization::rsFit, false);
    FacZoomFit->setObjectName(QStringLiteral("acZoomFit"));
    CreateZoomControls();
    connect(FacNewPage, &QAction::triggered, this, [this] { acNewPageExecute(); });
    connect(FacDuplicatePage, &QAction::triggered, this, [this] { acDuplicatePageExecute(); });
    connect(FacDeletePage, &QAction::triggered, this, [this] { acDeletePageExecute(); });
    connect(FacAddChartToDashboard, &QAction::triggered, this, [this] { acAddChartToDashboardExecute(); });
    connect(FacEditChart, &QAction::triggered, this, [this] { acEditChartExecute(); });
    connect(btAddPage, &QToolButton::clicked, this, [this] { acNewPageExecute(); });
    // The layout buttons have to exist before the pane actions can be used, since their handlers
    // below set btLeftPanel and btRightPanel to the new state.
    CreateLayoutButtons();
    // Hiding the pages also deactivates their tiles, which ends each page preview through
    // OnDeactivateCollectionItem, so hidden tiles do no preview work. On showing, the pane is made
    // visible first and then the tiles in view are activated again.
    connect(FacShowLeftPanel, &QAction::triggered, this, [this](bool shown) {
        btLeftPanel->setChecked(shown);
        plLeft->setVisible(shown);
        if (shown)
            FPageListFrame->ActivateVisualCollectionItems();
        else
            FPageListFrame->DeactivateAllCollectionItems();
    });
    connect(FacShowRightPanel, &QAction::triggered, this, [this](bool shown) {
        btRightPanel->setChecked(shown);
        plRight->setVisible(shown);
    });
}

// The context menus of the two lists and the filter bar's menus.
void TChartsDashboardDesignForm::CreateListMenus()
{
    FPopupMenuPageList = new QMenu(this);
    FPopupMenuPageList->addAction(FacNewPage);
    FPopupMenuPageList->addAction(FacDuplicatePage);
    FPopupMenuPageList->addAction(FacDeletePage);
    // One menu serves both a page tile and the blank area. What it opened over is found out in
    // aboutToShow, so that PopupMenuPageListPopup can adapt the commands before they appear.
    FPageListFrame->SetPopupMenu(FPopupMenuPageList);
    FPageListFrame->SetBlankAreaPopupMenu(FPopupMenuPageList);
    connect(FPopupMenuPageList, &QMenu::aboutToShow, this, [this] {
        // The tile or blank area the menu opened for, by mouse or by key.
        PopupMenuPageListPopup(qobject_cast<TZelmoraCollectionItem *>(PopupComponent(FPopupMenuPageList)) != nullptr);
    });
    FPopupMenuChartList = new QMenu(this);
    FPopupMenuChartList->addAction(FacAddChartToDashboard);
    FPopupMenuChartList->addAction(FacEditChart);
    FChartListFrame->SetPopupMenu(FPopupMenuChartList);
    FPopupMenuChartKind = new QMenu(this);
    FPopupMenuDataSource = new QMenu(this);
    FPopupMenuChartType = new QMenu(this);
    FPopupMenuSortType = new QMenu(this);
    // The filter menus are connected once as a whole through QMenu::triggered, which passes the
    // chosen action. Their entries can thus be filled again at each opening without new
    // connections.
    connect(FPopupMenuChartKind, &QMenu::triggered, this, [this](QAction *a) { ChartKindMenuItemClick(a); });
    connect(FPopupMenuDataSource, &QMenu::triggered, this, [this](QAction *a) { DataSourceMenuItemClick(a); });
    connect(FPopupMenuChartType, &QMenu::triggered, this, [this](QAction *a) { ChartTypeMenuItemClick(a); });
    connect(FPopupMenuSortType, &QMenu::triggered, this, [this](QAction *a) { SortTypeMenuItemClick(a); });
    // A click anywhere on a filter-bar item opens its menu below its label.
    const std::pair<QWidget *, std::function<void()>> opening[] = {
        {plFilterChartKind, [this] { FillChartKindMenu(); PopupFilterMenu(FPopupMenuChartKind, laChartKind); }},
        {plFilterDataSource, [this] { FillDataSourceMenu(); PopupFilterMenu(FPopupMenuDataSource, laDataSource); }},
        {plFilterChartType, [this] { FillChartTypeMenu(); PopupFilterMenu(FPopupMenuChartType, laChartType); }},
        {plSortType, [this] { FillSortTypeMenu(); PopupFilterMenu(FPopupMenuSortType, laSortType); }},
    };
    for (const auto &[item, open] : opening) {
        item->setCursor(Qt::PointingHandCursor);
        // A mouse event goes to the innermost widget first, so the label, the arrow and the chart
        // type picture each need the filter as well as the item itself. findChildren sees just the
        // parts that exist now, so this has to run after CreateChartStrip. Each filter is a child
        // of the widget it watches and is deleted with it.
        QList<QWidget *> parts = item->findChildren<QWidget *>();
        parts.prepend(item);
        for (QWidget *part : parts)
            part->installEventFilter(new TLabelClickFilter(part, open));
    }
}

// Page list callbacks.
void TChartsDashboardDesignForm::WirePageListFrame()
{
    FPageListFrame->OnObtainCollectionSize = [] { return 1; };
    // Before the charts library's dashboard exists the count is 0, so the frame can be prepared
    // early with an empty list. The tiles appear when PrepareDesignerView refreshes the frame
    // after the design has opened.
    FPageListFrame->OnObtainCollectionItemSize = [this](int) {
        return FDVDashboardHandle && tarn::dv_obtainPageDiagramsCount
                   ? int(tarn::dv_obtainPageDiagramsCount(FDVDashboardHandle))
                   : 0;
    };
    FPageListFrame->OnInitCollectionItem = [this](TZelmoraCollectionItem *item, int view, int index) {
        PageListInitCollectionItem(item, view, index);
    };
    FPageListFrame->OnActivateCollectionItem = [this](TZelmoraCollectionItem *item, int view, int index) {
        return PageListActivateCollectionItem(item, view, index);
    };
    // Deactivating stops the preview but leaves the page container in its tile, ready to be
    // activated again; giving up the container is left to OnFreeCollectionItem. The dynamic_cast
    // gives null for a tile with no container or another kind of control, and then nothing is
    // done.
    FPageListFrame->OnDeactivateCollectionItem = [](TZelmoraCollectionItem *item, int, int) {
        if (auto *page = item ? dynamic_cast<TPageContainer *>(item->CustomDrawControl()) : nullptr)
            page->EndPreview();
        return true;
    };
    FPageListFrame->OnFreeCollectionItem = [this](TZelmoraCollectionItem *item, int view, int index) {
        PageListFreeCollectionItem(item, view, index);
    };
    FPageListFrame->OnSelectCollectionItem = [this](int view, int index, bool selected) {
        PageListSelectCollectionItem(view, index, selected);
    };
    FPageListFrame->OnSelectCollectionItemByKeyAction = [this](int view, int index, quint16 key, TShiftState shift) {
        return PageListSelectCollectionItemByKeyAction(view, index, key, shift);
    };
    FPageListFrame->OnMoveCollectionItem = [this](int sourceList, int sourceIndex, int targetList, int targetIndex) {
        PageListMoveCollectionItem(sourceList, sourceIndex, targetList, targetIndex);
    };
    FPageListFrame->OnDeleteCollectionItem = [this](QObject *) { acDeletePageExecute(); };
}

// Chart list callbacks.
void TChartsDashboardDesignForm::WireChartListFrame()
{
    FChartListFrame->OnObtainCollectionSize = [] { return 1; };
    FChartListFrame->OnObtainCollectionItemSize = [this](int) { return int(FDashboardChartList.size()); };
    FChartListFrame->OnInitCollectionItem = [this](TZelmoraCollectionItem *item, int view, int index) {
        ChartListInitCollectionItem(item, view, index);
    };
    FChartListFrame->OnActivateCollectionItem = [this](TZelmoraCollectionItem *item, int view, int index) {
        return ChartListUpdateCollectionItem(item, view, index);
    };
    // Copies the handler assigned just above, so updating a tile and activating it do the same
    // work. The assignment has to stay after that one, since an earlier copy would be empty, and a
    // later change of OnActivateCollectionItem would not carry over.
    FChartListFrame->OnUpdateCollectionItem = FChartListFrame->OnActivateCollectionItem;
    // The chart container is hidden and marked as not in use, but stays attached to its tile. It
    // is destroyed in the free callback below.
    FChartListFrame->OnDeactivateCollectionItem = [](TZelmoraCollectionItem *item, int, int) {
        if (auto *chart = item ? dynamic_cast<TChartContainer *>(item->CustomDrawControl()) : nullptr) {
            chart->hide();
            chart->SetUsed(false);
        }
        return true;
    };
    FChartListFrame->OnFreeCollectionItem = [](TZelmoraCollectionItem *item, int, int) {
        if (auto *chart = item ? dynamic_cast<TChartContainer *>(item->CustomDrawControl()) : nullptr) {
            // The tile's pointer is cleared before the container is deleted, so the tile is not
            // left pointing at a destroyed control.
            item->SetCustomDrawControl(nullptr);
            delete chart;
        }
    };
    FChartListFrame->OnShowMsgIfNoItem = [](int) { return true; };
    FChartListFrame->OnObtainNoItemMsg = [this](int) { return ChartListObtainNoItemMsg(); };
    // The add command takes no index, so the index is used only to ignore a double click beyond
    // the end of the chart list.
    FChartListFrame->OnDblClickCollectionItem = [this](int, int index) {
        if (index < FDashboardChartList.size())
            acAddChartToDashboardExecute();
    };
}

// Gives texts to the controls and actions that were created without one. The checkable view and
// pane actions are not listed because they got their captions when they were made.
void TChartsDashboardDesignForm::SetLocalization()
{
    laPages->setText(Localization::rsPages);
    btAddPage->setToolTip(Localization::rsNewPage);
    btLeftPanel->setToolTip(Localization::rsHideOrShowThePages);
    btRightPanel->setToolTip(Localization::rsDSDHideOrShowProperties);
    FacNewPage->setText(Localization::rsNewPage);
    FacDuplicatePage->setText(Localization::rsDuplicatePage);
    FacDeletePage->setText(Localization::rsDeletePage);
    FacAddChartToDashboard->setText(Localization::rsAddToDashboard);
    FacEditChart->setText(Localization::rsEditChart);
}

// Binds the window to one dashboard and starts its opening. The canvas, panels, notifications and
// saved layout are set up here on the calling thread, while the design itself is opened by a
// worker; OpenCompleted then finishes the parts that need an open design. Until that happens the
// title carries the "preparing" text and the window counts as busy.
void TChartsDashboardDesignForm::PrepareShow(TVFContext *VFContext, void *VFDiagramHandle, void *DashboardHandle,
                                             void *WorkspaceDesignFormHandle)
{
    FVFContext = VFContext;
    FDVDashboardHandle = ReadDashboardInterface(DashboardHandle, DashboardDVDashboard);
    void *controlDescription = ReadDashboardInterface(DashboardHandle, DashboardPropertyControl);

    // Fit mode is the default: it is left only when a value is stored and that value is 0. With no
    // key or no value zoomFit stays true, and any stored number other than 0 also keeps it on.
    bool zoomFit = true;
    {
        SettingsKey key;
        if (key.openReadOnly(SettingsRoot::CurrentUser, QString::fromLatin1(ChartsWorkspaceKey)))
            if (const auto stored = key.readDWord(QStringLiteral("DashboardZoomFit")))
                zoomFit = *stored != 0;
    }

    if (VFContext)
        CreateDiagramView(VFContext, VFDiagramHandle);
    FDashboardHandle = DashboardHandle;
    FWorkspaceDesignFormHandle = WorkspaceDesignFormHandle;
    FDashboardDiagramHandle = VFDiagramHandle;
    UpdateObjectListTitle();
    FZDrawObjectListFrame->PrepareShow(VFDiagramHandle, ObtainImageList(il16x16, this), nullptr);

    void *diagram = CoreFacade ? CoreFacade->chartsWorkspaceFormObtainDiagram(WorkspaceDesignFormHandle, DashboardHandle)
                               : nullptr;
    // The setting is written back as 1, so a default that was only assumed becomes a stored
    // choice. Checking the action does not emit triggered, so the library is told about the fit
    // mode directly.
    if (zoomFit && diagram) {
        FacZoomFit->setChecked(true);
        if (tarn::dv_enableAutoPageFit)
            tarn::dv_enableAutoPageFit(FDVDashboardHandle, 1, diagram);
        SettingsKey key;
        if (key.open(SettingsRoot::CurrentUser, QString::fromLatin1(ChartsWorkspaceKey), true))
            key.writeDWord(QStringLiteral("DashboardZoomFit"), 1);
    }

    CreatePropertyPanel(controlDescription);
    ApplyThemeToLateControls();
    if (CoreFacade) {
        FNotificationBarCompatible->SetMessage(
            CoreFacade->chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(WorkspaceDesignFormHandle,
                                                                               DashboardHandle));
    }

    if (NotificationCenter)
        SubscribeNotifications(DashboardHandle, WorkspaceDesignFormHandle);

    // The frames can be prepared now because their callbacks were wired in FormCreate. UpdateTitle
    // has to come before the window title is put together, since it fills FTitleCap.
    SetupControls();
    LoadPaneSizes();
    UpdateTitle();
    FStatusCaption = Localization::rsPreparing + QStringLiteral(" - ");
    setWindowTitle(FStatusCaption + FTitleCap);

    // Balanced by EndRefreshBusy in OpenCompleted. The busy state and FOpening are both set before
    // the opening starts, because without a thread centre OpenCompleted runs inside that call;
    // setting them afterwards would leave the window marked as opening for good.
    BeginRefreshBusy();
    FOpening = true;
    StartOpeningDesign(WorkspaceDesignFormHandle, DashboardHandle);
}

// The canvas: the charts library's view of the dashboard's diagram, made active
// in its context.
void TChartsDashboardDesignForm::CreateDiagramView(TVFContext *VFContext, void *VFDiagramHandle)
{
    // Makes the canvas a child of plDiagram and connects its callbacks before it is shown and
    // before the diagram is made active, so events caused by either of these already find their
    // handlers.
    FVFView = new TVFView(plDiagram, VFContext);
    FVFView->SetAlign(alClient);
    FVFView->OnZoomRatioChanged = [this](TVFView *) { ViewZoomRatioChanged(); };
    FVFView->OnVFCursorToCursor = DVCursorToCursor;
    FVFView->OnInputValue = InputValue;
    FVFView->OnRightClickMenu = [this](TVFControl *, const TVFDiagramRightClickParam &param) {
        CanvasRightClick(param);
    };
    // In fit mode the page follows the canvas's size (eventFilter).
    FVFView->installEventFilter(this);
    FVFView->show();
    FDragDropTargetDiagram->Register(FVFView);
    // A newly created child widget lies on top of its older siblings, so FMemo is raised again
    // after the view was made.
    FMemo->raise();
    if (meru::vf_contextSetActiveDiagram)
        meru::vf_contextSetActiveDiagram(VFContext->VFContextHandle(), FVFView->VFControlHandle(),
                                         VFDiagramHandle);
}

// The notifications about this dashboard, its workspace's object list and the
// objects of any dashboard.
void TChartsDashboardDesignForm::SubscribeNotifications(void *DashboardHandle, void *WorkspaceDesignFormHandle)
{
    // Finds the workspace's object list by reading property 0 of the form behind the workspace
    // handle. It stays null when the core, the form or the accessor is not available. endAccess is
    // called only for an accessor that was really given.
    void *objectList = nullptr;
    if (CoreFacade && kor::objectReadInterface)
        if (void *form = CoreFacade->obtainFormServiceCMFormRef(WorkspaceDesignFormHandle)) {
            void *accessor = CoreFacade->beginReadAccess(form);
            if (accessor) {
                objectList = kor::objectReadInterface(accessor, 0, -1);
                CoreFacade->endAccess(accessor);
            }
        }
    // Each entry pairs a notification with the object it must be about. The dashboard's own handle
    // limits it to this window's dashboard, while a null subject takes it from any object, as
    // needed for changes made elsewhere in the workspace.
    const std::pair<const char *, void *> observed[] = {
        {"ChartsObjectValidityChanged", DashboardHandle},
        {"ChartsObjectPropertyChanged", DashboardHandle},
        {"ChartsDashboardCompatibleStateChanged", DashboardHandle},
        {"ChartsDashboardEditSourceChart", DashboardHandle},
        {"ChartsDashboardPageDiagramListChanged", DashboardHandle},
        {"ChartsDashboardRefreshChartListRequired", DashboardHandle},
        {"ChartsDashboardSwitchPageRequired", DashboardHandle},
        {"ChartsObjectRelationFetched", DashboardHandle},
        {"ChartsObjectListFetched", objectList},
        {"ChartsControlFrameShowEditor", DashboardHandle},
        {"ChartsObjectNameChanged", nullptr},
        {"ChartsObjectAdded", nullptr},
        {"ChartsObjectCopied", nullptr},
        {"ChartsObjectDeleted", nullptr},
        {"ChartsObjectPasted", nullptr},
        {"ChartsObjectSnapshotted", nullptr},
        {"ChartsDashboardPaperSizeChanged", nullptr},
        {"ChartsDashboardObjectListChanged", nullptr},
        {"ChartsDashboardObjectListPropertyChanged", nullptr},
        {"ChartsDashboardObjectListSpotlightChanged", nullptr},
    };
    for (const auto &[name, subject] : observed) {
        const QString notification = QString::fromLatin1(name);
        // The handler's name is "On" followed by the notification's name: "ChartsObjectAdded" is
        // delivered to "OnChartsObjectAdded". A new row in the table therefore needs a handler of
        // exactly that name. The destructor takes all of these registrations back with a single
        // call.
        NotificationCenter->addObserver(this, this, QStringLiteral("On") + notification, notification, subject,
                                        nullptr);
    }
}

// The design opens on a worker, which then fetches the objects' relations and
// the interval refresh lists; the window completes the opening after it.
void TChartsDashboardDesignForm::StartOpeningDesign(void *WorkspaceDesignFormHandle, void *DashboardHandle)
{
    // The form's ID is copied on the main thread because the window may be closed while the worker
    // runs. The ID can be checked later without touching the window, which the bare pointer does
    // not allow.
    const quint32 formID = FormID();
    void *workspace = WorkspaceDesignFormHandle;
    void *dashboard = DashboardHandle;
    TChartsDashboardDesignForm *window = this;
    if (!ThreadCenter) {
        OpenCompleted();
        return;
    }
    // The worker gets copies of the handles and does not read the window's fields in its own code.
    // The design is opened before its relations are fetched. The last step is queued back, and
    // there the window is used only after IsFormAlive has confirmed its ID; for a closed window
    // the result is dropped.
    ThreadCenter->StartThread([formID, workspace, dashboard, window] {
        QThread::msleep(200);
        if (CoreFacade) {
            CoreFacade->chartsWorkspaceFormOpenDashboardDesign(workspace, dashboard);
            CoreFacade->chartsWorkspaceFormFetchObjectRelation(workspace, dashboard, false);
        }
        ObtainIntervalRefreshLists(window, formID);
        if (ThreadCenter)
            ThreadCenter->Queue([formID, window] {
                if (IsFormAlive(formID))
                    window->OpenCompleted();
            });
    });
}

void TChartsDashboardDesignForm::OpenCompleted()
{
    // The charts library's dashboard exists once the design is open.
    if (!FDVDashboardHandle)
        FDVDashboardHandle = ReadDashboardInterface(FDashboardHandle, DashboardDVDashboard);
    // The "preparing" text is cleared and the name read again, as the design is open by now. The
    // busy state ends before the view is prepared, while FOpening stays true until the page list,
    // the filters and the focus have been set.
    FStatusCaption.clear();
    UpdateTitle();
    setWindowTitle(FTitleCap);
    EndRefreshBusy();
    PrepareDesignerView();
    FetchPlacedChartsData();
    // The focus is moved only when the page list can take it. The two records of the last active
    // control below are set in either case, so the page list counts as the active part even when
    // its pane is hidden.
    if (FPageListFrame->isEnabled() && FPageListFrame->isVisible())
        FPageListFrame->SetFocus();
    IWorkspaceDesigner::FLastActiveControl = FPageListFrame;
    SetLastActiveControl(FPageListFrame);
    FOpening = false;
    ShowFeatureTourIfNeeded(false, false);
    PopupFeatureTour(true);
}

// Makes sure that each chart placed on the dashboard has a diagram and data. It can be called
// again at any time: FPlacedChartsFetched remembers the charts already handled, so if a first call
// finds A and B and a later one A, B and C, the later one works on C alone.
void TChartsDashboardDesignForm::FetchPlacedChartsData()
{
    if (!CoreFacade || !FWorkspaceDesignFormHandle || !FDashboardHandle)
        return;
    // The charts library draws a placed chart only once the chart has a
    // diagram there, and fills it only with results that come after (or
    // were fetched before) that diagram was made: nothing else makes either
    // for a chart whose own designer was never opened.
    STChartsDashboardChartListFilterInfo info{};
    // Selects the charts in use on the dashboard, from every data source. The value-initialised
    // struct leaves any field not set here at zero.
    info.chartKind = ChartsDashboardChartKindUsed;
    info.isAllDataSource = 1;
    info.dataSourceName = nullptr;
    info.chartType = -2;
    info.sortType = FChartListSortType;
    QList<void *> charts;
    for (const STChartListResult &entry :
         CoreFacade->chartsWorkspaceFormObtainDashboardChartList(FWorkspaceDesignFormHandle, FDashboardHandle, info))
        if (entry.cmChartPtr && !FPlacedChartsFetched.contains(entry.cmChartPtr)) {
            // The chart is recorded before its data is read, so a second call while the worker is
            // still running does not fetch it twice. The diagram is requested here, before the
            // worker starts, so that the results arrive after it exists.
            FPlacedChartsFetched.insert(entry.cmChartPtr);
            CoreFacade->chartsWorkspaceFormObtainDiagram(FWorkspaceDesignFormHandle, entry.cmChartPtr);
            charts.append(entry.cmChartPtr);
        }
    if (charts.isEmpty())
        return;
    // Reading the data runs the charts' queries: off the main thread.
    void *workspace = FWorkspaceDesignFormHandle;
    // Captures the workspace handle and the chart list by value and nothing of the window, so the
    // work can outlast it. CoreFacade is read anew for each chart, and the remaining charts are
    // skipped once it is null.
    auto fetch = [workspace, charts] {
        for (void *chart : charts)
            if (TCCZelmora *facade = CoreFacade)
                facade->chartsWorkspaceFormRefreshData(workspace, chart);
    };
    // Without a thread centre the same work runs here and blocks the caller until all the queries
    // have finished.
    if (ThreadCenter)
        ThreadCenter->StartThread(fetch);
    else
        fetch();
}

// Prepares both list frames. Their callbacks must already be wired, as FormCreate does, because
// the frames get their item counts and tiles through them.
void TChartsDashboardDesignForm::SetupControls()
{
    FChartListFrame->PrepareShow();
    FPageListFrame->PrepareShow();
}

// Reads the dashboard's name and carries it to the workspace tab and the header. Without the core
// or either handle the last known title stays in use. The window's own title is not set here;
// callers do that, because they may put a status text before it.
void TChartsDashboardDesignForm::UpdateTitle()
{
    if (CoreFacade && FWorkspaceDesignFormHandle && FDashboardHandle)
        FTitleCap = CoreFacade->chartsWorkspaceFormObtainDashboardName(FWorkspaceDesignFormHandle, FDashboardHandle);
    if (auto *tabs = parentWidget() ? parentWidget()->findChild<TWorkspaceDesignerTabs *>() : nullptr)
        for (int i = 1; i < tabs->TabCount(); ++i)
            if (tabs->TabDesigner(i) == this)
                tabs->SetTabCaption(i, FTitleCap);
    if (FHeaderInfoPane && FDashboardHandle)
        FHeaderInfoPane->updateInfo(0, FTitleCap, Localization::rsChartsDashboard,
                                    ObtainChartsObjectImageIndex(FDashboardHandle, FWorkspaceDesignFormHandle));
}

void TChartsDashboardDesignForm::PrepareDesignerView()
{
    FillSwitchDashboardList();
    // The window's object-list order, now and whenever it changes.
    if (TChartsWorkspaceDesignForm *owner = WorkspaceWindowOf(this)) {
        // The current order is applied directly, and the connection is made just once:
        // FSortByConnection is true after the first time. Without that test, another run of this
        // method would add a connection and sort the list several times for one change.
        UpdateObjectListSortBy(owner->DashboardObjectListSortBy());
        if (!FSortByConnection)
            FSortByConnection = connect(owner, &TChartsWorkspaceDesignForm::DashboardObjectListSortByChanged, this,
                                        [this](qint32 sortBy) { ApplyObjectListSortBy(sortBy); });
    }
    // The tile size is set before the refresh, so the frame lays out its tiles with the right size
    // from the start.
    UpdatePageListItemSize(false);
    FPageListFrame->RefreshCollectionFrame();

    // The page the dashboard opened on is the one shown and selected.
    void *current = ReadDashboardInterface(FDashboardHandle, DashboardCurrentDiagram);
    const int count = FDVDashboardHandle && tarn::dv_obtainPageDiagramsCount
                          ? tarn::dv_obtainPageDiagramsCount(FDVDashboardHandle)
                          : 0;
    // With no current page recorded, the first page is taken. If there are no pages either,
    // current stays null and only the status text and the properties are updated.
    if (!current && count > 0)
        current = tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, 0);
    if (current) {
        // The selection cannot go below the first tile: an index of -1 becomes 0, while an index
        // of 3 stays 3.
        FPageListFrame->SetSelection(0, qMax(0, tarn::dv_indexOfDiagram(FDVDashboardHandle, current)));
        SwitchToPage(current, false);
    } else {
        UpdatePageStatusAndProperties();
    }

    // A new dashboard (one empty page) opens with the chart list shown.
    if (count == 1 && tarn::dv_getNumberOfDashboardObjectForDiagram) {
        void *first = tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, 0);
        if (tarn::dv_getNumberOfDashboardObjectForDiagram(FDVDashboardHandle, first) == 0) {
            // The toggle goes down with it, so that the next click on Add
            // Chart is the one that hides the list.
            FToggleAddChartButton->setChecked(true);
            ShowChartList(FToggleAddChartButton->isChecked());
        }
    }
    // The filter bar is updated before the list is filled, and the view switches are applied last,
    // to a canvas that already shows its page.
    UpdateChartListFilterBar();
    RefreshChartList(true);
    ApplyViewSettings();
}

// Brings the stored view switches into the actions and on to the charts library. If the settings
// key cannot be opened, the method returns at once and the actions keep the states given in
// CreateDesignActions.
void TChartsDashboardDesignForm::ApplyViewSettings()
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, QString::fromLatin1(ChartsWorkspaceKey)))
        return;
    void *context = CoreFacade && FWorkspaceDesignFormHandle
                        ? CoreFacade->chartsWorkspaceObtainDVContext(FWorkspaceDesignFormHandle)
                        : nullptr;
    using TSetter = void (*)(void *, ZBool);
    // Sends the action's checked state and not the stored number, so the action has to be set
    // first. With no context or an unbound setter nothing is sent, but the action still shows the
    // stored choice.
    auto apply = [context](TSetter setter, QAction *action) {
        if (context && setter)
            setter(context, ZBool(action->isChecked() ? 1 : 0));
    };
    // Grid and snapping keep their design values, and send nothing, unless
    // stored; the guides always go out, with their defaults when not stored.
    for (const TViewSwitch &s : ViewSwitches()) {
        // For example, ShowGrid without a stored value has no fallback and is skipped,
        // ShowAlignmentEdges without one is unchecked and sent as 0, and a stored 5 for either
        // counts as on and is sent as 1.
        const auto stored = key.readDWord(QString::fromLatin1(s.Name));
        if (!stored && !s.Fallback)
            continue;
        s.Action->setChecked(stored ? *stored != 0 : *s.Fallback);
        apply(*s.Setter, s.Action);
        // The main guide switch enables or greys out the four kinds of guide. Their own checked
        // states are not changed by it, so they come back as they were when the guides are turned
        // on again.
        if (s.Action == FacShowAlignmentGuide)
            for (QAction *kind :
                 {FacShowAlignmentCenter, FacShowAlignmentEdges, FacShowAlignmentSize, FacShowAlignmentDistribute})
                kind->setEnabled(s.Action->isChecked());
    }
}

// The single table of switches: settings name, action, library setter and default. It holds the
// address of each setter variable and not its value, so a setter is looked up at the moment of use
// and may still be null then. An empty default means that nothing is sent unless a value is
// stored.
QList<TChartsDashboardDesignForm::TViewSwitch> TChartsDashboardDesignForm::ViewSwitches() const
{
    return {
        {"ShowGrid", FacShowGrid, &tarn::dv_workspaceSetShowGridLine, std::nullopt},
        {"SnapToGrid", FacSnapToGrid, &tarn::dv_workspaceSetSnapToGrid, std::nullopt},
        {"ShowAlignmentGuide", FacShowAlignmentGuide, &tarn::dv_workspaceSetShowAlignmentGuide, true},
        {"ShowAlignmentCenter", FacShowAlignmentCenter, &tarn::dv_workspaceSetShowAlignmentCenter, true},
        {"ShowAlignmentEdges", FacShowAlignmentEdges, &tarn::dv_workspaceSetShowAlignmentEdges, false},
        {"ShowAlignmentSize", FacShowAlignmentSize, &tarn::dv_workspaceSetShowAlignmentSize, true},
        {"ShowAlignmentDistribute", FacShowAlignmentDistribute, &tarn::dv_workspaceSetShowAlignmentDistribute, true},
    };
}

// Starts from the sizes the splitter has now and replaces just those that are stored, so the
// centre pane and any side pane without a setting keep theirs. QSplitter then fits the three
// numbers to the width it really has, within the panes' minimum and maximum widths.
void TChartsDashboardDesignForm::LoadPaneSizes()
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, QString::fromLatin1(ChartsWorkspaceKey)))
        return;
    auto *body = qobject_cast<QSplitter *>(plLeft->parentWidget());
    if (!body)
        return;
    QList<int> sizes = body->sizes();
    // The pixel value first, the milli-point value after it, so it wins.
    const std::pair<const char *, int> panes[] = {{"DashboardLeftPaneSize", 0}, {"DashboardRightPaneSize", 2}};
    for (const auto &[name, index] : panes) {
        const QString value = QString::fromLatin1(name);
        if (const auto pixels = key.readDWord(value))
            sizes[index] = int(*pixels);
        if (const auto milliPt = key.readDWord(value + QStringLiteral("MilliPt")))
            sizes[index] = MilliPtToPixel(int(*milliPt));
    }
    body->setSizes(sizes);
}

// Runs on each move of a splitter handle and stores the widths of both side panes, in pixels and
// in milli-points. Both values are written together so that they describe the same width, because
// LoadPaneSizes prefers the second.
void TChartsDashboardDesignForm::SavePaneSizes()
{
    // The splitter knows the widths it gave before the panes are laid out.
    auto *body = qobject_cast<QSplitter *>(plLeft->parentWidget());
    SettingsKey key;
    if (!body || !key.open(SettingsRoot::CurrentUser, QString::fromLatin1(ChartsWorkspaceKey), true))
        return;
    const QList<int> sizes = body->sizes();
    const std::pair<const char *, int> panes[] = {{"DashboardLeftPaneSize", body->indexOf(plLeft)},
                                                  {"DashboardRightPaneSize", body->indexOf(plRight)}};
    for (const auto &[name, index] : panes) {
        // indexOf gives -1 for a widget that is not in the splitter, and a hidden pane has size 0.
        // With sizes 0, 700 and 240, for example, the left pane's stored width is left alone and
        // the right pane's is written as 240.
        if (index < 0 || index >= sizes.size() || sizes[index] <= 0)
            continue; // a hidden pane keeps its last width
        const QString value = QString::fromLatin1(name);
        key.writeDWord(value, quint32(sizes[index]));
        key.writeDWord(value + QStringLiteral("MilliPt"), quint32(PixelToMilliPt(sizes[index])));
    }
}

// Does nothing when the canvas has not been created, cannot take the focus or already has it, so
// it can be called freely without causing extra focus events.
void TChartsDashboardDesignForm::FocusCanvasView()
{
    if (FVFView && !FVFView->hasFocus() && FVFView->isVisible() && FVFView->isEnabled())
        FVFView->setFocus();
}

// Runs Step later, and only if this window still exists by then. The ID is taken now, and the
// pointer is handed to Step only after IsFormAlive has confirmed it; otherwise Step is dropped
// without notice. Code that must run even after closing does not belong here.
void TChartsDashboardDesignForm::QueueWhileAlive(std::function<void(TChartsDashboardDesignForm *)> Step)
{
    const quint32 formID = FormID();
    TChartsDashboardDesignForm *window = this;
    auto run = [formID, window, Step = std::move(Step)] {
        if (IsFormAlive(formID))
            Step(window);
    };
    // Without a thread centre the step is posted to the application's event loop. The queued
    // connection keeps it from running inside the caller, so in this case too the caller finishes
    // its own work first.
    if (ThreadCenter)
        ThreadCenter->Queue(run);
    else
        QMetaObject::invokeMethod(qApp, run, Qt::QueuedConnection);
}
