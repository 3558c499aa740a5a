// The entries of connections of each system and their settings.
#include "KorEntryDecls.h"

#include "servers/ServerObjects.h"
#include "store/Context.h"
#include "store/ObjectStore.h"

#include <mutex>

extern "C" void *kor_newServer(void *context, void *parent, std::uint32_t connType)
{
    using korlib::ObjectStore;
    if (!korlib::Context::find(context))
        return nullptr;
    korlib::KorObject *owner = parent ? ObjectStore::instance().find(parent) : nullptr;
    if (parent && !owner)
        return nullptr;
    std::shared_ptr<korlib::KorObject> server =
        korlib::servers::makeServer(static_cast<libkorInterface::TCCConnType>(connType), owner);
    if (!server)
        return nullptr;
    void *handle = server.get();
    ObjectStore &store = ObjectStore::instance();
    std::unique_lock locker(store.lock());
    // Kept with the context's loose objects until it is placed in a list and
    // the context goes.
    store.keepAsGarbageLocked(context, korlib::ObjectElements{std::move(server)});
    return handle;
}
