/*
 * Holds the program's callback table in one global copy under a lock, and offers the rest of the
 * library safe ways to call out through it. Callers get a copy of the table, so no routine of the
 * program runs with the lock held. Errors are handed to one worker thread, or kept in a short
 * queue until a registration brings an error routine, which then empties the queue. Translations
 * are asked for on the calling thread and fall back to the English text.
 */
#include "Callbacks.h"

#include "KorEntryDecls.h"
#include "workers/SerialWorker.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace korlib {

namespace {

std::mutex tableLock;
CallbackTable table;
// Errors told before the program registered its error routine, for it to
// show once it has (a few at most). Guarded by tableLock.
std::vector<std::string> pendingErrors;
constexpr std::size_t MaxPendingErrors = 16;

// The text is moved into the posted job, so the pointer given to the routine stays good for as
// long as the dialog needs it.
void showOnOwnThread(KorPopErrorFn pop, std::string shown)
{
    static SerialWorker *teller = new SerialWorker(false); // never destroyed: errors may come while unloading
    teller->post([pop, shown = std::move(shown)] { pop(nullptr, 0, shown.c_str()); });
}

} // namespace

CallbackTable registeredCallbacks()
{
    std::lock_guard locker(tableLock);
    return table;
}

void registerCallbackTable(const CallbackTable &newTable)
{
    std::vector<std::string> waiting;
    {
        // The table is replaced and the queue taken under one lock. A registration without an
        // error routine leaves the queue for a later one.
        std::lock_guard locker(tableLock);
        table = newTable;
        if (table.popError)
            waiting = std::exchange(pendingErrors, {});
    }
    for (std::string &shown : waiting)
        showOnOwnThread(newTable.popError, std::move(shown));
}

void tellErrorLater(std::string shown)
{
    KorPopErrorFn pop = nullptr;
    {
        std::lock_guard locker(tableLock);
        pop = table.popError;
        // The test and the queuing share the lock with registration; otherwise an error could join
        // the queue just after it was emptied and wait there unseen.
        if (!pop) {
            if (pendingErrors.size() < MaxPendingErrors)
                pendingErrors.push_back(std::move(shown));
            return;
        }
    }
    showOnOwnThread(pop, std::move(shown));
}

std::string uiText(std::string_view english)
{
    // Text after an embedded NUL is dropped, since the routine takes a C string.
    const std::string text(english.substr(0, english.find('\0')));
    const KorTextToBufferFn translate = registeredCallbacks().translateText;
    if (!translate || text.empty())
        return text;
    // Room for a translation several times the English length in any
    // script; an answer that comes within a character of filling it may
    // have been cut, so the English stands then.
    const std::size_t capacity = std::max<std::size_t>(256, text.size() * 8 + 1);
    if (capacity > std::size_t(std::numeric_limits<std::int32_t>::max()))
        return text;
    std::string buffer(capacity, '\0');
    translate(text.c_str(), buffer.data(), static_cast<std::int32_t>(capacity));
    const std::size_t length = std::strlen(buffer.c_str());
    // With a 10-byte text the capacity is 256, so an answer of 252 bytes or more gives the
    // English.
    if (length == 0 || length + 4 >= capacity)
        return text;
    buffer.resize(length);
    return buffer;
}

std::string uiText(std::string_view english, std::initializer_list<std::string_view> values)
{
    const std::string text = uiText(english);
    std::string filled;
    std::size_t from = 0;
    for (const std::string_view value : values) {
        std::size_t at = from;
        // A percent sign not followed by s or d is passed over: "100% of %s" with "x" gives "100%
        // of x".
        while ((at = text.find('%', at)) != std::string::npos && at + 1 < text.size() && text[at + 1] != 's' &&
               text[at + 1] != 'd')
            ++at;
        if (at == std::string::npos || at + 1 >= text.size())
            break;
        filled.append(text, from, at - from).append(value);
        from = at + 2;
    }
    return filled.append(text, from);
}

} // namespace korlib

extern "C" void kor_registerCallbacks KOR_CALLBACK_SLOTS
{
    // The values fill the table by position, so their order must stay that of its fields.
    korlib::registerCallbackTable({popMessage, popError, popCrashError, popWarningDialog, popAskConnPasswordDialog,
                                   popURLDialog, queueInMainThread, runInMainThreadBlocking, encryptStr, decryptStr,
                                   slot11, translateText, slot13, slot14, slot15, slot16, slot17,
                                   obtainProductVersion, slot19, slot20, obtainDateTimeFormats});
}
