/*
 * Runs the modal window that lists cloud servers in a tree on the left and shows the picked one's
 * panel on the right. ShowCloudManager lends the form a context, PrepareShow fills the tree and
 * selects a node, and that change of the current node makes ShowCloudPanel build or reuse a panel
 * from FCloudPanelDictionary. Server calls go to worker threads and notifications are queued;
 * steps that touch a node find it again by handle or UUID, since RefreshCloudList may have deleted
 * it. A requested handle and user name stay pending in the form until ShowCloudPanel shows that
 * cloud.
 */
#include "CloudManagerForm.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CONotificationCenter.h"
#include "CloudLinks.h"
#include "CloudPanel.h"
#include "DarkTheme.h"
#include "DialogServices.h"
#include "ImageCollections.h"
#include "Localization.h"
#include "UITextsMore.h"
#include "MessageDialogs.h"
#include "ZelmoraRoutines_ConnectionTree.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Strings.h"
#include "PrivateCloudDesign.h"
#include "ResourcePictures.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace libkorInterface;

namespace {

// Each row carries its kind and its cloud as item data. The delegate and the form both read a row
// through these two roles, so a node must get them before its appearance is updated.
enum : int { KindRole = Qt::UserRole + 1, CloudRole };

// The pointer travels as an integer and is not owned by the row. A row without CloudRole data,
// such as the advertisement, yields 0 and so a null cloud.
TCMCloud *cloudOf(const QModelIndex &index)
{
    return reinterpret_cast<TCMCloud *>(index.data(CloudRole).value<quintptr>());
}

// A cloud needs the user while its storage notice is unread, it is under
// maintenance or its sign-in expired. Asked at every paint: these change
// while the window is open, and the dot must follow at the next repaint.
bool NeedsAttention(const TCMCloud *cloud)
{
    if (!cloud)
        return false;
    // The cached flags come first, so the facade is asked only when neither of them already calls
    // for the dot. Without a facade the cached flags decide alone.
    return !cloud->FUsageExceedHistoryRead_Cache || cloud->FUnderMaintenance_Cache ||
           (CoreFacade && (CoreFacade->zelmoraSyncIsExpired(cloud->FCloudInstanceUUID_Cache) ||
                           CoreFacade->zelmoraSyncIsUnderMaintenance(cloud->FCloudInstanceUUID_Cache)));
}

// Draws the red dot of a cloud that needs the user at the right end of its
// row; the text ends before the dot.
class TCloudNodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!NeedsAttention(cloudOf(index))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QWidget *view = option.widget;
        // Converts a distance given for 96 DPI to the view's DPI: at 144 DPI, 14 becomes 21 and 8
        // becomes 12. With no widget in the option the value stays as it is.
        const auto scaled = [view](int value) { return view ? qRound(value * view->logicalDpiX() / 96.0) : value; };
        QStyleOptionViewItem shortened(option);
        // The base class elides text at the right edge of the rectangle it gets, so a shorter
        // rectangle keeps a long name clear of the dot.
        shortened.rect.setRight(option.rect.right() - scaled(14));
        QStyledItemDelegate::paint(painter, shortened, index);
        const QPixmap dot = LoadScaledResourcePixmap(QStringLiteral("ZELMORA_CLOUD_RED_DOT"),
                                                     view ? view->devicePixelRatioF() : 1.0);
        if (dot.isNull())
            return;
        // Painter coordinates are device independent. The raw pixel size of a picture loaded for a
        // ratio of 2 would put the dot off centre.
        const QSize size = dot.deviceIndependentSize().toSize();
        // The dot's centre lies 8 scaled units in from the right edge, and the dot is centred
        // vertically: in a row 30 high, a dot 10 high starts 10 below the top.
        painter->drawPixmap(QPoint(option.rect.right() - scaled(8) - size.width() / 2,
                                   option.rect.top() + (option.rect.height() - size.height()) / 2),
                            dot);
    }
};

constexpr int AdImageIndex = 352;
// The loading pictures are a consecutive run in the 16x16 image list, 241 to 260 with the 20
// frames below. Moving pictures in that list breaks the animation.
constexpr int FirstAnimationImage = 241;
constexpr int AnimationFrames = 20;
const QString OnPremPage = QStringLiteral("https://www.zelmorabi.com/on-prem-server");

// A blue cloud would vanish into the blue of the selection: the selected
// node's picture stands on a white rim of its own shape.
QPixmap SelectedNodePicture(const QPixmap &picture)
{
    QImage shape = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter tint(&shape);
        // SourceIn keeps the alpha of what is already there and replaces its colour, so the white
        // fill leaves a white silhouette of the picture. The inner block ends the painter before
        // the image is used as a source.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shape.rect(), Qt::white);
    }
    QImage framed(shape.size(), QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size holds undefined pixels, so it has to be cleared before anything is
    // blended onto it.
    framed.fill(Qt::transparent);
    {
        QPainter painter(&framed);
        const int rim = qMax(1, qRound(picture.devicePixelRatio()));
        // Both offsets take the values -rim, 0 and rim, which stamps the white silhouette nine
        // times around the centre. The coloured picture goes on last and covers the middle,
        // leaving the rim.
        for (int dx = -rim; dx <= rim; dx += rim)
            for (int dy = -rim; dy <= rim; dy += rim)
                painter.drawImage(dx, dy, shape);
        painter.drawImage(0, 0, picture.toImage());
    }
    QPixmap result = QPixmap::fromImage(framed);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

// Holds the hook set through SetCloudManagerURIDialog. Being a local static it exists from the
// first call on, whichever source file sets it first. PrepareMenu and NewPrivateCloudWithURI test
// it before use, as it may be unset.
TCloudManagerURIDialog &uriDialog()
{
    static TCloudManagerURIDialog dialog;
    return dialog;
}

// Holds the hook set through SetCloudManagerUserInfoChanged, kept in the same way. It is called on
// the queue after a storage notice was marked as read.
TCloudManagerUserInfoChanged &userInfoChanged()
{
    static TCloudManagerUserInfoChanged changed;
    return changed;
}

// The menu items in order; an empty name is a separator.
const char *const MenuItems[] = {"acNewCloud", "acNewCloudWithURI", "acEditCloud",  "acRemoveCloud",
                                 "N1",         "acCopyCloudURI",    "N2",           "acRenameCloud",
                                 "N3",         "acClearCache",      "N4",           "acEnablePushSync"};

// A null node counts as cnkNone, so callers can pass the current item without testing it first.
TCloudNodeKind kindOf(const QTreeWidgetItem *node)
{
    return node ? TCloudNodeKind(node->data(0, KindRole).toInt()) : cnkNone;
}

TCMCloud *cloudOf(const QTreeWidgetItem *node)
{
    return node ? reinterpret_cast<TCMCloud *>(node->data(0, CloudRole).value<quintptr>()) : nullptr;
}


} // namespace

// Orders two nodes by rank and then by text; negative means A comes first. Public clouds rank -1,
// cnkNone 1 and the other kinds 0, so a public cloud against a private one gives -1 - 0 = -1 and
// leads whatever the names are. The advertisement shares rank 0 with private clouds and is placed
// among them by its text.
int CompareCloudNodes(TCloudNodeKind kindA, const QString &textA, TCloudNodeKind kindB, const QString &textB)
{
    auto rank = [](TCloudNodeKind kind) { return kind == cnkPublicCloud ? -1 : kind == cnkNone ? 1 : 0; };
    const int difference = rank(kindA) - rank(kindB);
    if (difference != 0)
        return difference;
    return NaturalCompareStr(textA, textB);
}

