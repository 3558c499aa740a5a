/*
 * Drives a thread centre with real threads and checks where, when and in what order the procedures
 * given to it run. The main thread acts as dispatcher: PumpUntil serves its events while waiting,
 * whereas SpinUntil holds them back so that work can pile up first. The fixture builds a fresh
 * centre for each test and records the errors it reports. Tests share locals with their threads by
 * reference, so a thread must be past its last use of them before the test returns. Tests that
 * need a thread to hang block it on a semaphore and release it themselves.
 */
#include "ZelmoraThreadCenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#endif

namespace {

// The main thread is taken to be the one the application object lives in, so that object must
// exist before a test calls this.
bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// True once the thread has wholly ended (isFinished() is already true while it
// still emits 'finished').
bool Ended(QThread *thread)
{
    // An expired deadline makes wait() answer at once instead of blocking, so this can be polled.
    // It fails while the thread is still delivering 'finished'.
    return thread->isFinished() && thread->wait(QDeadlineTimer(0));
}

// Serves main-thread events until done() holds or the guard runs out.
bool PumpUntil(const std::function<bool()> &done, int guardMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns without serving
    // a single event.
    while (!done() && timer.elapsed() < guardMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    // Asked once more, so a condition that came true in the last pass still counts after the guard
    // ran out. It follows that done() must be free of side effects.
    return done();
}

// Waits without serving events (so nothing queued can run meanwhile).
bool SpinUntil(const std::function<bool()> &done, int guardMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    // No events are served here, so done() can only come true through another thread; the
    // conditions passed in read atomics for that reason.
    while (!done() && timer.elapsed() < guardMs)
        QThread::msleep(1);
    return done();
}

// Collects warnings while it lives, instead of printing them.
class WarningCapture
{
public:
    // The Qt message handler is one setting for the whole process. The previous one is kept and
    // put back by the destructor, so a capture must not outlive the scope that needs it.
    WarningCapture() { previous = qInstallMessageHandler(&WarningCapture::handle); }
    ~WarningCapture() { qInstallMessageHandler(previous); }
    static QStringList &lines()
    {
        // The handler is a plain function without an object, hence a static list. It outlives the
        // capture and the constructor does not empty it, so a test that reads it clears it first.
        static QStringList captured;
        return captured;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            lines().append(message);
    }
    QtMessageHandler previous;
};

// The error handler captures the fixture, so the centre must not be able to call it once the
// fixture's members are going away.
class ThreadCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        center = std::make_unique<TZelmoraThreadCenter>();
        center->SetThreadErrorHandler([this](const QString &message) {
            errors.append(message);
            // Once false this stays false, so a single report from a wrong thread is still visible
            // at the end of a test with several cases.
            errorsOnMainThread = errorsOnMainThread && OnMainThread();
        });
    }
    // Destroyed here and not with the members: those go in reverse order of declaration, so errors
    // would be gone before the centre, whose destructor may still wait for threads. For a test
    // that already reset the centre this does nothing.
    void TearDown() override { center.reset(); }

    std::unique_ptr<TZelmoraThreadCenter> center;
    QStringList errors;
    bool errorsOnMainThread = true;
};

TEST_F(ThreadCenterTest, QueueOnMainThreadRunsAtNextDispatchAfterEarlierEntries)
{
    QStringList order;
    center->Queue([&] {
        order << "first";
        // Queued while the first entry runs, when "second" is already waiting, so it has to come
        // third.
        center->Queue([&] { order << "queued from inside"; });
    });
    center->Queue([&] { order << "second"; });
    // Even on the main thread Queue only stores the procedure; nothing has run before events are
    // served.
    EXPECT_TRUE(order.isEmpty());

    ASSERT_TRUE(PumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QStringList{"first", "second", "queued from inside"}));
}

