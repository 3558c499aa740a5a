/*
 * Runs the dialog in which the user picks the kind of a new connection, by type or by vendor, as
 * tiles or as a tree. FormCreate builds and connects the controls; PrepareShow then fills the tile
 * lists, the filter boxes and the tree, whose nodes point at the tiles. The shared state is the
 * tiles' hidden flag: ApplyFilter sets it from the search text and the ticked boxes, and
 * ArrangeButtons and ApplyConnTreeFilter read it. Clicks, arrow keys and tree choices go through
 * ConnectionButtonClick, which keeps FSelectedButton. The fill methods here append to their lists,
 * so PrepareShow expects those to be empty.
 */
#include "NewConnectionChooser.h"

#include "DarkThemeContainerControls.h"
#include "CCZelmora.h"
#include "CMProject.h"
#include "CMServer.h"
#include "CONotificationCenter.h"
#include "Connection.h"
#include "ConnectionPanels.h"
#include "ConnectionTiles.h"
#include "ConnectionTilesCatalog.h"
#include "DarkTheme.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;
using zplatform::SettingsStore;

namespace {

// Node kinds of the list view.
enum TConnTreeNodeKind { nkSection = 0, nkVendor = 1, nkTile = 2 };
constexpr int ChooserNodeKindRole = Qt::UserRole;
// What this role holds depends on the kind: the tile's address for nkTile, the vendor's number for
// nkVendor and 0 for nkSection.
constexpr int NodeObjectRole = Qt::UserRole + 1;

TConnectionButton *TileOf(const QTreeWidgetItem *item)
{
    // The kind has to be checked before the cast, since a vendor node keeps a plain number in the
    // same role. A null item is allowed and gives null.
    if (!item || item->data(0, ChooserNodeKindRole).toInt() != nkTile)
        return nullptr;
    return reinterpret_cast<TConnectionButton *>(item->data(0, NodeObjectRole).value<quintptr>());
}

QFrame *MakeLine(QWidget *parent)
{
    // The line is a frame that shows nothing but its background. The caller fixes its width or
    // height, and SetLineColour later changes the same Window role that is filled here.
    auto *line = new QFrame(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Mid));
    line->setPalette(palette);
    return line;
}

void SetLineColour(QWidget *line, TColor colour)
{
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ColorToQColor(colour));
    line->setPalette(palette);
}

} // namespace

QString ConnectionChooserKeyPath() { return QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\Connection"); }

// ---- Creation -------------------------------------------------------------------------

TConnectionDialogForm::TConnectionDialogForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
}

TConnectionDialogForm::~TConnectionDialogForm() = default;

void TConnectionDialogForm::FormCreate()
{
    resize(900, 700);
    // Null means that no connection form is open yet; NewServerHandle, UpdateIcon and UpdateTitle
    // check for it.
    FConnForm = nullptr;

    plMain = new QWidget(this);
    plMain->setAutoFillBackground(true);
    plMain->setBackgroundRole(QPalette::Base);
    auto *mainLayout = new QVBoxLayout(plMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    BuildConnectionPanes();
    BuildBottomBar();

    mainLayout->addWidget(plConn, 1);
    mainLayout->addWidget(plBottom);

    // The link page: only the program's own link is taken in here.
    FURIPanel = new TConnectionURIPanel(this);
    FURIPanel->hide();
    FURIPanel->btCopyToClipboard->hide();
    FURIPanel->rbZelmoraURI->hide();
    FURIPanel->rbDatabaseURI->hide();
    FURIPanel->meDatabaseURI->hide();
    auto *formLayout = new QGridLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(plMain, 0, 0);

    tiSearch = new QTimer(this);
    // The timer repeats, but tiSearchTimer stops it at its first tick. Each change of the text
    // starts it over, so the filter runs 300 ms after the last keystroke and not once for every
    // letter.
    tiSearch->setInterval(300);
    tiSearch->setSingleShot(false);
    acClearRecents = new QAction(this);
    PopupRecents = new QMenu(this);
    PopupRecents->addAction(acClearRecents);

    // The controls have to exist by now, the link page, the search timer and the menu action among
    // them, because connect is given their pointers.
    ConnectControls();

    FCMProject = nullptr;
    FCMVirtualGroup = nullptr;
    FConnUseCase = AppFeatureConnUseCaseNewZelmoraConnection;
    FSelectedButton = nullptr;
    FSearchText.clear();
    // The method to call is passed by name as text, so renaming it means changing this string too.
    // FormDestroy takes the observer out again.
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnRequestOpenConnectionForm"),
                                        QStringLiteral("RequestOpenConnectionForm"), nullptr, nullptr);
    SetLocalization();
}

// The chooser's two panes: the filters on the left, the type strip over the
// tiles or the tree on the right.
void TConnectionDialogForm::BuildConnectionPanes()
{
    plConn = new QWidget(plMain);
    auto *connLayout = new QHBoxLayout(plConn);
    connLayout->setContentsMargins(0, 0, 0, 0);
    connLayout->setSpacing(0);
    plConnLeft = new QWidget(plConn);
    // A filter box is 200 wide and sits at x 16, so it ends at 216 and leaves 16 free on the
    // right.
    plConnLeft->setFixedWidth(232);
    laFilterConnType = new QLabel(plConnLeft);
    laFilterVendor = new QLabel(plConnLeft);
    QWidget *leftLine = MakeLine(plConn);
    // The line has no field of its own; ApplyTheme finds it by this name to recolour it.
    leftLine->setObjectName(QStringLiteral("plConnLeftLine"));
    leftLine->setFixedWidth(1);
    plConnRight = new QWidget(plConn);
    connLayout->addWidget(plConnLeft);
    connLayout->addWidget(leftLine);
    connLayout->addWidget(plConnRight, 1);

    auto *rightLayout = new QVBoxLayout(plConnRight);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    BuildTypeStrip(rightLayout);
    BuildTypeViews(rightLayout);
}

void TConnectionDialogForm::BuildTypeStrip(QVBoxLayout *rightLayout)
{
    plConnRightTop = new QWidget(plConnRight);
    laMsgSelectConnType = new QLabel(plConnRightTop);
    btIconView = new TSpeedButton(plConnRightTop);
    btListView = new TSpeedButton(plConnRightTop);
    // The two buttons share a parent and are exclusive, so checking one unchecks the other. The
    // view methods therefore set only their own button.
    for (QToolButton *button : {btIconView, btListView}) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setAutoRaise(true);
    }
    btIconView->setText(QStringLiteral("▦"));
    btListView->setText(QStringLiteral("☰"));
    beSearch = new QLineEdit(plConnRightTop);
    beSearch->setFixedWidth(200);
    beSearch->setClearButtonEnabled(false);
    rightLayout->addWidget(plConnRightTop);
    // The controls in the strip are not in a layout. The filter sees the strip's resize events and
    // lets PlaceSearchRow put them back in place.
    plConnRightTop->installEventFilter(this);
}

