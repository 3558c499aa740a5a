/*
 * Keeps the folders that sort a holder's objects, where a holder is a project or an SQLite schema.
 * Membership lives in the member, which stores a handle to its folder, and the folder's list of
 * member types is recomputed from those handles after membership changes. The public operations
 * that change folders run under changeLock, commit to the store, and then, with that lock
 * released, persist the holder and post a list notification. Connection folders of the local
 * project go to one file and workspace folders of cloud projects to another, and the restore
 * functions rebuild both from names and identifiers.
 */
#include "VirtualGroups.h"
#include "files/KeptFiles.h"
#include "files/AtomicFile.h"

#include "KorInterface.h"
#include "ListNotifications.h"
#include "LocalProject.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "forms/FormJson.h"
#include "forms/FormProfiles.h"
#include "recents/Recents.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "workspace/WorkspaceFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <system_error>

namespace korlib::vgroups {

using namespace libkorInterface;
using drivers::Status;
namespace fs = std::filesystem;

namespace {

// The folders' file borrows the profile document's format, as the recents do.
constexpr std::uint32_t DocumentFormType = FormTypeUnknown;
constexpr const char *DocumentName = "VirtualGroups";
namespace StoredProp {
// Two pairs of parallel lists: entry i of GroupNames belongs with entry i of GroupTypes, and entry
// i of MemberGroups with entry i of MemberNames. save and restore must agree on these numbers.
enum : std::int32_t {
    GroupNames = 1,
    GroupTypes = 2,
    MemberGroups = 3, // per member: the index of its folder
    MemberNames = 4,  // per member: the connection's name
};
}

// Changes of the folders, one at a time, so that a save sees whole changes.
std::mutex &changeLock()
{
    // Taken before the store's lock wherever both are held; the opposite order could deadlock. It
    // is not recursive, so nothing that takes it, such as save, may be called while it is held.
    static std::mutex lock;
    return lock;
}

// Must run before the first folder is created, since the kind tells the store which properties a
// folder has. A kind that is already defined is left alone.
void ensureGroupKind()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!kinds::of(VirtualGroup))
            kinds::define(VirtualGroup, ObjectKind{{{GroupProp::Name, PropertyKind::Text},
                                                    {GroupProp::OldName, PropertyKind::Text},
                                                    {GroupProp::DisplayName, PropertyKind::Text},
                                                    {GroupProp::GroupType, PropertyKind::Int32},
                                                    {GroupProp::MemberTypes, PropertyKind::Int32List}},
                                                   {},
                                                   nullptr});
    });
}

// Where a holder keeps its folders of a kind, and which objects they sort.
struct Place {
    std::int32_t listProperty = -1;
    // The objects of that kind, and the type the list notification names.
    bool (*fits)(std::uint32_t type) = nullptr;
    // For connections this is Server_UNKNOWN, which stands for every server type, whereas the
    // other places name the one type they hold.
    std::uint32_t listedType = 0;
};

bool isConnection(std::uint32_t type) { return kinds::isServer(type); }
bool isWorkspace(std::uint32_t type) { return type == ChartsWorkspace; }
bool isModelFile(std::uint32_t type) { return type == ModelWorkspaceFile; }
bool isTable(std::uint32_t type) { return type == Table_SQLITE; }
bool isView(std::uint32_t type) { return type == View_SQLITE; }
bool isIndex(std::uint32_t type) { return type == Index_SQLITE; }
bool isTrigger(std::uint32_t type) { return type == Trigger_SQLITE; }

