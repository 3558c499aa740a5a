// The connections the user marked to open by themselves when the program
// starts ("auto connect" in their settings).
#pragma once

namespace korlib::dbtree {

// Starts opening every connection of the local project whose active
// settings are marked to connect automatically, each on the fetch worker,
// which lists its databases and posts "ServerObjectListFetched" (a failure
// is shown as any other). Answers how many were started.
int openAutoConnections(const void *context);

} // namespace korlib::dbtree
