// Vocabulary shared by the program and the in-house core library (libkor):
// the enumerations exchanged as 32-bit ordinals and the parameter records
// passed by address. Deliberately plain C++ (no Qt) so that both sides of the
// boundary can include it.
//
// Encoding that both sides rely on:
//  - every enumeration is stored and passed as a 32-bit ordinal, numbered
//    0, 1, 2 ... in declaration order; a value's ordinal never changes.
//    Where only some values of a long enumeration are named, the others keep
//    their ordinals reserved and <Name>Count gives the full count;
//  - value names are unique across the namespace, which is why the
//    enumerations are unscoped;
//  - records passed by address use natural alignment; their byte offsets are
//    checked below, because the core library reads them by offset.
#pragma once

#include <cstddef>
#include <cstdint>

namespace libkorInterface {

// Connection type of a server and of every object below it.
enum TCCConnType : std::uint32_t {
    // Zero means unknown, so a zero-filled ordinal does not pass for a real engine. The order does
    // not group related engines: ccMYSQL is 1 and ccMARIADB is 6, with ccPGSQL, ccORA, ccSQLITE
    // and ccMSSQL between them. Code that treats MySQL and MariaDB alike must therefore test both
    // values and never a range.
    ccUnknown = 0,
    ccMYSQL,
    ccPGSQL,
    ccORA,
    ccSQLITE,
    ccMSSQL,
    ccMARIADB,
    ccODBC,
    ccMONGODB,
    // This value and ccLogical have server, schema and table kinds in TCMObjectType but no
    // session, dataset or settings kind, and no connection window in TCMFormType. A switch that
    // turns a connection type into one of those needs its own branch for them.
    ccConceptual,
    ccLogical,
    ccREDIS,
    ccSNOWFLAKE,
    ccDAMENG,
};
// One more than the highest ordinal: ccDAMENG is 13, so the count is 14. The constant is a literal
// and not derived from the enumeration, so appending a value means raising it here too. An ordinal
// received from the other side is in range when it is below the count; check that before casting
// it to the enumeration. The other Count constants follow the same pattern.
inline constexpr std::uint32_t TCCConnTypeCount = 14;

// Open state of a holder.
enum TCCHolderStatus : std::uint32_t {
    // Opening and closing are states of their own. A test for "not ssClosed" therefore also
    // accepts a holder that is still opening or already closing; code that needs a usable holder
    // has to compare with ssOpened itself.
    ssClosed = 0,
    ssOpening,
    ssOpened,
    ssClosing,
};
inline constexpr std::uint32_t TCCHolderStatusCount = 4;

// Marks a result-set row as unchanged, inserted, updated or deleted.
enum TCCDatasetRowStatusFlag : std::uint32_t {
    // Despite the word Flag in the type name these are plain ordinals and cannot be combined with
    // a bitwise or: drsInsert (1) | drsUpdate (2) gives 3, which is drsDelete. A row holds exactly
    // one of the four. Zero is the unchanged state, so zero-filled row states mean nothing to
    // write back.
    drsUnchange = 0,
    drsInsert,
    drsUpdate,
    drsDelete,
};
inline constexpr std::uint32_t TCCDatasetRowStatusFlagCount = 4;

// Whether a fetch lists the objects at a container or everything under it.
enum TCMFetchScope : std::uint32_t {
    FetchScopeAtContainer = 0,
    FetchScopeUnderContainer,
};
inline constexpr std::uint32_t TCMFetchScopeCount = 2;

// Local or cloud project.
enum TCMProjectType : std::uint32_t {
    ProjectTypeLocal = 0,
    ProjectTypeCloud,
};
inline constexpr std::uint32_t TCMProjectTypeCount = 2;

// Jump lists of the start screen.
enum TCMJumpType : std::uint32_t {
    JumpTypeFavorite = 0,
    JumpTypeRecent,
    JumpTypeContinue,
    JumpTypeStartup,
    JumpTypeAutoSave,
    JumpTypeObject,
};
inline constexpr std::uint32_t TCMJumpTypeCount = 6;

// Synchronisation state of a cloud object.
enum TCMCloudSyncStatus : std::uint32_t {
    // Zero is the ready state and there is no unknown value, so a status that was not filled in
    // yet cannot be told from a ready one. Code that still waits for the answer has to remember
    // that separately.
    CloudSyncStatusReady = 0,
    CloudSyncStatusPending,
    CloudSyncStatusOutdated,
    CloudSyncStatusConflict,
};
inline constexpr std::uint32_t TCMCloudSyncStatusCount = 4;

// Source kind of an import.
enum TCMImportType : std::uint32_t {
    // The list has no unknown value and starts with a real source, so a zero-filled import type
    // means dBase. Set the type explicitly before it is used.
    ImportTypeDBase = 0,
    ImportTypeText,
    ImportTypeCSV,
    ImportTypeExcel,
    ImportTypeXML,
    ImportTypeJSON,
    ImportTypeMSAccessDatabase,
    ImportTypeODBC,
    ImportTypeParadox,
    ImportTypeParquet,
};
inline constexpr std::uint32_t TCMImportTypeCount = 10;

// Purpose for which a connection type is offered.
enum TCMAppFeatureConnUseCase : std::uint32_t {
    AppFeatureConnUseCaseNewZelmoraConnection = 0,
    AppFeatureConnUseCaseNewZelmoraConnectionInCloud,
    AppFeatureConnUseCaseUseZelmoraConnection,
    AppFeatureConnUseCaseNewBIConnection,
    AppFeatureConnUseCaseUseBIConnection,
};
inline constexpr std::uint32_t TCMAppFeatureConnUseCaseCount = 5;

// What a result-set search looks at: cell data or column names.
enum TCMSearchDatasetOption : std::uint32_t {
    // The default that STSearchDatasetInfo::Init chooses. The type has to stay four bytes wide,
    // because the record holds it at offset 20 and the fields after it are located from there.
    sdoData = 0,
    sdoColumn,
};
inline constexpr std::uint32_t TCMSearchDatasetOptionCount = 2;

// Which charts the chart list of a dashboard shows.
enum TCMChartsDashboardChartKind : std::uint32_t {
    // Zero shows all charts, so a zero-filled STChartsDashboardChartListFilterInfo does not filter
    // by use. Its sort type is then zero as well, which orders by modification date.
    ChartsDashboardChartKindAll = 0,
    ChartsDashboardChartKindUsed,
    ChartsDashboardChartKindUnused,
};
inline constexpr std::uint32_t TCMChartsDashboardChartKindCount = 3;

// Order of the chart list of a dashboard.
enum TCMChartsDashboardSortType : std::uint32_t {
    ChartsDashboardSortTypeByModifiedDate = 0,
    ChartsDashboardSortTypeByName,
    ChartsDashboardSortTypeByChartType,
};
inline constexpr std::uint32_t TCMChartsDashboardSortTypeCount = 3;

// Rights of a member of a cloud project.
enum TCMCloudProjectRights : std::uint32_t {
    // The ordinals rise from no rights to full rights but are not a bit mask. Read (1) | Write (2)
    // gives 3, which is Manage, so combining two rights with a bitwise or would produce a
    // different right. Store and pass a single value.
    CloudProjectRightsNone = 0,
    CloudProjectRightsRead,
    CloudProjectRightsWrite,
    CloudProjectRightsManage,
    CloudProjectRightsFull,
};
inline constexpr std::uint32_t TCMCloudProjectRightsCount = 5;

// Purpose of the password prompt.
enum TCMAskPasswordDialogType : std::uint32_t {
    // Zero is an ordinary login prompt, not an unknown purpose. The two password changes that
    // belong to one engine have their own values, 2 and 3, apart from the general
    // ChangeServerPassword at 5, so code that handles changing a password has to name the three of
    // them.
    AskPasswordDialogTypeLogin = 0,
    AskPasswordDialogTypeLoginWithCloudMsg,
    AskPasswordDialogTypeChangePassword_MySQL,
    AskPasswordDialogTypeChangePassword_ORA,
    AskPasswordDialogTypeTestConnection,
    AskPasswordDialogTypeChangeServerPassword,
};
inline constexpr std::uint32_t TCMAskPasswordDialogTypeCount = 6;

// Kind of one input group of the password prompt.
enum TCMAskPasswordLoginType : std::uint32_t {
    AskPasswordLoginTypeUnknown = 0,
    AskPasswordLoginTypeDB,
    AskPasswordLoginTypeHTTP,
    AskPasswordLoginTypeHTTPProxy,
    // The three SSH values, 4 to 6, stand in the same order as TCMSSHAuthMethod, whose values are
    // 0 to 2. Public key, for example, is 1 there and 5 here. The types are nevertheless separate
    // and must be mapped: casting 1 directly would give AskPasswordLoginTypeDB.
    AskPasswordLoginTypeSSHByPassword,
    AskPasswordLoginTypeSSHByKey,
    AskPasswordLoginTypeSSHByPasswordAndKey,
    AskPasswordLoginTypeSSLClientKey,
    AskPasswordLoginTypeSQLiteEncryptPassword,
    AskPasswordLoginTypeTwoFA,
    AskPasswordLoginTypeRedisSentinel,
};
inline constexpr std::uint32_t TCMAskPasswordLoginTypeCount = 11;

// Group form of an option list; each group takes a parameter record.
enum TCMMiscInfoGroup : std::uint32_t {
    // A group is not an entry of TCMMiscInfo, although the names look alike: the group MiscTable
    // is 13, while the single list MiscTable_MONGODB is 203. Both convert to integers without a
    // cast because the enumerations are unscoped, so the compiler does not stop a group from being
    // passed where a list ordinal is expected.
    MiscCatalog = 0,
    MiscEvent,
    MiscFilterCriteria,
    MiscFilterFieldType,
    MiscFilterOperator,
    MiscFunction,
    MiscImportFieldType,
    MiscMaterializedView,
    MiscMaterializedViewField,
    MiscSchema,
    MiscSchemaAnalysisSampleMode,
    MiscSchemaAnalysisSampleUnit,
    MiscSequence,
    MiscTable,
    MiscTableField,
    // Unlike the groups that start from catalog and schema names, this one works on an open result
    // set. Its record carries a dataset handle and a column index, both of which the caller must
    // set after initialising it.
    MiscTableViewColumnEnumValues,
    MiscType,
    MiscView,
    MiscViewField,
};
inline constexpr std::uint32_t TCMMiscInfoGroupCount = 19;

// Kind of objects that a user-made folder holds.
enum TCMVirtualGroupType : std::uint32_t {
    // Zero is reserved for a folder whose content kind is not known. The ordinals are independent
    // of TCMObjectType, where the folder itself has one kind, VirtualGroup, whatever it holds; a
    // folder's kind of content therefore cannot be read from its object kind.
    VirtualGroupUnknown = 0,
    VirtualGroupServer,
    VirtualGroupTable,
    VirtualGroupView,
    VirtualGroupFunction,
    VirtualGroupEvent,
    VirtualGroupIndex,
    VirtualGroupTrigger,
    VirtualGroupSQLServerBackup,
    VirtualGroupQuery,
    VirtualGroupReport,
    VirtualGroupBackup,
    VirtualGroupSchedule,
    VirtualGroupModel,
    VirtualGroupModelWorkspaceFile,
    VirtualGroupMaterializedView,
    VirtualGroupAggregationPipeline,
    VirtualGroupMapReduce,
    VirtualGroupGridFS,
    VirtualGroupChartsWorkspace,
    VirtualGroupRedisPubSub,
};
inline constexpr std::uint32_t TCMVirtualGroupTypeCount = 21;

// Language of cloud texts.
enum TCMCloudLanguage : std::uint32_t {
    // Do not exchange these values with TCMZwsEmailLanguage. Both have 13 ordinals with English at
    // 0 and Thai at 12, but Japanese is 3 here and 1 there, and traditional Chinese is 1 here and
    // 2 there. Convert by name, because a cast gives a valid but wrong language.
    CloudLanguageEnglish = 0,
    CloudLanguageTraditionalChinese,
    CloudLanguageSimplifiedChinese,
    CloudLanguageJapanese,
    CloudLanguageKorean,
    CloudLanguageGerman,
    CloudLanguageFrench,
    CloudLanguageSpanish,
    CloudLanguagePortuguese,
    CloudLanguagePolish,
    CloudLanguageRussian,
    CloudLanguageIndonesian,
    CloudLanguageThai,
};
inline constexpr std::uint32_t TCMCloudLanguageCount = 13;

// Kind of every object that the core library hands out.
// ReservedObjectType616 and ReservedObjectType620 are values the program does not use; they keep their ordinals.
enum TCMObjectType : std::uint32_t {
    // Zero is a real kind in this enumeration, so a zero-filled kind would be taken for a PGSQL
    // aggregate and not for "no object". The value for an unknown object is Unknown, far down the
    // list at 959; initialise variables of this type with that.
    Aggregate_PGSQL = 0,
    AggregateInputType_PGSQL,
    AggregateBuilder_MONGODB,
    AggregateBuilderForm_MONGODB,
    AggregateTypesMapping,
    AggregationPipeline_MONGODB,
    AggregationPipelineDesignForm_MONGODB,
    AggregationPipelineFile_MONGODB,
    AggregationPipelineMatchStage_MONGODB,
    AggregationPipelineProjectStage_MONGODB,
    AggregationPipelineSortStage_MONGODB,
    AggregationPipelineStage_MONGODB,
    // The list looks sorted by name, but a new kind has to go after the last value and not in its
    // sorted place. Inserting one here, for example, would shift AIAssistantChatSession from 12 to
    // 13 and move each later kind along with it, while the other side would still use the old
    // numbers.
    AIAssistantChatSession,
    AIAssistantChatSessionMessage,
    AIAssistantChatSessionMessageValue,
    AIAssistantConfig,
    AIAssistantQuery,
    AIAssistantQueryDesignForm,
    AIAssistantQueryResult,
    AnalyzedData,
    AnalyzedData_MONGODB,
    APMCallbacks_MONGODB,
    ApplicationRole_MSSQL,
    ArchiveRedisPubSub,
    Assembly_MSSQL,
    AutomationDesignForm,
    AutoSaveJumpFollowUpInfo,
    AutoSaveJumps,
    Backup,
    BackupDevice_MSSQL,
    BackupFile,
    BackupFileMetaNoSQL,
    BackupFileMetaNoSQL_REDIS,
    BackupFileNamespaceInfoNoSQL_REDIS,
    BackupFileNoSQL,
    BackupFileObject,
    BackupForm,
    BackupNoSQLForm_REDIS,
    BackupNoSQL_REDIS,
    BatchJob,
    BsonError,
    Cast_PGSQL,
    // Catalog kinds exist for five connection types and for the unknown one. There is none for
    // MySQL, MariaDB, Oracle or MongoDB, among others, so code that climbs from a schema to its
    // server must not expect a catalog in between for those.
    Catalog_LOGICAL,
    Catalog_MSSQL,
    Catalog_ODBC,
    Catalog_PGSQL,
    Catalog_SNOWFLAKE,
    Catalog_UNKNOWN,
    CatalogFile_MSSQL,
    CatalogFileGroup_MSSQL,
    // The chart kinds carry no engine suffix. Engine-specific code that looks at the suffix part
    // of a kind's name has nothing to go by in this block, and the connection type has to come
    // from elsewhere.
    Charts,
    ChartsAccess,
    ChartsActiveConnSessionInfo,
    ChartsAssistantLine,
    ChartsBufferIntCell,
    ChartsBufferUIntCell,
    ChartsBufferInt64Cell,
    ChartsBufferUInt64Cell,
    ChartsBufferDoubleCell,
    ChartsBufferStringCell,
    ChartsBufferDateTimeCell,
    ChartsBufferBlobCell,
    ChartsBufferSetCell,
    ChartsChart,
    ChartsChartAssistantLineDataStage,
    ChartsDashboardChart,
    ChartsDataBuffer,
    ChartsDataBufferRow,
    ChartsDataBufferField,
    ChartsDataFormat,
    ChartsDateTimeDataFormat,
    ChartsNumberDataFormat,
    ChartsFormattedDateTimeData,
    ChartsFormattedNumberData,
    ChartsDataProfilingDataStage,
    ChartsScriptingClientContext,
    ChartsScriptingValue,
    ChartsScriptingValueInternal,
    ChartsSnapshotChart,
    ChartsSnapshotDashboard,
    ChartsChartColorInfo,
    ChartsChartField,
    ChartsChartFieldsInfo,
    ChartsChartFieldRangeInfo,
    ChartsDashboard,
    ChartsPresentationDashboard,
    ChartsDataPipeline,
    ChartsDataSource,
    ChartsPresentationDataSource,
    ChartsDataSourceCustomBaseField,
    ChartsDataSourceCustomCalculatedField,
    ChartsDataSourceCustomCalculatedFieldFunction,
    ChartsDataSourceCustomChangeTypeField,
    ChartsDataSourceCustomConcatField,
    ChartsDataSourceCustomFieldItem,
    ChartsDataSourceCustomMappedField,
    ChartsDataSourceCustomMappedFieldRule,
    ChartsDataSourceCustomSortedField,
    ChartsDataSourceJoin,
    ChartsDataSourceJoinCondition,
    ChartsDataSourceJoinTree,
    ChartsDataSourceJoinTreeNode,
    ChartsDataSourcePipelineJoinTree,
    ChartsDataSourcePipelineJoinTreeNode,
    ChartsDataSourcePreviewInfo,
    ChartsDataStage,
    ChartsDataStageResult,
    ChartsError,
    ChartsAccessDoneDataStage,
    ChartsAccessRequestDataStage,
    ChartsChartVirtualStoreCacheDataStage,
    ChartsDataSourceBeginOperationDataStage,
    ChartsDataSourceCacheDataStage,
    ChartsDataSourceCloseDataStage,
    ChartsDataStructureSetting,
    ChartsDataSourceEndOperationDataStage,
    ChartsDataSourceImportFileSession,
    ChartsDataSourceObjectFieldDataStage,
    ChartsDataSourceOpenDataStage,
    ChartsDataSourcePrepareCacheDataStage,
    ChartsDataSourceVirtualStoreCacheDataStage,
    ChartsDataSourceVirtualStoreDistinctFieldDataStage,
    ChartsDataSourceVirtualStoreFieldCacheDataStage,
    ChartsDataStructureField,
    ChartsDataStructureFieldActionSetting,
    ChartsErrorDataStage,
    ChartsFieldDataFormat,
    ChartsFileServer,
    ChartsImportDataStage,
    ChartsInnerJoinDataStage,
    ChartsIntervalRefreshConfig,
    ChartsMainThreadInfo,
    ChartsPrepareQueryDataStageResult,
    ChartsReaderDataStage,
    ChartsRightClickMenuAction,
    ChartsRightClickMenuActionColorInfo,
    ChartsRightClickMenuContext,
    ChartsThreadOperation,
    ChartsScripting,
    ChartsScriptingAssignmentExpression,
    ChartsScriptingBinaryExpression,
    ChartsScriptingBlockStatement,
    ChartsScriptingBreakStatement,
    ChartsScriptingDateTimeFunctionExpression,
    ChartsScriptingFunctionExpression,
    ChartsScriptingExpressionStatement,
    ChartsScriptingIdentifier,
    ChartsScriptingIfStatement,
    ChartsScriptingLiteral,
    ChartsScriptingLogicalFunctionExpression,
    ChartsScriptingNumberFunctionExpression,
    ChartsScriptingStringFunctionExpression,
    ChartsScriptingSwitchCase,
    ChartsScriptingSwitchStatement,
    ChartsScriptingUnaryExpression,
    ChartsUIResponse,
    ChartsUIResponseAction,
    ChartsQueryDataStage,
    ChartsVirtualStoreCleanupDataStage,
    ChartsVirtualStoreCustomFieldDeleteDataStage,
    ChartsVirtualStoreCustomFieldSelectDataStage,
    ChartsVirtualStoreCustomFieldUpdateDataStage,
    ChartsVirtualStoreCustomSortDataStage,
    ChartsVirtualStorePrepareDataStage,
    ChartsVirtualStorePrepareQueryDataStage,
    ChartsVirtualStoreQueryDataStage,
    ChartsVirtualStoreQueryLastPageDataStage,
    ChartsVirtualStoreQueryBarComponentDataStage,
    ChartsVirtualStoreQueryCrossJoinDataStage,
    ChartsVirtualStoreQueryBarComponentValueOperationDataStage,
    ChartsVirtualStoreQueryPivotTableDataStage,
    ChartsVirtualStoreSQLWriterDataStage,
    ChartsVirtualStoreQueryWriterDataStage,
    ChartsVirtualStoreWriterDataStage,
    ChartsWorkspace,
    ChartsWorkspaceForm,
    // The chart area has its own unknown value, distinct from the general Unknown. A check for an
    // unrecognised object that compares with Unknown alone does not catch it. The data-dictionary,
    // model-workspace and table-profile areas have such values too.
    ChartsUnknownObject,
    ChartsVirtualStore,
    ChartsParameter,
    ChartsParameterCollection,
    ChartsParameterValueModeAllSetting,
    ChartsParameterValueModeListSetting,
    ChartsParameterValueModeListItem,
    ChartsParameterValueModeRangeSetting,
    ChartsValidationResult,
    Check_MARIADB,
    Check_MSSQL,
    Check_MYSQL,
    Check_ORA,
    Check_PGSQL,
    Check_SQLITE,
    Check_DAMENG,
    CloudPersonalProfileSettings,
    CommandInfo,
    CommandMonitor,
    CompareModelWorkspace,
    CompareModelWorkspaceForm,
    CompareModelWorkspaceModelResult,
    CompareModelWorkspaceDatabaseResult,
    Control,
    ControlAdvancedComboBoxItem,
    ControlMenuItem,
    ConnDesignFormCustomDbListSupport,
    ConnDesignForm_SQLITE,
    ConnSessionConfig,
    // Session kinds do not cover the connection types one to one. SQLITE has three, with and
    // without a version digit; HTTP has one of its own; and SNOWFLAKE and DAMENG have none in this
    // run. Mapping a connection type to a session kind therefore needs an explicit table with a
    // fallback.
    ConnSession_HTTP,
    ConnSession_MARIADB,
    ConnSession_MONGODB,
    ConnSession_MSSQL,
    ConnSession_MYSQL,
    ConnSession_ODBC,
    ConnSession_ORA,
    ConnSession_PGSQL,
    ConnSession_REDIS,
    ConnSession_SQLITE,
    ConnSession_SQLITE2,
    ConnSession_SQLITE3,
    ConnSession_UNKNOWN,
    ConsoleForm,
    Context,
    Conversion_PGSQL,
    DatabaseTrigger_MSSQL,
    DatabaseUser_MSSQL,
    DatabaseRole_MSSQL,
    DatabaseRole_SNOWFLAKE,
    DataCompression_MSSQL,
    DatabaseLink_ORA,
    DataDictionary,
    DataDictionaryCatalog,
    DataDictionaryForm,
    DataDictionaryObject,
    DataDictionaryObjectOption,
    DataDictionarySchema,
    DataDictionaryServer,
    DataDictionaryUnknownObject,
    DataDictionaryLayoutTemplate,
    DataDictionaryLayoutTemplateFont,
    DataGeneration,
    DataGenerationForm,
    DataGenerationObject,
    DataGenerationPropertyClassBase,
    DataGenerationPropertyClassBarCode,
    DataGenerationPropertyClassBoolean,
    DataGenerationPropertyClassDate,
    DataGenerationPropertyClassEnum,
    DataGenerationPropertyClassEmail,
    DataGenerationPropertyClassForeignKey,
    DataGenerationPropertyClassIPAddress,
    DataGenerationPropertyClassMACAddress,
    DataGenerationPropertyClassUUID,
    DataGenerationPropertyClassUserid,
    DataGenerationPropertyClassCompanyName,
    DataGenerationPropertyClassTime,
    DataGenerationPropertyClassDateTime,
    DataGenerationPropertyClassSequence,
    DataGenerationPropertyClassStringName,
    DataGenerationPropertyClassNumber,
    DataGenerationSampleData,
    DataGenerationPropertyClassCreditCardType,
    DataGenerationPropertyClassCreditCardNumber,
    DataGenerationPropertyClassCreditCardValidDate,
    DataGenerationPropertyClassGender,
    DataGenerationPropertyClassBinary,
    DataGenerationPropertyClassColor,
    DataGenerationPropertyClassPaymentMethod,
    DataGenerationPropertyClassSize,
    DataGenerationPropertyClassWeightUnit,
    DataGenerationPropertyClassAddress,
    DataGenerationPropertyClassCity,
    DataGenerationPropertyClassRegion,
    DataGenerationPropertyClassPhoneNumber,
    DataGenerationPropertyClassJobTitle,
    DataGenerationPropertyClassMaritalStatus,
    DataGenerationPropertyClassDepartment,
    DataGenerationPropertyClassTitle,
    DataGenerationPropertyClassIndustry,
    DataGenerationPropertyClassRegex,
    DataGenerationPropertyClassFileComponent,
    DataGenerationPropertyClassFileExtension,
    DataGenerationPropertyClassSKUNumber,
    DataGenerationPropertyClassProductName,
    DataGenerationPropertyClassProductCategory,
    DataGenerationPropertyClassFileName,
    DataGenerationPropertyClassText,
    DataGenerationPropertyClassFilePath,
    DataGenerationPropertyClassUrl,
    DataGenerationPropertyClassHostname,
    DataGenerationTable,
    DataGenerationTableField,
    DataGenerationOption,
    DataMasking,
    DataMaskingForm,
    DataMaskingPropertyClassHashing,
    DataMaskingPropertyClassNulling,
    DataMaskingPropertyClassShuffling,
    DataMaskingPropertyClassSubstitutionString,
    DataMaskingPropertyClassSubstitutionAddress,
    DataMaskingPropertyClassSubstitutionCreditCardNumber,
    DataMaskingPropertyClassSubstitutionDateTime,
    DataMaskingPropertyClassSubstitutionEmail,
    DataMaskingPropertyClassSubstitutionEnum,
    DataMaskingPropertyClassSubstitutionForeignKey,
    DataMaskingPropertyClassSubstitutionLookupTable,
    DataMaskingPropertyClassSubstitutionName,
    DataMaskingPropertyClassSubstitutionNumber,
    DataMaskingPropertyClassSubstitutionPhoneNumber,
    DataMaskingPropertyClassSubstitutionRegex,
    DataMaskingPropertyClassVarianceDatetime,
    DataMaskingPropertyClassVarianceNumber,
    DataMaskingStage,
    DataMaskingSummaryTable,
    DataMaskingTable,
    DataMaskingTableField,
    DataPumpDataFilterInfo_ORA,
    DataPumpDumpFilesInfo_ORA,
    DataPumpExport_ORA,
    DataPumpExportForm,
    DataPumpFile_ORA,
    DataPumpImport_ORA,
    DataPumpImportForm,
    DataPumpMetadataFilterInfo_ORA,
    DataPumpModeDataInfo_ORA,
    DataPumpRemapDataInfo_ORA,
    DataPumpRemapObjectInfo_ORA,
    // The general dataset kind, followed by one per engine. The engine order differs from
    // TCCConnType, so adding a connection type to this value goes wrong: Dataset is 324 and
    // ccMARIADB is 6, which gives 330, Dataset_ORA, whereas Dataset_MARIADB is 325. Map the pairs
    // explicitly.
    Dataset,
    Dataset_MARIADB,
    Dataset_MONGODB,
    Dataset_MSSQL,
    Dataset_MYSQL,
    Dataset_ODBC,
    Dataset_ORA,
    Dataset_PGSQL,
    Dataset_REDIS,
    Dataset_SNOWFLAKE,
    Dataset_DAMENG,
    Dataset_SQLITE,
    // Four engines have a second dataset kind for HTTP access. A test such as "is this a MySQL
    // dataset" has to accept both Dataset_MYSQL and Dataset_MYSQL_HTTP, since the two ordinals are
    // unrelated.
    Dataset_MARIADB_HTTP,
    Dataset_MYSQL_HTTP,
    Dataset_PGSQL_HTTP,
    Dataset_SQLITE_HTTP,
    Dataset_CHARTS,
    DatasetNode,
    DataSyncCompareResult,
    DataSyncCompareResultDatasetRow,
    DataSyncFieldMapping,
    DataSync,
    DataSyncForm,
    DataSyncTableMapping,
    DataTransfer,
    DataTransferForm,
    DataTransferJumpFollowUpInfo,
    DataTransferObject,
    DataTransferOption,
    DataTransferTable,
    DataTransferTableFieldMapping,
    DataTransferTargetDeploymentSQL,
    DataTransferView,
    Debugger,
    DebuggerForm,
    DebuggerBreakPoint,
    DebuggerBreakIdentifier_ORA,
    DebuggerBreakIdentifier_PGSQL,
    DebuggerVariable,
    DebuggerVariableIdentifier_ORA,
    DebuggerVariableIdentifier_PGSQL,
    DeploymentForm,
    DeploymentSQL,
    DesignForm,
    DesignFormRecoverable,
    Directory_ORA,
    Document_MONGODB,
    Domain_PGSQL,
    Event_MARIADB,
    Event_MYSQL,
    Exclude_PGSQL,
    ExcludeElement_PGSQL,
    Export,
    ExportFile,
    ExportForm,
    Extension_PGSQL,
    File_MSSQL,
    FileGroup_MSSQL,
    Filter,
    Filters,
    FindBuilder,
    FindBuilderForm,
    FindInDBForm,
    FindInDBJumpFollowUpInfo,
    FindInDBResult,
    FindInDBResultContent,
    FindInDBResultSQL,
    FirewallRule_MSSQL,
    // The foreign-key kinds cover twelve of the connection types. Other families cover a different
    // set: there is ForeignKey_ODBC and ForeignKey_CONCEPTUAL, for instance, but no Index_ODBC or
    // Index_CONCEPTUAL. A table that maps engines to kinds must allow for missing entries in each
    // family separately.
    ForeignKey_CONCEPTUAL,
    ForeignKey_DAMENG,
    ForeignKey_LOGICAL,
    ForeignKey_MARIADB,
    ForeignKey_MYSQL,
    ForeignKey_ODBC,
    ForeignKey_ORA,
    ForeignKey_PGSQL,
    ForeignKey_SNOWFLAKE,
    ForeignKey_SQLITE,
    ForeignKey_MSSQL,
    ForeignKey_MONGODB,
    ForeignDataWrapper_PGSQL,
    ForeignServer_PGSQL,
    ForeignServerOption_PGSQL,
    ForeignServerUserMapping_PGSQL,
    ForeignServerUserMappingOption_PGSQL,
    FormServices,
    Function_MYSQL,
    Function_MARIADB,
    Function_ORA,
    Function_PGSQL,
    Function_MSSQL,
    Function_MONGODB,
    Function_SNOWFLAKE,
    Function_DAMENG,
    FunctionDesignForm_ORA,
    FunctionDesignForm_DAMENG,
    FunctionParam,
    FunctionCLRTableDefinition_MSSQL,
    GridFile_MONGODB,
    GridFS_MONGODB,
    GridFSFileOpt_MONGODB,
    GridFSForm_MONGODB,
    Group_PGSQL,
    // The run of 44 kinds from here to HandleWriteConcern_MONGODB, ordinals 427 to 470, is
    // distinct from the kinds with the same stem but no Handle prefix. APMCallbacks_MONGODB is 21
    // and HandleAPMCallbacks_MONGODB is 427. Object handles of the two kinds are not
    // interchangeable, so compare with the full name.
    HandleAPMCallbacks_MONGODB,
    HandleAPMCommandFailed_MONGODB,
    HandleAPMCommandStarted_MONGODB,
    HandleAPMCommandSucceeded_MONGODB,
    HandleAPMServerChanged_MONGODB,
    HandleAPMServerClosed_MONGODB,
    HandleAPMServerHeartBeatFailed_MONGODB,
    HandleAPMServerHeartBeatStarted_MONGODB,
    HandleAPMServerHeartBeatSucceeded_MONGODB,
    HandleAPMServerOpening_MONGODB,
    HandleAPMTopologyChanged_MONGODB,
    HandleAPMTopologyClosed_MONGODB,
    HandleAPMTopologyOpening_MONGODB,
    HandleBulkOperation_MONGODB,
    HandleChangeStream_MONGODB,
    HandleClientPool_MONGODB,
    HandleClientSession_MONGODB,
    HandleClient_MONGODB,
    HandleCollection_MONGODB,
    HandleCursor_MONGODB,
    HandleDatabase_MONGODB,
    HandleFindAndModifyOpts_MONGODB,
    HandleGridFSFileList_MONGODB,
    HandleGridFSFile_MONGODB,
    HandleGridFS_MONGODB,
    HandleHostList_MONGODB,
    HandleIovec_MONGODB,
    HandleMatcher_MONGODB,
    HandleReadConcern_MONGODB,
    HandleReadPrefs_MONGODB,
    HandleServerDescription_MONGODB,
    HandleServerDescriptionList_MONGODB,
    HandleSessionOpt_MONGODB,
    HandleSocket_MONGODB,
    HandleStreamBuffered_MONGODB,
    HandleStreamFile_MONGODB,
    HandleStreamGridFS_MONGODB,
    HandleStreamSocket_MONGODB,
    HandleStream_MONGODB,
    HandleStreamTLS_MONGODB,
    HandleTransactionOpt_MONGODB,
    HandleTopologyDescription_MONGODB,
    HandleURI_MONGODB,
    HandleWriteConcern_MONGODB,
    HistoryLogForm,
    HistoryLogItem,
    HolderPath,
    Host_MONGODB,
    HTTPTunnel,
    // The twenty Hybrid kinds, 476 to 495, have no engine suffix. They are separate from the
    // suffixed ones: a table met as HybridTable does not compare equal to Table_MYSQL or another
    // engine's table kind, so a switch over tables needs an extra case for it.
    HybridCheck,
    HybridEvent,
    HybridExclude,
    HybridExcludeElement,
    HybridForeignKey,
    HybridFunction,
    HybridIndex,
    HybridIndexField,
    HybridMaterializedView,
    HybridPrimaryKey,
    HybridRule,
    HybridSchema,
    HybridTable,
    HybridTableField,
    HybridTablePartition,
    HybridTrigger,
    HybridTriggerOrderReference,
    HybridUnique,
    HybridUniqueField,
    HybridView,
    Import,
    ImportFieldMapping,
    ImportJsonTagIdentifier,
    ImportProgressInfo,
    ImportSource,
    ImportSourceDataFormatting,
    ImportFieldDataFormatting,
    ImportSourceTable,
    ImportSourceQuery,
    ImportSourceTableField,
    ImportSourceTableIndex,
    ImportSourceTableUnique,
    ImportSourceTableForeignKey,
    ImportTableMapping,
    ImportWizardForm,
    Index_DAMENG,
    Index_LOGICAL,
    Index_MARIADB,
    Index_MYSQL,
    Index_ORA,
    Index_PGSQL,
    Index_SQLITE,
    Index_MSSQL,
    Index_MONGODB,
    Index_SNOWFLAKE,
    IndexBitmapJoin_DAMENG,
    IndexBitmapJoin_ORA,
    IndexField_DAMENG,
    IndexField_MARIADB,
    IndexField_MYSQL,
    IndexField_ORA,
    IndexField_PGSQL,
    IndexField_SQLITE,
    IndexField_MSSQL,
    IndexField_MONGODB,
    IndexField_SNOWFLAKE,
    IndexOpt_MONGODB,
    IndexOptGeo_MONGODB,
    IndexOptStorage_MONGODB,
    IndexOptWt_MONGODB,
    IndexPartialFilter_MONGODB,
    IndexSearchOptimization_SNOWFLAKE,
    IndexWeight_MONGODB,
    Java_ORA,
    JavaScriptExecutorInfo,
    JavaScriptExecutorInfo_MONGODB,
    JobInfo,
    JobOutput,
    Jump,
    JumpContinue,
    JumpFavourite,
    JumpRecent,
    JumpStartup,
    JumpFollowUpInfo,
    KeyValuePair,
    Language_PGSQL,
    LinkedServer_MSSQL,
    LinkedServerLogin_MSSQL,
    LinkedServerOLEProvider_MSSQL,
    Login_MSSQL,
    LogRetentionPolicy,
    MaintainCatalogActionForm_SNOWFLAKE,
    MaintainForm,
    MapReduce_MONGODB,
    MapReduceDesignForm_MONGODB,
    MaterializedView_DAMENG,
    MaterializedView_ORA,
    MaterializedView_PGSQL,
    MaterializedView_SNOWFLAKE,
    MaterializedViewLog_ORA,
    MaterializedViewLog_DAMENG,
    MediaSet_MSSQL,
    MediaSetDevice_MSSQL,
    ModelExport,
    ModelExportForm,
    ModelImport,
    ModelImportForm,
    ModelDesignForm,
    ModelWorkspace,
    ModelWorkspaceDesignForm,
    ModelWorkspaceDiagram,
    ModelWorkspaceFile,
    ModelWorkspaceGlossary,
    ModelWorkspaceImportFromDatabase,
    ModelWorkspaceImportFromDatabaseForm,
    ModelWorkspaceImportFromDatabaseObjectInfo,
    ModelWorkspaceModel,
    ModelWorkspaceModelBulkEditor,
    ModelWorkspaceModelBulkEditorTableField,
    ModelWorkspaceModelTableOption,
    ModelWorkspaceNamingStandard,
    ModelWorkspaceUnknownObject,
    MongoDump_MONGODB,
    MongoDumpForm_MONGODB,
    MongoExport_MONGODB,
    MongoExportForm_MONGODB,
    MongoImport_MONGODB,
    MongoImportForm_MONGODB,
    MongoRestore_MONGODB,
    MongoRestoreForm_MONGODB,
    MSAccessDatabase,
    MSAccessField,
    MSAccessForeignKey,
    MSAccessIndex,
    MSAccessQuery,
    MSAccessRecordset,
    MSAccessTable,
    MSAccessUnique,
    MSAccessWorkspace,
    MSAdoCommand,
    MSAdoConnection,
    MSAdoField,
    MSAdoForeignKey,
    MSAdoIndex,
    MSAdoTable,
    MSAdoUnique,
    ZelmoraCloudContextInfo,
    ZelmoraCloudAccountInfo,
    ZelmoraCloudProjectMemberForm,
    ZelmoraIDInfo,
    // Holds ordinal 616. Removing it because it looks unused would pull ZwsBasicUserData from 617
    // down to 616 and shift the remaining kinds, so that both sides would disagree about them. The
    // entry at 620 does the same for the kinds from Operator_PGSQL on.
    ReservedObjectType616,
    ZwsBasicUserData,
    ZwsConnectivitySettings,
    ZwsSyncUserData,
    ReservedObjectType620,
    Operator_PGSQL,
    OperatorClassFunction_PGSQL,
    OperatorClass_PGSQL,
    OperatorClassOperator_PGSQL,
    Options,
    Package_ORA,
    Package_PGSQL,
    Package_DAMENG,
    PackageBody_ORA,
    PackageBody_PGSQL,
    PackageBody_DAMENG,
    PackageDesignForm_ORA,
    PackageDesignForm_PGSQL,
    PackageDesignForm_DAMENG,
    Partition_PGSQL,
    PartitionFunction_MSSQL,
    PartitionFunctionLinkedScheme_MSSQL,
    PartitionScheme_MSSQL,
    PartitionSchemeDesignForm_MSSQL,
    PhysicalAttributes_ORA,
    PipelineStage_MONGODB,
    PrimaryKey_DAMENG,
    PrimaryKey_LOGICAL,
    PrimaryKey_MARIADB,
    PrimaryKey_MONGODB,
    PrimaryKey_MYSQL,
    PrimaryKey_ODBC,
    PrimaryKey_ORA,
    PrimaryKey_PGSQL,
    PrimaryKey_SNOWFLAKE,
    PrimaryKey_SQLITE,
    PrimaryKey_MSSQL,
    PrivateCloud,
    Privilege_DAMENG,
    Privilege_MARIADB,
    Privilege_MONGODB,
    Privilege_MYSQL,
    Privilege_MSSQL,
    Privilege_PGSQL,
    Privilege_ORA,
    Privilege_SNOWFLAKE,
    PrivilegeCatalog_PGSQL,
    PrivilegeCollection_DAMENG,
    PrivilegeCollection_MARIADB,
    PrivilegeCollection_MONGODB,
    PrivilegeCollection_MSSQL,
    PrivilegeCollection_MYSQL,
    PrivilegeCollection_PGSQL,
    PrivilegeCollection_ORA,
    PrivilegeCollection_SNOWFLAKE,
    // The levels at which privileges are kept differ by engine. MARIADB and MYSQL have kinds for
    // field, function, schema, server and table; ORA and DAMENG have field, object and server;
    // SNOWFLAKE has a single object level; MONGODB has no level kinds besides its privilege and
    // collection. A generic walk over privileges cannot assume a fixed set of levels.
    PrivilegeField_MARIADB,
    PrivilegeField_MYSQL,
    PrivilegeField_PGSQL,
    PrivilegeField_ORA,
    PrivilegeField_DAMENG,
    PrivilegeForeignServer_PGSQL,
    PrivilegeForeignDataWrapper_PGSQL,
    PrivilegeFunction_MARIADB,
    PrivilegeFunction_MYSQL,
    PrivilegeFunction_PGSQL,
    PrivilegeLanguage_PGSQL,
    PrivilegePackage_PGSQL,
    PrivilegeObject_ORA,
    PrivilegeObject_DAMENG,
    PrivilegeObject_MSSQL,
    PrivilegeObject_SNOWFLAKE,
    PrivilegeSchema_MARIADB,
    PrivilegeSchema_MYSQL,
    PrivilegeSchema_PGSQL,
    PrivilegeSchemaChildObject_PGSQL,
    PrivilegeServer_MARIADB,
    PrivilegeServer_MYSQL,
    PrivilegeServerLevelObject_MSSQL,
    PrivilegeServer_ORA,
    PrivilegeServer_DAMENG,
    PrivilegeTable_MARIADB,
    PrivilegeTable_MYSQL,
    PrivilegeTablespace_PGSQL,
    PrivilegeTypeState,
    Profile,
    ProfileAggregationPipelineExport,
    ProfileBackup,
    ProfileDataDictionaryServersInfo,
    ProfileDataPumpExport_ORA,
    ProfileJumpFollowUpInfo,
    ProfileManagerForm,
    ProfileMaterializedViewExport,
    ProfileQueryExport,
    ProfileRedisPubSub,
    ProfileSQLServerBackup,
    ProfileTable,
    ProfileTableDefault,
    ProfileTableExport,
    ProfileTableImport,
    ProfileTableSchemaAnalysis,
    ProfileViewExport,
    ProfileViewSchemaAnalysis,
    Project,
    Projection,
    Projections,
    PublicCloud,
    PublicDatabaseLink_ORA,
    PublicSynonym_ORA,
    Query,
    QueryDesignForm,
    QueryExplainPlanNode,
    QueryExplainPlanNode_DAMENG,
    QueryExplainPlanNode_MARIADB,
    QueryExplainPlanNode_MONGODB,
    QueryExplainPlanNode_MSSQL,
    QueryExplainPlanNode_MYSQL,
    QueryExplainPlanNode_ORA,
    QueryExplainPlanNode_PGSQL,
    QueryExplainPlanNode_SNOWFLAKE,
    QueryExplainPlanNode_SQLITE,
    QueryExplainPlanStatByNodeType,
    QueryExplainPlanStatByRelation,
    QueryJumpFollowUpInfo,
    Range,
    ReadConcern_MONGODB,
    ReadPrefs_MONGODB,
    RecoverForm,
    RecoverFormInfo,
    RecycleBinObject_ORA,
    RedisPubSub_REDIS,
    RedisPubSubChannel_REDIS,
    RedisPubSubForm_REDIS,
    RedisPubSubMessageLog_REDIS,
    RedisPubSubJumpFollowUpInfo,
    Report,
    Restore,
    RestoreForm,
    RestoreNoSQL_REDIS,
    RestoreNoSQLForm_REDIS,
    Rule_PGSQL,
    Rule_MSSQL,
    Role_DAMENG,
    Role_MARIADB,
    Role_MONGODB,
    Role_MSSQL,
    Role_ORA,
    Role_PGSQL,
    Role_SNOWFLAKE,
    RoleGrantedMember_DAMENG,
    RoleGrantedMember_ORA,
    RoleMember_MARIADB,
    RoleMember_MYSQL,
    RoleMember_MONGODB,
    RoleMember_PGSQL,
    RoleMember_SNOWFLAKE,
    Schedule,
    // The fourteen schema kinds, 772 to 785, cover each connection type once. They follow the same
    // engine order as the server kinds, which start 22 higher. That regularity does not extend to
    // tables, whose run contains subtypes, so do not build general arithmetic on it.
    Schema_CONCEPTUAL,
    Schema_LOGICAL,
    Schema_MARIADB,
    Schema_MONGODB,
    Schema_MYSQL,
    Schema_ODBC,
    Schema_ORA,
    Schema_PGSQL,
    Schema_REDIS,
    Schema_SNOWFLAKE,
    Schema_DAMENG,
    Schema_SQLITE,
    Schema_MSSQL,
    Schema_UNKNOWN,
    SchemaAnalysis,
    SchemaAnalysisForm,
    Sequence_MARIADB,
    Sequence_MYSQL,
    Sequence_ORA,
    Sequence_PGSQL,
    Sequence_SNOWFLAKE,
    Sequence_DAMENG,
    // One server kind for each of the fourteen connection types, but in a different order.
    // Server_CONCEPTUAL is 794; adding ccMYSQL (1) gives 795, Server_LOGICAL, while Server_MYSQL
    // is 798. The connection type has to be translated through a table or a switch.
    Server_CONCEPTUAL,
    Server_LOGICAL,
    Server_MARIADB,
    Server_MONGODB,
    Server_MYSQL,
    Server_ODBC,
    Server_ORA,
    Server_PGSQL,
    Server_REDIS,
    Server_SNOWFLAKE,
    Server_DAMENG,
    Server_SQLITE,
    Server_MSSQL,
    Server_UNKNOWN,
    ServerCompatibility_MYSQL,
    ServerCompatibility_REDIS,
    ServerMonitor,
    // Settings kinds exist for twelve connection types, conceptual and logical servers having
    // none. Use these kinds together with the property enumeration of the same engine: the
    // property numbers agree between engines only at the start of each list.
    ServerSettings_MARIADB,
    ServerSettings_MONGODB,
    ServerSettings_MYSQL,
    ServerSettings_ODBC,
    ServerSettings_ORA,
    ServerSettings_PGSQL,
    ServerSettings_REDIS,
    ServerSettings_SNOWFLAKE,
    ServerSettings_DAMENG,
    ServerSettings_SQLITE,
    ServerSettings_MSSQL,
    ServerSettings_UNKNOWN,
    ServerSettingsMemberEntry,
    ServerSettingsCustomDbEntry,
    ServerSettingsAttachedDbEntry,
    ServerTrigger_MSSQL,
    Snippet,
    SnippetDesignForm,
    Sort,
    Sorts,
    SQLFileExecutorForm,
    SQLGenParam,
    SQLParser,
    SQLParserCache,
    SQLResult,
    SQLServerBackupFile_MSSQL,
    SQLServerBackup,
    SQLServerBackupForm,
    SQLServerRestore,
    SQLServerRestoreDatabaseFile,
    SQLServerRestoreDevice,
    SQLServerRestoreForm,
    SQLServerRestoreMarkedTransaction,
    SQLServerRestoreProgressInfo,
    SSHTunnel,
    SSL,
    SSLOpt_MONGODB,
    Storage_DAMENG,
    Storage_MSSQL,
    StructureSync,
    StructureSyncForm,
    StructureSyncCompareResult,
    StructureSyncDisplayInfo,
    Synonym_ORA,
    Synonym_MSSQL,
    Synonym_PGSQL,
    SystemTask_WIN,
    SystemTaskDailyTrigger_WIN,
    SystemTaskMonthlyDOWTrigger_WIN,
    SystemTaskMonthlyTrigger_WIN,
    SystemTaskStartupTrigger_WIN,
    SystemTaskTrigger_WIN,
    SystemTaskTimeTrigger_WIN,
    SystemTaskWeeklyTrigger_WIN,
    // Table kinds mix a general kind per engine with more specific ones. ORA, for example, has
    // Table_ORA and in addition normal, external and index-organised tables. Code that must accept
    // a table of such an engine has to list the specific kinds as well as the general one.
    Table_CONCEPTUAL,
    Table_DAMENG,
    TableNormal_DAMENG,
    TableExternal_DAMENG,
    Table_LOGICAL,
    Table_MARIADB,
    Table_MYSQL,
    Table_MONGODB,
    // Families are not contiguous ranges. This tablespace kind (873) lies between table kinds,
    // while Tablespace_MYSQL is 924, and TableTimeSeries_MONGODB follows the tablespace kinds
    // here. A test of the form "first <= kind && kind <= last" would therefore let foreign kinds
    // in; name the kinds instead.
    Tablespace_DAMENG,
    TablespaceDataFile_DAMENG,
    TablespaceHugePath_DAMENG,
    TableTimeSeries_MONGODB,
    Table_ODBC,
    Table_ORA,
    TableNormal_ORA,
    TableExternal_ORA,
    TableIndexOrganized_ORA,
    Table_PGSQL,
    // TCMTableType_PGSQL seems to line up with the kinds from here on, but only for its first
    // three values. Starting at 883, values 0, 1 and 2 give normal, foreign and partitioned
    // tables; value 3 means a view there and would give 886, TableRedshiftExternal_PGSQL.
    // Translate case by case.
    TableNormal_PGSQL,
    TableForeign_PGSQL,
    TablePartitioned_PGSQL,
    TableRedshiftExternal_PGSQL,
    Table_REDIS,
    Table_SNOWFLAKE,
    TableHybrid_SNOWFLAKE,
    TableDynamic_SNOWFLAKE,
    Table_SQLITE,
    Table_MSSQL,
    TableColumn,
    TableColumns,
    TableField_DAMENG,
    TableField_LOGICAL,
    TableField_MARIADB,
    TableField_MONGODB,
    TableField_MSSQL,
    TableField_MYSQL,
    TableField_ODBC,
    TableField_ORA,
    TableField_PGSQL,
    TableField_SNOWFLAKE,
    TableField_SQLITE,
    TableLocation_ORA,
    TablePartition_MARIADB,
    TablePartition_MYSQL,
    TablePartitionKey_PGSQL,
    TableColumnSort,
    TableViewFieldPath,
    TableViewForm,
    TableViewHistoryItems,
    TableViewHistoryItem,
    TableTreeViewForm,
    TableTreeViewForm_REDIS,
    TableSchemaAnalyzerConfig_MYSQL,
    TableSchemaAnalyzerConfig_MONGODB,
    TableSchemaAnalyzerData_MYSQL,
    TableSchemaAnalyzerData_MONGODB,
    TableSchemaAnalyzerOutput_MYSQL,
    TableSchemaAnalyzerOutput_MONGODB,
    TableSlice_PGSQL,
    Tablespace_MYSQL,
    Tablespace_ORA,
    Tablespace_PGSQL,
    TablespaceDataFile_MYSQL,
    TablespaceDataFile_ORA,
    TableProfileUnknownObject,
    Trigger_DAMENG,
    Trigger_MARIADB,
    Trigger_MYSQL,
    Trigger_ORA,
    Trigger_PGSQL,
    Trigger_SQLITE,
    Trigger_MSSQL,
    TriggerOrderingReference_DAMENG,
    TriggerOrderingReference_ORA,
    Type_ORA,
    TypeBody_ORA,
    TypeCollection_ORA,
    TypeDesignForm_ORA,
    TypeObject_ORA,
    Type_PGSQL,
    TypeBase_PGSQL,
    TypeComposite_PGSQL,
    TypeCompositeMember_PGSQL,
    TypeEnum_PGSQL,
    TypePseudo_PGSQL,
    TypeRange_PGSQL,
    Unique_DAMENG,
    Unique_LOGICAL,
    Unique_MSSQL,
    Unique_ORA,
    Unique_PGSQL,
    Unique_SNOWFLAKE,
    Unique_SQLITE,
    UniqueField_MSSQL,
    // The general unknown kind, ordinal 959. Catalog, schema, server, session and settings
    // families have unknown kinds of their own as well. Because the enumerations are unscoped,
    // this bare word is taken throughout the namespace, as are others such as Query, Filter, Sort
    // and Range; a new type or value must not reuse them.
    Unknown,
    URIJumpFollowUpInfo,
    User_DAMENG,
    User_MARIADB,
    User_MONGODB,
    User_MYSQL,
    User_ORA,
    User_PGSQL,
    User_REDIS,
    User_SNOWFLAKE,
    User_SQLITE,
    UserAuthenticationRestriction_MONGODB,
    UserCommandRulesConfig_REDIS,
    UserGrantedRole_ORA,
    UserGrantedRole_DAMENG,
    UserMapping_MSSQL,
    UserMember_PGSQL,
    UserTablespaceQuota_ORA,
    UserTablespaceQuota_DAMENG,
    UserConnectLimitIPAddress_DAMENG,
    ValidatorJSONSchemaProperty_MONGODB,
    View_DAMENG,
    View_MARIADB,
    View_MYSQL,
    View_MONGODB,
    View_ODBC,
    View_ORA,
    View_PGSQL,
    View_SNOWFLAKE,
    View_SQLITE,
    View_MSSQL,
    ViewField_DAMENG,
    ViewField_SNOWFLAKE,
    VirtualGroup,
    WriteConcern_MONGODB,
    XMLSchema_ORA,
};
// XMLSchema_ORA is 994, which makes 995 ordinals including the two reserved ones. An ordinal below
// this bound can therefore still be a reserved one, and a lookup table indexed by kind needs an
// entry or a fallback for 616 and 620.
inline constexpr std::uint32_t TCMObjectTypeCount = 995;

// Kind of window that a core-library form service serves.
enum TCMFormType : std::uint32_t {
    // Here zero does mean unknown, in contrast to TCMObjectType. The two numberings are unrelated:
    // a window has a form type, and the core-library object behind it has an object kind, and one
    // cannot be cast to the other.
    FormTypeUnknown = 0,
    FormTypeAggregateBuilderForm_MONGODB,
    FormTypeAggregateDesign_PGSQL,
    FormTypeAggregationPipelineForm_MONGODB,
    FormTypeAIAssistantQueryForm,
    FormTypeAutomationDesignForm,
    FormTypeBackup,
    FormTypeBackupNoSQL_REDIS,
    FormTypeCatalogDesign_SNOWFLAKE,
    FormTypeChartsWorkspace,
    FormTypeCommandMonitor,
    // This value (11) and the next (12) differ only by the ending Form. They are separate
    // ordinals, so a comparison with one does not match the other; take care which of them the
    // surrounding code uses.
    FormTypeCompareModelWorkspace,
    FormTypeCompareModelWorkspaceForm,
    // Eleven connection windows, one for each connection type except unknown, conceptual and
    // logical. The order is again not that of TCCConnType: this value is 13, and adding ccMYSQL
    // (1) would open the MariaDB window, 14. Select by an explicit switch.
    FormTypeConnForm_MYSQL,
    FormTypeConnForm_MARIADB,
    FormTypeConnForm_MONGODB,
    FormTypeConnForm_REDIS,
    FormTypeConnForm_PGSQL,
    FormTypeConnForm_MSSQL,
    FormTypeConnForm_ODBC,
    FormTypeConnForm_ORA,
    FormTypeConnForm_SNOWFLAKE,
    FormTypeConnForm_SQLITE,
    FormTypeConnForm_DAMENG,
    // Console windows are listed for six engines. A command that opens a console has to check that
    // the connection type has an entry here before it offers itself; ORA, MONGODB and SNOWFLAKE,
    // for example, have none.
    FormTypeConsoleForm_MYSQL,
    FormTypeConsoleForm_MARIADB,
    FormTypeConsoleForm_PGSQL,
    FormTypeConsoleForm_MSSQL,
    FormTypeConsoleForm_SQLITE,
    FormTypeConsoleForm_REDIS,
    FormTypeDatabaseRole_SNOWFLAKE,
    FormTypeDataDictionary,
    FormTypeDataDictionaryProfileManagerForm,
    FormTypeDataGeneration,
    FormTypeDataGenerationProfileManagerForm,
    FormTypeDataMasking,
    FormTypeDataMaskingProfileManagerForm,
    FormTypeDataPumpExportForm_ORA,
    FormTypeDataPumpImportForm_ORA,
    FormTypeDataSync,
    FormTypeDataSyncProfileManagerForm,
    FormTypeDataTransfer,
    // Redis has its own form type next to the general one here, and likewise for dumping and
    // executing a file, for backup and for restore. Code that picks the general value has to
    // branch on the connection type first, or a Redis connection gets the window for other
    // engines.
    FormTypeDataTransfer_REDIS,
    FormTypeDataTransferProfileManagerForm,
    FormTypeDebugger_ORA,
    FormTypeDebugger_PGSQL,
    FormTypeDesignForm,
    FormTypeDumpSQLFile,
    FormTypeDumpSQLFile_REDIS,
    FormTypeERDiagram,
    FormTypeExport,
    FormTypeFunctionDesign_MYSQL,
    FormTypeFunctionDesign_PGSQL,
    FormTypeFunctionDesign_MSSQL,
    FormTypeFunctionDesign_ORA,
    FormTypeFunctionDesign_MARIADB,
    FormTypeFunctionDesign_MONGODB,
    FormTypeFunctionDesign_SNOWFLAKE,
    FormTypeFunctionDesign_DAMENG,
    FormTypeFindBuilderForm_MONGODB,
    FormTypeFindInDB,
    FormTypeFirewallRule_MSSQL,
    FormTypeGridFS_MONGODB,
    FormTypeGroup_PGSQL,
    FormTypeHistoryLog,
    FormTypeImport,
    FormTypeIndexDesign_DAMENG,
    FormTypeIndexDesign_MSSQL,
    FormTypeMaintain_MYSQL,
    FormTypeMaintain_MARIADB,
    FormTypeMaintain_PGSQL,
    FormTypeMaintain_MSSQL,
    FormTypeMaintain_ORA,
    FormTypeMaintain_SQLITE,
    FormTypeMaintain_MONGODB,
    FormTypeMaintain_REDIS,
    FormTypeMaintain_SNOWFLAKE,
    FormTypeMaintain_DAMENG,
    FormTypeMaintainCatalogAction_SNOWFLAKE,
    FormTypeMapReduceForm_MONGODB,
    FormTypeMaterializedViewDesign_SNOWFLAKE,
    FormTypeMaterializedViewDesign_DAMENG,
    FormTypeMaterializedViewLogDesign_DAMENG,
    FormTypePrivateCloudDesign,
    FormTypePrivilegeCollection_DAMENG,
    FormTypePrivilegeCollection_MSSQL,
    FormTypePrivilegeCollection_ORA,
    FormTypePrivilegeCollection_PGSQL,
    FormTypePrivilegeCollection_SNOWFLAKE,
    FormTypePartitionFunctionDesign_MSSQL,
    FormTypePartitionSchemeDesign_MSSQL,
    FormTypePrintTable,
    FormTypeModelExport,
    FormTypeModelImport,
    FormTypeModelWorkspace,
    FormTypeModelWorkspaceImportFromDatabase,
    FormTypeMongoDumpProfileManagerForm,
    FormTypeMongoDumpForm_MONGODB,
    FormTypeMongoRestoreProfileManagerForm,
    FormTypeMongoRestoreForm_MONGODB,
    FormTypeMongoImportProfileManagerForm,
    FormTypeMongoImportForm_MONGODB,
    FormTypeMongoExportProfileManagerForm,
    FormTypeMongoExportForm_MONGODB,
    FormTypeZelmoraCloudProjectMember,
    FormTypePackageDesign_DAMENG,
    FormTypePackageDesign_PGSQL,
    FormTypePackageDesign_ORA,
    FormTypePackageBodyDesign_DAMENG,
    FormTypePackageBodyDesign_PGSQL,
    FormTypePackageBodyDesign_ORA,
    FormTypeSchemaAnalysis_MYSQL,
    FormTypeSchemaAnalysis_MARIADB,
    FormTypeSchemaAnalysis_MONGODB,
    FormTypeSchemaAnalysis_PGSQL,
    FormTypeSchemaAnalysis_MSSQL,
    FormTypeSchemaAnalysis_ORA,
    FormTypeSchemaAnalysis_SQLITE,
    FormTypeSchemaDesign_DAMENG,
    FormTypeSchemaDesign_SNOWFLAKE,
    FormTypeSnippetForm,
    FormTypeSQLFileExecutor,
    FormTypeSQLFileExecutor_REDIS,
    FormTypeSQLServerBackup,
    FormTypeSQLServerRestore,
    FormTypeStructureSync,
    FormTypeStructureSyncProfileManagerForm,
    FormTypeTableDesign_SNOWFLAKE,
    FormTypeTableProfileManagerForm,
    FormTypeTablespaceDesign_DAMENG,
    FormTypeTableTreeView_REDIS,
    FormTypeTableView,
    FormTypeTriggerDesign_DAMENG,
    FormTypeTypeBodyDesign_ORA,
    FormTypeTypeObjectDesign_ORA,
    FormTypeQueryView,
    FormTypeRedisPubSub_REDIS,
    FormTypeReportView,
    FormTypeReportDesign,
    FormTypeRestore,
    FormTypeRestoreNoSQL_REDIS,
    FormTypeRole_PGSQL,
    FormTypeUser_PGSQL,
    FormTypeUser_REDIS,
    FormTypeUserDesign_DAMENG,
    FormTypeRoleDesign_DAMENG,
    FormTypeUserDesign_SNOWFLAKE,
    FormTypeRoleDesign_SNOWFLAKE,
    // Query execution has nine engine-specific values and none for ODBC or Redis.
    // FormTypeQueryView is a separate value without an engine suffix, so the two must not be
    // swapped when a form is looked up.
    FormTypeExecuteQuery_MYSQL,
    FormTypeExecuteQuery_MARIADB,
    FormTypeExecuteQuery_MONGODB,
    FormTypeExecuteQuery_PGSQL,
    FormTypeExecuteQuery_MSSQL,
    FormTypeExecuteQuery_ORA,
    FormTypeExecuteQuery_SQLITE,
    FormTypeExecuteQuery_SNOWFLAKE,
    FormTypeExecuteQuery_DAMENG,
    FormTypeRecoverForm,
    FormTypeSequenceDesign_SNOWFLAKE,
    FormTypeSequenceDesign_DAMENG,
    FormTypeServerFileBrowserForm_MSSQL,
    // Monitor windows exist for nine engines, with ODBC and SQLITE left out. The order also
    // differs from that of the query windows above, where MariaDB directly follows MySQL; an
    // offset found in one family does not carry over to another.
    FormTypeServerMonitorForm_MYSQL,
    FormTypeServerMonitorForm_PGSQL,
    FormTypeServerMonitorForm_ORA,
    FormTypeServerMonitorForm_MSSQL,
    FormTypeServerMonitorForm_MARIADB,
    FormTypeServerMonitorForm_MONGODB,
    FormTypeServerMonitorForm_REDIS,
    FormTypeServerMonitorForm_SNOWFLAKE,
    FormTypeServerMonitorForm_DAMENG,
    FormTypeViewDesign_MONGODB,
    FormTypeViewDesign_SNOWFLAKE,
    FormTypeViewDesign_DAMENG,
};
inline constexpr std::uint32_t TCMFormTypeCount = 173;

// Error, request, response and system message are alternatives of one value, so an error takes the
// place of a response instead of marking one. Code that counts requests and responses has to skip
// the other kinds.
enum TCMAIAssistantChatMessageType : std::uint32_t {
    AIAssistantChatMessageTypeUnknown = 0,
    AIAssistantChatMessageTypeError,
    AIAssistantChatMessageTypeRequest,
    AIAssistantChatMessageTypeResponse,
    AIAssistantChatMessageTypeSystemMessage,
};
inline constexpr std::uint32_t TCMAIAssistantChatMessageTypeCount = 5;

// Do not mix this up with TCMAIAssistantQueryResultType. Here a code block is 1 and plain text is
// 2; there text is 1 and a code block is 2. A cast between them swaps the two without an error.
enum TCMAIAssistantChatMessageValueType : std::uint32_t {
    AIAssistantChatMessageValueTypeUnknown = 0,
    AIAssistantChatMessageValueTypeCodeBlock,
    AIAssistantChatMessageValueTypePlainText,
    AIAssistantChatMessageValueTypeAttachments,
};
inline constexpr std::uint32_t TCMAIAssistantChatMessageValueTypeCount = 4;

// Zero stands for no known provider. New providers are appended whatever their name:
// AIAssistantProviderOpenAI is 1 and AIAssistantProviderOpenAI_Compatible is 10, so the two are
// not neighbours and cannot be tested as a range.
enum TCMAIAssistantProvider : std::uint32_t {
    AIAssistantProviderUnknown = 0,
    AIAssistantProviderOpenAI,
    AIAssistantProviderGoogle,
    AIAssistantProviderDeepSeek,
    AIAssistantProviderOllama,
    AIAssistantProviderX,
    AIAssistantProviderAnthropic,
    AIAssistantProviderAlibaba,
    AIAssistantProviderByteDance,
    AIAssistantProviderMoonshot,
    AIAssistantProviderOpenAI_Compatible,
    AIAssistantProviderLMStudio,
};
inline constexpr std::uint32_t TCMAIAssistantProviderCount = 12;

// Names the kind of one piece of input for an assistant query. TableView is 7 here, 8 in
// TCMAIAssistantQueryType and 3 in TCMAIAssistantQueryUseCase. The three types convert to integers
// silently, so check which one a parameter expects.
enum TCMAIAssistantQueryInputType : std::uint32_t {
    AIAssistantQueryInputTypeUnknown = 0,
    AIAssistantQueryInputTypeSelectedText,
    AIAssistantQueryInputTypeAllText,
    AIAssistantQueryInputTypeAttachSchemas,
    AIAssistantQueryInputTypeServerVersion,
    AIAssistantQueryInputTypeError,
    AIAssistantQueryInputTypeOriginalDDL,
    AIAssistantQueryInputTypeTableView,
    AIAssistantQueryInputTypeIsNewObject,
};
inline constexpr std::uint32_t TCMAIAssistantQueryInputTypeCount = 9;

// Text comes before the code block, the reverse of TCMAIAssistantChatMessageValueType. When a
// query result is turned into a chat message value, 1 must become 2 and 2 must become 1.
enum TCMAIAssistantQueryResultType : std::uint32_t {
    AIAssistantQueryResultTypeUnknown = 0,
    AIAssistantQueryResultTypeText,
    AIAssistantQueryResultTypeCodeBlock,
};
inline constexpr std::uint32_t TCMAIAssistantQueryResultTypeCount = 3;

// The kind of task asked of the assistant. It is independent of the place the request comes from,
// which TCMAIAssistantQueryUseCase gives, so both values have to be set; leaving one at zero makes
// it unknown.
enum TCMAIAssistantQueryType : std::uint32_t {
    AIAssistantQueryTypeUnknown = 0,
    AIAssistantQueryTypeExplainSQL,
    AIAssistantQueryTypeBeautifySQL,
    AIAssistantQueryTypeOptimizeSQL,
    AIAssistantQueryTypeConvertSQL,
    AIAssistantQueryTypeFixSQL,
    AIAssistantQueryTypeExplainError,
    AIAssistantQueryTypeObjectCommentGeneration,
    AIAssistantQueryTypeTableView,
    AIAssistantQueryTypeCustom,
};
inline constexpr std::uint32_t TCMAIAssistantQueryTypeCount = 10;

enum TCMAIAssistantQueryUseCase : std::uint32_t {
    AIAssistantQueryUseCaseUnknown = 0,
    AIAssistantQueryUseCaseSQLEditor,
    AIAssistantQueryUseCaseGeneralDesign,
    AIAssistantQueryUseCaseTableView,
};
inline constexpr std::uint32_t TCMAIAssistantQueryUseCaseCount = 4;

// Success is zero, so the value cannot be used as a Boolean: "if (result)" is true for a cancelled
// test and for an error. Compare with the success value by name. Cancelling has its own value and
// should not be reported as an error.
enum TCMAIAssistantTestModelConnectionResult : std::uint32_t {
    AIAssistantTestModelConnectionResultSuccess = 0,
    AIAssistantTestModelConnectionResultCancelled,
    AIAssistantTestModelConnectionResultError,
};
inline constexpr std::uint32_t TCMAIAssistantTestModelConnectionResultCount = 3;

// Value 2 reports that the text was recognised as a find and not as an aggregation. The
// counterpart, TCMFindBuilderAssignStatus, has the same layout with the roles reversed: its value
// 2 reports an aggregation. A cast between them would therefore name the wrong builder.
enum TCMAggregateBuilderAssignStatus : std::uint32_t {
    AggregateBuilderAssignStatusUnknown = 0,
    AggregateBuilderAssignStatusSuccess,
    AggregateBuilderAssignStatusFindDetected,
    AggregateBuilderAssignStatusFail,
};
inline constexpr std::uint32_t TCMAggregateBuilderAssignStatusCount = 4;

// Random is 2 here but 3 in TCMDatasetSamplingMode, where 2 means the last rows. The modes all and
// first have the same ordinals in both, so a wrong cast shows up only for random sampling.
enum TCMAggregationPipelineSampleMode : std::uint32_t {
    AggregationPipelineSampleModeAll = 0,
    AggregationPipelineSampleModeFirst,
    AggregationPipelineSampleModeRandom,
};
inline constexpr std::uint32_t TCMAggregationPipelineSampleModeCount = 3;

// Application features the core library is asked about.
// Only the values in use are named; the ordinals between them are reserved.
enum TCMAppFeature : std::uint32_t {
    // Zero is a real value, and AppFeatureEnd (86) is an ordinal too. The count is therefore 87,
    // and a loop that runs up to the count also visits AppFeatureEnd; stop before that value if
    // only features are wanted. The loop also meets reserved ordinals, such as 15 between 14 and
    // 16.
    AppFeatureDefault = 0,
    // What a cloud instance may support (its instance answer lists them).
    AppFeatureCloudConnectionHolderMeta = 13,
    AppFeatureCloudConnectionProfile = 14,
    AppFeatureCloudPipeline = 16,
    AppFeatureCloudTableProfile = 21,
    AppFeatureEnd = 86,
};
inline constexpr std::uint32_t TCMAppFeatureCount = 87;

// None is zero, so an authentication mechanism that is not filled in means connecting without
// credentials and not "unknown". It is the value behind property 18,
// ServerSettingsAuthMechanism_MONGODB.
enum TCMAuthMechanism_MONGODB : std::uint32_t {
    AuthMechanismNone_MONGODB = 0,
    AuthMechanismPassword_MONGODB,
    AuthMechanismKerberos_MONGODB,
    AuthMechanismLDAP_MONGODB,
    AuthMechanismX509_MONGODB,
};
inline constexpr std::uint32_t TCMAuthMechanism_MONGODBCount = 5;

// Windows authentication is 1 and its Kerberos form is 7, with the Active Directory methods in
// between. Test for both names where they are to be treated alike. Default is a choice of its own
// and not the same as Windows.
enum TCMAuthType_MSSQL : std::uint32_t {
    AuthTypeDefault_MSSQL = 0,
    AuthTypeWindows_MSSQL,
    AuthTypeActiveDirectoryPassword_MSSQL,
    AuthTypeActiveDirectoryIntegrated_MSSQL,
    AuthTypeActiveDirectoryInteractive_MSSQL,
    AuthTypeActiveDirectoryMsi_MSSQL,
    AuthTypeActiveDirectoryServicePrincipal_MSSQL,
    AuthTypeWindowsKerberos_MSSQL,
};
inline constexpr std::uint32_t TCMAuthType_MSSQLCount = 8;

enum TCMCatalogAzureEdition_MSSQL : std::uint32_t {
    CatalogAzureEditionDefault_MSSQL = 0,
    CatalogAzureEditionWeb_MSSQL,
    CatalogAzureEditionBusiness_MSSQL,
    CatalogAzureEditionBasic_MSSQL,
    CatalogAzureEditionStandard_MSSQL,
    CatalogAzureEditionPremium_MSSQL,
};
inline constexpr std::uint32_t TCMCatalogAzureEdition_MSSQLCount = 6;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMCatalogAzureMaximumSize_MSSQL : std::uint32_t {
    // The ordinal is a position in a list and not a size. 100 MB is 1, 500 MB is 2 and 1 TB is 18,
    // so a size in bytes can neither be computed from it nor compared with it.
    CatalogAzureMaximumSizeDefault_MSSQL = 0,
    CatalogAzureMaximumSizeMax100MB_MSSQL,
    CatalogAzureMaximumSizeMax500MB_MSSQL,
    CatalogAzureMaximumSizeMax1TB_MSSQL = 18,
};
inline constexpr std::uint32_t TCMCatalogAzureMaximumSize_MSSQLCount = 19;

enum TCMCatalogPageVerifyOption_MSSQL : std::uint32_t {
    CatalogPageVerifyOptionNone_MSSQL = 0,
    CatalogPageVerifyOptionTorn_Page_Detection_MSSQL,
    CatalogPageVerifyOptionChecksum_MSSQL,
};
inline constexpr std::uint32_t TCMCatalogPageVerifyOption_MSSQLCount = 3;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMCatalogProperty_PGSQL : std::uint32_t {
    // The count of a sparse property list is one past its highest number, not the number of names:
    // the last is 28 and the count 29, though four are named. A bounds check against the count
    // therefore also accepts reserved numbers such as 10. Name and old name are separate
    // properties.
    CatalogName_PGSQL = 0,
    CatalogOldName_PGSQL,
    CatalogDisplayName_PGSQL,
    CatalogDBCompatibility_PGSQL = 28,
};
inline constexpr std::uint32_t TCMCatalogProperty_PGSQLCount = 29;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMCatalogProperty_SNOWFLAKE : std::uint32_t {
    // The first three numbers match those of the PGSQL catalog, but the rest do not carry over: 8
    // is the catalog type here and has no name in the PGSQL list. Use the property list that
    // belongs to the object's kind.
    CatalogName_SNOWFLAKE = 0,
    CatalogOldName_SNOWFLAKE,
    CatalogDisplayName_SNOWFLAKE,
    CatalogType_SNOWFLAKE = 8,
    CatalogComment_SNOWFLAKE = 25,
};
inline constexpr std::uint32_t TCMCatalogProperty_SNOWFLAKECount = 26;

enum TCMCatalogRecoveryModel_MSSQL : std::uint32_t {
    CatalogRecoveryModelDefault_MSSQL = 0,
    CatalogRecoveryModelFull_MSSQL,
    CatalogRecoveryModelBulk_Logged_MSSQL,
    CatalogRecoveryModelSimple_MSSQL,
};
inline constexpr std::uint32_t TCMCatalogRecoveryModel_MSSQLCount = 4;

// Counts upwards from minutes to days after None at zero. Other unit lists run the other way:
// TCMChartsIntervalRefreshTimeUnit starts with the hour at 0, and TCMFilterDynamicDateTimeUnit
// starts with the year. Value 1 is a minute in the first two but a quarter in the last.
enum TCMCatalogRetentionPeriodUnit_MSSQL : std::uint32_t {
    CatalogRetentionPeriodUnitNone_MSSQL = 0,
    CatalogRetentionPeriodUnitMinutes_MSSQL,
    CatalogRetentionPeriodUnitHours_MSSQL,
    CatalogRetentionPeriodUnitDays_MSSQL,
};
inline constexpr std::uint32_t TCMCatalogRetentionPeriodUnit_MSSQLCount = 4;

// Zero is the online state, so a state that was not read yet looks like a working database.
// Restoring, recovering and recovery pending are three different values; code that waits for a
// database to come online has to decide about each.
enum TCMCatalogState_MSSQL : std::uint32_t {
    CatalogStateOnline_MSSQL = 0,
    CatalogStateRestoring_MSSQL,
    CatalogStateRecovering_MSSQL,
    CatalogStateRecovery_Pending_MSSQL,
    CatalogStateSuspect_MSSQL,
    CatalogStateEmergency_MSSQL,
    CatalogStateOffline_MSSQL,
};
inline constexpr std::uint32_t TCMCatalogState_MSSQLCount = 7;

enum TCMCatalogType_SNOWFLAKE : std::uint32_t {
    CatalogTypeStandard_SNOWFLAKE = 0,
    CatalogTypeShare_SNOWFLAKE,
    CatalogTypeApplication_SNOWFLAKE,
    CatalogTypeApplicationPackage_SNOWFLAKE,
};
inline constexpr std::uint32_t TCMCatalogType_SNOWFLAKECount = 4;

enum TCMCatalogUserAccess_MSSQL : std::uint32_t {
    CatalogUserAccessMultiUser_MSSQL = 0,
    CatalogUserAccessSingleUser_MSSQL,
    CatalogUserAccessRestrictedUser_MSSQL,
};
inline constexpr std::uint32_t TCMCatalogUserAccess_MSSQLCount = 3;

// Two values, 0 and 1, are called None and None2. Testing for zero recognises only the first, and
// the functions proper start at 2 with the sum.
enum TCMChartsAggregateType : std::uint32_t {
    ChartsAggregateTypeNone = 0,
    ChartsAggregateTypeNone2,
    ChartsAggregateTypeSum,
    ChartsAggregateTypeAverage,
    ChartsAggregateTypeFirst,
    ChartsAggregateTypeLast,
    ChartsAggregateTypeCount,
    ChartsAggregateTypeCountDistinct,
    ChartsAggregateTypeMin,
    ChartsAggregateTypeMax,
    ChartsAggregateTypeMedian,
    // Dates have two families: 11 to 18 from year to second, and the Extract values 19 to 27. They
    // do not correspond by a fixed offset, because the second has an extra day-of-the-week value.
    // Adding 8 turns Week (14) into ExtractWeek (22), but turns Day (15) into ExtractDaysOfTheWeek
    // (23) and not into ExtractDay (24).
    ChartsAggregateTypeYear,
    ChartsAggregateTypeQuarter,
    ChartsAggregateTypeMonth,
    ChartsAggregateTypeWeek,
    ChartsAggregateTypeDay,
    ChartsAggregateTypeHour,
    ChartsAggregateTypeMinute,
    ChartsAggregateTypeSecond,
    ChartsAggregateTypeExtractYear,
    ChartsAggregateTypeExtractQuarter,
    ChartsAggregateTypeExtractMonth,
    ChartsAggregateTypeExtractWeek,
    ChartsAggregateTypeExtractDaysOfTheWeek,
    ChartsAggregateTypeExtractDay,
    ChartsAggregateTypeExtractHour,
    ChartsAggregateTypeExtractMinute,
    ChartsAggregateTypeExtractSecond,
};
inline constexpr std::uint32_t TCMChartsAggregateTypeCount = 28;

// The ordinal equals the digit in the palette name, from 1 to 8, and zero means that no template
// is known. A palette index that counts from zero has to be raised by one before it is passed.
enum TCMChartsColorSeriesTemplate : std::uint32_t {
    ChartsColorSeriesTemplateUnknown = 0,
    ChartsColorSeriesTemplatePalette1,
    ChartsColorSeriesTemplatePalette2,
    ChartsColorSeriesTemplatePalette3,
    ChartsColorSeriesTemplatePalette4,
    ChartsColorSeriesTemplatePalette5,
    ChartsColorSeriesTemplatePalette6,
    ChartsColorSeriesTemplatePalette7,
    ChartsColorSeriesTemplatePalette8,
};
inline constexpr std::uint32_t TCMChartsColorSeriesTemplateCount = 9;

enum TCMChartsDataSourceCustomFieldItemType : std::uint32_t {
    ChartsDataSourceCustomFieldItemTypeValue = 0,
    ChartsDataSourceCustomFieldItemTypeField,
};
inline constexpr std::uint32_t TCMChartsDataSourceCustomFieldItemTypeCount = 2;

enum TCMChartsDataSourceCustomFieldMappingMethod : std::uint32_t {
    ChartsDataSourceCustomFieldMappingMethodSingle = 0,
    ChartsDataSourceCustomFieldMappingMethodSet,
    ChartsDataSourceCustomFieldMappingMethodRange,
};
inline constexpr std::uint32_t TCMChartsDataSourceCustomFieldMappingMethodCount = 3;

// Not the numbering of TCMChartsDataSourceJoinTreeNodeType. A table is 1 here and 3 there, and a
// query is 4 here and 1 there. Turning a dataset into a join-tree node takes a translation by
// name.
enum TCMChartsDataSourceDatasetType : std::uint32_t {
    ChartsDataSourceDatasetTypeNone = 0,
    ChartsDataSourceDatasetTypeTable,
    ChartsDataSourceDatasetTypeView,
    ChartsDataSourceDatasetTypeMView,
    ChartsDataSourceDatasetTypeQuery,
    ChartsDataSourceDatasetTypeFile,
    ChartsDataSourceDatasetTypeAggregationPipeline,
};
inline constexpr std::uint32_t TCMChartsDataSourceDatasetTypeCount = 7;

// Root and union are nodes of the tree that have no counterpart among the dataset types. Code that
// walks a join tree must handle them before it maps a node to a dataset, since there is no value
// to map them to.
enum TCMChartsDataSourceJoinTreeNodeType : std::uint32_t {
    ChartsDataSourceJoinTreeNodeTypeUnknown = 0,
    ChartsDataSourceJoinTreeNodeTypeQuery,
    ChartsDataSourceJoinTreeNodeTypeRoot,
    ChartsDataSourceJoinTreeNodeTypeTable,
    ChartsDataSourceJoinTreeNodeTypeView,
    ChartsDataSourceJoinTreeNodeTypeMView,
    ChartsDataSourceJoinTreeNodeTypeUnion,
    ChartsDataSourceJoinTreeNodeTypeFile,
    ChartsDataSourceJoinTreeNodeTypeAggregationPipeline,
};
inline constexpr std::uint32_t TCMChartsDataSourceJoinTreeNodeTypeCount = 9;

// None is zero and is not the inner join. A join condition whose type was left at zero therefore
// states no join at all, and the inner join has to be chosen explicitly with 1.
enum TCMChartsDataSourceJoinType : std::uint32_t {
    ChartsDataSourceJoinTypeNone = 0,
    ChartsDataSourceJoinTypeInner,
    ChartsDataSourceJoinTypeLeft,
    ChartsDataSourceJoinTypeRight,
    ChartsDataSourceJoinTypeFull,
};
inline constexpr std::uint32_t TCMChartsDataSourceJoinTypeCount = 5;

enum TCMChartsDataSourceServerOwnership : std::uint32_t {
    ChartsDataSourceServerOwnershipCurrentProject = 0,
    ChartsDataSourceServerOwnershipDangling,
    ChartsDataSourceServerOwnershipWorkspace,
};
inline constexpr std::uint32_t TCMChartsDataSourceServerOwnershipCount = 3;

// The array actions differ in what they leave behind: unwinding and taking the size are separate
// values, as are a chosen index, the first element and the last one. Only one action can be held,
// so they cannot be chained in this value.
enum TCMChartsDataStructureFieldActionType : std::uint32_t {
    ChartsDataStructureFieldActionTypeNone = 0,
    ChartsDataStructureFieldActionTypeUnwindArray,
    ChartsDataStructureFieldActionTypeArrayToSize,
    ChartsDataStructureFieldActionTypeArrayToIndex,
    ChartsDataStructureFieldActionTypeFirstElementInArray,
    ChartsDataStructureFieldActionTypeLastElementInArray,
};
inline constexpr std::uint32_t TCMChartsDataStructureFieldActionTypeCount = 6;

// Default is zero and is different from ascending. The same order, default 0, ascending 1,
// descending 2, is used by TCMTableColumnSortType and by the index field orders of MSSQL and ORA,
// but they remain separate types.
enum TCMChartsFieldSortType : std::uint32_t {
    ChartsFieldSortTypeDefault = 0,
    ChartsFieldSortTypeAscending,
    ChartsFieldSortTypeDescending,
};
inline constexpr std::uint32_t TCMChartsFieldSortTypeCount = 3;

// The numbering runs one below TCMDatasetFieldType, because that list has a Boolean at 1 and this
// one has none. An int is 1 here and 2 there, and a GUID is 20 here and 21 there. A Boolean column
// thus has no direct counterpart and needs a decision when a dataset field is turned into a chart
// field.
enum TCMChartsFieldType : std::uint32_t {
    ChartsFieldTypeDefault = 0,
    ChartsFieldTypeInt,
    ChartsFieldTypeUInt,
    ChartsFieldTypeInt64,
    ChartsFieldTypeUInt64,
    ChartsFieldTypeDouble,
    ChartsFieldTypeFloat,
    ChartsFieldTypeString,
    ChartsFieldTypeStringBlob,
    ChartsFieldTypeDate,
    ChartsFieldTypeTime,
    ChartsFieldTypeTimeWithTimeZone,
    ChartsFieldTypeDateTime,
    ChartsFieldTypeDateTimeWithTimeZone,
    ChartsFieldTypeBlob,
    ChartsFieldTypeEnum,
    ChartsFieldTypeSet,
    ChartsFieldTypeBit,
    ChartsFieldTypeFile,
    ChartsFieldTypeBinary,
    ChartsFieldTypeGUID,
    ChartsFieldTypeGeometry,
    // The interval values, 22 to 35, have a general entry first and then one for each single unit
    // and each span of units. The comparison with the dataset field types ends before this point:
    // that list stops at GUID, so these kinds and JSON cannot be expressed there.
    ChartsFieldTypeInterval,
    ChartsFieldTypeIntervalYear,
    ChartsFieldTypeIntervalMonth,
    ChartsFieldTypeIntervalDay,
    ChartsFieldTypeIntervalHour,
    ChartsFieldTypeIntervalMinute,
    ChartsFieldTypeIntervalSecond,
    ChartsFieldTypeIntervalYearToMonth,
    ChartsFieldTypeIntervalDayToHour,
    ChartsFieldTypeIntervalDayToMinute,
    ChartsFieldTypeIntervalDayToSecond,
    ChartsFieldTypeIntervalHourToMinute,
    ChartsFieldTypeIntervalHourToSecond,
    ChartsFieldTypeIntervalMinuteToSecond,
    ChartsFieldTypeJson,
};
inline constexpr std::uint32_t TCMChartsFieldTypeCount = 37;

// Runs from the large unit to the small one, with the hour as zero. A custom interval whose unit
// was not set is therefore counted in hours. The core library offers these choices as the list
// MiscChartsIntervalRefreshTimeUnit.
enum TCMChartsIntervalRefreshTimeUnit : std::uint32_t {
    ChartsIntervalRefreshTimeUnitHour = 0,
    ChartsIntervalRefreshTimeUnitMinute,
    ChartsIntervalRefreshTimeUnitSecond,
};
inline constexpr std::uint32_t TCMChartsIntervalRefreshTimeUnitCount = 3;

// The ordinal is not the number of minutes: one minute happens to be 1, but five minutes is 2,
// fifteen is 3, thirty is 4 and one hour is 5. Convert through a switch. Custom (6) says that the
// length is given elsewhere, as a number together with a TCMChartsIntervalRefreshTimeUnit.
enum TCMChartsIntervalRefreshType : std::uint32_t {
    ChartsIntervalRefreshTypeNone = 0,
    ChartsIntervalRefreshTypeMin1,
    ChartsIntervalRefreshTypeMins5,
    ChartsIntervalRefreshTypeMins15,
    ChartsIntervalRefreshTypeMins30,
    ChartsIntervalRefreshTypeHour1,
    ChartsIntervalRefreshTypeCustom,
};
inline constexpr std::uint32_t TCMChartsIntervalRefreshTypeCount = 7;

enum TCMChartsParameterAllowedValueType : std::uint32_t {
    ChartsParameterAllowedValueTypeAny = 0,
    ChartsParameterAllowedValueTypeList,
    ChartsParameterAllowedValueTypeRange,
};
inline constexpr std::uint32_t TCMChartsParameterAllowedValueTypeCount = 3;

enum TCMChartsPrintType : std::uint32_t {
    ChartsPrintTypePrinter = 0,
    ChartsPrintTypePDF,
    ChartsPrintTypePNG,
    ChartsPrintTypeJPG,
    ChartsPrintTypeSVG,
};
inline constexpr std::uint32_t TCMChartsPrintTypeCount = 5;

enum TCMChartsRightClickMenuActionType : std::uint32_t {
    ChartsRightClickMenuActionTypeDefault = 0,
    ChartsRightClickMenuActionTypeColor,
};
inline constexpr std::uint32_t TCMChartsRightClickMenuActionTypeCount = 2;

// The two grand totals are sort targets of their own, 2 for the row and 3 for the column. Zero is
// unknown and 1 is the default, so a zero-filled category does not ask for the default sort.
enum TCMChartsSortCategory : std::uint32_t {
    ChartsSortCategoryUnknown = 0,
    ChartsSortCategoryDefault,
    ChartsSortCategoryRowGrandTotal,
    ChartsSortCategoryColumnGrandTotal,
    ChartsSortCategoryGroupValue,
};
inline constexpr std::uint32_t TCMChartsSortCategoryCount = 5;

// Subtracting and cumulating both is a value of its own. It happens to equal 1 | 2, but the type
// is an enumeration and not a mask; compare with the names, since a later value need not keep that
// pattern.
enum TCMChartsValueOperation : std::uint32_t {
    ChartsValueOperationNone = 0,
    ChartsValueOperationSubtract,
    ChartsValueOperationCumulative,
    ChartsValueOperationSubtractAndCumulative,
};
inline constexpr std::uint32_t TCMChartsValueOperationCount = 4;

// Off is 1 and on is 2, while the tri-state types for Oracle, SQL Server and SQLite have yes as 1
// and no as 2. A cast between them reverses the setting. A C++ Boolean does not fit either, since
// false (0) would become Default. The three collation types that follow use the same order as this
// one.
enum TCMCollationBackwards_MONGODB : std::uint32_t {
    CollationBackwardsDefault_MONGODB = 0,
    CollationBackwardsOff_MONGODB,
    CollationBackwardsOn_MONGODB,
};
inline constexpr std::uint32_t TCMCollationBackwards_MONGODBCount = 3;

enum TCMCollationCaseLevel_MONGODB : std::uint32_t {
    CollationCaseLevelDefault_MONGODB = 0,
    CollationCaseLevelOff_MONGODB,
    CollationCaseLevelOn_MONGODB,
};
inline constexpr std::uint32_t TCMCollationCaseLevel_MONGODBCount = 3;

enum TCMCollationNormalization_MONGODB : std::uint32_t {
    CollationNormalizationDefault_MONGODB = 0,
    CollationNormalizationOff_MONGODB,
    CollationNormalizationOn_MONGODB,
};
inline constexpr std::uint32_t TCMCollationNormalization_MONGODBCount = 3;

enum TCMCollationNumericOrdering_MONGODB : std::uint32_t {
    CollationNumericOrderingDefault_MONGODB = 0,
    CollationNumericOrderingOff_MONGODB,
    CollationNumericOrderingOn_MONGODB,
};
inline constexpr std::uint32_t TCMCollationNumericOrdering_MONGODBCount = 3;

// The name suffix tells which object the value belongs to, and the word before it names the
// database that is imitated. CompatibleDatabaseTypeOracle_PGSQL is thus a property of a PGSQL
// catalog, and its ordinal has nothing to do with ccORA.
enum TCMCompatibleDatabaseType_PGSQL : std::uint32_t {
    CompatibleDatabaseTypeDefault_PGSQL = 0,
    CompatibleDatabaseTypeOracle_PGSQL,
    CompatibleDatabaseTypeMySQL_PGSQL,
    CompatibleDatabaseTypeTeradata_PGSQL,
    CompatibleDatabaseTypePostgreSQL_PGSQL,
    CompatibleDatabaseTypeMCompatibility_PGSQL,
};
inline constexpr std::uint32_t TCMCompatibleDatabaseType_PGSQLCount = 6;

enum TCMConfigMethod_ODBC : std::uint32_t {
    ConfigMethodDefault_ODBC = 0,
    ConfigMethodDSN_ODBC,
    ConfigMethodSSOUseNative_ODBC,
    ConfigMethodSSOUseBrowser_ODBC,
};
inline constexpr std::uint32_t TCMConfigMethod_ODBCCount = 4;

// The sharded cluster comes before the replica set, at 1 and 2. Redis has a similar list with
// standalone at 0 and cluster at 1, but its 2 is sentinel; keep the two engines' values apart in
// shared connection code.
enum TCMConnMethod_MONGODB : std::uint32_t {
    ConnMethodStandalone_MONGODB = 0,
    ConnMethodShardCluster_MONGODB,
    ConnMethodReplicaSet_MONGODB,
};
inline constexpr std::uint32_t TCMConnMethod_MONGODBCount = 3;

enum TCMConnMode_ORA : std::uint32_t {
    ConnModeBasic_ORA = 0,
    ConnModeTNS_ORA,
};
inline constexpr std::uint32_t TCMConnMode_ORACount = 2;

// The default role is zero and is the ordinary login. The two administrative roles have to be
// asked for by name, so a settings record that was only cleared does not request raised rights.
enum TCMConnRole_ORA : std::uint32_t {
    ConnRoleDefault_ORA = 0,
    ConnRoleSYSDBA_ORA,
    ConnRoleSYSOPER_ORA,
};
inline constexpr std::uint32_t TCMConnRole_ORACount = 3;

enum TCMConnectionRole_REDIS : std::uint32_t {
    ConnectionRoleMaster_REDIS = 0,
    ConnectionRoleReplica_REDIS,
};
inline constexpr std::uint32_t TCMConnectionRole_REDISCount = 2;

// Sentinel is a way of connecting and not a server role. The role is the separate type
// TCMConnectionRole_REDIS, so a sentinel connection still has to say whether it wants the master
// or a replica.
enum TCMConnectionType_REDIS : std::uint32_t {
    ConnectionTypeStandalone_REDIS = 0,
    ConnectionTypeCluster_REDIS,
    ConnectionTypeSentinel_REDIS,
};
inline constexpr std::uint32_t TCMConnectionType_REDISCount = 3;

enum TCMControlAdvancedComboBoxItemImage : std::uint32_t {
    ControlAdvancedComboBoxItemImageNone = 0,
};
inline constexpr std::uint32_t TCMControlAdvancedComboBoxItemImageCount = 1;

enum TCMControlColorPickerShapeType : std::uint32_t {
    ControlColorPickerShapeTypeRectangle = 0,
    ControlColorPickerShapeTypeSquare,
    ControlColorPickerShapeTypeCircle,
};
inline constexpr std::uint32_t TCMControlColorPickerShapeTypeCount = 3;

// The ordinals give a meaning and not a colour, and their order is not one of severity throughout:
// title is 4, after error at 3. A comparison such as "at least warning" would therefore also take
// in titles.
enum TCMControlColorStyle : std::uint32_t {
    ControlColorStyleDefault = 0,
    ControlColorStyleHint,
    ControlColorStyleWarning,
    ControlColorStyleError,
    ControlColorStyleTitle,
};
inline constexpr std::uint32_t TCMControlColorStyleCount = 5;

enum TCMControlComboBoxFetchType : std::uint32_t {
    ControlComboBoxFetchTypeDefault = 0,
    ControlComboBoxFetchTypeFontName,
    ControlComboBoxFetchTypeFontNameWithDefault,
    ControlComboBoxFetchTypeFontSize,
};
inline constexpr std::uint32_t TCMControlComboBoxFetchTypeCount = 4;

// Tells whether the entries of a combo box are the complete choice or only suggestions. With the
// suggested form the value that comes back need not be one of the entries, so a lookup by text can
// fail there.
enum TCMControlComboBoxSelectionsType : std::uint32_t {
    ControlComboBoxSelectionsTypeFixed = 0,
    ControlComboBoxSelectionsTypeSuggested,
};
inline constexpr std::uint32_t TCMControlComboBoxSelectionsTypeCount = 2;

// States how the value behind a combo box entry is to be read. Integer is zero and therefore the
// default of a cleared description; string values need the type set explicitly.
enum TCMControlComboBoxValueType : std::uint32_t {
    ControlComboBoxValueTypeInt = 0,
    ControlComboBoxValueTypeString,
};
inline constexpr std::uint32_t TCMControlComboBoxValueTypeCount = 2;

enum TCMControlContainerDirection : std::uint32_t {
    ControlContainerDirectionVertical = 0,
    ControlContainerDirectionHorizontal,
};
inline constexpr std::uint32_t TCMControlContainerDirectionCount = 2;

enum TCMControlContainerVerticalAlignment : std::uint32_t {
    ControlContainerVerticalAlignmentTop = 0,
    ControlContainerVerticalAlignmentCenter,
    ControlContainerVerticalAlignmentBottom,
};
inline constexpr std::uint32_t TCMControlContainerVerticalAlignmentCount = 3;

enum TCMControlEditTool : std::uint32_t {
    ControlEditToolNone = 0,
    ControlEditToolDateTime,
    ControlEditToolDate,
    ControlEditToolTime,
    ControlEditToolFilePath,
    ControlEditToolFolderPath,
    ControlEditToolImage,
    ControlEditToolCustom,
};
inline constexpr std::uint32_t TCMControlEditToolCount = 8;

enum TCMControlEditToolPosition : std::uint32_t {
    ControlEditToolPositionRight = 0,
    ControlEditToolPositionInside,
};
inline constexpr std::uint32_t TCMControlEditToolPositionCount = 2;

// Date and time, date alone and time alone are three values, 4 to 6. The order differs from
// TCMControlEditTool, which has none at 0 and the same three at 1 to 3, so the editor for a cell
// cannot be derived by a cast.
enum TCMControlGridDataType : std::uint32_t {
    ControlGridDataTypeString = 0,
    ControlGridDataTypeDouble,
    ControlGridDataTypeInt,
    ControlGridDataTypeBoolean,
    ControlGridDataTypeDateTime,
    ControlGridDataTypeDate,
    ControlGridDataTypeTime,
};
inline constexpr std::uint32_t TCMControlGridDataTypeCount = 7;

// Names one button, and the ordinals cannot serve as a mask: Add is 0 and would vanish in a
// bitwise or, and Delete (1) | MoveUp (2) gives 3, which is MoveDown. A set of buttons has to be
// handed over as separate values.
enum TCMControlGridIncludeButton : std::uint32_t {
    ControlGridIncludeButtonAdd = 0,
    ControlGridIncludeButtonDelete,
    ControlGridIncludeButtonMoveUp,
    ControlGridIncludeButtonMoveDown,
};
inline constexpr std::uint32_t TCMControlGridIncludeButtonCount = 4;

// A cleared grid description allows no selection at all, because No is zero. Row and cell
// selection exclude each other in this value.
enum TCMControlGridSelectionType : std::uint32_t {
    ControlGridSelectionTypeNo = 0,
    ControlGridSelectionTypeRow,
    ControlGridSelectionTypeCell,
};
inline constexpr std::uint32_t TCMControlGridSelectionTypeCount = 3;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMControlImageType : std::uint32_t {
    // Zero is no image, while 2 is an image that is not known, so the two need different handling.
    // The ordinals from 3 to 99 have no name here; a received value in that range passes a check
    // against the count and still needs a fallback.
    ControlImageTypeNone = 0,
    ControlImageTypeFilePath,
    ControlImageTypeUnknown,
    ControlImageTypeRotateRight = 100,
};
inline constexpr std::uint32_t TCMControlImageTypeCount = 101;

// The order is left, top, bottom, right and does not run around the control. The opposite side
// cannot be found by adding 2: left (0) would give bottom. It can be found as 3 minus the value,
// which pairs left with right and top with bottom.
enum TCMControlInputDescriptionPosition : std::uint32_t {
    ControlInputDescriptionPositionLeft = 0,
    ControlInputDescriptionPositionTop,
    ControlInputDescriptionPositionBottom,
    ControlInputDescriptionPositionRight,
};
inline constexpr std::uint32_t TCMControlInputDescriptionPositionCount = 4;

enum TCMControlMemoTool : std::uint32_t {
    ControlMemoToolNone = 0,
    ControlMemoToolCustom,
};
inline constexpr std::uint32_t TCMControlMemoToolCount = 2;

enum TCMControlMemoToolPosition : std::uint32_t {
    ControlMemoToolPositionRight = 0,
    ControlMemoToolPositionInside,
};
inline constexpr std::uint32_t TCMControlMemoToolPositionCount = 2;

enum TCMControlSizeType : std::uint32_t {
    ControlSizeTypeTiny = 0,
    ControlSizeTypeSmall,
    ControlSizeTypeNormal,
    ControlSizeTypeLarge,
    ControlSizeTypeMax,
    ControlSizeTypeAuto,
};
inline constexpr std::uint32_t TCMControlSizeTypeCount = 6;

enum TCMControlSpaceStyle : std::uint32_t {
    ControlSpaceStyleNone = 0,
    ControlSpaceStyleSeparator,
};
inline constexpr std::uint32_t TCMControlSpaceStyleCount = 2;

// Property 0 of every control description: what it describes. Column headers
// and rows live only inside their view and get no control of their own.
enum TCMControlKind : std::int32_t {
    // The type is signed, unlike the enumerations with an unsigned base, because control
    // properties are read as signed integers; the count below is signed to match, so that a
    // comparison between them does not mix signs. Zero is the panel and not an unknown kind.
    ControlKindPanel = 0,
    ControlKindSection,
    ControlKindScrollBox,
    ControlKindSpace,
    ControlKindLabel,
    ControlKindComboBox,
    ControlKindAdvancedComboBox,
    ControlKindEdit,
    ControlKindPasswordEdit,
    ControlKindMemo,
    ControlKindCheckBox,
    ControlKindRadioButton,
    ControlKindColorPicker,
    ControlKindSpinEdit,
    ControlKindSlider,
    ControlKindButton,
    ControlKindTextLink,
    ControlKindImage,
    ControlKindItemPicker,
    ControlKindListBox,
    ControlKindSpeedButton,
    ControlKindPngSpeedButton,
    // Headers and rows have ordinals between the real controls, 22 and 23 for the tabular view and
    // 25 and 26 for the grid view. Code that creates a control per kind must skip these four, even
    // though they lie below the count.
    ControlKindTabularViewColumnHeader,
    ControlKindTabularViewRow,
    ControlKindTabularView,
    ControlKindGridViewColumnHeader,
    ControlKindGridViewRow,
    ControlKindGridView,
};
inline constexpr std::int32_t TCMControlKindCount = 28;

enum TCMDamengStatus : std::uint32_t {
    DamengStatusValid = 0,
    DamengStatusInvalid,
    DamengStatusNotAvailable,
};
inline constexpr std::uint32_t TCMDamengStatusCount = 3;

// Stopped, paused and completed are all states in which no analysis runs, but only completed says
// that the data is finished. The default is the state before the first start.
enum TCMDataProfilingState : std::uint32_t {
    DataProfilingStateDefault = 0,
    DataProfilingStateStopped,
    DataProfilingStatePaused,
    DataProfilingStateAnalyzing,
    DataProfilingStateCompleted,
    DataProfilingStateError,
};
inline constexpr std::uint32_t TCMDataProfilingStateCount = 6;

// Insert, update and delete have the same ordinals, 1 to 3, as in TCMDatasetRowStatusFlag, but
// zero does not: it is unknown here and unchanged there. Equal rows are 4 here. A cast from an
// unchanged row would therefore report it as not compared.
enum TCMDataSyncRowDifferenceType : std::uint32_t {
    DataSyncRowDifferenceTypeUnknown = 0,
    DataSyncRowDifferenceTypeInsert,
    DataSyncRowDifferenceTypeUpdate,
    DataSyncRowDifferenceTypeDelete,
    DataSyncRowDifferenceTypeSame,
    DataSyncRowDifferenceTypeSkip,
};
inline constexpr std::uint32_t TCMDataSyncRowDifferenceTypeCount = 6;

enum TCMDatabaseRole_DAMENG : std::uint32_t {
    DatabaseRoleNormal_DAMENG = 0,
    DatabaseRolePrimary_DAMENG,
    DatabaseRoleStandby_DAMENG,
};
inline constexpr std::uint32_t TCMDatabaseRole_DAMENGCount = 3;

enum TCMDatabaseStatus_DAMENG : std::uint32_t {
    DatabaseStatusStartup_DAMENG = 0,
    DatabaseStatusAfterRedo_DAMENG,
    DatabaseStatusMount_DAMENG,
    DatabaseStatusOpen_DAMENG,
    DatabaseStatusSuspend_DAMENG,
    DatabaseStatusShutdown_DAMENG,
};
inline constexpr std::uint32_t TCMDatabaseStatus_DAMENGCount = 6;

enum TCMDatasetCopyAsFormat : std::uint32_t {
    DatasetCopyAsFormatTVS = 0,
    DatasetCopyAsFormatCVS,
    DatasetCopyAsFormatJSON,
};
inline constexpr std::uint32_t TCMDatasetCopyAsFormatCount = 3;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMDatasetFieldType : std::uint32_t {
    // These values have no gaps up to GUID at 21. The Boolean at 1 is what shifts the list against
    // TCMChartsFieldType, where the numbers are one lower from the int on.
    DatasetFieldTypeDefault = 0,
    DatasetFieldTypeBool,
    DatasetFieldTypeInt,
    DatasetFieldTypeUInt,
    DatasetFieldTypeInt64,
    DatasetFieldTypeUInt64,
    DatasetFieldTypeDouble,
    DatasetFieldTypeFloat,
    DatasetFieldTypeString,
    DatasetFieldTypeStringBlob,
    DatasetFieldTypeDate,
    DatasetFieldTypeTime,
    DatasetFieldTypeTimeWithTimeZone,
    DatasetFieldTypeDateTime,
    DatasetFieldTypeDateTimeWithTimeZone,
    DatasetFieldTypeBlob,
    DatasetFieldTypeEnum,
    DatasetFieldTypeSet,
    DatasetFieldTypeBit,
    DatasetFieldTypeFile,
    DatasetFieldTypeBinary,
    DatasetFieldTypeGUID,
};
inline constexpr std::uint32_t TCMDatasetFieldTypeCount = 22;

// Has a value for the last rows at 2, which pushes random to 3. TCMAggregationPipelineSampleMode
// lacks it, so its random (2) would be read here as the last rows.
enum TCMDatasetSamplingMode : std::uint32_t {
    DatasetSamplingModeAll = 0,
    DatasetSamplingModeFirst,
    DatasetSamplingModeLast,
    DatasetSamplingModeRandom,
};
inline constexpr std::uint32_t TCMDatasetSamplingModeCount = 4;

// Decides how a sampling number is read: 10 means ten rows or documents under Size, and ten
// percent under Percent. Zero is Size, so a percentage needs the unit set with it.
enum TCMDatasetSamplingUnit : std::uint32_t {
    DatasetSamplingUnitSize = 0,
    DatasetSamplingUnitPercent,
};
inline constexpr std::uint32_t TCMDatasetSamplingUnitCount = 2;

// The value type of one cell or document node; Document and Array are the
// two containers.
enum TCMDatasetValueType : std::uint32_t {
    // The numbers are not the type bytes of BSON beyond the first five. BSON has 7 for an object
    // id and 16 for a 32-bit integer; here 7 is a UUID and 16 a DBPointer, while the object id is
    // 11 and the 32-bit integer 20. A type read from a document has to be translated.
    DatasetValueTypeDefault = 0,
    DatasetValueTypeDouble = 1,
    DatasetValueTypeString = 2,
    DatasetValueTypeDocument = 3,
    DatasetValueTypeArray = 4,
    DatasetValueTypeBinary = 5,
    DatasetValueTypeFunction = 6,
    DatasetValueTypeUUID = 7,
    DatasetValueTypeMD5 = 8,
    DatasetValueTypeUser = 9,
    DatasetValueTypeUndefined = 10,
    DatasetValueTypeOID = 11,
    DatasetValueTypeBool = 12,
    DatasetValueTypeDateTime = 13,
    // A null inside the data is a value type of its own and differs from Default at zero and from
    // Undefined at 10. A cell editor that treats the three as the same would change what is stored
    // in a document.
    DatasetValueTypeNull = 14,
    DatasetValueTypeRegex = 15,
    DatasetValueTypeDBPointer = 16,
    DatasetValueTypeCode = 17,
    DatasetValueTypeSymbol = 18,
    DatasetValueTypeCodeWScope = 19,
    DatasetValueTypeInt32 = 20,
    DatasetValueTypeTimestamp = 21,
    DatasetValueTypeInt64 = 22,
    DatasetValueTypeDecimal128 = 23,
    DatasetValueTypeMaxKey = 24,
    DatasetValueTypeMinKey = 25,
    DatasetValueTypeDBRef = 26,
    // The values from here on, apart from Dataset at 30, correspond to the value types of Redis
    // keys. A set is a type of its own and is not Array: it has no order, so code that addresses
    // elements by position cannot treat it as one of the two containers.
    DatasetValueTypeSet = 27,
    DatasetValueTypeZSet = 28,
    DatasetValueTypeStream = 29,
    DatasetValueTypeDataset = 30,
    DatasetValueTypeList = 31,
    DatasetValueTypeHash = 32,
};
inline constexpr std::uint32_t TCMDatasetValueTypeCount = 33;

// The six values are the possible orders of day, month and year. Under MDY the text 03/04/05 is
// day 4 of month 3, under DMY day 3 of month 4, and under YMD day 5 of month 4. Zero is MDY, so an
// import whose order was not set accepts such text without an error and may read it wrongly.
enum TCMDateOrder : std::uint32_t {
    DateOrderMDY = 0,
    DateOrderDMY,
    DateOrderYMD,
    DateOrderYDM,
    DateOrderDYM,
    DateOrderMYD,
};
inline constexpr std::uint32_t TCMDateOrderCount = 6;

// Covers where the date, the time and the time zone stand in relation to each other, but not the
// order within the date, which is TCMDateOrder. Both are needed to read one text, and they are
// separate properties, 6 and 0, of TCMImportFieldDataFormattingProperty.
enum TCMDateTimeOrder : std::uint32_t {
    DateTimeOrderDateTime = 0,
    DateTimeOrderTimeDate,
    DateTimeOrderDateTimeTimezone,
    DateTimeOrderTimeDateTimezone,
    DateTimeOrderTimeTimezoneDate,
};
inline constexpr std::uint32_t TCMDateTimeOrderCount = 5;

// Duplicating is a mode of its own: the form starts from an existing object but has to create a
// new one. A test for "not new" would therefore treat a duplicate like an edit, so compare with
// the edit value instead.
enum TCMDesignFormMode : std::uint32_t {
    DesignFormModeNewObject = 0,
    DesignFormModeEditObject,
    DesignFormModeDuplicateObject,
};
inline constexpr std::uint32_t TCMDesignFormModeCount = 3;

// The numbers are those of the file entries of an export and are separate from TCMExportProperty.
// Number 1 is the file path here and the datasets there. Path and old path are two properties, 1
// and 6.
enum TCMExportFileProperty : std::uint32_t {
    ExportFileObject = 0,
    ExportFileFilePath,
    ExportFileTargetTableName,
    ExportFileUseAllFields,
    ExportFileColumnNames,
    ExportFileNumberOfRows,
    ExportFileOldFilePath,
};
inline constexpr std::uint32_t TCMExportFilePropertyCount = 7;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMExportProperty : std::uint32_t {
    ExportHolder = 0,
    ExportDatasets,
    ExportQueryString,
    ExportExportedFilePaths = 54,
};
inline constexpr std::uint32_t TCMExportPropertyCount = 55;

// None, null and empty are three different states: no default, an explicit null, and an empty
// value. Folding null or empty into none would lose the column's default when its definition is
// written again.
enum TCMFieldDefaultEnum : std::uint32_t {
    FieldDefaultNone = 0,
    FieldDefaultNull,
    FieldDefaultEmpty,
    FieldDefaultOthers,
    FieldDefaultBind,
};
inline constexpr std::uint32_t TCMFieldDefaultEnumCount = 5;

// Stored comes before virtual, with an ordinary column as zero. Whether a column is generated at
// all is thus the test against zero, and the kind decides whether its value takes up room in the
// table.
enum TCMFieldGeneratedType_SQLITE : std::uint32_t {
    FieldGeneratedTypeNone_SQLITE = 0,
    FieldGeneratedTypeStored_SQLITE,
    FieldGeneratedTypeVirtual_SQLITE,
};
inline constexpr std::uint32_t TCMFieldGeneratedType_SQLITECount = 3;

enum TCMFieldSortOrder_SQLITE : std::uint32_t {
    FieldSortOrderDefault_SQLITE = 0,
    FieldSortOrderAscending_SQLITE,
    FieldSortOrderDescending_SQLITE,
};
inline constexpr std::uint32_t TCMFieldSortOrder_SQLITECount = 3;

// Starts with strings at 0, while TCMFilterValueType has an undefined value at 0 and strings at 1.
// A number is therefore 1 here and 2 there; a cast from a number category would make a filter
// compare as text.
enum TCMFieldTypeCategory : std::uint32_t {
    FieldTypeCategoryString = 0,
    FieldTypeCategoryNumber,
    FieldTypeCategoryDateTime,
    FieldTypeCategoryOthers,
};
inline constexpr std::uint32_t TCMFieldTypeCategoryCount = 4;

enum TCMFileSnapshotType : std::uint32_t {
    FileSnapshotTypeNone = 0,
    FileSnapshotTypeThumbnail,
    FileSnapshotTypePreview,
};
inline constexpr std::uint32_t TCMFileSnapshotTypeCount = 3;

// The first four values match TCMFilterFeaturedDynamicDateTime, but from 4 on the lists part: 4 is
// yesterday here and this week there. Month to date, today and yesterday stand alone, whereas
// This, Past, Last, Next and Coming say nothing about a length without a unit from
// TCMFilterDynamicDateTimeUnit.
enum TCMFilterDynamicDateTime : std::uint32_t {
    DynamicDateTimeMonthToDate = 0,
    DynamicDateTimeQuarterToDate,
    DynamicDateTimeYearToDate,
    DynamicDateTimeToday,
    DynamicDateTimeYesterday,
    DynamicDateTimeThis,
    DynamicDateTimePast,
    DynamicDateTimeLast,
    DynamicDateTimeNext,
    DynamicDateTimeComing,
};
inline constexpr std::uint32_t TCMFilterDynamicDateTimeCount = 10;

// Zero is the year, so a relative period whose unit was not set spans years. The order runs from
// large to small and includes the quarter and the week, which means that the hour is 5 here and 0
// in TCMChartsIntervalRefreshTimeUnit.
enum TCMFilterDynamicDateTimeUnit : std::uint32_t {
    DynamicDateTimeUnitYear = 0,
    DynamicDateTimeUnitQuarter,
    DynamicDateTimeUnitMonth,
    DynamicDateTimeUnitWeek,
    DynamicDateTimeUnitDay,
    DynamicDateTimeUnitHour,
    DynamicDateTimeUnitMinute,
    DynamicDateTimeUnitSecond,
};
inline constexpr std::uint32_t TCMFilterDynamicDateTimeUnitCount = 8;

// Ready-made choices that join a relation and a unit in one value. By name, ThisWeek (4)
// corresponds to the pair DynamicDateTimeThis (5) with DynamicDateTimeUnitWeek (3). Customize (19)
// stands for a combination outside this list and has no such pair.
enum TCMFilterFeaturedDynamicDateTime : std::uint32_t {
    FeaturedDynamicDateTimeMonthToDate = 0,
    FeaturedDynamicDateTimeQuarterToDate,
    FeaturedDynamicDateTimeYearToDate,
    FeaturedDynamicDateTimeToday,
    FeaturedDynamicDateTimeThisWeek,
    FeaturedDynamicDateTimeThisMonth,
    FeaturedDynamicDateTimeThisQuarter,
    FeaturedDynamicDateTimeThisYear,
    FeaturedDynamicDateTimeYesterday,
    FeaturedDynamicDateTimeLastWeek,
    FeaturedDynamicDateTimeLastMonth,
    FeaturedDynamicDateTimeLastQuarter,
    FeaturedDynamicDateTimeLastYear,
    FeaturedDynamicDateTimePast24Hours,
    FeaturedDynamicDateTimePast5Days,
    FeaturedDynamicDateTimePast1Week,
    FeaturedDynamicDateTimePast1Month,
    FeaturedDynamicDateTimePast1Year,
    FeaturedDynamicDateTimePast3Years,
    FeaturedDynamicDateTimeCustomize,
};
inline constexpr std::uint32_t TCMFilterFeaturedDynamicDateTimeCount = 20;

// The negated forms are operators of their own, so the link to the neighbouring condition and its
// negation come in one value. Zero is And, which is how conditions without an explicit operator
// combine.
enum TCMFilterOperator : std::uint32_t {
    foAnd = 0,
    foOr,
    foAndNot,
    foOrNot,
};
inline constexpr std::uint32_t TCMFilterOperatorCount = 4;

enum TCMFilterValueType : std::uint32_t {
    fvtUndefined = 0,
    fvtString,
    fvtNumber,
    fvtDate,
    fvtOID,
};
inline constexpr std::uint32_t TCMFilterValueTypeCount = 5;

// The property numbers of the filter, sort and projection objects.
enum TCMFiltersProperty : std::int32_t {
    // The starting point of a filter tree: the object holds a list of Filter objects, and each
    // Filter can hold another such list under FilterPropertyChildFilters. Code that reads or
    // copies the tree has to recurse. These property types are signed and have no Count constant.
    FiltersPropertyFilters = 0, // object list of Filter
};
// Number 4 has no name here, so the properties cannot be walked by counting from 0 to 13. The
// field name is 3 in this type but 0 in sorts and projections, and the enable switch is 7 here and
// 3 there; a shared helper needs the number passed in.
enum TCMFilterProperty : std::int32_t {
    FilterPropertyValue1 = 0,
    FilterPropertyValue2 = 1,
    FilterPropertyCriteria = 2,
    FilterPropertyFieldName = 3,
    FilterPropertyFieldType = 5,
    FilterPropertyOperator = 6,
    FilterPropertyEnable = 7,
    FilterPropertyNegate = 8,
    FilterPropertyValueType = 9,
    FilterPropertyTagGroup = 10,
    FilterPropertyDynamicDateTime = 11,
    FilterPropertyDynamicDateTimeUnit = 12,
    FilterPropertyChildFilters = 13, // object list of Filter
};
enum TCMSortsProperty : std::int32_t {
    SortsPropertySorts = 0, // object list of Sort
};
// Agrees with TCMProjectionProperty on field name (0), custom (2) and enable (3). Number 1, the
// sort type, and number 4 have no counterpart there, so code shared by both kinds may use only the
// three common numbers.
enum TCMSortProperty : std::int32_t {
    SortPropertyFieldName = 0,
    SortPropertySortType = 1,
    SortPropertyIsCustom = 2,
    SortPropertyEnable = 3,
    SortPropertySubInfo = 4,
};
// The type of projection belongs to the whole list and not to one entry: a projection either
// includes or excludes its fields. The underscore id has its own switch, number 2, because MongoDB
// returns that field unless it is excluded, even when other fields are listed for inclusion.
enum TCMProjectionsProperty : std::int32_t {
    ProjectionsPropertyProjections = 0, // object list of Projection
    ProjectionsPropertyProjectionType = 1,
    ProjectionsPropertyExcludeUnderScoreID = 2,
};
// Number 1 has no name here; in TCMSortProperty it is the sort type. Keep the gap, since closing
// it would move custom and enable to the wrong numbers.
enum TCMProjectionProperty : std::int32_t {
    ProjectionPropertyFieldName = 0,
    ProjectionPropertyIsCustom = 2,
    ProjectionPropertyEnable = 3,
};

// The criterion identifiers of a filter condition. The ranges matter to the
// editors: 1-14, 19-25, 28, 29 take a first value, 19-23 a second one,
// 24 and 25 a list of values separated by ", ".
enum TCMFilterCriteria : std::int32_t {
    // Zero is a real criterion, so a cleared condition does not mean "equal" or "no criterion". It
    // lies outside the ranges that take a first value, and an editor that shows value fields by
    // range shows none for it.
    FilterCriteriaDynamicDateTime = 0,
    FilterCriteriaEqual = 1,
    FilterCriteriaNotEqual = 2,
    FilterCriteriaLessThan = 3,
    FilterCriteriaLessThanOrEqual = 4,
    FilterCriteriaGreaterThan = 5,
    FilterCriteriaGreaterThanOrEqual = 6,
    // A separate identifier from the equality at 1, and likewise 9 beside 2. Both pairs take a
    // single value, so an editor looks the same for them, but the stored number has to be kept as
    // it was or the condition changes its way of comparing.
    FilterCriteriaIs = 7,       // text equal
    FilterCriteriaContains = 8,
    FilterCriteriaIsNot = 9,    // text not equal
    FilterCriteriaDoesNotContain = 10,
    FilterCriteriaBeginsWith = 11,
    FilterCriteriaDoesNotBeginWith = 12,
    FilterCriteriaEndsWith = 13,
    FilterCriteriaDoesNotEndWith = 14,
    FilterCriteriaIsNull = 15,
    FilterCriteriaIsNotNull = 16,
    FilterCriteriaIsEmpty = 17,
    FilterCriteriaIsNotEmpty = 18,
    // The four range criteria differ only at their ends. With 10 and 20 as values, this one
    // accepts both 10 and 20, 21 accepts neither, 22 accepts 10 but not 20, and 23 accepts 20 but
    // not 10. For consecutive periods, 22 is the one that puts a shared boundary into exactly one
    // of them.
    FilterCriteriaBetween = 19,             // Value1 <= x <= Value2
    FilterCriteriaNotBetween = 20,
    FilterCriteriaBetweenExclusive = 21,    // Value1 < x < Value2
    FilterCriteriaFromIncludingTo = 22,     // Value1 <= x < Value2
    FilterCriteriaFromExcludingTo = 23,     // Value1 < x <= Value2
    // The list is one text in the first value, so the separator is part of the format. A value
    // that itself contains a comma followed by a space looks the same as two values.
    FilterCriteriaInList = 24,
    FilterCriteriaNotInList = 25,
    FilterCriteriaIsTrue = 26,
    FilterCriteriaIsFalse = 27,
    FilterCriteriaTypeIs = 28,              // document fields
    FilterCriteriaTypeIsNot = 29,
    // Far above the comparisons, so the numbers are not dense and the type has no Count constant.
    // This and the next one fall outside the value ranges given above; an editor has to treat them
    // before it decides which value fields to show.
    FilterCriteriaGroup = 101,
    FilterCriteriaCustomExpression = 102,
};

// Mirrors TCMAggregateBuilderAssignStatus, except that 2 here reports a detected aggregation. That
// result is neither a success nor a failure: the text was understood but belongs to the other
// builder.
enum TCMFindBuilderAssignStatus : std::uint32_t {
    FindBuilderAssignStatusUnknown = 0,
    FindBuilderAssignStatusSuccess,
    FindBuilderAssignStatusAggregateDetected,
    FindBuilderAssignStatusFail,
};
inline constexpr std::uint32_t TCMFindBuilderAssignStatusCount = 4;

// A list of alternatives and not a mask: HOSTS (1) | LOGS (2) gives 3, which is OPTIMIZERCOSTS,
// and DESKEYFILE as zero would disappear. Several options have to be passed as several values.
enum TCMFlushOption : std::uint32_t {
    FlushOptionDESKEYFILE = 0,
    FlushOptionHOSTS,
    FlushOptionLOGS,
    FlushOptionOPTIMIZERCOSTS,
    FlushOptionPRIVILEGES,
    FlushOptionQUERYCACHE,
    FlushOptionSTATUS,
    FlushOptionTABLES,
    FlushOptionUSERRESOURCES,
};
inline constexpr std::uint32_t TCMFlushOptionCount = 9;

// Disable is 1 and enable is 2, with zero leaving the server's setting as it is. A Boolean "checks
// on" cast to this type would give 1 and switch them off. The values are handed out with the items
// of MiscForeignKeyChecksType.
enum TCMForeignKeyChecksType : std::uint32_t {
    ForeignKeyChecksTypeDefault = 0,
    ForeignKeyChecksTypeDisable,
    ForeignKeyChecksTypeEnable,
};
inline constexpr std::uint32_t TCMForeignKeyChecksTypeCount = 3;

// Primary and read-write are separate preferences, as are standby and read-only. The last value
// only prefers a standby, so it may end at another server where the plain standby value may not.
enum TCMHostTypePreference_PGSQL : std::uint32_t {
    HostTypePreferenceDefault_PGSQL = 0,
    HostTypePreferenceAny_PGSQL,
    HostTypePreferenceReadWrite_PGSQL,
    HostTypePreferenceReadOnly_PGSQL,
    HostTypePreferencePrimary_PGSQL,
    HostTypePreferenceStandby_PGSQL,
    HostTypePreferencePreferStandby_PGSQL,
};
inline constexpr std::uint32_t TCMHostTypePreference_PGSQLCount = 7;

// Two of the values are identity columns and the last is a column computed from an expression.
// Keeping them in one enumeration means that a column is one or the other, never both, as
// PostgreSQL requires. Zero is an ordinary column.
enum TCMIdentityGeneration_PGSQL : std::uint32_t {
    IdentityGenerationNone_PGSQL = 0,
    IdentityGenerationGeneratedAlwaysAsIdentity_PGSQL,
    IdentityGenerationGeneratedByDefaultAsIdentity_PGSQL,
    IdentityGenerationGeneratedAlwaysAsStored_PGSQL,
};
inline constexpr std::uint32_t TCMIdentityGeneration_PGSQLCount = 4;

// Describes how texts of one field are read. The year delimiter has its own switch at 3, so
// writing number 2 alone is not enough to state that it applies.
enum TCMImportFieldDataFormattingProperty : std::uint32_t {
    ImportFieldDataFormattingDateOrder = 0,
    ImportFieldDataFormattingDateDelimiter,
    ImportFieldDataFormattingYearDelimiter,
    ImportFieldDataFormattingUseYearDelimiter,
    ImportFieldDataFormattingTimeDelimiter,
    ImportFieldDataFormattingDecimalSymbol,
    ImportFieldDataFormattingDateTimeOrder,
    ImportFieldDataFormattingBinaryDataEncoding,
};
inline constexpr std::uint32_t TCMImportFieldDataFormattingPropertyCount = 8;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMImportFieldMappingProperty : std::uint32_t {
    ImportFieldMappingSourceFieldName = 0,
    ImportFieldMappingSourceField,
    ImportFieldMappingTargetFieldName,
    ImportFieldMappingImportDataType = 12,
};
inline constexpr std::uint32_t TCMImportFieldMappingPropertyCount = 13;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMImportProperty : std::uint32_t {
    ImportCloudInstanceName = 0,
    ImportCloudProjectName,
    ImportCloudProjectOwnerUserID,
    ImportConditionalQuery = 67,
};
inline constexpr std::uint32_t TCMImportPropertyCount = 68;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMImportTableMappingProperty : std::uint32_t {
    ImportTableMappingDisplayName = 0,
    ImportTableMappingSourceFile,
    ImportTableMappingSourceCatalog,
    ImportTableMappingDetectedDataType = 19,
};
inline constexpr std::uint32_t TCMImportTableMappingPropertyCount = 20;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMImportWizardFormProperty : std::uint32_t {
    ImportWizardFormImport = 0,
    ImportWizardFormProgressInfo,
    ImportWizardFormPropertyScrollBox,
    ImportWizardFormIsSupportSimpleProgressLog = 48,
};
inline constexpr std::uint32_t TCMImportWizardFormPropertyCount = 49;

enum TCMIndexFieldOrder_MSSQL : std::uint32_t {
    IndexFieldOrderNone_MSSQL = 0,
    IndexFieldOrderAscending_MSSQL,
    IndexFieldOrderDescending_MSSQL,
};
inline constexpr std::uint32_t TCMIndexFieldOrder_MSSQLCount = 3;

enum TCMIndexFieldOrder_ORA : std::uint32_t {
    IndexFieldOrderNone_ORA = 0,
    IndexFieldOrderAscending_ORA,
    IndexFieldOrderDescending_ORA,
};
inline constexpr std::uint32_t TCMIndexFieldOrder_ORACount = 3;

// Ascending and descending are 1 and 2 here, not the 1 and -1 that MongoDB itself uses in an index
// definition. Convert before writing a command: 2 sent as it is would be another positive
// direction and so ascending.
enum TCMIndexFieldType_MONGODB : std::uint32_t {
    IndexFieldTypeNone_MONGODB = 0,
    IndexFieldTypeAscending_MONGODB,
    IndexFieldTypeDescending_MONGODB,
    IndexFieldTypeGeospatial2D_MONGODB,
    IndexFieldTypeGeospatial2DSphere_MONGODB,
    IndexFieldTypeGeospatialGeoHayStack_MONGODB,
    IndexFieldTypeText_MONGODB,
    IndexFieldTypeHashed_MONGODB,
};
inline constexpr std::uint32_t TCMIndexFieldType_MONGODBCount = 8;

// None means that no conflict clause is given and differs from abort at 1, even though SQLite
// falls back to aborting. Keeping the two apart lets an index definition be written again as it
// was read.
enum TCMIndexOnConflict_SQLITE : std::uint32_t {
    IndexOnConflictNone_SQLITE = 0,
    IndexOnConflictAbort_SQLITE,
    IndexOnConflictFail_SQLITE,
    IndexOnConflictIgnore_SQLITE,
    IndexOnConflictReplace_SQLITE,
    IndexOnConflictRollback_SQLITE,
};
inline constexpr std::uint32_t TCMIndexOnConflict_SQLITECount = 6;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMJavaScriptParsedType_MONGODB : std::uint32_t {
    JavaScriptParsedType_MONGODBUnknown = 0,
    JavaScriptParsedType_MONGODBDB,
    JavaScriptParsedType_MONGODBCollection,
    JavaScriptParsedType_MONGODBProperty = 39,
};
inline constexpr std::uint32_t TCMJavaScriptParsedType_MONGODBCount = 40;

// Unlike many lists here, the unknown value is last, at 3, and zero means compatible. A state that
// was not determined therefore has to be set to unknown explicitly, or the file is taken as fully
// compatible.
enum TCMJsonForwardCompatibleState : std::uint32_t {
    JsonForwardCompatibleStateCompatible = 0,
    JsonForwardCompatibleStatePartiallyIncompatible,
    JsonForwardCompatibleStateFullyIncompatible,
    JsonForwardCompatibleStateUnknown,
};
inline constexpr std::uint32_t TCMJsonForwardCompatibleStateCount = 4;

enum TCMMaterializedViewBuildType_ORA : std::uint32_t {
    MaterializedViewBuildTypeNone_ORA = 0,
    MaterializedViewBuildTypeImmediate_ORA,
    MaterializedViewBuildTypeDeferred_ORA,
    MaterializedViewBuildTypePrebuilt_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewBuildType_ORACount = 4;

// A compiled state, not to be confused with TCMMaterializedViewStaleness_ORA, which tells whether
// the data is current. Needs compile is 2 here and 3 there, and a view can be valid here while it
// is stale there.
enum TCMMaterializedViewCompileState_ORA : std::uint32_t {
    MaterializedViewCompileStateNone_ORA = 0,
    MaterializedViewCompileStateValid_ORA,
    MaterializedViewCompileStateNeedsCompile_ORA,
    MaterializedViewCompileStateError_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewCompileState_ORACount = 4;

enum TCMMaterializedViewFastRefreshable_ORA : std::uint32_t {
    MaterializedViewFastRefreshableNo_ORA = 0,
    MaterializedViewFastRefreshableDML_ORA,
    MaterializedViewFastRefreshableDirloadDML_ORA,
    MaterializedViewFastRefreshableDirloadLimitedDML_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewFastRefreshable_ORACount = 4;

enum TCMMaterializedViewLastRefreshType_ORA : std::uint32_t {
    MaterializedViewLastRefreshTypeNA_ORA = 0,
    MaterializedViewLastRefreshTypeComplete_ORA,
    MaterializedViewLastRefreshTypeFast_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewLastRefreshType_ORACount = 3;

enum TCMMaterializedViewRefreshConstraint_ORA : std::uint32_t {
    MaterializedViewRefreshConstraintNone_ORA = 0,
    MaterializedViewRefreshConstraintEnforced_ORA,
    MaterializedViewRefreshConstraintTrusted_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewRefreshConstraint_ORACount = 3;

// None and never are different: none at 0 leaves the method open, while never at 1 is an explicit
// instruction. Force comes before fast and complete. TCMMaterializedViewRefreshMode_ORA, which
// gives the moment of the refresh, also has none and never as its first two values.
enum TCMMaterializedViewRefreshMethod_ORA : std::uint32_t {
    MaterializedViewRefreshMethodNone_ORA = 0,
    MaterializedViewRefreshMethodNever_ORA,
    MaterializedViewRefreshMethodForce_ORA,
    MaterializedViewRefreshMethodFast_ORA,
    MaterializedViewRefreshMethodComplete_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewRefreshMethod_ORACount = 5;

enum TCMMaterializedViewRefreshMode_ORA : std::uint32_t {
    MaterializedViewRefreshModeNone_ORA = 0,
    MaterializedViewRefreshModeNever_ORA,
    MaterializedViewRefreshModeDemand_ORA,
    MaterializedViewRefreshModeCommit_ORA,
    MaterializedViewRefreshModeAutomatic_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewRefreshMode_ORACount = 5;

enum TCMMaterializedViewRefreshType_ORA : std::uint32_t {
    MaterializedViewRefreshTypeNone_ORA = 0,
    MaterializedViewRefreshTypePrimaryKey_ORA,
    MaterializedViewRefreshTypeRowID_ORA,
    MaterializedViewRefreshTypeComplex_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewRefreshType_ORACount = 4;

enum TCMMaterializedViewRewriteCapability_ORA : std::uint32_t {
    MaterializedViewRewriteCapabilityNone_ORA = 0,
    MaterializedViewRewriteCapabilityTextMatch_ORA,
    MaterializedViewRewriteCapabilityGeneral_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewRewriteCapability_ORACount = 3;

// Not applicable is the last value here, 7, and is distinct from none, unknown and undefined. In
// TCMMaterializedViewLastRefreshType_ORA the value with the same ending is zero, so a test against
// zero works for that type but not for this one.
enum TCMMaterializedViewStaleness_ORA : std::uint32_t {
    MaterializedViewStalenessNone_ORA = 0,
    MaterializedViewStalenessFresh_ORA,
    MaterializedViewStalenessStale_ORA,
    MaterializedViewStalenessNeedsCompile_ORA,
    MaterializedViewStalenessUnusable_ORA,
    MaterializedViewStalenessUnknown_ORA,
    MaterializedViewStalenessUndefined_ORA,
    MaterializedViewStalenessNA_ORA,
};
inline constexpr std::uint32_t TCMMaterializedViewStaleness_ORACount = 8;

// Kinds of option list that the core library fills.
// Only the values in use are named; the ordinals between them are reserved.
enum TCMMiscInfo : std::uint32_t {
    // Zero is a real list, and the value for no known list is MiscUnknown at 701, the highest
    // ordinal. Initialise a variable of this type with that name; a cleared one would ask for a
    // data-generation list.
    MiscDataGenerationGeneratorCategory_General = 0,
    MiscDataGenerationPropertyClass_General,
    // The collections and the views of a MongoDB database, by name.
    MiscTable_MONGODB = 203,
    // The sample document of a new document of a MongoDB collection: one
    // item, its text; the collection's placeholder ranges match it.
    MiscTableValidatorSampleDocument_MONGODB = 204,
    MiscView_MONGODB = 216,
    // How a dropped Amazon Redshift role treats what depends on it; value 0
    // drops the dependants too.
    MiscRedshiftRoleDropType_PGSQL = 267,
    // The nodes of an open Redis cluster, one item per node with its object.
    MiscClusterServerNodeInfo_REDIS = 536,
    // The operators a condition of a data source's join may compare with.
    MiscChartsDataSourceJoinConditionCompareOperator = 644,
    // A dashboard's automatic refresh: the interval choices, each item's
    // value its TCMChartsIntervalRefreshType, and the units of a custom
    // interval, each item's value its TCMChartsIntervalRefreshTimeUnit.
    MiscChartsIntervalRefreshType = 647,
    MiscChartsIntervalRefreshTimeUnit = 648,
    // Foreign-key checks while deleting or emptying tables, each item's
    // value its TCMForeignKeyChecksType.
    MiscForeignKeyChecksType = 651,
    // Because this value is itself an ordinal, the count is 702. A check against the count lets it
    // pass, so a caller that looks up a list has to exclude it separately.
    MiscUnknown = 701,
};
inline constexpr std::uint32_t TCMMiscInfoCount = 702;

enum TCMModelWorkspaceModelModelingMethodType : std::uint32_t {
    ModelWorkspaceModelModelingMethodTypeRelational = 0,
    ModelWorkspaceModelModelingMethodTypeDimensional,
    ModelWorkspaceModelModelingMethodTypeDataVault,
};
inline constexpr std::uint32_t TCMModelWorkspaceModelModelingMethodTypeCount = 3;

// The data-vault role of a table is meaningful in a model that uses the data-vault method, and the
// dimensional role that follows in one that uses the dimensional method. In a relational model
// both stay at zero, which is unknown and not an error.
enum TCMModelWorkspaceModelTableDataVaultComponentType : std::uint32_t {
    ModelWorkspaceModelTableDataVaultComponentTypeUnknown = 0,
    ModelWorkspaceModelTableDataVaultComponentTypeHub,
    ModelWorkspaceModelTableDataVaultComponentTypeLink,
    ModelWorkspaceModelTableDataVaultComponentTypeSatellite,
    ModelWorkspaceModelTableDataVaultComponentTypeBridge,
    ModelWorkspaceModelTableDataVaultComponentTypePointInTime,
    ModelWorkspaceModelTableDataVaultComponentTypeReference,
};
inline constexpr std::uint32_t TCMModelWorkspaceModelTableDataVaultComponentTypeCount = 7;

enum TCMModelWorkspaceModelTableDimensionalRoleType : std::uint32_t {
    ModelWorkspaceModelTableDimensionalRoleTypeUnknown = 0,
    ModelWorkspaceModelTableDimensionalRoleTypeDimension,
    ModelWorkspaceModelTableDimensionalRoleTypeFact,
    ModelWorkspaceModelTableDimensionalRoleTypeOutrigger,
};
inline constexpr std::uint32_t TCMModelWorkspaceModelTableDimensionalRoleTypeCount = 4;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMZwsEmailLanguage : std::uint32_t {
    // The order differs from TCMCloudLanguage after English: Japanese is 1 here and 3 there. The
    // two counts are equal, so a range check does not notice a value that comes from the other
    // type.
    ZwsEmailLanguageEnglish = 0,
    ZwsEmailLanguageJapanese,
    ZwsEmailLanguageTraditionalChinese,
    ZwsEmailLanguageThai = 12,
};
inline constexpr std::uint32_t TCMZwsEmailLanguageCount = 13;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMObjectDesignControlServiceKey : std::uint32_t {
    ObjectDesignControlServiceKeyCatalogDesignSnowflake_General = 0,
    ObjectDesignControlServiceKeyCatalogDesignSnowflake_Advanced,
    ObjectDesignControlServiceKeyFunctionDesignSnowflake_Advanced,
    ObjectDesignControlServiceKeyMaterializedViewLogDesignDameng_General = 38,
};
inline constexpr std::uint32_t TCMObjectDesignControlServiceKeyCount = 39;

enum TCMOracleStatus : std::uint32_t {
    OracleStatusValid = 0,
    OracleStatusInvalid,
    OracleStatusNotAvailable,
};
inline constexpr std::uint32_t TCMOracleStatusCount = 3;

// Yes is 1 and no is 2, so neither a cast from a C++ Boolean nor a test for non-zero works: false
// would become Default, and no would count as true. Compare by name. The SQL Server and SQLite
// types use the same three values.
enum TCMOracleTriStateBool : std::uint32_t {
    OracleTriStateBoolDefault = 0,
    OracleTriStateBoolYes,
    OracleTriStateBoolNo,
};
inline constexpr std::uint32_t TCMOracleTriStateBoolCount = 3;

enum TCMProjectionType : std::uint32_t {
    ProjectionTypeInclude = 0,
    ProjectionTypeExclude,
};
inline constexpr std::uint32_t TCMProjectionTypeCount = 2;

enum TCMReadPreference_MONGODB : std::uint32_t {
    ReadPreferencePrimary_MONGODB = 0,
    ReadPreferencePrimaryPreferred_MONGODB,
    ReadPreferenceSecondary_MONGODB,
    ReadPreferenceSecondaryPreferred_MONGODB,
    ReadPreferenceNearest_MONGODB,
};
inline constexpr std::uint32_t TCMReadPreference_MONGODBCount = 5;

// A pattern and a plain channel need different subscribe commands in Redis, and a shard channel a
// third, which is why the kind is kept beside the name. It cannot be deduced from the text, since
// a plain channel name may contain an asterisk.
enum TCMRedisPubSubChannelType : std::uint32_t {
    RedisPubSubChannelTypeNone = 0,
    RedisPubSubChannelTypeChannel,
    RedisPubSubChannelTypeChannelPattern,
    RedisPubSubChannelTypeShardChannel,
};
inline constexpr std::uint32_t TCMRedisPubSubChannelTypeCount = 4;

enum TCMSQLServerTriStateBool : std::uint32_t {
    SQLServerTriStateBoolDefault = 0,
    SQLServerTriStateBoolYes,
    SQLServerTriStateBoolNo,
};
inline constexpr std::uint32_t TCMSQLServerTriStateBoolCount = 3;

enum TCMSQLiteTriStateBool : std::uint32_t {
    SQLiteTriStateBoolDefault = 0,
    SQLiteTriStateBoolYes,
    SQLiteTriStateBoolNo,
};
inline constexpr std::uint32_t TCMSQLiteTriStateBoolCount = 3;

// Password is zero and therefore the method of a cleared tunnel description. The third value needs
// both secrets, so code that asks for a password has to test for two of the three values.
enum TCMSSHAuthMethod : std::uint32_t {
    SSHAuthMethodPassword = 0,
    SSHAuthMethodPublicKey,
    SSHAuthMethodPasswordAndPublicKey,
};
inline constexpr std::uint32_t TCMSSHAuthMethodCount = 3;

// Success is zero, and an existing object is reported separately from other failures, which allows
// asking about replacing it. Cancelled is not a failure either. The bare names Success, Fail and
// Cancelled belong to the whole namespace, so no other enumeration here can use them.
enum TCMSaveInRemoteResult : std::uint32_t {
    Success = 0,
    FailObjectExist,
    Fail,
    Cancelled,
};
inline constexpr std::uint32_t TCMSaveInRemoteResultCount = 4;

enum TCMServerAuthenticationMode_REDIS : std::uint32_t {
    ServerAuthenticationModeNone_REDIS = 0,
    ServerAuthenticationModePassword_REDIS,
    ServerAuthenticationModeUsernamePassword_REDIS,
};
inline constexpr std::uint32_t TCMServerAuthenticationMode_REDISCount = 3;

enum TCMServerDatabaseListingMethod_MYSQL : std::uint32_t {
    ServerDatabaseListingMethodDefault_MYSQL = 0,
    ServerDatabaseListingMethodShowDatabasesStatement_MYSQL,
    ServerDatabaseListingMethodInformationSchema_MYSQL,
};
inline constexpr std::uint32_t TCMServerDatabaseListingMethod_MYSQLCount = 3;

enum TCMServerSettingsMemberStatus : std::uint32_t {
    ServerSettingsMemberStatusUnknown = 0,
    ServerSettingsMemberStatusOnline,
    ServerSettingsMemberStatusOffline,
};
inline constexpr std::uint32_t TCMServerSettingsMemberStatusCount = 3;

// The first eighteen numbers, up to the service provider at 17, are the same in the settings lists
// of MONGODB, MSSQL, ORA and REDIS. After that they part: the host name is 29 here, 18 for MSSQL
// and ORA, and 20 for REDIS. Generic code may use the common part only and must choose the
// engine's own list for the rest.
enum TCMServerSettingsProperty_MONGODB : std::uint32_t {
    ServerSettingsName_MONGODB = 0,
    ServerSettingsOldName_MONGODB,
    ServerSettingsDisplayName_MONGODB,
    ServerSettingsSessionLimit_MONGODB,
    ServerSettingsInitialSessionQueries_MONGODB,
    ServerSettingsIsCloudObject_MONGODB,
    ServerSettingsCloudCreatedUser_MONGODB,
    ServerSettingsCloudModifiedUser_MONGODB,
    ServerSettingsCloudModifiedUserUUID_MONGODB,
    ServerSettingsCloudCreatedUnixTimestamp_MONGODB,
    ServerSettingsCloudModifiedUnixTimestamp_MONGODB,
    ServerSettingsCloudFileSizeInByte_MONGODB,
    ServerSettingsCloudCommitUUID_MONGODB,
    ServerSettingsCloudObjectUUID_MONGODB,
    ServerSettingsCloudChecksum_MONGODB,
    ServerSettingsCloudExistInServer_MONGODB,
    ServerSettingsCloudSyncStatus_MONGODB,
    ServerSettingsServiceProvider_MONGODB,
    ServerSettingsAuthMechanism_MONGODB,
    ServerSettingsAuthSource_MONGODB,
    ServerSettingsAuthKerberosPrincipal_MONGODB,
    ServerSettingsUseAuthKerberosCanonicalizeHostName_MONGODB,
    ServerSettingsAuthKerberosServiceName_MONGODB,
    ServerSettingsAuthX509SubjectName_MONGODB,
    ServerSettingsConnMethod_MONGODB,
    ServerSettingsRetryReads_MONGODB,
    ServerSettingsRetryWrites_MONGODB,
    ServerSettingsReadPreference_MONGODB,
    ServerSettingsReplicaSetName_MONGODB,
    ServerSettingsHostname_MONGODB,
    ServerSettingsUseSRVRecord_MONGODB,
    ServerSettingsPort_MONGODB,
    ServerSettingsMemberList_MONGODB,
    ServerSettingsUsername_MONGODB,
    ServerSettingsPassword_MONGODB,
    ServerSettingsSavePassword_MONGODB,
    ServerSettingsIsAutoConnect_MONGODB,
    ServerSettingsUseKeepAlive_MONGODB,
    ServerSettingsKeepAliveInterval_MONGODB,
    // Each of the three timeouts has a switch directly before its value, and the value is in
    // milliseconds by its name. Writing the value without the switch leaves it unused. The SQL
    // Server list names its timeouts in seconds, so a number copied from one to the other is off
    // by a factor of 1000.
    ServerSettingsUseServerSelectionTimeout_MONGODB,
    ServerSettingsServerSelectionTimeoutMS_MONGODB,
    ServerSettingsUseConnectionTimeout_MONGODB,
    ServerSettingsConnectionTimeoutMS_MONGODB,
    ServerSettingsUseSocketTimeout_MONGODB,
    ServerSettingsSocketTimeoutMS_MONGODB,
    ServerSettingsUseCustomDbList_MONGODB,
    ServerSettingsCustomDbList_MONGODB,
    ServerSettingsUseSSH_MONGODB,
    ServerSettingsSSHTunnel_MONGODB,
    ServerSettingsUseSSL_MONGODB,
    ServerSettingsSSL_MONGODB,
    ServerSettingsConnectionParameters_MONGODB,
    ServerSettingsClientDriverVersion_MONGODB,
};
inline constexpr std::uint32_t TCMServerSettingsProperty_MONGODBCount = 53;

// From 18 on the numbers belong to SQL Server alone. Whether a port was given has its own property
// at 20, beside the port at 19, so a port number by itself does not say that the user chose it.
enum TCMServerSettingsProperty_MSSQL : std::uint32_t {
    ServerSettingsName_MSSQL = 0,
    ServerSettingsOldName_MSSQL,
    ServerSettingsDisplayName_MSSQL,
    ServerSettingsSessionLimit_MSSQL,
    ServerSettingsInitialSessionQueries_MSSQL,
    ServerSettingsIsCloudObject_MSSQL,
    ServerSettingsCloudCreatedUser_MSSQL,
    ServerSettingsCloudModifiedUser_MSSQL,
    ServerSettingsCloudModifiedUserUUID_MSSQL,
    ServerSettingsCloudCreatedUnixTimestamp_MSSQL,
    ServerSettingsCloudModifiedUnixTimestamp_MSSQL,
    ServerSettingsCloudFileSizeInByte_MSSQL,
    ServerSettingsCloudCommitUUID_MSSQL,
    ServerSettingsCloudObjectUUID_MSSQL,
    ServerSettingsCloudChecksum_MSSQL,
    ServerSettingsCloudExistInServer_MSSQL,
    ServerSettingsCloudSyncStatus_MSSQL,
    ServerSettingsServiceProvider_MSSQL,
    ServerSettingsHostname_MSSQL,
    ServerSettingsPort_MSSQL,
    ServerSettingsPortSpecified_MSSQL,
    ServerSettingsUsername_MSSQL,
    ServerSettingsPassword_MSSQL,
    ServerSettingsSavePassword_MSSQL,
    ServerSettingsIsAutoConnect_MSSQL,
    ServerSettingsAuthenticationType_MSSQL,
    ServerSettingsDomain_MSSQL,
    ServerSettingsInitialDatabase_MSSQL,
    ServerSettingsUseKeepAlive_MSSQL,
    ServerSettingsKeepAliveInterval_MSSQL,
    ServerSettingsUseConnectionTimeout_MSSQL,
    ServerSettingsConnectionTimeoutSeconds_MSSQL,
    ServerSettingsUseExecutionTimeout_MSSQL,
    ServerSettingsExecutionTimeoutSeconds_MSSQL,
    // Trusting the certificate and using encryption are two independent properties, 34 and 35.
    // This list has no separate SSL object as those of MONGODB and REDIS do, so a shared settings
    // page has to treat SQL Server differently.
    ServerSettingsTrustServerCertificate_MSSQL,
    ServerSettingsUseEncryption_MSSQL,
    ServerSettingsUseCustomDbList_MSSQL,
    ServerSettingsCustomDbList_MSSQL,
    ServerSettingsUseSSH_MSSQL,
    ServerSettingsSSHTunnel_MSSQL,
    ServerSettingsConnectionParameters_MSSQL,
    ServerSettingsNativeClientDriver_MSSQL,
};
inline constexpr std::uint32_t TCMServerSettingsProperty_MSSQLCount = 42;

// Host and port, 18 and 19, and the TNS name at 26 serve different connection modes; property 23
// decides which applies. Likewise 24 tells whether the name at 25 is a service name or a SID.
// Reading the name without its type can lead to a connect text of the wrong form.
enum TCMServerSettingsProperty_ORA : std::uint32_t {
    ServerSettingsName_ORA = 0,
    ServerSettingsOldName_ORA,
    ServerSettingsDisplayName_ORA,
    ServerSettingsSessionLimit_ORA,
    ServerSettingsInitialSessionQueries_ORA,
    ServerSettingsIsCloudObject_ORA,
    ServerSettingsCloudCreatedUser_ORA,
    ServerSettingsCloudModifiedUser_ORA,
    ServerSettingsCloudModifiedUserUUID_ORA,
    ServerSettingsCloudCreatedUnixTimestamp_ORA,
    ServerSettingsCloudModifiedUnixTimestamp_ORA,
    ServerSettingsCloudFileSizeInByte_ORA,
    ServerSettingsCloudCommitUUID_ORA,
    ServerSettingsCloudObjectUUID_ORA,
    ServerSettingsCloudChecksum_ORA,
    ServerSettingsCloudExistInServer_ORA,
    ServerSettingsCloudSyncStatus_ORA,
    ServerSettingsServiceProvider_ORA,
    ServerSettingsHostname_ORA,
    ServerSettingsPort_ORA,
    ServerSettingsUsername_ORA,
    ServerSettingsPassword_ORA,
    ServerSettingsSavePassword_ORA,
    ServerSettingsConnectionMode_ORA,
    ServerSettingsServiceNameType_ORA,
    ServerSettingsServiceName_ORA,
    ServerSettingsTNS_ORA,
    ServerSettingsConnectionRole_ORA,
    ServerSettingsUseKeepAlive_ORA,
    ServerSettingsKeepAliveInterval_ORA,
    ServerSettingsUseOSAuthentication_ORA,
    ServerSettingsIsAutoConnect_ORA,
    ServerSettingsUseCustomDbList_ORA,
    ServerSettingsCustomDbList_ORA,
    ServerSettingsClientCharsetID_ORA,
    ServerSettingsClientEncoding_ORA,
    ServerSettingsUseSSH_ORA,
    ServerSettingsSSHTunnel_ORA,
};
inline constexpr std::uint32_t TCMServerSettingsProperty_ORACount = 38;

// The user name is 23 and the password 24, after the authentication mode at 22. The mode decides
// which of them count, because Redis can ask for a password without a user name. SQL Server has
// the same two at 21 and 22.
enum TCMServerSettingsProperty_REDIS : std::uint32_t {
    ServerSettingsName_REDIS = 0,
    ServerSettingsOldName_REDIS,
    ServerSettingsDisplayName_REDIS,
    ServerSettingsSessionLimit_REDIS,
    ServerSettingsInitialSessionQueries_REDIS,
    ServerSettingsIsCloudObject_REDIS,
    ServerSettingsCloudCreatedUser_REDIS,
    ServerSettingsCloudModifiedUser_REDIS,
    ServerSettingsCloudModifiedUserUUID_REDIS,
    ServerSettingsCloudCreatedUnixTimestamp_REDIS,
    ServerSettingsCloudModifiedUnixTimestamp_REDIS,
    ServerSettingsCloudFileSizeInByte_REDIS,
    ServerSettingsCloudCommitUUID_REDIS,
    ServerSettingsCloudObjectUUID_REDIS,
    ServerSettingsCloudChecksum_REDIS,
    ServerSettingsCloudExistInServer_REDIS,
    ServerSettingsCloudSyncStatus_REDIS,
    ServerSettingsServiceProvider_REDIS,
    ServerSettingsType_REDIS,
    ServerSettingsRole_REDIS,
    ServerSettingsHostname_REDIS,
    ServerSettingsPort_REDIS,
    ServerSettingsAuthenticationMode_REDIS,
    ServerSettingsUsername_REDIS,
    ServerSettingsPassword_REDIS,
    ServerSettingsSavePassword_REDIS,
    ServerSettingsIsAutoConnect_REDIS,
    ServerSettingsUseKeepAlive_REDIS,
    ServerSettingsKeepAliveInterval_REDIS,
    ServerSettingsUseCustomDbList_REDIS,
    ServerSettingsCustomDbList_REDIS,
    ServerSettingsUseConnectionTimeout_REDIS,
    ServerSettingsConnectionTimeoutMS_REDIS,
    ServerSettingsUseSSH_REDIS,
    ServerSettingsSSHTunnel_REDIS,
    ServerSettingsUseSSL_REDIS,
    ServerSettingsSSL_REDIS,
    // The sentinels have credentials and SSL settings of their own, 37 to 46, separate from those
    // of the data server above. Copying the server's password here is not implied. The further
    // sentinels are kept in two lists, host names at 43 and ports at 44, which belong together
    // entry by entry.
    ServerSettingsSentinelAuthenticationMode_REDIS,
    ServerSettingsSentinelUsername_REDIS,
    ServerSettingsSentinelPassword_REDIS,
    ServerSettingsSentinelSavePassword_REDIS,
    ServerSettingsSentinelHostnameMain_REDIS,
    ServerSettingsSentinelPortMain_REDIS,
    ServerSettingsSentinelHostnames_REDIS,
    ServerSettingsSentinelPorts_REDIS,
    ServerSettingsSentinelUseSSL_REDIS,
    ServerSettingsSentinelSSL_REDIS,
    ServerSettingsSentinelMasterName_REDIS,
    ServerSettingsUseCompatibilityMode_REDIS,
    ServerSettingsCompatibility_REDIS,
};
inline constexpr std::uint32_t TCMServerSettingsProperty_REDISCount = 50;

enum TCMServerViewListingMethod_MYSQL : std::uint32_t {
    ServerViewListingMethodDefault_MYSQL = 0,
    ServerViewListingMethodShowFullTablesStatement_MYSQL,
    ServerViewListingMethodInformationSchema_MYSQL,
};
inline constexpr std::uint32_t TCMServerViewListingMethod_MYSQLCount = 3;

enum TCMServiceNameType_ORA : std::uint32_t {
    ServiceNameTypeServiceName_ORA = 0,
    ServiceNameTypeSID_ORA,
};
inline constexpr std::uint32_t TCMServiceNameType_ORACount = 2;

// The values match TCMChartsFieldSortType, but the names have a short prefix because bare words
// would collide in the shared namespace. Zero leaves the rows in the order the server sends them.
enum TCMTableColumnSortType : std::uint32_t {
    cstDefault = 0,
    cstAscending,
    cstDescending,
};
inline constexpr std::uint32_t TCMTableColumnSortTypeCount = 3;

// Hash, range and list are 2, 3 and 4 here, but in TCMTablePartitioningStrategy list is 1, range 2
// and hash 3. Distribution spreads a table over nodes and partitioning divides it into parts; a
// table may have both, and the numbers must not be exchanged.
enum TCMTableDistributedType : std::uint32_t {
    TableDistributedTypeNone = 0,
    TableDistributedTypeReplication,
    TableDistributedTypeHash,
    TableDistributedTypeRange,
    TableDistributedTypeList,
    TableDistributedTypeRoundRobin,
};
inline constexpr std::uint32_t TCMTableDistributedTypeCount = 6;

enum TCMTableDuration_SNOWFLAKE : std::uint32_t {
    TableDurationDefault_SNOWFLAKE = 0,
    TableDurationPermanent_SNOWFLAKE,
    TableDurationTransient_SNOWFLAKE,
    TableDurationTemporary_SNOWFLAKE,
};
inline constexpr std::uint32_t TCMTableDuration_SNOWFLAKECount = 4;

enum TCMTableFieldIdentityOrder_SNOWFLAKE : std::uint32_t {
    TableFieldIdentityOrderDefault_SNOWFLAKE = 0,
    TableFieldIdentityOrderOrder_SNOWFLAKE,
    TableFieldIdentityOrderNoOrder_SNOWFLAKE,
};
inline constexpr std::uint32_t TCMTableFieldIdentityOrder_SNOWFLAKECount = 3;

enum TCMTablePartitioningStrategy : std::uint32_t {
    TablePartitioningStrategyNone = 0,
    TablePartitioningStrategyList,
    TablePartitioningStrategyRange,
    TablePartitioningStrategyHash,
};
inline constexpr std::uint32_t TCMTablePartitioningStrategyCount = 4;

enum TCMTableSubtype_DAMENG : std::uint32_t {
    TableSubtypeNormal_DAMENG = 0,
    TableSubtypeHuge_DAMENG,
};
inline constexpr std::uint32_t TCMTableSubtype_DAMENGCount = 2;

enum TCMTableTimeseriesGranularity_MONGODB : std::uint32_t {
    TableTimeseriesGranularityDefault_MONGODB = 0,
    TableTimeseriesGranularitySeconds_MONGODB,
    TableTimeseriesGranularityMinutes_MONGODB,
    TableTimeseriesGranularityHours_MONGODB,
    TableTimeseriesGranularityCustom_MONGODB,
};
inline constexpr std::uint32_t TCMTableTimeseriesGranularity_MONGODBCount = 5;

enum TCMTableType_DAMENG : std::uint32_t {
    TableTypeNormal_DAMENG = 0,
    TableTypeExternal_DAMENG,
};
inline constexpr std::uint32_t TCMTableType_DAMENGCount = 2;

enum TCMTableType_ORA : std::uint32_t {
    TableTypeNormal_ORA = 0,
    TableTypeExternal_ORA,
    TableTypeIndexOrganized_ORA,
};
inline constexpr std::uint32_t TCMTableType_ORACount = 3;

// Has a value for views because PostgreSQL keeps tables and views in one catalog. Code that lists
// tables through this type has to filter out 3. It must also be translated, not added, when an
// object kind is wanted.
enum TCMTableType_PGSQL : std::uint32_t {
    TableTypeNormalTable_PGSQL = 0,
    TableTypeForeignTable_PGSQL,
    TableTypePartitionedTable_PGSQL,
    TableTypeView_PGSQL,
};
inline constexpr std::uint32_t TCMTableType_PGSQLCount = 4;

enum TCMTableValidatorType_MONGODB : std::uint32_t {
    TableValidatorTypeJSONSchema_MONGODB = 0,
    TableValidatorTypeQuery_MONGODB,
};
inline constexpr std::uint32_t TCMTableValidatorType_MONGODBCount = 2;

// Starts with unknown and select, so insert, update and delete are 2, 3 and 4. In
// TCMDatasetRowStatusFlag they are 1, 2 and 3. A history entry built from a row status by a cast
// would show an inserted row as a select.
enum TCMTableViewHistoryQueryType : std::uint32_t {
    hqtUnknown = 0,
    hqtSelect,
    hqtInsert,
    hqtUpdate,
    hqtDelete,
};
inline constexpr std::uint32_t TCMTableViewHistoryQueryTypeCount = 5;

// Success is 1 and zero means not known yet, the reverse of the assistant's connection test, where
// success is zero. The separate errors for SSH and HTTP tell that the tunnel failed before the
// database was reached.
enum TCMTestConnectionStatus : std::uint32_t {
    TestConnectionStatusUnknown = 0,
    TestConnectionStatusDatabaseSuccess,
    TestConnectionStatusDatabaseError,
    TestConnectionStatusSSHError,
    TestConnectionStatusHTTPError,
};
inline constexpr std::uint32_t TCMTestConnectionStatusCount = 5;

enum TCMTriggerDefinitionType_MSSQL : std::uint32_t {
    TriggerDefinitionTypeSQLStatements_MSSQL = 0,
    TriggerDefinitionTypeAssemblyMethod_MSSQL,
};
inline constexpr std::uint32_t TCMTriggerDefinitionType_MSSQLCount = 2;

enum TCMTriggerEdition_ORA : std::uint32_t {
    TriggerEditionNone_ORA = 0,
    TriggerEditionForward_ORA,
    TriggerEditionReverse_ORA,
};
inline constexpr std::uint32_t TCMTriggerEdition_ORACount = 3;

// Delete comes first, at 1, then insert and update. Neither the row status nor the history query
// type uses this order, so map events by name. One value holds one event, which suits SQLite,
// whose triggers react to a single event.
enum TCMTriggerEvent_SQLITE : std::uint32_t {
    TriggerEventNone_SQLITE = 0,
    TriggerEventDelete_SQLITE,
    TriggerEventInsert_SQLITE,
    TriggerEventUpdate_SQLITE,
};
inline constexpr std::uint32_t TCMTriggerEvent_SQLITECount = 4;

enum TCMTriggerExecuteAs_MSSQL : std::uint32_t {
    TriggerExecuteAsNone_MSSQL = 0,
    TriggerExecuteAsCaller_MSSQL,
    TriggerExecuteAsOwner_MSSQL,
    TriggerExecuteAsSelf_MSSQL,
    TriggerExecuteAsCustomUser_MSSQL,
};
inline constexpr std::uint32_t TCMTriggerExecuteAs_MSSQLCount = 5;

enum TCMTriggerFireTime_DAMENG : std::uint32_t {
    TriggerFireTimeNone_DAMENG = 0,
    TriggerFireTimeBefore_DAMENG,
    TriggerFireTimeAfter_DAMENG,
    TriggerFireTimeInsteadOf_DAMENG,
};
inline constexpr std::uint32_t TCMTriggerFireTime_DAMENGCount = 4;

enum TCMTriggerFireTime_ORA : std::uint32_t {
    TriggerFireTimeNone_ORA = 0,
    TriggerFireTimeBefore_ORA,
    TriggerFireTimeAfter_ORA,
    TriggerFireTimeInsteadOf_ORA,
};
inline constexpr std::uint32_t TCMTriggerFireTime_ORACount = 4;

// After is zero here, since SQL Server has no before trigger and no need for an empty value. In
// TCMTriggerFire_SQLITE after is 2 and instead of is 3, while here instead of is 1, which means
// before there.
enum TCMTriggerFire_MSSQL : std::uint32_t {
    TriggerFireAfter_MSSQL = 0,
    TriggerFireInsteadOf_MSSQL,
};
inline constexpr std::uint32_t TCMTriggerFire_MSSQLCount = 2;

enum TCMTriggerFire_SQLITE : std::uint32_t {
    TriggerFireNone_SQLITE = 0,
    TriggerFireBefore_SQLITE,
    TriggerFireAfter_SQLITE,
    TriggerFireInsteadOf_SQLITE,
};
inline constexpr std::uint32_t TCMTriggerFire_SQLITECount = 4;

enum TCMTriggerForEach_DAMENG : std::uint32_t {
    TriggerForEachNone_DAMENG = 0,
    TriggerForEachRow_DAMENG,
    TriggerForEachStatement_DAMENG,
};
inline constexpr std::uint32_t TCMTriggerForEach_DAMENGCount = 3;

enum TCMTriggerForEach_MARIADB : std::uint32_t {
    TriggerForEachDefault_MARIADB = 0,
    TriggerForEachRow_MARIADB,
    TriggerForEachStatement_MARIADB,
};
inline constexpr std::uint32_t TCMTriggerForEach_MARIADBCount = 3;

enum TCMTriggerForEach_ORA : std::uint32_t {
    TriggerForEachNone_ORA = 0,
    TriggerForEachRow_ORA,
    TriggerForEachStatement_ORA,
};
inline constexpr std::uint32_t TCMTriggerForEach_ORACount = 3;

enum TCMTriggerOrdering_DAMENG : std::uint32_t {
    TriggerOrderingNone_DAMENG = 0,
    TriggerOrderingPrecedes_DAMENG,
    TriggerOrderingFollows_DAMENG,
};
inline constexpr std::uint32_t TCMTriggerOrdering_DAMENGCount = 3;

enum TCMTriggerOrdering_ORA : std::uint32_t {
    TriggerOrderingNone_ORA = 0,
    TriggerOrderingPrecedes_ORA,
    TriggerOrderingFollows_ORA,
};
inline constexpr std::uint32_t TCMTriggerOrdering_ORACount = 3;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMTriggerProperty_DAMENG : std::uint32_t {
    // Old name and display name are 1 and 2 here but change places in the ORA list, where the
    // display name is 1 and the old name 2. The remaining similarity of the two engines makes this
    // easy to miss: reading 1 from the wrong list returns a plausible but different name.
    TriggerName_DAMENG = 0,
    TriggerOldName_DAMENG,
    TriggerDisplayName_DAMENG,
    TriggerTriggerEvent_DAMENG = 28,
};
inline constexpr std::uint32_t TCMTriggerProperty_DAMENGCount = 29;

// Only the values in use are named; the ordinals between them are reserved.
enum TCMTriggerProperty_ORA : std::uint32_t {
    // The display name precedes the old name in this list, unlike in those of DAMENG and SQLITE.
    // The trigger event is 33 here and 28 for DAMENG. Pass the number from the list that matches
    // the trigger's kind.
    TriggerName_ORA = 0,
    TriggerDisplayName_ORA,
    TriggerOldName_ORA,
    TriggerTriggerEvent_ORA = 33,
};
inline constexpr std::uint32_t TCMTriggerProperty_ORACount = 34;

// TriggerFire_SQLITE (6), TriggerEvent_SQLITE (7) and TriggerType_SQLITE (4) are property numbers,
// although they look like values. The values stored under them come from TCMTriggerFire_SQLITE,
// TCMTriggerEvent_SQLITE and TCMTriggerType_SQLITE; reading property 7 may thus return 1 for a
// delete.
enum TCMTriggerProperty_SQLITE : std::uint32_t {
    TriggerName_SQLITE = 0,
    TriggerOldName_SQLITE,
    TriggerDisplayName_SQLITE,
    TriggerVirtualGroup_SQLITE,
    TriggerType_SQLITE,
    TriggerObjectName_SQLITE,
    TriggerFire_SQLITE,
    TriggerEvent_SQLITE,
    TriggerCondition_SQLITE,
    TriggerColumns_SQLITE,
    TriggerDefinition_SQLITE,
    TriggerIsForEachRow_SQLITE,
};
inline constexpr std::uint32_t TCMTriggerProperty_SQLITECount = 12;

enum TCMTriggerType_DAMENG : std::uint32_t {
    TriggerTypeTable_DAMENG = 0,
    TriggerTypeView_DAMENG,
    TriggerTypeSchema_DAMENG,
    TriggerTypeDatabase_DAMENG,
};
inline constexpr std::uint32_t TCMTriggerType_DAMENGCount = 4;

enum TCMTriggerType_MSSQL : std::uint32_t {
    TriggerTypeTable_MSSQL = 0,
    TriggerTypeView_MSSQL,
};
inline constexpr std::uint32_t TCMTriggerType_MSSQLCount = 2;

enum TCMTriggerType_ORA : std::uint32_t {
    TriggerTypeTable_ORA = 0,
    TriggerTypeView_ORA,
    TriggerTypeSchema_ORA,
    TriggerTypeDatabase_ORA,
};
inline constexpr std::uint32_t TCMTriggerType_ORACount = 4;

// Zero is none, so a table is 1 and a view 2. For SQL Server, Oracle and DAMENG a table is 0 and a
// view 1, which makes a cast turn a view of those engines into a table here.
enum TCMTriggerType_SQLITE : std::uint32_t {
    TriggerTypeNone_SQLITE = 0,
    TriggerTypeTable_SQLITE,
    TriggerTypeView_SQLITE,
};
inline constexpr std::uint32_t TCMTriggerType_SQLITECount = 3;

enum TCMViewConstraintType_DAMENG : std::uint32_t {
    ViewConstraintTypeNone_DAMENG = 0,
    ViewConstraintTypeWithLocalCheckOption_DAMENG,
    ViewConstraintTypeWithCascadedCheckOption_DAMENG,
    ViewConstraintTypeWithReadOnly_DAMENG,
};
inline constexpr std::uint32_t TCMViewConstraintType_DAMENGCount = 4;

// Covers the constraint kinds of a view and of tables in one list, so a view editor uses only part
// of it. Read only is 6 here and 3 in the DAMENG type, and the check option is one value here but
// two there, local and cascaded.
enum TCMViewConstraintType_ORA : std::uint32_t {
    ViewConstraintTypeNone_ORA = 0,
    ViewConstraintTypeCheckConstraintOnTable_ORA,
    ViewConstraintTypePrimaryKey_ORA,
    ViewConstraintTypeUniqueKey_ORA,
    ViewConstraintTypeReferentialIntegrity_ORA,
    ViewConstraintTypeWithCheckOption_ORA,
    ViewConstraintTypeWithReadOnly_ORA,
    ViewConstraintTypeHashExpression_ORA,
    ViewConstraintTypeConstraintInvolvesREF_ORA,
    ViewConstraintTypeSupplementalLogging_ORA,
};
inline constexpr std::uint32_t TCMViewConstraintType_ORACount = 10;

// Older, shorter object-kind list.
// Only the leading values are named here; ordinals 6 to 339 are reserved.
enum TObjectType : std::uint32_t {
    // Zero is a server, and the numbers have nothing to do with TCMObjectType, where 3 is an
    // aggregate form and not a table. The short ot prefix is what distinguishes the two in code,
    // as both convert to an integer without a cast.
    otServer = 0,
    otServerSettings,
    otSchema,
    otTable,
    otTableField,
    otView,
};
inline constexpr std::uint32_t TObjectTypeCount = 340;
// ---------------------------------------------------------------------------
// Records passed by address.
//
// A byte string is the address of a zero-terminated UTF-8 text that the
// caller keeps alive for the duration of the call; an empty one is the
// address of a zero byte, never null. A Boolean is one byte (0 or 1).
// ---------------------------------------------------------------------------

// Parameters of the MiscCatalog option list.
struct STMiscCatalogParams {
    // Booleans in these records are one-byte integers and not bool, which fixes their size
    // independently of the compiler. Assign only 0 or 1: a masked expression such as flags & 4 has
    // to be compared with zero first, since it would otherwise store a 4.
    std::uint8_t shouldInsertDefaultItem;
    std::uint8_t showSystemItem;