TEST_F(ThreadCenterTest, SynchronizeOnMainThreadRunsAtOnceWithoutPosting)
{
    int calls = 0;
    // No events are served before the check, so the count of 1 can only come from a direct call
    // inside Synchronize.
    center->Synchronize([&] { ++calls; });
    EXPECT_EQ(calls, 1);

    // An empty procedure must be accepted. Serving events afterwards shows that neither call left
    // something behind: the count stays 1.
    center->Synchronize(TZelmoraThreadProc{});
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST_F(ThreadCenterTest, ProceduresQueuedFromOneThreadRunInOrder)
{
    constexpr int Count = 40;
    std::vector<int> order;
    std::atomic<bool> allQueued{false};
    center->StartThread([&] {
        // The index is captured by value because the loop has moved on by the time the procedure
        // runs; the rest is captured by reference and outlives the wait below.
        for (int i = 0; i < Count; ++i)
            center->Queue([&, i] {
                EXPECT_TRUE(OnMainThread());
                // The vector needs no lock, since it is touched only by procedures on the main
                // thread and by the test itself.
                order.push_back(i);
                // When entry 0 runs, entries 1 to 39 are already queued, so -1 must land behind
                // them, as the 41st element.
                if (i == 0)
                    center->Queue([&] { order.push_back(-1); });
            });
        allQueued = true;
    });
    // Everything is queued before the main thread dispatches anything.
    ASSERT_TRUE(SpinUntil([&] { return allQueued.load(); }));
    ASSERT_TRUE(PumpUntil([&] { return order.size() == Count + 1; }));

    std::vector<int> expected;
    for (int i = 0; i < Count; ++i)
        expected.push_back(i);
    expected.push_back(-1);
    EXPECT_EQ(order, expected);
}

TEST_F(ThreadCenterTest, SynchronizeFromThreadRunsOnMainThreadAndAlwaysReleasesTheWaiter)
{
    // The body runs inside Synchronize; reported is what the error handler must have received
    // afterwards, an empty list when the body returns normally.
    struct Case
    {
        const char *name;
        std::function<void()> body;
        QStringList reported;
    };
    const Case cases[] = {
        {"returns", [] {}, {}},
        {"throws std::exception", [] { throw std::runtime_error("connection lost"); }, {"connection lost"}},
        {"throws something else", [] { throw 42; }, {"Unknown exception"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and would otherwise carry the previous case's message
        // into this one.
        errors.clear();
        std::atomic<bool> returned{false};
        bool ranOnMain = false;
        bool waiterBlocked = false;
        center->StartThread([&] {
            center->Synchronize([&] {
                ranOnMain = OnMainThread();
                // As long as the procedure runs, Synchronize must not have returned in the thread,
                // so the flag set after it is still false here.
                waiterBlocked = !returned;
                c.body();
            });
            // Reached only if Synchronize returns normally. An exception passed on to the waiting
            // thread would skip this line and let the pump below time out.
            returned = true;
        });
        // The main thread has to serve events here, because the procedure runs on it; merely
        // sleeping would leave both sides waiting.
        ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));
        EXPECT_TRUE(ranOnMain);
        EXPECT_TRUE(waiterBlocked);
        EXPECT_EQ(errors, c.reported);
    }
    EXPECT_TRUE(errorsOnMainThread);
}

TEST_F(ThreadCenterTest, ErrorEscapingAThreadIsReportedOnTheMainThread)
{
    struct Case
    {
        const char *name;
        std::function<void(TZelmoraThreadCenter &)> start;
        QString reported;
    };
    // Static, so that the lambda in the table can name it without a capture and its address stays
    // valid for however long the thread runs.
    static int argument = 0;
    const Case cases[] = {
        {"no arguments", [](TZelmoraThreadCenter &tc) { tc.StartThread([] { throw std::runtime_error("disk full"); }); },
         "disk full"},
        {"two pointers",
         [](TZelmoraThreadCenter &tc) { tc.StartThread([](void *, void *) { throw 7; }, &argument, &argument); },
         "Unknown exception"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        c.start(*center);
        // The throw happens in the started thread, but the message arrives through main-thread
        // dispatch, so events are served until it is there.
        ASSERT_TRUE(PumpUntil([&] { return !errors.isEmpty(); }));
        EXPECT_EQ(errors, QStringList{c.reported});
    }
    EXPECT_TRUE(errorsOnMainThread);
}

TEST_F(ThreadCenterTest, LastEndedThreadStaysRegisteredUntilTheNextEndsOrTheCentreGoes)
{
    // QPointer turns null when the thread object is deleted, which is how this test observes the
    // moment of freeing.
    QPointer<QThread> first = QThread::create([] {});
    // Automatic freeing set by the creator; the centre must switch it off.
    QObject::connect(first, &QThread::finished, first, &QObject::deleteLater);
    bool firstHandlerRan = false;
    center->StartThread(first, [&](QThread *sender) {
        firstHandlerRan = true;
        EXPECT_TRUE(OnMainThread());
        EXPECT_EQ(sender, first.data());
        // The handler is called while the thread is still in its finishing step: isFinished() may
        // hold already, but the wait with no time left must fail.
        EXPECT_FALSE(Ended(sender));
    });
    // The null test comes first so that a thread freed too early ends the wait and is caught by
    // the assertion below, instead of being dereferenced.
    ASSERT_TRUE(PumpUntil([&] { return !first || (firstHandlerRan && Ended(first)); }));
    // processEvents() does not deliver deferred deletions, so they are forced here. Had the
    // creator's deleteLater connection survived, the thread would vanish now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstHandlerRan);
    ASSERT_FALSE(first.isNull());

    QPointer<QThread> second = QThread::create([] {});
    bool secondHandlerRan = false;
    bool firstAliveInSecondHandler = false;
    center->StartThread(second, [&](QThread *) {
        secondHandlerRan = true;
        firstAliveInSecondHandler = !first.isNull();
    });
    ASSERT_TRUE(PumpUntil([&] { return !second || (secondHandlerRan && Ended(second)); }));
    EXPECT_TRUE(firstAliveInSecondHandler); // the remembered handler runs before freeing
    // The end of the second thread frees the first, and the second takes its place as the one
    // kept.
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());

    center.reset();
    EXPECT_TRUE(second.isNull());
}

// "At once" is measured over many calls: a wait that polled even once
// (50 ms) before it saw nothing running would take at least Calls * 50 ms
// together, which a busy machine's delays of correct calls do not reach.
TEST_F(ThreadCenterTest, WaitThreadsTerminateWithNothingRunningReturnsAtOnce)
{
    constexpr int Calls = 40;
    constexpr int OnePollMs = 50;
    // Forty calls in a row must stay below 40 * 50 = 2000 ms together, so one slow call does not
    // decide the outcome.
    const auto waitMany = [this] {
        QElapsedTimer timer;
        timer.start();
        for (int call = 0; call < Calls; ++call)
            center->WaitThreadsTerminate();
        return timer.elapsed();
    };
    EXPECT_LT(waitMany(), Calls * OnePollMs);

    // A finished thread that is still registered does not count as running.
    QPointer<QThread> ended = QThread::create([] {});
    center->StartThread(ended);
    ASSERT_TRUE(PumpUntil([&] { return !ended || Ended(ended); }));
    ASSERT_FALSE(ended.isNull());
    EXPECT_LT(waitMany(), Calls * OnePollMs);
}

#if defined(Q_OS_LINUX)
TEST_F(ThreadCenterTest, EveryStartThreadReturnsTheOsIdAndStartsAtTheChosenPriority)
{
    // Set before the threads are started, because the test expects them to begin at this priority,
    // the adopted one included.
    center->SetThreadPriority(QThread::LowPriority);
    int a = 0, b = 0, c = 0;
    // A thread fills the plain fields and sets done last. The main thread reads them only after it
    // has seen done, so they need no lock.
    struct Seen
    {
        std::atomic<bool> done{false};
        quint32 id = 0;
        QThread::Priority priority = QThread::InheritPriority;
        std::vector<void *> args;
    };
    std::array<Seen, 5> seen;
    auto record = [](Seen &s, std::vector<void *> args) {
        s.id = quint32(::gettid());
        s.priority = QThread::currentThread()->priority();
        s.args = std::move(args);
        s.done = true;
    };
    QThread *adopted = QThread::create([&] { record(seen[4], {}); });
    // A braced list is evaluated from left to right, so ids[i] belongs to the thread that writes
    // seen[i], with the adopted thread at index 4.
    const quint32 ids[] = {
        center->StartThread([&] { record(seen[0], {}); }),
        center->StartThread([&](void *p1) { record(seen[1], {p1}); }, &a),
        center->StartThread([&](void *p1, void *p2) { record(seen[2], {p1, p2}); }, &a, &b),
        center->StartThread([&](void *p1, void *p2, void *p3) { record(seen[3], {p1, p2, p3}); }, &a, &b, &c),
        center->StartThread(adopted),
    };
    ASSERT_TRUE(PumpUntil([&] {
        for (const Seen &s : seen)
            if (!s.done)
                return false;
        return true;
    }));

    const std::vector<void *> expectedArgs[] = {{}, {&a}, {&a, &b}, {&a, &b, &c}, {}};
    const quint32 mainId = quint32(::gettid());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids[i], seen[i].id);
        EXPECT_NE(ids[i], mainId);
        EXPECT_EQ(seen[i].priority, QThread::LowPriority);
        EXPECT_EQ(seen[i].args, expectedArgs[i]);
        // Comparing with the earlier ids only covers each pair once: index 4 is checked against 0
        // to 3.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
}
#endif

