/*
 * Cuts SQL text into flat tokens and works from those alone, without building a syntax tree. A
 * parse closes a statement at each semicolon token and scans its tokens for table references; the
 * result keeps a copy of the text. Completion then runs in two steps: placeAt picks the statement
 * under the cursor and tokenizes it again up to the cursor only, and suggestions turns that place
 * into names through the caller's name source. The parser object holds just the connection type
 * and its scanning rules, both set at construction, and its other methods are const.
 */
#include "StatementParser.h"

#include "KorIdentifierCache.h"
#include "KorInterface.h"
#include "operations/SqlStatements.h"
#include "sqldialect/SqlDialect.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace korlib {

using namespace libkorInterface;

// Compares byte by byte under the current C locale. The casts matter because tolower is undefined
// for negative char values.
bool sameSqlName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isSymbolToken(const SqlToken &token, char symbol)
{
    return token.kind == SqlToken::Symbol && token.text.size() == 1 && token.text[0] == symbol;
}

namespace {

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Words after a table name that are no alias.
bool endsTableName(const std::string &word)
{
    // Without SET here, "UPDATE t SET x = 1" would record SET as the alias of t; isName relies on
    // this list for table names and aliases alike.
    static const std::set<std::string> words = {
        "WHERE", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "ON", "USING",
        "GROUP", "ORDER", "HAVING", "LIMIT", "OFFSET", "UNION", "EXCEPT", "INTERSECT", "SET", "VALUES",
        "SELECT", "WINDOW", "RETURNING", "FROM", "WITH", "FOR", "LATERAL", "DEFAULT", "STRAIGHT_JOIN",
        "FETCH", "QUALIFY", "INDEXED", "NOT", "FORCE", "USE", "IGNORE", "PARTITION", "TABLESAMPLE"};
    return words.count(upper(word)) != 0;
}

bool opensTableList(const std::string &word)
{
    static const std::set<std::string> words = {"FROM", "JOIN", "UPDATE", "INTO", "TABLE", "STRAIGHT_JOIN"};
    return words.count(upper(word)) != 0;
}

// Clause words that end a FROM list when met walking back.
bool isClauseWord(const std::string &word)
{
    // BY is listed so that in "FROM t ORDER BY a, " the walk back stops there and does not reach
    // FROM.
    static const std::set<std::string> words = {"SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "SET",
                                                "VALUES", "ON", "USING", "LIMIT", "UNION", "RETURNING", "BY"};
    return words.count(upper(word)) != 0;
}

bool isName(const SqlToken &token)
{
    // A quoted name passes even when it spells a keyword: tokenize strips the quotes, and only the
    // kind still tells "order" in quotes from the clause.
    return token.kind == SqlToken::QuotedName || (token.kind == SqlToken::Word && !endsTableName(token.text));
}

// The text of a quoted piece without its quotes, doubled closing quotes
// single again.
std::string unquoted(std::string_view piece)
{
    // A lone quote character yields an empty name; an empty piece comes back unchanged.
    if (piece.size() < 2)
        return std::string(piece.size() == 1 ? std::string_view() : piece);
    const char open = piece.front();
    const char close = open == '[' ? ']' : open;
    std::string_view inner = piece.substr(1);
    // The closing quote may be absent when the text ends inside the name, so it is removed only if
    // present.
    if (!inner.empty() && inner.back() == close)
        inner.remove_suffix(1);
    std::string result;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        result.push_back(inner[i]);
        // Skips the second of a doubled closing quote: the inner text a""b gives a"b.
        if (inner[i] == close && i + 1 < inner.size() && inner[i + 1] == close)
            ++i;
    }
    return result;
}

