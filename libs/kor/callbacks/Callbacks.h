// The routines the program handed over with registerCallbacks, for the rest
// of libkor to call back into it.
#pragma once

#include "KorCallbacks.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace korlib {

// The 21 slots, in registerCallbacks order; nil where the program gave none.
struct CallbackTable {
    KorPopMessageFn popMessage = nullptr;
    KorPopErrorFn popError = nullptr;
    KorPopCrashErrorFn popCrashError = nullptr;
    KorPopWarningDialogFn popWarningDialog = nullptr;
    KorPopAskConnPasswordDialogFn popAskConnPasswordDialog = nullptr;
    KorPopURLDialogFn popURLDialog = nullptr;
    KorMainThreadBlockFn queueInMainThread = nullptr;
    KorMainThreadBlockFn runInMainThreadBlocking = nullptr;
    KorTextToBufferFn encryptStr = nullptr;
    KorTextToBufferFn decryptStr = nullptr;
    void *slot11 = nullptr;
    KorTextToBufferFn translateText = nullptr;
    KorAnswerZeroFn slot13 = nullptr;
    void *slot14 = nullptr;
    void *slot15 = nullptr;
    void *slot16 = nullptr;
    void *slot17 = nullptr;
    KorBufferFn obtainProductVersion = nullptr;
    KorAnswerZeroFn slot19 = nullptr;
    void *slot20 = nullptr;
    KorDateTimeFormatsFn obtainDateTimeFormats = nullptr;
};

// A copy of the table registered last (all nil before the first
// registration). Any thread may ask at any time.
CallbackTable registeredCallbacks();
// Replaces the table; a later registration replaces an earlier one whole.
void registerCallbackTable(const CallbackTable &table);

// Tells the user of an error (a text shown as it is) through the program's
// error routine, on a thread of libkor's own, so that the caller's locks
// never wait behind a dialog. An error told before the program registered
// its routine (a file read while the context is made) waits for it.
void tellErrorLater(std::string shown);

// An English text that the program shows, in the program's language: what
// its translation routine answers, or the text itself when there is no
// routine, no answer or one that did not fit. The program's routine only
// reads its table and never calls back, so it may be asked on any thread and
// with a lock of libkor held.
std::string uiText(std::string_view english);

// uiText of a text that names or counts something, with its "%s" and "%d"
// placeholders filled in turn by values. A placeholder without a value
// stays; a value is never searched for placeholders itself.
std::string uiText(std::string_view english, std::initializer_list<std::string_view> values);

} // namespace korlib
