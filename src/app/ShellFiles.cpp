#include "ShellFiles.h"

#include "LinkFilter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace {

// Files the desktop would run rather than show.
bool isProgram(const QFileInfo &info)
{
    if (info.isDir())
        return false;
    if (info.isExecutable())
        return true;
    static const char *const programTypes[] = {
        "application/x-executable",        "application/x-sharedlib",       "application/x-pie-executable",
        "application/x-shellscript",       "application/x-desktop",         "application/x-ms-dos-executable",
        "application/x-msdownload",        "application/x-ms-shortcut",     "application/vnd.appimage",
        "application/x-perl",              "text/x-python",                 "text/x-python3",
        "application/x-python-code",       "application/x-java-archive",    "application/vnd.debian.binary-package",
        "application/x-rpm",               "application/x-msi",             "application/x-bat",
        "application/x-csh",               "application/x-ruby",            "application/javascript",
    };
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const char *name : programTypes)
        if (type.inherits(QString::fromLatin1(name)))
            return true;
    return false;
}

QString webLinkOpener;

// The opener hands the address to a browser and normally ends at once; one
// that ends with an error found none ("no method available"), although it
// started. Still running after the wait, it is starting a browser itself:
// it goes on, and the address counts as opened.
constexpr int OpenerWaitMs = 2000;

bool openWithOpener(const QString &program, const QUrl &url)
{
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(OpenerWaitMs)) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(OpenerWaitMs)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}

bool openNow(const QUrl &url)
{
    if (!webLinkOpener.isEmpty() && !url.isLocalFile()) {
        const QString program = QStandardPaths::findExecutable(webLinkOpener);
        if (!program.isEmpty())
            return openWithOpener(program, url);
    }
    return QDesktopServices::openUrl(url);
}

// False when the desktop said it could open nothing (no browser, no viewer);
// from another thread the request is only queued, and counts as made.
bool openOnMainThread(const QUrl &url)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        return openNow(url);
    QMetaObject::invokeMethod(application, [url] { openNow(url); }, Qt::QueuedConnection);
    return true;
}

} // namespace

void SetWebLinkOpener(const QString &program)
{
    webLinkOpener = program;
}

bool ShellExecuteFile(QWidget *owner, const QString &file, const QString &parameters, const QString &directory,
                      int showCommand)
{
    Q_UNUSED(owner);
    Q_UNUSED(parameters);
    Q_UNUSED(showCommand);
    if (file.trimmed().isEmpty())
        return false;
    const QUrl asLink(file, QUrl::StrictMode);
    if (asLink.isValid() && asLink.scheme().size() > 1) {
        if (asLink.isLocalFile())
            return ShellExecuteFile(owner, asLink.toLocalFile(), QString(), QString(), showCommand);
        const zplatform::LinkVerdict verdict = zplatform::CheckLink(file, zplatform::LinkKinds::WebOnly);
        if (!verdict.allowed)
            return false;
        return openOnMainThread(verdict.url);
    }
    const QString path = QDir::isAbsolutePath(file) || directory.isEmpty() ? file : QDir(directory).filePath(file);
    const QFileInfo info(path);
    if (!info.exists() || isProgram(info))
        return false;
    return openOnMainThread(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void SplitFileNameExtension(const QString &fileName, QString &name, QString &extension)
{
    qsizetype at = fileName.size() - 1;
    while (at >= 0) {
        const QChar c = fileName.at(at);
        if (c == u'.' || c == u'\\' || c == u'/' || c == u':')
            break;
        --at;
    }
    if (at >= 0 && fileName.at(at) == u'.') {
        name = fileName.left(at);
        extension = fileName.mid(at);
    } else {
        name = fileName;
        extension.clear();
    }
}
