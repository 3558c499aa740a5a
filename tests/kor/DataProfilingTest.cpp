// Data profiling through the facade: the statistics of a query of the sample
// database checked against the same figures counted by SQL, sampling by the
// data source's settings, the notifications of a run, the spotlight with its
// rows and menu, and a dataset's profiling.
#include "ChartsWorkspaceTestSupport.h"

#include "KorDataProfiling.h"
#include "ZDataProfilingAbi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <dlfcn.h>

namespace {

using namespace chartstest;

// A data source's sampling settings.
constexpr qint32 DataSourceSampleMode = 20;
constexpr qint32 DataSourceSampleUnit = 21;
constexpr qint32 DataSourceSampleSize = 22;

struct ProfilingHeard {
    std::string name;
    void *subject = nullptr;
    KorDataProfilingWillStart willStart{};
    std::vector<std::int32_t> rows;
    std::int32_t column = -1;
    bool spotlightOn = false;
};

class DataProfilingTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        profilingCenter = kor::notificationCenterCreate(facade.FCCHandle, &DataProfilingTest::dispatch);
        for (const char *name : {"DataProfilingWillStart", "DataProfilingStarted", "DataProfilingCompleted",
                                 "DataProfilingSpotlightRows", "DataProfilingExited", "DataProfilingDiagramHintChanged",
                                 "DataProfilingWritePasteboard",
                                 "DataProfilingColumnQualityAndDistributionDiagramLayoutChanged"})
            kor::notificationCenterAddObserver(profilingCenter, this, this, "On", name, nullptr, nullptr);
    }
    void TearDown() override
    {
        takeHeard(); // joins an attach still running
        kor::notificationCenterDestroy(profilingCenter);
        ChartsWorkspaceTest::TearDown();
    }

    static void dispatch(void *observer, void *, const char *, const char *name, void *subject, void *info, void *)
    {
        auto *self = static_cast<DataProfilingTest *>(observer);
        ProfilingHeard heard;
        heard.name = name;
        heard.subject = subject;
        const std::string n = name;
        if (n == "DataProfilingWillStart" && info) {
            heard.willStart = *static_cast<KorDataProfilingWillStart *>(info);
            // A window attaching: the profiling must wait for it.
            kor::useCountWaiterBeginUse(self->facade.FCCHandle, heard.willStart.waiter);
            if (self->attachThread.joinable()) // the attach of an earlier run, over already
                self->attachThread.join();
            self->attached = false;
            self->attachThread = std::thread([self, waiter = heard.willStart.waiter] {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                self->attached = true;
                kor::useCountWaiterEndUse(self->facade.FCCHandle, waiter);
            });
        } else if (n == "DataProfilingStarted") {
            heard.spotlightOn = self->attached; // whether the attach came first
        } else if (n == "DataProfilingSpotlightRows" && info) {
            const auto &rows = *static_cast<KorDataProfilingSpotlightRows *>(info);
            for (std::int32_t i = 0; i < kor::integerVectorCount(rows.rows); ++i)
                heard.rows.push_back(kor::integerVectorItem(rows.rows, i));
            heard.column = rows.columnIndex;
            heard.spotlightOn = rows.spotlightOn != 0;
        }
        std::lock_guard locker(self->heardLock);
        self->heard.push_back(std::move(heard));
    }

    std::vector<ProfilingHeard> takeHeard()
    {
        if (attachThread.joinable())
            attachThread.join();
        std::lock_guard locker(heardLock);
        return std::exchange(heard, {});
    }

    QJsonObject statistics(void *profiling, qint32 column)
    {
        return QJsonDocument::fromJson(facade.obtainDataProfilingColumnStatistics(profiling, column).toUtf8()).object();
    }
    // The top values as "value=count" in order.
    static QStringList top(const QJsonObject &stats)
    {
        QStringList out;
        for (const QJsonValue &item : stats.value(QStringLiteral("top")).toArray())
            out << item[QStringLiteral("value")].toString() + QLatin1Char('=') +
                       QString::number(item[QStringLiteral("count")].toInteger());
        return out;
    }

    void writeSampling(void *dataSource, qint32 mode, qint32 unit, qint64 size)
    {
        void *scope = kor::beginReadWriteAccess(facade.FCCHandle, dataSource);
        kor::objectWriteInt(scope, DataSourceSampleMode, mode, -1);
        kor::objectWriteInt(scope, DataSourceSampleUnit, unit, -1);
        kor::objectWriteInt64(scope, DataSourceSampleSize, size, -1);
        kor::endAccess(facade.FCCHandle, scope);
    }

    void *profilingCenter = nullptr;
    std::mutex heardLock;
    std::vector<ProfilingHeard> heard;
    std::thread attachThread;
    std::atomic<bool> attached{false};
};

