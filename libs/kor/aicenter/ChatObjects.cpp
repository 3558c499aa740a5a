/*
 * Builds the store objects behind chat sessions and messages and fills in their properties. The
 * kinds are defined once, before the first session or message is created. Writing a message splits
 * its text into blocks, makes a value object of each, and then replaces the message's properties
 * and value list under the store's write lock. Value objects are built before that lock is taken,
 * because makeValue takes the same lock itself. Replaced list entries are let go only after the
 * lock is released.
 */
#include "ChatObjects.h"

#include "KorInterface.h"
#include "store/ObjectKinds.h"
#include "tree/TreeObjects.h"
#include "variants/VariantStore.h"

#include <mutex>

namespace korlib::aicenter {

using namespace libkorInterface;
using K = PropertyKind;

namespace {

// A value owns the two variants its properties point at.
class ChatValueObject : public KorObject {
public:
    // Takes over both variants, so the caller must not delete them. The meta is null for a plain
    // text block.
    ChatValueObject(KorObject *message, void *value, void *meta)
        : KorObject(AIAssistantChatSessionMessageValue, message), m_value(value), m_meta(meta)
    {
    }
    ~ChatValueObject() override
    {
        // The properties hold bare references to these variants, so they are deleted here and not
        // earlier: the references stay good as long as the value object lives.
        variants::deleteVariant(m_value);
        variants::deleteVariant(m_meta);
    }
    void *value() const { return m_value; }
    void *meta() const { return m_meta; }

private:
    void *m_value;
    void *m_meta;
};

// Nothing here deletes the list or its strings; they go out with the returned variant, which ends
// up in the attachment's map.
void *listOfTexts(const std::vector<std::string> &texts)
{
    void *list = variants::listCreate();
    for (const std::string &text : texts)
        variants::listAdd(list, variants::createString(text), -1);
    return variants::createWithList(list);
}

// Copies the text into a new variant and hands it, together with meta, to the value object. The
// properties then refer to the variants the object owns and not to further copies. Must not be
// called with the write lock held.
std::shared_ptr<KorObject> makeValue(KorObject *message, std::int32_t type, const std::string &text, void *meta)
{
    auto value = std::make_shared<ChatValueObject>(message, variants::createString(text), meta);
    auto lock = writing();
    dbtree::setInt(*value, ChatMessageValueProp::ValueType, type);
    if (StoredValue *slot = value->properties().change(ChatMessageValueProp::Value))
        *slot = VariantRefValue{value->value()};
    if (StoredValue *slot = value->properties().change(ChatMessageValueProp::ValueMeta))
        *slot = VariantRefValue{value->meta()};
    return value;
}

// An empty text counts as blank too.
bool blank(const std::string &text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The text without its leading and trailing empty lines.
std::string trimLines(const std::string &text)
{
    // Whole empty lines are dropped at the front, but the indentation of the first line with text
    // stays. At the end all white space goes, so "\n  a \n" becomes "  a".
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos || !blank(text.substr(start, end - start)))
            break;
        start = end + 1;
    }
    std::size_t stop = text.size();
    while (stop > start && (text[stop - 1] == '\n' || text[stop - 1] == '\r' || text[stop - 1] == ' ' ||
                            text[stop - 1] == '\t'))
        --stop;
    return text.substr(start, stop - start);
}

} // namespace

