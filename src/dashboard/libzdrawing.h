// The drawing library libzdrawing: its module, its load status and one typed
// variable per entry, bound by name.
#pragma once

#include "RuntimeLoader.h"

#include "ZAbi.h"

#include <QString>
#include <QtGlobal>

#define ZLOADER_NAMESPACE zdrawing
#define ZLOADER_ENTRIES "ZDrawingEntries.inc"
#include "RuntimeEntryDeclarations.inc"

ZPLATFORM_DECLARE_LOADER(Libzdrawing)

// The one file that is loaded: libzdrawing.so in the program's folder
// (RuntimeLibrary::searchFolder), never a library of that name found
// elsewhere by the system's search.
QString LibzdrawingPath();

// LoadLibzdrawing unloads first and binds the 27 entries by name in list
// order. Failures are shown in one error box ("Missing required library
// libzdrawing.so, <code>" or "ZDrawing function <name> cannot be linked");
// LibzdrawingLoadStatus tells what happened, and entries after a missing one
// stay nil.

// The export of this name; a missing one sets status 2 and throws the
// entry's loader error.
void *BindLibzdrawingEntry(const char *name);
