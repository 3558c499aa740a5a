/*
 * Finds an object's panel by the object's address and trusts it only while the object's property
 * still points at its root. One lock is held from the look-up until the new root is written, so
 * two threads never build two panels for one object. The store's lock is taken inside it, briefly,
 * for each read or write of the property.
 */
#include "ObjectPanels.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace korlib::controls {

namespace {

struct Panels {
    std::mutex lock;
    std::unordered_map<const void *, std::shared_ptr<ControlTree>> made;
};

Panels &panels()
{
    static Panels all;
    return all;
}

void *shownRoot(KorObject &object, std::int32_t property)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    const StoredValue *value = object.properties().find(property);
    const auto *slot = value ? std::get_if<InterfaceRef>(value) : nullptr;
    return slot ? slot->pointer : nullptr;
}

void showRoot(KorObject &object, std::int32_t property, void *root)
{
    std::unique_lock locker(ObjectStore::instance().lock());
    StoredValue *value = object.properties().change(property);
    if (auto *slot = value ? std::get_if<InterfaceRef>(value) : nullptr)
        slot->pointer = root;
}

} // namespace

std::shared_ptr<ControlTree> objectPanel(KorObject &object, std::int32_t rootProperty,
                                         const std::function<std::shared_ptr<ControlTree>()> &make)
{
    Panels &all = panels();
    std::lock_guard locker(all.lock);
    std::shared_ptr<ControlTree> &panel = all.made[&object];
    if (!panel || shownRoot(object, rootProperty) != panel->root()) {
        std::shared_ptr<ControlTree> fresh = make();
        // A failed make leaves the entry as it was, so the next call tries again. make runs under
        // the panels' lock and must not ask for a panel itself.
        if (!fresh)
            return nullptr;
        panel = std::move(fresh);
        showRoot(object, rootProperty, panel->root());
    }
    return panel;
}

} // namespace korlib::controls
