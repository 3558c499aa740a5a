// Signing up at a cloud instance, fetching the user's data at once and
// sending the personal-profile settings, against the loopback stand-in.
#include "CloudClientFixture.h"

#include "CCZelmora.h"
#include "KorInterface.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonObject>

namespace {

using libkorInterface::TCMZwsEmailLanguage;

const QString PublicCloudID = QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10");
// Passed to readObject on the cloud handle to reach the settings object whose flags the last but
// one test writes, sends and reads back.
constexpr qint32 CloudProfileSettings = 22;

class CloudSignUpTest : public CloudClientTest {
protected:
    // The instance and the name Dee Fox are fixed, so a case varies only in address, password,
    // language and agreement. True means the sign-up was accepted, not that the user is signed in.
    bool signUp(const QString &userID, const QString &password, TCMZwsEmailLanguage language, bool accept)
    {
        return facade.zwsCreateUser(PublicCloudID, userID, QStringLiteral("Dee"), QStringLiteral("Fox"), password,
                                    language, accept, cloud);
    }

    // The notification carries a ticket, and the message is looked up by it. When no failure is
    // posted, the fallback text makes the caller's comparison fail with a readable value instead
    // of dereferencing an empty optional.
    QString failureText()
    {
        const auto failed = waitFor("ZwsSignInFailed");
        return failed ? facade.zwsRetrieveErrorMessage(ticketOf(*failed)) : QStringLiteral("(no failure posted)");
    }

    // The whole target must equal path, so a request with a query string or a longer path is not
    // counted.
    int requestsTo(const QByteArray &path) const
    {
        int count = 0;
        for (const StandInRequest &request : server.requests())
            count += request.target == path ? 1 : 0;
        return count;
    }

    void *profileSettings() { return readObject(cloud, CloudProfileSettings); }

    // The value is copied into a bool while the accessor is open, because the accessor must not be
    // used after endAccess.
    bool readFlag(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const bool value = kor::objectReadBool(accessor, property, -1) != 0;
        facade.endAccess(accessor);
        return value;
    }

    // This changes only the client's own object. Nothing reaches the instance until the update
    // call sends the settings.
    void writeFlag(void *object, qint32 property, bool value)
    {
        void *accessor = facade.beginReadWriteAccess(object);
        kor::objectWriteBool(accessor, property, value ? 1 : 0, -1);
        facade.endAccess(accessor);
    }
};

// Nothing under the settings folder holds the text.
bool settingsHold(const QString &folder, const QByteArray &text)
{
    // True means the text was found, so a caller checking that a password was not stored expects
    // false. Hidden files and subfolders are searched too.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

TEST_F(CloudSignUpTest, ASignUpMakesTheUserWhoFirstVerifiesTheMailAndTheSameAddressIsRefusedAfter)
{
    ASSERT_TRUE(signUp(QStringLiteral("dee@example.com"), QStringLiteral("fresh-pass-4"),
                       libkorInterface::ZwsEmailLanguageJapanese, true));
    const auto verify = waitFor("ZwsShowVerifyEmailRequired");
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->subject, cloud);
    EXPECT_EQ(facade.zwsObtainCloudInstanceUUIDOfSignInSession(verify->userInfo), PublicCloudID);
    // The account exists at this point, but its mail address is unverified, so the accepted
    // sign-up leaves the client signed out.
    EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(PublicCloudID));

    const std::optional<CloudStandIn::User> made = server.userOf(QStringLiteral("dee@example.com"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->firstName, QStringLiteral("Dee"));
    EXPECT_EQ(made->lastName, QStringLiteral("Fox"));
    EXPECT_EQ(made->password, QStringLiteral("fresh-pass-4"));
    EXPECT_EQ(made->language, int(libkorInterface::ZwsEmailLanguageJapanese));
    EXPECT_FALSE(made->mailVerified);
    EXPECT_FALSE(settingsHold(settings, "fresh-pass-4"));

    // Only the case of the address differs, and it still counts as the same user. The password
    // check below shows that the refused attempt left the first account unchanged.
    EXPECT_FALSE(signUp(QStringLiteral("DEE@example.com"), QStringLiteral("other-pass-5"),
                        libkorInterface::ZwsEmailLanguageEnglish, true));
    EXPECT_EQ(failureText(), QStringLiteral("A Zelmora ID with this mail address exists already."));
    EXPECT_EQ(server.userOf(QStringLiteral("dee@example.com"))->password, QStringLiteral("fresh-pass-4"));
}

TEST_F(CloudSignUpTest, WhatTheInstanceWouldRefuseIsRefusedBeforeThePasswordTravels)
{
    // Each row breaks one rule and keeps the rest valid, so the text tells which check refused it.
    // For example, short-6 has letters and a digit but only seven characters, while no-digits-here
    // is long enough but has no digit.
    const struct {
        const char *userID;
        const char *password;
        // Kept as a plain integer so a row can hold the count itself, the first value past the
        // valid languages; it is cast at the call.
        std::uint32_t language;
        bool accept;
        const char *text;
    } cases[] = {
        {"eve.example.com", "fresh-pass-6", 0, true, "Enter your mail address as your Zelmora ID."},
        {"eve@example.com", "short-6", 0, true,
         "The password needs at least eight characters with a letter and a digit."},
        {"eve@example.com", "no-digits-here", 0, true,
         "The password needs at least eight characters with a letter and a digit."},
        {"eve@example.com", "fresh-pass-6", libkorInterface::TCMZwsEmailLanguageCount, true,
         "The language of the account's mails is unknown."},
        {"eve@example.com", "fresh-pass-6", 0, false, "The agreement must be accepted to sign up."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.userID) + " / " + c.password);
        EXPECT_FALSE(signUp(QString::fromUtf8(c.userID), QString::fromUtf8(c.password),
                            TCMZwsEmailLanguage(c.language), c.accept));
        EXPECT_EQ(failureText(), QString::fromUtf8(c.text));
    }
    // Checked after the loop, so it covers all the rows: the refusals came from the client,
    // without a request to create a user.
    EXPECT_EQ(requestsTo("/api/v1/users"), 0);
    EXPECT_FALSE(server.userOf(QStringLiteral("eve@example.com")));
}

