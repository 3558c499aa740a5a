/*
 * Turns a subset of RTF into the blocks, character formats and tables of a QTextDocument in a
 * single pass. Run splits the input into braces, control words and plain characters; Word changes
 * the state, and Text collects formatted fragments in FPending. A paragraph end writes these
 * fragments to the document, while a cell end moves them into the current row. Finished rows wait
 * in FRows until the next paragraph or the end of input writes them as one table. Fonts and
 * colours are looked up as text arrives, so their tables must come before the text that uses them.
 */
#include "ChatRtfReader.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Tells Text and Word what the current group's content is for: document text, font names, colour
// entries or nothing.
enum class TDestination { Text, FontTable, ColorTable, Skip };

// The state that braces save and restore. An opening brace copies it, so a group nested in a
// skipped one is skipped too, and the closing brace brings the outer formatting back.
struct TGroupState {
    TDestination Destination = TDestination::Text;
    bool Bold = false;
    bool Italic = false;
    bool Strike = false;
    int Font = 0;
    int Color = 0;
    int Highlight = 0;
    int HalfPoints = 0;
};

struct TFragment {
    QString Text;
    QTextCharFormat Format;
};

// Paragraph settings lie outside the group stack: a closing brace does not undo them, and they
// carry over to following paragraphs until \pard resets them.
struct TParagraph {
    int SpacingTwips = 0;
    int IndentTwips = 0;
    int BulletIndentTwips = 0;
    bool Bullet = false;
    bool InTable = false;
};

struct TTableRow {
    // Right edges of the cells measured from the row's start, not widths; FlushTable takes the
    // differences.
    QList<int> Boundaries; // twips
    QList<QList<TFragment>> Cells;
};

class TReader
{
public:
    TReader(QTextDocument *ADocument, int ADpi) : FDocument(ADocument), FDpi(ADpi > 0 ? ADpi : 96), FCursor(ADocument)
    {
    }

    void Run(const QString &AText)
    {
        FDocument->clear();
        FCursor = QTextCursor(FDocument);
        FStack.push_back(TGroupState());
        qsizetype i = 0;
        while (i < AText.size()) {
            const QChar c = AText.at(i);
            if (c == u'{') {
                FStack.push_back(FStack.back());
                FGroupStart = true;
                ++i;
            } else if (c == u'}') {
                // Stores a font name that its group ends without a semicolon. After a semicolon
                // FFontName is already empty and nothing is stored twice.
                if (FStack.back().Destination == TDestination::FontTable && !FFontName.trimmed().isEmpty())
                    StoreFontName();
                // The bottom state is kept even when there are too many closing braces, because
                // FStack.back() needs an entry.
                if (FStack.size() > 1)
                    FStack.pop_back();
                FGroupStart = false;
                ++i;
            } else if (c == u'\\') {
                i = ControlAt(AText, i + 1);
                FGroupStart = false;
            } else if (c == u'\r' || c == u'\n') {
                // Raw line breaks just wrap the source; \par makes paragraphs. FGroupStart is left
                // as it is, so a break between a brace and \* does no harm.
                ++i;
            } else {
                Text(QString(c));
                FGroupStart = false;
                ++i;
            }
        }
        // Writes a last paragraph that has no \par. FlushTable follows for input that ends with a
        // table row, where no later paragraph would write it.
        if (!FPending.isEmpty())
            EndParagraph();
        FlushTable();
    }

private:
    // Handles what follows a backslash, with i just behind it, and returns the index where reading
    // goes on. A backslash at the very end returns the text size, which ends the loop.
    qsizetype ControlAt(const QString &AText, qsizetype i)
    {
        if (i >= AText.size())
            return i;
        const QChar first = AText.at(i);
        if (!first.isLetter()) {
            if (first == u'\\' || first == u'{' || first == u'}') {
                Text(QString(first));
            } else if (first == u'*' && FGroupStart) {
                // \* marks a skippable destination only as the first thing in a group; the whole
                // group is then dropped.
                FStack.back().Destination = TDestination::Skip;
            } else if (first == u'\'' && i + 2 < AText.size()) {
                // Two hex digits are taken directly as a character code: \'e9 gives U+00E9.
                // Invalid digits add no text but are still consumed.
                bool ok = false;
                const int code = AText.mid(i + 1, 2).toInt(&ok, 16);
                if (ok)
                    Text(QString(QChar(code)));
                return i + 3;
            }
            return i + 1;
        }
        qsizetype end = i;
        while (end < AText.size() && AText.at(end).isLetter() && AText.at(end).unicode() < 128)
            ++end;
        const QString word = AText.mid(i, end - i);
        bool hasParam = false;
        int param = 0;
        qsizetype digits = end;
        if (digits < AText.size() && AText.at(digits) == u'-')
            ++digits;
        while (digits < AText.size() && AText.at(digits).isDigit())
            ++digits;
        // A minus without digits is no parameter and stays in the text. \li-360 gives the word li
        // with -360, and \b0 gives b with 0.
        if (digits > end && !(digits == end + 1 && AText.at(end) == u'-')) {
            param = AText.mid(end, digits - end).toInt();
            hasParam = true;
            end = digits;
        }
        // One space after a control word is its delimiter, not text; a second space would be kept.
        if (end < AText.size() && AText.at(end) == u' ')
            ++end;
        Word(word, hasParam, param);
        return end;
    }

