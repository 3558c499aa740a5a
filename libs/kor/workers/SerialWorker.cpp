#include "SerialWorker.h"

namespace korlib {

namespace {
thread_local bool workerThread = false;
} // namespace

bool SerialWorker::onWorkerThread() { return workerThread; }

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard locker(m_lock);
        m_stopping = true;
        if (!m_finishPending)
            m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SerialWorker::post(std::function<void()> work)
{
    {
        std::lock_guard locker(m_lock);
        if (m_stopping)
            return;
        m_queue.push_back(std::move(work));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void SerialWorker::run()
{
    workerThread = true;
    std::unique_lock locker(m_lock);
    for (;;) {
        m_wake.wait(locker, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty() || (m_stopping && !m_finishPending))
            return;
        std::function<void()> work = std::move(m_queue.front());
        m_queue.pop_front();
        locker.unlock();
        work();
        work = nullptr; // what the work captured goes without the lock
        locker.lock();
    }
}

} // namespace korlib
