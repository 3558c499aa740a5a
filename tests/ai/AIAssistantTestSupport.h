// What the AI assistant window tests share: waiting on the event loop for
// the core library's answers, and the thread and notification centres those
// answers come back through.
#pragma once

#include "CONotificationCenter.h"
#include "ZelmoraThreadCenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

namespace aiassistanttest {

// Runs the event loop until ACondition holds or the time is up; its last
// answer.
inline bool WaitFor(const std::function<bool()> &ACondition, int AMilliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < AMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (ACondition())
            return true;
    }
    return ACondition();
}

// Makes the thread centre and the notification centre of the core library
// behind ACoreHandle.
inline void StartCentres(void *ACoreHandle)
{
    ThreadCenter = new TZelmoraThreadCenter;
    NotificationCenter = new TCONotificationCenter(ACoreHandle);
}

// Lets the running threads end, then frees both centres.
inline void StopCentres()
{
    ThreadCenter->WaitThreadsTerminate();
    delete NotificationCenter;
    NotificationCenter = nullptr;
    delete ThreadCenter;
    ThreadCenter = nullptr;
}

} // namespace aiassistanttest
