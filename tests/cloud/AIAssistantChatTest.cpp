// The AI assistant centre's chat sessions against a loopback chat endpoint.
#include "ChatStandIn.h"
#include "KorInterface.h"
#include "KorOptionsProperties.h"
#include "NotificationRecorder.h"
#include "ScriptedHttpServer.h"
#include "common/KorFacadeTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

using namespace libkorInterface;
using korprops::KorAIAssistantConfigProperty;
using korprops::KorOptionsProperty;

namespace {

const QByteArray RightKey = "sk-loopback-7f3a9c1e5b";

// The recorder is registered for these names only. A test that waits for another notification must
// add its name here, or the wait finds nothing.
const char *const CentreNotifications[] = {
    "CSAIAssistantCenterRequestStarted", "CSAIAssistantCenterRequestCompleted",
    "CSAIAssistantCenterRetryStarted", "CSAIAssistantCenterRetryCompleted",
    "CSAIAssistantCenterMessageUpdated", "CSAIAssistantCenterMessageDeleted",
    "CSAIAssistantCenterSessionForked", "CSAIAssistantCenterSessionDisabled",
    "CSAIAssistantCenterChatSessionTitleChanged", "CSAIAssistantCenterSaveLoadError",
    "CSAIAssistantCenterContinueQuerySessionInNewChat", "CSAIAssistantCenterExecuteQueryFailed",
    "CSAIAssistantCenterTestConnectionFailed", "CSAIAssistantCenterObtainModelFailed"};

} // namespace

// Each test runs a real context against a server on this machine, with its settings and logs in a
// temporary folder. Closing and reopening the context within a test plays a restart of the
// program: the folder stays, so what is found afterwards was read from disk.
class AIAssistantChatTest : public ztest::KorFacadeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previousSettings = qgetenv("ZELMORA_SETTINGS_DIR");
        settings = folder.filePath(QStringLiteral("settings"));
        logs = folder.filePath(QStringLiteral("logs"));
        QDir().mkpath(settings);
        QDir().mkpath(logs);
        // Set before the context is created, so that the chats are read from and written to the
        // temporary folder and not the user's settings.
        qputenv("ZELMORA_SETTINGS_DIR", settings.toLocal8Bit());
        openContext();
    }
    void TearDown() override
    {
        // The context goes first, while its folder still exists; the folder is removed only when
        // the fixture itself is destroyed.
        closeContext();
        qputenv("ZELMORA_SETTINGS_DIR", previousSettings);
    }

    void openContext()
    {
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        // The observers are added before any session exists, so a test cannot miss a notification
        // of its own requests.
        center = kor::notificationCenterCreate(facade.FCCHandle, &NotificationRecorder::dispatch);
        for (const char *name : CentreNotifications)
            kor::notificationCenterAddObserver(center, &recorder, nullptr, "", name, nullptr, nullptr);
        void *options = facade.getOptions();
        ASSERT_TRUE(facade.optionsSetStringProperty(options, KorOptionsProperty::LogPath, logs));
        config = facade.optionsAddAIAssistantConfig(options);
        ASSERT_NE(config, nullptr);
        // The identifier is the same each time a context is opened. A session saved with this
        // configuration can therefore find it again after a reopening, although the configuration
        // itself is added anew.
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::UUID, QStringLiteral("cfg-1"));
        facade.optionsSetIntProperty(config, KorAIAssistantConfigProperty::Provider,
                                     AIAssistantProviderOpenAI_Compatible);
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIHost, server.base());
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(RightKey));
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::Model, QStringLiteral("gpt-4o"));
    }
    void closeContext()
    {
        // The centre is destroyed before the context it was created from. The null checks let a
        // test close the context itself and leave TearDown() to do it again.
        if (center)
            kor::notificationCenterDestroy(center);
        center = nullptr;
        if (facade.FCCHandle)
            kor::contextDestroy(facade.FCCHandle);
        facade.FCCHandle = nullptr;
        // Cleared last, so notifications sent during the shutdown are dropped too and the next
        // context starts with no recorded ones.
        recorder.clear();
    }

    std::optional<RecordedNotification> waitFor(const std::string &name) { return recorder.waitFor(name); }
    int countOf(const std::string &name) { return recorder.countOf(name); }

    using Line = std::pair<TCMAIAssistantChatMessageType, QString>;
    // Turns the cached messages into pairs of type and text, so that one comparison checks a whole
    // conversation, its order included.
    std::vector<Line> historyOf(void *session)
    {
        QList<void *> messages;
        facade.aiAssistantFetchChatHistoryCached(session, messages);
        std::vector<Line> lines;
        for (void *message : messages)
            lines.emplace_back(facade.aiAssistantMessageObtainType(message), facade.aiAssistantMessageObtainText(message));
        return lines;
    }

    // Sends text and waits for the request's end; the final message.
    void *exchange(void *session, const QString &text)
    {
        facade.aiAssistantSendRequest(session, text, nullptr);
        // The request ends with this notification whether it succeeded or failed, so the message
        // returned may be the answer or an error. Callers check its type or text. If nothing
        // arrives, the test is marked as failed and null is returned.
        const std::optional<RecordedNotification> done = waitFor("CSAIAssistantCenterRequestCompleted");
        EXPECT_TRUE(done);
        return done ? done->userInfo : nullptr;
    }

    QByteArray sessionsFile() const
    {
        QFile file(settings + QStringLiteral("/AIAssistantChats.db"));
        // A file that cannot be opened reads as empty, so a search for a text in it fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Built with the fixture, before SetUp() runs, because openContext() already needs its
    // address. The order of the two models is the order the model list is expected in.
    ChatStandIn server{RightKey, {QStringLiteral("gpt-4o"), QStringLiteral("local-llama")}};
    QTemporaryDir folder;
    QString settings;
    QString logs;
    QByteArray previousSettings;
    void *center = nullptr;
    void *config = nullptr;
    NotificationRecorder recorder;
};

