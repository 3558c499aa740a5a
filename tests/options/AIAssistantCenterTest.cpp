// The core library's endpoint calls against loopback stand-ins.
#include "CMOptions.h"
#include "CMZwsConnectivitySettings.h"
#include "HttpStandIn.h"
#include "LibkorFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <thread>

using namespace libkorInterface;

// Puts the core library's options into a known state before each test: AI calls allowed and no
// proxy, so that requests to the loopback servers go there directly. The options belong to the
// library and not to the fixture, so a value changed by one test would otherwise still hold in the
// next.
class AIAssistantCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // the library's context.
        ASSERT_NE(LibkorEnvironment::context(), nullptr);
        setAllowed(true);
        setBool(TCMOptions::UseProxy, false);
    }
    // One test forbids AI calls; this undoes it even when that test stops early at a failed
    // assertion.
    void TearDown() override { setAllowed(true); }

    void setAllowed(bool allowed) { setBool(TCMOptions::AIAssistantAllowed, allowed); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A failed ASSERT leaves just this helper, not the test that called it, which then runs on
        // without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void setBool(qint32 property, bool value)
    {
        ASSERT_TRUE(CoreFacade->optionsSetBoolProperty(CoreFacade->getOptions(), property, value));
    }

    // As a member it is built before SetUp() and destroyed after TearDown(), and both of these use
    // CoreFacade.
    FacadeScope m_facade;
    const QStringList m_models = {QStringLiteral("gpt-4o"), QStringLiteral("local-llama")};
};

TEST_F(AIAssistantCenterTest, TheChatEndpointIsBuiltFromTheHost)
{
    struct Case {
        TCMAIAssistantProvider provider;
        const char *host;
        const char *endpoint;
    };
    // A bare host gets a scheme and a path: http for the local Ollama address, https for the
    // public ones, and Anthropic has a path of its own. A host that brings its scheme keeps it,
    // and a trailing slash is not doubled. If it already has a path, as in /ai/v2, only
    // /chat/completions is added, without another /v1. An empty host gives an empty endpoint
    // instead of a broken address.
    const Case cases[] = {
        {AIAssistantProviderOpenAI, "api.openai.com", "https://api.openai.com/v1/chat/completions"},
        {AIAssistantProviderOllama, "localhost:11434", "http://localhost:11434/v1/chat/completions"},
        {AIAssistantProviderAnthropic, "api.anthropic.com", "https://api.anthropic.com/v1/messages"},
        {AIAssistantProviderOpenAI_Compatible, "http://127.0.0.1:9000/", "http://127.0.0.1:9000/v1/chat/completions"},
        {AIAssistantProviderOpenAI_Compatible, "https://gw.corp/ai/v2", "https://gw.corp/ai/v2/chat/completions"},
        {AIAssistantProviderOpenAI_Compatible, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(CoreFacade->aiAssistantGetChatAPIEndpoint(c.provider, QLatin1String(c.host)),
                  QLatin1String(c.endpoint));
    }
}

TEST_F(AIAssistantCenterTest, AnOpenAICompatibleStandInListsItsModelsAndAnswersTheTest)
{
    HttpStandIn server([this](const StandInRequest &r) { return OpenAICompatibleAnswer(r, "right-key", m_models); });
    QStringList models;
    QString error;
    ASSERT_TRUE(CoreFacade->aiAssistantObtainModels(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                    QStringLiteral("right-key"), models, error))
        << error.toStdString();
    EXPECT_EQ(models, m_models);

    EXPECT_EQ(CoreFacade->aiAssistantTestModelConnection(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                         QStringLiteral("right-key"), QStringLiteral("gpt-4o"), error),
              int(AIAssistantTestModelConnectionResultSuccess));
    // The server has also logged the earlier model listing, so the chat call is the last request,
    // not the first.
    const StandInRequest chat = server.requests().last();
    EXPECT_EQ(chat.target, "/v1/chat/completions");
    EXPECT_TRUE(chat.body.contains("\"gpt-4o\""));
}

TEST_F(AIAssistantCenterTest, AWrongKeyFailsWithTheServersTextAndNeverShowsTheKey)
{
    HttpStandIn server([this](const StandInRequest &r) { return OpenAICompatibleAnswer(r, "right-key", m_models); });
    QString error;
    EXPECT_EQ(CoreFacade->aiAssistantTestModelConnection(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                         QStringLiteral("wrong-key"), QStringLiteral("gpt-4o"), error),
              int(AIAssistantTestModelConnectionResultError));
    EXPECT_EQ(error, QStringLiteral("Incorrect API key provided."));
    // The same error variable goes into the second call, so the final check on the key covers the
    // text of the listing as well.
    QStringList models;
    EXPECT_FALSE(CoreFacade->aiAssistantObtainModels(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                     QStringLiteral("wrong-key"), models, error));
    EXPECT_EQ(error, QStringLiteral("Incorrect API key provided."));
    EXPECT_FALSE(error.contains(QStringLiteral("wrong-key")));
}

TEST_F(AIAssistantCenterTest, ATestCanBeCancelledFromAnotherThread)
{
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{200, "{}", 10000}; });
    // The call blocks until it is answered or cancelled, so it runs on its own thread. The server
    // is captured by reference and must outlive that thread; it does, because the future is
    // declared later, is destroyed first, and its destructor waits for the thread.
    auto result = std::async(std::launch::async, [&server] {
        QString error;
        return CoreFacade->aiAssistantTestModelConnection(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                          QStringLiteral("k"), QStringLiteral("m"), error);
    });
    const auto start = std::chrono::steady_clock::now();
    // The cancel must not come before the call has begun, so this waits until the server has seen
    // the request, looking every 10 milliseconds for at most 5 seconds.
    while (server.requests().isEmpty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    CoreFacade->aiAssistantCancelTestModelConnection();
    // The limit turns a cancel without effect into a failure here, since get() alone would wait
    // for as long as the call takes.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), int(AIAssistantTestModelConnectionResultCancelled));
}

