// Types shared by the program and libmeru, the diagram-view and print
// library: the one routine by which the library asks the program for help.
#pragma once

#include "ZAbi.h"

#include <cstdint>

// What the library asks for. The answer comes back as the routine's result.
enum MeruRequest : std::int32_t {
    // 1 when the calling thread is the program's main thread, else 0.
    MeruRequestIsMainThread = 0,
    // argument: the parent window. Answers a printer control made for it, or
    // nil when the program has none to offer.
    MeruRequestCreatePrinterControl = 1,
    // argument: an English text (UTF-8); answer: the library's buffer, large
    // enough for the longest translation. Writes the text in the
    // user-interface language, zero-terminated, and answers 1; answers 0 and
    // writes nothing when the text or the buffer is nil.
    MeruRequestLocalize = 2,
};

extern "C" {

// Any thread may call it. An unknown request answers 0.
using MeruRequestFn = std::intptr_t (*)(std::int32_t request, void *argument, char *answer);

} // extern "C"
