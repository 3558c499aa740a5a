// The value type a value typed into a filter condition has: the type a
// condition on a MongoDB field compares it as, and the type the value
// popup preselects while the user types.
#pragma once

#include <cstdint>
#include <string_view>

namespace korlib::filters {

// A TCMFilterValueType ordinal for value on connType's system. A list of
// values separated by "," (a value holding "," in single quotes) has the
// type its items share, else fvtString.
std::int32_t guessValueType(std::string_view value, std::uint32_t connType);

} // namespace korlib::filters
