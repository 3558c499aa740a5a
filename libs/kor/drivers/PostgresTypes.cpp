/*
 * Translates between the program's settings and field types and what libpq and the server use. On
 * the way out, the settings become keyword pairs, and the arrays for the connect call point into
 * those pairs. On the way back, a column's OID selects both its field type and a reader, and the
 * reader turns each value's text into a cell. Identifier quoting and the scan of SQL text stand
 * apart from both paths. Only a reader keeps anything between calls: the buffer for decoded bytes.
 */
#include "PostgresDriver.h"
#include "PostgresTypes.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace korlib::drivers::postgres {

namespace FieldType = resultset::FieldType;
using resultset::CellView;

namespace {

// The length of a text or binary value without a declared size: the
// largest value a field holds.
constexpr std::int64_t Unbounded = 0x3FFFFFFF;
constexpr int VarHeader = 4; // the server adds this to declared sizes
constexpr int DefaultConnectTimeoutSeconds = 30;

// Type OIDs are fixed by the server for its built-in types.
enum : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    CharOid = 18,
    NameOid = 19,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    JsonOid = 114,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestamptzOid = 1184,
    TimetzOid = 1266,
    NumericOid = 1700,
    UuidOid = 2950,
    JsonbOid = 3802,
};

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives -1 for a character that is no hexadecimal digit; decodeBytea relies on the sign to refuse
// the text.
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

} // namespace

