// The sample workspace's dashboard shows its charts with data: every chart
// placed on it, fetched as the dashboard designer fetches it, gives the rows
// of the equivalent hand-written SQL on the sample database, and the charts
// library draws those rows.
#include "../../libs/kor/charts/ChartDataTestHook.h"
#include "ChartsWorkspaceTestSupport.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <variant>

namespace {

using namespace korlib::charts;
using namespace libkorInterface;
using chartstest::openFromProgramFolder;

// Kept for the whole run, as the program keeps them; libmeru first.
void *chartsLibrary()
{
    // Each static is set on the first call only, so a failed load is remembered as null and not
    // tried again. Without libmeru, libtarn isn't opened at all.
    static void *const meru = openFromProgramFolder("libmeru.so");
    static void *const tarn = meru ? openFromProgramFolder("libtarn.so") : nullptr;
    return tarn;
}

using WriteSnapshotFn = ZBool (*)(void *, void *, const char *, std::int32_t, std::int32_t);

// A chart's rows as group value -> measured number.
using Totals = std::map<std::string, double>;

// Turns a group value into the text that the hand-written query gives for it, so whole numbers
// become decimal text: 7 becomes "7". Anything else gets a marker that matches no expected group,
// so the comparison fails visibly.
std::string keyText(const ChartValue &value)
{
    if (const auto *text = std::get_if<std::string>(&value))
        return *text;
    if (const auto *whole = std::get_if<std::int64_t>(&value))
        return std::to_string(*whole);
    return "<not a group value>";
}

// Gives NaN for a value that isn't a number; no tolerance accepts NaN, so such a measure fails the
// comparison instead of passing as 0.
double number(const ChartValue &value)
{
    if (const auto *whole = std::get_if<std::int64_t>(&value))
        return double(*whole);
    if (const auto *real = std::get_if<double>(&value))
        return *real;
    return std::nan("");
}

// The name must equal the chart's name in the sample workspace, as the tests find the chart by it;
// the snapshot file is named after it too.
struct SampleChart {
    const char *name;
    // Group value and measure, as a user reading the sample database would
    // count them.
    const char *handSql;
};

// Each query returns the group first and the measure second, the order in which the rows are read.
// The list must cover the whole dashboard: a chart placed there without an entry here fails the
// size check.
const SampleChart SampleCharts[] = {
    {"Revenue by Month", "SELECT month, SUM(revenue) FROM monthly_sales GROUP BY month"},
    {"Orders by Segment",
     "SELECT c.segment, COUNT(o.order_id) FROM orders o JOIN customers c ON c.customer_id = o.customer_id "
     "GROUP BY c.segment"},
};

class SampleDashboardChartsTest : public chartstest::ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the notification center, the facade and newService()
        // are used below.
        chartstest::ChartsWorkspaceTest::SetUp();
        // The hooks are looked up by name in the loaded libkor. A missing symbol leaves hooks null
        // and the set-up stops at the ASSERT.
        auto function =
            reinterpret_cast<KorChartDataTestHooksFunction>(dlsym(LibkorHandle(), KOR_CHART_DATA_TEST_SYMBOL));
        hooks = function ? function() : nullptr;
        ASSERT_NE(hooks, nullptr);
        // Observed before any chart is fetched, because fetched() waits for this notification.
        kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartDataFetched", nullptr, nullptr);
        sample = newService();
        facade.chartsWorkspaceFormPrepareSampleFileSource(sample);
        // The sample is only prepared as the source by the call above; this fetch has to succeed
        // before its dashboard can be asked for.
        ASSERT_TRUE(facade.designFormFetch(sample)) << errorsText();
        ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(sample), 1);
        board = facade.chartsWorkspaceFormObtainDashboard(sample, 0);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(facade.chartsWorkspaceFormOpenDashboardDesign(sample, board));
    }

    // The charts placed on the dashboard, by name.
    std::map<std::string, void *> placedCharts()
    {
        STChartsDashboardChartListFilterInfo info{};
        // Only charts in use on the dashboard are wanted, whichever data source they read. Keying
        // by name folds two charts of one name into one entry.
        info.chartKind = ChartsDashboardChartKindUsed;
        info.isAllDataSource = 1;
        info.chartType = -2;
        info.sortType = ChartsDashboardSortTypeByName;
        std::map<std::string, void *> placed;
        for (const STChartListResult &entry : facade.chartsWorkspaceFormObtainDashboardChartList(sample, board, info))
            placed[facade.chartsWorkspaceFormObtainChartName(sample, entry.cmChartPtr).toStdString()] =
                entry.cmChartPtr;
        return placed;
    }

    // Fetches the chart's data as the dashboard designer does.
    ChartResult fetched(void *chart)
    {
        // A chart may be fetched more than once, so old notifications are dropped first; otherwise
        // the wait could end on an earlier fetch.
        forgetPosts();
        // EXPECT and not ASSERT, since an ASSERT can't be used in a function that returns a value.
        // After a failure the result is still returned, so callers check its ok flag.
        EXPECT_TRUE(facade.chartsWorkspaceFormRefreshData(sample, chart));
        EXPECT_TRUE(waitForPost("ChartsChartDataFetched", chart)) << errorsText();
        ChartResult result;
        EXPECT_TRUE(hooks->chartData(chart, &result));
        return result;
    }

    // Null until SetUp has found the symbol.
    const KorChartDataTestHooks *hooks = nullptr;
    // The open sample workspace; the last test replaces it in every round, and board with it, so
    // chart handles must be read again after that.
    void *sample = nullptr;
    void *board = nullptr;
};

} // namespace

