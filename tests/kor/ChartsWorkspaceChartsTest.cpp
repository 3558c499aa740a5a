// Charts of a workspace: adding, naming and duplicating them, the wells of
// the chart types and where fields go when a chart changes type, and the
// colour-series templates.
#include "ChartsWorkspaceTestSupport.h"

#include "StringListTarget.h"

using namespace chartstest;

namespace {

// Tests look these columns up as "Q." plus the column name, such as "Q.status", so a column
// renamed here must be renamed in the field() calls too. The price and the quantity act as
// measures, the country and the status as groups.
constexpr const char *ChartsLinesSql = "SELECT l.unit_price, l.quantity, o.order_date, o.ship_country, o.status "
                                 "FROM order_lines l JOIN orders o ON o.order_id = l.order_id";

} // namespace

// Each test starts with a new service that has one query data source and no charts. Charts are
// made through addChart, filled by well and position, and then read back whole with wellNames and
// wellFields, so a test compares the complete layout and not single fields.
class ChartsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // The type-change test waits for this notification. The observer is registered before the
        // service exists, so nothing the service posts can come too early to be seen.
        kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartTypeChanged", nullptr, nullptr);
        service = newService();
        dataSource = queryDataSource(service, QStringLiteral("Lines"), QString::fromLatin1(ChartsLinesSql));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // data source without checking it again.
        ASSERT_NE(dataSource, nullptr);
    }
    void *addChart(const QString &name)
    {
        void *chart = nullptr;
        // The diagram starts as a non-null pointer that is no diagram. If the call left it
        // untouched, the comparison below would fail instead of passing on a leftover null.
        void *diagram = &chart;
        // This is EXPECT and not ASSERT because ASSERT returns without a value and so works only
        // in void functions. When adding fails, the caller gets whatever the call left in the
        // chart pointer, which starts as null.
        EXPECT_TRUE(facade.chartsWorkspaceFormAddChart(service, name, dataSource, chart, diagram));
        // The chart's diagram when the charts library is loaded, else none.
        EXPECT_EQ(diagram, facade.chartsWorkspaceFormObtainDiagram(service, chart));
        return chart;
    }
    void *field(const QString &fullName) { return dataSourceField(service, dataSource, fullName); }
    QStringList wellNames(void *chart)
    {
        QStringList names;
        // The names come in well order. That order is also the index the insert calls take, so a
        // list compared with this one fixes the meaning of each index.
        for (qint32 i = 0; i < facade.chartsWorkspaceFormObtainMetricsSize(service, chart); ++i)
            names << facade.chartsWorkspaceFormObtainMetricName(service, chart, i);
        return names;
    }
    // The full display names of the fields in each well.
    std::vector<QStringList> wellFields(void *chart)
    {
        std::vector<QStringList> wells;
        for (qint32 m = 0; m < facade.chartsWorkspaceFormObtainMetricsSize(service, chart); ++m) {
            QStringList names;
            for (qint32 f = 0; f < facade.chartsWorkspaceFormObtainMetricChartFieldsSize(service, chart, m); ++f)
                names << facade.chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(
                    service, chart, facade.chartsWorkspaceFormObtainMetricChartField(service, chart, m, f));
            // A well without fields still adds its empty list, so the position in the result stays
            // the well's index.
            wells.push_back(names);
        }
        return wells;
    }

    void *service = nullptr;
    void *dataSource = nullptr;
};

