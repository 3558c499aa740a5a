// The field menu of a pill: what it offers for which field, what is checked
// and disabled, and the order of its entries.
#include "FieldWellTestSupport.h"

#include "ChartFieldMenu.h"
#include "../common/PseudoTranslation.h"

#include <QAction>
#include <QMenu>

using namespace fieldwelltest;
using namespace libkorInterface;

namespace {

// Checks the field menu in two ways: a bare menu prepared from a hand-filled facts record, and the
// menu of a pill after a date field was dropped into a chart. Both compare a list of texts in
// which ">" marks a submenu, "-" a separator, and "(disabled)" and "(checked)" the state of an
// entry. In the chart tests the menu takes its facts when aboutToShow is emitted, so the pill is
// selected first, and both steps are repeated after each change has settled.
QStringList entries(const TChartFieldMenu &menu, const char *submenu = nullptr)
{
    return TChartFieldMenu::VisibleEntries(submenu ? menu.Submenu(QString::fromLatin1(submenu))
                                                   : menu.PopupMenuField());
}

TEST(FieldMenuTexts, AggregateCaptionsAndHintTexts)
{
    struct Case {
        quint32 value;
        const char *action;
        const char *caption;
        const char *hint;
    };
    // The caption and the hint are separate texts: None and None2 share the caption "None" but
    // give "--" and "None" as hints, and the parentheses of "Count (Distinct)" appear in the menu
    // only.
    const Case cases[] = {
        {ChartsAggregateTypeNone, "acAggregateNone", "None", "--"},
        {ChartsAggregateTypeNone2, "acAggregateNone2", "None", "None"},
        {ChartsAggregateTypeCountDistinct, "acAggregateCountDistinct", "Count (Distinct)", "Count Distinct"},
        {ChartsAggregateTypeSecond, "acAggregateSecond", "Second", "Second"},
        {ChartsAggregateTypeExtractDaysOfTheWeek, "acAggregateExtractDaysOfTheWeek", "Days of the Week (Extract)",
         "Days of the Week (Extract)"},
        {ChartsAggregateTypeExtractSecond, "acAggregateExtractSecond", "Second (Extract)", "Second (Extract)"},
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(ChartAggregateActionName(c.value), c.action);
        EXPECT_EQ(ChartAggregateCaption(c.value), QString::fromLatin1(c.caption));
        EXPECT_EQ(ChartAggregateHintText(c.value), QString::fromLatin1(c.hint));
    }
    // This value has no action, and its name is null, not an empty string, so a caller must check
    // before using it.
    EXPECT_EQ(ChartAggregateActionName(ChartAggregateCount), nullptr);
}

TEST(FieldMenuLayout, SeveralPillsLeaveAnEmptyAggregateSetAliasDisabledAndDelete)
{
    QWidget owner;
    TChartFieldMenu menu(&owner);
    TChartFieldMenuFacts facts;
    // Sum is passed as available on purpose: with two pills selected, the Aggregate entry must be
    // disabled all the same.
    facts.SelectedCount = 2;
    facts.AvailableAggregates = {ChartsAggregateTypeSum};
    menu.Prepare(facts);
    EXPECT_EQ(entries(menu), (QStringList{"Aggregate>(disabled)", "-", "Set Alias(disabled)", "Delete"}));
}

TEST(FieldMenuLayout, DisplayFilterOperatorsFollowTheFieldTypeAndAggregate)
{
    QWidget owner;
    TChartFieldMenu menu(&owner);
    const QStringList compare{"Equals...", "Does Not Equal...", "Greater Than or Equal To...",
                              "Less Than or Equal To..."};
    const QStringList contain{"Equals...", "Does Not Equal...", "Contains...", "Does Not Contain..."};
    struct Case {
        quint32 fieldType;
        quint32 aggregate;
        QStringList operators;
    };
    // The aggregate counts before the field type: a counted string yields a number and gets the
    // comparing operators, while the first or last of a string is still a string and keeps the
    // containing ones.
    const Case cases[] = {
        {ChartsFieldTypeString, ChartsAggregateTypeCount, compare},
        {ChartsFieldTypeString, ChartsAggregateTypeNone, contain},
        {ChartsFieldTypeStringBlob, ChartsAggregateTypeFirst, contain},
        {ChartsFieldTypeString, ChartsAggregateTypeLast, contain},
        {ChartsFieldTypeInt, ChartsAggregateTypeNone, compare},
    };
    for (const Case &c : cases) {
        TChartFieldMenuFacts facts;
        facts.SelectedCount = 1;
        facts.FullName = QStringLiteral("orders.status");
        facts.FieldType = c.fieldType;
        facts.AggregateType = c.aggregate;
        menu.Prepare(facts);
        const QStringList tail{"-", "Show Filter Pane", "-", "Remove Filters for \"orders.status\"", "Remove All"};
        EXPECT_EQ(entries(menu, "miDisplayFilter"), c.operators + tail) << c.fieldType << "/" << c.aggregate;
    }
}

TEST(FieldMenuLayout, RemoveFiltersNamesTheFieldOfEachPreparationNotTheFirst)
{
    QWidget owner;
    TChartFieldMenu menu(&owner);
    // One menu serves both rounds, because the second Prepare has to replace the name written by
    // the first; a new menu for each name could not show a stale one.
    for (const QString &name : {QStringLiteral("orders.status"), QStringLiteral("orders.region")}) {
        TChartFieldMenuFacts facts;
        facts.SelectedCount = 1;
        facts.FullName = name;
        facts.FieldType = ChartsFieldTypeString;
        facts.AggregateType = ChartsAggregateTypeNone;
        menu.Prepare(facts);
        EXPECT_TRUE(entries(menu, "miDisplayFilter").contains(QStringLiteral("Remove Filters for \"%1\"").arg(name)))
            << name.toStdString();
    }
}

TEST(FieldMenuLayout, ActAsGroupLeadsTheAggregatesAndOnceOnIsCheckedAndDisabled)
{
    QWidget owner;
    TChartFieldMenu menu(&owner);
    TChartFieldMenuFacts facts;
    facts.SelectedCount = 1;
    // The current aggregate comes out checked and disabled, so it cannot be chosen again. The same
    // holds for the current value operation and for the group entry while the field acts as a
    // group.
    facts.AggregateType = ChartsAggregateTypeNone2;
    facts.AvailableAggregates = {ChartsAggregateTypeSum, ChartsAggregateTypeCount, ChartsAggregateTypeNone2};
    facts.SupportsActAsGroup = true;
    facts.ActedAsGroup = true;
    // The third operation appears as the bare "(disabled)" in the expected list: an entry without
    // a caption that cannot be chosen.
    facts.ValueOperations = {ChartsValueOperationNone, ChartsValueOperationCumulative,
                             ChartsValueOperationSubtractAndCumulative};
    facts.ValueOperation = ChartsValueOperationCumulative;
    menu.Prepare(facts);
    EXPECT_EQ(entries(menu, "miAggregate"),
              (QStringList{"Act as Group(disabled)(checked)", "-", "Sum", "Count", "None(disabled)(checked)"}));
    EXPECT_EQ(entries(menu, "miValueOperation"),
              (QStringList{"None", "Cumulative(disabled)(checked)", "(disabled)"}));
    EXPECT_EQ(entries(menu).mid(0, 2), (QStringList{"Aggregate>", "Value Operation>"}));
}

TEST(FieldMenuLayout, SortPairsFollowTheCategoriesInTheirOrder)
{
    QWidget owner;
    TChartFieldMenu menu(&owner);
    TChartFieldMenuFacts facts;
    facts.SelectedCount = 1;
    // Each category gives an ascending and a descending entry, except Unknown, which gives none.
    // Four categories therefore make six entries, followed by the fixed pane and removal entries.
    facts.SortCategories = {ChartsSortCategoryGroupValue, ChartsSortCategoryUnknown, ChartsSortCategoryDefault,
                            ChartsSortCategoryColumnGrandTotal};
    menu.Prepare(facts);
    EXPECT_EQ(entries(menu, "miSort"),
              (QStringList{"Sort Group Value (Ascending)", "Sort Group Value (Descending)", "Sort Ascending",
                           "Sort Descending", "Sort Column Total (Ascending)", "Sort Column Total (Descending)", "-",
                           "Show Sort Pane", "-", "Remove All Sorts"}));
    // Without a category the whole submenu goes, including the pane and removal entries that name
    // no category.
    facts.SortCategories.clear();
    menu.Prepare(facts);
    EXPECT_FALSE(entries(menu).contains(QStringLiteral("Sort>")));
}

// Adds nothing to the shared fixture; its own name groups these tests under FieldMenuTest.
class FieldMenuTest : public FieldWellFixture {};

TEST_F(FieldMenuTest, ADateOnTheAxisOffersItsBucketsThenItsExtractsWithTheCurrentOneCheckedAndARange)
{
    openDesigner();
    drop(QStringLiteral("orders.order_date"), 0, -1);
    // The selection tells the menu which pill it is for, so it comes before the signal. Emitting
    // aboutToShow by hand prepares the entries without opening a popup.
    select(0, 0);
    emit wells()->PopupMenuField()->aboutToShow();
    const TChartFieldMenu &menu = *wells()->FieldMenu();

    // The expectation is built from the core library's own list of aggregates for this field, so
    // it checks order and grouping without fixing the list here.
    QStringList expected;
    QStringList extracts;
    for (const TCMChartsAggregateType value :
         facade.chartsWorkspaceFormObtainAvailableAggregateTypes(service, chart, 0, 0)) {
        QString caption = ChartAggregateCaption(value);
        // A freshly dropped date has no aggregate, so None is the current entry. The split below
        // relies on the extracts being numbered from ChartsAggregateTypeExtractYear upwards.
        if (value == ChartsAggregateTypeNone)
            caption += QStringLiteral("(disabled)(checked)");
        (value >= ChartsAggregateTypeExtractYear ? extracts : expected) << caption;
    }
    // Without these two checks the comparison could pass on a list that lacks buckets or extracts.
    ASSERT_TRUE(expected.contains(QStringLiteral("Month")));
    ASSERT_FALSE(extracts.isEmpty());
    EXPECT_EQ(entries(menu, "miAggregate"), expected + QStringList{"-"} + extracts);
    EXPECT_EQ(entries(menu, "miRange"), QStringList{"Add Range"});
    EXPECT_EQ(entries(menu),
              (QStringList{"Aggregate>", "Range>", "-", "Display Filter>", "Sort>", "-", "Set Alias", "Delete"}));

    // The month chosen, the menu checks it next time.
    menu.AggregateAction(ChartsAggregateTypeMonth)->trigger();
    // The change must be over before the pill is selected and the menu prepared again, or the menu
    // could still describe the old aggregate.
    ASSERT_TRUE(settled());
    select(0, 0);
    emit wells()->PopupMenuField()->aboutToShow();
    EXPECT_TRUE(entries(menu, "miAggregate").contains(QStringLiteral("Month(disabled)(checked)")));
    // contains() compares whole entries, so this holds only once None has lost its
    // "(disabled)(checked)".
    EXPECT_TRUE(entries(menu, "miAggregate").contains(QStringLiteral("None")));
}

// Once a range is committed, the field's Range submenu offers to edit or
// remove it instead of adding one; removed, it offers Add Range again.
TEST_F(FieldMenuTest, AFieldWithARangeOffersEditAndRemoveRange)
{
    openDesigner();
    drop(QStringLiteral("orders.order_date"), 0, -1);
    // The range is made directly through the facade, without the dialog: open an edit, fill it,
    // then commit it with the update call.
    void *range = facade.chartsWorkspaceFormEditMetricChartFieldRange(service, chart, 0, 0);
    ASSERT_NE(range, nullptr);
    {
        // The inner block ends the bracket's read-write access before the range is committed.
        TCMObject info;
        info.FCCHandle = range;
        TCMAccessBracket bracket(info, TCMAccessBracket::ReadWrite);
        info.SetBoolProp(0, true);
        info.insertString(2, QStringLiteral("2023-06-01"), -1);
        info.insertString(2, QStringLiteral("2024-01-01"), -1);
    }
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldRange(service, chart, 0, 0));
    ASSERT_TRUE(settled());
    select(0, 0);
    emit wells()->PopupMenuField()->aboutToShow();
    const TChartFieldMenu &menu = *wells()->FieldMenu();
    EXPECT_EQ(entries(menu, "miRange"), (QStringList{"Edit Range", "Remove Range"}));

