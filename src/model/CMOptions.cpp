#include "CMOptions.h"

#include "CCZelmora.h"
#include "OracleClient.h"
#include "ZelmoraCipher.h"
#include "ZelmoraRoutines_Strings.h"

#include <algorithm>
#include <memory>

QList<TCMAIAssistantConfig *> AIAssistantConfigs;
QList<TCMAIAssistantConfig *> VisibleAIAssistantConfigs;
TCMAIAssistantConfig *DefaultAIAssistantConfig = nullptr;

namespace {

void clearAIAssistantConfigs()
{
    DefaultAIAssistantConfig = nullptr;
    VisibleAIAssistantConfigs.clear();
    qDeleteAll(AIAssistantConfigs);
    AIAssistantConfigs.clear();
}

// Frees the configurations when the unit ends; defined after the lists, so
// it goes before them.
struct ConfigListOwner {
    ~ConfigListOwner() { clearAIAssistantConfigs(); }
} configListOwner;

// The configurations that the options read become wrappers, kept in the
// lists above.
void keepAIAssistantConfigs(const QList<TAIAssistantConfigFields> &configs, const QString &defaultUUID)
{
    clearAIAssistantConfigs();
    for (const TAIAssistantConfigFields &fields : configs) {
        auto config = std::make_unique<TCMAIAssistantConfig>();
        static_cast<TAIAssistantConfigFields &>(*config) = fields;
        if (config->FUUID_Cache == defaultUUID)
            DefaultAIAssistantConfig = config.get();
        AIAssistantConfigs.append(config.release());
    }
    std::stable_sort(AIAssistantConfigs.begin(), AIAssistantConfigs.end(),
                     [](const TCMAIAssistantConfig *a, const TCMAIAssistantConfig *b) {
                         return NaturalCompareStr(a->FName_Cache, b->FName_Cache) < 0;
                     });
    for (TCMAIAssistantConfig *config : std::as_const(AIAssistantConfigs)) {
        if (!config->FIsHidden_Cache)
            VisibleAIAssistantConfigs.append(config);
    }
    if (!DefaultAIAssistantConfig && !VisibleAIAssistantConfigs.isEmpty())
        DefaultAIAssistantConfig = VisibleAIAssistantConfigs.first();
}

// The options keep their AI configurations here from the program's start:
// whatever reads the lists or applies the options links this unit, and so
// this set-up.
[[maybe_unused]] const bool configsKeptHere = (SetAIAssistantConfigsReadHook(keepAIAssistantConfigs), true);

} // namespace

TCMOptionsObjectBase::~TCMOptionsObjectBase() = default;

void TCMOptionsObjectBase::beginReadWriteAccess()
{
    FCriticalSection.lock();
    if (!FCSAccessorHandle && FCCHandle && CoreFacade)
        FCSAccessorHandle = CoreFacade->beginReadWriteAccess(FCCHandle);
}

void TCMOptionsObjectBase::endAccess()
{
    if (FCSAccessorHandle) {
        if (CoreFacade)
            CoreFacade->endAccess(FCSAccessorHandle);
        FCSAccessorHandle = nullptr;
    }
    FCriticalSection.unlock();
}

void TCMOptionsObjectBase::SetStringProp(qint32 propIndex, const QString &value)
{
    if (FCCHandle && CoreFacade)
        CoreFacade->optionsSetStringProperty(FCCHandle, propIndex, value);
}

void TCMOptionsObjectBase::SetBoolProp(qint32 propIndex, bool value)
{
    if (FCCHandle && CoreFacade)
        CoreFacade->optionsSetBoolProperty(FCCHandle, propIndex, value);
}

void TCMOptionsObjectBase::SetIntProp(qint32 propIndex, qint32 value)
{
    if (FCCHandle && CoreFacade)
        CoreFacade->optionsSetIntProperty(FCCHandle, propIndex, value);
}

void TCMOptionsObjectBase::SetUIntProp(qint32 propIndex, quint32 value)
{
    if (FCCHandle && CoreFacade)
        CoreFacade->optionsSetUIntProperty(FCCHandle, propIndex, value);
}

void TCMOptionsObjectBase::SetInt64Prop(qint32 propIndex, qint64 value)
{
    if (FCCHandle && CoreFacade)
        CoreFacade->optionsSetInt64Property(FCCHandle, propIndex, value);
}

void TCMOptionsObjectBase::SetDoubleProp(qint32 propIndex, double value)
{
    if (FCCHandle && CoreFacade)
        CoreFacade->optionsSetDoubleProperty(FCCHandle, propIndex, value);
}

QString TCMOptionsObjectBase::GetStringProp(qint32 propIndex)
{
    return FCCHandle && CoreFacade ? CoreFacade->optionsGetStringProperty(FCCHandle, propIndex) : QString();
}

bool TCMOptionsObjectBase::GetBoolProp(qint32 propIndex)
{
    return FCCHandle && CoreFacade && CoreFacade->optionsGetBoolProperty(FCCHandle, propIndex);
}

