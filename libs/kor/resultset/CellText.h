// The texts of a cell, made when they are asked for: a result store keeps
// numbers as numbers and bytes as bytes.
//
// - NULL and absent cells have an empty text (the grid draws NULL itself).
// - Integers in decimal; floating values in the shortest form that reads
//   back to the same value, always with "." as decimal separator and with
//   ".0" on a whole number so that it still reads as floating; "Inf",
//   "-Inf" and "NaN" for the special values. A result may ask for its
//   reals rounded in the display form (RealDigits below).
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

// How many digits of a real its text shows: every one needed to read it
// back (Full), or at most RoundedRealDigits significant ones, as the
// program writes its own numbers (Rounded: 3 x 0.99 reads 2.97, not
// 2.9699999999999998), still with ".0" on a whole number.
enum class RealDigits { Full, Rounded };
inline constexpr int RoundedRealDigits = 15;

// Room enough for any number's text.
inline constexpr std::size_t NumberTextRoom = 32;
// The text of an integer or real cell into out (NumberTextRoom bytes); its
// length, 0 for a cell of any other kind. The same text in every form.
std::size_t formatNumber(const CellView &cell, char *out, RealDigits digits = RealDigits::Full);
// Appends the text of cell in form to out.
void appendCellText(const CellView &cell, TextForm form, std::string &out, RealDigits digits = RealDigits::Full);
std::string cellText(const CellView &cell, TextForm form, RealDigits digits = RealDigits::Full);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);
// The offset of the first byte that breaks that; nullopt when none does.
std::optional<std::size_t> firstInvalidUtf8(std::string_view bytes);

} // namespace korlib::resultset
