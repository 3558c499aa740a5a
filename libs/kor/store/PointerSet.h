// A set of addresses in one flat table (open addressing, linear probing).
//
// The store asks it on every use of a handle whether the address is a live
// object; a large workspace has hundreds of thousands of them, and a table
// of addresses takes a fraction of what a node per address does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korlib {

class PointerSet {
public:
    // nullptr is never a member.
    bool insert(const void *pointer);
    bool erase(const void *pointer);
    bool contains(const void *pointer) const;
    std::size_t size() const { return m_size; }

private:
    std::size_t slotOf(const void *pointer) const;
    void rebuild(std::size_t capacity);

    // Empty slots hold nullptr, the slots of erased members Erased; the
    // size is zero or a power of two.
    std::vector<const void *> m_slots;
    std::size_t m_size = 0;
    std::size_t m_erased = 0;
};

} // namespace korlib
