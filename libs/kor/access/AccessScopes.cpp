#include "AccessScopes.h"

#include "store/ObjectStore.h"

#include <climits>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace korlib::access {

namespace {

struct Hold {
    int reads = 0;
    int writes = 0;
};

// The lock of one object; it exists while some thread holds or waits.
struct ObjectLock {
    std::map<std::thread::id, Hold> holders;
    int waiting = 0;
    int waitingWriters = 0;
    // A thread that holds a read scope waits to hold a read-write one.
    bool upgrading = false;
    std::condition_variable changed;

    bool otherHolds(std::thread::id me) const
    {
        return holders.size() > (holders.count(me) ? 1u : 0u);
    }
    bool otherWrites(std::thread::id me) const
    {
        for (const auto &[thread, hold] : holders)
            if (thread != me && hold.writes > 0)
                return true;
        return false;
    }
};

struct Accessor {
    const void *object;
    std::thread::id thread;
    ScopeKind kind;
};

// Accessor ids carry a tag in their top byte, so that they never equal the
// address of an object or another kind of handle.
constexpr std::uintptr_t idTag = std::uintptr_t(0xAC) << (sizeof(std::uintptr_t) * CHAR_BIT - 8);

std::mutex scopesLock;
std::unordered_map<const void *, std::unique_ptr<ObjectLock>> objectLocks;
std::unordered_map<std::uintptr_t, Accessor> accessors;
std::uintptr_t lastId = 0;

void *newAccessor(const void *object, std::thread::id thread, ScopeKind kind)
{
    const std::uintptr_t id = idTag | ++lastId;
    accessors.emplace(id, Accessor{object, thread, kind});
    return reinterpret_cast<void *>(id);
}

// Waits on lock until ready, counted as a waiter (and as a writer).
template <class Ready>
void waitFor(std::unique_lock<std::mutex> &guard, ObjectLock &lock, bool writer, Ready ready)
{
    if (ready())
        return;
    ++lock.waiting;
    lock.waitingWriters += writer ? 1 : 0;
    lock.changed.wait(guard, ready);
    lock.waitingWriters -= writer ? 1 : 0;
    --lock.waiting;
}

} // namespace

namespace {

void *grantAccess(const void *object, ScopeKind kind, bool &first)
{
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock guard(scopesLock);
    first = true;
    if (kind == ScopeKind::Unsafe)
        return newAccessor(object, me, kind);

    std::unique_ptr<ObjectLock> &slot = objectLocks[object];
    if (!slot)
        slot = std::make_unique<ObjectLock>();
    ObjectLock &lock = *slot;
    const auto mine = lock.holders.find(me);
    const bool holding = mine != lock.holders.end();
    first = !holding;

    if (kind == ScopeKind::Read) {
        if (!holding)
            waitFor(guard, lock, false, [&] { return !lock.otherWrites(me) && lock.waitingWriters == 0; });
        ++lock.holders[me].reads;
    } else {
        const bool upgrading = holding && mine->second.writes == 0 && lock.otherHolds(me);
        if (upgrading) {
            if (lock.upgrading)
                return nullptr;
            lock.upgrading = true;
        }
        waitFor(guard, lock, true, [&] { return !lock.otherHolds(me); });
        if (upgrading)
            lock.upgrading = false;
        ++lock.holders[me].writes;
    }
    return newAccessor(object, me, kind);
}

} // namespace

void *beginAccess(const void *object, ScopeKind kind)
{
    if (!ObjectStore::instance().find(object))
        return nullptr;
    bool first = false;
    void *accessor = grantAccess(object, kind, first);
    // Scopes nested in one of the thread's own keep what it wrote so far.
    if (accessor && first)
        if (const std::shared_ptr<KorObject> kept = ObjectStore::instance().keep(object))
            kept->accessOpening();
    return accessor;
}

namespace {

void closeAccess(void *accessor)
{
    std::lock_guard guard(scopesLock);
    const auto found = accessors.find(reinterpret_cast<std::uintptr_t>(accessor));
    if (found == accessors.end())
        return;
    const Accessor scope = found->second;
    accessors.erase(found);
    if (scope.kind == ScopeKind::Unsafe)
        return;

    const auto entry = objectLocks.find(scope.object);
    if (entry == objectLocks.end())
        return;
    ObjectLock &lock = *entry->second;
    const auto hold = lock.holders.find(scope.thread);
    if (hold != lock.holders.end()) {
        (scope.kind == ScopeKind::Read ? hold->second.reads : hold->second.writes) -= 1;
        if (hold->second.reads <= 0 && hold->second.writes <= 0)
            lock.holders.erase(hold);
    }
    lock.changed.notify_all();
    if (lock.holders.empty() && lock.waiting == 0)
        objectLocks.erase(entry);
}

} // namespace

void endAccess(void *accessor)
{
    // What a read-write scope wrote is taken while the scope still holds
    // the object, so that no other thread's first scope reads over it.
    const void *object = nullptr;
    ScopeKind kind = ScopeKind::Unsafe;
    if (scopeOf(accessor, object, kind) && kind == ScopeKind::ReadWrite)
        if (const std::shared_ptr<KorObject> kept = ObjectStore::instance().keep(object))
            kept->writeScopeEnded();
    closeAccess(accessor);
}

bool scopeOf(void *accessor, const void *&object, ScopeKind &kind)
{
    std::lock_guard guard(scopesLock);
    const auto found = accessors.find(reinterpret_cast<std::uintptr_t>(accessor));
    if (found == accessors.end())
        return false;
    object = found->second.object;
    kind = found->second.kind;
    return true;
}

} // namespace korlib::access
