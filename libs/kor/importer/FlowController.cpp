#include "FlowController.h"

#include <unordered_map>

namespace korlib::importer {

void FlowController::setJob(Job job)
{
    std::lock_guard locker(m_lock);
    m_job = std::move(job);
}

void FlowController::start()
{
    Job job;
    {
        std::lock_guard locker(m_lock);
        job = m_job;
    }
    if (job)
        run(job);
}

bool FlowController::run(const Job &job)
{
    {
        std::lock_guard locker(m_lock);
        if (m_running)
            return false;
        m_running = true;
        m_paused = false;
        m_stopped = false;
        noteHolding();
    }
    job(*this);
    std::lock_guard locker(m_lock);
    m_running = false;
    m_paused = false;
    noteHolding();
    m_changed.notify_all();
    return true;
}

void FlowController::pause()
{
    std::lock_guard locker(m_lock);
    if (m_running)
        m_paused = true;
    noteHolding();
}

void FlowController::resume()
{
    std::lock_guard locker(m_lock);
    m_paused = false;
    noteHolding();
    m_changed.notify_all();
}

void FlowController::stop()
{
    std::lock_guard locker(m_lock);
    if (!m_running)
        return;
    m_stopped = true;
    noteHolding();
    m_changed.notify_all();
}

bool FlowController::proceed(const std::function<void()> &beforeWaiting)
{
    if (!m_holding.load(std::memory_order_acquire))
        return true;
    std::unique_lock locker(m_lock);
    if (m_paused && !m_stopped && beforeWaiting) {
        locker.unlock();
        beforeWaiting();
        locker.lock();
    }
    m_changed.wait(locker, [this] { return !m_paused || m_stopped; });
    return !m_stopped;
}

bool FlowController::isRunning() const
{
    std::lock_guard locker(m_lock);
    return m_running;
}

bool FlowController::isPaused() const
{
    std::lock_guard locker(m_lock);
    return m_paused;
}

bool FlowController::stopRequested() const
{
    std::lock_guard locker(m_lock);
    return m_stopped;
}

namespace flows {

namespace {
std::mutex registryLock;
std::unordered_map<const void *, std::shared_ptr<FlowController>> &registry()
{
    static std::unordered_map<const void *, std::shared_ptr<FlowController>> live;
    return live;
}
} // namespace

void *create(std::shared_ptr<FlowController> &made)
{
    made = std::make_shared<FlowController>();
    std::lock_guard locker(registryLock);
    registry()[made.get()] = made;
    return made.get();
}

std::shared_ptr<FlowController> find(const void *handle)
{
    std::lock_guard locker(registryLock);
    const auto found = registry().find(handle);
    return found == registry().end() ? nullptr : found->second;
}

void release(const void *handle)
{
    std::shared_ptr<FlowController> gone;
    std::lock_guard locker(registryLock);
    if (const auto found = registry().find(handle); found != registry().end()) {
        gone = std::move(found->second);
        registry().erase(found);
    }
}

} // namespace flows

} // namespace korlib::importer