    void Word(const QString &AWord, bool AHasParam, int AParam)
    {
        TGroupState &state = FStack.back();
        // A bare \b or \b1 switches on, \b0 switches off.
        const bool on = !AHasParam || AParam != 0;
        if (AWord == u"fonttbl") {
            state.Destination = TDestination::FontTable;
        } else if (AWord == u"colortbl") {
            state.Destination = TDestination::ColorTable;
            FColorParts = {};
        } else if (state.Destination == TDestination::ColorTable) {
            if (AWord == u"red")
                FColorParts.setRed(AParam);
            else if (AWord == u"green")
                FColorParts.setGreen(AParam);
            else if (AWord == u"blue")
                FColorParts.setBlue(AParam);
            FColorSet = true;
        } else if (AWord == u"f") {
            // \f has two uses, which is why it stands before the destination check: in the font
            // table it names the entry being defined, elsewhere the font to use.
            state.Font = AParam;
            if (state.Destination == TDestination::FontTable)
                FFontIndex = AParam;
        } else if (state.Destination != TDestination::Text) {
            return;
        } else if (AWord == u"b") {
            state.Bold = on;
        } else if (AWord == u"i") {
            state.Italic = on;
        } else if (AWord == u"strike") {
            state.Strike = on;
        } else if (AWord == u"cf") {
            state.Color = AParam;
        } else if (AWord == u"highlight") {
            state.Highlight = AParam;
        } else if (AWord == u"fs") {
            state.HalfPoints = AParam;
        } else if (AWord == u"pard") {
            FParagraph = TParagraph();
        } else if (AWord == u"sl") {
            FParagraph.SpacingTwips = AParam;
        } else if (AWord == u"li") {
            FParagraph.IndentTwips = AParam;
        } else if (AWord == u"pnlvlblt") {
            FParagraph.Bullet = true;
        } else if (AWord == u"pnindent") {
            FParagraph.BulletIndentTwips = AParam;
        } else if (AWord == u"par") {
            EndParagraph();
        } else if (AWord == u"trowd") {
            FRow = TTableRow();
            FInRow = true;
        } else if (AWord == u"cellx") {
            FRow.Boundaries << AParam;
        } else if (AWord == u"cell") {
            // The pending fragments become the cell's content. An empty cell is added too, which
            // keeps later cells in their columns.
            FRow.Cells << FPending;
            FPending.clear();
        } else if (AWord == u"row") {
            FRows << FRow;
            FRow = TTableRow();
            FInRow = false;
        }
    }

    void StoreFontName()
    {
        QString name = FFontName.trimmed();
        if (name.endsWith(u';'))
            name.chop(1);
        FFonts.insert(FFontIndex, name.trimmed());
        FFontName.clear();
    }

    // Takes one character per call and routes it by destination; in both tables a semicolon ends
    // an entry.
    void Text(const QString &AText)
    {
        TGroupState &state = FStack.back();
        switch (state.Destination) {
        case TDestination::Skip:
            return;
        case TDestination::FontTable:
            if (AText == u";")
                StoreFontName();
            else
                FFontName += AText;
            return;
        case TDestination::ColorTable:
            if (AText == u";") {
                // An entry without components is stored as an invalid colour, meaning the default.
                // In {\colortbl;\red255\green0\blue0;} the first semicolon fills index 0 that way
                // and the second puts red at index 1, for \cf1.
                FColors << (FColorSet ? FColorParts : QColor());
                FColorParts = QColor(0, 0, 0);
                FColorSet = false;
            }
            return;
        case TDestination::Text:
            break;
        }
        QTextCharFormat format;
        format.setFontWeight(state.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state.Italic);
        format.setFontStrikeOut(state.Strike);
        if (!FFonts.value(state.Font).isEmpty())
            format.setFontFamilies({FFonts.value(state.Font)});
        // \fs counts half points, so \fs21 gives 10.5 points.
        if (state.HalfPoints > 0)
            format.setFontPointSize(state.HalfPoints / 2.0);
        if (state.Color > 0 && state.Color < FColors.size() && FColors.at(state.Color).isValid())
            format.setForeground(FColors.at(state.Color));
        if (state.Highlight > 0 && state.Highlight < FColors.size() && FColors.at(state.Highlight).isValid())
            format.setBackground(FColors.at(state.Highlight));
        // Joins characters of equal format; otherwise each character would be a fragment of its
        // own.
        if (!FPending.isEmpty() && FPending.back().Format == format)
            FPending.back().Text += AText;
        else
            FPending.push_back({AText, format});
    }

