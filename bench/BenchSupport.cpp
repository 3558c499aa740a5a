/*
 * Builds the benchmark table through SQLite's C interface, times the sqlite3 tool on it, reads
 * this process's memory figures from /proc, and reaches libkor through its loader. The database
 * must be written before runSqliteTool or openBenchQuery reads it, and both run the same
 * BenchQuery so that their times compare. Functions that call into libkor load it first, except
 * openBenchQuery, which relies on the table from loadBenchFixtures, and the object readers, which
 * need a facade that already has a context.
 */
#include "BenchSupport.h"

#include "CCZelmora.h"
#include "libkor.h"

#include <QElapsedTimer>

#include <dlfcn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <string>

const char *const BenchQuery = "SELECT * FROM t";

void makeBenchDatabase(const std::string &path, long rows)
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
        // Values follow from the row number alone, so every run gets the same table: row 3 holds
        // 21, 1.0, "name 3", -3, 0.75 and 1 beside the constant texts.
        const std::string name = "name " + std::to_string(r);
        sqlite3_bind_int64(stmt, 1, r);
        sqlite3_bind_int64(stmt, 2, r * 7 % 1000);
        sqlite3_bind_double(stmt, 3, r / 3.0);
        // SQLite copies this text, since name is gone before the next row is bound; the literals
        // below outlive the statement and need no copy.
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

double runSqliteTool(const std::string &path, long &peakKb)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        execlp("sqlite3", "sqlite3", path.c_str(), BenchQuery, static_cast<char *>(nullptr));
        // Reached only when execlp fails; the 127 then turns peakKb into -1 in the parent.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports this one child's usage, where RUSAGE_CHILDREN would keep the largest of all
    // children so far.
    wait4(child, &status, 0, &usage);
    // The time is returned even after a failure, so peakKb is what tells a caller whether it
    // counts.
    peakKb = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
    return timer.nsecsElapsed() / 1e9;
}

const KorTestFixtures *loadBenchFixtures()
{
    LoadLibkor();
    auto function = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    if (!function) {
        std::fprintf(stderr, "libkor could not be loaded\n");
        return nullptr;
    }
    return function();
}

void *openBenchQuery(const KorTestFixtures *fixtures, const std::string &path, double &seconds)
{
    QElapsedTimer timer;
    timer.start();
    char *error = nullptr;
    void *set = fixtures->openSqliteQuery(path.c_str(), BenchQuery, &error);
    seconds = timer.nsecsElapsed() / 1e9;
    if (!set)
        std::fprintf(stderr, "%s\n", error ? error : "no result");
    return set;
}

namespace {

// A line of the process's status, in KiB.
long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matches only at the start of a line; stol then skips the blanks and stops at the unit,
        // so "VmRSS:   5120 kB" gives 5120.
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    }
    return 0;
}

} // namespace

long currentRssKb() { return statusKb("VmRSS:"); }

long peakRssKb() { return statusKb("VmHWM:"); }

void resetPeakRss()
{
    // Linux sets the peak back to the memory resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool startBenchContext(TCCZelmora &facade, const QString &documents)
{
    LoadLibkor();
    if (!LibkorHandle()) {
        std::fprintf(stderr, "libkor could not be loaded\n");
        return false;
    }
    facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    // The folder is set only once there is a context handle to set it on.
    if (!facade.FCCHandle || !facade.setDocumentsFolder(documents)) {
        std::fprintf(stderr, "libkor has no context\n");
        return false;
    }
    return true;
}

void *readBenchObject(TCCZelmora &facade, void *object, qint32 property)
{
    void *accessor = facade.beginReadAccess(object);
    void *value = kor::objectReadObject(accessor, property, -1);
    facade.endAccess(accessor);
    return value;
}

void *benchLocalProject(TCCZelmora &facade)
{
    constexpr qint32 ContextLocalProject = 3;
    return readBenchObject(facade, facade.getZelmoraContext(), ContextLocalProject);
}
