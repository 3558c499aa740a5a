// The connection manager's window: layout, the tree and its filling, the
// information pane, the loading animation and the list notifications.
#include "ManageConnections.h"

#include "WindowlessPictures.h"
#include "DarkThemeContainerControls.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "CONotificationCenter.h"
#include "ConnectionInformation.h"
#include "GroupNames.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "LvMainColumns.h"
#include "ManageConnectionsNodes.h"
#include "RkSmartTabs.h"
#include "ThemeColors.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Pickers.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace libkorInterface;

namespace {

using namespace ManageConnectionsNodes;

// The first of 20 consecutive pictures, 241 to 260, that UpdateNodeIcon steps through while an
// object is loading.
constexpr qint32 FirstManageAnimationImage = 241;
constexpr qint32 ManageMyConnectionsImage = 128;
constexpr qint32 GroupImage = 130;
// A group's name (property 0 keeps the name it had before its last rename).
constexpr qint32 GroupNameProperty = 1;

// Has the object's properties read again before handing the wrapper back, so cached fields should
// be used only after this call. The result can be null or of another type, which is why
// RefreshProjectNode casts and checks it.
TCMBase *RefetchedWrapper(void *handle)
{
    TCMBase *wrapper = ObtainCMBaseByHandle(handle, true);
    RefetchObjectProperties(dynamic_cast<TCMObject *>(wrapper));
    return wrapper;
}

// Reads a group's name straight from the core library. The result is empty when there is no core,
// no read access or no name.
QString ReadName(void *object)
{
    void *accessor = CoreFacade ? CoreFacade->beginReadAccess(object) : nullptr;
    if (!accessor)
        return {};
    char *text = nullptr;
    kor::objectReadString(accessor, GroupNameProperty, -1, &text);
    CoreFacade->endAccess(accessor);
    const QString name = text ? QString::fromUtf8(text) : QString();
    // The text is owned here and must be freed, but only after the QString above has made its own
    // copy.
    kor::stringFree(text);
    return name;
}

// Returns the value label, which the form keeps to fill in later. The caption is handed out only
// when asked for, for rows whose caption is hidden or reworded at run time.
QLabel *AddInfoRow(QGridLayout *grid, const QString &caption, QLabel **captionLabel = nullptr)
{
    // An empty grid already reports one row, so the first pair lands in row 1 and row 0 stays
    // empty.
    const int row = grid->rowCount();
    auto *label = new QLabel(caption + QLatin1Char(':'));
    auto *value = new QLabel(QStringLiteral("--"));
    // This flag also marks the label as a value: ClearObjectInformation resets labels that have it
    // and leaves captions alone.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    if (captionLabel)
        *captionLabel = label;
    return value;
}

// Makes one panel of the information pane and hands back, through grid, the empty grid its rows go
// into. The grid belongs to the panel's layout.
QWidget *InfoPanel(QWidget *parent, const QString &heading, const char *separatorName, QGridLayout **grid)
{
    auto *panel = new QWidget(parent);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 8, 12, 8);
    auto *title = new QLabel(heading, panel);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    // A one-pixel line of the theme's colour (ApplyTheme).
    auto *separator = new QWidget(panel);
    // ApplyTheme finds the line by this name, so a new panel's separator has to be added to the
    // list there as well.
    separator->setObjectName(QString::fromLatin1(separatorName));
    separator->setFixedHeight(1);
    layout->addWidget(separator);
    *grid = new QGridLayout;
    (*grid)->setColumnStretch(1, 1);
    layout->addLayout(*grid);
    // The stretch takes the spare height, so the rows stay at the top of the panel.
    layout->addStretch(1);
    return panel;
}

// A row's caption and value shown or hidden together.
void SetRowVisible(QLabel *caption, QLabel *value, bool visible)
{
    caption->setVisible(visible);
    value->setVisible(visible);
}

} // namespace

// Null stands both for a connection outside any group and for one that could not be read.
void *ManageConnectionsNodes::GroupOfServer(void *server)
{
    // The group a connection is in: a handle property of every connection.
    constexpr qint32 ServerVirtualGroupProperty = 8;
    void *accessor = CoreFacade ? CoreFacade->beginReadAccess(server) : nullptr;
    if (!accessor)
        return nullptr;
    void *group = kor::objectReadObject(accessor, ServerVirtualGroupProperty, -1);
    // Each successful beginReadAccess needs this call. The handle was read before it and is
    // returned as a plain value.
    CoreFacade->endAccess(accessor);
    return group;
}

// Turns the two ends of a drag into one action without touching any object. The projects are
// compared first, so a drop on another project copies whatever the groups are. Within one project,
// a connection of group A dropped on group B moves, dropped on A does nothing, and dropped outside
// any group leaves A.
TConnectionDropAction DecideConnectionDrop(const TConnectionDropPlace &APlace)
{
    if (!APlace.sourceProject || !APlace.targetProject)
        return TConnectionDropAction::None;
    if (APlace.sourceProject != APlace.targetProject)
        return TConnectionDropAction::CopyToProject;
    if (APlace.targetGroup)
        return APlace.targetGroup != APlace.sourceGroup ? TConnectionDropAction::MoveIntoGroup
                                                        : TConnectionDropAction::None;
    return APlace.sourceGroup ? TConnectionDropAction::LeaveGroup : TConnectionDropAction::None;
}

