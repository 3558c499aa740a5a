// What the road's script uses to act as a user inside the running program:
// waiting while the program works, answering the modal dialog that an
// action opens, recording what was not as expected, and pictures of the
// windows. Everything runs on the main thread, inside the program's own
// message loop.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace road {

// Runs the event loop until done() or the time is up; whether done().
bool WaitUntil(const std::function<bool()> &done, int milliseconds = 30000);

// Answers the next modal dialog of class T once it is up: answer runs inside
// the dialog's own loop. Call it before the action that opens the dialog;
// the watch ends with the step.
// A dialog that does not come within the time is recorded as a failure.
// Without required, a dialog that does not come is no failure.
void WhenModal(const char *className, const std::function<void(QWidget *dialog)> &answer,
               int milliseconds = 30000, bool required = true);
template <class T>
void WhenModal(const std::function<void(T *dialog)> &answer, int milliseconds = 30000, bool required = true)
{
    WhenModal(T::staticMetaObject.className(),
              [answer](QWidget *dialog) { answer(static_cast<T *>(dialog)); }, milliseconds, required);
}
// Whether a modal dialog of that class was shown since the last call.
bool ModalWasShown(const char *className);

// The record of the run.
class Report {
public:
    static Report &Instance();
    void Step(const QString &name);
    void Fail(const QString &what, const char *file, int line);
    bool Failed() const { return !FFailures.isEmpty(); }
    QStringList Failures() const { return FFailures; }
    QString CurrentStep() const { return FStep; }
    // Writes the steps and failures to a file, one a line.
    void Write(const QString &path) const;

private:
    QString FStep;
    QStringList FLines;
    QStringList FFailures;
};

// A picture of the window, named by order and the step.
void Screenshot(QWidget *window, const QString &name);

} // namespace road

// A check that records its failure and lets the road go on.
#define ROAD_CHECK(condition, message)                                                                        \
    do {                                                                                                       \
        if (!(condition))                                                                                      \
            ::road::Report::Instance().Fail(QStringLiteral("%1: %2").arg(QStringLiteral(#condition), message), \
                                            __FILE__, __LINE__);                                               \
    } while (false)
// A check the rest of the road depends on: on failure the road ends.
#define ROAD_REQUIRE(condition, message)                                                                       \
    do {                                                                                                       \
        if (!(condition)) {                                                                                    \
            ::road::Report::Instance().Fail(QStringLiteral("%1: %2").arg(QStringLiteral(#condition), message), \
                                            __FILE__, __LINE__);                                               \
            return false;                                                                                      \
        }                                                                                                      \
    } while (false)