TEST_F(SampleDashboardChartsTest, EveryPlacedChartReadsTheRowsOfItsFields)
{
    const std::map<std::string, void *> placed = placedCharts();
    // Together with the lookup by name below, equal sizes mean that the dashboard holds exactly
    // the listed charts.
    ASSERT_EQ(placed.size(), std::size(SampleCharts));
    for (const SampleChart &item : SampleCharts) {
        SCOPED_TRACE(item.name);
        const auto at = placed.find(item.name);
        ASSERT_NE(at, placed.end());
        const ChartResult result = fetched(at->second);
        ASSERT_TRUE(result.ok) << result.error;
        // One group column and one measure column, in that order; the loops below rely on it when
        // they read row[0] and row[1].
        ASSERT_EQ(result.columns.size(), 2u) << result.sql;
        EXPECT_EQ(result.columns[0].role, ChartColumnRole::Dimension);
        EXPECT_EQ(result.columns[1].role, ChartColumnRole::Measure);

        Totals expected;
        for (const auto &row : handRows(item.handSql))
            expected[row[0]] = std::stod(row[1]);
        // With a single group, a chart that ignored its grouping could still match, so at least
        // two are required.
        ASSERT_GT(expected.size(), 1u);
        Totals got;
        for (const auto &row : result.rows)
            got[keyText(row[0])] = number(row[1]);
        // The map would silently merge rows of the same group; as many keys as rows shows that
        // none was repeated.
        ASSERT_EQ(got.size(), result.rows.size()) << "a group value came twice";
        // With equal counts, finding every expected key below also proves that the chart has no
        // extra group.
        ASSERT_EQ(got.size(), expected.size()) << result.sql;
        for (const auto &[key, value] : expected) {
            ASSERT_TRUE(got.count(key)) << key;
            // The tolerance is relative with a floor: a sum of 250000 may differ by 0.25, while a
            // value of 1 or less may differ by 0.000001.
            EXPECT_NEAR(got[key], value, 1e-6 * std::max(1.0, std::abs(value))) << key;
        }
    }
}

