// The table of routines by which the core library reaches the program: to
// show a message, a warning with two buttons, an error, a crash report or a
// link, to ask for connection passwords, to run its own work on the main
// thread, to encrypt or decrypt a text, to translate a user-interface text,
// and to learn the product version and the user's date and time formats.
//
// The library calls them from any of its threads or from the main thread,
// several at once. The routines that show something move to the main thread
// through the thread centre and wait for it; they show nothing (and answer
// false) once the application is terminating, or when no thread centre
// exists. The main-thread blocks do not look at the terminated flag. The
// other routines work on the calling thread and share no state.
//
// Texts arrive as zero-terminated UTF-8; a nil text counts as empty. An
// answer buffer comes with its capacity in bytes: at most capacity bytes are
// written, closing zero included, and a longer answer is cut on a UTF-8
// character boundary. None of the routines throws.
#pragma once

#include "KorCallbacks.h"

#include <QByteArray>

#include <cstdint>

// Slot 1: the message in an information box.
void CCCallbackUIPopMessage(void *ignored, const char *message);
// Slot 2: the text in an error box.
void CCCallbackUIPopError(void *ignored, std::intptr_t ignoredValue, const char *text);
// Slot 3: the report in the crash-report dialog.
void CCCallbackUIPopCrashError(void *ignored, std::intptr_t ignoredValue, const char *report);
// Slot 4: a warning with the two captions; true when the user chose the OK
// caption. isDefaultCancel makes the cancel button the default one.
ZBool CCCallbackUIPopWarningDialog(void *ignored, const char *title, const char *message, const char *okCaption,
                                   const char *cancelCaption, ZBool isDefaultCancel);
// Slot 5: the password prompt over the library's two handles.
ZBool CCCallbackUIPopAskConnPasswordDialog(void *generalInfo, void *passwordInfos);
// Slot 6: a message with a link label, under the warning icon.
void CCCallbackUIPopURLDialog(void *ignored, const char *title, const char *message, const char *linkCaption,
                              const char *linkAddress);
// Slot 7: runs the library's block on the main thread later; never waits.
void CCCallBackQueueInMainThread(void *block);
// Slot 8: runs the library's block on the main thread and returns after it.
void CCCallBackRunInMainThreadBlocking(void *block);
// Slot 9: the bytes of plain up to its zero byte, encrypted with the string
// cipher key, as upper-case hexadecimal text (2 digits per byte).
void CCCallbackEncryptStr(const char *plain, char *buffer, std::int32_t capacity);
// Slot 10: hexadecimal text (either case) decrypted; the plain bytes up to
// their first zero byte.
void CCCallbackDecryptStr(const char *hex, char *buffer, std::int32_t capacity);
// Slot 12: the current language's text for an English text (the text itself
// when there is none). Does nothing when text or buffer is nil.
void CCCallbackTranslateText(const char *text, char *buffer, std::int32_t capacity);
// Slots 13 and 19: always 0.
std::int32_t CCCallbackAnswerZero();
// Slot 18: "BI 3.0.8 (64-bit)".
void CCCallbackObtainProductVersion(char *buffer, std::int32_t capacity);
// Slot 21: the user's short date format and long time format, in the
// notation of QLocale's format strings.
void CCCallbackObtainDateTimeFormats(char *dateBuffer, std::int32_t dateCapacity, char *timeBuffer,
                                     std::int32_t timeCapacity);

// What CCCallbackTranslateText does, for the diagram-view library's
// localisation hook.
void CCCallbackTranslateUIText(const char *text, char *buffer, std::int32_t capacity);

// While held, the errors the core library tells (slot 2) wait and are shown
// once it is let go, queued to the main thread's loop: the program holds
// them while it starts, so that no box (a kept file set aside, say) stands
// before it listens for other copies of itself. Main thread.
void HoldCoreErrorBoxes(bool hold);

// Hands the table to the core library with registerCallbacks; skipped when
// the library is not loaded or that entry is unbound. Main thread.
void RegisterCCCallbackTable();

// Writes answer into a buffer of capacity bytes as a zero-terminated text:
// all of it when it fits, otherwise as much as fits without splitting a UTF-8
// character. Nothing happens for a nil buffer or a capacity below 1.
void CCCallbackWriteAnswer(char *buffer, std::int32_t capacity, const QByteArray &answer);
