/*
 * Shows a cloud account's identity, avatar, unit usage and limit warning, and runs the account's
 * actions. PrepareShow needs the cloud set: it registers for notifications, lays the frame out,
 * draws what is known and starts a fetch, whose answer comes back as a notification that redraws
 * the frame from the user's data object. Avatar, sign-out and profile calls to the core library go
 * through RunWorker, and what follows in the frame is queued back behind a guarded pointer and a
 * form check. FAuthActionInProgress freezes the refreshes of RefreshAll during a sign-out,
 * FUsageActionInProgress puts the loading text in place of the figures, and FFetchFailed turns
 * them into dashes with an error line.
 */
#include "CloudUsageFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMProject.h"
#include "CONotificationCenter.h"
#include "AvatarPicture.h"
#include "CloudAvatar.h"
#include "CloudButton.h"
#include "CloudLinks.h"
#include "CloudWaitingDialog.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "PersonalProfileManageDialog.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"
#include "UsageItem.h"
#include "ZelmoraRoutines_Pickers.h"
#include "ZelmoraThreadCenter.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace libkorInterface;

namespace {

// Properties of the signed-in user's data object.
enum : qint32 {
    // The numbers are the property indices that ReadFigures hands to GetStringProp, GetInt64Prop
    // and GetIntProp. They belong to the data object, so they cannot be renumbered to close the
    // gaps.
    UserUUID = 0,
    UserUserID = 1,
    UserFirstName = 2,
    UserLastName = 3,
    UserAvatarPath = 5,
    UserUnitsUsed = 11,
    UserUnitsTotal = 12,
    UserUnitsConnections = 13,
    UserUnitsQueries = 14,
    UserUnitsPipelines = 15,
    UserUnitsModels = 16,
    UserUnitsWorkspaces = 17,
    UserUnitsSnippets = 18,
    UserUnitsVirtualGroups = 19,
    UserUnitsConnectionProfiles = 20,
    UserUnitsTableProfiles = 21,
    UserUsageStatus = 24,
};

// The header's pictures, in design pixels.
constexpr int HeaderAvatarSide = 120;
constexpr int CloudAvatarSide = 28;
// The rounded corners of the server's picture.
constexpr int CloudAvatarCorner = 6;

// The usage items by kind, in the order of TCloudUsageFigures' units.
struct UsageItemRow {
    // A pointer, not a copy: the text is read when the constructor dereferences it, so a string
    // filled in or translated after this table was initialised is still picked up.
    const QString *title;
    const char *icon;
};
const UsageItemRow UsageItemRows[] = {
    {&Localization::rsCUBIWorkspaces, "ZELMORA_CLOUD_CHARTS_WORKSPACE"},
    {&Localization::rsCUConnections, "ZELMORA_CLOUD_CONNECTION"},
    {&Localization::rsCUModelWorkspaces, "ZELMORA_CLOUD_MODEL"},
    {&Localization::rsCUPipelines, "ZELMORA_CLOUD_PIPELINE"},
    {&Localization::rsCUQueries, "ZELMORA_CLOUD_QUERY"},
    {&Localization::rsCUSnippets, "ZELMORA_CLOUD_SNIPPET"},
    {&Localization::rsCUVirtualGroups, "ZELMORA_CLOUD_VIRTUAL_GROUP"},
    {&Localization::rsCUPersonalProfile, "PERSONAL_PROFILE"}};
// Positions in FKindItems, which the constructor fills in the order of UsageItemRows; ukPipelines
// is 3, the fourth row. A new kind needs the same position here, in UsageItemRows and in the
// ordered array of RefreshUsage, because that array is indexed up to FKindItems.size().
enum UsageKind { ukWorkspaces, ukConnections, ukModels, ukPipelines, ukQueries, ukSnippets, ukVirtualGroups,
                 ukPersonalProfile };

// The width the items are laid out in, and the indent of the first column.
constexpr int UsageAreaWidth = 656;
// Both values are scaled with S before use. In design pixels the columns and the usage bar share
// 656 - 36 = 620.
constexpr int UsageAreaIndent = 36;


// The thin track of the units used, and the used part drawn over it from
// the left in the status colour; a part wider than the track is clipped.
class TUsageBar : public QWidget {
public:
    using QWidget::QWidget;
    // A negative width becomes 0, but a width beyond the track is kept as given: clipping happens
    // at painting, so Used() can return more than the widget's width.
    void SetUsed(int AWidth, const QColor &AColour)
    {
        FUsed = qMax(0, AWidth);
        FColour = AColour;
        update();
    }
    int Used() const { return FUsed; }
    QColor UsedColour() const { return FColour; }

protected:
    // The track colour is chosen at each paint, so a theme change shows at the next repaint
    // without another SetUsed.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppDarkMode() ? QColor(86, 86, 86) : QColor(228, 228, 228));
        painter.fillRect(QRect(0, 0, qMin(FUsed, width()), height()), FColour);
    }

private:
    int FUsed = 0;
    QColor FColour;
};

// Changes the WindowText role alone, the one a QLabel draws its text with, and leaves the rest of
// the control's palette as the theme set it.
void setTextColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

// The size is in points and does not go through S, unlike the pixel geometry. A label has to be
// measured again after this call.
void setPointSize(QWidget *control, int size)
{
    QFont font = control->font();
    font.setPointSize(size);
    control->setFont(font);
}

// The first pixel row below the control, so a neighbour moved there touches it without overlap. It
// is right only once the control has its final size, hence the adjustSize calls before it is used.
int bottomOf(const QWidget *control) { return control->y() + control->height(); }

} // namespace

// 0 and 1 both take the rsUnit word, and so would a negative count; rsUnits starts at 2.
QString UnitsText(qint64 units)
{
    return QString::number(qint32(units)) + QLatin1Char(' ') +
           (qint32(units) <= 1 ? Localization::rsUnit : Localization::rsUnits);
}

// The units used can exceed the sum of the kinds known here, and the difference is then named in
// brackets: with 100 used and kinds adding up to 92, the addition speaks of 8. PersonalProfile
// already contains the connection and table profiles, so adding those two as well would count them
// twice.
QString UnitDescription(const TCloudUsageFigures &figures)
{
    QString text = Localization::rsCUNOfNUnitsUsed.arg(figures.Used).arg(figures.Total);
    const qint64 sum = figures.Workspaces + figures.Connections + figures.Models + figures.Pipelines + figures.Queries +
                       figures.Snippets + figures.VirtualGroups + figures.PersonalProfile;
    if (sum < figures.Used)
        text += QStringLiteral(" (") + Localization::rsCUIncludingNUnsupported.arg(figures.Used - sum) +
                QStringLiteral(")");
    return text;
}

// Status 1 is almost full and 2 is limit reached. Any other status gives an empty string, which
// RefreshUsageWarning takes as having nothing to say.
QString UsageWarningText(qint32 status, bool publicCloud)
{
    if (status == 1)
        return publicCloud ? Localization::rsCUYourZelmoraCloudStorageIsAlmostFull
                           : Localization::rsCUYourCloudStorageIsAlmostFull;
    if (status == 2)
        return publicCloud ? Localization::rsCUYouHaveReachedYourZelmoraCloudStorageLimit
                           : Localization::rsCUYouHaveReachedYourCloudStorageLimit;
    return {};
}

