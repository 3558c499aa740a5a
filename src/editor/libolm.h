// The code-editor library libolm: its module, its load status, one typed
// variable per entry (bound by ordinal), the program's four application
// callbacks, and the registry that leads from an editing window back to its
// editor control.
#pragma once

#include "RuntimeLoader.h"

#include "OlmAbi.h"

#include <QHash>
#include <QtGlobal>

#include <functional>

class TEEMemo;

#define ZLOADER_NAMESPACE olm
#define ZLOADER_ENTRIES "OlmEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// Loads libolm (unloading it first) and binds every entry by its ordinal, in
// list order. A missing file shows "Missing required library libolm.so, "
// and the error code (status 1); a missing entry shows "LibOlm function
// cannot be linked" (status 2; what was bound stays bound); else status 3.
// Frees libolm when loaded; the handle goes, the status becomes 0 and the
// variables nil.
ZPLATFORM_DECLARE_LOADER(Libolm)

// Hands libolm the four application callbacks below, in this order. Does
// nothing unless the registering entry is bound. Called once, right after
// LoadLibolm.
void RegisterLibolmCallbacks();

// The editing windows of the live editor controls, by the key the library
// reports with a drop (the window's Scintilla handle). Main thread only.
QHash<void *, TEEMemo *> &EEMemoRegistry();

// The library's error text (UTF-8) in the standard error box, on the main
// thread; the caller waits until it is closed. Nothing once the application
// is terminating.
void EECallbackUIPopError(const char *text);
// The name of the program's private drag format.
const char *EECallbackGetDragFormat();
// A drop of program objects onto an editing window: when the window is a
// live editor's, the block is this process's and its first object is a live
// snippet, the snippet's placeholders are added at position (the library has
// inserted the text already).
void EECallbackInsertSnippet(void *editorKey, const void *dropData, std::int64_t dropSize, std::int64_t position);
// Hands the task to the thread centre's queue; later, on the main thread,
// eeRunMainThreadTask runs it. Never waits.
void EECallbackRunOnMainNonBlocking(void *task);
// The procedure of every editor's callback handle: passes code and data to
// the editor control that is the user data, when that is a live one.
void EECallbackEditorEvent(void *userData, std::int32_t code, void *data);

// What a dropped snippet does to the editor it landed on: adds the snippet's
// placeholders at the position. Set by the snippet insertion; empty until
// then, and a drop then keeps only the text the library inserted.
extern std::function<void(TEEMemo *memo, void *snippetHandle, std::int64_t position)> EEMemoInsertDroppedSnippet;
