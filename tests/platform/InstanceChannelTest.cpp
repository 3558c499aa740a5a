#include "InstanceChannel.h"

#include "../common/SchedulerWait.h"
#include "../common/SilentLocalSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <QUuid>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

using zplatform::InstanceChannel;

namespace {

QString uniqueName()
{
    return QStringLiteral("zelmora-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The sender blocks until the receiver has answered, and the receiver works
// on this (main) thread: run the sender elsewhere and serve events meanwhile.
template <class F> auto fromOtherThread(F work)
{
    auto result = std::async(std::launch::async, work);
    QElapsedTimer timer;
    timer.start();
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

TEST(InstanceChannelTest, ProbeAnswersWhatTheRunningInstanceSays)
{
    const QString name = uniqueName();
    bool showsWorkspace = false;
    InstanceChannel channel(name, [&] { return showsWorkspace; }, {});
    ASSERT_TRUE(channel.isListening());

    EXPECT_FALSE(fromOtherThread([&] { return InstanceChannel::probe(name); }));
    showsWorkspace = true;
    EXPECT_TRUE(fromOtherThread([&] { return InstanceChannel::probe(name); }));
}

TEST(InstanceChannelTest, NothingListeningMeansNoInstance)
{
    const QString name = uniqueName();
    EXPECT_FALSE(InstanceChannel::probe(name, 300));
    EXPECT_FALSE(InstanceChannel::send(name, QByteArray("x"), 300));
}

TEST(InstanceChannelTest, SendDeliversThePayloadBeforeItReturns)
{
    const QString name = uniqueName();
    QList<QByteArray> received;
    InstanceChannel channel(name, [] { return true; }, [&](const QByteArray &p) { received << p; });

    const QByteArray payload("a\0b\0\0", 5);
    std::atomic<int> seenAtReturn{-1};
    EXPECT_TRUE(fromOtherThread([&] {
        const bool ok = InstanceChannel::send(name, payload);
        seenAtReturn = int(received.size());
        return ok;
    }));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], payload);
    EXPECT_EQ(seenAtReturn.load(), 1);
}

TEST(InstanceChannelTest, OversizedPayloadIsNotSent)
{
    const QString name = uniqueName();
    int deliveries = 0;
    InstanceChannel channel(name, [] { return true; }, [&](const QByteArray &) { ++deliveries; });
    const QByteArray huge(InstanceChannel::MaxPayload + 1, 'x');
    EXPECT_FALSE(fromOtherThread([&] { return InstanceChannel::send(name, huge); }));
    EXPECT_EQ(deliveries, 0);
}

TEST(InstanceChannelTest, PeerIsTheSameUser)
{
    // The one user who can reach the channel is the one running this test;
    // the check the receiver makes must accept exactly that user.
    const QString name = uniqueName();
    InstanceChannel channel(name, [] { return true; }, {});
    EXPECT_TRUE(fromOtherThread([&] { return InstanceChannel::probe(name); }));
}

// The longest gap between ticks of a 10 ms timer on this (the window's)
// thread while work runs on another thread, less the time the scheduler
// kept the thread from running though it could: a busy machine delays the
// ticks so, while a thread that waits for a byte is not runnable and keeps
// its whole gap.
template <class F> qint64 longestTimerGap(F work)
{
    QElapsedTimer clock;
    clock.start();
    qint64 longest = 0;
    RunnableClock sinceLastTick;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max<qint64>(longest, sinceLastTick.runnableMs());
        sinceLastTick.start();
    });
    ticks.start(10);
    auto done = std::async(std::launch::async, work);
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    done.get();
    return longest;
}