qint32 TCMOptionsObjectBase::GetIntProp(qint32 propIndex)
{
    return FCCHandle && CoreFacade ? CoreFacade->optionsGetIntProperty(FCCHandle, propIndex) : 0;
}

quint32 TCMOptionsObjectBase::GetUIntProp(qint32 propIndex)
{
    return FCCHandle && CoreFacade ? CoreFacade->optionsGetUIntProperty(FCCHandle, propIndex) : 0;
}

qint64 TCMOptionsObjectBase::GetInt64Prop(qint32 propIndex)
{
    return FCCHandle && CoreFacade ? CoreFacade->optionsGetInt64Property(FCCHandle, propIndex) : 0;
}

double TCMOptionsObjectBase::GetDoubleProp(qint32 propIndex)
{
    return FCCHandle && CoreFacade ? CoreFacade->optionsGetDoubleProperty(FCCHandle, propIndex) : 0.0;
}

quint32 TCMOptions::AIAssistantConfigCount()
{
    if (!FCCHandle || !CoreFacade)
        return 0;
    return quint32(qMax(0, CoreFacade->optionsGetListCount(FCCHandle, AIAssistantConfigs)));
}

void *TCMOptions::GetAIAssistantConfig(qint32 Index)
{
    return FCCHandle && CoreFacade ? CoreFacade->optionsGetListItem(FCCHandle, AIAssistantConfigs, Index) : nullptr;
}

void TCMOptions::removeAIAssistantConfig(void *AObject)
{
    if (FCCHandle && CoreFacade)
        CoreFacade->optionsRemoveAIAssistantConfig(FCCHandle, AObject);
}

void TCMOptions::removeAllAIAssistantConfigs()
{
    if (FCCHandle && CoreFacade)
        CoreFacade->optionsRemoveAllAIAssistantConfigs(FCCHandle);
}

void *TCMOptions::addAIAssistantConfig()
{
    if (!FCCHandle || !CoreFacade)
        return nullptr;
    return CoreFacade->optionsAddAIAssistantConfig(FCCHandle);
}

void TCMOptions::SetAskAILanguageID(TLanguageID language) { SetIntProp(AskAILanguageID, qint32(language)); }

void TCMAIAssistantConfig::SetProvider(libkorInterface::TCMAIAssistantProvider provider)
{
    SetIntProp(Provider, qint32(provider));
}

void TCMAIAssistantConfig::writeCachedFields()
{
    beginReadWriteAccess();
    SetStringProp(UUID, FUUID_Cache);
    SetStringProp(Name, FName_Cache);
    SetBoolProp(IsHidden, FIsHidden_Cache);
    SetProvider(FProvider_Cache);
    SetStringProp(APIHost, FAPIHost_Cache);
    SetStringProp(APIKey, FAPIKey_Cache);
    SetStringProp(Model, FModel_Cache);
    SetIntProp(MaxTokens, FMaxTokens_Cache);
    SetBoolProp(UseTemperature, FUseTemperature_Cache);
    SetDoubleProp(Temperature, FTemperature_Cache);
    SetStringProp(UserInstructions, FUserInstructions_Cache);
    endAccess();
}

void TCMAIAssistantConfig::fetchProperties()
{
    if (!FCCHandle)
        return;
    FUUID_Cache = GetStringProp(UUID);
    FName_Cache = GetStringProp(Name);
    FIsHidden_Cache = GetBoolProp(IsHidden);
    FProvider_Cache = static_cast<libkorInterface::TCMAIAssistantProvider>(GetIntProp(Provider));
    FAPIHost_Cache = GetStringProp(APIHost);
    FAPIKey_Cache = GetStringProp(APIKey);
    FModel_Cache = GetStringProp(Model);
    FMaxTokens_Cache = GetIntProp(MaxTokens);
    FUseTemperature_Cache = GetBoolProp(UseTemperature);
    FTemperature_Cache = GetDoubleProp(Temperature);
    FUserInstructions_Cache = GetStringProp(UserInstructions);
}