TEST_F(ThreadCenterTest, WaitThreadsTerminateStopsCooperativeThreadsAndGivesUpAfterTheTimeout)
{
    center->SetWaitTimeout(300);
    QSemaphore release;
    std::atomic<bool> cooperativeStopped{false};
    bool synchronized = false;
    center->StartThread([&] {
        // Nothing asks this thread to stop before WaitThreadsTerminate is called, so its end shows
        // that the wait makes the request.
        while (!TZelmoraThreadCenter::StopRequested())
            QThread::msleep(1);
        cooperativeStopped = true;
    });
    center->StartThread([&] { center->Synchronize([&] { synchronized = true; }); });
    // The semaphore starts without permits, so this thread takes no notice of a stop request and
    // runs on until the test releases it.
    QPointer<QThread> stubborn = QThread::create([&] { release.acquire(); });
    center->StartThread(stubborn);

    QStringList warnings;
    QElapsedTimer timer;
    {
        WarningCapture capture;
        WarningCapture::lines().clear();
        timer.start();
        center->WaitThreadsTerminate();
        // Copied while the capture is alive; the timed stretch also ends at this block.
        warnings = WarningCapture::lines();
    }
    // It gives up after the 300 ms asked for, far before the default 30 s.
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_LT(timer.elapsed(), 300 + 9700);
    EXPECT_TRUE(cooperativeStopped);
    EXPECT_TRUE(synchronized); // main-thread work is served while waiting
    ASSERT_EQ(warnings.size(), 1);
    // The count in the text is 1, so the two threads that did end are not reported as left over.
    EXPECT_TRUE(warnings[0].contains(" 1 thread")) << warnings[0].toStdString();
    ASSERT_FALSE(stubborn.isNull()); // still registered, not freed
    EXPECT_TRUE(stubborn->isRunning());

    // With a permit the thread can end, and the second wait must then succeed; the longer timeout
    // leaves room for a slow machine.
    release.release();
    center->SetWaitTimeout(2000);
    center->WaitThreadsTerminate();
    EXPECT_TRUE(Ended(stubborn));
}

