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
    // argument: an English text (UTF-8); answer: the library's buffer of
    // capacity bytes. Writes the text in the user-interface language,
    // zero-terminated, at most capacity bytes in all (a longer text is cut on
    // a UTF-8 character boundary), and answers 1; answers 0 and writes
    // nothing when the text or the buffer is nil or capacity is below 1.
    MeruRequestLocalize = 2,
};

extern "C" {

// Any thread may call it. An unknown request answers 0. capacity is the size
// in bytes of answer, where the request has one.
using MeruRequestFn = std::intptr_t (*)(std::int32_t request, void *argument, char *answer,
                                        std::int32_t capacity);

} // extern "C"
