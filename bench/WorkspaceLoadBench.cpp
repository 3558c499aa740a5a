// Opening and saving large workspaces through libkor, as the program does.
//
// The sample-shaped workspace: the sample workspace's objects copied with
// fresh ids until the file has the size asked for (about 20 MB: thousands of
// data sources, charts and dashboards that refer to each other), against the
// goals of 1 s to open and 5 times the file in memory.
//
// The worst workspace: a file as large as a workspace may be, made of the
// smallest objects the format has (empty objects in a dashboard page's
// object list, each one an object of the workspace), against the goals of
// 1.5 s to open and 6 times the file in memory.
//
// Each is opened in a new workspace service and the sample-shaped one saved
// again; the memory is what the opened workspace keeps. The worst one is not
// saved: a save writes every property of every object, set or not, and for
// millions of empty objects that text is some 75 times the file (about
// 2.5 GB of disk), far past the size a workspace may be.
//
//   workspace_load_bench [megabytes] [runs] [worst megabytes]   (default 20, 3, 32)
#include "BenchSupport.h"
#include "CCZelmora.h"
#include "libkor.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The sample's objects repeated with their ids made unique per copy, so
// that every chart and dashboard of a copy refers to the objects of its own
// copy. The sample's parameter is kept once.
bool writeLargeWorkspace(const QString &samplePath, const QString &path, qint64 bytes, int &copies)
{
    QFile sample(samplePath);
    if (!sample.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = sample.readAll();
    const qsizetype objectsAt = text.indexOf("\"objects\"");
    const qsizetype open = text.indexOf('[', objectsAt);
    const qsizetype close = text.lastIndexOf(']');
    if (objectsAt < 0 || open < 0 || close <= open)
        return false;
    QString objects = QString::fromUtf8(text.mid(open + 1, close - open - 1)).trimmed();
    // The parameter (the last object of the sample) would clash by name.
    static const QRegularExpression parameterStart(QStringLiteral("\\{\\s*\"kind\":\\s*\"parameter\""));
    const qsizetype parameter = objects.lastIndexOf(parameterStart);
    const QString withoutParameter = parameter > 0 ? objects.left(parameter).trimmed().chopped(1) : objects;
    static const QRegularExpression idStart(
        QStringLiteral("[0-9a-f]{8}(?=-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})"));

    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write(text.left(open + 1));
    out.write(objects.toUtf8());
    copies = 1;
    while (out.size() < bytes) {
        QString copy = withoutParameter;
        // The first group of every id carries the copy's number.
        copy.replace(idStart, QStringLiteral("%1").arg(copies, 8, 16, QLatin1Char('0')));
        out.write(",\n");
        out.write(copy.toUtf8());
        ++copies;
    }
    out.write(text.mid(close));
    return true;
}

// One dashboard with one page whose object list holds the empty objects;
// bytes is at most the largest file a workspace may be.
bool writeWorstWorkspace(const QString &path, qint64 bytes, qint64 &objects)
{
    static const QByteArray head = "{\"format\":\"Zelmora BI workspace\",\"formatVersion\":1,"
                                   "\"objects\":[{\"kind\":\"dashboard\",\"pages\":[{\"objects\":[";
    static const QByteArray tail = "]}]}]}\n";
    const qint64 room = bytes - head.size() - tail.size() + 1; // the first item has no comma
    objects = std::max<qint64>(1, room / 3);
    QByteArray items;
    items.reserve(objects * 3);
    items.append("{}");
    for (qint64 item = 1; item < objects; ++item)
        items.append(",{}");
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(head) == head.size() &&
           out.write(items) == items.size() && out.write(tail) == tail.size();
}

struct Measured {
    double open = -1;
    double save = -1;
    long memoryKb = 0;
};

// The best open (and save, when asked) of runs, each of a fresh copy of the
// file, and the most memory an opened workspace kept; false with a line on
// stderr when one did not open.
bool measure(TCCZelmora &facade, void *project, const QString &path, int runs, bool save, Measured &best)
{
    for (int run = 0; run < runs; ++run) {
        // A file of its own per run: a workspace file is opened once at a time.
        const QString runPath = path.chopped(4) + QStringLiteral(" %1.zbi").arg(run + 1);
        if (!QFile::copy(path, runPath)) {
            std::fprintf(stderr, "the workspace could not be copied\n");
            return false;
        }
        void *service = facade.createFormService(libkorInterface::FormTypeChartsWorkspace);
        facade.setFormServiceUsingHolder(service, project);
        facade.openFormService(service);
        const long before = currentRssKb();
        QElapsedTimer timer;
        timer.start();
        facade.designFormPrepareExternalFileSource(service, runPath, project);
        if (!facade.designFormFetch(service)) {
            std::fprintf(stderr, "the workspace did not open\n");
            return false;
        }
        const double opened = timer.nsecsElapsed() / 1e9;
        const long grown = currentRssKb() - before;
        timer.restart();
        // Every member is written, so a file made by hand in the sample's
        // short form can save to text past the largest file that opens: the
        // save is refused then, and the open is still measured.
        const bool savedWell = save && facade.designFormSave(service, false) == 0;
        if (save && !savedWell)
            std::printf("run %d: the save was refused (its text would not open again)\n", run + 1);
        const double saved = savedWell ? timer.nsecsElapsed() / 1e9 : -1;
        if (savedWell)
            std::printf("run %d: open %.3f s, save %.3f s, memory %+ld KiB\n", run + 1, opened, saved, grown);
        else
            std::printf("run %d: open %.3f s, memory %+ld KiB\n", run + 1, opened, grown);
        std::fflush(stdout); // a long run shows each line as it ends
        best.open = best.open < 0 ? opened : std::min(best.open, opened);
        if (saved >= 0)
            best.save = best.save < 0 ? saved : std::min(best.save, saved);
        best.memoryKb = std::max(best.memoryKb, grown);
        facade.closeFormService(service);
        facade.deleteFormService(service);
        QFile::remove(runPath);
    }
    return true;
}

void printMeasured(const char *name, const Measured &best, qint64 fileBytes, double openGoal, double memoryGoal)
{
    std::printf("%s open: %.3f s (goal <= %.2f)\n", name, best.open, openGoal);
    if (best.save >= 0)
        std::printf("%s save: %.3f s\n", name, best.save);
    std::printf("%s memory / file size: %.2f (goal <= %.2f)\n", name,
                double(best.memoryKb) * 1024.0 / double(fileBytes), memoryGoal);
}

} // namespace