// The tiles in a scroll box and the same types as a tree, one of them shown.
void TConnectionDialogForm::BuildTypeViews(QVBoxLayout *rightLayout)
{
    auto *views = new QWidget(plConnRight);
    auto *viewsLayout = new QGridLayout(views);
    viewsLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll box: one wheel notch moves by its delta.
    FConnScrollBox = new TConnectionScrollBox(views);
    plConnScrollContent = new QWidget;
    plConnScrollContent->setAutoFillBackground(true);
    plConnScrollContent->setBackgroundRole(QPalette::Base);
    // Empty space between the tiles can take the focus; eventFilter hands it on to the selected
    // tile, so the arrow keys keep working after a click beside a tile.
    plConnScrollContent->setFocusPolicy(Qt::StrongFocus);
    plConnScrollContent->setContextMenuPolicy(Qt::CustomContextMenu);
    plConnScrollContent->installEventFilter(this);
    laConnRecents = new QLabel(plConnScrollContent);
    laConnAll = new QLabel(plConnScrollContent);
    laNoItems = new QLabel(plConnScrollContent);
    laNoItems->setAlignment(Qt::AlignCenter);
    plConnSeparator = MakeLine(plConnScrollContent);
    plConnSeparator->setFixedHeight(1);
    SetLineColour(plConnSeparator, 0xEBEBEB);
    FConnScrollBox->setWidget(plConnScrollContent);
    // The content keeps the size that ArrangeButtons gives it, as that method works out the height
    // from the tiles.
    FConnScrollBox->setWidgetResizable(false);
    // The tiles follow the room the window gives them.
    FConnScrollBox->viewport()->installEventFilter(this);
    plConnTree = new QWidget(views);
    auto *treeLayout = new QVBoxLayout(plConnTree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    FConnTree = new QTreeWidget(plConnTree);
    FConnTree->setHeaderHidden(true);
    FConnTree->setIconSize(QSize(16, 16));
    FConnTree->installEventFilter(this);
    treeLayout->addWidget(FConnTree);
    // The tiles are the view to start with. SetupControls switches to the tree if that was stored
    // as the last choice.
    plConnTree->hide();
    // Both views lie in the same grid cell; btIconViewClick and btListViewClick show one and hide
    // the other.
    viewsLayout->addWidget(FConnScrollBox, 0, 0);
    viewsLayout->addWidget(plConnTree, 0, 0);
    rightLayout->addWidget(views, 1);
}

void TConnectionDialogForm::BuildBottomBar()
{
    plBottom = new QWidget(plMain);
    // The line takes 1 and the margins 8 above and 8 below, which leaves 25 for the buttons.
    plBottom->setFixedHeight(42);
    auto *bottomLayout = new QVBoxLayout(plBottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    QWidget *bottomLine = MakeLine(plBottom);
    // As with the line beside the filters, ApplyTheme looks this one up by name.
    bottomLine->setObjectName(QStringLiteral("plBottomLine"));
    bottomLine->setFixedHeight(1);
    bottomLayout->addWidget(bottomLine);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    btNewConnWithURI = new QPushButton(plBottom);
    btNewConnWithURI->setMinimumWidth(200);
    btBack = new QPushButton(plBottom);
    btNext = new QPushButton(plBottom);
    btCancel = new QPushButton(plBottom);
    buttons->addWidget(btNewConnWithURI);
    buttons->addStretch();
    for (QPushButton *button : {btBack, btNext, btCancel}) {
        button->setFixedWidth(75);
        buttons->addWidget(button);
    }
    btNext->setDefault(true);
    btNext->setAutoDefault(true);
    bottomLayout->addLayout(buttons);
}

void TConnectionDialogForm::ConnectControls()
{
    connect(beSearch, &QLineEdit::textChanged, this, [this] { beSearchChange(); });
    connect(tiSearch, &QTimer::timeout, this, [this] { tiSearchTimer(); });
    connect(btNewConnWithURI, &QPushButton::clicked, this, [this] { btNewConnWithURIClick(); });
    connect(btBack, &QPushButton::clicked, this, [this] { btBackClick(); });
    connect(btNext, &QPushButton::clicked, this, [this] { btNextClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    connect(btIconView, &QToolButton::clicked, this, [this] { btIconViewClick(); });
    connect(btListView, &QToolButton::clicked, this, [this] { btListViewClick(); });
    connect(acClearRecents, &QAction::triggered, this, [this] { acClearRecentsExecute(); });
    // The link page has its own button for going on, and it leads to the same GoNext as a double
    // click on a tile.
    connect(FURIPanel->btApply, &QPushButton::clicked, this, [this] { GoNext(); });
    connect(FURIPanel->meZelmoraURI, &QPlainTextEdit::textChanged, this,
            [this] { FURIPanel->btApply->setEnabled(!FURIPanel->meZelmoraURI->toPlainText().trimmed().isEmpty()); });
    connect(FURIPanel->btCancel, &QPushButton::clicked, this, [this] { ShowConnectionTypes(); });
    connect(plConnScrollContent, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        // Only the recents band has a menu.
        if (!laConnRecents->isVisibleTo(plConnScrollContent) || position.y() <= laConnRecents->y())
            return;
        // The band ends where the caption of the other tiles begins. While that caption is hidden,
        // the band reaches to the bottom of the page.
        if (laConnAll->isVisibleTo(plConnScrollContent) && position.y() >= laConnAll->y())
            return;
        PopupRecents->popup(plConnScrollContent->mapToGlobal(position));
    });
    connect(FConnTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) { ConnTreeCurrentChanged(current, previous); });
    // A double click on a vendor node has no tile behind it, so it does not leave the page.
    connect(FConnTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (TileOf(item))
            GoNext();
    });
    FConnTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FConnTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        // The node is null when there are no recents, so the check keeps a click on empty space,
        // where itemAt is null too, from opening the menu.
        if (FRecentsNode && FConnTree->itemAt(position) == FRecentsNode)
            PopupRecents->popup(FConnTree->viewport()->mapToGlobal(position));
    });
    // eventFilter does not pass key presses with Ctrl to the search box, so this combination needs
    // its own shortcut.
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, [this] {
        if (beSearch->isVisible() && beSearch->isEnabled())
            beSearch->setFocus();
    });
}

