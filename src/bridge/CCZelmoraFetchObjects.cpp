#include "CCZelmoraFetchObjects.h"

#include "CCMarshal.h"
#include "KorFetchLists.h"
#include "libkor.h"

using ccmarshal::callBool;
using ccmarshal::flag;

TCCZelmoraFetchObjects *CoreObjectFetcher = nullptr;

bool TCCZelmoraFetchObjects::fetchCloudChildren(void *hCloud)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCloud, KorFetchCloudChildren, 0);
}

bool TCCZelmoraFetchObjects::fetchProjectChildren(void *hProject)
{
    return callBool(kor::fetchObjectList, FCCHandle, hProject, KorFetchProjectChildren, 0);
}

bool TCCZelmoraFetchObjects::fetchAIAssistantQueries(void *hProject)
{
    return callBool(kor::fetchObjectList, FCCHandle, hProject, KorFetchAIAssistantQueries, 0);
}

bool TCCZelmoraFetchObjects::fetchChartWorkspaces(void *hProject)
{
    return callBool(kor::fetchObjectList, FCCHandle, hProject, KorFetchChartWorkspaces, 0);
}

bool TCCZelmoraFetchObjects::fetchModelWorkspaceFiles(void *hProject)
{
    return callBool(kor::fetchObjectList, FCCHandle, hProject, KorFetchModelWorkspaceFiles, 0);
}

bool TCCZelmoraFetchObjects::fetchSnippets(void *hProject)
{
    return callBool(kor::fetchObjectList, FCCHandle, hProject, KorFetchSnippets, 0);
}

bool TCCZelmoraFetchObjects::fetchServerChildren(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchServerChildren, 0);
}

bool TCCZelmoraFetchObjects::fetchBackupDevices(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchBackupDevices, 0);
}

bool TCCZelmoraFetchObjects::fetchDataPumps(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchDataPumps, 0);
}

bool TCCZelmoraFetchObjects::fetchDirectories(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchDirectories, 0);
}

bool TCCZelmoraFetchObjects::fetchFirewallRules(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchFirewallRules, 0);
}

bool TCCZelmoraFetchObjects::fetchGroups(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchGroups, 0);
}

bool TCCZelmoraFetchObjects::fetchLinkedServers(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchLinkedServers, 0);
}

bool TCCZelmoraFetchObjects::fetchLogins(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchLogins, 0);
}

bool TCCZelmoraFetchObjects::fetchPublicDatabaseLinks(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchPublicDatabaseLinks, 0);
}

bool TCCZelmoraFetchObjects::fetchPublicSynonyms(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchPublicSynonyms, 0);
}

bool TCCZelmoraFetchObjects::fetchRedisPubSubs(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchRedisPubSubs, 0);
}

bool TCCZelmoraFetchObjects::fetchRoles(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchRoles, 0);
}

bool TCCZelmoraFetchObjects::fetchServerTriggers(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchServerTriggers, 0);
}

bool TCCZelmoraFetchObjects::fetchTablespaces(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchTablespaces, 0);
}

bool TCCZelmoraFetchObjects::fetchUsers(void *hServer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hServer, KorFetchUsers, 0);
}

bool TCCZelmoraFetchObjects::fetchCatalogChildren(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchCatalogChildren, 0);
}

bool TCCZelmoraFetchObjects::fetchApplicationRoles(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchApplicationRoles, 0);
}

bool TCCZelmoraFetchObjects::fetchAssemblies(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchAssemblies, 0);
}

bool TCCZelmoraFetchObjects::fetchCasts(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchCasts, 0);
}

bool TCCZelmoraFetchObjects::fetchDatabaseRoles(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchDatabaseRoles, 0);
}

bool TCCZelmoraFetchObjects::fetchDatabaseTriggers(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchDatabaseTriggers, 0);
}

bool TCCZelmoraFetchObjects::fetchDatabaseUsers(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchDatabaseUsers, 0);
}

bool TCCZelmoraFetchObjects::fetchForeignServers(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchForeignServers, 0);
}

bool TCCZelmoraFetchObjects::fetchLanguages(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchLanguages, 0);
}

bool TCCZelmoraFetchObjects::fetchMediaSets(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchMediaSets, 0);
}

bool TCCZelmoraFetchObjects::fetchPartitionFunctions(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchPartitionFunctions, 0);
}

bool TCCZelmoraFetchObjects::fetchPartitionSchemes(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchPartitionSchemes, 0);
}

bool TCCZelmoraFetchObjects::fetchSQLServerBackups(void *hCatalog)
{
    return callBool(kor::fetchObjectList, FCCHandle, hCatalog, KorFetchSQLServerBackups, 0);
}

bool TCCZelmoraFetchObjects::fetchAggregates(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchAggregates, 0);
}

bool TCCZelmoraFetchObjects::fetchAggregationPipelineFiles(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchAggregationPipelineFiles, 0);
}

bool TCCZelmoraFetchObjects::fetchBackups(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchBackups, 0);
}

bool TCCZelmoraFetchObjects::fetchConversions(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchConversions, 0);
}

bool TCCZelmoraFetchObjects::fetchDatabaseLinks(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchDatabaseLinks, 0);
}

