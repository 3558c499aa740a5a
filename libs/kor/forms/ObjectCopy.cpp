#include "ObjectCopy.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace korlib::forms {

namespace {

// Deeper than any real object. The store never lets a list hold its own
// object or one above it, so this only bounds the work.
constexpr int MaximumDepth = 512;

using Place = std::vector<std::int32_t>;

// places: where each copied object stands in the copied tree.
ObjectCopy copyLocked(KorObject &object, int depth, const Place &place, std::map<const void *, Place> &places)
{
    places.emplace(&object, place);
    ObjectCopy copy;
    copy.type = object.type();
    copy.connection = object.connectionFacts();
    copy.properties.reserve(object.properties().count());
    object.properties().forEach([&](std::int32_t number, const StoredValue &value) {
        ObjectCopy::Property property;
        property.number = number;
        if (const auto *list = std::get_if<ObjectElements>(&value)) {
            property.value = ObjectElements();
            std::int32_t position = 0;
            for (const std::shared_ptr<KorObject> &element : *list) {
                if (element && depth < MaximumDepth) {
                    Place inner = place;
                    inner.push_back(number);
                    inner.push_back(position++);
                    property.objects.push_back(copyLocked(*element, depth + 1, inner, places));
                }
            }
        } else {
            property.value = value;
        }
        copy.properties.push_back(std::move(property));
    });
    return copy;
}

// Marks the handles of copied objects with their places in the tree.
void markInnerHandles(ObjectCopy &copy, const std::map<const void *, Place> &places)
{
    for (ObjectCopy::Property &property : copy.properties) {
        if (const auto *handle = std::get_if<HandleRef>(&property.value)) {
            if (const auto found = places.find(handle->handle); handle->handle && found != places.end())
                property.target = found->second;
        }
        for (ObjectCopy &element : property.objects)
            markInnerHandles(element, places);
    }
}

// Objects made from a copy before their values are filled in, so that every
// object is made outside the store's lock and filled inside it.
struct Made {
    std::shared_ptr<KorObject> object;
    const ObjectCopy *copy = nullptr;
    // The made objects of each object list of the copy, in property order.
    std::vector<std::vector<Made>> lists;
};

Made build(const ObjectCopy &copy, KorObject *parent);

// The made objects of each object list of the copy, in property order, every
// one with owner as its parent: the object whose lists will hold them.
std::vector<std::vector<Made>> buildLists(const ObjectCopy &copy, KorObject *owner)
{
    std::vector<std::vector<Made>> lists;
    for (const ObjectCopy::Property &property : copy.properties) {
        if (!std::holds_alternative<ObjectElements>(property.value))
            continue;
        std::vector<Made> elements;
        elements.reserve(property.objects.size());
        for (const ObjectCopy &element : property.objects)
            elements.push_back(build(element, owner));
        lists.push_back(std::move(elements));
    }
    return lists;
}

Made build(const ObjectCopy &copy, KorObject *parent)
{
    Made made{ObjectStore::create(copy.type, parent), &copy, {}};
    made.lists = buildLists(copy, made.object.get());
    return made;
}

// The made object at place in the tree whose root is made; nil when the
// place names no made object.
KorObject *objectAt(const Made &root, const Place &place)
{
    const Made *at = &root;
    for (std::size_t step = 0; step + 1 < place.size(); step += 2) {
        std::size_t listIndex = 0;
        const Made *next = nullptr;
        for (const ObjectCopy::Property &property : at->copy->properties) {
            if (!std::holds_alternative<ObjectElements>(property.value))
                continue;
            if (property.number == place[step]) {
                const std::vector<Made> &list = at->lists[listIndex];
                if (place[step + 1] >= 0 && std::size_t(place[step + 1]) < list.size())
                    next = &list[std::size_t(place[step + 1])];
                break;
            }
            ++listIndex;
        }
        if (!next)
            return nullptr;
        at = next;
    }
    return at->object.get();
}

ObjectElements fillLocked(std::vector<Made> &elements, const Made &root, ObjectElements &released);

// Writes the copy's values into target. Object lists take the objects in
// lists (the made objects of the copy's lists, in order); what they held
// before goes to released. Handles of objects inside the copy link to the
// made objects in their places under root.
void assignLocked(KorObject &target, const ObjectCopy &copy, std::vector<std::vector<Made>> &lists,
                  const Made &root, ObjectElements &released)
{
    if (copy.connection)
        target.setConnectionFacts(*copy.connection);
    std::size_t listIndex = 0;
    for (const ObjectCopy::Property &property : copy.properties) {
        const bool isList = std::holds_alternative<ObjectElements>(property.value);
        std::vector<Made> *elements = isList ? &lists[listIndex++] : nullptr;
        if (!isList) {
            // An empty value takes no memory in an object that never had
            // another, which is most of the values of a large workspace.
            if (property.target)
                target.properties().assign(property.number, HandleRef{objectAt(root, *property.target)});
            else
                target.properties().assign(property.number, property.value);
            continue;
        }
        const StoredValue *now = target.properties().find(property.number);
        if (!now || now->index() != property.value.index() ||
            (elements->empty() && std::get<ObjectElements>(*now).empty()))
            continue;
        StoredValue *slot = target.properties().change(property.number);
        ObjectElements filled = fillLocked(*elements, root, released);
        ObjectElements &list = std::get<ObjectElements>(*slot);
        for (std::shared_ptr<KorObject> &old : list)
            released.push_back(std::move(old));
        list = std::move(filled);
    }
}

ObjectElements fillLocked(std::vector<Made> &elements, const Made &root, ObjectElements &released)
{
    ObjectElements filled;
    filled.reserve(elements.size()); // a list of a large file holds millions
    for (Made &element : elements) {
        assignLocked(*element.object, *element.copy, element.lists, root, released);
        filled.push_back(element.object);
    }
    return filled;
}

// The live object behind handle held by a shared pointer where it has one,
// so that it cannot go while the caller works without the lock.
std::shared_ptr<KorObject> holdLocked(const void *handle)
{
    KorObject *object = ObjectStore::instance().findLocked(handle);
    return object ? object->weak_from_this().lock() : nullptr;
}

} // namespace

