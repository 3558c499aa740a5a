// The byte-string lists: delimited text, text with line breaks, name=value
// items, sorted finding and adding, loading and saving.
#include "AnsiClasses.h"

#include <QBuffer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QList<QByteArray> items(const TAnsiStrings &list) { return list.ToStringArray(); }

// Items and settings put into a list, and the delimited text it should give. The name tells a
// failing case apart, as all cases share one test.
struct DelimitedReadCase {
    const char *name;
    QList<QByteArray> items;
    char delimiter;
    bool strict;
    QByteArray expected;
};

TEST(AnsiStrings, DelimitedTextQuotesWhereNeeded)
{
    // An item is quoted if it contains the delimiter or a quote, and, when not strict, also for a
    // blank or control character. A quote inside is doubled, so say "hi" becomes "say ""hi""". A
    // single empty item is written as "" because nothing else would tell it from an empty list;
    // among other items the delimiters already show it, as in a,,b.
    const DelimitedReadCase cases[] = {
        {"empty list", {}, ',', false, ""},
        {"one empty item", {""}, ',', false, "\"\""},
        {"plain items", {"a", "b"}, ',', false, "a,b"},
        {"blank quoted when not strict", {" a,b"}, ',', false, "\" a,b\""},
        {"blank kept when strict", {" a,b"}, ';', true, " a,b"},
        {"quote doubled", {"say \"hi\""}, ',', true, "\"say \"\"hi\"\"\""},
        {"control character quoted", {QByteArray("a\tb")}, ',', false, "\"a\tb\""},
        {"delimiter quoted even when strict", {"a;b", "c"}, ';', true, "\"a;b\";c"},
        {"empty item among others", {"a", "", "b"}, ',', false, "a,,b"},
    };
    for (const DelimitedReadCase &c : cases) {
        TAnsiStringList list;
        // The settings go in before the text is asked for, since DelimitedText is built from them.
        list.SetDelimiter(c.delimiter);
        list.SetStrictDelimiter(c.strict);
        list.AddStrings(c.items);
        EXPECT_EQ(list.DelimitedText(), c.expected) << c.name;
    }
}

// The reverse direction: a delimited text and the items it should split into.
struct DelimitedWriteCase {
    const char *name;
    QByteArray text;
    char delimiter;
    bool strict;
    QList<QByteArray> expected;
};

TEST(AnsiStrings, DelimitedTextSplitsByTheRules)
{
    // When not strict, a blank or control character ends an item just like the delimiter, and
    // blanks around delimiters are skipped: ", ," has two commas and so three empty items. The
    // literal with \x01 is cut in two because b is a hex digit and would be read as part of the
    // escape. The text with a zero byte is given its length, or the constructor would stop at the
    // zero.
    const DelimitedWriteCase cases[] = {
        {"blank separates when not strict", "a b,c", ',', false, {"a", "b", "c"}},
        {"blank kept when strict", "a b,c", ',', true, {"a b", "c"}},
        {"comma blank comma gives three empty items", ", ,", ',', false, {"", "", ""}},
        {"trailing delimiter adds an empty item", "x;", ';', false, {"x", ""}},
        {"quoted item with doubled quote", "\"a \"\"b\"\"\",c", ',', false, {"a \"b\"", "c"}},
        {"leading blanks and control characters skipped", "\t\n  a,b", ',', false, {"a", "b"}},
        {"control character ends an item when not strict", QByteArray("a\x01" "b"), ',', false, {"a", "b"}},
        {"empty text gives no items", "", ',', false, {}},
        {"text is read up to its zero byte", QByteArray("a,b\0c", 5), ',', false, {"a", "b"}},
    };
    for (const DelimitedWriteCase &c : cases) {
        TAnsiStringList list;
        list.SetDelimiter(c.delimiter);
        list.SetStrictDelimiter(c.strict);
        list.SetDelimitedText(c.text);
        EXPECT_EQ(items(list), c.expected) << c.name;
    }
}

