#include "ChartsChartDesign.h"

#include "ChartsDesignerServices.h"
// --- GA: field wells ---
#include "ChartFieldMenu.h"
#include "ChartFieldWells.h"
#include "ChartFieldsTree.h"
// --- end GA: field wells ---

#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "NotificationBar.h"
#include "ChartsInfoStatus.h"
#include "CMChartsChart.h"
#include "CMObject.h"
#include "ChartTypeTable.h"
#include "CollectionStripPanel.h"
#include "DarkTheme.h"
#include "FilterNestedListFrame.h"
#include "InfoPageControlFrame.h"
#include "ChartsHeaderInfoPanel.h"
#include "ChartsNarrowSplitter.h"
#include "ChartsSmoothScroll.h"
#include "PropertyPaneTheme.h"
#include "PasswordPrompt.h"
#include "SettingsStore.h"
#include "SortEditorFrame.h"
#include "ThemeColors.h"
#include "VFView.h"
#include "ZelmoraCollectionControls.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraThreadCenter.h"
#include "libmeru.h"
#include "Localization.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <condition_variable>
#include <mutex>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

constexpr int DesignLeftPaneWidth = 240;
constexpr int DesignRightPaneWidth = 280;
constexpr qint32 ChartDataSourceProperty = 3;
constexpr qint32 ChartDashboardForPresentProperty = 19;
// The diagram library's use case of a view that shows its whole diagram,
// scaled into the view and centred, whatever the view's size.
constexpr std::int32_t UseCaseFitWholeDiagram = 3;

// A diagram-library context that the charts library made and keeps.
class TAdoptedVFContext : public TVFContext {
public:
    TAdoptedVFContext(void *handle) : TVFContext(nullptr, handle) {}
};

