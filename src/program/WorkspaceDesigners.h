// Registers the designers of workspace objects (data source, chart,
// dashboard) as the factory every workspace window opens them with.
#pragma once

class TDVWorkspace;
class TChartsWorkspaceDesignForm;

void RegisterWorkspaceDesigners();
// Sends the charts library's workspace events of the window's context to
// the window's active dashboard designer, and opens the links it reports.
void BindWorkspaceEvents(TDVWorkspace &workspace, TChartsWorkspaceDesignForm *window);
