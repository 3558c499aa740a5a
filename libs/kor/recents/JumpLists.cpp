/*
 * Edits the per-user jump lists by copying a list into plain items, letting a small edit function
 * change the copy, and then swapping in freshly made jump objects. Changes, loads included, pass
 * through one routine that holds changeLock from the copy to the swap and announces the result
 * after letting go of it. The store's lock is taken only for short reads, or within the commit,
 * and never while waiting for an edit. Saving uses the same snapshot and writes parallel arrays,
 * which loading joins again by index. Opening a list hands its jumps one by one to the recents
 * code.
 */
#include "JumpLists.h"
#include "files/AtomicFile.h"

#include "KorInterface.h"
#include "Recents.h"
#include "forms/FormProfiles.h"
#include "store/LocalProjectFile.h"
#include "tree/ListNotifications.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceService.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <vector>

namespace korlib::jumplists {

using namespace libkorInterface;
namespace fs = std::filesystem;
using dbtree::listOf;
using dbtree::textOf;
namespace FileProp = recents::FileProp;
namespace JumpProp = recents::JumpProp;

namespace {

// The lists' files borrow the profile document's format, as the recents do.
constexpr std::uint32_t DocumentFormType = FormTypeUnknown;
namespace StoredProp {
// Property numbers in the file. The five lists are parallel: entry i of each belongs to the same
// item, and a changed number would no longer find what earlier files hold.
enum : std::int32_t { Names = 1, Paths = 2, FormTypes = 3, FormLevels = 4, ObjectIds = 5 };
}

// Changes of the lists, one at a time.
std::mutex &changeLock()
{
    // One mutex serves all three lists, so a change of one also waits for a change or save of
    // another.
    static std::mutex lock;
    return lock;
}

// A copy of one jump's values, free of the store, so that edits can run without its lock.
struct Item {
    std::string name;
    std::string path;     // empty for an object that is no file and lies in none
    std::string objectId; // an object inside the file at path; empty for the file
    void *object = nullptr;
    std::uint32_t objectType = 0;
    std::int32_t formType = 0;
    std::int32_t formLevel = 0;
};

std::int32_t intOf(KorObject &object, std::int32_t property)
{
    // A missing property and one of another type both read as 0.
    if (const StoredValue *slot = object.properties().find(property))
        if (const auto *value = std::get_if<std::int32_t>(slot))
            return *value;
    return 0;
}

void *handleOf(KorObject &object, std::int32_t property)
{
    if (const StoredValue *slot = object.properties().find(property))
        if (const auto *value = std::get_if<HandleRef>(slot))
            return value->handle;
    return nullptr;
}

// The items of product's list in order. The caller holds the store's lock.
std::vector<Item> itemsLocked(const ListKind &kind, KorObject &product)
{
    std::vector<Item> items;
    // A product without this list gives no items, the same as an empty list.
    if (ObjectElements *jumps = listOf(product, kind.property))
        for (const std::shared_ptr<KorObject> &jump : *jumps)
            items.push_back({textOf(*jump, JumpProp::Name), textOf(*jump, JumpProp::Path),
                             textOf(*jump, JumpProp::ObjectId), handleOf(*jump, JumpProp::Object),
                             std::uint32_t(intOf(*jump, JumpProp::SerializedObjectType)),
                             intOf(*jump, JumpProp::FormType), intOf(*jump, JumpProp::FormLevel)});
    return items;
}

// Puts items in place of product's list: a new jump per item; the old ones
// stay alive with the context, as the program may still hold them.
void replaceList(const ListKind &kind, const void *context, KorObject &product, const std::vector<Item> &items)
{
    std::vector<std::shared_ptr<KorObject>> jumps;
    // The jumps are created ahead of the commit, whose callback only fills them and puts them in
    // the list.
    for (std::size_t i = 0; i < items.size(); ++i)
        jumps.push_back(ObjectStore::create(kind.jumpType, &product));
    dbtree::commit(context, [&](ObjectElements &garbage) {
        ObjectElements *list = listOf(product, kind.property);
        if (!list)
            return;
        // The old jumps must be copied to garbage before clear() drops the list's references to
        // them.
        garbage.insert(garbage.end(), list->begin(), list->end());
        list->clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            KorObject &jump = *jumps[i];
            const Item &item = items[i];
            // Must come before the setters: it swaps in a complete property set when the jump
            // lacks a property, which would discard values set earlier.
            recents::adoptJump(jump);
            dbtree::setText(jump, JumpProp::Name, item.name);
            dbtree::setText(jump, JumpProp::Description,
                            recents::formTypeDescription(std::uint32_t(item.formType)));
            dbtree::setInt(jump, JumpProp::FormType, item.formType);
            dbtree::setInt(jump, JumpProp::FormLevel, item.formLevel);
            dbtree::setInt(jump, JumpProp::SerializedObjectType, std::int32_t(item.objectType));
            dbtree::setHandle(jump, JumpProp::Object, item.object);
            dbtree::setText(jump, JumpProp::Path, item.path);
            dbtree::setText(jump, JumpProp::ObjectId, item.objectId);
            list->push_back(jumps[i]);
        }
    });
}

// Changes the list of context with edit (over the current items) and
// announces it when asked to; nothing when edit declines.
bool change(const ListKind &kind, const void *context, const std::function<bool(std::vector<Item> &)> &edit,
            bool announce = true)
{
    KorObject *product = dbtree::productContextOf(context);
    if (!product)
        return false;
    {
        // Held from the read to the replacement. Without it two inserts could both start from the
        // same three items, and the later one would write back four instead of five.
        std::lock_guard serial(changeLock());
        std::vector<Item> items;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            items = itemsLocked(kind, *product);
        }
        // The edit works on the copy, so a declined edit leaves the list, its jump objects and
        // their handles as they were.
        if (!edit(items))
            return false;
        replaceList(kind, context, *product, items);
    }
    // Posted after changeLock is released, since a receiver that changes a list from its handler
    // would otherwise lock the same mutex twice.
    if (announce)
        dbtree::postListFetched(context, product, kind.jumpType);
    return true;
}

