#include "ParquetFile.h"

#include "SourceText.h"
#include "Workbook.h"
#include "text/CivilDates.h"

#include <snappy-c.h>
#include <zlib.h>
#include <zstd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <variant>

namespace korlib::importer {

namespace {

// A reason the file cannot be read; caught at the reader's edge.
struct ParquetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A page that holds more than this, once uncompressed, is refused before
// anything is allocated for it.
constexpr std::size_t MaxPageBytes = 256u * 1024 * 1024;
// The whole file is read when it is opened, so the values it may hold are
// capped (rows times columns).
constexpr std::uint64_t MaxValues = 50'000'000;
// Nor may the texts of the values take more than this: a dictionary lets a
// small page repeat a long text many times.
constexpr std::uint64_t MaxValueBytes = 512ull * 1024 * 1024;

// ---- Thrift compact protocol, read into a generic tree ------------------------------------------

struct TValue;
using TStruct = std::map<int, TValue>;
using TList = std::vector<TValue>;

struct TValue {
    std::variant<std::int64_t, double, std::string, TList, TStruct> value;

    std::int64_t integer() const
    {
        if (const auto *n = std::get_if<std::int64_t>(&value))
            return *n;
        throw ParquetError("the file's metadata is damaged");
    }
    const std::string &binary() const
    {
        if (const auto *s = std::get_if<std::string>(&value))
            return *s;
        throw ParquetError("the file's metadata is damaged");
    }
    const TList &list() const
    {
        if (const auto *l = std::get_if<TList>(&value))
            return *l;
        throw ParquetError("the file's metadata is damaged");
    }
    const TStruct &fields() const
    {
        if (const auto *s = std::get_if<TStruct>(&value))
            return *s;
        throw ParquetError("the file's metadata is damaged");
    }
};

const TValue *field(const TStruct &s, int id)
{
    const auto found = s.find(id);
    return found == s.end() ? nullptr : &found->second;
}

std::int64_t integerField(const TStruct &s, int id, std::int64_t fallback = 0)
{
    const TValue *value = field(s, id);
    return value ? value->integer() : fallback;
}

// Reads little-endian values and varints from a byte range; running past its
// end is told as the damage named.
struct Bytes {
    const unsigned char *data;
    std::size_t size;
    std::size_t at = 0;
    const char *damage = "a data page is damaged";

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
    std::uint64_t varint()
    {
        std::uint64_t result = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned char b = *take(1);
            result |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return result;
        }
        throw ParquetError(damage);
    }
};

class CompactReader {
public:
    CompactReader(const unsigned char *data, std::size_t size) : m_in{data, size, 0, "the file's metadata is damaged"}
    {
    }
    std::size_t position() const { return m_in.at; }

    TStruct readStruct(int depth = 0)
    {
        if (depth > 64)
            throw ParquetError("the file's metadata nests too deeply");
        TStruct result;
        int last = 0;
        for (;;) {
            const unsigned char header = byte();
            if (header == 0)
                return result;
            const int type = header & 0x0F;
            const int delta = header >> 4;
            const int id = delta ? last + delta : int(zigzag(varint()));
            last = id;
            result[id] = readValue(type, depth);
        }
    }

private:
    TValue readValue(int type, int depth)
    {
        if (depth > 64)
            throw ParquetError("the file's metadata nests too deeply");
        switch (type) {
        case 1: return {std::int64_t(1)}; // boolean true in a field header
        case 2: return {std::int64_t(0)}; // boolean false
        case 3: return {std::int64_t(static_cast<signed char>(byte()))};
        case 4:
        case 5:
        case 6: return {zigzag(varint())};
        case 7: {
            double d;
            std::memcpy(&d, take(8), 8);
            return {d};
        }
        case 8: {
            const std::uint64_t length = varint();
            if (length > m_in.size - m_in.at)
                throw ParquetError("the file's metadata is damaged");
            return {std::string(reinterpret_cast<const char *>(take(std::size_t(length))), std::size_t(length))};
        }
        case 9:
        case 10: {
            const unsigned char header = byte();
            std::uint64_t count = header >> 4;
            if (count == 15)
                count = varint();
            const int elementType = header & 0x0F;
            if (count > m_in.size - m_in.at)
                throw ParquetError("the file's metadata is damaged");
            TList items;
            for (std::uint64_t i = 0; i < count; ++i)
                items.push_back(elementType == 1 || elementType == 2 ? TValue{std::int64_t(byte() == 1)}
                                                                     : readValue(elementType, depth + 1));
            return {std::move(items)};
        }
        case 11: {
            const std::uint64_t count = varint();
            if (count == 0)
                return {TList{}};
            // Boolean entries take no bytes, so the count is held to the bytes
            // left as a list's is.
            if (count > m_in.size - m_in.at)
                throw ParquetError("the file's metadata is damaged");
            const unsigned char types = byte();
            TList items;
            for (std::uint64_t i = 0; i < count && m_in.at < m_in.size; ++i) {
                items.push_back(readValue(types >> 4, depth + 1));
                items.push_back(readValue(types & 0x0F, depth + 1));
            }
            return {std::move(items)};
        }
        case 12: return {readStruct(depth + 1)};
        default: throw ParquetError("the file's metadata is damaged");
        }
    }

