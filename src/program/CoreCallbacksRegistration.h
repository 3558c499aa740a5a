// Hands the core library the program's callback table, once, right after
// start-up and before the program block runs.
#pragma once

// Plugs the windows the table shows into the services beneath them, hands
// the table to the core library (skipped when start-up ended before its
// registerCallbacks entry was bound), and lets the diagram-view library
// translate through the same routine as the core library. Main thread; runs
// also after a start-up that ended early.
void RegisterCoreCallbacks();
