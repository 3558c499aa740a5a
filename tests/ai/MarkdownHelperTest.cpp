// The Markdown subset of chat answers as RTF: one golden line per construct,
// and the document and table frames around them.
#include "MarkdownHelper.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The text font of the golden lines. RTF gives sizes in half points, so 12 points appear as \fs24
// in the expected strings.
TMarkdownFont TextFont()
{
    TMarkdownFont font;
    font.Font = QFont(QStringLiteral("DejaVu Sans"));
    font.Font.setPointSize(12);
    font.Color = 0x000000;
    font.PixelsPerInch = 96;
    return font;
}

// The frame LineToRTF puts around every line in TextFont: the first colour of the table, 24 half
// points and a line spacing of 330 twips. It fits no other font size.
QString Paragraph(const QString &AInner) { return QStringLiteral("{\\pard\\cf1\\fs24\\sl330 ") + AInner + "\\par}"; }

// One golden line. Both strings are UTF-8 in the source and are decoded by the test; rtf holds the
// part inside the frame that Paragraph adds.
struct LineCase {
    const char *markdown;
    const char *rtf; // what the paragraph wraps
    const char *why;
};

class MarkdownLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(MarkdownLineTest, ConvertsOneLine)
{
    const LineCase &c = GetParam();
    EXPECT_EQ(TMarkdownHelper::LineToRTF(QString::fromUtf8(c.markdown), TextFont(), true),
              Paragraph(QString::fromUtf8(c.rtf)))
        << c.why;
}

// Heading sizes follow from the 12 point text: level 1 is 12 + 5 = 17 points, so \fs34, level 2 is
// 16 points, so \fs32, and level 6 adds nothing. List indents are 120 twips for each leading
// space, so two spaces give \li240 and four give \li480. The expected strings describe what the
// converter does now, including the odd result for two bold runs one blank apart, so a change in
// its matching shows up here.
INSTANTIATE_TEST_SUITE_P(
    Golden, MarkdownLineTest,
    ::testing::Values(
        LineCase{"# Title", "{\\fs34 Title}", "level 1 is five points larger"},
        LineCase{"###### Small", "{\\fs24 Small}", "level 6 keeps the text size"},
        LineCase{"##  Two blanks", "{\\fs32  Two blanks}", "only the first blank after the marks goes"},
        LineCase{"#x", "#x", "no blank after the mark: plain text"},
        LineCase{"####### seven", "####### seven", "seven marks: plain text"},
        LineCase{"**a** and **b**", "{\\b a} and {\\b b}", "two bold runs a word apart"},
        LineCase{"**a** **b**", "{\\b a} {\\i *b*}", "one blank apart: the blank is taken by the first run"},
        LineCase{"***x***", "{\\b {\\i x}}", "bold, then italic inside"},
        LineCase{"__bold__ _it_", "{\\b bold} {\\i it}", "underscore forms"},
        LineCase{"snake_case_name", "snake_case_name", "underscores inside a word stay"},
        LineCase{"a*b*c", "a{\\i b}c", "single stars inside a word"},
        LineCase{"~~gone~~ now", "{\\strike gone} now", "strikethrough"},
        LineCase{"`**x**` y", "{\\f1\\cf2\\highlight3 **x**} y", "markers inside inline code stay literal"},
        LineCase{"``a`b`` c", "{\\f1\\cf2\\highlight3 a`b} c", "double backticks hold a single one"},
        LineCase{"**`code`**", "{\\b {\\f1\\cf2\\highlight3 code}}", "bold around inline code"},
        LineCase{"a\\b{c}", "a\\\\b\\{c\\}", "backslash and braces are escaped"},
        LineCase{"`{x}`", "{\\f1\\cf2\\highlight3 \\{x\\}}", "escaped inside code too"},
        LineCase{"- item", "{\\pn\\pnlvlblt\\pnindent180\\li0}item", "bullet at the margin"},
        LineCase{"  * two", "{\\pn\\pnlvlblt\\pnindent180\\li240}two", "120 twips per leading space"},
        LineCase{"    + four", "{\\pn\\pnlvlblt\\pnindent180\\li480}four", "four spaces"},
        LineCase{"1. first", "1. first", "numbered lists are not recognised"},
        LineCase{"", "", "an empty line is an empty paragraph"},
        LineCase{"Grüße", "Grüße", "non-ASCII written unchanged"}));