    unsigned char byte() { return *m_in.take(1); }
    const unsigned char *take(std::size_t n) { return m_in.take(n); }
    std::uint64_t varint() { return m_in.varint(); }
    static std::int64_t zigzag(std::uint64_t n) { return std::int64_t(n >> 1) ^ -std::int64_t(n & 1); }

    Bytes m_in;
};

// ---- The file's model --------------------------------------------------------------------------

enum PhysicalType { Boolean = 0, Int32 = 1, Int64 = 2, Int96 = 3, Float = 4, Double = 5, ByteArray = 6, FixedBytes = 7 };

struct Column {
    std::string name;
    int type = ByteArray;
    int typeLength = 0;
    bool optional = false;
    // How values read: 0 plain, 1 text, 2 date, 3 time (ms), 4 time (µs),
    // 5 time (ns), 6 timestamp (ms), 7 timestamp (µs), 8 timestamp (ns),
    // 9 decimal.
    int meaning = 0;
    int scale = 0;
};

const char *codecName(std::int64_t codec)
{
    static const char *names[] = {"uncompressed", "Snappy", "gzip", "LZO", "Brotli", "LZ4", "zstd", "LZ4 raw"};
    return codec >= 0 && codec < 8 ? names[codec] : "an unknown";
}

const char *encodingName(std::int64_t encoding)
{
    switch (encoding) {
    case 5: return "delta binary packed";
    case 6: return "delta length byte array";
    case 7: return "delta byte array";
    case 9: return "byte stream split";
    default: return "an unknown";
    }
}

std::string decompress(std::int64_t codec, const unsigned char *data, std::size_t size, std::size_t expected)
{
    if (expected > MaxPageBytes)
        throw ParquetError("a page is larger than " + std::to_string(MaxPageBytes / (1024 * 1024)) +
                           " MB, which cannot be read here");
    // Deflate cannot make more than 1032 bytes of one.
    if (codec == 2 && expected / 1032 > size)
        throw ParquetError("a gzip page is damaged");
    std::string out;
    switch (codec) {
    case 0: return std::string(reinterpret_cast<const char *>(data), size);
    case 1: {
        std::size_t length = 0;
        if (snappy_uncompressed_length(reinterpret_cast<const char *>(data), size, &length) != SNAPPY_OK ||
            length != expected)
            throw ParquetError("a Snappy page is damaged");
        out.resize(length);
        if (snappy_uncompress(reinterpret_cast<const char *>(data), size, out.data(), &length) != SNAPPY_OK)
            throw ParquetError("a Snappy page is damaged");
        return out;
    }
    case 2: {
        out.resize(expected);
        z_stream stream{};
        if (inflateInit2(&stream, 15 + 32) != Z_OK)
            throw ParquetError("gzip pages cannot be read");
        stream.next_in = const_cast<unsigned char *>(data);
        stream.avail_in = uInt(size);
        stream.next_out = reinterpret_cast<unsigned char *>(out.data());
        stream.avail_out = uInt(expected);
        const int result = inflate(&stream, Z_FINISH);
        const std::size_t produced = stream.total_out;
        inflateEnd(&stream);
        if (result != Z_STREAM_END || produced != expected)
            throw ParquetError("a gzip page is damaged");
        return out;
    }
    case 6: {
        out.resize(expected);
        const std::size_t produced = ZSTD_decompress(out.data(), expected, data, size);
        if (ZSTD_isError(produced) || produced != expected)
            throw ParquetError("a zstd page is damaged");
        return out;
    }
    default:
        throw ParquetError(std::string("its pages are compressed with ") + codecName(codec) +
                           ", which cannot be read here");
    }
}

// count values of the RLE / bit-packed hybrid encoding of width bits.
std::vector<std::uint32_t> hybridValues(Bytes &in, int width, std::size_t count)
{
    if (width < 0 || width > 32)
        throw ParquetError("a data page is damaged");
    std::vector<std::uint32_t> values;
    values.reserve(count);
    const std::size_t byteWidth = std::size_t(width + 7) / 8;
    while (values.size() < count) {
        const std::uint64_t header = in.varint();
        if (header & 1) {
            const std::uint64_t groups = header >> 1;
            if (width > 0 && groups > (in.size - in.at) / std::size_t(width))
                throw ParquetError("a data page is damaged");
            const unsigned char *bits = in.take(std::size_t(groups) * std::size_t(width));
            for (std::uint64_t i = 0; i < groups * 8 && values.size() < count; ++i) {
                std::uint64_t v = 0;
                for (int b = 0; b < width; ++b) {
                    const std::size_t bit = std::size_t(i) * std::size_t(width) + std::size_t(b);
                    v |= std::uint64_t((bits[bit / 8] >> (bit % 8)) & 1) << b;
                }
                values.push_back(std::uint32_t(v));
            }
        } else {
            const std::size_t run = std::size_t(header >> 1);
            std::uint32_t v = 0;
            const unsigned char *p = in.take(byteWidth);
            for (std::size_t b = 0; b < byteWidth; ++b)
                v |= std::uint32_t(p[b]) << (8 * b);
            if (run == 0)
                throw ParquetError("a data page is damaged");
            values.insert(values.end(), std::min(run, count - values.size()), v);
        }
    }
    return values;
}

std::string civilDate(std::int64_t daysSince1970)
{
    const CivilDate date = civilFromDays(daysSince1970);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d", static_cast<long long>(date.year), date.month, date.day);
    return buffer;
}

// A time of day from a count of units (per second) since midnight, with the
// fraction the unit carries.
std::string clockText(std::int64_t units, std::int64_t perSecond)
{
    const std::int64_t seconds = units / perSecond;
    const std::int64_t fraction = units % perSecond;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>((seconds / 60) % 60), static_cast<long long>(seconds % 60));
    std::string text = buffer;
    if (fraction) {
        const int digits = perSecond == 1000 ? 3 : perSecond == 1000000 ? 6 : 9;
        std::snprintf(buffer, sizeof buffer, ".%0*lld", digits, static_cast<long long>(fraction));
        text += buffer;
    }
    return text;
}

