// Objects placed on a dashboard page: charts that draw their chart's result,
// labels from pasted text, pictures from image files only; and the page drawn
// whole, every object in z-order.
#include "DashboardFixture.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace dashtest;

namespace {

// Places charts, labels and pictures on a dashboard page through libtarn, then asks libzdrawing
// what landed there: kind, bounds, selection and display name. Objects are fetched by their index
// in the page's list, which follows the order they were added in, so tests add in a known order
// and check by position. For what is drawn, snapshot() prints the page to a picture and
// inkedPixels() counts what is not white. Picture files of the tests live in a temporary folder
// that is removed with the fixture.
class DashboardObjects : public DashboardFixture {
protected:
    void SetUp() override
    {
        DashboardFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    bool setResult(void *chart, std::int32_t chartType)
    {
        const TDVChartColumn columns[] = {{"Region", dvColumnDimension, dvCellText},
                                          {"Sales", dvColumnMeasure, dvCellNumber}};
        // Cells run row by row, one for each column: North with 120, then South with 340. Their
        // number has to be rowCount times columnCount, here four.
        const TDVChartCell cells[] = {{dvCellText, 0, 0, "North"}, {dvCellNumber, 0, 120, nullptr},
                                      {dvCellText, 0, 0, "South"}, {dvCellNumber, 0, 340, nullptr}};
        TDVChartResult result{};
        // The structure carries its own size, which has to be filled in along with the counts; the
        // members not set stay zero.
        result.size = sizeof(TDVChartResult);
        result.chartType = chartType;
        result.colorTemplate = 1;
        result.columnCount = 2;
        result.rowCount = 2;
        result.columns = columns;
        result.cells = cells;
        return call<ZBool>("dv_korChartSetResult", workspace, chart, static_cast<const TDVChartResult *>(&result));
    }
    void addCharts(List charts, void *core)
    {
        call("dv_addChartIntoDashboard", dashboard, page(0), core, static_cast<void *>(&charts));
    }
    void *object(std::int32_t index)
    {
        return zdraw<void *(*)(void *, void *, std::int32_t)>("zdraw_obtainObjectListObject")(page(0), nullptr, index);
    }
    std::int32_t kindOf(void *o) { return zdraw<std::int32_t (*)(void *)>("zdraw_objectObtainObjectType")(o); }
    ZDrawRect boundsOf(void *o)
    {
        ZDrawRect r{};
        zdraw<ZBool (*)(void *, ZDrawRect *)>("zdraw_api_objectObtainBounds")(o, &r);
        return r;
    }
    std::int32_t selectedCount() { return zdraw<std::int32_t (*)(void *)>("zdraw_api_obtainSelectedCount")(page(0)); }
    // The page as libmeru prints it, a quarter of its size.
    QImage snapshot()
    {
        const QString path = folder.filePath(QStringLiteral("page.png"));
        // An earlier picture is removed first, so that a print that writes nothing cannot pass off
        // the old one as its result.
        QFile::remove(path);
        auto print = reinterpret_cast<ZBool (*)(void *, void *, const char *, double)>(
            dlsym(libraries().meru, "vf_contextPrintPNG"));
        // On failure the caller gets a null image, which it has to test for before reading pixels.
        if (!print || !print(workspace, page(0), path.toUtf8().constData(), 0.25))
            return {};
        return QImage(path);
    }
    QString writeImage(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = folder.filePath(name);
        image.save(path);
        return path;
    }
    QString writeText(const QString &name)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Plain text under whatever name is given: a .png ending alone must not make it a picture.
        file.write("not a picture");
        return path;
    }

    QTemporaryDir folder;
    int chartA = 0;
    int chartB = 0;
};

// Counts the pixels in the area that are not pure white. The bounds are inclusive, as QRect's
// bottom() and right() name the last row and column: QRect(400, 200, 80, 70) ends at 479 and 269,
// the last pixel of a 480 by 270 picture. The area must lie inside the image.
int inkedPixels(const QImage &image, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)) != QColor(Qt::white))
                ++count;
    return count;
}

