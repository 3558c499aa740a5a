// The workspace window's help command that runs what the program already
// has (the update check), and the table of its commands whose feature is
// not built yet: those stay in the menus, disabled.
#pragma once

#include <functional>

class TChartsWorkspaceDesignForm;

// Connects the commands to the window's actions and disables the ones not
// built yet, once per window.
void ConnectWorkspaceWindowCommands(TChartsWorkspaceDesignForm *window);

// The update dialog's check for the window's "Check For Updates" command.
// The shell registers it, since the dialog lives above this folder; without
// one the command is disabled.
using TWorkspaceUpdateCheck = std::function<void(TChartsWorkspaceDesignForm *window)>;
void SetWorkspaceUpdateCheck(TWorkspaceUpdateCheck check);

// The Help menu's windows, which also live above this folder: the manual
// ("acHelp"), the feature tour ("acWhatsNew") and the about box ("acAbout").
// The shell registers a handler per command name; a command without one
// stays disabled. Register before the windows are created.
using TWorkspaceCommand = std::function<void(TChartsWorkspaceDesignForm *window)>;
void SetWorkspaceHelpCommand(const char *actionName, TWorkspaceCommand command);
