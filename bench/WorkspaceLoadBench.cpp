// Opening and saving workspaces of every shape the limits allow through
// libkor, as the program does, each against its goals.
//
// - The sample-shaped workspace: the sample workspace's objects copied with
//   fresh ids until the file has the size asked for (about 20 MB: thousands
//   of data sources, charts and dashboards that refer to each other): open
//   within 1 s, at no more than 5 times the file in memory.
// - The most empty objects the object limit allows, on a dashboard's page:
//   open within 2 s and 512 MB of peak growth.
// - A file as large as a workspace may be of such empty objects, past the
//   object limit: refused within 2 s and 512 MB.
// - A file as large as a workspace may be whose chart holds, in a member
//   this version does not know, arrays nested 250 deep: open within 2 s and
//   512 MB.
// - A workspace that grew through use: the sample's objects, parameters
//   included, copied to about 8,400, 16,800 and 33,600 objects: 4 times
//   the objects within 4.5 times the time, and the largest within 3 s.
//
// Each that opens is saved and opened again: the saved file is at most 1.1
// times the one opened, and saving the reopened workspace gives the same
// text. Memory: the peak while opening over what the process had before.
//
//   workspace_load_bench [megabytes] [runs] [worst megabytes] [shape]   (default 20, 3, 32)
//
// shape (sample, empty, over, deep or copied) measures that shape alone,
// to look into one.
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

// The largest count of objects a workspace file may hold.
constexpr qint64 ObjectLimit = 1000000;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// The sample's objects repeated until the file has bytes (or holds objects
// objects), their ids made unique per copy, so that every chart and
// dashboard of a copy refers to the objects of its own copy. The parameter
// is copied with a name of its own, or, with withParameter false, kept
// once. The number of objects in total goes to count.
bool writeCopies(const QByteArray &text, const QString &path, qint64 bytes, qint64 objects, bool withParameter,
                 qint64 &count)
{
    const qsizetype objectsAt = text.indexOf("\"objects\"");
    const qsizetype open = text.indexOf('[', objectsAt);
    const qsizetype close = text.lastIndexOf(']');
    if (objectsAt < 0 || open < 0 || close <= open)
        return false;
    const QString all = QString::fromUtf8(text.mid(open + 1, close - open - 1)).trimmed();
    static const QRegularExpression kindStart(QStringLiteral("\\{\\s*\"kind\":\\s*\""));
    static const QRegularExpression parameterStart(QStringLiteral("\\{\\s*\"kind\":\\s*\"parameter\""));
    const qsizetype parameter = all.lastIndexOf(parameterStart);
    const QString copied = withParameter || parameter <= 0 ? all : all.left(parameter).trimmed().chopped(1);
    // Top-level objects only: those of a dashboard's page name their kind
    // too, and custom fields, but each of those follows a '[' or ',' inside.
    qint64 perCopy = 0;
    {
        int depth = 0;
        bool inString = false;
        for (qsizetype i = 0; i < copied.size(); ++i) {
            const QChar c = copied[i];
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                if (depth++ == 0 && c == '{')
                    ++perCopy;
            } else if (c == '}' || c == ']') {
                --depth;
            }
        }
    }
    const qint64 fixed = withParameter || parameter <= 0 ? 0 : 1;
    static const QRegularExpression idStart(
        QStringLiteral("[0-9a-f]{8}(?=-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})"));
    static const QRegularExpression year(QStringLiteral("(\"kind\":\\s*\"parameter\",.*?\"name\":\\s*\")Year\""));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write(text.left(open + 1));
    out.write(all.toUtf8());
    count = perCopy + fixed;
    for (int copies = 1; (bytes > 0 && out.size() < bytes) || (objects > 0 && count + perCopy <= objects);
         ++copies) {
        QString copy = copied;
        // The first group of every id carries the copy's number.
        copy.replace(idStart, QStringLiteral("%1").arg(copies, 8, 16, QLatin1Char('0')));
        if (withParameter)
            copy.replace(year, QStringLiteral("\\1Year %1\"").arg(copies));
        out.write(",\n");
        out.write(copy.toUtf8());
        count += perCopy;
    }
    out.write(text.mid(close));
    return true;
}

// One dashboard with one page whose object list holds count empty objects.
QByteArray emptyObjects(qint64 count)
{
    static const QByteArray head = "{\"format\":\"Zelmora BI workspace\",\"formatVersion\":1,\"id\":\"w\","
                                   "\"objects\":[{\"kind\":\"dashboard\",\"id\":\"d\",\"pages\":[{\"objects\":[";
    static const QByteArray tail = "]}]}]}\n";
    QByteArray items;
    items.reserve(count * 3 + head.size() + tail.size());
    items.append(head);
    for (qint64 item = 0; item < count; ++item)
        items.append(item ? ",{}" : "{}");
    items.append(tail);
    return items;
}