int main(int argc, char **argv)
{
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 20;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const long worstMegabytes = argc > 3 ? std::max(1L, std::min(32L, std::atol(argv[3]))) : 32;

    QTemporaryDir documents;
    TCCZelmora facade;
    if (!startBenchContext(facade, documents.path()))
        return 1;
    void *project = benchLocalProject(facade);
    const QString samplePath = documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.zbi"));
    const QString path = documents.filePath(QStringLiteral("Large.zbi"));
    int copies = 0;
    if (!writeLargeWorkspace(samplePath, path, qint64(megabytes) << 20, copies)) {
        std::fprintf(stderr, "the sample workspace could not be read from %s\n", qPrintable(samplePath));
        return 1;
    }
    const QString worstPath = documents.filePath(QStringLiteral("Worst.zbi"));
    qint64 objects = 0;
    if (!writeWorstWorkspace(worstPath, qint64(worstMegabytes) << 20, objects)) {
        std::fprintf(stderr, "the worst workspace could not be written\n");
        return 1;
    }

    const qint64 fileBytes = QFile(path).size();
    std::printf("sample-shaped workspace: %.1f MB, %d copies of the sample's objects\n",
                double(fileBytes) / (1 << 20), copies);
    std::fflush(stdout);
    Measured sampleShaped;
    if (!measure(facade, project, path, runs, true, sampleShaped))
        return 1;
    const qint64 worstBytes = QFile(worstPath).size();
    std::printf("worst workspace: %.1f MB, %lld empty objects on a dashboard's page\n",
                double(worstBytes) / (1 << 20), static_cast<long long>(objects));
    std::fflush(stdout);
    Measured worst;
    if (!measure(facade, project, worstPath, runs, false, worst))
        return 1;
    printMeasured("sample-shaped workspace", sampleShaped, fileBytes, 1.0, 5.0);
    printMeasured("worst workspace", worst, worstBytes, 1.5, 6.0);
    kor::contextDestroy(facade.FCCHandle);
    UnloadLibkor();
    return 0;
}
