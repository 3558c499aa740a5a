// The drawing library libzdrawing: its module, its load status and one typed
// variable per entry, bound by name.
#pragma once

#include "ZAbi.h"

#include <QString>
#include <QtGlobal>

namespace zdrawing {

// One procedure variable per entry; nil until bound and again after unloading.
#define ZNAMED(position, result, name, params) \
    using name##_t = result(*) params;         \
    extern name##_t name;
#include "ZDrawingEntries.inc"
#undef ZNAMED

} // namespace zdrawing

extern const char *const LibzdrawingFileName;

// The one file that is loaded: libzdrawing.so in the program's folder
// (RuntimeLibrary::searchFolder), never a library of that name found
// elsewhere by the system's search.
QString LibzdrawingPath();

// Loads libzdrawing (unloading it first) and binds its 27 entries by name in
// list order. Failures are shown in one error box ("Missing required library
// libzdrawing.so, <code>" or "ZDrawing function <name> cannot be linked");
// LibzdrawingLoadStatus tells what happened, and entries after a missing one
// stay nil.
void LoadLibzdrawing();
// Frees the library when loaded; the handle goes, the status becomes 0 and
// the variables nil.
void UnloadLibzdrawing();
// The export of this name; a missing one sets status 2 and throws the
// entry's loader error.
void *BindLibzdrawingEntry(const char *name);

void *LibzdrawingHandle();
quint8 LibzdrawingLoadStatus();
