/*
 * Keeps the chat sessions of each live context in memory, mirrors them into store objects whose
 * addresses serve as handles, and saves them to a file. Public calls go through withState, which
 * locks, loads the file on the first ask, runs the body and posts the gathered notifications after
 * the lock is let go. A question is added to its session and answered on a thread of its own,
 * which comes back through withState to grow the answer and finally to save and report the end.
 * Sessions and messages are never freed before their context goes, so threads and old handles can
 * still point at them.
 */
#include "ChatCenter.h"
#include "files/AtomicFile.h"

#include "ChatAttachments.h"
#include "ChatExchange.h"
#include "ChatObjects.h"
#include "ChatStore.h"
#include "HttpRequest.h"
#include "KorInterface.h"
#include "notify/NotificationHub.h"
#include "options/OptionsObject.h"
#include "store/Context.h"
#include "store/LocalProjectFile.h"
#include "text/Guid.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace korlib::aicenter {

namespace fs = std::filesystem;
using namespace libkorInterface;

namespace {

constexpr char FileName[] = "AIAssistantChats.db";
// Where earlier versions kept the chats.
constexpr char LegacyFileName[] = "AIAssistantChats.json";

// One entry of a chat. The fields are the truth and the store objects a copy of them, so a change
// must be followed by syncMessage to become visible to readers of the objects.
struct Message {
    std::int32_t type = AIAssistantChatMessageTypeUnknown;
    std::string text;
    std::int64_t time = 0;
    bool adhoc = false; // served by a configuration other than the session's
    std::string configUUID;
    std::string configName;
    std::int32_t provider = AIAssistantProviderUnknown;
    std::string model;
    ChatAttachment attachment; // of a request: what was attached when it was sent
    // The store objects the program reads the message through.
    std::shared_ptr<KorObject> object;
    std::shared_ptr<KorObject> attachmentObject;
};

// One chat. It stays owned by the centre after its deletion, since a running exchange holds a
// plain pointer to it.
struct Session {
    std::string uuid;
    std::string name;
    std::string config; // the UUID of its AI configuration, empty for the default one
    // Goes stale when the options are saved and their objects made anew; sessions() finds it again
    // through the UUID in config. Only the UUID is saved.
    void *configHandle = nullptr; // that configuration's object, nil when none
    std::int64_t modified = 0;
    std::vector<Message *> messages;
    // Shared with the exchange's thread, and replaced by a new flag for each exchange.
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    // True from the start of an exchange until its last step. Meanwhile sendRequest, retry and
    // clearSession do nothing, so one session never has two exchanges at once.
    bool busy = false;
    // What the next request will take along. It is not saved with the session; each request
    // message keeps its own record of what was sent.
    ChatAttachments attachments;
    std::shared_ptr<KorObject> object;
};

// A running or ended request thread. The flag tells that the thread no longer needs the centre's
// lock, so that it can be joined by a caller who holds it.
struct Exchange {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
};

// All chats of one context. It is reached under stateLock, and its entry goes when the context is
// destroyed.
struct CenterState {
    bool loaded = false;
    bool damaged = false; // the file could not be read: kept aside before the first write
    // The sessions in list order. Deletion takes a session out of here only, while its ownership
    // and its handle entry remain.
    std::vector<Session *> sessions;
    // Everything ever handed out, so that a stale handle is never dangling.
    std::vector<std::unique_ptr<Session>> ownedSessions;
    std::vector<std::unique_ptr<Message>> ownedMessages;
    std::unordered_map<const void *, Message *> messages; // by handle
    std::unordered_map<const void *, Session *> sessionHandles;
    std::vector<Exchange> exchanges;
};

// One lock for the centres of all contexts. It is not recursive: a body run by withState must not
// call withState, or anything that does, or it would wait for itself.
std::mutex stateLock;
std::map<const void *, CenterState> states;

void post(const void *context, const char *name, void *subject, void *userInfo)
{
    NotificationHub::post(context, name, subject, userInfo);
}

std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The address of the store object is the handle the program sees, so the object must not be
// replaced while its session or message lives.
void *handleOf(const Session *session) { return session ? session->object.get() : nullptr; }
void *handleOf(const Message *message) { return message ? message->object.get() : nullptr; }

// Writes a message's facts into its store objects.
void syncMessage(Message &message)
{
    ChatMessageFacts facts;
    facts.type = message.type;
    facts.text = message.text;
    facts.adhoc = message.adhoc;
    facts.time = message.time;
    facts.configUUID = message.configUUID;
    facts.configName = message.configName;
    facts.provider = message.provider;
    facts.model = message.model;
    facts.attachment = message.attachment;
    // After the swap the local holds the former attachment object, whose reference is dropped on
    // return, once the new one is in place.
    std::shared_ptr<KorObject> attachment = writeMessageObject(message.object, facts);
    message.attachmentObject.swap(attachment);
}

// Rewrites the session's store object with its present messages. The time shown is the later of
// the session's own change and its newest message: a session changed at 100 with messages of 90
// and 140 shows 140. The session's own field stays at 100 and is saved that way.
void syncSession(Session &session)
{
    std::vector<std::shared_ptr<KorObject>> messages;
    std::int64_t modified = session.modified;
    for (const Message *message : session.messages) {
        messages.push_back(message->object);
        modified = std::max(modified, message->time);
    }
    writeSessionObject(session.object, session.uuid, session.name, session.configHandle, messages, modified);
}

// Makes a message and registers its handle, but neither adds it to the session's list nor fills
// its store object. The caller sets the remaining fields, calls syncMessage and appends it.
Message *newMessageLocked(CenterState &state, Session *session, std::int32_t type, std::string text)
{
    auto made = std::make_unique<Message>();
    made->type = type;
    made->text = std::move(text);
    made->time = now();
    made->object = makeMessageObject(session ? session->object.get() : nullptr);
    // The plain pointer stays valid after the move, since only the owning pointer changes place in
    // the vector.
    Message *message = made.get();
    state.ownedMessages.push_back(std::move(made));
    state.messages.emplace(handleOf(message), message);
    return message;
}

// Makes a session and lists it at the end. The caller still has to set configHandle, call
// syncSession and save.
Session *newSessionLocked(CenterState &state, std::string name, std::string config)
{
    auto made = std::make_unique<Session>();
    made->uuid = newGuid(true, false);
    made->name = std::move(name);
    made->config = std::move(config);
    made->modified = now();
    made->object = makeSessionObject();
    Session *session = made.get();
    state.ownedSessions.push_back(std::move(made));
    state.sessions.push_back(session);
    state.sessionHandles.emplace(handleOf(session), session);
    return session;
}

// Finds a session by handle without reading through the handle, so a foreign or old pointer just
// gives nullptr.
Session *sessionLocked(CenterState &state, const void *handle)
{
    const auto found = state.sessionHandles.find(handle);
    if (found == state.sessionHandles.end())
        return nullptr;
    // A deleted session keeps its handle but is no longer listed.
    return std::find(state.sessions.begin(), state.sessions.end(), found->second) == state.sessions.end()
               ? nullptr
               : found->second;
}

// Unlike the lookup of sessions, this also finds messages that were cleared or whose session was
// deleted; their text can still be asked for.
Message *messageLocked(CenterState &state, const void *handle)
{
    const auto found = state.messages.find(handle);
    return found == state.messages.end() ? nullptr : found->second;
}

// Writes the sessions; false when the file cannot be written.
bool saveLocked(CenterState &state)
{
    const std::string path = ChatCenter::filePath();
    std::error_code ignored;
    korlib::files::makeFolders(fs::path(path).parent_path(), ignored);
    // When it was the earlier JSON file that could not be read, there is nothing at path to move;
    // the rename then fails and its error is ignored.
    if (state.damaged) {
        // A file we could not read is kept beside the new one, never lost.
        fs::rename(path, path + ".damaged", ignored);
        state.damaged = false;
    }
    std::vector<StoredSession> sessions;
    // Only listed sessions are gathered, so a deleted one is not handed to writeChats.
    for (const Session *session : state.sessions) {
        StoredSession stored{session->uuid, session->name, session->config, session->modified, {}};
        for (const Message *message : session->messages)
            stored.messages.push_back({message->type, message->text, message->time, message->adhoc,
                                       message->configUUID, message->configName, message->provider, message->model,
                                       message->attachment.text, message->attachment.groups});
        sessions.push_back(std::move(stored));
    }
    std::string error;
    return writeChats(path, sessions, error);
}

// Declared ahead because loading has to find the sessions' configurations again.
void *configHandleOf(const void *context, const std::string &uuid);

// False when a file is there but cannot be read as sessions. Chats of an
// earlier version's JSON file are read until the database is first written.
bool loadLocked(const void *context, CenterState &state)
{
    const std::string path = ChatCenter::filePath();
    std::error_code ignored;
    const std::optional<std::vector<StoredSession>> stored =
        fs::exists(path, ignored) ? readChats(path)
                                  : readChatsJson((fs::path(path).parent_path() / LegacyFileName).string());
    if (!stored)
        return false;
    for (const StoredSession &item : *stored) {
        // The new session comes with a fresh UUID, which stays only if the stored one is empty.
        Session *session = newSessionLocked(state, item.name, item.config);
        if (!item.uuid.empty())
            session->uuid = item.uuid;
        // This takes the options' lock while the centre's lock is held. Code that holds the
        // options' lock must therefore not call into the centre, or the two could wait for each
        // other.
        if (!session->config.empty())
            session->configHandle = configHandleOf(context, session->config);
        // The time it was last changed, kept across runs; a file that did
        // not keep it leaves the time of its newest message, else now.
        if (item.modified > 0 || !item.messages.empty())
            session->modified = item.modified;
        // A stored type outside the known range is read as type 0 instead of being passed on to
        // the program.
        for (const StoredMessage &entry : item.messages) {
            Message *message = newMessageLocked(
                state, session,
                entry.type >= 0 && entry.type < std::int32_t(TCMAIAssistantChatMessageTypeCount) ? entry.type : 0,
                entry.text);
            // Replaces the present time that newMessageLocked put in.
            message->time = entry.time;
            message->adhoc = entry.adhoc;
            message->configUUID = entry.configUUID;
            message->configName = entry.configName;
            message->provider = entry.provider;
            message->model = entry.model;
            message->attachment.text = entry.attachmentText;
            message->attachment.groups = entry.attachmentGroups;
            syncMessage(*message);
            session->messages.push_back(message);
        }
    }
    // Done after the messages are in, because the time shown depends on them: a session stored
    // with time 0 and messages of 50 and 70 shows 70.
    for (Session *session : state.sessions)
        syncSession(*session);
    return true;
}

void forgetContext(const void *context);

// The centre of a live context, its sessions read on the first ask; nullptr
// for anything but a live context. A file that cannot be read is reported
// (after the lock is let go) through loadFailed.
CenterState *stateLocked(const void *context, bool &loadFailed)
{
    // Checked before the map is touched, so that a dead context does not get a new entry after its
    // old one was erased.
    if (!Context::find(context))
        return nullptr;
    static std::once_flag hook;
    // Registered once for the whole process; the hook is told which context goes.
    std::call_once(hook, [] { Context::addDestroyHook(forgetContext); });
    CenterState &state = states[context];
    if (!state.loaded) {
        // Set before the read, so that a file that cannot be read is tried and reported once, not
        // at each call. The centre then goes on with an empty list.
        state.loaded = true;
        if (!loadLocked(context, state)) {
            state.damaged = true;
            loadFailed = true;
        }
    }
    return &state;
}

// Runs body under the lock with the context's centre, then posts the
// notifications it gathered. False when the context is not live.
struct Outbox {
    // The name is kept as a plain pointer and must outlive the box; the callers pass string
    // literals.
    struct Item {
        const char *name;
        void *subject;
        void *userInfo;
    };
    std::vector<Item> items;
    void add(const char *name, void *subject, void *userInfo) { items.push_back({name, subject, userInfo}); }
};

// The one way into the centre's state. Notifications wait until the lock is let go, so that an
// observer that calls the centre while being told does not meet a lock held by its own thread. A
// failed load is posted before what the body gathered. Pointers to the state must not leave the
// body, though handles may.
template <class Body> bool withState(const void *context, Body &&body)
{
    Outbox outbox;
    bool loadFailed = false;
    bool live = false;
    {
        std::lock_guard locker(stateLock);
        CenterState *state = stateLocked(context, loadFailed);
        if (state) {
            live = true;
            body(*state, outbox);
        }
    }
    if (loadFailed)
        post(context, "CSAIAssistantCenterSaveLoadError", nullptr, nullptr);
    for (const Outbox::Item &item : outbox.items)
        post(context, item.name, item.subject, item.userInfo);
    return live;
}

void saveOrReport(CenterState &state, Outbox &outbox)
{
    if (!saveLocked(state))
        outbox.add("CSAIAssistantCenterSaveLoadError", nullptr, nullptr);
}

// Runs when a context is destroyed. It cancels the exchanges and takes their threads out under the
// lock, joins them without it, then erases the state. Joining under the lock would hang, since a
// thread needs the lock for its next update; erasing before the join would free the session the
// thread still uses.
void forgetContext(const void *context)
{
    std::vector<Exchange> exchanges;
    {
        std::lock_guard locker(stateLock);
        const auto found = states.find(context);
        if (found == states.end())
            return;
        // Sessions that were deleted earlier are not in this list, but deleteSession already
        // cancelled them.
        for (Session *session : found->second.sessions)
            session->cancel->store(true);
        exchanges = std::move(found->second.exchanges);
    }
    for (Exchange &exchange : exchanges)
        if (exchange.thread.joinable())
            exchange.thread.join();
    std::lock_guard locker(stateLock);
    states.erase(context);
}

// The configuration behind handle, else the one the session names, else
// the first one that is not hidden.
ChatEndpoint endpointOf(const void *context, const void *handle, const std::string &sessionConfig)
{
    ChatEndpoint endpoint;
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return endpoint;
    // Held until the return, because the list items and their bags belong to the options. The
    // values are copied into the endpoint, which is then used without this lock.
    std::lock_guard locker(options->lock());
    if (PropertyBag *own = options->propertiesOf(options.get()))
        endpoint.allowed = own->get<bool>(OptionsProperty::AIAssistantAllowed).value_or(true);
    const std::int32_t count = options->listCount(options.get(), OptionsProperty::AIAssistantConfigs);
    const KorObject *chosen = nullptr;
    // The passes go from the strongest claim to the weakest: the given handle, the session's UUID,
    // the first visible one. The last pass is skipped when a handle was given. So a handle that is
    // gone falls back to the session's configuration, or to none if that is missing too. A hidden
    // configuration can still be chosen by handle or UUID.
    for (int pass = 0; pass < 3 && !chosen; ++pass) {
        for (std::int32_t i = 0; i < count && !chosen; ++i) {
            KorObject *item = options->listItem(options.get(), OptionsProperty::AIAssistantConfigs, i);
            PropertyBag *bag = options->propertiesOf(item);
            if (!bag)
                continue;
            if (pass == 0 && handle && item == handle)
                chosen = item;
            else if (pass == 1 && !sessionConfig.empty() &&
                     bag->get<std::string>(AIAssistantConfigProperty::UUID).value_or("") == sessionConfig)
                chosen = item;
            else if (pass == 2 && !handle && !bag->get<bool>(AIAssistantConfigProperty::IsHidden).value_or(false))
                chosen = item;
        }
    }
    // The endpoint returned here has found unset, yet already carries whether the assistant is
    // allowed.
    if (!chosen)
        return endpoint;
    PropertyBag *bag = options->propertiesOf(chosen);
    endpoint.found = true;
    endpoint.handle = chosen;
    endpoint.uuid = bag->get<std::string>(AIAssistantConfigProperty::UUID).value_or("");
    endpoint.name = bag->get<std::string>(AIAssistantConfigProperty::Name).value_or("");
    endpoint.provider = bag->get<std::int32_t>(AIAssistantConfigProperty::Provider).value_or(0);
    endpoint.host = bag->get<std::string>(AIAssistantConfigProperty::APIHost).value_or("");
    endpoint.key = bag->get<std::string>(AIAssistantConfigProperty::APIKey).value_or("");
    endpoint.model = bag->get<std::string>(AIAssistantConfigProperty::Model).value_or("");
    endpoint.maxTokens = bag->get<std::int32_t>(AIAssistantConfigProperty::MaxTokens).value_or(1024);
    endpoint.useTemperature = bag->get<bool>(AIAssistantConfigProperty::UseTemperature).value_or(true);
    endpoint.temperature = bag->get<double>(AIAssistantConfigProperty::Temperature).value_or(1.0);
    endpoint.instructions = bag->get<std::string>(AIAssistantConfigProperty::UserInstructions).value_or("");
    return endpoint;
}

// Compares the UUID again because endpointOf may fall back: if the configuration asked for was
// removed, it returns the first visible one, and that must not pass for the session's own.
void *configHandleOf(const void *context, const std::string &uuid)
{
    const ChatEndpoint endpoint = endpointOf(context, nullptr, uuid);
    return endpoint.found && endpoint.uuid == uuid ? const_cast<void *>(endpoint.handle) : nullptr;
}

// With a handle and no session UUID the fallbacks of endpointOf are off, so the result is this
// configuration's UUID or nothing. An unknown handle thus makes a session that uses the default
// one.
std::string configUUIDOf(const void *context, const void *handle)
{
    if (!handle)
        return std::string();
    const ChatEndpoint endpoint = endpointOf(context, handle, std::string());
    return endpoint.found ? endpoint.uuid : std::string();
}

// Which configuration served a message.
void stampConfig(Message &message, const ChatEndpoint &endpoint, bool adhoc)
{
    // Copied rather than referred to, so that a message still names what served it after the
    // configuration was changed or removed.
    message.adhoc = adhoc;
    message.configUUID = endpoint.uuid;
    message.configName = endpoint.name;
    message.provider = endpoint.provider;
    message.model = endpoint.model;
}

// One request of a session on its own thread: the answer grows as its
// pieces arrive; the end is the completed notification of the request or
// the retry.
void runExchange(const void *context, Session *session, ChatEndpoint endpoint, bool adhoc,
                 std::vector<std::pair<std::int32_t, std::string>> history, bool isRetry,
                 std::shared_ptr<std::atomic<bool>> cancel, std::shared_ptr<std::atomic<bool>> finished)
{
    // Made with the first text that arrives. A request that fails before that leaves an error
    // message and no empty answer.
    Message *answer = nullptr;
    // Each update rewrites the whole answer into its store objects and the
    // chat reads it all again, so past a first stretch the pieces are
    // gathered and the answer is updated at most every tenth of a second:
    // an answer of many small pieces must not cost the square of its length.
    constexpr std::size_t UpdatedEveryPiece = 64 * 1024;
    constexpr auto UpdateInterval = std::chrono::milliseconds(100);
    std::string pending;
    // Counts what has arrived in total, not what is pending; it decides when updates begin to be
    // spaced out.
    std::size_t length = 0;
    std::chrono::steady_clock::time_point lastUpdate;
    // Moves the gathered text into the answer under the lock. The first call also creates the
    // answer and puts it into the session, so the message is listed before its update is
    // announced.
    auto update = [&] {
        if (pending.empty())
            return;
        withState(context, [&](CenterState &state, Outbox &outbox) {
            if (!answer) {
                answer = newMessageLocked(state, session, AIAssistantChatMessageTypeResponse, std::string());
                stampConfig(*answer, endpoint, adhoc);
                session->messages.push_back(answer);
                syncSession(*session);
            }
            answer->text += pending;
            syncMessage(*answer);
            outbox.add("CSAIAssistantCenterMessageUpdated", handleOf(session), handleOf(answer));
        });
        pending.clear();
        lastUpdate = std::chrono::steady_clock::now();
    };
    auto appendPiece = [&](const std::string &piece) {
        pending += piece;
        length += piece.size();
        // With pieces of 20 bytes, piece 3276 brings the length to 65520 and is still shown at
        // once; piece 3277 brings it to 65540, and from there the interval counts. The time is
        // looked at only when a piece arrives, no timer runs.
        if (length <= UpdatedEveryPiece || std::chrono::steady_clock::now() - lastUpdate >= UpdateInterval)
            update();
    };

    // Blocks for the length of the exchange without holding the centre's lock, so other calls go
    // on meanwhile. An empty result means there is no error to show.
    const std::string failure =
        exchangeChat(endpoint, history, networkSettingsOf(context), *cancel, appendPiece);
    // Shows what was still held back by the interval, before the end is reported.
    update();

    // The error, the end of busy and the save happen under one hold of the lock, so nobody sees an
    // idle session whose ending is still missing. If the session was deleted meanwhile, the
    // pointer is still good, but saveLocked no longer includes it.
    withState(context, [&](CenterState &state, Outbox &outbox) {
        void *last = handleOf(answer);
        // An error comes after the text that had already arrived; the partial answer stays as a
        // message of its own.
        if (!failure.empty()) {
            Message *error = newMessageLocked(state, session, AIAssistantChatMessageTypeError, failure);
            stampConfig(*error, endpoint, adhoc);
            syncMessage(*error);
            session->messages.push_back(error);
            last = handleOf(error);
        }
        session->busy = false;
        syncSession(*session);
        saveOrReport(state, outbox);
        outbox.add(isRetry ? "CSAIAssistantCenterRetryCompleted" : "CSAIAssistantCenterRequestCompleted",
                   handleOf(session), last);
    });
    // Must come after the last withState. startExchangeLocked joins finished threads while it
    // holds the lock; if the flag were set earlier, it could wait for a thread that itself waits
    // for that lock.
    finished->store(true);
}

// Starts the exchange of a session whose last message is the request to
// send. The caller holds the lock.
void startExchangeLocked(const void *context, CenterState &state, Session *session, ChatEndpoint endpoint,
                         bool adhoc, bool isRetry)
{
    // Ended threads are collected here, when the next exchange starts. They must be joined before
    // removal, because destroying a joinable std::thread ends the program.
    std::erase_if(state.exchanges, [](Exchange &exchange) {
        if (!exchange.finished->load())
            return false;
        if (exchange.thread.joinable())
            exchange.thread.join();
        return true;
    });
    // A copy, so the thread can read the conversation without the lock while the session changes.
    std::vector<std::pair<std::int32_t, std::string>> history;
    for (const Message *message : session->messages)
        history.emplace_back(message->type, message->text);
    session->busy = true;
    // A new flag, as the old one may still be set from an earlier cancel and would stop this
    // exchange at once.
    session->cancel = std::make_shared<std::atomic<bool>>(false);
    Exchange exchange;
    // The thread may start before this function returns, but its first update waits until the
    // caller lets go of the lock. The flags are passed as shared pointers, so they live on when
    // the session gets a new one.
    exchange.thread = std::thread(runExchange, context, session, std::move(endpoint), adhoc, std::move(history), isRetry,
                                  session->cancel, exchange.finished);
    state.exchanges.push_back(std::move(exchange));
}

// Changes byte by byte and keeps the length, so a position found in the result is also valid in
// the original text; searchAll relies on that. The unsigned char keeps bytes above 127 from
// reaching tolower as negative numbers, which is undefined.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The configuration UUID a session keeps; empty for a foreign handle.
std::string sessionConfigOf(const void *context, const void *handle)
{
    std::string config;
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle))
            config = session->config;
    });
    return config;
}

} // namespace

