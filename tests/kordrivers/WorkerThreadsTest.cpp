// Work spread over the processors: every index done once, no more threads
// than the work is worth, and a failure on any thread reported to the
// caller once every thread has stopped.
#include "store/WorkerThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace korlib;

TEST(WorkerThreadsTest, EveryIndexIsDoneOnceOnAsManyThreadsAsTheWorkIsWorth)
{
    const std::size_t processors = usableProcessors();
    ASSERT_GE(processors, 1u);
    struct Case {
        std::size_t count;
        std::size_t perThread;
    };
    const Case cases[] = {{0, 64}, {1, 64}, {127, 64}, {128, 64}, {5000, 64}, {40, 1}, {3, 0}};
    for (const Case &item : cases) {
        SCOPED_TRACE(testing::Message() << item.count << " indexes, " << item.perThread << " a thread");
        std::vector<std::atomic<int>> done(item.count);
        std::atomic<std::size_t> runners = 0;
        std::mutex lock;
        std::set<std::thread::id> threads;
        const std::size_t ran = forEachSideBySide(item.count, item.perThread, [&] {
            ++runners;
            {
                std::lock_guard locker(lock);
                threads.insert(std::this_thread::get_id());
            }
            // A runner of its own per thread: its state is never shared.
            return [&, own = std::make_shared<std::size_t>(0)](std::size_t i) {
                ++*own;
                ++done[i];
            };
        });
        for (std::size_t i = 0; i < item.count; ++i)
            ASSERT_EQ(done[i].load(), 1) << "index " << i;
        const std::size_t wanted =
            std::max<std::size_t>(1, std::min(processors, item.count / std::max<std::size_t>(item.perThread, 1)));
        EXPECT_EQ(ran, wanted);
        EXPECT_EQ(runners.load(), ran);
        EXPECT_EQ(threads.size(), ran);
        EXPECT_TRUE(threads.count(std::this_thread::get_id())) << "the calling thread works too";
    }
}

TEST(WorkerThreadsTest, AFailureStopsTheWorkAndReachesTheCallerAfterEveryThreadStopped)
{
    constexpr std::size_t Count = 20000;
    constexpr std::size_t Failing = 500;
    std::atomic<std::size_t> started = 0;
    std::atomic<std::size_t> running = 0;
    try {
        forEachSideBySide(Count, 16, [&] {
            return [&](std::size_t i) {
                ++running;
                ++started;
                if (i == Failing) {
                    --running;
                    throw std::runtime_error("index 500");
                }
                // Long enough that the rest could not all be done by the
                // time the failure is seen.
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                --running;
            };
        });
        FAIL() << "the failure was not thrown again";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "index 500");
    }
    EXPECT_EQ(running.load(), 0u) << "a thread was still working";
    // The others stop taking indexes: far fewer than all were started.
    const std::size_t after = started.load();
    EXPECT_LT(after, Count);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(started.load(), after) << "work went on after the caller was told";
}

} // namespace