TEST_F(ChartsTest, AddedChartIsListedAndNamedRefusingEmptyAndTakenNames)
{
    const QString proposed = facade.chartsWorkspaceFormObtainNewChartName(service);
    EXPECT_FALSE(proposed.isEmpty());
    void *chart = addChart(proposed);
    ASSERT_NE(chart, nullptr);
    // Once the proposed name is taken, the next proposal has to differ from it.
    EXPECT_NE(facade.chartsWorkspaceFormObtainNewChartName(service), proposed);
    // The chart gets a fixed name here so that the collisions below do not depend on how proposed
    // names are worded.
    ASSERT_TRUE(facade.chartsWorkspaceFormSetChartName(service, chart, QStringLiteral("Chart")));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfCharts(service), 1);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChart(service, 0), chart);
    // With one chart, index 1 is just past the end and gives null.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChart(service, 1), nullptr);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartDataSource(service, chart), dataSource);

    void *refused = nullptr;
    void *diagram = nullptr;
    for (const QString &name : {QString(), QStringLiteral("Chart")}) {
        // Errors are cleared in each round, so the count of one below belongs to this name alone:
        // a refusal reports exactly one error.
        forgetErrors();
        EXPECT_FALSE(facade.chartsWorkspaceFormAddChart(service, name, dataSource, refused, diagram))
            << name.toStdString();
        EXPECT_EQ(refused, nullptr);
        EXPECT_EQ(errors().size(), 1u) << name.toStdString();
    }
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfCharts(service), 1);

    void *other = addChart(QStringLiteral("Other"));
    // A refused rename must leave the old name in place, which the read after these two calls
    // checks.
    EXPECT_FALSE(facade.chartsWorkspaceFormSetChartName(service, other, QString()));
    EXPECT_FALSE(facade.chartsWorkspaceFormSetChartName(service, other, QStringLiteral("Chart")));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartName(service, other), QStringLiteral("Other"));
    // Posts of the earlier edits are dropped, so only the accepted rename can satisfy the wait at
    // the end.
    forgetPosts();
    EXPECT_TRUE(facade.chartsWorkspaceFormSetChartName(service, other, QStringLiteral("Sales")));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartName(service, other), QStringLiteral("Sales"));
    EXPECT_TRUE(waitForPost("ChartsObjectNameChanged", chartsOf(service)));
}

TEST_F(ChartsTest, DuplicateKeepsDataSourceTypeAndWells)
{
    void *chart = addChart(QStringLiteral("Chart"));
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 11));
    // The last two arguments are the well and the position in it. The pie then holds "Q.status" in
    // Category and nothing in Value, so the comparison of wells below has both a filled and an
    // empty well to match.
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.status"), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormDuplicateChart(service, chart, true));
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfCharts(service), 2);
    void *copy = facade.chartsWorkspaceFormObtainChart(service, 1);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartName(service, copy), QStringLiteral("Chart copy"));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartDataSource(service, copy), dataSource);
    EXPECT_EQ(wellNames(copy), wellNames(chart));
    EXPECT_EQ(wellFields(copy), wellFields(chart));
    // The copy needs field objects of its own. If both charts shared one, an edit to a field of
    // the copy would also change the original.
    EXPECT_NE(facade.chartsWorkspaceFormObtainMetricChartField(service, copy, 0, 0),
              facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 0, 0));
}

TEST_F(ChartsTest, EveryChartTypeHasNamedWellsWithRoom)
{
    void *chart = addChart(QStringLiteral("Chart"));
    const std::unique_ptr<QList<qint32>> offered = facade.chartsWorkspaceFormObtainSupportChartTypes(service, chart);
    ASSERT_NE(offered, nullptr);
    ASSERT_EQ(offered->size(), 23);
    for (qint32 type : *offered) {
        // The result is not checked because a change to the type a chart already has returns
        // false, and the list may include the chart's present type. The checks on the wells hold
        // either way.
        facade.chartsWorkspaceFormUpdateChartType(service, chart, type);
        const qint32 wells = facade.chartsWorkspaceFormObtainMetricsSize(service, chart);
        EXPECT_GT(wells, 0) << type;
        for (qint32 m = 0; m < wells; ++m) {
            EXPECT_FALSE(facade.chartsWorkspaceFormObtainMetricName(service, chart, m).isEmpty()) << type;
            EXPECT_FALSE(facade.chartsWorkspaceFormObtainMetricTooltip(service, chart, m).isEmpty()) << type;
            EXPECT_GT(facade.chartsWorkspaceFormObtainMetricChartFieldsLimit(service, chart, m), 0) << type;
        }
        // The well count is used as an index just past the last well, which must give an empty
        // name.
        EXPECT_TRUE(facade.chartsWorkspaceFormObtainMetricName(service, chart, wells).isEmpty()) << type;
    }
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 23));

    const struct {
        qint32 type;
        // The order matters as well as the names: for type 0, index 0 is Axis, 1 is Value and 2 is
        // Series, and other tests insert by these numbers.
        QStringList wells;
    } cases[] = {{0, {"Axis", "Value", "Series"}},
                 {4, {"Axis", "Value", "Series"}},
                 {11, {"Category", "Value"}},
                 {13, {"X", "Y", "Colour", "Size"}},
                 {18, {"Value", "Target"}},
                 {19, {"Value", "Target"}},
                 {20, {"Rows", "Columns", "Values"}},
                 {21, {"Rows", "Columns", "Values"}}};
    for (const auto &item : cases) {
        facade.chartsWorkspaceFormUpdateChartType(service, chart, item.type);
        EXPECT_EQ(wellNames(chart), item.wells) << item.type;
    }
}

