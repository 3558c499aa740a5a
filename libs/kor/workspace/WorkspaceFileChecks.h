// The checks a workspace file passes before and while it is read, each a
// small function of its own so that the reader can be made faster without
// losing one. Each answers the reason (fit to follow "cannot be opened: ")
// or nothing when the file passes.
#pragma once

#include "forms/FormJson.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::workspace::checks {

// The largest workspace file that is opened: far above any real workspace
// (a few hundred kilobytes), low enough that a hostile or runaway file
// cannot take the machine's memory while it is read.
inline constexpr std::uint64_t MaximumFileBytes = 32ull * 1024 * 1024;

// The most objects a workspace file may hold (each "{...}" of it counts):
// far above any real workspace (tens of thousands of objects), low enough
// that a file of millions of empty objects is refused in a moment instead
// of being built object by object.
inline constexpr std::size_t MaximumObjects = 1000000;
// The values (texts, numbers, lists, objects) the reading of a file may
// build, about one for every eight bytes of the largest file; a file of
// tiny values past it is refused before it takes many times its size.
inline constexpr std::size_t MaximumValues = std::size_t(MaximumFileBytes / 8);
// The values one object of the workspace (with all it holds) may have: its
// parsed form is held whole while it is read, and a value takes some 90
// bytes. Twice the most objects, so that a dashboard may hold them all.
inline constexpr std::size_t MaximumObjectValues = 2 * MaximumObjects;

// What the reading of one file may build at most.
forms::json::Budget readingBudget();
// Whether the member name is one the format reads; the others are kept as
// their text and written back as they stand.
bool readsMember(std::string_view name);

// What path is, before a byte of it is read: a folder, something that is no
// regular file, a file too large, or gone.
std::optional<std::string> fileProblem(const std::string &path);
std::string tooLargeProblem();

// text without a UTF-8 byte-order mark at its start (some editors add one).
std::string_view withoutByteOrderMark(std::string_view text);

// Bytes that are not valid UTF-8 (overlong forms, surrogates and code
// points past U+10FFFF count as invalid), named by the offset of the first.
std::optional<std::string> encodingProblem(std::string_view text);

// Why the JSON reader stopped.
std::string syntaxProblem(const forms::json::ParseFailure &failure);
// A file of count objects, more than MaximumObjects.
std::string tooManyObjectsProblem(std::size_t count);

// The format version: a whole number of at least 1, written as such ("1",
// not "1.0", "1e0" or "1.5"); nullopt when it is not.
std::optional<std::int64_t> formatVersionOf(const forms::json::Value &version);

} // namespace korlib::workspace::checks
