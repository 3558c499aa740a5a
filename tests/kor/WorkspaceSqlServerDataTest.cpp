// A workspace whose data source is on a SQL Server connection, against the
// loopback TDS stand-in, which works its answers out from a table of rows:
// the data source's page is read in T-SQL with its bounds bound in the order
// the statement names them, and a bar chart's totals are summed by the
// server (a GROUP BY is sent) over the rows its filter keeps, in the order
// its sort asks, and shown as the server gave them.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"
#include "TdsStandIn.h"

#include <QFile>

namespace {

using namespace chartstest;
using korlib::charts::ChartResult;
using korlib::charts::ChartValue;
using zelmora_test::TdsResult;

// Where a SQL Server connection keeps its settings.
struct SqlServerSettingNumbers {
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase;
};
const SqlServerSettingNumbers SqlServerSettings{ccMSSQL, 18, 19, 21, 22, 27};
constexpr qint32 SqlServerPreviewPage = 7;
constexpr qint32 SqlServerPreviewLimit = 8;
constexpr qint32 SqlServerPreviewUseLimit = 9;
constexpr qint32 SqlServerRefreshError = 12;

// The rows the stand-in's answers are worked out from.
TdsResult orders()
{
    TdsResult result;
    result.columns = {{"id", "int"}, {"region", "nvarchar", 40}, {"amount", "decimal", 0, 12, 2}, {"qty", "int"}};
    result.rows = {{"1", "North", "120.50", "3"}, {"2", "South", "180.00", "1"}, {"3", "North", "40.25", "7"},
                   {"4", "East", "300.00", "2"},  {"5", "East", "12.50", "9"},   {"6", "West", "7.25", "4"},
                   {"7", "South", "55.00", "6"}};
    return result;
}

class WorkspaceSqlServerDataTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
            GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
        hooks = sqldialect_test::chartHooks();
        ASSERT_NE(hooks, nullptr);
        kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartDataFetched", nullptr, nullptr);
        standIn.addLogin("bi", "s3cret");
        standIn.setDatabases({"master", "shop"});
        standIn.addTable("dbo.orders", orders());
        kordrivers_test::TestServer where{"127.0.0.1", standIn.port(), "bi", "s3cret", "shop"};
        connection = serverConnection(SqlServerSettings, where, "shop on SQL Server", where.password);
        ASSERT_NE(connection, nullptr);
        service = newService();
    }

    void *ordersSource()
    {
        void *dataSource = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Orders"),
                                                                           {connection}, dataSource, diagram));
        EXPECT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, connection, QStringLiteral("Q"),
                                                                   QStringLiteral("SELECT id, region, amount, qty FROM dbo.orders")));
        return dataSource;
    }

    // A bar chart of the sum of the amounts by region.
    void *totalsChart(void *dataSource)
    {
        void *chart = nullptr;
        void *diagram = nullptr;
        if (!facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Totals"), dataSource, chart, diagram) ||
            !facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
                service, chart, dataSourceField(service, dataSource, QStringLiteral("Q.region")), 0, 0) ||
            !facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
                service, chart, dataSourceField(service, dataSource, QStringLiteral("Q.amount")), 1, 0))
            return nullptr;
        facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 1, 0, ChartsAggregateTypeSum);
        return chart;
    }

    // The chart's data as the designer fetches it when it opens.
    ChartResult chartResult(void *chart)
    {
        ChartResult result;
        forgetPosts();
        if (!facade.chartsWorkspaceFormOpenChartDesign(service, chart) || !waitForPost("ChartsChartDataFetched", chart) ||
            !hooks->chartData(chart, &result))
            result.error = "the chart's data was not fetched";
        return result;
    }

    zelmora_test::TdsStandIn standIn;
    const KorChartDataTestHooks *hooks = nullptr;
    void *connection = nullptr;
    void *service = nullptr;
};

