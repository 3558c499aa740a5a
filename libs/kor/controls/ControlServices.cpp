/*
 * Keeps the live services in one table for the whole process and, within each service, a count and
 * a shared pointer for each description in use. Callers get a service from find and then begin and
 * end uses on it. The table, each service and the object store have separate locks, and beginUse
 * releases the store's lock before it takes its own.
 */
#include "ControlServices.h"

#include "store/Context.h"

#include <shared_mutex>

namespace korlib::controls {

namespace {

struct Services {
    std::mutex lock;
    std::unordered_map<const void *, std::shared_ptr<ControlService>> live;
};

Services &allServices()
{
    static Services made;
    return made;
}

} // namespace

void ControlService::beginUse(const void *description)
{
    std::shared_ptr<KorObject> held;
    {
        ObjectStore &store = ObjectStore::instance();
        std::shared_lock locker(store.lock());
        KorObject *object = store.findLocked(description);
        if (!object)
            return;
        // Holding the object from here on keeps it alive after the store's lock is released.
        held = object->weak_from_this().lock();
    }
    std::lock_guard locker(m_lock);
    Use &use = m_uses[description];
    if (!use.held)
        use.held = std::move(held);
    ++use.count;
}

void ControlService::endUse(const void *description)
{
    std::shared_ptr<KorObject> going; // let go after the service's lock
    std::lock_guard locker(m_lock);
    const auto found = m_uses.find(description);
    if (found == m_uses.end())
        return;
    // Two begins and one end leave a count of 1 and the description held; the second end reaches 0
    // and removes the entry.
    if (--found->second.count <= 0) {
        going = std::move(found->second.held);
        m_uses.erase(found);
    }
}

std::int32_t ControlService::useCount(const void *description) const
{
    std::lock_guard locker(m_lock);
    const auto found = m_uses.find(description);
    return found == m_uses.end() ? 0 : found->second.count;
}

namespace services {

void *create(const void *context)
{
    if (!Context::find(context))
        return nullptr;
    auto made = std::make_shared<ControlService>(context);
    void *handle = made.get();
    Services &all = allServices();
    std::lock_guard locker(all.lock);
    all.live.emplace(handle, std::move(made));
    return handle;
}

void remove(const void *context, const void *handle)
{
    // Declared before the lock guard, so the service and what it holds are destroyed after the
    // table is unlocked.
    std::shared_ptr<ControlService> going;
    Services &all = allServices();
    std::lock_guard locker(all.lock);
    const auto found = all.live.find(handle);
    if (found == all.live.end() || found->second->context() != context)
        return;
    going = std::move(found->second);
    all.live.erase(found);
}

// The shared pointer keeps the service usable even if another thread removes it meanwhile.
std::shared_ptr<ControlService> find(const void *context, const void *handle)
{
    Services &all = allServices();
    std::lock_guard locker(all.lock);
    const auto found = all.live.find(handle);
    if (found == all.live.end() || found->second->context() != context)
        return nullptr;
    return found->second;
}

} // namespace services

} // namespace korlib::controls
