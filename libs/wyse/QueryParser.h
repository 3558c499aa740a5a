// Reads one SELECT statement of a dialect into the query model.
#pragma once

#include "QueryModel.h"

#include <cstdint>
#include <string>

namespace wyse {

enum class ParseFailure { None, Syntax, MultiStatement, StatementType };

struct ParseResult {
    ParseFailure failure = ParseFailure::None;
    std::string message;     // what was wrong, for a developer's eye
    std::int32_t offset = 0; // where the statement lies in the text, bytes
    std::int32_t length = 0;
};

// Parses the text into the statement (cleared first). On failure the
// statement is left empty.
ParseResult ParseSelect(const std::string &text, std::int32_t databaseType, Statement &statement);

} // namespace wyse
