// Turns the plain-text part of a chat message written in a small subset of
// Markdown (headings, bullets, bold, italic, strikethrough, inline code and
// tables) into an RTF document for the chat's rich edit. Fenced code never
// reaches it: the core library hands code over as separate code-block values.
//
// Line-oriented: each line goes through regular-expression passes in a fixed
// order, so that the result is the same for the same text and fonts. Non-ASCII
// characters are written as they are; the document declares code page 65001
// and is read back as UTF-8. Stateless; any thread.
#pragma once

#include "ColorTypes.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

// A font as the converter reads it: name and size from Font, the text
// colour, and the pixels per inch the sizes are worked out for.
struct TMarkdownFont {
    QFont Font;
    TColor Color = 0;
    int PixelsPerInch = 96;
};

class TMarkdownHelper
{
public:
    // True when a line of the text is a heading, table row or bullet item, or
    // holds bold, italic, strikethrough or inline code.
    static bool TextIsMarkdown(const QString &AText);
    // The whole document. Of ACodeFont only the name and colour are used:
    // inline code keeps the size of the text around it.
    static QString TextToRTF(const QString &AText, const TMarkdownFont &AFont, const TMarkdownFont &ACodeFont,
                             TColor ACodeBackground);

    static bool LineIsMarkdown(const QString &ALine, bool ACheckBlocks);
    // One line as a paragraph (AParagraph true) or one table cell.
    static QString LineToRTF(const QString &ALine, const TMarkdownFont &AFont, bool AParagraph);
    // A run of table rows, one RTF line per row kept.
    static QStringList TableToRTF(const QStringList &ALines, const TMarkdownFont &AFont);

    static bool IsHeading(const QString &ALine);
    static QString ConvertHeadings(const QString &ALine, const TMarkdownFont &AFont);
    static bool IsTableRow(const QString &ALine);
    static bool IsListItem(const QString &ALine);
    static QString ConvertListItem(const QString &ALine);
    static bool HasBold(const QString &ALine);
    static QString ConvertBold(const QString &ALine);
    static bool HasItalic(const QString &ALine);
    static QString ConvertItalic(const QString &ALine);
    static bool HasStrikethrough(const QString &ALine);
    static QString ConvertStrikethrough(const QString &ALine);
    static bool HasInlineCode(const QString &ALine);
    // Replaces each inline code span by the MD5 digest of its text, so that the
    // other passes leave it alone; the answer maps digest to span.
    static QHash<QString, QString> ExtractInlineCode(QString &ALine);
    static QString RestoreInlineCode(const QString &ALine, const QHash<QString, QString> &ASpans);

    static int ObtainFontSizeHalfPoints(const TMarkdownFont &AFont);
    static int ObtainLineSpacingTwips(const TMarkdownFont &AFont);
    static int ObtainTableRowHeightTwips(const TMarkdownFont &AFont);
    static int ObtainTableCellSpacingTwips(const TMarkdownFont &AFont);
    // A 96-DPI design size at the font's pixels per inch, rounded half to even.
    static int ScaleToFontPPI(int AValue, const TMarkdownFont &AFont);
    static int PixelsToTwips(int APixels, const TMarkdownFont &AFont);

    // The text's lines, split at CR, LF or CR LF; a final line break adds no
    // empty line.
    static QStringList SplitLines(const QString &AText);
};