    // The record has no constructor, so its fields are indeterminate until this runs. Call it
    // first and then change what differs; calling it later would discard the caller's choices. By
    // default system catalogs are listed and no default entry is added.
    void Init()
    {
        shouldInsertDefaultItem = 0;
        showSystemItem = 1;
    }
};
// The offsets are fixed because the core library does not see this declaration. Inserting or
// reordering a field stops the build here instead of shifting the values it reads. The checks also
// depend on the type staying free of virtual functions, which would put a hidden pointer in front
// of the first field.
static_assert(offsetof(STMiscCatalogParams, shouldInsertDefaultItem) == 0);
static_assert(offsetof(STMiscCatalogParams, showSystemItem) == 1);
static_assert(sizeof(STMiscCatalogParams) == 2);

// Parameters of the MiscSchema option list.
struct STMiscSchemaParams {
    // The text is borrowed: the record stores only its address. A pointer taken from a temporary
    // string dangles as soon as the statement ends, so keep the converted text in a named variable
    // until the call returns.
    const char* catalogName;
    std::uint8_t shouldInsertDefaultItem;
    std::uint8_t showSystemItem;
    std::uint8_t requireAdditionalSchemasForModel;
    std::uint8_t showEmptyDatabases;

    void Init()
    {
        // A string literal exists for the whole run of the program, so this address stays valid
        // however long the record lives, and it points to a zero byte as the rule for empty texts
        // demands. Null would break that rule.
        catalogName = "";
        shouldInsertDefaultItem = 0;
        showSystemItem = 1;
        requireAdditionalSchemasForModel = 0;
        showEmptyDatabases = 1;
    }
};
static_assert(offsetof(STMiscSchemaParams, catalogName) == 0);
static_assert(offsetof(STMiscSchemaParams, shouldInsertDefaultItem) == 8);
static_assert(offsetof(STMiscSchemaParams, showSystemItem) == 9);
static_assert(offsetof(STMiscSchemaParams, requireAdditionalSchemasForModel) == 10);
static_assert(offsetof(STMiscSchemaParams, showEmptyDatabases) == 11);
// The pointer takes bytes 0 to 7 and the four flags bytes 8 to 11; the remaining four are padding,
// because the size must be a multiple of the pointer's alignment. The flag at offset 8 also makes
// this a check for eight-byte pointers: a 32-bit build stops here.
static_assert(sizeof(STMiscSchemaParams) == 16);

// Parameters of the MiscTable option list. What flag16, value20, flag25 and
// flag26 mean is the core library's business; callers set them where they
// need to and otherwise keep the defaults.
struct STMiscTableParams {
    const char* catalogName;
    const char* schemaName;
    // Named after its offset, like the other fields called flag or value with a number. After this
    // byte come three bytes of padding, since the 32-bit field that follows must start at a
    // multiple of four, namely 20. Moving a flag into that gap would keep the size but break the
    // names and the checks.
    std::uint8_t flag16;
    std::int32_t value20;
    std::uint8_t showSystemItem;
    std::uint8_t flag25;
    std::uint8_t flag26;
};
static_assert(offsetof(STMiscTableParams, catalogName) == 0);
static_assert(offsetof(STMiscTableParams, schemaName) == 8);
static_assert(offsetof(STMiscTableParams, flag16) == 16);
static_assert(offsetof(STMiscTableParams, value20) == 20);
static_assert(offsetof(STMiscTableParams, showSystemItem) == 24);
static_assert(offsetof(STMiscTableParams, flag25) == 25);
static_assert(offsetof(STMiscTableParams, flag26) == 26);

// Works like the Init methods of the records above, as a free function. It sets each field of the
// record, so nothing is left over from an earlier request when a record is used again. The call
// has to come before the caller's own assignments.
inline void InitMiscTableParams(STMiscTableParams& params)
{
    params.catalogName = "";
    params.schemaName = "";
    params.flag16 = 0;
    // The one number in this record starts at -1 and not at 0, so zero would be an explicit value.
    // Clearing the record with memset instead of calling this function would therefore send a
    // different request, and would also leave null instead of empty texts.
    params.value20 = -1;
    params.showSystemItem = 1;
    params.flag25 = 0;
    params.flag26 = 0;
}

// Parameters of the MiscTableField option list.
struct STMiscTableFieldParams {
    const char* catalogName;
    const char* schemaName;
    // The third text moves the flags to 24 and 25, where the table record has showSystemItem and
    // another flag. The two records are not interchangeable, although both begin with catalog and
    // schema: passing a table record here would let the core library read its flags as the start
    // of an address.
    const char* tableName;
    std::uint8_t flag24;
    std::uint8_t flag25;
};
static_assert(offsetof(STMiscTableFieldParams, catalogName) == 0);
static_assert(offsetof(STMiscTableFieldParams, schemaName) == 8);
static_assert(offsetof(STMiscTableFieldParams, tableName) == 16);
static_assert(offsetof(STMiscTableFieldParams, flag24) == 24);
static_assert(offsetof(STMiscTableFieldParams, flag25) == 25);

// Leaves three empty texts, so the caller still has to name the table whose fields are wanted.
// Catalog may stay empty for engines without catalogs; it must then point to the empty text and
// not be null.
inline void InitMiscTableFieldParams(STMiscTableFieldParams& params)
{
    params.catalogName = "";
    params.schemaName = "";
    params.tableName = "";
    params.flag24 = 0;
    params.flag25 = 0;
}

// Parameters of the MiscView option list.
struct STMiscViewParams {
    const char* catalogName;
    const char* schemaName;
    std::uint8_t flag16;
    // System views are listed by default. The byte follows flag16 directly at 17, whereas in
    // STMiscTableParams the switch with the same name is at 24, so writing through a pointer to
    // the wrong record type would miss it.
    std::uint8_t showSystemItem;
};
static_assert(offsetof(STMiscViewParams, catalogName) == 0);
static_assert(offsetof(STMiscViewParams, schemaName) == 8);
static_assert(offsetof(STMiscViewParams, flag16) == 16);
static_assert(offsetof(STMiscViewParams, showSystemItem) == 17);

inline void InitMiscViewParams(STMiscViewParams& params)
{
    params.catalogName = "";
    params.schemaName = "";
    params.flag16 = 0;
    params.showSystemItem = 1;
}

// Parameters of the MiscViewField option list.
struct STMiscViewFieldParams {
    const char* catalogName;
    const char* schemaName;
    const char* viewName;
    // A single flag after three addresses ends at byte 25 and the record is padded to 32. Its
    // beginning is laid out like that of STMiscTableFieldParams, but that record has a second flag
    // at 25, which is padding here and holds no defined value.
    std::uint8_t flag24;
};
static_assert(offsetof(STMiscViewFieldParams, catalogName) == 0);
static_assert(offsetof(STMiscViewFieldParams, schemaName) == 8);
static_assert(offsetof(STMiscViewFieldParams, viewName) == 16);
static_assert(offsetof(STMiscViewFieldParams, flag24) == 24);

inline void InitMiscViewFieldParams(STMiscViewFieldParams& params)
{
    params.catalogName = "";
    params.schemaName = "";
    params.viewName = "";
    params.flag24 = 0;
}

// Parameters of the MiscMaterializedView option list; laid out like
// STMiscViewParams.
struct STMiscMaterializedViewParams {
    // A type of its own in spite of the equal layout, so that the compiler rejects a view record
    // handed to the initialiser for materialized views. If the layout of one changes, the other
    // does not have to follow, and each has its own checks.
    const char* catalogName;
    const char* schemaName;
    std::uint8_t flag16;
    std::uint8_t showSystemItem;
};
static_assert(offsetof(STMiscMaterializedViewParams, catalogName) == 0);
static_assert(offsetof(STMiscMaterializedViewParams, schemaName) == 8);
static_assert(offsetof(STMiscMaterializedViewParams, flag16) == 16);
static_assert(offsetof(STMiscMaterializedViewParams, showSystemItem) == 17);

// Sets the same defaults as InitMiscViewParams. A change to one of the two is not carried over to
// the other, so a new default for both has to be entered twice.
inline void InitMiscMaterializedViewParams(STMiscMaterializedViewParams& params)
{
    params.catalogName = "";
    params.schemaName = "";
    params.flag16 = 0;
    params.showSystemItem = 1;
}

// Parameters of the MiscMaterializedViewField option list; laid out like
// STMiscViewFieldParams.
struct STMiscMaterializedViewFieldParams {
    const char* catalogName;
    const char* schemaName;
    // Holds the name of the materialized view. The field is called viewName as in the view record,
    // which lets code that fills both look alike although the types are unrelated.
    const char* viewName;
    std::uint8_t flag24;
};
static_assert(offsetof(STMiscMaterializedViewFieldParams, catalogName) == 0);
static_assert(offsetof(STMiscMaterializedViewFieldParams, schemaName) == 8);
static_assert(offsetof(STMiscMaterializedViewFieldParams, viewName) == 16);
static_assert(offsetof(STMiscMaterializedViewFieldParams, flag24) == 24);

inline void InitMiscMaterializedViewFieldParams(STMiscMaterializedViewFieldParams& params)
{
    params.catalogName = "";
    params.schemaName = "";
    params.viewName = "";
    params.flag24 = 0;
}

// Parameters of the MiscTableViewColumnEnumValues option list: the ENUM or
// SET values of one column of a result set.
struct STMiscTableViewColumnEnumValuesParams {
    // An opaque address: this header does not say what it points to and the record does not own
    // it. The result set behind it must stay open while the list is being fetched. After it comes
    // a 32-bit index at 8, and the record is padded from 12 to 16 bytes.
    void* datasetHandle;
    std::int32_t columnIndex;
};
static_assert(offsetof(STMiscTableViewColumnEnumValuesParams, datasetHandle) == 0);
static_assert(offsetof(STMiscTableViewColumnEnumValuesParams, columnIndex) == 8);

inline void InitMiscTableViewColumnEnumValuesParams(STMiscTableViewColumnEnumValuesParams& params)
{
    params.datasetHandle = nullptr;
    // -1 cannot be mistaken for a column that was chosen, as 0 could. Both fields have to be set
    // before the list is requested, since the defaults name neither a dataset nor a column.
    params.columnIndex = -1;
}

// Parameters of the MiscServerTypeList option list. The meaning of the
// fields is the core library's.
struct STMiscServerTypeListParams {
    std::uint8_t flag0;
    std::uint8_t flag1;
    // Starts at 4, after two flags and two bytes of padding. This record has no addresses, so its
    // alignment is four and it occupies 16 bytes, with three unused after flag12.
    std::int32_t value4;
    std::int32_t value8;
    std::uint8_t flag12;
};
static_assert(offsetof(STMiscServerTypeListParams, flag0) == 0);
static_assert(offsetof(STMiscServerTypeListParams, flag1) == 1);
static_assert(offsetof(STMiscServerTypeListParams, value4) == 4);
static_assert(offsetof(STMiscServerTypeListParams, value8) == 8);
static_assert(offsetof(STMiscServerTypeListParams, flag12) == 12);

inline void InitMiscServerTypeListParams(STMiscServerTypeListParams& params)
{
    params.flag0 = 0;
    params.flag1 = 0;
    // The two numbers start at -1 and the three flags at 0, so clearing the record to zeros would
    // not give these defaults. Use this function also when only a flag is to be changed.
    params.value4 = -1;
    params.value8 = -1;
    params.flag12 = 0;
}

// Parameters of the filter option lists (MiscFilterCriteria_General and its kin).
struct STMiscFilterCriteriaParams {
    std::uint8_t flag0;
    std::uint8_t flag1;
};
static_assert(offsetof(STMiscFilterCriteriaParams, flag0) == 0);
static_assert(offsetof(STMiscFilterCriteriaParams, flag1) == 1);

inline void InitMiscFilterCriteriaParams(STMiscFilterCriteriaParams& params)
{
    // The exception among the unnamed flags: this one starts at 1, while those in the other
    // records start at 0. A record that is brace-initialised instead of passing through this
    // function would therefore differ in this byte.
    params.flag0 = 1;
    params.flag1 = 0;
}

// Parameters of the AI-assistant request-suggestion option lists; the core
// library offers different suggestions for new and for existing objects.
struct STMiscAIAssistantQueryRequestSuggestionParams {
    // A one-byte record passed by address like the others, which leaves the call the same for
    // lists with few and with many parameters. Set it to 1 for a new object; after initialising,
    // it stands for an existing one.
    std::uint8_t IsNewForm;
};
static_assert(offsetof(STMiscAIAssistantQueryRequestSuggestionParams, IsNewForm) == 0);

inline void InitMiscAIAssistantQueryRequestSuggestionParams(STMiscAIAssistantQueryRequestSuggestionParams& params)
{
    params.IsNewForm = 0;
}

// Search or replace in a result set. The program fills the request, the core
// library writes the answer back into the same record. Positions are byte
// positions in the UTF-8 text of a cell.
struct STSearchDatasetInfo {
    const char* searchStr;
    const char* replaceStr;
    std::uint8_t isSearchNext;
    // Four bytes wide and aligned to 20, which leaves bytes 17 to 19 unused after isSearchNext.
    // The enumeration's fixed 32-bit base is what guarantees the width; without it the compiler
    // could choose another one and the checks below would fail.
    TCMSearchDatasetOption searchOption;
    std::uint8_t isCaseSensitive;
    std::uint8_t needMatchedCount;
    const char* currentColumnName;
    std::int32_t currentRowIndex;
    // Counted in bytes and not in characters. In the text "café au", the word "au" starts at
    // character 5 but at byte 6, because é takes two bytes in UTF-8. Qt strings count UTF-16
    // units, so convert in both directions, or the selection shifts after the first non-ASCII
    // character.
    std::int64_t selectStartInByte;
    std::int64_t selectLengthInByte;
    std::int64_t matchedCount;
    std::int64_t replacedCount;
    // Init does not touch this address, so in a newly declared record it is indeterminate, and the
    // caller must assign it before the call even when no column is hidden. The record does not own
    // the list and does not free it.
    void* hiddenColumnNameList;