bool TCCZelmoraFetchObjects::fetchDomains(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchDomains, 0);
}

bool TCCZelmoraFetchObjects::fetchEvents(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchEvents, 0);
}

bool TCCZelmoraFetchObjects::fetchFunctions(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchFunctions, 0);
}

bool TCCZelmoraFetchObjects::fetchGridFSs(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchGridFSs, 0);
}

bool TCCZelmoraFetchObjects::fetchIndexs(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchIndexs, 0);
}

bool TCCZelmoraFetchObjects::fetchJavas(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchJavas, 0);
}

bool TCCZelmoraFetchObjects::fetchMapReduce(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchMapReduce, 0);
}

bool TCCZelmoraFetchObjects::fetchMaterializedViews(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchMaterializedViews, 0);
}

bool TCCZelmoraFetchObjects::fetchMaterializedViewLogs(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchMaterializedViewLogs, 0);
}

bool TCCZelmoraFetchObjects::fetchOperators(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchOperators, 0);
}

bool TCCZelmoraFetchObjects::fetchOperatorClasses(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchOperatorClasses, 0);
}

bool TCCZelmoraFetchObjects::fetchPackages(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchPackages, 0);
}

bool TCCZelmoraFetchObjects::fetchRecycleBinObjects(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchRecycleBinObjects, 0);
}

bool TCCZelmoraFetchObjects::fetchReports(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchReports, 0);
}

bool TCCZelmoraFetchObjects::fetchSequences(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchSequences, 0);
}

bool TCCZelmoraFetchObjects::fetchSynonyms(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchSynonyms, 0);
}

bool TCCZelmoraFetchObjects::fetchTriggers(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchTriggers, 0);
}

bool TCCZelmoraFetchObjects::fetchTypes(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchTypes, 0);
}

bool TCCZelmoraFetchObjects::fetchXMLSchemas(void *hSchema)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchXMLSchemas, 0);
}

bool TCCZelmoraFetchObjects::fetchTables(void *hSchema, bool prefetchName)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchTables, flag(prefetchName));
}

bool TCCZelmoraFetchObjects::fetchViews(void *hSchema, bool prefetchName)
{
    return callBool(kor::fetchObjectList, FCCHandle, hSchema, KorFetchViews, flag(prefetchName));
}

bool TCCZelmoraFetchObjects::fetchQueries(void *hHolder)
{
    return callBool(kor::fetchObjectList, FCCHandle, hHolder, KorFetchQueries, 0);
}

bool TCCZelmoraFetchObjects::fetchSchedules(void *hHolder)
{
    return callBool(kor::fetchObjectList, FCCHandle, hHolder, KorFetchSchedules, 0);
}

bool TCCZelmoraFetchObjects::fetchSchemas(void *hHolder)
{
    return callBool(kor::fetchObjectList, FCCHandle, hHolder, KorFetchSchemas, 0);
}

bool TCCZelmoraFetchObjects::fetchFields(void *hTable, bool requireToPostNotification)
{
    return callBool(kor::fetchObjectList, FCCHandle, hTable, KorFetchFields, flag(requireToPostNotification));
}

bool TCCZelmoraFetchObjects::fetchDatabaseRolesComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchDatabaseRolesComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchRolesComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchRolesComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchUsersComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchUsersComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchSchemasComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchSchemasComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchTablesComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchTablesComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchTableConstraintsComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchTableConstraintsComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchTableFieldsComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchTableFieldsComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchViewsComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchViewsComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchFunctionsComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchFunctionsComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchTableSlicesComplete(void *hContainer, libkorInterface::TCMFetchScope scope)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchTableSlicesComplete, scope, 0);
}

bool TCCZelmoraFetchObjects::fetchTableChecksComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchTableChecksComplete, scope, flag(requireToPostNotification));
}

bool TCCZelmoraFetchObjects::fetchPrimaryKeysComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchPrimaryKeysComplete, scope, flag(requireToPostNotification));
}

bool TCCZelmoraFetchObjects::fetchTableUniquesComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchTableUniquesComplete, scope, flag(requireToPostNotification));
}

bool TCCZelmoraFetchObjects::fetchIndexesComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchIndexesComplete, scope, flag(requireToPostNotification));
}

bool TCCZelmoraFetchObjects::fetchRulesComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchRulesComplete, scope, flag(requireToPostNotification));
}

bool TCCZelmoraFetchObjects::fetchTriggersComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchTriggersComplete, scope, flag(requireToPostNotification));
}

bool TCCZelmoraFetchObjects::fetchTableExcludesComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchTableExcludesComplete, scope, flag(requireToPostNotification));
}

bool TCCZelmoraFetchObjects::fetchTableForeignKeysComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification)
{
    return callBool(kor::fetchObjectListComplete, FCCHandle, hContainer, KorFetchTableForeignKeysComplete, scope, flag(requireToPostNotification));
}

bool TCCZelmoraFetchObjects::fetchRecents(void *hContainer)
{
    return callBool(kor::fetchObjectList, FCCHandle, hContainer, KorFetchRecents, 0);
}
