// The workspace window's keyboard-shortcut sheet (Help > "Keyboard
// Shortcuts", Ctrl+Shift+/): the sheet the core library gives for the
// window followed by the window's commands that have a shortcut, grouped by
// their category. When the active tab holds a designer with a sheet of its
// own, that designer's sheet shows instead.
//
// Main thread only.
#pragma once

#include "ShortCutOverlay.h"

class QAction;
class QWidget;
class TChartsWorkspaceDesignForm;
class TWorkspaceActions;

// The sheet of the window's commands: one section per category.
TShortCutSheet WorkspaceShortCutSheet(const TWorkspaceActions *actions, void *formService);

// Runs ACommand on Ctrl+Shift+/ anywhere in the window: the keyboard reports
// the key as "?" on many layouts, which the command's own key sequence does
// not match.
void WatchShortCutSheetKey(QWidget *window, QAction *command);

// Shows the sheet over the window (built on the first use, then reused).
void ShowWorkspaceShortCutSheet(TChartsWorkspaceDesignForm *window);
