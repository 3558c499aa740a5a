// The AI assistant centre's chat sessions.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

// The session handle is returned unchecked. It is what the other session calls take as their first
// argument, so a caller should test it for null before using it.
void *TCCZelmora::aiAssistantAddSession(const QString &name, void *config)
{
    return call(kor::aiAssistantAddSession, FCCHandle, TextIn(name), config);
}

bool TCCZelmora::aiAssistantDeleteSession(void *session)
{
    return callBool(kor::aiAssistantDeleteSession, FCCHandle, session);
}

// Name and config travel together in one call; there is no variant here that sends only one of
// them.
bool TCCZelmora::aiAssistantUpdateSession(void *session, const QString &name, void *config)
{
    return callBool(kor::aiAssistantUpdateSession, FCCHandle, session, TextIn(name), config);
}

bool TCCZelmora::aiAssistantClearSession(void *session)
{
    return callBool(kor::aiAssistantClearSession, FCCHandle, session);
}

void TCCZelmora::aiAssistantObtainSessions(QList<void *> &outSessions)
{
    // Emptied before the call, so handles from an earlier fetch cannot survive if the entry writes
    // nothing.
    outSessions.clear();
    call(kor::aiAssistantObtainSessions, FCCHandle, HandleVectorOutParam(outSessions));
}

QString TCCZelmora::aiAssistantObtainLatestRawMessage(void *session)
{
    return adoptText(call(kor::aiAssistantObtainLatestRawMessage, FCCHandle, session));
}

// Clears and fills like aiAssistantObtainSessions. Without a result, the caller cannot tell an
// empty history from a fetch that failed.
void TCCZelmora::aiAssistantFetchChatHistoryCached(void *session, QList<void *> &outChatHistory)
{
    outChatHistory.clear();
    call(kor::aiAssistantFetchChatHistoryCached, FCCHandle, session, HandleVectorOutParam(outChatHistory));
}

// Nothing is returned, so neither the reply nor a failure to send can be read from this call.
void TCCZelmora::aiAssistantSendRequest(void *session, const QString &request, void *config)
{
    call(kor::aiAssistantSendRequest, FCCHandle, session, TextIn(request), config);
}

void TCCZelmora::aiAssistantCancelRequest(void *session) { call(kor::aiAssistantCancelRequest, FCCHandle, session); }

// Here error is an opaque handle passed in, not a text filled on failure as in the calls with a
// QString error.
void TCCZelmora::aiAssistantRetry(void *session, void *error, void *config)
{
    call(kor::aiAssistantRetry, FCCHandle, session, error, config);
}

void *TCCZelmora::aiAssistantFork(void *session, void *msg)
{
    return call(kor::aiAssistantFork, FCCHandle, session, msg);
}

void TCCZelmora::aiAssistantObtainSampleQuestions(QStringList &outQuestions)
{
    outQuestions.clear();
    call(kor::aiAssistantObtainSampleQuestions, FCCHandle, StringVectorOutParam(outQuestions));
}

// The result and the list are separate answers. The list is emptied first, so even after false it
// holds nothing from a previous search.
bool TCCZelmora::aiAssistantSearchBeforeMessage(void *session, void *msg, const QString &text, bool needFetch,
                                                QList<void *> &outMessages)
{
    outMessages.clear();
    return callBool(kor::aiAssistantSearchBeforeMessage, FCCHandle, session, msg, TextIn(text),
                    ZBool(needFetch ? 1 : 0), HandleVectorOutParam(outMessages));
}

void TCCZelmora::aiAssistantSearchAllSessions(const QString &text, QList<void *> &outResults)
{
    outResults.clear();
    call(kor::aiAssistantSearchAllSessions, FCCHandle, TextIn(text), HandleVectorOutParam(outResults));
}

// The integer is cast to the enumeration without a range check, so a switch over the result needs
// a branch for values it does not know.
libkorInterface::TCMAIAssistantChatMessageType TCCZelmora::aiAssistantMessageObtainType(void *msg)
{
    return libkorInterface::TCMAIAssistantChatMessageType(call(kor::aiAssistantMessageObtainType, FCCHandle, msg));
}

QString TCCZelmora::aiAssistantMessageObtainText(void *msg)
{
    return adoptText(call(kor::aiAssistantMessageObtainText, FCCHandle, msg));
}

QString TCCZelmora::aiAssistantSessionObtainName(void *session)
{
    return adoptText(call(kor::aiAssistantSessionObtainName, FCCHandle, session));
}

void TCCZelmora::aiAssistantSetAttachForms(void *session, const QList<void *> &forms)
{
    call(kor::aiAssistantSetAttachForms, FCCHandle, session, HandleVectorIn(&forms));
}

// The three flags have the same type and are told apart by position only. Swapping two would still
// compile, so keep them in the order type, pkey, fkey.
void TCCZelmora::aiAssistantSetAttachObjects(void *session, const QList<void *> &objects, bool includesType,
                                             bool includesPkey, bool includesFkey)
{
    call(kor::aiAssistantSetAttachObjects, FCCHandle, session, HandleVectorIn(&objects), ZBool(includesType ? 1 : 0),
         ZBool(includesPkey ? 1 : 0), ZBool(includesFkey ? 1 : 0));
}

QString TCCZelmora::aiAssistantObtainAssistantProperties(void *session)
{
    return adoptText(call(kor::aiAssistantObtainAssistantProperties, FCCHandle, session));
}
