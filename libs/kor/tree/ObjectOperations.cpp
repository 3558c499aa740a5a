/*
 * Carries out deleting, renaming, creating, emptying and copying for whatever a handle of the tree
 * stands for. Handles that belong to a library of their own (snippets, queries, cloud objects,
 * groups, workspace files) are passed on to it, connections are changed in the store and then
 * written by persistLocalProject, and what is left goes through locate to a driver call. Database
 * objects are changed on the server first, and relist then reads the tree again, so the tree
 * follows the database. Changes to the store are made inside commit, which hands its callback a
 * garbage list for objects taken out.
 */
#include "ObjectOperations.h"

#include "CatalogueSync.h"
#include "ListNotifications.h"
#include "ObjectLocation.h"
#include "Sessions.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "VirtualGroups.h"
#include "aiqueries/AIQueryLibrary.h"
#include "cloud/CloudAccounts.h"
#include "cloud/CloudSync.h"
#include "recents/WorkspaceFiles.h"
#include "snippets/SnippetLibrary.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "text/Identifiers.h"
#include "workspace/WorkspaceService.h"

#include <algorithm>
#include <optional>
#include <set>
#include <shared_mutex>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::ObjectKind;
using drivers::ObjectRef;
using drivers::Status;

namespace {

// The user's own connections live in a file: a change to them is kept only
// once the file is written, so a failed write is the operation's failure.
Status persistLocalProject(const void *context)
{
    std::string error;
    // The groups are written only when the connections were, and whichever fails leaves its text
    // in error for the one message below.
    if (localfile::save(context, error) && vgroups::save(context, error))
        return Status::success();
    return Status::failure("The connections could not be saved: " + error);
}

// Brings the tree in line after an operation on the database and tells the
// program which list changed.
Status relist(const void *context, const Located &located)
{
    Status status;
    // Picks the smallest listing that covers the object: its schema for a table or anything in
    // one, its database for a schema below a database, and the whole connection for a schema
    // listed directly by the connection.
    if (located.ref.kind != ObjectKind::Schema)
        status = syncSchema(context, located.schema);
    else if (located.container != located.server)
        status = syncCatalog(context, located.container);
    else
        status = syncServer(context, located.server);
    // Posted only after a good listing. A failure returned from here concerns the listing alone,
    // since the operation on the database is already done by then.
    if (status)
        postListFetched(context, located.container, located.type);
    return status;
}

Status notFor(const char *operation) { return Status::failure(std::string(operation) + " is not available for this object."); }

bool isServerObject(void *handle)
{
    const std::optional<std::uint32_t> type = tree::typeOf(handle);
    return type && kinds::isServer(*type);
}

// Takes a connection object out of its project's list; its handle stays
// live until the context goes.
Status removeServer(const void *context, void *server)
{
    void *project = tree::parentOf(server);
    KorObject *owner = liveObject(project);
    if (!owner || !kinds::isProject(owner->type()))
        return Status::failure("The connection belongs to no project.");
    // A cloud project's connection leaves the cloud first, or it would come
    // back with the next synchronisation.
    if (std::string error; !cloud::removeConnectionFromCloud(context, server, error))
        return Status::failure("The connection could not be removed from the cloud project: " + error);
    // Closed only after the cloud has agreed, so that a refused removal leaves the connection open
    // and still listed.
    closeServer(server);
    {
        ChangeScope scope(project);
        commit(context, [&](ObjectElements &garbage) {
            ObjectElements *servers = listOf(*owner, ProjectProp::Children);
            if (!servers)
                return;
            const auto found = std::find_if(servers->begin(), servers->end(),
                                            [server](const auto &element) { return element.get() == server; });
            if (found == servers->end())
                return;
            // The garbage list takes its share of the object before the erase, so erasing does not
            // destroy it in the middle of the commit. The order matters also because found is no
            // longer valid after the erase.
            garbage.push_back(*found);
            servers->erase(found);
        });
    }
    // The list in memory has changed by now, so the program is told whether or not the file can
    // then be written.
    postListFetched(context, project, tree::typeOf(server).value_or(Server_UNKNOWN));
    return persistLocalProject(context);
}

// Tables and views go into one set because a new table or view must not take the name of either.
// When the listing fails, status says so, and the set must not be read as proof that a name is
// free.
std::set<std::string> namesIn(drivers::DriverConnection &connection, const std::string &schema, Status &status)
{
    drivers::SchemaContents contents;
    status = connection.listSchema(schema, contents);
    std::set<std::string> names;
    for (const auto &table : contents.tables)
        names.insert(table.name);
    for (const auto &view : contents.views)
        names.insert(view.name);
    return names;
}

// name when free, else the first free "<name>_copy", "<name>_copy2" ...
std::string freeName(const std::string &name, const std::set<std::string> &taken, const char *suffix)
{
    if (!taken.count(name))
        return name;
    // With "a" and "a_copy" taken and the suffix "_copy", n = 1 gives "a_copy", which is refused,
    // and n = 2 gives "a_copy2". The first copy carries no number, so "a_copy1" is not tried.
    for (int n = 1;; ++n) {
        const std::string candidate = name + suffix + (n == 1 ? std::string() : std::to_string(n));
        if (!taken.count(candidate))
            return candidate;
    }
}

} // namespace

