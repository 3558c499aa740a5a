/*
 * Reads and writes typed property values of store objects, and brings an object's child lists in
 * line with a new list of names while keeping the children that still fit. The plain getters and
 * setters take no lock, so the caller has to hold the store's lock around them. An update runs
 * from putMatchedLive through putMatched to matchByName, which pairs names with existing children
 * under a shared lock, and then to commit, which applies the result under the exclusive lock.
 * Since both take the lock themselves, their callers must not hold it.
 */
#include "TreeObjects.h"

#include "access/AccessScopes.h"

#include <mutex>
#include <shared_mutex>
#include <utility>
#include <variant>

namespace korlib::dbtree {

// Gives an empty string for a missing property and for an encrypted text alike, so callers cannot
// tell these from a text that is really empty.
std::string textOf(KorObject &object, std::int32_t property)
{
    const StoredText *text = object.properties().findAs<StoredText>(property);
    return text && !text->encrypted ? text->bytes : std::string();
}

void setText(KorObject &object, std::int32_t property, std::string value)
{
    // Does nothing when the object has no text property of this number. The stored value is marked
    // as not encrypted, even if the old one was.
    if (StoredText *text = object.properties().changeAs<StoredText>(property))
        *text = StoredText{std::move(value), false};
}

std::vector<std::string> textsOf(KorObject &object, std::int32_t property)
{
    std::vector<std::string> values;
    if (const auto *texts = object.properties().findAs<std::vector<StoredText>>(property)) {
        // An encrypted entry becomes an empty string instead of being skipped, so positions and
        // count stay the same: a, an encrypted text and c give "a", "", "c".
        for (const StoredText &text : *texts)
            values.push_back(text.encrypted ? std::string() : text.bytes);
    }
    return values;
}

void setTexts(KorObject &object, std::int32_t property, const std::vector<std::string> &values)
{
    if (auto *texts = object.properties().changeAs<std::vector<StoredText>>(property)) {
        texts->clear();
        for (const std::string &value : values)
            texts->push_back(StoredText{value, false});
    }
}

bool boolOf(KorObject &object, std::int32_t property)
{
    const bool *value = object.properties().findAs<bool>(property);
    return value && *value;
}

void setBool(KorObject &object, std::int32_t property, bool value)
{
    if (bool *slot = object.properties().changeAs<bool>(property))
        *slot = value;
}

void setInt(KorObject &object, std::int32_t property, std::int32_t value)
{
    if (std::int32_t *slot = object.properties().changeAs<std::int32_t>(property))
        *slot = value;
}

void setUInt(KorObject &object, std::int32_t property, std::uint32_t value)
{
    // The setters are separate for each type because the property is looked up by the exact type;
    // one declared as signed is to be written with setInt.
    if (std::uint32_t *slot = object.properties().changeAs<std::uint32_t>(property))
        *slot = value;
}

void setInt64(KorObject &object, std::int32_t property, std::int64_t value)
{
    if (std::int64_t *slot = object.properties().changeAs<std::int64_t>(property))
        *slot = value;
}

void setUInt64(KorObject &object, std::int32_t property, std::uint64_t value)
{
    if (std::uint64_t *slot = object.properties().changeAs<std::uint64_t>(property))
        *slot = value;
}

void *handleOf(KorObject &object, std::int32_t property)
{
    const HandleRef *ref = object.properties().findAs<HandleRef>(property);
    // The stored handle is looked up in the store before use, so a handle whose object is gone
    // gives null instead of a dangling pointer.
    return ref ? ObjectStore::instance().findLocked(ref->handle) : nullptr;
}

// Stores the bare pointer without taking ownership, so the object has to be held elsewhere, as in
// one of the owner's lists.
void setHandle(KorObject &object, std::int32_t property, void *value)
{
    if (HandleRef *ref = object.properties().changeAs<HandleRef>(property))
        ref->handle = value;
}

ObjectElements *listOf(KorObject &object, std::int32_t property)
{
    // Returns the list itself, not a copy, so the pointer is to be used only while the store's
    // lock is held. Null when the object has no such list.
    return object.properties().changeAs<ObjectElements>(property);
}

std::shared_ptr<KorObject> sharedOf(KorObject *object)
{
    return object ? object->weak_from_this().lock() : nullptr;
}

KorObject *liveObject(const void *handle) { return ObjectStore::instance().find(handle); }

// Returns null for an object that is not live and then leaves text as it was.
KorObject *liveObjectWithText(const void *handle, std::int32_t property, std::string &text)
{
    KorObject *object = liveObject(handle);
    if (object) {
        std::shared_lock locker(ObjectStore::instance().lock());
        text = textOf(*object, property);
    }
    return object;
}

ChangeScope::ChangeScope(const void *object) : m_accessor(access::beginAccess(object, access::ScopeKind::ReadWrite))
{
}

// Ending the access in the destructor covers early returns and exceptions. A null accessor means
// that no access was begun, so there is nothing to end.
ChangeScope::~ChangeScope()
{
    if (m_accessor)
        access::endAccess(m_accessor);
}

Matched matchByName(KorObject &owner, std::int32_t property, std::uint32_t type,
                    const std::vector<std::string> &names, std::int32_t nameProperty)
{
    // The round brackets matter: they make one copy of the type for each name.
    return matchByName(owner, property, std::vector<std::uint32_t>(names.size(), type), names, nameProperty);
}

// Pairs each name with an unused child of the same name and type, or creates one. With children a
// and c and the names a, b, a of the same type, the first a is reused, b and the second a are
// made, and c ends up in left. The owner's list is not changed here. There must be at least as
// many types as names.
Matched matchByName(KorObject &owner, std::int32_t property, const std::vector<std::uint32_t> &types,
                    const std::vector<std::string> &names, std::int32_t nameProperty)
{
    struct Held {
        std::string name;
        std::shared_ptr<KorObject> object;
        bool used = false;
    };
    std::vector<Held> held;
    {
        // Names and shared pointers are copied under the lock, so the matching and the creation of
        // objects below can run without it while the children stay alive.
        std::shared_lock locker(ObjectStore::instance().lock());
        if (ObjectElements *list = listOf(owner, property)) {
            for (const std::shared_ptr<KorObject> &element : *list)
                held.push_back({textOf(*element, nameProperty), element});
        }
    }
    Matched matched;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string &name = names[i];
        const std::uint32_t type = types[i];
        std::shared_ptr<KorObject> found;
        for (Held &candidate : held) {
            // The used mark keeps a repeated name from taking the same object twice. A child whose
            // name fits but whose type differs is not reused.
            if (!candidate.used && candidate.name == name && candidate.object->type() == type) {
                candidate.used = true;
                found = candidate.object;
                break;
            }
        }
        matched.made.push_back(!found);
        matched.elements.push_back(found ? found : ObjectStore::create(type, &owner));
    }
    for (Held &candidate : held) {
        if (!candidate.used)
            matched.left.push_back(std::move(candidate.object));
    }
    return matched;
}