TCloudManagerForm::TCloudManagerForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog) {}

TCloudManagerForm::~TCloudManagerForm() = default;

void TCloudManagerForm::FormCreate()
{
    // The widgets and menu actions must exist before SetLocalization puts texts on them.
    BuildLayout();
    tiLoadingAnimation = new QTimer(this);
    // At 40 ms a step, the 20 frames make one turn in 800 ms. The timer starts running here, and
    // with no node in the list a tick only moves the counter.
    tiLoadingAnimation->setInterval(40);
    connect(tiLoadingAnimation, &QTimer::timeout, this, [this] { AnimationStep(); });
    tiLoadingAnimation->start();
    if (NotificationCenter) {
        for (const char *name :
             {"ContextObjectListCached", "ZwsSigningIn", "ZwsSignedIn", "ZwsSignInFailed", "ZwsSigningOut",
              "ZwsSignedOut", "ZwsSignOutCancelled", "ZwsShowVerifyEmailRequired",
              "ZwsShowFirstTimePasswordUpdateRequired", "ZwsShowPasswordUpdateRequired",
              "ZwsShowBrowserWithURLRequired", "ZwsSignInExpired", "ZwsMaintenance", "ZwsMaintenanceEnded",
              "RequestOpenCloudManager"})
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + QLatin1String(name),
                                            QLatin1String(name), nullptr, nullptr);
    }
    SetLocalization();
    // Installed on the application so that keys meant for any child control pass through
    // eventFilter first. FormDestroy takes it off again.
    qApp->installEventFilter(this);
}

void TCloudManagerForm::FormDestroy()
{
    qApp->removeEventFilter(this);
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // The list holds plain pointers to nodes that the tree owns, so it is emptied before the tree
    // goes.
    FLoadingAnimationNodeList.clear();
}

void TCloudManagerForm::BuildLayout()
{
    resize(ScaleValue(940), ScaleValue(700));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    BuildLeftPane(row);

    plLine = new QWidget(this);
    plLine->setFixedWidth(1);
    plLine->setAutoFillBackground(true);
    row->addWidget(plLine);

    plRight = new QWidget(this);
    plRight->setAutoFillBackground(true);
    // This layout has to be in place before BuildPrivateCloudAd adds its page to it, and
    // ShowCloudPanel casts the layout of plRight to QStackedLayout without a check.
    new QStackedLayout(plRight);
    row->addWidget(plRight, 1);
    BuildPrivateCloudAd();
    BuildPopupMenu();
}

// The left pane: the filter, the clouds' tree, the new-server link and Close.
void TCloudManagerForm::BuildLeftPane(QHBoxLayout *row)
{
    auto *plLeft = new QWidget(this);
    plLeft->setFixedWidth(ScaleValue(240));
    auto *left = new QVBoxLayout(plLeft);
    left->setContentsMargins(0, 0, 0, 0);
    FFilter = new QLineEdit(plLeft);
    FFilter->setClearButtonEnabled(true);
    connect(FFilter, &QLineEdit::textChanged, this, [this] { ApplyTextFilter(); });
    left->addWidget(FFilter);
    vtCloud = new QTreeWidget(plLeft);
    vtCloud->setHeaderHidden(true);
    vtCloud->setRootIsDecorated(false);
    vtCloud->setIndentation(ScaleValue(14));
    vtCloud->setIconSize(QSize(16, 16));
    vtCloud->setContextMenuPolicy(Qt::CustomContextMenu);
    // A view does not take ownership of its delegate; the parent given here is what deletes it.
    vtCloud->setItemDelegate(new TCloudNodeDelegate(vtCloud));
    vtCloud->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(ScaleValue(30)));
    // The one place where a selection leads to a panel. Code that sets the current item therefore
    // switches the right side too, unless it blocks the tree's signals as SortNodes does.
    connect(vtCloud, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { ShowCloudPanel(node); });
    connect(vtCloud, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // A click on the empty area below the nodes opens nothing. The menu is prepared for the
        // node under the mouse, while its actions work on the tree's current node.
        if (QTreeWidgetItem *node = vtCloud->itemAt(point))
            ShowPopupMenu(node, vtCloud->viewport()->mapToGlobal(point));
    });
    left->addWidget(vtCloud, 1);
    plNewOnPremServer = new QWidget(plLeft);
    plNewOnPremServer->setFixedHeight(ScaleValue(40));
    auto *newServer = new QHBoxLayout(plNewOnPremServer);
    // The lambda reads the member when the link is clicked, by which time it has been assigned.
    // The null node asks for the short menu that has just the two new-server items.
    laNewOnPremServer = MakeCloudLink(plNewOnPremServer, [this] {
        ShowPopupMenu(nullptr, laNewOnPremServer->mapToGlobal(QPoint(0, laNewOnPremServer->height())));
    });
    newServer->addWidget(laNewOnPremServer);
    left->addWidget(plNewOnPremServer);
    // A close control of the window's own, whatever the desktop draws
    // around it, on a row of its own under the link.
    auto *closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(ScaleValue(8), 0, ScaleValue(8), ScaleValue(8));
    closeRow->addStretch(1);
    btClose = new QPushButton(plLeft);
    btClose->setObjectName(QStringLiteral("btClose"));
    // In a dialog, Enter in another control presses an auto-default button. Without this, Enter in
    // the filter could close the window.
    btClose->setAutoDefault(false);
    connect(btClose, &QPushButton::clicked, this, [this] { reject(); });
    closeRow->addWidget(btClose);
    left->addLayout(closeRow);
    row->addWidget(plLeft);
}

// The page shown on the right while no cloud is picked: what a private cloud
// offers, Learn More, and the new-server link.
void TCloudManagerForm::BuildPrivateCloudAd()
{
    plPrivateCloudAd = new QWidget(plRight);
    auto *ad = new QVBoxLayout(plPrivateCloudAd);
    // Spare height is shared one part above to two parts below: of 300 free units, 100 go above
    // the content and 200 beneath it.
    ad->addStretch(1);
    imgPrivateCloudAd = new QLabel(plPrivateCloudAd);
    imgPrivateCloudAd->setObjectName(QStringLiteral("imgPrivateCloudAd"));
    imgPrivateCloudAd->setFixedSize(ScaleValue(280), ScaleValue(180));
    imgPrivateCloudAd->setScaledContents(true);
    imgPrivateCloudAd->setPixmap(LoadScaledResourcePixmap(QStringLiteral("PRIVATE_CLOUD_WELCOME"), devicePixelRatioF()));
    ad->addWidget(imgPrivateCloudAd, 0, Qt::AlignHCenter);
    ad->addSpacing(ScaleValue(16));
    laPrivateCloudAdMessage = new QLabel(plPrivateCloudAd);
    laPrivateCloudAdMessage->setWordWrap(true);
    laPrivateCloudAdMessage->setAlignment(Qt::AlignCenter);
    laPrivateCloudAdMessage->setFixedWidth(ScaleValue(400));
    ad->addWidget(laPrivateCloudAdMessage, 0, Qt::AlignHCenter);
    ad->addSpacing(ScaleValue(16));
    auto *learnMore = new QPushButton(plPrivateCloudAd);
    learnMore->setFixedSize(ScaleValue(100), ScaleValue(25));
    learnMore->setStyleSheet(QStringLiteral("QPushButton { background: rgb(69,173,168); color: white; border: none; }"
                                            "QPushButton:pressed { background: rgb(49,153,148); }"));
    connect(learnMore, &QPushButton::clicked, this, [this] { OpenCloudURL(this, OnPremPage); });
    laPrivateCloudAdLearnMore = new QLabel(plPrivateCloudAd);
    laPrivateCloudAdLearnMore->hide();
    // SetLocalization finds the button by this object name to set its text, since no member keeps
    // it. The two strings must stay the same.
    learnMore->setObjectName(QStringLiteral("plPrivateCloudAdLearnMoreContainer"));
    ad->addWidget(learnMore, 0, Qt::AlignHCenter);
    ad->addSpacing(ScaleValue(16));
    laPrivateCloudAdNewOnPremServer = MakeCloudLink(plPrivateCloudAd, [this] {
        ShowPopupMenu(nullptr, laPrivateCloudAdNewOnPremServer->mapToGlobal(
                                   QPoint(0, laPrivateCloudAdNewOnPremServer->height())));
    });
    ad->addWidget(laPrivateCloudAdNewOnPremServer, 0, Qt::AlignHCenter);
    ad->addStretch(2);
    plRight->layout()->addWidget(plPrivateCloudAd);
    // Stays hidden until ShowCloudPanel meets the advertisement node.
    plPrivateCloudAd->hide();
}