// Decides which folders may exist at all: a pair without a case gives nullopt, and callers then
// refuse. A table folder fits an SQLite schema but not a project, for instance. A new sort of
// folder needs a case here and a fits function that accepts its members.
std::optional<Place> placeOf(std::uint32_t holderType, std::uint32_t vgroupType)
{
    if (kinds::isProject(holderType)) {
        switch (vgroupType) {
        case VirtualGroupServer: return Place{dbtree::ProjectProp::ServerVGroups, isConnection, Server_UNKNOWN};
        case VirtualGroupModelWorkspaceFile:
            return Place{dbtree::ProjectProp::ModelWorkspaceFileVGroups, isModelFile, ModelWorkspaceFile};
        case VirtualGroupChartsWorkspace:
            return Place{dbtree::ProjectProp::ChartsWorkspaceVGroups, isWorkspace, ChartsWorkspace};
        default: return std::nullopt;
        }
    }
    if (holderType == Schema_SQLITE) {
        switch (vgroupType) {
        case VirtualGroupTable: return Place{dbtree::SchemaProp::TableVGroups, isTable, Table_SQLITE};
        case VirtualGroupView: return Place{dbtree::SchemaProp::ViewVGroups, isView, View_SQLITE};
        case VirtualGroupIndex: return Place{dbtree::SchemaProp::IndexVGroups, isIndex, Index_SQLITE};
        case VirtualGroupTrigger: return Place{dbtree::SchemaProp::TriggerVGroups, isTrigger, Trigger_SQLITE};
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// The property by which an object names its folder.
std::int32_t folderPropertyOf(std::uint32_t type)
{
    // Connections have a property of their own for this; every other type that is asked about,
    // tables and views included, is looked up under the number that files use.
    return kinds::isServer(type) ? dbtree::ServerProp::VirtualGroup : recents::FileProp::VirtualGroup;
}

// Sets every folder of holder to the objects that point at it: each list of
// the holder is looked at, as files and tree objects live in different
// ones. The caller holds the store's lock exclusively.
void recountMembersLocked(KorObject &holder)
{
    // Members are gathered first and written to the folders after the walk, because a folder may
    // be met before or after the objects that point at it.
    std::map<const void *, std::vector<std::int32_t>> members;
    std::vector<KorObject *> folders;
    holder.properties().forEach([&](std::int32_t, const StoredValue &value) {
        if (const auto *elements = std::get_if<ObjectElements>(&value))
            for (const auto &element : *elements) {
                if (element->type() == VirtualGroup) {
                    folders.push_back(element.get());
                    continue;
                }
                // One entry per object, not per type, so a folder with two tables gets
                // Table_SQLITE twice and the length of its list is its member count.
                if (const void *folder = dbtree::handleOf(*element, folderPropertyOf(element->type())))
                    members[folder].push_back(std::int32_t(element->type()));
            }
    });
    // Looking up a folder nobody points at yields an empty list, which is what clears the count of
    // a folder that has just lost its last member.
    for (KorObject *folder : folders)
        if (StoredValue *slot = folder->properties().change(GroupProp::MemberTypes))
            *slot = members[folder];
}

// The place of a live folder. The caller holds the store's lock.
std::optional<Place> placeOfGroupLocked(KorObject &group)
{
    // The kind of folder alone does not settle its place: the parent's type is needed too, so a
    // folder without a parent has none.
    if (group.type() != VirtualGroup || !group.parent())
        return std::nullopt;
    std::int32_t vgroupType = 0;
    if (const StoredValue *slot = group.properties().find(GroupProp::GroupType))
        if (const auto *value = std::get_if<std::int32_t>(slot))
            vgroupType = *value;
    return placeOf(group.parent()->type(), std::uint32_t(vgroupType));
}

// Must run under the same hold of the store's lock as the insertion that uses the result, or
// another folder could take the name in between.
std::string freeName(KorObject &holder, std::int32_t listProperty, const std::string &wanted)
{
    std::set<std::string> taken;
    if (ObjectElements *groups = dbtree::listOf(holder, listProperty))
        for (const auto &group : *groups)
            taken.insert(dbtree::textOf(*group, GroupProp::Name));
    if (!taken.count(wanted))
        return wanted;
    // Numbering starts at 2 and takes the first gap: with "Work" and "Work 3" taken, a wanted
    // "Work" becomes "Work 2". The set is finite, so the loop ends.
    for (int n = 2;; ++n)
        if (std::string candidate = wanted + " " + std::to_string(n); !taken.count(candidate))
            return candidate;
}

// Makes a folder under holder in the list of place. The caller holds
// changeLock; the store's lock is taken here.
KorObject *makeGroup(const void *context, KorObject &holder, const Place &place, std::uint32_t vgroupType,
                     const std::string &name)
{
    ensureGroupKind();
    // Created before commit, since objects are made without the store's lock, and filled only
    // inside it, where the free name can be chosen and used in one step.
    std::shared_ptr<KorObject> group = ObjectStore::create(VirtualGroup, &holder);
    bool placed = false;
    dbtree::commit(context, [&](ObjectElements &) {
        ObjectElements *groups = dbtree::listOf(holder, place.listProperty);
        if (!groups)
            return;
        const std::string free = freeName(holder, place.listProperty, name);
        dbtree::setText(*group, GroupProp::Name, free);
        dbtree::setText(*group, GroupProp::DisplayName, free);
        dbtree::setInt(*group, GroupProp::GroupType, std::int32_t(vgroupType));
        groups->push_back(group);
        placed = true;
    });
    // The raw pointer stays valid because the holder's list now shares ownership. If the holder
    // had no such list, the local pointer was the only owner, the folder dies here and the caller
    // gets nullptr.
    return placed ? group.get() : nullptr;
}

bool isLocalProject(const void *context, const void *holder)
{
    // The test for null matters: without a local project, a null holder would otherwise compare
    // equal to it.
    return holder && holder == dbtree::localProjectOf(context);
}

namespace json = forms::json;

// Read, changed and written whole, one change at a time.
std::mutex &cloudFileLock()
{
    static std::mutex lock;
    return lock;
}

json::Value readCloudDocument()
{
    // A file that is missing, does not parse or holds something other than an object reads as an
    // empty object, so callers need no special case for the first save.
    const std::optional<std::string> text = files::readKeptFile(cloudFilePath());
    std::optional<json::Value> document = text ? json::parse(*text) : std::nullopt;
    return document && document->type == json::Value::Type::Object ? std::move(*document) : json::Value::object();
}

// The identifier of a cloud project; empty for any other holder.
std::string cloudProjectUUIDOf(const void *holder)
{
    // The handle is looked up among the live objects before it is used, so one that names nothing
    // gives an empty identifier, as does an object that is not a project.
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *found = ObjectStore::instance().findLocked(holder);
    return found && kinds::isProject(found->type()) ? dbtree::textOf(*found, dbtree::ProjectProp::CloudProjectUUID)
                                                     : std::string();
}

// Writes the workspace folders of a cloud project over what the file kept
// for it; false with the reason in error.
bool saveCloudProject(const void *holder, const std::string &projectUUID, std::string &error)
{
    // The folders are copied into JSON under the store's lock and written to disk after it is
    // released, so file work does not hold up users of the tree.
    json::Value folders = json::Value::array();
    {
        std::lock_guard serial(changeLock());
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *project = ObjectStore::instance().findLocked(holder);
        // A project that is gone leaves nothing to save; the entry the file has for it stays as it
        // is.
        if (!project)
            return true;
        std::map<const void *, std::size_t> indexOf;
        if (ObjectElements *groups = dbtree::listOf(*project, dbtree::ProjectProp::ChartsWorkspaceVGroups))
            for (const auto &group : *groups) {
                // Remembers where the folder's entry will stand, so that the files below can be
                // sorted into it by their handle.
                indexOf[group.get()] = folders.items.size();
                json::Value folder = json::Value::object();
                // The order of the two members matters: the loop over the files reaches the member
                // list as items[1], so "name" has to be added first.
                folder.add("name", json::Value::string(dbtree::textOf(*group, GroupProp::Name)));
                folder.add("members", json::Value::array());
                folders.push(std::move(folder));
            }
        if (ObjectElements *files = dbtree::listOf(*project, dbtree::ProjectProp::ChartsWorkspaces))
            for (const auto &file : *files) {
                // A file outside any folder has a null handle, which is not in the map, and is
                // passed over. So is a file without a cloud identifier, as a restore would have
                // nothing to find it by.
                const auto found = indexOf.find(dbtree::handleOf(*file, recents::FileProp::VirtualGroup));
                const std::string fileUUID = dbtree::textOf(*file, recents::FileProp::CloudObjectUUID);
                if (found != indexOf.end() && !fileUUID.empty())
                    folders.items[found->second].items[1].push(json::Value::string(fileUUID));
            }
    }
    std::lock_guard fileLocker(cloudFileLock());
    const json::Value kept = readCloudDocument();
    json::Value document = json::Value::object();
    // Entries of other projects are carried over unchanged; this project's old entry is dropped
    // and its new one added at the end.
    for (std::size_t i = 0; i < kept.keys.size(); ++i)
        if (kept.keys[i] != projectUUID)
            document.add(kept.keys[i], kept.items[i]);
    // A project whose last folder was removed gets no entry at all, rather than an empty one.
    if (!folders.items.empty())
        document.add(projectUUID, std::move(folders));
    return files::writeKeptFile(cloudFilePath(), json::write(document), error);
}

// Keeps the folders when holder is the local project or a cloud project; a
// failure is only logged by the caller's path, as the change itself stands.
void persist(const void *context, const void *holder)
{
    // Call this with changeLock released, because both ways of saving take it. A schema matches
    // neither case, so its folders last only as long as its object does.
    std::string ignored;
    if (isLocalProject(context, holder)) {
        save(context, ignored);
        return;
    }
    if (const std::string projectUUID = cloudProjectUUIDOf(holder); !projectUUID.empty())
        saveCloudProject(holder, projectUUID, ignored);
}

} // namespace

std::string filePath() { return (fs::path(localfile::filePath()).parent_path() / FileName).string(); }

std::string cloudFilePath() { return (fs::path(localfile::filePath()).parent_path() / CloudFileName).string(); }

bool isGroup(const void *handle)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *found = ObjectStore::instance().findLocked(handle);
    return found && found->type() == VirtualGroup;
}

// Finds the place under a shared lock that ends before makeGroup, which needs the store's lock
// exclusively. Returns nullptr when the holder is not live, cannot have such a folder or lacks the
// list; nothing is then saved or announced. DefaultName is only a wish, as a second folder of that
// name gets a number.
void *add(const void *context, void *holder, std::uint32_t vgroupType)
{
    std::optional<Place> place;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (KorObject *found = ObjectStore::instance().findLocked(holder))
            place = placeOf(found->type(), vgroupType);
    }
    if (!place)
        return nullptr;
    KorObject *group = nullptr;
    {
        std::lock_guard serial(changeLock());
        // Lets go of the holder before persist and the notification, so both see the finished
        // list.
        dbtree::ChangeScope scope(holder);
        group = makeGroup(context, *static_cast<KorObject *>(holder), *place, vgroupType, DefaultName);
    }
    if (!group)
        return nullptr;
    persist(context, holder);
    dbtree::postListFetched(context, holder, place->listedType);
    return group;
}

