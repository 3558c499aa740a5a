// The "Using" and "Used By" name lists of a workspace's data sources, charts
// and dashboards: what the object list shows, read as the program reads
// them, and following renames, a chart bound to another data source, a
// delete and its undo.
#include "ChartsWorkspaceTestSupport.h"
#include "../common/SchedulerWait.h"

#include <atomic>
#include <fstream>
#include <iostream>

using namespace chartstest;

namespace {

constexpr qint32 ChartsDataSources = 0, ChartsCharts = 1, ChartsDashboards = 2, ChartsParameters = 3;

// The two lists of each kind: what it uses, what uses it.
struct ListNumbers {
    qint32 usingNames;
    qint32 usedByNames;
};
constexpr ListNumbers DataSourceLists{14, 15};
constexpr ListNumbers ChartLists{16, 17};
constexpr ListNumbers DashboardLists{6, 7};

// "Orders" refers to the parameter in its query; "beta" and "gamma" read
// "Orders", "Alpha" reads "Products"; "Board" shows "gamma" and "beta" (the
// latter on both pages, with a text between); "Empty" shows nothing.
QByteArray usesWorkspace()
{
    return R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "ws-1",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Orders", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-1", "type": 1, "name": "Q", "connection": "Zelmora Sample",
                "sql": "SELECT order_id FROM orders WHERE {{Year}} > 0",
                "fields": [{"name": "order_id", "type": 3}]}]},
    {"kind": "dataSource", "id": "ds-2", "name": "Products", "formatVersion": 1},
    {"kind": "chart", "id": "c-1", "name": "beta", "chartType": 4, "dataSource": "ds-1"},
    {"kind": "chart", "id": "c-2", "name": "Alpha", "chartType": 11, "dataSource": "ds-2"},
    {"kind": "chart", "id": "c-3", "name": "gamma", "chartType": 4, "dataSource": "ds-1"},
    {"kind": "dashboard", "id": "db-1", "name": "Board",
     "pages": [{"id": "p-1", "name": "Page 1",
                "objects": [{"kind": "chart", "id": "o-1", "chart": "c-3"},
                            {"kind": "text", "id": "o-2", "text": "Hello"},
                            {"kind": "chart", "id": "o-3", "chart": "c-1"}]},
               {"id": "p-2", "name": "Page 2",
                "objects": [{"kind": "chart", "id": "o-4", "chart": "c-1"}]}]},
    {"kind": "dashboard", "id": "db-2", "name": "Empty"},
    {"kind": "parameter", "id": "pa-1", "name": "Year", "dataType": 3, "value": "2024"}
  ]
}
)";
}

using Names = std::vector<std::string>;

struct Expected {
    void *object;
    ListNumbers lists;
    Names usingNames;
    Names usedByNames;
};

class WorkspaceUseNamesTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString path = documents.filePath(QStringLiteral("uses.zbi"));
        writeFile(path, usesWorkspace());
        service = newService();
        ASSERT_TRUE(openFile(service, path)) << errorsText();
        orders = named(ChartsDataSources, "Orders");
        products = named(ChartsDataSources, "Products");
        beta = named(ChartsCharts, "beta");
        alpha = named(ChartsCharts, "Alpha");
        gamma = named(ChartsCharts, "gamma");
        board = named(ChartsDashboards, "Board");
        empty = named(ChartsDashboards, "Empty");
        year = named(ChartsParameters, "Year");
        for (void *object : {orders, products, beta, alpha, gamma, board, empty, year})
            ASSERT_NE(object, nullptr);
    }

    void *named(qint32 list, const std::string &name)
    {
        return ChartsWorkspaceTest::named(this->list(chartsOf(service), list), name);
    }

    void check(const std::vector<Expected> &expected)
    {
        for (const Expected &item : expected) {
            SCOPED_TRACE(objectName(item.object));
            EXPECT_EQ(readTexts(item.object, item.lists.usingNames), item.usingNames);
            EXPECT_EQ(readTexts(item.object, item.lists.usedByNames), item.usedByNames);
        }
    }

    void *service = nullptr;
    void *orders = nullptr, *products = nullptr;
    void *beta = nullptr, *alpha = nullptr, *gamma = nullptr;
    void *board = nullptr, *empty = nullptr;
    void *year = nullptr;
};

} // namespace

TEST_F(WorkspaceUseNamesTest, EachObjectNamesWhatItUsesAndWhatUsesItOnceEach)
{
    check({
        {orders, DataSourceLists, {"Year"}, {"beta", "gamma"}},
        {products, DataSourceLists, {}, {"Alpha"}},
        {beta, ChartLists, {"Orders"}, {"Board"}},
        {alpha, ChartLists, {"Products"}, {}},
        {gamma, ChartLists, {"Orders"}, {"Board"}},
        {board, DashboardLists, {"gamma", "beta"}, {}},
        {empty, DashboardLists, {}, {}},
    });
}

