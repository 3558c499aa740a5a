#include "ObjectStore.h"

namespace korlib {

KorObject::KorObject(std::uint32_t type, KorObject *parent) : m_type(type), m_parent(parent)
{
    ObjectStore::instance().attach(this);
}

KorObject::~KorObject() { ObjectStore::instance().detach(this); }

ObjectStore &ObjectStore::instance()
{
    static ObjectStore store;
    return store;
}

KorObject *ObjectStore::find(const void *handle) const
{
    if (!handle)
        return nullptr;
    std::lock_guard locker(m_lock);
    return m_live.count(handle) ? static_cast<KorObject *>(const_cast<void *>(handle)) : nullptr;
}

void ObjectStore::attach(KorObject *object)
{
    std::lock_guard locker(m_lock);
    m_live.insert(object);
}

void ObjectStore::detach(KorObject *object)
{
    std::lock_guard locker(m_lock);
    m_live.erase(object);
}

} // namespace korlib