// The property kinds must match the setters used further down, for example K::Text with setText
// and K::Int64 with setInt64. call_once lets several threads make their first object at the same
// time.
void ensureChatKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        kinds::define(AIAssistantChatSession,
                      ObjectKind{{{ChatSessionProp::UUID, K::Text},
                                  {ChatSessionProp::Name, K::Text},
                                  {ChatSessionProp::Config, K::Handle},
                                  {ChatSessionProp::ChatHistory, K::ObjectList},
                                  {ChatSessionProp::ModifiedUnixTimestamp, K::Int64}},
                                 {},
                                 nullptr});
        kinds::define(AIAssistantChatSessionMessage,
                      ObjectKind{{{ChatMessageProp::MessageType, K::Int32},
                                  {ChatMessageProp::MessageValue, K::ObjectList},
                                  {ChatMessageProp::RawMessage, K::Text},
                                  {ChatMessageProp::IsAdhoc, K::Bool},
                                  {ChatMessageProp::UnixTimestamp, K::Int64},
                                  {ChatMessageProp::ConfigUUID, K::Text},
                                  {ChatMessageProp::ConfigName, K::Text},
                                  {ChatMessageProp::ConfigProvider, K::Int32},
                                  {ChatMessageProp::ConfigModel, K::Text},
                                  {ChatMessageProp::Attachment, K::Handle}},
                                 {},
                                 nullptr});
        kinds::define(AIAssistantChatSessionMessageValue,
                      ObjectKind{{{ChatMessageValueProp::Value, K::VariantRef},
                                  {ChatMessageValueProp::ValueMeta, K::VariantRef},
                                  {ChatMessageValueProp::ValueType, K::Int32}},
                                 {},
                                 nullptr});
    });
}

// Only answers are split; any other message becomes one plain block with its text unchanged, or no
// block when empty. The answer "Hi\n```sql\nSELECT 1\n```\nBye" gives the plain text "Hi", a code
// block "SELECT 1" with the label "sql", and the plain text "Bye".
std::vector<ChatBlock> splitBlocks(std::int32_t messageType, const std::string &text)
{
    std::vector<ChatBlock> blocks;
    if (messageType != AIAssistantChatMessageTypeResponse) {
        if (!text.empty())
            blocks.push_back({AIAssistantChatMessageValueTypePlainText, text, {}});
        return blocks;
    }
    std::string plain;
    // White space between two code blocks makes no block of its own, but it is still cleared so
    // that it does not leak into the next one.
    auto flushPlain = [&] {
        if (!blank(plain))
            blocks.push_back({AIAssistantChatMessageValueTypePlainText, trimLines(plain), {}});
        plain.clear();
    };
    std::size_t at = 0;
    bool inCode = false;
    ChatBlock code;
    int codeLines = 0;
    // The comparison includes the end of the text, so a final newline is followed by one last
    // empty line. The loop leaves through the break on last.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // Without this, the "\r" of a CRLF line would keep a closing fence from being recognised
        // and would stay in the code.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A fence may be indented by up to three spaces; with four or more the line is ordinary
        // text. The npos test covers lines that are empty or hold only spaces.
        const std::size_t indent = line.find_first_not_of(' ');
        const bool fence = indent != std::string::npos && indent < 4 && line.compare(indent, 3, "```") == 0;
        if (fence && !inCode) {
            flushPlain();
            inCode = true;
            code = {AIAssistantChatMessageValueTypeCodeBlock, {}, {}};
            codeLines = 0;
            std::string label = line.substr(indent + 3);
            // For a fence without a label the search returns npos and everything is erased; the
            // next line then works on an empty string, where npos + 1 is 0.
            label.erase(0, label.find_first_not_of(" \t"));
            label.erase(label.find_last_not_of(" \t") + 1);
            code.label = label;
        } else if (fence && inCode && line.find_first_not_of(" `") == std::string::npos) {
            // Only a line of nothing but backticks and spaces closes a block. A line such as
            // "```sql" inside an open block is kept as code.
            inCode = false;
            blocks.push_back(code);
        } else if (inCode) {
            // Lines are counted because code.text may still be empty after a first empty line,
            // whose newline would otherwise be lost.
            if (codeLines++ > 0)
                code.text += '\n';
            code.text += line;
        } else {
            plain += line;
            if (!last)
                plain += '\n';
        }
        if (last)
            break;
        at = end + 1;
    }
    // A block whose fence was never closed, as in an answer that was cut short, is kept with the
    // code it has. No plain text is pending then, since the opening fence flushed it, so the order
    // of the blocks holds.
    if (inCode)
        blocks.push_back(code);
    flushPlain();
    return blocks;
}