// All or nothing: every object is checked before the first is changed, and one that does not fit,
// or an empty list of objects, makes the call fail with the tree untouched. changeLock is held
// across both steps, so no other folder operation can come between the check and the change.
bool addObjects(const void *context, const std::vector<void *> &objects, void *group)
{
    void *holder = nullptr;
    std::uint32_t listedType = 0;
    bool fit = !objects.empty();
    {
        std::lock_guard serial(changeLock());
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            KorObject *folder = ObjectStore::instance().findLocked(group);
            const std::optional<Place> place = folder ? placeOfGroupLocked(*folder) : std::nullopt;
            if (!place)
                return false;
            holder = folder->parent();
            listedType = place->listedType;
            for (void *handle : objects) {
                KorObject *object = ObjectStore::instance().findLocked(handle);
                // Objects of the tree belong to the folder's holder; files
                // stand apart from it.
                fit = fit && object && place->fits(object->type())
                      && (object->type() == ChartsWorkspace || object->type() == ModelWorkspaceFile
                          || object->parent() == holder);
            }
        }
        if (!fit)
            return false;
        dbtree::ChangeScope scope(holder);
        dbtree::commit(context, [&](ObjectElements &) {
            // Handles are looked up again because the store's lock was released after the check,
            // and an object that went away meanwhile is skipped. Setting the handle also takes the
            // object out of its former folder, since an object points at one folder at most.
            for (void *handle : objects)
                if (KorObject *object = ObjectStore::instance().findLocked(handle))
                    dbtree::setHandle(*object, folderPropertyOf(object->type()), group);
            // Recounts all of the holder's folders, not just the target, because the objects may
            // have come from others.
            recountMembersLocked(*static_cast<KorObject *>(holder));
        });
    }
    persist(context, holder);
    dbtree::postListFetched(context, holder, listedType);
    return true;
}