void TCloudManagerForm::BuildPopupMenu()
{
    PopupMenuCloud = new QMenu(this);
    for (const char *name : MenuItems) {
        const QString key = QLatin1String(name);
        // A name that starts with N becomes a separator, so N1 to N4 are lines in the menu. A real
        // action must not start with that letter, or it could never be clicked.
        QAction *action = key.startsWith(QLatin1Char('N')) ? PopupMenuCloud->addSeparator()
                                                           : PopupMenuCloud->addAction(QString());
        // Separators go into the map too, which lets PrepareMenu hide them together with the items
        // they divide.
        FActions.insert(key, action);
    }
    connect(FActions.value(QStringLiteral("acNewCloud")), &QAction::triggered, this,
            [this] { ShowPrivateCloudDesign(nullptr); });
    connect(FActions.value(QStringLiteral("acEditCloud")), &QAction::triggered, this, [this] { EditSelectedCloud(); });
    connect(FActions.value(QStringLiteral("acRemoveCloud")), &QAction::triggered, this,
            [this] { RemoveSelectedCloud(); });
    connect(FActions.value(QStringLiteral("acRenameCloud")), &QAction::triggered, this,
            [this] { RenameSelectedCloud(); });
    connect(FActions.value(QStringLiteral("acNewCloudWithURI")), &QAction::triggered, this,
            [this] { NewPrivateCloudWithURI(); });
    connect(FActions.value(QStringLiteral("acCopyCloudURI")), &QAction::triggered, this,
            [this] { CopySelectedCloudURI(); });
    connect(FActions.value(QStringLiteral("acClearCache")), &QAction::triggered, this,
            [this] { ClearCacheForSelectedCloud(); });
    connect(FActions.value(QStringLiteral("acEnablePushSync")), &QAction::triggered, this,
            [this] { UpdatePushSyncForSelectedCloud(); });
}

void TCloudManagerForm::SetLocalization()
{
    setWindowTitle(Localization::rsWelcomeManageCloud);
    btClose->setText(Localization::rsCloudManagerClose);
    const QString newServer = QStringLiteral("+ ") + Localization::rsCMNewOnPremServer;
    laNewOnPremServer->setText(newServer);
    laPrivateCloudAdNewOnPremServer->setText(newServer);
    laPrivateCloudAdMessage->setText(
        Localization::rsZelmoraOnPremServerDeliversSyncAndShareSolutio +
        QLatin1Char(' ') +
        Localization::rsCMYouCanAccessYourConnectionSettingsQueriesAndMode);
    // A wrapped label in a centred row gets no height of its own.
    laPrivateCloudAdMessage->setFixedHeight(laPrivateCloudAdMessage->heightForWidth(laPrivateCloudAdMessage->width()));
    if (auto *learnMore = plPrivateCloudAd->findChild<QPushButton *>(QStringLiteral("plPrivateCloudAdLearnMoreContainer")))
        learnMore->setText(Localization::rsWelcomeLearnMore);
    // Pairs each action with the address of its text, so the current wording is read when the loop
    // runs. Separators have no text and are left out.
    const std::pair<const char *, const QString *> texts[] = {
        {"acNewCloud", &Localization::rsCMNewOnPremServer2},
        {"acNewCloudWithURI", &Localization::rsCMNewOnPremServerWithURI},
        {"acEditCloud", &Localization::rsCMEditOnPremServer},
        {"acRemoveCloud", &Localization::rsCMRemoveOnPremServer},
        {"acCopyCloudURI", &Localization::rsCMCopyOnPremServerURI},
        {"acRenameCloud", &Localization::rsCMRename},
        {"acClearCache", &Localization::rsCMClearCacheAndLocalCopies},
        {"acEnablePushSync", &Localization::rsCMEnablePushSynchronization},
    };
    // The map returns null for an unknown name and the result is used at once, so each name in
    // this table must also stand in MenuItems.
    for (const auto &[name, text] : texts)
        FActions.value(QLatin1String(name))->setText(*text);
    // The check mark shows the cloud's cached push setting, which PrepareMenu copies in before the
    // menu opens.
    FActions.value(QStringLiteral("acEnablePushSync"))->setCheckable(true);
    FFilter->setPlaceholderText(Localization::rsStartSearch);
}

void TCloudManagerForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    // A theme change before BuildLayout has no widgets to colour; the tree stands for the whole
    // layout here.
    if (!vtCloud)
        return;
    const bool dark = AppDarkMode();
    // Sets just the Window role in the widget's own palette. That role is painted only when the
    // widget fills its background, hence the last call.
    auto fill = [](QWidget *widget, const QColor &colour) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    };
    fill(plLine, dark ? QColor(80, 80, 80) : palette().color(QPalette::Mid));
    fill(plRight, dark ? QColor(48, 48, 48) : palette().color(QPalette::Base));
    fill(plNewOnPremServer, dark ? QColor(40, 40, 40) : palette().color(QPalette::Base));
    // The links take the same teal as the Learn More button, in the dark and the light theme
    // alike.
    for (QLabel *link : {laNewOnPremServer, laPrivateCloudAdNewOnPremServer}) {
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, QColor(69, 173, 168));
        link->setPalette(palette);
    }
}

// Sets the height to 500 scaled units and keeps the width. PrepareShow calls it, so the window
// opens at this height and not at the 700 that BuildLayout gave it.
void TCloudManagerForm::LayoutPrivateCloudAd() { resize(width(), ScaleValue(500)); }

// ---- The list

void TCloudManagerForm::PrepareShow()
{
    // Fills the window before it is shown. The nodes must exist before one can be looked up, and
    // the node must be selected before its panel can take a user name.
    LayoutPrivateCloudAd();
    RefreshCloudList();
    // The caller's cloud comes first, then the context's default cloud, then the top node. A
    // handle that is null or not in the list falls through to the next choice.
    QTreeWidgetItem *node = FindNodeByCloudHandle(FCMCloudHandleDefault);
    if (!node && FCMContext)
        node = FindNodeByCloudHandle(FCMContext->getCloudHandleDefault());
    if (!node)
        node = vtCloud->topLevelItem(0);
    SelectNode(node);
    // SelectNode has just run ShowCloudPanel, which put the panel into the dictionary. If the
    // requested cloud had no node, no panel is found and the user name is dropped.
    if (FCMCloudHandleDefault && !FCloudUsernameDefault.isEmpty())
        if (auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(FCMCloudHandleDefault, false)))
            if (TCloudPanel *panel = FCloudPanelDictionary.value(cloud))
                panel->SetUsername(FCloudUsernameDefault);
}

