// The languages the editor knows: one lexer per language, the keywords of
// each SQL dialect, and which lexer styles mark strings.
#pragma once

#include "OlmAbi.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>

class QObject;
class QsciLexer;

namespace olm {

// The editor's language numbers, as the program passes them (OlmAbi.h).
using Language = TEECodeLanguage;

bool IsKnownLanguage(std::int32_t language);
bool IsSqlLanguage(std::int32_t language);

// A new lexer for the language, owned by parent; nil for plain text.
QsciLexer *CreateLexer(std::int32_t language, QObject *parent);

// The keywords of an SQL dialect (or of Redis' commands), lower case,
// separated by single spaces; empty for other languages.
QByteArray LanguageKeywords(std::int32_t language);
// The same as a set of lower-case words.
const QSet<QByteArray> &LanguageKeywordSet(std::int32_t language);

// Whether a lexer style of the language marks a string literal.
bool IsStringStyle(std::int32_t language, int style);

// The text that starts a line comment in the language; empty for none.
QByteArray LineCommentPrefix(std::int32_t language);

} // namespace olm