TEST_F(ChartsTest, TypeChangeRemapsFieldsToTheNewWellsAndIsOneUndoStep)
{
    void *chart = addChart(QStringLiteral("Chart"));
    // A new chart has the wells Axis, Value and Series. The four inserts give the country on the
    // axis, price then quantity as values, and the status as series.
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.ship_country"), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.unit_price"), 1, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.quantity"), 1, 1));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.status"), 2, 0));
    // A sum of the price: the measure keeps it where the new well allows it.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 1, 0,
                                                                             ChartsAggregateTypeAverage));

    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 11)); // pie
    EXPECT_TRUE(waitForPost("ChartsChartTypeChanged", chartsOf(service)));
    // The pie's wells take one field each: the first group and the first
    // measure; the rest are set aside.
    EXPECT_EQ(wellFields(chart), (std::vector<QStringList>{{"Q.ship_country"}, {"Q.unit_price"}}));
    // Well 1 now holds the price alone. A number can be summed but has no year, so the offered
    // aggregates must depend on the field.
    const QList<TCMChartsAggregateType> aggregates =
        facade.chartsWorkspaceFormObtainAvailableAggregateTypes(service, chart, 1, 0);
    EXPECT_TRUE(aggregates.contains(ChartsAggregateTypeSum));
    EXPECT_FALSE(aggregates.contains(ChartsAggregateTypeYear));

    // The table has room for them again: the fields the pie set aside come
    // back, each to the well that stands for what it stood for.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 20)); // table
    // The status returns from Series to Columns, and the quantity returns behind the price in
    // Values, so the order within a well survives the pie.
    EXPECT_EQ(wellFields(chart),
              (std::vector<QStringList>{{"Q.ship_country"}, {"Q.status"}, {"Q.unit_price", "Q.quantity"}}));
    // Asking for the present type returns false and must add no undo step, or the two undos below
    // would stop at the pie.
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 20));

    // Each change is one step: two undos give the bar with every field back.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    // The first undo leads from the table to the pie, this one from the pie to the bar.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(wellNames(chart), (QStringList{"Axis", "Value", "Series"}));
    EXPECT_EQ(wellFields(chart), (std::vector<QStringList>{
                                     {"Q.ship_country"}, {"Q.unit_price", "Q.quantity"}, {"Q.status"}}));
    // Property 5 of a field holds its aggregate type. The average set before the first type change
    // has to come back with the field.
    EXPECT_EQ(readInt(facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 1, 0), 5),
              qint32(ChartsAggregateTypeAverage));
}

TEST_F(ChartsTest, ColourTemplatesApplyToTheChartAndListTheirColours)
{
    void *chart = addChart(QStringLiteral("Chart"));
    const quint32 count = facade.chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateCount(service, chart);
    ASSERT_EQ(count, facade.chartsWorkspaceFormObtainColorSeriesTemplateCount(service));
    // Without this check an empty list would pass the loop below without testing anything.
    ASSERT_GT(count, 0u);
    for (quint32 i = 0; i < count; ++i) {
        // Index 0 gives the first palette and index i the value i above it, so the enum values
        // must stay consecutive and in list order.
        EXPECT_EQ(facade.chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateEnum(service, chart, i),
                  TCMChartsColorSeriesTemplate(ChartsColorSeriesTemplatePalette1 + i));
        EXPECT_FALSE(facade.chartsWorkspaceFormObtainColorSeriesValues(service, i).isEmpty()) << i;
    }
    // The count as an index is just past the end: the template is then the unknown one and the
    // list of colours is empty.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateEnum(service, chart, count),
              ChartsColorSeriesTemplateUnknown);
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainColorSeriesValues(service, count).isEmpty());

    // Adding the chart may have posted too, so the slate is cleared. The call below gives no
    // result to check, and the post is the evidence that it took effect.
    forgetPosts();
    facade.chartsWorkspaceFormApplyChartsPropertiesColorSeriesTemplate(service, chart,
                                                                       ChartsColorSeriesTemplatePalette3);
    EXPECT_TRUE(waitForPost("ChartsObjectNewContentUpdated", chartsOf(service)));
}
