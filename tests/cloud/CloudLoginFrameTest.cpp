// The sign-in frame's page choice and its reactions to the sign-in
// notifications, driven through the frame's main-thread steps.
#include "CloudButton.h"
#include "CloudLoginFrame.h"
#include "CloudManagerForm.h"
#include "CMBase.h"
#include "CMContext.h"
#include "ZelmoraRoutines_Pickers.h"
#include "CloudPanel.h"
#include "CloudWaitingDialog.h"
#include "CloudWindowFixture.h"
#include "ShellFiles.h"
#include "BaseForm.h"
#include "TextSeparator.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the addresses the desktop would open. QDesktopServices calls the handler's method by its
// name, so open must be known to the meta-object system; that is why the class has Q_OBJECT and
// the file includes its own .moc at the end.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void open(const QUrl &url) { opened << url; }
    QList<QUrl> opened;
};

// The first four flags are the state given to the function, the next four the pages expected from
// it. The text is printed when a row fails.
struct PageCase {
    bool show2FA, signedIn, expired, maintenance;
    bool signIn, expiredPage, twoFA, maintenancePage;
    const char *what;
};

class LoginPages : public testing::TestWithParam<PageCase> {};

// The choice is a plain function of four flags, so it is tested without a frame. All four results
// are compared in each row, which also catches a page shown in addition to the right one.
TEST_P(LoginPages, TheStateChoosesThePages)
{
    const PageCase &c = GetParam();
    const TCloudLoginPages pages = ChooseCloudLoginPages(c.show2FA, c.signedIn, c.expired, c.maintenance);
    EXPECT_EQ(pages.SignIn, c.signIn) << c.what;
    EXPECT_EQ(pages.Expired, c.expiredPage) << c.what;
    EXPECT_EQ(pages.TwoFA, c.twoFA) << c.what;
    EXPECT_EQ(pages.Maintenance, c.maintenancePage) << c.what;
}

// The rows fix the precedence. A pending second factor hides the sign-in and expired pages, even
// for an expired account. Maintenance does not replace the expired page: with both set, both flags
// are true. A signed-in account with nothing wrong gets no page at all.
INSTANTIATE_TEST_SUITE_P(
    States, LoginPages,
    testing::Values(PageCase{false, false, false, false, true, false, false, false, "signed out"},
                    PageCase{false, true, false, false, false, false, false, false, "signed in"},
                    PageCase{false, true, true, false, false, true, false, false, "expired"},
                    PageCase{false, true, true, true, false, true, false, true, "maintenance over an expired account"},
                    PageCase{true, false, false, false, false, false, true, false, "second factor"},
                    PageCase{true, true, true, false, false, false, true, false, "second factor while expired"}));

struct PanelCase {
    bool signedIn, maintenance, expired;
    TCloudPanelFrame frame;
};

class PanelFrames : public testing::TestWithParam<PanelCase> {};

// Maintenance and expiry are passed as functions, so the choice can skip them for a signed-out
// account. Both functions raise the same counter, and for that account it must stay at 0.
TEST_P(PanelFrames, OnlyASignedInUsableAccountShowsItsUsage)
{
    const PanelCase &c = GetParam();
    int asked = 0;
    const TCloudPanelFrame frame = ChooseCloudPanelFrame(
        c.signedIn, [&] { ++asked; return c.maintenance; }, [&] { ++asked; return c.expired; });
    EXPECT_EQ(frame, c.frame);
    if (!c.signedIn) {
        EXPECT_EQ(asked, 0) << "a signed-out account is never asked for maintenance or expiry";
    }
}

// The first row sets maintenance and expiry although the account is signed out, so the counter
// would show a needless question. Only the last row, signed in with neither set, leads to the
// usage frame.
INSTANTIATE_TEST_SUITE_P(States, PanelFrames,
                         testing::Values(PanelCase{false, true, true, TCloudPanelFrame::Login},
                                         PanelCase{true, true, false, TCloudPanelFrame::Login},
                                         PanelCase{true, false, true, TCloudPanelFrame::Login},
                                         PanelCase{true, false, false, TCloudPanelFrame::Usage}));