// A number other than 1 or 2 is no error: it gives Default, as 0 does.
drivers::ForeignKeyChecks foreignKeyChecksOf(std::uint32_t fkeyChecksType)
{
    switch (fkeyChecksType) {
    case 1: return drivers::ForeignKeyChecks::Disable;
    case 2: return drivers::ForeignKeyChecks::Enable;
    default: return drivers::ForeignKeyChecks::Default;
    }
}

// The tests run from the kinds with a home of their own down to locate, which knows only catalogue
// objects, so a handle that nothing recognises ends in the "not available" failure. The checks
// argument reaches only the driver's drop and has no effect on the other branches.
Status deleteObject(const void *context, void *object, drivers::ForeignKeyChecks checks)
{
    ensureKinds();
    if (isServerObject(object))
        return removeServer(context, object);
    if (snippets::isSnippet(object))
        return snippets::remove(context, object);
    if (aiqueries::isQuery(object))
        return aiqueries::remove(context, object);
    if (cloud::isPrivateCloudObject(object)) {
        std::string error;
        return cloud::removePrivateCloud(context, object, error) ? Status::success() : Status::failure(error);
    }
    if (cloud::isCloudProject(object)) {
        std::string error;
        return cloud::projectDelete(context, object, error) ? Status::success() : Status::failure(error);
    }
    if (vgroups::isGroup(object))
        return vgroups::removeGroup(context, object);
    if (recents::isWorkspaceObject(object))
        return recents::deleteWorkspaceFile(context, object);
    const std::optional<Located> located = locate(object);
    if (!located)
        return notFor("Deleting");
    const Status status = withDatabaseConnection(object, [&](drivers::DriverConnection &connection) {
        return connection.dropObject(located->ref, checks);
    });
    // A failed drop returns the database's status and leaves the tree as it was.
    return status ? relist(context, *located) : status;
}

Status createSchema(const void *context, void *holder, const std::string &name)
{
    ensureKinds();
    const std::optional<std::uint32_t> type = tree::typeOf(holder);
    if (!type || !(kinds::isServer(*type) || kinds::isCatalog(*type)))
        return Status::failure("A schema is created on a connection or a database.");
    if (name.empty())
        return Status::failure("The schema name is empty.");
    const auto connType = TCCConnType(tree::connectionOf(holder).connType);
    std::string statement;
    // In MySQL and MariaDB a schema and a database are the same thing, while PostgreSQL keeps
    // schemas inside a database. Other systems are turned away here, before a session is asked
    // for.
    switch (connType) {
    case ccPGSQL: statement = "CREATE SCHEMA "; break;
    case ccMYSQL:
    case ccMARIADB: statement = "CREATE DATABASE "; break;
    default: return notFor("Creating schemas");
    }
    // SQL takes no bound parameter in the place of an identifier, so the name goes into the text
    // itself, through formatIdentifier, which is told the system.
    statement += korlib::formatIdentifier(name, connType, 0);
    const Status status = withDatabaseConnection(holder, [&](drivers::DriverConnection &connection) {
        return connection.run(statement).status;
    });
    if (!status)
        return status;
    // The holder's own list is the one that grew, so a database is listed again on its own and a
    // connection as a whole.
    const Status listed = kinds::isCatalog(*type) ? syncCatalog(context, holder) : syncServer(context, holder);
    if (listed)
        postListFetched(context, holder, treeTypeOf(connType, TreeKind::Schema));
    return listed;
}

