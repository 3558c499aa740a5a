// A PostgreSQL, MariaDB or SQL Server connection (the last against the
// loopback TDS stand-in) that keeps no password asks the workspace's
// password prompt when a data source reads it, connects with the typed
// password, and fails cleanly when the prompt is cancelled.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"
#include "LoopbackListener.h"
#include "TdsStandIn.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace chartstest;
using libkorInterface::AskPasswordValueCapacity;
using libkorInterface::STAskPasswordDialogGeneralInfo;
using libkorInterface::STAskPasswordDialogPasswordInfo;

// Where a connection of each system keeps its settings.
struct SettingNumbers {
    const char *kind; // of the test server's variables; nullptr for the TDS stand-in
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase, savePassword;
};
// MariaDB has -1 for the initial database, which expectReopenedWithoutAsking takes as "no such
// setting" and leaves unwritten. The other numbers differ from system to system, so a test reaches
// a setting through GetParam() and not by a fixed number.
const SettingNumbers Systems[] = {
    {"PG", ccPGSQL, 18, 19, 21, 22, 26, 23},
    {"MARIADB", ccMARIADB, 18, 19, 20, 21, -1, 22},
    {nullptr, ccMSSQL, 18, 19, 21, 22, 27, 23},
};

// The stand-in's answers to the data sources of these tests, which read
// "SELECT 7 AS seven" as the query node Q.
void answerSeven(zelmora_test::TdsStandIn &standIn)
{
    // A query ending in WHERE 1 = 0 can return no rows, so its answer has a column and nothing
    // under it. The other answer carries the one row with 7 that the tests compare with
    // Rows{{"7"}}.
    zelmora_test::TdsAnswer described, read;
    described.results = {zelmora_test::TdsResult{{{"seven", "int"}}, {}}};
    read.results = {zelmora_test::TdsResult{{{"Q.seven", "int"}}, {{std::string("7")}}}};
    standIn.setAnswer("~WHERE 1 = 0$", described);
    standIn.setAnswer("~seven", read);
}
constexpr qint32 PasswordPreviewUseLimit = 9;
constexpr qint32 PasswordRefreshError = 12;

// What the prompt, played by the test, saw and answers.
struct Prompt {
    // Counts every call of answerPrompt, cancelled ones included, as it is raised before any
    // return.
    std::atomic<int> asked{0};
    std::string answer; // typed into the password buffer
    bool confirm = true;
    bool tickSave = false;
    std::string host, user, title;
    bool passwordBufferEmpty = false;
    // Answers of the prompts to come, one each, before `answer`; an empty
    // one cancels.
    std::vector<std::string> queue;
    std::string message;        // the text above the rows, as last shown
    bool saveTickedOnShow = false;
    bool untickSave = false;
    std::int32_t dialogType = -1; // as last shown
    bool asksNewPassword = false; // the row asks for a new password, not the one the connection has
};
// The callback is a plain function without a context argument, so it finds the running test's
// Prompt here. SetUp points it at the fixture's seen and TearDown clears it; answerPrompt
// dereferences it unchecked, so it has to be set whenever a prompt can come.
Prompt *prompt = nullptr;

std::int32_t requestCount(void *vector) { return kor::handleVectorCount(vector); }

// Plays the user: it notes what the dialog would show, picks the next answer and writes it into
// the request's own buffer. Returning 0 stands for Cancel, 1 for a confirmed dialog.
ZBool answerPrompt(void *generalInfo, void *passwordInfos)
{
    ++prompt->asked;
    auto *general = static_cast<STAskPasswordDialogGeneralInfo *>(generalInfo);
    prompt->title = general->dialogTitle ? general->dialogTitle : "";
    prompt->message = general->dialogTopMessage ? general->dialogTopMessage : "";
    // The address of the caller's "save" flag arrives as an integer. It may be zero, so each use
    // of save below tests the pointer first.
    auto *save = reinterpret_cast<bool *>(static_cast<std::uintptr_t>(general->savePasswords));
    prompt->saveTickedOnShow = save && *save;
    // A queued answer also decides between confirm and cancel. With {"wrong-again", ""} the first
    // prompt types the wrong password and the second cancels. When the queue has run out, answer
    // and confirm keep their last values, so a prompt after {""} cancels as well.
    if (!prompt->queue.empty()) {
        prompt->answer = prompt->queue.front();
        prompt->queue.erase(prompt->queue.begin());
        prompt->confirm = !prompt->answer.empty();
    }
    if (requestCount(passwordInfos) != 1)
        return 0;
    auto *request = static_cast<STAskPasswordDialogPasswordInfo *>(kor::handleVectorItem(passwordInfos, 0));
    prompt->host = request->hostValue ? request->hostValue : "";
    prompt->user = request->usernameValue ? request->usernameValue : "";
    prompt->passwordBufferEmpty = request->passwordValue && !*request->passwordValue;
    prompt->dialogType = std::int32_t(general->dialogType);
    // A change of password is told from a plain request by which buffer is there: only the new
    // one, and none for the present password.
    prompt->asksNewPassword = request->newPasswordValue && !request->passwordValue;
    if (!prompt->confirm)
        return 0;
    const char *typedInto = prompt->asksNewPassword ? request->newPasswordValue : request->passwordValue;
    if (!typedInto)
        return 0;
    // The answer travels back through the dialog's buffer, so the const has to be cast away. At
    // most capacity - 1 characters are written.
    std::strncpy(const_cast<char *>(typedInto), prompt->answer.c_str(), AskPasswordValueCapacity - 1);
    // Reached only by a confirmed prompt, so a cancelled one leaves the "save" flag as it was.
    if (prompt->tickSave && save)
        *save = true;
    if (prompt->untickSave && save)
        *save = false;
    return 1;
}

