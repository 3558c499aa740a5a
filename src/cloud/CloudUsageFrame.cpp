#include "CloudUsageFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMProject.h"
#include "CONotificationCenter.h"
#include "AvatarPicture.h"
#include "CloudButton.h"
#include "CloudLinks.h"
#include "CloudWaitingDialog.h"
#include "DarkTheme.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "PersonalProfileManageDialog.h"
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
#include <QVBoxLayout>

#include <algorithm>

using namespace libkorInterface;

namespace {

// Properties of the signed-in user's data object.
enum : qint32 {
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

constexpr int AvatarSize = 64;

// The usage items by kind, in the order of TCloudUsageFigures' units.
struct UsageItemRow {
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
enum UsageKind { ukWorkspaces, ukConnections, ukModels, ukPipelines, ukQueries, ukSnippets, ukVirtualGroups,
                 ukPersonalProfile };

// The width the items are laid out in, and the indent of the first column.
constexpr int UsageAreaWidth = 656;
constexpr int UsageAreaIndent = 36;


// The picture as a disc of side size.
QPixmap discOf(const QImage &picture, int size)
{
    QPixmap disc(size, size);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(0, 0, size, size);
    painter.setClipPath(circle);
    painter.drawImage(QRect(0, 0, size, size), picture);
    return disc;
}

// The thin bar of units used: a share of its width in the status colour.
class TUsageBar : public QWidget {
public:
    using QWidget::QWidget;
    void SetShare(double share, const QColor &colour)
    {
        FShare = qBound(0.0, share, 1.0);
        FColour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppDarkMode() ? QColor(80, 80, 80) : QColor(225, 225, 225));
        painter.fillRect(QRect(0, 0, int(width() * FShare), height()), FColour);
    }

private:
    double FShare = 0;
    QColor FColour;
};

QImage defaultAvatar()
{
    QImage picture(AvatarSize, AvatarSize, QImage::Format_ARGB32);
    picture.fill(QColor(180, 190, 198));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(AvatarSize / 2.0, AvatarSize * 0.38), AvatarSize * 0.18, AvatarSize * 0.18);
    painter.drawEllipse(QPointF(AvatarSize / 2.0, AvatarSize * 0.95), AvatarSize * 0.34, AvatarSize * 0.3);
    return picture;
}

} // namespace

QString UnitsText(qint64 units)
{
    return QString::number(qint32(units)) + QLatin1Char(' ') +
           (qint32(units) <= 1 ? Localization::rsUnit : Localization::rsUnits);
}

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
    RunWorker = [](std::function<void()> work) {
        if (ThreadCenter)
            ThreadCenter->StartThread(std::move(work));
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 23, 24, 8);

    plUserInfo = new QWidget(this);
    auto *user = new QHBoxLayout(plUserInfo);
    imgUserAvatar = new QLabel(plUserInfo);
    imgUserAvatar->setFixedSize(AvatarSize, AvatarSize);
    imgUserAvatar->setCursor(Qt::PointingHandCursor);
    imgUserAvatar->setToolTip(Localization::rsChooseAvatar);
    imgUserAvatar->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenuAvatar = new QMenu(this);
    PopupMenuAvatar->addAction(Localization::rsChooseAvatar2, this, [this] { UploadUserAvatar(); });
    PopupMenuAvatar->addAction(Localization::rsRemoveAvatar, this, [this] { RemoveUserAvatar(); });
    connect(imgUserAvatar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuAvatar->popup(imgUserAvatar->mapToGlobal(at)); });
    imgUserAvatar->installEventFilter(this);
    user->addWidget(imgUserAvatar);
    auto *names = new QVBoxLayout;
    laUserName = new QLabel(plUserInfo);
    QFont big = laUserName->font();
    big.setPointSize(14);
    laUserName->setFont(big);
    laUserID = new QLabel(plUserInfo);
    laHost = new QLabel(plUserInfo);
    laManageAccount = MakeCloudLink(plUserInfo, [this] { OpenManageAccountPage(); });
    names->addWidget(laUserName);
    names->addWidget(laUserID);
    names->addWidget(laHost);
    names->addWidget(laManageAccount);
    user->addLayout(names, 1);
    column->addWidget(plUserInfo);

    auto *summary = new QVBoxLayout;
    laPlanType = new QLabel(this);
    QFont heading = laPlanType->font();
    heading.setBold(true);
    laPlanType->setFont(heading);
    summary->addWidget(laPlanType);
    plTotalUnit = new TUsageBar(this);
    plTotalUnit->setFixedHeight(6);
    summary->addWidget(plTotalUnit);
    laUnitDescription = new QLabel(this);
    summary->addWidget(laUnitDescription);
    column->addLayout(summary);

    plUsageGeneral = new QWidget(this);
    FProjectItem = new TUsageItem(plUsageGeneral);
    FProjectItem->SetTitle(QStringLiteral("--"));
    FProjectItem->SetIcon(QStringLiteral("ZELMORA_CLOUD_PROJECT"));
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
    column->addStretch(1);

    plUpgrade = new QWidget(this);
    auto *upgrade = new QHBoxLayout(plUpgrade);
    imgUpgradeDot = new QLabel(QStringLiteral("\u25CF"), plUpgrade);
    QPalette red = imgUpgradeDot->palette();
    red.setColor(QPalette::WindowText, QColor(238, 99, 99));
    imgUpgradeDot->setPalette(red);
    laUpgradeMessage = new QLabel(plUpgrade);
    laUpgradeMessage->setWordWrap(true);
    upgrade->addWidget(imgUpgradeDot);
    upgrade->addWidget(laUpgradeMessage, 1);
    plUpgrade->hide();
    column->addWidget(plUpgrade);

    plBottom = new QWidget(this);
    auto *bottom = new QHBoxLayout(plBottom);
    laSignOut = MakeCloudLink(plBottom, [this] { SignOut(); });
    bottom->addWidget(laSignOut);
    bottom->addStretch();
    column->addWidget(plBottom);

    laManageAccount->setText(Localization::rsManageAccount);
    laSignOut->setText(Localization::rsSignOut);
    for (QLabel *link : {laManageAccount, laSignOut}) {
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, QColor(58, 173, 218));
        link->setPalette(palette);
    }
}

