/*
 * Defines the profiling library's function variables and the routines that load, bind and free it,
 * with each entry looked up by name.
 */
#include "libzdataprofiling.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

#define ZLOADER_NAMESPACE zdataprofiling
#define ZLOADER_ENTRIES "ZDataProfilingEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libzdataprofiling, "libzdataprofiling.so", Localization::rsZDPFunctionNCannotLinked)

void *BindLibzdataprofilingEntry(const char *name) { return LibzdataprofilingLibrary().bindName(name); }

ZPLATFORM_DEFINE_LOADER_ROUTINES(Libzdataprofiling, zdataprofiling)