TEST_F(DataProfilingTest, ASampleQueryGivesTheCountsAndTopValuesThatSqlCounts)
{
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Orders"),
                                       QStringLiteral("SELECT ship_country, status, order_id FROM orders "
                                                      "WHERE order_id <= 400"));
    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    const std::vector<std::string> names = columns(dataset);

    EXPECT_FALSE(facade.obtainDataProfilingModeInCharts(service, dataSource)); // before any start
    EXPECT_EQ(facade.obtainCSDataProfilingInCharts(service, dataSource), nullptr);
    ASSERT_TRUE(facade.startDataProfilingInCharts(service, dataSource)) << errorsText();
    void *profiling = facade.obtainCSDataProfilingInCharts(service, dataSource);
    ASSERT_NE(profiling, nullptr);
    EXPECT_TRUE(facade.obtainDataProfilingModeInCharts(service, dataSource));

    for (const char *field : {"ship_country", "status"}) {
        SCOPED_TRACE(field);
        const qint32 at = qint32(std::find(names.begin(), names.end(), "Q." + std::string(field)) - names.begin());
        ASSERT_LT(at, qint32(names.size()));
        const QJsonObject stats = statistics(profiling, at);
        const std::string f = field;
        const Rows counted = handRows("SELECT COUNT(*), COUNT(*) - COUNT(" + f + "), COUNT(DISTINCT " + f + "), MIN(" +
                                      f + "), MAX(" + f + ") FROM orders WHERE order_id <= 400");
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(stats[QStringLiteral("sampledRows")].toInteger(), std::stoll(counted[0][0]));
        EXPECT_EQ(stats[QStringLiteral("nulls")].toInteger(), std::stoll(counted[0][1]));
        EXPECT_EQ(stats[QStringLiteral("distinct")].toInteger(), std::stoll(counted[0][2]));
        EXPECT_EQ(stats[QStringLiteral("min")].toString().toStdString(), counted[0][3]);
        EXPECT_EQ(stats[QStringLiteral("max")].toString().toStdString(), counted[0][4]);
        QStringList expected;
        for (const auto &row : handRows("SELECT " + f + ", COUNT(*) AS n FROM orders WHERE order_id <= 400 AND " +
                                        f + " IS NOT NULL GROUP BY " + f + " ORDER BY n DESC, " + f + " LIMIT 10"))
            expected << QString::fromStdString(row[0] + "=" + row[1]);
        EXPECT_EQ(top(stats), expected);
        EXPECT_EQ(facade.obtainDataProfilingState(profiling, at), DataProfilingStateCompleted);
    }
    // Numbers compare as numbers: the largest id, not the last in text order.
    const qint32 idAt = qint32(std::find(names.begin(), names.end(), "Q.order_id") - names.begin());
    EXPECT_EQ(statistics(profiling, idAt)[QStringLiteral("max")].toString().toStdString(),
              "400");
    EXPECT_TRUE(facade.obtainDataProfilingColumnStatistics(profiling, qint32(names.size())).isEmpty());
    EXPECT_EQ(facade.obtainDataProfilingState(profiling, qint32(names.size())), DataProfilingStateDefault);

    // The run: will-start about the data source with the dataset, the wait
    // for the attaching window, then started and completed.
    const std::vector<ProfilingHeard> run = takeHeard();
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[0].name, "DataProfilingWillStart");
    EXPECT_EQ(run[0].subject, dataSource);
    EXPECT_EQ(run[0].willStart.resultSet, dataset);
    EXPECT_EQ(run[1].name, "DataProfilingStarted");
    EXPECT_EQ(run[1].subject, profiling);
    EXPECT_TRUE(run[1].spotlightOn) << "profiling ran before the window had attached";
    EXPECT_EQ(run[2].name, "DataProfilingCompleted");

    facade.exitDataProfilingInCharts(service, dataSource);
    EXPECT_FALSE(facade.obtainDataProfilingModeInCharts(service, dataSource));
    const std::vector<ProfilingHeard> exited = takeHeard();
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_EQ(exited[0].name, "DataProfilingExited");
    // A start after an exit makes a new profiling, for the windows to attach to.
    ASSERT_TRUE(facade.startDataProfilingInCharts(service, dataSource));
    EXPECT_NE(facade.obtainCSDataProfilingInCharts(service, dataSource), profiling);
    takeHeard();
}