std::optional<std::string> quoteIdentifier(std::string_view name)
{
    // A name with a zero character is refused, since SQL passed on as a C string would end there.
    if (name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string out = "\"";
    for (char c : name) {
        // A quote within the name is doubled, so a"b becomes "a""b" and cannot end the identifier
        // early.
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::optional<std::string> qualifiedName(std::string_view schema, std::string_view name)
{
    const auto n = quoteIdentifier(name);
    // One return serves two cases: a name that could not be quoted, passed on as nullopt, and a
    // name without a schema.
    if (!n || schema.empty())
        return n;
    const auto s = quoteIdentifier(schema);
    if (!s)
        return std::nullopt;
    return *s + "." + *n;
}

std::string sslModeFor(const ConnectionSettings &settings)
{
    // "prefer" encrypts when the server offers it and otherwise accepts a plain link.
    if (!settings.ssl)
        return "prefer";
    // A mode the user chose is the one the client library gets: each of
    // them says itself whether a plain link is taken when the server has
    // no encryption, and how far the certificate is checked.
    const std::string mode = lower(settings.sslMode);
    for (const char *known : {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"})
        if (mode == known)
            return mode;
    // Reached when the mode is empty or not in the list. Then sslVerify decides between checking
    // the certificate together with the host name and encrypting without a demand for that check.
    return settings.sslVerify ? "verify-full" : "require";
}

std::vector<std::pair<std::string, std::string>> connectionParameters(const ConnectionSettings &settings)
{
    std::vector<std::pair<std::string, std::string>> out;
    // Empty values are left out, so libpq falls back to its own defaults for those keywords.
    const auto add = [&out](const char *key, const std::string &value) {
        if (!value.empty())
            out.emplace_back(key, value);
    };
    // The single host and the member list exclude each other: with members set, host, hostaddr and
    // port of the settings are not used, and target_session_attrs is sent only with a list.
    if (settings.members.empty()) {
        add("host", settings.host);
        add("hostaddr", settings.hostAddress);
        if (settings.port > 0)
            add("port", std::to_string(settings.port));
    } else {
        // The client library tries the hosts in turn; an empty port in the
        // list stands for the default one.
        std::string hosts, ports;
        for (const auto &[host, port] : settings.members) {
            // Both lists take their comma together, so that each port stays in line with its host.
            // Members a with 5432, b with 0 and c with 6432 give "a,b,c" and "5432,,6432".
            if (!hosts.empty() || !ports.empty()) {
                hosts += ',';
                ports += ',';
            }
            hosts += host;
            if (port > 0)
                ports += std::to_string(port);
        }
        add("host", hosts);
        // When no member names a port the list is empty or holds commas alone, and the keyword is
        // left out.
        if (ports.find_first_not_of(',') != std::string::npos)
            add("port", ports);
        add("target_session_attrs", settings.targetSessionAttrs);
    }
    add("user", settings.user);
    add("password", settings.password);
    add("dbname", settings.database);
    // The mode is kept because the choice of the root certificate below depends on the mode really
    // sent, not on the user's setting.
    const std::string mode = sslModeFor(settings);
    add("sslmode", mode);
    std::string rootCertificate = settings.sslRootCertificate;
    // Checking the server without a certificate authority of the user's
    // own takes the system's trusted ones, where the client can.
    if (rootCertificate.empty() && mode.rfind("verify-", 0) == 0 && PQlibVersion() >= 160000)
        rootCertificate = "system";
    add("sslrootcert", rootCertificate);
    add("sslcert", settings.sslCertificate);
    add("sslkey", settings.sslKey);
    add("sslpassword", settings.sslKeyPassword);
    add("sslcrl", settings.sslRevocationList);
    // Bounds the client library's own waits, as when it connects again
    // after the server went away.
    add("connect_timeout", std::to_string(connectTimeoutOf(settings)));
    // Has the server convert its text to UTF-8 whatever the database's own encoding is, so names
    // and values arrive in one encoding.
    add("client_encoding", "UTF8");
    add("application_name", "Zelmora");
    return out;
}

KeywordArrays keywordArrays(const std::vector<std::pair<std::string, std::string>> &parameters)
{
    KeywordArrays arrays;
    // The pairs are bound by reference on purpose: c_str() of a copy would dangle as soon as the
    // loop went on.
    for (const auto &[key, value] : parameters) {
        arrays.keys.push_back(key.c_str());
        arrays.values.push_back(value.c_str());
    }
    // PQconnectdbParams takes no count and stops at the null keyword.
    arrays.keys.push_back(nullptr);
    arrays.values.push_back(nullptr);
    return arrays;
}

int connectTimeoutOf(const ConnectionSettings &settings)
{
    // Zero must not reach libpq as it is, because libpq takes it as a wait without limit; zero and
    // negative settings get the default instead.
    return settings.connectTimeout > 0 ? settings.connectTimeout : DefaultConnectTimeoutSeconds;
}

// Gives the field type and the length for a column. The length is mostly the number of characters
// the longest text of the type takes; text without a declared size gets Unbounded.
std::pair<resultset::TCMDatasetFieldType, std::int64_t> fieldTypeOf(unsigned oid, int typeModifier)
{
    // varchar(20) arrives with the modifier 24 and gives 20. A column without a declared size has
    // -1 and becomes Unbounded.
    const std::int64_t declared = typeModifier > VarHeader ? typeModifier - VarHeader : Unbounded;
    switch (oid) {
    case BoolOid: return {FieldType::Bool, 1};
    case ByteaOid: return {FieldType::Blob, Unbounded};
    case CharOid: return {FieldType::String, 1};
    case NameOid: return {FieldType::String, 63};
    // The widths include the sign: -32768 takes 6 characters and -2147483648 takes 11.
    case Int2Oid: return {FieldType::Int, 6};
    case Int4Oid: return {FieldType::Int, 11};
    case Int8Oid: return {FieldType::Int64, 20};
    case OidOid: return {FieldType::UInt, 10};
    case Float4Oid: return {FieldType::Float, 24};
    case Float8Oid: return {FieldType::Double, 24};
    case NumericOid: {
        // The modifier packs precision and scale; the text adds a sign and
        // a point.
        const std::int64_t precision = typeModifier > VarHeader ? ((typeModifier - VarHeader) >> 16) & 0xFFFF : 0;
        // numeric(10,2) has the modifier (10 << 16 | 2) + 4 = 655366, from which precision 10 and
        // length 12 follow. Without a declared precision the length is 24, as for the
        // floating-point types.
        return {FieldType::Double, precision > 0 ? precision + 2 : 24};
    }
    case TextOid:
    case JsonOid:
    case JsonbOid: return {FieldType::String, Unbounded};
    case BpcharOid:
    case VarcharOid: return {FieldType::String, declared};
    case DateOid: return {FieldType::Date, 10};
    // Eight characters for hh:mm:ss and seven for the point and six decimals make 15; an offset
    // such as +05:30 adds 6. Date, blank and time give 26 in the same way, or 32 with the offset.
    case TimeOid: return {FieldType::Time, 15};
    case TimetzOid: return {FieldType::TimeWithTimeZone, 21};
    case TimestampOid: return {FieldType::DateTime, 26};
    case TimestamptzOid: return {FieldType::DateTimeWithTimeZone, 32};
    case UuidOid: return {FieldType::GUID, 36};
    default: return {FieldType::String, Unbounded};
    }
}

std::string typeName(unsigned oid)
{
    switch (oid) {
    case BoolOid: return "boolean";
    case ByteaOid: return "bytea";
    // The quotes are part of the name: they tell this one-byte type from char, which is short for
    // character.
    case CharOid: return "\"char\"";
    case NameOid: return "name";
    case Int2Oid: return "smallint";
    case Int4Oid: return "integer";
    case Int8Oid: return "bigint";
    case OidOid: return "oid";
    case Float4Oid: return "real";
    case Float8Oid: return "double precision";
    case NumericOid: return "numeric";
    case TextOid: return "text";
    case JsonOid: return "json";
    case JsonbOid: return "jsonb";
    case BpcharOid: return "character";
    case VarcharOid: return "character varying";
    case DateOid: return "date";
    case TimeOid: return "time without time zone";
    case TimetzOid: return "time with time zone";
    case TimestampOid: return "timestamp without time zone";
    case TimestamptzOid: return "timestamp with time zone";
    case UuidOid: return "uuid";
    default: return {};
    }
}

// Has to agree with fieldTypeOf on the OIDs it knows, with one intended difference: numeric is
// declared as Double there but falls to the text reader here, which keeps its digits.
RowReader readerFor(unsigned oid)
{
    switch (oid) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid: return RowReader(RowReader::Kind::Integer);
    case Float4Oid:
    case Float8Oid: return RowReader(RowReader::Kind::Float);
    case BoolOid: return RowReader(RowReader::Kind::Bool);
    case ByteaOid: return RowReader(RowReader::Kind::Bytes);
    default: return RowReader(RowReader::Kind::Text);
    }
}

bool decodeBytea(std::string_view text, std::string &out)
{
    // Two characters of prefix and two for each byte make the size even. The prefix alone passes
    // and gives an empty value.
    if (text.size() < 2 || text[0] != '\\' || text[1] != 'x' || text.size() % 2 != 0)
        return false;
    // For "\x0a1b" the size 6 gives 2 bytes, the first from positions 2 and 3, the second from 4
    // and 5.
    out.resize((text.size() - 2) / 2);
    for (std::size_t i = 2, o = 0; i < text.size(); i += 2, ++o) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The first digit is the upper half: '1' and 'b' give 16 + 11 = 27.
        out[o] = char(high << 4 | low);
    }
    return true;
}

CellView RowReader::read(const pg_result *result, int row, int column)
{
    // Has to come first, because PQgetvalue gives an empty string for a null and the two could not
    // be told apart afterwards.
    if (PQgetisnull(result, row, column))
        return CellView::null();
    const char *text = PQgetvalue(result, row, column);
    const auto length = std::size_t(PQgetlength(result, row, column));
    const std::string_view value(text, length);
    switch (m_kind) {
    case Kind::Integer: {
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text, text + length, number);
        // The number counts only when the whole text was used. A text that does not fit or goes
        // out of range leaves the switch and is handed over as text, so no value is lost.
        if (error == std::errc() && end == text + length)
            return CellView::ofInteger(number);
        break;
    }
    case Kind::Float: {
        double number = 0;
        const auto [end, error] = std::from_chars(text, text + length, number);
        if (error == std::errc() && end == text + length)
            return CellView::ofFloat(number);
        break;
    }
    case Kind::Bool: return CellView::ofInteger(value == "t" ? 1 : 0);
    case Kind::Bytes:
        // The buffer is the reader's own, so that its room serves every row.
        if (decodeBytea(value, m_bytes))
            return CellView::ofBlob(m_bytes);
        // Bytes that do not come in the hexadecimal form are shown as the text the server sent.
        break;
    case Kind::Text: break;
    }
    return CellView::ofText(value);
}

// Walks the text once; each round of the loop passes one item, be it a comment, a blank, a quoted
// text, a mark or a single character. An unclosed quote or comment runs to the end and is not
// reported.
TextShape shapeOf(std::string_view sql)
{
    TextShape shape;
    const auto wordChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
    };
    const std::size_t n = sql.size();
    bool ended = false; // a semicolon was met
    std::size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // Stops at the line break and leaves it to the branch for blanks.
            while (i < n && sql[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            // PostgreSQL nests block comments, so the depth is counted. It starts at 0 because the
            // first round meets the opening marker itself.
            int depth = 0;
            while (i < n) {
                if (sql[i] == '/' && i + 1 < n && sql[i + 1] == '*') {
                    ++depth;
                    i += 2;
                } else if (sql[i] == '*' && i + 1 < n && sql[i + 1] == '/') {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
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
        // Comments, blanks and semicolons have already gone on to the next round, so whatever gets
        // here is content. "SELECT 1; -- done" is one statement, while "SELECT 1; SELECT 2" sets
        // the flag at the second S.
        if (ended)
            shape.severalStatements = true;
        if (c == '\'' || c == '"') {
            // E'...' takes backslash escapes; elsewhere a doubled quote is
            // the quote itself.
            const bool escapes = c == '\'' && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') &&
                                 (i == 1 || !wordChar(sql[i - 2]));
            ++i;
            while (i < n) {
                // The backslash takes the next character with it, so the inner quote of E'it\'s'
                // does not end the text. The step may pass the end, which the i < n tests allow
                // for.
                if (escapes && sql[i] == '\\') {
                    i += 2;
                } else if (sql[i] == c) {
                    ++i;
                    // Two quotes in a row are one quote of the content and the scan goes on; a
                    // single one ends it.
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
        // A dollar sign after a word character belongs to a name, so a$1 holds no mark.
        if (c == '$' && (i == 0 || !wordChar(sql[i - 1]))) {
            // $tag$ ... $tag$, where the tag is empty or a name; $1 is a mark.
            std::size_t end = i + 1;
            if (end < n && std::isdigit(static_cast<unsigned char>(sql[end]))) {
                int mark = 0;
                // The limit keeps the number from overflowing: a digit is added only while mark is
                // below 100000, so it never exceeds 999999.
                while (end < n && std::isdigit(static_cast<unsigned char>(sql[end])) && mark < 100000)
                    mark = mark * 10 + (sql[end++] - '0');
                shape.highestMark = std::max(shape.highestMark, mark);
                i = end;
                continue;
            }
            if (end < n) {
                while (end < n && sql[end] != '$' && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_' ||
                                                      static_cast<unsigned char>(sql[end]) >= 0x80))
                    ++end;
                if (end < n && sql[end] == '$') {
                    // The tag is compared with both its dollar signs, so $a$ is closed by the next
                    // $a$ and not by a $b$ between them.
                    const std::string_view tag = sql.substr(i, end - i + 1);
                    const std::size_t close = sql.find(tag, end + 1);
                    i = close == std::string_view::npos ? n : close + tag.size();
                    continue;
                }
            }
        }
        // An ordinary character, or a dollar sign that opens neither a mark nor a quoted text.
        ++i;
    }
    return shape;
}

} // namespace korlib::drivers::postgres
