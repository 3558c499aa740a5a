// TCCZelmoraFetchObjects: the program's one way of asking the core library
// to load one kind of children of one parent object. A fetch does not hand
// the children back: the core library loads them on a thread of its own and
// announces the new list with the parent's object-list notification
// ("ContextObjectListFetched", "ProjectObjectListFetched",
// "SchemaObjectListFetched" ...), whose handlers bring the wrapper-side child
// lists in line. The Complete fetches run to their end within the call.
//
// Every member passes the context handle, the container handle and its
// further arguments unchanged to the core library and answers its Boolean:
// true when the fetch was started (Complete: when it succeeded). Nothing
// else happens here: no wrapper is touched and no list read. Members are
// called from several threads at once; the fetcher keeps only the context
// handle, which never changes after start-up, and takes no lock.
#pragma once

#include "KorInterface.h"

class TCCZelmoraFetchObjects {
public:
    TCCZelmoraFetchObjects() = default;
    virtual ~TCCZelmoraFetchObjects() = default;
    TCCZelmoraFetchObjects(const TCCZelmoraFetchObjects &) = delete;
    TCCZelmoraFetchObjects &operator=(const TCCZelmoraFetchObjects &) = delete;

    // Set by start-up right after construction.
    void *FCCHandle = nullptr;

    // A cloud's projects.
    bool fetchCloudChildren(void *hCloud);

    // Lists of a project: its connections, AI assistant queries, workspaces and snippets.
    bool fetchProjectChildren(void *hProject);
    bool fetchAIAssistantQueries(void *hProject);
    bool fetchChartWorkspaces(void *hProject);
    bool fetchModelWorkspaceFiles(void *hProject);
    bool fetchSnippets(void *hProject);

    // Lists of a connection: its databases or schemas, and the server-wide objects.
    bool fetchServerChildren(void *hServer);
    bool fetchBackupDevices(void *hServer);
    bool fetchDataPumps(void *hServer);
    bool fetchDirectories(void *hServer);
    bool fetchFirewallRules(void *hServer);
    bool fetchGroups(void *hServer);
    bool fetchLinkedServers(void *hServer);
    bool fetchLogins(void *hServer);
    bool fetchPublicDatabaseLinks(void *hServer);
    bool fetchPublicSynonyms(void *hServer);
    bool fetchRedisPubSubs(void *hServer);
    bool fetchRoles(void *hServer);
    bool fetchServerTriggers(void *hServer);
    bool fetchTablespaces(void *hServer);
    bool fetchUsers(void *hServer);

    // Lists of a database.
    bool fetchCatalogChildren(void *hCatalog);
    bool fetchApplicationRoles(void *hCatalog);
    bool fetchAssemblies(void *hCatalog);
    bool fetchCasts(void *hCatalog);
    bool fetchDatabaseRoles(void *hCatalog);
    bool fetchDatabaseTriggers(void *hCatalog);
    bool fetchDatabaseUsers(void *hCatalog);
    bool fetchForeignServers(void *hCatalog);
    bool fetchLanguages(void *hCatalog);
    bool fetchMediaSets(void *hCatalog);
    bool fetchPartitionFunctions(void *hCatalog);
    bool fetchPartitionSchemes(void *hCatalog);
    bool fetchSQLServerBackups(void *hCatalog);

    // Lists of a schema.
    bool fetchAggregates(void *hSchema);
    bool fetchAggregationPipelineFiles(void *hSchema);
    bool fetchBackups(void *hSchema);
    bool fetchConversions(void *hSchema);
    bool fetchDatabaseLinks(void *hSchema);
    bool fetchDomains(void *hSchema);
    bool fetchEvents(void *hSchema);
    bool fetchFunctions(void *hSchema);
    bool fetchGridFSs(void *hSchema);
    bool fetchIndexs(void *hSchema);
    bool fetchJavas(void *hSchema);
    bool fetchMapReduce(void *hSchema);
    bool fetchMaterializedViews(void *hSchema);
    bool fetchMaterializedViewLogs(void *hSchema);
    bool fetchOperators(void *hSchema);
    bool fetchOperatorClasses(void *hSchema);
    bool fetchPackages(void *hSchema);
    bool fetchRecycleBinObjects(void *hSchema);
    bool fetchReports(void *hSchema);
    bool fetchSequences(void *hSchema);
    bool fetchSynonyms(void *hSchema);
    bool fetchTriggers(void *hSchema);
    bool fetchTypes(void *hSchema);
    bool fetchXMLSchemas(void *hSchema);

    // Tables and views of a schema; prefetchName asks for their names first.
    bool fetchTables(void *hSchema, bool prefetchName);
    bool fetchViews(void *hSchema, bool prefetchName);

    // Lists of any holder (connection, database or schema).
    bool fetchQueries(void *hHolder);
    bool fetchSchedules(void *hHolder);
    bool fetchSchemas(void *hHolder);

    // A table's fields; the notification only when requireToPostNotification.
    bool fetchFields(void *hTable, bool requireToPostNotification);

    // Everything at (FetchScopeAtContainer) or under (FetchScopeUnderContainer) a
    // container, loaded within the call.
    bool fetchDatabaseRolesComplete(void *hContainer, libkorInterface::TCMFetchScope scope);
    bool fetchRolesComplete(void *hContainer, libkorInterface::TCMFetchScope scope);
    bool fetchUsersComplete(void *hContainer, libkorInterface::TCMFetchScope scope);
    bool fetchSchemasComplete(void *hContainer, libkorInterface::TCMFetchScope scope);
    bool fetchTablesComplete(void *hContainer, libkorInterface::TCMFetchScope scope);
    bool fetchTableConstraintsComplete(void *hContainer, libkorInterface::TCMFetchScope scope);
    bool fetchTableFieldsComplete(void *hContainer, libkorInterface::TCMFetchScope scope);
    bool fetchViewsComplete(void *hContainer, libkorInterface::TCMFetchScope scope);
    bool fetchFunctionsComplete(void *hContainer, libkorInterface::TCMFetchScope scope);
    bool fetchTableSlicesComplete(void *hContainer, libkorInterface::TCMFetchScope scope);

    // The same, posting the list notifications when requireToPostNotification.
    bool fetchTableChecksComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification);
    bool fetchPrimaryKeysComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification);
    bool fetchTableUniquesComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification);
    bool fetchIndexesComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification);
    bool fetchRulesComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification);
    bool fetchTriggersComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification);
    bool fetchTableExcludesComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification);
    bool fetchTableForeignKeysComplete(void *hContainer, libkorInterface::TCMFetchScope scope, bool requireToPostNotification);

    // The recents of the context object.
    bool fetchRecents(void *hContainer);
};

extern TCCZelmoraFetchObjects *CoreObjectFetcher;
