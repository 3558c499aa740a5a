// Types shared by the program and libolm, the code-editor library: the four
// routines the program hands the library with registerCallbacks. Texts are
// zero-terminated UTF-8.
#pragma once

#include "ZAbi.h"

#include <cstdint>

extern "C" {

// Shows an error text to the user on the main thread. Returns at once when
// called on another thread; the box comes later.
using OlmShowErrorFn = void (*)(const char *text);
// A value of the program that the editor asks for, by number.
using OlmAnswerValueFn = std::int32_t (*)(std::int32_t value);
// Inserts the snippet of this name (UTF-8) into the editor.
using OlmInsertSnippetFn = void (*)(void *editor, const char *snippetName);
// A procedure of the library with its argument.
using OlmProcedureFn = void (*)(void *data);
// Runs procedure(data) later on the main thread; never waits.
using OlmQueueInMainThreadFn = void (*)(OlmProcedureFn procedure, void *data);

} // extern "C"

#define OLM_CALLBACKS                                                                  \
    (OlmShowErrorFn showError, OlmAnswerValueFn answerValue, OlmInsertSnippetFn insertSnippet, \
     OlmQueueInMainThreadFn queueInMainThread)
