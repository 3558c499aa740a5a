#include "FormWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace korlib::forms {

namespace {

class Worker {
public:
    ~Worker()
    {
        {
            std::lock_guard locker(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void post(std::function<void()> work)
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

private:
    void run()
    {
        std::unique_lock locker(m_lock);
        for (;;) {
            m_wake.wait(locker, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, nothing left
            std::function<void()> work = std::move(m_queue.front());
            m_queue.pop_front();
            locker.unlock();
            work();
            work = nullptr; // what the work captured goes without the lock
            locker.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::thread m_thread;
    bool m_stopping = false;
};

Worker &worker()
{
    static Worker made;
    return made;
}

} // namespace

void postToWorker(std::function<void()> work) { worker().post(std::move(work)); }

} // namespace korlib::forms