// Holds a frame without a cloud whose way to the outside is replaced by counters. Tests call the
// frame's Do steps directly, as the sign-in notifications would lead to them, and then read the
// labels, the pages and the counters.
class LoginFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The work handed over is dropped, not run, so no call reaches the core library. The
        // counter shows how often the frame wanted to start one, be it a sign-in or a cancel.
        frame.RunWorker = [this](std::function<void()>) { ++started; };
        frame.OnSignInCancel = [this](void *) { ++cancelled; };
    }

    libkorInterface::STZws2FAInfo twoFactor(int method, qint64 interval)
    {
        libkorInterface::STZws2FAInfo info;
        // Init comes before the fields are filled, so that it cannot undo them.
        info.Init();
        // Only the address matters: the tests compare it with SignInInfo() to see whether the
        // frame still holds the pending sign-in.
        info.signInInfo = &pending;
        info.twoFAMethod = method;
        info.maskedInfo = QStringLiteral("+1 *** 42");
        info.resendIntervalSeconds = interval;
        return info;
    }

    TCloudLoginFrame frame;
    int started = 0;
    int cancelled = 0;
    int pending = 0;
};

// A failure is shown on the page the user is on. While the second factor is pending, the error
// goes to its label, the sign-in page's label stays empty, and the pending sign-in is kept so that
// the code can be corrected.
TEST_F(LoginFrameTest, AWrongCodeKeepsTheSecondFactorAndShowsTheErrorThere)
{
    frame.DoShow2FA(twoFactor(1, 30));
    EXPECT_TRUE(frame.Showing2FA());
    EXPECT_EQ(frame.la2FAEnterCode->text(), QStringLiteral("Enter the code sent to your mobile (+1 *** 42)."));
    frame.ed2FACode->setText(QStringLiteral("111111"));
    frame.DoSignInFailed(QStringLiteral("The code is wrong."));
    EXPECT_EQ(frame.SignInInfo(), &pending);
    EXPECT_TRUE(frame.Pages().TwoFA);
    EXPECT_EQ(frame.la2FAErrorMessage->text(), QStringLiteral("The code is wrong."));
    EXPECT_TRUE(frame.laSignInErrorMessage->text().isEmpty());
    EXPECT_EQ(frame.ed2FACode->text(), QStringLiteral("111111")) << "the typed code stays for another try";
}

// The countdown takes its first second at once, so an interval of 30 is first shown as 29 and the
// link cannot be clicked meanwhile.
TEST_F(LoginFrameTest, TheResendCountdownShowsTheIntervalLessOneSecondAtOnce)
{
    frame.DoShow2FA(twoFactor(2, 30));
    EXPECT_EQ(frame.la2FAResendCode->text(), QStringLiteral("Send Code Again (29s)"));
    EXPECT_FALSE(frame.la2FAResendCode->isEnabled());
}

// The interval of 30 is passed here too, but method 0 has no sent code that could be sent again.
// The link therefore shows no seconds and stays disabled.
TEST_F(LoginFrameTest, AnAuthenticatorCodeStartsNoCountdown)
{
    frame.DoShow2FA(twoFactor(0, 30));
    EXPECT_EQ(frame.la2FAEnterCode->text(),
              QStringLiteral("Enter the verification code generated by authenticator app."));
    EXPECT_EQ(frame.la2FAResendCode->text(), QStringLiteral("Send Code Again"));
    EXPECT_FALSE(frame.la2FAResendCode->isEnabled());
}