TEST_F(DataProfilingTest, TheDataSourcesSamplingSettingsChooseTheRowsLookedAt)
{
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Orders"),
                                       QStringLiteral("SELECT order_id FROM orders ORDER BY order_id"));
    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    // The preview holds the first rows only; the profile is of those.
    const std::vector<std::string> ids = column(dataset, "Q.order_id");
    const qint64 total = qint64(ids.size());
    ASSERT_GT(total, 10);
    struct Case {
        qint32 mode, unit;
        qint64 size;
        qint64 sampled;
        std::string min, max; // empty: not checked
    };
    const Case cases[] = {
        {DatasetSamplingModeAll, DatasetSamplingUnitSize, 3, total, ids.front(), ids.back()},
        {DatasetSamplingModeFirst, DatasetSamplingUnitSize, 3, 3, ids[0], ids[2]},
        {DatasetSamplingModeLast, DatasetSamplingUnitSize, 3, 3, ids[std::size_t(total - 3)], ids.back()},
        {DatasetSamplingModeRandom, DatasetSamplingUnitSize, 5, 5, "", ""},
        {DatasetSamplingModeFirst, DatasetSamplingUnitSize, total + 50, total, ids.front(), ids.back()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", size " << c.size);
        writeSampling(dataSource, c.mode, c.unit, c.size);
        ASSERT_TRUE(facade.startDataProfilingInCharts(service, dataSource));
        void *profiling = facade.obtainCSDataProfilingInCharts(service, dataSource);
        const QJsonObject stats = statistics(profiling, 0);
        EXPECT_EQ(stats[QStringLiteral("sampledRows")].toInteger(), c.sampled);
        EXPECT_EQ(stats[QStringLiteral("totalRows")].toInteger(), total);
        EXPECT_EQ(stats[QStringLiteral("distinct")].toInteger(), c.sampled); // ids are unique
        if (!c.min.empty()) {
            EXPECT_EQ(stats[QStringLiteral("min")].toString().toStdString(), c.min);
            EXPECT_EQ(stats[QStringLiteral("max")].toString().toStdString(), c.max);
        }
    }
    takeHeard();
}

TEST_F(DataProfilingTest, NoDataToProfileIsToldAndNothingStarts)
{
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Unread"), QStringLiteral("SELECT 1 AS one"));
    forgetErrors();
    EXPECT_FALSE(facade.startDataProfilingInCharts(service, dataSource)); // never read
    EXPECT_FALSE(errors().empty());
    EXPECT_FALSE(facade.obtainDataProfilingModeInCharts(service, dataSource));
    EXPECT_TRUE(takeHeard().empty());
}

class DatasetProfilingTest : public DataProfilingTest {
protected:
    void SetUp() override
    {
        DataProfilingTest::SetUp();
        if (HasFatalFailure())
            return;
        const KorFixtureColumn columns[] = {{"city", DatasetFieldTypeString, 40, 1},
                                            {"qty", DatasetFieldTypeInt, 0, 1},
                                            {"pic", DatasetFieldTypeBlob, 0, 1}};
        const char *cells[] = {"Oslo", "9",  "ab",    "Bergen", "10",    nullptr, nullptr, "9",     "ab",
                               "Oslo", "2",  nullptr, "",       nullptr, "cd",    "Oslo",  "10",    nullptr};
        dataset = fixtures().createResultSet(ccSQLITE, 65001, columns, 3, cells, 6);
        ASSERT_NE(dataset, nullptr);
        service = facade.createFormService(FormTypeTableView);
        services.push_back(service);
        ASSERT_TRUE(facade.startDataProfilingInDataset(service, dataset));
        profiling = facade.obtainCSDataProfiling(service, dataset);
        ASSERT_NE(profiling, nullptr);
        takeHeard();
    }
    void TearDown() override
    {
        fixtures().freeResultSet(dataset);
        DataProfilingTest::TearDown();
    }
    void *dataset = nullptr;
    void *service = nullptr;
    void *profiling = nullptr;
};

