#include "CMAIAssistantChatSession.h"

using namespace libkorInterface;

void TCMAIAssistantChatSession::fetchProperties()
{
    TCMObject::fetchProperties();
    UUID_Cache = UUID();
    Name_Cache = Name();
    Config_Cache = Config();
    ModifiedUnixTimestamp_Cache = ModifiedUnixTimestamp();
}

TCMAIAssistantChatMessageType TCMAIAssistantChatMessage::MessageType()
{
    const qint32 value = readInt(MessageTypeProp, -1);
    return value >= 0 && quint32(value) < TCMAIAssistantChatMessageTypeCount ? TCMAIAssistantChatMessageType(value)
                                                                              : AIAssistantChatMessageTypeUnknown;
}

TCMAIAssistantProvider TCMAIAssistantChatMessage::ConfigProvider()
{
    return TCMAIAssistantProvider(readInt(ConfigProviderProp, -1));
}

TCMAIAssistantChatMessageValueType TCMAIAssistantChatMessageValue::ValueType()
{
    const qint32 value = readInt(ValueTypeProp, -1);
    return value >= 0 && quint32(value) < TCMAIAssistantChatMessageValueTypeCount
               ? TCMAIAssistantChatMessageValueType(value)
               : AIAssistantChatMessageValueTypeUnknown;
}
