// The value lists of the custom sort order dialog: the search that
// upper-cases ASCII letters only, moves by position (so "a" and "A" each
// move as themselves), ">>" taking hidden values too, and the reorder drops
// and Up/Down of the sorted list.
#include "CustomSortedValueLists.h"

#include <gtest/gtest.h>

namespace {

using L = TCustomSortedValueLists;

TEST(CustomSortedValueLists, SearchUpperCasesAsciiLettersOnly)
{
    const struct {
        const char *value;
        const char *search;
        bool shown;
    } cases[] = {
        {"Medium", "med", true},
        {"MEDIUM", "dium", true},
        {"medium", "MED", true},
        {"Größe", "grö", true},   // ö compared as it stands
        {"Größe", "GRÖ", false},
        {"GRÖSSE", "grö", false}, // ö is not upper-cased
        {"größe", "Grö", true},
        {"anything", "", true},
        {"Low", "high", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(L::Matches(QString::fromUtf8(c.value), QString::fromUtf8(c.search)), c.shown)
            << c.value << " / " << c.search;
}

TEST(CustomSortedValueLists, ValuesMoveByPositionNotByCaption)
{
    QStringList suggested{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b")};
    QStringList sorted{QStringLiteral("x")};
    // The second row, "A", is the one chosen; "a" stays.
    EXPECT_EQ(L::MoveTo(suggested, {1}, sorted), QStringList{QStringLiteral("A")});
    EXPECT_EQ(suggested, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("x"), QStringLiteral("A")}));
    // Several rows keep their top-to-bottom order whatever order they came in.
    EXPECT_EQ(L::MoveTo(suggested, {1, 0}, sorted), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(suggested.isEmpty());
    EXPECT_EQ(sorted.last(), QStringLiteral("b"));
    // Nothing selected moves nothing.
    EXPECT_TRUE(L::MoveTo(suggested, {}, sorted).isEmpty());
}

TEST(CustomSortedValueLists, ADropOnARowOfTheOtherListInsertsBeforeIt)
{
    QStringList sorted{QStringLiteral("High"), QStringLiteral("Low"), QStringLiteral("x")};
    QStringList suggested{QStringLiteral("a"), QStringLiteral("b")};
    // "High" and "x" dropped on "b": before it, in their order.
    L::MoveInto(sorted, {2, 0}, suggested, 1);
    EXPECT_EQ(suggested, (QStringList{"a", "High", "x", "b"}));
    EXPECT_EQ(sorted, QStringList{QStringLiteral("Low")});
    // Below the last row: appended.
    L::MoveInto(sorted, {0}, suggested, -1);
    EXPECT_EQ(suggested.last(), QStringLiteral("Low"));
}

TEST(CustomSortedValueLists, MoveAllTakesTheValuesTheSearchHides)
{
    QStringList suggested{QStringLiteral("High"), QStringLiteral("Low")};
    QStringList sorted{QStringLiteral("Medium")};
    EXPECT_EQ(L::Shown(suggested, QStringLiteral("hi")), QList<int>{0});
    L::MoveAll(suggested, sorted);
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("Medium"), QStringLiteral("High"), QStringLiteral("Low")}));
    EXPECT_TRUE(suggested.isEmpty());
    EXPECT_TRUE(L::MoveAll(suggested, sorted).isEmpty());
}

TEST(CustomSortedValueLists, DropsReorderAnUnbrokenBlockOnly)
{
    const QStringList start{"a", "b", "c", "d", "e"};
    const struct {
        const char *what;
        QList<int> selected;
        int target;
        QStringList expected;
        int lastAt;
    } cases[] = {
        {"block down onto a later row", {0, 1}, 3, {"c", "a", "b", "d", "e"}, 2},
        {"block up onto an earlier row", {3, 4}, 1, {"a", "d", "e", "b", "c"}, 2},
        {"below the last row", {1}, -1, {"a", "c", "d", "e", "b"}, 4},
        {"on the row just below the block", {1, 2}, 3, start, -1},
        {"on a selected row", {1, 2}, 2, start, -1},
        {"a broken block", {0, 2}, 4, start, -1},
        {"nothing selected", {}, 0, start, -1},
    };
    for (const auto &c : cases) {
        QStringList values = start;
        EXPECT_EQ(L::DropWithin(values, c.selected, c.target), c.lastAt) << c.what;
        EXPECT_EQ(values, c.expected) << c.what;
    }
}

TEST(CustomSortedValueLists, UpAndDownMoveBlocksOnePlaceAndStopAtTheEdge)
{
    QStringList values{"a", "b", "c", "d"};
    EXPECT_EQ(L::MoveUp(values, {0}), QList<int>{0});
    EXPECT_EQ(values, (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(L::MoveUp(values, {2, 3}), (QList<int>{1, 2}));
    EXPECT_EQ(values, (QStringList{"a", "c", "d", "b"}));
    EXPECT_EQ(L::MoveDown(values, {0, 3}), (QList<int>{1, 3}));
    EXPECT_EQ(values, (QStringList{"c", "a", "d", "b"}));
}

} // namespace
