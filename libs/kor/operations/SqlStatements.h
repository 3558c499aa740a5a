// The statements of a script in the SQL dialect of a connection type, for the
// code editor's "statement under the caret" (the splitter) and for the parser
// cache. Positions and lengths are byte offsets into the script, 0-based.
#pragma once

#include "SqlScanner.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korlib {

// The quoting and comment rules of the dialect of a TCCConnType ordinal.
zsql::Rules sqlRulesOf(std::uint32_t connType);

// A script split into statements once, by the dialect's rules.
class SqlScript {
public:
    SqlScript(std::uint32_t connType, std::string text);

    struct Statement {
        std::int64_t start = 0;
        std::int64_t length = 0;
    };

    // The index among pieces() of the statement at position, or nothing.
    //
    // A position belongs to the piece that starts at or before it and whose
    // delimiter ends after it: a caret right before a delimiter is in that
    // statement. A piece with more than blanks and comments is a statement;
    // it starts right after the previous delimiter, so a caret in the blank
    // lines before a statement finds that statement, blanks included. But a
    // caret before the first byte of a piece's statement (or anywhere in a
    // piece of blanks and comments only) that is still on the line where
    // the previous statement's delimiter stands belongs to that previous
    // statement; past a line break, a piece without a statement has none.
    std::optional<std::size_t> pieceAt(std::int64_t position) const;
    // A statement's start and length: from the start of its piece to its
    // last byte that is not blank, its delimiter left out.
    Statement statementOf(std::size_t piece) const;
    std::optional<Statement> statementAt(std::int64_t position) const;

    const std::string &text() const { return m_text; }
    const std::vector<zsql::StatementRange> &pieces() const { return m_pieces; }
    const zsql::Rules &rules() const { return m_rules; }

private:
    std::string m_text;
    zsql::Rules m_rules;
    std::vector<zsql::StatementRange> m_pieces;
};

// The parse results of several statements, kept until the next parse. A
// result is the statement's range and tokens; its address is the handle the
// program receives.
class ParserCache {
public:
    explicit ParserCache(std::uint32_t connType) : m_connType(connType) {}

    struct Result {
        SqlScript::Statement statement;
        std::vector<std::string> tokens;
    };

    // Parses every statement of the text, replacing the results of an
    // earlier parse.
    void parseMultiple(std::string text);
    // The result of the statement at position (as SqlScript::pieceAt finds
    // it), or nil; nil before the first parse.
    const Result *resultAt(std::int64_t position) const;

private:
    const std::uint32_t m_connType;
    mutable std::mutex m_lock;
    std::unique_ptr<SqlScript> m_script;
    std::vector<Result> m_results; // one per piece of m_script; empty tokens for a piece without content
};

} // namespace korlib