void TConnectionDialogForm::SetLocalization()
{
    FTitleCap = Localization::rsConnEdNewConnection;
    FURIPanel->laTitle->setText(Localization::rsConnDlgNewConnWithURI);
    FURIPanel->laURITitle->setText(Localization::rsConnDlgZelmoraURI);
    btNewConnWithURI->setText(Localization::rsConnDlgNewConnWithURI + QStringLiteral("..."));
    acClearRecents->setText(Localization::rsConnDlgClearAllRecents);
    btBack->setText(Localization::rsConnEdBack);
    btNext->setText(Localization::rsNextButton);
    btCancel->setText(Localization::rsCancel);
    laFilterConnType->setText(Localization::rsConnDlgConnectionFilter);
    laFilterVendor->setText(Localization::rsConnDlgVendorFilter);
    beSearch->setPlaceholderText(Localization::rsConnDlgSearch);
    laMsgSelectConnType->setText(Localization::rsConnDlgSelectConnType + QStringLiteral(":"));
    laConnRecents->setText(Localization::rsConnDlgRecents);
    laConnAll->setText(Localization::rsConnDlgAll);
    laNoItems->setText(Localization::rsConnDlgNoItemsFound);
    beSearch->clear();
}

void TConnectionDialogForm::FormDestroy()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // The lists hold bare pointers. The boxes and the tiles made here are children of plConnLeft
    // and plConnScrollContent, which delete them, so clearing a list deletes no widget.
    FFilterListConnType.clear();
    FFilterListVendor.clear();
    FButtonListRecents.clear();
    FButtonListBasic.clear();
    FButtonListVendor.clear();
}

bool TConnectionDialogForm::IsCloudProject() const
{
    // Without a project the answer is no. The type is read between beginReadAccess and endAccess,
    // which must stay paired, and only the copied result is used afterwards.
    if (!FCMProject)
        return false;
    FCMProject->beginReadAccess();
    const bool cloud = FCMProject->ProjectType() == ProjectTypeCloud;
    FCMProject->endAccess();
    return cloud;
}

void *TConnectionDialogForm::NewServerHandle() const
{
    return FConnForm ? FConnForm->GetContextObjectHandle() : nullptr;
}

void TConnectionDialogForm::PrepareShow()
{
    // This comes first because the fill methods below ask for the types and vendors of
    // FConnUseCase.
    if (IsCloudProject())
        FConnUseCase = AppFeatureConnUseCaseNewZelmoraConnectionInCloud;
    UpdateIcon();
    UpdateTitle();
    FillBasicButtons();
    FillVendorButtons();
    LoadRecents();
    FillConnTypeFilters();
    FillVendorFilters();
    // The tree is built from the tile lists, so these must be full by now.
    FillConnTree();
    // This lays out the tiles and thereby fills FButtonGrid, which the choice of the first tile
    // below depends on.
    SetupControls();
    ShowConnectionTypes();
    // The first cell holds the first recent tile or, without recents, the first of the other
    // tiles. The grid has no rows if no tile is shown; nothing is selected then.
    if (!FButtonGrid.isEmpty() && !FButtonGrid[0].isEmpty() && FButtonGrid[0][0]) {
        ConnectionButtonClick(FButtonGrid[0][0]);
        SelectConnTreeNode(FButtonGrid[0][0]);
    }
}

void TConnectionDialogForm::SetupControls()
{
    FitHeightToWorkArea();
    // The fonts and sizes are set before anything is placed, since the positions of the filters
    // and the tiles are counted from the captions' edges.
    for (QLabel *label : {laFilterConnType, laFilterVendor, laMsgSelectConnType, laConnRecents, laConnAll}) {
        QFont font = label->font();
        font.setPointSize(11);
        label->setFont(font);
        label->adjustSize();
    }
    laMsgSelectConnType->move(16, 16);
    // QRect::bottom() lies one pixel above the real edge, hence the 1; the 8 is space below. With
    // a caption 18 high and a search box 22 high, the larger of 33 and 38 counts and the strip
    // becomes 47 high.
    plConnRightTop->setFixedHeight(std::max(laMsgSelectConnType->geometry().bottom(), 16 + beSearch->height()) + 1 + 8);
    btListView->setFixedSize(24, 24);
    btIconView->setFixedSize(24, 24);
    PlaceSearchRow();
    btIconView->setChecked(true);
    SettingsKey key;
    // A missing key or any other value leaves the icon view on.
    if (key.openReadOnly(SettingsRoot::CurrentUser, ConnectionChooserKeyPath()) &&
        key.readString(QStringLiteral("ViewStyle")) == QStringLiteral("vsList"))
        btListViewClick();
    ArrangeFilters();
    ArrangeButtons();
}

void TConnectionDialogForm::FitHeightToWorkArea()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // The height only ever shrinks. A dialog 700 high becomes 640 where 680 is available, and 600
    // where only 600 is; the width stays.
    const int available = screen->availableGeometry().height();
    if (available < height())
        resize(width(), 640 < available ? 640 : available);
}

void TConnectionDialogForm::UpdateIcon()
{
    // While a connection form is on screen, the dialog wears that form's icon.
    if (FConnForm && FConnForm->isVisible()) {
        setWindowIcon(FConnForm->windowIcon());
        return;
    }
    QIcon icon;
    LoadImageFromImageList(il16x16, this, &icon, 128, false);
    setWindowIcon(icon);
}

void TConnectionDialogForm::UpdateTitle()
{
    FTitleCap = Localization::rsConnEdNewConnection;
    // isHidden() tells the form's own state, so the caption gets the type even while this dialog
    // itself is not yet on screen.
    if (FConnForm && !FConnForm->isHidden())
        FTitleCap += QStringLiteral(" (") +
                     ObtainServerTypeDisplayName(FConnForm->ConnType(), FConnForm->ServiceProvider(), QString()) +
                     QStringLiteral(")");
    setWindowTitle(FTitleCap);
}

void TConnectionDialogForm::DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI)
{
    TBaseForm::DoAfterMonitorDpiChanged(AOldDPI, ANewDPI);
    // The base class has handled the change of scale by now, so the height compared with the
    // screen is the current one.
    FitHeightToWorkArea();
    UpdateIcon();
    // The change can be reported before the page is built, when there are no tiles to arrange.
    if (FConnScrollBox)
        ArrangeButtons();
}

void TConnectionDialogForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    // The other themes keep the colours given while building.
    if (CurrentTheme() != themeDark)
        return;
    for (QWidget *line : findChildren<QWidget *>(QStringLiteral("plConnLeftLine")))
        SetLineColour(line, 0x505050);
    for (QWidget *line : findChildren<QWidget *>(QStringLiteral("plBottomLine")))
        SetLineColour(line, 0x505050);
    SetLineColour(plConnSeparator, 0x555555);
    // The tiles page paints with the window colour, which is the dark
    // window's here; the captions and the tiles created later take it over.
    QPalette page = plMain->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        page.setColor(role, ColorToQColor(DarkWindowColor));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        page.setColor(role, ColorToQColor(DarkTextColor));
    plMain->setPalette(page);
    for (QLabel *label : {laFilterConnType, laFilterVendor, laMsgSelectConnType, laConnRecents, laConnAll}) {
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, ColorToQColor(DarkTextColor));
        label->setPalette(text);
    }
    QPalette palette = FConnTree->palette();
    // The tree gets its own palette because its background differs from the page's.
    palette.setColor(QPalette::Base, ColorToQColor(0x303030));
    FConnTree->setPalette(palette);
}

