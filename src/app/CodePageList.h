// The code pages a user can choose from (the encoding boxes of the import
// and connection windows), with the names users know them by.
//
// The installed code pages are those the system's converter (iconv) can
// encode with; they are found once, on first use, and kept for the run.
// Main thread only.
#pragma once

#include <QList>
#include <QString>

class QComboBox;

// "Default" for 0; "1252 (ANSI - Latin I)" for a known code page ("20949 ()"
// where the description is empty); the bare number for any other.
QString ObtainCodePageName(qint32 ACodePage);

// The installed code pages in numeric order, 65001 always among them.
QList<qint32> InstalledCodePageNumbers();

// Fills the box with one item per installed code page: the text its name,
// the data its number. With AIncludeUnicode "Unicode" (65535) and "Unicode
// big endian" (65534) follow at the end.
void FillCodePageList(QComboBox *ACombo, bool AIncludeUnicode);

// How often the installed code pages were looked for (tests: the list is
// kept after the first search).
int CodePageEnumerationCount();