// RunWorker drops the work, so the second click falls into the gap between the click and the start
// of the sign-in. The first click must already block further ones, DoSigningIn must not lift the
// block, and only the failure does. The counter therefore goes 1, 1, 1 and then 2.
TEST_F(LoginFrameTest, ASecondClickBeforeTheSignInStartedStartsNoSecondSignIn)
{
    frame.edSignInID->setText(QStringLiteral("ann@example.com"));
    frame.edSignInPassword->setText(QStringLiteral("pw"));
    frame.SignIn();
    frame.SignIn();
    EXPECT_EQ(started, 1);
    frame.DoSigningIn();
    frame.SignIn();
    EXPECT_EQ(started, 1);
    frame.DoSignInFailed(QStringLiteral("The password is wrong."));
    EXPECT_TRUE(frame.edSignInPassword->text().isEmpty()) << "a failure clears the password";
    EXPECT_EQ(frame.laSignInErrorMessage->text(), QStringLiteral("The password is wrong."));
    frame.edSignInPassword->setText(QStringLiteral("pw2"));
    frame.SignIn();
    EXPECT_EQ(started, 2);
}

// The code field is still empty here. The frame refuses by itself, so the counter stays at 0 and
// the message stands on the second factor's page.
TEST_F(LoginFrameTest, AnEmptyCodeIsRefusedWithoutACall)
{
    frame.DoShow2FA(twoFactor(1, 30));
    frame.SignIn2FA();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(frame.la2FAErrorMessage->text(), QStringLiteral("Verification code cannot be empty."));
}

// The first cancel finds no second factor and must not reach the host. The second drops the
// pending sign-in, empties the code field, returns to the sign-in page and tells the host exactly
// once.
TEST_F(LoginFrameTest, BackFromTheSecondFactorForgetsItAndTellsTheHost)
{
    frame.Cancel2FA();
    EXPECT_EQ(cancelled, 0) << "nothing to go back from";
    frame.DoShow2FA(twoFactor(1, 30));
    frame.ed2FACode->setText(QStringLiteral("1"));
    frame.Cancel2FA();
    EXPECT_FALSE(frame.Showing2FA());
    EXPECT_EQ(frame.SignInInfo(), nullptr);
    EXPECT_TRUE(frame.ed2FACode->text().isEmpty());
    EXPECT_TRUE(frame.Pages().SignIn);
    EXPECT_EQ(cancelled, 1);
}

// The way back from the second factor carries its arrow before the link,
// whose text draws no second arrow.
TEST_F(LoginFrameTest, TheWayBackFromTheSecondFactorShowsItsArrow)
{
    // The frame gets a size and is shown, because the checks need visible widgets with real
    // positions.
    frame.resize(700, 600);
    frame.show();
    frame.DoShow2FA(twoFactor(1, 30));
    ASSERT_TRUE(frame.la2FABack->isVisible());
    EXPECT_EQ(frame.la2FABack->text(), QStringLiteral("Back"));
    EXPECT_FALSE(frame.img2FABack->pixmap().isNull());
    EXPECT_LE(frame.img2FABack->geometry().right(), frame.la2FABack->geometry().left());
}

// DoShowBrowser does not return while its waiting dialog is open. The check is therefore queued
// before the call with a zero timer, which fires inside the dialog's own event loop, where
// DoSignedIn then closes the dialog.
TEST_F(LoginFrameTest, ABrowserSignInThatSucceedsClosesTheWaitWithoutCancelling)
{
    QTimer::singleShot(0, &frame, [this] {
        ASSERT_NE(frame.WaitingDialog(), nullptr);
        EXPECT_TRUE(frame.AuthActionInProgress());
        frame.DoSignedIn();
    });
    frame.DoShowBrowser(QString());
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(started, 0) << "the core library is not asked to cancel";
    EXPECT_FALSE(frame.AuthActionInProgress());
}

// Rejecting the dialog has two effects, each counted once: the host is told, and a worker is
// started to pass the cancel on. The test above shows that a success causes neither.
TEST_F(LoginFrameTest, TheUsersCancelOfTheBrowserWaitCancelsTheSignIn)
{
    QTimer::singleShot(0, &frame, [this] { frame.WaitingDialog()->reject(); });
    frame.DoShowBrowser(QString());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(started, 1) << "the cancel goes to the core library";
}

