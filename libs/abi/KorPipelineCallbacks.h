// The aggregation pipeline designer's format routine. It writes the
// formatted script (UTF-8) into formattedScript, which holds capacity
// bytes: at most capacity - 1 bytes of text and a terminating zero. It
// leaves the buffer untouched to keep the script as it is.
#pragma once

#include <cstdint>

extern "C" {
using KorFormatScriptToBufferFn = void (*)(void *uiForm, std::int64_t formID, const char *script,
                                           char *formattedScript, std::int64_t capacity);
}
