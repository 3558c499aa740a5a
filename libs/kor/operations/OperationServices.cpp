/*
 * Keeps one OperationServices for each context, and in it the tables that turn handles back into
 * splitters and parser caches. A handle is the address of the object, used only as a map key, so
 * an unknown one gives nullptr instead of being followed. Look-ups return shared ownership, which
 * lets work go on with an object that another thread removes.
 */
#include "OperationServices.h"

#include "store/Context.h"

#include <unordered_map>

namespace korlib {

namespace {

// Guards the map below, not the services in it, which have locks of their own.
std::mutex servicesLock;
std::unordered_map<const void *, std::shared_ptr<OperationServices>> servicesOfContexts;

// The caller holds the lock that guards the map; the copied pointer is then good without it.
template <class T> std::shared_ptr<T> lookUp(const std::map<const void *, std::shared_ptr<T>> &map, const void *handle)
{
    const auto found = map.find(handle);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

std::shared_ptr<OperationServices> OperationServices::of(const void *context)
{
    if (!Context::find(context))
        return nullptr;
    std::lock_guard locker(servicesLock);
    // The index operator inserts a null entry for a new context, which the next lines fill under
    // the same lock, so two first asks share one object.
    std::shared_ptr<OperationServices> &services = servicesOfContexts[context];
    if (!services)
        services = std::make_shared<OperationServices>();
    return services;
}

void OperationServices::destroyAllOf(const void *context)
{
    // Declared before the locker and so destroyed after it: the last reference is let go once the
    // lock is free.
    std::shared_ptr<OperationServices> going;
    std::lock_guard locker(servicesLock);
    if (const auto found = servicesOfContexts.find(context); found != servicesOfContexts.end()) {
        going = std::move(found->second);
        servicesOfContexts.erase(found);
    }
}

void *OperationServices::add(std::shared_ptr<SqlScript> splitter)
{
    // Read before the move below, which leaves the parameter empty.
    void *handle = splitter.get();
    std::lock_guard locker(m_handlesLock);
    m_splitters.emplace(handle, std::move(splitter));
    return handle;
}

void *OperationServices::add(std::shared_ptr<ParserCache> parser)
{
    void *handle = parser.get();
    std::lock_guard locker(m_handlesLock);
    m_parsers.emplace(handle, std::move(parser));
    return handle;
}

std::shared_ptr<SqlScript> OperationServices::splitter(const void *handle) const
{
    std::lock_guard locker(m_handlesLock);
    return lookUp(m_splitters, handle);
}

std::shared_ptr<ParserCache> OperationServices::parser(const void *handle) const
{
    std::lock_guard locker(m_handlesLock);
    return lookUp(m_parsers, handle);
}

void OperationServices::removeSplitter(const void *handle)
{
    // Outlives the locker, so a destructor run here does not hold up other handle look-ups.
    std::shared_ptr<SqlScript> going;
    std::lock_guard locker(m_handlesLock);
    if (const auto found = m_splitters.find(handle); found != m_splitters.end()) {
        going = std::move(found->second);
        m_splitters.erase(found);
    }
}

void OperationServices::removeParser(const void *handle)
{
    std::shared_ptr<ParserCache> going;
    std::lock_guard locker(m_handlesLock);
    if (const auto found = m_parsers.find(handle); found != m_parsers.end()) {
        going = std::move(found->second);
        m_parsers.erase(found);
    }
}

} // namespace korlib
