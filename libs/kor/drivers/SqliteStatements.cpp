#include "SqliteStatements.h"

#include <sqlite3.h>

#include <cctype>
#include <vector>

namespace korlib::drivers::sqlite {

namespace {

struct Token {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool word = false; // a bare word (keyword or identifier)
};

bool isWordByte(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// The next token at or after pos, skipping blanks and comments; nullopt at
// the end or on an unterminated quote or comment.
std::optional<Token> nextToken(std::string_view sql, std::size_t pos)
{
    for (;;) {
        while (pos < sql.size() && std::isspace(static_cast<unsigned char>(sql[pos])))
            ++pos;
        if (sql.substr(pos, 2) == "--") {
            pos = sql.find('\n', pos);
            if (pos == std::string_view::npos)
                return std::nullopt;
            continue;
        }
        if (sql.substr(pos, 2) == "/*") {
            pos = sql.find("*/", pos + 2);
            if (pos == std::string_view::npos)
                return std::nullopt;
            pos += 2;
            continue;
        }
        break;
    }
    if (pos >= sql.size())
        return std::nullopt;
    const char c = sql[pos];
    if (c == '"' || c == '`' || c == '\'' || c == '[') {
        const char close = c == '[' ? ']' : c;
        std::size_t end = pos + 1;
        for (;;) {
            end = sql.find(close, end);
            if (end == std::string_view::npos)
                return std::nullopt;
            if (close != ']' && end + 1 < sql.size() && sql[end + 1] == close) {
                end += 2; // a doubled quote inside
                continue;
            }
            return Token{pos, end + 1, false};
        }
    }
    if (isWordByte(static_cast<unsigned char>(c))) {
        std::size_t end = pos;
        while (end < sql.size() && isWordByte(static_cast<unsigned char>(sql[end])))
            ++end;
        return Token{pos, end, true};
    }
    return Token{pos, pos + 1, false};
}

bool isKeyword(std::string_view sql, const Token &token, std::string_view keyword)
{
    if (!token.word || token.end - token.begin != keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(sql[token.begin + i])) != keyword[i])
            return false;
    }
    return true;
}

bool isSymbol(std::string_view sql, const Token &token, char symbol)
{
    return !token.word && token.end == token.begin + 1 && sql[token.begin] == symbol;
}

// A name as written, its quotes taken off and doubled quotes made single.
std::string unquoted(std::string_view text)
{
    if (text.empty())
        return {};
    const char open = text.front();
    if (open != '"' && open != '`' && open != '\'' && open != '[')
        return std::string(text);
    const char close = open == '[' ? ']' : open;
    std::string name;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        name += text[i];
        if (close != ']' && text[i] == close && i + 2 < text.size() && text[i + 1] == close)
            ++i;
    }
    return name;
}

} // namespace

namespace {

// The bracket that opens the definitions of a CREATE TABLE statement;
// nullopt for a CREATE TABLE ... AS SELECT (none before its AS) or any
// other statement.
std::optional<Token> definitionsBracket(std::string_view sql)
{
    auto token = nextToken(sql, 0);
    if (!token || !isKeyword(sql, *token, "CREATE"))
        return std::nullopt;
    while (token && !isSymbol(sql, *token, '(')) {
        if (isKeyword(sql, *token, "AS"))
            return std::nullopt;
        token = nextToken(sql, token->end);
    }
    return token;
}

// The text between the bracket open and its match, without leading blanks,
// and the closing bracket; nullopt when the bracket is not closed.
std::optional<std::pair<std::string, Token>> bracketed(std::string_view sql, const Token &open)
{
    int level = 1;
    auto inner = nextToken(sql, open.end);
    std::size_t end = open.end;
    for (; inner; inner = nextToken(sql, inner->end)) {
        if (isSymbol(sql, *inner, '('))
            ++level;
        else if (isSymbol(sql, *inner, ')') && --level == 0)
            break;
        end = inner->end;
    }
    if (!inner)
        return std::nullopt;
    std::string_view text = sql.substr(open.end, end - open.end);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return std::pair{std::string(text), *inner};
}

// Walks the tokens of a CREATE TABLE statement's definitions at their own
// level (what stands in brackets inside them is passed over), commas
// included. visit answers the token to go on after, so that it can take
// more tokens itself, or nullopt to stop.
template <class Visit> void walkDefinitions(std::string_view sql, Visit visit)
{
    auto token = definitionsBracket(sql);
    if (!token)
        return;
    int depth = 1;
    for (token = nextToken(sql, token->end); token && depth > 0; token = nextToken(sql, token->end)) {
        if (isSymbol(sql, *token, '(')) {
            ++depth;
            continue;
        }
        if (isSymbol(sql, *token, ')')) {
            --depth;
            continue;
        }
        // The step after a stop would read the end of no token.
        if (depth == 1 && !(token = visit(*token)))
            return;
    }
}

} // namespace

