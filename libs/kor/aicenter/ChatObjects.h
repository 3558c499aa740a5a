// The store objects through which the program reads the AI assistant
// centre's chats: a session, each of its messages, and the values (blocks)
// of a message, with the property numbers the program's chat model binds.
//
// The centre keeps its own records and writes them into these objects
// whenever they change (the caller holds no store lock; these functions take
// it). A value's text and metadata are variants that the value object owns
// and frees when it goes.
#pragma once

#include "store/ObjectStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korlib::aicenter {

namespace ChatSessionProp {
enum : std::int32_t { UUID = 0, Name = 1, Config = 2, ChatHistory = 3, ModifiedUnixTimestamp = 7 };
}
namespace ChatMessageProp {
enum : std::int32_t {
    MessageType = 0, MessageValue = 1, RawMessage = 2, IsAdhoc = 3, UnixTimestamp = 4, ConfigUUID = 5,
    ConfigName = 6, ConfigProvider = 7, ConfigModel = 8, Attachment = 9
};
}
namespace ChatMessageValueProp {
enum : std::int32_t { Value = 0, ValueMeta = 1, ValueType = 2 };
}

// Describes the three kinds (once per process). Any thread.
void ensureChatKinds();

// One block of a message: code (with its language label as metadata) or
// plain text.
struct ChatBlock {
    std::int32_t type = 0; // TCMAIAssistantChatMessageValueType
    std::string text;
    std::string label; // code blocks only
};
// Splits an answer at its fenced code blocks ("```label" ... "```"); the
// text between them becomes plain-text blocks, blank stretches none. A
// fence still open at the end (an answer still streaming) holds the rest.
// Requests, errors and system notes are one plain-text block.
std::vector<ChatBlock> splitBlocks(std::int32_t messageType, const std::string &text);

// What the attachment value of a request shows: its text and, per kind of
// attachment, the names attached.
struct ChatAttachment {
    std::string text;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    bool empty() const { return text.empty() && groups.empty(); }
};

struct ChatMessageFacts {
    std::int32_t type = 0;
    std::string text;
    bool adhoc = false;
    std::int64_t time = 0;
    std::string configUUID;
    std::string configName;
    std::int32_t provider = 0;
    std::string model;
    ChatAttachment attachment;
};

std::shared_ptr<KorObject> makeSessionObject();
std::shared_ptr<KorObject> makeMessageObject(KorObject *session);

// Rewrites a message object and its values from facts. Answers the
// message's attachment value (nil without one), which the caller keeps for
// as long as the message lives: the message only points at it.
std::shared_ptr<KorObject> writeMessageObject(const std::shared_ptr<KorObject> &message,
                                              const ChatMessageFacts &facts);
void writeSessionObject(const std::shared_ptr<KorObject> &session, const std::string &uuid, const std::string &name,
                        void *config, const std::vector<std::shared_ptr<KorObject>> &messages,
                        std::int64_t modified);

} // namespace korlib::aicenter
