// How long a thread has waited for a processor, so that a test timing work
// on a busy machine can leave out the time the scheduler kept it off.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

// Nanoseconds the thread spent runnable but not running; 0 where the
// system keeps no such count. The thread is the caller's own when thread
// is 0; process 0 is this process.
inline long long SchedulerWaitNs(pid_t thread = 0, pid_t process = 0)
{
    const std::string owner = process ? std::to_string(process) : std::string("self");
    const std::string path =
        thread ? "/proc/" + owner + "/task/" + std::to_string(thread) + "/schedstat" : "/proc/thread-self/schedstat";
    std::ifstream statistics(path);
    unsigned long long running = 0, waiting = 0;
    if (!(statistics >> running >> waiting))
        return 0;
    return (long long)waiting;
}

// Milliseconds since start() that the calling thread could run: the wall
// time less what the scheduler kept it waiting for a processor meanwhile.
class RunnableClock
{
public:
    RunnableClock() { start(); }
    void start()
    {
        m_startedAt = std::chrono::steady_clock::now();
        m_heldAtStart = SchedulerWaitNs();
    }
    long long wallMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_startedAt)
            .count();
    }
    long long runnableMs() const
    {
        const long long wall = wallMs();
        return wall - std::min(wall, (SchedulerWaitNs() - m_heldAtStart) / 1000000);
    }

private:
    std::chrono::steady_clock::time_point m_startedAt;
    long long m_heldAtStart = 0;
};