TEST_F(DashboardObjects, PlacedChartsAreSelectedAndDrawTheirResult)
{
    // Only chartA gets a result. chartB stays without one to show that it is placed all the same
    // and reports -1 as its type.
    ASSERT_TRUE(setResult(&chartA, 4));
    addCharts({&chartA, &chartB}, &coreDashboard);
    ASSERT_EQ(objectCount(page(0)), 2);
    EXPECT_EQ(kindOf(object(0)), ZDrawKindChart);
    EXPECT_EQ(selectedCount(), 2);
    EXPECT_EQ(call<std::int32_t>("dv_obtainChartType", object(0)), 5) << "a line chart";
    EXPECT_EQ(call<std::int32_t>("dv_obtainChartType", object(1)), -1) << "no result yet";

    // The grid, shown by default, is switched off: the paper is to be blank.
    call("dv_workspaceSetShowGridLine", workspace, ZBool(0));
    const QImage image = snapshot();
    ASSERT_FALSE(image.isNull());
    // A quarter of the 1920 by 1080 paper.
    ASSERT_EQ(image.size(), QSize(480, 270));
    const ZDrawRect b = boundsOf(object(0));
    // Page units become picture pixels by dividing by 4. Two pixels are left out on each side, so
    // that what is drawn along the chart's edge does not count as its content.
    const QRect chartArea(int(b.x / 4) + 2, int(b.y / 4) + 2, int(b.width / 4) - 4, int(b.height / 4) - 4);
    // More than a fiftieth of the area has to be inked: an area of 200 by 100 pixels would need
    // over 400.
    EXPECT_GT(inkedPixels(image, chartArea), chartArea.width() * chartArea.height() / 50);
    EXPECT_EQ(inkedPixels(image, QRect(400, 200, 80, 70)), 0) << "the paper outside the charts stays blank";
}

TEST_F(DashboardObjects, ChartsOfAnotherDashboardAreRefused)
{
    int otherCore = 0;
    addCharts({&chartA}, &otherCore);
    EXPECT_EQ(objectCount(page(0)), 0);
}

TEST_F(DashboardObjects, ChartsAddedOneAfterAnotherEachFindRoomOfTheirOwn)
{
    const auto overlap = [this](void *a, void *b) {
        const ZDrawRect ra = boundsOf(a), rb = boundsOf(b);
        // QRectF::intersects needs a shared area, so charts that merely touch along an edge do not
        // count as overlapping.
        return QRectF(ra.x, ra.y, ra.width, ra.height).intersects(QRectF(rb.x, rb.y, rb.width, rb.height));
    };
    // Five charts, each added alone, as the designer adds them: four fill the
    // paper side by side; the fifth finds no room and is set off from the
    // first instead of lying exactly over it.
    std::vector<int> charts(5);
    // Each element's address is a chart handle. The vector has its full size from the start, so
    // the addresses stay valid and differ from each other.
    for (int &chart : charts)
        addCharts({&chart}, &coreDashboard);
    ASSERT_EQ(objectCount(page(0)), 5);
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_FALSE(overlap(object(a), object(b))) << a << " and " << b;
    // The fifth chart may overlap the others; only its corner has to differ from each of theirs.
    // The paper's limits are checked for the first four.
    for (int a = 0; a < 4; ++a) {
        const ZDrawRect r = boundsOf(object(a)), last = boundsOf(object(4));
        EXPECT_FALSE(r.x == last.x && r.y == last.y) << a;
        EXPECT_LE(r.x + r.width, 1920);
        EXPECT_LE(r.y + r.height, 1080);
    }
}

// The names libkor keeps for the two charts of the test.
int namedA = 0;
int namedB = 0;
// Kept outside the test because chartNameOf is passed as a plain function pointer and can capture
// nothing. It reads them at each call, so assigning a new name is enough to rename a chart.
std::string nameOfA, nameOfB;
// Returns the full length of the name without its terminator, or -1 for a chart with no name. The
// buffer may be null when only the length is wanted, and a short one gets a cut but terminated
// text: for "Bar Chart" and a size of 4 it holds "Bar", while the result is still 9.
std::int32_t chartNameOf(void *, void *chart, char *buffer, std::int32_t size)
{
    const std::string name = chart == &namedA ? nameOfA : chart == &namedB ? nameOfB : "";
    if (name.empty())
        return -1;
    if (buffer && size > 0)
        std::snprintf(buffer, std::size_t(size), "%s", name.c_str());
    return std::int32_t(name.size());
}

