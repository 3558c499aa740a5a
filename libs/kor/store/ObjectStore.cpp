#include "ObjectStore.h"

#include "ObjectKinds.h"

#include <mutex>
#include <unordered_map>

namespace korlib {

namespace {

// Every object of a kind shares one layout of its properties, laid out once
// per kind description instead of being sorted for each of the many objects
// a large workspace makes.
const PropertyLayout *layoutOfKind(const std::shared_ptr<const ObjectKind> &kind)
{
    if (!kind)
        return nullptr;
    // Objects come in runs of one kind (a list read from a file): the kind
    // laid out last on this thread answers without the lock. Every kind
    // laid out is kept, so that its address never names another.
    thread_local const ObjectKind *lastKind = nullptr;
    thread_local const PropertyLayout *lastLayout = nullptr;
    if (kind.get() == lastKind)
        return lastLayout;
    // Never destroyed: objects held by other statics keep pointing at them.
    static std::mutex *const lock = new std::mutex;
    static auto *const laid =
        new std::unordered_map<const ObjectKind *, std::pair<std::shared_ptr<const ObjectKind>, const PropertyLayout *>>;
    const PropertyLayout *layout = nullptr;
    {
        std::lock_guard locker(*lock);
        auto &entry = (*laid)[kind.get()];
        if (!entry.first)
            entry = {kind, PropertySet::layoutOf(kind->properties)};
        layout = entry.second;
    }
    lastKind = kind.get();
    lastLayout = layout;
    return layout;
}

} // namespace

static_assert(sizeof(KorObject) <= 7 * sizeof(void *), "an object of the store takes more room than it did");

KorObject::KorObject(std::uint32_t type, KorObject *parent) : KorObject(type, parent, layoutOfKind(kinds::of(type))) {}

KorObject::KorObject(std::uint32_t type, KorObject *parent, const PropertyLayout *layout)
    : m_parent(parent), m_properties(layout), m_type(type)
{
    ObjectStore::instance().attach(this);
}

// Leaving the live set comes first, so that no reader meets the object while
// its properties (and the objects they hold) go.
KorObject::~KorObject() { ObjectStore::instance().detach(this); }

ObjectStore &ObjectStore::instance()
{
    // Never destroyed: objects held by other statics may leave it while the
    // library's statics are being destroyed.
    static ObjectStore *const store = new ObjectStore;
    return *store;
}

KorObject *ObjectStore::find(const void *handle) const
{
    if (!handle)
        return nullptr;
    std::shared_lock locker(m_lock);
    return findLocked(handle);
}

std::shared_ptr<KorObject> ObjectStore::keep(const void *handle) const
{
    if (!handle)
        return nullptr;
    std::shared_lock locker(m_lock);
    KorObject *object = findLocked(handle);
    return object ? object->weak_from_this().lock() : nullptr;
}

KorObject *ObjectStore::findLocked(const void *handle) const
{
    return handle && m_live.contains(handle) ? static_cast<KorObject *>(const_cast<void *>(handle)) : nullptr;
}

std::shared_ptr<KorObject> ObjectStore::create(std::uint32_t type, KorObject *parent)
{
    const std::shared_ptr<const ObjectKind> kind = kinds::of(type);
    std::shared_ptr<KorObject> made = std::make_shared<KorObject>(type, parent, layoutOfKind(kind));
    if (kind && !kind->newValues.empty()) {
        std::unique_lock locker(instance().lock());
        for (const auto &[number, value] : kind->newValues)
            made->properties().assign(number, value);
    }
    if (kind && kind->completeNew)
        kind->completeNew(*made);
    return made;
}

void ObjectStore::keepAsGarbageLocked(const void *context, ObjectElements objects)
{
    ObjectElements &garbage = m_garbage[context];
    for (std::shared_ptr<KorObject> &object : objects)
        garbage.push_back(std::move(object));
}

void ObjectStore::releaseGarbageOf(const void *context)
{
    ObjectElements going;
    std::unique_lock locker(m_lock);
    const auto found = m_garbage.find(context);
    if (found == m_garbage.end())
        return;
    going = std::move(found->second);
    m_garbage.erase(found);
    locker.unlock();
    // going is released here, after the lock.
}

void ObjectStore::attach(KorObject *object)
{
    std::unique_lock locker(m_lock);
    m_live.insert(object);
}

void ObjectStore::detach(KorObject *object)
{
    std::unique_lock locker(m_lock);
    m_live.erase(object);
}

} // namespace korlib
