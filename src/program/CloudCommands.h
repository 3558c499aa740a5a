// The workspace window's ways into the cloud manager.
#pragma once

// File > Open > Cloud Workspace opens "Manage Cloud" while no cloud is
// signed in (and, until the cloud workspace chooser exists, also while one
// is).
void RegisterCloudCommands();