SingleAnswer ChatCenter::ask(const void *context, void *config, const std::string &request,
                              const std::atomic<bool> &cancel)
{
    // Blocks the caller for one question and leaves the sessions and the file alone.
    SingleAnswer answer;
    // Only the configuration asked for; a run never falls back to another.
    ChatEndpoint endpoint = endpointOf(context, config, std::string());
    // For a null config endpointOf picks the first visible configuration; the comparison rejects
    // that choice too.
    if (endpoint.handle != config)
        endpoint.found = false;
    answer.configUUID = endpoint.uuid;
    answer.configName = endpoint.name;
    answer.provider = endpoint.provider;
    answer.model = endpoint.model;
    const std::vector<std::pair<std::int32_t, std::string>> history = {{AIAssistantChatMessageTypeRequest, request}};
    answer.error = exchangeChat(endpoint, history, networkSettingsOf(context), cancel,
                                [&answer](const std::string &piece) { answer.text += piece; });
    // After a cancel the text that arrived so far is kept and the error is cleared, so that
    // stopping does not look like a failure.
    answer.cancelled = cancel.load();
    if (answer.cancelled)
        answer.error.clear();
    return answer;
}

std::string ChatCenter::filePath() { return (fs::path(localfile::filePath()).parent_path() / FileName).string(); }