// A relay in front of a server that, once told to, holds back the server's
// answers on the next connection the client speaks on (a mere reachability
// probe says nothing) until released: that open waits for its answer while
// the others go on.
class HoldingRelay
{
public:
    // The host has to be a numeric IPv4 address, as serve passes it to inet_pton.
    HoldingRelay(const std::string &host, int upstreamPort) : m_host(host), m_upstream(upstreamPort)
    {
        // Opened in the body and not in the initialiser list, because the loop's thread uses the
        // lock and the condition, which are declared after m_loop and have to exist first. A
        // negative listener starts no thread.
        m_listener = zelmora_test::openLoopbackListener(m_port);
        if (m_listener >= 0)
            m_loop = std::thread([this] { zelmora_test::acceptClients(m_listener, m_stop, [this](int client) { serve(client); }); });
    }
    ~HoldingRelay()
    {
        // The order matters. A pump still holding back an answer has to be let go first, or the
        // serve call waiting for it would not end. Then the loop is told to stop and joined, and
        // only then is the listener closed, as the loop uses it until the join.
        release();
        m_stop = true;
        if (m_loop.joinable())
            m_loop.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    int port() const { return m_port; }
    // Arms the relay for one connection; the first one whose client speaks afterwards uses it up.
    void holdNext()
    {
        std::lock_guard locker(m_lock);
        m_armed = true;
    }
    // The state is looked at before waiting, so a hold that began before this call counts as well.
    // False means that nothing was held within 20 seconds.
    bool waitUntilHolding()
    {
        std::unique_lock locker(m_lock);
        return m_changed.wait_for(locker, std::chrono::seconds(20), [this] { return m_holding; });
    }
    // Nothing sets m_released back, so after this call the relay passes everything on, connections
    // armed later included.
    void release()
    {
        std::lock_guard locker(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    // Serves one client with an upstream connection of its own and returns when both directions
    // have ended.
    void serve(int client)
    {
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(m_upstream));
        ::inet_pton(AF_INET, m_host.c_str(), &address.sin_addr);
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            if (server >= 0)
                ::close(server);
            return;
        }
        // Shared by the two pumps of this connection, which touch it only under m_lock.
        bool held = false; // decided before the client's first words reach the server
        // One direction runs on a thread of its own and the other on this one. The join has to
        // come before the close and before held goes out of scope, as the other pump uses both.
        std::thread toServer([&] { pump(client, server, &held, true); });
        pump(server, client, &held, false);
        toServer.join();
        ::close(server);
    }
    // Copies one direction until either end closes or fails, then shuts both sockets down. That
    // ends the recv of the opposite pump, so the two finish together.
    void pump(int from, int to, bool *held, bool fromClient)
    {
        char buffer[16384];
        bool first = true;
        for (;;) {
            const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            {
                std::unique_lock locker(m_lock);
                // The order of the tests matters. m_armed is used up only by the first bytes a
                // client sends, so a connection that was already talking when holdNext was called
                // leaves it armed, and so does a probe that sends nothing. The bytes are forwarded
                // after this block, so the hold is decided before the server can answer them.
                if (fromClient && std::exchange(first, false) && std::exchange(m_armed, false)) {
                    *held = m_holding = true;
                    m_changed.notify_all();
                }
                // The answer already received stays in buffer during the wait. Waiting gives up
                // m_lock, so release and the other connections can go on meanwhile.
                if (!fromClient && *held)
                    m_changed.wait(locker, [this] { return m_released; });
            }
            ssize_t sent = 0;
            while (sent < got) {
                // send may take only part of the bytes, so the loop goes on from where it stopped.
                // MSG_NOSIGNAL turns writing to a closed peer into an error return instead of a
                // SIGPIPE that would end the test program.
                const ssize_t now = ::send(to, buffer + sent, std::size_t(got - sent), MSG_NOSIGNAL);
                if (now <= 0)
                    break;
                sent += now;
            }
            // Fewer bytes sent than received means that send failed, so this direction is over.
            if (sent < got)
                break;
        }
        ::shutdown(to, SHUT_RDWR);
        ::shutdown(from, SHUT_RDWR);
    }

    std::string m_host;
    int m_upstream = 0;
    int m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_loop;
    std::mutex m_lock;
    std::condition_variable m_changed;
    // All three are read and written under m_lock.
    bool m_armed = false, m_holding = false, m_released = false;
};

// Two opens of one connection at once, as a designer's preview read and its
// source tree's open: the read asks first; the open, begun meanwhile, asks
// too, and its answer from the server is held back. The read's password is
// refused and the right one typed at its next prompt; only then does the
// held open hear the refusal of the wrong one it was given.
struct Overlap {
    // Guards asked, as the prompts come from the read and from the opener's thread at once.
    std::mutex lock;
    int asked = 0;
    std::string wrong, right;
    HoldingRelay *relay = nullptr;
    TCCZelmora *facade = nullptr;
    void *service = nullptr, *source = nullptr, *connection = nullptr;
    std::thread opener;
    std::atomic<bool> openerDone{false}, opened{false};
};
// Reaches the test's state from a callback without a context argument, as prompt does. It may be
// cleared only after the opener has been joined, because that thread reads it too.
Overlap *overlap = nullptr;

// Tells the prompts apart by their order: 1 is the read's first, 2 the opener's, raised while 1 is
// still waiting, and 3 the read's second after its wrong password was refused. A fourth is
// cancelled and shows up in the count.
ZBool answerOverlapping(void *, void *passwordInfos)
{
    int call = 0;
    {
        std::lock_guard locker(overlap->lock);
        // Only the number is taken under the lock. Holding it any longer would block prompt 2,
        // which has to be answered while prompt 1 waits below.
        call = ++overlap->asked;
    }
    std::string answer;
    if (call == 1) {
        // The second open starts inside the first prompt, so it surely begins before the read has
        // any password.
        overlap->opener = std::thread([] {
            overlap->opened = overlap->facade->chartsWorkspaceFormOpenServer(
                overlap->service, overlap->source, overlap->connection, false);
            overlap->openerDone = true;
        });
        // Keeps the read's prompt open until the opener's connection has spoken and is held. The
        // armed hold is then used up, so the read's own connection passes through freely. If no
        // hold comes about in time, the prompt is cancelled.
        if (!overlap->relay->waitUntilHolding())
            return 0;
        answer = overlap->wrong;
    } else if (call == 2) {
        // Armed before the answer is handed back, so that the connection made with this password
        // is the one held.
        overlap->relay->holdNext();
        answer = overlap->wrong;
    } else if (call == 3) {
        answer = overlap->right;
    } else {
        return 0; // asked once more than the user typed for
    }
    if (requestCount(passwordInfos) != 1)
        return 0;
    auto *request = static_cast<STAskPasswordDialogPasswordInfo *>(kor::handleVectorItem(passwordInfos, 0));
    if (!request->passwordValue)
        return 0;
    std::strncpy(const_cast<char *>(request->passwordValue), answer.c_str(), AskPasswordValueCapacity - 1);
    return 1;
}

// A toy cipher: each byte as two hexadecimal digits, so that the stored
// text is never the password itself.
std::atomic<int> encrypted{0};
// "ab" becomes "6162". The count lets a test see how often a password went through the cipher.
void toyEncrypt(const char *text, char *buffer, std::int32_t capacity)
{
    ++encrypted;
    std::string out;
    for (const char *c = text; *c; ++c) {
        char pair[3];
        // Without the cast to unsigned char a byte above 127 could be negative and print as eight
        // digits, which the two-digit reading in toyDecrypt would not undo.
        std::snprintf(pair, sizeof pair, "%02x", unsigned(static_cast<unsigned char>(*c)));
        out += pair;
    }
    std::strncpy(buffer, out.c_str(), std::size_t(capacity) - 1);
}
void toyDecrypt(const char *text, char *buffer, std::int32_t capacity)
{
    std::string out;
    // Reads two digits at a time and stops at the end of the text, so empty text gives an empty
    // password. The second digit is looked at only when the first is not the terminator.
    for (std::size_t i = 0; text[i] && text[i + 1]; i += 2)
        out += char(std::stoi(std::string(text + i, 2), nullptr, 16));
    std::strncpy(buffer, out.c_str(), std::size_t(capacity) - 1);
}

// Runs each test once per system. SetUp leaves a connection without a password and with "save"
// off, and a prompt that types the right one; a test then changes only what it is about.
class WorkspaceServerPasswordTest : public ChartsWorkspaceTest, public ::testing::WithParamInterface<SettingNumbers> {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        if (GetParam().kind) {
            ZELMORA_REQUIRE_SERVER(GetParam().kind, server);
        } else {
            if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
                GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
            standIn = std::make_unique<zelmora_test::TdsStandIn>();
            standIn->addLogin("sa", "Str0ng-Pass");
            standIn->setDatabases({"master", "shop"});
            answerSeven(*standIn);
            server = kordrivers_test::TestServer{"127.0.0.1", standIn->port(), "sa", "Str0ng-Pass", "shop"};
        }
        // Set before the callback is registered, because answerPrompt dereferences it.
        prompt = &seen;
        seen.answer = server->password;
        service = newService();
        facade.chartsWorkspaceFormSetAskPasswordCallbackFunc(service, &answerPrompt);
        // The empty last argument leaves the connection without a password, which is what makes
        // the prompt appear.
        connection = serverConnection(GetParam(), *server, std::string("pw ") + (GetParam().kind ? GetParam().kind : "MSSQL"), "");
        ASSERT_NE(connection, nullptr);
        settings = readObject(connection, ServerSettings);
        writeBool(settings, GetParam().savePassword, false);
    }

