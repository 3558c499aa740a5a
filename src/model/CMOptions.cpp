#include "CMOptions.h"

#include "CCZelmora.h"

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
