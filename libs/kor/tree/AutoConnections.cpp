/*
 * Collects the local project's connections marked for automatic opening under a shared lock of the
 * store, then starts a fetch of the children for each once that lock is released.
 */
#include "AutoConnections.h"

#include "Fetching.h"
#include "LocalProject.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "KorFetchLists.h"
#include "servers/ServerObjects.h"
#include "servers/SettingsMatrix.h"

#include <shared_mutex>
#include <vector>

namespace korlib::dbtree {

int openAutoConnections(const void *context)
{
    KorObject *project = localProjectOf(context);
    if (!project)
        return 0;
    std::vector<void *> marked;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        ObjectElements *servers = listOf(*project, ProjectProp::Children);
        if (!servers)
            return 0;
        for (const std::shared_ptr<KorObject> &server : *servers) {
            const std::optional<servers::System> system = servers::systemOfServerType(server->type());
            KorObject *settings = static_cast<KorObject *>(handleOf(*server, ServerProp::Settings));
            if (!system || !settings)
                continue;
            // A negative number is taken as no such setting for this system, and the connection is
            // passed over.
            const std::int32_t number = servers::settingNumber(servers::Setting::IsAutoConnect, *system);
            if (number >= 0 && boolOf(*settings, number))
                marked.push_back(server.get());
        }
    }
    int started = 0;
    // Only bare handles are carried out of the locked block, not ownership. A fetch that
    // startFetch declines is not counted.
    for (void *server : marked)
        started += startFetch(context, server, KorFetchServerChildren, false) ? 1 : 0;
    return started;
}

} // namespace korlib::dbtree
