#include "ColumnOwners.h"

#include "Engine.h"
#include "QueryFormatter.h"
#include "SqlLexer.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace wyse {

namespace {

// The name a SELECT column gives its output: the alias, else the field's
// name; empty for an expression without alias and for "*".
std::string outputName(const Component *c)
{
    const auto *column = static_cast<const ColumnBase *>(c);
    if (!column->alias.empty())
        return column->alias;
    if (c->kind == QBKindFieldColumn && !static_cast<const FieldColumn *>(c)->isWildcard)
        return static_cast<const FieldColumn *>(c)->fieldName;
    return {};
}

} // namespace

bool SourceLacksColumn(const Component *source, const std::string &field)
{
    if (source->kind == QBKindObjectSource) {
        auto *candidate = static_cast<Candidate *>(static_cast<const ObjectSource *>(source)->liveCandidate());
        if (!candidate || !candidate->childrenLoaded)
            return false;
        return std::none_of(candidate->children.begin(), candidate->children.end(), [&](Component *child) {
            return NamesEqual(static_cast<Candidate *>(child)->name, field);
        });
    }
    if (source->kind == QBKindSubquerySource) {
        const auto *subquery = static_cast<const SubquerySource *>(source);
        const Statement *inner = subquery->statement;
        if (!inner)
            return false;
        const StringVector &renamed = subquery->columnNames;
        if (std::any_of(renamed.begin(), renamed.end(), [&](const std::string &n) { return NamesEqual(n, field); }))
            return false;
        const ComponentVector &columns = *inner->selectList.columns;
        for (std::size_t i = std::min(renamed.size(), columns.size()); i < columns.size(); ++i) {
            const Component *c = columns[i];
            const std::string name = outputName(c);
            if (name.empty() || NamesEqual(name, field))
                return false;
        }
        return true;
    }
    return false;
}

bool SourceHasColumn(const Component *source, const std::string &field)
{
    if (source->kind == QBKindObjectSource) {
        auto *candidate = static_cast<Candidate *>(static_cast<const ObjectSource *>(source)->liveCandidate());
        return candidate && candidate->childrenLoaded &&
               std::any_of(candidate->children.begin(), candidate->children.end(), [&](Component *child) {
                   return NamesEqual(static_cast<Candidate *>(child)->name, field);
               });
    }
    if (source->kind == QBKindSubquerySource) {
        const auto *subquery = static_cast<const SubquerySource *>(source);
        const StringVector &renamed = subquery->columnNames;
        if (std::any_of(renamed.begin(), renamed.end(), [&](const std::string &n) { return NamesEqual(n, field); }))
            return true;
        if (!subquery->statement)
            return false;
        const ComponentVector &columns = *subquery->statement->selectList.columns;
        for (std::size_t i = std::min(renamed.size(), columns.size()); i < columns.size(); ++i)
            if (NamesEqual(outputName(columns[i]), field))
                return true;
    }
    return false;
}

