/*
 * Collects host names from the wrappers of the local project's connections, going from the core
 * library's context to its local project and then its servers. A missing link in that chain gives
 * an empty list.
 */
#include "KnownSQLServerHosts.h"

#include "CCZelmora.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "ZelmoraRoutines_ChildLists.h"

QStringList KnownSQLServerHosts()
{
    QStringList hosts;
    if (!CoreFacade)
        return hosts;
    auto *context = dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true));
    if (!context)
        return hosts;
    context->beginReadAccess();
    void *local = context->LocalProject();
    context->endAccess();
    auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(local, true));
    if (!project)
        return hosts;
    for (TCMServer *server : ObtainProjectServers(project)) {
        const QString host = server->FHostname_Cache.trimmed();
        const bool sqlServer = server->GetConnType() == libkorInterface::ccMSSQL;
        // Compared without letter case, first spelling kept: " db1 " followed by "DB1" yields just
        // "db1".
        if (sqlServer && !host.isEmpty() && !hosts.contains(host, Qt::CaseInsensitive))
            hosts.append(host);
    }
    return hosts;
}
