/*
 * Turns a parsed SQL text into a list of quoting and parenthesis issues and, when a target is
 * given, of the identifiers that the catalogue knows. The text is tokenized once, and parseFacts
 * deals the tokens out to the statements in turn. For each statement, statementIssues checks the
 * tokens, and a StatementNames resolves the name tokens through IdentifierCache, guided by the
 * statement's own tables and aliases. Names that cannot be resolved are left out and are not
 * reported as issues.
 */
#include "ParseFacts.h"

#include "KorIdentifierCache.h"
#include "KorInterface.h"
#include "operations/IdentifierCache.h"
#include "store/ObjectKinds.h"
#include "tree/CatalogueSync.h"

#include <map>
#include <optional>

namespace korlib {

namespace {

using namespace libkorInterface;

bool isNameToken(const SqlToken &token) { return token.kind == SqlToken::Word || token.kind == SqlToken::QuotedName; }

// Whether a quoted text that runs to the end of the text was closed.
bool isClosed(std::string_view body)
{
    // A single character can only be the opening quote.
    if (body.size() < 2)
        return false;
    if (body[0] == '$') {
        const std::size_t tagEnd = body.find('$', 1);
        if (tagEnd == std::string_view::npos)
            return false;
        // The tag includes both dollar signs, and a closed text holds it twice without overlap.
        // "$a$x$a$" has 7 characters and ends in its 3-character tag, so it is closed; "$$" alone
        // is shorter than 4 and counts as open.
        const std::string_view tag = body.substr(0, tagEnd + 1);
        return body.size() >= 2 * tag.size() && body.substr(body.size() - tag.size()) == tag;
    }
    const char close = body[0] == '[' ? ']' : body[0];
    return body.back() == close;
}

// Tests the type before the kind, so that the listed materialized views get their own text
// whatever their kind. Objects that match nothing give an empty text.
std::string typeText(const CatalogueObject::Step &step)
{
    if (kinds::isCatalog(step.type))
        return "CATALOG ID";
    if (kinds::isSchema(step.type))
        return "SCHEMA ID";
    switch (step.type) {
    case MaterializedView_DAMENG:
    case MaterializedView_ORA:
    case MaterializedView_PGSQL:
    case MaterializedView_SNOWFLAKE: return "MATERIALIZED VIEW ID";
    default: break;
    }
    switch (step.kind) {
    case KorIdentifierTable: return "TABLE ID";
    case KorIdentifierView: return "VIEW ID";
    case KorIdentifierField: return "COLUMN ID";
    default: return {};
    }
}

ParseIdentifier identifierOf(const SqlToken &token, const CatalogueObject &object)
{
    ParseIdentifier identifier;
    identifier.start = token.start;
    identifier.length = token.end - token.start;
    // The position is the token's, but the name is the catalogue's, which need not be spelled as
    // in the text.
    identifier.name = object.object().name;
    identifier.type = typeText(object.object());
    if (object.object().kind == KorIdentifierField)
        identifier.comment = dbtree::fieldComment(object.object().handle);
    for (const CatalogueObject::Step &step : object.path)
        identifier.path.push_back({step.name, typeText(step), step.handle});
    return identifier;
}

// The names of one statement, looked up with what the statement itself says
// (its tables and their aliases).
class StatementNames {
public:
    // Keeps a reference to statement and the bare target pointer, so both must outlive this
    // object.
    StatementNames(const ParsedStatement &statement, const void *target) : m_statement(statement), m_target(target) {}

