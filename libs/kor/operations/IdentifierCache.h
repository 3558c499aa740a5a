// The identifier cache of one context: for each fetch holder (the schema,
// database or connection whose names are cached) the names of the catalogs,
// schemas, tables, views and fields below it, for code completion.
//
// The names come from the objects of the store as they stand: an object's
// name is its text property 0, and an object without one has none and is
// left out. The cache keeps only texts, never handles, so it may outlive
// the objects it was filled from. It holds names only while collecting is
// on (from startCollectingIdentifiers to stopCollectingIdentifiers); turning
// it off empties it.
#pragma once

#include "KorIdentifierCache.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korlib {

struct Identifier {
    std::int32_t kind = 0; // a KorIdentifierKind
    std::string name;
    // The names of the catalogs, schemas, tables and views that hold it,
    // nearest first; empty where there is none.
    std::string parent;
    std::string grandParent;
    std::string greatGrandParent;

    auto operator<=>(const Identifier &) const = default;
};

// What idCacheObtainIdentifiers asks for: a name narrows to identifiers
// whose holder at that level has it (ASCII letters in any case); nil or an
// empty name does not narrow. typeFlags: see KorIdentifierKind.
struct IdentifierFilter {
    const char *parentName = nullptr;
    const char *grandParentName = nullptr;
    const char *greatGrandParentName = nullptr;
    std::uint32_t typeFlags = 0;
};

// An object of a connection's catalogue as the store holds it now, with the
// catalogs, schemas, tables and views above it. The handles are only kept,
// never followed: the object may go at any time.
struct CatalogueObject {
    struct Step {
        void *handle = nullptr;
        std::uint32_t type = 0; // its TCMObjectType
        std::int32_t kind = 0;  // its KorIdentifierKind
        std::string name;
    };
    // Outermost first; the object itself is the last step.
    std::vector<Step> path;
    const Step &object() const { return path.back(); }
};

class IdentifierCache {
public:
    // Look-ups in the objects the store holds below the connection of
    // holder (any object of it), names compared in any ASCII case; nullopt
    // when there is none. A table or view under the schema or database of
    // that name (empty: the holder's own, else anywhere in the connection);
    // a field of a table or view found so; a catalog or schema.
    static std::optional<CatalogueObject> findRelation(const void *holder, std::string_view schemaName,
                                                       std::string_view relationName);
    static std::optional<CatalogueObject> findField(const CatalogueObject &relation, std::string_view fieldName);
    static std::optional<CatalogueObject> findSchema(const void *holder, std::string_view schemaName);

    // The fetch holder of an object: the nearest schema at or above it, else
    // the nearest database, else, when acceptServer, its connection; nil
    // when there is none or the handle is not a live object.
    static void *fetchHolderOf(const void *object, bool acceptServer);
    // Whether the objects below the fetch holder carry more names than an
    // automatic fetch should take on.
    static bool hasTooManyIdentifiers(const void *fetchHolder);
    static constexpr std::int32_t AutomaticFetchLimit = 20000;

    void setCollecting(bool on);
    bool isCollecting() const;

    // Each takes the fetch holder of the handle given (connection accepted)
    // and does nothing while collecting is off.
    //
    // Replaces the holder's names with those of every object below it and
    // sets its update time. System objects (SQLite's "sqlite_" tables and
    // views, with what they hold) only with fetchSystemObjects.
    void fetchAll(const void *holder, bool fetchSystemObjects);
    // Adds the names below the schema or database of that name in the
    // holder's connection; nothing when none has it.
    void fetchSchema(const void *holder, std::string_view schemaName);
    // Adds the fields of the table or view of that name in the schema or
    // database of schemaName (empty: the holder's own schema or database).
    void fetchFields(const void *holder, std::string_view schemaName, std::string_view tableName);

    // The cached identifiers of the holder that the filter lets through.
    std::vector<Identifier> matching(const void *holder, const IdentifierFilter &filter) const;
    // Hands each of them to callback (outside every lock) and returns how
    // many it handed out.
    std::int32_t handOut(const void *holder, const IdentifierFilter &filter, KorIdentifierDataFn callback,
                         void *userCallbackInfo) const;
    // Milliseconds since 1970 of the holder's last fetchAll; -1 for never.
    std::int64_t lastUpdateTime(const void *holder) const;

    void clear(const void *holder);
    void clearAll();

private:
    struct HolderNames {
        std::set<Identifier> identifiers;
        std::int64_t updateTime = -1;
    };

    void add(const void *fetchHolder, std::vector<Identifier> found);

    mutable std::mutex m_lock;
    bool m_collecting = false;
    std::map<const void *, HolderNames> m_holders;
};

} // namespace korlib
