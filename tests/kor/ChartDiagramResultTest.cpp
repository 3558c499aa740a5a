// A chart's data reaches its diagram in the charts library: with the real
// libtarn (and libmeru, which it needs) loaded, as the program loads them.
#include "../../libs/kor/charts/ChartDataTestHook.h"
#include "ChartsWorkspaceTestSupport.h"

#include "RuntimeLibrary.h"
#include "TarnAbi.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include <string>
#include <variant>

namespace {

using namespace korlib::charts;
using namespace libkorInterface;
using chartstest::openFromProgramFolder;

// Kept for the whole run, as the program keeps them; libmeru first.
struct ChartsLibraries {
    void *meru = openFromProgramFolder("libmeru.so");
    void *tarn = meru ? openFromProgramFolder("libtarn.so") : nullptr;
};

const ChartsLibraries &chartsLibraries()
{
    static const ChartsLibraries loaded;
    return loaded;
}

using WriteSnapshotFn = ZBool (*)(void *, void *, const char *, std::int32_t, std::int32_t);
using ObtainDiagramFn = void *(*)(void *, void *);

constexpr const char *DiagramLinesSql = "SELECT l.quantity, o.ship_country "
                                 "FROM order_lines l JOIN orders o ON o.order_id = l.order_id";

// The charts library's dashboard as the dashboard designer reads it.
constexpr std::int32_t DashboardDVDashboard = 5;

void *dvDashboardOf(TCCZelmora &facade, void *dashboard)
{
    void *accessor = facade.beginReadAccess(dashboard);
    void *dv = kor::objectReadInterface(accessor, DashboardDVDashboard, -1);
    facade.endAccess(accessor);
    return dv;
}

class ChartDiagramResultTest : public chartstest::ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        if (!chartsLibraries().tarn)
            GTEST_SKIP() << "libtarn.so is not built next to the test program";
        chartstest::ChartsWorkspaceTest::SetUp();
        writeSnapshot = reinterpret_cast<WriteSnapshotFn>(dlsym(chartsLibraries().tarn, "dv_korChartWriteSnapshot"));
        obtainDiagram = reinterpret_cast<ObtainDiagramFn>(dlsym(chartsLibraries().tarn, "dv_korChartObtainDiagram"));
        ASSERT_NE(writeSnapshot, nullptr);
        ASSERT_NE(obtainDiagram, nullptr);
        auto function =
            reinterpret_cast<KorChartDataTestHooksFunction>(dlsym(LibkorHandle(), KOR_CHART_DATA_TEST_SYMBOL));
        hooks = function ? function() : nullptr;
        ASSERT_NE(hooks, nullptr);
        kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartDataFetched", nullptr, nullptr);
        service = newService();
        dataSource = queryDataSource(service, QStringLiteral("Lines"), QString::fromLatin1(DiagramLinesSql));
        ASSERT_NE(dataSource, nullptr);
    }
    void *field(const QString &fullName) { return dataSourceField(service, dataSource, fullName); }
    // A bar chart of quantities by ship country; its diagram in diagram.
    void *barChart(void *&diagram, const QString &name = QStringLiteral("Chart"))
    {
        void *chart = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddChart(service, name, dataSource, chart, diagram));
        EXPECT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.ship_country"), 0, 0));
        EXPECT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.quantity"), 1, 0));
        return chart;
    }
    // The chart as libtarn draws it now, as SVG text.
    QByteArray drawn(void *chart)
    {
        const QString path = pictures.filePath(QStringLiteral("chart%1.svg").arg(++pictureCount));
        void *dv = facade.chartsWorkspaceObtainDVContext(service);
        EXPECT_TRUE(writeSnapshot(dv, chart, path.toUtf8().constData(), 640, 480));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::string firstCountry(void *chart)
    {
        ChartResult result;
        EXPECT_TRUE(hooks->chartData(chart, &result));
        if (result.rows.empty() || !std::holds_alternative<std::string>(result.rows[0][0]))
            return {};
        return std::get<std::string>(result.rows[0][0]);
    }

    // A new service on the sample workspace and its one dashboard.
    void *sampleDashboard(void *&sample)
    {
        sample = newService();
        facade.chartsWorkspaceFormPrepareSampleFileSource(sample);
        EXPECT_TRUE(facade.designFormFetch(sample)) << (errors().empty() ? "" : errors().back());
        EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(sample), 1);
        return facade.chartsWorkspaceFormObtainDashboard(sample, 0);
    }

    WriteSnapshotFn writeSnapshot = nullptr;
    ObtainDiagramFn obtainDiagram = nullptr;
    const KorChartDataTestHooks *hooks = nullptr;
    QTemporaryDir pictures;
    int pictureCount = 0;
    void *service = nullptr;
    void *dataSource = nullptr;
};

} // namespace

