/*
 * Turns a saved query and the inputs handed in with it into a result object, or into nil. execute
 * copies the query's facts under the store's read lock, registers a cancel flag, builds the
 * prompt, then either hands over to the table-view fill or asks one question and wraps the
 * exchange as a chat session. Two tables carry state between calls: running maps a query to the
 * flags of its runs, which cancel sets, and held keeps a result's objects alive until freeResult.
 * continueInNewChat reads the same held entry, so it has to come before freeResult.
 */
#include "AIQueryRuns.h"

#include "AIQueryLibrary.h"
#include "TableViewFill.h"
#include "KorInterface.h"
#include "aicenter/ChatAttachments.h"
#include "aicenter/ChatCenter.h"
#include "aicenter/ChatObjects.h"
#include "notify/NotificationHub.h"
#include "options/OptionsObject.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"
#include "text/Guid.h"
#include "tree/TreeObjects.h"
#include "variants/VariantStore.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace korlib::aiqueries {

using namespace libkorInterface;
namespace db = korlib::dbtree;
using K = PropertyKind;

namespace {

// Runs at the start of execute, so the kind is defined before either path creates an object of it.
// call_once lets several threads start their first run together and still define the kind a single
// time.
void ensureResultKind()
{
    static std::once_flag once;
    std::call_once(once, [] {
        kinds::define(AIAssistantQueryResult, {{{QueryResultProp::UsingObject, K::Handle},
                                                {QueryResultProp::Query, K::Handle},
                                                {QueryResultProp::QuerySession, K::Handle},
                                                {QueryResultProp::SourceDataset, K::Handle},
                                                {QueryResultProp::ResultDataset, K::Handle}},
                                               {}});
    });
}

// What the task of each kind of query is; a custom query's is the user's
// own request.
const char *taskOf(std::int32_t queryType)
{
    // An empty text tells buildPrompt that the type has no task of its own, and the query's
    // request is then used instead. A type added without a case here therefore sends the request
    // alone.
    switch (queryType) {
    case AIAssistantQueryTypeExplainSQL: return "Explain what the following SQL does, step by step.";
    case AIAssistantQueryTypeBeautifySQL:
        return "Format the following SQL so that it is easy to read, without changing what it does. "
               "Answer with the formatted SQL in one code block.";
    case AIAssistantQueryTypeOptimizeSQL:
        return "Make the following SQL run faster without changing its result. Explain the changes briefly "
               "and give the optimized SQL in one code block.";
    case AIAssistantQueryTypeConvertSQL:
        return "Convert the following SQL to the SQL dialect of the given server. Give the converted SQL in "
               "one code block.";
    case AIAssistantQueryTypeFixSQL:
        return "The following SQL fails with the given error. Fix it and give the corrected SQL in one code "
               "block, with a short note on what was wrong.";
    case AIAssistantQueryTypeExplainError:
        return "Explain the given error of the following SQL and how to avoid it.";
    case AIAssistantQueryTypeObjectCommentGeneration:
        return "Write a short comment for the database object described by the DDL below and for each of its "
               "columns. Give the statements that set the comments in one code block.";
    case AIAssistantQueryTypeTableView:
        return "Work on the rows of the table view below as asked.";
    default: return "";
    }
}

struct InputHeading {
    std::int32_t type;
    const char *heading;
    bool code;
};
// The order of the rows is the order of the sections in the prompt, whatever order the inputs came
// in. An input type without a row gets no section, and code decides whether the text is fenced as
// SQL. The count has to follow the rows: with a row removed and the 7 kept, the last entry would
// be zeroed and its heading null.
constexpr std::array<InputHeading, 7> Headings = {{
    {AIAssistantQueryInputTypeSelectedText, "SQL", true},
    {AIAssistantQueryInputTypeAllText, "Whole text", true},
    {AIAssistantQueryInputTypeOriginalDDL, "DDL", true},
    {AIAssistantQueryInputTypeError, "Error", false},
    {AIAssistantQueryInputTypeServerVersion, "Server version", false},
    {AIAssistantQueryInputTypeAttachSchemas, "Schema", false},
    {AIAssistantQueryInputTypeTableView, "Table view", false},
}};

// The inputs as the prompt needs them: texts, the schemas described.
PromptParts partsOf(const void *context, const std::vector<std::int32_t> &keys, const std::vector<void *> &values)
{
    PromptParts parts;
    // Keys and values belong together by position, and the loop stops at the shorter list. When a
    // key comes twice, the later text replaces the earlier one.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        void *value = values[i];
        switch (keys[i]) {
        case AIAssistantQueryInputTypeIsNewObject: parts.isNewObject = variants::asBool(value); break;
        case AIAssistantQueryInputTypeAttachSchemas: {
            aicenter::ChatAttachments attached;
            // The attached schemas come either as a list of weak pointers or as a single one.
            // Entries that give no object are skipped, and if none is left no text is stored, so
            // the prompt gets no empty "Schema" section.
            if (void *list = variants::asList(value)) {
                for (std::int64_t n = 0; n < variants::listSize(list); ++n)
                    if (void *object = variants::asWeakPointer(variants::listGet(list, n)))
                        attached.objects.push_back(object);
            } else if (void *object = variants::asWeakPointer(value)) {
                attached.objects.push_back(object);
            }
            if (!attached.objects.empty())
                parts.texts[keys[i]] = aicenter::describeAttachments(context, attached).text;
            break;
        }
        // A value that cannot be read as text becomes an empty one, which buildPrompt passes over.
        default: parts.texts[keys[i]] = variants::asString(value).value_or(std::string()); break;
        }
    }
    return parts;
}

