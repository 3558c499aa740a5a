#include "CMServer.h"

#include "CMListAccess.h"

TCMServer::TCMServer() = default;
TCMServer::~TCMServer() = default;

quint32 TCMServer::getUserCount() { return CMListCount(*this, FUserPropertyIndex); }
void *TCMServer::getUserAtIndex(qint32 index) { return CMListItem(*this, FUserPropertyIndex, index); }
quint32 TCMServer::getLoginCount() { return CMListCount(*this, FLoginPropertyIndex); }
void *TCMServer::getLoginAtIndex(qint32 index) { return CMListItem(*this, FLoginPropertyIndex, index); }
quint32 TCMServer::getRoleCount() { return CMListCount(*this, FRolePropertyIndex); }
void *TCMServer::getRoleAtIndex(qint32 index) { return CMListItem(*this, FRolePropertyIndex, index); }
quint32 TCMServer::getGroupCount() { return CMListCount(*this, FGroupPropertyIndex); }
void *TCMServer::getGroupAtIndex(qint32 index) { return CMListItem(*this, FGroupPropertyIndex, index); }
quint32 TCMServer::getTablespaceCount() { return CMListCount(*this, FTablespacePropertyIndex); }
void *TCMServer::getTablespaceAtIndex(qint32 index) { return CMListItem(*this, FTablespacePropertyIndex, index); }
quint32 TCMServer::getServerTriggerCount() { return CMListCount(*this, FServerTriggerPropertyIndex); }
void *TCMServer::getServerTriggerAtIndex(qint32 index) { return CMListItem(*this, FServerTriggerPropertyIndex, index); }
quint32 TCMServer::getBackupDeviceCount() { return CMListCount(*this, FBackupDevicePropertyIndex); }
void *TCMServer::getBackupDeviceAtIndex(qint32 index) { return CMListItem(*this, FBackupDevicePropertyIndex, index); }
quint32 TCMServer::getLinkedServerCount() { return CMListCount(*this, FLinkedServerPropertyIndex); }
void *TCMServer::getLinkedServerAtIndex(qint32 index) { return CMListItem(*this, FLinkedServerPropertyIndex, index); }
quint32 TCMServer::getPublicSynonymCount() { return CMListCount(*this, FPublicSynonymPropertyIndex); }
void *TCMServer::getPublicSynonymAtIndex(qint32 index) { return CMListItem(*this, FPublicSynonymPropertyIndex, index); }
quint32 TCMServer::getPublicDatabaseLinkCount() { return CMListCount(*this, FPublicDatabaseLinkPropertyIndex); }
void *TCMServer::getPublicDatabaseLinkAtIndex(qint32 index) { return CMListItem(*this, FPublicDatabaseLinkPropertyIndex, index); }
quint32 TCMServer::getDirectoryCount() { return CMListCount(*this, FDirectoryPropertyIndex); }
void *TCMServer::getDirectoryAtIndex(qint32 index) { return CMListItem(*this, FDirectoryPropertyIndex, index); }
quint32 TCMServer::getRedisPubSubArchiveCount() { return CMListCount(*this, FRedisPubSubArchivePropertyIndex); }
void *TCMServer::getRedisPubSubArchiveAtIndex(qint32 index) { return CMListItem(*this, FRedisPubSubArchivePropertyIndex, index); }
quint32 TCMServer::getRedisPubSubVGroupCount() { return CMListCount(*this, FRedisPubSubVirtualGroupPropertyIndex); }
void *TCMServer::getRedisPubSubVGroupAtIndex(qint32 index) { return CMListItem(*this, FRedisPubSubVirtualGroupPropertyIndex, index); }
quint32 TCMServer::getDataPumpExportProfileCount() { return CMListCount(*this, FDataPumpExportProfilePropertyIndex); }
void *TCMServer::getDataPumpExportProfileAtIndex(qint32 index) { return CMListItem(*this, FDataPumpExportProfilePropertyIndex, index); }
quint32 TCMServer::getRedisPubSubProfileCount() { return CMListCount(*this, FRedisPubSubProfilePropertyIndex); }
void *TCMServer::getRedisPubSubProfileAtIndex(qint32 index) { return CMListItem(*this, FRedisPubSubProfilePropertyIndex, index); }

TCMServer_SQLITE::TCMServer_SQLITE()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 42;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FUserPropertyIndex = 41;
}
