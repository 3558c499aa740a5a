// A short, stable digest of a text, for names of files and keys that stand
// for a longer text (a path, an identity): the same text gives the same 16
// lower-case hexadecimal digits in every run and on every machine. Not for
// secrets: it is no cryptographic hash.
#pragma once

#include <string>
#include <string_view>

namespace korlib::text {

std::string stableDigest(std::string_view text);

} // namespace korlib::text
