// The statement parser of the core library as the editor library reads it:
// a suggestion list that zp2AutoCompleteSuggestionList hands out and the
// editor library shows (eeShowAutoCompleteSuggestions). The list and its
// texts belong to the core library until zp2FreeSuggestionList.
#pragma once

#include "ZAbi.h"

#include <cstdint>

extern "C" {

// One suggestion. Texts are zero-terminated UTF-8, never nil. wordType is
// the editor's word type (12 table, 13 field, 15 view, 11 schema, 10
// database, 1 keyword). insertString is what goes into the text (quoted by
// the dialect's rule where the name needs it).
struct KorSuggestion {
    std::int32_t wordType;
    const char *name;
    const char *insertString;
    const char *subInfo;
    const char *parentInfo;
    const char *comment;
};

// exclusive: the place allows only these names (after FROM or JOIN, after
// "name."), so the editor shows no keyword list beside them.
struct KorSuggestionList {
    std::int32_t count;
    ZBool exclusive;
    const KorSuggestion *items;
};

} // extern "C"

extern "C" {

// What a parse result (zp2ParseQuery) tells the editor library about the
// text, for hover help: the result's address is that of a KorParseFacts.
// Every text and array belongs to the result and lives as long as it.
// Positions and lengths are byte offsets into the parsed text.
constexpr std::uint32_t KorParseFactsTag = 0x4650524B; // "KRPF"

// A flaw of the text: level 0 note, 1 warning, 2 error; the statement that
// holds it.
struct KorParseIssue {
    std::int32_t level;
    std::int64_t start;
    std::int64_t length;
    std::int64_t statementStart;
    std::int64_t statementLength;
    const char *message;
};

// A name of the text found in the catalogue of the parse's target. type is
// "CATALOG ID", "SCHEMA ID", "TABLE ID", "VIEW ID", "MATERIALIZED VIEW ID",
// "COLUMN ID" or "ALIAS"; the path runs from the outermost holder to the
// object the name stands for (the last element), each element with its
// name, its type text and its core-library object handle.
struct KorParseIdentifier {
    std::int64_t start;
    std::int64_t length;
    const char *name;
    const char *type;
    const char *comment;
    std::int64_t pathCount;
    const char *const *pathNames;
    const char *const *pathTypes;
    void *const *pathRefs;
};

// tag is KorParseFactsTag: a result of anything else carries no facts.
struct KorParseFacts {
    std::uint32_t tag;
    std::int64_t issueCount;
    const KorParseIssue *issues;
    std::int64_t identifierCount;
    const KorParseIdentifier *identifiers;
};

} // extern "C"
