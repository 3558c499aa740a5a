// What hover help tells about a parsed text: its flaws (unterminated quoted
// texts, parentheses that do not pair up), and the names of each statement
// that the catalogue of the parse's target knows (tables, views, their
// aliases and fields, schemas), each with the path of objects that hold it.
//
// Runs on the caller's thread (the editor's parser thread); the catalogue is
// read under the object store's lock, a name at a time, and the handles are
// only kept: an object that goes meanwhile is simply no longer found.
#pragma once

#include "StatementParser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib {

struct ParseIssue {
    std::int32_t level = 2; // 0 note, 1 warning, 2 error
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t statementStart = 0;
    std::size_t statementLength = 0;
    std::string message;
};

struct ParsePathStep {
    std::string name;
    std::string type;
    void *handle = nullptr;
};

struct ParseIdentifier {
    std::size_t start = 0;
    std::size_t length = 0;
    std::string name;
    std::string type;
    std::string comment;
    std::vector<ParsePathStep> path;
};

struct ParseFacts {
    std::vector<ParseIssue> issues;
    std::vector<ParseIdentifier> identifiers;
};

// The facts of result (parsed by parser); identifiers only with a target
// (a connection or an object of one).
ParseFacts parseFacts(const StatementParser &parser, const ParseResult &result, const void *target);

} // namespace korlib
