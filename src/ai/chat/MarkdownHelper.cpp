/*
 * Builds an RTF document from Markdown text by rewriting each line with regular expressions and
 * wrapping it in RTF groups. TextToRTF writes the font and colour tables, splits the text into
 * lines, then sends runs of table rows to TableToRTF and other lines to LineToRTF, which
 * TableToRTF also calls for its cells. LineToRTF escapes RTF characters first, hides inline code
 * behind digests, applies the conversions and puts the code back last; that order keeps the passes
 * from damaging one another's output. The compiled patterns are the only state shared between
 * calls, in a table behind a lock.
 */
#include "MarkdownHelper.h"

#include "ThemeColors.h"
#include "ZelmoraCipher.h"
#include "ZelmoraRoutines_Images.h"

#include <QMutex>
#include <QRegularExpression>

#include <cmath>

namespace {

// The table is keyed by the pointer, not by the text it points to, so callers must pass strings
// with static storage such as the constants below. A reused buffer would find the pattern compiled
// for its earlier content.
const QRegularExpression &Pattern(const char *ASource)
{
    // Each pattern is compiled once; the table lives for the whole run.
    static QHash<const char *, QRegularExpression> cache;
    static QMutex lock;
    // The lock spans lookup and insertion because every caller shares the one table.
    QMutexLocker guard(&lock);
    auto found = cache.find(ASource);
    if (found == cache.end())
        found = cache.insert(ASource, QRegularExpression(QString::fromUtf8(ASource)));
    return *found;
}

const char HeadingTest[] = "^#{1,6} (.+)$";
const char TableRow[] = "^[|].+[|]$";
const char ListItem[] = "^\\s*[-*+] (.+)$";
// The marked text may not start or end with a blank, so "2 ** 3 ** 4" stays as it is. Groups 1 and
// 3 hold the neighbouring characters, which belong to the match; a replacement has to write $1 and
// $3 back or they vanish from the line.
const char BoldStars[] = "(^|[^`*])\\*\\*([^\\s]|[^\\s].*?[^\\s])\\*\\*([^`*]|$)";
const char BoldUnderscores[] = "\\b__([^\\s_]|[^\\s_].*?[^\\s_])__\\b";
const char ItalicStars[] = "(^|[^`*])\\*([^\\s]|[^\\s].*?[^\\s])\\*([^`*]|$)";
// An underscore counts as a word character, so \b demands a non-word character or the line's edge
// outside the markers. That leaves a name like foo_bar_baz alone. The boundaries take up no
// characters, so the marked text is group 1 here, not group 2 as in the star patterns.
const char ItalicUnderscores[] = "\\b_([^\\s_]|[^\\s_].*?[^\\s_])_\\b";
const char Strike[] = "(^|[^`])~~([^\\s~]|[^\\s~].*?[^\\s~])~~([^`]|$)";
const char CodeDouble[] = "``(.+?)``";
const char CodeSingle[] = "`(.+?)`";

bool Has(const QString &ALine, const char *APattern) { return Pattern(APattern).match(ALine).hasMatch(); }

// Replaces every non-overlapping match, left to right; "$1" to "$3" in the
// replacement insert capture groups, everything else is copied literally.
QString ReplaceAll(const QString &ALine, const char *APattern, const QString &AReplacement)
{
    QString result;
    qsizetype last = 0;
    auto matches = Pattern(APattern).globalMatch(ALine);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedLength() == 0)
            continue;
        result += ALine.mid(last, match.capturedStart() - last);
        for (qsizetype i = 0; i < AReplacement.size(); ++i) {
            const QChar c = AReplacement.at(i);
            // A "$" not followed by 1, 2 or 3 is copied as it stands. Only the replacement is
            // scanned for "$", so a "$1" in the user's own text is never expanded.
            if (c == u'$' && i + 1 < AReplacement.size() && AReplacement.at(i + 1) >= u'1' &&
                AReplacement.at(i + 1) <= u'3') {
                result += match.captured(AReplacement.at(i + 1).digitValue());
                ++i;
            } else {
                result += c;
            }
        }
        last = match.capturedEnd();
    }
    result += ALine.mid(last);
    return result;
}

QString RtfEscape(QString AText)
{
    // Backslashes come first: done last, this step would double the ones added for the braces and
    // turn "{" into "\\{", an escaped backslash followed by an open group.
    AText.replace(u'\\', QStringLiteral("\\\\"));
    AText.replace(u'{', QStringLiteral("\\{"));
    AText.replace(u'}', QStringLiteral("\\}"));
    return AText;
}

