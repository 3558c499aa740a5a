/*
 * Keeps a process-wide set of live context addresses, so that a handle is looked up before it is
 * used as a pointer. One lock, contextsLock, guards that set, the hooks and the hold counts, while
 * each context's own state sits behind its m_stateLock. Tear-down has two stages: destroy unlists
 * the context and clears what hangs on it, then release deletes it, at once or when the last hold
 * ends.
 */
#include "Context.h"

#include "KorAbi.h"
#include "KorInterface.h"
#include "notify/NotificationHub.h"
#include "operations/OperationServices.h"
#include "options/OptionsObject.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <utility>

namespace korlib {

namespace {

std::mutex contextsLock;
std::unordered_set<const void *> liveContexts;
std::vector<Context::DestroyHook> destroyHooks; // guarded by contextsLock
// How many holds each held context has, and the destroyed ones that wait
// for their last hold to end; guarded by contextsLock.
std::unordered_map<const void *, int> holdCounts;
std::unordered_set<const void *> destroyedWhileHeld;

} // namespace

Context::Context()
    : m_root(std::make_unique<KorObject>(libkorInterface::Context, nullptr)),
      m_productContext(std::make_unique<KorObject>(libkorInterface::Context, nullptr))
{
}

Context::~Context() = default;

Context *Context::create(std::int32_t version)
{
    if (version != KorInterfaceVersion)
        return nullptr;
    auto *context = new Context;
    std::lock_guard locker(contextsLock);
    liveContexts.insert(context);
    return context;
}

Context *Context::find(const void *handle)
{
    // The answer holds for the moment of the lookup, since the lock is gone on return. Work that
    // may overlap with a destroy on another thread takes hold() instead.
    std::lock_guard locker(contextsLock);
    return liveContexts.count(handle) ? static_cast<Context *>(const_cast<void *>(handle)) : nullptr;
}

Context::Hold Context::hold(const void *handle)
{
    std::lock_guard locker(contextsLock);
    if (!liveContexts.count(handle))
        return Hold();
    // Counted under the same lock as the lookup, so destroy cannot slip in between and miss the
    // hold. A new entry starts at 0, so the first hold makes it 1.
    ++holdCounts[handle];
    return Hold(static_cast<Context *>(const_cast<void *>(handle)));
}

Context::Hold::~Hold()
{
    if (!m_context)
        return;
    bool last = false;
    {
        std::lock_guard locker(contextsLock);
        // With two holds and a destroy in between, the first to end takes 2 to 1 and changes
        // nothing more; the second reaches 0 and finds the context in destroyedWhileHeld, so last
        // becomes true. Without a destroy that erase removes nothing and the context lives on.
        if (--holdCounts[m_context] == 0) {
            holdCounts.erase(m_context);
            last = destroyedWhileHeld.erase(m_context) > 0;
        }
    }
    if (last)
        release(m_context);
}

void Context::addDestroyHook(DestroyHook hook)
{
    std::lock_guard locker(contextsLock);
    destroyHooks.push_back(hook);
}

void Context::destroy(Context *context)
{
    std::vector<DestroyHook> hooks;
    {
        std::lock_guard locker(contextsLock);
        // The erase is also the test: of two calls for one context, only the one that removes the
        // entry goes on.
        if (!liveContexts.erase(context))
            return;
        // Copied so that the hooks run without the lock, which is not recursive: a hook that
        // called find() under it would block itself.
        hooks = destroyHooks;
    }
    for (DestroyHook hook : hooks)
        hook(context);
    // Its notification centres go with it, so that no post reaches a
    // program that already let the context go.
    NotificationHub::destroyAllOf(context);
    OptionsObject::destroyAllOf(context);
    OperationServices::destroyAllOf(context);
    {
        // A fetch still running on it goes on with its objects and lets
        // them go when it ends.
        std::lock_guard locker(contextsLock);
        // No new hold can start on an unlisted context, so the count only falls from here. This
        // check and the count-down in ~Hold share the lock, so just one of the two sides calls
        // release.
        if (holdCounts.count(context)) {
            destroyedWhileHeld.insert(context);
            return;
        }
    }
    release(context);
}

void Context::release(Context *context)
{
    // Objects removed with "use garbage" were kept for the context's life.
    ObjectStore::instance().releaseGarbageOf(context);
    delete context;
}

void Context::setUp(bool isBackgroundCommand, bool isFirstInstance, std::vector<std::string> parameters)
{
    std::lock_guard locker(m_stateLock);
    m_setUp = true;
    m_backgroundCommand = isBackgroundCommand;
    m_firstInstance = isFirstInstance;
    m_parameters = std::move(parameters);
}

bool Context::isSetUp() const
{
    std::lock_guard locker(m_stateLock);
    return m_setUp;
}

bool Context::isBackgroundCommand() const
{
    std::lock_guard locker(m_stateLock);
    return m_backgroundCommand;
}

bool Context::isFirstInstance() const
{
    std::lock_guard locker(m_stateLock);
    return m_firstInstance;
}

std::vector<std::string> Context::commandLineParameters() const
{
    std::lock_guard locker(m_stateLock);
    return m_parameters;
}

void Context::markContentLoaded(bool forBackgroundCommand)
{
    std::lock_guard locker(m_stateLock);
    m_contentLoaded = true;
    m_contentLoadedForBackgroundCommand = forBackgroundCommand;
}

bool Context::isContentLoaded() const
{
    std::lock_guard locker(m_stateLock);
    return m_contentLoaded;
}

bool Context::isContentLoadedForBackgroundCommand() const
{
    std::lock_guard locker(m_stateLock);
    return m_contentLoadedForBackgroundCommand;
}

} // namespace korlib
