/*
 * Drives the running program from inside its own event loop. WhenModal starts a chain of short
 * timers that looks for a dialog and answers it from the dialog's loop, while WaitUntil keeps
 * events flowing until a condition holds. Report collects the steps and failures, and beginning a
 * step also ends the dialog watches left over from the step before.
 */
#include "RoadDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <cstdio>

namespace road {

namespace {

// A new step ends the watches of the steps before it.
int watchGeneration = 0;

// Class names of the watched dialogs that came up; a name stays until ModalWasShown takes it out.
QSet<QString> &shownModals()
{
    static QSet<QString> shown;
    return shown;
}

// Looks for the dialog every few milliseconds; the answer runs from the
// dialog's own loop, so the action that opened it is still waiting.
void pollForModal(const QString &className, std::function<void(QWidget *)> answer, QElapsedTimer started,
                  int milliseconds, bool required, int generation)
{
    // An outdated watch ends silently, even a required one.
    if (generation != watchGeneration)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    // The class name must match exactly; a derived dialog with its own meta-object is passed over.
    if (modal && modal->isVisible() && QString::fromLatin1(modal->metaObject()->className()) == className) {
        shownModals().insert(className);
        QPointer<QWidget> dialog = modal;
        // Let the dialog finish showing before it is answered.
        QTimer::singleShot(50, [dialog, answer] {
            if (dialog)
                answer(dialog);
        });
        return;
    }
    if (started.elapsed() > milliseconds) {
        if (required)
            Report::Instance().Fail(QStringLiteral("no %1 came up").arg(className), __FILE__, __LINE__);
        return;
    }
    QTimer::singleShot(20, [className, answer, started, milliseconds, required, generation] {
        pollForModal(className, answer, started, milliseconds, required, generation);
    });
}

} // namespace

bool WaitUntil(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return done();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void WhenModal(const char *className, const std::function<void(QWidget *dialog)> &answer, int milliseconds,
               bool required)
{
    QElapsedTimer started;
    // The time runs from this call, so it includes the work before the dialog opens.
    started.start();
    const QString name = QString::fromLatin1(className);
    const int generation = watchGeneration;
    QTimer::singleShot(0, [name, answer, started, milliseconds, required, generation] {
        pollForModal(name, answer, started, milliseconds, required, generation);
    });
}

// Asking clears the record: a second call answers false until the dialog comes up again.
bool ModalWasShown(const char *className) { return shownModals().remove(QString::fromLatin1(className)); }

Report &Report::Instance()
{
    static Report report;
    return report;
}

void Report::Step(const QString &name)
{
    // A watch keeps the number it was made under, so WhenModal has to be called after Step.
    ++watchGeneration;
    FStep = name;
    FLines << QStringLiteral("step: ") + name;
    std::fprintf(stderr, "road: %s\n", qPrintable(name));
}

void Report::Fail(const QString &what, const char *file, int line)
{
    const QString text = QStringLiteral("%1 (%2:%3, step \"%4\")").arg(what, QString::fromLatin1(file)).arg(line).arg(FStep);
    FFailures << text;
    // The parent test searches the report for the word FAILED.
    FLines << QStringLiteral("FAILED: ") + text;
    std::fprintf(stderr, "road: FAILED %s\n", qPrintable(text));
}

void Report::Write(const QString &path) const
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((FLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

void Screenshot(QWidget *window, const QString &name)
{
    static int number = 0;
    const QString folder = qEnvironmentVariable("ZELMORA_ROAD_SHOTS");
    if (!window || folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString file = QStringLiteral("%1/%2-%3.png").arg(folder).arg(++number, 2, 10, QLatin1Char('0')).arg(name);
    window->grab().save(file);
}

} // namespace road
