/*
 * Keeps the running operations by number, each with its name, its subject and a cancelled mark.
 * Cancelling only sets the mark; the work itself has to ask isCancelled and stop, and end removes
 * the entry.
 */
#include "Operations.h"

#include <utility>

namespace korlib {

std::int32_t OperationRegistry::begin(std::string name, const void *subject)
{
    std::lock_guard locker(m_lock);
    const std::int32_t id = ++m_lastID;
    m_running.emplace(id, Running{std::move(name), subject, false});
    return id;
}

void OperationRegistry::end(std::int32_t id)
{
    std::lock_guard locker(m_lock);
    m_running.erase(id);
}

bool OperationRegistry::isCancelled(std::int32_t id) const
{
    std::lock_guard locker(m_lock);
    const auto found = m_running.find(id);
    // An operation that has ended counts as not cancelled, because its mark went with its entry.
    return found != m_running.end() && found->second.cancelled;
}

void OperationRegistry::cancel(std::int32_t id)
{
    std::lock_guard locker(m_lock);
    if (const auto found = m_running.find(id); found != m_running.end())
        found->second.cancelled = true;
}

void OperationRegistry::cancelAll(const void *subject)
{
    std::lock_guard locker(m_lock);
    // Other operations may share the subject, so the loop runs to the end.
    for (auto &[id, running] : m_running)
        if (running.subject == subject)
            running.cancelled = true;
}

std::int32_t OperationRegistry::find(std::string_view name, const void *subject) const
{
    if (name.empty())
        return 0;
    std::lock_guard locker(m_lock);
    for (const auto &[id, running] : m_running)
        if (running.subject == subject && running.name == name)
            return id;
    // Stands for no such operation, the same answer as for an empty name.
    return 0;
}

} // namespace korlib
