// A workspace whose data source is on a SQL Server connection, against the
// loopback TDS stand-in: the data source's page is read in T-SQL with its
// bounds bound in the order the statement names them, and a bar chart's
// totals are summed by the server (a GROUP BY is sent) and shown as the
// server gave them.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"
#include "TdsStandIn.h"

#include <QFile>

namespace {

using namespace chartstest;
using korlib::charts::ChartResult;
using zelmora_test::TdsAnswer;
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

TdsResult ordersColumns()
{
    TdsResult result;
    result.columns = {{"id", "int"}, {"region", "nvarchar", 40}, {"amount", "decimal", 0, 12, 2}};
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
        TdsAnswer described;
        described.results = {ordersColumns()};
        standIn.setAnswer("~WHERE 1 = 0$", described);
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
                                                                   QStringLiteral("SELECT id, region, amount FROM dbo.orders")));
        return dataSource;
    }

    zelmora_test::TdsStandIn standIn;
    const KorChartDataTestHooks *hooks = nullptr;
    void *connection = nullptr;
    void *service = nullptr;
};

TEST_F(WorkspaceSqlServerDataTest, APageIsFetchedAfterItsOffsetWithBothBoundInTheStatementsOrder)
{
    TdsAnswer page;
    page.results = {ordersColumns()};
    // Named as the statement names them.
    for (auto &c : page.results[0].columns)
        c.name = "Q." + c.name;
    page.results[0].rows = {{"5", "East", "300.00"}, {"6", "West", "12.50"}};
    standIn.setAnswer("~OFFSET @P1 ROWS FETCH NEXT @P2 ROWS ONLY$", page);
    void *dataSource = ordersSource();
    writeBool(dataSource, SqlServerPreviewUseLimit, true);
    void *accessor = facade.beginReadWriteAccess(dataSource);
    kor::objectWriteInt64(accessor, SqlServerPreviewLimit, 2, -1);
    kor::objectWriteInt64(accessor, SqlServerPreviewPage, 3, -1);
    facade.endAccess(accessor);
    void *rowsRead = refreshed(service, dataSource);
    ASSERT_NE(rowsRead, nullptr) << readString(dataSource, SqlServerRefreshError);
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
    TdsAnswer totals;
    TdsResult grouped;
    grouped.columns = {{"x", "nvarchar", 40}, {"y", "float"}};
    grouped.rows = {{"East", "300"}, {"North", "160.75"}, {"South", "80"}};
    totals.results = {grouped};
    standIn.setAnswer("~GROUP BY", totals);
    void *dataSource = ordersSource();
    void *chart = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Totals"), dataSource, chart, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
        service, chart, dataSourceField(service, dataSource, QStringLiteral("Q.region")), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
        service, chart, dataSourceField(service, dataSource, QStringLiteral("Q.amount")), 1, 0));
    facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 1, 0, ChartsAggregateTypeSum);
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    ChartResult result;
    ASSERT_TRUE(hooks->chartData(chart, &result));
    ASSERT_TRUE(result.ok) << result.error << "\n" << result.sql;
    using korlib::charts::ChartValue;
    const std::vector<std::vector<ChartValue>> expected = {
        {std::string("East"), 300.0}, {std::string("North"), 160.75}, {std::string("South"), 80.0}};
    EXPECT_EQ(result.rows, expected);
    // The sums were the server's work, asked in T-SQL.
    EXPECT_NE(result.sql.find("GROUP BY"), std::string::npos) << result.sql;
    EXPECT_NE(result.sql.find("SUM("), std::string::npos) << result.sql;
    // By the key itself: SQL Server would take "GROUP BY 1" as a constant.
    EXPECT_NE(result.sql.find("GROUP BY [t0].[region]"), std::string::npos) << result.sql;
    EXPECT_EQ(result.sql.find("LIMIT"), std::string::npos) << result.sql;
    EXPECT_TRUE(standIn.receivedContaining("GROUP BY"));
}

} // namespace
