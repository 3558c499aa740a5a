// The calculated field dialog's function catalogue: its groups, the
// starred group in catalogue order, the filter that also reads
// descriptions, and which row takes the selection when a row leaves the
// starred list.
#include "CalculatedFieldFunctions.h"

#include <gtest/gtest.h>

namespace {

TCalculatedFieldFunction function(const char *name, const char *type, const char *description, bool starred = false)
{
    TCalculatedFieldFunction f;
    f.Name = QString::fromLatin1(name);
    f.FullName = f.Name + QStringLiteral("(value)");
    f.FunctionType = QString::fromLatin1(type);
    f.Description = QString::fromLatin1(description);
    f.IsStarred = starred;
    return f;
}

TEST(CalculatedFieldFunctions, GroupsAreAllStarredThenTypesInOrdinalOrder)
{
    TCalculatedFieldFunctionCatalogue catalogue;
    catalogue.Assign({function("UPPER", "Text", "Upper case", true), function("ROUND", "Math", "Rounds"),
                      function("ABS", "Math", "Absolute value", true), function("NOW", "Date", "The time"),
                      function("ALLX", "All", "A type named like the fixed group")});
    const auto groups = catalogue.Groups();
    ASSERT_EQ(groups.size(), 6);
    EXPECT_EQ(groups[0].Kind, TCalculatedFieldFunctionCatalogue::gkAll);
    EXPECT_EQ(groups[1].Kind, TCalculatedFieldFunctionCatalogue::gkStarred);
    QStringList types;
    for (int i = 2; i < groups.size(); ++i)
        types << groups[i].Type;
    EXPECT_EQ(types, (QStringList{"All", "Date", "Math", "Text"}));
    EXPECT_EQ(catalogue.Members(groups[0]).size(), 5);
    // Starred keeps catalogue order, however the stars were set.
    catalogue.SetStarred(1, true);
    EXPECT_EQ(catalogue.Members(groups[1]), (QList<int>{0, 1, 2}));
    // A type named "All" is a group of its own, not the fixed one.
    EXPECT_EQ(catalogue.Members(groups[2]), QList<int>{4});
    catalogue.UnstarAll();
    EXPECT_FALSE(catalogue.HasStarred());
    EXPECT_TRUE(catalogue.Members(groups[1]).isEmpty());
}

TEST(CalculatedFieldFunctions, TheFilterMatchesNamesAndDescriptions)
{
    const TCalculatedFieldFunction round = function("ROUND", "Math", "Rounds a number to given decimal places");
    EXPECT_TRUE(TCalculatedFieldFunctionCatalogue::Matches(round, QString()));
    EXPECT_TRUE(TCalculatedFieldFunctionCatalogue::Matches(round, QStringLiteral("rou")));
    EXPECT_TRUE(TCalculatedFieldFunctionCatalogue::Matches(round, QStringLiteral("DECIMAL")));
    EXPECT_FALSE(TCalculatedFieldFunctionCatalogue::Matches(round, QStringLiteral("text")));
}

TEST(CalculatedFieldFunctions, TheNextRowElseThePreviousTakesTheSelection)
{
    const struct {
        int row, count, expected;
    } cases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 1}, {0, 1, -1}, {1, 2, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(TCalculatedFieldFunctionCatalogue::NeighbourAfterRemoval(c.row, c.count), c.expected)
            << c.row << " of " << c.count;
}

} // namespace