TEST_F(SampleDashboardChartsTest, ChartsLibraryDrawsTheFetchedRows)
{
    if (!chartsLibrary())
        GTEST_SKIP() << "libtarn.so is not built next to the test program";
    // Looked up by name at run time, so the test program needs no link to the charts library and
    // can skip when it is absent.
    const auto writeSnapshot =
        reinterpret_cast<WriteSnapshotFn>(dlsym(chartsLibrary(), "dv_korChartWriteSnapshot"));
    ASSERT_NE(writeSnapshot, nullptr);
    QTemporaryDir pictures;
    const std::map<std::string, void *> placed = placedCharts();
    for (const SampleChart &item : SampleCharts) {
        SCOPED_TRACE(item.name);
        const auto at = placed.find(item.name);
        ASSERT_NE(at, placed.end());
        void *chart = at->second;
        // The diagram first: it takes the results that come after it.
        ASSERT_NE(facade.chartsWorkspaceFormObtainDiagram(sample, chart), nullptr);
        const ChartResult result = fetched(chart);
        ASSERT_TRUE(result.ok) << result.error;
        // An empty result would leave no label to look for in the drawing.
        ASSERT_FALSE(result.rows.empty());

        const QString path = pictures.filePath(QString::fromUtf8(item.name) + QStringLiteral(".svg"));
        // The temporary byte array with the path lives until the end of this full expression, so
        // the pointer stays valid throughout the call.
        ASSERT_TRUE(writeSnapshot(facade.chartsWorkspaceObtainDVContext(sample), chart, path.toUtf8().constData(),
                                  640, 480));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray drawing = file.readAll();
        // Crowded axis labels are thinned out or cut short; some stay whole.
        int labelled = 0;
        // With the angle brackets around it, only a label that is an element's whole text counts:
        // a group "East" is found as ">East<", but not in a label cut to "Ea" or inside a longer
        // one.
        for (const auto &row : result.rows)
            labelled += drawing.contains(">" + QByteArray::fromStdString(keyText(row[0])) + "<") ? 1 : 0;
        EXPECT_GT(labelled, 0) << result.rows.size() << " group values, none drawn";
    }
    settle(sample);
}

// Guards against chart data being kept by address beyond the chart's life: a new chart at the same
// address would then answer with the old one's rows.
TEST_F(SampleDashboardChartsTest, AChartsDataGoesWithItAndAChartOpenedLaterHasNoneBeforeItsFetch)
{
    // The sample opened and closed over and over: each time its charts are
    // made anew, often where the last ones lay.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::map<std::string, void *> placed = placedCharts();
        const auto at = placed.find("Revenue by Month");
        ASSERT_NE(at, placed.end());
        void *chart = at->second;
        ChartResult result;
        // Round 0 has no earlier workspace from this test to inherit from, so the check starts
        // with the second one.
        if (round > 0)
            EXPECT_FALSE(hooks->chartData(chart, &result)) << "a chart never fetched answers the data of a gone one";
        // The chart must have data at this point, or its disappearance after closing would prove
        // nothing.
        ASSERT_TRUE(fetched(chart).ok);

        facade.closeFormService(sample);
        facade.deleteFormService(sample);
        // The handle is dead after the delete, so it is taken out of the fixture's list of
        // services. The find must succeed, as erasing the end iterator is undefined; newService()
        // is relied on to have listed it.
        services.erase(std::find(services.begin(), services.end(), sample));
        QElapsedTimer clock;
        clock.start();
        // The data need not be gone the moment the delete returns. The hook is asked again every
        // 10 ms, with the main thread served in between, until it answers false or 20 seconds have
        // passed.
        while (hooks->chartData(chart, &result) && clock.elapsed() < 20000) {
            chartstest::serveMainThread();
            QThread::msleep(10);
        }
        // Asked once more after the loop, since the loop also ends when the time runs out.
        EXPECT_FALSE(hooks->chartData(chart, &result)) << "the closed workspace's chart still has data";

        // Repeats the opening steps of SetUp, so the next round finds a fresh sample and board;
        // the observer stays registered on the same center and isn't added again.
        sample = newService();
        facade.chartsWorkspaceFormPrepareSampleFileSource(sample);
        ASSERT_TRUE(facade.designFormFetch(sample)) << errorsText();
        board = facade.chartsWorkspaceFormObtainDashboard(sample, 0);
        ASSERT_NE(board, nullptr);
    }
}