TEST_F(AIAssistantChatTest, ARequestIsStreamedIntoTheSessionAndTheNextOneCarriesTheConversation)
{
    QStringList models;
    QString error;
    ASSERT_TRUE(facade.aiAssistantObtainModels(AIAssistantProviderOpenAI_Compatible, server.base(),
                                               QString::fromLatin1(RightKey), models, error))
        << error.toStdString();
    EXPECT_EQ(models, QStringList({QStringLiteral("gpt-4o"), QStringLiteral("local-llama")}));

    void *session = facade.aiAssistantAddSession(QStringLiteral("Sales"), nullptr);
    ASSERT_NE(session, nullptr);
    facade.aiAssistantSendRequest(session, QStringLiteral("top customers"), nullptr);
    // The start is awaited before the end, and both must name the same session. At the start the
    // message handed over is the user's request, at the end it is the answer.
    const std::optional<RecordedNotification> started = waitFor("CSAIAssistantCenterRequestStarted");
    ASSERT_TRUE(started);
    EXPECT_EQ(started->subject, session);
    EXPECT_EQ(facade.aiAssistantMessageObtainType(started->userInfo), AIAssistantChatMessageTypeRequest);
    const std::optional<RecordedNotification> done = waitFor("CSAIAssistantCenterRequestCompleted");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->subject, session);
    EXPECT_EQ(facade.aiAssistantMessageObtainText(done->userInfo), QStringLiteral("You said: top customers"));
    // One update per streamed word.
    EXPECT_EQ(countOf("CSAIAssistantCenterMessageUpdated"), 4);
    EXPECT_EQ(historyOf(session), (std::vector<Line>{{AIAssistantChatMessageTypeRequest, "top customers"},
                                                      {AIAssistantChatMessageTypeResponse, "You said: top customers"}}));
    EXPECT_EQ(facade.aiAssistantObtainLatestRawMessage(session), QStringLiteral("You said: top customers"));

    // The model list was asked for earlier, so the last request the server saw is the chat
    // request.
    const QJsonObject sent = QJsonDocument::fromJson(server.requests().last().body).object();
    EXPECT_TRUE(sent.value(QStringLiteral("stream")).toBool());
    EXPECT_EQ(sent.value(QStringLiteral("model")).toString(), QStringLiteral("gpt-4o"));

    exchange(session, QStringLiteral("and by region?"));
    // The server gets no session of its own to remember: the earlier answer has to be in the body
    // of the second request. The history then holds two requests and two answers.
    const QByteArray second = server.requests().last().body;
    EXPECT_TRUE(second.contains("You said: top customers")) << "the earlier answer goes with the next request";
    EXPECT_EQ(historyOf(session).size(), 4u);
}

