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
