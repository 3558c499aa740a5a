// Imports a generated CSV file of 1,000,000 rows and 10 columns (about
// 117 MB: integers, reals, ISO dates, quoted texts with commas and letters
// beyond ASCII) through libkor's import service the way the wizard's run
// does for a data source built on a file: the delimiters found from the
// first rows and the field types from every row, then every row inserted
// into the SQLite database made for the file. Compared with the sqlite3
// command-line tool's `.import --csv` of the same file into a new database,
// on the same processor, in turns; the ratio is the median of the turns'. Also reports
// the import's peak memory growth, and the longest the progress went
// without advancing while the rows went in.
//
//   import_bench [rows] [turns]      (default 1000000, 3)
#include "BenchCommand.h"
#include "BenchSupport.h"
#include "ImportRuns.h"
#include "CCZelmora.h"
#include "KorImportProperties.h"
#include "libkor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// The rows: every kind of value the import tells apart, and texts that
// need their quotes.
void writeCsv(const std::string &path, long rows)
{
    static const char *const customers[] = {"Müller, Jürgen", "Ødegaard, Åse", "Nguyễn, Thị", "O'Brien, Seán",
                                            "Dvořák, Antonín"};
    static const char *const cities[] = {"São Paulo, BR", "Zürich, CH", "Kraków, PL", "Malmö, SE", "Reykjavík, IS"};
    std::FILE *out = std::fopen(path.c_str(), "wb");
    std::fputs("id,quantity,price,discount,ordered,shipped,customer,city,note,status\n", out);
    for (long r = 1; r <= rows; ++r) {
        const int day = int(r % 28) + 1, month = int(r % 12) + 1;
        std::fprintf(out,
                     "%ld,%ld,%ld.%02ld,0.%02ld,2024-%02d-%02d,2025-%02d-%02d,\"%s\",\"%s\","
                     "\"size %ld, %s, handle with care\",%ld\n",
                     r, r * 7 % 1000, r * 13 % 100000, r % 100, r % 100, month, day, month, day, customers[r % 5],
                     cities[r % 5], r % 50, r % 3 ? "fragile" : "größer", r % 4);
    }
    std::fclose(out);
}

} // namespace

int main(int argc, char **argv)
{
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int turns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir documents;
    const QString csv = documents.filePath(QStringLiteral("orders.csv"));
    writeCsv(csv.toStdString(), rows);
    const double megabytes = double(QFileInfo(csv).size()) / 1e6;

    TCCZelmora facade;
    std::optional<ImportBenchWorkspace> bench(std::in_place, facade, documents.path());
    void *workspace = bench->service();
    if (!workspace)
        return 1;

    std::vector<double> ours, theirs;
    double best = -1, toolBest = -1, longestStill = 0;
    long grownKb = 0;
    for (int turn = 0; turn < turns; ++turn) {
        const std::string toolDatabase = documents.filePath(QStringLiteral("tool.db")).toStdString();
        std::remove(toolDatabase.c_str());
        theirs.push_back(runQuietly({"sqlite3", toolDatabase, ".import --csv " + csv.toStdString() + " t"}));
        std::remove(toolDatabase.c_str());
        if (theirs.back() < 0)
            std::fprintf(stderr, "the sqlite3 tool could not be run\n");

        const ImportRun run = importThroughService(facade, workspace, csv, QStringLiteral("Orders %1").arg(turn + 1));
        if (!run.ok) {
            std::fprintf(stderr, "the import failed\n");
            return 1;
        }
        ours.push_back(run.seconds);
        std::printf("turn %d: import %.2f s, sqlite3 tool %.2f s, memory %+ld KiB, progress still at most %.2f s\n",
                    turn + 1, run.seconds, theirs.back(), run.grownKb, run.longestStill);
        std::fflush(stdout);
        best = best < 0 ? run.seconds : std::min(best, run.seconds);
        toolBest = toolBest < 0 ? theirs.back() : std::min(toolBest, theirs.back());
        grownKb = std::max(grownKb, run.grownKb);
        longestStill = std::max(longestStill, run.longestStill);
        bench->removeImportedDatabases();
    }
    bench.reset();

    std::printf("file: %ld rows, 10 columns, %.1f MB; best import %.2f s (%.0f rows/s), sqlite3 tool %.2f s\n", rows,
                megabytes, best, double(rows) / best, toolBest);
    std::printf("ratio import / sqlite3 .import: %.2f (goal <= 1.00)\n", medianRatio(ours, theirs));
    std::printf("import memory: peak growth %.1f MB (goal < 64 MB)\n", double(grownKb) / 1024.0);
    std::printf("import progress: advanced at least every %.2f s (goal <= 1.00)\n", longestStill);
    return 0;
}