std::string timestampText(std::int64_t units, std::int64_t perSecond)
{
    const std::int64_t perDay = 86400 * perSecond;
    std::int64_t days = units / perDay;
    std::int64_t rest = units % perDay;
    if (rest < 0) {
        rest += perDay;
        --days;
    }
    return civilDate(days) + " " + clockText(rest, perSecond);
}

std::string decimalText(std::int64_t unscaled, int scale)
{
    const bool negative = unscaled < 0;
    std::string digits =
        std::to_string(negative ? std::uint64_t(0) - std::uint64_t(unscaled) : std::uint64_t(unscaled));
    if (scale > 0) {
        if (digits.size() <= std::size_t(scale))
            digits.insert(0, std::size_t(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - std::size_t(scale), ".");
    }
    return (negative ? "-" : "") + digits;
}

std::string hexText(const unsigned char *p, std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text += digits[p[i] >> 4];
        text += digits[p[i] & 15];
    }
    return text;
}

std::string integerText(std::int64_t v, const Column &column)
{
    switch (column.meaning) {
    case 2: return civilDate(v);
    case 3: return clockText(v, 1000);
    case 4: return clockText(v, 1000000);
    case 5: return clockText(v, 1000000000);
    case 6: return timestampText(v, 1000);
    case 7: return timestampText(v, 1000000);
    case 8: return timestampText(v, 1000000000);
    case 9: return decimalText(v, column.scale);
    default: return std::to_string(v);
    }
}

