// The routines that libkor calls back into the program, in the order in which
// `registerCallbacks` takes them. Texts are zero-terminated UTF-8. An answer
// buffer is supplied by the library together with its capacity in bytes; the
// program never writes past it and cuts a longer answer on a character
// boundary, closing zero included.
#pragma once

#include "ZAbi.h"
#include <cstdint>

extern "C" {

using KorPopMessageFn = void (*)(void *ignored, const char *message);
using KorPopErrorFn = void (*)(void *ignored, std::intptr_t ignoredValue, const char *text);
using KorPopCrashErrorFn = void (*)(void *ignored, std::intptr_t ignoredValue, const char *report);
using KorPopWarningDialogFn = ZBool (*)(void *ignored, const char *title, const char *message,
                                        const char *okCaption, const char *cancelCaption,
                                        ZBool isDefaultCancel);
// generalInfo is the library's handle of the connection's general information,
// passwordInfos its handle of the vector of password requests.
using KorPopAskConnPasswordDialogFn = ZBool (*)(void *generalInfo, void *passwordInfos);
using KorPopURLDialogFn = void (*)(void *ignored, const char *title, const char *message,
                                   const char *linkCaption, const char *linkAddress);
using KorMainThreadBlockFn = void (*)(void *block);
using KorTextToBufferFn = void (*)(const char *text, char *buffer, std::int32_t capacity);
using KorAnswerZeroFn = std::int32_t (*)();
using KorBufferFn = void (*)(char *buffer, std::int32_t capacity);
using KorDateTimeFormatsFn = void (*)(char *dateBuffer, std::int32_t dateCapacity, char *timeBuffer,
                                     std::int32_t timeCapacity);

// The routines a charts workspace window registers with its form service.
// Each gets back the window and its form identifier first, as registered.
using KorChartsServerConnectingFn = void (*)(void *uiForm, std::int64_t formID, void *dataSource, void *server);
using KorChartsServerEndConnectingFn = void (*)(void *uiForm, std::int64_t formID, void *dataSource, void *server,
                                                ZBool connected);
// Appends the chosen file's path (UTF-8) to pathVector, a string vector.
using KorChartsBrowseImageFn = ZBool (*)(void *uiForm, std::int64_t formID, void *pathVector);
// Appends the new name (UTF-8) to nameVector, a string vector.
using KorChartsRenameFn = ZBool (*)(void *uiForm, std::int64_t formID, const char *currentName, void *nameVector);

// Told of a link the core library carried out (setHandleURIUIAction).
using KorHandleURIUIActionFn = void (*)(const char *action, const char *uri, void *userInfo);

// The aggregation pipeline designer's routines. The ask routine gets one
// value and answers with one; the format routine appends the formatted
// script (UTF-8) to formattedVector, a string vector, and leaves it empty
// to keep the script as it is.
using KorAskIntFn = std::int32_t (*)(std::int32_t value);
using KorFormatScriptFn = void (*)(void *uiForm, std::int64_t formID, const char *script, void *formattedVector);

} // extern "C"

// The 21 slots as one argument list, for the entry list.
#define KOR_CALLBACK_SLOTS                                                              \
    (KorPopMessageFn popMessage, KorPopErrorFn popError, KorPopCrashErrorFn popCrashError, \
     KorPopWarningDialogFn popWarningDialog,                                            \
     KorPopAskConnPasswordDialogFn popAskConnPasswordDialog, KorPopURLDialogFn popURLDialog, \
     KorMainThreadBlockFn queueInMainThread, KorMainThreadBlockFn runInMainThreadBlocking, \
     KorTextToBufferFn encryptStr, KorTextToBufferFn decryptStr, void *slot11,          \
     KorTextToBufferFn translateText, KorAnswerZeroFn slot13, void *slot14, void *slot15,  \
     void *slot16, void *slot17, KorBufferFn obtainProductVersion, KorAnswerZeroFn slot19, \
     void *slot20, KorDateTimeFormatsFn obtainDateTimeFormats)