TCloudUsageFrame::~TCloudUsageFrame()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    delete FWaitingDialog;
}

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

QList<TUsageItem *> TCloudUsageFrame::PersonalProfileItems() const
{
    return {FConnectionProfileItem, FTableProfileItem, FConnectionColorItem, FStarredConnectionItem,
            FHiddenConnectionItem};
}

void TCloudUsageFrame::PrepareShow()
{
    if (!FCMCloud)
        return;
    FInstanceUUID = FCMCloud->FCloudInstanceUUID_Cache;
    if (NotificationCenter) {
        void *subject = FCMCloud->FCCHandle;
        for (const char *name : {"ZwsSignedIn", "ZwsSigningOut", "ZwsSignedOut", "ZwsSignOutCancelled"})
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + QLatin1String(name),
                                            QLatin1String(name), subject, nullptr);
        for (const char *name : {"ZwsSignInExpired", "ZwsCloudInstanceInfoChanged", "ZwsUserInfoChanged",
                                 "ZwsUserInfoFetched", "ZwsUserInfoFetchFailed"})
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + QLatin1String(name),
                                            QLatin1String(name), nullptr, nullptr);
    }
    RefreshCloudInfo();
    RefreshAll();
    RefreshPersonalProfile();
    SetUserControlsEnabled(IsSignedIn());
    FetchUsage();
}

void TCloudUsageFrame::RefreshAll()
{
    RefreshUserInfo();
    RefreshUsageSummary();
    RefreshUsage();
    RefreshUsageWarning();
}

// ---- Account state

QString TCloudUsageFrame::CloudInstanceUUID() const { return FCMCloud ? FCMCloud->FCloudInstanceUUID_Cache : QString(); }

bool TCloudUsageFrame::IsSignedIn() const
{
    return CoreFacade && FCMCloud && CoreFacade->zelmoraSyncIsSignedIn(CloudInstanceUUID());
}

bool TCloudUsageFrame::IsUsageAvailable() const
{
    return IsSignedIn() && !CoreFacade->zelmoraSyncIsUnderMaintenance(CloudInstanceUUID()) &&
           !CoreFacade->zelmoraSyncIsExpired(CloudInstanceUUID());
}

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
    user.beginReadAccess();
    figures.UserUUID = user.GetStringProp(UserUUID);
    userID = user.GetStringProp(UserUserID);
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
    const bool isPrivate = FCMCloud->GetObjectType() == PrivateCloud;
    laHost->setVisible(isPrivate);
    if (isPrivate)
        laHost->setText(Localization::rsConnEdHost + QStringLiteral(": ") + FCMCloud->FHost_Cache + QLatin1Char(':') +
                        QString::number(FCMCloud->FPort_Cache));
}

