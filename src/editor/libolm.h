// The code-editor library libolm: its module, its load status, one typed
// variable per entry (bound by ordinal), and the four routines the program
// hands it.
#pragma once

#include "OlmAbi.h"

#include <QtGlobal>

namespace olm {

// One procedure variable per entry; nil until bound and again after unloading.
#define ZENTRY(position, ordinal, result, name, params) \
    using name##_t = result(*) params;                  \
    extern name##_t name;
#include "OlmEntries.inc"
#undef ZENTRY

} // namespace olm

extern const char *const LibolmFileName;

// Loads libolm (unloading it first) and binds its entries in list order.
// Failures are shown in an error box; LibolmLoadStatus tells what happened.
void LoadLibolm();
// Frees libolm when loaded; the handle goes, the status becomes 0 and the
// variables nil.
void UnloadLibolm();
// The entry with this ordinal; a missing one sets status 2 and throws
// "libolm function cannot be linked".
void *BindLibolmEntry(qint32 ordinal);

void *LibolmHandle();
quint8 LibolmLoadStatus();

// Hands libolm the four routines below; does nothing unless libolm is loaded
// with every entry bound. Called right after LoadLibolm.
void RegisterLibolmCallbacks();

// Shows the text (UTF-8) in an error box on the main thread: at once on the
// main thread, queued from any other.
void OlmCallbackShowError(const char *text);
// The program keeps no values for the editor yet: every value answers 0.
std::int32_t OlmCallbackAnswerValue(std::int32_t value);
// Snippets come with the snippet store; until then nothing is inserted.
void OlmCallbackInsertSnippet(void *editor, const char *snippetName);
// Runs procedure(data) later on the main thread; never waits.
void OlmCallbackQueueInMainThread(OlmProcedureFn procedure, void *data);
