#include "ZelmoraCipher.h"
#include "UserFolders.h"

#include "CodePage.h"
#include "Localization.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QtEndian>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>

// Blowfish goes through libcrypto's block functions rather than EVP: OpenSSL 3
// serves Blowfish through EVP only from the legacy provider, a module file
// that must be found and loaded at run time, and these routines have no way
// to report that it is missing. The block functions live in libcrypto itself,
// cannot fail, and are the plain standard Blowfish (big-endian block halves,
// any key length up to 56 bytes). They are marked deprecated in OpenSSL 3,
// hence the suppression for this file only.
#ifndef OPENSSL_SUPPRESS_DEPRECATED
#define OPENSSL_SUPPRESS_DEPRECATED
#endif
#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int BlockSize = BF_BLOCK; // 8
constexpr int Sha1Size = 20;
constexpr int Md5Size = 16;

std::atomic<quint32> optionCipherKey{DefaultOptionCipherKey};
std::atomic<quint32> stringCipherKeyConstant{DefaultStringCipherKeyConstant};

std::mutex userKeyLock;
QByteArray userKey;     // key text; empty: not read (or made) yet
QString userKeyFile;    // where it is kept; empty: no user key
std::function<void(const QString &)> problemHandler;

constexpr int UserKeyBytes = 32;

// A key file's text: 64 hexadecimal digits.
bool isKeyText(const QByteArray &text)
{
    if (text.size() != 2 * UserKeyBytes)
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Only a regular file is read: a FIFO in the key's place would otherwise
// hold up every secret's encryption, waiting for a writer.
QByteArray readKeyFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    const QByteArray text = file.read(4 * UserKeyBytes).trimmed();
    return isKeyText(text) ? text : QByteArray();
}

// What stands at the key file's place.
enum class KeyFileState {
    Missing,
    Key,
    Unusable,   // a file that reads, but holds no key (empty, cut, garbage)
    Unreadable, // a folder, a file the user may not read, a dangling link
};

KeyFileState keyFileState(const QString &path, QByteArray &key)
{
    key = readKeyFile(path);
    if (!key.isEmpty())
        return KeyFileState::Key;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return KeyFileState::Missing;
    QFile file(path);
    if (info.isDir() || !info.isFile() || !file.open(QIODevice::ReadOnly))
        return KeyFileState::Unreadable;
    return KeyFileState::Unusable;
}

// Writes a fresh key beside path and links it into place, so a reader never
// sees half a key and two copies starting at once agree on the one that won.
bool makeKeyFile(const QString &path)
{
    unsigned char random[UserKeyBytes];
    if (RAND_bytes(random, UserKeyBytes) != 1)
        return false;
    QByteArray text = BytesToHexText(random, UserKeyBytes) + '\n';
    OPENSSL_cleanse(random, sizeof random);
    QByteArray temporary = QFile::encodeName(path) + ".new-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    bool ok = fd >= 0;
    if (ok) {
        ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size() &&
             ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        ok = ok && (::link(temporary.constData(), QFile::encodeName(path).constData()) == 0 || errno == EEXIST);
        ::unlink(temporary.constData());
    }
    OPENSSL_cleanse(text.data(), size_t(text.size()));
    return ok;
}

// A key file that holds no key (left empty by a full disk, cut short,
// overwritten) gets a fresh key; what it held is kept beside it, under
// ".unusable", for the user to look at. Every secret written under the lost
// key is gone with it, but none is written under the built-in key from now
// on. A lock beside the file keeps two copies of the program from each
// replacing the key that the other has just made.
bool replaceUnusableKeyFile(const QString &path)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000))
        return false;
    QByteArray key;
    const KeyFileState state = keyFileState(path, key);
    if (state == KeyFileState::Key)
        return true; // another copy has repaired it meanwhile
    if (state == KeyFileState::Unusable) {
        const QString aside = path + QStringLiteral(".unusable");
        const bool empty = QFileInfo(path).size() == 0;
        if (empty ? !QFile::remove(path)
                  : ::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
            return false;
    } else if (state != KeyFileState::Missing) {
        return false;
    }
    return makeKeyFile(path);
}

using Block = std::array<unsigned char, BlockSize>;

void xorInto(unsigned char *target, const unsigned char *source, int count)
{
    for (int i = 0; i < count; ++i)
        target[i] ^= source[i];
}