    void TearDown() override
    {
        prompt = nullptr;
        ChartsWorkspaceTest::TearDown();
    }

    // Adding the query node already reads the connection, so the prompt has come once by the time
    // this returns. The counts in the tests include that first prompt, and a test that needs a
    // fresh one closes the connection first.
    void *dataSource()
    {
        void *made = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Typed"),
                                                                           {connection}, made, diagram));
        EXPECT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, made, connection, QStringLiteral("Q"),
                                                                   QStringLiteral("SELECT 7 AS seven")));
        writeBool(made, PasswordPreviewUseLimit, false);
        return made;
    }

    // A workspace of its own with a connection of its own, whose password
    // is typed at the prompt or into the connection without "save"; read,
    // saved, and opened again twice, it must read each time without asking
    // again.
    void expectReopenedWithoutAsking(bool intoTheConnection)
    {
        constexpr qint32 PreviewUseLimit = 9;
        const QString path = documents.filePath(QStringLiteral("typed.zbi"));
        // A minimal workspace file, so that the workspace has a path to be saved to and opened
        // from again.
        writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
        void *first = newService();
        ASSERT_TRUE(openFile(first, path)) << errorsText();
        // The prompt belongs to one workspace, so each one opened here gets it anew.
        facade.chartsWorkspaceFormSetAskPasswordCallbackFunc(first, &answerPrompt);
        void *own = nullptr;
        facade.chartsWorkspaceFormPrepareImportServer(first, GetParam().connType, 0, own);
        ASSERT_NE(own, nullptr);
        void *ownSettings = readObject(own, ServerSettings);
        writeString(ownSettings, GetParam().host, server->host);
        void *accessor = facade.beginReadWriteAccess(ownSettings);
        kor::objectWriteUInt(accessor, GetParam().port, std::uint32_t(server->port), -1);
        facade.endAccess(accessor);
        writeString(ownSettings, GetParam().user, server->user);
        if (intoTheConnection) {
            writeString(ownSettings, GetParam().password, server->password);
            writeBool(ownSettings, GetParam().savePassword, false);
        }
        // Skipped for MariaDB, whose number here is -1.
        if (GetParam().initialDatabase >= 0)
            writeString(ownSettings, GetParam().initialDatabase, server->database);
        writeString(own, 0, std::string("own ") + (GetParam().kind ? GetParam().kind : "MSSQL")); // its name
        ASSERT_TRUE(facade.chartsWorkspaceFormValidateAndAssignImportServerUUID(first, nullptr, own)) << errorsText();
        void *made = nullptr;
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(first, QStringLiteral("Own"), own, made,
                                                                           diagram));
        ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(first, made, own, QStringLiteral("Q"),
                                                                   QStringLiteral("SELECT 7 AS seven")));
        writeBool(made, PreviewUseLimit, false);
        ASSERT_NE(refreshed(first, made), nullptr) << readString(made, PasswordRefreshError);
        // One prompt is expected when the password was to be typed there, none when it was written
        // into the connection. The loop below compares with this number, so any further prompt
        // fails it.
        const int asked = seen.asked;
        EXPECT_EQ(asked, intoTheConnection ? 0 : 1);
        // designFormSave returns 0 on success.
        ASSERT_EQ(facade.designFormSave(first, false), 0) << errorsText();

        // The second round shows that the first reopening did not use the password up. Each round
        // has a workspace of its own, which takes the connection from the saved file.
        for (int reopen = 0; reopen < 2; ++reopen) {
            SCOPED_TRACE(reopen);
            void *again = newService();
            ASSERT_TRUE(openFile(again, path)) << errorsText();
            facade.chartsWorkspaceFormSetAskPasswordCallbackFunc(again, &answerPrompt);
            void *source = facade.chartsWorkspaceFormObtainDataSource(again, 0, false);
            ASSERT_NE(source, nullptr);
            writeBool(source, PreviewUseLimit, false);
            void *read = refreshed(again, source);
            ASSERT_NE(read, nullptr) << readString(source, PasswordRefreshError);
            EXPECT_EQ(rows(read), (Rows{{"7"}}));
            EXPECT_EQ(seen.asked, asked) << "asked again in the reopened workspace";
        }
    }

    bool readBool(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const bool value = kor::objectReadBool(accessor, property, -1) != 0;
        facade.endAccess(accessor);
        return value;
    }

    std::unique_ptr<zelmora_test::TdsStandIn> standIn;
    std::optional<kordrivers_test::TestServer> server;
    // prompt points here while a test runs.
    Prompt seen;
    void *service = nullptr;
    void *connection = nullptr;
    void *settings = nullptr;
};