TEST_F(ChartDiagramResultTest, FetchedDataIsDrawnByTheChartsDiagramBeforeTheFetchIsPosted)
{
    void *diagram = nullptr;
    void *chart = barChart(diagram);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDiagram(service, chart), diagram);

    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    const std::string country = firstCountry(chart);
    ASSERT_FALSE(country.empty());
    EXPECT_TRUE(drawn(chart).contains(country.c_str())) << country;

    // A filter that keeps no row: the diagram follows the next result.
    forgetPosts();
    facade.chartsWorkspaceFormQuickFilterMetricChartField(service, chart, 1, 0, 6, QStringLiteral("1000000000"));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    EXPECT_FALSE(drawn(chart).contains(country.c_str()));
}

// A chart filled in one type and switched to another draws what the new
// type's wells hold: each field where it means the same, nothing the user
// never put there, and an empty chart as empty.
TEST_F(ChartDiagramResultTest, EachTypeDrawsTheSeriesOfItsOwnWellsAfterASwitch)
{
    void *lines = queryDataSource(service, QStringLiteral("Orders"),
                                  QStringLiteral("SELECT l.unit_price, l.quantity, o.ship_country, o.status "
                                                 "FROM order_lines l JOIN orders o ON o.order_id = l.order_id"));
    ASSERT_NE(lines, nullptr);
    struct Put {
        qint32 well;
        const char *field;
    };
    struct Case {
        const char *what;
        qint32 from;
        std::vector<Put> fields;
        qint32 to;
        std::vector<std::string> columns; // the groups, then the values drawn
    };
    enum : qint32 { Bar = 0, Line = 4, Tornado = 10, Pie = 11, Scatter = 13, Control = 22 };
    const Case cases[] = {
        {"scatter to line: the horizontal value becomes the axis", Scatter,
         {{0, "Q.quantity"}, {1, "Q.unit_price"}}, Line, {"Q.quantity", "Sum(Q.unit_price)"}},
        {"scatter to line with colours: they become the series", Scatter,
         {{0, "Q.quantity"}, {1, "Q.unit_price"}, {2, "Q.status"}}, Line,
         {"Q.quantity", "Q.status", "Sum(Q.unit_price)"}},
        {"line to scatter: the value is the vertical position", Line, {{0, "Q.ship_country"}, {1, "Q.unit_price"}},
         Scatter, {"Q.ship_country", "Sum(Q.unit_price)"}},
        {"line to tornado: one value", Line, {{0, "Q.ship_country"}, {1, "Q.unit_price"}}, Tornado,
         {"Q.ship_country", "Sum(Q.unit_price)"}},
        {"bar of two values to tornado: both", Bar, {{0, "Q.ship_country"}, {1, "Q.unit_price"}, {1, "Q.quantity"}},
         Tornado, {"Q.ship_country", "Sum(Q.unit_price)", "Sum(Q.quantity)"}},
        {"line to control: its axis", Line, {{0, "Q.ship_country"}, {1, "Q.unit_price"}}, Control,
         {"Q.ship_country"}},
        {"pie without a category to control: nothing", Pie, {{1, "Q.quantity"}}, Control, {}},
    };
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        void *chart = nullptr;
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Switched %1").arg(++made), lines,
                                                       chart, diagram));
        // A new chart is a bar chart already: changing to it changes nothing.
        facade.chartsWorkspaceFormUpdateChartType(service, chart, c.from);
        for (const Put &put : c.fields)
            ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
                service, chart, dataSourceField(service, lines, QString::fromLatin1(put.field)), put.well, 99));
        forgetPosts();
        ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
        ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
        const QByteArray before = drawn(chart);

        forgetPosts();
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, c.to));
        ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
        ChartResult result;
        ASSERT_TRUE(hooks->chartData(chart, &result));
        ASSERT_TRUE(result.ok) << result.error;
        std::vector<std::string> columns;
        for (const ChartColumn &column : result.columns)
            columns.push_back(column.name);
        EXPECT_EQ(columns, c.columns);
        if (c.columns.empty()) {
            EXPECT_TRUE(result.rows.empty());
            const QByteArray after = drawn(chart);
            EXPECT_NE(after, before);
            EXPECT_FALSE(after.contains("Sum(Q.quantity)")) << "the chart before the switch is still drawn";
        }
    }
    settle(service);
}

