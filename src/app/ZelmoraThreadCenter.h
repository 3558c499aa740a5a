#pragma once

// The one place where the application starts background work and the one road
// by which background work reaches the main thread.
//
// Every request gets its own operating-system thread (no pool, no limit). The
// centre owns every thread it starts and frees finished threads itself. Work
// for the main thread goes through two lists of its own, served by a hidden
// main-thread object that receives one posted event per entry:
//   Queue        appends a procedure and returns at once;
//   Synchronize  appends a request and blocks until the main thread has run it
//                (on the main thread itself it runs the procedure directly).
// Both lists are served first in, first out, one entry per event, and no
// procedure ever runs under a lock, so a procedure may itself call Queue,
// Synchronize or StartThread. A main thread that blocks without dispatching
// events stalls every thread that calls Synchronize.
//
// Errors: a C++ exception that escapes a procedure never crosses the event
// loop. What escapes a thread the centre made, a queued procedure, a
// synchronous request or an adopted thread's own termination handler is
// reported on the main thread through the thread-error handler (by default a
// qWarning line with the message). The waiting side of Synchronize is released
// in every case and never learns whether the procedure failed.
//
// Thread ids: StartThread returns the operating-system id of the new thread.
// On Linux that is the kernel thread id (gettid), on Windows the Win32 thread
// id; both are read inside the new thread as it starts, before run(), and
// StartThread waits for that moment. Other systems get the native thread handle
// cut to 32 bits.

#include <QHash>
#include <QObject>
#include <QEvent>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <semaphore>

using TZelmoraThreadProc = std::function<void()>;
using TZelmoraThreadProc1 = std::function<void(void *)>;
using TZelmoraThreadProc2 = std::function<void(void *, void *)>;
using TZelmoraThreadProc3 = std::function<void(void *, void *, void *)>;
// The termination handler an adopted thread had of its own; called with the
// thread on the main thread when the thread ends.
using TZelmoraThreadTerminateHandler = std::function<void(QThread *)>;
using TZelmoraThreadErrorHandler = std::function<void(const QString &message)>;

// Base of the threads the centre makes: run() calls Execute once and keeps the
// message of an error that escapes it, for the centre to report on the main
// thread when the thread ends.
class TZelmoraCenterThread : public QThread
{
public:
    // Main thread, once the thread has ended: true and the message when an error
    // escaped Execute and has not been taken yet.
    bool TakeError(QString &message);
    // Any thread: true once run() is over, Execute done or failed. Read
    // before the thread is freed, it orders everything the thread did
    // before the freeing.
    bool HasRun() const;

protected:
    virtual void Execute() = 0;

private:
    void run() final;

    std::atomic<bool> FRan{false};
    bool FFailed = false;
    QString FError;
};

// Threads that carry a procedure with untyped pointer arguments. Created not
// started; Execute calls the procedure with the arguments in order.
class TZelmoraAnonymousThread1 : public TZelmoraCenterThread
{
public:
    TZelmoraAnonymousThread1(TZelmoraThreadProc1 AProc, void *A1);

protected:
    void Execute() override;

private:
    TZelmoraThreadProc1 FProc;
    void *F1;
};

class TZelmoraAnonymousThread2 : public TZelmoraCenterThread
{
public:
    TZelmoraAnonymousThread2(TZelmoraThreadProc2 AProc, void *A1, void *A2);

protected:
    void Execute() override;

private:
    TZelmoraThreadProc2 FProc;
    void *F1;
    void *F2;
};

class TZelmoraAnonymousThread3 : public TZelmoraCenterThread
{
public:
    TZelmoraAnonymousThread3(TZelmoraThreadProc3 AProc, void *A1, void *A2, void *A3);

protected:
    void Execute() override;

private:
    TZelmoraThreadProc3 FProc;
    void *F1;
    void *F2;
    void *F3;
};

// One synchronous request. It lives in the waiting caller's frame; the list
// holds only its address.
struct TSyncRequest
{
    explicit TSyncRequest(const TZelmoraThreadProc *AThreadProc) : ThreadProc(AThreadProc) {}

    const TZelmoraThreadProc *ThreadProc;
    // Released once, when the main thread is done with the request. The
    // standard semaphore and mutexes below synchronise through atomics the
    // race detector sees; Qt's wait inside the uninstrumented Qt library,
    // where it would take the hand-over for a race.
    std::binary_semaphore FinishedEvent{0};
};
using PSyncRequest = TSyncRequest *;

class TZelmoraThreadCenter : public QObject
{
public:
    // Must run on the main thread: the hidden object that serves the lists
    // belongs to the thread that creates it.
    TZelmoraThreadCenter();