TCloudUsageFrame::TCloudUsageFrame(QWidget *AOwner) : QWidget(AOwner)
{
    // Work handed over while there is no ThreadCenter is dropped, not run on the calling thread.
    RunWorker = [](std::function<void()> work) {
        if (ThreadCenter)
            ThreadCenter->StartThread(std::move(work));
    };
    // Bands from the top and from the bottom; inside each band the controls
    // stand where SetupControls puts them.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each call appends to the column, so the order of the calls is the order of the bands from
    // top to bottom. Moving a call moves the band on screen.
    const auto band = [this, column] {
        auto *made = new QWidget(this);
        column->addWidget(made);
        return made;
    };
    plTop = band();

    plUserInfo = band();
    imgUserAvatar = new QLabel(plUserInfo);
    imgUserAvatar->setCursor(Qt::PointingHandCursor);
    imgUserAvatar->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenuAvatar = new QMenu(this);
    PopupMenuAvatar->addAction(Localization::rsChooseAvatar, this, [this] { UploadUserAvatar(); });
    PopupMenuAvatar->addAction(Localization::rsRemoveAvatar, this, [this] { RemoveUserAvatar(); });
    connect(imgUserAvatar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuAvatar->popup(imgUserAvatar->mapToGlobal(at)); });
    // A QLabel has no click signal, so the left click is caught in eventFilter; the right click
    // goes through the custom context menu above.
    imgUserAvatar->installEventFilter(this);
    laUserName = new QLabel(plUserInfo);
    laUserID = new QLabel(plUserInfo);
    laHost = new QLabel(plUserInfo);
    imgCloudAvatar = new QLabel(plUserInfo);
    laCloudServerName = new QLabel(plUserInfo);
    laManageAccount = MakeCloudLink(plUserInfo, [this] { OpenManageAccountPage(); });

    plUsageSummary = band();
    laPlanType = new QLabel(QStringLiteral("--"), plUsageSummary);
    // Must stay a TUsageBar: RefreshUsage, UsedBarWidth and UsedBarColour cast plTotalUnit to that
    // type without a check.
    plTotalUnit = new TUsageBar(plUsageSummary);
    laUnitDescription = new QLabel(plUsageSummary);

    plUsageGeneral = new QWidget(this);
    FProjectItem = new TUsageItem(plUsageGeneral);
    FProjectItem->SetTitle(QStringLiteral("--"));
    FProjectItem->SetIcon(QStringLiteral("ZELMORA_CLOUD_PROJECT"));
    // Appending in table order is what lets UsageKind index FKindItems. The project item stays out
    // of the list because it shows its count in the title and has no unit figure.
    for (const UsageItemRow &row : UsageItemRows) {
        auto *item = new TUsageItem(plUsageGeneral);
        item->SetTitle(*row.title);
        item->SetSubtitle(QStringLiteral("--"));
        item->SetIcon(QString::fromLatin1(row.icon));
        FKindItems.append(item);
    }
    column->addWidget(plUsageGeneral);
    MakePersonalProfileSection();
    column->addWidget(plUsagePersonalProfile);
    // Takes up the spare height, which keeps the upgrade and sign-out bands at the bottom edge
    // when the frame grows.
    column->addStretch(1);

    plUpgrade = band();
    imgUpgradeDot = new QLabel(QStringLiteral("\u25CF"), plUpgrade);
    imgUpgradeDot->setAlignment(Qt::AlignCenter);
    // Hidden explicitly, not just through its band, because PlaceUpgradeMessage asks for the dot's
    // own state to decide where the text begins.
    imgUpgradeDot->hide();
    laUpgradeMessage = new QLabel(plUpgrade);
    laUpgradeMessage->setWordWrap(true);
    laUpgradeMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    plUpgrade->hide();

    plBottom = band();
    laSignOut = MakeCloudLink(plBottom, [this] { SignOut(); });

    // The captions come before SetupControls, which sizes the labels to their text.
    laManageAccount->setText(Localization::rsManageAccount);
    laSignOut->setText(Localization::rsSignOut);
    laHost->setText(Localization::rsConnEdHost);
    SetupControls();
}

// Design pixels become screen pixels through the enclosing base form. A frame that has no such
// form above it gets the value back unscaled, so 23 stays 23.
int TCloudUsageFrame::S(int AValue) const
{
    const TBaseForm *form = TImageLoadFunctions::GetParentBaseForm(this);
    return form ? form->ScaleValue(AValue) : AValue;
}

QColor TCloudUsageFrame::GreyTextColour() const
{
    return AppDarkMode() ? QColor(176, 176, 176) : ColorToQColor(clGrayText);
}

// False while no cloud is set, so the constructor's layout pass uses the arrangement without
// server name and host.
bool TCloudUsageFrame::IsPrivateCloud() const { return FCMCloud && FCMCloud->GetObjectType() == PrivateCloud; }

// Runs in the constructor and again in PrepareShow, when the form's scale, the theme and the cloud
// may differ from before. It only assigns sizes, fonts, colours and positions and creates nothing,
// so it can be repeated.
void TCloudUsageFrame::SetupControls()
{
    const bool dark = AppDarkMode();
    plTop->setFixedHeight(S(23));
    plUserInfo->setFixedHeight(S(150));
    plUsageSummary->setFixedHeight(S(73));
    plUpgrade->setFixedHeight(S(64));
    plBottom->setFixedHeight(S(32));

    // Fonts come before positions, because the adjustSize calls further down measure the text in
    // its final font.
    setPointSize(laUserName, 12);
    setPointSize(laUserID, 10);
    setPointSize(laManageAccount, 10);
    setPointSize(laPlanType, 13);
    setTextColour(laUserID, dark ? QColor(176, 176, 176) : ColorToQColor(clBtnShadow));
    setTextColour(laManageAccount, IsPrivateCloud() ? QColor(69, 173, 168) : QColor(58, 173, 218));
    for (QWidget *grey : {static_cast<QWidget *>(laUnitDescription), static_cast<QWidget *>(laSignOut)})
        setTextColour(grey, GreyTextColour());
    setTextColour(imgUpgradeDot, QColor(238, 99, 99));

    // The avatars get their sizes before PlaceHeader, which derives the text column from the
    // user's picture: 36 + 120 + 40 puts it at 196 design pixels.
    imgUserAvatar->setGeometry(S(36), S(3), S(HeaderAvatarSide), S(HeaderAvatarSide));
    imgCloudAvatar->resize(S(CloudAvatarSide), S(CloudAvatarSide));
    PlaceHeader();

    laPlanType->move(S(36), 0);
    laPlanType->adjustSize();
    // Subtracting two scaled values, instead of scaling 620, makes the bar end exactly at S(656)
    // whatever the rounding, which is also where the right-aligned unit description ends.
    plTotalUnit->setGeometry(S(36), bottomOf(laPlanType) + S(18), S(UsageAreaWidth) - S(UsageAreaIndent), S(5));
    PlaceUnitDescription();

    LayoutUsageItems();

    imgUpgradeDot->setGeometry(S(36), 0, S(16), S(16));
    PlaceUpgradeMessage();
    laSignOut->move(S(36), 0);
    laSignOut->adjustSize();
}

