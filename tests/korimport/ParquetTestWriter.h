// Writes flat Parquet files for the import's tests and benchmarks: row
// groups with each column in one data page (version 1), PLAIN values, values
// the test encoded itself, or dictionary encoded with a dictionary page,
// optional columns with definition levels, pages compressed with the codec
// asked for.
#pragma once

#include <snappy-c.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace parquettest {

enum Type { Boolean = 0, Int32 = 1, Int64 = 2, Int96 = 3, Float = 4, Double = 5, ByteArray = 6, FixedBytes = 7 };
enum Codec { Uncompressed = 0, Snappy = 1, Gzip = 2, Zstd = 6 };

struct Column {
    std::string name;
    Type type;
    bool optional = false;
    int convertedType = -1; // 0 UTF8, 6 DATE
    bool dictionary = false;
    // The values as raw little-endian bytes (strings as they are); nullopt
    // for NULL.
    std::vector<std::optional<std::string>> values;
    // The width of a fixed-length byte array.
    int typeLength = 0;
    // A page of values already encoded in another encoding than PLAIN, used
    // in place of the values' plain bytes (the values still give the NULLs).
    int encoding = -1;
    std::string encoded = {};
    // A decimal's (converted type 5) scale and precision.
    int scale = 0;
    int precision = 0;
};

inline std::string int32Bytes(std::int32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); }
inline std::string int64Bytes(std::int64_t v) { return std::string(reinterpret_cast<const char *>(&v), 8); }
inline std::string doubleBytes(double v) { return std::string(reinterpret_cast<const char *>(&v), 8); }

// Thrift's compact protocol, as far as the file's headers need it.
class Compact {
public:
    std::string out;

    void i32(int id, std::int64_t v) { header(id, 5), varint(zigzag(v)); }
    void i64(int id, std::int64_t v) { header(id, 6), varint(zigzag(v)); }
    void binary(int id, const std::string &s) { header(id, 8), varint(s.size()), out += s; }
    void beginStruct(int id) { header(id, 12), m_stack.push_back(m_last), m_last = 0; }
    void endStruct() { out += '\0', m_last = m_stack.back(), m_stack.pop_back(); }
    void beginList(int id, int elementType, std::size_t count)
    {
        header(id, 9);
        out += char((count < 15 ? count << 4 : 0xF0) | std::size_t(elementType));
        if (count >= 15)
            varint(count);
    }
    // A struct as an element of a list.
    void beginElement() { m_stack.push_back(m_last), m_last = 0; }
    void listI32(std::int64_t v) { varint(zigzag(v)); }
    void listBinary(const std::string &s) { varint(s.size()), out += s; }
    void stop() { out += '\0'; }
    void varint(std::uint64_t v)
    {
        while (v >= 0x80)
            out += char((v & 0x7F) | 0x80), v >>= 7;
        out += char(v);
    }
    static std::uint64_t zigzag(std::int64_t v) { return std::uint64_t(v << 1) ^ std::uint64_t(v >> 63); }

private:
    void header(int id, int type)
    {
        const int delta = id - m_last;
        if (delta > 0 && delta <= 15)
            out += char(delta << 4 | type);
        else
            out += char(type), varint(zigzag(id));
        m_last = id;
    }
    int m_last = 0;
    std::vector<int> m_stack;
};

inline std::string compress(Codec codec, const std::string &plain)
{
    std::string out;
    switch (codec) {
    case Snappy: {
        std::size_t length = snappy_max_compressed_length(plain.size());
        out.resize(length);
        snappy_compress(plain.data(), plain.size(), out.data(), &length);
        out.resize(length);
        return out;
    }
    case Gzip: {
        z_stream stream{};
        deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        out.resize(deflateBound(&stream, uLong(plain.size())) + 32);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data()));
        stream.avail_in = uInt(plain.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, Z_FINISH);
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return out;
    }
    case Zstd: {
        out.resize(ZSTD_compressBound(plain.size()));
        out.resize(ZSTD_compress(out.data(), out.size(), plain.data(), plain.size(), 3));
        return out;
    }
    default: return plain;
    }
}