// The UUID is read before the centre is locked. The result is nullptr when the context is not
// live; a failed save is reported by notification and the session still exists.
void *ChatCenter::addSession(const void *context, const std::string &name, void *config)
{
    const std::string uuid = configUUIDOf(context, config);
    void *made = nullptr;
    withState(context, [&](CenterState &state, Outbox &outbox) {
        Session *session = newSessionLocked(state, name, uuid);
        session->configHandle = uuid.empty() ? nullptr : config;
        syncSession(*session);
        saveOrReport(state, outbox);
        made = handleOf(session);
    });
    return made;
}

// Like addSession, with a conversation that already took place. The messages get the present time
// and no configuration of their own.
void *ChatCenter::addSessionWithMessages(const void *context, const std::string &name, void *config,
                                         const std::vector<std::pair<std::int32_t, std::string>> &messages)
{
    const std::string uuid = configUUIDOf(context, config);
    void *made = nullptr;
    withState(context, [&](CenterState &state, Outbox &outbox) {
        Session *session = newSessionLocked(state, name, uuid);
        session->configHandle = uuid.empty() ? nullptr : config;
        for (const auto &[type, text] : messages) {
            Message *item = newMessageLocked(state, session, type, text);
            syncMessage(*item);
            session->messages.push_back(item);
        }
        syncSession(*session);
        saveOrReport(state, outbox);
        made = handleOf(session);
    });
    return made;
}

