// The most the process holds while a call runs, for the tests that a
// hostile server cannot make it hold more than the caps allow.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <thread>

namespace zelmora_test {

// The most the process holds while a call runs, over what it held before.
class PeakMemory {
public:
    PeakMemory() : m_before(resident()), m_peak(m_before)
    {
        m_sampler = std::thread([this] {
            while (!m_done) {
                m_peak = std::max(m_peak.load(), resident());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PeakMemory() { stop(); }
    // Bytes over what was held at the start.
    std::int64_t stop()
    {
        if (m_sampler.joinable()) {
            m_done = true;
            m_sampler.join();
        }
        return m_peak - m_before;
    }

private:
    static std::int64_t resident()
    {
        std::ifstream statm("/proc/self/statm");
        std::int64_t size = 0, pages = 0;
        statm >> size >> pages;
        return pages * 4096;
    }
    std::int64_t m_before;
    std::atomic<std::int64_t> m_peak;
    std::atomic<bool> m_done{false};
    std::thread m_sampler;
};

inline constexpr std::int64_t MemoryAllowance = 64 << 20;


} // namespace zelmora_test
