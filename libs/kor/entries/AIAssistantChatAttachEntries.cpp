// What the chat sessions of the AI assistant centre have attached.
#include "KorEntryDecls.h"
#include "HandleVectors.h"

#include "aicenter/ChatCenter.h"
#include "store/KorText.h"

#include <vector>

using korlib::aicenter::ChatCenter;

extern "C" void kor_aiAssistantSetAttachForms(void *context, void *session, void *forms)
{
    ChatCenter::setAttachedForms(context, session, handlesOf(forms));
}

extern "C" void kor_aiAssistantSetAttachObjects(void *context, void *session, void *objects, ZBool includesType,
                                                ZBool includesPkey, ZBool includesFkey)
{
    ChatCenter::setAttachedObjects(context, session, handlesOf(objects), includesType != 0, includesPkey != 0,
                                   includesFkey != 0);
}

extern "C" char *kor_aiAssistantObtainAssistantProperties(void *context, void *session)
{
    const std::string text = ChatCenter::assistantProperties(context, session);
    return text.empty() ? nullptr : korlib::handOutText(text);
}
