// Registers the designers of workspace objects (data source, chart,
// dashboard) as the factory every workspace window opens them with.
#pragma once

void RegisterWorkspaceDesigners();