// Unlike addObjects this goes on past a bad entry: the objects that can be taken out are, and the
// result is false if any handle was not live or its object has no folder property.
bool removeObjects(const void *context, const std::vector<void *> &objects)
{
    bool all = !objects.empty();
    // Each holder whose list changed, with the type its notification names.
    std::map<void *, std::uint32_t> changed;
    {
        std::lock_guard serial(changeLock());
        dbtree::commit(context, [&](ObjectElements &) {
            for (void *handle : objects) {
                KorObject *object = ObjectStore::instance().findLocked(handle);
                const std::int32_t property = object ? folderPropertyOf(object->type()) : -1;
                const StoredValue *slot = object ? object->properties().find(property) : nullptr;
                if (!slot || !std::holds_alternative<HandleRef>(*slot)) {
                    all = false;
                    continue;
                }
                // An object that is in no folder already has the wanted state; it is neither a
                // failure nor a change, so it causes no save or notification by itself.
                if (!dbtree::handleOf(*object, property))
                    continue;
                dbtree::setHandle(*object, property, nullptr);
                changed[object->parent()] = kinds::isServer(object->type()) ? Server_UNKNOWN : object->type();
            }
            // Done after the loop, once per holder: taking three connections out of one project
            // costs a single recount.
            for (const auto &[holder, listedType] : changed)
                if (holder)
                    recountMembersLocked(*static_cast<KorObject *>(holder));
        });
    }
    // Runs after changeLock is released, as persist may take it again through save.
    for (const auto &[holder, listedType] : changed) {
        persist(context, holder);
        dbtree::postListFetched(context, holder, listedType);
    }
    return all;
}

