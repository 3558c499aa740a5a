#include "Properties.h"

#include "BlockPool.h"
#include "ObjectStore.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <map>
#include <mutex>
#include <new>

namespace korlib {

namespace {

template <std::size_t... I> StoredValue emptyAlternative(std::size_t index, std::index_sequence<I...>)
{
    StoredValue value;
    ((index == I ? (value.emplace<I>(), true) : false) || ...);
    return value;
}

bool numberLess(const PropertyDefinition &definition, std::int32_t number) { return definition.number < number; }

} // namespace

StoredValue emptyValue(PropertyKind kind)
{
    return emptyAlternative(static_cast<std::size_t>(kind), std::make_index_sequence<PropertyKindCount>());
}

const StoredValue &lastingEmptyValue(PropertyKind kind)
{
    // Never destroyed: readers may meet it while the library's statics go.
    static const auto *const values = [] {
        auto *made = new std::array<StoredValue, PropertyKindCount>;
        for (std::uint8_t kind = 0; kind < PropertyKindCount; ++kind)
            (*made)[kind] = emptyValue(PropertyKind(kind));
        return made;
    }();
    return (*values)[static_cast<std::size_t>(kind)];
}

bool isEmptyValue(const StoredValue &value)
{
    return std::visit(
        [](const auto &held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, double>)
                return std::bit_cast<std::uint64_t>(held) == 0;
            else if constexpr (std::is_arithmetic_v<T>)
                return held == T();
            else if constexpr (std::is_same_v<T, StoredText>)
                return held.bytes.empty() && !held.encrypted;
            else if constexpr (std::is_same_v<T, HandleRef>)
                return held.handle == nullptr;
            else if constexpr (std::is_same_v<T, VariantRefValue>)
                return held.variant == nullptr;
            else if constexpr (std::is_same_v<T, InterfaceRef>)
                return held.pointer == nullptr;
            else
                return held.empty();
        },
        value);
}

namespace {

// The slots' pool once it is made, for the walks through sets, a look-up
// per step: without the guard of slotPool's static. A set's first slot is
// made through slotPool, so whoever holds a block number finds it here.
constinit std::atomic<BlockPool *> madeSlotPool = nullptr;

BlockPool &slotPool(std::size_t size, std::size_t alignment)
{
    // Never destroyed: sets held by other statics may go after it.
    static BlockPool *const pool = [&] {
        auto *made = new BlockPool(size, alignment);
        madeSlotPool.store(made, std::memory_order_release);
        return made;
    }();
    return *pool;
}

} // namespace

PropertySet::Slot *PropertySet::slotAt(std::uint32_t block)
{
    return block ? static_cast<Slot *>(madeSlotPool.load(std::memory_order_relaxed)->address(block)) : nullptr;
}

std::uint32_t PropertySet::makeSlot(std::uint32_t next, std::int32_t number, StoredValue value)
{
    BlockPool &pool = slotPool(sizeof(Slot), alignof(Slot));
    const std::uint32_t block = pool.allocate();
    try {
        new (pool.address(block)) Slot{next, number, std::move(value)};
    } catch (...) {
        pool.release(block);
        throw;
    }
    return block;
}

void PropertySet::dropSlot(std::uint32_t block) noexcept
{
    if (Slot *slot = slotAt(block)) {
        slot->~Slot();
        slotPool(sizeof(Slot), alignof(Slot)).release(block);
    }
}

const PropertyLayout *PropertySet::layoutOf(const std::vector<PropertyDefinition> &definitions)
{
    PropertyLayout layout;
    layout.reserve(definitions.size());
    for (const PropertyDefinition &definition : definitions) {
        const auto at = std::lower_bound(layout.begin(), layout.end(), definition.number, numberLess);
        if (at != layout.end() && at->number == definition.number)
            continue;
        layout.insert(at, definition);
    }
    const auto key = [](const PropertyLayout &of) {
        std::vector<std::pair<std::int32_t, std::uint8_t>> key;
        key.reserve(of.size());
        for (const PropertyDefinition &definition : of)
            key.emplace_back(definition.number, std::uint8_t(definition.kind));
        return key;
    };
    // Never destroyed: objects held by other statics keep pointing at them.
    static std::mutex *const lock = new std::mutex;
    static auto *const layouts = new std::map<std::vector<std::pair<std::int32_t, std::uint8_t>>, PropertyLayout>;
    std::lock_guard locker(*lock);
    return &layouts->try_emplace(key(layout), std::move(layout)).first->second;
}

PropertySet::PropertySet(const PropertyLayout *layout) : m_layout(layout) {}

PropertySet::PropertySet(const std::vector<PropertyDefinition> &definitions) : m_layout(layoutOf(definitions)) {}

