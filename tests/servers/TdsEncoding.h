// The pieces of the tabular data stream the loopback SQL Server stand-in
// writes and reads: packets' and tokens' bytes, values of the common types
// in their wire form, the NTLM messages and hashes of a Windows sign-in, and
// the TLS layer of an encrypted session. Test code only.
#pragma once

#include "TdsStandIn.h"

#include <QString>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace zelmora_test::tds {


// Packet types of the protocol.
enum : std::uint8_t {
    SqlBatch = 0x01,
    RpcCall = 0x03,
    Reply = 0x04,
    Attention = 0x06,
    TransactionManager = 0x0E,
    Login7 = 0x10,
    Sspi = 0x11,
    PreLogin = 0x12,
};

// Tokens of a reply.
enum : std::uint8_t {
    ReturnStatus = 0x79,
    ColMetadata = 0x81,
    ErrorToken = 0xAA,
    InfoToken = 0xAB,
    LoginAck = 0xAD,
    RowToken = 0xD1,
    NbcRowToken = 0xD2,
    EnvChange = 0xE3,
    SspiToken = 0xED,
    DoneToken = 0xFD,
    DoneProc = 0xFE,
    DoneInProc = 0xFF,
};

// Bits of a done token's status, joined with or: a result set that gives its row count and has
// more behind it carries DoneMore | DoneCount, 0x11.
enum : std::uint16_t { DoneMore = 0x01, DoneError = 0x02, DoneCount = 0x10, DoneAttention = 0x20 };

// The largest packet and message the stand-in reads: a client that claims
// more is dropped.
inline constexpr std::size_t MaxPacket = 32768;
inline constexpr std::size_t MaxMessage = 16 * 1024 * 1024;

// typeInfo writes these five bytes after the length of char, varchar, nchar and nvarchar; the
// binary types go without them.
inline const std::uint8_t Collation[5] = {0x09, 0x04, 0xD0, 0x00, 0x34};

// Numbers go out low byte first, each wider one built from two halves, so u32(0x01020304) appends
// 04 03 02 01 on a host of either byte order. Nothing here fills in a length afterwards: a caller
// that needs one in front of its data builds the data in a second Writer first, as message() does.
struct Writer {
    std::string bytes;
    void u8(std::uint8_t v) { bytes += char(v); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void u64(std::uint64_t v)
    {
        u32(std::uint32_t(v));
        u32(std::uint32_t(v >> 32));
    }
    void raw(const std::string &v) { bytes += v; }
    // Copies memory as it lies, so the double and the float that value() passes keep the host's
    // byte order; the protocol wants them little-endian.
    void raw(const void *data, std::size_t size) { bytes.append(static_cast<const char *>(data), size); }
};

// Low byte first. A character outside the basic plane becomes a surrogate pair of four bytes, so
// half the size counts UTF-16 units, which is what the length prefixes below hold, and not
// characters.
inline std::string utf16(const std::string &utf8)
{
    std::string out;
    const std::u16string wide = QString::fromStdString(utf8).toStdU16String();
    for (const char16_t c : wide) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

// An odd byte at the end is dropped, since a unit is read only when both its bytes are there.
inline std::string fromUtf16(const std::string &bytes)
{
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        wide += char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8));
    return QString::fromStdU16String(wide).toStdString();
}

// The count is one byte and in UTF-16 units, so the text may hold at most 255 of them. "id"
// becomes 02 69 00 64 00.
inline void bVarchar(Writer &w, const std::string &utf8)
{
    const std::string wide = utf16(utf8);
    w.u8(std::uint8_t(wide.size() / 2));
    w.raw(wide);
}

// Like bVarchar with a count of two bytes, which raises the limit to 65535 units.
inline void usVarchar(Writer &w, const std::string &utf8)
{
    const std::string wide = utf16(utf8);
    w.u16(std::uint16_t(wide.size() / 2));
    w.raw(wide);
}

// Thirteen bytes: token, status, command and an eight-byte count. By the protocol the count means
// something only when the status holds DoneCount.
inline void done(Writer &w, std::uint8_t token, std::uint16_t status, std::uint64_t count = 0)
{
    w.u8(token);
    w.u16(status);
    w.u16(0xC1); // SELECT
    w.u64(count);
}