// No layout manager handles these labels, so this has to run after each change of their text or
// font. A private cloud shows the server's picture, name and host between the user ID and the
// account link; otherwise those three are hidden and the shorter column starts 31 design pixels
// lower, beside the avatar.
void TCloudUsageFrame::PlaceHeader()
{
    for (QLabel *text : {laUserName, laUserID, laHost, laCloudServerName, laManageAccount})
        text->adjustSize();
    const int left = imgUserAvatar->x() + imgUserAvatar->width() + S(40);
    const bool isPrivate = IsPrivateCloud();
    for (QWidget *part : {static_cast<QWidget *>(imgCloudAvatar), static_cast<QWidget *>(laCloudServerName),
                          static_cast<QWidget *>(laHost)})
        part->setVisible(isPrivate);
    if (isPrivate) {
        laUserName->move(left, 0);
        laUserID->move(left, bottomOf(laUserName) + S(1));
        imgCloudAvatar->move(left, bottomOf(laUserID) + S(11));
        // Centres the server name on the picture and rounds a half pixel down the screen: a
        // picture of 28 and a text of 15 leave 13, and (13 + 1) / 2 = 7. A text taller than the
        // picture gives a negative rest and sticks out above it, by 2 for a rest of -5.
        const int rest = imgCloudAvatar->height() - laCloudServerName->height();
        laCloudServerName->move(imgCloudAvatar->x() + imgCloudAvatar->width() + S(6),
                                imgCloudAvatar->y() + (rest + (rest > 0 ? 1 : 0)) / 2);
        laHost->move(left, bottomOf(imgCloudAvatar) + S(6));
        laManageAccount->move(left, bottomOf(laHost) + S(18));
    } else {
        laUserName->move(left, S(31));
        laUserID->move(left, bottomOf(laUserName) + S(1));
        laManageAccount->move(left, bottomOf(laUserID) + S(15));
    }
}

// Aligns the text's right edge with the end of the bar, so the left edge depends on the text: at
// scale 1 a width of 200 starts at 456. Call it after every setText on this label.
void TCloudUsageFrame::PlaceUnitDescription()
{
    laUnitDescription->adjustSize();
    laUnitDescription->move(S(UsageAreaWidth) - laUnitDescription->width(), bottomOf(plTotalUnit) + S(10));
}

void TCloudUsageFrame::PlaceUpgradeMessage()
{
    // isVisibleTo asks whether the dot would show if its band did. isVisible would be false while
    // plUpgrade is still hidden, and the text would then be placed over the dot. At scale 1 the
    // text starts at 36 + 16 + 8 = 60 with the dot and at 36 without it.
    const int left = imgUpgradeDot->isVisibleTo(plUpgrade) ? imgUpgradeDot->x() + imgUpgradeDot->width() + S(8)
                                                           : imgUpgradeDot->x();
    // The text wraps within what is left of the frame: a frame 700 wide with the dot gives 700 -
    // 60 - 26 = 614. A frame too narrow for the margins gives 0 instead of a negative width.
    laUpgradeMessage->setGeometry(left, 0, qMax(0, width() - left - S(26)), plUpgrade->height());
}

void TCloudUsageFrame::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The warning is the one text placed from the frame's own width; the other hand-placed parts
    // use the fixed design width and need nothing here.
    PlaceUpgradeMessage();
}

int TCloudUsageFrame::UsedBarWidth() const { return static_cast<TUsageBar *>(plTotalUnit)->Used(); }
QColor TCloudUsageFrame::UsedBarColour() const { return static_cast<TUsageBar *>(plTotalUnit)->UsedColour(); }

TCloudUsageFrame::~TCloudUsageFrame()
{
    // The notification centre was given this object as an observer, so it is taken out before the
    // object goes. Steps already queued are stopped by their QPointer, which is null once the
    // frame is destroyed.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    delete FWaitingDialog;
}

// Builds the sync line, the profile items and the first-time offer, and leaves both the offer and
// the whole section hidden. RefreshPersonalProfile later fills in the marks and decides whether
// the offer applies.
void TCloudUsageFrame::MakePersonalProfileSection()
{
    plUsagePersonalProfile = new QWidget(this);
    auto *section = new QVBoxLayout(plUsagePersonalProfile);
    const auto button = [](QWidget *parent, const QString &caption, std::function<void()> run) {
        auto *made = new TCloudButton(parent);
        made->SetButtonStyle(cbsPersonalProfile);
        made->SetCaption(caption);
        made->setFixedSize(120, 25);
        made->setFocusPolicy(Qt::StrongFocus);
        // OnClick passes an object that these buttons do not need, so the wrapper drops it and
        // runs the stored action.
        made->OnClick = [run = std::move(run)](QObject *) { run(); };
        return made;
    };
    auto *syncLine = new QHBoxLayout;
    imgPersonalProfileSync = new QLabel(plUsagePersonalProfile);
    imgPersonalProfileSync->setFixedSize(16, 16);
    laPersonalProfileSync = new QLabel(plUsagePersonalProfile);
    btPersonalProfileManage = button(plUsagePersonalProfile, Localization::rsPPManageSync,
                                     [this] { ManageSyncPersonalProfile(false); });
    syncLine->addWidget(imgPersonalProfileSync);
    syncLine->addWidget(laPersonalProfileSync);
    syncLine->addStretch(1);
    syncLine->addWidget(btPersonalProfileManage);
    section->addLayout(syncLine);

    const auto item = [this](const QString &title, const QString &subtitle, const QString &icon) {
        auto *made = new TUsageItem(plUsagePersonalProfile);
        made->SetTitle(title);
        made->SetSubtitle(subtitle);
        made->SetIcon(icon);
        return made;
    };
    const QString none = QStringLiteral("--");
    FPersonalProfileItem = item(Localization::rsCUPersonalProfile, QString(), QStringLiteral("PERSONAL_PROFILE"));
    FConnectionProfileItem = item(Localization::rsConnEdConnectionProfiles, none, QString());
    FTableProfileItem = item(Localization::rsPPTableProfiles, none, QString());
    FConnectionColorItem = item(Localization::rsPPConnectionColors, QString(), QString());
    FStarredConnectionItem = item(Localization::rsPPStarredConnections, QString(), QString());
    FHiddenConnectionItem = item(Localization::rsPPHiddenConnections, QString(), QString());
    section->addWidget(FPersonalProfileItem);
    auto *kinds = new QHBoxLayout;
    // PersonalProfileItems reads the five member pointers, so this loop has to stay below their
    // creation.
    for (TUsageItem *kind : PersonalProfileItems())
        kinds->addWidget(kind);
    kinds->addStretch(1);
    section->addLayout(kinds);

    plPersonalProfileFirstTime = new QWidget(plUsagePersonalProfile);
    auto *offer = new QVBoxLayout(plPersonalProfileFirstTime);
    auto *picture = new QLabel(plPersonalProfileFirstTime);
    picture->setFixedSize(140, 45);
    LoadImageFromResourceName(this, picture, QStringLiteral("PERSONAL_PROFILE_SYNC"), true, true);
    offer->addWidget(picture, 0, Qt::AlignHCenter);
    auto *laPersonalProfileFirstTime = new QLabel(
        Localization::rsPPSyncYourConnectionProfileTableProfileConnectio, plPersonalProfileFirstTime);
    laPersonalProfileFirstTime->setWordWrap(true);
    laPersonalProfileFirstTime->setAlignment(Qt::AlignCenter);
    offer->addWidget(laPersonalProfileFirstTime);
    auto *choices = new QHBoxLayout;
    // Turning sync on takes the same path as managing it: both open the dialog, where the choice
    // is made. The other button passes true and skips the dialog.
    btPersonalProfileTurnOnSync = button(plPersonalProfileFirstTime, Localization::rsPPTurnOnSync,
                                         [this] { ManageSyncPersonalProfile(false); });
    btPersonalProfileNotNow = button(plPersonalProfileFirstTime, Localization::rsPPNotNow,
                                     [this] { ManageSyncPersonalProfile(true); });
    choices->addStretch(1);
    choices->addWidget(btPersonalProfileTurnOnSync);
    choices->addWidget(btPersonalProfileNotNow);
    choices->addStretch(1);
    offer->addLayout(choices);
    section->addWidget(plPersonalProfileFirstTime);
    plPersonalProfileFirstTime->hide();
    plUsagePersonalProfile->hide();
}