    // Leaves hiddenColumnNameList alone: the caller owns that list and sets it
    // per request.
    void Init()
    {
        searchStr = "";
        replaceStr = "";
        isSearchNext = 1;
        searchOption = sdoData;
        isCaseSensitive = 1;
        needMatchedCount = 0;
        currentColumnName = "";
        // Row and start position begin at -1 and the length at 0, which together describe no
        // current cell and no selection. Zero would name a real row and a real byte position, so
        // the two states stay distinguishable.
        currentRowIndex = -1;
        selectStartInByte = -1;
        selectLengthInByte = 0;
        matchedCount = 0;
        replacedCount = 0;
    }
};
static_assert(offsetof(STSearchDatasetInfo, searchStr) == 0);
static_assert(offsetof(STSearchDatasetInfo, replaceStr) == 8);
static_assert(offsetof(STSearchDatasetInfo, isSearchNext) == 16);
static_assert(offsetof(STSearchDatasetInfo, searchOption) == 20);
static_assert(offsetof(STSearchDatasetInfo, isCaseSensitive) == 24);
static_assert(offsetof(STSearchDatasetInfo, needMatchedCount) == 25);
// Shows the second gap of the record: the two flags end at 25, and the next address needs a
// multiple of eight, which is 32. The row index at 40 is followed by another gap of four bytes
// before the first 64-bit position at 48.
static_assert(offsetof(STSearchDatasetInfo, currentColumnName) == 32);
static_assert(offsetof(STSearchDatasetInfo, currentRowIndex) == 40);
static_assert(offsetof(STSearchDatasetInfo, selectStartInByte) == 48);
static_assert(offsetof(STSearchDatasetInfo, selectLengthInByte) == 56);
static_assert(offsetof(STSearchDatasetInfo, matchedCount) == 64);
static_assert(offsetof(STSearchDatasetInfo, replacedCount) == 72);
static_assert(offsetof(STSearchDatasetInfo, hiddenColumnNameList) == 80);
static_assert(sizeof(STSearchDatasetInfo) == 88);

// Handed by the core library to the password prompt.
struct STAskPasswordDialogGeneralInfo {
    // Followed by four bytes of padding, so the first title starts at 8. The record has no
    // initialiser because the core library fills it; the prompt reads it and must not keep the
    // text addresses after it has closed unless it copies the texts.
    TCMAskPasswordDialogType dialogType;
    const char* dialogTitle;
    const char* dialogTopMessage;
    const char* dialogBottomMessage;
    std::uint64_t savePasswords; // opaque to this header; the prompt reads it
    // Decides whether the user name field can be edited. It is the last field, at 40, and seven
    // bytes of padding bring the record to 48, which matters to code that would step through
    // several records by size.
    std::uint8_t allowUsernameInput;
};
static_assert(offsetof(STAskPasswordDialogGeneralInfo, dialogType) == 0);
static_assert(offsetof(STAskPasswordDialogGeneralInfo, dialogTitle) == 8);
static_assert(offsetof(STAskPasswordDialogGeneralInfo, dialogTopMessage) == 16);
static_assert(offsetof(STAskPasswordDialogGeneralInfo, dialogBottomMessage) == 24);
static_assert(offsetof(STAskPasswordDialogGeneralInfo, savePasswords) == 32);
static_assert(offsetof(STAskPasswordDialogGeneralInfo, allowUsernameInput) == 40);
static_assert(sizeof(STAskPasswordDialogGeneralInfo) == 48);

// Every value buffer of a password request that the prompt writes into
// (user name, password, key, passphrase, new password, plain input) holds
// this many bytes, its terminating zero included. The record carries no
// capacity of its own, so the core library always allocates this much and
// the prompt never writes more: a longer typed value is cut on a UTF-8
// character boundary.
inline constexpr std::size_t AskPasswordValueCapacity = 1024;

// One input group of the password prompt.
struct STAskPasswordDialogPasswordInfo {
    // After this ordinal and four bytes of padding come seven pairs of title and value, 16 bytes
    // each: 8 + 7 * 16 = 120. Which pairs belong to a request depends on this login type, so the
    // others should not be shown merely because the record has room for them.
    TCMAskPasswordLoginType loginType;
    const char* hostTitle;
    // The one value the prompt does not write into, as it is missing from the list of written
    // buffers. It is there to show which host the question concerns, so the capacity above does
    // not apply to it.
    const char* hostValue;
    const char* usernameTitle;
    const char* usernameValue;
    const char* passwordTitle;
    // Declared const although the prompt writes the typed text through it, which takes a cast on
    // the writing side. The memory behind it therefore has to be a real writable buffer of
    // AskPasswordValueCapacity bytes; a string literal would make that write undefined. The other
    // written values work the same way.
    const char* passwordValue;
    const char* keyTitle;
    const char* keyValue;
    const char* passphraseTitle;
    const char* passphraseValue;
    const char* newPasswordTitle;
    // Needed when a password is changed: the current one and the new one are two separate buffers.
    // Both receive at most the common capacity, so a long new password is cut by the same rule as
    // the old one.
    const char* newPasswordValue;
    const char* normalInputTitle;
    const char* normalInputValue;
};
static_assert(offsetof(STAskPasswordDialogPasswordInfo, loginType) == 0);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, hostTitle) == 8);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, hostValue) == 16);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, usernameTitle) == 24);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, usernameValue) == 32);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, passwordTitle) == 40);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, passwordValue) == 48);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, keyTitle) == 56);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, keyValue) == 64);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, passphraseTitle) == 72);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, passphraseValue) == 80);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, newPasswordTitle) == 88);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, newPasswordValue) == 96);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, normalInputTitle) == 104);
static_assert(offsetof(STAskPasswordDialogPasswordInfo, normalInputValue) == 112);
static_assert(sizeof(STAskPasswordDialogPasswordInfo) == 120);