// A chart whose member of a later version holds arrays nested 250 deep,
// as many as bytes has room for.
QByteArray deepNesting(qint64 bytes)
{
    static const QByteArray head = "{\"format\":\"Zelmora BI workspace\",\"formatVersion\":1,\"id\":\"w\","
                                   "\"objects\":[{\"kind\":\"chart\",\"id\":\"c\",\"name\":\"Deep\",\"later\":[";
    static const QByteArray tail = "]}]}\n";
    const QByteArray nesting = QByteArray(250, '[') + QByteArray(250, ']');
    QByteArray text = head;
    text.reserve(bytes);
    for (bool first = true; text.size() + nesting.size() + 1 + tail.size() <= bytes; first = false)
        text.append(first ? QByteArray() : QByteArray(",")).append(nesting);
    return text + tail;
}

struct Measured {
    bool opened = false;
    double open = -1;     // the best of the runs, seconds
    long peakKb = 0;      // the most of the runs
    long keptKb = 0;      // the most of the runs
    double savedRatio = -1;
    bool same = false;    // saving the reopened workspace gave the same text
};

void *newService(TCCZelmora &facade, void *project)
{
    void *service = facade.createFormService(libkorInterface::FormTypeChartsWorkspace);
    facade.setFormServiceUsingHolder(service, project);
    facade.openFormService(service);
    return service;
}

void dropService(TCCZelmora &facade, void *service)
{
    facade.closeFormService(service);
    facade.deleteFormService(service);
}

// Opens a fresh copy of the file runs times; the first run that opens is
// saved and opened again.
Measured measure(TCCZelmora &facade, void *project, const QString &path, int runs, bool roundTrip)
{
    Measured best;
    const qint64 fileBytes = QFile(path).size();
    for (int run = 0; run < runs; ++run) {
        // A file of its own per run: a workspace file is opened once at a time.
        const QString runPath = path.chopped(4) + QStringLiteral(" %1.zbi").arg(run + 1);
        QFile::remove(runPath);
        if (!QFile::copy(path, runPath))
            return best;
        void *service = newService(facade, project);
        const long before = currentRssKb();
        resetPeakRss();
        QElapsedTimer timer;
        timer.start();
        facade.designFormPrepareExternalFileSource(service, runPath, project);
        const bool opened = facade.designFormFetch(service);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const long peak = peakRssKb() - before;
        const long kept = currentRssKb() - before;
        std::printf("  run %d: %s in %.3f s, peak %+ld KiB, kept %+ld KiB\n", run + 1,
                    opened ? "opened" : "refused", seconds, peak, kept);
        std::fflush(stdout);
        best.opened = opened;
        best.open = best.open < 0 ? seconds : std::min(best.open, seconds);
        best.peakKb = std::max(best.peakKb, peak);
        best.keptKb = std::max(best.keptKb, kept);
        if (opened && roundTrip && run == 0) {
            if (facade.designFormSave(service, false) == 0) {
                const QByteArray saved = bytesOf(runPath);
                best.savedRatio = double(saved.size()) / double(fileBytes);
                void *again = newService(facade, project);
                facade.designFormPrepareExternalFileSource(again, runPath, project);
                if (facade.designFormFetch(again) && facade.designFormSave(again, false) == 0)
                    best.same = bytesOf(runPath) == saved;
                dropService(facade, again);
            } else {
                std::printf("  the save was refused\n");
            }
        }
        dropService(facade, service);
        QFile::remove(runPath);
    }
    return best;
}

