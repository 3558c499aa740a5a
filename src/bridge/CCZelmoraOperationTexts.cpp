#include "CCZelmoraOperationTexts.h"

#include "CCZelmora.h"
#include "KorInterface.h"
#include "libkor.h"

TOperationTextTable::TOperationTextTable(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    for (const auto &[name, text] : rows) {
        FNames << QString::fromUtf8(name);
        FTexts << QString::fromUtf8(text);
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
        {"FetchFieldList", "Getting Fields"},
        {"FetchPrimaryKey", "Getting Primary Key"},
        {"FetchIndexList", "Getting Indexes"},
        {"FetchIndexes", "Getting Indexes"},
        {"FetchSearchOptimizations", "Getting Search Optimizations"},
        {"FetchForeignKeyList", "Getting Foreign Keys"},
        {"FetchCheckList", "Getting Checks"},
        {"FetchTriggerList", "Getting Triggers"},
    };
    return table;
}

const TOperationTextTable &SchemaOperationTexts()
{
    static const TOperationTextTable table{
        {"ConnectSchema", "Connecting"},
        {"OpenSchema", "Connecting"},
        {"FetchAggregateList", "Getting Aggregates"},
        {"FetchAggregationPipelineFileList", "Getting Aggregation Pipelines"},
        {"FetchBackupList", "Getting Backups"},
        {"FetchConversionList", "Getting Conversions"},
        {"FetchDomainList", "Getting Domains"},
        {"FetchDatabaseLinkList", "Getting Database Links"},
        {"FetchDatabaseRoleList", "Getting Database Roles"},
        {"FetchDatabaseUserList", "Getting Database Users"},
        {"FetchEventList", "Getting Events"},
        {"FetchFunctionList", "Getting Functions"},
        {"FetchGridFSBucketList", "Getting Buckets"},
        {"FetchIndexList", "Getting Indexes"},
        {"FetchJavaList", "Getting Java"},
        {"FetchMaterializedViewList", "Getting Materialized Views"},
        {"FetchMaterializedViewLogList", "Getting Materialized View Logs"},
        {"FetchOperatorList", "Getting Operators"},
        {"FetchOperatorClassList", "Getting Operator Classes"},
        {"FetchPackageList", "Getting Packages"},
        {"FetchQueryList", "Getting Queries"},
        {"FetchRecycleBinList", "Getting Recycle Bin Objects"},
        {"FetchReportList", "Getting Reports"},
        {"FetchSequenceList", "Getting Sequences"},
        {"FetchSynonymList", "Getting Synonyms"},
        {"FetchTableList", "Getting Tables"},
        {"FetchTriggerList", "Getting Triggers"},
        {"FetchTypeList", "Getting Types"},
        {"FetchViewList", "Getting Views"},
        {"FetchXMLSchemaList", "Getting XML Schemas"},
        {"SyncCloudAggregationPipelineList", "Syncing Aggregation Pipelines"},
        {"SyncCloudQueryList", "Syncing Queries"},
        {"SyncCloudVirtualGroupList", "Syncing Virtual Groups"},
    };
    return table;
}

const TOperationTextTable &CatalogOperationTexts()
{
    static const TOperationTextTable table{
        {"ConnectCatalog", "Connecting"},
        {"OpenCatalog", "Connecting"},
        {"FetchApplicationRoleList", "Getting Application Roles"},
        {"FetchAssemblyList", "Getting Assemblies"},
        {"FetchCastList", "Getting Casts"},
        {"FetchCatalogChildList", "Getting Schemas"},
        {"FetchDatabaseRoleList", "Getting Database Roles"},
        {"FetchDatabaseTriggerList", "Getting Database Triggers"},
        {"FetchDatabaseUserList", "Getting Database Users"},
        {"FetchForeignServerList", "Getting Foreign Servers"},
        {"FetchLanguageList", "Getting Languages"},
        {"FetchPartitionFunctionList", "Getting Partition Functions"},
        {"FetchPartitionSchemeList", "Getting Partition Schemes"},
        {"FetchQueryList", "Getting Queries"},
        {"FetchSQLServerBackupList", "Getting SQL Server Backups"},
        {"SyncCloudVirtualGroupList", "Syncing Virtual Groups"},
        {"SyncCloudQueryList", "Syncing Queries"},
    };
    return table;
}

const TOperationTextTable &ServerOperationTexts()
{
    static const TOperationTextTable table{
        {"ConnectServer", "Connecting"},
        {"OpenConnection", "Connecting"},
        {"FetchBackupDeviceList", "Getting Backup Devices"},
        {"FetchDirectoryList", "Getting Directories"},
        {"FetchDataPumpList", "Getting Data Pump"},
        {"FetchGroupList", "Getting Groups"},
        {"FetchLinkedServerList", "Getting Linked Servers"},
        {"FetchLoginList", "Getting Logins"},
        {"FetchModelList", "Getting Models"},
        {"FetchModelWorkspaceFileList", "Getting Model Workspaces"},
        {"FetchPublicDatabaseLinkList", "Getting Public Database Links"},
        {"FetchPublicSynonymList", "Getting Public Synonyms"},
        {"FetchQueryList", "Getting Queries"},
        {"FetchRoleList", "Getting Roles"},
        {"FetchScheduleList", "Getting Schedules"},
        {"FetchServerChildList", "Getting Databases"},
        {"FetchServerInfo", "Getting Server Info"},
        {"FetchServerTriggerList", "Getting Server Triggers"},
        {"FetchTablespaceList", "Getting Tablespaces"},
        {"FetchUserList", "Getting Users"},
        {"SyncCloudVirtualGroupList", "Syncing Virtual Groups"},
        {"SyncCloudQueryList", "Syncing Queries"},
    };
    return table;
}

const TOperationTextTable &ProjectOperationTexts()
{
    static const TOperationTextTable table{
        {"FetchScheduleList", "Getting Schedules"},
        {"FetchModelList", "Getting Models"},
        {"FetchModelWorkspaceFileList", "Getting Model Workspaces"},
        {"FetchChartsWorkspaceList", "Getting BI Workspaces"},
        {"SyncCloudVirtualGroupList", "Syncing Virtual Groups"},
        {"SyncCloudServerList", "Syncing Connections"},
        {"SyncCloudModelList", "Syncing Models"},
        {"SyncCloudChartsWorkspaceList", "Syncing BI Workspaces"},
        {"SyncCloudSnippetList", "Syncing Snippets"},
    };
    return table;
}

const TOperationTextTable &CloudOperationTexts()
{
    static const TOperationTextTable table{
        {"SyncCloudProjectList", "Syncing Projects"},
        {"SyncCloudMemberList", "Syncing Members"},
        {"SyncCloudServerList", "Syncing Connections"},
        {"UploadCloudPendingList", "Upload Pending Files"},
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
