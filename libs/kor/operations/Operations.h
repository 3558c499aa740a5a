// The running operations of one context: libkor's numbered jobs, each with
// an optional name and subject (the object it works on), that the program
// may cancel and ask about.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace korlib {

class OperationRegistry {
public:
    // A new running operation; its ID (1 or more) is never given again in
    // this context. An empty name makes an unnamed operation.
    std::int32_t begin(std::string name, const void *subject);
    // The operation has ended; an unknown ID is ignored.
    void end(std::int32_t id);
    // Whether the running operation has been asked to stop; false for an
    // ID that is not running.
    bool isCancelled(std::int32_t id) const;
    void cancel(std::int32_t id);
    // Cancels every running operation on subject (nil: those without one).
    void cancelAll(const void *subject);
    // The oldest running operation of that name on subject, or 0.
    std::int32_t find(std::string_view name, const void *subject) const;

private:
    struct Running {
        std::string name;
        const void *subject = nullptr;
        bool cancelled = false;
    };

    mutable std::mutex m_lock;
    std::int32_t m_lastID = 0;
    std::map<std::int32_t, Running> m_running;
};

} // namespace korlib
