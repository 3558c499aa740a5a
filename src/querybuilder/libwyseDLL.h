// The query-builder engine libwyse: its module, its load status and one typed
// variable per entry, bound by ordinal. It is loaded before the other
// in-house libraries and stays loaded for the whole run.
#pragma once

#include "RuntimeLoader.h"

#include "WyseAbi.h"

#include <QString>
#include <QtGlobal>

#define ZLOADER_NAMESPACE wyse
#define ZLOADER_ENTRIES "WyseEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// Loads libwyse (unloading it first) and binds its 295 entries in list order.
// A missing file gives one error box "Missing required library libwyse.so, "
// and the error code (status 1); a missing ordinal "LibWyse function cannot be
// linked" (status 2, the entries before it stay bound). Never throws.
// Frees libwyse when loaded; the status becomes 0 and the variables nil.
// 0 not loaded, 1 the file failed to load, 2 an entry is missing, 3 usable.
ZPLATFORM_DECLARE_LOADER(Libwyse)

// The entry with this ordinal; a missing one sets status 2 and throws the
// missing-entry error that LoadLibwyse shows.
void *BindLibwyseEntry(quint16 ordinal);

bool LibwyseUsable();
// Why the query builder cannot be used, empty while libwyse is usable.
QString LibwyseUnavailableReason();
