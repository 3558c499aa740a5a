// libkor's notification centre. A hub belongs to one context and keeps the
// observations that the program adds; a post calls the program's dispatch
// routine once per matching observation, on the posting thread.
//
// Every hub of the process shares one lock, held only for bookkeeping and
// never while the program's dispatch routine runs, so a handler may post,
// add or remove observations and destroy hubs. Removing an observation marks
// it dead at once and then waits until no call of it is running on another
// thread: when a removal returns, no handler of what it removed runs again.
// The one wait that would close a circle (two handlers, each removing the
// other's observation) is not made; the later of the two returns at once.
//
// Hubs are addressed by handle; a handle that is not a live hub is ignored,
// so calls after destroy are harmless. Every function may be called on any
// thread.
#pragma once

#include "KorNotifications.h"

#include <cstdint>
#include <string_view>

namespace korlib {

class NotificationHub {
public:
    // A new hub of a live context, or nullptr when the context is not live
    // or dispatch is nil.
    static void *create(void *context, KorNotificationDispatchFn dispatch);
    // Removes every observation (waiting as a removal does) and frees the hub.
    static void destroy(void *hub);
    // Destroys every hub of context; the context is going away.
    static void destroyAllOf(const void *context);

    // The new observation's id, unique within the hub and never 0; 0 when
    // hub is not live.
    static std::int32_t addObserver(void *hub, void *observer, void *methodObject,
                                    std::string_view methodName, std::string_view notificationName,
                                    void *subject, void *uiUserInfo);
    static void removeObserver(void *hub, std::int32_t observerID);
    static void removeAllObserver(void *hub, void *observer);
    static void removeAllObserver(void *hub, void *observer, std::string_view notificationName);
    static void removeAllObserver(void *hub, void *observer, std::string_view notificationName,
                                  void *subject);
    static void removeAllObserverWithMethodInstance(void *hub, void *methodObject);

    // Delivers to the observations of one hub whose name is notificationName
    // and whose subject is nil or subject, in the order they were added.
    static void postNotification(void *hub, std::string_view notificationName, void *subject,
                                 void *userInfo);
    // The same for every hub of context: the road for libkor's own code,
    // from any of its threads.
    static void post(const void *context, std::string_view notificationName, void *subject,
                     void *userInfo);

    // The same, but only to the observations made with exactly subject (a
    // non-nil one): for a second post of a notification under another
    // subject, which the observations of every subject heard already.
    static void postToSubjectObservers(const void *context, std::string_view notificationName,
                                       void *subject, void *userInfo);

    // Called after every observation that addObserver adds, on its thread
    // and without the hubs' lock: for what was held back until someone
    // listens for it. One hook for the process; nil for none.
    using ObservationAddedHook = void (*)(std::string_view notificationName, void *subject);
    static void setObservationAddedHook(ObservationAddedHook hook);

private:
    NotificationHub() = delete;
};

} // namespace korlib