std::int32_t answerLanguageOf(const void *context)
{
    // 0 stands for every case without a chosen language: no options object, no properties or no
    // stored value. languageName gives an empty name for it, and the prompt then says nothing
    // about the language.
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return 0;
    std::lock_guard locker(options->lock());
    PropertyBag *own = options->propertiesOf(options.get());
    return own ? own->get<std::int32_t>(OptionsProperty::AskAILanguageID).value_or(0) : 0;
}

// The runs under way, by query, so that a cancel reaches each of them.
std::mutex runLock;
// A multimap, because the same query can be run several times at once and each run has a flag of
// its own.
std::unordered_multimap<const void *, std::shared_ptr<std::atomic<bool>>> running;

// The objects a result holds until it is released.
struct Held {
    // The result's properties are bare handles, so these pointers are what keeps the session, its
    // messages and their attachments alive for whoever holds the result.
    std::shared_ptr<KorObject> result;
    std::shared_ptr<KorObject> session;
    std::vector<std::shared_ptr<KorObject>> messages;
    std::vector<std::shared_ptr<KorObject>> attachments;
    fill::FillResult filled;
    // What a chat continuing the run starts from.
    std::string name;
    void *config = nullptr;
    std::vector<std::pair<std::int32_t, std::string>> exchange;
};
std::mutex heldLock;
std::unordered_map<const void *, Held> held;

// Keeps a run's flag in running for exactly as long as the scope lives, so each return of execute
// takes it out again. Copying is ruled out because a second destructor would look for an entry
// that is already gone.
class RunScope {
public:
    RunScope(const void *query, std::shared_ptr<std::atomic<bool>> flag) : m_query(query), m_flag(std::move(flag))
    {
        std::lock_guard locker(runLock);
        running.emplace(m_query, m_flag);
    }
    ~RunScope()
    {
        std::lock_guard locker(runLock);
        const auto [from, to] = running.equal_range(m_query);
        // The query alone does not tell parallel runs apart, so the entry is found by the flag's
        // identity. With two runs of one query, the first to end removes its own flag and the
        // other can still be cancelled.
        for (auto at = from; at != to; ++at)
            if (at->second == m_flag) {
                running.erase(at);
                break;
            }
    }
    RunScope(const RunScope &) = delete;
    RunScope &operator=(const RunScope &) = delete;

private:
    const void *m_query;
    std::shared_ptr<std::atomic<bool>> m_flag;
};

void fail(const void *context, void *query, const std::string &message)
{
    // The posted pointer borrows the buffer of message and is good only while the caller's string
    // lives.
    NotificationHub::post(context, "CSAIAssistantCenterExecuteQueryFailed", query,
                          const_cast<char *>(message.c_str()));
}

