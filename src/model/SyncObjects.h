// TEvent: a signal that threads can wait for. An automatic-reset event is
// reset again by the wait that it ends; a manual-reset one stays signalled
// until ResetEvent.
#pragma once

#include <QMutex>
#include <QWaitCondition>

class TEvent {
public:
    TEvent(bool manualReset, bool initialState);
    TEvent(const TEvent &) = delete;
    TEvent &operator=(const TEvent &) = delete;

    void SetEvent();
    void ResetEvent();
    // True when the event is or becomes signalled within timeoutMs (0: do
    // not wait).
    bool WaitFor(int timeoutMs);

private:
    QMutex FLock;
    QWaitCondition FSignalled;
    const bool FManualReset;
    bool FState;
};