// The order is a contract with RefreshPersonalProfile, which pairs entry i with marks[i], and it
// is also the order from left to right on screen.
QList<TUsageItem *> TCloudUsageFrame::PersonalProfileItems() const
{
    return {FConnectionProfileItem, FTableProfileItem, FConnectionColorItem, FStarredConnectionItem,
            FHiddenConnectionItem};
}

void TCloudUsageFrame::PrepareShow()
{
    if (!FCMCloud)
        return;
    // Kept as the frame's own copy; the notification handlers compare incoming sessions and
    // instances with it.
    FInstanceUUID = FCMCloud->FCloudInstanceUUID_Cache;
    if (NotificationCenter) {
        void *subject = FCMCloud->FCCHandle;
        // These four are registered with this cloud's handle as the subject, and their handlers
        // make no check of their own. The handler name is "On" plus the notification's name, so
        // ZwsSignedIn leads to OnZwsSignedIn and the two must be renamed together.
        for (const char *name : {"ZwsSignedIn", "ZwsSigningOut", "ZwsSignedOut", "ZwsSignOutCancelled"})
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + QLatin1String(name),
                                            QLatin1String(name), subject, nullptr);
        // These five are registered without a subject, so they can concern any cloud. Their
        // handlers therefore compare the session or instance in ccUserInfo with FInstanceUUID
        // before they touch the frame.
        for (const char *name : {"ZwsSignInExpired", "ZwsCloudInstanceInfoChanged", "ZwsUserInfoChanged",
                                 "ZwsUserInfoFetched", "ZwsUserInfoFetchFailed"})
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + QLatin1String(name),
                                            QLatin1String(name), nullptr, nullptr);
    }
    // The theme first: the frame's own colours go over it.
    if (AppDarkMode())
        ApplyDarkThemeToControl(this);
    SetupControls();
    RefreshCloudInfo();
    RefreshAll();
    RefreshPersonalProfile();
    SetUserControlsEnabled(IsSignedIn());
    // Last, because it puts the loading state over what the refreshes have just drawn. When the
    // account is not usable it returns at once and their dashes stay.
    FetchUsage();
}

// Each of the four returns at once while FAuthActionInProgress is set, so a caller that ends a
// sign-out has to clear the flag first. Cloud information and profile sync are not part of this
// and are refreshed separately.
void TCloudUsageFrame::RefreshAll()
{
    RefreshUserInfo();
    RefreshUsageSummary();
    RefreshUsage();
    RefreshUsageWarning();
}

// ---- Account state

QString TCloudUsageFrame::CloudInstanceUUID() const { return FCMCloud ? FCMCloud->FCloudInstanceUUID_Cache : QString(); }

// True also means that CoreFacade and FCMCloud are not null. Callers rely on this and use both
// without testing them again after a positive answer.
bool TCloudUsageFrame::IsSignedIn() const
{
    return CoreFacade && FCMCloud && CoreFacade->zelmoraSyncIsSignedIn(CloudInstanceUUID());
}

// Maintenance and expiry are asked only once the account is known to be signed in, which also
// guarantees the CoreFacade they are called on.
bool TCloudUsageFrame::IsUsageAvailable() const
{
    return IsSignedIn() && !CoreFacade->zelmoraSyncIsUnderMaintenance(CloudInstanceUUID()) &&
           !CoreFacade->zelmoraSyncIsExpired(CloudInstanceUUID());
}

// Copies what the frame shows out of the user's data object in one go. On false none of the
// outputs has been touched, so callers that test the result must not use them then.
bool TCloudUsageFrame::ReadFigures(TCloudUsageFigures &figures, QString &fullName, QString &userID,
                                   QString &avatarPath) const
{
    if (!IsSignedIn())
        return false;
    void *handle = CoreFacade->zelmoraSyncObtainUserData(CloudInstanceUUID());
    if (!handle)
        return false;
    TCMObject user;
    user.FCCHandle = handle;
    // Every property is read between beginReadAccess and endAccess, and the values are copied out,
    // so nothing refers to the data object after the bracket closes. A new return in between would
    // have to end the access first.
    user.beginReadAccess();
    figures.UserUUID = user.GetStringProp(UserUUID);
    userID = user.GetStringProp(UserUserID);
    // trimmed removes the joining space when one of the names is missing. With both missing the
    // result is empty, and RefreshUserInfo shows dashes for it.
    fullName = (user.GetStringProp(UserFirstName) + QLatin1Char(' ') + user.GetStringProp(UserLastName)).trimmed();
    avatarPath = user.GetStringProp(UserAvatarPath);
    figures.Used = user.GetInt64Prop(UserUnitsUsed);
    figures.Total = user.GetInt64Prop(UserUnitsTotal);
    figures.Connections = user.GetInt64Prop(UserUnitsConnections);
    figures.Queries = user.GetInt64Prop(UserUnitsQueries);
    figures.Pipelines = user.GetInt64Prop(UserUnitsPipelines);
    figures.Models = user.GetInt64Prop(UserUnitsModels);
    figures.Workspaces = user.GetInt64Prop(UserUnitsWorkspaces);
    figures.Snippets = user.GetInt64Prop(UserUnitsSnippets);
    figures.VirtualGroups = user.GetInt64Prop(UserUnitsVirtualGroups);
    figures.ConnectionProfiles = user.GetInt64Prop(UserUnitsConnectionProfiles);
    figures.TableProfiles = user.GetInt64Prop(UserUnitsTableProfiles);
    // A total formed here, not a property of its own: 3 connection profiles and 2 table profiles
    // count as 5.
    figures.PersonalProfile = figures.ConnectionProfiles + figures.TableProfiles;
    figures.Status = user.GetIntProp(UserUsageStatus);
    user.endAccess();
    return true;
}

// ---- Refreshes

