/*
 * Reads a shell script as a flat list of tokens and works out what kind of value an expression
 * stands for. The constructor fills the token list once, and the const methods then work on
 * indexes into it. For a position, placeAt finds the dot, chainStart walks back to the start of
 * the expression, and evaluate walks forward again, changing the kind at each member, call or
 * index. A variable at the start of the chain is resolved by root, which finds its last assignment
 * and hands the assigned expression back to evaluate. Forms that these steps do not follow give
 * Unknown.
 */
#include "MongoScriptParser.h"

#include <algorithm>
#include <cctype>

namespace korlib {

namespace {

using Token = MongoScriptParser::Token;
using Kind = MongoScriptParser::Kind;

constexpr std::size_t None = std::size_t(-1);
// Variables that stand for variables are followed this deep, no deeper, so
// that "a = b; b = a" ends.
constexpr int MaxDepth = 8;

// The cast matters: isalpha is undefined for a negative char, which bytes above 127 can be.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool isNamePart(char c) { return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// The kind is tested first, so that a string literal holding "." is not taken for a dot.
bool isMark(const Token &token, char mark) { return token.kind == Kind::Mark && token.text[0] == mark; }

bool isDeclaration(const Token &token)
{
    return token.kind == Kind::Name && (token.text == "var" || token.text == "let" || token.text == "const");
}

// These methods hand back the cursor, so a chain through them stays a Find. Others, such as
// toArray, make evaluate give Unknown.
bool isCursorMethod(const std::string &name)
{
    static const char *const methods[] = {"sort",   "limit",      "skip",    "hint",  "batchSize",
                                          "collation", "comment", "maxTimeMS", "projection", "min",
                                          "max",    "readPref",   "allowDiskUse", "noCursorTimeout", "pretty"};
    return std::find(std::begin(methods), std::end(methods), name) != std::end(methods);
}

} // namespace

MongoScriptParser::MongoScriptParser(std::string_view script)
{
    std::size_t i = 0;
    const std::size_t n = script.size();
    bool newLine = true;
    while (i < n) {
        const char c = script[i];
        const std::size_t count = m_tokens.size();
        if (std::isspace(static_cast<unsigned char>(c))) {
            newLine = newLine || c == '\n';
            ++i;
            continue;
        } else if (c == '/' && i + 1 < n && script[i + 1] == '/') {
            // Stops at the newline, not past it, so that the whitespace branch sees it and the
            // next token counts as first on its line.
            while (i < n && script[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            const std::size_t end = script.find("*/", i + 2);
            // An unclosed comment takes the rest of the script.
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == '\'' || c == '"' || c == '`') {
            Token token{Kind::Text, {}, i};
            ++i;
            while (i < n && script[i] != c) {
                // The backslash is dropped and the character after it kept, so an escaped quote
                // does not end the literal: 'a\'b' gives a'b.
                if (script[i] == '\\' && i + 1 < n)
                    ++i;
                token.text += script[i++];
            }
            ++i; // the closing quote, when there is one
            m_tokens.push_back(std::move(token));
        } else if (isNameStart(c)) {
            const std::size_t begin = i;
            while (i < n && isNamePart(script[i]))
                ++i;
            m_tokens.push_back({Kind::Name, std::string(script.substr(begin, i - begin)), begin});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t begin = i;
            while (i < n && (std::isalnum(static_cast<unsigned char>(script[i])) || script[i] == '.'))
                ++i;
            m_tokens.push_back({Kind::Number, std::string(script.substr(begin, i - begin)), begin});
        } else {
            m_tokens.push_back({Kind::Mark, std::string(1, c), i});
            ++i;
        }
        // Comments add no token, so a pending line start passes over them to the next real token.
        if (m_tokens.size() > count) {
            m_tokens.back().lineStart = newLine;
            newLine = false;
        }
    }
}

// The index of the bracket that closes (step +1) or opens (step -1) the one
// at index at; None when it is missing.
static std::size_t matching(const std::vector<Token> &tokens, std::size_t at, int step)
{
    // All three kinds of bracket share one depth. The bracket at the start brings it to 1, and the
    // one that brings it back to 0 is the answer: in "f(a[0])", going forward from index 1, that
    // is index 6.
    int depth = 0;
    // For step -1 the unsigned addition wraps round and so moves one index back.
    for (std::size_t i = at; i < tokens.size(); i += std::size_t(std::ptrdiff_t(step))) {
        const Token &token = tokens[i];
        if (token.kind == Kind::Mark) {
            const char c = token.text[0];
            const bool opens = c == '(' || c == '[' || c == '{';
            const bool closes = c == ')' || c == ']' || c == '}';
            if ((step > 0 && opens) || (step < 0 && closes))
                ++depth;
            else if ((step > 0 && closes) || (step < 0 && opens))
                if (--depth == 0)
                    return i;
        }
        if (i == 0 && step < 0)
            break;
    }
    return None;
}

// Steps over bracket groups and ".name" pairs from the end to the front. For "db.users.find()" it
// starts at the ")" with index 6, goes to the names at 4, 2 and 0, and returns 0. A literal at the
// front gives None.
std::size_t MongoScriptParser::chainStart(std::size_t last) const
{
    std::size_t i = last;
    while (true) {
        const Token &token = m_tokens[i];
        if (isMark(token, ')') || isMark(token, ']')) {
            const std::size_t open = matching(m_tokens, i, -1);
            // A group at the very start has no name before it, and open - 1 would wrap round.
            if (open == None || open == 0)
                return None;
            i = open - 1;
        } else if (token.kind == Kind::Name) {
            if (i >= 2 && isMark(m_tokens[i - 1], '.'))
                i -= 2;
            else
                return i;
        } else {
            return None;
        }
    }
}

MongoScriptParser::Value MongoScriptParser::root(const std::string &name, std::size_t before, int depth) const
{
    // The last assignment to the name before this place decides.
    for (std::size_t k = before; k-- > 0;) {
        const Token &token = m_tokens[k];
        // The "=" and at least one token of the value must lie before the place, which also keeps
        // the reads of k + 1 and k + 2 in range.
        if (token.kind != Kind::Name || token.text != name || k + 2 >= before)
            continue;
        // "x.name = 1" sets a member of x, not the variable.
        if (k > 0 && isMark(m_tokens[k - 1], '.'))
            continue;
        // Rules out the comparison "==" and the arrow "=>".
        if (!isMark(m_tokens[k + 1], '=') || isMark(m_tokens[k + 2], '=') || isMark(m_tokens[k + 2], '>'))
            continue;
        const std::size_t first = k + 2;
        // A value that starts with a literal or a bracket is final: no earlier assignment is tried
        // instead.
        if (m_tokens[first].kind != Kind::Name || depth >= MaxDepth)
            return {};
        std::size_t last = first;
        // Extends the value over members, calls and indexes up to the first other token. In "c =
        // db.users; c." it stops at the ";" and covers db.users.
        for (std::size_t i = first + 1; i < before;) {
            if (isMark(m_tokens[i], '.') && i + 1 < before && m_tokens[i + 1].kind == Kind::Name) {
                last = i + 1;
                i += 2;
            } else if (isMark(m_tokens[i], '(') || isMark(m_tokens[i], '[')) {
                const std::size_t close = matching(m_tokens, i, 1);
                if (close == None || close >= before)
                    break;
                last = close;
                i = close + 1;
            } else {
                break;
            }
        }
        // evaluate passes first on to root as the new limit, so each step sees only earlier text.
        // In "db = db.getSiblingDB('shop')" the inner db is therefore not resolved to this same
        // assignment.
        return evaluate(first, last, depth + 1);
    }
    if (name != "db")
        return {};
    Value database{MongoParsedType::Database, {}, false};
    // "use name" switches the shell's database.
    for (std::size_t k = 0; k + 1 < before; ++k)
        if (m_tokens[k].kind == Kind::Name && m_tokens[k].text == "use" &&
            (m_tokens[k].lineStart || isMark(m_tokens[k - 1], ';')) &&
            (m_tokens[k + 1].kind == Kind::Name || m_tokens[k + 1].kind == Kind::Text)) {
            database.dbName = m_tokens[k + 1].text;
            database.identified = true;
        }
    return database;
}

MongoScriptParser::Value MongoScriptParser::evaluate(std::size_t first, std::size_t last, int depth) const
{
    Value value = root(m_tokens[first].text, first, depth);
    for (std::size_t i = first + 1; i <= last && value.type != MongoParsedType::Unknown;) {
        if (isMark(m_tokens[i], '.') && i + 1 <= last) {
            const std::string member = m_tokens[i + 1].text;
            i += 2;
            const bool call = i <= last && isMark(m_tokens[i], '(');
            std::string argument;
            if (call) {
                const std::size_t close = matching(m_tokens, i, 1);
                if (close == None)
                    return {};
                // Only a literal first argument is kept. getSiblingDB with a variable still gives
                // a Database, but one whose name is not identified.
                if (close > i + 1 && m_tokens[i + 1].kind == Kind::Text)
                    argument = m_tokens[i + 1].text;
                i = close + 1;
            }
            // Where the database stays the same only the type changes, so a name found early is
            // carried along to the collection and its cursor.
            switch (value.type) {
            case MongoParsedType::Database:
                // db.users and db.getCollection("users") both give a Collection, while another
                // call, such as db.stats(), gives Unknown.
                if (call && (member == "getSiblingDB" || member == "getSisterDB"))
                    value = {MongoParsedType::Database, argument, !argument.empty()};
                else if (!call || member == "getCollection")
                    value.type = MongoParsedType::Collection;
                else
                    value = {};
                break;
            case MongoParsedType::Collection:
                if (!call)
                    break; // a collection whose name holds a dot
                if (member == "find")
                    value.type = MongoParsedType::Find;
                else if (member == "aggregate" || member == "watch")
                    value.type = MongoParsedType::Cursor;
                else
                    value = {};
                break;
            case MongoParsedType::Find:
                if (!call || !isCursorMethod(member))
                    value = {};
                break;
            // Nothing is followed past a Cursor, so a member of an aggregate's result is Unknown.
            default: value = {}; break;
            }
        } else if (isMark(m_tokens[i], '[')) {
            const std::size_t close = matching(m_tokens, i, 1);
            // Exactly one string must stand between the brackets: db["users"] is a Collection,
            // db[name] is Unknown.
            const bool named = close == i + 2 && m_tokens[i + 1].kind == Kind::Text;
            if (close == None || value.type != MongoParsedType::Database || !named)
                return {};
            value.type = MongoParsedType::Collection;
            i = close + 1;
        } else {
            return {};
        }
    }
    return value;
}

MongoScriptPlace MongoScriptParser::placeAt(std::int64_t pos) const
{
    std::size_t count = 0;
    while (count < m_tokens.size() && std::int64_t(m_tokens[count].begin) < pos)
        ++count;
    if (count < 2)
        return {};
    // Tokens that begin at pos or later are not counted. For "db.us" and pos 5 the count is 3, so
    // dot starts at 2 on "us", moves back to 1, and db alone is evaluated.
    std::size_t dot = count - 1;
    if (m_tokens[dot].kind == Kind::Name && isMark(m_tokens[dot - 1], '.'))
        --dot; // a member being typed after the dot
    if (!isMark(m_tokens[dot], '.') || dot == 0)
        return {};
    const std::size_t first = chainStart(dot - 1);
    if (first == None)
        return {};
    const Value value = evaluate(first, dot - 1, 0);
    return {value.type, value.dbName, value.identified};
}

std::vector<std::string> MongoScriptParser::variables() const
{
    std::vector<std::string> names;
    const auto add = [&](const Token &token) {
        if (token.kind == Kind::Name && !isDeclaration(token) &&
            std::find(names.begin(), names.end(), token.text) == names.end())
            names.push_back(token.text);
    };
    const std::size_t n = m_tokens.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A member that happens to be called let, as in "x.let", declares nothing.
        if (!isDeclaration(m_tokens[i]) || (i > 0 && isMark(m_tokens[i - 1], '.')))
            continue;
        add(m_tokens[i + 1]);
        // Further names of the same declaration: "let a = 1, b = 2".
        int depth = 0;
        // Commas inside brackets belong to a value: in "let a = f(1, 2), b = 3" only a and b are
        // added.
        for (std::size_t k = i + 2; k < n; ++k) {
            const Token &token = m_tokens[k];
            if (isMark(token, '(') || isMark(token, '[') || isMark(token, '{')) {
                ++depth;
            } else if (isMark(token, ')') || isMark(token, ']') || isMark(token, '}')) {
                // A closing bracket at depth 0 was opened before the declaration, as in "for
                // (const x of xs)", and so ends it.
                if (depth-- == 0)
                    break;
            } else if (depth == 0) {
                // Without a semicolon the declaration ends at the next line, unless the token
                // before the break is "," or "=".
                const bool continues = isMark(m_tokens[k - 1], ',') || isMark(m_tokens[k - 1], '=');
                if (isMark(token, ';') || isDeclaration(token) || (token.lineStart && !continues))
                    break;
                if (isMark(token, ',') && k + 1 < n)
                    add(m_tokens[k + 1]);
            }
        }
    }
    return names;
}

} // namespace korlib
