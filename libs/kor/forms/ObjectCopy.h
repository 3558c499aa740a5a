// Detached copies of objects of the store: what a working copy is made from,
// what saving writes back and what a profile file holds.
//
// A copy holds an object's type, its connection facts and every property
// value, deep through its object lists (the objects a list holds are copied
// too). A handle of an object inside the copied tree is kept as that
// object's place in the tree, so the objects made from the copy link to one
// another as the originals did; handles of other objects, variant references
// and interface pointers are copied as the pointers they are. Copies are taken under the store's
// lock and turned into objects after it, so neither step ever holds the lock
// while an object is made or destroyed.
#pragma once

#include "store/ObjectStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace korlib::forms {

struct ObjectCopy {
    struct Property {
        std::int32_t number = 0;
        // For an object list: an empty list; its objects are in `objects`.
        StoredValue value;
        std::vector<ObjectCopy> objects;
        // For a handle of an object inside the copy: its place, as pairs of
        // (object list number, position in the list) from the copy's root;
        // empty for the root itself. Unset for any other handle.
        std::optional<std::vector<std::int32_t>> target;
    };

    std::uint32_t type = 0;
    std::optional<ConnectionFacts> connection;
    // In number order.
    std::vector<Property> properties;

    // The value of property number when it holds a T; nil otherwise.
    template <class T> const T *valueOf(std::int32_t number) const
    {
        for (const Property &property : properties)
            if (property.number == number)
                return std::get_if<T>(&property.value);
        return nullptr;
    }
};

// A copy of the live object behind handle; nullopt for anything else.
std::optional<ObjectCopy> copyOf(const void *handle);

// A new live object of the copy's type under parent (nil for none), with the
// copy's values in the properties that its kind has with the same type; the
// objects of its lists are made from the copy the same way, under it.
std::shared_ptr<KorObject> make(const ObjectCopy &copy, KorObject *parent);

// Writes the copy's values into the live object behind target, property by
// property where the object has the number with the same type; its object
// lists get new objects made from the copy, whose parent is target, and the
// objects they held before go (after the store's lock). False when target is
// not a live object.
bool writeInto(const void *target, const ObjectCopy &copy);

// Puts object into the object list `property` of the live object behind
// owner, at the end. False when owner is gone or has no such list; the
// object is then still only the caller's.
bool appendToList(const void *owner, std::int32_t property, const std::shared_ptr<KorObject> &object);

// Questions about the object lists of the live object behind owner; -1,
// false or nothing when owner is gone.
// The list that holds member.
std::int32_t listHolding(const void *owner, const void *member);
// The first list, by number, that holds an object of type.
std::int32_t listHoldingType(const void *owner, std::uint32_t type);
bool hasObjectList(const void *owner, std::int32_t property);
// The plain texts of property textProperty of the objects in the list,
// leaving out the object `except`.
std::vector<std::string> textsInList(const void *owner, std::int32_t listProperty, std::int32_t textProperty,
                                     const void *except);

} // namespace korlib::forms
