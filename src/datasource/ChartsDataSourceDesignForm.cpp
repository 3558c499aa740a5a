/*
 * Builds the data source design window and takes it from empty panes to a loaded design. The
 * constructor creates the widgets; PrepareShow then stores the handles, subscribes to
 * notifications, disables the controls and has a worker thread open the design, after which
 * CompletePrepareShow enables and fills the window. The pane widths and heights live in three size
 * fields that move between the settings store and the splitters. Work that returns from a thread
 * checks the form's ID before it touches the form. The destructor cuts signals, timers and
 * subscriptions before the child widgets go.
 */
#include "ChartsDataSourceDesignForm.h"
#include "OverlayDialog.h"
#include "SearchBoxImages.h"
#include "SourceTreeOpenedLevels.h"

#include "CCZelmora.h"
#include "RkSmartTabs.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
// --- F: commands ---
#include "ChartsWorkspaceDesignForm.h"
#include "DataSourceDesignActions.h"
// --- DA: preview ---
#include "DataEditFrame.h"
#include "DataSourceCriteria.h"
#include "DataSourcePreview.h"
#include "DataSourceProfiling.h"
#include "DataSourceStatusBar.h"
// --- end DA ---
#include "Localization.h"
#include "NotificationBar.h"
#include "PasswordPrompt.h"
#include "SettingsStore.h"
#include "StringListTarget.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "CMChartsDataSource.h"
#include "ZelmoraRoutines_Charts.h"
#include "ChartsHeaderInfoPanel.h"
#include "ChartsNarrowSplitter.h"
#include "ChartsSmoothScroll.h"
#include "WindowlessPictures.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// Runs a step whenever the watched widget is shown, hidden or resized.
class TLayoutFollower : public QObject {
public:
    // The parent owns the follower, and the step may use whatever the parent owns for as long as
    // both live. One follower can be installed on several widgets, as the left pane does.
    TLayoutFollower(QObject *parent, std::function<void()> step) : QObject(parent), FStep(std::move(step)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Resize)
            FStep();
        // Returning false passes the event on, so the watched widget still handles its own show,
        // hide or resize.
        return false;
    }

private:
    std::function<void()> FStep;
};

// Each name is used twice in the settings: bare for the size in pixels, and with MilliPtSuffix for
// the size that does not depend on the screen's resolution.
const QString LeftPaneValue = QStringLiteral("DataSourceLeftPaneSize");
const QString RightPaneValue = QStringLiteral("DataSourceRightPaneSize");
const QString BottomPaneValue = QStringLiteral("DataSourceBottomPaneSize");
const QString MilliPtSuffix = QStringLiteral("MilliPt");

// Sizes at 96 pixels per inch. BuildControls scales them: at 144 a pane of 240 becomes 240 * 144 /
// 96 = 360.
constexpr int DesignLeftPaneSize = 240;
constexpr int DesignRightPaneSize = 240;
constexpr int DesignBottomPaneSize = 200;

// The object name matters beyond debugging: SetLocalization and BuildMaximizeButton find controls
// by name.
QWidget *newPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

} // namespace

TChartsDataSourceDesignForm::TChartsDataSourceDesignForm(QWidget *AOwner) : TDockableBaseForm(AOwner)
{
    SetHelpKeyword(QStringLiteral("230"));
    BuildControls();
    // --- F: commands ---
    BuildCommandControls();
    // Writes to the connection label and its button, so it has to follow BuildControls.
    SetLocalization();
    // --- DB: node editors ---
    CreateNodeEditorHost();
    // --- end DB ---
    CreateJoinTree();
}

TChartsDataSourceDesignForm::~TChartsDataSourceDesignForm()
{
    // The tree goes after this part of the form: its last current-node
    // change must not reach the window.
    OnWorkingHolderChanged = nullptr;
    // The child widgets are deleted only after this body, by the base class, so the tree still
    // exists here and could still emit signals.
    if (vtSource)
        vtSource->disconnect(this);
    // The tree's nodes go with the tree; the animation must not outlive them.
    if (tiLoadingAnimation)
        tiLoadingAnimation->stop();
    FLoadingAnimationNodes.clear();
    // --- F: notifications --- none of the window's handlers runs again.
    RemoveNotificationObservers();
    qApp->removeEventFilter(this);
    // --- DA: preview --- no handler may run into a half-destroyed window.
    if (FPreview) {
        // The widths are saved while the preview is still subscribed and its columns are still
        // there.
        FPreview->SaveColumnWidths();
        FPreview->Unsubscribe();
    }
    if (FProfiling)
        FProfiling->Unsubscribe();
    if (FCriteria)
        FCriteria->Unsubscribe();
    // --- end DA ---
    ReleaseChartsObjectRelationTree(FObjectRelationUsedByNode);
    // Uses the workspace remembered at the Join in PrepareShow, not the current design form
    // handle, which a later PrepareShow may have replaced.
    SourceTreeOpenedLevels::Leave(FOpenedLevelsWorkspace);
}

