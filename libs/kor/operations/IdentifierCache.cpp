/*
 * Turns the objects held in the store into lists of named catalogs, schemas, tables, views and
 * fields, and looks up single ones by name. Walk reports each named object with the names that
 * hold it, while findBelow stops at the first match. The fetches collect into a local vector under
 * the store's shared lock, let it go, and only then take m_lock to put the result into the cache,
 * so the two locks are never held together here. Questions to the tree are asked before either
 * lock is taken. The static look-ups read the store alone and leave the cache untouched.
 */
#include "IdentifierCache.h"

#include "KorInterface.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"
#include "store/ObjectTree.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <utility>

namespace korlib {

namespace {

using namespace libkorInterface;

// The name property of every object kind.
constexpr std::int32_t NameProperty = 0;

// Deeper than any real tree; a list that holds one of its own ancestors
// must not make a walk run for ever.
constexpr int MaximumDepth = 64;

// An empty result is not an error: the walks look through such an object and go on to what it
// holds.
std::optional<std::int32_t> identifierKindOf(std::uint32_t type)
{
    if (kinds::isCatalog(type))
        return KorIdentifierCatalog;
    if (kinds::isSchema(type))
        return KorIdentifierSchema;
    switch (type) {
    case Table_DAMENG:
    case TableNormal_DAMENG:
    case TableExternal_DAMENG:
    case Table_MARIADB:
    case Table_MYSQL:
    case Table_MONGODB:
    case TableTimeSeries_MONGODB:
    case Table_ODBC:
    case Table_ORA:
    case TableNormal_ORA:
    case TableExternal_ORA:
    case TableIndexOrganized_ORA:
    case Table_PGSQL:
    case TableNormal_PGSQL:
    case TableForeign_PGSQL:
    case TablePartitioned_PGSQL:
    case TableRedshiftExternal_PGSQL:
    case Table_REDIS:
    case Table_SNOWFLAKE:
    case TableHybrid_SNOWFLAKE:
    case TableDynamic_SNOWFLAKE:
    case Table_SQLITE:
    case Table_MSSQL:
        return KorIdentifierTable;
    case View_DAMENG:
    case View_MARIADB:
    case View_MYSQL:
    case View_MONGODB:
    case View_ODBC:
    case View_ORA:
    case View_PGSQL:
    case View_SNOWFLAKE:
    case View_SQLITE:
    case View_MSSQL:
    case MaterializedView_DAMENG:
    case MaterializedView_ORA:
    case MaterializedView_PGSQL:
    case MaterializedView_SNOWFLAKE:
        return KorIdentifierView;
    case TableField_DAMENG:
    case TableField_MARIADB:
    case TableField_MONGODB:
    case TableField_MSSQL:
    case TableField_MYSQL:
    case TableField_ODBC:
    case TableField_ORA:
    case TableField_PGSQL:
    case TableField_SNOWFLAKE:
    case TableField_SQLITE:
    case ViewField_DAMENG:
    case ViewField_SNOWFLAKE:
        return KorIdentifierField;
    default:
        return std::nullopt;
    }
}

bool isTableOrView(std::int32_t kind) { return kind == KorIdentifierTable || kind == KorIdentifierView; }

bool isCatalogOrSchema(std::int32_t kind) { return kind == KorIdentifierCatalog || kind == KorIdentifierSchema; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Only A to Z are folded, so "Users" equals "USERS", while bytes outside ASCII must match exactly.
// This also makes a comparison of the sizes in bytes enough to rule names out early.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// Narrows when the filter's name is given and not empty.
bool passes(const char *wanted, const std::string &actual) { return !wanted || !*wanted || sameName(wanted, actual); }

// The caller holds the store's lock.
std::string nameOf(KorObject &object)
{
    // A missing property, a value that is not text and an encrypted text all give the empty
    // string, which Walk and scopeBelow take as having no name.
    const StoredValue *value = object.properties().find(NameProperty);
    const auto *text = value ? std::get_if<StoredText>(value) : nullptr;
    return text && !text->encrypted ? text->bytes : std::string();
}

// The names that hold the identifiers below an object, nearest first.
using Scope = std::array<std::string, 3>;

// Puts the new name in front and drops the outermost: {"hr", "db", ""} with "emp" becomes {"emp",
// "hr", "db"}.
Scope within(const Scope &scope, const std::string &name) { return {name, scope[0], scope[1]}; }

// Walks the objects held in the object lists below a root, under the
// store's shared lock, meeting each named identifier with the names that
// hold it.
class Walk {
public:
    // For each identifier admits is asked first, and found is called only when it agrees.
    struct Visitor {
        // Meets an identifier; false ends the walk.
        std::function<bool(const Identifier &)> found;
        // false leaves the identifier out, with everything it holds.
        std::function<bool(const Identifier &)> admits = [](const Identifier &) { return true; };
    };

    explicit Walk(Visitor visitor) : m_visitor(std::move(visitor)) {}

    // The caller holds the store's lock.
    void below(KorObject &object, const Scope &scope, int depth = 0)
    {
        // The depth is tested here and not in visit, so an object just past the limit is still
        // reported, but nothing below it is.
        if (m_stopped || depth > MaximumDepth)
            return;
        // The callback cannot end forEach, so after a stop the remaining properties are still
        // offered; the test of m_stopped inside the loop makes them cost almost nothing.
        object.properties().forEach([&](std::int32_t, const StoredValue &value) {
            auto *elements = std::get_if<ObjectElements>(&value);
            if (!elements)
                return;
            for (const std::shared_ptr<KorObject> &child : *elements) {
                if (m_stopped)
                    return;
                if (child)
                    visit(*child, scope, depth + 1);
            }
        });
    }

private:
    void visit(KorObject &object, const Scope &scope, int depth)
    {
        const std::optional<std::int32_t> kind = identifierKindOf(object.type());
        std::string name = kind ? nameOf(object) : std::string();
        // An object without a kind or a name is transparent: its children get the same scope and
        // depth count goes on, so a grouping object between a schema and its tables takes up none
        // of the three name levels.
        if (name.empty()) {
            below(object, scope, depth);
            return;
        }
        const Identifier identifier{*kind, name, scope[0], scope[1], scope[2]};
        // Returning before the descent is what leaves out the whole subtree, not just this
        // identifier.
        if (!m_visitor.admits(identifier))
            return;
        // The flag, unlike the return, also reaches the loops of all the levels above, which is
        // how one refusal ends the entire walk.
        if (!m_visitor.found(identifier)) {
            m_stopped = true;
            return;
        }
        // The descent comes after the report, so a table is met before its fields, and its name is
        // the parent they are given.
        below(object, within(scope, name), depth);
    }

    Visitor m_visitor;
    bool m_stopped = false;
};

// The names that hold what lies below the object: its own name when it is a
// named catalog, schema, table or view, then those of its ancestors, up to
// its connection. The caller holds the store's lock.
Scope scopeBelow(KorObject *object)
{
    const ObjectStore &store = ObjectStore::instance();
    std::vector<std::string> names;
    // Stops as soon as three names are gathered, since Identifier has room for no more. Fields and
    // unnamed objects are passed over without using up a place.
    for (int depth = 0; object && depth < MaximumDepth && names.size() < 3; ++depth) {
        if (kinds::isServer(object->type()))
            break;
        const std::optional<std::int32_t> kind = identifierKindOf(object->type());
        if (kind && *kind != KorIdentifierField) {
            std::string name = nameOf(*object);
            if (!name.empty())
                names.push_back(std::move(name));
        }
        // A parent that is no longer live gives null, which ends the loop with the names found so
        // far.
        object = store.findLocked(object->parent());
    }
    // Fills up with empty names, so that the three indexes below are valid: a table "emp" in
    // schema "hr" without a catalog gives {"emp", "hr", ""}.
    names.resize(3);
    return {names[0], names[1], names[2]};
}

// The first object below root, in walk order, of one of the kinds with that
// name, or nullptr. Catalogs and schemas are looked through, tables, views
// and fields are not. The caller holds the store's lock.
KorObject *findBelow(KorObject &root, std::string_view name, bool (*ofKind)(std::int32_t))
{
    KorObject *found = nullptr;
    // Held in a std::function because the lambda has to call itself. It returns nothing; the
    // result travels through found, which also ends the loops of the outer levels.
    std::function<void(KorObject &, int)> search = [&](KorObject &object, int depth) {
        if (depth > MaximumDepth)
            return;
        object.properties().forEach([&](std::int32_t, const StoredValue &value) {
            auto *elements = std::get_if<ObjectElements>(&value);
            for (std::size_t i = 0; elements && !found && i < elements->size(); ++i) {
                KorObject *child = (*elements)[i].get();
                if (!child)
                    continue;
                const std::optional<std::int32_t> kind = identifierKindOf(child->type());
                // A match is tested before the descent, so a catalog "sales" wins over a schema
                // "sales" inside it. The search goes depth first: what an earlier sibling holds is
                // searched before a later sibling is looked at.
                if (kind && ofKind(*kind) && sameName(nameOf(*child), name))
                    found = child;
                else if (!kind || isCatalogOrSchema(*kind))
                    search(*child, depth + 1);
            }
        });
    };
    search(root, 0);
    return found;
}

// The root of the connection that the object belongs to: the connection
// itself, or the topmost live ancestor when there is none. The caller holds
// the store's lock.
KorObject *connectionRootOf(KorObject *object)
{
    const ObjectStore &store = ObjectStore::instance();
    // A null object falls through to the last return and comes back as null, so callers can pass
    // the result of findLocked directly and test only once.
    for (int depth = 0; object && depth < MaximumDepth; ++depth) {
        if (kinds::isServer(object->type()))
            return object;
        KorObject *parent = store.findLocked(object->parent());
        if (!parent)
            return object;
        object = parent;
    }
    return object;
}

// The prefix has seven characters and its case does not matter: "SQLITE_stat1" passes, while
// "sqlite" is too short and does not.
bool isSQLiteSystemName(const std::string &name) { return name.size() >= 7 && sameName(name.substr(0, 7), "sqlite_"); }

// The wall clock, not a steady one, because the value is handed out as a time since 1970. It can
// step back when the system time is changed, so it does not suit measuring durations.
std::int64_t millisecondsNow()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The object with the named catalogs, schemas, tables and views above it,
// up to its connection. The caller holds the store's lock.
CatalogueObject catalogueObjectOf(KorObject *object)
{
    const ObjectStore &store = ObjectStore::instance();
    CatalogueObject found;
    for (int depth = 0; object && depth < MaximumDepth; ++depth) {
        if (kinds::isServer(object->type()))
            break;
        // Climbing meets the innermost object first, so each step goes in at the front to leave
        // the path outermost first. Objects without a kind are left out, but unlike in scopeBelow
        // an unnamed one with a kind stays, with an empty name. The look-ups here pass only
        // objects that have a kind, so the last step is the object asked for.
        if (const std::optional<std::int32_t> kind = identifierKindOf(object->type()))
            found.path.insert(found.path.begin(), {object, object->type(), *kind, nameOf(*object)});
        object = store.findLocked(object->parent());
    }
    return found;
}

} // namespace

// The result is the key of m_holders, and both the fetches and the readers go through here. A
// table's handle and that of its schema therefore lead to the same entry, whereas a schema and its
// connection have separate ones.
void *IdentifierCache::fetchHolderOf(const void *object, bool acceptServer)
{
    if (void *schema = tree::enclosing(object, tree::Enclosing::Schema))
        return schema;
    if (void *catalog = tree::enclosing(object, tree::Enclosing::Catalog))
        return catalog;
    return acceptServer ? tree::enclosing(object, tree::Enclosing::Server) : nullptr;
}

bool IdentifierCache::hasTooManyIdentifiers(const void *fetchHolder)
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *holder = store.findLocked(fetchHolder);
    if (!holder)
        return false;
    std::int32_t count = 0;
    // The walk is cut short at identifier 20001, so a huge connection costs no more than the
    // limit. Exactly 20000 still counts as acceptable. The scope can be empty because only the
    // number matters.
    Walk walk({[&count](const Identifier &) { return ++count <= AutomaticFetchLimit; }});
    walk.below(*holder, {});
    return count > AutomaticFetchLimit;
}

void IdentifierCache::setCollecting(bool on)
{
    // The flag and the names change under one lock. A fetch that is still walking the store tests
    // the flag again under this lock before it stores anything, so it cannot refill the cache
    // after it was emptied.
    std::lock_guard locker(m_lock);
    m_collecting = on;
    if (!on)
        m_holders.clear();
}

bool IdentifierCache::isCollecting() const
{
    std::lock_guard locker(m_lock);
    return m_collecting;
}

void IdentifierCache::fetchAll(const void *holder, bool fetchSystemObjects)
{
    const void *fetchHolder = fetchHolderOf(holder, true);
    // Saves the walk when collecting is off. The answer may be outdated by the time the walk ends,
    // hence the second test below.
    if (!fetchHolder || !isCollecting())
        return;
    // Asked here because the store's lock is taken further down, and the tree's questions take
    // that lock themselves.
    const bool sqlite = tree::connectionOf(fetchHolder).connType == ccSQLITE;
    std::vector<Identifier> found;
    {
        const ObjectStore &store = ObjectStore::instance();
        std::shared_lock locker(store.lock());
        KorObject *object = store.findLocked(fetchHolder);
        if (!object)
            return;
        Walk::Visitor visitor{[&found](const Identifier &identifier) {
                                  found.push_back(identifier);
                                  return true;
                              },
                              [&](const Identifier &identifier) {
                                  // A name is refused only when all four conditions meet. A field
                                  // called "sqlite_x" in an ordinary table stays, while the fields
                                  // of a refused table go with it.
                                  return fetchSystemObjects || !sqlite || !isTableOrView(identifier.kind) ||
                                         !isSQLiteSystemName(identifier.name);
                              }};
        // The holder itself is not reported, only what lies below it. Its own name and those above
        // it come from scopeBelow, so that direct children have their parents filled in.
        Walk(std::move(visitor)).below(*object, scopeBelow(object));
    }
    std::lock_guard locker(m_lock);
    if (!m_collecting)
        return;
    HolderNames &names = m_holders[fetchHolder];
    // Assigning a new set drops names that have vanished since the last fetch. The set also merges
    // identifiers equal in all five members and orders them by kind, then by name.
    names.identifiers = std::set<Identifier>(found.begin(), found.end());
    // Set even when nothing was found, which lets lastUpdateTime tell an empty holder from one
    // that was never fetched in full.
    names.updateTime = millisecondsNow();
}

void IdentifierCache::fetchSchema(const void *holder, std::string_view schemaName)
{
    const void *fetchHolder = fetchHolderOf(holder, true);
    if (!fetchHolder || schemaName.empty() || !isCollecting())
        return;
    std::vector<Identifier> found;
    {
        const ObjectStore &store = ObjectStore::instance();
        std::shared_lock locker(store.lock());
        // The search starts at the connection, so a schema beside the holder's own can be reached.
        // What it holds is still stored under the holder's key: with the holder in "a" and "b"
        // asked for, the names with parent "b" join the entry of "a".
        KorObject *root = connectionRootOf(store.findLocked(fetchHolder));
        KorObject *schema = root ? findBelow(*root, schemaName, &isCatalogOrSchema) : nullptr;
        if (!schema)
            return;
        Walk({[&found](const Identifier &identifier) {
                 found.push_back(identifier);
                 return true;
             }})
            .below(*schema, scopeBelow(schema));
    }
    add(fetchHolder, std::move(found));
}

void IdentifierCache::fetchFields(const void *holder, std::string_view schemaName, std::string_view tableName)
{
    const void *fetchHolder = fetchHolderOf(holder, true);
    if (!fetchHolder || tableName.empty() || !isCollecting())
        return;
    // Null when the holder lies in no schema or database, which selects the second case below. It
    // has to be asked before the store's lock is taken.
    const void *ownSchema = fetchHolderOf(holder, false);
    std::vector<Identifier> found;
    {
        const ObjectStore &store = ObjectStore::instance();
        std::shared_lock locker(store.lock());
        KorObject *schema = nullptr;
        if (schemaName.empty() && ownSchema) {
            schema = store.findLocked(ownSchema);
        } else if (schemaName.empty()) {
            // A connection as the holder: the table is looked for in all it holds.
            schema = connectionRootOf(store.findLocked(fetchHolder));
        } else if (KorObject *root = connectionRootOf(store.findLocked(fetchHolder))) {
            // A schema name that is given but not found leaves schema null, and the fetch ends
            // without trying the holder's own schema instead.
            schema = findBelow(*root, schemaName, &isCatalogOrSchema);
        }
        KorObject *table = schema ? findBelow(*schema, tableName, &isTableOrView) : nullptr;
        if (!table)
            return;
        Walk({[&found](const Identifier &identifier) {
                 if (identifier.kind == KorIdentifierField)
                     found.push_back(identifier);
                 // True for other kinds too, as false would end the walk and lose the fields that
                 // follow.
                 return true;
             }})
            .below(*table, scopeBelow(table));
    }
    add(fetchHolder, std::move(found));
}

void IdentifierCache::add(const void *fetchHolder, std::vector<Identifier> found)
{
    std::lock_guard locker(m_lock);
    // Leaving early on an empty result also avoids creating an entry for the holder.
    if (!m_collecting || found.empty())
        return;
    // Merges with what is there and leaves updateTime alone, so a holder filled only by
    // fetchSchema or fetchFields keeps -1.
    m_holders[fetchHolder].identifiers.insert(std::make_move_iterator(found.begin()),
                                              std::make_move_iterator(found.end()));
}

std::vector<Identifier> IdentifierCache::matching(const void *holder, const IdentifierFilter &filter) const
{
    const void *fetchHolder = fetchHolderOf(holder, true);
    std::vector<Identifier> matches;
    std::lock_guard locker(m_lock);
    const auto names = m_holders.find(fetchHolder);
    if (!fetchHolder || names == m_holders.end())
        return matches;
    for (const Identifier &identifier : names->second.identifiers) {
        // Flags of 0 let every kind through; otherwise bit n stands for kind n, so kind 3 needs
        // the bit of value 8. The range test comes first because shifting a 32-bit value by a
        // negative amount or by 32 or more is undefined.
        const bool kindWanted = filter.typeFlags == 0 ||
                                (identifier.kind >= 0 && identifier.kind < 32 &&
                                 (filter.typeFlags & (std::uint32_t(1) << identifier.kind)) != 0);
        // All three levels must agree, each at its fixed distance: for a field the parent is its
        // table and the grandparent the schema, for a table the parent is already the schema.
        if (kindWanted && passes(filter.parentName, identifier.parent) &&
            passes(filter.grandParentName, identifier.grandParent) &&
            passes(filter.greatGrandParentName, identifier.greatGrandParent))
            matches.push_back(identifier);
    }
    return matches;
}

std::int32_t IdentifierCache::handOut(const void *holder, const IdentifierFilter &filter,
                                      KorIdentifierDataFn callback, void *userCallbackInfo) const
{
    // Works on copies, so the callback may call the cache again without a deadlock. The texts it
    // receives live only until this method returns, and without a callback the matches are merely
    // counted.
    const std::vector<Identifier> matches = matching(holder, filter);
    if (callback)
        for (const Identifier &identifier : matches)
            callback(userCallbackInfo, identifier.kind, identifier.name.c_str(), identifier.parent.c_str());
    return std::int32_t(matches.size());
}

std::int64_t IdentifierCache::lastUpdateTime(const void *holder) const
{
    const void *fetchHolder = fetchHolderOf(holder, true);
    std::lock_guard locker(m_lock);
    const auto names = m_holders.find(fetchHolder);
    // An entry filled only through add also answers -1, as it holds names but never had a full
    // fetch.
    return fetchHolder && names != m_holders.end() ? names->second.updateTime : -1;
}

void IdentifierCache::clear(const void *holder)
{
    const void *fetchHolder = fetchHolderOf(holder, true);
    std::lock_guard locker(m_lock);
    // Erasing a key that is not there does nothing, and that covers a null holder too, since the
    // fetches store nothing under null.
    m_holders.erase(fetchHolder);
}

void IdentifierCache::clearAll()
{
    // Collecting stays as it was, so later fetches can fill the cache again.
    std::lock_guard locker(m_lock);
    m_holders.clear();
}


std::optional<CatalogueObject> IdentifierCache::findRelation(const void *holder, std::string_view schemaName,
                                                             std::string_view relationName)
{
    if (relationName.empty())
        return std::nullopt;
    // Asked before the lock is taken: the tree's questions take it themselves.
    const void *ownHolder = fetchHolderOf(holder, false);
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *root = connectionRootOf(store.findLocked(holder));
    if (!root)
        return std::nullopt;
    // Stays null when a schema name was given but not found. There is then no wider search, so a
    // qualified name never resolves to a relation in some other schema.
    KorObject *within = nullptr;
    if (!schemaName.empty())
        within = findBelow(*root, schemaName, &isCatalogOrSchema);
    else if (ownHolder)
        within = store.findLocked(ownHolder);
    KorObject *relation = within ? findBelow(*within, relationName, &isTableOrView) : nullptr;
    // An unqualified name that the holder's own schema lacks may stand
    // anywhere in the connection (a connection-wide target, SQLite's main).
    if (!relation && schemaName.empty())
        relation = findBelow(*root, relationName, &isTableOrView);
    if (!relation)
        return std::nullopt;
    // Still under the store's lock, which the climb to the connection needs.
    return catalogueObjectOf(relation);
}

std::optional<CatalogueObject> IdentifierCache::findField(const CatalogueObject &relation, std::string_view fieldName)
{
    if (relation.path.empty() || fieldName.empty())
        return std::nullopt;
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    // The handle may have outlived its object, so it is only used as a key to look the object up
    // again.
    KorObject *holder = store.findLocked(relation.object().handle);
    if (!holder)
        return std::nullopt;
    KorObject *field = nullptr;
    std::function<void(KorObject &, int)> search = [&](KorObject &object, int depth) {
        // The relation is at depth 0, so fields are found directly in its lists or inside up to
        // two nested objects without a kind. Objects with another kind are not entered.
        if (depth > 2 || field)
            return;
        object.properties().forEach([&](std::int32_t, const StoredValue &value) {
            auto *elements = std::get_if<ObjectElements>(&value);
            for (std::size_t i = 0; elements && !field && i < elements->size(); ++i) {
                KorObject *child = (*elements)[i].get();
                if (!child)
                    continue;
                const std::optional<std::int32_t> kind = identifierKindOf(child->type());
                if (kind && *kind == KorIdentifierField && sameName(nameOf(*child), fieldName))
                    field = child;
                else if (!kind)
                    search(*child, depth + 1);
            }
        });
    };
    search(*holder, 0);
    if (!field)
        return std::nullopt;
    return catalogueObjectOf(field);
}

std::optional<CatalogueObject> IdentifierCache::findSchema(const void *holder, std::string_view schemaName)
{
    if (schemaName.empty())
        return std::nullopt;
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *root = connectionRootOf(store.findLocked(holder));
    // Databases match as well as schemas, and an outer one is found before one of the same name
    // inside it.
    KorObject *schema = root ? findBelow(*root, schemaName, &isCatalogOrSchema) : nullptr;
    if (!schema)
        return std::nullopt;
    return catalogueObjectOf(schema);
}

} // namespace korlib
