// Whether the application is ending. Work that reaches the main thread from
// other threads (message boxes the core library asks for, say) looks at it so
// that nothing is shown once the message loop is over.
#pragma once

// True once the application's message loop has ended (or was never there: no
// application object exists, or it is being destroyed), or after
// SetApplicationTerminated(true). Any thread.
bool ApplicationTerminated();

// Marks the application as ending, or not. The end of the message loop marks
// it by itself; tests use this to play the ending.
void SetApplicationTerminated(bool terminated);
