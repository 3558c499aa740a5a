/*
 * Shows the account state of one cloud as a stack of four pages and starts the library calls that
 * change it. PrepareShow registers for notifications and needs FCMCloud to be set. RefreshControls
 * reads the state anew, lets ChooseCloudLoginPages decide which pages apply, fills in the controls
 * and brings a page to the front. The sign-in actions check their guards, copy what they need from
 * the widgets, set FSignInRequested and hand the library call to a worker through Start. Two
 * timers animate the captions during a sign-in, a third counts down to the next resend of a code.
 */
#include "CloudLoginFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "CONotificationCenter.h"
#include "CloudAvatar.h"
#include "CloudButton.h"
#include "CloudLinks.h"
#include "CloudWaitingDialog.h"
#include "DarkTheme.h"
#include "MessageDialogs.h"
#include "ResourcePictures.h"
#include "TermsViewer.h"
#include "TextSeparator.h"
#include "UIRoutines.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// Stands for an account that signs in with a password. It is also the answer of ObtainSignedInIdP
// when there is no library or no cloud, so the password controls are the fallback on the expired
// page.
constexpr qint32 IdPNone = -1;
constexpr qint32 IdPGoogle = 0;
// The user data object's login ID.
constexpr qint32 UserDataLoginID = 1;
constexpr qint32 UserDataAvatarPath = 5;
constexpr int ServerAvatarSide = 100;
constexpr int UserAvatarSide = 120;
constexpr int InformationIcon = 32516;

const QString PublicWebPage = QStringLiteral("https://www.zelmorabi.com/cloud");
const QString SignUpPath = QStringLiteral("/sign_up");


// Only fixes the width, and leaves it alone for zero or less. The centring itself comes from the
// Qt::AlignHCenter the callers pass to addWidget.
QWidget *centred(QWidget *control, int width)
{
    if (width > 0)
        control->setFixedWidth(width);
    return control;
}

// A cloud button of a style, as high as the style makes it.
TCloudButton *cloudButton(QWidget *parent, TCloudButtonStyle style, std::function<void()> onClick)
{
    auto *button = new TCloudButton(parent);
    button->SetButtonStyle(style);
    // The height is read after SetButtonStyle and raised to 28 if lower: 20 becomes 28, 40 stays
    // 40.
    button->setFixedHeight(qMax(button->height(), 28));
    // HandleKeyDown asks the buttons whether they have the focus, so they must be able to take it
    // by Tab as well as by a click.
    button->setFocusPolicy(Qt::StrongFocus);
    button->OnClick = [run = std::move(onClick)](QObject *) { run(); };
    return button;
}

QLineEdit *passwordEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    QAction *reveal = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    reveal->setText(Localization::rsShow);
    reveal->setCheckable(true);
    // The edit is the connection's context object, so the lambda that captures it is disconnected
    // when the edit is destroyed.
    QObject::connect(reveal, &QAction::toggled, edit, [edit](bool on) {
        edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    return edit;
}

} // namespace

// More than one flag can be true: signed in, expired and under maintenance gives Expired and
// Maintenance together. show2FA suppresses SignIn and Expired but not Maintenance. An account that
// is signed in with nothing else to report gives four false flags, for which CurrentPage answers
// null.
TCloudLoginPages ChooseCloudLoginPages(bool show2FA, bool signedIn, bool expired, bool underMaintenance)
{
    TCloudLoginPages pages;
    pages.SignIn = !show2FA && !signedIn;
    pages.Expired = !show2FA && expired;
    pages.TwoFA = show2FA;
    pages.Maintenance = underMaintenance;
    return pages;
}

TCloudLoginFrame::TCloudLoginFrame(QWidget *AOwner) : QWidget(AOwner)
{
    F2FAInfo.Init();
    // The way work reaches another thread is a replaceable function. This default drops the work
    // when there is no ThreadCenter.
    RunWorker = [](std::function<void()> work) {
        if (ThreadCenter)
            ThreadCenter->StartThread(std::move(work));
    };
    setMinimumSize(360, 400);
    FStack = new QStackedLayout(this);
    FStack->setContentsMargins(0, 0, 0, 0);
    BuildSignInPage();
    BuildExpiredPage();
    Build2FAPage();
    BuildMaintenancePage();
    // Writes to controls of all four pages, so it has to come after the Build methods.
    SetLocalization();

    // The Layout methods ask the two signing-in timers whether they are active, so RefreshControls
    // must not run before these timers exist.
    tiSigningIn = new QTimer(this);
    tiSigningIn->setInterval(500);
    connect(tiSigningIn, &QTimer::timeout, this, [this] { SigningInTick(); });
    tiExpiredSigningIn = new QTimer(this);
    tiExpiredSigningIn->setInterval(500);
    connect(tiExpiredSigningIn, &QTimer::timeout, this, [this] {
        // The tag runs from 0 to 3 and gives that many dots: starting at 0, four ticks show none,
        // one, two and three dots, and the fifth starts again with none. An account of an identity
        // provider keeps its caption, since its password button is hidden.
        FExpiredSigningInTag %= 4;
        if (ObtainSignedInIdP() == IdPNone)
            btExpiredSignIn->SetCaption(Localization::rsSigningIn + QString(FExpiredSigningInTag, QLatin1Char('.')));
        ++FExpiredSigningInTag;
    });
    ti2FAResendCode = new QTimer(this);
    // One tick a second, because ResendTick counts FResendTag down in seconds.
    ti2FAResendCode->setInterval(1000);
    connect(ti2FAResendCode, &QTimer::timeout, this, [this] { ResendTick(); });
}

TCloudLoginFrame::~TCloudLoginFrame()
{
    // The notification centre holds this frame as an observer; without the removal it would keep a
    // pointer to a destroyed object.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    delete FWaitingDialog;
}

// ---- Pages