TEST_F(DashboardObjects, ChartObjectsAreListedByTheirChartsNamesUnlessTheUserNamedThem)
{
    nameOfA = "Bar Chart";
    nameOfB = "Sales by Region";
    const auto shownName = [](void *object) {
        char *text = nullptr;
        zdraw<void (*)(void *, char **)>("zdraw_objectObtainDisplayName")(object, &text);
        const std::string shown = text ? text : "";
        zdraw<void (*)(char *)>("zdraw_freeString")(text);
        return shown;
    };
    // A workspace of its own is needed, because the one from the fixture is created without a
    // chartName service.
    TDVKorServices services{};
    services.size = sizeof services;
    services.pointerListCount = &listCount;
    services.pointerListItem = &listItem;
    services.chartName = &chartNameOf;
    void *named = call<void *>("dv_korWorkspaceCreate", static_cast<const TDVKorServices *>(&services));
    ASSERT_NE(named, nullptr);
    int core = 0;
    void *board = call<void *>("dv_korDashboardObtain", named, static_cast<void *>(&core));
    void *diagram = call<void *>("dv_korDashboardObtainDiagram", named, static_cast<void *>(&core));
    ASSERT_NE(diagram, nullptr);
    List charts{&namedA, &namedB};
    call("dv_addChartIntoDashboard", board, diagram, static_cast<void *>(&core), static_cast<void *>(&charts));
    // Looks the object up anew each time, so that after the pages are loaded again the names come
    // from the objects then on the page, not from handles taken before.
    const auto objectOf = [&](std::int32_t index) {
        return zdraw<void *(*)(void *, void *, std::int32_t)>("zdraw_obtainObjectListObject")(diagram, nullptr, index);
    };
    ASSERT_EQ(call<std::int32_t>("dv_getNumberOfDashboardObjectForDiagram", board, diagram), 2);
    EXPECT_EQ(shownName(objectOf(0)), "Bar Chart");
    EXPECT_EQ(shownName(objectOf(1)), "Sales by Region");

    // Pages written where the chart names were not known, read back here:
    // the charts get their names; the name the user gave one stays.
    zdraw<void (*)(void *, void *, const char *)>("zdraw_objectSetDisplayName")(diagram, objectOf(0), "Mine");
    char *json = nullptr;
    ASSERT_TRUE(call<ZBool>("dv_korDashboardPagesJson", named, static_cast<void *>(&core), &json));
    std::string pages = json ? json : "";
    call("dv_freeString", json);
    // The quotes belong to the searched text, so a whole JSON string is matched and the
    // replacement leaves an empty string in its place.
    const std::string given = "\"Sales by Region\"";
    ASSERT_NE(pages.find(given), std::string::npos);
    pages.replace(pages.find(given), given.size(), "\"\"");
    ASSERT_TRUE(call<ZBool>("dv_korDashboardLoadPages", named, static_cast<void *>(&core), pages.c_str()));
    EXPECT_EQ(shownName(objectOf(0)), "Mine");
    EXPECT_EQ(shownName(objectOf(1)), "Sales by Region");

    // Renamed charts: the object called by the chart's name follows it.
    nameOfA = "Bars";
    nameOfB = "Regions";
    // The new names are in place before the call, which passes the old one. The second object is
    // still called "Sales by Region", equal to its old chart name, and becomes "Regions"; the
    // first is called "Mine", not "Bar Chart", and is left alone.
    call("dv_korChartRenamed", named, static_cast<void *>(&namedA), "Bar Chart");
    call("dv_korChartRenamed", named, static_cast<void *>(&namedB), "Sales by Region");
    EXPECT_EQ(shownName(objectOf(0)), "Mine");
    EXPECT_EQ(shownName(objectOf(1)), "Regions");
    call("dv_korWorkspaceFree", named);
}

TEST_F(DashboardObjects, DroppedChartLandsAtThePoint)
{
    List charts{&chartA};
    // Both coordinates are multiples of the 20-unit grid step, so snapping to the grid would not
    // move the chart away from them.
    const TVFControlPoint point{0, 300, 200};
    call("dv_dropChartIntoDashboard", dashboard, page(0), &point, static_cast<void *>(&coreDashboard),
         static_cast<void *>(&charts));
    ASSERT_EQ(objectCount(page(0)), 1);
    EXPECT_EQ(boundsOf(object(0)).x, 300);
    EXPECT_EQ(boundsOf(object(0)).y, 200);
}