TEST_F(AIAssistantChatTest, AnEndpointThatAnswersInOnePieceFillsTheSessionToo)
{
    // The answer now comes whole, so its four words bring one update where the streamed form
    // brings one each.
    server.setStreaming(false);
    void *session = facade.aiAssistantAddSession(QStringLiteral("Plain"), nullptr);
    void *answer = exchange(session, QStringLiteral("row count"));
    EXPECT_EQ(facade.aiAssistantMessageObtainType(answer), AIAssistantChatMessageTypeResponse);
    EXPECT_EQ(facade.aiAssistantMessageObtainText(answer), QStringLiteral("You said: row count"));
    EXPECT_EQ(countOf("CSAIAssistantCenterMessageUpdated"), 1);
}

TEST_F(AIAssistantChatTest, CancelMidStreamKeepsWhatArrivedAndFreesTheSession)
{
    // Slows the server down so that the cancel falls in the middle of the answer.
    server.setSlow(true);
    void *session = facade.aiAssistantAddSession(QStringLiteral("Long"), nullptr);
    facade.aiAssistantSendRequest(session, QStringLiteral("a b c d e f g h i j k l"), nullptr);
    // Waiting for the first update makes sure there is some text to keep when the request is
    // cancelled.
    ASSERT_TRUE(waitFor("CSAIAssistantCenterMessageUpdated"));
    // Taken right before the cancel, so the bound covers the cancel alone and not the time the
    // answer had already been running.
    const auto asked = std::chrono::steady_clock::now();
    facade.aiAssistantCancelRequest(session);
    const std::optional<RecordedNotification> done = waitFor("CSAIAssistantCenterRequestCompleted");
    ASSERT_TRUE(done);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3));

    const std::vector<Line> lines = historyOf(session);
    ASSERT_EQ(lines.size(), 2u) << "no error message after a cancel";
    EXPECT_EQ(lines[1].first, AIAssistantChatMessageTypeResponse);
    // The kept text must be a beginning of the full answer and, by the next check, shorter than
    // it: the words that arrived stay unchanged, and the rest did not come in after the cancel.
    EXPECT_TRUE(QStringLiteral("You said: a b c d e f g h i j k l").startsWith(lines[1].second));
    EXPECT_LT(lines[1].second.size(), QStringLiteral("You said: a b c d e f g h i j k l").size());

    // A second request in the same session shows that the cancelled one no longer occupies it.
    server.setSlow(false);
    void *answer = exchange(session, QStringLiteral("again"));
    EXPECT_EQ(facade.aiAssistantMessageObtainText(answer), QStringLiteral("You said: again"));
}