// Only asks a running exchange to stop and does not wait for it. The session's memory stays, so
// the thread can finish its work on it.
bool ChatCenter::deleteSession(const void *context, void *handle)
{
    bool done = false;
    withState(context, [&](CenterState &state, Outbox &outbox) {
        Session *session = sessionLocked(state, handle);
        if (!session)
            return;
        session->cancel->store(true);
        std::erase(state.sessions, session);
        saveOrReport(state, outbox);
        done = true;
    });
    return done;
}

bool ChatCenter::updateSession(const void *context, void *handle, const std::string &name, void *config)
{
    const std::string uuid = configUUIDOf(context, config);
    bool done = false;
    withState(context, [&](CenterState &state, Outbox &outbox) {
        Session *session = sessionLocked(state, handle);
        if (!session)
            return;
        // Compared before the name is overwritten; the title notification goes out only for a real
        // change.
        const bool renamed = session->name != name;
        session->name = name;
        session->config = uuid;
        session->configHandle = uuid.empty() ? nullptr : config;
        session->modified = now();
        syncSession(*session);
        saveOrReport(state, outbox);
        if (renamed)
            outbox.add("CSAIAssistantCenterChatSessionTitleChanged", handleOf(session), nullptr);
        done = true;
    });
    return done;
}

// Refused while an exchange runs, since that exchange still adds to the session's messages.
bool ChatCenter::clearSession(const void *context, void *handle)
{
    bool done = false;
    withState(context, [&](CenterState &state, Outbox &outbox) {
        Session *session = sessionLocked(state, handle);
        if (!session || session->busy)
            return;
        // The handles stay good after the list is emptied, because the centre goes on owning the
        // messages until the notifications are posted and beyond.
        for (Message *message : session->messages)
            outbox.add("CSAIAssistantCenterMessageDeleted", handleOf(session), handleOf(message));
        session->messages.clear();
        session->modified = now();
        syncSession(*session);
        saveOrReport(state, outbox);
        done = true;
    });
    return done;
}

