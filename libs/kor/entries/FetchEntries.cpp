// Fetching the lists of a container.
#include "KorEntryDecls.h"

#include "tree/Fetching.h"

extern "C" ZBool kor_fetchObjectList(void *context, void *container, std::uint32_t list, ZBool flag)
{
    return korlib::dbtree::startFetch(context, container, list, flag != 0) ? 1 : 0;
}

extern "C" ZBool kor_fetchObjectListComplete(void *context, void *container, std::uint32_t list, std::uint32_t scope,
                                             ZBool requireToPostNotification)
{
    return korlib::dbtree::fetchComplete(context, container, list, scope, requireToPostNotification != 0) ? 1 : 0;
}