void TConnectionDialogForm::FormShow()
{
    // Only a visible widget can take the focus. In the list view the tile is not visible, and the
    // tree gets it instead.
    if (FSelectedButton && FSelectedButton->isVisible())
        FSelectedButton->setFocus();
    else if (FConnTree->isVisible())
        FConnTree->setFocus();
}

// ---- Tiles ----------------------------------------------------------------------------

bool TConnectionDialogForm::IsButtonShown(const TConnectionButton *AButton) { return AButton && !AButton->isHidden(); }

TConnectionButton *TConnectionDialogForm::CreateConnectionButton(TCCConnType AConnType, qint32 AServiceProvider,
                                                                 TServiceVendor AVendor)
{
    // The tile belongs to the scroll content and is placed later by ArrangeButtons.
    auto *button = new TConnectionButton(plConnScrollContent);
    button->SetConnType(AConnType);
    button->SetServiceProvider(AServiceProvider);
    button->SetServiceVendor(AVendor);
    button->OnClick = [this](TConnectionButton *sender) { ConnectionButtonClick(sender); };
    button->OnDblClick = [this](TConnectionButton *) { GoNext(); };
    button->OnMouseDown = [this](TConnectionButton *sender, Qt::MouseButton) { ConnectionButtonMouseDown(sender); };
    // Key presses on a tile reach eventFilter this way, which moves through the grid, goes on with
    // Enter or sends the letters to the search box.
    button->installEventFilter(this);
    button->SetupControls();
    // ApplyTheme may have run before this tile was made, so the tile takes the dark colours
    // itself.
    if (CurrentTheme() == themeDark)
        ApplyDarkThemeToControl(button);
    return button;
}

void TConnectionDialogForm::FillBasicButtons()
{
    for (const TCCConnType type : ObtainSupportedConnTypes(FConnUseCase)) {
        // Dameng is offered as its vendor's service only.
        if (type == ccDAMENG)
            continue;
        // The basic tiles carry service provider 0, and FindButton needs that same pair of type
        // and provider to find them.
        FButtonListBasic.append(CreateConnectionButton(type, 0, ObtainServiceVendor(type, 0)));
    }
}

void TConnectionDialogForm::FillVendorButtons()
{
    for (const TServiceProviderInfo &info : ObtainSupportedServiceProviders({}, {}, FConnUseCase))
        FButtonListVendor.append(CreateConnectionButton(info.ConnType, info.ServiceProvider, info.Vendor));
}

TConnectionButton *TConnectionDialogForm::FindButton(TCCConnType AConnType, qint32 AServiceProvider) const
{
    // The recents come first, so a connection that has both a recent and an ordinary tile gives
    // the recent one. Null means that no tile has this pair.
    for (const QList<TConnectionButton *> *list : {&FButtonListRecents, &FButtonListBasic, &FButtonListVendor})
        for (TConnectionButton *button : *list)
            if (button->ConnType() == AConnType && button->ServiceProvider() == AServiceProvider)
                return button;
    return nullptr;
}

void TConnectionDialogForm::ConnectionButtonClick(TConnectionButton *AButton)
{
    // The old tile loses its mark before the new one gets it, so one tile at most is marked.
    // AButton must not be null.
    if (FSelectedButton && FSelectedButton != AButton)
        FSelectedButton->SetSelected(false);
    FSelectedButton = AButton;
    AButton->SetSelected(true);
    btNext->setEnabled(true);
    // In the list view the tile is not visible, so the focus stays where it is.
    if (AButton->isVisible() && AButton->isEnabled())
        AButton->setFocus();
}

void TConnectionDialogForm::ConnectionButtonMouseDown(TConnectionButton *AButton)
{
    // The choice follows the press, not the release.
    if (AButton != FSelectedButton)
        ConnectionButtonClick(AButton);
}

// ---- Filter boxes ---------------------------------------------------------------------

TImageCheckBox *TConnectionDialogForm::CreateFilterCheckBox()
{
    auto *box = new TImageCheckBox(plConnLeft);
    box->SetImageList(DefaultImageList16x16());
    box->resize(200, 17);
    // The clicked signal comes from the user and not from setChecked, so unticking boxes in code
    // does not run the filter once for each box.
    connect(box, &QCheckBox::clicked, this, [this, box] { FilterCheckBoxClick(box); });
    if (CurrentTheme() == themeDark)
        ApplyDarkThemeToControl(box);
    return box;
}

void TConnectionDialogForm::FillConnTypeFilters()
{
    for (const TCCConnType type : ObtainSupportedConnTypes(FConnUseCase)) {
        if (type == ccODBC || type == ccDAMENG)
            continue;
        TImageCheckBox *box = CreateFilterCheckBox();
        box->setText(ObtainConnTypeName(type));
        box->SetImageIndex(ObtainServerImageIndex(type, 0, true));
        // ApplyFilter compares this number with the type of each tile.
        box->Tag = qint32(type);
        FFilterListConnType.append(box);
    }
}

void TConnectionDialogForm::FillVendorFilters()
{
    // The range test below relies on the order in which the vendors are declared: a vendor added
    // between svAlibabaCloud and svTencentCloud would get no box either.
    for (const TServiceVendor vendor : ObtainSupportedServiceVendors({}, FConnUseCase)) {
        // The filter offers the big clouds; the other vendors stay in the
        // tiles, the search and the list view.
        if (vendor == svMongoDBAtlas || vendor == svRedisEnterpriseCloud ||
            (vendor >= svAlibabaCloud && vendor <= svTencentCloud))
            continue;
        TImageCheckBox *box = CreateFilterCheckBox();
        box->setText(ObtainServiceVendorDisplayName(vendor));
        box->SetImageIndex(ObtainServiceVendorImageIndex(vendor));
        // In this list the number is a vendor, in the other one a type, so the two lists must not
        // be mixed.
        box->Tag = qint32(vendor);
        FFilterListVendor.append(box);
    }
}

void TConnectionDialogForm::ArrangeFilters()
{
    // Puts a caption and its shown boxes below each other and returns where they end. For a
    // caption 18 high at 16, the boxes of 17 start at 42 and 67, and the result is 84 + 4 = 88.
    const auto place = [](QLabel *label, const QList<TImageCheckBox *> &boxes, int top) {
        label->move(16, top);
        label->show();
        int y = label->geometry().bottom() + 1 + 8;
        TImageCheckBox *last = nullptr;
        for (TImageCheckBox *box : boxes) {
            if (box->isHidden())
                continue;
            box->move(16, y);
            y = box->geometry().bottom() + 1 + 8;
            last = box;
        }
        // A caption without shown boxes disappears, and the 0 lets the next caption move up to 16.
        if (!last) {
            label->hide();
            return 0;
        }
        return last->geometry().bottom() + 1 + 4;
    };
    const int typeEnd = place(laFilterConnType, FFilterListConnType, 16);
    // Placed from the end of the first group: after an end of 88 the vendor caption is at 104.
    place(laFilterVendor, FFilterListVendor, 16 + typeEnd);
}

