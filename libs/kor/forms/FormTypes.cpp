#include "FormTypes.h"

#include "SqliteTableDesign.h"

#include "KorInterface.h"
#include "store/ObjectKinds.h"

#include <array>
#include <mutex>
#include <unordered_map>

namespace korlib::forms {

namespace {

using namespace libkorInterface;

// The form types in ordinal order, without their "FormType" prefix.
constexpr std::array<std::string_view, TCMFormTypeCount> formTypeNames = {
    "Unknown", "AggregateBuilderForm_MONGODB", "AggregateDesign_PGSQL", "AggregationPipelineForm_MONGODB",
    "AIAssistantQueryForm", "AutomationDesignForm", "Backup", "BackupNoSQL_REDIS", "CatalogDesign_SNOWFLAKE",
    "ChartsWorkspace", "CommandMonitor", "CompareModelWorkspace", "CompareModelWorkspaceForm", "ConnForm_MYSQL",
    "ConnForm_MARIADB", "ConnForm_MONGODB", "ConnForm_REDIS", "ConnForm_PGSQL", "ConnForm_MSSQL", "ConnForm_ODBC",
    "ConnForm_ORA", "ConnForm_SNOWFLAKE", "ConnForm_SQLITE", "ConnForm_DAMENG", "ConsoleForm_MYSQL",
    "ConsoleForm_MARIADB", "ConsoleForm_PGSQL", "ConsoleForm_MSSQL", "ConsoleForm_SQLITE", "ConsoleForm_REDIS",
    "DatabaseRole_SNOWFLAKE", "DataDictionary", "DataDictionaryProfileManagerForm", "DataGeneration",
    "DataGenerationProfileManagerForm", "DataMasking", "DataMaskingProfileManagerForm", "DataPumpExportForm_ORA",
    "DataPumpImportForm_ORA", "DataSync", "DataSyncProfileManagerForm", "DataTransfer", "DataTransfer_REDIS",
    "DataTransferProfileManagerForm", "Debugger_ORA", "Debugger_PGSQL", "DesignForm", "DumpSQLFile",
    "DumpSQLFile_REDIS", "ERDiagram", "Export", "FunctionDesign_MYSQL", "FunctionDesign_PGSQL",
    "FunctionDesign_MSSQL", "FunctionDesign_ORA", "FunctionDesign_MARIADB", "FunctionDesign_MONGODB",
    "FunctionDesign_SNOWFLAKE", "FunctionDesign_DAMENG", "FindBuilderForm_MONGODB", "FindInDB", "FirewallRule_MSSQL",
    "GridFS_MONGODB", "Group_PGSQL", "HistoryLog", "Import", "IndexDesign_DAMENG", "IndexDesign_MSSQL",
    "Maintain_MYSQL", "Maintain_MARIADB", "Maintain_PGSQL", "Maintain_MSSQL", "Maintain_ORA", "Maintain_SQLITE",
    "Maintain_MONGODB", "Maintain_REDIS", "Maintain_SNOWFLAKE", "Maintain_DAMENG", "MaintainCatalogAction_SNOWFLAKE",
    "MapReduceForm_MONGODB", "MaterializedViewDesign_SNOWFLAKE", "MaterializedViewDesign_DAMENG",
    "MaterializedViewLogDesign_DAMENG", "PrivateCloudDesign", "PrivilegeCollection_DAMENG",
    "PrivilegeCollection_MSSQL", "PrivilegeCollection_ORA", "PrivilegeCollection_PGSQL",
    "PrivilegeCollection_SNOWFLAKE", "PartitionFunctionDesign_MSSQL", "PartitionSchemeDesign_MSSQL", "PrintTable",
    "ModelExport", "ModelImport", "ModelWorkspace", "ModelWorkspaceImportFromDatabase",
    "MongoDumpProfileManagerForm", "MongoDumpForm_MONGODB", "MongoRestoreProfileManagerForm",
    "MongoRestoreForm_MONGODB", "MongoImportProfileManagerForm", "MongoImportForm_MONGODB",
    "MongoExportProfileManagerForm", "MongoExportForm_MONGODB", "ZelmoraCloudProjectMember", "PackageDesign_DAMENG",
    "PackageDesign_PGSQL", "PackageDesign_ORA", "PackageBodyDesign_DAMENG", "PackageBodyDesign_PGSQL",
    "PackageBodyDesign_ORA", "SchemaAnalysis_MYSQL", "SchemaAnalysis_MARIADB", "SchemaAnalysis_MONGODB",
    "SchemaAnalysis_PGSQL", "SchemaAnalysis_MSSQL", "SchemaAnalysis_ORA", "SchemaAnalysis_SQLITE",
    "SchemaDesign_DAMENG", "SchemaDesign_SNOWFLAKE", "SnippetForm", "SQLFileExecutor", "SQLFileExecutor_REDIS",
    "SQLServerBackup", "SQLServerRestore", "StructureSync", "StructureSyncProfileManagerForm",
    "TableDesign_SNOWFLAKE", "TableProfileManagerForm", "TablespaceDesign_DAMENG", "TableTreeView_REDIS",
    "TableView", "TriggerDesign_DAMENG", "TypeBodyDesign_ORA", "TypeObjectDesign_ORA", "QueryView",
    "RedisPubSub_REDIS", "ReportView", "ReportDesign", "Restore", "RestoreNoSQL_REDIS", "Role_PGSQL", "User_PGSQL",
    "User_REDIS", "UserDesign_DAMENG", "RoleDesign_DAMENG", "UserDesign_SNOWFLAKE", "RoleDesign_SNOWFLAKE",
    "ExecuteQuery_MYSQL", "ExecuteQuery_MARIADB", "ExecuteQuery_MONGODB", "ExecuteQuery_PGSQL", "ExecuteQuery_MSSQL",
    "ExecuteQuery_ORA", "ExecuteQuery_SQLITE", "ExecuteQuery_SNOWFLAKE", "ExecuteQuery_DAMENG", "RecoverForm",
    "SequenceDesign_SNOWFLAKE", "SequenceDesign_DAMENG", "ServerFileBrowserForm_MSSQL", "ServerMonitorForm_MYSQL",
    "ServerMonitorForm_PGSQL", "ServerMonitorForm_ORA", "ServerMonitorForm_MSSQL", "ServerMonitorForm_MARIADB",
    "ServerMonitorForm_MONGODB", "ServerMonitorForm_REDIS", "ServerMonitorForm_SNOWFLAKE",
    "ServerMonitorForm_DAMENG", "ViewDesign_MONGODB", "ViewDesign_SNOWFLAKE", "ViewDesign_DAMENG",
};

// The form types whose windows have a form object of a type of their own;
// every other form object is a DesignForm.
struct FormObjectTypeRow {
    TCMFormType formType;
    TCMObjectType objectType;
};
constexpr FormObjectTypeRow formObjectTypes[] = {
    {FormTypeAggregateBuilderForm_MONGODB, AggregateBuilderForm_MONGODB},
    {FormTypeAggregationPipelineForm_MONGODB, AggregationPipelineDesignForm_MONGODB},
    {FormTypeAIAssistantQueryForm, AIAssistantQueryDesignForm},
    {FormTypeAutomationDesignForm, AutomationDesignForm},
    {FormTypeBackup, BackupForm},
    {FormTypeBackupNoSQL_REDIS, BackupNoSQLForm_REDIS},
    {FormTypeChartsWorkspace, ChartsWorkspaceForm},
    {FormTypeCompareModelWorkspace, CompareModelWorkspaceForm},
    {FormTypeCompareModelWorkspaceForm, CompareModelWorkspaceForm},
    {FormTypeConnForm_SQLITE, ConnDesignForm_SQLITE},
    {FormTypeConsoleForm_MYSQL, ConsoleForm},
    {FormTypeConsoleForm_MARIADB, ConsoleForm},
    {FormTypeConsoleForm_PGSQL, ConsoleForm},
    {FormTypeConsoleForm_MSSQL, ConsoleForm},
    {FormTypeConsoleForm_SQLITE, ConsoleForm},
    {FormTypeConsoleForm_REDIS, ConsoleForm},
    {FormTypeDataDictionary, DataDictionaryForm},
    {FormTypeDataDictionaryProfileManagerForm, ProfileManagerForm},
    {FormTypeDataGeneration, DataGenerationForm},
    {FormTypeDataGenerationProfileManagerForm, ProfileManagerForm},
    {FormTypeDataMasking, DataMaskingForm},
    {FormTypeDataMaskingProfileManagerForm, ProfileManagerForm},
    {FormTypeDataPumpExportForm_ORA, DataPumpExportForm},
    {FormTypeDataPumpImportForm_ORA, DataPumpImportForm},
    {FormTypeDataSync, DataSyncForm},
    {FormTypeDataSyncProfileManagerForm, ProfileManagerForm},
    {FormTypeDataTransfer, DataTransferForm},
    {FormTypeDataTransfer_REDIS, DataTransferForm},
    {FormTypeDataTransferProfileManagerForm, ProfileManagerForm},
    {FormTypeDebugger_ORA, DebuggerForm},
    {FormTypeDebugger_PGSQL, DebuggerForm},
    {FormTypeExport, ExportForm},
    {FormTypeFunctionDesign_ORA, FunctionDesignForm_ORA},
    {FormTypeFunctionDesign_DAMENG, FunctionDesignForm_DAMENG},
    {FormTypeFindBuilderForm_MONGODB, FindBuilderForm},
    {FormTypeFindInDB, FindInDBForm},
    {FormTypeGridFS_MONGODB, GridFSForm_MONGODB},
    {FormTypeHistoryLog, HistoryLogForm},
    {FormTypeImport, ImportWizardForm},
    {FormTypeMaintain_MYSQL, MaintainForm},
    {FormTypeMaintain_MARIADB, MaintainForm},
    {FormTypeMaintain_PGSQL, MaintainForm},
    {FormTypeMaintain_MSSQL, MaintainForm},
    {FormTypeMaintain_ORA, MaintainForm},
    {FormTypeMaintain_SQLITE, MaintainForm},
    {FormTypeMaintain_MONGODB, MaintainForm},
    {FormTypeMaintain_REDIS, MaintainForm},
    {FormTypeMaintain_SNOWFLAKE, MaintainForm},
    {FormTypeMaintain_DAMENG, MaintainForm},
    {FormTypeMaintainCatalogAction_SNOWFLAKE, MaintainCatalogActionForm_SNOWFLAKE},
    {FormTypeMapReduceForm_MONGODB, MapReduceDesignForm_MONGODB},
    {FormTypePartitionSchemeDesign_MSSQL, PartitionSchemeDesignForm_MSSQL},
    {FormTypeModelExport, ModelExportForm},
    {FormTypeModelImport, ModelImportForm},
    {FormTypeModelWorkspace, ModelWorkspaceDesignForm},
    {FormTypeModelWorkspaceImportFromDatabase, ModelWorkspaceImportFromDatabaseForm},
    {FormTypeMongoDumpProfileManagerForm, ProfileManagerForm},
    {FormTypeMongoDumpForm_MONGODB, MongoDumpForm_MONGODB},
    {FormTypeMongoRestoreProfileManagerForm, ProfileManagerForm},
    {FormTypeMongoRestoreForm_MONGODB, MongoRestoreForm_MONGODB},
    {FormTypeMongoImportProfileManagerForm, ProfileManagerForm},
    {FormTypeMongoImportForm_MONGODB, MongoImportForm_MONGODB},
    {FormTypeMongoExportProfileManagerForm, ProfileManagerForm},
    {FormTypeMongoExportForm_MONGODB, MongoExportForm_MONGODB},
    {FormTypeZelmoraCloudProjectMember, ZelmoraCloudProjectMemberForm},
    {FormTypePackageDesign_DAMENG, PackageDesignForm_DAMENG},
    {FormTypePackageDesign_PGSQL, PackageDesignForm_PGSQL},
    {FormTypePackageDesign_ORA, PackageDesignForm_ORA},
    {FormTypeSchemaAnalysis_MYSQL, SchemaAnalysisForm},
    {FormTypeSchemaAnalysis_MARIADB, SchemaAnalysisForm},
    {FormTypeSchemaAnalysis_MONGODB, SchemaAnalysisForm},
    {FormTypeSchemaAnalysis_PGSQL, SchemaAnalysisForm},
    {FormTypeSchemaAnalysis_MSSQL, SchemaAnalysisForm},
    {FormTypeSchemaAnalysis_ORA, SchemaAnalysisForm},
    {FormTypeSchemaAnalysis_SQLITE, SchemaAnalysisForm},
    {FormTypeSnippetForm, SnippetDesignForm},
    {FormTypeSQLFileExecutor, SQLFileExecutorForm},
    {FormTypeSQLFileExecutor_REDIS, SQLFileExecutorForm},
    {FormTypeSQLServerBackup, SQLServerBackupForm},
    {FormTypeSQLServerRestore, SQLServerRestoreForm},
    {FormTypeStructureSync, StructureSyncForm},
    {FormTypeStructureSyncProfileManagerForm, ProfileManagerForm},
    {FormTypeTableProfileManagerForm, ProfileManagerForm},
    {FormTypeTableTreeView_REDIS, TableTreeViewForm_REDIS},
    {FormTypeTableView, TableViewForm},
    {FormTypeTypeBodyDesign_ORA, TypeDesignForm_ORA},
    {FormTypeTypeObjectDesign_ORA, TypeDesignForm_ORA},
    {FormTypeRedisPubSub_REDIS, RedisPubSubForm_REDIS},
    {FormTypeRestore, RestoreForm},
    {FormTypeRestoreNoSQL_REDIS, RestoreNoSQLForm_REDIS},
    {FormTypeRecoverForm, RecoverForm},
};

FormTypeDefinition defaultDefinition(std::uint32_t formType)
{
    FormTypeDefinition definition;
    definition.formObjectType = DesignForm;
    for (const FormObjectTypeRow &row : formObjectTypes)
        if (row.formType == formType)
            definition.formObjectType = row.objectType;
    definition.profileFolder = std::string(formTypeNames[formType]);
    return definition;
}

struct Registry {
    std::mutex lock;
    std::unordered_map<std::uint32_t, FormTypeDefinition> definitions;
    std::unordered_map<std::uint32_t, std::shared_ptr<const DesignRules>> rules;
};

Registry &registry()
{
    static Registry made;
    static std::once_flag builtIn;
    std::call_once(builtIn, [] {
        made.rules[libkorInterface::Table_SQLITE] = std::make_shared<const DesignRules>(sqliteTableDesignRules());
    });
    return made;
}

bool isFormType(std::uint32_t formType) { return formType != FormTypeUnknown && formType < TCMFormTypeCount; }

} // namespace

std::optional<FormTypeDefinition> definitionOf(std::uint32_t formType)
{
    if (!isFormType(formType))
        return std::nullopt;
    Registry &made = registry();
    std::lock_guard locker(made.lock);
    const auto found = made.definitions.find(formType);
    return found != made.definitions.end() ? found->second : defaultDefinition(formType);
}

void defineFormType(std::uint32_t formType, FormTypeDefinition definition)
{
    if (!isFormType(formType))
        return;
    Registry &made = registry();
    std::lock_guard locker(made.lock);
    made.definitions[formType] = std::move(definition);
}

std::string_view formTypeName(std::uint32_t formType)
{
    return formType < TCMFormTypeCount ? formTypeNames[formType] : std::string_view();
}

std::vector<PropertyDefinition> formObjectProperties()
{
    return {{FormProperty::Profiles, PropertyKind::ObjectList}, {FormProperty::CurrentProfile, PropertyKind::Handle}};
}

void ensureFormKinds(std::uint32_t formObjectType)
{
    // Described once per type; a kind that a form type described itself is
    // kept.
    static std::mutex lock;
    std::lock_guard locker(lock);
    if (!kinds::of(formObjectType))
        kinds::define(formObjectType, ObjectKind{formObjectProperties(), {}});
    if (!kinds::of(Profile))
        kinds::define(Profile, ObjectKind{{{ProfileProperty::Name, PropertyKind::Text},
                                           {ProfileProperty::FilePath, PropertyKind::Text}},
                                          {}});
}

void defineDesignRules(std::uint32_t objectType, DesignRules rules)
{
    auto shared = std::make_shared<const DesignRules>(std::move(rules));
    Registry &made = registry();
    std::lock_guard locker(made.lock);
    made.rules[objectType] = std::move(shared);
}

std::shared_ptr<const DesignRules> designRulesOf(std::uint32_t objectType)
{
    Registry &made = registry();
    std::lock_guard locker(made.lock);
    const auto found = made.rules.find(objectType);
    return found == made.rules.end() ? nullptr : found->second;
}

} // namespace korlib::forms
