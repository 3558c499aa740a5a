#include "OtherInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dirent.h>
#include <unistd.h>

#include <memory>

namespace {

// The target of a symbolic link, made absolute against the link's folder;
// empty when path is no link or cannot be read. One system call: the scan
// reads one link per process of the machine while the first window waits.
QString linkTarget(const QByteArray &path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(path.constData(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    const QString target = QFile::decodeName(QByteArray(buffer, static_cast<qsizetype>(length)));
    if (QDir::isAbsolutePath(target))
        return target;
    return QDir::cleanPath(QFileInfo(QFile::decodeName(path)).absolutePath() + QLatin1Char('/') + target);
}

} // namespace

bool IsOtherInstanceRunningIn(const QString &procRoot, qint64 ownPid, const QString &ownPath)
{
    const QString ownName = QFileInfo(ownPath).fileName();
    const QByteArray root = QFile::encodeName(procRoot);
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(root.constData()), ::closedir);
    if (!folder)
        return false;
    // In the order the folder lists them: the answer is the same whichever
    // process is met first. An entry that is no folder has no "exe" inside.
    while (const dirent *entry = ::readdir(folder.get())) {
        const QByteArray name(entry->d_name);
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid || pid == ownPid)
            continue;
        // A process we may not query has no readable link: it does not count.
        const QString target = linkTarget(root + '/' + name + "/exe");
        if (target.isEmpty())
            continue;
        if (QFileInfo(target).fileName() == ownName && target.compare(ownPath, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool IsOtherInstanceRunning()
{
    const QString ownPath = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (ownPath.isEmpty())
        return false;
    return IsOtherInstanceRunningIn(QStringLiteral("/proc"), QCoreApplication::applicationPid(), ownPath);
}
