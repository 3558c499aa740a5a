// The calculated-field functions the user starred. A star is the user's,
// not a workspace's: it is kept in "StarredFunctions.txt" of the user's
// settings folder (store/LocalProjectFile.h), one function's full name a
// line in UTF-8, and so outlives the workspace and the program.
//
// The file is read back with limits: at most MaxFileBytes of it, lines of
// at most MaxNameBytes, at most MaxNames names; what lies beyond a limit is
// left out, and a file that cannot be read counts as no star. A change is
// written through a temporary file renamed into place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::workspace::starred {

inline constexpr std::size_t MaxFileBytes = 64 * 1024;
inline constexpr std::size_t MaxNameBytes = 256;
inline constexpr std::size_t MaxNames = 1000;

// The names that text (the file's bytes) holds, each once, in its order.
std::vector<std::string> parse(std::string_view text);

// The starred names as the file holds them now.
std::vector<std::string> load();

// Stars or unstars name; false with the reason in error when the file
// could not be written (the stars stay as they were).
bool set(const std::string &name, bool star, std::string &error);

// Unstars every function; false with the reason in error as above.
bool clear(std::string &error);

} // namespace korlib::workspace::starred
