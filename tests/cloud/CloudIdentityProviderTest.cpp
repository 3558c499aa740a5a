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

#include <QJsonDocument>
#include <QJsonObject>

#include <future>
#include <thread>

namespace {

// The facade takes this UUID in its questions about the cloud's account and instance, while the
// sign-in and cancel calls take the fixture's cloud handle instead.
const QString ProviderCloudUUID = QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10");
// The same number stands in the path of the provider's page (/idp/0/authorize) and in the "idp"
// field of the code exchange below. The tests use 1 and 7 as numbers this cloud does not offer.
constexpr qint32 GoogleProvider = 0;

// What the test does as the user's browser: open the page and follow its
// redirects; the final page's text, empty when nothing answered.
QByteArray browseAsTheUser(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // This policy follows every redirect except one from https down to http, so the last page read
    // is the one the loopback listener serves.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop ends on whichever comes first, the reply or ten seconds. The timer is tied to the
    // loop, so it cannot fire into a loop that went out of scope after an early reply.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // After the time limit the reply is unfinished and the result is empty, which fails any check
    // for text on the page instead of hanging the test.
    const QByteArray page = reply->isFinished() ? reply->readAll() : QByteArray();
    delete reply;
    return page;
}

// One row of the hand-off test. The name becomes the end of the test's name, so it may hold only
// letters and digits. The message is compared only when signsIn is false, and the row that signs
// in leaves it empty.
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
    // The environment belongs to the whole process, so a limit left set would also shorten the
    // wait in tests that run later.
    void TearDown() override
    {
        qunsetenv("ZELMORA_CLOUD_IDP_WAIT_MS");
        CloudClientTest::TearDown();
    }
};

// The sign-in call blocks until the provider has answered or the wait is over, so it runs on its
// own thread while the test thread plays the browser. The notification is the meeting point: it
// arrives once the page address, with the listener's address inside, is known.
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
    // The redirect address is itself a value in the page's query, so its reserved characters may
    // be percent-encoded there, such as %3A for a colon. Full decoding gives back an address whose
    // host and port can be read.
    const QUrl redirect(QUrlQuery(page).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    EXPECT_EQ(redirect.host(), QStringLiteral("127.0.0.1")) << "the listener is on this computer only";

    QUrl opened = page;
    // An empty target has the terminating zero as its first character, so the provider's page is
    // opened. Otherwise only the path of the redirect address is replaced, and the request still
    // reaches the listener's host and port.
    if (*c.strayTarget) {
        opened = redirect;
        opened.setPath(QString::fromLatin1(c.strayTarget));
    }
    const QByteArray shown = browseAsTheUser(opened);
    // Blocks until the sign-in call has returned, so the checks below see its final state. In the
    // rows that time out this takes the rest of the 1500 ms.
    const bool signedIn = signIn.get();

    EXPECT_EQ(signedIn, c.signsIn);
    EXPECT_EQ(facade.zelmoraSyncIsSignedIn(ProviderCloudUUID), c.signsIn);
    // The outcome is checked from three sides: the call's return value, what the facade remembers
    // for the cloud, and whether the server handed out a token.
    EXPECT_EQ(server.hasToken(), c.signsIn);
    if (c.signsIn) {
        ASSERT_TRUE(waitFor("ZwsSignedIn"));
        EXPECT_EQ(readString(facade.zelmoraSyncObtainUserData(ProviderCloudUUID), 1), "ann@example.com");
        EXPECT_EQ(facade.zelmoraSyncObtainSignedInIdP(ProviderCloudUUID), GoogleProvider);
        EXPECT_TRUE(shown.contains("The sign-in is complete.")) << shown.constData();
        EXPECT_EQ(accountsFile().contains("\"identityProvider\""), true);
    } else {
        // The notification carries a ticket, and the facade gives out the message for that ticket.
        const auto failed = waitFor("ZwsSignInFailed");
        ASSERT_TRUE(failed);
        EXPECT_EQ(facade.zwsRetrieveErrorMessage(ticketOf(*failed)), QString::fromUtf8(c.message));
        // The facade answers -1 when no provider is signed in, because 0 is a real provider
        // number.
        EXPECT_EQ(facade.zelmoraSyncObtainSignedInIdP(ProviderCloudUUID), -1);
    }
    // The listener is closed now.
    QTcpSocket again;
    again.connectToHost(QStringLiteral("127.0.0.1"), quint16(redirect.port()));
    // A refused connection returns false early; the 1000 ms only bound the case where no reply
    // comes at all.
    EXPECT_FALSE(again.waitForConnected(1000));
}

