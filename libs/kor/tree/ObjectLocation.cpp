/*
 * Turns a handle of the tree into what a driver needs to name the object on the server. The locate
 * function reads the handle's type, has kindOf map it to a driver kind, walks up the tree for the
 * connection, the schema and the parent, and only then locks the store to read the names. A handle
 * that fails one of these steps gives nullopt.
 */
#include "ObjectLocation.h"

#include "CatalogueSync.h"
#include "Sessions.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "store/ObjectTree.h"

#include <shared_mutex>
#include <utility>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::ObjectKind;

std::optional<ObjectKind> kindOf(std::uint32_t type)
{
    // Refused before the search, so that a zero coming from treeTypeOf could not count as a match.
    if (type == 0)
        return std::nullopt;
    static constexpr std::pair<TreeKind, ObjectKind> kinds[] = {
        {TreeKind::Schema, ObjectKind::Schema},         {TreeKind::Table, ObjectKind::Table},
        {TreeKind::View, ObjectKind::View},             {TreeKind::MaterializedView, ObjectKind::View},
        {TreeKind::Field, ObjectKind::Field},           {TreeKind::Index, ObjectKind::Index},
        {TreeKind::ForeignKey, ObjectKind::ForeignKey}, {TreeKind::Trigger, ObjectKind::Trigger},
    };
    // Type numbers depend on the system, so the pairs are tried for one listed system after the
    // other until treeTypeOf gives the number asked for.
    for (TCCConnType connType : ListedSqlSystems) {
        for (const auto &[treeKind, kind] : kinds) {
            if (treeTypeOf(connType, treeKind) == type)
                return kind;
        }
    }
    return std::nullopt;
}

std::optional<Located> locate(void *handle)
{
    const std::optional<std::uint32_t> type = tree::typeOf(handle);
    if (!type)
        return std::nullopt;
    const std::optional<ObjectKind> kind = kindOf(*type);
    if (!kind)
        return std::nullopt;
    Located located;
    located.type = *type;
    located.ref.kind = *kind;
    located.server = serverOf(handle);
    located.schema = tree::enclosing(handle, tree::Enclosing::Schema);
    void *parent = tree::parentOf(handle);
    const std::optional<std::uint32_t> parentType = tree::typeOf(parent);
    // A field, index, foreign key or trigger sits in the list of the table
    // or view it belongs to.
    const bool ownedByRelation = parentType && holdsFields(*parentType);
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *object = ObjectStore::instance().findLocked(handle);
    KorObject *schema = ObjectStore::instance().findLocked(located.schema);
    KorObject *owner = ObjectStore::instance().findLocked(parent);
    // The objects are looked up again under the lock, so a handle that went away after the calls
    // above ends here.
    if (!object || !schema || !located.server)
        return std::nullopt;
    located.ref.name = textOf(*object, 0);
    located.ref.schema = textOf(*schema, SchemaProp::Name);
    located.container = located.schema;
    switch (*kind) {
    case ObjectKind::Field:
    case ObjectKind::ForeignKey:
        located.ref.owner = owner ? textOf(*owner, 0) : std::string();
        located.container = parent;
        break;
    case ObjectKind::Index:
        // An index under a table or view takes the name of that parent. Listed elsewhere, its
        // parent is not the table, and the name comes from the index's own TableName property.
        located.ref.owner =
            owner && ownedByRelation ? textOf(*owner, 0) : textOf(*object, IndexProp::TableName);
        break;
    case ObjectKind::Trigger:
        located.ref.owner =
            owner && ownedByRelation ? textOf(*owner, 0) : textOf(*object, TriggerProp::ObjectName);
        break;
    // A schema is listed by its connection, or by its database where the
    // system has databases above schemas.
    case ObjectKind::Schema: located.container = parent ? parent : located.server; break;
    default: break;
    }
    return located;
}

} // namespace korlib::dbtree
