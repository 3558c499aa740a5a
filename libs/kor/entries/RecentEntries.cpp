// Recents, favourites, the continue list, the start-up items and jumps.
#include "KorEntryDecls.h"

#include "forms/FormMessages.h"
#include "recents/Recents.h"
#include "recents/JumpLists.h"
#include "store/Context.h"
#include "store/KorText.h"
#include "tree/VirtualGroups.h"

#include <algorithm>
#include <string>
#include <vector>

namespace jumplists = korlib::jumplists;

namespace {

// Writes the list; a failure is shown, as no caller hears of it.
void saveList(const jumplists::ListKind &kind, void *context, const std::string &what)
{
    if (std::string error; !jumplists::save(kind, context, error))
        korlib::forms::showError(what + " could not be saved: " + error);
}

// The handles of a handle vector, in order.
std::vector<void *> objectsOf(void *vector)
{
    std::vector<void *> objects(std::size_t(vector ? std::max(kor_handleVectorCount(vector), 0) : 0));
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i] = kor_handleVectorItem(vector, std::int32_t(i));
    return objects;
}

} // namespace

extern "C" void *kor_addVirtualGroup(void *context, void *holder, std::uint32_t vgroupType)
{
    return korlib::Context::find(context) ? korlib::vgroups::add(context, holder, vgroupType) : nullptr;
}

extern "C" ZBool kor_addObjectToVirtualGroup(void *context, void *objects, void *virtualGroup)
{
    return korlib::Context::find(context) && korlib::vgroups::addObjects(context, objectsOf(objects), virtualGroup);
}

extern "C" ZBool kor_removeObjectFromVirtualGroup(void *context, void *objects)
{
    return korlib::Context::find(context) && korlib::vgroups::removeObjects(context, objectsOf(objects));
}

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

extern "C" void kor_obtainDefaultFavoriteName(void *context, void *object, std::int32_t, char **name)
{
    if (!name)
        return;
    *name = korlib::handOutText(korlib::Context::find(context) ? jumplists::defaultName(object) : std::string());
}

// Favourites are kept as soon as they change: no call saves them.
extern "C" void kor_addFavorite(void *context, std::int32_t index, const char *name, void *object,
                                std::int32_t formType, std::int32_t formLevel)
{
    if (korlib::Context::find(context)
        && jumplists::insert(jumplists::Favorites, context, index, name ? name : "", object, formType, formLevel))
        saveList(jumplists::Favorites, context, "The favourites");
}

extern "C" void kor_removeFavorite(void *context, std::int32_t index)
{
    if (korlib::Context::find(context) && jumplists::remove(jumplists::Favorites, context, index))
        saveList(jumplists::Favorites, context, "The favourites");
}

extern "C" void kor_addContinue(void *context, const char *name, void *object, std::int32_t formType,
                                std::int32_t formLevel)
{
    if (korlib::Context::find(context))
        jumplists::insert(jumplists::Continues, context, -1, name ? name : "", object, formType, formLevel);
}

// A close that stopped half way keeps no list at all, in memory or on disk.
extern "C" void kor_removeAllContinues(void *context)
{
    if (!korlib::Context::find(context))
        return;
    jumplists::clear(jumplists::Continues, context);
    saveList(jumplists::Continues, context, "The list of windows to continue with");
}

extern "C" void kor_saveContinues(void *context)
{
    if (korlib::Context::find(context))
        saveList(jumplists::Continues, context, "The list of windows to continue with");
}

extern "C" void kor_addStartupByJumpParams(void *context, const char *name, void *object, std::int32_t formType,
                                           std::int32_t formLevel)
{
    jumplists::insert(jumplists::Startups, context, -1, name ? name : "", object, formType, formLevel);
}

extern "C" void kor_addStartupByJumpHandle(void *context, void *jump)
{
    jumplists::addJump(jumplists::Startups, context, jump);
}

extern "C" void kor_removeStartup(void *context, std::int32_t index)
{
    jumplists::remove(jumplists::Startups, context, index);
}

extern "C" void kor_loadStartups(void *context)
{
    if (korlib::Context::find(context))
        jumplists::load(jumplists::Startups, context);
}

extern "C" void kor_saveStartups(void *context)
{
    if (korlib::Context::find(context))
        saveList(jumplists::Startups, context, "The start-up items");
}

extern "C" ZBool kor_removeRecent(void *context, void *object)
{
    return korlib::Context::find(context) && korlib::recents::removeObject(context, object);
}