// Three rows end in the same message for different reasons: a redirect with a foreign state, a
// provider that never answers, and a request for another path. None of them ends the wait, so the
// limit does. StrayRequest keeps the granting provider, but its page is never opened. Only the
// refusal gets a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Answers, IdentityProviderTest,
    ::testing::Values(
        HandOffCase{"GoodCode", CloudStandIn::ProviderAnswer::Grant, "", true, ""},
        // A redirect of another sign-in is answered with an error page and
        // the wait goes on.
        HandOffCase{"WrongState", CloudStandIn::ProviderAnswer::WrongState, "", false,
                    "The identity provider did not answer in time. Please sign in again."},
        HandOffCase{"ErrorPage", CloudStandIn::ProviderAnswer::Refuse, "", false,
                    "The identity provider did not allow the sign-in."},
        HandOffCase{"Timeout", CloudStandIn::ProviderAnswer::Silent, "", false,
                    "The identity provider did not answer in time. Please sign in again."},
        HandOffCase{"StrayRequest", CloudStandIn::ProviderAnswer::Grant, "/favicon.ico", false,
                    "The identity provider did not answer in time. Please sign in again."}),
    [](const ::testing::TestParamInfo<HandOffCase> &info) { return std::string(info.param.name); });

TEST_F(CloudClientTest, ACancelledHandOffEndsTheWaitWithoutAMessage)
{
    std::future<bool> signIn = std::async(std::launch::async, [this] {
        return facade.zelmoraSyncSignInIdP(cloud, GoogleProvider, cloud);
    });
    // Waiting for the notification makes sure the sign-in has reached its wait before it is
    // cancelled.
    ASSERT_TRUE(waitFor("ZwsShowBrowserWithURLRequired"));
    facade.zelmoraSyncCancelSignIn(cloud);
    // The bounded wait comes first because get() has no time limit. A cancelled sign-in returns
    // false like a failed one, and only the absent failure notification tells them apart.
    ASSERT_EQ(signIn.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_FALSE(signIn.get());
    EXPECT_FALSE(facade.zelmoraSyncIsSignedIn(ProviderCloudUUID));
    EXPECT_EQ(recorder.countOf("ZwsSignInFailed"), 0);
}

TEST_F(CloudClientTest, AProviderTheCloudDoesNotOfferIsRefusedBeforeTheBrowser)
{
    // This call can run on the test thread, since a refusal comes before any wait for a browser.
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
    // A provider that is not offered stays refused after the facts arrived, so the yes above
    // depends on the number asked for.
    EXPECT_FALSE(facade.zwsObtainCloudInstanceSignInIdPIsSupported(ProviderCloudUUID, 1));
    int instanceRequests = 0;
    // Each comparison adds 0 or 1, so the sum counts the requests for the instance facts over all
    // three questions.
    for (const StandInRequest &request : server.requests())
        instanceRequests += request.target == "/api/v1/instance";
    EXPECT_EQ(instanceRequests, 1) << "asked once a run";
}

} // namespace

namespace {

// A raw connection to the listener that sends text and stays for stay.
std::thread peerOf(quint16 port, QByteArray text, std::chrono::milliseconds stay)
{
    // The values are captured by copy because the thread outlives this call. The socket is created
    // inside the thread, since a Qt socket must be used in the thread it belongs to.
    return std::thread([port, text, stay] {
        QTcpSocket peer;
        peer.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!peer.waitForConnected(2000))
            return;
        if (!text.isEmpty()) {
            peer.write(text);
            peer.waitForBytesWritten(1000);
        }
        // The connection stays open during this sleep and closes when the socket goes out of
        // scope, so a stay of zero closes it right after the sending.
        std::this_thread::sleep_for(stay);
    });
}

} // namespace