// Errors and information messages share this layout and differ in the token. The body is written
// on its own first because its size in bytes stands before it.
inline void message(Writer &w, std::uint8_t token, int number, int severity, const std::string &text)
{
    Writer body;
    body.u32(std::uint32_t(number));
    body.u8(1);
    body.u8(std::uint8_t(severity));
    usVarchar(body, text);
    bVarchar(body, "standin");
    bVarchar(body, "");
    body.u32(1);
    w.u8(token);
    w.u16(std::uint16_t(body.bytes.size()));
    w.raw(body.bytes);
}

// ---- Values

// Days from 0001-01-01 to the civil date.
inline std::int64_t daysFromCivil(int y, unsigned m, unsigned d)
{
    // Counting years from March puts the leap day last, so January and February belong to the year
    // before. 2000-03-01 gives era 5 and zero for the rest, thus 5 * 146097 - 719468 = 11017 days
    // after 1970-01-01 and 730179 after 0001-01-01.
    y -= m <= 2;
    // Integer division cuts towards zero, so a negative year is first moved down by 399; that
    // keeps yoe within 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // March is month 0 here. 153 is the number of days in five months from March on: May 1 gives
    // (153 * 2 + 2) / 5 = 61, the 31 days of March and the 30 of April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t fromEpoch = std::int64_t(era) * 146097 + std::int64_t(doe) - 719468; // 1970-01-01
    return fromEpoch + 719162;                                                             // 0001-01-01
}

// Day and time as the text has them. parseMoment only notes the offset; value() takes it off for a
// datetimeoffset. Parts the text lacks stay zero.
struct Moment {
    std::int64_t days = 0;
    std::int64_t ticks = 0; // 100 ns units since midnight
    int offsetMinutes = 0;
};

// "yyyy-mm-dd", "hh:mm:ss[.fffffff]", or both with a space, and an offset.
inline Moment parseMoment(const std::string &text)
{
    Moment m;
    std::string rest = text;
    // The character after the date is skipped whatever it is, so a T serves as well as a space.
    // std::stoi throws where it finds no digits.
    if (rest.size() >= 10 && rest[4] == '-') {
        m.days = daysFromCivil(std::stoi(rest.substr(0, 4)), unsigned(std::stoi(rest.substr(5, 2))),
                               unsigned(std::stoi(rest.substr(8, 2))));
        rest = rest.size() > 11 ? rest.substr(11) : std::string();
    }
    if (rest.size() >= 8 && rest[2] == ':') {
        // "03:04:05.5 +02:00" gives 11045 seconds or 110450000000 ticks, then 5000000 more for the
        // fraction, and an offset of 120 minutes.
        m.ticks = (std::stoll(rest.substr(0, 2)) * 3600 + std::stoll(rest.substr(3, 2)) * 60 +
                   std::stoll(rest.substr(6, 2))) *
                  10000000;
        std::size_t at = 8;
        if (at < rest.size() && rest[at] == '.') {
            std::string fraction;
            for (++at; at < rest.size() && std::isdigit(static_cast<unsigned char>(rest[at])); ++at)
                fraction += rest[at];
            // Seven places make the digits a count of 100 ns units: .5 becomes 5000000, and an
            // eighth digit is cut off, not rounded.
            fraction.resize(7, '0');
            m.ticks += std::stoll(fraction.substr(0, 7));
        }
        while (at < rest.size() && rest[at] == ' ')
            ++at;
        if (at + 6 <= rest.size() && (rest[at] == '+' || rest[at] == '-')) {
            // The sign is applied to hours and minutes together, so -05:30 is -330 and not -270.
            const int minutes = std::stoi(rest.substr(at + 1, 2)) * 60 + std::stoi(rest.substr(at + 4, 2));
            m.offsetMinutes = rest[at] == '-' ? -minutes : minutes;
        }
    }
    return m;
}

// The bytes that hold a whole day at the scale: 8640000 units at scale 2 fit in three, 864000000
// at scale 4 in four, 864000000000 at scale 7 in five.
inline int timeLength(int scale) { return scale <= 2 ? 3 : scale <= 4 ? 4 : 5; }

inline void timeBytes(Writer &w, std::int64_t ticks, int scale)
{
    // Ticks are units of scale 7, and each step down drops a digit without rounding: at scale 3,
    // 110455000000 ticks become 11045500.
    std::int64_t units = ticks;
    for (int s = 7; s > scale; --s)
        units /= 10;
    for (int i = 0; i < timeLength(scale); ++i)
        w.u8(std::uint8_t(units >> (8 * i)));
}

