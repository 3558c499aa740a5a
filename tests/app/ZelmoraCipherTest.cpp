#include "ZelmoraCipher.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QString>

#include <chrono>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string hexOf(const QByteArray &bytes)
{
    return bytes.toHex().toUpper().toStdString();
}

QByteArray ascii(const char *text)
{
    return QByteArray(text);
}

// Restores the key numbers that a test changes.
class CipherKeys : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetOptionCipherKey(DefaultOptionCipherKey);
        SetStringCipherKeyConstant(DefaultStringCipherKeyConstant);
        SetUserCipherKey({});
    }
};

// ---- Stored format -----------------------------------------------------------

// Computed outside this program: a stand-alone Python Blowfish whose tables
// come from the hexadecimal digits of pi (checked against the published
// vectors 0000000000000000/0000000000000000 -> 4EF997456198DD78 and
// FFFFFFFFFFFFFFFF/FFFFFFFFFFFFFFFF -> 51866FD5B85ECB8A), key = SHA-1 of
// "7A3E91C5" from hashlib, the chaining done by hand; cross-checked with the
// Blowfish of Python's "cryptography" package. 27 bytes: three full blocks,
// which tell the running-xor chaining apart from plain CBC, and a 3-byte tail.
TEST_F(CipherKeys, OptionStringMatchesIndependentlyComputedVector)
{
    ASSERT_EQ(CipherKeyText(DefaultOptionCipherKey).toStdString(), "7A3E91C5");
    const QString plain = QStringLiteral("Zelmora BI proxy secret 42!");
    const QString stored = QStringLiteral("583713D7A3E347CAB13B9AA32CAB2AF6929DDCC6B155B9ABA32AB8");

    EXPECT_EQ(EncryptOptionString(plain).toStdString(), stored.toStdString());
    EXPECT_EQ(DecryptOptionString(stored).toStdString(), plain.toStdString());
    EXPECT_EQ(DecryptOptionString(stored.toLower()).toStdString(), plain.toStdString());
}

TEST(ZelmoraCipher, StoredTextHasTwoDigitsPerUtf8Byte)
{
    struct Case
    {
        QString value;
        qsizetype digits;
    };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 6},
        {QStringLiteral("12345678"), 16},
        {QStringLiteral("123456789"), 18},   // one block plus one byte
        {QStringLiteral("hello world"), 22}, // one block plus three bytes
        {QStringLiteral("\u00e9\u5bc6"), 10}, // 2 + 3 UTF-8 bytes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QString stored = EncryptOptionString(c.value);
        EXPECT_EQ(stored.size(), c.digits);
        for (QChar c : stored)
            EXPECT_TRUE(QStringLiteral("0123456789ABCDEF").contains(c)) << c.toLatin1();
    }
    EXPECT_TRUE(DecryptOptionString(QString()).isEmpty());
}

TEST(ZelmoraCipher, ValuesRoundTripIncludingNonAscii)
{
    const QString values[] = {
        QStringLiteral("p"),
        QStringLiteral("12345678"),
        QStringLiteral("pa55 w0rd with blanks and a long tail of 41"),
        QStringLiteral("\u5bc6\u7801\u6d4b\u8bd5 \u00fcn\u00efc\u00f8d\u00e9"),
        QString::fromUtf8("emoji \xF0\x9F\x94\x91 key"),
    };
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        const QString stored = EncryptOptionString(value);
        EXPECT_NE(stored.toStdString(), value.toUtf8().toHex().toUpper().toStdString());
        EXPECT_EQ(DecryptOptionString(stored).toStdString(), value.toStdString());
        EXPECT_EQ(DecryptOptionString(stored.toLower()).toStdString(), value.toStdString());
    }
}

TEST(ZelmoraCipher, SharedPrefixGivesSharedStartOnly)
{
    const QString a = EncryptOptionString(QStringLiteral("prefix01/first"));
    const QString b = EncryptOptionString(QStringLiteral("prefix01+second"));
    EXPECT_EQ(a.left(16).toStdString(), b.left(16).toStdString());
    EXPECT_NE(a.mid(16, 2).toStdString(), b.mid(16, 2).toStdString());

    // Short texts use the encrypted initial chaining value as a key stream.
    const QString c = EncryptOptionString(QStringLiteral("abc"));
    const QString d = EncryptOptionString(QStringLiteral("abd"));
    EXPECT_EQ(c.left(4).toStdString(), d.left(4).toStdString());
    EXPECT_NE(c.mid(4).toStdString(), d.mid(4).toStdString());
}

