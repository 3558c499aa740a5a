#include "NotificationHub.h"

#include "store/Context.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korlib {

namespace {

struct Observation {
    Observation(std::int32_t id, void *observer, void *methodObject, std::string_view methodName,
                std::string_view notificationName, void *subject, void *uiUserInfo,
                KorNotificationDispatchFn dispatch)
        : id(id), observer(observer), methodObject(methodObject), methodName(methodName),
          notificationName(notificationName), subject(subject), uiUserInfo(uiUserInfo),
          dispatch(dispatch)
    {
    }

    // Fixed once made, so a delivery reads them without the lock.
    const std::int32_t id;
    void *const observer;
    void *const methodObject;
    const std::string methodName;
    const std::string notificationName;
    void *const subject;
    void *const uiUserInfo;
    const KorNotificationDispatchFn dispatch;

    // Under the registry's lock. A dead observation is never called again.
    bool live = true;
    // One item per call running now, naming its thread.
    std::vector<std::thread::id> callers;
};

using ObservationPtr = std::shared_ptr<Observation>;
using ObservationList = std::vector<ObservationPtr>;

struct Hub {
    const void *context;
    KorNotificationDispatchFn dispatch;
    std::int32_t lastID = 0;
    ObservationList observations; // in the order they were added
};

struct Registry {
    std::mutex lock;
    std::condition_variable callEnded;
    std::vector<std::unique_ptr<Hub>> hubs;
    // The threads blocked in a removal, each with what it removed.
    std::unordered_map<std::thread::id, const ObservationList *> waiting;
};

// Never destroyed: libkor's threads may still post while the process ends.
Registry &registry()
{
    static Registry *instance = new Registry;
    return *instance;
}

// Lock held.
Hub *findHub(const void *handle)
{
    if (!handle)
        return nullptr;
    for (const auto &hub : registry().hubs)
        if (hub.get() == handle)
            return hub.get();
    return nullptr;
}

// Lock held. Moves the observations of hub that satisfy pred into removed,
// marked dead.
template <class Pred> void extract(Hub &hub, Pred pred, ObservationList &removed)
{
    std::erase_if(hub.observations, [&](const ObservationPtr &observation) {
        if (!pred(*observation))
            return false;
        observation->live = false;
        removed.push_back(observation);
        return true;
    });
}

// Lock held. The threads other than except that run a call of observations.
std::vector<std::thread::id> callersOf(const ObservationList &observations, std::thread::id except)
{
    std::vector<std::thread::id> threads;
    for (const auto &observation : observations)
        for (std::thread::id caller : observation->callers)
            if (caller != except)
                threads.push_back(caller);
    return threads;
}

// Lock held. Whether waiting for the callers of removed would close a circle
// of threads that wait for each other's calls to end.
bool waitCloses(std::thread::id self, const ObservationList &removed)
{
    const Registry &r = registry();
    std::vector<std::thread::id> pending = callersOf(removed, self);
    std::unordered_set<std::thread::id> seen;
    while (!pending.empty()) {
        const std::thread::id thread = pending.back();
        pending.pop_back();
        if (thread == self)
            return true;
        if (!seen.insert(thread).second)
            continue;
        const auto found = r.waiting.find(thread);
        if (found == r.waiting.end())
            continue;
        for (std::thread::id caller : callersOf(*found->second, thread))
            pending.push_back(caller);
    }
    return false;
}

// Lock held through locker. Returns when no call of removed runs on another
// thread. A call on this thread is the handler that is removing, which goes
// on to its end.
void awaitCalls(std::unique_lock<std::mutex> &locker, const ObservationList &removed)
{
    Registry &r = registry();
    const std::thread::id self = std::this_thread::get_id();
    while (!callersOf(removed, self).empty() && !waitCloses(self, removed)) {
        r.waiting[self] = &removed;
        r.callEnded.wait(locker);
        r.waiting.erase(self);
    }
}

template <class Pred> void removeWhere(void *handle, Pred pred)
{
    std::unique_lock locker(registry().lock);
    Hub *hub = findHub(handle);
    if (!hub)
        return;
    ObservationList removed;
    extract(*hub, pred, removed);
    awaitCalls(locker, removed);
}

// Lock held. With exactSubject the observations of every subject (nil) are
// left out.
void collectMatches(const Hub &hub, std::string_view notificationName, void *subject,
                    ObservationList &matches, bool exactSubject = false)
{
    for (const auto &observation : hub.observations)
        if (observation->notificationName == notificationName
            && (observation->subject == subject || (!exactSubject && !observation->subject)))
            matches.push_back(observation);
}

// Marks one call of an observation as running on this thread for as long as
// it lives.
class RunningCall {
public:
    // False when the observation died since it was matched; then no call.
    bool begin(Observation &observation)
    {
        std::lock_guard locker(registry().lock);
        if (!observation.live)
            return false;
        observation.callers.push_back(std::this_thread::get_id());
        m_observation = &observation;
        return true;
    }

