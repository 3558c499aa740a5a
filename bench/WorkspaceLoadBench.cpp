// Opening and saving a large workspace through libkor, as the program does:
// the sample workspace's objects copied with fresh ids until the file has
// the size asked for (about 20 MB: thousands of data sources, charts and
// dashboards that refer to each other), then opened in a new workspace
// service and saved again. Reports the times and the memory the opened
// workspace takes, against the goals of 1 s to open and 5 times the file.
//
//   workspace_load_bench [megabytes] [runs]      (default 20, 3)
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

} // namespace

int main(int argc, char **argv)
{
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 20;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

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
    const qint64 fileBytes = QFile(path).size();

    double bestOpen = -1, bestSave = -1;
    long memoryKb = 0;
    for (int run = 0; run < runs; ++run) {
        // A file of its own per run: a workspace file is opened once at a time.
        const QString runPath = documents.filePath(QStringLiteral("Large %1.zbi").arg(run + 1));
        if (!QFile::copy(path, runPath)) {
            std::fprintf(stderr, "the workspace could not be copied\n");
            return 1;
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
            return 1;
        }
        const double opened = timer.nsecsElapsed() / 1e9;
        const long grown = currentRssKb() - before;
        timer.restart();
        if (facade.designFormSave(service, false) != 0) {
            std::fprintf(stderr, "the workspace was not saved\n");
            return 1;
        }
        const double saved = timer.nsecsElapsed() / 1e9;
        std::printf("run %d: open %.3f s, save %.3f s, memory %+ld KiB\n", run + 1, opened, saved, grown);
        bestOpen = bestOpen < 0 ? opened : std::min(bestOpen, opened);
        bestSave = bestSave < 0 ? saved : std::min(bestSave, saved);
        memoryKb = std::max(memoryKb, grown);
        facade.closeFormService(service);
        facade.deleteFormService(service);
    }
    const double memoryRatio = double(memoryKb) * 1024.0 / double(fileBytes);
    std::printf("file %.1f MB, %d copies of the sample's objects\nopen: %.3f s (goal <= 1.00)\nsave: %.3f s\n"
                "memory / file size: %.2f (goal <= 5.00)\n",
                double(fileBytes) / (1 << 20), copies, bestOpen, bestSave, memoryRatio);
    kor::contextDestroy(facade.FCCHandle);
    UnloadLibkor();
    return 0;
}
