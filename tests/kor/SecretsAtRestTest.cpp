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
#include <QTemporaryDir>

namespace {

using namespace libkorInterface;

constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectConnections = 10;
constexpr qint32 ServerName = 0;
constexpr qint32 ServerSettings = 10;
constexpr qint32 PGSQLHostname = 18;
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
    void *project() { return readObject(kor::getZelmoraContext(facade.FCCHandle), ContextLocalProject); }
    // A PostgreSQL connection of the user's with a saved password.
    void *connectionWithPassword()
    {
        void *made = kor::newServer(facade.FCCHandle, project(), ccPGSQL);
        void *list = facade.beginReadWriteAccess(project());
        kor::objectInsertObject(list, ProjectConnections, made, -1);
        facade.endAccess(list);
        writeString(made, ServerName, "warehouse");
        void *held = readObject(made, ServerSettings);
        writeString(held, PGSQLHostname, "db.example");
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
