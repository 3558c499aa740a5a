// String and byte-array literals by database system.
//
// The escaped form is the content of a literal, without its quotes:
// - MySQL and MariaDB: backslash escapes for the zero byte (\0), line feed
//   (\n), carriage return (\r), backslash, both quotes and Ctrl-Z (\Z).
// - Snowflake: backslash escapes for backslash, line feed, carriage return,
//   tab and the zero byte; the single quote doubled.
// - MongoDB: the escapes of a JSON string (\" \\ \b \f \n \r \t, \u00XX for
//   other control characters).
// - Redis: the escapes of a quoted redis-cli argument (\" \\ \n \r \t \a \b,
//   \xHH for other control characters).
// - Every other system: the single quote doubled; a zero byte cannot be
//   written in their literals, so a text holding one is refused.
//
// Texts are UTF-8 but are handled as bytes; nothing outside ASCII changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib {

// The literal content for text; nullopt when the system's literals cannot
// hold it.
std::optional<std::string> escapeString(std::string_view text, std::uint32_t connType);
// The text that escaped literal content stands for; nullopt for content
// that breaks the system's rules (a lone closing backslash, a bad escape of
// MongoDB or Redis) or that stands for a zero byte, which the answer, a
// zero-terminated text, cannot carry.
std::optional<std::string> unescapeString(std::string_view escaped, std::uint32_t connType);
// A complete byte-array literal of data in hexadecimal: '\x…'::bytea for
// PostgreSQL, X'…' for MySQL, MariaDB and SQLite, 0x… for SQL Server and
// Dameng, HEXTORAW('…') for Oracle, TO_BINARY('…', 'HEX') for Snowflake.
// nullopt for systems without such a literal.
std::optional<std::string> byteArrayLiteral(std::string_view data, std::uint32_t connType);

} // namespace korlib
