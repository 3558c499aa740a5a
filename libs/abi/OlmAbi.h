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

// The editor's languages.
enum TEECodeLanguage : std::int32_t {
    CodeNone = 0,
    CodeMYSQL = 1,
    CodePGSQL = 2,
    CodeORA = 3,
    CodeSQLITE = 4,
    CodeMSSQL = 5,
    CodeMARIADB = 6,
    CodeMONGODB = 7,
    CodeREDIS = 8,
    CodeSNOWFLAKE = 9,
    CodeDAMENG = 10,
    CodeCSS = 11,
    CodeHTML = 12,
    CodeXML = 13,
    CodeJSON = 14,
    CodeJAVA = 15,
    CodeCPP = 16,
    CodeCONCAT = 17,
};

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

// ---- Completion: the events of a completion session (codes 0 to 6), sent
// to the callback registered with eeRegisterAutoCompleteCallback.
enum : std::int32_t {
    OlmEventSessionStart = 0,  // OlmSessionStartData
    OlmEventSessionEnd = 1,    // no data
    OlmEventShowList = 2,      // OlmListRequest
    OlmEventHideList = 3,      // no data
    OlmEventSelectPrevious = 4, // no data
    OlmEventSelectNext = 5,    // no data
    OlmEventSelectedIndex = 6, // std::int32_t cell: the program writes the row's index, -1 for none
};

// A session begins. text is what opened it: a trigger character (".", "$")
// or the beginning of the word before the caret (possibly empty when asked
// for with Ctrl+Space). triggerCharacter is true when the text is a trigger
// character that stays before the caret; the program may set cancel.
struct OlmSessionStartData {
    const char *text;       // offset 0
    ZBool triggerCharacter; // offset 8
    ZBool cancel;           // offset 9
};

// The list of a session. x and y: where the list's top left belongs, in
// pixels from the client origin of the editor's host widget (y is the
// bottom of the caret's line); count rows, read with eeGetAutoCompleteEntry
// over the two handles, which stay valid until the next request or the end
// of the session.
struct OlmListRequest {
    std::int32_t x;          // offset 0
    std::int32_t y;          // offset 4
    std::int32_t lineHeight; // offset 8
    std::int32_t unused1;
    std::int32_t count; // offset 16
    std::int32_t unused2;
    void *entryList; // offset 24
    void *extraInfo; // offset 32
};

// One row of the list. The texts belong to the library; highlightRanges is
// a range list of the library (eeGetHighlightRange) holding the byte ranges
// of displayString that match what was typed.
struct OlmAutoCompleteEntry {
    std::int32_t wordType;
    const char *displayString;
    const char *subInfo;
    const char *parentInfo;
    const char *comment;
    std::int64_t highlightRangesCount;
    void *highlightRanges;
    ZBool isMerged;
};

// ---- Symbols: the events of the mouse over names and of renaming, sent
// to the same callback as the completion events.
enum : std::int32_t {
    OlmEventHoveredInfo = 15, // PEEHoveredInfo, the program's to release with eeFreeHoveredInfo
    OlmEventHandCursor = 16, // one byte: non-zero while a Ctrl+click would jump
    OlmEventInfoLinkClicked = 17, // PEEIdentifier, valid during the call
    OlmEventRenameInput = 18, // OlmRenameRequest
};

// ---- Hover: what the parse result (eeSetParseResult) says about the text
// under the mouse once it rests there. Texts are zero-terminated UTF-8;
// every pointer lives as long as the record that holds it.
enum TEEInfoVariantType : std::int32_t { eevtIssue = 0, eevtIdentifier = 1 };

// level: 0 information, 1 warning, 2 error.
struct TEEIssue {
    std::int32_t level;
    std::int64_t start;
    std::int64_t length;
    std::int64_t statementStart;
    std::int64_t statementLength;
    const char *msg_tmp;
};
using PEEIssue = TEEIssue *;

// The path runs from the outermost holder (catalog or database) to the
// identifier's own object, the last element; pathRefs are core-library
// object handles.
struct TEEIdentifier {
    std::int64_t start;
    std::int64_t length;
    const char *name_tmp;
    const char *type_tmp;
    const char *comment_tmp;
    std::int64_t pathCount;
    const char *const *pathNames_tmp;
    const char *const *pathTypes_tmp;
    void *const *pathRefs;
};
using PEEIdentifier = TEEIdentifier *;

struct TEEInfoVariant {
    std::int32_t recordType; // TEEInfoVariantType
    PEEIssue issue;
    PEEIdentifier identifier;
};

struct TEEHoveredInfo {
    std::int64_t textPos;
    std::int64_t count;
    TEEInfoVariant *infos;
};
using PEEHoveredInfo = TEEHoveredInfo *;

// A rename asks the program for the new name: it writes at most 511 bytes
// of UTF-8 and a closing zero into answer (the current name when the user
// cancels).
struct OlmRenameRequest {
    const char *currentName; // offset 0
    char answer[512];        // offset 8
};

extern "C" {
// The routine the core library calls with each identifier while it fills a
// keyword preparator (the user data); see eeGetIdentifierCallbackHandler.
using OlmIdentifierFn = void (*)(void *preparator, std::int32_t kind, const char *name, const char *parentName);
}
