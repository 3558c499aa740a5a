/*
 * Adds and removes the quotes around identifiers. All three public functions take their quote
 * characters from quotesOf and return the identifier unchanged when it has none for the connection
 * type. The smart form tries to leave a name bare and falls back on formatIdentifier, whose
 * doubling of the closing quote unformatIdentifier undoes.
 */
#include "Identifiers.h"

#include "KorInterface.h"

#include <algorithm>
#include <iterator>
#include <cctype>

namespace korlib {

namespace {

using namespace libkorInterface;

// A zero open character stands for a system without quoting.
struct Quotes {
    char open = '\0';
    char close = '\0';
    bool quotes() const { return open != '\0'; }
};

Quotes quotesOf(std::uint32_t connType)
{
    switch (connType) {
    case ccMYSQL:
    case ccMARIADB:
        return {'`', '`'};
    case ccPGSQL:
    case ccORA:
    case ccSQLITE:
    case ccODBC:
    case ccSNOWFLAKE:
    case ccDAMENG:
        return {'"', '"'};
    case ccMSSQL:
        return {'[', ']'};
    default:
        return {};
    }
}

// Words that every supported system reserves (or most of them do, so that an
// identifier keeps working when it moves between systems), upper case, sorted.
constexpr std::string_view reservedWords[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "BETWEEN", "BY", "CASE", "CAST", "CHECK", "COLUMN",
    "CONSTRAINT", "CREATE", "CROSS", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",
    "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "END", "EXCEPT", "EXISTS", "FALSE", "FETCH",
    "FOR", "FOREIGN", "FROM", "FULL", "GRANT", "GROUP", "HAVING", "IN", "INDEX", "INNER", "INSERT",
    "INTERSECT", "INTO", "IS", "JOIN", "KEY", "LEFT", "LIKE", "LIMIT", "NATURAL", "NOT", "NULL", "OF",
    "OFFSET", "ON", "OR", "ORDER", "OUTER", "PRIMARY", "REFERENCES", "RIGHT", "ROW", "ROWS", "SELECT", "SET",
    "SOME", "TABLE", "THEN", "TO", "TRUE", "UNION", "UNIQUE", "UPDATE", "USER", "USING", "VALUES", "VIEW",
    "WHEN", "WHERE", "WITH",
};
// The binary search below needs this order; a word added in the wrong place stops the build.
static_assert(std::is_sorted(std::begin(reservedWords), std::end(reservedWords)));

// The list is in upper case, so the word is raised first and "select" matches as well. The cast
// matters: toupper is undefined for negative char values.
bool isReserved(std::string_view identifier)
{
    std::string upper(identifier);
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::binary_search(std::begin(reservedWords), std::end(reservedWords), std::string_view(upper));
}

bool isLetter(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }

bool isBare(std::string_view identifier)
{
    if (identifier.empty() || !isLetter(static_cast<unsigned char>(identifier.front())))
        return false;
    // Digits and '$' are accepted here but were refused as the first character above, so a1 is
    // bare and 1a is not.
    return std::all_of(identifier.begin(), identifier.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return isLetter(c) || std::isdigit(c) || c == '$';
    });
}

// Whether an unquoted identifier would be folded to another case.
bool foldsCase(std::string_view identifier, std::uint32_t connType)
{
    auto any = [&](auto test) {
        return std::any_of(identifier.begin(), identifier.end(),
                           [&](char c) { return test(static_cast<unsigned char>(c)) != 0; });
    };
    // Looks for letters of the case the system does not keep: PostgreSQL folds to lower case, the
    // three others to upper case.
    switch (connType) {
    case ccPGSQL:
        // Bytes from 0x80 are left out, whatever the C locale says of them.
        return any([](unsigned char c) { return c < 0x80 && std::isupper(c); });
    case ccORA:
    case ccDAMENG:
    case ccSNOWFLAKE:
        return any([](unsigned char c) { return c < 0x80 && std::islower(c); });
    default:
        return false;
    }
}

} // namespace

std::string formatIdentifier(std::string_view identifier, std::uint32_t connType, std::int32_t)
{
    const Quotes q = quotesOf(connType);
    if (!q.quotes())
        return std::string(identifier);
    std::string quoted;
    quoted.reserve(identifier.size() + 2);
    quoted += q.open;
    for (const char c : identifier) {
        quoted += c;
        // Only the closing character is doubled: for SQL Server a]b becomes [a]]b], while an
        // opening bracket stays single.
        if (c == q.close)
            quoted += c;
    }
    quoted += q.close;
    return quoted;
}

std::string smartFormatIdentifier(std::string_view identifier, std::uint32_t connType, std::int32_t serverVersion)
{
    if (!quotesOf(connType).quotes())
        return std::string(identifier);
    // All three tests must pass. On Oracle ORDERS stays bare, Orders is quoted for its lower-case
    // letters and ORDER because it is reserved.
    if (isBare(identifier) && !isReserved(identifier) && !foldsCase(identifier, connType))
        return std::string(identifier);
    return formatIdentifier(identifier, connType, serverVersion);
}

std::string unformatIdentifier(std::string_view identifier, std::uint32_t connType, std::int32_t)
{
    const Quotes q = quotesOf(connType);
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (!q.quotes() || identifier.size() < 2 || identifier.front() != q.open || identifier.back() != q.close)
        return std::string(identifier);
    const std::string_view inner = identifier.substr(1, identifier.size() - 2);
    std::string plain;
    plain.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        plain += inner[i];
        // Skips the second of two closing quotes, so a""b gives a"b; a single one inside is kept
        // as it is.
        if (inner[i] == q.close && i + 1 < inner.size() && inner[i + 1] == q.close)
            ++i;
    }
    return plain;
}

} // namespace korlib
