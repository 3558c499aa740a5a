#include "FieldGuesses.h"

#include "KorInterface.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace korlib::sqldialect {

using namespace libkorInterface;

namespace {

enum class Kind { Integer, Decimal, Date, Timestamp, Boolean, LongText, Text, Count };

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}
bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

template <std::size_t N> bool oneOf(std::string_view name, const std::array<std::string_view, N> &words)
{
    return std::find(words.begin(), words.end(), name) != words.end();
}

Kind kindOfName(const std::string &fieldName)
{
    const std::string name = lowered(fieldName);
    constexpr std::array<std::string_view, 8> integers{"id", "count", "qty", "quantity", "age", "year", "number", "rank"};
    constexpr std::array<std::string_view, 9> decimals{"price", "amount", "total", "cost", "salary",
                                                       "balance", "rate", "tax", "discount"};
    constexpr std::array<std::string_view, 6> longTexts{"description", "notes", "note", "comment", "content", "body"};
    if (oneOf(name, integers) || endsWith(name, "_id") || endsWith(name, "_count") || endsWith(name, "_no"))
        return Kind::Integer;
    for (std::string_view word : decimals)
        if (name == word || endsWith(name, "_" + std::string(word)) || startsWith(name, std::string(word) + "_"))
            return Kind::Decimal;
    if (startsWith(name, "is_") || startsWith(name, "has_") || name == "active" || name == "enabled" ||
        name == "deleted")
        return Kind::Boolean;
    if (endsWith(name, "_at") || endsWith(name, "time") || name == "timestamp" || name == "created" ||
        name == "updated" || name == "modified")
        return Kind::Timestamp;
    if (name == "date" || endsWith(name, "_date") || name == "birthday" || name == "dob")
        return Kind::Date;
    if (oneOf(name, longTexts))
        return Kind::LongText;
    return Kind::Text;
}

// The type names of each kind, in Kind order.
using Names = std::array<const char *, std::size_t(Kind::Count)>;

const Names &namesOf(std::uint32_t connType)
{
    static const Names sqlite{"INTEGER", "NUMERIC", "TEXT", "TEXT", "INTEGER", "TEXT", "TEXT"};
    static const Names postgres{"int4", "numeric", "date", "timestamp", "bool", "text", "varchar"};
    static const Names mysql{"int", "decimal", "date", "datetime", "tinyint", "text", "varchar"};
    static const Names sqlServer{"int", "decimal", "date", "datetime2", "bit", "nvarchar", "nvarchar"};
    static const Names oracle{"NUMBER", "NUMBER", "DATE", "TIMESTAMP", "NUMBER", "CLOB", "VARCHAR2"};
    static const Names other{"INTEGER", "DECIMAL", "DATE", "TIMESTAMP", "BOOLEAN", "VARCHAR", "VARCHAR"};
    switch (connType) {
    case ccSQLITE: return sqlite;
    case ccPGSQL: return postgres;
    case ccMYSQL:
    case ccMARIADB: return mysql;
    case ccMSSQL: return sqlServer;
    case ccORA:
    case ccDAMENG: return oracle;
    default: return other;
    }
}

// The type's name without its arguments, lower case.
std::string baseType(const std::string &fieldType)
{
    std::string type = lowered(fieldType);
    if (const std::size_t open = type.find('('); open != std::string::npos)
        type.erase(open);
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back())))
        type.pop_back();
    return type;
}

} // namespace

std::string guessFieldType(const std::string &fieldName, std::uint32_t connType)
{
    return namesOf(connType)[std::size_t(kindOfName(fieldName))];
}

bool guessFieldIsPrimaryKey(const std::string &fieldName)
{
    const std::string name = lowered(fieldName);
    return name == "id" || name == "uuid" || name == "guid" || name == "pk" || startsWith(name, "pk_");
}

std::int32_t guessFieldLength(const std::string &fieldType)
{
    const std::string type = baseType(fieldType);
    constexpr std::array<std::string_view, 7> variable{"varchar", "nvarchar", "varchar2", "nvarchar2",
                                                       "character varying", "varbinary", "raw"};
    if (oneOf(type, variable))
        return 255;
    if (type == "char" || type == "nchar" || type == "character" || type == "bpchar")
        return 1;
    if (type == "decimal" || type == "numeric" || type == "dec")
        return 10;
    return 0;
}

std::int32_t guessFieldDecimal(const std::string &fieldType)
{
    const std::string type = baseType(fieldType);
    return type == "decimal" || type == "numeric" || type == "dec" ? 2 : 0;
}

} // namespace korlib::sqldialect
