// A bar chart of SUM(amount) by month over a 10,000,000-row table, run by
// libkor's chart data engine, against the database's own command-line tool
// running the equivalent hand-written GROUP BY on the same table in the same
// run: on a SQLite file against the sqlite3 tool, with "pg" first on the
// PostgreSQL server the tests use against psql, or with "mariadb" first on
// their MariaDB server against the mariadb client (ZELMORA_TEST_PG_* or
// ZELMORA_TEST_MARIADB_*: HOST, PORT, USER, PASSWORD, DATABASE; see
// scripts/test-servers). Each side runs once unmeasured first: the first
// scan of a table just made does work of its own (PostgreSQL sets the rows'
// visibility hints, every server fills its caches) that neither side should
// be charged with. Then the two sides run in turns, the one that starts a
// turn changing from turn to turn so that a machine growing slower or faster
// during a turn does not always count against the same side; the ratio is
// the median of the turns' ratios.
//
//   chart_aggregate_bench [pg|mariadb] [rows] [runs]      (default 10000000, 5)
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
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

const char *const HandWritten =
    "SELECT strftime('%Y-%m-01', d) AS month, SUM(amount) FROM sales GROUP BY month ORDER BY month;";

std::string variable(const std::string &kind, const char *part)
{
    const char *value = std::getenv(("ZELMORA_TEST_" + kind + "_" + part).c_str());
    return value ? value : "";
}

// A database server the chart runs on: how the engine and the server's own
// client reach it, and the SQL that makes, groups and drops its table. Both
// servers get the same five years of days in the same scattered order as the
// SQLite table, as a time stamp column.
struct Server {
    std::string name, tool;
    std::uint32_t connType = 0;
    std::string host, port, user, password, database;
    std::string makeTable, handWritten, dropTable;

    std::vector<std::string> command(const std::string &sql) const
    {
        if (tool == "psql")
            return {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", host, "-p", port, "-U", user, "-d", database,
                    "-c", sql};
        return {"mariadb", "--no-defaults", "-h", host, "-P", port, "-u", user, "-D", database, "-e", sql};
    }
    double run(const std::string &sql) const
    {
        return runQuietly(command(sql), {(tool == "psql" ? "PGPASSWORD=" : "MYSQL_PWD=") + password});
    }
};