QWidget *designPanel(QWidget *parent, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

std::unique_ptr<TVFContext> AdoptVFContext(void *contextHandle)
{
    return contextHandle ? std::make_unique<TAdoptedVFContext>(contextHandle) : nullptr;
}

// Auto-reset, created signalled: PrepareShow resets it, the first show
// signals it, and the prepare thread waits for it. Shared with that thread
// so that it outlives a window closed meanwhile.
struct TChartsChartDesignForm::TShowEvent {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Signalled = true;

    void Reset()
    {
        std::lock_guard locker(Lock);
        Signalled = false;
    }
    void Set()
    {
        {
            std::lock_guard locker(Lock);
            Signalled = true;
        }
        Changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock locker(Lock);
        Changed.wait(locker, [this] { return Signalled; });
        Signalled = false;
    }
};

TChartsChartDesignForm::TChartsChartDesignForm(QWidget *AOwner)
    : TDockableBaseForm(AOwner)
{
}

TChartsChartDesignForm::~TChartsChartDesignForm()
{
    // The core library calls the window's handlers on its own threads: its
    // observations go before anything of the window does, and the removal
    // waits for a call already under way. The object's own 'destroyed'
    // comes only after every destructor below this one has run.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // A window destroyed before its first show still lets the prepare
    // thread end.
    if (FPrepareShowEvent)
        FPrepareShowEvent->Set();
    // A window closed with its tab, not through Free, skips FormDestroy;
    // its relation trees go here.
    ReleaseObjectRelationTrees();
}

void TChartsChartDesignForm::FormCreate()
{
    FPrepareShowEvent = std::make_shared<TShowEvent>();
    resize(width(), ScaleValue(640));
    SetHelpKeyword(QStringLiteral("229"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FColumns = new QSplitter(Qt::Horizontal, this);
    FColumns->setChildrenCollapsible(false);
    outer->addWidget(FColumns, 1);
    TntStatusBar1 = new QStatusBar(this);
    outer->addWidget(TntStatusBar1);
    SetStatusBar(TntStatusBar1);

    BuildLeftPanel();
    BuildClientPanel();
    plRight = designPanel(FColumns, "plRight");
    plRight->setMinimumWidth(ScaleValue(DesignRightPaneWidth));
    SetupInfoPane();

    FColumns->setStretchFactor(0, 0);
    FColumns->setStretchFactor(1, 1);
    FColumns->setStretchFactor(2, 0);
    SetPaneWidths(ScaleValue(DesignLeftPaneWidth), ScaleValue(DesignRightPaneWidth));
    // Narrow handles continue the field tree and the information pane; the
    // field tree glides on the wheel.
    TChartsNarrowSplitter::ReplaceSplitter(FColumns->handle(1), vtFields);
    TChartsNarrowSplitter::ReplaceSplitter(FColumns->handle(2), plRight);
    FFilterSplitter->handle(1)->setObjectName(QStringLiteral("spFilter"));
    TChartsNarrowSplitter::ReplaceSplitter(FFilterSplitter->handle(1), plFilter);
    new TChartsVTreeSmoothScroll(vtFields);
    SetupFieldsTreeExtras();
    SetupNotificationBars();
    FRightClickMenu = new QMenu(this);
    FRightClickMenu->setObjectName(QStringLiteral("FRightClickMenu"));
    SetupCommands();
    connect(FColumns, &QSplitter::splitterMoved, this, [this] { SavePaneSizes(); });

    FCurrentChartType = -1;
    plRight->setVisible(true);

    BuildChartTypeStrip();

    // --- GA: field wells ---
    SetupFieldWells();
    // --- end GA: field wells ---

    // --- GB: panes ---
    SetupCriteriaPanes();
    // --- end GB: panes ---
    BindCriteriaCommands();
    // The form previews the keys of its controls.
    qApp->installEventFilter(this);
}

// The data source's caption and choice over the field tree.
void TChartsChartDesignForm::BuildLeftPanel()
{
    plLeft = designPanel(FColumns, "plLeft");
    auto *left = new QVBoxLayout(plLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    plDataSource = designPanel(plLeft, "plDataSource");
    auto *dataSourceRows = new QVBoxLayout(plDataSource);
    auto *caption = new QHBoxLayout;
    laDataSource = new QLabel(Localization::rsConnEdDataSource, plDataSource);
    imInvalidDataSource = new QLabel(plDataSource);
    imInvalidDataSource->setObjectName(QStringLiteral("imInvalidDataSource"));
    TImageLoadFunctions::LoadImageFromImageList(il16x16, this, imInvalidDataSource, 167, true);
    imInvalidDataSource->hide();
    caption->addWidget(laDataSource);
    caption->addSpacing(ScaleValue(4));
    caption->addWidget(imInvalidDataSource);
    caption->addStretch(1);
    dataSourceRows->addLayout(caption);
    auto *choice = new QHBoxLayout;
    cbDataSource = new QComboBox(plDataSource);
    cbDataSource->setObjectName(QStringLiteral("cbDataSource"));
    btDesignDataSource = new QToolButton(plDataSource);
    btDesignDataSource->setObjectName(QStringLiteral("btDesignDataSource"));
    btDesignDataSource->setToolTip(Localization::rsDesignDataSource);
    TImageLoadFunctions::LoadImageFromImageList(il16x16, this, btDesignDataSource, 567, true);
    btDesignDataSource->setEnabled(false);
    choice->addWidget(cbDataSource, 1);
    choice->addWidget(btDesignDataSource);
    dataSourceRows->addLayout(choice);
    left->addWidget(plDataSource);
    vtFields = new QTreeWidget(plLeft);
    vtFields->setObjectName(QStringLiteral("vtFields"));
    vtFields->setHeaderHidden(true);
    vtFields->setIndentation(ScaleValue(18));
    vtFields->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(vtFields, 1);
    // Every change event sets the chart's data source, also to the one it
    // has; filling the list programmatically does not.
    connect(cbDataSource, &QComboBox::activated, this, [this] { cbDataSourceChange(); });
    connect(btDesignDataSource, &QToolButton::clicked, this, [this] { btDesignDataSourceClick(); });
}

// The header view over the criteria pane and the chart's body: the chart
// type strip, the settings and the diagram.
void TChartsChartDesignForm::BuildClientPanel()
{
    plClient = designPanel(FColumns, "plClient");
    auto *client = new QVBoxLayout(plClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    plHeaderView = designPanel(plClient, "plHeaderView");
    client->addWidget(plHeaderView);
    auto borderPanel = [](QWidget *parent, const char *name) {
        QWidget *line = designPanel(parent, name);
        line->setFixedHeight(1);
        return line;
    };
    plHeaderViewBorder = borderPanel(plClient, "plHeaderViewBorder");
    client->addWidget(plHeaderViewBorder);
    // The criteria pane lies over the rest of the column; the handle under
    // it makes it taller or lower (not below 120) and continues its look.
    FFilterSplitter = new QSplitter(Qt::Vertical, plClient);
    FFilterSplitter->setObjectName(QStringLiteral("FFilterSplitter"));
    FFilterSplitter->setChildrenCollapsible(false);
    FFilterSplitter->setHandleWidth(3);
    client->addWidget(FFilterSplitter, 1);
    plFilter = designPanel(FFilterSplitter, "plFilter");
    plFilter->setMinimumHeight(ScaleValue(120));
    plClientBody = designPanel(FFilterSplitter, "plClientBody");
    FFilterSplitter->addWidget(plFilter);
    FFilterSplitter->addWidget(plClientBody);
    FFilterSplitter->setStretchFactor(0, 0);
    FFilterSplitter->setStretchFactor(1, 1);
    auto *body = new QVBoxLayout(plClientBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    plChartType = designPanel(plClientBody, "plChartType");
    plChartType->setFixedHeight(ScaleValue(52));
    plChartTypeBorder = borderPanel(plClientBody, "plChartTypeBorder");
    plSetting = designPanel(plClientBody, "plSetting");
    plSettingBorder = borderPanel(plClientBody, "plSettingBorder");
    plBottom = designPanel(plClientBody, "plBottom");
    body->addWidget(plChartType);
    body->addWidget(plChartTypeBorder);
    body->addWidget(plSetting);
    body->addWidget(plSettingBorder);
    body->addWidget(plBottom, 1);
    auto *bottom = new QVBoxLayout(plBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    plDiagram = designPanel(plBottom, "plDiagram");
    bottom->addWidget(plDiagram, 1);
}

void TChartsChartDesignForm::BuildChartTypeStrip()
{
    FChartTypePanel = new TCollectionStripPanel(plChartType);
    auto *strip = new QHBoxLayout(plChartType);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(FChartTypePanel);
    FChartTypePanel->SetItemClickCallback([this](int value) { ChartTypeItemClick(value); });
    FChartTypePanel->SetItemLength(ScaleValue(42));
    FChartTypePanel->SetItemMargin(ScaleValue(2));
    FChartTypePanel->SetFirstItemMargin(ScaleValue(8));
    new TChartsZelmoraCollectionScrollBoxSmoothScroll(FChartTypePanel->ScrollBox());
}

void TChartsChartDesignForm::SetupControls()
{
    plDiagram->hide();
    FChartTypePanel->resize(plChartType->size());
    FChartTypePanel->SetupControls();
    RefreshChartHeaderInfo();
    RefreshObjectRelationTrees();
    ShowFieldTreeLoading();
}

void TChartsChartDesignForm::PrepareShow(TVFContext *VFContext, void *VFDiagramHandle, void *ChartHandle,
                                         void *WorkspaceDesignFormHandle)
{
    TCCZelmora *core = CoreFacade;
    AttachDiagramView(VFContext, VFDiagramHandle);
    FChartHandle = ChartHandle;
    FWorkspaceDesignFormHandle = WorkspaceDesignFormHandle;
    FChart = std::make_unique<TCMChartsChart>();
    FChart->FCCHandle = ChartHandle;
    // --- GA: field wells ---
    FFieldWells->SetHandles(WorkspaceDesignFormHandle, ChartHandle);
    // --- end GA: field wells ---

    SetupControls();
    LoadPaneSizes();

    qint32 chartType = -1;
    void *controlDescription = nullptr;
    if (ChartHandle) {
        TCMAccessBracket bracket(*FChart, TCMAccessBracket::Read);
        FDataSourceHandle = FChart->GetObjectProp(ChartDataSourceProperty);
        controlDescription = FChart->PropertiesScrollBox();
        FDashboardHandleForPresent = FChart->GetObjectProp(ChartDashboardForPresentProperty);
        chartType = FChart->ChartType();
    }

    ObserveChart(core, ChartHandle, WorkspaceDesignFormHandle);

    UpdateTitleCaption();
    FStatusCap = Localization::rsPreparing + QStringLiteral(" - ");
    UpdateCaption();

    CreatePropertyPanel(controlDescription);

    FPrepareShowEvent->Reset();
    if (core)
        core->chartsWorkspaceFormNotifyActionBegin(FWorkspaceDesignFormHandle);

    StartPrepareThread(chartType);
}

void TChartsChartDesignForm::AttachDiagramView(TVFContext *VFContext, void *VFDiagramHandle)
{
    if (!VFContext)
        return;
    FVFView = new TVFView(plDiagram, VFContext);
    plDiagram->setLayout(new QVBoxLayout);
    plDiagram->layout()->setContentsMargins(0, 0, 0, 0);
    plDiagram->layout()->addWidget(FVFView);
    // The chart is drawn at a size of its own; the view scales it to
    // the room below the wells so that no part of it (the axis labels
    // at the bottom) is cut off.
    FVFView->ActivateUseCase(UseCaseFitWholeDiagram);
    FVFView->OnVFCursorToCursor = DVCursorToCursor;
    FVFView->OnRightClickMenu = [this](TVFControl *, const TVFDiagramRightClickParam &param) {
        DiagramRightClickMenu(param);
    };
    FVFView->show();
    if (meru::vf_contextSetActiveDiagram)
        meru::vf_contextSetActiveDiagram(VFContext->VFContextHandle(), FVFView->VFControlHandle(),
                                         VFDiagramHandle);
}

// The chart's, its data source's and its workspace's notifications, and the
// chart's compatibility message.
void TChartsChartDesignForm::ObserveChart(TCCZelmora *core, void *ChartHandle, void *WorkspaceDesignFormHandle)
{
    // --- GB: observers of the panes ---
    if (NotificationCenter && ChartHandle) {
        NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsObjectDirtyStatusChanged"),
                                        QStringLiteral("ChartsObjectDirtyStatusChanged"), nullptr, nullptr);
        NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsSQLCriteriaChanged"),
                                        QStringLiteral("ChartsSQLCriteriaChanged"), nullptr, nullptr);
        NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsObjectUndoContentUpdated"),
                                        QStringLiteral("ChartsObjectUndoContentUpdated"), nullptr, nullptr);
    }
    // --- end GB ---
    if (NotificationCenter && ChartHandle) {
        // The data source's operations and mode while the chart has one;
        // the subscriptions move with the chart's data source.
        if (FDataSourceHandle)
            ObserveDataSource(FDataSourceHandle);
        // The chart's own notifications; a type change is an edit of the
        // workspace, heard for the charts container with the chart first in
        // its record.
        const std::pair<const char *, void *> observed[] = {
            {"ChartsObjectValidityChanged", ChartHandle},
            {"ChartsChartTypeChanged", nullptr},
            {"ChartsChartDataSourceChanged", ChartHandle},
            {"ChartsControlFrameShowColorPalette", ChartHandle},
            {"ChartsControlFrameShowEditor", ChartHandle},
            {"ChartsObjectRelationFetched", ChartHandle},
            {"ChartsChartDataFetched", ChartHandle},
            {"ChartsChartCompatibleStateChanged", ChartHandle},
            {"ChartsObjectNameChanged", nullptr},
        };
        for (const auto &[name, subject] : observed) {
            const QString notification = QString::fromLatin1(name);
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + notification, notification, subject,
                                            nullptr);
        }
        ObserveWorkspaceCharts(WorkspaceDesignFormHandle);
        if (core)
            FNotificationBarCompatible->SetMessage(
                core->chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(WorkspaceDesignFormHandle, ChartHandle));
    }
}

// The workspace's objects and the fields' order, heard for the
// workspace's charts container.
void TChartsChartDesignForm::ObserveWorkspaceCharts(void *WorkspaceDesignFormHandle)
{
    if (TCCZelmora *facade = CoreFacade) {
        TCMObject form;
        form.FCCHandle = facade->obtainFormServiceCMFormRef(WorkspaceDesignFormHandle);
        void *chartsHandle = nullptr;
        if (form.FCCHandle) {
            TCMAccessBracket bracket(form, TCMAccessBracket::Read);
            chartsHandle = form.GetObjectProp(0);
        }
        if (chartsHandle)
            for (const char *name : {"ChartsObjectAdded", "ChartsObjectDeleted", "ChartsFieldSortTypeChanged"}) {
                const QString notification = QString::fromLatin1(name);
                NotificationCenter->addObserver(this, this, QStringLiteral("On") + notification, notification,
                                                chartsHandle, nullptr);
            }
    }
}

// The rest of the opening waits on another thread for the first show.
void TChartsChartDesignForm::StartPrepareThread(qint32 chartType)
{
    const std::shared_ptr<TShowEvent> shown = FPrepareShowEvent;
    const quint32 formID = FormID();
    const QPointer<QObject> owner = parent();
    if (owner)
        BeginCriticalThreadOpen(owner);
    ThreadCenter->StartThread([this, shown, formID, owner, chartType] {
        shown->Wait();
        if (owner)
            EndCriticalThreadOpen(owner);
        ThreadCenter->Queue([this, formID, chartType] {
            if (IsFormAlive(formID))
                PrepareChainShown(chartType);
        });
    });
}

void TChartsChartDesignForm::PrepareChainShown(qint32 chartType)
{
    SetupChartTypePanel(chartType);
    // --- GA: field wells ---
    RefreshMetricFrameLayout();
    // --- end GA: field wells ---
    DisableControls();
    repaint();
    const quint32 formID = FormID();
    const QPointer<QObject> owner = parent();
    if (owner)
        BeginCriticalThreadOpen(owner);
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    ThreadCenter->StartThread([this, formID, owner, formService, chart] {
        QThread::msleep(200);
        TCCZelmora *core = CoreFacade;
        const bool opened = core && core->chartsWorkspaceFormOpenChartDesign(formService, chart);
        if (core)
            core->chartsWorkspaceFormFetchObjectRelation(formService, chart, false);
        if (owner)
            EndCriticalThreadOpen(owner);
        ThreadCenter->Queue([this, formID, opened] {
            if (IsFormAlive(formID))
                PrepareChainOpened(opened);
        });
    });
}

void TChartsChartDesignForm::PrepareChainOpened(bool opened)
{
    UpdateDataSourceControls();
    // Opening the design posts neither a data-source nor a metric change,
    // so the fields and the wells' pills are read here once, as those
    // notifications would have them read.
    if (!FDataSourceHandle)
        RefreshFieldTree(nullptr);
    else
        FetchAndRefreshFieldTreeInThread(false, false);
    // --- GA: field wells ---
    RefreshMetricFrameItems();
    // --- end GA: field wells ---
    if (TCCZelmora *core = CoreFacade)
        core->chartsWorkspaceFormNotifyActionDone(FWorkspaceDesignFormHandle);
    FStatusCap.clear();
    UpdateCaption();
    UpdateTitleCaption();
    EnableControls();
    if (vtFields->topLevelItemCount() > 0)
        vtFields->setCurrentItem(vtFields->topLevelItem(0));
    if (vtFields->isEnabled() && vtFields->isVisible())
        vtFields->setFocus();
    plBottom->setUpdatesEnabled(false);
    plDiagram->setVisible(opened);
    plBottom->setUpdatesEnabled(true);
    plBottom->update();
    // --- GB: the panes load once the design is open ---
    RefreshAndValidateFilterSortFrame();
    UpdatePendingStatus();
    // --- end GB ---
    FReady = true;
}

void TChartsChartDesignForm::DoShow()
{
    TDockableBaseForm::DoShow();
    FPrepareShowEvent->Set();
    // Back on the chart after work elsewhere (a dashboard that took the
    // chart on): the relation trees are read again.
    if (FReady)
        FetchObjectRelations();
}

void TChartsChartDesignForm::FormClose(TCloseAction &Action)
{
    delete FVFView;
    FVFView = nullptr;
    Action = caFree;
}

void TChartsChartDesignForm::FormDestroy()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    ReleaseObjectRelationTrees();
    delete FVFView;
    FVFView = nullptr;
    if (FPrepareShowEvent)
        FPrepareShowEvent->Set();
}

QString TChartsChartDesignForm::Caption() const { return FStatusCap + FTitleCap; }

QWidget *TChartsChartDesignForm::DesignerStatusBar() { return TntStatusBar1; }

void TChartsChartDesignForm::UpdateTitleCaption()
{
    if (TCCZelmora *core = CoreFacade; core && FChartHandle)
        FTitleCap = core->chartsWorkspaceFormObtainChartName(FWorkspaceDesignFormHandle, FChartHandle);
    UpdateCaption();
    // The tab that shows this window follows its caption.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *tabs = qobject_cast<TWorkspaceDesignerTabs *>(up)) {
            for (int i = 1; i < tabs->TabCount(); ++i)
                if (tabs->TabDesigner(i) == this)
                    tabs->SetTabCaption(i, Caption());
            break;
        }
}

void TChartsChartDesignForm::UpdateCaption() { setWindowTitle(Caption()); }

bool TChartsChartDesignForm::IsDiagramShown() const { return !plDiagram->isHidden(); }

// --- chart-type strip ---------------------------------------------------------

void TChartsChartDesignForm::SetupChartTypePanel(qint32 chartType)
{
    RefreshDataSourcePendingStatus();
    FChartTypePanel->RemoveAllItems();
    if (TCCZelmora *core = CoreFacade) {
        const std::unique_ptr<QList<qint32>> codes =
            core->chartsWorkspaceFormObtainSupportChartTypes(FWorkspaceDesignFormHandle, FChartHandle);
        if (codes)
            for (const qint32 code : *codes)
                if (const TChartTypeEntry *entry = FindChartTypeEntry(code))
                    FChartTypePanel->AddItem(code, QString::fromLatin1(entry->Picture), false, entry->Caption());
    }
    FChartTypePanel->UpdatePosition();
    if (AppDarkMode()) {
        ApplyDarkThemeToControl(FChartTypePanel);
        FChartTypePanel->SetColor(0x282828);
        FChartTypePanel->ApplyTheme();
    }
    FCurrentChartType = chartType;
    FChartTypePanel->SetAutoScrollSelectionAtCenter(true);
    SelectChartTypeButton(chartType);
}

void TChartsChartDesignForm::SelectChartTypeButton(qint32 chartType) { FChartTypePanel->SetDown(chartType); }

void TChartsChartDesignForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    // The theme is applied once right after FormCreate; a window not yet
    // built has nothing to colour.
    if (!FChartTypePanel)
        return;
    const bool dark = AppDarkMode();
    LoadStatusBarGlyphs(dark);
    const TColor color = dark ? TColor(0x282828) : TColor(clWindow);
    QList<QWidget *> panels{plLeft, plRight, plClient, plClientBody, plHeaderView, plFilter, plChartType, plSetting};
    if (dark) {
        panels << plDataSource;
        if (FFieldWells && FFieldWells->MetricFrame())
            panels << FFieldWells->MetricFrame();
    }
    // The wells paint their own face and hand it to the rows they build:
    // they are rebuilt in the new colour, or light titles stay on white.
    if (TZelmoraCollectionFrame *wells = FFieldWells ? FFieldWells->MetricFrame() : nullptr;
        wells && wells->Color() != color) {
        wells->SetColor(color);
        wells->RefreshCollectionFrame();
    }
    for (QWidget *designPanel : std::as_const(panels)) {
        QPalette palette = designPanel->palette();
        palette.setColor(QPalette::Window, ColorToQColor(color));
        designPanel->setPalette(palette);
        designPanel->setAutoFillBackground(true);
    }
    // The lines between the header strip, the chart types and the wells;
    // in the light theme they keep a panel's face.
    for (QWidget *border : {plHeaderViewBorder, plChartTypeBorder, plSettingBorder})
        SetControlColor(border, dark ? TColor(0x383838) : TColor(clBtnFace));
    FChartTypePanel->SetColor(color);
    FChartTypePanel->ApplyTheme();
    if (FInfoStatusPanel)
        FInfoStatusPanel->ApplyTheme();
    for (TFilterNestedListFrame *frame : {FDataFilterNestedListFrame, FDisplayFilterNestedListFrame})
        if (frame)
            frame->ApplyTheme();
    if (FSortNestedListFrame)
        FSortNestedListFrame->ApplyTheme();
    if (dark)
        for (QWidget *pane : {plChartProperties, static_cast<QWidget *>(FChartHeaderInfoPane)}) {
            QPalette palette = pane->palette();
            palette.setColor(QPalette::Window, ColorToQColor(color));
            pane->setPalette(palette);
            pane->setAutoFillBackground(true);
        }
    plInfoPageControl->applyTheme();
    for (QTreeWidget *tree : {FVTUsing, FVTUsedBy})
        ApplyThemeToControl(tree, dark);
    ApplyThemeToPropertyPane(plChartProperties, ColorToQColor(color), dark);
}

