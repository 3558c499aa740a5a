// The help viewer: every window asks for help by keyword (its help keyword,
// such as "228", or "GettingStarted.html"), and this viewer opens the manual
// "bi.pdf" of the program's folder at the page of the chapter that the
// keyword names in the desktop's PDF reader.
//
// The reader is started with an argument vector, never through a command
// string: with a page argument for the readers that take one, otherwise
// the file is handed to the desktop as a file URL and opens at the reader's
// own first page. A missing manual is reported in a message box.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;
class TChartsWorkspaceDesignForm;

// The readers whose page argument is known; others open the manual without
// a page.
enum class TPDFReaderKind { None, Evince, Okular };

// A program and its arguments.
struct TPDFReaderCommand {
    QString Program;
    QStringList Arguments;
};

class TPDFHelp
{
public:
    static QString GetViewerName();
    // The page a help keyword opens: the first page of the manual's chapter
    // that names the keyword, 1 for a keyword that no chapter names.
    static int PageOfKeyword(const QString &AKeyword);
    // The manual's path: "bi.pdf" in the folder of the program's executable.
    static QString ManualPath();
    // The kind of reader a desktop entry or program name belongs to.
    static TPDFReaderKind ReaderKindOf(const QString &ADesktopEntry);
    // The command that opens the manual at the page with a reader of that
    // kind; an empty program for the kind None.
    static TPDFReaderCommand ReaderCommand(TPDFReaderKind AKind, const QString &AReaderProgram,
                                           const QString &AManual, int APage);
    // Opens the manual at the keyword's page; false (after a message) when
    // the manual or a way to open it is missing.
    static bool ShowHelp(const QString &AKeyword);
};

// What the viewer asks of the desktop. Every member has a default; a test
// may put others in place (an empty member restores that default).
struct TPDFHelpDesktop {
    // The folder of the program's executable.
    std::function<QString()> ProgramFolder;
    // The desktop entry of the default application for PDF files.
    std::function<QString()> DefaultReaderEntry;
    // The full path of a program found on the search path, empty if none.
    std::function<QString(const QString &AProgram)> FindProgram;
    // Starts a program detached; whether it started.
    std::function<bool(const TPDFReaderCommand &ACommand)> Start;
    // Hands a file URL to the desktop; whether it was taken.
    std::function<bool(const QUrl &AUrl)> OpenUrl;
};
void SetPDFHelpDesktop(const TPDFHelpDesktop &ADesktop);
// The desktop put in place last (empty members stand for their defaults).
TPDFHelpDesktop PDFHelpDesktop();

// Main thread. Shows the manual's page for the help keyword of the nearest
// window around the widget (the default keyword when none has one).
void ShowHelpForWindow(QWidget *AWindow);
// The workspace window's Help: the page of its active designer, or the
// window's own page on its start screen.
void ShowWorkspaceWindowHelp(TChartsWorkspaceDesignForm *AWindow);
// Installs F1 for every window of the application: it asks for the help of
// the window around the focused widget, so that a designer inside the
// workspace window opens its own page. Once, after the application object
// exists.
void InstallPDFHelp();