TEST_F(DatasetProfilingTest, NullsEmptyTextsNumbersAndBinaryValuesAreCountedApart)
{
    struct Expect {
        qint32 column;
        qint64 nulls, empty, distinct, unique;
        const char *min, *max;
        QStringList top;
    };
    const Expect expected[] = {
        {0, 1, 1, 3, 2, "", "Oslo", {"Oslo=3", "=1", "Bergen=1"}},
        {1, 1, 0, 3, 1, "2", "10", {"10=2", "9=2", "2=1"}}, // 10 above 9: numbers, not texts
        {2, 3, 0, 2, 1, nullptr, nullptr, {}},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.column);
        const QJsonObject stats = statistics(profiling, e.column);
        EXPECT_EQ(stats[QStringLiteral("sampledRows")].toInteger(), 6);
        EXPECT_EQ(stats[QStringLiteral("nulls")].toInteger(), e.nulls);
        EXPECT_EQ(stats[QStringLiteral("empty")].toInteger(), e.empty);
        EXPECT_EQ(stats[QStringLiteral("distinct")].toInteger(), e.distinct);
        EXPECT_EQ(stats[QStringLiteral("unique")].toInteger(), e.unique);
        if (e.min) {
            EXPECT_EQ(stats[QStringLiteral("min")].toString(), QLatin1String(e.min));
            EXPECT_EQ(stats[QStringLiteral("max")].toString(), QLatin1String(e.max));
            EXPECT_EQ(top(stats), e.top);
        } else {
            EXPECT_EQ(stats[QStringLiteral("top")].toArray().size(), 2); // ab twice, cd once
            EXPECT_EQ(stats[QStringLiteral("top")].toArray()[0][QStringLiteral("count")].toInteger(), 2);
        }
    }
    EXPECT_TRUE(facade.obtainDataProfilingMode(service, dataset));
}

TEST_F(DatasetProfilingTest, SpotlightCommandsPostTheRowsAndShapeTheMenu)
{
    using M = KorSpotlightMenuBit;
    EXPECT_EQ(facade.obtainDataProfilingSpotlightMenuMask(profiling, 0, false, QStringLiteral("Oslo")),
              M::SpotlightMenuThisValue);
    struct Step {
        const char *command;
        qint32 column;
        bool isNull;
        const char *value;
        std::vector<std::int32_t> rows;
        bool on;
    };
    const Step steps[] = {
        {"this", 0, false, "Oslo", {0, 3, 5}, true},
        {"add", 0, true, "", {0, 2, 3, 5}, true},   // NULL joins
        {"remove", 0, false, "Oslo", {2}, true},
        {"invert", 0, false, "", {0, 1, 3, 4, 5}, true},
        {"this", 1, false, "10", {1, 5}, true},     // another column starts afresh
        {"removeAll", 0, false, "", {}, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.command);
        const std::string command = s.command;
        const QString value = QString::fromLatin1(s.value);
        if (command == "this")
            facade.dataProfilingSpotlightThisValue(profiling, s.column, s.isNull, value);
        else if (command == "add")
            facade.dataProfilingSpotlightAdd(profiling, s.column, s.isNull, value);
        else if (command == "remove")
            facade.dataProfilingSpotlightRemove(profiling, s.column, s.isNull, value);
        else if (command == "invert")
            facade.dataProfilingSpotlightInvert(profiling);
        else
            facade.dataProfilingSpotlightRemoveAll(profiling);
        const std::vector<ProfilingHeard> posts = takeHeard();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].name, "DataProfilingSpotlightRows");
        EXPECT_EQ(posts[0].subject, profiling);
        EXPECT_EQ(posts[0].rows, s.rows);
        EXPECT_EQ(posts[0].spotlightOn, s.on);
        if (s.on) {
            EXPECT_EQ(posts[0].column, s.column);
        }
    }

    facade.dataProfilingSpotlightThisValue(profiling, 0, false, QStringLiteral("Oslo"));
    const qint32 all = M::SpotlightMenuRemoveAll | M::SpotlightMenuInvert;
    EXPECT_EQ(facade.obtainDataProfilingSpotlightMenuMask(profiling, 0, false, QStringLiteral("Oslo")),
              M::SpotlightMenuThisValue | M::SpotlightMenuRemove | all);
    EXPECT_EQ(facade.obtainDataProfilingSpotlightMenuMask(profiling, 0, true, QString()),
              M::SpotlightMenuThisValue | M::SpotlightMenuAdd | all);
    EXPECT_EQ(facade.obtainDataProfilingSpotlightMenuMask(profiling, 1, false, QStringLiteral("9")),
              M::SpotlightMenuThisValue | all);
    takeHeard();

    // Outside profiling mode: no menu, and commands do nothing.
    facade.exitDataProfilingInDataset(service, dataset);
    takeHeard();
    EXPECT_EQ(facade.obtainDataProfilingSpotlightMenuMask(profiling, 0, false, QStringLiteral("Oslo")), 0);
    facade.dataProfilingSpotlightThisValue(profiling, 0, false, QStringLiteral("Oslo"));
    EXPECT_TRUE(takeHeard().empty());
}

