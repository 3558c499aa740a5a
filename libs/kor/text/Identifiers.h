// Identifier quoting by database system.
//
// MySQL and MariaDB quote with backticks; PostgreSQL, Oracle, SQLite, Dameng,
// Snowflake and ODBC sources with double quotes; SQL Server with brackets.
// The closing quote inside an identifier is doubled. The other kinds
// (MongoDB, Redis, the data models, unknown) have no identifier quoting:
// their identifiers pass unchanged. The server version does not change
// these rules for any supported system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib {

// Always quoted.
std::string formatIdentifier(std::string_view identifier, std::uint32_t connType, std::int32_t serverVersion);
// Quoted only when the bare identifier would not name the same thing: when
// it is empty, is not made of letters, digits, '_' and '$' (non-ASCII bytes
// count as letters) starting with a letter or '_', is a reserved word, or
// holds letters that the system folds to the other case (upper case for
// PostgreSQL; lower case for Oracle, Dameng and Snowflake).
std::string smartFormatIdentifier(std::string_view identifier, std::uint32_t connType,
                                  std::int32_t serverVersion);
// The identifier without the system's quotes (doubled quotes made single);
// a text that is not quoted by the system's rule comes back unchanged.
std::string unformatIdentifier(std::string_view identifier, std::uint32_t connType, std::int32_t serverVersion);

} // namespace korlib
