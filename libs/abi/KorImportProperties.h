// The property numbers of the import form service's objects: the import
// settings, its sources, their formats, the table and field mappings, the
// progress of a run and the wizard's form record. libkor and the program
// read and write these objects by these numbers.
#pragma once

#include <cstdint>

namespace korimport {

// The wizard's form record (form object of an import form service).
namespace FormProp {
enum : std::int32_t {
    Import = 0,
    ProgressInfo = 1,
    PropertyScrollBox = 2,
    CustomFieldFormatPropertyScrollBox = 3,
    // Support flags, Booleans 4 to 48.
    IsSupportImportType = 4,
    IsSupportImportFrom,
    IsSupportEncoding,
    IsSupportTableSelection,
    IsSupportTableQuery,
    IsSupportDatabaseSecurity,
    IsSupportDelimited,
    IsSupportRecordDelimiter,
    IsSupportFieldDelimiter,
    IsSupportFieldDelimiterSymbol,
    IsSupportTextQualifier,
    IsSupportFixedWidth,
    IsSupportContentBreaking,
    IsSupportTagIdentifier,
    IsSupportIncludeTagAttributesAsTableField,
    IsSupportFieldNameRow,
    IsSupportFirstDataRow,
    IsSupportLastDataRow,
    IsSupportDateOrder,
    IsSupportDateDelimiter,
    IsSupportYearDelimiter,
    IsSupportTimeDelimiter,
    IsSupportDecimalSymbol,
    IsSupportDateTimeOrder,
    IsSupportBinaryDataEncoding,
    IsSupportTableMapping,
    IsSupportFieldMapping,
    IsSupportConditionalQuery,
    IsSupportImportModeAppend,
    IsSupportImportModeUpdate,
    IsSupportImportModeAppendUpdate,
    IsSupportImportModeAppendNoUpdate,
    IsSupportImportModeDelete,
    IsSupportImportModeCopy,
    IsSupportRunMultipleQueriesInEachExecution,
    IsSupportUseEmptyStringAsNull,
    IsSupportIgnoreForeignKeyConstraint,
    IsSupportContinueOnError,
    IsSupportIncludeUniqueIndexAndForeignKey,
    IsSupportCreateAutoIncrementFields,
    IsSupportImportDeletedRecords,
    IsSupportFileLinking,
    IsSupportUpdateImportMode,
    IsSupportShowPreview,
    IsSupportSimpleProgressLog = 48,
};
} // namespace FormProp

// The import settings (TCMImportProperty).
namespace ImportProp {
enum : std::int32_t {
    CloudInstanceName = 0,
    CloudProjectName,
    CloudProjectOwnerUserID,
    ServerName,
    CatalogName,
    SchemaName,
    Profile,
    ImportType,
    SourceFiles,
    SourceFileBookmarks,
    ImportSources,
    CurrentSource,
    CurrentTableMapping,
    CurrentCustomFormatField,
    Encoding,
    AccessSystemDBFile,
    AccessDBPassword,
    AccessLogonName,
    AccessLogonPassword,
    TableMappings,
    FieldSeparationType,
    RecordDelimiter,
    FieldDelimiter,
    FieldDelimiterSymbol,
    TextQualifier,
    BreakLines,
    SampleTextData,
    PossibleJsonTags,
    JsonTagIdentifierObj,
    PossibleXMLTags,
    XMLTagIdentifier,
    IncludeTagAttributesAsTableField,
    FieldNameRow,
    FirstDataRow,
    LastDataRow,
    DateOrder,
    DateDelimiter,
    YearDelimiter,
    UseYearDelimiter,
    TimeDelimiter,
    DecimalSymbol,
    DateTimeOrder,
    BinaryDataEncoding,
    ThousandSeparator,
    FourDigitYears,
    ImportMode,
    RunMultipleQueriesInEachExecution,
    UseMultipleQueriesEachExecutionMaxStatementSize,
    MultipleQueriesEachExecutionMaxStatementSize,
    UseEmptyStringAsNull,
    IgnoreForeignKeyConstraint,
    ContinueOnError,
    IncludeUniqueIndexAndForeignKey,
    CreateAutoIncrementField,
    ImportDeletedRecords,
    MaxQueryCount,
    IsDetectDataTypes,
    BatchReadBufferSize,
    WriteLogToFile,
    WriteLogToHistoryLogCenter,
    AlwaysDropAndCreateTables,
    FetchTablesAfterImport,
    FindTableMappingByOrder,
    IsChartsWorkspaceImportFile,
    Extension,
    Filter,
    FieldMappings,
    ConditionalQuery = 67,
};
} // namespace ImportProp

// One source (a file or an ODBC connection).
namespace SourceProp {
enum : std::int32_t {
    Path = 0,
    // The source's format settings (one ImportSourceDataFormatting object).
    Formattings = 3,
    Tables = 4,
    Queries = 5,
    FilePreview = 6,
    FileType = 7,
    ErrorText = 8,
    // The password of an ODBC source, kept out of its connection text
    // (Path) and stored encrypted.
    Credential = 9,
    // The private copy of a source added by web address, read in its place
    // and removed with the source.
    LocalCopy = 10,
};
} // namespace SourceProp

// A query of a source (ImportSourceQuery).
namespace QueryProp {
enum : std::int32_t { Name = 0, Query = 1 };
}

// The format settings of one source.
namespace SourceFormattingProp {
enum : std::int32_t {
    Encoding = 0,
    FieldSeparation = 1,
    RecordDelimiter = 2,
    BreakLines = 6,
    SampleTextData = 7,
    PossibleJsonTags = 8,
    JsonTagIdentifier = 9,
    PossibleXMLTags = 10,
    XMLTagIdentifier = 11,
    IncludeTagAttributes = 12,
    // The field delimiter found in the source, as its one character.
    DetectedFieldDelimiter = 13,
    FieldDataFormatting = 16,
};
} // namespace SourceFormattingProp

// A JSON tag that marks a record.
namespace JsonTagProp {
enum : std::int32_t { Tag = 0, Text = 1, Third = 2, Fourth = 3 };
}

// The counters of a run.
namespace ProgressProp {
enum : std::int32_t {
    Tables = 0,
    ProcessedRecords,
    Errors,
    Added,
    Updated,
    Deleted,
    TotalWork,
    WorkDone,
    Messages,
    Succeeded = 9,
    // Source rows that matched no target row in Update and Delete modes.
    Skipped = 10,
};
} // namespace ProgressProp

// TCMImportTableMappingProperty.
namespace TableMappingProp {
enum : std::int32_t {
    DisplayName = 0,
    SourceFile,
    SourceCatalog,
    SourceSchema,
    SourceTableName,
    SourceTable,
    TargetTableName,
    TargetTable,
    IsUserDefinedQuery,
    IsSelected,
    IsNewTable,
    ConditionalQuery,
    UserDefinedQuery,
    FieldMappings,
    PreviewDataset,
    FilePreview,
    ImportSource,
    SourceFormatting,
    GroupID,
    DetectedDataType = 19,
};
} // namespace TableMappingProp

// TCMImportFieldMappingProperty.
namespace FieldMappingProp {
enum : std::int32_t {
    SourceFieldName = 0,
    // The source column's position, from 0.
    SourceField,
    TargetFieldName,
    TargetField,
    IsSelected,
    IsKey,
    FieldType,
    FieldLength,
    FieldScale,
    FieldIsNullable,
    FieldAutoIncrement,
    CustomFormatting,
    // The kind of value found in the source (ImportValueKind).
    ImportDataType = 12,
};
} // namespace FieldMappingProp

// TCMImportFieldDataFormattingProperty.
namespace FieldFormattingProp {
enum : std::int32_t {
    DateOrder = 0,
    DateDelimiter,
    YearDelimiter,
    UseYearDelimiter,
    TimeDelimiter,
    DecimalSymbol,
    DateTimeOrder,
    BinaryDataEncoding = 7,
};
} // namespace FieldFormattingProp

// The kinds of value a source column holds, as guessed from its values.
enum ImportValueKind : std::int32_t { ValueText = 0, ValueInteger, ValueDecimal, ValueDate, ValueDateTime, ValueTime };

// The items of the record-delimiter list: the value of each.
enum ImportRecordDelimiter : std::int32_t { RecordCRLF = 0, RecordCR = 1, RecordLF = 2 };
// The items of the field-delimiter list; the last one takes the symbol typed
// beside it (ImportProp::FieldDelimiterSymbol).
enum ImportFieldDelimiter : std::int32_t {
    FieldTab = 0,
    FieldSemicolon,
    FieldComma,
    FieldSpace,
    FieldPipe,
    FieldOther,
};
// Field separation of text sources.
enum ImportFieldSeparation : std::int32_t { SeparationDelimited = 0, SeparationFixedWidth = 1 };
// Import modes, in the order of the mode support flags.
enum ImportMode : std::int32_t {
    ModeAppend = 0,
    ModeUpdate,
    ModeAppendUpdate,
    ModeAppendNoUpdate,
    ModeDelete,
    ModeCopy,
};

} // namespace korimport