// Removes only the folder. Its members stay where they are in the holder's lists and end up in no
// folder.
Status removeGroup(const void *context, void *group)
{
    void *holder = nullptr;
    std::uint32_t listedType = 0;
    {
        std::lock_guard serial(changeLock());
        std::optional<Place> place;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            KorObject *folder = ObjectStore::instance().findLocked(group);
            place = folder ? placeOfGroupLocked(*folder) : std::nullopt;
            if (place)
                holder = folder->parent();
        }
        if (!place)
            return Status::failure("The folder no longer exists.");
        listedType = place->listedType;
        dbtree::ChangeScope scope(holder);
        dbtree::commit(context, [&](ObjectElements &garbage) {
            KorObject &owner = *static_cast<KorObject *>(holder);
            ObjectElements *groups = dbtree::listOf(owner, place->listProperty);
            if (!groups)
                return;
            const auto found = std::find_if(groups->begin(), groups->end(),
                                            [group](const auto &element) { return element.get() == group; });
            if (found == groups->end())
                return;
            // The garbage keeps the folder alive until the context goes, so a pointer the program
            // still has does not dangle. It must be pushed before the erase, which invalidates
            // found.
            garbage.push_back(*found);
            groups->erase(found);
            // What the folder held stays in the holder's lists: only the
            // pointers at the folder go. Every list of the holder is looked
            // at, as files and tree objects live in different ones.
            owner.properties().forEach([&](std::int32_t, const StoredValue &value) {
                if (const auto *elements = std::get_if<ObjectElements>(&value))
                    for (const auto &element : *elements) {
                        const std::int32_t property = folderPropertyOf(element->type());
                        // Without this the members would go on naming a folder that is no longer
                        // in the list, and would count as already filed.
                        if (dbtree::handleOf(*element, property) == group)
                            dbtree::setHandle(*element, property, nullptr);
                    }
            });
            // Follows the clearing of the handles, as the count is taken from them.
            recountMembersLocked(owner);
        });
    }
    persist(context, holder);
    dbtree::postListFetched(context, holder, listedType);
    return Status::success();
}

// Refuses a name that another folder of the same list has, where add would number it. The search
// and the change share one hold of the exclusive lock, so two folders cannot end up with the same
// name through this call.
Status renameGroup(const void *context, void *group, const std::string &name)
{
    if (name.empty())
        return Status::failure("The new name is empty.");
    void *holder = nullptr;
    std::uint32_t listedType = 0;
    {
        std::lock_guard serial(changeLock());
        bool taken = false;
        dbtree::commit(context, [&](ObjectElements &) {
            KorObject *folder = ObjectStore::instance().findLocked(group);
            const std::optional<Place> place = folder ? placeOfGroupLocked(*folder) : std::nullopt;
            if (!place)
                return;
            holder = folder->parent();
            listedType = place->listedType;
            // The folder itself is left out of the comparison, so giving it the name it already
            // has succeeds.
            if (ObjectElements *groups = dbtree::listOf(*folder->parent(), place->listProperty))
                for (const auto &other : *groups)
                    taken = taken || (other.get() != folder && dbtree::textOf(*other, GroupProp::Name) == name);
            if (taken)
                return;
            // Has to come before Name is overwritten, as it copies the name still in force.
            dbtree::setText(*folder, GroupProp::OldName, dbtree::textOf(*folder, GroupProp::Name));
            dbtree::setText(*folder, GroupProp::Name, name);
            dbtree::setText(*folder, GroupProp::DisplayName, name);
        });
        // holder is set only once the folder and its place were found, so a null one here means
        // the lookup in the commit failed.
        if (!holder)
            return Status::failure("The folder no longer exists.");
        if (taken)
            return Status::failure("A folder named \"" + name + "\" exists already.");
    }
    persist(context, holder);
    dbtree::postListFetched(context, holder, listedType);
    return Status::success();
}