void TChartsChartDesignForm::OnChartsObjectUndoContentUpdated(QObject *, const QString &, void *, void *, void *)
{
    const quint32 formID = FormID();
    // The type is read here, off the main thread, like every read the
    // notifications need.
    qint32 chartType = -1;
    void *dataSource = nullptr;
    if (FChartHandle) {
        TCMChartsChart chart;
        chart.FCCHandle = FChartHandle;
        TCMAccessBracket bracket(chart, TCMAccessBracket::Read);
        chartType = chart.ChartType();
        dataSource = chart.DataSource();
    }
    // The property panel shows the chart's look as the step left it.
    if (TCCZelmora *core = CoreFacade; core && FChartHandle)
        core->chartsWorkspaceFormRefreshChartPropertyControl(FWorkspaceDesignFormHandle, FChartHandle);
    ThreadCenter->Queue([this, formID, chartType, dataSource] {
        if (!IsFormAlive(formID) || !FReady)
            return;
        // The step may have given the chart back its old name: the tab
        // shows it as the header does.
        UpdateTitleCaption();
        RefreshChartHeaderInfo();
        if (dataSource != ObtainDataSourceHandle())
            ChartDataSourceChanged(dataSource);
        if (chartType >= 0 && chartType != FCurrentChartType) {
            FCurrentChartType = chartType;
            SelectChartTypeButton(chartType);
            SetSortEnabled(FCurrentChartType != ChartTypeTreemap);
            RefreshMetricFrameLayout();
        } else {
            RefreshMetricFrameItems();
        }
        RefreshDataFilterFieldList();
        RefreshDisplayFilterFieldList();
        RefreshSortFieldList();
        RefreshAndValidateFilterSortFrame();
    });
}

