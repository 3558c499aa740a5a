// Variants: the structured values that libkor and the program exchange.
//
// A variant holds one value: a text (UTF-8 bytes, zero bytes allowed), a
// Boolean, a 32- or 64-bit integer, a single or double floating-point
// number, a weak pointer (carried, never followed or owned), a map from text
// keys to variants, or a list of variants. Maps keep their keys in the order
// they were first set; map values and list items may be nil.
//
// Variants, maps and lists form trees: a map or list owns its values and
// items, a variant owns the map or list it holds. Every node has a handle of
// its own, an id that is never reused, so a stale handle finds nothing
// instead of another node. A node that nothing owns (a root) belongs to the
// caller until it is stored or deleted:
// - storing a root in a container (map set, list add or set, a variant made
//   over a map or list, setting a variant's value) hands it over, and its
//   handle then names the stored node;
// - storing a node that a container already owns, or a root that holds the
//   container itself, stores a deep copy instead;
// - deleting frees a root with everything inside it; deleting a node that a
//   container owns does nothing, since the container frees it.
//
// Reading converts between the kinds where there is a natural answer:
// numbers and Booleans among themselves, texts to and from numbers and
// Booleans ("true" or a nonzero number is true; a text that is not a number
// reads as 0). Anything else reads as zero, false, nil or an empty text.
// A nil or unknown handle reads the same way and is ignored by the changes.
//
// One lock guards every tree, so any thread may use any handle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::variants {

void *createString(std::string_view value);
void *createBool(bool value);
void *createInt(std::int32_t value);
void *createInt64(std::int64_t value);
void *createFloat(float value);
void *createDouble(double value);
void *createWeakPointer(void *value);
// A variant holding map or list; nil for a handle that is no map or list.
void *createWithMap(void *map);
void *createWithList(void *list);
// variant takes newValue's value. A root newValue is consumed: its handle is
// gone afterwards.
void setValue(void *variant, void *newValue);
void deleteVariant(void *variant);

// nullopt for a nil or unknown handle; the value as text otherwise (the
// shortest text that reads back as the same number; "true" or "false"; empty
// for weak pointers, maps and lists).
std::optional<std::string> asString(void *variant);
std::int32_t asInt(void *variant);
bool asBool(void *variant);
std::int64_t asInt64(void *variant);
float asFloat(void *variant);
double asDouble(void *variant);
void *asWeakPointer(void *variant);
// The handle of the map or list the variant holds, or nil.
void *asMap(void *variant);
void *asList(void *variant);

void *mapCreate();
void mapDelete(void *map);
// Stores value (nil allowed) under key, freeing the value it replaces.
void mapSet(void *map, std::string_view key, void *value);
// The variant under key; nil when the key is missing or holds nil.
void *mapGet(void *map, std::string_view key);
std::int64_t mapSize(void *map);
// The key at index; nullopt outside the map.
std::optional<std::string> mapKey(void *map, std::int64_t index);

void *listCreate();
void listDelete(void *list);
// Inserts value (nil allowed) before index; an index outside 0 to the size
// appends.
void listAdd(void *list, void *value, std::int64_t index);
// Replaces the item at index, freeing the old one; outside the list nothing
// happens and value stays the caller's.
void listSet(void *list, void *value, std::int64_t index);
void *listGet(void *list, std::int64_t index);
std::int64_t listSize(void *list);

} // namespace korlib::variants
