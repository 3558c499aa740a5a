// TCloudUsageFrame: the page a cloud panel shows for a signed-in account:
// the user's avatar, name and ID, the "Manage Account" link, the units used
// of the account's total as a bar and a line of text, the units per kind,
// a warning line when the storage is nearly or fully used, and "Sign Out".
//
// The personal-profile sync section (a first-time offer, the sync state of
// five kinds of personal data and "Manage Sync") is kept hidden; its
// commands choose what is synchronised and send the choice to the cloud.
//
// The frame does no network work itself: account calls go through the
// facade, slow ones on thread-centre threads, and every change reaches it
// as a "Zws" notification, whose handler queues the work to the main thread
// where it runs only while the hosting window (FormID) lives.
#pragma once

#include <QWidget>

#include <QPointer>

#include <functional>

class QLabel;
class QResizeEvent;
class QMenu;
class TCloudButton;
class TCMCloud;
class TUsageItem;
#include "CloudWaitingDialog.h"

// The figures of the user data object the frame shows.
struct TCloudUsageFigures {
    qint64 Used = 0;
    qint64 Total = 0;
    // Units by kind: BI workspaces, connections, model workspaces,
    // pipelines, queries, snippets, virtual groups, personal profile.
    qint64 Workspaces = 0, Connections = 0, Models = 0, Pipelines = 0, Queries = 0, Snippets = 0, VirtualGroups = 0,
           PersonalProfile = 0;
    // The personal profile's two shares.
    qint64 ConnectionProfiles = 0, TableProfiles = 0;
    qint32 Status = 0; // 1 almost full, 2 limit reached
    QString UserUUID;  // whose projects are counted
};

// "%1 of %2 Units Used", with the units no kind accounts for in brackets.
QString UnitDescription(const TCloudUsageFigures &figures);
// "n Unit" for n at most 1, else "n Units".
QString UnitsText(qint64 units);
// The warning line for a status (1 almost full, 2 full) of a public or a
// private cloud; empty for any other status.
QString UsageWarningText(qint32 status, bool publicCloud);

class TCloudUsageFrame : public QWidget {
    Q_OBJECT

public:
    explicit TCloudUsageFrame(QWidget *AOwner = nullptr);
    ~TCloudUsageFrame() override;

    quint32 FormID() const { return FFormID; }
    void SetFormID(quint32 AValue) { FFormID = AValue; }
    TCMCloud *CMCloud() const { return FCMCloud; }
    void SetCMCloud(TCMCloud *AValue) { FCMCloud = AValue; }
    bool AuthActionInProgress() const { return FAuthActionInProgress; }
    bool UsageActionInProgress() const { return FUsageActionInProgress; }
    // Runs a facade call off the main thread; the thread centre by default.
    std::function<void(std::function<void()>)> RunWorker;
    // Called on the main thread when the account's user information has
    // arrived or changed: what it says (a storage notice) may show elsewhere.
    std::function<void()> OnUserInfoArrived;

    void PrepareShow();
    void RefreshUsageWarning();
    // All refreshes of what the account shows.
    void RefreshAll();

    // ---- Main-thread steps of the notifications.
    void DoSigningOut();
    void DoSignedOut();
    void DoSignOutCancelled();
    void DoUserInfoFetched(bool failed);