TEST_F(CipherKeys, OptionKeyNumberIsASetting)
{
    const QString value = QStringLiteral("secret");
    const QString withDefault = EncryptOptionString(value);

    SetOptionCipherKey(0x12345u);
    EXPECT_EQ(OptionCipherKey(), 0x12345u);
    const QString withOther = EncryptOptionString(value);
    EXPECT_NE(withOther.toStdString(), withDefault.toStdString());
    EXPECT_EQ(DecryptOptionString(withOther).toStdString(), "secret");
    EXPECT_NE(DecryptOptionString(withDefault).toStdString(), "secret");

    // The callback cipher keeps its own key number.
    EXPECT_EQ(StringCipherKeyConstant(), DefaultStringCipherKeyConstant);
}

// ---- The cipher with an explicit key text -------------------------------------

TEST(ZelmoraCipher, KeyTextIsUpperCaseHexWithoutLeadingZeros)
{
    EXPECT_EQ(CipherKeyText(0).toStdString(), "0");
    EXPECT_EQ(CipherKeyText(0xABCu).toStdString(), "ABC");
    EXPECT_EQ(CipherKeyText(0x0000F00Du).toStdString(), "F00D");
    EXPECT_EQ(CipherKeyText(0xFFFFFFFFu).toStdString(), "FFFFFFFF");
}

TEST_F(CipherKeys, CallbackCipherUsesItsOwnKeyText)
{
    const QByteArray key = CipherKeyText(StringCipherKeyConstant());
    const QByteArray plain = ascii("hello world"); // 11 bytes

    const QByteArray hex = EncryptToHexText(plain, key);
    EXPECT_EQ(hex.size(), 22);
    EXPECT_EQ(DecryptFromHexText(hex, key).toStdString(), "hello world");
    EXPECT_EQ(DecryptFromHexText(hex.toLower(), key).toStdString(), "hello world");

    // Same cipher as the option strings, different key.
    const QByteArray optionKey = CipherKeyText(OptionCipherKey());
    EXPECT_NE(hex.toStdString(), EncryptToHexText(plain, optionKey).toStdString());
    EXPECT_EQ(EncryptOptionString(QString::fromLatin1(plain)).toStdString(),
              EncryptToHexText(plain, optionKey).toStdString());

    SetStringCipherKeyConstant(0xCAFEu);
    EXPECT_EQ(CipherKeyText(StringCipherKeyConstant()).toStdString(), "CAFE");
}

TEST(ZelmoraCipher, BytesRoundTripAtEveryLengthAroundTheBlocks)
{
    const QByteArray key = ascii("1F");
    QByteArray plain;
    for (int n = 0; n <= 25; ++n) {
        SCOPED_TRACE(n);
        const QByteArray cipher = EncryptCipherBytes(plain, key);
        ASSERT_EQ(cipher.size(), plain.size());
        EXPECT_EQ(hexOf(DecryptCipherBytes(cipher, key)), hexOf(plain));
        if (n >= 8) {
            EXPECT_NE(hexOf(cipher), hexOf(plain));
        }
        plain.append(char(0xF0 ^ n));
    }
    // Zero bytes inside the data are data.
    const QByteArray withZeros("\0\0\0\0\0\0\0\0\0\0", 10);
    EXPECT_EQ(hexOf(DecryptCipherBytes(EncryptCipherBytes(withZeros, key), key)), hexOf(withZeros));
}

TEST(ZelmoraCipher, EveryTextStartsFromTheInitialChainingValue)
{
    const QByteArray key = ascii("ABCDEF");
    const QByteArray first = EncryptCipherBytes(ascii("same text"), key);
    const QByteArray second = EncryptCipherBytes(ascii("same text"), key);
    EXPECT_EQ(hexOf(first), hexOf(second));
}

// ---- Hexadecimal text ---------------------------------------------------------

