#include "PointerSet.h"

#include <algorithm>
#include <bit>

namespace korlib {

namespace {

// No object lies at address 1, so it can mark an erased member's slot.
const void *const Erased = reinterpret_cast<const void *>(std::uintptr_t(1));
constexpr std::size_t SmallestTable = 16;

} // namespace

std::size_t PointerSet::slotOf(const void *pointer) const
{
    // Objects are aligned, so their low bits say nothing; the multiplication
    // spreads the rest over the table's bits.
    const std::uint64_t mixed = (std::uint64_t(std::uintptr_t(pointer)) >> 4) * 0x9E3779B97F4A7C15ull;
    return std::size_t(mixed >> 32) & (m_slots.size() - 1);
}

bool PointerSet::contains(const void *pointer) const
{
    if (!pointer || pointer == Erased || m_slots.empty())
        return false;
    for (std::size_t at = slotOf(pointer);; at = (at + 1) & (m_slots.size() - 1)) {
        if (m_slots[at] == pointer)
            return true;
        if (!m_slots[at])
            return false;
    }
}

bool PointerSet::insert(const void *pointer)
{
    if (!pointer || pointer == Erased || contains(pointer))
        return false;
    // At most three quarters of the table in use, counting erased slots, so
    // that every search ends at an empty slot soon.
    if ((m_size + m_erased + 1) * 4 > m_slots.size() * 3)
        rebuild(std::bit_ceil(std::max(SmallestTable, (m_size + 1) * 2)));
    std::size_t at = slotOf(pointer);
    while (m_slots[at] && m_slots[at] != Erased)
        at = (at + 1) & (m_slots.size() - 1);
    if (m_slots[at] == Erased)
        --m_erased;
    m_slots[at] = pointer;
    ++m_size;
    return true;
}

bool PointerSet::erase(const void *pointer)
{
    if (!pointer || pointer == Erased || m_slots.empty())
        return false;
    for (std::size_t at = slotOf(pointer);; at = (at + 1) & (m_slots.size() - 1)) {
        if (!m_slots[at])
            return false;
        if (m_slots[at] == pointer) {
            m_slots[at] = Erased;
            --m_size;
            ++m_erased;
            break;
        }
    }
    // A table far larger than its members (a large workspace closed) is
    // made smaller again.
    if (m_slots.size() > SmallestTable && m_size * 8 < m_slots.size())
        rebuild(std::bit_ceil(std::max(SmallestTable, m_size * 2)));
    return true;
}

void PointerSet::rebuild(std::size_t capacity)
{
    std::vector<const void *> old(capacity, nullptr);
    old.swap(m_slots);
    m_erased = 0;
    for (const void *pointer : old) {
        if (!pointer || pointer == Erased)
            continue;
        std::size_t at = slotOf(pointer);
        while (m_slots[at])
            at = (at + 1) & (m_slots.size() - 1);
        m_slots[at] = pointer;
    }
}

} // namespace korlib