std::string bytesText(const unsigned char *p, std::size_t n, const Column &column)
{
    if (column.meaning == 9 && n <= 8) {
        // A big-endian two's complement unscaled value.
        std::int64_t v = n && (p[0] & 0x80) ? -1 : 0;
        for (std::size_t i = 0; i < n; ++i)
            v = std::int64_t(std::uint64_t(v) << 8 | p[i]);
        return decimalText(v, column.scale);
    }
    if (column.type == FixedBytes && column.meaning != 1)
        return hexText(p, n);
    return std::string(reinterpret_cast<const char *>(p), n);
}

// count PLAIN values of the column's type as texts.
std::vector<std::string> plainValues(Bytes &in, const Column &column, std::size_t count)
{
    std::vector<std::string> values;
    // Every value takes at least a bit of the page, so the page bounds what
    // is reserved whatever count claims.
    values.reserve(std::min(count, (in.size - in.at) * 8));
    for (std::size_t i = 0; i < count; ++i) {
        switch (column.type) {
        case Boolean: {
            // Bit-packed, first value in the lowest bit.
            const std::size_t bit = i;
            if (bit / 8 >= in.size - in.at)
                throw ParquetError("a data page is damaged");
            values.push_back((in.data[in.at + bit / 8] >> (bit % 8)) & 1 ? "true" : "false");
            if (i + 1 == count)
                in.at += (count + 7) / 8;
            break;
        }
        case Int32: {
            std::int32_t v;
            std::memcpy(&v, in.take(4), 4);
            values.push_back(integerText(v, column));
            break;
        }
        case Int64: {
            std::int64_t v;
            std::memcpy(&v, in.take(8), 8);
            values.push_back(integerText(v, column));
            break;
        }
        case Int96: {
            // Nanoseconds of the day, then the Julian day number.
            const unsigned char *p = in.take(12);
            std::int64_t nanos;
            std::int32_t julian;
            std::memcpy(&nanos, p, 8);
            std::memcpy(&julian, p + 8, 4);
            // Days and the time of day apart: a day number far from today
            // would overflow once turned into nanoseconds.
            constexpr std::int64_t NanosPerDay = 86400000000000LL;
            std::int64_t days = std::int64_t(julian) - 2440588 + nanos / NanosPerDay;
            std::int64_t rest = nanos % NanosPerDay;
            if (rest < 0) {
                rest += NanosPerDay;
                --days;
            }
            values.push_back(civilDate(days) + " " + clockText(rest, 1000000000));
            break;
        }
        case Float: {
            float v;
            std::memcpy(&v, in.take(4), 4);
            values.push_back(Workbook::doubleText(v));
            break;
        }
        case Double: {
            double v;
            std::memcpy(&v, in.take(8), 8);
            values.push_back(Workbook::doubleText(v));
            break;
        }
        case ByteArray: {
            const std::uint32_t length = in.u32();
            values.push_back(bytesText(in.take(length), length, column));
            break;
        }
        case FixedBytes: {
            const std::size_t length = std::size_t(column.typeLength);
            values.push_back(bytesText(in.take(length), length, column));
            break;
        }
        default: throw ParquetError("a column has an unknown type");
        }
    }
    return values;
}

// The rows of every row group, read when the file is opened, so that a page
// that cannot be read is told then and never cuts an import short.
class ParquetRows : public RowSource {
public:
    ParquetRows(std::string bytes, std::vector<Column> columns, const std::vector<TStruct> &groups)
        : m_bytes(std::move(bytes)), m_schema(std::move(columns))
    {
        for (const Column &column : m_schema)
            m_columns.push_back(column.name);
        m_values.resize(m_schema.size());
        for (const TStruct &group : groups)
            loadGroup(group);
        m_bytes.clear();
        m_bytes.shrink_to_fit();
    }