TEST_F(AIAssistantChatTest, AFailedRequestEndsWithTheReasonInAnErrorMessage)
{
    struct Case {
        const char *what;
        qint32 property; // of the configuration, or -1 for the AI switch of the options
        QString value;
        QString error;
    };
    const Case cases[] = {
        {"wrong key", KorAIAssistantConfigProperty::APIKey, QStringLiteral("sk-wrong"),
         QString::fromLatin1(ChatStandIn::WrongKeyMessage)},
        {"no host", KorAIAssistantConfigProperty::APIHost, QString(), QStringLiteral("API Host cannot be empty.")},
        {"AI not allowed", -1, QString(), QStringLiteral("The AI assistant is not allowed on this computer.")},
    };
    void *options = facade.getOptions();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Key, host and AI switch are put right before each case breaks one of them. Otherwise the
        // wrong key of the first case would still be there in the second, and the reason reported
        // could be that of another case.
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(RightKey));
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIHost, server.base());
        // Only the case with property -1 turns the AI off; for that one no property of the
        // configuration is changed.
        facade.optionsSetBoolProperty(options, KorOptionsProperty::AIAssistantAllowed, c.property >= 0);
        if (c.property >= 0)
            facade.optionsSetStringProperty(config, c.property, c.value);
        void *session = facade.aiAssistantAddSession(QString::fromLatin1(c.what), config);
        void *error = exchange(session, QStringLiteral("hello"));
        EXPECT_EQ(facade.aiAssistantMessageObtainType(error), AIAssistantChatMessageTypeError);
        EXPECT_EQ(facade.aiAssistantMessageObtainText(error), c.error);
    }
    // The last case left the AI switched off, which would give the calls below a different reason
    // from the wrong key.
    facade.optionsSetBoolProperty(options, KorOptionsProperty::AIAssistantAllowed, true);
    facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIKey, QStringLiteral("sk-wrong"));

    // The options dialog's calls report the same failure as notifications.
    QStringList models{QStringLiteral("stale")};
    QString text;
    EXPECT_FALSE(facade.aiAssistantObtainModels(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                QStringLiteral("sk-wrong"), models, text));
    EXPECT_EQ(text, QString::fromLatin1(ChatStandIn::WrongKeyMessage));
    EXPECT_TRUE(waitFor("CSAIAssistantCenterObtainModelFailed"));
    EXPECT_EQ(facade.aiAssistantTestModelConnection(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                    QStringLiteral("sk-wrong"), QStringLiteral("gpt-4o"), text),
              int(AIAssistantTestModelConnectionResultError));
    EXPECT_TRUE(waitFor("CSAIAssistantCenterTestConnectionFailed"));
}