TEST_F(DatasetProfilingTest, DiagramHandlesAndLayoutStayWithTheProfiling)
{
    void *first = facade.obtainDataQualityDiagram(profiling, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(facade.obtainDataQualityDiagram(profiling, 1), first);
    EXPECT_EQ(facade.obtainDataQualityDiagram(profiling, 3), nullptr);
    EXPECT_NE(facade.obtainDataStatisticsDiagram(profiling), nullptr);
    EXPECT_NE(facade.obtainZDPContext(profiling), nullptr);
    EXPECT_EQ(facade.obtainAnalyzeDatasetDataController(profiling), dataset);

    const double wide = facade.obtainProposedWidthOfDataDistributionDiagram(profiling);
    EXPECT_FALSE(facade.obtainColumnQualityAndDistributionDiagramIsCompact(profiling));
    facade.updateColumnQualityAndDistributionDiagramLayout(profiling, true);
    EXPECT_TRUE(facade.obtainColumnQualityAndDistributionDiagramIsCompact(profiling));
    EXPECT_LT(facade.obtainProposedWidthOfDataDistributionDiagram(profiling), wide);
    // A changed layout is told once, with the profiling as its subject.
    facade.updateColumnQualityAndDistributionDiagramLayout(profiling, true);
    const std::vector<ProfilingHeard> layout = takeHeard();
    ASSERT_EQ(layout.size(), 1u);
    EXPECT_EQ(layout[0].name, "DataProfilingColumnQualityAndDistributionDiagramLayoutChanged");
    EXPECT_EQ(layout[0].subject, profiling);

    // Applying again keeps the object and its diagrams.
    ASSERT_TRUE(facade.startDataProfilingInDataset(service, dataset));
    EXPECT_EQ(facade.obtainCSDataProfiling(service, dataset), profiling);
    EXPECT_EQ(facade.obtainDataQualityDiagram(profiling, 0), first);
    takeHeard();

    // A stale handle answers nothing.
    int notAProfiling = 0;
    EXPECT_EQ(facade.obtainDataQualityDiagram(&notAProfiling, 0), nullptr);
    EXPECT_EQ(facade.obtainDataProfilingState(&notAProfiling, 0), DataProfilingStateDefault);
}

// The column-statistics library, loaded as the program loads it (libmeru
// first) and kept for the whole run; nil when it cannot be.
void *drawingLibrary()
{
    static void *const meru = openFromProgramFolder("libmeru.so");
    static void *const zdp = meru ? openFromProgramFolder("libzdataprofiling.so") : nullptr;
    return zdp;
}

TEST_F(DatasetProfilingTest, TheDiagramsHandedOutAreTheDrawingLibrarysWithTheProfilesFigures)
{
    void *library = drawingLibrary();
    ASSERT_NE(library, nullptr) << dlerror();
    using FiguresFn = ZBool (*)(void *, ZDPColumnFigures *);
    const auto figuresOf = reinterpret_cast<FiguresFn>(dlsym(library, "zdp_korColumnFigures"));
    ASSERT_NE(figuresOf, nullptr);

    ASSERT_NE(facade.obtainZDPContext(profiling), nullptr);
    void *city = facade.obtainDataQualityDiagram(profiling, 0);
    ZDPColumnFigures figures{};
    ASSERT_TRUE(figuresOf(city, &figures)); // the library knows it as its own
    EXPECT_EQ(figures.rows, 6);
    EXPECT_EQ(figures.nulls, 1);
    EXPECT_EQ(figures.empty, 1);
    ASSERT_GE(figures.topCount, 2);
    EXPECT_STREQ(figures.topValues[0], "Oslo");
    EXPECT_EQ(figures.topCounts[0], 3);

    // The statistics diagram follows the column shown.
    facade.showDataProfilingDataStatistics(profiling, 1);
    void *quantities = facade.obtainDataStatisticsDiagram(profiling);
    ASSERT_TRUE(figuresOf(quantities, &figures));
    EXPECT_EQ(figures.nulls, 1);
    EXPECT_EQ(figures.distinct, 3);

    // The same figures keep the diagrams; changed figures make new ones.
    ASSERT_TRUE(facade.startDataProfilingInDataset(service, dataset));
    EXPECT_EQ(facade.obtainDataQualityDiagram(profiling, 0), city);
    facade.updateCellInDataset(dataset, nullptr, 0, 1, QStringLiteral("Oslo"));
    ASSERT_TRUE(facade.startDataProfilingInDataset(service, dataset));
    void *again = facade.obtainDataQualityDiagram(profiling, 0);
    ASSERT_TRUE(figuresOf(again, &figures));
    EXPECT_EQ(figures.topCounts[0], 4);
    EXPECT_FALSE(figuresOf(city, &figures)); // the old one has gone
    takeHeard();
}

} // namespace
