// The footer's compact protocol, the columns' types, the texts of values and
// page decompression of the Parquet reader.
#include "ParquetFormat.h"

#include "KorImportProperties.h"

#include "Workbook.h"
#include "text/CivilDates.h"

#include <brotli/decode.h>
#include <lz4.h>
#include <snappy-c.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace korlib::importer::parquet {

// ---- Thrift compact protocol ---------------------------------------------------------------------

namespace {

[[noreturn]] void damagedMetadata() { throw ParquetError("the file's metadata is damaged"); }

// How deeply the footer's structs and lists may nest: far more than any
// real footer needs, and a bound on the reader's stack.
constexpr int MaxMetadataDepth = 64;

} // namespace

// A value holds one alternative of its variant, and these four accessors throw when it is another
// one, so a field of an unexpected kind ends the read with a ParquetError instead of a made-up
// value. Booleans are reached here too, since readValue stores them as 0 or 1.
std::int64_t TValue::integer() const
{
    if (const auto *n = std::get_if<std::int64_t>(&value))
        return *n;
    damagedMetadata();
}

const std::string &TValue::binary() const
{
    if (const auto *s = std::get_if<std::string>(&value))
        return *s;
    damagedMetadata();
}

const TList &TValue::list() const
{
    if (const auto *l = std::get_if<TList>(&value))
        return *l;
    damagedMetadata();
}

const TStruct &TValue::fields() const
{
    if (const auto *s = std::get_if<TStruct>(&value))
        return *s;
    damagedMetadata();
}

// The pointer goes into the struct's own map, so it is good only while the struct lives unchanged.
// Null means the field is absent, which is also how the callers find the member of a union that is
// set.
const TValue *field(const TStruct &s, int id)
{
    const auto found = s.find(id);
    return found == s.end() ? nullptr : &found->second;
}

// The fallback stands in for an absent field only: a field that is there but holds no integer
// still throws.
std::int64_t integerField(const TStruct &s, int id, std::int64_t fallback)
{
    const TValue *value = field(s, id);
    return value ? value->integer() : fallback;
}

// Seven bits come from each byte, lowest first, and the high bit says that another byte follows:
// AC 02 gives 0x2C + (2 << 7) = 300. The shift runs from 0 to 63, so a tenth byte that still asks
// for more is damage.
std::uint64_t Bytes::varint()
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

TStruct CompactReader::readStruct(int depth)
{
    if (depth > MaxMetadataDepth)
        throw ParquetError("the file's metadata nests too deeply");
    TStruct result;
    // Field ids are steps from the field before within the same struct, so the count starts afresh
    // in every nested one.
    int last = 0;
    for (;;) {
        const unsigned char header = *m_in.take(1);
        if (header == 0)
            return result;
        // The low half of the header is the type and the high half the step from the last id: 0x15
        // after field 2 is field 3 of type 5. A step of zero means that the full id follows as a
        // zigzag varint. An id met twice keeps its later value.
        const int type = header & 0x0F;
        const int delta = header >> 4;
        const int id = delta ? last + delta : int(m_in.zigzagVarint());
        last = id;
        result[id] = readValue(type, depth);
    }
}

