/*
 * Stacks a sign-in frame and a usage frame in one layout and keeps one of them visible for the
 * panel's cloud. PrepareShow hands the form ID and cloud to both, then RefreshControls asks the
 * core for the cloud's state and picks the frame. Focus and key requests go to the sign-in frame
 * only while it is the one showing.
 */
#include "CloudPanel.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "CONotificationCenter.h"
#include "CloudLoginFrame.h"
#include "CloudUsageFrame.h"

#include <QVBoxLayout>

// The two checks are callbacks so that they run only for a signed-in cloud; the caller's versions
// use the core without a null test and depend on this. Signed in, not under maintenance but
// expired, for example, gives Login.
TCloudPanelFrame ChooseCloudPanelFrame(bool signedIn, const std::function<bool()> &isUnderMaintenance,
                                       const std::function<bool()> &isExpired)
{
    if (!signedIn)
        return TCloudPanelFrame::Login;
    if (isUnderMaintenance() || isExpired())
        return TCloudPanelFrame::Login;
    return TCloudPanelFrame::Usage;
}

TCloudPanel::TCloudPanel(QWidget *AOwner) : QWidget(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FLoginFrame = new TCloudLoginFrame(this);
    FUsageFrame = new TCloudUsageFrame(this);
    layout->addWidget(FLoginFrame);
    layout->addWidget(FUsageFrame);
}

TCloudPanel::~TCloudPanel()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

bool TCloudPanel::AuthActionInProgress() const
{
    return FLoginFrame->AuthActionInProgress() && FUsageFrame->AuthActionInProgress();
}

bool TCloudPanel::UsageActionInProgress() const { return FUsageFrame->UsageActionInProgress(); }

void TCloudPanel::SetOnSignInCancel(std::function<void(void *hCloud)> handler)
{
    FLoginFrame->OnSignInCancel = std::move(handler);
}

// The cloud is looked up when the event fires, not here, so the handler may be set before the
// panel has its cloud. Without a cloud the event is dropped.
void TCloudPanel::SetOnUserInfoArrived(std::function<void(void *hCloud)> handler)
{
    FUsageFrame->OnUserInfoArrived = [this, handler = std::move(handler)] {
        if (handler && FCMCloud)
            handler(FCMCloud->FCCHandle);
    };
}

// FFormID and FCMCloud must be set by now, as both frames receive them before their own
// PrepareShow. Both end up hidden, and RefreshControls reveals the right one.
void TCloudPanel::PrepareShow()
{
    FLoginFrame->SetFormID(FFormID);
    FLoginFrame->SetCMCloud(FCMCloud);
    FLoginFrame->PrepareShow();
    FLoginFrame->hide();
    FUsageFrame->SetFormID(FFormID);
    FUsageFrame->SetCMCloud(FCMCloud);
    FUsageFrame->PrepareShow();
    FUsageFrame->hide();
    RefreshControls();
}

void TCloudPanel::RefreshControls()
{
    const QString instance = FCMCloud ? FCMCloud->FCloudInstanceUUID_Cache : QString();
    // A missing core or cloud counts as signed out, which leads to the sign-in frame.
    const bool signedIn = CoreFacade && FCMCloud && CoreFacade->zelmoraSyncIsSignedIn(instance);
    const TCloudPanelFrame frame = ChooseCloudPanelFrame(
        signedIn, [&] { return CoreFacade->zelmoraSyncIsUnderMaintenance(instance); },
        [&] { return CoreFacade->zelmoraSyncIsExpired(instance); });
    // The leaving frame goes first: shown beside it for a moment, the
    // arriving one would make the window grow by both and stay so.
    QWidget *shown = frame == TCloudPanelFrame::Login ? static_cast<QWidget *>(FLoginFrame) : FUsageFrame;
    QWidget *hidden = shown == FLoginFrame ? static_cast<QWidget *>(FUsageFrame) : FLoginFrame;
    hidden->hide();
    shown->show();
    if (frame == TCloudPanelFrame::Login)
        FLoginFrame->RefreshControls();
    else
        FUsageFrame->RefreshAll();
}

void TCloudPanel::RefreshUsageWarning()
{
    // Tests visibility relative to the panel, so it also holds while the window itself isn't on
    // screen yet.
    if (FUsageFrame->isVisibleTo(this))
        FUsageFrame->RefreshUsageWarning();
}

void TCloudPanel::SetUsername(const QString &AUsername) { FLoginFrame->SetUsername(AUsername); }

QWidget *TCloudPanel::ObtainDefaultActiveControl()
{
    // Null while the usage frame shows, leaving the choice of focus to the caller.
    return FLoginFrame->isVisibleTo(this) ? FLoginFrame->ObtainDefaultActiveControl() : nullptr;
}

bool TCloudPanel::HandleKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    return FLoginFrame->isVisibleTo(this) && FLoginFrame->HandleKeyDown(Key, Shift);
}
