// The text of the JSON view: every row's JSON under a "// n" header line,
// rows separated by one empty line, with the byte offset at which each
// row's text ends so that carets and records can be mapped both ways.
#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

struct TJsonViewText {
    QByteArray Text;
    // Entry i: the byte offset at which the text of row i ends.
    QList<qint64> Positions;
};

// The text of row i (0-based): a line break before every row but the
// first, then "// <i + 1>", a line break, the row's JSON and a line break.
QByteArray ObtainJsonTextOfRow(int rowIndex, const QByteArray &rowJson);

// All rows; with none the text is "// No Document".
TJsonViewText BuildJsonViewText(int rowCount, const std::function<QByteArray(int rowIndex)> &rowJson);

// The caret offset for a 1-based record number: the start of that record's
// JSON (for record 1, or none, just after the first header line; the text's
// end when there are no rows).
qint64 JsonViewCaretForRecord(const QList<qint64> &positions, int recordNo, qint64 textLength);

// The 1-based record whose text holds the byte offset; past every entry
// the last record; 0 when there are no rows.
int JsonViewRecordAtPosition(const QList<qint64> &positions, qint64 position);