    menu.Action(QStringLiteral("acRemoveRange"))->trigger();
    // Removing runs on after trigger() returns, so the test waits first for the wells to be idle
    // and then for the chart to settle.
    ASSERT_TRUE(waitUntil([&] { return !wells()->IsBusy(); }));
    ASSERT_TRUE(settled());
    select(0, 0);
    emit wells()->PopupMenuField()->aboutToShow();
    EXPECT_EQ(entries(menu, "miRange"), QStringList{"Add Range"});
}

} // namespace

namespace {

// Under a translation that brackets every catalogue entry, the field menu
// and its hint show no word of their own, whichever entries a field offers.
TEST(FieldMenuTexts, EveryEntryAndTheHintComeFromTheCatalogue)
{
    // The translation is created before the menu, so that texts fetched while the menu is being
    // built are bracketed too.
    TPseudoTranslation translation;
    QWidget owner;
    TChartFieldMenu menu(&owner);
    TChartFieldMenuFacts facts;
    facts.SelectedCount = 1;
    facts.FullName = QStringLiteral("1.2"); // a field name is the user's, not a text of the menu
    facts.FieldType = ChartsFieldTypeString;
    facts.AggregateType = ChartsAggregateTypeExtractYear;
    // The facts switch on as many entries as one field can offer: plain, distinct and extract
    // aggregates, grouping, an existing range, value operations and each sort category. An entry
    // that is not shown would go unchecked.
    facts.AvailableAggregates = {ChartsAggregateTypeNone,      ChartsAggregateTypeSum,
                                 ChartsAggregateTypeCountDistinct, ChartsAggregateTypeExtractYear,
                                 ChartsAggregateTypeExtractSecond};
    facts.SupportsActAsGroup = true;
    facts.SupportsRange = true;
    facts.HasRangeInfo = true;
    facts.ValueOperations = {ChartsValueOperationNone, ChartsValueOperationSubtract, ChartsValueOperationCumulative};
    for (quint32 category = 0; category < TCMChartsSortCategoryCount; ++category)
        facts.SortCategories << category;
    menu.Prepare(facts);
    const QStringList found = TPseudoTranslation::UntranslatedTexts(menu.PopupMenuField());
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();

    TChartFieldHintFacts hint;
    // The names consist of digits, so words in the hint can only be the program's own and must
    // come from the catalogue.
    hint.FullName = QStringLiteral("1.2");
    hint.TableName = QStringLiteral("1");
    hint.FieldName = QStringLiteral("2");
    hint.AggregateType = ChartsAggregateTypeExtractYear;
    hint.DatasetType = ChartsDataSourceDatasetTypeMView;
    hint.Valid = true;
    const QString text = ChartFieldHint(hint);
    EXPECT_TRUE(TPseudoTranslation::IsTranslated(text)) << text.toStdString();
}

} // namespace
