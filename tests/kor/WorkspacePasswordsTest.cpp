// The password of a workspace's own connection: never in the workspace file;
// kept with the user, as a cipher's text, when the user asked to keep it, and
// given back when the file is opened again for the same account; held for
// the session only otherwise.
#include "ChartsWorkspaceTestSupport.h"

#include "../kordrivers/ServerTestSupport.h"
#include "AskPasswordHostKey.h"
#include "CCCallback.h"
#include "LoopbackListener.h"
#include "ZelmoraCipher.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

using libkorInterface::AskPasswordValueCapacity;
using libkorInterface::STAskPasswordDialogGeneralInfo;
using libkorInterface::STAskPasswordDialogPasswordInfo;

using namespace chartstest;

namespace {

const std::string PasswordNotGiven = "No password was given for the connection.";
constexpr qint32 PGSQLPassword = 22;
constexpr qint32 PGSQLSavePassword = 23;
constexpr qint32 ActiveSettings = 10;

QByteArray workspaceWithTwoConnections(const char *keptUser)
{
    return QByteArray(R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [
  {"kind": "dataSource", "id": "ds-1", "name": "Kept", "formatVersion": 1,
   "connections": [{"name": "kept", "connType": 2, "host": "db.example", "port": 5432, "user": ")") +
           keptUser + R"("}]},
  {"kind": "dataSource", "id": "ds-2", "name": "Session", "formatVersion": 1,
   "connections": [{"name": "session", "connType": 2, "host": "db.example", "port": 5432, "user": "bob"}]}]})";
}

// The user at the password prompt: types the password and ticks "save"
// or not.
struct PromptAnswer {
    std::string password;
    bool save = false;
    int asked = 0;
};
PromptAnswer *promptAnswer = nullptr;

ZBool answerKeepingPrompt(void *generalInfo, void *passwordInfos)
{
    ++promptAnswer->asked;
    auto *general = static_cast<STAskPasswordDialogGeneralInfo *>(generalInfo);
    if (kor::handleVectorCount(passwordInfos) != 1 || !general->savePasswords)
        return 0;
    auto *request = static_cast<STAskPasswordDialogPasswordInfo *>(kor::handleVectorItem(passwordInfos, 0));
    std::strncpy(const_cast<char *>(request->passwordValue), promptAnswer->password.c_str(),
                 AskPasswordValueCapacity - 1);
    *reinterpret_cast<bool *>(static_cast<std::uintptr_t>(general->savePasswords)) = promptAnswer->save;
    return 1;
}

// The user at a prompt of any number of rows: types each row's secret by
// its title, ticks "save" or not, or cancels; every row asked is noted.
struct SecretsAnswer {
    struct Row {
        std::uint32_t loginType = 0;
        std::string title;
        bool operator==(const Row &) const = default;
    };
    std::map<std::string, std::string> typed; // by the row's password or pass phrase title
    bool save = false;
    bool confirm = true;
    std::vector<Row> asked;
};
SecretsAnswer *secretsAnswer = nullptr;

std::ostream &operator<<(std::ostream &out, const SecretsAnswer::Row &row)
{
    return out << row.loginType << ' ' << row.title;
}

ZBool answerSecretsPrompt(void *generalInfo, void *passwordInfos)
{
    auto *general = static_cast<STAskPasswordDialogGeneralInfo *>(generalInfo);
    // The SSH server's unknown host key, asked before any secret: taken
    // for this run.
    if (general->dialogType == AskPasswordDialogTypeHostKey)
        return 1;
    for (std::int32_t i = 0; i < kor::handleVectorCount(passwordInfos); ++i) {
        auto *row = static_cast<STAskPasswordDialogPasswordInfo *>(kor::handleVectorItem(passwordInfos, i));
        const char *title = row->passphraseTitle ? row->passphraseTitle : row->passwordTitle;
        char *value = const_cast<char *>(row->passphraseTitle ? row->passphraseValue : row->passwordValue);
        secretsAnswer->asked.push_back({std::uint32_t(row->loginType), title ? title : ""});
        if (secretsAnswer->confirm && value)
            std::strncpy(value, secretsAnswer->typed[title ? title : ""].c_str(), AskPasswordValueCapacity - 1);
    }
    if (general->savePasswords)
        *reinterpret_cast<bool *>(static_cast<std::uintptr_t>(general->savePasswords)) = secretsAnswer->save;
    return secretsAnswer->confirm;
}

// A loopback port that takes every connection and closes it at once, on a
// thread of its own while it lives.
struct ClosingListener {
    int port = 0;
    int fd = zelmora_test::openLoopbackListener(port);
    std::atomic<bool> stop{false};
    std::thread accepting{[this] {
        zelmora_test::acceptClients(fd, stop, [](int client) { ::shutdown(client, SHUT_RDWR); });
    }};
    ~ClosingListener()
    {
        stop = true;
        accepting.join();
        ::close(fd);
    }
};

class WorkspacePasswordsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toLocal8Bit());
        ASSERT_NO_FATAL_FAILURE(ChartsWorkspaceTest::SetUp());
        // The program's cipher, under the user's own key, as at start.
        RegisterCCCallbackTable();
        SetUserCipherKeyFile(QDir(settings.path()).filePath(QLatin1String(UserKeyFileName)));
    }
    void TearDown() override
    {
        ChartsWorkspaceTest::TearDown();
        SetUserCipherKey({});
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }

    // The settings of the one connection of the data source of that name.
    void *settingsOf(void *service, const QString &dataSourceName)
    {
        void *dataSource = dataSourceNamed(service, dataSourceName);
        return dataSource ? readObject(facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0), ActiveSettings)
                          : nullptr;
    }
    void typePassword(void *settings, const char *password, bool keep)
    {
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteEncryptedString(facade.FCCHandle, accessor, PGSQLPassword, password, -1);
        kor::objectWriteBool(accessor, PGSQLSavePassword, keep, -1);
        facade.endAccess(accessor);
    }
    bool keeps(void *settings)
    {
        void *accessor = facade.beginReadAccess(settings);
        const bool value = kor::objectReadBool(accessor, PGSQLSavePassword, -1);
        facade.endAccess(accessor);
        return value;
    }
    void *dataSourceNamed(void *service, const QString &name)
    {
        const qint32 count = facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false);
        for (qint32 i = 0; i < count; ++i) {
            void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, i, false);
            if (facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource) == name)
                return dataSource;
        }
        return nullptr;
    }
    QString keptPath() const { return QDir(settings.path()).filePath(QStringLiteral("WorkspacePasswords.json")); }
    QByteArray keptFile() const { return bytesOf(keptPath()); }
    // The texts of a file that the user's key wrote.
    static QList<QByteArray> userKeyTexts(const QByteArray &bytes)
    {
        QList<QByteArray> found;
        for (qsizetype at = bytes.indexOf(UserKeyMark); at >= 0; at = bytes.indexOf(UserKeyMark, at + 1)) {
            qsizetype end = at + qsizetype(std::strlen(UserKeyMark));
            while (end < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[end])))
                ++end;
            found << bytes.mid(at, end - at);
        }
        return found;
    }

    QTemporaryDir settings;
};

TEST_F(WorkspacePasswordsTest, AKeptPasswordStaysWithTheUserAndAnUnkeptOneWithTheSession)
{
    const QString path = documents.filePath(QStringLiteral("passwords.zbi"));
    writeFile(path, workspaceWithTwoConnections("ann"));
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    typePassword(settingsOf(service, QStringLiteral("Kept")), "ann-secret", true);
    typePassword(settingsOf(service, QStringLiteral("Session")), "bob-secret", false);
    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();

    const QByteArray workspaceFile = bytesOf(path);
    EXPECT_FALSE(workspaceFile.contains("secret")) << workspaceFile.toStdString();
    EXPECT_TRUE(userKeyTexts(workspaceFile).isEmpty()) << "not even as a cipher's text";
    // Kept with the user: the owner's file alone, the one kept password
    // under the user's key, nothing in the clear.
    const QByteArray kept = keptFile();
    EXPECT_FALSE(kept.contains("secret")) << kept.toStdString();
    EXPECT_EQ(QFile::permissions(keptPath()) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    const QList<QByteArray> stored = userKeyTexts(kept);
    ASSERT_EQ(stored.size(), 1) << kept.toStdString();
    EXPECT_EQ(DecryptStoredSecret(stored[0], StringCipherKeyConstant()), QByteArray("ann-secret"));

    // Opened again: the kept password is back and is not asked for; the
    // other one is asked for.
    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path)) << errorsText();
    void *keptSettings = settingsOf(reopened, QStringLiteral("Kept"));
    void *sessionSettings = settingsOf(reopened, QStringLiteral("Session"));
    EXPECT_EQ(readString(keptSettings, PGSQLPassword), "ann-secret");
    EXPECT_TRUE(keeps(keptSettings));
    EXPECT_EQ(readString(sessionSettings, PGSQLPassword), "");
    EXPECT_FALSE(keeps(sessionSettings));
}