TEST_F(ChartDiagramResultTest, ChartsLibraryWorkspaceGoesWithTheFormService)
{
    void *diagram = nullptr;
    void *chart = barChart(diagram);
    void *dv = facade.chartsWorkspaceObtainDVContext(service);
    ASSERT_NE(dv, nullptr);
    ASSERT_EQ(obtainDiagram(dv, chart), diagram);

    settle(service);
    facade.closeFormService(service);
    facade.deleteFormService(service);
    services.clear();
    // The next look-up of any workspace lets go of the deleted one; nothing
    // here makes a new charts library workspace that could take dv's place.
    void *other = newService();
    facade.chartsWorkspaceFormObtainNumberOfCharts(other);
    EXPECT_EQ(obtainDiagram(dv, chart), nullptr);
}

TEST_F(ChartDiagramResultTest, SampleDashboardGetsTheChartsLibrarysDashboardAndItsPage)
{
    void *sample = nullptr;
    void *board = sampleDashboard(sample);
    ASSERT_NE(board, nullptr);

    // Opening the designer is enough for it to find the library's dashboard.
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenDashboardDesign(sample, board));
    void *dv = dvDashboardOf(facade, board);
    ASSERT_NE(dv, nullptr);

    void *diagram = facade.chartsWorkspaceFormObtainDiagram(sample, board);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDiagram(sample, board), diagram);
    EXPECT_EQ(dvDashboardOf(facade, board), dv);

    // The same handles the library keeps for the dashboard.
    using ObtainFn = void *(*)(void *, void *);
    const auto obtainDashboard = reinterpret_cast<ObtainFn>(dlsym(chartsLibraries().tarn, "dv_korDashboardObtain"));
    const auto obtainPage = reinterpret_cast<ObtainFn>(dlsym(chartsLibraries().tarn, "dv_korDashboardObtainDiagram"));
    ASSERT_NE(obtainDashboard, nullptr);
    ASSERT_NE(obtainPage, nullptr);
    void *context = facade.chartsWorkspaceObtainDVContext(sample);
    EXPECT_EQ(obtainDashboard(context, board), dv);
    EXPECT_EQ(obtainPage(context, board), diagram);
    EXPECT_NE(diagram, dv);
    settle(sample);
}