// ---------------------------------------------------------------------------
// Plain-value records without program-side strings or lists.
// ---------------------------------------------------------------------------

// How a model-workspace ER diagram is brought in line with its schema.
struct STModelWorkspaceERDiagramSyncInfo {
    // The record has no initialiser and no checked offsets. Declare it with empty braces to get
    // both switches off, or assign both; otherwise an unset byte may ask for a refresh or a
    // regeneration by chance.
    std::uint8_t forceRefresh;
    std::uint8_t forceRegenerate;
};

// Filter of the chart list of a dashboard. chartType is the core library's
// chart-type number, passed on unchanged.
struct STChartsDashboardChartListFilterInfo {
    TCMChartsDashboardChartKind chartKind;
    // While this is set, the name that follows is not needed to choose charts. Zero-filling the
    // record therefore does not give "no filter": the chart kind would be all, but this switch
    // would be off and the data source name null. Set it explicitly for an unfiltered list.
    std::uint8_t isAllDataSource;
    const char* dataSourceName;
    // A signed number between two enumerations. Its values have no names in this header, so do not
    // test it against ChartsDashboardChartKind values, which tell whether a chart is used and not
    // what type it is.
    std::int32_t chartType;
    TCMChartsDashboardSortType sortType;
};

// ---- Time structure of the chart field range dialog: made and freed by
// libkor (chartsWorkspaceFormObtainNewSTChartsTimeStructure, ...Free...).
// The program reads and writes month, year and quarter only.
struct STChartsTimeStructure {
    std::int32_t second;
    std::int32_t minute;
    std::int32_t hour;
    std::int32_t day;         // 1 to 31
    // Numbered as in the ISO calendar. The C library counts weekdays from Sunday as 0, so a value
    // from a tm structure needs a conversion: its Sunday (0) becomes 7, and the other six stay as
    // they are.
    std::int32_t dayOfWeek;   // 1 Monday to 7 Sunday
    std::int32_t dayOfYear;   // 1 to 366
    // The ISO week does not follow the calendar year at its edges: the first days of January can
    // belong to week 52 or 53 of the year before, and the last days of December to week 1.
    // Combining this field with the year alone can therefore name the wrong week.
    std::int32_t week;        // ISO week, 1 to 53
    std::int32_t millisecond;
    // Stands after the milliseconds and not beside the day, and is unsigned like the quarter,
    // while the year is signed. It counts from 1, unlike the month of the C library's tm
    // structure, so January is 1 here and 0 there.
    std::uint32_t month;      // 1 to 12
    std::int32_t year;
    std::int32_t reserved;
    // Nothing in the record derives this from the month. When both are written they should agree:
    // month 5 belongs to quarter 2, which (month - 1) / 3 + 1 gives as 4 / 3 + 1 with integer
    // division.
    std::uint32_t quarter;    // 1 to 4
};
// Checks only the three fields the program uses, and the size. The twelve fields are four bytes
// each, so the month as the ninth lies at 32, the year at 36 and the quarter at 44. The size
// matters because libkor allocates the record, and the program must not see it as larger.
static_assert(offsetof(STChartsTimeStructure, month) == 32 && offsetof(STChartsTimeStructure, year) == 36 &&
              offsetof(STChartsTimeStructure, quarter) == 44 && sizeof(STChartsTimeStructure) == 48);