void TCloudLoginFrame::BuildSignInPage()
{
    plSignIn = new QWidget(this);
    auto *column = new QVBoxLayout(plSignIn);
    column->setAlignment(Qt::AlignHCenter);
    // Together with the stretch of 3 further down this divides the spare height 2 to 3, so the
    // content sits a little above the middle: of 100 spare pixels 40 go above it and 60 below.
    column->addStretch(2);
    imgSignInAvatar = new QLabel(plSignIn);
    imgSignInAvatar->setAlignment(Qt::AlignCenter);
    column->addWidget(imgSignInAvatar, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    laSignInServerName = new QLabel(plSignIn);
    QFont big = laSignInServerName->font();
    big.setPointSize(11);
    laSignInServerName->setFont(big);
    column->addWidget(laSignInServerName, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    edSignInID = new QLineEdit(plSignIn);
    column->addWidget(centred(edSignInID, 290), 0, Qt::AlignHCenter);
    edSignInPassword = passwordEdit(plSignIn);
    column->addWidget(centred(edSignInPassword, 290), 0, Qt::AlignHCenter);
    btSignIn = cloudButton(plSignIn, cbsPublicCloud, [this] { SignIn(); });
    column->addWidget(centred(btSignIn, 290), 0, Qt::AlignHCenter);
    laSignInErrorMessage = new QLabel(plSignIn);
    laSignInErrorMessage->setWordWrap(true);
    laSignInErrorMessage->setAlignment(Qt::AlignCenter);
    column->addWidget(centred(laSignInErrorMessage, 380), 0, Qt::AlignHCenter);
    spSignIn = new TTextSeparator(plSignIn);
    spSignIn->setFixedHeight(25);
    column->addWidget(centred(spSignIn, 290), 0, Qt::AlignHCenter);
    btSignInGoogle = cloudButton(plSignIn, cbsGoogle, [this] { SignInIdP(IdPGoogle); });
    column->addWidget(centred(btSignInGoogle, 290), 0, Qt::AlignHCenter);
    column->addStretch(3);
    plSignInHelp = new QWidget(plSignIn);
    auto *help = new QHBoxLayout(plSignInHelp);
    help->setAlignment(Qt::AlignHCenter);
    laSignInCreateZelmoraID = MakeCloudLink(plSignInHelp, [this] {
        // The sign-up path is added only to an address that is not empty. OpenCloudURL ignores an
        // empty text, whereas "/sign_up" alone has no host and would bring up its error message.
        const QString web = CoreFacade ? CoreFacade->zwsObtainCloudInstanceWebURL(CloudInstanceUUID()) : QString();
        OpenCloudURL(this, web.isEmpty() ? QString() : web + SignUpPath);
    });
    laSignInForgotPassword = MakeCloudLink(plSignInHelp, [this] { OpenForgotPasswordPage(); });
    laSignInWhatIsZelmoraCloud = MakeCloudLink(plSignInHelp, [this] { OpenCloudURL(this, PublicWebPage); });
    laSignInHelpSeparator = new QLabel(QStringLiteral("|"), plSignInHelp);
    laSignInHelpSeparator2 = new QLabel(QStringLiteral("|"), plSignInHelp);
    help->addWidget(laSignInCreateZelmoraID);
    help->addWidget(laSignInHelpSeparator);
    help->addWidget(laSignInForgotPassword);
    help->addWidget(laSignInHelpSeparator2);
    help->addWidget(laSignInWhatIsZelmoraCloud);
    column->addWidget(plSignInHelp);
    // QStackedLayout makes the first page added its current one, so this page is in front until
    // RefreshControls picks another.
    FStack->addWidget(plSignIn);
}

void TCloudLoginFrame::BuildExpiredPage()
{
    plSignInExpired = new QWidget(this);
    auto *column = new QVBoxLayout(plSignInExpired);
    column->addStretch(2);
    imgExpiredAvatar = new QLabel(plSignInExpired);
    imgExpiredAvatar->setAlignment(Qt::AlignCenter);
    imgExpiredAvatar->setFixedSize(UserAvatarSide, UserAvatarSide);
    column->addWidget(imgExpiredAvatar, 0, Qt::AlignHCenter);
    column->addSpacing(31);
    laExpiredLoginID = new QLabel(plSignInExpired);
    column->addWidget(laExpiredLoginID, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    edExpiredPassword = passwordEdit(plSignInExpired);
    column->addWidget(centred(edExpiredPassword, 290), 0, Qt::AlignHCenter);
    btExpiredSignIn = cloudButton(plSignInExpired, cbsPublicCloud, [this] { SignInExpired(); });
    column->addWidget(centred(btExpiredSignIn, 290), 0, Qt::AlignHCenter);
    btExpiredSignInGoogle = cloudButton(plSignInExpired, cbsGoogle, [this] { SignInIdPExpired(IdPGoogle); });
    column->addWidget(centred(btExpiredSignInGoogle, 290), 0, Qt::AlignHCenter);
    laExpiredErrorMessage = new QLabel(plSignInExpired);
    laExpiredErrorMessage->setWordWrap(true);
    laExpiredErrorMessage->setAlignment(Qt::AlignCenter);
    column->addWidget(centred(laExpiredErrorMessage, 380), 0, Qt::AlignHCenter);
    column->addStretch(3);
    plExpiredHelp = new QWidget(plSignInExpired);
    auto *help = new QHBoxLayout(plExpiredHelp);
    help->setAlignment(Qt::AlignHCenter);
    // Leads to the same SignOut as the link on the maintenance page; an expired account still
    // counts as signed in, so the guard there lets it through.
    laExpiredSignOut = MakeCloudLink(plExpiredHelp, [this] { SignOut(); });
    laExpiredForgotPassword = MakeCloudLink(plExpiredHelp, [this] { OpenForgotPasswordPage(); });
    help->addWidget(laExpiredSignOut);
    help->addWidget(new QLabel(QStringLiteral("|"), plExpiredHelp));
    help->addWidget(laExpiredForgotPassword);
    column->addWidget(plExpiredHelp);
    FStack->addWidget(plSignInExpired);
}

void TCloudLoginFrame::Build2FAPage()
{
    plSignIn2FA = new QWidget(this);
    auto *column = new QVBoxLayout(plSignIn2FA);
    pl2FABack = new QWidget(plSignIn2FA);
    auto *back = new QHBoxLayout(pl2FABack);
    back->setSpacing(2);
    img2FABack = new QLabel(pl2FABack);
    img2FABack->setFixedSize(16, 16);
    back->addWidget(img2FABack);
    // Only this label reacts to the mouse, not the arrow picture beside it. Both sit in pl2FABack
    // so that SetControlsEnabled can switch them together.
    la2FABack = MakeCloudLink(pl2FABack, [this] { Cancel2FA(); });
    back->addWidget(la2FABack);
    back->addStretch();
    column->addWidget(pl2FABack);
    column->addStretch(2);
    img2FAAvatar = new QLabel(plSignIn2FA);
    img2FAAvatar->setAlignment(Qt::AlignCenter);
    column->addWidget(img2FAAvatar, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    la2FAServerName = new QLabel(plSignIn2FA);
    QFont big = la2FAServerName->font();
    big.setPointSize(11);
    la2FAServerName->setFont(big);
    column->addWidget(la2FAServerName, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    la2FAEnterCode = new QLabel(plSignIn2FA);
    column->addWidget(la2FAEnterCode, 0, Qt::AlignHCenter);
    la2FAResendCode = MakeCloudLink(plSignIn2FA, [this] { SignIn2FAResendCode(); });
    // A hidden resend link keeps its place, so the code box does not move.
    QSizePolicy keep = la2FAResendCode->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    la2FAResendCode->setSizePolicy(keep);
    column->addWidget(la2FAResendCode, 0, Qt::AlignHCenter);
    ed2FACode = new QLineEdit(plSignIn2FA);
    column->addWidget(centred(ed2FACode, 290), 0, Qt::AlignHCenter);
    bt2FAVerify = cloudButton(plSignIn2FA, cbsPublicCloud, [this] { SignIn2FA(); });
    column->addWidget(centred(bt2FAVerify, 290), 0, Qt::AlignHCenter);
    la2FAErrorMessage = new QLabel(plSignIn2FA);
    la2FAErrorMessage->setWordWrap(true);
    la2FAErrorMessage->setAlignment(Qt::AlignCenter);
    // The fixed height keeps the controls above from moving when an error text appears, changes
    // its number of lines or is cleared.
    la2FAErrorMessage->setFixedHeight(80);
    column->addWidget(centred(la2FAErrorMessage, 380), 0, Qt::AlignHCenter);
    column->addStretch(3);
    pl2FAHelp = new QWidget(plSignIn2FA);
    auto *help = new QHBoxLayout(pl2FAHelp);
    help->setAlignment(Qt::AlignHCenter);
    la2FAHelp = MakeCloudLink(pl2FAHelp, [this] { OpenTwoFAHelpPage(); });
    help->addWidget(la2FAHelp);
    column->addWidget(pl2FAHelp);
    FStack->addWidget(plSignIn2FA);
}

void TCloudLoginFrame::BuildMaintenancePage()
{
    plMaintenance = new QWidget(this);
    auto *column = new QVBoxLayout(plMaintenance);
    column->addStretch(2);
    imgMaintenance = new QLabel(plMaintenance);
    imgMaintenance->setFixedSize(126, 76);
    column->addWidget(imgMaintenance, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    laMaintenanceMessage = new QLabel(plMaintenance);
    column->addWidget(laMaintenanceMessage, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    // The button only asks the library for fresh user data. The page itself changes when
    // RefreshControls next runs and finds the maintenance over.
    btMaintenanceRefresh = cloudButton(plMaintenance, cbsPublicCloud, [this] { RequestUserInfoRefresh(); });
    column->addWidget(centred(btMaintenanceRefresh, 122), 0, Qt::AlignHCenter);
    column->addStretch(3);
    laMaintenanceSignOut = MakeCloudLink(plMaintenance, [this] { SignOut(); });
    column->addWidget(laMaintenanceSignOut, 0, Qt::AlignHCenter);
    FStack->addWidget(plMaintenance);
}

void TCloudLoginFrame::SetLocalization()
{
    // Sets only the texts that depend on nothing but the language. The server names, the
    // placeholder of the login field and the prompt for the code depend on the cloud or the 2FA
    // method, so the Layout methods set those.
    edSignInPassword->setPlaceholderText(Localization::rsPassword);
    edExpiredPassword->setPlaceholderText(Localization::rsPassword);
    btSignIn->SetCaption(Localization::rsSignIn);
    btExpiredSignIn->SetCaption(Localization::rsSignIn);
    spSignIn->SetCaption(Localization::rsFilterOr);
    btSignInGoogle->SetCaption(Localization::rsSignInWithGoogle);
    btExpiredSignInGoogle->SetCaption(Localization::rsSignInWithGoogle);
    laSignInCreateZelmoraID->setText(Localization::rsCreateZelmoraID);
    laSignInForgotPassword->setText(Localization::rsForgotPassword);
    laExpiredForgotPassword->setText(Localization::rsForgotPassword);
    laSignInWhatIsZelmoraCloud->setText(Localization::rsWhatIsZelmoraCloud);
    laExpiredSignOut->setText(Localization::rsSignOut);
    laMaintenanceSignOut->setText(Localization::rsSignOut);
    ed2FACode->setPlaceholderText(Localization::rsVerificationCode);
    la2FABack->setText(Localization::rsBack);
    la2FAResendCode->setText(Localization::rsSendCodeAgain);
    bt2FAVerify->SetCaption(Localization::rsVerify);
    la2FAHelp->setText(Localization::rsINeedHelp);
    laMaintenanceMessage->setText(Localization::rsProjMaintenance);
    btMaintenanceRefresh->SetCaption(Localization::rsDERefresh);
}

void TCloudLoginFrame::ApplyThemeColors()
{
    const bool dark = AppDarkMode();
    // The link colour depends on the kind of cloud, so the colours have to be applied after
    // FCMCloud is set.
    const QColor link = IsPrivateCloud() ? QColor(69, 173, 168) : QColor(58, 173, 218);
    const QColor error(238, 99, 99);
    // Copies the control's own palette and replaces one role in it, so the control's other colours
    // stay as they are.
    auto colour = [](QWidget *control, const QColor &value) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, value);
        control->setPalette(palette);
    };
    if (dark) {
        // The general dark theme goes first; the individual colours below are set after it so that
        // they are not overwritten.
        ApplyDarkThemeToControl(this);
        colour(spSignIn, QColor(240, 240, 240));
        colour(la2FABack, QColor(240, 240, 240));
    } else {
        colour(laSignInServerName, QColor(66, 78, 84));
        colour(spSignIn, palette().color(QPalette::WindowText));
        colour(la2FABack, palette().color(QPalette::Disabled, QPalette::WindowText));
    }
    for (QLabel *label : {la2FAResendCode, laSignInCreateZelmoraID, laSignInForgotPassword, laSignInWhatIsZelmoraCloud,
                          laExpiredSignOut, laExpiredForgotPassword, la2FAHelp, laMaintenanceSignOut})
        colour(label, link);
    for (QLabel *label : {laSignInErrorMessage, laExpiredErrorMessage, la2FAErrorMessage})
        colour(label, error);
}

void TCloudLoginFrame::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Before a cloud is set a style change is left alone, and PrepareShow applies the colours
    // later. The test also keeps style changes during construction, when the controls may not
    // exist yet, away from ApplyThemeColors.
    if (event->type() == QEvent::StyleChange && FCMCloud)
        ApplyThemeColors();
}

// ---- Public operations

void TCloudLoginFrame::PrepareShow()
{
    // Without a cloud there is no handle to observe and no account to show, so nothing is
    // registered or refreshed.
    if (!FCMCloud)
        return;
    FInstanceUUID = FCMCloud->FCloudInstanceUUID_Cache;
    if (NotificationCenter) {
        // These events are registered with this cloud's handle as subject, while the second list
        // is registered with a null one. FCMCloud therefore has to hold the right cloud before
        // this call.
        void *subject = CloudHandle();
        const char *const own[] = {"ZwsSigningIn",
                                   "ZwsSignedIn",
                                   "ZwsSignInFailed",
                                   "ZwsSignedOut",
                                   "ZwsShowAgreementAndSignInRequired",
                                   "ZwsShow2FAAndSignInRequired",
                                   "ZwsShowVerifyEmailRequired",
                                   "ZwsShowFirstTimePasswordUpdateRequired",
                                   "ZwsShowPasswordUpdateRequired",
                                   "ZwsShowBrowserWithURLRequired"};
        // The handler's name is built as text, "ZwsSignedIn" giving "OnZwsSignedIn". The compiler
        // does not check it, so an entry in the list and its handler have to be renamed together.
        for (const char *name : own)
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + QLatin1String(name),
                                            QLatin1String(name), subject, nullptr);
        const char *const accountWide[] = {"ZwsSignInExpired", "ZwsMaintenance", "ZwsMaintenanceEnded",
                                           "ZwsCloudInstanceInfoChanged", "ZwsUserInfoChanged"};
        for (const char *name : accountWide)
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + QLatin1String(name),
                                            QLatin1String(name), nullptr, nullptr);
    }
    RefreshControls();
    ApplyThemeColors();
}

void TCloudLoginFrame::RefreshControls()
{
    const bool signedIn = IsSignedIn();
    FPages = ChooseCloudLoginPages(FShow2FA, signedIn, IsExpired(), IsUnderMaintenance());
    // The later page covers the earlier ones; only the first visible one
    // is laid out.
    QWidget *top = nullptr;
    // The order of the pairs is the priority: each visible page replaces the one before it, so
    // with Expired and Maintenance both true the maintenance page comes to the front.
    for (auto [visible, page] : {std::pair{FPages.SignIn, plSignIn}, std::pair{FPages.Expired, plSignInExpired},
                                 std::pair{FPages.TwoFA, plSignIn2FA}, std::pair{FPages.Maintenance, plMaintenance}})
        if (visible)
            top = page;
    if (FPages.SignIn)
        LayoutSignInPage();
    else if (FPages.Expired)
        LayoutExpiredPage();
    else if (FPages.TwoFA)
        Layout2FAPage();
    else if (FPages.Maintenance)
        LayoutMaintenancePage();
    // With no page wanted the stack keeps its previous widget, which is why CurrentPage looks at
    // the flags before it trusts the stack.
    if (top)
        FStack->setCurrentWidget(top);
}

QWidget *TCloudLoginFrame::CurrentPage() const
{
    if (!FPages.SignIn && !FPages.Expired && !FPages.TwoFA && !FPages.Maintenance)
        return nullptr;
    return FStack->currentWidget();
}

void TCloudLoginFrame::SetUsername(const QString &AUsername)
{
    // The name is taken only while the sign-in page is in front, and dropped otherwise. The caller
    // has to have the pages refreshed first.
    if (FCMCloud && CurrentPage() == plSignIn)
        edSignInID->setText(AUsername);
}

QWidget *TCloudLoginFrame::ObtainDefaultActiveControl()
{
    if (FAuthActionInProgress)
        return nullptr;
    QWidget *page = CurrentPage();
    if (page == plSignIn)
        return edSignInID;
    // The password box is hidden for an account of an identity provider. isVisibleTo asks relative
    // to the page, so the answer is right even while the window itself is not shown yet.
    if (page == plSignInExpired)
        return edExpiredPassword->isVisibleTo(plSignInExpired) ? edExpiredPassword : nullptr;
    if (page == plSignIn2FA)
        return ed2FACode;
    return nullptr;
}

bool TCloudLoginFrame::HandleKeyDown(int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // The 2FA test comes first because that page covers both a new sign-in and the renewal of
        // an expired one. The order after it matters too: an expired account answers true to
        // IsSignedIn, so it passes the next test and reaches the one for expiry.
        if (FShow2FA) {
            SignIn2FA();
            return true;
        }
        if (!IsSignedIn()) {
            // Return starts the provider sign-in only when its button has the focus; from anywhere
            // else, such as the password field, it means the password sign-in.
            if (btSignInGoogle->hasFocus())
                SignInIdP(IdPGoogle);
            else
                SignIn();
            return true;
        }
        if (IsExpired()) {
            // The account decides here, not the focus: a session opened through a provider can be
            // renewed only through that provider, and its ID is passed on as it is.
            const qint32 provider = ObtainSignedInIdP();
            if (provider == IdPNone)
                SignInExpired();
            else
                SignInIdPExpired(provider);
            return true;
        }
        return false;
    }
    if (Key == Qt::Key_Space) {
        for (TCloudButton *button :
             {btSignIn, btSignInGoogle, btExpiredSignIn, btExpiredSignInGoogle, bt2FAVerify, btMaintenanceRefresh})
            if (button->hasFocus()) {
                if (button->OnClick)
                    button->OnClick(button);
                break;
            }
    }
    return false;
}

// ---- Layout by cloud kind

void TCloudLoginFrame::LayoutSignInPage()
{
    // The "or" separator and the Google button appear together, and only when the library says
    // that this cloud supports the provider.
    const bool google =
        CoreFacade && CoreFacade->zwsObtainCloudInstanceSignInIdPIsSupported(CloudInstanceUUID(), IdPGoogle);
    spSignIn->setVisible(google);
    btSignInGoogle->setVisible(google);
    const TCloudButtonStyle style = IsPrivateCloud() ? cbsPrivateCloud : cbsPublicCloud;
    btSignIn->SetButtonStyle(style);
    const TCMObjectType type = FCMCloud ? FCMCloud->GetObjectType() : TCMObjectType(0);
    if (type == PublicCloud) {
        laSignInServerName->setText(Localization::rsProjZelmoraCloud);
        edSignInID->setPlaceholderText(Localization::rsZelmoraIDEmail);
        plSignInHelp->show();
        laSignInCreateZelmoraID->show();
        laSignInWhatIsZelmoraCloud->show();
        laSignInHelpSeparator->show();
        laSignInHelpSeparator2->show();
    } else if (type == PrivateCloud) {
        // The call fills both strings, of which only the server is used. Without the library the
        // name stays empty.
        QString company, server;
        if (CoreFacade)
            CoreFacade->zwsObtainCloudInstanceServerInfo(CloudInstanceUUID(), company, server);
        laSignInServerName->setText(server);
        edSignInID->setPlaceholderText(Localization::rsUsername);
        plSignInHelp->show();
        laSignInCreateZelmoraID->hide();
        laSignInWhatIsZelmoraCloud->hide();
        // Only the forgot-password link: no bars beside it.
        laSignInHelpSeparator->hide();
        laSignInHelpSeparator2->hide();
    } else {
        laSignInServerName->setText(QStringLiteral("--"));
        edSignInID->setPlaceholderText(QString());
        plSignInHelp->hide();
    }
    imgSignInAvatar->setPixmap(CloudHeaderPicture());
    // While the timer runs, the caption shows the progress text. A refresh in the middle of a
    // sign-in must not put the idle caption back, so callers that end a sign-in stop the timers
    // before they refresh.
    if (!tiSigningIn->isActive())
        btSignIn->SetCaption(Localization::rsSignIn);
}

void TCloudLoginFrame::LayoutExpiredPage()
{
    const qint32 provider = ObtainSignedInIdP();
    const QString login = IsSignedIn() ? SignedInLoginID() : QString();
    // The dashes stand for a login that cannot be read: nobody signed in, or no user data from the
    // library.
    laExpiredLoginID->setText(login.isEmpty() ? QStringLiteral("--") : login);
    imgExpiredAvatar->setPixmap(SignedInUserPicture());
    if (!tiExpiredSigningIn->isActive())
        btExpiredSignIn->SetCaption(Localization::rsSignIn);
    // The general text is filled in only when the label is empty, so the reason of a failed
    // attempt set by ShowSignInError is not overwritten by the refresh that follows it.
    if (laExpiredErrorMessage->text().isEmpty() && IsExpired())
        laExpiredErrorMessage->setText(Localization::rsProjSessionExpired);
    btExpiredSignIn->SetButtonStyle(IsPrivateCloud() ? cbsPrivateCloud : cbsPublicCloud);
    // Password controls and Google button exclude each other. A provider other than these two, say
    // ID 1, hides both, and only the sign-out link is left to use.
    edExpiredPassword->setVisible(provider == IdPNone);
    btExpiredSignIn->setVisible(provider == IdPNone);
    btExpiredSignInGoogle->setVisible(provider == IdPGoogle);
    laExpiredForgotPassword->setVisible(provider == IdPNone);
}

void TCloudLoginFrame::Layout2FAPage()
{
    // Method 0 uses an authenticator app, so no code is sent and there is nothing to resend.
    // Methods 1 and 2 send the code by mobile or email and show the masked destination. An unknown
    // method shows dashes and offers no resend.
    switch (F2FAInfo.twoFAMethod) {
    case 0:
        la2FAEnterCode->setText(Localization::rsEnterTheVerificationCodeGeneratedByAuthenticat);
        la2FAResendCode->hide();
        break;
    case 1:
        la2FAEnterCode->setText(Localization::rsEnterTheCodeSentToYourMobileN.arg(F2FAInfo.maskedInfo));
        la2FAResendCode->show();
        break;
    case 2:
        la2FAEnterCode->setText(Localization::rsEnterTheCodeSentToYourEmailN.arg(F2FAInfo.maskedInfo));
        la2FAResendCode->show();
        break;
    default:
        la2FAEnterCode->setText(QStringLiteral("--"));
        la2FAResendCode->hide();
        break;
    }
    const TCMObjectType type = FCMCloud ? FCMCloud->GetObjectType() : TCMObjectType(0);
    if (type == PublicCloud) {
        la2FAServerName->setText(Localization::rsProjZelmoraCloud);
    } else if (type == PrivateCloud) {
        QString company, server;
        if (CoreFacade)
            CoreFacade->zwsObtainCloudInstanceServerInfo(CloudInstanceUUID(), company, server);
        la2FAServerName->setText(server);
    } else {
        la2FAServerName->setText(QStringLiteral("--"));
    }
    img2FAAvatar->setPixmap(CloudHeaderPicture());
    img2FABack->setPixmap(LoadScaledResourcePixmap(ObtainThemedResourceName(QStringLiteral("ZELMORA_CLOUD_BACK"), AppDarkMode()),
                                                   devicePixelRatioF()));
    bt2FAVerify->SetButtonStyle(IsPrivateCloud() ? cbsPrivateCloud : cbsPublicCloud);
    // The 2FA step shares tiSigningIn with the sign-in page, so the same timer tells whether
    // "Verify" may be put back.
    if (!tiSigningIn->isActive())
        bt2FAVerify->SetCaption(Localization::rsVerify);
}

void TCloudLoginFrame::LayoutMaintenancePage()
{
    imgMaintenance->setPixmap(
        LoadScaledResourcePixmap(QStringLiteral("ZELMORA_CLOUD_UNDER_MAINTENANCE"), devicePixelRatioF()));
    btMaintenanceRefresh->SetButtonStyle(IsPrivateCloud() ? cbsPrivateCloud : cbsPublicCloud);
}

// ---- Account state

QString TCloudLoginFrame::CloudInstanceUUID() const
{
    return FCMCloud ? FCMCloud->FCloudInstanceUUID_Cache : QString();
}

void *TCloudLoginFrame::CloudHandle() const { return FCMCloud ? FCMCloud->FCCHandle : nullptr; }

bool TCloudLoginFrame::IsPrivateCloud() const { return FCMCloud && FCMCloud->GetObjectType() == PrivateCloud; }

bool TCloudLoginFrame::IsSignedIn() const
{
    // Without the library or a cloud this and the two queries below answer false.
    // ChooseCloudLoginPages then gives the sign-in page, unless a 2FA step is open.
    return CoreFacade && FCMCloud && CoreFacade->zelmoraSyncIsSignedIn(CloudInstanceUUID());
}

bool TCloudLoginFrame::IsExpired() const
{
    return CoreFacade && FCMCloud && CoreFacade->zelmoraSyncIsExpired(CloudInstanceUUID());
}

bool TCloudLoginFrame::IsUnderMaintenance() const
{
    return CoreFacade && FCMCloud && CoreFacade->zelmoraSyncIsUnderMaintenance(CloudInstanceUUID());
}

qint32 TCloudLoginFrame::ObtainSignedInIdP() const
{
    return CoreFacade && FCMCloud ? CoreFacade->zelmoraSyncObtainSignedInIdP(CloudInstanceUUID()) : IdPNone;
}

QString TCloudLoginFrame::SignedInUserString(qint32 AIndex) const
{
    if (!CoreFacade || !FCMCloud)
        return {};
    void *user = CoreFacade->zelmoraSyncObtainUserData(CloudInstanceUUID());
    if (!user)
        return {};
    TCMObject data;
    data.FCCHandle = user;
    // The property is read between beginReadAccess and endAccess, and its value goes into a local
    // so that endAccess runs before the return. Leaving early between the two would keep the read
    // access open.
    data.beginReadAccess();
    const QString value = data.GetStringProp(AIndex);
    data.endAccess();
    return value;
}

QString TCloudLoginFrame::SignedInLoginID() const { return SignedInUserString(UserDataLoginID); }

// The hosted cloud shows its logo; an on-premises server its own avatar
// with rounded corners, or a default server picture while it has none (or
// its file cannot be read).
QPixmap TCloudLoginFrame::CloudHeaderPicture() const
{
    const TCMObjectType type = FCMCloud ? FCMCloud->GetObjectType() : TCMObjectType(0);
    const double scale = devicePixelRatioF();
    if (type == PublicCloud)
        return LoadScaledResourcePixmap(QStringLiteral("ZELMORA_CLOUD_LOGO"), scale);
    if (type != PrivateCloud)
        return {};
    const QString path = CoreFacade ? CoreFacade->zwsObtainCloudInstanceAvatarImagePath(CloudInstanceUUID()) : QString();
    const QImage avatar = path.isEmpty() ? QImage() : QImage(path);
    if (avatar.isNull())
        return LoadScaledResourcePixmap(QStringLiteral("PRIVATE_CLOUD_DEFAULT_CLOUD_AVATAR_100"), scale);
    // Takes the picture as loaded: the size is in pixels and is not multiplied by the screen's
    // scale, which only the resource pictures above use.
    return RoundedPicture(avatar, ServerAvatarSide, 16);
}

// The default user picture while no one is signed in or the user has no
// picture on this computer.
QPixmap TCloudLoginFrame::SignedInUserPicture() const
{
    // The path is asked for only while someone is signed in; an empty path or an unreadable file
    // both end as a null image, for which RoundAvatar draws the default picture.
    const QString path = IsSignedIn() ? SignedInUserString(UserDataAvatarPath) : QString();
    return RoundAvatar(path.isEmpty() ? QImage() : QImage(path), UserAvatarSide);
}

QString TCloudLoginFrame::EmptyFieldMessage() const
{
    // The wording follows the kind of cloud, because the login is an email on the public cloud and
    // a user name on a private one. The two checks for empty fields share it.
    if (!FCMCloud)
        return {};
    if (FCMCloud->GetObjectType() == PublicCloud)
        return Localization::rsZelmoraIDAndPasswordEmpty;
    if (FCMCloud->GetObjectType() == PrivateCloud)
        return Localization::rsUsernameAndPasswordEmpty;
    return {};
}

// ---- Actions

void TCloudLoginFrame::Start(std::function<void()> work)
{
    // The work leaves the thread of the widgets, so closures given to this method should hold
    // copied values and not read members or controls. An empty RunWorker drops the work.
    if (RunWorker)
        RunWorker(std::move(work));
}

void TCloudLoginFrame::Focus(QWidget *control)
{
    // A hidden or disabled control is skipped without a word. Callers therefore refresh the pages
    // and enable the controls first and set the focus last.
    if (control && control->isEnabled() && control->isVisibleTo(this))
        control->setFocus();
}

void TCloudLoginFrame::SignIn()
{
    // Both flags have to be clear: FSignInRequested is set before the worker starts, so a second
    // click or Return right after the first ends here and does not start another sign-in.
    if (FAuthActionInProgress || FSignInRequested || IsSignedIn())
        return;
    void *cloud = CloudHandle();
    // The texts are copied here because widgets may be read only on their own thread; the worker
    // sees just the copies.
    const QString login = edSignInID->text();
    const QString password = edSignInPassword->text();
    // Lets SigningInTick animate the captions, which it leaves alone during a provider sign-in.
    FSignInIdP = false;
    if (login.isEmpty() || password.isEmpty()) {
        laSignInErrorMessage->setText(EmptyFieldMessage());
        Focus(edSignInID);
        RefreshControls();
        return;
    }
    FSignInRequested = true;
    Start([cloud, login, password] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncSignIn(cloud, login, password, cloud);
    });
}

