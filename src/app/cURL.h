// libcurl, the HTTP client library the program's own HTTP client calls
// directly: the system's libcurl bound by name, its load status, and the
// unit's initialization and finalization, which start-up's ordering runs
// before anything else of the program and after everything else.
#pragma once

#include "RuntimeLoader.h"

#include <curl/curl.h>

#include <QtGlobal>

#define ZLOADER_NAMESPACE curl
#define ZLOADER_ENTRIES "CurlEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// Loads libcurl (unloading it first), binds the seventeen entries in list
// order and asks for libcurl's global initialisation once. Failures are shown
// in an error box; after one, no global initialisation is asked for and
// LibcurlLoadStatus tells what happened.
// Frees libcurl when loaded; the status becomes 0 and the variables nil.
ZPLATFORM_DECLARE_LOADER(Libcurl)

// libcurl's global initialisation flags: all parts.
constexpr long CurlGlobalInitFlags = 3;

// The export of this name; a missing one sets status 2 and throws
// "CURL function <name> cannot linked".
void *BindLibcurlEntry(const char *name);

// The unit's initialization: LoadLibcurl, then the global initialisation once
// more; a nonzero answer shows "Curl Global Init Failed". Runs once, on the
// main thread, before any other part of the program.
void InitializeCurlUnit();
// The unit's finalization: the global clean-up, then UnloadLibcurl. Runs once,
// after start-up's shut-down.
void FinalizeCurlUnit();
