// The charts library libtarn: its module, its load status and one typed
// variable per entry (namespace tarn), bound by name. A missing entry is
// "DV function <name> cannot linked".
#pragma once

#include "TarnAbi.h"

#include "RuntimeLoader.h"

#define ZLOADER_NAMESPACE tarn
#define ZLOADER_ENTRIES "TarnEntries.inc"
#include "RuntimeEntryDeclarations.inc"

ZPLATFORM_DECLARE_LOADER(Libtarn)

// The export of this name; a missing one sets status 2 and throws
// "DV function <name> cannot linked".
void *BindLibtarnEntry(const char *name);
