#include "MongoReplyCheck.h"

#include <cstring>
#include <vector>

namespace korlib::drivers::mongoreply {

namespace {

std::uint32_t uint32At(const std::uint8_t *at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

std::int32_t int32At(const std::uint8_t *at) { return std::int32_t(uint32At(at)); }

// A length-prefixed text (string, JavaScript code, symbol) at data[at]
// within [at, end): its length counts its closing NUL. Moves at past it.
bool skipText(const std::uint8_t *data, std::size_t &at, std::size_t end)
{
    if (end - at < 4)
        return false;
    const std::int64_t length = int32At(data + at);
    if (length < 1 || std::uint64_t(length) > end - at - 4 || data[at + 4 + std::size_t(length) - 1] != 0)
        return false;
    at += 4 + std::size_t(length);
    return true;
}

// A NUL-terminated name within [at, end). Moves at past it.
bool skipName(const std::uint8_t *data, std::size_t &at, std::size_t end)
{
    const void *nul = std::memchr(data + at, 0, end - at);
    if (!nul)
        return false;
    at = std::size_t(static_cast<const std::uint8_t *>(nul) - data) + 1;
    return true;
}

// An embedded document at data[at] within [at, end): its length, at least
// the five bytes of an empty one, ending in NUL. Gives the offset of that
// closing NUL.
bool embeddedDocument(const std::uint8_t *data, std::size_t at, std::size_t end, std::size_t &closing)
{
    if (end - at < 5)
        return false;
    const std::int64_t length = int32At(data + at);
    if (length < 5 || std::uint64_t(length) > end - at || data[at + std::size_t(length) - 1] != 0)
        return false;
    closing = at + std::size_t(length) - 1;
    return true;
}

} // namespace

bool plausibleLength(std::int64_t length)
{
    return length >= std::int64_t(HeaderBytes) && std::uint64_t(length) <= MaxReplyBytes;
}

bool soundDocument(const std::uint8_t *data, std::size_t size)
{
    if (size < 5 || size > MaxMessageBytes || std::uint64_t(int32At(data)) != size || data[size - 1] != 0)
        return false;
    // The closing NUL of each document being read, innermost last; each
    // element is checked against the innermost one's end, so that no
    // length can reach past any document that holds it.
    std::vector<std::size_t> closings{size - 1};
    std::size_t at = 4;
    while (!closings.empty()) {
        const std::size_t end = closings.back();
        if (at == end) {
            closings.pop_back();
            ++at;
            continue;
        }
        const std::uint8_t type = data[at++];
        if (!skipName(data, at, end))
            return false;
        const auto fixed = [&](std::size_t bytes) {
            if (end - at < bytes)
                return false;
            at += bytes;
            return true;
        };
        bool ok = false;
        switch (type) {
        case 0x01: // double
        case 0x09: // date and time
        case 0x11: // timestamp
        case 0x12: // 64-bit integer
            ok = fixed(8);
            break;
        case 0x10: ok = fixed(4); break;   // 32-bit integer
        case 0x07: ok = fixed(12); break;  // object id
        case 0x13: ok = fixed(16); break;  // decimal
        case 0x06:                         // undefined
        case 0x0A:                         // null
        case 0x7F:                         // max key
        case 0xFF: ok = true; break;       // min key
        case 0x08: ok = end - at >= 1 && data[at] <= 1 && fixed(1); break;
        case 0x02: // string
        case 0x0D: // JavaScript code
        case 0x0E: // symbol
            ok = skipText(data, at, end);
            break;
        case 0x0B: ok = skipName(data, at, end) && skipName(data, at, end); break; // pattern and options
        case 0x0C: ok = skipText(data, at, end) && fixed(12); break;              // DB pointer
        case 0x05: { // binary: length, subtype, bytes
            if (end - at < 5)
                return false;
            const std::int64_t length = int32At(data + at);
            if (length < 0 || std::uint64_t(length) > end - at - 5)
                return false;
            // The old binary subtype holds its length again inside.
            if (data[at + 4] == 0x02 && (length < 4 || int32At(data + at + 5) != length - 4))
                return false;
            at += 5 + std::size_t(length);
            ok = true;
            break;
        }
        case 0x03:   // document
        case 0x04: { // array
            std::size_t closing = 0;
            if (!embeddedDocument(data, at, end, closing) || closings.size() >= std::size_t(MaxDepth))
                return false;
            closings.push_back(closing);
            at += 4;
            ok = true;
            break;
        }
        case 0x0F: { // code with scope: total length, code, scope document
            if (end - at < 4)
                return false;
            const std::int64_t total = int32At(data + at);
            if (total < 14 || std::uint64_t(total) > end - at)
                return false;
            const std::size_t stop = at + std::size_t(total);
            std::size_t inner = at + 4;
            std::size_t closing = 0;
            if (!skipText(data, inner, stop) || !embeddedDocument(data, inner, stop, closing) || closing + 1 != stop ||
                closings.size() >= std::size_t(MaxDepth))
                return false;
            closings.push_back(closing);
            at = inner + 4;
            ok = true;
            break;
        }
        default: return false;
        }
        if (!ok)
            return false;
    }
    return at == size;
}

bool soundReply(const std::uint8_t *data, std::size_t size, std::int32_t expected)
{
    if (size < HeaderBytes || !plausibleLength(std::int64_t(size)) || std::uint64_t(uint32At(data)) != size ||
        int32At(data + 12) != expected)
        return false;
    // Documents one after the other filling [at, end) exactly; counts them.
    const auto documents = [&](std::size_t at, std::size_t end, std::int64_t &count) {
        count = 0;
        while (at < end) {
            if (end - at < 5)
                return false;
            const std::int64_t length = int32At(data + at);
            if (length < 5 || std::uint64_t(length) > end - at || !soundDocument(data + at, std::size_t(length)))
                return false;
            at += std::size_t(length);
            ++count;
        }
        return true;
    };
    if (expected == OpReply) {
        // Response flags, cursor id, starting position, documents returned.
        constexpr std::size_t fields = HeaderBytes + 20;
        if (size < fields)
            return false;
        const std::int64_t returned = int32At(data + HeaderBytes + 16);
        std::int64_t count = 0;
        return returned >= 0 && documents(fields, size, count) && count == returned;
    }
    if (expected != OpMsg || size < HeaderBytes + 5)
        return false;
    // Flag bits: of the sixteen low ones, which a reader must understand,
    // only "checksum present" and "more to come" are defined.
    const std::uint32_t flags = uint32At(data + HeaderBytes);
    if (flags & 0xFFFCu)
        return false;
    const std::size_t end = size - ((flags & 1u) ? 4 : 0);
    // A server answers with one body section (kind 0) and nothing more.
    std::size_t at = HeaderBytes + 4;
    if (end < at + 1 + 5 || data[at] != 0)
        return false;
    ++at;
    const std::int64_t length = int32At(data + at);
    return length >= 5 && std::uint64_t(length) == end - at && soundDocument(data + at, std::size_t(length));
}

} // namespace korlib::drivers::mongoreply
