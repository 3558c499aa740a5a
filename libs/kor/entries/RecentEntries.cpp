// Recents and jumps.
#include "KorEntryDecls.h"

#include "recents/Recents.h"
#include "store/Context.h"
#include "store/KorText.h"

extern "C" void kor_jumpObtainFormLocalizedDescription(void *context, void *jump, char **description)
{
    if (!description)
        return;
    *description = korlib::handOutText(korlib::Context::find(context) ? korlib::recents::formDescription(jump)
                                                                       : std::string());
}

extern "C" void kor_removeAllRecents(void *context) { korlib::recents::removeAll(context); }

extern "C" void kor_jumpTo(void *context, void *jump) { korlib::recents::jumpTo(context, jump); }

extern "C" void kor_freeJumpFollowUpInfo(void *context, void *followUpInfo)
{
    if (korlib::Context::find(context))
        korlib::recents::freeFollowUp(followUpInfo);
}

extern "C" void kor_reportAddToRecents(void *context, void *object, std::int32_t formType)
{
    korlib::recents::addObject(context, object, std::uint32_t(formType));
}