// A run of the RLE / bit-packed hybrid encoding per value (bit width 8 at
// most), simple and valid.
inline std::string runs(const std::vector<std::uint32_t> &values, int width)
{
    std::string out;
    for (std::uint32_t v : values) {
        out += char(1 << 1); // a run of one
        for (int b = 0; b < (width + 7) / 8; ++b)
            out += char((v >> (8 * b)) & 0xFF);
    }
    return out;
}

inline std::string plain(const Column &column, const std::optional<std::string> &value)
{
    if (column.type == ByteArray)
        return int32Bytes(std::int32_t(value->size())) + *value;
    return *value;
}

inline void pageHeader(std::string &file, int type, std::int64_t plainSize, std::int64_t storedSize, std::int64_t count,
                       int encoding)
{
    Compact h;
    h.i32(1, type);
    h.i32(2, plainSize);
    h.i32(3, storedSize);
    h.beginStruct(type == 2 ? 7 : 5);
    h.i32(1, count);
    h.i32(2, encoding);
    if (type == 0) {
        h.i32(3, 3);
        h.i32(4, 3);
    }
    h.endStruct();
    h.stop();
    file += h.out;
}

// Sizes and counts a file claims in place of the true ones, for files that
// lie about themselves; -1 keeps the true one.
struct Claims {
    std::int64_t pagePlainSize = -1; // of every data page, once uncompressed
    std::int64_t rows = -1;          // of the row group and its column chunks
    std::int64_t fileRows = -1;      // of the whole file, in its footer
    std::int64_t pageStoredSize = -1; // of every data page, as stored
    std::int64_t pageValues = -1;    // of every data page
    std::int64_t chunkSize = -1;     // of every column chunk, as stored
    std::int64_t chunkOffset = -1;   // where every column chunk's data pages start
    std::int64_t nullRun = -1;       // an optional column's levels: one run of this many NULLs
};

inline int encodingOf(const Column &column) { return column.encoding >= 0 ? column.encoding : column.dictionary ? 8 : 0; }

// DELTA_BINARY_PACKED: blocks of 128 values in four miniblocks of 32, each
// miniblock as wide as its largest delta needs.
inline std::string deltaPacked(const std::vector<std::int64_t> &values)
{
    Compact out;
    const auto varint = [&](std::uint64_t v) { out.varint(v); };
    const auto zigzag = Compact::zigzag;
    varint(128);
    varint(4);
    varint(values.size());
    varint(values.empty() ? 0 : zigzag(values[0]));
    for (std::size_t start = 1; start < values.size(); start += 128) {
        std::vector<std::int64_t> deltas;
        for (std::size_t i = start; i < std::min(values.size(), start + 128); ++i)
            deltas.push_back(values[i] - values[i - 1]);
        const std::int64_t least = *std::min_element(deltas.begin(), deltas.end());
        varint(zigzag(least));
        std::string widths, bits;
        for (std::size_t mini = 0; mini < 4; ++mini) {
            std::uint64_t widest = 0;
            for (std::size_t i = mini * 32; i < std::min(deltas.size(), mini * 32 + 32); ++i)
                widest = std::max(widest, std::uint64_t(deltas[i] - least));
            int width = 0;
            while (width < 64 && (widest >> width))
                ++width;
            widths += char(width);
            if (mini * 32 >= deltas.size())
                continue;
            std::string packed(std::size_t(32 * width / 8), '\0');
            for (std::size_t i = 0; i < 32 && mini * 32 + i < deltas.size(); ++i) {
                const std::uint64_t v = std::uint64_t(deltas[mini * 32 + i] - least);
                for (int b = 0; b < width; ++b)
                    if ((v >> b) & 1)
                        packed[(i * std::size_t(width) + std::size_t(b)) / 8] |=
                            char(1 << ((i * std::size_t(width) + std::size_t(b)) % 8));
            }
            bits += packed;
        }
        out.out += widths + bits;
    }
    return out.out;
}

// BYTE_STREAM_SPLIT: byte k of every value of width bytes in stream k.
inline std::string byteStreamSplit(const std::vector<std::string> &values, std::size_t width)
{
    std::string out(values.size() * width, '\0');
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t k = 0; k < width; ++k)
            out[k * values.size() + i] = values[i][k];
    return out;
}