// Leading and trailing blanks and control characters off.
QString TrimCell(const QString &AText)
{
    qsizetype start = 0;
    qsizetype end = AText.size();
    while (start < end && AText.at(start).unicode() <= 0x20)
        ++start;
    while (end > start && AText.at(end - 1).unicode() <= 0x20)
        --end;
    return AText.mid(start, end - start);
}

QString ColorEntry(TColor AColor)
{
    // The low byte is red and the third byte blue, so 0x0000FF gives \red255\green0\blue0;. The
    // closing semicolon ends the entry in the colour table.
    const TColor rgb = ColorToRGB(AColor);
    return QStringLiteral("\\red%1\\green%2\\blue%3;")
        .arg(rgb & 0xFF)
        .arg((rgb >> 8) & 0xFF)
        .arg((rgb >> 16) & 0xFF);
}

QStringList ExtractSpans(QString &ALine, const char *APattern, QHash<QString, QString> &ASpans)
{
    QStringList spans;
    auto matches = Pattern(APattern).globalMatch(ALine);
    while (matches.hasNext())
        spans << matches.next().captured(0);
    // The spans are collected before the line changes. When the same span occurs twice, the first
    // round replaces the first occurrence and the second round the next; both get the same digest,
    // so one map entry restores both.
    for (const QString &span : spans) {
        const QString digest = StringToMD5Hex(span);
        ASpans.insert(digest, span);
        const qsizetype at = ALine.indexOf(span);
        if (at >= 0)
            ALine.replace(at, span.size(), digest);
    }
    return spans;
}

} // namespace

QStringList TMarkdownHelper::SplitLines(const QString &AText)
{
    QStringList lines;
    QString current;
    bool pending = false; // a line has begun that is not yet stored
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            pending = false;
            if (c == u'\r' && i + 1 < AText.size() && AText.at(i + 1) == u'\n')
                ++i;
        } else {
            current += c;
            pending = true;
        }
    }
    // Text left after the last break is a line of its own, while a final break adds none: "a\n"
    // gives one line, "a\n\nb" gives three with an empty one in the middle, and empty text gives
    // no lines.
    if (pending)
        lines << current;
    return lines;
}

int TMarkdownHelper::ScaleToFontPPI(int AValue, const TMarkdownFont &AFont)
{
    return int(std::nearbyint(double(AValue) * AFont.PixelsPerInch / 96.0));
}

int TMarkdownHelper::PixelsToTwips(int APixels, const TMarkdownFont &AFont)
{
    // A twip is 1/1440 inch. At 96 pixels per inch 22 pixels become 330 twips; a density of zero
    // or less is taken as 96, which also avoids a division by zero.
    const int ppi = AFont.PixelsPerInch > 0 ? AFont.PixelsPerInch : 96;
    return APixels * 1440 / ppi;
}

int TMarkdownHelper::ObtainFontSizeHalfPoints(const TMarkdownFont &AFont)
{
    // Qt reports a point size of -1 for a font set in pixels, so the size is then worked out from
    // the pixels: 16 pixels at 96 per inch are 12 points, giving 24. Points are rounded before
    // doubling, so the result is always even.
    double points = AFont.Font.pointSizeF();
    if (points <= 0 && AFont.Font.pixelSize() > 0)
        points = AFont.Font.pixelSize() * 72.0 / (AFont.PixelsPerInch > 0 ? AFont.PixelsPerInch : 96);
    return qRound(points) * 2;
}

int TMarkdownHelper::ObtainLineSpacingTwips(const TMarkdownFont &AFont)
{
    // Scaling up and converting back nearly cancel out, leaving only the pixel rounding: 330 twips
    // at 96 and at 144 pixels per inch, but 336 at 120, where 27.5 pixels round to 28.
    return PixelsToTwips(ScaleToFontPPI(22, AFont), AFont);
}

int TMarkdownHelper::ObtainTableRowHeightTwips(const TMarkdownFont &AFont)
{
    return PixelsToTwips(ScaleToFontPPI(26, AFont), AFont);
}

int TMarkdownHelper::ObtainTableCellSpacingTwips(const TMarkdownFont &AFont)
{
    return PixelsToTwips(ScaleToFontPPI(24, AFont), AFont);
}

bool TMarkdownHelper::IsHeading(const QString &ALine) { return Has(ALine, HeadingTest); }
bool TMarkdownHelper::IsTableRow(const QString &ALine) { return Has(ALine, TableRow); }
bool TMarkdownHelper::IsListItem(const QString &ALine) { return Has(ALine, ListItem); }
bool TMarkdownHelper::HasBold(const QString &ALine) { return Has(ALine, BoldStars) || Has(ALine, BoldUnderscores); }
bool TMarkdownHelper::HasItalic(const QString &ALine)
{
    return Has(ALine, ItalicStars) || Has(ALine, ItalicUnderscores);
}
bool TMarkdownHelper::HasStrikethrough(const QString &ALine) { return Has(ALine, Strike); }
bool TMarkdownHelper::HasInlineCode(const QString &ALine) { return Has(ALine, CodeDouble) || Has(ALine, CodeSingle); }

