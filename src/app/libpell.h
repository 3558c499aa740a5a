// The usage-statistics library libpell: its module, its load status, one
// typed variable per entry (bound by ordinal), and the routines by which
// start-up, shut-down and the program block feed it.
#pragma once

#include "RuntimeLoader.h"

#include "ZAbi.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#define ZLOADER_NAMESPACE pell
#define ZLOADER_ENTRIES "PellEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// Loads libpell (unloading it first) and binds its entries in list order.
// Failures are shown in an error box; LibpellLoadStatus tells what happened.
// Frees libpell when loaded; the status becomes 0 and the variables nil.
ZPLATFORM_DECLARE_LOADER(Libpell)

// The events of the application itself (sender nil).
inline constexpr char EventAppLaunch[] = "Event:App:Launch";
inline constexpr char EventAppLaunchCompleted[] = "Event:App:LaunchCompleted";
inline constexpr char EventAppQuit[] = "Event:App:Quit";
inline constexpr char EventAppQuitCompleted[] = "Event:App:QuitCompleted";

// The entry with this ordinal; a missing one sets status 2 and throws
// "Libpell function cannot be linked".
void *BindLibpellEntry(qint32 ordinal);

// The option values the statistics settings and properties are made of. The
// options code fills it from the options record.
struct StatSettings {
    // The application data folder ("RootPath").
    QString applicationDataFolder;
    bool verifyCA = true;          // "ZelmoraVerifyCA"
    bool useProxy = false;         // "ZelmoraUseProxy"
    int proxyType = 0;             // "ZelmoraProxyType" as its ordinal; 0 is HTTP
    QString proxyHost;             // "ZelmoraProxyHost"
    qint32 proxyPort = 0;          // "ZelmoraProxyPort"
    QString proxyUserName;         // "ZelmoraProxyUsername"
    // The proxy password as the in-house libraries take it: the stored option
    // decrypted with DecryptOptionString, encoded to UTF-8 and encrypted by the
    // core library's encryptStr (an empty password too goes through it).
    QByteArray encryptedProxyPassword;
    QString uiLanguageCode = QStringLiteral("EN"); // the user-interface language option
    bool darkTheme = false;        // "ZelmoraTheme" is themeDark
    int startupOption = 0;         // "StartupOption"
    bool aiAssistantShow = true;   // "AIAssistantShow"
    bool aiAssistantEnable = false; // "AIAssistantEnable"
};

// The routines below do nothing unless libpell is loaded with every entry
// bound (status 3), so that no unbound entry is ever called.

// statSetProperty with the value as UTF-8.
void StatSetStringProperty(void *propertySet, const char *key, const QString &value);
// statSetProperty with the value in decimal, a minus sign for negative values.
void StatSetIntegerProperty(void *propertySet, const char *key, qint32 value);
// statInitialize, then the event "Event:App:Launch".
void StatSendLaunchEvent();
// The event "Event:App:QuitCompleted", then statFinalize.
void StatSendQuitCompletedEvent();
// statSendEvent (sender, eventName, 0, 0): sender is the window that records
// the event, nil for the application's own events. A window's event whose
// name ends in ":OpenForm" is preceded by statFormOpened, one ending in
// ":CloseForm" followed by statFormClosed.
void StatSendEvent(void *sender, const char *eventName);
// statSetShareUsageData: whether the user shares usage data.
void StatSetShareUsageData(bool share);
// Hands libpell its settings, then the application's properties.
void StatSetupProperties(const StatSettings &settings);

// The kernel's version as major.minor.build, or "Unknown".
QString ObtainOSVersionText();
QString ObtainOSArchText();
// The application data folder joined with "stats", ending in a delimiter.
QString ObtainStatisticsFolder(const StatSettings &settings);