// DELTA_BYTE_ARRAY: each value as the length of the start it shares with the
// one before, and the rest.
inline std::string deltaStrings(const std::vector<std::string> &values)
{
    std::vector<std::int64_t> prefixes, lengths;
    std::string suffixes, previous;
    for (const std::string &value : values) {
        std::size_t shared = 0;
        while (shared < previous.size() && shared < value.size() && previous[shared] == value[shared])
            ++shared;
        prefixes.push_back(std::int64_t(shared));
        lengths.push_back(std::int64_t(value.size() - shared));
        suffixes += value.substr(shared);
        previous = value;
    }
    return deltaPacked(prefixes) + deltaPacked(lengths) + suffixes;
}

// A file of one or more row groups, each column chunk of a group in one
// data page. The bytes can be taken as they are made, for a file written to
// disk group by group.
class Writer {
public:
    explicit Writer(Codec codec, const Claims &claims = {}) : m_codec(codec), m_claims(claims) {}

    // Each column chunk in data pages of this many rows from here on; 0 for
    // one page a chunk.
    void setPageRows(std::size_t rows) { m_pageRows = rows; }

    // One row group of the columns' values; every group has the same columns.
    void addGroup(const std::vector<Column> &columns)
    {
        if (m_schema.empty())
            for (const Column &column : columns) {
                m_schema.push_back(column);
                m_schema.back().values.clear();
                m_schema.back().encoded.clear();
            }
        Group group;
        group.rows = columns.empty() ? 0 : columns.front().values.size();
        for (const Column &column : columns)
            group.chunks.push_back(writeChunk(column, group.rows));
        m_groups.push_back(std::move(group));
    }
    // The bytes made since the last take.
    std::string take()
    {
        m_base += m_out.size();
        return std::exchange(m_out, std::string());
    }
    // The footer, after the bytes not taken yet.
    std::string finish();

private:
    struct Chunk {
        std::int64_t offset = 0, dictionaryOffset = -1, size = 0;
    };
    struct Group {
        std::size_t rows = 0;
        std::vector<Chunk> chunks;
    };

    std::int64_t at() const { return std::int64_t(m_base + m_out.size()); }
    Chunk writeChunk(const Column &column, std::size_t rows);

    Codec m_codec;
    Claims m_claims;
    std::string m_out = "PAR1";
    std::uint64_t m_base = 0;
    std::size_t m_pageRows = 0;
    std::vector<Column> m_schema;
    std::vector<Group> m_groups;
};

inline Writer::Chunk Writer::writeChunk(const Column &column, std::size_t rows)
{
    Chunk chunk;
    const std::int64_t start = at();
    std::vector<std::string> dictionary;
    std::vector<std::uint32_t> indexes;
    if (column.dictionary) {
        for (const auto &value : column.values) {
            if (!value)
                continue;
            std::size_t index = 0;
            while (index < dictionary.size() && dictionary[index] != *value)
                ++index;
            if (index == dictionary.size())
                dictionary.push_back(*value);
            indexes.push_back(std::uint32_t(index));
        }
        std::string page;
        for (const std::string &value : dictionary)
            page += plain(column, value);
        const std::string stored = compress(m_codec, page);
        pageHeader(m_out, 2, std::int64_t(page.size()), std::int64_t(stored.size()), std::int64_t(dictionary.size()), 0);
        m_out += stored;
        chunk.dictionaryOffset = start;
    }
    chunk.offset = at();
    // The values in pages of m_pageRows rows (all in one when 0, or when the
    // test encoded the values itself).
    const std::size_t perPage = m_pageRows && column.encoding < 0 ? m_pageRows : std::max<std::size_t>(rows, 1);
    std::size_t nextIndex = 0;
    for (std::size_t first = 0; first < std::max<std::size_t>(rows, 1); first += perPage) {
        const std::size_t last = std::min(rows, first + perPage);
        std::string page;
        if (column.optional) {
            std::vector<std::uint32_t> levels;
            for (std::size_t r = first; r < last; ++r)
                levels.push_back(column.values[r] ? 1 : 0);
            Compact run;
            if (m_claims.nullRun >= 0)
                run.varint(std::uint64_t(m_claims.nullRun) << 1), run.out += '\0';
            const std::string encoded = m_claims.nullRun >= 0 ? run.out : runs(levels, 1);
            page += int32Bytes(std::int32_t(encoded.size())) + encoded;
        }
        if (column.encoding >= 0) {
            page += column.encoded;
        } else if (column.dictionary) {
            std::vector<std::uint32_t> pageIndexes;
            for (std::size_t r = first; r < last; ++r)
                if (column.values[r])
                    pageIndexes.push_back(indexes[nextIndex++]);
            page += char(8);
            page += runs(pageIndexes, 8);
        } else if (column.type == Boolean) {
            std::string bits((last - first + 7) / 8, '\0');
            std::size_t i = 0;
            for (std::size_t r = first; r < last; ++r)
                if (column.values[r]) {
                    if (*column.values[r] == "1")
                        bits[i / 8] = char(bits[i / 8] | (1 << (i % 8)));
                    ++i;
                }
            page += bits;
        } else {
            for (std::size_t r = first; r < last; ++r)
                if (column.values[r])
                    page += plain(column, column.values[r]);
        }
        const std::string stored = compress(m_codec, page);
        pageHeader(m_out, 0, m_claims.pagePlainSize >= 0 ? m_claims.pagePlainSize : std::int64_t(page.size()),
                   m_claims.pageStoredSize >= 0 ? m_claims.pageStoredSize : std::int64_t(stored.size()),
                   m_claims.pageValues >= 0 ? m_claims.pageValues : std::int64_t(last - first), encodingOf(column));
        m_out += stored;
    }
    chunk.size = at() - start;
    return chunk;
}