// Calls itself for the elements of lists and maps, and readStruct for structs, passing a depth one
// greater each time, so the nesting limit holds across all three. Types 1 and 2 take no bytes
// here, because a struct field's boolean lies in its header.
TValue CompactReader::readValue(int type, int depth)
{
    if (depth > MaxMetadataDepth)
        throw ParquetError("the file's metadata nests too deeply");
    switch (type) {
    case 1: return {std::int64_t(1)}; // boolean true in a field header
    case 2: return {std::int64_t(0)}; // boolean false
    // The cast through signed char keeps the sign, so the byte FF reads as -1 and not 255.
    case 3: return {std::int64_t(static_cast<signed char>(*m_in.take(1)))};
    case 4:
    case 5:
    case 6: return {m_in.zigzagVarint()};
    case 7: {
        double d;
        // Copied byte by byte because the position in the metadata need not be aligned for a
        // double.
        std::memcpy(&d, m_in.take(8), 8);
        return {d};
    }
    case 8: {
        const std::uint64_t length = m_in.varint();
        // Compared as 64 bits before the length is narrowed or a string is made, so a damaged
        // length costs no memory.
        if (length > m_in.left())
            damagedMetadata();
        return {std::string(reinterpret_cast<const char *>(m_in.take(std::size_t(length))), std::size_t(length))};
    }
    case 9:
    case 10: {
        const unsigned char header = *m_in.take(1);
        // The high half of the header is the count, and 15 there means that the real count follows
        // as a varint: 0x35 is three elements of type 5.
        std::uint64_t count = header >> 4;
        if (count == 15)
            count = m_in.varint();
        const int elementType = header & 0x0F;
        // Every element takes a byte at least, so the bytes left bound the count.
        if (count > m_in.left())
            damagedMetadata();
        TList items;
        items.reserve(std::size_t(count));
        // In a list each boolean has a byte of its own, unlike in a struct field, so it is read
        // here and not by readValue, which would take nothing. One is true and anything else
        // false.
        for (std::uint64_t i = 0; i < count; ++i)
            items.push_back(elementType == 1 || elementType == 2 ? TValue{std::int64_t(*m_in.take(1) == 1)}
                                                                 : readValue(elementType, depth + 1));
        return {std::move(items)};
    }
    // A map becomes a flat list in which keys and values take turns, so n entries give 2n items.
    case 11: {
        const std::uint64_t count = m_in.varint();
        // An empty map ends after its count: it has no byte of types, and reading one would take
        // the first byte of what follows.
        if (count == 0)
            return {TList{}};
        if (count > m_in.left())
            damagedMetadata();
        const unsigned char types = *m_in.take(1);
        TList items;
        for (std::uint64_t i = 0; i < count && m_in.at < m_in.size; ++i) {
            items.push_back(readValue(types >> 4, depth + 1));
            items.push_back(readValue(types & 0x0F, depth + 1));
        }
        return {std::move(items)};
    }
    case 12: return {readStruct(depth + 1)};
    default: damagedMetadata();
    }
}

// ---- Columns -------------------------------------------------------------------------------------