// The panes are created left, centre, right, because the splitter numbers its children in order of
// creation and ArrangeColumns, ApplyPaneSizes and TakePaneSizesFromSplitters rely on the indexes
// 0, 1 and 2.
void TChartsDataSourceDesignForm::BuildControls()
{
    const int scaledLeft = std::lround(DesignLeftPaneSize * CurrentPPI() / 96.0);
    const int scaledRight = std::lround(DesignRightPaneSize * CurrentPPI() / 96.0);
    const int scaledBottom = std::lround(DesignBottomPaneSize * CurrentPPI() / 96.0);
    // These are the starting sizes; they stay in force for each pane the settings hold no value
    // for.
    FLeftPaneSize = scaledLeft;
    FRightPaneSize = scaledRight;
    FBottomPaneSize = scaledBottom;
    resize(960, 640);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    FColumns = new QSplitter(Qt::Horizontal, this);
    FColumns->setObjectName(QStringLiteral("spColumns"));
    // A dragged handle stops at a pane's minimum size instead of folding the pane away.
    FColumns->setChildrenCollapsible(false);
    outer->addWidget(FColumns, 1);

    BuildLeftPanel();
    BuildCentrePanel();

    // Right: the information pages.
    plRight = newPanel(QStringLiteral("plRight"), FColumns);
    auto *rightLayout = new QVBoxLayout(plRight);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    BuildRightPanel();

    // Needs all three columns and the inner splitter of the centre pane, since it works on their
    // handles.
    ArrangeColumns();

    TntStatusBar1 = new QStatusBar(this);
    TntStatusBar1->setFixedHeight(22);
    outer->addWidget(TntStatusBar1);
    SetStatusBar(TntStatusBar1);

    tiLoadingAnimation = new QTimer(this);
    // A tick every 40 ms makes 25 steps a second. The timer is only prepared here, not started.
    tiLoadingAnimation->setInterval(40);
    connect(tiLoadingAnimation, &QTimer::timeout, this, [this] { LoadingAnimationTick(); });

    // --- DA: preview ---
    FPreview = new TDataSourcePreview(this);
    FCriteria = new TDataSourceCriteria(this);
    // Takes the status bar as an argument, so the bar has to be created first.
    FStatusBarPanels = new TDataSourceStatusBar(this, TntStatusBar1);
    // --- end DA ---

    ApplyPaneSizes();
}

