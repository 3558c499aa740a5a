// Signing in and out of a cloud instance, against the loopback stand-in.
#include "CloudClientFixture.h"

#include "CMCloud.h"
#include "CCZelmora.h"
#include "KorInterface.h"
#include "ScriptedHttpServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <chrono>

namespace {

// The facade takes the instance as the handle "cloud" in some calls and by this id in others; both
// mean the same one.
const QString PublicCloud = QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10");

TEST_F(CloudClientTest, APlainSignInSignsInAndNamesTheUser)
{
    EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(PublicCloud));
    EXPECT_EQ(facade.zelmoraSyncObtainUserData(PublicCloud), nullptr);
    // Returns before the outcome is known. The result arrives as a notification, so each test
    // waits for one before it looks at the state.
    facade.zelmoraSyncSignIn(cloud, QStringLiteral("ann@example.com"), QStringLiteral("secret-pass-1"), cloud);
    const auto signedIn = waitFor("ZwsSignedIn");
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->subject, cloud);
    EXPECT_TRUE(facade.zelmoraSyncIsSignedIn(PublicCloud));
    // The notification's userInfo stands for the sign-in session, from which the instance can be
    // found again.
    EXPECT_EQ(facade.zwsObtainCloudInstanceUUIDOfSignInSession(signedIn->userInfo), PublicCloud);
    void *user = facade.zelmoraSyncObtainUserData(PublicCloud);
    ASSERT_NE(user, nullptr);
    // User data is read by property number: 0 is the id, 1 the sign-in name, 2 and 3 the first and
    // last name.
    EXPECT_EQ(readString(user, 0), "u1");
    EXPECT_EQ(readString(user, 1), "ann@example.com");
    EXPECT_EQ(readString(user, 2), "Ann");
    EXPECT_EQ(readString(user, 3), "Lee");
}

// The sign-in stops half way with a notification that carries the pending session. That session
// must be handed back with the answer, and until then nobody counts as signed in.
TEST_F(CloudClientTest, TheAgreementIsAskedForAndItsAcceptanceSignsIn)
{
    facade.zelmoraSyncSignIn(cloud, QStringLiteral("bob@example.com"), QStringLiteral("secret-pass-2"), cloud);
    const auto asked = waitFor("ZwsShowAgreementAndSignInRequired");
    ASSERT_TRUE(asked);
    ASSERT_NE(asked->userInfo, nullptr);
    EXPECT_EQ(facade.zwsObtainCloudInstanceUUIDOfSignInSession(asked->userInfo), PublicCloud);
    EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(PublicCloud));
    facade.zelmoraSyncSignInAcceptAgreement(cloud, asked->userInfo, true, cloud);
    ASSERT_TRUE(waitFor("ZwsSignedIn"));
    EXPECT_TRUE(facade.zelmoraSyncIsSignedIn(PublicCloud));
}

TEST_F(CloudClientTest, ADeclinedAgreementFailsWithTheCloudsText)
{
    facade.zelmoraSyncSignIn(cloud, QStringLiteral("bob@example.com"), QStringLiteral("secret-pass-2"), cloud);
    const auto asked = waitFor("ZwsShowAgreementAndSignInRequired");
    ASSERT_TRUE(asked);
    // The false is the user's refusal. It ends in the same failure notification as a wrong
    // password, with the reason behind a ticket.
    facade.zelmoraSyncSignInAcceptAgreement(cloud, asked->userInfo, false, cloud);
    const auto failed = waitFor("ZwsSignInFailed");
    ASSERT_TRUE(failed);
    EXPECT_EQ(facade.zwsRetrieveErrorMessage(ticketOf(*failed)),
              QStringLiteral("The agreement must be accepted to sign in."));
    EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(PublicCloud));
}