void TCloudUsageFrame::RefreshCloudInfo()
{
    if (!FCMCloud)
        return;
    setTextColour(laManageAccount, IsPrivateCloud() ? QColor(69, 173, 168) : QColor(58, 173, 218));
    // The default picture is set first and the instance's own one is loaded over it later. If
    // there is no such file, or it cannot be read, the default stays.
    imgCloudAvatar->setPixmap(RoundedPicture(
        LoadScaledResourcePixmap(ObtainThemedResourceName(QStringLiteral("PRIVATE_CLOUD_DEFAULT_CLOUD_AVATAR"),
                                                          AppDarkMode()),
                                 devicePixelRatioF())
            .toImage(),
        imgCloudAvatar->width(), S(CloudAvatarCorner)));
    // Server name, address and picture are asked for private clouds alone, since PlaceHeader hides
    // their labels for the others.
    if (IsPrivateCloud() && CoreFacade) {
        QString company, server;
        CoreFacade->zwsObtainCloudInstanceServerInfo(CloudInstanceUUID(), company, server);
        laCloudServerName->setText(server);
        laHost->setText(Localization::rsConnEdHost + QStringLiteral(": ") + FCMCloud->FHost_Cache +
                        QLatin1Char(':') + QString::number(FCMCloud->FPort_Cache));
        // The picture file the core library keeps for the instance.
        const QString avatar = CoreFacade->zwsObtainCloudInstanceAvatarImagePath(CloudInstanceUUID());
        if (!avatar.isEmpty())
            LoadImageSmoothAsync(avatar, imgCloudAvatar, S(CloudAvatarCorner));
    }
    // After the texts, because the new server name and host change the sizes the header is placed
    // by.
    PlaceHeader();
}

void TCloudUsageFrame::RefreshUserInfo()
{
    // During a sign-out the header keeps what it showed; DoSignedOut clears the flag and
    // refreshes.
    if (FAuthActionInProgress)
        return;
    TCloudUsageFigures figures;
    QString fullName, userID, avatarPath;
    // The default picture until the user's own is read; it stays when the
    // user has none on this computer (a removed one, for instance).
    imgUserAvatar->setPixmap(RoundAvatar(QImage(), imgUserAvatar->width()));
    if (!ReadFigures(figures, fullName, userID, avatarPath)) {
        laUserName->setText(QStringLiteral("--"));
        laUserID->clear();
        PlaceHeader();
        return;
    }
    laUserName->setText(fullName.isEmpty() ? QStringLiteral("--") : fullName);
    laUserID->setText(userID);
    PlaceHeader();
    // A corner radius of half the width makes a circle: 60 for a picture of 120.
    if (!avatarPath.isEmpty())
        LoadImageSmoothAsync(avatarPath, imgUserAvatar, imgUserAvatar->width() / 2.0);
}

void TCloudUsageFrame::RefreshUsageSummary()
{
    if (FAuthActionInProgress)
        return;
    const bool isCloud = FCMCloud && (FCMCloud->GetObjectType() == PublicCloud || IsPrivateCloud());
    // The heading appears under the same conditions as the figures in RefreshUsage, so it does not
    // stand over a row of dashes. It also requires the cloud to be of the public or private type.
    const bool shown = !FUsageActionInProgress && !FFetchFailed && IsUsageAvailable() && isCloud;
    laPlanType->setText(shown ? Localization::rsUsage : QStringLiteral("--"));
    laPlanType->adjustSize();
}

void TCloudUsageFrame::RefreshUsage()
{
    if (FAuthActionInProgress)
        return;
    TCloudUsageFigures figures;
    QString fullName, userID, avatarPath;
    // Evaluated from left to right, so the data object is read only when no fetch is running, the
    // last one did not fail and the account is usable. Everything below the early return can count
    // on filled figures.
    const bool read = !FUsageActionInProgress && !FFetchFailed && IsUsageAvailable() &&
                      ReadFigures(figures, fullName, userID, avatarPath);
    auto *bar = static_cast<TUsageBar *>(plTotalUnit);
    const QString none = QStringLiteral("--");
    if (!read) {
        // Nothing to show until a fetch ends well: only the description says
        // that one is running.
        bar->SetUsed(0, QColor(58, 173, 218));
        laUnitDescription->setText(FUsageActionInProgress ? Localization::rsLoading : none);
        setTextColour(laUnitDescription, GreyTextColour());
        PlaceUnitDescription();
        FProjectItem->SetTitle(none);
        for (TUsageItem *item : std::as_const(FKindItems))
            item->SetSubtitle(none);
        LayoutUsageItems();
        FConnectionProfileItem->SetSubtitle(none);
        FTableProfileItem->SetSubtitle(none);
        plUsagePersonalProfile->hide();
        return;
    }
    // Rounded down to whole pixels: 150 of 200 units on a track of 620 give 465. Above the limit
    // the result exceeds the track, 300 of 200 giving 930, and painting clips it. Testing the
    // total first avoids a division by zero.
    const int used = figures.Used > 0 && figures.Total > 0
                         ? int(std::floor(double(figures.Used) / double(figures.Total) * plTotalUnit->width()))
                         : 0;
    // Blue is the normal bar. Status 2 turns both the bar and the description red, while status 1
    // turns just the bar orange and leaves the text grey.
    QColor barColour(58, 173, 218);
    QColor textColour = GreyTextColour();
    if (figures.Status == 2) {
        barColour = QColor(249, 90, 73);
        textColour = barColour;
    } else if (figures.Status == 1) {
        barColour = QColor(247, 162, 51);
    }
    bar->SetUsed(used, barColour);
    laUnitDescription->setText(UnitDescription(figures));
    setTextColour(laUnitDescription, textColour);
    PlaceUnitDescription();

    // The user's own projects among those the navigator shows (the core
    // library's own list cannot be read here, outside an access bracket);
    // projects that others share with the user are not theirs.
    qsizetype projects = 0;
    // The cast gives null for anything in the list that is not a TCMProject, and such entries are
    // skipped. Ownership is decided by comparing the project's owner with the UUID read from the
    // user's data.
    for (TCMBase *project : CloudProjects(FCMCloud))
        if (auto *cloudProject = dynamic_cast<TCMProject *>(project);
            cloudProject && cloudProject->FCloudOwnerUUID_Cache == figures.UserUUID)
            ++projects;
    FProjectItem->SetTitle(Localization::rsCUYouHaveNProjectS.arg(projects));
    // Must follow UsageKind position by position; a swap here would put one kind's figure under
    // another kind's title without any error.
    const qint64 ordered[] = {figures.Workspaces, figures.Connections, figures.Models,        figures.Pipelines,
                              figures.Queries,    figures.Snippets,    figures.VirtualGroups, figures.PersonalProfile};
    for (int i = 0; i < FKindItems.size(); ++i)
        FKindItems[i]->SetSubtitle(UnitsText(ordered[i]));
    // Runs after the subtitles are set, because the columns are as wide as their items and those
    // are measured anew with the new text.
    LayoutUsageItems();
    FConnectionProfileItem->SetSubtitle(UnitsText(figures.ConnectionProfiles));
    FTableProfileItem->SetSubtitle(UnitsText(figures.TableProfiles));
    plUsagePersonalProfile->hide();
}