TEST_F(AIAssistantCenterTest, WhileAIIsNotAllowedTheCoreLibraryRefusesEveryCall)
{
    HttpStandIn server([this](const StandInRequest &r) { return OpenAICompatibleAnswer(r, "k", m_models); });
    setAllowed(false);
    QString error;
    QStringList models;
    EXPECT_FALSE(CoreFacade->aiAssistantObtainModels(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                     QStringLiteral("k"), models, error));
    EXPECT_EQ(CoreFacade->aiAssistantTestModelConnection(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                         QStringLiteral("k"), QStringLiteral("m"), error),
              int(AIAssistantTestModelConnectionResultError));
    EXPECT_FALSE(error.isEmpty());
    // An error alone could also come from a failed request; the empty log shows that the refusal
    // happened before anything was sent.
    EXPECT_TRUE(server.requests().isEmpty());
}

// The settings object of a test, filled the way the options window fills
// it, and freed at the end.
class ConnectivitySettingsScope {
public:
    ConnectivitySettingsScope() : handle(CoreFacade->zwsCreateConnectivitySettings()) {}
    ~ConnectivitySettingsScope() { CoreFacade->zwsFreeConnectivitySettings(handle); }
    void fill(quint16 port, const QString &user, const QString &password)
    {
        TCMZwsConnectivitySettings settings;
        // The wrapper holds no settings of its own here: it is pointed at the object behind the
        // handle, and the setters write there.
        settings.FCCHandle = handle;
        // Opened before the first setter and closed on leaving fill(), so the writing is over
        // before the connectivity test reads the object. It is declared after the wrapper it
        // refers to and is therefore destroyed before it.
        TCMAccessBracket bracket(settings, TCMAccessBracket::ReadWrite);
        settings.setUseProxy(true);
        settings.setProxyType(0);
        settings.setProxyHost(QStringLiteral("127.0.0.1"));
        settings.setProxyPort(port);
        settings.setProxyUserName(user);
        settings.SetProxyPassword(password);
    }

    void *handle;
};

TEST_F(AIAssistantCenterTest, TheConnectivityTestGoesThroughTheProxyOfItsSettingsObject)
{
    // Declared outside both blocks, so it is in place while passwords are set and while the
    // connectivity calls run.
    StandInCipherScope cipher;
    HttpStandIn proxy([](const StandInRequest &) { return StandInResponse{200, "ok"}; });
    // Names under .test are reserved and do not resolve on the public network, so an answer can
    // only have come through the proxy.
    const QString url = QStringLiteral("http://service.zelmora.test/ping");
    QString diagnosis;
    {
        ConnectivitySettingsScope settings;
        ASSERT_NE(settings.handle, nullptr);
        settings.fill(proxy.port(), QStringLiteral("user"), QStringLiteral("secret"));
        EXPECT_TRUE(CoreFacade->zwsTestConnectivity(settings.handle, url, diagnosis)) << diagnosis.toStdString();
        EXPECT_TRUE(diagnosis.isEmpty());
        ASSERT_EQ(proxy.requests().size(), 1);
        // A client talking to a proxy sends the whole address as its request target, not just the
        // path; this tells a proxied request from a direct one.
        EXPECT_EQ(proxy.requests().first().target, url.toLatin1());
        // Basic authorization is the Base64 form of "user:password", so this also shows that the
        // password came out of the settings object unchanged.
        EXPECT_EQ(proxy.requests().first().header("Proxy-Authorization"),
                  "Basic " + QByteArray("user:secret").toBase64());
    }
    {
        // A proxy that is not there fails with a diagnosis.
        ConnectivitySettingsScope settings;
        // Nothing is expected to listen on port 1, so the connection fails and the text left empty
        // by the first block must now be filled.
        settings.fill(1, QString(), QString());
        EXPECT_FALSE(CoreFacade->zwsTestConnectivity(settings.handle, url, diagnosis));
        EXPECT_FALSE(diagnosis.isEmpty());
    }
}