TEST_F(CloudClientTest, AWrongSecondFactorKeepsThePendingSignInForTheRightOne)
{
    facade.zelmoraSyncSignIn(cloud, QStringLiteral("cy@example.com"), QStringLiteral("secret-pass-3"), cloud);
    const auto asked = waitFor("ZwsShow2FAAndSignInRequired");
    ASSERT_TRUE(asked);
    // The pending session also gives the facts for the code page: the method, the masked address
    // and the wait before another code can be sent.
    const libkorInterface::STZws2FAInfo info = facade.zelmoraSyncObtain2FAInfo(asked->userInfo);
    EXPECT_EQ(info.signInInfo, asked->userInfo);
    EXPECT_EQ(info.twoFAMethod, 1);
    EXPECT_EQ(info.maskedInfo, QStringLiteral("a***@example.com"));
    EXPECT_EQ(info.resendIntervalSeconds, 30);

    facade.zelmoraSyncSignIn2FA(cloud, asked->userInfo, QStringLiteral("000000"), cloud);
    const auto failed = waitFor("ZwsSignInFailed");
    ASSERT_TRUE(failed);
    EXPECT_EQ(facade.zwsRetrieveErrorMessage(ticketOf(*failed)), QStringLiteral("The verification code is wrong."));
    EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(PublicCloud));

    // Uses the same pending session as the failed try, so a wrong code must not use it up.
    facade.zelmoraSyncSignIn2FA(cloud, asked->userInfo, QStringLiteral("424242"), cloud);
    ASSERT_TRUE(waitFor("ZwsSignedIn"));
    EXPECT_TRUE(facade.zelmoraSyncIsSignedIn(PublicCloud));
}

TEST_F(CloudClientTest, AWrongPasswordGivesATicketWhoseTextIsTakenOnce)
{
    facade.zelmoraSyncSignIn(cloud, QStringLiteral("ann@example.com"), QStringLiteral("wrong"), cloud);
    const auto failed = waitFor("ZwsSignInFailed");
    ASSERT_TRUE(failed);
    const qint32 ticket = ticketOf(*failed);
    // Peeking leaves the text in place and retrieving removes it, so the order of these three
    // checks matters: the second retrieval finds nothing.
    EXPECT_EQ(facade.zwsPeekErrorMessage(ticket), QStringLiteral("The Zelmora ID or the password is wrong."));
    EXPECT_EQ(facade.zwsRetrieveErrorMessage(ticket), QStringLiteral("The Zelmora ID or the password is wrong."));
    EXPECT_EQ(facade.zwsRetrieveErrorMessage(ticket), QString());
    EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(PublicCloud));
}

TEST_F(CloudClientTest, SigningOutEndsTheSignInHereAndAtTheCloud)
{
    signInPlainUser();
    // Makes sure that the cloud knew a token, or its absence after the sign-out would prove
    // nothing.
    ASSERT_TRUE(server.hasToken());
    facade.zelmoraSyncSignOut(cloud, cloud);
    ASSERT_TRUE(waitFor("ZwsSignedOut"));
    EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(PublicCloud));
    EXPECT_FALSE(server.hasToken());
    EXPECT_FALSE(accountsFile().contains("ann@example.com"));
}

// The sign-in outlives the program, but the token is written only as cipher
// text and the password never.
TEST_F(CloudClientTest, TheSignInIsKeptForTheNextRunWithoutASecretInTheClear)
{
    signInPlainUser();
    QString token;
    // Takes the token from the recorded requests; the last one found wins. The 7 skips the
    // characters of "Bearer ".
    for (const StandInRequest &request : server.requests())
        if (request.header("Authorization").startsWith("Bearer "))
            token = QString::fromUtf8(request.header("Authorization").mid(7));
    facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr); // a signed-in call shows the token
    for (const StandInRequest &request : server.requests())
        if (request.header("Authorization").startsWith("Bearer "))
            token = QString::fromUtf8(request.header("Authorization").mid(7));
    ASSERT_FALSE(token.isEmpty());

    // Closed first, so that the files are read as a finished run leaves them.
    closeClient();
    // Looks through every file under the settings folder, hidden ones and subfolders included, so
    // a secret written to some new file is found too.
    for (QDirIterator it(settings, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains(token.toUtf8())) << file.fileName().toStdString();
        EXPECT_FALSE(bytes.contains("secret-pass-1")) << file.fileName().toStdString();
    }
    // Opening a client on the same settings folder plays the next run of the program.
    openClient(settings, server.base());
    EXPECT_TRUE(facade.zelmoraSyncIsSignedIn(PublicCloud));
    // The flag alone could come from the accounts file; a call that succeeds shows that the kept
    // token was read back intact.
    EXPECT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
}

