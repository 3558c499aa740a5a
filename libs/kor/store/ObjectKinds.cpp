#include "ObjectKinds.h"

#include "KorInterface.h"
#include "ObjectTree.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace korlib::kinds {

namespace {

using namespace libkorInterface;

// Each system's objects of one category stand together in the type list.
static_assert(Server_UNKNOWN - Server_CONCEPTUAL == 13);
static_assert(Catalog_UNKNOWN - Catalog_LOGICAL == 5);
static_assert(Schema_UNKNOWN - Schema_CONCEPTUAL == 13);

std::mutex kindsLock;
// Counts the descriptions made, so that a thread's remembered kinds can tell
// that they may be out of date.
std::atomic<std::uint64_t> describedCount = 0;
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
    describedCount.fetch_add(1, std::memory_order_release);
}

void restore(std::uint32_t type, std::shared_ptr<const ObjectKind> kind)
{
    std::lock_guard locker(kindsLock);
    if (kind)
        describedKinds()[type] = std::move(kind);
    else
        describedKinds().erase(type);
    describedCount.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<const ObjectKind> of(std::uint32_t type)
{
    // Every object made asks for its kind, hundreds of thousands of times
    // in a large workspace and of a few types: each thread remembers the
    // kinds it looked up, until any kind is described again.
    struct Remembered {
        std::uint64_t count = ~std::uint64_t(0);
        std::uint32_t type = 0;
        std::shared_ptr<const ObjectKind> kind;
    };
    thread_local std::array<Remembered, 32> remembered;
    Remembered &entry = remembered[type % remembered.size()];
    const std::uint64_t count = describedCount.load(std::memory_order_acquire);
    if (entry.count == count && entry.type == type)
        return entry.kind;
    std::shared_ptr<const ObjectKind> kind;
    {
        std::lock_guard locker(kindsLock);
        const auto found = describedKinds().find(type);
        if (found != describedKinds().end())
            kind = found->second;
    }
    entry = {count, type, kind};
    return kind;
}

const StoredValue *newValueOf(const ObjectKind &kind, std::int32_t number)
{
    for (const auto &[property, value] : kind.newValues)
        if (property == number)
            return &value;
    return nullptr;
}

bool sameValue(const StoredValue &a, const StoredValue &b)
{
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&b](const auto &held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_arithmetic_v<T>)
                return held == std::get<T>(b);
            else if constexpr (std::is_same_v<T, StoredText>)
                return held.bytes == std::get<T>(b).bytes && held.encrypted == std::get<T>(b).encrypted;
            else
                return false;
        },
        a);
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