PropertySet::PropertySet(const PropertySet &other) : m_layout(other.m_layout)
{
    std::atomic<std::uint32_t> *tail = &m_first;
    for (const Slot *slot = slotAt(other.m_first.load(std::memory_order_acquire)); slot;
         slot = slotAt(slot->next.load(std::memory_order_acquire))) {
        const std::uint32_t made = makeSlot(0, slot->number, slot->value);
        tail->store(made, std::memory_order_release);
        tail = &slotAt(made)->next;
    }
}

PropertySet::PropertySet(PropertySet &&other) noexcept
    : m_layout(other.m_layout), m_first(other.m_first.exchange(0))
{
}

PropertySet &PropertySet::operator=(const PropertySet &other)
{
    if (this != &other)
        *this = PropertySet(other);
    return *this;
}

PropertySet &PropertySet::operator=(PropertySet &&other) noexcept
{
    if (this != &other) {
        clear();
        m_layout = other.m_layout;
        m_first.store(other.m_first.exchange(0));
    }
    return *this;
}

PropertySet::~PropertySet() { clear(); }

void PropertySet::clear() noexcept
{
    std::uint32_t block = m_first.exchange(0);
    while (block) {
        const std::uint32_t next = slotAt(block)->next.load(std::memory_order_relaxed);
        dropSlot(block);
        block = next;
    }
}

const PropertyDefinition *PropertySet::definitionOf(std::int32_t number) const
{
    if (!m_layout)
        return nullptr;
    const auto at = std::lower_bound(m_layout->begin(), m_layout->end(), number, numberLess);
    return at != m_layout->end() && at->number == number ? &*at : nullptr;
}

PropertySet::Slot *PropertySet::changedSlot(std::int32_t number) const
{
    Slot *slot = slotAt(placeOf(number).next);
    return slot && slot->number == number ? slot : nullptr;
}

const StoredValue *PropertySet::find(std::int32_t number) const
{
    if (const Slot *slot = changedSlot(number))
        return &slot->value;
    const PropertyDefinition *definition = definitionOf(number);
    return definition ? &lastingEmptyValue(definition->kind) : nullptr;
}

PropertySet::Place PropertySet::placeOf(std::int32_t number) const
{
    // Most reads walk part of the list, a step per changed value: the pool
    // is looked up once for the walk, and the walk stops at the first
    // number not below the one asked for (the list is in number order).
    // The links are atomics that writers change under their own rules, so
    // a const set still hands out the link a writer would use.
    auto *link = const_cast<std::atomic<std::uint32_t> *>(&m_first);
    std::uint32_t next = link->load(std::memory_order_acquire);
    if (!next)
        return {link, 0};
    const BlockPool &pool = *madeSlotPool.load(std::memory_order_relaxed);
    while (next) {
        Slot *slot = static_cast<Slot *>(pool.address(next));
        if (slot->number >= number)
            break;
        link = &slot->next;
        next = link->load(std::memory_order_acquire);
    }
    return {link, next};
}

PropertySet::Slot *PropertySet::linkSlot(Place place, std::int32_t number, StoredValue value)
{
    std::uint32_t made = 0;
    std::atomic<std::uint32_t> *at = place.link;
    std::uint32_t next = place.next;
    for (;;) {
        while (next && slotAt(next)->number < number) {
            at = &slotAt(next)->next;
            next = at->load(std::memory_order_acquire);
        }
        if (next && slotAt(next)->number == number) {
            dropSlot(made);
            return slotAt(next);
        }
        if (!made)
            made = makeSlot(next, number, std::move(value));
        else
            slotAt(made)->next.store(next, std::memory_order_relaxed);
        // On failure next is what another thread linked here; look again
        // from the same place.
        if (at->compare_exchange_weak(next, made, std::memory_order_acq_rel, std::memory_order_acquire))
            return slotAt(made);
    }
}

// A value changed for the first time is linked where the walk that looked
// for it stopped, without a second walk.
StoredValue *PropertySet::change(std::int32_t number)
{
    const Place place = placeOf(number);
    if (Slot *slot = slotAt(place.next); slot && slot->number == number)
        return &slot->value;
    const PropertyDefinition *definition = definitionOf(number);
    return definition ? &linkSlot(place, number, emptyValue(definition->kind))->value : nullptr;
}

template <class Value> bool PropertySet::store(std::int32_t number, Value &&value)
{
    const PropertyDefinition *definition = definitionOf(number);
    if (!definition || value.index() != static_cast<std::size_t>(definition->kind))
        return false;
    const Place place = placeOf(number);
    Slot *slot = slotAt(place.next);
    if (slot && slot->number == number)
        slot->value = std::forward<Value>(value);
    else if (!isEmptyValue(value))
        linkSlot(place, number, std::forward<Value>(value));
    return true;
}

bool PropertySet::assign(std::int32_t number, const StoredValue &value) { return store(number, value); }

bool PropertySet::assign(std::int32_t number, StoredValue &&value) { return store(number, std::move(value)); }

} // namespace korlib