// The user's picture of the last run shows at once in the next, before the
// user's facts are fetched again.
TEST_F(CloudClientTest, TheKeptSignInShowsTheCachedPictureAtTheNextStart)
{
    // Only the start of these bytes is that of a PNG. They are stored and compared, never drawn.
    server.setAvatar(QStringLiteral("u1"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("ann"));
    signInPlainUser();
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
    ASSERT_TRUE(waitFor("ZwsUserInfoFetched"));
    const QString avatar = facade.zelmoraSyncObtainUserAvatarImagePath(PublicCloud);
    ASSERT_TRUE(QFile::exists(avatar));

    closeClient();
    openClient(settings, server.base());
    // Property 5 is the path of the picture. It is read without waiting for any notification, so
    // it has to come from what the last run left behind.
    EXPECT_EQ(QString::fromStdString(readString(facade.zelmoraSyncObtainUserData(PublicCloud), 5)), avatar);

    // A picture gone from the cache is not named.
    closeClient();
    // Removed while no client is open, so the next start meets a kept sign-in whose picture is
    // gone.
    ASSERT_TRUE(QFile::remove(avatar));
    openClient(settings, server.base());
    EXPECT_TRUE(readString(facade.zelmoraSyncObtainUserData(PublicCloud), 5).empty());
}

// Passwords and tokens travel in these requests: a plain address that is
// not the computer's own is refused before anything is sent.
TEST_F(CloudClientTest, APlainAddressOffThisComputerIsRefusedBeforeSending)
{
    closeClient();
    openClient(folder.filePath("client-plain"), QStringLiteral("http://cloud.example:%1").arg(server.base().section(':', -1)));
    facade.zelmoraSyncSignIn(cloud, QStringLiteral("ann@example.com"), QStringLiteral("secret-pass-1"), cloud);
    const auto failed = waitFor("ZwsSignInFailed");
    ASSERT_TRUE(failed);
    // The message points the user to the kind of address that is accepted.
    EXPECT_TRUE(facade.zwsRetrieveErrorMessage(ticketOf(*failed)).contains(QStringLiteral("https://")));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(CloudClientTest, CancellingASignInEndsItsRequestAtOnce)
{
    // The instance takes the sign-in and then says nothing; everything
    // else it refuses at once.
    using Clock = std::chrono::steady_clock;
    // Shared with the server's handler, which runs while this thread sleeps, hence the atomics.
    // The time below stays -1 until the connection has been seen to close.
    std::atomic<bool> signInArrived{false};
    std::atomic<long long> closedAfterMs{-1};
    ScriptedHttpServer silent([&](ScriptedHttpServer::Connection &c) {
        // The position 0 makes rfind a test for the beginning of the request.
        if (c.request().rfind("POST /api/v1/signin ", 0) != 0) {
            c.send(ScriptedHttpServer::head(404, "application/json", 2) + "{}");
            return;
        }
        const Clock::time_point arrived = Clock::now();
        signInArrived = true;
        // Waits longer than the test itself does, so the handler does not give up first and a time
        // is stored only when the client closes.
        if (c.waitForClose(30000))
            closedAfterMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - arrived).count();
    });
    closeClient();
    openClient(folder.filePath("client-silent"), QString::fromStdString(silent.base()));
    facade.zelmoraSyncSignIn(cloud, QStringLiteral("ann@example.com"), QStringLiteral("secret-pass-1"), cloud);
    // At most 250 rounds of 20 ms, which is 5 seconds. Cancelling before the request has arrived
    // would test something else.
    for (int i = 0; i < 250 && !signInArrived; ++i)
        QThread::msleep(20);
    ASSERT_TRUE(signInArrived);
    const Clock::time_point cancelled = Clock::now();
    facade.zelmoraSyncCancelSignIn(cloud);
    // Ends when the handler has seen the close, or after 5 seconds, so a request that hangs fails
    // the test instead of blocking it.
    while (closedAfterMs < 0 && Clock::now() - cancelled < std::chrono::seconds(5))
        QThread::msleep(20);
    EXPECT_GE(closedAfterMs, 0) << "the request still waits for the instance";
    // Measured from the cancelling, while closedAfterMs counts from the arrival of the request and
    // only tells that it was closed.
    EXPECT_LT(Clock::now() - cancelled, std::chrono::seconds(2));
    EXPECT_EQ(recorder.countOf("ZwsSignInFailed"), 0) << "a cancelled sign-in reports nothing";
}

// The session ends at the first refused call, but the account keeps its
// user, so that the user can sign in again (or out) from the expired page.
TEST_F(CloudClientTest, AnExpiredSignInKeepsItsUserUntilSignedInAgainOrOut)
{
    signInPlainUser();
    // The cloud forgets the token (as after a sign-out elsewhere).
    closeClient();
    {
        CloudStandIn other; // no token known there
        // The same user with the same password, so that signing in again can succeed there.
        other.addUser({"u1", "ann@example.com", "secret-pass-1", "Ann", "Lee", false, QString()});
        QFile accounts(settings + QStringLiteral("/CloudAccounts.json"));
        ASSERT_TRUE(accounts.open(QIODevice::ReadOnly));
        QByteArray text = accounts.readAll();
        accounts.close();
        // Points the kept account at the other instance. The token stays the same but is unknown
        // there, so the first signed-in call is refused. The file is changed only while no client
        // is open, and the next one reads it at its start.
        text.replace(server.base().toUtf8(), other.base().toUtf8());
        ASSERT_TRUE(accounts.open(QIODevice::WriteOnly | QIODevice::Truncate));
        accounts.write(text);
        accounts.close();
        openClient(settings, other.base());
        // The start does not ask the cloud about the token, so the account looks healthy until a
        // call is refused.
        ASSERT_TRUE(facade.zelmoraSyncIsSignedIn(PublicCloud));
        EXPECT_FALSE(facade.zelmoraSyncIsExpired(PublicCloud));
        // This refusal is what turns the account into an expired one. The notification follows
        // from it, and the user data stays readable.
        EXPECT_FALSE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
        EXPECT_TRUE(waitFor("ZwsSignInExpired"));
        EXPECT_TRUE(facade.zelmoraSyncIsSignedIn(PublicCloud));
        EXPECT_TRUE(facade.zelmoraSyncIsExpired(PublicCloud));
        void *user = facade.zelmoraSyncObtainUserData(PublicCloud);
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(readString(user, 1), "ann@example.com");
        // Nothing that needs the session works meanwhile.
        EXPECT_FALSE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));

        // Signing in again replaces the refused token; the expired mark goes and calls work again.
        facade.zelmoraSyncSignIn(cloud, QStringLiteral("ann@example.com"), QStringLiteral("secret-pass-1"), cloud);
        ASSERT_TRUE(waitFor("ZwsSignedIn"));
        EXPECT_FALSE(facade.zelmoraSyncIsExpired(PublicCloud));
        EXPECT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
        // The client must let go of the other instance before that one leaves its scope.
        closeClient();
    }
    // Leaves the test with a client on the fixture's own server, as it began.
    openClient(settings, server.base());
}

