// The statement and token rules of the SQL parser library, on UTF-8 bytes.
// One set of rules serves every dialect: single-quoted strings, double-quoted,
// backtick-quoted and bracketed identifiers (a doubled closing character
// stands for itself; a backslash is an ordinary character), "--" and "#" line
// comments, "/* */" block comments (MySQL's "/*! */" counts as statement
// text), PostgreSQL dollar-quoted strings ($tag$...$tag$) and MySQL's
// DELIMITER command. An unterminated quote or comment runs to the end of the
// text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zparser {

// The statements of a script, each without its delimiter and trimmed of
// blanks; pieces holding only blanks and comments are left out. The delimiter
// is ";" until a "DELIMITER <text>" line at the start of a statement changes
// it; that line itself is no statement.
std::vector<std::string> splitStatements(std::string_view script);

// The tokens of a statement: words, numbers, quoted texts and identifiers,
// dollar-quoted strings, operators and punctuation; blanks and comments are
// left out.
std::vector<std::string> tokenize(std::string_view sql);

// One quoted identifier without its quotes; any other text unchanged.
std::string dequoteIdentifier(std::string_view text);

} // namespace zparser
