// A file preview in a read-only text view. A typed source (a table of an
// ODBC data source, a Parquet file, a sheet) gives its preview as lines of
// tab-separated cells, headed by the column names; with the view's fixed
// tab stops a name or value wider than one stop pushes the rest of its line
// a column on, so the names no longer stand over their values.
#pragma once

class QPlainTextEdit;
class QString;

// Shows text in memo with a tab stop after each column, as wide as the
// column's widest cell, so that each column starts at the same place on
// every line.
void SetTabbedPreviewText(QPlainTextEdit *memo, const QString &text);
