/*
 * Turns the text values a MySQL or MariaDB server sends into cells of the result store, writes
 * cells back as SQL literals, and scans SQL text for a few facts. For results, columnType first
 * chooses a field type and a ValueForm from the column's facts, and cellFromText then reads the
 * column's values by that form. The other way, quoteIdentifier and literal make names and values
 * ready to be placed in a statement. The scanners walk the text byte by byte instead of parsing
 * it, and both statement scanners skip comments through afterComment. The functions share no
 * state.
 */
#include "MariaDbTypes.h"

#include <mysql.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace korlib::drivers::mariadb {

using resultset::CellKind;
using resultset::CellView;
namespace FieldType = resultset::FieldType;

namespace {

// TEXT and BLOB columns arrive under the same type codes, as do CHAR and BINARY, so columnType can
// tell characters from bytes only by this number.
constexpr unsigned BinaryCharset = 63;

std::string upper(std::string_view text)
{
    // Works byte by byte; the cast matters because toupper is undefined for the negative values a
    // plain char above 127 may have.
    std::string out(text);
    for (char &c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string hex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Without the cast a byte above 127 could be negative and index before the digits. The
        // high half goes first: 0x4A becomes "4A".
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

} // namespace

std::optional<std::string> quoteIdentifier(std::string_view name)
{
    if (name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string out = "`";
    for (const char c : name) {
        // The name a`b becomes `a``b`; a single backtick inside would end the quoted name early
        // and leave the rest to be read as SQL.
        out += c;
        if (c == '`')
            out += '`';
    }
    out += '`';
    return out;
}

std::string literal(const CellView &value)
{
    switch (value.kind) {
    case CellKind::Integer: return std::to_string(value.integer);
    case CellKind::Float: {
        char buffer[40];
        // Seventeen significant digits are enough to read the same double back, so 0.1 is written
        // 0.10000000000000001. The longest finite values take 24 characters, well inside the
        // buffer.
        std::snprintf(buffer, sizeof buffer, "%.17g", value.real);
        return buffer;
    }
    // A bare hexadecimal literal is a binary string, so the _utf8mb4 introducer makes it text
    // again: "ab" becomes _utf8mb4 X'6162'. Blobs go without it and stay binary.
    case CellKind::Text: return value.bytes.empty() ? std::string("''") : "_utf8mb4 X'" + hex(value.bytes) + "'";
    case CellKind::Blob: return "X'" + hex(value.bytes) + "'";
    // Both kinds end as NULL, so the literal no longer tells an absent cell from a null one.
    case CellKind::Null:
    case CellKind::Absent: break;
    }
    return "NULL";
}

// Cases that return at once have their final declared name; those that fill out and break go on to
// the end, where a name sent by the server may replace it.
ColumnType columnType(const ColumnFacts &facts)
{
    const bool isUnsigned = facts.flags & UNSIGNED_FLAG;
    const bool binary = facts.charset == BinaryCharset;
    const std::string unsignedWord = isUnsigned ? " UNSIGNED" : "";
    // Capped before the cast, so that a huge unsigned width cannot turn into a negative length.
    const auto bytes = std::int64_t(std::min<std::uint64_t>(facts.bytes, std::uint64_t(INT64_MAX)));
    // The server gives widths in bytes: a VARCHAR(50) in utf8mb4 comes as 200 bytes with 4 per
    // character, which gives 50 again. The lower bound of 1 keeps a zero from being divided by.
    const std::int64_t characters = bytes / std::max(1u, facts.maxCharBytes);
    // The wide flag chooses between the 64-bit and the ordinary field types, while the form
    // depends on the sign alone. An unsigned INT thus becomes UInt, "INT UNSIGNED" and
    // ValueForm::Unsigned.
    const auto integer = [&](const char *name, bool wide) {
        const auto type = wide ? (isUnsigned ? FieldType::UInt64 : FieldType::Int64)
                               : (isUnsigned ? FieldType::UInt : FieldType::Int);
        return ColumnType{type, bytes, name + unsignedWord, isUnsigned ? ValueForm::Unsigned : ValueForm::Integer};
    };

    ColumnType out;
    switch (facts.type) {
    case MYSQL_TYPE_TINY:
        // TINYINT(1) is how these servers keep a Boolean.
        if (bytes == 1)
            return {FieldType::Bool, 1, "TINYINT(1)", ValueForm::Integer};
        return integer("TINYINT", false);
    case MYSQL_TYPE_SHORT: return integer("SMALLINT", false);
    case MYSQL_TYPE_INT24: return integer("MEDIUMINT", false);
    case MYSQL_TYPE_LONG: return integer("INT", false);
    case MYSQL_TYPE_LONGLONG: return integer("BIGINT", true);
    case MYSQL_TYPE_YEAR: return {FieldType::Int, 4, "YEAR", ValueForm::Integer};
    case MYSQL_TYPE_FLOAT: return {FieldType::Float, bytes, "FLOAT" + unsignedWord, ValueForm::Float};
    case MYSQL_TYPE_DOUBLE: return {FieldType::Double, bytes, "DOUBLE" + unsignedWord, ValueForm::Float};
    // Exact numbers stay in their text, which holds every digit.
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return {FieldType::Double, bytes, "DECIMAL" + unsignedWord, ValueForm::Text};
    case MYSQL_TYPE_BIT: return {FieldType::Bit, bytes, "BIT", ValueForm::Bits};
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return {FieldType::Date, 10, "DATE", ValueForm::Text};
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_TIME2: return {FieldType::Time, bytes, "TIME", ValueForm::Text};
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_DATETIME2: return {FieldType::DateTime, bytes, "DATETIME", ValueForm::Text};
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_TIMESTAMP2: return {FieldType::DateTime, bytes, "TIMESTAMP", ValueForm::Text};
    case MYSQL_TYPE_JSON: return {FieldType::String, characters, "JSON", ValueForm::Text};
    case MYSQL_TYPE_ENUM: return {FieldType::Enum, characters, "ENUM", ValueForm::Text};
    case MYSQL_TYPE_SET: return {FieldType::Set, characters, "SET", ValueForm::Text};
    case MYSQL_TYPE_GEOMETRY: return {FieldType::Blob, bytes, "GEOMETRY", ValueForm::Blob};
    case MYSQL_TYPE_NULL: out = {FieldType::String, 0, "NULL", ValueForm::Text}; break;
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_STRING: {
        // Enumerations and sets arrive as strings, told apart by their flags.
        if (facts.flags & ENUM_FLAG)
            return {FieldType::Enum, characters, "ENUM", ValueForm::Text};
        if (facts.flags & SET_FLAG)
            return {FieldType::Set, characters, "SET", ValueForm::Text};
        // Reached only after the flags were tested, since an ENUM would otherwise pass for a CHAR.
        // Binary columns keep their length in bytes, text columns in characters.
        const bool fixed = facts.type == MYSQL_TYPE_STRING;
        if (binary)
            out = {FieldType::Binary, bytes, fixed ? "BINARY" : "VARBINARY", ValueForm::Blob};
        else
            out = {FieldType::String, characters, fixed ? "CHAR" : "VARCHAR", ValueForm::Text};
        break;
    }
    // All four sizes share one name here, so a LONGTEXT is declared TEXT unless the server names
    // the type itself.
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        if (binary)
            out = {FieldType::Blob, bytes, "BLOB", ValueForm::Blob};
        else
            out = {FieldType::String, characters, "TEXT", ValueForm::Text};
        break;
    default:
        // A type this program does not know: its values are shown as text.
        out = {FieldType::String, characters, "", ValueForm::Text};
        break;
    }
    // The server names the types it adds on top of the base ones (a JSON
    // text, an address or UUID kept as a string).
    if (facts.format == "json")
        out.declaredType = "JSON";
    else if (!facts.typeName.empty())
        out.declaredType = upper(facts.typeName);
    return out;
}

CellView cellFromText(ValueForm form, const char *data, std::size_t length)
{
    // Only a null pointer means SQL NULL; an empty string comes with a pointer and a length of
    // zero and stays a value.
    if (!data)
        return CellView::null();
    const std::string_view text(data, length);
    switch (form) {
    case ValueForm::Integer: {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(data, data + length, value);
        // The whole text must be used up: "12abc" parses as 12 but stops at the "a", so it is kept
        // as text instead of losing its end. An overflow sets error and goes the same way.
        if (error == std::errc() && end == data + length)
            return CellView::ofInteger(value);
        return CellView::ofText(text);
    }
    case ValueForm::Unsigned: {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(data, data + length, value);
        // The store's integers are signed: 9223372036854775807 still becomes an integer,
        // 9223372036854775808 stays text with all its digits.
        if (error == std::errc() && end == data + length && value <= std::uint64_t(INT64_MAX))
            return CellView::ofInteger(std::int64_t(value));
        return CellView::ofText(text);
    }
    case ValueForm::Float: {
        double value = 0;
        const auto [end, error] = std::from_chars(data, data + length, value);
        if (error == std::errc() && end == data + length)
            return CellView::ofFloat(value);
        return CellView::ofText(text); // "inf", "nan" and the like
    }
    case ValueForm::Bits: {
        // The bits arrive as big-endian bytes.
        if (length > 8)
            return CellView::ofBlob(text);
        // Each byte pushes the earlier ones up by eight bits, so the bytes 01 02 give 1 * 256 + 2
        // = 258. More than eight would push the first ones out, hence the blob above.
        std::uint64_t value = 0;
        for (const char c : text)
            value = (value << 8) | static_cast<unsigned char>(c);
        return CellView::ofInteger(std::int64_t(value));
    }
    case ValueForm::Blob: return CellView::ofBlob(text);
    case ValueForm::Text: break;
    }
    return CellView::ofText(text);
}

namespace {

// Where the comment that starts at i ends; i itself when none starts there.
std::size_t afterComment(std::string_view sql, std::size_t i)
{
    // i must lie inside the text, as sql[i] is read unchecked; both callers test that in their
    // loops.
    const std::size_t n = sql.size();
    const char c = sql[i];
    // "-- " needs a blank (or the end) after the dashes; "#" runs to the
    // end of the line as well.
    if (c == '#' || (c == '-' && i + 1 < n && sql[i + 1] == '-' &&
                     (i + 2 == n || std::isspace(static_cast<unsigned char>(sql[i + 2]))))) {
        // Stops on the line break, not after it; the callers then skip it as a blank.
        while (i < n && sql[i] != '\n')
            ++i;
        return i;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
        const std::size_t close = sql.find("*/", i + 2);
        return close == std::string_view::npos ? n : close + 2;
    }
    return i;
}

} // namespace

bool isSelect(std::string_view sql)
{
    std::size_t i = 0;
    while (i < sql.size()) {
        if (const std::size_t next = afterComment(sql, i); next != i)
            i = next;
        else if (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')
            ++i;
        else
            break;
    }
    constexpr std::string_view word = "select";
    // Asks for one character beyond the word, which keeps the read of the next character in range;
    // a bare "select" is therefore refused.
    if (sql.size() - i < word.size() + 1)
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(sql[i + k])) != word[k])
            return false;
    const unsigned char after = static_cast<unsigned char>(sql[i + word.size()]);
    // The word must end here: "select*" and "SELECT(1)" pass, "selected" and "select_x" do not.
    return !std::isalnum(after) && after != '_' && after != '$';
}

bool holdsSeveralStatements(std::string_view sql)
{
    const std::size_t n = sql.size();
    // Once set it stays set, and the next character that is no blank, comment or semicolon proves
    // a second statement. "SELECT 1; -- done" and "SELECT 1;;" are thus single, "SELECT 1; SELECT
    // 2" is not.
    bool ended = false; // a semicolon was met
    std::size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (const std::size_t next = afterComment(sql, i); next != i) {
            i = next;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == ';') {
            ended = true;
            ++i;
            continue;
        }
        if (ended)
            return true;
        if (c == '\'' || c == '"' || c == '`') {
            // A doubled quote is the quote itself; in texts a backslash
            // escapes the next character too.
            ++i;
            while (i < n) {
                if (c != '`' && sql[i] == '\\') {
                    // May step past the end when the backslash is the last character; every loop
                    // tests i < n before it reads again.
                    i += 2;
                } else if (sql[i] == c) {
                    ++i;
                    if (i < n && sql[i] == c)
                        ++i;
                    else
                        break;
                } else {
                    ++i;
                }
            }
            continue;
        }
        ++i;
    }
    return false;
}

bool enumTypeValues(std::string_view columnType, std::vector<std::string> &values)
{
    values.clear();
    // Only the column type's letters are lowered, so word itself must be given in lower case.
    const auto startsWith = [&](std::string_view word) {
        if (columnType.size() < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(columnType[i])) != word[i])
                return false;
        }
        return true;
    };
    std::size_t i = 0;
    if (startsWith("enum("))
        i = 5;
    else if (startsWith("set("))
        i = 4;
    else
        return false;
    const std::size_t n = columnType.size();
    while (i < n) {
        if (columnType[i] != '\'')
            break;
        ++i;
        std::string value;
        bool closed = false;
        while (i < n) {
            const char c = columnType[i];
            // Tested before the closing quote, so that an escaped quote does not end the value.
            // Both characters are kept: 'it''s' yields it''s.
            if (c == '\\' && i + 1 < n) {
                value += columnType.substr(i, 2);
                i += 2;
            } else if (c == '\'' && i + 1 < n && columnType[i + 1] == '\'') {
                value += "''";
                i += 2;
            } else if (c == '\'') {
                ++i;
                closed = true;
                break;
            } else {
                value += c;
                ++i;
            }
        }
        if (!closed)
            break;
        values.push_back(std::move(value));
        // A value must follow the comma directly; in "enum('a',)" the next round finds no quote
        // and the whole text is refused.
        if (i < n && columnType[i] == ',') {
            ++i;
            continue;
        }
        if (i < n && columnType[i] == ')' && i + 1 == n)
            return true;
        break;
    }
    // Values read before the fault are dropped, so a false result leaves the list empty.
    values.clear();
    return false;
}

} // namespace korlib::drivers::mariadb