QString DeleteConnectionMessage(const QString &AName, bool AIsCloudObject)
{
    QString format = Localization::rsMCDeleteQuestion;
    if (AIsCloudObject)
        format += QStringLiteral("\r\n(") + Localization::rsMCDeleteCloudWarning + QLatin1Char(')');
    // The name goes in last, and replace does not search the text it has inserted, so a name such
    // as "a%s" appears unchanged.
    return format.replace(QLatin1String("%s"), AName);
}

TManageConnectionsForm::TManageConnectionsForm(QWidget *AOwner) : TBaseForm(AOwner) {}

TManageConnectionsForm::~TManageConnectionsForm() = default;

// ---- Creation -----------------------------------------------------------------------------

void TManageConnectionsForm::FormCreate()
{
    resize(680, 490);
    setMinimumSize(680, 490);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The order matters from here on: the menus, the drag and drop, the wiring and the texts come
    // after the controls they work on have been made. SetLocalization comes last because it also
    // resets the information pane.
    BuildPanes(outer);
    BuildBottomBar(outer);

    tiRefreshAnimate = new QTimer(this);
    // At 40 ms a step, the 20 animation pictures take 800 ms to come round.
    tiRefreshAnimate->setInterval(40);
    connect(tiRefreshAnimate, &QTimer::timeout, this, [this] { tiRefreshAnimateTimer(); });

    CreateMenus();
    CreateDragDrop();
    WireControls();
    SetLocalization();
}