TEST_P(WorkspaceServerPasswordTest, AsksOnceAndConnectsWithTheTypedPassword)
{
    void *source = dataSource();
    void *rowsRead = refreshed(service, source);
    ASSERT_NE(rowsRead, nullptr) << readString(source, PasswordRefreshError);
    EXPECT_EQ(rows(rowsRead), (Rows{{"7"}}));
    // The prompt came while the data source was built; the refresh added none.
    EXPECT_EQ(seen.asked, 1);
    EXPECT_EQ(seen.host, server->host + ":" + std::to_string(server->port));
    EXPECT_EQ(seen.user, server->user);
    EXPECT_TRUE(seen.passwordBufferEmpty);
    // "pw " begins the name SetUp gave the connection, so the title has to name the connection.
    EXPECT_NE(seen.title.find("pw "), std::string::npos);

    ASSERT_NE(refreshed(service, source), nullptr);
    EXPECT_EQ(seen.asked, 1) << "the typed password is kept while the connection lives";
    EXPECT_TRUE(readString(settings, GetParam().password).empty()) << "not kept in the settings";
}

TEST_P(WorkspaceServerPasswordTest, ClosingTheConnectionForgetsTheTypedPassword)
{
    void *source = dataSource();
    ASSERT_EQ(seen.asked, 1);
    EXPECT_TRUE(facade.chartsWorkspaceFormCloseServer(service, connection));
    ASSERT_NE(refreshed(service, source), nullptr) << readString(source, PasswordRefreshError);
    EXPECT_EQ(seen.asked, 2);
}

