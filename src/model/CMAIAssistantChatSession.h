// The chat model: a chat session, one of its messages and one value (block)
// of a message, each over the handle of the core library's AI assistant
// centre, with typed properties bound by property number.
//
// Every read and write lies inside an access bracket of the wrapper
// (beginReadAccess or beginUnsafeAccess ... endAccess). The core objects
// belong to the core library and outlive their wrappers; the window that
// makes a wrapper frees it. Only the session keeps caches, filled by
// fetchProperties.
#pragma once

#include "CMObject.h"
#include "KorInterface.h"

#include <QString>

class TCMAIAssistantChatSession : public TCMObject
{
public:
    enum : qint32 { UUIDProp = 0, NameProp = 1, ConfigProp = 2, ChatHistoryProp = 3, ModifiedUnixTimestampProp = 7 };

    TCMAIAssistantChatSession() = default;

    QString UUID_Cache;
    QString Name_Cache;
    void *Config_Cache = nullptr;
    qint64 ModifiedUnixTimestamp_Cache = 0;

    // Reads UUID, name, configuration and modification time into the caches.
    void fetchProperties() override;

    QString UUID() { return readString(UUIDProp, -1); }
    void SetUUID(const QString &AValue) { writeString(UUIDProp, AValue, -1); }
    QString Name() { return readString(NameProp, -1); }
    void SetName(const QString &AValue) { writeString(NameProp, AValue, -1); }
    // The handle of the session's AI configuration object, nil for none.
    void *Config() { return readObject(ConfigProp, -1); }
    void SetConfig(void *AValue) { writeObject(ConfigProp, AValue, -1); }
    quint32 ChatHistoryCount() { return quint32(readListCount(ChatHistoryProp)); }
    void *GetChatHistory(qint32 AIndex) { return readObject(ChatHistoryProp, AIndex); }
    qint64 ModifiedUnixTimestamp() { return readInt64(ModifiedUnixTimestampProp, -1); }
    void SetModifiedUnixTimestamp(qint64 AValue) { writeInt64(ModifiedUnixTimestampProp, AValue, -1); }
};

class TCMAIAssistantChatMessage : public TCMObject
{
public:
    enum : qint32 {
        MessageTypeProp = 0, MessageValueProp = 1, RawMessageProp = 2, IsAdhocProp = 3, UnixTimestampProp = 4,
        ConfigUUIDProp = 5, ConfigNameProp = 6, ConfigProviderProp = 7, ConfigModelProp = 8, AttachmentProp = 9
    };

    libkorInterface::TCMAIAssistantChatMessageType MessageType();
    quint32 MessageValueCount() { return quint32(readListCount(MessageValueProp)); }
    void *GetMessageValue(qint32 AIndex) { return readObject(MessageValueProp, AIndex); }
    QString RawMessage() { return readString(RawMessageProp, -1); }
    void SetRawMessage(const QString &AValue) { writeString(RawMessageProp, AValue, -1); }
    bool IsAdhoc() { return readBool(IsAdhocProp, -1); }
    void SetIsAdhoc(bool AValue) { writeBool(IsAdhocProp, AValue, -1); }
    qint64 UnixTimestamp() { return readInt64(UnixTimestampProp, -1); }
    void SetUnixTimestamp(qint64 AValue) { writeInt64(UnixTimestampProp, AValue, -1); }
    QString ConfigUUID() { return readString(ConfigUUIDProp, -1); }
    void SetConfigUUID(const QString &AValue) { writeString(ConfigUUIDProp, AValue, -1); }
    QString ConfigName() { return readString(ConfigNameProp, -1); }
    void SetConfigName(const QString &AValue) { writeString(ConfigNameProp, AValue, -1); }
    libkorInterface::TCMAIAssistantProvider ConfigProvider();
    QString ConfigModel() { return readString(ConfigModelProp, -1); }
    void SetConfigModel(const QString &AValue) { writeString(ConfigModelProp, AValue, -1); }
    // The message's attachment value, nil when none.
    void *Attachment() { return readObject(AttachmentProp, -1); }
};

class TCMAIAssistantChatMessageValue : public TCMObject
{
public:
    enum : qint32 { ValueProp = 0, ValueMetaProp = 1, ValueTypeProp = 2 };

    // Variant references of the core library: the block's content and its
    // metadata (a code block's language label, a map for other kinds).
    void *Value() { return readVariantRef(ValueProp); }
    void *ValueMeta() { return readVariantRef(ValueMetaProp); }
    libkorInterface::TCMAIAssistantChatMessageValueType ValueType();
};
