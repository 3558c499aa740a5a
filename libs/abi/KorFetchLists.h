// The lists a fetch asks the core library to load, one per fetch member of
// the program's object fetcher, passed to fetchObjectList and
// fetchObjectListComplete as 32-bit ordinals. The container a list is asked
// of is named in each group's comment.
#pragma once

#include <cstdint>

enum KorFetchList : std::uint32_t {
    // A cloud.
    KorFetchCloudChildren = 0,
    // A project.
    KorFetchProjectChildren,
    KorFetchAIAssistantQueries,
    KorFetchChartWorkspaces,
    KorFetchModelWorkspaceFiles,
    KorFetchSnippets,
    // A connection.
    KorFetchServerChildren,
    KorFetchBackupDevices,
    KorFetchDataPumps,
    KorFetchDirectories,
    KorFetchFirewallRules,
    KorFetchGroups,
    KorFetchLinkedServers,
    KorFetchLogins,
    KorFetchPublicDatabaseLinks,
    KorFetchPublicSynonyms,
    KorFetchRedisPubSubs,
    KorFetchRoles,
    KorFetchServerTriggers,
    KorFetchTablespaces,
    KorFetchUsers,
    // A database.
    KorFetchCatalogChildren,
    KorFetchApplicationRoles,
    KorFetchAssemblies,
    KorFetchCasts,
    KorFetchDatabaseRoles,
    KorFetchDatabaseTriggers,
    KorFetchDatabaseUsers,
    KorFetchForeignServers,
    KorFetchLanguages,
    KorFetchMediaSets,
    KorFetchPartitionFunctions,
    KorFetchPartitionSchemes,
    KorFetchSQLServerBackups,
    // A schema.
    KorFetchAggregates,
    KorFetchAggregationPipelineFiles,
    KorFetchBackups,
    KorFetchConversions,
    KorFetchDatabaseLinks,
    KorFetchDomains,
    KorFetchEvents,
    KorFetchFunctions,
    KorFetchGridFSs,
    KorFetchIndexs,
    KorFetchJavas,
    KorFetchMapReduce,
    KorFetchMaterializedViews,
    KorFetchMaterializedViewLogs,
    KorFetchOperators,
    KorFetchOperatorClasses,
    KorFetchPackages,
    KorFetchRecycleBinObjects,
    KorFetchReports,
    KorFetchSequences,
    KorFetchSynonyms,
    KorFetchTriggers,
    KorFetchTypes,
    KorFetchXMLSchemas,
    // A schema; the flag is prefetchName.
    KorFetchTables,
    KorFetchViews,
    // A holder (connection, database or schema).
    KorFetchQueries,
    KorFetchSchedules,
    KorFetchSchemas,
    // A table; the flag is requireToPostNotification.
    KorFetchFields,
    // The context object.
    KorFetchRecents,
    // Everything at or under a container (TCMFetchScope), run to its end
    // within the call.
    KorFetchDatabaseRolesComplete,
    KorFetchRolesComplete,
    KorFetchUsersComplete,
    KorFetchSchemasComplete,
    KorFetchTablesComplete,
    KorFetchTableConstraintsComplete,
    KorFetchTableFieldsComplete,
    KorFetchViewsComplete,
    KorFetchFunctionsComplete,
    KorFetchTableSlicesComplete,
    // The same, with requireToPostNotification.
    KorFetchTableChecksComplete,
    KorFetchPrimaryKeysComplete,
    KorFetchTableUniquesComplete,
    KorFetchIndexesComplete,
    KorFetchRulesComplete,
    KorFetchTriggersComplete,
    KorFetchTableExcludesComplete,
    KorFetchTableForeignKeysComplete,
};
inline constexpr std::uint32_t KorFetchListCount = KorFetchTableForeignKeysComplete + 1;