// MD5 and SHA-1 come from the default provider, which is built into libcrypto.
// Only a system configuration that withholds it could make this fail.
bool digest(const EVP_MD *md, const void *data, qsizetype count, unsigned char *out, int expected)
{
    unsigned int size = 0;
    return EVP_Digest(data, size_t(count), out, &size, md, nullptr) == 1 && int(size) == expected;
}

// One text's worth of the chained cipher: the key schedule and the running
// chaining value. Both are wiped when the text is done.
class ChainedBlowfish
{
public:
    explicit ChainedBlowfish(const QByteArray &keyText)
    {
        unsigned char key[Sha1Size];
        m_ready = digest(EVP_sha1(), keyText.constData(), keyText.size(), key, Sha1Size);
        if (m_ready) {
            BF_set_key(&m_key, Sha1Size, key);
            m_chain.fill(0xFF);
            BF_ecb_encrypt(m_chain.data(), m_chain.data(), &m_key, BF_ENCRYPT);
        }
        OPENSSL_cleanse(key, sizeof key);
    }

    ~ChainedBlowfish()
    {
        OPENSSL_cleanse(&m_key, sizeof m_key);
        OPENSSL_cleanse(m_chain.data(), m_chain.size());
    }

    ChainedBlowfish(const ChainedBlowfish &) = delete;
    ChainedBlowfish &operator=(const ChainedBlowfish &) = delete;

    // Without a key there is nothing safe to write: an empty result, never
    // bytes that were not encrypted.
    QByteArray run(const QByteArray &input, bool encrypt)
    {
        if (!m_ready)
            return {};
        const qsizetype count = input.size();
        QByteArray output(count, Qt::Uninitialized);
        const auto *in = reinterpret_cast<const unsigned char *>(input.constData());
        auto *out = reinterpret_cast<unsigned char *>(output.data());

        const qsizetype full = count - count % BlockSize;
        Block block;
        for (qsizetype pos = 0; pos < full; pos += BlockSize) {
            if (encrypt) {
                std::memcpy(block.data(), in + pos, BlockSize);
                xorInto(block.data(), m_chain.data(), BlockSize);
                BF_ecb_encrypt(block.data(), out + pos, &m_key, BF_ENCRYPT);
                xorInto(m_chain.data(), out + pos, BlockSize);
            } else {
                BF_ecb_encrypt(in + pos, block.data(), &m_key, BF_DECRYPT);
                xorInto(block.data(), m_chain.data(), BlockSize);
                std::memcpy(out + pos, block.data(), BlockSize);
                xorInto(m_chain.data(), in + pos, BlockSize);
            }
        }
        OPENSSL_cleanse(block.data(), block.size());

        // The short last block is its own inverse: the same in both directions.
        const int rest = int(count - full);
        if (rest > 0) {
            BF_ecb_encrypt(m_chain.data(), m_chain.data(), &m_key, BF_ENCRYPT);
            for (int i = 0; i < rest; ++i)
                out[full + i] = in[full + i] ^ m_chain[size_t(i)];
        }
        return output;
    }

private:
    BF_KEY m_key{};
    Block m_chain{};
    bool m_ready = false;
};

int hexDigitValue(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - ('a' - 'A'));
    return c < 58 ? c - 48 : c - 55;
}

} // namespace

quint32 OptionCipherKey()
{
    return optionCipherKey.load(std::memory_order_relaxed);
}

void SetOptionCipherKey(quint32 keyNumber)
{
    optionCipherKey.store(keyNumber, std::memory_order_relaxed);
}

quint32 StringCipherKeyConstant()
{
    return stringCipherKeyConstant.load(std::memory_order_relaxed);
}

void SetStringCipherKeyConstant(quint32 keyNumber)
{
    stringCipherKeyConstant.store(keyNumber, std::memory_order_relaxed);
}

void SetUserCipherKeyFile(const QString &path)
{
    std::lock_guard locker(userKeyLock);
    userKeyFile = path;
    userKey.clear();
}

void SetUserCipherKey(const QByteArray &keyText)
{
    std::lock_guard locker(userKeyLock);
    userKeyFile.clear();
    userKey = keyText;
}

