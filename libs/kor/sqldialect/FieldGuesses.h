// Proposals for a new column: a type from its name, whether the name looks
// like a primary key, and the usual length and scale of a type, each in the
// type names of one database system.
#pragma once

#include <cstdint>
#include <string>

namespace korlib::sqldialect {

// A type name of connType for a column called fieldName ("int", "varchar",
// "timestamp" ...); never empty.
std::string guessFieldType(const std::string &fieldName, std::uint32_t connType);
bool guessFieldIsPrimaryKey(const std::string &fieldName);
// The length a column of fieldType usually gets; 0 when the type takes none.
std::int32_t guessFieldLength(const std::string &fieldType);
// The scale a column of fieldType usually gets; 0 when the type takes none.
std::int32_t guessFieldDecimal(const std::string &fieldType);

} // namespace korlib::sqldialect
