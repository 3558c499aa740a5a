// The value encodings of Parquet data pages, read one value at a time.
#include "ParquetFormat.h"

#include "Workbook.h"

namespace korlib::importer::parquet {

namespace {

// width (at most 64) bits from bit offset bit of a packed run of size bytes,
// least significant bit first.
std::uint64_t unpackBits(const unsigned char *bits, std::size_t size, std::uint64_t bit, int width)
{
    if (width == 0)
        return 0;
    const std::size_t first = std::size_t(bit / 8);
    const int shift = int(bit % 8);
    const std::size_t count = std::size_t(shift + width + 7) / 8;
    if (first > size || count > size - first)
        throw ParquetError("a data page is damaged");
    unsigned __int128 gathered = 0;
    for (std::size_t k = 0; k < count; ++k)
        gathered |= static_cast<unsigned __int128>(bits[first + k]) << (8 * k);
    const std::uint64_t value = std::uint64_t(gathered >> shift);
    return width == 64 ? value : value & ((std::uint64_t(1) << width) - 1);
}

// Block sizes past this are refused: real writers use 128 values a block,
// and the miniblocks' widths of one block are read at once.
constexpr std::uint64_t MaxDeltaBlock = 1u << 16;

} // namespace

// ---- RLE / bit-packed hybrid -----------------------------------------------------------------------

HybridReader::HybridReader(Bytes in, int width) : m_in(in), m_width(width)
{
    if (width < 0 || width > 32)
        throw ParquetError("a data page is damaged");
}

std::uint32_t HybridReader::next()
{
    for (;;) {
        if (m_repeat) {
            --m_repeat;
            return m_value;
        }
        if (m_packedLeft) {
            --m_packedLeft;
            return std::uint32_t(unpackBits(m_packed, m_packedBytes, m_packedIndex++ * std::uint64_t(m_width), m_width));
        }
        const std::uint64_t header = m_in.varint();
        if (header & 1) {
            const std::uint64_t groups = header >> 1;
            if (groups == 0 || (m_width > 0 && groups > m_in.left() / std::size_t(m_width)))
                throw ParquetError("a data page is damaged");
            m_packedBytes = std::size_t(groups) * std::size_t(m_width);
            m_packed = m_in.take(m_packedBytes);
            m_packedLeft = groups * 8;
            m_packedIndex = 0;
        } else {
            const std::uint64_t run = header >> 1;
            if (run == 0)
                throw ParquetError("a data page is damaged");
            const std::size_t byteWidth = std::size_t(m_width + 7) / 8;
            const unsigned char *p = m_in.take(byteWidth);
            m_value = 0;
            for (std::size_t b = 0; b < byteWidth; ++b)
                m_value |= std::uint32_t(p[b]) << (8 * b);
            m_repeat = run;
        }
    }
}

template <typename Each> void HybridReader::passOver(std::uint64_t count, Each each)
{
    while (count > 0) {
        if (m_repeat) {
            const std::uint64_t step = std::min(m_repeat, count);
            m_repeat -= step;
            count -= step;
            each(m_value, step);
            continue;
        }
        if (m_packedLeft && m_width == 0) {
            // Packed values of no width are all zero, however many.
            const std::uint64_t step = std::min(m_packedLeft, count);
            m_packedLeft -= step;
            count -= step;
            each(std::uint32_t(0), step);
            continue;
        }
        // A packed value, or the first of the next run (whose header this
        // reads) when none is left.
        --count;
        each(next(), std::uint64_t(1));
    }
}

std::uint64_t HybridReader::countNonZero(std::uint64_t count)
{
    std::uint64_t found = 0;
    passOver(count, [&](std::uint32_t value, std::uint64_t times) { found += value ? times : 0; });
    return found;
}

std::uint32_t HybridReader::largest(std::uint64_t count)
{
    std::uint32_t most = 0;
    passOver(count, [&](std::uint32_t value, std::uint64_t) { most = std::max(most, value); });
    return most;
}

// ---- DELTA_BINARY_PACKED ---------------------------------------------------------------------------

DeltaReader::DeltaReader(Bytes in, int bits) : m_in(in), m_typeBits(bits)
{
    m_blockSize = m_in.varint();
    m_miniblocks = m_in.varint();
    m_total = m_in.varint();
    m_last = std::uint64_t(m_in.zigzagVarint());
    if (m_blockSize == 0 || m_blockSize % 128 || m_blockSize > MaxDeltaBlock || m_miniblocks == 0 ||
        m_blockSize % m_miniblocks || (m_blockSize / m_miniblocks) % 32)
        throw ParquetError("a data page is damaged");
    m_perMiniblock = m_blockSize / m_miniblocks;
}

void DeltaReader::startBlock()
{
    m_minDelta = std::uint64_t(m_in.zigzagVarint());
    m_widths = m_in.take(std::size_t(m_miniblocks));
    m_miniblock = 0;
    m_inBlock = true;
    startMiniblock();
}

void DeltaReader::startMiniblock()
{
    m_width = m_widths[m_miniblock];
    // A writer that wraps its arithmetic at the type's width packs no delta
    // wider than the type. Some compute 32-bit deltas in 64 bits and need
    // one bit more, their values all within 32 bits (next() checks that);
    // anything wider is damage.
    if (m_width > (m_typeBits == 32 ? 33 : 64))
        throw ParquetError("a data page packs its values in more bits than their type has");
    // The last miniblock may be cut short by a writer that does not pad it;
    // its values are checked one by one as they are unpacked.
    const std::size_t bytes = std::size_t(m_perMiniblock) * std::size_t(m_width) / 8;
    m_bitBytes = std::min(bytes, m_in.left());
    m_bits = m_in.take(m_bitBytes);
    m_inMiniblock = 0;
}

std::int64_t DeltaReader::next()
{
    if (m_given >= m_total)
        throw ParquetError("a data page has fewer values than it says");
    if (m_given++ == 0)
        return std::int64_t(m_last);
    if (!m_inBlock || m_inMiniblock == m_perMiniblock) {
        if (!m_inBlock || m_miniblock + 1 >= m_miniblocks)
            startBlock();
        else
            ++m_miniblock, startMiniblock();
    }
    const std::uint64_t delta = unpackBits(m_bits, m_bitBytes, m_inMiniblock * std::uint64_t(m_width), m_width);
    ++m_inMiniblock;
    // Wrapping arithmetic, as the writer's.
    m_last += m_minDelta + delta;
    // A delta wider than the type comes from a writer whose arithmetic did
    // not wrap: a value that fits 32 bits neither signed nor unsigned (as
    // such a writer may have taken an unsigned column's values) is damage,
    // not one to wrap.
    if (m_width > m_typeBits && (std::int64_t(m_last) < INT32_MIN || std::int64_t(m_last) > std::int64_t(UINT32_MAX)))
        throw ParquetError("a data page holds a value its column's type cannot hold");
    return std::int64_t(m_last);
}

std::size_t DeltaReader::skipToEnd()
{
    if (m_given == 0 && m_total > 0)
        m_given = 1;
    std::uint64_t left = m_total - m_given;
    while (left > 0) {
        if (!m_inBlock || m_inMiniblock == m_perMiniblock) {
            if (!m_inBlock || m_miniblock + 1 >= m_miniblocks)
                startBlock();
            else
                ++m_miniblock, startMiniblock();
        }
        const std::uint64_t step = std::min(left, m_perMiniblock - m_inMiniblock);
        // The values passed over must lie on the page, as when unpacked.
        if ((m_inMiniblock + step) * std::uint64_t(m_width) > std::uint64_t(m_bitBytes) * 8)
            throw ParquetError("a data page is damaged");
        m_inMiniblock += step;
        left -= step;
    }
    m_given = m_total;
    return m_in.at;
}

std::uint64_t DeltaReader::unpackedAhead() const
{
    if (!m_inBlock || m_given == 0 || m_width != 0)
        return 0;
    return std::min(m_perMiniblock - m_inMiniblock, m_total - m_given);
}

std::uint64_t DeltaReader::sameAhead() const { return m_minDelta == 0 ? unpackedAhead() : 0; }

void DeltaReader::passUnpacked(std::uint64_t n)
{
    m_last += n * m_minDelta;
    m_inMiniblock += n;
    m_given += n;
}

// ---- Values of a page ------------------------------------------------------------------------------

namespace {

[[noreturn]] void refuseEncoding(std::int64_t encoding, const Column &column)
{
    throw ParquetError("the column \"" + column.name + "\" is written with the " + encodingName(encoding) +
                       " encoding, which cannot be read here");
}

[[noreturn]] void refuseCount(const Column &column)
{
    throw ParquetError("a data page of the column \"" + column.name + "\" holds another number of values than it says");
}

std::size_t plainWidth(const Column &column)
{
    switch (column.type) {
    case Int32:
    case Float: return 4;
    case Int64:
    case Double: return 8;
    case Int96: return 12;
    case FixedBytes: return std::size_t(column.typeLength);
    default: return 0;
    }
}

// The text of one fixed-width value as it is stored.
void fixedText(const unsigned char *p, const Column &column, std::string &out)
{
    switch (column.type) {
    case Int32: {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        out = integerText(v, column);
        return;
    }
    case Int64: {
        std::int64_t v;
        std::memcpy(&v, p, 8);
        out = integerText(v, column);
        return;
    }
    case Int96: out = int96Text(p); return;
    case Float: {
        float v;
        std::memcpy(&v, p, 4);
        out = floatText(v);
        return;
    }
    case Double: {
        double v;
        std::memcpy(&v, p, 8);
        out = Workbook::doubleText(v);
        return;
    }
    default: out = bytesText(p, std::size_t(column.typeLength), column); return;
    }
}

} // namespace

ValueReader::ValueReader(const Column &column, std::int64_t encoding, Bytes in, std::size_t present,
                         const std::vector<std::string> *dictionary)
    : m_column(column), m_encoding(encoding), m_in(in), m_present(present), m_dictionary(dictionary)
{
    const bool bytes = column.type == ByteArray;
    switch (encoding) {
    case 0: break;
    case 2:
    case 8: {
        if (!dictionary)
            throw ParquetError("a dictionary-encoded page of the column \"" + column.name + "\" has no dictionary");
        const int width = present ? *m_in.take(1) : 0;
        m_indexes = HybridReader(Bytes{m_in.data + m_in.at, m_in.left()}, width);
        break;
    }
    case 3: {
        if (column.type != Boolean)
            refuseEncoding(encoding, column);
        const std::uint32_t length = m_in.u32();
        m_indexes = HybridReader(Bytes{m_in.take(length), length}, 1);
        break;
    }
    case 5:
        if (column.type != Int32 && column.type != Int64)
            refuseEncoding(encoding, column);
        m_deltas = DeltaReader(m_in, column.type == Int32 ? 32 : 64);
        if (m_deltas.total() != present)
            refuseCount(column);
        break;
    case 6: {
        if (!bytes)
            refuseEncoding(encoding, column);
        // Lengths are 32-bit integers.
        m_lengths = DeltaReader(m_in, 32);
        if (m_lengths.total() != present)
            refuseCount(column);
        DeltaReader pass = m_lengths;
        const std::size_t end = pass.skipToEnd();
        m_data = Bytes{m_in.data + end, m_in.size - end};
        break;
    }
    case 7: {
        if (!bytes && column.type != FixedBytes)
            refuseEncoding(encoding, column);
        m_prefixes = DeltaReader(m_in, 32);
        if (m_prefixes.total() != present)
            refuseCount(column);
        DeltaReader pass = m_prefixes;
        const std::size_t suffixes = pass.skipToEnd();
        m_lengths = DeltaReader(Bytes{m_in.data + suffixes, m_in.size - suffixes}, 32);
        if (m_lengths.total() != present)
            refuseCount(column);
        pass = m_lengths;
        const std::size_t end = suffixes + pass.skipToEnd();
        m_data = Bytes{m_in.data + end, m_in.size - end};
        break;
    }
    case 9: {
        const std::size_t width = plainWidth(column);
        if (width == 0 || column.type == Int96)
            refuseEncoding(encoding, column);
        // Each of the width streams is one byte a value: any other length
        // would put the values' bytes in the wrong places.
        if (m_in.left() % width != 0 || m_in.left() / width != present)
            refuseCount(column);
        break;
    }
    default: refuseEncoding(encoding, column);
    }
}

std::string_view ValueReader::nextBytes()
{
    const std::int64_t length = m_lengths.next();
    if (length < 0 || std::uint64_t(length) > m_data.left())
        throw ParquetError("a data page is damaged");
    const auto *suffix = reinterpret_cast<const char *>(m_data.take(std::size_t(length)));
    if (m_encoding == 6)
        return {suffix, std::size_t(length)};
    // Each value is the start of the one before it and a suffix of its own.
    const std::int64_t prefix = m_prefixes.next();
    if (prefix < 0 || std::uint64_t(prefix) > m_previous.size())
        throw ParquetError("a data page is damaged");
    m_previous.resize(std::size_t(prefix));
    m_previous.append(suffix, std::size_t(length));
    return m_previous;
}

void ValueReader::next(std::string &out)
{
    if (m_index >= m_present)
        throw ParquetError("a data page has more values than it says");
    const std::size_t index = m_index++;
    switch (m_encoding) {
    case 0:
        switch (m_column.type) {
        case Boolean: {
            // Bit-packed, first value in the lowest bit.
            if (index / 8 >= m_in.size - m_in.at)
                throw ParquetError("a data page is damaged");
            out = (m_in.data[m_in.at + index / 8] >> (index % 8)) & 1 ? "true" : "false";
            return;
        }
        case ByteArray: {
            const std::uint32_t length = m_in.u32();
            out = bytesText(m_in.take(length), length, m_column);
            return;
        }
        default: fixedText(m_in.take(plainWidth(m_column)), m_column, out); return;
        }
    case 2:
    case 8: {
        const std::uint32_t at = m_indexes.next();
        if (at >= m_dictionary->size())
            throw ParquetError("a data page points past its dictionary");
        out = (*m_dictionary)[at];
        return;
    }
    case 3: out = m_indexes.next() ? "true" : "false"; return;
    case 5: {
        const std::int64_t v = m_deltas.next();
        out = integerText(m_column.type == Int32 ? std::int64_t(std::int32_t(v)) : v, m_column);
        return;
    }
    case 6:
    case 7: {
        const std::string_view value = nextBytes();
        if (m_column.type == FixedBytes && value.size() != std::size_t(m_column.typeLength))
            throw ParquetError("a data page is damaged");
        out = bytesText(reinterpret_cast<const unsigned char *>(value.data()), value.size(), m_column);
        return;
    }
    case 9: {
        // Byte k of every value lies in stream k, each stream present bytes long.
        const std::size_t width = plainWidth(m_column);
        unsigned char gathered[16];
        std::string wide;
        unsigned char *value = gathered;
        if (width > sizeof gathered) {
            wide.resize(width);
            value = reinterpret_cast<unsigned char *>(wide.data());
        }
        for (std::size_t k = 0; k < width; ++k)
            value[k] = m_in.data[m_in.at + k * m_present + index];
        fixedText(value, m_column, out);
        return;
    }
    default: refuseEncoding(m_encoding, m_column);
    }
}

void ValueReader::checkRest()
{
    const std::size_t left = m_present - m_index;
    if (left == 0)
        return;
    std::string scratch;
    switch (m_encoding) {
    case 0:
        switch (m_column.type) {
        case Boolean:
            if ((m_present - 1) / 8 >= m_in.left())
                throw ParquetError("a data page is damaged");
            break;
        case ByteArray:
            // Each value takes its length's four bytes at least; only a
            // decimal's text can refuse it.
            for (; m_index < m_present; ++m_index) {
                const std::uint32_t length = m_in.u32();
                const unsigned char *value = m_in.take(length);
                if (m_column.meaning == Meaning::Decimal)
                    scratch = bytesText(value, length, m_column);
            }
            return;
        default:
            if (plainWidth(m_column) > m_in.left() / left)
                throw ParquetError("a data page is damaged");
            break;
        }
        break;
    case 2:
    case 8:
        if (m_indexes.largest(left) >= m_dictionary->size())
            throw ParquetError("a data page points past its dictionary");
        break;
    case 3: m_indexes.largest(left); break;
    case 5:
        // Every value is unpacked, as a wide delta's must be, but a run that
        // costs no bits is passed at once.
        while (m_index < m_present) {
            m_deltas.next();
            ++m_index;
            const std::uint64_t free = std::min<std::uint64_t>(m_deltas.unpackedAhead(), m_present - m_index);
            m_deltas.passUnpacked(free);
            m_index += std::size_t(free);
        }
        return;
    case 6:
    case 7: checkDeltaBytes(); return;
    case 9: break; // its length was checked against its count
    default: refuseEncoding(m_encoding, m_column);
    }
    m_index = m_present;
}

// The byte arrays of a delta page checked by their lengths alone (their
// bytes are read only where the text could refuse them, a decimal's); a run
// of values that cost no bits, all empty or all the same, is taken at once.
void ValueReader::checkDeltaBytes()
{
    const bool decimal = m_column.meaning == Meaning::Decimal;
    std::string scratch;
    std::size_t previous = m_previous.size();
    while (m_index < m_present) {
        std::int64_t length = 0;
        if (decimal) {
            // A decimal's text refuses one too wide: it is made.
            next(scratch);
            length = m_lengths.last();
        } else {
            length = m_lengths.next();
            if (length < 0 || std::uint64_t(length) > m_data.left())
                throw ParquetError("a data page is damaged");
            m_data.take(std::size_t(length));
            std::size_t size = std::size_t(length);
            if (m_encoding == 7) {
                const std::int64_t prefix = m_prefixes.next();
                if (prefix < 0 || std::uint64_t(prefix) > previous)
                    throw ParquetError("a data page is damaged");
                size += std::size_t(prefix);
            }
            if (m_column.type == FixedBytes && size != std::size_t(m_column.typeLength))
                throw ParquetError("a data page is damaged");
            previous = size;
            ++m_index;
        }
        // The values after it that are the same, with nothing of their own.
        std::uint64_t same = length == 0 ? m_lengths.sameAhead() : 0;
        if (m_encoding == 7)
            same = std::min(same, m_prefixes.sameAhead());
        same = std::min<std::uint64_t>(same, m_present - m_index);
        if (same) {
            m_lengths.passUnpacked(same);
            if (m_encoding == 7)
                m_prefixes.passUnpacked(same);
            m_index += std::size_t(same);
        }
    }
}

std::vector<std::string> plainTexts(Bytes &in, const Column &column, std::size_t count)
{
    std::vector<std::string> values;
    // Every value takes at least a bit of the page, so the page bounds what
    // is reserved whatever count claims.
    if (count > in.left() * 8)
        throw ParquetError("a dictionary page is damaged");
    values.reserve(count);
    ValueReader reader(column, 0, in, count, nullptr);
    for (std::size_t i = 0; i < count; ++i)
        reader.next(values.emplace_back());
    return values;
}

} // namespace korlib::importer::parquet
