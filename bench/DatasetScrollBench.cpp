// Opens a 1,000,000-row, 10-column SQLite result as a result-set dataset and
// scrolls it from the first row to the last, reading the cells of every row
// the way a grid does when the row comes into view. Reports rows per second
// and memory, against the sqlite3 command-line tool printing the same query
// to /dev/null in the same run.
//
//   dataset_scroll_bench [rows]      (default 1000000)
#include "CCDataset.h"
#include "CCZelmora.h"
#include "KorTestFixtures.h"
#include "libkor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const char *const Query = "SELECT * FROM t";

long currentRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void makeDatabase(const std::string &path, long rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                 "CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER, b REAL, c TEXT, d TEXT, e INTEGER, f REAL,"
                 " g TEXT, h TEXT, i INTEGER);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &stmt, nullptr);
    for (long r = 1; r <= rows; ++r) {
        const std::string name = "name " + std::to_string(r);
        sqlite3_bind_int64(stmt, 1, r);
        sqlite3_bind_int64(stmt, 2, r * 7 % 1000);
        sqlite3_bind_double(stmt, 3, r / 3.0);
        sqlite3_bind_text(stmt, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 5, "2024-01-02 10:11:12", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 6, -r);
        sqlite3_bind_double(stmt, 7, r * 0.25);
        sqlite3_bind_text(stmt, 8, "lorem ipsum dolor", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 9, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 10, r % 2);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Runs the sqlite3 tool on the query with its output to /dev/null; answers
// seconds and the child's peak memory in KiB (-1 when the tool is missing).
double runTool(const std::string &path, long &peakKb)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        execlp("sqlite3", "sqlite3", path.c_str(), Query, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    peakKb = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
    return timer.nsecsElapsed() / 1e9;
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

    QTemporaryDir folder;
    const std::string path = folder.filePath("bench.db").toStdString();
    makeDatabase(path, rows);

    long toolPeakKb = 0;
    const double toolSeconds = runTool(path, toolPeakKb);

    LoadLibkor();
    auto function = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    if (!function) {
        std::fprintf(stderr, "libkor could not be loaded\n");
        return 1;
    }
    const KorTestFixtures *fixtures = function();
    TCCZelmora facade;
    facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    CoreFacade = &facade;

    const long rssBefore = currentRssKb();
    QElapsedTimer timer;
    timer.start();
    char *error = nullptr;
    void *set = fixtures->openSqliteQuery(path.c_str(), Query, &error);
    if (!set) {
        std::fprintf(stderr, "%s\n", error ? error : "no result");
        return 1;
    }
    const double querySeconds = timer.nsecsElapsed() / 1e9;
    const long rssAfterQuery = currentRssKb();

    long long cells = 0;
    double scrollSeconds = 0;
    long rssAfterOpen = 0;
    long rssAfterScroll = 0;
    long scrolled = 0;
    {
        TCCDataset dataset;
        dataset.SetCCHandle(set);
        ScreenLink screen;
        screen.SetDataSet(&dataset);
        timer.restart();
        dataset.Open();
        rssAfterOpen = currentRssKb();
        while (!dataset.Eof()) {
            for (int i = 0; i < dataset.FieldCount(); ++i)
                cells += dataset.Fields(i)->DisplayText().size() > 0;
            ++scrolled;
            dataset.Next();
        }
        scrollSeconds = timer.nsecsElapsed() / 1e9;
        rssAfterScroll = currentRssKb();
        screen.SetDataSet(nullptr);
    }
    fixtures->freeResultSet(set);
    kor::contextDestroy(facade.FCCHandle);

    std::printf("rows: %ld, columns: 10, cells read: %lld\n", scrolled, cells);
    std::printf("sqlite3 tool to /dev/null:      %8.2f s  %12.0f rows/s  peak %ld KiB\n", toolSeconds,
                rows / toolSeconds, toolPeakKb);
    std::printf("libkor query into result store: %8.2f s  %12.0f rows/s  +%ld KiB\n", querySeconds,
                rows / querySeconds, rssAfterQuery - rssBefore);
    std::printf("dataset open and scroll:        %8.2f s  %12.0f rows/s\n", scrollSeconds, scrolled / scrollSeconds);
    std::printf("memory: open +%ld KiB over the store (record infos), scrolling +%ld KiB, process peak %ld KiB\n",
                rssAfterOpen - rssAfterQuery, rssAfterScroll - rssAfterOpen, peakRssKb());
    return 0;
}