void TManageConnectionsForm::BuildPanes(QVBoxLayout *AOuter)
{
    plMain = new QWidget(this);
    AOuter->addWidget(plMain, 1);
    auto *mainLayout = new QHBoxLayout(plMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    // The narrow bar between the tree and the information: a one-pixel line
    // in the shadow colour over the page colour.
    auto *splitter = new TSplitter(Qt::Horizontal, plMain);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setProperty("Tag", 101);
    splitter->setChildrenCollapsible(false);
    splitter->setOpaqueResize(true);
    mainLayout->addWidget(splitter);

    // The panes join the splitter in the order they are made, tree 0 and information 1. The
    // handle, stretch factor and sizes below rely on these positions.
    BuildTreePane(splitter);
    BuildInformationPane(splitter);
    // The bar's colour is its handle's own: the panes keep theirs.
    SetControlColor(splitter->handle(1), clBtnShadow);
    // Only the information pane has a stretch factor, so it takes the extra width when the window
    // grows.
    splitter->setStretchFactor(1, 1);
    // 258 + 422 = 680, the width the window starts with.
    splitter->setSizes({258, 422});
}

void TManageConnectionsForm::BuildTreePane(QSplitter *ASplitter)
{
    // A widget created with a splitter as its parent is added to it without a further call.
    plConnectionLeft = new QWidget(ASplitter);
    plConnectionLeft->setMinimumWidth(100);
    auto *left = new QVBoxLayout(plConnectionLeft);
    left->setContentsMargins(8, 8, 0, 8);
    vtConns = new QTreeWidget(plConnectionLeft);
    vtConns->setHeaderHidden(true);
    vtConns->setIndentation(14);
    // The view opens no name editor on a click or key of its own accord. Renaming is started from
    // code with editItem, as in ResolvePendingSelection.
    vtConns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vtConns->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(vtConns, 1);
    beTextFilter = new QLineEdit(plConnectionLeft);
    beTextFilter->setClearButtonEnabled(true);
    // The search picture at the box's left.
    beTextFilter->addAction(ImageListIcon16(this, 708), QLineEdit::LeadingPosition);
    left->addWidget(beTextFilter);
}

void TManageConnectionsForm::BuildInformationPane(QSplitter *ASplitter)
{
    plConnectionRight = new QWidget(ASplitter);
    auto *right = new QVBoxLayout(plConnectionRight);
    right->setContentsMargins(0, 0, 0, 0);
    // One variable serves the four panels in turn: each InfoPanel call points it at a new grid, so
    // a panel's rows must be added before the next panel is made.
    QGridLayout *grid = nullptr;
    plConnInfo = InfoPanel(plConnectionRight, Localization::rsAddDSConnectionInformation, "plConnectionInfoSeparator", &grid);
    laConnectionTypeValue = AddInfoRow(grid, Localization::rsConnEdConnectionType);
    laConnectionNameValue = AddInfoRow(grid, Localization::rsConnEdConnectionName);
    laServerVersionValue = AddInfoRow(grid, Localization::rsConnEdServerVersion);
    // The caption is kept because the label is handed to ShowConnectionInformation together with
    // its value.
    laHostNameIpAddressValue = AddInfoRow(grid, Localization::rsConnEdHost, &laHostNameIpAddress);
    laPortValue = AddInfoRow(grid, Localization::rsConnEdPort);
    laUserNameValue = AddInfoRow(grid, Localization::rsConnEdUserName);
    laEncodingValue = AddInfoRow(grid, Localization::rsAddDSEncoding);
    laSSHHostNameIpAddressValue = AddInfoRow(grid, Localization::rsAddDSSSHHost);
    laHTTPTunnelURLValue = AddInfoRow(grid, Localization::rsAddDSHTTPTunnelURL);
    laConnectionCloudObjectUUIDValue =
        AddInfoRow(grid, Localization::rsAddDSCloudObjectUUID, &rowConnectionCloudObjectUUID);
    plProjectInfo = InfoPanel(plConnectionRight, Localization::rsAddDSProjectInformation, "plProjectInfoSeparator", &grid);
    laProjectNameValue = AddInfoRow(grid, Localization::rsAddDSProjectName);
    laProjectOwnerValue = AddInfoRow(grid, Localization::rsAddDSProjectOwner, &rowProjectOwner);
    laProjectCloudObjectUUIDValue =
        AddInfoRow(grid, Localization::rsAddDSCloudObjectUUID, &rowProjectCloudObjectUUID);
    plVGroupInfo = InfoPanel(plConnectionRight, Localization::rsMCVirtualGroupInfo, "plVGroupInfoSeparator", &grid);
    laVGroupNameValue = AddInfoRow(grid, Localization::rsMCVirtualGroupName);
    laVGroupCloudObjectUUIDValue =
        AddInfoRow(grid, Localization::rsAddDSCloudObjectUUID, &rowVGroupCloudObjectUUID);
    plCloudInfo = InfoPanel(plConnectionRight, Localization::rsAddDSCloudInformation, "plCloudInfoSeparator", &grid);
    laCloudNameValue = AddInfoRow(grid, Localization::rsAddDSCloudName, &laCloudName);
    laCloudHostValue = AddInfoRow(grid, Localization::rsConnEdHost);
    laCloudPortValue = AddInfoRow(grid, Localization::rsConnEdPort);
    // The four panels share the same space. UpdateObjectInformation shows the one that fits the
    // selected node and hides the others.
    for (QWidget *panel : {plConnInfo, plProjectInfo, plVGroupInfo, plCloudInfo})
        right->addWidget(panel, 1);
}

void TManageConnectionsForm::BuildBottomBar(QVBoxLayout *AOuter)
{
    PanelSeparator = new QWidget(this);
    PanelSeparator->setObjectName(QStringLiteral("PanelSeparator"));
    PanelSeparator->setFixedHeight(1);
    AOuter->addWidget(PanelSeparator);
    plBottom = new QWidget(this);
    plBottom->setFixedHeight(41);
    AOuter->addWidget(plBottom);
    auto *bottom = new QHBoxLayout(plBottom);
    bottom->setContentsMargins(8, 0, 8, 0);
    btNew = new QToolButton(plBottom);
    btNew->setFixedWidth(160);
    // The button has two parts: a click on its face triggers the button, and the arrow opens the
    // menu.
    btNew->setPopupMode(QToolButton::MenuButtonPopup);
    bottom->addWidget(btNew);
    laNewConnectionMessage = new QLabel(plBottom);
    // Hidden until vtConnsVTreeChange finds a selected cloud that has no child nodes.
    laNewConnectionMessage->hide();
    bottom->addWidget(laNewConnectionMessage, 1);
    bottom->addStretch(1);
    btClose = new QPushButton(plBottom);
    bottom->addWidget(btClose);
}

void TManageConnectionsForm::WireControls()
{
    connect(btClose, &QPushButton::clicked, this, [this] { close(); });
    connect(vtConns, &QTreeWidget::currentItemChanged, this, [this] { vtConnsVTreeChange(); });
    // A click changes the current node before it selects it: the pane follows
    // the selection too.
    connect(vtConns, &QTreeWidget::itemSelectionChanged, this, [this] { vtConnsVTreeChange(); });
    connect(vtConns, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        if (KindOf(node) != nkServer)
            return;
        // When the window serves to pick a connection, a double click accepts it and closes with
        // mrOk. Otherwise it opens the editor.
        if (FDblClickApply)
            SetModalResult(mrOk);
        else
            EditConnection();
    });
    // Only a name typed into the node's editor is an edit: a node's picture
    // changes while it is busy and its background while it is a drop
    // target, and neither may rename what it shows.
    connect(vtConns, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node) {
        // The name editor is still open when its text is committed, so indexWidget returns it
        // then, and null for changes made by code. FFilling rules out changes made while the tree
        // is being filled.
        if (!FFilling && vtConns->indexWidget(vtConns->indexFromItem(node)))
            vtConnsVTreeEdited(node);
    });
    connect(beTextFilter, &QLineEdit::textChanged, this, [this] { ApplyTextFilter(); });
    // Three objects are watched because the events arrive at different places: keys at the tree,
    // mouse events at its viewport, and Escape at the window itself.
    vtConns->installEventFilter(this);
    vtConns->viewport()->installEventFilter(this);
    installEventFilter(this);
}

void TManageConnectionsForm::SetLocalization()
{
    setWindowTitle(Localization::rsMCCaption);
    beTextFilter->setPlaceholderText(Localization::rsMCSearch);
    btClose->setText(Localization::rsMCClose);
    btNew->setText(Localization::rsMCNew);
    laNewConnectionMessage->setText(Localization::rsMCCreateProjectFirst);
    // Puts the pane into its empty state, which needs the panels and labels to exist already.
    ClearObjectInformation();
}

void TManageConnectionsForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    const bool dark = IsDarkThemeActive();
    // The separators have no member of their own and are found by object name. A name that is not
    // found is skipped, so these must stay the same as in BuildInformationPane.
    for (const char *name :
         {"plConnectionInfoSeparator", "plProjectInfoSeparator", "plVGroupInfoSeparator", "plCloudInfoSeparator"})
        if (auto *separator = findChild<QWidget *>(QString::fromLatin1(name)))
            SetControlColor(separator, dark ? TColor(0x505050) : ColorToRGB(clBtnShadow));
    SetControlColor(PanelSeparator, dark ? TColor(0x505050) : ShiftColorLuminance(ColorToRGB(clBtnFace), -25));
}

// Has to run before the window is shown: it fills the tree, chooses the node and stores the two
// flags that double clicks and FormShow read later.
void TManageConnectionsForm::PrepareShow(void *ACCHandleToSelect, bool ADblClickApply, bool editSelectedServerAfterShow)
{
    // The tree is filled first because the handle is looked up among its nodes. If the handle is
    // null or not listed, the first top-level node is selected instead, and an empty tree selects
    // nothing.
    RefreshConnectionsTree();
    FDblClickApply = ADblClickApply;
    QTreeWidgetItem *node = FindNodeByHandle(ACCHandleToSelect);
    if (!node)
        node = vtConns->topLevelItem(0);
    SelectAndFocusNode(node);
    if (node)
        vtConns->scrollToItem(node);
    FEditSelectedServerAfterShow = editSelectedServerAfterShow;
    // From here on list notifications refresh the tree. FormDestroy takes the registration back.
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnProjectObjectListFetched"),
                                        QStringLiteral("ProjectObjectListFetched"), nullptr, nullptr);
}

void TManageConnectionsForm::FormShow()
{
    if (!FEditSelectedServerAfterShow)
        return;
    // Cleared before the work is queued, so showing the window again does not open the editor a
    // second time.
    FEditSelectedServerAfterShow = false;
    const quint32 formID = FormID();
    QPointer<TManageConnectionsForm> self(this);
    // The form may be gone by the time the queued call runs, so both its number and the guarded
    // pointer are tested there, not here.
    ThreadCenter->Queue([formID, self] {
        if (IsFormAlive(formID) && self)
            self->EditConnection();
    });
}

void TManageConnectionsForm::FormClose(TCloseAction &)
{
    // The loading handles stay listed until FormDestroy. Only the timer stops here.
    tiRefreshAnimate->stop();
}

void TManageConnectionsForm::FormDestroy()
{
    // Without this the notification centre would still hold a form that is about to go.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    tiRefreshAnimate->stop();
    FLoadingAnimationHandles.clear();
}

bool TManageConnectionsForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // These keys are handled here and returned as consumed, so the tree's own reaction to them
        // does not happen as well.
        if (AWatched == vtConns &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Delete ||
             key->key() == Qt::Key_F5)) {
            vtConnsVTreeKeyDown(key->key());
            return true;
        }
        // Escape closes the window, except in the search box: there it is
        // the search's, and the dialog must not take it as Cancel either.
        if (AWatched == this && key->key() == Qt::Key_Escape) {
            if (!beTextFilter->hasFocus())
                close();
            return true;
        }
    }
    if (AWatched == vtConns->viewport()) {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(AEvent);
            // (-1, -1) means that no drag can start. A press of another button sets it, and a left
            // press stores its position. The press itself is not consumed, so the tree still
            // selects the node.
            FDragStartPos = mouse->button() == Qt::LeftButton ? mouse->pos() : QPoint(-1, -1);
        } else if (AEvent->type() == QEvent::MouseMove) {
            auto *mouse = static_cast<QMouseEvent *>(AEvent);
            // A drag needs the left button alone, no modifier key and enough distance. Horizontal
            // and vertical movement are added: with a start distance of 10, a move of 6 right and
            // 4 down is enough.
            if (mouse->buttons() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
                FDragStartPos != QPoint(-1, -1) &&
                (mouse->pos() - FDragStartPos).manhattanLength() >= QApplication::startDragDistance()) {
                // Reset before the drag begins, so that later mouse moves do not start another one
                // from the same press.
                FDragStartPos = QPoint(-1, -1);
                StartDrag();
                return true;
            }
        }
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

// ---- The tree -----------------------------------------------------------------------------

void TManageConnectionsForm::RefreshConnectionsTree()
{
    laNewConnectionMessage->hide();
    FillConnectionsTree();
}

