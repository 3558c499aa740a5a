/*
 * Turns raw text into the content of a literal and back, and writes bytes as hexadecimal literals.
 * Both string directions map the connection type to a Style and then walk the bytes once, so a
 * change to one system's rules has to be made in both loops. A text that cannot be represented
 * gives nullopt, and the part already built is dropped. The round trip is not complete: a zero
 * byte escaped as \0 is refused on the way back. Byte arrays choose by connection type directly,
 * because systems that share a Style write them differently.
 */
#include "Escaping.h"

#include "KorInterface.h"

namespace korlib {

namespace {

using namespace libkorInterface;

enum class Style { Backslash, Snowflake, Json, Redis, QuoteDoubling };

Style styleOf(std::uint32_t connType)
{
    switch (connType) {
    case ccMYSQL:
    case ccMARIADB:
        return Style::Backslash;
    case ccSNOWFLAKE:
        return Style::Snowflake;
    case ccMONGODB:
        return Style::Json;
    case ccREDIS:
        return Style::Redis;
    // Unknown and unlisted types land here too, so for them a backslash is an ordinary character.
    default:
        return Style::QuoteDoubling;
    }
}

constexpr char hexDigits[] = "0123456789abcdef";

void appendHex(std::string &out, unsigned char c)
{
    out += hexDigits[c >> 4];
    out += hexDigits[c & 0x0F];
}

// Gives 0 to 15, or -1 for anything else; callers must test for the negative value before they
// combine digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The escape letter of a control character common to several styles, or 0.
char commonEscape(char c)
{
    switch (c) {
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case '\b': return 'b';
    // Zero means no letter, so a zero byte in the text also gets this answer and goes on to the
    // hexadecimal form.
    default: return '\0';
    }
}

// The size of the code picks one to four bytes: 0x20AC takes the third branch and gives E2 82 AC.
// Surrogates are not checked here; the caller has to join or refuse them first.
void appendUtf8(std::string &out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Four hexadecimal digits at text[at], or -1.
long hex4(std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return -1;
    long value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

std::optional<std::string> escapeString(std::string_view text, std::uint32_t connType)
{
    const Style style = styleOf(connType);
    std::string out;
    // Room for about one escape in eight bytes; a text with more simply makes the string grow.
    out.reserve(text.size() + text.size() / 8 + 2);
    for (const char c : text) {
        // The test against 0x20 below needs the unsigned value: as a signed char, UTF-8 bytes
        // would be negative and be taken for control characters.
        const auto u = static_cast<unsigned char>(c);
        switch (style) {
        case Style::Backslash:
            switch (c) {
            case '\0': out += "\\0"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '"': out += "\\\""; break;
            case '\x1A': out += "\\Z"; break;
            default: out += c;
            }
            break;
        case Style::Snowflake:
            switch (c) {
            case '\0': out += "\\0"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            case '\'': out += "''"; break;
            default: out += c;
            }
            break;
        case Style::Json:
        case Style::Redis:
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (const char letter = commonEscape(c); letter) {
                out += '\\';
                out += letter;
            } else if (style == Style::Json && c == '\f') {
                out += "\\f";
            } else if (style == Style::Redis && c == '\a') {
                out += "\\a";
            } else if (u < 0x20 || (style == Style::Redis && u == 0x7F)) {
                out += style == Style::Json ? "\\u00" : "\\x";
                appendHex(out, u);
            } else {
                out += c;
            }
            break;
        case Style::QuoteDoubling:
            if (c == '\0')
                return std::nullopt;
            out += c;
            if (c == '\'')
                out += c;
            break;
        }
    }
    return out;
}

std::optional<std::string> unescapeString(std::string_view escaped, std::uint32_t connType)
{
    const Style style = styleOf(connType);
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        // A doubled quote counts as one and both are consumed, so it''s gives it's. A single quote
        // standing alone falls through and is copied as it is.
        if (c == '\'' && style != Style::Json && style != Style::Redis && i + 1 < escaped.size() &&
            escaped[i + 1] == '\'') {
            out += '\'';
            ++i;
            continue;
        }
        if (c != '\\' || style == Style::QuoteDoubling) {
            out += c;
            continue;
        }
        // Moves on to the character after the backslash, which must exist.
        if (++i == escaped.size())
            return std::nullopt;
        const char e = escaped[i];
        // Letters with one meaning in several styles; continue here goes on with the for loop and
        // skips the switch by style. A '0' of Json or Redis breaks out instead: Json then refuses
        // it and Redis takes it as the digit.
        switch (e) {
        case 'n': out += '\n'; continue;
        case 'r': out += '\r'; continue;
        case 't': out += '\t'; continue;
        case 'b': out += '\b'; continue;
        case '0':
            if (style == Style::Backslash || style == Style::Snowflake) {
                out += '\0';
                continue;
            }
            break;
        default:
            break;
        }
        switch (style) {
        case Style::Backslash:
            if (e == 'Z')
                out += '\x1A';
            else if (e == '%' || e == '_') // kept escaped: they are LIKE patterns' own escapes
                out += {'\\', e};
            else
                out += e;
            break;
        case Style::Snowflake:
            // An unknown escape loses its backslash, so \' gives a plain quote.
            out += e == 'f' ? '\f' : e;
            break;
        case Style::Json:
            if (e == '"' || e == '\\' || e == '/') {
                out += e;
            } else if (e == 'f') {
                out += '\f';
            } else if (e == 'u') {
                // i stands on the 'u', so the digits begin one further.
                long code = hex4(escaped, i + 1);
                if (code < 0)
                    return std::nullopt;
                // Leaves i on the last digit; the loop's own increment steps past it.
                i += 4;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    // i is still a valid index here, so i + 1 is at most the size and substr
                    // cannot throw.
                    const long low = escaped.substr(i + 1, 2) == "\\u" ? hex4(escaped, i + 3) : -1;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return std::nullopt;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    // Skips the second backslash, its 'u' and four digits.
                    i += 6;
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return std::nullopt;
                }
                appendUtf8(out, static_cast<std::uint32_t>(code));
            } else {
                return std::nullopt;
            }
            break;
        case Style::Redis:
            if (e == 'a') {
                // An 'x' without two hexadecimal digits after it is no error: it falls to the last
                // branch and stands for itself.
                out += '\a';
            } else if (e == 'x' && i + 2 < escaped.size() && hexValue(escaped[i + 1]) >= 0 &&
                       hexValue(escaped[i + 2]) >= 0) {
                out += static_cast<char>(hexValue(escaped[i + 1]) * 16 + hexValue(escaped[i + 2]));
                i += 2;
            } else {
                out += e;
            }
            break;
        // Not reached with a backslash, which this style has already copied above.
        case Style::QuoteDoubling:
            break;
        }
    }
    if (out.find('\0') != std::string::npos)
        return std::nullopt;
    return out;
}

std::optional<std::string> byteArrayLiteral(std::string_view data, std::uint32_t connType)
{
    std::string hex;
    hex.reserve(data.size() * 2);
    for (const char c : data)
        appendHex(hex, static_cast<unsigned char>(c));
    // Empty data still makes a literal, such as X'' or 0x.
    switch (connType) {
    case ccPGSQL:
        return "'\\x" + hex + "'::bytea";
    case ccMYSQL:
    case ccMARIADB:
    case ccSQLITE:
        return "X'" + hex + "'";
    case ccMSSQL:
    case ccDAMENG:
        return "0x" + hex;
    case ccORA:
        return "HEXTORAW('" + hex + "')";
    case ccSNOWFLAKE:
        return "TO_BINARY('" + hex + "', 'HEX')";
    default:
        return std::nullopt;
    }
}

} // namespace korlib
