/*
 * Keeps one drawing context and a cache of diagram pairs per column, calling the drawing library
 * through function pointers fetched anew for each operation. A request goes through context(),
 * which replaces stale state and creates the context when there is none, and then fills the cache
 * under m_lock. Invalidation only raises a flag that the next request acts on. Events travel the
 * other way, from the library through a static callback to the routine the owner has set.
 */
#include "ProfilingDiagrams.h"

#include "ZDataProfilingAbi.h"

#include <dlfcn.h>

namespace korlib::profiling {

namespace {

// Entry points stay null when the library or a symbol is missing. ok() covers the three that
// drawing needs; the other three are optional, so their callers test each pointer first.
struct ZdpLink {
    void *(*createContext)() = nullptr;
    void (*freeContext)(void *) = nullptr;
    ZBool (*profileColumn)(void *, const char *, std::int64_t, const char *const *, void **, void **) = nullptr;
    void (*setNotify)(void *, void *, TZDPNotify) = nullptr;
    void (*setCompact)(void *, ZBool) = nullptr;
    void (*freeDiagrams)(void *) = nullptr;
    bool ok() const { return createContext && freeContext && profileColumn; }
};

// The library's services when the program has loaded it; looked up on each
// use, since the program may load it after libkor.
ZdpLink zdpLink()
{
    ZdpLink link;
    // RTLD_NOLOAD only yields a handle when the library is already resident, and still adds a
    // reference that dlclose must drop.
    void *module = dlopen("libzdataprofiling.so", RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return link;
    link.createContext = reinterpret_cast<decltype(link.createContext)>(dlsym(module, "zdp_korCreateContext"));
    link.freeContext = reinterpret_cast<decltype(link.freeContext)>(dlsym(module, "zdp_korFreeContext"));
    link.profileColumn = reinterpret_cast<decltype(link.profileColumn)>(dlsym(module, "zdp_korProfileColumn"));
    link.setNotify = reinterpret_cast<decltype(link.setNotify)>(dlsym(module, "zdp_korSetNotify"));
    link.setCompact = reinterpret_cast<decltype(link.setCompact)>(dlsym(module, "zdp_korSetCompact"));
    link.freeDiagrams = reinterpret_cast<decltype(link.freeDiagrams)>(dlsym(module, "zdp_korFreeDiagrams"));
    // The program's load keeps the module; this reference goes.
    dlclose(module);
    return link;
}

} // namespace

ProfilingDiagrams::~ProfilingDiagrams()
{
    std::lock_guard lock(m_lock);
    releaseLocked();
}

bool ProfilingDiagrams::available() { return zdpLink().ok(); }

void ProfilingDiagrams::releaseLocked()
{
    // The caller holds m_lock.
    if (m_context) {
        const ZdpLink link = zdpLink();
        if (link.ok())
            link.freeContext(m_context); // its diagrams with it
    }
    m_context = nullptr;
    m_made.clear();
    m_stale = false;
}

void *ProfilingDiagrams::context()
{
    std::lock_guard lock(m_lock);
    if (m_stale) {
        // The windows hold the context they were handed when the profiling
        // began, before its figures came: only the old diagrams go.
        const ZdpLink link = zdpLink();
        // Keeping the context needs the optional freeDiagrams; otherwise the whole context goes
        // and a new one is made below.
        if (m_context && link.ok() && link.freeDiagrams) {
            link.freeDiagrams(m_context);
            m_made.clear();
            m_stale = false;
        } else {
            releaseLocked();
        }
    }
    if (!m_context) {
        const ZdpLink link = zdpLink();
        if (link.ok())
            m_context = link.createContext(); // nil while libmeru is missing
        // The library gets this object's address as user data, which notified casts back.
        if (m_context && link.setNotify)
            link.setNotify(m_context, this, &ProfilingDiagrams::notified);
        // Applies a layout chosen before this context existed.
        if (m_context && link.setCompact)
            link.setCompact(m_context, m_compact ? 1 : 0);
    }
    return m_context;
}

std::pair<void *, void *> ProfilingDiagrams::diagrams(std::int32_t column, const std::string &name,
                                                      const std::vector<std::optional<std::string>> &values)
{
    // context() takes m_lock itself and the mutex is not recursive, so it runs before the lock
    // here.
    void *drawing = context();
    std::lock_guard lock(m_lock);
    // Another thread may have replaced the context between the two locks.
    if (!drawing || drawing != m_context)
        return {nullptr, nullptr};
    // The column number alone is the key: other values show only after invalidate().
    if (const auto found = m_made.find(column); found != m_made.end())
        return found->second;
    std::vector<const char *> pointers;
    pointers.reserve(values.size());
    // The pointers borrow from values, which must stay unchanged during the call.
    for (const std::optional<std::string> &value : values)
        pointers.push_back(value ? value->c_str() : nullptr);
    std::pair<void *, void *> made{nullptr, nullptr};
    const ZdpLink link = zdpLink();
    if (!link.ok() || !link.profileColumn(m_context, name.c_str(), std::int64_t(pointers.size()), pointers.data(),
                                          &made.first, &made.second))
        return {nullptr, nullptr};
    // Only a successful pair is cached, so a failed column is tried again at the next request.
    m_made[column] = made;
    return made;
}

void ProfilingDiagrams::invalidate()
{
    std::lock_guard lock(m_lock);
    m_stale = m_context != nullptr;
}

void ProfilingDiagrams::setCompact(bool compact)
{
    std::lock_guard lock(m_lock);
    m_compact = compact;
    const ZdpLink link = zdpLink();
    if (m_context && link.setCompact)
        link.setCompact(m_context, compact ? 1 : 0);
}

void ProfilingDiagrams::notified(void *userData, std::int32_t event, void *diagram, const char *text,
                                 std::int32_t value)
{
    const auto *self = static_cast<ProfilingDiagrams *>(userData);
    if (self && self->m_onEvent)
        self->m_onEvent(event, diagram, text ? std::string(text) : std::string(), value);
}

} // namespace korlib::profiling