std::map<std::string, std::string> generatedColumnExpressions(std::string_view sql)
{
    // Each definition starts with the column's name (or a table
    // constraint's keyword), and a generated one holds AS followed by a
    // bracket at its own level.
    std::map<std::string, std::string> expressions;
    bool atStart = true;
    std::string column;
    walkDefinitions(sql, [&](const Token &token) -> std::optional<Token> {
        if (isSymbol(sql, token, ',')) {
            atStart = true;
            return token;
        }
        if (atStart) {
            column = unquoted(sql.substr(token.begin, token.end - token.begin));
            atStart = false;
            return token;
        }
        const auto open = isKeyword(sql, token, "AS") ? nextToken(sql, token.end) : std::nullopt;
        if (!open || !isSymbol(sql, *open, '('))
            return token;
        auto inside = bracketed(sql, *open);
        if (!inside)
            return std::nullopt;
        expressions[column] = std::move(inside->first);
        return inside->second;
    });
    return expressions;
}

std::vector<CheckConstraint> checkConstraints(std::string_view sql)
{
    // A CONSTRAINT name holds until the definition, or the check it names,
    // ends.
    std::vector<CheckConstraint> checks;
    std::string pendingName;
    walkDefinitions(sql, [&](const Token &token) -> std::optional<Token> {
        if (isSymbol(sql, token, ',')) {
            pendingName.clear();
            return token;
        }
        if (isKeyword(sql, token, "CONSTRAINT")) {
            const auto name = nextToken(sql, token.end);
            if (!name)
                return std::nullopt;
            pendingName = unquoted(sql.substr(name->begin, name->end - name->begin));
            return name;
        }
        const auto open = isKeyword(sql, token, "CHECK") ? nextToken(sql, token.end) : std::nullopt;
        if (!open || !isSymbol(sql, *open, '('))
            return token;
        auto inside = bracketed(sql, *open);
        if (!inside)
            return std::nullopt;
        checks.push_back({pendingName, std::move(inside->first)});
        pendingName.clear();
        return inside->second;
    });
    return checks;
}

std::vector<std::string> triggerUpdateColumns(std::string_view sql)
{
    std::vector<std::string> columns;
    auto token = nextToken(sql, 0);
    // The event comes before ON; OF follows UPDATE only in an update trigger.
    bool afterUpdate = false;
    for (; token && !isKeyword(sql, *token, "ON"); token = nextToken(sql, token->end)) {
        if (isKeyword(sql, *token, "UPDATE")) {
            afterUpdate = true;
            continue;
        }
        if (afterUpdate && isKeyword(sql, *token, "OF")) {
            for (token = nextToken(sql, token->end); token && !isKeyword(sql, *token, "ON");
                 token = nextToken(sql, token->end)) {
                if (!isSymbol(sql, *token, ','))
                    columns.push_back(unquoted(sql.substr(token->begin, token->end - token->begin)));
            }
            return columns;
        }
        afterUpdate = false;
    }
    return columns;
}