TEST_P(WorkspaceServerPasswordTest, CancelFailsCleanlyAndAsksAgainNextTime)
{
    void *source = dataSource();
    // The password typed while the source was built would otherwise still serve, and no prompt
    // would come to be cancelled.
    ASSERT_TRUE(facade.chartsWorkspaceFormCloseServer(service, connection));
    seen.confirm = false;
    // Later counts are relative to this: the refresh, the open and the confirmed refresh each add
    // one prompt.
    const int before = seen.asked;
    EXPECT_EQ(refreshed(service, source), nullptr);
    EXPECT_EQ(readString(source, PasswordRefreshError), "No password was given for the connection.");
    EXPECT_EQ(seen.asked, before + 1);
    // Opening the connection directly takes the same way as the refresh: it asks, and a cancel
    // makes it return false.
    EXPECT_FALSE(facade.chartsWorkspaceFormOpenServer(service, source, connection, false));
    EXPECT_EQ(seen.asked, before + 2);
    EXPECT_TRUE(errors().empty()) << "a cancel shows no error box";

    seen.confirm = true;
    ASSERT_NE(refreshed(service, source), nullptr) << readString(source, PasswordRefreshError);
    EXPECT_EQ(seen.asked, before + 3);
}

TEST_P(WorkspaceServerPasswordTest, AWrongPasswordFailsWithTheServersMessageAndIsAskedForAgain)
{
    void *source = dataSource();
    ASSERT_TRUE(facade.chartsWorkspaceFormCloseServer(service, connection));
    // confirm stays true, so the wrong password reaches the server, and the error has to differ
    // from that of a cancel.
    seen.answer = "not the password";
    EXPECT_EQ(refreshed(service, source), nullptr);
    const std::string error = readString(source, PasswordRefreshError);
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error, "No password was given for the connection.");

    // Taken anew after the failure, as the failing refresh may have asked more than once.
    const int asked = seen.asked;
    seen.answer = server->password;
    ASSERT_NE(refreshed(service, source), nullptr) << readString(source, PasswordRefreshError);
    EXPECT_EQ(seen.asked, asked + 1) << "a mistyped password is asked for again";
}

TEST_P(WorkspaceServerPasswordTest, SaveWithoutACipherStoresNothingInTheClear)
{
    // This test registers no cipher, so ticking "save" must leave the settings without a password
    // although the read itself succeeds.
    seen.tickSave = true;
    void *source = dataSource();
    ASSERT_NE(refreshed(service, source), nullptr) << readString(source, PasswordRefreshError);
    EXPECT_TRUE(readString(settings, GetParam().password).empty());
}

TEST_P(WorkspaceServerPasswordTest, SaveKeepsThePasswordOnlyThroughTheCipher)
{
    // Only the error recorder and the two cipher functions are given. It has to stand before
    // dataSource(), whose prompt is the one that saves.
    kor::registerCallbacks(nullptr, captureError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, toyEncrypt,
                           toyDecrypt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr);
    // The counter is global and outlives a test, so it starts over here.
    encrypted = 0;
    seen.tickSave = true;
    void *source = dataSource();
    EXPECT_EQ(seen.asked, 1);
    EXPECT_EQ(encrypted, 1);
    // readString returns the decrypted text, so this equality shows that decrypting undoes
    // encrypting; the count above shows that the cipher was used.
    EXPECT_EQ(readString(settings, GetParam().password), server->password) << "read back through the cipher";
    EXPECT_TRUE(readBool(settings, GetParam().savePassword));

    // Closing drops the open connection and the typed password, so the next read can only use the
    // saved one.
    ASSERT_TRUE(facade.chartsWorkspaceFormCloseServer(service, connection));
    ASSERT_NE(refreshed(service, source), nullptr) << readString(source, PasswordRefreshError);
    EXPECT_EQ(seen.asked, 1) << "a saved password is not asked for again";
}

