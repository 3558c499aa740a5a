#include "SqlText.h"

#include "SqlScanner.h"

namespace zparser {

namespace {

using Size = std::string_view::size_type;

// Every rule at once, for a script of any dialect; a backslash is an ordinary
// character.
constexpr zsql::Rules AllDialects{};

} // namespace

std::vector<std::string> splitStatements(std::string_view script)
{
    std::vector<std::string> statements;
    for (const zsql::StatementRange &piece : zsql::scanStatements(script, AllDialects))
        if (piece.hasContent)
            statements.emplace_back(zsql::trimmed(script.substr(piece.start, piece.end - piece.start)));
    return statements;
}

std::vector<std::string> tokenize(std::string_view sql) { return zsql::tokenize(sql, AllDialects); }

std::string dequoteIdentifier(std::string_view text)
{
    if (text.size() < 2)
        return std::string(text);
    const char open = text.front();
    const char close = open == '[' ? ']' : open;
    if (open != '"' && open != '`' && open != '[')
        return std::string(text);
    std::string out;
    for (Size i = 1; i < text.size(); ++i) {
        if (text[i] != close) {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == close) {
            out += close;
            ++i;
            continue;
        }
        // The closing quote: one identifier only when nothing follows it.
        return i + 1 == text.size() ? out : std::string(text);
    }
    return std::string(text); // never closed
}

} // namespace zparser
