// The sign-in frame's notifications: the handlers, which run on the posting
// thread and only copy and queue, and the steps they queue to the main
// thread.
#include "CloudLoginFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CloudButton.h"
#include "CloudLinks.h"
#include "CloudWaitingDialog.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"
#include "UITextsMore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace libkorInterface;

// ---- Main-thread steps of the notifications

void TCloudLoginFrame::DoSigningIn()
{
    FSignInRequested = false;
    FAuthActionInProgress = true;
    FSigningInTag = 0;
    tiSigningIn->start();
    tiExpiredSigningIn->start();
    SetControlsEnabled(false);
    ClearErrorMessages();
}

void TCloudLoginFrame::DoSignedIn()
{
    CloseWaitingDialog();
    FSignInRequested = false;
    FAuthActionInProgress = false;
    FSignInInfo = nullptr;
    F2FAInfo.Init();
    FShow2FA = false;
    StopTimers();
    ClearPasswordsAndCode();
    RefreshControls();
    SetControlsEnabled(false);
}

void TCloudLoginFrame::DoSignInFailed(const QString &message)
{
    CloseWaitingDialog();
    FSignInRequested = false;
    FAuthActionInProgress = false;
    // A wrong code keeps the two-factor request for another try.
    if (!FShow2FA)
        FSignInInfo = nullptr;
    StopTimers();
    ClearPasswords();
    RefreshControls();
    SetControlsEnabled(true);
    ShowSignInError(message);
}

void TCloudLoginFrame::DoSignedOut()
{
    FSignInRequested = false;
    FSignInInfo = nullptr;
    RefreshControls();
    SetControlsEnabled(true);
    edSignInID->clear();
    Focus(edSignInID);
}

void TCloudLoginFrame::DoShowAgreement(void *signInInfo)
{
    FSignInRequested = false;
    FAuthActionInProgress = false;
    FSignInInfo = signInInfo;
    if (AskAcceptTerms()) {
        SignInAcceptTerms();
    } else {
        ClearPasswordsAndCode();
        CancelAcceptTerms();
    }
}

void TCloudLoginFrame::DoShow2FA(const STZws2FAInfo &info)
{
    FSignInRequested = false;
    FAuthActionInProgress = false;
    FSignInInfo = info.signInInfo;
    F2FAInfo = info;
    FShow2FA = true;
    StopTimers();
    la2FAResendCode->setEnabled(false);
    if (info.twoFAMethod == 1 || info.twoFAMethod == 2)
        StartResendCountdown();
    ClearPasswords();
    RefreshControls();
    SetControlsEnabled(true);
    Focus(ed2FACode);
}

void TCloudLoginFrame::DoShowVerifyEmail(void *signInInfo)
{
    FSignInRequested = false;
    FAuthActionInProgress = false;
    FSignInInfo = signInInfo;
    StopTimers();
    const int answer = ConfirmWarning(Localization::rsError, Localization::rsSendAgain,
                                      Localization::rsZelmoraIDNotVerified,
                                      false);
    if (answer != mrCancel)
        ResendVerificationEmail();
    ClearPasswordsAndCode();
    RefreshControls();
    SetControlsEnabled(true);
    Focus(edSignInPassword);
}

void TCloudLoginFrame::DoShowPasswordUpdate(const QString &url, bool firstTime)
{
    FSignInRequested = false;
    FAuthActionInProgress = false;
    FSignInInfo = nullptr;
    StopTimers();
    const QString message = firstTime ? Localization::rsCreatePasswordFirstTime : Localization::rsChangePasswordPolicy;
    const QString title = firstTime ? Localization::rsCreatePassword : Localization::rsChangePassword;
    const int answer = ShowConfirmDialog(message, nullptr, title, title, false, 0, false);
    if (answer != mrCancel)
        OpenCloudURL(this, url);
    ClearPasswordsAndCode();
    RefreshControls();
    SetControlsEnabled(true);
    if (edSignInPassword->isVisibleTo(this) && edSignInPassword->isEnabled())
        Focus(edSignInPassword);
    else
        Focus(edExpiredPassword);
}

void TCloudLoginFrame::DoShowBrowser(const QString &url)
{
    FSignInRequested = false;
    FAuthActionInProgress = true;
    FSigningInTag = 0;
    tiSigningIn->start();
    tiExpiredSigningIn->start();
    SetControlsEnabled(false);
    ClearErrorMessages();
    // Without a browser the user opens the address elsewhere: the wait
    // says so and shows it, rather than waiting for a page nobody sees.
    bool noBrowser = false;
    if (!url.isEmpty() && IsSafeCloudURL(url))
        noBrowser = !OpenCloudURL(this, url);
    else
        OpenCloudURL(this, url); // an unsafe address is refused with its reason
    delete FWaitingDialog;
    auto *dialog = new TCloudWaitingDialog(Localization::rsSigningIn2, noBrowser
                                                                         ? Localization::rsNoBrowserCouldBeOpened
                                                                         : Localization::rsWaitingForSignInToComplete);
    if (noBrowser)
        dialog->SetAddress(url);
    FWaitingDialog = dialog;
    // Closed by the outcome handlers, the sign-in ended by itself.
    if (dialog->RunModal())
        SignInCancel();
}

