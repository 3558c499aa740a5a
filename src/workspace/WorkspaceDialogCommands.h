// The workspace window's dialog commands for new objects: "New Data Source"
// (the add-data-source dialog), "New Chart", "New Dashboard" and "New
// Parameter", and the parameter dialog of the window's other callers. Each shows
// its dialog modally with the hourglass cursor and frees it afterwards,
// whatever the result; the new object reaches the window through the core
// library's notifications.
#pragma once

class QWidget;
class TChartsWorkspaceDesignForm;

// Connects the commands to the window's actions, once per window.
void ConnectWorkspaceDialogCommands(TChartsWorkspaceDesignForm *window);

// The parameter dialog over the window's form service: a new parameter for
// nil, else that parameter; forPresentation edits its current value only.
// Nothing without a form service.
void ShowWorkspaceParameterDialog(TChartsWorkspaceDesignForm *window, void *parameter, bool forPresentation);
// The same over any workspace form service, owned by owner.
void ShowParameterDialog(QWidget *owner, void *formService, void *parameter, bool forPresentation);

// The data source a new chart starts from: the selected data source of the
// object list when that tab is active, the data source of an active data-source
// or chart designer, else the workspace's first data source.
void *ProposedDataSourceForNewChart(TChartsWorkspaceDesignForm *window);
