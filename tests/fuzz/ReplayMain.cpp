// Feeds every file of each target's corpus to the target, once, in the
// ordinary build: an input that once crashed a reader, hung it or broke a
// round trip stays in the corpus and so can never come back unnoticed.
//
//   fuzz_replay CORPUS_FOLDER            every target, tests/fuzz/corpus
//   fuzz_replay CORPUS_FOLDER NAME       one target
//   fuzz_replay --input NAME FILE...     chosen files through one target
//
// The program fails when a target has no corpus, a check fails, an input
// takes longer than the replay's limit, or the process dies (the input being
// read is named first).
#include "FuzzRegistry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace zelmora::fuzz;

namespace {

// An unoptimised build without the fuzzer is several times slower than the
// fuzzer's own; an input the fuzzer passed in 2 s stays far below this.
constexpr qint64 ReplayLimitMs = 10000;

void sayWhichInputDied(int signal)
{
    const char *path = currentInput();
    const char head[] = "fuzz_replay: the process died reading ";
    ssize_t ignored = write(STDERR_FILENO, head, sizeof head - 1);
    ignored = write(STDERR_FILENO, path, std::strlen(path));
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool replayFile(const Target &target, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", target.name.c_str(), qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QByteArray pathText = path.toLocal8Bit();
    currentInput() = pathText.constData();
    if (std::size_t(bytes.size()) > target.maxBytes) {
        std::fprintf(stderr, "%s: %s is larger than the target's %zu bytes\n", target.name.c_str(),
                     pathText.constData(), target.maxBytes);
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    const int failuresBefore = failureCount();
    target.function(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    const qint64 took = clock.elapsed();
    currentInput() = "";
    if (took > ReplayLimitMs) {
        std::fprintf(stderr, "%s: %s took %lld ms\n", target.name.c_str(), pathText.constData(), took);
        return false;
    }
    return failureCount() == failuresBefore;
}

const Target *findTarget(const QString &name)
{
    for (const Target &target : targets()) {
        if (QString::fromStdString(target.name) == name)
            return &target;
    }
    std::fprintf(stderr, "fuzz_replay: no target is named %s\n", qPrintable(name));
    return nullptr;
}

int replayCorpus(const Target &target, const QDir &corpusRoot)
{
    const QDir folder(corpusRoot.filePath(QString::fromStdString(target.name)));
    QStringList files = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "%s: no corpus in %s\n", target.name.c_str(), qPrintable(folder.path()));
        return 1;
    }
    int failed = 0;
    QElapsedTimer clock;
    clock.start();
    for (const QString &file : files) {
        if (!replayFile(target, folder.filePath(file)))
            ++failed;
    }
    std::printf("%-28s %5lld inputs %7lld ms %s\n", target.name.c_str(), qlonglong(files.size()),
                clock.elapsed(), failed ? "FAILED" : "ok");
    return failed;
}

} // namespace

int main(int argc, char **argv)
{
    prepareProcess();
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, sayWhichInputDied);
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    std::sort(targets().begin(), targets().end(),
              [](const Target &a, const Target &b) { return a.name < b.name; });

    if (arguments.size() >= 3 && arguments.first() == QLatin1String("--input")) {
        const Target *target = findTarget(arguments.at(1));
        if (!target)
            return 2;
        int failed = 0;
        for (const QString &path : arguments.mid(2))
            failed += replayFile(*target, path) ? 0 : 1;
        return failed ? 1 : 0;
    }
    if (arguments.isEmpty() || arguments.size() > 2) {
        std::fprintf(stderr, "usage: fuzz_replay CORPUS_FOLDER [TARGET] | --input TARGET FILE...\n");
        return 2;
    }
    const QDir corpusRoot(arguments.first());
    int failed = 0;
    if (arguments.size() == 2) {
        const Target *target = findTarget(arguments.at(1));
        if (!target)
            return 2;
        failed = replayCorpus(*target, corpusRoot);
    } else {
        for (const Target &target : targets())
            failed += replayCorpus(target, corpusRoot);
    }
    if (failed)
        std::fprintf(stderr, "fuzz_replay: %d input(s) failed\n", failed);
    return failed ? 1 : 0;
}