// Brings the whole tree up to date with the core library, then applies what depends on the nodes:
// the filter and the information pane.
void TManageConnectionsForm::FillConnectionsTree()
{
    // FFilling tells the itemChanged handler that changes come from code. It must be reset on the
    // way out, or typed names would be ignored from then on.
    FFilling = true;
    {
        // Only the widget's own signals are held back. The view still follows its model, so the
        // nodes are drawn correctly.
        const QSignalBlocker blocker(vtConns);
        // The tree is brought in step, not rebuilt: nodes that still stand for
        // a listed object keep their place, their opened or closed state and
        // the selection.
        if (TCMContext *context = ManagerContext()) {
            // The lists come first because the tree is filled from them. Filled the other way
            // round, it would show the previous state.
            BringListsUpToDate(context);
            FillConnectionTree(vtConns, context, true, true, ccUnknown, -1, NodeSetup());
            // Goes over the whole tree, so that nodes that were kept also take on a changed name
            // or picture.
            DecorateNodes(vtConns->invisibleRootItem());
        } else {
            vtConns->clear();
        }
    }
    FFilling = false;
    // New nodes arrive unfiltered, so the search text is applied again.
    ApplyTextFilter();
    // With the signals blocked above, no selection change has reached the pane, so it is updated
    // by hand.
    UpdateObjectInformation();
}

// Returns null when there is no core library or no context. Callers must be ready for that, as
// FillConnectionsTree is by clearing the tree.
TCMContext *TManageConnectionsForm::ManagerContext() const
{
    auto *context = CoreFacade ? dynamic_cast<TCMContext *>(ObtainFilledCMBaseByHandle(CoreFacade->getZelmoraContext()))
                               : nullptr;
    if (context) {
        // Where the local project is, read now: the context may have been
        // filled before it had one.
        TCMAccessBracket bracket(*context, TCMAccessBracket::Read);
        context->fetchProperties();
    }
    return context;
}

// Works from the top down: clouds, then each signed-in cloud's projects, then each project's
// connections. A level is synchronized before the one below it is read from it.
void TManageConnectionsForm::BringListsUpToDate(TCMContext *AContext)
{
    // The lists the tree follows, as the core library holds them now, and
    // their objects' names and states read again.
    for (void *handle : AContext->CloudList().LockList())
        RefetchedWrapper(handle);
    // Pairs with LockList in the loop header, so the loop must not be left by a return.
    AContext->CloudList().UnlockList();
    QList<TCMBase *> projects;
    // The local project belongs to no cloud and is added on its own. It may be missing, and then
    // only cloud projects are handled.
    if (TCMBase *local = ObtainFilledCMBaseByHandle(AContext->FLocalProjectHandle_Cache))
        projects.append(local);
    for (TCMCloud *cloud : SignedInClouds(AContext)) {
        SyncObjectChildList(cloud, gnProject);
        projects.append(CloudProjects(cloud));
    }
    for (TCMBase *project : std::as_const(projects)) {
        RefetchObjectProperties(dynamic_cast<TCMObject *>(project));
        SyncObjectChildList(project, gnServer);
    }
}

// The returned function holds a plain pointer to the form and must not be kept beyond the form's
// life.
TConnectionTreeNodeSetup TManageConnectionsForm::NodeSetup()
{
    return [this](QTreeWidgetItem *node, TCMBase *) { DecorateNode(node); };
}

// Sets a node's text, height and picture from its object. Projects are told by their type, groups
// by the node's kind, and what remains uses the display name or, if that is empty, the name. A
// node whose object is not found gets an empty text.
void TManageConnectionsForm::DecorateNode(QTreeWidgetItem *ANode)
{
    TCMBase *object = ObtainCMBaseByHandle(HandleOf(ANode), false);
    const int kind = KindOf(ANode);
    QString text;
    if (auto *project = dynamic_cast<TCMProject *>(object)) {
        const bool local = project->FProjectType_Cache == ProjectTypeLocal;
        text = local ? Localization::rsMyConnections : project->FName_Cache;
        // A project shared by another user names its owner.
        if (const QString owner = TCMProject::SharedOwnerText(project); !owner.isEmpty())
            text += QLatin1Char(' ') + owner;
        // The local project and the clouds get 30 pixels, other nodes 20. The width of 0 leaves
        // only the height meaningful.
        ANode->setSizeHint(0, QSize(0, local ? 30 : 20));
    } else if (kind == nkGroup) {
        // A group's name is read from the core library each time, not from a cached field.
        text = ReadName(HandleOf(ANode));
        ANode->setSizeHint(0, QSize(0, 20));
    } else if (object) {
        text = object->FDisplayName_Cache.isEmpty() ? object->FName_Cache : object->FDisplayName_Cache;
        ANode->setSizeHint(0, QSize(0, kind == nkCloud ? 30 : 20));
    }
    if (ANode->text(0) != text)
        ANode->setText(0, text);
    UpdateNodeIcon(ANode);
}

// Decorates a node and then everything below it. The invisible root stands for no object, so only
// its children are treated.
void TManageConnectionsForm::DecorateNodes(QTreeWidgetItem *ANode)
{
    if (ANode != vtConns->invisibleRootItem())
        DecorateNode(ANode);
    for (int i = 0; i < ANode->childCount(); ++i)
        DecorateNodes(ANode->child(i));
}

