// Control services: the working state of one property panel (or of one
// fetch of a panel's list) on libkor's side.
//
// A service records which descriptions the program has in use: each begin
// of use counts up and holds the description, each end counts down and lets
// it go at zero, so the descriptions a panel shows stay alive for it. An end
// without a begin is ignored. Services are addressed by handle within their
// context; a handle that is not a live service of that context is ignored.
// Every function may be called on any thread: a panel's own service is used
// on the main thread, a fetch's service on one worker thread.
#pragma once

#include "store/ObjectStore.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace korlib::controls {

class ControlService {
public:
    explicit ControlService(const void *context) : m_context(context) {}

    const void *context() const { return m_context; }
    void beginUse(const void *description);
    void endUse(const void *description);
    std::int32_t useCount(const void *description) const;

private:
    struct Use {
        std::shared_ptr<KorObject> held;
        std::int32_t count = 0;
    };
    const void *const m_context;
    mutable std::mutex m_lock;
    std::unordered_map<const void *, Use> m_uses;
};

namespace services {

// A new service of a live context; nil otherwise.
void *create(const void *context);
// Ends every use of the service and drops it.
void remove(const void *context, const void *handle);
std::shared_ptr<ControlService> find(const void *context, const void *handle);

} // namespace services

} // namespace korlib::controls
