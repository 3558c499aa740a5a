/*
 * Opens the PDF manual at the page that belongs to a window. F1 reaches ShowHelpForWindow through
 * an application-wide event filter; the keyword found around the widget becomes a page number, and
 * the desktop's default PDF reader is started there if its kind is known. Everything that touches
 * the system goes through the callables of TPDFHelpDesktop, which SetPDFHelpDesktop can replace
 * one by one. InstallPDFHelp has to run after the application object exists.
 */
#include "PDFHelp.h"

#include "BaseForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "WorkspaceDesignerTabs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString ManualFileName = QStringLiteral("bi.pdf");

// The page of the manual that each help keyword opens, as the build laid the
// manual out: the chapters run on from one another, so a keyword names a
// chapter rather than a fixed page.
struct TManualIndexEntry {
    const char *Keyword;
    // Counted from 1, the first page of the file, not the number printed on the page.
    int Page;
};
constexpr TManualIndexEntry ManualIndex[] = {
#include "ManualIndex.inc"
};
const QString DefaultHelpKeyword = QStringLiteral("GettingStarted.html");

// Holds only what SetPDFHelpDesktop set; desktop() supplies the members left empty.
TPDFHelpDesktop replaced;

// Asks for the desktop entry that handles PDF files, for example org.gnome.Evince.desktop. The
// call blocks for up to three seconds. A missing tool, a timeout or a crash gives an empty string,
// which ends in opening the manual without a page.
QString defaultReaderEntry()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                            QStringLiteral("application/pdf")});
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

TPDFHelpDesktop desktop()
{
    // Works on a copy, so the defaults never enter replaced and a later replacement takes effect
    // on the next call.
    TPDFHelpDesktop d = replaced;
    if (!d.ProgramFolder)
        d.ProgramFolder = [] { return QCoreApplication::applicationDirPath(); };
    if (!d.DefaultReaderEntry)
        d.DefaultReaderEntry = defaultReaderEntry;
    if (!d.FindProgram)
        d.FindProgram = [](const QString &program) { return QStandardPaths::findExecutable(program); };
    if (!d.Start)
        d.Start = [](const TPDFReaderCommand &command) {
            // Detached, so the reader outlives this application; true means it was started, not
            // that the page is showing.
            return QProcess::startDetached(command.Program, command.Arguments, QFileInfo(command.Program).path());
        };
    if (!d.OpenUrl)
        d.OpenUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return d;
}

// The program of a reader kind, as it is called on the search path.
QString programOfKind(TPDFReaderKind kind)
{
    switch (kind) {
    case TPDFReaderKind::Evince: return QStringLiteral("evince");
    case TPDFReaderKind::Okular: return QStringLiteral("okular");
    case TPDFReaderKind::None: break;
    }
    return {};
}

// The keyword of the nearest window around the widget: a designer inside
// the workspace window answers before the workspace window does.
QString keywordOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        // The nearest form ends the walk even when its keyword is empty, so an outer window's
        // keyword is not used in its place.
        if (const auto *form = qobject_cast<TBaseForm *>(w))
            return form->HelpKeyword().isEmpty() ? DefaultHelpKeyword : form->HelpKeyword();
        const QString own = w->property(TBaseForm::HelpKeywordProperty).toString();
        if (!own.isEmpty())
            return own;
    }
    return DefaultHelpKeyword;
}

// F1 anywhere in the application asks for the active window's page; with
// Ctrl held it shows no help and goes on as an ordinary key.
class THelpKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Key presses also pass through objects that are not widgets, such as the native window.
        // Skipping them keeps the cast below valid and the help from opening twice.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && !(key->modifiers() & Qt::ControlModifier)) {
            ShowHelpForWindow(static_cast<QWidget *>(watched));
            // Consumes the key; otherwise it could travel on to the parent widgets and open the
            // help again for each.
            return true;
        }
        return false;
    }
};

} // namespace

void SetPDFHelpDesktop(const TPDFHelpDesktop &ADesktop) { replaced = ADesktop; }

TPDFHelpDesktop PDFHelpDesktop() { return replaced; }

