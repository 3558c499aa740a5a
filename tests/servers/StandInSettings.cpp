/*
 * Makes the folder first, then points the environment variable and the cipher's key file at it; on
 * failure both stay as they were.
 */
#include "StandInSettings.h"

#include "ZelmoraCipher.h"

#include <QDir>

#include <cstdio>

bool UseStandInSettingsFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty()) {
        std::fprintf(stderr, "The settings folder must not be empty.\n");
        return false;
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "The settings folder %s could not be made.\n", qPrintable(folder));
        return false;
    }
    // Made absolute so that a later change of working directory does not move either path.
    const QString absolute = QDir(folder).absolutePath();
    qputenv("ZELMORA_SETTINGS_DIR", absolute.toLocal8Bit());
    SetUserCipherKeyFile(absolute + QLatin1Char('/') + QLatin1String(UserKeyFileName));
    return true;
}
