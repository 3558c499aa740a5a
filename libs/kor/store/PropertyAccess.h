// Reading and changing the properties of an object through the accessor of
// an access scope on it.
//
// Any open scope reads; read-write and unsafe scopes also change (write,
// insert, remove, reorder). index -1 addresses a plain property, 0 or more
// an element of a list property, where a write replaces the element and an
// insert outside 0 to the list's size appends. A write with index -1 to a
// list property appends one element; a Cardinal is read and written as an
// element of an Int32 list by its bit pattern. What the rules do not allow
// is refused: a read answers the failure value of its type, a change does
// nothing. Operations that take a context refuse one that is not live.
//
// Objects that leave a list go after the store's lock is released; those
// removed with useGarbage stay alive until their context goes.
#pragma once

#include "Properties.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::properties {

// T is bool, std::uint8_t, std::int32_t, std::uint32_t, std::int64_t,
// std::uint64_t or double; lists exist of std::int32_t and double.
template <class T> T read(void *accessor, std::int32_t property, std::int32_t index);
template <class T> void write(void *accessor, std::int32_t property, T value, std::int32_t index);

// The text in the clear; nullopt when refused or when an encrypted text
// cannot be decrypted (no cipher registered).
std::optional<std::string> readText(void *accessor, std::int32_t property, std::int32_t index);
void writeText(void *accessor, std::int32_t property, std::string_view value, std::int32_t index);
// Encrypts with the program's registered cipher and stores the cipher text;
// nothing without a cipher.
void writeEncryptedText(const void *context, void *accessor, std::int32_t property, std::string_view value,
                        std::int32_t index);

void *readObject(void *accessor, std::int32_t property, std::int32_t index);
void writeObject(void *accessor, std::int32_t property, void *object, std::int32_t index);
void *readVariantRef(void *accessor, std::int32_t property);
void writeVariantRef(void *accessor, std::int32_t property, void *variant);
void *readInterface(void *accessor, std::int32_t property, std::int32_t index);
std::int32_t listCount(void *accessor, std::int32_t property);

void insertInt(void *accessor, std::int32_t property, std::int32_t value, std::int32_t index);
void insertText(void *accessor, std::int32_t property, std::string_view value, std::int32_t index);
void *insertNewObject(const void *context, void *accessor, std::int32_t property, std::uint32_t type,
                      std::int32_t index);
void insertObject(void *accessor, std::int32_t property, void *object, std::int32_t index);

void removeInt(void *accessor, std::int32_t property, std::int32_t value);
void removeText(void *accessor, std::int32_t property, std::string_view value);
void removeObject(const void *context, void *accessor, std::int32_t property, void *object, bool useGarbage);
void removeObjectAt(const void *context, void *accessor, std::int32_t property, std::int32_t index,
                    bool useGarbage);
void removeAllObjects(const void *context, void *accessor, std::int32_t property, bool useGarbage);

// Element is std::int32_t, double or StoredText.
template <class Element> void removeAt(void *accessor, std::int32_t property, std::int32_t index);
template <class Element> void removeAll(void *accessor, std::int32_t property);
// Element is StoredText or std::shared_ptr<KorObject>.
template <class Element>
void reorder(void *accessor, std::int32_t property, std::int32_t itemIndex, std::int32_t newIndex);

} // namespace korlib::properties
