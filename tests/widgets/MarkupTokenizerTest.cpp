#include "MarkupTokenizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tok {
    int kind;
    QString text;
    int value = 0;
    bool operator==(const Tok &) const = default;
};

void PrintTo(const Tok &t, std::ostream *os) { *os << "{" << t.kind << ", \"" << t.text.toStdString() << "\", " << t.value << "}"; }

std::vector<Tok> tokens(const QString &caption)
{
    std::vector<Tok> result;
    int pos = 1;
    TToken token;
    while (NextToken(caption, pos, token))
        result.push_back({token.Kind, token.Text, token.Value});
    return result;
}

struct TokenCase {
    const char *caption;
    std::vector<Tok> expected;
};

class TokenizerTable : public ::testing::TestWithParam<TokenCase> {};

const QString sp = QStringLiteral(" ");
QString txt(const char *s) { return QString::fromUtf8(s); }

TEST_P(TokenizerTable, GivesTheTokensAnAuthorExpects)
{
    EXPECT_EQ(tokens(QString::fromUtf8(GetParam().caption)), GetParam().expected) << GetParam().caption;
}

INSTANTIATE_TEST_SUITE_P(
    Markup, TokenizerTable,
    ::testing::Values(
        // Three words, two spaces; only the second word is bold.
        TokenCase{"one <b>two</b> three",
                  {{mdWord, txt("one")}, {mdSpace, sp}, {mdBoldOn, {}}, {mdWord, txt("two")}, {mdBoldOff, {}},
                   {mdSpace, sp}, {mdWord, txt("three")}}},
        // Entities: known, unknown name, empty name, "&" without ";", two "&" before a ";".
        TokenCase{"a&lt;b&gt;c &foo; x&;y a&b a&b&amp;",
                  {{mdWord, txt("a<b>c")}, {mdSpace, sp}, {mdWord, txt("foo")}, {mdSpace, sp}, {mdWord, txt("xy")},
                   {mdSpace, sp}, {mdWord, txt("a&b")}, {mdSpace, sp}, {mdWord, txt("a&b&")}}},
        TokenCase{"&euro;&nbsp;5&trade;", {{mdWord, QString(QChar(0x20AC)) + txt(" 5") + QChar(0x2122)}}},
        // Colours: hexadecimal, name in any case, decimal masked, background.
        TokenCase{"<c:$0000FF>r</c>", {{mdFontColor, {}, 255}, {mdWord, txt("r")}, {mdFontColorEnd, {}}}},
        TokenCase{"<fc:clRed>r</fc>", {{mdFontColor, {}, 255}, {mdWord, txt("r")}, {mdFontColorEnd, {}}}},
        TokenCase{"<c:4278190335 >x", {{mdWord, {}}, {mdWord, txt("x")}}}, // 10 digits: too long
        TokenCase{"<c:16777471>x", {{mdFontColor, {}, 255}, {mdWord, txt("x")}}},
        TokenCase{"<bc:clYellow>y</bc>", {{mdBackColor, {}, 65535}, {mdWord, txt("y")}, {mdBackColorEnd, {}}}},
        // A hexadecimal value of 7 digits converts to nothing: an empty word.
        TokenCase{"<c:$1234567>x", {{mdWord, {}}, {mdWord, txt("x")}}},
        // Sizes: up to 3 digits.
        TokenCase{"<fs:12>a</fs>", {{mdFontSize, {}, 12}, {mdWord, txt("a")}, {mdFontSizeEnd, {}}}},
        TokenCase{"<fs:1234>a", {{mdWord, {}}, {mdWord, txt("a")}}},
        // Tabs, the wrap indent, hexadecimal positions, the digit space and breaks.
        TokenCase{"<t>a<t:120>b<tf:$28 >c<dsp><br>",
                  {{mdTab, {}, 0}, {mdWord, txt("a")}, {mdTab, {}, 120}, {mdWord, txt("b")}, {mdTabIndent, {}, 40},
                   {mdWord, txt("c")}, {mdDigitSpace, {}}, {mdLineBreak, {}}}},
        TokenCase{"<tF:40>x", {{mdWord, txt("<tF:40>x")}}}, // the "f" of "<tf:" is lower case only
        // Links and the other styles.
        TokenCase{"<A>x y</a><i></I><u></u><s></s>",
                  {{mdLinkStart, {}}, {mdWord, txt("x")}, {mdSpace, sp}, {mdWord, txt("y")}, {mdLinkEnd, {}},
                   {mdItalicOn, {}}, {mdItalicOff, {}}, {mdUnderlineOn, {}}, {mdUnderlineOff, {}},
                   {mdStrikeOn, {}}, {mdStrikeOff, {}}}},
        // An unrecognised tag followed by a word is part of it.
        TokenCase{"<q>word", {{mdWord, txt("<q>word")}}},
        // "<b" and another letter, then a space: the tag goes with its letter.
        TokenCase{"<bx y", {{mdSpace, sp}, {mdWord, txt("y")}}},
        // White space: line feed counts as a space, carriage return as nothing.
        TokenCase{"a \r\n\tb", {{mdWord, txt("a")}, {mdSpace, txt("  \t")}, {mdWord, txt("b")}}},
        // A complete tag at the very end leaves no trace.
        TokenCase{"x<c:clRed>", {{mdWord, txt("x")}}},
        TokenCase{"x<dsp>", {{mdWord, txt("x")}}}));

TEST(MarkupColors, NamesAndValuesConvertOrLeaveTheColourAlone)
{
    TColor colour = 42;
    EXPECT_FALSE(ColorNameToColor(QStringLiteral("clNothing"), colour));
    EXPECT_FALSE(HexToColor(QStringLiteral("1234567"), colour));
    EXPECT_FALSE(DecimalToColor(QStringLiteral("123456789"), colour));
    EXPECT_EQ(colour, 42u);
    ASSERT_TRUE(ColorNameToColor(QStringLiteral("CLPINK"), colour));
    EXPECT_EQ(colour, 9639167u);
    ASSERT_TRUE(HexToColor(QStringLiteral("abc"), colour));
    EXPECT_EQ(colour, 0xABCu) << "an odd count reads as if led by a zero";
}

} // namespace
