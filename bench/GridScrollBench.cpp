// Shows a 1,000,000-row, 10-column SQLite result in the data grid and
// reports the time to the first paint, to scroll to the last row (one
// keyboard jump, then paging back up the last screens), and to drag the
// scroll bar through the result, together with how many rows had their
// cells read (those of the first paint apart, which should be the rows on
// screen only). The baseline is the sqlite3 command-line tool printing the
// same query to /dev/null in the same run.
//
//   grid_scroll_bench [rows]      (default 1000000)
#include "BenchSupport.h"
#include "CCDataset.h"
#include "CCZelmora.h"
#include "KorTestFixtures.h"
#include "libkor.h"
#include "ZelmoraGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>


#include <cstdio>
#include <set>
#include <string>

namespace {

// The dataset of the grid, counting the rows whose cells are read.
class CountingDataset : public TCCDataset {
public:
    std::set<qint64> rowsRead;
    long long reads = 0;
    bool GetFieldData(TField *field, QByteArray &buffer) override
    {
        note();
        return TCCDataset::GetFieldData(field, buffer);
    }
    std::unique_ptr<TStream> CreateBlobStream(TField *field, TBlobStreamMode mode) override
    {
        note();
        return TCCDataset::CreateBlobStream(field, mode);
    }

private:
    void note()
    {
        ++reads;
        if (auto *info = static_cast<TRecordInfo *>(ActiveBuffer()))
            rowsRead.insert(info->RecordIndex);
    }
};

// The image the grid is painted into: the screen's memory, which a window
// has before its first paint, so it is made and touched before any timing.
QImage &screenFor(const TZelmoraGrid &grid)
{
    static QImage screen;
    if (screen.size() != grid.size()) {
        screen = QImage(grid.size(), QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::black);
    }
    return screen;
}

// One full paint of the grid, as the screen would get it.
void paint(TZelmoraGrid &grid)
{
    grid.render(&screenFor(grid));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;

    QTemporaryDir folder;
    const std::string path = folder.filePath("bench.db").toStdString();
    makeBenchDatabase(path, rows);
    long toolPeakKb = 0;
    const double toolRun = runSqliteTool(path, toolPeakKb);
    const double toolSeconds = toolPeakKb < 0 ? -1 : toolRun;

    const KorTestFixtures *fixtures = loadBenchFixtures();
    if (!fixtures)
        return 1;
    TCCZelmora facade;
    facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    CoreFacade = &facade;

    double querySeconds = 0;
    void *set = openBenchQuery(fixtures, path, querySeconds);
    if (!set)
        return 1;
    QElapsedTimer timer;

    double opened = 0;
    double firstPaint = 0;
    double toEnd = 0;
    double drag = 0;
    std::size_t rowsRead = 0;
    std::size_t firstPaintRows = 0;
    long long reads = 0;
    int visible = 0;
    {
        CountingDataset dataset;
        dataset.SetCCHandle(set);
        TZelmoraGrid grid;
        grid.resize(1200, 800);
        grid.show();
        grid.ShowMemo = true;
        grid.ShowThousandsSeparator = true;
        grid.SetDataSet(&dataset);
        screenFor(grid);

        timer.restart();
        dataset.Open();
        opened = timer.nsecsElapsed() / 1e9;
        paint(grid);
        firstPaint = timer.nsecsElapsed() / 1e9;
        visible = grid.VisibleRowCount();
        firstPaintRows = dataset.rowsRead.size();

        timer.restart();
        grid.ScrollToLast();
        paint(grid);
        for (int page = 0; page < 10; ++page) {
            grid.ScrollRows(-grid.VisibleRowCount());
            paint(grid);
        }
        toEnd = timer.nsecsElapsed() / 1e9;

        // Dragging the thumb from the top to the bottom in 200 steps.
        QScrollBar *bar = grid.verticalScrollBar();
        timer.restart();
        for (int step = 0; step <= 200; ++step) {
            bar->setSliderPosition(int((rows - 1) * step / 200));
            bar->triggerAction(QAbstractSlider::SliderMove);
            paint(grid);
        }
        drag = timer.nsecsElapsed() / 1e9;
        rowsRead = dataset.rowsRead.size();
        reads = dataset.reads;
        grid.SetDataSet(nullptr);
    }
    fixtures->freeResultSet(set);
    kor::contextDestroy(facade.FCCHandle);

    std::printf("rows: %ld, columns: 10, grid rows on screen: %d\n", rows, visible);
    std::printf("sqlite3 tool to /dev/null:        %8.3f s\n", toolSeconds);
    std::printf("libkor query into result store:   %8.3f s\n", querySeconds);
    std::printf("grid: open and first paint:       %8.3f s  (open %.3f s)\n", firstPaint, opened);
    std::printf("grid: jump to end, 10 pages back: %8.3f s\n", toEnd);
    std::printf("grid: drag thumb in 200 steps:    %8.3f s  (%.2f ms a step)\n", drag, drag * 1000 / 201);
    std::printf("rows whose cells were read: %zu of %ld (%lld cell reads)\n", rowsRead, rows, reads);
    // A first paint reads the rows on screen and nothing else.
    std::printf("grid first paint: %.1f ms, %zu rows read (goal <= 16 ms, <= %d rows)\n", firstPaint * 1000,
                firstPaintRows, visible + 1);
    std::printf("grid thumb step: %.2f ms (goal <= 16 ms)\n", drag * 1000 / 201);
    return 0;
}