TEST(ZelmoraCipher, BytesToHexText)
{
    const unsigned char data[] = {0x00, 0x0F, 0xA5, 0xFF, 0x10, 0x00, 0x33};
    EXPECT_EQ(BytesToHexText(data, 5).toStdString(), "000FA5FF10");
    EXPECT_EQ(BytesToHexText(data + 1, -1).toStdString(), "0FA5FF10"); // up to the zero byte
    EXPECT_EQ(BytesToHexText(data, -1).toStdString(), "");
    EXPECT_EQ(BytesToHexText(data, 0).toStdString(), "");
    EXPECT_EQ(BytesToHexText(nullptr, 4).toStdString(), "");
}

TEST(ZelmoraCipher, HexTextToBytes)
{
    struct Case
    {
        const char *text;
        qsizetype count;
        const char *expectedHex;
    };
    const Case cases[] = {
        {"AB", 2, "AB"},
        {"ab", 2, "AB"},
        {"00ff7E", -1, "00FF7E"},
        {"0123456789abcdefABCDEF", 22, "0123456789ABCDEFABCDEF"},
        {"ABCD", 2, "AB"},   // only count digits are read
        {"ABC", 3, "ABC0"},  // a lone last digit is a high nibble
        {"", 0, ""},
        {"G0", 2, "00"},     // 'G' counts 16: the byte keeps the low eight bits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hexOf(HexTextToBytes(c.text, c.count)), c.expectedHex);
    }
    EXPECT_TRUE(HexTextToBytes(nullptr, 4).isEmpty());
}

// ---- Fingerprints -------------------------------------------------------------