TEST_F(AIAssistantCenterTest, AConnectivityTestWithSettingsAlreadyFreedIsRefused)
{
    HttpStandIn proxy([](const StandInRequest &) { return StandInResponse{200, "ok"}; });
    void *freed = nullptr;
    {
        ConnectivitySettingsScope settings;
        settings.fill(proxy.port(), QString(), QString());
        // Only the pointer's value is kept. The scope frees the object at the closing brace, so
        // the loop below passes a handle that was valid once, and then a null one.
        freed = settings.handle;
    }
    for (void *handle : {freed, static_cast<void *>(nullptr)}) {
        QString diagnosis;
        EXPECT_FALSE(
            CoreFacade->zwsTestConnectivity(handle, QStringLiteral("http://service.zelmora.test/"), diagnosis));
        EXPECT_FALSE(diagnosis.isEmpty());
    }
    // Had the freed settings still been used, the request would have arrived at this proxy, whose
    // port they held.
    EXPECT_TRUE(proxy.requests().isEmpty());
}

TEST_F(AIAssistantCenterTest, TheLogsAreExportedAsATarArchive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString logs = dir.filePath(QStringLiteral("logs"));
    ASSERT_TRUE(QDir().mkpath(logs + QStringLiteral("/history")));
    write(logs + QStringLiteral("/diagnostic.log"), QByteArray(700, 'd'));
    write(logs + QStringLiteral("/history/2026-12-15.log"), "SELECT 1;\n");
    // The export call takes no source folder; it collects from the folder named by this option.
    ASSERT_TRUE(CoreFacade->optionsSetStringProperty(CoreFacade->getOptions(), TCMOptions::LogPath, logs));

    const QString archive = dir.filePath(QStringLiteral("logs.tar"));
    QString error;
    ASSERT_TRUE(CoreFacade->loggingExportLogs(archive, error)) << error.toStdString();
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Two headers, 700 bytes padded to 1024, 10 padded to 512, two end blocks.
    ASSERT_EQ(bytes.size(), 512 + 1024 + 512 + 512 + 1024);
    // Built from a bare char pointer, the QByteArray ends at the first zero byte, which gives just
    // the name at the start of the 512-byte header.
    EXPECT_EQ(QByteArray(bytes.constData()), "diagnostic.log");
    // The tar format keeps its "ustar" mark at offset 257 of a header.
    EXPECT_EQ(bytes.mid(257, 5), "ustar");
    // The second header starts after the first header and its padded data, at 512 + 1024 = 1536.
    // Its name is relative to the logs folder and keeps the subfolder.
    EXPECT_EQ(QByteArray(bytes.constData() + 512 + 1024), "history/2026-12-15.log");

    // The target's folder does not exist, and the export is expected to report that rather than
    // create it.
    EXPECT_FALSE(CoreFacade->loggingExportLogs(dir.filePath(QStringLiteral("missing/folder/logs.tar")), error));
    EXPECT_FALSE(error.isEmpty());
}

// Only the files of the logs folder itself go into the archive: a link in it
// to a file or folder elsewhere (a key, the settings) is not followed.
TEST_F(AIAssistantCenterTest, ExportedLogsNeverFollowALinkOutOfTheLogsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString logs = dir.filePath(QStringLiteral("logs"));
    const QString secrets = dir.filePath(QStringLiteral("secrets"));
    ASSERT_TRUE(QDir().mkpath(logs) && QDir().mkpath(secrets));
    write(logs + QStringLiteral("/app.log"), "started\n");
    write(secrets + QStringLiteral("/id_key"), "PRIVATE-KEY-MATERIAL");
    // The link's own name ends in .log like a real log, so its name gives no reason to leave it
    // out. The second link covers a whole folder, which a walk through subfolders could enter.
    ASSERT_TRUE(QFile::link(secrets + QStringLiteral("/id_key"), logs + QStringLiteral("/key.log")));
    ASSERT_TRUE(QFile::link(secrets, logs + QStringLiteral("/more")));
    ASSERT_TRUE(CoreFacade->optionsSetStringProperty(CoreFacade->getOptions(), TCMOptions::LogPath, logs));

    const QString archive = dir.filePath(QStringLiteral("logs.tar"));
    QString error;
    ASSERT_TRUE(CoreFacade->loggingExportLogs(archive, error)) << error.toStdString();
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(QByteArray(bytes.constData()), "app.log");
    // One header, the 8 bytes of "started\n" padded to 512, and the two end blocks make 2048.
    // There is no room for an entry for either link, not even an empty one.
    EXPECT_EQ(bytes.size(), 512 + 512 + 1024);
    EXPECT_FALSE(bytes.contains("PRIVATE-KEY-MATERIAL"));
}
