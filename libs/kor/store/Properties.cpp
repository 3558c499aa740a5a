#include "Properties.h"

#include "ObjectStore.h"

#include <algorithm>
#include <array>
#include <bit>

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

std::shared_ptr<const PropertyLayout> PropertySet::layoutOf(const std::vector<PropertyDefinition> &definitions)
{
    auto layout = std::make_shared<PropertyLayout>();
    layout->reserve(definitions.size());
    for (const PropertyDefinition &definition : definitions) {
        const auto at = std::lower_bound(layout->begin(), layout->end(), definition.number, numberLess);
        if (at != layout->end() && at->number == definition.number)
            continue;
        layout->insert(at, definition);
    }
    return layout;
}

PropertySet::PropertySet(std::shared_ptr<const PropertyLayout> layout) : m_layout(std::move(layout)) {}

PropertySet::PropertySet(const std::vector<PropertyDefinition> &definitions) : m_layout(layoutOf(definitions)) {}

PropertySet::PropertySet(const PropertySet &other) : m_layout(other.m_layout)
{
    std::atomic<Slot *> *tail = &m_first;
    for (const Slot *slot = other.m_first.load(std::memory_order_acquire); slot;
         slot = slot->next.load(std::memory_order_acquire)) {
        Slot *made = new Slot{nullptr, slot->number, slot->value};
        tail->store(made, std::memory_order_relaxed);
        tail = &made->next;
    }
}

PropertySet::PropertySet(PropertySet &&other) noexcept
    : m_layout(std::move(other.m_layout)), m_first(other.m_first.exchange(nullptr))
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
        m_layout = std::move(other.m_layout);
        m_first.store(other.m_first.exchange(nullptr));
    }
    return *this;
}

PropertySet::~PropertySet() { clear(); }

void PropertySet::clear() noexcept
{
    Slot *slot = m_first.exchange(nullptr);
    while (slot)
        delete std::exchange(slot, slot->next.load(std::memory_order_relaxed));
}

const PropertyDefinition *PropertySet::definitionOf(std::int32_t number) const
{
    if (!m_layout)
        return nullptr;
    const auto at = std::lower_bound(m_layout->begin(), m_layout->end(), number, numberLess);
    return at != m_layout->end() && at->number == number ? &*at : nullptr;
}

const StoredValue *PropertySet::find(std::int32_t number) const
{
    for (const Slot *slot = m_first.load(std::memory_order_acquire); slot && slot->number <= number;
         slot = slot->next.load(std::memory_order_acquire))
        if (slot->number == number)
            return &slot->value;
    const PropertyDefinition *definition = definitionOf(number);
    return definition ? &lastingEmptyValue(definition->kind) : nullptr;
}

PropertySet::Slot *PropertySet::linkSlot(std::int32_t number, StoredValue value)
{
    Slot *made = nullptr;
    std::atomic<Slot *> *at = &m_first;
    Slot *next = at->load(std::memory_order_acquire);
    for (;;) {
        while (next && next->number < number) {
            at = &next->next;
            next = at->load(std::memory_order_acquire);
        }
        if (next && next->number == number) {
            delete made;
            return next;
        }
        if (!made)
            made = new Slot{nullptr, number, std::move(value)};
        made->next.store(next, std::memory_order_relaxed);
        // On failure next is what another thread linked here; look again
        // from the same place.
        if (at->compare_exchange_weak(next, made, std::memory_order_acq_rel, std::memory_order_acquire))
            return made;
    }
}

StoredValue *PropertySet::change(std::int32_t number)
{
    for (Slot *slot = m_first.load(std::memory_order_acquire); slot && slot->number <= number;
         slot = slot->next.load(std::memory_order_acquire))
        if (slot->number == number)
            return &slot->value;
    const PropertyDefinition *definition = definitionOf(number);
    return definition ? &linkSlot(number, emptyValue(definition->kind))->value : nullptr;
}

bool PropertySet::assign(std::int32_t number, StoredValue value)
{
    const PropertyDefinition *definition = definitionOf(number);
    if (!definition || value.index() != static_cast<std::size_t>(definition->kind))
        return false;
    for (Slot *slot = m_first.load(std::memory_order_acquire); slot && slot->number <= number;
         slot = slot->next.load(std::memory_order_acquire))
        if (slot->number == number) {
            slot->value = std::move(value);
            return true;
        }
    if (!isEmptyValue(value))
        linkSlot(number, std::move(value));
    return true;
}

} // namespace korlib
