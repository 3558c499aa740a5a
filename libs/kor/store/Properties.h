// The numbered, typed properties of an object of the store.
//
// A property's number is fixed by the object's kind, and so is its type: a
// value of another type is never stored under it. The set has no lock of its
// own; the store's lock guards it (see ObjectStore.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace korlib {

class KorObject;

// The types a property can have; the ordinals are those of the value
// alternatives below and of KorFixturePropertyKind.
enum class PropertyKind : std::uint8_t {
    Bool,
    UInt8,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Double,
    Text,
    Handle,
    VariantRef,
    Interface,
    Int32List,
    DoubleList,
    TextList,
    ObjectList,
};
inline constexpr std::uint8_t PropertyKindCount = 15;

// A text as UTF-8 bytes; when encrypted, the bytes are the program cipher's
// text of the value and never the value itself.
struct StoredText {
    std::string bytes;
    bool encrypted = false;
};

// Pointers that the store carries but neither holds nor follows: the handle
// of another object (read back only while that object lives), a variant
// reference and an interface pointer.
struct HandleRef {
    void *handle = nullptr;
};
struct VariantRefValue {
    void *variant = nullptr;
};
struct InterfaceRef {
    void *pointer = nullptr;
};

// The objects of an object list; the list holds them.
using ObjectElements = std::vector<std::shared_ptr<KorObject>>;

// One property's value; the alternative's index is its PropertyKind.
using StoredValue =
    std::variant<bool, std::uint8_t, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, double, StoredText,
                 HandleRef, VariantRefValue, InterfaceRef, std::vector<std::int32_t>, std::vector<double>,
                 std::vector<StoredText>, ObjectElements>;
static_assert(std::variant_size_v<StoredValue> == PropertyKindCount);

// The empty value of a kind: false, 0, empty text, nil, empty list.
StoredValue emptyValue(PropertyKind kind);

struct PropertyDefinition {
    std::int32_t number;
    PropertyKind kind;
};

class PropertySet {
public:
    PropertySet() = default;
    // Every defined property at its empty value; a number defined twice keeps
    // its first definition.
    explicit PropertySet(const std::vector<PropertyDefinition> &definitions);

    // The value of the property, or nullptr when the set has no such number.
    StoredValue *find(std::int32_t number);
    const StoredValue *find(std::int32_t number) const;
    // visit(number, value) for every property, in number order.
    template <class Visit> void forEach(Visit visit)
    {
        for (auto &[number, value] : m_values)
            visit(number, value);
    }

private:
    // Sorted by number.
    std::vector<std::pair<std::int32_t, StoredValue>> m_values;
};

} // namespace korlib