TEST_F(CloudClientTest, SigningOutOfAnExpiredAccountEndsItHere)
{
    signInPlainUser();
    closeClient();
    {
        // It needs no user, since nobody signs in there: the account is only signed out.
        CloudStandIn other; // no token known there
        QFile accounts(settings + QStringLiteral("/CloudAccounts.json"));
        ASSERT_TRUE(accounts.open(QIODevice::ReadWrite));
        QByteArray text = accounts.readAll();
        text.replace(server.base().toUtf8(), other.base().toUtf8());
        // Emptied before writing, because the new address may be shorter and would leave old text
        // at the end.
        accounts.resize(0);
        accounts.write(text);
        accounts.close();
        openClient(settings, other.base());
        EXPECT_FALSE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
        ASSERT_TRUE(waitFor("ZwsSignInExpired"));
        // The instance does not know the token, yet the sign-out completes and removes the account
        // here, with its expired mark and its user data.
        facade.zelmoraSyncSignOut(cloud, cloud);
        ASSERT_TRUE(waitFor("ZwsSignedOut"));
        EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(PublicCloud));
        EXPECT_FALSE(facade.zelmoraSyncIsExpired(PublicCloud));
        EXPECT_EQ(facade.zelmoraSyncObtainUserData(PublicCloud), nullptr);
        closeClient();
    }
    openClient(settings, server.base());
}

