// Runs the event loop until a condition holds or the time is up, for tests
// that wait on work a window hands to a background thread.
#pragma once

#include "SchedulerWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// The condition's last answer.
inline bool WaitForCondition(const std::function<bool()> &condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return condition();
}

// The condition's last answer, after the event loop ran until it held or
// this thread had runnableMs of time it could run: on a busy machine the
// scheduler keeps the thread off for much of the wall time, and what the
// test waits for comes that much later. The wall time is capped at capMs.
inline bool WaitForConditionRunnable(const std::function<bool()> &condition, int runnableMs, int capMs = 20000)
{
    const RunnableClock clock;
    while (!condition() && clock.runnableMs() < runnableMs && clock.wallMs() < capMs) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return condition();
}