    bool next(Row &row) override
    {
        if (m_row >= m_rows)
            return false;
        row.assign(m_columns.size(), std::nullopt);
        for (std::size_t c = 0; c < m_values.size(); ++c)
            row[c] = std::move(m_values[c][m_row]);
        ++m_row;
        return true;
    }
    std::optional<std::uint64_t> rowCount() const override { return m_rows; }

private:
    void loadGroup(const TStruct &group)
    {
        const std::int64_t declared = integerField(group, 3);
        if (declared < 0)
            throw ParquetError("a row group is damaged");
        const std::size_t rows = std::size_t(declared);
        if (std::uint64_t(declared) > MaxValues ||
            (m_rows + rows) * std::max<std::uint64_t>(m_schema.size(), 1) > MaxValues)
            throw ParquetError("it holds more than " + std::to_string(MaxValues) +
                               " values, more than can be read here at once");
        const TValue *chunks = field(group, 1);
        if (!chunks || chunks->list().size() != m_schema.size())
            throw ParquetError("a row group does not hold every column");
        for (std::size_t c = 0; c < m_schema.size(); ++c) {
            const TValue *meta = field(chunks->list()[c].fields(), 3);
            if (!meta)
                throw ParquetError("a column chunk is kept in another file, which cannot be read here");
            std::vector<std::optional<std::string>> values = readChunk(meta->fields(), m_schema[c], rows);
            if (values.size() != rows)
                throw ParquetError("the column \"" + m_schema[c].name + "\" has fewer values than its row group");
            m_values[c].insert(m_values[c].end(), std::make_move_iterator(values.begin()),
                               std::make_move_iterator(values.end()));
        }
        m_rows += rows;
    }

    std::vector<std::optional<std::string>> readChunk(const TStruct &meta, const Column &column, std::size_t rows)
    {
        const std::int64_t codec = integerField(meta, 4);
        const std::int64_t values = integerField(meta, 5);
        if (values < 0 || std::uint64_t(values) > rows)
            throw ParquetError("the column \"" + column.name + "\" has more values than its row group");
        std::int64_t start = integerField(meta, 9);
        if (const TValue *dictionary = field(meta, 11); dictionary && dictionary->integer() > 0)
            start = std::min(start, dictionary->integer());
        if (start < 4 || std::size_t(start) >= m_bytes.size())
            throw ParquetError("a column chunk lies outside the file");
        std::vector<std::optional<std::string>> out;
        std::vector<std::string> dictionary;
        std::size_t at = std::size_t(start);
        while (out.size() < std::size_t(values)) {
            CompactReader reader(reinterpret_cast<const unsigned char *>(m_bytes.data()) + at, m_bytes.size() - at);
            const TStruct header = reader.readStruct();
            at += reader.position();
            const std::int64_t type = integerField(header, 1);
            const std::int64_t uncompressed = integerField(header, 2);
            const std::int64_t compressed = integerField(header, 3);
            if (compressed < 0 || uncompressed < 0 || std::size_t(compressed) > m_bytes.size() - at)
                throw ParquetError("a page lies outside the file");
            const auto *page = reinterpret_cast<const unsigned char *>(m_bytes.data()) + at;
            at += std::size_t(compressed);
            if (type == 2) { // dictionary page
                const TValue *info = field(header, 7);
                const std::int64_t count = info ? integerField(info->fields(), 1) : 0;
                const std::string plain = decompress(codec, page, std::size_t(compressed), std::size_t(uncompressed));
                Bytes in{reinterpret_cast<const unsigned char *>(plain.data()), plain.size()};
                dictionary = plainValues(in, column, std::size_t(count));
            } else if (type == 0 || type == 3) {
                readDataPage(header, type == 3, codec, page, std::size_t(compressed), std::size_t(uncompressed),
                             column, dictionary, std::size_t(values) - out.size(), out);
            } else if (type != 1) {
                throw ParquetError("a page of an unknown kind was found");
            }
        }
        return out;
    }

