/*
 * Answers a request for an option list by finding the tree object whose children make up the list,
 * bringing that part of the tree in line with the catalogue if needed, and copying out names and
 * handles. treeOptionList picks the path by group: databases and schemas come straight from
 * childrenOf, while relations and fields first go through schemaFor to settle the schema and then
 * through relationsOf. The tree is shared and guarded by the store's lock, which is taken for
 * short reads and released before a sync runs. Handles are therefore looked up again after a sync
 * instead of being kept as object pointers.
 */
#include "TreeOptionLists.h"

#include "KorInterface.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "tree/CatalogueSync.h"
#include "tree/TreeObjects.h"

#include <optional>
#include <shared_mutex>

namespace korlib::context {

using namespace libkorInterface;
using drivers::Status;
using dbtree::TreeKind;

namespace {

// Takes the store's lock itself, so it must not be called by code that already holds it, as a
// shared mutex may not be locked twice by one thread. A handle the store no longer finds gives an
// empty name.
std::string nameOf(void *object)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *found = ObjectStore::instance().findLocked(object);
    return found ? dbtree::textOf(*found, 0) : std::string();
}

// A handle without a type belongs to no category, so a check made with this also turns away
// objects that are gone.
bool isOf(void *object, bool (*category)(std::uint32_t))
{
    const std::optional<std::uint32_t> type = tree::typeOf(object);
    return type && category(*type);
}

std::string text(const char *value) { return value ? std::string(value) : std::string(); }

// The comparison is exact, case included, and the first match wins. The result is null when no
// name matches, which callers turn into their failure message.
void *named(const std::vector<void *> &objects, const std::string &name)
{
    for (void *object : objects) {
        if (nameOf(object) == name)
            return object;
    }
    return nullptr;
}

// What a list asked of a schema by names is listed under: the database
// that holds the schema, or its connection where there are no databases.
void *holderOfSchema(void *schema)
{
    if (void *catalog = tree::enclosing(schema, tree::Enclosing::Catalog))
        return catalog;
    return tree::enclosing(schema, tree::Enclosing::Server);
}

// The children a server or database lists, listed from the catalogue when
// there are none yet or a fresh list is asked for.
Status childrenOf(const void *context, void *holder, bool refresh, std::vector<void *> &children)
{
    // An empty list counts as never listed, so a server or database that really has no children is
    // synced again on each call.
    children = dbtree::listedChildren(holder);
    if (!children.empty() && !refresh)
        return Status::success();
    // Whatever is not a server is synced as a database, so callers must have settled that holder
    // is one of the two.
    const Status status = isOf(holder, kinds::isServer) ? dbtree::syncServer(context, holder)
                                                        : dbtree::syncCatalog(context, holder);
    if (!status)
        return status;
    // The list read before the sync is out of date now. If it is still empty, that is a success
    // with no children and not a failure.
    children = dbtree::listedChildren(holder);
    return Status::success();
}

// The schema a list of relations is asked under: the object itself, or the
// one params name below a connection (and its database).
Status schemaFor(const void *context, void *object, const char *catalogName, const char *schemaName, bool refresh,
                 void *&schema)
{
    schema = nullptr;
    void *holder = object;
    // The schema's own name or no name ends the search here, without a sync and without a look at
    // catalogName. Another name moves the search up to the holder: asked of "sales" for "stock",
    // it looks for "stock" among the children of the database, or of the connection, that holds
    // "sales".
    if (isOf(object, kinds::isSchema)) {
        // A schema answers for itself, and for its siblings by name.
        if (text(schemaName).empty() || text(schemaName) == nameOf(object)) {
            schema = object;
            return Status::success();
        }
        holder = holderOfSchema(object);
    }
    std::vector<void *> children;
    // The step down to a database is taken only from a connection whose type has databases. For a
    // connection type without them catalogName is ignored, and schemas are looked for directly
    // below the connection.
    if (isOf(holder, kinds::isServer) && !text(catalogName).empty() &&
        dbtree::treeTypeOf(TCCConnType(tree::connectionOf(holder).connType), TreeKind::Catalog)) {
        if (Status status = childrenOf(context, holder, refresh, children); !status)
            return status;
        holder = named(children, text(catalogName));
    }
    // This catches a database name that was not found, which left holder null, as well as an
    // object that is neither connection nor database. childrenOf relies on it.
    if (!holder || (!isOf(holder, kinds::isServer) && !isOf(holder, kinds::isCatalog)))
        return Status::failure("There is no database named \"" + text(catalogName) + "\".");
    // With refresh set, a search that went through a database syncs twice: the connection for its
    // databases above, then the database for its schemas.
    if (Status status = childrenOf(context, holder, refresh, children); !status)
        return status;
    schema = named(children, text(schemaName));
    if (!schema)
        return Status::failure("There is no schema named \"" + text(schemaName) + "\".");
    return Status::success();
}

// The objects of one kind in a schema's lists, listed first when the schema
// holds none of them or a fresh list is asked for.
Status relationsOf(const void *context, void *schema, TreeKind kind, bool refresh, OptionObjects &items)
{
    // The same kind has a different type number for each connection type, and 0 means the
    // connection type has no such kind.
    const std::uint32_t type = dbtree::treeTypeOf(TCCConnType(tree::connectionOf(schema).connType), kind);
    // Clears before it fills, so the second run replaces the first one's items instead of doubling
    // them. It reads names with textOf and not nameOf because the lock is already held here.
    const auto collect = [&] {
        items.clear();
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *holder = ObjectStore::instance().findLocked(schema);
        if (!holder || type == 0)
            return;
        // The kind may sit in whichever of the schema's lists, so each property that is a list is
        // searched and its elements are picked by type.
        holder->properties().forEach([&](std::int32_t number, auto &) {
            if (ObjectElements *elements = dbtree::listOf(*holder, number)) {
                for (const auto &element : *elements) {
                    if (element->type() == type)
                        items.emplace_back(dbtree::textOf(*element, 0), element.get());
                }
            }
        });
    };
    collect();
    if (!items.empty() && !refresh)
        return Status::success();
    // Runs with the store's lock released, since collect gives it up on return. A kind the
    // connection type lacks also gets here and ends as an empty list with success.
    if (Status status = dbtree::syncSchema(context, schema); !status)
        return status;
    collect();
    return Status::success();
}

// The fields of the table, view or materialized view of that name in a
// schema, in the catalogue's order.
Status fieldsOf(const void *context, void *schema, TreeKind kind, const std::string &name, bool refresh,
                OptionObjects &items)
{
    // Fields are reached through the relation's handle, so the relations are listed first. This
    // also syncs the schema when it holds no relation of the kind or a fresh list is asked for.
    OptionObjects relations;
    if (Status status = relationsOf(context, schema, kind, refresh, relations); !status)
        return status;
    void *relation = nullptr;
    for (const auto &[relationName, handle] : relations) {
        if (relationName == name) {
            relation = handle;
            break;
        }
    }
    if (!relation)
        return Status::failure("There is no table or view named \"" + name + "\".");
    const std::uint32_t type = dbtree::treeTypeOf(TCCConnType(tree::connectionOf(schema).connType), TreeKind::Field);
    std::shared_lock locker(ObjectStore::instance().lock());
    // The lock was free since the handle was collected, so the relation is looked up again. If it
    // has gone in between, the list stays empty and the call still succeeds.
    KorObject *holder = ObjectStore::instance().findLocked(relation);
    if (!holder || type == 0)
        return Status::success();
    holder->properties().forEach([&](std::int32_t number, auto &) {
        if (ObjectElements *elements = dbtree::listOf(*holder, number)) {
            for (const auto &element : *elements) {
                if (element->type() == type)
                    items.emplace_back(dbtree::textOf(*element, 0), element.get());
            }
        }
    });
    return Status::success();
}

} // namespace

