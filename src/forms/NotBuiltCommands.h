// Commands whose feature the program does not have yet, and commands that
// only run another window's command.
//
// A command that is not built yet stays where its window shows it, but
// disabled, and stays disabled whatever the window's own menu updates or
// enable/disable bookmarks later ask of it: nothing a user can choose is
// left enabled without doing its work. Each window keeps its list of such
// commands in one table beside the code that builds its actions.
//
// Main thread only.
#pragma once

#include <QString>

class QAction;

// Disables action for good and marks it as one whose feature is missing.
void MarkCommandNotBuilt(QAction *action);
bool IsCommandNotBuilt(const QAction *action);

// Marks action as running the hosting window's command named targetName
// (a designer's Help runs its workspace window's Help), so that it can be
// told whether that command is live; empty when action runs its own.
void MarkForwardedCommand(QAction *action, const QString &targetName);
QString ForwardedCommandTarget(const QAction *action);