TEST(MarkdownHelperTest, EmptyTextIsNoMarkdownAndGivesTheFrameOnly)
{
    EXPECT_FALSE(TMarkdownHelper::TextIsMarkdown(QString()));
    const QString rtf = TMarkdownHelper::TextToRTF(QString(), TextFont(), TextFont(), 0xF7F7F7);
    const QStringList lines = rtf.split(QStringLiteral("\r\n"));
    // The size is asserted because the lines are read by index below. The text ends in a line
    // break, so the split gives an empty last element.
    ASSERT_EQ(lines.size(), 8); // six header lines, the closing brace, the final break
    EXPECT_EQ(lines.at(0), QStringLiteral("{\\rtf1\\ansi\\ansicpg65001\\deff0\\nouicompat"));
    EXPECT_EQ(lines.at(5), QStringLiteral("\\viewkind4\\uc1"));
    EXPECT_EQ(lines.at(6), QStringLiteral("}"));
    EXPECT_TRUE(lines.at(7).isEmpty());
}

// The colour table opens with an empty entry, which takes index 0. The text colour is therefore 1,
// the code colour 2 and the code background 3, the numbers that \cf1, \cf2 and \highlight3 use in
// the paragraphs.
TEST(MarkdownHelperTest, HeaderCarriesFontsAndColours)
{
    TMarkdownFont code = TextFont();
    code.Font.setFamily(QStringLiteral("Mono Ünï"));
    code.Color = 0x181FC1; // 193,31,24
    const QStringList lines =
        TMarkdownHelper::TextToRTF(QStringLiteral("x"), TextFont(), code, 0xF7F7F7).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.at(1), QStringLiteral("{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}{\\f1\\fnil\\fcharset0 "
                                          "Mono Ünï;}}"));
    EXPECT_EQ(lines.at(2), QStringLiteral("{\\colortbl;\\red0\\green0\\blue0;"));
    EXPECT_EQ(lines.at(3), QStringLiteral("\\red193\\green31\\blue24;"));
    EXPECT_EQ(lines.at(4), QStringLiteral("\\red247\\green247\\blue247;}"));
}

TEST(MarkdownHelperTest, TextIsMarkdownLooksAtEveryLine)
{
    // A single star without a partner, as in 2*3, does not count as Markdown.
    EXPECT_FALSE(TMarkdownHelper::TextIsMarkdown(QStringLiteral("plain\nstill plain 2*3")));
    EXPECT_TRUE(TMarkdownHelper::TextIsMarkdown(QStringLiteral("plain\r\n| a | b |")));
    // A lone CR ends a line as well, just as CR LF does in the case above.
    EXPECT_TRUE(TMarkdownHelper::TextIsMarkdown(QStringLiteral("one\rtwo `x`")));
}