namespace {

// The widest decimal read: 64 bytes hold far more digits than any writer's
// precision allows, and bound the work of turning one into digits.
constexpr std::size_t MaxDecimalBytes = 64;

// The most digits an unscaled decimal of the column's width has: of
// 2^(8n-1) for n bytes, n = 4 and 8 for the integers and the widest read
// for a byte array.
int widestDecimalDigits(const Column &column)
{
    const std::size_t bytes = column.type == Int32     ? 4
                              : column.type == Int64   ? 8
                              : column.type == FixedBytes ? std::min<std::size_t>(std::size_t(column.typeLength), MaxDecimalBytes)
                                                          : MaxDecimalBytes;
    // The factor is log10(2), and the result is cut to the digits that fit whatever they are: 31
    // bits give 9, 63 bits 18 and the 511 of the widest value 153.
    return int(double(8 * bytes - 1) * 0.30102999566398120);
}

// The unit is a union whose members say everything by being there, so only presence is tested.
// With neither nanoseconds nor microseconds set, the unit is milliseconds.
std::int64_t unitsPerSecond(const TStruct &unitUnion)
{
    if (field(unitUnion, 3))
        return 1000000000;
    if (field(unitUnion, 2))
        return 1000000;
    return 1000;
}

// The converted type (the older annotation) of a column.
void applyConvertedType(Column &column, std::int64_t converted)
{
    switch (converted) {
    case 0:  // UTF8
    case 4:  // ENUM
    case 19: // JSON
        column.meaning = Meaning::Text;
        break;
    // Only the meaning is set: columnOf has already taken the scale and precision from the
    // element's own fields.
    case 5: column.meaning = Meaning::Decimal; break;
    case 6: column.meaning = Meaning::Date; break;
    case 7: column.meaning = Meaning::Time, column.perSecond = 1000; break;
    case 8: column.meaning = Meaning::Time, column.perSecond = 1000000; break;
    case 9: column.meaning = Meaning::Timestamp, column.perSecond = 1000; break;
    case 10: column.meaning = Meaning::Timestamp, column.perSecond = 1000000; break;
    case 11: // UINT_8
    case 12: // UINT_16
    case 13: // UINT_32
    case 14: // UINT_64
        column.meaning = Meaning::Unsigned;
        break;
    case 21: column.meaning = Meaning::Interval; break;
    // The -1 that columnOf passes for a column without this annotation also ends here and leaves
    // the meaning alone.
    default: break; // INT_8 … INT_64, BSON and the rest read as they are stored
    }
}

// The logical type (the newer annotation), which says more (time units,
// signs) and wins over the converted one.
void applyLogicalType(Column &column, const TStruct &kind)
{
    if (field(kind, 1) || field(kind, 4) || field(kind, 12)) { // STRING, ENUM, JSON
        column.meaning = Meaning::Text;
    } else if (const TValue *decimal = field(kind, 5)) {
        column.meaning = Meaning::Decimal;
        column.scale = int(integerField(decimal->fields(), 1));
        // Clamped while still 64 bits wide, so a huge precision stays huge and is cut to the
        // column's width in columnOf, instead of wrapping to some other number.
        column.precision = int(std::clamp<std::int64_t>(integerField(decimal->fields(), 2), 0, INT32_MAX));
    } else if (field(kind, 6)) {
        column.meaning = Meaning::Date;
    } else if (const TValue *time = field(kind, 7)) {
        const TValue *unit = field(time->fields(), 2);
        column.meaning = Meaning::Time;
        column.perSecond = unit ? unitsPerSecond(unit->fields()) : 1000;
    } else if (const TValue *stamp = field(kind, 8)) {
        const TValue *unit = field(stamp->fields(), 2);
        column.meaning = Meaning::Timestamp;
        column.perSecond = unit ? unitsPerSecond(unit->fields()) : 1000;
    } else if (const TValue *integer = field(kind, 10)) {
        // The fallback of 1 makes an integer signed unless the annotation says otherwise. Plain is
        // set outright, so it also undoes an Unsigned left by the converted type.
        column.meaning = integerField(integer->fields(), 2, 1) ? Meaning::Plain : Meaning::Unsigned;
    } else if (field(kind, 14)) {
        column.meaning = Meaning::Uuid;
    } else if (field(kind, 15)) {
        column.meaning = Meaning::Float16;
    }
}

} // namespace