    void readDataPage(const TStruct &header, bool second, std::int64_t codec, const unsigned char *page,
                      std::size_t compressed, std::size_t uncompressed, const Column &column,
                      const std::vector<std::string> &dictionary, std::size_t remaining,
                      std::vector<std::optional<std::string>> &out)
    {
        const TValue *info = field(header, second ? 8 : 5);
        if (!info)
            throw ParquetError("a data page has no header");
        const TStruct &h = info->fields();
        const std::int64_t declared = integerField(h, 1);
        // A page holds no more values than its column chunk has left.
        if (declared < 0 || std::uint64_t(declared) > remaining)
            throw ParquetError("a data page is damaged");
        const std::size_t count = std::size_t(declared);
        std::string body;
        std::vector<std::uint32_t> defined;
        std::int64_t encoding;
        if (second) {
            encoding = integerField(h, 4);
            const std::int64_t defDeclared = integerField(h, 5);
            const std::int64_t repDeclared = integerField(h, 6);
            if (defDeclared < 0 || repDeclared < 0 || std::uint64_t(defDeclared) > compressed ||
                std::uint64_t(repDeclared) > compressed - std::size_t(defDeclared))
                throw ParquetError("a data page is damaged");
            const std::size_t defLength = std::size_t(defDeclared);
            const std::size_t repLength = std::size_t(repDeclared);
            if (uncompressed < repLength + defLength)
                throw ParquetError("a data page is damaged");
            if (column.optional) {
                Bytes levels{page + repLength, defLength};
                defined = hybridValues(levels, 1, count);
            }
            const bool isCompressed = integerField(h, 7, 1) != 0;
            const std::size_t skip = repLength + defLength;
            body = isCompressed ? decompress(codec, page + skip, compressed - skip, uncompressed - skip)
                                : std::string(reinterpret_cast<const char *>(page + skip), compressed - skip);
        } else {
            encoding = integerField(h, 2);
            body = decompress(codec, page, compressed, uncompressed);
        }
        Bytes in{reinterpret_cast<const unsigned char *>(body.data()), body.size()};
        if (!second && column.optional) {
            const std::uint32_t length = in.u32();
            Bytes levels{in.take(length), length};
            defined = hybridValues(levels, 1, count);
        }
        std::size_t present = count;
        if (column.optional) {
            present = 0;
            for (std::uint32_t level : defined)
                present += level ? 1 : 0;
        }
        std::vector<std::string> values;
        if (encoding == 0) {
            values = plainValues(in, column, present);
        } else if (encoding == 2 || encoding == 8) {
            const int width = present ? *in.take(1) : 0;
            const std::vector<std::uint32_t> indexes = hybridValues(in, width, present);
            for (std::uint32_t index : indexes) {
                if (index >= dictionary.size())
                    throw ParquetError("a data page points past its dictionary");
                hold(dictionary[index].size());
                values.push_back(dictionary[index]);
            }
        } else {
            throw ParquetError(std::string("a column is written with the ") + encodingName(encoding) +
                               " encoding, which cannot be read here");
        }
        if (encoding == 0)
            for (const std::string &value : values)
                hold(value.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (column.optional && !defined[i])
                out.emplace_back(std::nullopt);
            else
                out.emplace_back(std::move(values[next++]));
        }
    }

    // Counts bytes of value texts against MaxValueBytes.
    void hold(std::size_t bytes)
    {
        m_held += bytes + 1;
        if (m_held > MaxValueBytes)
            throw ParquetError("its values take more than " + std::to_string(MaxValueBytes / (1024 * 1024)) +
                               " MB, more than can be read here at once");
    }

    std::string m_bytes;
    std::vector<Column> m_schema;
    std::uint64_t m_held = 0;
    std::vector<std::vector<std::optional<std::string>>> m_values;
    std::size_t m_rows = 0;
    std::size_t m_row = 0;
};

