// The rules of the mapped field dialog: how a rule reads in the grid and how
// a new row takes over from the last finished one, so that ranges chain.
#include "MappedFieldRules.h"

#include <gtest/gtest.h>

using namespace libkorInterface;

namespace {

// The two values are the lower and the upper bound, in that order, and an empty string leaves that
// end open. The flags say whether a bound itself belongs to the range.
TMappedFieldRule range(const QString &lower, const QString &upper, bool includeLower, bool includeUpper)
{
    TMappedFieldRule rule;
    rule.method = ChartsDataSourceCustomFieldMappingMethodRange;
    rule.values = {lower, upper};
    rule.includeLower = includeLower;
    rule.includeUpper = includeUpper;
    return rule;
}

} // namespace

TEST(MappedFieldRules, ARuleReadsByItsKind)
{
    // A single rule reads as its first value only, so {"x", "y"} gives "x". In a range each flag
    // picks the sign of its own bound, and an open end drops out together with its flag: {"10",
    // ""} reads "Value >= 10" even though includeUpper is false.
    const struct {
        qint32 method;
        QStringList values;
        bool includeLower, includeUpper;
        const char *text;
    } cases[] = {
        {ChartsDataSourceCustomFieldMappingMethodSingle, {"x", "y"}, true, false, "x"},
        {ChartsDataSourceCustomFieldMappingMethodSingle, {}, true, false, ""},
        {ChartsDataSourceCustomFieldMappingMethodSet, {"a", "b", "(NULL)"}, true, false, "a, b, (NULL)"},
        {ChartsDataSourceCustomFieldMappingMethodRange, {"10", "20"}, true, false, "10 <= Value < 20"},
        {ChartsDataSourceCustomFieldMappingMethodRange, {"10", "20"}, false, true, "10 < Value <= 20"},
        {ChartsDataSourceCustomFieldMappingMethodRange, {"10", ""}, true, false, "Value >= 10"},
        {ChartsDataSourceCustomFieldMappingMethodRange, {"", "20"}, true, false, "Value < 20"},
        {ChartsDataSourceCustomFieldMappingMethodRange, {}, true, true, ""},
    };
    for (const auto &item : cases)
        EXPECT_EQ(TMappedFieldRules::SourceValuesText(item.method, item.values, item.includeLower, item.includeUpper),
                  QString::fromLatin1(item.text));
    // Going back from text to method, a name that is not known falls back to the single method.
    EXPECT_EQ(TMappedFieldRules::MethodOfText(QStringLiteral("Range")), ChartsDataSourceCustomFieldMappingMethodRange);
    EXPECT_EQ(TMappedFieldRules::MethodOfText(QStringLiteral("Nonsense")),
              ChartsDataSourceCustomFieldMappingMethodSingle);
}

TEST(MappedFieldRules, ANewRowContinuesTheLastRange)
{
    // The old upper bound becomes the new lower one and its inclusion flips, so 20 falls in
    // exactly one of the two ranges: after "< 20" the new row includes 20, after "<= 20" it leaves
    // it out. A range without an upper bound hands on its method but no values.
    const struct {
        const char *what;
        TMappedFieldRule last;
        qint32 method;
        QStringList values;
        bool includeLower;
    } cases[] = {
        {"after 10 <= Value < 20", range("10", "20", true, false), ChartsDataSourceCustomFieldMappingMethodRange,
         {"20", ""}, true},
        {"after 10 <= Value <= 20", range("10", "20", true, true), ChartsDataSourceCustomFieldMappingMethodRange,
         {"20", ""}, false},
        {"after an open range", range("10", "", true, false), ChartsDataSourceCustomFieldMappingMethodRange, {},
         true},
        {"after a value", TMappedFieldRule{ChartsDataSourceCustomFieldMappingMethodSet, {"a"}, true, false, "A"},
         ChartsDataSourceCustomFieldMappingMethodSet, {}, true},
    };
    for (const auto &item : cases) {
        TMappedFieldRules rules;
        // AppendRule puts in a finished rule as it is, while Append derives a row from the last
        // one and returns its index, here 1.
        rules.AppendRule(item.last);
        const qsizetype row = rules.Append();
        ASSERT_EQ(row, 1) << item.what;
        EXPECT_EQ(rules.At(row).method, item.method) << item.what;
        EXPECT_EQ(rules.At(row).values, item.values) << item.what;
        // The flag is compared for ranges only, since the other methods do not use it in their
        // text.
        if (item.method == ChartsDataSourceCustomFieldMappingMethodRange)
            EXPECT_EQ(rules.At(row).includeLower, item.includeLower) << item.what;
    }
}

TEST(MappedFieldRules, DeletingTheLastRowsResetsOrFollowsTheNewLast)
{
    TMappedFieldRules rules;
    // This Append also creates row 0, which the Update below overwrites.
    EXPECT_EQ(rules.At(rules.Append()).method, ChartsDataSourceCustomFieldMappingMethodSingle) << "an empty list";
    rules.Update(0, range("1", "5", true, false));
    rules.AppendRule(range("5", "9", true, true));
    // Deleting the last row: the new last one leads.
    rules.Remove(1);
    // With 5 to 9 gone, the last rule is 1 <= Value < 5, so the new row starts at 5.
    EXPECT_EQ(rules.At(rules.Append()).values, (QStringList{"5", ""}));
    // Deleting a middle row changes nothing; emptying the list resets.
    rules.Remove(0);
    // One row is left at this point, the open one starting at 5. Once it is gone there is no range
    // to continue.
    while (rules.Count() > 0)
        rules.Remove(rules.Count() - 1);
    EXPECT_EQ(rules.At(rules.Append()).method, ChartsDataSourceCustomFieldMappingMethodSingle);
}