void TConnectionDialogForm::FilterCheckBoxClick(TImageCheckBox *ABox)
{
    // A box in neither list is taken for a vendor box, so each new box has to be appended to its
    // list before it can be clicked.
    QList<TImageCheckBox *> &list = FFilterListConnType.contains(ABox) ? FFilterListConnType : FFilterListVendor;
    // A plain click leaves one choice in the list; with Ctrl held down, the others stay. Unticking
    // a box never changes the others.
    if (ABox->isChecked() && !(QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        for (TImageCheckBox *other : list)
            if (other != ABox)
                other->setChecked(false);
    }
    // The boxes to offer depend on the search text alone, which has not changed here, so they are
    // not worked out again.
    ApplyFilter(false);
}

// ---- Search and filtering ---------------------------------------------------------------

void TConnectionDialogForm::beSearchChange()
{
    beSearch->setClearButtonEnabled(!beSearch->text().isEmpty());
    tiSearch->start();
}

void TConnectionDialogForm::tiSearchTimer()
{
    tiSearch->stop();
    // Text that was typed and taken back within the wait equals the last search, so nothing is
    // filtered again.
    if (beSearch->text() != FSearchText) {
        FSearchText = beSearch->text();
        ApplyFilter(true);
    }
}

void TConnectionDialogForm::beSearchRightButtonClick()
{
    beSearch->clear();
    // Running the tick by hand applies the empty search at once and stops the timer that clear()
    // has just started.
    tiSearchTimer();
}

void TConnectionDialogForm::ApplyFilter(bool AUpdateFilterBoxes)
{
    // The order matters. The search decides which boxes are offered, the ticked ones among these
    // decide which tiles are shown, and the layout, the tree and the selection follow from the
    // tiles.
    const QString key = ConnectionSearchKey(FSearchText);
    if (AUpdateFilterBoxes) {
        QList<TConnectionButton *> candidates;
        // The recents are left out here: the boxes follow the basic and vendor tiles. Without a
        // search there are no candidates, and blank shows the boxes instead.
        if (!key.isEmpty())
            for (const QList<TConnectionButton *> *list : {&FButtonListBasic, &FButtonListVendor})
                for (TConnectionButton *button : *list)
                    if (KeywordsMatch(button->Keywords(), key))
                        candidates.append(button);
        const bool blank = beSearch->text().trimmed().isEmpty();
        for (TImageCheckBox *box : FFilterListConnType) {
            // A compatible product does not keep the box of its type on offer, because ticking
            // that box would hide its tile further down.
            bool shown = blank;
            for (const TConnectionButton *button : candidates)
                shown = shown || (qint32(button->ConnType()) == box->Tag &&
                                  !IsCompatibleDatabaseProduct(button->ConnType(), button->ServiceProvider()));
            box->setHidden(!shown);
        }
        for (TImageCheckBox *box : FFilterListVendor) {
            bool shown = blank;
            for (const TConnectionButton *button : candidates)
                shown = shown || qint32(button->ServiceVendor()) == box->Tag;
            box->setHidden(!shown);
        }
        ArrangeFilters();
    }
    // A box hidden by the search keeps its tick but does not count. It counts again once the
    // search lets it reappear.
    QSet<qint32> types;
    QSet<qint32> vendors;
    for (TImageCheckBox *box : FFilterListConnType)
        if (!box->isHidden() && box->isChecked())
            types.insert(box->Tag);
    for (TImageCheckBox *box : FFilterListVendor)
        if (!box->isHidden() && box->isChecked())
            vendors.insert(box->Tag);
    for (const QList<TConnectionButton *> *list : {&FButtonListRecents, &FButtonListBasic, &FButtonListVendor})
        for (TConnectionButton *button : *list) {
            // An empty set or key sets no limit. Choices in one list widen the result and the
            // lists narrow each other: two types and one vendor show that vendor's tiles of either
            // type. Compatible products go as soon as a type is ticked.
            const bool shown = (types.isEmpty() || types.contains(qint32(button->ConnType()))) &&
                               (vendors.isEmpty() || vendors.contains(qint32(button->ServiceVendor()))) &&
                               (key.isEmpty() || KeywordsMatch(button->Keywords(), key)) &&
                               !(IsCompatibleDatabaseProduct(button->ConnType(), button->ServiceProvider()) &&
                                 !types.isEmpty());
            button->setHidden(!shown);
        }
    // The layout reads the hidden flags just set and rebuilds FButtonGrid, from which a new
    // selection is taken below.
    ArrangeButtons();
    ApplyConnTreeFilter();
    // A tile that is no longer shown cannot stay selected, or Next would go on with a type that
    // the user does not see.
    if (FSelectedButton && FSelectedButton->isHidden()) {
        FSelectedButton->SetSelected(false);
        FSelectedButton = nullptr;
    }
    if (!FSelectedButton && !FButtonGrid.isEmpty() && !FButtonGrid[0].isEmpty() && FButtonGrid[0][0]) {
        // Set directly and not through ConnectionButtonClick, which would take the focus from the
        // search box while the user is typing.
        FSelectedButton = FButtonGrid[0][0];
        FSelectedButton->SetSelected(true);
    }
    // While anything is filtered, every node with children opens, so that no match stays hidden.
    // Otherwise the sections are open and the vendors closed.
    const bool filtered = !types.isEmpty() || !vendors.isEmpty() || !key.isEmpty();
    for (int index = 0; index < FConnTree->topLevelItemCount(); ++index) {
        QTreeWidgetItem *top = FConnTree->topLevelItem(index);
        // The walk goes level by level: each item taken from the front adds its children at the
        // end.
        QList<QTreeWidgetItem *> walk{top};
        while (!walk.isEmpty()) {
            QTreeWidgetItem *item = walk.takeFirst();
            const bool section = item->data(0, ChooserNodeKindRole).toInt() == nkSection;
            if (filtered || section)
                item->setExpanded(item->childCount() > 0 && (filtered || section));
            else
                item->setExpanded(false);
            for (int child = 0; child < item->childCount(); ++child)
                walk.append(item->child(child));
        }
    }
    SelectConnTreeNode(FSelectedButton);
    // When nothing matches, there is no selected tile and no way on.
    btNext->setEnabled(FSelectedButton != nullptr);
}

void TConnectionDialogForm::ResetFilters()
{
    // With its signals blocked, the box does not start the search timer, so FSearchText has to be
    // cleared by hand and the filter runs just once, at the end.
    beSearch->blockSignals(true);
    beSearch->clear();
    beSearch->blockSignals(false);
    FSearchText.clear();
    for (const QList<TImageCheckBox *> *list : {&FFilterListConnType, &FFilterListVendor})
        for (TImageCheckBox *box : *list)
            box->setChecked(false);
    ApplyFilter(true);
}

// ---- Arrangement ----------------------------------------------------------------------

void TConnectionDialogForm::PlaceButtons(const QList<TConnectionButton *> &AList, int ACols, int AGap, int &ARow,
                                         int &AY, int &ALowestBottom)
{
    // ARow, AY and ALowestBottom carry the place from one list to the next. On return ARow is the
    // last row used, so the caller adds one before placing more.
    int x = 24;
    int column = 0;
    for (TConnectionButton *button : AList) {
        if (button->isHidden())
            continue;
        // The row breaks before a tile is placed and not after one, so a list that fills its rows
        // exactly opens no empty row: 8 tiles in 4 columns break once.
        if (column == ACols) {
            ++ARow;
            x = 24;
            // The next row starts below the lowest tile so far, so a taller tile is not
            // overlapped.
            AY = ALowestBottom + 8;
            column = 0;
        }
        button->SetRow(ARow);
        button->SetColumn(column);
        button->move(x, AY);
        // The tile is entered where GridKey will look for it, provided the grid has that cell.
        if (ARow < FButtonGrid.size() && column < FButtonGrid[ARow].size())
            FButtonGrid[ARow][column] = button;
        x = button->geometry().right() + 1 + AGap;
        ALowestBottom = std::max(ALowestBottom, button->geometry().bottom() + 1);
        ++column;
    }
}

void TConnectionDialogForm::ArrangeButtons()
{
    // Resizing the content can resize the viewport. The flag keeps eventFilter from asking for
    // another arrangement then, and falls back on every way out.
    const QScopedValueRollback<bool> arranging(FArranging, true);
    // The second pass is needed when a scroll bar appears and leaves too little room for the
    // columns of the first.
    for (int pass = 0; pass < 2; ++pass) {
        if (!plConnLeft->isHidden())
            plConnScrollContent->resize(FConnScrollBox->viewport()->width(), plConnScrollContent->height());
        const auto visibleCount = [](const QList<TConnectionButton *> &list) {
            return int(std::count_if(list.begin(), list.end(), [](TConnectionButton *b) { return !b->isHidden(); }));
        };
        const int r = visibleCount(FButtonListRecents);
        const int b = visibleCount(FButtonListBasic);
        const int v = visibleCount(FButtonListVendor);
        laNoItems->setVisible(b == 0 && v == 0);
        if (b == 0 && v == 0) {
            QFont font = laNoItems->font();
            font.setPointSize(10);
            laNoItems->setFont(font);
            QPalette palette = laNoItems->palette();
            palette.setColor(QPalette::WindowText, ColorToQColor(0xACACAC));
            laNoItems->setPalette(palette);
            laNoItems->setGeometry(plConnScrollContent->rect());
        }
        for (const QList<TConnectionButton *> *list : {&FButtonListRecents, &FButtonListBasic, &FButtonListVendor})
            for (TConnectionButton *button : *list)
                button->SetupControls();
        // The width of a basic tile counts for all of them; 116 stands in when there is none.
        const int tileWidth = FButtonListBasic.isEmpty() ? 116 : FButtonListBasic.first()->width();
        const int panelWidth = plConnScrollContent->width();
        // The margins are 24 on each side and the gap at least 4. The added 4 makes up for the
        // last column, which has no gap after it. At width 640 and tiles of 116, (640 - 48 + 4) /
        // 120 gives 4 columns.
        const int cols = std::max(1, (panelWidth - 24 - 24 + 4) / (tileWidth + 4));
        // Rounds up, so 9 tiles in 4 columns take 3 rows. Each list is counted alone because it
        // starts on a row of its own.
        const auto rowsOf = [cols](int count) { return (count + cols - 1) / cols; };
        const int rows = rowsOf(r) + rowsOf(b) + rowsOf(v);
        FButtonGrid.clear();
        // Cells without a tile stay null, which GridKey takes as the end of a row.
        FButtonGrid.resize(rows);
        for (auto &row : FButtonGrid)
            row.fill(nullptr, cols);
        // The room left over is shared between the gaps: at width 640 with 4 columns of 116, 128 /
        // 3 gives 42. A single column has no gap, and the check avoids dividing by zero.
        const auto gapFor = [&](int width) { return cols > 1 ? (width - 24 - 24 - tileWidth * cols) / (cols - 1) : 0; };
        int gap = gapFor(plConnScrollContent->width());
        int row = 0;
        int y = 8;
        int lowest = 8;
        laConnRecents->setVisible(r > 0);
        if (r > 0) {
            laConnRecents->move(16, y);
            y = laConnRecents->geometry().bottom() + 1 + 8;
            PlaceButtons(FButtonListRecents, cols, gap, row, y, lowest);
            ++row;
            y = lowest + 16;
        }
        // This caption only serves to set the other tiles off from the recents, so it needs both.
        laConnAll->setVisible(r > 0 && b + v > 0);
        if (!laConnAll->isHidden()) {
            laConnAll->move(16, y);
            y = laConnAll->geometry().bottom() + 1 + 8;
        }
        if (b > 0) {
            PlaceButtons(FButtonListBasic, cols, gap, row, y, lowest);
            ++row;
            y = lowest + 8;
        }
        // The separator needs tiles on both sides of it.
        plConnSeparator->setVisible(b > 0 && v > 0);
        if (!plConnSeparator->isHidden()) {
            plConnSeparator->setGeometry(16, y, std::max(0, plConnScrollContent->width() - 32), 1);
            y = plConnSeparator->geometry().bottom() + 1 + 8;
        }
        if (v > 0)
            PlaceButtons(FButtonListVendor, cols, gap, row, y, lowest);
        // The content is at least as high as the viewport, so the page colour and the clicks on
        // empty space reach its bottom edge.
        plConnScrollContent->resize(plConnScrollContent->width(),
                                    std::max(FConnScrollBox->viewport()->height(), lowest + 16));
        // A vertical scroll bar that came or went changes the room.
        const int clientWidth = FConnScrollBox->viewport()->width();
        // The width still fits, or the filter pane is hidden, in which case the content keeps its
        // width: the tiles stay where they are.
        if (clientWidth == plConnScrollContent->width() || plConnLeft->isHidden())
            return;
        plConnScrollContent->resize(clientWidth, plConnScrollContent->height());
        gap = gapFor(clientWidth);
        // The columns no longer fit. At width 524, 4 columns of 116 have gaps of 4; a scroll bar
        // 17 wide leaves 507 and a gap below 0, so the second pass lays out 3.
        if (gap < 4)
            continue;
        // Only the gaps change here, not the rows or columns. Going from left to right, each tile
        // is placed against a neighbour that has already moved.
        for (auto &cells : FButtonGrid)
            for (int column = 1; column < cells.size(); ++column)
                if (cells[column] && cells[column - 1])
                    cells[column]->move(cells[column - 1]->geometry().right() + 1 + gap, cells[column]->y());
        return;
    }
}

// ---- Views ----------------------------------------------------------------------------

void TConnectionDialogForm::btIconViewClick()
{
    FConnScrollBox->show();
    FConnScrollBox->raise();
    plConnScrollContent->show();
    plConnTree->hide();
    btIconView->setChecked(true);
    if (FSelectedButton && FSelectedButton->isVisible())
        FSelectedButton->setFocus();
    SettingsKey key;
    // The icon view is the default, so it is stored by removing the value that SetupControls looks
    // for.
    if (key.open(SettingsRoot::CurrentUser, ConnectionChooserKeyPath(), false))
        key.deleteValue(QStringLiteral("ViewStyle"));
}

void TConnectionDialogForm::btListViewClick()
{
    plConnTree->show();
    plConnTree->raise();
    FConnScrollBox->hide();
    // SetupControls calls this method without a click, so the button has to be checked here.
    btListView->setChecked(true);
    if (FConnTree->isVisible())
        FConnTree->setFocus();
    // A click on a tile does not move the tree's current row, so the tree catches up when it is
    // shown.
    SelectConnTreeNode(FSelectedButton);
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, ConnectionChooserKeyPath(), true))
        key.writeString(QStringLiteral("ViewStyle"), QStringLiteral("vsList"));
}