// Cancelling the browser wait hands the page back to the user: the inputs
// are usable again and the Google button starts a new sign-in.
TEST_F(LoginFrameTest, AfterACancelledBrowserSignInTheGoogleButtonSignsInAgain)
{
    frame.resize(700, 600);
    frame.show();
    QTimer::singleShot(0, &frame, [this] {
        ASSERT_NE(frame.WaitingDialog(), nullptr);
        QTest::mouseClick(frame.WaitingDialog()->btCancel, Qt::LeftButton);
    });
    frame.DoShowBrowser(QString());
    ASSERT_EQ(cancelled, 1);
    EXPECT_FALSE(frame.AuthActionInProgress());
    EXPECT_TRUE(frame.edSignInID->isEnabled());
    EXPECT_TRUE(frame.edSignInPassword->isEnabled());
    EXPECT_TRUE(frame.btSignIn->isEnabled());
    ASSERT_TRUE(frame.btSignInGoogle->isEnabled());
    // The cancel itself has already started a worker, so the click is measured against the count
    // taken here and not against zero.
    const int before = started;
    // This frame has no cloud whose facts would bring the button up, so the test shows it to make
    // it clickable.
    frame.btSignInGoogle->show();
    QTest::mouseClick(frame.btSignInGoogle, Qt::LeftButton);
    EXPECT_EQ(started, before + 1) << "the Google sign-in starts again";
}

// With a browser the wait only waits; without one (the desktop takes no
// web address) it says so and shows the address, which its button copies.
TEST_F(LoginFrameTest, WithoutABrowserTheWaitShowsTheAddressToOpenAndCopy)
{
    // The address has a query with several parts, so the checks below also show that it reaches
    // the dialog and the clipboard unchanged.
    const QString url = QStringLiteral("https://accounts.example.com/o/oauth2/auth?client_id=z&state=s1");
    BrowserStandIn browser;
    struct Case {
        bool browserOpens;
        const char *message;
        bool addressShown;
    };
    for (const Case &c : {Case{true, "Waiting for sign-in to complete...", false},
                          Case{false, "No browser could be opened. To sign in, open this address in a browser on this "
                                      "computer:",
                           true}}) {
        SCOPED_TRACE(c.message);
        // A receiver without the method stands for a desktop that opens nothing.
        QObject nothing;
        // The handler is called through its method name. The recorder has such a method, while a
        // plain QObject has none, so the opening fails.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), c.browserOpens ? static_cast<QObject *>(&browser) : &nothing,
                                        "open");
        browser.opened.clear();
        // Emptied in each round, so that text from before cannot pass for the copied address.
        QApplication::clipboard()->clear();
        // Capturing by reference is possible because the timer fires inside DoShowBrowser below,
        // while the locals of this round still exist.
        QTimer::singleShot(0, &frame, [&] {
            TCloudWaitingDialog *dialog = frame.WaitingDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->laConnectingTo->text(), QString::fromLatin1(c.message));
            // A missing edit and a hidden one both count as no address shown, so the pointer is
            // tested before it is used.
            EXPECT_EQ(dialog->AddressEdit() != nullptr && dialog->AddressEdit()->isVisible(), c.addressShown);
            if (c.addressShown) {
                EXPECT_EQ(dialog->AddressEdit()->text(), url);
                EXPECT_TRUE(dialog->AddressEdit()->isReadOnly());
                EXPECT_TRUE(dialog->rect().contains(dialog->CopyAddressButton()->geometry()));
                dialog->CopyAddressButton()->click();
                EXPECT_EQ(QApplication::clipboard()->text(), url);
            }
            // Ends the wait as a finished sign-in would, which lets DoShowBrowser return without a
            // cancel.
            frame.DoSignedIn();
        });
        frame.DoShowBrowser(url);
        // The handler is registered for the whole process and points to objects of this test, so
        // it is removed before they go out of scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        EXPECT_EQ(browser.opened.size(), c.browserOpens ? 1 : 0);
        EXPECT_EQ(cancelled, 0);
    }
}