void TCloudUsageFrame::RefreshPersonalProfile()
{
    // Marks of connection profiles, table profiles, colours, starred and
    // hidden connections, in the order of PersonalProfileItems.
    bool marks[5] = {};
    // These defaults are also the result when the user is signed out or has no settings object: no
    // mark is on and sync reads as off.
    bool setUp = false;
    const bool signedIn = IsSignedIn();
    TCMCloudPersonalProfileSettings settings;
    // FCMCloud is used only when signedIn is true, which guarantees that it is set. A null handle
    // skips the reading altogether.
    settings.FCCHandle = signedIn ? FCMCloud->FCloudPersonalProfileSettings_Cache : nullptr;
    if (settings.FCCHandle) {
        // The bracket holds read access until the end of this block, so the settings are read
        // inside it and the widgets are updated after it has closed.
        TCMAccessBracket bracket(settings, TCMAccessBracket::Read);
        // Until sync is set up nothing counts as synchronised.
        setUp = settings.EnableSyncSetting();
        if (setUp) {
            marks[0] = settings.SyncServerProfile();
            marks[1] = settings.SyncTableProfile();
            marks[2] = settings.SyncServerColor();
            marks[3] = settings.SyncServerIsStarred();
            marks[4] = settings.SyncServerIsHidden();
        }
    }
    const auto mark = [](bool on) { return on ? QStringLiteral("SYNC_ON_16") : QStringLiteral("SYNC_OFF_16"); };
    // One synchronised kind is enough for the section to say that sync is on. With sync set up but
    // no kind chosen it still says off.
    const bool on = std::any_of(std::begin(marks), std::end(marks), [](bool one) { return one; });
    LoadImageFromResourceName(this, imgPersonalProfileSync, mark(on), true, true);
    laPersonalProfileSync->setText(on ? Localization::rsPPSyncIsOn : Localization::rsPPSyncIsOff);
    const QList<TUsageItem *> items = PersonalProfileItems();
    for (int i = 0; i < items.size(); ++i) {
        items[i]->SetSubIcon(mark(marks[i]));
        items[i]->SetupControls();
    }
    FPersonalProfileItem->SetupControls();
    // The offer is meant for a signed-in user whose settings are not set up yet; it goes once
    // EnableSyncSetting is true, whether or not any kind is synchronised.
    plPersonalProfileFirstTime->setVisible(signedIn && !setUp);
    if (plPersonalProfileFirstTime->isVisibleTo(plUsagePersonalProfile))
        plPersonalProfileFirstTime->raise();
    plUsagePersonalProfile->hide();
}

// Both ways end in the same update by the core library; they differ in who writes the settings.
// Nothing happens without a sign-in and a settings object.
void TCloudUsageFrame::ManageSyncPersonalProfile(bool ANotNow)
{
    if (!IsSignedIn() || !FCMCloud->FCloudPersonalProfileSettings_Cache)
        return;
    if (ANotNow) {
        TCMCloudPersonalProfileSettings settings;
        settings.FCCHandle = FCMCloud->FCloudPersonalProfileSettings_Cache;
        TCMAccessBracket bracket(settings, TCMAccessBracket::ReadWrite);
        // Marks the settings as set up without choosing any kind. RefreshPersonalProfile then
        // stops showing the offer, and the marks keep following the individual settings. The write
        // bracket closes with this block, before the worker starts.
        settings.setEnableSyncSetting(true);
    } else {
        auto *dialog = TBaseForm::Create<TPersonalProfileManageDialog>(window());
        dialog->FCMCloud = FCMCloud;
        dialog->PrepareShow();
        const int result = dialog->ShowModal();
        // Freed before the result is looked at, so that cancelling releases the dialog too.
        dialog->Free();
        if (result != mrOk)
            return;
    }
    SetUserControlsEnabled(false);
    // The worker gets plain copies and does not touch the frame. The guarded pointer is followed
    // only in the queued step, after checking that both the frame and its form still exist.
    void *cloud = FCMCloud->FCCHandle;
    const quint32 formID = FFormID;
    QPointer<TCloudUsageFrame> self(this);
    RunWorker([cloud, formID, self] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncUpdateCloudPersonalProfileSettings(cloud);
        if (ThreadCenter)
            ThreadCenter->Queue([self, formID] {
                if (!self || !IsFormAlive(formID))
                    return;
                self->SetUserControlsEnabled(true);
                self->RefreshUsage();
                self->RefreshPersonalProfile();
            });
    });
}

QList<TUsageItem *> TCloudUsageFrame::UsageItems() const { return QList<TUsageItem *>{FProjectItem} + FKindItems; }

void TCloudUsageFrame::LayoutUsageItems()
{
    // Each item sizes itself here first; the column widths and row heights below are taken from
    // those sizes.
    FProjectItem->SetupControls();
    for (TUsageItem *item : std::as_const(FKindItems))
        item->SetupControls();
    // Two rows of four columns under the project count, each column as wide
    // as its widest item and the room left shared out between them. An
    // instance that keeps no pipelines leaves the last cell of row two empty.
    const auto kind = [this](UsageKind AKind) { return FKindItems[AKind]; };
    const bool pipelines = CoreFacade && FCMCloud &&
                           CoreFacade->zelmoraSyncFeatureIsSupported(CloudInstanceUUID(), AppFeatureCloudPipeline);
    kind(ukPipelines)->setVisible(pipelines);
    // Screen order, which differs from UsageKind. With pipelines they stand under connections and
    // snippets under queries. Without them the second row moves one column to the left, so
    // snippets stand under connections and workspaces have nothing below.
    const QList<TUsageItem *> first = {kind(ukConnections), kind(ukQueries), kind(ukModels), kind(ukWorkspaces)};
    QList<TUsageItem *> second = {kind(ukSnippets), kind(ukVirtualGroups), kind(ukPersonalProfile)};
    if (pipelines)
        second.prepend(kind(ukPipelines));
    QList<QList<TUsageItem *>> columns;
    // second may be one shorter than first, and its length is tested so that the last column then
    // holds a single item.
    for (int c = 0; c < first.size(); ++c)
        columns.append(c < second.size() ? QList<TUsageItem *>{first[c], second[c]} : QList<TUsageItem *>{first[c]});
    QList<int> widths;
    int sum = 0;
    for (const QList<TUsageItem *> &items : columns) {
        int widest = 0;
        for (TUsageItem *item : items)
            widest = qMax(widest, item->width());
        widths.append(widest);
        sum += widest;
    }
    // Four columns have three gaps. Widths adding up to 500 at scale 1 leave 656 - 36 - 500 = 120,
    // so 40 for each gap. Columns wider than the area get a gap of 0 and do not overlap.
    const int gap = qMax(0, (S(UsageAreaWidth) - S(UsageAreaIndent) - sum) / 3);
    FProjectItem->move(S(UsageAreaIndent), 0);
    int left = S(UsageAreaIndent), bottom = FProjectItem->height();
    // Every column starts again at the same top, and bottom keeps the lowest edge of all columns,
    // which gives the area its height.
    for (int c = 0; c < columns.size(); ++c) {
        int top = FProjectItem->height() + S(16);
        for (TUsageItem *item : columns[c]) {
            item->move(left, top);
            top += item->height() + S(16);
            bottom = qMax(bottom, item->y() + item->height());
        }
        left += widths[c] + gap;
    }
    // left has moved one gap too far after the last column, so that gap is taken off: 36 + 500 + 4
    // * 40 - 40 = 656. Columns that need more than the design width widen the area instead of
    // being cut off.
    plUsageGeneral->setFixedSize(qMax(S(UsageAreaWidth), left - gap), bottom + S(8));
}

