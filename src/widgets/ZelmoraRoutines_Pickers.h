// The project and connection pickers: a TZelmoraComboBox filled with the
// object tree of the context in tree order (signed-in clouds, their
// projects and, for connections, each project's connections, then the
// user's own). Each level is ordered by the objects' own comparison on a
// copy of its list: the shared lists keep the order others rely on. Main
// thread only; one list is locked at a time while it is read.
#pragma once

#include <functional>

class TCMContext;
class TCMServer;
class TZelmoraComboBox;

using TServerFilter = std::function<bool(TCMServer *server)>;

// Projects to choose from: "Workspace Connections" (the local project) when
// includeLocalProject, then each signed-in cloud with its projects. Empty
// when the local project is asked for and there is none.
void ZelmoraComboBoxSetupCMProjects(TZelmoraComboBox *comboBox, TCMContext *context, bool includeLocalProject);
// Connections to choose from (those the filter accepts; all without one),
// below their signed-in clouds and projects, then the local ones, under "My
// Connections" only when a cloud is signed in. Clouds and projects without
// such a connection are left out.
void ZelmoraComboBoxSetupCMServers(TZelmoraComboBox *comboBox, TCMContext *context, const TServerFilter &filter);
