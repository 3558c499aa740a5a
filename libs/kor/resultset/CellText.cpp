#include "CellText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>

namespace korlib::resultset {

namespace {

// The text that std::to_chars gives value (the shortest that reads back as
// it, fixed rather than scientific when not longer), made without its
// search for the usual amounts: at most four decimals, under 10^15, whose
// digits scaled to a whole number read back as the value. 0 for any other
// value, which goes to std::to_chars. Prices and quantities fill whole
// result columns, and a grid shows each of them.
std::size_t formatPlainDecimal(double value, char *out)
{
    static constexpr double Powers[] = {1, 10, 100, 1000, 10000};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e15))
        return 0;
    for (int decimals = 0; decimals < 5; ++decimals) {
        const double scaled = magnitude * Powers[decimals];
        // Past 2^52 two numbers with these decimals could read back as one
        // value: leave the choice to the search.
        if (scaled >= 4503599627370496.0)
            return 0;
        if (scaled != std::floor(scaled) || scaled / Powers[decimals] != magnitude)
            continue;
        char digits[24];
        const auto whole = std::uint64_t(scaled);
        const auto written = std::to_chars(digits, digits + sizeof digits, whole);
        const int count = int(written.ptr - digits);
        // A trailing zero after the point means fewer decimals read back as
        // well, which the scaling missed by rounding: not the shortest.
        if (decimals > 0 && digits[count - 1] == '0')
            return 0;
        int significant = count;
        while (significant > 1 && digits[significant - 1] == '0')
            --significant;
        const bool negative = value < 0;
        const int fixed =
            negative + (count > decimals ? count - decimals + (decimals ? 1 + decimals : 0) : 2 + decimals);
        const int scientific = negative + significant + (significant > 1) + 4; // e+XX
        if (fixed > scientific)
            return 0;
        char *p = out;
        if (negative)
            *p++ = '-';
        if (count > decimals) {
            std::memcpy(p, digits, std::size_t(count - decimals));
            p += count - decimals;
            if (decimals) {
                *p++ = '.';
                std::memcpy(p, digits + count - decimals, std::size_t(decimals));
                p += decimals;
            }
        } else {
            *p++ = '0';
            *p++ = '.';
            std::memset(p, '0', std::size_t(decimals - count));
            p += decimals - count;
            std::memcpy(p, digits, std::size_t(count));
            p += count;
        }
        return std::size_t(p - out);
    }
    return 0;
}

std::size_t formatFloat(double value, char *out)
{
    if (std::isnan(value)) {
        std::memcpy(out, "NaN", 3);
        return 3;
    }
    if (std::isinf(value)) {
        const std::string_view text = value < 0 ? "-Inf" : "Inf";
        std::memcpy(out, text.data(), text.size());
        return text.size();
    }
    // A whole number keeps a point, so that it still reads as a real.
    std::size_t length = formatPlainDecimal(value, out);
    if (!length)
        length = std::size_t(std::to_chars(out, out + NumberTextRoom - 2, value).ptr - out);
    if (std::none_of(out, out + length, [](char c) { return c == '.' || c == 'e'; })) {
        out[length++] = '.';
        out[length++] = '0';
    }
    return length;
}

void appendHex(std::string_view bytes, std::size_t limit, std::string &out)
{
    static const char digits[] = "0123456789ABCDEF";
    const std::size_t count = bytes.size() < limit ? bytes.size() : limit;
    out.reserve(out.size() + count * 2 + 3);
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    if (count < bytes.size())
        out += "...";
}

void appendOneLine(std::string_view text, std::string &out)
{
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += ' ';
        } else if (c == '\n' || c == '\t') {
            out += ' ';
        } else {
            out += c;
        }
    }
}

} // namespace

std::size_t formatNumber(const CellView &cell, char *out)
{
    if (cell.kind == CellKind::Float)
        return formatFloat(cell.real, out);
    if (cell.kind != CellKind::Integer)
        return 0;
    const auto result = std::to_chars(out, out + NumberTextRoom, cell.integer);
    return std::size_t(result.ptr - out);
}

void appendCellText(const CellView &cell, TextForm form, std::string &out)
{
    switch (cell.kind) {
    case CellKind::Null:
    case CellKind::Absent: return;
    case CellKind::Integer:
    case CellKind::Float: {
        char buffer[NumberTextRoom];
        out.append(buffer, formatNumber(cell, buffer));
        return;
    }
    case CellKind::Text:
        if (form == TextForm::Minified)
            appendOneLine(cell.bytes, out);
        else
            out += cell.bytes;
        return;
    case CellKind::Blob:
        appendHex(cell.bytes, form == TextForm::Full ? cell.bytes.size() : DisplayBlobBytes, out);
        return;
    }
}

std::string cellText(const CellView &cell, TextForm form)
{
    std::string out;
    appendCellText(cell, form, out);
    return out;
}

std::optional<std::size_t> firstInvalidUtf8(std::string_view bytes)
{
    const auto *start = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *p = start;
    const auto *end = p + bytes.size();
    while (p < end) {
        // Long runs of plain ASCII (most of a workspace file) pass eight
        // bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length;
        char32_t min;
        char32_t code;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = lead & 0x07;
        } else {
            return std::size_t(p - start);
        }
        if (end - p < length)
            return std::size_t(p - start);
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return std::size_t(p - start);
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::size_t(p - start);
        p += length;
    }
    return std::nullopt;
}

bool isValidUtf8(std::string_view bytes) { return !firstInvalidUtf8(bytes); }

} // namespace korlib::resultset
