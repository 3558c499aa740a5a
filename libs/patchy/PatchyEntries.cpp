// libpatchy: the updater. It knows the product, the connection settings and
// the update feed the program hands it. A check asks the feed for its newest
// release; a download fetches the package that check named and keeps it only
// when its signature verifies with the update key; the next start installs
// a waiting package after verifying it again. Without a feed nothing is
// asked and nothing is fetched.
// What the feed answers is read in UpdateFeed.h.
#include "PatchyAbi.h"
#include "UserFolders.h"
#include "PackageSignature.h"
#include "UpdateFeed.h"
#include "UpdateTransfer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <atomic>
#include <mutex>
#include <string>

#define ZENTRY(position, ordinal, result, name, params) extern "C" result patchy_##name params;
#include "PatchyEntries.inc"
#undef ZENTRY

namespace {

struct Product {
    std::string code;
    std::string edition;
    std::string language;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t release = 0;
    std::string skippedVersion;
    std::string updaterFolder;
    std::string packageFileName;
};

// The settings a feed's connection would use. The password stays as the
// core library encrypted it and is never written anywhere.
struct Connection {
    bool useProxy = false;
    std::string proxyType;
    std::string host;
    std::int32_t port = 0;
    std::string userName;
    std::string encryptedPassword;
    bool verifyCA = true;
};

using patchy_internal::readRelease;
using patchy_internal::Release;

struct State {
    std::mutex lock;
    Product product;
    Connection connection;
    std::string feedAddress;
    std::string publicKey;
    Release release;
    // The texts of the last check's answer, owned here.
    std::string message;
    std::string packageAddress;
    // The running download's fraction; read without the lock.
    std::atomic<double> progress{0.0};
};

// The feed's answer is a few hundred bytes; anything near this is not one.
constexpr std::size_t MaxFeedAnswer = 1 << 20;
constexpr std::uint64_t MaxPackageSize = std::uint64_t(2) << 30;
const char SignatureSuffix[] = ".sig";
const char PartialSuffix[] = ".part";

State &state()
{
    static State instance;
    return instance;
}

std::string text(const char *value) { return value ? std::string(value) : std::string(); }

template <class Work> void guarded(Work work)
{
    try {
        work();
    } catch (...) {
    }
}

patchy_internal::TransferSettings transferSettings(const Connection &connection)
{
    patchy_internal::TransferSettings settings;
    settings.useProxy = connection.useProxy;
    settings.socks5 = connection.proxyType == "SOCKS5";
    settings.proxyHost = connection.host;
    settings.proxyPort = connection.port;
    settings.verifyCA = connection.verifyCA;
    return settings;
}

TUpdaterError errorOf(patchy_internal::TransferOutcome outcome)
{
    using patchy_internal::TransferOutcome;
    switch (outcome) {
    case TransferOutcome::Done: return UpdaterNoError;
    case TransferOutcome::StartFailed: return UpdaterHTTPInitializationError;
    case TransferOutcome::ConnectFailed: return UpdaterHTTPStartError;
    case TransferOutcome::TransferFailed: return UpdaterConnectionError;
    case TransferOutcome::FileFailed: return UpdaterFileError;
    }
    return UpdaterUnknownError;
}

std::string joinPath(const std::string &folder, const std::string &name)
{
    return QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(name)).toStdString();
}

} // namespace

