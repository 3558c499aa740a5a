// The numbered, typed properties of an object of the store.
//
// A property's number is fixed by the object's kind, and so is its type: a
// value of another type is never stored under it. The set has no lock of its
// own; the store's lock guards it (see ObjectStore.h).
#pragma once

#include <atomic>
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
// The same, held for the life of the process.
const StoredValue &lastingEmptyValue(PropertyKind kind);
// Whether value is the empty value of its kind (a double's -0 is not).
bool isEmptyValue(const StoredValue &value);

struct PropertyDefinition {
    std::int32_t number;
    PropertyKind kind;
};

// The properties an object can have, sorted by number, each number once.
// Shared by every object of a kind.
using PropertyLayout = std::vector<PropertyDefinition>;

// An object's properties. Every property of the layout has a value; only the
// values that have been changed take memory of their own, the others read as
// their kind's empty value. A large workspace holds hundreds of thousands of
// objects whose properties are mostly empty, so this is most of what it
// costs.
//
// A changed value keeps its address until the set is replaced: reading
// through one pointer while another property is changed is safe. The first
// change of a value may come from several readers at once (code that takes
// a value to change and then only reads it, under the shared lock): its
// memory is linked in atomically, so they all get the same value and
// readers walking the set meanwhile see it either before or after.
class PropertySet {
public:
    PropertySet() = default;
    explicit PropertySet(const PropertyLayout *layout);
    // A layout of its own; a number defined twice keeps its first definition.
    explicit PropertySet(const std::vector<PropertyDefinition> &definitions);
    PropertySet(const PropertySet &other);
    PropertySet(PropertySet &&other) noexcept;
    PropertySet &operator=(const PropertySet &other);
    PropertySet &operator=(PropertySet &&other) noexcept;
    ~PropertySet();

    // The sorted, deduplicated layout of definitions. Equal layouts are one,
    // kept for the life of the process: there are as many as there are
    // kinds of objects, and every object points at its own.
    static const PropertyLayout *layoutOf(const std::vector<PropertyDefinition> &definitions);
    // The number of properties.
    std::size_t count() const { return m_layout ? m_layout->size() : 0; }

    // The value of the property, or nullptr when the set has no such number.
    // Reading needs the store's lock shared (or an object nobody else sees
    // yet).
    const StoredValue *find(std::int32_t number) const;
    // The property's value to change in place, or nullptr when the set has
    // no such number. Needs the store's lock exclusively (or an object
    // nobody else sees yet): a value read for the first time this way takes
    // its own memory.
    StoredValue *change(std::int32_t number);
    // The value as a T: nullptr when the set has no such number or the
    // property is of another type.
    template <class T> const T *findAs(std::int32_t number) const
    {
        const StoredValue *value = find(number);
        return value ? std::get_if<T>(value) : nullptr;
    }
    template <class T> T *changeAs(std::int32_t number)
    {
        StoredValue *value = change(number);
        return value ? std::get_if<T>(value) : nullptr;
    }
    // Stores value under number when the set has it with value's type;
    // an empty value into a property that was never changed takes no memory.
    // False when the number or type does not match. The value is copied
    // only when it is stored.
    bool assign(std::int32_t number, const StoredValue &value);
    bool assign(std::int32_t number, StoredValue &&value);

    // visit(number, value) for every property, in number order.
    template <class Visit> void forEach(Visit visit) const
    {
        if (!m_layout)
            return;
        const Slot *slot = slotAt(m_first.load(std::memory_order_acquire));
        for (const PropertyDefinition &definition : *m_layout) {
            while (slot && slot->number < definition.number)
                slot = slotAt(slot->next.load(std::memory_order_acquire));
            if (slot && slot->number == definition.number)
                visit(definition.number, static_cast<const StoredValue &>(slot->value));
            else
                visit(definition.number, lastingEmptyValue(definition.kind));
        }
    }
    // visit(number, value) for every changed value, in number order, only
    // to read it: the properties left out hold their empty values. A walk
    // that looks for what values hold skips the many empty ones this way.
    // Reading needs the store's lock shared.
    template <class Visit> void forEachStored(Visit visit) const
    {
        for (const Slot *slot = slotAt(m_first.load(std::memory_order_acquire)); slot;
             slot = slotAt(slot->next.load(std::memory_order_acquire)))
            visit(slot->number, static_cast<const StoredValue &>(slot->value));
    }
    // visit(number, value) for every changed value, in number order, to
    // change it further: the properties left out hold their empty values.
    template <class Visit> void forEachChanged(Visit visit)
    {
        for (Slot *slot = slotAt(m_first.load(std::memory_order_acquire)); slot;
             slot = slotAt(slot->next.load(std::memory_order_acquire)))
            visit(slot->number, slot->value);
    }

private:
    // A changed value, in a block of the slots' pool (BlockPool.h); slots
    // link to each other by their block numbers, 0 ending the list.
    struct Slot {
        std::atomic<std::uint32_t> next;
        std::int32_t number;
        StoredValue value;
    };
    // The slot of a block number; nullptr for 0.
    static Slot *slotAt(std::uint32_t block);
    // A new slot (not linked yet) and its block's number.
    static std::uint32_t makeSlot(std::uint32_t next, std::int32_t number, StoredValue value);
    static void dropSlot(std::uint32_t block) noexcept;

    const PropertyDefinition *definitionOf(std::int32_t number) const;
    // The changed value of number, or nullptr.
    Slot *changedSlot(std::int32_t number) const;
    // Where a slot for number is or goes: the link at which a walk in number
    // order stopped and the block it held (number's own slot, a later one or
    // 0).
    struct Place {
        std::atomic<std::uint32_t> *link;
        std::uint32_t next;
    };
    Place placeOf(std::int32_t number) const;
    void clear() noexcept;
    // Links a new slot for number in order from place, or finds the one
    // another thread linked first.
    Slot *linkSlot(Place place, std::int32_t number, StoredValue value);
    template <class Value> bool store(std::int32_t number, Value &&value);

    const PropertyLayout *m_layout = nullptr;
    // The first slot's block, in number order.
    std::atomic<std::uint32_t> m_first = 0;
};

} // namespace korlib