void TChartsChartDesignForm::ChartTypeItemClick(int value) { UpdateChartType(value); }

void TChartsChartDesignForm::UpdateChartType(qint32 chartType)
{
    if (chartType == FCurrentChartType) {
        // The click put the down button up; it goes down again.
        SelectChartTypeButton(chartType);
        return;
    }
    FCurrentChartType = chartType;
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    DisableControls();
    ThreadCenter->StartThread([this, formID, formService, chart, chartType] {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormUpdateChartType(formService, chart, chartType);
        ThreadCenter->Queue([this, formID] {
            if (IsFormAlive(formID))
                EnableControls();
        });
    });
}

// --- busy state ---------------------------------------------------------------

void TChartsChartDesignForm::DisableControls()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        IWorkspaceDesigner::FLastActiveControl = focused;
    for (QWidget *control : {static_cast<QWidget *>(cbDataSource), static_cast<QWidget *>(vtFields), plChartType,
                             static_cast<QWidget *>(FChartTypePanel), plSetting, plFilter, plHeaderView})
        control->setEnabled(false);
    if (ObtainDataSourceHandle())
        btDesignDataSource->setEnabled(false);
    FSortEnabled = false;
}

void TChartsChartDesignForm::SetSortEnabled(bool enabled)
{
    FSortEnabled = enabled;
    if (!enabled)
        FInfoStatusPanel->ShowSort(false);
    FInfoStatusPanel->EnableSort(enabled);
    CommandAction("acToggleSort")->setEnabled(enabled);
}

