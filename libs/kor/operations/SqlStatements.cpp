#include "SqlStatements.h"

#include "KorInterface.h"

#include <algorithm>
#include <utility>

namespace korlib {

using namespace libkorInterface;

zsql::Rules sqlRulesOf(std::uint32_t connType)
{
    // Only the dialects that have them get backticks, brackets, "#" comments,
    // dollar quotes, DELIMITER lines and backslash escapes: elsewhere these
    // characters are operators or parts of names ("#" is XOR in PostgreSQL,
    // "[" an array subscript).
    zsql::Rules none;
    none.hashComments = false;
    none.backticks = false;
    none.brackets = false;
    none.dollarQuotes = false;
    none.delimiterCommand = false;
    none.runComments = false;
    none.backslashEscapes = false;

    zsql::Rules rules = none;
    switch (connType) {
    case ccMYSQL:
    case ccMARIADB:
        rules.hashComments = true;
        rules.backticks = true;
        rules.delimiterCommand = true;
        rules.runComments = true;
        rules.backslashEscapes = true;
        return rules;
    case ccPGSQL:
    case ccSNOWFLAKE:
        rules.dollarQuotes = true;
        return rules;
    case ccSQLITE:
        rules.backticks = true;
        rules.brackets = true;
        return rules;
    case ccMSSQL:
        rules.brackets = true;
        return rules;
    case ccORA:
    case ccDAMENG:
    case ccODBC:
        return rules;
    default:
        // No dialect of its own: every rule that does not change how a
        // quoted text ends.
        return zsql::Rules{};
    }
}

SqlScript::SqlScript(std::uint32_t connType, std::string text)
    : m_text(std::move(text)), m_rules(sqlRulesOf(connType)), m_pieces(zsql::scanStatements(m_text, m_rules))
{
}

std::optional<std::size_t> SqlScript::pieceAt(std::int64_t position) const
{
    if (position < 0 || std::uint64_t(position) > m_text.size())
        return std::nullopt;
    const auto at = zsql::Size(position);
    // The pieces follow each other without gaps; only the last can be empty.
    const auto after =
        std::upper_bound(m_pieces.begin(), m_pieces.end(), at,
                         [](zsql::Size p, const zsql::StatementRange &piece) { return p < piece.start; });
    const std::size_t index = std::size_t(after - m_pieces.begin()) - 1;
    const zsql::StatementRange &piece = m_pieces[index];
    // Before the first byte of a statement, on the line where the previous
    // statement ended, the caret still belongs to that one.
    const bool beforeContent = !piece.hasContent || at < piece.contentStart;
    if (beforeContent && index > 0 && m_pieces[index - 1].hasContent && m_text.find('\n', piece.start) >= at)
        return index - 1;
    if (piece.hasContent)
        return index;
    return std::nullopt;
}

SqlScript::Statement SqlScript::statementOf(std::size_t piece) const
{
    const zsql::StatementRange &range = m_pieces[piece];
    zsql::Size end = range.end;
    while (end > range.start && zsql::isBlank(m_text[end - 1]))
        --end;
    return {std::int64_t(range.start), std::int64_t(end - range.start)};
}

std::optional<SqlScript::Statement> SqlScript::statementAt(std::int64_t position) const
{
    const std::optional<std::size_t> piece = pieceAt(position);
    return piece ? std::optional(statementOf(*piece)) : std::nullopt;
}

void ParserCache::parseMultiple(std::string text)
{
    auto script = std::make_unique<SqlScript>(m_connType, std::move(text));
    std::vector<Result> results(script->pieces().size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!script->pieces()[i].hasContent)
            continue;
        results[i].statement = script->statementOf(i);
        const std::string_view sql =
            std::string_view(script->text()).substr(std::size_t(results[i].statement.start),
                                                    std::size_t(results[i].statement.length));
        results[i].tokens = zsql::tokenize(sql, script->rules());
    }
    std::lock_guard locker(m_lock);
    m_script = std::move(script);
    m_results = std::move(results);
}

const ParserCache::Result *ParserCache::resultAt(std::int64_t position) const
{
    std::lock_guard locker(m_lock);
    if (!m_script)
        return nullptr;
    const std::optional<std::size_t> piece = m_script->pieceAt(position);
    return piece ? &m_results[*piece] : nullptr;
}

} // namespace korlib
