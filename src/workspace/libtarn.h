// The charts library libtarn: its module, its load status and one typed
// variable per entry, bound by name.
#pragma once

#include "TarnAbi.h"

#include <QtGlobal>

namespace tarn {

// One procedure variable per entry; nil until bound and again after unloading.
#define ZNAMED(position, result, name, params) \
    using name##_t = result(*) params;         \
    extern name##_t name;
#include "TarnEntries.inc"
#undef ZNAMED

} // namespace tarn

extern const char *const LibtarnFileName;

// Loads libtarn (unloading it first) and binds its entries in list order.
// Failures are shown in an error box; LibtarnLoadStatus tells what happened.
void LoadLibtarn();
// Frees the library when loaded; the handle goes, the status becomes 0 and
// the variables nil.
void UnloadLibtarn();
// The export of this name; a missing one sets status 2 and throws
// "DV function <name> cannot linked".
void *BindLibtarnEntry(const char *name);

void *LibtarnHandle();
quint8 LibtarnLoadStatus();