void TConnectionDialogForm::FillConnTree()
{
    FConnTree->clear();
    // clear() has deleted the node, and the context menu compares with this pointer.
    FRecentsNode = nullptr;
    const auto addNode = [this](QTreeWidgetItem *parent, const QString &text, TConnTreeNodeKind kind,
                                quintptr object, qint32 image) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FConnTree);
        item->setText(0, text);
        item->setData(0, ChooserNodeKindRole, int(kind));
        item->setData(0, NodeObjectRole, QVariant::fromValue(object));
        if (image >= 0 && DefaultImageList16x16())
            item->setIcon(0, DefaultImageList16x16()->GetIcon(image));
        item->setSizeHint(0, QSize(0, kind == nkSection ? 36 : 24));
        if (kind == nkSection) {
            QFont font = item->font(0);
            font.setPointSizeF(font.pointSizeF() + 2);
            item->setFont(0, font);
            // The flags leave out being selectable, but such a row can still become the current
            // one; ConnTreeCurrentChanged moves on from it.
            item->setFlags(Qt::ItemIsEnabled);
        }
        return item;
    };
    const auto addTile = [&](QTreeWidgetItem *parent, TConnectionButton *button) {
        // The node keeps the tile's bare address, so the tree has to be filled again whenever
        // tiles are replaced.
        addNode(parent, button->Caption(), nkTile, reinterpret_cast<quintptr>(button),
                ObtainServerImageIndex(button->ConnType(), button->ServiceProvider(), true));
    };
    // While this is null, the nodes go to the top level. The section for all types exists only
    // beside one for the recents.
    QTreeWidgetItem *parent = nullptr;
    if (!FButtonListRecents.isEmpty()) {
        FRecentsNode = addNode(nullptr, Localization::rsConnDlgRecents, nkSection, 0, -1);
        for (TConnectionButton *button : FButtonListRecents)
            addTile(FRecentsNode, button);
        FRecentsNode->setExpanded(true);
        parent = addNode(nullptr, Localization::rsConnDlgAll, nkSection, 0, -1);
    }
    for (TConnectionButton *button : FButtonListBasic)
        addTile(parent, button);
    // The tree lists the vendors that have no filter box as well. A vendor without tiles gets a
    // node too, which the filter at the end hides.
    for (const TServiceVendor vendor : ObtainSupportedServiceVendors({}, FConnUseCase)) {
        QTreeWidgetItem *vendorNode = addNode(parent, ObtainServiceVendorDisplayName(vendor), nkVendor, quintptr(vendor),
                                              ObtainServiceVendorImageIndex(vendor));
        for (TConnectionButton *button : FButtonListVendor)
            if (button->ServiceVendor() == vendor)
                addTile(vendorNode, button);
    }
    if (parent)
        parent->setExpanded(true);
    // Without recents the vendors are on the top level and need their arrows to open; with recents
    // that level holds sections, which go without.
    FConnTree->setRootIsDecorated(FButtonListRecents.isEmpty());
    FConnTree->scrollToTop();
    ApplyConnTreeFilter();
}

