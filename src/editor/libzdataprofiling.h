// The column-statistics library libzdataprofiling: its module, its load status
// and one typed variable per entry, bound by name.
#pragma once

#include "RuntimeLoader.h"

#include "ZAbi.h"
#include "ZDataProfilingAbi.h"

#include <QtGlobal>

#define ZLOADER_NAMESPACE zdataprofiling
#define ZLOADER_ENTRIES "ZDataProfilingEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// Loads libzdataprofiling (unloading it first) and binds its entries in list
// order. Failures are shown in an error box; LibzdataprofilingLoadStatus tells
// what happened.
// Frees the library when loaded; the handle goes, the status becomes 0 and
// the variables nil.
ZPLATFORM_DECLARE_LOADER(Libzdataprofiling)

// The export of this name; a missing one sets status 2 and throws
// "ZDP function <name> cannot linked".
void *BindLibzdataprofilingEntry(const char *name);

