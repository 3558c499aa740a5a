// The column-statistics library libzdataprofiling: its module, its load status
// and one typed variable per entry, bound by name.
#pragma once

#include "ZAbi.h"
#include "ZDataProfilingAbi.h"

#include <QtGlobal>

namespace zdataprofiling {

// One procedure variable per entry; nil until bound and again after unloading.
#define ZNAMED(position, result, name, params) \
    using name##_t = result(*) params;         \
    extern name##_t name;
#include "ZDataProfilingEntries.inc"
#undef ZNAMED

} // namespace zdataprofiling

extern const char *const LibzdataprofilingFileName;

// Loads libzdataprofiling (unloading it first) and binds its entries in list
// order. Failures are shown in an error box; LibzdataprofilingLoadStatus tells
// what happened.
void LoadLibzdataprofiling();
// Frees the library when loaded; the handle goes, the status becomes 0 and
// the variables nil.
void UnloadLibzdataprofiling();
// The export of this name; a missing one sets status 2 and throws
// "ZDP function <name> cannot linked".
void *BindLibzdataprofilingEntry(const char *name);

void *LibzdataprofilingHandle();
quint8 LibzdataprofilingLoadStatus();