TEST_F(CloudClientTest, FetchingTheUserBringsTheQuotaIntoTheUserData)
{
    signInPlainUser();
    // The figures of the quota as the instance answers them; the checks below find each under its
    // own property number.
    server.setQuota({{"used", 950}, {"total", 1000}, {"workspaces", 900}, {"connections", 30}, {"status", 1}});
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
    ASSERT_TRUE(waitFor("ZwsUserInfoFetched"));
    void *user = facade.zelmoraSyncObtainUserData(PublicCloud);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(readInt64(user, 11), 950);
    EXPECT_EQ(readInt64(user, 12), 1000);
    EXPECT_EQ(readInt64(user, 17), 900);
    EXPECT_EQ(readInt64(user, 13), 30);
    // The answer has no figure for this kind, which reads as 0 and not as an error.
    EXPECT_EQ(readInt64(user, 14), 0);
    EXPECT_EQ(readInt(user, 24), 1);
}

TEST_F(CloudClientTest, TheStorageNoticeStaysUnreadUntilMarkedAndPushSyncOutlivesARestart)
{
    // Reads need an accessor, which has to be given back with endAccess. The value is taken into a
    // local first, so that it survives the end of the access.
    const auto readBool = [this](qint32 property) {
        void *accessor = facade.beginReadAccess(cloud);
        const bool value = kor::objectReadBool(accessor, property, -1) != 0;
        facade.endAccess(accessor);
        return value;
    };
    signInPlainUser();
    server.setUsageExceed(2, 1700000000);
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
    ASSERT_TRUE(waitFor("ZwsUserInfoFetched"));
    // Property numbers count per kind of object: 13 and 14 of the cloud hold the state and time of
    // the notice, while the same numbers of a user hold parts of the quota.
    EXPECT_EQ(readInt64(cloud, 13), 2);
    EXPECT_EQ(readInt64(cloud, 14), 1700000000);
    EXPECT_FALSE(readBool(15));
    ASSERT_TRUE(facade.zelmoraSyncSetUsageExceedHistoryAsRead(cloud, nullptr));
    EXPECT_TRUE(readBool(15));
    // The mark is set at the instance as well as here, and both are in place when the call
    // returns.
    EXPECT_TRUE(server.usageExceedRead());

    EXPECT_FALSE(readBool(7));
    facade.zelmoraSyncSetEnablePushSync(cloud, true);
    EXPECT_TRUE(readBool(7));
    closeClient();
    openClient(settings, server.base());
    // The switch was off before it was set, so finding it on in the new client means that it was
    // read from the settings.
    EXPECT_TRUE(readBool(7));

    // Signed out, the instance cannot be told.
    facade.zelmoraSyncSignOut(cloud, cloud);
    ASSERT_TRUE(waitFor("ZwsSignedOut"));
    EXPECT_FALSE(facade.zelmoraSyncSetUsageExceedHistoryAsRead(cloud, nullptr));
}