inline std::string Writer::finish()
{
    std::int64_t rows = 0;
    for (const Group &group : m_groups)
        rows += std::int64_t(group.rows);
    Compact meta;
    meta.i32(1, 1);
    meta.beginList(2, 12, m_schema.size() + 1);
    meta.beginElement();
    meta.binary(4, "schema");
    meta.i32(5, std::int64_t(m_schema.size()));
    meta.endStruct();
    for (const Column &column : m_schema) {
        meta.beginElement();
        meta.i32(1, column.type);
        if (column.typeLength)
            meta.i32(2, column.typeLength);
        meta.i32(3, column.optional ? 1 : 0);
        meta.binary(4, column.name);
        if (column.convertedType >= 0)
            meta.i32(6, column.convertedType);
        if (column.convertedType == 5) {
            meta.i32(7, column.scale);
            meta.i32(8, column.precision);
        }
        meta.endStruct();
    }
    meta.i64(3, m_claims.fileRows >= 0 ? m_claims.fileRows : rows);
    meta.beginList(4, 12, m_groups.size());
    for (const Group &group : m_groups) {
        const std::int64_t groupRows = m_claims.rows >= 0 ? m_claims.rows : std::int64_t(group.rows);
        meta.beginElement();
        meta.beginList(1, 12, m_schema.size());
        for (std::size_t c = 0; c < m_schema.size(); ++c) {
            const Chunk &chunk = group.chunks[c];
            meta.beginElement();
            meta.i64(2, chunk.offset);
            meta.beginStruct(3);
            meta.i32(1, m_schema[c].type);
            meta.beginList(2, 5, 1);
            meta.listI32(encodingOf(m_schema[c]));
            meta.beginList(3, 8, 1);
            meta.listBinary(m_schema[c].name);
            meta.i32(4, m_codec);
            meta.i64(5, groupRows);
            meta.i64(6, chunk.size);
            meta.i64(7, m_claims.chunkSize >= 0 ? m_claims.chunkSize : chunk.size);
            meta.i64(9, m_claims.chunkOffset >= 0 ? m_claims.chunkOffset : chunk.offset);
            if (chunk.dictionaryOffset >= 0)
                meta.i64(11, chunk.dictionaryOffset);
            meta.endStruct();
            meta.endStruct();
        }
        meta.i64(2, 0);
        meta.i64(3, groupRows);
        meta.endStruct();
    }
    meta.stop();
    m_out += meta.out;
    m_out += int32Bytes(std::int32_t(meta.out.size()));
    m_out += "PAR1";
    return take();
}

inline std::string write(const std::vector<Column> &columns, Codec codec, const Claims &claims = {})
{
    Writer writer(codec, claims);
    writer.addGroup(columns);
    return writer.finish();
}

} // namespace parquettest