Status renameObject(const void *context, void *object, const std::string &newName)
{
    ensureKinds();
    if (newName.empty())
        return Status::failure("The new name is empty.");
    if (vgroups::isGroup(object))
        return vgroups::renameGroup(context, object, newName);
    if (aiqueries::isQuery(object))
        return aiqueries::rename(context, object, newName);
    if (cloud::isPrivateCloudObject(object)) {
        std::string error;
        return cloud::renamePrivateCloud(context, object, newName, error) ? Status::success()
                                                                           : Status::failure(error);
    }
    if (cloud::isCloudProject(object)) {
        std::string error;
        return cloud::projectRename(context, object, newName, error) ? Status::success() : Status::failure(error);
    }
    if (isServerObject(object)) {
        // Connections are told apart by name in every list the user sees.
        bool taken = false;
        {
            // The shared lock is confined to this block because the commit further down needs the
            // store's lock exclusively, and a thread must not ask for that while it still holds a
            // shared one.
            std::shared_lock locker(ObjectStore::instance().lock());
            KorObject *project = ObjectStore::instance().findLocked(tree::parentOf(object));
            ObjectElements *servers = project ? listOf(*project, ProjectProp::Children) : nullptr;
            // The object itself is passed over, so giving a connection the name it already has is
            // no clash.
            for (std::size_t i = 0; servers && i < servers->size() && !taken; ++i)
                taken = (*servers)[i].get() != object && textOf(*(*servers)[i], ServerProp::Name) == newName;
        }
        if (taken)
            return Status::failure("A connection named \"" + newName + "\" already exists in this project.");
        std::string oldName, oldDisplayName;
        // Serves both to set the new name and to put the old one back. Each run first records the
        // two texts it replaces in oldName and oldDisplayName.
        const auto name = [&](const std::string &to, const std::string &display) {
            commit(context, [&](ObjectElements &) {
                if (KorObject *server = ObjectStore::instance().findLocked(object)) {
                    oldName = textOf(*server, ServerProp::Name);
                    oldDisplayName = textOf(*server, ServerProp::DisplayName);
                    setText(*server, ServerProp::Name, to);
                    setText(*server, ServerProp::DisplayName, display);
                }
            });
        };
        name(newName, newName);
        // A cloud project's connection is renamed in the cloud too, or not at all.
        if (std::string error; !cloud::keepConnectionInCloud(context, object, error)) {
            // The copies are needed because the lambda takes its arguments by reference and
            // overwrites oldName and oldDisplayName before it uses them. After renaming "a" to
            // "b", passing oldName itself would turn it into "b" first, and the connection would
            // keep "b".
            name(std::string(oldName), std::string(oldDisplayName));
            return Status::failure("The connection could not be renamed in the cloud project: " + error);
        }
        postListFetched(context, tree::parentOf(object), tree::typeOf(object).value_or(Server_UNKNOWN));
        return persistLocalProject(context);
    }
    const std::optional<Located> located = locate(object);
    if (!located)
        return notFor("Renaming");
    // The reference in located was read before the rename, so it still carries the old name, by
    // which the server knows the object.
    const Status status = withDatabaseConnection(object, [&](drivers::DriverConnection &connection) {
        return connection.renameObject(located->ref, newName);
    });
    if (!status)
        return status;
    // The object takes its new name first, so that the new listing finds it
    // again under that name and it keeps its handle.
    commit(context, [&](ObjectElements &) {
        if (KorObject *renamed = ObjectStore::instance().findLocked(object)) {
            setText(*renamed, 1, located->ref.name);
            setText(*renamed, 0, newName);
            setText(*renamed, 2, newName);
        }
    });
    // The old name still held in located does no harm here, since relist uses only the kind, the
    // type and the places.
    return relist(context, *located);
}