void TCloudLoginFrame::SignInExpired()
{
    // The opposite condition to SignIn: this one renews a session, so it runs only for an account
    // that is signed in and expired.
    if (FAuthActionInProgress || FSignInRequested || !IsExpired())
        return;
    void *cloud = CloudHandle();
    // The login comes from the stored account and not from an input, so the session can be renewed
    // only for the same user. If it cannot be read, the message for empty fields appears even
    // though a password was typed.
    const QString login = SignedInLoginID();
    const QString password = edExpiredPassword->text();
    if (login.isEmpty() || password.isEmpty()) {
        laExpiredErrorMessage->setText(EmptyFieldMessage());
        Focus(edExpiredPassword);
        RefreshControls();
        return;
    }
    FSignInRequested = true;
    Start([cloud, login, password] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncSignIn(cloud, login, password, cloud);
    });
}

void TCloudLoginFrame::SignInIdP(qint32 IdP)
{
    if (FAuthActionInProgress || FSignInRequested || IsSignedIn())
        return;
    // There are no fields to check here. The flag stops SigningInTick from writing "signing in" on
    // the password button, which was not the one pressed.
    FSignInIdP = true;
    FSignInRequested = true;
    void *cloud = CloudHandle();
    Start([cloud, IdP] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncSignInIdP(cloud, IdP, cloud);
    });
}