    // Main thread only. In order: the hidden object goes, so entries still in the
    // lists never run (a caller still waiting in Synchronize is released without
    // its procedure running); threads' termination handling is cleared (remembered
    // handlers of adopted threads are not called); WaitThreadsTerminate; every
    // registered thread that has ended is freed. A thread still running after the
    // wait's time-out is left alone and never freed: deleting a running QThread
    // would bring the process down.
    ~TZelmoraThreadCenter() override;

    // Any thread. Each runs its procedure in a new thread at ThreadPriority() and
    // returns the thread's operating-system id. When the system cannot create the
    // thread, std::runtime_error reaches the caller and nothing stays registered.
    quint32 StartThread(TZelmoraThreadProc ThreadProc);
    quint32 StartThread(TZelmoraThreadProc1 ThreadProc, void *A1);
    quint32 StartThread(TZelmoraThreadProc2 ThreadProc, void *A1, void *A2);
    quint32 StartThread(TZelmoraThreadProc3 ThreadProc, void *A1, void *A2, void *A3);
    // Adopts a thread that the caller created and has not started; the centre
    // owns it from now on. Its automatic freeing (finished connected to its own
    // deleteLater) is switched off. OnTerminate stands for the thread's own
    // termination handler: it runs first, on the main thread, with the thread.
    // Errors escaping the adopted thread's run() are its own business.
    quint32 StartThread(QThread *Thread, TZelmoraThreadTerminateHandler OnTerminate = {});

    // Any thread. Runs the procedure later on the main thread; never waits.
    void Queue(TZelmoraThreadProc AThreadProc);
    // Any thread. Runs the procedure on the main thread and returns when it has
    // run; on the main thread it runs at once. An empty procedure does nothing.
    void Synchronize(const TZelmoraThreadProc &AThreadProc);

    // Main thread only. Asks every registered thread to stop, then polls every
    // 50 ms while serving main-thread events until none is running. Gives up after
    // WaitTimeout(), reporting in one warning how many threads are still running;
    // those stay registered.
    void WaitThreadsTerminate();

    // For procedures that can stop early: true when the running thread was asked
    // to stop.
    static bool StopRequested();
    // The registered threads still running: zero once every piece of work
    // started so far has ended.
    qsizetype RunningThreadCount();

    // Priority of every thread started from now on; normal by default.
    void SetThreadPriority(QThread::Priority Priority);
    QThread::Priority ThreadPriority() const;

    // Bound of WaitThreadsTerminate in milliseconds; 30 s by default.
    void SetWaitTimeout(int Milliseconds);
    int WaitTimeout() const;

    // Main thread. Receives the message of every error reported by the centre,
    // on the main thread. An empty handler restores the default qWarning line.
    void SetThreadErrorHandler(TZelmoraThreadErrorHandler Handler);

private:
    friend class TZelmoraThreadCenterWindow;

    // The hidden object's event handler: true for the centre's two event types.
    bool MsgHandler(QEvent *Event);
    // Connected to every registered thread's finished signal; runs on the main
    // thread while the ending thread waits.
    void ThreadTerminate();

    quint32 RegisterAndStart(QThread *Thread, TZelmoraThreadTerminateHandler Remembered, bool Adopted);
    void RunReportingErrors(const std::function<void()> &Proc);
    void ReportThreadError(QThread *Thread);
    void ReportError(const QString &Message);

    QThread *FMainThread;
    // The events posted for the two lists are copies of these, made by Qt's
    // own clone(): Qt then makes, hands over and frees each posted event
    // itself, and the application's event filters that read one on the
    // main thread read memory whose hand-over the race detector sees as
    // Qt's (an event made here on a worker thread would look written by
    // that thread and read by the main thread with nothing between).
    const QEvent FQueuedEvent;
    const QEvent FSynchronizedEvent;
    QHash<QThread *, TZelmoraThreadTerminateHandler> FThreadList;
    std::recursive_mutex FThreadListMutex;
    std::recursive_mutex FQueueListMutex;
    std::deque<TZelmoraThreadProc> FQueuedList;
    std::deque<PSyncRequest> FSynchronizedList;
    QObject *FMsgHandlerHandle; // null once the centre is being destroyed
    bool FDestroying = false;
    std::atomic<int> FThreadPriority{int(QThread::NormalPriority)};
    std::atomic<int> FWaitTimeout{30000};
    TZelmoraThreadErrorHandler FThreadErrorHandler;
};

// The one centre of the run; start-up creates it and shut-down frees it.
extern TZelmoraThreadCenter *ThreadCenter;