void TChartsChartDesignForm::EnableControls()
{
    for (QWidget *control : {static_cast<QWidget *>(cbDataSource), static_cast<QWidget *>(vtFields), plChartType,
                             static_cast<QWidget *>(FChartTypePanel), plSetting, plFilter, plHeaderView})
        control->setEnabled(true);
    if (ObtainDataSourceHandle())
        btDesignDataSource->setEnabled(true);
    // Sorting has no meaning for a treemap.
    SetSortEnabled(FCurrentChartType != ChartTypeTreemap);
    if (IWorkspaceDesigner::FLastActiveControl && CanFocusControlIn(this, IWorkspaceDesigner::FLastActiveControl))
        IWorkspaceDesigner::FLastActiveControl->setFocus();
}

// --- pane sizes ---------------------------------------------------------------

int TChartsChartDesignForm::LeftPaneWidth() const { return FColumns->sizes().value(0); }
int TChartsChartDesignForm::RightPaneWidth() const { return FColumns->sizes().value(2); }

void TChartsChartDesignForm::SetPaneWidths(int left, int right)
{
    // The columns take their widths from the window's current size, also
    // before the first show.
    if (layout())
        layout()->activate();
    const int total = qMax(FColumns->width(), left + right + ScaleValue(200));
    FColumns->setSizes({left, total - left - right, right});
}

