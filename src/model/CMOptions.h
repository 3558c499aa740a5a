// Wrappers of the core library's options object and of one AI assistant
// configuration in its list.
#pragma once

#include "KorInterface.h"
#include "Localization.h"

#include <QRecursiveMutex>
#include <QString>
#include <QtGlobal>

// What the two wrappers share with every object wrapper: the core-library
// handle, the access section around property writes and the typed property
// setters, which write through the facade.
class TCMOptionsObjectBase {
public:
    TCMOptionsObjectBase() = default;
    virtual ~TCMOptionsObjectBase();
    TCMOptionsObjectBase(const TCMOptionsObjectBase &) = delete;
    TCMOptionsObjectBase &operator=(const TCMOptionsObjectBase &) = delete;

    // The core-library handle; nil until whoever makes the wrapper sets it.
    void *FCCHandle = nullptr;
    // The accessor held during an access section, or nil.
    void *FCSAccessorHandle = nullptr;

    // Enters the object's critical section and, when no accessor is held
    // and the handle is set, opens a read-write scope on the core object.
    // Every property write happens between this and endAccess.
    void beginReadWriteAccess();
    // Closes the scope when one is held, then leaves the critical section.
    virtual void endAccess();

    // Write one property of the object; nothing without a handle or a facade.
    // Failures are not reported.
    void SetStringProp(qint32 propIndex, const QString &value);
    void SetBoolProp(qint32 propIndex, bool value);
    void SetIntProp(qint32 propIndex, qint32 value);
    void SetUIntProp(qint32 propIndex, quint32 value);
    void SetInt64Prop(qint32 propIndex, qint64 value);
    void SetDoubleProp(qint32 propIndex, double value);

protected:
    QRecursiveMutex FCriticalSection;
};

class TCMOptions : public TCMOptionsObjectBase {
public:
    // The core library's property numbers (24 is the list of AI
    // configurations; 39 is not used).
    enum Property : qint32 {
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
    };

    // Removes every AI configuration object from list property 24.
    void removeAllAIAssistantConfigs();
    // A new AI configuration object at the end of list property 24.
    void *addAIAssistantConfig();
    // The language of AI answers (property 25), as an integer.
    void SetAskAILanguageID(TLanguageID language);
};

class TCMAIAssistantConfig : public TCMOptionsObjectBase {
public:
    enum Property : qint32 {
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

    // Without a core-library handle, every cached field at its default.
    TCMAIAssistantConfig() = default;

    QString FUUID_Cache;
    QString FName_Cache;
    bool FIsHidden_Cache = false;
    libkorInterface::TCMAIAssistantProvider FProvider_Cache = libkorInterface::AIAssistantProviderUnknown;
    QString FAPIHost_Cache;
    // The key in the clear, as the core library needs it; it is stored in
    // the settings only as cipher text.
    QString FAPIKey_Cache;
    QString FModel_Cache;
    qint32 FMaxTokens_Cache = 1024;
    bool FUseTemperature_Cache = true;
    double FTemperature_Cache = 1.0;
    QString FUserInstructions_Cache;

    // Writes property 3 as an integer.
    void SetProvider(libkorInterface::TCMAIAssistantProvider provider);
    // Writes the eleven cached fields into properties 0 to 10, in one access
    // section.
    void writeCachedFields();
};
