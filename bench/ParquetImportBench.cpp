// Imports a generated Parquet file of 10,000,000 rows and 5 columns (row
// groups of 100,000 rows in pages of 20,000, zstd, dictionary pages for
// three columns: integers, reals, dates and texts beyond ASCII) through
// libkor's import service into a new data source's database, the way the
// add-data-source window does, and the same rows as a CSV file the same
// way, in turns whose starting side changes from turn to turn; the ratio is
// the median of the turns'. Also reports the Parquet import's peak memory
// growth, the longest its progress went without advancing while the rows
// went in, and how long the wizard's pages up to the 100-row preview take
// to prepare for the file.
//
//   parquet_import_bench [rows] [turns]      (default 10000000, 3)
#include "BenchCommand.h"
#include "BenchSupport.h"
#include "ImportRuns.h"
#include "ParquetTestWriter.h"
#include "libkor.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <string>

namespace {

constexpr long GroupRows = 100000;

const char *const Cities[] = {"São Paulo, BR", "Zürich, CH", "Kraków, PL", "Malmö, SE", "Reykjavík, IS"};

// The row's values as the reader gives them back, so that both files hold
// the same texts.
struct RowValues {
    long id;
    int quantity;
    double price;
    int day; // since 1970-01-01
    const char *city;
};

RowValues rowValues(long r)
{
    return {r, int(r * 7 % 100), double(r * 13 % 100000) / 100.0, 19723 + int(r % 250), Cities[r % 5]};
}

void writeFiles(const std::string &parquetPath, const std::string &csvPath, long rows)
{
    using namespace parquettest;
    std::FILE *parquet = std::fopen(parquetPath.c_str(), "wb");
    std::FILE *csv = std::fopen(csvPath.c_str(), "wb");
    std::fputs("id,quantity,price,ordered,city\n", csv);
    Writer writer(Zstd);
    writer.setPageRows(20000);
    const QDate epoch(1970, 1, 1);
    for (long start = 1; start <= rows; start += GroupRows) {
        std::vector<Column> columns = {{"id", Int64, false, -1, false, {}},
                                       {"quantity", Int32, false, -1, true, {}},
                                       {"price", Double, false, -1, false, {}},
                                       {"ordered", Int32, false, 6, true, {}},
                                       {"city", ByteArray, false, 0, true, {}}};
        for (long r = start; r < std::min(rows + 1, start + GroupRows); ++r) {
            const RowValues v = rowValues(r);
            columns[0].values.push_back(int64Bytes(v.id));
            columns[1].values.push_back(int32Bytes(v.quantity));
            columns[2].values.push_back(doubleBytes(v.price));
            columns[3].values.push_back(int32Bytes(v.day));
            columns[4].values.push_back(std::string(v.city));
            char price[32];
            std::snprintf(price, sizeof price, "%.2f", v.price);
            std::string text = price;
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
            std::fprintf(csv, "%ld,%d,%s,%s,\"%s\"\n", v.id, v.quantity, text.c_str(),
                         epoch.addDays(v.day).toString(Qt::ISODate).toUtf8().constData(), v.city);
        }
        writer.addGroup(columns);
        const std::string bytes = writer.take();
        std::fwrite(bytes.data(), 1, bytes.size(), parquet);
    }
    const std::string footer = writer.finish();
    std::fwrite(footer.data(), 1, footer.size(), parquet);
    std::fclose(parquet);
    std::fclose(csv);
}

} // namespace

int main(int argc, char **argv)
{
    const long rows = argc > 1 ? std::atol(argv[1]) : 10000000;
    const int turns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir documents;
    const QString parquet = documents.filePath(QStringLiteral("orders.parquet"));
    const QString csv = documents.filePath(QStringLiteral("orders.csv"));
    writeFiles(parquet.toStdString(), csv.toStdString(), rows);

    TCCZelmora facade;
    std::optional<ImportBenchWorkspace> bench(std::in_place, facade, documents.path());
    void *workspace = bench->service();
    if (!workspace)
        return 1;

    std::vector<double> ours, theirs;
    double best = -1, csvBest = -1, longestStill = 0, preview = -1;
    long grownKb = 0;
    for (int turn = 0; turn < turns; ++turn) {
        ImportRun parquetRun, csvRun;
        const auto runParquet = [&] {
            parquetRun = importThroughService(facade, workspace, parquet, QStringLiteral("Parquet %1").arg(turn + 1));
        };
        const auto runCsv = [&] {
            csvRun = importThroughService(facade, workspace, csv, QStringLiteral("CSV %1").arg(turn + 1));
        };
        if (turn % 2 == 0)
            runParquet(), runCsv();
        else
            runCsv(), runParquet();
        if (!parquetRun.ok || !csvRun.ok) {
            std::fprintf(stderr, "the %s import failed\n", parquetRun.ok ? "CSV" : "Parquet");
            return 1;
        }
        const double previewSeconds = previewThroughService(facade, workspace, parquet);
        ours.push_back(parquetRun.seconds);
        theirs.push_back(csvRun.seconds);
        std::printf("turn %d: Parquet import %.2f s, CSV import %.2f s, memory %+ld KiB, progress still at most %.2f s, "
                    "preview %.3f s\n",
                    turn + 1, parquetRun.seconds, csvRun.seconds, parquetRun.grownKb, parquetRun.longestStill,
                    previewSeconds);
        std::fflush(stdout);
        best = best < 0 ? parquetRun.seconds : std::min(best, parquetRun.seconds);
        csvBest = csvBest < 0 ? csvRun.seconds : std::min(csvBest, csvRun.seconds);
        grownKb = std::max(grownKb, parquetRun.grownKb);
        longestStill = std::max(longestStill, parquetRun.longestStill);
        preview = preview < 0 ? previewSeconds : std::max(preview, previewSeconds);
        bench->removeImportedDatabases();
    }
    bench.reset();

    std::printf("files: %ld rows, 5 columns, Parquet %.1f MB, CSV %.1f MB; best Parquet import %.2f s (%.0f rows/s), "
                "CSV %.2f s\n",
                rows, double(QFileInfo(parquet).size()) / 1e6, double(QFileInfo(csv).size()) / 1e6, best,
                double(rows) / best, csvBest);
    std::printf("ratio Parquet import / CSV import: %.2f (goal <= 1.00)\n", medianRatio(ours, theirs));
    std::printf("Parquet import memory: peak growth %.1f MB (goal <= 64 MB)\n", double(grownKb) / 1024.0);
    std::printf("Parquet import progress: advanced at least every %.2f s (goal <= 1.00)\n", longestStill);
    std::printf("Parquet preview of 100 rows: %.3f s (goal <= 0.50)\n", preview);
    return 0;
}
