/*
 * Tells libpatchy about the product, feed and proxy through function variables that hold usable
 * entries only while the library is loaded. The routines that call an entry therefore test the
 * load status first and return without a call when the load has not succeeded. Settings text is
 * turned into UTF-8 on the way. Product setup and the pending install take the folder and package
 * name from the same two helpers, so both mean the same file.
 */
#include "libpatchy.h"

#include "CodePage.h"
#include "Localization.h"
#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#define ZLOADER_NAMESPACE patchy
#define ZLOADER_ENTRIES "PatchyEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libpatchy, "libpatchy.so", Localization::rsLibpatchyFunctionCannotBeLinked)

namespace {

// The product as the updater knows it.
constexpr char ProductCode[] = "pf";
constexpr char EditionLetter[] = "f";
constexpr char LanguageCode[] = "en";
constexpr qint32 VersionMajor = 3;
constexpr qint32 VersionMinor = 0;
constexpr qint32 VersionRelease = 8;

bool patchyUsable() { return LibpatchyLibrary().status() == zplatform::LoadStatusLoaded; }

// Returns a temporary: its constData() pointer is valid only until the end of the full expression,
// which is why the calls below encode inside their argument lists.
QByteArray utf8(const QString &text) { return EncodeToCodePage(text, CodePageUTF8); }

} // namespace

void *BindLibpatchyEntry(qint32 ordinal)
{
    return LibpatchyLibrary().bindOrdinal(static_cast<quint16>(ordinal & 0xFFFF));
}

ZPLATFORM_DEFINE_LOADER_ROUTINES(Libpatchy, patchy)

QString ObtainUpdaterFolder(const UpdaterSettings &settings)
{
    QString folder = QDir::toNativeSeparators(QDir::cleanPath(settings.applicationDataFolder));
    // The length test keeps a folder that is nothing but a separator, so "/" stays "/" and does
    // not become empty.
    while (folder.size() > 1 && folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folder;
}

QString ObtainUpdatePackageName()
{
    return QStringLiteral("plotforge") + QStringLiteral("3") + QStringLiteral("_en") + QStringLiteral("_x64") +
           QStringLiteral("_update.zip");
}

void UpdaterSetupProduct(const UpdaterSettings &settings)
{
    if (!patchyUsable())
        return;
    patchy::updateSetupProduct(ProductCode, EditionLetter, LanguageCode, 0, VersionMajor, VersionMinor,
                               VersionRelease, utf8(settings.autoSkipVersion).constData(),
                               utf8(ObtainUpdaterFolder(settings)).constData(),
                               utf8(ObtainUpdatePackageName()).constData());
    UpdaterSetFeed(settings.feedAddress, settings.publicKey);
}

void UpdaterSetFeed(const QString &feedAddress, const QString &publicKey)
{
    if (!patchyUsable())
        return;
    // Blanks around the address are dropped; the key goes through with its spacing and line ends
    // unchanged.
    patchy::updateSetFeed(utf8(feedAddress.trimmed()).constData(), utf8(publicKey).constData());
}

void UpdaterApplyProxySettings(const UpdaterSettings &settings)
{
    if (!patchyUsable())
        return;
    // Any proxy type but HTTP is reported as SOCKS5.
    const char *proxyType = settings.proxyType != 0 ? "SOCKS5" : "HTTP";
    // The password is already encrypted bytes, so it skips the UTF-8 step that the host and user
    // name need.
    patchy::updateSetProxy(settings.useProxy ? 1 : 0, proxyType, utf8(settings.proxyHost).constData(),
                           settings.proxyPort, utf8(settings.proxyUserName).constData(),
                           settings.encryptedProxyPassword.constData());
    patchy::updateSetVerifyCACertificate(settings.verifyCA ? 1 : 0);
}

bool InstallPendingUpdate(const UpdaterSettings &settings)
{
    if (!patchyUsable())
        return false;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Ends in a separator, unlike the updater folder: a program at /opt/app/tool gives
    // "/opt/app/".
    const QString programFolder = QDir::toNativeSeparators(program.absolutePath()) + QDir::separator();
    const QString updaterFolder = ObtainUpdaterFolder(settings);
    const QString packageName = ObtainUpdatePackageName();
    if (!QFileInfo::exists(QDir(updaterFolder).filePath(packageName)))
        return false;
    // Sets feed and key before the install call, so the install does not depend on
    // UpdaterSetupProduct having run earlier.
    UpdaterSetFeed(settings.feedAddress, settings.publicKey);
    return patchy::updateInstallPending(utf8(updaterFolder).constData(), utf8(packageName).constData(),
                                        utf8(programFolder).constData(), utf8(program.fileName()).constData()) != 0;
}

void UpdaterAfterQuit()
{
    if (!patchyUsable())
        return;
    patchy::updateAfterQuit();
}