// Brings the tree in line with the context while keeping the nodes that still stand for a cloud,
// so that selection, panel and animation survive. With A and B in the tree and B and C in the
// context, B stays, A is deleted and C gets a new node.
void TCloudManagerForm::RefreshCloudList()
{
    if (!FCMContext)
        return;
    QList<TCMCloud *> candidates;
    bool privateSeen = false;
    // Count and handles are read inside one read access, so the list cannot change between them.
    // Each path out of the loop reaches endAccess.
    FCMContext->beginReadAccess();
    const qint32 count = FCMContext->CloudsCount();
    // An object that cannot be obtained, or is no cloud, makes the cast null and is left out.
    for (qint32 index = 0; index < count; ++index)
        if (auto *cloud = dynamic_cast<TCMCloud *>(ObtainFilledCMBaseByHandle(FCMContext->GetCloud(index)))) {
            candidates.append(cloud);
            privateSeen = privateSeen || cloud->GetObjectType() == PrivateCloud;
        }
    FCMContext->endAccess();

    vtCloud->setUpdatesEnabled(false);
    bool haveAd = false;
    // Nodes to drop are only noted here, since deleting one inside the loop would shift the
    // indexes still to come.
    QList<QTreeWidgetItem *> stale;
    for (int i = 0; i < vtCloud->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = vtCloud->topLevelItem(i);
        if (kindOf(node) == cnkAdvertisement) {
            // The advertisement stands in for a private cloud: it goes as soon as one is in the
            // context, and otherwise the existing node is kept so that no second one is added.
            if (privateSeen)
                stale.append(node);
            haveAd = !privateSeen;
        } else if (!candidates.removeOne(cloudOf(node))) {
            stale.append(node);
        }
    }
    // Clouds that already had a node were taken out of this list above by removeOne, so what is
    // left is new.
    for (TCMCloud *cloud : candidates) {
        auto *node = new QTreeWidgetItem(vtCloud);
        node->setData(0, KindRole, cloud->GetObjectType() == PublicCloud ? cnkPublicCloud : cnkPrivateCloud);
        node->setData(0, CloudRole, QVariant::fromValue(quintptr(cloud)));
        UpdateNodeAppearance(node);
    }
    if (!privateSeen && !haveAd) {
        auto *node = new QTreeWidgetItem(vtCloud);
        node->setData(0, KindRole, cnkAdvertisement);
        UpdateNodeAppearance(node);
    }
    // The notes were taken from the top down, so stale nodes higher up are already gone and the
    // node above the current one is sure to stay.
    for (QTreeWidgetItem *node : stale) {
        if (vtCloud->currentItem() == node) {
            const int index = vtCloud->indexOfTopLevelItem(node);
            // The selection moves off the node while it still exists, because the change signal
            // runs ShowCloudPanel at once. At index 0 there is no node above, and the tree is left
            // without a current one.
            vtCloud->setCurrentItem(index > 0 ? vtCloud->topLevelItem(index - 1) : nullptr);
        }
        // A deleted node leaves the animation too: the timer must never
        // paint it again.
        FLoadingAnimationNodeList.removeAll(node);
        delete node;
    }
    SortNodes();
    // A handle that had no node earlier, such as a server just created, may have one now. It stays
    // pending until ShowCloudPanel clears it.
    if (FCMCloudHandleToBeSelected)
        SelectCloudByHandle(FCMCloudHandleToBeSelected);
    // New nodes arrive visible, so the filter text is applied again over the whole tree.
    ApplyTextFilter();
    vtCloud->setUpdatesEnabled(true);
}

// Sorts the top-level nodes by CompareCloudNodes without changing which one is current. The stable
// sort keeps nodes that compare equal in their present order.
void TCloudManagerForm::SortNodes()
{
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < vtCloud->topLevelItemCount(); ++i)
        nodes.append(vtCloud->topLevelItem(i));
    QList<QTreeWidgetItem *> sorted = nodes;
    std::stable_sort(sorted.begin(), sorted.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return CompareCloudNodes(kindOf(a), a->text(0), kindOf(b), b->text(0)) < 0;
    });
    // An order that is already right leaves the tree untouched, which spares it the removal and
    // reinsertion of its nodes.
    if (sorted == nodes)
        return;
    QTreeWidgetItem *current = vtCloud->currentItem();
    // Taking nodes out moves the current item from one to the next, and each move would show
    // another panel. The blocker lasts to the end of the method, so restoring the current node is
    // silent as well.
    const QSignalBlocker blocker(vtCloud);
    // takeTopLevelItem hands a node back without deleting it, so the pointers in sorted, and those
    // in the animation list, remain valid.
    while (vtCloud->topLevelItemCount() > 0)
        vtCloud->takeTopLevelItem(0);
    vtCloud->addTopLevelItems(sorted);
    if (current)
        vtCloud->setCurrentItem(current);
}

void TCloudManagerForm::ApplyTextFilter()
{
    // Both sides are put in upper case, so "sal" finds "EU Sales". An empty filter shows every
    // node.
    const QString filter = FFilter->text().toUpper();
    for (int i = 0; i < vtCloud->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = vtCloud->topLevelItem(i);
        QString name;
        // The match is made on the cached name, not on the display name that the node shows. The
        // advertisement is matched by its label.
        if (TCMCloud *cloud = cloudOf(node))
            name = cloud->FName_Cache;
        else if (kindOf(node) == cnkAdvertisement)
            name = Localization::rsCMZelmoraOnPremServer;
        node->setHidden(!filter.isEmpty() && !name.toUpper().contains(filter));
    }
}

// Sets the text, picture and tooltip of a node from the cached fields of its cloud. It fetches
// nothing, so a caller that expects changed values must refetch them first, as RefreshNode does.
void TCloudManagerForm::UpdateNodeAppearance(QTreeWidgetItem *node)
{
    if (!node)
        return;
    int image = -1;
    if (TCMCloud *cloud = cloudOf(node)) {
        node->setText(0, cloud->FDisplayName_Cache.isEmpty() ? cloud->GetDisplayName() : cloud->FDisplayName_Cache);
        image = cloud->GetImageIndex();
    } else if (kindOf(node) == cnkAdvertisement) {
        node->setText(0, Localization::rsCMZelmoraOnPremServer);
        image = AdImageIndex;
    }
    // A node in the loading list shows the current frame in place of its own picture: at counter
    // 45 that is 241 + 45 % 20 = 246.
    if (FLoadingAnimationNodeList.contains(node))
        image = FirstAnimationImage + FAnimationCounter % AnimationFrames;
    if (DefaultImageList16x16() && image >= 0) {
        const QPixmap picture = DefaultImageList16x16()->GetPixmap(image);
        QIcon icon;
        if (!picture.isNull()) {
            icon.addPixmap(picture, QIcon::Normal);
            // A separate pixmap for the selected state lets Qt swap pictures when the selection
            // moves, with no call from here.
            icon.addPixmap(SelectedNodePicture(picture), QIcon::Selected);
        }
        node->setIcon(0, icon);
    } else
        node->setIcon(0, QIcon());
    if (cloudOf(node))
        node->setToolTip(0, node->text(0));
}