// What the store keeps is read as outside input: a text that gives no
// secret the user typed is none kept, and the password is asked for.
TEST_F(WorkspacePasswordsTest, AKeptTextThatGivesNoSecretIsNoneKept)
{
    const QString path = documents.filePath(QStringLiteral("hostile.zbi"));
    writeFile(path, workspaceWithTwoConnections("ann"));
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    typePassword(settingsOf(service, QStringLiteral("Kept")), "ann-secret", true);
    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();
    const QByteArray good = keptFile();
    const QList<QByteArray> stored = userKeyTexts(good);
    ASSERT_EQ(stored.size(), 1) << good.toStdString();
    const QByteArray key = UserCipherKey();
    ASSERT_FALSE(key.isEmpty());
    const QByteArray mark(UserKeyMark);
    struct Case {
        const char *what;
        QByteArray text;
    };
    const Case cases[] = {
        {"digits that are not hexadecimal", mark + "ZZ41GG"},
        {"an odd number of digits", stored[0].left(stored[0].size() - 1)},
        {"the mark alone", mark},
        {"a text of three megabytes", mark + QByteArray(3 * 1024 * 1024, 'A')},
        {"bytes that are not UTF-8", mark + EncryptToHexText(QByteArray("\xff\xfe\xfd"), key)},
        {"a zero byte inside", mark + EncryptToHexText(QByteArray("ab\0cd", 5), key)},
        {"a mark that is no key's", "%%%%:" + stored[0].mid(mark.size())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray hostile = good;
        hostile.replace(stored[0], c.text);
        writeFile(keptPath(), hostile);
        void *reopened = newService();
        ASSERT_TRUE(openFile(reopened, path)) << errorsText();
        void *kept = settingsOf(reopened, QStringLiteral("Kept"));
        EXPECT_FALSE(keeps(kept)) << "asked for, as when nothing is kept";
        EXPECT_EQ(readString(kept, PGSQLPassword), "");
    }
    // The store as it was still gives the password back.
    writeFile(keptPath(), good);
    void *again = newService();
    ASSERT_TRUE(openFile(again, path)) << errorsText();
    EXPECT_EQ(readString(settingsOf(again, QStringLiteral("Kept")), PGSQLPassword), "ann-secret");
}

TEST_F(WorkspacePasswordsTest, AKeptPasswordServesOnlyTheAccountAndTheChoiceItWasKeptFor)
{
    const QString path = documents.filePath(QStringLiteral("accounts.zbi"));
    writeFile(path, workspaceWithTwoConnections("ann"));
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    typePassword(settingsOf(service, QStringLiteral("Kept")), "ann-secret", true);
    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();

    // The file now names another user for the connection: the password
    // kept for ann is not handed to carl, who is asked instead.
    QByteArray changed = bytesOf(path);
    changed.replace("\"ann\"", "\"carl\"");
    writeFile(path, changed);
    void *other = newService();
    ASSERT_TRUE(openFile(other, path)) << errorsText();
    void *carl = settingsOf(other, QStringLiteral("Kept"));
    EXPECT_EQ(readString(carl, PGSQLPassword), "");
    EXPECT_FALSE(keeps(carl)) << "a connection with nothing kept asks for its password";

    // Saved with the box unticked, the kept password goes.
    typePassword(carl, "carl-secret", false);
    ASSERT_EQ(facade.designFormSave(other, false), 0) << errorsText();
    EXPECT_TRUE(userKeyTexts(keptFile()).isEmpty()) << keptFile().toStdString();
}

TEST_F(WorkspacePasswordsTest, APasswordKeptAtThePromptIsWrittenWhenConfirmedNotWithTheWorkspace)
{
    // The port takes the connection and closes it at once: the prompt comes
    // before the connection fails, which it does at once.
    const ClosingListener server;
    const QString path = documents.filePath(QStringLiteral("prompted.zbi"));
    QByteArray text = workspaceWithTwoConnections("ann");
    text.replace("db.example", "127.0.0.1").replace("5432", QByteArray::number(server.port));
    writeFile(path, text);
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    PromptAnswer answer;
    promptAnswer = &answer;
    facade.chartsWorkspaceFormSetAskPasswordCallbackFunc(service, &answerKeepingPrompt);
    struct Case {
        const char *dataSource;
        const char *password;
        bool save;
    };
    for (const Case &typed : {Case{"Kept", "ann-secret", true}, Case{"Session", "bob-secret", false}}) {
        void *dataSource = dataSourceNamed(service, QLatin1String(typed.dataSource));
        void *server = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
        answer.password = typed.password;
        answer.save = typed.save;
        const int asked = answer.asked;
        EXPECT_FALSE(facade.chartsWorkspaceFormOpenServer(service, dataSource, server, false));
        EXPECT_EQ(answer.asked, asked + 1) << typed.dataSource;
    }
    promptAnswer = nullptr;

    EXPECT_EQ(bytesOf(path), text) << "the workspace itself is not saved";
    const QList<QByteArray> stored = userKeyTexts(keptFile());
    ASSERT_EQ(stored.size(), 1) << keptFile().toStdString();
    EXPECT_EQ(DecryptStoredSecret(stored[0], StringCipherKeyConstant()), QByteArray("ann-secret"));

    // The next start, with the workspace never saved: the kept password is
    // back, the other one is asked for.
    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path)) << errorsText();
    void *keptSettings = settingsOf(reopened, QStringLiteral("Kept"));
    EXPECT_EQ(readString(keptSettings, PGSQLPassword), "ann-secret");
    EXPECT_TRUE(keeps(keptSettings));
    EXPECT_EQ(readString(settingsOf(reopened, QStringLiteral("Session")), PGSQLPassword), "");
}

} // namespace