void TCloudLoginFrame::DoAccountStateChanged(bool clearInputs, bool focusExpired)
{
    if (clearInputs)
        ClearPasswordsAndCode();
    RefreshControls();
    if (clearInputs)
        SetControlsEnabled(true);
    if (focusExpired)
        Focus(edExpiredPassword);
}

// ---- Notification handlers: posting thread, they only copy and queue.

void TCloudLoginFrame::QueueStep(std::function<void(TCloudLoginFrame *)> step)
{
    if (!ThreadCenter)
        return;
    const quint32 formID = FFormID;
    QPointer<TCloudLoginFrame> self(this);
    ThreadCenter->Queue([formID, self, step = std::move(step)] {
        if (self && IsFormAlive(formID))
            step(self);
    });
}

QString TCloudLoginFrame::InstanceOfSession(void *session) const
{
    return session && CoreFacade ? CoreFacade->zwsObtainCloudInstanceUUIDOfSignInSession(session) : QString();
}

void TCloudLoginFrame::QueueForInstance(const QString &instanceUUID, std::function<void(TCloudLoginFrame *)> step)
{
    if (instanceUUID.isEmpty() || instanceUUID != FInstanceUUID)
        return;
    QueueStep(std::move(step));
}

void TCloudLoginFrame::OnZwsSigningIn(QObject *, const QString &, void *, void *, void *)
{
    QueueStep([](TCloudLoginFrame *frame) { frame->DoSigningIn(); });
}

void TCloudLoginFrame::OnZwsSignedIn(QObject *, const QString &, void *, void *, void *)
{
    QueueStep([](TCloudLoginFrame *frame) { frame->DoSignedIn(); });
}

void TCloudLoginFrame::OnZwsSignInFailed(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    const qint32 ticket = qint32(reinterpret_cast<quintptr>(ccUserInfo) & 0xFFFFFFFFu);
    QueueStep([ticket](TCloudLoginFrame *frame) {
        frame->DoSignInFailed(CoreFacade ? CoreFacade->zwsRetrieveErrorMessage(ticket) : QString());
    });
}

void TCloudLoginFrame::OnZwsSignedOut(QObject *, const QString &, void *, void *, void *)
{
    QueueStep([](TCloudLoginFrame *frame) { frame->DoSignedOut(); });
}

void TCloudLoginFrame::OnZwsShowAgreementAndSignInRequired(QObject *, const QString &, void *, void *ccUserInfo,
                                                           void *)
{
    QueueStep([ccUserInfo](TCloudLoginFrame *frame) { frame->DoShowAgreement(ccUserInfo); });
}

void TCloudLoginFrame::OnZwsShow2FAAndSignInRequired(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    STZws2FAInfo info;
    info.Init();
    if (CoreFacade)
        info = CoreFacade->zelmoraSyncObtain2FAInfo(ccUserInfo);
    QueueStep([info](TCloudLoginFrame *frame) { frame->DoShow2FA(info); });
}

void TCloudLoginFrame::OnZwsShowVerifyEmailRequired(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    QueueStep([ccUserInfo](TCloudLoginFrame *frame) { frame->DoShowVerifyEmail(ccUserInfo); });
}

void TCloudLoginFrame::OnZwsShowFirstTimePasswordUpdateRequired(QObject *, const QString &, void *, void *ccUserInfo,
                                                                void *)
{
    const QString url = ccUserInfo ? QString::fromUtf8(static_cast<const char *>(ccUserInfo)) : QString();
    QueueStep([url](TCloudLoginFrame *frame) { frame->DoShowPasswordUpdate(url, true); });
}

void TCloudLoginFrame::OnZwsShowPasswordUpdateRequired(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    const QString url = ccUserInfo ? QString::fromUtf8(static_cast<const char *>(ccUserInfo)) : QString();
    QueueStep([url](TCloudLoginFrame *frame) { frame->DoShowPasswordUpdate(url, false); });
}

void TCloudLoginFrame::OnZwsShowBrowserWithURLRequired(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    const QString url = ccUserInfo ? QString::fromUtf8(static_cast<const char *>(ccUserInfo)) : QString();
    QueueStep([url](TCloudLoginFrame *frame) { frame->DoShowBrowser(url); });
}

void TCloudLoginFrame::OnZwsSignInExpired(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    QueueForInstance(InstanceOfSession(ccUserInfo),
                     [](TCloudLoginFrame *frame) { frame->DoAccountStateChanged(true, true); });
}

void TCloudLoginFrame::OnZwsMaintenance(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    QueueForInstance(InstanceOfSession(ccUserInfo),
                     [](TCloudLoginFrame *frame) { frame->DoAccountStateChanged(true, false); });
}

void TCloudLoginFrame::OnZwsMaintenanceEnded(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    QueueForInstance(InstanceOfSession(ccUserInfo),
                     [](TCloudLoginFrame *frame) { frame->DoAccountStateChanged(true, false); });
}

void TCloudLoginFrame::OnZwsCloudInstanceInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    QueueForInstance(QString::fromUtf8(static_cast<const char *>(ccUserInfo)),
                     [](TCloudLoginFrame *frame) { frame->DoAccountStateChanged(false, false); });
}

void TCloudLoginFrame::OnZwsUserInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    QueueForInstance(InstanceOfSession(ccUserInfo),
                     [](TCloudLoginFrame *frame) { frame->DoAccountStateChanged(false, false); });
}
