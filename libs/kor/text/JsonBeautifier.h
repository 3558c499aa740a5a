// Re-indents one JSON text for reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korlib {

// The JSON value in json laid out with one member or item per line, four
// blanks per level, and one blank after each colon. Keys keep their order
// and strings and numbers their exact spelling, so nothing but the layout
// changes. A leading UTF-8 byte-order mark is skipped. nullopt when json is
// not exactly one valid JSON value (surrounding white space aside).
std::optional<std::string> beautifyJson(std::string_view json);

} // namespace korlib