TEST_F(CloudClientTest, MaintenanceBeginsAndEndsWithTheInstancesAnswers)
{
    signInPlainUser();
    server.setMaintenance(true);
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
    // One fetch gives two notifications: the beginning of the maintenance and the failure of the
    // fetch itself.
    const auto began = waitFor("ZwsMaintenance");
    ASSERT_TRUE(began);
    EXPECT_EQ(facade.zwsObtainCloudInstanceUUIDOfSignInSession(began->userInfo), PublicCloud);
    EXPECT_TRUE(waitFor("ZwsUserInfoFetchFailed"));
    EXPECT_TRUE(facade.zelmoraSyncIsUnderMaintenance(PublicCloud));
    EXPECT_TRUE(facade.zelmoraSyncIsSignedIn(PublicCloud)) << "maintenance does not sign the user out";

    server.setMaintenance(false);
    // The end is noticed through the next answer of the instance, so it takes another call after
    // the maintenance is over.
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
    EXPECT_TRUE(waitFor("ZwsMaintenanceEnded"));
    EXPECT_TRUE(waitFor("ZwsUserInfoFetched"));
    EXPECT_FALSE(facade.zelmoraSyncIsUnderMaintenance(PublicCloud));
}

TEST_F(CloudClientTest, SigningOutEndsTheMaintenanceOfTheSession)
{
    signInPlainUser();
    server.setMaintenance(true);
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
    ASSERT_TRUE(waitFor("ZwsMaintenance"));
    // The instance is still under maintenance at this point; signing out works all the same and
    // clears the state here.
    facade.zelmoraSyncSignOut(cloud, cloud);
    ASSERT_TRUE(waitFor("ZwsSignedOut"));
    EXPECT_FALSE(facade.zelmoraSyncIsUnderMaintenance(PublicCloud)) << "the signed-out page is the sign-in page";
}

TEST_F(CloudClientTest, AnEndedSessionFoundByTheUserFetchShowsAsExpired)
{
    signInPlainUser();
    // The tokens end at the cloud without the client being told, so it learns of it only from the
    // refused fetch.
    server.expireTokens();
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
    EXPECT_TRUE(waitFor("ZwsSignInExpired"));
    EXPECT_TRUE(waitFor("ZwsUserInfoFetchFailed"));
    EXPECT_TRUE(facade.zelmoraSyncIsExpired(PublicCloud));
}