void TCloudLoginFrame::SignInIdPExpired(qint32 IdP)
{
    if (FAuthActionInProgress || FSignInRequested || !IsExpired())
        return;
    // FSignInIdP plays no part on the expired page, whose timer asks ObtainSignedInIdP instead.
    FSignInRequested = true;
    void *cloud = CloudHandle();
    Start([cloud, IdP] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncSignInIdP(cloud, IdP, cloud);
    });
}

void TCloudLoginFrame::SignIn2FA()
{
    if (FAuthActionInProgress || FSignInRequested)
        return;
    // An expired account passes, because its renewal can ask for a code too. Only a valid session
    // makes the step pointless.
    if (IsSignedIn() && !IsExpired())
        return;
    const QString code = ed2FACode->text();
    if (code.isEmpty()) {
        la2FAErrorMessage->setText(Localization::rsVerificationCodeCannotBeEmpty);
        Focus(ed2FACode);
        return;
    }
    void *cloud = CloudHandle();
    // Refers to the pending sign-in that the code belongs to. It is copied before the worker
    // starts, since Cancel2FA and CancelAcceptTerms set the member to null on the thread of the
    // widgets.
    void *info = FSignInInfo;
    FSignInRequested = true;
    Start([cloud, info, code] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncSignIn2FA(cloud, info, code, cloud);
    });
}