// Works in a fixed order: the stored type and width, then the converted type, then the logical
// type over it, and last a check of the resulting meaning against the stored type. The functions
// that make texts rely on that last check and do not repeat it.
Column columnOf(const TStruct &element)
{
    Column column;
    column.name = field(element, 4) ? field(element, 4)->binary() : std::string();
    column.type = int(integerField(element, 1, ByteArray));
    if (column.type < Boolean || column.type > FixedBytes)
        throw ParquetError("the column \"" + column.name + "\" has an unknown type");
    const std::int64_t length = integerField(element, 2);
    // Only fixed-width columns need a length. It is checked before it is narrowed to int, and the
    // text functions later count on it being positive.
    if (column.type == FixedBytes && (length <= 0 || std::uint64_t(length) > MaxPageBytes))
        throw ParquetError("the column \"" + column.name + "\" has no width a value can have");
    column.typeLength = int(length);
    const std::int64_t repetition = integerField(element, 3);
    if (repetition == 2)
        throw ParquetError("the column \"" + column.name + "\" repeats, and repeated columns cannot be read here");
    column.optional = repetition == 1;
    column.scale = int(integerField(element, 7));
    column.precision = int(std::clamp<std::int64_t>(integerField(element, 8), 0, INT32_MAX));
    // The fallback is -1 because 0 is itself a converted type, UTF8.
    applyConvertedType(column, integerField(element, 6, -1));
    if (const TValue *logical = field(element, 10))
        applyLogicalType(column, logical->fields());
    // The width counts for FixedBytes alone, which is why the integer types are asked about with
    // 0.
    const auto widthIs = [&](int type, int bytes) {
        return column.type == type && (type != FixedBytes || column.typeLength == bytes);
    };
    // An annotation that does not fit the stored type is passed over, so the
    // stored value reads as it is.
    switch (column.meaning) {
    case Meaning::Decimal:
        if (column.type == FixedBytes && std::size_t(column.typeLength) > MaxDecimalBytes)
            throw ParquetError("the decimal column \"" + column.name + "\" is wider than " +
                               std::to_string(MaxDecimalBytes) + " bytes, which cannot be read here");
        // The bound also limits the zeros that scaledText writes: the value 5 at scale 1000 is
        // already a text of 1002 characters. It must come before the precision is raised to the
        // scale below.
        if (column.scale < 0 || column.scale > 1000)
            throw ParquetError("the decimal column \"" + column.name + "\" has a scale that cannot be");
        if (!(widthIs(Int32, 0) || widthIs(Int64, 0) || column.type == FixedBytes || column.type == ByteArray))
            column.meaning = Meaning::Plain;
        // No value has more digits than its width holds, whatever the
        // precision says; a precision that says nothing is the width's.
        if (const int most = widestDecimalDigits(column); column.precision <= 0 || column.precision > most)
            column.precision = most;
        // The digits behind the point count towards the precision, so it is never below the scale:
        // an Int32 column without a precision and with scale 12 gets 9 from its width and then 12.
        column.precision = std::max(column.precision, column.scale);
        break;
    case Meaning::Interval:
        // intervalText reads twelve bytes without asking for the length, so only columns of
        // exactly that width may keep this meaning. The same goes for the widths of the next two
        // cases.
        if (!widthIs(FixedBytes, 12))
            column.meaning = Meaning::Plain;
        break;
    case Meaning::Uuid:
        if (!widthIs(FixedBytes, 16))
            column.meaning = Meaning::Plain;
        break;
    case Meaning::Float16:
        if (!widthIs(FixedBytes, 2))
            column.meaning = Meaning::Plain;
        break;
    case Meaning::Date:
    case Meaning::Time:
    case Meaning::Timestamp:
    case Meaning::Unsigned:
        // These meanings are turned into text by integerText alone, so they stay only on the two
        // integer types it serves.
        if (column.type != Int32 && column.type != Int64)
            column.meaning = Meaning::Plain;
        break;
    default: break;
    }
    return column;
}

// ---- Texts of values ------------------------------------------------------------------------------

