#include "ZelmoraThreadCenter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#endif
#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

TZelmoraThreadCenter *ThreadCenter = nullptr;

namespace {

// One event per entry appended to the queued list / the synchronized list.
QEvent::Type QueuedEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType(QEvent::User + 1725));
    return type;
}

QEvent::Type SynchronizedEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType(QEvent::User + 1726));
    return type;
}

quint32 CurrentOsThreadId()
{
#if defined(Q_OS_LINUX)
    return quint32(::gettid());
#elif defined(Q_OS_WIN)
    return quint32(::GetCurrentThreadId());
#else
    return quint32(quintptr(QThread::currentThreadId()));
#endif
}

QString ExceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

void WarnError(const QString &message)
{
    qWarning("%s", qUtf8Printable(message));
}

// The thread the centre makes for a procedure without arguments.
class TZelmoraProcThread final : public TZelmoraCenterThread
{
public:
    explicit TZelmoraProcThread(TZelmoraThreadProc AProc) : FProc(std::move(AProc)) {}

protected:
    void Execute() override
    {
        if (FProc)
            FProc();
    }

private:
    TZelmoraThreadProc FProc;
};

// True once the thread has wholly ended. QThread::isFinished() is already true
// while the thread is still emitting 'finished' (and waiting for the centre's
// termination handling); deleting it then would wait for it forever. A
// thread of the centre's own has also said that its procedure is done, which
// hands what the procedure left over to the thread that frees it.
bool HasEnded(QThread *thread)
{
    if (!thread->isFinished() || !thread->wait(QDeadlineTimer(0)))
        return false;
    const auto *own = dynamic_cast<const TZelmoraCenterThread *>(thread);
    return !own || own->HasRun();
}

// Filled inside the new thread as it starts, before run(). The standard
// semaphore hands the id over where the race detector sees it.
struct TStartState
{
    std::binary_semaphore Started{0};
    quint32 Id = 0;
};

} // namespace

// The hidden main-thread object that serves both lists.
class TZelmoraThreadCenterWindow final : public QObject
{
public:
    explicit TZelmoraThreadCenterWindow(TZelmoraThreadCenter *center) : FCenter(center) {}

    bool event(QEvent *e) override { return FCenter->MsgHandler(e) || QObject::event(e); }

private:
    TZelmoraThreadCenter *FCenter;
};

// ---- threads ---------------------------------------------------------------

void TZelmoraCenterThread::run()
{
    // Said last, whichever way Execute ends: everything the thread did
    // happens before the main thread reads its error or frees it.
    struct TRanMark
    {
        std::atomic<bool> &Ran;
        ~TRanMark() { Ran.store(true, std::memory_order_release); }
    } ranMark{FRan};
    try {
        Execute();
#if defined(__GLIBCXX__)
    } catch (abi::__forced_unwind &) {
        throw; // thread cancellation must go on unwinding
#endif
    } catch (...) {
        FError = ExceptionMessage(std::current_exception());
        FFailed = true;
    }
}

bool TZelmoraCenterThread::HasRun() const
{
    return FRan.load(std::memory_order_acquire);
}

bool TZelmoraCenterThread::TakeError(QString &message)
{
    if (!HasRun() || !FFailed)
        return false;
    FFailed = false;
    message = std::exchange(FError, QString());
    return true;
}

TZelmoraAnonymousThread1::TZelmoraAnonymousThread1(TZelmoraThreadProc1 AProc, void *A1)
    : FProc(std::move(AProc)), F1(A1)
{
}

void TZelmoraAnonymousThread1::Execute()
{
    if (FProc)
        FProc(F1);
}

TZelmoraAnonymousThread2::TZelmoraAnonymousThread2(TZelmoraThreadProc2 AProc, void *A1, void *A2)
    : FProc(std::move(AProc)), F1(A1), F2(A2)
{
}

void TZelmoraAnonymousThread2::Execute()
{
    if (FProc)
        FProc(F1, F2);
}

TZelmoraAnonymousThread3::TZelmoraAnonymousThread3(TZelmoraThreadProc3 AProc, void *A1, void *A2, void *A3)
    : FProc(std::move(AProc)), F1(A1), F2(A2), F3(A3)
{
}

void TZelmoraAnonymousThread3::Execute()
{
    if (FProc)
        FProc(F1, F2, F3);
}

// ---- the centre ------------------------------------------------------------

TZelmoraThreadCenter::TZelmoraThreadCenter()
    : FMainThread(QThread::currentThread()), FQueuedEvent(QueuedEventType()),
      FSynchronizedEvent(SynchronizedEventType()), FMsgHandlerHandle(new TZelmoraThreadCenterWindow(this))
{
    Q_ASSERT(!QCoreApplication::instance() || QCoreApplication::instance()->thread() == FMainThread);
}

