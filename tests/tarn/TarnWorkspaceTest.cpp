// libtarn as a loaded library: its exports, the workspace libkor makes (a
// libmeru context), chart results handed over as plain records, and the
// pictures drawn from them.
#include "ChartPalettes.h"
#include "DashboardFixture.h"
#include "TarnAbi.h"

#include <QCoreApplication>
#include <cstddef>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

using dashtest::libraries;
using dashtest::listCount;
using dashtest::listItem;
using dashtest::meru;
using dashtest::tarn;

// The plain record only borrows its data: result points into the two vectors and at string
// literals. Whatever changes the number of columns or cells has to call refresh() before the
// record is handed over. Changing an element in place needs no refresh, since the pointers still
// reach it. A copy of the whole struct would go on pointing into the vectors of the record it was
// copied from.
struct ResultRecord {
    std::vector<TDVChartColumn> columns;
    std::vector<TDVChartCell> cells;
    TDVChartResult result{};

    ResultRecord()
    {
        columns = {{"Region", dvColumnDimension, dvCellText}, {"Sales", dvColumnMeasure, dvCellNumber}};
        const char *regions[] = {"North", "South", "West"};
        const double sales[] = {120, 340, 210};
        // Cells lie row by row, one for each column in column order. With two columns the cell of
        // row r and column c is cells[r * 2 + c], so South's 340 is cells[3].
        for (int r = 0; r < 3; ++r) {
            cells.push_back({dvCellText, 0, 0, regions[r]});
            cells.push_back({dvCellNumber, 0, sales[r], nullptr});
        }
        // The size tells the library how much of the record the caller filled in. Later tests
        // shrink it to pass a record that is too short, or one that ends before the series
        // colours.
        result.size = sizeof(TDVChartResult);
        result.chartType = 0;
        result.colorTemplate = 1;
        result.legend = 1;
        result.title = "Sales";
        refresh();
    }
    // Points the record at the vectors as they are now. The row count follows from the cells: 6
    // cells over 2 columns give 3 rows, 800 give 400. Without columns it is 0, which also avoids a
    // division by zero.
    void refresh()
    {
        result.columnCount = std::int32_t(columns.size());
        result.rowCount = columns.empty() ? 0 : std::int32_t(cells.size() / columns.size());
        result.columns = columns.data();
        result.cells = cells.data();
    }
};

class TarnWorkspace : public ::testing::Test {
protected:
    // A fatal assertion here skips the test body, but TearDown still runs, which is why that
    // checks workspace for null.
    void SetUp() override
    {
        ASSERT_NE(libraries().meru, nullptr) << dlerror();
        ASSERT_NE(libraries().tarn, nullptr) << dlerror();
        // The record lives on the stack of SetUp, so its address is good for the length of the
        // create call only.
        TDVKorServices services{sizeof(TDVKorServices), &listCount, &listItem};
        workspace = tarn<void *(*)(const TDVKorServices *)>("dv_korWorkspaceCreate")(&services);
        ASSERT_NE(workspace, nullptr);
    }
    void TearDown() override
    {
        // Null when creation failed, or when a test freed the workspace itself and cleared the
        // pointer.
        if (workspace)
            freeWorkspace(workspace);
    }