namespace {

// Fills exactly count characters from the right, with leading zeros and no terminator: 7 with a
// count of 2 is "07". Digits beyond the count are dropped, so the caller makes sure that the value
// fits.
void putDigits(char *at, unsigned value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

std::string civilDate(std::int64_t daysSince1970)
{
    const CivilDate date = civilFromDays(daysSince1970);
    // The years of four digits, which nearly every date has, without the
    // formatting machinery: a date column is read once a row.
    if (date.year >= 0 && date.year <= 9999) {
        std::string text = "0000-00-00";
        putDigits(text.data(), unsigned(date.year), 4);
        putDigits(text.data() + 5, unsigned(date.month), 2);
        putDigits(text.data() + 8, unsigned(date.day), 2);
        return text;
    }
    char buffer[32];
    // The sign counts towards the width of four, so the year -5 is written "-005".
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d", static_cast<long long>(date.year), date.month, date.day);
    return buffer;
}

// A time of day from a count of units (per second) since midnight, with the
// fraction it carries and no trailing zeros.
std::string clockText(std::int64_t units, std::int64_t perSecond)
{
    // The hours are not wrapped at 24: 90000 seconds read as "25:00:00". The callers that put a
    // date in front pass a rest below one day.
    const std::int64_t seconds = units / perSecond;
    std::int64_t fraction = units % perSecond;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>((seconds / 60) % 60), static_cast<long long>(seconds % 60));
    std::string text = buffer;
    if (fraction) {
        // The width starts as the unit's full number of digits and shrinks with each zero removed,
        // so leading zeros survive: 1050 milliseconds leave 50 at width 3, then 5 at width 2,
        // written ".05". The loop ends because the fraction is not zero.
        int digits = perSecond == 1000 ? 3 : perSecond == 1000000 ? 6 : 9;
        while (fraction % 10 == 0)
            fraction /= 10, --digits;
        std::snprintf(buffer, sizeof buffer, ".%0*lld", digits, static_cast<long long>(fraction < 0 ? -fraction : fraction));
        text += buffer;
    }
    return text;
}

std::string timestampText(std::int64_t units, std::int64_t perSecond)
{
    const std::int64_t perDay = 86400 * perSecond;
    std::int64_t days = units / perDay;
    std::int64_t rest = units % perDay;
    // Division rounds towards zero, so a moment before 1970 needs its day moved back to leave a
    // time of day that is not negative: -1 millisecond becomes day -1 with 86399999 left,
    // "1969-12-31 23:59:59.999".
    if (rest < 0) {
        rest += perDay;
        --days;
    }
    return civilDate(days) + " " + clockText(rest, perSecond);
}

// digits (a magnitude) with the scale's point and the sign. A value of more
// digits than its column's precision is damaged: the column's type on the
// target, which its precision chooses, would not hold it.
std::string scaledText(std::string digits, bool negative, const Column &column)
{
    const int scale = column.scale;
    // Counted before any zeros are put in front, so only the value's own digits are held against
    // the precision.
    if (digits.size() > std::size_t(std::max(column.precision, 1)))
        throw ParquetError("a value of the decimal column \"" + column.name + "\" has more digits than its precision (" +
                           std::to_string(column.precision) + ")");
    if (scale > 0) {
        // Zeros are added until one digit stands before the point: "5" at scale 2 becomes "005"
        // and then "0.05".
        if (digits.size() <= std::size_t(scale))
            digits.insert(0, std::size_t(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - std::size_t(scale), ".");
    }
    return (negative ? "-" : "") + digits;
}

std::string decimalText(std::int64_t unscaled, const Column &column)
{
    const bool negative = unscaled < 0;
    // The sign is taken off in unsigned arithmetic, because the lowest 64-bit integer has no
    // positive counterpart and negating it as signed would overflow.
    return scaledText(std::to_string(negative ? std::uint64_t(0) - std::uint64_t(unscaled) : std::uint64_t(unscaled)),
                      negative, column);
}

// A big-endian two's complement unscaled value of any width up to
// MaxDecimalBytes, turned into digits nine at a time.
std::string wideDecimalText(const unsigned char *p, std::size_t n, const Column &column)
{
    if (n > MaxDecimalBytes)
        throw ParquetError("a decimal value is wider than " + std::to_string(MaxDecimalBytes) + " bytes");
    // The top bit of the first byte is the sign. No bytes at all count as not negative and come
    // out as zero.
    const bool negative = n && (p[0] & 0x80);
    std::vector<std::uint32_t> magnitude(n);
    for (std::size_t i = 0; i < n; ++i)
        magnitude[i] = negative ? std::uint32_t(~p[i] & 0xFF) : p[i];
    if (negative) // the two's complement: inverted, plus one
        for (std::size_t i = n; i-- > 0;) {
            // A carry goes on to the byte before only when this one overflows: FF 00 inverts to 00
            // FF, and adding one gives 01 00, so the value is -256.
            if (++magnitude[i] <= 0xFF)
                break;
            magnitude[i] = 0;
        }
    std::string digits;
    std::size_t first = 0;
    while (first < n) {
        // One long division by 10^9, from the highest byte down: the quotient stays in place for
        // the next round and the remainder is the next nine digits from the right. A remainder is
        // below 10^9, so each quotient still fits a byte.
        std::uint64_t remainder = 0;
        for (std::size_t i = first; i < n; ++i) {
            const std::uint64_t current = remainder << 8 | magnitude[i];
            magnitude[i] = std::uint32_t(current / 1000000000);
            remainder = current % 1000000000;
        }
        // Bytes that have become zero are left out of later rounds, and the outer loop ends once
        // none remain.
        while (first < n && magnitude[first] == 0)
            ++first;
        char chunk[16];
        // Chunks with more digits to come before them keep their zeros: 1000000005 gives
        // "000000005" first and then "1". The leading chunk is not padded, so a value of zero is a
        // single "0".
        std::snprintf(chunk, sizeof chunk, first < n ? "%09llu" : "%llu", static_cast<unsigned long long>(remainder));
        digits.insert(0, chunk);
    }
    if (digits.empty())
        digits = "0";
    return scaledText(std::move(digits), negative, column);
}

std::string hexText(const unsigned char *p, std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        text += digits[p[i] >> 4];
        text += digits[p[i] & 15];
    }
    return text;
}

// Put together byte by byte, so neither alignment nor the machine's byte order matters.
std::uint32_t littleU32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// An interval (months, days and milliseconds, each unsigned) in ISO 8601.
std::string intervalText(const unsigned char *p)
{
    // The three counts are not carried into each other, only split up: 14 months, 3 days and
    // 3661500 milliseconds give "P1Y2M3DT1H1M1.5S".
    const std::uint32_t months = littleU32(p), days = littleU32(p + 4), millis = littleU32(p + 8);
    std::string text = "P";
    if (months / 12)
        text += std::to_string(months / 12) + "Y";
    if (months % 12)
        text += std::to_string(months % 12) + "M";
    if (days)
        text += std::to_string(days) + "D";
    if (millis) {
        const std::uint32_t seconds = millis / 1000;
        text += "T";
        if (seconds / 3600)
            text += std::to_string(seconds / 3600) + "H";
        if ((seconds / 60) % 60)
            text += std::to_string((seconds / 60) % 60) + "M";
        // Zero seconds are still written when there is a fraction to carry: 500 milliseconds are
        // "PT0.5S".
        if (seconds % 60 || millis % 1000) {
            text += std::to_string(seconds % 60);
            if (std::uint32_t fraction = millis % 1000) {
                int digits = 3;
                while (fraction % 10 == 0)
                    fraction /= 10, --digits;
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, ".%0*u", digits, fraction);
                text += buffer;
            }
            text += "S";
        }
    }
    // The format needs at least one part, so an interval of nothing is zero seconds and not a bare
    // "P".
    return text == "P" ? "PT0S" : text;
}