// Both lists keep their initial settings, which is what makes the trip lossless: the copy must
// split with the delimiter and quote character the first list wrote with.
TEST(AnsiStrings, DelimitedTextRoundTripsAwkwardItems)
{
    TAnsiStringList list;
    list.AddStrings(QList<QByteArray>{"", " lead", "trail ", "a,b", "\"q\"", "tab\there"});
    TAnsiStringList copy;
    copy.SetDelimitedText(list.DelimitedText());
    EXPECT_EQ(items(copy), items(list));
}

// The list is set to a semicolon and a single quote, yet CommaText uses a comma and double quotes.
// It must leave the list's own settings as they were.
TEST(AnsiStrings, CommaTextUsesCommaAndKeepsOwnSettings)
{
    TAnsiStringList list;
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    list.AddStrings(QList<QByteArray>{"a b", "c"});
    EXPECT_EQ(list.CommaText(), "\"a b\",c");
    EXPECT_EQ(list.Delimiter(), ';');
    EXPECT_EQ(list.QuoteChar(), '\'');
}

// A text, the line break the list is set to, and the items expected from it.
struct TextCase {
    const char *name;
    QByteArray lineBreak;
    QByteArray text;
    QList<QByteArray> expected;
};

TEST(AnsiStrings, SetTextEndsLinesByTheLineBreak)
{
    // With the CR LF setting a lone CR or LF ends a line too, but only CR followed by LF counts as
    // one break. In "a\n\rb" the LF ends "a" and the CR ends an empty line. With any other setting
    // only that string separates, and CR LF stays inside the item as data.
    const TextCase cases[] = {
        {"CR LF, lone LF and lone CR", "\r\n", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"LF CR gives an empty line between", "\r\n", "a\n\rb", {"a", "", "b"}},
        {"final line break adds no item", "\r\n", "a\r\n", {"a"}},
        {"other line break", "||", "a||b||", {"a", "b"}},
        {"other line break ignores CR LF", "||", "a\r\nb", {"a\r\nb"}},
    };
    for (const TextCase &c : cases) {
        TAnsiStringList list;
        list.SetLineBreak(c.lineBreak);
        list.SetText(c.text);
        EXPECT_EQ(items(list), c.expected) << c.name;
    }
}

TEST(AnsiStrings, TextEndsEveryItemWithTheLineBreak)
{
    TAnsiStringList list;
    list.AddStrings(QList<QByteArray>{"a", "b"});
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");
    // An empty line break is allowed and simply joins the items.
    list.SetLineBreak("");
    EXPECT_EQ(list.Text(), "ab");
}

// The steps build on each other, so the indexes depend on what came before. Names are found
// without regard to case, and an item without "=" has no name.
TEST(AnsiStrings, NamesAndValues)
{
    TAnsiStringList list;
    list.AddStrings(QList<QByteArray>{"plain", "Host=db", "Port=5432"});
    EXPECT_EQ(list.IndexOfName("host"), 1);
    EXPECT_EQ(list.IndexOfName("plain"), -1);
    EXPECT_EQ(list.GetValue("PORT"), "5432");
    EXPECT_EQ(list.GetValue("missing"), "");
    // An existing name has its item rewritten in place; a new name, as "User" below, is appended
    // at the end.
    list.SetValue("Port", "6543");
    EXPECT_EQ(list.Get(2), "Port=6543");
    list.SetValue("User", "me");
    EXPECT_EQ(list.Get(3), "User=me");
    // Setting an empty value removes the whole item, so "Port" moves from index 2 to index 1.
    list.SetValue("Host", "");
    EXPECT_EQ(items(list), (QList<QByteArray>{"plain", "Port=6543", "User=me"}));
    // The item "plain" has no name, so only the separator and the value are left: "=x".
    list.SetValueFromIndex(0, "x");
    EXPECT_EQ(list.Get(0), "=x");
    EXPECT_EQ(list.GetValueFromIndex(1), "6543");
}

