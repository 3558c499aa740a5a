// The drawing library libzdrawing: its module, its load status and one typed
// variable per entry, bound by name.
#pragma once

#include "ZAbi.h"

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

// Loads libzdrawing (unloading it first) and binds its entries in list
// order. Failures are shown in an error box; LibzdrawingLoadStatus tells what
// happened.
void LoadLibzdrawing();
// Frees the library when loaded; the handle goes, the status becomes 0 and
// the variables nil.
void UnloadLibzdrawing();
// The export of this name; a missing one sets status 2 and throws
// "libzdrawing function <name> cannot linked".
void *BindLibzdrawingEntry(const char *name);

void *LibzdrawingHandle();
quint8 LibzdrawingLoadStatus();