std::string uuidText(const unsigned char *p)
{
    std::string hex = hexText(p, 16);
    // The positions are those in the finished text, so the hyphens must go in from left to right,
    // each counting the ones before it.
    for (std::size_t at : {8, 13, 18, 23})
        hex.insert(at, "-");
    return hex;
}

// Exponent 0 holds zero and the subnormal numbers, without the implied leading bit, and 31 holds
// infinity and NaN. Otherwise 0x3C00, with exponent 15 and mantissa 0, gives 1024 * 2^-10 = 1. The
// sign is applied last, so it reaches zero and infinity too.
float halfFloat(std::uint16_t h)
{
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    float value;
    if (exponent == 0)
        value = std::ldexp(float(mantissa), -24);
    else if (exponent == 31)
        value = mantissa ? NAN : INFINITY;
    else
        value = std::ldexp(float(mantissa | 0x400), exponent - 25);
    return h & 0x8000 ? -value : value;
}

} // namespace

std::string integerText(std::int64_t v, const Column &column)
{
    switch (column.meaning) {
    case Meaning::Date: return civilDate(v);
    case Meaning::Time: return clockText(v, column.perSecond);
    case Meaning::Timestamp: return timestampText(v, column.perSecond);
    case Meaning::Decimal: return decimalText(v, column);
    case Meaning::Unsigned:
        // An Int32 value is cut to 32 bits first, so that -1 reads as 4294967295. Widened straight
        // to 64 bits it would be 18446744073709551615.
        return std::to_string(column.type == Int32 ? std::uint64_t(std::uint32_t(v)) : std::uint64_t(v));
    default: return std::to_string(v);
    }
}