Status treeOptionList(const void *context, void *object, std::uint32_t group, const void *params, bool refresh,
                      OptionObjects &items)
{
    // Done before a group is chosen, so a failing request or an unknown group hands back no old
    // items. fieldsOf only appends and depends on this.
    items.clear();
    dbtree::ensureCatalogueKinds();
    switch (group) {
    case MiscCatalog: {
        if (!isOf(object, kinds::isServer))
            return Status::failure("Databases are listed for a connection only.");
        std::vector<void *> children;
        if (Status status = childrenOf(context, object, refresh, children); !status)
            return status;
        for (void *child : children) {
            // Children of other kinds may stand in the same list and are left out.
            if (isOf(child, kinds::isCatalog))
                items.emplace_back(nameOf(child), child);
        }
        return Status::success();
    }
    case MiscSchema: {
        const auto *p = static_cast<const STMiscSchemaParams *>(params);
        // A schema lists the schemas beside it.
        void *holder = isOf(object, kinds::isSchema) ? holderOfSchema(object) : object;
        std::vector<void *> children;
        // A database name narrows a connection to that database, whose schemas are then listed.
        // Without a name the connection's own children are used.
        if (isOf(holder, kinds::isServer) && p && !text(p->catalogName).empty()) {
            if (Status status = childrenOf(context, holder, refresh, children); !status)
                return status;
            holder = named(children, text(p->catalogName));
        }
        if (!holder || (!isOf(holder, kinds::isServer) && !isOf(holder, kinds::isCatalog)))
            return Status::failure("Schemas are listed for a connection or a database only.");
        if (Status status = childrenOf(context, holder, refresh, children); !status)
            return status;
        for (void *child : children) {
            if (isOf(child, kinds::isSchema))
                items.emplace_back(nameOf(child), child);
        }
        return Status::success();
    }
    case MiscTable:
    case MiscView:
    case MiscMaterializedView: {
        const char *catalogName = nullptr;
        const char *schemaName = nullptr;
        // Without parameters both names stay null and count as empty, which is enough when object
        // is itself a schema.
        if (params) {
            // The three records begin alike: the database's, then the schema's name.
            const auto *p = static_cast<const STMiscViewParams *>(params);
            catalogName = p->catalogName;
            schemaName = p->schemaName;
        }
        void *schema = nullptr;
        if (Status status = schemaFor(context, object, catalogName, schemaName, refresh, schema); !status)
            return status;
        const TreeKind kind = group == MiscTable  ? TreeKind::Table
                              : group == MiscView ? TreeKind::View
                                                  : TreeKind::MaterializedView;
        return relationsOf(context, schema, kind, refresh, items);
    }
    case MiscTableField:
    case MiscViewField:
    case MiscMaterializedViewField: {
        // The three records begin alike: the database's, the schema's, then
        // the table's or view's name.
        const auto *p = static_cast<const STMiscViewFieldParams *>(params);
        // A field list has no default relation, so a missing record or an empty name fails here,
        // before the tree is touched.
        if (!p || text(p->viewName).empty())
            return Status::failure("Fields are listed for a named table or view only.");
        void *schema = nullptr;
        if (Status status = schemaFor(context, object, p->catalogName, p->schemaName, refresh, schema); !status)
            return status;
        const TreeKind kind = group == MiscTableField  ? TreeKind::Table
                              : group == MiscViewField ? TreeKind::View
                                                       : TreeKind::MaterializedView;
        return fieldsOf(context, schema, kind, text(p->viewName), refresh, items);
    }
    default: return Status::failure("This list is not available here.");
    }
}

} // namespace korlib::context