// An encrypted SQLite connection of the workspace stays marked encrypted
// through the workspace file, so that the file it names is opened with a
// key again instead of as a plain file; the key itself never goes into it.
TEST_F(WorkspacePasswordsTest, AnEncryptedDatabaseStaysMarkedEncryptedThroughTheWorkspaceFileWithoutItsKey)
{
    constexpr qint32 SqliteIsEncrypted = 26;
    constexpr qint32 SqliteEncryptPassword = 28;
    const auto marksEncrypted = [&](void *settings) {
        void *accessor = facade.beginReadAccess(settings);
        const bool value = kor::objectReadBool(accessor, SqliteIsEncrypted, -1);
        facade.endAccess(accessor);
        return value;
    };
    const QString path = documents.filePath(QStringLiteral("encrypted.zbi"));
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [
  {"kind": "dataSource", "id": "ds-1", "name": "Locked", "formatVersion": 1,
   "connections": [{"name": "locked", "connType": 4, "database": "/data/locked.db", "encrypted": true}]},
  {"kind": "dataSource", "id": "ds-2", "name": "Plain", "formatVersion": 1,
   "connections": [{"name": "plain", "connType": 4, "database": "/data/plain.db"}]}]})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    void *locked = settingsOf(service, QStringLiteral("Locked"));
    void *plain = settingsOf(service, QStringLiteral("Plain"));
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(marksEncrypted(locked));
    EXPECT_FALSE(marksEncrypted(plain));
    {
        void *accessor = facade.beginReadWriteAccess(locked);
        kor::objectWriteEncryptedString(facade.FCCHandle, accessor, SqliteEncryptPassword, "file-key-7", -1);
        facade.endAccess(accessor);
    }

    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();
    const QByteArray saved = bytesOf(path);
    EXPECT_EQ(saved.count("\"encrypted\""), 1) << saved.constData();
    EXPECT_FALSE(saved.contains("file-key-7"));
    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path)) << errorsText();
    EXPECT_TRUE(marksEncrypted(settingsOf(reopened, QStringLiteral("Locked"))));
    EXPECT_FALSE(marksEncrypted(settingsOf(reopened, QStringLiteral("Plain"))));
}

// The key of an encrypted database of the workspace is asked for when a
// data source reads it after the workspace was opened again: Cancel ends
// the read with the message and keeps nothing, a wrong key is refused by
// the cipher library and asked for again, and a key kept with "save" is
// there at the next opening, which asks nothing. The file itself is only
// read.
TEST_F(WorkspacePasswordsTest, AnEncryptedDatabasesKeyIsAskedForAtTheReopenedWorkspaceAndKeptWhenSaved)
{
    constexpr qint32 PreviewUseLimit = 9;
    constexpr qint32 RefreshError = 12;
    const QString database = documents.filePath(QStringLiteral("locked.db"));
    QFile(database).open(QIODevice::WriteOnly); // a new, empty database
    char *error = nullptr;
    void *made = fixtures().openSqliteQuery(database.toUtf8().constData(),
                                            "CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (7); SELECT 1", &error);
    ASSERT_NE(made, nullptr) << (error ? error : "");
    fixtures().freeResultSet(made);
    const QString path = documents.filePath(QStringLiteral("locked.zbi"));
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    void *server = workspaceSqliteConnection(service, database.toStdString());
    ASSERT_NE(server, nullptr);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QStringLiteral("Locked"), server,
                                                                       dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, server, QStringLiteral("T"),
                                                               QStringLiteral("SELECT v FROM t")));
    writeBool(dataSource, PreviewUseLimit, false);
    forgetErrors();
    if (!facade.encryptDatabase(server, QStringLiteral("file-key-7"))) {
        const bool noLibrary = errorsText().find("could not be loaded") != std::string::npos;
        if (!noLibrary || kordrivers_test::cipherLibraryRequired())
            FAIL() << errorsText();
        GTEST_SKIP() << "skipped: no cipher library";
    }
    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();
    const QByteArray encrypted = bytesOf(database);
    ASSERT_FALSE(encrypted.startsWith("SQLite format 3")) << "the file is encrypted";

    using Row = SecretsAnswer::Row;
    const Row keyRow{libkorInterface::AskPasswordLoginTypeSQLiteEncryptPassword, "Encryption Password"};
    struct Case {
        const char *name;
        std::vector<std::string> typed; // one per read of the data source; empty: Cancel
        bool save;
        std::vector<Row> asked;
        std::string error; // of the first read; empty: it reads the rows
        bool kept;         // the store holds the key afterwards
    };
    const Case cases[] = {
        {"cancelled", {""}, true, {keyRow}, PasswordNotGiven, false},
        {"a wrong key, then the right one",
         {"wrong-key", "file-key-7"},
         false,
         {keyRow, keyRow},
         "file is not a database or the password is wrong",
         false},
        {"typed without save", {"file-key-7"}, false, {keyRow}, "", false},
        {"typed and saved", {"file-key-7"}, true, {keyRow}, "", true},
        {"kept", {"file-key-7"}, false, {}, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        void *reopened = newService();
        ASSERT_TRUE(openFile(reopened, path)) << errorsText();
        SecretsAnswer answer;
        answer.save = c.save;
        secretsAnswer = &answer;
        facade.chartsWorkspaceFormSetAskPasswordCallbackFunc(reopened, &answerSecretsPrompt);
        void *source = facade.chartsWorkspaceFormObtainDataSource(reopened, 0, false);
        writeBool(source, PreviewUseLimit, false);
        for (std::size_t read = 0; read < c.typed.size(); ++read) {
            answer.confirm = !c.typed[read].empty();
            answer.typed["Encryption Password"] = c.typed[read];
            void *rowsRead = refreshed(reopened, source);
            if (read == 0 && !c.error.empty()) {
                EXPECT_EQ(rowsRead, nullptr);
                const std::string message = readString(source, RefreshError);
                if (c.error == PasswordNotGiven)
                    EXPECT_EQ(message, c.error);
                else
                    EXPECT_NE(message.find(c.error), std::string::npos) << message;
            } else {
                ASSERT_NE(rowsRead, nullptr) << readString(source, RefreshError);
                EXPECT_EQ(rows(rowsRead), (Rows{{"7"}}));
            }
        }
        secretsAnswer = nullptr;
        EXPECT_EQ(answer.asked, c.asked);
        // The next case starts as a new run would: what this one typed is
        // reset (it would serve the file opened again otherwise).
        facade.chartsWorkspaceFormResetServerPasswords(reopened, source);
        const QList<QByteArray> stored = userKeyTexts(keptFile());
        ASSERT_EQ(stored.size(), c.kept ? 1 : 0) << keptFile().toStdString();
        if (c.kept)
            EXPECT_EQ(DecryptStoredSecret(stored[0], StringCipherKeyConstant()), QByteArray("file-key-7"));
        EXPECT_EQ(bytesOf(database), encrypted) << "the database file is only read";
        EXPECT_FALSE(bytesOf(path).contains("file-key-7"));
    }
}