// The meaning decides first, and only a plain column goes on to its stored type. The kinds must
// match the texts made by integerText, bytesText and int96Text: Int96 is a date and time because
// int96Text writes one.
std::int32_t declaredKindOf(const Column &column)
{
    using namespace korimport;
    switch (column.meaning) {
    case Meaning::Date: return ValueDate;
    case Meaning::Time: return ValueTime;
    case Meaning::Timestamp: return ValueDateTime;
    case Meaning::Decimal:
    case Meaning::Float16: return ValueDecimal;
    // Unsigned 64-bit values beyond the signed range fit no integer type of
    // a server: such a column is text, which keeps every digit.
    case Meaning::Unsigned: return column.type == Int64 ? ValueText : ValueInteger;
    case Meaning::Plain: break;
    default: return ValueText;
    }
    switch (column.type) {
    case Int32:
    case Int64: return ValueInteger;
    case Int96: return ValueDateTime;
    case Float:
    case Double: return ValueDecimal;
    default: return ValueText; // booleans, bytes
    }
}

DecimalDigits declaredDigitsOf(const Column &column)
{
    DecimalDigits digits;
    if (column.meaning == Meaning::Decimal) {
        digits.precision = column.precision;
        digits.scale = column.scale;
        digits.floating = false;
        // A double keeps any decimal number of up to 15 significant digits.
        digits.doubleKeeps = column.precision <= 15;
    }
    return digits;
}

std::string floatText(float v)
{
    // Whole numbers are written out in full, since the shortest form may use an exponent, such as
    // "1e+06" for a million. Infinity and NaN fail the first test and go to to_chars.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", double(v));
        return buffer;
    }
    // The shortest text that reads back as the same float: the float's own
    // digits, not those of the double it widens to.
    char buffer[40];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// The interval, UUID and half-float cases ignore n and read a fixed number of bytes, relying on
// columnOf to have left those meanings only on columns of the right width. Plain fixed-width
// values become hex, while plain byte arrays pass through unchanged.
std::string bytesText(const unsigned char *p, std::size_t n, const Column &column)
{
    switch (column.meaning) {
    case Meaning::Decimal: return wideDecimalText(p, n, column);
    case Meaning::Interval: return intervalText(p);
    case Meaning::Uuid: return uuidText(p);
    case Meaning::Float16: return floatText(halfFloat(std::uint16_t(p[0] | p[1] << 8)));
    case Meaning::Text: return std::string(reinterpret_cast<const char *>(p), n);
    default:
        if (column.type == FixedBytes)
            return hexText(p, n);
        return std::string(reinterpret_cast<const char *>(p), n);
    }
}

std::string int96Text(const unsigned char *p)
{
    // Nanoseconds of the day, then the Julian day number.
    std::int64_t nanos;
    std::int32_t julian;
    std::memcpy(&nanos, p, 8);
    std::memcpy(&julian, p + 8, 4);
    // Days and the time of day apart: a day number far from today would
    // overflow once turned into nanoseconds.
    constexpr std::int64_t NanosPerDay = 86400000000000LL;
    // 2440588 is the Julian day number of 1970-01-01, so day 2440589 with no nanoseconds is
    // "1970-01-02 00:00:00". Nanoseconds of a whole day or more are carried into the days.
    std::int64_t days = std::int64_t(julian) - 2440588 + nanos / NanosPerDay;
    std::int64_t rest = nanos % NanosPerDay;
    if (rest < 0) {
        rest += NanosPerDay;
        --days;
    }
    return civilDate(days) + " " + clockText(rest, 1000000000);
}

// ---- Codecs ----------------------------------------------------------------------------------------

const char *codecName(std::int64_t codec)
{
    // The position is the codec's number, so the order matters. Codecs that cannot be read are
    // named as well, for the message in decompress.
    static const char *names[] = {"uncompressed", "Snappy", "gzip", "LZO", "Brotli", "LZ4", "zstd", "LZ4 raw"};
    return codec >= 0 && codec < 8 ? names[codec] : "an unknown";
}

const char *encodingName(std::int64_t encoding)
{
    switch (encoding) {
    case 0: return "plain";
    case 2: return "plain dictionary";
    case 3: return "RLE";
    case 4: return "bit-packed";
    case 5: return "delta binary packed";
    case 6: return "delta length byte array";
    case 7: return "delta byte array";
    case 8: return "RLE dictionary";
    case 9: return "byte stream split";
    default: return "an unknown";
    }
}

