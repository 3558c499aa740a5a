// TCloudLoginFrame: the frame through which the user signs in to one cloud
// account, the hosted public cloud or an on-premises server. It shows one of
// four pages: sign-in, sign in again after the session expired, the
// two-factor code and maintenance.
//
// The frame never authenticates by itself: every step is a facade call on a
// worker thread of the thread centre, and its outcome comes back only as a
// "Zws" notification of the core library. The notification handlers run on
// the posting thread, copy what they need and queue the rest to the main
// thread, where it does nothing once the hosting window (FormID) is gone.
// Passwords and codes live only in the edit boxes and in the worker's copy;
// they are cleared after each outcome and never logged.
#pragma once

#include "DarkThemeControls.h"
#include "libkorInterface.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TTextSeparator;

class QLabel;
class QLineEdit;
class QStackedLayout;
class QTimer;
class TCMCloud;
class TCloudButton;
#include "CloudWaitingDialog.h"

// Which pages a state shows. Several can be visible at once; the later one
// in the order sign-in, expired, two-factor, maintenance covers the others.
struct TCloudLoginPages {
    bool SignIn = false;
    bool Expired = false;
    bool TwoFA = false;
    bool Maintenance = false;
};
TCloudLoginPages ChooseCloudLoginPages(bool show2FA, bool signedIn, bool expired, bool underMaintenance);

class TCloudLoginFrame : public QWidget {
    Q_OBJECT

public:
    explicit TCloudLoginFrame(QWidget *AOwner = nullptr);
    ~TCloudLoginFrame() override;

    quint32 FormID() const { return FFormID; }
    void SetFormID(quint32 AValue) { FFormID = AValue; }
    TCMCloud *CMCloud() const { return FCMCloud; }
    void SetCMCloud(TCMCloud *AValue) { FCMCloud = AValue; }
    bool AuthActionInProgress() const { return FAuthActionInProgress; }
    // Called when the user abandons a sign-in, with the account's core
    // handle as sender.
    std::function<void(void *hCloud)> OnSignInCancel;
    // Runs a facade call off the main thread; the thread centre by default.
    std::function<void(std::function<void()>)> RunWorker;

    // One-time set-up: subscriptions, texts, first page. Nothing without a
    // cloud.
    void PrepareShow();
    // Picks the visible page from the account state and lays it out.
    void RefreshControls();
    void SetUsername(const QString &AUsername);
    QWidget *ObtainDefaultActiveControl();
    // Enter and Space; true when the key was handled.
    bool HandleKeyDown(int &Key, Qt::KeyboardModifiers Shift);

    // ---- Main-thread steps of the notifications (the handlers below queue
    // them); public so that the host and tests can drive the page flow.
    void DoSigningIn();
    void DoSignedIn();
    void DoSignInFailed(const QString &message);
    void DoSignedOut();
    void DoShowAgreement(void *signInInfo);
    void DoShow2FA(const libkorInterface::STZws2FAInfo &info);
    void DoShowVerifyEmail(void *signInInfo);
    void DoShowPasswordUpdate(const QString &url, bool firstTime);
    void DoShowBrowser(const QString &url);
    void DoAccountStateChanged(bool clearInputs, bool focusExpired);

    // The visible page (the one on top) and the pages the state asks for.
    QWidget *CurrentPage() const;
    TCloudLoginPages Pages() const { return FPages; }
    void *SignInInfo() const { return FSignInInfo; }
    bool Showing2FA() const { return FShow2FA; }
    // The wait dialog of a browser sign-in while it is open.
    TCloudWaitingDialog *WaitingDialog() const { return FWaitingDialog; }