namespace {

constexpr qint32 PGSQLUseHTTP = 33;
constexpr qint32 PGSQLUseSSH = 35;
constexpr qint32 PGSQLHTTPTunnel = 34;
constexpr qint32 PGSQLSSHTunnel = 36;
constexpr qint32 PGSQLSSL = 38;
constexpr qint32 SslVerifyCertificate = 7;
// The SSH tunnel's own properties.
constexpr qint32 TunnelHost = 0, TunnelPort = 1, TunnelUser = 2, TunnelMethod = 3, TunnelPassword = 4,
                 TunnelSavePassword = 5, TunnelPassphrase = 6, TunnelSavePassphrase = 7, TunnelKeyFile = 8;

struct Tunnel {
    std::string host;
    std::uint32_t port = 0;
    std::string user;
    std::int32_t method = 0;
    std::string keyFile;
    bool savePassword = false;
    bool savePassphrase = false;
    bool operator==(const Tunnel &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Tunnel &tunnel)
{
    return out << tunnel.user << '@' << tunnel.host << ':' << tunnel.port << " method " << tunnel.method << " key '"
               << tunnel.keyFile << "' keeps " << tunnel.savePassword << '/' << tunnel.savePassphrase;
}

class WorkspaceTunnelTest : public WorkspacePasswordsTest {
protected:
    kordrivers_test::TestServer sshServer;
    bool flag(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const bool value = kor::objectReadBool(accessor, property, -1);
        facade.endAccess(accessor);
        return value;
    }
    // The tunnel the settings go through; nullopt when they go straight.
    std::optional<Tunnel> tunnelOf(void *settings)
    {
        if (!flag(settings, PGSQLUseSSH))
            return std::nullopt;
        void *tunnel = readObject(settings, PGSQLSSHTunnel);
        if (!tunnel)
            return Tunnel{};
        void *accessor = facade.beginReadAccess(tunnel);
        Tunnel read{readString(tunnel, TunnelHost),
                    kor::objectReadUInt(accessor, TunnelPort, -1),
                    readString(tunnel, TunnelUser),
                    kor::objectReadInt(accessor, TunnelMethod, -1),
                    readString(tunnel, TunnelKeyFile),
                    kor::objectReadBool(accessor, TunnelSavePassword, -1),
                    kor::objectReadBool(accessor, TunnelSavePassphrase, -1)};
        facade.endAccess(accessor);
        return read;
    }
    void useTunnel(void *settings, const Tunnel &tunnel, const char *password, const char *passphrase)
    {
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteBool(accessor, PGSQLUseSSH, true, -1);
        facade.endAccess(accessor);
        void *object = readObject(settings, PGSQLSSHTunnel);
        ASSERT_NE(object, nullptr);
        writeString(object, TunnelHost, tunnel.host);
        writeString(object, TunnelUser, tunnel.user);
        writeString(object, TunnelKeyFile, tunnel.keyFile);
        accessor = facade.beginReadWriteAccess(object);
        kor::objectWriteUInt(accessor, TunnelPort, tunnel.port, -1);
        kor::objectWriteInt(accessor, TunnelMethod, tunnel.method, -1);
        kor::objectWriteBool(accessor, TunnelSavePassword, tunnel.savePassword, -1);
        kor::objectWriteBool(accessor, TunnelSavePassphrase, tunnel.savePassphrase, -1);
        kor::objectWriteEncryptedString(facade.FCCHandle, accessor, TunnelPassword, password, -1);
        kor::objectWriteEncryptedString(facade.FCCHandle, accessor, TunnelPassphrase, passphrase, -1);
        facade.endAccess(accessor);
    }