TEST_F(ThreadCenterTest, DestroyDropsPendingWorkAndLeavesARunningThreadAlone)
{
    center->SetWaitTimeout(100);
    QSemaphore release;
    QPointer<QThread> stubborn = QThread::create([&] { release.acquire(); });
    center->StartThread(stubborn);
    bool queuedRan = false;
    // Queued without serving events afterwards, so the entry is still pending when the centre is
    // destroyed.
    center->Queue([&] { queuedRan = true; });
    {
        WarningCapture capture;
        center.reset();
    }
    // An entry that had survived the centre would run here and set the flag.
    QCoreApplication::processEvents();
    EXPECT_FALSE(queuedRan);
    ASSERT_FALSE(stubborn.isNull()); // a running thread is never deleted

    // The thread now belongs to the test. It must end before it is deleted, since Qt aborts on
    // deleting a running QThread, and before the semaphore it uses goes out of scope.
    release.release();
    EXPECT_TRUE(stubborn->wait(2000));
    delete stubborn.data();
}

TEST_F(ThreadCenterTest, DestroyReleasesAThreadWaitingInSynchronize)
{
    std::atomic<bool> aboutToSynchronize{false};
    std::atomic<bool> returned{false};
    bool ran = false;
    // The thread gets its own copy of the pointer: reset() empties the unique_ptr before the
    // destructor runs, so reading center from the thread could yield null.
    TZelmoraThreadCenter *tc = center.get();
    tc->StartThread([&, tc] {
        aboutToSynchronize = true;
        tc->Synchronize([&] { ran = true; });
        returned = true;
    });
    // Spinning serves no events, so the procedure cannot run before the centre is destroyed.
    ASSERT_TRUE(SpinUntil([&] { return aboutToSynchronize.load(); }));
    center.reset(); // waits for the thread, which must not stay blocked
    EXPECT_TRUE(returned);
    // The waiter is let go without its procedure being run: pending work is dropped, not carried
    // out late.
    EXPECT_FALSE(ran);
}

} // namespace
