/*
 * Runs the window in which a SELECT is edited through a diagram, an object tree and clause tabs
 * around one engine. FormCreate builds the panes; ShowWithQuery then prepares engine and panes,
 * and FormShow queues the parse. HandleParseQueryComplete either cancels the window or loads the
 * diagram and the DISTINCT box. The engine's events object gets the list of frames to inform, and
 * ObtainQuery reads the finished text back. Window and pane sizes pass through LayoutCache, which
 * LoadReg fills before the window shows and SaveReg writes when it closes.
 */
#include "QueryBuilderForm.h"

#include "CMBase.h"
#include "CMCatalog.h"
#include "DarkTheme.h"
#include "UIRoutines.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "QBBreadcrumbFrame.h"
#include "QBDiagramFrame.h"
#include "QBEngineEvents.h"
#include "QBObjectTreeFrame.h"
#include "QBQueryPreviewFrame.h"
#include "QBSQLGroupByNestedList.h"
#include "QBSQLOrderByNestedList.h"
#include "QBSQLLimitFrame.h"
#include "QBSQLSelectNestedList.h"
#include "QBSQLFromNestedList.h"
#include "QBSQLWhereNestedList.h"
#include "QBFunctionObjects.h"
#include "QueryBuilderProviders.h"
#include "SettingsStore.h"
#include "SqlServerVersions.h"
#include "UITextsMore.h"
#include "ZelmoraRoutines_LibKor.h"
#include "libwyseDLL.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleHints>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// PostgreSQL services whose databases may run in MySQL compatibility.
constexpr qint32 GaussProviders[] = {9, 10, 12, 13};

// The context is the form that ParseQuery passed, so the form has to be alive when the engine
// reports.
void parseCompleted(void *context, ZBool success, std::int32_t offset, std::int32_t length)
{
    static_cast<TQueryBuilderForm *>(context)->HandleParseQueryComplete(success != 0, offset, length);
}

} // namespace

// Translates a connection into the type and version the engine works with. A connection of type 2
// with provider 9 and a MySQL-compatible catalog becomes {1, 50700}, whatever version the server
// reports; without that compatibility it stays {2, ServerVersion}. A type outside the list, such
// as 7, becomes 0 and keeps its version.
TQBDatabaseKind QBDatabaseKindOf(quint32 ConnType, qint32 ServerVersion, qint32 ServiceProvider,
                                 bool MySQLCompatibleCatalog)
{
    if (ConnType == 2 && MySQLCompatibleCatalog &&
        std::find(std::begin(GaussProviders), std::end(GaussProviders), ServiceProvider) != std::end(GaussProviders))
        return {1, 50700};
    switch (ConnType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 12:
    case 13:
        return {qint32(ConnType), ServerVersion};
    default:
        return {0, ServerVersion};
    }
}

// Decides whether the LIMIT tab is offered. For type 3 the version counts: 120099 is refused and
// 120100 accepted. Type 5 compares the major version alone. Type 8 and the unknown type 0 fall to
// the default and have no LIMIT tab.
bool QBLimitSupported(qint32 DatabaseType, qint32 DatabaseVersion)
{
    switch (DatabaseType) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 12:
    case 13:
        return true;
    case 3:
        return DatabaseVersion >= 120100;
    case 5:
        return zabi::sqlServerMajorVersion(DatabaseVersion) >= zabi::SqlServerOffsetFetchMajor;
    default:
        return false;
    }
}

// Compares the monitor with scaled thresholds but returns unscaled sizes, which ApplyDefaultSize
// scales. A 2560 x 1600 monitor at scale 1.5 misses the first step (2880 x 1800) and meets the
// second (2520 x 1575), so the window is 1280 x 800 before scaling and 1920 x 1200 after. Both
// dimensions have to fit: 1920 x 1080 at scale 1 also gets the second step, because its height is
// below 1200.
TQBDefaultSize QBDefaultSizeFor(const QSize &Monitor, double Scale)
{
    const auto fits = [&](int w, int h) { return Monitor.width() >= qRound(w * Scale) && Monitor.height() >= qRound(h * Scale); };
    if (fits(1920, 1200))
        return {1680, 1050, 300, 450};
    if (fits(1680, 1050))
        return {1280, 800, 250, 350};
    return {960, 600, 200, 250};
}

