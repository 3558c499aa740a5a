#include "OtherInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool IsOtherInstanceRunningIn(const QString &procRoot, qint64 ownPid, const QString &ownPath)
{
    const QString ownName = QFileInfo(ownPath).fileName();
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid == ownPid)
            continue;
        // A process we may not query has no readable link: it does not count.
        const QString target = QFileInfo(procRoot + QLatin1Char('/') + entry + QStringLiteral("/exe")).symLinkTarget();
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
