// Property numbers of libkor's options object and of its AI assistant
// configurations, shared by the library and the program's wrappers.
#pragma once

#include <cstdint>

namespace korprops {

// Property numbers of the options object. 24 is the list of AI assistant
// configurations; 39 is not used.
enum KorOptionsProperty : std::int32_t {
    AIAssistantQueryPath = 0,
    LogPath = 1,
    OCIDLLPath = 2,
    ProductLineProfilePath = 3,
    ProfilePath_MYSQL = 4,
    ProfilePath_PGSQL = 5,
    ProfilePath_ORA = 6,
    ProfilePath_SQLITE = 7,
    ProfilePath_MSSQL = 8,
    ProfilePath_MARIADB = 9,
    ProfilePath_MONGODB = 10,
    ProfilePath_REDIS = 11,
    ProfilePath_SNOWFLAKE = 12,
    ProfilePath_DAMENG = 13,
    SnippetPath = 14,
    SQLPlusPath = 15,
    MongoShellPath = 16,
    MongoDumpPath = 17,
    MongoExportPath = 18,
    MongoRestorePath = 19,
    MongoImportPath = 20,
    SnowSQLPath = 21,
    DISQLPath = 22,
    RecordLimit = 23,
    AIAssistantConfigs = 24,
    AskAILanguageID = 25,
    AutoBeginTransaction = 26,
    SyncCurrentRecord = 27,
    DateTimeTimeZoneOffset = 28,
    StartupOption = 29,
    UseAutoSave = 30,
    AutoSaveInterval = 31,
    ShowHiddenItems = 32,
    UseProxy = 33,
    ProxyType = 34,
    ProxyHost = 35,
    ProxyPort = 36,
    ProxyUserName = 37,
    ProxyPassword = 38,
    VerifyCA = 40,
    UseAutoSaveModel = 41,
    AutoSaveModelInterval = 42,
    UseAutoSaveCharts = 43,
    AutoSaveChartsInterval = 44,
    FilterSortTextMode = 45,
    UseCodeCompletion = 46,
    EnableHistoryLogging = 47,
    EnableHistoryLogMaxBatchCount = 48,
    HistoryLogMaxBatchCount = 49,
    EnableHistoryLogMaxSizeForEachBatch = 50,
    HistoryLogMaxSizeForEachBatch = 51,
    EnableDiagnosticLogging = 52,
    EnableDiagnosticLogMaxBatchCount = 53,
    DiagnosticLogMaxBatchCount = 54,
    EnableDiagnosticLogMaxSizeForEachBatch = 55,
    DiagnosticLogMaxSizeForEachBatch = 56,
    KeepActualRowCount = 57,
    // False by the machine-wide policy: every AI call is refused.
    AIAssistantAllowed = 58,
};

// Property numbers of an AI assistant configuration.
enum KorAIAssistantConfigProperty : std::int32_t {
    UUID = 0,
    Name = 1,
    IsHidden = 2,
    Provider = 3,
    APIHost = 4,
    APIKey = 5,
    Model = 6,
    MaxTokens = 7,
    UseTemperature = 8,
    Temperature = 9,
    UserInstructions = 10,
};

} // namespace korprops