TEST_F(AIAssistantChatTest, HostileAnswersEndTheRequestWithAnErrorInTime)
{
    using Connection = ScriptedHttpServer::Connection;
    // The scripts capture this text and the byte counter by reference, so both are declared before
    // the cases and outlive the servers that run them.
    const std::string streamHead = ScriptedHttpServer::head(200, "text/event-stream");
    // A request that waited for more would run into the two-minute stall
    // limit; a bound far under it and far over a busy machine's delays.
    constexpr int WithinMs = 20000;
    // What the server got out before the request was cut: the answer limit
    // plus what the sockets buffer, nowhere near the hundred megabytes.
    std::atomic<long long> sentBeforeTheCut{0};
    struct Case {
        const char *what;
        ScriptedHttpServer::Script script;
        QString error;
        bool keepsWhatArrived;
        int withinMs;
    };
    const Case cases[] = {
        {"a success without text",
         [&](Connection &c) { c.send(streamHead + "data: {\"choices\":[{\"delta\":{}}]}\n\ndata: [DONE]\n\n"); },
         QStringLiteral("The AI answered with no text."), false, WithinMs},
        {"a web page for a success",
         [](Connection &c) {
             // The status is a success and the length is right, so only the content shows that
             // this is no chat answer.
             const std::string page = "<html><body>Welcome to the hotel network</body></html>";
             c.send(ScriptedHttpServer::head(200, "text/html", page.size()) + page);
         },
         QStringLiteral("The server's answer could not be read."), false, WithinMs},
        {"a hundred megabytes of events",
         [&streamHead, &sentBeforeTheCut](Connection &c) {
             // An event is 1046 bytes long, 1000 of them text. The loop stops at the first size of
             // at least 65536 bytes: 63 events, 65898 bytes. Sending such blocks keeps the number
             // of send calls low.
             std::string block;
             while (block.size() < 64 * 1024)
                 block += "data: {\"choices\":[{\"delta\":{\"content\":\"" + std::string(1000, 'x') + "\"}}]}\n\n";
             if (!c.send(streamHead))
                 return;
             long long sent = 0;
             // A failed send means that the other side has closed the connection. Only blocks sent
             // in full are counted, and the total is stored once the loop is over.
             while (sent < 100ll * 1024 * 1024 && c.send(block))
                 sent += block.size();
             sentBeforeTheCut = sent;
         },
         QStringLiteral("The AI server's answer grew past 8 MB, so the request was stopped."), true, WithinMs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own server, which lives to the end of the round, so the configuration
        // must be pointed at its address before the request is sent.
        ScriptedHttpServer hostile(c.script);
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIHost,
                                        QString::fromStdString(hostile.base()));
        void *session = facade.aiAssistantAddSession(QString::fromLatin1(c.what), nullptr);
        const auto start = std::chrono::steady_clock::now();
        void *error = exchange(session, QStringLiteral("hello"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(c.withinMs));
        EXPECT_EQ(facade.aiAssistantMessageObtainType(error), AIAssistantChatMessageTypeError);
        EXPECT_EQ(facade.aiAssistantMessageObtainText(error), c.error);
        const std::vector<Line> lines = historyOf(session);
        // The history is the request and the error, or, when text had arrived before the cut, the
        // request, the partial answer and the error. In the second form the answer is therefore at
        // index 1.
        ASSERT_EQ(lines.size(), c.keepsWhatArrived ? 3u : 2u);
        if (c.keepsWhatArrived) {
            EXPECT_EQ(lines[1].first, AIAssistantChatMessageTypeResponse);
            EXPECT_TRUE(lines[1].second.startsWith(QStringLiteral("xxxxxxxx")));
        }
    }
    // The hundred megabytes were cut near the 8 MB limit, not read whole.
    EXPECT_GT(sentBeforeTheCut.load(), 0);
    EXPECT_LT(sentBeforeTheCut.load(), 32ll * 1024 * 1024);
}

TEST_F(AIAssistantChatTest, RetryReplacesTheErrorWithAnAnswer)
{
    void *session = facade.aiAssistantAddSession(QStringLiteral("Busy"), nullptr);
    // Must come before the request, as it makes the server refuse the next one.
    server.failNext();
    void *error = exchange(session, QStringLiteral("count rows"));
    ASSERT_EQ(facade.aiAssistantMessageObtainText(error), QString::fromLatin1(ChatStandIn::OverloadedMessage));
    QList<void *> messages;
    facade.aiAssistantFetchChatHistoryCached(session, messages);
    void *request = messages.value(0);

    // Only the session's last message, and only an error, can be retried.
    facade.aiAssistantRetry(session, request, nullptr);
    // This call is the one that may start a retry; the call before it names the user's request and
    // has to be ignored.
    facade.aiAssistantRetry(session, error, nullptr);
    const std::optional<RecordedNotification> started = waitFor("CSAIAssistantCenterRetryStarted");
    ASSERT_TRUE(started);
    // The pointers are compared and not read, because the retry deletes the error message.
    EXPECT_EQ(started->userInfo, error);
    const std::optional<RecordedNotification> deleted = waitFor("CSAIAssistantCenterMessageDeleted");
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->userInfo, error);
    const std::optional<RecordedNotification> done = waitFor("CSAIAssistantCenterRetryCompleted");
    ASSERT_TRUE(done);
    EXPECT_EQ(facade.aiAssistantMessageObtainText(done->userInfo), QStringLiteral("You said: count rows"));
    // Two retries were asked for and one started, which shows that the one on the request was
    // turned down.
    EXPECT_EQ(countOf("CSAIAssistantCenterRetryStarted"), 1);
    // The question stays in place and is not repeated: the answer takes the place of the error.
    EXPECT_EQ(historyOf(session), (std::vector<Line>{{AIAssistantChatMessageTypeRequest, "count rows"},
                                                      {AIAssistantChatMessageTypeResponse, "You said: count rows"}}));
}

