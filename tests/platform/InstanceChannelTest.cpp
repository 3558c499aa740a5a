#include "InstanceChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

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

} // namespace
