// The project and connection pickers: a TZelmoraComboBox filled with the
// object tree of the context in tree order (signed-in clouds, their
// projects and, for connections, each project's connections, then the
// user's own). Each level is ordered by the objects' own comparison on a
// copy of its list: the shared lists keep the order others rely on. Main
// thread only; one list is locked at a time while it is read.
#pragma once

#include "ThreadList.h"

#include <QList>

#include <functional>

class TCMBase;
class TCMCloud;
class TCMContext;
class TCMServer;
class TZelmoraComboBox;

// The registered wrappers of a shared list, in the objects' own order; the
// list itself stays as it is (it is locked while it is read).
QList<TCMBase *> SortedWrappers(TThreadList<void *> &list);
// The signed-in clouds of the context, in their own order.
QList<TCMCloud *> SignedInClouds(TCMContext *context);
// The wrapper of the context that holds the cloud accounts and the local
// project, the one the navigator shows; nil without the core library.
TCMContext *ApplicationContext();
// A cloud account's projects, read from the list the navigator shows, in
// their own order: what the pickers offer and the account page counts.
QList<TCMBase *> CloudProjects(TCMCloud *cloud);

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