// Only the table's rows are concerned, not its catalogue entry, so nothing is listed again and the
// context goes unused.
Status emptyObject(const void *context, void *object, drivers::ForeignKeyChecks checks)
{
    (void)context;
    const std::optional<Located> located = locate(object);
    if (!located)
        return notFor("Emptying");
    return withDatabaseConnection(object, [&](drivers::DriverConnection &connection) {
        return connection.emptyTable(located->ref, checks);
    });
}

// Works like emptyObject and differs only in the driver call, so the tree is left alone here too.
Status truncateObject(const void *context, void *object, drivers::ForeignKeyChecks checks)
{
    (void)context;
    const std::optional<Located> located = locate(object);
    if (!located)
        return notFor("Truncating");
    return withDatabaseConnection(object, [&](drivers::DriverConnection &connection) {
        return connection.truncateTable(located->ref, checks);
    });
}

// The request takes one of three routes: workspace files into a project or group, snippets and
// connections into a project, tables and views into a schema. The routes treat failure
// differently: copying into a project stops at the first one, while copying into a schema goes on
// with the remaining objects.
Status copyObjects(const void *context, const std::vector<void *> &objects, const std::vector<std::string> &filePaths,
                   void *targetPlace, bool isMove)
{
    ensureKinds();
    const std::optional<std::uint32_t> targetType = tree::typeOf(targetPlace);
    if (!targetType)
        return Status::failure("The place to copy to no longer exists.");
    // Files, and workspaces, go into a project's workspace folder.
    if (!filePaths.empty() || std::any_of(objects.begin(), objects.end(), recents::isWorkspaceObject)) {
        // A single file path or workspace object sends the whole request this way, together with
        // the other objects in it.
        if (!kinds::isProject(*targetType) && !vgroups::isGroup(targetPlace))
            return Status::failure("Files can only be copied into a project or one of its groups.");
        return recents::copyWorkspaceFiles(context, objects, filePaths, targetPlace, isMove);
    }
    if (!kinds::isSchema(*targetType)) {
        if (kinds::isProject(*targetType)) {
            // Objects copied before a failure stay copied, and those after it are not tried.
            for (void *object : objects) {
                const Status status = snippets::isSnippet(object)
                                          ? snippets::copyTo(context, object, targetPlace, isMove)
                                          : copyServer(context, object, targetPlace, isMove);
                if (!status)
                    return status;
            }
            return Status::success();
        }
        return Status::failure("Objects cannot be copied to this place.");
    }
    std::string targetSchema;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (KorObject *schema = ObjectStore::instance().findLocked(targetPlace))
            targetSchema = textOf(*schema, SchemaProp::Name);
    }
    void *targetServer = serverOf(targetPlace);
    // Where a server has databases above its schemas, one statement reaches
    // only the database its session is in.
    void *targetDatabase = tree::enclosing(targetPlace, tree::Enclosing::Catalog);
    // Each failure replaces the one before, and a success does not clear it. If the first of three
    // objects is refused and the other two are copied, the caller still gets the first one's
    // failure.
    Status result = Status::success();
    for (void *object : objects) {
        const std::optional<Located> located = locate(object);
        if (!located || (located->ref.kind != ObjectKind::Table && located->ref.kind != ObjectKind::View)) {
            result = Status::failure("Only tables and views can be copied.");
            continue;
        }
        // One statement runs in one session, so the source must be within reach of the target's
        // connection.
        if (located->server != targetServer) {
            result = Status::failure("Tables and views can only be copied within one connection.");
            continue;
        }
        if (tree::enclosing(object, tree::Enclosing::Catalog) != targetDatabase) {
            result = Status::failure("Tables and views can only be copied within one database.");
            continue;
        }
        // The names are read anew for each object, in the session that then copies it. Two tables
        // named "t" from different schemas, copied together into an empty one, therefore become
        // "t" and "t_copy".
        Status status = withDatabaseConnection(targetPlace, [&](drivers::DriverConnection &connection) {
            Status listed;
            const std::set<std::string> taken = namesIn(connection, targetSchema, listed);
            if (!listed)
                return listed;
            const Status copied =
                connection.copyObject(located->ref, targetSchema, freeName(located->ref.name, taken, "_copy"));
            if (!copied || !isMove)
                return copied;
            // Reached only when the copy succeeded, so a failed copy does not cost the source.
            return connection.dropObject(located->ref, drivers::ForeignKeyChecks::Default);
        });
        if (!status) {
            result = status;
            continue;
        }
        // A move also shortens the list of the source's schema. When that schema is the target
        // itself, the listing below covers both changes.
        if (isMove && located->schema != targetPlace)
            relist(context, *located);
        // Kind and type stay those of the source, and only the places are changed, so relist reads
        // the target schema and posts its list of the same type.
        Located target = *located;
        target.schema = targetPlace;
        target.container = targetPlace;
        relist(context, target);
    }
    return result;
}