std::optional<ObjectCopy> copyOf(const void *handle)
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *object = store.findLocked(handle);
    if (!object)
        return std::nullopt;
    std::map<const void *, Place> places;
    ObjectCopy copy = copyLocked(*object, 0, {}, places);
    markInnerHandles(copy, places);
    return copy;
}

std::shared_ptr<KorObject> make(const ObjectCopy &copy, KorObject *parent)
{
    Made made = build(copy, parent);
    ObjectElements released;
    {
        std::unique_lock locker(ObjectStore::instance().lock());
        assignLocked(*made.object, copy, made.lists, made, released);
    }
    // Made objects that no list took go here, after the lock.
    return made.object;
}

bool writeInto(const void *target, const ObjectCopy &copy)
{
    ObjectStore &store = ObjectStore::instance();
    std::shared_ptr<KorObject> held;
    KorObject *owner = nullptr;
    {
        std::shared_lock locker(store.lock());
        owner = store.findLocked(target);
        if (!owner)
            return false;
        held = holdLocked(target);
    }
    // The new list objects are the target's own: their parent is the object
    // whose lists hold them, as for any object the store makes for a list.
    Made root{held, &copy, buildLists(copy, owner)};
    ObjectElements released;
    bool written = false;
    {
        std::unique_lock locker(store.lock());
        if (store.findLocked(target) == owner) {
            assignLocked(*owner, copy, root.lists, root, released);
            written = true;
        }
    }
    // The objects the lists held before, and made objects that no list took
    // (all of them when the target went meanwhile), go here, after the lock.
    return written;
}

bool appendToList(const void *owner, std::int32_t property, const std::shared_ptr<KorObject> &object)
{
    ObjectStore &store = ObjectStore::instance();
    std::unique_lock locker(store.lock());
    KorObject *found = store.findLocked(owner);
    StoredValue *value = found ? found->properties().change(property) : nullptr;
    auto *list = value ? std::get_if<ObjectElements>(value) : nullptr;
    if (!list || !object)
        return false;
    list->push_back(object);
    return true;
}

namespace {

// Runs visit(number, list) for every object list of owner under the shared
// lock until visit answers true; that list's number, or -1.
template <class Visit> std::int32_t findList(const void *owner, Visit visit)
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *object = store.findLocked(owner);
    if (!object)
        return -1;
    std::int32_t found = -1;
    object->properties().forEach([&](std::int32_t number, const StoredValue &value) {
        const auto *list = std::get_if<ObjectElements>(&value);
        if (found < 0 && list && visit(number, *list))
            found = number;
    });
    return found;
}

} // namespace

std::int32_t listHolding(const void *owner, const void *member)
{
    if (!member)
        return -1;
    return findList(owner, [member](std::int32_t, const ObjectElements &list) {
        for (const std::shared_ptr<KorObject> &element : list)
            if (element.get() == member)
                return true;
        return false;
    });
}

std::int32_t listHoldingType(const void *owner, std::uint32_t type)
{
    return findList(owner, [type](std::int32_t, const ObjectElements &list) {
        for (const std::shared_ptr<KorObject> &element : list)
            if (element && element->type() == type)
                return true;
        return false;
    });
}

bool hasObjectList(const void *owner, std::int32_t property)
{
    return findList(owner, [property](std::int32_t number, const ObjectElements &) { return number == property; }) >=
           0;
}

std::vector<std::string> textsInList(const void *owner, std::int32_t listProperty, std::int32_t textProperty,
                                     const void *except)
{
    std::vector<std::string> texts;
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *object = store.findLocked(owner);
    const StoredValue *value = object ? object->properties().find(listProperty) : nullptr;
    const auto *list = value ? std::get_if<ObjectElements>(value) : nullptr;
    if (!list)
        return texts;
    for (const std::shared_ptr<KorObject> &element : *list) {
        if (!element || element.get() == except)
            continue;
        const StoredValue *text = element->properties().find(textProperty);
        const auto *stored = text ? std::get_if<StoredText>(text) : nullptr;
        if (stored && !stored->encrypted)
            texts.push_back(stored->bytes);
    }
    return texts;
}

} // namespace korlib::forms