Column columnOf(const TStruct &element)
{
    Column column;
    column.name = field(element, 4) ? field(element, 4)->binary() : std::string();
    column.type = int(integerField(element, 1, ByteArray));
    column.typeLength = int(integerField(element, 2));
    if (column.type == FixedBytes && column.typeLength <= 0)
        throw ParquetError("the column \"" + column.name + "\" has no width");
    const std::int64_t repetition = integerField(element, 3);
    if (repetition == 2)
        throw ParquetError("the column \"" + column.name + "\" repeats, and repeated columns cannot be read here");
    column.optional = repetition == 1;
    column.scale = int(integerField(element, 7));
    switch (integerField(element, 6, -1)) {
    case 0: column.meaning = 1; break;
    case 5: column.meaning = 9; break;
    case 6: column.meaning = 2; break;
    case 7: column.meaning = 3; break;
    case 8: column.meaning = 4; break;
    case 9: column.meaning = 6; break;
    case 10: column.meaning = 7; break;
    default: break;
    }
    // The newer logical type says more (nanoseconds) and wins.
    if (const TValue *logical = field(element, 10)) {
        const TStruct &kind = logical->fields();
        if (field(kind, 1))
            column.meaning = 1;
        else if (const TValue *decimal = field(kind, 5)) {
            column.meaning = 9;
            column.scale = int(integerField(decimal->fields(), 1));
        } else if (field(kind, 6))
            column.meaning = 2;
        else if (const TValue *time = field(kind, 7); time || field(kind, 8)) {
            const TValue *spec = time ? time : field(kind, 8);
            const TValue *unit = field(spec->fields(), 2);
            const TStruct units = unit ? unit->fields() : TStruct{};
            const int base = time ? 3 : 6;
            column.meaning = field(units, 3) ? base + 2 : field(units, 2) ? base + 1 : base;
        }
    }
    return column;
}

} // namespace

std::unique_ptr<RowSource> openParquetFile(const std::string &path, std::string &error)
{
    std::optional<std::string> bytes = readSourceFile(path, error);
    if (!bytes)
        return nullptr;
    const std::string prefix = "\"" + path + "\" cannot be read as a Parquet file: ";
    try {
        const std::string &b = *bytes;
        if (b.size() < 12 || b.compare(0, 4, "PAR1") != 0 || b.compare(b.size() - 4, 4, "PAR1") != 0) {
            if (b.size() >= 4 && b.compare(b.size() - 4, 4, "PARE") == 0)
                throw ParquetError("its footer is encrypted");
            throw ParquetError("it is no Parquet file");
        }
        std::uint32_t footerLength;
        std::memcpy(&footerLength, b.data() + b.size() - 8, 4);
        if (footerLength > b.size() - 12)
            throw ParquetError("its footer is damaged");
        const auto *footer = reinterpret_cast<const unsigned char *>(b.data()) + (b.size() - 8 - footerLength);
        CompactReader reader(footer, footerLength);
        const TStruct meta = reader.readStruct();
        const TValue *schema = field(meta, 2);
        if (!schema || schema->list().empty())
            throw ParquetError("it has no schema");
        const TList &elements = schema->list();
        const std::int64_t children = integerField(elements[0].fields(), 5);
        if (children != std::int64_t(elements.size()) - 1)
            throw ParquetError("it has nested columns, which cannot be read here");
        if (elements.size() - 1 > MaxImportColumns)
            throw ParquetError("it has more than " + std::to_string(MaxImportColumns) +
                               " columns, more than can be imported");
        std::vector<Column> columns;
        for (std::size_t i = 1; i < elements.size(); ++i) {
            if (integerField(elements[i].fields(), 5) > 0)
                throw ParquetError("it has nested columns, which cannot be read here");
            columns.push_back(columnOf(elements[i].fields()));
        }
        std::vector<TStruct> groups;
        if (const TValue *list = field(meta, 4))
            for (const TValue &group : list->list())
                groups.push_back(group.fields());
        return std::make_unique<ParquetRows>(std::move(*bytes), std::move(columns), groups);
    } catch (const ParquetError &failure) {
        error = prefix + failure.what() + ".";
        return nullptr;
    } catch (const std::bad_alloc &) {
        error = prefix + "it needs more memory than there is.";
        return nullptr;
    } catch (const std::exception &failure) {
        error = prefix + "it cannot be read (" + failure.what() + ").";
        return nullptr;
    }
}

} // namespace korlib::importer
