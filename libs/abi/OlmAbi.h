// Types shared by the program and libolm, the code-editor library.
//
// Texts cross as UTF-8 bytes, zero-terminated where no length passes;
// strings the library hands out are freed with eeFreeString. Positions and
// lengths are 64-bit byte offsets into the UTF-8 text; lines and selections
// count from 0. Handles are opaque: a Scintilla handle owns one editing
// window (a widget the library makes as a child of the program's widget),
// an editor handle owns the document and the editor's settings, a callback
// handle carries editor events to the program.
#pragma once

#include "ZAbi.h"

#include <cstdint>

extern "C" {

// ---- The program's application callbacks (eeRegisterAppCallbacks)

// Shows an error text (UTF-8). May be called from any thread; blocks the
// caller until the box is closed.
using OlmPopErrorFn = void (*)(const char *text);
// The name of the program's private drag format (UTF-8, owned by the
// program): a drop that offers it carries program objects.
using OlmGetDragFormatFn = const char *(*)();
// A drop of program objects landed in an editor: the editing window's key,
// the private block of the drop and its size in bytes, and the byte position
// where the library inserted the dropped text.
using OlmInsertSnippetFn = void (*)(void *editorKey, const void *dropData, std::int64_t dropSize,
                                    std::int64_t position);
// Runs eeRunMainThreadTask(task) later on the main thread; never waits.
using OlmRunOnMainFn = void (*)(void *task);

// ---- Per editor

// An editor event: the user data given to eeCreateCallback, the event code
// and its data record (below), or nil for events without data.
using OlmEditorEventFn = void (*)(void *userData, std::int32_t code, void *data);

// A notification of an editing window, handed to the window's owner, which
// passes it back with eeHandleNotify while it wants the editor to react.
using OlmNotifyFn = void (*)(void *scintilla, const void *notification);

} // extern "C"

// Editor event codes and their data records.
enum : std::int32_t {
    OlmEventBreakPointClick = 7,
    OlmEventBreakPointRightClick = 8,
    OlmEventBreakPointStateChanged = 9,
    OlmEventSelectionChanged = 10,
    OlmEventTextModified = 11,
    OlmEventFocused = 12,
    OlmEventUnfocused = 13,
};

struct OlmBreakPointEventData {
    std::int64_t line;
    std::int32_t state;
};

struct OlmRangeEventData {
    std::int64_t position;
    std::int64_t length;
};

// What an editing window reports.
enum : std::int32_t {
    OlmNotifyModified = 1,
    OlmNotifySelectionChanged = 2,
    OlmNotifyFocusIn = 3,
    OlmNotifyFocusOut = 4,
    OlmNotifyMarginClick = 5,
    OlmNotifyMarginRightClick = 6,
};

struct OlmNotification {
    std::int32_t code;
    std::int32_t modifiers;
    std::int64_t position;
    std::int64_t length;
    std::int32_t margin;
};

// Modifier mask of eeHandleKeyDown.
enum : std::int32_t { OlmShift = 1, OlmCtrl = 2, OlmAlt = 4 };

// The editor messages that the program sends by number (eeSendMessage).
enum : std::uint32_t {
    OlmMsgSetScrollWidth = 2274,
    OlmMsgGetScrollWidth = 2275,
    OlmMsgVisibleFromDocLine = 2220,
    OlmMsgDocLineFromVisible = 2221,
    OlmMsgSetZoom = 2373,
    OlmMsgGetZoom = 2374,
    OlmMsgSetXOffset = 2397,
    OlmMsgGetXOffset = 2398,
};