TEST_F(AIAssistantChatTest, SessionsForkAndSurviveTheProgramWithoutTheKey)
{
    void *session = facade.aiAssistantAddSession(QStringLiteral("Orders"), config);
    exchange(session, QStringLiteral("first"));
    exchange(session, QStringLiteral("second"));
    QList<void *> messages;
    facade.aiAssistantFetchChatHistoryCached(session, messages);
    ASSERT_EQ(messages.size(), 4);

    // The fork takes the messages up to and including the given one. Index 1 of four is the first
    // answer, so the new session has two messages and the old one keeps its four.
    void *forked = facade.aiAssistantFork(session, messages.at(1));
    ASSERT_NE(forked, nullptr);
    const std::optional<RecordedNotification> announced = waitFor("CSAIAssistantCenterSessionForked");
    ASSERT_TRUE(announced);
    // The notification's subject is the new session, and the session it came from is passed along
    // with it.
    EXPECT_EQ(announced->subject, forked);
    EXPECT_EQ(announced->userInfo, session);
    EXPECT_EQ(historyOf(forked), (std::vector<Line>{{AIAssistantChatMessageTypeRequest, "first"},
                                                     {AIAssistantChatMessageTypeResponse, "You said: first"}}));
    EXPECT_EQ(facade.aiAssistantFork(session, forked), nullptr) << "a message of another session";

    ASSERT_TRUE(facade.aiAssistantUpdateSession(forked, QStringLiteral("Orders, first only"), config));
    EXPECT_TRUE(waitFor("CSAIAssistantCenterChatSessionTitleChanged"));

    // After this the session and message pointers from before belong to a destroyed context and
    // must not be used. The sessions are fetched again below and come back in the order they were
    // made.
    closeContext();
    openContext();
    QList<void *> sessions;
    facade.aiAssistantObtainSessions(sessions);
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(facade.aiAssistantSessionObtainName(sessions.at(0)), QStringLiteral("Orders"));
    EXPECT_EQ(facade.aiAssistantSessionObtainName(sessions.at(1)), QStringLiteral("Orders, first only"));
    EXPECT_EQ(historyOf(sessions.at(0)).size(), 4u);
    EXPECT_EQ(historyOf(sessions.at(1)).size(), 2u);
    // The session keeps its configuration: a request made after the restart
    // still reaches the endpoint.
    void *answer = exchange(sessions.at(1), QStringLiteral("third"));
    EXPECT_EQ(facade.aiAssistantMessageObtainText(answer), QStringLiteral("You said: third"));

    ASSERT_TRUE(facade.aiAssistantDeleteSession(sessions.at(0)));
    // A handle that was already deleted is refused, and its name reads as empty. The local list
    // still holds the old pointer until it is fetched again.
    EXPECT_FALSE(facade.aiAssistantDeleteSession(sessions.at(0)));
    EXPECT_EQ(facade.aiAssistantSessionObtainName(sessions.at(0)), QString());
    facade.aiAssistantObtainSessions(sessions);
    EXPECT_EQ(sessions.size(), 1);
}