// CR LF ends "a", the lone LF after it ends an empty line, and the last CR LF only closes "b".
// Blank lines inside the text are thus kept while the final break leaves nothing behind.
TEST(MarkdownHelperTest, FinalLineBreakAddsNoEmptyParagraph)
{
    EXPECT_EQ(TMarkdownHelper::SplitLines(QStringLiteral("a\r\n\nb\r\n")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

int CountOf(const QString &AText, const QString &APart) { return int(AText.count(APart)); }

// Four lines go in and three rows come out, because the divider in second place is dropped. The
// same kind of line in fourth place is kept as data, with its dashes as the text of the cell.
TEST(MarkdownHelperTest, DividerIsSkippedOnlyAsSecondTableLine)
{
    const QStringList rows = TMarkdownHelper::TableToRTF(
        {QStringLiteral("| Name | Type |"), QStringLiteral("|---|---|"), QStringLiteral("| id | **int** |"),
         QStringLiteral("|---|")},
        TextFont());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.at(0).startsWith(QStringLiteral("{\\cf1\\fs24 {\\trowd\\trgaph120\\trrh390")));
    // A row declares one \cellx boundary for each of its cells, so their number is the number of
    // columns.
    EXPECT_EQ(CountOf(rows.at(0), QStringLiteral("\\cellx")), 2);
    EXPECT_TRUE(rows.at(1).contains(QStringLiteral("{{\\intbl\\ql {\\b int}}\\cell}")));
    // A later divider is a data row of one cell.
    EXPECT_EQ(CountOf(rows.at(2), QStringLiteral("\\cell}")), 1);
    EXPECT_TRUE(rows.at(2).contains(QStringLiteral("{{\\intbl\\ql ---}\\cell}")));
    EXPECT_TRUE(rows.at(2).endsWith(QStringLiteral("}\\intbl\\row}}")));
}

// Column widths are taken over the whole table, while each row declares boundaries only for the
// cells it has.
TEST(MarkdownHelperTest, CellBoundariesAddColumnWidthAndSpacing)
{
    const QStringList rows =
        TMarkdownHelper::TableToRTF({QStringLiteral("| a | bbbbbbbb |"), QStringLiteral("| ccc |")}, TextFont());
    ASSERT_EQ(rows.size(), 2);
    const QRegularExpression cellx(QStringLiteral("\\\\cellx(\\d+)"));
    QList<int> first;
    for (auto it = cellx.globalMatch(rows.at(0)); it.hasNext();)
        first << it.next().captured(1).toInt();
    ASSERT_EQ(first.size(), 2);
    EXPECT_GE(first.at(0), 360);
    // Boundaries are measured from the left edge of the table, so the difference of two neighbours
    // is the width of the second column. With eight letters it must be wider than 360 twips.
    EXPECT_GT(first.at(1) - first.at(0), 360);
    // The short row declares one boundary, at the same place as the first.
    EXPECT_TRUE(rows.at(1).contains(QStringLiteral("\\cellx%1\\trkeep").arg(first.at(0))));
}

// The plain line between them ends the first table, so one row comes from the first run and two
// from the second, three in all. The line itself is converted as an ordinary paragraph.
TEST(MarkdownHelperTest, TwoTablesKeepTheirOwnRuns)
{
    const QString rtf = TMarkdownHelper::TextToRTF(QStringLiteral("| a |\nbetween\n| b |\n| c |"), TextFont(),
                                                   TextFont(), 0);
    EXPECT_EQ(CountOf(rtf, QStringLiteral("\\row}")), 3);
    EXPECT_TRUE(rtf.contains(Paragraph(QStringLiteral("between"))));
}

// A twip is 1/1440 inch, so a pixel is 15 twips at 96 pixels per inch and 10 at 144. The spacing
// of 330 twips is 22 pixels at 96 and 33 pixels at 144: pixel values scale with the resolution,
// here 22 * 144 / 96 = 33, while the result in twips stays the same.
TEST(MarkdownHelperTest, MetricsFollowThePixelsPerInch)
{
    TMarkdownFont font = TextFont();
    EXPECT_EQ(TMarkdownHelper::ObtainLineSpacingTwips(font), 330);
    EXPECT_EQ(TMarkdownHelper::ObtainTableRowHeightTwips(font), 390);
    font.PixelsPerInch = 144;
    EXPECT_EQ(TMarkdownHelper::ScaleToFontPPI(22, font), 33);
    EXPECT_EQ(TMarkdownHelper::ObtainLineSpacingTwips(font), 330);
}

} // namespace
