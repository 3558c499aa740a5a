// The drawn side of a data profiling: a drawing context of the
// column-statistics library (libzdataprofiling) and, per column, its quality
// and distribution diagrams, made from the column's sampled values when they
// are first asked for. The library is used only when the program has loaded
// it (it draws through libmeru, which the program loads first); without it
// there is nothing to hand out and every member answers nil.
//
// The library's calls belong on the main thread, as the data viewer asks for
// its diagrams there. Diagrams keep the figures they were made with: when a
// profiling is run again with other figures, the old ones are let go at the
// next request and new ones made.
//
// What the user does on the diagrams (a hint, a copy, a layout change) comes
// back from the library on the main thread and goes to the owner's event
// routine (ZDPNotify* events).
#pragma once

#include "ColumnProfile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korlib::profiling {

class ProfilingDiagrams {
public:
    ProfilingDiagrams() = default;
    ~ProfilingDiagrams();
    ProfilingDiagrams(const ProfilingDiagrams &) = delete;
    ProfilingDiagrams &operator=(const ProfilingDiagrams &) = delete;

    // Whether the column-statistics library is there to draw.
    static bool available();

    // The drawing context; nil without the library.
    void *context();
    // The quality (first) and distribution (second) diagram of a column;
    // values are its sampled values in row order, nullopt for NULL. Made once
    // per column and profile.
    std::pair<void *, void *> diagrams(std::int32_t column, const std::string &name,
                                       const std::vector<std::optional<std::string>> &values);
    // The figures changed: the diagrams made so far go at the next request.
    void invalidate();

    // Set once, before the first request.
    using EventRoutine = std::function<void(std::int32_t event, void *diagram, const std::string &text,
                                            std::int32_t value)>;
    void setEventRoutine(EventRoutine routine) { m_onEvent = std::move(routine); }
    // The layout the column diagrams are drawn in, now and in later contexts.
    void setCompact(bool compact);

private:
    void releaseLocked();
    static void notified(void *userData, std::int32_t event, void *diagram, const char *text, std::int32_t value);

    std::mutex m_lock;
    void *m_context = nullptr;
    bool m_stale = false;
    bool m_compact = false;
    EventRoutine m_onEvent;
    std::map<std::int32_t, std::pair<void *, void *>> m_made;
};

} // namespace korlib::profiling