void TConnectionDialogForm::ApplyConnTreeFilter()
{
    // A tile node follows its tile; a section or vendor node is shown while
    // one of its children is.
    std::function<bool(QTreeWidgetItem *)> apply = [&](QTreeWidgetItem *item) {
        bool shown = false;
        if (TConnectionButton *button = TileOf(item)) {
            shown = !button->isHidden();
        } else {
            // The call comes before the test of shown on purpose: the other way round, the first
            // shown child would keep the later ones from being updated.
            for (int index = 0; index < item->childCount(); ++index)
                shown = apply(item->child(index)) || shown;
        }
        item->setHidden(!shown);
        return shown;
    };
    for (int index = 0; index < FConnTree->topLevelItemCount(); ++index)
        apply(FConnTree->topLevelItem(index));
}

void TConnectionDialogForm::SelectConnTreeNode(TConnectionButton *AButton)
{
    // Without a tile, the tree keeps its current row.
    if (!AButton)
        return;
    for (QTreeWidgetItemIterator it(FConnTree); *it; ++it)
        if (TileOf(*it) == AButton) {
            // setCurrentItem reports the change to ConnTreeCurrentChanged, which would choose the
            // tile again and move the focus. The flag makes it return at once.
            FChangingTreeSelection = true;
            FConnTree->setCurrentItem(*it);
            FChangingTreeSelection = false;
            return;
        }
}

