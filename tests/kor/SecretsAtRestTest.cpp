// Secrets at rest: the user's connections file and the settings store are
// the owner's alone (0600 in a 0700 folder), every secret in them is
// encrypted under the user's own random key, and a secret that the built-in
// key wrote moves to the user's key at the next save. No file written holds
// a secret in the clear.
#include "../common/KorFacadeTest.h"

#include "CCCallback.h"
#include "KorInterface.h"
#include "ZelmoraCipher.h"
#include "ZelmoraOptions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using namespace libkorInterface;

constexpr qint32 SecretContextLocalProject = 3;
constexpr qint32 SecretProjectConnections = 10;
constexpr qint32 ServerName = 0;
constexpr qint32 ServerSettings = 10;
constexpr qint32 SecretPGSQLHostname = 18;
constexpr qint32 PGSQLPassword = 22;
constexpr qint32 PGSQLSavePassword = 23;

const std::string Secret = "Pl41n-S3cret-of-the-user";

class SecretsAtRestTest : public ztest::KorFacadeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        previous = qgetenv("ZELMORA_SETTINGS_DIR");
        root = settings.filePath(QStringLiteral("registry"));
        qputenv("ZELMORA_SETTINGS_DIR", root.toLocal8Bit());
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        RegisterCCCallbackTable();
    }
    void TearDown() override
    {
        kor::contextDestroy(facade.FCCHandle);
        facade.FCCHandle = nullptr;
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        SetUserCipherKey({});
        qputenv("ZELMORA_SETTINGS_DIR", previous);
    }

    // As the program does at start; the key itself is made when the first
    // secret is written.
    void installUserKey() { SetUserCipherKeyFile(keyFile()); }
    QString keyFile() const { return root + QLatin1Char('/') + QLatin1String(UserKeyFileName); }
    void *project() { return readObject(kor::getZelmoraContext(facade.FCCHandle), SecretContextLocalProject); }
    // A PostgreSQL connection of the user's with a saved password.
    void *connectionWithPassword()
    {
        void *made = kor::newServer(facade.FCCHandle, project(), ccPGSQL);
        void *list = facade.beginReadWriteAccess(project());
        kor::objectInsertObject(list, SecretProjectConnections, made, -1);
        facade.endAccess(list);
        writeString(made, ServerName, "warehouse");
        void *held = readObject(made, ServerSettings);
        writeString(held, SecretPGSQLHostname, "db.example");
        // As the connection editor saves a password the user keeps:
        // encrypted by the program.
        void *accessor = facade.beginReadWriteAccess(held);
        kor::objectWriteEncryptedString(facade.FCCHandle, accessor, PGSQLPassword, Secret.c_str(), -1);
        kor::objectWriteBool(accessor, PGSQLSavePassword, true, -1);
        facade.endAccess(accessor);
        return made;
    }
    // Renaming a connection writes the connections file.
    void save(void *connection, const char *name)
    {
        ASSERT_TRUE(facade.renameObject(connection, QString::fromLatin1(name)));
        ASSERT_TRUE(QFile::exists(connectionsFile()));
    }
    QString connectionsFile() const { return root + QStringLiteral("/LocalConnections.json"); }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The marked cipher texts of a file (what the user's key wrote).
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
    QString root;
    QByteArray previous;
};

} // namespace

TEST_F(SecretsAtRestTest, FilesOfSecretsAreTheOwnersOnlyAndHoldNoSecretInTheClear)
{
    installUserKey();
    EXPECT_FALSE(QFile::exists(keyFile()));
    save(connectionWithPassword(), "warehouse 2");
    EXPECT_TRUE(QFile::exists(keyFile()));
    ASSERT_TRUE(WriteProxyPasswordOption(QString::fromStdString(Secret)));

    const QByteArray legacyCipher =
        EncryptToHexText(QByteArray::fromStdString(Secret), CipherKeyText(StringCipherKeyConstant()));
    int files = 0;
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        ++files;
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray bytes = bytesOf(path);
        EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(Secret)));
        EXPECT_FALSE(bytes.contains(legacyCipher)) << "a secret under the built-in key";
    }
    EXPECT_GE(files, 3); // the connections, the options' values, the key
    for (QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            << path.toStdString();
    }
    // The secret is there, under the user's key.
    const QList<QByteArray> stored = userKeyTexts(bytesOf(connectionsFile()));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(DecryptStoredSecret(stored[0], StringCipherKeyConstant()).toStdString(), Secret);
}

TEST_F(SecretsAtRestTest, ASecretTheBuiltInKeyWroteMovesToTheUsersKeyAtTheNextSave)
{
    // Written by a version that knew only the built-in key.
    void *connection = connectionWithPassword();
    save(connection, "old");
    const QByteArray legacyCipher =
        EncryptToHexText(QByteArray::fromStdString(Secret), CipherKeyText(StringCipherKeyConstant()));
    ASSERT_TRUE(bytesOf(connectionsFile()).contains(legacyCipher));

    installUserKey();
    save(connection, "new");
    const QByteArray bytes = bytesOf(connectionsFile());
    EXPECT_FALSE(bytes.contains(legacyCipher));
    const QList<QByteArray> stored = userKeyTexts(bytes);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(DecryptStoredSecret(stored[0], StringCipherKeyConstant()).toStdString(), Secret);
}

// A key file that holds no key is repaired when a password is next saved,
// and the password goes under the user's new key; a folder in its place
// cannot be repaired, so the password is refused with a message naming the
// path. Either way, never the built-in key.
TEST_F(SecretsAtRestTest, ASavedPasswordNeverFallsBackToTheBuiltInKeyWhenTheKeyFileIsUnusable)
{
    const QByteArray legacyCipher =
        EncryptToHexText(QByteArray::fromStdString(Secret), CipherKeyText(StringCipherKeyConstant()));
    const struct {
        const char *name;
        const char *held; // nullptr: a folder
    } cases[] = {{"an empty key file", ""}, {"garbage in the key file", "\x01\x02 not a key"}, {"a folder", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList problems;
        SetUserCipherKeyProblemHandler([&](const QString &problem) { problems << problem; });
        ASSERT_TRUE(QDir().mkpath(root));
        if (c.held) {
            QFile file(keyFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.held);
        } else {
            ASSERT_TRUE(QDir().mkpath(keyFile()));
        }
        installUserKey();

        save(connectionWithPassword(), c.name);
        const QByteArray bytes = bytesOf(connectionsFile());
        EXPECT_FALSE(bytes.contains(legacyCipher)) << "a password under the built-in key";
        EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(Secret)));
        const QList<QByteArray> stored = userKeyTexts(bytes);
        if (c.held) {
            EXPECT_TRUE(problems.isEmpty());
            ASSERT_EQ(stored.size(), 1);
            EXPECT_EQ(DecryptStoredSecret(stored[0], StringCipherKeyConstant()).toStdString(), Secret);
        } else {
            EXPECT_TRUE(stored.isEmpty());
            ASSERT_FALSE(problems.isEmpty());
            EXPECT_TRUE(problems[0].contains(QDir::toNativeSeparators(keyFile()))) << problems[0].toStdString();
            EXPECT_TRUE(QFileInfo(keyFile()).isDir());
        }
        // The next case starts from no settings, in a context of its own.
        SetUserCipherKeyProblemHandler({});
        SetUserCipherKey({});
        kor::contextDestroy(facade.FCCHandle);
        ASSERT_TRUE(QDir(root).removeRecursively());
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    }
}