// The desktop's opener starts even where no browser is; only its exit code
// says it found none. A fake xdg-open on PATH stands for both machines.
TEST_F(LoginFrameTest, AnOpenerThatEndsWithAnErrorCountsAsNoBrowser)
{
    const QString url = QStringLiteral("https://accounts.example.com/o/oauth2/auth?state=s2");
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // Restores the search path and the opener in its destructor, so this also happens when an
    // ASSERT leaves the test early.
    struct OpenerOnPath {
        // A member's initializer runs before the constructor's body, so the old path is saved
        // before it is replaced.
        QByteArray path = qgetenv("PATH");
        explicit OpenerOnPath(const QString &folder)
        {
            // The path holds this one folder only, so no real opener of the machine can be found.
            // The scripts still run, because they name /bin/sh in full and use only commands built
            // into the shell.
            qputenv("PATH", folder.toLocal8Bit());
            SetWebLinkOpener(QStringLiteral("xdg-open"));
        }
        ~OpenerOnPath()
        {
            SetWebLinkOpener(QString());
            qputenv("PATH", path);
        }
    } onPath(bin.path());
    struct Case {
        const char *script;
        bool addressShown;
    };
    // Both scripts write the address they got into a file beside themselves, which proves that
    // they ran. They differ in the exit code: 0 leaves the plain wait, 3 brings up the address.
    for (const Case &c : {Case{"#!/bin/sh\necho \"$1\" > \"$0.url\"\nexit 0\n", false},
                          Case{"#!/bin/sh\necho \"$1\" > \"$0.url\"\necho 'xdg-open: no method available' >&2\nexit 3\n",
                               true}}) {
        SCOPED_TRACE(c.script);
        const QString opener = bin.filePath(QStringLiteral("xdg-open"));
        // Without this the second round could read the address left by the first and pass although
        // its script never ran.
        QFile::remove(opener + QStringLiteral(".url"));
        QFile file(opener);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.script);
        // Closed before it is run, since Linux refuses to execute a file that is still open for
        // writing.
        file.close();
        // A newly created file has no execute permission, and without it the opener could not be
        // started.
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        QTimer::singleShot(0, &frame, [&] {
            TCloudWaitingDialog *dialog = frame.WaitingDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->laConnectingTo->text(),
                      c.addressShown ? QStringLiteral("No browser could be opened. To sign in, open this address in a "
                                                      "browser on this computer:")
                                     : QStringLiteral("Waiting for sign-in to complete..."));
            EXPECT_EQ(dialog->AddressEdit() != nullptr && dialog->AddressEdit()->isVisible(), c.addressShown);
            if (c.addressShown)
                EXPECT_EQ(dialog->AddressEdit()->text(), url);
            // Closes the dialog in both rounds, so a wait that shows the address still ends as a
            // success and the cancel counter stays at 0.
            frame.DoSignedIn();
        });
        frame.DoShowBrowser(url);
        QFile handed(opener + QStringLiteral(".url"));
        ASSERT_TRUE(handed.open(QIODevice::ReadOnly)) << "the opener was run";
        // The shell's echo adds a line break, which trimming removes before the comparison.
        EXPECT_EQ(QString::fromUtf8(handed.readAll()).trimmed(), url);
        EXPECT_EQ(cancelled, 0);
    }
}