void TChartsChartDesignForm::LoadPaneSizes()
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, QString::fromLatin1(ChartsWorkspaceRegistryKey)))
        return;
    auto width = [&](const char *name, int current) {
        const QString pixels = QString::fromLatin1(name);
        if (const auto value = key.readDWord(pixels))
            current = int(qint32(*value));
        // The milli-point value is independent of the scale it was saved at.
        if (const auto value = key.readDWord(pixels + QStringLiteral("MilliPt")))
            current = MilliPtToPixel(int(qint32(*value)));
        return current;
    };
    SetPaneWidths(width("ChartLeftPaneSize", LeftPaneWidth()), width("ChartRightPaneSize", RightPaneWidth()));
}

void TChartsChartDesignForm::SavePaneSizes()
{
    SettingsKey key;
    if (!key.open(SettingsRoot::CurrentUser, QString::fromLatin1(ChartsWorkspaceRegistryKey), true))
        return;
    key.writeDWord(QStringLiteral("ChartLeftPaneSize"), quint32(LeftPaneWidth()));
    key.writeDWord(QStringLiteral("ChartLeftPaneSizeMilliPt"), quint32(PixelToMilliPt(LeftPaneWidth())));
    key.writeDWord(QStringLiteral("ChartRightPaneSize"), quint32(RightPaneWidth()));
    key.writeDWord(QStringLiteral("ChartRightPaneSizeMilliPt"), quint32(PixelToMilliPt(RightPaneWidth())));
}

