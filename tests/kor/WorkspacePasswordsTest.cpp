// The password of a workspace's own connection: never in the workspace file;
// kept with the user, as a cipher's text, when the user asked to keep it, and
// given back when the file is opened again for the same account; held for
// the session only otherwise.
#include "ChartsWorkspaceTestSupport.h"

#include "CCCallback.h"
#include "ZelmoraCipher.h"

#include <QDir>
#include <QFile>

#include <cctype>
#include <cstring>
#include <string>

using libkorInterface::AskPasswordValueCapacity;
using libkorInterface::STAskPasswordDialogGeneralInfo;
using libkorInterface::STAskPasswordDialogPasswordInfo;

using namespace chartstest;

namespace {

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
    // Nothing listens on the port: the prompt comes before the connection
    // fails, which it does at once.
    const QString path = documents.filePath(QStringLiteral("prompted.zbi"));
    QByteArray text = workspaceWithTwoConnections("ann");
    text.replace("db.example", "127.0.0.1").replace("5432", "9");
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