// Signed out of the loopback cloud, whose instance offers Google: once its
// facts arrive the page shows the Google choice under an "or" line.
class LoginFrameOverTheCloudTest : public CloudWindowTest {
protected:
    // Types a sign-in into the manager's page of the signed-out cloud.
    void signInThroughTheManager(TCloudManagerForm &form);
    // A frame of the cloud, prepared and shown in its host window.
    TCloudLoginFrame *shownFrame()
    {
        // The host window is the parent and so owns the frame; the tests never delete it.
        auto *frame = new TCloudLoginFrame(host);
        frame->SetFormID(host->FormID());
        frame->SetCMCloud(cloudObject);
        frame->resize(700, 600);
        // The form ID and the cloud are set first, so that the preparation already works with this
        // cloud.
        frame->PrepareShow();
        // A child counts as visible only when its window is shown too, and the tests wait with
        // isVisible().
        host->show();
        frame->show();
        return frame;
    }
};

TEST_F(LoginFrameOverTheCloudTest, TheIdentityProviderChoiceFollowsTheInstanceFacts)
{
    facade.zelmoraSyncSignOut(cloud, cloud);
    // The frame is made only after the sign-out has been reported, so it starts from the
    // signed-out state.
    ASSERT_TRUE(waitFor("ZwsSignedOut"));
    auto *frame = new TCloudLoginFrame(host);
    frame->SetFormID(host->FormID());
    frame->SetCMCloud(cloudObject);
    frame->PrepareShow();
    // The host window is not shown in this test, so isVisible() would be false throughout.
    // isVisibleTo asks whether the button would be visible if the frame were.
    ASSERT_TRUE(waitUntil([&] { return frame->btSignInGoogle->isVisibleTo(frame); }));
    EXPECT_TRUE(frame->spSignIn->isVisibleTo(frame));
    EXPECT_EQ(frame->spSignIn->Caption(), QStringLiteral("or"));
    // The two values are the left and right ends of the word. Space left of the first and right of
    // the second is where the line is drawn.
    const auto [left, right] = frame->spSignIn->TextBlock();
    EXPECT_GT(left, 0) << "the line runs left of the word";
    EXPECT_LT(right, frame->spSignIn->width()) << "and on right of it";
}

// The hosted cloud's pages carry its logo above its name; the expired page
// the signed-in user's own picture, drawn from the file the cloud sent.
TEST_F(LoginFrameOverTheCloudTest, ThePagesShowTheCloudsAndTheUsersPictures)
{
    QImage green(64, 64, QImage::Format_ARGB32);
    // One solid colour survives any scaling, so a single pixel is enough to recognise the picture
    // later.
    green.fill(QColor(0x2e, 0x7d, 0x32));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");
    server.setAvatar(QStringLiteral("u1"), png);
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(cloudObject->FCloudInstanceUUID_Cache);
    // The picture has to arrive while the account is still signed in, as the tokens are made
    // invalid right after this.
    ASSERT_TRUE(waitFor("ZwsUserAvatarsFetched"));
    server.expireTokens();
    // The client learns of the expired tokens only by using them, so a sync is started and its
    // notification awaited.
    facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr);
    ASSERT_TRUE(waitFor("ZwsSignInExpired"));

    TCloudLoginFrame *frame = shownFrame();
    ASSERT_TRUE(waitUntil([&] { return frame->laExpiredLoginID->isVisible(); })) << "the expired page is shown";
    const QImage user = frame->imgExpiredAvatar->pixmap().toImage();
    ASSERT_FALSE(user.isNull());
    // The middle is compared because scaling or rounding would change a picture at its edges
    // first.
    EXPECT_EQ(user.pixelColor(user.width() / 2, user.height() / 2), QColor(0x2e, 0x7d, 0x32));
    EXPECT_LT(frame->imgExpiredAvatar->geometry().bottom(), frame->laExpiredLoginID->geometry().top());

    // The same frame moves from the expired page to the sign-in page, where the cloud's logo takes
    // the place of the user's picture.
    QTest::mouseClick(frame->laExpiredSignOut, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return frame->edSignInPassword->isVisible(); })) << "signed out";
    EXPECT_FALSE(frame->imgSignInAvatar->pixmap().isNull()) << "the logo";
    EXPECT_LT(frame->imgSignInAvatar->geometry().bottom(), frame->laSignInServerName->geometry().top());
    host->hide();
}

