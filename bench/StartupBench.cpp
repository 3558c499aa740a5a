// Starts the program offscreen, with a home folder of its own where the
// first run was already passed, and measures the time until its main window
// is first painted; a bare Qt Widgets main window is started the same way
// as the yardstick. A preloaded probe (StartupProbe.cpp) reports the paint
// and ends the process. Each side starts once unmeasured (caches, the
// program's first folders), then the sides take turns; the medians are
// reported with their ratio. The goal is the program's own median: its
// window painted within 0.3 s.
//
//   startup_bench program bare-window [runs]      (default 10)
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

double now()
{
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    return double(at.tv_sec) + at.tv_nsec / 1e9;
}

// The settings of a user who went through the welcome wizard already.
bool writePassedFirstRun(const QString &home)
{
    const QString key = home + QStringLiteral("/.config/Zelmora Plotforge/registry/Software/Brevandt/ZelmoraPlotforge");
    if (!QDir().mkpath(key))
        return false;
    QFile values(key + QStringLiteral("/%values.json"));
    if (!values.open(QIODevice::WriteOnly))
        return false;
    values.write(R"({"values":[)"
                 R"({"name":"AlreadyShowZelmoraPlotforgeV2WelcomeScreen","type":"dword","data":1},)"
                 R"({"name":"AlreadyShowZelmoraPlotforgeV2WelcomeScreen2","type":"dword","data":1}]})");
    return values.flush();
}

struct Side {
    std::string program;
    QString home;
};

// Seconds from the start until the main window is painted, or -1.
double startOnce(const Side &side, const std::string &probe, const QString &tmp)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    std::vector<std::string> settings = {
        "HOME=" + side.home.toStdString(),
        "TMPDIR=" + tmp.toStdString(), // the single-instance socket too
        "XDG_RUNTIME_DIR=" + tmp.toStdString(),
        "QT_QPA_PLATFORM=offscreen",
        "LD_PRELOAD=" + probe,
        "ZELMORA_PROBE_FD=" + std::to_string(pipeFds[1]),
    };
    std::vector<char *> environment;
    const auto replaced = [](const char *entry) {
        for (const char *name : {"HOME=", "TMPDIR=", "XDG_", "QT_QPA_PLATFORM=", "LD_PRELOAD=", "ZELMORA_"})
            if (std::string(entry).rfind(name, 0) == 0)
                return true;
        return false;
    };
    for (char **entry = environ; *entry; ++entry)
        if (!replaced(*entry))
            environment.push_back(*entry);
    for (std::string &entry : settings)
        environment.push_back(entry.data());
    environment.push_back(nullptr);

    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        char *arguments[] = {const_cast<char *>(side.program.c_str()), nullptr};
        execve(side.program.c_str(), arguments, environment.data());
        _exit(127);
    }
    close(pipeFds[1]);
    double seconds = -1;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    char line[16];
    if (child > 0 && poll(&waiting, 1, 60000) == 1 && read(pipeFds[0], line, sizeof line) > 0)
        seconds = now() - start;
    close(pipeFds[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench program bare-window [runs]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    const std::string probe =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteDir().filePath(QStringLiteral("libstartup_probe.so")).toStdString();
    QTemporaryDir folder;
    const QString tmp = folder.filePath(QStringLiteral("tmp"));
    Side program{QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath().toStdString(),
                 folder.filePath(QStringLiteral("program-home"))};
    Side bare{QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath().toStdString(),
              folder.filePath(QStringLiteral("bare-home"))};
    if (!folder.isValid() || !QDir().mkpath(tmp) || !QFile::setPermissions(tmp, QFileDevice::ReadOwner |
                                                                                  QFileDevice::WriteOwner |
                                                                                  QFileDevice::ExeOwner) ||
        !writePassedFirstRun(program.home) || !QDir().mkpath(bare.home)) {
        std::fprintf(stderr, "startup_bench: the home folders could not be made\n");
        return 1;
    }
    if (startOnce(program, probe, tmp) < 0 || startOnce(bare, probe, tmp) < 0) {
        std::fprintf(stderr, "startup_bench: a side showed no main window within 60 s\n");
        return 1;
    }
    std::vector<double> programTimes, bareTimes;
    for (int run = 0; run < runs; ++run) {
        const double ours = startOnce(program, probe, tmp);
        const double theirs = startOnce(bare, probe, tmp);
        if (ours < 0 || theirs < 0) {
            std::fprintf(stderr, "startup_bench: a side showed no main window within 60 s\n");
            return 1;
        }
        programTimes.push_back(ours);
        bareTimes.push_back(theirs);
    }
    const double ours = median(programTimes);
    const double theirs = median(bareTimes);
    std::printf("starts: %d a side, offscreen, own home folder, first run passed\n", runs);
    std::printf("bare Qt Widgets window: median %.3f s, best %.3f s\n", theirs,
                *std::min_element(bareTimes.begin(), bareTimes.end()));
    std::printf("program main window:    median %.3f s, best %.3f s\n", ours,
                *std::min_element(programTimes.begin(), programTimes.end()));
    std::printf("ratio start-up / bare window: %.2f\n", ours / theirs);
    std::printf("start-up: first paint of the main window, median %.3f s (goal <= 0.30 s)\n", ours);
    return 0;
}