void TCloudUsageFrame::RefreshUserInfo()
{
    if (FAuthActionInProgress)
        return;
    TCloudUsageFigures figures;
    QString fullName, userID, avatarPath;
    imgUserAvatar->setPixmap(discOf(defaultAvatar(), AvatarSize));
    if (!ReadFigures(figures, fullName, userID, avatarPath)) {
        laUserName->setText(QStringLiteral("--"));
        laUserID->clear();
        return;
    }
    laUserName->setText(fullName.isEmpty() ? QStringLiteral("--") : fullName);
    laUserID->setText(userID);
    if (!avatarPath.isEmpty())
        LoadAvatarAsync(avatarPath);
}

void TCloudUsageFrame::RefreshUsageSummary()
{
    if (FAuthActionInProgress)
        return;
    TCloudUsageFigures figures;
    QString fullName, userID, avatarPath;
    const bool read = IsUsageAvailable() && ReadFigures(figures, fullName, userID, avatarPath);
    if (!read || FFetchFailed) {
        laPlanType->setText(QStringLiteral("--"));
        laUnitDescription->setText(QStringLiteral("--"));
        static_cast<TUsageBar *>(plTotalUnit)->SetShare(0, QColor());
        return;
    }
    laPlanType->setText(Localization::rsUsage);
    if (FUsageActionInProgress) {
        laUnitDescription->setText(Localization::rsLoading);
        return;
    }
    laUnitDescription->setText(UnitDescription(figures));
    QColor bar(58, 173, 218);
    if (figures.Status == 2)
        bar = QColor(249, 90, 73);
    else if (figures.Status == 1)
        bar = QColor(247, 162, 51);
    // No total, no bar: the text still gives the figures as read.
    static_cast<TUsageBar *>(plTotalUnit)
        ->SetShare(figures.Total > 0 ? double(figures.Used) / double(figures.Total) : 0.0, bar);
}

void TCloudUsageFrame::RefreshUsage()
{
    if (FAuthActionInProgress)
        return;
    TCloudUsageFigures figures;
    QString fullName, userID, avatarPath;
    const bool read = IsUsageAvailable() && !FFetchFailed && ReadFigures(figures, fullName, userID, avatarPath);
    const qint64 ordered[] = {figures.Workspaces, figures.Connections, figures.Models,        figures.Pipelines,
                              figures.Queries,    figures.Snippets,    figures.VirtualGroups, figures.PersonalProfile};
    for (int i = 0; i < FKindItems.size(); ++i)
        FKindItems[i]->SetSubtitle(!read                    ? QStringLiteral("--")
                                   : FUsageActionInProgress ? Localization::rsLoading
                                                            : UnitsText(ordered[i]));
    // The user's own projects among those the navigator shows (the core
    // library's own list cannot be read here, outside an access bracket);
    // projects that others share with the user are not theirs.
    qsizetype projects = 0;
    if (read)
        for (TCMBase *project : CloudProjects(FCMCloud))
            if (auto *cloudProject = dynamic_cast<TCMProject *>(project);
                cloudProject && cloudProject->FCloudOwnerUUID_Cache == figures.UserUUID)
                ++projects;
    FProjectItem->SetTitle(read ? Localization::rsCUYouHaveNProjectS.arg(projects) : QStringLiteral("--"));
    LayoutUsageItems();
    FConnectionProfileItem->SetSubtitle(read && !FUsageActionInProgress ? UnitsText(figures.ConnectionProfiles)
                                                                        : QStringLiteral("--"));
    FTableProfileItem->SetSubtitle(read && !FUsageActionInProgress ? UnitsText(figures.TableProfiles)
                                                                   : QStringLiteral("--"));
    plUsagePersonalProfile->hide();
}