bool TMarkdownHelper::LineIsMarkdown(const QString &ALine, bool ACheckBlocks)
{
    if (ACheckBlocks && (IsHeading(ALine) || IsTableRow(ALine) || IsListItem(ALine)))
        return true;
    return HasBold(ALine) || HasInlineCode(ALine) || HasItalic(ALine) || HasStrikethrough(ALine);
}

bool TMarkdownHelper::TextIsMarkdown(const QString &AText)
{
    const QStringList lines = SplitLines(AText);
    for (const QString &line : lines) {
        if (LineIsMarkdown(line, true))
            return true;
    }
    return false;
}

QString TMarkdownHelper::ConvertHeadings(const QString &ALine, const TMarkdownFont &AFont)
{
    // The deepest level comes first and keeps the base size; each level above adds two
    // half-points, one point. With a base of 18, "# Title" becomes {\fs28 Title}. A converted line
    // starts with a brace, so no later pattern matches it again.
    static const char *const levels[] = {"^#{6} (.+)$", "^#{5} (.+)$", "^#{4} (.+)$",
                                         "^#{3} (.+)$", "^#{2} (.+)$", "^#{1} (.+)$"};
    const int base = ObtainFontSizeHalfPoints(AFont);
    QString line = ALine;
    for (int i = 0; i < 6; ++i)
        line = ReplaceAll(line, levels[i], QStringLiteral("{\\fs%1 $1}").arg(base + 2 * i));
    return line;
}

QString TMarkdownHelper::ConvertListItem(const QString &ALine)
{
    if (!IsListItem(ALine))
        return ALine;
    // Only plain spaces count towards the indent, 120 twips each; other leading blanks are passed
    // over. Two spaces before the marker give \li240.
    int spaces = 0;
    for (const QChar c : ALine) {
        if (!c.isSpace())
            break;
        if (c == u' ')
            ++spaces;
    }
    return ReplaceAll(ALine, ListItem,
                      QStringLiteral("{\\pn\\pnlvlblt\\pnindent180\\li%1}$1").arg(spaces * 120));
}

QString TMarkdownHelper::ConvertBold(const QString &ALine)
{
    // Bold must run before italic, so that the double markers are gone when the single-marker
    // patterns look at the line.
    const QString line = ReplaceAll(ALine, BoldStars, QStringLiteral("$1{\\b $2}$3"));
    return ReplaceAll(line, BoldUnderscores, QStringLiteral("{\\b $1}"));
}

QString TMarkdownHelper::ConvertItalic(const QString &ALine)
{
    const QString line = ReplaceAll(ALine, ItalicStars, QStringLiteral("$1{\\i $2}$3"));
    return ReplaceAll(line, ItalicUnderscores, QStringLiteral("{\\i $1}"));
}

QString TMarkdownHelper::ConvertStrikethrough(const QString &ALine)
{
    return ReplaceAll(ALine, Strike, QStringLiteral("$1{\\strike $2}$3"));
}

QHash<QString, QString> TMarkdownHelper::ExtractInlineCode(QString &ALine)
{
    QHash<QString, QString> spans;
    // Double backticks go first, because the single-backtick pattern would otherwise cut into
    // them: in "``a`b``" it would take "``a`" as a span. Digests hold no backticks, so the second
    // pass does not touch the first one's results.
    ExtractSpans(ALine, CodeDouble, spans);
    ExtractSpans(ALine, CodeSingle, spans);
    return spans;
}

QString TMarkdownHelper::RestoreInlineCode(const QString &ALine, const QHash<QString, QString> &ASpans)
{
    QString line = ALine;
    for (auto it = ASpans.cbegin(); it != ASpans.cend(); ++it) {
        QString code = it.value();
        // The longer marker is tested first, since a span in double backticks also starts and ends
        // with a single one. The code was escaped before it was extracted, so it goes back without
        // further escaping.
        if (code.size() >= 4 && code.startsWith(QStringLiteral("``")) && code.endsWith(QStringLiteral("``")))
            code = code.mid(2, code.size() - 4);
        else if (code.size() >= 2 && code.startsWith(u'`') && code.endsWith(u'`'))
            code = code.mid(1, code.size() - 2);
        line.replace(it.key(), QStringLiteral("{\\f1\\cf2\\highlight3 ") + code + u'}');
    }
    return line;
}

