// Signing in through the stand-in's identity provider: the hand-off to the
// browser, the redirect to the loopback listener, and what each answer of
// the provider leaves behind.
#include "CloudClientFixture.h"

#include "CCZelmora.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <future>

namespace {

const QString ProviderCloudUUID = QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10");
constexpr qint32 GoogleProvider = 0;

// What the test does as the user's browser: open the page and follow its
// redirects; the final page's text, empty when nothing answered.
QByteArray browseAsTheUser(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray page = reply->isFinished() ? reply->readAll() : QByteArray();
    delete reply;
    return page;
}

struct HandOffCase {
    const char *name;
    CloudStandIn::ProviderAnswer answer;
    // The browser opens the redirect address itself with this target
    // instead of the provider's page (a stray request); empty: the page.
    const char *strayTarget;
    bool signsIn;
    const char *message;
};

class IdentityProviderTest : public CloudClientTest, public ::testing::WithParamInterface<HandOffCase> {
protected:
    void TearDown() override
    {
        qunsetenv("ZELMORA_CLOUD_IDP_WAIT_MS");
        CloudClientTest::TearDown();
    }
};

TEST_P(IdentityProviderTest, TheHandOffSignsInOrSaysWhyNot)
{
    const HandOffCase &c = GetParam();
    server.setIdentityProvider(c.answer);
    // The silent provider is waited for briefly.
    qputenv("ZELMORA_CLOUD_IDP_WAIT_MS", "1500");
    std::future<bool> signIn = std::async(std::launch::async, [this] {
        return facade.zelmoraSyncSignInIdP(cloud, GoogleProvider, cloud);
    });
    const auto handOff = waitFor("ZwsShowBrowserWithURLRequired");
    ASSERT_TRUE(handOff);
    EXPECT_EQ(handOff->subject, cloud);
    const QUrl page(QString::fromStdString(handOff->userText));
    EXPECT_TRUE(page.toString().startsWith(server.base() + QStringLiteral("/idp/0/authorize?")));
    const QUrl redirect(QUrlQuery(page).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    EXPECT_EQ(redirect.host(), QStringLiteral("127.0.0.1")) << "the listener is on this computer only";

    QUrl opened = page;
    if (*c.strayTarget) {
        opened = redirect;
        opened.setPath(QString::fromLatin1(c.strayTarget));
    }
    const QByteArray shown = browseAsTheUser(opened);
    const bool signedIn = signIn.get();

    EXPECT_EQ(signedIn, c.signsIn);
    EXPECT_EQ(facade.zelmoraSyncIsSignedIn(ProviderCloudUUID), c.signsIn);
    EXPECT_EQ(server.hasToken(), c.signsIn);
    if (c.signsIn) {
        ASSERT_TRUE(waitFor("ZwsSignedIn"));
        EXPECT_EQ(readString(facade.zelmoraSyncObtainUserData(ProviderCloudUUID), 1), "ann@example.com");
        EXPECT_EQ(facade.zelmoraSyncObtainSignedInIdP(ProviderCloudUUID), GoogleProvider);
        EXPECT_TRUE(shown.contains("The sign-in is complete.")) << shown.constData();
        EXPECT_EQ(accountsFile().contains("\"identityProvider\""), true);
    } else {
        const auto failed = waitFor("ZwsSignInFailed");
        ASSERT_TRUE(failed);
        EXPECT_EQ(facade.zwsRetrieveErrorMessage(ticketOf(*failed)), QString::fromUtf8(c.message));
        EXPECT_EQ(facade.zelmoraSyncObtainSignedInIdP(ProviderCloudUUID), -1);
    }
    // One request only: the listener is closed now.
    QTcpSocket again;
    again.connectToHost(QStringLiteral("127.0.0.1"), quint16(redirect.port()));
    EXPECT_FALSE(again.waitForConnected(1000));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, IdentityProviderTest,
    ::testing::Values(
        HandOffCase{"GoodCode", CloudStandIn::ProviderAnswer::Grant, "", true, ""},
        HandOffCase{"WrongState", CloudStandIn::ProviderAnswer::WrongState, "", false,
                    "The identity provider's answer does not belong to this sign-in. Please sign in again."},
        HandOffCase{"ErrorPage", CloudStandIn::ProviderAnswer::Refuse, "", false,
                    "The identity provider did not allow the sign-in."},
        HandOffCase{"Timeout", CloudStandIn::ProviderAnswer::Silent, "", false,
                    "The identity provider did not answer in time. Please sign in again."},
        HandOffCase{"StrayRequest", CloudStandIn::ProviderAnswer::Grant, "/favicon.ico", false,
                    "The identity provider's answer cannot be read. Please sign in again."}),
    [](const ::testing::TestParamInfo<HandOffCase> &info) { return std::string(info.param.name); });

TEST_F(CloudClientTest, ACancelledHandOffEndsTheWaitWithoutAMessage)
{
    std::future<bool> signIn = std::async(std::launch::async, [this] {
        return facade.zelmoraSyncSignInIdP(cloud, GoogleProvider, cloud);
    });
    ASSERT_TRUE(waitFor("ZwsShowBrowserWithURLRequired"));
    facade.zelmoraSyncCancelSignIn(cloud);
    ASSERT_EQ(signIn.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_FALSE(signIn.get());
    EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(ProviderCloudUUID));
    EXPECT_EQ(recorder.countOf("ZwsSignInFailed"), 0);
}

TEST_F(CloudClientTest, AProviderTheCloudDoesNotOfferIsRefusedBeforeTheBrowser)
{
    EXPECT_FALSE(facade.zelmoraSyncSignInIdP(cloud, 7, cloud));
    const auto failed = waitFor("ZwsSignInFailed");
    ASSERT_TRUE(failed);
    EXPECT_EQ(facade.zwsRetrieveErrorMessage(ticketOf(*failed)),
              QStringLiteral("This cloud does not offer signing in through that identity provider."));
    EXPECT_EQ(recorder.countOf("ZwsShowBrowserWithURLRequired"), 0);
}

} // namespace

namespace {

// The sign-in page asks before it is shown; the instance's answer follows.
TEST_F(CloudClientTest, TheFirstQuestionForAProviderFetchesTheInstanceFacts)
{
    EXPECT_FALSE(facade.zwsObtainCloudInstanceSignInIdPIsSupported(ProviderCloudUUID, GoogleProvider))
        << "nothing is known yet";
    ASSERT_TRUE(waitFor("ZwsCloudInstanceInfoChanged"));
    EXPECT_TRUE(facade.zwsObtainCloudInstanceSignInIdPIsSupported(ProviderCloudUUID, GoogleProvider));
    EXPECT_FALSE(facade.zwsObtainCloudInstanceSignInIdPIsSupported(ProviderCloudUUID, 1));
    int instanceRequests = 0;
    for (const StandInRequest &request : server.requests())
        instanceRequests += request.target == "/api/v1/instance";
    EXPECT_EQ(instanceRequests, 1) << "asked once a run";
}

} // namespace
