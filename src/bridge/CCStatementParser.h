// The core library's statement parser of code completion, over the
// program's facade (its context). A parse result is released in the core
// library when its last holder goes, on whatever thread that is.
#pragma once

#include "KorInterface.h"
#include "SharedObject.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// A parse result of the core library; its last reference deletes it there.
using TSharedParseResult = ISharedObject<void *>;

void *zp2Create(libkorInterface::TCCConnType connType);
void zp2Delete(void *zp2Handle);
// Parses sql (UTF-8, length bytes) against the target, from byte
// incrParsePos on when previousResult is given (-1: unchanged); answers
// previousResult itself when the core library kept it, else a new holder.
// Nil only when there was no previous result and there is no new one.
TSharedParseResult zp2ParseQuery(void *zp2Handle, const char *sql, qint64 length, void *currentTargetRef,
                                 qint64 incrParsePos, const TSharedParseResult &previousResult);
void zp2AbortParseQuery(void *zp2Handle, bool wait);
// Deletes a raw parse result in the core library; the holders of
// zp2ParseQuery call it for their result, once.
void zp2ParseResultDelete(void *zp2ParseResult);
// The names that fit at caretPos (a KorSuggestionList, or nil); freed with
// zp2FreeSuggestionList.
void *zp2AutoCompleteSuggestionList(void *zp2Handle, const char *query, qint64 queryLength, qint64 caretPos,
                                    void *currentTargetRef, void *parseResult, bool needsFetch);
void zp2FreeSuggestionList(void *suggestionList);
// Whether the text (a script, a code block) holds a CREATE statement in the
// dialect of connType; false for a type the parser does not read.
bool zp2ContainCreateSQL(libkorInterface::TCCConnType connType, const QString &importSQL);

// MongoDB scripts, read and never run (safe on any thread). What the
// expression before the "." that ends at scriptPos stands for, with its
// database's name (UTF-8 bytes) when the script gives one; false, 0, empty
// and false when the place is not understood.
bool parseJavaScript(const QByteArray &script, qint64 scriptPos,
                     libkorInterface::TCMJavaScriptParsedType_MONGODB &parentType, QByteArray &parentDBName,
                     bool &dbNameIdentified);
// The names the script declares, in order, as UTF-8 bytes.
QList<QByteArray> parseScriptForVariableList(const QByteArray &script);