TZelmoraThreadCenter::~TZelmoraThreadCenter()
{
    // The hidden object goes first, taking its posted events with it, so that
    // entries still in the lists never run. Nothing serves a waiting
    // Synchronize caller any more: release it instead of leaving it blocked.
    std::deque<TZelmoraThreadProc> dropped;
    {
        const std::lock_guard lock(FQueueListMutex);
        delete std::exchange(FMsgHandlerHandle, nullptr);
        for (PSyncRequest request : FSynchronizedList)
            request->FinishedEvent.release();
        FSynchronizedList.clear();
        dropped.swap(FQueuedList);
    }
    dropped.clear(); // released without running, outside the lock

    const std::lock_guard lock(FThreadListMutex);
    FDestroying = true;
    for (auto it = FThreadList.keyBegin(); it != FThreadList.keyEnd(); ++it)
        disconnect(*it, &QThread::finished, this, &TZelmoraThreadCenter::ThreadTerminate);
    WaitThreadsTerminate();
    for (auto it = FThreadList.keyBegin(); it != FThreadList.keyEnd(); ++it) {
        QThread *thread = *it;
        if (!HasEnded(thread))
            continue; // still running: left alone, never freed
        ReportThreadError(thread);
        delete thread;
    }
    FThreadList.clear();
}

quint32 TZelmoraThreadCenter::StartThread(TZelmoraThreadProc ThreadProc)
{
    return RegisterAndStart(new TZelmoraProcThread(std::move(ThreadProc)), {}, false);
}

quint32 TZelmoraThreadCenter::StartThread(TZelmoraThreadProc1 ThreadProc, void *A1)
{
    return RegisterAndStart(new TZelmoraAnonymousThread1(std::move(ThreadProc), A1), {}, false);
}

quint32 TZelmoraThreadCenter::StartThread(TZelmoraThreadProc2 ThreadProc, void *A1, void *A2)
{
    return RegisterAndStart(new TZelmoraAnonymousThread2(std::move(ThreadProc), A1, A2), {}, false);
}

quint32 TZelmoraThreadCenter::StartThread(TZelmoraThreadProc3 ThreadProc, void *A1, void *A2, void *A3)
{
    return RegisterAndStart(new TZelmoraAnonymousThread3(std::move(ThreadProc), A1, A2, A3), {}, false);
}

quint32 TZelmoraThreadCenter::StartThread(QThread *Thread, TZelmoraThreadTerminateHandler OnTerminate)
{
    return RegisterAndStart(Thread, std::move(OnTerminate), true);
}

quint32 TZelmoraThreadCenter::RegisterAndStart(QThread *Thread, TZelmoraThreadTerminateHandler Remembered,
                                               bool Adopted)
{
    // The centre frees its threads on the main thread; an object made here on a
    // worker thread would otherwise belong to a thread that may be gone by then.
    if (Thread->thread() == QThread::currentThread() && Thread->thread() != FMainThread)
        Thread->moveToThread(FMainThread);

    // Termination handling runs on the main thread while the ending thread
    // waits, before the thread counts as finished.
    connect(Thread, &QThread::finished, this, &TZelmoraThreadCenter::ThreadTerminate,
            Qt::BlockingQueuedConnection);
    // No automatic freeing: the centre frees the thread itself.
    disconnect(Thread, &QThread::finished, Thread, &QObject::deleteLater);

    {
        const std::lock_guard lock(FThreadListMutex);
        FThreadList.insert(Thread, std::move(Remembered));
    }

    const auto state = std::make_shared<TStartState>();
    const auto startedConnection = connect(
        Thread, &QThread::started, Thread,
        [state] {
            state->Id = CurrentOsThreadId();
            state->Started.release();
        },
        Qt::DirectConnection);
    Thread->start(ThreadPriority());

    // A failed start leaves the thread neither running nor finished. Should a
    // thread that is already ending ever read as neither, it has passed
    // 'started', which the tryAcquire below tells.
    bool started = false;
    if (!Thread->isRunning() && !Thread->isFinished()) {
        started = state->Started.try_acquire();
        if (!started) {
            disconnect(startedConnection);
            {
                const std::lock_guard lock(FThreadListMutex);
                FThreadList.remove(Thread);
            }
            disconnect(Thread, &QThread::finished, this, &TZelmoraThreadCenter::ThreadTerminate);
            if (!Adopted)
                delete Thread;
            throw std::runtime_error("Thread creation error");
        }
    }
    if (!started)
        state->Started.acquire();
    disconnect(startedConnection);
    return state->Id;
}

void TZelmoraThreadCenter::Queue(TZelmoraThreadProc AThreadProc)
{
    const std::lock_guard lock(FQueueListMutex);
    if (!FMsgHandlerHandle)
        return; // the centre is going away: nothing would run it
    FQueuedList.push_back(std::move(AThreadProc));
    QCoreApplication::postEvent(FMsgHandlerHandle, FQueuedEvent.clone());
}

void TZelmoraThreadCenter::Synchronize(const TZelmoraThreadProc &AThreadProc)
{
    if (QThread::currentThread() == FMainThread) {
        // Never posts and never waits, so it cannot block against itself.
        if (AThreadProc)
            AThreadProc();
        return;
    }
    TSyncRequest request(&AThreadProc);
    {
        const std::lock_guard lock(FQueueListMutex);
        if (!FMsgHandlerHandle)
            return; // the centre is going away: nothing would serve the request
        FSynchronizedList.push_back(&request);
        QCoreApplication::postEvent(FMsgHandlerHandle, FSynchronizedEvent.clone());
    }
    request.FinishedEvent.acquire();
}