// ---- Selection and panels

QTreeWidgetItem *TCloudManagerForm::FindNodeByCloudHandle(void *handle) const
{
    if (!handle)
        return nullptr;
    for (int i = 0; i < vtCloud->topLevelItemCount(); ++i)
        if (TCMCloud *cloud = cloudOf(vtCloud->topLevelItem(i)); cloud && cloud->FCCHandle == handle)
            return vtCloud->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem *TCloudManagerForm::FindNodeByCloudInstanceUUID(const QString &uuid) const
{
    // Without this test an empty UUID would match a cloud whose own UUID has not been filled in.
    if (uuid.isEmpty())
        return nullptr;
    for (int i = 0; i < vtCloud->topLevelItemCount(); ++i)
        if (TCMCloud *cloud = cloudOf(vtCloud->topLevelItem(i)); cloud && cloud->FCloudInstanceUUID_Cache == uuid)
            return vtCloud->topLevelItem(i);
    return nullptr;
}

bool TCloudManagerForm::SelectNode(QTreeWidgetItem *node)
{
    if (!node)
        return false;
    // When this changes the current node, ShowCloudPanel has already run by the time the call
    // returns. Selecting the node that is already current sends no signal.
    vtCloud->setCurrentItem(node);
    vtCloud->scrollToItem(node);
    return true;
}

bool TCloudManagerForm::SelectCloudByHandle(void *handle) { return SelectNode(FindNodeByCloudHandle(handle)); }

// Null when nothing is selected and also on the advertisement, so the menu actions test the result
// before they use it.
TCMCloud *TCloudManagerForm::SelectedCloud() const { return cloudOf(vtCloud->currentItem()); }

void TCloudManagerForm::ShowCloudPanel(QTreeWidgetItem *node)
{
    if (!node || kindOf(node) == cnkNone)
        return;
    auto *stack = static_cast<QStackedLayout *>(plRight->layout());
    // Leaving a cloud whose storage notice was on screen: the user saw it.
    TCMCloud *next = cloudOf(node);
    // Applies only when another cloud takes over. Moving to the advertisement leaves next null and
    // marks nothing.
    for (TCloudPanel *panel : std::as_const(FCloudPanelDictionary))
        if (panel->isVisible() && panel->CMCloud() && next && panel->CMCloud() != next &&
            !panel->CMCloud()->FUsageExceedHistoryRead_Cache)
            SetUsageExceedHistoryAsRead(panel);
    // HandleKey and FormClose take a visible panel for the one in use, so the others must be
    // hidden before the new page appears.
    for (TCloudPanel *panel : std::as_const(FCloudPanelDictionary))
        panel->hide();
    plPrivateCloudAd->hide();
    if (kindOf(node) == cnkAdvertisement) {
        stack->setCurrentWidget(plPrivateCloudAd);
        plPrivateCloudAd->show();
        // The advertisement has no cloud, and the code below uses the cloud without a null test.
        return;
    }
    TCMCloud *cloud = cloudOf(node);
    // An on-prem server's name and picture come from the server itself.
    if (cloud && cloud->GetObjectType() == PrivateCloud && CoreFacade)
        CoreFacade->zwsFetchCloudInstanceInfoAsync(cloud->FCloudInstanceUUID_Cache);
    // A panel is made the first time its cloud is shown and then kept, so what was typed in it is
    // still there when the user comes back.
    TCloudPanel *panel = FCloudPanelDictionary.value(cloud);
    if (!panel) {
        panel = new TCloudPanel(plRight);
        panel->SetFormID(FormID());
        panel->SetCMCloud(cloud);
        // The callback gets a handle and looks the node up when it fires, since the node present
        // now may be deleted by then.
        panel->SetOnSignInCancel([this](void *hCloud) { StopLoadingAnimation(FindNodeByCloudHandle(hCloud)); });
        // The user information can bring a storage notice: the node's dot
        // follows at once, not at the next click.
        panel->SetOnUserInfoArrived([this](void *hCloud) {
            if (QTreeWidgetItem *node = FindNodeByCloudHandle(hCloud)) {
                // The delegate reads the cached fields when it paints, so they are fetched anew
                // before the row is updated.
                RefetchObjectProperties(cloudOf(node));
                UpdateNodeAppearance(node);
                vtCloud->viewport()->update(vtCloud->visualItemRect(node));
            }
        });
        stack->addWidget(panel);
        panel->PrepareShow();
        FCloudPanelDictionary.insert(cloud, panel);
    }
    stack->setCurrentWidget(panel);
    panel->show();
    panel->RefreshControls();
    // The pending request is used up here: the user name is set once and the handle cleared, so a
    // later list refresh does not pull the selection back to this cloud.
    if (cloud->FCCHandle == FCMCloudHandleToBeSelected) {
        if (!FCloudUsernameToBeSet.isEmpty()) {
            panel->SetUsername(FCloudUsernameToBeSet);
            FCloudUsernameToBeSet.clear();
        }
        FCMCloudHandleToBeSelected = nullptr;
    }
    FocusDefaultControl(panel);
}

void TCloudManagerForm::FocusDefaultControl(TCloudPanel *panel)
{
    // A panel with no control of its own to start in (a signed-in account)
    // leaves the focus on the tree: had it fallen to the filter, Escape could
    // never close the window.
    QWidget *control = panel ? panel->ObtainDefaultActiveControl() : nullptr;
    (control ? control : static_cast<QWidget *>(vtCloud))->setFocus();
}

void TCloudManagerForm::FormShow() { FocusDefaultControl(FCloudPanelDictionary.value(SelectedCloud())); }

void TCloudManagerForm::RefreshNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The refetch comes first because both the panel and the node draw from the cached fields.
    if (TCMCloud *cloud = cloudOf(node)) {
        RefetchObjectProperties(cloud);
        if (TCloudPanel *panel = FCloudPanelDictionary.value(cloud))
            panel->RefreshControls();
    }
    UpdateNodeAppearance(node);
}

// ---- Loading animation

void TCloudManagerForm::StartLoadingAnimation(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Several notifications can start the same node, so it is entered once at most.
    if (!FLoadingAnimationNodeList.contains(node))
        FLoadingAnimationNodeList.append(node);
    // A stopped timer starts from the beginning, and the direct step shows a frame at once, 241 +
    // 1 = 242, without waiting 40 ms. If the timer is already running, the next tick paints this
    // node.
    if (!tiLoadingAnimation->isActive()) {
        FAnimationCounter = 0;
        tiLoadingAnimation->start();
        AnimationStep();
    }
}

void TCloudManagerForm::StopLoadingAnimation(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The node leaves the list before it is updated; otherwise UpdateNodeAppearance would give it
    // a loading frame again and not its own picture.
    if (FLoadingAnimationNodeList.removeAll(node) > 0)
        UpdateNodeAppearance(node);
    // With no node left the timer rests until StartLoadingAnimation starts it again.
    if (FLoadingAnimationNodeList.isEmpty())
        tiLoadingAnimation->stop();
}

// Moves one shared counter on and repaints the loading nodes, so they turn in step.
// UpdateNodeAppearance reduces the counter to a frame.
void TCloudManagerForm::AnimationStep()
{
    ++FAnimationCounter;
    for (QTreeWidgetItem *node : std::as_const(FLoadingAnimationNodeList))
        UpdateNodeAppearance(node);
}

// ---- Popup menu and the actions on a node