// The object's item, read under the store's lock; nullopt for nil or a
// handle that is not live.
// The id a data source, chart or dashboard has inside its workspace; empty
// for any other object.
std::string workspaceObjectIdOf(KorObject &object)
{
    switch (object.type()) {
    case ChartsDataSource:
        return textOf(object, workspace::DataSourceProp::Id);
    case ChartsChart:
        return textOf(object, workspace::ChartProp::Id);
    case ChartsDashboard:
        return textOf(object, workspace::DashboardProp::Id);
    default:
        return {};
    }
}

std::optional<Item> itemOf(void *object, const std::string &name, std::int32_t formType, std::int32_t formLevel)
{
    // Works in two steps: the object's values and its chain of parents are read under the store's
    // lock, then the workspace service is asked with that lock released.
    Item item;
    std::vector<const KorObject *> owners;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *found = ObjectStore::instance().findLocked(object);
        if (!found)
            return std::nullopt;
        item.object = object;
        item.objectType = found->type();
        if (found->type() == ChartsWorkspace)
            item.path = textOf(*found, FileProp::Path);
        item.objectId = workspaceObjectIdOf(*found);
        // Only an object with a workspace id collects owners, nearest parent first; an empty chain
        // below means no workspace has to be looked up.
        if (!item.objectId.empty())
            for (const KorObject *owner = found->parent(); owner; owner = owner->parent())
                owners.push_back(owner);
        item.name = name;
        // The first name that is not empty wins: the given one, the tree object's, the file's, and
        // for an object inside a workspace its own.
        if (item.name.empty())
            item.name = textOf(*found, dbtree::ServerProp::Name);
        if (item.name.empty())
            item.name = textOf(*found, FileProp::Name);
        if (item.name.empty() && !item.objectId.empty())
            item.name = textOf(*found, workspace::DataSourceProp::Name);
    }
    // An object of a workspace is kept by the workspace's file; one whose
    // workspace was never saved lives for the run only.
    if (!owners.empty())
        if (const std::shared_ptr<workspace::WorkspaceService> holder = workspace::WorkspaceService::holding(owners))
            item.path = holder->filePath();
    // An id means something only inside a file. Without a path it is dropped, and the item opens
    // by its handle alone.
    if (item.path.empty())
        item.objectId.clear();
    item.formType = formType;
    item.formLevel = formLevel;
    return item;
}

