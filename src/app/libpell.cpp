/*
 * Feeds libpell with settings, application properties and events, all as key and text pairs or
 * event names. Calls go through function variables filled at load time, so the public routines
 * that use them check the load status first. A property set is obtained from the library, filled
 * by the setter helpers and then handed back in one call. StatSendLaunchEvent initializes the
 * library and StatSendQuitCompletedEvent finalizes it, so other events belong between the two.
 */
#include "libpell.h"

#include "Localization.h"
#include "ProductInfo.h"

#include "CodePage.h"
#include "RuntimeLibrary.h"

#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>

#define ZLOADER_NAMESPACE pell
#define ZLOADER_ENTRIES "PellEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libpell, "libpell.so", Localization::rsLibpellFunctionCannotBeLinked)

namespace {

bool pellUsable() { return LibpellLibrary().status() == zplatform::LoadStatusLoaded; }

const char *yesNo(bool value) { return value ? "Y" : "N"; }

// Any proxy type but HTTP is reported as SOCKS5.
const char *proxyTypeText(int proxyType) { return proxyType != 0 ? "SOCKS5" : "HTTP"; }

// A value outside 0 to 2 gives null, which tells the caller to leave the property out.
const char *startupStyleText(int startupOption)
{
    switch (startupOption) {
    case 0:
        return "ObjectsTab";
    case 1:
        return "Continue";
    case 2:
        return "SpecificTabs";
    default:
        return nullptr;
    }
}

// Makes no status check of its own, so the caller must have passed pellUsable first. The bytes go
// to the library as they are, without encoding.
void setText(void *set, const char *key, const char *value) { pell::statSetProperty(set, key, value); }

} // namespace

void *BindLibpellEntry(qint32 ordinal) { return LibpellLibrary().bindOrdinal(static_cast<quint16>(ordinal & 0xFFFF)); }

ZPLATFORM_DEFINE_LOADER_ROUTINES(Libpell, pell)

void StatSetStringProperty(void *propertySet, const char *key, const QString &value)
{
    if (!pellUsable())
        return;
    // The encoded bytes live until this call returns; keeping the pointer in a variable would
    // leave it dangling.
    pell::statSetProperty(propertySet, key, EncodeToCodePage(value, CodePageUTF8).constData());
}

void StatSetIntegerProperty(void *propertySet, const char *key, qint32 value)
{
    if (!pellUsable())
        return;
    pell::statSetProperty(propertySet, key, QByteArray::number(value).constData());
}

void StatSendLaunchEvent()
{
    if (!pellUsable())
        return;
    // Initialization comes before the launch event, the first one sent here.
    pell::statInitialize();
    pell::statSendEvent(nullptr, EventAppLaunch, 0, 0);
}

void StatSendQuitCompletedEvent()
{
    if (!pellUsable())
        return;
    // The event must go out before statFinalize, which ends the library's work.
    pell::statSendEvent(nullptr, EventAppQuitCompleted, 0, 0);
    pell::statFinalize(0);
}

void StatSetShareUsageData(bool share)
{
    if (!pellUsable())
        return;
    pell::statSetShareUsageData(share ? 1 : 0);
}

void StatSendEvent(void *sender, const char *eventName)
{
    // A null name sends nothing, so the suffix tests below always have text to look at.
    if (!pellUsable() || !eventName)
        return;
    // A window's own open and close events carry its open and close counts
    // with them: the form is counted open before its "OpenForm" event and
    // closed after its "CloseForm" event.
    const QByteArrayView name(eventName);
    if (name.endsWith(":OpenForm"))
        pell::statFormOpened(sender);
    pell::statSendEvent(sender, eventName, 0, 0);
    if (name.endsWith(":CloseForm"))
        pell::statFormClosed(sender);
}

void StatSetupProperties(const StatSettings &settings)
{
    if (!pellUsable())
        return;

    // The first set carries connection settings and the storage folder, and is applied before the
    // second set with the application's properties is obtained.
    void *h = pell::statObtainPropertySet();
    StatSetStringProperty(h, "DBDir", ObtainStatisticsFolder(settings));
    setText(h, "VerifyCACertificate", yesNo(settings.verifyCA));
    setText(h, "UseProxy", yesNo(settings.useProxy));
    setText(h, "ProxyType", proxyTypeText(settings.proxyType));
    StatSetStringProperty(h, "ProxyHost", settings.proxyHost);
    StatSetIntegerProperty(h, "ProxyPort", settings.proxyPort);
    StatSetStringProperty(h, "ProxyUserName", settings.proxyUserName);
    // Already encrypted bytes, so the value goes through setText and not through the encoding
    // setter.
    setText(h, "ProxyPassword", settings.encryptedProxyPassword.constData());
    pell::statApplySettings(h);

    void *p = pell::statObtainPropertySet();
    StatSetStringProperty(p, "OS:Platform", QStringLiteral(
#if defined(Q_OS_WIN)
                                                "Windows"
#else
                                                "Linux"
#endif
                                                ));
    StatSetStringProperty(p, "OS:Ver", ObtainOSVersionText());
    StatSetStringProperty(p, "OS:Arch", ObtainOSArchText());
    setText(p, "App:Arch", "x64");
    setText(p, "App:Name", ProductTitle.toUtf8().constData());
    setText(p, "App:Product", "BI");
    setText(p, "App:ProductLine", ProductLineName.toUtf8().constData());
    setText(p, "App:Lite", "N");
    StatSetIntegerProperty(p, "App:Ver_Major", ProductVersionMajor);
    StatSetIntegerProperty(p, "App:Ver_Minor", ProductVersionMinor);
    StatSetIntegerProperty(p, "App:Ver_Release", ProductVersionRelease);
    // This is the default language of the program, while "Option:Language" below is the user's
    // choice in upper case, so "en" is sent as "EN".
    setText(p, "App:Language", LanguageIDToCode(DefaultLanguageID()).toUtf8().constData());
    StatSetStringProperty(p, "Option:Language", settings.uiLanguageCode.toUpper());
    setText(p, "Option:DarkMode", yesNo(settings.darkTheme));
    // With an unknown start-up option the property is not set at all, rather than set to an empty
    // text.
    if (const char *style = startupStyleText(settings.startupOption))
        setText(p, "Option:StartupStyle", style);
    setText(p, "Option:ShowAI", yesNo(settings.aiAssistantShow));
    setText(p, "Option:EnableAI", yesNo(settings.aiAssistantEnable));
    pell::statSetApplicationProperties(nullptr, p, 1);
}

QString ObtainOSVersionText()
{
    // The kernel's release, e.g. "6.1.0-18-amd64": its leading numbers.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = numbers.match(QSysInfo::kernelVersion());
    // A release that does not begin with two numbers joined by a dot has no usable version.
    if (!match.hasMatch())
        return QStringLiteral("Unknown");
    // The third number is optional in the pattern and counts as 0 when absent: "5.15-generic"
    // gives "5.15.0", and "6.1.0-18-amd64" gives "6.1.0".
    const QString build = match.captured(3).isEmpty() ? QStringLiteral("0") : match.captured(3);
    return match.captured(1) + QLatin1Char('.') + match.captured(2) + QLatin1Char('.') + build;
}

QString ObtainOSArchText() { return QStringLiteral("x64"); }

QString ObtainStatisticsFolder(const StatSettings &settings)
{
    // cleanPath removes doubled and trailing slashes, so the closing one is added after it:
    // "/home/u/" gives "/home/u/stats/".
    return QDir::toNativeSeparators(QDir::cleanPath(settings.applicationDataFolder + QStringLiteral("/stats")) +
                                    QLatin1Char('/'));
}