// --- GA: field wells ---------------------------------------------------------

void TChartsChartDesignForm::SetupFieldWells()
{
    FFieldWells = new TChartFieldWells(this, plSetting, vtFields);
    FFieldWells->OnDisableControls = [this] { DisableControls(); };
    // The filter and sort panes offer the chart's fields, which a metric
    // change adds or removes; a list naming a field that left the wells, or
    // came back, is judged again.
    FFieldWells->OnMetricsRefreshed = [this] {
        RefreshDataFilterFieldList();
        RefreshDisplayFilterFieldList();
        RefreshSortFieldList();
        UpdateSQLCriteriaValidStatusAndPendingStatus(true, true, true, {});
    };
    FFieldWells->OnEnableControls = [this] {
        EnableControls();
        FFieldWells->FieldMenu()->SetSortToggleEnabled(SortEnabled());
    };
    FFieldWells->OnObtainDataSourceHandle = [this] { return ObtainDataSourceHandle(); };
    // A quick filter's value popup offers what the display filter's offers.
    FFieldWells->OnObtainSampleValueList = [this](const QString &fieldName) {
        return ObtainFilterSampleValueList(fieldName);
    };
    FFieldWells->OnObtainConnType = [this] {
        return FDisplayFilterNestedListFrame ? FDisplayFilterNestedListFrame->ConnType() : libkorInterface::ccUnknown;
    };
    FFieldWells->OnToggleDisplayFilter = [this] { ShowDisplayFilterPane(true); };
    FFieldWells->OnToggleSort = [this] { ShowSortPane(true); };
    // Add Range and Edit Range of the field menu open the range dialog.
    FFieldWells->OnEditRange = [this](int metricIndex, int fieldIndex, const QString &caption, bool isAddRange) {
        ShowFieldRangeDialog(metricIndex, fieldIndex, caption, isAddRange);
    };
    // A double-clicked field goes where the core library puts it.
    connect(vtFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const TChartsFieldNode *node = FieldNodeOf(item);
        if (node && node->FieldPtr && !node->FieldUUID.isEmpty())
            FFieldWells->CopyAndInsertMetricChartField(node->FieldPtr, -1, -1);
    });
    EnableFieldTreeDrag(vtFields, FFieldWells->MetricFrame());
}

void TChartsChartDesignForm::RefreshMetricFrameLayout() { FFieldWells->RefreshMetricFrameLayout(); }

void TChartsChartDesignForm::RefreshMetricFrameItems() { FFieldWells->RefreshMetricFrameItems(); }

// --- end GA: field wells -----------------------------------------------------
