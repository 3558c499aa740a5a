// A bar chart of SUM(amount) by month over a 10,000,000-row table, run by
// libkor's chart data engine, against the database's own command-line tool
// running the equivalent hand-written GROUP BY on the same table in the same
// run: on a SQLite file against the sqlite3 tool, or with "pg" first on the
// PostgreSQL server the tests use (ZELMORA_TEST_PG_HOST, _PORT, _USER,
// _PASSWORD, _DATABASE; see scripts/test-servers) against psql. The two
// sides run in turns, a few times; the ratio is the median of the turns'
// ratios (the first turn also warms the caches for the next).
//
//   chart_aggregate_bench [pg] [rows] [runs]      (default 10000000, 3)
#include "../libs/kor/charts/ChartDataTestHook.h"
#include "BenchCommand.h"
#include "BenchSupport.h"
#include "KorInterface.h"
#include "libkor.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const HandWritten =
    "SELECT strftime('%Y-%m-01', d) AS month, SUM(amount) FROM sales GROUP BY month ORDER BY month;";
const char *const HandWrittenPostgres =
    "SELECT date_trunc('month', d) AS month, SUM(amount) FROM zelmora_bench_sales GROUP BY month ORDER BY month;";

std::string variable(const char *part)
{
    const char *value = std::getenv((std::string("ZELMORA_TEST_PG_") + part).c_str());
    return value ? value : "";
}

struct Postgres {
    std::string host, port, user, password, database;
};

double runPsql(const Postgres &pg, const std::string &sql)
{
    return runQuietly({"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", pg.host, "-p", pg.port, "-U", pg.user, "-d",
                       pg.database, "-c", sql},
                      {"PGPASSWORD=" + pg.password});
}

// The same five years of days in the same scattered order as the SQLite
// table, as a timestamp column.
bool makePostgresTable(const Postgres &pg, long rows)
{
    const std::string sql =
        "DROP TABLE IF EXISTS zelmora_bench_sales; "
        "CREATE TABLE zelmora_bench_sales AS SELECT i AS id, "
        "TIMESTAMP '2019-01-01 12:00:00' + ((i * 7919 % 1826) * INTERVAL '1 day') AS d, 'r' || (i % 7) AS region, "
        "(i % 100000) / 100.0::float8 AS amount FROM generate_series(1::bigint, " +
        std::to_string(rows) + ") AS i; ANALYZE zelmora_bench_sales;";
    return runPsql(pg, sql) >= 0;
}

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
    return runQuietly({"/usr/bin/sqlite3", path, HandWritten});
}

} // namespace

int main(int argc, char **argv)
{
    const bool postgres = argc > 1 && std::string(argv[1]) == "pg";
    const int first = postgres ? 2 : 1;
    const long rows = argc > first ? std::atol(argv[first]) : 10000000;
    const int runs = argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 3;

    QTemporaryDir folder;
    const std::string path = folder.filePath("sales.db").toStdString();
    const Postgres pg{variable("HOST"), variable("PORT"), variable("USER"), variable("PASSWORD"), variable("DATABASE")};
    if (postgres && pg.host.empty()) {
        std::fprintf(stderr, "the ZELMORA_TEST_PG_* settings are missing (see scripts/test-servers)\n");
        return 2;
    }
    std::printf("making %ld rows%s...\n", rows, postgres ? " on PostgreSQL" : "");
    if (postgres ? !makePostgresTable(pg, rows) : !makeDatabase(path, rows))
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
    const char *const toolName = postgres ? "psql" : "sqlite3";

    double bestTool = -1, bestEngine = -1;
    std::vector<double> toolTimes, engineTimes;
    std::size_t groups = 0;
    for (int run = 0; run < runs; ++run) {
        const double tool = postgres ? runPsql(pg, HandWrittenPostgres) : runTool(path);
        if (tool < 0) {
            std::fprintf(stderr, "%s failed\n", toolName);
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        ChartResult result;
        if (postgres)
            hooks->runOnServer(&spec, libkorInterface::ccPGSQL, pg.host.c_str(), std::atoi(pg.port.c_str()),
                               pg.user.c_str(), pg.password.c_str(), pg.database.c_str(),
                               "SELECT * FROM zelmora_bench_sales", &result);
        else
            hooks->run(&spec, path.c_str(), "SELECT * FROM sales", &result);
        const double engine = timer.nsecsElapsed() / 1e9;
        if (!result.ok) {
            std::fprintf(stderr, "engine: %s\n", result.error.c_str());
            return 1;
        }
        groups = result.rows.size();
        std::printf("run %d: %s %.3f s, engine %.3f s\n", run + 1, toolName, tool, engine);
        toolTimes.push_back(tool);
        engineTimes.push_back(engine);
        bestTool = bestTool < 0 ? tool : std::min(bestTool, tool);
        bestEngine = bestEngine < 0 ? engine : std::min(bestEngine, engine);
        if (run == 0)
            std::printf("engine SQL: %s\n", result.sql.c_str());
    }
    if (postgres)
        runPsql(pg, "DROP TABLE IF EXISTS zelmora_bench_sales;");
    std::printf("rows %ld, groups %zu\n%s tool: best %.3f s\nchart engine: best %.3f s\nratio engine/%s%s: %.2f "
                "(goal <= %s)\n",
                rows, groups, toolName, bestTool, bestEngine, toolName, postgres ? " on PostgreSQL" : "",
                medianRatio(engineTimes, toolTimes), postgres ? "1.10" : "1.05");
    UnloadLibkor();
    return 0;
}