void TCloudLoginFrame::SignIn2FAResendCode()
{
    void *cloud = CloudHandle();
    void *info = FSignInInfo;
    const quint32 formID = FFormID;
    QPointer<TCloudLoginFrame> self(this);
    Start([cloud, info, formID, self] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncSignIn2FAResendCode(cloud, info, cloud);
        // The countdown starts a QTimer and moves the focus, which is allowed only on the thread
        // those objects live on, so the worker queues this step and does not do it directly.
        if (ThreadCenter)
            ThreadCenter->Queue([formID, self] {
                // The frame or its form may be gone by the time the step runs, so both are tested
                // here, right before the first use.
                if (!self || !IsFormAlive(formID))
                    return;
                self->StartResendCountdown();
                self->Focus(self->ed2FACode);
            });
    });
}

void TCloudLoginFrame::Cancel2FA()
{
    if (!FShow2FA)
        return;
    // The order matters: the flag goes first so that RefreshControls no longer picks the 2FA page,
    // the timers stop before it so that the idle captions return, and the focus comes last because
    // the box must be on a visible page.
    FShow2FA = false;
    FSignInInfo = nullptr;
    F2FAInfo.Init();
    ed2FACode->clear();
    StopTimers();
    RefreshControls();
    Focus(IsExpired() ? edExpiredPassword : edSignInID);
    if (OnSignInCancel)
        OnSignInCancel(CloudHandle());
}

