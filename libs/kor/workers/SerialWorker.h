// A thread of libkor's own that runs posted work one item after the other.
// The thread starts with the first item and is joined when the worker goes
// (libkor unloading); items run without the worker's lock held.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace korlib {

class SerialWorker {
public:
    // When the worker goes, items still waiting either run first
    // (finishPendingOnStop) or are dropped.
    explicit SerialWorker(bool finishPendingOnStop) : m_finishPending(finishPendingOnStop) {}
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // Ignored once the worker is going.
    void post(std::function<void()> work);
    // Whether the caller runs on the thread of a worker (any worker): what
    // belongs to the program's main thread is handed over there from it.
    static bool onWorkerThread();

private:
    void run();

    const bool m_finishPending;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::thread m_thread;
    bool m_stopping = false;
};

} // namespace korlib