TEST(InstanceChannelTest, SilentAndTricklingClientsNeverStallTheWindow)
{
    const QString name = uniqueName();
    QList<QByteArray> received;
    InstanceChannel channel(name, [] { return true; }, [&](const QByteArray &p) { received << p; });
    ASSERT_TRUE(channel.isListening());
    std::atomic<bool> probeAnswered{false};
    const qint64 gap = longestTimerGap([&] {
        // A client that connects and says nothing, one that sends a
        // hand-over a byte at a time, slowly, and one that announces a
        // payload far over the limit.
        QLocalSocket silent, trickling, huge;
        silent.connectToServer(name);
        trickling.connectToServer(name);
        huge.connectToServer(name);
        EXPECT_TRUE(silent.waitForConnected(2000) && trickling.waitForConnected(2000) && huge.waitForConnected(2000));
        huge.write(QByteArray("D\xff\xff\xff\x7f", 5));
        huge.waitForBytesWritten(1000);
        EXPECT_TRUE(huge.waitForReadyRead(2000)); // refused at once, from its size
        EXPECT_EQ(huge.readAll(), QByteArray(1, '\0'));
        const QByteArray request = QByteArray("D\x02\0\0\0ok", 7);
        for (char byte : request) {
            trickling.write(&byte, 1);
            trickling.waitForBytesWritten(1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        EXPECT_TRUE(trickling.waitForReadyRead(2000));
        EXPECT_EQ(trickling.readAll(), QByteArray(1, '\1'));
        // Meanwhile another copy still gets its answer.
        probeAnswered = InstanceChannel::probe(name);
    });
    // A window that waited for a byte of the trickling client would stand
    // still for the 400 ms between two of them; a busy machine delays the
    // timers of a window that never waits by far less.
    EXPECT_LT(gap, 250) << "the window's timers stalled";
    EXPECT_TRUE(probeAnswered.load());
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], QByteArray("ok"));
}

TEST(InstanceChannelTest, AClientThatNeverFinishesIsCutOffAtTheDeadline)
{
    const QString name = uniqueName();
    int deliveries = 0;
    InstanceChannel channel(name, [] { return true; }, [&](const QByteArray &) { ++deliveries; });
    QElapsedTimer clock;
    clock.start();
    const bool cutOff = fromOtherThread([&] {
        QLocalSocket slow;
        slow.connectToServer(name);
        if (!slow.waitForConnected(2000))
            return false;
        slow.write("D\x10\0\0\0abc", 8); // promises 16 bytes, sends 3
        slow.waitForBytesWritten(1000);
        slow.waitForDisconnected(InstanceChannel::RequestDeadlineMs + 3000);
        return slow.state() == QLocalSocket::UnconnectedState && slow.readAll().isEmpty();
    });
    EXPECT_TRUE(cutOff);
    EXPECT_LT(clock.elapsed(), InstanceChannel::RequestDeadlineMs + 3000);
    EXPECT_EQ(deliveries, 0);
}

// A first copy that does not answer: one that takes connections and never
// reads them (busy, or stopped), or a socket nobody listens on any more
// (its copy crashed). Only the second is gone and may be replaced: a live
// copy keeps its socket, so that it stays reachable once it answers again.
TEST(InstanceChannelTest, OnlyASocketWhoseOwnerIsGoneIsTakenOver)
{
    for (const bool alive : {true, false}) {
        SCOPED_TRACE(alive ? "a busy first copy" : "a socket left behind");
        const QString name = uniqueName();
        SilentLocalSocket first(name);
        ASSERT_TRUE(first.isListening());
        if (!alive)
            first.close();

        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(InstanceChannel::lookup(name, 300),
                  alive ? InstanceChannel::Presence::NotAnswering : InstanceChannel::Presence::Absent);
        EXPECT_FALSE(InstanceChannel::probe(name, 300));
        {
            InstanceChannel second(name, [] { return true; }, {});
            EXPECT_LT(clock.elapsed(), 10000);
            EXPECT_EQ(second.isListening(), !alive);
            if (!alive) { // the second copy is the first now: others reach it
                EXPECT_TRUE(fromOtherThread([&] { return InstanceChannel::probe(name); }));
            }
        }
        if (alive) {
            // The busy copy's socket is still its own: a later copy's call
            // waits in its queue.
            QLocalSocket later;
            later.connectToServer(name);
            EXPECT_TRUE(later.waitForConnected(1000));
            const int taken = ::accept(first.descriptor(), nullptr, nullptr);
            EXPECT_GE(taken, 0);
            if (taken >= 0)
                ::close(taken);
        }
    }
}

} // namespace
