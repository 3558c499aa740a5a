// Two small services by which work outside the main thread talks to the
// windows safely: the password prompt the core library reaches when a
// connection needs passwords that are not stored, and the bracket around a
// window's background operation that must not be interrupted (opening a
// workspace or a designer; reloading, undoing, saving or closing a
// workspace).
#pragma once

class QObject;

// Any thread; waits for the main thread. generalInfo is the core library's
// handle of the connection's general information, passwordInfos its handle
// of the vector of password requests. False at once, without a window, when
// either is nil (or no thread centre exists); otherwise the password dialog
// runs modally on the main thread and the answer is true when the user
// confirmed it. The typed values travel in the requests.
bool AskPasswordCallback(void *generalInfo, void *passwordInfos);
// The same, in the form the core library's calls take as their callback.
unsigned char AskPasswordCallbackForCore(void *generalInfo, void *passwordInfos);

// Any thread; each waits for the main thread (on the main thread it runs at
// once). Begin puts a window (a top-level widget) into the critical list,
// once however often it is called; End takes it out, whatever number of
// Begins came before. Any other object is ignored.
void BeginCriticalThreadOpen(QObject *AOwner);
void EndCriticalThreadOpen(QObject *AOwner);
// Main thread. True while the window is inside the bracket: it then refuses
// to close and defers reloads. False for any other object and for nil.
bool IsCriticalThreadOpen(QObject *AOwner);
