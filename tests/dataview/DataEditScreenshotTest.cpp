// Pictures of the views: the grid's empty area and its text are checked
// against the theme's colours in both themes, and every picture is written
// for a person to look at when ZELMORA_DATAVIEW_SHOTS names a folder.
#include "CCDataset.h"
#include "CCZelmora.h"
#include "DataEditFrame.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libolm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace libkorInterface;

namespace {

void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// The real libraries and a facade over a fresh context for the frame; the
// result set a test shows is freed after it.
class DataEditScreenshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("ZELMORA_DATAVIEW_SHOTS");
        LoadLibkor();
        LoadLibolm();
        if (!ThreadCenter)
            ThreadCenter = new TZelmoraThreadCenter;
        auto fixturesOf = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
        ASSERT_NE(fixturesOf, nullptr);
        fixtures = fixturesOf();
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        saved = CoreFacade;
        CoreFacade = &facade;
    }
    void TearDown() override
    {
        ZelmoraOptions.ZelmoraTheme = themeWindows;
        if (handle)
            fixtures->freeResultSet(handle);
        if (facade.FCCHandle) {
            CoreFacade = saved;
            kor::contextDestroy(facade.FCCHandle);
        }
    }
    // The page, record and view controls of a host showing page 1 of 1000
    // rows, with or without the page-limit controls.
    static void drawControls(TDataEditFrame &frame, bool pageLimitControls)
    {
        frame.CreatePageControls = true;
        frame.CreatePageUseLimitControls = pageLimitControls;
        frame.CreateRecordControls = true;
        frame.CreateViewControls = true;
        frame.OnGetPagingPage = [](TDataEditFrame *) { return 1; };
        frame.OnGetPagingLimit = [](TDataEditFrame *) { return 1000; };
        frame.DrawPageRecordViewControls();
        frame.UpdatePageRecordViewControls();
    }
    // The picture of the frame once it has drawn, saved as
    // dataview-<name>.png when a folder is named.
    QImage shoot(QWidget &frame, const char *name)
    {
        settle();
        const QImage picture = frame.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        if (!folder.isEmpty()) {
            const QString file = QDir(folder).filePath(QStringLiteral("dataview-%1.png").arg(QLatin1String(name)));
            EXPECT_TRUE(picture.save(file)) << file.toStdString();
        }
        return picture;
    }

    QString folder;
    const KorTestFixtures *fixtures = nullptr;
    TCCZelmora facade;
    TCCZelmora *saved = nullptr;
    void *handle = nullptr;
    QTemporaryDir dir; // outlives the result set read from a database in it
};

