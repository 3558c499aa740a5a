// The pieces of the Parquet reader below the row source: the footer's Thrift
// compact protocol read into a generic tree, the columns' types and what
// their values mean, page decompression, and the value encodings, each read
// one value at a time so that no page is ever spread into a list of texts.
// Everything here throws ParquetError for a file that cannot be read; the
// row source turns it into its error text. Any thread; no shared state.
#pragma once

#include "DelimitedText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korlib::importer::parquet {

// A reason the file cannot be read, fit to follow "cannot be read as a
// Parquet file: ".
struct ParquetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A page that holds more than this, once uncompressed, is refused before
// anything is allocated for it.
constexpr std::size_t MaxPageBytes = 256u * 1024 * 1024;

// ---- Thrift compact protocol ---------------------------------------------------------------------

struct TValue;
using TStruct = std::map<int, TValue>;
using TList = std::vector<TValue>;

struct TValue {
    std::variant<std::int64_t, double, std::string, TList, TStruct> value;

    std::int64_t integer() const;
    const std::string &binary() const;
    const TList &list() const;
    const TStruct &fields() const;
};

const TValue *field(const TStruct &s, int id);
std::int64_t integerField(const TStruct &s, int id, std::int64_t fallback = 0);

// Reads little-endian values and varints from a byte range; running past its
// end is told as the damage named.
struct Bytes {
    const unsigned char *data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    const char *damage = "a data page is damaged";

    std::size_t left() const { return size - at; }
    const unsigned char *take(std::size_t n)
    {
        if (n > size - at)
            throw ParquetError(damage);
        const unsigned char *p = data + at;
        at += n;
        return p;
    }
    std::uint32_t u32()
    {
        std::uint32_t v;
        std::memcpy(&v, take(4), 4);
        return v;
    }
    std::uint64_t varint();
    std::int64_t zigzagVarint()
    {
        const std::uint64_t n = varint();
        return std::int64_t(n >> 1) ^ -std::int64_t(n & 1);
    }
};

// One struct of the compact protocol from the front of data; position()
// then says how many bytes it took. Nesting is capped.
class CompactReader {
public:
    CompactReader(const unsigned char *data, std::size_t size) : m_in{data, size, 0, "the file's metadata is damaged"}
    {
    }
    std::size_t position() const { return m_in.at; }
    TStruct readStruct(int depth = 0);

private:
    TValue readValue(int type, int depth);

    Bytes m_in;
};

// ---- Columns -------------------------------------------------------------------------------------

enum PhysicalType { Boolean = 0, Int32 = 1, Int64 = 2, Int96 = 3, Float = 4, Double = 5, ByteArray = 6, FixedBytes = 7 };

// What a column's stored values stand for, from its logical or converted type.
enum class Meaning { Plain, Text, Unsigned, Date, Time, Timestamp, Decimal, Interval, Uuid, Float16 };

struct Column {
    std::string name;
    int type = ByteArray;
    int typeLength = 0;
    bool optional = false;
    Meaning meaning = Meaning::Plain;
    // A decimal's digits in all and after the point.
    int precision = 0;
    int scale = 0;
    // Units per second of a time or timestamp.
    std::int64_t perSecond = 1000;
};

// The column of a schema element (a leaf of the root); refuses repeated ones.
Column columnOf(const TStruct &element);

// The kind of value the column declares (ImportValueKind): what its values
// are whatever any of them looks like.
std::int32_t declaredKindOf(const Column &column);
// The digits of the column's numbers as it declares them.
DecimalDigits declaredDigitsOf(const Column &column);

// The texts of values, as the import receives them.
std::string integerText(std::int64_t v, const Column &column);
std::string floatText(float v);
std::string bytesText(const unsigned char *p, std::size_t n, const Column &column);
std::string int96Text(const unsigned char *p);