// The page's object list calls the placed charts by the names the workspace
// gives them, before and after a rename.
TEST_F(ChartDiagramResultTest, TheSampleDashboardsObjectsAreCalledByTheirChartsNames)
{
    void *sample = nullptr;
    void *board = sampleDashboard(sample);
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenDashboardDesign(sample, board));
    void *page = facade.chartsWorkspaceFormObtainDiagram(sample, board);
    ASSERT_NE(page, nullptr);
    using CountFn = std::int32_t (*)(void *, void *);
    using ObjectFn = void *(*)(void *, void *, std::int32_t);
    using NameFn = void (*)(void *, char **);
    using FreeFn = void (*)(char *);
    const auto count = reinterpret_cast<CountFn>(dlsym(chartsLibraries().tarn, "zdraw_obtainObjectListCount"));
    const auto object = reinterpret_cast<ObjectFn>(dlsym(chartsLibraries().tarn, "zdraw_obtainObjectListObject"));
    const auto shown = reinterpret_cast<NameFn>(dlsym(chartsLibraries().tarn, "zdraw_objectObtainDisplayName"));
    const auto release = reinterpret_cast<FreeFn>(dlsym(chartsLibraries().tarn, "zdraw_freeString"));
    ASSERT_TRUE(count && object && shown && release);
    const auto names = [&] {
        QStringList all;
        for (std::int32_t i = 0; i < count(page, nullptr); ++i) {
            char *text = nullptr;
            shown(object(page, nullptr, i), &text);
            all << QString::fromUtf8(text ? text : "");
            release(text);
        }
        all.sort();
        return all;
    };
    QStringList charts;
    for (qint32 i = 0; i < facade.chartsWorkspaceFormObtainNumberOfCharts(sample); ++i)
        charts << facade.chartsWorkspaceFormObtainChartName(sample, facade.chartsWorkspaceFormObtainChart(sample, i));
    charts.sort();
    ASSERT_EQ(charts.size(), 2);
    EXPECT_EQ(names(), charts);

    void *first = facade.chartsWorkspaceFormObtainChart(sample, 0);
    const QString before = facade.chartsWorkspaceFormObtainChartName(sample, first);
    ASSERT_TRUE(facade.chartsWorkspaceFormSetChartName(sample, first, QStringLiteral("Renamed Chart")));
    EXPECT_TRUE(names().contains(QStringLiteral("Renamed Chart")));
    EXPECT_FALSE(names().contains(before));
    settle(sample);
}

TEST_F(ChartDiagramResultTest, AChartIsPresentedAloneInADashboardOfItsOwnWithOnePage)
{
    constexpr std::int32_t ChartDashboardForPresent = 19;
    constexpr std::int32_t DashboardCurrentDiagram = 4;
    const auto presentedIn = [this](void *chart) {
        void *accessor = facade.beginReadAccess(chart);
        void *board = kor::objectReadObject(accessor, ChartDashboardForPresent, -1);
        facade.endAccess(accessor);
        return board;
    };
    void *diagram = nullptr;
    void *chart = barChart(diagram);
    const std::int32_t dashboards = facade.chartsWorkspaceFormObtainNumberOfDashboards(service);
    void *board = presentedIn(chart);
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board, chart);
    // Asking for the chart's diagram again keeps the same dashboard.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDiagram(service, chart), diagram);
    EXPECT_EQ(presentedIn(chart), board);

    // One page of the library's dashboard, holding the chart alone.
    void *dv = dvDashboardOf(facade, board);
    ASSERT_NE(dv, nullptr);
    using CountFn = std::int32_t (*)(void *);
    using AtFn = void *(*)(void *, std::int32_t);
    using ObjectsFn = std::int32_t (*)(void *, void *);
    const auto pageCount = reinterpret_cast<CountFn>(dlsym(chartsLibraries().tarn, "dv_obtainPageDiagramsCount"));
    const auto pageAt = reinterpret_cast<AtFn>(dlsym(chartsLibraries().tarn, "dv_obtainPageDiagramAtIndex"));
    const auto objects =
        reinterpret_cast<ObjectsFn>(dlsym(chartsLibraries().tarn, "dv_getNumberOfDashboardObjectForDiagram"));
    ASSERT_TRUE(pageCount && pageAt && objects);
    EXPECT_EQ(pageCount(dv), 1);
    void *page = pageAt(dv, 0);
    EXPECT_EQ(objects(dv, page), 1);
    void *accessor = facade.beginReadAccess(board);
    EXPECT_EQ(kor::objectReadInterface(accessor, DashboardCurrentDiagram, -1), page);
    facade.endAccess(accessor);

    // It is not one of the document's dashboards, and each chart has its own.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(service), dashboards);
    void *otherDiagram = nullptr;
    void *other = barChart(otherDiagram, QStringLiteral("Other"));
    ASSERT_NE(presentedIn(other), nullptr);
    EXPECT_NE(presentedIn(other), board);
    // The presentation of a chart is begun and ended like a dashboard's.
    void *presentation = nullptr;
    facade.chartsWorkspaceFormBeginPresentation(service, chart, presentation);
    ASSERT_NE(presentation, nullptr);
    forgetErrors();
    facade.chartsWorkspaceFormEndPresentation(service, presentation);
    EXPECT_TRUE(errors().empty()) << errorsText();
}

// ---- Printing and export --------------------------------------------------------------

