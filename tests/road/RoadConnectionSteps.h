// The road's steps through the connection editor: a workspace connection
// whose password the user did not keep (it connects, and after reopening it
// is stored nowhere), and an edit of a connection that the user cancels
// (the connection opens again and the program still quits without a box).
#pragma once

class TChartsWorkspaceDesignForm;

namespace road {

// First start, before the workspace is saved: a new data source on a new
// PostgreSQL connection of the workspace to the test server, its password
// typed with "Save password" unticked; Test Connection succeeds. Without a
// test server (ZELMORA_TEST_PG_HOST unset) the step says so and passes.
bool SessionPasswordConnection(TChartsWorkspaceDesignForm *window);

// Second start: that connection keeps no password, and no file the program
// wrote holds it.
bool SessionPasswordNotKept(TChartsWorkspaceDesignForm *window);

// Second start: the first data source's connection opened, then Edit
// Connection, "Close & Edit" and Cancel in the editor: the connection opens
// again. The quit that follows must ask nothing.
bool CancelledConnectionEdit(TChartsWorkspaceDesignForm *window);

} // namespace road
