// The objects libkor hands out. A handle is the address of a KorObject; the
// store knows which handles are live, so that a stale or foreign handle from
// the program is answered as "none" instead of being followed.
//
// Every object has a type (a TCMObjectType ordinal), the object that made it
// (its parent) and the numbered, typed properties of its kind (Properties.h,
// ObjectKinds.h). An object made by the store for a list is held through
// shared pointers: by the object lists it lies in, by a context's garbage or
// by a test fixture, and it goes when the last of them lets it go, taking
// the objects that its own lists hold with it.
//
// One readers-writer lock guards the data of every object and the set of
// live objects: taken shared to read, exclusively to change. It is never
// held while an object is destroyed (a destructor takes it to leave the live
// set) nor while libkor calls out into the program; code that takes an
// object out of a list keeps its shared pointer until the lock is released.
// The access scopes (access/AccessScopes.h) are a separate matter: they are
// the program's brackets around a series of reads and writes.
#pragma once

#include "PointerSet.h"
#include "Properties.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>

namespace korlib {

// What a connection object knows of its database system; every object below
// it reports the same.
struct ConnectionFacts {
    std::uint32_t connType = 0; // TCCConnType ordinal
    std::int32_t serviceProvider = 0;
    std::int32_t serverVersion = 0;
};

class KorObject : public std::enable_shared_from_this<KorObject> {
public:
    // A live object of type under parent (nil for a root) with every
    // property of its type's kind at its empty value.
    KorObject(std::uint32_t type, KorObject *parent);
    // The same with the layout of its kind's properties already looked up.
    KorObject(std::uint32_t type, KorObject *parent, const PropertyLayout *layout);
    virtual ~KorObject();
    KorObject(const KorObject &) = delete;
    KorObject &operator=(const KorObject &) = delete;

    // The object's kind, a TCMObjectType ordinal.
    std::uint32_t type() const { return m_type.load(std::memory_order_acquire); }
    // Another kind from now on; the properties stay as they are.
    void changeType(std::uint32_t type) { m_type.store(type, std::memory_order_release); }
    KorObject *parent() const { return m_parent; }

    // The caller holds the store's lock, shared to read and exclusively to
    // change.
    PropertySet &properties() { return m_properties; }
    const PropertySet &properties() const { return m_properties; }
    std::optional<ConnectionFacts> connectionFacts() const
    {
        return m_connection ? std::optional<ConnectionFacts>(*m_connection) : std::nullopt;
    }
    // An object whose values live elsewhere and are only shown here brings
    // them up to date when a thread opens its first access scope on it, and
    // takes what was written when a read-write scope ends (AccessScopes.h).
    // Called without the store's lock held; plain objects do nothing.
    virtual void accessOpening() {}
    virtual void writeScopeEnded() {}

    void setConnectionFacts(const ConnectionFacts &facts)
    {
        if (m_connection)
            *m_connection = facts;
        else
            m_connection = std::make_unique<ConnectionFacts>(facts);
    }

private:
    // A large workspace holds millions of objects: the type lies in the
    // room the property set leaves at its end, and the facts that only
    // connections have take a pointer's room in the others.
    KorObject *const m_parent;
    [[no_unique_address]] PropertySet m_properties;
    std::atomic<std::uint32_t> m_type;
    std::unique_ptr<ConnectionFacts> m_connection;
};

// The store's readers-writer lock. It counts its exclusive holds, so that a
// reader that lets go and then holds it exclusively can tell whether anyone
// changed anything in between.
class StoreLock {
public:
    void lock()
    {
        m_mutex.lock();
        m_exclusiveHolds.fetch_add(1, std::memory_order_relaxed);
    }
    bool try_lock()
    {
        if (!m_mutex.try_lock())
            return false;
        m_exclusiveHolds.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    void unlock() { m_mutex.unlock(); }
    void lock_shared() { m_mutex.lock_shared(); }
    bool try_lock_shared() { return m_mutex.try_lock_shared(); }
    void unlock_shared() { m_mutex.unlock_shared(); }

    // How many exclusive holds there have been; read under a hold of the
    // lock, shared or exclusive.
    std::uint64_t exclusiveHolds() const { return m_exclusiveHolds.load(std::memory_order_relaxed); }

private:
    std::shared_mutex m_mutex;
    std::atomic<std::uint64_t> m_exclusiveHolds{0};
};

class ObjectStore {
public:
    static ObjectStore &instance();

    // The live object behind handle, or nullptr. The lock is held for the
    // look-up only; use the object further only under lock().
    KorObject *find(const void *handle) const;
    // find for a caller that holds lock().
    KorObject *findLocked(const void *handle) const;
    // The live object behind handle, held by the pointer returned, so that
    // work on another thread can read it while its owner lets go of it; nil
    // when the object is gone or going.
    std::shared_ptr<KorObject> keep(const void *handle) const;

    // A new object, held by the pointer returned (and by whatever it is
    // stored in afterwards), completed by its kind (ObjectKind::completeNew).
    // The caller does not hold lock().
    static std::shared_ptr<KorObject> create(std::uint32_t type, KorObject *parent);

    StoreLock &lock() const { return m_lock; }

    // Keeps objects removed with "use garbage" alive until their context
    // goes. The caller holds lock() exclusively.
    void keepAsGarbageLocked(const void *context, ObjectElements objects);
    // Lets go of the garbage of a context that is going away.
    void releaseGarbageOf(const void *context);

private:
    friend class KorObject;
    void attach(KorObject *object);
    void detach(KorObject *object);

    mutable StoreLock m_lock;
    PointerSet m_live;
    std::unordered_map<const void *, ObjectElements> m_garbage;
};

// The store's lock, taken to read or to change the values of its objects.
inline std::shared_lock<StoreLock> reading() { return std::shared_lock(ObjectStore::instance().lock()); }
inline std::unique_lock<StoreLock> writing() { return std::unique_lock(ObjectStore::instance().lock()); }

} // namespace korlib