// Whether the file is a whole picture or document of its kind.
bool validOutput(const QString &path, TCMChartsPrintType kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    switch (kind) {
    case ChartsPrintTypePDF: return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
    case ChartsPrintTypePNG: return !QImage::fromData(bytes, "PNG").isNull();
    case ChartsPrintTypeJPG: return !QImage::fromData(bytes, "JPG").isNull();
    case ChartsPrintTypeSVG: return bytes.contains("<svg") && bytes.trimmed().endsWith("</svg>");
    default: return false;
    }
}

struct OutputKind {
    TCMChartsPrintType kind;
    const char *extension;
};
const OutputKind OutputKinds[] = {{ChartsPrintTypePDF, "pdf"},
                                  {ChartsPrintTypePNG, "png"},
                                  {ChartsPrintTypeJPG, "jpg"},
                                  {ChartsPrintTypeSVG, "svg"}};

TEST_F(ChartDiagramResultTest, AChartAndADashboardPrintToEveryFileKind)
{
    void *diagram = nullptr;
    void *chart = barChart(diagram);
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    void *sample = nullptr;
    void *board = sampleDashboard(sample);
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenDashboardDesign(sample, board));

    struct Printed {
        const char *what;
        void *service;
        void *object;
    };
    for (const Printed &printed : {Printed{"chart", service, chart}, Printed{"dashboard", sample, board}}) {
        ASSERT_TRUE(facade.chartsWorkspaceFormCanPrintObject(printed.service, printed.object)) << printed.what;
        for (const OutputKind &output : OutputKinds) {
            const QString path =
                pictures.filePath(QStringLiteral("%1.%2").arg(QLatin1String(printed.what), QLatin1String(output.extension)));
            facade.chartsWorkspaceFormPrintObject(printed.service, printed.object, output.kind,
                                                  path.toUtf8().constData());
            EXPECT_TRUE(validOutput(path, output.kind)) << printed.what << " " << output.extension;
        }
    }
    // A picture of the dashboard's page is the page, pixel for pixel.
    EXPECT_EQ(QImage(pictures.filePath(QStringLiteral("dashboard.png"))).size(), QSize(1920, 1080));
    EXPECT_EQ(QImage(pictures.filePath(QStringLiteral("dashboard.jpg"))).size(), QSize(1920, 1080));
    EXPECT_TRUE(errors().empty()) << errorsText();
    // Only the files asked for: nothing written beside them is left.
    EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files).size(), 8);
    settle(sample);
}

TEST_F(ChartDiagramResultTest, AnOpenedDashboardDrawsItsChartsAndItsRefreshFetchesThemAgain)
{
    void *sample = nullptr;
    void *board = sampleDashboard(sample);
    const auto fetchesOf = [](const std::vector<chartstest::Posted> &posted, void *chart) {
        std::size_t n = 0;
        for (const chartstest::Posted &p : posted)
            n += p.name == "ChartsChartDataFetched" && p.subject == chart;
        return n;
    };
    // The sample dashboard shows its two charts.
    std::vector<void *> shown;
    for (std::int32_t i = 0; i < facade.chartsWorkspaceFormObtainNumberOfCharts(sample); ++i)
        shown.push_back(facade.chartsWorkspaceFormObtainChart(sample, i));
    ASSERT_EQ(shown.size(), 2u);

    ASSERT_TRUE(facade.chartsWorkspaceFormOpenDashboardDesign(sample, board));
    for (void *chart : shown) {
        ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
        ChartResult result;
        EXPECT_TRUE(hooks->chartData(chart, &result));
        EXPECT_FALSE(result.rows.empty());
    }
    ASSERT_TRUE(facade.chartsWorkspaceFormRefreshData(sample, board));
    for (void *chart : shown)
        EXPECT_TRUE(waitFor([&](const std::vector<chartstest::Posted> &posted) { return fetchesOf(posted, chart) >= 2; }));
    EXPECT_TRUE(errors().empty()) << errorsText();
    settle(sample);
}

