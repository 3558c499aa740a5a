// The crash-report dialog: the report text, read-only, with a button that
// copies it to the clipboard.
#pragma once

#include <QString>

// Shows the dialog modally (through ExecModalDialog) for the report and
// returns when it is closed. Main thread only.
void ShowCrashErrorDialog(const QString &report);
