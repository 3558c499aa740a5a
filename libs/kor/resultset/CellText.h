// The texts of a cell, made when they are asked for: a result store keeps
// numbers as numbers and bytes as bytes.
//
// - NULL and absent cells have an empty text (the grid draws NULL itself).
// - Integers in decimal; floating values in the shortest form that reads
//   back to the same value, always with "." as decimal separator and with
//   ".0" on a whole number so that it still reads as floating; "Inf",
//   "-Inf" and "NaN" for the special values. Every form, the display one
//   too, shows a real this way: a grid, a preview and a copy of the same
//   value read alike.
// - Text as it is stored.
// - Binary data in upper-case hexadecimal; the display and minified forms
//   show the first DisplayBlobBytes bytes followed by "...".
// - The minified form is one line: every line break (CR LF counting as one)
//   and tab becomes one blank.
#pragma once

#include "Cell.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::resultset {

inline constexpr std::size_t DisplayBlobBytes = 128;

enum class TextForm { Display, Full, Minified };

// Room enough for any number's text.
inline constexpr std::size_t NumberTextRoom = 32;
// The text of an integer or real cell into out (NumberTextRoom bytes); its
// length, 0 for a cell of any other kind. The same text in every form.
std::size_t formatNumber(const CellView &cell, char *out);
// Appends the text of cell in form to out.
void appendCellText(const CellView &cell, TextForm form, std::string &out);
std::string cellText(const CellView &cell, TextForm form);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);
// The offset of the first byte that breaks that; nullopt when none does.
std::optional<std::size_t> firstInvalidUtf8(std::string_view bytes);

} // namespace korlib::resultset
