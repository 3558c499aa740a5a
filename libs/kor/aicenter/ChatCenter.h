// The chat sessions of a context's AI assistant centre: the sessions and
// their messages, kept in the SQLite file "AIAssistantChats.db" in the
// user's settings folder (ChatStore.h), and the requests to the chat endpoint of an AI configuration of
// the options object, run on threads of libkor.
//
// A session and a message are handed out as plain pointers that stay valid
// until the context goes (a deleted one is only retired), so a stale handle
// from a window never points at freed memory; every call checks that a
// handle belongs to the context before it uses it.
//
// Sessions, messages and message values are store objects (ChatObjects.h):
// their handles are what the program reads with the object accessors. An
// answer is split into values at its fenced code blocks; a request carries
// an attachment value describing the objects attached when it was sent.
//
// A request posts "CSAIAssistantCenterRequestStarted" (subject the session,
// user info the request message), "CSAIAssistantCenterMessageUpdated" for
// each streamed piece of the answer (user info the answer message) and
// "CSAIAssistantCenterRequestCompleted" (user info the answer, or the error
// message that holds the endpoint's own error text). A retry posts
// "CSAIAssistantCenterRetryStarted" and "CSAIAssistantCenterRetryCompleted".
//
// Keys are read from the configuration when a request starts and go only
// into its Authorization header; they are never written to the sessions
// file or to an error text.
//
// Every function may be called on any thread.
#pragma once

#include "ChatAttachments.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace korlib::aicenter {

struct ChatSearchHit {
    void *session = nullptr;
    void *message = nullptr;
    std::int64_t unixTime = 0;
    std::string rawMessage;
    std::int32_t foundIndex = 0; // byte offset of the text in the message
    std::int32_t messageType = 0;
    std::int32_t provider = 0; // of the session's AI configuration
};

// The outcome of one exchange outside any session.
struct SingleAnswer {
    bool cancelled = false;
    std::string text;
    std::string error; // empty on success and when cancelled
    std::string configUUID;
    std::string configName;
    std::int32_t provider = 0;
    std::string model;
};

class ChatCenter {
public:
    // One request outside the sessions (a saved AI query's run) to the
    // configuration behind config, with its instructions; blocks until the
    // whole answer is there, the request failed or cancel was set.
    static SingleAnswer ask(const void *context, void *config, const std::string &request,
                            const std::atomic<bool> &cancel);

    // nil when the context is not live.
    static void *addSession(const void *context, const std::string &name, void *config);
    static bool deleteSession(const void *context, void *session);
    static bool updateSession(const void *context, void *session, const std::string &name, void *config);
    static bool clearSession(const void *context, void *session);
    static std::vector<void *> sessions(const void *context);
    static std::vector<void *> history(const void *context, void *session);
    // The text of the session's last message; empty without one.
    static std::string latestRawMessage(const void *context, void *session);
    static std::string sessionName(const void *context, void *session);

    // A TCMAIAssistantChatMessageType ordinal; Unknown for a foreign handle.
    static std::int32_t messageType(const void *context, void *message);
    static std::string messageText(const void *context, void *message);

    // Returns at once; the outcome comes as notifications.
    static void sendRequest(const void *context, void *session, const std::string &request, void *config);
    static void cancelRequest(const void *context, void *session);
    // Repeats the request that ended in error, the session's last message.
    static void retry(const void *context, void *session, void *error, void *config);
    // A new session with the messages of session up to and including
    // message; nil for foreign handles.
    static void *fork(const void *context, void *session, void *message);
    // A new session named name on config holding the given messages (type
    // and text, in order), kept like any chat; its handle.
    static void *addSessionWithMessages(const void *context, const std::string &name, void *config,
                                        const std::vector<std::pair<std::int32_t, std::string>> &messages);

    // The messages of session before message (all with a nil message) whose
    // text holds text, ignoring case, oldest first.
    static std::vector<void *> searchBefore(const void *context, void *session, void *message,
                                            const std::string &text);
    static std::vector<ChatSearchHit> searchAll(const void *context, const std::string &text);

    static std::vector<std::string> sampleQuestions();

    // What a session has attached; each call replaces that kind's set.
    static void setAttachedForms(const void *context, void *session, std::vector<void *> forms);
    static void setAttachedObjects(const void *context, void *session, std::vector<void *> objects,
                                   bool includesType, bool includesPkey, bool includesFkey);
    static ChatAttachments attachments(const void *context, void *session);
    // The configuration's instructions and the description of the attached
    // objects; blocks while catalogues are read. Empty for a foreign handle.
    static std::string assistantProperties(const void *context, void *session);

    // The sessions file of the current environment.
    static std::string filePath();
};

} // namespace korlib::aicenter