extern "C" {

void patchy_updateReserved0() {}

void patchy_updateSetupProduct(const char *productCode, const char *editionLetter, const char *languageCode,
                               std::uint8_t, std::int32_t major, std::int32_t minor, std::int32_t release,
                               const char *skippedVersion, const char *updaterFolder,
                               const char *packageFileName)
{
    guarded([&] {
        State &s = state();
        std::lock_guard locker(s.lock);
        s.product = Product{text(productCode), text(editionLetter), text(languageCode), major, minor, release,
                            text(skippedVersion), text(updaterFolder), text(packageFileName)};
    });
}

void patchy_updateSetProxy(ZBool useProxy, const char *proxyType, const char *host, std::int32_t port,
                           const char *userName, const char *encryptedPassword)
{
    guarded([&] {
        State &s = state();
        std::lock_guard locker(s.lock);
        s.connection.useProxy = useProxy != 0;
        s.connection.proxyType = text(proxyType);
        s.connection.host = text(host);
        s.connection.port = port;
        s.connection.userName = text(userName);
        s.connection.encryptedPassword = text(encryptedPassword);
    });
}

void patchy_updateSetVerifyCACertificate(ZBool verify)
{
    State &s = state();
    std::lock_guard locker(s.lock);
    s.connection.verifyCA = verify != 0;
}

double patchy_updateProgress() { return state().progress.load(); }

void patchy_updateSetFeed(const char *feedAddress, const char *publicKey)
{
    guarded([&] {
        State &s = state();
        std::lock_guard locker(s.lock);
        s.feedAddress = text(feedAddress);
        s.publicKey = text(publicKey);
    });
}

TUpdaterError patchy_updateCheck(ZBool, std::int32_t *major, std::int32_t *minor, std::int32_t *revision,
                                 const char **message, const char **packageAddress)
{
    State &s = state();
    std::unique_lock locker(s.lock);
    s.message.clear();
    s.packageAddress.clear();
    std::int32_t foundMajor = s.product.major, foundMinor = s.product.minor, foundRevision = s.product.release;
    TUpdaterError result = UpdaterNoError;
    // Without a feed the newest release known is the one running.
    if (!s.feedAddress.empty()) {
        const std::string feed = s.feedAddress;
        const patchy_internal::TransferSettings settings = transferSettings(s.connection);
        locker.unlock();
        patchy_internal::TransferResult answer;
        guarded([&] { answer = patchy_internal::GetText(feed, settings, MaxFeedAnswer); });
        Release release;
        std::string answerMessage;
        result = errorOf(answer.outcome);
        if (result == UpdaterNoError && answer.httpStatus >= 400) {
            result = UpdaterServerError;
            answerMessage = "HTTP " + std::to_string(answer.httpStatus);
        } else if (result == UpdaterNoError &&
                   !readRelease(feed, answer.body, foundMajor, foundMinor, foundRevision, answerMessage, release)) {
            result = UpdaterServerError;
        }
        locker.lock();
        s.message = answerMessage;
        if (result == UpdaterNoError) {
            s.release = release;
            s.packageAddress = release.packageAddress;
        } else {
            s.release = {};
        }
    }
    if (major)
        *major = result == UpdaterNoError ? foundMajor : 0;
    if (minor)
        *minor = result == UpdaterNoError ? foundMinor : 0;
    if (revision)
        *revision = result == UpdaterNoError ? foundRevision : 0;
    if (message)
        *message = s.message.c_str();
    if (packageAddress)
        *packageAddress = s.packageAddress.c_str();
    return result;
}

// Only the package that the last check found is fetched; it is kept only when
// its signature verifies with the update key.
TUpdaterError patchy_updateDownload(const char *packageAddress)
{
    State &s = state();
    std::unique_lock locker(s.lock);
    const Release release = s.release;
    const std::string folder = s.product.updaterFolder;
    const std::string packageName = s.product.packageFileName;
    const std::string key = s.publicKey;
    const patchy_internal::TransferSettings settings = transferSettings(s.connection);
    locker.unlock();
    if (release.packageAddress.empty() || text(packageAddress) != release.packageAddress)
        return UpdaterConnectionError;
    if (folder.empty() || packageName.empty() || !zabi::makeUserFolders(folder))
        return UpdaterFileError;
    const std::string package = joinPath(folder, packageName);
    const std::string partial = package + PartialSuffix;
    s.progress.store(0.0);
    patchy_internal::TransferResult answer;
    guarded([&] { answer = patchy_internal::GetFile(release.packageAddress, settings, partial, s.progress,
                                                    MaxPackageSize); });
    TUpdaterError result = errorOf(answer.outcome);
    if (result == UpdaterNoError && answer.httpStatus >= 400) {
        result = UpdaterServerError;
        locker.lock();
        s.message = "HTTP " + std::to_string(answer.httpStatus);
        locker.unlock();
    }
    if (result == UpdaterNoError && !patchy_internal::VerifyFileSignature(partial, release.signature, key))
        result = UpdaterSignatureError;
    if (result != UpdaterNoError) {
        QFile::remove(QString::fromStdString(partial));
        return result;
    }
    QFile::remove(QString::fromStdString(package));
    QFile signatureFile(QString::fromStdString(package + SignatureSuffix));
    if (!QFile::rename(QString::fromStdString(partial), QString::fromStdString(package)) ||
        !signatureFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        signatureFile.write(QByteArray::fromStdString(patchy_internal::EncodeBase64(release.signature))) < 0) {
        QFile::remove(QString::fromStdString(partial));
        QFile::remove(QString::fromStdString(package));
        return UpdaterFileError;
    }
    s.progress.store(1.0);
    return UpdaterNoError;
}

// No update was installed, so nothing waits for the program to end.
void patchy_updateAfterQuit() {}

// A waiting package is installed only when the signature stored beside it
// verifies with the update key; a refused package is left where it is. The
// package is a zip archive unpacked over the program's folder, after which
// the program is started anew and this run ends.
ZBool patchy_updateInstallPending(const char *updaterFolder, const char *packageFileName, const char *programFolder,
                                  const char *programFileName)
{
    ZBool installed = 0;
    guarded([&] {
        State &s = state();
        std::string key;
        {
            std::lock_guard locker(s.lock);
            key = s.publicKey;
        }
        const std::string package = joinPath(text(updaterFolder), text(packageFileName));
        QFile signatureFile(QString::fromStdString(package + SignatureSuffix));
        std::string signature;
        if (!signatureFile.open(QIODevice::ReadOnly) ||
            !patchy_internal::DecodeBase64(signatureFile.readAll().toStdString(), signature) ||
            !patchy_internal::VerifyFileSignature(package, signature, key))
            return;
        signatureFile.close();
        const QString target = QString::fromStdString(text(programFolder));
        if (QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-q"),
                                                        QString::fromStdString(package), QStringLiteral("-d"),
                                                        target}) != 0)
            return;
        QFile::remove(QString::fromStdString(package));
        signatureFile.remove();
        installed = QProcess::startDetached(QDir(target).filePath(QString::fromStdString(text(programFileName))), {})
                        ? 1
                        : 0;
    });
    return installed;
}

} // extern "C"

namespace {

const ZEntryRow rows[] = {
#define ZENTRY(position, ordinal, result, name, params) \
    ZABI_TABLE_ROW(patchy_, position, ordinal, result, name, params)
#include "PatchyEntries.inc"
#undef ZENTRY
};

} // namespace

ZABI_EXPORT_ENTRY_TABLE(rows)
