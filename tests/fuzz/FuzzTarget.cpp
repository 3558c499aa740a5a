// The registry of targets, the scratch folder and the failure report shared
// by the replay program and the fuzzer builds.
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "FuzzRegistry.h"

namespace zelmora::fuzz {

std::vector<Target> &targets()
{
    static std::vector<Target> all;
    return all;
}

bool registerTarget(const char *name, std::size_t maxBytes, TargetFunction function)
{
    targets().push_back({name, maxBytes, function});
    return true;
}

int &failureCount()
{
    static int count = 0;
    return count;
}

const char *&currentInput()
{
    static const char *path = "";
    return path;
}

void fail(const char *target, const char *message)
{
    std::fprintf(stderr, "%s: %s (input: %s)\n", target, message, currentInput());
    std::fflush(stderr);
#if defined(ZELMORA_FUZZ_LIBFUZZER)
    std::abort();
#else
    ++failureCount();
#endif
}

QString scratchFolder()
{
    // Kept until the process ends; the readers may hold files open there.
    static std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    return folder->isValid() ? folder->path() : QDir::tempPath();
}

QString writeScratchFile(const char *suffix, const std::uint8_t *data, std::size_t size)
{
    const QString path = scratchFolder() + QStringLiteral("/input") + QString::fromUtf8(suffix);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(reinterpret_cast<const char *>(data), qint64(size));
        file.close();
    }
    return path;
}

void prepareProcess()
{
    // Readers may keep settings or recents: they go to a folder of the
    // run's own, never the user's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray home = QDir::cleanPath(scratchFolder()).toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qunsetenv("ZELMORA_SETTINGS_DIR");
}

} // namespace zelmora::fuzz
