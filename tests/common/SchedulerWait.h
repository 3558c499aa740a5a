// How long a thread has waited for a processor, so that a test timing work
// on a busy machine can leave out the time the scheduler kept it off.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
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

// Every thread of the process (this one when process is 0) with the
// nanoseconds it has waited for a processor.
inline std::map<pid_t, long long> SchedulerWaitsNs(pid_t process = 0)
{
    std::map<pid_t, long long> waits;
    const std::string owner = process ? std::to_string(process) : std::string("self");
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/" + owner + "/task", error))
        if (const pid_t thread = pid_t(std::atol(entry.path().filename().c_str())); thread > 0)
            waits[thread] = SchedulerWaitNs(thread, process);
    return waits;
}

// The longest any one thread waited for a processor between two looks of
// SchedulerWaitsNs, the threads left out aside; a thread started between
// the looks counts from its start. A thread that waits on another (a lock,
// an answer) waits as long as the scheduler keeps that one off too, so
// this is what a busy machine may add to a wait that runs through one
// other thread.
inline long long LongestSchedulerWaitNs(const std::map<pid_t, long long> &before,
                                        const std::map<pid_t, long long> &after,
                                        std::initializer_list<pid_t> leftOut = {})
{
    long long longest = 0;
    for (const auto &[thread, waited] : after) {
        if (std::find(leftOut.begin(), leftOut.end(), thread) != leftOut.end())
            continue;
        const auto earlier = before.find(thread);
        longest = std::max(longest, waited - (earlier == before.end() ? 0 : earlier->second));
    }
    return longest;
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
