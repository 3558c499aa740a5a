#include "CMCatalog.h"

#include "CMListAccess.h"

TCMCatalog::TCMCatalog() = default;
TCMCatalog::~TCMCatalog() = default;

quint32 TCMCatalog::getApplicationRolesCount() { return CMListCount(*this, FApplicationRolePropertyIndex); }
void *TCMCatalog::getApplicationRoleAtIndex(qint32 index) { return CMListItem(*this, FApplicationRolePropertyIndex, index); }
quint32 TCMCatalog::getAssembliesCount() { return CMListCount(*this, FAssemblyPropertyIndex); }
void *TCMCatalog::getAssemblyAtIndex(qint32 index) { return CMListItem(*this, FAssemblyPropertyIndex, index); }
quint32 TCMCatalog::getCastCount() { return CMListCount(*this, FCastPropertyIndex); }
void *TCMCatalog::getCastAtIndex(qint32 index) { return CMListItem(*this, FCastPropertyIndex, index); }
quint32 TCMCatalog::getDatabaseRolesCount() { return CMListCount(*this, FDatabaseRolePropertyIndex); }
void *TCMCatalog::getDatabaseRoleAtIndex(qint32 index) { return CMListItem(*this, FDatabaseRolePropertyIndex, index); }
quint32 TCMCatalog::getDatabaseUsersCount() { return CMListCount(*this, FDatabaseUserPropertyIndex); }
void *TCMCatalog::getDatabaseUserAtIndex(qint32 index) { return CMListItem(*this, FDatabaseUserPropertyIndex, index); }
quint32 TCMCatalog::getForeignServerCount() { return CMListCount(*this, FForeignServerPropertyIndex); }
void *TCMCatalog::getForeignServerAtIndex(qint32 index) { return CMListItem(*this, FForeignServerPropertyIndex, index); }
quint32 TCMCatalog::getLanguageCount() { return CMListCount(*this, FLanguagePropertyIndex); }
void *TCMCatalog::getLanguageAtIndex(qint32 index) { return CMListItem(*this, FLanguagePropertyIndex, index); }
quint32 TCMCatalog::getPartitionFunctionCount() { return CMListCount(*this, FPartitionFunctionPropertyIndex); }
void *TCMCatalog::getPartitionFunctionAtIndex(qint32 index) { return CMListItem(*this, FPartitionFunctionPropertyIndex, index); }
quint32 TCMCatalog::getPartitionSchemeCount() { return CMListCount(*this, FPartitionSchemePropertyIndex); }
void *TCMCatalog::getPartitionSchemeAtIndex(qint32 index) { return CMListItem(*this, FPartitionSchemePropertyIndex, index); }
quint32 TCMCatalog::getSQLServerBackupCount() { return CMListCount(*this, FSQLServerBackupPropertyIndex); }
void *TCMCatalog::getSQLServerBackupAtIndex(qint32 index) { return CMListItem(*this, FSQLServerBackupPropertyIndex, index); }
quint32 TCMCatalog::getSQLServerBackupVGroupCount() { return CMListCount(*this, FSQLServerBackupVirtualGroupPropertyIndex); }
void *TCMCatalog::getSQLServerBackupVGroupAtIndex(qint32 index) { return CMListItem(*this, FSQLServerBackupVirtualGroupPropertyIndex, index); }
quint32 TCMCatalog::getSQLServerBackupProfileCount() { return CMListCount(*this, FSQLServerBackupProfilePropertyIndex); }
void *TCMCatalog::getSQLServerBackupProfileAtIndex(qint32 index) { return CMListItem(*this, FSQLServerBackupProfilePropertyIndex, index); }
quint32 TCMCatalog::getDatabaseTriggerCount() { return CMListCount(*this, FDatabaseTriggerPropertyIndex); }
void *TCMCatalog::getDatabaseTriggerAtIndex(qint32 index) { return CMListItem(*this, FDatabaseTriggerPropertyIndex, index); }