void TCloudManagerForm::PrepareMenu(QTreeWidgetItem *node, bool forNewServerLinks)
{
    const TCloudNodeKind kind = forNewServerLinks ? cnkNone : kindOf(node);
    const bool isCloud = kind == cnkPublicCloud || kind == cnkPrivateCloud;
    const bool isPrivate = kind == cnkPrivateCloud;
    auto show = [this](const char *name, bool visible) { FActions.value(QLatin1String(name))->setVisible(visible); };
    show("acNewCloud", true);
    show("acNewCloudWithURI", true);
    for (const char *name : {"acEditCloud", "acRemoveCloud", "N1", "acCopyCloudURI", "N2", "acRenameCloud"})
        show(name, isPrivate);
    for (const char *name : {"N3", "acClearCache", "N4", "acEnablePushSync"})
        show(name, isCloud);
    // A checkable action flips its own mark when clicked, so the mark is set again from the cloud
    // each time the menu is prepared.
    if (TCMCloud *cloud = cloudOf(node))
        FActions.value(QStringLiteral("acEnablePushSync"))->setChecked(cloud->FEnablePushSync_Cache);
    FActions.value(QStringLiteral("acNewCloud"))->setEnabled(FCMContext != nullptr);
    for (const char *name : {"acEditCloud", "acRemoveCloud", "acRenameCloud"})
        FActions.value(QLatin1String(name))->setEnabled(isPrivate);
    FActions.value(QStringLiteral("acNewCloudWithURI"))->setEnabled(FCMContext != nullptr && uriDialog());
    FActions.value(QStringLiteral("acCopyCloudURI"))->setEnabled(isPrivate);
    for (const char *name : {"acClearCache", "acEnablePushSync"})
        FActions.value(QLatin1String(name))->setEnabled(isCloud);
}

// Gives the names of the entries a popup for this node would show, separators included, without
// opening it. It goes through the same PrepareMenu as ShowPopupMenu, so the two agree.
QStringList TCloudManagerForm::VisibleMenuItems(QTreeWidgetItem *node)
{
    PrepareMenu(node, node == nullptr);
    QStringList visible;
    for (const char *name : MenuItems)
        if (FActions.value(QLatin1String(name))->isVisible())
            visible.append(QLatin1String(name));
    return visible;
}

void TCloudManagerForm::ShowPopupMenu(QTreeWidgetItem *node, const QPoint &globalPos)
{
    if (node && kindOf(node) == cnkNone)
        return;
    PrepareMenu(node, node == nullptr);
    // popup returns at once, and a chosen item reaches its method through the triggered signal.
    PopupMenuCloud->popup(globalPos);
}

void TCloudManagerForm::EditSelectedCloud()
{
    TCMCloud *cloud = SelectedCloud();
    if (!cloud || cloud->GetObjectType() != PrivateCloud)
        return;
    // A signed-in cloud is refused before the form opens; removing, renaming and clearing the
    // cache hold to the same rule.
    if (CoreFacade && CoreFacade->zelmoraSyncIsSignedIn(cloud->FCloudInstanceUUID_Cache)) {
        ShowErrorMessage(Localization::rsPleaseSignOutBeforeEditingCloud);
        return;
    }
    ShowPrivateCloudDesign(cloud);
}

// Opens the design form for an existing server, or for a new one when cloud is null. Cancelling
// changes nothing in the list.
void TCloudManagerForm::ShowPrivateCloudDesign(TCMCloud *cloud)
{
    if (FCMContext && CoreFacade) {
        // The wait cursor covers creating and preparing the form, and is taken back before the
        // modal loop so that the user gets a normal pointer in it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto *form = TBaseForm::Create<TPrivateCloudDesignForm>(this);
        form->PrepareShowLibkor_HolderDesign(ccUnknown, cloud ? cloud->FCCHandle : nullptr, FCMContext->FCCHandle);
        QApplication::restoreOverrideCursor();
        if (form->ShowModal() == mrOk) {
            // The handle of the saved object is asked of the form, so this has to happen before
            // Free.
            FCMCloudHandleToBeSelected = CoreFacade->designFormGetContextObjectRef(form->CSFormHandle());
            // A new server's node comes with the next list refresh, which
            // selects it then.
            SelectCloudByHandle(FCMCloudHandleToBeSelected);
            if (cloud) {
                RefreshNode(FindNodeByCloudHandle(cloud->FCCHandle));
            }
        }
        form->Free();
    }
    RefocusActiveControl();
}

void TCloudManagerForm::RemoveSelectedCloud()
{
    TCMCloud *cloud = SelectedCloud();
    if (!cloud || cloud->GetObjectType() != PrivateCloud || !CoreFacade || !ThreadCenter)
        return;
    if (CoreFacade->zelmoraSyncIsSignedIn(cloud->FCloudInstanceUUID_Cache)) {
        ShowErrorMessage(Localization::rsPleaseSignOutBeforeDeletingCloud);
        return;
    }
    // The name goes into the text with replace, so percent signs in a server's name are not read
    // as further placeholders.
    if (ConfirmDelete(QString(Localization::rsPCDeleteConfirm).replace(QLatin1String("%s"), cloud->FName_Cache)) != mrOk)
        return;
    // The node stays in the tree here. It goes when a list refresh no longer finds the cloud in
    // the context.
    RunOnServerNode(cloud->FCCHandle, [handle = cloud->FCCHandle] {
        CoreFacade->deleteObject(handle, false, TCMForeignKeyChecksType(0));
    });
}

void TCloudManagerForm::RenameSelectedCloud()
{
    TCMCloud *cloud = SelectedCloud();
    if (!cloud || cloud->GetObjectType() != PrivateCloud || !CoreFacade || !ThreadCenter)
        return;
    if (CoreFacade->zelmoraSyncIsSignedIn(cloud->FCloudInstanceUUID_Cache)) {
        ShowErrorMessage(Localization::rsPleaseSignOutBeforeRenamingCloud);
        return;
    }
    QString name = cloud->FName_Cache;
    // The dialog starts with the present name and changes it in place. Cancelling or leaving it as
    // it was starts no server call.
    if (InputTextDialog(Localization::rsPCRename, Localization::rsAddDSOnPremServerName + QLatin1Char(':'),
                        Localization::rsPCRename, QChar(), name) != mrOk ||
        name == cloud->FName_Cache)
        return;
    RunOnServerNode(cloud->FCCHandle, [cloud, name] { cloud->rename(name); });
}

void TCloudManagerForm::RefocusActiveControl()
{
    if (QWidget *previous = focusWidget()) {
        // Giving the focus to a widget that already has it has no effect, so it is dropped first
        // and set anew.
        previous->clearFocus();
        previous->setFocus();
    }
}

void TCloudManagerForm::NewPrivateCloudWithURI()
{
    if (!FCMContext || !uriDialog())
        return;
    uriDialog()(this, Localization::rsCMNewOnPremServerWithURICaption);
    RefocusActiveControl();
}

void TCloudManagerForm::CopySelectedCloudURI()
{
    TCMCloud *cloud = SelectedCloud();
    if (!cloud || cloud->GetObjectType() != PrivateCloud || !CoreFacade || !ThreadCenter)
        return;
    const quint32 formID = FormID();
    QPointer<TCloudManagerForm> self(this);
    ThreadCenter->StartThread([formID, self, handle = cloud->FCCHandle] {
        // The link is made on the worker thread, while the clipboard belongs to the main thread
        // and is therefore set in the synchronized block.
        const QString link = CoreFacade->generateURI(handle, QString(), true, false, QStringLiteral("zelmora"));
        // The block reaches the thread's local variables by reference, so it must have finished
        // before this call returns. The blocks given to Queue take copies for that reason.
        ThreadCenter->Synchronize([&] {
            if (self && IsFormAlive(formID) && !link.isEmpty())
                QApplication::clipboard()->setText(link);
        });
    });
}