TQueryBuilderForm::TQueryBuilderForm(QWidget *AOwner) : TBaseForm(AOwner)
{
    FEngine = new TQBEngineEvents(this);
    // Without a usable library no engine function is called here, and the form still comes up.
    if (LibwyseUsable()) {
        const std::pair<const char *, const QString *> texts[] = {
            {"MsgQBUnsupportSyntax", &Localization::rsQueryBuilderDoesNotSupportThisSyntax},
            {"MsgQBUnsupportMultiStatement", &Localization::rsQueryBuilderDoesNotSupportMultiStatement},
            {"MsgQBUnsupportStatementType", &Localization::rsQueryBuilderOnlySupportsSelectStatement},
            {"MsgQBOffsetNeedsNewerServer", &Localization::rsQueryBuilderOffsetNeedsNewerServer},
            {"Subquery", &Localization::rsSubquery},
            {"Expression", &Localization::rsExpression},
            {"MainQuery", &Localization::rsMainQuery},
        };
        // The texts are read at this moment, so the engine gets the language in use when the form
        // is created.
        for (const auto &[key, text] : texts)
            wyse::qb_setLocalizedText(key, text->toUtf8().constData());
        wyse::qb_setDoubleClickTime(quint32(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    }
    // FckDistinct is made in BuildClauseTabs, so the database type must not change before
    // FormCreate has run. Types 1 to 6, 12 and 13 show the box; 0 and 8 hide it.
    FEngine->OnDatabaseTypeChanged = [this](qint32 type) {
        FckDistinct->setVisible((type >= 1 && type <= 6) || type == 12 || type == 13);
    };
}

TQueryBuilderForm::~TQueryBuilderForm()
{
    // The engine goes before the panes, whose layouts do not need it.
    delete FEngine;
    // The panes are destroyed after this body, as children of the widget. With the pointer
    // cleared, QBEngineHandle answers null if it is asked in between.
    FEngine = nullptr;
}

void *TQueryBuilderForm::QBEngineHandle() const { return FEngine ? FEngine->EngineHandle() : nullptr; }

QList<QPointer<TQBBaseFrame>> TQueryBuilderForm::Frames() const { return FEngine->FQBFrames; }

// Adds one tab at the end, so the order of the calls fixes the tab numbers used elsewhere in the
// form. With a frame the tab gets the list and a bar with the move buttons; without one it gets
// just a stretch, no bar, and Bar is left untouched.
QWidget *TQueryBuilderForm::NewClauseTab(const QString &Caption, TQBNestedListFrame *Frame, QWidget **Bar)
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (Frame)
        layout->addWidget(Frame, 1);
    else
        layout->addStretch(1);
    if (Frame) {
        auto *bar = new QWidget(tab);
        bar->setFixedHeight(ScaleValue(30));
        auto *barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(ScaleValue(4), 0, ScaleValue(4), 0);
        auto *up = new QToolButton(bar);
        auto *down = new QToolButton(bar);
        up->setObjectName(QStringLiteral("btUp"));
        down->setObjectName(QStringLiteral("btDown"));
        up->setToolTip(Localization::rsFilterMoveUp);
        down->setToolTip(Localization::rsFilterMoveDown);
        up->setAutoRaise(true);
        down->setAutoRaise(true);
        up->setFixedSize(ScaleValue(22), ScaleValue(22));
        down->setFixedSize(ScaleValue(22), ScaleValue(22));
        const bool dark = AppDarkMode();
        TImageLoadFunctions::LoadImageFromResourceName(this, up, ObtainThemedResourceName(QStringLiteral("BB2_UP"), dark),
                                                       false, true);
        TImageLoadFunctions::LoadImageFromResourceName(
            this, down, ObtainThemedResourceName(QStringLiteral("BB2_DOWN"), dark), false, true);
        connect(up, &QToolButton::clicked, this, [Frame] { Frame->MoveUpCurrentRow(); });
        connect(down, &QToolButton::clicked, this, [Frame] { Frame->MoveDownCurrentRow(); });
        barLayout->addWidget(up);
        barLayout->addWidget(down);
        barLayout->addStretch(1);
        layout->addWidget(bar);
        if (Bar)
            *Bar = bar;
    }
    FPageControl->addTab(tab, Caption);
    return tab;
}

// The order matters: the panes create FPanelLeft and FPageControl, which the tabs are put into,
// and ConnectEngine comes after them because it lists the frames they made.
void TQueryBuilderForm::BuildControls()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setChildrenCollapsible(false);
    root->addWidget(FSplitter, 1);
    BuildSplitterPanes();
    BuildClauseTabs();
    BuildBottomBar(root);
    ConnectEngine();
    FPageControl->setCurrentIndex(0);
    // The first tab is already current, so setting index 0 sends no change signal; the call by
    // hand is what activates the SELECT list.
    PageControlChange();
}

// The splitter's three panes: the object tree's place, the middle (breadcrumbs,
// diagram and clause tabs) and the SQL preview.
void TQueryBuilderForm::BuildSplitterPanes()
{
    // The object tree's place.
    FPanelLeft = new QWidget(FSplitter);
    FPanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    FPanelLeft->setAutoFillBackground(true);
    // The layout stays empty until BuildClauseTabs puts the object tree into it.
    new QVBoxLayout(FPanelLeft);

    auto *middle = new QWidget(FSplitter);
    middle->setObjectName(QStringLiteral("PanelMiddle"));
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    FPanelNavigation = new QWidget(middle);
    FPanelNavigation->setObjectName(QStringLiteral("PanelNavigation"));
    FPanelNavigation->setFixedHeight(ScaleValue(34));
    auto *navigationLayout = new QVBoxLayout(FPanelNavigation);
    navigationLayout->setContentsMargins(0, 0, 0, 0);
    FQBBreadcrumbFrame = new TQBBreadcrumbFrame(FPanelNavigation);
    navigationLayout->addWidget(FQBBreadcrumbFrame);
    // The breadcrumb bar starts hidden, and ConnectEngine hands it to the engine's events object.
    FPanelNavigation->hide();
    middleLayout->addWidget(FPanelNavigation);

    FMiddleSplitter = new QSplitter(Qt::Vertical, middle);
    FMiddleSplitter->setChildrenCollapsible(false);
    middleLayout->addWidget(FMiddleSplitter, 1);
    // The diagram's place.
    FPanelDiagram = new QWidget(FMiddleSplitter);
    FPanelDiagram->setObjectName(QStringLiteral("PanelDiagram"));
    FPanelDiagram->setAutoFillBackground(true);
    FQBDiagramFrame = new TQBDiagramFrame(FPanelDiagram, QBEngineHandle());
    FQBDiagramFrame->setObjectName(QStringLiteral("DiagramFrame"));
    // The diagram, the object tree and the preview are set active once, when they are built. The
    // clause lists instead take turns in PageControlChange.
    FQBDiagramFrame->SetActive(true);
    auto *diagramLayout = new QVBoxLayout(FPanelDiagram);
    diagramLayout->setContentsMargins(0, 0, 0, 0);
    diagramLayout->addWidget(FQBDiagramFrame);
    FPageControl = new QTabWidget(FMiddleSplitter);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    FPageControl->setDocumentMode(true);

    FPanelRight = new QWidget(FSplitter);
    FPanelRight->setObjectName(QStringLiteral("PanelRight"));
    auto *rightLayout = new QVBoxLayout(FPanelRight);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    FQBQueryPreviewFrame = new TQBQueryPreviewFrame(FPanelRight, QBEngineHandle());
    rightLayout->addWidget(FQBQueryPreviewFrame);
    FQBQueryPreviewFrame->SetActive(true);
    // Width gained by resizing the window goes to the middle pane; the side panes keep theirs.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setStretchFactor(2, 0);
}