bool TCloudLoginFrame::AskAcceptTerms()
{
    // Yes accepts at once. No opens the terms, and the answer is then whatever the viewer gives.
    // Every other answer, such as Cancel, counts as not accepted.
    const int answer =
        AskYesNoCancel(Localization::rsTermsOfServiceChanged, Localization::rsIAgree, Localization::rsViewTerms);
    if (answer == mrYes)
        return true;
    if (answer == mrNo)
        return ViewTerms();
    return false;
}

bool TCloudLoginFrame::ViewTerms()
{
    TZelmoraSyncViewTermsForm viewer(CloudInstanceUUID(), window());
    // Blocks until the viewer is closed; closing it in another way than by accepting gives false.
    return viewer.exec() == QDialog::Accepted;
}

void TCloudLoginFrame::SignInAcceptTerms()
{
    // An expired account counts as signed in, yet its new sign-in may ask
    // for the terms too.
    if (FAuthActionInProgress || (IsSignedIn() && !IsExpired()))
        return;
    void *cloud = CloudHandle();
    void *info = FSignInInfo;
    // Set again here because accepting the terms continues the sign-in with another library call,
    // during which SignIn and the other starters must stay shut.
    FSignInRequested = true;
    Start([cloud, info] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncSignInAcceptAgreement(cloud, info, true, cloud);
    });
}