    // The export is found by its name, so the compiler cannot check the function type written here
    // against the library. It has to be kept in step by hand, as in the other calls through tarn<>
    // and meru<>.
    void *chartDiagram(void *chart) { return tarn<void *(*)(void *, void *)>("dv_korChartObtainDiagram")(workspace, chart); }
    bool setResult(void *chart, const TDVChartResult *result)
    {
        return tarn<ZBool (*)(void *, void *, const TDVChartResult *)>("dv_korChartSetResult")(workspace, chart,
                                                                                               result) != 0;
    }
    bool snapshot(void *chart, const QString &path, int width = 320, int height = 200)
    {
        // The temporary from toUtf8() lives until the end of the whole expression, so the path
        // pointer stays valid during the call.
        return tarn<ZBool (*)(void *, void *, const char *, std::int32_t, std::int32_t)>("dv_korChartWriteSnapshot")(
                   workspace, chart, path.toUtf8().constData(), width, height) != 0;
    }
    // Draws the chart to a PNG and returns the file's bytes. Empty means that the drawing was
    // refused or the file could not be read, so callers check for empty before they compare.
    QByteArray snapshotBytes(void *chart)
    {
        const QString path = folder.filePath(QStringLiteral("shot.png"));
        // Each call writes to the same name. Removing the old file first keeps an earlier picture
        // from being read as this one's.
        QFile::remove(path);
        if (!snapshot(chart, path))
            return {};
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void (*freeWorkspace)(void *) = tarn<void (*)(void *)>("dv_korWorkspaceFree");
    void *workspace = nullptr;
    // A directory of its own for each test, removed with the fixture. The format test relies on
    // this when it lists the whole folder.
    QTemporaryDir folder;
    int chartA = 0; // addresses stand in for core chart handles
    int chartB = 0;
};

TEST(TarnExports, EveryBoundEntryIsExportedByName)
{
    // Nothing below makes sense without the handle, so this one is fatal while the checks on
    // single entries carry on and report each failure.
    ASSERT_NE(libraries().tarn, nullptr) << dlerror();
    int rows = 0;
    int lastPosition = -1;
// TarnEntries.inc is a list of macro calls, expanded here into checks. Positions must run 0, 1, 2
// and so on without a gap or repeat. As lastPosition takes the position just seen, and not the
// expected one, a single gap is reported once and not for each row after it. The result and params
// columns are not used here.
#define ZNAMED(position, result, name, params)                                     \
    ++rows;                                                                        \
    EXPECT_EQ(position, lastPosition + 1) << #name;                                \
    lastPosition = position;                                                       \
    EXPECT_NE(dlsym(libraries().tarn, #name), nullptr) << #name;
// Service entries carry no position. They must be exported too, but do not count towards rows.
#define ZSERVICE(result, name, params) EXPECT_NE(dlsym(libraries().tarn, #name), nullptr) << #name;
#include "TarnEntries.inc"
#undef ZSERVICE
#undef ZNAMED
    // The check on positions cannot notice a row missing from the end of the list; the total does.
    // With 76 rows the last position is 75.
    EXPECT_EQ(rows, 76);
}

TEST(TarnExports, UnknownHandlesAnswerFailureValues)
{
    ASSERT_NE(libraries().tarn, nullptr);
    // The address of a local variable is a valid pointer that the library never gave out, so it
    // can stand for an unknown workspace, diagram or chart.
    int stranger = 0;
    EXPECT_EQ(tarn<std::int32_t (*)(void *)>("dv_workspaceObtainChartTheme")(&stranger), DVChartThemeStyleDefault);
    EXPECT_EQ(tarn<void *(*)(void *, void *)>("dv_korChartObtainDiagram")(&stranger, &stranger), nullptr);
    EXPECT_EQ(tarn<ZBool (*)(void *, void *, const char *)>("dv_workspacePrintPDF")(&stranger, &stranger, "x.pdf"), 0);
    // Freeing a text the library never handed out is ignored.
    char text[] = "not the library's";
    // There is no value to check: the test passes by getting past this call. The text is an array
    // on the stack, which a real free() could not take.
    tarn<void (*)(char *)>("dv_freeString")(text);
}

TEST_F(TarnWorkspace, WorkspaceIsTheContextOfItsChartDiagrams)
{
    void *diagram = chartDiagram(&chartA);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(chartDiagram(&chartA), diagram) << "one diagram per chart";
    EXPECT_NE(chartDiagram(&chartB), diagram);

    // Asks libmeru, not libtarn, so the answer shows that the workspace pointer itself is the
    // context libmeru knows.
    auto diagramContext = meru<void *(*)(void *)>("vf_diagramGetContext");
    EXPECT_EQ(diagramContext(diagram), workspace);

    // Freeing the workspace frees its diagrams with it.
    freeWorkspace(workspace);
    // Cleared so that TearDown does not free the workspace a second time.
    workspace = nullptr;
    // The test does not read through the old diagram pointer. It goes back to libmeru as a mere
    // handle, for which the answer has to be null.
    EXPECT_EQ(diagramContext(diagram), nullptr);
}

TEST_F(TarnWorkspace, ChartThemeKeepsOnlyKnownStyles)
{
    auto obtain = tarn<std::int32_t (*)(void *)>("dv_workspaceObtainChartTheme");
    auto update = tarn<void (*)(void *, std::int32_t)>("dv_workspaceUpdateChartTheme");
    EXPECT_EQ(obtain(workspace), DVChartThemeStyleDefault);
    update(workspace, DVChartThemeStyleDark);
    EXPECT_EQ(obtain(workspace), DVChartThemeStyleDark);
    // Dark is set before the unknown style 7 is tried. Had the theme still been the default,
    // ignoring the value and falling back to the default would look the same.
    update(workspace, 7);
    EXPECT_EQ(obtain(workspace), DVChartThemeStyleDark);
}

TEST_F(TarnWorkspace, SnapshotDrawsTheLastResultInTheWorkspaceTheme)
{
    ResultRecord record;
    ASSERT_TRUE(setResult(&chartA, &record.result));

    const QString path = folder.filePath(QStringLiteral("chart.png"));
    // The result is set once and drawn twice, so only the theme can account for the difference
    // between the two pictures.
    ASSERT_TRUE(snapshot(&chartA, path, 320, 200));
    const QImage light(path);
    ASSERT_EQ(light.size(), QSize(320, 200));
    // Pixel (2, 2) is close to the corner, away from the bars. The limits 160 and 96 leave a wide
    // gap, so a mid grey fails in both themes.
    EXPECT_GT(qGray(light.pixel(2, 2)), 160);

    tarn<void (*)(void *, std::int32_t)>("dv_workspaceUpdateChartTheme")(workspace, DVChartThemeStyleDark);
    ASSERT_TRUE(snapshot(&chartA, path, 320, 200));
    EXPECT_LT(qGray(QImage(path).pixel(2, 2)), 96);
}

// Results come from the core library's data thread while the main thread
// draws the chart: each drawing sees one whole result, never one being
// replaced under it.
TEST_F(TarnWorkspace, AResultSetOnAnotherThreadWhileTheChartDrawsIsSeenWhole)
{
    // Both records must outlive the data thread, which reads them through references until join()
    // returns.
    ResultRecord small;
    ResultRecord large;
    // The columns stay and the cells are replaced: 400 rows make 800 cells against the 6 of the
    // small record. A drawing that mixed the row count of one with the cells of the other would
    // run far past the end.
    large.cells.clear();
    static const char *const regions[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    for (int r = 0; r < 400; ++r) {
        large.cells.push_back({dvCellText, 0, 0, regions[r % 8]});
        large.cells.push_back({dvCellNumber, 0, double(r), nullptr});
    }
    // Needed after the push_backs, which may have moved the cells and which changed the row count
    // from 3 to 400.
    large.refresh();
    // Set before the thread starts, so that the first drawing already has a result to show.
    ASSERT_TRUE(setResult(&chartA, &small.result));
    std::atomic<bool> stop = false;
    std::thread data([&] {
        // Even turns hand over the large record and odd turns the small one, so consecutive
        // results differ in size.
        for (int i = 0; !stop; ++i)
            setResult(&chartA, i % 2 ? &small.result : &large.result);
    });
    // The check must not be a fatal one: leaving the function before join() would destroy a
    // running std::thread and end the process.
    for (int drawn = 0; drawn < 40; ++drawn)
        EXPECT_FALSE(snapshotBytes(&chartA).isEmpty());
    stop = true;
    data.join();
}

TEST_F(TarnWorkspace, SnapshotFormatsFollowTheExtension)
{
    ResultRecord record;
    ASSERT_TRUE(setResult(&chartA, &record.result));
    // Each case gives the file name, whether a picture is expected, and the bytes its format
    // starts with. The refused case needs no bytes, as they are compared only where written is
    // true.
    const struct {
        const char *file;
        bool written;
        QByteArray start;
    } cases[] = {
        {"a.png", true, QByteArray("\x89PNG", 4)},
        {"a.jpg", true, QByteArray("\xFF\xD8", 2)},
        {"a.svg", true, QByteArray("<?xml")},
        {"a.pdf", true, QByteArray("%PDF")},
        {"a.bmpx", false, {}},
    };
    for (const auto &c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        EXPECT_EQ(snapshot(&chartA, path), c.written) << c.file;
        QFile file(path);
        // The return value and the folder have to agree: a refused extension must not leave a file
        // behind.
        EXPECT_EQ(file.exists(), c.written) << c.file;
        if (c.written && file.open(QIODevice::ReadOnly)) {
            EXPECT_TRUE(file.readAll().startsWith(c.start)) << c.file;
        }
    }
    EXPECT_FALSE(snapshot(&chartB, folder.filePath(QStringLiteral("none.png")))) << "a chart never seen has no diagram";
    // Written again over itself, a picture leaves nothing beside it: no
    // half-written or temporary file, also of the kind refused.
    EXPECT_TRUE(snapshot(&chartA, folder.filePath(QStringLiteral("a.png"))));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("a.jpg"), QStringLiteral("a.pdf"), QStringLiteral("a.png"), QStringLiteral("a.svg")}));
}

TEST_F(TarnWorkspace, MalformedResultIsRefusedAndTheLastOneKept)
{
    ResultRecord good;
    ASSERT_TRUE(setResult(&chartA, &good.result));
    // The picture serves as the fingerprint of the kept result. This counts on the same result
    // being drawn to the same bytes each time.
    const QByteArray before = snapshotBytes(&chartA);
    ASSERT_FALSE(before.isEmpty());

    // Each fault spoils one thing in a fresh, valid record, so a refusal can be put down to that
    // one thing. The lambdas capture nothing and therefore convert to plain function pointers.
    struct Fault {
        const char *what;
        void (*spoil)(ResultRecord &);
    };
    const Fault faults[] = {
        {"short record", [](ResultRecord &r) { r.result.size = 8; }},
        {"chart type 23", [](ResultRecord &r) { r.result.chartType = 23; }},
        {"negative rows", [](ResultRecord &r) { r.result.rowCount = -1; }},
        {"no cells", [](ResultRecord &r) { r.result.cells = nullptr; }},
        {"no columns", [](ResultRecord &r) { r.result.columns = nullptr; }},
        {"unknown role", [](ResultRecord &r) { r.columns[1].role = 9; }},
        {"unknown cell kind", [](ResultRecord &r) { r.cells[1].kind = 5; }},
        {"text cell without text", [](ResultRecord &r) { r.cells[0].text = nullptr; }},
    };
    // Faults in columns and cells need no refresh(), because they change elements that the record
    // already points at.
    for (const Fault &fault : faults) {
        ResultRecord bad;
        fault.spoil(bad);
        EXPECT_FALSE(setResult(&chartA, &bad.result)) << fault.what;
        EXPECT_EQ(snapshotBytes(&chartA), before) << fault.what;
    }
    EXPECT_FALSE(setResult(&chartA, nullptr));
}

TEST_F(TarnWorkspace, PdfOfADiagramNeedsItsOwnWorkspace)
{
    ResultRecord record;
    ASSERT_TRUE(setResult(&chartA, &record.result));
    void *diagram = chartDiagram(&chartA);
    auto printPdf = tarn<ZBool (*)(void *, void *, const char *)>("dv_workspacePrintPDF");
    // Kept in a variable because both print calls use its bytes.
    const QByteArray path = folder.filePath(QStringLiteral("chart.pdf")).toUtf8();
    EXPECT_TRUE(printPdf(workspace, diagram, path.constData()));
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(path)));

    TDVKorServices services{sizeof(TDVKorServices), &listCount, &listItem};
    // A second, real workspace. The refusal therefore comes from the diagram belonging elsewhere,
    // not from an unknown handle.
    void *other = tarn<void *(*)(const TDVKorServices *)>("dv_korWorkspaceCreate")(&services);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(printPdf(other, diagram, path.constData()));
    // TearDown knows only the fixture's own workspace, so this one is freed here.
    freeWorkspace(other);
}

} // namespace

