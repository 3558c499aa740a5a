#include "SqlText.h"

#include <cctype>

namespace zparser {

namespace {

using Size = std::string_view::size_type;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Letters, digits, "_", "$" and every byte of a non-ASCII character.
bool isWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool startsWithNoCase(std::string_view text, Size at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (Size i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// The end of a quoted text opened at `at` and closed by `close`; a
// doubled closing character inside stands for itself.
Size quotedEnd(std::string_view text, Size at, char close)
{
    Size i = at + 1;
    while (i < text.size()) {
        if (text[i] == close) {
            if (i + 1 < text.size() && text[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

// The tag of a dollar quote opening at `at` ("$tag$" or "$$"), or an empty
// view when none opens there.
std::string_view dollarTag(std::string_view text, Size at)
{
    Size i = at + 1;
    if (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i]))))
        return {}; // $1 is a parameter
    while (i < text.size() && text[i] != '$' && (isWordChar(text[i])))
        ++i;
    if (i < text.size() && text[i] == '$')
        return text.substr(at, i + 1 - at);
    return {};
}

enum class Piece { None, Quoted, LineComment, BlockComment };

// What opens at `at` outside any quote or comment, and where it ends.
// `afterWord` says whether the byte before `at` belongs to a word, so that
// the "$" inside an identifier such as a$b$ opens nothing.
Piece pieceAt(std::string_view text, Size at, bool afterWord, Size &end)
{
    const char c = text[at];
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    switch (c) {
    case '\'':
    case '"':
    case '`':
        end = quotedEnd(text, at, c);
        return Piece::Quoted;
    case '[':
        end = quotedEnd(text, at, ']');
        return Piece::Quoted;
    case '#':
        end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end;
        return Piece::LineComment;
    case '-':
        if (next != '-')
            return Piece::None;
        end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end;
        return Piece::LineComment;
    case '/':
        if (next != '*')
            return Piece::None;
        end = text.find("*/", at + 2);
        end = end == std::string_view::npos ? text.size() : end + 2;
        return Piece::BlockComment;
    case '$': {
        if (afterWord)
            return Piece::None;
        const std::string_view tag = dollarTag(text, at);
        if (tag.empty())
            return Piece::None;
        end = text.find(tag, at + tag.size());
        end = end == std::string_view::npos ? text.size() : end + tag.size();
        return Piece::Quoted;
    }
    default:
        return Piece::None;
    }
}

std::string_view trimmed(std::string_view text)
{
    Size from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

} // namespace

std::vector<std::string> splitStatements(std::string_view script)
{
    std::vector<std::string> statements;
    std::string delimiter = ";";
    Size start = 0;         // where the current statement's text begins
    bool hasContent = false; // anything besides blanks and comments since start
    bool afterWord = false;

    auto finish = [&](Size end) {
        if (hasContent)
            statements.emplace_back(trimmed(script.substr(start, end - start)));
        hasContent = false;
        afterWord = false;
    };

    Size i = 0;
    while (i < script.size()) {
        // The delimiter is looked for before anything else, so that a
        // delimiter such as "$$" or "//" ends a statement rather than opening
        // a quote.
        if (script.compare(i, delimiter.size(), delimiter) == 0) {
            finish(i);
            i += delimiter.size();
            start = i;
            continue;
        }
        const char c = script[i];
        if (!hasContent && !afterWord && startsWithNoCase(script, i, "DELIMITER") &&
            i + 9 < script.size() && (script[i + 9] == ' ' || script[i + 9] == '\t')) {
            Size from = i + 9;
            while (from < script.size() && (script[from] == ' ' || script[from] == '\t'))
                ++from;
            Size to = from;
            while (to < script.size() && !isBlank(script[to]))
                ++to;
            if (to > from)
                delimiter.assign(script.substr(from, to - from));
            Size lineEnd = script.find('\n', to);
            i = lineEnd == std::string_view::npos ? script.size() : lineEnd + 1;
            start = i;
            continue;
        }
        Size end = 0;
        const Piece piece = pieceAt(script, i, afterWord, end);
        // MySQL runs the text of a /*! ... */ comment, so it counts as part
        // of a statement.
        const bool runComment = piece == Piece::BlockComment && i + 2 < script.size() && script[i + 2] == '!';
        if ((piece == Piece::LineComment || piece == Piece::BlockComment) && !runComment) {
            i = end;
            afterWord = false;
            continue;
        }
        if (piece != Piece::None) {
            hasContent = true;
            i = end;
            afterWord = false;
            continue;
        }
        if (!isBlank(c))
            hasContent = true;
        afterWord = isWordChar(c);
        ++i;
    }
    finish(script.size());
    return statements;
}

std::vector<std::string> tokenize(std::string_view sql)
{
    static constexpr std::string_view pairs[] = {"<=", ">=", "<>", "!=", "||", "::", ":=", "->", "=>", "<<", ">>"};
    std::vector<std::string> tokens;
    Size i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        Size end = 0;
        const Piece piece = pieceAt(sql, i, false, end);
        if (piece == Piece::LineComment || piece == Piece::BlockComment) {
            i = end;
            continue;
        }
        if (piece == Piece::None) {
            end = i + 1;
            if (isWordChar(c) || c == '@') {
                // Words, numbers and variables (@name, @@name, $1).
                while (end < sql.size() && (isWordChar(sql[end]) || (c == '@' && sql[end] == '@') ||
                                            (std::isdigit(static_cast<unsigned char>(c)) && sql[end] == '.')))
                    ++end;
            } else {
                for (std::string_view pair : pairs)
                    if (sql.compare(i, pair.size(), pair) == 0)
                        end = i + pair.size();
            }
        }
        tokens.emplace_back(sql.substr(i, end - i));
        i = end;
    }
    return tokens;
}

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