// Takes changeLock itself, so the caller must not hold it. The lists are copied under the locks
// and the file is written after them.
bool save(const void *context, std::string &error)
{
    KorObject *project = dbtree::localProjectOf(context);
    if (!project) {
        error = "There is no local project to save the folders of.";
        return false;
    }
    std::vector<StoredText> groupNames;
    std::vector<std::int32_t> groupTypes;
    std::vector<std::int32_t> memberGroups;
    std::vector<StoredText> memberNames;
    {
        std::lock_guard serial(changeLock());
        std::shared_lock locker(ObjectStore::instance().lock());
        // Folders of connections only: the other kinds of a local project
        // have no objects that outlive the program in it.
        std::map<const KorObject *, std::int32_t> indexOf;
        if (ObjectElements *groups = dbtree::listOf(*project, dbtree::ProjectProp::ServerVGroups))
            for (const auto &group : *groups) {
                // The folder's position in the file is its identity there, as handles mean nothing
                // in another run. With folders "A" and "B" and a connection "x" in "B", the lists
                // are names {A, B}, member groups {1} and member names {x}.
                indexOf[group.get()] = std::int32_t(groupNames.size());
                groupNames.push_back({dbtree::textOf(*group, GroupProp::Name), false});
                groupTypes.push_back(std::int32_t(VirtualGroupServer));
            }
        if (ObjectElements *servers = dbtree::listOf(*project, dbtree::ProjectProp::Children))
            for (const auto &server : *servers) {
                const auto found = indexOf.find(
                    static_cast<const KorObject *>(dbtree::handleOf(*server, dbtree::ServerProp::VirtualGroup)));
                // Connections in no folder are not written; restore leaves a connection without an
                // entry unfiled.
                if (found == indexOf.end())
                    continue;
                memberGroups.push_back(found->second);
                memberNames.push_back({dbtree::textOf(*server, dbtree::ServerProp::Name), false});
            }
    }
    forms::ObjectCopy document;
    document.type = libkorInterface::Project;
    document.properties.push_back({StoredProp::GroupNames, std::move(groupNames), {}});
    document.properties.push_back({StoredProp::GroupTypes, std::move(groupTypes), {}});
    document.properties.push_back({StoredProp::MemberGroups, std::move(memberGroups), {}});
    document.properties.push_back({StoredProp::MemberNames, std::move(memberNames), {}});
    const std::string path = filePath();
    std::error_code ignored;
    // An error is not examined here; the write that follows has the say on success and fills in
    // the reason.
    korlib::files::makeFolders(fs::path(path).parent_path(), ignored);
    // It lies beside the connections' file and is kept as privately.
    return forms::profiles::write(path, DocumentFormType, DocumentName, document, error, files::Privacy::Private);
}

