/*
 * Turns a container's type into the name of its list notification and posts it; a container of
 * unknown type, or of a type without a name, posts nothing.
 */
#include "ListNotifications.h"

#include "KorInterface.h"
#include "notify/NotificationHub.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"

namespace korlib::dbtree {

using namespace libkorInterface;

std::string listFetchedName(std::uint32_t type)
{
    if (type == Context)
        return "ContextObjectListFetched";
    if (kinds::isCloud(type))
        return "CloudObjectListFetched";
    if (kinds::isProject(type))
        return "ProjectObjectListFetched";
    if (kinds::isServer(type))
        return "ServerObjectListFetched";
    if (kinds::isCatalog(type))
        return "CatalogObjectListFetched";
    if (kinds::isSchema(type))
        return "SchemaObjectListFetched";
    // Just the SQLite table and view types are matched here; those of other systems fall through
    // to the empty name.
    if (type == Table_SQLITE || type == View_SQLITE)
        return "TableObjectListFetched";
    return {};
}

void postListFetched(const void *context, void *container, std::uint32_t listedType)
{
    const std::optional<std::uint32_t> type = tree::typeOf(container);
    const std::string name = type ? listFetchedName(*type) : std::string();
    // The type number itself travels in the pointer argument, so a receiver must cast it back to
    // an integer and never dereference it.
    if (!name.empty())
        NotificationHub::post(context, name, container, reinterpret_cast<void *>(std::uintptr_t(listedType)));
}

} // namespace korlib::dbtree