// The user info of "JumpOpenFormForObject": 56 bytes. The program reads the
// jump, the object, the no-fallback flag and the follow-up information; the
// other fields are copied unread.
struct STJumpRecord {
    // Check this before using the object handle that follows. The member initialisers make a newly
    // declared record empty, so it names neither a jump nor an object until it is filled.
    void *jump = nullptr;         // non-zero: the object handle may be used
    void *object = nullptr;       // the object to open; none for a file
    // The reserved fields are named after their offsets and have to be copied along when a record
    // is passed on, although their content is not interpreted here. They also keep the later
    // fields in place: without this one and the next two, the fallback switch would not lie at 28.
    std::uint8_t reserved16 = 0;
    std::int32_t reserved20 = 0;
    std::int32_t reserved24 = 0;
    std::uint8_t noObjectFallback = 0; // set: an auto-save without path opens nothing
    std::int32_t reserved32 = 0;
    // The address can point to one of two different kinds of object, so the kind has to be checked
    // before properties are read, because the same property number may mean something else in the
    // other. Null means that there is nothing to do after opening.
    void *followUpInfo = nullptr; // AutoSaveJumpFollowUpInfo, ProfileJumpFollowUpInfo or none
    void *reserved48 = nullptr;
};
// The offsets hold for eight-byte pointers. The first half of the condition makes the check pass
// on platforms with another pointer size, where the layout is necessarily different, instead of
// stopping the build there.
static_assert(sizeof(void *) != 8 ||
              (sizeof(STJumpRecord) == 56 && offsetof(STJumpRecord, object) == 8 &&
               offsetof(STJumpRecord, noObjectFallback) == 28 && offsetof(STJumpRecord, followUpInfo) == 40));

// --- F: data-source designer notification records ---
// User information of "ChartsObjectValidityChanged" when the change concerns
// criteria: the kind of the affected objects (3 filter, 4 sort,
// 5 projection; other kinds carry no criteria), the affected objects, and the
// names of the affected fields as zero-terminated UTF-8. The arrays live as
// long as the notification is being delivered.
struct STChartsObjectValidityChangedInfo {
    // Test this before touching the arrays. With a kind other than 3, 4 or 5 the change does not
    // concern criteria. These numbers belong to this notification alone and are not ordinals of
    // TCMObjectType, whose values 3, 4 and 5 mean something else.
    std::int32_t objectKind;
    std::int32_t objectCount;
    // Neither the array nor its entries may be changed through this record. It has objectCount
    // entries, so a count of zero means no access at all. A handler that works later has to copy
    // the handles out first, because the array is gone once the notification has been delivered.
    void *const *objects;
    const char *const *fieldNames;
    // Counts fieldNames separately from objectCount, so the two arrays are not parallel: entry i
    // of the names does not belong to entry i of the objects. Loop over each array with its own
    // count, and copy the texts if they are needed after the handler returns.
    std::int32_t fieldNameCount;
};

} // namespace libkorInterface
