// The updater library libpatchy: its module, its load status, one typed
// variable per entry (bound by ordinal), and the routines by which the
// program block tells it about the product and the proxy, hands it a waiting
// package and tells it when the message loop has ended.
#pragma once

#include "RuntimeLoader.h"

#include "PatchyAbi.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#define ZLOADER_NAMESPACE patchy
#define ZLOADER_ENTRIES "PatchyEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// Loads libpatchy (unloading it first) and binds its entries in list order.
// Failures are shown in an error box; LibpatchyLoadStatus tells what happened.
// Frees libpatchy when loaded; the status becomes 0 and the variables nil.
ZPLATFORM_DECLARE_LOADER(Libpatchy)

// The entry with this ordinal; a missing one sets status 2 and throws
// "libpatchy function cannot be linked".
void *BindLibpatchyEntry(qint32 ordinal);

// The option values the updater is told. The options code fills it from the
// options record.
struct UpdaterSettings {
    // The application data folder ("RootPath").
    QString applicationDataFolder;
    // "AutoSkipVersion" of the key "Software\Brevandt\ZelmoraPlotforge\Update";
    // empty when the key or the value is missing (the key is never created).
    QString autoSkipVersion;
    bool useProxy = false;    // "ZelmoraUseProxy"
    int proxyType = 0;        // "ZelmoraProxyType" as its ordinal; 0 is HTTP
    QString proxyHost;        // "ZelmoraProxyHost"
    qint32 proxyPort = 0;     // "ZelmoraProxyPort"
    QString proxyUserName;    // "ZelmoraProxyUsername"
    // The proxy password as the in-house libraries take it: the stored option
    // decrypted with DecryptOptionString, encoded to UTF-8 and encrypted by the
    // core library's encryptStr.
    QByteArray encryptedProxyPassword;
    bool verifyCA = true;     // "ZelmoraVerifyCA"
    // "FeedURL" and "PublicKey" of the key "Software\Brevandt\ZelmoraPlotforge\Update":
    // the update feed's address and the PEM public key that packages must be
    // signed with. Empty when not set: then nothing is checked or installed.
    QString feedAddress;
    QString publicKey;
};

// The application data folder without a trailing delimiter.
QString ObtainUpdaterFolder(const UpdaterSettings &settings);
// "plotforge3_en_x64_update.zip".
QString ObtainUpdatePackageName();

// The routines below do nothing (InstallPendingUpdate answers false) unless
// libpatchy is loaded with every entry bound (status 3).

// Tells the updater the product, the skipped version, the folder and the
// package name.
void UpdaterSetupProduct(const UpdaterSettings &settings);
// Tells the updater the feed and the update key (the setup above does it
// with the settings' values; the update dialog again before each check).
void UpdaterSetFeed(const QString &feedAddress, const QString &publicKey);
// Tells the updater the proxy and whether to verify server certificates.
void UpdaterApplyProxySettings(const UpdaterSettings &settings);
// When the update package waits in the updater folder, hands it to the
// updater; true means the updater has taken over and the program must end.
bool InstallPendingUpdate(const UpdaterSettings &settings);
// Tells the updater that the message loop has ended.
void UpdaterAfterQuit();
