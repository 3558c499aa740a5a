// Reads one SELECT statement of a dialect into the query model.
#pragma once

#include "QueryModel.h"

#include <cstdint>
#include <string>

namespace wyse {

// NoStatement: nothing but blanks and comments; refused as a statement of
// another type, though the builder may start an empty query from it.
// Unwritable: read, but the engine cannot write it back in a form the
// server runs; the message says why.
enum class ParseFailure { None, Syntax, MultiStatement, StatementType, TooDeep, NoStatement, Unwritable };

// How deep subqueries and brackets may nest in a statement taken over.
inline constexpr int MaximumNesting = 256;
// What the user is told about a statement that nests deeper.
std::string NestingMessage();

struct ParseResult {
    ParseFailure failure = ParseFailure::None;
    std::string message;     // what was wrong, for a developer's eye
    std::int32_t offset = 0; // where the statement lies in the text, bytes
    std::int32_t length = 0;
};

// Parses the text into the statement (cleared first). On failure the
// statement is left empty.
ParseResult ParseSelect(const std::string &text, std::int32_t databaseType, Statement &statement);

// What the user is told about a failed parse: the engine's text for the kind
// of failure, and for a statement nested too deep the limit it went past.
std::string ParseFailureText(const ParseResult &result);

} // namespace wyse