// A kept password that the server turns down is asked for again, with the
// server's answer above the row and "save" still ticked; the kept one is
// replaced only by one the server takes.
TEST_P(WorkspaceServerPasswordTest, ARefusedKeptPasswordIsAskedAgainAndReplacedOnlyByOneThatWorks)
{
    kor::registerCallbacks(nullptr, captureError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, toyEncrypt,
                           toyDecrypt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr);
    const std::string right = server->password;
    struct Case {
        const char *what;
        std::vector<std::string> typed; // one per prompt; empty: Cancel
        bool untick;
        bool reads;
        std::string keptAfter;
        bool keepsAfter;
    };
    // The kept password is wrong in each case, so its refusal raises the first prompt and the
    // prompts match typed one for one. A wrong one, then Cancel, makes two prompts, no rows, and
    // "kept-but-wrong" stays. With the box unticked the right password reads the rows but the
    // settings end up empty.
    const Case cases[] = {
        {"the right one", {right}, false, true, right, true},
        {"a wrong one, then the right one", {"wrong-again", right}, false, true, right, true},
        {"cancelled", {""}, false, false, "kept-but-wrong", true},
        {"a wrong one, then cancelled", {"wrong-again", ""}, false, false, "kept-but-wrong", true},
        {"the right one with the box unticked", {right}, true, true, "", false},
    };
    void *source = dataSource();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(facade.chartsWorkspaceFormCloseServer(service, connection));
        void *accessor = facade.beginReadWriteAccess(settings);
        // Puts the wrong password back for each case, as an earlier case may have replaced or
        // removed it. It is written encrypted, the form a saved password has.
        kor::objectWriteEncryptedString(facade.FCCHandle, accessor, GetParam().password, "kept-but-wrong", -1);
        kor::objectWriteBool(accessor, GetParam().savePassword, true, -1);
        facade.endAccess(accessor);
        seen.asked = 0;
        seen.queue = c.typed;
        seen.untickSave = c.untick;
        // Cleared so that the checks below see the text of this case's prompts and not of an
        // earlier one.
        seen.message.clear();
        void *read = refreshed(service, source);
        EXPECT_EQ(read != nullptr, c.reads) << readString(source, PasswordRefreshError);
        EXPECT_EQ(seen.asked, int(c.typed.size()));
        EXPECT_TRUE(seen.saveTickedOnShow) << "a kept password stays kept unless the box is unticked";
        EXPECT_FALSE(seen.message.empty());
        EXPECT_EQ(seen.message.find("Enter the password"), std::string::npos)
            << "the prompt says what the server answered: " << seen.message;
        EXPECT_EQ(readString(settings, GetParam().password), c.keptAfter);
        EXPECT_EQ(readBool(settings, GetParam().savePassword), c.keepsAfter);
    }
}

// Change Connection Password of the data-source designer: the prompt asks
// for the new password; with "save" kept ticked it replaces the kept one
// (through the cipher), unticked it serves this session and the settings
// keep none; either way the connection opens with it and asks nothing more.
// Cancelled, nothing changes.
TEST_P(WorkspaceServerPasswordTest, ChangeConnectionPasswordMakesTheConnectionOpenWithTheNewOne)
{
    kor::registerCallbacks(nullptr, captureError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, toyEncrypt,
                           toyDecrypt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr);
    const std::string right = server->password;
    struct Case {
        const char *what;
        std::string typed; // empty: Cancel
        bool untick;
        std::string keptAfter;
        bool keepsAfter;
        bool reads; // without a prompt
    };
    // Cancelled, the old wrong password stays, so that case cannot read without a prompt.
    // Unticked, the settings keep none, yet the read works with the new password for this session.
    const Case cases[] = {
        {"the new one, kept", right, false, right, true, true},
        {"cancelled", "", false, "old-and-wrong", true, false},
        {"the new one, for this session", right, true, "", false, true},
    };
    // The user's connections file that the change writes, in a folder of
    // this test's own.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray before = qgetenv("ZELMORA_SETTINGS_DIR");
    qputenv("ZELMORA_SETTINGS_DIR", folder.path().toUtf8());
    // Puts the variable back on every way out, a failed ASSERT included. It is declared after
    // folder and so destroyed first: the variable no longer names the folder when that is removed.
    // A variable that was unset or empty before ends up unset.
    struct Restore {
        QByteArray value;
        ~Restore() { value.isEmpty() ? qunsetenv("ZELMORA_SETTINGS_DIR") : qputenv("ZELMORA_SETTINGS_DIR", value); }
    } restore{before};
    void *source = dataSource();
    EXPECT_TRUE(facade.chartsWorkspaceFormCheckIsSourceServerPasswordChangeable(service, source, connection));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        facade.chartsWorkspaceFormCloseServer(service, connection);
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteEncryptedString(facade.FCCHandle, accessor, GetParam().password, "old-and-wrong", -1);
        kor::objectWriteBool(accessor, GetParam().savePassword, true, -1);
        facade.endAccess(accessor);
        forgetErrors();
        seen.asked = 0;
        // One answer for one prompt. The empty text cancels, and the change then has to return
        // false.
        seen.queue = {c.typed};
        seen.untickSave = c.untick;
        EXPECT_EQ(facade.chartsWorkspaceFormChangeConnectionPassword(service, connection), !c.typed.empty());
        EXPECT_TRUE(errors().empty()) << errorsText();
        EXPECT_EQ(seen.asked, 1);
        EXPECT_EQ(seen.dialogType, std::int32_t(AskPasswordDialogTypeChangeServerPassword));
        EXPECT_TRUE(seen.asksNewPassword);
        EXPECT_EQ(seen.user, server->user);
        EXPECT_TRUE(seen.saveTickedOnShow) << "the connection keeps its password now";
        EXPECT_EQ(readString(settings, GetParam().password), c.keptAfter);
        EXPECT_EQ(readBool(settings, GetParam().savePassword), c.keepsAfter);
        QFile file(folder.filePath(QStringLiteral("LocalConnections.json")));
        // A cancelled change need not have written the file, so it is looked at only after a real
        // one.
        if (!c.typed.empty()) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the user's connections are written";
            EXPECT_FALSE(file.readAll().contains(QByteArray::fromStdString(right))) << "never in the clear";
        }
        if (!c.reads)
            continue;
        // A prompt during this read would raise the count to 2 and cancel, so both checks below
        // would fail.
        seen.queue = {""}; // a prompt now would cancel
        void *read = refreshed(service, source);
        ASSERT_NE(read, nullptr) << readString(source, PasswordRefreshError);
        EXPECT_EQ(rows(read), (Rows{{"7"}}));
        EXPECT_EQ(seen.asked, 1) << "opened with the new password, asking nothing";
    }
}