QString TPDFHelp::GetViewerName() { return QStringLiteral("Zelmora PDF HelpViewer"); }

int TPDFHelp::PageOfKeyword(const QString &AKeyword)
{
    // The comparison is case-sensitive and the first match wins; an unknown keyword opens page 1.
    for (const TManualIndexEntry &entry : ManualIndex)
        if (AKeyword == QLatin1String(entry.Keyword))
            return entry.Page;
    return 1;
}

QString TPDFHelp::ManualPath() { return QDir(desktop().ProgramFolder()).filePath(ManualFileName); }

// A part of the name is enough, in any letter case, so org.kde.okular.desktop counts as Okular. An
// empty entry gives None.
TPDFReaderKind TPDFHelp::ReaderKindOf(const QString &ADesktopEntry)
{
    const QString entry = ADesktopEntry.toLower();
    if (entry.contains(QLatin1String("evince")))
        return TPDFReaderKind::Evince;
    if (entry.contains(QLatin1String("okular")))
        return TPDFReaderKind::Okular;
    return TPDFReaderKind::None;
}

TPDFReaderCommand TPDFHelp::ReaderCommand(TPDFReaderKind AKind, const QString &AReaderProgram,
                                          const QString &AManual, int APage)
{
    const QString page = QString::number(APage);
    switch (AKind) {
    case TPDFReaderKind::Evince:
        // The -- ends the options, so a path beginning with a dash is still read as a file. The
        // arguments go as a list without a shell, so spaces need no quoting.
        return {AReaderProgram, {QStringLiteral("--page-index=") + page, QStringLiteral("--"), AManual}};
    case TPDFReaderKind::Okular:
        return {AReaderProgram, {QStringLiteral("-p"), page, QStringLiteral("--"), AManual}};
    case TPDFReaderKind::None: break;
    }
    return {};
}

bool TPDFHelp::ShowHelp(const QString &AKeyword)
{
    const TPDFHelpDesktop d = desktop();
    const QString manual = ManualPath();
    // Checked first, so that a missing manual gets its own message and no reader is started for
    // it.
    if (!QFileInfo(manual).isFile()) {
        ShowMessageWithIcon(Localization::rsHelpManualMissing.arg(QDir::toNativeSeparators(manual)), IconWarning);
        return false;
    }
    const int page = PageOfKeyword(AKeyword);
    const TPDFReaderKind kind = ReaderKindOf(d.DefaultReaderEntry());
    if (kind != TPDFReaderKind::None) {
        const QString program = d.FindProgram(programOfKind(kind));
        if (!program.isEmpty() && d.Start(ReaderCommand(kind, program, manual, page)))
            return true;
    }
    // Reached when the reader is unknown, not found or fails to start. The page is lost on this
    // way, as the address names only the file.
    if (d.OpenUrl(QUrl::fromLocalFile(manual)))
        return true;
    ShowMessageWithIcon(Localization::rsHelpNoReader.arg(QDir::toNativeSeparators(manual)), IconWarning);
    return false;
}

void ShowHelpForWindow(QWidget *AWindow) { TPDFHelp::ShowHelp(keywordOf(AWindow)); }

void ShowWorkspaceWindowHelp(TChartsWorkspaceDesignForm *AWindow)
{
    // The start screen has no designer to ask. Without tabs, a designer or its widget, the window
    // itself supplies the keyword.
    TWorkspaceDesignerTabs *tabs = AWindow->IsStartScreenShown() ? nullptr : AWindow->DesignerTabs();
    IWorkspaceDesigner *designer = tabs ? tabs->TabDesigner(tabs->ActiveTab()) : nullptr;
    ShowHelpForWindow(designer && designer->DesignerWidget() ? designer->DesignerWidget() : AWindow);
}

void InstallPDFHelp()
{
    static THelpKeyFilter *filter = nullptr;
    // A second call does nothing, since two filters are not wanted for one key. Without an
    // application the pointer stays null, so a later call can still install the filter, which qApp
    // then owns as its parent.
    if (filter || !qApp)
        return;
    filter = new THelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}
