// The notification centre. A nil text stands for the empty text.
#include "KorEntryDecls.h"

#include "notify/NotificationHub.h"

#include <string_view>

using korlib::NotificationHub;

namespace {

std::string_view textOf(const char *text) { return text ? std::string_view(text) : std::string_view(); }

// Runs f; an exception (out of memory, or one that a handler let through the
// dispatch routine) ends the entry with its failure value instead of
// crossing into the program.
template <class R = void, class F> R guarded(F &&f) noexcept
{
    try {
        return f();
    } catch (...) {
        return zabi::failValue<R>();
    }
}

} // namespace

extern "C" void *kor_notificationCenterCreate(void *context, KorNotificationDispatchFn dispatch)
{
    return guarded<void *>([&] { return NotificationHub::create(context, dispatch); });
}

extern "C" void kor_notificationCenterDestroy(void *center)
{
    guarded([&] { NotificationHub::destroy(center); });
}

extern "C" std::int32_t kor_notificationCenterAddObserver(void *center, void *observer,
                                                          void *methodObject, const char *methodName,
                                                          const char *notificationName,
                                                          void *subject, void *uiUserInfo)
{
    return guarded<std::int32_t>([&] {
        return NotificationHub::addObserver(center, observer, methodObject, textOf(methodName),
                                            textOf(notificationName), subject, uiUserInfo);
    });
}

extern "C" void kor_notificationCenterRemoveObserver(void *center, std::int32_t observerID)
{
    guarded([&] { NotificationHub::removeObserver(center, observerID); });
}

extern "C" void kor_notificationCenterRemoveAllObserver(void *center, void *observer)
{
    guarded([&] { NotificationHub::removeAllObserver(center, observer); });
}

extern "C" void kor_notificationCenterRemoveAllObserverOfName(void *center, void *observer,
                                                              const char *notificationName)
{
    guarded([&] { NotificationHub::removeAllObserver(center, observer, textOf(notificationName)); });
}

extern "C" void kor_notificationCenterRemoveAllObserverOfNameAndSubject(void *center, void *observer,
                                                                        const char *notificationName,
                                                                        void *subject)
{
    guarded([&] {
        NotificationHub::removeAllObserver(center, observer, textOf(notificationName), subject);
    });
}

extern "C" void kor_notificationCenterRemoveAllObserverWithMethodInstance(void *center,
                                                                          void *methodObject)
{
    guarded([&] { NotificationHub::removeAllObserverWithMethodInstance(center, methodObject); });
}

extern "C" void kor_notificationCenterPostNotification(void *center, const char *notificationName,
                                                       void *subject, void *userInfo)
{
    guarded([&] { NotificationHub::postNotification(center, textOf(notificationName), subject, userInfo); });
}