// A service under maintenance shows its picture above the message, for a
// signed-in account, once the instance has said so.
TEST_F(LoginFrameOverTheCloudTest, TheMaintenancePageShowsItsPictureAboveTheMessage)
{
    server.setMaintenance(true);
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(cloudObject->FCloudInstanceUUID_Cache);
    // The client learns of the maintenance from the answer to the fetch above, so the frame is
    // made only after this notification.
    ASSERT_TRUE(waitFor("ZwsMaintenance"));
    TCloudLoginFrame *frame = shownFrame();
    ASSERT_TRUE(waitUntil([&] { return frame->laMaintenanceMessage->isVisible(); })) << "the maintenance page is shown";
    EXPECT_FALSE(frame->imgMaintenance->pixmap().isNull());
    EXPECT_LT(frame->imgMaintenance->geometry().bottom(), frame->laMaintenanceMessage->geometry().top());
    host->hide();
    server.setMaintenance(false);
}

// Enter typed into the sign-in page of the cloud manager signs in with what
// the page holds; Space is typed into the field and signs nobody in.
TEST_F(LoginFrameOverTheCloudTest, EnterOnTheSignInPageSignsIn)
{
    facade.zelmoraSyncSignOut(cloud, cloud);
    ASSERT_TRUE(waitFor("ZwsSignedOut"));
    {
        // The inner block destroys the form before the wrappers are freed below, so the form
        // cannot use them afterwards.
        std::unique_ptr<TCloudManagerForm> made(TBaseForm::Create<TCloudManagerForm>());
        signInThroughTheManager(*made);
    }
    FreeAllCMBaseWrappers();
}

// A function of its own because a failed ASSERT returns only from the function it stands in. The
// caller then still destroys the form and frees the wrappers.
void LoginFrameOverTheCloudTest::signInThroughTheManager(TCloudManagerForm &form)
{
    form.FCMContext = ApplicationContext();
    form.PrepareShow();
    ASSERT_TRUE(form.SelectCloudByHandle(cloud));
    form.show();
    // The keys go to the widget with the focus, and a window must be active for its fields to get
    // it.
    form.activateWindow();
    TCloudLoginFrame *login = nullptr;
    // The form may hold several sign-in frames, so the search takes one that is visible and shows
    // its password field, which rules out the expired and maintenance pages.
    ASSERT_TRUE(waitUntil([&] {
        for (TCloudLoginFrame *frame : form.findChildren<TCloudLoginFrame *>())
            if (frame->isVisible() && frame->edSignInPassword->isVisible())
                login = frame;
        return login != nullptr;
    })) << "the sign-in page is shown";
    int started = 0;
    // Replaced before any key is typed, so Enter only raises the counter and no real sign-in
    // starts.
    login->RunWorker = [&started](std::function<void()>) { ++started; };
    const auto typeInto = [&](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        // Focus may arrive later than the request for it, so the typing waits until the field has
        // it.
        ASSERT_TRUE(waitUntil([edit] { return edit->hasFocus(); }));
        QTest::keyClicks(edit, text);
    };
    typeInto(login->edSignInID, QStringLiteral("ann@example.com"));
    typeInto(login->edSignInPassword, QStringLiteral("pw"));
    // Space goes in first, while the counter is still 0: the field must take it as a character,
    // giving "pw " with a blank at the end. Enter after it is then the only key that can have
    // raised the counter to 1.
    QTest::keyClick(login->edSignInPassword, Qt::Key_Space);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(login->edSignInPassword->text(), QStringLiteral("pw "));
    QTest::keyClick(login->edSignInPassword, Qt::Key_Return);
    EXPECT_EQ(started, 1);
}

} // namespace

#include "CloudLoginFrameTest.moc"
