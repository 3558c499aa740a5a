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
