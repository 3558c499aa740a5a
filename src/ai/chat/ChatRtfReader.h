// Reads the RTF that the chat's Markdown converter writes into a text
// document: font and colour tables, paragraphs with line spacing, bullets
// with their indent, bold, italic, strikethrough, font, colour and highlight
// runs, and table rows with their cell boundaries. Control words outside
// that subset are skipped, and text inside unknown destinations ("{\*...}")
// is dropped, so a richer document still shows its text.
//
// Main thread (it builds into a QTextDocument); reports nothing: a document
// that cannot be understood gives what text could be read.
#pragma once

#include <QByteArray>

class QTextDocument;

class TChatRtfReader
{
public:
    // Replaces the document's content. ADpi turns twips into pixels.
    static void Read(QTextDocument *ADocument, const QByteArray &AUtf8Rtf, int ADpi);
};