// The object tree, one tab per clause and the marks a clause's state puts on its tab.
void TQueryBuilderForm::BuildClauseTabs()
{
    void *engine = QBEngineHandle();
    FQBObjectTreeFrame = new TQBObjectTreeFrame(FPanelLeft, engine);
    FQBObjectTreeFrame->SetActive(true);
    FPanelLeft->layout()->addWidget(FQBObjectTreeFrame);
    // The frames start as children of the form and move into their tab when NewClauseTab adds them
    // to its layout.
    FQBSQLSelectNestedListFrame = new TQBSQLSelectNestedListFrame(this, engine);
    FQBSQLGroupByNestedListFrame = new TQBSQLGroupByNestedListFrame(this, engine);
    FQBSQLOrderByNestedListFrame = new TQBSQLOrderByNestedListFrame(this, engine);
    FQBSQLFromNestedListFrame = new TQBSQLFromNestedListFrame(this, engine);
    FQBSQLWhereNestedListFrame = new TQBSQLWhereNestedListFrame(this, engine);
    FQBSQLHavingNestedListFrame = new TQBSQLHavingNestedListFrame(this, engine);
    // The SQL keywords are the tab captions in every language.
    NewClauseTab(QStringLiteral("SELECT"), FQBSQLSelectNestedListFrame, &FPanelSelectBottom);
    NewClauseTab(QStringLiteral("FROM"), FQBSQLFromNestedListFrame, nullptr);
    NewClauseTab(QStringLiteral("WHERE"), FQBSQLWhereNestedListFrame, nullptr);
    NewClauseTab(QStringLiteral("GROUP BY"), FQBSQLGroupByNestedListFrame, nullptr);
    NewClauseTab(QStringLiteral("HAVING"), FQBSQLHavingNestedListFrame, nullptr);
    NewClauseTab(QStringLiteral("ORDER BY"), FQBSQLOrderByNestedListFrame, nullptr);
    // LIMIT has no list of rows, so its tab is made without a frame and without move buttons.
    FtsLimit = NewClauseTab(QStringLiteral("LIMIT"), nullptr, nullptr);
    FQBSQLLimitFrame = new TQBSQLLimitFrame(FtsLimit, engine);
    // Position 0 puts the frame ahead of the stretch that NewClauseTab left in the empty tab.
    static_cast<QVBoxLayout *>(FtsLimit->layout())->insertWidget(0, FQBSQLLimitFrame, 1);
    // What the diagram adds to a clause shows on that clause's tab.
    FQBDiagramFrame->OnWhereComponentAdded = [this](QObject *, void *component) {
        // Index 2 is WHERE. The tab changes first, which makes the list active through
        // PageControlChange before it deals with the new component.
        FPageControl->setCurrentIndex(2);
        FQBSQLWhereNestedListFrame->HandleNewlyAddedComponent(component);
    };
    // Index 3 is GROUP BY, and index 5 in the next handler is ORDER BY; both follow the order of
    // the NewClauseTab calls above.
    FQBDiagramFrame->OnGroupByComponentAdded = [this](QObject *, void *) { FPageControl->setCurrentIndex(3); };
    FQBDiagramFrame->OnOrderByComponentAdded = [this](QObject *, void *) { FPageControl->setCurrentIndex(5); };
    FckDistinct = new QCheckBox(QStringLiteral("DISTINCT"), FPanelSelectBottom);
    FckDistinct->setObjectName(QStringLiteral("ckDistinct"));
    // The two move buttons stand at 0 and 1 and the stretch follows, so position 2 puts the box
    // right beside the buttons.
    static_cast<QHBoxLayout *>(FPanelSelectBottom->layout())->insertWidget(2, FckDistinct);
    // The signal is clicked, not toggled: when ReadDistinctOption sets the box, nothing is written
    // back to the engine.
    connect(FckDistinct, &QCheckBox::clicked, this, [this] { ApplyDistinctOption(); });
    FClauseFrames = {FQBSQLSelectNestedListFrame, FQBSQLFromNestedListFrame, FQBSQLWhereNestedListFrame,
                     FQBSQLGroupByNestedListFrame, FQBSQLHavingNestedListFrame, FQBSQLOrderByNestedListFrame};
    // The clause frames stand in the order of their tabs.
    for (int i = 0; i < FClauseFrames.size(); ++i) {
        TQBNestedListFrame *frame = FClauseFrames[i];
        // The handler outlives the loop, so it captures a copy of the index made for this round.
        const int tab = i;
        frame->QBNestedList()->OnStateChange = [this, tab](TQBNestedListState state) {
            // The icon stays null unless the state is nlsError, and setting a null icon takes an
            // earlier mark off the tab.
            QIcon icon;
            if (state == nlsError) {
                TImageLoadFunctions::LoadImageFromImageList(il16x16, this, &icon, 167, false);
                // Without the picture list the tab still shows a mark.
                if (icon.isNull())
                    icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
            }
            FPageControl->setTabIcon(tab, icon);
        };
    }
    // Connected after the tabs are in place, so adding them does not call PageControlChange.
    connect(FPageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
}

// The bottom bar: the side-pane switches and the Build, Build and Run and Cancel buttons.
void TQueryBuilderForm::BuildBottomBar(QVBoxLayout *root)
{
    FPanelBottom = new QWidget(this);
    FPanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    FPanelBottom->setFixedHeight(ScaleValue(41));
    auto *bottom = new QHBoxLayout(FPanelBottom);
    bottom->setContentsMargins(ScaleValue(8), ScaleValue(8), ScaleValue(8), ScaleValue(8));
    bottom->setSpacing(ScaleValue(6));
    FbtLeftPanel = new QToolButton(FPanelBottom);
    FbtRightPanel = new QToolButton(FPanelBottom);
    FbtLeftPanel->setObjectName(QStringLiteral("btLeftPanel"));
    FbtRightPanel->setObjectName(QStringLiteral("btRightPanel"));
    TImageLoadFunctions::LoadImageFromResourceName(
        this, FbtLeftPanel, ObtainThemedResourceName(QStringLiteral("GLYPH_LEFTPANEL"), AppDarkMode()), false, true);
    TImageLoadFunctions::LoadImageFromResourceName(
        this, FbtRightPanel, ObtainThemedResourceName(QStringLiteral("GLYPH_RIGHTPANEL"), AppDarkMode()), false, true);
    for (QToolButton *button : {FbtLeftPanel, FbtRightPanel}) {
        button->setCheckable(true);
        button->setChecked(true);
        button->setAutoRaise(true);
        button->setFixedSize(ScaleValue(25), ScaleValue(25));
        // Since clicked is not sent by setChecked, ApplyWindowLayout has to call UpdateSidePanels
        // itself after setting the buttons.
        connect(button, &QToolButton::clicked, this, [this] { UpdateSidePanels(); });
        bottom->addWidget(button);
    }
    FbtLeftPanel->setToolTip(Localization::rsObjectTree);
    FbtRightPanel->setToolTip(Localization::rsSQLPreview);
    bottom->addStretch(1);
    FbtBuild = new QPushButton(Localization::rsBuild, FPanelBottom);
    FbtBuildAndRun = new QPushButton(Localization::rsBuildAndRun, FPanelBottom);
    FbtCancel = new QPushButton(Localization::rsCancel, FPanelBottom);
    FbtBuild->setObjectName(QStringLiteral("btBuild"));
    FbtBuildAndRun->setObjectName(QStringLiteral("btBuildAndRun"));
    FbtCancel->setObjectName(QStringLiteral("btCancel"));
    FbtBuild->setFixedSize(ScaleValue(75), ScaleValue(25));
    FbtBuildAndRun->setFixedSize(ScaleValue(125), ScaleValue(25));
    FbtCancel->setFixedSize(ScaleValue(75), ScaleValue(25));
    for (QPushButton *button : {FbtBuild, FbtBuildAndRun, FbtCancel}) {
        // Qt lets Enter press an auto-default button of a dialog; switching that off keeps Enter
        // in a pane from starting a build.
        button->setAutoDefault(false);
        bottom->addWidget(button);
    }
    connect(FbtBuild, &QPushButton::clicked, this, [this] { btBuildClick(); });
    connect(FbtBuildAndRun, &QPushButton::clicked, this, [this] { btBuildAndRunClick(); });
    connect(FbtCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("PanelBottomLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    root->addWidget(line);
    root->addWidget(FPanelBottom);
}

// The engine learns the breadcrumbs and the frames it fans its changes out to.
void TQueryBuilderForm::ConnectEngine()
{
    // Leaves subquery layers until the depth is down to the clicked index. A click on index 1 at
    // depth 3 goes on until the depth is 1; a click on the current layer leaves nothing.
    FQBBreadcrumbFrame->OnBreadcrumbButtonClick = [this](qint32 index) {
        void *engine = QBEngineHandle();
        while (engine && wyse::qb_getLayerDepth(engine) > index)
            wyse::qb_leaveSubqueryLayer(engine);
    };
    FEngine->Breadcrumb = FQBBreadcrumbFrame;
    FEngine->PanelNavigation = FPanelNavigation;
    // The fan-out order; the diagram, object tree and the other clause panes
    // join it where they stand once they are there.
    FEngine->FQBFrames = {FQBDiagramFrame, FQBObjectTreeFrame,           FQBQueryPreviewFrame,        FQBSQLSelectNestedListFrame,
                          FQBSQLFromNestedListFrame,    FQBSQLWhereNestedListFrame,
                          FQBSQLGroupByNestedListFrame, FQBSQLHavingNestedListFrame, FQBSQLOrderByNestedListFrame,
                          FQBSQLLimitFrame};
}

// The size comes after the controls, because ApplyDefaultSize also divides the two splitters.
void TQueryBuilderForm::FormCreate()
{
    TImageLoadFunctions::LoadImageFromResourceName(this, this, QStringLiteral("ZICON_QUERYBUILDER"), false, false);
    BuildControls();
    ApplyDefaultSize();
    setWindowTitle(Localization::rsQueryBuilder);
}

void TQueryBuilderForm::ApplyDefaultSize()
{
    QScreen *monitor = screen() ? screen() : QGuiApplication::primaryScreen();
    const double scale = CurrentPPI() / 96.0;
    // Qt reports the size in device-independent pixels, so it is multiplied back to physical ones
    // to match the scaled thresholds of QBDefaultSizeFor. Without a screen 1024 x 768 is assumed,
    // which leads to the smallest size.
    const QSize available = monitor ? monitor->size() * monitor->devicePixelRatio() : QSize(1024, 768);
    const TQBDefaultSize size = QBDefaultSizeFor(available, scale);
    resize(ScaleValue(size.Width), ScaleValue(size.Height));
    const int side = ScaleValue(size.SidePanel);
    // The middle pane takes what the sides leave, but not less than 0. At scale 1 a width of 1680
    // with sides of 300 gives 300, 1080 and 300.
    FSplitter->setSizes({side, std::max(0, width() - 2 * side), side});
    const int clause = ScaleValue(size.ClauseArea);
    // The 41 is the height of the bottom bar set in BuildBottomBar and has to change with it. A
    // height of 1050 with a clause area of 450 leaves 559 for the diagram.
    FMiddleSplitter->setSizes({std::max(0, height() - clause - ScaleValue(41)), clause});
    // The centre is that of the available area, which leaves out the space of task bars and docks.
    if (monitor)
        move(monitor->availableGeometry().center() - rect().center());
}

// Compares the object list scopes of the old and the new holder, not the holders themselves, so a
// change within one scope leaves the object tree as it is. The flag is not acted on here:
// HandleParseQueryComplete refreshes the tree after the next successful parse. Without a scope
// function both sides are null and nothing is flagged.
void TQueryBuilderForm::SetExecuteHolder(void *Value)
{
    const auto &scopeOf = QBCatalogAccess().ObtainObjectListScope;
    void *oldScope = FExecuteHolderHandle && scopeOf ? scopeOf(FExecuteHolderHandle) : nullptr;
    void *newScope = Value && scopeOf ? scopeOf(Value) : nullptr;
    FExecuteHolderHandle = Value;
    if (oldScope != newScope)
        FNeedRefreshObjectTree = true;
}

// Puts the title together from the names that are known. Catalog shop, schema public and server
// local give "shop.public (local)", followed by the localized builder name. If one of catalog and
// schema is missing, the other stands alone without the dot; a server alone gives "(local)", and
// no name at all gives the untitled text.
void TQueryBuilderForm::SetCaption()
{
    QString name;
    if (TCMBase *wrapper = FExecuteHolderHandle ? ObtainCMBaseByHandle(FExecuteHolderHandle, true) : nullptr) {
        const QString catalog = ObtainCachedObjectName(wrapper->CCCatalog());
        const QString schema = ObtainCachedObjectName(wrapper->CCSchema());
        const QString server = ObtainCachedObjectName(wrapper->CCServer());
        name = !catalog.isEmpty() && !schema.isEmpty() ? catalog + QLatin1Char('.') + schema
                                                       : (!catalog.isEmpty() ? catalog : schema);
        if (!server.isEmpty())
            name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') + server + QLatin1Char(')');
    }
    if (name.isEmpty())
        name = Localization::rsUntitled;
    setWindowTitle(name + QStringLiteral(" - ") + (IsViewBuilder ? Localization::rsViewBuilder : Localization::rsQueryBuilder));
}

// Has to run before ApplyLimitSupport and before the frames are prepared, as they work from the
// type and version stored in the engine here. Without a connection object the default kind is
// sent, so the type of an earlier connection does not linger.
void TQueryBuilderForm::ApplyDatabaseType()
{
    void *engine = QBEngineHandle();
    if (!engine)
        return;
    TQBDatabaseKind kind;
    if (TCMBase *wrapper = FExecuteHolderHandle ? ObtainCMBaseByHandle(FExecuteHolderHandle, true) : nullptr) {
        bool mysqlCompatible = false;
        // The catalog is asked for its compatibility on connections of type 2 alone; on other
        // types the flag stays false, and QBDatabaseKindOf would not look at it.
        if (wrapper->ConnType() == 2 && wrapper->CCCatalog())
            if (auto *catalog = dynamic_cast<TCMCatalog_PGSQL *>(ObtainCMBaseByHandle(wrapper->CCCatalog(), true)))
                mysqlCompatible =
                    catalog->DBCompatibility() == libkorInterface::CompatibleDatabaseTypeMCompatibility_PGSQL;
        kind = QBDatabaseKindOf(quint32(wrapper->ConnType()), wrapper->ServerVersion(), wrapper->ServiceProvider(),
                                mysqlCompatible);
    }
    wyse::qb_setDatabaseType(engine, kind.Type, kind.Version);
}

// Without a connection object an empty name is set, which replaces the schema of an earlier
// connection.
void TQueryBuilderForm::ApplyCurrentSchema()
{
    void *engine = QBEngineHandle();
    if (!engine)
        return;
    QString schema;
    if (TCMBase *wrapper = FExecuteHolderHandle ? ObtainCMBaseByHandle(FExecuteHolderHandle, true) : nullptr)
        schema = ObtainCachedObjectName(wrapper->CCSchema());
    wyse::qb_setCurrentSchema(engine, schema.toUtf8().constData());
}

// The engine gives the options as one text with a line for each. The comparison covers a whole
// line, so "DISTINCT\nHIGH_PRIORITY" checks the box and "DISTINCTROW" does not.
void TQueryBuilderForm::ReadDistinctOption()
{
    TQBSQLSelectColumnExpressionInfo info{};
    wyse::qb_getSelectColumnExpressionInfo(wyse::qb_getSelectColumnExpression(QBEngineHandle()), &info);
    const QStringList options = QString::fromUtf8(info.selectOption ? info.selectOption : "").split(QLatin1Char('\n'));
    FckDistinct->setChecked(options.contains(QStringLiteral("DISTINCT")));
}

// Does not write to the statement directly: the engine is asked to modify the SELECT list and
// calls the function below with it. The state of the box is read beforehand and copied into that
// function.
void TQueryBuilderForm::ApplyDistinctOption()
{
    const bool distinct = FckDistinct->isChecked();
    QBRunModifier(
        [distinct](void *selectList) {
            if (!selectList)
                return false;
            // The whole record is read first, so the fields not touched here are written back as
            // they were.
            TQBSQLSelectColumnExpressionInfo info{};
            wyse::qb_getSelectColumnExpressionInfo(selectList, &info);
            // Only the DISTINCT word is added or taken away; any other
            // option of the statement stays.
            QStringList options = QString::fromUtf8(info.selectOption ? info.selectOption : "")
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Removing the word before adding it keeps it from appearing twice. With
            // "HIGH_PRIORITY" in the statement, checking gives "DISTINCT\nHIGH_PRIORITY" and
            // unchecking gives "HIGH_PRIORITY" again.
            options.removeAll(QStringLiteral("DISTINCT"));
            if (distinct)
                options.prepend(QStringLiteral("DISTINCT"));
            // The record points into this array, so it needs a name of its own to live until the
            // engine has taken the record.
            const QByteArray text = options.join(QLatin1Char('\n')).toUtf8();
            info.selectOption = text.constData();
            wyse::qb_setSelectColumnExpressionInfo(selectList, &info);
            return true;
        },
        [this](void *modifier) { wyse::qb_modifyColumnComponent(QBEngineHandle(), QBClauseSELECT, this, modifier); });
}

// Hides Build and Run for the chart builder and for a structure object in a model. Without a
// connection object the chart flag alone decides.
void TQueryBuilderForm::ArrangeButtons()
{
    TCMBase *wrapper = FExecuteHolderHandle ? ObtainCMBaseByHandle(FExecuteHolderHandle, true) : nullptr;
    FbtBuildAndRun->setVisible(!(IsChartQueryBuilder || (wrapper && wrapper->IsStructureObjectInModel())));
}

// Reads the type and version back from the engine, so ApplyDatabaseType has to come first. A
// missing engine counts as no support.
void TQueryBuilderForm::ApplyLimitSupport()
{
    void *engine = QBEngineHandle();
    FLimitSupported = engine && QBLimitSupported(wyse::qb_getDatabaseType(engine), wyse::qb_getDatabaseVersion(engine));
    if (FLimitSupported)
        return;
    // Once hidden, the tab stays hidden for the life of the window.
    FPageControl->setTabVisible(FPageControl->indexOf(FtsLimit), false);
    FPageControl->setTabEnabled(FPageControl->indexOf(FtsLimit), false);
    FtsLimit->setEnabled(false);
}

// Brings the engine and the panes up to date for the current holder before the query is parsed.
// Type, schema and providers are set first; the caption, the buttons and the LIMIT tab follow.
void TQueryBuilderForm::PrepareBuilder()
{
    LoadReg();
    FPageControl->setCurrentIndex(0);
    // Breadcrumbs of a query edited earlier in this window would otherwise remain.
    FQBBreadcrumbFrame->RemoveAllBreadcrumbs();
    FPanelNavigation->hide();
    const auto &connType = QBCatalogAccess().ConnType;
    // Without a holder or without a function for its connection type, the preview is initialized
    // with 0.
    FQBQueryPreviewFrame->Initialize(FExecuteHolderHandle && connType ? connType(FExecuteHolderHandle) : 0);
    ApplyDatabaseType();
    ApplyCurrentSchema();
    if (QBEngineHandle())
        InstallQueryBuilderProviders(QBEngineHandle(), FExecuteHolderHandle);
    SetCaption();
    ArrangeButtons();
    ApplyLimitSupport();
    // The frames come after the engine settings because they read them: the FROM list, for one,
    // asks for type, version and schema when it builds its nodes. A frame destroyed in the
    // meantime reads as null through its QPointer and is passed over.
    for (const QPointer<TQBBaseFrame> &frame : FEngine->FQBFrames)
        if (frame)
            frame->PrepareShow();
    if (AppDarkMode())
        FPanelBottom->setStyleSheet(QStringLiteral("background-color: #404040;"));
}

// The result arrives through parseCompleted. Without an engine a failure is reported at once, so
// the window closes the same way as for a statement that does not parse.
void TQueryBuilderForm::ParseQuery(const QString &Query)
{
    FQuery = Query;
    if (void *engine = QBEngineHandle())
        wyse::qb_parseQuery(engine, this, FQuery.toUtf8().constData(), parseCompleted);
    else
        HandleParseQueryComplete(false, 0, 0);
}

// Stores the query and leaves the parse to FormShow. The answer is the modal result: mrOk for
// Build, mrYes for Build and Run, mrCancel for Cancel or a failed parse.
int TQueryBuilderForm::ShowWithQuery(const QString &Query)
{
    FQuery = Query;
    PrepareBuilder();
    return ShowModal();
}

void TQueryBuilderForm::FormShow()
{
    // Sizes loaded before the window was visible are applied once more, now that the splitters
    // have their real extent.
    ApplyPanelSizes();
    // The zero timer lets the show finish first, so that a failed parse finds a visible window to
    // close. Bound to the form, it does not fire after the form is gone.
    QTimer::singleShot(0, this, [this] { ParseQuery(FQuery); });
}

void TQueryBuilderForm::HandleParseQueryComplete(bool ParseSuccess, qint32 PosOffset, qint32 Len)
{
    if (!ParseSuccess) {
        // The result is set before the visibility test, so a window that is not on screen also
        // ends with mrCancel.
        SetModalResult(mrCancel);
        if (!isVisible())
            return;
        close();
        return;
    }
    if (UpdateQuerySelectionCallback)
        UpdateQuerySelectionCallback(PosOffset, Len);
    void *engine = QBEngineHandle();
    if (FNeedRefreshObjectTree) {
        wyse::qb_refreshRootCandidates(engine, 1);
        // Cleared once served, so another parse within the same scope does not load the tree
        // again.
        FNeedRefreshObjectTree = false;
    }
    wyse::qb_flushRequests(engine);
    // The boxes go back where they stood when this caller last closed it.
    FQBDiagramFrame->LoadDiagramLayoutJsonString(LayoutCache.diagramLayout);
    // The check box shows the option of the statement just loaded.
    ReadDistinctOption();
}

// Also keeps the text in FQuery. Without an engine the answer is the query as it was last stored.
QString TQueryBuilderForm::ObtainQuery()
{
    if (void *engine = QBEngineHandle())
        FQuery = QString::fromUtf8(wyse::qb_obtainQuery(engine));
    return FQuery;
}

// Runs through the whole list even after a bad clause: the refresh stands before the test, so the
// tabs get their current marks in one pass. In the FROM list this refresh also ends the leniency
// for new subqueries, so an unfinished one counts from here on. The LIMIT tab is not among the
// clause frames and is not checked.
bool TQueryBuilderForm::AllClausesValid()
{
    bool valid = true;
    for (TQBNestedListFrame *frame : FClauseFrames) {
        frame->ForceRefreshState();
        valid = valid && frame->QBNestedListState() == nlsNormal;
    }
    return valid;
}

bool TQueryBuilderForm::ConfirmBuild()
{
    if (AllClausesValid())
        return true;
    // Invalid clauses do not block building; the user decides. Cancel
    // (the No answer) keeps the window open.
    return ShowDialogWithButtons(
               Localization::rsWarning,
               Localization::rsSomePossibleIssuesAreDetectedInTheSQLAreYouS, Localization::rsYes,
               Localization::rsCancel, false, true, IDI_EXCLAMATION) != mrNo;
}

void TQueryBuilderForm::btBuildClick()
{
    if (!ConfirmBuild())
        return;
    // The result is set before the handler runs, so the handler already finds it in place.
    SetModalResult(mrOk);
    if (OnOKClick)
        OnOKClick(FbtBuild);
}

void TQueryBuilderForm::btBuildAndRunClick()
{
    if (!ConfirmBuild())
        return;
    // mrYes in place of mrOk is how the caller tells that the query is to be run as well.
    SetModalResult(mrYes);
    if (OnOKClick)
        OnOKClick(FbtBuildAndRun);
}

// Keeps at most one clause list active. LIMIT stands at index 6, past the six lists, so choosing
// it makes them all inactive.
void TQueryBuilderForm::PageControlChange()
{
    for (int i = 0; i < FClauseFrames.size(); ++i)
        FClauseFrames[i]->SetActive(FPageControl->currentIndex() == i);
}

void TQueryBuilderForm::UpdateSidePanels()
{
    FPanelLeft->setVisible(FbtLeftPanel->isChecked());
    FPanelRight->setVisible(FbtRightPanel->isChecked());
}

// While a clause list is active, the key is marked as ignored and kept from the base form's own
// key handling.
void TQueryBuilderForm::keyPressEvent(QKeyEvent *AEvent)
{
    for (TQBNestedListFrame *frame : FClauseFrames)
        if (frame->QBNestedListActive()) {
            // The focused list takes its keys itself.
            AEvent->ignore();
            return;
        }
    TBaseForm::keyPressEvent(AEvent);
}

void TQueryBuilderForm::FormClose(TCloseAction &Action)
{
    Q_UNUSED(Action);
    // The cache has to be filled first, since SaveReg writes its sizes from there.
    StoreWindowLayout();
    SaveReg();
}

// ---- Layout ---------------------------------------------------------------------------------------------------

void TQueryBuilderForm::StoreWindowLayout()
{
    const QRect work = screen() ? screen()->availableGeometry() : QRect();
    // A maximized window stores the geometry it returns to, not the maximized one, so that
    // restoring it later gives a sensible size.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    LayoutCache.maximize = isMaximized();
    // The position is kept relative to the work area: on a screen that starts at x 1920, a window
    // at 2000 is stored as 80.
    LayoutCache.x = normal.x() - work.x();
    LayoutCache.y = normal.y() - work.y();
    LayoutCache.w = normal.width();
    LayoutCache.h = normal.height();
    LayoutCache.diagramHeight = FPanelDiagram->height();
    LayoutCache.diagramLayout = FQBDiagramFrame->ObtainDiagramLayoutJsonString();
    LayoutCache.objectTreeWidth = FPanelLeft->width();
    // isVisible would be false for as long as the window itself is not shown, as when LoadReg
    // calls this. isHidden tells whether the pane itself was switched off.
    LayoutCache.objectTreeVisible = !FPanelLeft->isHidden();
    LayoutCache.previewWidth = FPanelRight->width();
    LayoutCache.previewVisible = !FPanelRight->isHidden();
}

// Fits the cached geometry into the work area of the current screen. At scale 1 on an area 1920
// wide starting at 0, a cached width of 2000 becomes 1904. With x 100 the right edge is too far
// out, so left becomes 1919 - 1904 - 8 = 7, and the next test lifts it to 8.
void TQueryBuilderForm::ApplyWindowLayout()
{
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    int w = std::min(LayoutCache.w, work.width() - ScaleValue(16));
    int h = std::min(LayoutCache.h, work.height() - ScaleValue(16));
    int left = work.x() + LayoutCache.x;
    int top = work.y() + LayoutCache.y;
    if (left + w + ScaleValue(8) > work.right())
        left = work.right() - w - ScaleValue(8);
    // The left edge is tested after the right one, as the top is after the bottom, so where both
    // cannot hold, the upper left corner stays in view.
    if (left < work.x() + ScaleValue(8))
        left = work.x() + ScaleValue(8);
    if (top + h + ScaleValue(8) > work.bottom())
        top = work.bottom() - h - ScaleValue(8);
    if (top < work.y() + ScaleValue(8))
        top = work.y() + ScaleValue(8);
    // The normal geometry is set before maximizing, so the window has it to return to.
    setGeometry(left, top, w, h);
    if (LayoutCache.maximize)
        setWindowState(windowState() | Qt::WindowMaximized);
    FbtLeftPanel->setChecked(LayoutCache.objectTreeVisible);
    FbtRightPanel->setChecked(LayoutCache.previewVisible);
    UpdateSidePanels();
    FApplyPanelSizes = true;
    ApplyPanelSizes();
}

void TQueryBuilderForm::ApplyPanelSizes()
{
    // The splitters divide what they have only once the window is laid out:
    // before it is shown they are asked again when it shows.
    if (!FApplyPanelSizes)
        return;
    // Carries out a pending layout now, so the splitter sizes read below are current.
    layout()->activate();
    // The handles take their share before the panes.
    const int total = FMiddleSplitter->height() - FMiddleSplitter->handleWidth();
    // The clause area gets the rest: with 900 to divide and a diagram height of 500 it is 400, and
    // 0 if the diagram would need more than there is.
    FMiddleSplitter->setSizes({LayoutCache.diagramHeight, std::max(0, total - LayoutCache.diagramHeight)});
    // Three panes have two handles between them. A width of 1400 with handles of 5 and sides of
    // 250 leaves 890 for the middle.
    const int middle = std::max(0, FSplitter->width() - 2 * FSplitter->handleWidth() - LayoutCache.objectTreeWidth -
                                       LayoutCache.previewWidth);
    FSplitter->setSizes({LayoutCache.objectTreeWidth, middle, LayoutCache.previewWidth});
    // Before the window is visible the flag stays set, so FormShow applies the sizes again. After
    // that it is off, and later calls do not undo what the user has dragged.
    if (isVisible())
        FApplyPanelSizes = false;
}

// Reads the saved layout into LayoutCache and applies it. Without a registry path, or when the key
// cannot be opened, the cache and the window stay as they are.
void TQueryBuilderForm::LoadReg()
{
    if (FParentFormRegKey.isEmpty())
        return;
    try {
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, FParentFormRegKey + QStringLiteral("\\QueryBuilder")))
            return;
        // StoreWindowLayout overwrites this text with the diagram now on screen, so the cached one
        // is put aside and comes back if the settings hold none.
        const QString diagramLayout = LayoutCache.diagramLayout;
        // Filling the cache from the window gives each value a default: a name missing in the
        // settings leaves the current size in place.
        StoreWindowLayout();
        LayoutCache.diagramLayout.clear();
        const auto readBool = [&](const char *name, bool &field) {
            if (const auto value = key.readDWord(QString::fromLatin1(name)))
                field = *value != 0;
        };
        // The MilliPt value is read second and so wins over the pixel value when both are there;
        // with neither, the field is left alone.
        const auto readSize = [&](const char *name, qint32 &field) {
            const QString value = QString::fromLatin1(name);
            if (const auto pixels = key.readDWord(value))
                field = qint32(*pixels);
            if (const auto milliPt = key.readDWord(value + QStringLiteral("MilliPt")))
                field = MilliPtToPixel(qint32(*milliPt));
        };
        readBool("maximize", LayoutCache.maximize);
        readSize("left", LayoutCache.x);
        readSize("top", LayoutCache.y);
        readSize("width", LayoutCache.w);
        readSize("height", LayoutCache.h);
        if (const auto text = key.readString(QStringLiteral("diagramLayout")))
            LayoutCache.diagramLayout = *text;
        else
            LayoutCache.diagramLayout = diagramLayout;
        readSize("diagramHeight", LayoutCache.diagramHeight);
        readSize("objectTreeWidth", LayoutCache.objectTreeWidth);
        readBool("objectTreeVisible", LayoutCache.objectTreeVisible);
        readSize("previewWidth", LayoutCache.previewWidth);
        readBool("previewVisible", LayoutCache.previewVisible);
        // Applied after the last value is read, because the geometry, the switches and the pane
        // sizes are set together.
        ApplyWindowLayout();
        key.close();
    } catch (...) {
        // The window keeps its current layout.
    }
}