std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The fill of a table view's rows: no chat session, two datasets.
void *executeFill(const void *context, void *usingObject, void *query, void *config, const std::string &request,
                  void *extraInfo, const std::atomic<bool> &cancel)
{
    std::string error;
    const std::optional<fill::FillResult> filled =
        fill::run(context, query, config, request, extraInfo, cancel, error);
    if (!filled) {
        // fill::run clears the error when it was cancelled, so an empty error means the caller
        // asked for the end and nothing is posted.
        if (!error.empty())
            fail(context, query, error);
        return nullptr;
    }
    Held kept;
    kept.filled = *filled;
    kept.result = ObjectStore::create(AIAssistantQueryResult, nullptr);
    {
        auto lock = writing();
        db::setHandle(*kept.result, QueryResultProp::UsingObject, usingObject);
        db::setHandle(*kept.result, QueryResultProp::Query, query);
        db::setHandle(*kept.result, QueryResultProp::SourceDataset, filled->sourceDataset);
        db::setHandle(*kept.result, QueryResultProp::ResultDataset, filled->resultDataset);
    }
    // Taken before the move below, which leaves kept.result empty. The store's write lock has
    // already ended with its block, so it is not held together with heldLock.
    void *handle = kept.result.get();
    std::lock_guard locker(heldLock);
    held.emplace(handle, std::move(kept));
    return handle;
}

} // namespace

std::string languageName(std::int32_t languageID)
{
    static const std::array<const char *, 13> names = {
        "English", "Traditional Chinese", "Simplified Chinese", "Japanese", "Korean", "German",    "French",
        "Spanish", "Portuguese",          "Polish",             "Russian",  "Indonesian", "Thai"};
    // Language numbers start at 1: 1 gives "English", 6 "German" and 13 "Thai", while 0 and 14
    // give an empty name.
    if (languageID < 1 || languageID > std::int32_t(names.size()))
        return std::string();
    return names[std::size_t(languageID - 1)];
}

std::string buildPrompt(const PromptParts &parts)
{
    // The task comes first, then the language, then the inputs in the order of Headings. An
    // explain-SQL query with language 6 and the selected text "SELECT 1" becomes the explain task,
    // "Answer in German." and a section "SQL:" with the statement in an sql fence, each set off by
    // a blank line.
    std::string prompt = parts.queryType == AIAssistantQueryTypeCustom || !*taskOf(parts.queryType)
                             ? parts.request
                             : std::string(taskOf(parts.queryType));
    if (parts.queryType == AIAssistantQueryTypeObjectCommentGeneration)
        prompt += parts.isNewObject ? " The object is new and not yet saved." : "";
    if (const std::string language = languageName(parts.languageID); !language.empty())
        prompt += "\n\nAnswer in " + language + ".";
    for (const InputHeading &input : Headings) {
        const auto found = parts.texts.find(input.type);
        // Missing and empty inputs are treated alike, so a heading never stands without text under
        // it.
        if (found == parts.texts.end() || found->second.empty())
            continue;
        prompt += "\n\n" + std::string(input.heading) + ":\n";
        prompt += input.code ? "```sql\n" + found->second + "\n```" : found->second;
    }
    return prompt;
}

