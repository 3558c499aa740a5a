// The object-list notification of a container: which name a container's
// category posts when one of its lists has been loaded or has changed.
#pragma once

#include <cstdint>
#include <string>

namespace korlib::dbtree {

// "ContextObjectListFetched", "CloudObjectListFetched",
// "ProjectObjectListFetched", "ServerObjectListFetched",
// "CatalogObjectListFetched", "SchemaObjectListFetched" or
// "TableObjectListFetched" (tables and views) by the container's type;
// empty for any other container.
std::string listFetchedName(std::uint32_t containerType);

// Posts the notification of container (nothing for a container without
// one) with the listed TCMObjectType as user information, to every
// notification centre of context. Never called with a lock of libkor held.
void postListFetched(const void *context, void *container, std::uint32_t listedType);

} // namespace korlib::dbtree