TEST_F(AIAssistantChatTest, SearchFindsMessagesAndListsAreClearedFirst)
{
    void *session = facade.aiAssistantAddSession(QStringLiteral("Find"), nullptr);
    exchange(session, QStringLiteral("Revenue by month"));
    exchange(session, QStringLiteral("and costs"));
    QList<void *> history;
    facade.aiAssistantFetchChatHistoryCached(session, history);

    // A made-up pointer that is only compared. If a call appended to the list instead of clearing
    // it first, this entry would still be there.
    void *const stale = reinterpret_cast<void *>(0x1);
    QList<void *> found{stale};
    // The search ignores case here: "REVENUE" finds "Revenue by month" and the answer that repeats
    // it. They are returned in conversation order.
    EXPECT_TRUE(facade.aiAssistantSearchBeforeMessage(session, history.at(2), QStringLiteral("REVENUE"), true, found));
    EXPECT_EQ(found, QList<void *>({history.at(0), history.at(1)}));
    found = {stale};
    // The word stands only in messages 2 and 3, and message 2 is the limit and not searched
    // itself, so there is nothing to find. The call returns false and still empties the list.
    EXPECT_FALSE(facade.aiAssistantSearchBeforeMessage(session, history.at(2), QStringLiteral("costs"), true, found));
    EXPECT_TRUE(found.isEmpty());

    QList<void *> hits{stale};
    facade.aiAssistantSearchAllSessions(QStringLiteral("costs"), hits);
    // The hits are the request "and costs" and its answer "You said: and costs".
    ASSERT_EQ(hits.size(), 2);
    QList<qint32> types;
    for (void *hit : hits) {
        void *map = facade.variantAsMap(hit);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(facade.variantAsWeakPointer(facade.variantMapGet(map, QStringLiteral("session"))), session);
        const QString raw = facade.variantMapGetString(map, QStringLiteral("raw_message"));
        EXPECT_TRUE(raw.contains(QStringLiteral("costs")));
        // The index counts from the start of the raw message: 4 in the request and 14 in the
        // answer, where "You said: " adds ten characters.
        EXPECT_EQ(facade.variantMapGetInt(map, QStringLiteral("found_idx")), raw.indexOf(QStringLiteral("costs")));
        EXPECT_GT(facade.variantMapGetInt64(map, QStringLiteral("unix_timestamp")), 0);
        EXPECT_EQ(facade.variantMapGetInt(map, QStringLiteral("config_provider")),
                  qint32(AIAssistantProviderOpenAI_Compatible));
        types.append(facade.variantMapGetInt(map, QStringLiteral("message_type_id")));
        // The caller releases each hit. The map belongs to the hit, so everything needed is read
        // before this.
        facade.variantDelete(hit);
    }
    EXPECT_EQ(types, (QList<qint32>{AIAssistantChatMessageTypeRequest, AIAssistantChatMessageTypeResponse}));

    QStringList questions{QStringLiteral("stale")};
    facade.aiAssistantObtainSampleQuestions(questions);
    EXPECT_FALSE(questions.isEmpty());
    // The sample questions must replace what the list held, not follow it.
    EXPECT_FALSE(questions.contains(QStringLiteral("stale")));

    QList<void *> sessions{stale};
    // Clearing empties the conversation but keeps the session, which can still be asked for its
    // history.
    ASSERT_TRUE(facade.aiAssistantClearSession(session));
    facade.aiAssistantFetchChatHistoryCached(session, sessions);
    EXPECT_TRUE(sessions.isEmpty());
}