// The table references of one statement's tokens.
std::vector<TableReference> tableReferences(const std::vector<SqlToken> &tokens)
{
    std::vector<TableReference> tables;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        // The outer scan moves one token at a time, whatever the inner loop has consumed through
        // its own index. In "FROM (SELECT * FROM t) s" the first FROM records alias s with no
        // name, and the scan later meets the inner FROM and records t.
        if (tokens[k].kind != SqlToken::Word || !opensTableList(tokens[k].text))
            continue;
        // Only FROM goes on to another reference after a comma; the other opening words read one
        // reference and stop.
        const bool fromList = upper(tokens[k].text) == "FROM";
        std::size_t at = k + 1;
        while (at < tokens.size()) {
            TableReference reference;
            if (isSymbolToken(tokens[at], '(')) {
                // Skips a parenthesised group, nested ones included, to just past its matching
                // parenthesis. If it is never closed, the index runs to the end and no reference
                // is recorded here.
                int depth = 0;
                for (; at < tokens.size(); ++at) {
                    if (isSymbolToken(tokens[at], '('))
                        ++depth;
                    else if (isSymbolToken(tokens[at], ')') && --depth == 0) {
                        ++at;
                        break;
                    }
                }
            } else if (isName(tokens[at])) {
                std::vector<std::string> parts{tokens[at].text};
                ++at;
                while (at + 1 < tokens.size() && isSymbolToken(tokens[at], '.') && isName(tokens[at + 1])) {
                    parts.push_back(tokens[at + 1].text);
                    at += 2;
                }
                // "schema." still being written names no table yet.
                if (at < tokens.size() && isSymbolToken(tokens[at], '.'))
                    break;
                // Only the last two parts are kept: a.b.c gives name c and schema b.
                reference.name = parts.back();
                if (parts.size() >= 2)
                    reference.schema = parts[parts.size() - 2];
            } else {
                break;
            }
            // AS is not among the words that end a table name, so unless it is passed over here it
            // would itself be taken as the alias.
            if (at < tokens.size() && tokens[at].kind == SqlToken::Word && upper(tokens[at].text) == "AS")
                ++at;
            if (at < tokens.size() && isName(tokens[at]) && !isSymbolToken(tokens[at], ',')) {
                reference.alias = tokens[at].text;
                ++at;
            }
            // A parenthesised group without an alias leaves both fields empty and adds nothing.
            if (!reference.name.empty() || !reference.alias.empty())
                tables.push_back(reference);
            if (fromList && at < tokens.size() && isSymbolToken(tokens[at], ',')) {
                ++at;
                continue;
            }
            break;
        }
    }
    return tables;
}

} // namespace

StatementParser::StatementParser(std::uint32_t connType) : m_connType(connType), m_rules(sqlRulesOf(connType)) {}

// The constructor does not make this check, so callers ask here first.
bool StatementParser::readsScriptsOf(std::uint32_t connType)
{
    switch (connType) {
    case ccMYSQL:
    case ccPGSQL:
    case ccORA:
    case ccSQLITE:
    case ccMSSQL:
    case ccMARIADB:
    case ccSNOWFLAKE:
    case ccDAMENG: return true;
    default: return false;
    }
}

std::vector<SqlToken> StatementParser::tokenize(std::string_view text) const
{
    std::vector<SqlToken> tokens;
    const bool mysql = m_connType == ccMYSQL || m_connType == ccMARIADB;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (zsql::isBlank(c)) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        const bool afterWord = i > 0 && zsql::isWordChar(text[i - 1]);
        const zsql::Piece piece = zsql::pieceAt(text, i, afterWord, m_rules, end);
        if (piece == zsql::Piece::LineComment || piece == zsql::Piece::BlockComment ||
            piece == zsql::Piece::RunComment) {
            i = std::max(end, i + 1);
            continue;
        }
        SqlToken token;
        token.start = i;
        if (piece == zsql::Piece::Quoted) {
            end = std::max(end, i + 1);
            const std::string_view body = text.substr(i, end - i);
            // Double quotes enclose a string for MySQL and MariaDB and a name for the other types.
            // Literals keep their quotes in the text, names lose them, and the offsets span the
            // quotes in both cases.
            const bool literal = c == '\'' || c == '$' || (c == '"' && mysql);
            token.kind = literal ? SqlToken::Literal : SqlToken::QuotedName;
            token.text = literal ? std::string(body) : unquoted(body);
            token.end = end;
            tokens.push_back(std::move(token));
            i = end;
            continue;
        }
        if (zsql::isWordChar(c)) {
            std::size_t j = i;
            // A run counts as a number only if all of it is digits: 12 is a Number, 12a a Word,
            // and 1.5 becomes Number, Symbol, Number.
            bool digits = true;
            while (j < text.size() && zsql::isWordChar(text[j])) {
                digits = digits && std::isdigit(static_cast<unsigned char>(text[j]));
                ++j;
            }
            token.kind = digits ? SqlToken::Number : SqlToken::Word;
            token.text = std::string(text.substr(i, j - i));
            token.end = j;
            tokens.push_back(std::move(token));
            i = j;
            continue;
        }
        token.kind = SqlToken::Symbol;
        // Each symbol is one byte, so an operator such as >= gives two tokens.
        token.text = std::string(1, c);
        token.end = i + 1;
        tokens.push_back(std::move(token));
        ++i;
    }
    return tokens;
}