void ApplyOptionsToLibKor()
{
    if (!CoreFacade)
        return;
    const TZelmoraOptions &o = ZelmoraOptions;
    TCMOptions options;
    options.FCCHandle = CoreFacade->getOptions();
    options.beginReadWriteAccess();

    options.SetStringProp(TCMOptions::AIAssistantQueryPath, o.AIActionsPath);
    options.SetStringProp(TCMOptions::LogPath, o.EffectiveLogsPath);
    options.SetStringProp(TCMOptions::OCIDLLPath, OracleClientPath);
    options.SetStringProp(TCMOptions::ProductLineProfilePath, o.EffectiveProfilesPath);
    for (int system = 0; system < OptionsDBSystemCount; ++system)
        options.SetStringProp(TCMOptions::ProfilePath_MYSQL + system, o.SystemProfilePaths[system]);
    options.SetStringProp(TCMOptions::SnippetPath, o.SnippetsPath);
    options.SetStringProp(TCMOptions::SQLPlusPath, o.SQLPlusPath);
    options.SetStringProp(TCMOptions::MongoShellPath, o.MongoShellPath);
    options.SetStringProp(TCMOptions::MongoDumpPath, o.MongoDumpPath);
    options.SetStringProp(TCMOptions::MongoExportPath, o.MongoExportPath);
    options.SetStringProp(TCMOptions::MongoRestorePath, o.MongoRestorePath);
    options.SetStringProp(TCMOptions::MongoImportPath, o.MongoImportPath);
    options.SetStringProp(TCMOptions::SnowSQLPath, o.SnowSQLPath);
    options.SetStringProp(TCMOptions::DISQLPath, o.DISQLPath);
    options.SetInt64Prop(TCMOptions::RecordLimit, o.NoOfRows);
    options.SetBoolProp(TCMOptions::AutoBeginTransaction, o.AutoBeginTransaction);
    options.SetBoolProp(TCMOptions::SyncCurrentRecord, o.SyncCurrentRecord);
    options.SetStringProp(TCMOptions::DateTimeTimeZoneOffset, o.DateTimeTimeZoneOffset);
    options.SetIntProp(TCMOptions::StartupOption, o.StartupOption);
    options.SetBoolProp(TCMOptions::UseAutoSave, o.AutoSave);
    options.SetIntProp(TCMOptions::AutoSaveInterval, o.AutoSaveInterval);
    options.SetBoolProp(TCMOptions::ShowHiddenItems, o.ShowSystemItem);
    options.SetBoolProp(TCMOptions::UseProxy, o.ZelmoraUseProxy);
    options.SetIntProp(TCMOptions::ProxyType, o.ZelmoraProxyType == CURLPROXY_SOCKS5 ? 1 : 0);
    options.SetStringProp(TCMOptions::ProxyHost, o.ZelmoraProxyHost);
    options.SetUIntProp(TCMOptions::ProxyPort, quint32(o.ZelmoraProxyPort));
    options.SetStringProp(TCMOptions::ProxyUserName, o.ZelmoraProxyUsername);
    options.SetStringProp(TCMOptions::ProxyPassword, DecryptOptionString(o.ZelmoraProxyPassword));
    options.SetBoolProp(TCMOptions::VerifyCA, o.ZelmoraVerifyCA);
    options.SetBoolProp(TCMOptions::UseAutoSaveModel, o.AutoSaveModel);
    options.SetIntProp(TCMOptions::AutoSaveModelInterval, o.AutoSaveModelInterval);
    options.SetBoolProp(TCMOptions::UseAutoSaveCharts, o.AutoSaveCharts);
    options.SetIntProp(TCMOptions::AutoSaveChartsInterval, o.AutoSaveChartsInterval);
    options.SetBoolProp(TCMOptions::FilterSortTextMode, o.FilterSortTextMode);
    options.SetBoolProp(TCMOptions::UseCodeCompletion, o.UseCodeCompletion);
    options.SetBoolProp(TCMOptions::EnableHistoryLogging, o.EnableHistoryLogging);
    options.SetBoolProp(TCMOptions::EnableHistoryLogMaxBatchCount, o.EnableHistoryLogMaxBatchCount);
    options.SetInt64Prop(TCMOptions::HistoryLogMaxBatchCount, o.HistoryLogMaxBatchCount);
    options.SetBoolProp(TCMOptions::EnableHistoryLogMaxSizeForEachBatch, o.EnableHistoryLogMaxSizeForEachBatch);
    options.SetInt64Prop(TCMOptions::HistoryLogMaxSizeForEachBatch, o.HistoryLogMaxSizeForEachBatch);
    options.SetBoolProp(TCMOptions::EnableDiagnosticLogging, o.EnableLoggingMode);
    options.SetBoolProp(TCMOptions::EnableDiagnosticLogMaxBatchCount, o.EnableDiagnosticLogMaxBatchCount);
    options.SetInt64Prop(TCMOptions::DiagnosticLogMaxBatchCount, o.DiagnosticLogMaxBatchCount);
    options.SetBoolProp(TCMOptions::EnableDiagnosticLogMaxSizeForEachBatch, o.EnableDiagnosticLogMaxSizeForEachBatch);
    options.SetInt64Prop(TCMOptions::DiagnosticLogMaxSizeForEachBatch, o.DiagnosticLogMaxSizeForEachBatch);
    options.SetBoolProp(TCMOptions::KeepActualRowCount, o.KeepActualRowCount);
    options.SetBoolProp(TCMOptions::AIAssistantAllowed, o.AIAssistantAllowed);

    options.removeAllAIAssistantConfigs();
    for (TCMAIAssistantConfig *config : std::as_const(AIAssistantConfigs)) {
        config->FCCHandle = options.addAIAssistantConfig();
        config->writeCachedFields();
    }

    switch (o.AIAssistantAskAILanguage) {
    case ailAuto:
        options.SetAskAILanguageID(o.UILanguage);
        break;
    case ailProductLanguage:
        options.SetAskAILanguageID(DefaultLanguageID());
        break;
    case ailEnglish:
        options.SetAskAILanguageID(langEnglish);
        break;
    }

    options.endAccess();
}
