#include "OracleClient.h"

#include <QDir>
#include <QFileInfo>

QString OracleClientPath;
QStringList OracleClientLibraries;

const char *const OracleClientFileName = "libclntsh.so";

namespace {

QString fileName() { return QString::fromLatin1(OracleClientFileName); }

// Blanks and control characters, the way a hand-edited variable picks them up.
QString trimmedPiece(const QString &piece)
{
    qsizetype from = 0, to = piece.size();
    while (from < to && piece.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && piece.at(to - 1).unicode() <= 0x20)
        --to;
    return piece.mid(from, to - from);
}

bool isAbsolute(const QString &folder) { return folder.startsWith(QLatin1Char('/')); }

// The sub-folders of `root` matching `pattern`, in name order.
QStringList matchingFolders(const QString &root, const QString &pattern)
{
    QStringList folders;
    const QDir dir(root);
    for (const QString &name : dir.entryList({pattern}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders << dir.filePath(name);
    return folders;
}

// The system's Oracle folders that exist: an installed client's
// /usr/lib/oracle/<version>/client64/lib and unpacked Instant Clients in
// /opt/oracle/instantclient*.
QStringList systemFolders()
{
    QStringList folders;
    for (const QString &version : matchingFolders(QStringLiteral("/usr/lib/oracle"), QStringLiteral("*"))) {
        const QString lib = version + QStringLiteral("/client64/lib");
        if (QFileInfo(lib).isDir())
            folders << lib;
    }
    folders << matchingFolders(QStringLiteral("/opt/oracle"), QStringLiteral("instantclient*"));
    return folders;
}

} // namespace

QString ReadPathVariable() { return qEnvironmentVariable("LD_LIBRARY_PATH"); }

QStringList OracleClientSearchFolders()
{
    QStringList folders;
    const QString home = trimmedPiece(qEnvironmentVariable("ORACLE_HOME"));
    if (isAbsolute(home))
        folders << QDir::cleanPath(home + QStringLiteral("/lib"));
    for (const QString &rawPiece : ReadPathVariable().split(QLatin1Char(':'))) {
        QString piece = trimmedPiece(rawPiece);
        if (piece.size() > 1 && piece.endsWith(QLatin1Char('/')))
            piece.chop(1);
        // An empty or relative piece would name the working folder or a
        // folder below it: skipped.
        if (isAbsolute(piece))
            folders << piece;
    }
    return folders;
}

void FindOracleClientLibraries()
{
    OracleClientLibraries.clear();
    for (const QString &folder : OracleClientSearchFolders()) {
        const QString candidate = folder == QLatin1String("/") ? folder + fileName()
                                                               : folder + QLatin1Char('/') + fileName();
        if (QFileInfo(candidate).isFile())
            OracleClientLibraries << candidate;
    }
    for (const QString &folder : systemFolders())
        SearchOracleClientFiles(folder);
}

void SearchOracleClientFiles(const QString &folder)
{
    const QDir dir(folder);
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // Unsorted: the order in which the system lists the folder.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            if (!entry.isSymLink() && !entry.isHidden())
                SearchOracleClientFiles(prefix + entry.fileName());
        } else if (entry.fileName() == fileName() && entry.isFile()) {
            OracleClientLibraries << prefix + entry.fileName();
        }
    }
}

bool IsOracleClientLibraryLoaded() { return false; }