const char *codecName(std::int64_t codec);
const char *encodingName(std::int64_t encoding);
// Whether pages of this codec can be read here.
bool codecReadable(std::int64_t codec);
// The page uncompressed into out (whose memory is kept from page to page).
void decompress(std::int64_t codec, const unsigned char *data, std::size_t size, std::size_t expected,
                std::string &out);

// ---- Encodings -----------------------------------------------------------------------------------

// The RLE / bit-packed hybrid encoding of width bits, one value at a time.
class HybridReader {
public:
    HybridReader() = default;
    HybridReader(Bytes in, int width);
    std::uint32_t next();
    // How many of the next count values are not zero, passing over them: a
    // run of any length is counted at once, so the work follows the bytes,
    // not the count a page claims.
    std::uint64_t countNonZero(std::uint64_t count);
    // The largest of the next count values, passing over them the same way.
    std::uint32_t largest(std::uint64_t count);

private:
    // Hands each run of the next count values to each(value, times).
    template <typename Each> void passOver(std::uint64_t count, Each each);

    Bytes m_in;
    int m_width = 0;
    std::uint64_t m_repeat = 0;
    std::uint32_t m_value = 0;
    const unsigned char *m_packed = nullptr;
    std::size_t m_packedBytes = 0;
    std::uint64_t m_packedLeft = 0;
    std::uint64_t m_packedIndex = 0;
};

// DELTA_BINARY_PACKED: blocks of miniblocks of bit-packed deltas of values
// of bits bits (32 or 64).
class DeltaReader {
public:
    DeltaReader() = default;
    DeltaReader(Bytes in, int bits);
    std::uint64_t total() const { return m_total; }
    std::int64_t next();
    // The value next() gave last.
    std::int64_t last() const { return std::int64_t(m_last); }
    // Passes over every value left without unpacking them, leaving the
    // position just past the encoding: where the data after it starts.
    std::size_t skipToEnd();
    // How many of the values after the last one given cost no bits (a
    // miniblock of no width), and passes over n of them: a reader that
    // checks values then takes such a run at once, so that the work follows
    // the bytes. sameAhead() counts those that are also the same as the
    // last one (no least delta either).
    std::uint64_t unpackedAhead() const;
    std::uint64_t sameAhead() const;
    void passUnpacked(std::uint64_t n);

private:
    void startBlock();
    void startMiniblock();

    Bytes m_in;
    std::uint64_t m_blockSize = 0, m_miniblocks = 0, m_perMiniblock = 0, m_total = 0;
    std::uint64_t m_given = 0;
    std::uint64_t m_last = 0;
    std::uint64_t m_minDelta = 0;
    const unsigned char *m_widths = nullptr;
    std::uint64_t m_miniblock = 0;
    std::uint64_t m_inMiniblock = 0;
    const unsigned char *m_bits = nullptr;
    std::size_t m_bitBytes = 0;
    int m_width = 0;
    int m_typeBits = 64;
    bool m_inBlock = false;
};

// The values of one data page in the page's encoding, one at a time, as
// texts of the column; the page's bytes must outlive it.
class ValueReader {
public:
    ValueReader(const Column &column, std::int64_t encoding, Bytes in, std::size_t present,
                const std::vector<std::string> *dictionary);
    void next(std::string &out);
    // Checks every value left as next() would, without making its text;
    // the work follows the page's bytes, not the count it claims.
    void checkRest();

private:
    std::string_view nextBytes();
    void checkDeltaBytes();

    const Column &m_column;
    std::int64_t m_encoding;
    Bytes m_in;
    std::size_t m_present;
    std::size_t m_index = 0;
    const std::vector<std::string> *m_dictionary;
    HybridReader m_indexes;
    DeltaReader m_deltas;
    DeltaReader m_lengths;
    DeltaReader m_prefixes;
    Bytes m_data;
    std::string m_previous;
};

// PLAIN values of a dictionary page as texts.
std::vector<std::string> plainTexts(Bytes &in, const Column &column, std::size_t count);

} // namespace korlib::importer::parquet