// A password typed without "save" serves the workspace's own connection
// when the workspace is opened again in the same run.
TEST_P(WorkspaceServerPasswordTest, ATypedPasswordServesTheWorkspaceOpenedAgain)
{
    expectReopenedWithoutAsking(false);
}

// So does one typed into the connection itself with "save" unticked: the
// reopened workspace holds none, and neither asks nor signs in without one.
TEST_P(WorkspaceServerPasswordTest, APasswordTypedIntoTheConnectionServesTheWorkspaceOpenedAgain)
{
    expectReopenedWithoutAsking(true);
}

// A chart whose connection cannot be opened any more says why at Refresh
// Data, instead of leaving its last bars standing as if they were fresh.
TEST_P(WorkspaceServerPasswordTest, AChartsRefreshDataThatCannotConnectSaysWhy)
{
    void *source = dataSource();
    void *madeChart = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Chart"), source, madeChart, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
        service, madeChart, dataSourceField(service, source, QStringLiteral("Q.seven")), 0, 0));
    kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartDataFetched", nullptr, nullptr);
    forgetPosts();
    forgetErrors();
    // The chart has to load once while the server can be reached, so that there is earlier data
    // which the failed refresh could leave standing.
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, madeChart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", madeChart)) << errorsText();
    EXPECT_TRUE(errors().empty()) << errorsText();

    // The server is no longer where the connection says: nothing listens.
    void *accessor = facade.beginReadWriteAccess(settings);
    kor::objectWriteUInt(accessor, GetParam().port, 1u, -1);
    facade.endAccess(accessor);
    // Without closing, the refresh could go on over the open connection and not notice the new
    // port.
    ASSERT_TRUE(facade.chartsWorkspaceFormCloseServer(service, connection));
    forgetPosts();
    forgetErrors();
    ASSERT_TRUE(facade.chartsWorkspaceFormRefreshData(service, madeChart));
    // RefreshData returns true although the connection will fail; the failure comes later as a
    // recorded error, so the test waits for that and not for a chart post.
    ASSERT_TRUE(waitFor([](const std::vector<Posted> &) { return !recorder().errors.empty(); }));
    EXPECT_NE(errorsText().find("Could not connect to the"), std::string::npos) << errorsText();
    // The posts were cleared just before the refresh, so a fetch of this chart found here could
    // only come from it.
    for (const Posted &post : posts())
        EXPECT_FALSE(post.name == "ChartsChartDataFetched" && post.subject == madeChart) << "no fresh data";
}

// A connection whose SSH tunnel is refused before the database is reached
// (nothing listens where its SSH server should be) blocks the data source
// with the refusal and a Retry, as a database that cannot be reached does.
TEST_P(WorkspaceServerPasswordTest, ASourceWhoseTunnelIsRefusedBeforeItOpensOffersRetry)
{
    if (GetParam().connType != ccPGSQL)
        GTEST_SKIP() << "the tunnel's settings numbers are PostgreSQL's here";
    constexpr qint32 PGSQLUseSSH = 35, PGSQLSSHTunnel = 36;
    constexpr qint32 SshHost = 0, SshPort = 1, SshUser = 2, SshPassword = 4, SshSavePassword = 5;
    constexpr qint32 ResponseType = 0, ResponseChartObject = 2, ResponseMessage = 3, ResponseActions = 8;
    constexpr qint32 ActionDescription = 0;
    constexpr std::int32_t ErrorOverlay = 7;
    void *source = dataSource();
    // Shows that the source reads without the tunnel, so that the failure below can be put down to
    // the tunnel alone.
    ASSERT_NE(refreshed(service, source), nullptr) << readString(source, PasswordRefreshError);
    void *tunnel = readObject(settings, PGSQLSSHTunnel);
    ASSERT_NE(tunnel, nullptr);
    writeString(tunnel, SshHost, "127.0.0.1");
    void *accessor = facade.beginReadWriteAccess(tunnel);
    kor::objectWriteUInt(accessor, SshPort, 1u, -1);
    kor::objectWriteBool(accessor, SshSavePassword, 1, -1);
    facade.endAccess(accessor);
    writeString(tunnel, SshUser, "gate");
    writeString(tunnel, SshPassword, "kept");
    // The tunnel is switched on after its settings are filled in. The open connection is then
    // closed, so that the next read has to go through it.
    writeBool(settings, PGSQLUseSSH, true);
    ASSERT_TRUE(facade.chartsWorkspaceFormCloseServer(service, connection));
    kor::notificationCenterAddObserver(center, this, this, "On", "ChartsUIResponseRequired", nullptr, nullptr);
    forgetPosts();
    EXPECT_EQ(refreshed(service, source), nullptr);
    ASSERT_TRUE(waitFor([](const std::vector<Posted> &posts) {
        return std::any_of(posts.begin(), posts.end(),
                           [](const Posted &p) { return p.name == "ChartsUIResponseRequired"; });
    }));
    void *response = nullptr;
    // Keeps the response of the last matching post; its first info value is the response object.
    for (const Posted &post : posts())
        if (post.name == "ChartsUIResponseRequired")
            response = infoAt<void *>(post, 0);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(readInt(response, ResponseType), ErrorOverlay);
    EXPECT_EQ(readObject(response, ResponseChartObject), source);
    EXPECT_NE(readString(response, ResponseMessage).find("SSH server"), std::string::npos)
        << readString(response, ResponseMessage);
    const std::vector<void *> actions = list(response, ResponseActions);
    // front() below needs at least one entry, so the count has to be asserted first.
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(readString(actions.front(), ActionDescription), "Retry");
    settle(service);
}