TEST_F(CloudClientTest, TheAvatarTravelsAsAPngThroughTheUsersOwnCacheFolder)
{
    EXPECT_TRUE(facade.zelmoraSyncObtainUserAvatarImagePath(PublicCloud).isEmpty()) << "nobody is signed in";
    signInPlainUser();
    // The path is given as soon as someone is signed in, although the instance holds no picture
    // yet.
    const QString avatar = facade.zelmoraSyncObtainUserAvatarImagePath(PublicCloud);
    ASSERT_TRUE(avatar.startsWith(settings + QLatin1Char('/'))) << avatar.toStdString();
    EXPECT_TRUE(avatar.contains(QStringLiteral("/users/u1/")));
    // The picture to send is put beside the kept avatar, in the user's own folder, which may not
    // exist before the next line.
    const QString upload = QFileInfo(avatar).absolutePath() + QStringLiteral("/userIconTemp.png");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(upload).absolutePath()));
    QFile text(upload);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // The bytes are checked before anything is sent; the name ending in .png does not help.
    EXPECT_FALSE(facade.zelmoraSyncUpdateUserAvatar(PublicCloud, upload, nullptr));
    EXPECT_TRUE(server.avatarOf(QStringLiteral("u1")).isEmpty()) << "only a PNG is sent";

    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("picture bytes");
    QFile picture(upload);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly | QIODevice::Truncate));
    picture.write(png);
    picture.close();
    // On success the picture is at the instance, a copy is in the cache and property 5 names that
    // copy, all without a further fetch.
    ASSERT_TRUE(facade.zelmoraSyncUpdateUserAvatar(PublicCloud, upload, nullptr));
    EXPECT_EQ(server.avatarOf(QStringLiteral("u1")), png);
    void *user = facade.zelmoraSyncObtainUserData(PublicCloud);
    EXPECT_EQ(QString::fromStdString(readString(user, 5)), avatar);
    QFile kept(avatar);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), png);
    // Closed before the removal below, since some systems do not remove a file that is open.
    kept.close();

    // Another computer's copy comes with the user's facts.
    QFile::remove(avatar);
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
    ASSERT_TRUE(waitFor("ZwsUserInfoFetched"));
    EXPECT_TRUE(QFile::exists(avatar));

    ASSERT_TRUE(facade.zelmoraSyncDeleteUserAvatar(PublicCloud, nullptr));
    EXPECT_FALSE(QFile::exists(avatar));
    // Read through the pointer obtained before the fetch and the deletion: the same object shows
    // the change.
    EXPECT_TRUE(readString(user, 5).empty());
    EXPECT_TRUE(server.avatarOf(QStringLiteral("u1")).isEmpty());
}

TEST_F(CloudClientTest, TheInstanceFactsArriveWithTheirNotification)
{
    facade.zwsFetchCloudInstanceInfoAsync(PublicCloud);
    const auto changed = waitFor("ZwsCloudInstanceInfoChanged");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->userText, PublicCloud.toStdString()) << "the notification names the instance";
    QString company, serverName;
    facade.zwsObtainCloudInstanceServerInfo(PublicCloud, company, serverName);
    EXPECT_EQ(company, QStringLiteral("Loopback Ltd"));
    EXPECT_EQ(serverName, QStringLiteral("stand-in"));
    EXPECT_EQ(facade.zwsObtainCloudInstanceWebURL(PublicCloud), QStringLiteral("https://cloud.example"));
    EXPECT_TRUE(facade.zwsObtainCloudInstanceSignInIdPIsSupported(PublicCloud, 0));
    EXPECT_FALSE(facade.zwsObtainCloudInstanceSignInIdPIsSupported(PublicCloud, 1));
    // Built from the address the client was opened with, whereas the web address above comes from
    // the instance's answer.
    EXPECT_EQ(facade.zwsObtainCloudInstanceTermsURL(PublicCloud),
              server.base() + QStringLiteral("/zelmoracloud/ZelmoraCloudLicenseAgreement.rtf"));
    EXPECT_TRUE(facade.zelmoraSyncFeatureIsSupported(PublicCloud, libkorInterface::AppFeatureCloudPipeline));
    EXPECT_FALSE(facade.zelmoraSyncFeatureIsSupported(PublicCloud, libkorInterface::TCMAppFeature(15)));

    // An instance that stops listing a feature no longer supports it once
    // its facts are fetched again.
    server.setFeatures({libkorInterface::AppFeatureCloudConnectionProfile});
    facade.zwsFetchCloudInstanceInfoAsync(PublicCloud);
    ASSERT_TRUE(waitFor("ZwsCloudInstanceInfoChanged"));
    EXPECT_FALSE(facade.zelmoraSyncFeatureIsSupported(PublicCloud, libkorInterface::AppFeatureCloudPipeline));
    EXPECT_TRUE(facade.zelmoraSyncFeatureIsSupported(PublicCloud, libkorInterface::AppFeatureCloudConnectionProfile));
}