// Updates the part of the tree below one project, or adds the project's node if it has none. It
// runs after a list notification and ends with the selection that a new, copied or renamed object
// is waiting for.
void TManageConnectionsForm::RefreshProjectNode(void *AProjectHandle)
{
    auto *project = dynamic_cast<TCMProject *>(RefetchedWrapper(AProjectHandle));
    if (!project)
        return;
    // A cloud project stands below its cloud's node; without that node the
    // project waits for the cloud's list.
    QTreeWidgetItem *parent = vtConns->invisibleRootItem();
    if (void *cloud = project->CCCloud()) {
        parent = FindNodeByHandle(cloud);
        if (!parent)
            return;
    }
    SyncObjectChildList(project, gnServer);
    // The selection is remembered by handle, since the update may replace the nodes and leave a
    // node pointer dangling.
    void *selected = HandleOf(SelectedNode());
    QTreeWidgetItem *node = nullptr;
    // Only direct children of the expected parent are searched, and the loop ends at the first
    // match.
    for (int i = 0; i < parent->childCount() && !node; ++i)
        if (HandleOf(parent->child(i)) == AProjectHandle)
            node = parent->child(i);
    {
        const QSignalBlocker blocker(vtConns);
        FFilling = true;
        // Noted before node is assigned, because afterwards a new node can no longer be told from
        // an old one.
        const bool added = !node;
        if (added)
            node = AddConnectionTreeNode(parent, project, ctnProject, NodeSetup());
        UpdateProjectConnectionNodes(vtConns, node, project, true, ccUnknown, -1, nullptr, nullptr, NodeSetup());
        if (added) {
            // Only a new node is opened and sorted in. An existing one keeps the state the user
            // gave it.
            node->setExpanded(true);
            parent->sortChildren(0, Qt::AscendingOrder);
        }
        DecorateNodes(node);
        FFilling = false;
    }
    // Selects the same object again if the update moved the current item elsewhere. If the object
    // has gone, or nothing was selected, the tree is left as it is.
    if (QTreeWidgetItem *again = FindNodeByHandle(selected); again && again != vtConns->currentItem()) {
        const QSignalBlocker blocker(vtConns);
        vtConns->setCurrentItem(again);
    }
    ApplyTextFilter();
    UpdateObjectInformation();
    // Comes last: the node it looks for may have been added only just now, and its selection must
    // win over the restored one.
    ResolvePendingSelection();
}

// At most one wish is carried out, in this order: rename a group, focus a connection, select a
// copied connection. The copy is found by its name below the place it was copied to.
void TManageConnectionsForm::ResolvePendingSelection()
{
    if (FVGroupHandleToRename) {
        if (QTreeWidgetItem *node = FindNodeByHandle(FVGroupHandleToRename)) {
            SelectAndFocusNode(node);
            // The node has to be selected and its parents opened first, so that the editor appears
            // in a visible row.
            vtConns->editItem(node, 0);
        }
    } else if (FServerHandleToFocus) {
        SelectNodeByHandle(FServerHandleToFocus);
    } else if (FCopiedServerTargetPlace && !FCopiedServerName.isEmpty()) {
        SelectAndFocusNode(FindChildNodeByName(FCopiedServerName, FCopiedServerTargetPlace));
    }
    // Cleared even if no node was found, so a wish does not outlive this refresh and move the
    // selection at some later one.
    FVGroupHandleToRename = nullptr;
    FServerHandleToFocus = nullptr;
    FCopiedServerTargetPlace = nullptr;
    FCopiedServerName.clear();
}

// Answers a notification that a project's list was fetched. It only filters by type and queues the
// refresh, so the tree is not changed inside the notification.
void TManageConnectionsForm::OnProjectObjectListFetched(QObject *, const QString &, void *subject, void *ccUserInfo,
                                                        void *)
{
    // Every kind of connection, those without a client here included, and
    // the groups.
    const auto type = std::uint32_t(reinterpret_cast<std::uintptr_t>(ccUserInfo));
    if (!(type >= Server_MARIADB && type <= Server_UNKNOWN) && type != VirtualGroup)
        return;
    const quint32 formID = FormID();
    QPointer<TManageConnectionsForm> self(this);
    // The subject is passed on as a bare handle. RefreshProjectNode fetches its wrapper when the
    // call runs and gives up if it is not a project.
    ThreadCenter->Queue([formID, self, subject] {
        if (!IsFormAlive(formID) || !self)
            return;
        self->RefreshProjectNode(subject);
    });
}

QTreeWidgetItem *TManageConnectionsForm::FindNodeByHandle(void *AHandle) const
{
    // A null handle is refused up front, since it could otherwise match a node that has no handle.
    if (!AHandle)
        return nullptr;
    // The iterator also visits hidden nodes and those in closed branches, so the filter does not
    // affect the result.
    for (QTreeWidgetItemIterator it(vtConns); *it; ++it)
        if (HandleOf(*it) == AHandle)
            return *it;
    return nullptr;
}

QTreeWidgetItem *TManageConnectionsForm::FindChildNodeByName(const QString &AName, void *AParentHandle) const
{
    QTreeWidgetItem *parent = FindNodeByHandle(AParentHandle);
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        TCMBase *object = ObtainCMBaseByHandle(HandleOf(parent->child(i)), false);
        // The object's name is compared, not the node's text, because the text may be a separate
        // display name.
        if (object && object->FName_Cache == AName)
            return parent->child(i);
    }
    return nullptr;
}