void readList(const ListKind &kind, const void *context, bool announce)
{
    // Stays empty when the file cannot be read, and the list is still replaced, so loading then
    // empties it.
    std::vector<Item> kept;
    if (const std::optional<forms::ObjectCopy> read = forms::profiles::readKept(filePath(kind), DocumentFormType)) {
        const auto *names = read->valueOf<std::vector<StoredText>>(StoredProp::Names);
        const auto *paths = read->valueOf<std::vector<StoredText>>(StoredProp::Paths);
        const auto *formTypes = read->valueOf<std::vector<std::int32_t>>(StoredProp::FormTypes);
        const auto *formLevels = read->valueOf<std::vector<std::int32_t>>(StoredProp::FormLevels);
        const auto *objectIds = read->valueOf<std::vector<StoredText>>(StoredProp::ObjectIds);
        // The paths decide how many items there are; a shorter companion list falls back to
        // defaults. With three paths and two levels, the third item gets level 0.
        for (std::size_t i = 0; paths && i < paths->size(); ++i) {
            Item item;
            item.path = (*paths)[i].bytes;
            // Skipping leaves i running, so the later entries still line up with their companions.
            if (item.path.empty())
                continue;
            item.objectId = objectIds && i < objectIds->size() ? (*objectIds)[i].bytes : std::string();
            // The file's stem stands in only when the names list is too short; for "/a/Sales.x"
            // that is "Sales". A stored empty name stays empty.
            item.name = names && i < names->size() ? (*names)[i].bytes : fs::path(item.path).stem().string();
            // Every stored item counts as a workspace, even one with an object id, and object
            // stays null because handles are not stored.
            item.objectType = ChartsWorkspace;
            item.formType = formTypes && i < formTypes->size() ? (*formTypes)[i] : std::int32_t(FormTypeChartsWorkspace);
            item.formLevel = formLevels && i < formLevels->size() ? (*formLevels)[i] : 0;
            kept.push_back(std::move(item));
        }
    }
    change(
        kind, context,
        [&](std::vector<Item> &items) {
            // Whatever the list held before is discarded, including items that live by handle
            // only.
            items = std::move(kept);
            return true;
        },
        announce);
}

} // namespace

const ListKind Favorites{dbtree::ContextProp::Favorites, JumpFavourite, "Favorites.json", "Favorites"};
const ListKind Continues{dbtree::ContextProp::Continues, JumpContinue, "Continues.json", "Continues"};
const ListKind Startups{dbtree::ContextProp::Startups, JumpStartup, "Startups.json", "Startups"};

std::string filePath(const ListKind &kind)
{
    return (fs::path(localfile::filePath()).parent_path() / kind.fileName).string();
}

bool insert(const ListKind &kind, const void *context, std::int32_t index, const std::string &name, void *object,
            std::int32_t formType, std::int32_t formLevel)
{
    // Resolved before changeLock is taken, so a dead handle is turned down without touching the
    // list.
    const std::optional<Item> item = itemOf(object, name, formType, formLevel);
    if (!item)
        return false;
    return change(kind, context, [&](std::vector<Item> &items) {
        // An index equal to the size is still inside and means the end. With three items, 0 to 3
        // are taken as given, while -1 and 4 append.
        const bool inside = index >= 0 && std::size_t(index) <= items.size();
        items.insert(inside ? items.begin() + index : items.end(), *item);
        return true;
    });
}

void addJump(const ListKind &kind, const void *context, void *jump)
{
    Item item;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *found = ObjectStore::instance().findLocked(jump);
        // Relies on the jump types being numbered without a gap from Jump to JumpStartup. Anything
        // else is passed over silently, as there is no result to report it.
        if (!found || found->type() < Jump || found->type() > JumpStartup)
            return;
        item.name = textOf(*found, JumpProp::Name);
        item.path = textOf(*found, JumpProp::Path);
        item.objectId = textOf(*found, JumpProp::ObjectId);
        // The handle is copied unchecked; jumpTo tests whether it is still live when the item is
        // opened.
        item.object = handleOf(*found, JumpProp::Object);
        item.objectType = std::uint32_t(intOf(*found, JumpProp::SerializedObjectType));
        item.formType = intOf(*found, JumpProp::FormType);
        item.formLevel = intOf(*found, JumpProp::FormLevel);
    }
    change(kind, context, [&](std::vector<Item> &items) {
        items.push_back(item);
        return true;
    });
}

bool remove(const ListKind &kind, const void *context, std::int32_t index)
{
    return change(kind, context, [&](std::vector<Item> &items) {
        // Declining here keeps the list from being rebuilt and announced for nothing.
        if (index < 0 || std::size_t(index) >= items.size())
            return false;
        items.erase(items.begin() + index);
        return true;
    });
}