std::vector<void *> ChatCenter::sessions(const void *context)
{
    // Saving the options makes their configurations anew: each session finds
    // its configuration again by UUID, so that it does not look deleted.
    std::vector<std::pair<void *, std::string>> configs;
    withState(context, [&](CenterState &state, Outbox &) {
        for (const Session *session : state.sessions)
            configs.emplace_back(handleOf(session), session->config);
    });
    // Resolved between two holds of the centre's lock, so that the options' lock is not taken
    // inside it.
    std::vector<std::pair<void *, void *>> resolved;
    for (const auto &[handle, uuid] : configs)
        resolved.emplace_back(handle, uuid.empty() ? nullptr : configHandleOf(context, uuid));
    std::vector<void *> list;
    withState(context, [&](CenterState &state, Outbox &) {
        for (const auto &[handle, config] : resolved) {
            // Looked up anew, as the session may have been deleted while the lock was free. Store
            // objects are rewritten only where the configuration's object really changed.
            Session *session = sessionLocked(state, handle);
            if (session && session->configHandle != config) {
                session->configHandle = config;
                syncSession(*session);
            }
        }
        for (const Session *session : state.sessions)
            list.push_back(handleOf(session));
    });
    return list;
}

// Handles in conversation order; an unknown or deleted session gives an empty list, the same as a
// chat without messages.
std::vector<void *> ChatCenter::history(const void *context, void *handle)
{
    std::vector<void *> list;
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle))
            for (const Message *message : session->messages)
                list.push_back(handleOf(message));
    });
    return list;
}