bool codecReadable(std::int64_t codec)
{
    // This list must agree with the cases in decompress: a codec added to one has to be added to
    // the other.
    return codec == 0 || codec == 1 || codec == 2 || codec == 4 || codec == 6 || codec == 7;
}

void decompress(std::int64_t codec, const unsigned char *data, std::size_t size, std::size_t expected,
                std::string &out)
{
    // Tested before the output is resized, so a page header claiming an enormous size allocates
    // nothing.
    if (expected > MaxPageBytes)
        throw ParquetError("a page is larger than " + std::to_string(MaxPageBytes / (1024 * 1024)) +
                           " MB, which cannot be read here");
    // Deflate cannot make more than 1032 bytes of one.
    if (codec == 2 && expected / 1032 > size)
        throw ParquetError("a gzip page is damaged");
    const std::string damaged = std::string("a ") + codecName(codec) + " page is damaged";
    out.resize(expected);
    switch (codec) {
    case 0:
        if (size != expected)
            throw ParquetError("an uncompressed page is damaged");
        std::memcpy(out.data(), data, size);
        return;
    case 1: {
        std::size_t length = 0;
        // The length stored in the data is compared with the expected one before anything is
        // unpacked. The same variable then tells Snappy how much room the output has.
        if (snappy_uncompressed_length(reinterpret_cast<const char *>(data), size, &length) != SNAPPY_OK ||
            length != expected ||
            snappy_uncompress(reinterpret_cast<const char *>(data), size, out.data(), &length) != SNAPPY_OK)
            throw ParquetError(damaged);
        return;
    }
    case 2: {
        z_stream stream{};
        // 15 is the largest window, and the added 32 lets zlib accept either a gzip or a zlib
        // header.
        if (inflateInit2(&stream, 15 + 32) != Z_OK)
            throw ParquetError("gzip pages cannot be read");
        stream.next_in = const_cast<unsigned char *>(data);
        stream.avail_in = uInt(size);
        stream.next_out = reinterpret_cast<unsigned char *>(out.data());
        stream.avail_out = uInt(expected);
        // Input and output are both whole in memory, so one call must reach the end of the stream.
        // Any other result means a cut, damaged or longer page.
        const int result = inflate(&stream, Z_FINISH);
        const std::size_t produced = stream.total_out;
        // Runs before the result is judged, so that zlib's memory is also freed when the page is
        // refused.
        inflateEnd(&stream);
        if (result != Z_STREAM_END || produced != expected)
            throw ParquetError(damaged);
        return;
    }
    case 4: {
        // Goes in as the room in the output and comes back as the number of bytes written.
        std::size_t produced = expected;
        if (BrotliDecoderDecompress(size, data, &produced, reinterpret_cast<std::uint8_t *>(out.data())) !=
                BROTLI_DECODER_RESULT_SUCCESS ||
            produced != expected)
            throw ParquetError(damaged);
        return;
    }
    case 6: {
        const std::size_t produced = ZSTD_decompress(out.data(), expected, data, size);
        // Zstd returns errors through the same number as sizes, so it has to be asked which of the
        // two this is.
        if (ZSTD_isError(produced) || produced != expected)
            throw ParquetError(damaged);
        return;
    }
    case 7: {
        // LZ4 takes its sizes as int, so the input is bounded before the cast. A negative result
        // below is its sign of failure.
        if (size > std::size_t(LZ4_MAX_INPUT_SIZE))
            throw ParquetError(damaged);
        const int produced = LZ4_decompress_safe(reinterpret_cast<const char *>(data), out.data(), int(size),
                                                 int(expected));
        if (produced < 0 || std::size_t(produced) != expected)
            throw ParquetError(damaged);
        return;
    }
    default:
        throw ParquetError(std::string("its pages are compressed with ") + codecName(codec) +
                           ", which cannot be read here");
    }
}

} // namespace korlib::importer::parquet
