// Bringing the program's services up before the program block runs, and
// down again after it has ended.
#pragma once

#include <QtGlobal>

// The core library's context; nil unless start-up made it and the library
// confirmed it.
extern void *CoreContextHandle;
// True only when every client-library check passed.
extern bool ClientLibrariesFound;
// The interface version the context is made for.
extern qint32 CoreContextVersion;

// Loads the libraries in order, has the core library check the client
// libraries, makes the context, the facade, the object fetcher, the thread
// centre and the notification centre. Reports failures in error boxes and
// leaves the state behind for the program block to read.
void StartUpApplication();
// Undoes start-up in reverse order; releases only what exists, so it
// completes after any partial start-up.
void ShutDownApplication();
