/*
 * Defines the loader object and the typed entry variables the header declares, and looks names up
 * through that one object.
 */
#include "libtarn.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

#define ZLOADER_NAMESPACE tarn
#define ZLOADER_ENTRIES "TarnEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libtarn, "libtarn.so", Localization::rsDVFunctionNCannotLinked)

void *BindLibtarnEntry(const char *name) { return LibtarnLibrary().bindName(name); }

ZPLATFORM_DEFINE_LOADER_ROUTINES(Libtarn, tarn)