// Opens the branches above the node, then makes it both current and selected, which is what
// SelectedNode asks for. Null is accepted and does nothing, so search results can be passed
// straight in.
void TManageConnectionsForm::SelectAndFocusNode(QTreeWidgetItem *ANode)
{
    if (!ANode)
        return;
    for (QTreeWidgetItem *parent = ANode->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    vtConns->setCurrentItem(ANode);
    ANode->setSelected(true);
    // PrepareShow calls this before the window is visible, and the focus is left alone then.
    if (vtConns->isVisible())
        vtConns->setFocus();
}

void TManageConnectionsForm::SelectNodeByHandle(void *AHandle) { SelectAndFocusNode(FindNodeByHandle(AHandle)); }

// An item can stay current after it has been deselected. Such an item counts as no selection, and
// the result is null.
QTreeWidgetItem *TManageConnectionsForm::SelectedNode() const
{
    QTreeWidgetItem *node = vtConns->currentItem();
    return node && node->isSelected() ? node : nullptr;
}

TCMBase *TManageConnectionsForm::ObtainSelectedObject() const
{
    return ObtainCMBaseByHandle(HandleOf(SelectedNode()), false);
}

// With AOnlyServer, a selected cloud, project or group gives null, just as no selection does.
void *TManageConnectionsForm::ObtainSelectedHandle(bool AOnlyServer) const
{
    QTreeWidgetItem *node = SelectedNode();
    if (!node || (AOnlyServer && KindOf(node) != nkServer))
        return nullptr;
    return HandleOf(node);
}

void TManageConnectionsForm::ApplyTextFilter()
{
    // Both sides are compared in upper case, so "pro" finds "Production".
    const QString filter = beTextFilter->text().toUpper();
    // A connection shows when its name holds the text; a container while one
    // of its descendants shows.
    std::function<bool(QTreeWidgetItem *)> apply = [&](QTreeWidgetItem *node) {
        bool shown = false;
        if (KindOf(node) == nkServer)
            shown = filter.isEmpty() || node->text(0).toUpper().contains(filter);
        else {
            // The recursive call stands before "|| shown" on purpose. The other way round, the
            // first match would cut the evaluation short and later children would keep their old
            // visibility.
            for (int i = 0; i < node->childCount(); ++i)
                shown = apply(node->child(i)) || shown;
            // Without a filter even an empty container shows. With one, a container that has no
            // match below it is hidden.
            shown = shown || filter.isEmpty();
        }
        node->setHidden(!shown);
        return shown;
    };
    for (int i = 0; i < vtConns->topLevelItemCount(); ++i)
        apply(vtConns->topLevelItem(i));
}

void TManageConnectionsForm::vtConnsVTreeChange()
{
    UpdateObjectInformation();
    QTreeWidgetItem *node = SelectedNode();
    // The message appears only for a selected cloud without projects. Testing the kind first also
    // keeps a null node from being asked for its children.
    laNewConnectionMessage->setVisible(KindOf(node) == nkCloud && node->childCount() == 0);
}

// ---- Information pane ---------------------------------------------------------------------

void TManageConnectionsForm::ClearObjectInformation()
{
    // The empty state is the connection panel with dashes, not a blank pane.
    plConnInfo->show();
    plProjectInfo->hide();
    plVGroupInfo->hide();
    plCloudInfo->hide();
    // Goes through the labels of the four panels. Captions lack the selectable flag and so keep
    // their text, and values that already show a dash are skipped.
    for (QLabel *label : plConnectionRight->findChildren<QLabel *>())
        if (label->text() != QStringLiteral("--") && label->textInteractionFlags() & Qt::TextSelectableByMouse)
            label->setText(QStringLiteral("--"));
    SetRowVisible(rowConnectionCloudObjectUUID, laConnectionCloudObjectUUIDValue, false);
}

// Shows the panel for the kind of the selected node and fills it from the object's cached fields.
// Without a selection, or when a connection's object is not found, the pane returns to its empty
// state.
void TManageConnectionsForm::UpdateObjectInformation()
{
    QTreeWidgetItem *node = SelectedNode();
    const int kind = KindOf(node);
    if (!node) {
        ClearObjectInformation();
        return;
    }
    plConnInfo->setVisible(kind == nkServer);
    plProjectInfo->setVisible(kind == nkProject);
    plVGroupInfo->setVisible(kind == nkGroup);
    plCloudInfo->setVisible(kind == nkCloud);
    if (kind == nkServer) {
        auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(HandleOf(node), false));
        if (!server) {
            ClearObjectInformation();
            return;
        }
        // The labels are passed by position in a braced list, so their order has to match the
        // fields of the receiving type.
        ShowConnectionInformation({laConnectionTypeValue, laConnectionNameValue, laServerVersionValue,
                                   laHostNameIpAddress, laHostNameIpAddressValue, laPortValue, laUserNameValue,
                                   laEncodingValue, laSSHHostNameIpAddressValue, laHTTPTunnelURLValue,
                                   rowConnectionCloudObjectUUID, laConnectionCloudObjectUUIDValue},
                                  server, ObtainServerTypeDisplayName(server->ConnType(), server->FServiceProvider_Cache,
                                                                      QString()));
    } else if (kind == nkProject) {
        auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(HandleOf(node), false));
        // False for a missing project as well, so the owner and UUID rows are hidden and no field
        // of a null object is read.
        const bool cloud = project && project->FProjectType_Cache == ProjectTypeCloud;
        laProjectNameValue->setText(project ? project->FName_Cache : QString());
        SetRowVisible(rowProjectOwner, laProjectOwnerValue, cloud);
        SetRowVisible(rowProjectCloudObjectUUID, laProjectCloudObjectUUIDValue, cloud);
        laProjectOwnerValue->setText(cloud ? ValueOrDash(project->FCloudOwnerUserID_Cache) : QStringLiteral("--"));
        laProjectCloudObjectUUIDValue->setText(cloud ? ValueOrDash(project->FCloudProjectUUID_Cache)
                                                     : QStringLiteral("--"));
    } else if (kind == nkCloud) {
        auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(HandleOf(node), false));
        // Tells the public cloud from an on-premises server. The caption changes with it, and host
        // and port are shown only for the latter.
        const bool publicCloud = dynamic_cast<TCMPublicCloud *>(cloud) != nullptr;
        laCloudName->setText((publicCloud ? Localization::rsAddDSCloudName : Localization::rsAddDSOnPremServerName) +
                             QLatin1Char(':'));
        laCloudNameValue->setText(ValueOrDash(cloud ? cloud->FDisplayName_Cache : QString()));
        laCloudHostValue->setText(cloud && !publicCloud ? ValueOrDash(cloud->FHost_Cache) : QStringLiteral("--"));
        laCloudPortValue->setText(cloud && !publicCloud ? QString::number(cloud->FPort_Cache) : QStringLiteral("--"));
    } else if (kind == nkGroup) {
        laVGroupNameValue->setText(ValueOrDash(ReadName(HandleOf(node))));
        // The UUID row of a group stays hidden, and its value is kept at the dash.
        SetRowVisible(rowVGroupCloudObjectUUID, laVGroupCloudObjectUUIDValue, false);
        laVGroupCloudObjectUUIDValue->setText(QStringLiteral("--"));
    }
}

