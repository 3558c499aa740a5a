// What the PostgreSQL driver needs beside the connection itself: quoting
// names, the client library's connection keywords for the settings, and
// the field type and cell reader of each column type the server sends.
#pragma once

#include "Driver.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct pg_result;

namespace korlib::drivers::postgres {

// "schema"."name", or just "name" for an empty schema (the search path's
// first); nullopt for a name holding a zero character.
std::optional<std::string> qualifiedName(std::string_view schema, std::string_view name);

// The keyword and value arrays the client library takes, each ending in a
// null; they point into the pairs, which must outlive them.
struct KeywordArrays {
    std::vector<const char *> keys, values;
};
KeywordArrays keywordArrays(const std::vector<std::pair<std::string, std::string>> &parameters);

// Seconds a connection attempt may take: the settings' limit, else 30.
int connectTimeoutOf(const ConnectionSettings &settings);

// The server's name of a column type the driver knows; empty for others.
std::string typeName(unsigned oid);

// Turns the text the server sends for a value into a cell: numbers and
// Boolean values as numbers, bytea as its bytes, everything else as the
// text itself (numeric too, which no double holds exactly).
class RowReader {
public:
    enum class Kind { Text, Integer, Float, Bool, Bytes };

    RowReader() = default;
    explicit RowReader(Kind kind) : m_kind(kind) {}
    // The view stays valid until the result is cleared or the next read.
    resultset::CellView read(const pg_result *result, int row, int column);

private:
    Kind m_kind = Kind::Text;
    std::string m_bytes;
};

RowReader readerFor(unsigned oid);

// Decodes the server's hexadecimal bytea text ("\x0a1b...") into out;
// false (out undefined) for any other text.
bool decodeBytea(std::string_view text, std::string &out);

// What a text of SQL holds outside quotes, quoted names, dollar quotes and
// comments: more than one statement (a semicolon with more than blanks and
// comments after it), and the highest mark for a value ($1, $2 ...).
struct TextShape {
    bool severalStatements = false;
    int highestMark = 0;
};
TextShape shapeOf(std::string_view sql);

} // namespace korlib::drivers::postgres