    ~RunningCall()
    {
        if (!m_observation)
            return;
        Registry &r = registry();
        std::lock_guard locker(r.lock);
        auto &callers = m_observation->callers;
        callers.erase(std::find(callers.begin(), callers.end(), std::this_thread::get_id()));
        if (!r.waiting.empty())
            r.callEnded.notify_all();
    }

private:
    Observation *m_observation = nullptr;
};

// Without the lock: each observation is checked again just before its call,
// since a handler or another thread may have removed it meanwhile.
void deliver(const ObservationList &matches, void *subject, void *userInfo)
{
    for (const auto &observation : matches) {
        RunningCall call;
        if (!call.begin(*observation))
            continue;
        observation->dispatch(observation->observer, observation->methodObject,
                              observation->methodName.c_str(),
                              observation->notificationName.c_str(), subject, userInfo,
                              observation->uiUserInfo);
    }
}

std::atomic<NotificationHub::ObservationAddedHook> &observationAddedHook()
{
    static std::atomic<NotificationHub::ObservationAddedHook> hook{nullptr};
    return hook;
}

} // namespace

void *NotificationHub::create(void *context, KorNotificationDispatchFn dispatch)
{
    if (!dispatch || !Context::find(context))
        return nullptr;
    auto hub = std::make_unique<Hub>();
    hub->context = context;
    hub->dispatch = dispatch;
    Hub *handle = hub.get();
    std::lock_guard locker(registry().lock);
    registry().hubs.push_back(std::move(hub));
    return handle;
}

void NotificationHub::destroy(void *handle)
{
    Registry &r = registry();
    std::unique_lock locker(r.lock);
    const auto found = std::find_if(r.hubs.begin(), r.hubs.end(),
                                    [&](const auto &hub) { return hub.get() == handle; });
    if (!handle || found == r.hubs.end())
        return;
    ObservationList removed;
    extract(**found, [](const Observation &) { return true; }, removed);
    r.hubs.erase(found);
    awaitCalls(locker, removed);
}

void NotificationHub::destroyAllOf(const void *context)
{
    std::vector<void *> handles;
    {
        std::lock_guard locker(registry().lock);
        for (const auto &hub : registry().hubs)
            if (hub->context == context)
                handles.push_back(hub.get());
    }
    for (void *handle : handles)
        destroy(handle);
}

std::int32_t NotificationHub::addObserver(void *handle, void *observer, void *methodObject,
                                          std::string_view methodName,
                                          std::string_view notificationName, void *subject,
                                          void *uiUserInfo)
{
    std::int32_t id = 0;
    {
        std::lock_guard locker(registry().lock);
        Hub *hub = findHub(handle);
        if (!hub)
            return 0;
        hub->lastID = hub->lastID == INT32_MAX ? 1 : hub->lastID + 1;
        hub->observations.push_back(std::make_shared<Observation>(hub->lastID, observer, methodObject,
                                                                  methodName, notificationName,
                                                                  subject, uiUserInfo, hub->dispatch));
        id = hub->lastID;
    }
    if (const ObservationAddedHook hook = observationAddedHook())
        hook(notificationName, subject);
    return id;
}

void NotificationHub::setObservationAddedHook(ObservationAddedHook hook) { observationAddedHook() = hook; }

void NotificationHub::removeObserver(void *hub, std::int32_t observerID)
{
    removeWhere(hub, [&](const Observation &o) { return o.id == observerID; });
}

void NotificationHub::removeAllObserver(void *hub, void *observer)
{
    removeWhere(hub, [&](const Observation &o) { return o.observer == observer; });
}

void NotificationHub::removeAllObserver(void *hub, void *observer, std::string_view notificationName)
{
    removeWhere(hub, [&](const Observation &o) {
        return o.observer == observer && o.notificationName == notificationName;
    });
}

void NotificationHub::removeAllObserver(void *hub, void *observer, std::string_view notificationName,
                                        void *subject)
{
    removeWhere(hub, [&](const Observation &o) {
        return o.observer == observer && o.notificationName == notificationName
            && o.subject == subject;
    });
}

void NotificationHub::removeAllObserverWithMethodInstance(void *hub, void *methodObject)
{
    removeWhere(hub, [&](const Observation &o) { return o.methodObject == methodObject; });
}

void NotificationHub::postNotification(void *handle, std::string_view notificationName,
                                       void *subject, void *userInfo)
{
    ObservationList matches;
    {
        std::lock_guard locker(registry().lock);
        if (const Hub *hub = findHub(handle))
            collectMatches(*hub, notificationName, subject, matches);
    }
    deliver(matches, subject, userInfo);
}

void NotificationHub::post(const void *context, std::string_view notificationName, void *subject,
                           void *userInfo)
{
    if (!context)
        return;
    ObservationList matches;
    {
        std::lock_guard locker(registry().lock);
        for (const auto &hub : registry().hubs)
            if (hub->context == context)
                collectMatches(*hub, notificationName, subject, matches);
    }
    deliver(matches, subject, userInfo);
}

void NotificationHub::postToSubjectObservers(const void *context, std::string_view notificationName,
                                             void *subject, void *userInfo)
{
    if (!context || !subject)
        return;
    ObservationList matches;
    {
        std::lock_guard locker(registry().lock);
        for (const auto &hub : registry().hubs)
            if (hub->context == context)
                collectMatches(*hub, notificationName, subject, matches, true);
    }
    deliver(matches, subject, userInfo);
}

} // namespace korlib
