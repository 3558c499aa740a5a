#include "FileTypes.h"
#include "UserFolders.h"

#include "ProductInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const char *const DesktopGroup = "[Desktop Entry]";

QString dataHome()
{
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString programPathOr(const QString &programPath)
{
    return programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath;
}

// The MIME type a workspace extension is known by.
QString mimeTypeOf(const QString &extension)
{
    return QStringLiteral("application/x-zelmora-") + extension.mid(1).toLower();
}

// One argument of an Exec line: quoted, with the characters that are special
// inside quotes escaped, then escaped again as a desktop-entry string value.
// A path with a line break cannot be written as one line: empty.
QString execArgument(const QString &path)
{
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
        return QString();
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

// A desktop entry kept line by line, so that lines and groups we do not
// write stay as they are.
class TDesktopEntryFile {
public:
    explicit TDesktopEntryFile(QString path) : FPath(std::move(path))
    {
        QFile file(FPath);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            FLines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        while (!FLines.isEmpty() && FLines.last().isEmpty())
            FLines.removeLast();
        if (groupRange().first < 0)
            FLines.prepend(QString::fromLatin1(DesktopGroup));
    }

    bool hasValue(const QString &key) const { return indexOf(key) >= 0; }

    void setValue(const QString &key, const QString &value, bool onlyWhenMissing = false)
    {
        const int index = indexOf(key);
        if (index >= 0) {
            if (!onlyWhenMissing)
                FLines[index] = key + QLatin1Char('=') + value;
            return;
        }
        FLines.insert(groupRange().second, key + QLatin1Char('=') + value);
    }

    bool save() const
    {
        if (!zabi::makeUserFolders(QFile::encodeName(QFileInfo(FPath).absolutePath()).toStdString()))
            return false;
        QSaveFile file(FPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !zabi::keepForOwnerOnly(file.handle()))
            return false;
        file.write(FLines.join(QLatin1Char('\n')).toUtf8() + '\n');
        return file.commit();
    }

private:
    // The first line of the group and the line after its last one.
    std::pair<int, int> groupRange() const
    {
        int first = -1;
        for (int i = 0; i < FLines.size(); ++i) {
            const QString line = FLines.at(i).trimmed();
            if (first < 0) {
                if (line == QLatin1String(DesktopGroup))
                    first = i;
            } else if (line.startsWith(QLatin1Char('['))) {
                return {first, i};
            }
        }
        return {first, first < 0 ? -1 : int(FLines.size())};
    }

    int indexOf(const QString &key) const
    {
        const auto [first, end] = groupRange();
        for (int i = first + 1; first >= 0 && i < end; ++i) {
            const QString line = FLines.at(i);
            const int equals = line.indexOf(QLatin1Char('='));
            if (equals > 0 && line.left(equals).trimmed() == key)
                return i;
        }
        return -1;
    }

    QString FPath;
    QStringList FLines;
};

// The desktop-file id of a protocol: '+' is not allowed in one.
QString protocolId(const QString &protocol)
{
    QString id = protocol;
    id.replace(QLatin1Char('+'), QLatin1Char('-'));
    return id;
}

} // namespace

QString ObtainProgramFileName()
{
    return QStringLiteral("ZelmoraBI%1").arg(ProductVersionMajor);
}

QString ObtainFriendlyAppName()
{
    return QStringLiteral("Zelmora BI %1").arg(ProductVersionMajor);
}

QStringList ZelmoraURLProtocols()
{
    return {QStringLiteral("zelmora"), QStringLiteral("zelmora+biworkspace"), QStringLiteral("zelmorabi")};
}

QString OpenWithEntryPath()
{
    return dataHome() + QStringLiteral("/applications/") + ObtainProgramFileName() + QStringLiteral(".desktop");
}

QString URLProtocolEntryPath(const QString &protocol)
{
    return dataHome() + QStringLiteral("/applications/") + ObtainProgramFileName() + QStringLiteral("-url-") +
           protocolId(protocol) + QStringLiteral(".desktop");
}

QString WorkspaceMimePackagePath()
{
    return dataHome() + QStringLiteral("/mime/packages/") + ObtainProgramFileName() + QStringLiteral(".xml");
}

bool RegisterOpenWithApplication(bool overwrite, const QString &programPath)
{
    if (ObtainProgramFileName().isEmpty() || ObtainFriendlyAppName().isEmpty())
        return false;
    const QString command = execArgument(programPathOr(programPath));
    TDesktopEntryFile entry(OpenWithEntryPath());
    entry.setValue(QStringLiteral("Type"), QStringLiteral("Application"));
    entry.setValue(QStringLiteral("Name"), ObtainFriendlyAppName());
    if (!command.isEmpty())
        entry.setValue(QStringLiteral("Exec"), command + QStringLiteral(" %f"), !overwrite);
    entry.setValue(QStringLiteral("MimeType"),
                   mimeTypeOf(QStringLiteral(".zbi")) + QLatin1Char(';') + mimeTypeOf(QStringLiteral(".zcharts")) +
                       QLatin1Char(';'));
    // Every part is tried even when one fails.
    bool written = entry.save();
    written = RegisterOpenWithExtension(QStringLiteral(".zbi")) && written;
    written = RegisterOpenWithExtension(QStringLiteral(".zcharts")) && written;
    return written;
}

bool RegisterOpenWithExtension(const QString &extension)
{
    // The package names every workspace type; an extension that is not in it
    // yet is added, one that is stays as the user may have changed it.
    const QString path = WorkspaceMimePackagePath();
    QString text;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly | QIODevice::Text))
        text = QString::fromUtf8(existing.readAll());
    existing.close();
    const QString type = mimeTypeOf(extension);
    if (text.contains(QStringLiteral("type=\"") + type + QLatin1Char('"')))
        return true;
    if (!text.contains(QStringLiteral("</mime-info>")))
        text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                              "</mime-info>\n");
    const QString block = QStringLiteral("  <mime-type type=\"%1\">\n    <comment>%2 workspace</comment>\n"
                                         "    <glob pattern=\"*%3\"/>\n  </mime-type>\n")
                              .arg(type, ObtainFriendlyAppName(), extension.toLower());
    text.insert(text.lastIndexOf(QStringLiteral("</mime-info>")), block);
    if (!zabi::makeUserFolders(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !zabi::keepForOwnerOnly(file.handle()))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool RegisterURLProtocols(bool overwrite, const QString &programPath)
{
    bool written = true;
    for (const QString &protocol : ZelmoraURLProtocols())
        written = RegisterURLProtocol(overwrite, protocol, programPath) && written;
    return written;
}

bool RegisterURLProtocol(bool overwrite, const QString &protocol, const QString &programPath)
{
    const QString command = execArgument(programPathOr(programPath));
    TDesktopEntryFile entry(URLProtocolEntryPath(protocol));
    entry.setValue(QStringLiteral("Type"), QStringLiteral("Application"));
    entry.setValue(QStringLiteral("Name"), QStringLiteral("URL:") + protocol);
    entry.setValue(QStringLiteral("NoDisplay"), QStringLiteral("true"));
    entry.setValue(QStringLiteral("MimeType"), QStringLiteral("x-scheme-handler/") + protocol + QLatin1Char(';'));
    if (!command.isEmpty())
        entry.setValue(QStringLiteral("Exec"), command + QStringLiteral(" -uri %u"), !overwrite);
    return entry.save();
}

bool RefreshMimeDatabase()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty())
        return false;
    QProcess process;
    process.start(tool, {dataHome() + QStringLiteral("/mime")});
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}
