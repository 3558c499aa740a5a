// A query whose result repeats a column name (two tables' "name" joined)
// gives a data source one field per column all the same: the second is
// "name1", as a dataset names a repeated field, on every system, and what
// reads that field (the rows, a sort, a chart) reads the second column's
// values, not the first's.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <algorithm>

using namespace chartstest;

namespace {

constexpr qint32 RepeatsPreviewUseLimit = 9, RepeatsRefreshError = 12;

class RepeatedColumnNamesTest : public ChartsWorkspaceSystemTest {};

// Two people (left) each with a city (right), both columns called "name",
// and a third column that the query itself calls "name1", which the second
// "name" has taken by then.
const char *const Repeats = "SELECT a.name, b.name, a.k AS name1 FROM "
                            "(SELECT 1 AS k, 'Ada' AS name UNION ALL SELECT 2, 'Bo') a JOIN "
                            "(SELECT 1 AS k, 'Oslo' AS name UNION ALL SELECT 2, 'Bergen') b ON a.k = b.k";

} // namespace

TEST_P(RepeatedColumnNamesTest, RepeatedNamesAreNumberedAndReadTheirOwnColumn)
{
    const TestSystem &system = GetParam();
    void *connection = sampleServer();
    kordrivers_test::TestServer server;
    if (system.kind) {
        ZELMORA_REQUIRE_SERVER(system.kind, server);
        connection = serverConnection(system, server, std::string("repeated ") + system.name, server.password);
    }
    ASSERT_NE(connection, nullptr);
    void *service = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Repeats"),
                                                                      {connection}, dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, connection, QStringLiteral("Q"),
                                                               QString::fromUtf8(Repeats)))
        << errorsText();

    QList<void *> fields;
    facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource, ChartsFieldSortTypeDefault, fields);
    std::vector<std::string> names;
    for (void *field : fields)
        names.push_back(facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, field).toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"Q.name", "Q.name1", "Q.name11"}));

    writeBool(dataSource, RepeatsPreviewUseLimit, false);
    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr) << readString(dataSource, RepeatsRefreshError) << errorsText();
    EXPECT_EQ(columns(dataset), (std::vector<std::string>{"Q.name", "Q.name1", "Q.name11"}));
    EXPECT_EQ(sorted(rows(dataset)),
              (Rows{{"Ada", "Oslo", "1"}, {"Bo", "Bergen", "2"}}));

    // A chart over the second column counts the cities.
    const KorChartDataTestHooks *hooks = sqldialect_test::chartHooks();
    ASSERT_NE(hooks, nullptr);
    void *city = dataSourceField(service, dataSource, QStringLiteral("Q.name1"));
    ASSERT_NE(city, nullptr);
    void *chart = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Cities"), dataSource, chart, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, city, 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, city, 1, 0));
    facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 1, 0, ChartsAggregateTypeCount);
    kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartDataFetched", nullptr, nullptr);
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    korlib::charts::ChartResult result;
    ASSERT_TRUE(hooks->chartData(chart, &result));
    ASSERT_TRUE(result.ok) << result.error << "\n" << result.sql;
    using korlib::charts::ChartValue;
    std::vector<ChartValue> cities;
    for (const std::vector<ChartValue> &row : result.rows)
        cities.push_back(row.empty() ? ChartValue() : row.front());
    std::sort(cities.begin(), cities.end());
    EXPECT_EQ(cities, (std::vector<ChartValue>{std::string("Bergen"), std::string("Oslo")})) << result.sql;
}

INSTANTIATE_TEST_SUITE_P(Systems, RepeatedColumnNamesTest,
                         ::testing::Values(SqliteSystem, PostgreSqlSystem, MariaDbSystem),
                         RepeatedColumnNamesTest::RunName);
