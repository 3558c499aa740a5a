// A dashboard's refresh interval as the core library's timer takes it: each
// choice in seconds, a custom interval of 15 minutes arming the timer for
// 900 seconds, and a ticking timer that keeps the interval its tick answers.
#include "dashboards/DashboardOperations.h"
#include "dashboards/RefreshTimers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace korlib::workspace::dashboards;
using namespace libkorInterface;

TEST(RefreshIntervalTimerTest, EveryChoiceGivesTheTimerItsSeconds)
{
    const struct {
        const char *name;
        RefreshInterval interval;
        std::int64_t seconds;
    } cases[] = {
        {"none", {ChartsIntervalRefreshTypeNone, 15, ChartsIntervalRefreshTimeUnitMinute}, 0},
        {"every 15 minutes", {ChartsIntervalRefreshTypeMins15, 0, ChartsIntervalRefreshTimeUnitHour}, 900},
        {"custom 15 minutes", {ChartsIntervalRefreshTypeCustom, 15, ChartsIntervalRefreshTimeUnitMinute}, 900},
        {"custom 2 hours", {ChartsIntervalRefreshTypeCustom, 2, ChartsIntervalRefreshTimeUnitHour}, 7200},
        {"custom 90 seconds", {ChartsIntervalRefreshTypeCustom, 90, ChartsIntervalRefreshTimeUnitSecond}, 90},
        {"custom zero", {ChartsIntervalRefreshTypeCustom, 0, ChartsIntervalRefreshTimeUnitMinute}, 0},
        {"custom, unknown unit", {ChartsIntervalRefreshTypeCustom, 5, TCMChartsIntervalRefreshTimeUnit(3)}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(intervalSeconds(c.interval), c.seconds) << c.name;
}

TEST(RefreshIntervalTimerTest, AFifteenMinuteTimerWaitsAndAShortOneTicksUntilStopped)
{
    RefreshTimers &timers = RefreshTimers::instance();
    int fifteen = 0;
    std::atomic<int> ticks{0};
    std::atomic<int> slowTicks{0};
    timers.arm(&fifteen, intervalSeconds({ChartsIntervalRefreshTypeCustom, 15, ChartsIntervalRefreshTimeUnitMinute}),
               [&slowTicks] { return ++slowTicks, std::int64_t(900); });
    int one = 0;
    timers.arm(&one, 1, [&ticks] { return ++ticks, std::int64_t(1); });
    EXPECT_TRUE(timers.isArmed(&fifteen));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ticks < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(ticks.load(), 2) << "the one-second timer keeps ticking";
    EXPECT_EQ(slowTicks.load(), 0) << "the fifteen-minute timer has not ticked yet";
    EXPECT_TRUE(timers.isArmed(&fifteen));

    timers.arm(&fifteen, 0, {});
    timers.stop(&one);
    EXPECT_FALSE(timers.isArmed(&fifteen)) << "no interval stops the timer";
    EXPECT_FALSE(timers.isArmed(&one));
}

// The thread sleeps until the earliest timer's time. Stopping that timer
// frees its entry meanwhile, arming it again moves its time: the thread
// wakes to either without reading the entry it slept on (a build with the
// address sanitizer catches such a read).
TEST(RefreshIntervalTimerTest, ATimerStoppedOrReplacedWhileTheThreadWaitsForItIsLeftAlone)
{
    RefreshTimers &timers = RefreshTimers::instance();
    int dashboard = 0;
    std::atomic<int> ticks{0};
    const auto tick = [&ticks] { return ++ticks, std::int64_t(0); };
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "armed again" : "stopped");
        timers.arm(&dashboard, 600, tick);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the thread now waits for it
        if (replaced)
            timers.arm(&dashboard, 1, tick);
        else
            timers.stop(&dashboard);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // and has woken to the change
        EXPECT_EQ(timers.isArmed(&dashboard), replaced);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ticks == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks.load(), 1) << "the timer armed again ticks at its new time, once";
    EXPECT_FALSE(timers.isArmed(&dashboard));
}