QByteArray UserCipherKey(bool create, QString *problem)
{
    std::lock_guard locker(userKeyLock);
    if (userKey.isEmpty() && !userKeyFile.isEmpty())
        userKey = create ? LoadOrCreateUserCipherKey(userKeyFile, problem) : readKeyFile(userKeyFile);
    return userKey;
}

void SetUserCipherKeyProblemHandler(std::function<void(const QString &)> handler)
{
    std::lock_guard locker(userKeyLock);
    problemHandler = std::move(handler);
}

QByteArray LoadOrCreateUserCipherKey(const QString &path, QString *problem)
{
    const auto refuse = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return QByteArray();
    };
    QByteArray key;
    switch (keyFileState(path, key)) {
    case KeyFileState::Key:
        return key;
    case KeyFileState::Unreadable:
        // It may hold the key of every saved secret, or be something else
        // of the user's: either way it is not ours to remove.
        return refuse(Localization::rsKeyFileUnreadable
                          .arg(QDir::toNativeSeparators(path)));
    case KeyFileState::Unusable:
        if (!replaceUnusableKeyFile(path))
            return refuse(Localization::rsKeyFileNotReplaced
                              .arg(QDir::toNativeSeparators(path)));
        break;
    case KeyFileState::Missing: {
        const QString folder = QFileInfo(path).absolutePath();
        if ((!QFileInfo(folder).isDir() &&
             !zabi::makeUserFolders(QFile::encodeName(folder).toStdString())) ||
            !makeKeyFile(path))
            return refuse(Localization::rsKeyFileNotMade
                              .arg(QDir::toNativeSeparators(path)));
        break;
    }
    }
    key = readKeyFile(path);
    return key.isEmpty() ? refuse(Localization::rsKeyFileHoldsNoKey
                                      .arg(QDir::toNativeSeparators(path)))
                         : key;
}

namespace {

// A run's key and the mark of what it wrote: "R" and eight hexadecimal
// digits of the run's own, then a colon. Made at the first use.
struct RunKey {
    QByteArray key;
    QByteArray mark;
};

const RunKey &runKey()
{
    static const RunKey made = [] {
        unsigned char random[UserKeyBytes + 4];
        RunKey run;
        if (RAND_bytes(random, sizeof random) == 1) {
            run.key = BytesToHexText(random, UserKeyBytes);
            run.mark = "R" + BytesToHexText(random + UserKeyBytes, 4) + ":";
        }
        OPENSSL_cleanse(random, sizeof random);
        return run;
    }();
    return made;
}

// The length of a run's mark at the front of stored, 0 when there is none.
qsizetype runMarkLength(const QByteArray &stored)
{
    constexpr qsizetype length = 10;
    if (stored.size() < length || stored.at(0) != 'R' || stored.at(length - 1) != ':')
        return 0;
    for (qsizetype i = 1; i < length - 1; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(stored.at(i))))
            return 0;
    return length;
}

} // namespace

QByteArray EncryptForThisRun(const QByteArray &plain)
{
    const RunKey &run = runKey();
    if (plain.isEmpty() || run.key.isEmpty())
        return {};
    return run.mark + EncryptToHexText(plain, run.key);
}

bool IsUnderUserCipherKey(const QByteArray &stored) { return stored.startsWith(UserKeyMark); }

