/*
 * Turns SQL text into a flat run of tokens in one left-to-right pass, and folds unquoted names the
 * way a database stores them. Tokenize tests the kinds in a fixed order, comments before strings,
 * strings before quoted names and symbols last, so a character reaches a later test only when the
 * earlier ones have passed it by. One dialect test decides double-quoted strings, backslash
 * escapes and # comments together. A finished run closes with an End token; a failed one has none
 * and leaves the tokens read so far.
 */
#include "SqlLexer.h"

#include "WyseAbi.h"

#include <cctype>

namespace wyse {

namespace {

// Bytes from 0x80 up count as letters, which keeps a name written in UTF-8 in one token.
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isWordPart(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

std::string upper(const std::string &text)
{
    std::string result = text;
    for (char &c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

} // namespace

bool DialectQuotesStringsWithDoubleQuotes(std::int32_t databaseType)
{
    return databaseType == QBDatabaseMySQL || databaseType == QBDatabaseMariaDB;
}

std::string FoldName(const std::string &name, std::int32_t databaseType)
{
    std::string result = name;
    switch (databaseType) {
    case QBDatabasePostgreSQL:
        // Folding touches ASCII letters only; the bytes of a multi-byte UTF-8 character pass
        // through unchanged.
        for (char &c : result)
            if (static_cast<unsigned char>(c) < 0x80)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        break;
    case QBDatabaseOracle:
    case QBDatabaseDameng:
    case QBDatabaseSnowflake:
        for (char &c : result)
            if (static_cast<unsigned char>(c) < 0x80)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
    default:
        break;
    }
    return result;
}

bool Tokenize(const std::string &text, std::int32_t databaseType, std::vector<Token> &tokens, std::string &error)
{
    const bool backslashEscapes = DialectQuotesStringsWithDoubleQuotes(databaseType);
    const std::size_t n = text.size();
    std::size_t i = 0;
    // Takes the half-open byte range from start to end; text keeps the spelling, value the form to
    // compare by.
    auto push = [&](TokenType type, std::size_t start, std::size_t end, std::string value) {
        Token token;
        token.type = type;
        token.text = text.substr(start, end - start);
        token.value = std::move(value);
        token.start = static_cast<std::int32_t>(start);
        token.end = static_cast<std::int32_t>(end);
        tokens.push_back(std::move(token));
    };
    // A quoted run ending in `close`, where a doubled close stands for one.
    auto quoted = [&](std::size_t start, char close, bool backslash, std::string &value) {
        // The result is the position just past the closing quote, or npos when the text ends
        // first.
        std::size_t j = start + 1;
        while (j < n) {
            const char c = text[j];
            // The backslash is dropped and the next character taken as it is, so an escaped quote
            // does not end the string. This has to come before the test for the close.
            if (backslash && c == '\\' && j + 1 < n) {
                value += text[j + 1];
                j += 2;
                continue;
            }
            if (c == close) {
                // In 'it''s' the pair adds one quote to the value, giving it's, and reading goes
                // on behind it.
                if (j + 1 < n && text[j + 1] == close) {
                    value += close;
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            value += c;
            ++j;
        }
        return std::string::npos;
    };

    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '#' && backslashEscapes) {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            if (close == std::string::npos) {
                error = "A comment is not closed.";
                return false;
            }
            i = close + 2;
            continue;
        }
        const std::size_t start = i;
        // Outside MySQL and MariaDB a double quote fails this test and goes on to the quoted names
        // below.
        if (c == '\'' || (c == '"' && backslashEscapes)) {
            std::string value;
            const std::size_t end = quoted(start, static_cast<char>(c), backslashEscapes, value);
            if (end == std::string::npos) {
                error = "A string is not closed.";
                return false;
            }
            push(TokenType::String, start, end, value);
            i = end;
            continue;
        }
        if (c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : static_cast<char>(c);
            std::string value;
            const std::size_t end = quoted(start, close, false, value);
            if (end == std::string::npos) {
                error = "A quoted name is not closed.";
                return false;
            }
            push(TokenType::QuotedName, start, end, value);
            i = end;
            continue;
        }
        if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            // Letters are taken along with the digits, so 1e5 and 0x1F each stay one token.
            while (i < n && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.'))
                ++i;
            push(TokenType::Number, start, i, text.substr(start, i - start));
            continue;
        }
        if (isWordStart(c)) {
            while (i < n && isWordPart(static_cast<unsigned char>(text[i])))
                ++i;
            push(TokenType::Word, start, i, upper(text.substr(start, i - start)));
            continue;
        }
        if ((c == ':' || c == '@' || c == '?' || c == '$') && i + 1 <= n) {
            // Parameters (:name, @name, ?, $1) are kept as written.
            ++i;
            if (c != '?')
                while (i < n && isWordPart(static_cast<unsigned char>(text[i])))
                    ++i;
            // A lone :, @ or $ is no parameter: i goes back to start, which lets :: be matched as
            // a pair below.
            if (i - start > 1 || c == '?') {
                push(TokenType::Parameter, start, i, text.substr(start, i - start));
                continue;
            }
            i = start;
        }
        // Pairs are tried before single characters, or <= would be split into < and =.
        static const char *const pairs[] = {"<>", "!=", "<=", ">=", "||", "::", "->", "=>"};
        bool matched = false;
        for (const char *pair : pairs)
            if (text.compare(i, 2, pair) == 0) {
                push(TokenType::Symbol, i, i + 2, pair);
                i += 2;
                matched = true;
                break;
            }
        if (matched)
            continue;
        push(TokenType::Symbol, i, i + 1, std::string(1, static_cast<char>(c)));
        ++i;
    }
    // The End token has empty text and sits at the text's length, so a reader has something to
    // stop on.
    Token end;
    end.start = end.end = static_cast<std::int32_t>(n);
    tokens.push_back(end);
    return true;
}

} // namespace wyse