void TCloudLoginFrame::CancelAcceptTerms()
{
    FSignInInfo = nullptr;
    StopTimers();
    RefreshControls();
    // Has to come before Focus, which passes over disabled controls.
    SetControlsEnabled(true);
    Focus(IsExpired() ? edExpiredPassword : edSignInPassword);
    if (OnSignInCancel)
        OnSignInCancel(CloudHandle());
}

void TCloudLoginFrame::SignInCancel()
{
    // The abandoned sign-in gives the page back: nothing is in progress any
    // more, so the inputs and both sign-in buttons must work again.
    FAuthActionInProgress = false;
    FSignInRequested = false;
    StopTimers();
    RefreshControls();
    SetControlsEnabled(true);
    Focus(edSignInID);
    // The page is usable again before the library hears of the cancel, which happens on a worker.
    // OnSignInCancel is called without waiting for that.
    void *cloud = CloudHandle();
    Start([cloud] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncCancelSignIn(cloud);
    });
    if (OnSignInCancel)
        OnSignInCancel(cloud);
}

void TCloudLoginFrame::SignOut()
{
    // True for an expired account as well, so signing out works from the expired page and from the
    // maintenance page. The page is not changed here; "ZwsSignedOut" is among the events
    // PrepareShow observes.
    if (!IsSignedIn())
        return;
    void *cloud = CloudHandle();
    Start([cloud] {
        if (CoreFacade)
            CoreFacade->zelmoraSyncSignOut(cloud, cloud);
    });
}