bool TZelmoraThreadCenter::MsgHandler(QEvent *Event)
{
    // The event was made on the posting thread under the lists' lock; its
    // kind is read under the same lock, which orders the two where the race
    // detector sees it (Qt's own queue hands it over out of its sight).
    QEvent::Type type = QEvent::None;
    {
        const std::lock_guard lock(FQueueListMutex);
        type = Event->type();
    }
    if (type == QueuedEventType()) {
        TZelmoraThreadProc proc;
        {
            const std::lock_guard lock(FQueueListMutex);
            if (!FQueuedList.empty()) {
                proc = std::move(FQueuedList.front());
                FQueuedList.pop_front();
            }
        }
        if (proc)
            RunReportingErrors(proc);
        return true;
    }
    if (type == SynchronizedEventType()) {
        PSyncRequest request = nullptr;
        {
            const std::lock_guard lock(FQueueListMutex);
            if (!FSynchronizedList.empty()) {
                request = FSynchronizedList.front();
                FSynchronizedList.pop_front();
            }
        }
        if (request) {
            std::exception_ptr error;
            try {
                if (*request->ThreadProc)
                    (*request->ThreadProc)();
            } catch (...) {
                error = std::current_exception();
            }
            // The waiter is released in every case; the request is gone after this.
            request->FinishedEvent.release();
            if (error)
                ReportError(ExceptionMessage(error));
        }
        return true;
    }
    return false;
}

void TZelmoraThreadCenter::ThreadTerminate()
{
    auto *senderThread = qobject_cast<QThread *>(sender());
    if (!senderThread)
        return;
    const std::lock_guard lock(FThreadListMutex);
    if (FDestroying)
        return;
    const auto found = FThreadList.constFind(senderThread);
    if (found != FThreadList.constEnd() && *found) {
        const TZelmoraThreadTerminateHandler handler = *found;
        RunReportingErrors([&] { handler(senderThread); });
    }
    ReportThreadError(senderThread);

    // The sender is not finished yet, so it stays registered until a later
    // termination or the destructor frees it.
    QList<QThread *> finished;
    for (auto it = FThreadList.keyBegin(); it != FThreadList.keyEnd(); ++it)
        if (HasEnded(*it))
            finished.append(*it);
    for (QThread *thread : finished) {
        FThreadList.remove(thread);
        ReportThreadError(thread);
        delete thread;
    }
}

qsizetype TZelmoraThreadCenter::RunningThreadCount()
{
    const std::lock_guard lock(FThreadListMutex);
    qsizetype running = 0;
    for (auto it = FThreadList.keyBegin(); it != FThreadList.keyEnd(); ++it)
        if (!HasEnded(*it))
            ++running;
    return running;
}

void TZelmoraThreadCenter::WaitThreadsTerminate()
{
    {
        const std::lock_guard lock(FThreadListMutex);
        for (auto it = FThreadList.keyBegin(); it != FThreadList.keyEnd(); ++it)
            (*it)->requestInterruption();
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Threads started meanwhile are counted too.
        const qsizetype running = RunningThreadCount();
        if (running == 0)
            return;
        const qint64 left = WaitTimeout() - waited.elapsed();
        if (left <= 0) {
            qWarning("TZelmoraThreadCenter: %lld thread(s) still running after waiting %d ms",
                     static_cast<long long>(running), WaitTimeout());
            return;
        }
        // Serves the hidden object (threads blocked in Synchronize go on) and
        // the termination handling of ending threads; the sleep after it gives
        // the threads it released the time to end before the next count.
        QCoreApplication::processEvents();
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(50, left)));
    }
}

bool TZelmoraThreadCenter::StopRequested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

void TZelmoraThreadCenter::SetThreadPriority(QThread::Priority Priority)
{
    FThreadPriority = int(Priority);
}

QThread::Priority TZelmoraThreadCenter::ThreadPriority() const
{
    return QThread::Priority(FThreadPriority.load());
}

void TZelmoraThreadCenter::SetWaitTimeout(int Milliseconds)
{
    FWaitTimeout = Milliseconds;
}

int TZelmoraThreadCenter::WaitTimeout() const
{
    return FWaitTimeout;
}

void TZelmoraThreadCenter::SetThreadErrorHandler(TZelmoraThreadErrorHandler Handler)
{
    FThreadErrorHandler = std::move(Handler);
}

void TZelmoraThreadCenter::RunReportingErrors(const std::function<void()> &Proc)
{
    try {
        Proc();
    } catch (...) {
        ReportError(ExceptionMessage(std::current_exception()));
    }
}

void TZelmoraThreadCenter::ReportThreadError(QThread *Thread)
{
    QString message;
    if (auto *own = dynamic_cast<TZelmoraCenterThread *>(Thread); own && own->TakeError(message))
        ReportError(message);
}

void TZelmoraThreadCenter::ReportError(const QString &Message)
{
    if (FThreadErrorHandler)
        FThreadErrorHandler(Message);
    else
        WarnError(Message);
}
