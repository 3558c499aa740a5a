// Opening files, folders and web links through the desktop, and the split
// of a file name into name and extension. Free functions without state;
// any thread (the desktop call itself is made on the main thread).
#pragma once

#include <QString>

class QWidget;

// Opens file with the desktop's default handler: a web link (http or https
// with a host), a folder, or a document. file may be relative to directory.
// A program (a file the system would run: executable, script, desktop
// entry, package) is never started, and parameters are never passed on, so
// a path that reaches here from a file or another process cannot run
// anything. A failure is silent, as for the shell; the answer says whether
// the desktop took the request (false when it has nothing to open it with;
// a request from another thread is only queued, and answers true). owner and showCommand are the caller's window and
// the window state wished for; the desktop decides both.
bool ShellExecuteFile(QWidget *owner, const QString &file, const QString &parameters, const QString &directory,
                      int showCommand);

// Web links go to program (looked up on PATH, "xdg-open" for the program
// itself) instead of the desktop services, which count an opener that
// started as a success; the opener's exit code tells whether it found a
// browser. A link waits at most two seconds for it. Empty (the default):
// the desktop services, and their URL handlers, decide. Main thread only.
void SetWebLinkOpener(const QString &program);

// name: the text before the last "." that comes after every "\", "/" and
// ":"; extension: from that "." on, dot included. Without such a dot the
// name is the whole text and the extension empty, so a dot in a folder's
// name starts no extension.
void SplitFileNameExtension(const QString &fileName, QString &name, QString &extension);
