// The core library's statement parser of code completion, over the
// program's facade (its context). A parse result is released in the core
// library when its last holder goes, on whatever thread that is.
#pragma once

#include "KorInterface.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <memory>

using TSharedParseResult = std::shared_ptr<void>;

void *np2Create(libkorInterface::TCCConnType connType);
void np2Delete(void *np2Handle);
// Parses sql (UTF-8, length bytes) against the target; answers
// previousResult itself when the core library kept it, else a new holder
// (nil when there is no result).
TSharedParseResult np2ParseQuery(void *np2Handle, const char *sql, qint64 length, void *currentTargetRef,
                                 qint64 incrParsePos, const TSharedParseResult &previousResult);
void np2AbortParseQuery(void *np2Handle, bool wait);
// The names that fit at caretPos (a KorSuggestionList, or nil); freed with
// np2FreeSuggestionList.
void *np2AutoCompleteSuggestionList(void *np2Handle, const char *query, qint64 queryLength, qint64 caretPos,
                                    void *currentTargetRef, void *parseResult, bool needsFetch);
void np2FreeSuggestionList(void *suggestionList);

// MongoDB scripts, read and never run (safe on any thread). What the
// expression before the "." that ends at scriptPos stands for, with its
// database's name (UTF-8 bytes) when the script gives one; false, 0, empty
// and false when the place is not understood.
bool parseJavaScript(const QByteArray &script, qint64 scriptPos,
                     libkorInterface::TCMJavaScriptParsedType_MONGODB &parentType, QByteArray &parentDBName,
                     bool &dbNameIdentified);
// The names the script declares, in order, as UTF-8 bytes.
QList<QByteArray> parseScriptForVariableList(const QByteArray &script);