QString TMarkdownHelper::LineToRTF(const QString &ALine, const TMarkdownFont &AFont, bool AParagraph)
{
    QString line = RtfEscape(ALine);
    const QHash<QString, QString> spans = ExtractInlineCode(line);
    if (AParagraph) {
        line = ConvertHeadings(line, AFont);
        line = ConvertListItem(line);
    }
    line = ConvertBold(line);
    line = ConvertItalic(line);
    line = ConvertStrikethrough(line);
    line = RestoreInlineCode(line, spans);
    if (!AParagraph)
        return line;
    return QStringLiteral("{\\pard\\cf1\\fs%1\\sl%2 ")
               .arg(ObtainFontSizeHalfPoints(AFont))
               .arg(ObtainLineSpacingTwips(AFont)) +
           line + QStringLiteral("\\par}");
}

QStringList TMarkdownHelper::TableToRTF(const QStringList &ALines, const TMarkdownFont &AFont)
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < ALines.size(); ++i) {
        // Only the second row of a run can be the header separator, and it is dropped when it
        // contains "---". Dashes in any other row are kept as content.
        if (i == 1 && ALines.at(i).contains(QStringLiteral("---")))
            continue;
        const QString &line = ALines.at(i);
        // The outer pipes are cut off before splitting: "| a | b |" becomes " a | b ", then "a"
        // and "b" after trimming. IsTableRow guarantees at least one character between the pipes.
        QStringList cells = line.mid(1, line.size() - 2).split(QStringLiteral(" | "));
        for (QString &cell : cells)
            cell = TrimCell(cell);
        rows << cells;
    }
    QList<int> widths;
    for (const QStringList &cells : rows) {
        for (qsizetype j = 0; j < cells.size(); ++j) {
            // Rows may differ in cell count. The list grows to the longest row, so the lookup by
            // column below always finds a width.
            const int width = MeasureTextWidth(AFont.Font, cells.at(j));
            if (j >= widths.size())
                widths << width;
            else
                widths[j] = qMax(widths.at(j), width);
        }
    }
    const int spacing = ObtainTableCellSpacingTwips(AFont);
    QStringList result;
    for (const QStringList &cells : rows) {
        QString row = QStringLiteral("{\\trowd\\trgaph120\\trrh%1").arg(ObtainTableRowHeightTwips(AFont));
        int x = 0;
        for (qsizetype j = 0; j < cells.size(); ++j) {
            // \cellx takes the cell's right edge measured from the row's start, so the widths add
            // up. At 96 pixels per inch, columns of 50 and 30 pixels with 360 twips of spacing end
            // at 1110 and 1920.
            x += PixelsToTwips(widths.at(j), AFont) + spacing;
            row += QStringLiteral("\\brdrs\\clvertalc\\cellx%1").arg(x);
        }
        row += QStringLiteral("\\trkeep\\intbl{");
        for (const QString &cell : cells)
            row += QStringLiteral("{{\\intbl\\ql ") + LineToRTF(cell, AFont, false) + QStringLiteral("}\\cell}");
        row += QStringLiteral("}\\intbl\\row}");
        result << QStringLiteral("{\\cf1\\fs%1 ").arg(ObtainFontSizeHalfPoints(AFont)) + row + u'}';
    }
    return result;
}

QString TMarkdownHelper::TextToRTF(const QString &AText, const TMarkdownFont &AFont, const TMarkdownFont &ACodeFont,
                                   TColor ACodeBackground)
{
    QStringList out;
    out << QStringLiteral("{\\rtf1\\ansi\\ansicpg65001\\deff0\\nouicompat");
    out << QStringLiteral("{\\fonttbl{\\f0\\fnil\\fcharset0 ") + AFont.Font.family() +
               QStringLiteral(";}{\\f1\\fnil\\fcharset0 ") + ACodeFont.Font.family() + QStringLiteral(";}}");
    // The empty first entry is colour 0, the automatic one. The three that follow are therefore
    // text 1, code 2 and code background 3, the numbers that LineToRTF and RestoreInlineCode
    // write; reordering them means changing those too.
    out << QStringLiteral("{\\colortbl;") + ColorEntry(AFont.Color);
    out << ColorEntry(ACodeFont.Color);
    out << ColorEntry(ACodeBackground) + u'}';
    out << QStringLiteral("\\viewkind4\\uc1");
    const QStringList lines = SplitLines(AText);
    for (qsizetype i = 0; i < lines.size();) {
        if (!IsTableRow(lines.at(i))) {
            out << LineToRTF(lines.at(i), AFont, true);
            ++i;
            continue;
        }
        QStringList run;
        // Adjacent table rows are converted together because they share column widths; any other
        // line, even an empty one, ends the table.
        while (i < lines.size() && IsTableRow(lines.at(i)))
            run << lines.at(i++);
        out << TableToRTF(run, AFont);
    }
    out << QStringLiteral("}");
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
