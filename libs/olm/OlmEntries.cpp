// libolm, the code-editor library: its entries and its exported entry table.
// The editor itself comes later; for now the library keeps the program's
// callbacks for the run.
#include "OlmAbi.h"

#include <atomic>

#define ZENTRY(position, ordinal, result, name, params) extern "C" result olm_##name params;
#include "OlmEntries.inc"
#undef ZENTRY

namespace {

// Set once at load, read from any thread of the library.
struct Callbacks {
    std::atomic<OlmShowErrorFn> showError{nullptr};
    std::atomic<OlmAnswerValueFn> answerValue{nullptr};
    std::atomic<OlmInsertSnippetFn> insertSnippet{nullptr};
    std::atomic<OlmQueueInMainThreadFn> queueInMainThread{nullptr};
};

Callbacks callbacks;

} // namespace

extern "C" void olm_registerCallbacks OLM_CALLBACKS
{
    callbacks.showError = showError;
    callbacks.answerValue = answerValue;
    callbacks.insertSnippet = insertSnippet;
    callbacks.queueInMainThread = queueInMainThread;
}

namespace {

const ZEntryRow rows[] = {
#define ZENTRY(position, ordinal, result, name, params) \
    ZABI_TABLE_ROW(olm_, position, ordinal, result, name, params)
#include "OlmEntries.inc"
#undef ZENTRY
};

} // namespace

ZABI_EXPORT_ENTRY_TABLE(rows)