void TCloudUsageFrame::RefreshPersonalProfile()
{
    // Marks of connection profiles, table profiles, colours, starred and
    // hidden connections, in the order of PersonalProfileItems.
    bool marks[5] = {};
    bool setUp = false;
    const bool signedIn = IsSignedIn();
    TCMCloudPersonalProfileSettings settings;
    settings.FCCHandle = signedIn ? FCMCloud->FCloudPersonalProfileSettings_Cache : nullptr;
    if (settings.FCCHandle) {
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
    const bool on = std::any_of(std::begin(marks), std::end(marks), [](bool one) { return one; });
    LoadImageFromResourceName(this, imgPersonalProfileSync, mark(on), true, true);
    laPersonalProfileSync->setText(on ? Localization::rsPPSyncIsOn : Localization::rsPPSyncIsOff);
    const QList<TUsageItem *> items = PersonalProfileItems();
    for (int i = 0; i < items.size(); ++i) {
        items[i]->SetSubIcon(mark(marks[i]));
        items[i]->SetupControls();
    }
    FPersonalProfileItem->SetupControls();
    plPersonalProfileFirstTime->setVisible(signedIn && !setUp);
    if (plPersonalProfileFirstTime->isVisibleTo(plUsagePersonalProfile))
        plPersonalProfileFirstTime->raise();
    plUsagePersonalProfile->hide();
}

void TCloudUsageFrame::ManageSyncPersonalProfile(bool ANotNow)
{
    if (!IsSignedIn() || !FCMCloud->FCloudPersonalProfileSettings_Cache)
        return;
    if (ANotNow) {
        TCMCloudPersonalProfileSettings settings;
        settings.FCCHandle = FCMCloud->FCloudPersonalProfileSettings_Cache;
        TCMAccessBracket bracket(settings, TCMAccessBracket::ReadWrite);
        settings.setEnableSyncSetting(true);
    } else {
        auto *dialog = TBaseForm::Create<TPersonalProfileManageDialog>(window());
        dialog->FCMCloud = FCMCloud;
        dialog->PrepareShow();
        const int result = dialog->ShowModal();
        dialog->Free();
        if (result != mrOk)
            return;
    }
    SetUserControlsEnabled(false);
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
    const QList<TUsageItem *> first = {kind(ukConnections), kind(ukQueries), kind(ukModels), kind(ukWorkspaces)};
    QList<TUsageItem *> second = {kind(ukSnippets), kind(ukVirtualGroups), kind(ukPersonalProfile)};
    if (pipelines)
        second.prepend(kind(ukPipelines));
    QList<QList<TUsageItem *>> columns;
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
    const int gap = qMax(0, (UsageAreaWidth - UsageAreaIndent - sum) / 3);
    FProjectItem->move(UsageAreaIndent, 0);
    int left = UsageAreaIndent, bottom = FProjectItem->height();
    for (int c = 0; c < columns.size(); ++c) {
        int top = FProjectItem->height() + 16;
        for (TUsageItem *item : columns[c]) {
            item->move(left, top);
            top += item->height() + 16;
            bottom = qMax(bottom, item->y() + item->height());
        }
        left += widths[c] + gap;
    }
    plUsageGeneral->setFixedSize(qMax(UsageAreaWidth, left - gap), bottom + 8);
}

void TCloudUsageFrame::RefreshUsageWarning()
{
    if (FAuthActionInProgress)
        return;
    if (FUsageActionInProgress || !IsUsageAvailable()) {
        plUpgrade->hide();
        return;
    }
    QPalette palette = laUpgradeMessage->palette();
    if (FFetchFailed) {
        imgUpgradeDot->hide();
        laUpgradeMessage->setText(
            Localization::rsCloudServiceIsTemporarilyUnavailablePleaseTryA);
        palette.setColor(QPalette::WindowText, QColor(238, 99, 99));
        laUpgradeMessage->setPalette(palette);
        plUpgrade->show();
        return;
    }
    TCloudUsageFigures figures;
    QString fullName, userID, avatarPath;
    ReadFigures(figures, fullName, userID, avatarPath);
    const bool publicCloud = FCMCloud->GetObjectType() == PublicCloud;
    const bool isCloud = publicCloud || FCMCloud->GetObjectType() == PrivateCloud;
    const bool unread = !FCMCloud->FUsageExceedHistoryRead_Cache;
    imgUpgradeDot->setVisible(unread);
    QString text;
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
    palette.setColor(QPalette::WindowText, AppDarkMode() ? QColor(240, 240, 240) : this->palette().color(QPalette::WindowText));
    laUpgradeMessage->setPalette(palette);
    laUpgradeMessage->setText(text);
    plUpgrade->setVisible(isCloud && !text.isEmpty());
}

void TCloudUsageFrame::FetchUsage()
{
    if (!IsUsageAvailable())
        return;
    FUsageActionInProgress = true;
    RefreshUsageSummary();
    RefreshUsage();
    RefreshUsageWarning();
    CoreFacade->zelmoraSyncFetchUserInfoAndQuotaAsync(CloudInstanceUUID());
}

void TCloudUsageFrame::SetUserControlsEnabled(bool enabled)
{
    plUserInfo->setEnabled(enabled);
    plBottom->setEnabled(enabled);
}

void TCloudUsageFrame::LoadAvatarAsync(const QString &path)
{
    const quint32 formID = FFormID;
    QPointer<TCloudUsageFrame> self(this);
    RunWorker([path, formID, self] {
        QImage picture;
        const bool loaded = picture.load(path);
        if (!ThreadCenter)
            return;
        ThreadCenter->Queue([self, formID, loaded, picture] {
            // A picture that cannot be read leaves the default one.
            if (self && loaded && IsFormAlive(formID))
                self->imgUserAvatar->setPixmap(discOf(picture, AvatarSize));
        });
    });
}

// ---- Actions

bool TCloudUsageFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgUserAvatar && event->type() == QEvent::MouseButtonRelease && imgUserAvatar->isEnabled() &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        UploadUserAvatar();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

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
    const QString target = AvatarTempPath();
    if (target.isEmpty()) {
        ShowErrorMessage(Localization::rsTheAvatarCannotBeChangedWhileTheAccountIsNotSi);
        return;
    }
    QString error;
    if (!PrepareAvatarFile(chosen, target, error)) {
        QFile::remove(target);
        ShowErrorMessage(error);
        return;
    }
    SetUserControlsEnabled(false);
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
    FAuthActionInProgress = true;
    delete FWaitingDialog;
    auto *dialog = new TCloudWaitingDialog(Localization::rsSigningOut, Localization::rsWaitingSyncToComplete);
    FWaitingDialog = dialog;
    dialog->RunModal();
    // Every ending counts as a cancel; it sends nothing once signed out.
    SignOutCancel();
}