TEST_F(CloudSignUpTest, ASignUpToAPlainAddressOffThisComputerIsRefusedBeforeSending)
{
    closeClient();
    openClient(folder.filePath("client-plain"),
               QStringLiteral("http://cloud.example:%1").arg(server.base().section(':', -1)));
    EXPECT_FALSE(signUp(QStringLiteral("dee@example.com"), QStringLiteral("fresh-pass-4"),
                        libkorInterface::ZwsEmailLanguageEnglish, true));
    EXPECT_TRUE(failureText().contains(QStringLiteral("https://")));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(CloudSignUpTest, TheProfileSettingsReachTheInstanceAndComeBackWithTheUsersData)
{
    void *profile = profileSettings();
    ASSERT_NE(profile, nullptr);
    // Written while signed out, this flag stays in the client's object and goes out with the first
    // update after sign-in, as enableSync.
    writeFlag(profile, 0, true);
    facade.zelmoraSyncUpdateCloudPersonalProfileSettings(cloud); // signed out: nothing to send to
    EXPECT_EQ(requestsTo("/api/v1/user/personalProfileSettings"), 0);

    signInPlainUser();
    writeFlag(profile, 4, true);
    facade.zelmoraSyncUpdateCloudPersonalProfileSettings(cloud);
    const QJsonObject sent = server.userOf(QStringLiteral("ann@example.com"))->personalProfileSettings;
    // All six settings are sent, including those still false, not just the flag changed last.
    EXPECT_EQ(sent, (QJsonObject{{"enableSync", true},
                                 {"syncServerIsStarred", false},
                                 {"syncServerIsHidden", false},
                                 {"syncServerColor", false},
                                 {"syncTableProfile", true},
                                 {"syncServerProfile", false}}));

    // Changed here but not sent: the instance's copy comes back.
    writeFlag(profile, 0, false);
    writeFlag(profile, 3, true);
    // The fetch overwrites both unsent changes: flag 0 returns to true and flag 3 to false, while
    // flag 4 keeps the value sent earlier.
    ASSERT_TRUE(facade.zelmoraSyncFetchAllUserInfos(PublicCloudID));
    EXPECT_TRUE(readFlag(profile, 0));
    EXPECT_FALSE(readFlag(profile, 3));
    EXPECT_TRUE(readFlag(profile, 4));
}

TEST_F(CloudSignUpTest, FetchingAllUserInfosFillsTheUserDataBeforeItReturns)
{
    // Both a known instance without a signed-in user and an unknown one give false.
    EXPECT_FALSE(facade.zelmoraSyncFetchAllUserInfos(PublicCloudID));
    EXPECT_FALSE(facade.zelmoraSyncFetchAllUserInfos(QStringLiteral("no-such-cloud")));

    signInPlainUser();
    server.setQuota({{"used", 300}, {"total", 1000}, {"workspaces", 250}, {"status", 0}});
    ASSERT_TRUE(facade.zelmoraSyncFetchAllUserInfos(PublicCloudID));
    void *user = facade.zelmoraSyncObtainUserData(PublicCloudID);
    ASSERT_NE(user, nullptr);
    // Read before any waiting for notifications, so these values prove that the fetch itself
    // filled the data: 300 is the used figure and 250 the workspaces figure set above.
    EXPECT_EQ(readString(user, 2), "Ann");
    EXPECT_EQ(readInt64(user, 11), 300);
    EXPECT_EQ(readInt64(user, 17), 250);
    EXPECT_TRUE(waitFor("ZwsUserInfoFetched"));

    // With its tokens expired the fetch fails, and the account is then reported as expired.
    server.expireTokens();
    EXPECT_FALSE(facade.zelmoraSyncFetchAllUserInfos(PublicCloudID));
    EXPECT_TRUE(facade.zelmoraSyncIsExpired(PublicCloudID));
}

} // namespace