TEST(AnsiStringList, SortedFindGivesTheFirstOfEqualItems)
{
    TAnsiStringList list;
    // Set before the items are added, since a sorted list otherwise drops an item equal to one it
    // holds.
    list.SetDuplicates(TAnsiDuplicates::dupAccept);
    list.SetSorted(true);
    for (const char *item : {"pear", "apple", "fig", "apple", "APPLE", "kiwi", "apple"})
        list.Add(item);
    qsizetype index = -1;
    ASSERT_TRUE(list.Find("apple", index));
    // The order is four forms of apple, then fig, kiwi and pear. Find must give the first of the
    // equal ones, not just the one a binary search happens to hit.
    EXPECT_EQ(index, 0);
    for (qsizetype i = 0; i + 1 < list.Count(); ++i)
        EXPECT_LE(list.CompareStrings(list.Get(i), list.Get(i + 1)), 0) << i;
    // On a miss the index is the place to insert at: grape belongs between fig at 4 and kiwi at 5,
    // so the index is 5.
    EXPECT_FALSE(list.Find("grape", index));
    EXPECT_EQ(list.Get(index - 1), "fig"); // where it would go
}

// The duplicates are added while the list is unsorted, where they are not checked. Sorted, the
// items are a, b, b, b, c, so "B" is first found at index 1.
TEST(AnsiStringList, SortedFindWithoutDuplicatesAlsoGivesTheFirst)
{
    TAnsiStringList list;
    list.AddStrings(QList<QByteArray>{"b", "b", "b", "a", "c"});
    list.Sort();
    list.SetSorted(true);
    qsizetype index = -1;
    ASSERT_TRUE(list.Find("B", index));
    EXPECT_EQ(index, 1);
}

TEST(AnsiStringList, DuplicatesInASortedList)
{
    TAnsiStringList ignoring;
    ignoring.SetSorted(true);
    ignoring.Add("a");
    // The equal item is not stored, and Add returns the index of the one already there. Equality
    // ignores case by default.
    EXPECT_EQ(ignoring.Add("A"), 0);
    EXPECT_EQ(ignoring.Count(), 1);

    TAnsiStringList refusing;
    refusing.SetSorted(true);
    refusing.SetDuplicates(TAnsiDuplicates::dupError);
    refusing.Add("a");
    // Written as a try block and not as EXPECT_THROW because the message text is checked as well.
    try {
        refusing.Add("a");
        FAIL() << "a duplicate was accepted";
    } catch (const EStringListError &error) {
        EXPECT_STREQ(error.what(), "String list does not allow duplicates");
    }
    EXPECT_EQ(refusing.Count(), 1);
}

TEST(AnsiStringList, IndexOfFollowsCaseSensitivity)
{
    TAnsiStringList list;
    list.Add("abc");
    EXPECT_EQ(list.IndexOf("ABC"), 0);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ABC"), -1);
    EXPECT_EQ(list.IndexOf("abc"), 0);
}

