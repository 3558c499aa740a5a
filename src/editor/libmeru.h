// The diagram-view and print library libmeru: its module, its load status,
// one typed variable per entry (bound by name), and the routine that answers
// the library's requests.
#pragma once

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
// Failures are shown in an error box; LibmeruLoadStatus tells what happened.
void LoadLibmeru();
// Frees libmeru when loaded; the handle goes, the status becomes 0 and the
// variables nil.
void UnloadLibmeru();
// The export of this name; a missing one sets status 2 and throws
// "libmeru function <name> cannot linked".
void *BindLibmeruEntry(const char *name);

void *LibmeruHandle();
quint8 LibmeruLoadStatus();

// Hands libmeru MeruCallbackAnswerRequest; does nothing unless libmeru is
// loaded with every entry bound.
void RegisterLibmeruCallback();

// Answers a request of libmeru (MeruAbi.h): the main-thread check; a printer
// control, of which the program has none yet (nil); the localisation of a
// text through LibmeruLocalizeHook, or the text unchanged while no hook is
// set.
std::intptr_t MeruCallbackAnswerRequest(std::int32_t request, void *argument, char *answer, std::int32_t capacity);

// Translates an English user-interface text (UTF-8) into the answer buffer of
// capacity bytes, zero-terminated and cut on a character boundary to fit.
// Nil until the core-library callback table sets it.
using LibmeruLocalizeHookFn = void (*)(const char *text, char *answer, std::int32_t capacity);
extern LibmeruLocalizeHookFn LibmeruLocalizeHook;
