// The statement parser of the code editor's completion: it splits a script
// into statements, finds the tables each statement names (with their
// aliases), and tells what may be written at a position: a table after FROM
// or JOIN, a column of a table after "alias.", a table of a schema after
// "schema.", or any column of the statement's tables elsewhere. The names
// come from a name source (the context's identifier cache); the parser never
// builds SQL from what it reads.
#pragma once

#include "SqlScanner.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korlib {

struct SqlToken {
    enum Kind { Word, QuotedName, Literal, Number, Symbol };
    Kind kind = Word;
    std::size_t start = 0;
    std::size_t end = 0;
    std::string text; // names unquoted; symbols as they stand
};

struct TableReference {
    std::string schema;
    std::string name; // empty for a derived table
    std::string alias;
};

struct ParsedStatement {
    std::size_t start = 0;
    std::size_t end = 0; // past the delimiter, or the end of the text
    std::vector<TableReference> tables;
};

struct ParseResult {
    std::string text;
    std::vector<ParsedStatement> statements;
    // The pass was stopped before its end; the statements are incomplete.
    bool aborted = false;
};

// What the place at a position wants.
struct CompletionPlace {
    enum Kind { Anything, Tables, Columns, SchemaObjects };
    Kind kind = Anything;
    // Columns: the table (and its schema) whose columns are meant; Anything:
    // the statement's tables, whose columns come first. SchemaObjects: the
    // schema named before the dot.
    std::vector<TableReference> tables;
    std::string schema;
};

// One suggested name.
struct SqlSuggestion {
    std::int32_t wordType = 0;
    std::string name;
    std::string insertString;
    std::string subInfo;
    std::string parentInfo;
    std::string comment;
};

// Identifiers by kind (KorIdentifierKind) below an optional parent (a
// schema for tables, a table for fields) and grandparent; names and their
// parents as (name, parent) pairs.
using NameSource = std::function<std::vector<std::pair<std::string, std::string>>(
    std::int32_t kind, const std::string &parent, const std::string &grandParent)>;

class StatementParser {
public:
    explicit StatementParser(std::uint32_t connType);

    // Whether connType (TCCConnType) is a SQL dialect the parser reads.
    static bool readsScriptsOf(std::uint32_t connType);

    std::uint32_t connType() const { return m_connType; }

    std::vector<SqlToken> tokenize(std::string_view text) const;
    // A pass stops, marked aborted, soon after *stop turns true.
    ParseResult parse(std::string_view text, const std::atomic<bool> *stop = nullptr) const;
    // The parse of text, whose bytes before changedFrom are those of
    // previous's text: previous's statements that end (with their
    // delimiter) by changedFrom are kept as they are, and the text is read
    // again from the end of the last of them.
    ParseResult parseFrom(const ParseResult &previous, std::string_view text, std::size_t changedFrom,
                          const std::atomic<bool> *stop = nullptr) const;
    // Whether a statement of text begins with CREATE.
    bool containsCreate(std::string_view text) const;
    CompletionPlace placeAt(const ParseResult &result, std::size_t position) const;
    std::vector<SqlSuggestion> suggestions(const CompletionPlace &place, const NameSource &names) const;

    // name as it must be written in this dialect: as it stands when it is a
    // plain lower-case (or, where the system folds names, any-case) word,
    // else quoted.
    std::string writtenName(const std::string &name) const;

private:
    std::uint32_t m_connType;
    zsql::Rules m_rules;
};

// Whether a and b are one name, letter case aside.
bool sameSqlName(std::string_view a, std::string_view b);
// Whether token is the one-character symbol.
bool isSymbolToken(const SqlToken &token, char symbol);

} // namespace korlib
