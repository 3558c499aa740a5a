// What a column's declared type tells SQLite and the program: SQLite's
// affinity by its own rule, and the type the import gives decimals a double
// does not keep. The import writes that type, and the driver, the charts
// and the data sources read it, through these alone.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace korlib::drivers {

enum class SqliteAffinity { Integer, Text, Blob, Real, Numeric };

inline std::string upperTypeName(std::string_view declared)
{
    std::string type(declared);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return type;
}

// SQLite's rule for the affinity of a column of the declared type.
inline SqliteAffinity sqliteAffinity(std::string_view declared)
{
    const std::string type = upperTypeName(declared);
    const auto has = [&type](const char *part) { return type.find(part) != std::string::npos; };
    if (has("INT"))
        return SqliteAffinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return SqliteAffinity::Text;
    if (has("BLOB") || type.empty())
        return SqliteAffinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return SqliteAffinity::Real;
    return SqliteAffinity::Numeric;
}

// The SQLite type of decimals a double does not keep: its affinity is
// text's, so that SQLite keeps each value's every digit, and its name says
// decimal, so that the program reads it as numbers.
inline constexpr const char *SqliteDecimalTextType = "DECIMAL_TEXT";

// Whether a column of this type keeps numbers as their texts.
inline bool keepsNumbersAsTexts(std::string_view declaredType)
{
    return upperTypeName(declaredType).find(SqliteDecimalTextType) != std::string::npos;
}

} // namespace korlib::drivers