// Runs work on a thread while the cloud's node shows the loading animation. RemoveSelectedCloud
// and RenameSelectedCloud share it; work must not touch widgets, since it runs outside the main
// thread.
void TCloudManagerForm::RunOnServerNode(void *handle, std::function<void()> work)
{
    StartLoadingAnimation(FindNodeByCloudHandle(handle));
    const quint32 formID = FormID();
    QPointer<TCloudManagerForm> self(this);
    ThreadCenter->StartThread([formID, self, handle, work = std::move(work)] {
        work();
        ThreadCenter->Synchronize([&] {
            // The list refresh may have deleted the node meanwhile: it is
            // looked up again, never kept.
            if (!self || !IsFormAlive(formID))
                return;
            // After a removal the node may be gone. The null result is accepted by both calls that
            // follow, and RefreshCloudList has already taken the deleted node out of the
            // animation.
            QTreeWidgetItem *node = self->FindNodeByCloudHandle(handle);
            self->StopLoadingAnimation(node);
            self->UpdateNodeAppearance(node);
            // A rename can change the node's place in the order.
            self->SortNodes();
        });
    });
}

void TCloudManagerForm::ClearCacheForSelectedCloud()
{
    TCMCloud *cloud = SelectedCloud();
    if (!cloud)
        return;
    if (!CoreFacade || !ThreadCenter)
        return;
    if (CoreFacade->zelmoraSyncIsSignedIn(cloud->FCloudInstanceUUID_Cache)) {
        ShowErrorMessage(Localization::rsPleaseSignOutBeforeClearingCache);
        return;
    }
    const QString message =
        Localization::rsCMThisWillClearYourLocalCopiesOfBIWorkspacesModelW +
        QStringLiteral("\r\n") + Localization::rsCMAllPendingAndConflictingChangesWillAlsoBeDiscard +
        QStringLiteral("\r\n") + Localization::rsCMAreYouSureYouWantToClear;
    if (ShowConfirmDialog(message, nullptr, QString(), Localization::rsCMClear, false, IconWarning, false) != mrOk)
        return;
    ThreadCenter->StartThread([cloud] {
        // When clearing fails, the cached properties are left as they are.
        if (!CoreFacade->zelmoraSyncClearCloudInstanceInfo(cloud->FCCHandle, nullptr))
            return;
        RefetchObjectProperties(cloud);
    });
}

void TCloudManagerForm::UpdatePushSyncForSelectedCloud()
{
    TCMCloud *cloud = SelectedCloud();
    if (!cloud || !CoreFacade || !ThreadCenter)
        return;
    // The new value is the opposite of the cached one and not the menu's check mark, which the
    // click has already flipped.
    const bool enable = !cloud->FEnablePushSync_Cache;
    ThreadCenter->StartThread([cloud, enable] {
        CoreFacade->zelmoraSyncSetEnablePushSync(cloud->FCCHandle, enable);
        RefetchObjectProperties(cloud);
    });
}

// Marks a cloud's storage notice as read on a thread and then updates the screen. ShowCloudPanel
// calls it on leaving a cloud and FormClose on closing, so the form may be gone before the thread
// ends.
void TCloudManagerForm::SetUsageExceedHistoryAsRead(TCloudPanel *panel)
{
    TCMCloud *cloud = panel ? panel->CMCloud() : nullptr;
    if (!cloud || !CoreFacade || !ThreadCenter)
        return;
    const quint32 formID = FormID();
    ThreadCenter->StartThread([cloud, panel, formID] {
        CoreFacade->zelmoraSyncSetUsageExceedHistoryAsRead(cloud->FCCHandle, nullptr);
        RefetchObjectProperties(cloud);
        // The hook runs even when the window has closed. The panel is a child of the form, so its
        // pointer is used only once the form is known to be alive.
        ThreadCenter->Queue([panel, formID] {
            if (userInfoChanged())
                userInfoChanged()();
            if (IsFormAlive(formID))
                panel->RefreshUsageWarning();
        });
    });
}

// Every way out (Close, Escape, the title bar, a modal result) passes here.
void TCloudManagerForm::FormClose(TCloseAction &Action)
{
    TBaseForm::FormClose(Action);
    // Closing counts as leaving the cloud on screen, so its unread notice is marked here just as
    // ShowCloudPanel does on a change of cloud.
    for (TCloudPanel *panel : std::as_const(FCloudPanelDictionary))
        if (panel->isVisible() && panel->CMCloud() && !panel->CMCloud()->FUsageExceedHistoryRead_Cache)
            SetUsageExceedHistoryAsRead(panel);
}

// ---- Keyboard: the window sees every key of its controls first.

bool TCloudManagerForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Only the first delivery, to the focused control: an ignored key
        // travels on to the parents and must not act twice.
        // With no control focused (the window not active yet), the key
        // reaches the window itself.
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *focused = QApplication::focusWidget();
        const bool first = widget == focused || (!focused && widget == this);
        // The filter sits on the application and sees the keys of other windows too, which the
        // window test leaves alone. Returning true ends the delivery of the key.
        if (widget && widget->window() == this && first && HandleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return TBaseForm::eventFilter(watched, event);
}

// Returns true when the key is used up. The order matters: the visible panel has the first say,
// even on Escape, and the window's own keys come after it.
bool TCloudManagerForm::HandleKey(QKeyEvent *event)
{
    int key = event->key();
    if (TCloudPanel *panel = FCloudPanelDictionary.value(SelectedCloud()); panel && panel->isVisible())
        if (panel->HandleKeyDown(key, event->modifiers()))
            return true;
    if (key == Qt::Key_Escape) {
        // Taken here also in the filter: the edit has no use for it, and the
        // dialog would close on it once the edit passed it on.
        if (focusWidget() != FFilter)
            reject();
        // Escape goes no further in either case, so pressed in the filter it does nothing and
        // pressed elsewhere it closes the window.
        return true;
    }
    // Lets the arrows move through the clouds while another control has the focus. With the focus
    // in the tree, the tree's own handling does it.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !vtCloud->hasFocus() && vtCloud->currentItem()) {
        const int index = vtCloud->indexOfTopLevelItem(vtCloud->currentItem()) + (key == Qt::Key_Up ? -1 : 1);
        // Past either end there is no item: Up on the first node gives index -1, which returns
        // null, and the selection stays.
        if (QTreeWidgetItem *next = vtCloud->topLevelItem(index)) {
            SelectNode(next);
            // SelectNode has run ShowCloudPanel, which may have moved the focus into the new
            // panel; this brings it back to the tree.
            vtCloud->setFocus();
        }
        return false;
    }
    // Limited to the tree, so that Delete in the filter or in a panel's edit still removes text.
    if (key == Qt::Key_Delete && vtCloud->hasFocus()) {
        RemoveSelectedCloud();
        return true;
    }
    return false;
}

// ---- Notifications: posting thread; they capture and queue.

void TCloudManagerForm::QueueForCloud(void *handle, std::function<void(QTreeWidgetItem *)> step)
{
    if (!ThreadCenter)
        return;
    const quint32 formID = FormID();
    QPointer<TCloudManagerForm> self(this);
    ThreadCenter->Queue([formID, self, handle, step = std::move(step)] {
        if (!self || !IsFormAlive(formID))
            return;
        // Looked up now: a refresh may have deleted the node meanwhile.
        if (QTreeWidgetItem *node = self->FindNodeByCloudHandle(handle))
            step(node);
    });
}

