#include "CellText.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>

namespace korlib::resultset {

namespace {

void appendFloat(double value, std::string &out)
{
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Inf" : "Inf";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos)
        out += ".0";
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

void appendCellText(const CellView &cell, TextForm form, std::string &out)
{
    switch (cell.kind) {
    case CellKind::Null:
    case CellKind::Absent: return;
    case CellKind::Integer: {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, cell.integer);
        out.append(buffer, std::size_t(result.ptr - buffer));
        return;
    }
    case CellKind::Float: appendFloat(cell.real, out); return;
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