// The last message of whatever type, so it may be the request itself, an error or an answer that
// is still growing.
std::string ChatCenter::latestRawMessage(const void *context, void *handle)
{
    std::string text;
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle); session && !session->messages.empty())
            text = session->messages.back()->text;
    });
    return text;
}

std::string ChatCenter::sessionName(const void *context, void *handle)
{
    std::string text;
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle))
            text = session->name;
    });
    return text;
}

std::int32_t ChatCenter::messageType(const void *context, void *handle)
{
    std::int32_t type = AIAssistantChatMessageTypeUnknown;
    withState(context, [&](CenterState &state, Outbox &) {
        if (const Message *message = messageLocked(state, handle))
            type = message->type;
    });
    return type;
}

std::string ChatCenter::messageText(const void *context, void *handle)
{
    std::string text;
    withState(context, [&](CenterState &state, Outbox &) {
        if (const Message *message = messageLocked(state, handle))
            text = message->text;
    });
    return text;
}

// Works in three steps: read the session and its configuration, describe the attachments without
// the lock, then add the request and start its thread. The description is made on the calling
// thread, so the call can block on a slow database although the answer itself comes later by
// notification.
void ChatCenter::sendRequest(const void *context, void *handle, const std::string &request, void *config)
{
    const std::string sessionConfig = sessionConfigOf(context, handle);
    ChatEndpoint endpoint = endpointOf(context, config, sessionConfig);
    // True when a configuration was given and it is not the session's own: a session on "A" asked
    // with the handle of "B" is ad hoc, while a null config is not.
    const bool adhoc = config && endpoint.found && endpoint.uuid != sessionConfig;
    // The attached objects are described before the centre is locked: that
    // reads the databases' catalogues.
    ChatAttachments attachments;
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle))
            attachments = session->attachments;
    });
    // Works on a copy, so attachments changed from now on count for the next request.
    const AttachmentDescription described = describeAttachments(context, attachments);
    // The description joins the instructions of this one request. It is also kept beside the
    // message, but not in its text, so the history does not repeat it.
    if (!described.text.empty())
        endpoint.instructions += (endpoint.instructions.empty() ? "" : "\n\n") + described.text;
    withState(context, [&](CenterState &state, Outbox &outbox) {
        Session *session = sessionLocked(state, handle);
        // Asked again under this lock, because the session may have been deleted or become busy
        // while the catalogues were read.
        if (!session || session->busy)
            return;
        Message *message = newMessageLocked(state, session, AIAssistantChatMessageTypeRequest, request);
        stampConfig(*message, endpoint, adhoc);
        message->attachment.text = described.text;
        message->attachment.groups = described.groups;
        syncMessage(*message);
        session->messages.push_back(message);
        syncSession(*session);
        // The exchange is started all the same, so that the request still comes to its completed
        // notification.
        if (!endpoint.found)
            outbox.add("CSAIAssistantCenterSessionDisabled", handleOf(session), nullptr);
        outbox.add("CSAIAssistantCenterRequestStarted", handleOf(session), handleOf(message));
        // Comes last because the endpoint is moved away here. The request is not saved at this
        // point; the save at the end of the exchange writes it together with its answer.
        startExchangeLocked(context, state, session, std::move(endpoint), adhoc, false);
    });
}

