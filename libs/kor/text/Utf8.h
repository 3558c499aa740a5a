// Writing a Unicode code point as UTF-8. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace korlib::text {

// Appends one code point in one to four bytes, chosen by its size: 0x20AC takes the three-byte
// branch and becomes E2 82 AC. code must already be a valid code point, as its range is not
// checked.
inline void appendUtf8(std::string &out, std::uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace korlib::text
