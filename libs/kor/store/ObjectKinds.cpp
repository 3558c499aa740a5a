#include "ObjectKinds.h"

#include "KorInterface.h"
#include "ObjectTree.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace korlib::kinds {

namespace {

using namespace libkorInterface;

// Each system's objects of one category stand together in the type list.
static_assert(Server_UNKNOWN - Server_CONCEPTUAL == 13);
static_assert(Catalog_UNKNOWN - Catalog_LOGICAL == 5);
static_assert(Schema_UNKNOWN - Schema_CONCEPTUAL == 13);

std::mutex kindsLock;
// Made at first use: kinds are described by other files while libkor loads,
// in an order this file cannot count on.
std::unordered_map<std::uint32_t, std::shared_ptr<const ObjectKind>> &describedKinds()
{
    static std::unordered_map<std::uint32_t, std::shared_ptr<const ObjectKind>> described;
    return described;
}

bool within(std::uint32_t type, std::uint32_t first, std::uint32_t last) { return type >= first && type <= last; }

} // namespace

void define(std::uint32_t type, ObjectKind kind)
{
    auto shared = std::make_shared<const ObjectKind>(std::move(kind));
    std::lock_guard locker(kindsLock);
    describedKinds()[type] = std::move(shared);
}

std::shared_ptr<const ObjectKind> of(std::uint32_t type)
{
    std::lock_guard locker(kindsLock);
    const auto found = describedKinds().find(type);
    return found == describedKinds().end() ? nullptr : found->second;
}

bool hasProperty(std::uint32_t type, std::int32_t number)
{
    const std::shared_ptr<const ObjectKind> kind = of(type);
    return kind && std::any_of(kind->properties.begin(), kind->properties.end(),
                               [number](const PropertyDefinition &p) { return p.number == number; });
}

std::vector<InfoRow> infoRowsOf(const void *handle)
{
    const std::optional<std::uint32_t> type = tree::typeOf(handle);
    const std::shared_ptr<const ObjectKind> kind = type ? of(*type) : nullptr;
    return kind ? kind->infoRows : std::vector<InfoRow>();
}

bool isCloud(std::uint32_t type) { return type == PublicCloud || type == PrivateCloud; }

bool isProject(std::uint32_t type) { return type == Project; }

// A workspace's file server is the SQLite connection of an imported file.
bool isServer(std::uint32_t type)
{
    return within(type, Server_CONCEPTUAL, Server_UNKNOWN) || type == ChartsFileServer;
}

bool isCatalog(std::uint32_t type) { return within(type, Catalog_LOGICAL, Catalog_UNKNOWN); }

bool isSchema(std::uint32_t type) { return within(type, Schema_CONCEPTUAL, Schema_UNKNOWN); }

bool isHolder(std::uint32_t type)
{
    return type == Context || isCloud(type) || isProject(type) || isServer(type) || isCatalog(type) ||
           isSchema(type);
}

} // namespace korlib::kinds