// Replaces the whole list and does not touch a request that is already running. An unknown session
// is ignored.
void ChatCenter::setAttachedForms(const void *context, void *handle, std::vector<void *> forms)
{
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle))
            session->attachments.forms = std::move(forms);
    });
}

// Replaces the objects together with their flags under one lock, so a request never sees new
// objects with old flags.
void ChatCenter::setAttachedObjects(const void *context, void *handle, std::vector<void *> objects,
                                    bool includesType, bool includesPkey, bool includesFkey)
{
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle)) {
            session->attachments.objects = std::move(objects);
            session->attachments.includesType = includesType;
            session->attachments.includesPkey = includesPkey;
            session->attachments.includesFkey = includesFkey;
        }
    });
}

ChatAttachments ChatCenter::attachments(const void *context, void *handle)
{
    ChatAttachments attachments;
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle))
            attachments = session->attachments;
    });
    return attachments;
}

// Builds the text the way sendRequest builds its instructions: those of the configuration, an
// empty line, then the attached objects. It reads catalogues and can block. A session without a
// configuration shows the instructions of the first visible one.
std::string ChatCenter::assistantProperties(const void *context, void *handle)
{
    bool known = false;
    ChatAttachments attachments;
    std::string config;
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle)) {
            known = true;
            attachments = session->attachments;
            config = session->config;
        }
    });
    // Kept apart from an empty config, which is a valid state and means the default configuration.
    if (!known)
        return std::string();
    const ChatEndpoint endpoint = endpointOf(context, nullptr, config);
    std::string text;
    if (!endpoint.instructions.empty())
        text = endpoint.instructions;
    const AttachmentDescription described = describeAttachments(context, attachments);
    if (!described.text.empty())
        text += (text.empty() ? "" : "\n\n") + described.text;
    return text;
}

// Only sets the flag; the end still comes through the completed notification. On an idle session
// this has no effect, as the next exchange gets a new flag.
void ChatCenter::cancelRequest(const void *context, void *handle)
{
    withState(context, [&](CenterState &state, Outbox &) {
        if (Session *session = sessionLocked(state, handle))
            session->cancel->store(true);
    });
}

