#include "KnownSQLServerHosts.h"

#include "CCZelmora.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "GroupNames.h"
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
    QList<void *> handles;
    project->beginReadAccess();
    for (qint32 index = 0, count = ObtainObjectChildCount(project, gnServer); index < count; ++index)
        handles.append(ObtainObjectChildAtIndex(project, gnServer, index));
    project->endAccess();
    for (void *handle : handles) {
        auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(handle, true));
        if (!server)
            continue;
        server->beginReadAccess();
        server->fetchProperties();
        server->endAccess();
        const QString host = server->FHostname_Cache.trimmed();
        if (server->GetConnType() == libkorInterface::ccMSSQL && !host.isEmpty() && !hosts.contains(host, Qt::CaseInsensitive))
            hosts.append(host);
    }
    return hosts;
}
