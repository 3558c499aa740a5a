#include "ObjectTree.h"

#include "ObjectKinds.h"

#include <mutex>

namespace korlib::tree {

namespace {

bool isOf(std::uint32_t type, Enclosing category)
{
    switch (category) {
    case Enclosing::Cloud:
        return kinds::isCloud(type);
    case Enclosing::Project:
        return kinds::isProject(type);
    case Enclosing::Server:
        return kinds::isServer(type);
    case Enclosing::Catalog:
        return kinds::isCatalog(type);
    case Enclosing::Schema:
        return kinds::isSchema(type);
    case Enclosing::Holder:
        return kinds::isHolder(type);
    }
    return false;
}

// Deeper than any real tree. A parent link is an address: once a parent has
// gone, a later object may take its address, so a chain of links can close
// into a ring.
constexpr int MaximumDepth = 4096;

// Walks from the object up through its live ancestors, under the store's
// lock, until stop answers true for one; that one, or nil.
template <class Stop> KorObject *walkUp(const void *handle, Stop stop)
{
    const ObjectStore &store = ObjectStore::instance();
    KorObject *object = store.findLocked(handle);
    for (int depth = 0; object && depth < MaximumDepth; ++depth) {
        if (stop(*object))
            return object;
        object = store.findLocked(object->parent());
    }
    return nullptr;
}

} // namespace

std::optional<std::uint32_t> typeOf(const void *handle)
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    const KorObject *object = store.findLocked(handle);
    return object ? std::optional(object->type()) : std::nullopt;
}

void *parentOf(const void *handle)
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    const KorObject *object = store.findLocked(handle);
    return object ? store.findLocked(object->parent()) : nullptr;
}

void *enclosing(const void *handle, Enclosing category)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    return walkUp(handle, [category](const KorObject &object) { return isOf(object.type(), category); });
}

ConnectionFacts connectionOf(const void *handle)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    const KorObject *owner =
        walkUp(handle, [](const KorObject &object) { return object.connectionFacts().has_value(); });
    return owner ? *owner->connectionFacts() : ConnectionFacts{};
}

} // namespace korlib::tree