void TCloudLoginFrame::ResendVerificationEmail()
{
    const QString instance = CloudInstanceUUID();
    // The address is the one typed on the sign-in page, copied before the worker starts.
    const QString userID = edSignInID->text();
    void *cloud = CloudHandle();
    const quint32 formID = FFormID;
    Start([instance, userID, cloud, formID] {
        const bool sent = CoreFacade && CoreFacade->zwsResendVerifyEmail(instance, userID, cloud);
        // The message appears only when the library reports success. The queued step uses no
        // member of the frame, so the form's ID is enough and no QPointer is needed.
        if (sent && ThreadCenter)
            ThreadCenter->Queue([formID] {
                if (IsFormAlive(formID))
                    ShowMessageWithIcon(Localization::rsActivationEmailSent,
                                        InformationIcon);
            });
    });
}

void TCloudLoginFrame::RequestUserInfoRefresh()
{
    // Called directly and not through Start, as the library function is asynchronous itself.
    // Without a signed-in user there is no data to fetch.
    if (IsSignedIn() && CoreFacade)
        CoreFacade->zelmoraSyncFetchUserInfoAndQuotaAsync(CloudInstanceUUID());
}

void TCloudLoginFrame::ShowSignInError(const QString &message)
{
    // Follows the order of ChooseCloudLoginPages, so the text lands on the page the user is
    // looking at. A valid session outside the 2FA step has no place for it, and the message is
    // dropped.
    if (FShow2FA) {
        la2FAErrorMessage->setText(message);
        Focus(ed2FACode);
    } else if (!IsSignedIn()) {
        laSignInErrorMessage->setText(message);
        Focus(edSignInPassword);
    } else if (IsExpired()) {
        laExpiredErrorMessage->setText(message);
        Focus(edExpiredPassword);
    }
    RefreshControls();
}

void TCloudLoginFrame::ClearErrorMessages()
{
    laSignInErrorMessage->clear();
    laExpiredErrorMessage->clear();
    la2FAErrorMessage->clear();
    // On an expired account this refresh does not leave the label empty: LayoutExpiredPage finds
    // it cleared and fills in the session-expired text again.
    RefreshControls();
}

void TCloudLoginFrame::ClearPasswords()
{
    // The login name stays, so the user has to type only the password again.
    edSignInPassword->clear();
    edExpiredPassword->clear();
}

void TCloudLoginFrame::ClearPasswordsAndCode()
{
    ClearPasswords();
    ed2FACode->clear();
}

void TCloudLoginFrame::SetControlsEnabled(bool enabled)
{
    // Disabling the help strips and pl2FABack also disables the links inside them, and the link
    // filter then ignores clicks. la2FAResendCode is left out because the countdown owns its
    // state; enabling it here would offer a resend too early. The sign-out link on the maintenance
    // page stays usable throughout.
    for (QWidget *control :
         std::initializer_list<QWidget *>{btMaintenanceRefresh, edSignInID, edSignInPassword, btSignIn, btSignInGoogle,
                                          plSignInHelp, edExpiredPassword, btExpiredSignIn, btExpiredSignInGoogle,
                                          plExpiredHelp, ed2FACode, pl2FABack, bt2FAVerify, pl2FAHelp})
        control->setEnabled(enabled);
}

void TCloudLoginFrame::StopTimers()
{
    // Stops only the caption timers. The resend countdown goes on after a cancel and ends by
    // itself in ResendTick.
    tiSigningIn->stop();
    tiExpiredSigningIn->stop();
}

void TCloudLoginFrame::SigningInTick()
{
    // Gives none to three dots and then starts over, as on the expired page. Both buttons are
    // written because this one timer serves the sign-in page and the 2FA page.
    FSigningInTag %= 4;
    if (!FSignInIdP) {
        const QString dots(FSigningInTag, QLatin1Char('.'));
        btSignIn->SetCaption(Localization::rsSigningIn + dots);
        bt2FAVerify->SetCaption(Localization::rsVerifying + dots);
    }
    ++FSigningInTag;
}

void TCloudLoginFrame::StartResendCountdown()
{
    FResendTag = F2FAInfo.resendIntervalSeconds;
    // The first step is taken at once, so the link is disabled without a second's delay. With an
    // interval of 30 it shows 29 immediately, and the timer's 29th tick enables it again. With 1
    // or less the link stays enabled, and the single tick after the start stops the timer.
    ResendTick();
    ti2FAResendCode->start();
}

void TCloudLoginFrame::ResendTick()
{
    --FResendTag;
    if (FResendTag > 0) {
        la2FAResendCode->setText(Localization::rsSendCodeAgainNs.arg(FResendTag));
        la2FAResendCode->setEnabled(false);
    } else {
        // Zero and negative values both end here, so an interval of 0 from the server cannot leave
        // the link disabled.
        ti2FAResendCode->stop();
        la2FAResendCode->setText(Localization::rsSendCodeAgain);
        la2FAResendCode->setEnabled(true);
    }
}

void TCloudLoginFrame::CloseWaitingDialog()
{
    // The window is brought forward only when a waiting dialog was there; other sign-ins do not
    // pull it in front of what the user is doing. showNormal comes first because a minimised
    // window has to be restored before it can be raised.
    if (!FWaitingDialog)
        return;
    FWaitingDialog->CloseByOutcome();
    if (QWidget *top = window()) {
        top->showNormal();
        top->raise();
        top->activateWindow();
    }
}

void TCloudLoginFrame::OpenForgotPasswordPage()
{
    if (!FCMCloud)
        return;
    // A private cloud has no page for this: its passwords are reset by the local administrator, so
    // a message takes the place of the link.
    if (FCMCloud->GetObjectType() == PrivateCloud) {
        ShowMessageWithIcon(Localization::rsPleaseContactYourLocalAdminToResetYourPassword, InformationIcon);
        return;
    }
    if (FCMCloud->GetObjectType() == PublicCloud && CoreFacade)
        OpenCloudURL(this, CoreFacade->zwsObtainCloudInstanceForgotPasswordURL(CloudInstanceUUID(), edSignInID->text()));
}

void TCloudLoginFrame::OpenTwoFAHelpPage()
{
    // Not divided by kind of cloud: the library gives the address for either. An empty one does
    // nothing, and one that IsSafeCloudURL refuses brings up the error message.
    if (CoreFacade)
        OpenCloudURL(this, CoreFacade->zwsObtainCloudInstanceTwoFAHelpURL(CloudInstanceUUID(), edSignInID->text()));
}
