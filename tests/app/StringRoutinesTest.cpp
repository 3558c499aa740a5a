/*
 * Each test feeds a small table of inputs to a text routine and compares the result with the
 * expected text, number or order. Inputs written as UTF-16 literals become QString on the way in,
 * and results mostly become std::string on the way out, so that a failing check prints readable
 * text. The natural order comes first, because the sort, the variant comparison and the sorted
 * list that follow are checked against the same ordering rules. The number tests at the end depend
 * on process-wide state, the default QLocale and the number text options, which their fixture
 * saves before each test and puts back after it.
 */
#include "ZelmoraRoutines_Strings.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Reduces a comparison result to -1, 0 or 1, so that the natural-order test depends on the sign
// alone and not on how large the returned number is.
int signOf(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Converts to UTF-8 std::string items, which compare directly with a brace list and which
// GoogleTest prints as plain text when a check fails.
std::vector<std::string> stdList(const QStringList &list)
{
    std::vector<std::string> result;
    for (const QString &item : list)
        result.push_back(item.toStdString());
    return result;
}

// ---- Natural order -----------------------------------------------------------

TEST(NaturalCompareStr, OrdersByNumberThenCaseInsensitiveThenOrdinal)
{
    struct Case
    {
        const char16_t *left;
        const char16_t *right;
        // Sign expected for left against right. The swapped call must give its negation, so each
        // row covers both directions.
        int expected;
    };
    // The rules apply in turn: numbers by value, then letters without case, then the ordinal order
    // as the tie-break. For "x7y" and "x007z" both numbers are 7, so y before z decides and gives
    // -1, although a plain ordinal comparison would put "x007z" first because '0' sorts before
    // '7'. For "x007" and "x7" nothing else differs, so that same ordinal step does decide. In the
    // "v" row the left number is 2^64, which would wrap to 0 in 64 bits and come out smaller.
    const Case cases[] = {
        {u"a2", u"a10", -1},
        {u"9", u"10", -1},
        {u"Table2", u"table10", -1},       // number decides before case
        {u"a", u"B", -1},                  // case ignored: not the ordinal order
        {u"ABC", u"abc", -1},              // equal but for case: ordinal decides
        {u"abc", u"abc", 0},
        {u"", u"", 0},
        {u"", u"a", -1},
        {u"a", u"ab", -1},
        {u"x007", u"x7", -1},              // equal numbers: ordinal decides
        {u"x7y", u"x007z", -1},            // equal numbers: the rest decides first
        {u"1", u"a", -1},                  // digits before letters
        {u"_x", u"ax", -1},                // punctuation before letters
        {u"v18446744073709551616", u"v18446744073709551615", 1}, // no overflow
        {u"n99999999999999999999999", u"n100", 1},
        {u"\u00c4rger", u"\u00e4rger2", -1}, // non-ASCII letters fold too
    };
    for (const Case &c : cases) {
        const QString left = QString::fromUtf16(c.left);
        const QString right = QString::fromUtf16(c.right);
        SCOPED_TRACE(left.toStdString() + " vs " + right.toStdString());
        EXPECT_EQ(signOf(NaturalCompareStr(left, right)), c.expected);
        // Swapping the arguments must flip the sign. A comparison that broke this rule would not
        // be a valid ordering for std::sort, which the next test relies on.
        EXPECT_EQ(signOf(NaturalCompareStr(right, left)), -c.expected);
    }
}

TEST(NaturalCompareStr, SortsAListIntoOneFixedOrder)
{
    // Three items carry the number 1 and are equal but for case and leading zeros, so the ordinal
    // step ranks them: 'I' comes before 'i', which puts "ITEM1" first, and '0' comes before '1',
    // which puts "item01" before "item1". No two items compare equal, so the result is one fixed
    // sequence even though std::sort is not stable.
    QStringList items = {u"item10"_s, u"Item2"_s, u"item1"_s, u"ITEM1"_s, u"item01"_s, u"item"_s};
    // std::sort needs a strict "less than". With <= an item would count as less than itself, which
    // the algorithm does not allow.
    std::sort(items.begin(), items.end(),
              [](const QString &a, const QString &b) { return NaturalCompareStr(a, b) < 0; });
    EXPECT_EQ(stdList(items),
              (std::vector<std::string>{"item", "ITEM1", "item01", "item1", "Item2", "item10"}));
}

TEST(CompareVariantValues, StringsNaturallyOtherValuesByVariantComparison)
{
    struct Case
    {
        QVariant left;
        QVariant right;
        int expected;
    };
    // The natural order applies when both sides are strings or byte strings. As soon as one side
    // is a number the variant comparison decides, which is why "09" and 9 come out equal by value.
    const Case cases[] = {
        {QStringLiteral("a2"), QStringLiteral("a10"), -1},
        {QByteArray("a10"), QStringLiteral("a2"), 1},   // byte strings count as strings
        {QStringLiteral("abc"), QStringLiteral("ABC"), 1},
        {QStringLiteral("same"), QByteArray("same"), 0},
        {9, 10, -1},                                    // as text "9" would follow "10"
        {10.5, 2, 1},
        {7, 7, 0},
        {QStringLiteral("09"), 9, 0},                   // natural order would say "09" < "9"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left.toString().toStdString() + " vs " + c.right.toString().toStdString());
        // Compared without signOf, so the function has to return exactly -1, 0 or 1.
        EXPECT_EQ(CompareVariantValues(c.left, c.right), c.expected);
    }
}

TEST(TStringList2, SortedInsertionAndSearchFollowNaturalOrder)
{
    // Starts unsorted, so the three items stay in the order they were added.
    TStringList2 list;
    list.add(u"db10"_s);
    list.add(u"DB2"_s);
    list.add(u"db1"_s);
    EXPECT_EQ(stdList(list.items()), (std::vector<std::string>{"db10", "DB2", "db1"}));

    // Turning sorting on also reorders the items already in the list. Later calls to add then
    // choose the position themselves.
    list.setSorted(true);
    EXPECT_EQ(stdList(list.items()), (std::vector<std::string>{"db1", "DB2", "db10"}));

    // In a sorted list add returns the index where the item ended up: "db3" goes between "DB2" at
    // 1 and "db10", so it takes index 2.
    EXPECT_EQ(list.add(u"db3"_s), 2);
    EXPECT_EQ(list.add(u"db2"_s), 2); // after "DB2", before "db3"
    // An exact duplicate gives back the index of the existing item and leaves the list as it was.
    // "db2" and "DB2" differ in case, so they are not duplicates of each other and both stay.
    EXPECT_EQ(list.add(u"db2"_s), 2); // already there: not added again
    EXPECT_EQ(stdList(list.items()), (std::vector<std::string>{"db1", "DB2", "db2", "db3", "db10"}));

    int index = -1;
    EXPECT_TRUE(list.find(u"db10"_s, index));
    EXPECT_EQ(index, 4);
    // For a missing text the index is its place in the order: "db4" belongs after "db3" at 3 and
    // before "db10" at 4.
    EXPECT_FALSE(list.find(u"db4"_s, index));
    EXPECT_EQ(index, 4);
    // The search matches case exactly. "Db2" is equal to "DB2" and "db2" but for case, yet it is
    // not found.
    EXPECT_EQ(list.indexOf(u"Db2"_s), -1);
    EXPECT_EQ(list.indexOf(u"DB2"_s), 1);
}

// ---- Small texts -------------------------------------------------------------

TEST(UnescapeSQLString, Escapes)
{
    struct Case
    {
        const char16_t *text;
        const char16_t *expected;
    };
    // A doubled quote becomes one, so the four quotes of the second row become two. A backslash
    // turns n, r and Z into control characters, drops a following 0 altogether, and otherwise
    // leaves just the character after it, as with \t giving "t". The position of a lone quote
    // matters: at the very end it is dropped, but with text after it the result is empty.
    const Case cases[] = {
        {u"it''s", u"it's"},
        {u"''''", u"''"},
        {u"a\\nb", u"a\nb"},
        {u"a\\rb", u"a\rb"},
        {u"\\Z", u"\x1A"},
        {u"a\\0b", u"ab"},
        {u"\\\\", u"\\"},
        {u"\\t", u"t"},
        {u"\\'", u"'"},
        {u"a'b", u""},       // a lone quote inside empties the whole text
        {u"abc'x''", u""},
        {u"abc\\", u"abc"},  // trailing lone escape dropped
        {u"abc'", u"abc"},
        {u"", u""},
        {u"plain", u"plain"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(UnescapeSQLString(text).toStdString(), QString::fromUtf16(c.expected).toStdString());
    }
}

TEST(EscapeMenuCaption, AmpersandsAndHyphens)
{
    // A menu reads a single & as a mnemonic mark, so a literal one is doubled, and a hyphen gets
    // an & in front. The row "&-" fixes how the two combine: && for the ampersand and &- for the
    // hyphen. Escaping the hyphen first and then doubling every ampersand would give four of them
    // instead of three.
    const std::pair<const char *, const char *> cases[] = {
        {"-", "&-"},
        {"A&B", "A&&B"},
        {"Save - As", "Save &- As"},
        {"&-", "&&&-"},
        {"", ""},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(EscapeMenuCaption(QString::fromLatin1(text)).toStdString(), expected) << text;
}

TEST(NewGUIDString, UpperCaseWithoutBracesAndNew)
{
    // Anchored at both ends, so surrounding braces or lower-case hex digits make the match fail.
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    // A set keeps equal texts once, so a single repeated GUID would leave fewer than 20 entries.
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString guid = NewGUIDString();
        EXPECT_TRUE(form.match(guid).hasMatch()) << guid.toStdString();
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 20);
}

TEST(TryStrToUInt64, ParsesAndFails)
{
    constexpr quint64 Max = std::numeric_limits<quint64>::max();
    struct Case
    {
        const char16_t *text;
        bool ok;
        quint64 value;
    };
    // After "$" at most 16 hex digits are accepted, leading zeros included, which makes 17
    // characters the limit. The row 30000000000000000000 catches a weak overflow test: modulo 2^64
    // it becomes 11553255926290448384, which is still larger than the 3000000000000000000 held
    // before the last digit, so checking whether the value got smaller would miss it.
    const Case cases[] = {
        {u"$FF", true, 255},
        {u"$ff", true, 255},
        {u" 42 ", true, 42},
        {u"\t7\n", true, 7},
        {u"0", true, 0},
        {u"$", true, 0},
        {u"18446744073709551615", true, Max},
        {u"$FFFFFFFFFFFFFFFF", true, Max},
        {u"$000000000000000F", true, 15},     // 17 characters
        {u"$0000000000000000F", false, 0},    // 18 characters
        {u"18446744073709551616", false, 0},  // 2^64
        {u"30000000000000000000", false, 0},  // wraps to a larger value
        {u"-1", false, 0},
        {u"4.2", false, 0},
        {u"+5", false, 0},
        {u"12a", false, 0},
        {u"FF", false, 0},                    // letters only after "$"
        {u"1 2", false, 0},
        {u"", false, 0},
        {u"   ", false, 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        quint64 value = 12345;
        EXPECT_EQ(TryStrToUInt64(text, value), c.ok);
        // The output value is checked on success alone. What it holds after a failed parse is left
        // open here.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
        // No row parses to 777, so getting it back shows that the default was used.
        EXPECT_EQ(StrToUInt64Def(text, 777), c.ok ? c.value : 777);
    }
}

TEST(SplitQuotedValues, SplitsFilterValues)
{
    struct Case
    {
        const char16_t *text;
        char16_t separator;
        std::vector<std::string> expected;
    };
    // A separator inside matching quotes does not split, so 'x, y',z has two values. The outer
    // quotes are removed but a doubled quote within stays doubled, as in it''s. Empty values are
    // treated unevenly: the one before the comma in ",a" is kept, the one after the comma in "a,"
    // is dropped. A quote without its partner is ordinary text and stays in the value.
    const Case cases[] = {
        {u"", u',', {}},
        {u"   ", u',', {}},
        {u"a, b", u',', {"a", "b"}},
        {u"a,", u',', {"a"}},                       // trailing empty value dropped
        {u"'x, y',z", u',', {"x, y", "z"}},
        {u"a,\"b c\"", u',', {"a", "b c"}},         // quoted last value unquoted
        {u"\" p \", q ", u',', {" p ", "q"}},       // quoted values keep blanks
        {u"  a  ;  b  ", u';', {"a", "b"}},
        {u"'single'", u',', {"single"}},
        {u"\"", u',', {"\""}},
        {u"'a\"", u',', {"'a\""}},                   // quotes must match
        {u"\"a,b", u',', {"\"a,b"}},                 // unterminated quote
        {u",a", u',', {"", "a"}},
        {u"'it''s',x", u',', {"it''s", "x"}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(stdList(SplitQuotedValues(text, QChar(c.separator))), c.expected);
    }
}

TEST(ReplaceCharsByTable, MapsCharactersByTheFirstMatchingKey)
{
    // The second "a" can never be reached because the first one wins, "cd" is too long to match a
    // single character, and the empty replacement for "-" deletes it. With all five entries,
    // "abcd-e" turns into 1, 22, c, d, nothing and e, hence "122cde".
    const QList<TCharReplacement> table = {
        {u"a"_s, u"1"_s}, {u"b"_s, u"22"_s}, {u"a"_s, u"x"_s}, {u"cd"_s, u"X"_s}, {u"-"_s, QString()},
    };
    struct Case
    {
        const char *text;
        // Index of the last table entry that may be used, itself included: 0 allows one entry, 4
        // all five and -1 none.
        int highIndex;
        const char *expected;
    };
    const Case cases[] = {
        {"abcd-e", -1, "abcd-e"},  // -1: unchanged
        {"abcd-e", 4, "122cde"},   // first key wins; only one-character keys match
        {"ab", 0, "1b"},           // keys beyond the high index are not used
        {"", 4, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceCharsByTable(QString::fromLatin1(c.text), table, c.highIndex).toStdString(), c.expected)
            << c.text << " / " << c.highIndex;
}

// ---- Number texts ------------------------------------------------------------

class NumberTexts : public ::testing::Test
{
protected:
    // A default-constructed QLocale is a copy of the current default, so this captures what the
    // test is about to change.
    void SetUp() override
    {
        m_locale = QLocale();
        m_options = NumberTextOptions();
    }
    void TearDown() override
    {
        // Both settings are global to the process. Left changed, they would alter the number texts
        // of whatever test runs next.
        QLocale::setDefault(m_locale);
        SetNumberTextOptions(m_options);
    }

private:
    QLocale m_locale;
    TNumberTextOptions m_options;
};

TEST_F(NumberTexts, LocalizeAndDelocalizeAreInverse)
{
    const QLocale german(QLocale::German, QLocale::Germany);       // ',' and '.'
    const QLocale english(QLocale::English, QLocale::UnitedStates); // '.' and ','
    const QLocale french(QLocale::French, QLocale::France);         // ',' and U+202F
    const QLocale swiss(QLocale::German, QLocale::Switzerland);     // '.' and U+2019
    struct Case
    {
        QLocale locale;
        bool useLocale;
        bool thousands;
        const char16_t *invariant;
        const char16_t *display;
    };
    // Each row is used in both directions, from invariant to display and back. Groups of three are
    // counted from the decimal point and never leave a separator straight after the sign, so
    // -123456 becomes -123.456. With useLocale off the German rows fall back to ',' for groups and
    // '.' for decimals.
    const Case cases[] = {
        {german, true, true, u"-1234567.5", u"-1.234.567,5"},
        {german, true, true, u"-123456", u"-123.456"},   // no separator after the sign
        {german, true, true, u"-123", u"-123"},
        {german, true, true, u"1234", u"1.234"},
        {german, true, false, u"1234567.25", u"1234567,25"},
        {german, false, true, u"1234567.25", u"1,234,567.25"},
        {german, false, false, u"1234567.25", u"1234567.25"},
        {english, true, true, u"1234567.5", u"1,234,567.5"},
        {english, true, true, u"0.125", u"0.125"},
        {french, true, true, u"-9876543.21", u"-9\u202f876\u202f543,21"},
        {swiss, true, true, u"1234567.5", u"1\u2019234\u2019567.5"},
        {german, true, true, u"", u""},
    };
    for (const Case &c : cases) {
        // The conversions take no locale or options as arguments, so both settings have to be in
        // place before the two calls below.
        QLocale::setDefault(c.locale);
        SetNumberTextOptions({c.useLocale, c.thousands});
        const QString invariant = QString::fromUtf16(c.invariant);
        const QString display = QString::fromUtf16(c.display);
        SCOPED_TRACE(c.locale.name().toStdString() + " " + std::to_string(c.useLocale) +
                     std::to_string(c.thousands) + " " + invariant.toStdString());
        EXPECT_EQ(LocalizeNumberText(invariant).toStdString(), display.toStdString());
        EXPECT_EQ(DelocalizeNumberText(display).toStdString(), invariant.toStdString());
    }
}

TEST_F(NumberTexts, DelocalizeSwapsSeparatorsInOnePass)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Thousands separators are switched off for display, yet the ones found in the input are still
    // removed.
    SetNumberTextOptions({true, false});
    // ',' becomes '.' and '.' becomes ',' (then removed); neither is mapped twice.
    EXPECT_EQ(DelocalizeNumberText(u"1.000.000,75"_s).toStdString(), "1000000.75");

    // The default locale is still German here. Turning the locale off makes ',' the group
    // separator and '.' the decimal one all the same.
    SetNumberTextOptions({false, false});
    EXPECT_EQ(DelocalizeNumberText(u"1,000.75"_s).toStdString(), "1000.75");
}

} // namespace