    // A workspace at path with a PostgreSQL connection through an SSH
    // tunnel that signs in by password and a locked key, and an encrypted
    // SQLite database; nothing listens on the ports, so that an opening
    // fails at once after the prompt. Answers the file's text.
    QByteArray writeSecretsWorkspace(const QString &path)
    {
        const QByteArray keyFile = qgetenv("ZELMORA_TEST_SSH_PASSPHRASE_KEY");
        // The tunnel goes through the test SSH server, whose account signs
        // in with its locked key; nothing listens where the database
        // should be, so the connection fails after the tunnel opened.
        const QByteArray text = QByteArray(R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [
  {"kind": "dataSource", "id": "ds-1", "name": "Tunnelled", "formatVersion": 1,
   "connections": [{"name": "tunnelled", "connType": 2, "host": "127.0.0.1", "port": 9, "user": "ann",
                    "sshTunnel": {"host": ")") + qgetenv("ZELMORA_TEST_SSH_HOST") + R"(", "port": )" +
                                qgetenv("ZELMORA_TEST_SSH_PORT") + R"(, "user": ")" + qgetenv("ZELMORA_TEST_SSH_USER") +
                                R"(", "method": 2, "keyFile": ")" + keyFile + R"("}}]},
  {"kind": "dataSource", "id": "ds-2", "name": "Locked", "formatVersion": 1,
   "connections": [{"name": "locked", "connType": 4, "database": "/nowhere/locked.db", "encrypted": true}]}]})";
        writeFile(path, text);
        return text;
    }
    // Opens both connections of that workspace, the prompt answered by
    // answer; neither opens.
    void openConnections(void *service, SecretsAnswer &answer)
    {
        secretsAnswer = &answer;
        facade.chartsWorkspaceFormSetAskPasswordCallbackFunc(service, &answerSecretsPrompt);
        for (const char *name : {"Tunnelled", "Locked"}) {
            void *dataSource = dataSourceNamed(service, QLatin1String(name));
            EXPECT_FALSE(facade.chartsWorkspaceFormOpenServer(
                service, dataSource, facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0), false));
        }
        secretsAnswer = nullptr;
    }
    // The prompt's rows for every secret of that workspace, in order.
    static std::vector<SecretsAnswer::Row> everySecretRow()
    {
        using namespace libkorInterface;
        return {{AskPasswordLoginTypeDB, "Password"},
                {AskPasswordLoginTypeSSHByPasswordAndKey, "SSH Password"},
                {AskPasswordLoginTypeSSHByPasswordAndKey, "Passphrase"},
                {AskPasswordLoginTypeSQLiteEncryptPassword, "Encryption Password"}};
    }
    // What the user types for them, by row, and the same sorted.
    static std::map<std::string, std::string> typedSecrets()
    {
        return {{"Password", "db-word"},
                {"SSH Password", qgetenv("ZELMORA_TEST_SSH_PASSWORD").toStdString()},
                {"Passphrase", qgetenv("ZELMORA_TEST_SSH_PASSPHRASE").toStdString()},
                {"Encryption Password", "file-key-7"}};
    }
    static QList<QByteArray> everyTypedSecret()
    {
        QList<QByteArray> typed{"db-word", "file-key-7", qgetenv("ZELMORA_TEST_SSH_PASSPHRASE"),
                                qgetenv("ZELMORA_TEST_SSH_PASSWORD")};
        std::sort(typed.begin(), typed.end());
        return typed;
    }
    // The secrets the user's store keeps, decrypted and sorted.
    QList<QByteArray> keptSecrets() const
    {
        QList<QByteArray> kept;
        for (const QByteArray &stored : userKeyTexts(keptFile()))
            kept << DecryptStoredSecret(stored, StringCipherKeyConstant());
        std::sort(kept.begin(), kept.end());
        return kept;
    }
};