TEST_F(AIAssistantChatTest, ADamagedSessionsFileIsReportedAndKeptAside)
{
    // The context is closed while the file is replaced, so it neither reads a half-written file
    // nor writes its own over it.
    closeContext();
    QFile damaged(settings + QStringLiteral("/AIAssistantChats.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"sessions\": [ not a database");
    // Closing the file puts its content on disk before the new context reads it.
    damaged.close();
    openContext();

    QList<void *> sessions;
    facade.aiAssistantObtainSessions(sessions);
    EXPECT_TRUE(sessions.isEmpty());
    EXPECT_TRUE(waitFor("CSAIAssistantCenterSaveLoadError"));
    // A damaged file must not block further work: a new session can be added, and this is also
    // what writes a new file under the usual name.
    ASSERT_NE(facade.aiAssistantAddSession(QStringLiteral("New"), nullptr), nullptr);
    QFile kept(settings + QStringLiteral("/AIAssistantChats.db.damaged"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The bytes must match exactly, so the user's old file is set aside as it was and not repaired
    // or cut.
    EXPECT_EQ(kept.readAll(), QByteArray("{\"sessions\": [ not a database"));
    EXPECT_TRUE(sessionsFile().contains("New"));
}

// Chats an earlier version kept as JSON are read until the database is
// first written; the JSON file itself is left as it was.
TEST_F(AIAssistantChatTest, ChatsOfTheEarlierJsonFileMoveIntoTheDatabase)
{
    // The old file is put in place between two contexts, as it would lie there before the
    // program's first start with the database.
    closeContext();
    // Types 2 and 3 are read back below as a request and a response. The first message also
    // carries an attachment, which must not keep its text from being read.
    const QByteArray legacy = R"({"sessions": [{"uuid": "u-1", "name": "Old talk", "config": "", "messages": [
        {"type": 2, "time": 5, "text": "hello", "config_uuid": "", "config_name": "", "provider": 0, "model": "",
         "attachment": {"text": "Tables: orders", "groups": {"Tables": ["orders"]}}},
        {"type": 3, "time": 6, "text": "hi", "config_uuid": "", "config_name": "", "provider": 0, "model": "m"}]}]})";
    QFile json(settings + QStringLiteral("/AIAssistantChats.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(legacy);
    json.close();
    openContext();

    QList<void *> sessions;
    facade.aiAssistantObtainSessions(sessions);
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(facade.aiAssistantSessionObtainName(sessions.at(0)), QStringLiteral("Old talk"));
    // Adding a session is the first write, so from here on the database holds the old chat as well
    // as the new one.
    ASSERT_NE(facade.aiAssistantAddSession(QStringLiteral("New talk"), nullptr), nullptr);

    // The second start must read the database alone. If the JSON file were read again as well,
    // "Old talk" would appear twice and the count would be three.
    closeContext();
    openContext();
    facade.aiAssistantObtainSessions(sessions);
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(historyOf(sessions.at(0)), (std::vector<Line>{{AIAssistantChatMessageTypeRequest, "hello"},
                                                             {AIAssistantChatMessageTypeResponse, "hi"}}));
    EXPECT_EQ(facade.aiAssistantSessionObtainName(sessions.at(1)), QStringLiteral("New talk"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    EXPECT_EQ(json.readAll(), legacy);
    // The mask keeps only the read rights of the group and of others. An empty result means that
    // neither can read the chats.
    EXPECT_EQ(QFile::permissions(settings + QStringLiteral("/AIAssistantChats.db")) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});
}

TEST_F(AIAssistantChatTest, NoKeyIsWrittenToAnyFileAfterAFullRun)
{
    QStringList models;
    QString error;
    // The calls up to closeContext() take the key through different paths: the model list, the
    // connection test, a successful chat, a refused one and one with a wrong key. Their results do
    // not matter here, only what they leave in the files.
    facade.aiAssistantObtainModels(AIAssistantProviderOpenAI_Compatible, server.base(), QString::fromLatin1(RightKey),
                                   models, error);
    facade.aiAssistantTestModelConnection(AIAssistantProviderOpenAI_Compatible, server.base(),
                                          QString::fromLatin1(RightKey), QStringLiteral("gpt-4o"), error);
    void *session = facade.aiAssistantAddSession(QStringLiteral("Secrets"), config);
    exchange(session, QStringLiteral("hello"));
    server.failNext();
    exchange(session, QStringLiteral("again"));
    // The wrong key is the right one with a letter added, so a file that recorded it would be
    // caught by the same search.
    facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(RightKey) + "x");
    exchange(session, QStringLiteral("wrong key"));
    // Closing the context first lets everything it still holds back be written before the files
    // are searched.
    closeContext();

    int files = 0;
    for (const QString &root : {settings, logs}) {
        // Hidden files and subfolders are included, so temporary or side files left next to the
        // chats and logs are searched too.
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            ++files;
            EXPECT_FALSE(file.readAll().contains(RightKey)) << file.fileName().toStdString();
        }
    }
    // With no files at all the loop would pass without having checked anything.
    EXPECT_GT(files, 0);
}
