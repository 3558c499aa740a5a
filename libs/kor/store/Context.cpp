#include "Context.h"

#include "KorAbi.h"
#include "KorInterface.h"

#include <mutex>
#include <unordered_set>

namespace korlib {

namespace {

std::mutex contextsLock;
std::unordered_set<const void *> liveContexts;

} // namespace

Context::Context() : m_root(std::make_unique<KorObject>(libkorInterface::Context, nullptr)) {}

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
    std::lock_guard locker(contextsLock);
    return liveContexts.count(handle) ? static_cast<Context *>(const_cast<void *>(handle)) : nullptr;
}

void Context::destroy(Context *context)
{
    {
        std::lock_guard locker(contextsLock);
        if (!liveContexts.erase(context))
            return;
    }
    delete context;
}

} // namespace korlib
