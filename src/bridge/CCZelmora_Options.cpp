// The options object: its handle and its numbered properties.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

void *TCCZelmora::getOptions() { return ccmarshal::call(kor::contextGetOptions, FCCHandle); }

bool TCCZelmora::optionsSetStringProperty(void *hCMObject, qint32 propIndex, const QString &value)
{
    return ccmarshal::callBool(kor::optionsSetStringProperty, FCCHandle, hCMObject, propIndex,
                               ccmarshal::TextIn(value));
}

bool TCCZelmora::optionsSetBoolProperty(void *hCMObject, qint32 propIndex, bool value)
{
    return ccmarshal::callBool(kor::optionsSetBoolProperty, FCCHandle, hCMObject, propIndex, ZBool(value ? 1 : 0));
}

bool TCCZelmora::optionsSetIntProperty(void *hCMObject, qint32 propIndex, qint32 value)
{
    return ccmarshal::callBool(kor::optionsSetIntProperty, FCCHandle, hCMObject, propIndex, value);
}

bool TCCZelmora::optionsSetUIntProperty(void *hCMObject, qint32 propIndex, quint32 value)
{
    return ccmarshal::callBool(kor::optionsSetUIntProperty, FCCHandle, hCMObject, propIndex, value);
}

bool TCCZelmora::optionsSetInt64Property(void *hCMObject, qint32 propIndex, qint64 value)
{
    return ccmarshal::callBool(kor::optionsSetInt64Property, FCCHandle, hCMObject, propIndex, value);
}

bool TCCZelmora::optionsSetDoubleProperty(void *hCMObject, qint32 propIndex, double value)
{
    return ccmarshal::callBool(kor::optionsSetDoubleProperty, FCCHandle, hCMObject, propIndex, value);
}

QString TCCZelmora::optionsGetStringProperty(void *hCMObject, qint32 propIndex)
{
    return ccmarshal::adoptText(ccmarshal::call(kor::optionsGetStringProperty, FCCHandle, hCMObject, propIndex));
}

bool TCCZelmora::optionsGetBoolProperty(void *hCMObject, qint32 propIndex)
{
    return ccmarshal::callBool(kor::optionsGetBoolProperty, FCCHandle, hCMObject, propIndex);
}

qint32 TCCZelmora::optionsGetIntProperty(void *hCMObject, qint32 propIndex)
{
    return ccmarshal::call(kor::optionsGetIntProperty, FCCHandle, hCMObject, propIndex);
}

quint32 TCCZelmora::optionsGetUIntProperty(void *hCMObject, qint32 propIndex)
{
    return ccmarshal::call(kor::optionsGetUIntProperty, FCCHandle, hCMObject, propIndex);
}

qint64 TCCZelmora::optionsGetInt64Property(void *hCMObject, qint32 propIndex)
{
    return ccmarshal::call(kor::optionsGetInt64Property, FCCHandle, hCMObject, propIndex);
}

double TCCZelmora::optionsGetDoubleProperty(void *hCMObject, qint32 propIndex)
{
    return ccmarshal::call(kor::optionsGetDoubleProperty, FCCHandle, hCMObject, propIndex);
}

qint32 TCCZelmora::optionsGetListCount(void *hCMObject, qint32 propIndex)
{
    return ccmarshal::call(kor::optionsGetListCount, FCCHandle, hCMObject, propIndex);
}

void *TCCZelmora::optionsGetListItem(void *hCMObject, qint32 propIndex, qint32 index)
{
    return ccmarshal::call(kor::optionsGetListItem, FCCHandle, hCMObject, propIndex, index);
}

void *TCCZelmora::optionsAddAIAssistantConfig(void *hCMOptions)
{
    return ccmarshal::call(kor::optionsAddAIAssistantConfig, FCCHandle, hCMOptions);
}

void TCCZelmora::optionsRemoveAllAIAssistantConfigs(void *hCMOptions)
{
    ccmarshal::call(kor::optionsRemoveAllAIAssistantConfigs, FCCHandle, hCMOptions);
}

void TCCZelmora::optionsRemoveAIAssistantConfig(void *hCMOptions, void *hConfig)
{
    ccmarshal::call(kor::optionsRemoveAIAssistantConfig, FCCHandle, hCMOptions, hConfig);
}
