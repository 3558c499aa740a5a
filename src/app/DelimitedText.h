// Splitting of delimited texts: lines of values pasted from a spreadsheet,
// comma-separated lists with a chosen quote character, and plain splitting
// at a separator. Free functions without state; any thread.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Splits one line of delimited values (a tab-separated row, say) and appends
// the items to list. quote is one character or empty (no quoting);
// delimiter is one character. An empty line appends one empty item; every
// delimiter that starts the line, follows another or ends it stands for an
// empty item. A quoted field runs to the first quote directly followed by
// the delimiter (or to the last but one character of the line) and keeps
// doubled quotes as they are. Blanks (codes 1 to 32) after a field and
// after a delimiter are passed over; blanks inside an unquoted field stay.
void ParseDelimitedLine(QStringList &list, const QString &line, const QString &quote, const QString &delimiter);

// Replaces the items of list by the comma-separated items of text: items
// are separated by commas or by blanks (codes 1 to 32); an item that starts
// with quote runs to the next single quote, a doubled quote standing for
// one; a comma at the very end gives a last empty item. A null quote quotes
// nothing.
void SetDelimitedTextWithQuote(QStringList &list, const QString &text, QChar quote);

// The pieces of text between the occurrences of separator, from the left;
// a last empty piece is dropped, an empty text gives none and an empty
// separator gives the whole text.
QStringList SplitByDelimiter(const QString &text, const QString &separator);
