// The lexical rules of SQL scripts, on UTF-8 bytes: where quoted texts,
// comments and statements begin and end. The SQL parser library and the core
// library both split scripts by these rules; the header is self-contained so
// that each library compiles its own copy.
//
// Quoted texts: single-quoted strings and double-quoted identifiers always;
// backtick-quoted and bracketed identifiers and dollar-quoted strings
// ($tag$...$tag$) where the rules allow them. A doubled closing character
// inside a quote stands for itself; with backslash escapes a backslash in a
// single- or double-quoted text takes the next byte with it. Comments: "--"
// to the end of the line, "/* */", and "#" to the end of the line where the
// rules allow it; MySQL's "/*! */" counts as statement text where the rules
// say so. An unterminated quote or comment runs to the end of the text.
#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace zsql {

using Size = std::string_view::size_type;

struct Rules {
    bool hashComments = true;      // "#" opens a line comment
    bool backticks = true;         // `identifier`
    bool brackets = true;          // [identifier]
    bool dollarQuotes = true;      // $tag$ ... $tag$ and $$ ... $$
    bool delimiterCommand = true;  // a "DELIMITER <text>" line changes the delimiter
    bool runComments = true;       // "/*! ... */" is statement text, not a comment
    bool backslashEscapes = false; // "\" in a '...' or "..." text escapes the next byte
};

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Letters, digits, "_", "$" and every byte of a non-ASCII character.
inline bool isWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

// Whether text holds word (upper case) at `at`, in any case.
inline bool startsWithNoCase(std::string_view text, Size at, std::string_view word)
{
    if (at > text.size() || text.size() - at < word.size())
        return false;
    for (Size i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// The end of a quoted text opened at `at` and closed by `close`.
inline Size quotedEnd(std::string_view text, Size at, char close, bool backslashEscapes)
{
    Size i = at + 1;
    while (i < text.size()) {
        if (backslashEscapes && text[i] == '\\') {
            i += 2;
            continue;
        }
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
inline std::string_view dollarTag(std::string_view text, Size at)
{
    Size i = at + 1;
    if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        return {}; // $1 is a parameter
    while (i < text.size() && text[i] != '$' && isWordChar(text[i]))
        ++i;
    if (i < text.size() && text[i] == '$')
        return text.substr(at, i + 1 - at);
    return {};
}

enum class Piece { None, Quoted, LineComment, BlockComment, RunComment };

// What opens at `at` outside any quote or comment, and where it ends.
// `afterWord` says whether the byte before `at` belongs to a word, so that
// the "$" inside an identifier such as a$b$ opens nothing.
inline Piece pieceAt(std::string_view text, Size at, bool afterWord, const Rules &rules, Size &end)
{
    const char c = text[at];
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    auto lineEnd = [&] {
        end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end;
    };
    switch (c) {
    case '\'':
    case '"':
        end = quotedEnd(text, at, c, rules.backslashEscapes);
        return Piece::Quoted;
    case '`':
        if (!rules.backticks)
            return Piece::None;
        end = quotedEnd(text, at, c, false);
        return Piece::Quoted;
    case '[':
        if (!rules.brackets)
            return Piece::None;
        end = quotedEnd(text, at, ']', false);
        return Piece::Quoted;
    case '#':
        if (!rules.hashComments)
            return Piece::None;
        lineEnd();
        return Piece::LineComment;
    case '-':
        if (next != '-')
            return Piece::None;
        lineEnd();
        return Piece::LineComment;
    case '/':
        if (next != '*')
            return Piece::None;
        end = text.find("*/", at + 2);
        end = end == std::string_view::npos ? text.size() : end + 2;
        return rules.runComments && at + 2 < text.size() && text[at + 2] == '!' ? Piece::RunComment
                                                                                : Piece::BlockComment;
    case '$': {
        if (!rules.dollarQuotes || afterWord)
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

// One piece of a script between two delimiters. The pieces follow each other
// without gaps: each starts where the one before it ends (delimiterEnd), the
// first at 0, and the last ends with the text.
struct StatementRange {
    Size start = 0;        // after the previous delimiter or DELIMITER line
    Size end = 0;          // where its delimiter begins; the end of the text for the last
    Size delimiterEnd = 0; // after its delimiter or DELIMITER line; end for the last
    bool hasContent = false; // holds more than blanks and comments
    Size contentStart = 0;   // its first byte that is neither blank nor comment;
                             // delimiterEnd when none
};

// The pieces of a script. The delimiter is ";" until a DELIMITER line (where
// the rules allow one) at the start of a statement changes it; that line ends
// the piece of blanks and comments before it and is no statement itself.
inline std::vector<StatementRange> scanStatements(std::string_view script, const Rules &rules)
{
    std::vector<StatementRange> pieces;
    std::string delimiter = ";";
    StatementRange current;
    bool afterWord = false;

    auto finish = [&](Size end, Size delimiterEnd) {
        current.end = end;
        current.delimiterEnd = delimiterEnd;
        if (!current.hasContent)
            current.contentStart = delimiterEnd;
        pieces.push_back(current);
        current = StatementRange{delimiterEnd, delimiterEnd, delimiterEnd, false, delimiterEnd};
        afterWord = false;
    };
    auto content = [&](Size at) {
        if (!current.hasContent)
            current.contentStart = at;
        current.hasContent = true;
    };

    Size i = 0;
    while (i < script.size()) {
        // The delimiter is looked for before anything else, so that a
        // delimiter such as "$$" or "//" ends a statement rather than opening
        // a quote.
        if (script.compare(i, delimiter.size(), delimiter) == 0) {
            finish(i, i + delimiter.size());
            i = current.start;
            continue;
        }
        const char c = script[i];
        if (rules.delimiterCommand && !current.hasContent && !afterWord && startsWithNoCase(script, i, "DELIMITER") &&
            i + 9 < script.size() && (script[i + 9] == ' ' || script[i + 9] == '\t')) {
            Size from = i + 9;
            while (from < script.size() && (script[from] == ' ' || script[from] == '\t'))
                ++from;
            Size to = from;
            while (to < script.size() && !isBlank(script[to]))
                ++to;
            if (to > from)
                delimiter.assign(script.substr(from, to - from));
            const Size lineEnd = script.find('\n', to);
            finish(i, lineEnd == std::string_view::npos ? script.size() : lineEnd + 1);
            i = current.start;
            continue;
        }
        Size end = 0;
        const Piece piece = pieceAt(script, i, afterWord, rules, end);
        if (piece == Piece::LineComment || piece == Piece::BlockComment) {
            i = end;
            afterWord = false;
            continue;
        }
        if (piece != Piece::None) {
            content(i);
            i = end;
            afterWord = false;
            continue;
        }
        if (!isBlank(c))
            content(i);
        afterWord = isWordChar(c);
        ++i;
    }
    finish(script.size(), script.size());
    return pieces;
}

// text without blanks at either end.
inline std::string_view trimmed(std::string_view text)
{
    Size from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

// The tokens of a statement: words, numbers, quoted texts and identifiers,
// dollar-quoted strings, operators and punctuation; blanks and comments are
// left out.
inline std::vector<std::string> tokenize(std::string_view sql, const Rules &rules)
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
        const Piece piece = pieceAt(sql, i, false, rules, end);
        if (piece == Piece::LineComment || piece == Piece::BlockComment || piece == Piece::RunComment) {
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

} // namespace zsql