namespace {

// How many pixels of a picture have colour, each channel within tolerance.
int pixelsOf(const QImage &image, QRgb colour, int tolerance = 0)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The tolerance is inclusive: with 3, a channel of 0x7F matches 0x7C to 0x82. Alpha is
            // not compared.
            count += std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
                             std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
                             std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance
                         ? 1
                         : 0;
        }
    return count;
}

} // namespace

// A chart's own series colours are drawn before the palette's; a record of
// the size before they existed draws the palette.
TEST_F(TarnWorkspace, TheChartsOwnSeriesColourIsDrawnBeforeThePalettes)
{
    constexpr QRgb Own = 0x123456;
    // The record borrows this array, so it has to live until the last setResult call.
    const std::int32_t colours[] = {std::int32_t(Own)};
    ResultRecord record;
    record.result.seriesColorCount = 1;
    record.result.seriesColors = colours;
    ASSERT_TRUE(setResult(&chartA, &record.result));
    const QString path = folder.filePath(QStringLiteral("own.png"));
    ASSERT_TRUE(snapshot(&chartA, path, 320, 200));
    // Matched exactly, with no tolerance. More than 200 pixels means filled areas and not a few
    // chance hits.
    EXPECT_GT(pixelsOf(QImage(path), Own), 200);

    // The size now ends just before seriesColorCount, while the colour fields are still filled in.
    // The library has to go by the size and leave them alone, so not one pixel of the colour may
    // show.
    record.result.size = offsetof(TDVChartResult, seriesColorCount);
    ASSERT_TRUE(setResult(&chartA, &record.result));
    ASSERT_TRUE(snapshot(&chartA, path, 320, 200));
    EXPECT_EQ(pixelsOf(QImage(path), Own), 0);
}

