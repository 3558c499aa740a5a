// Work spread over the machine's processors: items taken one at a time by
// a bounded number of threads, the calling thread one of them. Memory that
// a short-lived thread frees stays with that thread's allocator pool until
// the heap is trimmed, so the threads are for work whose results are small
// or are copied back by the caller.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace korlib {

// The processors this process may run on.
inline std::size_t usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::size_t(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs a runner on every index below count, on as many threads as there
// are processors but none with fewer than perThread indexes to do. Each
// thread asks makeRunner (on that thread) for a runner of its own, so that
// a runner may keep what it reuses from index to index. The first exception
// thrown stops the others taking more and is thrown again here once every
// thread is done. Answers how many threads ran, the calling thread included.
inline std::size_t forEachSideBySide(std::size_t count, std::size_t perThread,
                                     const std::function<std::function<void(std::size_t)>()> &makeRunner)
{
    const std::size_t threads = std::min(usableProcessors(), count / std::max<std::size_t>(perThread, 1));
    std::atomic<std::size_t> next = 0;
    std::exception_ptr thrown;
    std::mutex thrownLock;
    const auto work = [&] {
        try {
            const std::function<void(std::size_t)> run = makeRunner();
            for (std::size_t i = next++; i < count; i = next++)
                run(i);
        } catch (...) {
            std::lock_guard locker(thrownLock);
            if (!thrown)
                thrown = std::current_exception();
            next = count;
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break; // the threads there are do the work
        }
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
    if (thrown)
        std::rethrow_exception(thrown);
    return helpers.size() + 1;
}

} // namespace korlib
