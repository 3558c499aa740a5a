// A bar chart of SUM(amount) by month over a 10,000,000-row SQLite table,
// run by libkor's chart data engine, against the sqlite3 command-line tool
// running the equivalent hand-written GROUP BY on the same file in the same
// run. Each side runs a few times; the best time counts (the first run of
// each also warms the page cache for the next).
//
//   chart_aggregate_bench [rows] [runs]      (default 10000000, 3)
#include "../libs/kor/charts/ChartDataTestHook.h"
#include "libkor.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char *const HandWritten =
    "SELECT strftime('%Y-%m-01', d) AS month, SUM(amount) FROM sales GROUP BY month ORDER BY month;";

bool makeDatabase(const std::string &path, long rows)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    // Five years of days in a scattered order, amounts with cents.
    const std::string sql =
        "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
        "CREATE TABLE sales (id INTEGER PRIMARY KEY, d TEXT, region TEXT, amount REAL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(rows) +
        ") INSERT INTO sales (d, region, amount) SELECT date('2019-01-01', '+' || (i * 7919 % 1826) || ' days') || "
        "' 12:00:00', 'r' || (i % 7), (i % 100000) / 100.0 FROM n;";
    char *error = nullptr;
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", error ? error : "the table could not be made");
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

double runTool(const std::string &path)
{
    QElapsedTimer timer;
    timer.start();
    std::fflush(stdout); // or the child writes our buffered lines a second time
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        execl("/usr/bin/sqlite3", "sqlite3", path.c_str(), HandWritten, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? timer.nsecsElapsed() / 1e9 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    const long rows = argc > 1 ? std::atol(argv[1]) : 10000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir folder;
    const std::string path = folder.filePath("sales.db").toStdString();
    std::printf("making %ld rows...\n", rows);
    if (!makeDatabase(path, rows))
        return 1;

    LoadLibkor();
    auto function = reinterpret_cast<KorChartDataTestHooksFunction>(dlsym(LibkorHandle(), KOR_CHART_DATA_TEST_SYMBOL));
    if (!function) {
        std::fprintf(stderr, "libkor could not be loaded\n");
        return 1;
    }
    const KorChartDataTestHooks *hooks = function();

    using namespace korlib::charts;
    ChartQuerySpec spec;
    spec.chartType = 0;
    spec.dimensions = {{"src.d", "Month", ChartAggregate::Month, true, std::nullopt}};
    spec.measures = {{"src.amount", "Sum of amount", ChartAggregate::Sum, ChartValueOperation::None}};

    double bestTool = -1, bestEngine = -1;
    std::size_t groups = 0;
    for (int run = 0; run < runs; ++run) {
        const double tool = runTool(path);
        if (tool < 0) {
            std::fprintf(stderr, "/usr/bin/sqlite3 failed\n");
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        ChartResult result;
        hooks->run(&spec, path.c_str(), "SELECT * FROM sales", &result);
        const double engine = timer.nsecsElapsed() / 1e9;
        if (!result.ok) {
            std::fprintf(stderr, "engine: %s\n", result.error.c_str());
            return 1;
        }
        groups = result.rows.size();
        std::printf("run %d: sqlite3 %.3f s, engine %.3f s\n", run + 1, tool, engine);
        bestTool = bestTool < 0 ? tool : std::min(bestTool, tool);
        bestEngine = bestEngine < 0 ? engine : std::min(bestEngine, engine);
        if (run == 0)
            std::printf("engine SQL: %s\n", result.sql.c_str());
    }
    std::printf("rows %ld, groups %zu\nsqlite3 tool: %.3f s\nchart engine: %.3f s\nratio engine/tool: %.2f (goal "
                "<= 1.05)\n",
                rows, groups, bestTool, bestEngine, bestEngine / bestTool);
    UnloadLibkor();
    return 0;
}
