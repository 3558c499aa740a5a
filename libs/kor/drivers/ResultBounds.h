// How much one result may hold, whatever the server sends: the drivers'
// result readers keep a value up to MaxValueBytes (a longer one is cut
// there and ends with CutValueMark), and fail a result whose values add up
// to more than MaxResultBytes with ResultTooLargeMessage. A client library
// that reads a row whole before handing it over is stopped once one row
// has brought more than MaxRowBytes.
#pragma once

#include "resultset/Cell.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace korlib::drivers {

inline constexpr std::size_t MaxValueBytes = 16 * 1024 * 1024;
inline constexpr std::size_t MaxRowBytes = 32 * 1024 * 1024;
inline constexpr std::size_t MaxResultBytes = 512 * 1024 * 1024;

inline constexpr const char *CutValueMark = "\xE2\x80\xA6 [cut at 16 MB]";
inline constexpr const char *ResultTooLargeMessage =
    "The result holds more than 512 MB, more than can be kept; the read was stopped. Ask for fewer rows or "
    "columns.";
inline constexpr const char *RowTooLargeMessage =
    "A row of the result is larger than 32 MB, more than can be kept; the read was stopped and the connection "
    "closed.";

// What the values of a result read so far hold, near enough: each value's
// bytes and what its cell costs besides.
struct ValuesHeld {
    std::uint64_t bytes = 0;
    void add(std::size_t valueBytes) { bytes += valueBytes + sizeof(resultset::CellView); }
    bool tooLarge() const { return bytes > MaxResultBytes; }
};

// Cuts text to at most MaxValueBytes, not inside a UTF-8 character, and
// marks the cut; answers whether it was cut.
inline bool cutValue(std::string &text)
{
    if (text.size() <= MaxValueBytes)
        return false;
    std::size_t end = MaxValueBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    text += CutValueMark;
    return true;
}

} // namespace korlib::drivers
