// libvask, the in-house library that loads libcurl and SQLite for the other
// in-house libraries and gives paths in the form the file system takes: its
// module, its load status and one typed variable per entry, bound by name.
#pragma once

#include "ZAbi.h"

#include <QString>
#include <QtGlobal>

namespace vask {

// One procedure variable per entry, nil until bound.
#define ZNAMED(position, result, name, params) \
    using name##_t = result(*) params;         \
    extern name##_t name;
#include "VaskEntries.inc"
#undef ZNAMED

} // namespace vask

extern const char *const LibvaskFileName;

// Loads libvask (unloading it first) and binds the six entries in list order.
// Failures are shown in an error box; LibvaskLoadStatus tells what happened.
void LoadLibvask();
// Frees libvask when loaded; the status becomes 0 and the entry variables nil.
void UnloadLibvask();
// The export of this name; a missing one sets status 2 and throws
// "libvask function <name> cannot linked".
void *BindLibvaskEntry(const char *name);

void *LibvaskHandle();
quint8 LibvaskLoadStatus();

// The path in the form libvask gives for file-system use, or the path itself
// when libvask has no answer for it (or is not loaded). Keeps no state; any
// thread may call it.
QString ObtainExtendedFilePath(const QString &path);