// The first question about a feature has the instance's facts fetched; the
// answer follows their arrival.
TEST_F(CloudClientTest, TheFirstFeatureQuestionFetchesTheInstanceFacts)
{
    // False here means "not known yet": the same question is answered with true after the
    // notification.
    EXPECT_FALSE(facade.zelmoraSyncFeatureIsSupported(PublicCloud, libkorInterface::AppFeatureCloudTableProfile));
    ASSERT_TRUE(waitFor("ZwsCloudInstanceInfoChanged"));
    EXPECT_TRUE(facade.zelmoraSyncFeatureIsSupported(PublicCloud, libkorInterface::AppFeatureCloudTableProfile));
}

// The hosted cloud's wrapper reads its state from the facade: signed in it
// opens with its user; signed out its counters clear and the user's name
// stays.
TEST_F(CloudClientTest, TheCloudWrapperFollowsTheSignInThroughTheFacade)
{
    // Lets the wrapper reach the fixture's facade. Declared before the wrapper, it is destroyed
    // after it.
    FacadeInUse inUse(&facade);
    TCMPublicCloud wrapper;
    wrapper.FCCHandle = cloud;
    // The properties are fetched inside a read access, which the bracket ends when the lambda
    // returns. The wrapper does not follow by itself, so each change is followed by another fetch.
    const auto fetch = [&wrapper] {
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        wrapper.fetchProperties();
    };
    fetch();
    EXPECT_EQ(wrapper.Status(), libkorInterface::ssClosed);
    signInPlainUser();
    fetch();
    EXPECT_EQ(wrapper.Status(), libkorInterface::ssOpened);
    EXPECT_EQ(wrapper.FUserFullName_Cache, QStringLiteral("Ann Lee"));
    EXPECT_EQ(wrapper.FUsername_Cache, QStringLiteral("ann@example.com"));
    // The cloud manager's switches reach the wrapper's caches.
    server.setUsageExceed(1, 1700000000);
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
    ASSERT_TRUE(waitFor("ZwsUserInfoFetched"));
    fetch();
    EXPECT_FALSE(wrapper.FUsageExceedHistoryRead_Cache);
    EXPECT_EQ(wrapper.UsageExceedHistoryStatusCache(), 1);
    ASSERT_TRUE(facade.zelmoraSyncSetUsageExceedHistoryAsRead(cloud, nullptr));
    // Marking the notice as read is announced, so that a view can fetch again.
    EXPECT_TRUE(waitFor("ZwsUserInfoChanged"));
    facade.zelmoraSyncSetEnablePushSync(cloud, true);
    fetch();
    EXPECT_TRUE(wrapper.FUsageExceedHistoryRead_Cache);
    EXPECT_TRUE(wrapper.FEnablePushSync_Cache);
    // Set by hand, so that the fetch after the sign-out has something to clear.
    wrapper.FPendingCount_Cache = 3;
    facade.zelmoraSyncSignOut(cloud, cloud);
    ASSERT_TRUE(waitFor("ZwsSignedOut"));
    fetch();
    EXPECT_EQ(wrapper.Status(), libkorInterface::ssClosed);
    // Only the sign-in name outlasts the session; the full name is emptied with the counters.
    EXPECT_EQ(wrapper.FUsername_Cache, QStringLiteral("ann@example.com"));
    EXPECT_TRUE(wrapper.FUserFullName_Cache.isEmpty());
    EXPECT_EQ(wrapper.FPendingCount_Cache, 0);
}

} // namespace

namespace {

// Without an on-prem server window's service there is nothing to test: the
// answer is false, never a success it could not check.
TEST_F(CloudClientTest, AnOnPremServerTestWithoutItsWindowAnswersFalse)
{
    EXPECT_FALSE(facade.cloudDesignFormTestConnnection(nullptr));
    // A valid handle of another kind is refused in the same way as null.
    EXPECT_FALSE(facade.cloudDesignFormTestConnnection(cloud));
}

} // namespace
