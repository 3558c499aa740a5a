// The context and the kind of an object.
#include "KorEntryDecls.h"

#include "store/Context.h"

extern "C" void *kor_contextCreate(std::int32_t version) { return korlib::Context::create(version); }

extern "C" void kor_contextDestroy(void *context)
{
    korlib::Context::destroy(korlib::Context::find(context));
}

extern "C" void *kor_contextGetRoot(void *context)
{
    const korlib::Context *found = korlib::Context::find(context);
    return found ? found->root() : nullptr;
}

extern "C" std::uint32_t kor_objectGetType(void *object)
{
    const korlib::KorObject *found = korlib::ObjectStore::instance().find(object);
    return found ? found->type() : KorUnknownObjectType;
}
