// Opens a 1,000,000-row, 10-column SQLite result as a result-set dataset and
// scrolls it from the first row to the last, reading the cells of every row
// the way a grid does when the row comes into view. Reports rows per second
// and memory, against the sqlite3 command-line tool printing the same query
// to /dev/null in the same run. The sides run in turns, a few times, the
// one that starts a turn changing from turn to turn (a machine growing
// slower or faster during a turn then counts against neither side always);
// the times shown are the best of each, the ratios the median of the turns'.
//
//   dataset_scroll_bench [rows] [runs]      (default 1000000, 5)
#include "BenchSupport.h"
#include "CCDataset.h"
#include "CCZelmora.h"
#include "KorTestFixtures.h"
#include "libkor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>


#include <ctime>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The process's own processor time: on a busy machine it still says what
// the read path costs, where the wall clock does not.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// A view of the dataset as tall as a grid on a screen.
class ScreenLink : public TDataLink {
public:
    ScreenLink() { SetBufferCount(40); }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir folder;
    const std::string path = folder.filePath("bench.db").toStdString();
    makeBenchDatabase(path, rows);

    const KorTestFixtures *fixtures = loadBenchFixtures();
    if (!fixtures)
        return 1;
    TCCZelmora facade;
    facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    CoreFacade = &facade;

    // Each side runs a few times, in turns: the best time of each is shown,
    // and the ratios are those of the turns (BenchSupport.h).
    double toolSeconds = -1, querySeconds = -1, queryCpuSeconds = -1, scrollSeconds = -1, scrollCpuSeconds = -1;
    long toolPeakKb = 0, queryKb = 0, openKb = 0, scrolledKb = 0;
    long long cells = 0;
    long scrolled = 0;
    std::vector<double> toolTimes, scrollTimes, queryAndScrollTimes;
    const auto best = [](double &kept, double value) { kept = kept < 0 ? value : std::min(kept, value); };
    const auto runTool = [&](int run) {
        long peakKb = 0;
        toolTimes.push_back(runSqliteTool(path, peakKb));
        best(toolSeconds, toolTimes.back());
        if (run == 0)
            toolPeakKb = peakKb; // later runs count this process's pages, copied into the child
    };
    for (int run = 0; run < runs; ++run) {
        const bool toolFirst = run % 2 == 0;
        if (toolFirst)
            runTool(run);

        const long rssBefore = currentRssKb();
        double seconds = 0;
        const double queryCpuStart = cpuSeconds();
        void *set = openBenchQuery(fixtures, path, seconds);
        if (!set)
            return 1;
        best(querySeconds, seconds);
        best(queryCpuSeconds, cpuSeconds() - queryCpuStart);
        QElapsedTimer timer;
        const long rssAfterQuery = currentRssKb();
        queryKb = std::max(queryKb, rssAfterQuery - rssBefore);

        cells = 0;
        scrolled = 0;
        {
            TCCDataset dataset;
            dataset.SetCCHandle(set);
            ScreenLink screen;
            screen.SetDataSet(&dataset);
            timer.restart();
            const double cpuStart = cpuSeconds();
            dataset.Open();
            const long rssAfterOpen = currentRssKb();
            while (!dataset.Eof()) {
                for (int i = 0; i < dataset.FieldCount(); ++i)
                    cells += dataset.Fields(i)->DisplayText().size() > 0;
                ++scrolled;
                dataset.Next();
            }
            scrollTimes.push_back(timer.nsecsElapsed() / 1e9);
            queryAndScrollTimes.push_back(seconds + scrollTimes.back());
            best(scrollSeconds, scrollTimes.back());
            best(scrollCpuSeconds, cpuSeconds() - cpuStart);
            openKb = std::max(openKb, rssAfterOpen - rssAfterQuery);
            scrolledKb = std::max(scrolledKb, currentRssKb() - rssAfterOpen);
            screen.SetDataSet(nullptr);
        }
        fixtures->freeResultSet(set);
        if (!toolFirst)
            runTool(run);
    }
    kor::contextDestroy(facade.FCCHandle);

    std::printf("rows: %ld, columns: 10, cells read: %lld, best of %d runs\n", scrolled, cells, runs);
    std::printf("sqlite3 tool to /dev/null:      %8.2f s  %12.0f rows/s  peak %ld KiB\n", toolSeconds,
                rows / toolSeconds, toolPeakKb);
    std::printf("libkor query into result store: %8.2f s  %12.0f rows/s  +%ld KiB  (%.2f s processor)\n",
                querySeconds, rows / querySeconds, queryKb, queryCpuSeconds);
    std::printf("dataset open and scroll:        %8.2f s  %12.0f rows/s  (%.2f s processor, %.0f ns a cell)\n",
                scrollSeconds, scrolled / scrollSeconds, scrollCpuSeconds, scrollCpuSeconds * 1e9 / double(cells ? cells : 1));
    std::printf("memory: open +%ld KiB over the store (record infos), scrolling +%ld KiB, process peak %ld KiB\n",
                openKb, scrolledKb, peakRssKb());
    std::printf("ratio open and read / tool: %.2f (goal <= 0.50)\n", medianRatio(scrollTimes, toolTimes));
    std::printf("ratio query and read / tool: %.2f (goal <= 1.00)\n", medianRatio(queryAndScrollTimes, toolTimes));
    return 0;
}