    std::optional<ParseIdentifier> at(const std::vector<SqlToken> &tokens, std::size_t k)
    {
        const SqlToken &token = tokens[k];
        // In "s.t.c" the names s and t qualify what follows, while t has s and c has t as its
        // qualifier.
        const bool qualifies = k + 1 < tokens.size() && isSymbolToken(tokens[k + 1], '.');
        const SqlToken *qualifier = k >= 2 && isSymbolToken(tokens[k - 1], '.') && isNameToken(tokens[k - 2]) ? &tokens[k - 2]
                                                                                                     : nullptr;
        if (qualifier) {
            // True for c in "s.t.c". There t is itself qualified, so it is not read as a schema
            // with c as its relation; only a column will do.
            const bool schemaQualified =
                k >= 4 && isSymbolToken(tokens[k - 3], '.') && isNameToken(tokens[k - 4]) && !qualifies;
            // A column of an alias or table goes before a relation in a schema of the same name.
            if (const std::optional<CatalogueObject> relation = qualifiedRelation(qualifier->text)) {
                if (const auto field = IdentifierCache::findField(*relation, token.text))
                    return identifierOf(token, *field);
            }
            if (!schemaQualified) {
                if (const auto relation = IdentifierCache::findRelation(m_target, qualifier->text, token.text))
                    return identifierOf(token, *relation);
            }
            // A qualified name is not looked up again without its qualifier, as that could find an
            // unrelated object.
            return std::nullopt;
        }
        for (const TableReference &table : m_statement.tables) {
            // An alias hides tables and columns of the same name. One that merely repeats its
            // table's name is left to the next loop, which reports the table itself.
            if (!table.alias.empty() && sameSqlName(table.alias, token.text) && !sameSqlName(table.name, token.text)) {
                const std::optional<CatalogueObject> relation = relationOf(table);
                if (!relation)
                    return std::nullopt;
                // For "orders o" the token o gets the path of orders, but its own spelling as name
                // and ALIAS as type.
                ParseIdentifier alias = identifierOf(token, *relation);
                alias.name = token.text;
                alias.type = "ALIAS";
                alias.comment.clear();
                return alias;
            }
        }
        for (const TableReference &table : m_statement.tables) {
            if (!table.name.empty() && sameSqlName(table.name, token.text)) {
                if (const std::optional<CatalogueObject> relation = relationOf(table))
                    return identifierOf(token, *relation);
            }
        }
        // Before a dot, a name that matched no alias or table is tried as a schema only, never as
        // a column.
        if (qualifies) {
            if (const auto schema = IdentifierCache::findSchema(m_target, token.text))
                return identifierOf(token, *schema);
            return std::nullopt;
        }
        // The first table in statement order that has the column wins: if both tables of "FROM a,
        // b" have id, the one of a is reported.
        for (const TableReference &table : m_statement.tables) {
            const std::optional<CatalogueObject> relation = relationOf(table);
            if (!relation)
                continue;
            if (const auto field = IdentifierCache::findField(*relation, token.text))
                return identifierOf(token, *field);
        }
        return std::nullopt;
    }

private:
    // The relation that "name." stands for: an alias or a table of the
    // statement.
    std::optional<CatalogueObject> qualifiedRelation(const std::string &name)
    {
        // The aliases of all tables go before the table names: in "FROM a b, b c" the prefix "b."
        // stands for table a.
        for (const TableReference &table : m_statement.tables)
            if (!table.alias.empty() && sameSqlName(table.alias, name))
                return relationOf(table);
        for (const TableReference &table : m_statement.tables)
            if (!table.name.empty() && sameSqlName(table.name, name))
                return relationOf(table);
        return std::nullopt;
    }

    std::optional<CatalogueObject> relationOf(const TableReference &table)
    {
        if (table.name.empty())
            return std::nullopt;
        // The separator keeps pairs apart that would otherwise join to the same key, such as "a"
        // with "bc" and "ab" with "c".
        const std::string key = table.schema + '\x01' + table.name;
        const auto known = m_relations.find(key);
        if (known != m_relations.end())
            return known->second;
        // A failed look-up is stored too, as an empty optional, so a missing table is searched for
        // once per statement and not at each of its names.
        return m_relations[key] = IdentifierCache::findRelation(m_target, table.schema, table.name);
    }

    const ParsedStatement &m_statement;
    const void *m_target;
    std::map<std::string, std::optional<CatalogueObject>> m_relations;
};

void addIssue(ParseFacts &facts, const ParsedStatement &statement, std::size_t start, std::size_t length,
              std::string message)
{
    facts.issues.push_back({2, start, length, statement.start, statement.end - statement.start, std::move(message)});
}

void statementIssues(ParseFacts &facts, const ParsedStatement &statement, const std::string &text,
                     const std::vector<SqlToken> &tokens, std::size_t first, std::size_t last)
{
    // Used as a stack of the "(" still unclosed, with pointers into tokens. In "((a)" the only ")"
    // takes off the inner bracket, and the outer one is reported after the loop.
    std::vector<const SqlToken *> open;
    for (std::size_t k = first; k < last; ++k) {
        const SqlToken &token = tokens[k];
        if ((token.kind == SqlToken::Literal || token.kind == SqlToken::QuotedName) && token.end >= text.size() &&
            !isClosed(std::string_view(text).substr(token.start, token.end - token.start)))
            addIssue(facts, statement, token.start, token.end - token.start, "Unterminated quoted text");
        else if (isSymbolToken(token, '('))
            open.push_back(&token);
        else if (isSymbolToken(token, ')') && open.empty())
            addIssue(facts, statement, token.start, 1, "Unmatched \")\"");
        else if (isSymbolToken(token, ')'))
            open.pop_back();
    }
    for (const SqlToken *token : open)
        addIssue(facts, statement, token->start, 1, "Missing \")\" for this \"(\"");
}

} // namespace

ParseFacts parseFacts(const StatementParser &parser, const ParseResult &result, const void *target)
{
    ParseFacts facts;
    const std::vector<SqlToken> tokens = parser.tokenize(result.text);
    std::size_t k = 0;
    for (const ParsedStatement &statement : result.statements) {
        const std::size_t first = k;
        // k runs on across the statements, which must therefore come in text order. A token that
        // starts at or after statement.end is left for the next one, so the tokens from first up
        // to but not including k belong here.
        while (k < tokens.size() && tokens[k].start < statement.end)
            ++k;
        statementIssues(facts, statement, result.text, tokens, first, k);
        // Without a target there is nothing to look names up in, but the issues are recorded and k
        // has already moved on.
        if (!target)
            continue;
        // Made anew for each statement, so that aliases do not carry over into the next.
        StatementNames names(statement, target);
        for (std::size_t at = first; at < k; ++at)
            if (isNameToken(tokens[at]))
                if (std::optional<ParseIdentifier> identifier = names.at(tokens, at))
                    facts.identifiers.push_back(std::move(*identifier));
    }
    return facts;
}

} // namespace korlib