void TCloudUsageFrame::RefreshUsageWarning()
{
    if (FAuthActionInProgress)
        return;
    // Past this test the account is signed in, so FCMCloud is used below without a null check.
    if (FUsageActionInProgress || !IsUsageAvailable()) {
        plUpgrade->hide();
        return;
    }
    QPalette palette = laUpgradeMessage->palette();
    // A failed fetch comes before any usage warning, since figures from before the failure should
    // not be presented as current. The dot is hidden, so the text starts at the left margin.
    if (FFetchFailed) {
        imgUpgradeDot->hide();
        laUpgradeMessage->setText(
            Localization::rsCloudServiceIsTemporarilyUnavailablePleaseTryA);
        palette.setColor(QPalette::WindowText, QColor(238, 99, 99));
        laUpgradeMessage->setPalette(palette);
        PlaceUpgradeMessage();
        plUpgrade->show();
        return;
    }
    TCloudUsageFigures figures;
    QString fullName, userID, avatarPath;
    ReadFigures(figures, fullName, userID, avatarPath);
    const bool publicCloud = FCMCloud->GetObjectType() == PublicCloud;
    const bool isCloud = publicCloud || FCMCloud->GetObjectType() == PrivateCloud;
    const bool unread = !FCMCloud->FUsageExceedHistoryRead_Cache;
    // Set before PlaceUpgradeMessage, which moves the text to the right when the dot is shown.
    imgUpgradeDot->setVisible(unread);
    QString text;
    // A current warning wins over the history. Only when the status is back to 0 and the history
    // is unread does the earlier warning appear, with the local time it was recorded at in front.
    if (figures.Status == 1 || figures.Status == 2) {
        text = UsageWarningText(figures.Status, publicCloud);
    } else if (figures.Status == 0 && unread) {
        const QString history = UsageWarningText(FCMCloud->UsageExceedHistoryStatusCache(), publicCloud);
        if (!history.isEmpty())
            text = QStringLiteral("(") +
                   QDateTime::fromSecsSinceEpoch(FCMCloud->FUsageExceedHistoryUnixTimestamp_Cache, Qt::UTC)
                       .toLocalTime()
                       .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                   QStringLiteral(") ") + history;
    }
    // The normal colour is set every time because a failed fetch may have left the label red.
    palette.setColor(QPalette::WindowText, AppDarkMode() ? QColor(240, 240, 240) : ColorToQColor(clWindowText));
    laUpgradeMessage->setPalette(palette);
    laUpgradeMessage->setText(text);
    PlaceUpgradeMessage();
    plUpgrade->setVisible(isCloud && !text.isEmpty());
}

void TCloudUsageFrame::FetchUsage()
{
    if (!IsUsageAvailable())
        return;
    // Set before the refreshes, which would otherwise draw figures instead of the loading text,
    // and before the request, so that an answer cannot arrive ahead of it. DoUserInfoFetched
    // clears it whether the fetch succeeds or fails.
    FUsageActionInProgress = true;
    RefreshUsageSummary();
    RefreshUsage();
    RefreshUsageWarning();
    // Returns no result here; the outcome arrives as ZwsUserInfoFetched or ZwsUserInfoFetchFailed.
    CoreFacade->zelmoraSyncFetchUserInfoAndQuotaAsync(CloudInstanceUUID());
}

// Disabling the two bands disables the widgets in them: avatar, account link and sign-out link.
// This is what keeps a second action from being started while one is running.
void TCloudUsageFrame::SetUserControlsEnabled(bool enabled)
{
    plUserInfo->setEnabled(enabled);
    plBottom->setEnabled(enabled);
}

void TCloudUsageFrame::LoadImageSmoothAsync(const QString &APath, QLabel *ATarget, qreal ARadius)
{
    if (!ATarget)
        return;
    const quint32 formID = FFormID;
    // The size is read here because widgets must not be touched from the worker. The worker itself
    // stays with QImage, which can be used outside the GUI thread; the pixmap is set in the queued
    // step.
    const int side = ATarget->height();
    QPointer<QLabel> target(ATarget);
    RunWorker([APath, formID, target, side, ARadius] {
        QImage picture;
        const bool loaded = picture.load(APath) && !picture.isNull();
        // Scales until the shorter side fills the square: a 300 x 200 picture for a side of 120
        // becomes 180 x 120, leaving no empty strip.
        if (loaded)
            picture = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        if (!ThreadCenter)
            return;
        ThreadCenter->Queue([target, formID, loaded, picture, side, ARadius] {
            // A picture that cannot be read leaves the one shown.
            if (target && loaded && IsFormAlive(formID))
                target->setPixmap(RoundedPicture(picture, side, ARadius));
        });
    });
}

// ---- Actions

bool TCloudUsageFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The label is disabled along with its band, so a click while an action is running starts no
    // second upload. Returning true ends the handling of this click.
    if (watched == imgUserAvatar && event->type() == QEvent::MouseButtonRelease && imgUserAvatar->isEnabled() &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        UploadUserAvatar();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The file lies beside the user's avatar in the core library's folder and has a fixed name, so a
// later upload reuses the path. The result is empty when the core gives no avatar path.
QString TCloudUsageFrame::AvatarTempPath() const
{
    // The fixed cache folder of the signed-in user, never a folder the user
    // or the server names.
    const QString avatar = CoreFacade ? CoreFacade->zelmoraSyncObtainUserAvatarImagePath(CloudInstanceUUID()) : QString();
    if (avatar.isEmpty())
        return {};
    return QFileInfo(avatar).absolutePath() + QStringLiteral("/userIconTemp.png");
}

void TCloudUsageFrame::UploadUserAvatar()
{
    if (!IsSignedIn())
        return;
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                        Localization::rsCUPicturesPngJpegJpgBmpGif);
    if (chosen.isEmpty())
        return;
    // Asked after the file dialog, because the sign-in may have ended while it was open. An empty
    // path is then reported instead of writing a file nowhere.
    const QString target = AvatarTempPath();
    if (target.isEmpty()) {
        ShowErrorMessage(Localization::rsTheAvatarCannotBeChangedWhileTheAccountIsNotSi);
        return;
    }
    QString error;
    if (!PrepareAvatarFile(chosen, target, error)) {
        // A failed preparation may have left part of the file behind, so it is removed before the
        // message is shown.
        QFile::remove(target);
        ShowErrorMessage(error);
        return;
    }
    SetUserControlsEnabled(false);
    // The worker works on copies of the instance ID and the path, so it can finish the upload and
    // clean up even if the frame has been closed meanwhile.
    const QString instance = CloudInstanceUUID();
    const quint32 formID = FFormID;
    QPointer<TCloudUsageFrame> self(this);
    RunWorker([instance, target, formID, self] {
        const bool uploaded = CoreFacade && CoreFacade->zelmoraSyncUpdateUserAvatar(instance, target, nullptr);
        // The temporary file goes whatever became of the upload or the window.
        QFile::remove(target);
        if (ThreadCenter)
            ThreadCenter->Queue([self, formID, uploaded] {
                if (!self || !IsFormAlive(formID))
                    return;
                self->SetUserControlsEnabled(true);
                if (uploaded)
                    self->RefreshUserInfo();
                else
                    ShowErrorMessage(Localization::rsTheAvatarCouldNotBeUploaded);
            });
    });
}

// The counterpart of UploadUserAvatar, without a file. After a removal RefreshUserInfo puts the
// default picture back; after a failure the controls are merely enabled again.
void TCloudUsageFrame::RemoveUserAvatar()
{
    if (!IsSignedIn())
        return;
    SetUserControlsEnabled(false);
    const QString instance = CloudInstanceUUID();
    const quint32 formID = FFormID;
    QPointer<TCloudUsageFrame> self(this);
    RunWorker([instance, formID, self] {
        const bool removed = CoreFacade && CoreFacade->zelmoraSyncDeleteUserAvatar(instance, nullptr);
        if (ThreadCenter)
            ThreadCenter->Queue([self, formID, removed] {
                if (!self || !IsFormAlive(formID))
                    return;
                self->SetUserControlsEnabled(true);
                if (removed)
                    self->RefreshUserInfo();
            });
    });
}