std::optional<std::string> quoteIdentifier(std::string_view name)
{
    if (name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::optional<std::string> renameCreateStatement(std::string_view sql, std::string_view qualifiedName)
{
    auto token = nextToken(sql, 0);
    if (!token || !isKeyword(sql, *token, "CREATE"))
        return std::nullopt;
    std::vector<std::pair<std::size_t, std::size_t>> dropped; // TEMP keyword
    for (;;) {
        token = nextToken(sql, token->end);
        if (!token)
            return std::nullopt;
        if (isKeyword(sql, *token, "TEMP") || isKeyword(sql, *token, "TEMPORARY")) {
            dropped.emplace_back(token->begin, token->end);
            continue;
        }
        if (isKeyword(sql, *token, "UNIQUE") || isKeyword(sql, *token, "VIRTUAL"))
            continue;
        break;
    }
    if (!isKeyword(sql, *token, "TABLE") && !isKeyword(sql, *token, "VIEW") && !isKeyword(sql, *token, "INDEX") &&
        !isKeyword(sql, *token, "TRIGGER"))
        return std::nullopt;

    token = nextToken(sql, token->end);
    if (token && isKeyword(sql, *token, "IF")) {
        const auto notWord = nextToken(sql, token->end);
        const auto existsWord = notWord ? nextToken(sql, notWord->end) : std::nullopt;
        if (!notWord || !existsWord || !isKeyword(sql, *notWord, "NOT") || !isKeyword(sql, *existsWord, "EXISTS"))
            return std::nullopt;
        token = nextToken(sql, existsWord->end);
    }
    if (!token || (!token->word && sql[token->begin] != '"' && sql[token->begin] != '`' && sql[token->begin] != '\'' &&
                   sql[token->begin] != '['))
        return std::nullopt;
    const std::size_t nameBegin = token->begin;
    std::size_t nameEnd = token->end;
    // schema.name
    if (const auto dot = nextToken(sql, nameEnd); dot && !dot->word && sql[dot->begin] == '.') {
        const auto second = nextToken(sql, dot->end);
        if (!second)
            return std::nullopt;
        nameEnd = second->end;
    }

    std::string out;
    std::size_t copied = 0;
    for (const auto &[begin, end] : dropped) {
        out.append(sql.substr(copied, begin - copied));
        copied = end;
        while (copied < sql.size() && sql[copied] == ' ')
            ++copied;
    }
    out.append(sql.substr(copied, nameBegin - copied));
    out.append(qualifiedName);
    out.append(sql.substr(nameEnd));
    return out;
}

Status bindValues(const SqliteApi &api, sqlite3_stmt *stmt, const std::vector<BoundValue> &values, bool &boundYet)
{
    const int marks = api.bind_parameter_count(stmt);
    if (boundYet) {
        if (marks > 0 && !values.empty())
            return Status::failure("Values can be bound to one statement only.");
        return Status::success();
    }
    boundYet = true;
    if (values.empty())
        return Status::success();
    if (std::size_t(marks) != values.size())
        return Status::failure("The statement has " + std::to_string(marks) + " places for values, but " +
                               std::to_string(values.size()) + " values were given.");
    for (int i = 0; i < marks; ++i) {
        const BoundValue &value = values[std::size_t(i)];
        int rc = SQLITE_OK;
        if (const auto *whole = std::get_if<std::int64_t>(&value))
            rc = api.bind_int64(stmt, i + 1, *whole);
        else if (const auto *real = std::get_if<double>(&value))
            rc = api.bind_double(stmt, i + 1, *real);
        else if (const auto *text = std::get_if<std::string>(&value))
            // The values outlive every step of the statement (its bindings
            // are cleared or it is finalized before the call returns): SQLite
            // reads them where they stand instead of copying each one.
            rc = api.bind_text64(stmt, i + 1, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
        else
            rc = api.bind_null(stmt, i + 1);
        if (rc != SQLITE_OK)
            return Status::failure(api.errstr(rc), rc);
    }
    return Status::success();
}

} // namespace korlib::drivers::sqlite