    // ---- The notification handlers (found by name by the centre).
    Q_INVOKABLE void OnZwsSigningIn(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnZwsSignedIn(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnZwsSignInFailed(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsSignedOut(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnZwsShowAgreementAndSignInRequired(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsShow2FAAndSignInRequired(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsShowVerifyEmailRequired(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsShowFirstTimePasswordUpdateRequired(QObject *, const QString &, void *, void *ccUserInfo,
                                                              void *);
    Q_INVOKABLE void OnZwsShowPasswordUpdateRequired(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsShowBrowserWithURLRequired(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsSignInExpired(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsMaintenance(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsMaintenanceEnded(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsCloudInstanceInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsUserInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *);

    // Controls the tests read.
    QLineEdit *edSignInID = nullptr;
    QLineEdit *edSignInPassword = nullptr;
    QLineEdit *edExpiredPassword = nullptr;
    QLineEdit *ed2FACode = nullptr;
    QLabel *laSignInErrorMessage = nullptr;
    QLabel *laExpiredErrorMessage = nullptr;
    QLabel *la2FAErrorMessage = nullptr;
    QLabel *la2FAEnterCode = nullptr;
    QLabel *la2FAResendCode = nullptr;
    QLabel *laExpiredLoginID = nullptr;
    QLabel *laSignInServerName = nullptr;
    QLabel *laExpiredSignOut = nullptr;
    QLabel *imgSignInAvatar = nullptr;
    QLabel *imgExpiredAvatar = nullptr;
    QLabel *img2FAAvatar = nullptr;
    QLabel *img2FABack = nullptr;
    QLabel *imgMaintenance = nullptr;
    QLabel *la2FABack = nullptr;
    QLabel *laMaintenanceMessage = nullptr;
    TCloudButton *btMaintenanceRefresh = nullptr;
    TCloudButton *btSignIn = nullptr;
    TCloudButton *bt2FAVerify = nullptr;
    TTextSeparator *spSignIn = nullptr;
    TCloudButton *btSignInGoogle = nullptr;

    // The user's actions.
    void SignIn();
    void SignInExpired();
    void SignInIdP(qint32 IdP);
    void SignInIdPExpired(qint32 IdP);
    void SignIn2FA();
    void SignIn2FAResendCode();
    void Cancel2FA();
    void SignOut();
    void SignInCancel();
    void RequestUserInfoRefresh();

protected:
    void changeEvent(QEvent *event) override;

private:
    void BuildSignInPage();
    void BuildExpiredPage();
    void Build2FAPage();
    void BuildMaintenancePage();
    void SetLocalization();
    void ApplyThemeColors();
    void LayoutSignInPage();
    void LayoutExpiredPage();
    void Layout2FAPage();
    void LayoutMaintenancePage();

    bool IsSignedIn() const;
    bool IsExpired() const;
    bool IsUnderMaintenance() const;
    qint32 ObtainSignedInIdP() const;
    QString CloudInstanceUUID() const;
    void *CloudHandle() const;
    bool IsPrivateCloud() const;
    QString EmptyFieldMessage() const;
    // A text of the signed-in user's data object (empty without one).
    QString SignedInUserString(qint32 AIndex) const;
    QString SignedInLoginID() const;
    // The picture above the cloud's name on the sign-in and second-factor
    // pages, and the signed-in user's picture on the expired page.
    QPixmap CloudHeaderPicture() const;
    QPixmap SignedInUserPicture() const;

    bool AskAcceptTerms();
    bool ViewTerms();
    void SignInAcceptTerms();
    void CancelAcceptTerms();
    void ResendVerificationEmail();
    void ShowSignInError(const QString &message);
    void ClearErrorMessages();
    void ClearPasswords();
    void ClearPasswordsAndCode();
    void SetControlsEnabled(bool enabled);
    void StopTimers();
    void StartResendCountdown();
    void ResendTick();
    void SigningInTick();
    void CloseWaitingDialog();
    void OpenForgotPasswordPage();
    void OpenTwoFAHelpPage();
    void Focus(QWidget *control);
    // Queues step to the main thread; it runs only while the host lives.
    void QueueStep(std::function<void(TCloudLoginFrame *)> step);
    // The handlers of account-wide notifications: the step runs only for
    // this frame's cloud instance.
    void QueueForInstance(const QString &instanceUUID, std::function<void(TCloudLoginFrame *)> step);
    QString InstanceOfSession(void *session) const;
    void Start(std::function<void()> work);

    quint32 FFormID = 0;
    TCMCloud *FCMCloud = nullptr;
    bool FSignInIdP = false;
    void *FSignInInfo = nullptr;
    libkorInterface::STZws2FAInfo F2FAInfo;
    bool FShow2FA = false;
    bool FAuthActionInProgress = false;
    // A sign-in step was handed to the core library and its first
    // notification has not come yet: a second click must not start another.
    bool FSignInRequested = false;
    QPointer<TCloudWaitingDialog> FWaitingDialog;
    TCloudLoginPages FPages;
    // Instance of the cloud, read once on the main thread so that handlers
    // on other threads compare against a stable copy.
    QString FInstanceUUID;

    QStackedLayout *FStack = nullptr;
    QWidget *plSignIn = nullptr;
    QWidget *plSignInExpired = nullptr;
    QWidget *plSignIn2FA = nullptr;
    QWidget *plMaintenance = nullptr;
    QWidget *plSignInHelp = nullptr;
    QWidget *plExpiredHelp = nullptr;
    QWidget *pl2FAHelp = nullptr;
    QWidget *pl2FABack = nullptr;
    QLabel *laSignInCreateZelmoraID = nullptr;
    QLabel *laSignInForgotPassword = nullptr;
    QLabel *laSignInWhatIsZelmoraCloud = nullptr;
    QLabel *laSignInHelpSeparator = nullptr;
    QLabel *laSignInHelpSeparator2 = nullptr;
    QLabel *laExpiredForgotPassword = nullptr;
    QLabel *la2FAServerName = nullptr;
    QLabel *la2FAHelp = nullptr;
    QLabel *laMaintenanceSignOut = nullptr;
    TCloudButton *btExpiredSignIn = nullptr;
    TCloudButton *btExpiredSignInGoogle = nullptr;
    QTimer *tiSigningIn = nullptr;
    QTimer *tiExpiredSigningIn = nullptr;
    QTimer *ti2FAResendCode = nullptr;
    int FSigningInTag = 0;
    int FExpiredSigningInTag = 0;
    qint64 FResendTag = 0;
};