TEST_F(CloudClientTest, OtherPeersOfTheListenerNeitherEndNorHoldUpTheSignIn)
{
    std::future<bool> signIn = std::async(std::launch::async, [this] {
        return facade.zelmoraSyncSignInIdP(cloud, GoogleProvider, cloud);
    });
    const auto handOff = waitFor("ZwsShowBrowserWithURLRequired");
    ASSERT_TRUE(handOff);
    const QUrl page(QString::fromStdString(handOff->userText));
    const QUrlQuery query(page);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    // A SHA-256 hash has 32 bytes, or 256 bits. At 6 bits a character, base64url without padding
    // needs 43 characters.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
    const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    const auto port = quint16(redirect.port());

    // One connects and closes, one sends a redirect of another sign-in, one
    // sends half a request and stays; then the user's browser comes.
    std::vector<std::thread> peers;
    peers.push_back(peerOf(port, {}, std::chrono::milliseconds(0)));
    // This request is complete and has the right path, so only its state can tell the listener
    // that it belongs to another sign-in.
    peers.push_back(peerOf(port, "GET /callback?code=forged&state=0123 HTTP/1.1\r\n\r\n", std::chrono::milliseconds(0)));
    // The text stops inside the query and no blank line follows, so a listener that reads one peer
    // to the end would be stuck for the four seconds.
    peers.push_back(peerOf(port, "GET /callback?co", std::chrono::milliseconds(4000)));
    // Gives the three peers time to connect before the browser does. About 3700 ms of the slow
    // peer's stay are then left, more than the 3500 ms allowed below, so waiting for it would
    // show.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    const QByteArray shown = browseAsTheUser(page);
    ASSERT_EQ(signIn.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto took = std::chrono::steady_clock::now() - start;
    // The threads are joined before the vector goes out of scope, because destroying a joinable
    // thread ends the program.
    for (std::thread &peer : peers)
        peer.join();

    EXPECT_TRUE(signIn.get());
    EXPECT_TRUE(shown.contains("The sign-in is complete.")) << shown.constData();
    EXPECT_LT(took, std::chrono::milliseconds(3500)) << "the slow peer held the sign-in up";
    EXPECT_TRUE(facade.zelmoraSyncIsSignedIn(ProviderCloudUUID));
    EXPECT_EQ(recorder.countOf("ZwsSignInFailed"), 0);
}

TEST_F(CloudClientTest, ACancelWhileAPeerSendsSlowlyEndsTheSignInAtOnce)
{
    std::future<bool> signIn = std::async(std::launch::async, [this] {
        return facade.zelmoraSyncSignInIdP(cloud, GoogleProvider, cloud);
    });
    const auto handOff = waitFor("ZwsShowBrowserWithURLRequired");
    ASSERT_TRUE(handOff);
    const QUrl redirect(QUrlQuery(QUrl(QString::fromStdString(handOff->userText)))
                            .queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    // At the cancel about 2700 ms of this peer's stay are left, so a sign-in that waited for the
    // peer would clearly miss the 600 ms below.
    std::thread slow = peerOf(quint16(redirect.port()), "GET /callback?co", std::chrono::milliseconds(3000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto cancelled = std::chrono::steady_clock::now();
    facade.zelmoraSyncCancelSignIn(cloud);
    // Meant to be within 200 ms; the rest is room for a loaded machine.
    EXPECT_EQ(signIn.wait_for(std::chrono::milliseconds(600)), std::future_status::ready)
        << "still waiting " << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled).count() << " ms after the cancel";
    // The check above is an EXPECT so that this join is reached even when the cancel was slow.
    slow.join();
    EXPECT_FALSE(signIn.get());
    EXPECT_EQ(recorder.countOf("ZwsSignInFailed"), 0);
}

namespace {

// A status of 0 means that no HTTP answer came, as the missing attribute converts to 0.
struct HttpAnswer {
    int status = 0;
    QByteArray location, body;
};

// One call to the stand-in, without following a redirect.
HttpAnswer callStandIn(const QByteArray &method, const QUrl &url, const QByteArray &body = {})
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // With manual redirects the 302 itself is the answer, so its Location header with the code can
    // be read.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply *reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.location = reply->rawHeader("Location");
    answer.body = reply->readAll();
    delete reply;
    return answer;
}

} // namespace

// Each case fetches a fresh code for the same challenge and tries to exchange it with a different
// proof. The server must compare the hash of the proof with the challenge, since the challenge has
// already travelled in the page's address.
TEST_F(CloudClientTest, TheStandInsProviderExchangesACodeOnlyForItsVerifier)
{
    // A verifier and its challenge (base64url of its SHA-256), worked out apart.
    const QString verifier = QStringLiteral("dBjftJeZ4CVP-mJ92K9qHBPWzs1lhVWS5xdM1XhxsCY");
    const QString challenge = QStringLiteral("SBo1td2EmxiLqqXhA86TtFtSlZSU2tDgFLD79ra4A_w");
    // Nothing has to listen here, because the redirect is only read and never followed. The
    // exchange names the same address as the request for the code.
    const QString redirect = QStringLiteral("http://127.0.0.1:9/callback");
    // Empty arguments are left out of the query altogether, so the first check below sends no
    // challenge at all, not an empty one.
    const auto authorize = [&](const QString &proof, const QString &method) {
        QUrl url(server.base() + QStringLiteral("/idp/0/authorize"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("redirect_uri"), redirect);
        query.addQueryItem(QStringLiteral("state"), QStringLiteral("s1"));
        if (!proof.isEmpty())
            query.addQueryItem(QStringLiteral("code_challenge"), proof);
        if (!method.isEmpty())
            query.addQueryItem(QStringLiteral("code_challenge_method"), method);
        url.setQuery(query);
        return callStandIn("GET", url);
    };
    const auto codeOf = [](const HttpAnswer &answer) {
        return QUrlQuery(QUrl(QString::fromUtf8(answer.location))).queryItemValue(QStringLiteral("code"));
    };
    // An undefined proof leaves the field out, while an empty string sends the field with no text.
    // Both are cases below.
    const auto exchange = [&](const QString &code, const QJsonValue &proof) {
        QJsonObject body{{"idp", 0}, {"code", code}, {"redirectURI", redirect}};
        if (!proof.isUndefined())
            body.insert(QStringLiteral("codeVerifier"), proof);
        return callStandIn("POST", QUrl(server.base() + QStringLiteral("/api/v1/signin/idp")),
                           QJsonDocument(body).toJson(QJsonDocument::Compact))
            .status;
    };

    // A request for a code without a challenge, or with a plain one, gets none.
    EXPECT_EQ(authorize({}, {}).status, 400);
    EXPECT_EQ(authorize(challenge, QStringLiteral("plain")).status, 400);

    struct Case {
        const char *name;
        QJsonValue verifier;
        int status;
    };
    // The third row changes only the first character, from d to e, so the length and the rest
    // still match and only the hash can reveal it.
    const Case cases[] = {
        {"no verifier", QJsonValue(QJsonValue::Undefined), 401},
        {"an empty one", QString(), 401},
        {"another one", QString(verifier).replace(0, 1, QLatin1Char('e')), 401},
        {"the challenge itself", challenge, 401},
        {"the right one", verifier, 200},
    };
    // A code is used up by its first exchange, even a failed one, so each round asks for a new
    // one. The second exchange brings the right verifier and must still get 401.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpAnswer page = authorize(challenge, QStringLiteral("S256"));
        ASSERT_EQ(page.status, 302);
        const QString code = codeOf(page);
        ASSERT_FALSE(code.isEmpty());
        EXPECT_EQ(exchange(code, c.verifier), c.status);
        // A code is good once, whatever came with it.
        EXPECT_EQ(exchange(code, verifier), 401);
    }
}
