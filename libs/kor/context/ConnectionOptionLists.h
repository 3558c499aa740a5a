// The option lists of the connection editor's Advanced and compatibility
// rows: client driver versions, character sets, listing methods, host-type
// preferences, configuration methods and cipher names, each with the value
// the connection's setting stores.
#pragma once

#include "OptionLists.h"

#include <cstdint>
#include <optional>
#include <span>

namespace korlib {

// The list of kind miscEnum, or nullopt when the kind is not one of these.
std::optional<std::span<const OptionItem>> connectionOptionList(std::uint32_t miscEnum);

} // namespace korlib
