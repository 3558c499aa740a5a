// Recents, the start-up items and jumps.
#include "KorEntryDecls.h"

#include "forms/FormMessages.h"
#include "recents/Recents.h"
#include "recents/Startups.h"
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

extern "C" void kor_addStartupByJumpParams(void *context, const char *name, void *object, std::int32_t formType,
                                           std::int32_t formLevel)
{
    korlib::startups::add(context, name ? name : "", object, formType, formLevel);
}

extern "C" void kor_addStartupByJumpHandle(void *context, void *jump) { korlib::startups::addJump(context, jump); }

extern "C" void kor_removeStartup(void *context, std::int32_t index) { korlib::startups::remove(context, index); }

extern "C" void kor_loadStartups(void *context)
{
    if (korlib::Context::find(context))
        korlib::startups::load(context);
}

extern "C" void kor_saveStartups(void *context)
{
    if (!korlib::Context::find(context))
        return;
    if (std::string error; !korlib::startups::save(context, error))
        korlib::forms::showError("The start-up items could not be saved: " + error);
}