namespace {

// Copies the plain values of from (texts, numbers, flags and lists of them)
// into the properties of to that have the same number and type, leaving out
// the numbers in [skipFirst, skipLast]; handles and object lists stay as they
// are. The caller holds the store's lock exclusively.
void copyPlainValues(KorObject &from, KorObject &to, std::int32_t skipFirst = 1, std::int32_t skipLast = 0)
{
    from.properties().forEach([&](std::int32_t number, const StoredValue &value) {
        // With the default bounds 1 and 0 no number passes both tests, so nothing is left out.
        if (number >= skipFirst && number <= skipLast)
            return;
        // Copying these would tie the new object to objects of the source instead of giving it its
        // own.
        if (std::holds_alternative<HandleRef>(value) || std::holds_alternative<ObjectElements>(value) ||
            std::holds_alternative<VariantRefValue>(value) || std::holds_alternative<InterfaceRef>(value))
            return;
        StoredValue *target = to.properties().change(number);
        // Comparing the variant's index keeps each property's type as to has it. A property that
        // to lacks gives no target and is passed over.
        if (target && target->index() == value.index())
            *target = value;
    });
}

// An object list of the settings being copied whose entries the copy makes
// anew (the attached databases): the source's entries and their new copies.
struct EntryList {
    // The property under which the settings hold this list. Entry i of copies is made from entry i
    // of sources, so the two must keep the same order and length.
    std::int32_t number = 0;
    ObjectElements sources;
    ObjectElements copies;
};

} // namespace