TEST_F(WorkspaceUseNamesTest, ListsFollowRenamesRebindingDeleteAndUndo)
{
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, orders, QStringLiteral("Sales")));
    ASSERT_TRUE(facade.chartsWorkspaceFormSetChartName(service, gamma, QStringLiteral("Gamma 2")));
    check({
        {beta, ChartLists, {"Sales"}, {"Board"}},
        {gamma, ChartLists, {"Sales"}, {"Board"}},
        {orders, DataSourceLists, {"Year"}, {"beta", "Gamma 2"}},
        {board, DashboardLists, {"Gamma 2", "beta"}, {}},
    });

    // The query still says {{Year}}: a renamed parameter is no longer used.
    ASSERT_TRUE(facade.chartsWorkspaceFormSetParameterName(service, year, QStringLiteral("Fiscal Year")));
    check({{orders, DataSourceLists, {}, {"beta", "Gamma 2"}}});
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    check({{orders, DataSourceLists, {"Year"}, {"beta", "Gamma 2"}}});

    facade.chartsWorkspaceFormSetChartDataSource(service, alpha, orders);
    ASSERT_EQ(facade.chartsWorkspaceFormObtainChartDataSource(service, alpha), orders);
    check({
        {alpha, ChartLists, {"Sales"}, {}},
        {orders, DataSourceLists, {"Year"}, {"beta", "Alpha", "Gamma 2"}},
        {products, DataSourceLists, {}, {}},
    });

    ASSERT_TRUE(facade.chartsWorkspaceFormDeleteChartsObjects(service, {gamma}, {}));
    check({
        {orders, DataSourceLists, {"Year"}, {"beta", "Alpha"}},
        {board, DashboardLists, {"beta"}, {}},
    });
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    check({
        {orders, DataSourceLists, {"Year"}, {"beta", "Alpha", "Gamma 2"}},
        {board, DashboardLists, {"Gamma 2", "beta"}, {}},
    });
}

namespace {

// count data sources whose long queries name a parameter, each with a chart
// over it: finding the uses walks every text of every one.
QByteArray largeUsesWorkspace(int count)
{
    QByteArray text = R"({"format":"Zelmora BI workspace","formatVersion":1,"id":"ws-large","objects":[)";
    const QByteArray padding(1300, 'x');
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += R"({"kind":"dataSource","id":"ds-)" + n + R"(","name":"Source )" + n +
                R"(","formatVersion":1,"linkedConnections":["Zelmora Sample"],"nodes":[{"id":"n-)" + n +
                R"(","type":1,"name":"Q","connection":"Zelmora Sample","sql":"SELECT order_id FROM orders WHERE {{Year}} > 0 -- )" +
                padding + R"(","fields":[{"name":"order_id","type":3}]}]},)";
        text += R"({"kind":"chart","id":"c-)" + n + R"(","name":"Chart )" + n + R"(","chartType":4,"dataSource":"ds-)" +
                n + R"("},)";
    }
    text += R"({"kind":"parameter","id":"pa-1","name":"Year","dataType":3,"value":"2024"}]})";
    return text;
}

// How long the scheduler has kept the calling thread waiting to run while
// it could, in microseconds; 0 where the kernel keeps no such figure.
qint64 heldFromRunningUs() { return SchedulerWaitNs() / 1000; }

class LargeWorkspaceUseNamesTest : public ChartsWorkspaceTest {};

} // namespace

// The windows read the workspace while they paint: finding the uses after
// an edit must not keep them out for the whole walk over every text, only
// for the writing of the lists that changed.
TEST_F(LargeWorkspaceUseNamesTest, ReadersGoOnWhileTheUsesAfterAnEditAreFound)
{
    const QString path = documents.filePath(QStringLiteral("large.zbi"));
    writeFile(path, largeUsesWorkspace(6000));
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    const std::vector<void *> charts = list(chartsOf(service), ChartsCharts);
    const std::vector<void *> dataSources = list(chartsOf(service), ChartsDataSources);
    ASSERT_EQ(charts.size(), 6000u);
    void *source = named(dataSources, "Source 17");
    void *chart = named(charts, "Chart 17");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(readTexts(source, DataSourceLists.usedByNames), Names{"Chart 17"});

    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        std::atomic<bool> reading{true};
        std::atomic<qint64> longestRead{0};
        std::atomic<int> reads{0};
        std::thread reader([&] {
            // A read's time less the scheduler's hold on this thread: on a
            // busy machine that is the machine's, not the lock's.
            while (reading) {
                const qint64 heldBefore = heldFromRunningUs();
                QElapsedTimer read;
                read.start();
                objectName(source);
                const qint64 took = read.nsecsElapsed() / 1000;
                const qint64 held = heldFromRunningUs() - heldBefore;
                longestRead = std::max<qint64>(longestRead, took - std::min(held, took));
                ++reads;
            }
        });
        const std::string name = "Renamed " + std::to_string(turn);
        QElapsedTimer renaming;
        renaming.start();
        const bool renamed = facade.chartsWorkspaceFormSetChartName(service, chart, QString::fromStdString(name));
        const qint64 took = renaming.nsecsElapsed() / 1000;
        reading = false;
        reader.join();
        ASSERT_TRUE(renamed);
        EXPECT_EQ(readTexts(source, DataSourceLists.usedByNames), Names{name});
        EXPECT_EQ(readTexts(chart, ChartLists.usingNames), Names{"Source 17"});
        std::cout << "the rename took " << took << " us; the longest read beside it " << longestRead << " us ("
                  << reads << " reads)\n";
        EXPECT_GT(reads, 0);
        // The walk alone takes a tenth of the rename or more; the writing of
        // the one list that changed, a small part of that.
        EXPECT_LT(longestRead * 40, took) << "a read waited " << longestRead << " us of the rename's " << took;
    }
}