inline void dateBytes(Writer &w, std::int64_t days)
{
    // Low byte first. Three bytes are plenty: 9999-12-31 is day 3652058.
    for (int i = 0; i < 3; ++i)
        w.u8(std::uint8_t(days >> (8 * i)));
}

// A decimal text as its unscaled integer at scale.
inline __int128 scaled(const std::string &text, int scale)
{
    // decimals stays -1 until the point and then counts the digits taken. At scale 2, "12.345"
    // gives 1234, the third decimal cut, and "3" gives 300 through the loop at the end. The text
    // must be in plain notation, without an exponent.
    bool negative = false;
    __int128 value = 0;
    int decimals = -1;
    for (const char c : text) {
        if (c == '-')
            negative = true;
        else if (c == '.')
            decimals = 0;
        else if (std::isdigit(static_cast<unsigned char>(c)) && decimals < scale) {
            value = value * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        }
    }
    for (int d = std::max(decimals, 0); d < scale; ++d)
        value *= 10;
    return negative ? -value : value;
}

inline std::string hexBytes(const std::string &text)
{
    // Two digits make a byte, with or without 0x in front; a single digit left at the end is
    // ignored. std::stoi throws on a pair that does not begin with a hex digit.
    std::string out;
    const std::size_t from = text.rfind("0x", 0) == 0 ? 2 : 0;
    for (std::size_t i = from; i + 1 < text.size(); i += 2)
        out += char(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

inline std::string guidBytes(const std::string &text)
{
    std::string hex;
    for (const char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            hex += c;
    // Dashes and braces are gone by now. The first three groups are stored low byte first and the
    // rest as written: 00112233-4455-6677-8899-AABBCCDDEEFF starts 33 22 11 00 55 44 77 66 88 99.
    std::string bytes = hexBytes(hex);
    // Zeros keep the length at the 16 that typeInfo announced and value() writes in front.
    if (bytes.size() != 16)
        return std::string(16, '\0');
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::reverse(bytes.begin() + 4, bytes.begin() + 6);
    std::reverse(bytes.begin() + 6, bytes.begin() + 8);
    return bytes;
}

// A negative length stands for max. typeInfo and value() must agree on this: the 0xFFFF the one
// writes tells the client to expect the chunks of the other.
inline bool isMax(const TdsColumn &c) { return c.length < 0; }

// One byte for the sign and 4, 8, 12 or 16 for the magnitude: 9 digits fit in 32 bits, 19 in 64,
// 28 in 96 and 38 in 128.
inline int decimalLength(int precision) { return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17; }

inline void typeInfo(Writer &w, const TdsColumn &c)
{
    // What is announced here decides how the client reads each value, so a change of a type has to
    // be made in value() as well. The integer types share one type byte and differ in the length.
    const std::string &t = c.type;
    const auto sized = [&](std::uint8_t type, std::uint8_t length) {
        w.u8(type);
        w.u8(length);
    };
    if (t == "bit")
        sized(0x68, 1);
    else if (t == "tinyint")
        sized(0x26, 1);
    else if (t == "smallint")
        sized(0x26, 2);
    else if (t == "int")
        sized(0x26, 4);
    else if (t == "bigint")
        sized(0x26, 8);
    else if (t == "float")
        sized(0x6D, 8);
    else if (t == "real")
        sized(0x6D, 4);
    else if (t == "money")
        sized(0x6E, 8);
    else if (t == "uniqueidentifier")
        sized(0x24, 16);
    else if (t == "decimal") {
        sized(0x6A, std::uint8_t(decimalLength(c.precision)));
        w.u8(std::uint8_t(c.precision));
        w.u8(std::uint8_t(c.scale));
    } else if (t == "date")
        w.u8(0x28);
    else if (t == "time" || t == "datetime2" || t == "datetimeoffset") {
        // These types announce their scale and no length, which follows from the scale.
        w.u8(t == "time" ? 0x29 : t == "datetime2" ? 0x2A : 0x2B);
        w.u8(std::uint8_t(c.scale));
    } else if (t == "char" || t == "varchar" || t == "nchar" || t == "nvarchar") {
        const bool wide = t[0] == 'n';
        w.u8(t == "char" ? 0xAF : t == "varchar" ? 0xA7 : t == "nchar" ? 0xEF : 0xE7);
        // The length is in bytes, so nvarchar(50) announces 100.
        w.u16(isMax(c) ? 0xFFFF : std::uint16_t(c.length * (wide ? 2 : 1)));
        w.raw(Collation, sizeof Collation);
    } else if (t == "binary" || t == "varbinary") {
        w.u8(t == "binary" ? 0xAD : 0xA5);
        w.u16(isMax(c) ? 0xFFFF : std::uint16_t(c.length));
    } else {
        sized(0xE7, 0); // unknown types show as empty text
    }
}

// The bytes of a value that is not NULL, with its length prefix.
inline void value(Writer &w, const TdsColumn &c, const std::string &text)
{
    const std::string &t = c.type;
    // Writes the low bytes of the two's complement, so a smallint of -2 goes out as 02 FE FF.
    // std::stoll throws when the text does not start with a number.
    const auto integer = [&](int size) {
        w.u8(std::uint8_t(size));
        const std::int64_t v = std::stoll(text);
        for (int i = 0; i < size; ++i)
            w.u8(std::uint8_t(std::uint64_t(v) >> (8 * i)));
    };
    if (t == "bit")
        integer(1);
    else if (t == "tinyint")
        integer(1);
    else if (t == "smallint")
        integer(2);
    else if (t == "int")
        integer(4);
    else if (t == "bigint")
        integer(8);
    else if (t == "float") {
        const double v = std::stod(text);
        w.u8(8);
        w.raw(&v, 8);
    } else if (t == "real") {
        const float v = std::stof(text);
        w.u8(4);
        w.raw(&v, 4);
    } else if (t == "money") {
        const std::int64_t v = std::int64_t(scaled(text, 4));
        w.u8(8);
        // Two 32-bit halves, the high one first, each low byte first: 1.5 is 15000 ten-thousandths
        // and goes out as 00 00 00 00 98 3A 00 00.
        w.u32(std::uint32_t(std::uint64_t(v) >> 32));
        w.u32(std::uint32_t(v));
    } else if (t == "uniqueidentifier") {
        w.u8(16);
        w.raw(guidBytes(text));
    } else if (t == "decimal") {
        const __int128 v = scaled(text, c.scale);
        const int length = decimalLength(c.precision);
        w.u8(std::uint8_t(length));
        // The sign byte is 1 from zero up, and the magnitude follows without a sign: -12.3 as
        // decimal(5,2) is 05 00 CE 04 00 00, for 1230.
        w.u8(v < 0 ? 0 : 1);
        const unsigned __int128 magnitude = v < 0 ? -v : v;
        for (int i = 0; i < length - 1; ++i)
            w.u8(std::uint8_t(magnitude >> (8 * i)));
    } else if (t == "date") {
        w.u8(3);
        dateBytes(w, parseMoment(text).days);
    } else if (t == "time") {
        w.u8(std::uint8_t(timeLength(c.scale)));
        timeBytes(w, parseMoment(text).ticks, c.scale);
    } else if (t == "datetime2" || t == "datetimeoffset") {
        Moment m = parseMoment(text);
        const bool offset = t == "datetimeoffset";
        if (offset) { // stored in UTC
            // 01:00 at +02:00 gives 36000000000 - 72000000000 ticks; a day is added back, which
            // makes 23:00 of the day before.
            m.ticks -= std::int64_t(m.offsetMinutes) * 60 * 10000000;
            while (m.ticks < 0) {
                m.ticks += 864000000000LL;
                --m.days;
            }
            while (m.ticks >= 864000000000LL) {
                m.ticks -= 864000000000LL;
                ++m.days;
            }
        }
        // Time, three bytes of date and two of offset: a datetimeoffset(7) takes 5 + 3 + 2 = 10.
        w.u8(std::uint8_t(timeLength(c.scale) + 3 + (offset ? 2 : 0)));
        timeBytes(w, m.ticks, c.scale);
        dateBytes(w, m.days);
        if (offset)
            w.u16(std::uint16_t(std::int16_t(m.offsetMinutes)));
    } else {
        const bool binary = t == "binary" || t == "varbinary";
        std::string bytes = binary ? hexBytes(text) : t[0] == 'n' ? utf16(text) : text;
        if (t == "char" || t == "nchar" || t == "binary") { // fixed width: padded
            // Counted in bytes. The padding strings are built with an explicit size, because a
            // zero byte would otherwise end them.
            const std::size_t width = std::size_t(c.length) * (t == "nchar" ? 2 : 1);
            while (bytes.size() < width)
                bytes += t == "nchar" ? std::string(" \0", 2) : std::string(binary ? "\0" : " ", 1);
        }
        if (isMax(c)) {
            // The total size comes first. 2500 bytes then go as chunks of 1000, 1000 and 500; an
            // empty value has no chunk, only the closing zero.
            w.u64(bytes.size());
            // Partly-length-prefixed: chunks, then an empty one.
            for (std::size_t at = 0; at < bytes.size(); at += 1000) {
                const std::string chunk = bytes.substr(at, 1000);
                w.u32(std::uint32_t(chunk.size()));
                w.raw(chunk);
            }
            w.u32(0);
        } else {
            // The size must stay below 65535, since 0xFFFF in this place means NULL.
            w.u16(std::uint16_t(bytes.size()));
            w.raw(bytes);
        }
    }
}

inline void resultTokens(Writer &w, const TdsResult &result, bool inProc)
{
    // The columns go first because the rows carry no types of their own. Each row needs one value
    // or NULL for each column, or the client loses its place in the stream.
    w.u8(ColMetadata);
    w.u16(std::uint16_t(result.columns.size()));
    for (const TdsColumn &c : result.columns) {
        w.u32(0);      // user type
        w.u16(0x0009); // nullable, updatable unknown
        typeInfo(w, c);
        bVarchar(w, c.name);
    }
    for (const auto &row : result.rows) {
        const bool anyNull = std::any_of(row.begin(), row.end(), [](const auto &v) { return !v; });
        if (anyNull) {
            // A row with NULLs comes with its null bitmap, the NULLs left out.
            w.u8(NbcRowToken);
            // One bit a column, lowest first: of ten columns, a NULL in the last sets bit 1 of the
            // second byte.
            std::string bitmap((result.columns.size() + 7) / 8, '\0');
            for (std::size_t i = 0; i < row.size(); ++i)
                if (!row[i])
                    bitmap[i / 8] = char(bitmap[i / 8] | (1 << (i % 8)));
            w.raw(bitmap);
            for (std::size_t i = 0; i < row.size() && i < result.columns.size(); ++i)
                if (row[i])
                    value(w, result.columns[i], *row[i]);
        } else {
            w.u8(RowToken);
            for (std::size_t i = 0; i < row.size() && i < result.columns.size(); ++i)
                value(w, result.columns[i], *row[i]);
        }
    }
    // DoneMore is set here in any case, so the caller has to close the reply with a done token
    // that lacks it.
    done(w, inProc ? DoneInProc : DoneToken, DoneMore | DoneCount, result.rows.size());
}

// ---- NTLM

// MD4, which the NT hash is made with (OpenSSL keeps it among its legacy
// algorithms, which are not loaded by default).
inline std::string md4(const std::string &message)
{
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::string m = message;
    // Taken before the padding, as the length is that of the message alone. The padding leaves
    // eight bytes for it: 3 bytes grow to 56 and then 64, while 56 bytes spill into a second
    // block.
    const std::uint64_t bits = std::uint64_t(message.size()) * 8;
    m += char(0x80);
    while (m.size() % 64 != 56)
        m += '\0';
    for (int i = 0; i < 8; ++i)
        m += char(bits >> (8 * i));
    const auto rotl = [](std::uint32_t x, int s) { return (x << s) | (x >> (32 - s)); };
    for (std::size_t block = 0; block < m.size(); block += 64) {
        std::uint32_t x[16];
        // Put together by shifts, so the words are the same on a host of either byte order.
        for (int i = 0; i < 16; ++i)
            x[i] = std::uint32_t(std::uint8_t(m[block + 4 * i])) | std::uint32_t(std::uint8_t(m[block + 4 * i + 1])) << 8 |
                   std::uint32_t(std::uint8_t(m[block + 4 * i + 2])) << 16 |
                   std::uint32_t(std::uint8_t(m[block + 4 * i + 3])) << 24;
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        const auto f = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); };
        const auto g = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (x & z) | (y & z); };
        const auto hh = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; };
        const int s1[4] = {3, 7, 11, 19}, s2[4] = {3, 5, 9, 13}, s3[4] = {3, 9, 11, 15};
        for (int i = 0; i < 16; ++i) {
            // The new word becomes b and the others move on by one; after 16 steps each has been
            // replaced four times. The next two rounds do the same with another function, word
            // order and constant.
            const std::uint32_t t = rotl(a + f(b, c, d) + x[i], s1[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        const int order2[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t t = rotl(a + g(b, c, d) + x[order2[i]] + 0x5a827999, s2[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        const int order3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t t = rotl(a + hh(b, c, d) + x[order3[i]] + 0x6ed9eba1, s3[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        // Added to the state and not put in its place, so each block's result depends on the
        // blocks before.
        h[0] += a, h[1] += b, h[2] += c, h[3] += d;
    }
    std::string out;
    for (const std::uint32_t v : h)
        for (int i = 0; i < 4; ++i)
            out += char(v >> (8 * i));
    return out;
}

inline std::string hmacMd5(const std::string &key, const std::string &data)
{
    // The result is 16 raw bytes, not hex text.
    unsigned char out[16];
    unsigned int length = 0;
    HMAC(EVP_md5(), key.data(), int(key.size()), reinterpret_cast<const unsigned char *>(data.data()), data.size(),
         out, &length);
    return std::string(reinterpret_cast<char *>(out), length);
}

inline std::string upperAscii(std::string text)
{
    // Goes byte by byte, so in the C locale the bytes of a non-ASCII character stay as they are.
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The field (length, space, offset) of an NTLM message at offset, read
// within bounds; empty when it points outside.
inline std::string ntlmField(const std::string &message, std::size_t at)
{
    // The field's header takes eight bytes: length, space (not read) and a four-byte offset from
    // the start of the message.
    if (at + 8 > message.size())
        return {};
    const std::size_t length = std::uint8_t(message[at]) | std::uint8_t(message[at + 1]) << 8;
    // The top byte is widened before its shift, which could overflow an int.
    const std::size_t offset = std::uint8_t(message[at + 4]) | std::uint8_t(message[at + 5]) << 8 |
                               std::uint8_t(message[at + 6]) << 16 | std::size_t(std::uint8_t(message[at + 7])) << 24;
    // The offset is checked first, so the subtraction cannot wrap below zero.
    if (offset > message.size() || length > message.size() - offset)
        return {};
    return message.substr(offset, length);
}

inline std::string ntlmChallenge(const std::string &serverChallenge)
{
    Writer w;
    // The fixed part is 56 bytes long, which is where the target name starts. The challenge must
    // be 8 bytes, or the offsets written here no longer fit.
    w.raw("NTLMSSP\0", 8);
    w.u32(2);
    const std::string target = utf16("STANDIN");
    w.u16(std::uint16_t(target.size()));
    w.u16(std::uint16_t(target.size()));
    w.u32(56);
    w.u32(0x00028233); // unicode, NTLM, always sign, target type domain, extended session security
    w.raw(serverChallenge);
    w.u64(0);
    // Target information: the domain's name, then the end.
    Writer info;
    // 4 + 14 + 4 = 22 bytes in all, placed behind the 14 of the target name at offset 70.
    info.u16(2);
    info.u16(std::uint16_t(target.size()));
    info.raw(target);
    info.u16(0);
    info.u16(0);
    w.u16(std::uint16_t(info.bytes.size()));
    w.u16(std::uint16_t(info.bytes.size()));
    w.u32(std::uint32_t(56 + target.size()));
    w.u64(0); // version
    w.raw(target);
    w.raw(info.bytes);
    return w.bytes;
}

// ---- TLS

struct Tls {
    // The struct owns what it points to, so it must not be copied: both copies would free the same
    // objects. The BIOs are freed through ssl and not on their own.
    SSL_CTX *context = nullptr;
    SSL *ssl = nullptr;
    BIO *in = nullptr;  // what came from the client, for OpenSSL to read
    BIO *out = nullptr; // what OpenSSL wrote, for the client
    ~Tls()
    {
        if (ssl)
            SSL_free(ssl); // frees the BIOs too
        if (context)
            SSL_CTX_free(context);
    }
};

// A self-signed certificate for "localhost", made for the session when
// the test gave no files.
inline bool useSelfSigned(SSL_CTX *context)
{
    EVP_PKEY *key = EVP_RSA_gen(2048);
    X509 *certificate = X509_new();
    if (!key || !certificate)
        return false;
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago, which allows for clocks that differ a little, until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME *name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"), -1,
                               -1, 0);
    // Issuer and subject being the same is what makes it self-signed. The signature covers the
    // fields set so far, so signing has to come last.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    // The context takes references of its own, so both objects can be let go below.
    const bool ok = SSL_CTX_use_certificate(context, certificate) == 1 && SSL_CTX_use_PrivateKey(context, key) == 1;
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}


} // namespace zelmora_test::tds
