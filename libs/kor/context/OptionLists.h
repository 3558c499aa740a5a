// The option lists that libkor gives without a connection: lists whose items
// are fixed, so that they need no database, no catalogue and no session.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace korlib {

// One item of an option list: the text the user sees and the value that goes
// with it (an enumeration ordinal; 0 travels as nil).
struct OptionItem {
    const char *text;
    std::intptr_t value;
};

// The items of the option list of kind miscEnum (a TCMMiscInfo ordinal) in
// list order, or nothing when the kind needs what libkor does not have.
std::optional<std::span<const OptionItem>> fixedOptionList(std::uint32_t miscEnum);

} // namespace korlib