bool IsStoredSecretText(const QByteArray &stored)
{
    const qsizetype mark = IsUnderUserCipherKey(stored) ? qsizetype(std::strlen(UserKeyMark)) : runMarkLength(stored);
    const QByteArray digits = stored.mid(mark);
    if (digits.isEmpty() || digits.size() % 2 != 0)
        return false;
    return std::all_of(digits.cbegin(), digits.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

QByteArray EncryptStoredSecret(const QByteArray &plain, quint32 keyNumber, quint32 builtInNumber,
                               bool *refused)
{
    if (refused)
        *refused = false;
    if (plain.isEmpty())
        return {};
    QString problem;
    const QByteArray key = keyNumber == builtInNumber ? UserCipherKey(true, &problem) : QByteArray();
    if (!problem.isEmpty()) {
        // A user key is set up but cannot be had: the secret is not written
        // at all rather than under the built-in key.
        if (refused)
            *refused = true;
        std::function<void(const QString &)> handler;
        {
            std::lock_guard locker(userKeyLock);
            handler = problemHandler;
        }
        if (handler)
            handler(problem);
        return {};
    }
    if (key.isEmpty())
        return EncryptToHexText(plain, CipherKeyText(keyNumber));
    return UserKeyMark + EncryptToHexText(plain, key);
}

QByteArray DecryptStoredSecret(const QByteArray &stored, quint32 keyNumber)
{
    if (const qsizetype mark = runMarkLength(stored)) {
        // Another run's key is gone with it.
        const RunKey &run = runKey();
        if (run.key.isEmpty() || !stored.startsWith(run.mark))
            return {};
        return DecryptFromHexText(stored.mid(mark), run.key);
    }
    if (!IsUnderUserCipherKey(stored))
        return DecryptFromHexText(stored, CipherKeyText(keyNumber));
    const QByteArray key = UserCipherKey();
    if (key.isEmpty())
        return {};
    return DecryptFromHexText(stored.mid(qsizetype(std::strlen(UserKeyMark))), key);
}

QByteArray CipherKeyText(quint32 keyNumber)
{
    return QByteArray::number(keyNumber, 16).toUpper();
}

QByteArray EncryptCipherBytes(const QByteArray &plain, const QByteArray &keyText)
{
    if (plain.isEmpty())
        return {};
    return ChainedBlowfish(keyText).run(plain, true);
}

QByteArray DecryptCipherBytes(const QByteArray &cipher, const QByteArray &keyText)
{
    if (cipher.isEmpty())
        return {};
    return ChainedBlowfish(keyText).run(cipher, false);
}

QByteArray EncryptToHexText(const QByteArray &plain, const QByteArray &keyText)
{
    const QByteArray cipher = EncryptCipherBytes(plain, keyText);
    return BytesToHexText(cipher.constData(), cipher.size());
}

QByteArray DecryptFromHexText(const QByteArray &hexText, const QByteArray &keyText)
{
    return DecryptCipherBytes(HexTextToBytes(hexText.constData(), hexText.size()), keyText);
}

QString EncryptOptionString(const QString &value, bool *refused)
{
    QByteArray plain = EncodeToCodePage(value, CodePageUTF8);
    const QByteArray stored = EncryptStoredSecret(plain, OptionCipherKey(), DefaultOptionCipherKey, refused);
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return QString::fromLatin1(stored);
}

QString DecryptOptionString(const QString &storedText)
{
    const QByteArray hexText = EncodeToCodePage(storedText, CodePageUTF8);
    QByteArray plain = DecryptStoredSecret(hexText, OptionCipherKey());
    const QString value = DecodeFromCodePage(plain, CodePageUTF8);
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return value;
}

QByteArray BytesToHexText(const void *data, qsizetype count)
{
    if (data == nullptr || count == 0)
        return {};
    const auto *bytes = static_cast<const unsigned char *>(data);
    if (count < 0)
        count = qsizetype(std::strlen(static_cast<const char *>(data)));

    static constexpr char Digits[] = "0123456789ABCDEF";
    QByteArray result(count * 2, Qt::Uninitialized);
    char *out = result.data();
    for (qsizetype i = 0; i < count; ++i) {
        *out++ = Digits[bytes[i] >> 4];
        *out++ = Digits[bytes[i] & 0x0F];
    }
    return result;
}

QByteArray HexTextToBytes(const char *text, qsizetype count)
{
    if (text == nullptr)
        return {};
    if (count < 0)
        count = qsizetype(std::strlen(text));

    const auto *digits = reinterpret_cast<const unsigned char *>(text);
    QByteArray result((count + 1) / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < result.size(); ++i) {
        const int high = hexDigitValue(digits[2 * i]);
        const int low = 2 * i + 1 < count ? hexDigitValue(digits[2 * i + 1]) : 0;
        result[i] = char(static_cast<unsigned char>(high * 16 + low));
    }
    return result;
}

QString StringToMD5Hex(const QString &text)
{
    QByteArray units(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), units.data());
    return QString::fromLatin1(AnsiStringToMD5Hex(units));
}

QByteArray AnsiStringToMD5Hex(const QByteArray &text)
{
    unsigned char md5[Md5Size];
    if (!digest(EVP_md5(), text.constData(), text.size(), md5, Md5Size))
        return {};
    return BytesToHexText(md5, Md5Size);
}
