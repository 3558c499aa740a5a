// libpatchy: the updater. It knows the product and the connection settings
// the program hands it; no update feed is configured, so a check never finds
// a release, nothing is downloaded and no package is ever installed.
#include "PatchyAbi.h"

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

struct State {
    std::mutex lock;
    Product product;
    Connection connection;
    // The texts of the last check's answer, owned here.
    std::string message;
    std::string packageAddress;
};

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

// Nothing is ever being downloaded.
double patchy_updateProgress() { return 0.0; }

TUpdaterError patchy_updateCheck(ZBool, std::int32_t *major, std::int32_t *minor, std::int32_t *revision,
                                 const char **message, const char **packageAddress)
{
    State &s = state();
    std::lock_guard locker(s.lock);
    // No feed: the newest release known is the one running.
    s.message.clear();
    s.packageAddress.clear();
    if (major)
        *major = s.product.major;
    if (minor)
        *minor = s.product.minor;
    if (revision)
        *revision = s.product.release;
    if (message)
        *message = s.message.c_str();
    if (packageAddress)
        *packageAddress = s.packageAddress.c_str();
    return UpdaterNoError;
}

// Only a package that a check found is ever fetched, and no check finds one.
TUpdaterError patchy_updateDownload(const char *) { return UpdaterConnectionError; }

// No update was installed, so nothing waits for the program to end.
void patchy_updateAfterQuit() {}

// A waiting package is installed only when its SHA-256 equals the hash that
// the check which found it recorded. No check has found one, so no hash is
// recorded and every package is refused; the file is left where it is.
ZBool patchy_updateInstallPending(const char *, const char *, const char *, const char *) { return 0; }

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
