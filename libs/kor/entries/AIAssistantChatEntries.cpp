// The chat sessions of the AI assistant centre.
#include "KorEntryDecls.h"

#include "aicenter/ChatCenter.h"
#include "store/KorText.h"

#include <string>
#include <vector>

namespace {

using korlib::aicenter::ChatCenter;

std::string textOf(const char *text) { return text ? std::string(text) : std::string(); }

void handOutHandles(void **target, const std::vector<void *> &handles)
{
    if (!target)
        return;
    *target = kor_handleVectorCreate();
    for (void *handle : handles)
        kor_handleVectorAdd(*target, handle);
}

// nil for an empty text, as the guarded readers expect.
char *handOutNonEmpty(const std::string &text) { return text.empty() ? nullptr : korlib::handOutText(text); }

} // namespace

extern "C" void *kor_aiAssistantAddSession(void *context, const char *name, void *config)
{
    return ChatCenter::addSession(context, textOf(name), config);
}

extern "C" ZBool kor_aiAssistantDeleteSession(void *context, void *session)
{
    return ChatCenter::deleteSession(context, session) ? 1 : 0;
}

extern "C" ZBool kor_aiAssistantUpdateSession(void *context, void *session, const char *name, void *config)
{
    return ChatCenter::updateSession(context, session, textOf(name), config) ? 1 : 0;
}

extern "C" ZBool kor_aiAssistantClearSession(void *context, void *session)
{
    return ChatCenter::clearSession(context, session) ? 1 : 0;
}

extern "C" void kor_aiAssistantObtainSessions(void *context, void **sessions)
{
    handOutHandles(sessions, ChatCenter::sessions(context));
}

extern "C" char *kor_aiAssistantObtainLatestRawMessage(void *context, void *session)
{
    return handOutNonEmpty(ChatCenter::latestRawMessage(context, session));
}

extern "C" void kor_aiAssistantFetchChatHistoryCached(void *context, void *session, void **messages)
{
    handOutHandles(messages, ChatCenter::history(context, session));
}

extern "C" void kor_aiAssistantSendRequest(void *context, void *session, const char *request, void *config)
{
    ChatCenter::sendRequest(context, session, textOf(request), config);
}

extern "C" void kor_aiAssistantCancelRequest(void *context, void *session)
{
    ChatCenter::cancelRequest(context, session);
}

extern "C" void kor_aiAssistantRetry(void *context, void *session, void *error, void *config)
{
    ChatCenter::retry(context, session, error, config);
}

extern "C" void *kor_aiAssistantFork(void *context, void *session, void *msg)
{
    return ChatCenter::fork(context, session, msg);
}

extern "C" void kor_aiAssistantObtainSampleQuestions(void *, void **questions)
{
    if (!questions)
        return;
    *questions = kor_stringVectorCreate();
    for (const std::string &question : ChatCenter::sampleQuestions())
        kor_stringVectorAdd(*questions, question.c_str());
}

extern "C" ZBool kor_aiAssistantSearchBeforeMessage(void *context, void *session, void *msg, const char *text,
                                                    ZBool, void **messages)
{
    // The centre holds every message, so there is never anything to fetch.
    const std::vector<void *> found = ChatCenter::searchBefore(context, session, msg, textOf(text));
    handOutHandles(messages, found);
    return found.empty() ? 0 : 1;
}

extern "C" void kor_aiAssistantSearchAllSessions(void *context, const char *text, void **results)
{
    std::vector<void *> variants;
    for (const korlib::aicenter::ChatSearchHit &hit : ChatCenter::searchAll(context, textOf(text))) {
        void *map = kor_variantMapCreate(context);
        kor_variantMapSet(context, map, "session", kor_variantCreateWeakPointer(context, hit.session));
        kor_variantMapSet(context, map, "unix_timestamp", kor_variantCreateInt64(context, hit.unixTime));
        kor_variantMapSet(context, map, "raw_message", kor_variantCreateString(context, hit.rawMessage.c_str()));
        kor_variantMapSet(context, map, "found_idx", kor_variantCreateInt(context, hit.foundIndex));
        kor_variantMapSet(context, map, "message_type_id", kor_variantCreateInt(context, hit.messageType));
        kor_variantMapSet(context, map, "config_provider", kor_variantCreateInt(context, hit.provider));
        variants.push_back(kor_variantCreateMap(context, map));
    }
    handOutHandles(results, variants);
}

extern "C" std::int32_t kor_aiAssistantMessageObtainType(void *context, void *msg)
{
    return ChatCenter::messageType(context, msg);
}

extern "C" char *kor_aiAssistantMessageObtainText(void *context, void *msg)
{
    return korlib::handOutText(ChatCenter::messageText(context, msg));
}

extern "C" char *kor_aiAssistantSessionObtainName(void *context, void *session)
{
    return korlib::handOutText(ChatCenter::sessionName(context, session));
}