void TCloudUsageFrame::DoSignedOut()
{
    FAuthActionInProgress = false;
    SetUserControlsEnabled(false);
    RefreshAll();
    RefreshPersonalProfile();
    if (FWaitingDialog)
        FWaitingDialog->CloseByOutcome();
}

void TCloudUsageFrame::DoSignOutCancelled()
{
    FAuthActionInProgress = false;
    SetUserControlsEnabled(true);
    if (FWaitingDialog)
        FWaitingDialog->CloseByOutcome();
}

void TCloudUsageFrame::DoUserInfoFetched(bool failed)
{
    FUsageActionInProgress = false;
    FFetchFailed = failed;
    RefreshAll();
}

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

void TCloudUsageFrame::QueueForSession(void *session, std::function<void(TCloudUsageFrame *)> step)
{
    if (!session || !CoreFacade)
        return;
    if (CoreFacade->zwsObtainCloudInstanceUUIDOfSignInSession(session) == FInstanceUUID)
        QueueStep(std::move(step));
}

void TCloudUsageFrame::OnZwsSignedIn(QObject *, const QString &, void *, void *, void *)
{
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
    QueueForSession(ccUserInfo, [](TCloudUsageFrame *frame) {
        frame->SetUserControlsEnabled(false);
        frame->RefreshUsage();
        frame->RefreshUsageWarning();
    });
}

void TCloudUsageFrame::OnZwsCloudInstanceInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (ccUserInfo && QString::fromUtf8(static_cast<const char *>(ccUserInfo)) == FInstanceUUID)
        QueueStep([](TCloudUsageFrame *frame) {
            frame->RefreshCloudInfo();
            // The instance's facts say whether it keeps pipelines.
            frame->LayoutUsageItems();
        });
}

void TCloudUsageFrame::OnZwsUserInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    QueueForSession(ccUserInfo, [](TCloudUsageFrame *frame) { frame->RefreshAll(); });
}

void TCloudUsageFrame::OnZwsUserInfoFetched(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    QueueForSession(ccUserInfo, [](TCloudUsageFrame *frame) { frame->DoUserInfoFetched(false); });
}

void TCloudUsageFrame::OnZwsUserInfoFetchFailed(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    QueueForSession(ccUserInfo, [](TCloudUsageFrame *frame) { frame->DoUserInfoFetched(true); });
}
