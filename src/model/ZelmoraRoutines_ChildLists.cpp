/*
 * Answers, for a holder object and a group or profile type, how many items the core library lists,
 * which handle stands at an index and which shared list mirrors them. A lookup by the holder's
 * class and the group yields a route, and the public count, item and list functions each build one
 * and use a single part of it. A sync walks the routes of one group in turn: it reads the handles
 * under the holder's read access, rewrites the mirrored list under that list's lock, then
 * refreshes the wrappers with the list unlocked. Holders or groups without a route read as zero
 * items, a null handle and a null list. The remaining functions turn handles into wrappers and
 * object types into groups.
 */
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

// Held for the whole of SyncObjectChildList, so two threads never rewrite the lists through it at
// once, whatever holders they sync. Being recursive, it lets a thread that is already syncing
// start another sync without blocking itself.
QRecursiveMutex ChildListSyncLock;

namespace {

// One list of a holder: how many items the core library lists, the item at
// an index, and the wrapper-side list.
struct Route {
    // Both functions capture the raw holder pointer and ask the core library when they are called,
    // not when the route is made. A route is therefore meant for immediate use, while its holder
    // is alive.
    std::function<quint32()> count;
    std::function<void *(qint32)> item;
    // Borrowed, not owned: the route only points at the list, and copying a route does not copy
    // the list.
    TThreadList<void *> *list;
};

// The two overloads let the templates below accept accessors that return the list by reference as
// well as those that return a pointer. An accessor returning a list by value would not compile, as
// a temporary cannot bind here.
TThreadList<void *> *listAddress(TThreadList<void *> &list) { return &list; }
TThreadList<void *> *listAddress(TThreadList<void *> *list) { return list; }

// The route of a list property of the holder: its core count, the item at
// an index and the wrapper-side list.
template <class Holder, class Item, class List>
Route propertyRoute(Holder *holder, qint32 property, Item item, List list)
{
    // The count is read through a numbered list property, while the item comes from a member
    // pointer. The list address is resolved at once, unlike the other two parts, which wait until
    // they are called.
    return Route{[holder, property] { return quint32(holder->GetListCountProp(property)); },
                 [holder, item](qint32 i) -> void * { return (holder->*item)(i); }, listAddress((holder->*list)())};
}

// The route of a list the holder reads through three of its members: the
// count, the item at an index and the wrapper-side list.
template <class Holder, class Count, class Item, class List>
Route listRoute(Holder *holder, Count count, Item item, List list)
{
    // Count, Item and List are deduced from the member pointers, so accessors with different
    // return types share this one template. The count is cast to quint32 here and turned into a
    // signed number by countOf.
    return Route{[holder, count] { return quint32((holder->*count)()); },
                 [holder, item](qint32 i) -> void * { return (holder->*item)(i); }, listAddress((holder->*list)())};
}

// The lists of each kind of holder, by group.
std::optional<Route> contextRoute(TCMContext *context, TGroupName group)
{
    // A context's lists all go through list properties. When adding a group, keep the property,
    // the item getter and the list accessor of one row together: the compiler accepts a mixed row,
    // but the mirrored list would then hold handles of another kind.
    switch (group) {
    case gnFavorite: return propertyRoute(context, TCMContext::FavoritesProperty, &TCMContext::GetFavorite, &TCMContext::FavoriteList);
    case gnRecent: return propertyRoute(context, TCMContext::RecentsProperty, &TCMContext::GetRecent, &TCMContext::RecentList);
    case gnCloud: return propertyRoute(context, TCMContext::CloudsProperty, &TCMContext::GetCloud, &TCMContext::CloudList);
    case gnSchedule: return propertyRoute(context, TCMContext::SchedulesProperty, &TCMContext::GetSchedule, &TCMContext::ScheduleList);
    // The same group leads to different lists by holder: on a context gnModel and gnCharts mean
    // the recent ones, on a project they mean the project's own workspace files and workspaces.
    case gnModel: return propertyRoute(context, TCMContext::RecentModelsProperty, &TCMContext::GetRecentModel, &TCMContext::RecentModelList);
    case gnCharts: return propertyRoute(context, TCMContext::RecentChartsProperty, &TCMContext::GetRecentCharts, &TCMContext::RecentChartsList);
    default: return std::nullopt;
    }
}

std::optional<Route> projectRoute(TCMProject *project, TGroupName group)
{
    switch (group) {
    case gnSnippet: return propertyRoute(project, TCMProject::SnippetsProperty, &TCMProject::GetSnippet, &TCMProject::SnippetList);
    case gnModel: return propertyRoute(project, TCMProject::ModelWorkspaceFilesProperty, &TCMProject::GetModelWorkspaceFile, &TCMProject::ModelWorkspaceFileList);
    case gnCharts: return propertyRoute(project, TCMProject::ChartsWorkspacesProperty, &TCMProject::GetChartsWorkspace, &TCMProject::ChartsWorkspaceList);
    case gnAIAssistantQuery: return propertyRoute(project, TCMProject::AIAssistantQueriesProperty, &TCMProject::GetAIAssistantQuery, &TCMProject::AIAssistantQueryList);
    // Servers are the project's direct children, so this row uses the general child accessors
    // where the other rows read list properties.
    case gnServer: return listRoute(project, &TCMProject::getChildrenCount, &TCMProject::getChildAtIndex, &TCMProject::ChildList);
    default: return std::nullopt;
    }
}

std::optional<Route> serverRoute(TCMServer *server, TGroupName group)
{
    switch (group) {
    // Both groups read the server's direct children and share one mirrored list, so asking for
    // either gives the same handles, and a sync of one also rewrites what the other shows.
    case gnCatalog:
    case gnSchema: return listRoute(server, &TCMServer::getChildrenCount, &TCMServer::getChildAtIndex, &TCMServer::ChildList);
    case gnServerUser:
        // SQL Server connections list logins where the others list users. Both fill UserList, so
        // code reading that list may find either kind, depending on the connection type.
        // ObtainChildListKindOfObjectType matches this by mapping Login_MSSQL to gnServerUser.
        if (server->ConnType() == libkorInterface::ccMSSQL)
            return listRoute(server, &TCMServer::getLoginCount, &TCMServer::getLoginAtIndex, &TCMServer::UserList);
        return listRoute(server, &TCMServer::getUserCount, &TCMServer::getUserAtIndex, &TCMServer::UserList);
    case gnQuery: return listRoute(server, &TCMServer::getQueryCount, &TCMServer::getQueryAtIndex, &TCMServer::QueryList);
    // The core library is not asked here: the count is fixed at zero and an item is null, yet the
    // list is real and ObtainObjectChildList returns it. As the route has a list, a sync of this
    // group clears it and adds nothing.
    case gnOracleDataPump: return Route{[] { return 0u; }, [](qint32) -> void * { return nullptr; }, &server->DataPumpFileList()};
    case gnServerRole: return listRoute(server, &TCMServer::getRoleCount, &TCMServer::getRoleAtIndex, &TCMServer::RoleList);
    case gnServerGroup: return listRoute(server, &TCMServer::getGroupCount, &TCMServer::getGroupAtIndex, &TCMServer::GroupList);
    case gnTableSpace: return listRoute(server, &TCMServer::getTablespaceCount, &TCMServer::getTablespaceAtIndex, &TCMServer::TablespaceList);
    case gnServerTrigger: return listRoute(server, &TCMServer::getServerTriggerCount, &TCMServer::getServerTriggerAtIndex, &TCMServer::ServerTriggerList);
    case gnBackupDevice: return listRoute(server, &TCMServer::getBackupDeviceCount, &TCMServer::getBackupDeviceAtIndex, &TCMServer::BackupDeviceList);
    case gnLinkedServer: return listRoute(server, &TCMServer::getLinkedServerCount, &TCMServer::getLinkedServerAtIndex, &TCMServer::LinkedServerList);
    case gnPublicSynonym: return listRoute(server, &TCMServer::getPublicSynonymCount, &TCMServer::getPublicSynonymAtIndex, &TCMServer::PublicSynonymList);
    case gnPublicDatabaseLink: return listRoute(server, &TCMServer::getPublicDatabaseLinkCount, &TCMServer::getPublicDatabaseLinkAtIndex, &TCMServer::PublicDatabaseLinkList);
    case gnDirectory: return listRoute(server, &TCMServer::getDirectoryCount, &TCMServer::getDirectoryAtIndex, &TCMServer::DirectoryList);
    case gnPubSub: return listRoute(server, &TCMServer::getRedisPubSubArchiveCount, &TCMServer::getRedisPubSubArchiveAtIndex, &TCMServer::RedisPubSubArchiveList);
    default: return std::nullopt;
    }
}

std::optional<Route> catalogRoute(TCMCatalog *catalog, TGroupName group)
{
    switch (group) {
    // Schemas are a catalog's direct children, so gnSchema works on a server as well as on a
    // catalog, each with its own ChildList.
    case gnSchema: return listRoute(catalog, &TCMCatalog::getChildrenCount, &TCMCatalog::getChildAtIndex, &TCMCatalog::ChildList);
    case gnQuery: return listRoute(catalog, &TCMCatalog::getQueryCount, &TCMCatalog::getQueryAtIndex, &TCMCatalog::QueryList);
    case gnDatabaseUser: return listRoute(catalog, &TCMCatalog::getDatabaseUsersCount, &TCMCatalog::getDatabaseUserAtIndex, &TCMCatalog::DatabaseUserList);
    case gnDatabaseRole: return listRoute(catalog, &TCMCatalog::getDatabaseRolesCount, &TCMCatalog::getDatabaseRoleAtIndex, &TCMCatalog::DatabaseRoleList);
    case gnApplicationRole: return listRoute(catalog, &TCMCatalog::getApplicationRolesCount, &TCMCatalog::getApplicationRoleAtIndex, &TCMCatalog::ApplicationRoleList);
    case gnSQLServerBackup: return listRoute(catalog, &TCMCatalog::getSQLServerBackupCount, &TCMCatalog::getSQLServerBackupAtIndex, &TCMCatalog::SQLServerBackupList);
    case gnPartitionFunction: return listRoute(catalog, &TCMCatalog::getPartitionFunctionCount, &TCMCatalog::getPartitionFunctionAtIndex, &TCMCatalog::PartitionFunctionList);
    case gnPartitionScheme: return listRoute(catalog, &TCMCatalog::getPartitionSchemeCount, &TCMCatalog::getPartitionSchemeAtIndex, &TCMCatalog::PartitionSchemeList);
    case gnDatabaseTrigger: return listRoute(catalog, &TCMCatalog::getDatabaseTriggerCount, &TCMCatalog::getDatabaseTriggerAtIndex, &TCMCatalog::DatabaseTriggerList);
    case gnAssembly: return listRoute(catalog, &TCMCatalog::getAssembliesCount, &TCMCatalog::getAssemblyAtIndex, &TCMCatalog::AssemblyList);
    case gnCast: return listRoute(catalog, &TCMCatalog::getCastCount, &TCMCatalog::getCastAtIndex, &TCMCatalog::CastList);
    case gnForeignServer: return listRoute(catalog, &TCMCatalog::getForeignServerCount, &TCMCatalog::getForeignServerAtIndex, &TCMCatalog::ForeignServerList);
    case gnLanguage: return listRoute(catalog, &TCMCatalog::getLanguageCount, &TCMCatalog::getLanguageAtIndex, &TCMCatalog::LanguageList);
    default: return std::nullopt;
    }
}

std::optional<Route> schemaRoute(TCMSchema *schema, TGroupName group)
{
    // Groups that also appear on a server or catalog, such as gnQuery, lead here to the schema's
    // own list. Which level answers depends only on the holder passed in, never on a search
    // through its parents.
    switch (group) {
    case gnQuery: return listRoute(schema, &TCMSchema::getQueryCount, &TCMSchema::getQueryAtIndex, &TCMSchema::QueryList);
    case gnSchemaUser: return listRoute(schema, &TCMSchema::getSchemaUserCount, &TCMSchema::getSchemaUserAtIndex, &TCMSchema::SchemaUserList);
    case gnSchemaRole: return listRoute(schema, &TCMSchema::getSchemaRoleCount, &TCMSchema::getSchemaRoleAtIndex, &TCMSchema::SchemaRoleList);
    case gnTable: return listRoute(schema, &TCMSchema::getTableCount, &TCMSchema::getTableAtIndex, &TCMSchema::TableList);
    case gnView: return listRoute(schema, &TCMSchema::getViewCount, &TCMSchema::getViewAtIndex, &TCMSchema::ViewList);
    case gnFunction: return listRoute(schema, &TCMSchema::getFunctionCount, &TCMSchema::getFunctionAtIndex, &TCMSchema::FunctionList);
    case gnEvent: return listRoute(schema, &TCMSchema::getEventCount, &TCMSchema::getEventAtIndex, &TCMSchema::EventList);
    case gnBackup: return listRoute(schema, &TCMSchema::getBackupCount, &TCMSchema::getBackupAtIndex, &TCMSchema::BackupList);
    case gnAggregate: return listRoute(schema, &TCMSchema::getAggregateCount, &TCMSchema::getAggregateAtIndex, &TCMSchema::AggregateList);
    case gnAggregationPipeline: return listRoute(schema, &TCMSchema::getAggregationPipelineCount, &TCMSchema::getAggregationPipelineAtIndex, &TCMSchema::AggregationPipelineList);
    case gnConversion: return listRoute(schema, &TCMSchema::getConversionCount, &TCMSchema::getConversionAtIndex, &TCMSchema::ConversionList);
    case gnDomain: return listRoute(schema, &TCMSchema::getDomainCount, &TCMSchema::getDomainAtIndex, &TCMSchema::DomainList);
    case gnOperator: return listRoute(schema, &TCMSchema::getOperatorCount, &TCMSchema::getOperatorAtIndex, &TCMSchema::OperatorList);
    case gnOperatorClass: return listRoute(schema, &TCMSchema::getOperatorClassCount, &TCMSchema::getOperatorClassAtIndex, &TCMSchema::OperatorClassList);
    case gnSequence: return listRoute(schema, &TCMSchema::getSequenceCount, &TCMSchema::getSequenceAtIndex, &TCMSchema::SequenceList);
    case gnType: return listRoute(schema, &TCMSchema::getTypeCount, &TCMSchema::getTypeAtIndex, &TCMSchema::TypeList);
    case gnIndex: return listRoute(schema, &TCMSchema::getIndexCount, &TCMSchema::getIndexAtIndex, &TCMSchema::IndexList);
    case gnJava: return listRoute(schema, &TCMSchema::getJavaCount, &TCMSchema::getJavaAtIndex, &TCMSchema::JavaList);
    case gnTrigger: return listRoute(schema, &TCMSchema::getTriggerCount, &TCMSchema::getTriggerAtIndex, &TCMSchema::TriggerList);
    case gnSynonym: return listRoute(schema, &TCMSchema::getSynonymCount, &TCMSchema::getSynonymAtIndex, &TCMSchema::SynonymList);
    case gnDatabaseLink: return listRoute(schema, &TCMSchema::getDatabaseLinkCount, &TCMSchema::getDatabaseLinkAtIndex, &TCMSchema::DatabaseLinkList);
    case gnMView: return listRoute(schema, &TCMSchema::getMaterializedViewCount, &TCMSchema::getMaterializedViewAtIndex, &TCMSchema::MaterializedViewList);
    case gnMViewLog: return listRoute(schema, &TCMSchema::getMaterializedViewLogCount, &TCMSchema::getMaterializedViewLogAtIndex, &TCMSchema::MaterializedViewLogList);
    case gnPackage: return listRoute(schema, &TCMSchema::getPackageCount, &TCMSchema::getPackageAtIndex, &TCMSchema::PackageList);
    case gnXMLSchema: return listRoute(schema, &TCMSchema::getXMLSchemaCount, &TCMSchema::getXMLSchemaAtIndex, &TCMSchema::XMLSchemaList);
    case gnRecycleBin: return listRoute(schema, &TCMSchema::getRecycleBinObjectCount, &TCMSchema::getRecycleBinObjectAtIndex, &TCMSchema::RecycleBinObjectList);
    case gnGridFS: return listRoute(schema, &TCMSchema::getGridFSsCount, &TCMSchema::getGridFSAtIndex, &TCMSchema::GridFSList);
    case gnMapReduce: return listRoute(schema, &TCMSchema::getMapReduceCount, &TCMSchema::getMapReduceAtIndex, &TCMSchema::MapReduceList);
    default: return std::nullopt;
    }
}

std::optional<Route> tableRoute(TCMTable *table, TGroupName group)
{
    switch (group) {
    // Ordinary and dynamic fields share one route, so the list holds all the fields the table
    // reports, and a caller that wants only one sort has to filter them itself.
    case gnTableField:
    case gnTableDynamicField:
        return listRoute(table, &TCMTable::getFieldsCount, &TCMTable::getFieldAtIndex, &TCMTable::GetFieldList);
    // Search optimizations are read from the index list too; a sync of either group rewrites the
    // same list.
    case gnTableIndex:
    case gnTableSearchOptimization:
        return listRoute(table, &TCMTable::getIndexesCount, &TCMTable::getIndexAtIndex, &TCMTable::GetIndexList);
    case gnTableForeignKey:
        return listRoute(table, &TCMTable::getForeignKeysCount, &TCMTable::getForeignKeyAtIndex, &TCMTable::GetForeignKeyList);
    case gnTableUnique:
        return listRoute(table, &TCMTable::getUniquesCount, &TCMTable::getUniqueAtIndex, &TCMTable::GetUniqueList);
    case gnTableCheck:
        return listRoute(table, &TCMTable::getChecksCount, &TCMTable::getCheckAtIndex, &TCMTable::GetCheckList);
    case gnTableExclude:
        return listRoute(table, &TCMTable::getExcludesCount, &TCMTable::getExcludeAtIndex, &TCMTable::GetExcludeList);
    case gnTableRule:
        return listRoute(table, &TCMTable::getRulesCount, &TCMTable::getRuleAtIndex, &TCMTable::GetRuleList);
    case gnTableTrigger:
        return listRoute(table, &TCMTable::getTriggersCount, &TCMTable::getTriggerAtIndex, &TCMTable::GetTriggerList);
    default: return std::nullopt;
    }
}

// The class test runs context, cloud, project, connection, database,
// schema, table: the first class the holder is decides.
std::optional<Route> childRoute(TCMBase *holder, TGroupName group)
{
    // A dynamic_cast of a null pointer gives null, so a null holder fails each test and ends
    // without a route. The count, item and list functions can thus be called with null and answer
    // 0 or null.
    if (auto *context = dynamic_cast<TCMContext *>(holder))
        return contextRoute(context, group);
    // A cloud has a single kind of child. Any other group ends here without a route and does not
    // go on to the later class tests.
    if (auto *cloud = dynamic_cast<TCMCloud *>(holder))
        return group == gnProject ? std::optional(listRoute(cloud, &TCMCloud::getChildrenCount, &TCMCloud::getChildAtIndex, &TCMCloud::ChildList)) : std::nullopt;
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

// Finds the virtual groups that belong to a group's list, with the same class order as childRoute.
// Fewer groups have them: a schema has a route for gnTable but none for gnSequence, and a table
// holder has none at all. A missing route is a normal answer and makes the count 0.
std::optional<Route> virtualGroupRoute(TCMBase *holder, TGroupName group)
{
    // On a context only schedules have virtual groups; the favourites, recents and clouds that
    // contextRoute serves have none here.
    if (auto *context = dynamic_cast<TCMContext *>(holder))
        return group == gnSchedule ? std::optional(propertyRoute(context, TCMContext::ScheduleVGroupsProperty, &TCMContext::GetScheduleVGroup, &TCMContext::ScheduleVirtualGroupList)) : std::nullopt;
    if (dynamic_cast<TCMCloud *>(holder))
        return std::nullopt;
    if (auto *project = dynamic_cast<TCMProject *>(holder)) {
        switch (group) {
        // The virtual groups mirror into their own list, apart from ChildList, so the two can be
        // swept one after the other without overwriting each other.
        case gnServer: return propertyRoute(project, TCMProject::ServerVGroupsProperty, &TCMProject::GetServerVGroup, &TCMProject::ChildVirtualGroupList);
        case gnModel: return propertyRoute(project, TCMProject::ModelWorkspaceFileVGroupsProperty, &TCMProject::GetModelWorkspaceFileVGroup, &TCMProject::ModelWorkspaceFileVirtualGroupList);
        case gnCharts: return propertyRoute(project, TCMProject::ChartsWorkspaceVGroupsProperty, &TCMProject::GetChartsWorkspaceVGroup, &TCMProject::ChartsWorkspaceVirtualGroupList);
        default: return std::nullopt;
        }
    }
    if (auto *server = dynamic_cast<TCMServer *>(holder)) {
        switch (group) {
        case gnQuery: return listRoute(server, &TCMServer::getQueryVGroupCount, &TCMServer::getQueryVGroupAtIndex, &TCMServer::QueryVirtualGroupList);
        case gnPubSub: return listRoute(server, &TCMServer::getRedisPubSubVGroupCount, &TCMServer::getRedisPubSubVGroupAtIndex, &TCMServer::RedisPubSubVirtualGroupList);
        default: return std::nullopt;
        }
    }
    if (auto *catalog = dynamic_cast<TCMCatalog *>(holder)) {
        switch (group) {
        case gnQuery: return listRoute(catalog, &TCMCatalog::getQueryVGroupCount, &TCMCatalog::getQueryVGroupAtIndex, &TCMCatalog::QueryVirtualGroupList);
        case gnSQLServerBackup: return listRoute(catalog, &TCMCatalog::getSQLServerBackupVGroupCount, &TCMCatalog::getSQLServerBackupVGroupAtIndex, &TCMCatalog::SQLServerBackupVirtualGroupList);
        default: return std::nullopt;
        }
    }
    if (auto *schema = dynamic_cast<TCMSchema *>(holder)) {
        // A group added here should also have a row in schemaRoute, as SyncObjectChildList passes
        // the same group to both lookups.
        switch (group) {
        case gnQuery: return listRoute(schema, &TCMSchema::getQueryVGroupCount, &TCMSchema::getQueryVGroupAtIndex, &TCMSchema::QueryVirtualGroupList);
        case gnTable: return listRoute(schema, &TCMSchema::getTableVGroupCount, &TCMSchema::getTableVGroupAtIndex, &TCMSchema::TableVirtualGroupList);
        case gnView: return listRoute(schema, &TCMSchema::getViewVGroupCount, &TCMSchema::getViewVGroupAtIndex, &TCMSchema::ViewVirtualGroupList);
        case gnFunction: return listRoute(schema, &TCMSchema::getFunctionVGroupCount, &TCMSchema::getFunctionVGroupAtIndex, &TCMSchema::FunctionVirtualGroupList);
        case gnEvent: return listRoute(schema, &TCMSchema::getEventVGroupCount, &TCMSchema::getEventVGroupAtIndex, &TCMSchema::EventVirtualGroupList);
        case gnBackup: return listRoute(schema, &TCMSchema::getBackupVGroupCount, &TCMSchema::getBackupVGroupAtIndex, &TCMSchema::BackupVirtualGroupList);
        case gnAggregationPipeline: return listRoute(schema, &TCMSchema::getAggregationPipelineVirtualGroupCount, &TCMSchema::getAggregationPipelineVirtualGroupAtIndex, &TCMSchema::AggregationPipelineVirtualGroupList);
        case gnIndex: return listRoute(schema, &TCMSchema::getIndexVGroupCount, &TCMSchema::getIndexVGroupAtIndex, &TCMSchema::IndexVirtualGroupList);
        case gnTrigger: return listRoute(schema, &TCMSchema::getTriggerVGroupCount, &TCMSchema::getTriggerVGroupAtIndex, &TCMSchema::TriggerVirtualGroupList);
        case gnMView: return listRoute(schema, &TCMSchema::getMaterializedViewVGroupCount, &TCMSchema::getMaterializedViewVGroupAtIndex, &TCMSchema::MaterializedViewVirtualGroupList);
        case gnGridFS: return listRoute(schema, &TCMSchema::getGridFSVGroupCount, &TCMSchema::getGridFSVGroupAtIndex, &TCMSchema::GridFSVirtualGroupList);
        case gnMapReduce: return listRoute(schema, &TCMSchema::getMapReduceVGroupCount, &TCMSchema::getMapReduceVGroupAtIndex, &TCMSchema::MapReduceVirtualGroupList);
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// Finds the list of saved profiles of one type. It is chosen by object type and not by group,
// because one group can have several profile lists: gnTable on a schema leads to four of them
// through AddProfileTypesOfChildListKind.
std::optional<Route> profileRoute(TCMBase *holder, TCMObjectType profileType)
{
    if (dynamic_cast<TCMContext *>(holder) || dynamic_cast<TCMCloud *>(holder) || dynamic_cast<TCMProject *>(holder))
        return std::nullopt;
    if (auto *server = dynamic_cast<TCMServer *>(holder)) {
        switch (profileType) {
        case ProfileDataPumpExport_ORA: return listRoute(server, &TCMServer::getDataPumpExportProfileCount, &TCMServer::getDataPumpExportProfileAtIndex, &TCMServer::DataPumpExportProfileList);
        // Query export profiles exist on servers, catalogs and schemas alike, each level with a
        // list of its own; the holder decides which one is meant.
        case ProfileQueryExport: return listRoute(server, &TCMServer::getQueryExportProfileCount, &TCMServer::getQueryExportProfileAtIndex, &TCMServer::QueryExportProfileList);
        case ProfileRedisPubSub: return listRoute(server, &TCMServer::getRedisPubSubProfileCount, &TCMServer::getRedisPubSubProfileAtIndex, &TCMServer::RedisPubSubProfileList);
        default: return std::nullopt;
        }
    }
    if (auto *catalog = dynamic_cast<TCMCatalog *>(holder)) {
        switch (profileType) {
        case ProfileQueryExport: return listRoute(catalog, &TCMCatalog::getQueryExportProfileCount, &TCMCatalog::getQueryExportProfileAtIndex, &TCMCatalog::QueryExportProfileList);
        case ProfileSQLServerBackup: return listRoute(catalog, &TCMCatalog::getSQLServerBackupProfileCount, &TCMCatalog::getSQLServerBackupProfileAtIndex, &TCMCatalog::SQLServerBackupProfileList);
        default: return std::nullopt;
        }
    }
    if (auto *schema = dynamic_cast<TCMSchema *>(holder)) {
        switch (profileType) {
        case ProfileQueryExport: return listRoute(schema, &TCMSchema::getQueryExportProfileCount, &TCMSchema::getQueryExportProfileAtIndex, &TCMSchema::QueryExportProfileList);
        // Like the data pump files, this route reports no items but hands out a real list.
        // AddProfileTypesOfChildListKind does not name this type, so SyncObjectChildList leaves
        // the list untouched.
        case ProfileTableDefault: return Route{[] { return 0u; }, [](qint32) -> void * { return nullptr; }, &schema->TableDefaultProfileList()};
        case ProfileAggregationPipelineExport: return listRoute(schema, &TCMSchema::getAggregationPipelineExportProfileCount, &TCMSchema::getAggregationPipelineExportProfileAtIndex, &TCMSchema::AggregationPipelineProfileList);
        case ProfileBackup: return listRoute(schema, &TCMSchema::getBackupProfileCount, &TCMSchema::getBackupProfileAtIndex, &TCMSchema::BackupProfileList);
        case ProfileMaterializedViewExport: return listRoute(schema, &TCMSchema::getMaterializedViewExportProfileCount, &TCMSchema::getMaterializedViewExportProfileAtIndex, &TCMSchema::MaterializedViewExportProfileList);
        case ProfileTable: return listRoute(schema, &TCMSchema::getTableProfileCount, &TCMSchema::getTableProfileAtIndex, &TCMSchema::TableProfileList);
        case ProfileTableExport: return listRoute(schema, &TCMSchema::getTableExportProfileCount, &TCMSchema::getTableExportProfileAtIndex, &TCMSchema::TableExportProfileList);
        case ProfileTableImport: return listRoute(schema, &TCMSchema::getTableImportProfileCount, &TCMSchema::getTableImportProfileAtIndex, &TCMSchema::TableImportProfileList);
        case ProfileTableSchemaAnalysis: return listRoute(schema, &TCMSchema::getTableSchemaAnalysisProfileCount, &TCMSchema::getTableSchemaAnalysisProfileAtIndex, &TCMSchema::TableSchemaAnalysisProfileList);
        case ProfileViewExport: return listRoute(schema, &TCMSchema::getViewExportProfileCount, &TCMSchema::getViewExportProfileAtIndex, &TCMSchema::ViewExportProfileList);
        case ProfileViewSchemaAnalysis: return listRoute(schema, &TCMSchema::getViewSchemaAnalysisProfileCount, &TCMSchema::getViewSchemaAnalysisProfileAtIndex, &TCMSchema::ViewSchemaAnalysisProfileList);
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// Dropped tables exist only for a schema and only under gnTable. Other pairs, a null holder
// included, get no route, which lets SyncObjectChildList call this for any group without a test of
// its own.
std::optional<Route> droppedTableRoute(TCMBase *holder, TGroupName group)
{
    auto *schema = dynamic_cast<TCMSchema *>(holder);
    if (!schema || group != gnTable)
        return std::nullopt;
    return listRoute(schema, &TCMSchema::getDroppedTableCount, &TCMSchema::getDroppedTableAtIndex,
                     &TCMSchema::DroppedTableList);
}

// These three helpers turn a missing route into plain values: 0 items, a null handle, a null list.
// The callers therefore need no test for whether a holder supports a group.
qint32 countOf(const std::optional<Route> &route) { return route ? qint32(route->count()) : 0; }
// The index goes to the core library unchecked, so it should lie from 0 up to, but not including,
// the count read under the same access.
void *itemOf(const std::optional<Route> &route, qint32 index) { return route ? route->item(index) : nullptr; }
TThreadList<void *> *listOf(const std::optional<Route> &route) { return route ? route->list : nullptr; }

// Reads the core library's list into the wrapper-side list and fetches the
// listed wrappers again (see SyncObjectChildList).
void sweep(TCMBase *holder, const std::optional<Route> &route, QList<TCMBase *> &wrappers, QList<void *> &handles)
{
    // Both buffers are reused from one sweep to the next, so they are emptied first; otherwise the
    // handles of the previous list would be written into this one.
    handles.clear();
    wrappers.clear();
    {
        // One read access covers the count and the items, so the indexes belong to the list that
        // was counted. The inner block ends it before the list is locked and the wrappers are
        // fetched, which keeps the holder free during that slower work.
        TCMAccessBracket bracket(*holder, TCMAccessBracket::Read);
        const qint32 count = countOf(route);
        for (qint32 i = 0; i < count; ++i)
            handles.append(itemOf(route, i));
    }
    TThreadList<void *> *list = listOf(route);
    // Without a route there is nothing to mirror. The holder has already been opened for reading
    // by then, but the count was 0 and no item was asked for.
    if (!list)
        return;
    {
        QList<void *> &items = list->LockList();
        // Unlocks when the block is left, also by an exception, which keeps LockList and
        // UnlockList paired. It must be declared after LockList, as its destructor unlocks without
        // checking who holds the lock.
        struct Unlock {
            TThreadList<void *> *list;
            ~Unlock() { list->UnlockList(); }
        } unlock{list};
        // Clearing and refilling happen under one lock, so another thread that locks the list sees
        // the old contents or the complete new ones, never a half-filled list.
        items.clear();
        for (void *handle : std::as_const(handles)) {
            items.append(handle);
            // A handle stays in the list even when no wrapper comes back for it; only the fetch
            // below skips it. With three handles, one of them without a wrapper, the list gets
            // three entries and two wrappers are fetched.
            if (TCMBase *wrapper = ObtainCMBaseByHandle(handle, true))
                wrappers.append(wrapper);
        }
    }
    // The fetch runs after the list is unlocked, so threads reading the list do not wait for it.
    // Each wrapper is opened for reading only during its own fetch, so no two of these accesses
    // are held together by this loop.
    for (TCMBase *wrapper : std::as_const(wrappers)) {
        TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
        wrapper->fetchProperties();
    }
}

} // namespace

// The count is only a snapshot. A caller that loops over the children should hold read access on
// the holder around both the count and the item calls, as ObtainProjectServers does, because each
// call looks the route up again and reads the core library afresh.
qint32 ObtainObjectChildCount(TCMBase *holder, TGroupName group) { return countOf(childRoute(holder, group)); }
void *ObtainObjectChildAtIndex(TCMBase *holder, TGroupName group, qint32 index)
{
    return itemOf(childRoute(holder, group), index);
}
// Returns the mirrored list as it stands, without filling it: for fresh contents call
// SyncObjectChildList first. The caller must lock it while walking it, and gets null when the
// holder has no such group.
TThreadList<void *> *ObtainObjectChildList(TCMBase *holder, TGroupName group)
{
    return listOf(childRoute(holder, group));
}

// The virtual group functions follow the same pattern as the child functions: 0, null and null for
// a pair without a route, and no syncing on the way.
qint32 ObtainObjectVirtualGroupCount(TCMBase *holder, TGroupName group)
{
    return countOf(virtualGroupRoute(holder, group));
}
// A null result can mean a pair without a route as well as a null item from the core library; the
// two cannot be told apart here.
void *ObtainObjectVirtualGroupAtIndex(TCMBase *holder, TGroupName group, qint32 index)
{
    return itemOf(virtualGroupRoute(holder, group), index);
}
TThreadList<void *> *ObtainObjectVirtualGroupList(TCMBase *holder, TGroupName group)
{
    return listOf(virtualGroupRoute(holder, group));
}

// Takes a profile type such as ProfileTableExport and not a group. Passing the type of an ordinary
// object is harmless: it matches no case and counts 0.
qint32 ObtainObjectProfileCount(TCMBase *holder, TCMObjectType profileType)
{
    return countOf(profileRoute(holder, profileType));
}
void *ObtainObjectProfileAtIndex(TCMBase *holder, TCMObjectType profileType, qint32 index)
{
    return itemOf(profileRoute(holder, profileType), index);
}
// The list is refilled when SyncObjectChildList runs for the group the profile type belongs to, so
// a table export profile list is renewed by a sync of gnTable.
TThreadList<void *> *ObtainObjectProfileList(TCMBase *holder, TCMObjectType profileType)
{
    return listOf(profileRoute(holder, profileType));
}

// Names the profile types that are synced along with a group. The types are appended, so what the
// caller already has in the list stays and repeated calls add duplicates.
// ObtainChildListKindOfObjectType maps each type added here back to the same group, so a change on
// one side needs the matching change on the other.
void AddProfileTypesOfChildListKind(QList<TCMObjectType> *list, TGroupName group)
{
    if (!list)
        return;
    switch (group) {
    case gnTable:
        // These four have no rows in the table of ObtainChildListKindOfObjectType; they come back
        // to gnTable through its default.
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
    // Most groups have no profiles. The list is then left as it was, and a sync simply runs no
    // profile sweeps.
    default: break;
    }
}

// The three functions for dropped tables take a group like the others, but answer with something
// other than 0 or null only for a schema and gnTable.
qint32 ObtainObjectDroppedTableCount(TCMBase *holder, TGroupName group)
{
    return countOf(droppedTableRoute(holder, group));
}
void *ObtainObjectDroppedTableAtIndex(TCMBase *holder, TGroupName group, qint32 index)
{
    return itemOf(droppedTableRoute(holder, group), index);
}
// Dropped tables have their own list, so they never mix with the live ones in the list that
// ObtainObjectChildList gives for gnTable.
TThreadList<void *> *ObtainObjectDroppedTableList(TCMBase *holder, TGroupName group)
{
    return listOf(droppedTableRoute(holder, group));
}

// Renews all the mirrored lists of one group: virtual groups, children, profiles and dropped
// tables, each in a sweep of its own. For a schema and gnTable that makes seven sweeps: one for
// the virtual groups, one for the tables, four for the profile types and one for the dropped
// tables. For a table and gnTableField only the children have a route, so only the field list is
// rewritten.
void SyncObjectChildList(TCMBase *holder, TGroupName group)
{
    // The lookups accept a null holder, but sweep dereferences it to open the read access, so null
    // has to stop here.
    if (!holder)
        return;
    // Taken before the first sweep and kept to the last, so another sync cannot slip between the
    // lists of one group. Readers of a single list do not need it; they take that list's own lock.
    QMutexLocker locker(&ChildListSyncLock);
    QList<TCMBase *> wrappers;
    QList<void *> handles;
    QList<TCMObjectType> profileTypes;
    // The result is not tested for a route: sweep itself returns early when there is none, so
    // groups without virtual groups pass through here unharmed.
    sweep(holder, virtualGroupRoute(holder, group), wrappers, handles);
    sweep(holder, childRoute(holder, group), wrappers, handles);
    AddProfileTypesOfChildListKind(&profileTypes, group);
    // A profile type the holder does not support is skipped the same way. A sync of gnBackup on a
    // server, for example, asks for ProfileBackup, finds no route and changes no list.
    for (TCMObjectType profileType : std::as_const(profileTypes))
        sweep(holder, profileRoute(holder, profileType), wrappers, handles);
    sweep(holder, droppedTableRoute(holder, group), wrappers, handles);
}

// Turns a list of handles into the wrappers that stand for them, in list order. The caller owns
// the returned QList, but not the wrappers it points to. Nothing is fetched here, so the wrappers
// show the properties they already had.
std::unique_ptr<QList<TCMBase *>> ObtainWrappersOfHandleList(TThreadList<void *> *list)
{
    // A null list gives a null pointer, while an empty list gives an empty QList. Callers must
    // test the pointer before using it, for instance after asking for the list of an unsupported
    // group.
    if (!list)
        return nullptr;
    auto wrappers = std::make_unique<QList<TCMBase *>>();
    const QList<void *> &items = list->LockList();
    // The lock lasts until the function returns, so the items reference cannot change under the
    // loop, and an exception in the lookup still unlocks the list.
    struct Unlock {
        TThreadList<void *> *list;
        ~Unlock() { list->UnlockList(); }
    } unlock{list};
    for (void *handle : items) {
        // Handles without a wrapper are left out, so the result can be shorter than the list, and
        // its indexes must not be used as indexes into the handles.
        if (TCMBase *wrapper = ObtainCMBaseByHandle(handle, false))
            wrappers->append(wrapper);
    }
    return wrappers;
}

// Tells which group an object of a given type is listed under, for instance to know what to sync
// after it changed. Settings types and profile types share the group of what they belong to:
// ServerSettings_MYSQL gives gnServer just as Server_MYSQL does, and ProfileBackup gives gnBackup
// like BackupFile.
TGroupName ObtainChildListKindOfObjectType(TCMObjectType objectType)
{
    // Built once, on the first call. The language makes the initialisation of a local static
    // thread-safe, and the table is only read afterwards, so no lock is needed.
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
        // A type given in two rows would take the group of the later one, as insert replaces an
        // existing value, so each type should have just one row.
        for (const auto &[type, group] : rows)
            made.insert(type, group);
        return made;
    }();
    // Types without a row count as gnTable. That is how ProfileTable and the other table profiles
    // get their group, but an unlisted type of another kind gets it too, so a new object type
    // needs a row unless it belongs with the tables.
    return groups.value(objectType, gnTable);
}

// Collects the server wrappers of a project in the core library's order, with their properties
// freshly fetched. It asks the core library directly and neither reads nor changes the mirrored
// ChildList. A null holder, or one that is not a project, gives an empty list, as gnServer has a
// child route only on projects.
QList<TCMServer *> ObtainProjectServers(TCMBase *project)
{
    QList<TCMServer *> servers;
    if (!project)
        return servers;
    QList<void *> handles;
    // One read access spans the count and the item calls, and the count is read once at the start
    // of the loop, so the indexes stay valid for the whole copy.
    project->beginReadAccess();
    for (qint32 index = 0, count = ObtainObjectChildCount(project, gnServer); index < count; ++index)
        handles.append(ObtainObjectChildAtIndex(project, gnServer, index));
    // The project is released before the wrappers are looked up and fetched, so it is not kept
    // open while the servers do their work.
    project->endAccess();
    for (void *handle : std::as_const(handles)) {
        // The cast drops both missing wrappers and objects that are not servers, so the result
        // holds no null entries.
        auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(handle, true));
        if (!server)
            continue;
        // Fetching is done under the server's own read access, as in sweep, and the server joins
        // the result only after its fetch is done.
        server->beginReadAccess();
        server->fetchProperties();
        server->endAccess();
        servers.append(server);
    }
    return servers;
}
