#include "ZelmoraRoutines_ChildLists.h"

#include "CMCatalog.h"
#include "CMContext.h"
#include "CMSchema.h"
#include "CMServer.h"
#include "CMTable.h"

#include <QHash>

#include <functional>
#include <optional>

using namespace libkorInterface;

QRecursiveMutex ChildListSyncLock;

namespace {

// One list of a holder: how many items the core library lists, the item at
// an index, and the wrapper-side list.
struct Route {
    std::function<quint32()> count;
    std::function<void *(qint32)> item;
    TThreadList<void *> *list;
};

// The lists of each kind of holder, by group.
std::optional<Route> contextRoute(TCMContext *context, TGroupName group)
{
    switch (group) {
    case gnFavorite: return Route{[context] { return quint32(context->GetListCountProp(TCMContext::FavoritesProperty)); }, [context](qint32 i) { return context->GetFavorite(i); }, &context->FavoriteList()};
    case gnRecent: return Route{[context] { return quint32(context->GetListCountProp(TCMContext::RecentsProperty)); }, [context](qint32 i) { return context->GetRecent(i); }, &context->RecentList()};
    case gnCloud: return Route{[context] { return quint32(context->GetListCountProp(TCMContext::CloudsProperty)); }, [context](qint32 i) { return context->GetCloud(i); }, &context->CloudList()};
    case gnSchedule: return Route{[context] { return quint32(context->GetListCountProp(TCMContext::SchedulesProperty)); }, [context](qint32 i) { return context->GetSchedule(i); }, &context->ScheduleList()};
    case gnModel: return Route{[context] { return quint32(context->GetListCountProp(TCMContext::RecentModelsProperty)); }, [context](qint32 i) { return context->GetRecentModel(i); }, &context->RecentModelList()};
    case gnCharts: return Route{[context] { return quint32(context->GetListCountProp(TCMContext::RecentChartsProperty)); }, [context](qint32 i) { return context->GetRecentCharts(i); }, &context->RecentChartsList()};
    default: return std::nullopt;
    }
}

std::optional<Route> projectRoute(TCMProject *project, TGroupName group)
{
    switch (group) {
    case gnSnippet: return Route{[project] { return quint32(project->GetListCountProp(TCMProject::SnippetsProperty)); }, [project](qint32 i) { return project->GetSnippet(i); }, &project->SnippetList()};
    case gnModel: return Route{[project] { return quint32(project->GetListCountProp(TCMProject::ModelWorkspaceFilesProperty)); }, [project](qint32 i) { return project->GetModelWorkspaceFile(i); }, &project->ModelWorkspaceFileList()};
    case gnCharts: return Route{[project] { return quint32(project->GetListCountProp(TCMProject::ChartsWorkspacesProperty)); }, [project](qint32 i) { return project->GetChartsWorkspace(i); }, &project->ChartsWorkspaceList()};
    case gnAIAssistantQuery: return Route{[project] { return quint32(project->GetListCountProp(TCMProject::AIAssistantQueriesProperty)); }, [project](qint32 i) { return project->GetAIAssistantQuery(i); }, &project->AIAssistantQueryList()};
    case gnServer: return Route{[project] { return project->getChildrenCount(); }, [project](qint32 i) { return project->getChildAtIndex(i); }, &project->ChildList()};
    default: return std::nullopt;
    }
}

std::optional<Route> serverRoute(TCMServer *server, TGroupName group)
{
    switch (group) {
    case gnCatalog:
    case gnSchema: return Route{[server] { return server->getChildrenCount(); }, [server](qint32 i) { return server->getChildAtIndex(i); }, &server->ChildList()};
    case gnServerUser:
        if (server->ConnType() == libkorInterface::ccMSSQL)
            return Route{[server] { return server->getLoginCount(); }, [server](qint32 i) { return server->getLoginAtIndex(i); }, &server->UserList()};
        return Route{[server] { return server->getUserCount(); }, [server](qint32 i) { return server->getUserAtIndex(i); }, &server->UserList()};
    case gnQuery: return Route{[server] { return server->getQueryCount(); }, [server](qint32 i) { return server->getQueryAtIndex(i); }, &server->QueryList()};
    case gnOracleDataPump: return Route{[] { return 0u; }, [](qint32) -> void * { return nullptr; }, &server->DataPumpFileList()};
    case gnServerRole: return Route{[server] { return quint32(server->getRoleCount()); }, [server](qint32 i) { return server->getRoleAtIndex(i); }, &server->RoleList()};
    case gnServerGroup: return Route{[server] { return quint32(server->getGroupCount()); }, [server](qint32 i) { return server->getGroupAtIndex(i); }, &server->GroupList()};
    case gnTableSpace: return Route{[server] { return quint32(server->getTablespaceCount()); }, [server](qint32 i) { return server->getTablespaceAtIndex(i); }, &server->TablespaceList()};
    case gnServerTrigger: return Route{[server] { return quint32(server->getServerTriggerCount()); }, [server](qint32 i) { return server->getServerTriggerAtIndex(i); }, &server->ServerTriggerList()};
    case gnBackupDevice: return Route{[server] { return quint32(server->getBackupDeviceCount()); }, [server](qint32 i) { return server->getBackupDeviceAtIndex(i); }, &server->BackupDeviceList()};
    case gnLinkedServer: return Route{[server] { return quint32(server->getLinkedServerCount()); }, [server](qint32 i) { return server->getLinkedServerAtIndex(i); }, &server->LinkedServerList()};
    case gnPublicSynonym: return Route{[server] { return quint32(server->getPublicSynonymCount()); }, [server](qint32 i) { return server->getPublicSynonymAtIndex(i); }, &server->PublicSynonymList()};
    case gnPublicDatabaseLink: return Route{[server] { return quint32(server->getPublicDatabaseLinkCount()); }, [server](qint32 i) { return server->getPublicDatabaseLinkAtIndex(i); }, &server->PublicDatabaseLinkList()};
    case gnDirectory: return Route{[server] { return quint32(server->getDirectoryCount()); }, [server](qint32 i) { return server->getDirectoryAtIndex(i); }, &server->DirectoryList()};
    case gnPubSub: return Route{[server] { return quint32(server->getRedisPubSubArchiveCount()); }, [server](qint32 i) { return server->getRedisPubSubArchiveAtIndex(i); }, &server->RedisPubSubArchiveList()};
    default: return std::nullopt;
    }
}

std::optional<Route> catalogRoute(TCMCatalog *catalog, TGroupName group)
{
    switch (group) {
    case gnSchema: return Route{[catalog] { return catalog->getChildrenCount(); }, [catalog](qint32 i) { return catalog->getChildAtIndex(i); }, &catalog->ChildList()};
    case gnQuery: return Route{[catalog] { return catalog->getQueryCount(); }, [catalog](qint32 i) { return catalog->getQueryAtIndex(i); }, &catalog->QueryList()};
    case gnDatabaseUser: return Route{[catalog] { return quint32(catalog->getDatabaseUsersCount()); }, [catalog](qint32 i) { return catalog->getDatabaseUserAtIndex(i); }, &catalog->DatabaseUserList()};
    case gnDatabaseRole: return Route{[catalog] { return quint32(catalog->getDatabaseRolesCount()); }, [catalog](qint32 i) { return catalog->getDatabaseRoleAtIndex(i); }, &catalog->DatabaseRoleList()};
    case gnApplicationRole: return Route{[catalog] { return quint32(catalog->getApplicationRolesCount()); }, [catalog](qint32 i) { return catalog->getApplicationRoleAtIndex(i); }, &catalog->ApplicationRoleList()};
    case gnSQLServerBackup: return Route{[catalog] { return quint32(catalog->getSQLServerBackupCount()); }, [catalog](qint32 i) { return catalog->getSQLServerBackupAtIndex(i); }, &catalog->SQLServerBackupList()};
    case gnPartitionFunction: return Route{[catalog] { return quint32(catalog->getPartitionFunctionCount()); }, [catalog](qint32 i) { return catalog->getPartitionFunctionAtIndex(i); }, &catalog->PartitionFunctionList()};
    case gnPartitionScheme: return Route{[catalog] { return quint32(catalog->getPartitionSchemeCount()); }, [catalog](qint32 i) { return catalog->getPartitionSchemeAtIndex(i); }, &catalog->PartitionSchemeList()};
    case gnDatabaseTrigger: return Route{[catalog] { return quint32(catalog->getDatabaseTriggerCount()); }, [catalog](qint32 i) { return catalog->getDatabaseTriggerAtIndex(i); }, &catalog->DatabaseTriggerList()};
    case gnAssembly: return Route{[catalog] { return quint32(catalog->getAssembliesCount()); }, [catalog](qint32 i) { return catalog->getAssemblyAtIndex(i); }, &catalog->AssemblyList()};
    case gnCast: return Route{[catalog] { return quint32(catalog->getCastCount()); }, [catalog](qint32 i) { return catalog->getCastAtIndex(i); }, &catalog->CastList()};
    case gnForeignServer: return Route{[catalog] { return quint32(catalog->getForeignServerCount()); }, [catalog](qint32 i) { return catalog->getForeignServerAtIndex(i); }, &catalog->ForeignServerList()};
    case gnLanguage: return Route{[catalog] { return quint32(catalog->getLanguageCount()); }, [catalog](qint32 i) { return catalog->getLanguageAtIndex(i); }, &catalog->LanguageList()};
    default: return std::nullopt;
    }
}

std::optional<Route> schemaRoute(TCMSchema *schema, TGroupName group)
{
    switch (group) {
    case gnQuery: return Route{[schema] { return schema->getQueryCount(); }, [schema](qint32 i) { return schema->getQueryAtIndex(i); }, &schema->QueryList()};
    case gnSchemaUser: return Route{[schema] { return quint32(schema->getSchemaUserCount()); }, [schema](qint32 i) { return schema->getSchemaUserAtIndex(i); }, &schema->SchemaUserList()};
    case gnSchemaRole: return Route{[schema] { return quint32(schema->getSchemaRoleCount()); }, [schema](qint32 i) { return schema->getSchemaRoleAtIndex(i); }, &schema->SchemaRoleList()};
    case gnTable: return Route{[schema] { return quint32(schema->getTableCount()); }, [schema](qint32 i) { return schema->getTableAtIndex(i); }, &schema->TableList()};
    case gnView: return Route{[schema] { return quint32(schema->getViewCount()); }, [schema](qint32 i) { return schema->getViewAtIndex(i); }, &schema->ViewList()};
    case gnFunction: return Route{[schema] { return quint32(schema->getFunctionCount()); }, [schema](qint32 i) { return schema->getFunctionAtIndex(i); }, &schema->FunctionList()};
    case gnEvent: return Route{[schema] { return quint32(schema->getEventCount()); }, [schema](qint32 i) { return schema->getEventAtIndex(i); }, &schema->EventList()};
    case gnBackup: return Route{[schema] { return quint32(schema->getBackupCount()); }, [schema](qint32 i) { return schema->getBackupAtIndex(i); }, &schema->BackupList()};
    case gnAggregate: return Route{[schema] { return quint32(schema->getAggregateCount()); }, [schema](qint32 i) { return schema->getAggregateAtIndex(i); }, &schema->AggregateList()};
    case gnAggregationPipeline: return Route{[schema] { return quint32(schema->getAggregationPipelineCount()); }, [schema](qint32 i) { return schema->getAggregationPipelineAtIndex(i); }, &schema->AggregationPipelineList()};
    case gnConversion: return Route{[schema] { return quint32(schema->getConversionCount()); }, [schema](qint32 i) { return schema->getConversionAtIndex(i); }, &schema->ConversionList()};
    case gnDomain: return Route{[schema] { return quint32(schema->getDomainCount()); }, [schema](qint32 i) { return schema->getDomainAtIndex(i); }, &schema->DomainList()};
    case gnOperator: return Route{[schema] { return quint32(schema->getOperatorCount()); }, [schema](qint32 i) { return schema->getOperatorAtIndex(i); }, &schema->OperatorList()};
    case gnOperatorClass: return Route{[schema] { return quint32(schema->getOperatorClassCount()); }, [schema](qint32 i) { return schema->getOperatorClassAtIndex(i); }, &schema->OperatorClassList()};
    case gnSequence: return Route{[schema] { return quint32(schema->getSequenceCount()); }, [schema](qint32 i) { return schema->getSequenceAtIndex(i); }, &schema->SequenceList()};
    case gnType: return Route{[schema] { return quint32(schema->getTypeCount()); }, [schema](qint32 i) { return schema->getTypeAtIndex(i); }, &schema->TypeList()};
    case gnIndex: return Route{[schema] { return quint32(schema->getIndexCount()); }, [schema](qint32 i) { return schema->getIndexAtIndex(i); }, &schema->IndexList()};
    case gnJava: return Route{[schema] { return quint32(schema->getJavaCount()); }, [schema](qint32 i) { return schema->getJavaAtIndex(i); }, &schema->JavaList()};
    case gnTrigger: return Route{[schema] { return quint32(schema->getTriggerCount()); }, [schema](qint32 i) { return schema->getTriggerAtIndex(i); }, &schema->TriggerList()};
    case gnSynonym: return Route{[schema] { return quint32(schema->getSynonymCount()); }, [schema](qint32 i) { return schema->getSynonymAtIndex(i); }, &schema->SynonymList()};
    case gnDatabaseLink: return Route{[schema] { return quint32(schema->getDatabaseLinkCount()); }, [schema](qint32 i) { return schema->getDatabaseLinkAtIndex(i); }, &schema->DatabaseLinkList()};
    case gnMView: return Route{[schema] { return quint32(schema->getMaterializedViewCount()); }, [schema](qint32 i) { return schema->getMaterializedViewAtIndex(i); }, &schema->MaterializedViewList()};
    case gnMViewLog: return Route{[schema] { return quint32(schema->getMaterializedViewLogCount()); }, [schema](qint32 i) { return schema->getMaterializedViewLogAtIndex(i); }, &schema->MaterializedViewLogList()};
    case gnPackage: return Route{[schema] { return quint32(schema->getPackageCount()); }, [schema](qint32 i) { return schema->getPackageAtIndex(i); }, &schema->PackageList()};
    case gnXMLSchema: return Route{[schema] { return quint32(schema->getXMLSchemaCount()); }, [schema](qint32 i) { return schema->getXMLSchemaAtIndex(i); }, &schema->XMLSchemaList()};
    case gnRecycleBin: return Route{[schema] { return quint32(schema->getRecycleBinObjectCount()); }, [schema](qint32 i) { return schema->getRecycleBinObjectAtIndex(i); }, &schema->RecycleBinObjectList()};
    case gnGridFS: return Route{[schema] { return quint32(schema->getGridFSsCount()); }, [schema](qint32 i) { return schema->getGridFSAtIndex(i); }, &schema->GridFSList()};
    case gnMapReduce: return Route{[schema] { return quint32(schema->getMapReduceCount()); }, [schema](qint32 i) { return schema->getMapReduceAtIndex(i); }, &schema->MapReduceList()};
    default: return std::nullopt;
    }
}

std::optional<Route> tableRoute(TCMTable *table, TGroupName group)
{
    switch (group) {
    case gnTableField:
    case gnTableDynamicField:
        return Route{[table] { return table->getFieldsCount(); }, [table](qint32 i) { return table->getFieldAtIndex(i); }, table->GetFieldList()};
    case gnTableIndex:
    case gnTableSearchOptimization:
        return Route{[table] { return table->getIndexesCount(); }, [table](qint32 i) { return table->getIndexAtIndex(i); }, table->GetIndexList()};
    case gnTableForeignKey:
        return Route{[table] { return table->getForeignKeysCount(); }, [table](qint32 i) { return table->getForeignKeyAtIndex(i); }, table->GetForeignKeyList()};
    case gnTableUnique:
        return Route{[table] { return table->getUniquesCount(); }, [table](qint32 i) { return table->getUniqueAtIndex(i); }, table->GetUniqueList()};
    case gnTableCheck:
        return Route{[table] { return table->getChecksCount(); }, [table](qint32 i) { return table->getCheckAtIndex(i); }, table->GetCheckList()};
    case gnTableExclude:
        return Route{[table] { return table->getExcludesCount(); }, [table](qint32 i) { return table->getExcludeAtIndex(i); }, table->GetExcludeList()};
    case gnTableRule:
        return Route{[table] { return table->getRulesCount(); }, [table](qint32 i) { return table->getRuleAtIndex(i); }, table->GetRuleList()};
    case gnTableTrigger:
        return Route{[table] { return table->getTriggersCount(); }, [table](qint32 i) { return table->getTriggerAtIndex(i); }, table->GetTriggerList()};
    default: return std::nullopt;
    }
}

// The class test runs context, cloud, project, connection, database,
// schema, table: the first class the holder is decides.
std::optional<Route> childRoute(TCMBase *holder, TGroupName group)
{
    if (auto *context = dynamic_cast<TCMContext *>(holder))
        return contextRoute(context, group);
    if (auto *cloud = dynamic_cast<TCMCloud *>(holder))
        return group == gnProject ? std::optional(Route{[cloud] { return cloud->getChildrenCount(); }, [cloud](qint32 i) { return cloud->getChildAtIndex(i); }, &cloud->ChildList()}) : std::nullopt;
    if (auto *project = dynamic_cast<TCMProject *>(holder))
        return projectRoute(project, group);
    if (auto *server = dynamic_cast<TCMServer *>(holder))
        return serverRoute(server, group);
    if (auto *catalog = dynamic_cast<TCMCatalog *>(holder))
        return catalogRoute(catalog, group);
    if (auto *schema = dynamic_cast<TCMSchema *>(holder))
        return schemaRoute(schema, group);
    if (auto *table = dynamic_cast<TCMTable *>(holder))
        return tableRoute(table, group);
    return std::nullopt;
}

std::optional<Route> virtualGroupRoute(TCMBase *holder, TGroupName group)
{
    if (auto *context = dynamic_cast<TCMContext *>(holder))
        return group == gnSchedule ? std::optional(Route{[context] { return quint32(context->GetListCountProp(TCMContext::ScheduleVGroupsProperty)); }, [context](qint32 i) { return context->GetScheduleVGroup(i); }, &context->ScheduleVirtualGroupList()}) : std::nullopt;
    if (dynamic_cast<TCMCloud *>(holder))
        return std::nullopt;
    if (auto *project = dynamic_cast<TCMProject *>(holder)) {
        switch (group) {
        case gnServer: return Route{[project] { return quint32(project->GetListCountProp(TCMProject::ServerVGroupsProperty)); }, [project](qint32 i) { return project->GetServerVGroup(i); }, &project->ChildVirtualGroupList()};
        case gnModel: return Route{[project] { return quint32(project->GetListCountProp(TCMProject::ModelWorkspaceFileVGroupsProperty)); }, [project](qint32 i) { return project->GetModelWorkspaceFileVGroup(i); }, &project->ModelWorkspaceFileVirtualGroupList()};
        case gnCharts: return Route{[project] { return quint32(project->GetListCountProp(TCMProject::ChartsWorkspaceVGroupsProperty)); }, [project](qint32 i) { return project->GetChartsWorkspaceVGroup(i); }, &project->ChartsWorkspaceVirtualGroupList()};
        default: return std::nullopt;
        }
    }
    if (auto *server = dynamic_cast<TCMServer *>(holder)) {
        switch (group) {
        case gnQuery: return Route{[server] { return server->getQueryVGroupCount(); }, [server](qint32 i) { return server->getQueryVGroupAtIndex(i); }, &server->QueryVirtualGroupList()};
        case gnPubSub: return Route{[server] { return quint32(server->getRedisPubSubVGroupCount()); }, [server](qint32 i) { return server->getRedisPubSubVGroupAtIndex(i); }, &server->RedisPubSubVirtualGroupList()};
        default: return std::nullopt;
        }
    }
    if (auto *catalog = dynamic_cast<TCMCatalog *>(holder)) {
        switch (group) {
        case gnQuery: return Route{[catalog] { return catalog->getQueryVGroupCount(); }, [catalog](qint32 i) { return catalog->getQueryVGroupAtIndex(i); }, &catalog->QueryVirtualGroupList()};
        case gnSQLServerBackup: return Route{[catalog] { return quint32(catalog->getSQLServerBackupVGroupCount()); }, [catalog](qint32 i) { return catalog->getSQLServerBackupVGroupAtIndex(i); }, &catalog->SQLServerBackupVirtualGroupList()};
        default: return std::nullopt;
        }
    }
    if (auto *schema = dynamic_cast<TCMSchema *>(holder)) {
        switch (group) {
        case gnQuery: return Route{[schema] { return schema->getQueryVGroupCount(); }, [schema](qint32 i) { return schema->getQueryVGroupAtIndex(i); }, &schema->QueryVirtualGroupList()};
        case gnTable: return Route{[schema] { return quint32(schema->getTableVGroupCount()); }, [schema](qint32 i) { return schema->getTableVGroupAtIndex(i); }, &schema->TableVirtualGroupList()};
        case gnView: return Route{[schema] { return quint32(schema->getViewVGroupCount()); }, [schema](qint32 i) { return schema->getViewVGroupAtIndex(i); }, &schema->ViewVirtualGroupList()};
        case gnFunction: return Route{[schema] { return quint32(schema->getFunctionVGroupCount()); }, [schema](qint32 i) { return schema->getFunctionVGroupAtIndex(i); }, &schema->FunctionVirtualGroupList()};
        case gnEvent: return Route{[schema] { return quint32(schema->getEventVGroupCount()); }, [schema](qint32 i) { return schema->getEventVGroupAtIndex(i); }, &schema->EventVirtualGroupList()};
        case gnBackup: return Route{[schema] { return quint32(schema->getBackupVGroupCount()); }, [schema](qint32 i) { return schema->getBackupVGroupAtIndex(i); }, &schema->BackupVirtualGroupList()};
        case gnAggregationPipeline: return Route{[schema] { return quint32(schema->getAggregationPipelineVirtualGroupCount()); }, [schema](qint32 i) { return schema->getAggregationPipelineVirtualGroupAtIndex(i); }, &schema->AggregationPipelineVirtualGroupList()};
        case gnIndex: return Route{[schema] { return quint32(schema->getIndexVGroupCount()); }, [schema](qint32 i) { return schema->getIndexVGroupAtIndex(i); }, &schema->IndexVirtualGroupList()};
        case gnTrigger: return Route{[schema] { return quint32(schema->getTriggerVGroupCount()); }, [schema](qint32 i) { return schema->getTriggerVGroupAtIndex(i); }, &schema->TriggerVirtualGroupList()};
        case gnMView: return Route{[schema] { return quint32(schema->getMaterializedViewVGroupCount()); }, [schema](qint32 i) { return schema->getMaterializedViewVGroupAtIndex(i); }, &schema->MaterializedViewVirtualGroupList()};
        case gnGridFS: return Route{[schema] { return quint32(schema->getGridFSVGroupCount()); }, [schema](qint32 i) { return schema->getGridFSVGroupAtIndex(i); }, &schema->GridFSVirtualGroupList()};
        case gnMapReduce: return Route{[schema] { return quint32(schema->getMapReduceVGroupCount()); }, [schema](qint32 i) { return schema->getMapReduceVGroupAtIndex(i); }, &schema->MapReduceVirtualGroupList()};
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<Route> profileRoute(TCMBase *holder, TCMObjectType profileType)
{
    if (dynamic_cast<TCMContext *>(holder) || dynamic_cast<TCMCloud *>(holder) || dynamic_cast<TCMProject *>(holder))
        return std::nullopt;
    if (auto *server = dynamic_cast<TCMServer *>(holder)) {
        switch (profileType) {
        case ProfileDataPumpExport_ORA: return Route{[server] { return quint32(server->getDataPumpExportProfileCount()); }, [server](qint32 i) { return server->getDataPumpExportProfileAtIndex(i); }, &server->DataPumpExportProfileList()};
        case ProfileQueryExport: return Route{[server] { return server->getQueryExportProfileCount(); }, [server](qint32 i) { return server->getQueryExportProfileAtIndex(i); }, &server->QueryExportProfileList()};
        case ProfileRedisPubSub: return Route{[server] { return quint32(server->getRedisPubSubProfileCount()); }, [server](qint32 i) { return server->getRedisPubSubProfileAtIndex(i); }, &server->RedisPubSubProfileList()};
        default: return std::nullopt;
        }
    }
    if (auto *catalog = dynamic_cast<TCMCatalog *>(holder)) {
        switch (profileType) {
        case ProfileQueryExport: return Route{[catalog] { return catalog->getQueryExportProfileCount(); }, [catalog](qint32 i) { return catalog->getQueryExportProfileAtIndex(i); }, &catalog->QueryExportProfileList()};
        case ProfileSQLServerBackup: return Route{[catalog] { return quint32(catalog->getSQLServerBackupProfileCount()); }, [catalog](qint32 i) { return catalog->getSQLServerBackupProfileAtIndex(i); }, &catalog->SQLServerBackupProfileList()};
        default: return std::nullopt;
        }
    }
    if (auto *schema = dynamic_cast<TCMSchema *>(holder)) {
        switch (profileType) {
        case ProfileQueryExport: return Route{[schema] { return schema->getQueryExportProfileCount(); }, [schema](qint32 i) { return schema->getQueryExportProfileAtIndex(i); }, &schema->QueryExportProfileList()};
        case ProfileTableDefault: return Route{[] { return 0u; }, [](qint32) -> void * { return nullptr; }, &schema->TableDefaultProfileList()};
        case ProfileAggregationPipelineExport: return Route{[schema] { return quint32(schema->getAggregationPipelineExportProfileCount()); }, [schema](qint32 i) { return schema->getAggregationPipelineExportProfileAtIndex(i); }, &schema->AggregationPipelineProfileList()};
        case ProfileBackup: return Route{[schema] { return quint32(schema->getBackupProfileCount()); }, [schema](qint32 i) { return schema->getBackupProfileAtIndex(i); }, &schema->BackupProfileList()};
        case ProfileMaterializedViewExport: return Route{[schema] { return quint32(schema->getMaterializedViewExportProfileCount()); }, [schema](qint32 i) { return schema->getMaterializedViewExportProfileAtIndex(i); }, &schema->MaterializedViewExportProfileList()};
        case ProfileTable: return Route{[schema] { return quint32(schema->getTableProfileCount()); }, [schema](qint32 i) { return schema->getTableProfileAtIndex(i); }, &schema->TableProfileList()};
        case ProfileTableExport: return Route{[schema] { return quint32(schema->getTableExportProfileCount()); }, [schema](qint32 i) { return schema->getTableExportProfileAtIndex(i); }, &schema->TableExportProfileList()};
        case ProfileTableImport: return Route{[schema] { return quint32(schema->getTableImportProfileCount()); }, [schema](qint32 i) { return schema->getTableImportProfileAtIndex(i); }, &schema->TableImportProfileList()};
        case ProfileTableSchemaAnalysis: return Route{[schema] { return quint32(schema->getTableSchemaAnalysisProfileCount()); }, [schema](qint32 i) { return schema->getTableSchemaAnalysisProfileAtIndex(i); }, &schema->TableSchemaAnalysisProfileList()};
        case ProfileViewExport: return Route{[schema] { return quint32(schema->getViewExportProfileCount()); }, [schema](qint32 i) { return schema->getViewExportProfileAtIndex(i); }, &schema->ViewExportProfileList()};
        case ProfileViewSchemaAnalysis: return Route{[schema] { return quint32(schema->getViewSchemaAnalysisProfileCount()); }, [schema](qint32 i) { return schema->getViewSchemaAnalysisProfileAtIndex(i); }, &schema->ViewSchemaAnalysisProfileList()};
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<Route> droppedTableRoute(TCMBase *holder, TGroupName group)
{
    auto *schema = dynamic_cast<TCMSchema *>(holder);
    if (!schema || group != gnTable)
        return std::nullopt;
    return Route{[schema] { return schema->getDroppedTableCount(); },
                 [schema](qint32 i) { return schema->getDroppedTableAtIndex(i); }, &schema->DroppedTableList()};
}

qint32 countOf(const std::optional<Route> &route) { return route ? qint32(route->count()) : 0; }
void *itemOf(const std::optional<Route> &route, qint32 index) { return route ? route->item(index) : nullptr; }
TThreadList<void *> *listOf(const std::optional<Route> &route) { return route ? route->list : nullptr; }

// Reads the core library's list into the wrapper-side list and fetches the
// listed wrappers again (see SyncObjectChildList).
void sweep(TCMBase *holder, const std::optional<Route> &route, QList<TCMBase *> &wrappers, QList<void *> &handles)
{
    handles.clear();
    wrappers.clear();
    {
        TCMAccessBracket bracket(*holder, TCMAccessBracket::Read);
        const qint32 count = countOf(route);
        for (qint32 i = 0; i < count; ++i)
            handles.append(itemOf(route, i));
    }
    TThreadList<void *> *list = listOf(route);
    if (!list)
        return;
    {
        QList<void *> &items = list->LockList();
        struct Unlock {
            TThreadList<void *> *list;
            ~Unlock() { list->UnlockList(); }
        } unlock{list};
        items.clear();
        for (void *handle : std::as_const(handles)) {
            items.append(handle);
            if (TCMBase *wrapper = ObtainCMBaseByHandle(handle, true))
                wrappers.append(wrapper);
        }
    }
    for (TCMBase *wrapper : std::as_const(wrappers)) {
        TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
        wrapper->fetchProperties();
    }
}

} // namespace

qint32 ObtainObjectChildCount(TCMBase *holder, TGroupName group) { return countOf(childRoute(holder, group)); }
void *ObtainObjectChildAtIndex(TCMBase *holder, TGroupName group, qint32 index)
{
    return itemOf(childRoute(holder, group), index);
}
TThreadList<void *> *ObtainObjectChildList(TCMBase *holder, TGroupName group)
{
    return listOf(childRoute(holder, group));
}

qint32 ObtainObjectVirtualGroupCount(TCMBase *holder, TGroupName group)
{
    return countOf(virtualGroupRoute(holder, group));
}
void *ObtainObjectVirtualGroupAtIndex(TCMBase *holder, TGroupName group, qint32 index)
{
    return itemOf(virtualGroupRoute(holder, group), index);
}
TThreadList<void *> *ObtainObjectVirtualGroupList(TCMBase *holder, TGroupName group)
{
    return listOf(virtualGroupRoute(holder, group));
}

qint32 ObtainObjectProfileCount(TCMBase *holder, TCMObjectType profileType)
{
    return countOf(profileRoute(holder, profileType));
}
void *ObtainObjectProfileAtIndex(TCMBase *holder, TCMObjectType profileType, qint32 index)
{
    return itemOf(profileRoute(holder, profileType), index);
}
TThreadList<void *> *ObtainObjectProfileList(TCMBase *holder, TCMObjectType profileType)
{
    return listOf(profileRoute(holder, profileType));
}

void AddProfileTypesOfChildListKind(QList<TCMObjectType> *list, TGroupName group)
{
    if (!list)
        return;
    switch (group) {
    case gnTable:
        list->append({ProfileTable, ProfileTableExport, ProfileTableImport, ProfileTableSchemaAnalysis});
        break;
    case gnView: list->append({ProfileViewExport, ProfileViewSchemaAnalysis}); break;
    case gnQuery: list->append(ProfileQueryExport); break;
    case gnBackup: list->append(ProfileBackup); break;
    case gnSQLServerBackup: list->append(ProfileSQLServerBackup); break;
    case gnOracleDataPump: list->append(ProfileDataPumpExport_ORA); break;
    case gnAggregationPipeline: list->append(ProfileAggregationPipelineExport); break;
    case gnMView: list->append(ProfileMaterializedViewExport); break;
    case gnPubSub: list->append(ProfileRedisPubSub); break;
    default: break;
    }
}

qint32 ObtainObjectDroppedTableCount(TCMBase *holder, TGroupName group)
{
    return countOf(droppedTableRoute(holder, group));
}
void *ObtainObjectDroppedTableAtIndex(TCMBase *holder, TGroupName group, qint32 index)
{
    return itemOf(droppedTableRoute(holder, group), index);
}
TThreadList<void *> *ObtainObjectDroppedTableList(TCMBase *holder, TGroupName group)
{
    return listOf(droppedTableRoute(holder, group));
}

void SyncObjectChildList(TCMBase *holder, TGroupName group)
{
    if (!holder)
        return;
    QMutexLocker locker(&ChildListSyncLock);
    QList<TCMBase *> wrappers;
    QList<void *> handles;
    QList<TCMObjectType> profileTypes;
    sweep(holder, virtualGroupRoute(holder, group), wrappers, handles);
    sweep(holder, childRoute(holder, group), wrappers, handles);
    AddProfileTypesOfChildListKind(&profileTypes, group);
    for (TCMObjectType profileType : std::as_const(profileTypes))
        sweep(holder, profileRoute(holder, profileType), wrappers, handles);
    sweep(holder, droppedTableRoute(holder, group), wrappers, handles);
}

std::unique_ptr<QList<TCMBase *>> ObtainWrappersOfHandleList(TThreadList<void *> *list)
{
    if (!list)
        return nullptr;
    auto wrappers = std::make_unique<QList<TCMBase *>>();
    const QList<void *> &items = list->LockList();
    struct Unlock {
        TThreadList<void *> *list;
        ~Unlock() { list->UnlockList(); }
    } unlock{list};
    for (void *handle : items) {
        if (TCMBase *wrapper = ObtainCMBaseByHandle(handle, false))
            wrappers->append(wrapper);
    }
    return wrappers;
}

TGroupName ObtainChildListKindOfObjectType(TCMObjectType objectType)
{
    static const QHash<quint32, TGroupName> groups = [] {
        const std::initializer_list<std::pair<TCMObjectType, TGroupName>> rows = {
        {JumpContinue, gnContinue},
        {JumpFavourite, gnFavorite},
        {JumpRecent, gnRecent},
        {JumpStartup, gnStartup},
        {Snippet, gnSnippet},
        {PrivateCloud, gnCloud},
        {PublicCloud, gnCloud},
        {Project, gnProject},
        {Server_CONCEPTUAL, gnServer},
        {Server_LOGICAL, gnServer},
        {Server_MARIADB, gnServer},
        {Server_MONGODB, gnServer},
        {Server_MYSQL, gnServer},
        {Server_ODBC, gnServer},
        {Server_ORA, gnServer},
        {Server_PGSQL, gnServer},
        {Server_REDIS, gnServer},
        {Server_SNOWFLAKE, gnServer},
        {Server_DAMENG, gnServer},
        {Server_SQLITE, gnServer},
        {Server_MSSQL, gnServer},
        {Server_UNKNOWN, gnServer},
        {ServerSettings_MARIADB, gnServer},
        {ServerSettings_MONGODB, gnServer},
        {ServerSettings_MYSQL, gnServer},
        {ServerSettings_ODBC, gnServer},
        {ServerSettings_ORA, gnServer},
        {ServerSettings_PGSQL, gnServer},
        {ServerSettings_REDIS, gnServer},
        {ServerSettings_SNOWFLAKE, gnServer},
        {ServerSettings_DAMENG, gnServer},
        {ServerSettings_SQLITE, gnServer},
        {ServerSettings_MSSQL, gnServer},
        {ServerSettings_UNKNOWN, gnServer},
        {Catalog_MSSQL, gnCatalog},
        {Catalog_PGSQL, gnCatalog},
        {Catalog_SNOWFLAKE, gnCatalog},
        {Schema_CONCEPTUAL, gnSchema},
        {Schema_LOGICAL, gnSchema},
        {Schema_MARIADB, gnSchema},
        {Schema_MONGODB, gnSchema},
        {Schema_MYSQL, gnSchema},
        {Schema_ORA, gnSchema},
        {Schema_PGSQL, gnSchema},
        {Schema_REDIS, gnSchema},
        {Schema_SNOWFLAKE, gnSchema},
        {Schema_DAMENG, gnSchema},
        {Schema_SQLITE, gnSchema},
        {Schema_MSSQL, gnSchema},
        {Login_MSSQL, gnServerUser},
        {User_DAMENG, gnServerUser},
        {User_MARIADB, gnServerUser},
        {User_MYSQL, gnServerUser},
        {User_ORA, gnServerUser},
        {User_PGSQL, gnServerUser},
        {User_REDIS, gnServerUser},
        {User_SNOWFLAKE, gnServerUser},
        {User_SQLITE, gnServerUser},
        {Role_DAMENG, gnServerRole},
        {Role_MARIADB, gnServerRole},
        {Role_MSSQL, gnServerRole},
        {Role_ORA, gnServerRole},
        {Role_PGSQL, gnServerRole},
        {Role_SNOWFLAKE, gnServerRole},
        {Group_PGSQL, gnServerGroup},
        {DatabaseUser_MSSQL, gnDatabaseUser},
        {DatabaseRole_MSSQL, gnDatabaseRole},
        {DatabaseRole_SNOWFLAKE, gnDatabaseRole},
        {ApplicationRole_MSSQL, gnApplicationRole},
        {User_MONGODB, gnSchemaUser},
        {Role_MONGODB, gnSchemaRole},
        {ProfileViewExport, gnView},
        {ProfileViewSchemaAnalysis, gnView},
        {View_DAMENG, gnView},
        {View_MARIADB, gnView},
        {View_MYSQL, gnView},
        {View_MONGODB, gnView},
        {View_ORA, gnView},
        {View_PGSQL, gnView},
        {View_SNOWFLAKE, gnView},
        {View_SQLITE, gnView},
        {View_MSSQL, gnView},
        {Function_MYSQL, gnFunction},
        {Function_MARIADB, gnFunction},
        {Function_ORA, gnFunction},
        {Function_PGSQL, gnFunction},
        {Function_MSSQL, gnFunction},
        {Function_MONGODB, gnFunction},
        {Function_SNOWFLAKE, gnFunction},
        {Function_DAMENG, gnFunction},
        {Event_MARIADB, gnEvent},
        {Event_MYSQL, gnEvent},
        {ProfileQueryExport, gnQuery},
        {Query, gnQuery},
        {BackupFile, gnBackup},
        {BackupFileNoSQL, gnBackup},
        {ProfileBackup, gnBackup},
        {ProfileSQLServerBackup, gnSQLServerBackup},
        {SQLServerBackupFile_MSSQL, gnSQLServerBackup},
        {DataPumpFile_ORA, gnOracleDataPump},
        {ProfileDataPumpExport_ORA, gnOracleDataPump},
        {Schedule, gnSchedule},
        {ModelWorkspaceFile, gnModel},
        {ChartsWorkspace, gnCharts},
        {Tablespace_DAMENG, gnTableSpace},
        {Tablespace_MYSQL, gnTableSpace},
        {Tablespace_ORA, gnTableSpace},
        {Tablespace_PGSQL, gnTableSpace},
        {PartitionFunction_MSSQL, gnPartitionFunction},
        {PartitionScheme_MSSQL, gnPartitionScheme},
        {ServerTrigger_MSSQL, gnServerTrigger},
        {BackupDevice_MSSQL, gnBackupDevice},
        {LinkedServer_MSSQL, gnLinkedServer},
        {DatabaseTrigger_MSSQL, gnDatabaseTrigger},
        {Assembly_MSSQL, gnAssembly},
        {Cast_PGSQL, gnCast},
        {ForeignServer_PGSQL, gnForeignServer},
        {Language_PGSQL, gnLanguage},
        {Aggregate_PGSQL, gnAggregate},
        {AggregationPipelineFile_MONGODB, gnAggregationPipeline},
        {ProfileAggregationPipelineExport, gnAggregationPipeline},
        {Conversion_PGSQL, gnConversion},
        {Domain_PGSQL, gnDomain},
        {Operator_PGSQL, gnOperator},
        {OperatorClass_PGSQL, gnOperatorClass},
        {Sequence_MARIADB, gnSequence},
        {Sequence_MYSQL, gnSequence},
        {Sequence_ORA, gnSequence},
        {Sequence_PGSQL, gnSequence},
        {Sequence_SNOWFLAKE, gnSequence},
        {Sequence_DAMENG, gnSequence},
        {Type_ORA, gnType},
        {TypeBody_ORA, gnType},
        {TypeCollection_ORA, gnType},
        {TypeObject_ORA, gnType},
        {Type_PGSQL, gnType},
        {TypeBase_PGSQL, gnType},
        {TypeComposite_PGSQL, gnType},
        {TypeEnum_PGSQL, gnType},
        {TypePseudo_PGSQL, gnType},
        {TypeRange_PGSQL, gnType},
        {Index_DAMENG, gnIndex},
        {Index_MARIADB, gnIndex},
        {Index_MYSQL, gnIndex},
        {Index_ORA, gnIndex},
        {Index_PGSQL, gnIndex},
        {Index_SQLITE, gnIndex},
        {Index_MSSQL, gnIndex},
        {Index_MONGODB, gnIndex},
        {Java_ORA, gnJava},
        {Trigger_DAMENG, gnTrigger},
        {Trigger_MARIADB, gnTrigger},
        {Trigger_MYSQL, gnTrigger},
        {Trigger_ORA, gnTrigger},
        {Trigger_PGSQL, gnTrigger},
        {Trigger_SQLITE, gnTrigger},
        {Trigger_MSSQL, gnTrigger},
        {Synonym_ORA, gnSynonym},
        {Synonym_MSSQL, gnSynonym},
        {Synonym_PGSQL, gnSynonym},
        {PublicSynonym_ORA, gnPublicSynonym},
        {PublicDatabaseLink_ORA, gnPublicDatabaseLink},
        {DatabaseLink_ORA, gnDatabaseLink},
        {MaterializedView_DAMENG, gnMView},
        {MaterializedView_ORA, gnMView},
        {MaterializedView_PGSQL, gnMView},
        {MaterializedView_SNOWFLAKE, gnMView},
        {ProfileMaterializedViewExport, gnMView},
        {MaterializedViewLog_ORA, gnMViewLog},
        {MaterializedViewLog_DAMENG, gnMViewLog},
        {Package_ORA, gnPackage},
        {Package_PGSQL, gnPackage},
        {Package_DAMENG, gnPackage},
        {Directory_ORA, gnDirectory},
        {XMLSchema_ORA, gnXMLSchema},
        {RecycleBinObject_ORA, gnRecycleBin},
        {GridFS_MONGODB, gnGridFS},
        {MapReduce_MONGODB, gnMapReduce},
        {ArchiveRedisPubSub, gnPubSub},
        {ProfileRedisPubSub, gnPubSub},
        {RedisPubSub_REDIS, gnPubSub},
        {AIAssistantQuery, gnAIAssistantQuery},
        };
        QHash<quint32, TGroupName> made;
        for (const auto &[type, group] : rows)
            made.insert(type, group);
        return made;
    }();
    return groups.value(objectType, gnTable);
}

QList<TCMServer *> ObtainProjectServers(TCMBase *project)
{
    QList<TCMServer *> servers;
    if (!project)
        return servers;
    QList<void *> handles;
    project->beginReadAccess();
    for (qint32 index = 0, count = ObtainObjectChildCount(project, gnServer); index < count; ++index)
        handles.append(ObtainObjectChildAtIndex(project, gnServer, index));
    project->endAccess();
    for (void *handle : std::as_const(handles)) {
        auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(handle, true));
        if (!server)
            continue;
        server->beginReadAccess();
        server->fetchProperties();
        server->endAccess();
        servers.append(server);
    }
    return servers;
}
