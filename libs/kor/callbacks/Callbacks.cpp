#include "Callbacks.h"

#include "KorEntryDecls.h"

#include <mutex>

namespace korlib {

namespace {

std::mutex tableLock;
CallbackTable table;

} // namespace

CallbackTable registeredCallbacks()
{
    std::lock_guard locker(tableLock);
    return table;
}

void registerCallbackTable(const CallbackTable &newTable)
{
    std::lock_guard locker(tableLock);
    table = newTable;
}

} // namespace korlib

extern "C" void kor_registerCallbacks KOR_CALLBACK_SLOTS
{
    korlib::registerCallbackTable({popMessage, popError, popCrashError, popWarningDialog, popAskConnPasswordDialog,
                                   popURLDialog, queueInMainThread, runInMainThreadBlocking, encryptStr, decryptStr,
                                   slot11, translateText, slot13, slot14, slot15, slot16, slot17,
                                   obtainProductVersion, slot19, slot20, obtainDateTimeFormats});
}