ParseResult StatementParser::parse(std::string_view text, const std::atomic<bool> *stop) const
{
    ParseResult result;
    result.text = std::string(text);
    const auto stopped = [&] {
        // The flag guards no other data, so a relaxed load is enough. It is polled at each
        // delimiter and before the final statement, after tokenize has run in full.
        if (stop && stop->load(std::memory_order_relaxed))
            result.aborted = true;
        return result.aborted;
    };
    const std::vector<SqlToken> tokens = tokenize(text);
    std::size_t first = 0;
    std::size_t start = 0;
    // Takes a token index and a byte offset: the delimiter token stays out of the table scan, yet
    // its bytes belong to the statement. "a;b" gives the ranges 0 to 2 and 2 to 3.
    auto close = [&](std::size_t last, std::size_t end) {
        ParsedStatement statement;
        statement.start = start;
        statement.end = end;
        statement.tables = tableReferences(std::vector<SqlToken>(tokens.begin() + long(first), tokens.begin() + long(last)));
        result.statements.push_back(std::move(statement));
    };
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if (isSymbolToken(tokens[k], ';')) {
            if (stopped())
                return result;
            close(k, tokens[k].end);
            first = k + 1;
            start = tokens[k].end;
        }
    // Runs even when nothing follows the last delimiter, so a parse that was not stopped has at
    // least one statement, and its last one is open-ended. parseFrom depends on that.
    if (!stopped())
        close(tokens.size(), text.size());
    return result;
}

ParseResult StatementParser::parseFrom(const ParseResult &previous, std::string_view text, std::size_t changedFrom,
                                       const std::atomic<bool> *stop) const
{
    changedFrom = std::min({changedFrom, text.size(), previous.text.size()});
    // The caller's claim about the common prefix is verified; if it does not hold, the whole text
    // is parsed.
    if (std::string_view(previous.text).substr(0, changedFrom) != text.substr(0, changedFrom))
        return parse(text, stop);
    std::size_t kept = 0;
    std::size_t resume = 0;
    // The last statement runs to the end of the text without a delimiter:
    // whatever follows the change may still belong to it.
    for (std::size_t k = 0; k + 1 < previous.statements.size() && previous.statements[k].end <= changedFrom; ++k) {
        // With "a;b;c" changed from offset 3, the first statement ends at 2 and is kept, the
        // second ends at 4 and is not, so reading resumes at 2.
        kept = k + 1;
        resume = previous.statements[k].end;
    }
    if (kept == 0)
        return parse(text, stop);
    ParseResult rest = parse(text.substr(resume), stop);
    ParseResult result;
    result.text = std::string(text);
    result.aborted = rest.aborted;
    result.statements.assign(previous.statements.begin(), previous.statements.begin() + long(kept));
    for (ParsedStatement &statement : rest.statements) {
        // The rest was parsed as a text of its own, so its offsets count from resume and must be
        // shifted.
        statement.start += resume;
        statement.end += resume;
        result.statements.push_back(std::move(statement));
    }
    return result;
}

bool StatementParser::containsCreate(std::string_view text) const
{
    bool statementStart = true;
    for (const SqlToken &token : tokenize(text)) {
        // The token must be an unquoted word at a statement's start: "(CREATE" counts, "EXPLAIN
        // CREATE" does not.
        if (statementStart && token.kind == SqlToken::Word && upper(token.text) == "CREATE")
            return true;
        // A statement may open with parentheses; anything else ends its start.
        if (!isSymbolToken(token, '('))
            statementStart = isSymbolToken(token, ';');
    }
    return false;
}