// The left pane: the add-connection strip over the source tree.
void TChartsDataSourceDesignForm::BuildLeftPanel()
{
    plLeft = newPanel(QStringLiteral("plLeft"), FColumns);
    auto *leftLayout = new QVBoxLayout(plLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    plAddConnection = newPanel(QStringLiteral("plAddConnection"), plLeft);
    plAddConnection->setFixedHeight(30);
    auto *stripLayout = new QHBoxLayout(plAddConnection);
    stripLayout->setContentsMargins(6, 0, 4, 0);
    laConnection = new QLabel(plAddConnection);
    QFont bold = laConnection->font();
    bold.setBold(true);
    laConnection->setFont(bold);
    btAddConnection = new QToolButton(plAddConnection);
    btAddConnection->setObjectName(QStringLiteral("btAddConnection"));
    btAddConnection->setAutoRaise(true);
    btAddConnection->setFixedSize(20, 20);
    btAddConnection->setIcon(CollectionIcon(ImageCollection16x16(), 650)); // TB_New
    stripLayout->addWidget(laConnection, 1);
    stripLayout->addWidget(btAddConnection);
    vtSource = new TSourceTreeWidget(plLeft); // drags tables and views out
    vtSource->setObjectName(QStringLiteral("vtSource"));
    vtSource->setHeaderHidden(true);
    vtSource->setColumnCount(1);
    vtSource->setIndentation(18);
    vtSource->setSortingEnabled(false); // sorted only when asked to
    vtSource->setExpandsOnDoubleClick(true);
    vtSource->ShowFilterButton = true;
    vtSource->SetAllowFocus(true);
    SetupSourcePreviewButton();
    // The filter follows each change of the text, and the clear button sends an empty text the
    // same way.
    edSourceFilter = new QLineEdit(plLeft);
    edSourceFilter->setObjectName(QStringLiteral("edSourceFilter"));
    edSourceFilter->setPlaceholderText(Localization::rsStartSearch);
    edSourceFilter->setClearButtonEnabled(true);
    AddSearchBoxImage(edSourceFilter);
    SearchBoxClearButton(edSourceFilter);
    connect(edSourceFilter, &QLineEdit::textChanged, this, [this](const QString &text) { ApplySourceTreeFilter(text); });
    leftLayout->addWidget(plAddConnection);
    leftLayout->addWidget(edSourceFilter);
    leftLayout->addWidget(vtSource, 1);
    // The strip's button stays above the tree's nodes: it keeps clear of
    // the tree's vertical scroll bar while one is shown.
    auto *follower = new TLayoutFollower(this, [this, stripLayout] {
        // With a visible bar 17 pixels wide the right margin is 4 + 17 = 21; without one it is 4.
        const QScrollBar *bar = vtSource->verticalScrollBar();
        stripLayout->setContentsMargins(6, 0, 4 + (bar->isVisible() ? bar->width() : 0), 0);
    });
    vtSource->installEventFilter(follower);
    // Both widgets are watched: the tree for its resizing, the bar because it comes and goes while
    // the tree keeps its size.
    vtSource->verticalScrollBar()->installEventFilter(follower);
    connect(vtSource, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // The cast here and those below are unchecked, so whatever is put into this tree has to be
        // a TSourceTreeNode.
        if (item && item->isSelected())
            SourceTreeDoubleClicked(static_cast<TSourceTreeNode *>(item));
    });
    connect(vtSource, &QTreeWidget::itemClicked, this, [this] { FRevealNodeInfo.Reset(); });
    connect(vtSource, &QTreeWidget::currentItemChanged, this, [this] {
        // The callback is optional, and the destructor empties it to silence the tree's last
        // changes.
        if (OnWorkingHolderChanged)
            OnWorkingHolderChanged();
    });
    // Checked once the events already queued have run: a double click has
    // then started its own loading, which the expansion must not repeat.
    connect(vtSource, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        auto *node = static_cast<TSourceTreeNode *>(item);
        // The opened state is recorded at once; only the loading waits for the queued events.
        SourceTreeNodeOpenedOrClosed(node, true);
        QTimer::singleShot(0, this, [this, node] { SourceTreeNodeExpanded(node); });
    });
    connect(vtSource, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        SourceTreeNodeOpenedOrClosed(static_cast<TSourceTreeNode *>(item), false);
    });
}