TEST_P(WorkspaceServerPasswordTest, ARefusalHeardLateDropsNoPasswordTypedSinceForAnotherOpen)
{
    // The other drivers here open one connection at a time, so that a held
    // one would hold the other open too.
    if (GetParam().connType != ccPGSQL)
        GTEST_SKIP() << "needs two opens side by side";
    HoldingRelay relay(server->host, server->port);
    ASSERT_GT(relay.port(), 0);
    // The same server and login, reached through the relay's port; SetUp's own connection keeps
    // going straight to the server.
    kordrivers_test::TestServer relayed = *server;
    relayed.port = relay.port();
    void *own = serverConnection(GetParam(), relayed, "relayed", "");
    ASSERT_NE(own, nullptr);
    writeBool(readObject(own, ServerSettings), GetParam().savePassword, false);
    void *made = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Relayed"), {own}, made,
                                                                       diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, made, own, QStringLiteral("Q"),
                                                               QStringLiteral("SELECT 7 AS seven")));
    writeBool(made, PasswordPreviewUseLimit, false);
    // Adding the node has already asked through answerPrompt. With that password forgotten, the
    // read below starts with a prompt, which is number 1 for answerOverlapping.
    ASSERT_TRUE(facade.chartsWorkspaceFormCloseServer(service, own)); // and what was typed for it goes

    Overlap state;
    state.wrong = "not-" + server->password;
    state.right = server->password;
    state.relay = &relay;
    state.facade = &facade;
    state.service = service;
    state.source = made;
    state.connection = own;
    overlap = &state;
    // Swapped only now, so that the prompts of the setup above are not counted among the
    // overlapping ones.
    facade.chartsWorkspaceFormSetAskPasswordCallbackFunc(service, &answerOverlapping);
    // Returns once the read has gone through prompts 1 and 3. The opener's connection is held all
    // this time.
    void *read = refreshed(service, made);
    // Only after the read has succeeded with the right password does the held open hear that its
    // own was refused. Released earlier, the refusal would not come late and the test would show
    // nothing.
    relay.release();
    std::mutex waiting;
    std::condition_variable never;
    std::unique_lock locker(waiting);
    // Nothing notifies never; the wait ends when openerDone is seen or after 30 seconds. The main
    // thread is served meanwhile, which a bare join would not do.
    const bool ended = waitServingMainThread(locker, never, std::chrono::seconds(30), [&] { return state.openerDone.load(); });
    locker.unlock();
    // Joined before any ASSERT below can return, as destroying a thread that was not joined ends
    // the program. The opener also uses state, so it has to be finished before state goes out of
    // scope.
    if (state.opener.joinable())
        state.opener.join();
    overlap = nullptr;
    ASSERT_NE(read, nullptr) << readString(made, PasswordRefreshError);
    EXPECT_EQ(rows(read), (Rows{{"7"}}));
    ASSERT_TRUE(ended);
    EXPECT_TRUE(state.opened) << errorsText();
    // Two prompts for the read and one for the opener. After its late refusal the opener has to go
    // on with the right password typed since; had that been dropped, it would have asked a fourth
    // time.
    EXPECT_EQ(state.asked, 3) << "the password typed at the read's second prompt was asked for again";
}

INSTANTIATE_TEST_SUITE_P(Systems, WorkspaceServerPasswordTest, ::testing::ValuesIn(Systems),
                         [](const ::testing::TestParamInfo<SettingNumbers> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence "SQLServer" without a space.
                             return std::string(info.param.connType == ccPGSQL     ? "PostgreSQL"
                                                : info.param.connType == ccMARIADB ? "MariaDB"
                                                                                   : "SQLServer");
                         });

} // namespace