void TCloudUsageFrame::OpenManageAccountPage()
{
    if (IsSignedIn())
        OpenCloudURL(this, CoreFacade->zwsObtainCloudInstanceWebURL(CloudInstanceUUID()));
}

// Only sends the request. FAuthActionInProgress is set later, when ZwsSigningOut arrives, so until
// then the disabled controls are what prevents a second click. They are enabled again by a
// cancelled sign-out or the next sign-in.
void TCloudUsageFrame::SignOut()
{
    if (FAuthActionInProgress || !IsSignedIn())
        return;
    SetUserControlsEnabled(false);
    void *cloud = FCMCloud->FCCHandle;
    RunWorker([cloud] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncSignOut(cloud, cloud);
    });
}

// Does nothing once the account is signed out, which allows DoSigningOut to call it after every
// ending of the dialog.
void TCloudUsageFrame::SignOutCancel()
{
    if (!IsSignedIn())
        return;
    void *cloud = FCMCloud->FCCHandle;
    RunWorker([cloud] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncCancelSignOut(cloud);
    });
}

// ---- Notifications

void TCloudUsageFrame::DoSigningOut()
{
    // Set before the dialog opens: its event loop lets other queued steps run, and their refreshes
    // must leave the frame alone while the sign-out is pending.
    FAuthActionInProgress = true;
    delete FWaitingDialog;
    auto *dialog = new TCloudWaitingDialog(Localization::rsSigningOut, Localization::rsWaitingSyncToComplete);
    FWaitingDialog = dialog;
    // Waits here while the dialog is open. DoSignedOut or DoSignOutCancelled runs from within this
    // call and closes the dialog through FWaitingDialog, which is why the member is set first.
    dialog->RunModal();
    // Every ending counts as a cancel; it sends nothing once signed out.
    SignOutCancel();
}

void TCloudUsageFrame::DoSignedOut()
{
    // Cleared first, otherwise every part of RefreshAll would return at once and the old account
    // would stay on screen. Being signed out then turns the name and the figures into dashes.
    FAuthActionInProgress = false;
    SetUserControlsEnabled(false);
    RefreshAll();
    RefreshPersonalProfile();
    if (FWaitingDialog)
        FWaitingDialog->CloseByOutcome();
}

// The account is still signed in, so what is shown remains valid and only the controls are given
// back.
void TCloudUsageFrame::DoSignOutCancelled()
{
    FAuthActionInProgress = false;
    SetUserControlsEnabled(true);
    if (FWaitingDialog)
        FWaitingDialog->CloseByOutcome();
}

void TCloudUsageFrame::DoUserInfoFetched(bool failed)
{
    // Both flags are settled before the refresh, which reads them to choose between figures,
    // dashes and the error line. The callback is optional and is called after a failed fetch as
    // well.
    FUsageActionInProgress = false;
    FFetchFailed = failed;
    RefreshAll();
    if (OnUserInfoArrived)
        OnUserInfoArrived();
}

// Carries a notification over to the queue, so that the handlers do not change widgets from
// whatever thread called them. The step is dropped when the frame or its form is gone by the time
// it runs, and also when there is no ThreadCenter.
void TCloudUsageFrame::QueueStep(std::function<void(TCloudUsageFrame *)> step)
{
    if (!ThreadCenter)
        return;
    const quint32 formID = FFormID;
    QPointer<TCloudUsageFrame> self(this);
    ThreadCenter->Queue([formID, self, step = std::move(step)] {
        if (self && IsFormAlive(formID))
            step(self);
    });
}

// The session is resolved during the notification and not passed on, so the queued step does not
// depend on the pointer staying valid. Sessions of other instances end here.
void TCloudUsageFrame::QueueForSession(void *session, std::function<void(TCloudUsageFrame *)> step)
{
    if (!session || !CoreFacade)
        return;
    if (CoreFacade->zwsObtainCloudInstanceUUIDOfSignInSession(session) == FInstanceUUID)
        QueueStep(std::move(step));
}

void TCloudUsageFrame::OnZwsSignedIn(QObject *, const QString &, void *, void *, void *)
{
    // The stored data is drawn first and the controls enabled, then FetchUsage asks for fresh
    // figures and shows the loading text if the account is usable.
    QueueStep([](TCloudUsageFrame *frame) {
        frame->RefreshAll();
        frame->RefreshPersonalProfile();
        frame->SetUserControlsEnabled(true);
        frame->FetchUsage();
        frame->repaint();
    });
}

void TCloudUsageFrame::OnZwsSigningOut(QObject *, const QString &, void *, void *, void *)
{
    // Queuing matters here in particular: DoSigningOut opens a modal dialog, and running it
    // directly would hold up the notification's sender until the dialog closed.
    QueueStep([](TCloudUsageFrame *frame) { frame->DoSigningOut(); });
}

void TCloudUsageFrame::OnZwsSignedOut(QObject *, const QString &, void *, void *, void *)
{
    QueueStep([](TCloudUsageFrame *frame) { frame->DoSignedOut(); });
}

void TCloudUsageFrame::OnZwsSignOutCancelled(QObject *, const QString &, void *, void *, void *)
{
    QueueStep([](TCloudUsageFrame *frame) { frame->DoSignOutCancelled(); });
}

void TCloudUsageFrame::OnZwsSignInExpired(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // An expired sign-in makes IsUsageAvailable false, so these two refreshes show dashes and hide
    // the warning. The name and avatar are left as they are.
    QueueForSession(ccUserInfo, [](TCloudUsageFrame *frame) {
        frame->SetUserControlsEnabled(false);
        frame->RefreshUsage();
        frame->RefreshUsageWarning();
    });
}

void TCloudUsageFrame::OnZwsCloudInstanceInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // Here ccUserInfo is the instance's UUID as UTF-8 text, not a session as in the handlers
    // around it. It is compared at once and the queued step does not use it.
    if (ccUserInfo && QString::fromUtf8(static_cast<const char *>(ccUserInfo)) == FInstanceUUID)
        QueueStep([](TCloudUsageFrame *frame) {
            frame->RefreshCloudInfo();
            // The instance's facts say whether it keeps pipelines.
            frame->LayoutUsageItems();
        });
}

void TCloudUsageFrame::OnZwsUserInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // The user's data has already changed in the core library, so it is read again without
    // starting a fetch. A fetch that is running keeps its loading text until its own notification
    // arrives.
    QueueForSession(ccUserInfo, [](TCloudUsageFrame *frame) {
        frame->RefreshAll();
        if (frame->OnUserInfoArrived)
            frame->OnUserInfoArrived();
    });
}

void TCloudUsageFrame::OnZwsUserInfoFetched(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    QueueForSession(ccUserInfo, [](TCloudUsageFrame *frame) { frame->DoUserInfoFetched(false); });
}

void TCloudUsageFrame::OnZwsUserInfoFetchFailed(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    QueueForSession(ccUserInfo, [](TCloudUsageFrame *frame) { frame->DoUserInfoFetched(true); });
}
