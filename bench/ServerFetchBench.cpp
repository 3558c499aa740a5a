// Fetches a generated result of 1,000,000 rows from a database server into
// a result store through the driver, and reports rows per second against
// the server's own command-line client printing the same query to
// /dev/null in the same run. The two sides run in turns, a few times, the
// one that starts a turn changing from turn to turn: the times shown are the
// best of each, the ratio the median of the turns' (a single run of each
// swings with the server's and the machine's state, and the first query a
// server sees pays for its warming up).
//
//   server_fetch_bench <server> [rows] [turns]   (server: pg or mariadb; rows default 1000000, turns 5)
//
// The server is the one the tests use: ZELMORA_TEST_<KIND>_HOST, _PORT,
// _USER, _PASSWORD and _DATABASE (see scripts/test-servers).
#include "BenchCommand.h"
#include "drivers/DriverRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace korlib::drivers;

std::string variable(const std::string &kind, const char *part)
{
    const char *value = std::getenv(("ZELMORA_TEST_" + kind + "_" + part).c_str());
    return value ? value : "";
}

// One server the benchmark can run against: how the driver reaches it, the
// query that generates the rows there, and the client tool's command line
// and environment for the same query.
struct BenchServer {
    std::string name;
    ConnectionSettings settings;
    std::string query;
    std::vector<std::string> tool;
    std::vector<std::string> toolEnvironment; // added to the tool's environment only
};

ConnectionSettings settingsFrom(const std::string &kind, libkorInterface::TCCConnType connType)
{
    ConnectionSettings settings;
    settings.connType = connType;
    settings.host = variable(kind, "HOST");
    settings.port = std::atoi(variable(kind, "PORT").c_str());
    settings.user = variable(kind, "USER");
    settings.password = variable(kind, "PASSWORD");
    settings.database = variable(kind, "DATABASE");
    return settings;
}

bool serverFor(const std::string &which, long rows, BenchServer &server)
{
    const std::string count = std::to_string(rows);
    if (which == "pg") {
        server.name = "PostgreSQL";
        server.settings = settingsFrom("PG", libkorInterface::ccPGSQL);
        server.query = "SELECT g AS id, 'row ' || g AS name, g * 0.25::float8 AS amount, "
                       "DATE '2024-01-01' + (g % 365) AS day FROM generate_series(1, " + count + ") AS g";
        const auto &s = server.settings;
        server.tool = {"psql", "-X", "-q", "-h", s.host, "-p", std::to_string(s.port), "-U", s.user, "-d", s.database,
                       "-c", server.query};
        server.toolEnvironment = {"PGPASSWORD=" + s.password};
        return !s.host.empty();
    }
    if (which == "mariadb") {
        server.name = "MariaDB";
        server.settings = settingsFrom("MARIADB", libkorInterface::ccMARIADB);
        server.query = "SELECT seq AS id, CONCAT('row ', seq) AS name, seq * 0.25e0 AS amount, "
                       "DATE '2024-01-01' + INTERVAL (seq % 365) DAY AS day FROM seq_1_to_" + count;
        const auto &s = server.settings;
        server.tool = {"mariadb", "--no-defaults", "-h", s.host, "-P", std::to_string(s.port), "-u", s.user,
                       "-D", s.database, "-e", server.query};
        server.toolEnvironment = {"MYSQL_PWD=" + s.password};
        return !s.host.empty();
    }
    return false;
}

double runTool(const BenchServer &server)
{
    return runQuietly(server.tool, server.toolEnvironment);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <server: pg or mariadb> [rows]\n", argv[0]);
        return 2;
    }
    const long rows = argc > 2 ? std::atol(argv[2]) : 1000000;
    BenchServer server;
    if (!serverFor(argv[1], rows, server)) {
        std::fprintf(stderr, "no such server, or its ZELMORA_TEST_* settings are missing: %s\n", argv[1]);
        return 2;
    }

    const int turns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    Status status;
    const auto connection = DriverRegistry::open(server.settings, status);
    if (!connection) {
        std::fprintf(stderr, "%s: %s\n", server.name.c_str(), status.message.c_str());
        return 1;
    }
    std::vector<double> driverTimes, toolTimes;
    long fetched = 0;
    double heldMiB = 0;
    for (int turn = 0; turn < turns; ++turn) {
        const bool toolFirst = turn % 2 == 1;
        const double toolBefore = toolFirst ? runTool(server) : 0;
        const auto start = std::chrono::steady_clock::now();
        const QueryResult result = connection->run(server.query);
        driverTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!result.status || !result.store) {
            std::fprintf(stderr, "%s: %s\n", server.name.c_str(), result.status.message.c_str());
            return 1;
        }
        fetched = result.store->rowCount();
        heldMiB = double(result.store->memoryUsage()) / (1024.0 * 1024.0);
        if (fetched != rows)
            break;
        toolTimes.push_back(toolFirst ? toolBefore : runTool(server));
    }
    connection->close();
    const double seconds = *std::min_element(driverTimes.begin(), driverTimes.end());
    const bool toolRan = std::none_of(toolTimes.begin(), toolTimes.end(), [](double t) { return t < 0; });
    const double toolSeconds = toolRan && !toolTimes.empty() ? *std::min_element(toolTimes.begin(), toolTimes.end()) : -1;

    std::printf("%s: %ld rows into a result store in %.3f s (best of %zu): %.0f rows/s (%.1f MiB held)\n",
                server.name.c_str(), fetched, seconds, driverTimes.size(), double(fetched) / seconds, heldMiB);
    if (toolSeconds < 0)
        std::printf("%s: the command-line client (%s) could not be run\n", server.name.c_str(),
                    server.tool[0].c_str());
    else
        std::printf("%s: %s to /dev/null in %.3f s (best of %zu): %.0f rows/s\n", server.name.c_str(),
                    server.tool[0].c_str(), toolSeconds, toolTimes.size(), double(rows) / toolSeconds);
    if (toolSeconds >= 0)
        std::printf("ratio %s driver / client: %.2f (goal <= 0.30)\n", server.name.c_str(),
                    medianRatio(driverTimes, toolTimes));
    return fetched == rows ? 0 : 1;
}
