// What the SQL dialects share, for the files that define them: the pieces
// of text they all build with, and the dialect whose answers are those of
// SQLite, PostgreSQL and MySQL alike, which each system's dialect overrides
// where the system differs.
#pragma once

#include "SqlDialect.h"

#include "KorInterface.h"
#include "text/Identifiers.h"

namespace korlib::sql::detail {

using namespace libkorInterface;

inline std::string joined(const std::vector<std::string> &parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

// Quoted with quote, the quote doubled inside.
inline std::string quotedWith(std::string_view text, char quote)
{
    std::string out(1, quote);
    for (char c : text) {
        if (c == quote)
            out += quote;
        out += c;
    }
    return out + quote;
}

// The separator of textPart as a literal: only '-' and ' ' are asked for;
// anything else splits at '-'.
inline std::string separatorLiteral(char separator) { return separator == ' ' ? "' '" : "'-'"; }

// What SQLite, PostgreSQL and MySQL share; each dialect below overrides
// where its system differs.
class CommonDialect : public SqlDialect {
public:
    explicit CommonDialect(std::uint32_t connType) : m_connType(connType) {}

    std::uint32_t connType() const override { return m_connType; }
    std::string quoteIdentifier(std::string_view name) const override
    {
        return formatIdentifier(name, m_connType, 0);
    }
    std::string stringLiteral(std::string_view text) const override { return quotedWith(text, '\''); }
    std::string placeholder(int) const override { return "?"; }
    std::string numberedPlaceholders(std::string_view sql) const override { return std::string(sql); }
    std::string concat(const std::vector<std::string> &parts) const override
    {
        return "(" + joined(parts, " || ") + ")";
    }
    std::string integerDivision(const std::string &dividend, const std::string &divisor) const override
    {
        return dividend + " / " + divisor;
    }
    std::string booleanLiteral(bool value) const override { return value ? "TRUE" : "FALSE"; }
    std::string limitOffset(const std::string &limit, const std::string &offset, bool = true) const override
    {
        return " LIMIT " + limit + " OFFSET " + offset;
    }
    bool hasMedianAggregate() const override { return false; }
    std::string medianAggregate(const std::string &) const override { return {}; }
    std::string orderTerm(const std::string &value, bool ascending) const override
    {
        return value + (ascending ? " ASC" : " DESC");
    }
    std::string orderNullsLast(const std::string &value) const override { return value + " NULLS LAST"; }
    std::string caseFolded(const std::string &value) const override { return "LOWER(" + value + ")"; }
    std::string caseFoldedValue(const std::string &mark) const override { return "LOWER(" + mark + ")"; }
    std::string likeCondition(const std::string &value, const std::string &mark, bool negated) const override
    {
        return value + (negated ? " NOT LIKE " : " LIKE ") + mark + " ESCAPE " +
               stringLiteral(std::string(1, likeEscape()));
    }
    char likeEscape() const override { return '\\'; }
    std::string defaultSchema() const override { return {}; }
    bool hasFullJoin() const override { return true; }
    std::string realValue(const std::string &value) const override { return "(" + value + ")"; }

private:
    std::uint32_t m_connType;
};

} // namespace korlib::sql::detail