std::shared_ptr<KorObject> makeSessionObject()
{
    ensureChatKinds();
    return ObjectStore::create(AIAssistantChatSession, nullptr);
}

std::shared_ptr<KorObject> makeMessageObject(KorObject *session)
{
    ensureChatKinds();
    return ObjectStore::create(AIAssistantChatSessionMessage, session);
}

// Rewrites the whole message from facts, so it can be called again as the text grows. The message
// refers to its attachment only by a bare handle, unlike its values, which its list owns. The
// caller therefore has to keep the returned pointer for as long as the message uses it; it is null
// without an attachment.
std::shared_ptr<KorObject> writeMessageObject(const std::shared_ptr<KorObject> &message,
                                              const ChatMessageFacts &facts)
{
    if (!message)
        return nullptr;
    ObjectElements values;
    for (const ChatBlock &block : splitBlocks(facts.type, facts.text)) {
        // A code block always gets a meta variant, with an empty string when the fence had no
        // label.
        void *meta = block.type == AIAssistantChatMessageValueTypeCodeBlock ? variants::createString(block.label)
                                                                            : nullptr;
        values.push_back(makeValue(message.get(), block.type, block.text, meta));
    }
    std::shared_ptr<KorObject> attachment;
    if (!facts.attachment.empty()) {
        void *map = variants::mapCreate();
        for (const auto &[key, names] : facts.attachment.groups)
            variants::mapSet(map, key, listOfTexts(names));
        attachment = makeValue(message.get(), AIAssistantChatMessageValueTypeAttachments, facts.attachment.text,
                               variants::createWithMap(map));
    }
    // Declared outside the locked scope, so the old values and their variants are destroyed after
    // the lock is gone.
    ObjectElements released;
    {
        auto lock = writing();
        KorObject &object = *message;
        dbtree::setInt(object, ChatMessageProp::MessageType, facts.type);
        dbtree::setText(object, ChatMessageProp::RawMessage, facts.text);
        dbtree::setBool(object, ChatMessageProp::IsAdhoc, facts.adhoc);
        dbtree::setInt64(object, ChatMessageProp::UnixTimestamp, facts.time);
        dbtree::setText(object, ChatMessageProp::ConfigUUID, facts.configUUID);
        dbtree::setText(object, ChatMessageProp::ConfigName, facts.configName);
        dbtree::setInt(object, ChatMessageProp::ConfigProvider, facts.provider);
        dbtree::setText(object, ChatMessageProp::ConfigModel, facts.model);
        if (ObjectElements *list = dbtree::listOf(object, ChatMessageProp::MessageValue)) {
            released = std::move(*list);
            *list = std::move(values);
        }
        // Without an attachment this stores null, which clears the handle of an earlier one.
        dbtree::setHandle(object, ChatMessageProp::Attachment, attachment.get());
    }
    return attachment;
}

// Replaces all the session's properties at once under one lock. The history list shares ownership
// of the messages and keeps their given order, while config is stored as a bare handle.
void writeSessionObject(const std::shared_ptr<KorObject> &session, const std::string &uuid, const std::string &name,
                        void *config, const std::vector<std::shared_ptr<KorObject>> &messages,
                        std::int64_t modified)
{
    if (!session)
        return;
    // Holds the previous history until the function returns, so a message whose last reference was
    // in that list is not destroyed under the lock.
    ObjectElements released;
    auto lock = writing();
    KorObject &object = *session;
    dbtree::setText(object, ChatSessionProp::UUID, uuid);
    dbtree::setText(object, ChatSessionProp::Name, name);
    dbtree::setHandle(object, ChatSessionProp::Config, config);
    dbtree::setInt64(object, ChatSessionProp::ModifiedUnixTimestamp, modified);
    if (ObjectElements *list = dbtree::listOf(object, ChatSessionProp::ChatHistory)) {
        released = std::move(*list);
        list->assign(messages.begin(), messages.end());
    }
    lock.unlock();
}

} // namespace korlib::aicenter
