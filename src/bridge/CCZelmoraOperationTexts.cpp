#include "CCZelmoraOperationTexts.h"

#include "CCZelmora.h"
#include "KorInterface.h"
#include "Localization.h"
#include "libkor.h"

TOperationTextTable::TOperationTextTable(std::initializer_list<std::pair<const char *, QString>> rows)
{
    for (const auto &[name, text] : rows) {
        FNames << QString::fromUtf8(name);
        FTexts << text;
    }
}

QString TOperationTextTable::value(const QString &operationName) const
{
    const qsizetype index = FNames.indexOf(operationName);
    return index < 0 ? QString() : FTexts.at(index);
}

const TOperationTextTable &TableOperationTexts()
{
    static const TOperationTextTable table{
        {"FetchFieldList", Localization::rsOpGettingFields},
        {"FetchPrimaryKey", Localization::rsOpGettingPrimaryKey},
        {"FetchIndexList", Localization::rsOpGettingIndexes},
        {"FetchIndexes", Localization::rsOpGettingIndexes},
        {"FetchSearchOptimizations", Localization::rsOpGettingSearchOptimizations},
        {"FetchForeignKeyList", Localization::rsOpGettingForeignKeys},
        {"FetchCheckList", Localization::rsOpGettingChecks},
        {"FetchTriggerList", Localization::rsOpGettingTriggers},
    };
    return table;
}

const TOperationTextTable &SchemaOperationTexts()
{
    static const TOperationTextTable table{
        {"ConnectSchema", Localization::rsOpConnecting},
        {"OpenSchema", Localization::rsOpConnecting},
        {"FetchAggregateList", Localization::rsOpGettingAggregates},
        {"FetchAggregationPipelineFileList", Localization::rsOpGettingAggregationPipelines},
        {"FetchBackupList", Localization::rsOpGettingBackups},
        {"FetchConversionList", Localization::rsOpGettingConversions},
        {"FetchDomainList", Localization::rsOpGettingDomains},
        {"FetchDatabaseLinkList", Localization::rsOpGettingDatabaseLinks},
        {"FetchDatabaseRoleList", Localization::rsOpGettingDatabaseRoles},
        {"FetchDatabaseUserList", Localization::rsOpGettingDatabaseUsers},
        {"FetchEventList", Localization::rsOpGettingEvents},
        {"FetchFunctionList", Localization::rsOpGettingFunctions},
        {"FetchGridFSBucketList", Localization::rsOpGettingBuckets},
        {"FetchIndexList", Localization::rsOpGettingIndexes},
        {"FetchJavaList", Localization::rsOpGettingJava},
        {"FetchMaterializedViewList", Localization::rsOpGettingMaterializedViews},
        {"FetchMaterializedViewLogList", Localization::rsOpGettingMaterializedViewLogs},
        {"FetchOperatorList", Localization::rsOpGettingOperators},
        {"FetchOperatorClassList", Localization::rsOpGettingOperatorClasses},
        {"FetchPackageList", Localization::rsOpGettingPackages},
        {"FetchQueryList", Localization::rsOpGettingQueries},
        {"FetchRecycleBinList", Localization::rsOpGettingRecycleBinObjects},
        {"FetchReportList", Localization::rsOpGettingReports},
        {"FetchSequenceList", Localization::rsOpGettingSequences},
        {"FetchSynonymList", Localization::rsOpGettingSynonyms},
        {"FetchTableList", Localization::rsOpGettingTables},
        {"FetchTriggerList", Localization::rsOpGettingTriggers},
        {"FetchTypeList", Localization::rsOpGettingTypes},
        {"FetchViewList", Localization::rsOpGettingViews},
        {"FetchXMLSchemaList", Localization::rsOpGettingXMLSchemas},
        {"SyncCloudAggregationPipelineList", Localization::rsOpSyncingAggregationPipelines},
        {"SyncCloudQueryList", Localization::rsOpSyncingQueries},
        {"SyncCloudVirtualGroupList", Localization::rsOpSyncingVirtualGroups},
    };
    return table;
}

const TOperationTextTable &CatalogOperationTexts()
{
    static const TOperationTextTable table{
        {"ConnectCatalog", Localization::rsOpConnecting},
        {"OpenCatalog", Localization::rsOpConnecting},
        {"FetchApplicationRoleList", Localization::rsOpGettingApplicationRoles},
        {"FetchAssemblyList", Localization::rsOpGettingAssemblies},
        {"FetchCastList", Localization::rsOpGettingCasts},
        {"FetchCatalogChildList", Localization::rsOpGettingSchemas},
        {"FetchDatabaseRoleList", Localization::rsOpGettingDatabaseRoles},
        {"FetchDatabaseTriggerList", Localization::rsOpGettingDatabaseTriggers},
        {"FetchDatabaseUserList", Localization::rsOpGettingDatabaseUsers},
        {"FetchForeignServerList", Localization::rsOpGettingForeignServers},
        {"FetchLanguageList", Localization::rsOpGettingLanguages},
        {"FetchPartitionFunctionList", Localization::rsOpGettingPartitionFunctions},
        {"FetchPartitionSchemeList", Localization::rsOpGettingPartitionSchemes},
        {"FetchQueryList", Localization::rsOpGettingQueries},
        {"FetchSQLServerBackupList", Localization::rsOpGettingSQLServerBackups},
        {"SyncCloudVirtualGroupList", Localization::rsOpSyncingVirtualGroups},
        {"SyncCloudQueryList", Localization::rsOpSyncingQueries},
    };
    return table;
}