TEST_F(ChartDiagramResultTest, TheExportJobWritesAChartOrADashboardOfAWorkspaceFileWithoutAWindow)
{
    // The sample workspace on disk, and the names of its first chart and its dashboard.
    void *sample = nullptr;
    void *board = sampleDashboard(sample);
    const QString boardName = facade.chartsWorkspaceFormObtainDashboardName(sample, board);
    const QString chartName =
        facade.chartsWorkspaceFormObtainChartName(sample, facade.chartsWorkspaceFormObtainChart(sample, 0));
    ASSERT_FALSE(boardName.isEmpty());
    ASSERT_FALSE(chartName.isEmpty());
    const QString file = QFileInfo(samplePath()).dir().filePath(QStringLiteral("Zelmora Sample.zbi"));
    ASSERT_TRUE(QFileInfo::exists(file));

    struct Case {
        const char *option;
        QString name;
        OutputKind output;
    };
    const Case cases[] = {{"-chart", chartName, OutputKinds[1]},
                          {"-chart", chartName, OutputKinds[0]},
                          {"-dashboard", boardName, OutputKinds[3]},
                          {"-dashboard", boardName, OutputKinds[2]}};
    for (const Case &c : cases) {
        const QString out = pictures.filePath(QStringLiteral("exported %1.%2")
                                                  .arg(QLatin1String(c.option + 1), QLatin1String(c.output.extension)));
        const QStringList parameters{QStringLiteral("-export"), file,         QLatin1String(c.option),
                                     c.name,                    "-format",    QLatin1String(c.output.extension),
                                     QStringLiteral("-out"),    out};
        EXPECT_TRUE(facade.commandManagerExecuteCommand(&parameters)) << c.option << " " << errorsText();
        EXPECT_TRUE(validOutput(out, c.output.kind)) << c.option << " " << c.output.extension;
    }
    EXPECT_TRUE(errors().empty()) << errorsText();

    // A name the workspace lacks is said, and nothing is written.
    const QString missing = pictures.filePath(QStringLiteral("missing.png"));
    const QStringList parameters{QStringLiteral("-export"), file, QStringLiteral("-chart"), QStringLiteral("No such chart"),
                                 QStringLiteral("-format"), QStringLiteral("png"), QStringLiteral("-out"), missing};
    EXPECT_FALSE(facade.commandManagerExecuteCommand(&parameters));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find("No such chart"), std::string::npos) << errors().front();
    EXPECT_FALSE(QFileInfo::exists(missing));
    settle(sample);
}

TEST_F(ChartDiagramResultTest, WhatHasNothingToDrawIsNotPrintedAndAFailedWriteLeavesNoFile)
{
    void *diagram = nullptr;
    void *empty = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Empty"), dataSource, empty, diagram));
    EXPECT_FALSE(facade.chartsWorkspaceFormCanPrintObject(service, empty));
    EXPECT_FALSE(facade.chartsWorkspaceFormCanPrintObject(service, dataSource));

    void *chart = barChart(diagram);
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    const QString path = pictures.filePath(QStringLiteral("missing folder/chart.png"));
    forgetErrors();
    facade.chartsWorkspaceFormPrintObject(service, chart, ChartsPrintTypePNG, path.toUtf8().constData());
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(QDir(pictures.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    settle(service);
}

// Runs in a fresh copy of this program, where nothing has loaded libtarn.
class DashboardWithoutChartsLibraryTest : public chartstest::ChartsWorkspaceTest {};

TEST_F(DashboardWithoutChartsLibraryTest, SampleDashboardHasNoDiagramAndNoLibraryDashboard)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (dlopen("libtarn.so", RTLD_NOW | RTLD_NOLOAD))
                std::_Exit(2);
            void *sample = newService();
            facade.chartsWorkspaceFormPrepareSampleFileSource(sample);
            if (!facade.designFormFetch(sample) || facade.chartsWorkspaceFormObtainNumberOfDashboards(sample) != 1)
                std::_Exit(3);
            void *board = facade.chartsWorkspaceFormObtainDashboard(sample, 0);
            const bool opened = facade.chartsWorkspaceFormOpenDashboardDesign(sample, board);
            const bool none = facade.chartsWorkspaceFormObtainDiagram(sample, board) == nullptr &&
                              dvDashboardOf(facade, board) == nullptr &&
                              facade.chartsWorkspaceObtainDVContext(sample) == nullptr;
            std::_Exit(board && opened && none ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
