// The diagram library libmeru: its module, its load status, one typed
// variable per entry (bound by name), the program-wide callback it asks
// through, and the small helpers over its records.
#pragma once

#include "RuntimeLoader.h"

#include "ColorTypes.h"

#include "MeruAbi.h"

#include <QtGlobal>

#define ZLOADER_NAMESPACE meru
#define ZLOADER_ENTRIES "MeruEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// Loads libmeru (unloading it first) and binds its entries in list order.
// A missing file or entry is shown in one error box ("Missing required
// library libmeru.so, <code>", "VF function <name> cannot linked");
// LibmeruLoadStatus tells what happened (0 to 3). Binding stops at the first
// missing entry.
// Frees libmeru when loaded; the handle goes, the status becomes 0 and the
// variables nil.
ZPLATFORM_DECLARE_LOADER(Libmeru)

// The export of this name, or the failure above.
void *BindLibmeruEntry(const char *name);

// Hands HandleLibmeruCallback to vf_registerCallback; nothing while that
// entry is unbound.
void RegisterLibmeruCallback();

// The program-wide callback: "vfAssertIsMainThread" (data: ZBool* set to
// whether the caller runs on the main thread), "vfCreatePrinterControl"
// (data: a library context, which gets a new printer control),
// "vfLocalizeString" (data: TVFLocalizeStringRequest*, translated through
// VFLocalizeStringProc, untouched while that is nil). A nil or unknown name
// does nothing.
void HandleLibmeruCallback(const char *name, void *data);

// Translates an English user-interface text (UTF-8) into buffer, a
// zero-terminated UTF-8 text of at most capacity bytes. Nil until the
// core-library callbacks set it.
using TVFLocalizeStringProc = void (*)(const char *text, char *buffer, std::int32_t capacity);
extern TVFLocalizeStringProc VFLocalizeStringProc;

// A library colour as a TColor (0x00BBGGRR): each channel masked to 8 bits,
// alpha dropped.
TColor VFColorToColor(const TVFColor &AColor);