CompletionPlace StatementParser::placeAt(const ParseResult &result, std::size_t position) const
{
    CompletionPlace place;
    position = std::min(position, result.text.size());
    const ParsedStatement *statement = nullptr;
    // Statements are in ascending order, so the last match wins; a cursor right after a semicolon
    // belongs to the next statement.
    for (const ParsedStatement &candidate : result.statements)
        if (candidate.start <= position)
            statement = &candidate;
    if (!statement)
        return place;
    // These include tables named after the cursor, so "SELECT | FROM t" can offer the columns of
    // t.
    place.tables = statement->tables;
    std::vector<SqlToken> tokens =
        tokenize(std::string_view(result.text).substr(statement->start, position - statement->start));
    // The word being typed is not part of the place.
    const std::size_t length = position - statement->start;
    // Only a token touching the cursor is dropped: "FROM|" loses FROM and stays Anything, while
    // "FROM |" keeps it and asks for tables.
    if (!tokens.empty() && tokens.back().end == length &&
        (tokens.back().kind == SqlToken::Word || tokens.back().kind == SqlToken::QuotedName ||
         tokens.back().kind == SqlToken::Number))
        tokens.pop_back();
    if (tokens.empty())
        return place;
    const SqlToken &last = tokens.back();
    if (isSymbolToken(last, '.')) {
        if (tokens.size() < 2 || (tokens[tokens.size() - 2].kind != SqlToken::Word &&
                                  tokens[tokens.size() - 2].kind != SqlToken::QuotedName))
            return place;
        const std::string qualifier = tokens[tokens.size() - 2].text;
        // For "s.t." the four tokens from the end are s, dot, t, dot, so schema and table are both
        // known without consulting the statement's tables.
        if (tokens.size() >= 4 && isSymbolToken(tokens[tokens.size() - 3], '.')) {
            place.kind = CompletionPlace::Columns;
            place.tables = {TableReference{tokens[tokens.size() - 4].text, qualifier, {}}};
            return place;
        }
        // With "FROM orders o", both "o." and "orders." lead to the same reference. A qualifier
        // that matches neither an alias nor a name is taken as a schema.
        for (const TableReference &table : statement->tables)
            if ((!table.alias.empty() && sameSqlName(table.alias, qualifier)) ||
                (!table.name.empty() && sameSqlName(table.name, qualifier))) {
                place.kind = CompletionPlace::Columns;
                place.tables = {table};
                return place;
            }
        place.kind = CompletionPlace::SchemaObjects;
        place.schema = qualifier;
        place.tables.clear();
        return place;
    }
    if (last.kind == SqlToken::Word && opensTableList(last.text)) {
        place.kind = CompletionPlace::Tables;
        return place;
    }
    if (isSymbolToken(last, ',')) {
        // Walking back, closed groups are skipped because their words lie at a depth above 0. An
        // unmatched opening parenthesis takes the depth to -1, so in "FROM t WHERE f(a, " the
        // outer words no longer count and the place stays Anything.
        int depth = 0;
        for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
            if (isSymbolToken(*it, ')'))
                ++depth;
            else if (isSymbolToken(*it, '('))
                --depth;
            else if (depth == 0 && it->kind == SqlToken::Word && isClauseWord(it->text)) {
                if (upper(it->text) == "FROM")
                    place.kind = CompletionPlace::Tables;
                break;
            }
        }
    }
    return place;
}

std::string StatementParser::writtenName(const std::string &name) const
{
    bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    // PostgreSQL folds unquoted names to lower case, so Orders needs quotes there to keep its
    // capital.
    const bool foldsToLower = m_connType == ccPGSQL;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '_') || (foldsToLower && std::isupper(u)))
            plain = false;
    }
    if (plain)
        return name;
    if (const sql::SqlDialect *dialect = sql::dialectFor(m_connType))
        return dialect->quoteIdentifier(name);
    // Used when no dialect is registered for the type: double quotes, with those inside the name
    // doubled.
    std::string quoted = "\"";
    for (char c : name) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    return quoted + '"';
}

std::vector<SqlSuggestion> StatementParser::suggestions(const CompletionPlace &place, const NameSource &names) const
{
    std::vector<SqlSuggestion> list;
    auto add = [&](std::int32_t wordType, const std::string &name, const std::string &parent,
                   const std::string &comment) {
        list.push_back({wordType, name, writtenName(name), {}, parent, comment});
    };
    auto addObjects = [&](const std::string &schema) {
        for (const auto &[name, parent] : names(KorIdentifierTable, schema, {}))
            add(12, name, parent, "Table " + (parent.empty() ? name : parent + "." + name));
        for (const auto &[name, parent] : names(KorIdentifierView, schema, {}))
            add(15, name, parent, "View " + (parent.empty() ? name : parent + "." + name));
    };
    auto addColumns = [&](const TableReference &table) {
        // A derived table has no name to look its columns up by.
        if (table.name.empty())
            return;
        for (const auto &[name, parent] : names(KorIdentifierField, table.name, table.schema))
            add(13, name, parent.empty() ? table.name : parent,
                "Column of " + (table.schema.empty() ? table.name : table.schema + "." + table.name));
    };
    switch (place.kind) {
    case CompletionPlace::Tables:
        addObjects({});
        for (const auto &[name, parent] : names(KorIdentifierSchema, {}, {}))
            add(11, name, parent, "Schema " + name);
        break;
    case CompletionPlace::SchemaObjects: addObjects(place.schema); break;
    case CompletionPlace::Columns:
        for (const TableReference &table : place.tables)
            addColumns(table);
        break;
    case CompletionPlace::Anything:
        for (const TableReference &table : place.tables) {
            addColumns(table);
            // An alias stands in for the table's name, so "FROM orders o" offers o, listed after
            // the columns of orders.
            const std::string shown = table.alias.empty() ? table.name : table.alias;
            if (!shown.empty())
                list.push_back({14, shown, writtenName(shown), {}, table.schema,
                                table.alias.empty() ? "Table " + table.name
                                                    : "Alias of " + (table.name.empty() ? std::string("a subquery")
                                                                                        : table.name)});
        }
        break;
    }
    return list;
}

} // namespace korlib