    // A twip is 1/1440 inch: 360 twips at 96 dpi are 24 pixels.
    int Pixels(int ATwips) const { return ATwips * FDpi / 1440; }

    void NextBlock(const QTextBlockFormat &AFormat)
    {
        // A cleared document already holds one empty block. The first caller formats that block,
        // as inserting another would leave a blank line on top.
        if (FFirstBlock) {
            FCursor.setBlockFormat(AFormat);
            FFirstBlock = false;
        } else {
            FCursor.insertBlock(AFormat);
        }
    }

    void EndParagraph()
    {
        // Inside a row the fragments stay pending until \cell takes them.
        if (FInRow)
            return;
        // Rows collected so far stand before this paragraph, so they must be written first.
        FlushTable();
        QTextBlockFormat block;
        if (FParagraph.SpacingTwips > 0)
            block.setLineHeight(Pixels(FParagraph.SpacingTwips), QTextBlockFormat::MinimumHeight);
        if (FParagraph.Bullet)
            block.setLeftMargin(Pixels(FParagraph.IndentTwips + FParagraph.BulletIndentTwips));
        else if (FParagraph.IndentTwips > 0)
            block.setLeftMargin(Pixels(FParagraph.IndentTwips));
        NextBlock(block);
        if (FParagraph.Bullet) {
            const QTextCharFormat format = FPending.isEmpty() ? QTextCharFormat() : FPending.front().Format;
            FCursor.insertText(QStringLiteral("\u2022 "), format);
        }
        for (const TFragment &fragment : std::as_const(FPending))
            FCursor.insertText(fragment.Text, fragment.Format);
        FPending.clear();
    }

    void FlushTable()
    {
        if (FRows.isEmpty())
            return;
        // Rows may differ in length: the longest sets the column count, and the longest boundary
        // list serves the whole table.
        qsizetype columns = 0;
        QList<int> boundaries;
        for (const TTableRow &row : std::as_const(FRows)) {
            columns = qMax(columns, row.Cells.size());
            if (row.Boundaries.size() > boundaries.size())
                boundaries = row.Boundaries;
        }
        if (columns == 0) {
            FRows.clear();
            return;
        }
        NextBlock(QTextBlockFormat());
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(160, 160, 160));
        format.setCellSpacing(0);
        format.setCellPadding(Pixels(120));
        QList<QTextLength> widths;
        int previous = 0;
        for (qsizetype j = 0; j < columns; ++j) {
            // Boundaries 1440 and 4320 give widths of 1440 and 2880 twips, 96 and 192 pixels at 96
            // dpi. A column without a boundary gets one inch.
            const int boundary = j < boundaries.size() ? boundaries.at(j) : previous + 1440;
            widths << QTextLength(QTextLength::FixedLength, Pixels(boundary - previous));
            previous = boundary;
        }
        format.setColumnWidthConstraints(widths);
        QTextTable *table = FCursor.insertTable(int(FRows.size()), int(columns), format);
        for (qsizetype r = 0; r < FRows.size(); ++r) {
            const TTableRow &row = FRows.at(r);
            // A row's cell count is at most columns, so cellAt stays within the table; shorter
            // rows leave their last cells empty.
            for (qsizetype c = 0; c < row.Cells.size(); ++c) {
                QTextCursor cell = table->cellAt(int(r), int(c)).firstCursorPosition();
                for (const TFragment &fragment : row.Cells.at(c))
                    cell.insertText(fragment.Text, fragment.Format);
            }
        }
        // insertTable leaves the cursor in the first cell. Moving it to the document's end keeps
        // the following paragraphs out of the table.
        FCursor = QTextCursor(FDocument);
        FCursor.movePosition(QTextCursor::End);
        FRows.clear();
    }

    QTextDocument *FDocument;
    int FDpi;
    QTextCursor FCursor;
    QList<TGroupState> FStack;
    bool FGroupStart = false;
    bool FFirstBlock = true;
    QHash<int, QString> FFonts;
    int FFontIndex = 0;
    QString FFontName;
    QList<QColor> FColors;
    QColor FColorParts = QColor(0, 0, 0);
    bool FColorSet = false;
    QList<TFragment> FPending;
    TParagraph FParagraph;
    TTableRow FRow;
    bool FInRow = false;
    QList<TTableRow> FRows;
};

} // namespace

void TChatRtfReader::Read(QTextDocument *ADocument, const QByteArray &AUtf8Rtf, int ADpi)
{
    // Checked before TReader is built, as its constructor and Run both use the document. A dpi of
    // zero or less counts as 96.
    if (!ADocument)
        return;
    TReader reader(ADocument, ADpi);
    reader.Run(QString::fromUtf8(AUtf8Rtf));
}
