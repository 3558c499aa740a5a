/*
 * Implements the event as a flag guarded by a mutex, with a wait condition to wake the threads
 * that wait for it.
 */
#include "SyncObjects.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

TEvent::TEvent(bool manualReset, bool initialState) : FManualReset(manualReset), FState(initialState) {}

void TEvent::SetEvent()
{
    QMutexLocker locker(&FLock);
    FState = true;
    if (FManualReset)
        FSignalled.wakeAll();
    else
        FSignalled.wakeOne();
}

void TEvent::ResetEvent()
{
    QMutexLocker locker(&FLock);
    FState = false;
}

bool TEvent::WaitFor(int timeoutMs)
{
    QMutexLocker locker(&FLock);
    // Fixed once before the loop, so repeated wakeups do not extend the total wait.
    const QDeadlineTimer deadline(timeoutMs);
    // A wakeup proves nothing by itself: another waiter may already have taken an automatic-reset
    // signal, so the flag is tested again.
    while (!FState) {
        if (!FSignalled.wait(&FLock, deadline))
            break;
    }
    if (!FState)
        return false;
    if (!FManualReset)
        FState = false;
    return true;
}
