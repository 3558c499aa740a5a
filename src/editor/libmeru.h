// The diagram library libmeru: its module, its load status, one typed
// variable per entry (bound by name), the program-wide callback it asks
// through, and the small helpers over its records.
#pragma once

#include "ColorTypes.h"

#include "MeruAbi.h"

#include <QtGlobal>

namespace meru {

// One procedure variable per entry; nil until bound and again after unloading.
#define ZNAMED(position, result, name, params) \
    using name##_t = result(*) params;         \
    extern name##_t name;
#include "MeruEntries.inc"
#undef ZNAMED

} // namespace meru

extern const char *const LibmeruFileName;

// Loads libmeru (unloading it first) and binds its entries in list order.
// A missing file or entry is shown in one error box ("Missing required
// library libmeru.so, <code>", "VF function <name> cannot linked");
// LibmeruLoadStatus tells what happened (0 to 3). Binding stops at the first
// missing entry.
void LoadLibmeru();
// Frees libmeru when loaded; the handle goes, the status becomes 0 and the
// variables nil.
void UnloadLibmeru();
// The export of this name, or the failure above.
void *BindLibmeruEntry(const char *name);

void *LibmeruHandle();
quint8 LibmeruLoadStatus();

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
