#include "RefreshTimers.h"

namespace korlib::workspace::dashboards {

RefreshTimers &RefreshTimers::instance()
{
    static RefreshTimers timers;
    return timers;
}

RefreshTimers::~RefreshTimers()
{
    {
        std::lock_guard locker(m_lock);
        m_stopping = true;
        m_timers.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void RefreshTimers::arm(const void *key, std::int64_t seconds, Tick tick)
{
    {
        std::lock_guard locker(m_lock);
        if (m_stopping)
            return;
        if (seconds <= 0) {
            m_timers.erase(key);
        } else {
            m_timers[key] = Timer{Clock::now() + std::chrono::seconds(seconds), std::move(tick), ++m_generation};
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
    }
    m_wake.notify_all();
}

void RefreshTimers::stop(const void *key) { arm(key, 0, nullptr); }

bool RefreshTimers::isArmed(const void *key) const
{
    std::lock_guard locker(m_lock);
    return m_timers.count(key) > 0;
}

void RefreshTimers::run()
{
    std::unique_lock locker(m_lock);
    while (!m_stopping) {
        if (m_timers.empty()) {
            m_wake.wait(locker);
            continue;
        }
        auto next = m_timers.begin();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due < next->second.due)
                next = it;
        }
        // The wait reads its deadline again as it wakes, after the lock is
        // back: by then the timer may be stopped and its entry gone, so it
        // waits on a copy.
        const Clock::time_point due = next->second.due;
        if (Clock::now() < due) {
            m_wake.wait_until(locker, due);
            continue;
        }
        const void *key = next->first;
        const std::uint64_t generation = next->second.generation;
        Tick tick = next->second.tick;
        locker.unlock();
        const std::int64_t seconds = tick ? tick() : 0;
        locker.lock();
        // A timer armed again or stopped while its tick ran keeps that.
        const auto found = m_timers.find(key);
        if (found == m_timers.end() || found->second.generation != generation)
            continue;
        if (seconds <= 0)
            m_timers.erase(found);
        else
            found->second.due = Clock::now() + std::chrono::seconds(seconds);
    }
}

} // namespace korlib::workspace::dashboards