    Q_INVOKABLE void OnZwsSignedIn(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnZwsSigningOut(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnZwsSignedOut(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnZwsSignOutCancelled(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnZwsSignInExpired(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsCloudInstanceInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsUserInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsUserInfoFetched(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsUserInfoFetchFailed(QObject *, const QString &, void *, void *ccUserInfo, void *);

    QLabel *laUserName = nullptr;
    QLabel *laUserID = nullptr;
    QLabel *laUnitDescription = nullptr;
    QLabel *laUpgradeMessage = nullptr;
    QLabel *imgUserAvatar = nullptr;
    QWidget *plUpgrade = nullptr;
    // The header's server part (private clouds only) and its links.
    QLabel *imgCloudAvatar = nullptr;
    QLabel *laCloudServerName = nullptr;
    QLabel *laHost = nullptr;
    QLabel *laManageAccount = nullptr;
    QLabel *laSignOut = nullptr;
    // The usage heading and the bar under it: the track, and the width and
    // colour of the used part.
    QLabel *laPlanType = nullptr;
    QWidget *plTotalUnit = nullptr;
    int UsedBarWidth() const;
    QColor UsedBarColour() const;
    QMenu *PopupMenuAvatar = nullptr;
    // The project count first, then the units by kind.
    QList<TUsageItem *> UsageItems() const;

    void SignOut();
    void UploadUserAvatar();
    void RemoveUserAvatar();

    // The personal-profile section: connection profiles, table profiles,
    // connection colours, starred and hidden connections, each with its
    // sync mark.
    QList<TUsageItem *> PersonalProfileItems() const;
    QWidget *plUsagePersonalProfile = nullptr;
    QWidget *plPersonalProfileFirstTime = nullptr;
    QLabel *laPersonalProfileSync = nullptr;
    TCloudButton *btPersonalProfileManage = nullptr;
    TCloudButton *btPersonalProfileTurnOnSync = nullptr;
    TCloudButton *btPersonalProfileNotNow = nullptr;
    // "Not Now" only marks sync as set up; otherwise the "Manage Sync"
    // dialog asks what to synchronise. Either way the settings then go to
    // the cloud.
    void ManageSyncPersonalProfile(bool ANotNow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    // Where the prepared picture waits for its upload: the user's own avatar
    // cache folder; empty while nobody is signed in.
    QString AvatarTempPath() const;
    bool IsSignedIn() const;
    bool IsUsageAvailable() const;
    QString CloudInstanceUUID() const;
    bool ReadFigures(TCloudUsageFigures &figures, QString &fullName, QString &userID, QString &avatarPath) const;
    void RefreshCloudInfo();
    void RefreshUserInfo();
    void RefreshUsageSummary();
    void RefreshUsage();
    void RefreshPersonalProfile();
    void FetchUsage();
    void LayoutUsageItems();
    void MakePersonalProfileSection();
    void SetUserControlsEnabled(bool enabled);
    // Reads a picture file on a worker and shows it in the target, cut to
    // the target's side with corners of the radius; an unreadable file
    // leaves the picture shown.
    void LoadImageSmoothAsync(const QString &APath, QLabel *ATarget, qreal ARadius);
    // Design pixels scaled to the hosting window's DPI.
    int S(int AValue) const;
    QColor GreyTextColour() const;
    bool IsPrivateCloud() const;
    // Sizes, fonts, colours and places of the bands' controls.
    void SetupControls();
    // The name, ID, server part and "Manage Account" under one another.
    void PlaceHeader();
    // Its right edge stays where the bar ends.
    void PlaceUnitDescription();
    void PlaceUpgradeMessage();
    void OpenManageAccountPage();
    void SignOutCancel();
    void QueueStep(std::function<void(TCloudUsageFrame *)> step);
    void QueueForSession(void *session, std::function<void(TCloudUsageFrame *)> step);

    quint32 FFormID = 0;
    TCMCloud *FCMCloud = nullptr;
    QString FInstanceUUID;
    QPointer<TCloudWaitingDialog> FWaitingDialog;
    bool FAuthActionInProgress = false;
    bool FUsageActionInProgress = false;
    bool FFetchFailed = false;

    QWidget *plTop = nullptr;
    QWidget *plUserInfo = nullptr;
    QWidget *plUsageSummary = nullptr;
    QWidget *plBottom = nullptr;
    QLabel *imgUpgradeDot = nullptr;
    QWidget *plUsageGeneral = nullptr;
    TUsageItem *FProjectItem = nullptr;
    // Units by kind, in the order of TCloudUsageFigures.
    QList<TUsageItem *> FKindItems;
    QLabel *imgPersonalProfileSync = nullptr;
    TUsageItem *FPersonalProfileItem = nullptr;
    TUsageItem *FConnectionProfileItem = nullptr;
    TUsageItem *FTableProfileItem = nullptr;
    TUsageItem *FConnectionColorItem = nullptr;
    TUsageItem *FStarredConnectionItem = nullptr;
    TUsageItem *FHiddenConnectionItem = nullptr;
};