std::optional<Server> serverFor(const std::string &which, long rows)
{
    const std::string count = std::to_string(rows);
    Server server;
    std::string kind;
    if (which == "pg") {
        kind = "PG";
        server.name = "PostgreSQL";
        server.tool = "psql";
        server.connType = libkorInterface::ccPGSQL;
        server.makeTable =
            "DROP TABLE IF EXISTS zelmora_bench_sales; "
            "CREATE TABLE zelmora_bench_sales AS SELECT i AS id, "
            "TIMESTAMP '2019-01-01 12:00:00' + ((i * 7919 % 1826) * INTERVAL '1 day') AS d, 'r' || (i % 7) AS region, "
            "(i % 100000) / 100.0::float8 AS amount FROM generate_series(1::bigint, " +
            count + ") AS i; ANALYZE zelmora_bench_sales;";
        server.handWritten = "SELECT date_trunc('month', d) AS month, SUM(amount) FROM zelmora_bench_sales "
                             "GROUP BY month ORDER BY month;";
    } else if (which == "mariadb") {
        kind = "MARIADB";
        server.name = "MariaDB";
        server.tool = "mariadb";
        server.connType = libkorInterface::ccMARIADB;
        // The sequence engine's seq_1_to_N table gives the numbers.
        server.makeTable =
            "DROP TABLE IF EXISTS zelmora_bench_sales; "
            "CREATE TABLE zelmora_bench_sales (id BIGINT PRIMARY KEY, d DATETIME, region VARCHAR(8), amount DOUBLE) "
            "SELECT seq AS id, TIMESTAMP '2019-01-01 12:00:00' + INTERVAL (seq * 7919 % 1826) DAY AS d, "
            "CONCAT('r', seq % 7) AS region, (seq % 100000) / 100e0 AS amount FROM seq_1_to_" +
            count + "; ANALYZE TABLE zelmora_bench_sales;";
        server.handWritten = "SELECT DATE_FORMAT(d, '%Y-%m-01') AS month, SUM(amount) FROM zelmora_bench_sales "
                             "GROUP BY month ORDER BY month;";
    } else {
        return std::nullopt;
    }
    server.host = variable(kind, "HOST");
    server.port = variable(kind, "PORT");
    server.user = variable(kind, "USER");
    server.password = variable(kind, "PASSWORD");
    server.database = variable(kind, "DATABASE");
    server.dropTable = "DROP TABLE IF EXISTS zelmora_bench_sales;";
    if (server.host.empty()) {
        std::fprintf(stderr, "the ZELMORA_TEST_%s_* settings are missing (see scripts/test-servers)\n", kind.c_str());
        return std::nullopt;
    }
    return server;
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
    const std::string which = argc > 1 ? argv[1] : "";
    const bool onServer = which == "pg" || which == "mariadb";
    const int first = onServer ? 2 : 1;
    const long rows = argc > first ? std::atol(argv[first]) : 10000000;
    const int runs = argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 5;

    QTemporaryDir folder;
    const std::string path = folder.filePath("sales.db").toStdString();
    const std::optional<Server> server = onServer ? serverFor(which, rows) : std::nullopt;
    if (onServer && !server)
        return 2;
    std::printf("making %ld rows%s%s...\n", rows, server ? " on " : "", server ? server->name.c_str() : "");
    if (server ? server->run(server->makeTable) < 0 : !makeDatabase(path, rows))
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
    const char *const toolName = server ? server->tool.c_str() : "sqlite3";

    // Seconds, or -1 with the tool's failure said.
    const auto runTheTool = [&] {
        const double seconds = server ? server->run(server->handWritten) : runTool(path);
        if (seconds < 0)
            std::fprintf(stderr, "%s failed\n", toolName);
        return seconds;
    };
    // Seconds, or -1 with the engine's error printed.
    const auto runTheEngine = [&](ChartResult &result) {
        QElapsedTimer timer;
        timer.start();
        if (server)
            hooks->runOnServer(&spec, server->connType, server->host.c_str(), std::atoi(server->port.c_str()),
                               server->user.c_str(), server->password.c_str(), server->database.c_str(),
                               "SELECT * FROM zelmora_bench_sales", &result);
        else
            hooks->run(&spec, path.c_str(), "SELECT * FROM sales", &result);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (result.ok)
            return seconds;
        std::fprintf(stderr, "engine: %s\n", result.error.c_str());
        return -1.0;
    };

    ChartResult warming;
    if (runTheTool() < 0 || runTheEngine(warming) < 0)
        return 1;
    std::printf("engine SQL: %s\n", warming.sql.c_str());

    double bestTool = -1, bestEngine = -1;
    std::vector<double> toolTimes, engineTimes;
    std::size_t groups = warming.rows.size();
    for (int run = 0; run < runs; ++run) {
        const bool engineFirst = run % 2 == 1;
        ChartResult result;
        const double engineBefore = engineFirst ? runTheEngine(result) : 0;
        if (engineBefore < 0)
            return 1;
        const double tool = runTheTool();
        if (tool < 0)
            return 1;
        const double engine = engineFirst ? engineBefore : runTheEngine(result);
        if (engine < 0)
            return 1;
        groups = result.rows.size();
        std::printf("run %d (%s first): %s %.3f s, engine %.3f s\n", run + 1, engineFirst ? "engine" : toolName,
                    toolName, tool, engine);
        toolTimes.push_back(tool);
        engineTimes.push_back(engine);
        bestTool = bestTool < 0 ? tool : std::min(bestTool, tool);
        bestEngine = bestEngine < 0 ? engine : std::min(bestEngine, engine);
    }
    if (server)
        server->run(server->dropTable);
    std::printf("rows %ld, groups %zu\n%s tool: best %.3f s\nchart engine: best %.3f s\nratio engine/%s%s%s: %.2f "
                "(goal <= %s)\n",
                rows, groups, toolName, bestTool, bestEngine, toolName, server ? " on " : "",
                server ? server->name.c_str() : "", medianRatio(engineTimes, toolTimes),
                server && server->name == "MariaDB" ? "1.10" : "1.05");
    UnloadLibkor();
    return 0;
}