// Writes what StoreWindowLayout put into the cache, so it has to follow that call, as in
// FormClose.
void TQueryBuilderForm::SaveReg()
{
    if (FParentFormRegKey.isEmpty())
        return;
    try {
        SettingsKey key;
        if (!key.open(SettingsRoot::CurrentUser, FParentFormRegKey + QStringLiteral("\\QueryBuilder"), true))
            return;
        // Stores a size in pixels and in MilliPt, the two forms readSize looks for. A negative
        // position survives the unsigned storage: -20 is written as 4294967276, and the cast back
        // to qint32 in readSize gives -20 again.
        const auto writeSize = [&](const char *name, qint32 pixels) {
            const QString value = QString::fromLatin1(name);
            key.writeDWord(value, quint32(pixels));
            key.writeDWord(value + QStringLiteral("MilliPt"), quint32(PixelToMilliPt(pixels)));
        };
        // This value comes from the window itself; the ones after it come from the cache.
        key.writeDWord(QStringLiteral("maximize"), isMaximized() ? 1 : 0);
        writeSize("left", LayoutCache.x);
        writeSize("top", LayoutCache.y);
        writeSize("width", LayoutCache.w);
        writeSize("height", LayoutCache.h);
        key.writeString(QStringLiteral("diagramLayout"), LayoutCache.diagramLayout);
        writeSize("diagramHeight", LayoutCache.diagramHeight);
        writeSize("objectTreeWidth", LayoutCache.objectTreeWidth);
        key.writeDWord(QStringLiteral("objectTreeVisible"), LayoutCache.objectTreeVisible ? 1 : 0);
        writeSize("previewWidth", LayoutCache.previewWidth);
        key.writeDWord(QStringLiteral("previewVisible"), LayoutCache.previewVisible ? 1 : 0);
        key.close();
    } catch (...) {
        // Nothing is lost but the layout.
    }
}