// Reads the names and settings of the source under a shared lock, creates the new objects while it
// holds no lock, then fills them and adds the connection to the project in a single commit. The
// cloud is asked only after that, so a refusal has to take the copy out again.
Status copyServer(const void *context, void *server, void *targetPlace, bool isMove)
{
    ensureKinds();
    KorObject *source = liveObject(server);
    KorObject *project = liveObject(targetPlace);
    if (!source || !kinds::isServer(source->type()))
        return Status::failure("Only connections can be copied into a project.");
    if (!project || !kinds::isProject(project->type()))
        return Status::failure("Connections can only be copied into a project.");
    std::set<std::string> taken;
    std::string name;
    std::shared_ptr<KorObject> held; // the source's active settings, kept while copying
    std::vector<EntryList> entryLists;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        name = textOf(*source, ServerProp::Name);
        if (ObjectElements *servers = listOf(*project, ProjectProp::Children)) {
            for (const auto &element : *servers)
                taken.insert(textOf(*element, ServerProp::Name));
        }
        held = sharedOf(static_cast<KorObject *>(handleOf(*source, ServerProp::Settings)));
        if (held) {
            // HeldParts is left out because the parts are not made anew here: the commit below
            // fills those the new settings object already has. Sources are copied as shared
            // pointers, so the entries outlive the lock.
            held->properties().forEach([&](std::int32_t number, const StoredValue &value) {
                const auto *list = std::get_if<ObjectElements>(&value);
                if (list && number != servers::SettingsProp::HeldParts)
                    entryLists.push_back({number, *list, {}});
            });
        }
    }
    std::shared_ptr<KorObject> copy = ObjectStore::create(source->type(), project);
    // A connection without active settings gives a copy without any, and entryLists is then empty,
    // so the loop below does not touch the null pointer.
    std::shared_ptr<KorObject> settings = held ? ObjectStore::create(held->type(), copy.get()) : nullptr;
    for (EntryList &entries : entryLists) {
        for (const auto &entry : entries.sources)
            entries.copies.push_back(ObjectStore::create(entry->type(), settings.get()));
    }
    {
        ChangeScope scope(targetPlace);
        commit(context, [&](ObjectElements &garbage) {
            // Copying "db" into a project that has a "db" gives "db copy", and doing so again
            // gives "db copy2".
            const std::string copyName = freeName(name, taken, " copy");
            setText(*copy, ServerProp::Name, copyName);
            setText(*copy, ServerProp::DisplayName, copyName);
            // Only the kind of system carries over, and the other two facts start at zero for the
            // new connection.
            if (source->connectionFacts())
                copy->setConnectionFacts({source->connectionFacts()->connType, 0, 0});
            if (settings) {
                // Every setting, without the cloud state of the source.
                copyPlainValues(*held, *settings, servers::SettingsProp::IsCloudObject,
                                servers::SettingsProp::CloudSyncStatus);
                ObjectElements *fromParts = listOf(*held, servers::SettingsProp::HeldParts);
                ObjectElements *toParts = listOf(*settings, servers::SettingsProp::HeldParts);
                // Parts are paired by position, up to the end of the shorter list, and a pair of
                // different types is skipped, since equal property numbers need not mean the same
                // thing there.
                for (std::size_t i = 0; fromParts && toParts && i < fromParts->size() && i < toParts->size(); ++i) {
                    if ((*fromParts)[i]->type() == (*toParts)[i]->type())
                        copyPlainValues(*(*fromParts)[i], *(*toParts)[i]);
                }
                for (EntryList &entries : entryLists) {
                    // One copy was created for each source above, so the index is valid in both
                    // lists.
                    for (std::size_t i = 0; i < entries.sources.size(); ++i)
                        copyPlainValues(*entries.sources[i], *entries.copies[i]);
                    if (ObjectElements *list = listOf(*settings, entries.number)) {
                        // The entries the new settings started with go to the garbage list before
                        // the assignment drops them from this one.
                        garbage.insert(garbage.end(), list->begin(), list->end());
                        *list = std::move(entries.copies);
                    }
                }
                servers::holdDefaultSettingsLocked(*copy, settings);
            }
            // Added as the last step of the commit, when name, facts and settings are already in
            // place.
            if (ObjectElements *servers = listOf(*project, ProjectProp::Children))
                servers->push_back(copy);
        });
    }
    // Into a cloud project the copy goes up, or it does not stay.
    if (std::string error; !cloud::keepConnectionInCloud(context, copy.get(), error)) {
        // Undoes the insertion. The program has not been told of the new list at this point, so
        // there is nothing to post either.
        commit(context, [&](ObjectElements &garbage) {
            if (ObjectElements *servers = listOf(*project, ProjectProp::Children))
                workspace::takeOut(*servers, [&](const std::shared_ptr<KorObject> &child) { return child == copy; },
                                   garbage);
        });
        return Status::failure("The connection could not be saved into the cloud project: " + error);
    }
    // Comes after the cloud's answer, so only a copy that stays is announced. In a move the source
    // goes last, once the copy is kept, and removeServer itself ends by writing the file, so both
    // outcomes save it.
    postListFetched(context, targetPlace, copy->type());
    // A copy into the local project is on disk like a saved connection.
    return isMove ? removeServer(context, server) : persistLocalProject(context);
}

// The reference is handed out by value and holds the names as they were at the call, so a later
// rename does not show in it.
std::optional<drivers::ObjectRef> objectRefOf(void *object)
{
    const std::optional<Located> located = locate(object);
    if (!located)
        return std::nullopt;
    return located->ref;
}

} // namespace korlib::dbtree