void clear(const ListKind &kind, const void *context)
{
    change(kind, context, [](std::vector<Item> &items) {
        // An empty list is left alone, so no notification goes out for it.
        if (items.empty())
            return false;
        items.clear();
        return true;
    });
}

int count(const ListKind &kind, const void *context)
{
    KorObject *product = dbtree::productContextOf(context);
    if (!product)
        return 0;
    // Does not wait for changeLock, so during a change it counts either the old list or the new
    // one.
    std::shared_lock locker(ObjectStore::instance().lock());
    ObjectElements *list = listOf(*product, kind.property);
    return list ? int(list->size()) : 0;
}

void load(const ListKind &kind, const void *context) { readList(kind, context, true); }

void restore(const ListKind &kind, const void *context) { readList(kind, context, false); }

bool save(const ListKind &kind, const void *context, std::string &error)
{
    KorObject *product = dbtree::productContextOf(context);
    if (!product) {
        error = "There is no context to save the list of.";
        return false;
    }
    // Held until the file is written, so no change or second save can come between the snapshot
    // and the write.
    std::lock_guard serial(changeLock());
    std::vector<Item> items;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        items = itemsLocked(kind, *product);
    }
    std::vector<StoredText> names;
    std::vector<StoredText> paths;
    std::vector<std::int32_t> formTypes;
    std::vector<std::int32_t> formLevels;
    std::vector<StoredText> objectIds;
    for (const Item &item : items) {
        // An item without a path is left out of all five lists at once. Of items A, B and C with
        // only B lacking a path, C takes index 1 in each of them.
        if (item.path.empty())
            continue;
        names.push_back({item.name, false});
        paths.push_back({item.path, false});
        objectIds.push_back({item.objectId, false});
        formTypes.push_back(item.formType);
        formLevels.push_back(item.formLevel);
    }
    forms::ObjectCopy document;
    document.type = libkorInterface::Context;
    document.properties.push_back({StoredProp::Names, std::move(names), {}});
    document.properties.push_back({StoredProp::Paths, std::move(paths), {}});
    document.properties.push_back({StoredProp::FormTypes, std::move(formTypes), {}});
    document.properties.push_back({StoredProp::FormLevels, std::move(formLevels), {}});
    document.properties.push_back({StoredProp::ObjectIds, std::move(objectIds), {}});
    const std::string path = filePath(kind);
    // A folder that cannot be made is not reported here; the write that follows reports its own
    // failure.
    std::error_code ignored;
    korlib::files::makeFolders(fs::path(path).parent_path(), ignored);
    // It lies beside the connections' file and is kept as privately.
    return forms::profiles::write(path, DocumentFormType, kind.documentName, document, error,
                                  files::Privacy::Private);
}

int openAll(const ListKind &kind, const void *context)
{
    KorObject *product = dbtree::productContextOf(context);
    if (!product)
        return 0;
    // Copied so that jumpTo, which takes the store's lock itself, runs without it, and so that the
    // jumps stay alive if a receiver changes the list meanwhile.
    ObjectElements jumps;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (ObjectElements *list = listOf(*product, kind.property))
            jumps = *list;
    }
    int asked = 0;
    // Only jumps that were really posted count; jumpTo refuses one that is no longer live.
    for (const std::shared_ptr<KorObject> &jump : jumps)
        asked += recents::jumpTo(context, jump.get()) ? 1 : 0;
    return asked;
}

std::string defaultName(void *object)
{
    // Goes through itemOf, so the name shown beforehand is the one insert would give.
    const std::optional<Item> item = itemOf(object, std::string(), 0, 0);
    return item ? item->name : std::string();
}

std::string actionName(std::uint32_t objectType, std::uint32_t formType, std::uint32_t jumpType)
{
    // Named as the start screen names its lists.
    static constexpr const char *names[libkorInterface::TCMJumpTypeCount] = {
        "Favorites", "Recent", "Continue where you left off", "On Startup", "Autosaved", "Open"};
    // The object and form types are only checked against their ranges; the jump type alone picks
    // the text, so the names must stand in the order of that enumeration.
    if (objectType >= libkorInterface::TCMObjectTypeCount || formType >= libkorInterface::TCMFormTypeCount ||
        jumpType >= libkorInterface::TCMJumpTypeCount)
        return {};
    return names[jumpType];
}

} // namespace korlib::jumplists