// Meant for a project whose folders are not there yet: makeGroup numbers a taken name, so a second
// run would add "Work 2" beside "Work". The connections must already be in the project, because
// they are matched by name. Nothing is saved or announced from here.
void restore(const void *context, void *project)
{
    const std::optional<forms::ObjectCopy> read = forms::profiles::readKept(filePath(), DocumentFormType);
    if (!read || !project)
        return;
    const auto *groupNames = read->valueOf<std::vector<StoredText>>(StoredProp::GroupNames);
    const auto *groupTypes = read->valueOf<std::vector<std::int32_t>>(StoredProp::GroupTypes);
    const auto *memberGroups = read->valueOf<std::vector<std::int32_t>>(StoredProp::MemberGroups);
    const auto *memberNames = read->valueOf<std::vector<StoredText>>(StoredProp::MemberNames);
    // Names and types are paired by index, so lists of different lengths cannot be trusted to
    // match and no folder is made.
    if (!groupNames || !groupTypes || groupNames->size() != groupTypes->size())
        return;
    std::lock_guard serial(changeLock());
    KorObject &holder = *static_cast<KorObject *>(project);
    std::vector<KorObject *> groups;
    for (std::size_t i = 0; i < groupNames->size(); ++i) {
        const std::uint32_t vgroupType = std::uint32_t((*groupTypes)[i]);
        const std::optional<Place> place = placeOf(holder.type(), vgroupType);
        // A folder that could not be made still takes up a slot as nullptr. Member entries refer
        // to folders by index, and leaving the slot out would shift all later ones: if folder 1 of
        // 3 fails, index 2 must still mean the third.
        groups.push_back(place ? makeGroup(context, holder, *place, vgroupType, (*groupNames)[i].bytes) : nullptr);
    }
    if (!memberGroups || !memberNames)
        return;
    dbtree::commit(context, [&](ObjectElements &) {
        ObjectElements *servers = dbtree::listOf(holder, dbtree::ProjectProp::Children);
        for (std::size_t i = 0; servers && i < memberGroups->size() && i < memberNames->size(); ++i) {
            const std::int32_t index = (*memberGroups)[i];
            // The index comes from a file, so it is checked against the range and against the
            // empty slots before use.
            if (index < 0 || std::size_t(index) >= groups.size() || !groups[std::size_t(index)])
                continue;
            // Each entry files one connection, the first of that name not yet in a folder. Two
            // connections both named "db" with two entries are thus served in turn, the second
            // entry passing over the one already filed.
            for (const auto &server : *servers)
                if (dbtree::textOf(*server, dbtree::ServerProp::Name) == (*memberNames)[i].bytes
                    && !dbtree::handleOf(*server, dbtree::ServerProp::VirtualGroup)) {
                    dbtree::setHandle(*server, dbtree::ServerProp::VirtualGroup, groups[std::size_t(index)]);
                    break;
                }
        }
        recountMembersLocked(holder);
    });
}

// Can be run again on the same project, since folders are found by name before any is made and
// files already in a folder are left there. A project without a cloud identifier, or without an
// entry in the file, is left unchanged.
void restoreCloudProject(const void *context, void *project)
{
    const std::string projectUUID = cloudProjectUUIDOf(project);
    if (projectUUID.empty())
        return;
    json::Value kept;
    {
        std::lock_guard fileLocker(cloudFileLock());
        const json::Value document = readCloudDocument();
        const json::Value *folders = document.member(projectUUID);
        if (!folders || folders->type != json::Value::Type::Array)
            return;
        // Copied out so that the file's lock can go before changeLock is taken. The copy must
        // outlive groups, which points into it.
        kept = *folders;
    }
    const std::optional<Place> place = placeOf(Project, VirtualGroupChartsWorkspace);
    std::lock_guard serial(changeLock());
    KorObject &holder = *static_cast<KorObject *>(project);
    // Each kept folder: the project's folder of that name, made when missing.
    std::vector<std::pair<KorObject *, const json::Value *>> groups;
    for (const json::Value &folder : kept.items) {
        const std::string name = json::textMember(folder, "name");
        if (name.empty())
            continue;
        KorObject *group = nullptr;
        {
            // The shared lock ends with this block because makeGroup takes the store's lock
            // exclusively and would otherwise wait for itself.
            std::shared_lock locker(ObjectStore::instance().lock());
            if (ObjectElements *list = dbtree::listOf(holder, place->listProperty))
                for (const auto &existing : *list)
                    if (dbtree::textOf(*existing, GroupProp::Name) == name)
                        group = existing.get();
        }
        if (!group)
            group = makeGroup(context, holder, *place, VirtualGroupChartsWorkspace, name);
        // The member list may be missing from the entry; the null pointer is kept, and the folder
        // then simply receives no files.
        if (group)
            groups.emplace_back(group, folder.member("members"));
    }
    dbtree::commit(context, [&](ObjectElements &) {
        ObjectElements *files = dbtree::listOf(holder, dbtree::ProjectProp::ChartsWorkspaces);
        // Folders are taken in the file's order, so a workspace listed under two of them goes to
        // the first. Without a member list or a list of workspaces the inner loop runs over an
        // empty vector.
        for (const auto &[group, members] : groups)
            for (const json::Value &member : members && files ? members->items : std::vector<json::Value>{})
                for (const auto &file : *files)
                    if (dbtree::textOf(*file, recents::FileProp::CloudObjectUUID) == member.text
                        && !dbtree::handleOf(*file, recents::FileProp::VirtualGroup))
                        dbtree::setHandle(*file, recents::FileProp::VirtualGroup, group);
        // Also run when nothing was filed, so that folders just made get their empty member lists.
        recountMembersLocked(holder);
    });
}

} // namespace korlib::vgroups
