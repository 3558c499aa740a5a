// What the MariaDB/MySQL driver needs to know about names and values on
// their own: how an identifier is quoted, which field type a result column
// gets from the column facts the server sends, and how a value in the
// server's text form becomes a cell of the result store.
#pragma once

#include "resultset/ResultStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::drivers::mariadb {

// `name` with every backtick inside doubled; nullopt for a name holding a
// zero character, which these servers cannot keep.
std::optional<std::string> quoteIdentifier(std::string_view name);

// A value as an SQL literal that cannot break out of its statement: numbers
// as they are, texts and binary values in hexadecimal.
std::string literal(const resultset::CellView &value);

// How the text form of a column's values is kept in the store.
enum class ValueForm { Integer, Unsigned, Float, Bits, Text, Blob };

// The facts of one result column, as the client library reports them.
struct ColumnFacts {
    int type = 0;            // enum_field_types
    unsigned flags = 0;      // UNSIGNED_FLAG, ENUM_FLAG, SET_FLAG, BINARY_FLAG ...
    unsigned charset = 0;    // character-set number; 63 is binary
    std::uint64_t bytes = 0; // the column's width in bytes (digits for numbers)
    unsigned maxCharBytes = 1; // the largest character of the column's character set
    std::string typeName;    // the server's own name of the type, when it sent one ("inet6", "uuid")
    std::string format;      // the server's format of a text column, when it sent one ("json")
};

struct ColumnType {
    libkorInterface::TCMDatasetFieldType fieldType = resultset::FieldType::String;
    std::int64_t length = 0;
    std::string declaredType;
    ValueForm form = ValueForm::Text;
};

// A column whose type the program does not know is shown as text.
ColumnType columnType(const ColumnFacts &facts);

// The cell for a value of the text protocol; data is null for SQL NULL. An
// unsigned value too large for a signed 64-bit integer stays text. Text and
// Blob cells point at data.
resultset::CellView cellFromText(ValueForm form, const char *data, std::size_t length);

// Whether the text's first word, after blanks, comments and opening
// brackets, is SELECT.
bool isSelect(std::string_view sql);

// Whether the text holds more than one statement: a semicolon outside
// quotes, quoted names and comments with more than blanks and comments
// after it.
bool holdsSeveralStatements(std::string_view sql);

// The values an ENUM or SET column type names, as the server writes its type
// ("enum('a','it''s')"): each value as it stands between its quotes, its
// escapes kept, for the grid to unescape. False for any other type or a
// type text that does not end where it should.
bool enumTypeValues(std::string_view columnType, std::vector<std::string> &values);

} // namespace korlib::drivers::mariadb