TEST_F(DataEditScreenshots, EachViewMode)
{
    const std::string path = dir.filePath("shots.db").toStdString();
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT, city TEXT, balance REAL);"
                 "INSERT INTO customers VALUES (1,'Ann Lee','Oslo',120.5),(2,'Bob Stone','Rome',80),"
                 "(3,'Cy Park','Lima',NULL),(4,'Dee Moss','Kyiv',15.25);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    char *error = nullptr;
    handle = fixtures->openSqliteTable(path.c_str(), "customers", &error);
    ASSERT_NE(handle, nullptr);

    // The grid's ground and text in each theme: the rows end well above the
    // grid's bottom, and the names are written in the theme's text colour.
    const struct {
        TZelmoraTheme theme;
        const char *suffix;
        QColor ground;
        QColor text;
    } themes[] = {{themeWindows, "", ColorToQColor(clWindow), ColorToQColor(clWindowText)},
                  {themeDark, "-dark", QColor(0x20, 0x20, 0x20), QColor(0xE0, 0xE0, 0xE0)}};
    for (const auto &look : themes) {
        SCOPED_TRACE(look.suffix);
        ZelmoraOptions.ZelmoraTheme = look.theme;
        TDataEditFrame frame(nullptr, nullptr);
        drawControls(frame, true);
        frame.resize(800, 420);
        frame.ApplyTheme();
        frame.show();
        frame.SetCCDataset(handle);
        const std::pair<TViewMode, const char *> modes[] = {
            {vmGrid, "grid"}, {vmForm, "form"}, {vmTree, "tree"}, {vmJson, "json"}};
        for (const auto &[mode, name] : modes) {
            frame.SetViewMode(mode);
            const QImage picture = shoot(frame, (std::string(name) + look.suffix).c_str());
            if (mode != vmGrid)
                continue;
            const QRect grid(frame.NGrid->mapTo(&frame, QPoint(0, 0)), frame.NGrid->size());
            for (const QPoint at : {QPoint(grid.center().x(), grid.bottom() - 20), grid.bottomRight() - QPoint(20, 20)})
                EXPECT_EQ(picture.pixelColor(at).rgb(), look.ground.rgb())
                    << at.x() << ',' << at.y() << ' ' << picture.pixelColor(at).name().toStdString();
            // The text of the rows: close to the theme's text colour, as
            // smoothing leaves only some pixels at the colour itself.
            int inked = 0;
            for (int x = grid.left(); x < grid.right(); ++x)
                for (int y = grid.top(); y < grid.top() + grid.height() / 2; ++y) {
                    const QColor c = picture.pixelColor(x, y);
                    inked += std::abs(c.red() - look.text.red()) + std::abs(c.green() - look.text.green()) +
                                 std::abs(c.blue() - look.text.blue()) < 40;
                }
            EXPECT_GT(inked, 50) << "the rows' text in the theme's colour";
        }
    }
}

TEST_F(DataEditScreenshots, StackedArrayLevelWithBreadcrumbs)
{
    const KorFixtureColumn columns[] = {{"_id", DatasetFieldTypeString, 24, 0},
                                        {"customer", DatasetFieldTypeString, 40, 0},
                                        {"orders", DatasetFieldTypeString, 0, 0},
                                        {"address", DatasetFieldTypeString, 0, 0}};
    const char *cells[] = {
        "64f0a1", "Ann Lee",
        R"([{"sku":"P-100","qty":2,"price":19.5,"tags":["gift","red"]},)"
        R"({"sku":"P-220","qty":1,"price":240},{"sku":"P-310","qty":5,"price":3.25,"note":"bulk"}])",
        R"({"zip":"0150","city":"Oslo","street":"Storgata 1"})",
        "64f0a2", "Bob Stone", R"([{"sku":"P-100","qty":1,"price":19.5}])",
        R"({"zip":"00184","city":"Rome","street":"Via Nazionale 5"})"};
    handle = fixtures->createResultSet(ccMONGODB, 65001, columns, 4, cells, 2);
    ASSERT_NE(handle, nullptr);

    {
        TDataEditFrame frame(nullptr, nullptr);
        drawControls(frame, false);
        frame.resize(800, 420);
        frame.show();
        frame.Refresh(handle);
        frame.UpdatePageRecordViewControls(); // as the end of the host's query does
        shoot(frame, "mongo-root");
        frame.CCDatasetForDisplay()->GotoMyBookmark(1);
        frame.NGrid->SetCol(2 + frame.NGrid->IndicatorOffset());
        frame.ExpandArrayCellAsArrayDataset();
        ASSERT_EQ(frame.CCDatasets().size(), 2u);
        shoot(frame, "stacked-array");
        frame.CCDatasetForDisplay()->GotoMyBookmark(1);
        frame.NGrid->SetCol(3 + frame.NGrid->IndicatorOffset());
        frame.ExpandArrayCellAsArrayDataset();
        ASSERT_EQ(frame.CCDatasets().size(), 3u);
        shoot(frame, "stacked-array-nested");
        frame.SetViewMode(vmTree);
        shoot(frame, "mongo-tree");
        frame.SetViewMode(vmGrid);
    }
}

} // namespace