void TCloudManagerForm::QueueForSession(void *session, std::function<void(QTreeWidgetItem *)> step)
{
    if (!session || !CoreFacade || !ThreadCenter)
        return;
    // The session is turned into a UUID now, on the posting thread, so the queued part carries
    // text and does not depend on the session still existing.
    const QString uuid = CoreFacade->zwsObtainCloudInstanceUUIDOfSignInSession(session);
    const quint32 formID = FormID();
    QPointer<TCloudManagerForm> self(this);
    ThreadCenter->Queue([formID, self, uuid, step = std::move(step)] {
        if (!self || !IsFormAlive(formID))
            return;
        if (QTreeWidgetItem *node = self->FindNodeByCloudInstanceUUID(uuid))
            step(node);
    });
}

void TCloudManagerForm::OnContextObjectListCached(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // For this notification the user information is a number stored in the pointer, not an
    // address: its low 32 bits give the object type. Lists of other types leave the tree alone.
    if (!FCMContext || qint32(reinterpret_cast<quintptr>(ccUserInfo)) != qint32(PrivateCloud) || !ThreadCenter)
        return;
    const quint32 formID = FormID();
    QPointer<TCloudManagerForm> self(this);
    ThreadCenter->Queue([formID, self] {
        if (self && IsFormAlive(formID))
            self->RefreshCloudList();
    });
}

void TCloudManagerForm::OnZwsSigningIn(QObject *, const QString &, void *subject, void *, void *)
{
    QueueForCloud(subject, [this](QTreeWidgetItem *node) { StartLoadingAnimation(node); });
}

void TCloudManagerForm::OnZwsSignedIn(QObject *, const QString &, void *subject, void *, void *)
{
    QueueForCloud(subject, [this](QTreeWidgetItem *node) {
        // Signing in or out ends the maintenance state in the cache, and this comes before
        // RefreshNode, whose refetch can still bring a newer value.
        if (TCMCloud *cloud = cloudOf(node))
            cloud->FUnderMaintenance_Cache = false;
        StopLoadingAnimation(node);
        RefreshNode(node);
    });
}

void TCloudManagerForm::OnZwsSignInFailed(QObject *, const QString &, void *subject, void *, void *)
{
    // A failure ends the animation without a refetch.
    QueueForCloud(subject, [this](QTreeWidgetItem *node) { StopLoadingAnimation(node); });
}

void TCloudManagerForm::OnZwsSigningOut(QObject *, const QString &, void *subject, void *, void *)
{
    QueueForCloud(subject, [this](QTreeWidgetItem *node) { StartLoadingAnimation(node); });
}

void TCloudManagerForm::OnZwsSignedOut(QObject *o, const QString &n, void *subject, void *c, void *u)
{
    // Ending a sign-out needs the same steps: clear the maintenance flag, stop the animation and
    // refresh node and panel.
    OnZwsSignedIn(o, n, subject, c, u);
}

void TCloudManagerForm::OnZwsSignOutCancelled(QObject *, const QString &, void *subject, void *, void *)
{
    QueueForCloud(subject, [this](QTreeWidgetItem *node) {
        // The cloud is still signed in, so unlike OnZwsSignedIn this leaves the maintenance flag
        // as it is.
        StopLoadingAnimation(node);
        RefreshNode(node);
    });
}

void TCloudManagerForm::OnZwsShowVerifyEmailRequired(QObject *, const QString &, void *subject, void *, void *)
{
    // The sign-in now waits for the user, so the node stops turning. Both password notifications
    // end here too.
    QueueForCloud(subject, [this](QTreeWidgetItem *node) { StopLoadingAnimation(node); });
}

void TCloudManagerForm::OnZwsShowFirstTimePasswordUpdateRequired(QObject *o, const QString &n, void *subject, void *c,
                                                                 void *u)
{
    OnZwsShowVerifyEmailRequired(o, n, subject, c, u);
}

void TCloudManagerForm::OnZwsShowPasswordUpdateRequired(QObject *o, const QString &n, void *subject, void *c, void *u)
{
    OnZwsShowVerifyEmailRequired(o, n, subject, c, u);
}

void TCloudManagerForm::OnZwsShowBrowserWithURLRequired(QObject *o, const QString &n, void *subject, void *c, void *u)
{
    // Going on in the browser is still a sign-in under way, so the node keeps or starts its
    // animation. Starting twice does no harm, as the list takes a node once.
    OnZwsSigningIn(o, n, subject, c, u);
}

void TCloudManagerForm::OnZwsSignInExpired(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // This notification names a session and not a cloud handle, hence the way through the UUID.
    // Refreshing the node also repaints it, and the delegate then decides about the dot; both
    // maintenance notifications rely on this as well.
    QueueForSession(ccUserInfo, [this](QTreeWidgetItem *node) { RefreshNode(node); });
}

void TCloudManagerForm::OnZwsMaintenance(QObject *o, const QString &n, void *s, void *ccUserInfo, void *u)
{
    OnZwsSignInExpired(o, n, s, ccUserInfo, u);
}

void TCloudManagerForm::OnZwsMaintenanceEnded(QObject *o, const QString &n, void *s, void *ccUserInfo, void *u)
{
    OnZwsSignInExpired(o, n, s, ccUserInfo, u);
}

void TCloudManagerForm::OnRequestOpenCloudManager(QObject *, const QString &, void *subject, void *ccUserInfo, void *)
{
    if (!ThreadCenter)
        return;
    // The user name is copied out of the map before queuing, so the queued part does not hold on
    // to the posted data.
    const QString username = ccUserInfo && CoreFacade
                                 ? CoreFacade->variantMapGetString(ccUserInfo, QStringLiteral("username"))
                                 : QString();
    const quint32 formID = FormID();
    QPointer<TCloudManagerForm> self(this);
    ThreadCenter->Queue([formID, self, subject, username] {
        if (!self || !IsFormAlive(formID))
            return;
        // Both fields are set before the selection because ShowCloudPanel reads and clears them.
        // If the cloud has no node yet, they wait for the next list refresh.
        self->FCMCloudHandleToBeSelected = subject;
        self->FCloudUsernameToBeSet = username;
        self->SelectCloudByHandle(subject);
    });
}

// ---- Opening

void SetCloudManagerURIDialog(TCloudManagerURIDialog dialog) { uriDialog() = std::move(dialog); }

void SetCloudManagerUserInfoChanged(TCloudManagerUserInfoChanged changed) { userInfoChanged() = std::move(changed); }

// Opens the window and returns when it is closed. Without a facade nothing is shown.
void ShowCloudManager(QWidget *owner, void *cloudHandle, const QString &username)
{
    if (!CoreFacade)
        return;
    // The context lives in this function and the form keeps just its address, which holds because
    // ShowModal does not return before the window closes.
    TCMContext context;
    context.FCCHandle = CoreFacade->getZelmoraContext();
    auto *manager = TBaseForm::Create<TCloudManagerForm>(owner);
    manager->FCMContext = &context;
    manager->FCMCloudHandleDefault = cloudHandle;
    manager->FCloudUsernameDefault = username;
    // Comes after the three fields are set, since it reads them to fill the tree and choose the
    // first node.
    manager->PrepareShow();
    manager->ShowModal();
    manager->Free();
}