TEST(AnsiStringList, ErrorsNameTheIndex)
{
    TAnsiStringList list;
    list.AddStrings(QList<QByteArray>{"a", "b"});
    // Runs the action and returns the text of its list error, or "no error", so each check below
    // fits on one line.
    const auto message = [](const std::function<void()> &action) {
        try {
            action();
        } catch (const EStringListError &error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { list.Get(2); }), "List index out of bounds (2)");
    EXPECT_EQ(message([&] { list.Delete(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(message([&] { list.Insert(3, "x"); }), "List index out of bounds (3)");
    EXPECT_EQ(message([&] { list.Exchange(0, 5); }), "List index out of bounds (5)");
    // Both indexes are wrong here; the message names the first one.
    EXPECT_EQ(message([&] { list.Exchange(7, 5); }), "List index out of bounds (7)");
    // A capacity below the number of items held is refused, as it would cut off items.
    EXPECT_EQ(message([&] { list.SetCapacity(1); }), "List capacity out of bounds (1)");
    // From here the list decides the position of its items, so inserting or replacing at a chosen
    // index is refused even when the index is valid.
    list.SetSorted(true);
    EXPECT_EQ(message([&] { list.Insert(0, "x"); }), "Operation not allowed on sorted list");
    EXPECT_EQ(message([&] { list.Put(0, "x"); }), "Operation not allowed on sorted list");
    // None of the refused calls may have changed the list.
    EXPECT_EQ(items(list), (QList<QByteArray>{"a", "b"}));
}

TEST(AnsiStringList, CapacityGrowsInSteps)
{
    TAnsiStringList list;
    QList<qsizetype> capacities;
    for (int i = 0; i < 100; ++i) {
        list.Add("x");
        if (capacities.isEmpty() || capacities.constLast() != list.Capacity())
            capacities.append(list.Capacity());
    }
    // The capacity grows by 4 up to 12, then by 16 up to 76, and after that by a quarter of
    // itself, rounded down: 76 + 19 = 95 and 95 + 23 = 118. The loop notes a value only when it
    // changes, and 100 items fit into the last one.
    EXPECT_EQ(capacities, (QList<qsizetype>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
}

TEST(AnsiStringList, UpdatesBracketTheNotifications)
{
    TAnsiStringList list;
    int changing = 0;
    int changed = 0;
    list.OnChanging = [&](TAnsiStringList &) { ++changing; };
    list.OnChange = [&](TAnsiStringList &) { ++changed; };
    // Three items are added, but the whole assignment counts as one update, so each callback runs
    // once. The single Add below is an update of its own.
    list.SetDelimitedText("a,b,c");
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    list.Add("d");
    EXPECT_EQ(changed, 2);
}

TEST(AnsiStringList, OwnedObjectsAreFreedWithTheirItems)
{
    // A QPointer turns null when its object is deleted, which lets the test see the moment of
    // freeing without touching freed memory.
    QPointer<QObject> kept = new QObject;
    QPointer<QObject> removed = new QObject;
    {
        // The argument makes the list own the objects: deleting an item frees its object at once,
        // and the end of this block frees the rest with the list.
        TAnsiStringList list(true);
        list.AddObject("kept", kept);
        list.AddObject("removed", removed);
        list.Delete(1);
        EXPECT_TRUE(removed.isNull());
        EXPECT_FALSE(kept.isNull());
    }
    EXPECT_TRUE(kept.isNull());
}

TEST(AnsiStringList, AssignCopiesSettingsAndOrder)
{
    TAnsiStringList source;
    source.SetDelimiter(';');
    source.SetCaseSensitive(true);
    // Added before sorting is switched on, so SetSorted has to bring b, a into order before the
    // copy is made.
    source.AddStrings(QList<QByteArray>{"b", "a"});
    source.SetSorted(true);
    TAnsiStringList copy;
    copy.Assign(source);
    EXPECT_EQ(items(copy), (QList<QByteArray>{"a", "b"}));
    EXPECT_TRUE(copy.Sorted());
    EXPECT_TRUE(copy.CaseSensitive());
    EXPECT_EQ(copy.Delimiter(), ';');
    EXPECT_TRUE(copy.Equals(source));
}

TEST(AnsiStrings, LoadDecodesAMarkAndSaveWritesTheBytes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("lines.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The literal is split because the f of "first" is a hex digit and would be read as part
        // of the escape. The two lines end differently on purpose.
        file.write("\xEF\xBB\xBF" "first\r\nsecond\n");
    }
    TAnsiStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(items(list), (QList<QByteArray>{"first", "second"}));
    // The encoding is remembered from the mark, and the mark itself is no part of the first item.
    EXPECT_EQ(list.Encoding(), std::optional<qint32>(CodePageUTF8));
    list.SaveToFile(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Both lines now end in the list's own line break, CR LF, and no mark is written.
    EXPECT_EQ(saved.readAll(), "first\r\nsecond\r\n");

    QBuffer utf16;
    // A little-endian UTF-16 mark followed by a, CR, LF and b, two bytes each: 2 + 8 = 10 bytes.
    // The length is given because the data contains zero bytes.
    utf16.setData(QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
    utf16.open(QIODevice::ReadOnly);
    // Loading replaces the items that came from the file.
    list.LoadFromStream(utf16);
    EXPECT_EQ(items(list), (QList<QByteArray>{"a", "b"}));

    EXPECT_THROW(list.LoadFromFile(folder.filePath(QStringLiteral("missing.txt"))), EStringListError);
}

} // namespace