TEST_F(DashboardObjects, PastedTextBecomesALabel)
{
    auto paste = [&](const char *text) {
        return call<ZBool>("dv_pasteTextToDiagram", dashboard, page(0), text, ZBool(0));
    };
    // Empty and null text are both refused and must leave no empty label behind.
    EXPECT_FALSE(paste(""));
    EXPECT_FALSE(paste(nullptr));
    EXPECT_EQ(objectCount(page(0)), 0);
    EXPECT_TRUE(paste("Quarterly sales"));
    ASSERT_EQ(objectCount(page(0)), 1);
    EXPECT_EQ(kindOf(object(0)), ZDrawKindLabel);
}

TEST_F(DashboardObjects, OnlyReadableImagesArePlaced)
{
    const QString picture = writeImage(QStringLiteral("logo.png"), QSize(64, 32));
    const QString fake = writeText(QStringLiteral("fake.png"));
    // The paths are held in named arrays because the lists below store bare pointers into them.
    const QByteArray picturePath = picture.toUtf8();
    const QByteArray fakePath = fake.toUtf8();
    const QByteArray missing = folder.filePath(QStringLiteral("missing.png")).toUtf8();

    List mixed{const_cast<char *>(picturePath.constData()), const_cast<char *>(fakePath.constData())};
    // One unreadable file refuses the whole paste, the good picture included.
    EXPECT_FALSE(call<ZBool>("dv_pasteImagesToDiagram", dashboard, page(0), static_cast<void *>(&mixed), ZBool(0)));
    List gone{const_cast<char *>(missing.constData())};
    EXPECT_FALSE(call<ZBool>("dv_pasteImagesToDiagram", dashboard, page(0), static_cast<void *>(&gone), ZBool(0)));
    EXPECT_EQ(objectCount(page(0)), 0) << "a refused paste changes nothing";

    List good{const_cast<char *>(picturePath.constData())};
    EXPECT_TRUE(call<ZBool>("dv_pasteImagesToDiagram", dashboard, page(0), static_cast<void *>(&good), ZBool(1)));
    ASSERT_EQ(objectCount(page(0)), 1);
    EXPECT_EQ(kindOf(object(0)), ZDrawKindImage);
    // The picture is placed at one page unit per pixel, 64 by 32.
    EXPECT_EQ(boundsOf(object(0)).width, 64);
    EXPECT_EQ(boundsOf(object(0)).height, 32);

    // Creating from files leaves the unreadable ones out.
    call("dv_createImageIntoDiagram", dashboard, page(0), static_cast<void *>(&mixed));
    // One of the two files in the list is readable, so the count goes from one to two.
    EXPECT_EQ(objectCount(page(0)), 2);
    EXPECT_EQ(kindOf(object(1)), ZDrawKindImage);
}

TEST_F(DashboardObjects, PasteImagePathIsAFreshFileWithTheExtension)
{
    char *path = nullptr;
    ASSERT_TRUE(call<ZBool>("dv_obtainPasteImagePath", dashboard, page(0), "png", &path));
    ASSERT_NE(path, nullptr);
    const QString file = QString::fromUtf8(path);
    call("dv_freeString", path);
    EXPECT_TRUE(file.endsWith(QLatin1String(".png")));
    EXPECT_TRUE(QFile::exists(file));
    // The call has already created the file, so the test deletes it.
    QFile::remove(file);
    // The path still holds the address freed above. Finding null afterwards shows that a refused
    // call clears it and does not leave the old value.
    EXPECT_FALSE(call<ZBool>("dv_obtainPasteImagePath", dashboard, page(0), "../x", &path));
    EXPECT_EQ(path, nullptr);
}

} // namespace

// The dashboard interface numbers chart types its own way: 0 for none, then
// the bars, the line, the bar-and-line pair, the areas, and the rest.
TEST_F(DashboardObjects, ChartTypesAreReportedInTheDashboardNumbering)
{
    addCharts({&chartA}, &coreDashboard);
    struct Case {
        std::int32_t coreType;
        std::int32_t reported;
    };
    // The same placed chart gets a new result in each case, so the reported type has to follow the
    // result and not the moment of placing. Most numbers here are simply one higher, but 5 and 6
    // become 8 and 9 while 7 and 8 become 6 and 7, so adding one would fail.
    for (const Case c : {Case{0, 1}, Case{3, 4}, Case{4, 5}, Case{5, 8}, Case{6, 9}, Case{7, 6}, Case{8, 7},
                         Case{9, 10}, Case{11, 12}, Case{22, 23}}) {
        ASSERT_TRUE(setResult(&chartA, c.coreType));
        EXPECT_EQ(call<std::int32_t>("dv_obtainChartType", object(0)), c.reported) << c.coreType;
    }
}
