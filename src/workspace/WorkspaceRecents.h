// The recent workspaces of the workspace window's File menu: the list comes
// from the hub (registered by the program, which knows it), and the two
// commands on it, opening an entry through the core library's jump and
// clearing the list, run on worker threads.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class TChartsWorkspaceDesignForm;

// The cached name and core handle of each recent workspace, in list order.
using TWorkspaceRecentListSource = std::function<QList<QPair<QString, void *>>()>;
void SetWorkspaceRecentListSource(TWorkspaceRecentListSource source);
// How an entry opens; without one the core library is asked to jump to the
// handle.
using TWorkspaceRecentOpener = std::function<void(TChartsWorkspaceDesignForm *window, void *handle)>;
void SetWorkspaceRecentOpener(TWorkspaceRecentOpener opener);
// Empty without a source.
QList<QPair<QString, void *>> WorkspaceRecentList();

// Connects the open-recent entries and "Clear History" of the window.
void ConnectWorkspaceRecentCommands(TChartsWorkspaceDesignForm *window);