void TConnectionDialogForm::ConnTreeCurrentChanged(QTreeWidgetItem *ACurrent, QTreeWidgetItem *APrevious)
{
    if (FChangingTreeSelection)
        return;
    if (ACurrent && ACurrent->data(0, ChooserNodeKindRole).toInt() == nkSection) {
        // Section rows cannot be chosen: the keyboard steps over them.
        FChangingTreeSelection = true;
        // A mouse click on a section keeps the row that was current before; the steps below are
        // for the keyboard.
        QTreeWidgetItem *target = APrevious;
        if (!(QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton)) && APrevious) {
            // The neighbour tells the direction. With the rows Recents, A, All, B, going down from
            // A reaches All and moves on to B; going up from B passes All and ends on A.
            if (FConnTree->itemBelow(APrevious) == ACurrent)
                target = FConnTree->itemBelow(ACurrent);
            else if (FConnTree->itemAbove(APrevious) == ACurrent)
                target = FConnTree->itemAbove(ACurrent);
            // There is no row beyond the section, as when going up from the first tile. The old
            // row stays current, and scrolling to the top brings the heading into view.
            if (!target) {
                target = APrevious;
                FConnTree->scrollToTop();
            }
        }
        FConnTree->setCurrentItem(target);
        FChangingTreeSelection = false;
        // The flag has silenced the inner change, so the rest of this call treats the row it moved
        // to as the one chosen.
        ACurrent = target;
    }
    if (TConnectionButton *button = TileOf(ACurrent)) {
        // A choice in the tree selects the tile as well, so FSelectedButton is the same for both
        // views.
        ConnectionButtonClick(button);
        if (plConnTree->isVisible())
            FConnTree->setFocus();
    } else {
        // A vendor node, or no row at all, is nothing to go on with. Enter in the tree checks this
        // button too.
        btNext->setEnabled(false);
    }
}

// ---- Keyboard -------------------------------------------------------------------------

bool TConnectionDialogForm::GridKey(int AKey)
{
    auto *focused = qobject_cast<TConnectionButton *>(QApplication::focusWidget());
    // True means that the key is used up, false that eventFilter goes on with it. Without a
    // focused tile in a known row there is nothing to move from.
    if (!focused || focused->Row() < 0 || focused->Row() >= FButtonGrid.size())
        return false;
    const int row = focused->Row();
    const int column = focused->Column();
    const auto cell = [this](int r, int c) -> TConnectionButton * {
        if (r < 0 || r >= FButtonGrid.size() || c < 0 || c >= FButtonGrid[r].size())
            return nullptr;
        return FButtonGrid[r][c];
    };
    // In another row: the same column, or the nearest tile to its left.
    const auto inRow = [&](int r) -> TConnectionButton * {
        // From column 3 to a row with two tiles the search passes the empty cells and stops at
        // column 1.
        for (int c = column; c >= 0; --c)
            if (TConnectionButton *button = cell(r, c))
                return button;
        return nullptr;
    };
    TConnectionButton *target = nullptr;
    switch (AKey) {
    // The keys do not wrap: at either end of a row the cell is null and the selection stays,
    // though the key still counts as used.
    case Qt::Key_Left: target = cell(row, column - 1); break;
    case Qt::Key_Right: target = cell(row, column + 1); break;
    case Qt::Key_Up:
        if (row == 0)
            return true;
        target = inRow(row - 1);
        // Scrolling all the way up also shows the caption above the first row, which making the
        // tile visible would not.
        if (row - 1 == 0)
            FConnScrollBox->verticalScrollBar()->setValue(0);
        break;
    case Qt::Key_Down:
        if (row == FButtonGrid.size() - 1)
            return true;
        target = inRow(row + 1);
        // Likewise, entering the last row shows the space below it.
        if (row + 1 == FButtonGrid.size() - 1)
            FConnScrollBox->verticalScrollBar()->setValue(FConnScrollBox->verticalScrollBar()->maximum());
        break;
    default: return false;
    }
    if (target) {
        ConnectionButtonClick(target);
        FConnScrollBox->ensureWidgetVisible(target, 0, 8);
    }
    return true;
}

bool TConnectionDialogForm::TilesPageShown() const
{
    // The tree belongs to this page as well, so typing starts a search in either view.
    return plMain->isVisible() && plMain->isEnabled() && plConn->isVisible() && !FURIPanel->isVisible();
}

void TConnectionDialogForm::PlaceSearchRow()
{
    // The search box and the view buttons keep to the strip's right edge.
    const int searchLeft = plConnRightTop->width() - beSearch->width() - 16;
    // Counted from the right edge. In a strip 667 wide the box starts at 451, the list button at
    // 419 and the icon button at 395; the box is centred on the caption's height.
    beSearch->move(searchLeft, laMsgSelectConnType->y() + (laMsgSelectConnType->height() - beSearch->height()) / 2);
    btListView->move(beSearch->x() - 8 - 24, beSearch->y());
    btIconView->move(btListView->x() - 24, beSearch->y());
}

bool TConnectionDialogForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == plConnRightTop && AEvent->type() == QEvent::Resize)
        PlaceSearchRow();
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // The grid has the first say, so the arrow keys move between tiles before anything else
        // looks at them.
        if (qobject_cast<TConnectionButton *>(AWatched) && GridKey(key->key()))
            return true;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (qobject_cast<TConnectionButton *>(AWatched) || AWatched == FConnTree)) {
            // Enter is used up even while Next is disabled, so it has no other effect on a tile or
            // the tree.
            if (btNext->isEnabled())
                btNextClick();
            return true;
        }
        // Typing on the tiles page goes to the search box.
        if (TilesPageShown() && !beSearch->hasFocus() && !(key->modifiers() & Qt::ControlModifier)) {
            const QString text = key->text();
            if (key->key() == Qt::Key_Backspace) {
                // The focus goes to the box first, so that the keys after this one arrive there
                // directly.
                beSearch->setFocus();
                QString value = beSearch->text();
                value.chop(1);
                beSearch->setText(value);
                beSearch->setCursorPosition(value.size());
            } else if (text.size() == 1 && text.front().unicode() > 32 && !QStringLiteral("*+-/").contains(text)) {
                // Space, control characters and the signs * + - / do not come here. QTreeView
                // itself opens and closes nodes with *, + and -.
                beSearch->setFocus();
                beSearch->setText(beSearch->text() + text);
                beSearch->setCursorPosition(beSearch->text().size());
                return true;
            }
        }
    } else if (FConnScrollBox && AWatched == FConnScrollBox->viewport() && AEvent->type() == QEvent::Resize) {
        // Only a change of width moves the tiles. The arrangement waits for the event loop, so
        // that this resize is finished first.
        if (!FArranging && FConnScrollBox->viewport()->width() != plConnScrollContent->width())
            QTimer::singleShot(0, this, [this] { ArrangeButtons(); });
    } else if (AWatched == plConnScrollContent &&
               (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::FocusIn)) {
        // The page has no use for the focus itself and gives it back to the selected tile. In the
        // list view that tile is not visible and nothing happens.
        if (FSelectedButton && FSelectedButton->isVisible())
            FSelectedButton->setFocus();
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

void TConnectionDialogForm::keyPressEvent(QKeyEvent *AEvent)
{
    // Escape in the search box clears the search and goes no further, so it does not reach the
    // base class, even when the box is already empty.
    if (AEvent->key() == Qt::Key_Escape && beSearch->hasFocus()) {
        beSearchRightButtonClick();
        return;
    }
    TBaseForm::keyPressEvent(AEvent);
}