void commit(const void *context, const std::function<void(ObjectElements &garbage)> &change)
{
    // Declared before the locker and so destroyed after it: if the change throws, objects
    // collected here are released once the lock is free.
    ObjectElements garbage;
    ObjectStore &store = ObjectStore::instance();
    std::unique_lock locker(store.lock());
    // Runs under the exclusive lock, so the change must not take the store's lock itself. Replaced
    // objects go to the store's garbage for this context instead of being dropped at once.
    change(garbage);
    if (!garbage.empty())
        store.keepAsGarbageLocked(context, std::move(garbage));
}

void putMatched(const void *context, KorObject &owner, const std::vector<std::int32_t> &lists, std::uint32_t type,
                const std::vector<std::string> &names, const std::function<void(KorObject &, std::size_t)> &fill)
{
    putMatched(context, owner, lists, std::vector<std::uint32_t>(names.size(), type), names, fill);
}

void putMatched(const void *context, KorObject &owner, const std::vector<std::int32_t> &lists,
                const std::vector<std::uint32_t> &types, const std::vector<std::string> &names,
                const std::function<void(KorObject &, std::size_t)> &fill)
{
    // The first list alone decides which children are reused, so lists must not be empty.
    Matched matched = matchByName(owner, lists.front(), types, names);
    commit(context, [&](ObjectElements &garbage) {
        // Reused objects keep their old values until fill overwrites them, so it has to set
        // whatever may have changed, not just the values a new object needs. It runs under the
        // exclusive lock, and other threads that take the lock see either the old state or the
        // finished one.
        for (std::size_t i = 0; i < names.size(); ++i)
            fill(*matched.elements[i], i);
        for (std::int32_t list : lists)
            if (ObjectElements *held = listOf(owner, list))
                *held = matched.elements;
        garbage.insert(garbage.end(), matched.left.begin(), matched.left.end());
    });
}

bool putMatchedLive(const void *context, void *ownerHandle, const std::vector<std::int32_t> &lists,
                    std::uint32_t type, const std::vector<std::string> &names,
                    const std::function<void(KorObject &, std::size_t)> &fill)
{
    KorObject *owner = liveObject(ownerHandle);
    if (!owner)
        return false;
    // The write access spans both the matching and the commit. An empty list of names is valid: it
    // empties the lists, moves the old children to the garbage and still returns true.
    ChangeScope scope(ownerHandle);
    putMatched(context, *owner, lists, type, names, fill);
    return true;
}

} // namespace korlib::dbtree
