// Whether another copy of this very program file runs: the main window asks
// at its first showing, and only goes on to the automatic update check when
// none does. A copy of the program installed in another folder does not
// count.
#pragma once

#include <QString>

bool IsOtherInstanceRunning();

// The same over a process table: procRoot holds one folder per process id
// with an "exe" link to its program file (as /proc has). A process counts
// when it is not ownPid, its program's file name equals ownPath's exactly
// and its full path equals ownPath without regard to letter case.
bool IsOtherInstanceRunningIn(const QString &procRoot, qint64 ownPid, const QString &ownPath);