TEST(ZelmoraCipher, MD5Fingerprints)
{
    // Reference digests from Python's hashlib.
    EXPECT_EQ(AnsiStringToMD5Hex(QByteArray()).toStdString(), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(AnsiStringToMD5Hex(ascii("abc")).toStdString(), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(AnsiStringToMD5Hex(ascii("The quick brown fox jumps over the lazy dog")).toStdString(),
              "9E107D9D372BB6826BD81D3542A419D6");

    EXPECT_EQ(StringToMD5Hex(QString()).toStdString(), "D41D8CD98F00B204E9800998ECF8427E");
    // Two bytes per unit, low byte first: 61 00 62 00 63 00.
    EXPECT_EQ(StringToMD5Hex(QStringLiteral("abc")).toStdString(), "CE1473CF80C6B3FDA8E3DFC006ADC315");
    EXPECT_EQ(StringToMD5Hex(QStringLiteral("Zelmora \u6570\u636e \u2713")).toStdString(),
              "3129DF36002D5A6588F5BE37C3AFAD1D");
}

} // namespace

// ---- The user's own key ------------------------------------------------------

TEST_F(CipherKeys, UserKeyIsMadeOnceOwnerOnlyAndOldTextsStillRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString keyFile = folder.filePath(QStringLiteral("registry/") + QLatin1String(UserKeyFileName));
    const QString builtIn = EncryptOptionString(QStringLiteral("old secret"));

    const QByteArray key = LoadOrCreateUserCipherKey(keyFile);
    ASSERT_EQ(key.size(), 64);
    EXPECT_EQ(LoadOrCreateUserCipherKey(keyFile), key); // kept, not made again
    EXPECT_EQ(QFile::permissions(keyFile) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFile::permissions(folder.filePath(QStringLiteral("registry"))) &
                  ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTemporaryDir other;
    EXPECT_NE(LoadOrCreateUserCipherKey(other.filePath(QLatin1String(UserKeyFileName))), key); // random per user

    SetUserCipherKey(key);
    const QString stored = EncryptOptionString(QStringLiteral("new secret"));
    EXPECT_TRUE(IsUnderUserCipherKey(stored.toLatin1())) << stored.toStdString();
    EXPECT_EQ(DecryptOptionString(stored), QStringLiteral("new secret"));
    EXPECT_EQ(DecryptOptionString(builtIn), QStringLiteral("old secret"));
    EXPECT_NE(stored.mid(3).toLatin1(), EncryptToHexText("new secret", CipherKeyText(OptionCipherKey())));

    // Without the user's key a marked text gives nothing, never its digits.
    SetUserCipherKey({});
    EXPECT_TRUE(DecryptOptionString(stored).isEmpty());
}

// A key file that reads but holds no key gets a fresh one, and what it held
// stays beside it; one that is already right is kept as it is.
TEST_F(CipherKeys, AKeyFileThatHoldsNoKeyIsReplacedAndWhatItHeldIsKeptAside)
{
    const QByteArray goodKey = QByteArray(64, 'a');
    const struct {
        const char *name;
        QByteArray held;
        bool replaced;
        bool keptAside;
    } cases[] = {
        {"empty", "", true, false},
        {"garbage", "not a key\n", true, true},
        {"a key cut short", QByteArray(63, '7') + '\n', true, true},
        {"a key", goodKey + '\n', false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString keyFile = folder.filePath(QLatin1String(UserKeyFileName));
        QFile file(keyFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.held);
        file.close();

        QString problem;
        const QByteArray key = LoadOrCreateUserCipherKey(keyFile, &problem);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        ASSERT_EQ(key.size(), 64);
        EXPECT_EQ(key == goodKey, !c.replaced);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().trimmed(), key) << "the file holds the key in use";
        file.close();
        QFile aside(keyFile + QStringLiteral(".unusable"));
        EXPECT_EQ(aside.exists(), c.keptAside);
        if (c.keptAside && aside.open(QIODevice::ReadOnly))
            EXPECT_EQ(aside.readAll(), c.held);
        EXPECT_EQ(LoadOrCreateUserCipherKey(keyFile), key) << "kept, not made again";
    }
}

// With an unusable key file in place, a secret is written under a new key of
// the user's, never under the built-in key; where no key can be had (a
// folder or a FIFO in the file's place) the secret is refused at once with a
// message that names the path, and what stands there stays.
TEST_F(CipherKeys, ASecretIsNeverWrittenUnderTheBuiltInKeyWhenTheUsersKeyFileIsSet)
{
    QStringList problems;
    SetUserCipherKeyProblemHandler([&](const QString &problem) { problems << problem; });
    enum class Place { EmptyFile, Folder, Fifo };
    const struct {
        const char *name;
        Place place;
    } cases[] = {{"an empty file", Place::EmptyFile}, {"a folder", Place::Folder}, {"a FIFO", Place::Fifo}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        problems.clear();
        QTemporaryDir settings;
        const QString keyFile = settings.filePath(QLatin1String(UserKeyFileName));
        const QByteArray keyPath = QFile::encodeName(keyFile);
        switch (c.place) {
        case Place::Folder:
            ASSERT_TRUE(QDir().mkpath(keyFile + QStringLiteral("/inside")));
            break;
        case Place::Fifo:
            ASSERT_EQ(::mkfifo(keyPath.constData(), 0600), 0);
            break;
        case Place::EmptyFile: {
            QFile empty(keyFile);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
            break;
        }
        }
        SetUserCipherKeyFile(keyFile);

        bool refused = false;
        // A read that waits on the FIFO is let go by writers after a
        // generous wait, and counts as a failure.
        auto encrypting = std::async(std::launch::async,
                                     [&refused] { return EncryptOptionString(QStringLiteral("proxy secret"), &refused); });
        const bool returned = encrypting.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        while (encrypting.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            if (const int writer = ::open(keyPath.constData(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close(writer);
        const QString stored = encrypting.get();
        EXPECT_TRUE(returned) << "the key file's read waited";
        const bool unusable = c.place != Place::EmptyFile;
        EXPECT_NE(stored.toLatin1(), EncryptToHexText("proxy secret", CipherKeyText(OptionCipherKey())));
        EXPECT_EQ(refused, unusable);
        if (unusable) {
            EXPECT_TRUE(stored.isEmpty());
            ASSERT_EQ(problems.size(), 1);
            EXPECT_TRUE(problems[0].contains(QDir::toNativeSeparators(keyFile))) << problems[0].toStdString();
            struct stat info {};
            ASSERT_EQ(::lstat(keyPath.constData(), &info), 0) << "what stands there is left alone";
            EXPECT_EQ(c.place == Place::Folder ? S_ISDIR(info.st_mode) : S_ISFIFO(info.st_mode), true);
            if (c.place == Place::Folder)
                EXPECT_TRUE(QFileInfo(keyFile + QStringLiteral("/inside")).isDir()) << "the folder is left alone";
        } else {
            EXPECT_TRUE(problems.isEmpty());
            EXPECT_TRUE(IsUnderUserCipherKey(stored.toLatin1())) << stored.toStdString();
            EXPECT_EQ(DecryptOptionString(stored), QStringLiteral("proxy secret"));
        }
        SetUserCipherKey({});
    }
    SetUserCipherKeyProblemHandler({});
}