// ---- Loading animation ----------------------------------------------------------------------

void TManageConnectionsForm::UpdateNodeIcon(QTreeWidgetItem *ANode)
{
    const void *handle = HandleOf(ANode);
    qint32 image = -1;
    // Loading takes precedence over the object's own picture. A counter of 1 gives picture 242, 19
    // gives 260, and 20 starts again at 241.
    if (FLoadingAnimationHandles.contains(const_cast<void *>(handle)))
        image = FirstManageAnimationImage + FAnimationTag % 20;
    else if (KindOf(ANode) == nkProject) {
        auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(HandleOf(ANode), false));
        image = project && project->FProjectType_Cache == ProjectTypeLocal ? ManageMyConnectionsImage
                                                                           : (project ? project->ImageIndex() : -1);
    } else if (KindOf(ANode) == nkCloud) {
        auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(HandleOf(ANode), false));
        image = cloud ? cloud->ImageIndex() : -1;
    } else if (KindOf(ANode) == nkGroup)
        image = GroupImage;
    else if (auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(HandleOf(ANode), false)))
        image = server->ImageIndexOpened();
    // If no picture was found, image is still -1 and the empty icon removes the one the node had.
    QIcon icon;
    if (image >= 0)
        LoadImageFromImageList(il16x16, this, &icon, image, false);
    ANode->setIcon(0, icon);
}

void TManageConnectionsForm::StartLoadingAnimation(void *AHandle)
{
    if (!AHandle)
        return;
    // A handle is listed once however often loading starts, so a single StopLoadingAnimation ends
    // it.
    if (!FLoadingAnimationHandles.contains(AHandle))
        FLoadingAnimationHandles.append(AHandle);
    if (!tiRefreshAnimate->isActive()) {
        FAnimationTag = 0;
        tiRefreshAnimate->start();
        // Called directly so that the first picture appears at once and not after the first 40 ms.
        // If the timer is already running, a further handle joins at the next step.
        tiRefreshAnimateTimer();
    }
}

void TManageConnectionsForm::StopLoadingAnimation(void *AHandle)
{
    if (!AHandle)
        return;
    // The handle leaves the list before the icon is updated, because UpdateNodeIcon would
    // otherwise choose a loading picture again.
    if (FLoadingAnimationHandles.removeAll(AHandle) > 0)
        if (QTreeWidgetItem *node = FindNodeByHandle(AHandle))
            UpdateNodeIcon(node);
    // One timer serves all loading handles, so it stops only when the last one is done.
    if (FLoadingAnimationHandles.isEmpty())
        tiRefreshAnimate->stop();
}

void TManageConnectionsForm::tiRefreshAnimateTimer()
{
    ++FAnimationTag;
    // Nodes are found by handle: a list notification may have rebuilt them.
    for (void *handle : FLoadingAnimationHandles)
        if (QTreeWidgetItem *node = FindNodeByHandle(handle))
            UpdateNodeIcon(node);
}

// Opens the manager for managing only: with both flags false, a double click edits a connection
// and no editor opens by itself. The form is freed here once ShowModal returns, and its result is
// not used.
void ShowManageConnections(QWidget *AOwner, void *ASelect)
{
    auto *manager = TBaseForm::Create<TManageConnectionsForm>(AOwner);
    manager->PrepareShow(ASelect, false, false);
    manager->ShowModal();
    manager->Free();
}
