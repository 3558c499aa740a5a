// Splitting of pasted lines, comma lists with a chosen quote and plain
// separators, each as a table of lines and the items they give.
#include "DelimitedText.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    QString line;
    QString quote;
    QString delimiter;
    QStringList items;
};

TEST(DelimitedTextTest, PastedLinesSplitIntoTheirFields)
{
    const QString tab = QStringLiteral("\t");
    const QString dq = QStringLiteral("\"");
    const LineCase cases[] = {
        {QString(), dq, tab, {QString()}},
        {QStringLiteral("a\tb\tc"), dq, tab, {"a", "b", "c"}},
        {QStringLiteral("\t"), dq, tab, {QString(), QString()}},
        {QStringLiteral("a\tb\t"), dq, tab, {"a", "b", QString()}},
        {QStringLiteral("a\t\tb"), dq, tab, {"a", QString(), "b"}},
        {QStringLiteral("\ta"), dq, tab, {QString(), "a"}},
        // An unquoted field runs to its delimiter, blanks and all; blanks
        // after a delimiter go.
        {QStringLiteral("new york  ,  boston"), dq, QStringLiteral(","), {"new york  ", "boston"}},
        // A quoted field ends at the quote before a delimiter and keeps
        // doubled quotes; without one it ends before the last character.
        {QStringLiteral("\"a\tb\"\tc"), dq, tab, {"a\tb", "c"}},
        {QStringLiteral("\"say \"\"hi\"\"\"\tx"), dq, tab, {"say \"\"hi\"\"", "x"}},
        {QStringLiteral("\"open ended"), dq, tab, {"open ende"}},
        {QStringLiteral("\"last\""), dq, tab, {"last"}},
        // No quote character: quotes are text.
        {QStringLiteral("\"a\tb\""), QString(), tab, {"\"a", "b\""}},
        // A control character ends an unquoted field.
        {QStringLiteral("a\rb"), dq, tab, {"a", "b"}},
        {QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"), dq, tab, {"a", QString(), "b"}},
    };
    for (const LineCase &c : cases) {
        QStringList items{QStringLiteral("kept")};
        ParseDelimitedLine(items, c.line, c.quote, c.delimiter);
        EXPECT_EQ(items, QStringList{QStringLiteral("kept")} + c.items) << c.line.toStdString();
    }
}

TEST(DelimitedTextTest, CommaListsHonourTheirQuoteCharacter)
{
    struct Case {
        QString text;
        QChar quote;
        QStringList items;
    };
    const Case cases[] = {
        {QStringLiteral("a,b,c"), u'"', {"a", "b", "c"}},
        {QStringLiteral("'a,b',c"), u'\'', {"a,b", "c"}},
        {QStringLiteral("'it''s',x"), u'\'', {"it's", "x"}},
        {QStringLiteral("'a,b',c"), QChar(), {"'a", "b'", "c"}},
        {QStringLiteral("a b, c"), u'"', {"a", "b", "c"}},
        {QStringLiteral("a,"), u'"', {"a", QString()}},
        {QStringLiteral("a,,b"), u'"', {"a", QString(), "b"}},
        {QString(), u'"', {}},
    };
    for (const Case &c : cases) {
        QStringList items{QStringLiteral("old")};
        SetDelimitedTextWithQuote(items, c.text, c.quote);
        EXPECT_EQ(items, c.items) << c.text.toStdString();
    }
}

TEST(DelimitedTextTest, SplittingAtASeparatorDropsOnlyALastEmptyPiece)
{
    struct Case {
        QString text;
        QString separator;
        QStringList items;
    };
    const Case cases[] = {
        {QStringLiteral("a.b."), QStringLiteral("."), {"a", "b"}},
        {QStringLiteral(".a"), QStringLiteral("."), {QString(), "a"}},
        {QStringLiteral("a  b"), QStringLiteral(" "), {"a", QString(), "b"}},
        {QStringLiteral("a::b::c"), QStringLiteral("::"), {"a", "b", "c"}},
        {QString(), QStringLiteral("."), {}},
        {QStringLiteral("a.b"), QString(), {"a.b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitByDelimiter(c.text, c.separator), c.items) << c.text.toStdString();
}

} // namespace
