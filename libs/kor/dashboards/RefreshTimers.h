// The timers that refresh dashboards' data at their intervals: one thread
// for all of them, which runs each due tick and schedules the next one after
// the interval that the tick answers (0 ends the timer). Ticks run one after
// the other, never under a lock of the timers. Any thread may arm or stop a
// timer; the thread ends (and a running tick finishes) before libkor goes.
#pragma once

#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace korlib::workspace::dashboards {

class RefreshTimers {
public:
    // Answers the seconds until the next tick; 0 or less ends the timer.
    using Tick = std::function<std::int64_t()>;

    static RefreshTimers &instance();
    ~RefreshTimers();

    // (Re)starts the timer of key: the first tick comes after seconds; 0 or
    // less stops it.
    void arm(const void *key, std::int64_t seconds, Tick tick);
    void stop(const void *key);
    bool isArmed(const void *key) const;

private:
    RefreshTimers() = default;
    void run();

    using Clock = std::chrono::steady_clock;
    struct Timer {
        Clock::time_point due;
        Tick tick;
        std::uint64_t generation = 0;
    };
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::map<const void *, Timer> m_timers;
    std::uint64_t m_generation = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace korlib::workspace::dashboards