void printLines(const char *name, const Measured &m, bool shouldOpen, double openGoal, long peakGoalMb,
                double memoryGoal, qint64 fileBytes)
{
    std::printf("%s %s: %.3f s (goal <= %.2f)%s\n", name, shouldOpen ? "open" : "refusal", m.open, openGoal,
                m.opened == shouldOpen ? "" : shouldOpen ? " NOT OPENED" : " NOT REFUSED");
    std::printf("%s peak memory growth: %.0f MB (goal <= %ld)\n", name, m.peakKb / 1024.0, peakGoalMb);
    if (memoryGoal > 0)
        std::printf("%s memory / file size: %.2f (goal <= %.2f)\n", name, double(m.keptKb) * 1024.0 / double(fileBytes),
                    memoryGoal);
    if (shouldOpen && m.savedRatio >= 0) {
        std::printf("%s saved / opened size: %.2f (goal <= 1.10)\n", name, m.savedRatio);
        std::printf("%s reopened saves the same: %s (goal: yes)\n", name, m.same ? "yes" : "no");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 20;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const long worstMegabytes = argc > 3 ? std::max(1L, std::min(32L, std::atol(argv[3]))) : 32;
    // The quick run's shapes are scaled with the worst file.
    const double scale = double(worstMegabytes) / 32.0;
    const std::string only = argc > 4 ? argv[4] : "";
    const auto measures = [&](const char *shape) { return only.empty() || only == shape; };

    QTemporaryDir documents;
    TCCZelmora facade;
    if (!startBenchContext(facade, documents.path()))
        return 1;
    void *project = benchLocalProject(facade);
    const QString samplePath = documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.zbi"));
    const QByteArray sample = bytesOf(samplePath);
    if (sample.isEmpty()) {
        std::fprintf(stderr, "the sample workspace could not be read from %s\n", qPrintable(samplePath));
        return 1;
    }

    // The sample-shaped workspace.
    const QString path = documents.filePath(QStringLiteral("Large.zbi"));
    qint64 sampleObjects = 0;
    if (!writeCopies(sample, path, qint64(megabytes) << 20, 0, false, sampleObjects))
        return 1;
    const qint64 fileBytes = QFile(path).size();
    std::printf("sample-shaped workspace: %.1f MB, %lld objects\n", double(fileBytes) / (1 << 20),
                static_cast<long long>(sampleObjects));
    const Measured sampleShaped = measures("sample") ? measure(facade, project, path, runs, true) : Measured();

    // Empty objects: the most the limit allows, and a file as large as a
    // workspace may be of them.
    const qint64 allowed = qint64(double(ObjectLimit) * scale) - 3; // the document, the dashboard, its page
    const QString allowedPath = documents.filePath(QStringLiteral("Allowed.zbi"));
    writeBytes(allowedPath, emptyObjects(allowed));
    std::printf("empty objects within the limit: %.1f MB, %lld empty objects\n",
                double(QFile(allowedPath).size()) / (1 << 20), static_cast<long long>(allowed));
    const Measured allowedEmpty = measures("empty") ? measure(facade, project, allowedPath, runs, true) : Measured();

    // As many as a file as large as a workspace may be holds, and past the
    // limit however small the run.
    const qint64 over = std::max(((qint64(worstMegabytes) << 20) - 200) / 3, ObjectLimit + 1000);
    const QString overPath = documents.filePath(QStringLiteral("Over.zbi"));
    writeBytes(overPath, emptyObjects(over));
    std::printf("empty objects past the limit: %.1f MB, %lld empty objects\n", double(QFile(overPath).size()) / (1 << 20),
                static_cast<long long>(over));
    const Measured overEmpty = measures("over") ? measure(facade, project, overPath, runs, false) : Measured();

    const QString deepPath = documents.filePath(QStringLiteral("Deep.zbi"));
    writeBytes(deepPath, deepNesting((qint64(worstMegabytes) << 20) - 1));
    const qint64 deepBytes = QFile(deepPath).size();
    std::printf("deep nesting: %.1f MB of arrays nested 250 deep in an unknown member\n",
                double(deepBytes) / (1 << 20));
    const Measured deep = measures("deep") ? measure(facade, project, deepPath, runs, true) : Measured();

    // A workspace that grew through use, copied from the sample as this
    // version writes it.
    const QString compactPath = documents.filePath(QStringLiteral("Compact.zbi"));
    QFile::copy(samplePath, compactPath);
    {
        void *service = newService(facade, project);
        facade.designFormPrepareExternalFileSource(service, compactPath, project);
        if (!facade.designFormFetch(service) || facade.designFormSave(service, false) != 0)
            return 1;
        dropService(facade, service);
    }
    const QByteArray compact = bytesOf(compactPath);
    const qint64 grownCounts[] = {qint64(8400 * scale), qint64(16800 * scale), qint64(33600 * scale)};
    double grownTimes[3] = {};
    qint64 grownObjects[3] = {};
    Measured grown[3];
    for (int i = 0; i < 3; ++i) {
        const QString grownPath = documents.filePath(QStringLiteral("Grown %1.zbi").arg(i));
        writeCopies(compact, grownPath, 0, grownCounts[i], true, grownObjects[i]);
        std::printf("copied objects: %lld objects, %.1f MB\n", static_cast<long long>(grownObjects[i]),
                    double(QFile(grownPath).size()) / (1 << 20));
        if (measures("copied"))
            grown[i] = measure(facade, project, grownPath, runs, i == 2);
        grownTimes[i] = grown[i].open;
    }

    std::printf("\n");
    if (measures("sample"))
        printLines("sample-shaped workspace", sampleShaped, true, 1.0, 512, 5.0, fileBytes);
    if (measures("empty"))
        printLines("empty objects within the limit", allowedEmpty, true, 2.0, 512, 0, 0);
    if (measures("over"))
        printLines("empty objects past the limit", overEmpty, false, 2.0, 512, 0, 0);
    if (measures("deep"))
        printLines("deep nesting", deep, true, 2.0, 512, 0, 0);
    if (measures("copied")) {
        for (int i = 0; i < 3; ++i) {
            const std::string name = "copied objects (" + std::to_string(grownObjects[i]) + ")";
            printLines(name.c_str(), grown[i], true, i == 2 ? 3.0 : 2.0, 512, 0, 0);
        }
        std::printf("copied objects growth: %.2f times the objects in %.2f times the time (goal <= 4.50)\n",
                    double(grownObjects[2]) / double(grownObjects[0]), grownTimes[2] / grownTimes[0]);
    }
    kor::contextDestroy(facade.FCCHandle);
    UnloadLibkor();
    return 0;
}