// A workspace's connection that goes through an SSH tunnel goes through it
// again once the workspace was saved and opened anew, with the tunnel's
// address, account, way of signing in and key; its password and its key's
// pass phrase never go into the file, only whether the user keeps them,
// and those kept come back from the user's store.
TEST_F(WorkspaceTunnelTest, ATunnelledConnectionKeepsItsTunnelThroughTheWorkspaceFileWithoutItsSecrets)
{
    struct Case {
        const char *dataSource;
        Tunnel tunnel;
        bool http; // asked for an HTTP tunnel too
    };
    const Case cases[] = {
        {"Kept", {"jump.example", 2222, "tunneller", 0, "", true, false}, false},
        {"Session", {"bastion.example", 22, "keyholder", 2, "/home/ann/.ssh/id_ed25519", false, true}, true},
    };
    const QString path = documents.filePath(QStringLiteral("tunnelled.zbi"));
    writeFile(path, workspaceWithTwoConnections("ann"));
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    for (const Case &entry : cases) {
        void *settings = settingsOf(service, QLatin1String(entry.dataSource));
        ASSERT_NO_FATAL_FAILURE(useTunnel(settings, entry.tunnel, "tunnel-word", "key-phrase"));
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteBool(accessor, PGSQLUseHTTP, entry.http, -1);
        facade.endAccess(accessor);
    }
    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();

    const QByteArray saved = bytesOf(path);
    EXPECT_FALSE(saved.contains("tunnel-word")) << saved.constData();
    EXPECT_FALSE(saved.contains("key-phrase")) << saved.constData();
    EXPECT_TRUE(userKeyTexts(saved).isEmpty()) << "not even as a cipher's text";
    const QJsonArray objects = QJsonDocument::fromJson(saved).object().value(QLatin1String("objects")).toArray();
    ASSERT_EQ(objects.size(), 2) << saved.constData();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const Tunnel &tunnel = cases[i].tunnel;
        QJsonObject expected{{QLatin1String("host"), QString::fromStdString(tunnel.host)},
                             {QLatin1String("port"), qint64(tunnel.port)},
                             {QLatin1String("user"), QString::fromStdString(tunnel.user)},
                             {QLatin1String("method"), tunnel.method}};
        if (!tunnel.keyFile.empty())
            expected.insert(QLatin1String("keyFile"), QString::fromStdString(tunnel.keyFile));
        if (tunnel.savePassword)
            expected.insert(QLatin1String("savePassword"), true);
        if (tunnel.savePassphrase)
            expected.insert(QLatin1String("savePassphrase"), true);
        const QJsonObject connection =
            objects[i].toObject().value(QLatin1String("connections")).toArray().first().toObject();
        EXPECT_EQ(connection.value(QLatin1String("sshTunnel")).toObject(), expected) << cases[i].dataSource;
    }

    // The secrets the user keeps come back from the user's own store; the
    // others are asked for again rather than signed in without.
    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path)) << errorsText();
    for (const Case &entry : cases) {
        void *settings = settingsOf(reopened, QLatin1String(entry.dataSource));
        EXPECT_EQ(tunnelOf(settings), std::optional<Tunnel>(entry.tunnel)) << entry.dataSource;
        EXPECT_EQ(flag(settings, PGSQLUseHTTP), entry.http) << entry.dataSource;
        void *tunnel = readObject(settings, PGSQLSSHTunnel);
        EXPECT_EQ(readString(tunnel, TunnelPassword), entry.tunnel.savePassword ? "tunnel-word" : "")
            << entry.dataSource;
        EXPECT_EQ(readString(tunnel, TunnelPassphrase), entry.tunnel.savePassphrase ? "key-phrase" : "")
            << entry.dataSource;
        // The settings' other parts are there for their pages, as made new.
        EXPECT_NE(readObject(settings, PGSQLHTTPTunnel), nullptr) << entry.dataSource;
        void *ssl = readObject(settings, PGSQLSSL);
        ASSERT_NE(ssl, nullptr) << entry.dataSource;
        EXPECT_TRUE(flag(ssl, SslVerifyCertificate)) << entry.dataSource;
    }
}