// A series colour with an alpha is drawn translucent over the white plot;
// one without (as files kept it before colours had one) stays opaque.
TEST_F(TarnWorkspace, ASeriesColourWithAlphaIsDrawnTranslucent)
{
    constexpr QRgb Red = 0xFF0000;
    // Red at alpha 128 over white.
    constexpr QRgb Blended = 0xFF7F7F;
    // Each case names the colour that must appear and the one that must not, so neither an alpha
    // that is ignored nor one that is made up can pass.
    const struct {
        const char *name;
        std::int32_t stored;
        QRgb seen;
        QRgb unseen;
    } cases[] = {
        {"half transparent", zabi::packSeriesColor(Red, 128), Blended, Red},
        {"kept without alpha", std::int32_t(Red), Red, Blended},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResultRecord record;
        record.result.seriesColorCount = 1;
        record.result.seriesColors = &c.stored;
        ASSERT_TRUE(setResult(&chartA, &record.result));
        const QString path = folder.filePath(QStringLiteral("alpha.png"));
        ASSERT_TRUE(snapshot(&chartA, path, 320, 200));
        const QImage image(path);
        // At alpha 128 the white below keeps 255 - 128 = 127, or 0x7F, in green and blue, while
        // red stays at 255. The tolerance of 3 absorbs rounding in the blend.
        EXPECT_GT(pixelsOf(image, c.seen, 3), 200);
        EXPECT_LT(pixelsOf(image, c.unseen, 3), 20);
    }
}
