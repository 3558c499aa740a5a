// What every SQL or script editor shares beyond its look: completion set up
// for the object it works on, the statement under a position found by the
// core library's splitter, and the insertion and replacement of text. The
// editor holds UTF-8, so positions and lengths are byte positions and byte
// counts of that text. Main thread only; nothing raises.
#pragma once

#include "KorInterface.h"

#include <QByteArray>
#include <QString>

class TCMBase;
class TEEAutoCompleteMemo;
class TEEMemo;

// The user's editor options, then completion: its switch, font and
// pictures, the parser of the connection type, the names of scope (fetched
// in the background; nil fetches none) and the default catalog and schema.
void SetupAutoCompleteMemo(TEEAutoCompleteMemo *memo, libkorInterface::TCCConnType connType, void *scope,
                           const QString &catalogName, const QString &schemaName);
// SetupAutoCompleteMemo for the object's connection, database and schema.
void PrepareAutoCompleteMemoForObject(TEEAutoCompleteMemo *memo, TCMBase *object);
// The scope of completion for an object of the connection type with these
// database and schema handles: the schema, or, for a system with schemas,
// the database when there is no schema; nil for a type without.
void *AutoCompleteScopeOf(libkorInterface::TCCConnType connType, void *catalog, void *schema);

// The picture of a completion item kind in the shared 16-pixel list; -1 for
// a kind without one. The second is for systems with schemas.
void ObtainAutoCompleteImageIndex(int kind, int &index);
void ObtainAutoCompleteImageIndexWithSchemas(int kind, int &index);

// The statement at position of text (the memo's UTF-8 text): start and
// length, from its first byte above a blank. Unchanged when the splitter
// finds none.
void ObtainSQLAtPositionInMemo(TEEMemo *memo, const QByteArray &text, libkorInterface::TCCConnType connType,
                               qint64 position, qint64 &start, qint64 &length);

// Appends text on a line of its own; a line break (CR LF) goes first when
// the last line is not empty.
void AppendTextToMemo(TEEMemo *memo, const QString &text, bool select);
void InsertTextAtCaretInMemo(TEEMemo *memo, const QString &text, bool select);
void ReplaceAllTextInMemo(TEEMemo *memo, const QString &text, bool select);
// A negative selection index means the last selection.
void ReplaceSelectedTextInMemo(TEEMemo *memo, const QString &text, int selection, bool select);
