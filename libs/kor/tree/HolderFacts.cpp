/*
 * Answers questions about a tree object from the store's live data: its database file, its
 * settings key and the database it starts in. The object is classified by its type first, and an
 * object of the wrong or unknown kind gives an empty string or, for the start database, a failure.
 * Store reads take the shared lock in short scopes, so the functions are to be called without that
 * lock held.
 */
#include "HolderFacts.h"

#include "CatalogueSync.h"
#include "Sessions.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"

#include <optional>
#include <shared_mutex>

namespace korlib::dbtree {

using namespace libkorInterface;

namespace {

// The program's settings key, where the per-object keys hang.
constexpr const char *ServersKey = "Software\\Brevandt\\ZelmoraPlotforge\\Servers";

// Property 0 is the name. An object no longer in the store gives an empty name, because
// findLocked() is asked before anything is read.
std::string nameOf(void *object)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *found = ObjectStore::instance().findLocked(object);
    return found ? textOf(*found, 0) : std::string();
}

bool isKind(void *object, bool (*category)(std::uint32_t))
{
    const std::optional<std::uint32_t> type = tree::typeOf(object);
    return type && category(*type);
}

} // namespace

std::string keySegment(const std::string &name)
{
    // Names without a backslash leave here untouched, so "50%" stays "50%", while "a\b%" becomes
    // "a%5Cb%25".
    if (name.find('\\') == std::string::npos)
        return name;
    std::string segment;
    for (const char c : name) {
        if (c == '%')
            segment += "%25";
        else if (c == '\\')
            segment += "%5C";
        else
            segment += c;
    }
    return segment;
}

std::string holderFilePath(void *holder)
{
    const std::optional<std::uint32_t> type = tree::typeOf(holder);
    if (!type)
        return {};
    if (kinds::isServer(*type)) {
        const drivers::ConnectionSettings settings = connectionSettingsOf(holder);
        return settings.connType == ccSQLITE ? settings.database : std::string();
    }
    // The connection type is asked before the store's lock is taken below; that lock covers just
    // the lookup and the read of the path.
    if (kinds::isSchema(*type) && tree::connectionOf(holder).connType == ccSQLITE) {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *schema = ObjectStore::instance().findLocked(holder);
        return schema ? textOf(*schema, SchemaProp::FilePath) : std::string();
    }
    return {};
}

std::string holderRegistryKey(void *holder)
{
    const std::optional<std::uint32_t> type = tree::typeOf(holder);
    if (!type)
        return {};
    if (kinds::isServer(*type)) {
        const std::string name = nameOf(holder);
        return name.empty() ? std::string() : std::string(ServersKey) + "\\" + keySegment(name);
    }
    if (!kinds::isCatalog(*type) && !kinds::isSchema(*type))
        return {};
    // A schema hangs below its database where the system has databases
    // above schemas, else below its connection.
    void *parent = tree::parentOf(holder);
    if (!isKind(parent, kinds::isCatalog) && !isKind(parent, kinds::isServer))
        return {};
    // Recursion climbs to the connection, whose branch above ends it. Connection "Dev", database
    // "shop" and schema "public" give the Servers key followed by \Dev\shop\public.
    const std::string parentKey = holderRegistryKey(parent);
    // A parent without a key, such as an unnamed connection, leaves its children without one too,
    // rather than with a key in the wrong place.
    if (parentKey.empty())
        return {};
    return parentKey + "\\" + keySegment(nameOf(holder));
}

drivers::Status initialDatabase(const void *context, void *server, void *&found)
{
    found = nullptr;
    if (!isKind(server, kinds::isServer))
        return drivers::Status::failure("The object is no connection.");
    const drivers::ConnectionSettings settings = connectionSettingsOf(server);
    std::string name;
    switch (settings.connType) {
    case ccSQLITE: name = "main"; break;
    case ccPGSQL: name = initialDatabaseOf(server); break;
    case ccMYSQL:
    case ccMARIADB: name = settings.database; break;
    default: break;
    }
    // Systems not named in the switch, and connections with no default database, end here: success
    // with found still null.
    if (name.empty())
        return drivers::Status::success();
    const auto find = [&]() -> void * {
        for (void *child : listedChildren(server)) {
            if (nameOf(child) == name)
                return child;
        }
        return nullptr;
    };
    found = find();
    if (found)
        return drivers::Status::success();
    // Listing the databases may need the server, so it is tried only after the objects already
    // listed gave no match.
    if (drivers::Status status = syncServer(context, server); !status)
        return status;
    // A name still missing after the listing is no failure; callers must test found as well as the
    // status.
    found = find();
    return drivers::Status::success();
}

} // namespace korlib::dbtree