void ChatCenter::retry(const void *context, void *handle, void *error, void *config)
{
    ChatEndpoint endpoint = endpointOf(context, config, sessionConfigOf(context, handle));
    withState(context, [&](CenterState &state, Outbox &outbox) {
        Session *session = sessionLocked(state, handle);
        // Only an error at the very end of an idle session can be retried. The test for an empty
        // list has to stand before the calls of back().
        if (!session || session->busy || session->messages.empty() || handleOf(session->messages.back()) != error ||
            session->messages.back()->type != AIAssistantChatMessageTypeError)
            return;
        // The error leaves the session before the history is copied for the new exchange. The
        // centre still owns it, so its handle is good for the two notifications.
        session->messages.pop_back();
        syncSession(*session);
        outbox.add("CSAIAssistantCenterRetryStarted", handleOf(session), error);
        outbox.add("CSAIAssistantCenterMessageDeleted", handleOf(session), error);
        // Read before the endpoint is moved into the call below.
        const bool adhoc = config && endpoint.found && endpoint.uuid != session->config;
        startExchangeLocked(context, state, session, std::move(endpoint), adhoc, true);
    });
}

// Copies a session up to and including the given message under a new UUID. The copy has the same
// configuration but nothing attached for its next request. Gives nullptr when the message is not
// in the session.
void *ChatCenter::fork(const void *context, void *handle, void *message)
{
    void *made = nullptr;
    withState(context, [&](CenterState &state, Outbox &outbox) {
        Session *session = sessionLocked(state, handle);
        if (!session)
            return;
        const auto until = std::find_if(session->messages.begin(), session->messages.end(),
                                        [message](const Message *item) { return handleOf(item) == message; });
        if (until == session->messages.end())
            return;
        Session *copy = newSessionLocked(state, session->name, session->config);
        copy->configHandle = session->configHandle;
        // The end is one past the found message: forking five messages at the third copies three.
        for (auto it = session->messages.begin(); it != std::next(until); ++it) {
            Message *item = newMessageLocked(state, copy, (*it)->type, (*it)->text);
            // The assignment below copies every field, the source's store objects too. The copy's
            // own object is put aside and set back, otherwise both messages would share one
            // handle.
            const std::shared_ptr<KorObject> object = item->object;
            *item = **it;
            item->object = object;
            // Lets go of the source's attachment object; syncMessage then sets the copy's own.
            item->attachmentObject = nullptr;
            state.messages[handleOf(item)] = item;
            syncMessage(*item);
            copy->messages.push_back(item);
        }
        syncSession(*copy);
        saveOrReport(state, outbox);
        outbox.add("CSAIAssistantCenterSessionForked", handleOf(copy), handleOf(session));
        made = handleOf(copy);
    });
    return made;
}

// Finds messages whose text holds the wanted text regardless of case, oldest first, and stops
// before the given message. A null message, or one that is not in this session, means the whole
// session is searched.
std::vector<void *> ChatCenter::searchBefore(const void *context, void *handle, void *message,
                                             const std::string &text)
{
    std::vector<void *> found;
    const std::string wanted = lower(text);
    // An empty text would be found in every message, so it finds nothing instead.
    if (wanted.empty())
        return found;
    withState(context, [&](CenterState &state, Outbox &) {
        Session *session = sessionLocked(state, handle);
        if (!session)
            return;
        for (Message *item : session->messages) {
            if (message && handleOf(item) == message)
                break;
            if (lower(item->text).find(wanted) != std::string::npos)
                found.push_back(handleOf(item));
        }
    });
    return found;
}

// Searches the listed sessions and gives one hit per message, at its first match: "total" in "Show
// Total" is reported at 5. The offset counts bytes, not characters.
std::vector<ChatSearchHit> ChatCenter::searchAll(const void *context, const std::string &text)
{
    std::vector<ChatSearchHit> hits;
    // Runs parallel to hits: entry i belongs to hit i, so both are filled together.
    std::vector<std::string> configs; // of each hit's session
    const std::string wanted = lower(text);
    if (wanted.empty())
        return hits;
    withState(context, [&](CenterState &state, Outbox &) {
        for (Session *session : state.sessions)
            for (Message *item : session->messages)
                if (const std::size_t at = lower(item->text).find(wanted); at != std::string::npos) {
                    hits.push_back({handleOf(session), handleOf(item), item->time, item->text,
                                    static_cast<std::int32_t>(at),
                                    item->type, AIAssistantProviderUnknown});
                    configs.push_back(session->config);
                }
    });
    // The options are read outside the centre's lock.
    std::map<std::string, std::int32_t> providers;
    // Each configuration is looked up once however many hits share it. The provider is that of the
    // session's present configuration, not the one stamped on the message; a session without one
    // gets that of the first visible configuration.
    for (std::size_t i = 0; i < hits.size(); ++i) {
        auto found = providers.find(configs[i]);
        if (found == providers.end())
            found = providers.emplace(configs[i], endpointOf(context, nullptr, configs[i]).provider).first;
        hits[i].provider = found->second;
    }
    return hits;
}

std::vector<std::string> ChatCenter::sampleQuestions()
{
    return {"How do I find the ten customers with the highest total sales?",
            "Explain the difference between an inner join and a left join.",
            "Which indexes would speed up a query that filters orders by date?",
            "How can I show monthly revenue as a line chart?",
            "Write a query that counts the rows of every table in a schema."};
}

} // namespace korlib::aicenter