TEST_F(WorkspaceSqlServerDataTest, APageIsFetchedAfterItsOffsetWithBothBoundInTheStatementsOrder)
{
    void *dataSource = ordersSource();
    writeBool(dataSource, SqlServerPreviewUseLimit, true);
    void *accessor = facade.beginReadWriteAccess(dataSource);
    kor::objectWriteInt64(accessor, SqlServerPreviewLimit, 2, -1);
    kor::objectWriteInt64(accessor, SqlServerPreviewPage, 3, -1);
    facade.endAccess(accessor);
    void *rowsRead = refreshed(service, dataSource);
    ASSERT_NE(rowsRead, nullptr) << readString(dataSource, SqlServerRefreshError);
    // The third page of two: the fifth and sixth rows.
    EXPECT_EQ(column(rowsRead, "Q.id"), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(column(rowsRead, "Q.region"), (std::vector<std::string>{"East", "West"}));
    const auto received = standIn.received();
    const auto paged = std::find_if(received.rbegin(), received.rend(), [](const auto &r) {
        return r.text.find("FETCH NEXT") != std::string::npos;
    });
    ASSERT_NE(paged, received.rend());
    EXPECT_NE(paged->text.find("[Q.region]"), std::string::npos) << paged->text;
    // The third page of two: four rows skipped, two fetched.
    ASSERT_EQ(paged->parameters.size(), 2u) << paged->text;
    EXPECT_EQ(paged->parameters[0].second, "4");
    EXPECT_EQ(paged->parameters[1].second, "2");
}

TEST_F(WorkspaceSqlServerDataTest, ABarChartsTotalsAreSummedByTheServer)
{
    void *dataSource = ordersSource();
    void *chart = totalsChart(dataSource);
    ASSERT_NE(chart, nullptr);
    const ChartResult result = chartResult(chart);
    ASSERT_TRUE(result.ok) << result.error << "\n" << result.sql;
    // The sums of each region's amounts: not of another column, not of
    // another grouping.
    const std::vector<std::vector<ChartValue>> expected = {
        {std::string("East"), 312.5}, {std::string("North"), 160.75}, {std::string("South"), 235.0},
        {std::string("West"), 7.25}};
    EXPECT_EQ(result.rows, expected) << result.sql;
    // The sums were the server's work, asked in T-SQL.
    EXPECT_NE(result.sql.find("GROUP BY"), std::string::npos) << result.sql;
    EXPECT_NE(result.sql.find("SUM("), std::string::npos) << result.sql;
    // By the key itself: SQL Server would take "GROUP BY 1" as a constant.
    EXPECT_NE(result.sql.find("GROUP BY [t0].[region]"), std::string::npos) << result.sql;
    EXPECT_EQ(result.sql.find("LIMIT"), std::string::npos) << result.sql;
    EXPECT_TRUE(standIn.receivedContaining("GROUP BY"));
}

TEST_F(WorkspaceSqlServerDataTest, AChartsFilterAndSortAreTheServersWhereAndOrderBy)
{
    void *dataSource = ordersSource();
    void *chart = totalsChart(dataSource);
    ASSERT_NE(chart, nullptr);
    constexpr qint32 ChartFilters = 11, ChartSorts = 12;
    const auto added = [&](qint32 list, qint32 rows, TCMObjectType type) {
        void *accessor = facade.beginReadWriteAccess(readObject(chart, list));
        void *item = kor::objectInsertNewObject(facade.FCCHandle, accessor, rows, type, -1);
        facade.endAccess(accessor);
        return item;
    };
    void *filter = added(ChartFilters, FiltersPropertyFilters, Filter);
    ASSERT_NE(filter, nullptr);
    writeString(filter, FilterPropertyFieldName, "Q.amount");
    writeBool(filter, FilterPropertyEnable, true);
    writeInt(filter, FilterPropertyCriteria, FilterCriteriaGreaterThan);
    writeString(filter, FilterPropertyValue1, "45");
    void *sort = added(ChartSorts, SortsPropertySorts, Sort);
    ASSERT_NE(sort, nullptr);
    writeString(sort, SortPropertyFieldName, "Sum(Q.amount)");
    writeBool(sort, SortPropertyEnable, true);
    const ChartResult result = chartResult(chart);
    ASSERT_TRUE(result.ok) << result.error << "\n" << result.sql;
    // Only the amounts over 45 summed (West has none), the least total first.
    const std::vector<std::vector<ChartValue>> expected = {
        {std::string("North"), 120.5}, {std::string("South"), 235.0}, {std::string("East"), 300.0}};
    EXPECT_EQ(result.rows, expected) << result.sql;
    EXPECT_NE(result.sql.find(" WHERE "), std::string::npos) << result.sql;
}

} // namespace