namespace {

// Words that stand in expressions without naming a column: operators,
// the parts of CASE, window and other special forms, and values.
bool isExpressionWord(const std::string &upper)
{
    static const char *const words[] = {
        "ALL", "AND", "ANY", "AS", "ASC", "BETWEEN", "BOTH", "BY", "CASE", "COLLATE", "CURRENT", "CURRENT_DATE",
        "CURRENT_SCHEMA", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "DEFAULT", "DESC", "DISTINCT", "DIV",
        "ELSE", "END", "ESCAPE", "EXCLUDE", "EXISTS", "FALSE", "FILTER", "FIRST", "FOLLOWING", "FOR", "FROM",
        "GROUP", "GROUPS", "ILIKE", "IN", "INTERVAL", "IS", "LAST", "LEADING", "LIKE", "LOCALTIME", "LOCALTIMESTAMP",
        "MOD", "NOT", "NULL", "NULLS", "OR", "ORDER", "OTHERS", "OVER", "PARTITION", "PLACING", "PRECEDING", "RANGE",
        "REGEXP", "RLIKE", "ROW", "ROWS", "SELECT", "SESSION_USER", "SIMILAR", "SOME", "THEN", "TIES", "TO",
        "TRAILING", "TRUE", "UNBOUNDED", "UNKNOWN", "USER", "WHEN", "WHERE", "WITHIN", "XOR"};
    return std::any_of(std::begin(words), std::end(words), [&](const char *w) { return upper == w; });
}

// Whether the token ends an operand, so that a name right after it is an
// alias, a unit or a keyword of a special form rather than a column.
bool endsOperand(const Token &t)
{
    return t.type == TokenType::QuotedName || t.type == TokenType::Number || t.type == TokenType::String ||
           t.type == TokenType::Parameter || t.isSymbol(")") || t.isSymbol("]") ||
           (t.type == TokenType::Word && !isExpressionWord(t.value));
}

// The expression's text with each name that is a column of the statement's
// sources written with the qualifier ownerOf gives it (empty: left as it
// is). Only a lone name in the place of an operand counts: not a function's
// name, a part of a qualified name, a type name after AS or "::", a word of
// the language, or anything inside a subquery. A text that does not split
// into tokens stays as it is.
std::string qualifyNames(const std::string &text, std::int32_t databaseType,
                         const std::function<std::string(const std::string &)> &ownerOf)
{
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(text, databaseType, tokens, error) || tokens.empty())
        return text;
    std::string out;
    std::size_t copied = 0;
    bool changed = false;
    int depth = 0;
    int typeDepth = -1; // after AS: the type name, up to the bracket that closes
    const Token none;
    for (std::size_t i = 0; i < tokens.size() && tokens[i].type != TokenType::End; ++i) {
        const Token &t = tokens[i];
        const Token &before = i > 0 ? tokens[i - 1] : none;
        const Token &after = tokens[i + 1 < tokens.size() ? i + 1 : i];
        if (t.isSymbol("(") && after.isWord("SELECT")) {
            // A subquery's names are its own sources' business.
            int inner = 0;
            for (; i < tokens.size() && tokens[i].type != TokenType::End; ++i) {
                if (tokens[i].isSymbol("("))
                    ++inner;
                else if (tokens[i].isSymbol(")") && --inner == 0)
                    break;
            }
            if (i >= tokens.size() || tokens[i].type == TokenType::End)
                break;
            continue;
        }
        if (t.isSymbol("(")) {
            ++depth;
            continue;
        }
        if (t.isSymbol(")")) {
            if (--depth < typeDepth)
                typeDepth = -1;
            continue;
        }
        if (t.isWord("AS")) {
            typeDepth = depth;
            continue;
        }
        if (typeDepth >= 0 || (t.type != TokenType::Word && t.type != TokenType::QuotedName))
            continue;
        if (before.isSymbol(".") || after.isSymbol(".") || after.isSymbol("(") || after.type == TokenType::String ||
            before.isSymbol("::") || before.isWord("COLLATE") || before.isWord("OVER") || endsOperand(before))
            continue;
        if (t.type == TokenType::Word && isExpressionWord(t.value))
            continue;
        // EXTRACT(YEAR FROM d): the first word names a part of the date.
        if (before.isSymbol("(") && i >= 2 && tokens[i - 2].isWord("EXTRACT"))
            continue;
        const std::string name =
            t.type == TokenType::Word ? text.substr(std::size_t(t.start), std::size_t(t.end - t.start)) : t.value;
        const std::string qualifier = ownerOf(name);
        if (qualifier.empty())
            continue;
        out.append(text, copied, std::size_t(t.start) - copied);
        out += qualifier + '.';
        copied = std::size_t(t.start);
        changed = true;
    }
    if (!changed)
        return text;
    out.append(text, copied, std::string::npos);
    return out;
}

} // namespace

bool QualifyBeforeNewSource(Statement &statement, std::int32_t databaseType, std::int32_t databaseVersion)
{
    bool qualified = false;
    ComponentVector all;
    CollectSources(*statement.from.items, all);
    ComponentVector owners;
    // A subquery without alias cannot qualify anything.
    for (Component *c : all)
        if (c->kind == QBKindObjectSource ||
            (c->kind == QBKindSubquerySource && !static_cast<Source *>(c)->alias.empty()))
            owners.push_back(c);
    if (owners.empty())
        return false;
    auto isSelectAlias = [&](const std::string &name) {
        const ComponentVector &select = *statement.selectList.columns;
        return std::any_of(select.begin(), select.end(), [&](const Component *c) {
            return AliasRenames(c) && NamesEqual(static_cast<const ColumnBase *>(c)->alias, name);
        });
    };
    // The source a name of the place belongs to: the only source there is,
    // unless it is known to lack the name; else the only one known to have
    // it. A GROUP BY, ORDER BY or HAVING name that is a SELECT alias names
    // that column instead.
    auto ownerOf = [&](const std::string &name, ColumnPlace place) -> Component * {
        if ((place == ColumnPlace::GroupBy || place == ColumnPlace::OrderBy || place == ColumnPlace::Having) &&
            isSelectAlias(name))
            return nullptr;
        if (owners.size() == 1)
            return SourceLacksColumn(owners.front(), name) ? nullptr : owners.front();
        Component *owner = nullptr;
        for (Component *source : owners)
            if (SourceHasColumn(source, name)) {
                if (owner)
                    return nullptr; // already ambiguous: the user's to settle
                owner = source;
            }
        return owner;
    };
    ForEachFieldColumn(statement, [&](FieldColumn &column, ColumnPlace place) {
        if (place == ColumnPlace::UsingName || column.parentRef || !column.qualifiers->empty() || column.isWildcard ||
            column.referencedColumn || column.lostColumn || column.fieldName.empty())
            return;
        Component *owner = ownerOf(column.fieldName, place);
        column.parentRef = owner;
        qualified = qualified || owner;
    });
    const QueryFormatter formatter(databaseType, databaseVersion);
    ForEachExpressionText(statement, [&](AnyExpressionColumn &column, ColumnPlace place) {
        if (place == ColumnPlace::UsingName)
            return;
        std::string written = qualifyNames(column.expression, databaseType, [&](const std::string &name) {
            const Component *owner = ownerOf(name, place);
            return owner ? formatter.sourceQualifier(static_cast<const Source *>(owner)) : std::string();
        });
        if (written != column.expression) {
            column.expression = std::move(written);
            qualified = true;
        }
    });
    return qualified;
}

} // namespace wyse