// A file without the members (any older one) reads as a connection that
// goes straight; one that asked for an HTTP tunnel stays asking for it, and
// a tunnel's values of the wrong kind leave its defaults.
TEST_F(WorkspaceTunnelTest, TunnelMembersOfAFileReadAsTheyStandAndTheirAbsenceAsNoTunnel)
{
    struct Case {
        const char *members;
        std::optional<Tunnel> tunnel;
        bool http;
    };
    const Case cases[] = {
        {"", std::nullopt, false},
        {R"(, "useHTTP": true)", std::nullopt, true},
        {R"(, "sshTunnel": {"host": "jump.example", "port": 2200, "user": "ann", "method": 1, "keyFile": "/k"})",
         Tunnel{"jump.example", 2200, "ann", 1, "/k", false, false}, false},
        {R"(, "sshTunnel": {"host": 7, "port": 70000, "method": 9, "savePassword": "yes"})",
         Tunnel{"", 22, "", 0, "", false, false}, false},
        {R"(, "sshTunnel": "jump.example")", std::nullopt, false},
    };
    for (const Case &entry : cases) {
        const QString path = documents.filePath(QStringLiteral("members.zbi"));
        writeFile(path, QByteArray(R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [
  {"kind": "dataSource", "id": "ds-1", "name": "Kept", "formatVersion": 1,
   "connections": [{"name": "kept", "connType": 2, "host": "db.example", "port": 5432, "user": "ann")") +
                            entry.members + "}]}]}");
        void *service = newService();
        ASSERT_TRUE(openFile(service, path)) << errorsText() << entry.members;
        void *settings = settingsOf(service, QStringLiteral("Kept"));
        ASSERT_NE(settings, nullptr) << entry.members;
        EXPECT_EQ(tunnelOf(settings), entry.tunnel) << entry.members;
        EXPECT_EQ(flag(settings, PGSQLUseHTTP), entry.http) << entry.members;
    }
}

// Every secret typed at the prompt with "save" ticked for a workspace's own
// connections (the database password, the SSH password, the SSH key's
// pass phrase, an encrypted database's key) is kept with the user when OK
// is pressed, without the workspace being saved, and is back at the next
// opening, which asks for none of them; unticked, none is kept, and what
// was typed serves the workspace opened again in the same run until the
// user resets its passwords.
TEST_F(WorkspaceTunnelTest, EverySecretSavedAtThePromptIsBackWhenTheWorkspaceIsOpenedAgain)
{
    ZELMORA_REQUIRE_SERVER("SSH", sshServer);
    constexpr qint32 SqliteEncryptPassword = 28;
    const QString path = documents.filePath(QStringLiteral("secrets.zbi"));
    const QByteArray text = writeSecretsWorkspace(path);
    using Row = SecretsAnswer::Row;
    SecretsAnswer answer;
    answer.typed = typedSecrets();
    // Opens both connections of the workspace opened anew.
    const auto openBoth = [&](bool save) {
        void *service = newService();
        EXPECT_TRUE(openFile(service, path)) << errorsText();
        answer.save = save;
        answer.asked.clear();
        openConnections(service, answer);
        return service;
    };

    const std::vector<Row> everySecret = everySecretRow();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "not saved");
        openBoth(save);
        EXPECT_EQ(answer.asked, everySecret);
        EXPECT_EQ(bytesOf(path), text) << "the workspace itself is not saved";
        const QList<QByteArray> everyTyped = everyTypedSecret();
        EXPECT_EQ(keptSecrets(), save ? everyTyped : QList<QByteArray>()) << keptFile().toStdString();
        for (const QByteArray &typed : everyTyped)
            EXPECT_FALSE(keptFile().contains(typed)) << "nothing in the clear";

        void *reopened = openBoth(false);
        EXPECT_EQ(answer.asked, std::vector<Row>{}) << "kept, or typed earlier in this run";
        void *settings = settingsOf(reopened, QStringLiteral("Tunnelled"));
        void *tunnel = readObject(settings, PGSQLSSHTunnel);
        EXPECT_EQ(readString(settings, PGSQLPassword), save ? "db-word" : "");
        EXPECT_EQ(readString(tunnel, TunnelPassword), save ? sshServer.password : "");
        EXPECT_EQ(readString(tunnel, TunnelPassphrase), save ? qgetenv("ZELMORA_TEST_SSH_PASSPHRASE").toStdString() : "");
        EXPECT_EQ(readString(settingsOf(reopened, QStringLiteral("Locked")), SqliteEncryptPassword),
                  save ? "file-key-7" : "");
        // Reset, what was typed goes; only what is kept stays.
        facade.chartsWorkspaceFormResetAllServerPasswordsAndClearLocalCache(reopened);
        openBoth(false);
        EXPECT_EQ(answer.asked, save ? std::vector<Row>{} : everySecret);
        facade.chartsWorkspaceFormResetAllServerPasswordsAndClearLocalCache(reopened);
    }
}

// A store written before it kept more than the database password keeps
// serving: its password comes back and only the other secrets are asked
// for; kept at the prompt, they join it.
TEST_F(WorkspaceTunnelTest, AnOlderStoreOfDatabasePasswordsStillGivesThemBack)
{
    ZELMORA_REQUIRE_SERVER("SSH", sshServer);
    const QString path = documents.filePath(QStringLiteral("older.zbi"));
    writeSecretsWorkspace(path);
    const auto textList = [](const QJsonArray &values, qint32 number) {
        return QJsonObject{{QLatin1String("number"), number},
                           {QLatin1String("kind"), QLatin1String("textList")},
                           {QLatin1String("value"), values}};
    };
    const QByteArray cipher = EncryptStoredSecret("db-word", StringCipherKeyConstant(), StringCipherKeyConstant());
    ASSERT_TRUE(cipher.startsWith(UserKeyMark));
    const QJsonArray properties{
        textList({QDir::cleanPath(path) + QLatin1String("\nTunnelled\ntunnelled")}, 1),
        textList({QLatin1String("2\n127.0.0.1\n9\nann")}, 2),
        textList({QJsonObject{{QLatin1String("encrypted"), QString::fromLatin1(cipher)}}}, 3)};
    writeFile(keptPath(), QJsonDocument(QJsonObject{{QLatin1String("format"), QLatin1String("Zelmora BI form profile")},
                                                    {QLatin1String("version"), 1},
                                                    {QLatin1String("formType"), QLatin1String("Unknown")},
                                                    {QLatin1String("name"), QLatin1String("WorkspacePasswords")},
                                                    {QLatin1String("object"),
                                                     QJsonObject{{QLatin1String("type"), 718},
                                                                 {QLatin1String("properties"), properties}}}})
                              .toJson());

    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    EXPECT_EQ(readString(settingsOf(service, QStringLiteral("Tunnelled")), PGSQLPassword), "db-word");
    SecretsAnswer answer;
    answer.typed = typedSecrets();
    answer.save = true;
    openConnections(service, answer);
    std::vector<SecretsAnswer::Row> others = everySecretRow();
    others.erase(others.begin());
    EXPECT_EQ(answer.asked, others);
    EXPECT_EQ(keptSecrets(), everyTypedSecret()) << keptFile().toStdString();
}

} // namespace
