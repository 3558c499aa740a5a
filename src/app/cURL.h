// libcurl, the HTTP client library the program's own HTTP client calls
// directly: the system's libcurl bound by name, its load status, and the
// unit's initialization and finalization, which start-up's ordering runs
// before anything else of the program and after everything else.
#pragma once

#include <curl/curl.h>

#include <QtGlobal>

namespace curl {

// One procedure variable per libcurl function, nil until bound.
#define ZNAMED(position, result, name, params) \
    using name##_t = result(*) params;         \
    extern name##_t name;
#include "CurlEntries.inc"
#undef ZNAMED

} // namespace curl

extern const char *const LibcurlFileName;

// libcurl's global initialisation flags: all parts.
constexpr long CurlGlobalInitFlags = 3;

// Loads libcurl (unloading it first), binds the seventeen entries in list
// order and asks for libcurl's global initialisation once. Failures are shown
// in an error box; after one, no global initialisation is asked for and
// LibcurlLoadStatus tells what happened.
void LoadLibcurl();
// Frees libcurl when loaded; the status becomes 0 and the variables nil.
void UnloadLibcurl();
// The export of this name; a missing one sets status 2 and throws
// "CURL function <name> cannot linked".
void *BindLibcurlEntry(const char *name);

void *LibcurlHandle();
quint8 LibcurlLoadStatus();

// The unit's initialization: LoadLibcurl, then the global initialisation once
// more; a nonzero answer shows "Curl Global Init Failed". Runs once, on the
// main thread, before any other part of the program.
void InitializeCurlUnit();
// The unit's finalization: the global clean-up, then UnloadLibcurl. Runs once,
// after start-up's shut-down.
void FinalizeCurlUnit();