const TOperationTextTable &ServerOperationTexts()
{
    static const TOperationTextTable table{
        {"ConnectServer", Localization::rsOpConnecting},
        {"OpenConnection", Localization::rsOpConnecting},
        {"FetchBackupDeviceList", Localization::rsOpGettingBackupDevices},
        {"FetchDirectoryList", Localization::rsOpGettingDirectories},
        {"FetchDataPumpList", Localization::rsOpGettingDataPump},
        {"FetchGroupList", Localization::rsOpGettingGroups},
        {"FetchLinkedServerList", Localization::rsOpGettingLinkedServers},
        {"FetchLoginList", Localization::rsOpGettingLogins},
        {"FetchModelList", Localization::rsOpGettingModels},
        {"FetchModelWorkspaceFileList", Localization::rsOpGettingModelWorkspaces},
        {"FetchPublicDatabaseLinkList", Localization::rsOpGettingPublicDatabaseLinks},
        {"FetchPublicSynonymList", Localization::rsOpGettingPublicSynonyms},
        {"FetchQueryList", Localization::rsOpGettingQueries},
        {"FetchRoleList", Localization::rsOpGettingRoles},
        {"FetchScheduleList", Localization::rsOpGettingSchedules},
        {"FetchServerChildList", Localization::rsOpGettingDatabases},
        {"FetchServerInfo", Localization::rsOpGettingServerInfo},
        {"FetchServerTriggerList", Localization::rsOpGettingServerTriggers},
        {"FetchTablespaceList", Localization::rsOpGettingTablespaces},
        {"FetchUserList", Localization::rsOpGettingUsers},
        {"SyncCloudVirtualGroupList", Localization::rsOpSyncingVirtualGroups},
        {"SyncCloudQueryList", Localization::rsOpSyncingQueries},
    };
    return table;
}

const TOperationTextTable &ProjectOperationTexts()
{
    static const TOperationTextTable table{
        {"FetchScheduleList", Localization::rsOpGettingSchedules},
        {"FetchModelList", Localization::rsOpGettingModels},
        {"FetchModelWorkspaceFileList", Localization::rsOpGettingModelWorkspaces},
        {"FetchChartsWorkspaceList", Localization::rsOpGettingBIWorkspaces},
        {"SyncCloudVirtualGroupList", Localization::rsOpSyncingVirtualGroups},
        {"SyncCloudServerList", Localization::rsOpSyncingConnections},
        {"SyncCloudModelList", Localization::rsOpSyncingModels},
        {"SyncCloudChartsWorkspaceList", Localization::rsOpSyncingBIWorkspaces},
        {"SyncCloudSnippetList", Localization::rsOpSyncingSnippets},
    };
    return table;
}

const TOperationTextTable &CloudOperationTexts()
{
    static const TOperationTextTable table{
        {"SyncCloudProjectList", Localization::rsOpSyncingProjects},
        {"SyncCloudMemberList", Localization::rsOpSyncingMembers},
        {"SyncCloudServerList", Localization::rsOpSyncingConnections},
        {"UploadCloudPendingList", Localization::rsOpUploadPendingFiles},
    };
    return table;
}

QString OperationTextOf(const TOperationTextTable &table, void *subject)
{
    if (!CoreFacade)
        return QString();
    for (qsizetype i = 0; i < table.count(); ++i) {
        const QString &name = table.names().at(i);
        if (CoreFacade->queryNamedOperationID(name, subject) > 0)
            return table.value(name) + QStringLiteral("...");
    }
    return QString();
}

QString GetHolderOperationText(void *hHolder)
{
    using namespace libkorInterface;
    if (!hHolder)
        return QString();
    switch (kor::objectGetType(hHolder)) {
    case Project:
        return OperationTextOf(ProjectOperationTexts(), hHolder);
    case VirtualGroup:
        if (void *project = kor::objectGetProject(hHolder))
            return OperationTextOf(ProjectOperationTexts(), project);
        return QString();
    case PublicCloud:
    case PrivateCloud:
        return OperationTextOf(CloudOperationTexts(), hHolder);
    default:
        return QString();
    }
}
