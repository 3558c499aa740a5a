// The program block: decides what this process does once the services are
// up, and runs the message loop of an interactive start.
#pragma once

#include <QStringList>

// Runs the block; the process exit code (0 after a normal or an early end,
// ExitRunningCopyNotAnswering when the parameters could not be handed over).
int ApplicationMain();

// The whole run once the application object exists: the units start in
// order, the program block runs, and the units end in reverse order. The
// process exit code.
int RunZelmoraProgram();

// Looks for a running copy of the program (one that shows its workspace
// window) and, when send is true and one was found, hands it this process's
// parameters. Answers whether one was found. A copy that holds the channel
// but gives no answer within HandOverWaitMs counts as found, and so does one
// that answered but did not take the parameters; notAnswering then says so.
bool HandOverToRunningInstance(bool send);
bool HandOverToRunningInstance(bool send, const QStringList &parameters, bool *notAnswering = nullptr);

// How long a second copy waits for the running one, per question.
inline constexpr int HandOverWaitMs = 5000;
// The exit code of a second copy whose running copy did not answer.
inline constexpr int ExitRunningCopyNotAnswering = 3;

// Says that the running copy does not answer, and answers the exit code.
int ReportRunningCopyNotAnswering();

// Routes the workspace files that another copy hands over to the window
// that takes them (the current window brings the file's window forward, or
// opens it).
void RouteHandedOverWorkspaceFiles();

// Starts the program's own file anew and ends this run.
void RestartApplication();

// The link given after "-uri", kept for the whole run.
extern QString ProgramURI;