// The centre pane: exactly one of its three bodies is visible.
void TChartsDataSourceDesignForm::BuildCentrePanel()
{
    plClient = newPanel(QStringLiteral("plClient"), FColumns);
    auto *clientLayout = new QVBoxLayout(plClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    plQuery = newPanel(QStringLiteral("plQuery"), plClient);
    plAggregationPipeline = newPanel(QStringLiteral("plAggregationPipeline"), plClient);
    plGeneral = newPanel(QStringLiteral("plGeneral"), plClient);
    // plGeneral is the body that shows at first. Code that shows one of the other two has to hide
    // it, as the layout would otherwise stack them.
    plQuery->hide();
    plAggregationPipeline->hide();
    clientLayout->addWidget(plQuery);
    clientLayout->addWidget(plAggregationPipeline);
    clientLayout->addWidget(plGeneral);
    auto *generalLayout = new QVBoxLayout(plGeneral);
    generalLayout->setContentsMargins(0, 0, 0, 0);
    // The strips and the bars lie against each other, without a gap.
    generalLayout->setSpacing(0);
    spGrid = new QSplitter(Qt::Vertical, plGeneral);
    spGrid->setObjectName(QStringLiteral("spGrid"));
    spGrid->setChildrenCollapsible(false);
    generalLayout->addWidget(spGrid);
    // Created before plBottom, which makes it the upper pane, index 0 of spGrid; ApplyPaneSizes
    // sets the heights in that order.
    plDiagramHolderPanel = newPanel(QStringLiteral("plDiagramHolderPanel"), spGrid);
    auto *holderLayout = new QVBoxLayout(plDiagramHolderPanel);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    plDiagram = newPanel(QStringLiteral("plDiagram"), plDiagramHolderPanel);
    holderLayout->addWidget(plDiagram);
    plBottom = newPanel(QStringLiteral("plBottom"), spGrid);
    // Both strips sit below the splitter and start hidden, so they take no height until there is
    // something to tell.
    plPreviewMessage = newPanel(QStringLiteral("plPreviewMessage"), plGeneral);
    auto *messageLayout = new QVBoxLayout(plPreviewMessage);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    FPreviewMessageBar = new TNotificationBar(plPreviewMessage);
    FPreviewMessageBar->SetStyle(nbsWarning);
    FPreviewMessageBar->SetWordWrap(true);
    messageLayout->addWidget(FPreviewMessageBar);
    plPreviewMessage->hide();
    generalLayout->addWidget(plPreviewMessage);
    plNotificationBarError = newPanel(QStringLiteral("plNotificationBarError"), plGeneral);
    auto *errorLayout = new QVBoxLayout(plNotificationBarError);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    // The panel has no bar yet: UpdateNotificationBarError creates one for each message.
    plNotificationBarError->hide();
    generalLayout->addWidget(plNotificationBarError);
}

// The button at the right end of the tool bar under the grid gives the
// diagram's height to the grid and back.
void TChartsDataSourceDesignForm::BuildMaximizeButton()
{
    auto *toolBar = findChild<QWidget *>(QStringLiteral("plBottomToolBar"));
    // A missing tool bar, one without a layout and one whose layout is not a box all end in null,
    // and then no button is made.
    auto *layout = toolBar ? qobject_cast<QBoxLayout *>(toolBar->layout()) : nullptr;
    if (!layout)
        return;
    auto *panel = newPanel(QStringLiteral("PanelMaximize"), toolBar);
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    btMaximize = new QToolButton(panel);
    btMaximize->setObjectName(QStringLiteral("btMaximize"));
    btMaximize->setAutoRaise(true);
    // The same picture btMaximizeClick sets when the diagram is shown, which is the state the
    // window starts in.
    LoadImageFromResourceName(this, btMaximize, QStringLiteral("PREVIOUS_VALUE"), false, true);
    panelLayout->addWidget(btMaximize);
    layout->addWidget(panel);
    connect(btMaximize, &QToolButton::clicked, this, [this] { btMaximizeClick(); });
}

void TChartsDataSourceDesignForm::btMaximizeClick()
{
    // Painting is held back until the pane and the picture have both changed, so that no
    // half-arranged state appears.
    plClient->setUpdatesEnabled(false);
    // The pane's visibility is itself the state: no flag is kept that could disagree with it.
    const bool show = !plDiagramHolderPanel->isVisible();
    // The splitter hides the handle of a hidden pane with it.
    plDiagramHolderPanel->setVisible(show);
    LoadImageFromResourceName(this, btMaximize, show ? QStringLiteral("PREVIOUS_VALUE") : QStringLiteral("NEXT_VALUE"),
                              false, true);
    btMaximize->setDown(false);
    plClient->setUpdatesEnabled(true);
}

// The columns' stretch, their narrow handles and what a moved handle does.
void TChartsDataSourceDesignForm::ArrangeColumns()
{
    FColumns->setStretchFactor(0, 0);
    // Only the centre column stretches: a window made 200 pixels wider gives all 200 to the
    // centre, and the side panes keep their widths.
    FColumns->setStretchFactor(1, 1);
    FColumns->setStretchFactor(2, 0);
    // Narrow handles continue the source tree and the information pane; the
    // source tree glides on the wheel.
    TChartsNarrowSplitter::ReplaceSplitter(FColumns->handle(1), vtSource);
    // A handle has the index of the pane that follows it, so handle 1 lies between left and centre
    // and handle 2 between centre and right.
    TChartsNarrowSplitter::ReplaceSplitter(FColumns->handle(2), plRight);
    TChartsNarrowSplitter::ReplaceSplitter(spGrid->handle(1), plDiagramHolderPanel);
    new TChartsVTreeSmoothScroll(vtSource);
    connect(FColumns, &QSplitter::splitterMoved, this, [this](int, int index) {
        // The signal counts handles the same way: index 1 is the left pane's edge, and the only
        // other one is the right pane's.
        if (index == 1)
            spLeftMoved();
        else
            spRightMoved();
    });
    connect(spGrid, &QSplitter::splitterMoved, this, [this] { spGridMoved(); });
}

void TChartsDataSourceDesignForm::SetLocalization()
{
    // --- F: texts ---
    using namespace Localization;
    laConnection->setText(rsDSDConnections);
    btAddConnection->setToolTip(rsDSDAddConnection);
    FActions->SetLocalization();
    // The panes' controls, found by name: a pane that is not built yet has
    // none to set.
    const struct {
        // With hint set the text becomes the control's tool tip; otherwise it becomes the caption
        // of a label or a button.
        const char *control;
        QString text;
        bool hint;
    } texts[] = {
        {"laLoading", rsDSDLoading, false},
        {"laLoadingPending", QString(), false},
        {"btToggleColumn", rsDSDColumns, false},
        {"btRightPanel", rsDSDHideOrShowProperties, true},
        {"laSpotlightedValue", rsDSDSpotlightedValue + QStringLiteral(":"), false},
        {"btToggleDataProfiler", rsDSDDataProfiling, false},
        {"laDataProfiling", rsDSDDataProfiling + QStringLiteral(": "), false},
        {"btDataProfilingExit", rsDSDExitProfiling, false},
        {"btStartDataProfiling", rsDSDStart, false},
        {"btSpotlightValuePrevious", rsDSDPrevious + rsDSDAltUp, true},
        {"btSpotlightValueNext", rsDSDNext + rsDSDAltDown, true},
        {"btDropDownNewCustomField", rsDSDNewCustomField, false},
    };
    for (const auto &entry : texts) {
        // The names have to match the object names given where the controls are built. An unknown
        // name is passed over silently, so a renamed control would just keep its old text.
        QWidget *control = findChild<QWidget *>(QString::fromLatin1(entry.control));
        if (!control)
            continue;
        if (entry.hint)
            control->setToolTip(entry.text);
        else if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(entry.text);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(entry.text);
    }
}

void TChartsDataSourceDesignForm::SetupControls()
{
    if (FDataSourceHandle)
        SetOwnWindowIcon(this,
                         ImageListIcon16(this, ObtainChartsObjectImageIndex(FDataSourceHandle, FWorkspaceDesignFormHandle)));
    // While the pane is hidden, TakePaneSizesFromSplitters leaves its remembered height alone.
    plBottom->hide();
    // The information pages need their width: the handle stops there.
    plRight->setMinimumWidth(ScaleValue(DesignRightPaneSize));
}

void TChartsDataSourceDesignForm::LoadControls()
{
    vtSource->clear();
    // Clearing the tree has deleted these nodes, so the pointers are reset before the refresh
    // builds the tree again and could look at them.
    FCloudSectionNode = FProjectSectionNode = FDanglingSectionNode = FWorkspaceSectionNode = nullptr;
    RefreshServerNodesInTree();
    // --- DA: preview ---
    FCriteria->RefreshAndValidateFilterSortProjectionFrame(true);
    FStatusBarPanels->UpdateRefreshTimePanel();
    if (FProfiling)
        FProfiling->LoadSampling();
    // --- end DA ---
}

void TChartsDataSourceDesignForm::ScaleForPPI(int ANewPPI)
{
    TDockableBaseForm::ScaleForPPI(ANewPPI);
}

// ---- Pane sizes ----------------------------------------------------------------------------------------

QString TChartsDataSourceDesignForm::ObtainPaneSizeRegistryKey()
{
    // Loading and saving share this key, which keeps the two in step.
    return QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\ChartsWorkspace");
}

void TChartsDataSourceDesignForm::SavePaneSizes()
{
    SettingsKey key;
    // Opens the key for writing. If that fails, the sizes still hold in this window but are not
    // remembered.
    if (!key.open(SettingsRoot::CurrentUser, ObtainPaneSizeRegistryKey(), true))
        return;
    const struct {
        // A reference is enough, because the names are constants that live as long as the program.
        const QString &name;
        int pixels;
    } panes[] = {{LeftPaneValue, FLeftPaneSize}, {RightPaneValue, FRightPaneSize}, {BottomPaneValue, FBottomPaneSize}};
    for (const auto &pane : panes) {
        key.writeDWord(pane.name, quint32(pane.pixels));
        key.writeDWord(pane.name + MilliPtSuffix, quint32(PixelToMilliPt(pane.pixels)));
    }
}

void TChartsDataSourceDesignForm::LoadPaneSizes()
{
    SettingsKey key;
    // Without a stored key the sizes from BuildControls stay, and BuildControls has already
    // applied those.
    if (!key.openReadOnly(SettingsRoot::CurrentUser, ObtainPaneSizeRegistryKey()))
        return;
    const auto load = [&](const QString &name, int &size) {
        if (const auto pixels = key.readDWord(name))
            size = int(*pixels);
        // Read second so that it wins: the pixel count fits only the resolution it was saved at,
        // while this value is converted for the current one. When neither value is stored, the
        // size keeps what it had.
        if (const auto milliPt = key.readDWord(name + MilliPtSuffix))
            size = MilliPtToPixel(int(*milliPt));
    };
    load(LeftPaneValue, FLeftPaneSize);
    load(RightPaneValue, FRightPaneSize);
    load(BottomPaneValue, FBottomPaneSize);
    ApplyPaneSizes();
}

void TChartsDataSourceDesignForm::ApplyPaneSizes()
{
    // At a width of 960 with side panes of 240 the columns get 240, 480 and 240. At 300 the total
    // is raised to 481, so the centre gets 1 and never a negative size.
    const int total = qMax(FColumns->width(), FLeftPaneSize + FRightPaneSize + 1);
    FColumns->setSizes({FLeftPaneSize, qMax(1, total - FLeftPaneSize - FRightPaneSize), FRightPaneSize});
    // The same rule for the rows: with a bottom pane of 200, a height of 600 gives 400 and 200,
    // while 150 is raised to 201 and gives 1 and 200.
    const int height = qMax(spGrid->height(), FBottomPaneSize + 1);
    spGrid->setSizes({qMax(1, height - FBottomPaneSize), FBottomPaneSize});
}

void TChartsDataSourceDesignForm::TakePaneSizesFromSplitters()
{
    const QList<int> columns = FColumns->sizes();
    if (columns.size() == 3) {
        FLeftPaneSize = columns.at(0);
        // A hidden pane counts as 0 in the splitter's sizes, and storing that would lose the
        // user's width. While the window itself is hidden no pane counts as visible, so the width
        // is taken then all the same.
        if (plRight->isVisible() || !isVisible())
            FRightPaneSize = columns.at(2);
    }
    const QList<int> rows = spGrid->sizes();
    // The bottom pane's height is taken only while the pane is visible, for the same reason.
    if (rows.size() == 2 && plBottom->isVisible())
        FBottomPaneSize = rows.at(1);
}

// Reads the splitters first and saves afterwards, since SavePaneSizes writes the size fields and
// not the splitters' current state.
void TChartsDataSourceDesignForm::spLeftMoved()
{
    TakePaneSizesFromSplitters();
    SavePaneSizes();
    if (!TntStatusBar1->children().isEmpty())
        TntStatusBar1->updateGeometry();
}

void TChartsDataSourceDesignForm::spRightMoved()
{
    TakePaneSizesFromSplitters();
    SavePaneSizes();
}

void TChartsDataSourceDesignForm::spGridMoved()
{
    TakePaneSizesFromSplitters();
    SavePaneSizes();
}

// ---- Opening ---------------------------------------------------------------------------------------------

void TChartsDataSourceDesignForm::UpdateTitle()
{
    // Without a core library or a handle the previous title stays. The header pane shows
    // FTitleCap, so it is updated after the name has been read.
    if (CoreFacade && FWorkspaceDesignFormHandle && FDataSourceHandle)
        FTitleCap = CoreFacade->chartsWorkspaceFormObtainDataSourceName(FWorkspaceDesignFormHandle, FDataSourceHandle);
    UpdateDataSourceHeaderInfo();
}

void TChartsDataSourceDesignForm::UpdateDataSourceHeaderInfo()
{
    // The pane may not be built yet when the title is first set, so a call without it is normal
    // and does nothing.
    if (!FDataSourceHeaderInfoPane || !FDataSourceHandle)
        return;
    TCMChartsDataSource dataSource;
    dataSource.FCCHandle = FDataSourceHandle;
    QString kind;
    {
        // The inner block ends the read access as soon as the type text is copied, before the
        // header pane is updated.
        TCMAccessBracket bracket(dataSource, TCMAccessBracket::Read);
        kind = dataSource.ObjectTypeString();
    }
    FDataSourceHeaderInfoPane->updateInfo(0, FTitleCap, kind,
                                          ObtainChartsObjectImageIndex(FDataSourceHandle, FWorkspaceDesignFormHandle));
}

void TChartsDataSourceDesignForm::DisableDesignControls()
{
    // Taken before anything is disabled, because Qt moves the focus away from a widget that
    // becomes disabled. Focus outside this window is not remembered.
    QWidget *focused = focusWidget();
    if (focused && isAncestorOf(focused))
        SetLastActiveControl(focused);
    vtSource->setEnabled(false);
    btAddConnection->setEnabled(false);
    // The viewer keeps its column layout while it waits, so that the next
    // result comes back with the widths the user gave the columns.
    if (TDataEditFrame *viewer = FPreview ? FPreview->DataEditFrame() : nullptr)
        viewer->DisableControls();
}

void TChartsDataSourceDesignForm::EnableDesignControls()
{
    vtSource->setEnabled(true);
    btAddConnection->setEnabled(true);
    if (TDataEditFrame *viewer = FPreview ? FPreview->DataEditFrame() : nullptr)
        viewer->EnableControls();
    // Comes last, since a widget that is still disabled cannot take the focus.
    if (QWidget *last = LastActiveControl())
        SetActiveControl(last);
}

void TChartsDataSourceDesignForm::PrepareShow(void *VFContext, void *VFDiagramHandle, void *DataSourceHandle,
                                              void *WorkspaceDesignFormHandle, void *WorkspaceHandle)
{
    FVFContext = VFContext;
    FVFDiagramHandle = VFDiagramHandle;
    FDataSourceHandle = DataSourceHandle;
    FWorkspaceDesignFormHandle = WorkspaceDesignFormHandle;
    FWorkspaceHandle = WorkspaceHandle;
    // Joins once, for the first workspace given, so that the single Leave in the destructor
    // balances it however often this method runs.
    if (!FOpenedLevelsWorkspace) {
        FOpenedLevelsWorkspace = WorkspaceDesignFormHandle;
        SourceTreeOpenedLevels::Join(FOpenedLevelsWorkspace);
    }

    // --- F: notifications ---
    if (CoreFacade && FNotificationBarCompatible) {
        FNotificationBarCompatible->SetMessage(
            CoreFacade->chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(WorkspaceDesignFormHandle,
                                                                                DataSourceHandle));
        // A data source written by a later version opens with the bar: no
        // change of its state is told before the window exists.
        plNotificationBarCompatible->setVisible(
            CoreFacade->chartsWorkspaceFormObtainForwardCompatibleState(WorkspaceDesignFormHandle, DataSourceHandle) ==
            libkorInterface::JsonForwardCompatibleStatePartiallyIncompatible);
        LayoutNotificationBars();
    }
    // Subscribes before the worker starts, so that what the core library reports during the
    // opening already finds its handlers.
    SubscribeNotifications();

    SetupControls();
    // Applies the user's pane sizes over the scaled defaults while the window is still waiting for
    // its data.
    LoadPaneSizes();
    UpdateTitle();
    // Stands in the caption as a prefix until CompletePrepareShow clears it.
    FStatusCap = Localization::rsPreparing + QStringLiteral(" - ");
    UpdateCaption();
    DisableDesignControls();
    FPreparing = true;
    // --- DA: preview ---
    FPreview->PreparePreviewProperties();
    FPreview->Subscribe();
    if (FProfiling)
        FProfiling->Subscribe();
    FCriteria->Subscribe();
    // --- end DA ---
    PrepareJoinTree();

    // The form may be closed while the design opens. The ID tells whether it still exists, and the
    // pointer is used only after that check.
    const quint32 formID = FormID();
    TChartsDataSourceDesignForm *form = this;
    // --- F: the owner stays busy until the core library has opened the design ---
    QObject *owner = OwnerWorkspaceWindow();
    if (owner)
        BeginCriticalThreadOpen(owner);
    ThreadCenter->StartThread([form, formID, WorkspaceDesignFormHandle, DataSourceHandle, owner] {
        QThread::msleep(200);
        CoreFacade->chartsWorkspaceFormOpenDataSourceDesign(WorkspaceDesignFormHandle, DataSourceHandle);
        // Called from the worker itself, not from the queued step, so the owner is released even
        // when this form has been closed meanwhile.
        if (owner)
            EndCriticalThreadOpen(owner);
        ThreadCenter->Queue([form, formID] {
            if (IsFormAlive(formID))
                form->CompletePrepareShow();
        });
    });
}

void TChartsDataSourceDesignForm::CompletePrepareShow()
{
    FPreparing = false;
    // The record count follows the first fetch.
    FStatusBarPanels->FollowOpening();
    // The prefix has to be empty before UpdateCaption puts the caption together again. The title
    // is read again too, as the design is now open.
    FStatusCap.clear();
    UpdateTitle();
    UpdateCaption();
    // Enables the tree before it is filled, and so before the focus can go to it further down.
    EnableDesignControls();
    LoadControls();
    // The right pane: the data source's property panel, and what uses it.
    CreatePropertyPanel();
    FetchUsedByRelations();
    // An error of the first read may have come before the design was loaded:
    // the overlay's picture of what lies beneath it is taken again.
    if (IsShowingOverlayDialog())
        FOverlayDialog->Invalidate();
    // Making the first node current also runs OnWorkingHolderChanged through the tree's signal. An
    // empty tree has no such node.
    if (vtSource->topLevelItemCount() > 0)
        vtSource->setCurrentItem(vtSource->topLevelItem(0));
    if (vtSource->isVisible())
        vtSource->setFocus();
    // Makes the tree the control that gets the focus back after the next wait, unless
    // DisableDesignControls finds another one focused.
    SetLastActiveControl(vtSource);
}

// ---- Error bar ------------------------------------------------------------------------------------------

void TChartsDataSourceDesignForm::UpdateNotificationBarError(const QString &message, const QString &link,
                                                             const QString &linkCaption,
                                                             const TNotificationBarActionList *actionList)
{
    plNotificationBarError->hide();
    // Cleared for each new message, so a caller that shows a refresh error has to set the flag
    // after this call.
    FErrorBarShowsRefreshError = false;
    // A new bar each time: it is the way to drop the buttons of the last one.
    delete FNotificationBarError;
    FNotificationBarError = new TNotificationBar(plNotificationBarError);
    FNotificationBarError->SetStyle(nbsError);
    FNotificationBarError->SetWordWrap(true);
    plNotificationBarError->layout()->addWidget(FNotificationBarError);
    FNotificationBarError->SetMessage(message);
    FNotificationBarError->SetURL(link);
    FNotificationBarError->SetURLCaption(linkCaption);
    // A copy, because the buttons look up their actions long after the caller's list may be gone.
    // A null list means a bar without buttons.
    FNotificationBarErrorActionList = actionList ? *actionList : TNotificationBarActionList();
    for (const auto &entry : std::as_const(FNotificationBarErrorActionList)) {
        const QString caption = entry.first;
        // The button carries only its caption, which serves as the key into the list; captions
        // therefore have to differ within one bar.
        FNotificationBarError->AddButton(caption, [this, caption] { NotificationBarErrorButtonClick(caption); });
    }
    // An empty message leaves the strip hidden, which makes a call with one a way to clear the
    // bar.
    plNotificationBarError->setVisible(!message.isEmpty());
}

void TChartsDataSourceDesignForm::NotificationBarErrorButtonClick(const QString &caption)
{
    void *action = nullptr;
    for (const auto &entry : std::as_const(FNotificationBarErrorActionList)) {
        if (entry.first == caption) {
            action = entry.second;
            break;
        }
    }
    // A button whose entry has no action, or whose caption is not found, just closes the bar.
    if (!action) {
        CloseNotificationBarError();
        return;
    }
    const quint32 formID = FormID();
    TChartsDataSourceDesignForm *form = this;
    void *service = FWorkspaceDesignFormHandle;
    ThreadCenter->StartThread([form, formID, service, action] {
        // The action runs on a worker with the handle copied beforehand, and the bar stays up
        // until it has returned.
        CoreFacade->chartsWorkspaceFormRunUIResponseAction(service, action);
        ThreadCenter->Synchronize([form, formID] {
            if (IsFormAlive(formID))
                form->CloseNotificationBarError();
        });
    });
}

void TChartsDataSourceDesignForm::CloseNotificationBarError()
{
    // Only hides the strip; the bar and its action list stay until the next message replaces them.
    plNotificationBarError->hide();
}

bool TChartsDataSourceDesignForm::IsNotificationBarErrorShown() const
{
    // Asks whether the strip itself was hidden, not whether it is on screen, so the answer is
    // right even while the whole window is not shown.
    return !plNotificationBarError->isHidden();
}