void *execute(const void *context, void *usingObject, void *query, void *config,
              const std::vector<std::int32_t> &inputKeys, const std::vector<void *> &inputValues)
{
    ensureResultKind();
    PromptParts parts;
    std::string queryName;
    void *extraInfo = nullptr;
    {
        // The facts are copied while the lock is held, since the object may change or go once it
        // is released. If the object is no query, live stays null and the check after the block
        // reports it.
        auto lock = reading();
        KorObject *live = isQuery(query) ? ObjectStore::instance().findLocked(query) : nullptr;
        if (live) {
            parts.request = db::textOf(*live, QueryProp::Request);
            queryName = db::textOf(*live, QueryProp::Name);
            if (const StoredValue *type = live->properties().find(QueryProp::QueryType))
                parts.queryType = std::get<std::int32_t>(*type);
            if (const StoredValue *extra = live->properties().find(QueryProp::ExtraInfo))
                if (const VariantRefValue *slot = std::get_if<VariantRefValue>(extra))
                    extraInfo = slot->variant;
        }
    }
    if (!isQuery(query)) {
        fail(context, query, "The AI action no longer exists.");
        return nullptr;
    }
    // Registered before the inputs are described, so a cancel that arrives during partsOf already
    // sets the flag that the question or the fill is given later.
    auto flag = std::make_shared<std::atomic<bool>>(false);
    RunScope scope(query, flag);
    const PromptParts inputs = partsOf(context, inputKeys, inputValues);
    parts.texts = inputs.texts;
    parts.isNewObject = inputs.isNewObject;
    parts.languageID = answerLanguageOf(context);
    const std::string prompt = buildPrompt(parts);
    // Applies to custom queries alone, as the request is all they have to say; the other types can
    // run with an empty one. It stands before the fill check and so covers custom fills too.
    if (parts.queryType == AIAssistantQueryTypeCustom && parts.request.empty()) {
        fail(context, query, "The AI action has no request to send.");
        return nullptr;
    }

    // A fill is recognised by its extra information, not by the query type. It gets the bare
    // request, because it builds a prompt of its own for each batch; the prompt made above is not
    // used for it.
    if (fill::isFill(extraInfo))
        return executeFill(context, usingObject, query, config, parts.request, extraInfo, *flag);

    const aicenter::SingleAnswer answer = aicenter::ChatCenter::ask(context, config, prompt, *flag);
    if (answer.cancelled)
        return nullptr;
    if (!answer.error.empty()) {
        fail(context, query, answer.error);
        return nullptr;
    }

    Held kept;
    kept.name = queryName;
    kept.config = config;
    // Kept as plain texts beside the message objects, so that continueInNewChat can build a new
    // session without reading those objects back.
    kept.exchange = {{std::int32_t(AIAssistantChatMessageTypeRequest), prompt},
                     {std::int32_t(AIAssistantChatMessageTypeResponse), answer.text}};
    kept.session = aicenter::makeSessionObject();
    const std::int64_t time = now();
    // Both messages carry the same time, so their order comes from their place in kept.messages:
    // request first, answer second.
    for (const auto &[type, text] : {std::pair{std::int32_t(AIAssistantChatMessageTypeRequest), prompt},
                                     std::pair{std::int32_t(AIAssistantChatMessageTypeResponse), answer.text}}) {
        std::shared_ptr<KorObject> message = aicenter::makeMessageObject(kept.session.get());
        aicenter::ChatMessageFacts facts;
        facts.type = type;
        facts.text = text;
        facts.time = time;
        facts.configUUID = answer.configUUID;
        facts.configName = answer.configName;
        facts.provider = answer.provider;
        facts.model = answer.model;
        // Not every message yields an attachment object; one that does is stored with the result
        // so that it lives as long as the message.
        if (std::shared_ptr<KorObject> attachment = aicenter::writeMessageObject(message, facts))
            kept.attachments.push_back(std::move(attachment));
        kept.messages.push_back(std::move(message));
    }
    // Written after the loop because it takes the complete list of messages.
    aicenter::writeSessionObject(kept.session, newGuid(true, false), queryName, config, kept.messages, time);
    kept.result = ObjectStore::create(AIAssistantQueryResult, nullptr);
    {
        auto lock = writing();
        db::setHandle(*kept.result, QueryResultProp::UsingObject, usingObject);
        db::setHandle(*kept.result, QueryResultProp::Query, query);
        db::setHandle(*kept.result, QueryResultProp::QuerySession, kept.session.get());
    }
    void *handle = kept.result.get();
    std::lock_guard locker(heldLock);
    held.emplace(handle, std::move(kept));
    return handle;
}

void cancel(const void *context, void *query)
{
    (void)context;
    // Sets the flags and returns without waiting. The entries stay in place, since each run's
    // RunScope removes its own, and repeated calls merely set the same flags again.
    std::lock_guard locker(runLock);
    const auto [from, to] = running.equal_range(query);
    for (auto at = from; at != to; ++at)
        at->second->store(true);
}

void freeResult(void *result)
{
    // The entry is moved out under the lock, but its objects are destroyed at the end of the
    // function, after the lock is released. A second call with the same handle finds nothing and
    // returns.
    Held released;
    {
        std::lock_guard locker(heldLock);
        const auto found = held.find(result);
        if (found == held.end())
            return;
        released = std::move(found->second);
        held.erase(found);
    }
    fill::release(released.filled);
}

bool continueInNewChat(const void *context, void *result)
{
    std::string name;
    void *config = nullptr;
    std::vector<std::pair<std::int32_t, std::string>> exchange;
    {
        // Name, configuration and texts are copied out, so the session is made without the lock
        // and does not depend on the result still being held by then. The entry itself stays, and
        // the result still has to be freed.
        std::lock_guard locker(heldLock);
        const auto found = held.find(result);
        if (found == held.end())
            return false;
        name = found->second.name;
        config = found->second.config;
        exchange = found->second.exchange;
    }
    void *session = aicenter::ChatCenter::addSessionWithMessages(context, name, config, exchange);
    if (!session)
        return false;
    NotificationHub::post(context, "CSAIAssistantCenterContinueQuerySessionInNewChat", nullptr, session);
    return true;
}

} // namespace korlib::aiqueries
